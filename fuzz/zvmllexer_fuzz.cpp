// The declarative-language lexer over arbitrary text: the first byte picks
// the mode, the rest is UTF-8 code. At every "/" or "/=" a regular
// expression is also tried from where the lexer stands. Every token and
// comment location must lie inside the text, and the lexer must reach the
// end.
#include "fuzzcheck.h"

#include "directives.h"
#include "lexer.h"
#include "parsecontext.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool uiMode = data[0] & 1;
    const bool directives = data[0] & 2;
    const ZvString code = ZvString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const int length = code.size();

    ZvmlJS::ParseContext context;
    ZvmlJS::Lexer lexer(&context);
    lexer.setCode(code, 1, uiMode);
    if (directives && !uiMode) {
        ZvmlJS::Directives receiver;
        ZvmlJS::Diagnostic diagnostic;
        lexer.scanDirectives(&receiver, &diagnostic);
    }
    // Every token but the last reads at least one unit, so the text bounds
    // the number of calls (the stacked ++ after a semicolon reads none).
    for (int calls = 0; calls <= 2 * length + 4; ++calls) {
        const int kind = lexer.lex();
        FUZZ_CHECK(kind >= 0 && kind < ZvmlJS::TokenKindCount);
        FUZZ_CHECK(lexer.tokenOffset() >= 0 && lexer.tokenOffset() <= length);
        FUZZ_CHECK(lexer.tokenLength() >= 0 && lexer.tokenOffset() + lexer.tokenLength() <= length);
        FUZZ_CHECK(lexer.tokenStartLine() >= 1);
        const ZvStringRef spell = lexer.tokenSpell();
        if (spell.string())
            FUZZ_CHECK(spell.position() >= 0 && spell.position() + spell.size() <= spell.string()->size());
        (void)lexer.tokenText();
        if (kind == ZvmlJS::Divide || kind == ZvmlJS::DivideAssign) {
            lexer.scanRegExp(kind == ZvmlJS::DivideAssign ? ZvmlJS::Lexer::EqualPrefix
                                                          : ZvmlJS::Lexer::NoPrefix);
            FUZZ_CHECK(lexer.tokenOffset() + lexer.tokenLength() <= length);
        }
        if (kind == ZvmlJS::EndOfFile) {
            for (const ZvmlJS::SourceLocation &c : context.comments()) {
                FUZZ_CHECK(c.length > 0);
                FUZZ_CHECK(c.offset + c.length <= std::uint32_t(length));
            }
            return 0;
        }
    }
    FUZZ_CHECK(!"the lexer did not reach the end of the text");
    return 0;
}
