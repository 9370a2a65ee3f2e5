// The "press any key" pause that opens every pass, round and exchange.
#pragma once

struct Duel;

// Prints the pause line and waits until everybody has pressed a key.
void pauseToContinue(Duel& duel);
