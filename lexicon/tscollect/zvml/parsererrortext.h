// The printable form of a failed parse: each error with its source line
// and a caret under its column.
#ifndef PARSERERRORTEXT_H
#define PARSERERRORTEXT_H

#include "diagnostic.h"

#include "text/zvstring.h"
#include "tools/zvlist.h"

// Warnings are left out, so a parse with warnings only gives "".
ZvString parserErrorText(const ZvString &fileName, const ZvString &code,
                         const ZvList<ZvmlJS::Diagnostic> &diagnostics);

#endif // PARSERERRORTEXT_H
