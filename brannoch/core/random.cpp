// Die formulas over the duel's random source. Both are the scaled draw truncated, in
// double precision, so the largest draw reaches one past the usual range.
#include "core/random.h"

// Every die of every pool goes through here. r * 11 / 32767 in double precision is
// never within rounding of the next whole number unless it is one, so whole-number
// division truncates to the same face and is cheaper.
int dieFace(Random& random)
{
    return random.draw() * 11 / randomMax;
}

int rollOneBased(Random& random, int n)
{
    const double r = random.draw();
    return static_cast<int>(r * n / randomMax + 1.0);
}
