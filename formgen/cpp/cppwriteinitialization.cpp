#include "cppwriteinitialization.h"

#include "compileroptions.h"
#include "driver.h"
#include "formcompiler.h"
#include "language.h"
#include "messages.h"

#include "io/zvdir.h"
#include "serialization/zvtextstream.h"

ZvString inputFileDisplayName(const CompilerOptions &options)
{
    return options.inputFile.isEmpty() ? ZvString::fromLatin1("stdin") : ZvDir::toNativeSeparators(options.inputFile);
}

namespace CPP {

WriteInitialization::WriteInitialization(FormCompiler *compiler)
    : m_compiler(*compiler),
      m_driver(*compiler->driver),
      m_output(*compiler->output),
      m_options(*compiler->options),
      m_indent(compiler->options->indent + compiler->options->indent),
      m_doubleIndent(m_indent + compiler->options->indent),
      m_delayedStream(new ZvTextStream(&m_delayedText, ZvIODevice::WriteOnly)),
      m_retranslateStream(new ZvTextStream(&m_retranslateText, ZvIODevice::WriteOnly)),
      m_delayedActionStream(new ZvTextStream(&m_delayedActionText, ZvIODevice::WriteOnly))
{
}

WriteInitialization::~WriteInitialization()
{
    delete m_delayedStream;
    delete m_retranslateStream;
    delete m_delayedActionStream;
}

void WriteInitialization::walkUi(DomUi *ui)
{
    using namespace language;
    const bool python = targetLanguage() == TargetLanguage::Python;
    m_widgetChain.append(nullptr);
    m_actionGroupChain.append(nullptr);
    m_layoutChain.append(nullptr);

    if (ui->hasAttrConnectslotsbyname())
        m_connectSlotsByName = ui->attrConnectslotsbyname();
    if (DomLayoutDefault *defaults = ui->elemLayoutdefault())
        walkLayoutDefault(defaults);
    if (DomLayoutFunction *functions = ui->elemLayoutfunction())
        walkLayoutFunction(functions);
    m_stdsetDefault = true;
    if (ui->hasAttrStdSetDef())
        m_stdsetDefault = ui->attrStdSetDef() != 0;

    m_generatedClass = ui->elemClass() + m_options.postfix;
    DomWidget *root = ui->elemWidget();
    m_mainFormVariable = m_driver.nameForWidget(root);
    FunctionHead head;
    head.name = "setupUi";
    head.parameterType = root->attrClass() + ZvLatin1String(" *");
    head.parameterName = m_mainFormVariable;
    head.indent = m_options.indent;
    m_output << m_options.indent;
    writeFunctionStart(m_output, head);

    for (const ZvString &connection : m_compiler.databaseInfo.connections()) {
        if (connection == ZvLatin1String("(default)"))
            continue;
        // The class's scope in the target language: "::" is no Python.
        m_output << m_indent << connection << "Connection = ZvSqlDatabase" << scopeSeparator << "database(";
        writeStringLiteral(m_output, connection, m_doubleIndent, false);
        m_output << ')' << statementEnd;
    }

    walkWidget(root);

    if (!m_buddies.isEmpty()) {
        // Preprocessor lines are C++ only: in Python they would be comments
        // that misstate what runs.
        if (!python)
            writeConfigGuardBegin(m_output, "shortcut");
        for (const auto &[label, buddy] : m_buddies) {
            const ZvString variable = m_driver.variableOfWidgetNamed(buddy);
            if (variable.isEmpty()) {
                printFormgenError(formgenMessage("%1: Warning: Buddy assignment: '%2' is not a valid widget.\n",
                                                 { inputFileDisplayName(m_options), buddy }));
                continue;
            }
            m_output << m_indent << label << memberAccess << "setBuddy(" << variable << ')' << statementEnd;
        }
        if (!python)
            writeConfigGuardEnd(m_output, "shortcut");
    }

    if (DomTabStops *tabStops = ui->elemTabstops())
        walkTabStops(tabStops);
    m_delayedActionStream->flush();
    if (!m_delayedActionText.isEmpty())
        m_output << '\n' << m_delayedActionText;
    m_output << '\n' << m_indent << selfPrefix << "retranslateUi(" << m_mainFormVariable << ')' << statementEnd;
    if (DomConnections *connections = ui->elemConnections())
        walkConnections(connections);
    m_delayedStream->flush();
    if (!m_delayedText.isEmpty())
        m_output << '\n' << m_delayedText << '\n';
    if (m_options.autoConnection && m_connectSlotsByName) {
        m_output << '\n' << m_indent << "ZvMetaObject" << scopeSeparator << "connectSlotsByName(" << m_mainFormVariable
                 << ')' << statementEnd;
    }
    m_output << m_options.indent;
    writeFunctionEnd(m_output, "setupUi");

    if (!m_mainFormUsedInRetranslate) {
        if (python)
            *m_retranslateStream << m_indent << "pass" << statementEnd;
        else
            *m_retranslateStream << m_indent << "(void)" << m_mainFormVariable << statementEnd;
    }
    m_retranslateStream->flush();
    head.name = "retranslateUi";
    m_output << m_options.indent;
    writeFunctionStart(m_output, head);
    m_output << m_retranslateText << m_options.indent;
    writeFunctionEnd(m_output, "retranslateUi");

    m_widgetChain.resize(m_widgetChain.size() - 1);
    m_actionGroupChain.resize(m_actionGroupChain.size() - 1);
    m_layoutChain.resize(m_layoutChain.size() - 1);
}

void WriteInitialization::walkLayoutDefault(DomLayoutDefault *layoutDefault)
{
    m_layoutDefaults.defaultValues = layoutDefault;
}

void WriteInitialization::walkLayoutFunction(DomLayoutFunction *layoutFunction)
{
    m_layoutDefaults.functions = layoutFunction;
}

void WriteInitialization::walkTabStops(DomTabStops *tabStops)
{
    TreeWalker::walkTabStops(tabStops);
}

void WriteInitialization::walkCustomWidgets(DomCustomWidgets *)
{
}

void WriteInitialization::walkCustomWidget(DomCustomWidget *)
{
}

void WriteInitialization::walkLayout(DomLayout *layout)
{
    TreeWalker::walkLayout(layout);
}

void WriteInitialization::walkLayoutItem(DomLayoutItem *layoutItem)
{
    TreeWalker::walkLayoutItem(layoutItem);
}

void WriteInitialization::walkWidget(DomWidget *widget)
{
    TreeWalker::walkWidget(widget);
}

void WriteInitialization::walkSpacer(DomSpacer *spacer)
{
    TreeWalker::walkSpacer(spacer);
}

void WriteInitialization::walkAction(DomAction *action)
{
    TreeWalker::walkAction(action);
}

void WriteInitialization::walkActionGroup(DomActionGroup *actionGroup)
{
    TreeWalker::walkActionGroup(actionGroup);
}

void WriteInitialization::walkActionRef(DomActionRef *actionRef)
{
    TreeWalker::walkActionRef(actionRef);
}

void WriteInitialization::walkConnection(DomConnection *connection)
{
    TreeWalker::walkConnection(connection);
}

ZvTextStream &WriteInitialization::textStatementStream(const DomString *string, const ZvString &defaultText)
{
    const bool untranslated = string ? string->attrNotr().toLower() == ZvLatin1String("true") : defaultText.isEmpty();
    return untranslated ? m_output : *m_retranslateStream;
}

} // namespace CPP
