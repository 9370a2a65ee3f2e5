// The secrets of a network duel, all from libsodium: the join code from the system's
// secure random source, the key that only holders of the code can derive (a password
// hash of the code with the host's salt), a key for each direction of each connection,
// sealed streams under those keys, and the commitments that keep a throw and a seed
// fixed before they are shown. Keys live in libsodium's guarded memory and are wiped
// when they go.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/message.h"

// Makes libsodium ready; false if it cannot be (the program then cannot play over a
// network).
bool secretsReady();

// A join code: 16 decimal digits (53 bits), grouped by four with dashes.
inline constexpr std::size_t joinCodeDigitCount = 16;
std::string newJoinCode();
// The digits of a typed code (dashes and blanks between them are fine), or nothing
// when it is not a join code.
std::optional<std::string> joinCodeDigits(std::string_view typed);

Bytes16 randomBytes16();
Bytes32 randomBytes32();

// 32 bytes of key in guarded memory.
class Key {
  public:
    Key();
    ~Key();
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    unsigned char* data() { return bytes_; }
    const unsigned char* data() const { return bytes_; }

  private:
    unsigned char* bytes_;
};

// The key of a join code: a password hash (Argon2id) of its digits with the host's salt.
// Takes about a tenth of a second on purpose. False when memory ran out.
bool deriveCodeKey(std::string_view digits, const Bytes16& salt, Key& key);

// The key of one direction of one connection, from the code's key and both sides' fresh
// nonces, so no two connections share a key.
void deriveSessionKey(const Key& codeKey, const Bytes32& hostNonce, const Bytes32& guestNonce,
                      bool hostToGuest, Key& key);

// One direction of a connection, sealed: every message authenticated, in order, once.
class SealingStream {
  public:
    SealingStream();
    ~SealingStream();
    SealingStream(const SealingStream&) = delete;
    SealingStream& operator=(const SealingStream&) = delete;

    // Starts the stream under key; the header goes to the other side first.
    std::string start(const Key& key);
    std::string seal(std::string_view message);

  private:
    struct State;
    State* state_;
};

class OpeningStream {
  public:
    OpeningStream();
    ~OpeningStream();
    OpeningStream(const OpeningStream&) = delete;
    OpeningStream& operator=(const OpeningStream&) = delete;

    // False when header is not one.
    bool start(const Key& key, std::string_view header);
    // The message, or nothing when the bytes were not sealed in this stream, in this
    // place, under this key.
    std::optional<std::string> open(std::string_view sealed);

  private:
    struct State;
    State* state_;
};

// A commitment to value: a hash of it behind 32 fresh random bytes, which open it later.
Bytes32 commitment(std::string_view value, const Bytes32& opening);

// The seed both programs drew: from the host's half and the guest's.
std::uint32_t jointSeed(const Bytes32& hostHalf, const Bytes32& guestHalf);
