// Writes a long list of names into the makefile the way the joining helpers
// would give it (empty values left out; the text before and after only
// where a value is left), but name by name: the whole list never becomes
// one text, which for a project of many sources is megabytes held while
// the makefile is written.
#ifndef UNIXJOINEDWRITER_H
#define UNIXJOINEDWRITER_H

#include "library/prostring.h"
#include "serialization/zvtextstream.h"
#include "text/zvstring.h"

// The continuation inside makefile values: blank, backslash, line end, two tabs.
inline constexpr char zvMakefileContinuation[] = " \\\n\t\t";

template <typename Escape>
void zvWriteJoined(ZvTextStream &t, const ProStringList &values, const char *before, const char *glue,
                   const char *after, Escape escape)
{
    bool any = false;
    for (const ProString &value : values) {
        const ZvString escaped = escape(value);
        if (escaped.isEmpty())
            continue;
        t << (any ? glue : before) << escaped;
        any = true;
    }
    if (any)
        t << after;
}

#endif // UNIXJOINEDWRITER_H
