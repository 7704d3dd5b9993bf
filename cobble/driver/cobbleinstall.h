// The install step of the makefiles cobble writes ("cobble -install
// zvinstall [-exe] source target"): copies a file, a link or a tree, sets
// the target's mode and gives copies the source's modification time.
#ifndef COBBLEINSTALL_H
#define COBBLEINSTALL_H

#include "text/zvstring.h"

// 0, or 3 after printing the error.
int installFile(const ZvString &source, const ZvString &target, bool executable, bool keepPermissions);
int installFileOrDirectory(const ZvString &source, const ZvString &target, bool keepPermissions);

#endif // COBBLEINSTALL_H
