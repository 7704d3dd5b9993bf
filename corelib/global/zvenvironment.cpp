/*
 * Forwards environment lookups and time-zone calls to the C library, reading the environment
 * afresh at each call.
 */
#include "zvenvironment.h"

#include <cstdlib>

ZvByteArray zvgetenv(const char *name)
{
    return ZvByteArray(std::getenv(name));
}

bool zvEnvironmentVariableIsSet(const char *name) noexcept
{
    return std::getenv(name) != nullptr;
}

void zvTzSet() noexcept
{
    tzset();
}

time_t zvMkTime(struct tm *when) noexcept
{
    return mktime(when);
}
