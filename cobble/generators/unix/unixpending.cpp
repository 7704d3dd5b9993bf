// Unix slots whose bodies come with the Unix preparation.
#include "generators/unix/unixmakefilegenerator.h"

#include "driver/cobbleproject.h"

bool UnixMakefileGenerator::usesPrecompiledHeaders()
{
    return project()->isConfigActive(ProString("precompile_header"));
}
