// The files a resource collection lists that the extractor can scan.
#ifndef RESOURCELIST_H
#define RESOURCELIST_H

#include "global/zvglobal.h"
#include "text/zvstring.h"
#include "text/zvstringlist.h"

struct ResourceListResult
{
    ZvStringList files;  // accepted paths, in document order
    ZvString errorText;  // empty on success, else one message ending in "\n"
    zvint64 line = 0;    // the reader's line at the error
};

// The content is the collection already read; the name only resolves
// relative paths against its directory.
ResourceListResult readResourceListFile(const ZvString &fileName, const ZvString &content);

#endif // RESOURCELIST_H
