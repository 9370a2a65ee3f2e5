// The balance simulation as a program: the character files checked and loaded, the
// bouts played with a progress line, and the figures printed in the format asked for.
#include "simulation/simulation_program.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>
#include <variant>

#include <sys/stat.h>

#include "core/console.h"
#include "core/whole_number.h"
#include "duel/character_file.h"
#include "simulation/balance_report.h"
#include "simulation/report_text.h"
#include "simulation/simulation.h"

namespace {

// The fighter a character file holds, named as the game would name it to load that
// file: the file's name without its folder and without ".brn".
std::string fighterName(const std::string& path)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    constexpr std::string_view extension = ".brn";
    if (name.ends_with(extension)) {
        name.resize(name.size() - extension.size());
    }
    return name;
}

// text in quotes, as shown on the screen, so a complaint stays one line.
std::string quoted(std::string text)
{
    return "'" + shownOnScreen(std::move(text)) + "'";
}

// Why the game could not take name as typed at its name prompt, if it could not.
std::optional<std::string> nameFault(const std::string& name)
{
    if (name.empty()) {
        return "names no fighter (a fighter is named by the file's name without '.brn')";
    }
    const bool oneWord =
        std::none_of(name.begin(), name.end(), [](char c) { return isWhiteSpace(c); });
    if (!oneWord || !canNameFile(name) || name.size() > maxNameBytes) {
        return "names its fighter " + quoted(name) +
               ", which the game cannot take: a name is one word of at most 95 bytes, "
               "without control characters or slashes";
    }
    return std::nullopt;
}

// The fighter of a character file, or the one line that says why it cannot be used.
std::variant<Fighter, std::string> loadFighter(const std::string& path)
{
    const std::string quotedPath = quoted(path);
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return "cannot read the character file " + quotedPath + ": " + std::strerror(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return quotedPath + " is a folder, not a character file";
    }
    if (!S_ISREG(status.st_mode)) {
        return quotedPath + " is not a regular file, so not a character file";
    }
    Fighter fighter;
    fighter.name = fighterName(path);
    if (const std::optional<std::string> fault = nameFault(fighter.name)) {
        return "the character file " + quotedPath + " " + *fault;
    }
    fighter.fileName = path;
    errno = 0;
    switch (loadCharacter(fighter)) {
    case LoadResult::missing:
        return "cannot read the character file " + quotedPath + ": " +
               std::strerror(errno != 0 ? errno : ENOENT);
    case LoadResult::damaged:
        return "the character file " + quotedPath +
               " is damaged: it must begin with nine whole numbers";
    case LoadResult::loaded:
        break;
    }
    return fighter;
}

// A pool or a health below 1 makes the game ask for the attributes at the keyboard.
std::optional<std::string> keyboardNeeded(const Fighter& fighter, const std::string& path,
                                          const std::optional<Sweep>& sweep, int number)
{
    struct Needed {
        int Fighter::*field;
        std::string_view name;
    };
    for (const Needed needed :
         {Needed{&Fighter::combatPool, "combat pool"}, Needed{&Fighter::health, "health"}}) {
        if (number == 1 && sweep && sweep->attribute.field == needed.field) {
            continue;
        }
        if (fighter.*needed.field < 1) {
            return "the character file " + quoted(path) + " gives a " + std::string(needed.name) +
                   " of " + std::to_string(fighter.*needed.field) +
                   ": below 1 the game asks for the attributes at the keyboard, and a "
                   "simulation has none";
        }
    }
    return std::nullopt;
}

// 1234567 as "1,234,567": a progress line is read at a glance.
std::string grouped(std::uint64_t value)
{
    std::string digits = std::to_string(value);
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, 1, ',');
    }
    return digits;
}

std::string durationText(double seconds)
{
    if (seconds < 100) {
        return std::to_string(static_cast<long long>(std::ceil(seconds))) + " s";
    }
    if (seconds < 100 * 60) {
        return std::to_string(static_cast<long long>(std::ceil(seconds / 60))) + " min";
    }
    if (seconds < 48 * 3600) {
        return std::to_string(static_cast<long long>(std::ceil(seconds / 3600))) + " h";
    }
    const double days = seconds / 86400;
    if (days < 1000) {
        return std::to_string(static_cast<long long>(std::ceil(days))) + " days";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.3g years", days / 365.25);
    return text;
}

// The line on standard error while a long run goes on: bouts done, rate, time left.
class ProgressLine {
  public:
    ProgressLine(const SimulationIo& io, std::uint64_t total) : io_(io), total_(total) {}

    void update(std::uint64_t done)
    {
        const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
        if (!io_.progress || seconds < 1.0) {
            return;
        }
        const double rate = static_cast<double>(done) / seconds;
        const long double left = static_cast<long double>(total_) - static_cast<long double>(done);
        const std::string remaining =
            rate > 0 ? durationText(static_cast<double>(left / static_cast<long double>(rate)))
                     : std::string("?");
        io_.err << "\r" << grouped(done) << " of " << grouped(total_) << " bouts, "
                << grouped(static_cast<std::uint64_t>(rate)) << " a second, about " << remaining
                << " left  " << std::flush;
        shown_ = true;
    }

    // Wipes the line before the figures come.
    void clear()
    {
        if (shown_) {
            io_.err << "\r\033[K" << std::flush;
            shown_ = false;
        }
    }

  private:
    using Clock = std::chrono::steady_clock;
    const SimulationIo& io_;
    std::uint64_t total_; // held at the most a count can hold
    Clock::time_point start_ = Clock::now();
    bool shown_ = false;
};

// Prints bout `bout` as the game prints it, after the command that replays it.
void showBout(const Matchup& matchup, std::uint32_t seed, std::uint64_t bout,
              const SimulationIo& io)
{
    const std::uint32_t duelSeed = boutSeed(seed, bout);
    io.out << replayCommand(duelSeed, matchup.seats) << "\n";
    std::istringstream noInput;
    Console console(noInput, io.out, nullptr, io.utf8);
    playMatchupBout(matchup, duelSeed, console);
    io.out.flush();
}

} // namespace

std::string replayCommand(std::uint32_t duelSeed, const std::array<Seat, 2>& seats)
{
    std::string command = "brannoch --seed " + std::to_string(duelSeed) + " --computer both";
    for (int fighter = 1; fighter <= 2; ++fighter) {
        if (seats[static_cast<std::size_t>(fighter - 1)] != Seat::smart) {
            command += " --policy" + std::to_string(fighter) + " " +
                       std::string(nameOf(seats[static_cast<std::size_t>(fighter - 1)]));
        }
    }
    return command;
}

int runSimulation(const SimulationOptions& options, const std::array<Seat, 2>& seats,
                  std::uint32_t seed, const SimulationIo& io)
{
    RunDescription run;
    run.seed = seed;
    run.bouts = options.bouts;
    run.files = options.files;
    run.sweep = options.sweep;
    run.utf8 = io.utf8;
    run.matchup.seats = seats;
    for (int number = 1; number <= 2; ++number) {
        const std::string& path = options.files[static_cast<std::size_t>(number - 1)];
        auto loaded = loadFighter(path);
        if (const std::string* complaint = std::get_if<std::string>(&loaded)) {
            io.err << "brannoch: " << *complaint << "\n";
            return 2;
        }
        Fighter& fighter = run.matchup.fighters[static_cast<std::size_t>(number - 1)];
        fighter = std::get<Fighter>(loaded);
        if (const auto complaint = keyboardNeeded(fighter, path, options.sweep, number)) {
            io.err << "brannoch: " << *complaint << "\n";
            return 2;
        }
    }

    if (options.showBout) {
        showBout(run.matchup, seed, *options.showBout, io);
        return 0;
    }

    const unsigned jobs = options.jobs.value_or(std::max(1u, std::thread::hardware_concurrency()));
    const std::int64_t values =
        options.sweep ? std::int64_t{options.sweep->high} - options.sweep->low + 1 : 1;
    // Every bout of every value of a sweep, held at the most a count can hold.
    const std::uint64_t total = options.bouts > UINT64_MAX / static_cast<std::uint64_t>(values)
                                    ? UINT64_MAX
                                    : options.bouts * static_cast<std::uint64_t>(values);
    ProgressLine progress(io, total);
    std::atomic<std::uint64_t> done{0};
    RunControl control;
    control.stop = io.stop;
    control.done = &done;
    control.whileWaiting = [&] { progress.update(done.load(std::memory_order_relaxed)); };

    std::vector<ReportRow> rows;
    for (std::int64_t i = 0; i < values; ++i) {
        ReportRow row;
        Matchup matchup = run.matchup;
        if (options.sweep) {
            row.value = static_cast<int>(options.sweep->low + i);
            matchup.fighters[0].*options.sweep->attribute.field = row.value;
        }
        row.tally = simulate(matchup, seed, options.bouts, jobs, control);
        const bool finished = row.tally.bouts == options.bouts;
        if (finished || row.tally.bouts > 0 || !options.sweep) {
            rows.push_back(std::move(row));
        }
        if (!finished) {
            run.partial = true;
            break;
        }
    }
    progress.clear();

    switch (options.format) {
    case SimulationOptions::Format::table:
        io.out << tableReport(run, rows);
        break;
    case SimulationOptions::Format::csv:
        io.out << csvReport(run, rows);
        break;
    case SimulationOptions::Format::json:
        io.out << jsonReport(run, rows);
        break;
    }
    io.out.flush();
    return run.partial ? 130 : 0;
}
