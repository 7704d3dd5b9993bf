/*
 * Returns a string literal, which stays valid for the whole run.
 */
#include "greet.h"

const char *greeting()
{
    return "Hello from a cobble project";
}
