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
    console.type(std::to_string(message.value));
    return console.readNumber(field);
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
    console.type(message.text);
    name = console.readName();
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
    message.turn = link_.turn();
    message.what = what;
    message.value = field;
    link_.send(message);
    link_.nextTurn();
    return true;
}

bool RelayedPlayer::answer(Console& console, const Question& question, int& field)
{
    if (link_.replaying()) {
        // Joined again: the answer given before the drop is shown as it was given.
        const NetMessage own = link_.takeOwn(MessageKind::answer, questionOf(question.decision));
        link_.nextTurn();
        console.type(std::to_string(own.value));
        return console.readNumber(field);
    }
    const bool read = local_.answer(console, question, field);
    if (!isSecretThrow(question) || !read || !question.accepted.contains(field)) {
        return relay(questionOf(question.decision), read, question.accepted, field);
    }
    // The host's throw travels sealed; it is opened once the guest's has come.
    sealed_ = Sealed{field, randomBytes32()};
    NetMessage message(MessageKind::throwSealed);
    message.turn = link_.turn();
    message.bytes = commitment(throwCommitted(field), sealed_->opening);
    link_.send(message);
    link_.nextTurn();
    return true;
}

bool RelayedPlayer::reveal(Console&, const Question&, int&)
{
    if (sealed_) {
        NetMessage message(MessageKind::throwOpened);
        message.turn = link_.turn();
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
        console.type(own.text);
        name = console.readName();
        return true;
    }
    // The other screen shows only plain text: a name with control characters, or one
    // that is not UTF-8, is asked for again.
    if (!local_.name(console, fighter, name) || !isPlainName(name)) {
        return false;
    }
    NetMessage message(MessageKind::name);
    message.turn = link_.turn();
    message.text = name;
    link_.send(message);
    link_.nextTurn();
    return true;
}

bool RelayedPlayer::value(Console& console, const SetUpQuestion& question, int& field)
{
    if (link_.replaying()) {
        const NetMessage own = link_.takeOwn(MessageKind::answer, questionOf(question.value));
        link_.nextTurn();
        console.type(std::to_string(own.value));
        return console.readNumber(field);
    }
    const bool read = local_.value(console, question, field);
    return relay(questionOf(question.value), read, question.accepted, field);
}

// ------------------------------------------------------------------------ network table

char NetworkTable::ownLetter(Console& console, std::uint8_t what)
{
    if (link_.replaying()) {
        const NetMessage own = link_.takeOwn(MessageKind::letter, what);
        console.type(std::string(1, static_cast<char>(own.value)));
        return console.readYesNo();
    }
    const char letter = console.readYesNo();
    NetMessage message(MessageKind::letter);
    message.turn = link_.turn();
    message.what = what;
    message.value = letter;
    link_.send(message);
    return letter;
}

char NetworkTable::otherLetter(Console& console, std::uint8_t what)
{
    const NetMessage message =
        link_.receive(MessageKind::letter, what, side_ == Side::host ? 2 : 1);
    console.type(std::string(1, static_cast<char>(message.value)));
    return console.readYesNo();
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
        pressed.turn = link_.turn();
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
