/*
 * The default walk through a form's records. Visits of containers pass each child to its virtual
 * visit, and visits of leaves are empty, so a subclass overrides what it needs and calls the base
 * version to go on downwards. An override that leaves out that call cuts off everything below the
 * record.
 */
#include "treewalker.h"

TreeWalker::~TreeWalker() = default;

bool TreeWalker::anyColorRole(const DomPalette *palette, const std::function<bool(const DomColorRole *)> &test)
{
    if (!palette)
        return false;
    // A null group is passed over, so a palette with just a disabled group still has its roles
    // tested.
    for (const DomColorGroup *group : { palette->elemActive(), palette->elemInactive(), palette->elemDisabled() }) {
        if (!group)
            continue;
        for (const DomColorRole *role : group->elemColorrole()) {
            if (test(role))
                return true;
        }
    }
    return false;
}

// Custom widgets, includes and connections are not entered from here; a subclass that needs them
// starts those walks itself, as Python::WriteImports does for custom widgets.
void TreeWalker::walkUi(DomUi *ui)
{
    if (DomWidget *widget = ui->elemWidget())
        walkWidget(widget);
    if (DomButtonGroups *groups = ui->elemButtongroups())
        walkButtonGroups(groups);
    if (DomTabStops *tabStops = ui->elemTabstops())
        walkTabStops(tabStops);
}

void TreeWalker::walkLayoutDefault(DomLayoutDefault *)
{
}

void TreeWalker::walkLayoutFunction(DomLayoutFunction *)
{
}

void TreeWalker::walkTabStops(DomTabStops *)
{
}

void TreeWalker::walkCustomWidgets(DomCustomWidgets *customWidgets)
{
    for (DomCustomWidget *customWidget : customWidgets->elemCustomwidget())
        walkCustomWidget(customWidget);
}

void TreeWalker::walkCustomWidget(DomCustomWidget *)
{
}

// The layout's own properties are visited before any item, so an override sees them ahead of the
// nested widgets and layouts.
void TreeWalker::walkLayout(DomLayout *layout)
{
    for (DomProperty *property : layout->elemProperty())
        walkProperty(property);
    for (DomLayoutItem *item : layout->elemItem())
        walkLayoutItem(item);
}

void TreeWalker::walkLayoutItem(DomLayoutItem *layoutItem)
{
    // The kind picks the one child to follow, and the null test covers an item whose record of
    // that kind is absent. An unknown kind ends the walk of this item.
    switch (layoutItem->kind()) {
    case DomLayoutItem::Widget:
        if (DomWidget *widget = layoutItem->elemWidget())
            walkWidget(widget);
        break;
    case DomLayoutItem::Layout:
        if (DomLayout *layout = layoutItem->elemLayout())
            walkLayout(layout);
        break;
    case DomLayoutItem::Spacer:
        if (DomSpacer *spacer = layoutItem->elemSpacer())
            walkSpacer(spacer);
        break;
    case DomLayoutItem::Unknown:
        break;
    }
}

// Actions and action groups come before the references, so a subclass that records them already
// knows this widget's own when walkActionRef is called.
void TreeWalker::walkWidget(DomWidget *widget)
{
    for (DomAction *action : widget->elemAction())
        walkAction(action);
    for (DomActionGroup *group : widget->elemActiongroup())
        walkActionGroup(group);
    for (DomActionRef *reference : widget->elemAddaction())
        walkActionRef(reference);
    for (DomProperty *property : widget->elemProperty())
        walkProperty(property);
    for (DomWidget *child : widget->elemWidget())
        walkWidget(child);
    // Only the first layout is followed. Its items can lead back to walkWidget, so the recursion
    // goes as deep as the form is nested.
    if (!widget->elemLayout().isEmpty())
        walkLayout(widget->elemLayout().first());
}

void TreeWalker::walkSpacer(DomSpacer *spacer)
{
    for (DomProperty *property : spacer->elemProperty())
        walkProperty(property);
}

void TreeWalker::walkColorGroup(DomColorGroup *)
{
}

void TreeWalker::walkPalette(DomPalette *palette)
{
    if (DomColorGroup *group = palette->elemActive())
        walkColorGroup(group);
    if (DomColorGroup *group = palette->elemInactive())
        walkColorGroup(group);
    if (DomColorGroup *group = palette->elemDisabled())
        walkColorGroup(group);
}

// Empty, so the base walk does not descend into property values; walkPalette runs only if a
// subclass calls it.
void TreeWalker::walkProperty(DomProperty *)
{
}

void TreeWalker::walkIncludes(DomIncludes *includes)
{
    for (DomInclude *include : includes->elemInclude())
        walkInclude(include);
}

void TreeWalker::walkInclude(DomInclude *)
{
}

void TreeWalker::walkAction(DomAction *)
{
}

// The group's direct actions are visited before those of nested groups, which recurse through this
// same visit.
void TreeWalker::walkActionGroup(DomActionGroup *actionGroup)
{
    for (DomAction *action : actionGroup->elemAction())
        walkAction(action);
    for (DomActionGroup *group : actionGroup->elemActiongroup())
        walkActionGroup(group);
}

void TreeWalker::walkActionRef(DomActionRef *)
{
}

void TreeWalker::walkConnections(DomConnections *connections)
{
    for (DomConnection *connection : connections->elemConnection())
        walkConnection(connection);
}

// Only the hints are walked; a subclass reads the connection's other data itself.
void TreeWalker::walkConnection(DomConnection *connection)
{
    if (DomConnectionHints *hints = connection->elemHints())
        walkConnectionHints(hints);
}

void TreeWalker::walkConnectionHints(DomConnectionHints *connectionHints)
{
    for (DomConnectionHint *hint : connectionHints->elemHint())
        walkConnectionHint(hint);
}

void TreeWalker::walkConnectionHint(DomConnectionHint *)
{
}

void TreeWalker::walkButtonGroups(DomButtonGroups *buttonGroups)
{
    for (DomButtonGroup *group : buttonGroups->elemButtongroup())
        walkButtonGroup(group);
}

// A group has no children walked here; Python::WriteDeclaration overrides this visit to name the
// group.
void TreeWalker::walkButtonGroup(DomButtonGroup *)
{
}
