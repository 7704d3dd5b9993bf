/*
 * Decides whether the texts of a form that end up as bare code, such as class names, enumerators,
 * module paths and signatures, have a shape the target language accepts. checkFormTexts publishes
 * its source through currentSource and runs checkTexts, which goes through the form-wide names
 * first, then sends ClassCheck over the widget tree and the button groups, and looks at the
 * connections last. The first refusal is printed and ends the matter: later checks stay silent or
 * are not reached, so one run reports one problem. Reserved words are reported with a file and
 * line, for which the input is read a second time.
 */
#include "formtextcheck.h"

#include "customwidgetsinfo.h"
#include "databaseinfo.h"
#include "language.h"
#include "messages.h"
#include "pythonwriteimports.h"
#include "treewalker.h"

#include "io/zviodevice.h"
#include "serialization/zvxmlstreamreader.h"

#include <cstdio>

namespace {

// Judges one 16-bit unit at a time. Above ASCII only letters count, so a non-ASCII symbol or blank
// cannot begin a name.
bool isIdentifierStart(ZvChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || (u >= 0x80 && c.isLetter());
}

// A combining accent is a mark, neither letter nor number, and is therefore refused: an accented
// letter passes as one composed character but not as a base letter followed by its accent.
bool isIdentifierPart(ZvChar c)
{
    const ushort u = c.unicode();
    // Decimal digits and letter numbers; other numbers ("\u00B2") are no
    // part of a Python identifier.
    return isIdentifierStart(c) || (u >= '0' && u <= '9')
        || (u >= 0x80 && (c.category() == ZvChar::Number_DecimalDigit || c.category() == ZvChar::Number_Letter));
}

// Used where the shape of a text is wrong. It prints neither file nor line, unlike reportReserved.
void reportInvalid(const char *what, const ZvString &text)
{
    const ZvByteArray bytes = text.toLocal8Bit();
    std::fprintf(stderr, "formgen: Invalid %s '%s'\n", what, bytes.constData());
}

// The form being checked, for the lines of refusals.
const FormTextSource *currentSource = nullptr;

// The line of the first attribute value or element text that is the text,
// the input read again from its start; 0 when there is none.
long long lineOfText(const ZvString &text)
{
    // Needs an input that can go back to its start; without a source, or if the seek fails, the
    // line is 0. The read position is left wherever the search stopped.
    ZvIODevice *input = currentSource ? currentSource->input : nullptr;
    if (!input || !input->seek(0))
        return 0;
    ZvXmlStreamReader reader(input);
    long long elementLine = 0;
    while (!reader.atEnd()) {
        const ZvXmlStreamReader::TokenType token = reader.readNext();
        if (token == ZvXmlStreamReader::TokenElementStart) {
            // Remembered because text arrives in a later token: a match in an element's text is
            // reported at the start tag read last, not at the line where the text ends.
            elementLine = static_cast<long long>(reader.lineNumber());
            for (const ZvXmlStreamAttribute &attribute : reader.attributes()) {
                if (attribute.value() == text)
                    return elementLine;
            }
        } else if (token == ZvXmlStreamReader::TokenCharacters && reader.text().trimmed() == text.trimmed()) {
            return elementLine;
        }
    }
    return 0;
}

// The first identifier in the text (between its scopes, dots, bars, slashes
// and blanks) that the target language reserves; empty when there is none.
ZvString reservedPartOf(const ZvString &text)
{
    // Holds the start of the word being read, or -1 between words. The loop runs one step past the
    // end so that a word touching the end is closed too: in "a::class", of size 8, "a" is closed
    // at 1, a new word starts at 3, and the step at 8 closes "class".
    int start = -1;
    for (int i = 0; i <= text.size(); ++i) {
        const bool part = i < text.size() && isIdentifierPart(text.at(i));
        if (part && start < 0)
            start = i;
        if (!part && start >= 0) {
            const ZvString word = text.mid(start, i - start);
            if (language::isReservedWord(word))
                return word;
            start = -1;
        }
    }
    return ZvString();
}

// Python writes a scope as a dot: a leading "::" would start a statement
// with one.
bool startsWithGlobalScope(const ZvString &text)
{
    if (language::targetLanguage() != TargetLanguage::Python)
        return false;
    // Each operand of a flag list is looked at, so "A|::B" is caught as well as "::B". For C++ the
    // answer is false before this point, since a leading "::" is valid there.
    for (const ZvString &part : text.split(ZvChar(u'|'))) {
        if (part.trimmed().startsWith(ZvLatin1String("::")))
            return true;
    }
    return false;
}

// Tells reportReserved whether to refuse a leading "::" for Python as well. ClassCheck::checkText
// asks for it; the calls that leave it out look for reserved words only.
enum class Scoped { No, Yes };

// Refuses, with the file and line, a name of the form that the generated
// code would take as a word of its language; the name searched is the one
// the form holds. True when it reported.
bool reportReserved(const char *what, const ZvString &text, const ZvString &formText, Scoped scoped = Scoped::No)
{
    // The word is sought in text, while the message and the line use formText. They differ for a
    // module path derived from a header, which does not stand in the form in that shape and could
    // not be found there. If a reserved word and a global scope are both present, the word is
    // reported.
    const ZvString word = reservedPartOf(text);
    const bool global = scoped == Scoped::Yes && startsWithGlobalScope(text);
    if (word.isEmpty() && !global)
        return false;
    const ZvString fileName = currentSource ? currentSource->fileName : ZvString();
    const ZvString line = ZvString::number(lineOfText(formText));
    if (!word.isEmpty()) {
        printFormgenError(formgenMessage("%1:%2: Error: Invalid %3 '%4': '%5' is a reserved word.\n",
                                         { fileName, line, ZvString::fromLatin1(what), formText, word }));
    } else {
        printFormgenError(formgenMessage("%1:%2: Error: Invalid %3 '%4': Python has no global scope.\n",
                                         { fileName, line, ZvString::fromLatin1(what), formText }));
    }
    return true;
}

// For names that are checked exactly as the form holds them, so that the searched and the reported
// text are the same.
bool reportReserved(const char *what, const ZvString &text, Scoped scoped = Scoped::No)
{
    return reportReserved(what, text, text, scoped);
}

// Accepts an optional sign and then at least one ASCII digit: "+7" and "-12" pass, while "-" fails
// because start is already at its size of 1. The value's range is not looked at, so a very long
// number passes too.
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
    // "A::B | 4" passes as a name and an integer. An empty operand, as in "A||B", is neither and
    // refuses the whole text, so callers that allow an empty text test for that themselves.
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
        // Runs before the base walk, so a widget's own class, attributes and items are judged
        // before its children. A failure does not stop the walk; it only makes the later checks do
        // nothing.
        check("widget class", widget->attrClass());
        // Attributes go straight to checkValue, so their names are not held to the identifier rule
        // that walkProperty applies.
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
        // An empty class passes here, as check allows it.
        check("layout class", layout->attrClass());
        // Each of the five is a comma-separated list of integers. "1,0,2" is checked as three
        // parts and empty parts are skipped; in "1,x" only the "x" is reported.
        for (const ZvString *list : { &layout->attrStretch(), &layout->attrRowstretch(), &layout->attrColumnstretch(),
                                      &layout->attrRowminimumheight(), &layout->attrColumnminimumwidth() }) {
            for (const ZvString &part : list->split(ZvChar(u','))) {
                if (!part.isEmpty())
                    checkPlain("stretch", part, isFormInteger(part));
            }
        }
        for (DomProperty *attribute : layout->elemAttribute())
            checkValue(attribute);
        TreeWalker::walkLayout(layout);
    }
    void walkLayoutItem(DomLayoutItem *item) override
    {
        // The alignment is optional, and the empty case is tested here because isFormFlags would
        // refuse it.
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
        // The property's own stdset attribute wins over the form's default. With a value of 0 the
        // name is not checked, so it may hold characters no identifier could, but the property's
        // value is still checked.
        const bool stdset = property->hasAttrStdset() ? property->attrStdset() != 0 : m_stdsetDefault;
        if (stdset)
            checkPlain("property name", property->attrName(), isFormIdentifier(property->attrName()));
        checkValue(property);
    }

    // Items nest, as in a tree, so the function calls itself for the children of each one; an item
    // without children ends the recursion with an empty list.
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
        // A colour role or a brush property may come without a brush, and then there is nothing to
        // check.
        if (!brush)
            return;
        // The attribute may be missing, but one that is present and empty is refused. The
        // gradient's coordinate mode follows the same rule, while its spread may be empty.
        if (brush->hasAttrBrushstyle())
            checkText("brush style", brush->attrBrushstyle(), isFormIdentifier(brush->attrBrushstyle()));
        if (const DomGradient *gradient = brush->elemGradient()) {
            checkText("gradient spread", gradient->attrSpread(),
                      gradient->attrSpread().isEmpty() || isFormIdentifier(gradient->attrSpread()));
            if (gradient->hasAttrCoordinatemode())
                checkText("gradient coordinate mode", gradient->attrCoordinatemode(),
                          isFormIdentifier(gradient->attrCoordinatemode()));
        }
        // The texture is a property itself, so checkValue and checkBrush call each other here.
        if (const DomProperty *texture = brush->elemTexture())
            checkValue(texture);
    }

    // Chooses the rule by the kind of value the property holds. Kinds without a case below pass
    // unchecked, so a new kind whose text is copied into code as it stands needs its own case.
    void checkValue(const DomProperty *property)
    {
        const ZvString &name = property->attrName();
        switch (property->kind()) {
        case DomProperty::Enum:
            // An empty enumerator is refused, whereas an empty set in the next case is valid and
            // means no flags.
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
                // Language and country are judged apart, and either one may be empty.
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
                // The attributes are looked at only if at least one of the two size type elements
                // is missing. With both elements present they are ignored, whatever they hold.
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
            // Up to the first refusal: nothing is checked after one.
            anyColorRole(property->elemPalette(), [this](const DomColorRole *role) {
                if (role->hasAttrRole())
                    checkText("colour role", role->attrRole(), isFormIdentifier(role->attrRole()));
                checkBrush(role->elemBrush());
                return m_failed;
            });
            break;
        case DomProperty::String:
            // A wizard page's id is written as it stands.
            if (name == ZvLatin1String("pageId") && property->elemString()) {
                // The id may be an enumerator such as "Wizard::Intro", a number such as "3", or
                // empty; free text is refused because it would stand unquoted in the code.
                const ZvString &id = property->elemString()->text();
                checkText("page id", id, id.isEmpty() || isFormQualifiedName(id) || isFormInteger(id));
            }
            break;
        default:
            break;
        }
    }

    // A name or enumerator, which must also be no word of the language.
    void checkText(const char *what, const ZvString &text, bool valid)
    {
        // The first refusal wins. The caller works out valid before the call, so this guard
        // silences the message but does not save the work.
        if (m_failed)
            return;
        if (valid) {
            // A well-formed text can still be refused here, as a reserved word or, for Python,
            // because of a leading "::".
            m_failed = reportReserved(what, text, Scoped::Yes);
            return;
        }
        reportInvalid(what, text);
        m_failed = true;
    }

    // A number or a property's name, which no language reserves.
    void checkPlain(const char *what, const ZvString &text, bool valid)
    {
        // Leaves out the reserved word search that checkText makes, so a valid text needs no
        // further work.
        if (m_failed || valid)
            return;
        reportInvalid(what, text);
        m_failed = true;
    }

    void check(const char *what, const ZvString &text)
    {
        checkText(what, text, text.isEmpty() || isFormQualifiedName(text));
    }

    bool failed() const { return m_failed; }

private:
    // The form's default, used for a property that has no stdset attribute of its own.
    bool m_stdsetDefault;
    // Once true it stays true: checkText and checkPlain return before they could assign it again.
    bool m_failed = false;
};

} // namespace

bool isFormSignature(const ZvString &text)
{
    // The name must be a plain identifier, without scopes. "clicked" passes without a list,
    // "clicked()" with an empty one, and "(int)" fails because nothing stands before the
    // parenthesis.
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
        // The loop covers only what lies between the first "(" and the final ")", so "f(a)(b)" is
        // refused at the inner ")". Commas, blanks, "&", "<" and ">" pass, which argument types
        // need.
        if (u < 0x20 || u == 0x7F || u == '(' || u == ')' || u == '"' || u == '\'' || u == '\\' || u == ';'
            || u == '{' || u == '}')
            return false;
    }
    return true;
}

bool isFormIdentifier(const ZvString &text)
{
    // The empty test comes first because at(0) needs a character.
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
    // One leading "::" is dropped, so "::a::b" is judged as "a" and "b". A trailing scope, as in
    // "a::", leaves an empty part and is refused.
    if (rest.startsWith(ZvLatin1String("::")))
        rest.remove(0, 2);
    const ZvStringList parts = rest.split(ZvLatin1String("::"));
    for (const ZvString &part : parts) {
        if (!isFormIdentifier(part))
            return false;
    }
    return !parts.isEmpty();
}

namespace {

bool checkTexts(DomUi *ui, const DatabaseInfo &databaseInfo)
{
    // A form without the attribute counts as if it were set, so its property names are checked as
    // setters by default.
    ClassCheck check(!ui->hasAttrStdSetDef() || ui->attrStdSetDef() != 0);
    bool failed = false;
    // An empty text passes, since these names are optional. After a failure the call does nothing,
    // which lets the checks below follow each other without tests in between.
    auto identifier = [&](const char *what, const ZvString &text) {
        if (failed || text.isEmpty())
            return;
        if (isFormIdentifier(text)) {
            failed = reportReserved(what, text);
            return;
        }
        reportInvalid(what, text);
        failed = true;
    };
    // Works like identifier, but also accepts names with scopes such as "Ns::Dialog".
    auto qualified = [&](const char *what, const ZvString &text) {
        if (failed || text.isEmpty())
            return;
        if (isFormQualifiedName(text)) {
            failed = reportReserved(what, text);
            return;
        }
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
        // "(default)" is exempted by name, because its parentheses would fail the identifier test.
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
        // Only the delimiter in use is refused: "a>b.h" passes between quotes but not between
        // angle brackets.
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
            // An include without a location counts as global. A custom widget's header further
            // down is treated the other way round: it is global only if its location says so, in
            // upper or lower case.
            const bool global = !include->hasAttrLocation() || include->attrLocation() == ZvLatin1String("global");
            includeName("include", include->text(), global);
        }
    }
    const bool python = language::targetLanguage() == TargetLanguage::Python;
    // A module path, searched for as the form names it.
    auto dotted = [&](const char *what, const ZvString &text, const ZvString &formText) {
        if (failed)
            return;
        // "pkg.mod" is checked as "pkg" and "mod". An empty part, from two dots in a row or one at
        // either end, is no identifier and refuses the path.
        for (const ZvString &part : text.split(ZvChar(u'.'))) {
            if (!isFormIdentifier(part)) {
                reportInvalid(what, text);
                failed = true;
                return;
            }
        }
        failed = reportReserved(what, text, formText);
    };
    if (const DomCustomWidgets *customWidgets = ui->elemCustomwidgets()) {
        CustomWidgetsInfo info;
        // The info has to be filled from the form before moduleOfCustomWidget can be asked with
        // it.
        info.walkUi(ui);
        for (const DomCustomWidget *customWidget : customWidgets->elemCustomwidget()) {
            const DomHeader *header = customWidget->elemHeader();
            if (!python) {
                if (header)
                    includeName("header", header->text(), header->attrLocation().toLower() == ZvLatin1String("global"));
                // For C++ the header goes into an include directive, so the file name rule is
                // enough; the rest of the loop concerns Python imports.
                continue;
            }
            const ZvString &className = customWidget->elemClass();
            if (className.isEmpty() || className.contains(ZvLatin1String("::")))
                continue; // not imported
            identifier("custom widget class", className);
            const ZvString module = Python::WriteImports::moduleOfCustomWidget(info, customWidget);
            if (!module.isEmpty())
                dotted("header", module, header ? header->text() : module);
            else if (header && !header->text().isEmpty()) {
                // Without a known module the path is made from the header: "my/lib/w.h" becomes
                // "my.lib.w.h" and, with the last two characters cut off, "my.lib.w". The header
                // text is passed along so that the line can be found.
                ZvString path = header->text();
                path.replace(ZvChar(u'/'), ZvChar(u'.'));
                if (path.endsWith(ZvLatin1String(".h")))
                    path.chop(2);
                dotted("header", path, header->text());
            }
        }
    }
    if (python) {
        if (const DomResources *resources = ui->elemResources()) {
            for (const DomResource *resource : resources->elemInclude()) {
                // A resource that names no location gives no module to import.
                if (!resource->hasAttrLocation())
                    continue;
                const ZvString module = Python::WriteImports::resourceModule(resource->attrLocation());
                // With imports relative to the package the module has to be a single name, so
                // "a.b" is refused here although dotted alone would accept it.
                if (!failed && currentSource && currentSource->fromImports && !isFormIdentifier(module)) {
                    reportInvalid("resource", module);
                    failed = true;
                }
                dotted("resource", module, resource->attrLocation());
            }
        }
    }
    // ClassCheck keeps a failure flag of its own, so walking on after a refusal could print a
    // second message.
    if (failed)
        return false;
    // A form may have no widget at all; its button groups and connections are still checked.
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
            // Both ends of a connection follow the same rule, the signal first. An empty signature
            // is refused, since its name part is no identifier.
            for (const ZvString *signature : { &connection->elemSignal(), &connection->elemSlot() }) {
                if (!isFormSignature(*signature)) {
                    reportInvalid("signature", *signature);
                    return false;
                }
                // Python names the signal or slot as an attribute; C++ only
                // quotes the signature.
                if (python && reportReserved("signature", signature->left(signature->indexOf(ZvChar(u'('))), *signature))
                    return false;
            }
        }
    }
    return true;
}

} // namespace

bool checkFormTexts(DomUi *ui, const DatabaseInfo &databaseInfo, const FormTextSource &source)
{
    // Valid only for the length of this call, because the source belongs to the caller. The
    // pointer is shared by the whole file, so two checks must not overlap, and it is cleared on
    // success and refusal alike.
    currentSource = &source;
    const bool valid = checkTexts(ui, databaseInfo);
    currentSource = nullptr;
    return valid;
}
