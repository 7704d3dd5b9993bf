// tscollect: extracts translatable texts from sources and merges them into
// translation catalogs. The program's whole run.
#ifndef TSCOLLECT_H
#define TSCOLLECT_H

#include "text/zvstring.h"

int runTsCollect(int argc, char **argv);

// The extensions a directory walk collects unless -extensions says otherwise.
extern ZvString defaultSourceExtensions;

void printUsage();

#endif // TSCOLLECT_H
