// ZvDir: directories and the path operations around them.
#ifndef ZVDIR_H
#define ZVDIR_H

#include "text/zvstring.h"

class ZvDir
{
public:
    static ZvString cleanPath(const ZvString &path);
};

// cleanPath with a success flag: false for an empty path and for a ".." that
// climbs above the root of an absolute path.
ZvString vela_cleanPath(const ZvString &path, bool *ok);

#endif // ZVDIR_H
