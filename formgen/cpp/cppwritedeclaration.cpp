/*
 * Writes the class text of the generated header: the walk methods emit one pointer member per
 * object, and WriteInitialization then adds the function bodies. walkUi drives this, opening
 * namespaces and class before the walk and closing them after it. Variable names come from the
 * driver, which WriteInitialization asks as well, so members and statements agree. The text goes
 * straight to the compiler's stream, which makes the order of calls the order of the output.
 */
#include "cppwritedeclaration.h"

#include "cppwriteinitialization.h"
#include "driver.h"
#include "formcompiler.h"
#include "language.h"

#include "serialization/zvtextstream.h"

namespace CPP {

WriteDeclaration::WriteDeclaration(FormCompiler *compiler)
    : m_compiler(compiler), m_driver(compiler->driver), m_output(compiler->output), m_options(compiler->options)
{
}

void WriteDeclaration::walkUi(DomUi *ui)
{
    ZvTextStream &out = *m_output;
    const ZvString qualifiedName = ui->elemClass() + m_options->postfix;
    ZvString exportMacro = ui->elemExportmacro();
    if (!exportMacro.isEmpty())
        exportMacro += ZvChar(u' ');
    // "A::B::Form" leaves A and B as namespaces and Form as the class name; a plain "Form" leaves
    // the list empty.
    ZvStringList namespaces = qualifiedName.split(ZvLatin1String("::"));
    const ZvString className = namespaces.takeLast();
    const bool frameworkMacros =
        namespaces.isEmpty() || namespaces.first() == ZvLatin1String("zvformcraft_internal");
    if (frameworkMacros)
        out << "VELA_BEGIN_NAMESPACE\n\n";
    language::writeNamespaceOpen(out, namespaces);
    if (!namespaces.isEmpty())
        out << '\n';
    out << "class " << exportMacro << m_options->prefix << className << "\n{\npublic:\n";
    for (const ZvString &connection : m_compiler->databaseInfo.connections()) {
        if (connection != ZvLatin1String("(default)"))
            out << m_options->indent << "ZvSqlDatabase " << m_driver->connectionVariable(connection) << ";\n";
    }
    // The base walk is called directly, so the root widget gets no member: the setup function
    // receives it as a parameter.
    TreeWalker::walkWidget(ui->elemWidget());
    if (DomButtonGroups *groups = ui->elemButtongroups())
        walkButtonGroups(groups);
    out << '\n';
    {
        // Runs before the closing brace, because the functions it writes are defined inside the
        // class.
        WriteInitialization initialization(m_compiler);
        initialization.walkUi(ui);
    }
    out << "};\n\n";
    language::writeNamespaceClose(out, namespaces);
    if (!namespaces.isEmpty())
        out << '\n';
    // With an empty prefix the derived class would have the same name as its base, so it is left
    // out. For A::Form it lands in A::Ui and finds its base in the enclosing A.
    if (m_options->emitUiNamespace && !m_options->prefix.isEmpty()) {
        namespaces.append(ZvString::fromLatin1("Ui"));
        language::writeNamespaceOpen(out, namespaces);
        out << m_options->indent << "class " << exportMacro << className << ": public " << m_options->prefix
            << className << " {};\n";
        language::writeNamespaceClose(out, namespaces);
        out << '\n';
    }
    if (frameworkMacros)
        out << "VELA_END_NAMESPACE\n\n";
}

void WriteDeclaration::writeMember(const ZvString &className, const ZvString &name)
{
    *m_output << m_options->indent << className << " *" << name << ";\n";
}

void WriteDeclaration::walkWidget(DomWidget *widget)
{
    const ZvString className = widget->hasAttrClass() ? widget->attrClass() : ZvString::fromLatin1("ZvWidget");
    writeMember(CustomWidgetsInfo::effectiveClassName(className), m_driver->nameForWidget(widget));
    TreeWalker::walkWidget(widget);
}

void WriteDeclaration::walkLayout(DomLayout *layout)
{
    writeMember(layout->hasAttrClass() ? layout->attrClass() : ZvString::fromLatin1("ZvLayout"),
                m_driver->nameForLayout(layout));
    TreeWalker::walkLayout(layout);
}

void WriteDeclaration::walkSpacer(DomSpacer *spacer)
{
    writeMember(ZvString::fromLatin1("ZvSpacerItem"), m_driver->nameForSpacer(spacer));
    TreeWalker::walkSpacer(spacer);
}

void WriteDeclaration::walkAction(DomAction *action)
{
    writeMember(ZvString::fromLatin1("ZvAction"), m_driver->nameForAction(action));
}

void WriteDeclaration::walkActionGroup(DomActionGroup *actionGroup)
{
    writeMember(ZvString::fromLatin1("ZvActionGroup"), m_driver->nameForActionGroup(actionGroup));
    TreeWalker::walkActionGroup(actionGroup);
}

void WriteDeclaration::walkButtonGroup(DomButtonGroup *buttonGroup)
{
    writeMember(ZvString::fromLatin1("ZvButtonGroup"), m_driver->nameForButtonGroup(buttonGroup));
}

} // namespace CPP
