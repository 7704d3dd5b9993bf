// Gives every widget, layout, layout item, action group and action its
// variable name, in walking order, before any code uses one (in Python those
// whose names Python reads otherwise after the rest).
#ifndef FORMGEN_VALIDATOR_H
#define FORMGEN_VALIDATOR_H

#include "treewalker.h"

class Driver;
class FormCompiler;

class Validator : public TreeWalker
{
public:
    explicit Validator(FormCompiler *compiler);

    void walkUi(DomUi *ui) override;
    void walkWidget(DomWidget *widget) override;
    void walkLayout(DomLayout *layout) override;
    void walkLayoutItem(DomLayoutItem *layoutItem) override;
    void walkActionGroup(DomActionGroup *actionGroup) override;
    void walkAction(DomAction *action) override;

private:
    Driver *m_driver;
};

#endif // FORMGEN_VALIDATOR_H
