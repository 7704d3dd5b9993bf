// The class of a generated Python module: its class line, then the setup and
// retranslate methods.
#ifndef FORMGEN_PYTHONWRITEDECLARATION_H
#define FORMGEN_PYTHONWRITEDECLARATION_H

#include "treewalker.h"

class Driver;
class FormCompiler;
class ZvTextStream;
struct CompilerOptions;

namespace Python {

class WriteDeclaration : public TreeWalker
{
public:
    explicit WriteDeclaration(FormCompiler *compiler);

    void walkUi(DomUi *ui) override;
    void walkButtonGroup(DomButtonGroup *buttonGroup) override;

private:
    FormCompiler *m_compiler;
    Driver *m_driver;
    ZvTextStream *m_output;
    CompilerOptions *m_options;
};

} // namespace Python

#endif // FORMGEN_PYTHONWRITEDECLARATION_H
