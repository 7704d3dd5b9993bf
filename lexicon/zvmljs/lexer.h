// The lexer of declarative-UI documents and scripts: one token per call, on
// the parser's demand, with the state the parser's semicolon insertion, the
// template literals and the import lines of UI documents need.
#ifndef ZVMLJS_LEXER_H
#define ZVMLJS_LEXER_H

#include "diagnostic.h"
#include "sourcelocation.h"
#include "tokenkind.h"
#include "text/zvstring.h"
#include "text/zvstringref.h"
#include "tools/zvvector.h"

namespace ZvmlJS {

class ParseContext;
class Directives;

class Lexer
{
public:
    enum RegExpFlag { RegExp_Global = 1, RegExp_IgnoreCase = 2, RegExp_Multiline = 4, RegExp_Unicode = 8,
                      RegExp_Sticky = 16 };
    enum RegExpBodyPrefix { NoPrefix = 0, EqualPrefix = 1 };
    enum ParenthesesState { ParensIgnored = 0, ParensCounting = 1, ParensBalanced = 2 };
    enum ImportState { AfterImport = 0, NotInImport = 1 };
    // Keyword classes: UI-language words, yield and static as keywords.
    enum ClassifyFlag { UiLanguageFlag = 1, YieldIsKeywordFlag = 2, StaticIsKeywordFlag = 4 };

    explicit Lexer(ParseContext *context);
    Lexer(const Lexer &) = delete;
    Lexer &operator=(const Lexer &) = delete;

    void setCode(const ZvString &code, int lineno, bool uiMode = true);
    int lex();
    bool scanRegExp(RegExpBodyPrefix prefix = NoPrefix);
    bool scanDirectives(Directives *directives, Diagnostic *diagnostic);
    bool canInsertAutomaticSemicolon(int token) const noexcept;

    int tokenKind() const noexcept { return m_tokenKind; }
    int tokenOffset() const noexcept { return int(m_tokenStart - m_code.unicode()); }
    int tokenLength() const noexcept { return m_tokenLength; }
    int tokenStartLine() const noexcept { return m_tokenLine; }
    int tokenStartColumn() const noexcept { return m_tokenColumn; }
    SourceLocation tokenLocation() const noexcept
    {
        return SourceLocation(std::uint32_t(tokenOffset()), std::uint32_t(m_tokenLength),
                              std::uint32_t(m_tokenLine), std::uint32_t(m_tokenColumn));
    }
    double tokenValue() const noexcept { return m_tokenValue; }
    ZvStringRef tokenSpell() const noexcept { return m_tokenSpell; }
    ZvStringRef rawString() const noexcept { return m_rawString; }
    int regExpFlags() const noexcept { return m_regExpFlags; }
    ZvString tokenText() const;
    ZvString errorMessage() const { return m_errorMessage; }
    // Whether the last error is a string literal left open at a line end or
    // at the end of the input.
    bool errorIsUnclosedString() const noexcept { return m_errorIsUnclosedString; }
    // Where a block comment that runs to the end of the input begins (its
    // "/*"); not valid while there is none.
    SourceLocation unclosedComment() const noexcept { return m_unclosedComment; }
    bool uiMode() const noexcept { return m_uiMode; }

    // The parser's side of the state.
    int generatorLevel() const noexcept { return m_generatorLevel; }
    void setGeneratorLevel(int level) noexcept { m_generatorLevel = level; }
    bool staticIsKeyword() const noexcept { return m_staticIsKeyword; }
    void setStaticIsKeyword(bool on) noexcept { m_staticIsKeyword = on; }

    static int classify(const ZvChar *text, int length, int flags) noexcept;

private:
    enum ScanStringMode { DoubleQuote = '"', SingleQuote = '\'', TemplateQuote = '`',
                          TemplateContinuation = 0 };

    void scanChar() noexcept;
    int scanToken();
    int scanIdentifierOrKeyword(uint first);
    bool skipComment(const ZvChar *slash, int line, int column);
    int scanNumber(ZvChar first);
    int scanVersionNumber(ZvChar first);
    int scanString(ScanStringMode mode);
    uint decodeUnicodeEscape(bool *ok);
    uint decodeHexEscape(bool *ok);
    int operatorFollowingFunction();
    void setError(const char *message, bool unclosedString = false);
    bool atEnd() const noexcept { return m_position > m_end; }
    ZvString normalisedRaw(const ZvChar *begin, const ZvChar *end) const;

    ParseContext *m_context;
    ZvString m_code;
    ZvString m_tokenText;
    ZvString m_errorMessage;
    bool m_errorIsUnclosedString = false;
    SourceLocation m_unclosedComment;
    ZvStringRef m_tokenSpell;
    ZvStringRef m_rawString;
    const ZvChar *m_position = nullptr;
    const ZvChar *m_end = nullptr;
    const ZvChar *m_tokenStart = nullptr;
    ZvChar m_currentChar = u'\n';
    double m_tokenValue = 0;
    ZvVector<int> m_templateBraceStack;
    int m_line = 0;
    int m_column = 0;
    int m_parenCount = 0;
    int m_bracesCount = -1;
    int m_stackedToken = -1;
    int m_regExpFlags = 0;
    int m_tokenKind = 0;
    int m_tokenLength = 0;
    int m_tokenLine = 0;
    int m_tokenColumn = 0;
    int m_generatorLevel = 0;
    // A token whose length scanToken fixed itself (-1: measured by lex).
    int m_fixedLength = -1;
    ParenthesesState m_parenState = ParensIgnored;
    ImportState m_importState = NotInImport;
    bool m_validTokenText = false;
    bool m_skipLinefeed = false;
    bool m_prohibitAutomaticSemicolon = false;
    bool m_restrictedKeyword = false;
    bool m_terminator = false;
    bool m_followsClosingBrace = false;
    bool m_delimited = true;
    bool m_uiMode = true;
    bool m_staticIsKeyword = false;
    bool m_handlingDirectives = false;
};

} // namespace ZvmlJS

#endif // ZVMLJS_LEXER_H
