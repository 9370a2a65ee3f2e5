// resolveWound: the beat, hits that do not wound, the wound line, the cap, the effects
// on the victim, the end of the bout with its kills and deaths, and the rows that do
// more than print a text (sub-roll, finger count, pommel strike, miss, body thrust).
#include <climits>
#include <ostream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "wound_duel.h"

namespace {

// Everything a wound may change, to show that something changed nothing.
auto everything(const WoundDuel& d)
{
    // Ulric's tuple comes first and Brenna's second, and in each the pool is element 0, which the
    // beat test relies on when it edits the expected value.
    const auto fields = [](const Fighter& f) {
        return std::tuple(f.availableDice, f.bloodLoss, f.shock, f.pain, f.red, f.kills, f.deaths);
    };
    const DuelState& s = d.duel.state;
    // The random source's state is part of the snapshot, so an unchanged snapshot also shows that
    // no die was drawn.
    return std::tuple(fields(d.ulric), fields(d.brenna), s.boutOver, s.woundBloodLoss, s.woundShock,
                      s.woundPain, s.victimWillpower, d.duel.random.state);
}

// A victim in the middle of a bout: some dice, some wounds already, attacking.
void bloody(Fighter& f)
{
    // Every value is nonzero, so a test can tell a field left alone from one that was reset, added
    // to or replaced; red starts at 1 so its clearing shows.
    f.availableDice = 6;
    f.bloodLoss = 3;
    f.shock = 2;
    f.pain = 1;
    f.red = 1;
}

TEST(Beat, KnocksDiceOutOfThePoolDownToZeroAndChangesNothingElse)
{
    WoundDuel d;
    bloody(d.brenna);
    d.brenna.availableDice = 2;
    d.ulric.attackCode = 15;
    d.state.boutOver = 1; // even after the bout has ended, a beat is no kill
    auto expected = everything(d);
    // Brenna's pool drops from 2 by 3 and stops at 0 instead of going to −1; no other field moves
    // and no die is drawn.
    std::get<0>(std::get<1>(expected)) = 0;

    // Attack code 15 by fighter 1 at level 3 beats Brenna's weapon aside; boutOver is already 1,
    // yet kills and deaths stay as they were.
    resolveWound(d.duel, 3, 1);

    EXPECT_EQ(d.output(), "\nthe weapon of Brenna is beat aside! Brenna loses 3 combat pool dice!");
    EXPECT_EQ(everything(d), expected);
}

TEST(Beat, LeavesWhatTheLevelDoesNotTake)
{
    WoundDuel d;
    d.ulric.availableDice = 5;
    d.brenna.attackCode = 15;

    // 5 dice less a level of 2 leaves 3.
    resolveWound(d.duel, 2, 2);

    EXPECT_EQ(d.output(), "\nthe weapon of Ulric is beat aside! Ulric loses 2 combat pool dice!");
    EXPECT_EQ(d.ulric.availableDice, 3);
}

// One case of a hit whose level is zero or below; attacker is 1 or 2 and picks which fighter gets
// the attack code.
struct NoHit {
    int code;
    int level;
    int attacker;
};

// Googletest uses this to show the case in a failure message instead of raw bytes.
void PrintTo(const NoHit& h, std::ostream* os)
{
    *os << "code " << h.code << " level " << h.level << " attacker " << h.attacker;
}

class HitBelowOneSuccess : public ::testing::TestWithParam<NoHit> {};

TEST_P(HitBelowOneSuccess, PrintsNothingDrawsNothingAndChangesNothing)
{
    WoundDuel d;
    bloody(d.ulric);
    bloody(d.brenna);
    d.duel.fighter(GetParam().attacker).attackCode = GetParam().code;
    const auto before = everything(d);

    resolveWound(d.duel, GetParam().level, GetParam().attacker);

    EXPECT_EQ(d.output(), "");
    EXPECT_EQ(everything(d), before);
}

// Every listed level is 0 or −1, including the beat (15) and the pommel strike (16), so none of
// these codes acts below level 1.
INSTANTIATE_TEST_SUITE_P(Wounds, HitBelowOneSuccess,
                         ::testing::Values(NoHit{1, 0, 1}, NoHit{8, -1, 2}, NoHit{15, 0, 1},
                                           NoHit{15, -1, 2}, NoHit{16, 0, 2}));

TEST(WoundLine, ShowsTheLevelBeforeTheCapAndUsesTheRowOfLevelFive)
{
    WoundDuel d;
    d.ulric.attackCode = 2;
    d.ulric.strength = 10;
    d.brenna.toughness = 3;
    d.brenna.willpower = 5;
    // drawFor(6, 6) sets up the die that picks the area, here area 6.
    setNextDraw(d.duel.random, drawFor(6, 6));

    // The printed levels in these tests fit level + strength − toughness + 2, here 6 + 10 − 3 + 2
    // = 15; the text and effects then come from the level-five row.
    resolveWound(d.duel, 6, 1);

    EXPECT_EQ(d.output(), woundLineOnBrenna(15, 6, 2) +
                              "\n(Weapon stuck, hip broken, knocked down...lots of blood.)");
    EXPECT_EQ(d.brenna.bloodLoss, 20);
    EXPECT_EQ(d.brenna.shock, 10);
    // The row pain of 12 is reduced by willpower 5, while blood loss 20 and shock 10 are not.
    EXPECT_EQ(d.brenna.pain, 12 - 5);
}

TEST(WoundLine, ShowsANegativeLevelAndNoRowFollows)
{
    WoundDuel d;
    d.ulric.attackCode = 1;
    d.ulric.strength = 4;
    d.brenna.toughness = 9;
    setNextDraw(d.duel.random, drawFor(6, 3));

    resolveWound(d.duel, 1, 1);

    // 1 + 4 − 9 + 2 = −2, so only the wound line is printed.
    EXPECT_EQ(d.output(), woundLineOnBrenna(-2, 3, 1));
}

TEST(WoundLine, NamesFighterOneWhenFighterTwoWounds)
{
    WoundDuel d;
    d.brenna.attackCode = 9;
    d.brenna.strength = 3;
    setNextDraw(d.duel.random, drawFor(6, 4));

    resolveWound(d.duel, 2, 2);

    // When fighter 2 attacks, the wound line names Ulric, and the location it prints is Brenna's
    // attack code, 9.
    EXPECT_EQ(d.output(), "\n...so\nUlric takes a level 3 wound to area 4 of location 9\n"
                          "\n(Serious flesh wound, including torn tendons in the thigh. May be "
                          "knocked down.)");
}

// Character files are not range-checked, so the sums must not overflow.
TEST(WoundLine, HugeAttributesFromAFileNeitherOverflowNorWrap)
{
    WoundDuel d;
    d.ulric.attackCode = 1;
    d.ulric.strength = INT_MAX;
    d.brenna.toughness = 2;
    d.brenna.willpower = INT_MIN;
    d.brenna.pain = INT_MAX - 1;
    setNextDraw(d.duel.random, drawFor(6, 1));

    resolveWound(d.duel, 5, 1);

    // INT_MAX + 5 − 2 + 2 = 2147483652 is printed in full, past the int range, and still picks the
    // level-five row.
    EXPECT_EQ(d.output(), woundLineOnBrenna(2147483652LL, 1, 1) +
                              "\n(Foot totally destroyed. knocked onto ground.)");
    // Row pain less a willpower of INT_MIN is held at INT_MAX, and adding it to a pain of INT_MAX
    // − 1 stays at INT_MAX.
    EXPECT_EQ(d.state.woundPain, INT_MAX);
    EXPECT_EQ(d.brenna.pain, INT_MAX);
}

// A hit whose code, area and level pick no effect row; afterWoundLine is whatever the pommel
// strike prints between the wound line and where a row would go.
struct RowlessHit {
    int code;
    int area;
    int woundLevel;
    std::string afterWoundLine;
};

void PrintTo(const RowlessHit& h, std::ostream* os)
{
    *os << "code " << h.code << " area " << h.area << " level " << h.woundLevel;
}

class HitWithoutRow : public ::testing::TestWithParam<RowlessHit> {
  protected:
    void SetUp() override
    {
        bloody(d.brenna);
        // What a death row of an earlier bout left in the scratch.
        d.state.woundBloodLoss = 15;
        d.state.woundShock = 1000;
        d.state.woundPain = 1000;
    }

    // hit() sets up and resolves a hit by Ulric with this code, area and wound level.
    void hit() { d.hit(GetParam().code, GetParam().area, GetParam().woundLevel); }

    WoundDuel d;
};

TEST_P(HitWithoutRow, PrintsItsLinesAndLeavesTheVictimsWoundsAsTheyWere)
{
    hit();

    const RowlessHit& h = GetParam();
    EXPECT_EQ(d.output(), woundLineOnBrenna(h.woundLevel, h.area, h.code) + h.afterWoundLine);
    EXPECT_EQ(d.brenna.bloodLoss, 3);
    EXPECT_EQ(d.brenna.shock, 2);
    EXPECT_EQ(d.brenna.pain, 1);
    // The wound line clears red, which bloody set to 1, even though no row applies.
    EXPECT_EQ(d.brenna.red, 0);
    EXPECT_EQ(d.state.boutOver, 0);
    EXPECT_EQ(d.ulric.kills, 0);
    EXPECT_EQ(d.brenna.deaths, 0);
}

TEST_P(HitWithoutRow, StillCountsAsAKillOnceTheBoutHasEnded)
{
    d.state.boutOver = 1;

    hit();

    EXPECT_EQ(d.ulric.kills, 1);
    EXPECT_EQ(d.brenna.deaths, 1);
    // The leftover scratch pain of 1000 is still not added; only the kill and the death are
    // counted.
    EXPECT_EQ(d.brenna.pain, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Wounds, HitWithoutRow,
    ::testing::Values(RowlessHit{1, 3, 0, ""}, RowlessHit{5, 2, -2, ""},
                      RowlessHit{4, 7, 3, ""},   // area 7 comes only from the largest draw
                      RowlessHit{8, 7, 5, ""},   // not the miss between the legs
                      RowlessHit{11, 7, -1, ""}, // nor the body thrust
                      RowlessHit{16, 3, 2, "\npommel strike to the face!\n"},
                      RowlessHit{16, 7, 5, "\npommel strike to the "}));

TEST(Effects, BloodLossAndPainAddUpWhileShockIsReplaced)
{
    WoundDuel d;
    bloody(d.brenna);
    d.brenna.shock = 7;
    d.brenna.willpower = 1;

    // Pain 8 less willpower 1 adds 7; shock 8 overwrites the 7 the victim had.
    d.hit(1, 5, 3); // knee: blood loss 5, shock 8, pain 8 − W

    EXPECT_EQ(d.output(),
              woundLineOnBrenna(3, 5, 1) + "\n(Hit knee--torn ligament or similar wound.)");
    EXPECT_EQ(d.brenna.bloodLoss, 3 + 5);
    EXPECT_EQ(d.brenna.shock, 8);
    EXPECT_EQ(d.brenna.pain, 1 + 7);
    EXPECT_EQ(d.brenna.red, 0);
    EXPECT_EQ(d.state.boutOver, 0);
}

TEST(Effects, AStrongWillTurnsShockAndPainNegative)
{
    WoundDuel d;
    bloody(d.brenna);
    d.brenna.willpower = 6;

    d.hit(1, 1, 1); // foot: blood loss 0, shock 3 − W, pain 2 − W

    EXPECT_EQ(d.output(), woundLineOnBrenna(1, 1, 1) + "\n(A surface cut to the foot.)");
    EXPECT_EQ(d.brenna.bloodLoss, 3);
    // Shock is replaced by 3 − 6 = −3, and pain 1 gains 2 − 6 = −4 to reach −3; the victim's
    // willpower is kept in the scratch state.
    EXPECT_EQ(d.brenna.shock, -3);
    EXPECT_EQ(d.brenna.pain, 1 - 4);
    EXPECT_EQ(d.state.victimWillpower, 6);
}

TEST(Effects, APainOfZeroLeavesPainWhateverTheWill)
{
    WoundDuel d;
    bloody(d.brenna);
    d.brenna.willpower = 8;

    d.hit(4, 5, 1);

    EXPECT_EQ(d.output(), woundLineOnBrenna(1, 5, 4) + "\n(Classic scarring cut across the face.)");
    // Shock 5 − 8 = −3, but a row pain of 0 is not reduced by willpower, so pain stays 1.
    EXPECT_EQ(d.brenna.shock, 5 - 8);
    EXPECT_EQ(d.brenna.pain, 1);
}

TEST(EndOfBout, ADeathRowKeepsTheLastBloodLossAndCreditsTheKill)
{
    WoundDuel d;
    bloody(d.brenna);
    d.brenna.willpower = 9;
    d.state.woundBloodLoss = 4; // from the previous wound

    d.hit(3, 2, 5);

    EXPECT_EQ(d.output(),
              woundLineOnBrenna(5, 2, 3) +
                  "\n(Total disembowelment at the lower abs. May lose consciousness.)"
                  "\n\nBrenna says:<while coughing blood>...cannot fight any longer...");
    EXPECT_EQ(d.state.boutOver, 1);
    // This death row adds the blood loss the scratch still holds from the earlier wound, 4, rather
    // than a value of its own.
    EXPECT_EQ(d.state.woundBloodLoss, 4);
    EXPECT_EQ(d.brenna.bloodLoss, 3 + 4);
    // Shock becomes 1000 and pain gains 1000 with no willpower taken off, although willpower is 9.
    EXPECT_EQ(d.brenna.shock, 1000);
    EXPECT_EQ(d.brenna.pain, 1 + 1000);
    EXPECT_EQ(d.ulric.kills, 1);
    EXPECT_EQ(d.ulric.deaths, 0);
    EXPECT_EQ(d.brenna.kills, 0);
    EXPECT_EQ(d.brenna.deaths, 1);
}

TEST(EndOfBout, ASecondWoundInTheSameExchangeIsAKillToo)
{
    WoundDuel d;
    d.ulric.kills = 2;
    d.hit(4, 4, 5); // decapitation
    // The first wound's output is cleared so only the second hit is compared.
    d.sd.clearOutput();

    d.brenna.attackCode = 7;
    setNextDraw(d.duel.random, drawFor(6, 2));
    // Brenna strikes back at level 1 after the bout has ended; the area die gives 2.
    resolveWound(d.duel, 1, 2);

    EXPECT_EQ(d.output(), "\n...so\nUlric takes a level 3 wound to area 2 of location 7\n"
                          "\n(Bone chipped on forearm (Will drop hand-held items).)");
    // Ulric's earlier 2 kills plus the decapitation make 3; Brenna's return wound adds a kill for
    // her and a death for Ulric, on top of her own death.
    EXPECT_EQ(d.ulric.kills, 3);
    EXPECT_EQ(d.ulric.deaths, 1);
    EXPECT_EQ(d.brenna.kills, 1);
    EXPECT_EQ(d.brenna.deaths, 1);
}

TEST(EndOfBout, TheDecapitationLineHasNoArticle)
{
    WoundDuel d;
    d.hit(4, 4, 5);

    EXPECT_EQ(d.output(), woundLineOnBrenna(5, 4, 4) +
                              "\n(Total or near-total decapitation. Instant death.)"
                              "\n\nThe body of Brenna falls to the ground with dull thud...");
}

TEST(EndOfBout, APiercedBrainEndsTheBoutWithOrdinaryShockAndPain)
{
    WoundDuel d;
    bloody(d.brenna);
    d.brenna.willpower = 3;

    d.hit(13, 5, 4);

    EXPECT_EQ(d.output(),
              woundLineOnBrenna(4, 5, 13) +
                  "\n(Part of brain destroyed-permanent mental damage results. Unconscious.)"
                  "\n\nBrenna falls to the ground with a grunt and slips into a coma...");
    EXPECT_EQ(d.state.boutOver, 1);
    // Unlike the disembowelment, this death row gives finite effects: blood loss 40, shock 13,
    // pain 10 added to the 1 already there.
    EXPECT_EQ(d.brenna.bloodLoss, 3 + 40);
    EXPECT_EQ(d.brenna.shock, 13);
    EXPECT_EQ(d.brenna.pain, 1 + 10);
    EXPECT_EQ(d.ulric.kills, 1);
}

// s is the value set for the second die; text is what follows the wound line, printed without the
// parentheses that row texts use.
struct SubRoll {
    int s;
    std::string text;
};

void PrintTo(const SubRoll& r, std::ostream* os)
{
    *os << "s " << r.s;
}

class FaceSubRoll : public ::testing::TestWithParam<std::tuple<int, SubRoll>> {};

TEST_P(FaceSubRoll, PrintsTheLossOnTheLineAfterTheWoundAndAlwaysAppliesTheSameValues)
{
    const auto [code, roll] = GetParam();
    // Code 4 reaches the face sub-roll at area 5, and code 5 at area 4.
    const int area = code == 4 ? 5 : 4;
    WoundDuel d;
    bloody(d.brenna);
    d.brenna.willpower = 3;
    d.ulric.attackCode = code;
    d.ulric.strength = 4;
    // Two draws are set up: the area first, then the sub-roll die.
    ASSERT_TRUE(setNextDraws(d.duel.random, area, drawFor(6, roll.s)));

    resolveWound(d.duel, 1, 1); // level 3

    EXPECT_EQ(d.output(), woundLineOnBrenna(3, area, code) + roll.text);
    // The effects are the same for every sub-roll value, including 7, which prints nothing.
    EXPECT_EQ(d.brenna.bloodLoss, 3 + 7);
    EXPECT_EQ(d.brenna.shock, 8);
    EXPECT_EQ(d.brenna.pain, 1 + 4);
}

INSTANTIATE_TEST_SUITE_P(
    Wounds, FaceSubRoll,
    ::testing::Combine(
        ::testing::Values(4, 5),
        ::testing::Values(
            SubRoll{1, "Lost an eye. Will need to invest in an eye patch if survives fight."},
            SubRoll{2, "Lost an eye. Will need to invest in an eye patch if survives fight."},
            SubRoll{3, "Lost the nose. Will furthermore be known as 'the ugly one' if survives "
                       "fight."},
            SubRoll{4, "Lost the nose. Will furthermore be known as 'the ugly one' if survives "
                       "fight."},
            SubRoll{5, "Lost a whole ear. Hurts really badly."},
            SubRoll{6, "Lost half an ear. It never will quite be the same again..."},
            SubRoll{7, ""})));

class FingerCount : public ::testing::TestWithParam<int> {};

TEST_P(FingerCount, NamesTheFingersLostUpToFiveFromTheLargestDraw)
{
    const int fingers = GetParam();
    WoundDuel d;
    d.brenna.willpower = 2;
    d.ulric.attackCode = 7;
    d.ulric.strength = 5;
    // The first draw gives area 1; the second, from drawFor(4, fingers), sets how many fingers are
    // named.
    ASSERT_TRUE(setNextDraws(d.duel.random, 1, drawFor(4, fingers)));

    resolveWound(d.duel, 1, 1); // level 4

    EXPECT_EQ(d.output(), woundLineOnBrenna(4, 1, 7) + "\n(Lost " + std::to_string(fingers) +
                              " fingers. Drops any item instantly.)");
    EXPECT_EQ(d.brenna.bloodLoss, 12);
    EXPECT_EQ(d.brenna.shock, 8);
    EXPECT_EQ(d.brenna.pain, 9 - 2);
}

INSTANTIATE_TEST_SUITE_P(Wounds, FingerCount, ::testing::Values(1, 2, 3, 4, 5));

TEST(OtherRows, DrawNothingButTheArea)
{
    WoundDuel d;
    d.hit(4, 5, 2);
    // A fresh source given the same area die and drawn once must match, so this row draws exactly
    // one die.
    Random expected{};
    setNextDraw(expected, drawFor(6, 5));
    expected.draw();

    EXPECT_EQ(d.duel.random.state, expected.state);
}

class PommelFaceOfLevelThree : public ::testing::TestWithParam<bool> {};

TEST_P(PommelFaceOfLevelThree, HalvesThePoolAndWritesOneHalfForTheTerminal)
{
    const bool utf8 = GetParam();
    WoundDuel d(utf8);
    d.brenna.availableDice = 9;
    d.brenna.willpower = 1;

    // Wound level 6 strikes at pommel level 3, as level 4 strikes at pommel level 2.
    d.hit(16, 3, 6);

    EXPECT_EQ(d.output(), woundLineOnBrenna(6, 3, 16) + "\npommel strike to the face!\n" +
                              "\n(Bones near eye are smashed; eye is considered lost.  Lost " +
                              (utf8 ? "\xC2\xBD" : "\xBD") + " of current pool.)");
    // A pool of 9 halved leaves 4.
    EXPECT_EQ(d.brenna.availableDice, 4);
    EXPECT_EQ(d.brenna.bloodLoss, 5);
    EXPECT_EQ(d.brenna.shock, 10);
    EXPECT_EQ(d.brenna.pain, 7 - 1);
}

INSTANTIATE_TEST_SUITE_P(Wounds, PommelFaceOfLevelThree, ::testing::Bool());

TEST(Pommel, AWoundLevelOfFourStrikesAtPommelLevelTwo)
{
    WoundDuel d;
    d.hit(16, 6, 4);

    EXPECT_EQ(d.output(), woundLineOnBrenna(4, 6, 16) + "\npommel strike to the head!\n" +
                              "\n(Concussion.  May lose consciousness.)");
}

TEST(Pommel, ANeckHitLeavesTheLineOpenAndTheTextOnTheNext)
{
    WoundDuel d;
    bloody(d.brenna);
    d.brenna.willpower = 2;

    // Area 1 names no target, so the row text starts on the line the pommel text left open.
    d.hit(16, 1, 3);

    EXPECT_EQ(d.output(), woundLineOnBrenna(3, 1, 16) + "\npommel strike to the " +
                              "\n(Glancing blow, crick in neck remains.)");
    EXPECT_EQ(d.brenna.bloodLoss, 3);
    EXPECT_EQ(d.brenna.shock, 4);
    EXPECT_EQ(d.brenna.pain, 1 + 3);
    // The pool of 6 is not halved for a neck hit.
    EXPECT_EQ(d.brenna.availableDice, 6);
}

struct PommelTarget {
    int area;
    std::string line;
};

void PrintTo(const PommelTarget& t, std::ostream* os)
{
    *os << "area " << t.area;
}

class PommelWithoutRow : public ::testing::TestWithParam<PommelTarget> {};

TEST_P(PommelWithoutRow, StillNamesTheTarget)
{
    WoundDuel d;
    // Level 2 finds no row, but the target still prints: areas 1 and 7 leave the line open, 2 to 4
    // name the face, and 5 and 6 the head.
    d.hit(16, GetParam().area, 2);

    EXPECT_EQ(d.output(), woundLineOnBrenna(2, GetParam().area, 16) + GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Wounds, PommelWithoutRow,
                         ::testing::Values(PommelTarget{1, "\npommel strike to the "},
                                           PommelTarget{2, "\npommel strike to the face!\n"},
                                           PommelTarget{4, "\npommel strike to the face!\n"},
                                           PommelTarget{5, "\npommel strike to the head!\n"},
                                           PommelTarget{6, "\npommel strike to the head!\n"},
                                           PommelTarget{7, "\npommel strike to the "}));

class AnyLevel : public ::testing::TestWithParam<int> {};

TEST_P(AnyLevel, TheThrustBetweenTheLegsMissesAndClearsOnlyShock)
{
    const int woundLevel = GetParam();
    WoundDuel d;
    bloody(d.brenna);
    d.brenna.willpower = 3;

    d.hit(8, 6, woundLevel);

    EXPECT_EQ(d.output(), woundLineOnBrenna(woundLevel, 6, 8) +
                              "passed between legs and didnt hit anything...sorry");
    EXPECT_EQ(d.brenna.bloodLoss, 3);
    // The miss sets shock to 0 but keeps blood loss, pain and the bout as they were; its text
    // follows the wound line directly.
    EXPECT_EQ(d.brenna.shock, 0);
    EXPECT_EQ(d.brenna.pain, 1);
    EXPECT_EQ(d.brenna.red, 0);
    EXPECT_EQ(d.state.boutOver, 0);
}

TEST_P(AnyLevel, TheBodyThrustAlwaysPiercesFlesh)
{
    const int woundLevel = GetParam();
    WoundDuel d;
    bloody(d.brenna);
    d.brenna.willpower = 2;

    d.hit(11, 6, woundLevel);

    EXPECT_EQ(d.output(), woundLineOnBrenna(woundLevel, 6, 11) +
                              "Pierced body without hitting any major organs, mostly just flesh "
                              "and muscle.  It hurts and bleeds, but probably isn't fatal.");
    // Blood loss gains 5, shock becomes 5 and pain gains 4 at each level listed below, including
    // −3 and 0, which find no row for other hits.
    EXPECT_EQ(d.brenna.bloodLoss, 3 + 5);
    EXPECT_EQ(d.brenna.shock, 5);
    EXPECT_EQ(d.brenna.pain, 1 + 4);
}

// The levels range from below zero to past the cap of five.
INSTANTIATE_TEST_SUITE_P(Wounds, AnyLevel, ::testing::Values(-3, 0, 1, 3, 5, 9));

} // namespace
