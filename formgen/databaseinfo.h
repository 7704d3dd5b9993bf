// The database connections the form's widgets name, each once, in the order
// of first use.
#ifndef FORMGEN_DATABASEINFO_H
#define FORMGEN_DATABASEINFO_H

#include "treewalker.h"

#include "text/zvstringlist.h"
#include "tools/zvhash.h"

class DatabaseInfo : public TreeWalker
{
public:
    DatabaseInfo() = default;

    void walkUi(DomUi *ui) override;
    void walkWidget(DomWidget *widget) override;

    const ZvStringList &connections() const { return m_connections; }

private:
    ZvStringList m_connections;
};

// The properties of a list by their name attribute; a later one of the same
// name replaces the earlier.
ZvHash<ZvString, DomProperty *> propertiesByName(const ZvList<DomProperty *> &properties);

#endif // FORMGEN_DATABASEINFO_H
