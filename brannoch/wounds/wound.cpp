// Placeholder until wound resolution lands.
#include "wounds/wound.h"

#include "setup/duel_state.h"

void resolveWound(Duel&, int, int) {}
