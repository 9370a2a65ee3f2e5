// The pause line and the wait for a key that follows it.
#include "core/pause.h"

#include "core/console.h"

void pauseToContinue(Console& console)
{
    console.print("\n\n          press any key to continue\n");
    console.pauseForKey();
}
