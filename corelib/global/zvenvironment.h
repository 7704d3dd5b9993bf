// Environment access and thin wrappers of the C library's time-zone functions.
#ifndef ZVENVIRONMENT_H
#define ZVENVIRONMENT_H

#include "text/zvbytearray.h"

#include <ctime>

// The variable's value as bytes: null when unset, empty when set to nothing.
ZvByteArray zvgetenv(const char *name);
bool zvEnvironmentVariableIsSet(const char *name) noexcept;

void zvTzSet() noexcept;
time_t zvMkTime(struct tm *when) noexcept;

#endif // ZVENVIRONMENT_H
