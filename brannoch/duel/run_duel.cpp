// The duel driver: banner, names, character files, attribute entry, and the loop
// of bouts with the record, the rematch question and the save question.
#include "duel/run_duel.h"

#include <iostream>
#include <limits>
#include <memory>
#include <string_view>

#include "bout/bout.h"
#include "core/duel_state.h"
#include "duel/character_file.h"

namespace {

void load(Duel& duel, int number)
{
    Fighter& fighter = duel.fighter(number);
    fighter.fileName = fighter.name + ".brn";
    switch (loadCharacter(fighter)) {
    case LoadResult::missing:
        duel.console.print("\nfile for %s does not exist\n", fighter.name);
        break;
    case LoadResult::damaged:
        duel.console.print("\nfile for %s is damaged\n", fighter.name);
        break;
    case LoadResult::loaded:
        duel.console.print("\n\n%s loaded successfully", fighter.fileName);
        duel.console.print("\nrecord: %d kill(s)", fighter.kills);
        duel.console.print("\n        %d death(s)", fighter.deaths);
        break;
    }
}

// The last two lines of the second save end the dialogue's paragraph.
constexpr std::string_view savedLine[] = {"\nsuccessfully saved %s", "\nsuccessfully saved %s\n\n"};
constexpr std::string_view notSavedLine[] = {"\ncould not save %s", "\ncould not save %s\n\n"};

// A failed save also says why on standard error, where the dialogue does not see it.
void save(Duel& duel, int number)
{
    Fighter& fighter = duel.fighter(number);
    fighter.fileName = fighter.name + ".brn";
    const SaveResult result = saveCharacter(fighter);
    if (!result.saved) {
        std::cerr << "brannoch: cannot save " << escapeControlBytes(fighter.fileName) << ": "
                  << result.reason << '\n';
    }
    duel.console.print(result.saved ? savedLine[number - 1] : notSavedLine[number - 1],
                       fighter.fileName);
}

// Asks for one value until it is in range; a value already in range is kept
// without a prompt.
void askUntilInRange(Duel& duel, int& field, int low, int high, std::string_view prompt,
                     const std::string& name)
{
    bool read = true;
    while (!read || field < low || field > high) {
        duel.console.print(prompt, name);
        read = duel.console.readNumber(field);
    }
}

constexpr int noUpperLimit = std::numeric_limits<int>::max();

struct AttributePrompt {
    int Fighter::*field;
    std::string_view prompt;
};

constexpr AttributePrompt attributePrompts[] = {
    {&Fighter::strength, "enter the size of the strength of %s: "},
    {&Fighter::toughness, "enter the size of the toughness of %s: "},
    {&Fighter::endurance, "enter the size of the endurance of %s: "},
    {&Fighter::health, "enter the size of the health of %s: "},
    {&Fighter::willpower, "enter the size of the willpower of %s: "},
    {&Fighter::reflex, "enter the size of the reflex of %s: "},
};

void enterAttributes(Duel& duel)
{
    Console& console = duel.console;
    Fighter& first = duel.fighter(1);
    Fighter& second = duel.fighter(2);
    console.print("\n*NOTE: combat pools have no upward limits, but anything over 15 is pretty "
                  "large*");
    askUntilInRange(duel, first.combatPool, 1, noUpperLimit,
                    "\nenter the size of the combat pool of %s: ", first.name);
    askUntilInRange(duel, second.combatPool, 1, noUpperLimit,
                    "enter the size of the combat pool of %s: ", second.name);
    console.print("\n*NOTE: all of the following have a maximum rating of 10 (4 being average)*");
    console.print("\n\n");
    for (const AttributePrompt& attribute : attributePrompts) {
        askUntilInRange(duel, first.*attribute.field, 2, 10, attribute.prompt, first.name);
        askUntilInRange(duel, second.*attribute.field, 2, 10, attribute.prompt, second.name);
        if (attribute.field != &Fighter::reflex) {
            console.print("\n\n");
        }
    }
}

// A fighter without dice or without health could never finish a bout.
bool needsAttributeEntry(Duel& duel)
{
    for (const Fighter& fighter : duel.state.fighters) {
        if (fighter.combatPool < 1 || fighter.health < 1) {
            return true;
        }
    }
    return false;
}

void takeSavedCopies(Fighter& f)
{
    f.savedCombatPool = f.combatPool;
    f.savedStrength = f.strength;
    f.savedToughness = f.toughness;
    f.savedEndurance = f.endurance;
    f.savedHealth = f.health;
    f.savedWillpower = f.willpower;
    f.savedReflex = f.reflex;
}

void restoreAfterBout(Fighter& f)
{
    f.shock = 0;
    f.pain = 0;
    f.bloodLoss = 0;
    f.combatPool = f.savedCombatPool;
    f.strength = f.savedStrength;
    f.toughness = f.savedToughness;
    f.endurance = f.savedEndurance;
    f.health = f.savedHealth;
    f.willpower = f.savedWillpower;
    f.reflex = f.savedReflex;
}

bool isYes(char answer)
{
    return answer == 'y' || answer == 'Y';
}

} // namespace

void runDuel(Duel& duel, std::uint32_t seed)
{
    Console& console = duel.console;
    DuelState& state = duel.state;
    duel.random.state = seed;
    for (Fighter& fighter : state.fighters) {
        fighter.combatPool = fighter.strength = fighter.toughness = fighter.endurance = 0;
        fighter.health = fighter.willpower = fighter.reflex = 0;
        fighter.kills = fighter.deaths = fighter.stance = 0;
    }

    console.print("BRANNOCH");
    console.print("\nby Vantreuil");
    console.print("\nSparring Program by Dunmarrow (last updated 10/26/2001)");
    console.print("\nnote:the weapon both are using is the longsword with no armor");
    console.print("\n*the battle is to the death!*");

    console.print("\n\nwhat is player 1's name?: ");
    duel.fighter(1).name = console.readName();
    console.print("\nwhat is player 2's name?: ");
    duel.fighter(2).name = console.readName();

    console.print("\n\ntry to open character files for these names (y/n) ?: ");
    state.answer = console.readYesNo();
    if (isYes(state.answer)) {
        load(duel, 1);
        load(duel, 2);
    }
    if (needsAttributeEntry(duel)) {
        enterAttributes(duel);
    }
    for (Fighter& fighter : state.fighters) {
        takeSavedCopies(fighter);
    }

    for (;;) {
        runBout(duel);
        state.boutOver = 0;
        console.print("press any key\n\n");
        console.pauseForKey();
        const Fighter& first = duel.fighter(1);
        const Fighter& second = duel.fighter(2);
        console.print("shall %s (%d-%d) and %s (%d-%d) face off again? (y/n)?: ", first.name,
                      first.kills, first.deaths, second.name, second.kills, second.deaths);
        const char rematch = console.readYesNo();

        for (Fighter& fighter : state.fighters) {
            restoreAfterBout(fighter);
        }
        state.counterInitiative = 0;

        console.print("\n\nsave character files for these names? (y/n)?: ");
        state.answer = console.readYesNo();
        if (isYes(state.answer)) {
            save(duel, 1);
            save(duel, 2);
        }
        if (!isYes(rematch)) {
            return;
        }
    }
}

void playFirstBout(Duel& duel, const Fighter& first, const Fighter& second, std::uint32_t seed)
{
    duel.random.state = seed;
    duel.state = DuelState{};
    // What the load question's answer left behind.
    duel.state.answer = 'y';
    const Fighter* loaded[] = {&first, &second};
    for (int number = 1; number <= 2; ++number) {
        Fighter& fighter = duel.fighter(number);
        const Fighter& from = *loaded[number - 1];
        fighter.name = from.name;
        fighter.fileName = from.name + ".brn";
        for (const auto field : characterFileFields) {
            fighter.*field = from.*field;
        }
        takeSavedCopies(fighter);
    }
    runBout(duel);
}

int runProgram(Console& console, std::uint32_t seed, const std::array<Player*, 2>& players)
{
    Duel duel{console, Random{}, DuelState{}};
    duel.players[0] = players[0];
    duel.players[1] = players[1];
    try {
        runDuel(duel, seed);
    } catch (const InputEnded&) {
        console.print("\n");
    }
    return 0;
}

int runProgram(Console& console, std::uint32_t seed, const std::array<Seat, 2>& seats)
{
    const auto computers = makeComputers(seats, seed);
    return runProgram(console, seed, {computers[0].get(), computers[1].get()});
}
