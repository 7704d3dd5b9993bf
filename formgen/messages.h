// formgen's diagnostics: texts filled in one pass, so that a "%1" inside a
// value (a file or class name) is never filled in turn, and written to
// standard error in the local encoding.
#ifndef FORMGEN_MESSAGES_H
#define FORMGEN_MESSAGES_H

#include "text/zvstring.h"

#include <initializer_list>

// Replaces each %1 … %9 of the pattern by the value of that number.
ZvString formgenMessage(const char *pattern, std::initializer_list<ZvString> values);
void printFormgenError(const ZvString &text);

#endif // FORMGEN_MESSAGES_H
