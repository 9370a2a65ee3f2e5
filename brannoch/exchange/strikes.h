// Both fighters attack: the faster strikes first, or both strike at once.
#pragma once

struct Duel;

void runStrikes(Duel& duel);
