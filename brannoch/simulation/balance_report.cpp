// Writing the figures of a balance simulation: shares with their 95 % intervals, bout
// lengths, how bouts ended, and where and how heavily each fighter was wounded.
#include "simulation/balance_report.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "exchange/attack.h"

namespace {

[[gnu::format(printf, 1, 2)]] std::string printed(const char* format, ...)
{
    char buffer[256];
    va_list arguments;
    va_start(arguments, format);
    const int size = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (size < 0) {
        return {};
    }
    if (static_cast<std::size_t>(size) < sizeof buffer) {
        return std::string(buffer, static_cast<std::size_t>(size));
    }
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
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
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string left(std::string_view text, std::size_t columns)
{
    std::string padded(text);
    padded.append(columns > width(text) ? columns - width(text) : 0, ' ');
    return padded;
}

std::string right(std::string_view text, std::size_t columns)
{
    return std::string(columns > width(text) ? columns - width(text) : 0, ' ') + std::string(text);
}

// "61.2 %", or a dash where there is nothing to share out.
std::string percent(std::uint64_t count, std::uint64_t total)
{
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
    std::vector<std::string_view> names;
    std::array<std::size_t, attackCodes> of{};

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
        for (std::size_t& place : of) {
            place = place == other ? names.size() - 1 : place > other ? place - 1 : place;
        }
        names.erase(names.begin() + static_cast<std::ptrdiff_t>(other));
        names.push_back("other");
    }

    std::vector<std::uint64_t> count(const FighterCounts& counts) const
    {
        std::vector<std::uint64_t> wounds(names.size());
        for (std::size_t code = 0; code < counts.woundsByCode.size(); ++code) {
            wounds[of[code]] += counts.woundsByCode[code];
        }
        return wounds;
    }
};

const Locations& locations()
{
    static const Locations places;
    return places;
}

constexpr std::string_view levelNames[levelBuckets] = {"0 or below", "1", "2",
                                                       "3",          "4", "5 or more"};

// In the order of BoutEnd.
constexpr std::string_view endingNames[] = {"a wound that ends the bout", "a coma from blood loss",
                                            "a draw: no dice left to roll",
                                            "a counter's unfinished move"};
constexpr std::string_view endingKeys[] = {"wound", "coma", "draw", "counter"};

constexpr std::string_view outcomeKeys[] = {"fighter1", "fighter2", "both", "neither"};

constexpr std::string_view attributeNames[] = {"pool",   "strength",  "toughness", "endurance",
                                               "health", "willpower", "reflex"};
constexpr int Fighter::*attributeFields[] = {
    &Fighter::combatPool, &Fighter::strength,  &Fighter::toughness, &Fighter::endurance,
    &Fighter::health,     &Fighter::willpower, &Fighter::reflex};

// A fighter as the figures name it; two fighters of one name get their numbers.
std::string label(const RunDescription& run, int number)
{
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
    Fighter fighter = run.matchup.fighters[static_cast<std::size_t>(number - 1)];
    if (run.sweep && number == 1) {
        fighter.*run.sweep->attribute.field = row.value;
    }
    return fighter;
}

std::string outcomeName(const RunDescription& run, int outcome)
{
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
    int decimals = 0;
    std::string share(std::uint64_t count, std::uint64_t total) const
    {
        return printed("%.*f %%", decimals,
                       100.0 * static_cast<double>(count) / static_cast<double>(total));
    }
};

std::string atAGlance(const RunDescription& run, const Tally& tally)
{
    const Share first = shareOf(tally.outcomes[firstWins], tally.bouts);
    const double half = 100 * std::max(first.share - first.low, first.high - first.share);
    const Glance glance{half >= 0.95 ? 0 : 1};
    const std::uint64_t n = tally.bouts;
    return label(run, 1) + " wins " + glance.share(tally.outcomes[firstWins], n) +
           (run.utf8 ? " \u00B1 " : " +/- ") + printed("%.*f %%", glance.decimals, half) +
           " of the bouts (" + label(run, 2) + " wins " +
           glance.share(tally.outcomes[secondWins], n) + ", both fall " +
           glance.share(tally.outcomes[bothFall], n) + ", neither falls " +
           glance.share(tally.outcomes[neitherFalls], n) + ")\n";
}

std::string repeatHint(const RunDescription& run)
{
    return printed("seed %u (--seed %u repeats the run)", run.seed, run.seed);
}

std::string partialLine(const RunDescription& run, const std::vector<ReportRow>& rows)
{
    std::uint64_t done = 0;
    for (const ReportRow& row : rows) {
        done += row.tally.bouts;
    }
    const std::string asked =
        run.sweep
            ? number(run.bouts) + " at each of " +
                  std::to_string(std::int64_t{run.sweep->high} - run.sweep->low + 1) + " values"
            : number(run.bouts);
    return "PARTIAL: stopped after " + number(done) + " of " + asked +
           " bouts; the figures are those of the bouts finished\n";
}

// The fighters' values, one line each; the swept value shows its range.
void fighterTable(std::string& text, const RunDescription& run)
{
    std::vector<std::string> cells[2];
    std::size_t nameWidth = 8;
    for (int number = 1; number <= 2; ++number) {
        const Fighter& fighter = run.matchup.fighters[static_cast<std::size_t>(number - 1)];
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
    std::size_t nameWidth = 16;
    for (int outcome = 0; outcome < outcomeCount; ++outcome) {
        nameWidth = std::max(nameWidth, width(outcomeName(run, outcome)) + 2);
    }
    text +=
        left("outcome", nameWidth) + right("bouts", 12) + right("share", 10) + "   95 % interval\n";
    for (int outcome = 0; outcome < outcomeCount; ++outcome) {
        const std::uint64_t count = tally.outcomes[static_cast<std::size_t>(outcome)];
        text += left(outcomeName(run, outcome), nameWidth) + right(number(count), 12) +
                right(percent(count, tally.bouts), 10) + "   " +
                interval(shareOf(count, tally.bouts), tally.bouts) + "\n";
    }
}

void lengthLine(std::string& text, const Tally& tally)
{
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
    for (std::size_t i = 0; i < tally.endings.size(); ++i) {
        text += left(endingNames[i], 32) + right(number(tally.endings[i]), 12) +
                right(percent(tally.endings[i], tally.bouts), 10) + "\n";
    }
}

void woundTable(std::string& text, const RunDescription& run, const Tally& tally)
{
    constexpr std::size_t first = 30;
    constexpr std::size_t column = 16;
    const FighterCounts* counts[] = {&tally.fighters[0], &tally.fighters[1]};
    const auto line = [&](std::string_view name, auto cell) {
        text += left(name, first);
        for (int f = 0; f < 2; ++f) {
            text += right(cell(*counts[f]), column);
        }
        text += "\n";
    };
    text += left("", first) + right(label(run, 1), column) + right(label(run, 2), column) + "\n";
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
    text += "where the wounds landed\n";
    const Locations& places = locations();
    const std::vector<std::uint64_t> byPlace[] = {places.count(*counts[0]),
                                                  places.count(*counts[1])};
    for (std::size_t place = 0; place < places.names.size(); ++place) {
        if (places.names[place] == "other" && byPlace[0][place] == 0 && byPlace[1][place] == 0) {
            continue;
        }
        text += left("  " + std::string(places.names[place]), first);
        for (int f = 0; f < 2; ++f) {
            text += right(percent(byPlace[f][place], counts[f]->wounds), column);
        }
        text += "\n";
    }
    text += "how heavy they were (level)\n";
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
    constexpr int cells = 25;
    const int eighths = static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * cells * 8));
    if (!utf8) {
        return std::string(static_cast<std::size_t>((eighths + 4) / 8), '#');
    }
    constexpr std::string_view parts[] = {"",       "\u258F", "\u258E", "\u258D",
                                          "\u258C", "\u258B", "\u258A", "\u2589"};
    std::string drawn;
    for (int i = 0; i < eighths / 8; ++i) {
        drawn += "\u2588";
    }
    drawn += parts[eighths % 8];
    return drawn;
}

void sweepTable(std::string& text, const RunDescription& run, const std::vector<ReportRow>& rows)
{
    const std::string_view attribute = run.sweep->attribute.name;
    std::size_t valueWidth = attribute.size() + 1;
    for (const ReportRow& row : rows) {
        valueWidth = std::max(valueWidth, std::to_string(row.value).size() + 1);
    }
    const std::size_t firstWidth = std::max<std::size_t>(10, width(label(run, 1)) + 7);
    const std::size_t secondWidth = std::max<std::size_t>(10, width(label(run, 2)) + 7);
    text += right(attribute, valueWidth) + right(label(run, 1) + " wins", firstWidth) + "  " +
            left("95 % interval", 14) + right(label(run, 2) + " wins", secondWidth) +
            right("passes", 8) + "\n";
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
        const std::string drawn = bar(share.share, run.utf8);
        text += (drawn.empty() ? "" : "  " + drawn) + "\n";
    }
}

} // namespace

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
    text += "fighters from " + run.files[0] + " and " + run.files[1] + "\n";
    if (run.partial) {
        text += partialLine(run, rows);
    }
    text += "\n";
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

std::string csvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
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

std::string csvReport(const RunDescription& run, const std::vector<ReportRow>& rows)
{
    std::vector<std::string> header = {"seed",    "bouts",   "partial",   "fighter1", "fighter2",
                                       "policy1", "policy2", "attribute", "value"};
    for (const std::string_view name : attributeNames) {
        header.push_back("fighter1_" + std::string(name));
    }
    for (const std::string_view name : attributeNames) {
        header.push_back("fighter2_" + std::string(name));
    }
    for (const std::string_view key : outcomeKeys) {
        header.push_back(std::string(key));
    }
    for (const std::string_view key : outcomeKeys) {
        for (const char* part : {"_share", "_low", "_high"}) {
            header.push_back(std::string(key) + part);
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
            const Fighter fighter = fighterOf(run, row, f);
            for (const auto field : attributeFields) {
                cells.push_back(std::to_string(fighter.*field));
            }
        }
        for (const std::uint64_t count : tally.outcomes) {
            cells.push_back(number(count));
        }
        for (const std::uint64_t count : tally.outcomes) {
            const Share share = shareOf(count, tally.bouts);
            for (const double value : {share.share, share.low, share.high}) {
                cells.push_back(tally.bouts == 0 ? "" : fraction(value));
            }
        }
        const Lengths lengths = lengthsOf(tally.passes);
        cells.push_back(tally.bouts == 0 ? "" : printed("%.4f", lengths.mean));
        cells.push_back(tally.bouts == 0 ? "" : number(lengths.median));
        cells.push_back(tally.bouts == 0 ? "" : number(lengths.ninetieth));
        for (const std::uint64_t count : tally.endings) {
            cells.push_back(number(count));
        }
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

std::string jsonString(std::string_view text)
{
    std::string escaped = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            escaped += '\\';
            escaped += c;
        } else if (byte < 0x20) {
            escaped += printed("\\u%04x", byte);
        } else {
            escaped += c;
        }
    }
    return escaped + "\"";
}

// A JSON object written a member at a time.
class JsonObject {
  public:
    explicit JsonObject(std::string& text, std::string indent)
        : text_(text), indent_(std::move(indent))
    {
        text_ += "{";
    }
    void member(std::string_view key, const std::string& value)
    {
        text_ += first_ ? "\n" : ",\n";
        first_ = false;
        text_ += indent_ + "  " + jsonString(key) + ": " + value;
    }
    void close() { text_ += first_ ? "}" : "\n" + indent_ + "}"; }
    std::string inner() const { return indent_ + "  "; }

  private:
    std::string& text_;
    std::string indent_;
    bool first_ = true;
};

std::string jsonNumber(double value)
{
    return printed("%.6f", value);
}

std::string fighterJson(const RunDescription& run, const Fighter& fighter, int number,
                        const std::string& indent)
{
    std::string text;
    JsonObject object(text, indent);
    object.member("name", jsonString(fighter.name));
    object.member("file", jsonString(run.files[static_cast<std::size_t>(number - 1)]));
    object.member("policy", jsonString(policyOf(run, number)));
    for (std::size_t i = 0; i < std::size(attributeFields); ++i) {
        object.member(attributeNames[i], std::to_string(fighter.*attributeFields[i]));
    }
    object.close();
    return text;
}

// The figures of one run or one value of a sweep, as members of object.
void figuresJson(JsonObject& object, const Tally& tally)
{
    const std::string indent = object.inner();
    object.member("bouts", number(tally.bouts));
    {
        std::string text;
        JsonObject outcomes(text, indent);
        for (std::size_t i = 0; i < tally.outcomes.size(); ++i) {
            outcomes.member(outcomeKeys[i], number(tally.outcomes[i]));
        }
        outcomes.close();
        object.member("outcomes", text);
    }
    {
        std::string text;
        JsonObject shares(text, indent);
        for (std::size_t i = 0; i < tally.outcomes.size(); ++i) {
            std::string inner;
            JsonObject share(inner, shares.inner());
            if (tally.bouts > 0) {
                const Share s = shareOf(tally.outcomes[i], tally.bouts);
                share.member("share", jsonNumber(s.share));
                share.member("low", jsonNumber(s.low));
                share.member("high", jsonNumber(s.high));
            }
            share.close();
            shares.member(outcomeKeys[i], tally.bouts > 0 ? inner : "null");
        }
        shares.close();
        object.member("shares", text);
    }
    {
        std::string text;
        JsonObject passes(text, indent);
        const Lengths lengths = lengthsOf(tally.passes);
        passes.member("mean", tally.bouts > 0 ? jsonNumber(lengths.mean) : "null");
        passes.member("median", tally.bouts > 0 ? number(lengths.median) : "null");
        passes.member("p90", tally.bouts > 0 ? number(lengths.ninetieth) : "null");
        std::string counts;
        JsonObject histogram(counts, passes.inner());
        for (std::size_t k = 0; k < tally.passes.size(); ++k) {
            if (tally.passes[k] != 0) {
                histogram.member(std::to_string(k), number(tally.passes[k]));
            }
        }
        histogram.close();
        passes.member("counts", counts);
        passes.close();
        object.member("passes", text);
    }
    {
        std::string text;
        JsonObject endings(text, indent);
        for (std::size_t i = 0; i < tally.endings.size(); ++i) {
            endings.member(endingKeys[i], number(tally.endings[i]));
        }
        endings.close();
        object.member("ended", text);
    }
    std::string list = "[";
    const Locations& places = locations();
    for (std::size_t f = 0; f < tally.fighters.size(); ++f) {
        const FighterCounts& counts = tally.fighters[f];
        std::string text;
        JsonObject fighter(text, indent + "  ");
        fighter.member("fighter", std::to_string(f + 1));
        fighter.member("fellToWound", number(counts.fellToWound));
        fighter.member("fellIntoComa", number(counts.fellIntoComa));
        fighter.member("wounds", number(counts.wounds));
        std::string at;
        JsonObject where(at, fighter.inner());
        const std::vector<std::uint64_t> byPlace = places.count(counts);
        for (std::size_t place = 0; place < places.names.size(); ++place) {
            where.member(places.names[place], number(byPlace[place]));
        }
        where.close();
        fighter.member("locations", at);
        std::string levels;
        JsonObject heavy(levels, fighter.inner());
        for (std::size_t level = 0; level < counts.woundsByLevel.size(); ++level) {
            heavy.member(levelNames[level], number(counts.woundsByLevel[level]));
        }
        heavy.close();
        fighter.member("levels", levels);
        fighter.close();
        list += (f == 0 ? "\n" : ",\n") + indent + "  " + text;
    }
    list += "\n" + indent + "]";
    object.member("wounds", list);
}

} // namespace

std::string jsonReport(const RunDescription& run, const std::vector<ReportRow>& rows)
{
    std::string text;
    JsonObject top(text, "");
    top.member("seed", std::to_string(run.seed));
    top.member("partial", run.partial ? "true" : "false");
    std::string fighters = "[\n";
    for (int number = 1; number <= 2; ++number) {
        fighters += "    " +
                    fighterJson(run, run.matchup.fighters[static_cast<std::size_t>(number - 1)],
                                number, "    ") +
                    (number == 1 ? ",\n" : "\n");
    }
    fighters += "  ]";
    if (!run.sweep) {
        top.member("requested", number(run.bouts));
        top.member("fighters", fighters);
        const Tally empty;
        figuresJson(top, rows.empty() ? empty : rows.front().tally);
        top.close();
        return text + "\n";
    }
    top.member("bouts", number(run.bouts));
    top.member("fighters", fighters);
    std::string sweep;
    JsonObject swept(sweep, "  ");
    swept.member("attribute", jsonString(run.sweep->attribute.name));
    swept.member("from", std::to_string(run.sweep->low));
    swept.member("to", std::to_string(run.sweep->high));
    std::string list = "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string row;
        JsonObject object(row, "      ");
        object.member("value", std::to_string(rows[i].value));
        figuresJson(object, rows[i].tally);
        object.close();
        list += (i == 0 ? "\n" : ",\n") + std::string("      ") + row;
    }
    list += rows.empty() ? "]" : "\n    ]";
    swept.member("rows", list);
    swept.close();
    top.member("sweep", sweep);
    top.close();
    return text + "\n";
}
