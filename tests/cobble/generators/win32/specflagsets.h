#pragma once

#include <algorithm>
#include <string>
#include <vector>

// A run that clears the specification's compiler flags clears its debug and
// release sets too, so that the files show the project's own flags only.
inline void zvClearSpecFlagSets(std::vector<std::string> &args)
{
    if (std::find(args.begin(), args.end(), "COBBLE_CFLAGS=") == args.end())
        return;
    for (const char *name : { "COBBLE_CFLAGS_RELEASE=", "COBBLE_CXXFLAGS_RELEASE=", "COBBLE_CFLAGS_DEBUG=",
                              "COBBLE_CXXFLAGS_DEBUG=", "COBBLE_LFLAGS_RELEASE=", "COBBLE_LFLAGS_DEBUG=" })
        args.insert(args.end() - 1, name);
}
