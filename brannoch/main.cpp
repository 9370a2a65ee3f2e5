// brannoch: a sparring duel between two longsword fighters, played by two players
// at one keyboard, on two machines, or against the computer; and the balance
// simulation of two fighters.
#include <atomic>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iostream>
#include <istream>
#include <ostream>
#include <string_view>
#include <vector>

#include <langinfo.h>
#include <unistd.h>

#include "core/console.h"
#include "core/stream_buffers.h"
#include "core/terminal.h"
#include "duel/network_duel.h"
#include "duel/run_duel.h"
#include "program/command_line.h"
#include "simulation/simulation_program.h"

namespace {

// The duel's standard input and output, buffered in large blocks. They outlive main,
// so a signal that ends the program late still finds the output buffer.
InputBuffer standardInput(STDIN_FILENO);
OutputBuffer standardOutput(STDOUT_FILENO);

// Ctrl-C in a simulation: the first asks it to stop and print what it has; the
// handler is then reset, so a second one ends the program at once.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void stopSimulation(int)
{
    interrupted.store(true);
}

bool terminalIsUtf8()
{
    std::setlocale(LC_CTYPE, "");
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

int simulate(const CommandLine& line)
{
    // A shown bout is one bout: Ctrl-C ends it as it ends the game.
    if (!line.simulation.showBout) {
        struct sigaction stop {};
        stop.sa_handler = stopSimulation;
        stop.sa_flags = SA_RESETHAND;
        sigemptyset(&stop.sa_mask);
        sigaction(SIGINT, &stop, nullptr);
    }
    const SimulationIo io{std::cout, std::cerr, isatty(STDERR_FILENO) != 0, terminalIsUtf8(),
                          &interrupted};
    const auto seed = line.seed.value_or(static_cast<std::uint32_t>(std::time(nullptr)));
    const int status = runSimulation(line.simulation, line.seats, seed, io);
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "brannoch: cannot write the figures to standard output\n";
        return 1;
    }
    return status;
}

// The duel on two machines: the same console, with the other player's answers arriving
// over the network and the key pauses waiting for both.
int playOverNetwork(const CommandLine& line)
{
    const bool terminal = isatty(STDIN_FILENO) != 0;
    if (terminal) {
        restoreTerminalOnSignals(&standardOutput);
    }
    std::istream in(&standardInput);
    std::ostream out(&standardOutput);
    Console console(in, out, nullptr, terminalIsUtf8());
    NetworkDuel duel;
    duel.side = line.action == CommandLine::Action::host ? Side::host : Side::guest;
    duel.endpoint = line.endpoint;
    duel.seed = line.seed;
    duel.version = versionNumber();
    const bool screen = isatty(STDOUT_FILENO) != 0 && isatty(STDERR_FILENO) != 0;
    const int status =
        runNetworkDuel(duel, NetworkIo{console, standardInput, std::cerr, terminal, screen});
    out.flush();
    return status;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CommandLine line = parseCommandLine(arguments);
    switch (line.action) {
    case CommandLine::Action::help:
        std::cout << usageText();
        return 0;
    case CommandLine::Action::version:
        std::cout << versionLine();
        return 0;
    case CommandLine::Action::refuse:
        std::cerr << line.complaint << '\n';
        return 2;
    case CommandLine::Action::simulate:
        return simulate(line);
    case CommandLine::Action::host:
    case CommandLine::Action::join:
        return playOverNetwork(line);
    case CommandLine::Action::play:
        break;
    }

    const bool utf8 = terminalIsUtf8();
    const bool terminal = isatty(STDIN_FILENO) != 0;
    if (terminal) {
        restoreTerminalOnSignals(&standardOutput);
    }
    std::istream in(&standardInput);
    std::ostream out(&standardOutput);
    Console console(in, out, terminal ? terminalKeyPause : nullptr, utf8);
    const auto seed = line.seed.value_or(static_cast<std::uint32_t>(std::time(nullptr)));
    const int status = runProgram(console, seed, line.seats);
    out.flush();
    return status;
}
