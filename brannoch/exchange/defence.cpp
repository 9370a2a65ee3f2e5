// Placeholder until defence declarations land.
#include "exchange/defence.h"

#include "setup/duel_state.h"

void chooseDefence(Duel&, int) {}
