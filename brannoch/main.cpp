// brannoch: a sparring duel between two longsword fighters, played by two players
// at one keyboard.
#include <clocale>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iostream>

#include <langinfo.h>
#include <unistd.h>

#include "core/console.h"
#include "duel/run_duel.h"
#include "core/terminal.h"

int main()
{
    std::setlocale(LC_CTYPE, "");
    const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    const bool terminal = isatty(STDIN_FILENO) != 0;
    if (terminal) {
        restoreTerminalOnSignals();
    }
    Console console(std::cin, std::cout, terminal ? terminalKeyPause : nullptr, utf8);
    const auto seed = static_cast<std::uint32_t>(std::time(nullptr));
    return runProgram(console, seed);
}
