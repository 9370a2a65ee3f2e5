// What the smart policy expects of a hit: the chance of each area as the game rolls
// it, the rows of the wound tables each area selects, and their effects worked out
// for the victim's willpower.
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "core/random.h"
#include "players/hit_outlook.h"
#include "scripted_duel.h"

namespace {

TEST(HitOutlook, AreasComeAsTheGameRollsThem)
{
    std::array<double, 8> count{};
    Random random;
    for (int r = 0; r <= randomMax; ++r) {
        setNextDraw(random, r);
        count[static_cast<unsigned>(rollOneBased(random, 6))] += 1;
    }
    const HitOutlook outlook = hitOutlook(12, 3, 5);
    ASSERT_EQ(outlook.rows, 7);
    for (int area = 1; area <= 7; ++area) {
        EXPECT_NEAR(outlook.row[static_cast<unsigned>(area - 1)].chance,
                    count[static_cast<unsigned>(area)] / (randomMax + 1), 1e-12)
            << "area " << area;
    }
    // Area 7 comes only from the largest draw, and selects no row.
    EXPECT_NEAR(outlook.row[6].chance, 1.0 / (randomMax + 1), 1e-12);
    EXPECT_EQ(outlook.row[6].shock, 0);
}

struct RowCase {
    int code;
    long long level; // before the cap
    int willpower;
    int endingAreas; // how many of the areas 1 to 6 end the bout
    int area;        // one area to look at closely
    HitRow expected; // its row (the chance is not compared)
};

class HitRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(HitRowTest, SelectsTheRowOfTheTables)
{
    const RowCase& c = GetParam();
    const HitOutlook outlook = hitOutlook(c.code, c.level, c.willpower);
    EXPECT_NEAR(outlook.endsBout(), c.endingAreas / 6.0, 1e-3);
    const HitRow& row = outlook.row[static_cast<unsigned>(c.area - 1)];
    EXPECT_EQ(row.endsBout, c.expected.endsBout);
    EXPECT_EQ(row.halvesPool, c.expected.halvesPool);
    EXPECT_EQ(row.bloodLoss, c.expected.bloodLoss);
    EXPECT_EQ(row.shock, c.expected.shock);
    EXPECT_EQ(row.pain, c.expected.pain);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HitRowTest,
    ::testing::Values(
        // The upper head ends the bout from level 4; the face only at 5.
        RowCase{5, 4, 5, 3, 4, {0, false, false, 10, 10, 5}},
        // A thrust at the head ends the bout everywhere at level 5, and a level above
        // 5 is capped.
        RowCase{13, 5, 5, 6, 1, {0, true, false, 0, 1000, 1000}},
        RowCase{13, 12, 5, 6, 1, {0, true, false, 0, 1000, 1000}},
        // Face and brain end the bout at level 4 with ordinary shock and pain.
        RowCase{13, 4, 5, 4, 3, {0, true, false, 40, 13, 8}},
        // Between the legs at any level, even below 1: a miss that changes nothing.
        RowCase{8, -3, 5, 0, 6, {0, false, false, 0, 0, 0}},
        // The body thrust applies at level 0 too; other areas select nothing.
        RowCase{11, 0, 5, 0, 6, {0, false, false, 5, 5, 1}},
        RowCase{11, 0, 5, 0, 1, {0, false, false, 0, 0, 0}},
        // The pommel strike at level 5 uses pommel level 3: the face row halves the pool.
        RowCase{16, 5, 5, 0, 3, {0, false, true, 5, 10, 2}},
        RowCase{16, 5, 5, 0, 1, {0, false, false, 5, 10, 7}},
        // b − W below 0 for a strong will, and held within int for an extreme one.
        RowCase{1, 1, 9, 0, 1, {0, false, false, 0, -6, -7}},
        RowCase{1, 1, INT_MIN, 0, 1, {0, false, false, 0, INT_MAX, INT_MAX}},
        // A beat wounds nobody.
        RowCase{15, 5, 5, 0, 3, {0, false, false, 0, 0, 0}}));

TEST(HitOutlook, WoundLevelIsWorkedOutWide)
{
    EXPECT_EQ(woundLevel(4, 1, 9, 0), -2);
    EXPECT_EQ(woundLevel(10, 6, 3, 0), 15);
    EXPECT_EQ(woundLevel(INT_MAX, INT_MAX, INT_MIN, 0), 3LL * INT_MAX + 3);
}

} // namespace
