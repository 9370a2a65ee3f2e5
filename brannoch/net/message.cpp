// Messages to bytes and back. Every length is checked against its cap before anything
// is kept, every field against what the question can hold, and a message must end
// where its kind says it ends: anything else is refused with the reason.
#include "net/message.h"

#include "core/random.h"
#include "core/utf8.h"
#include "net/wire.h"

bool isPlainName(std::string_view name)
{
    if (name.empty() || name.size() > 95) {
        return false;
    }
    // Steps through the name one UTF-8 character at a time; a length of 0 refuses the name before
    // the index would stop moving. For example, "Ana" followed by the bytes C2 85 (U+0085) passes
    // three one-byte characters and is then refused as a two-byte C1 control.
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = utf8CharacterLength(name.substr(at));
        const auto lead = static_cast<unsigned char>(name[at]);
        // C0 controls and the space, DEL, and the C1 controls (U+0080..U+009F) some
        // terminals obey.
        const bool control =
            (length == 1 && (lead <= 0x20 || lead == 0x7F)) ||
            (length == 2 && lead == 0xC2 && static_cast<unsigned char>(name[at + 1]) <= 0x9F);
        if (length == 0 || control) {
            return false;
        }
        at += length;
    }
    return true;
}

// Only bytes 0x21 to 0x7E pass, so the space is refused too. A byte of 0x80 or more is refused
// whether char is signed (it is then negative, below 0x21) or unsigned (above 0x7E).
bool isPlainVersion(std::string_view version)
{
    if (version.empty() || version.size() > mostVersionBytes) {
        return false;
    }
    for (const char c : version) {
        if (c < 0x21 || c > 0x7E) {
            return false;
        }
    }
    return true;
}

// These are exactly the kinds whose encoding below starts with the u32 turn after the kind byte.
bool carriesTurn(MessageKind kind)
{
    switch (kind) {
    case MessageKind::answer:
    case MessageKind::name:
    case MessageKind::letter:
    case MessageKind::key:
    case MessageKind::file:
    case MessageKind::saved:
    case MessageKind::throwSealed:
    case MessageKind::throwOpened:
        return true;
    default:
        return false;
    }
}

// Writes the kind byte and then the kind's fields in the same order readFields reads them back;
// each length-free field has a fixed size, so both sides agree on where every field starts.
std::string encodeMessage(const NetMessage& message)
{
    ByteWriter out;
    out.u8(static_cast<std::uint8_t>(message.kind));
    switch (message.kind) {
    case MessageKind::hostHello:
    case MessageKind::guestHello:
        out.raw(protocolMagic);
        out.u16(static_cast<std::uint16_t>(message.value));
        // The text's length goes out as a single byte; the reader refuses more than
        // mostVersionBytes before taking the text.
        out.u8(static_cast<std::uint8_t>(message.text.size()));
        out.raw(message.text);
        // The salt sits between the version text and the nonce only for hostHello, and readFields
        // skips it for guestHello in the same way.
        if (message.kind == MessageKind::hostHello) {
            out.raw(message.salt);
        }
        out.raw(message.bytes);
        break;
    case MessageKind::busy:
    case MessageKind::wrongCode:
    case MessageKind::ping:
        break;
    case MessageKind::join:
        out.u8(message.what);
        out.i32(message.value);
        break;
    case MessageKind::welcome:
        out.u8(message.what);
        out.raw(message.bytes);
        out.u32(message.count);
        break;
    case MessageKind::refused:
    case MessageKind::leave:
        out.u8(message.what);
        break;
    case MessageKind::seedHalf:
    case MessageKind::seedOpened:
        out.raw(message.bytes);
        break;
    case MessageKind::answer:
    case MessageKind::letter:
        out.u32(message.turn);
        out.u8(message.what);
        out.i32(message.value);
        break;
    case MessageKind::name:
        out.u32(message.turn);
        out.u8(static_cast<std::uint8_t>(message.text.size()));
        out.raw(message.text);
        break;
    case MessageKind::key:
        out.u32(message.turn);
        break;
    case MessageKind::file:
        out.u32(message.turn);
        out.u8(message.what);
        // Always nine numbers with no count in front, which is why the reader can take them
        // without a length.
        for (const std::int32_t number : message.numbers) {
            out.i32(number);
        }
        break;
    case MessageKind::saved:
        out.u32(message.turn);
        out.u8(static_cast<std::uint8_t>(message.value));
        break;
    case MessageKind::throwSealed:
        out.u32(message.turn);
        out.raw(message.bytes);
        break;
    case MessageKind::throwOpened:
        out.u32(message.turn);
        out.u8(static_cast<std::uint8_t>(message.value));
        out.raw(message.bytes);
        break;
    case MessageKind::dice:
        // The reader refuses a count of 0 or above mostDrawsAtOnce, and any draw above randomMax.
        out.u16(static_cast<std::uint16_t>(message.draws.size()));
        for (const std::uint16_t draw : message.draws) {
            out.u16(draw);
        }
        break;
    case MessageKind::yours:
        // The inner message has no length of its own: it runs to the end, and readMessage takes
        // everything after the kind byte as it.
        out.raw(message.inner);
        break;
    }
    return out.bytes();
}

namespace {

bool isLetter(std::int32_t letter)
{
    return letter == 'y' || letter == 'Y' || letter == 'n' || letter == 'N';
}

bool isAnswerQuestion(std::uint8_t what)
{
    // Decisions are 0 to 12 and set-up values 32 to 38; a what of 13 or 40, for example, is
    // refused.
    return what < decisionCount || (what >= setUpBase && what < setUpBase + setUpCount);
}

bool isTogetherQuestion(std::uint8_t what)
{
    return what >= togetherBase && what < togetherBase + togetherCount;
}

bool isKnownKind(std::uint8_t kind)
{
    // Exactly the values of MessageKind; 9 and anything above 22 name no kind.
    return (kind >= 1 && kind <= 8) || (kind >= 10 && kind <= 22);
}

// What the guest sends in a duel, and may therefore get back when it joins again.
bool isGuestsOwn(MessageKind kind)
{
    switch (kind) {
    case MessageKind::answer:
    case MessageKind::name:
    case MessageKind::letter:
    case MessageKind::key:
    case MessageKind::file:
    case MessageKind::saved:
    case MessageKind::seedHalf:
        return true;
    default:
        return false;
    }
}

// The fields of one message, or the reason they are wrong; the reader's end is checked
// by the caller.
std::string readFields(ByteReader& in, NetMessage& message)
{
    // Reads go on even once the bytes run out; readMessage reports that afterwards through
    // in.failed(). An empty reason means the fields are acceptable.
    switch (message.kind) {
    case MessageKind::hostHello:
    case MessageKind::guestHello: {
        if (in.raw(protocolMagic.size()) != protocolMagic) {
            return "not a greeting of this program";
        }
        message.value = in.u16();
        const std::uint8_t length = in.u8();
        // The length is checked before the text is taken, so no more than mostVersionBytes is ever
        // kept from a hello.
        if (length > mostVersionBytes) {
            return "a version text longer than " + std::to_string(mostVersionBytes) + " bytes";
        }
        message.text = std::string(in.raw(length));
        // Plainness is judged only when the text was read whole, so a cut-short hello is reported
        // as cut short rather than as not plain.
        if (!in.failed() && !isPlainVersion(message.text)) {
            return "a version text that is not plain";
        }
        if (message.kind == MessageKind::hostHello) {
            message.salt = in.raw<16>();
        }
        message.bytes = in.raw<32>();
        return {};
    }
    case MessageKind::busy:
    case MessageKind::wrongCode:
    case MessageKind::ping:
        return {};
    case MessageKind::join:
        message.what = in.u8();
        message.value = in.i32();
        // Accepts what 0 with value 0 (no seed), or what 1 with any value (the guest's seed).
        if (message.what > 1 || (message.what == 0 && message.value != 0)) {
            return "a seed that is neither given nor left out";
        }
        return {};
    case MessageKind::welcome:
        message.what = in.u8();
        message.bytes = in.raw<32>();
        message.count = in.u32();
        return message.what > 1 ? "a welcome with a seed that is neither fixed nor drawn" : "";
    case MessageKind::refused:
        message.what = in.u8();
        return message.what != 1 ? "a refusal for no known reason" : "";
    case MessageKind::leave:
        message.what = in.u8();
        return message.what > 2 ? "a leave for no known reason" : "";
    case MessageKind::seedHalf:
    case MessageKind::seedOpened:
        message.bytes = in.raw<32>();
        return {};
    case MessageKind::answer:
        message.turn = in.u32();
        message.what = in.u8();
        message.value = in.i32();
        return isAnswerQuestion(message.what) ? "" : "an answer to no known question";
    case MessageKind::letter:
        message.turn = in.u32();
        message.what = in.u8();
        message.value = in.i32();
        if (!isTogetherQuestion(message.what)) {
            return "a yes or no to no known question";
        }
        return isLetter(message.value) ? "" : "a yes or no that is neither";
    case MessageKind::name: {
        message.turn = in.u32();
        const std::uint8_t length = in.u8();
        message.text = std::string(in.raw(length));
        if (!in.failed() && !isPlainName(message.text)) {
            return "a name that is not one word of plain text (control characters, a space, "
                   "or bytes that are not UTF-8)";
        }
        return {};
    }
    case MessageKind::key:
        message.turn = in.u32();
        return {};
    case MessageKind::file: {
        message.turn = in.u32();
        message.what = in.u8();
        // All nine numbers are read before the status is checked, so a bad status is still
        // reported on a message whose length was consumed in full.
        bool allZero = true;
        for (std::int32_t& number : message.numbers) {
            number = in.i32();
            allZero = allZero && number == 0;
        }
        if (message.what > 2) {
            return "a character file in no known state";
        }
        // A missing or damaged file must send nine zeros, so each status has one encoding.
        if (message.what != static_cast<std::uint8_t>(FileStatus::loaded) && !allZero) {
            return "numbers from a character file that was not loaded";
        }
        return {};
    }
    case MessageKind::saved:
        message.turn = in.u32();
        message.value = in.u8();
        return message.value > 1 ? "a save that neither worked nor failed" : "";
    case MessageKind::throwSealed:
        message.turn = in.u32();
        message.bytes = in.raw<32>();
        return {};
    case MessageKind::throwOpened:
        message.turn = in.u32();
        message.value = in.u8();
        message.bytes = in.raw<32>();
        return message.value > 1 ? "a throw that is neither red nor white" : "";
    case MessageKind::dice: {
        const std::uint16_t count = in.u16();
        // The count is checked before reserve, so at most mostDrawsAtOnce slots are ever reserved
        // from a number the peer sent.
        if (count == 0 || count > mostDrawsAtOnce) {
            return "dice in a number no message holds";
        }
        message.draws.reserve(count);
        // Stops at the first failed read; the short message is then reported as cut short by the
        // caller.
        for (std::uint16_t i = 0; i < count && !in.failed(); ++i) {
            const std::uint16_t draw = in.u16();
            if (draw > randomMax) {
                return "a draw the random source cannot give";
            }
            message.draws.push_back(draw);
        }
        return {};
    }
    case MessageKind::yours: // read whole by readMessage
        return {};
    }
    // Reached only for a kind with no case above; readMessage has already refused such kinds
    // through isKnownKind.
    return "a message of no known kind";
}

} // namespace

// The checks run in a fixed order: empty, over the size cap, unknown kind byte, then either the
// whole inner message (yours) or the fields, then a short read, then bytes left over. The first
// one that fails gives the reason.
std::variant<NetMessage, std::string> readMessage(std::string_view bytes)
{
    if (bytes.empty()) {
        return std::string("an empty message");
    }
    if (bytes.size() > mostMessageBytes) {
        return "a message longer than " + std::to_string(mostMessageBytes) + " bytes";
    }
    const auto kind = static_cast<std::uint8_t>(bytes[0]);
    if (!isKnownKind(kind)) {
        return "a message of no known kind (" + std::to_string(kind) + ")";
    }
    NetMessage message;
    message.kind = static_cast<MessageKind>(kind);
    // A yours inside a yours is read one level deeper, one byte shorter each time, so the size cap
    // bounds the depth. The outer level then refuses it, because yours is not among the guest's
    // own kinds.
    if (message.kind == MessageKind::yours) {
        // One of the guest's own messages, whole, behind the kind: read it as the
        // guest sent it, and only what a guest sends.
        message.inner = std::string(bytes.substr(1));
        const std::variant<NetMessage, std::string> inner = readMessage(message.inner);
        if (const std::string* reason = std::get_if<std::string>(&inner)) {
            return "a message of the guest's own that is not one: " + *reason;
        }
        if (!isGuestsOwn(std::get<NetMessage>(inner).kind)) {
            return std::string("a message of the guest's own that a guest never sends");
        }
        // Only the inner bytes are kept, not the decoded message, so they can be sent back exactly
        // as the guest sent them.
        return message;
    }
    ByteReader in(bytes.substr(1));
    std::string reason = readFields(in, message);
    if (!reason.empty()) {
        return reason;
    }
    // Checked after the field reasons. Fields that are validated only when read whole therefore
    // leave a truncated message to be reported here as cut short.
    if (in.failed()) {
        return std::string("a message cut short");
    }
    // Trailing bytes are refused, so each message has exactly one length for its kind and counts.
    if (!in.atEnd()) {
        return std::string("a message with bytes past its end");
    }
    return message;
}
