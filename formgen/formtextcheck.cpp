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

bool isFormInteger(const ZvString &text)
{
    int start = text.startsWith(ZvChar(u'-')) || text.startsWith(ZvChar(u'+')) ? 1 : 0;
    if (start >= text.size())
        return false;
    for (int i = start; i < text.size(); ++i) {
        if (text.at(i).unicode() < '0' || text.at(i).unicode() > '9')
            return false;
    }
    return true;
}

// Enumerators and flags: qualified names or integers joined by "|", with
// blanks around the bars.
bool isFormFlags(const ZvString &text)
{
    for (const ZvString &part : text.split(ZvChar(u'|'))) {
        const ZvString value = part.trimmed();
        if (!isFormQualifiedName(value) && !isFormInteger(value))
            return false;
    }
    return true;
}

// Visits every widget, layout, spacer, item and action, however reached,
// and checks their classes and the property texts the writers copy into
// code where it needs a name, an enumerator or a number.
class ClassCheck : public TreeWalker
{
public:
    explicit ClassCheck(bool stdsetDefault) : m_stdsetDefault(stdsetDefault) {}

    void walkWidget(DomWidget *widget) override
    {
        check("widget class", widget->attrClass());
        for (DomProperty *attribute : widget->elemAttribute())
            checkValue(attribute);
        checkItems(widget->elemItem());
        for (const DomColumn *column : widget->elemColumn()) {
            for (DomProperty *property : column->elemProperty())
                walkProperty(property);
        }
        for (const DomRow *row : widget->elemRow()) {
            for (DomProperty *property : row->elemProperty())
                walkProperty(property);
        }
        TreeWalker::walkWidget(widget);
        // The base walk visits the first layout only; the writers see them all.
        for (int i = 1; i < widget->elemLayout().size(); ++i)
            walkLayout(widget->elemLayout().at(i));
    }
    void walkLayout(DomLayout *layout) override
    {
        check("layout class", layout->attrClass());
        for (const ZvString *list : { &layout->attrStretch(), &layout->attrRowstretch(), &layout->attrColumnstretch(),
                                      &layout->attrRowminimumheight(), &layout->attrColumnminimumwidth() }) {
            for (const ZvString &part : list->split(ZvChar(u','))) {
                if (!part.isEmpty())
                    checkText("stretch", part, isFormInteger(part));
            }
        }
        for (DomProperty *attribute : layout->elemAttribute())
            checkValue(attribute);
        TreeWalker::walkLayout(layout);
    }
    void walkLayoutItem(DomLayoutItem *item) override
    {
        if (!item->attrAlignment().isEmpty())
            checkText("alignment", item->attrAlignment(), isFormFlags(item->attrAlignment()));
        TreeWalker::walkLayoutItem(item);
    }
    void walkActionGroup(DomActionGroup *group) override
    {
        for (DomProperty *property : group->elemProperty())
            walkProperty(property);
        TreeWalker::walkActionGroup(group);
    }
    void walkAction(DomAction *action) override
    {
        for (DomProperty *property : action->elemProperty())
            walkProperty(property);
    }
    void walkButtonGroup(DomButtonGroup *group) override
    {
        for (DomProperty *property : group->elemProperty())
            walkProperty(property);
    }
    // A property set through its setter: the name becomes part of a call.
    void walkProperty(DomProperty *property) override
    {
        const bool stdset = property->hasAttrStdset() ? property->attrStdset() != 0 : m_stdsetDefault;
        if (stdset)
            checkText("property name", property->attrName(), isFormIdentifier(property->attrName()));
        checkValue(property);
    }

    void checkItems(const ZvVector<DomItem *> &items)
    {
        for (const DomItem *item : items) {
            for (DomProperty *property : item->elemProperty())
                walkProperty(property);
            checkItems(item->elemItem());
        }
    }

    void checkBrush(const DomBrush *brush)
    {
        if (!brush)
            return;
        if (brush->hasAttrBrushstyle())
            checkText("brush style", brush->attrBrushstyle(), isFormIdentifier(brush->attrBrushstyle()));
        if (const DomGradient *gradient = brush->elemGradient()) {
            checkText("gradient spread", gradient->attrSpread(),
                      gradient->attrSpread().isEmpty() || isFormIdentifier(gradient->attrSpread()));
            if (gradient->hasAttrCoordinatemode())
                checkText("gradient coordinate mode", gradient->attrCoordinatemode(),
                          isFormIdentifier(gradient->attrCoordinatemode()));
        }
        if (const DomProperty *texture = brush->elemTexture())
            checkValue(texture);
    }

    void checkValue(const DomProperty *property)
    {
        const ZvString &name = property->attrName();
        switch (property->kind()) {
        case DomProperty::Enum:
            checkText("enumerator", property->elemEnum(), isFormFlags(property->elemEnum()));
            break;
        case DomProperty::Set:
            checkText("set", property->elemSet(), property->elemSet().isEmpty() || isFormFlags(property->elemSet()));
            break;
        case DomProperty::CursorShape:
            checkText("cursor shape", property->elemCursorShape(), isFormIdentifier(property->elemCursorShape()));
            break;
        case DomProperty::Locale:
            if (const DomLocale *locale = property->elemLocale()) {
                for (const ZvString *part : { &locale->attrLanguage(), &locale->attrCountry() })
                    checkText("locale", *part, part->isEmpty() || isFormIdentifier(*part));
            }
            break;
        case DomProperty::Font:
            if (const DomFont *font = property->elemFont()) {
                if (font->hasElemStylestrategy())
                    checkText("style strategy", font->elemStylestrategy(), isFormIdentifier(font->elemStylestrategy()));
            }
            break;
        case DomProperty::SizePolicy:
            if (const DomSizePolicy *policy = property->elemSizePolicy()) {
                if (!policy->hasElemHsizetype() || !policy->hasElemVsizetype()) {
                    if (policy->hasAttrHsizetype())
                        checkText("size type", policy->attrHsizetype(), isFormIdentifier(policy->attrHsizetype()));
                    if (policy->hasAttrVsizetype())
                        checkText("size type", policy->attrVsizetype(), isFormIdentifier(policy->attrVsizetype()));
                }
            }
            break;
        case DomProperty::Brush:
            checkBrush(property->elemBrush());
            break;
        case DomProperty::Palette:
            if (const DomPalette *palette = property->elemPalette()) {
                for (const DomColorGroup *group : { palette->elemActive(), palette->elemInactive(), palette->elemDisabled() }) {
                    if (!group)
                        continue;
                    for (const DomColorRole *role : group->elemColorrole()) {
                        if (role->hasAttrRole())
                            checkText("colour role", role->attrRole(), isFormIdentifier(role->attrRole()));
                        checkBrush(role->elemBrush());
                    }
                }
            }
            break;
        case DomProperty::String:
            // A wizard page's id is written as it stands.
            if (name == ZvLatin1String("pageId") && property->elemString()) {
                const ZvString &id = property->elemString()->text();
                checkText("page id", id, id.isEmpty() || isFormQualifiedName(id) || isFormInteger(id));
            }
            break;
        default:
            break;
        }
    }

    void checkText(const char *what, const ZvString &text, bool valid)
    {
        if (m_failed || valid)
            return;
        reportInvalid(what, text);
        m_failed = true;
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
    bool m_stdsetDefault;
    bool m_failed = false;
};

} // namespace

bool isFormSignature(const ZvString &text)
{
    const int open = text.indexOf(ZvChar(u'('));
    if (!isFormIdentifier(open < 0 ? text : text.left(open)))
        return false;
    if (open < 0)
        return true;
    if (!text.endsWith(ZvChar(u')')))
        return false;
    // The argument list stands inside a macro call: nothing in it may end
    // that call, open a literal or a block, or end a statement.
    for (int i = open + 1; i < text.size() - 1; ++i) {
        const ushort u = text.at(i).unicode();
        if (u < 0x20 || u == 0x7F || u == '(' || u == ')' || u == '"' || u == '\'' || u == '\\' || u == ';'
            || u == '{' || u == '}')
            return false;
    }
    return true;
}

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
    ClassCheck check(!ui->hasAttrStdSetDef() || ui->attrStdSetDef() != 0);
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
            const ZvString module = Python::WriteImports::moduleOfCustomWidget(info, customWidget);
            if (!module.isEmpty())
                dotted("header", module);
            else if (header && !header->text().isEmpty()) {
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
    if (const DomButtonGroups *groups = ui->elemButtongroups()) {
        for (DomButtonGroup *group : groups->elemButtongroup())
            check.walkButtonGroup(group);
    }
    if (check.failed())
        return false;
    // Signatures go into the connect statement as they stand.
    if (const DomConnections *connections = ui->elemConnections()) {
        for (const DomConnection *connection : connections->elemConnection()) {
            for (const ZvString *signature : { &connection->elemSignal(), &connection->elemSlot() }) {
                if (!isFormSignature(*signature)) {
                    reportInvalid("signature", *signature);
                    return false;
                }
            }
        }
    }
    return true;
}
