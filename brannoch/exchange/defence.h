// The defender's choice of technique, its cost and its target number.
#pragma once

struct Duel;

// Codes stored in defenseTechnique. Grapple (3) and Half-sword (4) are on the menu
// but never accepted; an evasion is 6 plus its kind.
inline constexpr int counterTechnique = 1;
inline constexpr int expulsionTechnique = 2;
inline constexpr int parryTechnique = 5;
inline constexpr int evadeTechnique = 6;
inline constexpr int fullEvasionTechnique = 7;
inline constexpr int partialEvasionTechnique = 8;
inline constexpr int duckAndWeaveTechnique = 9;

// Asks the defender for a technique, pays its cost and sets its target number.
// A defender without dice is asked nothing and defends with no technique.
void chooseDefence(Duel& duel, int defender);
