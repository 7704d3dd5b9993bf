/*
 * Turns project text into one flat string of 16-bit units in which blocks carry their lengths.
 * parse() splits the text into lines, scanContent() splits a line into words according to the
 * current context, and lineEnd() finishes the statement or carries it over to a continuation line.
 * The left side of a statement collects in a scratch buffer until a later character shows whether
 * it is a condition, a call or a variable name; values go straight into the token text. Stacks of
 * block and call frames record what is open. All state lives in members, so parses on one object
 * must not overlap.
 */
#include "library/cobbleparser.h"

#include "library/cobblefilestore.h"
#include "library/prostring.h"
#include "library/protokens.h"

#include <cstring>

namespace {

// The largest token text the parser builds: a string block is limited to
// 2 GiB, which leaves a little under 2^30 units.
constexpr zvint64 MaxTokenUnits = (zvint64(1) << 30) - 64;
// parse() computes the buffer size as an int, so this bound also keeps (length + 1) * 7 from
// overflowing for the longest accepted text.
static_assert((zvint64(CobbleParser::MaxTextLength) + 1) * 7 <= MaxTokenUnits,
              "the worst-case token text of the longest text must fit in one string");

// The order is part of the logic: finishCall() searches KwFor to KwBreak for statement names,
// scanReference() searches KwLine to KwLiteralWhitespace for names expanded while parsing, and the
// table in initKeywords() follows the same order. A new keyword has to go into the right run and
// into the same place in that table.
enum Keyword {
    KwElse,
    KwFor,
    KwDefineTest,
    KwDefineReplace,
    KwBypassNesting,
    KwOption,
    KwReturn,
    KwNext,
    KwBreak,
    KwHostBuild,
    KwLine,
    KwFile,
    KwLiteralHash,
    KwLiteralDollar,
    KwLiteralWhitespace,
    KeywordCount
};

// Made by the first parser and kept until the process ends.
ZvString keywords[KeywordCount];

void initKeywords()
{
    // A filled first slot stands for the whole table, so later parsers leave it alone.
    if (!keywords[KwElse].isNull())
        return;
    static const char *const names[KeywordCount] = {
        "else",   "for",  "defineTest", "defineReplace", "bypassNesting",
        "option", "return", "next",     "break",         "host_build",
        "_LINE_", "_FILE_", "LITERAL_HASH", "LITERAL_DOLLAR", "LITERAL_WHITESPACE",
    };
    for (int i = 0; i < KeywordCount; ++i)
        keywords[i] = ZvString::fromLatin1(names[i]);
}

inline bool isEscapable(ushort c)
{
    // '#' is not in the set: parse() cuts the line at '#' before escapes are looked at, so a
    // backslash cannot protect it and $$LITERAL_HASH has to be used instead.
    switch (c) {
    case '[': case ']': case '{': case '}': case '(': case ')':
    case '$': case '\\': case '\'': case '"':
        return true;
    default:
        return false;
    }
}

inline bool isNameUnit(ushort c, bool terminated)
{
    // '/' belongs to a name only between brackets: $$DIR/src reads the name DIR and leaves /src as
    // text, while $$[DIR/src] reads DIR/src. Units from 128 to 255 end a name, those from 256 on
    // do not.
    return c >= 256 || c == '.' || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
           || (c >= '0' && c <= '9') || (c == '/' && terminated);
}

inline bool isBlank(ushort c)
{
    return c == ' ' || c == '\t';
}

inline uint hashUnits(const ushort *p, int n)
{
    // Both halves of this hash are stored with the name in the token text, so another hash
    // function here changes what the parser writes.
    return ProString::hash(reinterpret_cast<const ZvChar *>(p), n);
}

const char *const WordTooLong = "Word longer than 65535 characters.";
const char *const TextTooLarge = "Text too large to parse.";

} // namespace

// cache and handler may be null and are tested before use; store is used without a test by
// readFile(), so it must be set before parseFile() is called.
CobbleParser::CobbleParser(ProParseCache *cache, CobbleFileStore *store, CobbleParserHandler *handler)
    : m_cache(cache), m_store(store), m_handler(handler)
{
    initKeywords();
}

// ---- files and texts ----

bool CobbleParser::readFile(int id, int flags, ZvString *contents)
{
    ZvString errorText;
    const CobbleFileStore::ReadResult result = m_store->readFile(id, contents, &errorText);
    if (result != CobbleFileStore::ReadSuccess) {
        if (m_handler && ((flags & ComplainIfMissing) || result != CobbleFileStore::ReadMissing)) {
            ZvString text = ZvString::fromLatin1("Cannot read ");
            text += CobbleFileStore::fileForId(id);
            text += ZvString::fromLatin1(": ");
            text += errorText;
            m_handler->message(CobbleParserHandler::ParserReadError, text, ZvString(), 0);
        }
        return false;
    }
    if (contents->size() > MaxTextLength) {
        // Refused before the worst-case token text is reserved.
        *contents = ZvString();
        // ComplainIfMissing plays no part here, since the file does exist.
        if (m_handler) {
            ZvString text = ZvString::fromLatin1("Cannot read ");
            text += CobbleFileStore::fileForId(id);
            text += ZvString::fromLatin1(": File too large to parse");
            m_handler->message(CobbleParserHandler::ParserReadError, text, ZvString(), 0);
        }
        return false;
    }
    return true;
}

// Hands the caller one reference, or null when the file could not be read. Syntax errors do not
// give null: the file comes back with its ok mark cleared, so a caller has to test both.
ProParsedFile *CobbleParser::parseFile(const ZvString &fileName, int flags)
{
    const int id = CobbleFileStore::idForFile(fileName, 0);
    if ((flags & CachedParse) && m_cache) {
        auto it = m_cache->m_entries.find(id);
        if (it != m_cache->m_entries.end()) {
            // For an unreadable file a second request ends here with null, without a new read or a
            // second message, for as long as the null entry stays in the cache.
            ProParsedFile *cached = it.value().file;
            if (cached)
                cached->ref();
            return cached;
        }
        // A failed read stays recorded as a null entry.
        m_cache->m_entries.insert(id, ProParseCache::Entry());
        ZvString contents;
        if (!readFile(id, flags, &contents))
            return nullptr;
        ProParsedFile *file = new ProParsedFile(id, fileName);
        ZV_CHECK_PTR(file);
        parse(file, ZvStringRef(&contents), 1, Statements);
        // The worst-case reservation need not live as long as the cache.
        file->m_tokens.squeeze();
        // The cache entry and the caller hold one reference each. The uncached path below takes no
        // extra one, because the caller is the sole holder there.
        file->ref();
        m_cache->m_entries[id].file = file;
        return file;
    }
    ZvString contents;
    if (!readFile(id, flags, &contents))
        return nullptr;
    ProParsedFile *file = new ProParsedFile(id, fileName);
    ZV_CHECK_PTR(file);
    parse(file, ZvStringRef(&contents), 1, Statements);
    return file;
}

// line is the number given to the first line of the text, so messages and line markers can match
// the place the text was taken from. Bad or oversized text still yields a file, with its ok mark
// cleared.
ProParsedFile *CobbleParser::parseText(const ZvStringRef &text, int id, const ZvString &name, int line,
                                       ParseGrammar grammar)
{
    ProParsedFile *file = new ProParsedFile(id, name);
    ZV_CHECK_PTR(file);
    parse(file, text, line, grammar);
    return file;
}

void CobbleParser::discardFileFromCache(int id)
{
    if (m_cache)
        m_cache->discardFile(id);
}

// Hands out the entry without taking a reference, unlike parseFile(), so a caller that keeps the
// pointer must call ref() itself. Null means that there is no entry or that the read failed.
ProParsedFile *CobbleParser::cachedFile(int id) const
{
    if (!m_cache)
        return nullptr;
    const auto it = m_cache->m_entries.constFind(id);
    return it == m_cache->m_entries.constEnd() ? nullptr : it.value().file;
}

// ---- messages ----

void CobbleParser::message(int type, const ZvString &text)
{
    // The file is marked as bad before the silence test, so an error muted by m_inError still
    // counts.
    if (type == CobbleParserHandler::ParserSyntaxError)
        m_file->setOk(false);
    if (!m_inError && m_handler)
        m_handler->message(type, text, m_file->fileName(), m_line);
}

void CobbleParser::syntaxError(const ZvString &text)
{
    message(CobbleParserHandler::ParserSyntaxError, text);
}

void CobbleParser::syntaxError(const char *text)
{
    message(CobbleParserHandler::ParserSyntaxError, ZvString::fromLatin1(text));
}

void CobbleParser::warning(const char *text, int type)
{
    message(type, ZvString::fromLatin1(text));
}

// ---- the parse ----

void CobbleParser::parse(ProParsedFile *file, const ZvStringRef &text, int line, ParseGrammar grammar)
{
    // File and line are set before anything that can fail, because message() reads both.
    m_file = file;
    m_grammar = grammar;
    m_line = line;
    m_inError = false;
    m_tooLargeReported = false;

    const int length = text.size();
    if (length > MaxTextLength) {
        // Refused before anything is reserved; the token text stays empty.
        syntaxError(TextTooLarge);
        m_file = nullptr;
        return;
    }

    // Worst case: no statement writes more than seven units per input unit.
    const int capacity = (length + 1) * 7;
    // Both buffers get their full size up front, so the scanner can write through raw pointers
    // without testing for room at each unit. A text of 10 units gets (10 + 1) * 7 = 77 units in
    // each. Only $$_FILE_, whose result has no relation to its own length, has to ask
    // growBuffers() for more.
    m_tokens = ZvString();
    m_tokens.reserve(capacity);
    m_tokens.resize(capacity);
    m_scratch = ZvString();
    m_scratch.reserve(capacity);
    m_scratch.resize(capacity);
    // While these pointers are in use the strings must not be resized elsewhere. Positions that
    // have to outlive a call of growBuffers(), such as m_hintSlot and a frame's lengthSlot, are
    // therefore kept as offsets from m_tokBase.
    m_tokBase = reinterpret_cast<ushort *>(m_tokens.data());
    m_tok = m_tokBase;
    m_scratchBase = reinterpret_cast<ushort *>(m_scratch.data());
    m_ptr = m_scratchBase;
    m_literal = nullptr;

    // The bottom frame stands for the top level of the text. It stays until the final loop of this
    // method, so the statement code can use m_blocks.last() without testing for an empty stack.
    m_blocks.clear();
    m_blocks.append(BlockFrame());
    m_calls.clear();
    m_calls.reserve(10);
    m_canElse = false;

    const ushort *cur = reinterpret_cast<const ushort *>(text.unicode());
    const ushort *end = cur + length;
    m_textEnd = end;

    startStatementLine();
    // This path skips the comment search below, so '#' is plain text in a bare value.
    if (grammar == ValueOnly) {
        // One line: no comments, blank lines or continuations.
        m_indent = 0;
        scanContent(cur, end);
        lineEnd(false);
    } else {
        for (;;) {
            // A tab counts as one unit. The width is compared with that of the previous line to
            // warn about a continuation that was probably not meant.
            int indent = 0;
            while (cur < end && (*cur == ' ' || *cur == '\t' || *cur == '\r')) {
                ++cur;
                ++indent;
            }
            m_indent = indent;
            bool ended;
            bool atEnd;
            if (cur == end || *cur == '\n') {
                // A blank line ends a continued statement too.
                ended = lineEnd(false);
                // After a final line feed the last pass arrives here with cur == end and an empty
                // statement, and that is what ends the loop.
                atEnd = cur == end;
                if (!atEnd)
                    ++cur;
            } else {
                // '#' starts a comment everywhere, even inside quotes.
                const ushort *contentEnd = cur;
                while (contentEnd < end && *contentEnd != '\n' && *contentEnd != '#')
                    ++contentEnd;
                const ushort *newline = contentEnd;
                while (newline < end && *newline != '\n')
                    ++newline;
                if (contentEnd == cur) {
                    // A comment line: the statement, and any continuation, go on.
                    if (m_markLine == m_line)
                        ++m_markLine;
                    ++m_line;
                    cur = newline == end ? end : newline + 1;
                    continue;
                }
                // Trailing blanks go first, so a backslash continues the line even if blanks or a
                // comment follow it. Blanks in front of the backslash stay in the content.
                while (contentEnd > cur
                       && (contentEnd[-1] == ' ' || contentEnd[-1] == '\t' || contentEnd[-1] == '\r'))
                    --contentEnd;
                bool continued = false;
                // Just one backslash is taken: a line that ends in two still continues, and
                // scanContent() sees the first one as a literal, deprecated backslash.
                if (contentEnd > cur && contentEnd[-1] == '\\') {
                    --contentEnd;
                    continued = true;
                }
                scanContent(cur, contentEnd);
                ended = lineEnd(continued);
                atEnd = newline == end;
                cur = atEnd ? end : newline + 1;
            }
            // If the last line asks for a continuation, ended is false and the loop runs once more
            // with cur == end; the blank-line branch then finishes the statement.
            if (ended) {
                if (atEnd)
                    break;
                ++m_line;
                startStatementLine();
            }
        }
    }

    // End of the text. Blocks without braces end here whatever the last
    // statement was: a text ending in "else: X = 1" or "for(x, l): X = 1"
    // without a final line feed has no missing brace.
    closeImplicitBlocks();
    // Blocks without braces are gone by now, so a second frame or a depth above 0 means an open
    // brace. The bottom frame is tested too, because a '{' with no condition in front raises its
    // depth.
    if (m_blocks.size() > 1 || m_blocks.last().braceDepth)
        syntaxError("Missing closing brace(s).");
    // Blocks left open by an error are closed as well, so that their length slots are filled and
    // their end tokens written.
    while (!m_blocks.isEmpty())
        closeBlock();

    const int written = int(m_tok - m_tokBase);
    ZV_ASSERT(written <= m_tokens.size());
    // The string is cut to the written part before the file takes it. The pointers are cleared
    // afterwards, since the buffers behind them have been given up.
    m_tokens.resize(written);
    m_file->m_tokens = m_tokens;
    m_tokens = ZvString();
    m_scratch = ZvString();
    m_tokBase = m_tok = m_scratchBase = m_ptr = m_literal = nullptr;
    m_textEnd = nullptr;
    m_file = nullptr;
}

// Runs at the start of the text and after a statement has ended, but not for a continuation line.
// It leaves m_blocks and m_canElse alone, which lets an else on a following line find the
// condition it belongs to.
void CobbleParser::startStatementLine()
{
    m_state = Idle;
    m_invert = 0;
    m_operator = PendingNone;
    m_markLine = m_line;
    // checkTerminator() silences messages for one statement; from here on they are shown again.
    m_inError = false;

    m_parens = 0;
    m_argCount = 0;
    m_wordCount = 0;
    m_braces = 0;
    m_lastIndent = 0;
    // The marker of the statement itself covers its first line. lineEnd() clears this flag for a
    // continuation line, and scanReference() then writes a marker of its own.
    m_lineMarked = true;
    m_wordStart = true;
    m_quote = 0;
    m_terminator = 0;
    m_literal = nullptr;
    if (m_grammar == ValueOnly) {
        m_context = BareValue;
        m_ptr = m_tok;
        m_inScratch = false;
    } else {
        m_context = LeftSide;
        m_ptr = m_scratchBase;
        m_inScratch = true;
    }
}

void CobbleParser::startItem()
{
    // Rewinding discards what the scratch buffer holds, so anything still needed must have gone
    // through copyScratch() before this call.
    m_ptr = m_scratchBase;
    m_inScratch = true;
    m_literal = nullptr;
    m_wordCount = 0;
    m_wordStart = true;
}

// ---- words ----

void CobbleParser::appendLiteral(ushort c)
{
    // Room for the header is left open here and filled by flushLiteral() once the length is known.
    // It takes 4 units on the left side (kind, two hash halves, length) and 2 elsewhere (kind,
    // length).
    if (!m_literal) {
        m_literal = m_ptr;
        m_ptr += (m_context == LeftSide) ? 4 : 2;
    }
    *m_ptr++ = c;
}

bool CobbleParser::fitsWord(int length)
{
    // On false the callers write none of the text: flushLiteral() rewinds, scanReference() falls
    // back to an empty name and writeParseTimeText() returns.
    if (length <= TokMaxTextLength)
        return true;
    // A one-unit length cannot describe it; never write a truncated one.
    syntaxError(WordTooLong);
    return false;
}

void CobbleParser::flushLiteral()
{
    // Without an open literal this does nothing, so callers can flush before a separator without
    // testing first.
    if (!m_literal)
        return;
    const bool hashed = m_context == LeftSide;
    const int header = hashed ? 4 : 2;
    const int length = int(m_ptr - m_literal) - header;
    if (!fitsWord(length)) {
        // The oversized text and its header are dropped, yet the word is still counted below, so
        // the checks on the number of words see what was written in the project.
        m_ptr = m_literal;
    } else if (hashed) {
        const uint hash = hashUnits(m_literal + 4, length);
        m_literal[0] = TokHashedText;
        m_literal[1] = ushort(hash);
        m_literal[2] = ushort(hash >> 16);
        m_literal[3] = ushort(length);
    } else {
        m_literal[0] = ushort(TokText | (m_wordStart ? TokWordStart : 0));
        m_literal[1] = ushort(length);
    }
    m_literal = nullptr;
    // Pieces that touch form one word, and only the first of them counts. In "a$$b c" the text a
    // starts word 1, the reference joins it without TokWordStart, and c starts word 2.
    if (m_wordStart) {
        ++m_wordCount;
        m_wordStart = false;
    }
}

void CobbleParser::endWord()
{
    flushLiteral();
    m_wordStart = true;
}

// ---- scanning ----

void CobbleParser::scanContent(const ushort *cur, const ushort *end)
{
    // Quote, context and counters are members rather than locals, so a statement resumes in the
    // same state when the next continuation line is passed in.
    while (cur < end) {
        const ushort c = *cur;
        if (!m_quote && isBlank(c) && atWordStart()) {
            ++cur;
            continue;
        }
        // References are tested before quotes and therefore expand inside both kinds of quotes. A
        // single '$' stays plain text.
        if (c == '$' && cur + 1 < end && cur[1] == '$') {
            cur = scanReference(cur + 2, end);
            continue;
        }
        if (c == '\\') {
            // This comes before the quote test as well, so an escaped quote character neither
            // opens nor closes a quoted part.
            if (cur + 1 < end && cur[1] < 256 && isEscapable(cur[1])) {
                appendLiteral(cur[1]);
                cur += 2;
            } else {
                warning("Unescaped backslashes are deprecated", CobbleParserHandler::ParserDeprecation);
                appendLiteral(c);
                ++cur;
            }
            continue;
        }
        ++cur;
        if (m_quote) {
            if (c == m_quote)
                m_quote = 0;
            else if (m_context == LeftSide && c == '!' && atWordStart())
                ++m_invert;
            else
                appendLiteral(c);
            continue;
        }
        if (c == '"' || c == '\'') {
            // A quote character changes the mode without ending the word: A"B C"D is the single
            // word AB CD. An empty pair of quotes starts no literal and so adds no word.
            m_quote = c;
            continue;
        }
        switch (m_context) {
        case LeftSide:
            if (isBlank(c)) {
                endWord();
                continue;
            }
            if (c == '(') {
                flushLiteral();
                // The count and not the adjacency matters, so a blank between the name and '(' is
                // accepted. After an error the name is dropped and the arguments are scanned on,
                // so that their closing parenthesis still finds its frame.
                if (m_wordCount != 1) {
                    syntaxError(m_wordCount ? "Extra characters after test expression."
                                            : "Opening parenthesis without prior test name.");
                    m_ptr = m_scratchBase;
                }
                *m_ptr++ = TokTestInvoke;
                openArguments(TestCallTerminator);
                continue;
            }
            if (c == '!' && atWordStart()) {
                ++m_invert;
                continue;
            }
            if (c == ':') {
                // finishCondition() uses up the operator and the '!' marks that belong to the word
                // just ended; what is left over afterwards is stray. In "A::B" the second colon
                // has no word in front, so the first one is reported and the second takes its
                // place.
                flushLiteral();
                finishCondition();
                warnOperators("in front of AND operator");
                // A colon is also valid after else and after a block opener such as for(), where
                // the state is AfterControl.
                if (m_state == Idle)
                    syntaxError("AND operator without prior condition.");
                else
                    m_operator = PendingAnd;
                startItem();
                continue;
            }
            if (c == '|') {
                flushLiteral();
                finishCondition();
                warnOperators("in front of OR operator");
                // Stricter than the colon: OR needs a real condition on its left, so "else|" is
                // refused.
                if (m_state != AfterCondition)
                    syntaxError("OR operator without prior condition.");
                else
                    m_operator = PendingOr;
                startItem();
                continue;
            }
            if (c == '{') {
                flushLiteral();
                finishCondition();
                if (m_operator == PendingAnd) {
                    warning("Excess colon in front of opening brace.", CobbleParserHandler::ParserWarning);
                    m_operator = PendingNone;
                }
                failOperators("in front of opening brace");
                // After a condition this opens the then-block; after else or for() the block is
                // already open and nothing happens. The depth must be raised after this call, so
                // that it lands on the block the brace belongs to.
                branchOnCondition();
                m_state = Idle;
                ++m_blocks.last().braceDepth;
                if (m_grammar == ConditionOnly)
                    syntaxError("Opening scope not permitted in this context.");
                startItem();
                continue;
            }
            if (c == '}') {
                flushLiteral();
                finishCondition();
                // The brace acts like a new line: a condition in front of it without a then-branch
                // is complete, and blocks without braces inside this scope are closed before the
                // scope itself.
                m_state = Idle;
                closeImplicitBlocks();
                closeScope();
                startItem();
                continue;
            }
            // The sign counts as an operator only with '=' right behind it; otherwise it falls
            // through to appendLiteral(), so c++ remains an ordinary word.
            if ((c == '+' || c == '-' || c == '*' || c == '~') && cur < end && *cur == '=') {
                ++cur;
                startAssignment(c == '+' ? TokAddOp
                                : c == '-' ? TokSubtractOp
                                : c == '*' ? TokAddUniqueOp
                                           : TokSubstituteOp);
                continue;
            }
            if (c == '=') {
                startAssignment(TokSetOp);
                continue;
            }
            break;
        case RightSide:
            if (isBlank(c)) {
                endWord();
                continue;
            }
            if (c == '{') {
                ++m_braces;
            } else if (c == '}') {
                // Braces opened within the value are balanced first. In "A { X = a{b} }" the inner
                // pair takes m_braces to 1 and back to 0 and stays in the text, so the last '}' is
                // the one that ends the value.
                if (!m_braces) {
                    flushLiteral();
                    finishValue();
                    if (m_state == Idle)
                        closeImplicitBlocks();
                    closeScope();
                    startStatementItem();
                    continue;
                }
                --m_braces;
            } else if (c == '=') {
                // A '=' in a continuation line indented less than the line before suggests a new
                // assignment after a forgotten backslash. On the first line m_lastIndent is 0, so
                // the test cannot succeed there.
                if (m_indent < m_lastIndent)
                    warning("Possible accidental line continuation", CobbleParserHandler::ParserWarning);
            }
            break;
        case CallArguments:
            if (isBlank(c)) {
                endWord();
                continue;
            }
            if (c == '(') {
                // Plain parentheses stay in the text and shield their commas: f(a, (b, c)) has two
                // arguments, not three.
                ++m_parens;
            } else if (c == ')') {
                if (m_parens) {
                    --m_parens;
                } else {
                    cur = closeArguments(cur, end);
                    continue;
                }
            } else if (c == ',' && !m_parens) {
                // Word counting starts afresh for the next argument. The blanks after the comma
                // are skipped because m_wordStart is set again.
                flushLiteral();
                *m_ptr++ = TokArgSeparator;
                ++m_argCount;
                m_wordCount = 0;
                m_wordStart = true;
                continue;
            }
            break;
        case BareValue:
            break;
        }
        appendLiteral(c);
    }
}

// cur points behind the "$$". The result is the position from which scanning goes on: behind the
// reference, or at the first argument when a call was opened.
const ushort *CobbleParser::scanReference(const ushort *cur, const ushort *end)
{
    flushLiteral();
    if (!m_lineMarked) {
        // The first reference of a continuation line records its own line.
        m_lineMarked = true;
        *m_ptr++ = TokLineMarker;
        *m_ptr++ = ushort(m_line);
    }
    // The bracket selects the kind: none or braces for a variable or function, square brackets for
    // a property, parentheses for an environment variable. The last two cannot take arguments.
    ushort kind = TokVarRef;
    int terminator = 0;
    if (cur < end) {
        if (*cur == '[') {
            kind = TokPropertyRef;
            terminator = ']';
            ++cur;
        } else if (*cur == '{') {
            terminator = '}';
            ++cur;
        } else if (*cur == '(') {
            kind = TokEnvRef;
            terminator = ')';
            ++cur;
        }
    }
    const ushort *name = cur;
    while (cur < end && isNameUnit(*cur, terminator != 0))
        ++cur;
    int nameLength = int(cur - name);
    // The '(' has to follow the name directly. In $${f(x)} the call is found too, and '}' is
    // handed to openArguments() so that it is checked after the ')'.
    bool call = kind == TokVarRef && cur < end && *cur == '(';
    if (!nameLength)
        warning("Missing name in expansion", CobbleParserHandler::ParserWarning);

    ushort flags = 0;
    if (m_quote)
        flags |= TokInQuotes;
    // The old value is kept because the flag is cleared here, while writeParseTimeText() still has
    // to know whether its text starts a word.
    const bool wordStart = m_wordStart;
    if (m_wordStart) {
        flags |= TokWordStart;
        ++m_wordCount;
        m_wordStart = false;
    }

    // Plain and braced names can both be keywords, so $$_LINE_ and $${_LINE_} give the same text;
    // the closing brace is checked further down.
    int keyword = -1;
    if (kind == TokVarRef) {
        m_rawView.setRawData(reinterpret_cast<const ZvChar *>(name), nameLength);
        for (int k = KwLine; k <= KwLiteralWhitespace; ++k) {
            if (m_rawView == keywords[k]) {
                keyword = k;
                break;
            }
        }
    }
    if (keyword >= 0) {
        // Expanded now; the character after the name is scanned as usual,
        // so a '(' after it never opens an argument list.
        call = false;
        writeParseTimeText(keyword, wordStart, cur);
    } else {
        if (!fitsWord(nameLength))
            nameLength = 0;
        if (call)
            kind = TokFuncRef;
        *m_ptr++ = ushort(kind | flags);
        // An environment reference carries no hash. $$foo takes 4 + 3 = 7 units (kind, two hash
        // halves, length, name), while $$(foo) takes 2 + 3 = 5.
        if (kind != TokEnvRef) {
            const uint hash = hashUnits(name, nameLength);
            *m_ptr++ = ushort(hash);
            *m_ptr++ = ushort(hash >> 16);
        }
        *m_ptr++ = ushort(nameLength);
        if (nameLength) {
            std::memcpy(m_ptr, name, size_t(nameLength) * sizeof(ushort));
            m_ptr += nameLength;
        }
    }
    if (call) {
        ++cur;
        openArguments(terminator);
        return cur;
    }
    if (terminator)
        cur = checkTerminator(cur, end, terminator);
    return cur;
}

const ushort *CobbleParser::checkTerminator(const ushort *cur, const ushort *end, int terminator)
{
    if (cur < end && *cur == terminator)
        return cur + 1;
    // What was found in place of the terminator is not consumed, so the caller scans it as
    // ordinary text.
    const ZvString found = cur < end ? ZvString(ZvChar(*cur)) : ZvString::fromLatin1("end-of-line");
    syntaxError(ZvString::fromLatin1("Missing %1 terminator [found %2]").arg(ZvChar(ushort(terminator))).arg(found));
    // Silence the rest of the statement line; parse on as if it had been there.
    m_inError = true;
    return cur;
}

void CobbleParser::writeParseTimeText(int keyword, bool wordStart, const ushort *cur)
{
    ZvString text;
    switch (keyword) {
    case KwLine:
        // A line number needs no extra room: 2 header units and at most 10 digits, against the 8 *
        // 7 = 56 units reserved for the text $$_LINE_.
        text = ZvString::number(m_line);
        break;
    case KwFile: {
        text = m_file->fileName();
        if (text.size() > TokMaxTextLength)
            break; // refused below, before anything is reserved
        // Room for what is written in both buffers (the scratch is copied
        // into the token text later), the name and the worst case of the
        // rest of the text.
        const zvint64 written = m_inScratch ? (m_tok - m_tokBase) + (m_ptr - m_scratchBase) : m_ptr - m_tokBase;
        // For example, with 100 units written, 10 input units left and a name of 300 units this
        // asks for 100 + 12 * 7 + 300 = 484. The 2 added to the rest also pays for the header of
        // the name.
        const zvint64 needed = written + (zvint64(m_textEnd - cur) + 2) * 7 + text.size();
        if (needed > m_tokens.size() && !growBuffers(needed))
            return;
        break;
    }
    case KwLiteralHash:
        text = ZvString(ZvChar('#'));
        break;
    case KwLiteralDollar:
        text = ZvString(ZvChar('$'));
        break;
    default:
        text = ZvString(ZvChar('\t'));
        break;
    }
    // Keeps the unit limit for a file name too; an oversized one is reported and leaves no text
    // behind.
    if (!fitsWord(text.size()))
        return;
    *m_ptr++ = ushort(TokText | (wordStart ? TokWordStart : 0));
    *m_ptr++ = ushort(text.size());
    std::memcpy(m_ptr, text.constData(), size_t(text.size()) * sizeof(ushort));
    m_ptr += text.size();
}

// Enlarges both buffers and moves the four pointers into them. m_literal is not moved, so no
// literal may be open; scanReference() flushes it before it gets here. On false nothing has
// changed and the caller must not write.
bool CobbleParser::growBuffers(zvint64 needed)
{
    if (needed > MaxTokenUnits) {
        // Reported once per parse, since each further $$_FILE_ in the text may fail in the same
        // way.
        if (!m_tooLargeReported) {
            m_tooLargeReported = true;
            syntaxError(TextTooLarge);
        }
        return false;
    }
    const int tokOffset = int(m_tok - m_tokBase);
    const int ptrOffset = int(m_ptr - (m_inScratch ? m_scratchBase : m_tokBase));
    // A value is written directly behind m_tok, so outside the scratch buffer m_ptr marks the end
    // of the used part of the token text.
    const int tokUsed = m_inScratch ? tokOffset : ptrOffset;
    const int scratchUsed = m_inScratch ? ptrOffset : 0;

    // Cut to the used part first, so that growing has no unused units to copy.
    m_tokens.resize(tokUsed);
    m_tokens.reserve(int(needed));
    m_tokens.resize(int(needed));
    m_scratch.resize(scratchUsed);
    m_scratch.reserve(int(needed));
    m_scratch.resize(int(needed));

    m_tokBase = reinterpret_cast<ushort *>(m_tokens.data());
    m_scratchBase = reinterpret_cast<ushort *>(m_scratch.data());
    m_tok = m_tokBase + tokOffset;
    m_ptr = (m_inScratch ? m_scratchBase : m_tokBase) + ptrOffset;
    return true;
}

// Saves the state of the surrounding item and starts a clean one. The quote is saved and cleared
// too: within "$$f(a b)" the blank separates words although the call itself stands in quotes.
void CobbleParser::openArguments(int terminator)
{
    CallFrame frame;
    frame.parens = m_parens;
    frame.argCount = m_argCount;
    frame.wordCount = m_wordCount;
    frame.context = m_context;
    frame.quote = m_quote;
    frame.terminator = terminator;
    m_calls.append(frame);
    m_parens = 0;
    m_quote = 0;
    m_terminator = 0;
    // The count starts at 1 and rises with each comma, so f() and f(a) both give 1. finishCall()
    // tells them apart by the first argument token.
    m_argCount = 1;
    m_context = CallArguments;
    m_wordCount = 0;
    m_wordStart = true;
}

const ushort *CobbleParser::closeArguments(const ushort *cur, const ushort *end)
{
    flushLiteral();
    *m_ptr++ = TokFuncTerminator;
    // Read before the frame is restored, because m_argCount then belongs to the enclosing call
    // again.
    const int argCount = m_argCount;
    const CallFrame frame = m_calls.last();
    m_calls.dropLast();
    m_parens = frame.parens;
    m_argCount = frame.argCount;
    m_wordCount = frame.wordCount;
    m_context = frame.context;
    m_quote = frame.quote;
    m_terminator = frame.terminator;
    // A test call is complete at its ')': finishCall() writes it out and startItem() sets the word
    // count back to 0, so that a following ':' or '{' does not see the name as a second condition.
    if (frame.terminator == TestCallTerminator) {
        m_terminator = 0;
        finishCall(argCount);
        startItem();
        return cur;
    }
    // What follows the call joins its word.
    m_wordStart = false;
    if (frame.terminator)
        cur = checkTerminator(cur, end, frame.terminator);
    return cur;
}

// Returns true when the statement is over and false when it goes on in the next line. In both
// cases an open literal is dealt with first, since its header is not filled yet.
bool CobbleParser::lineEnd(bool continued)
{
    if (continued) {
        if (m_quote) {
            // Within quotes the line break becomes one blank and the literal stays open. parse()
            // has skipped the indentation of the next line, so "a, a backslash and b" on an
            // indented next line give the text a b.
            appendLiteral(' ');
        } else {
            flushLiteral();
            m_wordStart = true;
        }
        m_lastIndent = m_indent;
        m_lineMarked = false;
        ++m_line;
        return false;
    }

    flushLiteral();
    // The number of open lists is taken before m_calls is cleared, because the recovery below
    // writes one terminator for each.
    const int openLists = m_calls.size();
    bool recover = false;
    if (m_quote) {
        syntaxError(ZvString::fromLatin1("Missing closing %1 quote").arg(ZvChar(m_quote)));
        if (!m_calls.isEmpty()) {
            // The outermost frame tells where the statement itself stood, the left side or a
            // value; m_context names the argument list at this point.
            m_context = m_calls.first().context;
            m_calls.clear();
        }
        recover = true;
    } else if (!m_calls.isEmpty()) {
        syntaxError("Missing closing parenthesis in function call");
        m_context = m_calls.first().context;
        m_calls.clear();
        recover = true;
    }
    m_quote = 0;
    if (recover) {
        m_file->setOk(false);
        if (m_context != LeftSide) {
            // Close the open argument lists too, so that the text stays
            // readable item by item.
            for (int i = 0; i < openLists; ++i)
                *m_ptr++ = TokFuncTerminator;
        }
        switch (m_context) {
        case RightSide:
            // The hint is an optimization only, so 0 is a valid value for a broken statement.
            m_tokBase[m_hintSlot] = 0;
            *m_ptr++ = TokValueEnd;
            m_tok = m_ptr;
            break;
        case BareValue:
            *m_ptr++ = TokValueEnd;
            m_tok = m_ptr;
            break;
        default:
            // The error has been reported already, so an empty message is passed. What the scratch
            // buffer holds is dropped.
            rejectTest(ZvString());
            break;
        }
    } else {
        switch (m_context) {
        case RightSide:
            finishValue();
            if (m_braces)
                warning("Possible braces mismatch", CobbleParserHandler::ParserWarning);
            break;
        case BareValue:
            *m_ptr++ = TokValueEnd;
            m_tok = m_ptr;
            break;
        default:
            finishCondition();
            // A colon at the end of a line binds nothing: after "A:" the statement on the next
            // line runs whether A holds or not, hence the warning.
            warnOperators("at end of line");
            break;
        }
    }
    return true;
}

// ---- statements ----

void CobbleParser::startAssignment(ushort op)
{
    // The order matters: the branch has to be opened first, so that line marker, name and operator
    // land inside the then-block.
    flushLiteral();
    branchOnCondition();
    if (m_operator == PendingAnd)
        m_operator = PendingNone; // a colon before an assignment is accepted
    failOperators("in front of assignment");
    writeLineMarker();
    if (m_grammar == ConditionOnly)
        syntaxError("Assignment not permitted in this context.");
    else if (m_wordCount == 1)
        copyScratch(m_scratchBase, m_ptr);
    else
        syntaxError("Assignment needs exactly one word on the left hand side.");
    *m_tok++ = op;
    // "X = a b" becomes marker (2 units), name (5), operator (1), hint (1), a (3), b (3) and
    // TokValueEnd (1). The hint slot lies in front of the value and is filled by finishValue(),
    // when the words have been counted.
    m_hintSlot = int(m_tok - m_tokBase);
    *m_tok++ = 0;
    m_context = RightSide;
    m_ptr = m_tok;
    m_inScratch = false;
    m_literal = nullptr;
    m_valueStart = int(m_tok - m_tokBase);
    m_wordCount = 0;
    m_wordStart = true;
    m_braces = 0;
}

void CobbleParser::finishValue()
{
    // A lower bound for preallocation: only when the value starts with text.
    ushort hint = 0;
    if (m_wordCount >= 2) {
        const ushort *first = m_tokBase + m_valueStart;
        // A value that begins on a continuation line with a reference has a marker of 2 units in
        // front of its first token.
        if (*first == TokLineMarker)
            first += 2;
        if ((*first & TokKindMask) == TokText)
            hint = ushort(m_wordCount > 0xffff ? 0xffff : m_wordCount);
    }
    m_tokBase[m_hintSlot] = hint;
    *m_ptr++ = TokValueEnd;
    m_tok = m_ptr;
}

void CobbleParser::startStatementItem()
{
    m_context = LeftSide;
    startItem();
}

void CobbleParser::closeScope()
{
    // A pending operator is reported and cleared even if the brace itself turns out to be in
    // excess.
    failOperators("in front of closing brace");
    if (!m_blocks.last().braceDepth) {
        syntaxError("Excess closing brace.");
        return;
    }
    // Nested bare braces only lower the depth; the last one closes the block. The bottom frame
    // stays even when its depth falls to 0. m_markLine is set again, so a statement behind the
    // brace on the same line gets its own marker.
    if (!--m_blocks.last().braceDepth && m_blocks.size() > 1) {
        closeBlock();
        m_state = Idle;
        m_canElse = false;
        m_markLine = m_line;
    }
}

// Appends to the token text at m_tok. The scratch buffer is a separate string, so the two ranges
// cannot overlap.
void CobbleParser::copyScratch(const ushort *from, const ushort *to)
{
    const size_t n = size_t(to - from);
    if (n) {
        std::memcpy(m_tok, from, n * sizeof(ushort));
        m_tok += n;
    }
}

void CobbleParser::writeLineMarker()
{
    // 0 means that the marker has been written, so several conditions on one line share one
    // marker.
    if (m_markLine) {
        *m_tok++ = TokLineMarker;
        *m_tok++ = ushort(m_markLine);
        m_markLine = 0;
    }
}

void CobbleParser::writePendingOperator()
{
    if (m_operator == PendingAnd) {
        // After else or a block opener the colon is mere punctuation and produces no token;
        // between two conditions it becomes TokAndOp.
        if (m_state == AfterCondition)
            *m_tok++ = TokAndOp;
    } else if (m_operator == PendingOr) {
        *m_tok++ = TokOrOp;
    }
    m_operator = PendingNone;
}

// The lenient twin of failOperators(): it reports and clears the leftovers but leaves the file's
// ok mark alone.
void CobbleParser::warnOperators(const char *where)
{
    const ZvString place = ZvString::fromLatin1(where);
    if (m_invert) {
        message(CobbleParserHandler::ParserWarning, ZvString::fromLatin1("Stray NOT operator %1.").arg(place));
        m_invert = 0;
    }
    if (m_operator == PendingAnd)
        message(CobbleParserHandler::ParserWarning, ZvString::fromLatin1("Stray AND operator %1.").arg(place));
    else if (m_operator == PendingOr)
        message(CobbleParserHandler::ParserWarning, ZvString::fromLatin1("Stray OR operator %1.").arg(place));
    m_operator = PendingNone;
}

bool CobbleParser::failOperators(const char *where)
{
    const ZvString place = ZvString::fromLatin1(where);
    bool found = false;
    if (m_invert) {
        syntaxError(ZvString::fromLatin1("Unexpected NOT operator %1.").arg(place));
        m_invert = 0;
        found = true;
    }
    if (m_operator == PendingAnd) {
        syntaxError(ZvString::fromLatin1("Unexpected AND operator %1.").arg(place));
        found = true;
    } else if (m_operator == PendingOr) {
        syntaxError(ZvString::fromLatin1("Unexpected OR operator %1.").arg(place));
        found = true;
    }
    // Cleared whether or not something was found, so one stray operator is not reported twice.
    m_operator = PendingNone;
    return found;
}

void CobbleParser::finishTest()
{
    // At the start of a statement, blocks without braces from earlier statements end here. This
    // must come before the marker and operator are written, or they would land inside the old
    // block.
    if (m_state == Idle)
        closeImplicitBlocks();
    writeLineMarker();
    writePendingOperator();
    // Pairs of '!' cancel out: three marks write one TokInvert, two write none.
    if (m_invert & 1)
        *m_tok++ = TokInvert;
    m_invert = 0;
    m_state = AfterCondition;
    m_canElse = true;
}

void CobbleParser::rejectTest(const ZvString &msg)
{
    if (!msg.isEmpty())
        syntaxError(msg);
    // Leaves the state as if a condition had been read, though no token was written. A ':' or '{'
    // that follows is then accepted and does not cause a second error.
    if (m_state == Idle)
        closeImplicitBlocks();
    m_operator = PendingNone;
    m_invert = 0;
    m_state = AfterCondition;
    m_canElse = true;
}

void CobbleParser::finishCondition()
{
    if (!m_wordCount)
        return;
    if (m_wordCount > 1) {
        rejectTest(ZvString::fromLatin1("Extra characters after test expression."));
        return;
    }
    const ushort *p = m_scratchBase;
    // The scratch buffer must hold one literal and nothing else: 4 header units plus the length in
    // p[3]. A word with a reference in it can therefore not become an else.
    if (m_ptr - p >= 4 && p[0] == TokHashedText && m_ptr - p == 4 + p[3]) {
        m_rawView.setRawData(reinterpret_cast<const ZvChar *>(p + 4), p[3]);
        if (!m_rawView.compare(keywords[KwElse], Vela::CaseInsensitive)) {
            handleElse();
            return;
        }
    }
    finishTest();
    copyScratch(m_scratchBase, m_ptr);
    *m_tok++ = TokCond;
}

void CobbleParser::handleElse()
{
    if (failOperators("in front of else"))
        return;
    {
        const BlockFrame &top = m_blocks.last();
        // For "A:B" followed by else no then-block was ever opened, so an empty one with length 0
        // is written and the else-block opened directly behind it.
        if (m_canElse && (!top.special || top.braceDepth)) {
            // else after conditions that had no then-branch
            *m_tok++ = TokIfElse;
            *m_tok++ = 0;
            *m_tok++ = 0;
            openBlock(false, AfterControl);
            return;
        }
    }
    // Walks outwards to the nearest block with a branch still waiting for its else. A for() or
    // function block without braces is passed over: in "C: for(x, l): A: X = 1" an else on the
    // next line belongs to C, not to A. A brace stops the search, since else cannot reach out of
    // its scope.
    for (;;) {
        BlockFrame &top = m_blocks.last();
        if (top.pendingElse && (!top.special || top.braceDepth)) {
            top.pendingElse = false;
            openBlock(false, AfterControl);
            return;
        }
        if (top.braceDepth || m_blocks.size() == 1) {
            syntaxError("Unexpected 'else'.");
            return;
        }
        closeBlock();
    }
}

void CobbleParser::finishCall(int argCount)
{
    const ushort *buf = m_scratchBase;
    const ushort *end = m_ptr;
    int keyword = -1;
    const ushort *args = nullptr;
    // The buffer holds kind, two hash halves, length, name and TokTestInvoke. A name with a
    // reference in it does not match this layout and is treated as an ordinary test.
    if (buf[0] == TokHashedText && buf[4 + buf[3]] == TokTestInvoke) {
        m_rawView.setRawData(reinterpret_cast<const ZvChar *>(buf + 4), buf[3]);
        for (int k = KwFor; k <= KwBreak; ++k) {
            if (m_rawView == keywords[k]) {
                keyword = k;
                break;
            }
        }
        args = buf + 5 + buf[3];
    }
    if (keyword < 0) {
        finishTest();
        copyScratch(buf, end);
        return;
    }

    // Between TokTestInvoke and the closing TokFuncTerminator.
    const ushort *argsEnd = end - 1;
    const bool noArguments = args[0] == TokFuncTerminator;
    // One literal word and nothing more: behind its kind, length and text the list ends at once.
    // The kind test must come first, because only then is args[1] a length.
    const bool plainWord = args[0] == (TokText | TokWordStart) && args[2 + args[1]] == TokFuncTerminator;
    const ZvString name = keywords[keyword];

    switch (keyword) {
    case KwFor: {
        // "A: for(...)" needs no AND token, because branchOnCondition() puts the loop into the
        // then-block of A.
        if (m_operator == PendingAnd)
            m_operator = PendingNone;
        if (failOperators("in front of for()")) {
            rejectTest(ZvString());
            return;
        }
        branchOnCondition();
        writeLineMarker();
        if (plainWord) {
            // for(ever) and for(list): no variable, the word as the expression
            const int length = args[1];
            *m_tok++ = TokLoop;
            *m_tok++ = 0;
            *m_tok++ = 0;
            *m_tok++ = 0;
            // The expression is wrapped as a block: 4 header units, the word and TokValueEnd. For
            // "ever" that makes 4 + 5 = 9 units.
            putBlockLength(int(m_tok - m_tokBase), uint(length + 5));
            m_tok += 2;
            const uint hash = hashUnits(args + 2, length);
            *m_tok++ = TokHashedText;
            *m_tok++ = ushort(hash);
            *m_tok++ = ushort(hash >> 16);
            *m_tok++ = ushort(length);
            copyScratch(args + 2, args + 2 + length);
            *m_tok++ = TokValueEnd;
        } else if (args[0] == (TokText | TokWordStart) && args[2 + args[1]] == TokArgSeparator
                   && argCount == 2) {
            const int length = args[1];
            // Skips kind, length, the variable name and the separator. The list is copied as
            // scanned, and the added TokValueEnd accounts for the + 1 in its length.
            const ushort *expr = args + 3 + length;
            const uint hash = hashUnits(args + 2, length);
            *m_tok++ = TokLoop;
            *m_tok++ = ushort(hash);
            *m_tok++ = ushort(hash >> 16);
            *m_tok++ = ushort(length);
            copyScratch(args + 2, args + 2 + length);
            putBlockLength(int(m_tok - m_tokBase), uint(argsEnd - expr + 1));
            m_tok += 2;
            copyScratch(expr, argsEnd);
            *m_tok++ = TokValueEnd;
        } else if (argCount == 1 && args[0] != (TokText | TokWordStart)) {
            *m_tok++ = TokLoop;
            *m_tok++ = 0;
            *m_tok++ = 0;
            *m_tok++ = 0;
            putBlockLength(int(m_tok - m_tokBase), uint(argsEnd - args + 1));
            m_tok += 2;
            copyScratch(args, argsEnd);
            *m_tok++ = TokValueEnd;
        } else {
            syntaxError("Syntax is for(var, list), for(var, forever) or for(ever).");
            return;
        }
        openBlock(true, AfterControl);
        m_blocks.last().nesting |= InLoop;
        return;
    }
    case KwDefineTest:
    case KwDefineReplace:
        if (m_invert) {
            rejectTest(ZvString::fromLatin1("Unexpected NOT operator in front of function definition."));
            return;
        }
        if (m_state == Idle)
            closeImplicitBlocks();
        writeLineMarker();
        if (plainWord) {
            writePendingOperator();
            *m_tok++ = keyword == KwDefineTest ? TokTestFunctionDef : TokReplaceFunctionDef;
            const int length = args[1];
            const uint hash = hashUnits(args + 2, length);
            *m_tok++ = ushort(hash);
            *m_tok++ = ushort(hash >> 16);
            *m_tok++ = ushort(length);
            copyScratch(args + 2, args + 2 + length);
            openBlock(true, AfterControl);
            // Assigned rather than combined, so a loop around the definition does not count inside
            // the function: next() and break() there need a loop of their own.
            m_blocks.last().nesting = InFunction;
        } else {
            syntaxError(ZvString::fromLatin1("%1(function) requires one literal argument.").arg(name));
        }
        return;
    case KwBypassNesting:
        if (!noArguments) {
            rejectTest(ZvString::fromLatin1("%1() requires zero arguments.").arg(name));
            return;
        }
        // The flag is inherited by inner blocks, so this also holds for conditions and loops
        // within the function.
        if (!(m_blocks.last().nesting & InFunction)) {
            rejectTest(ZvString::fromLatin1("Unexpected %1().").arg(name));
            return;
        }
        if (m_invert) {
            rejectTest(ZvString::fromLatin1("Unexpected NOT operator in front of %1().").arg(name));
            return;
        }
        if (m_state == Idle)
            closeImplicitBlocks();
        writeLineMarker();
        writePendingOperator();
        *m_tok++ = TokOuterScope;
        openBlock(true, AfterControl);
        return;
    case KwReturn:
        if (m_blocks.last().nesting & InFunction) {
            if (argCount > 1) {
                rejectTest(ZvString::fromLatin1("return() requires zero or one argument."));
                return;
            }
        } else if (!noArguments) {
            rejectTest(ZvString::fromLatin1("Top-level return() requires zero arguments."));
            return;
        }
        break;
    case KwNext:
    case KwBreak:
        if (!noArguments) {
            rejectTest(ZvString::fromLatin1("%1() requires zero arguments.").arg(name));
            return;
        }
        if (!(m_blocks.last().nesting & InLoop)) {
            rejectTest(ZvString::fromLatin1("Unexpected %1().").arg(name));
            return;
        }
        break;
    case KwOption:
        // All parts of the test are needed: an open brace at the top level raises the depth of the
        // bottom frame without adding a second one.
        if (m_state != Idle || m_blocks.size() != 1 || m_blocks.last().braceDepth || m_invert
            || m_operator != PendingNone) {
            rejectTest(ZvString::fromLatin1("option() must appear outside any control structures."));
            return;
        }
        if (plainWord) {
            m_rawView.setRawData(reinterpret_cast<const ZvChar *>(args + 2), args[1]);
            if (m_rawView == keywords[KwHostBuild])
                m_file->setHostBuild(true);
            else
                syntaxError(ZvString::fromLatin1("Unknown option() %1.").arg(ZvString(m_rawView.constData(), m_rawView.size())));
        } else {
            syntaxError("option() requires one literal argument.");
        }
        return;
    }

    // return(), next() and break()
    if (m_invert) {
        rejectTest(ZvString::fromLatin1("Unexpected NOT operator in front of %1().").arg(name));
        return;
    }
    // The arguments are written in front of the statement token, without the name and
    // TokTestInvoke.
    finishTest();
    copyScratch(args, argsEnd);
    *m_tok++ = keyword == KwReturn ? TokReturnStmt : keyword == KwNext ? TokNextStmt : TokBreakStmt;
}

// ---- blocks ----

void CobbleParser::putBlockLength(int slot, uint length)
{
    m_tokBase[slot] = ushort(length);
    m_tokBase[slot + 1] = ushort(length >> 16);
}

void CobbleParser::openBlock(bool special, StatementState state)
{
    BlockFrame frame;
    // Loop and function marks pass down to inner blocks; finishCall() adds to them after this
    // call.
    frame.nesting = m_blocks.last().nesting;
    frame.special = special;
    // Two units are reserved for the length, which closeBlock() fills in when the end is known.
    frame.lengthSlot = int(m_tok - m_tokBase);
    m_tok += 2;
    m_blocks.append(frame);
    m_state = state;
    m_canElse = false;
    // The body of a loop or function gets a fresh marker even if it starts on the same line.
    if (special)
        m_markLine = m_line;
}

void CobbleParser::closeBlock()
{
    const BlockFrame frame = m_blocks.last();
    // A branch inside this block that got no else still owes its else length, and the two zero
    // units have to come before the block's own end token.
    if (frame.pendingElse) {
        *m_tok++ = 0;
        *m_tok++ = 0;
    }
    if (frame.lengthSlot >= 0) {
        *m_tok++ = TokEnd;
        // Counted from behind the slot and after the end token was written: a body of 10 units is
        // stored as length 11.
        putBlockLength(frame.lengthSlot, uint(m_tok - m_tokBase - (frame.lengthSlot + 2)));
    }
    m_blocks.dropLast();
}

void CobbleParser::closeImplicitBlocks()
{
    // Stops at the first block with an open brace or at the bottom frame. A branch waiting there
    // is settled with an else length of 0, after which an else can no longer attach to it.
    while (m_blocks.size() > 1 && !m_blocks.last().braceDepth)
        closeBlock();
    if (m_blocks.last().pendingElse) {
        m_blocks.last().pendingElse = false;
        *m_tok++ = 0;
        *m_tok++ = 0;
    }
    m_canElse = false;
}

void CobbleParser::branchOnCondition()
{
    if (m_state == AfterCondition) {
        *m_tok++ = TokIfElse;
        // Must be set before openBlock() pushes the new frame: the missing else length belongs to
        // the block around the branch, not to the then-block.
        m_blocks.last().pendingElse = true;
        openBlock(false, Idle);
    } else if (m_state == Idle) {
        closeImplicitBlocks();
    }
}
