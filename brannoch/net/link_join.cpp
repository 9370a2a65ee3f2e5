// The link's joining: the host listening, checking one code a second, letting its one
// guest in (or in again, with the duel so far) and turning others away; the guest
// greeting, proving the code and being welcomed.
#include <poll.h>
#include <unistd.h>

#include "net/address.h"
#include "net/link.h"
#include "net/link_parts.h"

using namespace linkLimits;

namespace {

// Gives the name of this machine for the join command shown to the host, or a placeholder when the
// name cannot be read or is empty.
std::string thisMachine()
{
    // The array starts zeroed and gethostname is given one byte less than its size, so the name
    // ends with a zero even when it is cut short.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') {
        return "THIS-MACHINE";
    }
    return name;
}

} // namespace

// ---------------------------------------------------------------------------- the host

void Link::listen()
{
    // A fresh salt and join code are made on every call; the code key is derived from the code's
    // digits and that salt, and the salt later goes to each guest in the host's greeting.
    keys_ = std::make_unique<Keys>();
    keys_->salt = randomBytes16();
    keys_->text = newJoinCode();
    if (!deriveCodeKey(*joinCodeDigits(keys_->text), keys_->salt, keys_->code)) {
        throw LinkEnded{linkStatus::notJoined, "brannoch: not enough memory to make a join code"};
    }
    // listenOn fills in port, and that port is the one written into the command the guest is told
    // to run.
    std::uint16_t port = 0;
    std::string error;
    listeners_ = listenOn(settings_.endpoint, port, error);
    if (listeners_.empty()) {
        throw LinkEnded{linkStatus::notJoined, "brannoch: cannot listen on " +
                                                   describe(settings_.endpoint) + ": " + error};
    }
    // Without a fixed seed, the host draws its half now and keeps only a commitment to it for the
    // guest; the welcome carries this commitment, and the guest checks the half against it when
    // the host opens it at the end.
    if (!seedFixed_) {
        hostHalf_ = randomBytes32();
        haveHostHalf_ = true;
        seedCommitment_ = commitment("seed", hostHalf_);
    }
    // When the endpoint names no host, the command names this machine so the guest has something
    // to type.
    const Endpoint shown{settings_.endpoint.host.empty() ? thisMachine() : settings_.endpoint.host,
                         port};
    std::string command = "brannoch --join " + describe(shown);
    // The seed goes into the command because a guest with a different seed, or none, is refused
    // once its code has been checked.
    if (settings_.seed) {
        command += " --seed " + std::to_string(*settings_.seed);
    }
    notice("brannoch: waiting for player 2: on their machine, run   " + command +
           "   and type the join code " + keys_->text);
}

// Runs the link with no input to watch (-1) until a guest is in and, unless the seed is fixed, the
// guest's half has come; only then can both halves make the seed. Setting duelStarted_ afterwards
// means a drop from now on starts the ten minutes for joining again.
void Link::waitForGuest()
{
    waitFor([&] { return guestPresent_ && (seedFixed_ || haveGuestHalf_); }, -1);
    if (!seedFixed_) {
        seed_ = jointSeed(hostHalf_, guestHalf_);
    }
    duelStarted_ = true;
}

// Takes one waiting connection. While a guest is present, a newcomer gets a clear busy message and
// its channel is dropped on return; otherwise it becomes the one greeting connection, replacing
// any that was still greeting.
void Link::acceptGuests(int listener)
{
    const int fd = acceptFrom(listener);
    if (fd < 0) {
        return;
    }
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
    // The greeting carries both versions, the salt the guest needs to derive the same code key,
    // and the host's nonce for the session keys.
    NetMessage hello(MessageKind::hostHello);
    hello.value = protocolVersion;
    hello.text = settings_.version;
    hello.salt = keys_->salt;
    hello.bytes = pending_->hostNonce;
    channel->queueClear(hello);
    channel->write();
    pending_->channel = std::move(channel);
}

// Sends what is queued, reads what came, then takes frames in a fixed order: a clear guestHello,
// one header of exactly headerBytes, and one sealed frame holding the join. A frame out of this
// order closes the connection with a notice. Frames after the join stay unread until the join is
// checked.
void Link::advancePending()
{
    Pending& pending = *pending_;
    Channel& channel = *pending.channel;
    // Writes out any reply already queued (wrongCode or refused) before the Pending, and with it
    // the channel, is dropped.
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
    // Whether the connection is still open is only acted on at the end, so frames that arrived
    // just before it closed, a join among them, are still taken first.
    const bool open = channel.read();
    while (!pending.join) {
        std::optional<Frame> frame = channel.frame();
        if (!frame) {
            // No frame together with a fault means the bytes could not be framed; no frame without
            // a fault means more bytes are needed.
            if (!channel.reader.fault().empty()) {
                return closeWith("brannoch: closed a connection from " + channel.address +
                                 " that sent " + channel.reader.fault());
            }
            break;
        }
        if (!pending.greeted) {
            // A sealed frame before the greeting is turned into a reason string, so it fails the
            // check below as an unreadable message would.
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
    // nextTry_ is shared by every connection, so the limit holds across guests; a join that comes
    // too soon stays held in pending and is tried on a later call.
    if (pending.join && Clock::now() >= nextTry_) {
        // Every code tried counts, right or wrong: one a second at the most.
        nextTry_ = Clock::now() + oneTryEvery;
        // The bool picks the direction: the host receives with false and sends with true, while
        // the guest sends with false and receives with true, so each side's send key matches the
        // other's receive key.
        deriveSessionKey(keys_->code, pending.hostNonce, pending.guestNonce, false,
                         channel.receiveKey);
        deriveSessionKey(keys_->code, pending.hostNonce, pending.guestNonce, true, channel.sendKey);
        std::optional<std::string> plain;
        // A header that does not start and a frame that does not open are both treated as a wrong
        // code, since both follow from a code key that differs.
        if (channel.opening.start(channel.receiveKey, *pending.header)) {
            plain = channel.opening.open(*pending.join);
        }
        const auto read = plain ? readMessage(*plain)
                                : std::variant<NetMessage, std::string>(std::string("wrong code"));
        const NetMessage* join = std::get_if<NetMessage>(&read);
        if (join == nullptr || join->kind != MessageKind::join) {
            // The answer goes in the clear because the two sides do not share keys.
            channel.queueClear(NetMessage(MessageKind::wrongCode));
            return closeWith("brannoch: someone at " + channel.address +
                             " tried to join with a wrong code");
        }
        channel.opened = true;
        // A nonzero what says the guest gave --seed and value carries it; a seed such as
        // 4000000000 crosses as a negative int32 and comes back to the same uint32.
        const std::optional<std::uint32_t> theirSeed =
            join->what != 0 ? std::optional(static_cast<std::uint32_t>(join->value)) : std::nullopt;
        // The code was right, so the refusal goes sealed under the send key; what = 1 is all it
        // carries.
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
        // The channel is moved out first because resetting pending_ destroys the Pending and the
        // channel it holds.
        std::unique_ptr<Channel> joined = std::move(pending.channel);
        pending_.reset();
        welcome(std::move(joined));
        return;
    }
    if (!open) {
        pending_.reset();
    }
}

// With the record full, the new channel is dropped on return and the duel goes on without a guest.
// Otherwise everything is queued sealed in one order: the welcome, each of the guest's recorded
// answers wrapped as yours, then the host's recorded messages as they were encoded.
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
    // The guest compares this flag with whether it gave --seed itself, and ends the join if they
    // differ.
    welcome.what = seedFixed_ ? 1 : 0;
    welcome.bytes = seedCommitment_;
    // The guest waits for exactly this many yours messages before it goes on.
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
    // Clearing the deadline stops the ten minutes for joining again.
    rejoinBy_.reset();
    if (guestEverJoined_) {
        notice("brannoch: " + other() + " joined again from " + channel_->address +
               ": the duel goes on");
    } else {
        notice("brannoch: player 2 joined from " + channel_->address);
    }
    guestEverJoined_ = true;
}

// The guest's program ends here with a hint to join again. The host forgets the channel and its
// inbox; once finishing, it stops there, with no deadline and no notice.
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
    // The deadline is set once the duel has started and only if none is running, so a second drop
    // within the ten minutes does not lengthen them.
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
    // greetWithin also bounds the connect, in milliseconds.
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
    // Writes out anything queued before ending, so the host still gets, for example, this guest's
    // hello when the versions differ.
    const auto fail = [&](const std::string& line) {
        channel_->write();
        throw LinkEnded{linkStatus::notJoined, line};
    };
    // The next frame from the host, within the time for greeting.
    const auto nextFrame = [&]() -> Frame {
        // Each pass checks for a signal, returns a buffered frame, ends on a framing fault or when
        // greetBy has passed, and otherwise polls for a tenth of a second.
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
            // ppoll waits under this signal mask, so a signal can arrive during the wait and be
            // found by checkSignal on the next pass.
            const sigset_t open = signalsOpen();
            const timespec tick{0, 100000000};
            if (ppoll(&socket, 1, &tick, &open) > 0) {
                if ((socket.revents & POLLOUT) != 0) {
                    channel_->write();
                }
                // When a read returns false outside a frame, one last complete buffered frame is
                // still returned; without one the join fails.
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
    // busy is checked first, because a host with a guest sends busy instead of its greeting.
    if (hello != nullptr && hello->kind == MessageKind::busy) {
        fail("brannoch: the host at " + describe(settings_.endpoint) +
             " already has its player 2; if that was you, try again in a few seconds");
    }
    if (hello == nullptr || hello->kind != MessageKind::hostHello) {
        throw LinkEnded{linkStatus::broken, "brannoch: " + describe(settings_.endpoint) +
                                                " did not greet as brannoch does"};
    }
    // A new nonce on every join gives fresh session keys even when the code is the same.
    const Bytes32 guestNonce = randomBytes32();
    NetMessage mine(MessageKind::guestHello);
    mine.value = protocolVersion;
    mine.text = settings_.version;
    mine.bytes = guestNonce;
    channel_->queueClear(mine);
    channel_->write();
    // The hello has already gone, so the host also sees the version mismatch and says so on its
    // side.
    if (hello->value != protocolVersion || hello->text != settings_.version) {
        fail("brannoch: the host runs brannoch " + hello->text + " and this is brannoch " +
             settings_.version + ": both players need the same version");
    }

    keys_ = std::make_unique<Keys>();
    keys_->salt = hello->salt;
    // A wrong digit gives another code key, so the host cannot open the join and answers
    // wrongCode.
    if (!deriveCodeKey(codeDigits, keys_->salt, keys_->code)) {
        fail("brannoch: not enough memory to check the join code");
    }
    deriveSessionKey(keys_->code, hello->bytes, guestNonce, false, channel_->sendKey);
    deriveSessionKey(keys_->code, hello->bytes, guestNonce, true, channel_->receiveKey);
    channel_->startSealing(channel_->sendKey);
    NetMessage join(MessageKind::join);
    // what says whether --seed was given and value carries it, as the host reads them.
    join.what = settings_.seed ? 1 : 0;
    join.value = settings_.seed ? static_cast<std::int32_t>(*settings_.seed) : 0;
    channel_->queueSealedBytes(encodeMessage(join));
    channel_->write();

    const Frame answer = nextFrame();
    // In the clear, the host sends only wrongCode here; any other clear message breaks the link.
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
    // The host refuses a join with the right code only when the --seed differs.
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
    // The wait below lasts until this count, the number of the guest's own earlier answers,
    // reaches zero.
    ownExpected_ = welcome->count;
    guestPresent_ = true;
    // A guest that joins again gets its own answers back before the duel is shown again.
    waitFor([&] { return ownExpected_ == 0; }, -1);
    // The half is sent only when no seed is fixed and no half is known yet; the host's
    // waitForGuest waits for it.
    if (!seedFixed_ && !haveGuestHalf_) {
        guestHalf_ = randomBytes32();
        haveGuestHalf_ = true;
        NetMessage half(MessageKind::seedHalf);
        half.bytes = guestHalf_;
        send(half);
    }
    duelStarted_ = true;
    // A count above zero means the host kept answers from an earlier join, so this is a join
    // again.
    notice(welcome->count > 0 ? "brannoch: joined the duel again: here it is so far"
                              : "brannoch: joined the duel at " + describe(settings_.endpoint) +
                                    ": you are player 2");
}
