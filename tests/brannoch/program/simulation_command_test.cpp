// The balance simulation as the command line asks for it: a sweep's row against a run
// of a file that holds that value, and the CSV's cells found by their columns' names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "csv_reader.h"
#include "program/command_line.h"
#include "simulation/simulation_program.h"
#include "working_folder.h"

namespace {

// A sweep's row for a value plays the same bouts as a run whose file holds that value
// for fighter 1, and changes nothing of fighter 2.
class SweepRow : public InWorkingFolder {};

std::string csvOf(const std::vector<std::string_view>& arguments)
{
    const CommandLine line = parseCommandLine(arguments);
    EXPECT_EQ(line.action, CommandLine::Action::simulate) << line.complaint;
    std::ostringstream out;
    std::ostringstream err;
    const SimulationIo io{out, err};
    EXPECT_EQ(runSimulation(line.simulation, line.seats, line.seed.value_or(0), io), 0)
        << err.str();
    return out.str();
}

// The cells of a CSV line, with the sweep's two columns (attribute, value) left out.
std::vector<std::string> cellsWithoutTheSweep(const std::string& line)
{
    std::vector<std::string> cells;
    std::stringstream stream(line);
    for (std::string cell; std::getline(stream, cell, ',');) {
        cells.push_back(cell);
    }
    if (cells.size() > 9) {
        cells.erase(cells.begin() + 7, cells.begin() + 9);
    }
    return cells;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> all;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        all.push_back(line);
    }
    return all;
}

TEST_F(SweepRow, PlaysTheBoutsOfAFileWithThatValue)
{
    std::ofstream("Ann.brn") << "12 5 4 6 5 4 5 3 1 ";
    std::ofstream("Bob.brn") << "10 6 5 5 5 5 6 0 0 ";
    std::filesystem::create_directory("stronger");
    std::ofstream("stronger/Ann.brn") << "12 7 4 6 5 4 5 3 1 ";

    const std::vector<std::string> sweep =
        lines(csvOf({"--simulate", "400", "Ann.brn", "Bob.brn", "--seed", "3", "--policy1",
                     "random", "--sweep", "strength=6..7", "--format", "csv", "--jobs", "2"}));
    const std::vector<std::string> plain =
        lines(csvOf({"--simulate", "400", "stronger/Ann.brn", "Bob.brn", "--seed", "3", "--policy1",
                     "random", "--format", "csv", "--jobs", "2"}));
    ASSERT_EQ(sweep.size(), 3u);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(sweep[0], plain[0]);
    EXPECT_TRUE(sweep[2].starts_with("3,400,no,Ann,Bob,random,smart,strength,7,12,7,")) << sweep[2];
    EXPECT_EQ(cellsWithoutTheSweep(sweep[2]), cellsWithoutTheSweep(plain[1]));
    EXPECT_NE(cellsWithoutTheSweep(sweep[1]), cellsWithoutTheSweep(plain[1]));
}

// Read by a reader that keys each row's cells by the header's names, as most scripts
// and spreadsheets read CSV, every column is named once and every value stands under
// its name: each fighter's name, policy and values, the swept value, counts that add
// up to the bouts, and shares that are those of the counts.
TEST_F(SweepRow, CsvCellsAreFoundByTheirColumnsNames)
{
    std::ofstream("Ann.brn") << "12 5 4 6 5 4 5 3 1 ";
    std::ofstream("Bob.brn") << "10 6 5 5 5 5 6 0 0 ";
    const CsvTable csv = readCsv(csvOf({"--simulate", "300", "Ann.brn", "Bob.brn", "--seed", "5",
                                        "--policy1", "random", "--policy2", "random", "--sweep",
                                        "toughness=3..4", "--format", "csv", "--jobs", "2"}));
    ASSERT_EQ(csv.fault, "");
    ASSERT_EQ(csv.rows.size(), 2u);
    for (std::size_t i = 0; i < csv.rows.size(); ++i) {
        std::map<std::string, std::string> cell = csv.rows[i];
        for (const std::string& column : csv.header) {
            EXPECT_NE(cell[column], "") << "row " << i << " has nothing under " << column;
        }
        EXPECT_EQ(cell["seed"], "5");
        EXPECT_EQ(cell["bouts"], "300");
        EXPECT_EQ(cell["partial"], "no");
        EXPECT_EQ(cell["fighter1_name"], "Ann");
        EXPECT_EQ(cell["fighter2_name"], "Bob");
        EXPECT_EQ(cell["policy1"], "random");
        EXPECT_EQ(cell["policy2"], "random");
        EXPECT_EQ(cell["attribute"], "toughness");
        EXPECT_EQ(cell["value"], std::to_string(3 + i));
        EXPECT_EQ(cell["fighter1_pool"], "12");
        EXPECT_EQ(cell["fighter1_toughness"], std::to_string(3 + i));
        EXPECT_EQ(cell["fighter1_endurance"], "6");
        EXPECT_EQ(cell["fighter2_pool"], "10");
        EXPECT_EQ(cell["fighter2_strength"], "6");
        EXPECT_EQ(cell["fighter2_reflex"], "6");
        long long outcomes = 0;
        for (const char* outcome :
             {"fighter1_wins", "fighter2_wins", "both_fall", "neither_falls"}) {
            const long long count = std::stoll(cell[outcome]);
            outcomes += count;
            EXPECT_NEAR(std::stod(cell[std::string(outcome) + "_share"]), count / 300.0, 1e-6);
            EXPECT_LE(std::stod(cell[std::string(outcome) + "_low"]), count / 300.0);
            EXPECT_GE(std::stod(cell[std::string(outcome) + "_high"]), count / 300.0);
        }
        EXPECT_EQ(outcomes, 300);
        EXPECT_GT(std::stoll(cell["fighter1_wins"]), 0);
        EXPECT_GT(std::stoll(cell["fighter2_wins"]), 0);
        long long endings = 0;
        for (const char* ending : {"ended_wound", "ended_coma", "ended_draw", "ended_counter"}) {
            endings += std::stoll(cell[ending]);
        }
        EXPECT_EQ(endings, 300);
        for (const std::string fighter : {"fighter1_", "fighter2_"}) {
            long long levels = 0;
            long long places = 0;
            for (const std::string& column : csv.header) {
                if (column.starts_with(fighter + "level_")) {
                    levels += std::stoll(cell[column]);
                } else if (column.starts_with(fighter + "at_")) {
                    places += std::stoll(cell[column]);
                }
            }
            EXPECT_EQ(levels, std::stoll(cell[fighter + "wounds"]));
            EXPECT_EQ(places, std::stoll(cell[fighter + "wounds"]));
            EXPECT_LE(std::stoll(cell[fighter + "fell_wound"]) +
                          std::stoll(cell[fighter + "fell_coma"]),
                      300);
        }
    }
}

} // namespace
