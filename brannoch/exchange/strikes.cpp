// Placeholder until simultaneous strikes land.
#include "exchange/strikes.h"

#include "setup/duel_state.h"

void runStrikes(Duel&) {}
