/*
 * Prints one line, a greeting and "3-4-5", and returns 0.
 */
#include "greet.h"
#include "mathbits.h"

#include <cstdio>

int main()
{
    std::printf("%s: 3-4-%g\n", greeting(), hypotenuse(3, 4));
    return 0;
}
