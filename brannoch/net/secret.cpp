// The duel's secrets through libsodium: nothing here is cryptography of our own.
#include "net/secret.h"

#include <new>

#include <sodium.h>

// sodium_init returns 0 the first time and 1 once libsodium is already ready, so any value from 0
// up counts as ready; only -1 means it cannot be used.
bool secretsReady()
{
    return sodium_init() >= 0;
}

std::string newJoinCode()
{
    std::string code;
    // Each digit comes from randombytes_uniform(10), so each is uniform over 0 to 9; a dash goes
    // before digits 4, 8 and 12, giving four groups of four, 19 characters in all.
    for (std::size_t i = 0; i < joinCodeDigitCount; ++i) {
        if (i > 0 && i % 4 == 0) {
            code += '-';
        }
        code += static_cast<char>('0' + randombytes_uniform(10));
    }
    return code;
}

std::optional<std::string> joinCodeDigits(std::string_view typed)
{
    std::string digits;
    // Digits are gathered and dashes, spaces, tabs and carriage returns are skipped; any other
    // character rejects the whole code.
    for (const char c : typed) {
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (c != '-' && c != ' ' && c != '\t' && c != '\r') {
            return std::nullopt;
        }
        // Checked after each character, so a long paste stops as soon as it has a seventeenth
        // digit.
        if (digits.size() > joinCodeDigitCount) {
            return std::nullopt;
        }
    }
    // "1234-5678 9012-3456\r" passes with 16 digits; 15 digits, however laid out, give nothing.
    if (digits.size() != joinCodeDigitCount) {
        return std::nullopt;
    }
    return digits;
}

Bytes16 randomBytes16()
{
    Bytes16 bytes;
    randombytes_buf(bytes.data(), bytes.size());
    return bytes;
}

Bytes32 randomBytes32()
{
    Bytes32 bytes;
    randombytes_buf(bytes.data(), bytes.size());
    return bytes;
}

// Guarded memory needs libsodium ready; making it ready again costs nothing.
Key::Key() : bytes_(secretsReady() ? static_cast<unsigned char*>(sodium_malloc(32)) : nullptr)
{
    // Null both when libsodium could not be made ready and when sodium_malloc had no memory;
    // either way the key cannot exist and construction throws.
    if (bytes_ == nullptr) {
        throw std::bad_alloc();
    }
}

Key::~Key()
{
    // sodium_free wipes the guarded bytes before giving them back.
    sodium_free(bytes_);
}

bool deriveCodeKey(std::string_view digits, const Bytes16& salt, Key& key)
{
    // Fails the build unless a Bytes16 holds exactly the salt length crypto_pwhash reads from
    // salt.data().
    static_assert(crypto_pwhash_SALTBYTES == sizeof(Bytes16));
    // crypto_pwhash returns 0 on success and -1 when it could not get the memory the interactive
    // limits ask for.
    return crypto_pwhash(key.data(), 32, digits.data(), digits.size(), salt.data(),
                         crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                         crypto_pwhash_ALG_ARGON2ID13) == 0;
}

void deriveSessionKey(const Key& codeKey, const Bytes32& hostNonce, const Bytes32& guestNonce,
                      bool hostToGuest, Key& key)
{
    constexpr std::string_view hostToGuestLabel = "brannoch host to guest";
    constexpr std::string_view guestToHostLabel = "brannoch guest to host";
    // The two labels give each direction its own key from the same code key and nonces; both sides
    // must hash label, host nonce, then guest nonce in this order, or their keys differ.
    const std::string_view label = hostToGuest ? hostToGuestLabel : guestToHostLabel;
    crypto_generichash_state state;
    crypto_generichash_init(&state, codeKey.data(), 32, 32);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(label.data()),
                              label.size());
    crypto_generichash_update(&state, hostNonce.data(), hostNonce.size());
    crypto_generichash_update(&state, guestNonce.data(), guestNonce.size());
    crypto_generichash_final(&state, key.data(), 32);
    // The hashing state held the code key, so it is wiped before the function returns.
    sodium_memzero(&state, sizeof state);
}

struct SealingStream::State {
    crypto_secretstream_xchacha20poly1305_state stream;
};
struct OpeningStream::State {
    crypto_secretstream_xchacha20poly1305_state stream;
};

namespace {

// The storage comes from sodium_malloc uninitialised and no constructor runs; the State types only
// wrap a libsodium C struct that init_push or init_pull then fills, and the destructors give it
// back with sodium_free.
template <typename State> State* guarded()
{
    auto* state = secretsReady() ? static_cast<State*>(sodium_malloc(sizeof(State))) : nullptr;
    if (state == nullptr) {
        throw std::bad_alloc();
    }
    return state;
}

} // namespace

static_assert(crypto_secretstream_xchacha20poly1305_HEADERBYTES == 24);
static_assert(crypto_secretstream_xchacha20poly1305_ABYTES == 17);

SealingStream::SealingStream() : state_(guarded<State>()) {}

SealingStream::~SealingStream()
{
    sodium_free(state_);
}

std::string SealingStream::start(const Key& key)
{
    unsigned char header[crypto_secretstream_xchacha20poly1305_HEADERBYTES];
    // init_push writes a fresh header and sets up the state; the opening side needs that header in
    // init_pull before it can open any message.
    crypto_secretstream_xchacha20poly1305_init_push(&state_->stream, header, key.data());
    return std::string(reinterpret_cast<const char*>(header), sizeof header);
}

std::string SealingStream::seal(std::string_view message)
{
    // A sealed message is 17 bytes longer than the plain one: 5 bytes in, 22 out.
    std::string sealed(message.size() + crypto_secretstream_xchacha20poly1305_ABYTES, '\0');
    // Each push moves the state on, so the other side must open the messages in the order they
    // were sealed.
    crypto_secretstream_xchacha20poly1305_push(
        &state_->stream, reinterpret_cast<unsigned char*>(sealed.data()), nullptr,
        reinterpret_cast<const unsigned char*>(message.data()), message.size(), nullptr, 0,
        crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
    return sealed;
}

OpeningStream::OpeningStream() : state_(guarded<State>()) {}

OpeningStream::~OpeningStream()
{
    sodium_free(state_);
}

bool OpeningStream::start(const Key& key, std::string_view header)
{
    // A header not exactly 24 bytes long is refused before init_pull reads it.
    return header.size() == crypto_secretstream_xchacha20poly1305_HEADERBYTES &&
           crypto_secretstream_xchacha20poly1305_init_pull(
               &state_->stream, reinterpret_cast<const unsigned char*>(header.data()),
               key.data()) == 0;
}

std::optional<std::string> OpeningStream::open(std::string_view sealed)
{
    // Fewer than 17 bytes cannot hold the authentication data, so they are refused before the size
    // below could wrap.
    if (sealed.size() < crypto_secretstream_xchacha20poly1305_ABYTES) {
        return std::nullopt;
    }
    std::string message(sealed.size() - crypto_secretstream_xchacha20poly1305_ABYTES, '\0');
    unsigned char tag = 0;
    if (crypto_secretstream_xchacha20poly1305_pull(
            &state_->stream, reinterpret_cast<unsigned char*>(message.data()), nullptr, &tag,
            reinterpret_cast<const unsigned char*>(sealed.data()), sealed.size(), nullptr,
            0) != 0 ||
        tag != crypto_secretstream_xchacha20poly1305_TAG_MESSAGE) {
        return std::nullopt;
    }
    return message;
}

Bytes32 commitment(std::string_view value, const Bytes32& opening)
{
    Bytes32 hash;
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, hash.size());
    // The opening goes in first, then the value: committing to "throw 3" hashes the 32 opening
    // bytes followed by those seven characters.
    crypto_generichash_update(&state, opening.data(), opening.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(value.data()),
                              value.size());
    crypto_generichash_final(&state, hash.data(), hash.size());
    return hash;
}

std::uint32_t jointSeed(const Bytes32& hostHalf, const Bytes32& guestHalf)
{
    unsigned char both[64];
    for (std::size_t i = 0; i < 32; ++i) {
        both[i] = hostHalf[i];
        both[32 + i] = guestHalf[i];
    }
    unsigned char hash[32];
    // An unkeyed 32-byte hash of the host half followed by the guest half.
    crypto_generichash(hash, sizeof hash, both, sizeof both, nullptr, 0);
    // The first four hash bytes are read little-endian: bytes 01 02 03 04 give 0x04030201.
    return static_cast<std::uint32_t>(hash[0]) | static_cast<std::uint32_t>(hash[1]) << 8 |
           static_cast<std::uint32_t>(hash[2]) << 16 | static_cast<std::uint32_t>(hash[3]) << 24;
}
