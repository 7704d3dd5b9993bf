// The tokenizer: one pass over NUL-terminated text, driven by the generated
// keyword automata; every symbol is a slice of the input's bytes.
#include "reflgenpreprocessor.h"

#include "reflgenkeywords_p.h"

using namespace ReflgenKinds;

bool ReflgenPreprocessor::onlyPreprocess = false;

namespace {

inline bool isDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

inline bool isHexDigit(char c) noexcept
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

inline bool isBlank(char c) noexcept
{
    return c == ' ' || c == '\t';
}

// Walks an automaton from state at p. Bytes of 128 and above are taken into
// the text without moving. Returns the stop byte; *last is the last state.
inline const char *walk(const ReflgenKeywordState *states, const short (*rows)[128], int state, const char *p,
                        int *last) noexcept
{
    for (;;) {
        const uchar c = uchar(*p);
        if (c >= 128) {
            ++p;
            continue;
        }
        const ReflgenKeywordState &s = states[state];
        int nextState;
        if (c == uchar(s.onlyChar))
            nextState = s.onlyNext;
        else if (state != 0 && s.row == 0)
            break;
        else
            nextState = rows[s.row][c];
        if (nextState == 0)
            break;
        state = nextState;
        ++p;
    }
    *last = state;
    return p;
}

inline ReflgenToken recognised(const ReflgenKeywordState &s, const char *stop) noexcept
{
    return s.identToken != NoToken && isIdentifierChar(*stop) ? s.identToken : s.token;
}

inline const char *skipDigits(const char *p) noexcept
{
    while (isDigit(*p) || *p == '\'')
        ++p;
    return p;
}

// After the "." of a floating literal: digits, an exponent, one suffix.
inline const char *skipFloatingRest(const char *p) noexcept
{
    p = skipDigits(p);
    if (*p == 'e' || *p == 'E') {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        p = skipDigits(p);
    }
    if (*p == 'f' || *p == 'F' || *p == 'l' || *p == 'L')
        ++p;
    return p;
}

// A number that began with one digit (start); p is after that digit.
inline const char *skipNumber(const char *start, const char *p, bool binary, ReflgenToken *kind) noexcept
{
    *kind = IntegerLiteral;
    p = skipDigits(p);
    if (*p == '.') {
        *kind = FloatingLiteral;
        return skipFloatingRest(p + 1);
    }
    if (p - start == 1 && *start == '0' && (*p == 'x' || *p == 'X' || (binary && (*p == 'b' || *p == 'B')))) {
        ++p;
        while (isHexDigit(*p) || *p == '\'')
            ++p;
    }
    return p;
}

// p is after the opening double quote.
inline const char *skipStringLiteral(const char *p) noexcept
{
    while (*p && *p != '"') {
        if (*p == '\\' && p[1])
            p += 2;
        else
            ++p;
    }
    return *p ? p + 1 : p;
}

// p is after the opening single quote (start).
inline const char *skipCharacterLiteral(const char *p) noexcept
{
    for (; *p; ++p) {
        if (*p == '\'' && (p[-1] != '\\' || p[-2] == '\\'))
            return p + 1;
    }
    return p;
}

// p is after "/*"; counts the line feeds it steps over.
inline const char *skipBlockComment(const char *p, int *lineNum) noexcept
{
    while (*p) {
        if (*p == '*' && p[1] == '/')
            return p + 2;
        if (*p == '\n')
            ++*lineNum;
        ++p;
    }
    return p;
}

// The prefixes of a raw string literal, up to its opening quote.
inline bool isRawStringPrefix(const char *begin, const char *end) noexcept
{
    const int n = int(end - begin);
    if (n == 0 || end[-1] != 'R')
        return false;
    if (n == 1)
        return true;
    if (n == 2)
        return begin[0] == 'L' || begin[0] == 'u' || begin[0] == 'U';
    return n == 3 && begin[0] == 'u' && begin[1] == '8';
}

// p is at the opening quote after a raw prefix: the position after the
// closing quote, or null when the delimiter is malformed or the literal
// never closes (at the end of the line when oneLine). Counts the line feeds.
inline const char *skipRawStringLiteral(const char *p, bool oneLine, int *lineNum) noexcept
{
    const char *const delimiter = ++p;
    while (*p && *p != '(') {
        const char c = *p;
        if (c == ' ' || c == ')' || c == '\\' || c == '\t' || c == '\v' || c == '\f' || c == '\n'
            || p - delimiter >= 16)
            return nullptr;
        ++p;
    }
    if (!*p)
        return nullptr;
    const int delimiterLength = int(p - delimiter);
    int lines = 0;
    for (++p; *p; ++p) {
        if (*p == '\n') {
            if (oneLine)
                return nullptr;
            ++lines;
        } else if (*p == ')') {
            int k = 0;
            while (k < delimiterLength && p[1 + k] == delimiter[k])
                ++k;
            if (k == delimiterLength && p[1 + k] == '"') {
                *lineNum += lines;
                return p + delimiterLength + 2;
            }
        }
    }
    return nullptr;
}

// A literal in double quotes, which the next one joins; a raw one stays
// apart, its text is not the characters between its quotes.
inline bool isPlainStringLiteral(const ReflgenSymbol &symbol) noexcept
{
    return symbol.token == StringLiteral && symbol.textLength() > 0 && symbol.textData()[0] == '"';
}

inline const char *skipBlanks(const char *p) noexcept
{
    while (isBlank(*p))
        ++p;
    return p;
}

} // namespace

ReflgenSymbols ReflgenPreprocessor::tokenize(const ZvByteArray &input, int lineNum, ScanMode mode)
{
    // The scan relies on the terminating zero.
    const ZvByteArray text = input.terminatedCopy();
    ReflgenSymbols symbols;
    symbols.reserve(text.size() / 16);
    const char *const begin = text.constData();
    const char *p = begin;

    auto emit = [&](ReflgenToken kind, const char *from, const char *to) {
        symbols.append(ReflgenSymbol(lineNum, kind, text, int(from - begin), int(to - from)));
    };

    while (*p) {
        const char *const start = p;
        int last = 0;
        if (mode == CppText || mode == DefineBody) {
            p = walk(keywordStates, keywordTransitions, 0, p, &last);
            const ReflgenToken kind = recognised(keywordStates[last], p);
            switch (kind) {
            case NoToken:
                if (*p)
                    ++p;
                if (onlyPreprocess)
                    emit(NoToken, start, p);
                break;
            case IdentifierStart:
                while (isIdentifierChar(*p))
                    ++p;
                if (*p == '"' && isRawStringPrefix(start, p)) {
                    // The literal keeps the line of its start, as a string.
                    const int line = lineNum;
                    if (const char *end = skipRawStringLiteral(p, mode == DefineBody, &lineNum)) {
                        symbols.append(ReflgenSymbol(line, StringLiteral, text, int(start - begin), int(end - start)));
                        p = end;
                        break;
                    }
                }
                emit(Identifier, start, p);
                break;
            case Digit: {
                ReflgenToken numberKind;
                p = skipNumber(start, p, true, &numberKind);
                emit(numberKind, start, p);
                break;
            }
            case FloatingLiteral:
                p = skipFloatingRest(p);
                emit(FloatingLiteral, start, p);
                break;
            case Quote:
                p = skipStringLiteral(p);
                if (!onlyPreprocess && !symbols.isEmpty() && isPlainStringLiteral(symbols.at(symbols.size() - 1))) {
                    // Adjacent literals become one, with a text of its own.
                    const ReflgenSymbol &previous = symbols.at(symbols.size() - 1);
                    ZvByteArray joined;
                    joined.reserve(previous.textLength() + int(p - start));
                    joined.append('"');
                    if (previous.textLength() >= 2)
                        joined.append(previous.textData() + 1, previous.textLength() - 2);
                    if (p - start >= 2)
                        joined.append(start + 1, int(p - start) - 2);
                    joined.append('"');
                    const int previousLine = previous.line;
                    symbols.last() = ReflgenSymbol(previousLine, StringLiteral, joined);
                } else {
                    emit(StringLiteral, start, p);
                }
                break;
            case SingleQuote:
                p = skipCharacterLiteral(p);
                emit(CharacterLiteral, start, p);
                break;
            case LeftAngleScope:
                p = start + 1;
                emit(LeftAngle, start, p);
                break;
            case LineCommentStart:
                while (*p && *p != '\n')
                    ++p;
                break;
            case BlockCommentStart:
                p = skipBlanks(skipBlockComment(p, &lineNum));
                if (onlyPreprocess)
                    emit(Whitespace, start, p);
                break;
            case Hash:
                if (mode == CppText) {
                    p = skipBlanks(p);
                    mode = isIdentifierChar(*p) ? DirectiveName : DirectiveStart;
                } else {
                    emit(Hash, start, p);
                }
                break;
            case HashHash:
                if (mode == DefineBody)
                    emit(HashHash, start, p);
                break;
            case Newline:
                ++lineNum;
                if (mode == DefineBody) {
                    mode = CppText;
                    emit(Newline, start, p);
                }
                break;
            case Whitespace:
                p = skipBlanks(p);
                if (onlyPreprocess)
                    emit(Whitespace, start, p);
                break;
            case Backslash: {
                const char *q = skipBlanks(p);
                if (*q == '\n') {
                    p = q + 1;
                } else {
                    p = start + 1;
                    emit(Backslash, start, p);
                }
                break;
            }
            default:
                if (kind >= LeftAngle && kind <= ZvRevision)
                    emit(kind, start, p);
                break;
            }
            continue;
        }

        // Directive lines.
        const bool nameMode = mode == DirectiveName;
        p = walk(ppKeywordStates, ppKeywordTransitions, nameMode ? ppKeywordHashState : 0, p, &last);
        if (nameMode)
            mode = DirectiveText;
        const ReflgenToken kind = recognised(ppKeywordStates[last], p);
        const bool dropping = mode == DirectiveStart;
        switch (kind) {
        case NoToken:
            if (*p)
                ++p;
            if (!dropping)
                emit(NoToken, start, p);
            break;
        case LeftAngle:
            if (mode == IncludeOperand) {
                while (*p && *p != '\n' && *p != '>')
                    ++p;
                if (*p == '>')
                    ++p;
                emit(StringLiteral, start, p);
            } else if (!dropping) {
                emit(LeftAngle, start, p);
            }
            break;
        case IdentifierStart:
            if (dropping) {
                p = start;
                mode = DirectiveName;
                break;
            }
            while (isIdentifierChar(*p))
                ++p;
            emit(Identifier, start, p);
            if (mode == DefineName) {
                if (*p != '(')
                    symbols.append(ReflgenSymbol(lineNum, Whitespace));
                mode = DefineBody;
            }
            break;
        case Digit: {
            ReflgenToken numberKind;
            p = skipNumber(start, p, true, &numberKind);
            if (!dropping)
                emit(numberKind, start, p);
            break;
        }
        case FloatingLiteral:
            p = skipFloatingRest(p);
            if (!dropping)
                emit(FloatingLiteral, start, p);
            break;
        case SingleQuote:
            p = skipCharacterLiteral(p);
            if (!dropping)
                emit(CharacterLiteral, start, p);
            break;
        case Quote:
            p = skipStringLiteral(p);
            if (!dropping)
                emit(StringLiteral, start, p);
            break;
        case LineCommentStart:
            while (*p && *p != '\n')
                ++p;
            break;
        case BlockCommentStart:
            p = skipBlanks(skipBlockComment(p, &lineNum));
            break;
        case Whitespace:
            p = skipBlanks(p);
            break;
        case Newline:
            ++lineNum;
            mode = CppText;
            emit(Newline, start, p);
            break;
        case Backslash: {
            const char *q = skipBlanks(p);
            if (*q == '\n') {
                p = q + 1;
            } else {
                p = start + 1;
                if (!dropping)
                    emit(Backslash, start, p);
            }
            break;
        }
        case PpDefine:
            emit(PpDefine, start, p);
            mode = DefineName;
            break;
        case PpInclude:
            emit(PpInclude, start, p);
            mode = IncludeOperand;
            break;
        case PpIfdef:
            symbols.append(ReflgenSymbol(lineNum, PpIf));
            symbols.append(ReflgenSymbol(lineNum, PpDefined));
            mode = DirectiveText;
            break;
        case PpIfndef:
            symbols.append(ReflgenSymbol(lineNum, PpIf));
            symbols.append(ReflgenSymbol(lineNum, Not));
            symbols.append(ReflgenSymbol(lineNum, PpDefined));
            mode = DirectiveText;
            break;
        default:
            if (!dropping)
                emit(kind, start, p);
            break;
        }
    }
    symbols.append(ReflgenSymbol());
    return symbols;
}
