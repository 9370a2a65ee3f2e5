// The attack codes as the players see them, and the dialogues that choose, announce
// and switch an attack.
#include "exchange/attack.h"

#include <array>
#include <cstddef>

#include "core/duel_state.h"
#include "exchange/defence.h"
#include "exchange/dice_commitment.h"

namespace {

// One row of the attack table: the menu line, the words that announce the attack, and the base
// target number. Swings use 6 and thrusts use 7.
struct AttackWords {
    std::string_view menuLine; // the line of the target menu; none for codes 15 and 16
    // Printed right before location, so a row with an empty location reads as one phrase, such as
    // "beat the weapon".
    std::string_view kind;
    std::string_view location;
    // Copied into the attacker's targetNumber when the attack is announced. adjustTargetNumber
    // later raises it from this base.
    int targetNumber;
};

// Indexed by attackCode; row 0 stands for every code outside 1..16, which has no words.
constexpr AttackWords attackTable[] = {
    {"", "", "", 0},
    {"\n 1.Swing at lower legs", "slash at the ", "lower legs", 6},
    {"\n 2.Swing at upper legs", "slash at the ", "upper legs", 6},
    {"\n 3.Horizontal swing", "slash at the ", "midsection", 6},
    {"\n 4.Downward diagonal swing", "slash at the ", "shoulder/neck", 6},
    {"\n 5.Downward vertical swing", "slash at the ", "head", 6},
    {"\n 6.Upward swing", "slash at the ", "pelvic region", 6},
    {"\n 7.Swing at arms/hands", "slash at the ", "arms", 6},
    {"\n 8.Thrust at lower legs", "thrust at the ", "lower legs", 7},
    {"\n 9.Thrust at upper legs", "thrust at the ", "upper legs", 7},
    {"\n10.Thrust at pelvic region", "thrust at the ", "pelvic region", 7},
    {"\n11.Thrust at belly", "thrust at the ", "belly", 7},
    {"\n12.Thrust at chest", "thrust at the ", "chest", 7},
    {"\n13.Thrust at head", "thrust at the ", "head", 7},
    {"\n14.Thrust at arms", "thrust at the ", "arms", 7},
    {"", "beat the weapon", "", 6},
    {"", "pommel strike at the head", "", 6},
};

// The menu lines of the codes first to last, joined into one text when the program is
// compiled, so a target menu goes out in one piece.
template <int first, int last> struct TargetMenu {
    // Worked out at compile time as the sum of the menu lines' lengths. The array below therefore
    // holds them exactly, with no terminator.
    static constexpr std::size_t size = [] {
        std::size_t bytes = 0;
        for (int code = first; code <= last; ++code) {
            bytes += attackTable[code].menuLine.size();
        }
        return bytes;
    }();
    // Copies the characters of each line in code order into one array. Row 0 and rows 15 and 16
    // have empty lines, so any range that takes them in adds nothing.
    static constexpr std::array<char, size> lines = [] {
        std::array<char, size> joined{};
        std::size_t at = 0;
        for (int code = first; code <= last; ++code) {
            for (const char c : attackTable[code].menuLine) {
                joined[at++] = c;
            }
        }
        return joined;
    }();
    // Built from the data pointer and size, because the array holds no null at its end.
    static constexpr std::string_view text{lines.data(), lines.size()};
};

// These ranges match everySwing, everyThrust and everyCutOrThrust below, so every line shown is a
// code the question accepts.
constexpr std::string_view swings = TargetMenu<1, 7>::text;
constexpr std::string_view thrusts = TargetMenu<8, 14>::text;
constexpr std::string_view cutsAndThrusts = TargetMenu<1, 14>::text;

// Returns null outside 1..16, so row 0 is never handed out. Both callers check for null before
// reading the row.
const AttackWords* wordsFor(int attackCode)
{
    if (attackCode < 1 || attackCode > pommelStrike) {
        return nullptr;
    }
    return &attackTable[attackCode];
}

// Prints the target lines and question until the fighter names an accepted code.
void askTarget(Duel& duel, const Question& question, std::string_view heading,
               std::string_view menu, std::string_view prompt, int& target)
{
    Console& console = duel.console;
    // The heading is empty when an attack is declared, so only the menu and the prompt show. A
    // feint passes its own heading.
    decide(duel.player(question.fighter), console, question, target, [&] {
        console.print(heading);
        console.print(menu);
        console.print(prompt);
    });
}

// Inclusive code ranges for a target question. Each one pairs with the menu text built for the
// same range above.
constexpr Answers everySwing(1, 7);
constexpr Answers everyThrust(8, 14);
constexpr Answers everyCutOrThrust(1, 14);

int askTechnique(Duel& duel, int number, std::string_view optionTwoLine)
{
    Console& console = duel.console;
    const Fighter& fighter = duel.fighter(number);
    // Only the value 1 offers the beat. declareAttack sets it to 0 after every declaration, so the
    // second fighter to declare in an exchange never gets the beat.
    const bool beatAvailable = duel.state.beatAvailable == 1;
    // An evasive attack costs a die: without one its evade question could accept no
    // answer at all.
    Answers accepted;
    // Example: with no beat and no dice, only 2 is accepted, because the range 3..2 names no code.
    // Options 4 and 5 are printed but are never accepted.
    accepted.add(beatAvailable ? 1 : 2, 2).add(3, fighter.availableDice >= 1 ? 3 : 2);
    const Question question{Decision::offensiveTechnique, number, duel.state, accepted};
    int technique = 0;
    decide(duel.player(number), console, question, technique, [&] {
        console.print("\nwhat offensive technique does %s want to use?"
                      "\n(extra cost is in the parentheses)\n"
                      "\n1.Beat weapon (0)",
                      fighter.name);
        if (!beatAvailable) {
            // Printed right after the "1.Beat weapon (0)" line, on the same line.
            console.print("*not availiable this exchange");
        }
        console.print(optionTwoLine);
        console.print("\n3.Evasive Attack (1)"
                      "\n4.Half-sword (variable)***not added yet"
                      "\n5.Stop Short (0)***not added yet"
                      "\n?: ");
    });
    // Always 1, 2 or 3, the only codes the question can accept.
    return technique;
}

} // namespace

void declareAttack(Duel& duel, int number, std::string_view optionTwoLine)
{
    Console& console = duel.console;
    Fighter& fighter = duel.fighter(number);
    // The technique is asked for before the beat is cleared, so this fighter still sees the beat
    // if it was open.
    const int technique = askTechnique(duel, number, optionTwoLine);
    duel.state.beatAvailable = 0;

    if (technique == 1) {
        // A beat takes no target area; its row has an empty location.
        fighter.attackCode = beatWeapon;
    } else if (technique == 2) {
        askTarget(duel, {Decision::area, number, duel.state, everyCutOrThrust}, "", cutsAndThrusts,
                  "\nwhich area(1-14)?: ", fighter.attackCode);
    } else {
        // The die is paid before the evade question, so diceWithin sees the smaller pool. Example:
        // from 5 dice, paying 1 leaves 4 and evade answers 0..4; choosing 2 leaves 2.
        --fighter.availableDice;
        console.print("\n*1 dice spent to execute an evasive attack*\n");
        askTarget(duel, {Decision::area, number, duel.state, everySwing}, "", swings,
                  "\nwhich area(1-7)?: ", fighter.attackCode);
        const Question question{Decision::evadeDice, number, duel.state,
                                diceWithin(fighter.availableDice)};
        decide(duel.player(number), console, question, fighter.evadeDice, [&] {
            console.print("\nhow many dice do you want to evade with (available %d)?: ",
                          fighter.availableDice);
        });
        // The evade dice leave the pool here. adjustTargetNumber later reads them through
        // evadeDice.
        fighter.availableDice -= fighter.evadeDice;
    }
}

void describeAttack(Duel& duel, int number)
{
    Console& console = duel.console;
    Fighter& fighter = duel.fighter(number);
    // Example: "Name will slash at the head of Other". For a beat the kind alone reads "will beat
    // the weapon of Other". For a code outside 1..16 only the names print, and targetNumber keeps
    // its old value.
    console.print("\n%s will ", fighter.name);
    if (const AttackWords* words = wordsFor(fighter.attackCode)) {
        console.print(words->kind);
        fighter.targetNumber = words->targetNumber;
        console.print(words->location);
    }
    console.print(" of %s", duel.opponent(number).name);
}

std::string_view targetLocation(int attackCode)
{
    // The pommel strike's row has no location of its own, so its aim is given here.
    if (attackCode == pommelStrike) {
        return "head";
    }
    const AttackWords* words = wordsFor(attackCode);
    // A beat falls through to its row's empty location.
    return words != nullptr ? words->location : std::string_view{};
}

int chooseFeint(Duel& duel, int number, int attackCode, int pool, const std::string& name)
{
    // Only a swing backed by at least 3 dice can feint; any other attack keeps its pool.
    if (!isSwing(attackCode) || pool < 3) {
        return pool;
    }
    Console& console = duel.console;
    // A thrust can only slip past a parry.
    const bool againstParry = duel.state.defenseTechnique == parryTechnique;
    console.print("\n*%s can choose to delcare a feint!*\n", name);
    Player& player = duel.player(number);
    int feint = 0;
    // Answers 1..3 against a parry and 1..2 otherwise, matching the options printed below.
    decide(player, console, {Decision::feint, number, duel.state, Answers(1, againstParry ? 3 : 2)},
           feint, [&] {
               console.print("\nis %s\n1.Not feinting", name);
               console.print(againstParry
                                 ? "\n2.Executing a feint-and-cut\n3.Executing a feint-and thrust"
                                 : "\n2.Executing a feint-and-cut");
               console.print("\n?: ");
           });
    if (feint == 1) {
        return pool;
    }

    int newTarget = 0;
    // Either kind of feint costs one die before the new target is asked.
    --pool;
    if (feint == 2) {
        console.print("\n*1 dice spent to execute a feint-and-cut*\n");
        // A feint-and-cut must go somewhere new.
        Answers otherSwings;
        // Example: an attack code of 4 accepts 1..3 and 5..7. A code of 1 gives the range 1..0,
        // which names nothing, and accepts 2..7.
        otherSwings.add(1, attackCode - 1).add(attackCode + 1, 7);
        askTarget(duel, {Decision::feintArea, number, duel.state, otherSwings},
                  "\nWhere is the new attack going?", swings, "\n?: ", newTarget);
    } else {
        console.print("\n*1 dice spent to execute a feint-and-thrust*\n");
        askTarget(duel, {Decision::feintArea, number, duel.state, everyThrust},
                  "\nWhere is the new attack going?", thrusts, "\n?: ", newTarget);
    }

    // Every extra die in the attack costs one more die lost.
    int extra = 0;
    // The pool here is at least 2, so pool / 2 is at least 1 and the range always holds an answer.
    // Example: a pool of 5 becomes 4 after the feint die, allows up to 2 extra dice, and paying
    // for both leaves 0.
    decide(player, console, {Decision::feintDice, number, duel.state, Answers(1, pool / 2)}, extra,
           [&] {
               console.print("\nhow many additional dice do you wish to roll? (%d availiable)\n?: ",
                             pool / 2);
           });
    pool -= 2 * extra;
    console.print("\n*%d dice spent to add %d dice*\n", extra, extra);

    Fighter& attacker = duel.fighter(number);
    // The attack was already announced with its old code. From here on, only attackCode and the
    // larger committedDice carry the feint.
    attacker.attackCode = newTarget;
    attacker.committedDice += extra;
    // runContest stores the returned pool as the attacker's availableDice.
    return pool;
}
