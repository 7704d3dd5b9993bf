// The include block of the generated C++ header: every header the code
// needs, each once, framework classes by module and class name, system
// includes first, then local ones.
#ifndef FORMGEN_CPPWRITEINCLUDES_H
#define FORMGEN_CPPWRITEINCLUDES_H

#include "treewalker.h"

#include "tools/zvhash.h"
#include "tools/zvmap.h"
#include "tools/zvset.h"

class FormCompiler;

namespace CPP {

class WriteIncludes : public TreeWalker
{
public:
    explicit WriteIncludes(FormCompiler *compiler);

    void walkUi(DomUi *ui) override;
    void walkIncludes(DomIncludes *includes) override;
    void walkInclude(DomInclude *include) override;
    void walkCustomWidgets(DomCustomWidgets *customWidgets) override;
    void walkCustomWidget(DomCustomWidget *customWidget) override;
    void walkWidget(DomWidget *widget) override;
    void walkLayout(DomLayout *layout) override;
    void walkSpacer(DomSpacer *spacer) override;
    void walkProperty(DomProperty *property) override;
    void walkAction(DomAction *action) override;
    void walkActionGroup(DomActionGroup *actionGroup) override;
    void walkActionRef(DomActionRef *actionRef) override;

    void add(const ZvString &className, bool determineHeader = true, const ZvString &header = ZvString(),
             bool global = false);

private:
    void insertIncludeForClass(const ZvString &className, ZvString header, bool global);
    void insertInclude(const ZvString &text, bool global);
    // The sets keep their texts in UTF-16 order.
    void writeIncludeList(const ZvMap<ZvString, bool> &includes, bool angleBrackets);

    FormCompiler *m_compiler;
    ZvMap<ZvString, bool> m_localIncludes;
    ZvMap<ZvString, bool> m_globalIncludes;
    ZvSet<ZvString> m_includeBaseNames;
    ZvSet<ZvString> m_knownClasses;
    // Looked up only: hashes, made fast for every form.
    ZvHash<ZvString, ZvString> m_classToInclude;
    ZvHash<ZvString, ZvString> m_headerToInclude;
    bool m_laidOut = false;
};

} // namespace CPP

#endif // FORMGEN_CPPWRITEINCLUDES_H
