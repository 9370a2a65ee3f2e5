// The remote player, the relayed one, the table of both and the dice of a network duel.
#include "net/remote_player.h"

#include "core/console.h"
#include "core/terminal.h"
#include "net/secret.h"

namespace {

std::uint8_t questionOf(Decision decision)
{
    return static_cast<std::uint8_t>(decision);
}

std::uint8_t questionOf(SetUp value)
{
    return static_cast<std::uint8_t>(setUpBase + static_cast<std::uint8_t>(value));
}

std::uint8_t questionOf(Together question)
{
    return static_cast<std::uint8_t>(togetherBase + static_cast<std::uint8_t>(question));
}

// An answer that arrived, or one of this player's given back after a drop, typed at the
// prompt as it was given and read as a typed line is read.
bool typeNumber(Console& console, int value, int& field)
{
    console.type(std::to_string(value));
    return console.readNumber(field);
}

std::string typeName(Console& console, const std::string& name)
{
    console.type(name);
    return console.readName();
}

char typeLetter(Console& console, int letter)
{
    console.type(std::string(1, static_cast<char>(letter)));
    return console.readYesNo();
}

// The fighter 1 throw is the one kept secret: fighter 1 answers it first.
bool isSecretThrow(const Question& question)
{
    return question.decision == Decision::redOrWhite && question.fighter == 1;
}

} // namespace

std::string throwCommitted(int red)
{
    return "throw " + std::to_string(red);
}

// ------------------------------------------------------------------------ remote player

bool RemotePlayer::typeAnswer(Console& console, std::uint8_t what, const Answers& accepted,
                              int& field)
{
    const NetMessage message =
        link_.receive(MessageKind::answer, what, fighter_, [&](const NetMessage& arrived) {
            return accepted.contains(arrived.value) ? std::string()
                                                    : "an answer the question does not accept (" +
                                                          std::to_string(arrived.value) + ")";
        });
    link_.nextTurn();
    return typeNumber(console, message.value, field);
}

bool RemotePlayer::answer(Console& console, const Question& question, int& field)
{
    if (isSecretThrow(question)) {
        // Only the commitment comes now; the throw itself once ours has gone.
        const NetMessage sealed = link_.receive(MessageKind::throwSealed, 0, fighter_);
        link_.nextTurn();
        sealedThrow_ = sealed.bytes;
        console.print("*\n");
        field = question.accepted.lowest();
        return true;
    }
    return typeAnswer(console, questionOf(question.decision), question.accepted, field);
}

bool RemotePlayer::reveal(Console&, const Question& question, int& field)
{
    if (!sealedThrow_) {
        return false;
    }
    const NetMessage opened =
        link_.receive(MessageKind::throwOpened, 0, fighter_, [&](const NetMessage& arrived) {
            if (commitment(throwCommitted(arrived.value), arrived.bytes) != *sealedThrow_) {
                return std::string("a throw that is not the one it sealed");
            }
            return question.accepted.contains(arrived.value)
                       ? std::string()
                       : std::string("a throw the question does not accept");
        });
    link_.nextTurn();
    sealedThrow_.reset();
    field = opened.value;
    return true;
}

bool RemotePlayer::name(Console& console, int, std::string& name)
{
    const NetMessage message = link_.receive(MessageKind::name, 0, fighter_);
    link_.nextTurn();
    name = typeName(console, message.text);
    return true;
}

bool RemotePlayer::value(Console& console, const SetUpQuestion& question, int& field)
{
    return typeAnswer(console, questionOf(question.value), question.accepted, field);
}

// ----------------------------------------------------------------------- relayed player

bool RelayedPlayer::relay(std::uint8_t what, bool read, const Answers& accepted, int field)
{
    if (!read || !accepted.contains(field)) {
        return read; // the rules ask again; nothing travels
    }
    NetMessage message(MessageKind::answer);
    message.what = what;
    message.value = field;
    link_.send(message);
    link_.nextTurn();
    return true;
}

// Joined again: the answer given before the drop is shown as it was given.
bool RelayedPlayer::replayAnswer(Console& console, std::uint8_t what, int& field)
{
    const NetMessage own = link_.takeOwn(MessageKind::answer, what);
    link_.nextTurn();
    return typeNumber(console, own.value, field);
}

bool RelayedPlayer::answer(Console& console, const Question& question, int& field)
{
    if (link_.replaying()) {
        return replayAnswer(console, questionOf(question.decision), field);
    }
    const bool read = local_.answer(console, question, field);
    if (!isSecretThrow(question) || !read || !question.accepted.contains(field)) {
        return relay(questionOf(question.decision), read, question.accepted, field);
    }
    // The host's throw travels sealed; it is opened once the guest's has come.
    sealed_ = Sealed{field, randomBytes32()};
    NetMessage message(MessageKind::throwSealed);
    message.bytes = commitment(throwCommitted(field), sealed_->opening);
    link_.send(message);
    link_.nextTurn();
    return true;
}

bool RelayedPlayer::reveal(Console&, const Question&, int&)
{
    if (sealed_) {
        NetMessage message(MessageKind::throwOpened);
        message.value = sealed_->red;
        message.bytes = sealed_->opening;
        link_.send(message);
        link_.nextTurn();
        sealed_.reset();
    }
    return false; // this screen showed the throw as it was typed
}

bool RelayedPlayer::name(Console& console, int fighter, std::string& name)
{
    if (link_.replaying()) {
        const NetMessage own = link_.takeOwn(MessageKind::name, 0);
        link_.nextTurn();
        name = typeName(console, own.text);
        return true;
    }
    // The other screen shows only plain text: a name with control characters, or one
    // that is not UTF-8, is asked for again.
    if (!local_.name(console, fighter, name) || !isPlainName(name)) {
        return false;
    }
    NetMessage message(MessageKind::name);
    message.text = name;
    link_.send(message);
    link_.nextTurn();
    return true;
}

bool RelayedPlayer::value(Console& console, const SetUpQuestion& question, int& field)
{
    if (link_.replaying()) {
        return replayAnswer(console, questionOf(question.value), field);
    }
    const bool read = local_.value(console, question, field);
    return relay(questionOf(question.value), read, question.accepted, field);
}

// ------------------------------------------------------------------------ network table

char NetworkTable::ownLetter(Console& console, std::uint8_t what)
{
    if (link_.replaying()) {
        return typeLetter(console, link_.takeOwn(MessageKind::letter, what).value);
    }
    const char letter = console.readYesNo();
    NetMessage message(MessageKind::letter);
    message.what = what;
    message.value = letter;
    link_.send(message);
    return letter;
}

char NetworkTable::otherLetter(Console& console, std::uint8_t what)
{
    return typeLetter(console,
                      link_.receive(MessageKind::letter, what, side_ == Side::host ? 2 : 1).value);
}

Letters NetworkTable::yesNo(Console& console, Together question)
{
    // Fighter 1's side answers first on both screens.
    const std::uint8_t what = questionOf(question);
    Letters letters;
    if (side_ == Side::host) {
        letters.first = ownLetter(console, what);
        letters.second = otherLetter(console, what);
    } else {
        letters.first = otherLetter(console, what);
        letters.second = ownLetter(console, what);
    }
    link_.nextTurn();
    return letters;
}

void NetworkTable::pressKey(Console& console)
{
    if (link_.replaying()) {
        link_.takeOwn(MessageKind::key, 0);
    } else {
        console.flush();
        if (keysFromTerminal_) {
            terminalKeyPauseWith(&link_);
        }
        NetMessage pressed(MessageKind::key);
        link_.send(pressed);
    }
    link_.receive(MessageKind::key, 0, side_ == Side::host ? 2 : 1);
    link_.nextTurn();
}

// ------------------------------------------------------------------------------- dice

int RecordedDraws::draw(std::uint32_t& state)
{
    const int drawn = Random::next(state);
    link_.recordDraw(drawn);
    return drawn;
}

int ReceivedDraws::draw(std::uint32_t&)
{
    return link_.nextDraw();
}
