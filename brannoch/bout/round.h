// Rounds: blood loss, pain and the pool refresh, then up to two exchanges.
#pragma once

struct Duel;

// Rounds of blood-loss checks, pool refresh and up to two exchanges, until nobody
// attacks any more or the bout is over.
void runRound(Duel& duel);
