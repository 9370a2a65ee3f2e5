// The garbage soak: the real program, run many times on generated garbage (see
// garbage.h) in a folder of generated character files. Every run must end by itself
// with status 0, write nothing on standard error but why each failed save failed, leave
// nothing in the folder but character files holding nine numbers, and print the same
// bytes when run again on the same case. At the end it prints how much of the game the
// runs went through.
// A run may not print more than a bound far above what any case prints, nor run past
// its time-out, so a program that prints for ever fails at once without filling the disk.
//
//   garbage_soak PROGRAM [--runs N] [--seed S] [--only K] [--time-out SECONDS]
//
// Without --seed the seed comes from the clock and is printed, so any failure can be
// replayed with --seed S --only K.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "garbage.h"

namespace {

namespace fs = std::filesystem;

// The most a run may write into a file: its output, its errors and the character files.
// The longest output of thousands of cases is under 1 MB; a program that prints for ever
// reaches this within a second, and the file size limit then ends it with SIGXFSZ.
constexpr std::size_t mostBytesWritten = 16 << 20;

// What a folder holds: each path below it with "d" for a folder or "f" and the
// contents for a file.
using Snapshot = std::map<std::string, std::string>;

std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

Snapshot snapshot(const fs::path& folder)
{
    Snapshot entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_symlink()) {
            entries[name] = "l";
        } else if (entry.is_directory()) {
            entries[name] = "d";
        } else if (entry.is_regular_file()) {
            entries[name] = "f" + readFile(entry.path());
        } else {
            entries[name] = "o";
        }
    }
    return entries;
}

void layOut(const fs::path& folder, const GarbageCase& c)
{
    fs::remove_all(folder);
    fs::create_directory(folder);
    for (const GarbageFile& file : c.files) {
        if (file.kind == GarbageFile::Kind::directory) {
            fs::create_directory(folder / file.name);
            writeFile(folder / file.name / "inside", file.contents);
        } else {
            writeFile(folder / file.name, file.contents);
        }
    }
}

struct Run {
    bool timedOut = false;
    bool tooLong = false; // stopped by the bound on what it may write
    int status = 0;       // as waitpid gives it
    std::string out;
    std::string err;
};

Run runProgram(const std::string& program, const fs::path& folder, const fs::path& scratch,
               const GarbageCase& c, std::chrono::seconds timeOut)
{
    const fs::path answers = scratch / "answers";
    const fs::path out = scratch / "out";
    const fs::path err = scratch / "err";
    writeFile(answers, c.answers);
    const std::string seed = std::to_string(c.programSeed);

    const pid_t child = fork();
    if (child == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const int in = open(answers.c_str(), O_RDONLY);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 ||
            chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        const rlimit mostWritten{mostBytesWritten, mostBytesWritten};
        setrlimit(RLIMIT_FSIZE, &mostWritten);
        std::signal(SIGXFSZ, SIG_DFL);
        setenv("LC_ALL", c.utf8 ? "C.UTF-8" : "C", 1);
        execl(program.c_str(), program.c_str(), "--seed", seed.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }

    // SIGCHLD is blocked (see main), so the wait wakes as soon as the child ends.
    Run run;
    const auto deadline = std::chrono::steady_clock::now() + timeOut;
    sigset_t childEnded;
    sigemptyset(&childEnded);
    sigaddset(&childEnded, SIGCHLD);
    while (waitpid(child, &run.status, WNOHANG) != child) {
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::nanoseconds(0)) {
            kill(child, SIGKILL);
            waitpid(child, &run.status, 0);
            run.timedOut = true;
            break;
        }
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
        const timespec wait{
            static_cast<time_t>(seconds.count()),
            static_cast<long>(
                std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count())};
        sigtimedwait(&childEnded, nullptr, &wait);
    }
    run.out = readFile(out);
    run.err = readFile(err);
    run.tooLong = run.out.size() >= mostBytesWritten || run.err.size() >= mostBytesWritten;
    return run;
}

std::size_t count(const std::string& text, std::string_view part)
{
    std::size_t found = 0;
    for (auto at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++found;
    }
    return found;
}

// A file the program wrote: nine whole numbers, each followed by one blank.
bool isCharacterFile(const std::string& contents)
{
    static const std::regex nineNumbers("(-?[0-9]+ ){9}");
    return std::regex_match(contents, nineNumbers);
}

// Whether standard error holds nothing but one line for each save that failed, saying why:
// "brannoch: cannot save NAME.brn: REASON", with no control byte of the name in it.
bool onlyWhySavesFailed(const Run& run)
{
    constexpr std::string_view start = "brannoch: cannot save ";
    std::size_t lines = 0;
    for (std::size_t at = 0; at < run.err.size(); ++lines) {
        const std::size_t reason = run.err.find(".brn: ", at);
        const std::size_t end = run.err.find('\n', reason);
        if (run.err.compare(at, start.size(), start) != 0 || reason == std::string::npos ||
            end == std::string::npos || end == reason + 6) {
            return false;
        }
        for (std::size_t i = at; i < end; ++i) {
            const auto byte = static_cast<unsigned char>(run.err[i]);
            if (byte < 0x20 || byte == 0x7F) {
                return false;
            }
        }
        at = end + 1;
    }
    return lines == count(run.out, "could not save ");
}

std::string describeStatus(const Run& run)
{
    if (run.tooLong) {
        return "wrote " + std::to_string(mostBytesWritten) +
               " bytes or more into its output or errors and was stopped";
    }
    if (run.timedOut) {
        return "did not end by itself (killed after the time-out)";
    }
    if (WIFSIGNALED(run.status)) {
        return std::string("was killed by signal ") + strsignal(WTERMSIG(run.status));
    }
    return "exited with status " + std::to_string(WEXITSTATUS(run.status));
}

// Everything wrong with one run, one line each.
std::vector<std::string> problemsOf(const Run& run, const Snapshot& before, const Snapshot& after)
{
    std::vector<std::string> problems;
    if (run.tooLong || run.timedOut || !WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
        problems.push_back("the program " + describeStatus(run));
    }
    if (!onlyWhySavesFailed(run)) {
        problems.push_back("standard error holds: " + run.err.substr(0, 400));
    }
    for (const auto& [name, was] : before) {
        const auto now = after.find(name);
        if (now == after.end()) {
            problems.push_back("'" + name + "' is gone");
        } else if (was[0] != now->second[0]) {
            problems.push_back("'" + name + "' changed its kind");
        } else if (name.find('/') != std::string::npos && was != now->second) {
            problems.push_back("'" + name + "' inside a folder changed");
        }
    }
    const bool saved = run.out.find("successfully saved") != std::string::npos;
    for (const auto& [name, is] : after) {
        const auto was = before.find(name);
        if (was != before.end() && was->second == is) {
            continue;
        }
        const bool brn =
            name.size() > 4 && name.ends_with(".brn") && name.find('/') == std::string::npos;
        if (!brn || is[0] != 'f') {
            problems.push_back("'" + name + "' was left in the folder");
        } else if (!isCharacterFile(is.substr(1))) {
            problems.push_back("'" + name + "' holds something else than nine numbers");
        } else if (!saved) {
            problems.push_back("'" + name + "' changed although nothing was saved");
        }
    }
    return problems;
}

// How much of the game the runs went through, counted from what they printed.
struct Figures {
    std::size_t runs = 0;
    std::size_t answerBytes = 0;
    std::size_t outputBytes = 0;
    std::map<std::string, std::size_t> events;
    std::map<std::string, std::size_t> prompts;
};

struct Pattern {
    std::string_view label;
    std::string_view text;
};

constexpr Pattern eventPatterns[] = {
    {"bouts finished", "\n**********\n\n"},
    {"wounds", " wound to area "},
    {"weapons beaten aside", " is beat aside! "},
    {"botches", "(also known as a fumble"},
    {"comas", "are now in a coma!"},
    {"draws for want of dice", "the bout is a draw*"},
    {"files loaded", " loaded successfully"},
    {"files damaged", " is damaged\n"},
    {"files missing", " does not exist\n"},
    {"saves written", "successfully saved "},
    {"saves refused", "could not save "},
};

constexpr Pattern promptPatterns[] = {
    {"first name", "what is player 1's name?: "},
    {"second name", "what is player 2's name?: "},
    {"load question", "try to open character files for these names (y/n) ?: "},
    {"combat pool", "enter the size of the combat pool of "},
    {"strength", "enter the size of the strength of "},
    {"toughness", "enter the size of the toughness of "},
    {"endurance", "enter the size of the endurance of "},
    {"health", "enter the size of the health of "},
    {"willpower", "enter the size of the willpower of "},
    {"reflex", "enter the size of the reflex of "},
    {"pause", "press any key to continue\n"},
    {"stance", " stance? : "},
    {"red or white", " throw a red(1) or a white(0)?: "},
    {"offensive technique", "\nwhat offensive technique does "},
    {"area of a cut or thrust", "\nwhich area(1-14)?: "},
    {"area of an evasive attack", "\nwhich area(1-7)?: "},
    {"dice to evade with", "\nhow many dice do you want to evade with "},
    {"offence dice", " want to put to offense out of "},
    {"defensive technique", "\nwhich defensive technique does "},
    {"kind of evasion", "\nwhat kind of evade do you wish to do?"},
    {"defence dice", " want to put to defense out of "},
    {"feint", "\n1.Not feinting"},
    {"feint target", "\nWhere is the new attack going?"},
    {"feint dice", "\nhow many additional dice do you wish to roll?"},
    {"pause after a bout", "press any key\n\n"},
    {"rematch", " face off again? (y/n)?: "},
    {"save question", "save character files for these names? (y/n)?: "},
};

void countRun(Figures& figures, const GarbageCase& c, const Run& run)
{
    ++figures.runs;
    figures.answerBytes += c.answers.size();
    figures.outputBytes += run.out.size();
    for (const Pattern& p : eventPatterns) {
        figures.events[std::string(p.label)] += count(run.out, p.text);
    }
    for (const Pattern& p : promptPatterns) {
        figures.prompts[std::string(p.label)] += count(run.out, p.text);
    }
    // A declined rematch ends after the save question or the save lines; the end
    // of the input adds a line break after whatever was printed last.
    static const std::regex afterSaving("(successfully saved|could not save) [^\n]*\n\n$");
    const std::string tail =
        run.out.substr(run.out.size() - std::min<std::size_t>(run.out.size(), 300));
    const bool declined = tail.ends_with("names? (y/n)?: ") || std::regex_search(tail, afterSaving);
    ++figures.events[declined ? "runs ended by a declined rematch"
                              : "runs ended by the end of the input"];
}

void printFigures(const Figures& figures, std::uint64_t seed, std::size_t failures)
{
    std::cout << "garbage soak, seed " << seed << ": " << figures.runs << " runs (each twice), "
              << figures.answerBytes << " bytes of answers, " << figures.outputBytes
              << " bytes printed per pass\n";
    for (const auto& [label, number] : figures.events) {
        std::cout << "  " << label << ": " << number << "\n";
    }
    std::size_t shown = 0;
    std::size_t kinds = 0;
    std::string missing;
    for (const auto& [label, number] : figures.prompts) {
        shown += number;
        if (number > 0) {
            ++kinds;
        } else {
            missing += (missing.empty() ? "" : ", ") + label;
        }
    }
    std::cout << "  prompts shown: " << shown << ", of " << figures.prompts.size() << " kinds "
              << kinds << (missing.empty() ? "" : " (never: " + missing + ")") << "\n";
    for (const auto& [label, number] : figures.prompts) {
        std::cout << "    " << label << ": " << number << "\n";
    }
    std::cout << "soak: " << figures.runs - failures << " passed, " << failures << " failed\n";
}

void keepForReplay(const fs::path& where, const GarbageCase& c)
{
    fs::create_directories(where);
    layOut(where / "folder", c);
    writeFile(where / "answers", c.answers);
    writeFile(where / "replay", "cd folder && LC_ALL=" + std::string(c.utf8 ? "C.UTF-8" : "C") +
                                    " brannoch --seed " + std::to_string(c.programSeed) +
                                    " < ../answers\n");
}

int usage()
{
    std::cerr
        << "usage: garbage_soak PROGRAM [--runs N] [--seed S] [--only K] [--time-out SECONDS]\n";
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        return usage();
    }
    const std::string program = fs::absolute(argv[1]).string();
    std::size_t runs = 100;
    std::uint64_t seed = static_cast<std::uint64_t>(std::time(nullptr));
    std::size_t first = 0;
    std::chrono::seconds timeOut(30);
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::uint64_t value = std::strtoull(argv[i + 1], nullptr, 10);
        if (option == "--runs") {
            runs = value;
        } else if (option == "--seed") {
            seed = value;
        } else if (option == "--only") {
            first = value;
            runs = 1;
        } else if (option == "--time-out") {
            timeOut = std::chrono::seconds(value);
        } else {
            return usage();
        }
    }
    if (argc % 2 != 0) {
        return usage();
    }

    sigset_t childEnded;
    sigemptyset(&childEnded);
    sigaddset(&childEnded, SIGCHLD);
    sigprocmask(SIG_BLOCK, &childEnded, nullptr);

    std::string scratchName = (fs::temp_directory_path() / "brannoch-soak-XXXXXX").string();
    if (mkdtemp(scratchName.data()) == nullptr) {
        std::perror("garbage_soak: mkdtemp");
        return 1;
    }
    const fs::path scratch = scratchName;
    const fs::path folder = scratch / "folder";

    Figures figures;
    std::size_t failures = 0;
    for (std::size_t k = first; k < first + runs; ++k) {
        const GarbageCase c = makeGarbageCase(seed, k);
        layOut(folder, c);
        const Snapshot before = snapshot(folder);
        const Run run = runProgram(program, folder, scratch, c, timeOut);
        const Snapshot after = snapshot(folder);
        std::vector<std::string> problems = problemsOf(run, before, after);

        // A run stopped at a bound is not run again: it would only be stopped again.
        const bool stopped = run.timedOut || run.tooLong;
        if (!stopped) {
            layOut(folder, c);
            const Run again = runProgram(program, folder, scratch, c, timeOut);
            if (again.timedOut || again.tooLong) {
                problems.push_back("the second time, the program " + describeStatus(again));
            } else {
                if (again.out != run.out) {
                    problems.push_back("the same case printed different bytes the second time");
                }
                if (snapshot(folder) != after) {
                    problems.push_back("the same case left a different folder the second time");
                }
            }
        }

        countRun(figures, c, run);
        if (runs >= 2000 && (k - first + 1) % 1000 == 0) {
            std::cout << "  ... " << k - first + 1 << " runs, " << failures << " failed\n"
                      << std::flush;
        }
        if (!problems.empty()) {
            ++failures;
            const fs::path kept = scratch / ("failed-" + std::to_string(k));
            keepForReplay(kept, c);
            std::cout << "run " << k << " of seed " << seed << " failed (case kept in "
                      << kept.string() << "):\n";
            for (const std::string& problem : problems) {
                std::cout << "  " << problem << "\n";
            }
        }
        // A program that prints for ever or hangs does so in case after case; the soak
        // ends here rather than spend a time-out on each of them.
        if (stopped) {
            std::cout << "the soak stops at the first run that had to be stopped\n";
            break;
        }
    }
    fs::remove(scratch / "answers");
    fs::remove(scratch / "out");
    fs::remove(scratch / "err");
    fs::remove_all(folder);
    if (failures == 0) {
        fs::remove_all(scratch);
    }
    printFigures(figures, seed, failures);
    return failures == 0 ? 0 : 1;
}
