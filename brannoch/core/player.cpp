// The person at the keyboard, and both players at one keyboard.
#include "core/player.h"

#include "core/console.h"
#include "core/duel_state.h"

// Fighters are numbered 1 and 2, so fighter 1 sits at index 0.
const Fighter& Question::self() const
{
    return known.fighters[fighter - 1];
}

const Fighter& Question::other() const
{
    // The index 2 - fighter is 1 for fighter 1 and 0 for fighter 2, which is always the slot
    // self() does not use.
    return known.fighters[2 - fighter];
}

bool Keyboard::answer(Console& console, const Question&, int& field)
{
    return console.readNumber(field);
}

bool Player::name(Console& console, int, std::string& name)
{
    name = console.readName();
    return true;
}

bool Player::value(Console& console, const SetUpQuestion&, int& field)
{
    return console.readNumber(field);
}

// By default no throw is given in secret, so there is nothing to reveal and field is left alone.
bool Player::reveal(Console&, const Question&, int&)
{
    return false;
}

Letters OneKeyboard::yesNo(Console& console, Together)
{
    const char letter = console.readYesNo();
    // The one letter read is the answer for both sides.
    return {letter, letter};
}

void OneKeyboard::pressKey(Console& console)
{
    console.pauseForKey();
}
