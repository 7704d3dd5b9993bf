// The parser of the project language: a single-pass scanner that writes the
// token stream of protokens.h straight into a parsed file, without a syntax
// tree. Errors mark the parsed file as not ok, but the scan always goes on to
// the end of the text so that one run reports every problem.
#ifndef COBBLEPARSER_H
#define COBBLEPARSER_H

#include "library/cobblehandler.h"
#include "library/proparsecache.h"

#include "text/zvstring.h"
#include "text/zvstringref.h"
#include "tools/zvvector.h"

class CobbleFileStore;

class CobbleParser
{
public:
    enum ParseFlag {
        CachedParse = 0x1,      // go through the parse cache
        ComplainIfMissing = 0x4 // report a missing file too
    };

    enum ParseGrammar {
        Statements = 0,    // whole files
        ConditionOnly = 1, // conditions and test calls only
        ValueOnly = 2      // one value, no statements
    };

    // Texts longer than this are refused before anything is reserved: the
    // worst-case token text of (length + 1) * 7 units must fit in one string.
    enum : int { MaxTextLength = 153391679 };

    CobbleParser(ProParseCache *cache, CobbleFileStore *store, CobbleParserHandler *handler);
    ZV_DISABLE_COPY(CobbleParser)

    // Null when the file cannot be read. The caller owns one reference.
    ProParsedFile *parseFile(const ZvString &fileName, int flags);
    // Always a new parsed file (one reference, the caller's); check isOk().
    ProParsedFile *parseText(const ZvStringRef &text, int id, const ZvString &name, int line,
                             ParseGrammar grammar = Statements);

    void discardFileFromCache(int id);
    // The cache's parse of the file, or null; no reference is taken.
    ProParsedFile *cachedFile(int id) const;

private:
    enum ScanContext { LeftSide = 0, RightSide = 1, BareValue = 2, CallArguments = 3 };
    enum StatementState { Idle = 0, AfterControl = 1, AfterCondition = 2 };
    enum PendingOperator { PendingNone, PendingAnd, PendingOr };
    enum Nesting { InLoop = 1, InFunction = 2 };

    struct BlockFrame
    {
        int lengthSlot = -1; // index of the two length units; -1 for the top level
        int braceDepth = 0;
        bool special = false;
        bool pendingElse = false;
        int nesting = 0;
    };

    struct CallFrame
    {
        int parens;
        int argCount;
        int wordCount;
        ScanContext context;
        ushort quote;
        int terminator; // TestCallTerminator for the argument list of a test
    };
    enum : int { TestCallTerminator = -1 };

    bool readFile(int id, int flags, ZvString *contents);
    void parse(ProParsedFile *file, const ZvStringRef &text, int line, ParseGrammar grammar);

    // ---- scanning ----
    void startStatementLine();
    void startItem();
    void startStatementItem();
    void scanContent(const ushort *cur, const ushort *end);
    const ushort *scanReference(const ushort *cur, const ushort *end);
    const ushort *checkTerminator(const ushort *cur, const ushort *end, int terminator);
    void writeParseTimeText(int keyword, bool wordStart, const ushort *cur);
    void openArguments(int terminator);
    const ushort *closeArguments(const ushort *cur, const ushort *end);
    bool lineEnd(bool continued);
    void appendLiteral(ushort c);
    void flushLiteral();
    void endWord();
    bool atWordStart() const { return m_wordStart && !m_literal; }
    bool fitsWord(int length);
    bool growBuffers(zvint64 needed);

    // ---- statements ----
    void startAssignment(ushort op);
    void finishValue();
    void closeScope();
    void finishCondition();
    void finishTest();
    void rejectTest(const ZvString &msg);
    void finishCall(int argCount);
    void handleElse();
    void warnOperators(const char *where);
    bool failOperators(const char *where);
    void writeLineMarker();
    void writePendingOperator();
    void copyScratch(const ushort *from, const ushort *to);

    // ---- blocks ----
    void openBlock(bool special, StatementState state);
    void closeBlock();
    void closeImplicitBlocks();
    void branchOnCondition();
    void putBlockLength(int slot, uint length);

    void message(int type, const ZvString &text);
    void syntaxError(const ZvString &text);
    void syntaxError(const char *text);
    void warning(const char *text, int type);

    ProParseCache *m_cache;
    CobbleFileStore *m_store;
    CobbleParserHandler *m_handler;

    ProParsedFile *m_file = nullptr;
    ParseGrammar m_grammar = Statements;
    int m_line = 0;
    ZvVector<BlockFrame> m_blocks;
    ZvVector<CallFrame> m_calls;
    StatementState m_state = Idle;
    int m_markLine = 0;
    bool m_inError = false;
    bool m_canElse = false;
    int m_invert = 0;
    PendingOperator m_operator = PendingNone;
    bool m_tooLargeReported = false;

    // Scanner state of the current statement.
    ScanContext m_context = LeftSide;
    int m_parens = 0;
    int m_argCount = 0;
    int m_wordCount = 0;
    int m_braces = 0;     // braces counted in a value
    int m_lastIndent = 0; // indent of the previous continued line
    int m_indent = 0;     // indent of the current physical line
    bool m_lineMarked = true;
    bool m_wordStart = true;
    ushort m_quote = 0;
    int m_terminator = 0;
    int m_valueStart = 0; // index of a value's first item (after its size hint)
    int m_hintSlot = 0;   // index of the value's size hint

    // The token text and the left-hand scratch buffer, both reserved for the
    // worst case so that writing needs no bounds checks.
    ZvString m_tokens;
    ZvString m_scratch;
    ushort *m_tokBase = nullptr;
    ushort *m_tok = nullptr;      // write position in the token text
    ushort *m_scratchBase = nullptr;
    ushort *m_ptr = nullptr;      // write position of the current expression
    ushort *m_literal = nullptr;  // header of the literal being collected, or null
    const ushort *m_textEnd = nullptr;
    bool m_inScratch = false;     // m_ptr points into the scratch buffer
    ZvString m_rawView;           // keyword comparisons without copying
};

#endif // COBBLEPARSER_H
