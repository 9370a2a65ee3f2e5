// Both fighters attack: the faster strikes first, or both strike at once.
#pragma once

struct Duel;

// The course of an exchange in which both fighters are red; nobody defends.
void runStrikes(Duel& duel);
