// What travels between the two programs of a network duel: answers, key presses, the
// numbers of a character file, the dice as drawn and the commitments that keep the
// throw and the seed honest; never text to print. Each message is a small binary
// record; readMessage() is the one place that turns bytes into a message, or says why
// they are not one, and it holds no socket, so tests and the fuzzer feed it directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The protocol both programs speak; a change of any message bumps it.
inline constexpr std::uint16_t protocolVersion = 1;
inline constexpr std::string_view protocolMagic = "BRANNOCH";

// The longest message, the longest version text a hello may carry, and the most draws
// one message of dice holds (each at most randomMax).
inline constexpr std::size_t mostMessageBytes = 4096;
inline constexpr std::size_t mostVersionBytes = 32;
inline constexpr std::size_t mostDrawsAtOnce = 1024;

using Bytes16 = std::array<unsigned char, 16>;
using Bytes32 = std::array<unsigned char, 32>;

enum class MessageKind : std::uint8_t {
    // Before the key, in the clear.
    hostHello = 1,  // the host's version, the salt of the code and its fresh nonce
    busy = 2,       // the host has its guest already
    guestHello = 3, // the guest's version and its fresh nonce
    wrongCode = 4,  // the guest's first sealed message did not open with the code
    // Sealed.
    join = 5,     // the guest's --seed, if any
    welcome = 6,  // the host takes the guest: the seed's commitment, and the replay to come
    refused = 7,  // the host does not take the guest (its seed differs)
    seedHalf = 8, // the guest's half of the seed
    answer = 10,  // a number answered to a question (a decision or a value of the set-up)
    name = 11,
    letter = 12,      // a yes/no answer to a question put to both
    key = 13,         // a key pressed at a pause
    file = 14,        // what loading a character file gave
    saved = 15,       // whether a save succeeded
    throwSealed = 16, // the commitment to fighter 1's throw
    throwOpened = 17, // the throw itself, with the bytes that open the commitment
    dice = 18,        // draws of the random source, as drawn
    seedOpened = 19,  // the host's half of the seed, at the end
    ping = 20,        // nothing: the connection is alive
    leave = 21,       // the sender leaves the duel
    yours = 22,       // one of the guest's own messages, sent back to a guest that joins again
};

// Why a player left.
enum class LeaveReason : std::uint8_t { finished = 0, interrupted = 1, inputEnded = 2 };

// What loading a character file gave.
enum class FileStatus : std::uint8_t { loaded = 0, missing = 1, damaged = 2 };

// The question an answer or a letter answers: a decision of the bout (its number), a
// value of the set-up (setUpBase and its number) or a question put to both.
inline constexpr std::uint8_t decisionCount = 13;
inline constexpr std::uint8_t setUpBase = 32;
inline constexpr std::uint8_t setUpCount = 7;
inline constexpr std::uint8_t togetherBase = 64;
inline constexpr std::uint8_t togetherCount = 3;

// One message. Which fields mean something depends on the kind; the others stay as
// they are made.
struct NetMessage {
    explicit NetMessage(MessageKind kind = MessageKind::ping) : kind(kind) {}

    MessageKind kind;
    std::uint32_t turn = 0; // the question's number in the duel, on both sides alike
    std::uint8_t what = 0;  // answer, letter: the question; file: its status; leave,
                            // refused: the reason; join, welcome: whether a seed is fixed
    std::int32_t value = 0; // answer: the number; letter: the letter; saved, throwOpened:
                            // 0 or 1; join: the guest's seed; hellos: the protocol
    std::string text;       // name: the name; hellos: the program's version
    std::array<std::int32_t, 9> numbers{}; // file: the nine numbers
    Bytes32 bytes{};                       // hellos: the nonce; commitments, openings, seed halves
    Bytes16 salt{};                        // hostHello
    std::uint32_t count = 0;               // welcome: how many of the guest's own messages follow
    std::vector<std::uint16_t> draws;      // dice
    std::string inner;                     // yours: the guest's own message, as it was sent

    friend bool operator==(const NetMessage&, const NetMessage&) = default;
};

// Whether messages of this kind answer a question of the duel, and so carry its turn.
bool carriesTurn(MessageKind kind);

std::string encodeMessage(const NetMessage& message);

// The message in bytes, or the reason they are not one that this program takes.
std::variant<NetMessage, std::string> readMessage(std::string_view bytes);

// Whether a name can be shown on a terminal as it stands: one word of valid UTF-8, at
// most 95 bytes, without control characters of any kind.
bool isPlainName(std::string_view name);

// A version text as a hello carries it: printable ASCII.
bool isPlainVersion(std::string_view version);
