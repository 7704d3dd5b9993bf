// ReflgenParser: the symbol cursor and the diagnostics that every reader of a
// symbol vector in reflgen shares (the preprocessor, the #if evaluator and
// the declaration parser).
#ifndef REFLGENPARSER_H
#define REFLGENPARSER_H

#include "reflgensymbol.h"

#include "tools/zvlist.h"

// What an error does after printing: by default the process ends with the
// status. Tests and the fuzzer install a function that returns instead;
// then reflgenStopRequested() turns true and every reader unwinds without
// reading further.
typedef void (*ReflgenStopFunction)(int status);
void reflgenSetStopFunction(ReflgenStopFunction stop); // null: end the process
bool reflgenStopRequested() noexcept;
void reflgenClearStopRequest() noexcept;
void reflgenStop(int status);

// Letters, digits, "_" and "$", and the bytes of non-ASCII characters: the
// tokenizer lets only identifier characters into a name, so past it such a
// byte belongs to one.
inline bool isIdentifierChar(char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$'
        || static_cast<unsigned char>(c) >= 0x80;
}

// The length of the identifier character at p (p < end): an ASCII letter,
// digit, "_" or "$", or the UTF-8 sequence of a letter or letter number,
// and where the character does not begin the name also of a mark, a decimal
// digit or a connector; 0 for anything else (a digit first too).
int reflgenIdentifierCharLength(const char *p, const char *end, bool first) noexcept;
// The length of the UTF-8 sequence at p (p < end), 1 for a byte that begins
// none.
int reflgenCharacterLength(const char *p, const char *end) noexcept;
// Whether [p, end) is one identifier.
bool reflgenIsIdentifier(const char *p, const char *end) noexcept;
// What a string literal spells between its quotes: without its encoding
// prefix, and a raw literal's characters escaped as a plain one writes them.
ZvByteArray reflgenLiteralSpelling(const ZvByteArray &literal);

class ReflgenParser
{
public:
    ReflgenParser() = default;

    ReflgenToken next()
    {
        if (index < symbols.size())
            return symbols.at(index++).token;
        return ReflgenKinds::NoToken;
    }
    bool test(ReflgenToken kind)
    {
        if (index < symbols.size() && symbols.at(index).token == kind) {
            ++index;
            return true;
        }
        return false;
    }
    // As test(), but a missing symbol is a parse error; false then.
    bool next(ReflgenToken kind);
    ReflgenToken lookup(int k = 1) const
    {
        const int l = index - 1 + k;
        return l >= 0 && l < symbols.size() ? symbols.at(l).token : ReflgenKinds::NoToken;
    }
    const ReflgenSymbol &symbol() const { return symbols.at(index - 1); }
    ZvByteArray lexeme() const { return index > 0 ? symbols.at(index - 1).lexeme() : ZvByteArray(); }

    bool skipUntil(ReflgenToken kind);
    ZvByteArray textUntil(ReflgenToken kind);
    bool skipAttributeBrackets();
    void skipPast(ReflgenToken kind)
    {
        while (index < symbols.size()) {
            if (symbols.at(index++).token == kind)
                break;
        }
    }

    // Both print and stop (see reflgenStop); they return only when a stop
    // function returns.
    void error(const char *message);
    void error();
    void errorAt(int count);
    void warning(const char *message);
    void note(const char *message);

    ReflgenSymbols symbols;
    int index = 0;
    bool showWarnings = true;
    bool showNotes = true;
    ZvList<ZvByteArray> includeStack;

private:
    const char *currentFileName() const;
    int currentLine() const;
};

#endif // REFLGENPARSER_H
