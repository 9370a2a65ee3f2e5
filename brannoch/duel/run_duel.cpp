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

// The file name is rebuilt from the current name before each load, so the name "Ann" reads
// "Ann.brn". A damaged file read by loadCharacter leaves all nine fields 0, which
// needsAttributeEntry later catches.
void load(Duel& duel, CharacterFiles& files, int number)
{
    Fighter& fighter = duel.fighter(number);
    fighter.fileName = fighter.name + ".brn";
    switch (files.load(number, fighter)) {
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
// Both arrays are indexed by fighter number minus one. Each string is a format for the file name.
constexpr std::string_view notSavedLine[] = {"\ncould not save %s", "\ncould not save %s\n\n"};

// A failed save also says why on standard error, where the dialogue does not see it.
void saveFighter(Duel& duel, CharacterFiles& files, int number)
{
    Fighter& fighter = duel.fighter(number);
    // Rebuilt from the name here too, so a save goes to the file of the name entered in this run
    // even when no file was loaded.
    fighter.fileName = fighter.name + ".brn";
    const SaveResult result = files.save(number, fighter);
    // An empty reason means there is nothing to tell, as with a save made by the other program, so
    // only the dialogue line is printed.
    if (!result.saved && !result.reason.empty()) {
        std::cerr << "brannoch: cannot save " << escapeControlBytes(fighter.fileName) << ": "
                  << result.reason << '\n';
    }
    duel.console.print(result.saved ? savedLine[number - 1] : notSavedLine[number - 1],
                       fighter.fileName);
}

// Asks for one value until it is in range; a value already in range is kept
// without a prompt.
void askUntilInRange(Duel& duel, int number, SetUp value, int Fighter::*field, Answers accepted,
                     std::string_view prompt)
{
    Fighter& fighter = duel.fighter(number);
    const SetUpQuestion question{value, number, accepted};
    // read starts true, so the first test is of the stored value alone: a loaded strength of 7
    // within 2 to 10 skips the prompt, while 0 prompts. A refused answer (value() false) prompts
    // again even if the field now holds a number in range.
    bool read = true;
    while (!read || !accepted.contains(fighter.*field)) {
        duel.console.print(prompt, fighter.name);
        read = duel.player(number).value(duel.console, question, fighter.*field);
    }
}

// Combat pools take any value from 1 up.
constexpr int noUpperLimit = std::numeric_limits<int>::max();

struct AttributePrompt {
    SetUp value;
    int Fighter::*field;
    std::string_view prompt;
};

// Each attribute is asked of fighter 1, then fighter 2, in this order, and both are limited to 2
// to 10.
constexpr AttributePrompt attributePrompts[] = {
    {SetUp::strength, &Fighter::strength, "enter the size of the strength of %s: "},
    {SetUp::toughness, &Fighter::toughness, "enter the size of the toughness of %s: "},
    {SetUp::endurance, &Fighter::endurance, "enter the size of the endurance of %s: "},
    {SetUp::health, &Fighter::health, "enter the size of the health of %s: "},
    {SetUp::willpower, &Fighter::willpower, "enter the size of the willpower of %s: "},
    {SetUp::reflex, &Fighter::reflex, "enter the size of the reflex of %s: "},
};

void enterAttributes(Duel& duel)
{
    Console& console = duel.console;
    console.print("\n*NOTE: combat pools have no upward limits, but anything over 15 is pretty "
                  "large*");
    const Answers pools(1, noUpperLimit);
    askUntilInRange(duel, 1, SetUp::combatPool, &Fighter::combatPool, pools,
                    "\nenter the size of the combat pool of %s: ");
    askUntilInRange(duel, 2, SetUp::combatPool, &Fighter::combatPool, pools,
                    "enter the size of the combat pool of %s: ");
    console.print("\n*NOTE: all of the following have a maximum rating of 10 (4 being average)*");
    console.print("\n\n");
    for (const AttributePrompt& attribute : attributePrompts) {
        askUntilInRange(duel, 1, attribute.value, attribute.field, Answers(2, 10),
                        attribute.prompt);
        askUntilInRange(duel, 2, attribute.value, attribute.field, Answers(2, 10),
                        attribute.prompt);
        // Reflex is the last entry, so no blank lines follow it.
        if (attribute.field != &Fighter::reflex) {
            console.print("\n\n");
        }
    }
}

// A name prompt, printed again while the answer is refused.
void askName(Duel& duel, int number, std::string_view prompt)
{
    Fighter& fighter = duel.fighter(number);
    do {
        // The prompt is printed before every attempt, the first one included.
        duel.console.print(prompt);
    } while (!duel.player(number).name(duel.console, number, fighter.name));
}

// A fighter without dice or without health could never finish a bout.
bool needsAttributeEntry(Duel& duel)
{
    // One such fighter runs the whole entry for both, yet askUntilInRange skips every value
    // already in range. A loaded fighter with pool 8 and health 5 is therefore asked nothing
    // unless another of its values lies outside 2 to 10.
    for (const Fighter& fighter : duel.state.fighters) {
        if (fighter.combatPool < 1 || fighter.health < 1) {
            return true;
        }
    }
    return false;
}

void takeSavedCopies(Fighter& f)
{
    // The snapshot covers only the seven attributes. Kills, deaths and the wound counters are left
    // out, so the record carries over between bouts.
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
    // Clears the bout's wounds and puts back every attribute from the snapshot, undoing what the
    // bout changed.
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

void runDuel(Duel& duel, std::uint32_t seed, CharacterFiles& files)
{
    Console& console = duel.console;
    DuelState& state = duel.state;
    // The dice start from the seed before anything else, so one seed with the same answers replays
    // the same duel.
    duel.random.state = seed;
    // Names stay. Every number a file or the entry could fill is zeroed, along with stance, so a
    // fighter without a loaded file counts as needing entry.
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

    askName(duel, 1, "\n\nwhat is player 1's name?: ");
    askName(duel, 2, "\nwhat is player 2's name?: ");

    console.print("\n\ntry to open character files for these names (y/n) ?: ");
    const Letters open = duel.everybody().yesNo(console, Together::openFiles);
    // Only fighter 1's answer is kept in the state; each fighter's own answer decides its load.
    state.answer = open.first;
    if (isYes(open.first)) {
        load(duel, files, 1);
    }
    if (isYes(open.second)) {
        load(duel, files, 2);
    }
    if (needsAttributeEntry(duel)) {
        enterAttributes(duel);
    }
    // Taken once, after loading and entry, so every bout starts from these values.
    for (Fighter& fighter : state.fighters) {
        takeSavedCopies(fighter);
    }

    for (;;) {
        runBout(duel);
        // boutOver is cleared before the next bout can start.
        state.boutOver = 0;
        console.print("press any key\n\n");
        duel.everybody().pressKey(console);
        const Fighter& first = duel.fighter(1);
        const Fighter& second = duel.fighter(2);
        console.print("shall %s (%d-%d) and %s (%d-%d) face off again? (y/n)?: ", first.name,
                      first.kills, first.deaths, second.name, second.kills, second.deaths);
        const Letters rematch = duel.everybody().yesNo(console, Together::rematch);

        // Restored before saving, so a file gets the attributes as they were before the bout
        // together with the updated kills and deaths.
        for (Fighter& fighter : state.fighters) {
            restoreAfterBout(fighter);
        }
        state.counterInitiative = 0;

        console.print("\n\nsave character files for these names? (y/n)?: ");
        const Letters save = duel.everybody().yesNo(console, Together::save);
        state.answer = save.first;
        // The save question comes after every bout, whatever the rematch answers were, and fighter
        // 1 saves first.
        if (isYes(save.first)) {
            saveFighter(duel, files, 1);
        }
        if (isYes(save.second)) {
            saveFighter(duel, files, 2);
        }
        // A rematch takes both players' yes.
        if (!isYes(rematch.first) || !isYes(rematch.second)) {
            return;
        }
    }
}

void playFirstBout(Duel& duel, const Fighter& first, const Fighter& second, std::uint32_t seed)
{
    // Starts from a fresh state and the given seed. It copies each fighter's name and nine file
    // numbers, snapshots them, then runs one bout with no banner, questions or save.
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
    // Character files go through the base CharacterFiles, so both fighters' files are read and
    // written in the current folder.
    Duel duel{console, Random{}, DuelState{}};
    duel.players[0] = players[0];
    duel.players[1] = players[1];
    CharacterFiles files;
    try {
        runDuel(duel, seed, files);
    } catch (const InputEnded&) {
        console.print("\n");
    }
    return 0;
}

int runProgram(Console& console, std::uint32_t seed, const std::array<Seat, 2>& seats)
{
    // The seed goes both to makeComputers and to the dice. computers is kept for the whole call,
    // since only its players' pointers are passed on.
    const auto computers = makeComputers(seats, seed);
    return runProgram(console, seed, {computers[0].get(), computers[1].get()});
}
