/*
 * Collects the headers a form needs and writes them as include lines. walkUi first takes the
 * form's own includes and custom widgets, then walks the tree, where each class met goes through
 * add. From there insertIncludeForClass finds or guesses a header and insertInclude files it as
 * global or local. The sets of known classes and of header base names are filled on the way and
 * keep later steps from adding a class twice or guessing a header that is already there. Output
 * comes last, when both lists are complete.
 */
#include "cppwriteincludes.h"

#include "compileroptions.h"
#include "formcompiler.h"
#include "formelementclasstable.h"
#include "language.h"

#include "serialization/zvtextstream.h"
#include "text/zvstringlist.h"

namespace CPP {

namespace {

// Built once, on the first call, and shared afterwards; add compares classes with it to decide
// whether the header view's include is needed.
const ZvStringList &itemViewClasses()
{
    static const ZvStringList classes = { ZvString::fromLatin1("ZvTreeView"), ZvString::fromLatin1("ZvTreeWidget"),
                                          ZvString::fromLatin1("ZvTableView"), ZvString::fromLatin1("ZvTableWidget") };
    return classes;
}

// The lower-case file name without directory and without its last suffix.
ZvString completeBaseName(const ZvString &path)
{
    ZvString name = path;
    const int slash = std::max(name.lastIndexOf(ZvChar(u'/')), name.lastIndexOf(ZvChar(u'\\')));
    if (slash >= 0)
        name = name.mid(slash + 1);
    const int dot = name.lastIndexOf(ZvChar(u'.'));
    if (dot >= 0)
        name = name.left(dot);
    // "Lib/My.Widget.h" ends as "my.widget". Lower case matters, since the guessed names in
    // insertIncludeForClass are lower case too.
    return name.toLower();
}

// Looks at the numbers of the brush's gradient, whichever type it has, and at the positions of its
// stops. A null brush or one without a gradient has no such number.
bool hasNonFiniteNumber(const DomBrush *brush)
{
    using language::isNonFinite;
    const DomGradient *gradient = brush ? brush->elemGradient() : nullptr;
    if (!gradient)
        return false;
    for (const double value : { gradient->attrStartx(), gradient->attrStarty(), gradient->attrEndx(), gradient->attrEndy(),
                                gradient->attrCentralx(), gradient->attrCentraly(), gradient->attrFocalx(),
                                gradient->attrFocaly(), gradient->attrRadius(), gradient->attrAngle() }) {
        if (isNonFinite(value))
            return true;
    }
    for (const DomGradientStop *stop : gradient->elemGradientstop()) {
        if (isNonFinite(stop->attrPosition()))
            return true;
    }
    return false;
}

// Covers the property kinds that hold real numbers, directly or inside a brush or palette. A
// missing point, size or rectangle element counts as finite, so no header is requested for it.
bool hasNonFiniteNumber(const DomProperty *property)
{
    using language::isNonFinite;
    switch (property->kind()) {
    case DomProperty::Brush:
        return hasNonFiniteNumber(property->elemBrush());
    case DomProperty::Palette:
        return TreeWalker::anyColorRole(property->elemPalette(),
                                        [](const DomColorRole *role) { return hasNonFiniteNumber(role->elemBrush()); });
    case DomProperty::Double:
        return isNonFinite(property->elemDouble());
    case DomProperty::Float:
        return isNonFinite(property->elemFloat());
    case DomProperty::PointF:
        return property->elemPointF()
            && (isNonFinite(property->elemPointF()->elemX()) || isNonFinite(property->elemPointF()->elemY()));
    case DomProperty::SizeF:
        return property->elemSizeF()
            && (isNonFinite(property->elemSizeF()->elemWidth()) || isNonFinite(property->elemSizeF()->elemHeight()));
    case DomProperty::RectF:
        if (const DomRectF *rect = property->elemRectF()) {
            return isNonFinite(rect->elemX()) || isNonFinite(rect->elemY()) || isNonFinite(rect->elemWidth())
                || isNonFinite(rect->elemHeight());
        }
        return false;
    default:
        return false;
    }
}

} // namespace

WriteIncludes::WriteIncludes(FormCompiler *compiler) : m_compiler(compiler)
{
    // A scoped class name cannot serve as a file name, so its row keeps the real header. Other
    // classes map to module and class name, and their plain header maps there too, which lets
    // writeIncludeList bring both spellings to one form.
    for (const FormElementClassRow &row : FormElementClassTable::rows()) {
        if (row.className.contains(ZvLatin1String("::"))) {
            m_classToInclude.insert(row.className, row.module + ZvChar(u'/') + row.header);
        } else {
            const ZvString include = row.module + ZvChar(u'/') + row.className;
            m_classToInclude.insert(row.className, include);
            m_headerToInclude.insert(row.header, include);
        }
    }
}

void WriteIncludes::walkUi(DomUi *ui)
{
    // The state of a previous form is dropped, while the two lookup tables from the constructor
    // stay.
    m_laidOut = false;
    m_localIncludes.clear();
    m_globalIncludes.clear();
    m_knownClasses.clear();
    m_includeBaseNames.clear();
    // The order matters: the form's own includes come first, so their base names are known before
    // a header is guessed. Custom widgets come before the tree, because add takes a class once and
    // the declared header has to win over a guess.
    if (DomIncludes *includes = ui->elemIncludes())
        walkIncludes(includes);
    if (DomCustomWidgets *customWidgets = ui->elemCustomwidgets())
        TreeWalker::walkCustomWidgets(customWidgets);
    add(ZvString::fromLatin1("ZvApplication"));
    add(ZvString::fromLatin1("ZvVariant"));
    if (ui->elemButtongroups())
        add(ZvString::fromLatin1("ZvButtonGroup"));
    TreeWalker::walkUi(ui);
    if (!m_compiler->options->includeFile.isEmpty())
        m_globalIncludes.insert(m_compiler->options->includeFile, true);
    writeIncludeList(m_globalIncludes, true);
    writeIncludeList(m_localIncludes, false);
    *m_compiler->output << '\n';
}

void WriteIncludes::walkIncludes(DomIncludes *includes)
{
    TreeWalker::walkIncludes(includes);
}

void WriteIncludes::walkInclude(DomInclude *include)
{
    const bool global = !include->hasAttrLocation() || include->attrLocation() == ZvLatin1String("global");
    insertInclude(include->text(), global);
}

// Left empty because walkUi calls the base version itself, ahead of the tree.
void WriteIncludes::walkCustomWidgets(DomCustomWidgets *)
{
}

void WriteIncludes::walkCustomWidget(DomCustomWidget *customWidget)
{
    const ZvString &className = customWidget->elemClass();
    if (className.isEmpty())
        return;
    const DomHeader *header = customWidget->elemHeader();
    if (header && !header->text().isEmpty()) {
        // A class from the built-in table keeps its table header, whatever header the form gives
        // for it.
        if (m_classToInclude.contains(className)) {
            add(className);
        } else {
            const bool global = header->attrLocation().toLower() == ZvLatin1String("global");
            add(className, true, header->text(), global);
        }
    } else {
        // Without a header text the class is only marked as known, so that meeting it later in the
        // tree does not lead to a guessed include.
        add(className, false);
    }
}

void WriteIncludes::walkWidget(DomWidget *widget)
{
    add(widget->attrClass());
    TreeWalker::walkWidget(widget);
}

void WriteIncludes::walkLayout(DomLayout *layout)
{
    add(layout->attrClass());
    // From here on add no longer requests ZvLayout for a tool box; the flag is set before the
    // children are walked.
    m_laidOut = true;
    TreeWalker::walkLayout(layout);
}

void WriteIncludes::walkSpacer(DomSpacer *spacer)
{
    add(ZvString::fromLatin1("ZvSpacerItem"));
    TreeWalker::walkSpacer(spacer);
}

void WriteIncludes::walkProperty(DomProperty *property)
{
    switch (property->kind()) {
    case DomProperty::Date:
        add(ZvString::fromLatin1("ZvDate"));
        break;
    case DomProperty::Locale:
        add(ZvString::fromLatin1("ZvLocale"));
        break;
    case DomProperty::IconSet:
        add(ZvString::fromLatin1("ZvIcon"));
        break;
    default:
        break;
    }
    // Infinities and NaN are written through the standard limits.
    if (hasNonFiniteNumber(property))
        insertInclude(ZvString::fromLatin1("limits"), true);
}

void WriteIncludes::walkAction(DomAction *)
{
    add(ZvString::fromLatin1("ZvAction"));
}

void WriteIncludes::walkActionGroup(DomActionGroup *actionGroup)
{
    add(ZvString::fromLatin1("ZvAction"));
    TreeWalker::walkActionGroup(actionGroup);
}

void WriteIncludes::walkActionRef(DomActionRef *)
{
    add(ZvString::fromLatin1("ZvAction"));
}

// Registers a class once and follows what it brings along: item views need ZvHeaderView, and a
// tool box met before a layout needs ZvLayout. The name is recorded before the recursive calls, so
// they cannot come back to it without end.
void WriteIncludes::add(const ZvString &className, bool determineHeader, const ZvString &header, bool global)
{
    if (className.isEmpty() || m_knownClasses.contains(className))
        return;
    m_knownClasses.insert(className);
    const CustomWidgetsInfo &info = m_compiler->customWidgetsInfo;
    if (info.inheritsOneOf(className, itemViewClasses()))
        add(ZvString::fromLatin1("ZvHeaderView"));
    if (!m_laidOut && info.inheritsClass(className, ZvString::fromLatin1("ZvToolBox")))
        add(ZvString::fromLatin1("ZvLayout"));
    // "Line" is a name used in forms and has no header; a frame stands for it.
    if (className == ZvLatin1String("Line")) {
        add(ZvString::fromLatin1("ZvFrame"));
        return;
    }
    if (!determineHeader)
        return;
    insertIncludeForClass(className, header, global);
}

void WriteIncludes::insertIncludeForClass(const ZvString &className, ZvString header, bool global)
{
    if (header.isEmpty()) {
        const auto known = m_classToInclude.constFind(className);
        if (known != m_classToInclude.constEnd()) {
            header = known.value();
            global = true;
        } else {
            // A class that is not in the table gets a guessed header: "ns::MyWidget" becomes
            // "mywidget.h", in angle brackets. No guess is made if an include with the base name
            // "mywidget" exists or implicit includes are off.
            ZvString name = className.toLower();
            const int scope = name.lastIndexOf(ZvLatin1String("::"));
            if (scope >= 0)
                name = name.mid(scope + 2);
            if (m_includeBaseNames.contains(name) || !m_compiler->options->implicitIncludes)
                return;
            header = name + ZvLatin1String(".h");
            global = true;
        }
    }
    insertInclude(header, global);
}

void WriteIncludes::insertInclude(const ZvString &text, bool global)
{
    // The map serves as an ordered set; its values are true throughout. Global and local texts are
    // kept apart, but their base names go into one set.
    ZvMap<ZvString, bool> &includes = global ? m_globalIncludes : m_localIncludes;
    if (includes.contains(text))
        return;
    includes.insert(text, true);
    m_includeBaseNames.insert(completeBaseName(text));
}

void WriteIncludes::writeIncludeList(const ZvMap<ZvString, bool> &includes, bool angleBrackets)
{
    ZvTextStream &output = *m_compiler->output;
    for (auto it = includes.constBegin(); it != includes.constEnd(); ++it) {
        // A known framework header is replaced by its module form, and other texts stay as they
        // are. Blank entries leave no line.
        const ZvString text = m_headerToInclude.value(it.key(), it.key()).trimmed();
        if (text.isEmpty())
            continue;
        output << "#include " << (angleBrackets ? '<' : '"') << text << (angleBrackets ? '>' : '"') << '\n';
    }
}

} // namespace CPP
