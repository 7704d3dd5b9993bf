// ConversionOptions: the settings that front ends pass to every catalog load,
// save and source scan, and the error lines those operations collect.
#ifndef CONVERSIONOPTIONS_H
#define CONVERSIONOPTIONS_H

#include "io/zvdir.h"
#include "text/zvstring.h"
#include "text/zvstringlist.h"
#include "tools/zvmultihash.h"
#include "tools/zvset.h"

struct ConversionOptions
{
    ZvString defaultContext;
    bool sourceIsUtf16 = false;
    ZvString untranslatedPrefix;
    ZvString sourceFileName;
    ZvString targetFileName;
    ZvStringList excludedPatterns;
    ZvDir sourceDirectory;
    ZvDir targetDirectory;
    ZvSet<ZvString> projectRoots;
    ZvMultiHash<ZvString, ZvString> sourcesByName;
    ZvStringList includePath;
    ZvStringList dropTags;
    ZvStringList errors;
    bool verbose = false;
    bool ignoreUnfinished = false;
    bool sortContexts = false;
    bool noUiLines = false;
    bool idBased = false;
    int saveMode = 0;

    void appendError(const ZvString &error) { errors.append(error); }
    // The lines, each ended by "\n"; empty when there are none.
    ZvString errorText() const;
    void clearErrors() { errors.clear(); }
};

#endif // CONVERSIONOPTIONS_H
