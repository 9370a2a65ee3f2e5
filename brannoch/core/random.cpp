// Die formulas over the duel's random source. Both are the scaled draw truncated, in
// double precision, so the largest draw reaches one past the usual range.
#include "core/random.h"

int dieFace(Random& random)
{
    return faceOfDraw(random.draw());
}

int rollOneBased(Random& random, int n)
{
    const double r = random.draw();
    return static_cast<int>(r * n / randomMax + 1.0);
}
