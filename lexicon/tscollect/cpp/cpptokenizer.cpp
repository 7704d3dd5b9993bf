// The lower half of the C++ scanner: characters with their splices and line
// ends, tokens, preprocessor lines, comments and meta comments.
#include "cppsourcescanner.h"

#include "catalog.h"
#include "extractor.h"
#include "scanners.h"

#include "serialization/zvtextstream.h"

namespace {

bool isAsciiLetter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(int c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// End of input, -1, is no identifier character, so loops on this test stop there without a check
// of their own.
bool isIdentifierChar(int c)
{
    return isAsciiLetter(c) || isDigit(c) || c == '_';
}

// White space of the tokenizer and of source-text meta comments.
bool isBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isOperatorChar(int c)
{
    // Parentheses and the comma are left out, so after "operator" they still come as tokens and
    // the parenthesis depth stays right.
    switch (c) {
    case '+': case '-': case '*': case '/': case '%': case '=': case '<': case '>':
    case '!': case '&': case '|': case '~': case '^': case '[': case ']':
        return true;
    default:
        return false;
    }
}

} // namespace

void CppSourceScanner::setInput(ZvTextStream &stream, const ZvString &fileName)
{
    setInputText(stream.readAll(), fileName);
    // Asked for after reading, so this is the codec the stream ended up with. processInclude hands
    // it on to included files.
    m_sourceCodec = stream.codec();
}

void CppSourceScanner::setInputText(const ZvString &text, const ZvString &fileName)
{
    m_inputText = text;
    // The reader stops at the first NUL; this one ends every input.
    m_inputText.append(ZvChar(0));
    m_fileName = fileName;
}

// Must run after the input is set and before the first nextToken, which expects m_currentChar to
// hold the first unread character. The token buffer gets its size here from the input's length,
// and the cached look-ahead is dropped because positions start again at 0.
void CppSourceScanner::startTokenizer()
{
    m_tokenText.reserve(m_inputText.size());
    m_inputPosition = 0;
    m_lookAheadFrom = -1;
    m_currentChar = nextChar();
}

// Delivers the input with line splices removed and with CR LF and a lone CR turned into one '\n'.
// m_inputPosition ends up behind the returned character, which is what peekChar and the look-ahead
// build on.
int CppSourceScanner::nextChar()
{
    const ZvChar *input = m_inputText.constData();
    for (;;) {
        const int c = input[m_inputPosition].unicode();
        // The position stays on the NUL, so further calls return -1 again. Since the input ends in
        // a NUL, the character after any other one can be read without a bounds check.
        if (c == 0)
            return -1;
        if (c == '\\') {
            const int next = input[m_inputPosition + 1].unicode();
            // A spliced line end disappears from the text but still counts as a line. A keyword
            // split by a splice is thus read whole, and a macro body over several lines looks like
            // one line.
            if (next == '\n') {
                m_inputPosition += 2;
                ++m_currentLine;
                continue;
            }
            if (next == '\r') {
                m_inputPosition += 2;
                // A backslash before CR LF takes three characters and counts one line.
                if (input[m_inputPosition].unicode() == '\n')
                    ++m_inputPosition;
                ++m_currentLine;
                continue;
            }
        }
        ++m_inputPosition;
        if (c == '\r') {
            if (input[m_inputPosition].unicode() == '\n')
                ++m_inputPosition;
            ++m_currentLine;
            m_atLineStart = true;
            return '\n';
        }
        if (c == '\n') {
            ++m_currentLine;
            m_atLineStart = true;
            return '\n';
        }
        // Blanks keep the flag, so an indented directive still counts as being at the line start.
        // '#' keeps it too, because nextToken tests the flag after the '#' itself has been read.
        if (c != ' ' && c != '\t' && c != '#')
            m_atLineStart = false;
        return c;
    }
}

namespace {

// The end of the literal or comment that starts at input[i], or i itself when
// none starts there. The look-ahead reads over them, so a ";" or "{" inside
// is no end of a declaration; a literal ends at its line's end as in the
// tokenizer, a raw literal and a block comment at their terminator.
// R, LR, u8R, uR or UR.
bool isRawPrefix(const ZvChar *word, int length)
{
    if (length < 1 || length > 3 || word[length - 1].unicode() != 'R')
        return false;
    const ZvString prefix(word, length - 1);
    return prefix.isEmpty() || prefix == ZvLatin1String("L") || prefix == ZvLatin1String("u8")
        || prefix == ZvLatin1String("u") || prefix == ZvLatin1String("U");
}

// Works on the raw input, not through nextChar, and moves nothing in the scanner. A result equal
// to i tells the caller to look at the character itself.
int skipLiteralOrComment(const ZvChar *input, int i)
{
    const int c = input[i].unicode();
    if (c == '/') {
        const int next = input[i + 1].unicode();
        if (next == '/') {
            i += 2;
            while (input[i].unicode() != 0 && input[i].unicode() != '\n')
                ++i;
            return i;
        }
        if (next == '*') {
            i += 2;
            while (input[i].unicode() != 0 && !(input[i].unicode() == '*' && input[i + 1].unicode() == '/'))
                ++i;
            // An unterminated comment ends on the NUL, not behind it, so the caller's loop still
            // sees the end.
            return input[i].unicode() == 0 ? i : i + 2;
        }
        return i;
    }
    if (c != '"' && c != '\'')
        return i;
    // The word right before the quote: a raw-literal prefix, or the digits
    // of a number whose apostrophe separates digits.
    int wordStart = i;
    // Looks back over characters already passed. In 1'000 the word is 1, so only the apostrophe is
    // stepped over; in L'a' the word is L and a character literal follows.
    while (wordStart > 0 && isIdentifierChar(input[wordStart - 1].unicode()))
        --wordStart;
    if (c == '\'' && wordStart < i && isDigit(input[wordStart].unicode()))
        return i + 1;
    if (c == '"' && isRawPrefix(input + wordStart, i - wordStart)) {
        // A raw literal: the delimiter runs up to "(", the literal to ")", the
        // delimiter and a quote.
        int open = i + 1;
        // C++ allows a raw delimiter of at most 16 characters. If no "(" turns up within that
        // reach, the quote is treated as that of an ordinary literal.
        while (input[open].unicode() != 0 && input[open].unicode() != '(' && open - i <= 16)
            ++open;
        if (input[open].unicode() == '(') {
            const int delimiter = open - i - 1;
            for (int k = open + 1; input[k].unicode() != 0; ++k) {
                if (input[k].unicode() != ')')
                    continue;
                // In R"x(a)b)x" the first ")" is followed by b and is passed over; the second is
                // followed by x and the quote. The comparison stops at the first difference, so it
                // does not run past the NUL.
                bool same = true;
                for (int d = 0; d < delimiter && same; ++d)
                    same = input[k + 1 + d] == input[i + 1 + d];
                if (same && input[k + 1 + delimiter].unicode() == '"')
                    return k + 2 + delimiter;
            }
            int end = open;
            while (input[end].unicode() != 0)
                ++end;
            return end;
        }
    }
    ++i;
    for (;;) {
        const int d = input[i].unicode();
        if (d == 0 || d == '\n' || d == '\r')
            return i;
        if (d == '\\') {
            // A backslash right before the NUL must not take two steps, which would jump over the
            // end.
            if (input[i + 1].unicode() == 0)
                return i + 1;
            i += 2;
            continue;
        }
        ++i;
        if (d == c)
            return i;
    }
}

} // namespace

// Tells which comes first ahead, ";" or "{", without consuming input. For the text "public B { int
// x; }" the answer is LeftBrace, for "b : c;" it is Semicolon, and EndOfInput when neither
// follows.
CppTokenKind CppSourceScanner::lookAheadForSemicolonOrBrace() const
{
    const ZvChar *input = m_inputText.constData();
    if (input[m_inputPosition].unicode() == 0)
        return EndOfInput;
    const int from = m_inputPosition + 1;
    // Positions only grow: an answer found from an earlier start still holds
    // when nothing lies between the new start and it.
    if (m_lookAheadFrom >= 0 && m_lookAheadFrom <= from && from <= m_lookAheadAt)
        return m_lookAheadAnswer;
    // Literals are followed from the character behind the colon, though a
    // ";" or "{" counts only from the start of the scan.
    int i = m_inputPosition > 0 && input[m_inputPosition - 1].unicode() == m_currentChar ? m_inputPosition - 1
                                                                                          : m_inputPosition;
    CppTokenKind answer = EndOfInput;
    for (;;) {
        const int skipped = skipLiteralOrComment(input, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        const int c = input[i].unicode();
        if (c == 0)
            break;
        if (i >= from && c == ';') {
            answer = Semicolon;
            break;
        }
        if (i >= from && c == '{') {
            answer = LeftBrace;
            break;
        }
        ++i;
    }
    // Start, stop and answer belong together. After a scan from 100 that stopped on "{" at 140, a
    // call from 120 reuses the answer, while one from 141 scans again. Without this, a file with
    // many colons and few ends would be read over and over.
    m_lookAheadFrom = from;
    m_lookAheadAt = i;
    m_lookAheadAnswer = answer;
    return answer;
}

void CppSourceScanner::diagnostic(int line, const ZvString &message) const
{
    printSourceDiagnostic(m_fileName, line ? line : m_tokenLine, message);
}

// Covers scopes and contexts only. Bracket depths are kept apart, in the conditional's own record
// and in m_defineMinBraceDepth.
void CppSourceScanner::saveState(ScannerSnapshot &snapshot) const
{
    snapshot.scopePath = m_scopePath;
    snapshot.scopeDepths = m_scopeDepths;
    snapshot.functionContext = m_functionContext;
    snapshot.functionContextUnresolved = m_functionContextUnresolved;
    snapshot.pendingContext = m_pendingContext;
}

// The exact counterpart of saveState. A field added to one has to be added to the other, or its
// value would leak out of a macro body or a second conditional branch.
void CppSourceScanner::restoreState(const ScannerSnapshot &snapshot)
{
    m_scopePath = snapshot.scopePath;
    m_scopeDepths = snapshot.scopeDepths;
    m_functionContext = snapshot.functionContext;
    m_functionContextUnresolved = snapshot.functionContextUnresolved;
    m_pendingContext = snapshot.pendingContext;
}

// On entry m_currentChar is the first unread character, and on return it is the one after the
// token. Characters that mean nothing to the parser produce no token, and the loop goes on.
CppTokenKind CppSourceScanner::nextToken()
{
    for (;;) {
        // Set anew in each round, so a token or comment that spans lines is reported at the line
        // where it began.
        m_tokenLine = m_currentLine;
        const int c = m_currentChar;
        if (c == -1)
            return EndOfInput;
        if (c == '#') {
            // A '#' elsewhere, such as the "##" in a macro body, is passed over. The token is
            // filled in only when the call returns true, as for an include.
            if (m_atLineStart) {
                CppTokenKind token;
                if (handlePreprocessorLine(token))
                    return token;
            } else {
                readChar();
            }
            continue;
        }
        if (isAsciiLetter(c) || c == '_')
            return readIdentifier();
        switch (c) {
        case '\n':
            // Splices are gone by now, so a newline inside a macro body is its real end.
            if (m_inDefine)
                return endDefineBody();
            readChar();
            continue;
        case '"':
            readStringLiteral();
            return StringLiteral;
        case '\'':
            // In 0b1'0 the 0 comes out as Null and b1 as Identifier, so the apostrophe arrives
            // here. Taken as a quote, it would swallow the code up to the next apostrophe or line
            // end.
            if (isDigitSeparator()) {
                readChar();
                continue;
            }
            skipCharLiteral();
            continue;
        case '(':
            // Only the line of the outermost open parenthesis is remembered; brackets and braces
            // do the same.
            if (m_parenDepth == 0)
                m_parenLine = m_currentLine;
            ++m_parenDepth;
            readChar();
            return LeftParen;
        case ')':
            // The depth does not fall below zero, so one surplus parenthesis does not upset the
            // count for the code after it. The token is returned all the same.
            if (m_parenDepth == 0)
                diagnostic(m_currentLine,
                           zvCollectTr("Excess closing parenthesis in C++ code (or abuse of the C++ preprocessor)\n"));
            else
                --m_parenDepth;
            readChar();
            return RightParen;
        case '[':
            if (m_bracketDepth == 0)
                m_bracketLine = m_currentLine;
            ++m_bracketDepth;
            readChar();
            return LeftBracket;
        case ']':
            if (m_bracketDepth == 0)
                diagnostic(m_currentLine,
                           zvCollectTr("Excess closing bracket in C++ code (or abuse of the C++ preprocessor)\n"));
            else
                --m_bracketDepth;
            readChar();
            return RightBracket;
        case '{':
            if (m_braceDepth == 0)
                m_braceLine = m_currentLine;
            ++m_braceDepth;
            readChar();
            return LeftBrace;
        case '}':
            // The floor is 0 outside a macro body and the depth at its start inside one. In a body
            // "} else {" that began at depth 2, the "}" meets the floor and comes out as
            // Semicolon, which still ends a statement, and the "{" raises the depth to 3. Only
            // outside a body is such a brace reported.
            if (m_braceDepth != m_defineMinBraceDepth) {
                --m_braceDepth;
                readChar();
                return RightBrace;
            }
            if (!m_inDefine)
                diagnostic(m_currentLine,
                           zvCollectTr("Excess closing brace in C++ code (or abuse of the C++ preprocessor)\n"));
            readChar();
            return Semicolon;
        case ',':
            readChar();
            return Comma;
        case ';':
            readChar();
            return Semicolon;
        case '=':
            readChar();
            return Equals;
        case '?':
            readChar();
            return QuestionMark;
        case '<':
        case '>':
            // Both brackets share the kind Other, so the character is kept for the parser to tell
            // them apart.
            m_angleBracket = char(c);
            readChar();
            return Other;
        case ':':
            readChar();
            if (m_currentChar == ':') {
                readChar();
                return ColonColon;
            }
            return Colon;
        case '-':
            readChar();
            // The character after the "-" has already been read here. A plain minus yields no
            // token, and the loop goes on with that character.
            if (m_currentChar == '>') {
                readChar();
                return Arrow;
            }
            continue;
        case '/':
            // A division sign yields no token. After a line comment the newline is still the
            // current character, so a macro body that ends in a comment is closed properly.
            readChar();
            if (m_currentChar == '/')
                readLineComment();
            else if (m_currentChar == '*')
                readBlockComment();
            continue;
        case '0':
            readChar();
            // A lone 0 is Null, because it can stand for a null pointer argument. 0x1F and 07 are
            // Integer.
            if (m_currentChar == 'x') {
                readChar();
                readDigits(isHexDigit);
                return Integer;
            }
            if (isDigit(m_currentChar) || (m_currentChar == '\'' && isDigit(peekChar()))) {
                readDigits(isDigit);
                return Integer;
            }
            return Null;
        default:
            if (c >= '1' && c <= '9') {
                readDigits(isDigit);
                return Integer;
            }
            // Dots, plus signs and the like are dropped, so the parser sees a.b as two identifiers
            // in a row.
            readChar();
            continue;
        }
    }
}

// Digits of a number, with the apostrophes that separate them: one between
// two digits is no character literal.
void CppSourceScanner::readDigits(bool (*isNumberDigit)(int))
{
    for (;;) {
        // 1'000'000 is read as one number. A suffix is not part of it: in 10u the u follows as an
        // Identifier.
        if (isNumberDigit(m_currentChar))
            readChar();
        else if (m_currentChar == '\'' && isNumberDigit(peekChar()))
            readChar();
        else
            return;
    }
}

// True when the current apostrophe follows a word that begins with a digit
// (0b1'0, 0XF'F, 1'0e1'0): it separates the characters of a number, as the
// look-ahead reads it too, and opens no character literal.
bool CppSourceScanner::isDigitSeparator() const
{
    const ZvChar *input = m_inputText.constData();
    // The current character lies right before m_inputPosition, hence the minus one.
    int start = m_inputPosition - 1;
    if (start < 1 || input[start].unicode() != '\'')
        return false;
    // In 1'0e1'0, readDigits stops at the e, and e1 is read as an identifier. At the second
    // apostrophe the walk back covers 0e1 and ends on the digit 0, so the apostrophe is a
    // separator. In L'x' it ends on L and the answer is no.
    while (start > 0 && isIdentifierChar(input[start - 1].unicode()))
        --start;
    return start < m_inputPosition - 1 && isDigit(input[start].unicode());
}

// The content is undefined until closeTokenText cuts it to the written length, so nothing may read
// the token text in between. Writes are not checked; they fit because each written character
// stands for at least one input character.
ZvChar *CppSourceScanner::openTokenText()
{
    m_tokenText.resize(m_tokenText.capacity());
    return m_tokenText.data();
}

void CppSourceScanner::closeTokenText(const ZvChar *end)
{
    m_tokenText.resize(int(end - m_tokenText.constData()));
}

// Reads a word, then sorts it by its first letter to save comparisons. Keywords return from the
// switch, while other words go on to the tests for literal prefixes. The word remains in
// m_tokenText for keywords too.
CppTokenKind CppSourceScanner::readIdentifier()
{
    ZvChar *out = openTokenText();
    while (isIdentifierChar(m_currentChar)) {
        *out++ = ZvChar(ushort(m_currentChar));
        readChar();
    }
    closeTokenText(out);
    const ZvString &word = m_tokenText;
    switch (word.at(0).unicode()) {
    case 'N':
        if (word == ZvLatin1String("NULL"))
            return Null;
        break;
    case 'n':
        if (word == ZvLatin1String("nullptr"))
            return Null;
        if (word == ZvLatin1String("namespace"))
            return Namespace;
        break;
    case 'Z':
        if (word == ZvLatin1String("ZV_NULLPTR"))
            return Null;
        if (word == ZvLatin1String("ZV_OBJECT"))
            return ObjectMacro;
        if (word == ZvLatin1String("ZV_SLOTS") || word == ZvLatin1String("ZV_SIGNALS"))
            return AccessSpecifier;
        break;
    case 'p':
        if (word == ZvLatin1String("public") || word == ZvLatin1String("protected")
            || word == ZvLatin1String("private"))
            return AccessSpecifier;
        break;
    case 's':
        if (word == ZvLatin1String("slots") || word == ZvLatin1String("signals"))
            return AccessSpecifier;
        if (word == ZvLatin1String("struct"))
            return ClassKey;
        break;
    case 'c':
        if (word == ZvLatin1String("class"))
            return ClassKey;
        break;
    case 'f':
        if (word == ZvLatin1String("friend"))
            return Friend;
        break;
    case 'r':
        if (word == ZvLatin1String("return"))
            return Return;
        break;
    case 'u':
        if (word == ZvLatin1String("using"))
            return Using;
        break;
    case 'o':
        // The symbols are swallowed with the word, so the "=" of operator= does not come out as
        // Equals and the brackets of operator[] do not touch the bracket depth. The token text
        // stays "operator".
        if (word == ZvLatin1String("operator")) {
            while (m_currentChar != -1 && isBlank(m_currentChar))
                readChar();
            while (isOperatorChar(m_currentChar))
                readChar();
            return Identifier;
        }
        break;
    default:
        break;
    }
    // The prefix of an ordinary literal belongs to it: u8 text holds the
    // same characters as a plain one, the others a wider kind of character.
    if (m_currentChar == '"'
        && (word == ZvLatin1String("u8") || word == ZvLatin1String("L") || word == ZvLatin1String("u")
            || word == ZvLatin1String("U"))) {
        // A real copy is needed, because word refers to m_tokenText, which readStringLiteral
        // overwrites. For the same reason the test after the call looks at the copy.
        m_literalPrefix = ZvString(word.constData(), word.size());
        readStringLiteral();
        return m_literalPrefix == ZvLatin1String("u8") ? StringLiteral : WideStringLiteral;
    }
    // The quote must follow the prefix directly. By now the word has been read and the quote is
    // the current character, which is where readRawStringLiteral starts.
    if (m_currentChar == '"'
        && (word == ZvLatin1String("R") || word == ZvLatin1String("LR") || word == ZvLatin1String("u8R")
            || word == ZvLatin1String("uR") || word == ZvLatin1String("UR"))) {
        readRawStringLiteral();
        return RawStringLiteral;
    }
    return Identifier;
}

// Leaves the text between the quotes in m_tokenText with its escapes undecoded, so the source text
// a\"b keeps its backslash. A missing quote is reported, and the newline stays unread for
// nextToken.
void CppSourceScanner::readStringLiteral()
{
    ZvChar *out = openTokenText();
    readChar();
    while (m_currentChar != -1 && m_currentChar != '\n' && m_currentChar != '"') {
        // The backslash and the character after it are taken as a pair, so an escaped quote does
        // not end the literal.
        if (m_currentChar == '\\') {
            readChar();
            if (m_currentChar == -1 || m_currentChar == '\n')
                break;
            *out++ = ZvChar('\\');
        }
        *out++ = ZvChar(ushort(m_currentChar));
        readChar();
    }
    closeTokenText(out);
    if (m_currentChar == '"')
        readChar();
    else
        diagnostic(m_tokenLine, zvCollectTr("Unterminated C++ string\n"));
}

void CppSourceScanner::readRawStringLiteral()
{
    // The terminator is a closing parenthesis, the delimiter and a double
    // quote; its first occurrence is found with a failure table, so no
    // character is compared again from each parenthesis.
    ZvString terminator(ZvLatin1String(")"));
    readChar();
    while (m_currentChar != -1 && m_currentChar != '(') {
        terminator.append(ZvChar(ushort(m_currentChar)));
        readChar();
    }
    if (m_currentChar == '(')
        readChar();
    terminator.append(ZvChar('"'));
    const int length = terminator.size();
    // Each entry holds the length of the longest start of the terminator that is also an end of
    // the part read so far. It tells how much of a match survives a mismatch.
    std::vector<int> failure(size_t(length), 0);
    for (int i = 1, k = 0; i < length; ++i) {
        while (k > 0 && terminator.at(i) != terminator.at(k))
            k = failure[size_t(k - 1)];
        if (terminator.at(i) == terminator.at(k))
            ++k;
        failure[size_t(i)] = k;
    }
    m_tokenText.truncate(0);
    int matched = 0;
    while (m_currentChar != -1) {
        const ZvChar c = ZvChar(ushort(m_currentChar));
        // With the terminator )ab" and the input ))ab", the second ")" is compared with a and
        // fails; the match falls back to 0 and begins again on this same character.
        while (matched > 0 && c != terminator.at(matched))
            matched = failure[size_t(matched - 1)];
        if (c == terminator.at(matched))
            ++matched;
        // The final quote was not appended, but the rest of the terminator was. For )ab" with
        // length 4, three characters are cut off. Returning here also keeps matched below length
        // for the next comparison.
        if (matched == length) {
            m_tokenText.chop(length - 1);
            readChar();
            return;
        }
        m_tokenText.append(c);
        readChar();
    }
    diagnostic(m_tokenLine, zvCollectTr("Unterminated/mismatched C++ Raw string\n"));
}

// Drops the literal without a token, so a quote in '"' does not open a string.
void CppSourceScanner::skipCharLiteral()
{
    readChar();
    // After a backslash the next character is the escaped one. In '\'' the second apostrophe is
    // thus current when the loop starts, and the loop reads on before it tests for the closing
    // one.
    if (m_currentChar == '\\')
        readChar();
    for (;;) {
        if (m_currentChar == -1 || m_currentChar == '\n') {
            diagnostic(m_tokenLine, zvCollectTr("Unterminated C++ character\n"));
            return;
        }
        readChar();
        if (m_currentChar == '\'') {
            readChar();
            return;
        }
    }
}

// Starts on the second slash, so the first character read is the first of the comment.
void CppSourceScanner::readLineComment()
{
    ZvChar *out = openTokenText();
    for (;;) {
        readChar();
        if (m_currentChar == -1)
            break;
        *out++ = ZvChar(ushort(m_currentChar));
        // The newline is stored in the text but also stays current, so nextToken still sees the
        // end of the line.
        if (m_currentChar == '\n')
            break;
    }
    closeTokenText(out);
    maybeProcessComment();
}

void CppSourceScanner::readBlockComment()
{
    ZvChar *const begin = openTokenText();
    ZvChar *out = begin;
    for (;;) {
        readChar();
        if (m_currentChar == -1) {
            diagnostic(m_tokenLine, zvCollectTr("Unterminated C++ comment\n"));
            break;
        }
        *out++ = ZvChar(ushort(m_currentChar));
        if (m_currentChar == '/' && out - begin >= 2 && out[-2] == ZvChar('*'))
            break;
    }
    closeTokenText(out - begin >= 2 ? out - 2 : begin);
    maybeProcessComment();
    readChar();
}

// A macro body may open classes or braces that it does not close, so everything it did to the
// scopes is undone. A body "namespace A {" that began at brace depth 1 leaves the depth at 2; here
// it goes back to 1. Cancel tells the parser that the body is over.
CppTokenKind CppSourceScanner::endDefineBody()
{
    restoreState(m_defineSnapshot);
    m_prospectiveContext.clear();
    m_braceDepth = m_defineMinBraceDepth;
    m_defineMinBraceDepth = 0;
    m_inDefine = false;
    m_metaExpected = true;
    readChar();
    return Cancel;
}

void CppSourceScanner::skipRestOfLine()
{
    while (m_currentChar != -1 && m_currentChar != '\n') {
        // Comments are followed, because a block comment that starts on a directive line may run
        // over several lines, and its text must not be read as code.
        if (m_currentChar != '/') {
            readChar();
            continue;
        }
        readChar();
        if (m_currentChar == '/') {
            while (m_currentChar != -1 && m_currentChar != '\n')
                readChar();
        } else if (m_currentChar == '*') {
            int previous = 0;
            readChar();
            for (;;) {
                if (m_currentChar == -1) {
                    diagnostic(m_tokenLine, zvCollectTr("Unterminated C++ comment\n"));
                    break;
                }
                if (previous == '*' && m_currentChar == '/') {
                    readChar();
                    break;
                }
                previous = m_currentChar;
                readChar();
            }
        }
    }
    // The newline is consumed here, so the next line starts afresh in nextToken.
    if (m_currentChar == '\n')
        readChar();
}

// Tells directives apart by their first letters: "el" stands for #else and #elif, "en" for #endif,
// "if" for #if, #ifdef and #ifndef, "in" for #include, and "d" for #define. It returns true only
// when the line yields a token for the parser.
bool CppSourceScanner::handlePreprocessorLine(CppTokenKind &token)
{
    readChar();
    while (m_currentChar != '\n' && m_currentChar != -1 && isBlank(m_currentChar))
        readChar();
    if (m_currentChar == '\n') {
        readChar();
        return false;
    }
    const int first = m_currentChar;
    readChar();
    const int second = m_currentChar;
    if (first == 'e' && second == 'l') {
        if (!m_conditionalStack.empty()) {
            ConditionalBranchState &top = m_conditionalStack.back();
            // A value of -1 means that the first branch has just ended. Its depths and scopes are
            // kept as the outcome of the whole conditional; later branches are only compared with
            // it.
            if (top.elseLine == -1) {
                top.bracketDepthFirst = m_bracketDepth;
                top.braceDepthFirst = m_braceDepth;
                top.parenDepthFirst = m_parenDepth;
                saveState(top.snapshot);
            } else if (m_bracketDepth != top.bracketDepthFirst || m_braceDepth != top.braceDepthFirst
                       || m_parenDepth != top.parenDepthFirst) {
                diagnostic(top.elseLine, zvCollectTr("Parenthesis/bracket/brace mismatch between #if and #else "
                                                     "branches; using #if branch\n"));
            }
            top.elseLine = m_tokenLine;
            // Each further branch starts at the depths of the #if. With brace depth 1 there, two
            // branches that each open a class both reach 2, and #endif leaves the depth at 2
            // instead of 3.
            m_bracketDepth = top.bracketDepth;
            m_braceDepth = top.braceDepth;
            m_parenDepth = top.parenDepth;
        }
        readChar();
        skipRestOfLine();
        return false;
    }
    if (first == 'e' && second == 'n') {
        if (!m_conditionalStack.empty()) {
            ConditionalBranchState top = std::move(m_conditionalStack.back());
            m_conditionalStack.pop_back();
            // Without an #else there is nothing to choose between, and what the single branch did
            // stays in force.
            if (top.elseLine != -1) {
                if (m_bracketDepth != top.bracketDepthFirst || m_braceDepth != top.braceDepthFirst
                    || m_parenDepth != top.parenDepthFirst)
                    diagnostic(top.elseLine, zvCollectTr("Parenthesis/brace mismatch between #if and #else "
                                                         "branches; using #if branch\n"));
                m_bracketDepth = top.bracketDepthFirst;
                m_braceDepth = top.braceDepthFirst;
                m_parenDepth = top.parenDepthFirst;
                restoreState(top.snapshot);
            }
        }
        readChar();
        skipRestOfLine();
        return false;
    }
    if (first == 'i' && second == 'f') {
        // Start and first-branch depths are equal until an #else or #elif records the latter.
        ConditionalBranchState state;
        state.bracketDepth = state.bracketDepthFirst = m_bracketDepth;
        state.braceDepth = state.braceDepthFirst = m_braceDepth;
        state.parenDepth = state.parenDepthFirst = m_parenDepth;
        state.elseLine = -1;
        m_conditionalStack.push_back(std::move(state));
        readChar();
        skipRestOfLine();
        return false;
    }
    if (first == 'i' && second == 'n') {
        // Stops at the opening delimiter as well as at a blank, so an include without a space
        // before the quote is read too.
        while (m_currentChar != -1 && !isBlank(m_currentChar) && m_currentChar != '"' && m_currentChar != '<')
            readChar();
        while (m_currentChar != -1 && isBlank(m_currentChar))
            readChar();
        int closing;
        if (m_currentChar == '"') {
            closing = '"';
            token = QuotedInclude;
        } else if (m_currentChar == '<') {
            closing = '>';
            token = AngledInclude;
        } else {
            // An include that names a macro has no delimiter and yields no token.
            skipRestOfLine();
            return false;
        }
        readChar();
        m_tokenText.truncate(0);
        // If the closing delimiter is missing, the name runs to the end of the line.
        while (m_currentChar != -1 && m_currentChar != '\n' && m_currentChar != closing) {
            m_tokenText.append(ZvChar(ushort(m_currentChar)));
            readChar();
        }
        if (m_currentChar == closing)
            readChar();
        return true;
    }
    // Passes over the name and the parameters only. The body goes through nextToken like other
    // code, so that the parser sees what is in it.
    if (first == 'd') {
        while (isIdentifierChar(m_currentChar))
            readChar();
        // Each step ends at a line end (no body) or at the end of input.
        auto skipBlanks = [this] {
            while (m_currentChar != -1 && m_currentChar != '\n' && isBlank(m_currentChar))
                readChar();
        };
        skipBlanks();
        if (m_currentChar == -1) {
            token = EndOfInput;
            return true;
        }
        // A macro without a body does not enter the define state. The newline stays current, and
        // nextToken skips it as an ordinary one.
        if (m_currentChar == '\n')
            return false;
        while (m_currentChar != -1 && m_currentChar != '\n' && !isBlank(m_currentChar)) {
            // The parameter list is read up to its ")", so the blank in F(a, b) is not taken for
            // the start of the body.
            if (m_currentChar == '(') {
                while (m_currentChar != -1 && m_currentChar != '\n' && m_currentChar != ')')
                    readChar();
                if (m_currentChar == ')')
                    readChar();
                break;
            }
            readChar();
        }
        if (m_currentChar == -1) {
            token = EndOfInput;
            return true;
        }
        if (m_currentChar == '\n')
            return false;
        skipBlanks();
        if (m_currentChar == -1) {
            token = EndOfInput;
            return true;
        }
        if (m_currentChar == '\n')
            return false;
        // The state must be saved before the first token of the body is read; endDefineBody
        // restores it. The current brace depth becomes the floor that a "}" in the body can't go
        // below.
        saveState(m_defineSnapshot);
        m_defineMinBraceDepth = m_braceDepth;
        m_inDefine = true;
        return false;
    }
    skipRestOfLine();
    return false;
}

void CppSourceScanner::maybeProcessComment()
{
    // Meta comments matter only where messages are recorded and where the parser currently allows
    // them. The check also lets processComment use m_catalog without a test.
    if (m_catalog && m_metaExpected)
        processComment();
}

// The first character selects the kind of meta comment, and the second must be white space, so ":
// text" is one and ":text" is not. Comments of none of these kinds are then tested for the
// TRANSLATOR form.
void CppSourceScanner::processComment()
{
    const ZvString &comment = m_tokenText;
    const int size = comment.size();
    const int c = size > 0 ? comment.at(0).unicode() : 0;
    const bool metaForm = size > 1 && comment.at(1).isSpace();
    if (metaForm && c == ':') {
        // Several such comments in a row build up one text. The newline kept by readLineComment
        // separates them until simplified() turns it into a blank.
        m_pendingExtraComment.append(comment.constData() + 2, size - 2);
        return;
    }
    if (metaForm && c == '=') {
        // A later id replaces an earlier one, unlike the extra comment, which is appended to.
        m_pendingId = comment.mid(2).simplified();
        return;
    }
    if (metaForm && c == '~') {
        const ZvString rest = comment.mid(2).trimmed();
        const int blank = rest.indexOf(ZvChar(' '));
        // The first blank splits key and value: "~ key some text" stores "some text" under key. A
        // key without a value is ignored.
        if (blank >= 0)
            m_pendingExtras.insert(rest.left(blank), rest.mid(blank + 1).trimmed());
        return;
    }
    if (metaForm && c == '%') {
        m_pendingSourceText.reserve(m_pendingSourceText.size() + size);
        int i = 2;
        // Quoted parts are joined, so % "ab" "cd" adds abcd to the pending source text, and parts
        // from further comments follow on. Escapes stay undecoded, as in string literals.
        for (;;) {
            while (i < size && isBlank(comment.at(i).unicode()))
                ++i;
            if (i >= size)
                return;
            if (comment.at(i) != ZvChar('"')) {
                diagnostic(m_tokenLine, zvCollectTr("Unexpected character in meta string\n"));
                return;
            }
            ++i;
            for (;;) {
                if (i >= size) {
                    diagnostic(m_tokenLine, zvCollectTr("Unterminated meta string\n"));
                    return;
                }
                const ZvChar ch = comment.at(i++);
                if (ch == ZvChar('"'))
                    break;
                if (ch == ZvChar('\\')) {
                    // Leaves only the inner loop. After a backslash at a line end the newline is
                    // skipped as a blank, and the next quoted part is still read.
                    if (i >= size || comment.at(i) == ZvChar('\n')) {
                        diagnostic(m_tokenLine, zvCollectTr("Unterminated meta string\n"));
                        break;
                    }
                    m_pendingSourceText.append(ch);
                    m_pendingSourceText.append(comment.at(i++));
                    continue;
                }
                m_pendingSourceText.append(ch);
            }
        }
    }
    int i = 0;
    while (i < size && (comment.at(i) == ZvChar(' ') || comment.at(i) == ZvChar('\t') || comment.at(i) == ZvChar('\n')))
        ++i;
    static const ZvString translatorWord = ZvString::fromLatin1("TRANSLATOR");
    if (comment.mid(i, translatorWord.size()) != translatorWord)
        return;
    // "TRANSLATOR Dialog Main window" gives the context Dialog and the comment "Main window". With
    // the context alone, only m_context is set and no message is recorded.
    const ZvString rest = comment.mid(i + translatorWord.size()).simplified();
    const int blank = rest.indexOf(ZvChar(' '));
    if (blank < 0) {
        m_context = rest;
        return;
    }
    m_context = rest.left(blank);
    // The message has no source text; it carries the comment for its context and counts as
    // finished.
    CatalogMessage message(transcodeEscapes(m_context), ZvString(), transcodeEscapes(rest.mid(blank + 1)),
                           ZvString(), m_fileName, m_tokenLine, ZvStringList(), CatalogMessage::Finished, false);
    message.setExtraComment(transcodeEscapes(m_pendingExtraComment.simplified()));
    // The pending extra comment and extras belong to this message and are cleared once used, so
    // they do not stick to the next one.
    m_pendingExtraComment.clear();
    m_catalog->append(message);
    m_catalog->setExtras(m_pendingExtras);
    m_pendingExtras.clear();
}
