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

void DatabaseInfo::walkWidget(DomWidget *widget)
{
    const ZvHash<ZvString, DomProperty *> properties = propertiesByName(widget->elemProperty());
    if (const DomProperty *frameworkCode = properties.value(ZvString::fromLatin1("frameworkCode"), nullptr)) {
        const ZvString text = frameworkCode->kind() == DomProperty::Bool ? frameworkCode->elemBool() : ZvString();
        if (text.toLower() != ZvLatin1String("true"))
            return;
    }
    if (const DomProperty *database = properties.value(ZvString::fromLatin1("database"), nullptr)) {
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
