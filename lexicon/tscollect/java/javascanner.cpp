// The Java scanner: tr and translate calls, with the class context spelled
// the Java way (package, then the classes joined with "." and "$").
#include "scanners.h"

#include "catalog.h"
#include "conversionoptions.h"
#include "extractor.h"

#include "codecs/zvtextcodec.h"
#include "io/zvfile.h"
#include "serialization/zvtextstream.h"

#include <vector>

namespace {

// The word kinds from ClassKey to Package also leave their spelling in m_identifierText. PlusPlus
// and PlusEquals are kept apart from Plus so that matchString() joins literals across a single
// plus only.
enum JavaTokenKind {
    EndOfInput,
    ClassKey,
    Return,
    TrName,
    TranslateName,
    Identifier,
    Package,
    Comment,
    StringLiteral,
    Colon,
    Dot,
    LeftBrace,
    RightBrace,
    LeftParen,
    RightParen,
    Comma,
    Semicolon,
    Integer,
    Plus,
    PlusPlus,
    PlusEquals,
    Null
};

// One brace pair that is still open. For a class, line is the line of its name; for a block, name
// stays empty and line is that of the brace. scan() uses line to report a scope that was left
// open.
struct JavaScope
{
    ZvString name;
    int kind; // 0 class, 2 block
    int line;
};

const ushort endOfInput = 0xffff;

// Works in one pass with one character and one token of lookahead: m_currentChar is the first
// character not yet in a token, m_currentToken the first token not yet handled. The handlers
// called from scan() must leave m_currentToken on the first token they did not consume, because
// the loop goes on from there. The catalog and the options are held by reference and must outlive
// the scanner.
class JavaScanner
{
public:
    JavaScanner(Catalog &fetched, ConversionOptions &options, const ZvString &fileName, const ZvString &input)
        : m_fetched(fetched), m_options(options), m_fileName(fileName), m_inputText(input)
    {
    }

    void scan();

private:
    ushort nextChar();
    void readChar() { m_currentChar = nextChar(); }
    int nextToken();
    void advance() { m_currentToken = nextToken(); }
    void readString();
    bool matchString(ZvString &out);
    bool matchCountExpression();
    void diagnostic(int line, const ZvString &message) const;
    ZvString classContext() const;
    void record(const ZvString &context, const ZvString &text, const ZvString &comment, bool plural);
    void handleTr();
    void handleTranslate();

    Catalog &m_fetched;
    ConversionOptions &m_options;
    ZvString m_fileName;
    ushort m_currentChar = endOfInput;
    ZvString m_identifierText;
    ZvString m_commentText;
    ZvString m_stringText;
    int m_parenDepth = 0;
    int m_tokenLine = 1;
    int m_currentLine = 1;
    int m_parenLine = 1;
    // Matches no token kind, so the first word of the input is not taken for one that follows a
    // dot.
    int m_currentToken = -1;
    ZvString m_inputText;
    int m_inputPosition = 0;
    ZvString m_packageName;
    std::vector<JavaScope> m_scopeStack;
    // Text of the comments starting with ":" that were met since the last semicolon or handled
    // closing brace. record() attaches it to the messages.
    ZvString m_extraComment;
};

ushort JavaScanner::nextChar()
{
    if (m_inputPosition >= m_inputText.size())
        return endOfInput;
    const ushort c = m_inputText.at(m_inputPosition).unicode();
    // A U+FFFF inside the text also counts as the end. The position is not moved past it, so later
    // calls keep returning the end.
    if (c == endOfInput)
        return endOfInput;
    ++m_inputPosition;
    if (c == '\n')
        ++m_currentLine;
    return c;
}

void JavaScanner::diagnostic(int line, const ZvString &message) const
{
    printSourceDiagnostic(m_fileName, line ? line : m_tokenLine, message);
}

bool isAsciiLetterOrDigit(ushort c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Entered with m_currentChar on the opening quote. It decodes the escapes into m_stringText and
// stops behind the closing quote. A line end or the end of the input also stops it, with a
// diagnostic, and nextToken() still returns the part read so far as a StringLiteral.
void JavaScanner::readString()
{
    readChar();
    while (m_currentChar != endOfInput && m_currentChar != '\n' && m_currentChar != '"') {
        if (m_currentChar != '\\') {
            m_stringText.append(ZvChar(m_currentChar));
            readChar();
            continue;
        }
        readChar();
        switch (m_currentChar) {
        case endOfInput:
            break;
        case 'u': {
            readChar();
            uint value = 0;
            for (int i = 0; i < 4; ++i) {
                const ZvChar c(m_currentChar);
                int digit = -1;
                if (m_currentChar != endOfInput && c.isDigit())
                    digit = c.digitValue();
                else if (m_currentChar >= 'a' && m_currentChar <= 'f')
                    digit = m_currentChar - 'a' + 10;
                else if (m_currentChar >= 'A' && m_currentChar <= 'F')
                    digit = m_currentChar - 'A' + 10;
                if (digit < 0) {
                    diagnostic(m_tokenLine, zvCollectTr("Invalid Unicode value.\n"));
                    value <<= 4;
                    break;
                }
                value = (value << 4) + uint(digit);
                readChar();
            }
            m_stringText.append(ZvChar(ushort(value)));
            continue;
        }
        // A backslash at the end of a line joins it with the next one, and neither character
        // enters the text.
        case '\n':
            readChar();
            continue;
        case 'b':
            m_stringText.append(ZvChar('\b'));
            break;
        case 'f':
            m_stringText.append(ZvChar('\f'));
            break;
        case 'n':
            m_stringText.append(ZvChar('\n'));
            break;
        case 'r':
            m_stringText.append(ZvChar('\r'));
            break;
        case 't':
            m_stringText.append(ZvChar('\t'));
            break;
        // Other escaped characters stand for themselves. An escaped quote is therefore added here
        // and read past, so the loop condition does not take it for the end of the string.
        default:
            m_stringText.append(ZvChar(m_currentChar));
            break;
        }
        if (m_currentChar != endOfInput)
            readChar();
    }
    if (m_currentChar != '"')
        diagnostic(m_tokenLine, zvCollectTr("Unterminated string.\n"));
    readChar();
}

// Skips characters that start no token and returns the kind of the next one. The three text
// buffers are cleared on each call, so a caller that needs a spelling has to copy it before the
// next advance().
int JavaScanner::nextToken()
{
    m_identifierText.clear();
    m_commentText.clear();
    m_stringText.clear();
    for (;;) {
        // Set again on each turn because skipped characters may cross a line end. A token gets the
        // line it starts on, even if it is a block comment that ends further down.
        m_tokenLine = m_currentLine;
        const ushort c = m_currentChar;
        if (c == endOfInput)
            return EndOfInput;
        const ZvChar ch(c);
        if ((c < 128 && (isAsciiLetterOrDigit(c) && !(c >= '0' && c <= '9'))) || c == '_'
            || (c > 127 && ch.isLetter())) {
            while (m_currentChar != endOfInput
                   && (isAsciiLetterOrDigit(m_currentChar) || m_currentChar == '_'
                       || (m_currentChar > 127 && ZvChar(m_currentChar).isLetterOrNumber()))) {
                m_identifierText.append(ZvChar(m_currentChar));
                readChar();
            }
            // advance() has not stored the new kind yet, so m_currentToken is still the token
            // before this word. After a dot these three words are plain names: Foo.class must not
            // open a class scope. The names tr and translate are recognised after a dot too, as in
            // this.tr("x").
            if (m_currentToken != Dot) {
                if (m_identifierText == ZvLatin1String("null"))
                    return Null;
                if (m_identifierText == ZvLatin1String("return"))
                    return Return;
                if (m_identifierText == ZvLatin1String("class"))
                    return ClassKey;
            }
            if (m_identifierText == ZvLatin1String("package"))
                return Package;
            if (m_identifierText == ZvLatin1String("tr"))
                return TrName;
            if (m_identifierText == ZvLatin1String("translate"))
                return TranslateName;
            return Identifier;
        }
        switch (c) {
        case '"':
            readString();
            return StringLiteral;
        // Character literals give no token. The character behind the quote, or behind a backslash,
        // is passed over before the closing quote is looked for. Without this, '"' would start a
        // string and '\'' would end one character early.
        case '\'':
            readChar();
            if (m_currentChar == '\\')
                readChar();
            do {
                readChar();
            } while (m_currentChar != endOfInput && m_currentChar != '\'');
            readChar();
            continue;
        case '(':
            // Keeps the line where the depth leaves zero, here and for a closing parenthesis
            // alike. scan() reports that line if the depth is not zero at the end.
            if (m_parenDepth == 0)
                m_parenLine = m_currentLine;
            ++m_parenDepth;
            readChar();
            return LeftParen;
        case ')':
            if (m_parenDepth == 0)
                m_parenLine = m_currentLine;
            --m_parenDepth;
            readChar();
            return RightParen;
        case '+':
            readChar();
            if (m_currentChar == '+') {
                readChar();
                return PlusPlus;
            }
            if (m_currentChar == '=') {
                readChar();
                return PlusEquals;
            }
            return Plus;
        case ',':
            readChar();
            return Comma;
        case ':':
            readChar();
            return Colon;
        case ';':
            readChar();
            return Semicolon;
        case '.':
            readChar();
            return Dot;
        case '{':
            readChar();
            return LeftBrace;
        case '}':
            readChar();
            return RightBrace;
        case '/':
            readChar();
            if (m_currentChar == '/') {
                for (;;) {
                    readChar();
                    if (m_currentChar == endOfInput)
                        break;
                    // The line end is stored as well, so the texts of consecutive line comments do
                    // not run together in m_extraComment.
                    m_commentText.append(ZvChar(m_currentChar));
                    if (m_currentChar == '\n') {
                        readChar();
                        break;
                    }
                }
                return Comment;
            }
            if (m_currentChar == '*') {
                for (;;) {
                    readChar();
                    if (m_currentChar == endOfInput) {
                        diagnostic(m_tokenLine, zvCollectTr("Unterminated Java comment.\n"));
                        return Comment;
                    }
                    m_commentText.append(ZvChar(m_currentChar));
                    const int size = m_commentText.size();
                    // The star that opens the comment is not stored, so a slash directly behind it
                    // does not close the comment. The size test also keeps the index from going
                    // below zero.
                    if (m_currentChar == '/' && size >= 2 && m_commentText.at(size - 2) == ZvChar('*'))
                        break;
                }
                m_commentText.chop(2);
                readChar();
                return Comment;
            }
            // A lone slash, such as a division, gives no token. The character behind it is already
            // in m_currentChar and is examined on the next turn.
            continue;
        default:
            if (c >= '0' && c <= '9') {
                ZvString number(ch);
                readChar();
                if (m_currentChar == 'x') {
                    number.append(ZvChar('x'));
                    readChar();
                    while (m_currentChar != endOfInput
                           && ((m_currentChar >= '0' && m_currentChar <= '9')
                               || (m_currentChar >= 'a' && m_currentChar <= 'f')
                               || (m_currentChar >= 'A' && m_currentChar <= 'F'))) {
                        number.append(ZvChar(m_currentChar));
                        readChar();
                    }
                } else {
                    while (m_currentChar != endOfInput && ZvChar(m_currentChar).isDigit()) {
                        number.append(ZvChar(m_currentChar));
                        readChar();
                    }
                }
                bool ok = false;
                number.toLongLong(&ok, 10);
                if (ok)
                    return Integer;
                continue;
            }
            readChar();
            continue;
        }
    }
}

// Reads one literal or several joined by plus signs: "Hello " + "world" gives Hello world. On
// success the current token is the first one behind the literals. If the first token is no
// literal, nothing is consumed and no diagnostic is given, so a caller can still test for null. If
// a later operand is no literal, the call fails with a diagnostic and out holds the part joined so
// far.
bool JavaScanner::matchString(ZvString &out)
{
    if (m_currentToken != StringLiteral)
        return false;
    out = m_stringText;
    for (;;) {
        advance();
        if (m_currentToken != Plus)
            return true;
        advance();
        if (m_currentToken != StringLiteral) {
            diagnostic(m_tokenLine, zvCollectTr("String used in translation can contain only literals concatenated "
                                                "with other literals, not expressions or numbers.\n"));
            return false;
        }
        out += m_stringText;
    }
}

// Steps over a count argument such as list.size(): the name, the dot, the second name and the
// empty pair are passed, and the closing parenthesis of the call stops it. It fails at the end of
// the input, or when a name at depth zero is followed by something like a comma. Success does not
// say which token comes next, so the caller must still check for the closing parenthesis.
bool JavaScanner::matchCountExpression()
{
    int depth = 0;
    for (;;) {
        const bool name = m_currentToken == Identifier;
        if (name)
            advance();
        else if (depth == 0 && m_currentToken != Dot)
            return true;
        switch (m_currentToken) {
        case RightParen:
            if (depth == 0)
                return true;
            --depth;
            advance();
            break;
        case LeftParen:
            advance();
            // An empty pair is consumed at once. The depth therefore counts only parentheses that
            // have contents still to be passed.
            if (m_currentToken == RightParen)
                advance();
            else
                ++depth;
            break;
        case Identifier:
            break;
        // A member chain such as list.size().
        case Dot:
            advance();
            break;
        case EndOfInput:
            return false;
        default:
            if (depth == 0)
                return false;
            advance();
            break;
        }
    }
}

// For the package com.example and a class Inner within Outer the result is
// com.example.Outer$Inner. Block scopes are passed over, so a class declared in a method body is
// joined directly to the class around it.
ZvString JavaScanner::classContext() const
{
    ZvString context = m_packageName;
    bool first = true;
    for (const JavaScope &scope : m_scopeStack) {
        if (scope.kind != 0)
            continue;
        context += first ? ZvLatin1String(".") : ZvLatin1String("$");
        context += scope.name;
        first = false;
    }
    return context;
}

// Both handlers end here. The extra comment is left in place, so several calls in one statement
// share it; scan() clears it when the statement ends.
void JavaScanner::record(const ZvString &context, const ZvString &text, const ZvString &comment, bool plural)
{
    CatalogMessage message(context, text, comment, ZvString(), m_fileName, m_tokenLine, ZvStringList(),
                           CatalogMessage::Unfinished, plural);
    message.setExtraComment(m_extraComment.simplified());
    m_fetched.absorbMessage(message, m_options);
}

// Handles a text with an optional comment and an optional count, and takes the context from the
// open classes. A call whose first argument is no literal records nothing. The token that stopped
// the match stays current for scan().
void JavaScanner::handleTr()
{
    advance();
    if (m_currentToken != LeftParen)
        return;
    advance();
    ZvString text;
    if (!matchString(text))
        return;
    ZvString comment;
    bool plural = false;
    if (m_currentToken == RightParen) {
        advance();
    } else if (m_currentToken == Comma) {
        advance();
        if (!matchString(comment)) {
            // A null stands for an absent comment, and a count may still follow it. With any other
            // expression the text is recorded without comment and plural form, whereas
            // handleTranslate() drops such a call.
            if (m_currentToken != Null) {
                if (!text.isEmpty())
                    record(classContext(), text, ZvString(), false);
                return;
            }
            advance();
        }
        if (m_currentToken == RightParen) {
            advance();
        } else if (m_currentToken == Comma) {
            // The comma alone marks the message as plural. The count is not parsed here; scan()
            // goes on with its tokens and so also finds a tr call inside it.
            advance();
            plural = true;
        }
    }
    if (!text.isEmpty())
        record(classContext(), text, comment, plural);
}

// The context is the first argument, not the class stack. Unlike handleTr(), it records nothing
// unless the call is well formed up to its closing parenthesis. For example, translate("Dialog",
// "%n files", null, 3) gives the context Dialog, the text %n files, no comment and a plural
// message.
void JavaScanner::handleTranslate()
{
    advance();
    if (m_currentToken != LeftParen)
        return;
    advance();
    ZvString context;
    ZvString text;
    if (!matchString(context) || m_currentToken != Comma)
        return;
    advance();
    if (!matchString(text))
        return;
    ZvString comment;
    bool plural = false;
    if (m_currentToken == RightParen) {
        advance();
    } else {
        if (m_currentToken != Comma)
            return;
        advance();
        if (!matchString(comment)) {
            if (m_currentToken != Null)
                return;
            advance();
        }
        if (m_currentToken == RightParen) {
            advance();
        } else {
            if (m_currentToken != Comma)
                return;
            advance();
            // An integer has to be consumed here. matchCountExpression() would return true on it
            // without moving, and the check for the closing parenthesis would then fail.
            if (m_currentToken == Integer) {
                advance();
            } else if (!matchCountExpression()) {
                return;
            }
            if (m_currentToken != RightParen)
                return;
            advance();
            plural = true;
        }
    }
    if (!text.isEmpty())
        record(context, text, comment, plural);
}

void JavaScanner::scan()
{
    // m_currentChar starts out as the end mark. Without this read the first token would be
    // EndOfInput and nothing would be scanned.
    readChar();
    advance();
    while (m_currentToken != EndOfInput) {
        switch (m_currentToken) {
        case ClassKey:
            advance();
            if (m_currentToken == Identifier) {
                m_scopeStack.push_back({ m_identifierText, 0, m_tokenLine });
                // Passes over clauses such as extends and implements. The opening brace is
                // consumed here because the class scope already stands for it; the LeftBrace case
                // would push a second scope, and the single closing brace could not remove both.
                while (m_currentToken != LeftBrace && m_currentToken != EndOfInput)
                    advance();
                advance();
            } else {
                diagnostic(m_tokenLine, zvCollectTr("'class' must be followed by a class name.\n"));
            }
            break;
        case TrName:
            handleTr();
            break;
        case TranslateName:
            handleTranslate();
            break;
        case Package:
            advance();
            while (m_currentToken != Semicolon && m_currentToken != EndOfInput) {
                // Every name is a segment here, also tr and translate.
                if (!m_identifierText.isEmpty())
                    m_packageName += m_identifierText;
                else if (m_currentToken == Dot)
                    m_packageName += ZvLatin1String(".");
                else
                    diagnostic(m_tokenLine, zvCollectTr("'package' must be followed by package name.\n"));
                advance();
            }
            advance();
            break;
        case Comment:
            if (m_commentText.startsWith(ZvLatin1String(":")))
                m_extraComment += m_commentText.mid(1);
            advance();
            break;
        case LeftBrace:
            m_scopeStack.push_back({ ZvString(), 2, m_tokenLine });
            advance();
            break;
        case RightBrace:
            if (m_scopeStack.empty())
                diagnostic(m_tokenLine, zvCollectTr("Excess closing brace.\n"));
            else
                m_scopeStack.pop_back();
            [[fallthrough]];
        case Semicolon:
            // The statement or block ends here, so its comment must not reach the messages that
            // follow. An opening brace does not clear it: a comment above an if covers the calls
            // in the condition and in the first statement of the body.
            m_extraComment.clear();
            advance();
            break;
        default:
            advance();
            break;
        }
    }
    // At most one of the two is reported, and an open brace comes first. The line is that of the
    // innermost open scope.
    if (!m_scopeStack.empty())
        diagnostic(m_scopeStack.back().line, zvCollectTr("Unbalanced opening brace.\n"));
    else if (m_parenDepth != 0)
        diagnostic(m_parenLine, zvCollectTr("Unbalanced opening parenthesis.\n"));
}

} // namespace

// Syntax problems lead to diagnostics and do not change the result, which is true in each case.
bool zvScanJavaText(Catalog &fetched, const ZvString &text, const ZvString &fileName, ConversionOptions &options)
{
    JavaScanner scanner(fetched, options, fileName, text);
    scanner.scan();
    return true;
}

bool scanJavaFile(Catalog &fetched, const ZvString &fileName, ConversionOptions &options)
{
    ZvFile file(fileName);
    if (!file.open(ZvIODevice::ReadOnly)) {
        options.appendError(zvCollectArg(zvCollectTr("Cannot open %1: %2"), fileName, file.errorString()));
        return false;
    }
    ZvTextStream stream(&file);
    // The codec and the detection have to be set before readAll(), which does the decoding.
    stream.setCodec(ZvTextCodec::codecForName(options.sourceIsUtf16 ? "UTF-16" : "UTF-8"));
    stream.setAutoDetectUnicode(true);
    return zvScanJavaText(fetched, stream.readAll(), fileName, options);
}
