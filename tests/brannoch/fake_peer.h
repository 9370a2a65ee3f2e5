// A peer made of the link's own pieces (frames, messages, libsodium's streams) that can
// break every rule on purpose: a guest that joins a real host, or a host a real guest
// joins. Everything it does is bounded in time; it talks to loopback only.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <variant>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/address.h"
#include "net/frame.h"
#include "net/message.h"
#include "net/secret.h"

// Holds at most one data socket and one listening socket, each -1 when closed, and hangUp and the
// destructor close them. A guest calls connectTo, then joinAs; a host calls listen, accept, then
// welcomeAs. After that, sendSealed and sealed carry messages through the started streams. Copies
// are deleted so two objects never close the same descriptors.
class FakePeer {
  public:
    using Clock = std::chrono::steady_clock;

    FakePeer() = default;
    ~FakePeer() { hangUp(); }
    FakePeer(const FakePeer&) = delete;
    FakePeer& operator=(const FakePeer&) = delete;

    // A guest's connection to the host on this machine's port.
    bool connectTo(const std::string& port)
    {
        std::string error;
        // The port text goes through std::stoi, which throws on text that does not start with a
        // number, and is cut to 16 bits; fd_ is negative on failure.
        fd_ = ::connectTo(Endpoint{"127.0.0.1", static_cast<std::uint16_t>(std::stoi(port))}, 5000,
                          error);
        return fd_ >= 0;
    }

    // A host's listening socket on loopback; its port.
    std::string listen()
    {
        std::uint16_t port = 0;
        std::string error;
        // Port 0 leaves the choice to the system, which listenOn reports through port. Only the
        // first socket is kept; with none, listener_ stays -1 and accept times out, because poll
        // ignores a negative descriptor.
        const std::vector<int> sockets = listenOn(Endpoint{"127.0.0.1", 0}, port, error);
        listener_ = sockets.empty() ? -1 : sockets.front();
        return std::to_string(port);
    }
    bool accept(std::chrono::milliseconds within)
    {
        pollfd waiting{listener_, POLLIN, 0};
        // Anything but one ready descriptor, whether a timeout or an error, gives false without
        // accepting.
        if (poll(&waiting, 1, static_cast<int>(within.count())) != 1) {
            return false;
        }
        fd_ = ::accept(listener_, nullptr, nullptr);
        return fd_ >= 0;
    }

    void sendRaw(std::string_view bytes)
    {
        // Loops until every byte is out or the socket is gone, waiting up to a second for room but
        // sending either way. MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE.
        // EAGAIN and EINTR retry; any other failure or a zero return drops the rest silently.
        while (!bytes.empty() && fd_ >= 0) {
            pollfd writable{fd_, POLLOUT, 0};
            poll(&writable, 1, 1000);
            const ssize_t done = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (done <= 0) {
                if (done < 0 && (errno == EAGAIN || errno == EINTR)) {
                    continue;
                }
                return;
            }
            bytes.remove_prefix(static_cast<std::size_t>(done));
        }
    }
    void sendFrame(FrameType type, std::string_view payload)
    {
        sendRaw(encodeFrame(type, payload));
    }
    void sendClear(const NetMessage& message)
    {
        sendFrame(FrameType::clear, encodeMessage(message));
    }
    // Seals bytes that need not be a message at all.
    void sendSealedBytes(std::string_view bytes)
    {
        // joinAs and welcomeAs send the header from sealing_.start before their first sealed
        // frame, so sealing_ is started by the time this runs there.
        sendFrame(FrameType::sealed, sealing_.seal(bytes));
    }
    void sendSealed(const NetMessage& message) { sendSealedBytes(encodeMessage(message)); }

    // The next frame within the time, or nothing.
    std::optional<Frame> frame(std::chrono::milliseconds within)
    {
        // One deadline spans all reads, so a frame arriving in pieces does not restart the wait.
        const Clock::time_point until = Clock::now() + within;
        for (;;) {
            // Frames already buffered from an earlier recv come first, so one recv holding several
            // frames serves several calls.
            if (std::optional<Frame> next = reader_.next()) {
                return next;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() <= 0 || fd_ < 0) {
                return std::nullopt;
            }
            pollfd readable{fd_, POLLIN, 0};
            if (poll(&readable, 1, static_cast<int>(left.count())) != 1) {
                return std::nullopt;
            }
            char buffer[16384];
            const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
            // Zero is an orderly close. Either way the call gives nothing, and any partial frame
            // stays in reader_.
            if (got <= 0) {
                return std::nullopt;
            }
            reader_.add(std::string_view(buffer, static_cast<std::size_t>(got)));
        }
    }
    std::optional<NetMessage> clear(std::chrono::milliseconds within)
    {
        const std::optional<Frame> next = frame(within);
        // A frame of another type is taken from the stream and lost, as is one whose payload does
        // not read as a message.
        if (!next || next->type != FrameType::clear) {
            return std::nullopt;
        }
        const auto read = readMessage(next->payload);
        return std::holds_alternative<NetMessage>(read) ? std::optional(std::get<NetMessage>(read))
                                                        : std::nullopt;
    }
    std::optional<NetMessage> sealed(std::chrono::milliseconds within)
    {
        const std::optional<Frame> next = frame(within);
        if (!next || next->type != FrameType::sealed) {
            return std::nullopt;
        }
        // A payload that fails to open under receiveKey_ gives nothing.
        const std::optional<std::string> plain = opening_.open(next->payload);
        if (!plain) {
            return std::nullopt;
        }
        const auto read = readMessage(*plain);
        return std::holds_alternative<NetMessage>(read) ? std::optional(std::get<NetMessage>(read))
                                                        : std::nullopt;
    }

    // As a guest: greets, derives the keys from the code, and joins; true when welcomed.
    bool joinAs(const std::string& digits, const std::string& version,
                std::optional<std::uint32_t> seed)
    {
        const std::optional<NetMessage> hello = clear(std::chrono::seconds(5));
        if (!hello || hello->kind != MessageKind::hostHello) {
            return false;
        }
        // A fresh nonce for each join; with the host's nonce from hello->bytes and the salt from
        // hello->salt, it goes into both session keys.
        const Bytes32 nonce = randomBytes32();
        NetMessage mine(MessageKind::guestHello);
        mine.value = protocolVersion;
        mine.text = version;
        mine.bytes = nonce;
        sendClear(mine);
        Key code;
        deriveCodeKey(digits, hello->salt, code);
        // Here the last flag is false for the send key and true for the receive key, and welcomeAs
        // uses the opposite, so each side's send key is the other's receive key.
        deriveSessionKey(code, hello->bytes, nonce, false, sendKey_);
        deriveSessionKey(code, hello->bytes, nonce, true, receiveKey_);
        // The guest sends its stream header and its join before waiting for the host's header, the
        // reverse of the order in welcomeAs.
        sendFrame(FrameType::header, sealing_.start(sendKey_));
        NetMessage join(MessageKind::join);
        join.what = seed ? 1 : 0;
        // A seed travels as its bits in a signed 32-bit value, with what set to 1 to say one is
        // present.
        join.value = seed ? static_cast<std::int32_t>(*seed) : 0;
        sendSealed(join);
        const std::optional<Frame> header = frame(std::chrono::seconds(5));
        if (!header || header->type != FrameType::header ||
            !opening_.start(receiveKey_, header->payload)) {
            return false;
        }
        const std::optional<NetMessage> welcome = sealed(std::chrono::seconds(5));
        // Only the kind of the reply is checked.
        return welcome && welcome->kind == MessageKind::welcome;
    }

    // As a host: greets the guest that has connected with hello (a version of choice),
    // derives the keys from the code and welcomes it with the seed fixed.
    bool welcomeAs(const std::string& digits, const NetMessage& hello)
    {
        // The caller's hello is sent as given, and its salt and bytes are the salt and host nonce
        // the keys below are derived from.
        sendClear(hello);
        const std::optional<NetMessage> theirs = clear(std::chrono::seconds(5));
        if (!theirs || theirs->kind != MessageKind::guestHello) {
            return false;
        }
        Key code;
        deriveCodeKey(digits, hello.salt, code);
        deriveSessionKey(code, hello.bytes, theirs->bytes, true, sendKey_);
        deriveSessionKey(code, hello.bytes, theirs->bytes, false, receiveKey_);
        const std::optional<Frame> header = frame(std::chrono::seconds(5));
        if (!header || header->type != FrameType::header ||
            !opening_.start(receiveKey_, header->payload)) {
            return false;
        }
        // The guest's header and join are read before the host starts its own stream.
        const std::optional<NetMessage> join = sealed(std::chrono::seconds(5));
        if (!join || join->kind != MessageKind::join) {
            return false;
        }
        sendFrame(FrameType::header, sealing_.start(sendKey_));
        NetMessage welcome(MessageKind::welcome);
        welcome.what = 1;
        sendSealed(welcome);
        // True as soon as the welcome is sent; no answer from the guest is awaited.
        return true;
    }

    // Reads whatever comes until the other end closes or the time is up.
    void drain(std::chrono::milliseconds within)
    {
        // Polls in 50 ms steps so the deadline is checked between reads; everything read is thrown
        // away.
        const Clock::time_point until = Clock::now() + within;
        while (fd_ >= 0 && Clock::now() < until) {
            pollfd readable{fd_, POLLIN, 0};
            if (poll(&readable, 1, 50) == 1) {
                char buffer[16384];
                if (recv(fd_, buffer, sizeof buffer, 0) <= 0) {
                    return;
                }
            }
        }
    }

    void hangUp()
    {
        // Each descriptor is set to -1 once closed, so a second call, such as the one from the
        // destructor, does nothing.
        if (fd_ >= 0) {
            close(fd_);
            fd_ = -1;
        }
        if (listener_ >= 0) {
            close(listener_);
            listener_ = -1;
        }
    }

  private:
    int fd_ = -1;
    int listener_ = -1;
    // Keeps bytes across frame calls until a whole frame is there.
    FrameReader reader_;
    // One stream per direction: sealing_ runs with sendKey_ and opening_ with receiveKey_.
    SealingStream sealing_;
    OpeningStream opening_;
    Key sendKey_;
    Key receiveKey_;
};
