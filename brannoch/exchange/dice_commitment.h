// The one rule of every prompt that puts dice from a pool to use.
#pragma once

#include <string_view>

#include "core/player.h"

struct Duel;

// A commitment lies between 0 and the pool; a pool below 0 (a stance modifier can
// leave one) still accepts 0, so the prompt always has an answer.
constexpr Answers diceWithin(int pool)
{
    return Answers(0, pool < 0 ? 0 : pool);
}

// Prints prompt with the fighter's name and availableDice and reads committedDice
// until the answer lies within the pool; the pool itself is left to the caller.
// decision says what the dice are for: offence, defence or a strike.
void commitDice(Duel& duel, int fighter, Decision decision, std::string_view prompt);

inline constexpr std::string_view offensePrompt =
    "\nhow many dice does %s want to put to offense out of %d?: ";
inline constexpr std::string_view defensePrompt =
    "\nhow many dice does %s want to put to defense out of %d?: ";
