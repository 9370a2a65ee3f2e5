// The balance simulation as the command line asks for it: a sweep's row against a run
// of a file that holds that value, and the CSV's cells under their columns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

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

// Every CSV row has a cell under each column of the header, and the cell holds what the
// column names: each fighter's values, and outcome counts that add up to the bouts.
TEST_F(SweepRow, CsvCellsStandUnderTheirColumns)
{
    std::ofstream("Ann.brn") << "12 5 4 6 5 4 5 3 1 ";
    std::ofstream("Bob.brn") << "10 6 5 5 5 5 6 0 0 ";
    const std::vector<std::string> csv = lines(csvOf(
        {"--simulate", "300", "Ann.brn", "Bob.brn", "--seed", "5", "--policy1", "random",
         "--policy2", "random", "--sweep", "toughness=3..4", "--format", "csv", "--jobs", "2"}));
    ASSERT_EQ(csv.size(), 3u);
    auto cellsOf = [](const std::string& line) {
        std::vector<std::string> cells;
        std::stringstream stream(line + ",");
        for (std::string cell; std::getline(stream, cell, ',');) {
            cells.push_back(cell);
        }
        return cells;
    };
    const std::vector<std::string> header = cellsOf(csv[0]);
    for (const int row : {1, 2}) {
        const std::vector<std::string> cells = cellsOf(csv[static_cast<std::size_t>(row)]);
        ASSERT_EQ(cells.size(), header.size()) << csv[static_cast<std::size_t>(row)];
        // The names come first under "fighter1" and "fighter2", the counts of wins later.
        std::map<std::string, std::string> cell;
        for (std::size_t i = 0; i < header.size(); ++i) {
            cell[cell.contains(header[i]) ? header[i] + " wins" : header[i]] = cells[i];
        }
        EXPECT_EQ(cell["fighter1"], "Ann");
        EXPECT_EQ(cell["fighter2"], "Bob");
        EXPECT_EQ(cell["fighter1_pool"], "12");
        EXPECT_EQ(cell["fighter1_toughness"], std::to_string(2 + row));
        EXPECT_EQ(cell["fighter1_endurance"], "6");
        EXPECT_EQ(cell["fighter2_pool"], "10");
        EXPECT_EQ(cell["fighter2_strength"], "6");
        EXPECT_EQ(cell["fighter2_reflex"], "6");
        const long long sum = std::stoll(cell["fighter1 wins"]) +
                              std::stoll(cell["fighter2 wins"]) + std::stoll(cell["both"]) +
                              std::stoll(cell["neither"]);
        EXPECT_EQ(sum, 300);
    }
}

} // namespace
