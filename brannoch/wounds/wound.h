// What a successful attack does to the fighter it reaches.
#pragma once

struct Duel;

// level is the attacker's net successes (a contest) or own successes (a strike);
// attacker is 1 or 2 and the victim is the other fighter.
void resolveWound(Duel& duel, int level, int attacker);
