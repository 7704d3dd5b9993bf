#include "customwidgetsinfo.h"

#include "tools/zvset.h"

void CustomWidgetsInfo::walkUi(DomUi *ui)
{
    m_customWidgets.clear();
    if (DomCustomWidgets *customWidgets = ui->elemCustomwidgets())
        walkCustomWidgets(customWidgets);
}

void CustomWidgetsInfo::walkCustomWidgets(DomCustomWidgets *customWidgets)
{
    TreeWalker::walkCustomWidgets(customWidgets);
}

void CustomWidgetsInfo::walkCustomWidget(DomCustomWidget *customWidget)
{
    if (!customWidget->elemClass().isEmpty())
        m_customWidgets.insert(customWidget->elemClass(), customWidget);
}

template <typename Accepts> bool CustomWidgetsInfo::chainReaches(const ZvString &className, Accepts accepts) const
{
    if (accepts(className))
        return true;
    // A chain that comes back to a class already passed (A extends B extends
    // A) ends there: nothing new can be reached.
    ZvSet<ZvString> passed;
    ZvString current = className;
    while (const DomCustomWidget *record = customWidget(current)) {
        passed.insert(current);
        const ZvString next = record->elemExtends();
        if (accepts(next))
            return true;
        if (passed.contains(next))
            return false;
        current = next;
    }
    return false;
}

bool CustomWidgetsInfo::inheritsClass(const ZvString &className, const ZvString &baseName) const
{
    return chainReaches(className, [&](const ZvString &name) { return name == baseName; });
}

// The framework's own names, compared without making strings of them.
bool CustomWidgetsInfo::inheritsClass(const ZvString &className, ZvLatin1String baseName) const
{
    return chainReaches(className, [&](const ZvString &name) { return name == baseName; });
}

bool CustomWidgetsInfo::inheritsOneOf(const ZvString &className, const ZvStringList &names) const
{
    return chainReaches(className, [&](const ZvString &name) { return names.contains(name); });
}

bool CustomWidgetsInfo::isCustomContainer(const ZvString &className) const
{
    const DomCustomWidget *record = customWidget(className);
    return record && record->hasElemContainer() && record->elemContainer() != 0;
}

ZvString CustomWidgetsInfo::effectiveClassName(const ZvString &className)
{
    return className == ZvLatin1String("Line") ? ZvString::fromLatin1("ZvFrame") : className;
}

ZvString CustomWidgetsInfo::customAddPageMethod(const ZvString &className) const
{
    const DomCustomWidget *record = customWidget(className);
    return record ? record->elemAddpagemethod() : ZvString();
}

ZvString CustomWidgetsInfo::builtinAddPageMethod(const ZvString &className) const
{
    static const struct
    {
        const char *className;
        const char *method;
    } table[] = {
        { "ZvStackedWidget", "addWidget" }, { "ZvToolBar", "addWidget" },  { "ZvDockWidget", "setWidget" },
        { "ZvScrollArea", "setWidget" },    { "ZvSplitter", "addWidget" }, { "ZvMdiArea", "addSubWindow" },
    };
    for (const auto &row : table) {
        if (inheritsClass(className, ZvLatin1String(row.className)))
            return ZvString::fromLatin1(row.method);
    }
    return ZvString();
}
