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

// Walks an automaton from state at p; a byte of 128 or above stops it.
// Returns the stop byte; *last is the last state.
inline const char *walk(const ReflgenKeywordState *states, const short (*rows)[128], int state, const char *p,
                        int *last) noexcept
{
    for (;;) {
        const uchar c = uchar(*p);
        // A non-ASCII character continues no spelling: the name or number
        // it may belong to is read on after the walk.
        if (c >= 128)
            break;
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

// The input is NUL-terminated: the end is only needed to decode a UTF-8
// sequence, which a NUL ends anyway.
inline int identifierCharLength(const char *p, bool first) noexcept
{
    return uchar(*p) < 0x80 ? (isIdentifierChar(*p) && !(first && isDigit(*p)) ? 1 : 0)
                            : reflgenIdentifierCharLength(p, p + 4, first);
}

inline const char *skipIdentifier(const char *p) noexcept
{
    while (const int n = identifierCharLength(p, false))
        p += n;
    return p;
}

inline ReflgenToken recognised(const ReflgenKeywordState &s, const char *stop) noexcept
{
    return s.identToken != NoToken && identifierCharLength(stop, false) ? s.identToken : s.token;
}

// The rest of a preprocessing number, as the language reads one: digits,
// identifier characters, ".", a sign after an exponent letter, and a digit
// separator before a digit or letter.
inline const char *skipPpNumber(const char *p) noexcept
{
    for (;;) {
        const char c = *p;
        if ((c == 'e' || c == 'E' || c == 'p' || c == 'P') && (p[1] == '+' || p[1] == '-')) {
            p += 2;
        } else if (c == '.') {
            ++p;
        } else if (c == '\'' && identifierCharLength(p + 1, false)) {
            ++p;
        } else if (const int n = identifierCharLength(p, false)) {
            p += n;
        } else {
            return p;
        }
    }
}

// An integer unless its digits run into a ".", or into an exponent
// (e, or p after hexadecimal digits).
inline ReflgenToken numberKind(const char *start, const char *end) noexcept
{
    const char *q = start;
    if (*q == '.')
        return FloatingLiteral;
    const bool hex = q[0] == '0' && (q[1] == 'x' || q[1] == 'X');
    if (hex)
        q += 2;
    while (q < end && (isDigit(*q) || *q == '\'' || (hex && isHexDigit(*q))))
        ++q;
    if (q < end && (*q == '.' || (!hex && (*q == 'e' || *q == 'E')) || (hex && (*q == 'p' || *q == 'P'))))
        return FloatingLiteral;
    return IntegerLiteral;
}

// The encoding prefixes of a string or character literal.
inline bool isEncodingPrefix(const char *begin, const char *end) noexcept
{
    const int n = int(end - begin);
    if (n == 1)
        return begin[0] == 'L' || begin[0] == 'u' || begin[0] == 'U';
    return n == 2 && begin[0] == 'u' && begin[1] == '8';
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
    // Only white space and comments so far on this line: a "#" here begins
    // a directive, anywhere else it is a token.
    bool lineStart = true;

    auto emit = [&](ReflgenToken kind, const char *from, const char *to) {
        symbols.append(ReflgenSymbol(lineNum, kind, text, int(from - begin), int(to - from)));
    };
    // A literal in double quotes from start (its prefix included) to end.
    auto stringLiteral = [&](const char *start, const char *end, bool joins) {
        if (joins && !symbols.isEmpty() && isJoinableStringLiteral(symbols.last())) {
            ReflgenLiteralJoiner joiner;
            const ReflgenSymbol &previous = symbols.last();
            joiner.add(previous.textData(), previous.textLength());
            if (joiner.accepts(start, int(end - start))) {
                // Adjacent literals become one, with a text of its own.
                joiner.add(start, int(end - start));
                const int previousLine = previous.line;
                symbols.last() = ReflgenSymbol(previousLine, StringLiteral, joiner.result());
                return;
            }
        }
        emit(StringLiteral, start, end);
    };
    // The end of a block comment (after is after its "/*"); one with a line
    // break in it leaves the next line at its start.
    auto blockComment = [&](const char *after, bool wasLineStart) {
        const int lineBefore = lineNum;
        const char *end = skipBlanks(skipBlockComment(after, &lineNum));
        lineStart = wasLineStart || lineNum != lineBefore;
        return end;
    };

    while (*p) {
        const char *const start = p;
        const bool wasLineStart = lineStart;
        lineStart = false;
        int last = 0;
        if (mode == CppText || mode == DefineBody) {
            if (uchar(*p) >= 0x80) {
                if (const int n = identifierCharLength(p, true)) {
                    p = skipIdentifier(p + n);
                    emit(Identifier, start, p);
                } else {
                    // A character no token begins with.
                    p += reflgenCharacterLength(p, p + 4);
                    if (onlyPreprocess)
                        emit(NoToken, start, p);
                }
                continue;
            }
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
                p = skipIdentifier(p);
                if (*p == '"' && isRawStringPrefix(start, p)) {
                    // The literal keeps the line of its start, as a string.
                    const int line = lineNum;
                    if (const char *end = skipRawStringLiteral(p, mode == DefineBody, &lineNum)) {
                        symbols.append(ReflgenSymbol(line, StringLiteral, text, int(start - begin), int(end - start)));
                        p = end;
                        break;
                    }
                }
                if ((*p == '"' || *p == '\'') && isEncodingPrefix(start, p)) {
                    // The prefix is part of its literal.
                    if (*p == '"') {
                        p = skipStringLiteral(p + 1);
                        stringLiteral(start, p, !onlyPreprocess);
                    } else {
                        p = skipCharacterLiteral(p + 1);
                        emit(CharacterLiteral, start, p);
                    }
                    break;
                }
                emit(Identifier, start, p);
                break;
            case Digit:
            case FloatingLiteral:
                p = skipPpNumber(p);
                emit(numberKind(start, p), start, p);
                break;
            case Quote:
                p = skipStringLiteral(p);
                stringLiteral(start, p, !onlyPreprocess);
                break;
            case SingleQuote:
                p = skipCharacterLiteral(p);
                emit(CharacterLiteral, start, p);
                break;
            case LeftAngleScope:
                p = start + 1;
                emit(LeftAngle, start, p);
                break;
            case Incomplete:
                // ".." is two dots.
                p = start + 1;
                emit(Dot, start, p);
                break;
            case LineCommentStart:
                while (*p && *p != '\n')
                    ++p;
                lineStart = wasLineStart;
                break;
            case BlockCommentStart:
                p = blockComment(p, wasLineStart);
                if (onlyPreprocess)
                    emit(Whitespace, start, p);
                break;
            case Hash:
                if (mode == CppText && wasLineStart) {
                    p = skipBlanks(p);
                    mode = isIdentifierChar(*p) && uchar(*p) < 0x80 ? DirectiveName : DirectiveStart;
                } else {
                    emit(Hash, start, p);
                }
                break;
            case HashHash:
                emit(HashHash, start, p);
                break;
            case Newline:
                ++lineNum;
                lineStart = true;
                if (mode == DefineBody) {
                    mode = CppText;
                    emit(Newline, start, p);
                }
                break;
            case Whitespace:
                p = skipBlanks(p);
                lineStart = wasLineStart;
                if (onlyPreprocess)
                    emit(Whitespace, start, p);
                break;
            case Backslash: {
                const char *q = skipBlanks(p);
                if (*q == '\n') {
                    p = q + 1;
                    lineStart = wasLineStart;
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
        const bool dropping = mode == DirectiveStart;
        if (uchar(*p) >= 0x80 && !nameMode) {
            const int n = identifierCharLength(p, true);
            if (n && dropping) {
                // Read again as the (unknown) directive's name.
                mode = DirectiveName;
            } else if (n) {
                p = skipIdentifier(p + n);
                emit(Identifier, start, p);
                if (mode == DefineName) {
                    if (*p != '(')
                        symbols.append(ReflgenSymbol(lineNum, Whitespace));
                    mode = DefineBody;
                }
            } else {
                p += reflgenCharacterLength(p, p + 4);
                if (!dropping)
                    emit(NoToken, start, p);
            }
            continue;
        }
        p = walk(ppKeywordStates, ppKeywordTransitions, nameMode ? ppKeywordHashState : 0, p, &last);
        if (nameMode)
            mode = DirectiveText;
        const ReflgenToken kind = recognised(ppKeywordStates[last], p);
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
            p = skipIdentifier(p);
            if (mode == DirectiveText && (*p == '"' || *p == '\'') && isEncodingPrefix(start, p)) {
                // A prefixed literal, as in C++ text (never joined here).
                const bool isString = *p == '"';
                p = isString ? skipStringLiteral(p + 1) : skipCharacterLiteral(p + 1);
                emit(isString ? StringLiteral : CharacterLiteral, start, p);
                break;
            }
            emit(Identifier, start, p);
            if (mode == DefineName) {
                if (*p != '(')
                    symbols.append(ReflgenSymbol(lineNum, Whitespace));
                mode = DefineBody;
            }
            break;
        case Digit:
        case FloatingLiteral:
            p = skipPpNumber(p);
            if (!dropping)
                emit(numberKind(start, p), start, p);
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
            lineStart = true;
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
