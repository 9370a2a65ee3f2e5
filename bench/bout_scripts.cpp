// The bouts of a simulation as scripts for the real program, so that the bench can set
// the simulation's speed beside the program's own on exactly the same bouts:
//
//   bout_scripts record FILE1 FILE2 SEED POLICY1 POLICY2 COUNT FOLDER
//       plays bouts 0 to COUNT - 1 of `brannoch --simulate COUNT FILE1 FILE2 --seed SEED
//       --policy1 POLICY1 --policy2 POLICY2` and writes, for each, its duel seed to
//       FOLDER/seeds and what a person would type to play it to FOLDER/answers.I: the
//       two names, "y" to load the files, the computer's answers, then "n" to the
//       rematch and to the save
//   bout_scripts replay FOLDER PROGRAM
//       runs `PROGRAM --seed X(I)` on each script in turn, output to /dev/null
//   bout_scripts check FOLDER PROGRAM
//       the same, reading the output, and prints how the bouts ended as the records
//       after each bout tell it: "fighter1=N fighter2=N both=N neither=N"
//
// The replays run in the current folder, which must hold the two character files.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/duel_state.h"
#include "duel/character_file.h"
#include "duel/run_duel.h"
#include "simulation/simulation.h"

extern char** environ;

namespace {

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "bout_scripts: %s\n", why.c_str());
    std::exit(1);
}

// The computer at a seat, with every answer it gives written down as typed.
class Recorder final : public Player {
  public:
    Recorder(Seat seat, std::uint32_t duelSeed, int fighter, std::string& script)
        : computer_(makeComputer(seat, duelSeed, fighter)), script_(script)
    {
    }

    bool answer(Console& console, const Question& question, int& field) override
    {
        const std::string line = std::to_string(computer_->choose(question));
        script_ += line + "\n";
        console.type(line);
        return console.readNumber(field);
    }

  private:
    std::unique_ptr<Computer> computer_;
    std::string& script_;
};

Fighter load(const std::string& path)
{
    Fighter fighter;
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (name.ends_with(".brn")) {
        name.resize(name.size() - 4);
    }
    fighter.name = name;
    fighter.fileName = path;
    if (loadCharacter(fighter) != LoadResult::loaded) {
        fail("cannot load " + path);
    }
    return fighter;
}

Seat seat(const char* name)
{
    const std::optional<Seat> found = seatNamed(name);
    if (!found) {
        fail(std::string("no policy ") + name);
    }
    return *found;
}

void record(char** argv)
{
    const Fighter first = load(argv[0]);
    const Fighter second = load(argv[1]);
    const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    const Seat seats[] = {seat(argv[3]), seat(argv[4])};
    const std::uint64_t count = std::strtoull(argv[5], nullptr, 10);
    const std::string folder = argv[6];
    std::ofstream seeds(folder + "/seeds");
    for (std::uint64_t bout = 0; bout < count; ++bout) {
        const std::uint32_t duelSeed = boutSeed(seed, bout);
        std::string script = first.name + "\n" + second.name + "\ny\n";
        std::istringstream in;
        std::ostream out(nullptr);
        Console console(in, out);
        console.silence();
        Recorder players[] = {{seats[0], duelSeed, 1, script}, {seats[1], duelSeed, 2, script}};
        Duel duel{console, Random{}, DuelState{}};
        duel.players[0] = &players[0];
        duel.players[1] = &players[1];
        playFirstBout(duel, first, second, duelSeed);
        script += "n\nn\n";
        std::ofstream(folder + "/answers." + std::to_string(bout)) << script;
        seeds << duelSeed << "\n";
    }
    if (!seeds) {
        fail("cannot write into " + folder);
    }
}

// Runs the program on each script; with output, returns what each printed.
std::vector<std::string> replay(const std::string& folder, const std::string& program,
                                bool keepOutput)
{
    std::ifstream seeds(folder + "/seeds");
    std::vector<std::string> outputs;
    std::string seed;
    for (std::size_t bout = 0; std::getline(seeds, seed); ++bout) {
        const std::string answers = folder + "/answers." + std::to_string(bout);
        const int input = open(answers.c_str(), O_RDONLY | O_CLOEXEC);
        int pipeEnds[2] = {-1, -1};
        if (keepOutput && pipe2(pipeEnds, O_CLOEXEC) != 0) {
            fail(std::string("pipe: ") + std::strerror(errno));
        }
        const int output = keepOutput ? pipeEnds[1] : open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (input < 0 || output < 0) {
            fail("cannot open " + answers);
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
        const std::string seedOption = "--seed=" + seed;
        char* args[] = {const_cast<char*>(program.c_str()), const_cast<char*>(seedOption.c_str()),
                        nullptr};
        pid_t pid = -1;
        const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, args, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(input);
        close(output);
        if (error != 0) {
            fail("cannot start " + program + ": " + std::strerror(error));
        }
        if (keepOutput) {
            std::string text;
            char buffer[65536];
            for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
                if (got < 0 && errno == EINTR) {
                    continue;
                }
                if (got < 0) {
                    break;
                }
                text.append(buffer, static_cast<std::size_t>(got));
            }
            close(pipeEnds[0]);
            outputs.push_back(std::move(text));
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            fail("the replay of bout " + std::to_string(bout) + " failed");
        }
    }
    return outputs;
}

// How each bout ended, from the record line the program prints after it: a fighter
// whose deaths grew fell.
void check(const std::string& folder, const std::string& program)
{
    static const std::regex recordLine(
        "shall (\\S+) \\(-?[0-9]+-(-?[0-9]+)\\) and (\\S+) \\(-?[0-9]+-(-?[0-9]+)\\)");
    static const std::regex loadedLine("\n        (-?[0-9]+) death\\(s\\)");
    std::uint64_t counts[4] = {};
    for (const std::string& output : replay(folder, program, true)) {
        std::smatch record;
        std::vector<long> before;
        for (auto it = std::sregex_iterator(output.begin(), output.end(), loadedLine);
             it != std::sregex_iterator(); ++it) {
            before.push_back(std::stol((*it)[1]));
        }
        if (!std::regex_search(output, record, recordLine) || before.size() != 2) {
            fail("no records in a replay's output");
        }
        const bool firstFell = std::stol(record[2]) > before[0];
        const bool secondFell = std::stol(record[4]) > before[1];
        ++counts[firstFell && secondFell ? 2 : secondFell ? 0 : firstFell ? 1 : 3];
    }
    std::printf(
        "fighter1=%llu fighter2=%llu both=%llu neither=%llu\n",
        static_cast<unsigned long long>(counts[0]), static_cast<unsigned long long>(counts[1]),
        static_cast<unsigned long long>(counts[2]), static_cast<unsigned long long>(counts[3]));
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "record" && argc == 9) {
        record(argv + 2);
    } else if (mode == "replay" && argc == 4) {
        replay(argv[2], argv[3], false);
    } else if (mode == "check" && argc == 4) {
        check(argv[2], argv[3]);
    } else {
        fail("usage: bout_scripts record FILE1 FILE2 SEED POLICY1 POLICY2 COUNT FOLDER | "
             "replay FOLDER PROGRAM | check FOLDER PROGRAM");
    }
    return 0;
}
