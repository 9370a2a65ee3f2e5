// Sums of dice, shock and records that stay within int. Values loaded from a
// character file are not range-checked, so a pool, a will or a record can sit near
// the ends of the int range; sums are worked out wide and held at those ends instead
// of overflowing into their opposite.
#pragma once

#include <algorithm>
#include <climits>

inline int clampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

inline int addSaturating(int value, long long amount)
{
    return clampToInt(static_cast<long long>(value) + amount);
}

inline int subtractSaturating(int value, long long amount)
{
    return clampToInt(static_cast<long long>(value) - amount);
}
