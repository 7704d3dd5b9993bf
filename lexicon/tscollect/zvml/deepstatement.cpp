// Finding the statement that nests too deep: one pass over the tokens with
// their bracket depth, remembering at each depth where the statement open
// there began. A "/" where a value cannot end is read as a regular
// expression, as the parser would ask for one there.
#include "deepstatement.h"

#include "lexer.h"
#include "parsecontext.h"

#include <vector>

using namespace ZvmlJS;

namespace {

bool isLineTerminator(ushort unit)
{
    return unit == '\n' || unit == '\r' || unit == 0x2028 || unit == 0x2029;
}

// Names, including the words that are keywords only in some places.
bool isName(int kind)
{
    switch (kind) {
    case Identifier: case Property: case Signal: case Readonly: case Required: case Component: case From:
    case As: case Of: case Get: case Set: case On: case Static: case Yield: case Let: case Enum: case Pragma:
        return true;
    default:
        return false;
    }
}

// A token a value, and so a statement, may end with.
bool endsValue(int kind)
{
    switch (kind) {
    case NumericLiteral: case StringLiteral: case MultilineStringLiteral: case NoSubstitutionTemplate:
    case TemplateTail: case RightParen: case RightBracket: case RightBrace: case Increment: case Decrement:
    case This: case Super: case Null: case True: case False: case Break: case Continue: case Return:
    case VersionNumber:
        return true;
    default:
        return isName(kind);
    }
}

// A token a new statement may begin with; operators that continue an
// expression on the next line ("(", "[", "+", "/", ".") are not among them.
bool beginsStatement(int kind)
{
    switch (kind) {
    case NumericLiteral: case StringLiteral: case MultilineStringLiteral: case NoSubstitutionTemplate:
    case TemplateHead: case This: case Super: case Null: case True: case False: case Var: case Const: case If:
    case For: case While: case Do: case Return: case Break: case Continue: case Switch: case Throw: case Try:
    case Function: case FunctionStar: case Class: case New: case Delete: case Typeof: case Void: case Not:
    case Tilde: case Increment: case Decrement: case LeftBrace: case Case: case Default: case Import:
    case Export: case Debugger: case With: case At:
        return true;
    default:
        return isName(kind);
    }
}

bool opens(int kind)
{
    return kind == LeftParen || kind == LeftBracket || kind == LeftBrace || kind == TemplateHead;
}

bool closes(int kind)
{
    return kind == RightParen || kind == RightBracket || kind == RightBrace || kind == TemplateTail;
}

// The statement that begins at a depth: its first token, or none yet.
struct StatementStart
{
    int offset = -1;
    int line = 0;
};

} // namespace

bool zvFindDeepStatement(const ZvString &code, bool uiMode, int errorOffset, ZvDeepStatement *statement)
{
    ParseContext context;
    Lexer lexer(&context);
    lexer.setCode(code, 1, uiMode);
    const ushort *units = code.utf16();

    std::vector<StatementStart> starts(1);
    bool startPending = true; // the next token begins a statement
    int depth = 0;
    int previousKind = -1;
    int previousEnd = 0;
    bool found = false;
    int statementDepth = 0;

    for (;;) {
        int kind = lexer.lex();
        if (kind == Error)
            return false;
        if ((kind == Divide || kind == DivideAssign) && !endsValue(previousKind)) {
            if (!lexer.scanRegExp(kind == DivideAssign ? Lexer::EqualPrefix : Lexer::NoPrefix))
                return false;
            kind = NumericLiteral; // a value like any other
        }
        const int offset = kind == EndOfFile ? code.size() : lexer.tokenOffset();
        bool lineBreak = false;
        for (int i = previousEnd; i < offset && !lineBreak; ++i)
            lineBreak = isLineTerminator(units[i]);
        const bool newStatementLine = lineBreak && endsValue(previousKind) && beginsStatement(kind)
            && !(previousKind == RightBrace && (kind == Else || kind == Catch || kind == Finally));

        if (found) {
            // The statement ends at a ";" of its own depth, before a line
            // that begins another one, or before the bracket that closes
            // around it.
            if (kind == EndOfFile || (closes(kind) && depth == statementDepth)
                || (depth == statementDepth && newStatementLine)) {
                statement->end = kind == EndOfFile || closes(kind) ? offset : previousEnd;
                return statement->end > statement->start;
            }
            if (kind == Semicolon && depth == statementDepth) {
                statement->end = offset + lexer.tokenLength();
                return true;
            }
        } else {
            if (kind == EndOfFile)
                return false;
            if (newStatementLine)
                startPending = true;
            if (startPending) {
                starts[size_t(depth)] = { offset, lexer.tokenStartLine() };
                startPending = false;
            }
            if (offset >= errorOffset) {
                // The innermost statement at most half as deep as the place.
                for (int d = depth / 2; d >= 0; --d) {
                    if (starts[size_t(d)].offset >= 0) {
                        statementDepth = d;
                        statement->start = starts[size_t(d)].offset;
                        statement->line = starts[size_t(d)].line;
                        found = true;
                        break;
                    }
                }
                if (!found)
                    return false;
                // Reached at this very token: its end counts as for any other.
                if (kind == Semicolon && depth == statementDepth) {
                    statement->end = offset + lexer.tokenLength();
                    return true;
                }
            }
        }

        if (opens(kind)) {
            ++depth;
            starts.resize(size_t(depth) + 1);
            starts[size_t(depth)] = StatementStart();
            startPending = kind == LeftBrace;
        } else if (closes(kind)) {
            if (depth > 0) {
                --depth;
                starts.resize(size_t(depth) + 1);
            }
            startPending = kind == RightBrace && !found;
        } else if (kind == TemplateMiddle) {
            starts[size_t(depth)] = StatementStart();
        } else if (kind == Semicolon) {
            startPending = !found;
        }
        previousKind = kind;
        previousEnd = lexer.tokenOffset() + lexer.tokenLength();
    }
}

ZvString zvBlankStatement(const ZvString &code, const ZvDeepStatement &statement)
{
    ZvString blanked = code;
    ZvChar *units = blanked.data();
    for (int i = statement.start; i < statement.end && i < blanked.size(); ++i) {
        if (!isLineTerminator(units[i].unicode()))
            units[i] = ZvChar(' ');
    }
    return blanked;
}
