// A player at the other end of two pipes. It starts the real program, waits until a
// prompt has arrived whole, and only then writes an answer a player might give, the
// way someone at a terminal would. A prompt that does not arrive in time fails the run
// (the program would be waiting with its question still in its output buffer), so a
// missing flush shows as a failure instead of a hang.
//
//   prompt_player [--bouts N] [--seed S] [--player-seed P] [--timeout SECONDS]
//                 [--answers FILE] [--output FILE] [--check-replay] PROGRAM
//
// It plays N bouts with `PROGRAM --seed S`, declines the rematch after the last one and
// expects the program to end with status 0. --answers and --output keep the answers
// given and the dialogue received; --check-replay then runs the program once more with
// the same seed and all the answers at hand from the start, and checks that it prints
// exactly the same bytes. The bench uses the kept answers to time a scripted run.
//
// A program that prints for ever, or asks without end, is stopped by bounds on what it may
// print (in all and between two answers) and on the time it may take to ask or to take an
// answer, so it fails within seconds instead of eating the memory or hanging.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Options {
    std::string program;
    int bouts = 1;
    std::string seed = "1";
    unsigned playerSeed = 1;
    int timeoutSeconds = 10;
    std::string answersFile;
    std::string outputFile;
    bool checkReplay = false;
};

// The program while it runs: a failure stops it, so that it cannot go on printing (or
// spinning) after the player has given up on it.
pid_t running = -1;

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "prompt_player: %s\n", why.c_str());
    if (running > 0) {
        kill(running, SIGKILL);
        waitpid(running, nullptr, 0);
    }
    std::exit(1);
}

std::string tail(std::string_view text, std::size_t bytes = 600)
{
    return std::string(text.substr(text.size() > bytes ? text.size() - bytes : 0));
}

// A prompt with what leads up to it is a few KB at most, a whole bout some tens of KB.
constexpr std::size_t mostBetweenAnswers = 1 << 20;
constexpr std::size_t mostPerBout = 256 << 10;

std::size_t mostOutput(const Options& options)
{
    return mostBetweenAnswers + mostPerBout * static_cast<std::size_t>(options.bouts);
}

// The program with its standard input and output on pipes (or its input on a file).
struct Child {
    pid_t pid = -1;
    int toProgram = -1;
    int fromProgram = -1;
};

Child start(const Options& options, int inputFile = -1)
{
    int input[2] = {-1, -1};
    int output[2];
    if ((inputFile < 0 && pipe2(input, O_CLOEXEC) != 0) || pipe2(output, O_CLOEXEC) != 0) {
        fail(std::string("pipe: ") + std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inputFile < 0 ? input[0] : inputFile, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    // The player ignores SIGPIPE; the program must not, or it would print on into a pipe
    // nobody reads.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    std::string seedOption = "--seed=" + options.seed;
    char* argv[] = {const_cast<char*>(options.program.c_str()), seedOption.data(), nullptr};
    Child child;
    const int error =
        posix_spawn(&child.pid, options.program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        fail("cannot start " + options.program + ": " + std::strerror(error));
    }
    running = child.pid;
    if (inputFile < 0) {
        close(input[0]);
        child.toProgram = input[1];
    }
    close(output[1]);
    child.fromProgram = output[0];
    return child;
}

int finish(Child& child)
{
    if (child.toProgram >= 0) {
        close(child.toProgram);
    }
    close(child.fromProgram);
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    running = -1;
    return status;
}

std::string describeStatus(int status)
{
    if (WIFEXITED(status)) {
        return "exit status " + std::to_string(WEXITSTATUS(status));
    }
    return "signal " + std::to_string(WTERMSIG(status));
}

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string_view lastLine(std::string_view text)
{
    const std::size_t start = text.rfind('\n');
    return start == std::string_view::npos ? text : text.substr(start + 1);
}

// The whole number that follows marker in line, or -1.
int numberAfter(std::string_view line, std::string_view marker)
{
    const std::size_t at = line.rfind(marker);
    if (at == std::string_view::npos) {
        return -1;
    }
    return std::atoi(std::string(line.substr(at + marker.size())).c_str());
}

// The answers a player gives: valid ones, picked at random like a player trying
// things out. Where the program refuses one (the player cannot see every pool), it
// asks again and the player picks again.
class Player {
  public:
    Player(int bouts, unsigned seed) : bouts_(bouts), random_(seed) {}

    int boutsPlayed() const { return boutsPlayed_; }

    // The answer to the prompt that ends the output received since the last answer,
    // or nothing while that output does not end with a whole prompt.
    std::optional<std::string> answer(std::string_view pending)
    {
        const std::string_view line = lastLine(pending);
        if (endsWith(line, "'s name?: ")) {
            return line.find("player 1") != std::string_view::npos ? "Ann\n" : "Bob\n";
        }
        if (endsWith(line, "(y/n) ?: ") || endsWith(line, "(y/n)?: ")) {
            if (line.find("face off again") != std::string_view::npos) {
                ++boutsPlayed_;
                return boutsPlayed_ < bouts_ ? "y\n" : "n\n";
            }
            return "n\n";
        }
        if (line.starts_with("enter the size of the combat pool of ") && endsWith(line, ": ")) {
            return number(5, 12);
        }
        if (line.starts_with("enter the size of the ") && endsWith(line, ": ")) {
            return number(3, 7);
        }
        if (endsWith(line, "stance? : ")) {
            return number(1, 3);
        }
        if (endsWith(line, "a red(1) or a white(0)?: ")) {
            return pick(4) == 0 ? "0\n" : "1\n";
        }
        if (endsWith(line, "which area(1-14)?: ")) {
            return number(1, 14);
        }
        if (endsWith(line, "which area(1-7)?: ")) {
            return number(1, 7);
        }
        if (line.starts_with("how many dice ") && endsWith(line, ")?: ")) {
            return number(0, std::max(0, numberAfter(line, "(available ")));
        }
        if (line.starts_with("how many dice ") && endsWith(line, "?: ")) {
            return number(0, std::max(0, numberAfter(line, " out of ")));
        }
        if (line == "?: ") {
            return menuAnswer(pending.substr(0, pending.size() - line.size()));
        }
        return std::nullopt;
    }

  private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    std::string number(int low, int high)
    {
        return std::to_string(low + pick(high - low + 1)) + "\n";
    }

    // A menu: the numbered lines right above "?: ". Lines marked as not available or
    // not working are not offered by a player who reads them. The one bare "?: " that
    // is not a menu asks for additional dice, with the most it takes on the line above.
    std::optional<std::string> menuAnswer(std::string_view above)
    {
        std::vector<int> choices;
        while (!above.empty() && above.back() == '\n') {
            above.remove_suffix(1);
            const std::string_view line = lastLine(above);
            if (line.starts_with("how many additional dice") && choices.empty()) {
                const int most = numberAfter(line, "? (");
                return most >= 1 ? std::optional(number(1, most)) : std::nullopt;
            }
            const std::size_t dot = line.find('.');
            const std::string_view label = line.substr(0, std::min(dot, line.size()));
            const bool numbered = dot != std::string_view::npos &&
                                  label.find_first_not_of(' ') != std::string_view::npos &&
                                  label.find_first_not_of(" 0123456789") == std::string_view::npos;
            if (!numbered) {
                break;
            }
            if (line.find("not a") == std::string_view::npos &&
                line.find("doesnt work") == std::string_view::npos) {
                choices.push_back(std::atoi(std::string(label).c_str()));
            }
            above.remove_suffix(line.size());
        }
        if (choices.empty()) {
            return std::nullopt;
        }
        return std::to_string(choices[pick(static_cast<int>(choices.size()))]) + "\n";
    }

    int bouts_;
    int boutsPlayed_ = 0;
    std::mt19937 random_;
};

std::chrono::milliseconds timeLeft(std::chrono::steady_clock::time_point deadline)
{
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now()));
}

// Writes the answer as soon as the program has room for it: a program that has stopped
// reading its input fills the pipe, and the write would wait for ever.
void writeAll(int fd, std::string_view text, std::chrono::steady_clock::time_point deadline)
{
    while (!text.empty()) {
        pollfd room{fd, POLLOUT, 0};
        const int ready = poll(&room, 1, static_cast<int>(timeLeft(deadline).count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready == 0) {
            fail("the program took no answer in time; it does not read its input");
        }
        const ssize_t written = write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            fail(std::string("cannot answer the program: ") + std::strerror(errno));
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Reads what is there, waiting at most until deadline, and not past most bytes of output in
// all; false at the end of the output. A program that goes on printing without asking
// anything the player knows fails at the deadline all the same.
bool readSome(int fd, std::string& output, std::chrono::steady_clock::time_point deadline,
              std::size_t most, const std::string& waitingFor)
{
    for (;;) {
        if (output.size() >= most) {
            fail("the program printed " + std::to_string(most) +
                 " bytes or more and was stopped; it printed last:\n" + tail(output));
        }
        pollfd ready{fd, POLLIN, 0};
        const auto left = timeLeft(deadline);
        const int count = left.count() == 0 ? 0 : poll(&ready, 1, static_cast<int>(left.count()));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count == 0) {
            fail("no whole prompt arrived in time; the program waits with this unflushed or "
                 "unknown " +
                 waitingFor);
        }
        char buffer[65536];
        const ssize_t got = read(fd, buffer, std::min(sizeof buffer, most - output.size()));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        output.append(buffer, static_cast<std::size_t>(got));
        return true;
    }
}

struct Played {
    std::string answers;
    std::string output;
};

Played play(const Options& options)
{
    Child child = start(options);
    Player player(options.bouts, options.playerSeed);
    Played played;
    std::size_t answered = 0; // where the output stood at the last answer
    const auto timeout = std::chrono::seconds(options.timeoutSeconds);
    auto deadline = std::chrono::steady_clock::now() + timeout;
    const auto most = [&] { return std::min(mostOutput(options), answered + mostBetweenAnswers); };
    while (readSome(child.fromProgram, played.output, deadline, most(),
                    "output after the last answer:\n" +
                        tail(std::string_view(played.output).substr(answered)))) {
        const std::string_view pending = std::string_view(played.output).substr(answered);
        const std::optional<std::string> answer = player.answer(pending);
        if (!answer) {
            continue;
        }
        if (player.boutsPlayed() > options.bouts) {
            fail("the program asks on after the rematch was declined");
        }
        writeAll(child.toProgram, *answer, std::chrono::steady_clock::now() + timeout);
        played.answers += *answer;
        answered = played.output.size();
        deadline = std::chrono::steady_clock::now() + timeout;
    }
    const int status = finish(child);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fail("the program ended with " + describeStatus(status) + "; its last output:\n" +
             tail(played.output));
    }
    if (player.boutsPlayed() != options.bouts) {
        fail("the program ended after " + std::to_string(player.boutsPlayed()) + " of " +
             std::to_string(options.bouts) + " bouts; its last output:\n" + tail(played.output));
    }
    return played;
}

// The same seed with every answer at hand from the start: a script on a file.
std::string replay(const Options& options, const std::string& answersFile)
{
    const int input = open(answersFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0) {
        fail("cannot open " + answersFile + ": " + std::strerror(errno));
    }
    Child child = start(options, input);
    close(input);
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (readSome(child.fromProgram, output, deadline, mostOutput(options),
                    "output of the replay")) {
    }
    const int status = finish(child);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fail("the replay ended with " + describeStatus(status));
    }
    return output;
}

void save(const std::string& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        fail("cannot write " + file);
    }
}

Options parse(int argc, char* argv[])
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                fail(std::string(argument) + " needs a value");
            }
            return argv[++i];
        };
        if (argument == "--bouts") {
            options.bouts = std::atoi(value().c_str());
        } else if (argument == "--seed") {
            options.seed = value();
        } else if (argument == "--player-seed") {
            options.playerSeed = static_cast<unsigned>(std::strtoul(value().c_str(), nullptr, 10));
        } else if (argument == "--timeout") {
            options.timeoutSeconds = std::atoi(value().c_str());
        } else if (argument == "--answers") {
            options.answersFile = value();
        } else if (argument == "--output") {
            options.outputFile = value();
        } else if (argument == "--check-replay") {
            options.checkReplay = true;
        } else if (options.program.empty() && !argument.starts_with("-")) {
            options.program = argument;
        } else {
            fail("unknown argument " + std::string(argument));
        }
    }
    if (options.program.empty() || options.bouts < 1 || options.timeoutSeconds < 1) {
        fail("usage: prompt_player [--bouts N] [--seed S] [--player-seed P] [--timeout SECONDS] "
             "[--answers FILE] [--output FILE] [--check-replay] PROGRAM");
    }
    return options;
}

} // namespace

int main(int argc, char* argv[])
{
    std::signal(SIGPIPE, SIG_IGN);
    Options options = parse(argc, argv);
    const Played played = play(options);

    std::string answersFile = options.answersFile;
    char folder[] = "/tmp/prompt_player.XXXXXX";
    const bool temporary = answersFile.empty() && options.checkReplay;
    if (temporary) {
        if (mkdtemp(folder) == nullptr) {
            fail("cannot make a temporary folder");
        }
        answersFile = std::string(folder) + "/answers";
    }
    if (!answersFile.empty()) {
        save(answersFile, played.answers);
    }
    if (!options.outputFile.empty()) {
        save(options.outputFile, played.output);
    }
    if (options.checkReplay) {
        const std::string scripted = replay(options, answersFile);
        if (temporary) {
            unlink(answersFile.c_str());
            rmdir(folder);
        }
        if (scripted != played.output) {
            const auto difference = std::mismatch(scripted.begin(), scripted.end(),
                                                  played.output.begin(), played.output.end());
            fail("the scripted replay prints other bytes than the dialogue, from byte " +
                 std::to_string(difference.first - scripted.begin()));
        }
    }
    std::printf("played %d bout(s): %zu bytes of answers, %zu bytes of dialogue\n", options.bouts,
                played.answers.size(), played.output.size());
    return 0;
}
