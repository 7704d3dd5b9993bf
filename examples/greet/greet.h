/*
 * Declares one function that hands out a constant C string.
 */
#ifndef GREET_H
#define GREET_H

const char *greeting();

#endif
