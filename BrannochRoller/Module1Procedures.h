// Module1's two procedures that read and write the windows, RollDice and CalculateRisk, the
// die type read from the chooser, and the replaceable function that shows a message box.
#pragma once

#include "Module1.h"

#include <QString>

#include <functional>
#include <optional>

namespace Module1 {

// Shows a modal message box titled "BrannochRoller" with an OK button. Tests replace it to
// record the text instead of blocking on a box.
extern std::function<void(const QString& text)> showMessage;

// The selected option button of the chooser, tested in the order d4, d6, d8, d10, d12, d20,
// d30, d100, Other. Referencing the chooser creates it (with d10 selected) if it is closed.
DieType selectedDieType();

// Rolls the dice counted in the roller's "Number of Dice" box and writes their values on
// the die faces; afterwards exactly the faces rolled at least once are visible. sides is the
// starting number of sides and receives the number used. Bad input shows a message instead
// and changes nothing.
void RollDice(Integer& sides);

// The chance of success for the boxes and die type, in percent, or nothing after showing a
// message about bad input, in which case no argument changes. Stores the sides used, the
// replaced target number (sides + 1 - target number), the dice count and the unconverted
// text of the "How Many Sides?" box in its arguments.
std::optional<Integer> CalculateRisk(Integer& sides, Integer& tn, Integer& dices,
                                     QString& otherText);

} // namespace Module1
