/*
 * Turns script text into tokens for a parser that asks for one at a time through lex(). setCode()
 * must load the text first; lex() then calls scanToken(), or scanString() when a template literal
 * resumes, and records length and state for the following token. The scanners share one cursor:
 * m_currentChar holds the unit under examination and m_position points one past it, so a finished
 * token ends at m_position - 1. Line ends, parentheses and braces are tracked along the way,
 * because automatic semicolons and template substitutions depend on them. A regular expression
 * starts out as a division token and is read by scanRegExp() on request.
 */
#include "lexer.h"
#include "parsecontext.h"

#include "kernel/zvcoreapplication.h"
#include "text/zvchar.h"
#include "text/zvlocaletools_p.h"
#include "tools/zvvarlengtharray.h"

namespace ZvmlJS {

namespace {

inline bool isLineTerminator(uint c) noexcept
{
    return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029;
}

// Line ends must count as white space too, because scanToken looks for them inside its white-space
// loop. The range 0x09 to 0x0d covers both "\n" and "\r".
inline bool isWhiteSpace(uint c) noexcept
{
    if (c < 0x80)
        return c == ' ' || (c >= 0x09 && c <= 0x0d);
    return c == 0x85 || c == 0xa0 || ZvChar::isSpace(c);
}

inline bool isAsciiDigit(uint c) noexcept
{
    // The subtraction is unsigned, so a unit below '0' wraps to a huge value and one comparison
    // checks both ends of the range. hexValue and the letter tests use the same trick.
    return c - '0' < 10;
}

inline bool isDecimalDigit(uint c) noexcept
{
    if (c < 0x80)
        return isAsciiDigit(c);
    return ZvChar::category(c) == ZvChar::Number_DecimalDigit;
}

// Returns 0 to 15, or -1 for a unit that is no hex digit: 'F' gives 70 - 65 + 10 = 15. Number
// scanning uses it for octal and binary digits as well and checks the upper bound itself.
inline int hexValue(uint c) noexcept
{
    if (c - '0' < 10)
        return int(c - '0');
    if (c - 'a' < 6)
        return int(c - 'a' + 10);
    if (c - 'A' < 6)
        return int(c - 'A' + 10);
    return -1;
}

bool isIdentifierStart(uint c) noexcept
{
    // Setting bit 0x20 folds upper case onto lower case. '@' becomes 0x60, one below 'a', and '['
    // becomes 0x7b, one past 'z', so the neighbours of the letters stay out.
    if (c < 0x80)
        return (c | 0x20) - 'a' < 26 || c == '$' || c == '_';
    switch (ZvChar::category(c)) {
    case ZvChar::Letter_Uppercase:
    case ZvChar::Letter_Lowercase:
    case ZvChar::Letter_Titlecase:
    case ZvChar::Letter_Modifier:
    case ZvChar::Letter_Other:
    case ZvChar::Number_Letter:
        return true;
    default:
        return false;
    }
}

bool isIdentifierPart(uint c) noexcept
{
    if (c < 0x80)
        return (c | 0x20) - 'a' < 26 || c == '$' || c == '_' || isAsciiDigit(c);
    // The zero-width non-joiner and joiner are allowed inside an identifier but not at its start.
    if (c == 0x200c || c == 0x200d)
        return true;
    switch (ZvChar::category(c)) {
    case ZvChar::Letter_Uppercase:
    case ZvChar::Letter_Lowercase:
    case ZvChar::Letter_Titlecase:
    case ZvChar::Letter_Modifier:
    case ZvChar::Letter_Other:
    case ZvChar::Number_Letter:
    case ZvChar::Mark_NonSpacing:
    case ZvChar::Mark_SpacingCombining:
    case ZvChar::Number_DecimalDigit:
    case ZvChar::Punctuation_Connector:
        return true;
    default:
        return false;
    }
}

// Wider than the set of valid flags on purpose: a wrong letter after the closing "/" is then
// reported as a bad flag instead of starting the next token. ASCII digits are left out.
inline bool isRegExpFlagCandidate(uint c) noexcept
{
    if (c < 0x80)
        return (c | 0x20) - 'a' < 26 || c == '_' || c == '$';
    return ZvChar::isLetterOrNumber(c);
}

// Returns 0 for an unknown flag. The results are combined as bits, which lets scanRegExp detect a
// repeated flag.
inline int regExpFlagFromChar(uint c) noexcept
{
    switch (c) {
    case 'g': return Lexer::RegExp_Global;
    case 'i': return Lexer::RegExp_IgnoreCase;
    case 'm': return Lexer::RegExp_Multiline;
    case 'u': return Lexer::RegExp_Unicode;
    case 'y': return Lexer::RegExp_Sticky;
    default: return 0;
    }
}

// Text is held in 16-bit units, so a code point above 0xffff is written as two: 0x1f600 becomes
// 0xd83d followed by 0xde00.
inline void appendCodePoint(ZvString &text, uint c)
{
    if (ZvChar::requiresSurrogates(c)) {
        text.append(ZvChar(ZvChar::highSurrogate(c)));
        text.append(ZvChar(ZvChar::lowSurrogate(c)));
    } else {
        text.append(ZvChar(ushort(c)));
    }
}

ZvString translated(const char *message)
{
    return ZvCoreApplication::translate("ZvmlParser", message);
}

} // namespace

Lexer::Lexer(ParseContext *context) : m_context(context)
{
    // The cursor pointers point into m_code, so it has to be assigned before they are taken.
    m_code = ZvString(ZvLatin1String(""));
    m_position = m_tokenStart = m_code.unicode();
    m_end = m_position;
    if (m_context)
        m_context->setLexer(this);
}

void Lexer::setCode(const ZvString &code, int lineno, bool uiMode)
{
    // The context gets the same text, because midRef is later given offsets counted from the start
    // of m_code.
    if (m_context)
        m_context->setCode(code);
    m_uiMode = uiMode;
    m_code = code;
    if (m_code.isNull())
        m_code = ZvString(ZvLatin1String(""));
    m_tokenText.resize(0);
    m_tokenText.reserve(1024);
    m_errorMessage.clear();
    m_errorIsUnclosedString = false;
    m_unclosedComment = SourceLocation();
    m_tokenSpell = ZvStringRef();
    m_rawString = ZvStringRef();
    // These raw pointers hold as long as m_code is not changed, so the code must stay untouched
    // until the next setCode call.
    m_position = m_code.unicode();
    m_end = m_position + m_code.size();
    m_tokenStart = m_position;
    // A made-up line end is current before anything is read. scanToken skips it as white space, so
    // the first real unit gets column 1 and the first token counts as following a line end.
    m_currentChar = u'\n';
    m_stackedToken = -1;
    m_regExpFlags = 0;
    m_line = m_tokenLine = lineno;
    m_column = m_tokenColumn = m_tokenLength = 0;
    m_tokenValue = 0;
    m_parenState = ParensIgnored;
    m_parenCount = 0;
    m_validTokenText = m_prohibitAutomaticSemicolon = m_restrictedKeyword = false;
    m_terminator = m_followsClosingBrace = false;
    m_skipLinefeed = false;
    // The start of the text counts as delimited. Otherwise a script beginning with "++a" would get
    // a semicolon in front, since m_terminator is already true there.
    m_delimited = true;
}

// Moves the cursor by one unit and keeps line and column in step. Reading at m_end delivers the
// terminating zero and leaves m_position one past m_end, so length formulas with m_position - 1
// still give the end of the text.
void Lexer::scanChar() noexcept
{
    if (m_position > m_end) {
        // Past the terminating zero nothing more is read.
        m_currentChar = 0;
        return;
    }
    // The "\n" of a "\r\n" pair is jumped over one call late. Until then m_position - 1 still
    // addresses the "\r", so a token or comment that ends there is measured correctly.
    if (m_skipLinefeed) {
        m_skipLinefeed = false;
        ++m_position;
    }
    m_currentChar = *m_position++;
    ++m_column;
    if (isLineTerminator(m_currentChar.unicode())) {
        if (m_currentChar == u'\r') {
            // All callers see "\r" as "\n", and a "\r\n" pair counts as one line.
            m_currentChar = u'\n';
            if (m_position < m_end && *m_position == u'\n')
                m_skipLinefeed = true;
        }
        ++m_line;
        m_column = 0;
    }
}

void Lexer::setError(const char *message, bool unclosedString)
{
    m_errorMessage = translated(message);
    m_errorIsUnclosedString = unclosedString;
}

bool Lexer::canInsertAutomaticSemicolon(int token) const noexcept
{
    // The token passed in is the one the parser could not use. m_terminator tells of a line end
    // before it, and m_followsClosingBrace tells that the token before it was "}".
    return token == RightBrace || token == EndOfFile || m_terminator || m_followsClosingBrace;
}

// m_tokenText is valid when escapes or a full scan had to build the text. Otherwise the text is
// cut straight from the source, for a string literal without its quotes: "abc" has length 5 and
// yields 3 units.
ZvString Lexer::tokenText() const
{
    if (m_validTokenText)
        return m_tokenText;
    if (m_tokenKind == StringLiteral)
        return ZvString(m_tokenStart + 1, m_tokenLength >= 2 ? m_tokenLength - 2 : 0);
    return ZvString(m_tokenStart, m_tokenLength);
}

int Lexer::lex()
{
    // Saved before m_tokenKind is overwritten, since several decisions below depend on the token
    // before this one.
    const int previousTokenKind = m_tokenKind;
    for (;;) {
        m_tokenSpell = ZvStringRef();
        m_rawString = ZvStringRef();
        // -1 means that the length follows from the cursor. Only operatorFollowingFunction sets
        // another value, after reading beyond its word.
        m_fixedLength = -1;
        int kind;
        if (m_stackedToken != -1) {
            // A token put aside by scanToken goes out before anything new is read. It keeps the
            // start of the semicolon delivered ahead of it.
            kind = m_stackedToken;
            m_stackedToken = -1;
        } else if (m_bracesCount == 0) {
            // The "}" that closes a substitution was just read.
            kind = scanString(TemplateContinuation);
        } else {
            kind = scanToken();
        }
        m_tokenKind = kind;
        // The current unit is already the one after the token, hence the - 1: for "ab " starting
        // at 0 the blank at 2 is current, m_position is 3 and the length is 2.
        m_tokenLength = m_fixedLength >= 0 ? m_fixedLength : int(m_position - m_tokenStart - 1);
        // While scanToken ran, these two flags still described the previous token. They may
        // therefore be reset only here and are then set again for the new one.
        m_delimited = false;
        m_restrictedKeyword = false;
        m_followsClosingBrace = previousTokenKind == RightBrace;

        bool operatorTest = false;
        switch (kind) {
        case LeftBrace:
            // Above zero, m_bracesCount is the number of open braces in a template substitution,
            // including its own "${". In `${ {a: 1} }` it goes 1, 2, 1, 0, and at 0 the template
            // text resumes.
            if (m_bracesCount > 0)
                ++m_bracesCount;
            m_importState = NotInImport;
            m_delimited = true;
            break;
        case Semicolon:
            m_importState = NotInImport;
            m_delimited = true;
            break;
        case Question:
        case Colon:
        case Tilde:
            m_delimited = true;
            break;
        case As:
        case AutomaticSemicolon:
            m_importState = NotInImport;
            operatorTest = true;
            break;
        case Import:
            // After an import, digits and dots are read as parts of a version until a "{", ";" or
            // "as" ends the state. Outside the UI language this needs directive handling and a "."
            // right before the word.
            if (m_uiMode || (m_handlingDirectives && previousTokenKind == Dot))
                m_importState = AfterImport;
            break;
        case If:
        case For:
        case While:
        case With:
            // Counting starts at the "(" that follows. The early return keeps the paren step at
            // the end of the loop away from this token.
            m_parenState = ParensCounting;
            m_parenCount = 0;
            return m_tokenKind;
        case Else:
        case Do:
            // These words have no parenthesised head, so the state is as if one had just closed.
            // Returning at once matters, because the step below would reset it to ParensIgnored.
            m_parenState = ParensBalanced;
            return m_tokenKind;
        case Break:
        case Continue:
        case Return:
        case Throw:
        case Yield:
            // A line end after one of these words finishes the statement, so scanToken will
            // deliver a semicolon there.
            m_restrictedKeyword = true;
            break;
        case RightBrace:
            if (m_bracesCount > 0)
                --m_bracesCount;
            if (m_bracesCount == 0)
                continue; // the template goes on; this brace is not a token
            break;
        default:
            operatorTest = true;
            break;
        }
        // After these operators an operand must follow, so the "++" in "a =" line end "++b" is a
        // prefix and gets no semicolon in front.
        if (operatorTest) {
            switch (kind) {
            case BitAnd: case LogicalAnd: case BitAndAssign: case Divide: case DivideAssign: case Assign:
            case Equal: case StrictEqual: case GreaterEqual: case Greater: case ShiftRight:
            case ShiftRightAssign: case UnsignedShiftRight: case UnsignedShiftRightAssign: case LessEqual:
            case Less: case ShiftLeft: case ShiftLeftAssign: case Minus: case MinusAssign: case NotEqual:
            case StrictNotEqual: case BitOr: case BitOrAssign: case LogicalOr: case Plus: case PlusAssign:
            case Remainder: case RemainderAssign: case Star: case StarAssign: case BitXor: case BitXorAssign:
                m_delimited = true;
                break;
            default:
                break;
            }
        }
        // Finds the ")" that closes the head of if, for, while or with. For while (f(x)) the count
        // runs 1, 2, 1, 0. The balanced state then lasts for one more token, just long enough for
        // scanToken to see a line end directly after the head.
        if (m_parenState == ParensCounting) {
            if (kind == LeftParen) {
                ++m_parenCount;
            } else if (kind == RightParen) {
                if (--m_parenCount == 0)
                    m_parenState = ParensBalanced;
            }
        } else if (m_parenState == ParensBalanced) {
            m_parenState = ParensIgnored;
        }
        return m_tokenKind;
    }
}

int Lexer::scanToken()
{
    m_terminator = false;
    for (;;) {
        m_validTokenText = false;
        while (isWhiteSpace(m_currentChar.unicode())) {
            if (isLineTerminator(m_currentChar.unicode())) {
                // Gives "return" followed by a line end its semicolon, with length 0. The line end
                // is not consumed, so the next call skips it as usual and sets m_terminator.
                if (m_restrictedKeyword) {
                    // The line end itself is the semicolon; it stays current.
                    m_tokenStart = m_position - 1;
                    m_tokenLine = m_line;
                    m_tokenColumn = m_column;
                    return Semicolon;
                }
                m_terminator = true;
                // A line end between "if (a)" and its statement must not produce a semicolon, or
                // the statement would be cut off from its condition.
                if (m_parenState == ParensBalanced) {
                    m_prohibitAutomaticSemicolon = true;
                    m_parenState = ParensIgnored;
                } else {
                    m_prohibitAutomaticSemicolon = false;
                }
            }
            scanChar();
        }

        m_tokenLine = m_line;
        m_tokenColumn = m_column;
        m_tokenStart = m_position - 1;
        if (atEnd())
            return EndOfFile;

        // From here first is the first unit of the token and the current unit is the second. Each
        // branch must leave the cursor on the unit after its token, because lex measures the
        // length from there.
        const ZvChar first = m_currentChar;
        scanChar();
        const ushort c = m_currentChar.unicode();

        switch (first.unicode()) {
        case '!':
            if (c == '=') {
                scanChar();
                if (m_currentChar == u'=') {
                    scanChar();
                    return StrictNotEqual;
                }
                return NotEqual;
            }
            return Not;
        case '%':
            if (c == '=') {
                scanChar();
                return RemainderAssign;
            }
            return Remainder;
        case '&':
            if (c == '=') {
                scanChar();
                return BitAndAssign;
            }
            if (c == '&') {
                scanChar();
                return LogicalAnd;
            }
            return BitAnd;
        case '*':
            if (c == '=') {
                scanChar();
                return StarAssign;
            }
            if (c == '*') {
                scanChar();
                if (m_currentChar == u'=') {
                    scanChar();
                    return PowerAssign;
                }
                return Power;
            }
            return Star;
        case '<':
            if (c == '=') {
                scanChar();
                return LessEqual;
            }
            if (c == '<') {
                scanChar();
                if (m_currentChar == u'=') {
                    scanChar();
                    return ShiftLeftAssign;
                }
                return ShiftLeft;
            }
            return Less;
        case '=':
            if (c == '=') {
                scanChar();
                if (m_currentChar == u'=') {
                    scanChar();
                    return StrictEqual;
                }
                return Equal;
            }
            if (c == '>') {
                scanChar();
                return Arrow;
            }
            return Assign;
        // The longest operator wins, so each further unit is tested before a shorter one is
        // returned; ">>>=" passes through four steps.
        case '>':
            if (c == '>') {
                scanChar();
                if (m_currentChar == u'>') {
                    scanChar();
                    if (m_currentChar == u'=') {
                        scanChar();
                        return UnsignedShiftRightAssign;
                    }
                    return UnsignedShiftRight;
                }
                if (m_currentChar == u'=') {
                    scanChar();
                    return ShiftRightAssign;
                }
                return ShiftRight;
            }
            if (c == '=') {
                scanChar();
                return GreaterEqual;
            }
            return Greater;
        case '?':
            if (c == '?') {
                scanChar();
                return Coalesce;
            }
            return Question;
        case '^':
            if (c == '=') {
                scanChar();
                return BitXorAssign;
            }
            return BitXor;
        case '|':
            if (c == '|') {
                scanChar();
                return LogicalOr;
            }
            if (c == '=') {
                scanChar();
                return BitOrAssign;
            }
            return BitOr;
        case '(': return LeftParen;
        case ')': return RightParen;
        case ',': return Comma;
        case ':': return Colon;
        case ';': return Semicolon;
        case '@': return At;
        case '[': return LeftBracket;
        case ']': return RightBracket;
        case '{': return LeftBrace;
        case '}': return RightBrace;
        case '~': return Tilde;
        case '+':
        case '-': {
            const bool plus = first == u'+';
            if (c == '=') {
                scanChar();
                return plus ? PlusAssign : MinusAssign;
            }
            if (c == first.unicode()) {
                scanChar();
                const int op = plus ? Increment : Decrement;
                // With a line end before it, "++" belongs to what follows: "a" line end "++b"
                // becomes a, semicolon, ++, b. No semicolon is made after a delimiter, after a
                // statement head or after "(". m_tokenKind still holds the previous token here.
                if (m_terminator && !m_delimited && !m_prohibitAutomaticSemicolon && m_tokenKind != LeftParen) {
                    m_stackedToken = op;
                    return Semicolon;
                }
                return op;
            }
            return plus ? Plus : Minus;
        }
        case '/':
            if (skipComment(m_tokenStart, m_tokenLine, m_tokenColumn))
                continue; // white space again; terminator stays as it is
            // A division and the start of a regular expression look alike at this point. For the
            // latter, scanRegExp continues after the "/" or "/=" delivered here.
            if (m_currentChar == u'=') {
                scanChar();
                return DivideAssign;
            }
            return Divide;
        case '.':
            // In an import the version 2.15 has to arrive as 2, dot, 15. Reading ".15" as a number
            // would lose the minor version.
            if (m_importState == AfterImport)
                return Dot;
            if (isAsciiDigit(c))
                return scanNumber(first);
            if (c == '.') {
                scanChar();
                if (m_currentChar == u'.') {
                    scanChar();
                    return Ellipsis;
                }
                setError("Unexpected token '.'");
                return Error;
            }
            return Dot;
        case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9':
            if (m_importState == AfterImport)
                return scanVersionNumber(first);
            return scanNumber(first);
        case '"':
            return scanString(DoubleQuote);
        case '\'':
            return scanString(SingleQuote);
        case '`':
            // The count of the enclosing template is saved, so templates can nest. The inner one
            // in `a${`b`}c` saves 1 and restores it at its end, and the outer "}" then brings the
            // count to 0.
            m_templateBraceStack.append(m_bracesCount);
            return scanString(TemplateQuote);
        default:
            return scanIdentifierOrKeyword(first.unicode());
        }
    }
}

// Expects the first unit consumed and the second one current. An identifier without escapes is cut
// from the source and may turn out to be a keyword. One with an escape is built in m_tokenText and
// is always an Identifier.
int Lexer::scanIdentifierOrKeyword(uint first)
{
    bool escaped = false;
    uint start = first;
    // A letter beyond 0xffff occupies two units, which must be joined before its category can be
    // looked up.
    if (ZvChar::isHighSurrogate(first) && ZvChar::isLowSurrogate(m_currentChar.unicode())) {
        start = ZvChar::surrogateToUcs4(ushort(first), m_currentChar.unicode());
        scanChar();
    } else if (first == '\\') {
        if (m_currentChar != u'u')
            return Error;
        bool ok = false;
        start = decodeUnicodeEscape(&ok);
        if (!ok || !isIdentifierStart(start))
            return Error;
        m_tokenText.resize(0);
        appendCodePoint(m_tokenText, start);
        m_validTokenText = true;
        escaped = true;
    }
    if (!escaped && !isIdentifierStart(start))
        return Error;

    while (!atEnd()) {
        uint c = m_currentChar.unicode();
        bool pair = false;
        if (ZvChar::isHighSurrogate(c) && m_position < m_end && ZvChar::isLowSurrogate(m_position->unicode())) {
            c = ZvChar::surrogateToUcs4(ushort(c), m_position->unicode());
            pair = true;
        } else if (c == '\\' && *m_position == u'u') {
            if (!escaped) {
                m_tokenText.resize(0);
                m_tokenText.append(m_tokenStart, int(m_position - 1 - m_tokenStart));
                m_validTokenText = true;
                escaped = true;
            }
            scanChar();
            bool ok = false;
            c = decodeUnicodeEscape(&ok);
            if (!ok)
                return Error;
            if (!isIdentifierPart(c)) {
                if (m_context)
                    m_tokenSpell = m_context->newStringRef(m_tokenText);
                return Identifier;
            }
            appendCodePoint(m_tokenText, c);
            continue;
        }
        if (!isIdentifierPart(c))
            break;
        if (escaped)
            appendCodePoint(m_tokenText, c);
        // A surrogate pair needs two steps; the cursor would otherwise stop on its second half.
        scanChar();
        if (pair)
            scanChar();
    }

    const int length = int(m_position - m_tokenStart - 1);
    if (escaped) {
        if (m_context)
            m_tokenSpell = m_context->newStringRef(m_tokenText);
        return Identifier;
    }
    // The flags decide which words are keywords in the current context: "yield" inside a
    // generator, "static" where requested, and the additional words of the UI language.
    int flags = 0;
    if (m_uiMode)
        flags |= UiLanguageFlag | StaticIsKeywordFlag;
    if (m_generatorLevel != 0)
        flags |= YieldIsKeywordFlag;
    if (m_staticIsKeyword)
        flags |= StaticIsKeywordFlag;
    int kind = classify(m_tokenStart, length, flags);
    if (m_context)
        m_tokenSpell = m_context->midRef(tokenOffset(), length);
    if (kind == Function)
        kind = operatorFollowingFunction();
    return kind;
}

// After "function": a "*" behind white space and comments makes the token
// "function *". The word keeps its own length either way.
int Lexer::operatorFollowingFunction()
{
    // Taken before reading on, because the search for "*" moves the cursor past blanks and
    // comments that do not belong to the word.
    const int wordLength = int(m_position - m_tokenStart - 1);
    for (;;) {
        while (isWhiteSpace(m_currentChar.unicode()))
            scanChar();
        if (m_currentChar != u'/' || atEnd())
            break;
        const ZvChar *slash = m_position - 1;
        const int line = m_line;
        const int column = m_column;
        scanChar();
        if (!skipComment(slash, line, column))
            break; // the "/" stays read
    }
    if (m_currentChar == u'*' && !atEnd()) {
        scanChar();
        return FunctionStar; // measured by lex up to and including the "*"
    }
    m_fixedLength = wordLength;
    return Function;
}

// Called with the unit after the "/" current. Returns true with the cursor behind the comment, or
// on the line end after a "//" comment. When no comment starts here, nothing is read and the
// result is false.
bool Lexer::skipComment(const ZvChar *slash, int line, int column)
{
    const ZvChar *const codeStart = m_code.unicode();
    if (m_currentChar == u'*') {
        scanChar();
        while (!atEnd()) {
            if (m_currentChar == u'*' && m_position < m_end && *m_position == u'/') {
                const int length = int((m_position - 1) - (slash + 2));
                if (m_context)
                    m_context->addComment(int(slash - codeStart) + 2, length, line, column + 2);
                scanChar();
                scanChar();
                return true;
            }
            scanChar();
        }
        m_unclosedComment = SourceLocation(std::uint32_t(slash - codeStart), 2, std::uint32_t(line),
                                           std::uint32_t(column));
        return false;
    }
    if (m_currentChar == u'/') {
        while (!atEnd() && !isLineTerminator(m_currentChar.unicode()))
            scanChar();
        // At a line end or at the terminating zero: both one past the text.
        const int length = int((m_position - 1) - (slash + 2));
        if (m_context)
            m_context->addComment(int(slash - codeStart) + 2, length, line, column + 2);
        return true;
    }
    return false;
}

int Lexer::scanNumber(ZvChar first)
{
    const ushort c = m_currentChar.unicode();
    // Numbers with a radix prefix are added up directly: 0x1f gives 1 and then 1 * 16 + 15 = 31.
    // The sum is a double, so long digit runs lose precision instead of wrapping. A digit outside
    // the radix ends the number.
    if (first == u'0' && (c == 'x' || c == 'X' || c == 'o' || c == 'O' || c == 'b' || c == 'B')) {
        const ZvChar letter = m_currentChar;
        const ushort lower = ushort(c | 0x20);
        const int factor = lower == 'x' ? 16 : lower == 'o' ? 8 : 2;
        scanChar();
        double value = 0;
        int digits = 0;
        while (!atEnd()) {
            const int d = hexValue(m_currentChar.unicode());
            if (d < 0 || d >= factor)
                break;
            value = value * factor + d;
            ++digits;
            scanChar();
        }
        if (digits == 0) {
            const char *message = lower == 'x' ? "At least one hexadecimal digit is required after '0%1'"
                : lower == 'o' ? "At least one octal digit is required after '0%1'"
                               : "At least one binary digit is required after '0%1'";
            m_errorMessage = translated(message).arg(ZvString(letter));
            return Error;
        }
        m_tokenValue = value;
        return NumericLiteral;
    }
    // Refused because old octal notation would be ambiguous. The UI language accepts it and reads
    // 012 as decimal 12.
    if (first == u'0' && isDecimalDigit(c) && !atEnd() && !m_uiMode) {
        setError("Decimal numbers can't start with '0'");
        return Error;
    }

    // The digits are collected as plain ASCII, since the conversion below works on a char string.
    ZvVarLengthArray<char, 32> chars;
    // A digit of any script counts by its value.
    auto takeDigit = [&]() {
        const uint u = m_currentChar.unicode();
        chars.append(char('0' + (u < 0x80 ? int(u - '0') : ZvChar::digitValue(u))));
        scanChar();
    };
    if (first != u'.') {
        chars.append(char(first.unicode()));
        while (!atEnd() && isDecimalDigit(m_currentChar.unicode()))
            takeDigit();
        if (m_currentChar == u'.' && !atEnd()) {
            chars.append('.');
            scanChar();
        }
    } else {
        chars.append('.');
    }
    while (!atEnd() && isDecimalDigit(m_currentChar.unicode()))
        takeDigit();
    // The "e" is taken only when a digit follows, directly or after a sign. Otherwise the number
    // ends before it, so "1em" gives the number 1 and leaves "em" for the next token.
    if ((m_currentChar == u'e' || m_currentChar == u'E') && !atEnd() && m_position < m_end) {
        const uint next = m_position[0].unicode();
        const bool sign = next == '+' || next == '-';
        const bool digitFollows = sign ? (m_position + 1 < m_end && isDecimalDigit(m_position[1].unicode()))
                                       : isDecimalDigit(next);
        if (digitFollows) {
            chars.append(char(m_currentChar.unicode()));
            scanChar();
            if (sign) {
                chars.append(char(m_currentChar.unicode()));
                scanChar();
            }
            while (!atEnd() && isDecimalDigit(m_currentChar.unicode()))
                takeDigit();
        }
    }
    chars.append('\0');
    const char *end = nullptr;
    bool ok = false;
    m_tokenValue = zvstrtod(chars.constData(), &end, &ok);
    // The conversion must use up everything collected. The size includes the terminating zero,
    // hence the - 1.
    if (end - chars.constData() != chars.size() - 1) {
        setError("Illegal syntax for exponential number");
        return Error;
    }
    return NumericLiteral;
}

int Lexer::scanVersionNumber(ZvChar first)
{
    // A leading zero is a complete version number; digits behind it would start another token.
    if (first == u'0') {
        m_tokenValue = 0;
        return VersionNumber;
    }
    // 32-bit arithmetic as the version fields have it; overlong digit runs
    // wrap instead of overflowing.
    uint value = uint(first.unicode() - '0');
    while (!atEnd() && isDecimalDigit(m_currentChar.unicode())) {
        const uint u = m_currentChar.unicode();
        value = value * 10u + uint(u < 0x80 ? int(u - '0') : ZvChar::digitValue(u));
        scanChar();
    }
    m_tokenValue = int(value);
    return VersionNumber;
}

// Gives the raw text of a template with "\r\n" and a lone "\r" turned into "\n". The result is
// never longer than the source range, so the reserved size suffices.
ZvString Lexer::normalisedRaw(const ZvChar *begin, const ZvChar *end) const
{
    ZvString raw;
    raw.reserve(int(end - begin));
    for (const ZvChar *p = begin; p < end; ++p) {
        if (*p == u'\r') {
            raw.append(ZvChar(u'\n'));
            if (p + 1 < end && p[1] == u'\n')
                ++p;
        } else {
            raw.append(*p);
        }
    }
    return raw;
}

// Reads string literals and template parts. With a context, a quick pass first looks for the
// closing quote and refers to the source without copying. An escape, a "$" in a template or an
// accepted line end sends the rest through the full scan, which builds the text in m_tokenText.
int Lexer::scanString(ScanStringMode mode)
{
    const bool isTemplate = mode == TemplateQuote || mode == TemplateContinuation;
    // The other modes have the quote unit itself as their value, while a continuation needs its
    // own value and is mapped to the backquote here.
    const ushort quote = mode == TemplateContinuation ? ushort('`') : ushort(mode);
    const ZvChar *const codeStart = m_code.unicode();
    const ZvChar *const startCode = m_position - 1; // the unit in currentChar
    // Ends a template and returns to the count of the enclosing one. With nothing saved the count
    // becomes -1, which matches neither the zero test nor the above-zero tests in lex.
    auto popTemplate = [this]() {
        if (m_templateBraceStack.isEmpty()) {
            m_bracesCount = -1;
        } else {
            m_bracesCount = m_templateBraceStack.last();
            m_templateBraceStack.popLast();
        }
    };
    auto finishedKind = [&]() {
        if (mode == TemplateQuote)
            return int(NoSubstitutionTemplate);
        if (mode == TemplateContinuation)
            return int(TemplateTail);
        return int(StringLiteral);
    };

    const ZvChar *p = startCode;
    if (m_context) {
        // The unit in currentChar was read already; CR arrived there as LF.
        if (m_position <= m_end && isLineTerminator(m_currentChar.unicode())) {
            if (!isTemplate && !m_uiMode) {
                setError("Stray newline in string literal", true);
                return Error;
            }
        } else {
            while (p < m_end) {
                const ushort u = p->unicode();
                if (u == quote) {
                    const ZvStringRef text = m_context->midRef(int(startCode - codeStart), int(p - startCode));
                    m_tokenSpell = text;
                    m_rawString = text;
                    // The quick pass moved p alone, so column and position have to catch up to the
                    // closing quote before scanChar steps past it.
                    m_column += int(p - startCode);
                    m_position = p + 1;
                    m_skipLinefeed = false;
                    scanChar();
                    if (isTemplate)
                        popTemplate();
                    return finishedKind();
                }
                if (u == '\\' || (isTemplate && u == '$'))
                    break;
                if (isLineTerminator(u)) {
                    if (!isTemplate && !m_uiMode) {
                        m_column += int(p - startCode);
                        m_position = p;
                        scanChar();
                        setError("Stray newline in string literal", true);
                        return Error;
                    }
                    break;
                }
                ++p;
            }
        }
    }

    // Full scan. The units walked so far are copied; the unit the quick scan
    // stopped at becomes current without counting anything twice.
    m_tokenText.resize(0);
    m_tokenText.append(startCode, int(p - startCode));
    m_validTokenText = true;
    if (p > startCode) {
        m_column += int(p - startCode - 1);
        m_position = p;
        scanChar();
    }

    for (;;) {
        if (atEnd()) {
            setError("Unclosed string at end of line", true);
            // Leave the template, or every later call would scan its
            // continuation again and never reach the end of the text.
            if (mode == TemplateContinuation)
                popTemplate();
            return Error;
        }
        const ushort c = m_currentChar.unicode();
        if (c == quote) {
            const ZvChar *const closing = m_position - 1;
            scanChar();
            if (m_context) {
                // The text lives in the reused buffer m_tokenText, so the context creates a string
                // for it that does not depend on later tokens.
                m_tokenSpell = m_context->newStringRef(m_tokenText);
                if (isTemplate)
                    m_rawString = m_context->newStringRef(normalisedRaw(startCode, closing));
            }
            if (isTemplate)
                popTemplate();
            return finishedKind();
        }
        // A "$" without "{" is ordinary text. Looking at m_position is allowed even for the last
        // unit, because the terminating zero follows it.
        if (isTemplate && c == '$' && *m_position == u'{') {
            // Marks the end of the raw text, which excludes the "${".
            const ZvChar *const dollar = m_position - 1;
            scanChar();
            scanChar();
            // The "${" itself counts as the first open brace. lex counts from here and calls back
            // with TemplateContinuation when the matching "}" has been read.
            m_bracesCount = 1;
            if (m_context) {
                m_tokenSpell = m_context->newStringRef(m_tokenText);
                m_rawString = m_context->newStringRef(normalisedRaw(startCode, dollar));
            }
            return mode == TemplateQuote ? TemplateHead : TemplateMiddle;
        }
        if (c == '\\') {
            scanChar();
            if (atEnd()) {
                setError("End of file reached at escape sequence");
                return Error;
            }
            const ushort e = m_currentChar.unicode();
            switch (e) {
            case 'b': m_tokenText.append(ZvChar(u'\b')); scanChar(); break;
            case 'f': m_tokenText.append(ZvChar(u'\f')); scanChar(); break;
            case 'n': m_tokenText.append(ZvChar(u'\n')); scanChar(); break;
            case 'r': m_tokenText.append(ZvChar(u'\r')); scanChar(); break;
            case 't': m_tokenText.append(ZvChar(u'\t')); scanChar(); break;
            case 'v': m_tokenText.append(ZvChar(u'\v')); scanChar(); break;
            case '0':
                // "\0" is the zero unit only when no digit follows; "\01" would be an octal
                // escape.
                if (isDecimalDigit(m_position->unicode()) && m_position < m_end) {
                    setError("Octal escape sequences are not allowed");
                    return Error;
                }
                m_tokenText.append(ZvChar(u'\0'));
                scanChar();
                break;
            case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
                setError("Octal escape sequences are not allowed");
                return Error;
            case 'x': {
                bool ok = false;
                const uint value = decodeHexEscape(&ok);
                if (!ok) {
                    setError("Illegal hexadecimal escape sequence");
                    return Error;
                }
                m_tokenText.append(ZvChar(ushort(value)));
                break;
            }
            case 'u': {
                bool ok = false;
                const uint value = decodeUnicodeEscape(&ok);
                if (!ok)
                    return Error;
                appendCodePoint(m_tokenText, value);
                break;
            }
            default:
                // A line end (a CR LF pair is one) continues the line and
                // adds nothing; any other unit stands for itself.
                if (!isLineTerminator(e))
                    m_tokenText.append(ZvChar(e));
                scanChar();
                break;
            }
            continue;
        }
        m_tokenText.append(m_currentChar);
        scanChar();
    }
}

uint Lexer::decodeUnicodeEscape(bool *ok)
{
    *ok = false;
    scanChar();
    uint value = 0;
    // Four digits need the unit after them to be part of the text too.
    if (!atEnd() && m_end - (m_position - 1) >= 5 && hexValue(m_currentChar.unicode()) >= 0) {
        for (int i = 0; i < 4; ++i) {
            const int d = hexValue(m_currentChar.unicode());
            if (d < 0) {
                setError("Illegal unicode escape sequence");
                return 0;
            }
            value = value * 16 + uint(d);
            scanChar();
        }
        *ok = true;
        return value;
    }
    if (m_currentChar == u'{' && !atEnd()) {
        scanChar();
        int digits = 0;
        while (!atEnd()) {
            const int d = hexValue(m_currentChar.unicode());
            if (d < 0)
                break;
            value = value * 16 + uint(d);
            // Checked after each digit, so value never exceeds 0x10ffff before the next
            // multiplication and cannot overflow however many digits follow.
            if (value > 0x10ffff) {
                setError("Illegal unicode escape sequence");
                return 0;
            }
            ++digits;
            scanChar();
        }
        // Rejects empty braces as well as a missing "}".
        if (digits == 0 || m_currentChar != u'}' || atEnd()) {
            setError("Illegal unicode escape sequence");
            return 0;
        }
        scanChar();
        *ok = true;
        return value;
    }
    setError("Illegal unicode escape sequence");
    return 0;
}

// Called with the "x" current, and looks ahead without moving: on failure nothing has been read
// and the caller sets the error. \x41 gives 16 * 4 + 1 = 65.
uint Lexer::decodeHexEscape(bool *ok)
{
    *ok = false;
    if (m_position >= m_end)
        return 0;
    const int first = hexValue(m_position[0].unicode());
    if (first < 0 || m_position + 1 >= m_end)
        return 0;
    const int second = hexValue(m_position[1].unicode());
    if (second < 0)
        return 0;
    // Three steps, for the "x" and the two digits, leave the cursor on the unit after the escape.
    scanChar();
    scanChar();
    scanChar();
    *ok = true;
    return uint(16 * first + second);
}

// Continues after a Divide or DivideAssign token, with the first unit of the body current. The
// body goes into m_tokenText without slashes or flags, and the flags go into m_regExpFlags. On
// failure it returns false with the error set.
bool Lexer::scanRegExp(RegExpBodyPrefix prefix)
{
    m_tokenText.resize(0);
    m_validTokenText = true;
    m_regExpFlags = 0;
    // The "=" was already consumed as part of "/=", so it has to be put back at the start of the
    // body.
    if (prefix == EqualPrefix)
        m_tokenText.append(ZvChar(u'='));

    auto unterminated = [this]() { return atEnd() || isLineTerminator(m_currentChar.unicode()); };
    for (;;) {
        const ushort c = m_currentChar.unicode();
        if (c == '/' && !atEnd()) {
            scanChar();
            break;
        }
        // The backslash and the unit after it are copied together and unchanged, so an escaped "/"
        // or "[" has no effect on where the literal ends.
        if (c == '\\' && !atEnd()) {
            m_tokenText.append(m_currentChar);
            scanChar();
            if (unterminated()) {
                setError("Unterminated regular expression backslash sequence");
                return false;
            }
            m_tokenText.append(m_currentChar);
            scanChar();
            continue;
        }
        // Inside a class a "/" is an ordinary unit, so [/] does not end the literal. This needs a
        // loop of its own up to the "]".
        if (c == '[' && !atEnd()) {
            m_tokenText.append(m_currentChar);
            scanChar();
            for (;;) {
                if (unterminated()) {
                    setError("Unterminated regular expression class");
                    return false;
                }
                if (m_currentChar == u']')
                    break;
                if (m_currentChar == u'\\') {
                    m_tokenText.append(m_currentChar);
                    scanChar();
                    if (unterminated()) {
                        setError("Unterminated regular expression backslash sequence");
                        return false;
                    }
                }
                m_tokenText.append(m_currentChar);
                scanChar();
            }
            m_tokenText.append(m_currentChar);
            scanChar();
            continue;
        }
        if (unterminated()) {
            setError("Unterminated regular expression literal");
            return false;
        }
        m_tokenText.append(m_currentChar);
        scanChar();
    }

    while (!atEnd() && isRegExpFlagCandidate(m_currentChar.unicode())) {
        const int flag = regExpFlagFromChar(m_currentChar.unicode());
        // An unknown flag and a repeated one are both errors: "gi" passes, "gg" does not.
        if (flag == 0 || (m_regExpFlags & flag)) {
            // The place-holder is no %1 to %99, so arg() would not see it.
            m_errorMessage = translated("Invalid regular expression flag '%0'");
            m_errorMessage.replace(ZvLatin1String("%0"), ZvString(m_currentChar));
            return false;
        }
        m_regExpFlags |= flag;
        scanChar();
    }
    // lex measured only the "/" or "/=". m_tokenStart still points there, so the new length spans
    // the whole literal including its flags.
    m_tokenLength = int(m_position - m_tokenStart - 1);
    return true;
}

} // namespace ZvmlJS
