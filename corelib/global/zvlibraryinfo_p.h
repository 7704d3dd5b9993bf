// The reload hook of the install-path lookup: the property store reloads the
// tool configuration through it.
#ifndef ZVLIBRARYINFO_P_H
#define ZVLIBRARYINFO_P_H

#include "global/zvlibraryinfo.h"

class ZvLibraryInfoPrivate
{
public:
    // Loads the configuration again when it was loaded before; otherwise the
    // first request loads it.
    static void reload();
};

#endif // ZVLIBRARYINFO_P_H
