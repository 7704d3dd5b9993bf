// What the form declares about its custom widget classes: their records by
// class name, and the inheritance, container and add-page questions the
// writers ask about class names.
#ifndef FORMGEN_CUSTOMWIDGETSINFO_H
#define FORMGEN_CUSTOMWIDGETSINFO_H

#include "treewalker.h"

#include "text/zvstringlist.h"
#include "tools/zvmap.h"

class CustomWidgetsInfo : public TreeWalker
{
public:
    CustomWidgetsInfo() = default;

    void walkUi(DomUi *ui) override;
    void walkCustomWidgets(DomCustomWidgets *customWidgets) override;
    void walkCustomWidget(DomCustomWidget *customWidget) override;

    DomCustomWidget *customWidget(const ZvString &className) const { return m_customWidgets.value(className, nullptr); }

    bool inheritsClass(const ZvString &className, const ZvString &baseName) const;
    bool inheritsClass(const ZvString &className, ZvLatin1String baseName) const;
    bool inheritsOneOf(const ZvString &className, const ZvStringList &names) const;
    bool isCustomContainer(const ZvString &className) const;
    static ZvString effectiveClassName(const ZvString &className);
    ZvString customAddPageMethod(const ZvString &className) const;
    ZvString builtinAddPageMethod(const ZvString &className) const;

private:
    // Follows the extends chain from className while it names custom
    // widgets; true when a class on it (className included) is accepted.
    template <typename Accepts> bool chainReaches(const ZvString &className, Accepts accepts) const;

    ZvMap<ZvString, DomCustomWidget *> m_customWidgets;
};

#endif // FORMGEN_CUSTOMWIDGETSINFO_H
