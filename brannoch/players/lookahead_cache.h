// The lookaheads of positions met lately, kept on each thread: what a lookahead works
// out depends only on the fighters' lasting state (everything but their dice), the
// opponent's style, the patience and which of them is fighter 1, so a position met again, in the
// same bout or in another one on the same thread, is not worked out again. A kept lookahead gives
// exactly what a new one would: the figures never depend on what a thread met before.
#pragma once

#include <memory>

#include "players/lookahead.h"

// The lookahead for a position (as Lookahead's constructor takes it), with its dice
// set to those of me and them. It stays valid while held, even once the thread's
// store lets it go.
std::shared_ptr<Lookahead> lookaheadFor(const Side& me, const Side& them, Style style,
                                        double patience, bool meFighterOne);

// Whether this thread keeps lookaheads (it does unless told otherwise); without, every
// call works its position out afresh. For checking that keeping changes nothing.
void keepLookaheads(bool keep);
