/*
 * Takes the root of the summed squares, so 3 and 4 give 5.
 */
#include "mathbits.h"

#include <cmath>

double hypotenuse(double a, double b)
{
    return std::sqrt(a * a + b * b);
}
