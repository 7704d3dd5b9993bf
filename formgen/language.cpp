/*
 * Supplies the pieces of source text that a form's generated code is built from, in C++ or Python:
 * operators, literals, escapes, function heads, connect calls, enumerator names and reserved-word
 * tests. setTargetLanguage stores the chosen language and fills a set of shared token strings; the
 * writers then branch on that stored language at each call. It therefore has to run before any
 * output that uses the tokens, and a change between two calls changes the syntax from there on.
 * Some functions write to the caller's stream, while others return text that the caller places
 * itself. Most writers leave the statement end to the caller, who can add statementEnd.
 */
#include "language.h"

#include "global/zvlogging.h"
#include "serialization/zvtextstream.h"
#include "tools/zvset.h"

#include <cmath>
#include <cstring>
#include <string>

namespace language {

// Tokens of the current language, shared by all code that writes output. They are empty until
// setTargetLanguage runs, even for C++, although currentLanguage already starts as Cpp. An empty
// value afterwards is deliberate: C++ has no selfPrefix and Python no constructPrefix, so callers
// can write them unconditionally.
ZvString memberAccess;
ZvString nullValue;
ZvString constructPrefix;
ZvString frameworkScope;
ZvString scopeSeparator;
ZvString selfPrefix;
ZvString statementEnd;
ZvString emptyStringExpression;

// These stay the same whichever language is set; boolLiteral hands out the last two without
// building a new string from Latin-1 on each call.
const ZvString cppScope = ZvString::fromLatin1("::");
const ZvString cppTrue = ZvString::fromLatin1("true");
const ZvString cppFalse = ZvString::fromLatin1("false");

namespace {

TargetLanguage currentLanguage = TargetLanguage::Cpp;

// C++20's keywords and alternative tokens.
const char *const cppWords[] = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
    "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
    "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete",
    "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
    "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
    "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
    "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct",
    "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
    "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq",
};

// Matching is case-sensitive, so "True" is reserved here while "true" is reserved only in the C++
// list.
const char *const pythonWords[] = {
    "False", "None", "True", "and", "as", "assert", "async", "await", "break", "class", "continue", "def",
    "del", "elif", "else", "except", "finally", "for", "from", "global", "if", "import", "in", "is", "lambda",
    "nonlocal", "not", "or", "pass", "raise", "return", "try", "while", "with", "yield",
};

// The framework's own names that are no keywords: the namespace, the
// id-based translation function, the builtins and the standard namespace the
// code calls, the macros the header uses. Its classes and macros are also
// every name of its prefixes (below).
struct FrameworkNameRow
{
    const char *name;
    ReservedKind kind;
};
// Searched after the keywords. In C++ "float" has already matched as a keyword, so its row matters
// for Python, where realLiteral writes float("nan") and a variable of that name would hide the
// builtin. SIGNAL and SLOT are the macros writeConnect puts into C++ output.
const FrameworkNameRow frameworkNames[] = {
    { "Vela", ReservedKind::FrameworkName },      { "velaTrId", ReservedKind::FrameworkName },
    { "std", ReservedKind::FrameworkName },       { "float", ReservedKind::FrameworkName },
    { "SIGNAL", ReservedKind::FrameworkMacro },   { "SLOT", ReservedKind::FrameworkMacro },
};

// One enumerator: its number and the unqualified name to be written. The lookups return the name
// pointer itself, which refers to a string literal and so stays valid for the whole run.
struct EnumRow
{
    int value;
    const char *name;
};

// areaName picks rows by position, so the order of this table and of dockAreas must match its
// switch; reordering rows would silently give wrong names.
const EnumRow toolBarAreas[] = { { 0, "NoToolBarArea" },  { 1, "LeftToolBarArea" },   { 2, "RightToolBarArea" },
                                 { 4, "TopToolBarArea" }, { 8, "BottomToolBarArea" }, { 15, "AllToolBarAreas" } };
// Found by value, so the order is free except for the fallback: sizePolicyName passes row index 3,
// which must remain "Preferred".
const EnumRow sizePolicies[] = { { 0, "Fixed" },    { 1, "Minimum" },   { 4, "Maximum" }, { 5, "Preferred" },
                                 { 3, "MinimumExpanding" }, { 7, "Expanding" }, { 13, "Ignored" } };
const EnumRow dockAreas[] = { { 0, "NoDockWidgetArea" },  { 1, "LeftDockWidgetArea" },   { 2, "RightDockWidgetArea" },
                              { 4, "TopDockWidgetArea" }, { 8, "BottomDockWidgetArea" }, { 15, "AllDockWidgetAreas" } };
// Row 0 is the fallback that paletteRoleName passes, so "WindowText" has to stay first.
const EnumRow paletteRoles[] = { { 0, "WindowText" },     { 1, "Button" },          { 2, "Light" },
                                 { 3, "Midlight" },       { 4, "Dark" },            { 5, "Mid" },
                                 { 6, "Text" },           { 7, "BrightText" },      { 8, "ButtonText" },
                                 { 9, "Base" },           { 10, "Window" },         { 11, "Shadow" },
                                 { 12, "Highlight" },     { 13, "HighlightedText" }, { 14, "Link" },
                                 { 15, "LinkVisited" },   { 16, "AlternateBase" },  { 17, "NoRole" },
                                 { 18, "ToolTipBase" },   { 19, "ToolTipText" },    { 20, "PlaceholderText" } };

// An unknown value does not stop the generation: it is reported as a warning and the default name
// is written in its place.
const char *invalidEnumeration(int value, const char *defaultName)
{
    ZvMessageLogger(nullptr, 0, nullptr, "default")
        .warning("formgen: Warning: Invalid enumeration value %d, defaulting to %s", value, defaultName);
    return defaultName;
}

// The areas' values are flags: 0, 1, 2, 4, 8 and all of them.
const char *areaName(const EnumRow (&rows)[6], int value)
{
    switch (value) {
    case 0: return rows[0].name;
    case 1: return rows[1].name;
    case 2: return rows[2].name;
    case 4: return rows[3].name;
    case 8: return rows[4].name;
    case 15: return rows[5].name;
    default: return invalidEnumeration(value, rows[0].name);
    }
}

// Linear search for tables whose values are not flags. defaultRow is an index into the table, not
// an enumeration value: for sizePolicies, 3 means the row holding value 5.
template <size_t N> const char *searchedName(const EnumRow (&rows)[N], int value, int defaultRow)
{
    for (const EnumRow &row : rows) {
        if (row.value == value)
            return row.name;
    }
    return invalidEnumeration(value, rows[defaultRow].name);
}

// C++ output keeps the name as it is. For Python each "::" is replaced, so "A::B" becomes "A_B"
// through flattenScope and "A.B" through scopeToDot. The copy is needed because replace changes
// the string it is called on.
ZvString replacedScope(const ZvString &name, const char *replacement)
{
    if (currentLanguage != TargetLanguage::Python)
        return name;
    ZvString copy = name;
    return copy.replace(ZvLatin1String("::"), ZvLatin1String(replacement));
}

// Reduces a signature to its bare name, as "clicked(bool)" to "clicked"; text without a
// parenthesis comes back whole.
ZvString cutAtParenthesis(const ZvString &signature)
{
    const int open = signature.indexOf(ZvChar(u'('));
    return open < 0 ? signature : signature.left(open);
}

} // namespace

TargetLanguage targetLanguage()
{
    return currentLanguage;
}

// Each case must assign every token, including the empty ones, or a switch from one language to
// the other would leave the former language's text behind.
void setTargetLanguage(TargetLanguage language)
{
    currentLanguage = language;
    switch (language) {
    case TargetLanguage::Cpp:
        memberAccess = ZvString::fromLatin1("->");
        nullValue = ZvString::fromLatin1("nullptr");
        constructPrefix = ZvString::fromLatin1("new ");
        frameworkScope = ZvString::fromLatin1("Vela::");
        scopeSeparator = ZvString::fromLatin1("::");
        selfPrefix = ZvString();
        statementEnd = ZvString::fromLatin1(";\n");
        emptyStringExpression = ZvString::fromLatin1("ZvString()");
        break;
    case TargetLanguage::Python:
        memberAccess = ZvString::fromLatin1(".");
        nullValue = ZvString::fromLatin1("None");
        constructPrefix = ZvString();
        frameworkScope = ZvString::fromLatin1("Vela.");
        scopeSeparator = ZvString::fromLatin1(".");
        selfPrefix = ZvString::fromLatin1("self.");
        statementEnd = ZvString::fromLatin1("\n");
        emptyStringExpression = ZvString::fromLatin1("\"\"");
        break;
    }
}

// Gives access to the static table itself. It has no terminating null, so the caller must stop at
// the stored count, and count must point to a valid int.
const char *const *cppKeywords(int *count)
{
    *count = int(sizeof cppWords / sizeof *cppWords);
    return cppWords;
}

const char *const *pythonKeywords(int *count)
{
    *count = int(sizeof pythonWords / sizeof *pythonWords);
    return pythonWords;
}

bool isKeyword(const ZvString &word)
{
    // Asked once per variable name: a set, not a scan of the list.
    static const auto makeSet = [](const char *const *words, int count) {
        ZvSet<ZvString> set;
        for (int i = 0; i < count; ++i)
            set.insert(ZvString::fromLatin1(words[i]));
        return set;
    };
    // Both sets are built on the first call, whichever language is current, so a later language
    // change needs no rebuilding.
    static const ZvSet<ZvString> cppSet = makeSet(cppWords, int(sizeof cppWords / sizeof *cppWords));
    static const ZvSet<ZvString> pythonSet = makeSet(pythonWords, int(sizeof pythonWords / sizeof *pythonWords));
    // The longest entry in either list, "reinterpret_cast", has exactly 16 characters, so longer
    // words are rejected without a lookup. Adding a longer keyword means raising this limit.
    if (word.isEmpty() || word.size() > 16)
        return false;
    return (currentLanguage == TargetLanguage::Python ? pythonSet : cppSet).contains(word);
}

// Classifies by the first match: keyword, listed name, then prefix. Only the keyword step depends
// on the current language.
ReservedKind reservedKind(const ZvString &word)
{
    if (isKeyword(word))
        return ReservedKind::Keyword;
    for (const FrameworkNameRow &row : frameworkNames) {
        if (word == ZvLatin1String(row.name))
            return row.kind;
    }
    // The framework's macros begin with "VELA_" or "ZV_", its classes with
    // "Zv" and a capital.
    if (word.startsWith(ZvLatin1String("VELA_")) || word.startsWith(ZvLatin1String("ZV_")))
        return ReservedKind::FrameworkMacro;
    // The size test comes first because at(2) needs a third character. "ZvWidget" is a framework
    // name, while "Zv" alone and "Zvezda" are ordinary words.
    if (word.size() > 2 && word.startsWith(ZvLatin1String("Zv")) && word.at(2).unicode() >= 'A'
        && word.at(2).unicode() <= 'Z')
        return ReservedKind::FrameworkName;
    return ReservedKind::None;
}

// The stricter of the two tests: it also refuses framework names, and macros in both languages.
// "Vela" is refused here but passes isReservedWord.
bool isReservedObjectName(const ZvString &word)
{
    return reservedKind(word) != ReservedKind::None;
}

// Macros count only for C++, where the preprocessor would replace the word; "SLOT" is reserved
// there and free in Python.
bool isReservedWord(const ZvString &word)
{
    const ReservedKind kind = reservedKind(word);
    return kind == ReservedKind::Keyword || (kind == ReservedKind::FrameworkMacro && currentLanguage == TargetLanguage::Cpp);
}

void configGuardExpr(ZvTextStream &stream, const char *feature)
{
    stream << "VELA_CONFIG(" << feature << ')';
}

void writeConfigGuardBegin(ZvTextStream &stream, const char *feature)
{
    stream << "#if ";
    configGuardExpr(stream, feature);
    stream << '\n';
}

// Must get the same feature as the matching begin, since the name is repeated in the comment after
// #endif.
void writeConfigGuardEnd(ZvTextStream &stream, const char *feature)
{
    stream << "#endif // ";
    configGuardExpr(stream, feature);
    stream << '\n';
}

ZvString flattenScope(const ZvString &name)
{
    return replacedScope(name, "_");
}

ZvString scopeToDot(const ZvString &name)
{
    return replacedScope(name, ".");
}

const char *toolBarAreaName(int value)
{
    return areaName(toolBarAreas, value);
}

const char *sizePolicyName(int value)
{
    return searchedName(sizePolicies, value, 3);
}

const char *dockWidgetAreaName(int value)
{
    return areaName(dockAreas, value);
}

const char *paletteRoleName(int value)
{
    return searchedName(paletteRoles, value, 0);
}

// Writes a backslash, the optional letter and the value padded with zeros, then returns the number
// of characters for the caller's line count. For value 233, base 8, 3 digits and no letter it
// writes \351 and returns 4. The count is right only if the value fits in the given digits.
int writeEscape(ZvTextStream &stream, uint value, int base, int digits, char letter)
{
    const ZvChar pad = stream.padChar();
    const int width = stream.fieldWidth();
    const ZvTextStream::FieldAlignment alignment = stream.fieldAlignment();
    const int oldBase = stream.integerBase();
    stream << '\\';
    if (letter)
        stream << letter;
    // Set only after the backslash and letter are out, since the field width would otherwise pad
    // each of those with zeros too. All four settings are put back below because the stream
    // belongs to the caller.
    stream.setPadChar(ZvChar(u'0'));
    stream.setFieldWidth(digits);
    stream.setFieldAlignment(ZvTextStream::AlignRight);
    stream.setIntegerBase(base);
    stream << value;
    stream.setIntegerBase(oldBase);
    stream.setFieldAlignment(alignment);
    stream.setFieldWidth(width);
    stream.setPadChar(pad);
    return letter ? digits + 2 : digits + 1;
}

namespace {

// writeEscape's text, into the literal being built.
int appendEscape(std::string &out, uint value, int base, int digits, char letter)
{
    static const char digitChars[] = "0123456789abcdef";
    out += '\\';
    if (letter)
        out += letter;
    char reversed[32];
    int length = 0;
    // Digits come out lowest first and are reversed below. The body runs at least once so that 0
    // yields a digit. Value 10 in base 8 gives 2, then 1; one zero of padding makes it \012. The
    // buffer holds 32 digits, enough for a 32-bit value even in base 2.
    do {
        reversed[length++] = digitChars[value % uint(base)];
        value /= uint(base);
    } while (value && length < 32);
    for (int pad = length; pad < digits; ++pad)
        out += '0';
    while (length)
        out += reversed[--length];
    return letter ? digits + 2 : digits + 1;
}

} // namespace

// Returns a complete quoted literal, possibly spread over several lines as adjacent pieces that
// the target language joins. wrapUtf8 has an effect only in C++, where the bytes need decoding;
// Python gets Unicode escapes instead.
ZvString stringLiteral(const ZvString &text, const ZvString &indent, bool wrapUtf8)
{
    // Built in memory and made a string once: a literal is written for
    // nearly every statement.
    const bool python = currentLanguage == TargetLanguage::Python;
    std::string out;
    if (python)
        out += 'u';
    else if (wrapUtf8)
        out += "ZvString::fromUtf8(";
    out += '"';
    int count = 0;
    bool afterQuestionMark = false;
    // One unit of the text: a byte of its UTF-8 form in C++, a UTF-16 unit
    // (or a whole character above U+FFFF) in Python.
    auto writeUnit = [&](uint unit) {
        // Two question marks start a trigraph in C++ before the literal is
        // read (two and a slash make a backslash): the second one is escaped.
        const bool trigraph = !python && unit == '?' && afterQuestionMark;
        afterQuestionMark = unit == '?';
        if (trigraph) {
            out += "\\?";
            count += 2;
        } else if (unit == '"') {
            out += "\\\"";
            count += 2;
        } else if (unit == '\\') {
            out += "\\\\";
            count += 2;
        } else if (unit == '\n') {
            // Ends the piece after the escaped line break and opens another on the next line, so
            // the output is laid out like the text. The count goes on: only splitIfLong resets it.
            out += "\\n\"\n\"";
            count += 5;
        } else if (unit == '\r') {
            // dropped
        } else if (unit >= 0x10000) {
            count += appendEscape(out, unit, 16, 8, 'U');
        } else if (unit >= 0x80) {
            // C++ bytes are written in octal because such an escape ends after three digits, while
            // a hexadecimal one would swallow following characters such as "a" or "1". U+00E9 is
            // the bytes C3 A9 and becomes \303\251.
            count += python ? appendEscape(out, unit, 16, 4, 'u') : appendEscape(out, unit, 8, 3, 0);
        } else {
            out += char(unit);
            ++count;
        }
    };
    // Starts a new piece once more than 1024 characters have been written since the last split,
    // indented twice. It runs between whole units, so no escape is cut, and does nothing after the
    // last unit, which avoids an empty piece at the end.
    auto splitIfLong = [&](bool moreFollow) {
        if (moreFollow && count > 1024) {
            const ZvByteArray indentBytes = indent.toUtf8();
            out += "\"\n";
            out.append(indentBytes.constData(), size_t(indentBytes.size()));
            out.append(indentBytes.constData(), size_t(indentBytes.size()));
            out += '"';
            count = 0;
        }
    };
    if (python) {
        const ZvChar *units = text.constData();
        const int size = text.size();
        for (int i = 0; i < size; ++i) {
            uint unit = units[i].unicode();
            // A pair is one character to Python 3: two escapes would be two
            // lone surrogates there.
            if (ZvChar::isHighSurrogate(unit) && i + 1 < size && ZvChar::isLowSurrogate(units[i + 1].unicode()))
                unit = ZvChar::surrogateToUcs4(ushort(unit), units[++i].unicode());
            writeUnit(unit);
            splitIfLong(i + 1 < size);
        }
    } else {
        const ZvByteArray bytes = text.toUtf8();
        const int size = bytes.size();
        for (int i = 0; i < size; ++i) {
            writeUnit(uchar(bytes.at(i)));
            splitIfLong(i + 1 < size);
        }
    }
    out += '"';
    if (!python && wrapUtf8)
        out += ')';
    return ZvString::fromUtf8(out.data(), int(out.size()));
}

void writeStringLiteral(ZvTextStream &stream, const ZvString &text, const ZvString &indent, bool wrapUtf8)
{
    stream << stringLiteral(text, indent, wrapUtf8);
}

bool isNonFinite(double value)
{
    return std::isnan(value) || std::isinf(value);
}

// Tries the requested format first and adds digits only if the text does not read back as the same
// value. With 'f' and precision 2, 0.5 is kept at once, but 0.123 gives "0.12" and is written
// again with more digits.
ZvString realLiteral(double value, char format, int precision, RealType type)
{
    const bool isFloat = type == RealType::Float;
    if (isNonFinite(value)) {
        const bool nan = std::isnan(value);
        if (currentLanguage == TargetLanguage::Python)
            return ZvString::fromLatin1(nan ? "float(\"nan\")" : value < 0 ? "float(\"-inf\")" : "float(\"inf\")");
        // The generated C++ needs the <limits> header for this text. A NaN gets no sign.
        ZvString text = ZvString::fromLatin1(value < 0 && !nan ? "-std::numeric_limits<" : "std::numeric_limits<");
        text += ZvLatin1String(isFloat ? "float>::" : "double>::");
        text += ZvLatin1String(nan ? "quiet_NaN()" : "infinity()");
        return text;
    }
    // For Float both sides are narrowed before comparing, so a float 0.1 held in a double is
    // satisfied by "0.1" and does not get the extra digits of its double form.
    const auto keeps = [&](const ZvString &text) {
        const double back = text.toDouble();
        return isFloat ? float(back) == float(value) : back == value;
    };
    if (value == 0 && std::signbit(value)) {
        // A negative zero keeps its sign, and stays a real: "-0" would be
        // the integer 0 in both languages.
        return format == 'f' ? ZvLatin1String("-") + ZvString::number(0.0, 'f', precision) : ZvString::fromLatin1("-0.0");
    }
    ZvString text = ZvString::number(value, format, precision);
    const int shortest = format == 'f' ? (isFloat ? 6 : 15) : precision + 1;
    // Goes up one digit at a time and stops at the first text that reads back. 17 significant
    // digits are enough to identify any double, so there is no need to go further.
    for (int digits = shortest; !keeps(text) && digits <= 17; ++digits)
        text = ZvString::number(value, 'g', digits);
    return text;
}

// A zero or negative count writes nothing.
void writeRepeated(ZvTextStream &stream, Repeat repeat)
{
    for (int i = 0; i < repeat.count; ++i)
        stream << repeat.character;
}

// In Python the parameter's type and the return type are dropped and "self" is put first. In C++ a
// null returnType means void.
void writeFunctionStart(ZvTextStream &stream, const FunctionHead &head)
{
    if (currentLanguage == TargetLanguage::Python) {
        stream << "def " << head.name << "(self, " << head.parameterName << "):\n";
        return;
    }
    stream << (head.returnType ? head.returnType : "void") << ' ' << head.name << '(' << head.parameterType;
    // A type ending in a letter needs a space before the name, as "int value"; one ending in "*"
    // or "&" does not. The empty check protects the index size() - 1.
    if (!head.parameterType.isEmpty() && head.parameterType.at(head.parameterType.size() - 1).isLetter())
        stream << ' ';
    stream << head.parameterName << ")\n" << head.indent << "{\n";
}

void writeFunctionEnd(ZvTextStream &stream, const char *name)
{
    if (currentLanguage == TargetLanguage::Python)
        stream << "# " << name << "\n\n";
    else
        stream << "} // " << name << "\n\n";
}

// With argumentsFollow the parenthesis stays open, and the caller must write the arguments and
// close it. Without them C++ gets no parentheses at all, since "Type name()" would declare a
// function; Python needs the empty pair to make the call.
void writeConstruction(ZvTextStream &stream, const ZvString &className, const ZvString &variableName,
                       bool argumentsFollow)
{
    if (currentLanguage == TargetLanguage::Python) {
        stream << variableName << " = " << className << '(';
        if (!argumentsFollow)
            stream << ')';
        return;
    }
    stream << className << ' ' << variableName;
    if (argumentsFollow)
        stream << '(';
}

// C++ keeps the full signatures because SIGNAL and SLOT turn them into text matched at run time.
// Python connects through attributes, so the argument lists are cut off: "clicked(bool)" gives
// object.clicked.connect(...).
void writeConnect(ZvTextStream &stream, const SignalSlot &sender, const SignalSlot &receiver)
{
    if (currentLanguage == TargetLanguage::Python) {
        stream << sender.object << '.' << cutAtParenthesis(sender.signature) << ".connect(" << receiver.object << '.'
               << cutAtParenthesis(receiver.signature) << ')';
        return;
    }
    stream << "ZvObject::connect(" << sender.object << ", SIGNAL(" << sender.signature << "), " << receiver.object
           << ", SLOT(" << receiver.signature << "))";
}

ZvString boolLiteral(bool value)
{
    if (currentLanguage == TargetLanguage::Python)
        return ZvString::fromLatin1(value ? "True" : "False");
    return value ? cppTrue : cppFalse;
}

// Empty names are skipped here and in writeNamespaceClose alike, so both must get the same list
// for the braces to balance.
void writeNamespaceOpen(ZvTextStream &stream, const ZvStringList &names)
{
    for (const ZvString &name : names) {
        if (!name.isEmpty())
            stream << "namespace " << name << " {\n";
    }
}

void writeNamespaceClose(ZvTextStream &stream, const ZvStringList &names)
{
    // Runs backwards so that the innermost namespace closes first: for A, B the closing comments
    // name B, then A.
    for (int i = names.size() - 1; i >= 0; --i) {
        if (!names.at(i).isEmpty())
            stream << "} // namespace " << names.at(i) << '\n';
    }
}

} // namespace language
