#include "formtextcheck.h"

#include "customwidgetsinfo.h"
#include "databaseinfo.h"
#include "language.h"
#include "pythonwriteimports.h"
#include "treewalker.h"

#include <cstdio>

namespace {

bool isIdentifierStart(ZvChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || (u >= 0x80 && c.isLetter());
}

bool isIdentifierPart(ZvChar c)
{
    const ushort u = c.unicode();
    return isIdentifierStart(c) || (u >= '0' && u <= '9') || (u >= 0x80 && c.isNumber());
}

void reportInvalid(const char *what, const ZvString &text)
{
    const ZvByteArray bytes = text.toLocal8Bit();
    std::fprintf(stderr, "formgen: Invalid %s '%s'\n", what, bytes.constData());
}

// Visits every widget and layout, however reached, and checks their classes.
class ClassCheck : public TreeWalker
{
public:
    void walkWidget(DomWidget *widget) override
    {
        check("widget class", widget->attrClass());
        TreeWalker::walkWidget(widget);
        // The base walk visits the first layout only; the writers see them all.
        for (int i = 1; i < widget->elemLayout().size(); ++i)
            walkLayout(widget->elemLayout().at(i));
    }
    void walkLayout(DomLayout *layout) override
    {
        check("layout class", layout->attrClass());
        TreeWalker::walkLayout(layout);
    }

    void check(const char *what, const ZvString &text)
    {
        if (m_failed || text.isEmpty() || isFormQualifiedName(text))
            return;
        reportInvalid(what, text);
        m_failed = true;
    }

    bool failed() const { return m_failed; }

private:
    bool m_failed = false;
};

} // namespace

bool isFormIdentifier(const ZvString &text)
{
    if (text.isEmpty() || !isIdentifierStart(text.at(0)))
        return false;
    for (int i = 1; i < text.size(); ++i) {
        if (!isIdentifierPart(text.at(i)))
            return false;
    }
    return true;
}

bool isFormQualifiedName(const ZvString &text)
{
    ZvString rest = text;
    if (rest.startsWith(ZvLatin1String("::")))
        rest.remove(0, 2);
    const ZvStringList parts = rest.split(ZvLatin1String("::"));
    for (const ZvString &part : parts) {
        if (!isFormIdentifier(part))
            return false;
    }
    return !parts.isEmpty();
}

bool checkFormTexts(DomUi *ui, const DatabaseInfo &databaseInfo)
{
    ClassCheck check;
    bool failed = false;
    auto identifier = [&](const char *what, const ZvString &text) {
        if (failed || text.isEmpty() || isFormIdentifier(text))
            return;
        reportInvalid(what, text);
        failed = true;
    };
    auto qualified = [&](const char *what, const ZvString &text) {
        if (failed || text.isEmpty() || isFormQualifiedName(text))
            return;
        reportInvalid(what, text);
        failed = true;
    };
    qualified("class", ui->elemClass());
    identifier("export macro", ui->elemExportmacro());
    qualified("pixmap function", ui->elemPixmapfunction());
    if (const DomLayoutFunction *functions = ui->elemLayoutfunction()) {
        qualified("layout function", functions->attrSpacing());
        qualified("layout function", functions->attrMargin());
    }
    for (const ZvString &connection : databaseInfo.connections()) {
        if (connection != ZvLatin1String("(default)"))
            identifier("database connection", connection);
    }
    if (const DomCustomWidgets *customWidgets = ui->elemCustomwidgets()) {
        for (const DomCustomWidget *customWidget : customWidgets->elemCustomwidget()) {
            qualified("custom widget class", customWidget->elemClass());
            qualified("base class", customWidget->elemExtends());
            identifier("add page method", customWidget->elemAddpagemethod());
        }
    }
    // File names no escape can carry: refused only where they cannot be
    // written between their delimiters.
    auto includeName = [&](const char *what, const ZvString &text, bool global) {
        if (failed)
            return;
        for (const ZvChar c : text) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == ZvChar(global ? u'>' : u'"')) {
                reportInvalid(what, text);
                failed = true;
                return;
            }
        }
    };
    if (const DomIncludes *includes = ui->elemIncludes()) {
        for (const DomInclude *include : includes->elemInclude()) {
            const bool global = !include->hasAttrLocation() || include->attrLocation() == ZvLatin1String("global");
            includeName("include", include->text(), global);
        }
    }
    const bool python = language::targetLanguage() == TargetLanguage::Python;
    auto dotted = [&](const char *what, const ZvString &text) {
        if (failed)
            return;
        for (const ZvString &part : text.split(ZvChar(u'.'))) {
            if (!isFormIdentifier(part)) {
                reportInvalid(what, text);
                failed = true;
                return;
            }
        }
    };
    if (const DomCustomWidgets *customWidgets = ui->elemCustomwidgets()) {
        CustomWidgetsInfo info;
        info.walkUi(ui);
        for (const DomCustomWidget *customWidget : customWidgets->elemCustomwidget()) {
            const DomHeader *header = customWidget->elemHeader();
            if (!python) {
                if (header)
                    includeName("header", header->text(), header->attrLocation().toLower() == ZvLatin1String("global"));
                continue;
            }
            const ZvString &className = customWidget->elemClass();
            if (className.isEmpty() || className.contains(ZvLatin1String("::")))
                continue; // not imported
            identifier("custom widget class", className);
            if (header && !header->text().isEmpty()
                && Python::WriteImports::moduleOfCustomWidget(info, customWidget).isEmpty()) {
                ZvString path = header->text();
                path.replace(ZvChar(u'/'), ZvChar(u'.'));
                if (path.endsWith(ZvLatin1String(".h")))
                    path.chop(2);
                dotted("header", path);
            }
        }
    }
    if (python) {
        if (const DomResources *resources = ui->elemResources()) {
            for (const DomResource *resource : resources->elemInclude()) {
                if (resource->hasAttrLocation())
                    dotted("resource", Python::WriteImports::resourceModule(resource->attrLocation()));
            }
        }
    }
    if (failed)
        return false;
    if (DomWidget *widget = ui->elemWidget())
        check.walkWidget(widget);
    return !check.failed();
}
