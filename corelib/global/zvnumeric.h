// Classification of double values, without depending on the compiler's
// floating-point mode.
#ifndef ZVNUMERIC_H
#define ZVNUMERIC_H

#include "zvglobal.h"

bool vela_is_inf(double x) noexcept;
bool vela_is_nan(double x) noexcept;
bool vela_is_finite(double x) noexcept;
// 0 not a number, 1 infinite, 2 zero, 3 subnormal, 4 normal.
int vela_fpclassify(double x) noexcept;
// Positive infinity.
double zvInf() noexcept;

#endif // ZVNUMERIC_H
