// Hostile peers on both sides, and the secret throw on the wire. A fake guest made of
// the link's own pieces breaks the rules against the real host, which closes the
// connection with one clear line and goes on waiting for an honest guest; a fake host
// breaks them against the real guest, which ends with one clear line. No crash, no
// hang, memory bounded, and nothing from the peer reaches the terminal but plain text.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "core/player.h"
#include "fake_peer.h"
#include "net/remote_player.h"
#include "net/wire.h"
#include "network_sides.h"

namespace {

// Memory a side may hold at the most: the password hash of the code takes 64 MiB.
constexpr long mostResidentKb = 160 * 1024;

// What the host and the guest of the README's duel sent each other, as recorded by a
// host in this process.
struct Recorded {
    std::vector<NetMessage> host;
    std::vector<NetMessage> guest;
};

// The messages of the duel itself: answers of every kind and the dice.
bool isDuelMessage(MessageKind kind)
{
    return carriesTurn(kind) || kind == MessageKind::dice;
}

const Recorded& recordedDuel()
{
    static const Recorded recorded = [] {
        Recorded taken;
        const DuelScript script = readmeDuel();
        SideHere host(Side::host, script.hostInput(), 42);
        host.play();
        Stage stage;
        Started& guest =
            stage.start({program, "--join", "127.0.0.1:" + host.joinLine.port, "--seed", "42"}, "",
                        script.guestInput(host.joinLine.code));
        stage.waitForEnd(guest, 30s);
        stage.waitUntil([&] { return host.done.load(); }, 10s);
        host.thread.join();
        for (const Link::Passed& passed : host.transcript()) {
            if (isDuelMessage(passed.message.kind)) {
                (passed.sent ? taken.host : taken.guest).push_back(passed.message);
            }
        }
        return taken;
    }();
    return recorded;
}

std::string digitsOf(const std::string& code)
{
    return *joinCodeDigits(code);
}

std::string lengthOnly(std::uint32_t length)
{
    ByteWriter out;
    out.u32(length);
    return out.bytes();
}

// ------------------------------------------------------------------------ fake guests

struct FakeGuest {
    const char* name;
    // Whether it joins with the code before it breaks the rules.
    bool joins;
    std::function<void(FakePeer&, const Recorded&)> act;
    const char* hostSays;
    // How many of the README guest's answers it gave, taken, before it broke a rule.
    std::size_t answered = 0;
};

void PrintTo(const FakeGuest& value, std::ostream* out)
{
    *out << value.name;
}

NetMessage nameAt(std::uint32_t turn, const std::string& text)
{
    NetMessage name(MessageKind::name);
    name.turn = turn;
    name.text = text;
    return name;
}

std::vector<FakeGuest> fakeGuests()
{
    return {
        {"GarbageInsteadOfAGreeting", false,
         [](FakePeer& peer, const Recorded&) { peer.sendRaw("GET / HTTP/1.0\r\n\r\n"); },
         "over the limit"},
        {"LengthPastTheLimit", false,
         [](FakePeer& peer, const Recorded&) { peer.sendRaw(lengthOnly(0x7FFFFFFF) + "x"); },
         "over the limit"},
        {"SealedBytesThatDoNotOpen", true,
         [](FakePeer& peer, const Recorded&) {
             peer.sendFrame(FrameType::sealed, std::string(64, '\x5a'));
         },
         "does not open with the key of the code"},
        {"MessageOutOfTurn", true,
         [](FakePeer& peer, const Recorded&) {
             NetMessage key(MessageKind::key);
             key.turn = 1;
             peer.sendSealed(key);
         },
         "a key press where the duel waits for a name"},
        {"EscapeSequencesInTheName", true,
         [](FakePeer& peer, const Recorded&) {
             peer.sendSealed(nameAt(1, "\x1b]0;owned\x07\x1b[2JBob"));
         },
         "a name that is not one word of plain text"},
        {"AnswerTheQuestionRefuses", true,
         [](FakePeer& peer, const Recorded& duel) {
             peer.sendSealed(duel.guest[0]); // Bob
             peer.sendSealed(duel.guest[1]); // no files
             NetMessage pool = duel.guest[2];
             pool.value = 0;
             peer.sendSealed(pool);
         },
         "an answer the question does not accept (0)", 2},
        {"FrameOverTheLimitAfterJoining", true,
         [](FakePeer& peer, const Recorded&) { peer.sendRaw(lengthOnly(100000)); },
         "over the limit"},
        {"StopsInTheMiddleOfAMessage", true,
         [](FakePeer& peer, const Recorded& duel) {
             const std::string frame = encodeFrame(FrameType::sealed, encodeMessage(duel.guest[0]));
             peer.sendRaw(frame.substr(0, frame.size() / 2));
         },
         "half a message and then nothing for 5 seconds"},
        {"SaysNothingAtAll", true, [](FakePeer&, const Recorded&) {},
         "no word from player 2's program for 8 seconds"},
        {"FloodOfDice", true,
         [](FakePeer& peer, const Recorded&) {
             NetMessage dice(MessageKind::dice);
             dice.draws.assign(mostDrawsAtOnce, 7);
             for (int i = 0; i < 3000; ++i) {
                 peer.sendSealed(dice);
             }
         },
         "dice, which only the host sends"},
    };
}

class HostAgainst : public TwoMachines, public ::testing::WithParamInterface<FakeGuest> {};

// The host closes on the fake with one line, goes on waiting, and plays the whole duel
// with an honest guest that joins after it.
TEST_P(HostAgainst, AFakeGuestClosesWithOneLineAndTheHostGoesOnWaiting)
{
    const DuelScript script = readmeDuel();
    const Recorded& duel = recordedDuel();
    ASSERT_GT(duel.guest.size(), 3u);
    Started& host = startHost(script.hostInput(), {"--seed", "42"});
    ASSERT_FALSE(join.code.empty()) << host.err;
    {
        FakePeer fake;
        ASSERT_TRUE(fake.connectTo(join.port));
        if (GetParam().joins) {
            ASSERT_TRUE(fake.joinAs(digitsOf(join.code), versionOfTheProgram(), 42));
        }
        GetParam().act(fake, duel);
        EXPECT_TRUE(stage.waitUntil(
            [&] { return host.err.find(GetParam().hostSays) != std::string::npos; }, 15s))
            << host.err;
        fake.drain(1s);
    }
    EXPECT_TRUE(host.running);

    std::string answers = join.code + "\n";
    for (std::size_t i = GetParam().answered; i < script.guest.size(); ++i) {
        answers += script.guest[i].text + "\n";
    }
    Started& guest = startGuest(answers, {"--seed", "42"});
    ASSERT_TRUE(stage.waitForEnd(guest, 30s)) << guest.err;
    ASSERT_TRUE(stage.waitForEnd(host, 10s)) << host.err;
    EXPECT_EQ(guest.status, 0) << guest.err;
    EXPECT_EQ(host.status, 0) << host.err;
    EXPECT_NE(host.out.find("The body of Bob falls to the ground"), std::string::npos);
    EXPECT_EQ(host.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(host.err.find('\x1b'), std::string::npos);
    EXPECT_LT(host.maxResidentKb, mostResidentKb);
}

INSTANTIATE_TEST_SUITE_P(FakeGuests, HostAgainst, ::testing::ValuesIn(fakeGuests()),
                         [](const auto& info) { return std::string(info.param.name); });

// Wrong codes one after another: each is told at once, the host checks one a second at
// the most, and the right code still joins.
TEST_F(TwoMachines, AFloodOfWrongCodesIsCheckedOneASecondAndTheRightCodeStillJoins)
{
    const DuelScript script = readmeDuel();
    Started& host = startHost(script.hostInput(), {"--seed", "42"});
    ASSERT_FALSE(join.code.empty()) << host.err;
    const auto start = std::chrono::steady_clock::now();
    constexpr int tries = 4;
    for (int i = 0; i < tries; ++i) {
        FakePeer fake;
        ASSERT_TRUE(fake.connectTo(join.port));
        EXPECT_FALSE(fake.joinAs("000000000000000" + std::to_string(i), versionOfTheProgram(), 42));
    }
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(900 * (tries - 1)));
    EXPECT_TRUE(stage.waitUntil(
        [&] {
            std::size_t lines = 0;
            for (std::size_t at = 0; (at = host.err.find("wrong code", at)) != std::string::npos;
                 ++at) {
                ++lines;
            }
            return lines == tries;
        },
        5s))
        << host.err;
    Started& guest = startGuest(script.guestInput(join.code), {"--seed", "42"});
    ASSERT_TRUE(stage.waitForEnd(guest, 30s)) << guest.err;
    ASSERT_TRUE(stage.waitForEnd(host, 10s)) << host.err;
    EXPECT_EQ(guest.status, 0) << guest.err;
    EXPECT_LT(host.maxResidentKb, mostResidentKb);
}

// ------------------------------------------------------------------------- fake hosts

struct FakeHost {
    const char* name;
    // The greeting it sends (none: the test's act does everything from the start).
    std::function<std::optional<NetMessage>()> hello;
    // What it does once the guest has joined, or from the start without a greeting.
    std::function<void(FakePeer&, const Recorded&)> act;
    int guestStatus;
    const char* guestSays;
};

void PrintTo(const FakeHost& value, std::ostream* out)
{
    *out << value.name;
}

NetMessage helloOf(const std::string& version)
{
    NetMessage hello(MessageKind::hostHello);
    hello.value = protocolVersion;
    hello.text = version;
    hello.salt = randomBytes16();
    hello.bytes = randomBytes32();
    return hello;
}

std::optional<NetMessage> honestHello()
{
    return helloOf(versionOfTheProgram());
}

// The host's side of the README duel with one change, sent all at once.
std::function<void(FakePeer&, const Recorded&)>
sendsTheDuelWith(std::function<void(std::vector<NetMessage>&)> change)
{
    return [change](FakePeer& peer, const Recorded& duel) {
        std::vector<NetMessage> messages = duel.host;
        change(messages);
        for (const NetMessage& message : messages) {
            peer.sendSealed(message);
        }
    };
}

NetMessage& firstOf(std::vector<NetMessage>& messages, MessageKind kind, int what = -1)
{
    for (NetMessage& message : messages) {
        if (message.kind == kind && (what < 0 || message.what == what)) {
            return message;
        }
    }
    return messages.front();
}

std::vector<FakeHost> fakeHosts()
{
    return {
        {"GarbageInsteadOfAGreeting", [] { return std::nullopt; },
         [](FakePeer& peer, const Recorded&) { peer.sendRaw("HTTP/1.1 200 OK\r\n\r\n"); }, 6,
         "over the limit"},
        {"LengthPastTheLimit", [] { return std::nullopt; },
         [](FakePeer& peer, const Recorded&) { peer.sendRaw(lengthOnly(0xFFFFFFF0) + "x"); }, 6,
         "over the limit"},
        {"AnotherVersion", [] { return helloOf("0.0.1"); }, nullptr, 5,
         "the host runs brannoch 0.0.1 and this is brannoch"},
        {"EscapeSequencesInTheVersion", [] { return std::nullopt; },
         [](FakePeer& peer, const Recorded&) { peer.sendClear(helloOf("1\x1b]0;owned\x07")); }, 6,
         "did not greet as brannoch does"},
        {"MessageOutOfTurn", honestHello, sendsTheDuelWith([](std::vector<NetMessage>& messages) {
             NetMessage key(MessageKind::key);
             messages.insert(messages.begin(), key);
         }),
         6, "a key press where the duel waits for a name"},
        {"EscapeSequencesInTheName", honestHello,
         sendsTheDuelWith([](std::vector<NetMessage>& messages) {
             firstOf(messages, MessageKind::name).text = "\x1b[2J\x1b]0;owned\x07"
                                                         "Ann";
         }),
         6, "a name that is not one word of plain text"},
        {"AnswerTheQuestionRefuses", honestHello,
         sendsTheDuelWith([](std::vector<NetMessage>& messages) {
             firstOf(messages, MessageKind::answer, static_cast<int>(Decision::stance)).value = 7;
         }),
         6, "an answer the question does not accept (7)"},
        {"DiceTheSourceNeverGives", honestHello,
         sendsTheDuelWith([](std::vector<NetMessage>& messages) {
             firstOf(messages, MessageKind::dice).draws.assign(40, 0);
         }),
         6, "more than 12 throws again in a row"},
        {"AThrowThatIsNotTheOneSealed", honestHello,
         sendsTheDuelWith([](std::vector<NetMessage>& messages) {
             NetMessage& opened = firstOf(messages, MessageKind::throwOpened);
             opened.value = 1 - opened.value;
         }),
         6, "a throw that is not the one it sealed"},
        {"SealedBytesThatDoNotOpen", honestHello,
         [](FakePeer& peer, const Recorded&) {
             peer.sendFrame(FrameType::sealed, std::string(64, '\x5a'));
         },
         6, "does not open with the key of the code"},
        {"StopsInTheMiddleOfAMessage", honestHello,
         [](FakePeer& peer, const Recorded& duel) {
             peer.sendRaw(lengthOnly(200) + "\x02partial");
             (void)duel;
         },
         6, "half a message and then nothing for 5 seconds"},
        {"SaysNothingAtAll", honestHello, [](FakePeer&, const Recorded&) {}, 4,
         "no word from player 1's program for 8 seconds"},
        {"FloodOfDice", honestHello,
         [](FakePeer& peer, const Recorded&) {
             NetMessage dice(MessageKind::dice);
             dice.draws.assign(mostDrawsAtOnce, 7);
             for (int i = 0; i < 3000; ++i) {
                 peer.sendSealed(dice);
             }
         },
         6, "dice where the duel waits for a name"},
    };
}

class GuestAgainst : public TwoMachines, public ::testing::WithParamInterface<FakeHost> {};

TEST_P(GuestAgainst, AFakeHostEndsTheGuestWithOneLine)
{
    const DuelScript script = readmeDuel();
    const Recorded& duel = recordedDuel();
    ASSERT_GT(duel.host.size(), 3u);
    const std::string code = "1234-5678-9012-3456";
    FakePeer fake;
    join.port = fake.listen();
    Started& guest = startGuest(script.guestInput(code), {"--seed", "42"});
    ASSERT_TRUE(fake.accept(5s));
    if (const std::optional<NetMessage> hello = GetParam().hello()) {
        ASSERT_TRUE(fake.welcomeAs(digitsOf(code), *hello) || GetParam().guestStatus == 5);
    }
    if (GetParam().act) {
        GetParam().act(fake, duel);
    }
    fake.drain(200ms);
    ASSERT_TRUE(stage.waitForEnd(guest, 20s)) << guest.err;
    EXPECT_EQ(guest.status, GetParam().guestStatus) << guest.err;
    EXPECT_NE(guest.err.find(GetParam().guestSays), std::string::npos) << guest.err;
    EXPECT_EQ(guest.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(guest.err.find('\x1b'), std::string::npos);
    EXPECT_LT(guest.maxResidentKb, mostResidentKb);
}

INSTANTIATE_TEST_SUITE_P(FakeHosts, GuestAgainst, ::testing::ValuesIn(fakeHosts()),
                         [](const auto& info) { return std::string(info.param.name); });

// ----------------------------------------------------------------- the secret throw

// What reached a guest in this process up to the moment its own throw was sent.
struct BeforeTheThrow {
    std::vector<Link::Passed> received;
    bool guestThrowSent = false;
    bool openedBeforeIt = false;
};

BeforeTheThrow beforeTheGuestThrows(Stage& stage, const std::string& hostAnswers)
{
    const DuelScript script = readmeDuel();
    Started& host =
        stage.start({program, "--host", "127.0.0.1:0", "--seed", "42"}, "host", hostAnswers);
    stage.waitUntil([&] { return joinLineOf(host.err).has_value(); }, 10s);
    const JoinLine line = joinLineOf(host.err).value_or(JoinLine{});
    SideHere guest(Side::guest, script.typed(script.guest), 42, line.port);
    guest.play(nullptr, digitsOf(line.code));
    stage.waitForEnd(host, 30s);
    stage.waitUntil([&] { return guest.done.load(); }, 10s);
    guest.thread.join();
    BeforeTheThrow seen;
    for (const Link::Passed& passed : guest.transcript()) {
        if (passed.sent && passed.message.kind == MessageKind::answer &&
            passed.message.what == static_cast<int>(Decision::redOrWhite)) {
            seen.guestThrowSent = true;
            break;
        }
        if (!passed.sent && passed.message.kind != MessageKind::ping) {
            seen.received.push_back(passed);
            seen.openedBeforeIt =
                seen.openedBeforeIt || passed.message.kind == MessageKind::throwOpened;
        }
    }
    return seen;
}

// The guest receives nothing that tells fighter 1's throw before its own has gone:
// what arrives up to then, opened, is the same byte for byte and of the same sizes
// whether Ann threw red or white, but for the commitment's hash.
TEST_F(TwoMachines, TheGuestReceivesNothingOfTheHostsThrowBeforeItsOwnIsSent)
{
    const DuelScript script = readmeDuel();
    std::string white = script.hostInput();
    // Ann's throw is her 11th answer: red in the README's duel, white here.
    const std::size_t at = white.find("\n1\n2\n12\n") + 1;
    white[at] = '0';
    BeforeTheThrow red = beforeTheGuestThrows(stage, script.hostInput());
    BeforeTheThrow other = beforeTheGuestThrows(stage, white);
    ASSERT_TRUE(red.guestThrowSent);
    ASSERT_TRUE(other.guestThrowSent);
    EXPECT_FALSE(red.openedBeforeIt);
    EXPECT_FALSE(other.openedBeforeIt);
    ASSERT_EQ(red.received.size(), other.received.size());
    ASSERT_FALSE(red.received.empty());
    EXPECT_EQ(red.received.back().message.kind, MessageKind::throwSealed);
    for (std::size_t i = 0; i < red.received.size(); ++i) {
        NetMessage left = red.received[i].message;
        NetMessage right = other.received[i].message;
        EXPECT_EQ(red.received[i].sealedBytes, other.received[i].sealedBytes);
        if (left.kind == MessageKind::throwSealed) {
            EXPECT_NE(left.bytes, right.bytes);
            left.bytes = right.bytes = Bytes32{};
        }
        EXPECT_EQ(left, right) << "message " << i;
    }
}

} // namespace
