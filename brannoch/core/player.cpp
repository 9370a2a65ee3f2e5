// The person at the keyboard.
#include "core/player.h"

#include "core/console.h"
#include "core/duel_state.h"

const Fighter& Question::self() const
{
    return known.fighters[fighter - 1];
}

const Fighter& Question::other() const
{
    return known.fighters[2 - fighter];
}

bool Keyboard::answer(Console& console, const Question&, int& field)
{
    return console.readNumber(field);
}
