// Names that make reads in a rule or a dependency file: what no escape of
// make's carries through it.
#ifndef ZVMAKENAMES_H
#define ZVMAKENAMES_H

#include "text/zvstring.h"

// True when the name holds a line break, a tab or a carriage return, ";"
// (the recipe starts), "=" (the line becomes an assignment), ends in a
// backslash (the line continues), starts with "~" (make expands it to a
// home directory), or has the form of an archive member, "lib(member)".
bool zvMakeCannotCarry(const ZvString &name);

#endif // ZVMAKENAMES_H
