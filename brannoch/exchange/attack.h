// Attack declarations: the offensive technique menu, the announcement of an attack
// and the feint an attacker may spring on a defender.
#pragma once

#include <string>
#include <string_view>

struct Duel;

// The two forms of the menu's second line: the first declaration of an exchange
// by fighter 1 has a blank before the parenthesis, every other one has none.
inline constexpr std::string_view cutOrThrustFirst = "\n2.Cut or Thrust (0)";
inline constexpr std::string_view cutOrThrust = "\n2.Cut or Thrust(0)";

void declareAttack(Duel& duel, int fighter, std::string_view optionTwoLine);

// Announces the fighter's attack and sets its base target number.
void describeAttack(Duel& duel, int fighter);

// Offers a feint after the defender has committed; returns the attacker's pool.
int chooseFeint(Duel& duel, int fighter, int attackCode, int pool, const std::string& name);
