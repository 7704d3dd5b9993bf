// Division rounding toward minus infinity, as the day counts before their
// epochs need, without overflow anywhere in the 64-bit range.
#ifndef ZVCALENDARMATH_P_H
#define ZVCALENDARMATH_P_H

#include "global/zvglobal.h"

// b must be positive. The quotient is computed first, so no intermediate
// value leaves the range (a - (b - 1) would, near the lowest count).
constexpr zvint64 zvFloorDiv(zvint64 a, zvint64 b) noexcept
{
    const zvint64 q = a / b;
    return (a % b < 0) ? q - 1 : q;
}

// The remainder that goes with zvFloorDiv: always in [0, b).
constexpr zvint64 zvFloorMod(zvint64 a, zvint64 b) noexcept
{
    const zvint64 r = a % b;
    return r < 0 ? r + b : r;
}

#endif // ZVCALENDARMATH_P_H
