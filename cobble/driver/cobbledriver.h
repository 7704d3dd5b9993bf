// The life of one cobble process, and the cached current directory that
// path fixing, the project object and the generators share.
#ifndef COBBLEDRIVER_H
#define COBBLEDRIVER_H

#include "text/zvstring.h"

int runCobble(int argc, char **argv);

// Read once, then reused; every directory change goes through
// setCurrentWorkingDir so the copy stays right.
ZvString currentWorkingDir();
bool setCurrentWorkingDir(const ZvString &path);

#endif // COBBLEDRIVER_H
