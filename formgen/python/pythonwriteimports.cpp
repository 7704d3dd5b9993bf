/*
 * Writes the import lines in a fixed order: framework modules, custom widget classes, resource
 * modules. walkUi drives it and does not call the base walkUi, so the widget tree is not visited.
 * Each custom widget comes back through walkCustomWidget, which takes a module from
 * moduleOfCustomWidget if it finds one and otherwise falls back on the widget's header.
 */
#include "pythonwriteimports.h"

#include "compileroptions.h"
#include "formcompiler.h"

#include "serialization/zvtextstream.h"

namespace Python {

WriteImports::WriteImports(FormCompiler *compiler) : m_compiler(compiler)
{
}

void WriteImports::walkUi(DomUi *ui)
{
    ZvTextStream &out = *m_compiler->output;
    out << "from PyStrand2.VelaCore import *  # type: ignore\n"
           "from PyStrand2.VelaGui import *  # type: ignore\n"
           "from PyStrand2.VelaWidgets import *  # type: ignore\n\n";
    if (DomCustomWidgets *customWidgets = ui->elemCustomwidgets()) {
        // The base loop calls the walkCustomWidget override below once per entry.
        TreeWalker::walkCustomWidgets(customWidgets);
        out << '\n';
    }
    if (const DomResources *resources = ui->elemResources()) {
        for (const DomResource *resource : resources->elemInclude()) {
            if (resource->hasAttrLocation())
                writeImport(resourceModule(resource->attrLocation()));
        }
        out << '\n';
    }
}

ZvString WriteImports::resourceModule(const ZvString &location)
{
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and keeps the whole text;
    // "res/icons.zvrc" ends up as "icons_rc".
    ZvString name = location.mid(location.lastIndexOf(ZvChar(u'/')) + 1);
    if (name.endsWith(ZvLatin1String(".zvrc"))) {
        name.chop(5);
        name += ZvLatin1String("_rc");
    }
    return name;
}

void WriteImports::writeImport(const ZvString &name)
{
    ZvTextStream &out = *m_compiler->output;
    // For "icons_rc" the option turns a plain import into one relative to the module's own
    // package; Python ignores the doubled space.
    if (m_compiler->options->fromImports)
        out << "from  . ";
    out << "import " << name << '\n';
}

ZvString WriteImports::pythonModuleOf(const DomCustomWidget *customWidget) const
{
    return moduleOfCustomWidget(m_compiler->customWidgetsInfo, customWidget);
}

ZvString WriteImports::moduleOfCustomWidget(const CustomWidgetsInfo &info, const DomCustomWidget *customWidget)
{
    // Inheritance is tested first, so it wins over whatever the header says.
    if (info.inheritsClass(customWidget->elemClass(), ZvString::fromLatin1("ZvAxWidget")))
        return ZvString::fromLatin1("VelaAxContainer");
    if (const DomHeader *header = customWidget->elemHeader()) {
        const ZvString &text = header->text();
        const int slash = text.indexOf(ZvChar(u'/'));
        // "VelaCharts/chart.h" gives "VelaCharts", while "VelaChart.h" has no slash and gives an
        // empty result, which sends walkCustomWidget on to the header path.
        if (text.startsWith(ZvLatin1String("Vela")) && slash >= 0)
            return text.left(slash);
    }
    return ZvString();
}

void WriteImports::walkCustomWidget(DomCustomWidget *customWidget)
{
    ZvTextStream &out = *m_compiler->output;
    const ZvString &className = customWidget->elemClass();
    // A namespaced class cannot be imported by name, and an empty one would
    // leave an import without its name.
    if (className.contains(ZvLatin1String("::")) || className.isEmpty())
        return;
    const ZvString module = pythonModuleOf(customWidget);
    if (!module.isEmpty()) {
        out << "from ";
        if (module.startsWith(ZvLatin1String("Vela")))
            out << "PyStrand2.";
        out << module << " import " << className << "\n\n";
        return;
    }
    const DomHeader *header = customWidget->elemHeader();
    if (header && !header->text().isEmpty()) {
        ZvString path = header->text();
        // Slashes become package dots and the ".h" goes: "widgets/gauge.h" is imported from
        // "widgets.gauge".
        path.replace(ZvChar(u'/'), ZvChar(u'.'));
        if (path.endsWith(ZvLatin1String(".h")))
            path.chop(2);
        out << "from " << path << " import " << className << '\n';
        return;
    }
    // With no header text to go by, the class name itself serves as the module name.
    out << "import " << className << '\n';
}

} // namespace Python
