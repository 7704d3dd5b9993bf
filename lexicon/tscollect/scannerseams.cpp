// The scanners of C++, Java, scripts and declarative documents: places for
// them to go; until they come these files contribute nothing.
#include "scanners.h"

bool scanJavaFile(Catalog &, const ZvString &, ConversionOptions &)
{
    return true;
}

bool scanScriptFile(Catalog &, const ZvString &, ConversionOptions &)
{
    return true;
}

bool scanZvmlFile(Catalog &, const ZvString &, ConversionOptions &)
{
    return true;
}

void scanCppFiles(Catalog &, const ZvStringList &, ConversionOptions &)
{
}
