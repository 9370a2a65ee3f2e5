// The wound tables as a whole: which rows exist, which body parts two codes share,
// which rows end the bout, and which values go with the victim's will. Each row is
// played through resolveWound, so the checks cover the lookup as well as the data.
#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "wound_duel.h"
#include "wounds/wound_row.h"

namespace {

// Codes 1 to 14 and 16 have tables; 15 and any other code have none, which a test below checks.
constexpr int pommel = 16;
const std::vector<int> attackCodes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, pommel};

// A pommel strike works on its wound level less 2.
int topLevel(int code)
{
    return code == pommel ? 3 : 5;
}
// Turns a row's level into the wound level hit() must produce: a pommel row at level 3 needs a
// level 5 wound, while other codes use the row level as it is.
int woundLevelFor(int code, int rowLevel)
{
    return code == pommel ? rowLevel + 2 : rowLevel;
}

// One table cell, an attack code, an area from 1 to 6 and a row level, used both to drive play()
// and as a key in the expected sets.
struct Cell {
    int code;
    int area;
    int level; // the row's level: for the pommel strike, the pommel level
    // Needed by std::set; orders by code, then area, then level.
    bool operator<(const Cell& other) const
    {
        return std::tie(code, area, level) < std::tie(other.code, other.area, other.level);
    }
};

// Gives 14 codes by 6 areas by 5 levels, 420 cells, plus 6 areas by 3 levels for the pommel, 438
// cells in all.
std::vector<Cell> everyCell()
{
    std::vector<Cell> cells;
    for (int code : attackCodes) {
        for (int area = 1; area <= 6; ++area) {
            for (int level = 1; level <= topLevel(code); ++level) {
                cells.push_back({code, area, level});
            }
        }
    }
    return cells;
}

// Cells given as in the book: a code, a run of areas and a level.
std::set<Cell> cells(std::initializer_list<std::tuple<int, int, int, int>> runs)
{
    std::set<Cell> result;
    // Each run expands to one cell per area: {3, 2, 6, 5} gives areas 2 to 6 of code 3 at level 5,
    // five cells; a cell named twice is kept once.
    for (const auto& [code, firstArea, lastArea, level] : runs) {
        for (int area = firstArea; area <= lastArea; ++area) {
            result.insert({code, area, level});
        }
    }
    return result;
}

// What one played wound left behind, read from the duel's state and printed text.
struct Outcome {
    bool endsBout;
    int namesPrinted;
    bool setsBloodLoss;
    int shock;
    int pain;
};

// One wound of Ulric's on a fresh Brenna of the given willpower. The scratch holds a
// blood loss that no row sets, to tell the rows that leave it alone.
Outcome play(Cell cell, int willpower)
{
    constexpr int stale = 77;
    WoundDuel d;
    d.brenna.willpower = willpower;
    d.state.woundBloodLoss = stale;
    // The level handed to hit() is the wound level, so a pommel cell of level 1 asks for a level 3
    // wound.
    d.hit(cell.code, cell.area, woundLevelFor(cell.code, cell.level));

    const std::string out = d.output();
    int names = 0;
    // Counts every occurrence of the name; each search restarts one character past the last match,
    // so no match is counted twice.
    for (auto at = out.find("Brenna"); at != std::string::npos; at = out.find("Brenna", at + 1)) {
        ++names;
    }
    // A blood loss still equal to the stale value means the row left it untouched.
    return {d.state.boutOver == 1, names, d.brenna.bloodLoss != stale, d.brenna.shock,
            d.brenna.pain};
}

std::string describe(Cell c)
{
    return "code " + std::to_string(c.code) + " area " + std::to_string(c.area) + " level " +
           std::to_string(c.level);
}

// Counts the code's rows whose area range holds area and whose level matches or is anyLevel; more
// than one means overlapping rows, none means a gap.
int rowsAt(int code, int area, int level)
{
    const auto rows = woundRows(code);
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](const WoundRow& row) {
        return area >= row.areas.first && area <= row.areas.last &&
               (row.level == level || row.level == anyLevel);
    }));
}

TEST(WoundTables, EveryAreaHasExactlyOneRowAtEveryLevel)
{
    for (const Cell& c : everyCell()) {
        EXPECT_EQ(rowsAt(c.code, c.area, c.level), 1) << describe(c);
    }
}

TEST(WoundTables, OnlyTheMissAndTheBodyThrustHaveRowsBelowLevelOne)
{
    for (int code : attackCodes) {
        for (int area = 1; area <= 6; ++area) {
            // Area 6 of codes 8 and 11 has a row for any level, so only there do the levels -4 and
            // 0 find one.
            const bool anyLevelRow = area == 6 && (code == 8 || code == 11);
            for (int level : {-4, 0}) {
                EXPECT_EQ(rowsAt(code, area, level), anyLevelRow ? 1 : 0)
                    << describe({code, area, level});
            }
        }
    }
}

TEST(WoundTables, PommelLevelsFourAndFiveHaveNoRows)
{
    for (int area = 1; area <= 6; ++area) {
        EXPECT_EQ(rowsAt(pommel, area, 4), 0);
        EXPECT_EQ(rowsAt(pommel, area, 5), 0);
    }
}

TEST(WoundTables, NoRowsOutsideTheAreasOrForTheBeatAndUnknownCodes)
{
    for (int code : attackCodes) {
        // Areas 0 and 7 lie just outside the six a row can cover.
        EXPECT_EQ(rowsAt(code, 0, 1), 0);
        EXPECT_EQ(rowsAt(code, 7, 1), 0);
    }
    EXPECT_TRUE(woundRows(0).empty());
    EXPECT_TRUE(woundRows(15).empty());
    EXPECT_TRUE(woundRows(17).empty());
}

// Compares every field but the areas and level, which differ between the copies of one body part.
bool sameRow(const WoundRow& a, const WoundRow& b)
{
    return a.text == b.text && a.bloodLoss == b.bloodLoss && a.shock.base == b.shock.base &&
           a.shock.lessWillpower == b.shock.lessWillpower && a.pain.base == b.pain.base &&
           a.pain.lessWillpower == b.pain.lessWillpower && a.effect == b.effect &&
           a.followUp == b.followUp;
}

// Body parts written out under two codes: a slip in one copy would go unseen.
TEST(WoundTables, SharedBodyPartsAreTheSameUnderEveryCode)
{
    // Each group lists the code and area pairs that show one body part; the first pair is the one
    // the others must match.
    const std::vector<std::vector<std::pair<int, int>>> parts = {
        {{1, 5}, {1, 6}, {2, 1}, {2, 2}},                                // knee
        {{2, 6}, {3, 1}},                                                // hip
        {{4, 3}, {6, 6}},                                                // chest
        {{4, 5}, {5, 4}},                                                // face
        {{4, 6}, {5, 1}, {5, 2}, {5, 3}},                                // upper head
        {{9, 6}, {10, 1}, {10, 2}},                                      // hip, thrust
        {{10, 5}, {10, 6}, {11, 1}, {11, 2}, {11, 3}, {11, 4}, {11, 5}}, // lower abdomen
    };
    for (const auto& part : parts) {
        const auto [firstCode, firstArea] = part.front();
        for (const auto& [code, area] : part) {
            for (int level = 1; level <= 5; ++level) {
                const WoundRow* expected = findWoundRow(firstCode, firstArea, level);
                const WoundRow* row = findWoundRow(code, area, level);
                // findWoundRow gives a pointer; the assertion stops the test before a missing row
                // would be dereferenced.
                ASSERT_TRUE(expected && row) << describe({code, area, level});
                EXPECT_TRUE(sameRow(*row, *expected)) << describe({code, area, level});
            }
        }
    }
}

TEST(WoundTables, TheThrustKneesDifferOnlyInTheShockOfLevelOne)
{
    // Levels 2 to 5 must be identical; level 1 may differ only in whether the will lowers the
    // shock.
    for (int level = 2; level <= 5; ++level) {
        EXPECT_TRUE(sameRow(*findWoundRow(8, 5, level), *findWoundRow(9, 1, level)));
    }
    const WoundRow& lowerLegs = *findWoundRow(8, 5, 1);
    const WoundRow& upperLegs = *findWoundRow(9, 1, 1);
    EXPECT_EQ(lowerLegs.text, upperLegs.text);
    EXPECT_FALSE(lowerLegs.shock.lessWillpower);
    EXPECT_TRUE(upperLegs.shock.lessWillpower);
    EXPECT_EQ(lowerLegs.shock.base, upperLegs.shock.base);
}

TEST(WoundTables, RowTextsAreParenthesisedLinesSaveTheMissTheBodyAndTheSubRoll)
{
    // The face cuts at level 3 under codes 4 and 5 are the two cells whose text is not a
    // parenthesised line.
    const std::set<Cell> faceSubRolls = cells({{4, 5, 5, 3}, {5, 4, 4, 3}});
    for (const Cell& c : everyCell()) {
        const bool anyLevelRow = c.area == 6 && (c.code == 8 || c.code == 11);
        const bool bare = anyLevelRow || faceSubRolls.contains(c);
        const std::string_view text = findWoundRow(c.code, c.area, c.level)->text;
        // Every other text must start with a line break and an opening parenthesis and end with a
        // closing one.
        EXPECT_EQ(text.starts_with("\n(") && text.ends_with(")"), !bare) << describe(c);
    }
}

TEST(WoundTables, EveryFollowUpIsALineOfItsOwnNamingTheVictimOnce)
{
    for (const Cell& c : everyCell()) {
        const WoundRow& row = *findWoundRow(c.code, c.area, c.level);
        // A follow-up is there exactly when the row ends the bout.
        EXPECT_EQ(row.effect == Effect::endsBout, !row.followUp.empty()) << describe(c);
        if (!row.followUp.empty()) {
            EXPECT_TRUE(row.followUp.starts_with("\n\n")) << describe(c);
            const auto first = row.followUp.find("%s");
            // The first %s must exist and no further % may follow it, so the victim's name is
            // filled in once.
            EXPECT_NE(first, std::string_view::npos) << describe(c);
            EXPECT_EQ(row.followUp.find('%', first + 1), std::string_view::npos) << describe(c);
        }
    }
}

TEST(WoundTables, TheseRowsAndNoOthersEndTheBout)
{
    // Runs read as code, first area, last area, level: {5, 1, 3, 4} marks areas 1 to 3 of code 5
    // at level 4.
    const std::set<Cell> deadly = cells({
        {3, 2, 6, 5},
        {4, 3, 6, 5},
        {4, 6, 6, 4},
        {5, 1, 4, 5},
        {5, 1, 3, 4},
        {6, 4, 4, 4},
        {6, 4, 6, 5},
        {10, 3, 4, 4},
        {10, 3, 6, 5},
        {11, 1, 5, 5},
        {12, 1, 6, 5},
        {13, 1, 6, 5},
        {13, 3, 6, 4},
    });
    for (const Cell& c : everyCell()) {
        // Played with no will, so no value is lowered before it is read.
        const Outcome o = play(c, 0);
        EXPECT_EQ(o.endsBout, deadly.contains(c)) << describe(c);
        // the wound line names the victim, and the follow-up names it once more
        EXPECT_EQ(o.namesPrinted, o.endsBout ? 2 : 1) << describe(c);
    }
}

TEST(WoundTables, ARowThatLeavesBloodLossAloneEndsTheBout)
{
    for (const Cell& c : everyCell()) {
        const Outcome o = play(c, 0);
        // Only one direction is checked: a row that sets blood loss may still end the bout.
        if (!o.setsBloodLoss) {
            EXPECT_TRUE(o.endsBout) << describe(c);
        }
    }
}

TEST(WoundTables, AShockOfAThousandComesWithAPainOfAThousandAndEndsTheBout)
{
    for (const Cell& c : everyCell()) {
        // A will of 7 would lower any value that goes down with the will, so only a fixed 1000 can
        // show up here.
        const Outcome o = play(c, 7);
        if (o.shock == 1000 || o.pain == 1000) {
            EXPECT_EQ(o.shock, 1000) << describe(c);
            EXPECT_EQ(o.pain, 1000) << describe(c);
            EXPECT_TRUE(o.endsBout) << describe(c);
        }
    }
}

// The will softens shock only at the lightest wounds (and the broken hand), and pain
// everywhere but at death, at the scarring face cuts and at the miss.
TEST(WoundTables, ShockAndPainGoDownWithTheVictimsWillWhereTheBookSaysSo)
{
    // Cells where a will of 10 must take the whole 10 off the shock; at every other cell shock
    // must not move at all.
    const std::set<Cell> shockLessWill = cells({
        {1, 1, 1, 1},
        {1, 5, 6, 1},
        {2, 1, 6, 1},
        {3, 1, 1, 1},
        {4, 1, 2, 1},
        {4, 5, 5, 1},
        {5, 4, 6, 1},
        {6, 1, 3, 1},
        {7, 1, 6, 1},
        {7, 1, 1, 3},
        {8, 1, 4, 1},
        {9, 1, 6, 1},
        {10, 1, 2, 1},
        {12, 3, 6, 1},
        {13, 3, 6, 1},
        {14, 1, 6, 1},
        {pommel, 2, 6, 1},
    });
    // Cells where pain ignores the will even though the wound is not deadly; the area 6 row of
    // code 8 covers all five levels.
    const std::set<Cell> painWithoutWill = cells({
        {4, 5, 5, 1},
        {5, 4, 4, 1},
        {pommel, 2, 4, 1},
        {8, 6, 6, 1},
        {8, 6, 6, 2},
        {8, 6, 6, 3},
        {8, 6, 6, 4},
        {8, 6, 6, 5},
    });
    for (const Cell& c : everyCell()) {
        const Outcome weak = play(c, 0);
        const Outcome strong = play(c, 10);
        // A pain of 1000 at no will marks a deadly row, where the will changes nothing.
        const bool death = weak.pain == 1000;
        // With wills of 0 and 10 the difference is either the full 10 or nothing, so a row that
        // used part of the will would fail here.
        EXPECT_EQ(weak.shock - strong.shock, shockLessWill.contains(c) ? 10 : 0) << describe(c);
        EXPECT_EQ(weak.pain - strong.pain, death || painWithoutWill.contains(c) ? 0 : 10)
            << describe(c);
    }
}

} // namespace
