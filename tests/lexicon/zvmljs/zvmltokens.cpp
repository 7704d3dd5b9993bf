// zvmltokens FILE [--script]: one line per token of a UI document (or, with
// --script, of a script): line:column offset+length kind text value; the
// status is 1 when an error was met.
#include "lexer.h"
#include "parsecontext.h"

#include "io/zvfile.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: zvmltokens FILE [--script]\n");
        return 2;
    }
    const bool script = argc > 2 && std::strcmp(argv[2], "--script") == 0;
    ZvFile file(ZvString::fromLocal8Bit(argv[1]));
    if (!file.open(ZvIODevice::ReadOnly)) {
        std::fprintf(stderr, "zvmltokens: cannot open %s\n", argv[1]);
        return 1;
    }
    const ZvString code = ZvString::fromUtf8(file.readAll());
    ZvmlJS::ParseContext context;
    ZvmlJS::Lexer lexer(&context);
    lexer.setCode(code, 1, !script);
    int errors = 0;
    int count = 0;
    for (;;) {
        const int kind = lexer.lex();
        const ZvByteArray text = lexer.tokenText().toUtf8();
        std::printf("%d:%d %d+%d %s %s %.17g\n", lexer.tokenStartLine(), lexer.tokenStartColumn(),
                    lexer.tokenOffset(), lexer.tokenLength(), ZvmlJS::tokenKindName(kind), text.constData(),
                    lexer.tokenValue());
        // The lexer goes on after an error, as the parser's recovery would.
        if (kind == ZvmlJS::Error)
            std::printf("error: %s\n", lexer.errorMessage().toUtf8().constData());
        if (kind == ZvmlJS::EndOfFile)
            return errors ? 1 : 0;
        if (kind == ZvmlJS::Error)
            ++errors;
        if (++count > 4 * code.size() + 16) {
            std::printf("error: the lexer does not reach the end\n");
            return 1;
        }
    }
}
