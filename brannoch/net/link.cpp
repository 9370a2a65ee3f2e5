// The link between the host's and the guest's programs: one poll loop over the
// connection, the host's listening sockets, a guest still greeting, standard input and
// the signals that end the duel, no threads; the messages of the duel, the dice, and
// the end. Joining is in link_join.cpp.
#include "net/link.h"

#include <algorithm>
#include <csignal>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/duel_state.h"
#include "core/random.h"
#include "net/frame.h"
#include "net/link_parts.h"
#include "net/secret.h"

using namespace linkLimits;

namespace {

// Set by recordSignal and read by checkSignal; sig_atomic_t makes the handler's write land whole.
volatile std::sig_atomic_t caughtSignal = 0;

void recordSignal(int signalNumber)
{
    caughtSignal = signalNumber;
}

} // namespace

sigset_t signalsOpen()
{
    sigset_t open;
    // The mask ppoll waits with is the thread's current mask with every ending signal let through,
    // so those signals arrive only during the wait.
    sigprocmask(SIG_SETMASK, nullptr, &open);
    for (const int signalNumber : endingSignals) {
        sigdelset(&open, signalNumber);
    }
    return open;
}

std::string describeKind(MessageKind kind)
{
    // Names a message kind for the refusal lines. Any kind not listed reads as "a greeting".
    switch (kind) {
    case MessageKind::answer:
        return "an answer";
    case MessageKind::name:
        return "a name";
    case MessageKind::letter:
        return "a yes or no";
    case MessageKind::key:
        return "a key press";
    case MessageKind::file:
        return "a character file";
    case MessageKind::saved:
        return "a save";
    case MessageKind::throwSealed:
        return "a sealed throw";
    case MessageKind::throwOpened:
        return "an opened throw";
    case MessageKind::dice:
        return "dice";
    case MessageKind::seedHalf:
        return "a half of the seed";
    case MessageKind::seedOpened:
        return "the opened seed";
    case MessageKind::welcome:
        return "a welcome";
    case MessageKind::yours:
        return "a message of the guest's own";
    default:
        return "a greeting";
    }
}

Link::Link(LinkSettings settings) : settings_(std::move(settings))
{
    // Checked first, so no handler is installed and nothing is blocked when the link cannot be
    // made.
    if (!secretsReady()) {
        throw LinkEnded{linkStatus::notJoined, "brannoch: the secure random source and the keys "
                                               "of a network duel are not available"};
    }
    // The signals that end the program reach it only while it waits, through ppoll:
    // then it can tell the other program before it goes.
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signalNumber : endingSignals) {
        sigaddset(&ending, signalNumber);
        struct sigaction action {};
        action.sa_handler = recordSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signalNumber, &action, nullptr);
    }
    // Blocked outside ppoll, so recordSignal runs only inside serviceOnce's wait and never cuts
    // the duel off in the middle of a step.
    sigprocmask(SIG_BLOCK, &ending, nullptr);
    caughtSignal = 0;
    if (settings_.seed) {
        // With a seed given in the settings, no halves are drawn: dispatch refuses seed halves,
        // and checkDice uses this seed.
        seedFixed_ = true;
        seed_ = *settings_.seed;
    }
}

Link::~Link()
{
    for (const int fd : listeners_) {
        close(fd);
    }
}

std::uint32_t Link::seed() const
{
    return seed_;
}

void Link::notice(const std::string& line)
{
    if (settings_.notices == nullptr) {
        return;
    }
    // A "waiting for" note may stand after the prompt. ESC 8 returns the cursor to where ESC 7
    // saved it and ESC [K wipes the note, so the notice takes its place.
    if (waitNoticeShown_) {
        *settings_.notices << "\0338\033[K";
        waitNoticeShown_ = false;
    }
    // On a screen the duel may have left the cursor after a prompt.
    if (settings_.terminal && duelStarted_) {
        *settings_.notices << '\n';
    }
    *settings_.notices << line << '\n';
    settings_.notices->flush();
}

std::string Link::who(int fighter) const
{
    // Before the duel state is attached, or before a name is given, the fighters are called
    // "player 1" and "player 2".
    if (duel_ != nullptr && !duel_->fighters[fighter - 1].name.empty()) {
        return duel_->fighters[fighter - 1].name;
    }
    return "player " + std::to_string(fighter);
}

std::string Link::other() const
{
    // The host plays fighter 1 and the guest fighter 2, so each side names the other's fighter.
    return who(settings_.side == Side::host ? 2 : 1);
}

// ---------------------------------------------------------------------------- waiting

bool Link::waitFor(const std::function<bool()>& ready, int inputFd, Clock::time_point until)
{
    // showScreen runs once per wait, before any polling.
    if (settings_.showScreen) {
        settings_.showScreen();
    }
    for (;;) {
        // Signals are looked at before readiness, so an interrupt is acted on even when the
        // awaited thing is already there.
        checkSignal();
        if (ready()) {
            return true;
        }
        // Checked after ready(), so a message that arrived before the other player left is still
        // taken.
        endIfLeft();
        if (Clock::now() >= until) {
            return false;
        }
        bool inputReady = false;
        // Does at most one poll round. It handles what came in, sets inputReady when inputFd is
        // readable, and may throw when one of the link's deadlines passes.
        serviceOnce(inputFd, inputReady, until);
        if (inputReady) {
            return true;
        }
    }
}

void Link::waitForMessage(MessageKind kind, int fighter)
{
    const auto arrived = [&] { return !inbox_.empty(); };
    // The first wait is bounded by noticeAfter. If the message comes in time, the unbounded wait
    // returns at once; off a terminal the first wait is skipped and no note is written.
    if (!settings_.terminal || waitFor(arrived, -1, Clock::now() + noticeAfter)) {
        waitFor(arrived, -1);
        return;
    }
    // On a terminal, a wait is told after the prompt and wiped when it ends, so the
    // answer then stands where it belongs.
    *settings_.notices << "\0337   (waiting for "
                       << (kind == MessageKind::key ? who(fighter) + " to press a key"
                                                    : who(fighter))
                       << ")";
    settings_.notices->flush();
    waitNoticeShown_ = true;
    waitFor(arrived, -1);
    if (waitNoticeShown_) {
        *settings_.notices << "\0338\033[K";
        settings_.notices->flush();
        waitNoticeShown_ = false;
    }
}

void Link::checkSignal()
{
    if (caughtSignal == 0) {
        return;
    }
    caughtSignal = 0;
    // Before the duel starts, or while already saying goodbye, there is no one to tell.
    if (finishing_ || !duelStarted_) {
        throw LinkEnded{linkStatus::interrupted, ""};
    }
    notice("brannoch: you ended the duel; " + other() + " is told");
    // leave sends the reason, and on the host side also opens the seed, before the throw ends the
    // duel.
    leave(LeaveReason::interrupted);
    throw LinkEnded{linkStatus::interrupted, ""};
}

// The other player left while the duel still waits for something from them.
void Link::endIfLeft()
{
    if (!otherLeft_ || finishing_) {
        return;
    }
    const LeaveReason reason = *otherLeft_;
    notice("brannoch: " + other() + " left the duel" +
           (reason == LeaveReason::interrupted  ? " (Ctrl-C)"
            : reason == LeaveReason::inputEnded ? " (their answers ran out)"
                                                : ""));
    finishing_ = true;
    // The host still opens its half so the guest can check the dice; the guest gives the host up
    // to goodbyeWithin to send that half.
    if (settings_.side == Side::host) {
        openSeed();
        closeGently();
    } else {
        waitFor([&] { return seedFixed_ || haveHostHalf_; }, -1, Clock::now() + goodbyeWithin);
        checkDice();
    }
    // Reached on both sides, so any call that passes the first check ends the duel.
    throw LinkEnded{linkStatus::otherLeft, ""};
}

void Link::serviceOnce(int inputFd, bool& inputReady, Clock::time_point until)
{
    // Frames read with others earlier (while joining, say) come first.
    if (openBuffered()) {
        return;
    }
    const Clock::time_point now = Clock::now();
    // wake becomes the earliest of all the deadlines below, so ppoll never sleeps past one of
    // them.
    Clock::time_point wake = until;
    std::vector<pollfd> watched;
    const auto watch = [&](int fd, short events) -> std::optional<std::size_t> {
        watched.push_back(pollfd{fd, events, 0});
        return watched.size() - 1;
    };
    std::optional<std::size_t> input;
    if (inputFd >= 0) {
        input = watch(inputFd, POLLIN);
    }
    std::optional<std::size_t> channel;
    if (channel_) {
        // While the inbox is full the channel is not read, so the other program waits instead of
        // the inbox growing.
        short events = inbox_.size() < mostWaiting ? POLLIN : 0;
        if (!channel_->out.empty()) {
            events |= POLLOUT;
        }
        channel = watch(channel_->fd, events);
        if (channel_->sealed && !finishing_) {
            // Pings keep the link alive once it is sealed, and they stop when the duel is ending.
            wake = std::min(wake, channel_->lastSent + pingEvery);
        }
        wake = std::min(wake, channel_->lastHeard + deadAfter);
        if (channel_->reader.midFrame()) {
            wake = std::min(wake, channel_->partSince + stalledAfter);
        }
    }
    std::optional<std::size_t> pending;
    if (pending_) {
        short events = POLLIN;
        if (!pending_->channel->out.empty()) {
            events |= POLLOUT;
        }
        pending = watch(pending_->channel->fd, events);
        wake = std::min(wake, pending_->greetBy);
        if (pending_->join) {
            wake = std::min(wake, nextTry_);
        }
    }
    std::vector<std::size_t> listening;
    // While a guest is still greeting, the listeners are not watched, so only one greeting is
    // handled at a time.
    if (!pending_) {
        for (const int fd : listeners_) {
            listening.push_back(*watch(fd, POLLIN));
        }
    }
    if (rejoinBy_) {
        wake = std::min(wake, *rejoinBy_);
    }

    timespec timeout{};
    const timespec* timeoutPointer = nullptr;
    if (wake != Clock::time_point::max()) {
        // A deadline already past gives a zero timeout, so ppoll only looks. For example, 1.5
        // seconds left becomes tv_sec 1 and tv_nsec 500000000.
        const auto left = std::max(Clock::duration::zero(), wake - now);
        const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        timeout.tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
        timeout.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
        timeoutPointer = &timeout;
    }
    const sigset_t open = signalsOpen();
    // ppoll puts the open mask in place only while it waits, which is the only time an ending
    // signal is delivered.
    if (ppoll(watched.data(), watched.size(), timeoutPointer, &open) < 0) {
        return; // a signal: the caller looks at it
    }
    const auto happened = [&](std::optional<std::size_t> at, short events) {
        // Hang-ups and errors count as the events asked for, so the read or write that follows is
        // what finds the connection gone.
        return at && (watched[*at].revents & (events | POLLHUP | POLLERR | POLLNVAL)) != 0;
    };
    if (happened(input, POLLIN)) {
        inputReady = true;
    }
    // Queued bytes are written before reading, and a failed write drops the guest.
    if (channel_ && happened(channel, POLLOUT) && !channel_->write()) {
        dropGuest("brannoch: lost the connection to " + other(), linkStatus::lost);
    }
    if (channel_ && happened(channel, POLLIN)) {
        readChannel();
    }
    if (pending_ && happened(pending, POLLIN | POLLOUT)) {
        advancePending();
    }
    for (const std::size_t at : listening) {
        if (happened(at, POLLIN)) {
            acceptGuests(watched[at].fd);
        }
    }

    const Clock::time_point after = Clock::now();
    if (pending_ && pending_->join && after >= nextTry_) {
        advancePending();
    }
    if (pending_ && after >= pending_->greetBy) {
        notice("brannoch: closed a connection from " + pending_->channel->address +
               " that did not join within " + std::to_string(greetWithin.count()) + " seconds");
        pending_.reset();
    }
    // A frame begun but not finished within stalledAfter is treated as a broken rule, not as a
    // lost connection.
    if (channel_ && channel_->reader.midFrame() && after - channel_->partSince >= stalledAfter) {
        refuse("half a message and then nothing for " + std::to_string(stalledAfter.count()) +
               " seconds");
    }
    if (channel_ && after - channel_->lastHeard >= deadAfter) {
        dropGuest("brannoch: no word from " + other() + "'s program for " +
                      std::to_string(deadAfter.count()) + " seconds: the connection is lost",
                  linkStatus::lost);
    }
    // A ping goes out only when nothing else is queued and nothing has been sent for pingEvery.
    if (channel_ && channel_->sealed && !finishing_ && channel_->out.empty() &&
        after - channel_->lastSent >= pingEvery) {
        channel_->queueSealedBytes(encodeMessage(NetMessage()));
        channel_->write();
    }
    if (rejoinBy_ && after >= *rejoinBy_) {
        throw LinkEnded{linkStatus::lost, "brannoch: " + other() +
                                              " did not join again within ten minutes: the "
                                              "duel is over"};
    }
}

void Link::waitUntilReadable(int fd)
{
    // Draws are sent before blocking on local input, so the other program can roll what this one
    // has already drawn.
    flushDraws();
    waitFor([] { return false; }, fd);
}

// ---------------------------------------------------------------------------- messages

void Link::readChannel()
{
    // Frames that came with the closing bytes are opened before the close is judged, so a last
    // leave or opened seed still counts.
    const bool open = channel_->read();
    openBuffered();
    if (!open && channel_) {
        // A close is expected once a goodbye has been received or sent.
        if (otherLeft_ || finishing_) {
            // One of the two said goodbye first: this is no drop.
            channel_.reset();
            return;
        }
        dropGuest("brannoch: lost the connection to " + other(), linkStatus::lost);
    }
}

// Opens the whole frames already read, as many as the duel can wait for.
bool Link::openBuffered()
{
    bool opened = false;
    // Stops at mostWaiting; the rest stay buffered in the reader until the duel takes messages
    // out.
    while (channel_ && inbox_.size() < mostWaiting) {
        std::string fault;
        std::optional<std::string> plain = channel_->message(channel_->receiveKey, fault);
        if (!plain) {
            if (!fault.empty()) {
                refuse(fault);
            }
            break;
        }
        const auto read = readMessage(*plain);
        if (const std::string* reason = std::get_if<std::string>(&read)) {
            refuse(*reason);
            break;
        }
        dispatch(std::get<NetMessage>(read));
        opened = true;
    }
    return opened;
}

void Link::dispatch(const NetMessage& message)
{
    if (keepTranscript_) {
        // The size kept is the size on the wire: the encoded message plus what sealing adds.
        transcript_.push_back(Passed{false, message, encodeMessage(message).size() + sealingBytes});
    }
    const bool host = settings_.side == Side::host;
    switch (message.kind) {
    case MessageKind::ping:
        return;
    case MessageKind::leave:
        otherLeft_ = static_cast<LeaveReason>(message.what);
        return;
    case MessageKind::seedHalf:
        // Only the host takes the guest's half, only once, and only when both sides are to draw
        // the seed.
        if (!host || seedFixed_ || haveGuestHalf_) {
            return refuse("a half of the seed where none was wanted");
        }
        guestHalf_ = message.bytes;
        haveGuestHalf_ = true;
        // Kept in guestRecord_ alongside the guest's accepted answers.
        guestRecord_.push_back(encodeMessage(message));
        return;
    case MessageKind::seedOpened:
        if (host || seedFixed_ || haveHostHalf_) {
            return refuse("an opened seed where none was wanted");
        }
        hostHalf_ = message.bytes;
        haveHostHalf_ = true;
        return;
    case MessageKind::yours: {
        // The host sends the guest's own messages back to it. Only as many are taken as
        // ownExpected_ allows, and each one uses one up.
        if (host || ownExpected_ == 0) {
            return refuse("a message of the guest's own where none was to come");
        }
        --ownExpected_;
        const NetMessage own = std::get<NetMessage>(readMessage(message.inner));
        // The guest's own seed half comes back this way and is kept for checkDice, outside the
        // byte cap.
        if (own.kind == MessageKind::seedHalf) {
            guestHalf_ = own.bytes;
            haveGuestHalf_ = true;
            return;
        }
        ownBytes_ += message.inner.size();
        if (ownBytes_ > mostOwnBytes) {
            return refuse("more of the guest's own messages than a duel holds");
        }
        own_.push_back(message.inner);
        return;
    }
    case MessageKind::dice:
    case MessageKind::throwSealed:
    case MessageKind::throwOpened:
        // Dice and throws come only from the host, so the host refuses them.
        if (host) {
            return refuse(describeKind(message.kind) + ", which only the host sends");
        }
        break;
    case MessageKind::answer:
    case MessageKind::name:
    case MessageKind::letter:
    case MessageKind::key:
    case MessageKind::file:
    case MessageKind::saved:
        break;
    default:
        return refuse(describeKind(message.kind) + " in the middle of the duel");
    }
    // While finishing, duel messages are dropped; only the leave and seed messages handled above
    // still count.
    if (finishing_) {
        return;
    }
    if (inbox_.size() >= mostWaiting) {
        return refuse("more messages than the duel can wait for");
    }
    inbox_.push_back(message);
}

void Link::refuse(const std::string& reason)
{
    const std::string line =
        "brannoch: closed the connection: " +
        (settings_.side == Side::host ? other() + "'s program" : std::string("the host")) +
        " sent " + reason;
    // A guest cannot go on with a host that broke the rules, so its program ends; the host calls
    // dropGuest instead.
    if (settings_.side == Side::guest) {
        throw LinkEnded{linkStatus::broken, line};
    }
    dropGuest(line, linkStatus::broken);
}

void Link::send(NetMessage message)
{
    // Any draws so far go out first, so the other side has the dice before any later message. A
    // dice message skips this step, because flushDraws itself sends through here.
    if (message.kind != MessageKind::dice) {
        flushDraws();
    }
    if (carriesTurn(message.kind)) {
        message.turn = turn_;
    }
    const std::string bytes = encodeMessage(message);
    if (keepTranscript_) {
        transcript_.push_back(Passed{true, message, bytes.size() + sealingBytes});
    }
    if (settings_.side == Side::host) {
        // The count grows with every message, so once it passes mostRecordBytes the record stays
        // full and keeps nothing more.
        recordBytes_ += bytes.size();
        if (recordBytes_ > mostRecordBytes) {
            recordFull_ = true;
        } else {
            hostRecord_.push_back(bytes);
        }
    }
    // Without a sealed channel and a guest present, a message is only recorded, not sent.
    if (channel_ && channel_->sealed && guestPresent_) {
        channel_->queueSealedBytes(bytes);
        if (channel_->out.size() > mostUnsentBytes) {
            dropGuest("brannoch: " + other() +
                          "'s program takes nothing in: the connection is lost",
                      linkStatus::lost);
        } else if (!channel_->write()) {
            dropGuest("brannoch: lost the connection to " + other(), linkStatus::lost);
        }
    }
}

// The host opens its half of a seed both drew, once the duel is over for the guest.
void Link::openSeed()
{
    // With a fixed seed there is no hidden half to open.
    if (!seedFixed_) {
        NetMessage opened(MessageKind::seedOpened);
        opened.bytes = hostHalf_;
        sendLast(opened);
    }
}

// A last word that is not part of the duel's record (the opened seed, a leave).
void Link::sendLast(const NetMessage& message)
{
    // Unlike send, nothing here is stamped with a turn, recorded, or kept in the transcript.
    if (channel_ && channel_->sealed) {
        channel_->queueSealedBytes(encodeMessage(message));
        channel_->write();
    }
}

NetMessage Link::receive(MessageKind kind, std::uint8_t what, int fighter,
                         const std::function<std::string(const NetMessage&)>& check)
{
    // This side's draws go out before waiting, since the awaited answer may depend on those dice.
    flushDraws();
    for (;;) {
        if (inbox_.empty()) {
            waitForMessage(kind, fighter);
        }
        NetMessage message = std::move(inbox_.front());
        inbox_.pop_front();
        std::string reason = misfit(message, kind, what, fighter);
        // The guest takes its dice one dice message at a time. Draws still unrolled when something
        // else is awaited mean the host sent more dice than the duel used.
        if (reason.empty() && settings_.side == Side::guest && kind != MessageKind::dice &&
            !unusedDraws_.empty()) {
            reason = "dice that were never rolled";
        }
        if (reason.empty() && check) {
            reason = check(message);
        }
        if (reason.empty()) {
            if (settings_.side == Side::host) {
                guestRecord_.push_back(encodeMessage(message));
            }
            return message;
        }
        // The host closes on a guest that broke the rules and waits for one that keeps
        // them to join again; the guest's program ends here.
        refuse(reason);
    }
}

std::string Link::misfit(const NetMessage& message, MessageKind kind, std::uint8_t what,
                         int fighter) const
{
    // An empty string means the message fits; anything else is the reason to refuse it.
    if (message.kind != kind) {
        return describeKind(message.kind) + " where the duel waits for " + describeKind(kind) +
               " from " + who(fighter);
    }
    // The turn stamp keeps an answer to an earlier question from being taken for the current one.
    if (carriesTurn(kind) && message.turn != turn_) {
        return describeKind(kind) + " to question " + std::to_string(message.turn) +
               " where the duel is at question " + std::to_string(turn_);
    }
    // For answers and yes-or-no letters, what names the question that was asked.
    if ((kind == MessageKind::answer || kind == MessageKind::letter) && message.what != what) {
        return describeKind(kind) + " to another question than the one asked";
    }
    return {};
}

NetMessage Link::takeOwn(MessageKind kind, std::uint8_t what)
{
    // own_ must hold a message here. The 2 passed to misfit names the guest's fighter as the
    // sender.
    const NetMessage own = std::get<NetMessage>(readMessage(own_.front()));
    own_.pop_front();
    if (!misfit(own, kind, what, 2).empty()) {
        refuse("back an answer of yours that does not belong where the duel is");
    }
    return own;
}

// ---------------------------------------------------------------------------- the dice

void Link::recordDraw(int draw)
{
    unsentDraws_.push_back(static_cast<std::uint16_t>(draw));
    // Draws go out in batches of mostDrawsAtOnce; any remainder goes with the next send, receive
    // or wait.
    if (unsentDraws_.size() == mostDrawsAtOnce) {
        flushDraws();
    }
}

void Link::flushDraws()
{
    if (unsentDraws_.empty()) {
        return;
    }
    NetMessage dice(MessageKind::dice);
    dice.draws = std::move(unsentDraws_);
    // Cleared after the move, since a moved-from container has no promised contents.
    unsentDraws_.clear();
    send(dice);
}

int Link::nextDraw()
{
    if (unusedDraws_.empty()) {
        // When the stock runs out, it is refilled from the next dice message from fighter 1.
        const NetMessage dice = receive(MessageKind::dice, 0, 1);
        for (const std::uint16_t draw : dice.draws) {
            const int face = faceOfDraw(draw);
            // Counts consecutive draws whose face forces a throw again (0, or 10 and up); any
            // other face resets the count.
            rethrowRun_ = face == 0 || face >= 10 ? rethrowRun_ + 1 : 0;
            if (rethrowRun_ > longestRethrowRun) {
                refuse("dice the random source never gives: more than " +
                       std::to_string(longestRethrowRun) + " throws again in a row");
            }
            unusedDraws_.push_back(draw);
            // At most mostDraws are kept for checkDice; the rest are only counted.
            if (allDraws_.size() < mostDraws) {
                allDraws_.push_back(draw);
            } else {
                ++uncheckedDraws_;
            }
        }
    }
    const int draw = unusedDraws_.front();
    unusedDraws_.pop_front();
    return draw;
}

void Link::checkDice()
{
    if (!seedFixed_ && (!haveHostHalf_ || !haveGuestHalf_)) {
        notice("brannoch: the dice could not be checked: the host never opened its half of the "
               "seed");
        return;
    }
    // The host's half must match the commitment it gave before the duel; otherwise it could have
    // chosen its half after seeing the guest's.
    if (!seedFixed_ && commitment("seed", hostHalf_) != seedCommitment_) {
        notice("brannoch: unfair dice: the host's half of the seed is not the one it promised "
               "before the duel");
        return;
    }
    const std::uint32_t seed = seedFixed_ ? seed_ : jointSeed(hostHalf_, guestHalf_);
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < allDraws_.size(); ++i) {
        // Random::next steps the generator the host draws from, so the kept draws must repeat its
        // sequence from the seed. The first mismatch is reported, for example as draw 3 of 40.
        const int expected = Random::next(state);
        if (allDraws_[i] != expected) {
            notice("brannoch: unfair dice: draw " + std::to_string(i + 1) + " of " +
                   std::to_string(allDraws_.size() + uncheckedDraws_) + " was " +
                   std::to_string(allDraws_[i]) + " where the seed gives " +
                   std::to_string(expected));
            return;
        }
    }
    notice("brannoch: fair dice: all " + std::to_string(allDraws_.size()) +
           " draws the host sent came from the seed " +
           (seedFixed_ ? std::string("given with --seed") : std::string("both programs drew")) +
           (uncheckedDraws_ > 0
                ? " (" + std::to_string(uncheckedDraws_) + " more were too many to keep)"
                : std::string()));
}

// ---------------------------------------------------------------------------- the end

void Link::closeGently()
{
    if (!channel_) {
        return;
    }
    channel_->write();
    // Shutting the write side tells the other program nothing more is coming, while its last bytes
    // can still be read.
    shutdown(channel_->fd, SHUT_WR);
    // readChannel resets channel_ when the other end closes during finishing, which ends this
    // wait; goodbyeWithin bounds it.
    waitFor([&] { return !channel_; }, -1, Clock::now() + goodbyeWithin);
    channel_.reset();
}

void Link::finish()
{
    flushDraws();
    finishing_ = true;
    // The host opens the seed, says it has finished, then closes; the guest waits for both before
    // checking the dice.
    if (settings_.side == Side::host) {
        openSeed();
        NetMessage leaving(MessageKind::leave);
        leaving.what = static_cast<std::uint8_t>(LeaveReason::finished);
        sendLast(leaving);
        closeGently();
        return;
    }
    // Waits up to goodbyeWithin for the host's leave and its opened half; checkDice reports it
    // when the half never came.
    waitFor([&] { return otherLeft_.has_value() && (seedFixed_ || haveHostHalf_); }, -1,
            Clock::now() + goodbyeWithin);
    checkDice();
}

void Link::leave(LeaveReason reason)
{
    flushDraws();
    finishing_ = true;
    // Nothing can be said before the channel is sealed, so the link just stops.
    if (!channel_ || !channel_->sealed) {
        return;
    }
    NetMessage leaving(MessageKind::leave);
    leaving.what = static_cast<std::uint8_t>(reason);
    sendLast(leaving);
    if (settings_.side == Side::host) {
        openSeed();
        closeGently();
        return;
    }
    // Before the duel starts no dice have been drawn, so there is nothing to check.
    if (duelStarted_) {
        waitFor([&] { return seedFixed_ || haveHostHalf_; }, -1, Clock::now() + goodbyeWithin);
        checkDice();
    }
}
