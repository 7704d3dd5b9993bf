// zvmlparse [-ui] FILE: parses a script (or, with -ui, a UI document) and
// prints the tree, one node a line with its class, texts, numbers, flags and
// first and last locations, or the diagnostics as line:column: kind: message.
// The status is 1 when the parse failed. A test tool, not installed.
#include "lexer.h"
#include "parsecontext.h"
#include "parser.h"
#include "treedump.h"

#include "io/zvfile.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    const bool ui = argc == 3 && std::strcmp(argv[1], "-ui") == 0;
    if (argc != (ui ? 3 : 2)) {
        std::fprintf(stderr, "usage: zvmlparse [-ui] FILE\n");
        return 2;
    }
    const char *path = argv[argc - 1];
    ZvFile file(ZvString::fromLocal8Bit(path));
    if (!file.open(ZvIODevice::ReadOnly)) {
        std::fprintf(stderr, "zvmlparse: cannot open %s\n", path);
        return 2;
    }
    const ZvString code = ZvString::fromUtf8(file.readAll());
    ZvmlJS::ParseContext context;
    context.setCode(code);
    ZvmlJS::Lexer lexer(&context);
    lexer.setCode(code, 1, ui);
    ZvmlJS::Parser parser(&context);
    const bool ok = ui ? parser.parseUiProgram() : parser.parseScript();
    for (const ZvmlJS::Diagnostic &diagnostic : parser.diagnostics()) {
        std::printf("%s:%u:%u: %s: %s\n", path, diagnostic.location.startLine, diagnostic.location.startColumn,
                    diagnostic.kind == ZvmlJS::Diagnostic::Warning ? "warning" : "error",
                    diagnostic.message.toUtf8().constData());
    }
    if (!ok)
        return 1;
    if (parser.root())
        std::printf("%s\n", ZvmlTreeDump::dump(parser.root()).toUtf8().constData());
    return 0;
}
