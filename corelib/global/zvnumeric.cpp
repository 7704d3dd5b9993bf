/*
 * Sorts doubles with plain comparisons against two bounds; a NaN fails each ordered comparison, so
 * it counts as neither infinite nor finite.
 */
#include "zvnumeric.h"

namespace {
constexpr double kLargestFinite = 1.7976931348623157e308;
constexpr double kSmallestNormal = 2.2250738585072014e-308;

double magnitude(double x) noexcept
{
    return x < 0 ? -x : x;
}
} // namespace

bool vela_is_inf(double x) noexcept
{
    return magnitude(x) > kLargestFinite;
}

bool vela_is_nan(double x) noexcept
{
    return x != x;
}

bool vela_is_finite(double x) noexcept
{
    return magnitude(x) <= kLargestFinite;
}

int vela_fpclassify(double x) noexcept
{
    if (vela_is_nan(x))
        return 0;
    if (vela_is_inf(x))
        return 1;
    // Negative zero compares equal to 0, so both zeros return 2.
    if (x == 0)
        return 2;
    if (magnitude(x) < kSmallestNormal)
        return 3;
    return 4;
}
