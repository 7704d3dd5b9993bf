// The scanners of scripts and declarative documents: places for
// them to go; until they come these files contribute nothing.
#include "scanners.h"

bool scanScriptFile(Catalog &, const ZvString &, ConversionOptions &)
{
    return true;
}

bool scanZvmlFile(Catalog &, const ZvString &, ConversionOptions &)
{
    return true;
}
