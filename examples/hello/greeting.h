/*
 * Declares the function that supplies the greeting as a C string.
 */
#ifndef GREETING_H
#define GREETING_H

const char *greeting();

#endif
