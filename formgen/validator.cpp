#include "validator.h"

#include "driver.h"
#include "formcompiler.h"
#include "language.h"

Validator::Validator(FormCompiler *compiler) : m_driver(compiler->driver)
{
}

void Validator::walkUi(DomUi *ui)
{
    if (language::targetLanguage() != TargetLanguage::Python) {
        TreeWalker::walkUi(ui);
        return;
    }
    // Python reads "\uFB01le" as "file": the objects the form names as
    // Python reads them take their names first, the others then theirs, so
    // that an object's name does not depend on where another stands.
    m_driver->setDeferringRespelled(true);
    TreeWalker::walkUi(ui);
    m_driver->setDeferringRespelled(false);
    if (m_driver->hasDeferredNames())
        TreeWalker::walkUi(ui);
}

void Validator::walkWidget(DomWidget *widget)
{
    m_driver->nameForWidget(widget);
    TreeWalker::walkWidget(widget);
}

void Validator::walkLayout(DomLayout *layout)
{
    m_driver->nameForLayout(layout);
    TreeWalker::walkLayout(layout);
}

void Validator::walkLayoutItem(DomLayoutItem *layoutItem)
{
    m_driver->nameForLayoutItem(layoutItem);
    TreeWalker::walkLayoutItem(layoutItem);
}

void Validator::walkActionGroup(DomActionGroup *actionGroup)
{
    m_driver->nameForActionGroup(actionGroup);
    TreeWalker::walkActionGroup(actionGroup);
}

void Validator::walkAction(DomAction *action)
{
    m_driver->nameForAction(action);
}
