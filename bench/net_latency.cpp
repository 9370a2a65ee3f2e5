// How fast the duel on two machines answers, over loopback on this machine, with the
// real programs: the time from an answer typed on one side to its echo on the other
// screen, over the answers of a long duel (each written only once its prompt is on the
// screen, as a player types it), and the time a guest takes to join, code check and all,
// from its start to "joined". Prints medians, 99th percentiles and the longest.
//
//   net_latency [--answers N] [--joins J] PROGRAM
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "duel_script.h"
#include "stage.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

struct JoinLine {
    std::string port;
    std::string code;
};

bool joinLineOf(const std::string& errors, JoinLine& line)
{
    std::smatch found;
    static const std::regex pattern("--join 127\\.0\\.0\\.1:([0-9]+).*join code ([0-9-]+)");
    if (!std::regex_search(errors, found, pattern)) {
        return false;
    }
    line = JoinLine{found[1], found[2]};
    return true;
}

double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

void report(const char* what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) {
        return times[std::min(times.size() - 1, static_cast<std::size_t>(share * times.size()))];
    };
    std::printf("%s: %zu, median %.2f ms, 99th percentile %.2f ms, longest %.2f ms\n", what,
                times.size(), at(0.5), at(0.99), times.back());
}

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "net_latency: %s\n", why.c_str());
    std::exit(1);
}

bool endsWithPrompt(const std::string& text)
{
    return text.size() >= 2 && text.compare(text.size() - 2, 2, ": ") == 0;
}

// Plays one duel answer by answer and adds the time each took to show on the other side.
void timeAnswers(const std::string& program, const DuelScript& script, std::vector<double>& times,
                 std::uint32_t seed)
{
    Stage stage;
    const std::string seedText = std::to_string(seed);
    Started& host =
        stage.start({program, "--host", "127.0.0.1:0", "--seed", seedText}, "", "", true);
    JoinLine line;
    if (!stage.waitUntil([&] { return joinLineOf(host.err, line); }, 10s)) {
        fail("the host printed no join line: " + host.err);
    }
    Started& guest = stage.start({program, "--join", "127.0.0.1:" + line.port, "--seed", seedText},
                                 "", line.code + "\n", true);
    Started* sides[] = {&host, &guest};
    // Where each screen stood at the last answer typed there or shown there.
    std::size_t mark[2] = {0, 0};
    for (std::size_t i = 0; i < script.inOrder.size(); ++i) {
        const auto& [fighter, answer] = script.inOrder[i];
        Started& typing = *sides[fighter - 1];
        Started& other = *sides[2 - fighter];
        // The second answer to a question put to both is asked already: its prompt stood
        // before the first answer's echo.
        const auto isLetter = [](const std::string& text) { return text == "y" || text == "n"; };
        const bool secondOfTwo = i > 0 && fighter == 2 && isLetter(answer.text) &&
                                 script.inOrder[i - 1].first == 1 &&
                                 isLetter(script.inOrder[i - 1].second.text);
        const std::size_t at = mark[fighter - 1];
        if (!secondOfTwo &&
            !stage.waitUntil([&] { return typing.out.size() > at && endsWithPrompt(typing.out); },
                             10s)) {
            fail("no prompt for answer " + std::to_string(i) + "\n" + typing.out.substr(at));
        }
        const std::string echo = ": " + (answer.secret ? std::string("*") : answer.text) + "\n";
        // The echo stands right after its prompt, which may have come before the mark.
        const std::size_t from = mark[2 - fighter] >= 2 ? mark[2 - fighter] - 2 : 0;
        const Clock::time_point typed = Clock::now();
        typing.write(answer.text + "\n");
        mark[fighter - 1] = typing.out.size();
        std::size_t found = std::string::npos;
        if (!stage.waitUntil(
                [&] { return (found = other.out.find(echo, from)) != std::string::npos; }, 10s)) {
            fail("answer " + std::to_string(i) + " never showed on the other side");
        }
        times.push_back(milliseconds(Clock::now() - typed));
        mark[2 - fighter] = found + echo.size();
    }
    host.closeInput();
    guest.closeInput();
    stage.waitForEnd(guest, 10s);
    stage.waitForEnd(host, 10s);
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t answers = 1000;
    int joins = 20;
    std::string program;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--answers" && i + 1 < argc) {
            answers = std::stoul(argv[++i]);
        } else if (argument == "--joins" && i + 1 < argc) {
            joins = std::stoi(argv[++i]);
        } else {
            program = argument;
        }
    }
    if (program.empty()) {
        fail("usage: net_latency [--answers N] [--joins J] PROGRAM");
    }

    std::vector<double> times;
    for (std::uint32_t seed = 7; times.size() < answers; ++seed) {
        DuelPlan plan;
        plan.seed = seed;
        plan.bouts = 10;
        timeAnswers(program, scriptOf(plan), times, seed);
    }
    report("an answer typed on one side until shown on the other", times);

    std::vector<double> joined;
    for (int i = 0; i < joins; ++i) {
        Stage stage;
        Started& host = stage.start({program, "--host", "127.0.0.1:0"}, "", "", true);
        JoinLine line;
        if (!stage.waitUntil([&] { return joinLineOf(host.err, line); }, 10s)) {
            fail("the host printed no join line: " + host.err);
        }
        const Clock::time_point start = Clock::now();
        Started& guest =
            stage.start({program, "--join", "127.0.0.1:" + line.port}, "", line.code + "\n", true);
        if (!stage.waitUntil([&] { return guest.err.find("joined the duel") != std::string::npos; },
                             10s)) {
            fail("the guest did not join: " + guest.err);
        }
        joined.push_back(milliseconds(Clock::now() - start));
    }
    report("a guest joining, from its start to joined, the code checked", joined);
    return 0;
}
