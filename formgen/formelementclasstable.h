// The classes a form may use, each with the module that provides it and the
// header that declares it, in their fixed order (1065 rows; a class or header
// named by several rows takes its last row where the include writer maps
// them).
#ifndef FORMGEN_FORMELEMENTCLASSTABLE_H
#define FORMGEN_FORMELEMENTCLASSTABLE_H

#include "text/zvstring.h"
#include "tools/zvvector.h"

struct FormElementClassRow
{
    ZvString className;
    ZvString module;
    ZvString header;
};

class FormElementClassTable
{
public:
    // The rows in table order, made on first use.
    static const ZvVector<FormElementClassRow> &rows();
};

#endif // FORMGEN_FORMELEMENTCLASSTABLE_H
