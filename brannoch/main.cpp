// brannoch: a sparring duel between two longsword fighters, played by two players
// at one keyboard.
#include <clocale>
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
#include "duel/command_line.h"
#include "duel/run_duel.h"

namespace {

// The duel's standard input and output, buffered in large blocks. They outlive main,
// so a signal that ends the program late still finds the output buffer.
InputBuffer standardInput(STDIN_FILENO);
OutputBuffer standardOutput(STDOUT_FILENO);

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
    case CommandLine::Action::play:
        break;
    }

    std::setlocale(LC_CTYPE, "");
    const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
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
