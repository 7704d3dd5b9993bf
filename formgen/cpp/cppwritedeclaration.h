// The generated C++ class: namespaces, the class head, a pointer member for
// every object below the root widget, the setup and retranslate functions,
// and the derived class in namespace Ui.
#ifndef FORMGEN_CPPWRITEDECLARATION_H
#define FORMGEN_CPPWRITEDECLARATION_H

#include "treewalker.h"

class Driver;
class FormCompiler;
class ZvTextStream;
struct CompilerOptions;

namespace CPP {

class WriteDeclaration : public TreeWalker
{
public:
    explicit WriteDeclaration(FormCompiler *compiler);

    void walkUi(DomUi *ui) override;
    void walkWidget(DomWidget *widget) override;
    void walkLayout(DomLayout *layout) override;
    void walkSpacer(DomSpacer *spacer) override;
    void walkAction(DomAction *action) override;
    void walkActionGroup(DomActionGroup *actionGroup) override;
    void walkButtonGroup(DomButtonGroup *buttonGroup) override;

private:
    void writeMember(const ZvString &className, const ZvString &name);

    FormCompiler *m_compiler;
    Driver *m_driver;
    ZvTextStream *m_output;
    CompilerOptions *m_options;
};

} // namespace CPP

#endif // FORMGEN_CPPWRITEDECLARATION_H
