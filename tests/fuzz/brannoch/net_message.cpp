// Fuzz target: the network duel's reader of what arrives. The input is a byte stream as
// it comes off the socket, fed to the frame reader in pieces; each frame's payload, and
// the whole input, go through the message reader. Nothing may crash or read past the
// end; a length over the cap must stop the stream before its frame is kept; and every
// message taken must be written back to exactly the bytes it was read from, with the
// fields a message of its kind allows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "core/random.h"
#include "fuzz_check.h"
#include "net/frame.h"
#include "net/message.h"

namespace {

void checkMessage(std::string_view bytes)
{
    const auto read = readMessage(bytes);
    if (const std::string* reason = std::get_if<std::string>(&read)) {
        fuzzCheck(!reason->empty(), "a refusal without a reason");
        return;
    }
    const NetMessage& message = std::get<NetMessage>(read);
    fuzzCheck(bytes.size() <= mostMessageBytes, "a message longer than the cap was taken");
    fuzzCheck(encodeMessage(message) == bytes, "a message does not write back to its bytes");
    if (message.kind == MessageKind::name) {
        fuzzCheck(isPlainName(message.text), "a name that is not plain text was taken");
        fuzzCheck(message.text.find('\x1b') == std::string::npos, "an escape in a name");
    }
    if (message.kind == MessageKind::hostHello || message.kind == MessageKind::guestHello) {
        fuzzCheck(isPlainVersion(message.text), "a version that is not plain text was taken");
    }
    if (message.kind == MessageKind::dice) {
        fuzzCheck(!message.draws.empty() && message.draws.size() <= mostDrawsAtOnce,
                  "dice in a number no message holds");
        for (const std::uint16_t draw : message.draws) {
            fuzzCheck(draw <= randomMax, "a draw the random source cannot give");
        }
    }
    if (message.kind == MessageKind::yours) {
        checkMessage(message.inner);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    checkMessage(input);

    // The stream in pieces of a size the first byte chooses.
    const std::size_t piece = size == 0 ? 1 : 1 + data[0] % 64;
    FrameReader reader;
    std::size_t taken = 0;
    for (std::size_t at = 0; at < size; at += piece) {
        reader.add(input.substr(at, piece));
        while (const std::optional<Frame> frame = reader.next()) {
            taken += 5 + frame->payload.size();
            fuzzCheck(frame->payload.size() + 1 <= mostFrameBytes, "a frame over the cap");
            checkMessage(frame->payload);
        }
        fuzzCheck(reader.pendingBytes() <= 4 + mostFrameBytes + piece,
                  "more bytes wait than one frame");
        if (!reader.fault().empty()) {
            break;
        }
    }
    fuzzCheck(taken <= size, "frames took more bytes than came");
    return 0;
}
