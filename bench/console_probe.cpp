// Times console programs side by side, without a shell in between:
//
//   console_probe exit RUNS COMMAND [:: COMMAND]...
//       from start until the program has ended; standard output goes to /dev/null
//   console_probe prompt RUNS COMMAND [:: COMMAND]...
//       from start until the program's output holds the --until text; standard input
//       is a pipe that stays open, so the program is waiting for an answer by then
//
//   COMMAND = [--label LABEL] [--stdin FILE] [--until TEXT] PROGRAM ARGUMENT...
//
// The commands take turns, one run each per round, so a change in the machine's load
// falls on all of them alike; two rounds warm the caches first and are not counted.
// Each command gets one line: median, least and most milliseconds, and the median of
// the peak memory (resident set, kilobytes) the kernel reports for the program.
#include <poll.h>

#include <string>
#include <string_view>

#include "probe_support.h"

namespace {

enum class Mode { exit, prompt };

struct Command {
    probe::Series series;
    const char* input = "/dev/null";
    const char* until = nullptr;
    std::vector<char*> argv;
};

void runToExit(Command& command)
{
    const int input = open(command.input, O_RDONLY | O_CLOEXEC);
    const int output = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (input < 0 || output < 0) {
        probe::fail("cannot open ", command.input);
    }
    const double start = probe::nowMilliseconds();
    const pid_t pid = probe::spawn(command.argv.data(), input, output);
    const probe::Ended ended = probe::reap(pid);
    const double end = probe::nowMilliseconds();
    close(input);
    close(output);
    if (!WIFEXITED(ended.status) || WEXITSTATUS(ended.status) != 0) {
        probe::fail("the program failed: ", command.argv[0]);
    }
    command.series.add(end - start, ended);
}

void runToPrompt(Command& command)
{
    int input[2];
    int output[2];
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) {
        probe::fail("pipe failed");
    }
    const double start = probe::nowMilliseconds();
    const pid_t pid = probe::spawn(command.argv.data(), input[0], output[1]);
    close(input[0]);
    close(output[1]);
    std::string seen;
    double shown = 0;
    char buffer[65536];
    for (;;) {
        pollfd ready{output[0], POLLIN, 0};
        if (poll(&ready, 1, 10000) == 0) {
            probe::fail("no prompt within 10 s from ", command.argv[0]);
        }
        const ssize_t got = read(output[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            probe::fail("the output ended before the prompt: ", command.argv[0]);
        }
        seen.append(buffer, static_cast<std::size_t>(got));
        if (seen.find(command.until) != std::string::npos) {
            shown = probe::nowMilliseconds();
            break;
        }
    }
    // End of input: the program says goodbye and ends.
    close(input[1]);
    while (read(output[0], buffer, sizeof buffer) > 0) {
    }
    close(output[0]);
    const probe::Ended ended = probe::reap(pid);
    command.series.add(shown - start, ended);
}

[[noreturn]] void usage()
{
    probe::fail("usage: console_probe exit|prompt RUNS [--label L] [--stdin FILE] [--until TEXT] "
                "PROGRAM ARGUMENT... [:: ...]");
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        usage();
    }
    const std::string_view modeName = argv[1];
    if (modeName != "exit" && modeName != "prompt") {
        usage();
    }
    const Mode mode = modeName == "exit" ? Mode::exit : Mode::prompt;
    const int runs = std::atoi(argv[2]);
    if (runs < 1) {
        usage();
    }
    std::vector<Command> commands(1);
    for (int i = 3; i < argc; ++i) {
        const std::string_view argument = argv[i];
        Command& command = commands.back();
        const bool takesValue =
            argument == "--label" || argument == "--stdin" || argument == "--until";
        if (command.argv.empty() && takesValue) {
            if (i + 1 >= argc) {
                usage();
            }
            const char* value = argv[++i];
            if (argument == "--label") {
                command.series.label = value;
            } else if (argument == "--stdin") {
                command.input = value;
            } else {
                command.until = value;
            }
        } else if (argument == "::") {
            commands.emplace_back();
        } else {
            command.argv.push_back(argv[i]);
        }
    }
    for (Command& command : commands) {
        if (command.argv.empty() || (mode == Mode::prompt && command.until == nullptr)) {
            usage();
        }
        if (*command.series.label == '\0') {
            command.series.label = command.argv[0];
        }
        command.argv.push_back(nullptr);
    }

    constexpr int warmUpRounds = 2;
    for (int round = 0; round < warmUpRounds + runs; ++round) {
        for (Command& command : commands) {
            if (mode == Mode::exit) {
                runToExit(command);
            } else {
                runToPrompt(command);
            }
            if (round < warmUpRounds) {
                command.series.clear();
            }
        }
    }
    for (const Command& command : commands) {
        command.series.print();
    }
    return 0;
}
