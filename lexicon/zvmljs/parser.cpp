// The parse loop: the table lookups, the token queue, semicolon insertion
// and the recovery from an unexpected token.
#include "parser.h"

#include "directives.h"
#include "lexer.h"
#include "parsecontext.h"
#include "tokenkind.h"
#include "zvmljsgrammar_p.h"

#include "kernel/zvcoreapplication.h"

#include <cstdlib>
#include <cstring>

namespace ZvmlJS {

namespace {

// Looks up the parser's action in tables that share one array: the slot belongs to this state only
// when actionCheck holds the token. A positive result is the state to shift to, a negative one is
// minus (rule + 1), and zero means no action. So -5 reduces rule 4.
int terminalAction(int state, int token)
{
    if (token >= 0) {
        const int p = Grammar::actionIndex[state] + token;
        if (p >= 0 && Grammar::actionCheck[p] == token)
            return Grammar::actionInfo[p];
    }
    return -Grammar::defaultAction[state];
}

// The state to enter after a reduction has put nonterminal on top of state; a slot whose check
// differs falls back to the nonterminal's default target.
int gotoState(int state, int nonterminal)
{
    const int p = Grammar::actionIndex[Grammar::StateCount + state] + nonterminal;
    if (p >= 0 && Grammar::actionCheck[Grammar::GotoStart + p] == nonterminal)
        return Grammar::actionInfo[Grammar::GotoStart + p];
    return Grammar::defaultGoto[nonterminal];
}

ZvString translated(const char *message)
{
    return ZvCoreApplication::translate("ZvmlParser", message);
}

// The candidates for "Expected token" in the order they are tried.
const int preferredCandidates[] = { Plus, Assign, Comma, Colon, Semicolon, RightParen, RightBracket,
                                    RightBrace, NumericLiteral, Identifier, LeftParen, LeftBracket,
                                    LeftBrace };

template<typename T>
T *grown(T *old, int oldCapacity, int capacity)
{
    auto *fresh = static_cast<T *>(std::malloc(sizeof(T) * std::size_t(capacity)));
    ZV_CHECK_PTR(fresh);
    // The entries beyond oldCapacity stay uninitialised, so a slot must be written before it is
    // read.
    if (old) {
        std::memcpy(static_cast<void *>(fresh), static_cast<const void *>(old), sizeof(T) * std::size_t(oldCapacity));
        std::free(old);
    }
    return fresh;
}

} // namespace

Parser::Parser(ParseContext *context) : m_context(context), m_pool(context->pool()) {}

Parser::~Parser()
{
    if (m_stackCapacity) {
        std::free(m_valueStack);
        std::free(m_stateStack);
        std::free(m_locationStack);
    }
}

void Parser::growStacks()
{
    // Capacities run 128, 256, 512 and so on up to 16384, the first one above MaximumStackDepth,
    // where the depth check stops any further growth.
    const int capacity = m_stackCapacity ? m_stackCapacity * 2 : 128;
    m_valueStack = grown(m_valueStack, m_stackCapacity, capacity);
    m_stateStack = grown(m_stateStack, m_stackCapacity, capacity);
    m_locationStack = grown(m_locationStack, m_stackCapacity, capacity);
    m_spellingStack.resize(capacity);
    m_rawTextStack.resize(capacity);
    // Updated last, since the three copies above take as many entries as the old capacity says.
    m_stackCapacity = capacity;
}

void Parser::readFromLexer()
{
    Lexer *lexer = m_context->lexer();
    m_lookahead = lexer->lex();
    m_lookaheadValue = lexer->tokenValue();
    m_lookaheadSpelling = lexer->tokenSpell();
    m_lookaheadRawText = lexer->rawString();
    m_lookaheadLocation = lexer->tokenLocation();
}

void Parser::nextToken()
{
    if (m_queueFirst != m_queueLast) {
        const QueuedToken &token = m_tokenQueue[m_queueFirst++];
        m_lookahead = token.kind;
        m_lookaheadValue = token.value;
        m_lookaheadLocation = token.location;
        m_lookaheadSpelling = token.spelling;
        m_lookaheadRawText = token.rawText;
        // An emptied queue starts again at slot 0, which keeps the few slots enough and lets
        // recover append at m_queueLast.
        if (m_queueFirst == m_queueLast)
            m_queueFirst = m_queueLast = 0;
        return;
    }
    readFromLexer();
}

int Parser::peekToken()
{
    // A token still queued comes before anything the lexer has not read yet.
    if (m_lookahead == -1)
        nextToken();
    return m_lookahead;
}

// Puts kind in front of the current lookahead, which then waits in the queue. With "{" as
// lookahead, requeueToken(ForceBlock) makes the parser see ForceBlock and then "{". The marker
// keeps the brace's value and location, since only the kind is replaced. The queue needs a free
// slot.
void Parser::requeueToken(int kind)
{
    // The displaced token goes in front of any still queued, so the order of
    // the text is kept.
    for (int i = m_queueLast; i > m_queueFirst; --i)
        m_tokenQueue[i] = m_tokenQueue[i - 1];
    ++m_queueLast;
    QueuedToken &token = m_tokenQueue[m_queueFirst];
    token.kind = m_lookahead;
    token.value = m_lookaheadValue;
    token.location = m_lookaheadLocation;
    token.spelling = m_lookaheadSpelling;
    token.rawText = m_lookaheadRawText;
    m_lookahead = kind;
}

void Parser::reportError(const SourceLocation &location, const char *text)
{
    reportError(location, ZvString::fromLatin1(text));
}

void Parser::reportError(const SourceLocation &location, const ZvString &text)
{
    Diagnostic diagnostic;
    diagnostic.message = text;
    diagnostic.kind = Diagnostic::Error;
    diagnostic.location = location;
    m_diagnostics.append(diagnostic);
}

void Parser::reportWarning(const SourceLocation &location, const char *text)
{
    Diagnostic diagnostic;
    diagnostic.message = ZvString::fromLatin1(text);
    diagnostic.kind = Diagnostic::Warning;
    diagnostic.location = location;
    m_diagnostics.append(diagnostic);
}

// Warnings do not count, so a parse with only warnings still gets its message when recover ends
// it.
bool Parser::hasError() const noexcept
{
    for (const Diagnostic &diagnostic : m_diagnostics) {
        if (diagnostic.kind == Diagnostic::Error)
            return true;
    }
    return false;
}

bool Parser::parse(int startToken)
{
    Lexer *lexer = m_context->lexer();
    m_lookahead = -1;
    m_queueFirst = 0;
    m_queueLast = 1;
    m_tokenQueue[0] = QueuedToken();
    // The start token is queued as if it were the first token of the text; it picks the
    // productions of the entry point.
    m_tokenQueue[0].kind = startToken;
    m_root = nullptr;
    bool recovered = false;
    m_depthExceeded = false;
    m_stackTop = 0;
    int state = 0;

    if (startToken == StartScript && !lexer->uiMode()) {
        Directives ignored;
        Directives *directives = m_context->directives() ? m_context->directives() : &ignored;
        Diagnostic diagnostic;
        if (!lexer->scanDirectives(directives, &diagnostic)) {
            m_diagnostics.append(diagnostic);
            return false;
        }
        // Scanning for directives has already read a token of the script, so it is queued behind
        // the start token rather than lost.
        QueuedToken &token = m_tokenQueue[m_queueLast++];
        token = QueuedToken();
        token.kind = lexer->tokenKind();
        token.value = lexer->tokenValue();
        token.location = lexer->tokenLocation();
        token.spelling = lexer->tokenSpell();
    }

    for (;;) {
        if (m_stackTop == m_stackCapacity)
            growStacks();
        if (m_stackTop >= MaximumStackDepth) {
            m_depthExceeded = true;
            reportError(m_lookahead == -1 ? lexer->tokenLocation() : m_lookaheadLocation,
                        "Maximum statement or expression depth exceeded");
            return false;
        }
        // Slot m_stackTop holds the state before a symbol and will receive that symbol's value,
        // which is why the slot must exist even for an empty production.
        m_stateStack[m_stackTop] = state;
        // States with only a default action act without a lookahead. This lets a reduction change
        // the lexer, or scan a regular expression, before the next token is read.
        if (m_lookahead == -1 && Grammar::actionIndex[state] != Grammar::DefaultOnlyMark) {
            m_previousLocation = m_lookaheadLocation;
            nextToken();
        }
        for (;;) { // step 3.3: the action of the current state and lookahead
            const int action = terminalAction(state, m_lookahead);
            if (action > 0) {
                if (action == Grammar::AcceptState) {
                    --m_stackTop;
                    // A parse that dropped a token still builds a tree but returns false.
                    return !recovered;
                }
                m_lookahead = -1;
                m_valueStack[m_stackTop].number = m_lookaheadValue;
                m_spellingStack[m_stackTop] = m_lookaheadSpelling;
                m_rawTextStack[m_stackTop] = m_lookaheadRawText;
                m_locationStack[m_stackTop] = m_lookaheadLocation;
                ++m_stackTop;
                state = action;
                break;
            }
            if (action < 0) {
                const int rule = -action - 1;
                // Popping first puts the rule's symbols at m_stackTop and up, where reduce reads
                // them, and uncovers the state the goto starts from.
                m_stackTop -= Grammar::ruleLength[rule];
                if (!reduce(rule))
                    return false;
                const int target =
                    gotoState(m_stateStack[m_stackTop], Grammar::ruleLeftSide[rule] - Grammar::TerminalCount);
                if (target != 0) {
                    ++m_stackTop;
                    state = target;
                    break;
                }
            }
            // Reached both for an action of 0 and for a goto target of 0.
            const Recovery recovery = recover(state);
            if (recovery == EndParse)
                return false;
            if (recovery == ResumeRecovered)
                recovered = true;
        }
    }
}

bool Parser::reportUnclosedText()
{
    const Lexer *lexer = m_context->lexer();
    if (lexer->unclosedComment().isValid()) {
        reportError(lexer->unclosedComment(), translated("Unclosed comment at end of file"));
        return true;
    }
    if (m_lookahead == Error && lexer->errorIsUnclosedString()) {
        reportError(m_lookaheadLocation, lexer->errorMessage());
        return true;
    }
    return false;
}

// The error handling in state `state` with the lookahead that has no action:
// ends the parse, or goes on with the lookahead put in place.
Parser::Recovery Parser::recover(int state)
{
    Lexer *lexer = m_context->lexer();
    // A comment or a string left open is named as such, not by a token
    // the parser would have taken in its place.
    if (reportUnclosedText())
        return EndParse;
    if (m_queueFirst != m_queueLast) {
        // A made-up or pushed-back token did not fit: no message names the
        // place, so make sure the caller has one.
        if (!hasError())
            reportError(m_lookaheadLocation, translated("Syntax error"));
        return EndParse;
    }

    // A semicolon is inserted where the grammar has an action for AutomaticSemicolon and the lexer
    // allows it before this token; UnconditionalSemicolon needs no consent from the lexer.
    if ((terminalAction(state, AutomaticSemicolon) != 0 && lexer->canInsertAutomaticSemicolon(m_lookahead))
        || terminalAction(state, UnconditionalSemicolon) != 0) {
        QueuedToken &token = m_tokenQueue[m_queueLast++];
        token.kind = m_lookahead;
        token.value = m_lookaheadValue;
        token.location = m_lookaheadLocation;
        token.spelling = m_lookaheadSpelling;
        token.rawText = m_lookaheadRawText;
        m_lookahead = Semicolon;
        m_lookaheadValue = 0;
        // The inserted semicolon has no text: it sits with length 0 right behind the previous
        // token, so one at offset 10 with length 3 gives offset 13.
        SourceLocation location = m_previousLocation;
        location.offset += location.length;
        location.startColumn += location.length;
        location.length = 0;
        m_lookaheadLocation = location;
        return Resume;
    }

    const int erroneousKind = m_lookahead;
    const SourceLocation erroneousLocation = m_lookaheadLocation;
    // Tries the text without the offending token: if the state can act on the one after it, the
    // parse goes on and may find more errors, but will return false.
    readFromLexer();

    if (terminalAction(state, m_lookahead) != 0) {
        reportError(erroneousLocation,
                    translated("Unexpected token `%1'").arg(ZvString::fromLatin1(tokenSpelling(erroneousKind))));
        return ResumeRecovered;
    }

    // True when kind could be shifted here and the token after the erroneous one would then have
    // an action, which makes kind a plausible replacement for it.
    auto fits = [&](int kind) {
        const int target = terminalAction(state, kind);
        return target > 0 && terminalAction(target, m_lookahead) != 0;
    };
    for (int kind : preferredCandidates) {
        if (fits(kind)) {
            reportError(erroneousLocation,
                        translated("Expected token `%1'").arg(ZvString::fromLatin1(tokenSpelling(kind))));
            return EndParse;
        }
    }
    // The remaining kinds are tried in numeric order, and the first that fits is named. The
    // skipped ones stand for nothing a user could type.
    for (int kind = 1; kind < TokenKindCount; ++kind) {
        if (kind == AutomaticSemicolon || kind == StartUiProgram || kind == StartStatement
            || kind == StartExpression)
            continue;
        if (fits(kind)) {
            reportError(erroneousLocation,
                        translated("Expected token `%1'").arg(ZvString::fromLatin1(tokenSpelling(kind))));
            return EndParse;
        }
    }
    reportError(erroneousLocation, translated("Syntax error"));
    return EndParse;
}

} // namespace ZvmlJS
