// What the tests of the duel on two machines share: scripts of answers, the join line
// the host prints, a host and guests on a stage in folders of their own, and a side of
// the duel played in this process, whose link keeps a transcript of what passed.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "capped_run.h"
#include "core/console.h"
#include "core/stream_buffers.h"
#include "duel/network_duel.h"
#include "duel_script.h"
#include "net/link.h"
#include "stage.h"
#include "working_folder.h"

using namespace std::chrono_literals;

inline const std::string program = BRANNOCH_PROGRAM;

// The join line the host prints on standard error: its port and its code.
struct JoinLine {
    std::string port;
    std::string code;
};

inline std::optional<JoinLine> joinLineOf(const std::string& errors)
{
    std::smatch found;
    static const std::regex line(
        "--join (?:127\\.0\\.0\\.1|\\[::1\\]):([0-9]+).*join code ([0-9-]+)");
    if (!std::regex_search(errors, found, line)) {
        return std::nullopt;
    }
    return JoinLine{found[1], found[2]};
}

// The README's short duel with seed 42: Ann thrusts at Bob's chest with 10 dice, Bob
// parries with 2 and dies.
inline DuelScript readmeDuel()
{
    DuelScript script;
    const auto answers = [](std::initializer_list<const char*> texts) {
        std::vector<Answer> all;
        for (const char* text : texts) {
            all.push_back(Answer{text, false});
        }
        return all;
    };
    script.host = answers(
        {"Ann", "n", "12", "5", "5", "5", "5", "5", "5", "2", "1", "2", "12", "10", "n", "n"});
    script.host[10].secret = true;
    script.guest =
        answers({"Bob", "n", "12", "5", "5", "5", "5", "5", "5", "2", "0", "5", "2", "n", "n"});
    script.oneKeyboard = "Ann\nBob\nn\n12\n12\n";
    for (int attribute = 0; attribute < 12; ++attribute) {
        script.oneKeyboard += "5\n";
    }
    script.oneKeyboard += "2\n2\n1\n0\n2\n12\n10\n5\n2\nn\nn\n";
    return script;
}

// The version the real program reports, which a host in this process must share.
inline std::string versionOfTheProgram()
{
    const CappedRun run = runCapped({program, "--version"});
    std::string version = run.out.substr(std::string("brannoch ").size());
    version.pop_back();
    return version;
}

// A side of the duel played in this process on a thread, its answers from a pipe, its
// link's transcript kept: a host (listening at once) or a guest (joining the port).
struct SideHere {
    SideHere(Side side, const std::string& answers, std::optional<std::uint32_t> seed,
             const std::string& port = "0")
        : side(side), input(pipeForReading(answers)), in(&input), console(in, out)
    {
        LinkSettings settings;
        settings.side = side;
        settings.endpoint = Endpoint{"127.0.0.1", static_cast<std::uint16_t>(std::stoi(port))};
        settings.version = versionOfTheProgram();
        settings.seed = seed;
        settings.notices = &notices;
        link = std::make_unique<Link>(settings);
        link->keepTranscript(true);
        input.setWaiter(link.get());
        if (side == Side::host) {
            link->listen();
            joinLine = joinLineOf(notices.str()).value_or(JoinLine{});
        }
    }
    ~SideHere()
    {
        if (thread.joinable()) {
            thread.join();
        }
    }

    static int pipeForReading(const std::string& text)
    {
        int ends[2];
        if (pipe(ends) != 0) {
            return -1;
        }
        // The answers are short: the pipe holds them all.
        if (write(ends[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            return -1;
        }
        close(ends[1]);
        return ends[0];
    }

    // A host waits for its guest, a guest joins with code; then the duel.
    void play(DrawFeed* draws = nullptr, const std::string& code = "")
    {
        thread = std::thread([this, draws, code] {
            try {
                if (side == Side::host) {
                    link->waitForGuest();
                } else {
                    link->join(code);
                }
                NetworkIo io{console, input, notices};
                playOverLink(*link, side, io, draws);
            } catch (const LinkEnded& ended) {
                status = ended.status;
            }
            done = true;
        });
    }
    // The transcript, once the duel here is over.
    const std::vector<Link::Passed>& transcript() const { return link->transcript(); }

    Side side;
    InputBuffer input;
    std::istream in;
    std::ostringstream out;
    Console console;
    std::ostringstream notices;
    std::unique_ptr<Link> link;
    JoinLine joinLine;
    std::thread thread;
    std::atomic<bool> done{false};
    int status = 0;
};

// A host and its guests on one stage, each in a folder of its own.
class TwoMachines : public InWorkingFolder {
  protected:
    void SetUp() override
    {
        InWorkingFolder::SetUp();
        for (const char* folder : {"host", "guest", "one"}) {
            std::filesystem::create_directory(folder);
        }
    }

    Started& startHost(const std::string& input, const std::vector<std::string>& more = {},
                       bool keepInputOpen = false)
    {
        std::vector<std::string> arguments = {program, "--host", "127.0.0.1:0"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        Started& host = stage.start(arguments, "host", input, keepInputOpen);
        stage.waitUntil([&] { return joinLineOf(host.err).has_value() || !host.running; }, 10s);
        join = joinLineOf(host.err).value_or(JoinLine{});
        return host;
    }

    Started& startGuest(const std::string& input, const std::vector<std::string>& more = {},
                        bool keepInputOpen = false, const std::string& folder = "guest")
    {
        std::vector<std::string> arguments = {program, "--join", "127.0.0.1:" + join.port};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return stage.start(arguments, folder, input, keepInputOpen);
    }

    // The game at one keyboard with every answer, in the folder "one".
    CappedRun oneKeyboard(const DuelScript& script, std::uint32_t seed)
    {
        std::ofstream("one/answers") << script.oneKeyboard;
        RunCaps caps;
        caps.inputFile = "one/answers";
        const std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path("one");
        caps.inputFile = "answers";
        CappedRun run = runCapped({program, "--seed", std::to_string(seed)}, caps);
        std::filesystem::current_path(here);
        return run;
    }

    Stage stage;
    JoinLine join;
};
