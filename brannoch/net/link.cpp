// The link between the host's and the guest's programs: one poll loop over the
// connection, the host's listening sockets, a guest still greeting, standard input and
// the signals that end the duel; no threads.
#include "net/link.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/duel_state.h"
#include "core/random.h"
#include "net/frame.h"
#include "net/secret.h"

using namespace std::chrono_literals;

namespace {

constexpr auto pingEvery = 2s;            // a link with nothing to say says it is alive
constexpr auto deadAfter = 8s;            // a link that has said nothing for this long is dead
constexpr auto stalledAfter = 5s;         // half a message, and nothing more for this long
constexpr auto greetWithin = 10s;         // from connecting to joined
constexpr auto rejoinWithin = 600s;       // a dropped guest may join again this long
constexpr auto oneTryEvery = 1s;          // the host checks one code a second at most
constexpr auto noticeAfter = 300ms;       // a wait this long is told on a terminal
constexpr auto goodbyeWithin = 3s;        // the last words at the end, before closing
constexpr std::size_t mostWaiting = 4096; // messages that wait for the duel
constexpr std::size_t mostRecordBytes = 16u << 20; // the host's record of the duel
constexpr std::size_t mostOwnBytes = 16u << 20;    // the guest's answers given back
constexpr std::size_t mostDraws = 16u << 20;       // draws the guest keeps to check
constexpr std::size_t mostUnsentBytes = 32u << 20; // bytes waiting for the socket
// No 13 draws in a row of the random source ever all throw a die again (a face of 0,
// 10 or 11): over its whole period the longest such run is 12.
constexpr int longestRethrowRun = 12;

// The signals that end the program: blocked but while the link waits, when they
// end the duel for both.
constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

volatile std::sig_atomic_t caughtSignal = 0;

void recordSignal(int signalNumber)
{
    caughtSignal = signalNumber;
}

// The signal mask to wait with: this program's, with the ending signals let through.
sigset_t signalsOpen()
{
    sigset_t open;
    sigprocmask(SIG_SETMASK, nullptr, &open);
    for (const int signalNumber : endingSignals) {
        sigdelset(&open, signalNumber);
    }
    return open;
}

std::string describeKind(MessageKind kind)
{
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

std::string thisMachine()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') {
        return "THIS-MACHINE";
    }
    return name;
}

} // namespace

struct Link::Keys {
    Key code;
    Bytes16 salt{};
    std::string text; // the code as the host shows it
};

// One connection: its socket, the frames in and out, and its two sealed streams.
struct Link::Channel {
    explicit Channel(int fd) : fd(fd), lastHeard(Clock::now()), lastSent(Clock::now()) {}
    ~Channel() { close(fd); }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    void queue(FrameType type, std::string_view payload)
    {
        out += encodeFrame(type, payload);
        lastSent = Clock::now();
    }
    void queueClear(const NetMessage& message) { queue(FrameType::clear, encodeMessage(message)); }
    void queueSealedBytes(std::string_view message)
    {
        queue(FrameType::sealed, sealing.seal(message));
    }
    void startSealing(const Key& key)
    {
        queue(FrameType::header, sealing.start(key));
        sealed = true;
    }

    // Writes what the socket takes now; false when the socket failed.
    bool write()
    {
        while (!out.empty()) {
            const ssize_t done = ::send(fd, out.data(), out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (done > 0) {
                out.erase(0, static_cast<std::size_t>(done));
            } else if (done < 0 && errno == EINTR) {
                continue;
            } else {
                return done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
            }
        }
        return true;
    }

    // Reads what is there; false when the other end has closed or the socket failed
    // (what came before stays readable).
    bool read()
    {
        char buffer[16384];
        for (;;) {
            // Never more than a frame waits here: a peer that sends faster than the
            // duel reads is read no further until the frames are taken.
            if (reader.pendingBytes() > 4 + mostFrameBytes) {
                return true;
            }
            const ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0) {
                if (!reader.midFrame()) {
                    partSince = Clock::now();
                }
                reader.add(std::string_view(buffer, static_cast<std::size_t>(got)));
                continue;
            }
            if (got < 0 && errno == EINTR) {
                continue;
            }
            return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }

    // The next whole frame, counted as word from the other end.
    std::optional<Frame> frame()
    {
        std::optional<Frame> next = reader.next();
        if (next) {
            lastHeard = Clock::now();
            partSince = lastHeard;
        }
        return next;
    }

    // The next sealed message opened, or nothing yet; fault says why the stream broke.
    std::optional<std::string> message(const Key& receiving, std::string& fault)
    {
        for (;;) {
            std::optional<Frame> next = frame();
            if (!next) {
                fault = reader.fault();
                return std::nullopt;
            }
            if (!opened) {
                if (next->type != FrameType::header || !opening.start(receiving, next->payload)) {
                    fault = "something other than the start of its sealed messages";
                    return std::nullopt;
                }
                opened = true;
                continue;
            }
            if (next->type != FrameType::sealed) {
                fault = "a message in the clear among its sealed ones";
                return std::nullopt;
            }
            std::optional<std::string> plain = opening.open(next->payload);
            if (!plain) {
                fault = "a message that does not open with the key of the code";
                return std::nullopt;
            }
            return plain;
        }
    }

    int fd;
    FrameReader reader;
    std::string out;
    SealingStream sealing;
    OpeningStream opening;
    bool sealed = false;
    bool opened = false;
    Key sendKey;
    Key receiveKey;
    Clock::time_point lastHeard;
    Clock::time_point lastSent;
    Clock::time_point partSince;
    std::string address;
};

// A connection to the host that has not joined yet.
struct Link::Pending {
    std::unique_ptr<Channel> channel;
    Clock::time_point greetBy;
    Bytes32 hostNonce{};
    Bytes32 guestNonce{};
    bool greeted = false;
    std::optional<std::string> header;
    std::optional<std::string> join;
};

Link::Link(LinkSettings settings) : settings_(std::move(settings))
{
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
    sigprocmask(SIG_BLOCK, &ending, nullptr);
    caughtSignal = 0;
    if (settings_.seed) {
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
    if (duel_ != nullptr && !duel_->fighters[fighter - 1].name.empty()) {
        return duel_->fighters[fighter - 1].name;
    }
    return "player " + std::to_string(fighter);
}

std::string Link::other() const
{
    return who(settings_.side == Side::host ? 2 : 1);
}

// ---------------------------------------------------------------------------- waiting

bool Link::waitFor(const std::function<bool()>& ready, int inputFd, Clock::time_point until)
{
    if (settings_.showScreen) {
        settings_.showScreen();
    }
    for (;;) {
        checkSignal();
        if (ready()) {
            return true;
        }
        endIfLeft();
        if (Clock::now() >= until) {
            return false;
        }
        bool inputReady = false;
        serviceOnce(inputFd, inputReady, until);
        if (inputReady) {
            return true;
        }
    }
}

void Link::waitForMessage(MessageKind kind, int fighter)
{
    const auto arrived = [&] { return !inbox_.empty(); };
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
    if (finishing_ || !duelStarted_) {
        throw LinkEnded{linkStatus::interrupted, ""};
    }
    notice("brannoch: you ended the duel; " + other() + " is told");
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
    if (settings_.side == Side::host) {
        openSeed();
        closeGently();
    } else {
        waitFor([&] { return seedFixed_ || haveHostHalf_; }, -1, Clock::now() + goodbyeWithin);
        checkDice();
    }
    throw LinkEnded{linkStatus::otherLeft, ""};
}

void Link::serviceOnce(int inputFd, bool& inputReady, Clock::time_point until)
{
    // Frames read with others earlier (while joining, say) come first.
    if (openBuffered()) {
        return;
    }
    const Clock::time_point now = Clock::now();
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
        short events = inbox_.size() < mostWaiting ? POLLIN : 0;
        if (!channel_->out.empty()) {
            events |= POLLOUT;
        }
        channel = watch(channel_->fd, events);
        if (channel_->sealed && !finishing_) {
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
        const auto left = std::max(Clock::duration::zero(), wake - now);
        const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        timeout.tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
        timeout.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
        timeoutPointer = &timeout;
    }
    const sigset_t open = signalsOpen();
    if (ppoll(watched.data(), watched.size(), timeoutPointer, &open) < 0) {
        return; // a signal: the caller looks at it
    }
    const auto happened = [&](std::optional<std::size_t> at, short events) {
        return at && (watched[*at].revents & (events | POLLHUP | POLLERR | POLLNVAL)) != 0;
    };
    if (happened(input, POLLIN)) {
        inputReady = true;
    }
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
    if (channel_ && channel_->reader.midFrame() && after - channel_->partSince >= stalledAfter) {
        refuse("half a message and then nothing for " + std::to_string(stalledAfter.count()) +
               " seconds");
    }
    if (channel_ && after - channel_->lastHeard >= deadAfter) {
        dropGuest("brannoch: no word from " + other() + "'s program for " +
                      std::to_string(deadAfter.count()) + " seconds: the connection is lost",
                  linkStatus::lost);
    }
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
    flushDraws();
    waitFor([] { return false; }, fd);
}

// ---------------------------------------------------------------------------- the host

void Link::listen()
{
    keys_ = std::make_unique<Keys>();
    keys_->salt = randomBytes16();
    keys_->text = newJoinCode();
    if (!deriveCodeKey(*joinCodeDigits(keys_->text), keys_->salt, keys_->code)) {
        throw LinkEnded{linkStatus::notJoined, "brannoch: not enough memory to make a join code"};
    }
    std::uint16_t port = 0;
    std::string error;
    listeners_ = listenOn(settings_.endpoint, port, error);
    if (listeners_.empty()) {
        throw LinkEnded{linkStatus::notJoined, "brannoch: cannot listen on " +
                                                   describe(settings_.endpoint) + ": " + error};
    }
    if (!seedFixed_) {
        hostHalf_ = randomBytes32();
        haveHostHalf_ = true;
        seedCommitment_ = commitment("seed", hostHalf_);
    }
    const Endpoint shown{settings_.endpoint.host.empty() ? thisMachine() : settings_.endpoint.host,
                         port};
    std::string command = "brannoch --join " + describe(shown);
    if (settings_.seed) {
        command += " --seed " + std::to_string(*settings_.seed);
    }
    notice("brannoch: waiting for player 2: on their machine, run   " + command +
           "   and type the join code " + keys_->text);
}

void Link::waitForGuest()
{
    waitFor([&] { return guestPresent_ && (seedFixed_ || haveGuestHalf_); }, -1);
    if (!seedFixed_) {
        seed_ = jointSeed(hostHalf_, guestHalf_);
    }
    duelStarted_ = true;
}

void Link::acceptGuests(int listener)
{
    const int fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
        return;
    }
    // Answers are small and each is waited for: none may wait for the one before it
    // to be acknowledged.
    const int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    auto channel = std::make_unique<Channel>(fd);
    channel->address = peerAddress(fd);
    if (guestPresent_) {
        channel->queueClear(NetMessage(MessageKind::busy));
        channel->write();
        notice("brannoch: turned away a second player 2 from " + channel->address + ": " + other() +
               " is in the duel");
        return;
    }
    pending_ = std::make_unique<Pending>();
    pending_->greetBy = Clock::now() + greetWithin;
    pending_->hostNonce = randomBytes32();
    NetMessage hello(MessageKind::hostHello);
    hello.value = protocolVersion;
    hello.text = settings_.version;
    hello.salt = keys_->salt;
    hello.bytes = pending_->hostNonce;
    channel->queueClear(hello);
    channel->write();
    pending_->channel = std::move(channel);
}

void Link::advancePending()
{
    Pending& pending = *pending_;
    Channel& channel = *pending.channel;
    const auto closeWith = [&](const std::string& line) {
        if (!line.empty()) {
            notice(line);
        }
        channel.write();
        pending_.reset();
    };
    if (!channel.write()) {
        pending_.reset();
        return;
    }
    const bool open = channel.read();
    while (!pending.join) {
        std::optional<Frame> frame = channel.frame();
        if (!frame) {
            if (!channel.reader.fault().empty()) {
                return closeWith("brannoch: closed a connection from " + channel.address +
                                 " that sent " + channel.reader.fault());
            }
            break;
        }
        if (!pending.greeted) {
            const auto read = frame->type == FrameType::clear
                                  ? readMessage(frame->payload)
                                  : std::variant<NetMessage, std::string>("a sealed message first");
            const NetMessage* hello = std::get_if<NetMessage>(&read);
            if (hello == nullptr || hello->kind != MessageKind::guestHello) {
                return closeWith("brannoch: closed a connection from " + channel.address +
                                 " that did not greet as this program does");
            }
            if (hello->value != protocolVersion || hello->text != settings_.version) {
                return closeWith("brannoch: a player tried to join from " + channel.address +
                                 " with brannoch " + hello->text + "; both players need brannoch " +
                                 settings_.version);
            }
            pending.guestNonce = hello->bytes;
            pending.greeted = true;
        } else if (!pending.header && frame->type == FrameType::header &&
                   frame->payload.size() == headerBytes) {
            pending.header = frame->payload;
        } else if (pending.header && frame->type == FrameType::sealed) {
            pending.join = frame->payload;
        } else {
            return closeWith("brannoch: closed a connection from " + channel.address +
                             " that sent something other than its join");
        }
    }
    if (pending.join && Clock::now() >= nextTry_) {
        // Every code tried counts, right or wrong: one a second at the most.
        nextTry_ = Clock::now() + oneTryEvery;
        deriveSessionKey(keys_->code, pending.hostNonce, pending.guestNonce, false,
                         channel.receiveKey);
        deriveSessionKey(keys_->code, pending.hostNonce, pending.guestNonce, true, channel.sendKey);
        std::optional<std::string> plain;
        if (channel.opening.start(channel.receiveKey, *pending.header)) {
            plain = channel.opening.open(*pending.join);
        }
        const auto read = plain ? readMessage(*plain)
                                : std::variant<NetMessage, std::string>(std::string("wrong code"));
        const NetMessage* join = std::get_if<NetMessage>(&read);
        if (join == nullptr || join->kind != MessageKind::join) {
            channel.queueClear(NetMessage(MessageKind::wrongCode));
            return closeWith("brannoch: someone at " + channel.address +
                             " tried to join with a wrong code");
        }
        channel.opened = true;
        const std::optional<std::uint32_t> theirSeed =
            join->what != 0 ? std::optional(static_cast<std::uint32_t>(join->value)) : std::nullopt;
        if (theirSeed != settings_.seed) {
            channel.startSealing(channel.sendKey);
            NetMessage refused(MessageKind::refused);
            refused.what = 1;
            channel.queueSealedBytes(encodeMessage(refused));
            return closeWith(
                "brannoch: player 2 tried to join with " +
                (theirSeed ? "--seed " + std::to_string(*theirSeed) : std::string("no --seed")) +
                "; this duel needs " +
                (settings_.seed ? "--seed " + std::to_string(*settings_.seed)
                                : std::string("no --seed")));
        }
        std::unique_ptr<Channel> joined = std::move(pending.channel);
        pending_.reset();
        welcome(std::move(joined));
        return;
    }
    if (!open) {
        pending_.reset();
    }
}

void Link::welcome(std::unique_ptr<Channel> channel)
{
    if (recordFull_) {
        // Not a duel people play: thousands of bouts. It goes on with nobody to join.
        notice("brannoch: " + other() +
               " tried to join again, but the duel is too long to "
               "show again");
        return;
    }
    channel_ = std::move(channel);
    channel_->startSealing(channel_->sendKey);
    NetMessage welcome(MessageKind::welcome);
    welcome.what = seedFixed_ ? 1 : 0;
    welcome.bytes = seedCommitment_;
    welcome.count = static_cast<std::uint32_t>(guestRecord_.size());
    channel_->queueSealedBytes(encodeMessage(welcome));
    // A guest that joins again is given back its own answers, then shown the duel again.
    for (const std::string& own : guestRecord_) {
        NetMessage yours(MessageKind::yours);
        yours.inner = own;
        channel_->queueSealedBytes(encodeMessage(yours));
    }
    for (const std::string& mine : hostRecord_) {
        channel_->queueSealedBytes(mine);
    }
    channel_->write();
    guestPresent_ = true;
    rejoinBy_.reset();
    if (guestEverJoined_) {
        notice("brannoch: " + other() + " joined again from " + channel_->address +
               ": the duel goes on");
    } else {
        notice("brannoch: player 2 joined from " + channel_->address);
    }
    guestEverJoined_ = true;
}

void Link::dropGuest(const std::string& line, int status)
{
    if (settings_.side == Side::guest) {
        throw LinkEnded{status, line + ": to go on, run the same brannoch --join again within "
                                       "ten minutes"};
    }
    channel_.reset();
    guestPresent_ = false;
    // What the guest sent and the duel has not taken yet, it will send again.
    inbox_.clear();
    if (finishing_) {
        return;
    }
    if (duelStarted_ && !rejoinBy_) {
        rejoinBy_ = Clock::now() + rejoinWithin;
    }
    notice(line + (duelStarted_
                       ? "; " + other() + " can join again with the same code within ten minutes"
                       : std::string()));
}

// ---------------------------------------------------------------------------- the guest

void Link::join(std::string_view codeDigits)
{
    std::string error;
    const int fd =
        connectTo(settings_.endpoint,
                  static_cast<int>(std::chrono::milliseconds(greetWithin).count()), error);
    if (fd < 0) {
        throw LinkEnded{linkStatus::notJoined,
                        "brannoch: cannot reach " + describe(settings_.endpoint) + ": " + error};
    }
    channel_ = std::make_unique<Channel>(fd);
    channel_->address = describe(settings_.endpoint);
    const Clock::time_point greetBy = Clock::now() + greetWithin;
    const auto fail = [&](const std::string& line) {
        channel_->write();
        throw LinkEnded{linkStatus::notJoined, line};
    };
    // The next frame from the host, within the time for greeting.
    const auto nextFrame = [&]() -> Frame {
        for (;;) {
            checkSignal();
            if (std::optional<Frame> frame = channel_->frame()) {
                return *frame;
            }
            if (!channel_->reader.fault().empty()) {
                throw LinkEnded{linkStatus::broken,
                                "brannoch: the host sent " + channel_->reader.fault()};
            }
            if (Clock::now() >= greetBy) {
                fail("brannoch: the host at " + describe(settings_.endpoint) +
                     " did not answer in time");
            }
            pollfd socket{channel_->fd,
                          static_cast<short>(POLLIN | (channel_->out.empty() ? 0 : POLLOUT)), 0};
            const sigset_t open = signalsOpen();
            const timespec tick{0, 100000000};
            if (ppoll(&socket, 1, &tick, &open) > 0) {
                if ((socket.revents & POLLOUT) != 0) {
                    channel_->write();
                }
                if ((socket.revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !channel_->read() &&
                    !channel_->reader.midFrame()) {
                    std::optional<Frame> last = channel_->frame();
                    if (last) {
                        return *last;
                    }
                    fail("brannoch: the host at " + describe(settings_.endpoint) +
                         " closed the connection");
                }
            }
        }
    };

    const Frame first = nextFrame();
    const auto greeting = first.type == FrameType::clear
                              ? readMessage(first.payload)
                              : std::variant<NetMessage, std::string>("a sealed message first");
    const NetMessage* hello = std::get_if<NetMessage>(&greeting);
    if (hello != nullptr && hello->kind == MessageKind::busy) {
        fail("brannoch: the host at " + describe(settings_.endpoint) +
             " already has its player 2; if that was you, try again in a few seconds");
    }
    if (hello == nullptr || hello->kind != MessageKind::hostHello) {
        throw LinkEnded{linkStatus::broken, "brannoch: " + describe(settings_.endpoint) +
                                                " did not greet as brannoch does"};
    }
    const Bytes32 guestNonce = randomBytes32();
    NetMessage mine(MessageKind::guestHello);
    mine.value = protocolVersion;
    mine.text = settings_.version;
    mine.bytes = guestNonce;
    channel_->queueClear(mine);
    channel_->write();
    if (hello->value != protocolVersion || hello->text != settings_.version) {
        fail("brannoch: the host runs brannoch " + hello->text + " and this is brannoch " +
             settings_.version + ": both players need the same version");
    }

    keys_ = std::make_unique<Keys>();
    keys_->salt = hello->salt;
    if (!deriveCodeKey(codeDigits, keys_->salt, keys_->code)) {
        fail("brannoch: not enough memory to check the join code");
    }
    deriveSessionKey(keys_->code, hello->bytes, guestNonce, false, channel_->sendKey);
    deriveSessionKey(keys_->code, hello->bytes, guestNonce, true, channel_->receiveKey);
    channel_->startSealing(channel_->sendKey);
    NetMessage join(MessageKind::join);
    join.what = settings_.seed ? 1 : 0;
    join.value = settings_.seed ? static_cast<std::int32_t>(*settings_.seed) : 0;
    channel_->queueSealedBytes(encodeMessage(join));
    channel_->write();

    const Frame answer = nextFrame();
    if (answer.type == FrameType::clear) {
        const auto said = readMessage(answer.payload);
        if (const NetMessage* refusal = std::get_if<NetMessage>(&said);
            refusal != nullptr && refusal->kind == MessageKind::wrongCode) {
            fail("brannoch: the host refused the join code: check it and run brannoch --join "
                 "again");
        }
        throw LinkEnded{linkStatus::broken, "brannoch: the host sent something other than a "
                                            "welcome"};
    }
    if (answer.type != FrameType::header ||
        !channel_->opening.start(channel_->receiveKey, answer.payload)) {
        throw LinkEnded{linkStatus::broken, "brannoch: the host's welcome does not open with the "
                                            "key of the code"};
    }
    channel_->opened = true;
    const Frame sealed = nextFrame();
    std::optional<std::string> plain;
    if (sealed.type == FrameType::sealed) {
        plain = channel_->opening.open(sealed.payload);
    }
    const auto read = plain ? readMessage(*plain)
                            : std::variant<NetMessage, std::string>("a welcome that does not open");
    const NetMessage* welcome = std::get_if<NetMessage>(&read);
    if (welcome != nullptr && welcome->kind == MessageKind::refused) {
        fail("brannoch: the host plays this duel with " +
             std::string(settings_.seed ? "another --seed or none" : "a --seed") +
             ": both players give the same --seed, or neither");
    }
    if (welcome == nullptr || welcome->kind != MessageKind::welcome ||
        (welcome->what == 1) != settings_.seed.has_value()) {
        throw LinkEnded{linkStatus::broken, "brannoch: the host's welcome is not one"};
    }
    seedCommitment_ = welcome->bytes;
    ownExpected_ = welcome->count;
    guestPresent_ = true;
    // A guest that joins again gets its own answers back before the duel is shown again.
    waitFor([&] { return ownExpected_ == 0; }, -1);
    if (!seedFixed_ && !haveGuestHalf_) {
        guestHalf_ = randomBytes32();
        haveGuestHalf_ = true;
        NetMessage half(MessageKind::seedHalf);
        half.bytes = guestHalf_;
        send(half);
    }
    duelStarted_ = true;
    notice(welcome->count > 0 ? "brannoch: joined the duel again: here it is so far"
                              : "brannoch: joined the duel at " + describe(settings_.endpoint) +
                                    ": you are player 2");
}

// ---------------------------------------------------------------------------- messages

void Link::readChannel()
{
    const bool open = channel_->read();
    openBuffered();
    if (!open && channel_) {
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
        if (!host || seedFixed_ || haveGuestHalf_) {
            return refuse("a half of the seed where none was wanted");
        }
        guestHalf_ = message.bytes;
        haveGuestHalf_ = true;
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
        if (host || ownExpected_ == 0) {
            return refuse("a message of the guest's own where none was to come");
        }
        --ownExpected_;
        const NetMessage own = std::get<NetMessage>(readMessage(message.inner));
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
    if (settings_.side == Side::guest) {
        throw LinkEnded{linkStatus::broken, line};
    }
    dropGuest(line, linkStatus::broken);
}

void Link::send(const NetMessage& message)
{
    if (message.kind != MessageKind::dice) {
        flushDraws();
    }
    const std::string bytes = encodeMessage(message);
    if (keepTranscript_) {
        transcript_.push_back(Passed{true, message, bytes.size() + sealingBytes});
    }
    if (settings_.side == Side::host) {
        recordBytes_ += bytes.size();
        if (recordBytes_ > mostRecordBytes) {
            recordFull_ = true;
        } else {
            hostRecord_.push_back(bytes);
        }
    }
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
    if (!seedFixed_) {
        NetMessage opened(MessageKind::seedOpened);
        opened.bytes = hostHalf_;
        sendLast(opened);
    }
}

// A last word that is not part of the duel's record (the opened seed, a leave).
void Link::sendLast(const NetMessage& message)
{
    if (channel_ && channel_->sealed) {
        channel_->queueSealedBytes(encodeMessage(message));
        channel_->write();
    }
}

NetMessage Link::receive(MessageKind kind, std::uint8_t what, int fighter,
                         const std::function<std::string(const NetMessage&)>& check)
{
    flushDraws();
    for (;;) {
        if (inbox_.empty()) {
            waitForMessage(kind, fighter);
        }
        NetMessage message = std::move(inbox_.front());
        inbox_.pop_front();
        std::string reason;
        if (message.kind != kind) {
            reason = describeKind(message.kind) + " where the duel waits for " +
                     describeKind(kind) + " from " + who(fighter);
        } else if (carriesTurn(kind) && message.turn != turn_) {
            reason = describeKind(kind) + " to question " + std::to_string(message.turn) +
                     " where the duel is at question " + std::to_string(turn_);
        } else if ((kind == MessageKind::answer || kind == MessageKind::letter) &&
                   message.what != what) {
            reason = describeKind(kind) + " to another question than the one asked";
        } else if (settings_.side == Side::guest && kind != MessageKind::dice &&
                   !unusedDraws_.empty()) {
            reason = "dice that were never rolled";
        } else if (check) {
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

NetMessage Link::takeOwn(MessageKind kind, std::uint8_t what)
{
    const NetMessage own = std::get<NetMessage>(readMessage(own_.front()));
    own_.pop_front();
    if (own.kind != kind || (carriesTurn(kind) && own.turn != turn_) ||
        ((kind == MessageKind::answer || kind == MessageKind::letter) && own.what != what)) {
        refuse("back an answer of yours that does not belong where the duel is");
    }
    return own;
}

// ---------------------------------------------------------------------------- the dice

void Link::recordDraw(int draw)
{
    unsentDraws_.push_back(static_cast<std::uint16_t>(draw));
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
    unsentDraws_.clear();
    send(dice);
}

int Link::nextDraw()
{
    if (unusedDraws_.empty()) {
        const NetMessage dice = receive(MessageKind::dice, 0, 1);
        for (const std::uint16_t draw : dice.draws) {
            const int face = draw * 11 / largestDraw;
            rethrowRun_ = face == 0 || face >= 10 ? rethrowRun_ + 1 : 0;
            if (rethrowRun_ > longestRethrowRun) {
                refuse("dice the random source never gives: more than " +
                       std::to_string(longestRethrowRun) + " throws again in a row");
            }
            unusedDraws_.push_back(draw);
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
    if (!seedFixed_ && commitment("seed", hostHalf_) != seedCommitment_) {
        notice("brannoch: unfair dice: the host's half of the seed is not the one it promised "
               "before the duel");
        return;
    }
    const std::uint32_t seed = seedFixed_ ? seed_ : jointSeed(hostHalf_, guestHalf_);
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < allDraws_.size(); ++i) {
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
    shutdown(channel_->fd, SHUT_WR);
    waitFor([&] { return !channel_; }, -1, Clock::now() + goodbyeWithin);
    channel_.reset();
}

void Link::finish()
{
    flushDraws();
    finishing_ = true;
    if (settings_.side == Side::host) {
        openSeed();
        NetMessage leaving(MessageKind::leave);
        leaving.what = static_cast<std::uint8_t>(LeaveReason::finished);
        sendLast(leaving);
        closeGently();
        return;
    }
    waitFor([&] { return otherLeft_.has_value() && (seedFixed_ || haveHostHalf_); }, -1,
            Clock::now() + goodbyeWithin);
    checkDice();
}

void Link::leave(LeaveReason reason)
{
    flushDraws();
    finishing_ = true;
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
    if (duelStarted_) {
        waitFor([&] { return seedFixed_ || haveHostHalf_; }, -1, Clock::now() + goodbyeWithin);
        checkDice();
    }
}
