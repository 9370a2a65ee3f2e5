// The roller's command line. The windowing toolkit's own options (-platform, -style, ...) go
// to the toolkit; the program's own, --help, --help-all and --version, are answered without
// a display, and so is anything else, which is refused with one line on standard error.
#pragma once

#include <QStringList>

namespace CommandLine {

struct Split {
    QStringList toolkit; // the toolkit's options with their values, in their order
    QStringList ours;    // everything else
};

// Splits the arguments that follow the program's name.
Split split(const QStringList& arguments);

// Answers the program's own arguments: prints the usage text or the version and gives 0,
// or says on standard error what it does not know (or which of the toolkit's options lacks
// its value) and gives 2. Needs the application object of the toolkit's core.
int answer(const QStringList& ours);

} // namespace CommandLine
