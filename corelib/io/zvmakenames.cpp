/*
 * Refuses a name for a character anywhere in it, then for its ends or form; an empty name passes.
 */
#include "io/zvmakenames.h"

bool zvMakeCannotCarry(const ZvString &name)
{
    for (const ZvChar c : name) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\t' || u == u';' || u == u'=')
            return true;
    }
    if (name.endsWith(ZvChar(u'\\')) || name.startsWith(ZvChar(u'~')))
        return true;
    const int open = name.indexOf(ZvChar(u'('));
    // Something must stand before the parenthesis: "lib(a.o)" has open at 3 and is refused, "(a)"
    // has 0 and passes.
    return open > 0 && name.endsWith(ZvChar(u')'));
}
