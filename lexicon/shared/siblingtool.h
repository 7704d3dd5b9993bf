// runSiblingTool: hands work to a program installed beside the running one.
#ifndef SIBLINGTOOL_H
#define SIBLINGTOOL_H

#include "text/zvstringlist.h"

// Runs programName from the directory of the running executable with the
// arguments as they are (no shell sees them) and waits. Returns only when it
// exits with 0; any other exit code ends the caller with that code, a child
// killed by a signal with 128 plus the signal, and one that cannot start
// with 255 after "Cannot start %1: %2" on standard error.
void runSiblingTool(const ZvString &programName, const ZvStringList &arguments);

#endif // SIBLINGTOOL_H
