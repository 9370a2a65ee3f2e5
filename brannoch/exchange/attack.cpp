// Placeholder until attack declarations land.
#include "exchange/attack.h"

#include "setup/duel_state.h"

void declareAttack(Duel&, int, std::string_view) {}
void describeAttack(Duel&, int) {}
int chooseFeint(Duel&, int, int, int pool, const std::string&) { return pool; }
