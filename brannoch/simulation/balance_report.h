// The figures of a balance simulation as a person reads them (a table, and for a sweep
// a bar per value), and for spreadsheets and scripts (CSV and JSON, counts included so
// that runs can be added up).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simulation/simulation.h"

// What the figures are of.
struct RunDescription {
    std::uint32_t seed = 0;
    std::uint64_t bouts = 0; // asked for; for a sweep, at each value
    Matchup matchup;         // the fighters as their files give them, and who plays them
    std::array<std::string, 2> files;
    std::optional<Sweep> sweep;
    // Stopped before every bout was played: the figures are of the bouts finished.
    bool partial = false;
    // Whether the terminal shows the block characters of the sweep's bars.
    bool utf8 = true;
};

// The counts of a run, or of one value of a sweep.
struct ReportRow {
    int value = 0; // the swept value; unused without a sweep
    Tally tally;
};

std::string tableReport(const RunDescription& run, const std::vector<ReportRow>& rows);
std::string csvReport(const RunDescription& run, const std::vector<ReportRow>& rows);
std::string jsonReport(const RunDescription& run, const std::vector<ReportRow>& rows);
