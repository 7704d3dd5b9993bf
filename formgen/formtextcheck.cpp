#include "formtextcheck.h"

#include "databaseinfo.h"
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
    if (failed)
        return false;
    if (DomWidget *widget = ui->elemWidget())
        check.walkWidget(widget);
    return !check.failed();
}
