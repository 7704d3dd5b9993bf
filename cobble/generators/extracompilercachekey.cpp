#include "generators/extracompilercachekey.h"

#include "driver/cobbledriver.h"

#include "tools/zvhash.h"

namespace {

ZvString sortedJoin(ZvStringList list)
{
    list.sort();
    return list.join(ZvString::fromLatin1("::"));
}

} // namespace

ExtraCompilerCacheKey::ExtraCompilerCacheKey(const ZvString &text, const ZvStringList &inputs,
                                             const ZvStringList &outputs, ExpandQuoting quoting)
    : text(text), inputs(sortedJoin(inputs)), outputs(sortedJoin(outputs)), directory(currentWorkingDir()),
      quoting(quoting)
{
}

uint ExtraCompilerCacheKey::hashValue() const
{
    if (!hash)
        hash = zvHash(text) ^ zvHash(inputs) ^ zvHash(outputs) ^ uint(quoting);
    return hash;
}

bool ExtraCompilerCacheKey::operator==(const ExtraCompilerCacheKey &other) const
{
    return hashValue() == other.hashValue() && quoting == other.quoting && inputs == other.inputs
            && outputs == other.outputs && text == other.text && directory == other.directory;
}
