// The person at the keyboard.
#include "core/player.h"

#include "core/console.h"

bool Keyboard::answer(Console& console, const Question&, int& field)
{
    return console.readNumber(field);
}
