// The home of one parse: the code text, the texts the lexer decodes, the
// node pool and the comment locations. Everything the tree refers to lives
// as long as the context.
#ifndef ZVMLJS_PARSECONTEXT_H
#define ZVMLJS_PARSECONTEXT_H

#include "nodepool.h"
#include "sourcelocation.h"
#include "text/zvstring.h"
#include "text/zvstringref.h"
#include "tools/zvlist.h"

namespace ZvmlJS {

class Lexer;
class Directives;

class ParseContext
{
public:
    ParseContext() = default;
    ~ParseContext() = default;
    ParseContext(const ParseContext &) = delete;
    ParseContext &operator=(const ParseContext &) = delete;

    void setCode(const ZvString &code) { m_code = code; }
    const ZvString &code() const noexcept { return m_code; }
    ZvStringRef midRef(int offset, int length) const noexcept { return ZvStringRef(&m_code, offset, length); }

    Lexer *lexer() const noexcept { return m_lexer; }
    void setLexer(Lexer *lexer) noexcept { m_lexer = lexer; }
    Directives *directives() const noexcept { return m_directives; }
    void setDirectives(Directives *directives) noexcept { m_directives = directives; }

    NodePool *pool() noexcept { return &m_pool; }

    // Appends text to the extra code; the reference names the extra-code
    // object, so it reads the same after later appends move the units.
    ZvStringRef newStringRef(const ZvString &text);
    ZvStringRef newStringRef(const ZvStringRef &text);
    const ZvString &extraCode() const noexcept { return m_extraCode; }

    // Comments of length 0 carry nothing to read and are not kept.
    void addComment(int offset, int length, int startLine, int startColumn);
    ZvList<SourceLocation> comments() const { return m_comments; }

private:
    Lexer *m_lexer = nullptr;
    Directives *m_directives = nullptr;
    NodePool m_pool;
    ZvList<SourceLocation> m_comments;
    ZvString m_extraCode;
    ZvString m_code;
};

} // namespace ZvmlJS

#endif // ZVMLJS_PARSECONTEXT_H
