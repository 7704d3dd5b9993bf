// Statement bounds from one pass over the tokens with their bracket depth.
// A "/" where a value cannot end is read as a regular expression, as the
// parser would ask for one there.
#include "statementbounds.h"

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

// A token a new statement may begin with; tokens that continue an expression
// on the next line ("(", "[", "+", "/", ".", a template, "from") are not
// among them.
bool beginsStatement(int kind)
{
    switch (kind) {
    case From: case As: case Of:
        return false;
    case NumericLiteral: case StringLiteral: case MultilineStringLiteral: case This: case Super: case Null: case True: case False: case Var: case Const: case If:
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

// The tokens of a code with their kinds (a regular expression read as a
// value) and whether a line end lies before each.
class ZvStatementTokens
{
public:
    ZvStatementTokens(const ZvString &code, bool uiMode)
        : m_lexer(&m_context), m_units(code.utf16()), m_size(code.size())
    {
        m_lexer.setCode(code, 1, uiMode);
    }

    // The next token; false at a lexical error.
    bool next()
    {
        m_previousKind = m_kind;
        m_previousEnd = m_kind < 0 ? 0 : m_lexer.tokenOffset() + m_lexer.tokenLength();
        m_kind = m_lexer.lex();
        if (m_kind == Error)
            return false;
        if ((m_kind == Divide || m_kind == DivideAssign) && !endsValue(m_previousKind)) {
            if (!m_lexer.scanRegExp(m_kind == DivideAssign ? Lexer::EqualPrefix : Lexer::NoPrefix))
                return false;
            m_kind = NumericLiteral;
        }
        m_offset = m_kind == EndOfFile ? m_size : m_lexer.tokenOffset();
        m_lineBreak = false;
        for (int i = m_previousEnd; i < m_offset && !m_lineBreak; ++i)
            m_lineBreak = isLineTerminator(m_units[i]);
        return true;
    }
    int kind() const { return m_kind; }
    int offset() const { return m_offset; }
    int length() const { return m_lexer.tokenLength(); }
    int line() const { return m_lexer.tokenStartLine(); }
    int previousEnd() const { return m_previousEnd; }
    // The token begins a statement on a new line after a token that can end one.
    bool startsStatementLine() const
    {
        return m_lineBreak && endsValue(m_previousKind) && beginsStatement(m_kind)
            && !(m_previousKind == RightBrace && (m_kind == Else || m_kind == Catch || m_kind == Finally));
    }

private:
    ParseContext m_context;
    Lexer m_lexer;
    const ushort *m_units;
    int m_size;
    int m_kind = -1;
    int m_previousKind = -1;
    int m_previousEnd = 0;
    int m_offset = 0;
    bool m_lineBreak = false;
};

} // namespace

bool zvFindDeepStatement(const ZvString &code, bool uiMode, int errorOffset, ZvDeepStatement *statement)
{
    ZvStatementTokens tokens(code, uiMode);
    std::vector<StatementStart> starts(1);
    bool startPending = true; // the next token begins a statement
    int depth = 0;
    bool found = false;
    int statementDepth = 0;

    for (;;) {
        if (!tokens.next())
            return false;
        const int kind = tokens.kind();
        const int offset = tokens.offset();
        const bool newStatementLine = tokens.startsStatementLine();

        if (found) {
            // The statement ends at a ";" of its own depth, before a line
            // that begins another one, or before the bracket that closes
            // around it.
            if (kind == EndOfFile || (closes(kind) && depth == statementDepth)
                || (depth == statementDepth && newStatementLine)) {
                statement->end = kind == EndOfFile || closes(kind) ? offset : tokens.previousEnd();
                return statement->end > statement->start;
            }
            if (kind == Semicolon && depth == statementDepth) {
                statement->end = offset + tokens.length();
                return true;
            }
        } else {
            if (kind == EndOfFile)
                return false;
            if (newStatementLine)
                startPending = true;
            if (startPending) {
                starts[size_t(depth)] = { offset, tokens.line() };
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
                    statement->end = offset + tokens.length();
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

std::vector<ZvStatementRun> zvTopLevelRuns(const ZvString &code, int minimumLength)
{
    std::vector<ZvStatementRun> runs(1);
    ZvStatementTokens tokens(code, false);
    const ushort *units = code.utf16();
    int depth = 0;
    for (;;) {
        if (!tokens.next())
            return std::vector<ZvStatementRun>(1);
        const int kind = tokens.kind();
        if (kind == EndOfFile)
            return runs;
        if (depth == 0 && tokens.startsStatementLine() && tokens.offset() - runs.back().start >= minimumLength) {
            // A run starts with its first line, when only blanks stand there before the token.
            int lineStart = tokens.offset();
            while (lineStart > 0 && (units[lineStart - 1] == ' ' || units[lineStart - 1] == '\t'))
                --lineStart;
            if (isLineTerminator(units[lineStart - 1]))
                runs.push_back({ lineStart, tokens.line() });
        }
        if (opens(kind))
            ++depth;
        else if (closes(kind) && depth > 0)
            --depth;
    }
}
