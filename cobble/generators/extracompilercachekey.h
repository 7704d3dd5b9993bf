// The key of a generator's cache of expanded extra-compiler texts: the text,
// the sorted inputs and outputs, the current directory and the quoting mode.
// The hash leaves the directory out and is kept once computed.
#ifndef EXTRACOMPILERCACHEKEY_H
#define EXTRACOMPILERCACHEKEY_H

#include "text/zvstring.h"
#include "text/zvstringlist.h"

enum ExpandQuoting { QuoteNone = 0, QuoteForHostShell = 1, QuoteForBuildFile = 2 };

struct ExtraCompilerCacheKey
{
    ExtraCompilerCacheKey(const ZvString &text, const ZvStringList &inputs, const ZvStringList &outputs,
                          ExpandQuoting quoting);
    uint hashValue() const;
    bool operator==(const ExtraCompilerCacheKey &other) const;

    mutable uint hash = 0;
    ZvString text;
    ZvString inputs;
    ZvString outputs;
    ZvString directory;
    ExpandQuoting quoting;
};

inline uint zvHash(const ExtraCompilerCacheKey &key, uint = 0)
{
    return key.hashValue();
}

#endif // EXTRACOMPILERCACHEKEY_H
