// The secrets: join codes as people type them, sealed streams that open only in order
// under the right key, commitments that bind, and the seed both programs draw.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "net/secret.h"

namespace {

// Every fixture here asserts in SetUp that the secret functions are ready. A failure there ends
// the case before any key or random bytes are made.
class Secrets : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(secretsReady()); }
};

TEST_F(Secrets, AJoinCodeIsSixteenDigitsInFours)
{
    std::set<std::string> codes;
    // Fifty codes must each match four groups of four digits joined by dashes, and all must
    // differ.
    for (int i = 0; i < 50; ++i) {
        const std::string code = newJoinCode();
        EXPECT_TRUE(std::regex_match(code, std::regex("[0-9]{4}-[0-9]{4}-[0-9]{4}-[0-9]{4}")))
            << code;
        codes.insert(code);
    }
    EXPECT_EQ(codes.size(), 50u);
}

struct Typed {
    const char* name;
    const char* text;
    // digits is nullptr when the text must be refused.
    const char* digits; // nullptr: refused
};

void PrintTo(const Typed& value, std::ostream* out)
{
    *out << value.name;
}

class TypedCode : public ::testing::TestWithParam<Typed> {};

TEST_P(TypedCode, GivesItsDigitsOrNothing)
{
    const std::optional<std::string> digits = joinCodeDigits(GetParam().text);
    if (GetParam().digits == nullptr) {
        EXPECT_FALSE(digits);
    } else {
        ASSERT_TRUE(digits);
        EXPECT_EQ(*digits, GetParam().digits);
    }
}

// Dashes, spaces and a trailing carriage return are ignored. Fifteen or seventeen digits are
// refused, and so is a letter O in place of a digit.
INSTANTIATE_TEST_SUITE_P(
    Codes, TypedCode,
    ::testing::Values(Typed{"AsShown", "1234-5678-9012-3456", "1234567890123456"},
                      Typed{"Run", "1234567890123456", "1234567890123456"},
                      Typed{"Blanks", " 1234 5678 9012 3456\r", "1234567890123456"},
                      Typed{"OneShort", "1234-5678-9012-345", nullptr},
                      Typed{"OneMore", "1234-5678-9012-34567", nullptr},
                      Typed{"Letter", "1234-5678-9012-345O", nullptr}, Typed{"Empty", "", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A stream under a key from the code and both nonces: what one side seals, the other
// opens in order; another key, a changed byte, a message twice or out of order does not.
class SealedStream : public Secrets {
  protected:
    // The base SetUp runs first so readiness is checked before anything is derived. Salt and both
    // nonces are fresh for each case. The code key comes from the code's digits and the salt, and
    // the session key from that key, both nonces and the flag true.
    void SetUp() override
    {
        Secrets::SetUp();
        salt = randomBytes16();
        hostNonce = randomBytes32();
        guestNonce = randomBytes32();
        // deriveCodeKey returns whether it succeeded, so it is asserted. The code is given as the
        // bare digits that joinCodeDigits yields.
        ASSERT_TRUE(deriveCodeKey("1234567890123456", salt, code));
        deriveSessionKey(code, hostNonce, guestNonce, true, key);
    }

    Bytes16 salt{};
    Bytes32 hostNonce{};
    Bytes32 guestNonce{};
    Key code;
    Key key;
};

TEST_F(SealedStream, OpensInOrderUnderTheSameKey)
{
    SealingStream sealing;
    // start gives the header the opening side needs before it can open anything.
    const std::string header = sealing.start(key);
    const std::string first = sealing.seal("first");
    const std::string second = sealing.seal("second");
    OpeningStream opening;
    ASSERT_TRUE(opening.start(key, header));
    EXPECT_EQ(opening.open(first), "first");
    EXPECT_EQ(opening.open(second), "second");
}

TEST_F(SealedStream, RefusesAnotherCodeAChangedByteARepeatAndAnotherOrder)
{
    SealingStream sealing;
    const std::string header = sealing.start(key);
    const std::string first = sealing.seal("first");
    const std::string second = sealing.seal("second");

    Key otherCode;
    // The code differs only in its last digit. start still accepts the header, so the wrong key
    // shows only when the first message fails to open.
    ASSERT_TRUE(deriveCodeKey("1234567890123457", salt, otherCode));
    Key otherKey;
    deriveSessionKey(otherCode, hostNonce, guestNonce, true, otherKey);
    OpeningStream wrongKey;
    ASSERT_TRUE(wrongKey.start(otherKey, header));
    EXPECT_FALSE(wrongKey.open(first));

    std::string changed = first;
    // Flips the lowest bit of the middle byte of the first sealed message.
    changed[changed.size() / 2] ^= 1;
    OpeningStream tampered;
    ASSERT_TRUE(tampered.start(key, header));
    EXPECT_FALSE(tampered.open(changed));

    // An opening stream keeps its place, so the message it has just opened is refused when offered
    // again.
    OpeningStream repeated;
    ASSERT_TRUE(repeated.start(key, header));
    ASSERT_TRUE(repeated.open(first));
    EXPECT_FALSE(repeated.open(first));

    OpeningStream reordered;
    ASSERT_TRUE(reordered.start(key, header));
    // A fresh stream offered the second message before the first refuses it.
    EXPECT_FALSE(reordered.open(second));
}

// Each connection has keys of its own: a stream recorded on one does not open on the
// next, though the code is the same.
TEST_F(SealedStream, AnotherConnectionHasAnotherKey)
{
    Key nextConnection;
    // Only the host nonce changes from the fixture's key; in otherDirection only the flag changes.
    // Either change alone must give a key that cannot open the stream.
    deriveSessionKey(code, randomBytes32(), guestNonce, true, nextConnection);
    Key otherDirection;
    deriveSessionKey(code, hostNonce, guestNonce, false, otherDirection);
    SealingStream sealing;
    const std::string header = sealing.start(key);
    const std::string sealed = sealing.seal("hello");
    for (const Key* other : {&nextConnection, &otherDirection}) {
        OpeningStream opening;
        ASSERT_TRUE(opening.start(*other, header));
        EXPECT_FALSE(opening.open(sealed));
    }
}

TEST_F(Secrets, ACommitmentBindsTheValueAndItsOpening)
{
    // The same value and opening give the same commitment, while a change to either gives another.
    const Bytes32 opening = randomBytes32();
    const Bytes32 promised = commitment("throw 1", opening);
    EXPECT_EQ(commitment("throw 1", opening), promised);
    EXPECT_NE(commitment("throw 0", opening), promised);
    EXPECT_NE(commitment("throw 1", randomBytes32()), promised);
}

TEST_F(Secrets, TheJointSeedNeedsBothHalves)
{
    // jointSeed is the same for the same halves and changes when either half is replaced.
    const Bytes32 host = randomBytes32();
    const Bytes32 guest = randomBytes32();
    EXPECT_EQ(jointSeed(host, guest), jointSeed(host, guest));
    EXPECT_NE(jointSeed(host, guest), jointSeed(host, randomBytes32()));
    EXPECT_NE(jointSeed(host, guest), jointSeed(randomBytes32(), guest));
}

} // namespace
