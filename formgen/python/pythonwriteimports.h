// The import lines of a generated Python module: the binding's three
// framework modules, the custom widget classes and the compiled resource
// modules.
#ifndef FORMGEN_PYTHONWRITEIMPORTS_H
#define FORMGEN_PYTHONWRITEIMPORTS_H

#include "treewalker.h"

class CustomWidgetsInfo;
class FormCompiler;

namespace Python {

class WriteImports : public TreeWalker
{
public:
    explicit WriteImports(FormCompiler *compiler);

    void walkUi(DomUi *ui) override;
    void walkCustomWidget(DomCustomWidget *customWidget) override;

    // The module name of a resource collection file: its file name, with
    // ".zvrc" made "_rc".
    static ZvString resourceModule(const ZvString &location);
    ZvString pythonModuleOf(const DomCustomWidget *customWidget) const;
    static ZvString moduleOfCustomWidget(const CustomWidgetsInfo &info, const DomCustomWidget *customWidget);

private:
    void writeImport(const ZvString &name);

    FormCompiler *m_compiler;
};

} // namespace Python

#endif // FORMGEN_PYTHONWRITEIMPORTS_H
