// Debug output of regular expressions, kept apart from the matcher so that the
// expression code does not depend on the debug stream.
#include "text/zvregexp.h"
#include "text/zvregexp_p.h"
#include "io/zvdebug.h"

ZvDebug operator<<(ZvDebug dbg, const ZvRegExp &rx)
{
    ZvDebugStateSaver saver(dbg);
    const ZvRegExpCacheKey &key = rx.priv->engineKey;
    dbg.nospace() << "ZvRegExp(patternSyntax=" << int(key.patternSyntax)
                  << ", pattern='" << key.pattern << "')";
    return dbg;
}
