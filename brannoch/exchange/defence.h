// The defender's choice of technique, its cost and its target number.
#pragma once

struct Duel;

void chooseDefence(Duel& duel, int defender);
