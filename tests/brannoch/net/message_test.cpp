// The message reader: every kind read back as it was written, and a table of bytes it
// refuses, each with the reason it gives.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "net/message.h"

namespace {

// Makes a message of the given kind with its other fields left at their defaults. The builders
// below set only the fields each kind uses.
NetMessage made(MessageKind kind)
{
    NetMessage message(kind);
    return message;
}

struct RoundTrip {
    const char* name;
    NetMessage message;
};

void PrintTo(const RoundTrip& value, std::ostream* out)
{
    *out << value.name;
}

// Builds one message per kind, some kinds twice, with fields at edge values. The same list feeds
// both the round trip and the cut-short checks.
std::vector<RoundTrip> everyKind()
{
    std::vector<RoundTrip> all;
    Bytes32 bytes{};
    // Byte i becomes i*7+1, which runs from 1 to 218 over 32 bytes. No byte is zero and no two are
    // equal, so a dropped, swapped or unset byte cannot compare equal.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    }
    NetMessage hello = made(MessageKind::hostHello);
    hello.value = protocolVersion;
    hello.text = "1.2.0";
    hello.salt[3] = 9;
    hello.bytes = bytes;
    all.push_back({"HostHello", hello});
    NetMessage guestHello = made(MessageKind::guestHello);
    guestHello.value = protocolVersion;
    guestHello.text = "1.2.0-rc1";
    guestHello.bytes = bytes;
    all.push_back({"GuestHello", guestHello});
    all.push_back({"Busy", made(MessageKind::busy)});
    all.push_back({"WrongCode", made(MessageKind::wrongCode)});
    all.push_back({"Ping", made(MessageKind::ping)});
    NetMessage join = made(MessageKind::join);
    join.what = 1;
    // A negative value must survive encoding.
    join.value = -5;
    all.push_back({"JoinWithSeed", join});
    NetMessage welcome = made(MessageKind::welcome);
    welcome.bytes = bytes;
    // 70000 is above 65535, so a count kept in 16 bits would not read back equal.
    welcome.count = 70000;
    all.push_back({"Welcome", welcome});
    NetMessage refused = made(MessageKind::refused);
    refused.what = 1;
    all.push_back({"Refused", refused});
    NetMessage half = made(MessageKind::seedHalf);
    half.bytes = bytes;
    all.push_back({"SeedHalf", half});
    NetMessage opened = made(MessageKind::seedOpened);
    opened.bytes = bytes;
    all.push_back({"SeedOpened", opened});
    NetMessage answer = made(MessageKind::answer);
    answer.turn = 0xDEADBEEF;
    answer.what = setUpBase + 6;
    // This is the lowest 32-bit int, written as -2147483647 - 1 because the literal 2147483648
    // does not fit in int.
    answer.value = -2147483647 - 1;
    all.push_back({"AnswerOfTheSetUp", answer});
    NetMessage name = made(MessageKind::name);
    name.turn = 1;
    name.text = "Zo\xC3\xAB";
    all.push_back({"NameInUtf8", name});
    NetMessage letter = made(MessageKind::letter);
    letter.turn = 2;
    letter.what = togetherBase + 2;
    letter.value = 'Y';
    all.push_back({"Letter", letter});
    NetMessage key = made(MessageKind::key);
    key.turn = 99;
    all.push_back({"Key", key});
    NetMessage file = made(MessageKind::file);
    file.turn = 4;
    // The numbers include the highest 32-bit int and a negative value.
    file.numbers = {12, 5, 4, 6, 5, 4, 5, 2147483647, -3};
    all.push_back({"FileLoaded", file});
    NetMessage missing = made(MessageKind::file);
    missing.what = static_cast<std::uint8_t>(FileStatus::missing);
    all.push_back({"FileMissing", missing});
    NetMessage saved = made(MessageKind::saved);
    saved.value = 1;
    all.push_back({"Saved", saved});
    NetMessage sealed = made(MessageKind::throwSealed);
    sealed.bytes = bytes;
    all.push_back({"ThrowSealed", sealed});
    NetMessage thrown = made(MessageKind::throwOpened);
    thrown.value = 1;
    thrown.bytes = bytes;
    all.push_back({"ThrowOpened", thrown});
    NetMessage dice = made(MessageKind::dice);
    dice.draws = {0, 32767, 2978, 29789};
    all.push_back({"Dice", dice});
    NetMessage most = made(MessageKind::dice);
    // The largest number of draws a dice message may hold, which must still fit within
    // mostMessageBytes.
    most.draws.assign(mostDrawsAtOnce, 7);
    all.push_back({"MostDiceAtOnce", most});
    NetMessage leave = made(MessageKind::leave);
    leave.what = static_cast<std::uint8_t>(LeaveReason::inputEnded);
    all.push_back({"Leave", leave});
    NetMessage yours = made(MessageKind::yours);
    // inner holds the encoded letter, so the round trip also reads the wrapped message.
    yours.inner = encodeMessage(letter);
    all.push_back({"YoursWrapsALetter", yours});
    return all;
}

class MessageRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(MessageRoundTrip, ReadsBackWhatWasWritten)
{
    const std::string bytes = encodeMessage(GetParam().message);
    const auto read = readMessage(bytes);
    // Google Test evaluates the streamed reason only when the assertion fails, and then the string
    // alternative is the one held.
    ASSERT_TRUE(std::holds_alternative<NetMessage>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<NetMessage>(read), GetParam().message);
    EXPECT_LE(bytes.size(), mostMessageBytes);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, MessageRoundTrip, ::testing::ValuesIn(everyKind()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every message cut anywhere short of its end is refused, and so is one with a byte
// more: a message ends exactly where its kind says.
TEST(MessageReader, RefusesEveryMessageCutShortOrRunningOn)
{
    for (const RoundTrip& kind : everyKind()) {
        const std::string bytes = encodeMessage(kind.message);
        // Cuts run from 1 byte to one short of the whole. An empty input is covered by the Nothing
        // row of refusals.
        for (std::size_t length = 1; length < bytes.size(); ++length) {
            if (kind.message.kind == MessageKind::yours) {
                continue; // its inner message is checked as a message of its own
            }
            EXPECT_TRUE(std::holds_alternative<std::string>(readMessage(bytes.substr(0, length))))
                << kind.name << " cut to " << length << " bytes";
        }
        // A single zero byte appended to a valid message must also be refused.
        EXPECT_TRUE(std::holds_alternative<std::string>(readMessage(bytes + '\0'))) << kind.name;
    }
}

struct Refusal {
    const char* name;
    std::string bytes;
    // The reason is matched with find, so a short phrase is enough.
    const char* reason; // a part of the reason given
};

void PrintTo(const Refusal& value, std::ostream* out)
{
    *out << value.name;
}

// Takes the message by value so a temporary can be encoded in place inside the table.
std::string encoded(NetMessage message)
{
    return encodeMessage(message);
}

NetMessage named(const std::string& name)
{
    NetMessage message(MessageKind::name);
    message.text = name;
    return message;
}

// Copies a valid encoding and overwrites one byte, so a row breaks a single field. at must lie
// inside the encoding, since operator[] does not check it.
std::string withByte(std::string bytes, std::size_t at, char value)
{
    bytes[at] = value;
    return bytes;
}

// Each row starts from a valid encoding or value and changes one thing, so the reason found comes
// from that change.
std::vector<Refusal> refusals()
{
    NetMessage letter(MessageKind::letter);
    letter.what = togetherBase;
    letter.value = 'y';
    NetMessage answer(MessageKind::answer);
    NetMessage dice(MessageKind::dice);
    dice.draws = {1, 2};
    NetMessage file(MessageKind::file);
    NetMessage hello(MessageKind::hostHello);
    hello.text = "1.2.0";
    NetMessage join(MessageKind::join);
    NetMessage yours(MessageKind::yours);
    // The wrapped dice message has no draws, which NoDice shows is refused, so the inner bytes are
    // not a message.
    yours.inner = encoded(NetMessage(MessageKind::dice));
    NetMessage yoursDice(MessageKind::yours);
    NetMessage someDice(MessageKind::dice);
    someDice.draws = {5};
    // The inner message is a valid dice message with one draw. It is refused only because it is
    // wrapped in yours.
    yoursDice.inner = encoded(someDice);
    NetMessage missingWithNumbers(MessageKind::file);
    missingWithNumbers.what = 1;
    // A file whose status is set to 1 while also carrying a number must be refused as not loaded.
    missingWithNumbers.numbers[8] = 1;
    return {
        {"Nothing", "", "empty"},
        {"UnknownKind", std::string(1, '\x09'), "no known kind"},
        {"KindPastTheLast", std::string(1, '\x17'), "no known kind"},
        {"TooLong", std::string(mostMessageBytes + 1, '\x14'), "longer than"},
        {"LetterThatIsNeither", withByte(encoded(letter), 6, 'x'), "neither"},
        {"LetterToAQuestionOfTheBout", withByte(encoded(letter), 5, 1), "no known question"},
        {"AnswerToNoQuestion", withByte(encoded(answer), 5, 20), "no known question"},
        {"NameWithEscape", encoded(named("Ann\x1b[31m")), "plain text"},
        {"NameWithBell", encoded(named("Ann\x07")), "plain text"},
        {"NameWithSpace", encoded(named("Ann Bob")), "plain text"},
        {"NameWithDelete", encoded(named("Ann\x7f")), "plain text"},
        {"NameWithC1Control",
         encoded(named("Ann\xC2\x9B"
                       "31m")),
         "plain text"},
        {"NameInLatin1", encoded(named("Zo\xEB")), "plain text"},
        {"NameOverlong", encoded(named("\xC0\xAF")), "plain text"},
        {"NameEmpty", encoded(named("")), "plain text"},
        {"NameTooLong", encoded(named(std::string(96, 'a'))), "plain text"},
        {"DrawTooLarge", withByte(encoded(dice), 4, '\x80'), "cannot give"},
        {"NoDice", withByte(encoded(dice), 1, 0), "no message holds"},
        {"TooManyDice", withByte(withByte(encoded(dice), 1, 0x01), 2, 0x04), "no message holds"},
        {"FileInNoKnownState", withByte(encoded(file), 5, 3), "no known state"},
        {"NumbersOfAMissingFile", encoded(missingWithNumbers), "not loaded"},
        {"SaveNeitherWay", withByte(encoded(NetMessage(MessageKind::saved)), 5, 2), "neither"},
        {"ThrowOfThree", withByte(encoded(NetMessage(MessageKind::throwOpened)), 5, 3), "neither"},
        {"GreetingOfAnotherProgram", withByte(encoded(hello), 1, 'X'), "not a greeting"},
        {"VersionWithEscape", withByte(encoded(hello), 12, '\x1b'), "not plain"},
        {"JoinWithoutSeedButANumber", withByte(encoded(join), 2, 1), "neither given"},
        {"LeaveForNoReason", withByte(encoded(NetMessage(MessageKind::leave)), 1, 7), "no known"},
        {"YoursWrappingBrokenBytes", encoded(yours), "not one"},
        {"YoursWrappingWhatOnlyTheHostSends", encoded(yoursDice), "never sends"},
    };
}

class MessageRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(MessageRefusal, SaysWhy)
{
    const auto read = readMessage(GetParam().bytes);
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_NE(std::get<std::string>(read).find(GetParam().reason), std::string::npos)
        << std::get<std::string>(read);
}

INSTANTIATE_TEST_SUITE_P(Bytes, MessageRefusal, ::testing::ValuesIn(refusals()),
                         [](const auto& info) { return std::string(info.param.name); });

struct NameCase {
    const char* name;
    std::string text;
    bool plain;
};

void PrintTo(const NameCase& value, std::ostream* out)
{
    *out << value.name;
}

class PlainName : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlainName, IsOneWordOfUtf8WithoutControls)
{
    // isPlainName is checked directly, apart from any message.
    EXPECT_EQ(isPlainName(GetParam().text), GetParam().plain);
}

// Longest and OneTooLong use only 'a', so the limit here counts bytes and characters alike.
INSTANTIATE_TEST_SUITE_P(Names, PlainName,
                         ::testing::Values(NameCase{"Ascii", "Ann", true},
                                           NameCase{"TwoByte", "Zo\xC3\xAB", true},
                                           NameCase{"ThreeByte", "\xE2\x82\xAC", true},
                                           NameCase{"FourByte", "\xF0\x9F\x97\xA1", true},
                                           NameCase{"Longest", std::string(95, 'a'), true},
                                           NameCase{"OneTooLong", std::string(96, 'a'), false},
                                           NameCase{"Surrogate", "\xED\xA0\x80", false},
                                           NameCase{"PastUnicode", "\xF4\x90\x80\x80", false},
                                           NameCase{"CutCharacter", "Zo\xC3", false},
                                           NameCase{"LoneContinuation", "\x80", false},
                                           NameCase{"Tab", "A\tB", false},
                                           NameCase{"NoBreakSpaceIsFine",
                                                    "A\xC2\xA0"
                                                    "B",
                                                    true},
                                           NameCase{"LastC1", "A\xC2\x9F", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
