/*
 * Writes the bodies of setupUi and retranslateUi, in C++ or Python, by walking the form's tree.
 * The walk methods append statements to the output or to the delayed, delayed-action and
 * retranslate texts, which walkUi places later. Chains of widgets, layouts and action groups tell
 * a node its parent, each starting with a null entry. valueExpression turns a property into an
 * expression and may first write helper statements, whose variables are partly cached by content.
 * Item trees gather the setters of list, tree and table entries and then write their share of both
 * functions.
 */
#include "cppwriteinitialization.h"

#include "compileroptions.h"
#include "driver.h"
#include "formcompiler.h"
#include "language.h"
#include "messages.h"
#include "databaseinfo.h"

#include "global/zvlogging.h"

#include "serialization/zvtextstream.h"

#include <algorithm>
#include <limits>

namespace {

// A fixed text as a string, so that it joins others without ambiguity.
inline ZvString zvText(const char *text)
{
    return ZvString::fromLatin1(text);
}

} // namespace

// Each attribute that is present sets its flag and value; an absent one leaves its slot as it was.
// Index 0 is the margin and index 1 the spacing, in state, defaultValue and function alike.
void LayoutDefaults::acceptLayoutDefault(const DomLayoutDefault *record)
{
    if (!record)
        return;
    if (record->hasAttrMargin()) {
        state[0] |= HasDefaultValue;
        defaultValue[0] = record->attrMargin();
    }
    if (record->hasAttrSpacing()) {
        state[1] |= HasDefaultValue;
        defaultValue[1] = record->attrSpacing();
    }
}

// Stores the function as a finished call, so a record naming "gap" becomes "gap()". The flag is
// added to the one acceptLayoutDefault may have set, because writeProperty tests for both
// together.
void LayoutDefaults::acceptLayoutFunction(const DomLayoutFunction *record)
{
    if (!record)
        return;
    if (record->hasAttrMargin()) {
        state[0] |= HasDefaultFunction;
        function[0] = record->attrMargin() + zvText("()");
    }
    if (record->hasAttrSpacing()) {
        state[1] |= HasDefaultFunction;
        function[1] = record->attrSpacing() + zvText("()");
    }
}

// The spacing is written first, then the margin. marginKind selects the style defaults: 1 and 2
// stand for a margin of 9 and 3 for 0, while 0 means that none is known and also turns the spacing
// default from 6 to -1. A nested layout suppresses the recorded default of the margin, not that of
// the spacing.
void LayoutDefaults::writeProperties(const ZvString &indent, const ZvString &variable,
                                     const ZvHash<ZvString, DomProperty *> &properties, int marginKind, bool nested,
                                     ZvTextStream &stream) const
{
    static const int marginDefaults[] = { -1, 9, 9, 0 };
    writeProperty(1, indent, variable, properties, "spacing", "setSpacing", marginKind == 0 ? -1 : 6, false, stream);
    const int margin = marginKind >= 0 && marginKind <= 3 ? marginDefaults[marginKind] : -1;
    writeProperty(0, indent, variable, properties, "margin", "setMargin", margin, nested, stream);
}

// Writes at most one setter, for the margin (index 0) or the spacing (index 1). A property in the
// form goes before the recorded defaults. Without one, the default function goes before the
// default value, and with neither of them, or with suppressDefault, nothing is written.
void LayoutDefaults::writeProperty(int index, const ZvString &indent, const ZvString &variable,
                                   const ZvHash<ZvString, DomProperty *> &properties, const char *name,
                                   const char *setter, int styleDefault, bool suppressDefault,
                                   ZvTextStream &stream) const
{
    using namespace language;
    // A margin is repeated for the four sides, so 9 gives setContentsMargins(9, 9, 9, 9); the
    // spacing has a single argument.
    auto writeValue = [&](int value) {
        stream << indent << variable << memberAccess << (index == 0 ? "setContentsMargins" : setter) << '(';
        if (index == 0)
            stream << value << ", " << value << ", " << value << ", " << value;
        else
            stream << value;
        stream << ')' << statementEnd;
    };
    auto writeFunction = [&]() {
        stream << indent << variable << memberAccess << setter << '(' << function[index] << ')' << statementEnd;
    };
    if (const DomProperty *property = properties.value(zvText(name), nullptr)) {
        const int value = property->elemNumber();
        // A value equal to the form's default is taken to mean "use the default" if there is a
        // default function as well. With a default spacing of 11 and the function "gap()", a
        // layout's 11 becomes setSpacing(gap()), while its 8 stays setSpacing(8).
        if (!suppressDefault && state[index] == (HasDefaultValue | HasDefaultFunction)
            && value == defaultValue[index]) {
            writeFunction();
            return;
        }
        // Preprocessor lines are C++ only.
        const bool guarded = state[index] == 0 && value == styleDefault
            && targetLanguage() == TargetLanguage::Cpp;
        // In a form without layout defaults, a margin of 9 on the root's layout equals the style
        // default for kind 1. The setter is then framed by "#ifndef ZV_OS_MAC", so that on this
        // platform the explicit value is not applied.
        if (guarded)
            stream << "#ifndef ZV_OS_MAC\n";
        writeValue(value);
        if (guarded)
            stream << "#endif\n";
        return;
    }
    if (suppressDefault)
        return;
    if (state[index] & HasDefaultFunction)
        writeFunction();
    else if (state[index] & HasDefaultValue)
        writeValue(defaultValue[index]);
}

namespace CPP {

namespace {

void coreWarning(const ZvString &text)
{
    // The text is passed through "%s", so a percent sign in a path or property name is not read as
    // a format. The temporary 8-bit string lives until the full call has ended, which is long
    // enough for its pointer.
    ZvMessageLogger(nullptr, 0, nullptr, "default").warning("%s", text.toLocal8Bit().constData());
}

bool isPython()
{
    return language::targetLanguage() == TargetLanguage::Python;
}

// Which feature guard frames a property's statement.
const char *configGuardKey(const ZvString &name)
{
    // The returned word goes to the guard writers, which turn it into the preprocessor line. The
    // two accessibility properties share one guard, and a name without a guard gives a null
    // pointer, on which the caller writes the statement unframed.
    if (name == ZvLatin1String("toolTip"))
        return "tooltip";
    if (name == ZvLatin1String("whatsThis"))
        return "whatsthis";
    if (name == ZvLatin1String("statusTip"))
        return "statustip";
    if (name == ZvLatin1String("shortcut"))
        return "shortcut";
    if (name == ZvLatin1String("accessibleName") || name == ZvLatin1String("accessibleDescription"))
        return "accessibility";
    return nullptr;
}

} // namespace

// True unless the string is missing or its notr attribute reads "true", in whatever letter case.
// textStatementStream reads the same attribute in the same way; the two have to agree, or a
// translated text would end up in setupUi.
bool needsTranslation(const DomString *string)
{
    return string && (!string->hasAttrNotr() || string->attrNotr().toLower() != ZvLatin1String("true"));
}

// The same test for a whole list: its notr attribute counts for the entries together, not for one
// of them.
bool needsTranslation(const DomStringList *list)
{
    return list && (!list->hasAttrNotr() || list->attrNotr().toLower() != ZvLatin1String("true"));
}


// The generated functions stand inside a class, so a body line takes two indent units and a nested
// or continued line three: 8 and 12 spaces with the default indent. The three helper streams write
// into member strings, which are complete only after a flush; walkUi flushes each before it reads
// the string.
WriteInitialization::WriteInitialization(FormCompiler *compiler)
    : m_compiler(*compiler),
      m_driver(*compiler->driver),
      m_output(*compiler->output),
      m_options(*compiler->options),
      m_indent(compiler->options->indent + compiler->options->indent),
      m_doubleIndent(m_indent + compiler->options->indent),
      m_delayedStream(new ZvTextStream(&m_delayedText, ZvIODevice::WriteOnly)),
      m_retranslateStream(new ZvTextStream(&m_retranslateText, ZvIODevice::WriteOnly)),
      m_delayedActionStream(new ZvTextStream(&m_delayedActionText, ZvIODevice::WriteOnly))
{
}

// The button groups made by addButtonToGroup belong to this object and not to the form's tree, so
// they are freed here together with the streams.
WriteInitialization::~WriteInitialization()
{
    for (DomButtonGroup *group : m_undeclaredButtonGroups)
        delete group;
    delete m_delayedStream;
    delete m_retranslateStream;
    delete m_delayedActionStream;
}

// Writes setupUi and then retranslateUi. The order inside setupUi matters: widgets first, then the
// buddies and tab stops that refer to them, the delayed actions, the retranslateUi call, the
// connections, the delayed properties and at the end the connection of slots by name. The
// retranslate text grows during the same walk and is written out once setupUi is closed.
void WriteInitialization::walkUi(DomUi *ui)
{
    using namespace language;
    const bool python = targetLanguage() == TargetLanguage::Python;
    // The null entries stand for "no parent". They let last() be read at the root as well, and a
    // widget chain of size 1 tells the methods below that they are dealing with the form itself.
    m_widgetChain.append(nullptr);
    m_actionGroupChain.append(nullptr);
    m_layoutChain.append(nullptr);

    if (ui->hasAttrConnectslotsbyname())
        m_connectSlotsByName = ui->attrConnectslotsbyname();
    if (DomLayoutDefault *defaults = ui->elemLayoutdefault())
        walkLayoutDefault(defaults);
    if (DomLayoutFunction *functions = ui->elemLayoutfunction())
        walkLayoutFunction(functions);
    // Unless the form says otherwise, properties are written with their own setters. A value of 0
    // switches to setProperty, and a single property can still decide for itself in
    // writeWidgetProperties.
    m_stdsetDefault = true;
    if (ui->hasAttrStdSetDef())
        m_stdsetDefault = ui->attrStdSetDef() != 0;

    // This name becomes the context of the translate calls, so it has to be known before the walk
    // builds the first of them.
    m_generatedClass = ui->elemClass() + m_options.postfix;
    DomWidget *root = ui->elemWidget();
    m_mainFormVariable = m_driver.nameForWidget(root);
    // One head serves both functions: just the name is changed before retranslateUi is written, so
    // both receive the root widget under the same parameter name.
    FunctionHead head;
    head.name = "setupUi";
    head.parameterType = root->attrClass() + zvText(" *");
    head.parameterName = m_mainFormVariable;
    head.indent = m_options.indent;
    m_output << m_options.indent;
    writeFunctionStart(m_output, head);

    // The class has no member for the default connection, so it gets no assignment here either.
    for (const ZvString &connection : m_compiler.databaseInfo.connections()) {
        if (connection == ZvLatin1String("(default)"))
            continue;
        // The class's scope in the target language: "::" is no Python.
        m_output << m_indent << m_driver.connectionVariable(connection) << " = ZvSqlDatabase" << scopeSeparator
                 << "database(";
        writeStringLiteral(m_output, connection, m_doubleIndent, false);
        m_output << ')' << statementEnd;
    }

    walkWidget(root);

    // Buddies wait until the whole widget tree is written, since a label may name a widget that is
    // created after it. A name without a widget leads to a message and to no statement.
    if (!m_buddies.isEmpty()) {
        // Preprocessor lines are C++ only: in Python they would be comments
        // that misstate what runs.
        if (!python)
            writeConfigGuardBegin(m_output, "shortcut");
        for (const auto &[label, buddy] : m_buddies) {
            const ZvString variable = m_driver.variableOfWidgetNamed(buddy);
            if (variable.isEmpty()) {
                printFormgenError(formgenMessage("%1: Warning: Buddy assignment: '%2' is not a valid widget.\n",
                                                 { inputFileDisplayName(m_options), buddy }));
                continue;
            }
            m_output << m_indent << label << memberAccess << "setBuddy(" << variable << ')' << statementEnd;
        }
        if (!python)
            writeConfigGuardEnd(m_output, "shortcut");
    }

    if (DomTabStops *tabStops = ui->elemTabstops())
        walkTabStops(tabStops);
    // The stream may still hold text in its buffer, so it is flushed before the string is read.
    // The collected statements add actions and menus to their holders, which the walk has created
    // by now.
    m_delayedActionStream->flush();
    if (!m_delayedActionText.isEmpty())
        m_output << '\n' << m_delayedActionText;
    // The call stands ahead of the connections, so signals raised while the texts are set do not
    // yet reach slots the form connects.
    m_output << '\n' << m_indent << selfPrefix << "retranslateUi(" << m_mainFormVariable << ')' << statementEnd;
    if (DomConnections *connections = ui->elemConnections())
        walkConnections(connections);
    // Current rows, current indexes and default buttons follow the connections, so a change they
    // cause is signalled to the slots connected above.
    m_delayedStream->flush();
    if (!m_delayedText.isEmpty())
        m_output << '\n' << m_delayedText << '\n';
    // Both the command line and the form have to agree. The call comes last because it matches
    // slots against object names, which are set by then.
    if (m_options.autoConnection && m_connectSlotsByName) {
        m_output << '\n' << m_indent << "ZvMetaObject" << scopeSeparator << "connectSlotsByName(" << m_mainFormVariable
                 << ')' << statementEnd;
    }
    m_output << m_options.indent;
    writeFunctionEnd(m_output, "setupUi");

    // If no property statement of the form itself went to retranslateUi, a filler is added. In C++
    // the cast to void prevents a warning about an unused parameter; in Python "pass" keeps the
    // body from being empty, which would be a syntax error.
    if (!m_mainFormUsedInRetranslate) {
        if (python)
            *m_retranslateStream << m_indent << "pass" << statementEnd;
        else
            *m_retranslateStream << m_indent << "(void)" << m_mainFormVariable << statementEnd;
    }
    m_retranslateStream->flush();
    head.name = "retranslateUi";
    m_output << m_options.indent;
    writeFunctionStart(m_output, head);
    m_output << m_retranslateText << m_options.indent;
    writeFunctionEnd(m_output, "retranslateUi");

    // Takes the null entries off again, so the chains are left as they were before the call.
    m_widgetChain.resize(m_widgetChain.size() - 1);
    m_actionGroupChain.resize(m_actionGroupChain.size() - 1);
    m_layoutChain.resize(m_layoutChain.size() - 1);
}

void WriteInitialization::walkLayoutDefault(DomLayoutDefault *layoutDefault)
{
    m_layoutDefaults.acceptLayoutDefault(layoutDefault);
}

void WriteInitialization::walkLayoutFunction(DomLayoutFunction *layoutFunction)
{
    m_layoutDefaults.acceptLayoutFunction(layoutFunction);
}

// Links the names in pairs: a, b, c give setTabOrder(a, b) and setTabOrder(b, c). An unknown name
// after the first gets a message and is passed over, so a, x, c with an unknown x still links a to
// c.
void WriteInitialization::walkTabStops(DomTabStops *tabStops)
{
    using namespace language;
    ZvString previous;
    const ZvStringList &names = tabStops->elemTabstop();
    for (int i = 0; i < names.size(); ++i) {
        const ZvString variable = m_driver.variableOfWidgetNamed(names.at(i));
        if (variable.isEmpty()) {
            printFormgenError(formgenMessage("%1: Warning: Tab-stop assignment: '%2' is not a valid widget.\n",
                                             { inputFileDisplayName(m_options), names.at(i) }));
            continue;
        }
        // An invalid first name leaves nothing to chain from.
        if (i == 0) {
            previous = variable;
            continue;
        }
        if (previous.isEmpty())
            continue;
        m_output << m_indent << "ZvWidget" << scopeSeparator << "setTabOrder(" << previous << ", " << variable << ')'
                 << statementEnd;
        previous = variable;
    }
}

// The records of custom widgets describe classes, not objects. Nothing is written for them, and
// the walk does not go below them.
void WriteInitialization::walkCustomWidgets(DomCustomWidgets *)
{
}

void WriteInitialization::walkCustomWidget(DomCustomWidget *)
{
}

// Creates the layout, writes its margin, spacing and other properties, walks its items and ends
// with the stretch and minimum size lists. A layout that sits directly in a widget gets that
// widget as its parent; a nested one is created without a parent and attached by walkLayoutItem.
void WriteInitialization::walkLayout(DomLayout *layout)
{
    using namespace language;
    const ZvString className = layout->attrClass();
    const ZvString variable = m_driver.nameForLayout(layout);
    const ZvHash<ZvString, DomProperty *> properties = propertiesByName(layout->elemProperty());
    m_output << m_indent << variable << " = " << constructPrefix << className << '(';
    // walkWidget pushes a null layout before it walks a widget's children. A null entry on top
    // therefore means that this layout belongs to the widget on top of the widget chain.
    if (!m_layoutChain.last())
        m_output << m_driver.nameForWidget(m_widgetChain.last());
    m_output << ')' << statementEnd;

    const bool nested = m_layoutChain.last() != nullptr;
    // Without a margin property the kind passed is 0, so no style default is compared, though the
    // form's recorded defaults may still apply. Afterwards the kind is 3: a layout further inside
    // is compared with a margin of 0, until the next widget sets the kind anew.
    m_layoutDefaults.writeProperties(m_indent, variable, properties,
                                     properties.contains(zvText("margin")) ? m_marginKind : 0, nested,
                                     m_output);
    m_marginKind = 3;

    // A plain holder widget's layout sits flush with it.
    ZvList<DomProperty *> list = layout->elemProperty();
    ZvVector<DomProperty *> added;
    // A side that the form does not give as a number gets a temporary property of 0, so a holder
    // with just a leftMargin of 4 ends in setContentsMargins(4, 0, 0, 0). The flag is cleared
    // right here, since it concerns this layout and not those nested in it.
    if (m_layoutWidget) {
        for (const char *side : { "leftMargin", "topMargin", "rightMargin", "bottomMargin" }) {
            const DomProperty *given = properties.value(zvText(side), nullptr);
            if (given && given->kind() == DomProperty::Number)
                continue;
            DomProperty *zero = new DomProperty;
            zero->setAttrName(zvText(side));
            zero->setNumber(0);
            added.append(zero);
            list.append(zero);
        }
        m_layoutWidget = false;
    }
    // The two flags leave out margin and spacing, which LayoutDefaults has dealt with above. The
    // temporary properties must live until this call returns and are freed after it; the others in
    // the list belong to the form.
    writeWidgetProperties(variable, className, list, SkipMarginProperty | SkipSpacingProperty);
    for (DomProperty *zero : added)
        delete zero;

    // The layout is on the chain just while its items are walked, which is how walkLayoutItem
    // knows where to add them.
    m_layoutChain.append(layout);
    TreeWalker::walkLayout(layout);
    m_layoutChain.resize(m_layoutChain.size() - 1);

    writeStretchList(variable, "setStretch", layout->attrStretch(), "0");
    writeStretchList(variable, "setRowStretch", layout->attrRowstretch(), "0");
    writeStretchList(variable, "setColumnStretch", layout->attrColumnstretch(), "0");
    writeStretchList(variable, "setColumnMinimumWidth", layout->attrColumnminimumwidth(), "0");
    writeStretchList(variable, "setRowMinimumHeight", layout->attrRowminimumheight(), "0");
}

// Turns a comma-separated list into one call per index: "1,0,2" for setStretch gives setStretch(0,
// 1) and setStretch(2, 2). The index counts the skipped parts too, so later values keep their own
// row or column.
void WriteInitialization::writeStretchList(const ZvString &variable, const char *setter, const ZvString &text,
                                           const char *skip)
{
    using namespace language;
    if (text.isEmpty())
        return;
    const ZvStringList parts = text.split(ZvChar(','));
    for (int i = 0; i < parts.size(); ++i) {
        // An empty part means no stretch, like the skip value: an empty
        // argument would not compile.
        if (parts.at(i) == ZvLatin1String(skip) || parts.at(i).isEmpty())
            continue;
        m_output << m_indent << variable << memberAccess << setter << '(' << i << ", " << parts.at(i) << ')'
                 << statementEnd;
    }
}

// The base walk comes first, since it writes the widget, layout or spacer whose variable the add
// call names. A nested layout has left the chain again by then, so last() is the layout that holds
// this item. Without a layout around it, the item needs no add call.
void WriteInitialization::walkLayoutItem(DomLayoutItem *layoutItem)
{
    using namespace language;
    TreeWalker::walkLayoutItem(layoutItem);
    const DomLayout *layout = m_layoutChain.last();
    if (!layout)
        return;
    const ZvString layoutVariable = m_driver.nameForLayout(layout);
    const ZvString itemVariable = m_driver.nameForLayoutItem(layoutItem);
    const ZvString layoutClass = layout->attrClass();
    const bool form = layoutClass == ZvLatin1String("ZvFormLayout");
    // The method name is joined from two parts: a spacer in a box or grid layout gives addItem, a
    // nested layout in a form layout gives setLayout.
    ZvString method = zvText(form ? "set" : "add");
    switch (layoutItem->kind()) {
    case DomLayoutItem::Layout:
        method += zvText("Layout");
        break;
    case DomLayoutItem::Spacer:
        method += zvText("Item");
        break;
    default:
        method += zvText("Widget");
        break;
    }
    m_output << '\n' << m_indent << layoutVariable << memberAccess << method << '(';
    // Absent spans count as 1 and an absent row or column as 0. A grid item that gives just row 2
    // is therefore added at 2, 0 with the spans 1, 1.
    const int rowSpan = layoutItem->hasAttrRowspan() ? layoutItem->attrRowspan() : 1;
    const int colSpan = layoutItem->hasAttrColspan() ? layoutItem->attrColspan() : 1;
    const int row = layoutItem->hasAttrRow() ? layoutItem->attrRow() : 0;
    const int column = layoutItem->hasAttrColumn() ? layoutItem->attrColumn() : 0;
    if (layoutClass == ZvLatin1String("ZvGridLayout")) {
        m_output << itemVariable << ", " << row << ", " << column << ", " << rowSpan << ", " << colSpan;
        if (!layoutItem->attrAlignment().isEmpty())
            m_output << ", " << scopeToDot(layoutItem->attrAlignment());
    } else if (form) {
        // The span is tested before the column: a colspan of 2 gives SpanningRole even in column
        // 0. Otherwise column 0 is the label and another column the field.
        const char *role = colSpan > 1 ? "ZvFormLayout::SpanningRole"
                                       : (column == 0 ? "ZvFormLayout::LabelRole" : "ZvFormLayout::FieldRole");
        m_output << row << ", " << scopeToDot(zvText(role)) << ", " << itemVariable;
    } else {
        m_output << itemVariable;
        // The box layouts take an alignment with a widget only.
        if (layoutClass.contains(ZvLatin1String("Box")) && layoutItem->kind() == DomLayoutItem::Widget
            && !layoutItem->attrAlignment().isEmpty())
            m_output << ", 0, " << scopeToDot(layoutItem->attrAlignment());
    }
    m_output << ')' << statementEnd << '\n';
}

// Writes one widget: construction, items, button group, properties, children, and then the call
// that hands it to its parent. That call follows the children, so the parent receives a page, bar
// or dock that is already filled. The root is not constructed, because the caller of setupUi
// passes it in, but its properties and children are written here too.
void WriteInitialization::walkWidget(DomWidget *widget)
{
    using namespace language;
    const bool python = targetLanguage() == TargetLanguage::Python;
    const CustomWidgetsInfo &info = m_compiler.customWidgetsInfo;
    const bool atRoot = m_widgetChain.size() == 1;
    // Kind 1 stands for the form itself and 2 for a widget inside it. walkLayout reads the kind
    // for the next layout that has a margin property.
    m_marginKind = atRoot ? 1 : 2;
    const ZvString className = widget->attrClass();
    const ZvString variable = m_driver.nameForWidget(widget);
    ZvString parentVariable;
    ZvString parentClass;
    if (const DomWidget *parent = m_widgetChain.last()) {
        parentVariable = m_driver.nameForWidget(parent);
        parentClass = parent->attrClass();
    }

    if (!atRoot) {
        m_output << m_indent << variable << " = " << constructPrefix
                 << flattenScope(CustomWidgetsInfo::effectiveClassName(className)) << '(';
        // Inside a container the page is created without a parent. It is handed over after its
        // children by one of the add calls further down.
        if (!m_compiler.isContainerClass(parentClass))
            m_output << parentVariable;
        m_output << ')' << statementEnd;
    }

    // The tests follow the inheritance known for custom widgets, so a subclass of a list or a
    // combo box has its items written as well. They come before the properties are written and
    // rely on the variable just constructed.
    if (info.inheritsClass(className, ZvLatin1String("ZvComboBox")))
        writeComboItems(widget);
    if (info.inheritsClass(className, ZvLatin1String("ZvListWidget")))
        writeListItems(widget);
    else if (info.inheritsClass(className, ZvLatin1String("ZvTreeWidget")))
        writeTreeItems(widget);
    else if (info.inheritsClass(className, ZvLatin1String("ZvTableWidget")))
        writeTableItems(widget);

    if (m_compiler.isButtonClass(className))
        addButtonToGroup(widget, variable);
    writeWidgetProperties(variable, className, widget->elemProperty(), 0);
    // The menu exists at this point, so its own action can be fetched. The root is left out
    // because it has no parent to show the menu in.
    if (!parentVariable.isEmpty() && info.inheritsClass(className, ZvLatin1String("ZvMenu")))
        writeMenuAction(widget);

    // Detects a plain ZvWidget, without a native attribute, whose parent is neither a main window
    // nor a container. walkLayout then gives its layout zero margins, so the holder takes no room
    // of its own. The flag is set directly before the children are walked and cleared after them,
    // so it does not reach a sibling.
    m_layoutWidget = false;
    if (className == ZvLatin1String("ZvWidget") && !widget->hasAttrNative()) {
        if (const DomWidget *parent = m_widgetChain.last()) {
            const ZvString parentName = parent->attrClass();
            m_layoutWidget = parentName != ZvLatin1String("ZvMainWindow") && !info.isCustomContainer(parentName)
                && !m_compiler.isContainerClass(parentName);
        }
    }

    // The null layout separates the inside of this widget from the layout the widget itself sits
    // in. A layout found below is thus created with the widget as its parent and not treated as
    // nested.
    m_widgetChain.append(widget);
    m_layoutChain.append(nullptr);
    TreeWalker::walkWidget(widget);
    m_layoutChain.resize(m_layoutChain.size() - 1);
    m_widgetChain.resize(m_widgetChain.size() - 1);
    m_layoutWidget = false;

    // Attributes are kept apart from the properties: they describe the widget's place in its
    // parent, such as page title, icon or bar area, and the options of its header views.
    const ZvHash<ZvString, DomProperty *> attributes = propertiesByName(widget->elemAttribute());

    // In a main window the class decides where a child goes. The last branch takes whatever is
    // left as the central widget, so the tests for bars and docks have to come before it.
    if (info.inheritsClass(parentClass, ZvLatin1String("ZvMainWindow"))) {
        if (info.inheritsClass(className, ZvLatin1String("ZvMenuBar"))) {
            m_output << m_indent << parentVariable << memberAccess << "setMenuBar(" << variable << ')' << statementEnd;
        } else if (info.inheritsClass(className, ZvLatin1String("ZvToolBar"))) {
            m_output << m_indent << parentVariable << memberAccess << "addToolBar(";
            if (const DomProperty *area = attributes.value(zvText("toolBarArea"), nullptr)) {
                ZvString text;
                // The form stores the area as an enum text or as a number. "TopToolBarArea"
                // without its scope becomes "Vela::TopToolBarArea", and scopeToDot then adapts it
                // to the target language. The trailing comma is part of the text, as the bar
                // itself follows as an argument.
                if (area->kind() == DomProperty::Enum)
                    text = area->elemEnum();
                else if (area->kind() == DomProperty::Number)
                    text = zvText(toolBarAreaName(area->elemNumber()));
                if (!text.startsWith(zvText("Vela::")))
                    text.insert(0, zvText("Vela::"));
                m_output << scopeToDot(text + zvText(", "));
            }
            m_output << variable << ')' << statementEnd;
            if (const DomProperty *brk = attributes.value(zvText("toolBarBreak"), nullptr)) {
                if (brk->elemBool() == ZvLatin1String("true"))
                    m_output << m_indent << parentVariable << memberAccess << "insertToolBarBreak(" << variable << ')'
                             << statementEnd;
            }
        } else if (info.inheritsClass(className, ZvLatin1String("ZvDockWidget"))) {
            m_output << m_indent << parentVariable << memberAccess << "addDockWidget(";
            // Here the area is read as a number and turned into a name; without the attribute the
            // dock widget is the sole argument.
            if (const DomProperty *area = attributes.value(zvText("dockWidgetArea"), nullptr))
                m_output << "Vela" << scopeSeparator << dockWidgetAreaName(area->elemNumber()) << ", ";
            m_output << variable << ')' << statementEnd;
        } else if (info.inheritsClass(className, ZvLatin1String("ZvStatusBar"))) {
            m_output << m_indent << parentVariable << memberAccess << "setStatusBar(" << variable << ')'
                     << statementEnd;
        } else {
            m_output << m_indent << parentVariable << memberAccess << "setCentralWidget(" << variable << ')'
                     << statementEnd;
        }
    }

    // The method declared for a custom container goes before the built-in one. Either of them also
    // goes before the wizard, tool box and tab widget cases below, which are tried when no method
    // name is found.
    ZvString addPage = info.customAddPageMethod(parentClass);
    if (addPage.isEmpty())
        addPage = info.builtinAddPageMethod(parentClass);
    auto attributeString = [&](const char *name) -> const DomString * {
        const DomProperty *property = attributes.value(zvText(name), nullptr);
        return property ? property->elemString() : nullptr;
    };
    // Building an icon can write statements of its own, so the callers below ask for it before
    // they begin their own line. Without an icon the empty result leaves no stray comma.
    auto pageIcon = [&]() {
        const DomProperty *icon = attributes.value(zvText("icon"), nullptr);
        return icon ? zvText(", ") + iconOrPixmapExpression(icon) : ZvString();
    };
    // Writes a tip for a page to the function its notr mark calls for. The page is looked up with
    // indexOf when the statement runs, so the text reaches this page even if its position has
    // changed. The guard lines must go to the same stream as the statement they frame.
    auto pageText = [&](const char *attribute, const char *guard, const char *setter) {
        if (!attributes.contains(zvText(attribute)))
            return;
        const DomString *tip = attributeString(attribute);
        ZvTextStream &stream = textStatementStream(tip, ZvString());
        if (!python)
            writeConfigGuardBegin(stream, guard);
        stream << m_indent << parentVariable << memberAccess << setter << parentVariable << memberAccess
               << "indexOf(" << variable << "), " << autoTranslatedString(tip, ZvString()) << ')' << statementEnd;
        if (!python)
            writeConfigGuardEnd(stream, guard);
    };
    if (!parentClass.isEmpty() && !addPage.isEmpty()) {
        m_output << m_indent << parentVariable << memberAccess << addPage << '(' << variable << ')' << statementEnd;
    } else if (info.inheritsClass(parentClass, ZvLatin1String("ZvWizard"))) {
        // The wizard is tested after the add methods, so a custom wizard with a method of its own
        // is handled above.
        writeWizardPage(variable, widget, parentVariable);
    } else if (info.inheritsClass(parentClass, ZvLatin1String("ZvToolBox"))) {
        const DomString *label = attributeString("label");
        const ZvString icon = pageIcon();
        const ZvString page = zvText("Page");
        // The page is added with its untranslated label first. setItemText then sets the label
        // again, in retranslateUi unless it is marked notr. A page without a label is called
        // "Page".
        m_output << m_indent << parentVariable << memberAccess << "addItem(" << variable << icon << ", "
                 << untranslatedString(label, page) << ')' << statementEnd;
        textStatementStream(label, page) << m_indent << parentVariable << memberAccess << "setItemText("
                                         << parentVariable << memberAccess << "indexOf(" << variable << "), "
                                         << autoTranslatedString(label, page) << ')' << statementEnd;
        pageText("toolTip", "tooltip", "setItemToolTip(");
    } else if (info.inheritsClass(parentClass, ZvLatin1String("ZvTabWidget"))) {
        const DomString *title = attributeString("title");
        const ZvString icon = pageIcon();
        const ZvString page = zvText("Page");
        // Unlike a tool box page, a tab starts with an empty text, and its title comes from
        // setTabText alone. With a title marked notr that statement follows directly in setupUi.
        m_output << m_indent << parentVariable << memberAccess << "addTab(" << variable << icon << ", "
                 << emptyStringExpression << ')' << statementEnd;
        textStatementStream(title, page) << m_indent << parentVariable << memberAccess << "setTabText("
                                         << parentVariable << memberAccess << "indexOf(" << variable << "), "
                                         << autoTranslatedString(title, page) << ')' << statementEnd;
        pageText("toolTip", "tooltip", "setTabToolTip(");
        pageText("whatsThis", "whatsthis", "setTabWhatsThis(");
    }

    static const char *const headerProperties[] = { "visible",           "cascadingSectionResizes",
                                                    "minimumSectionSize", "defaultSectionSize",
                                                    "highlightSections",  "showSortIndicator",
                                                    "stretchLastSection" };
    // The form puts the header's name in front of its options: "horizontalHeader" and "visible"
    // are stored as "horizontalHeaderVisible". Each option found is renamed to its plain form
    // while writeWidgetProperties runs, with the accessor, such as horizontalHeader(), as the
    // object. The full names have to be put back afterwards, since the nodes belong to the form's
    // tree.
    auto writeHeader = [&](const char *prefix) {
        ZvList<DomProperty *> collected;
        ZvVector<std::pair<DomProperty *, ZvString>> renamed;
        for (const char *name : headerProperties) {
            ZvString plain = zvText(name);
            ZvString full = zvText(prefix) + ZvString(plain.at(0).toUpper()) + plain.mid(1);
            if (DomProperty *property = attributes.value(full, nullptr)) {
                renamed.append({ property, full });
                property->setAttrName(plain);
                collected.append(property);
            }
        }
        writeWidgetProperties(variable + memberAccess + zvText(prefix) + zvText("()"),
                              zvText("ZvHeaderView"), collected, SkipObjectName);
        // The form keeps its own names.
        for (auto &[property, full] : renamed)
            property->setAttrName(full);
    };
    static const ZvStringList treeClasses = { zvText("ZvTreeView"), zvText("ZvTreeWidget") };
    static const ZvStringList tableClasses = { zvText("ZvTableView"), zvText("ZvTableWidget") };
    // A tree has one header and a table has two, so the table's options are collected once for
    // each prefix.
    if (info.inheritsOneOf(className, treeClasses)) {
        writeHeader("header");
    } else if (info.inheritsOneOf(className, tableClasses)) {
        writeHeader("horizontalHeader");
        writeHeader("verticalHeader");
    }

    // The widgets are raised in the order of the list, so the last one ends on top. This follows
    // the walk of the children, when their variables have been assigned.
    for (const ZvString &name : widget->elemZorder()) {
        const ZvString target = m_driver.variableOfWidgetNamed(name);
        if (target.isEmpty()) {
            printFormgenError(formgenMessage("%1: Warning: Z-order assignment: '%2' is not a valid widget.\n",
                                             { inputFileDisplayName(m_options), name }));
            continue;
        }
        m_output << m_indent << target << memberAccess << (python ? "raise_()" : "raise()") << statementEnd;
    }
}

// A page with a nonempty pageId string is placed with setPage under that identifier, which may be
// a scoped name and is adapted to the target language. Otherwise addPage leaves the choice of the
// identifier to the wizard. The search stops at the first pageId attribute.
void WriteInitialization::writeWizardPage(const ZvString &variable, const DomWidget *page,
                                          const ZvString &wizardVariable)
{
    using namespace language;
    ZvString pageId;
    for (const DomProperty *attribute : page->elemAttribute()) {
        if (attribute->attrName() == ZvLatin1String("pageId")) {
            if (const DomString *string = attribute->elemString())
                pageId = string->text();
            break;
        }
    }
    if (!pageId.isEmpty())
        m_output << m_indent << wizardVariable << memberAccess << "setPage(" << scopeToDot(pageId) << ", " << variable
                 << ')' << statementEnd;
    else
        m_output << m_indent << wizardVariable << memberAccess << "addPage(" << variable << ')' << statementEnd;
}

// For a menu variable "menuFile" the action is "menuFileAction". The assignment is written if the
// form declares that action and marks it as a menu's own. walkAction skips actions with this mark,
// so it is here that such a member gets its value.
void WriteInitialization::writeMenuAction(const DomWidget *menu)
{
    using namespace language;
    const ZvString menuVariable = m_driver.nameForWidget(menu);
    const ZvString actionName = menuVariable + zvText("Action");
    // The action is found by its name in the form: a member prefix is no
    // part of it.
    ZvString formName = actionName;
    if (!selfPrefix.isEmpty() && formName.startsWith(selfPrefix))
        formName = formName.mid(selfPrefix.size());
    const DomAction *action = m_driver.findActionByName(formName);
    if (action && action->hasAttrMenu())
        m_output << m_indent << actionName << " = " << menuVariable << memberAccess << "menuAction()" << statementEnd;
}

// The size type applies along the spacer's orientation and Minimum across it. A vertical spacer
// with a hint of 20 by 40 and no size type is written with 20, 40, Minimum, Expanding. Without a
// hint both sizes are 0, and without an orientation the spacer is horizontal.
void WriteInitialization::walkSpacer(DomSpacer *spacer)
{
    using namespace language;
    const ZvHash<ZvString, DomProperty *> properties = propertiesByName(spacer->elemProperty());
    m_output << m_indent << m_driver.nameForSpacer(spacer) << " = " << constructPrefix << "ZvSpacerItem(";
    int width = 0;
    int height = 0;
    if (const DomProperty *hint = properties.value(zvText("sizeHint"), nullptr)) {
        if (const DomSize *size = hint->elemSize()) {
            width = size->elemWidth();
            height = size->elemHeight();
        }
    }
    m_output << width << ", " << height << ", ";
    ZvString sizeType = zvText("ZvSizePolicy::Expanding");
    if (const DomProperty *type = properties.value(zvText("sizeType"), nullptr)) {
        sizeType = type->elemEnum();
        if (!sizeType.startsWith(zvText("ZvSizePolicy::")))
            sizeType.insert(0, zvText("ZvSizePolicy::"));
    }
    bool vertical = false;
    if (const DomProperty *orientation = properties.value(zvText("orientation"), nullptr)) {
        const ZvString text = orientation->elemEnum();
        vertical = text == ZvLatin1String("Vela::Vertical") || text == ZvLatin1String("Vertical");
    }
    const ZvString minimum = zvText("ZvSizePolicy::Minimum");
    m_output << scopeToDot(vertical ? minimum : sizeType) << ", " << scopeToDot(vertical ? sizeType : minimum) << ')'
             << statementEnd;
}

// The innermost action group comes first, then the widget on top of the chain. With neither of
// them the empty result leads to a constructor call without a parent.
ZvString WriteInitialization::actionParent()
{
    if (const DomActionGroup *group = m_actionGroupChain.last())
        return m_driver.nameForActionGroup(group);
    const DomWidget *holder = m_widgetChain.last();
    return holder ? m_driver.nameForWidget(holder) : ZvString();
}

// The group is created with the parent found before it is pushed, so a nested group gets the outer
// one. It stays on the chain for the base walk alone: actions inside take it as their parent,
// later siblings do not.
void WriteInitialization::walkActionGroup(DomActionGroup *actionGroup)
{
    using namespace language;
    const ZvString variable = m_driver.nameForActionGroup(actionGroup);
    m_output << m_indent << variable << " = " << constructPrefix << "ZvActionGroup(" << actionParent() << ')'
             << statementEnd;
    writeWidgetProperties(variable, zvText("ZvActionGroup"), actionGroup->elemProperty(), 0);
    m_actionGroupChain.append(actionGroup);
    TreeWalker::walkActionGroup(actionGroup);
    m_actionGroupChain.resize(m_actionGroupChain.size() - 1);
}

void WriteInitialization::walkAction(DomAction *action)
{
    using namespace language;
    // A menu's own action comes from the menu.
    if (action->hasAttrMenu())
        return;
    const ZvString variable = m_driver.nameForAction(action);
    m_output << m_indent << variable << " = " << constructPrefix << "ZvAction(" << actionParent() << ')'
             << statementEnd;
    writeWidgetProperties(variable, zvText("ZvAction"), action->elemProperty(), 0);
}

// Adds a separator, a menu or an action to the widget on top of the chain; a name that fits none
// of them gives a warning. The statement goes to the delayed actions, because the menu or action
// may be created after its holder. A reference to an action group is passed over without a
// message.
void WriteInitialization::walkActionRef(DomActionRef *actionRef)
{
    using namespace language;
    const ZvString name = actionRef->attrName();
    const DomWidget *holderWidget = m_widgetChain.last();
    if (name.isEmpty() || !holderWidget || m_driver.findActionGroupByName(name))
        return;
    const ZvString holder = m_driver.nameForWidget(holderWidget);
    ZvTextStream &stream = *m_delayedActionStream;
    if (name == ZvLatin1String("separator")) {
        stream << m_indent << holder << memberAccess << "addSeparator()" << statementEnd;
        return;
    }
    const DomWidget *widget = m_driver.findWidgetByName(name);
    // Widgets are searched before actions. A menu is not added itself; the holder gets the action
    // that stands for it.
    if (widget && m_compiler.isMenuClass(widget->attrClass())) {
        stream << m_indent << holder << memberAccess << "addAction(" << m_driver.nameForWidget(widget) << memberAccess
               << "menuAction())" << statementEnd;
        return;
    }
    if (const DomAction *action = m_driver.findActionByName(name)) {
        stream << m_indent << holder << memberAccess << "addAction(" << m_driver.nameForAction(action) << ')'
               << statementEnd;
        return;
    }
    printFormgenError(formgenMessage("%1: Warning: action `%2' not declared\n",
                                     { inputFileDisplayName(m_options), name }));
}

// Searches widgets, then actions, then button groups, and the first match wins. The pair holds the
// variable and the class name. Two empty strings mean that the name is unknown, which
// walkConnection sees from the first of them.
std::pair<ZvString, ZvString> WriteInitialization::resolveConnectionEnd(const ZvString &name)
{
    if (const DomWidget *widget = m_driver.findWidgetByName(name))
        return { m_driver.nameForWidget(widget), widget->attrClass() };
    if (const DomAction *action = m_driver.findActionByName(name))
        return { m_driver.nameForAction(action), zvText("ZvAction") };
    if (const DomButtonGroup *group = m_driver.findButtonGroupByName(name))
        return { m_driver.nameForButtonGroup(group), zvText("ZvButtonGroup") };
    return {};
}

// Both ends have to resolve; otherwise a warning takes the place of the statement. walkUi comes
// here after the widgets and the delayed actions, so the variables named in the call have been
// assigned earlier in setupUi.
void WriteInitialization::walkConnection(DomConnection *connection)
{
    using namespace language;
    const auto sender = resolveConnectionEnd(connection->elemSender());
    const auto receiver = resolveConnectionEnd(connection->elemReceiver());
    if (sender.first.isEmpty() || receiver.first.isEmpty()) {
        printFormgenError(formgenMessage("%1: Warning: Invalid signal/slot connection: \"%2\" -> \"%3\".\n",
                                         { inputFileDisplayName(m_options), connection->elemSender(),
                                           connection->elemReceiver() }));
        return;
    }
    m_output << m_indent;
    writeConnect(m_output, { sender.first, connection->elemSignal() }, { receiver.first, connection->elemSlot() });
    m_output << statementEnd;
}

// Chooses the function that gets a text statement. A string marked notr stays in setupUi, and
// another string goes to retranslateUi. Without a string the default decides: "Page" is treated as
// translated, an empty default is not. autoTranslatedString makes the same choice for the
// expression, so both have to be called with the same arguments.
ZvTextStream &WriteInitialization::textStatementStream(const DomString *string, const ZvString &defaultText)
{
    const bool untranslated = string ? string->attrNotr().toLower() == ZvLatin1String("true") : defaultText.isEmpty();
    return untranslated ? m_output : *m_retranslateStream;
}

ZvString WriteInitialization::literal(const ZvString &text, bool wrapped) const
{
    // Lines that continue a wrapped literal start at the deeper indent.
    return language::stringLiteral(text, m_doubleIndent, wrapped);
}

ZvString WriteInitialization::statementLiteral(const ZvString &text) const
{
    // A literal split over lines ends a Python statement unless it stands
    // in parentheses.
    const ZvString written = literal(text, true);
    if (isPython() && written.contains(ZvChar(u'\n')))
        return zvText("(") + written + zvText(")");
    return written;
}

void WriteInitialization::writeSetterStatement(ZvTextStream &stream, const ZvString &indent, const ZvString &object,
                                               const ZvString &setter, const ZvString &value)
{
    stream << indent << object << language::memberAccess << setter << '(' << value << ')' << language::statementEnd;
}

// Writes the object name and the property statements of widgets, layouts, actions, groups and
// header views. Properties that need another form or place are picked out first and end in
// "continue". The rest share one path: setter, value, target stream, guard and statement. The
// flags leave out what does not apply or has been written elsewhere.
void WriteInitialization::writeWidgetProperties(const ZvString &varName, const ZvString &className,
                                                const ZvList<DomProperty *> &properties, int flags)
{
    using namespace language;
    const bool python = isPython();
    const CustomWidgetsInfo &info = m_compiler.customWidgetsInfo;
    const bool activeX = info.inheritsClass(className, ZvLatin1String("ZvAxWidget"));
    // The control is written ahead of the object name and the loop, and its property is skipped
    // there. The other statements thus act on a widget that has its control.
    if (activeX) {
        const ZvHash<ZvString, DomProperty *> byName = propertiesByName(properties);
        if (const DomProperty *control = byName.value(zvText("control"), nullptr)) {
            const DomString *string = control->elemString();
            m_output << m_indent << varName << memberAccess << "setControl("
                     << literal(string ? string->text() : ZvString(), true) << ')' << statementEnd;
        }
    }
    if (!(flags & SkipObjectName)) {
        ZvString name = varName;
        if (!selfPrefix.isEmpty() && name.startsWith(selfPrefix))
            name = name.mid(selfPrefix.size());
        // The form's name, where Python spells the variable otherwise.
        name = m_driver.objectNameOf(name);
        // With the null entry on top, the object is the form itself. It comes from the caller and
        // may have a name already, so the generated code sets the name just when it is empty. The
        // statement then takes one more indent, which Python needs for the block.
        if (!m_widgetChain.last()) {
            if (python)
                m_output << m_indent << "if not " << varName << ".objectName():\n";
            else
                m_output << m_indent << "if (" << varName << "->objectName().isEmpty())\n";
            m_output << m_indent << m_options.indent;
        } else {
            m_output << m_indent;
        }
        m_output << varName << memberAccess << "setObjectName(" << literal(name, true) << ')' << statementEnd;
    }
    if (properties.isEmpty())
        return;

    static const ZvStringList currentIndexClasses = { zvText("ZvComboBox"), zvText("ZvStackedWidget"),
                                                      zvText("ZvTabWidget"), zvText("ZvToolBox") };
    // The four sides are collected during the loop and written as one call after it; -1 stands for
    // a side that the form does not give.
    int margins[4] = { -1, -1, -1, -1 };
    static const char *const marginNames[] = { "leftMargin", "topMargin", "rightMargin", "bottomMargin" };
    bool frameShadowSeen = false;

    for (DomProperty *property : properties) {
        ZvString name = property->attrName();
        const DomProperty::Kind kind = property->kind();
        if (kind == DomProperty::IconSet) {
            const DomResourceIcon *icon = property->elemIconSet();
            // An icon without text and theme is still usable if one of its eight state pictures is
            // there. If none is, a warning takes the place of the statement.
            bool empty = !icon || (icon->text().isEmpty() && icon->attrTheme().isEmpty());
            if (icon && empty) {
                for (const DomResourcePixmap *state :
                     { icon->elemNormaloff(), icon->elemNormalon(), icon->elemDisabledoff(), icon->elemDisabledon(),
                       icon->elemActiveoff(), icon->elemActiveon(), icon->elemSelectedoff(), icon->elemSelectedon() })
                    empty = empty && !state;
            }
            if (empty) {
                coreWarning(formgenMessage("%1: Warning: An invalid icon property '%2' was encountered.",
                                           { m_options.inputFile, name }));
                continue;
            }
        } else if (kind == DomProperty::Pixmap) {
            const DomResourcePixmap *pixmap = property->elemPixmap();
            if (!pixmap || pixmap->text().isEmpty()) {
                coreWarning(formgenMessage("%1: Warning: An invalid pixmap property '%2' was encountered.",
                                           { m_options.inputFile, name }));
                continue;
            }
        }

        ZvTextStream *target = nullptr;
        // A chain of size 1 means that the form's own properties are being written. Of its
        // geometry just the size is applied, as a resize; the position in the form file is not
        // used.
        if (m_widgetChain.size() == 1 && name == ZvLatin1String("geometry") && property->elemRect()) {
            const DomRect *rect = property->elemRect();
            m_output << m_indent << varName << memberAccess << "resize(" << rect->elemWidth() << ", "
                     << rect->elemHeight() << ')' << statementEnd;
            continue;
        }
        // These three kinds are delayed until the end of setupUi. A row or page has to exist
        // before it can be chosen, and the pages of a container are added later than its own
        // properties are written.
        if (name == ZvLatin1String("currentRow") && info.inheritsClass(className, ZvLatin1String("ZvListWidget"))) {
            *m_delayedStream << m_indent << varName << memberAccess << "setCurrentRow(" << property->elemNumber()
                             << ')' << statementEnd;
            continue;
        }
        if (name == ZvLatin1String("currentIndex") && info.inheritsOneOf(className, currentIndexClasses)) {
            *m_delayedStream << m_indent << varName << memberAccess << "setCurrentIndex(" << property->elemNumber()
                             << ')' << statementEnd;
            continue;
        }
        if (name == ZvLatin1String("tabSpacing") && info.inheritsClass(className, ZvLatin1String("ZvToolBox"))) {
            *m_delayedStream << m_indent << varName << memberAccess << "layout()" << memberAccess << "setSpacing("
                             << property->elemNumber() << ')' << statementEnd;
            continue;
        }
        if (name == ZvLatin1String("control") && activeX)
            continue;
        // The target is chosen early here, so the common path builds the statement as usual but
        // sends it to the delayed text.
        if (name == ZvLatin1String("default") && info.inheritsClass(className, ZvLatin1String("ZvPushButton"))) {
            target = m_delayedStream;
        } else {
            if ((name == ZvLatin1String("database") && property->elemStringList())
                || (name == ZvLatin1String("frameworkCode") && kind == DomProperty::Bool))
                continue;
            // A "Line" is written as a frame, so its orientation turns into a frame shape:
            // "Vela::Vertical" gives VLine and another value HLine.
            if (name == ZvLatin1String("orientation") && info.inheritsClass(className, ZvLatin1String("Line"))) {
                const char *shape =
                    property->elemEnum() == ZvLatin1String("Vela::Vertical") ? "ZvFrame::VLine" : "ZvFrame::HLine";
                m_output << m_indent << varName << memberAccess << "setFrameShape(" << scopeToDot(zvText(shape))
                         << ')' << statementEnd;
                // A line is sunken unless the form says otherwise. A frameShadow seen before
                // suppresses this statement; one that comes later is written after it and so
                // overrides it.
                if (!frameShadowSeen)
                    m_output << m_indent << varName << memberAccess << "setFrameShadow("
                             << scopeToDot(zvText("ZvFrame::Sunken")) << ')' << statementEnd;
                continue;
            }
            if (((flags & SkipMarginProperty) && name == ZvLatin1String("margin"))
                || ((flags & SkipSpacingProperty) && name == ZvLatin1String("spacing")))
                continue;
            // The numeric margins are held back here, so that a single call can set the four sides
            // together. A margin property of another kind goes on to the common path.
            if (kind == DomProperty::Number) {
                bool isMargin = false;
                for (int side = 0; side < 4; ++side) {
                    if (name == ZvLatin1String(marginNames[side])) {
                        margins[side] = property->elemNumber();
                        isMargin = true;
                    }
                }
                if (isMargin)
                    continue;
            }
            // The old name is replaced and the property stays on the common path, so the value is
            // written through setDigitCount.
            if (name == ZvLatin1String("numDigits") && info.inheritsClass(className, ZvLatin1String("ZvLCDNumber"))) {
                coreWarning(formgenMessage("Widget '%1': Deprecated property ZvLCDNumber::numDigits encountered. It "
                                           "has been replaced by ZvLCDNumber::digitCount.",
                                           { varName }));
                name = zvText("digitCount");
            } else if (name == ZvLatin1String("frameShadow")) {
                frameShadowSeen = true;
            }
        }

        // A stdset attribute on the property goes before the form's default from walkUi.
        const bool stdset = property->hasAttrStdset() ? property->attrStdset() != 0 : m_stdsetDefault;
        // Either a setter formed from the name, "windowTitle" giving "setWindowTitle(", or
        // setProperty with the quoted name. In C++ the second form puts the value in a ZvVariant
        // and so opens two parentheses; both are closed after the value below.
        ZvString setter;
        if (stdset) {
            setter = memberAccess + zvText("set") + ZvString(name.at(0).toUpper()) + name.mid(1) + zvText("(");
        } else {
            // The name is a plain literal; Python's needs no "u" prefix.
            ZvString quoted = literal(name, false);
            if (python)
                quoted.remove(0, 1);
            setter = memberAccess + zvText("setProperty(") + quoted + zvText(", ");
            if (!python)
                setter += kind == DomProperty::Enum ? zvText("ZvVariant::fromValue(")
                                                    : zvText("ZvVariant(");
        }

        // Evaluated before the guard and the statement are begun, as it may write statements of
        // its own, for a font or a palette for instance. These then stand whole in front of this
        // one and outside its guard, where later properties can share the variable. An empty
        // result means that there is nothing to set.
        const ZvString value = valueExpression(property, varName, className, stdset);
        if (value.isEmpty())
            continue;
        const char *key = configGuardKey(name);
        // Translated strings and lists go to retranslateUi. Other values stay in setupUi, because
        // they may name variables that are local to that function.
        if (!target) {
            if (kind == DomProperty::String)
                target = &textStatementStream(property->elemString(), ZvString());
            else if (kind == DomProperty::StringList)
                target = needsTranslation(property->elemStringList()) ? m_retranslateStream : &m_output;
            else
                target = &m_output;
        }
        ZvTextStream &stream = *target;
        // Preprocessor lines are C++ only.
        if (key && !python)
            writeConfigGuardBegin(stream, key);
        // A cursor shape whose own stdset attribute is 0 is set on the object's viewport(). The
        // default of the form alone does not have this effect.
        ZvString object = varName;
        if (kind == DomProperty::CursorShape && property->hasAttrStdset() && property->attrStdset() == 0)
            object += memberAccess + zvText("viewport()");
        stream << m_indent << object << setter << value;
        if (!stdset && !python)
            stream << ')';
        stream << ')' << statementEnd;
        if (key && !python)
            writeConfigGuardEnd(stream, key);
        // Tells walkUi that retranslateUi uses its parameter, so that no filler statement is
        // needed.
        if (varName == m_mainFormVariable && target == m_retranslateStream)
            m_mainFormUsedInRetranslate = true;
    }

    // One given side is enough: a lone leftMargin of 4 gives setContentsMargins(4, -1, -1, -1).
    if (margins[0] != -1 || margins[1] != -1 || margins[2] != -1 || margins[3] != -1) {
        m_output << m_indent << varName << memberAccess << "setContentsMargins(" << margins[0] << ", " << margins[1]
                 << ", " << margins[2] << ", " << margins[3] << ')' << statementEnd;
    }
}

// Returns the expression for a property's value, or an empty string if the caller should write no
// statement, as for a point without its element. Plain values become literals. Fonts, brushes,
// palettes, size policies and icons are built as variables by statements written here, and the
// variable's name is returned; the caller must therefore not be in the middle of an output line.
ZvString WriteInitialization::valueExpression(const DomProperty *property, const ZvString &varName,
                                              const ZvString &className, bool stdset)
{
    using namespace language;
    const bool python = isPython();
    const ZvString name = property->attrName();
    // Points, rectangles and sizes are written with six significant digits; single float and
    // double properties take more, further below.
    auto real = [](double value) { return realLiteral(value, 'g', 6); };
    switch (property->kind()) {
    case DomProperty::Unknown:
        return ZvString();
    case DomProperty::Bool:
        return boolLiteral(property->elemBool() == ZvLatin1String("true"));
    case DomProperty::Color:
        return property->elemColor() ? colorLiteral(property->elemColor()) : ZvString();
    case DomProperty::Cstring:
        // The buddy may be created later than this label, so just the pair of names is noted. The
        // empty result keeps the common path from writing a statement, and walkUi writes the calls
        // after the tree.
        if (name == ZvLatin1String("buddy") && m_compiler.customWidgetsInfo.inheritsClass(className, ZvLatin1String("ZvLabel"))) {
            m_buddies.append({ varName, property->elemCstring() });
            return ZvString();
        }
        // A setter takes the literal as it is; for setProperty it is first made into a
        // ZvByteArray, which the variant can hold.
        if (stdset)
            return literal(property->elemCstring(), false);
        return zvText("ZvByteArray(") + literal(property->elemCstring(), false) + zvText(")");
    case DomProperty::Cursor:
        // A cast is no Python: the shape is built from its number there.
        return ZvString::fromLatin1(python ? "ZvCursor(Vela.CursorShape(%1))"
                                           : "ZvCursor(static_cast<Vela::CursorShape>(%1))")
            .arg(property->elemCursor());
    case DomProperty::CursorShape:
        return zvText("ZvCursor(Vela") + scopeSeparator + property->elemCursorShape() + zvText(")");
    case DomProperty::Enum: {
        // A value without a scope is taken to belong to the object's class: "Box" on a ZvFrame
        // gives ZvFrame::Box. A scoped value is just adapted to the target language.
        const ZvString text = property->elemEnum();
        if (!text.contains(cppScope))
            return className + scopeSeparator + text;
        return scopeToDot(text);
    }
    case DomProperty::Font:
        return property->elemFont() ? fontVariable(property->elemFont()) : ZvString();
    case DomProperty::IconSet:
        return iconExpression(property->elemIconSet());
    case DomProperty::Pixmap:
        return pixmapExpression(property);
    case DomProperty::Palette: {
        const DomPalette *palette = property->elemPalette();
        if (!palette)
            return ZvString();
        // Palettes are not cached, so each use gets a new variable. It is constructed without
        // arguments and then filled for the active, inactive and disabled groups, where a missing
        // group adds nothing.
        const ZvString variable = m_driver.uniqueName(zvText("palette"));
        m_output << m_indent;
        writeConstruction(m_output, zvText("ZvPalette"), variable, false);
        m_output << statementEnd;
        writePaletteColors(palette->elemActive(), "ZvPalette::Active", variable);
        writePaletteColors(palette->elemInactive(), "ZvPalette::Inactive", variable);
        writePaletteColors(palette->elemDisabled(), "ZvPalette::Disabled", variable);
        return variable;
    }
    case DomProperty::Point:
        if (const DomPoint *point = property->elemPoint())
            return ZvString::fromLatin1("ZvPoint(%1, %2)").arg(point->elemX()).arg(point->elemY());
        return ZvString();
    case DomProperty::Rect:
        if (const DomRect *rect = property->elemRect())
            return ZvString::fromLatin1("ZvRect(%1, %2, %3, %4)")
                .arg(rect->elemX())
                .arg(rect->elemY())
                .arg(rect->elemWidth())
                .arg(rect->elemHeight());
        return ZvString();
    case DomProperty::Set:
        return scopeToDot(property->elemSet());
    case DomProperty::Locale:
        if (const DomLocale *locale = property->elemLocale())
            return zvText("ZvLocale(ZvLocale") + scopeSeparator + locale->attrLanguage()
                + zvText(", ZvLocale") + scopeSeparator + locale->attrCountry() + zvText(")");
        return ZvString();
    case DomProperty::SizePolicy: {
        if (!property->elemSizePolicy())
            return ZvString();
        // Widgets with equal policies share the variable, so the height-for-width flag left by the
        // previous widget has to be replaced by this widget's own before each use.
        const ZvString variable = sizePolicyVariable(property->elemSizePolicy());
        m_output << m_indent << variable << ".setHeightForWidth(" << varName << memberAccess
                 << "sizePolicy().hasHeightForWidth())" << statementEnd;
        return variable;
    }
    case DomProperty::Size:
        if (const DomSize *size = property->elemSize())
            return ZvString::fromLatin1("ZvSize(%1, %2)").arg(size->elemWidth()).arg(size->elemHeight());
        return ZvString();
    case DomProperty::String: {
        const DomString *string = property->elemString();
        // writeWidgetProperties has set this object name already, so a string that repeats the
        // variable's name needs no second statement.
        if (name == ZvLatin1String("objectName") && string && string->text() == varName)
            return ZvString();
        return autoTranslatedString(string, ZvString());
    }
    case DomProperty::StringList:
        return stringListLiteral(property->elemStringList());
    case DomProperty::Number:
        // The least value's digits alone are a wider literal negated, which
        // makes a call taking a variant ambiguous.
        if (!python && property->elemNumber() == std::numeric_limits<int>::min())
            return zvText("(-2147483647 - 1)");
        return ZvString::number(property->elemNumber());
    case DomProperty::Float:
        // Both are written in fixed notation, a float with 8 decimals and a double with 15.
        return realLiteral(double(property->elemFloat()), 'f', 8, RealType::Float);
    case DomProperty::Double:
        return realLiteral(property->elemDouble(), 'f', 15);
    case DomProperty::Date:
        if (const DomDate *date = property->elemDate())
            return ZvString::fromLatin1("ZvDate(%1, %2, %3)").arg(date->elemYear()).arg(date->elemMonth()).arg(date->elemDay());
        return ZvString();
    case DomProperty::Time:
        if (const DomTime *time = property->elemTime())
            return ZvString::fromLatin1("ZvTime(%1, %2, %3)").arg(time->elemHour()).arg(time->elemMinute()).arg(time->elemSecond());
        return ZvString();
    case DomProperty::DateTime:
        if (const DomDateTime *at = property->elemDateTime())
            return ZvString::fromLatin1("ZvDateTime(ZvDate(%1, %2, %3), ZvTime(%4, %5, %6))")
                .arg(at->elemYear())
                .arg(at->elemMonth())
                .arg(at->elemDay())
                .arg(at->elemHour())
                .arg(at->elemMinute())
                .arg(at->elemSecond());
        return ZvString();
    case DomProperty::PointF:
        if (const DomPointF *point = property->elemPointF())
            return zvText("ZvPointF(") + real(point->elemX()) + zvText(", ") + real(point->elemY())
                + zvText(")");
        return ZvString();
    case DomProperty::RectF:
        if (const DomRectF *rect = property->elemRectF())
            return zvText("ZvRectF(") + real(rect->elemX()) + zvText(", ") + real(rect->elemY())
                + zvText(", ") + real(rect->elemWidth()) + zvText(", ") + real(rect->elemHeight())
                + zvText(")");
        return ZvString();
    case DomProperty::SizeF:
        if (const DomSizeF *size = property->elemSizeF())
            return zvText("ZvSizeF(") + real(size->elemWidth()) + zvText(", ")
                + real(size->elemHeight()) + zvText(")");
        return ZvString();
    case DomProperty::LongLong: {
        // Python integers need no width macro.
        const long long value = property->elemLongLong();
        // Without its sign the least 64-bit value does not fit the signed type, so it is written
        // as its neighbour minus 1.
        if (!python && value == std::numeric_limits<long long>::min())
            return zvText("(ZV_INT64_C(-9223372036854775807) - 1)");
        const ZvString digits = ZvString::number(value);
        return python ? digits : zvText("ZV_INT64_C(") + digits + zvText(")");
    }
    case DomProperty::Char:
        if (const DomChar *character = property->elemChar())
            return ZvString::fromLatin1("ZvChar(%1)").arg(character->elemUnicode());
        return ZvString();
    case DomProperty::Url: {
        const DomUrl *url = property->elemUrl();
        const DomString *string = url ? url->elemString() : nullptr;
        return zvText("ZvUrl(") + literal(string ? string->text() : ZvString(), true) + zvText(")");
    }
    case DomProperty::UInt: {
        // In C++ the suffix makes the literal unsigned: 3000000000 becomes 3000000000u. Python has
        // one integer type and gets the digits alone.
        const ZvString digits = ZvString::number(property->elemUInt());
        return python ? digits : digits + zvText("u");
    }
    case DomProperty::ULongLong: {
        const ZvString digits = ZvString::number(static_cast<unsigned long long>(property->elemULongLong()));
        return python ? digits : zvText("ZV_UINT64_C(") + digits + zvText(")");
    }
    case DomProperty::Brush:
        // brushVariable can return an empty name, for an unknown gradient type; the property is
        // then left out like one without a brush.
        return property->elemBrush() ? brushVariable(property->elemBrush()) : ZvString();
    }
    return ZvString();
}

// Chooses the translation call. A function given on the command line goes first: it gets the
// string's id alone if the form uses ids, otherwise the text and, unless idBased is set, the
// comment. Without such a function, a form with ids gives velaTrId with the id, the idBased option
// gives velaTrId with the text, and the remaining case is translate with class name, text and
// comment. An empty text gives an empty string expression and no call.
ZvString WriteInitialization::translationCall(const ZvString &text, const ZvString &comment, const ZvString &id) const
{
    using namespace language;
    if (text.isEmpty())
        return emptyStringExpression;
    ZvString call;
    if (!m_options.translateFunction.isEmpty()) {
        call = language::scopeToDot(m_options.translateFunction) + zvText("(");
        if (m_driver.idBasedTranslations) {
            call += literal(id, false);
        } else {
            call += literal(text, false);
            if (!m_options.idBased)
                call += zvText(", ") + (comment.isEmpty() ? nullValue : literal(comment, false));
        }
        return call + zvText(")");
    }
    if (m_driver.idBasedTranslations)
        return zvText("velaTrId(") + literal(id, false) + zvText(")");
    if (m_options.idBased)
        return zvText("velaTrId(") + literal(text, false) + zvText(")");
    return zvText("ZvCoreApplication") + scopeSeparator + zvText("translate(\"") + m_generatedClass
        + zvText("\", ") + literal(text, false) + zvText(", ")
        + (comment.isEmpty() ? nullValue : literal(comment, false)) + zvText(")");
}

// A string from the form brings its comment and id along; a default text such as "Page" has
// neither.
ZvString WriteInitialization::stringTranslationCall(const DomString *string, const ZvString &defaultText) const
{
    if (string)
        return translationCall(string->text(), string->attrComment(), string->attrId());
    return translationCall(defaultText, ZvString(), ZvString());
}

// With no string and no default the result is empty, which differs from the literal of an empty
// string. writeWidgetProperties then writes no statement, while writeComboItems puts an empty
// string expression in its place.
ZvString WriteInitialization::untranslatedString(const DomString *string, const ZvString &defaultText) const
{
    if (string)
        return literal(string->text(), true);
    if (defaultText.isEmpty())
        return ZvString();
    return literal(defaultText, true);
}

// A nonempty default text is translated whenever the string is missing; a string from the form is
// translated unless it is marked notr.
ZvString WriteInitialization::autoTranslatedString(const DomString *string, const ZvString &defaultText) const
{
    if ((!string && !defaultText.isEmpty()) || needsTranslation(string))
        return stringTranslationCall(string, defaultText);
    return untranslatedString(string, defaultText);
}

// Builds one expression, ZvStringList() followed by "<<" for each entry. Translated entries each
// start a line of their own, share the list's comment and have no id. A null or empty list gives
// the bare ZvStringList().
ZvString WriteInitialization::stringListLiteral(const DomStringList *list) const
{
    ZvString result = zvText("ZvStringList()");
    if (!list)
        return result;
    const bool translated = needsTranslation(list);
    for (const ZvString &text : list->elemString()) {
        if (translated)
            result += zvText("\n") + m_indent + zvText("    << ")
                + translationCall(text, list->attrComment(), ZvString());
        else
            result += zvText(" << ") + literal(text, true);
    }
    return result;
}

// Adds one entry per item. A translated text is added empty in setupUi and filled by setItemText
// in retranslateUi. The index i fits both, because the entries are added in this order right after
// the combo box is constructed.
void WriteInitialization::writeComboItems(const DomWidget *widget)
{
    using namespace language;
    const ZvVector<DomItem *> &items = widget->elemItem();
    if (items.isEmpty())
        return;
    const ZvString variable = m_driver.nameForWidget(widget);
    for (int i = 0; i < items.size(); ++i) {
        const ZvHash<ZvString, DomProperty *> properties = propertiesByName(items.at(i)->elemProperty());
        const DomProperty *text = properties.value(zvText("text"), nullptr);
        const DomProperty *icon = properties.value(zvText("icon"), nullptr);
        const DomString *string = text ? text->elemString() : nullptr;
        if (icon) {
            // The expression is built before the line is begun, because an icon may write whole
            // statements to the same output first.
            const ZvString expression = iconOrPixmapExpression(icon);
            m_output << m_indent << variable << memberAccess << "addItem(" << expression << ", ";
        } else {
            m_output << m_indent << variable << memberAccess << "addItem(";
        }
        if (needsTranslation(string)) {
            m_output << emptyStringExpression << ')' << statementEnd;
            *m_retranslateStream << m_indent << variable << memberAccess << "setItemText(" << i << ", "
                                 << stringTranslationCall(string, ZvString()) << ')' << statementEnd;
        } else {
            // An item without a text gets an empty one.
            const ZvString value = untranslatedString(string, ZvString());
            m_output << (value.isEmpty() ? emptyStringExpression : value) << ')' << statementEnd;
        }
    }
    *m_retranslateStream << '\n';
}

// Puts a button into the group its attribute names. For a name the form does not declare, a group
// is made up with a warning and kept until the destructor runs. In C++ it is declared as a local
// variable, because the class has no member for it.
void WriteInitialization::addButtonToGroup(const DomWidget *widget, const ZvString &varName)
{
    using namespace language;
    const ZvHash<ZvString, DomProperty *> attributes = propertiesByName(widget->elemAttribute());
    const DomProperty *attribute = attributes.value(zvText("buttonGroup"), nullptr);
    if (!attribute)
        return;
    const ZvString name = attribute->elemString() ? attribute->elemString()->text() : ZvString();
    const DomButtonGroup *group = m_driver.findButtonGroupByName(name);
    const bool declared = group != nullptr;
    if (!declared) {
        DomButtonGroup *made = new DomButtonGroup;
        made->setAttrName(name);
        m_undeclaredButtonGroups.append(made);
        group = made;
        printFormgenError(formgenMessage("%1: Warning: Creating button group `%2'\n",
                                         { inputFileDisplayName(m_options), name }));
    }
    const ZvString groupVariable = m_driver.nameForButtonGroup(group);
    // The first button creates the group and writes the group's properties; the set of variables
    // keeps later buttons from doing so again. The group is created with the form itself as its
    // parent, not with the button's.
    if (!m_createdButtonGroups.contains(groupVariable)) {
        m_output << m_indent;
        if (!declared && !isPython())
            m_output << "ZvButtonGroup *";
        m_output << groupVariable << " = " << constructPrefix << "ZvButtonGroup(" << m_mainFormVariable << ')'
                 << statementEnd;
        m_createdButtonGroups.insert(groupVariable);
        writeWidgetProperties(groupVariable, zvText("ZvButtonGroup"), group->elemProperty(), 0);
    }
    m_output << m_indent << groupVariable << memberAccess << "addButton(" << varName << ')' << statementEnd;
}

ZvString WriteInitialization::colorLiteral(const DomColor *color) const
{
    // The alpha is passed if the form gives one, so 255, 0, 0 without it becomes ZvColor(255, 0,
    // 0).
    if (color->hasAttrAlpha())
        return ZvString::fromLatin1("ZvColor(%1, %2, %3, %4)")
            .arg(color->elemRed())
            .arg(color->elemGreen())
            .arg(color->elemBlue())
            .arg(color->attrAlpha());
    return ZvString::fromLatin1("ZvColor(%1, %2, %3)").arg(color->elemRed()).arg(color->elemGreen()).arg(color->elemBlue());
}

namespace {

// Equal records give equal keys; an absent field differs from every
// present value ("-" for absent, "0"/"1" for booleans).
void keyInt(ZvString &key, bool present, int value)
{
    // The separator keeps neighbouring fields apart: without it, 1 followed by 23 and 12 followed
    // by 3 would give the same key.
    key += present ? ZvString::number(value) : zvText("-");
    key += ZvChar(0x1f);
}

void keyBool(ZvString &key, bool present, bool value)
{
    key += present ? zvText(value ? "1" : "0") : zvText("-");
    key += ZvChar(0x1f);
}

void keyText(ZvString &key, const ZvString &text)
{
    // The length in front does the work of a separator, so the text may contain whatever
    // characters it likes: "Sans" becomes "4:Sans".
    key += ZvString::number(text.size()) + zvText(":") + text;
}

} // namespace

// Returns the variable for a font and writes its statements the first time that font is met. The
// key is joined from the font's fields in a fixed order, so fonts with equal fields share one
// variable. A field that gets a statement below needs its place in the key too, or different fonts
// would be taken for the same one.
ZvString WriteInitialization::fontVariable(const DomFont *font)
{
    using namespace language;
    ZvString key;
    keyText(key, font->elemFamily());
    keyInt(key, font->hasElemPointsize(), font->elemPointsize());
    keyBool(key, font->hasElemBold(), font->elemBold());
    keyBool(key, font->hasElemItalic(), font->elemItalic());
    keyBool(key, font->hasElemUnderline(), font->elemUnderline());
    keyInt(key, font->hasElemWeight(), font->elemWeight());
    keyBool(key, font->hasElemStrikeout(), font->elemStrikeout());
    keyBool(key, font->hasElemKerning(), font->elemKerning());
    keyBool(key, font->hasElemAntialiasing(), font->elemAntialiasing());
    keyText(key, font->elemStylestrategy());
    const ZvString known = m_fontVariables.value(key);
    if (!known.isEmpty())
        return known;
    const ZvString variable = m_driver.uniqueName(zvText("font"));
    m_fontVariables.insert(key, variable);
    m_output << m_indent;
    writeConstruction(m_output, zvText("ZvFont"), variable, false);
    m_output << statementEnd;
    // The setter text already contains the dot and the opening parenthesis; just the closing one
    // is added here.
    auto line = [&](const char *setter, const ZvString &value) {
        m_output << m_indent << variable << setter << value << ')' << statementEnd;
    };
    if (font->hasElemFamily() && !font->elemFamily().isEmpty())
        line(".setFamily(", literal(font->elemFamily(), true));
    // A point size of 0 or less counts as not given, and so does such a weight below.
    if (font->hasElemPointsize() && font->elemPointsize() > 0)
        line(".setPointSize(", ZvString::number(font->elemPointsize()));
    if (font->hasElemBold())
        line(".setBold(", boolLiteral(font->elemBold()));
    if (font->hasElemItalic())
        line(".setItalic(", boolLiteral(font->elemItalic()));
    if (font->hasElemUnderline())
        line(".setUnderline(", boolLiteral(font->elemUnderline()));
    if (font->hasElemWeight() && font->elemWeight() > 0)
        line(".setWeight(", ZvString::number(font->elemWeight()));
    if (font->hasElemStrikeout())
        line(".setStrikeOut(", boolLiteral(font->elemStrikeout()));
    if (font->hasElemKerning())
        line(".setKerning(", boolLiteral(font->elemKerning()));
    // The antialiasing flag and the explicit strategy use the same setter. The explicit one is
    // written second, so it has the last word when both are given.
    const ZvString strategy = zvText(".setStyleStrategy(ZvFont") + scopeSeparator;
    if (font->hasElemAntialiasing())
        line(strategy.toLatin1().constData(),
             zvText(font->elemAntialiasing() ? "PreferDefault" : "NoAntialias"));
    if (font->hasElemStylestrategy())
        line(strategy.toLatin1().constData(), font->elemStylestrategy());
    return variable;
}

// Returns a variable that equal policies share. The size types come from a pair of numeric
// elements or, failing that, from a pair of named attributes, and a pair counts if both directions
// are given. Missing stretches are written as 0. Height-for-width is not part of the key, as
// valueExpression sets it for each widget.
ZvString WriteInitialization::sizePolicyVariable(const DomSizePolicy *policy)
{
    using namespace language;
    ZvString key;
    keyInt(key, policy->hasElemHsizetype(), policy->elemHsizetype());
    keyInt(key, policy->hasElemVsizetype(), policy->elemVsizetype());
    keyInt(key, policy->hasElemHorstretch(), policy->elemHorstretch());
    keyInt(key, policy->hasElemVerstretch(), policy->elemVerstretch());
    keyText(key, policy->attrHsizetype());
    keyText(key, policy->attrVsizetype());
    const ZvString known = m_sizePolicyVariables.value(key);
    if (!known.isEmpty())
        return known;
    const ZvString variable = m_driver.uniqueName(zvText("sizePolicy"));
    m_sizePolicyVariables.insert(key, variable);
    m_output << m_indent;
    const bool byElements = policy->hasElemHsizetype() && policy->hasElemVsizetype();
    const bool byAttributes = policy->hasAttrHsizetype() && policy->hasAttrVsizetype();
    // Without size types the variable is default-constructed: empty
    // parentheses would declare a function in C++.
    writeConstruction(m_output, zvText("ZvSizePolicy"), variable, byElements || byAttributes);
    // In these two cases writeConstruction has been asked for an opening parenthesis, which each
    // branch closes. The numeric form has to be turned into names first; the attributes are names
    // already.
    if (byElements) {
        m_output << "ZvSizePolicy" << scopeSeparator << sizePolicyName(policy->elemHsizetype()) << ", ZvSizePolicy"
                 << scopeSeparator << sizePolicyName(policy->elemVsizetype()) << ')';
    } else if (byAttributes) {
        m_output << "ZvSizePolicy" << scopeSeparator << policy->attrHsizetype() << ", ZvSizePolicy" << scopeSeparator
                 << policy->attrVsizetype() << ')';
    }
    m_output << statementEnd;
    m_output << m_indent << variable << ".setHorizontalStretch("
             << (policy->hasElemHorstretch() ? policy->elemHorstretch() : 0) << ')' << statementEnd;
    m_output << m_indent << variable << ".setVerticalStretch("
             << (policy->hasElemVerstretch() ? policy->elemVerstretch() : 0) << ')' << statementEnd;
    return variable;
}

// An empty text gives a default object, such as ZvPixmap(). Otherwise the text becomes the
// argument, passed through the form's pixmap function if it names one: with a function "load" the
// result has the shape ZvPixmap(load(...)).
ZvString WriteInitialization::pixmapCall(const ZvString &typeName, const ZvString &text) const
{
    if (text.isEmpty())
        return typeName + zvText("()");
    const ZvString argument = m_compiler.pixmapFunction.isEmpty()
        ? literal(text, true)
        : m_compiler.pixmapFunction + zvText("(") + literal(text, false) + zvText(")");
    return typeName + zvText("(") + argument + zvText(")");
}

// Returns a plain expression and writes no statements. Of an icon just the text is used, not its
// state pictures; iconOrPixmapExpression sends icons elsewhere for that reason. A property of
// another kind, or one without its element, gives a warning and an empty icon.
ZvString WriteInitialization::pixmapExpression(const DomProperty *property) const
{
    if (property->kind() == DomProperty::IconSet && property->elemIconSet())
        return pixmapCall(zvText("ZvIcon"), property->elemIconSet()->text());
    if (property->kind() == DomProperty::Pixmap && property->elemPixmap())
        return pixmapCall(zvText("ZvPixmap"), property->elemPixmap()->text());
    coreWarning(formgenMessage("%1: Warning: Unknown icon format encountered. The ui-file was generated with a "
                               "too-recent version of Formcraft.",
                               { inputFileDisplayName(m_options) }));
    return zvText("ZvIcon()");
}

// Serves places that accept either kind. An icon set with its element is built as a variable by
// iconExpression, which may write statements; other properties go to pixmapExpression, which does
// not.
ZvString WriteInitialization::iconOrPixmapExpression(const DomProperty *property)
{
    if (property->kind() == DomProperty::IconSet && property->elemIconSet())
        return iconExpression(property->elemIconSet());
    return pixmapExpression(property);
}

namespace {

// Ties a getter of the icon record to the mode and state its picture stands for, so that code can
// loop over the pictures. The getter is a member function pointer, called on an icon as
// (icon->*state.picture)().
struct IconState
{
    DomResourcePixmap *(DomResourceIcon::*picture)() const;
    const char *mode;
    const char *state;
};

// The order matters to both users of the table: it is the order of the generated statements and
// the order of the fields in the icon's key.
const IconState iconStates[] = {
    { &DomResourceIcon::elemNormaloff, "Normal", "Off" },     { &DomResourceIcon::elemNormalon, "Normal", "On" },
    { &DomResourceIcon::elemDisabledoff, "Disabled", "Off" }, { &DomResourceIcon::elemDisabledon, "Disabled", "On" },
    { &DomResourceIcon::elemActiveoff, "Active", "Off" },     { &DomResourceIcon::elemActiveon, "Active", "On" },
    { &DomResourceIcon::elemSelectedoff, "Selected", "Off" }, { &DomResourceIcon::elemSelectedon, "Selected", "On" },
};

} // namespace

// Writes one statement for each state picture that is present. With a pixmap function the picture
// is loaded through it and added as a pixmap; otherwise the file name goes to addFile with an
// empty size. The indent is a parameter, because the statements may stand inside an else branch.
void WriteInitialization::writeIconStates(const ZvString &iconVariable, const ZvString &stateIndent,
                                          const DomResourceIcon *icon)
{
    using namespace language;
    for (const IconState &state : iconStates) {
        const DomResourcePixmap *picture = (icon->*state.picture)();
        if (!picture)
            continue;
        m_output << stateIndent << iconVariable;
        if (!m_compiler.pixmapFunction.isEmpty()) {
            m_output << ".addPixmap(" << pixmapCall(zvText("ZvPixmap"), picture->text());
        } else {
            m_output << ".addFile(";
            writeStringLiteral(m_output, picture->text(), stateIndent, true);
            m_output << ", ZvSize()";
        }
        m_output << ", ZvIcon" << scopeSeparator << state.mode << ", ZvIcon" << scopeSeparator << state.state << ')'
                 << statementEnd;
    }
}

// Returns the variable for an icon, written once for equal icons. Theme and state pictures decide
// the shape. With neither, the icon is made from its text; with a theme alone, it comes from
// fromTheme. With both, the generated code chooses when it runs, and with pictures alone they are
// added one after the other.
ZvString WriteInitialization::iconExpression(const DomResourceIcon *icon)
{
    using namespace language;
    const bool python = isPython();
    ZvString key;
    // The theme, the state pictures and the text go into the key. A missing picture adds an empty
    // field, so the later ones keep their place.
    keyText(key, icon->attrTheme());
    bool hasStates = false;
    for (const IconState &state : iconStates) {
        const DomResourcePixmap *picture = (icon->*state.picture)();
        keyText(key, picture ? picture->text() : ZvString());
        hasStates = hasStates || picture;
    }
    keyText(key, icon->text());
    const ZvString known = m_iconVariables.value(key);
    if (!known.isEmpty())
        return known;
    const ZvString variable = m_driver.uniqueName(zvText("icon"));
    m_iconVariables.insert(key, variable);
    const bool hasTheme = !icon->attrTheme().isEmpty();
    if (!hasStates && !hasTheme) {
        // The icon is finished in one statement, so it can be const in C++.
        m_output << m_indent << (python ? "" : "const ZvIcon ") << variable << " = "
                 << pixmapCall(zvText("ZvIcon"), icon->text()) << statementEnd;
    } else if (!hasStates) {
        m_output << m_indent;
        writeConstruction(m_output, zvText("ZvIcon"), variable, true);
        m_output << "ZvIcon" << scopeSeparator << "fromTheme(" << literal(icon->attrTheme(), true) << "))"
                 << statementEnd;
    } else if (hasTheme) {
        m_output << m_indent;
        writeConstruction(m_output, zvText("ZvIcon"), variable, false);
        m_output << statementEnd;
        // One string variable serves the whole function. The first icon with both theme and
        // pictures declares it, and later ones just assign a new name, since a second declaration
        // in the same scope would not compile.
        const bool declared = !m_iconThemeVariable.isEmpty();
        if (!declared)
            m_iconThemeVariable = m_driver.uniqueName(zvText("iconThemeName"));
        const ZvString &themeName = m_iconThemeVariable;
        m_output << m_indent << (!python && !declared ? "ZvString " : "") << themeName << " = "
                 << statementLiteral(icon->attrTheme()) << statementEnd;
        // Whether the theme has the icon is known when the generated program runs, so both
        // branches are written. The statements inside take the deeper indent, which Python
        // requires for a block.
        if (python)
            m_output << m_indent << "if ZvIcon" << scopeSeparator << "hasThemeIcon(" << themeName << "):\n";
        else
            m_output << m_indent << "if (ZvIcon" << scopeSeparator << "hasThemeIcon(" << themeName << ")) {\n";
        m_output << m_doubleIndent << variable << " = ZvIcon" << scopeSeparator << "fromTheme(" << themeName << ")"
                 << statementEnd;
        m_output << m_indent << (python ? "else:\n" : "} else {\n");
        writeIconStates(variable, m_doubleIndent, icon);
        if (!python)
            m_output << m_indent << "}\n";
    } else {
        m_output << m_indent;
        writeConstruction(m_output, zvText("ZvIcon"), variable, false);
        m_output << statementEnd;
        writeIconStates(variable, m_indent, icon);
    }
    return variable;
}

namespace {

bool isGradientStyle(const ZvString &style)
{
    return style == ZvLatin1String("LinearGradientPattern") || style == ZvLatin1String("RadialGradientPattern")
        || style == ZvLatin1String("ConicalGradientPattern");
}

bool isKnownGradient(const ZvString &type)
{
    return type == ZvLatin1String("LinearGradient") || type == ZvLatin1String("RadialGradient") || type == ZvLatin1String("ConicalGradient");
}

} // namespace

// Returns the variable of a brush, or an empty string for a gradient of unknown type, on which the
// callers leave their statement out. Plain brushes with a colour are shared. The key holds red,
// green, blue and alpha, so 255, 0, 0 without an alpha reuses the brush with an alpha of 255.
// Brushes with a pattern, gradient or texture get a new variable each time.
ZvString WriteInitialization::brushVariable(const DomBrush *brush)
{
    // A gradient of no known type has nothing to construct.
    const DomGradient *gradient = brush->elemGradient();
    if (gradient && isGradientStyle(brush->attrBrushstyle()) && !isKnownGradient(gradient->attrType())) {
        printFormgenError(formgenMessage("%1: Warning: Unknown gradient type '%2', the brush is left out.\n",
                                         { inputFileDisplayName(m_options), gradient->attrType() }));
        return ZvString();
    }
    const bool plain = !brush->hasAttrBrushstyle() || brush->attrBrushstyle() == ZvLatin1String("SolidPattern");
    ZvString key;
    if (plain) {
        // The whole colour, an absent alpha counting as opaque.
        if (const DomColor *color = brush->elemColor()) {
            key = ZvString::fromLatin1("%1,%2,%3,%4")
                      .arg(color->elemRed())
                      .arg(color->elemGreen())
                      .arg(color->elemBlue())
                      .arg(color->hasAttrAlpha() ? color->attrAlpha() : 255);
        } else {
            key = zvText("none");
        }
        // Just a brush with a colour is looked up. One without it goes on to writeBrush, which
        // gives its own warning each time.
        if (brush->elemColor()) {
            const ZvString known = m_brushCache.value(key);
            if (!known.isEmpty())
                return known;
        }
    }
    const ZvString variable = m_driver.uniqueName(zvText("brush"));
    writeBrush(brush, variable);
    if (plain)
        m_brushCache.insert(key, variable);
    return variable;
}

// Writes a brush in one of three shapes: from a gradient, a texture or a colour. The first two
// return early, because the object passed to the constructor settles the style; the colour shape
// goes on to setStyle. A missing style counts as SolidPattern.
void WriteInitialization::writeBrush(const DomBrush *brush, const ZvString &variable)
{
    using namespace language;
    const ZvString style =
        brush->hasAttrBrushstyle() ? brush->attrBrushstyle() : ZvString(zvText("SolidPattern"));
    // Used when the element that the style calls for is missing. The variable is still
    // constructed, because the caller returns its name and other statements will use it.
    auto bare = [&]() {
        printFormgenError(formgenMessage("%1: Warning: Brush without its %2 element.\n",
                                         { inputFileDisplayName(m_options), style }));
        m_output << m_indent;
        writeConstruction(m_output, zvText("ZvBrush"), variable, false);
        m_output << statementEnd;
    };
    if (isGradientStyle(style)) {
        const DomGradient *gradient = brush->elemGradient();
        if (!gradient) {
            bare();
            return;
        }
        const ZvString gradientVariable = m_driver.uniqueName(zvText("gradient"));
        const ZvString type = gradient->attrType();
        // The values follow the order of the class's constructor: for a radial gradient the
        // centre, the radius and then the focal point. writeConstruction opens the parenthesis and
        // the last line closes it.
        auto construct = [&](const char *className, std::initializer_list<double> values) {
            m_output << m_indent;
            writeConstruction(m_output, zvText(className), gradientVariable, true);
            bool first = true;
            for (double value : values) {
                if (!first)
                    m_output << ", ";
                m_output << realLiteral(value, 'g', 6);
                first = false;
            }
            m_output << ')' << statementEnd;
        };
        if (type == ZvLatin1String("LinearGradient"))
            construct("ZvLinearGradient",
                      { gradient->attrStartx(), gradient->attrStarty(), gradient->attrEndx(), gradient->attrEndy() });
        else if (type == ZvLatin1String("RadialGradient"))
            construct("ZvRadialGradient", { gradient->attrCentralx(), gradient->attrCentraly(), gradient->attrRadius(),
                                            gradient->attrFocalx(), gradient->attrFocaly() });
        else if (type == ZvLatin1String("ConicalGradient"))
            construct("ZvConicalGradient",
                      { gradient->attrCentralx(), gradient->attrCentraly(), gradient->attrAngle() });
        // Spread, mode and stops are written ahead of the brush that is built from the gradient,
        // so the brush receives the finished gradient.
        m_output << m_indent << gradientVariable << ".setSpread(ZvGradient" << scopeSeparator << gradient->attrSpread()
                 << ')' << statementEnd;
        if (gradient->hasAttrCoordinatemode())
            m_output << m_indent << gradientVariable << ".setCoordinateMode(ZvGradient" << scopeSeparator
                     << gradient->attrCoordinatemode() << ')' << statementEnd;
        for (const DomGradientStop *stop : gradient->elemGradientstop()) {
            // A stop without its colour has nothing to set.
            if (!stop->elemColor())
                continue;
            m_output << m_indent << gradientVariable << ".setColorAt(" << realLiteral(stop->attrPosition(), 'g', 6) << ", "
                     << colorLiteral(stop->elemColor()) << ')' << statementEnd;
        }
        m_output << m_indent;
        writeConstruction(m_output, zvText("ZvBrush"), variable, true);
        m_output << gradientVariable << ')' << statementEnd;
        return;
    }
    if (style == ZvLatin1String("TexturePattern")) {
        const DomProperty *texture = brush->elemTexture();
        if (!texture) {
            bare();
            return;
        }
        // Evaluated before the brush's line is begun, since a texture given as an icon may write
        // statements first.
        const ZvString expression = iconOrPixmapExpression(texture);
        m_output << m_indent;
        writeConstruction(m_output, zvText("ZvBrush"), variable, true);
        m_output << expression << ')' << statementEnd;
        return;
    }
    if (!brush->elemColor()) {
        bare();
    } else {
        m_output << m_indent;
        writeConstruction(m_output, zvText("ZvBrush"), variable, true);
        m_output << colorLiteral(brush->elemColor()) << ')' << statementEnd;
    }
    // This also follows a brush that has no colour, so its pattern is kept.
    m_output << m_indent << variable << ".setStyle(" << frameworkScope << style << ')' << statementEnd;
}

// A group can hold its colours in two ways, and both are written. In the plain list the position
// decides the role, so entry 0 belongs to paletteRoleName(0). The named roles carry a whole brush.
// They come second and so replace a plain colour given for the same role.
void WriteInitialization::writePaletteColors(const DomColorGroup *group, const char *groupName,
                                             const ZvString &paletteVariable)
{
    using namespace language;
    if (!group)
        return;
    const ZvString groupText = scopeToDot(zvText(groupName));
    const ZvVector<DomColor *> &colors = group->elemColor();
    for (int i = 0; i < colors.size(); ++i) {
        m_output << m_indent << paletteVariable << ".setColor(" << groupText << ", ZvPalette" << scopeSeparator
                 << paletteRoleName(i) << ", " << colorLiteral(colors.at(i)) << ')' << statementEnd;
    }
    for (const DomColorRole *role : group->elemColorrole()) {
        // A role needs its name and its brush.
        if (!role->hasAttrRole() || !role->elemBrush())
            continue;
        // Called before the version line is written, so the statements that build the brush stay
        // outside the "#if". Its variable may be shared with a role that is not framed and must be
        // declared there too.
        const ZvString brush = brushVariable(role->elemBrush());
        if (brush.isEmpty())
            continue;
        // Placeholder text is a role that the framework has from version 5.12.0 on, so older
        // versions have to skip the statement. In Python it is written without a condition.
        const bool framed = role->attrRole() == ZvLatin1String("PlaceholderText") && !isPython();
        if (framed)
            m_output << "#if VELA_VERSION >= VELA_VERSION_CHECK(" << 5 << ", " << 12 << ", " << 0 << ")\n";
        m_output << m_indent << paletteVariable << ".setBrush(" << groupText << ", ZvPalette" << scopeSeparator
                 << role->attrRole() << ", " << brush << ')' << statementEnd;
        if (framed)
            m_output << "#endif\n";
    }
}

// Items.

WriteInitialization::Item::Item(const ZvString &className, const ZvString &indent, ZvTextStream &setupStream,
                                ZvTextStream &retranslateStream, Driver &driver)
    : m_className(className),
      m_indent(indent),
      m_setupStream(setupStream),
      m_retranslateStream(retranslateStream),
      m_driver(driver)
{
}

// An item owns the children given to addChild, so deleting a top item frees its whole tree.
WriteInitialization::Item::~Item()
{
    for (Item *child : m_children)
        delete child;
}

// Keeps the list sorted and free of duplicates: "tooltip" goes between "statustip" and
// "whatsthis", and a second "tooltip" changes nothing.
void WriteInitialization::Item::addGuard(Side &side, const ZvString &guard)
{
    int at = 0;
    while (at < side.guards.size() && side.guards.at(at) < guard)
        ++at;
    if (at < side.guards.size() && side.guards.at(at) == guard)
        return;
    side.guards.insert(at, guard);
}

// Files a statement under setupUi or, if it is translatable, under retranslateUi. Sorting by guard
// puts the unguarded statements, whose key is empty, in front and keeps equal guards together,
// which writeRetranslateUi relies on. The policy does not go down again: one unguarded statement
// is enough for the item to be written whatever features are on.
void WriteInitialization::Item::addSetter(const ZvString &statement, const char *guard, bool translatable)
{
    Side &side = translatable ? m_retranslate : m_setup;
    const ZvString key = guard ? zvText(guard) : ZvString();
    // In front of the statements of an equal guard: newest first.
    int at = 0;
    while (at < side.statements.size() && side.statements.at(at).first < key)
        ++at;
    side.statements.insert(at, { key, statement });
    if (guard)
        addGuard(side, key);
    side.policy = std::max(side.policy, guard ? WriteUnderGuards : WriteAlways);
}

// Takes ownership of the child and passes its guards and policies on to each ancestor. A parent
// has to be written whenever something below it is, because the child is created with the parent's
// variable and later looked up through it. The child needs its setters before this call, since
// those added afterwards no longer reach the ancestors.
void WriteInitialization::Item::addChild(Item *child)
{
    m_children.append(child);
    child->m_parent = this;
    for (Item *below = child, *above = this; above; below = above, above = above->m_parent) {
        for (const ZvString &guard : below->m_setup.guards)
            addGuard(above->m_setup, guard);
        for (const ZvString &guard : below->m_retranslate.guards)
            addGuard(above->m_retranslate, guard);
        above->m_setup.policy = std::max(above->m_setup.policy, below->m_setup.policy);
        above->m_retranslate.policy = std::max(above->m_retranslate.policy, below->m_retranslate.policy);
    }
}

namespace {

// The opening line for a set of guards: one "#if" joining them all.
void writeGuardDirective(ZvTextStream &stream, const ZvStringList &guards)
{
    if (guards.isEmpty())
        return;
    if (guards.size() == 1) {
        language::writeConfigGuardBegin(stream, guards.first().toLatin1().constData());
        return;
    }
    // For "tooltip" and "whatsthis" this gives one line that holds if either feature is on. An
    // empty list opens nothing, which is why the callers check the list before they write the
    // closing "#endif".
    stream << "#if ";
    for (int i = 0; i < guards.size(); ++i) {
        if (i)
            stream << " || ";
        language::configGuardExpr(stream, guards.at(i).toLatin1().constData());
    }
    stream << '\n';
}

} // namespace

// Writes the construction, the setters and the children, and returns the item's variable, or an
// empty string if none was declared. emptyItemPolicy decides what happens to an item without
// content: SkipEmptyItem leaves it out, ConstructEmptyItem builds it without a variable, and
// AlwaysDeclareItem treats it like the others, for callers that need the name.
ZvString WriteInitialization::Item::writeSetupUi(const ZvString &parentPath, EmptyItemPolicy emptyItemPolicy)
{
    using namespace language;
    // An item is never guarded in Python, which has no preprocessor: it is
    // built once, with its variable.
    const bool python = isPython();
    if (emptyItemPolicy == SkipEmptyItem && m_setup.policy == NothingToWrite)
        return ZvString();
    bool guarded = false;
    if (emptyItemPolicy == ConstructEmptyItem && m_children.isEmpty()) {
        // Nothing refers to this item again, so it is built without a variable. It still has to
        // exist, because retranslateUi finds its siblings by position.
        if (m_setup.policy == NothingToWrite) {
            m_setupStream << m_indent << constructPrefix << m_className << '(' << parentPath << ')' << statementEnd;
            return ZvString();
        }
        // The setters of this item all stand under guards, so with the features off its variable
        // would be unused. The "#else" branch then builds the same item without a variable, which
        // keeps the number of items the same. An item with children does not come here, since they
        // need the variable.
        if (m_setup.policy == WriteUnderGuards && !python) {
            writeGuardDirective(m_setupStream, m_setup.guards);
            guarded = true;
        }
    }
    const ZvString variable = m_driver.uniqueName(zvText("__") + m_className.toLower());
    m_setupStream << m_indent;
    if (!python)
        m_setupStream << m_className << " *";
    m_setupStream << variable << " = " << constructPrefix << m_className << '(' << parentPath << ')' << statementEnd;
    if (guarded) {
        m_setupStream << "#else\n"
                      << m_indent << constructPrefix << m_className << '(' << parentPath << ')' << statementEnd;
        if (!m_setup.guards.isEmpty())
            m_setupStream << "#endif\n";
    }
    // In setupUi each guarded statement gets its own pair of guard lines, even next to one with
    // the same guard.
    for (const auto &[guard, statement] : m_setup.statements) {
        const bool framed = !guard.isEmpty() && !python;
        if (framed)
            writeConfigGuardBegin(m_setupStream, guard.toLatin1().constData());
        m_setupStream << m_indent << variable << statement << '\n';
        if (framed)
            writeConfigGuardEnd(m_setupStream, guard.toLatin1().constData());
    }
    // The children take this variable as their parent. Empty ones are built as well, so that
    // child(i) in retranslateUi counts the same positions as m_children.
    for (Item *child : m_children)
        child->writeSetupUi(variable, ConstructEmptyItem);
    return variable;
}

// Finds the item again through parentPath, such as a view's item(3), keeps it in a local variable
// and applies the translated texts. If neither the item nor something below it has one, nothing is
// written.
void WriteInitialization::Item::writeRetranslateUi(const ZvString &parentPath)
{
    using namespace language;
    const bool python = isPython();
    if (m_retranslate.policy == NothingToWrite)
        return;
    // The declaration is needed if at least one guard in or below the item is on. Its frame ends
    // right after that line, and the statements that follow have guards of their own.
    const bool underGuards = m_retranslate.policy == WriteUnderGuards && !python;
    if (underGuards)
        writeGuardDirective(m_retranslateStream, m_retranslate.guards);
    const ZvString variable = m_driver.uniqueName(zvText("___") + m_className.toLower());
    m_retranslateStream << m_indent;
    if (!python)
        m_retranslateStream << m_className << " *";
    m_retranslateStream << variable << " = " << parentPath << statementEnd;
    if (underGuards && !m_retranslate.guards.isEmpty())
        m_retranslateStream << "#endif\n";
    // Consecutive statements of one guard share its pair of lines.
    ZvString open;
    for (const auto &[guard, statement] : m_retranslate.statements) {
        if (!python && guard != open) {
            if (!open.isEmpty())
                writeConfigGuardEnd(m_retranslateStream, open.toLatin1().constData());
            if (!guard.isEmpty())
                writeConfigGuardBegin(m_retranslateStream, guard.toLatin1().constData());
            open = guard;
        }
        m_retranslateStream << m_indent << variable << statement << '\n';
    }
    if (!open.isEmpty())
        writeConfigGuardEnd(m_retranslateStream, open.toLatin1().constData());
    // The index is the position in m_children, the order in which writeSetupUi built them. A child
    // without translated texts writes nothing but is still counted.
    for (int i = 0; i < m_children.size(); ++i)
        m_children.at(i)->writeRetranslateUi(variable + memberAccess + zvText("child(") + ZvString::number(i)
                                             + zvText(")"));
}

// Builds the text that follows the item's variable: "text" in column 1 gives setText(1, value),
// with the access operator in front. A negative column leaves that argument out, as list and table
// items require. An empty value, for example from a brush that was left out, adds no statement.
void WriteInitialization::addItemSetter(Item *item, const ZvString &propertyName, int column, const ZvString &value,
                                        const char *guard, bool translatable)
{
    if (value.isEmpty() || propertyName.isEmpty())
        return;
    ZvString statement = language::memberAccess + zvText("set") + ZvString(propertyName.at(0).toUpper())
        + propertyName.mid(1) + zvText("(");
    if (column >= 0)
        statement += ZvString::number(column) + zvText(", ");
    statement += value + zvText(");");
    item->addSetter(statement, guard, translatable);
}

// A missing or empty text adds no setter. needsTranslation decides both how the text is written
// and which function gets the statement, so the two cannot drift apart.
void WriteInitialization::addItemStringProperty(Item *item, const ZvHash<ZvString, DomProperty *> &properties,
                                                const char *propertyName, int column, const char *guard)
{
    const DomProperty *property = properties.value(zvText(propertyName), nullptr);
    const DomString *string = property ? property->elemString() : nullptr;
    if (!string || string->text().isEmpty())
        return;
    addItemSetter(item, zvText(propertyName), column, autoTranslatedString(string, ZvString()), guard,
                  needsTranslation(string));
}

// Takes a brush or a bare colour, and the brush goes first. If the property holds neither, the
// value stays empty and addItemSetter drops it.
void WriteInitialization::addItemBrushProperty(Item *item, const ZvHash<ZvString, DomProperty *> &properties,
                                               const char *propertyName, int column)
{
    const DomProperty *property = properties.value(zvText(propertyName), nullptr);
    if (!property)
        return;
    ZvString value;
    if (const DomBrush *brush = property->elemBrush())
        value = brushVariable(brush);
    else if (const DomColor *color = property->elemColor())
        value = colorLiteral(color);
    addItemSetter(item, zvText(propertyName), column, value, nullptr, false);
}

void WriteInitialization::addItemFlagsProperty(Item *item, const ZvHash<ZvString, DomProperty *> &properties,
                                               const char *propertyName, int column)
{
    using namespace language;
    const DomProperty *property = properties.value(zvText(propertyName), nullptr);
    if (!property || property->elemSet().isEmpty())
        return;
    ZvString value = property->elemSet();
    // Each name in the set needs its scope. In "AlignLeft|AlignTop" the replacement reaches the
    // second name, and the scope put in front on the next line reaches the first.
    value.replace(zvText("|"), zvText("|") + frameworkScope);
    addItemSetter(item, zvText(propertyName), column, frameworkScope + value, nullptr, false);
}

void WriteInitialization::addItemEnumProperty(Item *item, const ZvHash<ZvString, DomProperty *> &properties,
                                              const char *propertyName, int column)
{
    const DomProperty *property = properties.value(zvText(propertyName), nullptr);
    if (!property || property->elemEnum().isEmpty())
        return;
    addItemSetter(item, zvText(propertyName), column, language::frameworkScope + property->elemEnum(), nullptr, false);
}

// Gathers the properties that list, tree and table items have in common. The order of these calls
// is not the order of the output: among statements with the same guard addSetter puts the newest
// in front, so checkState is written ahead of the icon.
void WriteInitialization::addCommonItemProperties(Item *item, const ZvHash<ZvString, DomProperty *> &properties,
                                                  int column)
{
    // The values are built now, so their own statements come first.
    if (const DomProperty *icon = properties.value(zvText("icon"), nullptr))
        addItemSetter(item, zvText("icon"), column, iconOrPixmapExpression(icon), nullptr, false);
    addItemBrushProperty(item, properties, "foreground", column);
    addItemBrushProperty(item, properties, "background", column);
    // A "font" that holds no font has nothing to set.
    if (const DomProperty *font = properties.value(zvText("font"), nullptr)) {
        if (font->kind() == DomProperty::Font && font->elemFont())
            addItemSetter(item, zvText("font"), column, fontVariable(font->elemFont()), nullptr, false);
    }
    addItemFlagsProperty(item, properties, "textAlignment", column);
    addItemEnumProperty(item, properties, "checkState", column);
    addItemStringProperty(item, properties, "text", column, nullptr);
    addItemStringProperty(item, properties, "toolTip", column, "tooltip");
    addItemStringProperty(item, properties, "whatsThis", column, "whatsthis");
    addItemStringProperty(item, properties, "statusTip", column, "statustip");
}

// Builds one Item per record, with its children attached, and returns the top ones. They are
// allocated here and belong to the caller, who has to delete them.
ZvVector<WriteInitialization::Item *> WriteInitialization::treeWidgetItems(const ZvVector<DomItem *> &items)
{
    ZvVector<Item *> result;
    for (const DomItem *record : items) {
        Item *item = new Item(zvText("ZvTreeWidgetItem"), m_indent, m_output, *m_retranslateStream, m_driver);
        result.append(item);
        // Each "text" opens a column; what follows it belongs to that column.
        ZvHash<ZvString, DomProperty *> group;
        // The column starts at -1 and grows with each "text". For the sequence text, icon, text,
        // toolTip the first two belong to column 0 and the others to column 1. A group is handed
        // on when the next "text" arrives, and the last one after the loop.
        int column = -1;
        for (DomProperty *property : record->elemProperty()) {
            if (property->attrName() == ZvLatin1String("text")) {
                if (!group.isEmpty()) {
                    addCommonItemProperties(item, group, column);
                    group.clear();
                }
                ++column;
            }
            group.insert(property->attrName(), property);
        }
        addCommonItemProperties(item, group, column);
        // Flags concern the item as a whole, so they are written without a column; they are read
        // from the last group.
        addItemFlagsProperty(item, group, "flags", -1);
        // The recursion returns children whose setters are complete, as addChild needs them in
        // order to pass their guards up.
        for (Item *child : treeWidgetItems(record->elemItem()))
            item->addChild(child);
    }
    return result;
}

// Switches sorting off in retranslateUi while the texts are set. With sorting on, a new text could
// move its item, and the next lookup by position would find another one. The previous setting is
// saved in a variable whose name is returned. A view without items writes nothing and returns an
// empty name.
ZvString WriteInitialization::disableSorting(const DomWidget *widget, const ZvString &view)
{
    using namespace language;
    if (widget->elemItem().isEmpty())
        return ZvString();
    const ZvString guard = m_driver.uniqueName(zvText("__sortingEnabled"));
    ZvTextStream &stream = *m_retranslateStream;
    stream << '\n' << m_indent;
    if (!isPython())
        stream << "const bool ";
    stream << guard << " = " << view << memberAccess << "isSortingEnabled()" << statementEnd;
    stream << m_indent << view << memberAccess << "setSortingEnabled(" << boolLiteral(false) << ')' << statementEnd;
    return guard;
}

// Has to follow the statements that look items up by position. It tests the same condition as
// disableSorting, so an empty guard name is not written out.
void WriteInitialization::restoreSorting(const DomWidget *widget, const ZvString &view, const ZvString &guard)
{
    using namespace language;
    if (widget->elemItem().isEmpty())
        return;
    *m_retranslateStream << m_indent << view << memberAccess << "setSortingEnabled(" << guard << ')' << statementEnd
                         << '\n';
}

// Each entry is a local Item that writes its part of both functions at once. In setupUi it is
// created with the list as its parent and so takes the next position; in retranslateUi it is found
// as item(i). That part of the text stands between the two sorting statements.
void WriteInitialization::writeListItems(const DomWidget *list)
{
    using namespace language;
    const ZvVector<DomItem *> &items = list->elemItem();
    if (items.isEmpty())
        return;
    const ZvString view = m_driver.nameForWidget(list);
    const ZvString guard = disableSorting(list, view);
    for (int i = 0; i < items.size(); ++i) {
        const ZvHash<ZvString, DomProperty *> properties = propertiesByName(items.at(i)->elemProperty());
        Item item(zvText("ZvListWidgetItem"), m_indent, m_output, *m_retranslateStream, m_driver);
        addItemFlagsProperty(&item, properties, "flags", -1);
        addCommonItemProperties(&item, properties, -1);
        item.writeSetupUi(view, Item::ConstructEmptyItem);
        item.writeRetranslateUi(view + memberAccess + zvText("item(") + ZvString::number(i) + zvText(")"));
    }
    restoreSorting(list, view, guard);
}

void WriteInitialization::writeTreeItems(const DomWidget *tree)
{
    using namespace language;
    const ZvString view = m_driver.nameForWidget(tree);
    {
        // The header is a single item with one column per record, so the setters of the columns
        // are gathered in one Item before it is written.
        Item header(zvText("ZvTreeWidgetItem"), m_indent, m_output, *m_retranslateStream, m_driver);
        const ZvVector<DomColumn *> &columns = tree->elemColumn();
        for (int i = 0; i < columns.size(); ++i) {
            const ZvHash<ZvString, DomProperty *> properties = propertiesByName(columns.at(i)->elemProperty());
            addCommonItemProperties(&header, properties, i);
            const DomProperty *text = properties.value(zvText("text"), nullptr);
            // addItemStringProperty passes over an empty text, so a column with an empty title is
            // set here by a direct statement.
            if (text && text->elemString() && text->elemString()->text().isEmpty())
                m_output << m_indent << view << memberAccess << "headerItem()" << memberAccess << "setText(" << i
                         << ", " << emptyStringExpression << ')' << statementEnd;
        }
        // If just translated texts were collected, no header item is created and the tree keeps
        // its own. The texts are applied to headerItem() in either case, and setHeaderItem is
        // written when there is a new item to hand over.
        const ZvString headerVariable = header.writeSetupUi(ZvString(), Item::SkipEmptyItem);
        header.writeRetranslateUi(view + memberAccess + zvText("headerItem()"));
        if (!headerVariable.isEmpty())
            m_output << m_indent << view << memberAccess << "setHeaderItem(" << headerVariable << ')'
                     << statementEnd;
    }
    if (tree->elemItem().isEmpty())
        return;
    const ZvString guard = disableSorting(tree, view);
    // The top items are written and deleted one by one, and each takes its children with it. Their
    // position in the list is the index used with topLevelItem.
    const ZvVector<Item *> items = treeWidgetItems(tree->elemItem());
    for (int i = 0; i < items.size(); ++i) {
        items.at(i)->writeSetupUi(view, Item::ConstructEmptyItem);
        items.at(i)->writeRetranslateUi(view + memberAccess + zvText("topLevelItem(") + ZvString::number(i)
                                        + zvText(")"));
        delete items.at(i);
    }
    restoreSorting(tree, view, guard);
}

// Header cells and table cells are created without a parent and put in place by an explicit call.
// That call needs a variable, so AlwaysDeclareItem is used even for an item on which nothing is
// set in setupUi.
void WriteInitialization::writeTableItems(const DomWidget *table)
{
    using namespace language;
    const ZvString view = m_driver.nameForWidget(table);
    const bool python = isPython();
    // Serves columns and rows alike, given the names of the methods to use. For three records the
    // generated code raises the count to 3 if it is lower and leaves a higher one alone. This
    // comes first, so that the positions exist when the header items are set.
    auto headers = [&](const auto &records, const char *count, const char *setCount, const char *path,
                       const char *setHeader) {
        if (records.isEmpty())
            return;
        m_output << m_indent << "if (" << view << memberAccess << count << "() < " << records.size() << ')'
                 << (python ? ":" : "") << '\n'
                 << m_doubleIndent << view << memberAccess << setCount << '(' << records.size() << ')' << statementEnd;
        for (int i = 0; i < records.size(); ++i) {
            // A header without properties keeps its place.
            if (records.at(i)->elemProperty().isEmpty())
                continue;
            const ZvHash<ZvString, DomProperty *> properties = propertiesByName(records.at(i)->elemProperty());
            Item item(zvText("ZvTableWidgetItem"), m_indent, m_output, *m_retranslateStream, m_driver);
            addCommonItemProperties(&item, properties, -1);
            const ZvString itemVariable = item.writeSetupUi(ZvString(), Item::AlwaysDeclareItem);
            item.writeRetranslateUi(view + memberAccess + zvText(path) + zvText("(") + ZvString::number(i)
                                    + zvText(")"));
            m_output << m_indent << view << memberAccess << setHeader << '(' << i << ", " << itemVariable << ')'
                     << statementEnd;
        }
    };
    headers(table->elemColumn(), "columnCount", "setColumnCount", "horizontalHeaderItem", "setHorizontalHeaderItem");
    headers(table->elemRow(), "rowCount", "setRowCount", "verticalHeaderItem", "setVerticalHeaderItem");

    const ZvString guard = disableSorting(table, view);
    // A cell is written if it has a row, a column and at least one property. Cells that are
    // missing from the form are thus left empty in the table.
    for (const DomItem *cell : table->elemItem()) {
        if (!cell->hasAttrRow() || !cell->hasAttrColumn() || cell->elemProperty().isEmpty())
            continue;
        const ZvHash<ZvString, DomProperty *> properties = propertiesByName(cell->elemProperty());
        Item item(zvText("ZvTableWidgetItem"), m_indent, m_output, *m_retranslateStream, m_driver);
        addItemFlagsProperty(&item, properties, "flags", -1);
        addCommonItemProperties(&item, properties, -1);
        const ZvString itemVariable = item.writeSetupUi(ZvString(), Item::AlwaysDeclareItem);
        // Row 2 and column 0 give "2, 0". The same text is used for setItem in setupUi and for
        // item() in retranslateUi, so both mean the same cell.
        const ZvString position = ZvString::number(cell->attrRow()) + zvText(", ") + ZvString::number(cell->attrColumn());
        // The lookup finds the cell because setItem is written to setupUi ahead of its call to
        // retranslateUi.
        item.writeRetranslateUi(view + memberAccess + zvText("item(") + position + zvText(")"));
        m_output << m_indent << view << memberAccess << "setItem(" << position << ", " << itemVariable << ')'
                 << statementEnd;
    }
    restoreSorting(table, view, guard);
}

} // namespace CPP
