// The launcher's start of the build: a child that shares the launcher's
// memory until it has replaced its image, so nothing is copied, and that
// starts on the processor the launcher runs on.
#ifndef ARCHWRAPCHILDSTART_H
#define ARCHWRAPCHILDSTART_H

#include "archwraplauncher.h"

// Starts file by execvp's rules with argv and the whole environment; the
// child's id goes to *child. Both the child, before its image is replaced,
// and the launcher get back the processors the launcher was allowed.
ZvArchwrapStart zvArchwrapStartChild(pid_t *child, const char *file, char *const argv[]);

#endif
