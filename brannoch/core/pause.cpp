// The pause line and the wait for a key that follows it.
#include "core/pause.h"

#include "core/duel_state.h"

void pauseToContinue(Duel& duel)
{
    duel.console.print("\n\n          press any key to continue\n");
    duel.everybody().pressKey(duel.console);
}
