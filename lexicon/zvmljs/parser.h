// The table-driven parser of declarative-UI documents and scripts.
//
// Use: one parse context, one lexer and one parser per text.
//
//     ZvmlJS::ParseContext context;
//     ZvmlJS::Lexer lexer(&context);
//     lexer.setCode(code, 1, isUiDocument);   // UI-language mode for documents
//     ZvmlJS::Parser parser(&context);
//     bool ok = isUiDocument ? parser.parseUiProgram() : parser.parseScript();
//
// The lexer registers itself with the context. After the call, `root()` is the
// tree (a UiProgram for a document, a Program for a script, null for an empty
// script) and `diagnostics()` the messages in the order they were made. When
// the call returns false the tree must not be used; a failed parse always
// leaves at least one error among the diagnostics. Every node lives in the
// context's pool and goes with the context.
#ifndef ZVMLJS_PARSER_H
#define ZVMLJS_PARSER_H

#include "ast.h"
#include "diagnostic.h"
#include "sourcelocation.h"
#include "tokenkind.h"
#include "text/zvstring.h"
#include "text/zvstringref.h"
#include "tools/zvlist.h"
#include "tools/zvvector.h"

namespace ZvmlJS {

class ParseContext;
class Lexer;

class Parser
{
public:
    // Past this many stack entries a parse ends with "Maximum statement or
    // expression depth exceeded": the deepest tree it admits still converts
    // and is walked without exhausting the machine stack.
    enum { MaximumStackDepth = 10000 };

    explicit Parser(ParseContext *context);
    ~Parser();
    Parser(const Parser &) = delete;
    Parser &operator=(const Parser &) = delete;

    // Parses the whole code of the context's lexer for the entry point named
    // by the start token (StartUiProgram ... StartModule); true when the input
    // was accepted and no error was recovered from.
    bool parse(int startToken);
    // The entry points by name.
    bool parseUiProgram() { return parse(StartUiProgram); }
    bool parseUiObjectMember() { return parse(StartUiObjectMember); }
    bool parseStatement() { return parse(StartStatement); }
    bool parseExpression() { return parse(StartExpression); }
    bool parseScript() { return parse(StartScript); }
    bool parseModule() { return parse(StartModule); }

    AST::Node *root() const noexcept { return m_root; }
    const ZvList<Diagnostic> &diagnostics() const noexcept { return m_diagnostics; }
    // The nesting of function bodies the next parse starts in: one lets a
    // document's bindings hold return statements.
    int functionNestingLevel() const noexcept { return m_functionNestingLevel; }
    void setFunctionNestingLevel(int level) noexcept { m_functionNestingLevel = level; }
    // The last parse ended at the stack bound (its last diagnostic says where).
    bool depthExceeded() const noexcept { return m_depthExceeded; }
    // For tests: the number of stack entries allocated so far.
    int stackCapacity() const noexcept { return m_stackCapacity; }

    // Used by the reduce actions.
    int peekToken();
    void requeueToken(int kind);
    void reportError(const SourceLocation &location, const char *text);
    void reportError(const SourceLocation &location, const ZvString &text);
    void reportWarning(const SourceLocation &location, const char *text);
    ZvStringRef &stringRefAt(int index) { return m_spellingStack[m_stackTop + index - 1]; }
    AST::UiQualifiedId *toQualifiedId(AST::ExpressionNode *expression);
    bool checkNoTypeAnnotations(AST::TypeAnnotation *returnAnnotation, AST::FormalParameterList *formals);

private:
    union Value {
        double number;
        AST::Node *node;
        int integer;
    };
    struct QueuedToken
    {
        int kind = 0;
        double value = 0;
        SourceLocation location;
        ZvStringRef spelling;
        ZvStringRef rawText;
    };
    enum { QueueSize = 5 };

    void growStacks();
    void nextToken();
    void readFromLexer();
    bool reduce(int rule);
    enum Recovery { EndParse, Resume, ResumeRecovered };
    Recovery recover(int state);
    // The error of a comment or a string the lexer found left open, when
    // there is one; true when it was reported.
    bool reportUnclosedText();
    bool hasError() const noexcept;

    ParseContext *m_context;
    NodePool *m_pool;
    int m_stackTop = 0;
    int m_stackCapacity = 0;
    Value *m_valueStack = nullptr;
    int *m_stateStack = nullptr;
    SourceLocation *m_locationStack = nullptr;
    ZvVector<ZvStringRef> m_spellingStack;
    ZvVector<ZvStringRef> m_rawTextStack;
    AST::Node *m_root = nullptr;
    int m_lookahead = -1;
    double m_lookaheadValue = 0;
    ZvStringRef m_lookaheadSpelling;
    ZvStringRef m_lookaheadRawText;
    SourceLocation m_lookaheadLocation;
    SourceLocation m_previousLocation;
    QueuedToken m_tokenQueue[QueueSize];
    int m_queueFirst = 0;
    int m_queueLast = 0;
    int m_functionNestingLevel = 0;
    SourceLocation m_coverErrorLocation;
    int m_coverKind = 0;
    ZvList<Diagnostic> m_diagnostics;
    bool m_depthExceeded = false;
};

} // namespace ZvmlJS

#endif // ZVMLJS_PARSER_H
