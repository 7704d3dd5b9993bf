#include "databaseinfo.h"

ZvHash<ZvString, DomProperty *> propertiesByName(const ZvList<DomProperty *> &properties)
{
    ZvHash<ZvString, DomProperty *> byName;
    for (DomProperty *property : properties)
        byName.insert(property->attrName(), property);
    return byName;
}

void DatabaseInfo::walkUi(DomUi *ui)
{
    m_connections.clear();
    TreeWalker::walkUi(ui);
    m_connections.removeDuplicates();
}

namespace {

// What propertiesByName would give for one name: the last property so named.
const DomProperty *lastPropertyNamed(const ZvList<DomProperty *> &properties, ZvLatin1String name)
{
    const DomProperty *found = nullptr;
    for (const DomProperty *property : properties) {
        if (property->attrName() == name)
            found = property;
    }
    return found;
}

} // namespace

void DatabaseInfo::walkWidget(DomWidget *widget)
{
    const ZvList<DomProperty *> &properties = widget->elemProperty();
    if (const DomProperty *frameworkCode = lastPropertyNamed(properties, ZvLatin1String("frameworkCode"))) {
        const ZvString text = frameworkCode->kind() == DomProperty::Bool ? frameworkCode->elemBool() : ZvString();
        if (text.toLower() != ZvLatin1String("true"))
            return;
    }
    if (const DomProperty *database = lastPropertyNamed(properties, ZvLatin1String("database"))) {
        if (database->kind() == DomProperty::StringList && database->elemStringList()) {
            const ZvStringList info = database->elemStringList()->elemString();
            if (info.isEmpty() || info.at(0).isEmpty())
                return;
            m_connections.append(info.at(0));
            if (info.size() < 2 || info.at(1).isEmpty())
                return;
            if (info.size() < 3 || info.at(2).isEmpty())
                return;
        }
    }
    TreeWalker::walkWidget(widget);
}
