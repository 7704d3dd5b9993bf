// The receiver of the directive lines at the head of a script; every
// operation does nothing unless a subclass says otherwise.
#ifndef ZVMLJS_DIRECTIVES_H
#define ZVMLJS_DIRECTIVES_H

#include "text/zvstring.h"

namespace ZvmlJS {

class Directives
{
public:
    virtual ~Directives();

    virtual void pragmaLibrary();
    virtual void importFile(const ZvString &file, const ZvString &qualifier, int line, int column);
    virtual void importModule(const ZvString &uri, const ZvString &version, const ZvString &qualifier, int line,
                              int column);
};

} // namespace ZvmlJS

#endif // ZVMLJS_DIRECTIVES_H
