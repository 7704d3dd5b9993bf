// The declarative parser over arbitrary text: the first byte picks the entry
// (UI program or script), the rest is UTF-8 code. A failed parse must leave an
// error; every node of an accepted tree is walked and its first and last
// locations must lie inside the text, the first not after the last.
#include "fuzzcheck.h"

#include "astvisitor.h"
#include "lexer.h"
#include "parsecontext.h"
#include "parser.h"

#include <cstdint>

namespace {

struct LocationCheck : ZvmlJS::AST::Visitor
{
    std::uint32_t length = 0;
    bool preVisit(ZvmlJS::AST::Node *node) override
    {
        const ZvmlJS::SourceLocation first = node->firstSourceLocation();
        const ZvmlJS::SourceLocation last = node->lastSourceLocation();
        FUZZ_CHECK(first.end() <= length);
        FUZZ_CHECK(last.end() <= length);
        FUZZ_CHECK(first.offset <= last.offset);
        return true;
    }
    void recursionDepthError() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool uiMode = data[0] & 1;
    const ZvString code = ZvString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1));

    ZvmlJS::ParseContext context;
    context.setCode(code);
    ZvmlJS::Lexer lexer(&context);
    lexer.setCode(code, 1, uiMode);
    ZvmlJS::Parser parser(&context);
    const bool ok = uiMode ? parser.parseUiProgram() : parser.parseScript();
    bool hasError = false;
    for (const ZvmlJS::Diagnostic &diagnostic : parser.diagnostics()) {
        FUZZ_CHECK(diagnostic.kind == ZvmlJS::Diagnostic::Warning || diagnostic.kind == ZvmlJS::Diagnostic::Error);
        FUZZ_CHECK(diagnostic.location.end() <= std::uint32_t(code.size()));
        if (diagnostic.kind == ZvmlJS::Diagnostic::Error) {
            hasError = true;
            FUZZ_CHECK(!diagnostic.message.isEmpty());
        }
    }
    FUZZ_CHECK(ok != hasError);
    if (ok && parser.root()) {
        LocationCheck check;
        check.length = std::uint32_t(code.size());
        ZvmlJS::AST::Node::accept(parser.root(), &check);
    }
    return 0;
}
