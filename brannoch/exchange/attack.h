// Attack declarations: the offensive technique menu, the announcement of an attack
// and the feint an attacker may spring on a defender, with the table of attack codes
// they share.
#pragma once

#include <string>
#include <string_view>

struct Duel;

// Codes 1 to 7 are swings, 8 to 14 thrusts; the two others have no target area.
inline constexpr int beatWeapon = 15;
inline constexpr int pommelStrike = 16;

constexpr bool isSwing(int attackCode)
{
    return attackCode >= 1 && attackCode <= 7;
}
constexpr bool isThrust(int attackCode)
{
    return attackCode >= 8 && attackCode <= 14;
}

// The two forms of the menu's second line: fighter 1 declaring in the slot before
// fighter 2 (its reflex not above fighter 2's) has a blank before the parenthesis;
// fighter 2, and a faster fighter 1 declaring after it or alone, have none.
inline constexpr std::string_view cutOrThrustFirst = "\n2.Cut or Thrust (0)";
inline constexpr std::string_view cutOrThrust = "\n2.Cut or Thrust(0)";

// Sets the fighter's attackCode (and, for an evasive attack, pays its cost and sets
// aside its evade dice); always uses up the chance of a beat.
void declareAttack(Duel& duel, int fighter, std::string_view optionTwoLine);

// Announces the fighter's attack and sets its base target number.
void describeAttack(Duel& duel, int fighter);

// Where an attack is aimed, in the words its announcement uses ("lower legs", "chest");
// the pommel strike aims at the head. Empty for a beat and for any other code.
std::string_view targetLocation(int attackCode);

// Offers a feint after the defender has committed; returns the attacker's pool.
int chooseFeint(Duel& duel, int fighter, int attackCode, int pool, const std::string& name);
