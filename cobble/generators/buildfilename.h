// The entry check for names that come from disk or from sources (a wildcard
// listing, an include text): such a name is written into build files as it
// is, so one holding shell or make syntax would run code at build time.
// The project's own texts pass unchecked: their "$(...)" is deliberate.
#ifndef BUILDFILENAME_H
#define BUILDFILENAME_H

#include "text/zvstring.h"

// True when the name holds a control character or one of
// | & ; < > ( ) $ ` \ " '.
bool zvIsRefusedFileName(const ZvString &name);
// The logic warning for a name left out.
void zvWarnRefusedFileName(const ZvString &name, const char *where);

#endif // BUILDFILENAME_H
