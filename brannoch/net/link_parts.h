// The inside of the link, shared by its two files (link.cpp: waiting, messages, dice
// and the end; link_join.cpp: the host letting a guest in, and the guest joining): its
// limits and timings, the code's keys, one connection, and a guest still joining.
#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <string>

#include <sys/socket.h>
#include <unistd.h>

#include "net/frame.h"
#include "net/link.h"
#include "net/secret.h"

namespace linkLimits {

using namespace std::chrono_literals;

inline constexpr auto pingEvery = 2s;      // a link with nothing to say says it is alive
inline constexpr auto deadAfter = 8s;      // a link that has said nothing for this long is dead
inline constexpr auto stalledAfter = 5s;   // half a message, and nothing more for this long
inline constexpr auto greetWithin = 10s;   // from connecting to joined
inline constexpr auto rejoinWithin = 600s; // a dropped guest may join again this long
inline constexpr auto oneTryEvery = 1s;    // the host checks one code a second at most
inline constexpr auto noticeAfter = 300ms; // a wait this long is told on a terminal
inline constexpr auto goodbyeWithin = 3s;  // the last words at the end, before closing
inline constexpr std::size_t mostWaiting = 4096;          // messages that wait for the duel
inline constexpr std::size_t mostRecordBytes = 16u << 20; // the host's record of the duel
inline constexpr std::size_t mostOwnBytes = 16u << 20;    // the guest's answers given back
inline constexpr std::size_t mostDraws = 16u << 20;       // draws the guest keeps to check
inline constexpr std::size_t mostUnsentBytes = 32u << 20; // bytes waiting for the socket
// No 13 draws in a row of the random source ever all throw a die again (a face of 0,
// 10 or 11): over its whole period the longest such run is 12.
inline constexpr int longestRethrowRun = 12;

// The signals that end the program: blocked but while the link waits, when they
// end the duel for both.
inline constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

} // namespace linkLimits

// The signal mask to wait with: this program's, with the ending signals let through.
sigset_t signalsOpen();

// A message's kind as the lines about it name it.
std::string describeKind(MessageKind kind);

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
