// Writing the figures of a balance simulation: shares with their 95 % intervals, bout
// lengths, how bouts ended, and where and how heavily each fighter was wounded.
#include "simulation/balance_report.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string_view>

#include <nlohmann/json.hpp>

#include "exchange/attack.h"
#include "simulation/report_text.h"

namespace {

// Formats into a 256-byte stack buffer first and only allocates when the text does not fit. A
// 300-character result makes the first call return 300, so a 301-byte string is written and then
// cut back to 300. A negative return from vsnprintf, a formatting error, gives an empty string.
[[gnu::format(printf, 1, 2)]] std::string printed(const char* format, ...)
{
    char buffer[256];
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf returns the full length the text needs, not counting the terminator, even when it
    // had to truncate into the buffer.
    const int size = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (size < 0) {
        return {};
    }
    // Strictly less, because the terminator takes a byte: a 256-character result would have been
    // cut to 255 in the buffer.
    if (static_cast<std::size_t>(size) < sizeof buffer) {
        return std::string(buffer, static_cast<std::size_t>(size));
    }
    // One byte more than the text so vsnprintf has room for its terminator; resize drops that byte
    // again afterwards.
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    // The first vsnprintf used up the argument list, so it must be started again before the second
    // pass.
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    text.resize(static_cast<std::size_t>(size));
    return text;
}

std::string number(std::uint64_t value)
{
    return std::to_string(value);
}

// Columns are lined up by characters on the screen, not bytes: a name may be UTF-8.
std::size_t width(std::string_view text)
{
    // Counts every byte that is not a UTF-8 continuation byte (top bits 10), so a character of
    // several bytes counts once. Each character is taken to fill one column.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Pads on the right up to columns. Text already as wide or wider is returned whole, never cut; the
// conditional keeps the unsigned subtraction from wrapping.
std::string left(std::string_view text, std::size_t columns)
{
    std::string padded(text);
    padded.append(columns > width(text) ? columns - width(text) : 0, ' ');
    return padded;
}

// Pads on the left, so numbers line up at their last digit; wider text is returned unchanged.
std::string right(std::string_view text, std::size_t columns)
{
    return std::string(columns > width(text) ? columns - width(text) : 0, ' ') + std::string(text);
}

// "61.2 %", or a dash where there is nothing to share out.
std::string percent(std::uint64_t count, std::uint64_t total)
{
    // No bouts means no share to compute; the dash also avoids dividing by zero.
    if (total == 0) {
        return "-";
    }
    return printed("%.1f %%", 100.0 * static_cast<double>(count) / static_cast<double>(total));
}

std::string interval(const Share& share, std::uint64_t total)
{
    if (total == 0) {
        return "-";
    }
    return printed("%.1f - %.1f %%", 100 * share.low, 100 * share.high);
}

// The places wounds are counted by: the locations attacks are aimed at, from the feet
// up as the attack menu lists them. Codes of no location (none aimed) count as other.
struct Locations {
    // Place names in the order first met by attack code, with "other" moved to the end by the
    // constructor.
    std::vector<std::string_view> names;
    // For each attack code, the index in names of the place its wounds are counted under; several
    // codes may share one place.
    std::array<std::size_t, attackCodes> of{};

    // A code whose place is already listed points at that entry. A new one gets the index
    // names.size() has before the push, which is its own slot.
    Locations()
    {
        for (int code = 0; code < attackCodes; ++code) {
            std::string_view name = targetLocation(code);
            if (name.empty()) {
                name = "other";
            }
            const auto found = std::find(names.begin(), names.end(), name);
            of[static_cast<std::size_t>(code)] = static_cast<std::size_t>(found - names.begin());
            if (found == names.end()) {
                names.push_back(name);
            }
        }
        // "other" first came from code 0; it belongs last.
        const std::size_t other = of[0];
        // Erasing "other" from its slot moves every later name down by one, and it is then
        // appended at the end, keeping the size. With names [other, feet, legs], feet 1→0, legs
        // 2→1 and other 0→2, matching [feet, legs, other].
        for (std::size_t& place : of) {
            place = place == other ? names.size() - 1 : place > other ? place - 1 : place;
        }
        names.erase(names.begin() + static_cast<std::ptrdiff_t>(other));
        names.push_back("other");
    }

    // Adds each code's wound count into its place's slot, so codes sharing a place are summed. The
    // result has one entry per name, in the same order as names.
    std::vector<std::uint64_t> count(const FighterCounts& counts) const
    {
        std::vector<std::uint64_t> wounds(names.size());
        for (std::size_t code = 0; code < counts.woundsByCode.size(); ++code) {
            wounds[of[code]] += counts.woundsByCode[code];
        }
        return wounds;
    }
};

// Built once, on the first call, and shared by the table, CSV and JSON writers, so all three list
// the same places in the same order.
const Locations& locations()
{
    static const Locations places;
    return places;
}

// One label per level bucket, in the order of woundsByLevel. These are also JSON keys, and after
// columnName they are CSV column names.
constexpr std::string_view levelNames[levelBuckets] = {"0 or below", "1", "2",
                                                       "3",          "4", "5 or more"};

// In the order of BoutEnd.
constexpr std::string_view endingNames[] = {"a wound that ends the bout", "a coma from blood loss",
                                            "a draw: no dice left to roll",
                                            "a counter's unfinished move"};
// Short keys for the same endings, in the same order, used for the CSV "ended_" columns and the
// JSON "ended" object.
constexpr std::string_view endingKeys[] = {"wound", "coma", "draw", "counter"};

// JSON keys indexed by the same outcome numbers as tally.outcomes.
constexpr std::string_view outcomeKeys[] = {"fighter1", "fighter2", "both", "neither"};
// The outcomes' columns in CSV, where "fighter1" alone would not say whether it is the
// name or the wins.
constexpr std::string_view outcomeColumns[] = {"fighter1_wins", "fighter2_wins", "both_fall",
                                               "neither_falls"};

// Parallel to attributeFields: the i-th name labels the i-th member. Both the fighter table and
// the CSV and JSON rely on that pairing.
constexpr std::string_view attributeNames[] = {"pool",   "strength",  "toughness", "endurance",
                                               "health", "willpower", "reflex"};
constexpr int Fighter::*attributeFields[] = {
    &Fighter::combatPool, &Fighter::strength,  &Fighter::toughness, &Fighter::endurance,
    &Fighter::health,     &Fighter::willpower, &Fighter::reflex};

// A fighter as the figures name it; two fighters of one name get their numbers.
std::string label(const RunDescription& run, int number)
{
    // number is 1 or 2. With equal names the labels become "Ann (1)" and "Ann (2)", so no table
    // has two columns or rows that read the same.
    const std::string& name = run.matchup.fighters[static_cast<std::size_t>(number - 1)].name;
    if (run.matchup.fighters[0].name == run.matchup.fighters[1].name) {
        return name + " (" + std::to_string(number) + ")";
    }
    return name;
}

std::string policyOf(const RunDescription& run, int number)
{
    return std::string(nameOf(run.matchup.seats[static_cast<std::size_t>(number - 1)]));
}

// The fighter a row played: fighter 1 with the swept value.
Fighter fighterOf(const RunDescription& run, const ReportRow& row, int number)
{
    // A copy, so the run's fighter keeps its file value; fighter 2 is never changed.
    Fighter fighter = run.matchup.fighters[static_cast<std::size_t>(number - 1)];
    if (run.sweep && number == 1) {
        fighter.*run.sweep->attribute.field = row.value;
    }
    return fighter;
}

std::string outcomeName(const RunDescription& run, int outcome)
{
    // default covers neitherFalls and any number past the three named cases.
    switch (outcome) {
    case firstWins:
        return label(run, 1) + " wins";
    case secondWins:
        return label(run, 2) + " wins";
    case bothFall:
        return "both fall";
    default:
        return "neither falls";
    }
}

// Shares in percent with as many decimals as the interval of the main one is narrow:
// "61 % ± 1 %", or "61.2 % ± 0.4 %" once it is narrower than a point.
struct Glance {
    // 0 or 1, chosen by atAGlance from the width of the main interval.
    int decimals = 0;
    // Divides without a guard; tableReport calls atAGlance only when the tally has bouts.
    std::string share(std::uint64_t count, std::uint64_t total) const
    {
        return printed("%.*f %%", decimals,
                       100.0 * static_cast<double>(count) / static_cast<double>(total));
    }
};

// The main share with "± 1 %" where the interval reaches as far either side of it as
// the figures show; otherwise, as with few bouts or a share near 0 or 100 %, with the
// interval itself.
std::string atAGlance(const RunDescription& run, const Tally& tally)
{
    // Distances from fighter 1's win share to each end of its interval, in percentage points; near
    // 0 or 100 % they differ widely.
    const Share first = shareOf(tally.outcomes[firstWins], tally.bouts);
    const double below = 100 * (first.share - first.low);
    const double above = 100 * (first.high - first.share);
    const double half = std::max(below, above);
    // Half-widths of 0.95 or more print as at least "1 %" with no decimals; narrower ones get one
    // decimal. With half 0.4 the line reads "61.2 % ± 0.4 %".
    const Glance glance{half >= 0.95 ? 0 : 1};
    const std::uint64_t n = tally.bouts;
    const std::string belowText = printed("%.*f %%", glance.decimals, below);
    // The "±" form is used only when both distances print the same at the chosen decimals. Below
    // 1.02 and above 0.98 both print "1 %". Below 0.3 and above 1.4 print "0 %" and "1 %", so the
    // interval is shown instead.
    const std::string spread = belowText == printed("%.*f %%", glance.decimals, above)
                                   ? (run.utf8 ? " \u00B1 " : " +/- ") +
                                         printed("%.*f %%", glance.decimals, half) +
                                         " of the bouts ("
                                   : " of the bouts, 95 % interval " +
                                         printed("%.*f - %.*f %%", glance.decimals, 100 * first.low,
                                                 glance.decimals, 100 * first.high) +
                                         " (";
    // All four shares use the main share's decimals, so the line reads evenly; they may not add to
    // exactly 100 after rounding.
    return label(run, 1) + " wins " + glance.share(tally.outcomes[firstWins], n) + spread +
           label(run, 2) + " wins " + glance.share(tally.outcomes[secondWins], n) + ", both fall " +
           glance.share(tally.outcomes[bothFall], n) + ", neither falls " +
           glance.share(tally.outcomes[neitherFalls], n) + ")\n";
}

std::string repeatHint(const RunDescription& run)
{
    // A run stopped early says under it which command repeats its figures.
    if (run.partial) {
        return printed("seed %u", run.seed);
    }
    // For a partial run, the commands that repeat exactly its counted bouts come from partialLines
    // instead.
    return printed("seed %u (--seed %u repeats the run)", run.seed, run.seed);
}

// The command line that plays the first bouts of the run again, for values low to
// high of a sweep, and so prints the figures of those bouts.
std::string repeatCommand(const RunDescription& run, std::uint64_t bouts, int low, int high)
{
    // File names pass through shellWord so the line can be pasted into a shell. bouts may be fewer
    // than the run asked for, so that only the counted bouts are played again.
    std::string command = "brannoch --simulate " + number(bouts) + " " + shellWord(run.files[0]) +
                          " " + shellWord(run.files[1]) + printed(" --seed %u", run.seed);
    for (int fighter = 1; fighter <= 2; ++fighter) {
        const Seat seat = run.matchup.seats[static_cast<std::size_t>(fighter - 1)];
        // Only seats other than smart are spelled out on the line.
        if (seat != Seat::smart) {
            command += " --policy" + std::to_string(fighter) + " " + std::string(nameOf(seat));
        }
    }
    if (run.sweep) {
        // low and high may differ from the run's own sweep range. partialLines asks for the values
        // played to the end, or for the one value it stopped at.
        command += " --sweep " + std::string(run.sweep->attribute.name) + "=" +
                   std::to_string(low) + ".." + std::to_string(high);
    }
    return "    " + command + "\n";
}

// A run stopped early counts only its bouts from bout 0 up to the first that did not
// finish, the bouts a later run plays first; the commands that play exactly those.
std::string partialLines(const RunDescription& run, const std::vector<ReportRow>& rows)
{
    if (!run.sweep) {
        // Without a sweep there is at most one row, and its tally holds the bouts that finished in
        // order from bout 0.
        const std::uint64_t done = rows.empty() ? 0 : rows.front().tally.bouts;
        std::string text =
            "PARTIAL: stopped after " + number(done) + " of " + number(run.bouts) + " bouts";
        // Nothing counted, so there is nothing to repeat.
        if (done == 0) {
            return text + "\n";
        }
        return text + ": the figures are those of bouts 0 to " + number(done - 1) +
               ", and this repeats them:\n" + repeatCommand(run, done, 0, 0);
    }
    // The values played to the end, and the value the run stopped at.
    const std::string attribute(run.sweep->attribute.name);
    // The last row holds all its bouts, so the run stopped between values, before the next value
    // began.
    const bool lastWhole = !rows.empty() && rows.back().tally.bouts == run.bouts;
    // With no rows the run stopped at the first value. After a whole row it stopped at the next
    // value; otherwise it stopped at the value of the last, partly played row.
    const int stoppedAt = rows.empty() ? run.sweep->low
                          : lastWhole  ? rows.back().value + 1
                                       : rows.back().value;
    // Bouts counted at the value stopped at: none after a whole row or with no rows.
    const std::uint64_t done = lastWhole || rows.empty() ? 0 : rows.back().tally.bouts;
    // At least one value before stoppedAt was played to the end. Sweep 3..8 with 1000 bouts, rows
    // 3 and 4 whole and row 5 at 420: stoppedAt 5, done 420, whole.
    const bool whole = stoppedAt > run.sweep->low;
    std::string text = "PARTIAL: stopped at " + attribute + " " + std::to_string(stoppedAt) +
                       " after " + number(done) + " of its " + number(run.bouts) + " bouts";
    // Nothing finished at all, so no command is offered.
    if (!whole && done == 0) {
        return text + "\n";
    }
    // A single whole value is named alone ("3"); several as a range ("3 to 4").
    const std::string values =
        stoppedAt - 1 == run.sweep->low
            ? std::to_string(run.sweep->low)
            : std::to_string(run.sweep->low) + " to " + std::to_string(stoppedAt - 1);
    // When done is 0 the subtraction wraps, but this text is used only in the branches where done
    // is above 0.
    const std::string bouts = "bouts 0 to " + number(done - 1);
    // Whole values plus part of the next need two commands: one replays values low to stoppedAt-1
    // with all bouts, one replays done bouts at stoppedAt. In the 3..8 example these are 1000
    // bouts over 3..4 and 420 bouts at 5..5.
    if (whole && done > 0) {
        return text + ": the figures are those of " + attribute + " " + values + " and of " +
               bouts + " at " + std::to_string(stoppedAt) + ", and these repeat them:\n" +
               repeatCommand(run, run.bouts, run.sweep->low, stoppedAt - 1) +
               repeatCommand(run, done, stoppedAt, stoppedAt);
    }
    if (whole) {
        return text + ": the figures are those of " + attribute + " " + values +
               ", and this repeats them:\n" +
               repeatCommand(run, run.bouts, run.sweep->low, stoppedAt - 1);
    }
    return text + ": the figures are those of " + bouts + ", and this repeats them:\n" +
           repeatCommand(run, done, stoppedAt, stoppedAt);
}

// The fighters' values, one line each; the swept value shows its range.
void fighterTable(std::string& text, const RunDescription& run)
{
    // One cell per attribute for each fighter; fighter 1's swept attribute shows "low..high" in
    // place of its file value.
    std::vector<std::string> cells[2];
    std::size_t nameWidth = 8;
    for (int number = 1; number <= 2; ++number) {
        const Fighter& fighter = run.matchup.fighters[static_cast<std::size_t>(number - 1)];
        // The name column is at least 8 wide and two wider than the longest label.
        nameWidth = std::max(nameWidth, width(label(run, number)) + 2);
        for (const auto field : attributeFields) {
            const bool swept = run.sweep && number == 1 && run.sweep->attribute.field == field;
            cells[number - 1].push_back(swept ? printed("%d..%d", run.sweep->low, run.sweep->high)
                                              : std::to_string(fighter.*field));
        }
    }
    std::vector<std::size_t> widths;
    text += "   " + left("fighter", nameWidth) + left("policy", 8);
    for (std::size_t i = 0; i < std::size(attributeNames); ++i) {
        // Each column fits its heading and both cells, plus one, so right-aligned neighbours
        // always keep a space between them.
        widths.push_back(
            std::max({attributeNames[i].size(), width(cells[0][i]), width(cells[1][i])}) + 1);
        text += right(attributeNames[i], widths.back());
    }
    text += "\n";
    for (int number = 1; number <= 2; ++number) {
        text += printed("%d  ", number) + left(label(run, number), nameWidth) +
                left(policyOf(run, number), 8);
        for (std::size_t i = 0; i < widths.size(); ++i) {
            text += right(cells[number - 1][i], widths[i]);
        }
        text += "\n";
    }
}

void outcomeTable(std::string& text, const RunDescription& run, const Tally& tally)
{
    // Wide enough for "fighter wins" lines built from long names, with two spaces of margin.
    std::size_t nameWidth = 16;
    for (int outcome = 0; outcome < outcomeCount; ++outcome) {
        nameWidth = std::max(nameWidth, width(outcomeName(run, outcome)) + 2);
    }
    text +=
        left("outcome", nameWidth) + right("bouts", 12) + right("share", 10) + "   95 % interval\n";
    for (int outcome = 0; outcome < outcomeCount; ++outcome) {
        const std::uint64_t count = tally.outcomes[static_cast<std::size_t>(outcome)];
        // percent and interval print dashes when the tally has no bouts.
        text += left(outcomeName(run, outcome), nameWidth) + right(number(count), 12) +
                right(percent(count, tally.bouts), 10) + "   " +
                interval(shareOf(count, tally.bouts), tally.bouts) + "\n";
    }
}

void lengthLine(std::string& text, const Tally& tally)
{
    // Checked first, so lengthsOf is only used for the text when some bout finished.
    if (tally.bouts == 0) {
        text += "bout length in passes: no bout finished\n";
        return;
    }
    const Lengths lengths = lengthsOf(tally.passes);
    text += printed("bout length in passes: mean %.2f, median %llu, 90th percentile %llu\n",
                    lengths.mean, static_cast<unsigned long long>(lengths.median),
                    static_cast<unsigned long long>(lengths.ninetieth));
}

void endingTable(std::string& text, const Tally& tally)
{
    text += left("how the bouts ended", 32) + right("bouts", 12) + right("share", 10) + "\n";
    // endingNames is indexed by the position in tally.endings, so both must keep the order of
    // BoutEnd.
    for (std::size_t i = 0; i < tally.endings.size(); ++i) {
        text += left(endingNames[i], 32) + right(number(tally.endings[i]), 12) +
                right(percent(tally.endings[i], tally.bouts), 10) + "\n";
    }
}

// What happened to each fighter: a column each, and the wounds in it are those the
// fighter took.
void woundTable(std::string& text, const RunDescription& run, const Tally& tally)
{
    // first is the width of the row labels; each fighter column is at least 16 and fits the longer
    // "taken by" heading plus two.
    constexpr std::size_t first = 30;
    const std::string takenBy[] = {"taken by " + label(run, 1), "taken by " + label(run, 2)};
    const std::size_t column =
        std::max<std::size_t>(16, std::max(width(takenBy[0]), width(takenBy[1])) + 2);
    const FighterCounts* counts[] = {&tally.fighters[0], &tally.fighters[1]};
    // Writes one row: the label, then cell applied to each fighter's counts, right-aligned in its
    // column.
    const auto line = [&](std::string_view name, auto cell) {
        text += left(name, first);
        for (int f = 0; f < 2; ++f) {
            text += right(cell(*counts[f]), column);
        }
        text += "\n";
    };
    text += left("", first) + right(label(run, 1), column) + right(label(run, 2), column) + "\n";
    // Falls are shares of all bouts; the place and level rows below are shares of the fighter's
    // own wounds.
    line("fell to a wound (of bouts)",
         [&](const FighterCounts& c) { return percent(c.fellToWound, tally.bouts); });
    line("fell into a coma (of bouts)",
         [&](const FighterCounts& c) { return percent(c.fellIntoComa, tally.bouts); });
    line("wounds taken", [&](const FighterCounts& c) { return number(c.wounds); });
    line("  in a bout, on average", [&](const FighterCounts& c) {
        return tally.bouts == 0 ? std::string("-")
                                : printed("%.2f", static_cast<double>(c.wounds) /
                                                      static_cast<double>(tally.bouts));
    });
    text += left("where the wounds landed", first) + right(takenBy[0], column) +
            right(takenBy[1], column) + "\n";
    const Locations& places = locations();
    const std::vector<std::uint64_t> byPlace[] = {places.count(*counts[0]),
                                                  places.count(*counts[1])};
    for (std::size_t place = 0; place < places.names.size(); ++place) {
        // "other" is listed only when some wound landed there; every named place is listed even at
        // zero.
        if (places.names[place] == "other" && byPlace[0][place] == 0 && byPlace[1][place] == 0) {
            continue;
        }
        text += left("  " + std::string(places.names[place]), first);
        for (int f = 0; f < 2; ++f) {
            // The denominator is that fighter's wounds, so each column adds to about 100 %; with
            // no wounds percent prints a dash.
            text += right(percent(byPlace[f][place], counts[f]->wounds), column);
        }
        text += "\n";
    }
    text += left("how heavy they were (level)", first) + right(takenBy[0], column) +
            right(takenBy[1], column) + "\n";
    for (int level = 0; level < levelBuckets; ++level) {
        line("  " + std::string(levelNames[level]), [&](const FighterCounts& c) {
            return percent(c.woundsByLevel[static_cast<std::size_t>(level)], c.wounds);
        });
    }
}

// A share as a bar of block characters, an eighth of a cell at a time; '#' a cell at
// a time where the terminal cannot show them.
std::string bar(double share, bool utf8)
{
    // A full bar is 25 cells of 8 eighths. 0.61 gives lround(122), 15 full blocks and a block 2
    // eighths wide. The share is clamped so the bar never runs past 25 cells or goes below
    // nothing.
    constexpr int cells = 25;
    const int eighths = static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * cells * 8));
    if (!utf8) {
        // Rounds to the nearest whole cell: (122 + 4) / 8 gives 15 '#'.
        return std::string(static_cast<std::size_t>((eighths + 4) / 8), '#');
    }
    // parts[k] is a block k eighths wide; parts[0] is empty, so a share landing on a whole cell
    // adds nothing after the full blocks.
    constexpr std::string_view parts[] = {"",       "\u258F", "\u258E", "\u258D",
                                          "\u258C", "\u258B", "\u258A", "\u2589"};
    std::string drawn;
    for (int i = 0; i < eighths / 8; ++i) {
        drawn += "\u2588";
    }
    drawn += parts[eighths % 8];
    return drawn;
}

// The heading of the bars, which is their scale too: "0 % ── Ann wins ─── 100 %" spans
// the 25 cells of a full bar; a name too long for that gets the words alone.
std::string barHeading(const std::string& name, bool utf8)
{
    // ends counts "0 % " and " 100 %", 10 characters. The +2 keeps at least two rule characters
    // around the name.
    constexpr std::size_t cells = 25;
    const std::string middle = " " + name + " wins ";
    const std::size_t ends = std::string_view("0 % ").size() + std::string_view(" 100 %").size();
    if (width(middle) + ends + 2 > cells) {
        return name + " wins, bar 0 to 100 %";
    }
    // For "Ann", middle is 10 wide, so rule is 25 - 10 - 10 = 5 characters.
    const std::size_t rule = cells - ends - width(middle);
    std::string heading = "0 % ";
    for (std::size_t i = 0; i < rule; ++i) {
        // The name goes in before rule character rule/2. With rule 5 that gives 2 characters
        // before it and 3 after, so the heading is 4 + 2 + 10 + 3 + 6 = 25 wide.
        heading += i == rule / 2 ? middle : "";
        heading += utf8 ? "\u2500" : "-";
    }
    return heading + " 100 %";
}

void sweepTable(std::string& text, const RunDescription& run, const std::vector<ReportRow>& rows)
{
    const std::string_view attribute = run.sweep->attribute.name;
    // Wide enough for the attribute name or the longest value, plus one space.
    std::size_t valueWidth = attribute.size() + 1;
    for (const ReportRow& row : rows) {
        valueWidth = std::max(valueWidth, std::to_string(row.value).size() + 1);
    }
    // The label plus " wins" takes five characters; the other two leave a gap before the column,
    // and the column is never under 10.
    const std::size_t firstWidth = std::max<std::size_t>(10, width(label(run, 1)) + 7);
    const std::size_t secondWidth = std::max<std::size_t>(10, width(label(run, 2)) + 7);
    text += right(attribute, valueWidth) + right(label(run, 1) + " wins", firstWidth) + "  " +
            left("95 % interval", 14) + right(label(run, 2) + " wins", secondWidth) +
            right("passes", 8) + "  " + barHeading(label(run, 1), run.utf8) + "\n";
    for (const ReportRow& row : rows) {
        const Tally& tally = row.tally;
        const Share share = shareOf(tally.outcomes[firstWins], tally.bouts);
        text += right(std::to_string(row.value), valueWidth) +
                right(percent(tally.outcomes[firstWins], tally.bouts), firstWidth) + "  " +
                left(interval(share, tally.bouts), 14) +
                right(percent(tally.outcomes[secondWins], tally.bouts), secondWidth) +
                right(tally.bouts == 0 ? std::string("-")
                                       : printed("%.1f", lengthsOf(tally.passes).mean),
                      8);
        // share.share, not a rounded percent, so the bar shows what the interval is built around.
        const std::string drawn = bar(share.share, run.utf8);
        // A share too small for even an eighth draws nothing, and the line gets no trailing
        // spaces.
        text += (drawn.empty() ? "" : "  " + drawn) + "\n";
    }
}

} // namespace

// Headings and files, any partial notice, then the at-a-glance line, the fighter table, and either
// the sweep table or the four tables of a single run.
std::string tableReport(const RunDescription& run, const std::vector<ReportRow>& rows)
{
    std::string text;
    if (run.sweep) {
        text += label(run, 1) + "'s " + std::string(run.sweep->attribute.name) + " from " +
                std::to_string(run.sweep->low) + " to " + std::to_string(run.sweep->high) +
                " against " + label(run, 2) + ": " + number(run.bouts) + " bouts at each value, " +
                repeatHint(run) + "\n";
    } else {
        text += label(run, 1) + " against " + label(run, 2) + ": " + number(run.bouts) +
                " bouts, " + repeatHint(run) + "\n";
    }
    text += "fighters from " + shownOnScreen(run.files[0]) + " and " + shownOnScreen(run.files[1]) +
            "\n";
    if (run.partial) {
        text += partialLines(run, rows);
    }
    text += "\n";
    // The at-a-glance line needs a row with finished bouts, since Glance divides by the bout
    // count.
    if (!run.sweep && !rows.empty()) {
        const Tally& tally = rows.front().tally;
        if (tally.bouts == 0) {
            text += "no bout finished\n\n";
        } else {
            text += atAGlance(run, tally) + "\n";
        }
    }
    fighterTable(text, run);
    text += "\n";
    if (run.sweep) {
        sweepTable(text, run, rows);
        return text;
    }
    // With no rows the tables are drawn from a default Tally.
    const Tally empty;
    const Tally& tally = rows.empty() ? empty : rows.front().tally;
    outcomeTable(text, run, tally);
    text += "\n";
    lengthLine(text, tally);
    text += "\n";
    endingTable(text, tally);
    text += "\n";
    woundTable(text, run, tally);
    return text;
}

namespace {

// A cell of text: valid UTF-8 (see validUtf8), in quotes where it holds a comma, a
// quote or a line end.
std::string csvField(std::string_view bytes)
{
    // The search and the quoting act on the cleaned text. Inner quotes are doubled, so a"b becomes
    // "a""b".
    const std::string text = validUtf8(bytes);
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quotedText = "\"";
    for (const char c : text) {
        quotedText += c;
        if (c == '"') {
            quotedText += '"';
        }
    }
    return quotedText + "\"";
}

// Spaces and slashes become underscores: "0 or below" becomes "0_or_below", and "5 or more"
// becomes "5_or_more".
std::string columnName(std::string_view words)
{
    std::string name(words);
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == ' ' || c == '/'; }, '_');
    return name;
}

std::string fraction(double value)
{
    return printed("%.6f", value);
}

} // namespace

// One line per row, with the header built in exactly the order the cells are pushed below. A
// column added in one place must be added in the other, or every later cell shifts under the wrong
// name.
std::string csvReport(const RunDescription& run, const std::vector<ReportRow>& rows)
{
    // Each column named once, so that a reader that keys cells by the header finds them all.
    std::vector<std::string> header = {"seed",          "bouts",         "partial",
                                       "fighter1_name", "fighter2_name", "policy1",
                                       "policy2",       "attribute",     "value"};
    for (const std::string_view name : attributeNames) {
        header.push_back("fighter1_" + std::string(name));
    }
    for (const std::string_view name : attributeNames) {
        header.push_back("fighter2_" + std::string(name));
    }
    for (const std::string_view column : outcomeColumns) {
        header.push_back(std::string(column));
    }
    for (const std::string_view column : outcomeColumns) {
        for (const char* part : {"_share", "_low", "_high"}) {
            header.push_back(std::string(column) + part);
        }
    }
    for (const char* name : {"passes_mean", "passes_median", "passes_p90"}) {
        header.push_back(name);
    }
    for (const std::string_view key : endingKeys) {
        header.push_back("ended_" + std::string(key));
    }
    const Locations& places = locations();
    for (int f = 1; f <= 2; ++f) {
        const std::string prefix = "fighter" + std::to_string(f) + "_";
        for (const char* name : {"fell_wound", "fell_coma", "wounds"}) {
            header.push_back(prefix + name);
        }
        for (const std::string_view place : places.names) {
            header.push_back(prefix + "at_" + columnName(place));
        }
        for (const std::string_view level : levelNames) {
            header.push_back(prefix + "level_" + columnName(level));
        }
    }

    std::string text;
    for (std::size_t i = 0; i < header.size(); ++i) {
        text += (i == 0 ? "" : ",") + header[i];
    }
    text += "\n";
    for (const ReportRow& row : rows) {
        const Tally& tally = row.tally;
        // Every row repeats the run's seed, names and policies so it can be read alone. Attribute
        // and value are empty cells without a sweep.
        std::vector<std::string> cells = {std::to_string(run.seed),
                                          number(tally.bouts),
                                          run.partial ? "yes" : "no",
                                          csvField(label(run, 1)),
                                          csvField(label(run, 2)),
                                          policyOf(run, 1),
                                          policyOf(run, 2),
                                          run.sweep ? std::string(run.sweep->attribute.name) : "",
                                          run.sweep ? std::to_string(row.value) : ""};
        for (int f = 1; f <= 2; ++f) {
            // fighterOf gives fighter 1 the row's swept value, so each row shows the values that
            // were played.
            const Fighter fighter = fighterOf(run, row, f);
            for (const auto field : attributeFields) {
                cells.push_back(std::to_string(fighter.*field));
            }
        }
        for (const std::uint64_t count : tally.outcomes) {
            cells.push_back(number(count));
        }
        // Share, low and high for each outcome, in the same order as outcomeColumns; all are empty
        // cells when no bout finished.
        for (const std::uint64_t count : tally.outcomes) {
            const Share share = shareOf(count, tally.bouts);
            for (const double value : {share.share, share.low, share.high}) {
                cells.push_back(tally.bouts == 0 ? "" : fraction(value));
            }
        }
        // Pass statistics are empty cells when no bout finished, matching the "-" of the table
        // report.
        const Lengths lengths = lengthsOf(tally.passes);
        cells.push_back(tally.bouts == 0 ? "" : printed("%.4f", lengths.mean));
        cells.push_back(tally.bouts == 0 ? "" : number(lengths.median));
        cells.push_back(tally.bouts == 0 ? "" : number(lengths.ninetieth));
        for (const std::uint64_t count : tally.endings) {
            cells.push_back(number(count));
        }
        // The fighters in tally order, as the header's fighter1_ and fighter2_ groups;
        // places.count gives one value per at_ column in the names order.
        for (const FighterCounts& counts : tally.fighters) {
            cells.push_back(number(counts.fellToWound));
            cells.push_back(number(counts.fellIntoComa));
            cells.push_back(number(counts.wounds));
            for (const std::uint64_t count : places.count(counts)) {
                cells.push_back(number(count));
            }
            for (const std::uint64_t count : counts.woundsByLevel) {
                cells.push_back(number(count));
            }
        }
        for (std::size_t i = 0; i < cells.size(); ++i) {
            text += (i == 0 ? "" : ",") + cells[i];
        }
        text += "\n";
    }
    return text;
}

namespace {

// The JSON document keeps its members in the order they are written.
using Json = nlohmann::ordered_json;

// A share or a mean to six decimals, as the figures are worth.
double sixDecimals(double value)
{
    // Rounds half away from zero at the sixth decimal: 0.6123456 becomes 0.612346.
    return std::round(value * 1e6) / 1e6;
}

// A name or a file name: as valid UTF-8 under key, and where that is not its bytes,
// the bytes themselves as hex under key_bytes, so that nothing is lost.
void textMember(Json& object, const std::string& key, std::string_view bytes)
{
    // key_bytes appears only when validUtf8 changed something, so a reader can still get the exact
    // bytes back.
    const std::string text = validUtf8(bytes);
    object[key] = text;
    if (text != bytes) {
        object[key + "_bytes"] = hexBytes(bytes);
    }
}

Json fighterJson(const RunDescription& run, const Fighter& fighter, int number)
{
    // The fighter as read from its file; in a sweep the swept values are in the rows instead.
    Json object = Json::object();
    textMember(object, "name", fighter.name);
    textMember(object, "file", run.files[static_cast<std::size_t>(number - 1)]);
    object["policy"] = policyOf(run, number);
    for (std::size_t i = 0; i < std::size(attributeFields); ++i) {
        object[std::string(attributeNames[i])] = fighter.*attributeFields[i];
    }
    return object;
}

// The figures of one run or one value of a sweep, as members of object.
void figuresJson(Json& object, const Tally& tally)
{
    object["bouts"] = tally.bouts;
    Json outcomes = Json::object();
    Json shares = Json::object();
    for (std::size_t i = 0; i < tally.outcomes.size(); ++i) {
        const std::string key(outcomeKeys[i]);
        outcomes[key] = tally.outcomes[i];
        // With no bouts each share is null rather than a number, while the count itself is still
        // written.
        if (tally.bouts == 0) {
            shares[key] = nullptr;
            continue;
        }
        const Share share = shareOf(tally.outcomes[i], tally.bouts);
        shares[key] = Json{{"share", sixDecimals(share.share)},
                           {"low", sixDecimals(share.low)},
                           {"high", sixDecimals(share.high)}};
    }
    object["outcomes"] = std::move(outcomes);
    object["shares"] = std::move(shares);

    const Lengths lengths = lengthsOf(tally.passes);
    Json passes = Json::object();
    passes["mean"] = tally.bouts > 0 ? Json(sixDecimals(lengths.mean)) : Json(nullptr);
    passes["median"] = tally.bouts > 0 ? Json(lengths.median) : Json(nullptr);
    passes["p90"] = tally.bouts > 0 ? Json(lengths.ninetieth) : Json(nullptr);
    Json counts = Json::object();
    // Only lengths that occurred are written, keyed by their pass count as text, since JSON keys
    // must be strings.
    for (std::size_t k = 0; k < tally.passes.size(); ++k) {
        if (tally.passes[k] != 0) {
            counts[std::to_string(k)] = tally.passes[k];
        }
    }
    passes["counts"] = std::move(counts);
    object["passes"] = std::move(passes);

    Json endings = Json::object();
    for (std::size_t i = 0; i < tally.endings.size(); ++i) {
        endings[std::string(endingKeys[i])] = tally.endings[i];
    }
    object["ended"] = std::move(endings);

    Json wounds = Json::array();
    const Locations& places = locations();
    for (std::size_t f = 0; f < tally.fighters.size(); ++f) {
        const FighterCounts& counts = tally.fighters[f];
        Json fighter = Json::object();
        // Fighters are numbered from 1, as in the labels and the CSV columns.
        fighter["fighter"] = f + 1;
        fighter["fellToWound"] = counts.fellToWound;
        fighter["fellIntoComa"] = counts.fellIntoComa;
        fighter["wounds"] = counts.wounds;
        Json where = Json::object();
        const std::vector<std::uint64_t> byPlace = places.count(counts);
        // Every place is written, "other" included, even at zero, so the keys match in every row.
        for (std::size_t place = 0; place < places.names.size(); ++place) {
            where[std::string(places.names[place])] = byPlace[place];
        }
        fighter["locations"] = std::move(where);
        Json heavy = Json::object();
        for (std::size_t level = 0; level < counts.woundsByLevel.size(); ++level) {
            heavy[std::string(levelNames[level])] = counts.woundsByLevel[level];
        }
        fighter["levels"] = std::move(heavy);
        wounds.push_back(std::move(fighter));
    }
    object["wounds"] = std::move(wounds);
}

} // namespace

std::string jsonReport(const RunDescription& run, const std::vector<ReportRow>& rows)
{
    // ordered_json keeps members in the order set here: seed, partial, then the run or the sweep.
    Json top = Json::object();
    top["seed"] = run.seed;
    top["partial"] = run.partial;
    Json fighters = Json::array();
    for (int number = 1; number <= 2; ++number) {
        fighters.push_back(
            fighterJson(run, run.matchup.fighters[static_cast<std::size_t>(number - 1)], number));
    }
    if (!run.sweep) {
        // "requested" is the number of bouts asked for; figuresJson then adds "bouts", the number
        // actually counted.
        top["requested"] = run.bouts;
        top["fighters"] = std::move(fighters);
        const Tally empty;
        figuresJson(top, rows.empty() ? empty : rows.front().tally);
    } else {
        // In a sweep, "bouts" is the number asked for at each value; each row carries its own
        // counted "bouts".
        top["bouts"] = run.bouts;
        top["fighters"] = std::move(fighters);
        Json sweep = Json::object();
        sweep["attribute"] = std::string(run.sweep->attribute.name);
        sweep["from"] = run.sweep->low;
        sweep["to"] = run.sweep->high;
        Json list = Json::array();
        for (const ReportRow& row : rows) {
            Json object = Json::object();
            object["value"] = row.value;
            figuresJson(object, row.tally);
            list.push_back(std::move(object));
        }
        sweep["rows"] = std::move(list);
        top["sweep"] = std::move(sweep);
    }
    // Every text in the document is valid UTF-8 by now, so the strict writer never
    // meets a byte it would refuse.
    return top.dump(2) + "\n";
}
