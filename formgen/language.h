// The target language of the generated code (C++ or Python): the token texts
// every writer inserts, the writers of the constructs whose shape differs
// between the two, and the enumerator names of a few framework values.
#ifndef FORMGEN_LANGUAGE_H
#define FORMGEN_LANGUAGE_H

#include "text/zvstring.h"
#include "text/zvstringlist.h"

class ZvTextStream;

enum class TargetLanguage { Cpp = 0, Python = 1 };

namespace language {

// The eight tokens; set by setTargetLanguage.
extern ZvString memberAccess;
extern ZvString nullValue;
extern ZvString constructPrefix;
extern ZvString frameworkScope;
extern ZvString scopeSeparator;
extern ZvString selfPrefix;
extern ZvString statementEnd;
extern ZvString emptyStringExpression;

extern const ZvString cppScope; // "::"
extern const ZvString cppTrue;
extern const ZvString cppFalse;

TargetLanguage targetLanguage();
void setTargetLanguage(TargetLanguage language);

// The generated code's keywords of the current language, which no variable
// may be called.
bool isKeyword(const ZvString &word);
const char *const *cppKeywords(int *count);
const char *const *pythonKeywords(int *count);

// What a name is to the generated code besides a name of the form: a keyword
// of the current language, a macro of the framework (in C++), or one of the
// framework's classes, namespaces and functions and the builtins the code
// calls.
enum class ReservedKind { None, Keyword, FrameworkMacro, FrameworkName };
ReservedKind reservedKind(const ZvString &word);
// A name no object may take: any reserved kind. The framework's names are
// kept free in both languages, so that both name an object alike.
bool isReservedObjectName(const ZvString &word);
// A name that cannot stand where the form's own names go into the code as
// they are (classes, modules, enumerators, page ids, methods, signals): a
// keyword or a macro of the current language.
bool isReservedWord(const ZvString &word);

void configGuardExpr(ZvTextStream &stream, const char *feature);
void writeConfigGuardBegin(ZvTextStream &stream, const char *feature);
void writeConfigGuardEnd(ZvTextStream &stream, const char *feature);

ZvString flattenScope(const ZvString &name);
ZvString scopeToDot(const ZvString &name);

const char *toolBarAreaName(int value);
const char *sizePolicyName(int value);
const char *dockWidgetAreaName(int value);
const char *paletteRoleName(int value);

void writeStringLiteral(ZvTextStream &stream, const ZvString &text, const ZvString &indent, bool wrapUtf8);
// The same literal as a string.
ZvString stringLiteral(const ZvString &text, const ZvString &indent, bool wrapUtf8);

enum class RealType { Double, Float };
// A number of the form in the format and precision of ZvString::number, as
// the target language writes it: infinities and NaN by name (C++ needs
// <limits> then), and a fixed form that would round the value away in the
// shortest exponent form that keeps it.
ZvString realLiteral(double value, char format, int precision, RealType type = RealType::Double);
bool isNonFinite(double value);
// A backslash, the letter (when not 0) and the value in the base, zero-padded
// to digits; the stream's formatting is restored. The characters written.
int writeEscape(ZvTextStream &stream, uint value, int base, int digits, char letter = 0);

struct Repeat
{
    int count;
    char character;
};
void writeRepeated(ZvTextStream &stream, Repeat repeat);

struct FunctionHead
{
    const char *name = nullptr;
    ZvString parameterType;
    ZvString parameterName;
    ZvString indent;
    const char *returnType = nullptr; // null: void
};
void writeFunctionStart(ZvTextStream &stream, const FunctionHead &head);
void writeFunctionEnd(ZvTextStream &stream, const char *name);

void writeConstruction(ZvTextStream &stream, const ZvString &className, const ZvString &variableName,
                       bool argumentsFollow);

struct SignalSlot
{
    ZvString object;
    ZvString signature;
};
void writeConnect(ZvTextStream &stream, const SignalSlot &sender, const SignalSlot &receiver);

ZvString boolLiteral(bool value);

void writeNamespaceOpen(ZvTextStream &stream, const ZvStringList &names);
void writeNamespaceClose(ZvTextStream &stream, const ZvStringList &names);

} // namespace language

#endif // FORMGEN_LANGUAGE_H
