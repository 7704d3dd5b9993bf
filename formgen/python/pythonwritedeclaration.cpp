/*
 * Writes the class line of the generated module, has the driver name the button groups, then hands
 * the same compiler and form to CPP::WriteInitialization for the rest of the class.
 */
#include "pythonwritedeclaration.h"

#include "compileroptions.h"
#include "cppwriteinitialization.h"
#include "driver.h"
#include "formcompiler.h"
#include "language.h"

#include "serialization/zvtextstream.h"

namespace Python {

WriteDeclaration::WriteDeclaration(FormCompiler *compiler)
    : m_compiler(compiler), m_driver(compiler->driver), m_output(compiler->output), m_options(compiler->options)
{
}

void WriteDeclaration::walkUi(DomUi *ui)
{
    const ZvString className =
        language::flattenScope(ZvLatin1String("Ui_") + ui->elemClass() + m_options->postfix);
    *m_output << "class " << className << "(object):\n";
    // Just the button groups are walked here, and before the initialization walk starts.
    if (DomButtonGroups *groups = ui->elemButtongroups())
        walkButtonGroups(groups);
    CPP::WriteInitialization initialization(m_compiler);
    initialization.walkUi(ui);
}

void WriteDeclaration::walkButtonGroup(DomButtonGroup *buttonGroup)
{
    // Called for its effect in the driver; the name is not used here.
    m_driver->nameForButtonGroup(buttonGroup);
}

} // namespace Python
