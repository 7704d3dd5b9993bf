#include "driver.h"

#include "formcompiler.h"
#include "language.h"
#include "messages.h"

#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "serialization/zvtextstream.h"

#include <algorithm>
#include <cstdio>

namespace {

bool isNonAsciiUpper(ZvChar c)
{
    return c.unicode() >= 0x80 && c.category() == ZvChar::Letter_Uppercase;
}

bool isNonAsciiDecimalDigit(ZvChar c)
{
    return c.unicode() >= 0x80 && c.category() == ZvChar::Number_DecimalDigit;
}

bool isAsciiDigit(ZvChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

bool isAsciiLetter(ZvChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

} // namespace

Driver::Driver() : stdoutStream(new ZvTextStream(stdout, ZvIODevice::WriteOnly | ZvIODevice::Text)), output(stdoutStream)
{
}

Driver::~Driver()
{
    delete stdoutStream;
}

ZvString Driver::identifierFromName(const ZvString &text)
{
    // Python reads identifiers in their compatibility form: "\uFB01le" is
    // "file" there, so its variables are made unique in that form.
    return identifier(text, language::targetLanguage() == TargetLanguage::Python);
}

ZvString Driver::identifier(const ZvString &text, bool compatibilityForm)
{
    ZvString result = text;
    const auto replaceOthers = [](ZvString &name) {
        ZvChar *units = name.data();
        for (int i = 0; i < name.size(); ++i) {
            const ZvChar c = units[i];
            // Other numbers ("\u00B2", "\u00BD") are no part of an identifier.
            const bool kept = isAsciiLetter(c) || isAsciiDigit(c)
                || (c.unicode() >= 0x80 && (c.isLetter() || c.category() == ZvChar::Number_DecimalDigit
                                            || c.category() == ZvChar::Number_Letter));
            if (!kept)
                units[i] = ZvChar(u'_');
        }
    };
    replaceOthers(result);
    if (compatibilityForm) {
        vela_string_normalize(&result, 3);
        replaceOthers(result);
    }
    // A variable cannot begin with a digit or be a word of the language.
    if (!result.isEmpty() && result.at(0).isDigit())
        result.insert(0, ZvChar(u'_'));
    if (language::isKeyword(result))
        result.append(ZvChar(u'_'));
    return result;
}

ZvString Driver::objectNameFromClass(const ZvString &className)
{
    ZvString name = className;
    if (name.startsWith(ZvLatin1String("Zv")))
        name.remove(0, 2);
    else if (name.startsWith(ZvLatin1String("K")))
        name.remove(0, 1);
    ZvChar *units = name.data();
    for (int i = 0; i < name.size(); ++i) {
        const ZvChar c = units[i];
        const bool upper = (c.unicode() >= 'A' && c.unicode() <= 'Z') || isNonAsciiUpper(c);
        if (!upper)
            break;
        units[i] = c.toLower();
    }
    return name;
}

ZvString Driver::UsedNames::take(const ZvString &base, bool *clashed)
{
    ZvString result = base;
    *clashed = names.contains(result);
    if (*clashed) {
        int number = nextNumber.value(base, 1);
        while (names.contains(result = base + ZvString::number(number)))
            ++number;
        nextNumber.insert(base, number + 1);
    }
    names.insert(result, true);
    return result;
}

ZvString Driver::baseName(const ZvString &name, bool compatibilityForm) const
{
    ZvString base = identifier(name, compatibilityForm);
    if (isReservedName(base))
        base.append(ZvChar(u'_'));
    return base;
}

ZvString Driver::respelledObjectName(const ZvString &name)
{
    if (language::targetLanguage() != TargetLanguage::Python)
        return ZvString();
    // ASCII is its own compatibility form.
    if (std::all_of(name.begin(), name.end(), [](ZvChar c) { return c.unicode() < 0x80; }))
        return ZvString();
    const ZvString spelled = baseName(name, false);
    if (spelled == baseName(name, true))
        return ZvString();
    // The object keeps the name C++ gives it; only the variable changes.
    // That name and its numbered forms are no compatibility forms, so only
    // the object names of this kind can be in their way.
    bool clashed;
    return m_usedObjectNames.take(spelled, &clashed);
}

ZvString Driver::variableFor(const ZvString &name, const ZvString &className, const ZvString &respelledObject)
{
    const bool python = language::targetLanguage() == TargetLanguage::Python;
    bool clashed;
    const ZvString result = m_usedNames.take(baseName(name, python), &clashed);
    if (!respelledObject.isEmpty())
        m_respelledObjectNames.insert(result, respelledObject);
    if (clashed && !className.isEmpty()) {
        printFormgenError(formgenMessage("%1: Warning: The name '%2' (%3) is already in use, defaulting to '%4'.\n",
                                         { inputDisplayName(), name, className, result }));
    }
    return result;
}

ZvString Driver::uniqueName(const ZvString &name, const ZvString &className)
{
    if (name.isEmpty()) {
        const ZvString candidate = className.isEmpty() ? ZvString::fromLatin1("var") : objectNameFromClass(className);
        return uniqueName(candidate);
    }
    return variableFor(name, className, respelledObjectName(name));
}

ZvString Driver::objectNameOf(const ZvString &variable) const
{
    return m_respelledObjectNames.isEmpty() ? variable : m_respelledObjectNames.value(variable, variable);
}

bool Driver::hasDeferredNames() const
{
    return !(m_widgetNames.deferred.isEmpty() && m_spacerNames.deferred.isEmpty() && m_layoutNames.deferred.isEmpty()
             && m_actionGroupNames.deferred.isEmpty() && m_buttonGroupNames.deferred.isEmpty()
             && m_actionNames.deferred.isEmpty());
}

bool Driver::isReservedName(const ZvString &name) const
{
    // The generated functions, the null macro, and the method's own object
    // in Python: reserved in both languages, so that both name alike.
    static const char *const reserved[] = { "setupUi", "retranslateUi", "NULL", "self" };
    for (const char *word : reserved) {
        if (name == ZvLatin1String(word))
            return true;
    }
    // The framework's names and macros, which a member or the form's
    // parameter would hide or break.
    if (language::isReservedObjectName(name))
        return true;
    return !m_generatedClassName.isEmpty() && name == m_generatedClassName;
}

template <typename Record>
ZvString Driver::nameFor(NameTable<Record> &table, const Record *record, const ZvString &className,
                         bool withMemberPrefix)
{
    const auto found = table.names.constFind(record);
    if (found != table.names.constEnd())
        return found.value();
    const ZvString &given = record->attrName();
    ZvString objectName;
    if (!table.deferred.isEmpty() && table.deferred.contains(record)) {
        const Deferred waiting = table.deferred.take(record);
        objectName = waiting.objectName;
        withMemberPrefix = waiting.withMemberPrefix;
    } else {
        if (!table.firstByName.contains(given))
            table.firstByName.insert(given, record);
        if (!given.isEmpty())
            objectName = respelledObjectName(given);
        if (!objectName.isEmpty() && m_deferringRespelled) {
            table.deferred.insert(record, { objectName, withMemberPrefix });
            return ZvString();
        }
    }
    ZvString name = given.isEmpty() ? uniqueName(given, className) : variableFor(given, className, objectName);
    if (withMemberPrefix)
        name = language::selfPrefix + name;
    table.names.insert(record, name);
    return name;
}

ZvString Driver::nameForWidget(const DomWidget *widget)
{
    return nameFor(m_widgetNames, widget, widget->attrClass(), !m_widgetNames.isEmpty());
}

ZvString Driver::nameForSpacer(const DomSpacer *spacer)
{
    return nameFor(m_spacerNames, spacer, ZvStringLiteral(u"ZvSpacerItem"), true);
}

ZvString Driver::nameForLayout(const DomLayout *layout)
{
    return nameFor(m_layoutNames, layout, layout->attrClass(), true);
}

ZvString Driver::nameForActionGroup(const DomActionGroup *actionGroup)
{
    return nameFor(m_actionGroupNames, actionGroup, ZvStringLiteral(u"ZvActionGroup"), true);
}

ZvString Driver::nameForAction(const DomAction *action)
{
    return nameFor(m_actionNames, action, ZvStringLiteral(u"ZvAction"), true);
}

ZvString Driver::nameForButtonGroup(const DomButtonGroup *buttonGroup)
{
    return nameFor(m_buttonGroupNames, buttonGroup, ZvStringLiteral(u"ZvButtonGroup"), true);
}

ZvString Driver::nameForLayoutItem(const DomLayoutItem *item)
{
    switch (item->kind()) {
    case DomLayoutItem::Widget:
        return item->elemWidget() ? nameForWidget(item->elemWidget()) : ZvString();
    case DomLayoutItem::Layout:
        return item->elemLayout() ? nameForLayout(item->elemLayout()) : ZvString();
    case DomLayoutItem::Spacer:
        return item->elemSpacer() ? nameForSpacer(item->elemSpacer()) : ZvString();
    case DomLayoutItem::Unknown:
        break;
    }
    return ZvString();
}

ZvString Driver::connectionVariable(const ZvString &connection)
{
    const auto found = m_connectionNames.constFind(connection);
    if (found != m_connectionNames.constEnd())
        return found.value();
    const ZvString name = uniqueName(connection + ZvLatin1String("Connection"));
    m_connectionNames.insert(connection, name);
    return name;
}

const DomWidget *Driver::findWidgetByName(const ZvString &name) const
{
    return m_widgetNames.firstByName.value(name, static_cast<const DomWidget *>(nullptr));
}

const DomActionGroup *Driver::findActionGroupByName(const ZvString &name) const
{
    return m_actionGroupNames.firstByName.value(name, static_cast<const DomActionGroup *>(nullptr));
}

const DomAction *Driver::findActionByName(const ZvString &name) const
{
    return m_actionNames.firstByName.value(name, static_cast<const DomAction *>(nullptr));
}

const DomButtonGroup *Driver::findButtonGroupByName(const ZvString &name) const
{
    return m_buttonGroupNames.firstByName.value(name, static_cast<const DomButtonGroup *>(nullptr));
}

ZvString Driver::variableOfWidgetNamed(const ZvString &name) const
{
    const DomWidget *widget = findWidgetByName(name);
    return widget ? m_widgetNames.names.value(widget) : ZvString();
}

ZvString Driver::headerGuardName(const ZvString &fileName)
{
    if (fileName.isEmpty())
        return headerGuardName(ZvString::fromLatin1("noname"));
    ZvString base = ZvFileInfo(fileName).baseName();
    if (!base.isEmpty() && (isAsciiDigit(base.at(0)) || isNonAsciiDecimalDigit(base.at(0))))
        base.insert(0, ZvChar(u'_'));
    ZvString guard;
    for (const ZvChar c : base) {
        const ZvChar upper = c.toUpper();
        if (isAsciiLetter(upper) || isAsciiDigit(c) || c == ZvChar(u'_') || isNonAsciiDecimalDigit(c))
            guard += c;
        else
            {
            guard += ZvChar(u'_');
            guard += ZvString::number(uint(c.unicode()), 16);
            guard += ZvChar(u'_');
        }
    }
    guard = guard.toUpper();
    guard += ZvLatin1String("_H");
    return guard;
}

ZvString Driver::headerGuard() const
{
    if (!options.outputFile.isEmpty())
        return headerGuardName(options.outputFile);
    return headerGuardName(ZvLatin1String("ui_") + options.inputFile);
}

ZvString Driver::inputDisplayName() const
{
    return inputFileDisplayName(options);
}

bool Driver::compileFile(const ZvString &inputFile, ZvTextStream *stream)
{
    ZvFile input;
    if (!openFormInput(input, inputFile))
        return false;
    options.inputFile = inputFile;
    ZvTextStream *const remembered = output;
    ZvTextStream *created = nullptr;
    if (stream) {
        output = stream;
    } else {
        created = new ZvTextStream(stdout, ZvIODevice::WriteOnly | ZvIODevice::Text);
        output = created;
    }
    bool compiled;
    {
        FormCompiler compiler(this);
        compiled = compiler.compileDevice(&input);
    }
    input.close();
    delete created;
    output = remembered;
    return compiled;
}

bool Driver::listDependencies(const ZvString &inputFile)
{
    options.inputFile = inputFile;
    FormCompiler compiler(this);
    return compiler.listDependencies();
}
