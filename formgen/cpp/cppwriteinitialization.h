// The setup and retranslate functions of a generated form class, in C++ or
// Python: the root walk fixes the order of everything in them; the visits of
// widgets, layouts, actions and items write their statements.
#ifndef FORMGEN_CPPWRITEINITIALIZATION_H
#define FORMGEN_CPPWRITEINITIALIZATION_H

#include "treewalker.h"

#include "text/zvstringlist.h"
#include "tools/zvhash.h"
#include "tools/zvmap.h"
#include "tools/zvset.h"
#include "tools/zvvector.h"

#include <utility>

class Driver;
class FormCompiler;
class ZvTextStream;
struct CompilerOptions;

// The form-wide margin and spacing defaults that layouts fall back on, from
// the "layoutdefault" and "layoutfunction" records.
struct LayoutDefaults
{
    const DomLayoutDefault *defaultValues = nullptr;
    const DomLayoutFunction *functions = nullptr;
};

// The input file for warnings: native separators, or "stdin".
ZvString inputFileDisplayName(const CompilerOptions &options);

namespace CPP {

class WriteInitialization : public TreeWalker
{
public:
    explicit WriteInitialization(FormCompiler *compiler);
    ~WriteInitialization() override;

    void walkUi(DomUi *ui) override;
    void walkLayoutDefault(DomLayoutDefault *layoutDefault) override;
    void walkLayoutFunction(DomLayoutFunction *layoutFunction) override;
    void walkTabStops(DomTabStops *tabStops) override;
    void walkCustomWidgets(DomCustomWidgets *customWidgets) override;
    void walkCustomWidget(DomCustomWidget *customWidget) override;
    void walkLayout(DomLayout *layout) override;
    void walkLayoutItem(DomLayoutItem *layoutItem) override;
    void walkWidget(DomWidget *widget) override;
    void walkSpacer(DomSpacer *spacer) override;
    void walkAction(DomAction *action) override;
    void walkActionGroup(DomActionGroup *actionGroup) override;
    void walkActionRef(DomActionRef *actionRef) override;
    void walkConnection(DomConnection *connection) override;

    // Where a statement that sets a text goes: the setup function for a
    // string marked not to be translated (or no string and no default),
    // the retranslate function otherwise.
    ZvTextStream &textStatementStream(const DomString *string, const ZvString &defaultText);

private:
    FormCompiler &m_compiler;
    Driver &m_driver;
    ZvTextStream &m_output;
    CompilerOptions &m_options;
    ZvString m_indent;
    ZvString m_doubleIndent;
    bool m_stdsetDefault = true;
    ZvVector<const DomWidget *> m_widgetChain;
    ZvVector<const DomLayout *> m_layoutChain;
    ZvVector<const DomActionGroup *> m_actionGroupChain;
    ZvVector<std::pair<ZvString, ZvString>> m_buddies;
    ZvSet<ZvString> m_createdButtonGroups;
    ZvHash<ZvString, ZvString> m_brushCache;
    ZvMap<ZvString, ZvString> m_fontVariables;
    ZvMap<ZvString, ZvString> m_iconVariables;
    ZvMap<ZvString, ZvString> m_sizePolicyVariables;
    LayoutDefaults m_layoutDefaults;
    int m_marginKind = 1;
    ZvString m_generatedClass;
    ZvString m_mainFormVariable;
    bool m_mainFormUsedInRetranslate = false;
    ZvString m_delayedText;
    ZvTextStream *m_delayedStream;
    ZvString m_retranslateText;
    ZvTextStream *m_retranslateStream;
    ZvString m_delayedActionText;
    ZvTextStream *m_delayedActionStream;
    bool m_layoutWidget = false;
    bool m_iconThemeVariableMissing = true;
    bool m_connectSlotsByName = true;
};

} // namespace CPP

#endif // FORMGEN_CPPWRITEINITIALIZATION_H
