// resolveWound: what a successful attack does to the fighter it reaches, from a
// weapon beaten aside to the wound line, the row of the wound tables and its effects
// on the victim.
#include "wounds/wound.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/duel_state.h"
#include "core/saturating.h"
#include "wounds/wound_row.h"

namespace {

// b − W has no floor: a strong will turns it negative, and that is applied as it is.
int valueOf(Amount amount, int willpower)
{
    if (!amount.lessWillpower) {
        return amount.base;
    }
    return clampToInt(static_cast<long long>(amount.base) - willpower);
}

void beatWeaponAside(Duel& duel, Fighter& victim, int level)
{
    if (level < 1) {
        return;
    }
    duel.console.print("\nthe weapon of %s is beat aside! %s loses %d combat pool dice!",
                       victim.name, victim.name, level);
    victim.availableDice = subtractSaturating(victim.availableDice, level);
    victim.availableDice = std::max(victim.availableDice, 0);
}

// The tables hold the one-half sign as UTF-8; the terminal may want the single byte.
void printRowText(Console& console, std::string_view text)
{
    constexpr std::string_view oneHalf = "½";
    const std::size_t at = text.find(oneHalf);
    if (at == std::string_view::npos) {
        console.print(text);
        return;
    }
    console.print(text.substr(0, at));
    console.print(console.oneHalf());
    console.print(text.substr(at + oneHalf.size()));
}

// Prints the row, stores its values in the wound scratch and carries out its
// further effect.
void takeRow(Duel& duel, const WoundRow& row, Fighter& victim)
{
    DuelState& state = duel.state;
    switch (row.effect) {
    case Effect::faceSubRoll:
        duel.console.print(faceSubRollText(rollOneBased(duel.random, 6)));
        break;
    case Effect::fingerCount:
        duel.console.print(row.text, rollOneBased(duel.random, 4));
        break;
    default:
        printRowText(duel.console, row.text);
        break;
    }

    if (row.bloodLoss) {
        state.woundBloodLoss = *row.bloodLoss;
    }
    state.woundShock = valueOf(row.shock, state.victimWillpower);
    state.woundPain = valueOf(row.pain, state.victimWillpower);

    if (row.effect == Effect::endsBout) {
        duel.console.print(row.followUp, victim.name);
        state.boutOver = 1;
        if (duel.observer != nullptr) {
            duel.observer->boutEnds(BoutEnd::wound);
        }
    } else if (row.effect == Effect::halvesPool) {
        victim.availableDice /= 2;
    }
}

} // namespace

void resolveWound(Duel& duel, int level, int attacker)
{
    Fighter& striker = duel.fighter(attacker);
    Fighter& victim = duel.opponent(attacker);
    DuelState& state = duel.state;
    const int code = striker.attackCode;

    if (code == beatWeapon) {
        beatWeaponAside(duel, victim, level);
        return;
    }
    if (level < 1) {
        return;
    }

    // The area is rolled before the level is known: every wound costs one draw.
    const int area = rollOneBased(duel.random, 6);
    duel.console.print("\n...so");
    const long long woundLevel =
        static_cast<long long>(striker.strength) + level + 2 - victim.toughness - victim.armor;
    // The players see the level before the cap and the attack code as the location.
    duel.console.print("\n%s takes a level %d wound to area %d of location %d", victim.name,
                       std::to_string(woundLevel), area, code);
    if (duel.observer != nullptr) {
        duel.observer->wounded(3 - attacker, code, clampToInt(woundLevel));
    }
    long long rowLevel = std::min(woundLevel, 5LL);
    state.victimWillpower = victim.willpower;
    duel.console.print("\n");

    if (code == pommelStrike) {
        rowLevel -= 2;
        duel.console.print("\npommel strike to the ");
        duel.console.print(pommelAreaWord(area));
    }

    // A hit that selects no row leaves the victim's blood loss, shock and pain as
    // they were, rather than applying whatever an earlier wound left in the scratch.
    if (const WoundRow* row = findWoundRow(code, area, rowLevel)) {
        takeRow(duel, *row, victim);
        victim.bloodLoss = addSaturating(victim.bloodLoss, state.woundBloodLoss);
        victim.shock = state.woundShock;
        victim.pain = addSaturating(victim.pain, state.woundPain);
    }
    victim.red = 0;

    // Tested after the row, not for this wound alone: when the first of two strikes
    // in an exchange ended the bout, the second is credited as a kill too.
    if (state.boutOver == 1) {
        striker.kills = addSaturating(striker.kills, 1);
        victim.deaths = addSaturating(victim.deaths, 1);
        if (duel.observer != nullptr) {
            duel.observer->fell(3 - attacker, false);
        }
    }
}
