// The visitor over a form document: one virtual visit per record kind a walk
// can reach. The base visits walk into the children in a fixed order, each
// child through its kind's virtual visit, and do nothing else.
#ifndef FORMGEN_TREEWALKER_H
#define FORMGEN_TREEWALKER_H

#include "domrecords.h"

#include <functional>

class TreeWalker
{
public:
    TreeWalker() = default;
    virtual ~TreeWalker();
    TreeWalker(const TreeWalker &) = delete;
    TreeWalker &operator=(const TreeWalker &) = delete;

    // The colour roles of a palette (none when null), its active, inactive
    // and disabled groups in that order, until the test holds for one: true
    // then. For the checks of a property's value outside the walk.
    static bool anyColorRole(const DomPalette *palette, const std::function<bool(const DomColorRole *)> &test);

    virtual void walkUi(DomUi *ui);
    virtual void walkLayoutDefault(DomLayoutDefault *layoutDefault);
    virtual void walkLayoutFunction(DomLayoutFunction *layoutFunction);
    virtual void walkTabStops(DomTabStops *tabStops);
    virtual void walkCustomWidgets(DomCustomWidgets *customWidgets);
    virtual void walkCustomWidget(DomCustomWidget *customWidget);
    virtual void walkLayout(DomLayout *layout);
    virtual void walkLayoutItem(DomLayoutItem *layoutItem);
    virtual void walkWidget(DomWidget *widget);
    virtual void walkSpacer(DomSpacer *spacer);
    virtual void walkColorGroup(DomColorGroup *colorGroup);
    virtual void walkPalette(DomPalette *palette);
    virtual void walkProperty(DomProperty *property);
    virtual void walkIncludes(DomIncludes *includes);
    virtual void walkInclude(DomInclude *include);
    virtual void walkAction(DomAction *action);
    virtual void walkActionGroup(DomActionGroup *actionGroup);
    virtual void walkActionRef(DomActionRef *actionRef);
    virtual void walkConnections(DomConnections *connections);
    virtual void walkConnection(DomConnection *connection);
    virtual void walkConnectionHints(DomConnectionHints *connectionHints);
    virtual void walkConnectionHint(DomConnectionHint *connectionHint);
    virtual void walkButtonGroups(DomButtonGroups *buttonGroups);
    virtual void walkButtonGroup(DomButtonGroup *buttonGroup);
};

#endif // FORMGEN_TREEWALKER_H
