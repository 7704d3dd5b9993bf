// The directive lines at the head of a script: "." pragma library, and "."
// import with a script file or a module and its version, each with a
// qualifier.
#include "directives.h"
#include "lexer.h"

#include "kernel/zvcoreapplication.h"

namespace ZvmlJS {

namespace {

// Tells whether a token may be one segment of a module URI. The loop in scanDirectives starts at
// an Identifier, so the keyword kinds matter only after a dot: they let "Zv.default" pass although
// classify returns Default for its second part.
bool isUriToken(int kind) noexcept
{
    switch (kind) {
    case Identifier: case Property: case Signal: case Readonly: case On: case Break: case Case: case Catch:
    case Continue: case Default: case Delete: case Do: case Else: case False: case Finally: case For:
    case Function: case FunctionStar: case If: case In: case Of: case Instanceof: case New: case Null:
    case Return: case Switch: case This: case Throw: case True: case Try: case Typeof: case Var: case Void:
    case While: case Const: case Debugger: case ReservedWord: case With:
        return true;
    default:
        return false;
    }
}

// Restores the directive flag on every way out.
struct DirectiveScope
{
    bool &flag;
    bool saved;
    // The old value is saved before the flag is set; in the other order the destructor would leave
    // the flag on.
    explicit DirectiveScope(bool &f) : flag(f), saved(f) { flag = true; }
    ~DirectiveScope() { flag = saved; }
};

} // namespace

// Drives lex() through one directive after another and hands each to directives as soon as its
// parts are read. Returns true at the first token that starts no further directive; that token is
// already consumed and stays current. Returns false once diagnostic is filled, and earlier
// directives may have been handed over by then.
bool Lexer::scanDirectives(Directives *directives, Diagnostic *diagnostic)
{
    DirectiveScope scope(m_handlingDirectives);

    // Writes only the start line and column of the location. The result is false so that an error
    // exit is one return statement.
    auto fail = [&](const char *message, int line, int column) {
        diagnostic->message = ZvCoreApplication::translate("ZvmlParser", message);
        diagnostic->location.startLine = std::uint32_t(line);
        diagnostic->location.startColumn = std::uint32_t(column);
        return false;
    };
    // Blames the current token, so it has to run before another lex() moves on.
    auto failHere = [&](const char *message) { return fail(message, tokenStartLine(), tokenStartColumn()); };

    if (lex() != Dot)
        return true;
    do {
        const int lineNumber = tokenStartLine();
        const int column = tokenStartColumn();
        lex();
        if (m_tokenKind != Identifier && m_tokenKind != Import)
            return true;
        const ZvString directiveName = tokenText();
        if (directiveName == ZvLatin1String("pragma")) {
            if (lex() != Identifier || tokenText() != ZvLatin1String("library"))
                return failHere("Syntax error");
            directives->pragmaLibrary();
        } else if (directiveName == ZvLatin1String("import")) {
            lex();
            ZvString path;
            ZvString uri;
            ZvString version;
            bool fileImport = false;
            if (m_tokenKind == StringLiteral) {
                path = tokenText();
                // Only the last two letters count, so "a.js" and "a.mjs" both pass.
                if (!path.endsWith(ZvLatin1String("js")))
                    return failHere("Imported file must be a script");
                fileImport = true;
                lex();
            } else if (m_tokenKind == Identifier) {
                for (;;) {
                    if (!isUriToken(m_tokenKind))
                        return failHere("Invalid module URI");
                    uri.append(tokenText());
                    lex();
                    // Tested before the dot, so a URI that ends its line is reported as invalid,
                    // not as lacking a version.
                    if (tokenStartLine() != lineNumber)
                        return failHere("Invalid module URI");
                    if (m_tokenKind != Dot)
                        break;
                    uri.append(ZvChar(u'.'));
                    lex();
                    if (tokenStartLine() != lineNumber)
                        return failHere("Invalid module URI");
                }
                // The version has to arrive as three tokens: "2.1" is VersionNumber, Dot,
                // VersionNumber, joined again to "2.1". A lexer that read it as one number would
                // fail here.
                if (m_tokenKind != VersionNumber)
                    return failHere("Module import requires a version");
                version = tokenText();
                lex();
                if (m_tokenKind != Dot)
                    return failHere("Module import requires a minor version (missing dot)");
                version.append(ZvChar(u'.'));
                lex();
                if (m_tokenKind != VersionNumber)
                    return failHere("Module import requires a minor version (missing number)");
                version.append(tokenText());
                lex();
            }
            // Here the token after the path or the version is current.
            const char *qualifierMessage =
                fileImport ? "File import requires a qualifier" : "Module import requires a qualifier";
            if (m_tokenKind != As || tokenStartLine() != lineNumber) {
                // When the line ends too early, the current token belongs to later code, so the
                // error points at the dot that opened the directive.
                if (tokenStartLine() != lineNumber)
                    return fail(qualifierMessage, lineNumber, column);
                return failHere(qualifierMessage);
            }
            if (lex() != Identifier || tokenStartLine() != lineNumber)
                return failHere(qualifierMessage);
            const ZvString qualifier = tokenText();
            const ZvChar firstUnit = qualifier.isEmpty() ? ZvChar() : qualifier.at(0);
            // The unsigned subtraction does both range checks at once: 'Z' gives 25 and passes,
            // '_' gives 30, and '0' wraps to a huge value. The null unit of an empty qualifier
            // wraps too and is refused.
            const bool upper = firstUnit.unicode() < 0x80 ? (uint(firstUnit.unicode() - 'A') < 26u)
                                                          : ZvChar::isUpper(firstUnit.unicode());
            if (!upper)
                return failHere("Invalid import qualifier");
            if (fileImport)
                directives->importFile(path, qualifier, lineNumber, column);
            else
                directives->importModule(uri, version, qualifier, lineNumber, column);
        } else {
            return failHere("Syntax error");
        }
        // Still looks at the directive's last token. An import's qualifier has passed this test
        // already, so it matters for "library" on a later line than its dot.
        if (tokenStartLine() != lineNumber)
            return failHere("Syntax error");
        lex();
    } while (m_tokenKind == Dot);
    return true;
}

} // namespace ZvmlJS
