/*
 * Declares a function that works on two leg lengths in double precision.
 */
#ifndef MATHBITS_H
#define MATHBITS_H

double hypotenuse(double a, double b);

#endif
