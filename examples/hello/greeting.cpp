/*
 * Hands its caller a pointer to static text, not to be freed.
 */
#include "greeting.h"

const char *greeting()
{
    return "Hello from a cobble project";
}
