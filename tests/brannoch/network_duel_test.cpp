// The duel on two machines, played by two real programs over loopback (127.0.0.1 only),
// their answers from scripts, each run capped in time and output: each screen against
// the game at one keyboard, the join code, a second guest, the check of the dice, a
// drop and a rejoin, and Ctrl-C on either side.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/duel_state.h"
#include "duel/run_duel.h"
#include "net/remote_player.h"
#include "network_sides.h"
#include "players/computer.h"

namespace {

// The screen of one side with the other side's answers taken out where they follow
// their prompts; on the guest's screen fighter 1's throws stand as "*" and are shown
// again once both are in, after the guest's own throw.
std::string withoutEchoes(const std::string& screen, const std::vector<Answer>& others,
                          const std::string& firstName, std::string& problem)
{
    std::string left;
    std::size_t at = 0;
    for (const Answer& answer : others) {
        const std::string echo = ": " + (answer.secret ? std::string("*") : answer.text) + "\n";
        const std::size_t found = screen.find(echo, at);
        if (found == std::string::npos) {
            problem = "no echo of '" + answer.text + "' after byte " + std::to_string(at);
            return screen;
        }
        left += screen.substr(at, found + 2 - at);
        at = found + echo.size();
        if (answer.secret) {
            const std::string shown =
                "\ndid " + firstName + " throw a red(1) or a white(0)?: " + answer.text + "\n";
            const std::size_t revealed = screen.find(shown, at);
            if (revealed == std::string::npos) {
                problem = "fighter 1's throw not shown after byte " + std::to_string(at);
                return screen;
            }
            left += screen.substr(at, revealed - at);
            at = revealed + shown.size();
        }
    }
    return left + screen.substr(at);
}

class SameScreens : public TwoMachines, public ::testing::WithParamInterface<DuelPlan> {};

// With the same --seed on both, each screen is the game at one keyboard for the same
// answers, the other side's answers shown after their prompts; the guest finds every
// die the host sent in the seed; each program saves only its own player's file.
TEST_P(SameScreens, AreTheOneKeyboardDuelWithTheOtherSidesAnswersShown)
{
    const DuelPlan& plan = GetParam();
    const DuelScript script = scriptOf(plan);
    if (plan.files) {
        writeFiles(plan, "host", 1);
        writeFiles(plan, "guest", 2);
        writeFiles(plan, "one", 3);
    }
    const std::string seed = std::to_string(plan.seed);
    Started& host = startHost(script.hostInput(), {"--seed", seed});
    ASSERT_FALSE(join.code.empty()) << host.err;
    Started& guest = startGuest(script.guestInput(join.code), {"--seed", seed});
    ASSERT_TRUE(stage.waitForEnd(guest, 60s)) << guest.err;
    ASSERT_TRUE(stage.waitForEnd(host, 10s)) << host.err;
    const CappedRun alone = oneKeyboard(script, plan.seed);
    ASSERT_EQ(alone.status, 0) << alone.describe();

    EXPECT_EQ(host.status, 0) << host.err;
    EXPECT_EQ(guest.status, 0) << guest.err;
    std::string problem;
    EXPECT_EQ(withoutEchoes(host.out, script.guest, plan.names[0], problem), alone.out);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(withoutEchoes(guest.out, script.host, plan.names[0], problem), alone.out);
    EXPECT_EQ(problem, "");
    EXPECT_TRUE(std::regex_search(
        guest.err, std::regex("fair dice: all [0-9]+ draws the host sent came from the seed")))
        << guest.err;
    // Nothing but the duel on standard output: no escape sequence, nothing of the link.
    EXPECT_EQ(host.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(guest.out.find("brannoch:"), std::string::npos);

    if (plan.files) {
        const auto contents = [](const std::string& path) {
            std::ifstream file(path);
            return std::string(std::istreambuf_iterator<char>(file), {});
        };
        EXPECT_EQ(contents("host/Ann.brn"), contents("one/Ann.brn"));
        EXPECT_EQ(contents("guest/Bob.brn"), contents("one/Bob.brn"));
        EXPECT_FALSE(std::filesystem::exists("host/Bob.brn"));
        EXPECT_FALSE(std::filesystem::exists("guest/Ann.brn"));
    }
}

std::string planName(const ::testing::TestParamInfo<DuelPlan>& info)
{
    return "Seed" + std::to_string(info.param.seed) + "Bouts" + std::to_string(info.param.bouts) +
           (info.param.files ? "WithFiles" : "");
}

INSTANTIATE_TEST_SUITE_P(Duels, SameScreens,
                         ::testing::Values(DuelPlan{42, 1}, DuelPlan{7, 3}, DuelPlan{2024, 2, true},
                                           DuelPlan{99, 1, false, {"Zo\xC3\xAB", "Bj\xC3\xB6rn"}}),
                         planName);

TEST_F(TwoMachines, AWrongCodeIsRefusedOnBothSidesAndTheRightOneThenJoins)
{
    const DuelScript script = readmeDuel();
    Started& host = startHost(script.hostInput(), {"--seed", "42"});
    ASSERT_FALSE(join.code.empty()) << host.err;
    std::string wrong = join.code;
    wrong[0] = wrong[0] == '9' ? '0' : static_cast<char>(wrong[0] + 1);
    Started& stranger = startGuest(script.guestInput(wrong), {"--seed", "42"});
    ASSERT_TRUE(stage.waitForEnd(stranger, 20s));
    EXPECT_EQ(stranger.status, 5);
    EXPECT_NE(stranger.err.find("the host refused the join code"), std::string::npos)
        << stranger.err;
    EXPECT_EQ(stranger.out, "");
    EXPECT_TRUE(stage.waitUntil(
        [&] { return host.err.find("tried to join with a wrong code") != std::string::npos; }, 5s))
        << host.err;

    Started& guest = startGuest(script.guestInput(join.code), {"--seed", "42"});
    ASSERT_TRUE(stage.waitForEnd(guest, 30s)) << guest.err;
    ASSERT_TRUE(stage.waitForEnd(host, 10s));
    EXPECT_EQ(guest.status, 0) << guest.err;
    EXPECT_EQ(host.status, 0) << host.err;
    EXPECT_NE(guest.out.find("The body of Bob falls to the ground"), std::string::npos);
}

// A second guest is turned away while the first is in, and so is one whose --seed is
// not the host's; the duel of the first goes on.
TEST_F(TwoMachines, TurnsAwayASecondGuestAndOneWithAnotherSeed)
{
    const DuelScript script = readmeDuel();
    Started& host = startHost(script.hostInput(), {"--seed", "42"});
    ASSERT_FALSE(join.code.empty()) << host.err;
    Started& otherSeed = startGuest(script.guestInput(join.code), {"--seed", "43"});
    ASSERT_TRUE(stage.waitForEnd(otherSeed, 20s));
    EXPECT_EQ(otherSeed.status, 5);
    EXPECT_NE(otherSeed.err.find("the same --seed"), std::string::npos) << otherSeed.err;

    // The first guest stops before its last answers, so it is still in.
    const std::string beforeTheEnd = script.guestInput(join.code);
    Started& first =
        startGuest(beforeTheEnd.substr(0, beforeTheEnd.size() - 4), {"--seed", "42"}, true);
    ASSERT_TRUE(
        stage.waitUntil([&] { return host.err.find("player 2 joined") != std::string::npos; }, 20s))
        << host.err;
    Started& second = startGuest(script.guestInput(join.code), {"--seed", "42"}, false, "one");
    ASSERT_TRUE(stage.waitForEnd(second, 20s));
    EXPECT_EQ(second.status, 5);
    EXPECT_NE(second.err.find("already has its player 2"), std::string::npos) << second.err;
    EXPECT_TRUE(stage.waitUntil(
        [&] { return host.err.find("turned away a second player 2") != std::string::npos; }, 5s))
        << host.err;

    first.write("n\nn\n");
    first.closeInput();
    ASSERT_TRUE(stage.waitForEnd(first, 30s)) << first.err;
    ASSERT_TRUE(stage.waitForEnd(host, 10s));
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(host.status, 0) << host.err;
}

// Without --seed both programs draw the seed; the guest checks every die the host sent
// against it when the duel ends, however it ends.
TEST_F(TwoMachines, TheSeedBothDrewAccountsForEveryDie)
{
    DuelScript script = scriptOf(DuelPlan{5, 1});
    Started& host = startHost(script.hostInput(), {}, true);
    ASSERT_FALSE(join.code.empty()) << host.err;
    Started& guest = startGuest(script.guestInput(join.code), {}, true);
    // The answers fit other dice only so far: the first player whose answers run out
    // leaves, and the other is told.
    stage.waitUntil([&] { return !host.running || !guest.running; }, 2s);
    host.closeInput();
    guest.closeInput();
    ASSERT_TRUE(stage.waitForEnd(guest, 20s)) << guest.err;
    ASSERT_TRUE(stage.waitForEnd(host, 10s)) << host.err;
    std::smatch found;
    ASSERT_TRUE(std::regex_search(
        guest.err, found,
        std::regex("fair dice: all ([0-9]+) draws the host sent came from the seed both "
                   "programs drew")))
        << guest.err;
    EXPECT_GT(std::stoi(found[1]), 0);
    EXPECT_TRUE(host.status == 0 || host.status == 3) << host.status << host.err;
    EXPECT_TRUE(guest.status == 0 || guest.status == 3) << guest.status << guest.err;
}

// The host's dice with one draw changed: what a host that bent a die would send.
class ChangedDraw final : public DrawFeed {
  public:
    ChangedDraw(Link& link, std::size_t changed) : link_(link), changed_(changed) {}
    int draw(std::uint32_t& state) override
    {
        int drawn = Random::next(state);
        if (++count_ == changed_) {
            drawn ^= 1;
        }
        link_.recordDraw(drawn);
        return drawn;
    }

  private:
    Link& link_;
    std::size_t changed_;
    std::size_t count_ = 0;
};

class BentDice : public TwoMachines, public ::testing::WithParamInterface<bool> {};

// A host that changed a single die is caught by the guest's check at the end, with the
// draw that first differs, whether the seed was given or drawn by both.
TEST_P(BentDice, AreNamedByTheFirstDrawThatDiffers)
{
    const bool seedGiven = GetParam();
    const DuelScript script = readmeDuel();
    SideHere host(Side::host, script.hostInput(),
                  seedGiven ? std::optional<std::uint32_t>(42) : std::nullopt);
    ASSERT_FALSE(host.joinLine.code.empty()) << host.notices.str();
    ChangedDraw changed(*host.link, 5);
    host.play(&changed);
    join = host.joinLine;
    std::vector<std::string> seed;
    if (seedGiven) {
        seed = {"--seed", "42"};
    }
    Started& guest = startGuest(script.guestInput(join.code), seed);
    ASSERT_TRUE(stage.waitForEnd(guest, 30s)) << guest.err;
    stage.waitUntil([&] { return host.done.load(); }, 10s);
    EXPECT_TRUE(std::regex_search(
        guest.err, std::regex("unfair dice: draw 5 of [0-9]+ was [0-9]+ where the seed gives")))
        << guest.err;
    EXPECT_EQ(guest.err.find("fair dice: all"), std::string::npos) << guest.err;
}

INSTANTIATE_TEST_SUITE_P(Seeds, BentDice, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Given" : "DrawnByBoth"; });

// The guest drops in the middle of the bout and joins again with the same code: its
// screen shows the duel so far again, and the duel ends exactly as without the drop.
TEST_F(TwoMachines, AGuestThatDropsJoinsAgainAndTheDuelEndsAsWithoutTheDrop)
{
    const DuelScript script = readmeDuel();
    Started& whole = startHost(script.hostInput(), {"--seed", "42"});
    Started& wholeGuest = startGuest(script.guestInput(join.code), {"--seed", "42"});
    ASSERT_TRUE(stage.waitForEnd(wholeGuest, 30s));
    ASSERT_TRUE(stage.waitForEnd(whole, 10s));
    ASSERT_EQ(whole.status, 0) << whole.err;

    // Bob has chosen his defence and is asked for his dice when his program drops.
    const std::size_t dropAfter = script.guest.size() - 3;
    Started& host = startHost(script.hostInput(), {"--seed", "42"});
    std::string before = join.code + "\n";
    std::string after = "";
    for (std::size_t i = 0; i < script.guest.size(); ++i) {
        (i < dropAfter ? before : after) += script.guest[i].text + "\n";
    }
    Started& dropped = startGuest(before, {"--seed", "42"}, true);
    const std::string waiting = "how many dice does Bob want to put to defense out of 12?: ";
    ASSERT_TRUE(stage.waitUntil([&] { return host.out.ends_with(waiting); }, 20s)) << host.out;
    dropped.signal(SIGKILL);
    ASSERT_TRUE(stage.waitUntil(
        [&] { return host.err.find("lost the connection to Bob") != std::string::npos; }, 10s))
        << host.err;

    Started& again = startGuest(join.code + "\n" + after, {"--seed", "42"});
    ASSERT_TRUE(stage.waitForEnd(again, 30s)) << again.err;
    ASSERT_TRUE(stage.waitForEnd(host, 10s)) << host.err;
    EXPECT_EQ(host.status, 0) << host.err;
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(host.out, whole.out);
    EXPECT_NE(host.err.find("Bob joined again"), std::string::npos) << host.err;
    EXPECT_NE(again.err.find("fair dice: all"), std::string::npos) << again.err;
    // The duel so far is shown again, Bob's own answers with it.
    EXPECT_TRUE(again.out.starts_with("BRANNOCH"));
    EXPECT_NE(again.out.find("what is player 2's name?: Bob\n"), std::string::npos);
    EXPECT_TRUE(again.out.ends_with(wholeGuest.out.substr(wholeGuest.out.rfind(waiting))));
}

// Ctrl-C on either side ends the duel for both: one line on each, 130 where it was
// pressed and 3 on the other side; no file is written.
class CtrlC : public TwoMachines, public ::testing::WithParamInterface<Side> {};

TEST_P(CtrlC, OnEitherSideEndsTheDuelForBoth)
{
    const DuelScript script = readmeDuel();
    Started& host = startHost("Ann\nn\n12\n", {"--seed", "42"}, true);
    Started& guest = startGuest(join.code + "\nBob\nn\n", {"--seed", "42"}, true);
    // Both wait for Bob's pool: the guest at its keyboard, the host for the guest.
    ASSERT_TRUE(stage.waitUntil(
        [&] { return guest.out.ends_with("enter the size of the combat pool of Bob: "); }, 20s))
        << guest.out << guest.err;
    Started& pressed = GetParam() == Side::host ? host : guest;
    Started& other = GetParam() == Side::host ? guest : host;
    pressed.signal(SIGINT);
    ASSERT_TRUE(stage.waitForEnd(pressed, 10s));
    ASSERT_TRUE(stage.waitForEnd(other, 10s));
    EXPECT_EQ(pressed.status, 130) << pressed.err;
    EXPECT_EQ(other.status, 3) << other.err;
    EXPECT_NE(pressed.err.find("you ended the duel"), std::string::npos) << pressed.err;
    const std::string who = GetParam() == Side::host ? "Ann" : "Bob";
    EXPECT_NE(other.err.find(who + " left the duel (Ctrl-C)"), std::string::npos) << other.err;
    EXPECT_FALSE(std::filesystem::exists("host/Ann.brn"));
    EXPECT_FALSE(std::filesystem::exists("guest/Bob.brn"));
}

INSTANTIATE_TEST_SUITE_P(Sides, CtrlC, ::testing::Values(Side::host, Side::guest),
                         [](const auto& info) {
                             return info.param == Side::host ? "Host" : "Guest";
                         });

// The duel meets on IPv6 as on IPv4: the host on ::1, the guest joining it in brackets.
TEST_F(TwoMachines, MeetOnTheIpv6Loopback)
{
    const int probe = socket(AF_INET6, SOCK_STREAM, 0);
    sockaddr_in6 loopback{};
    loopback.sin6_family = AF_INET6;
    loopback.sin6_addr = in6addr_loopback;
    const bool ipv6 =
        probe >= 0 && bind(probe, reinterpret_cast<sockaddr*>(&loopback), sizeof loopback) == 0;
    if (probe >= 0) {
        close(probe);
    }
    if (!ipv6) {
        GTEST_SKIP() << "this machine has no IPv6 loopback (::1) to listen on";
    }
    const DuelScript script = readmeDuel();
    Started& host =
        stage.start({program, "--host", "[::1]:0", "--seed", "42"}, "host", script.hostInput());
    stage.waitUntil([&] { return joinLineOf(host.err).has_value() || !host.running; }, 10s);
    join = joinLineOf(host.err).value_or(JoinLine{});
    ASSERT_FALSE(join.code.empty()) << host.err;
    Started& guest = stage.start({program, "--join", "[::1]:" + join.port, "--seed", "42"}, "guest",
                                 script.guestInput(join.code));
    ASSERT_TRUE(stage.waitForEnd(guest, 30s)) << guest.err;
    ASSERT_TRUE(stage.waitForEnd(host, 10s)) << host.err;
    EXPECT_EQ(guest.status, 0) << guest.err;
    EXPECT_EQ(host.status, 0) << host.err;
    EXPECT_NE(host.err.find("player 2 joined from ::1"), std::string::npos) << host.err;
    EXPECT_NE(guest.out.find("The body of Bob falls to the ground"), std::string::npos);
}

} // namespace
