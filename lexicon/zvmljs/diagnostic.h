// One message of a parse: text, kind (1 warning, 2 error) and place.
#ifndef ZVMLJS_DIAGNOSTIC_H
#define ZVMLJS_DIAGNOSTIC_H

#include "sourcelocation.h"
#include "text/zvstring.h"

namespace ZvmlJS {

struct Diagnostic
{
    enum Kind { Warning = 1, Error = 2 };

    ZvString message;
    int kind = Error;
    SourceLocation location;
};

} // namespace ZvmlJS

#endif // ZVMLJS_DIAGNOSTIC_H
