// Die formulas over the duel's random source. Both work in double precision and
// truncate, so the largest draw reaches one past the usual range.
#include "core/random.h"

int dieFace(Random& random)
{
    const double r = random.draw();
    return static_cast<int>(r * 11.0 / randomMax);
}

int rollOneBased(Random& random, int n)
{
    const double r = random.draw();
    return static_cast<int>(r * n / randomMax + 1.0);
}
