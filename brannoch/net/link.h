// The link between the two programs of a network duel. The host listens, lets in one
// guest that knows the join code (one try a second), and keeps a record of the duel so
// a guest that drops can join again within ten minutes and be shown it all again; the
// guest joins. Both keep the connection alive while a player thinks, notice a dead one
// within seconds, and end the duel for both on Ctrl-C. Everything after the greetings
// travels sealed under keys only holders of the code can derive.
//
// The duel's questions are numbered alike on both sides (turns); every message that
// answers one carries its number, and a message that is not the one the duel waits
// for, in kind, question or number, closes the connection.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/stream_buffers.h"
#include "net/address.h"
#include "net/message.h"

struct DuelState;

// The host plays fighter 1 and draws the dice; the guest plays fighter 2.
enum class Side { host, guest };

// Thrown when the duel ends here for this program: its exit status, and the one line
// that says why on standard error (none when empty).
struct LinkEnded {
    int status = 0;
    std::string line;
};

// The exit statuses of a network duel beyond 0 (the duel ended as it should) and 2 (a
// bad command line).
namespace linkStatus {
inline constexpr int otherLeft = 3;     // the other player ended the duel
inline constexpr int lost = 4;          // the connection was lost and not taken up again
inline constexpr int notJoined = 5;     // no duel: could not listen, join, or agree
inline constexpr int broken = 6;        // the other program broke the rules of the link
inline constexpr int interrupted = 130; // Ctrl-C here (or another signal that ends it)
} // namespace linkStatus

struct LinkSettings {
    Side side = Side::host;
    // Where the host listens, or where the guest joins.
    Endpoint endpoint;
    // This program's version: the other must run the same.
    std::string version;
    // --seed: both must give the same one, or neither.
    std::optional<std::uint32_t> seed;
    // Standard error: waiting, joining, a drop.
    std::ostream* notices = nullptr;
    // Standard error shows on a terminal: a wait for the other player is told while it
    // lasts and wiped when it ends.
    bool terminal = false;
    // Puts what the duel has printed on the screen: before every wait.
    std::function<void()> showScreen;
};

class Link final : public InputWaiter {
  public:
    explicit Link(LinkSettings settings);
    ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // The host: listens, makes the join code and says on standard error how to join.
    void listen();
    // The host: waits until player 2 has joined and the seed is drawn.
    void waitForGuest();
    // The guest: joins with the digits of the join code.
    void join(std::string_view codeDigits);

    // The seed of the dice. The host draws with it; the guest knows it only when both
    // gave --seed (0 otherwise), and checks the dice against it at the end.
    std::uint32_t seed() const;

    // The duel whose fighters' names the notices use.
    void watch(const DuelState* state) { duel_ = state; }

    void nextTurn() { ++turn_; }

    // Sends a message of the duel (on the host, also kept for a guest that joins again);
    // one that answers a question goes with the turn the duel is at.
    void send(NetMessage message);
    // The next message from the other program, which must be of this kind and answer
    // this question (what) of this turn, and pass check (which gives the reason it does
    // not, or nothing); fighter is whose answer it is, for the notice while waiting. A
    // message that is not the one waited for closes the connection: the guest's program
    // then ends, the host's waits for its guest to join again.
    NetMessage receive(MessageKind kind, std::uint8_t what, int fighter,
                       const std::function<std::string(const NetMessage&)>& check = {});
    // The guest joined again: its own earlier answers come back first, in order.
    bool replaying() const { return !own_.empty(); }
    NetMessage takeOwn(MessageKind kind, std::uint8_t what);

    // The host: a draw of the dice, sent before anything else is.
    void recordDraw(int draw);
    // The guest: the next draw the host sent.
    int nextDraw();

    // Waits for standard input (or the terminal's key) while the link goes on.
    void waitUntilReadable(int fd) override;

    // The duel has ended as it should: the host opens its half of the seed; the guest
    // checks every die against the seed and says on one line what it found.
    void finish();
    // This player leaves the duel early (Ctrl-C, or the answers ran out): the other
    // program is told, and the seed is opened and checked as at the end.
    void leave(LeaveReason reason);

    // Every message of the duel this program sent or received, opened, in the order it
    // went or came, with the size of its sealed frame: kept only when asked for (tests
    // look at what reached the guest, and when).
    struct Passed {
        bool sent = false;
        NetMessage message;
        std::size_t sealedBytes = 0;
    };
    void keepTranscript(bool keep) { keepTranscript_ = keep; }
    const std::vector<Passed>& transcript() const { return transcript_; }

  private:
    struct Channel;
    struct Pending;
    using Clock = std::chrono::steady_clock;

    // The one wait of the link: until ready() holds or inputFd can be read (true), or
    // until the time given (false).
    bool waitFor(const std::function<bool()>& ready, int inputFd,
                 Clock::time_point until = Clock::time_point::max());
    void serviceOnce(int inputFd, bool& inputReady, Clock::time_point until);
    void waitForMessage(MessageKind kind, int fighter);
    // Why message is not the one of this kind, question (what) and turn the duel waits
    // for from fighter; empty when it is.
    std::string misfit(const NetMessage& message, MessageKind kind, std::uint8_t what,
                       int fighter) const;
    void checkSignal();
    void endIfLeft();
    void readChannel();
    bool openBuffered();
    void dispatch(const NetMessage& message);
    // The other program broke the rules: the guest's program ends; the host's closes the
    // connection and waits for a guest to join again.
    void refuse(const std::string& reason);
    void dropGuest(const std::string& line, int status);
    void acceptGuests(int listener);
    void advancePending();
    void welcome(std::unique_ptr<Channel> channel);
    void flushDraws();
    void sendLast(const NetMessage& message);
    void openSeed();
    void closeGently();
    void checkDice();
    void notice(const std::string& line);
    std::string who(int fighter) const;
    std::string other() const;

    LinkSettings settings_;
    const DuelState* duel_ = nullptr;
    std::uint32_t turn_ = 0;

    std::unique_ptr<Channel> channel_;
    std::unique_ptr<Pending> pending_;
    std::vector<int> listeners_;
    std::string joinCommand_;

    // The code's key: the host derives it once; the guest with the code it was given.
    struct Keys;
    std::unique_ptr<Keys> keys_;

    // What came from the other program and waits for the duel, and (guest) its own
    // messages given back, still encoded.
    std::deque<NetMessage> inbox_;
    std::deque<std::string> own_;
    std::uint32_t ownExpected_ = 0;
    std::size_t ownBytes_ = 0;
    std::vector<Passed> transcript_;
    bool keepTranscript_ = false;

    // The host's record of the duel: its messages and the guest's, for a guest that
    // joins again.
    std::vector<std::string> hostRecord_;
    std::vector<std::string> guestRecord_;
    std::size_t recordBytes_ = 0;
    bool recordFull_ = false;

    // The seed: fixed by --seed, or drawn by both.
    bool seedFixed_ = false;
    std::uint32_t seed_ = 0;
    Bytes32 hostHalf_{};
    Bytes32 guestHalf_{};
    Bytes32 seedCommitment_{};
    bool haveGuestHalf_ = false;
    bool haveHostHalf_ = false;

    // The dice: the host's drawn and not sent yet; the guest's received and not used
    // yet, and every one received, to check at the end.
    std::vector<std::uint16_t> unsentDraws_;
    std::deque<std::uint16_t> unusedDraws_;
    std::vector<std::uint16_t> allDraws_;
    std::uint64_t uncheckedDraws_ = 0;
    int rethrowRun_ = 0;

    bool guestPresent_ = false;
    bool guestEverJoined_ = false;
    bool duelStarted_ = false;
    std::optional<Clock::time_point> rejoinBy_;
    Clock::time_point nextTry_{};
    std::optional<LeaveReason> otherLeft_;
    bool finishing_ = false;
    bool waitNoticeShown_ = false;
};
