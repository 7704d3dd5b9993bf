// The engine behind ZvXmlStreamReader::readNext: the document-start check, the
// table-driven parse step with its interruption and resumption, the character
// classification and the scanning routines that take whole names, texts and
// markers inside one reduction.
#include "codecs/zvtextdecoder.h"
#include "io/zviodevice.h"
#include "serialization/zvxmlstreamgrammar_p.h"
#include "serialization/zvxmlstreamreader_p.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

using namespace ZvXmlGrammar;

namespace {

// Terminals of the ASCII characters; the rest are Letter or decided below.
struct AsciiTerminals
{
    unsigned char terminal[128];
    constexpr AsciiTerminals() : terminal()
    {
        for (int c = 0; c < 128; ++c)
            terminal[c] = c < 0x20 ? BadCharacter : Letter;
        terminal[int('\t')] = Space;
        terminal[int('\n')] = Space;
        terminal[int('\r')] = Space;
        terminal[int(' ')] = Space;
        for (int c = '0'; c <= '9'; ++c)
            terminal[c] = Digit;
        const char punctuation[] = "<>&#'\"[]()|=%/:;,-+*.?!";
        const unsigned char terminals[] = { LessThan, GreaterThan, Ampersand, Hash, Apostrophe, QuotationMark,
                                            LeftBracket, RightBracket, LeftParen, RightParen, Bar, Equals,
                                            Percent, Slash, Colon, Semicolon, Comma, Minus, Plus, Star, Dot,
                                            Question, Exclamation };
        for (int i = 0; punctuation[i]; ++i)
            terminal[int(punctuation[i])] = terminals[i];
    }
};
constexpr AsciiTerminals asciiTerminals;

// The characters that end a name.
struct NameEnds
{
    bool ends[128];
    constexpr NameEnds() : ends()
    {
        const char list[] = "\t\n\r !\"#%&'()*+,/;<=>?[]^|";
        for (int i = 0; list[i]; ++i)
            ends[int(list[i])] = true;
    }
};
constexpr NameEnds nameEnds;

// What syntax errors show for each terminal; null for none.
const char *const terminalTexts[TerminalCount] = {
    "end of file", nullptr, " ", "<", ">", "&", "#", "'", "\"", "[", "]", "(", ")", "|", "=", "%", "/", ":",
    ";", ",", "-", "+", "*", ".", "?", "!", "[a-zA-Z]", "[0-9]", "[CDATA[", "DOCTYPE", "ELEMENT",
    "ATTLIST", "ENTITY", "NOTATION", "SYSTEM", "PUBLIC", "NDATA", "REQUIRED", "IMPLIED", "FIXED",
    "EMPTY", "ANY", "PCDATA", nullptr, nullptr, nullptr, nullptr, "CDATA", "ID", "IDREF", "IDREFS",
    "ENTITIES", "NMTOKEN", "NMTOKENS", "<?xml", "version", nullptr
};

constexpr uint terminalItem(int terminal, ushort c = 0)
{
    return (uint(terminal) << 16) | c;
}

// A pushback item that carries the data marker: its character is text whatever it is.
constexpr bool isDataItem(int item)
{
    return (item >> 16) == Letter;
}

// The rules whose reductions stop the parse when they are interrupted resume
// as themselves, except 129, which resumes as 130.
constexpr int resumeRuleFor(int rule)
{
    return rule == 129 ? 130 : rule;
}

constexpr uint EntityTextEndItem = terminalItem(EntityTextEnd);

// The rule the grammar reduces "&name;" by when the '&' comes in the state:
// 240 in content, 243 in an attribute value, 242 in an entity value (kept as
// written), 0 where no entity reference can start. Read off the tables once.
int referenceRuleAt(int state)
{
    static const std::vector<short> rules = [] {
        std::vector<short> r(size_t(StateCount), 0);
        constexpr int NameRule = 263;
        for (int s = 0; s < StateCount; ++s) {
            const int afterAmpersand = actionTable[s * TerminalCount + Ampersand] - 1;
            if (afterAmpersand < 0)
                continue;
            const int afterLetter = actionTable[afterAmpersand * TerminalCount + Letter] - 1;
            if (afterLetter < 0 || !reduceOnly[afterLetter] || actionTable[afterLetter * TerminalCount] != -(NameRule + 1))
                continue;
            const int afterName = gotoTable[afterAmpersand * NonterminalCount + ruleLhs[NameRule]];
            const int afterSemicolon = actionTable[afterName * TerminalCount + Semicolon] - 1;
            if (afterSemicolon < 0 || !reduceOnly[afterSemicolon])
                continue;
            r[size_t(s)] = short(-actionTable[afterSemicolon * TerminalCount] - 1);
        }
        return r;
    }();
    return rules[size_t(state)];
}

constexpr int ContentReferenceRule = 240;
constexpr int AttributeReferenceRule = 243;

constexpr int EmptyElementRule = 236;
constexpr int StartTagRule = 237;
constexpr int EndTagRule = 238;

// Whether the terminals, fed to the tables from state, end in a state that
// reduces by rule without reading a lookahead, back to state.
bool tagPathEnds(int state, std::initializer_list<int> terminals, int rule)
{
    std::vector<int> stack{ state };
    for (const int t : terminals) {
        for (;;) {
            const int top = stack.back();
            const int action = actionTable[top * TerminalCount + (reduceOnly[top] ? 0 : t)];
            if (action > 0) {
                stack.push_back(action - 1);
                break;
            }
            if (action == 0)
                return false;
            const int r = -action - 1;
            if (stack.size() <= size_t(ruleLength[r]))
                return false;
            stack.resize(stack.size() - ruleLength[r]);
            const int next = gotoTable[stack.back() * NonterminalCount + ruleLhs[r]];
            if (next == 0)
                return false;
            stack.push_back(next);
        }
    }
    const int top = stack.back();
    return reduceOnly[top] && actionTable[top * TerminalCount] == -(rule + 1)
        && stack.size() == size_t(ruleLength[rule]) + 1 && gotoTable[state * NonterminalCount + ruleLhs[rule]] != 0;
}

// Per state: 1 where a '<' may begin a start tag the tag reader takes, 2 an
// end tag, 3 both. Read off the tables once; the parse step fetches the table
// once a call.
const unsigned char *plainTagTable()
{
    static const std::vector<unsigned char> kinds = [] {
        std::vector<unsigned char> k(size_t(StateCount), 0);
        constexpr int L = LessThan, G = GreaterThan, N = Letter, S = Space, E = Equals, Q = QuotationMark,
                      A = Apostrophe, D = Slash;
        for (int s = 0; s < StateCount; ++s) {
            const bool starts = tagPathEnds(s, { L, N, G }, StartTagRule)
                && tagPathEnds(s, { L, N, D, G }, EmptyElementRule) && tagPathEnds(s, { L, N, S, G }, StartTagRule)
                && tagPathEnds(s, { L, N, S, D, G }, EmptyElementRule)
                && tagPathEnds(s, { L, N, S, N, E, Q, N, Q, G }, StartTagRule)
                && tagPathEnds(s, { L, N, S, N, E, Q, N, Q, D, G }, EmptyElementRule)
                && tagPathEnds(s, { L, N, S, N, S, E, S, A, A, S, N, E, Q, A, N, Q, S, D, G }, EmptyElementRule)
                && tagPathEnds(s, { L, N, S, N, E, Q, Q, S, N, E, A, S, A, S, G }, StartTagRule);
            const bool ends = tagPathEnds(s, { L, D, N, G }, EndTagRule) && tagPathEnds(s, { L, D, N, S, G }, EndTagRule);
            k[size_t(s)] = (starts ? 1 : 0) | (ends ? 2 : 0);
        }
        return k;
    }();
    return kinds.data();
}

constexpr int ProcessingInstructionRule = 96;
constexpr int BareProcessingInstructionRule = 97;
constexpr int CommentRule = 100;

// Whether the terminals, fed to the tables from state and followed by the
// reductions that need no lookahead, reduce by rule back to state's goto.
bool markupPathEnds(int state, std::initializer_list<int> terminals, int rule)
{
    std::vector<int> stack{ state };
    auto reduceBy = [&stack](int r) {
        if (stack.size() <= size_t(ruleLength[r]))
            return false;
        stack.resize(stack.size() - ruleLength[r]);
        const int next = gotoTable[stack.back() * NonterminalCount + ruleLhs[r]];
        if (next == 0)
            return false;
        stack.push_back(next);
        return true;
    };
    for (const int t : terminals) {
        for (;;) {
            const int top = stack.back();
            const int action = actionTable[top * TerminalCount + (reduceOnly[top] ? 0 : t)];
            if (action > 0) {
                stack.push_back(action - 1);
                break;
            }
            if (action == 0 || !reduceBy(-action - 1))
                return false;
        }
    }
    for (int steps = 0; steps < 4; ++steps) {
        const int top = stack.back();
        if (!reduceOnly[top] || actionTable[top * TerminalCount] >= 0)
            return false;
        const int r = -actionTable[top * TerminalCount] - 1;
        if (!reduceBy(r))
            return false;
        if (r == rule)
            return stack.size() == 2 && stack[0] == state;
    }
    return false;
}

// Per state: 1 where a '<' may begin a comment the markup reader takes, 2 a
// processing instruction with data, 4 one without. Read off the tables once.
int plainMarkupAt(int state)
{
    static const std::vector<unsigned char> kinds = [] {
        std::vector<unsigned char> k(size_t(StateCount), 0);
        constexpr int L = LessThan, G = GreaterThan, N = Letter, S = Space, X = Exclamation, M = Minus,
                      Q = Question;
        for (int s = 0; s < StateCount; ++s) {
            k[size_t(s)] = (markupPathEnds(s, { L, X, M, M, G }, CommentRule) ? 1 : 0)
                | (markupPathEnds(s, { L, Q, N, S }, ProcessingInstructionRule) ? 2 : 0)
                | (markupPathEnds(s, { L, Q, N, Q, G }, BareProcessingInstructionRule) ? 4 : 0);
        }
        return k;
    }();
    return kinds[size_t(state)];
}

// Past the units from i on (before end) that a comment or a processing
// instruction takes as they are: a tab, a line feed or any character from
// U+0020 on but stop and the noncharacters.
inline int skipMarkupUnits(const ZvChar *units, int i, int end, ushort stop, bool *lineFeeds)
{
    for (; i < end; ++i) {
        const ushort c = units[i].unicode();
        if (c == stop || c >= 0xfffe)
            break;
        if (c < 0x20) {
            if (c == '\n')
                *lineFeeds = true;
            else if (c != '\t')
                break;
        }
    }
    return i;
}

// The characters of a name the tag reader takes: ASCII, at most one colon
// between two parts that are plain names. By table, one lookup a unit:
// 1 for a name's first character, 2 for one that may follow it.
struct PlainNameClasses
{
    unsigned char of[128];
    constexpr PlainNameClasses() : of()
    {
        for (int c = 0; c < 128; ++c) {
            const bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
            const bool follows = start || (c >= '0' && c <= '9') || c == '.' || c == '-';
            of[c] = (start ? 1 : 0) | (follows ? 2 : 0);
        }
    }
};
constexpr PlainNameClasses plainNameClasses;

inline bool isPlainNameStart(ushort c)
{
    return c < 128 && (plainNameClasses.of[c] & 1);
}

inline bool isPlainNameCharacter(ushort c)
{
    return c < 128 && (plainNameClasses.of[c] & 2);
}

inline bool isTagSpace(ushort c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

// A name at *i: its end there and the colon's index (-1 for none); false
// when it does not start there or its colon is not between two parts.
inline bool takePlainName(const ZvChar *units, int end, int *i, int *colon)
{
    int j = *i;
    *colon = -1;
    if (j >= end || !isPlainNameStart(units[j].unicode()))
        return false;
    for (++j; j < end; ++j) {
        const ushort c = units[j].unicode();
        if (isPlainNameCharacter(c))
            continue;
        if (c != ':' || *colon >= 0 || j + 1 >= end || !isPlainNameStart(units[j + 1].unicode()))
            break;
        *colon = j;
    }
    *i = j;
    return true;
}

inline bool sameUnits(const ZvChar *a, const ZvChar *b, int n)
{
    for (int i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// What the text reader makes of an ASCII character: taken as text (a space
// or tab keeps a run all white space), a line feed, the start of a reference,
// or the end of what it takes.
enum TextKind : unsigned char { TextPlain, TextSpace, TextLineFeed, TextReference, TextStop };
struct TextKinds
{
    unsigned char kind[128];
    bool letter[128];   // of a reference's name
    constexpr TextKinds() : kind(), letter()
    {
        for (int c = 0; c < 0x20; ++c)
            kind[c] = TextStop;
        kind[int('\t')] = TextSpace;
        kind[int(' ')] = TextSpace;
        kind[int('\n')] = TextLineFeed;
        kind[int('&')] = TextReference;
        kind[int('<')] = TextStop;
        kind[int(']')] = TextStop;
        for (int c = 'a'; c <= 'z'; ++c)
            letter[c] = letter[c - 'a' + 'A'] = true;
    }
};
constexpr TextKinds textKinds;

// Past the units from i on (before end) that the text reader takes as they
// are once its run is no longer all white space: none below U+0020, no '&',
// '<' or ']', no noncharacter. Eight at a time; the rest is left to the caller.
inline int skipPlainUnits(const ZvChar *units, int i, int end)
{
#ifdef __SSE2__
    const __m128i lessThan = _mm_set1_epi16('<');
    const __m128i ampersand = _mm_set1_epi16('&');
    const __m128i bracket = _mm_set1_epi16(']');
    // Unsigned comparisons as signed ones of the units with the top bit flipped.
    const __m128i flip = _mm_set1_epi16(short(0x8000));
    const __m128i control = _mm_set1_epi16(short(0x20 ^ 0x8000));
    const __m128i nonCharacter = _mm_set1_epi16(short(0xfffd ^ 0x8000));
    for (; i + 8 <= end; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i));
        const __m128i flipped = _mm_xor_si128(v, flip);
        __m128i stop = _mm_or_si128(_mm_cmpeq_epi16(v, lessThan), _mm_cmpeq_epi16(v, ampersand));
        stop = _mm_or_si128(stop, _mm_cmpeq_epi16(v, bracket));
        stop = _mm_or_si128(stop, _mm_cmplt_epi16(flipped, control));
        stop = _mm_or_si128(stop, _mm_cmpgt_epi16(flipped, nonCharacter));
        if (_mm_movemask_epi8(stop))
            break;
    }
#else
    (void)units;
    (void)end;
#endif
    return i;
}

constexpr int CharacterDataRule = 139;

// Whether text that starts with terminal in state and runs to a '<' goes, in
// the tables, through one content character rule (none for a space), the run
// rules and the character data rule without any other step, ending in
// state's goto on character data.
bool textPathEnds(int state, int terminal)
{
    const int shifted = actionTable[state * TerminalCount + terminal] - 1;
    if (shifted < 0)
        return false;
    std::vector<int> stack{ state, shifted };
    std::vector<int> rules;
    for (;;) {
        const int top = stack.back();
        int action;
        if (reduceOnly[top]) {
            action = actionTable[top * TerminalCount];
        } else {
            // Only the character data rule may wait for the '<'.
            action = actionTable[top * TerminalCount + LessThan];
            if (action != -(CharacterDataRule + 1))
                return false;
        }
        if (action >= 0)
            return false;
        const int r = -action - 1;
        rules.push_back(r);
        if (stack.size() <= size_t(ruleLength[r]))
            return false;
        stack.resize(stack.size() - ruleLength[r]);
        const int next = gotoTable[stack.back() * NonterminalCount + ruleLhs[r]];
        if (next == 0)
            return false;
        stack.push_back(next);
        if (r == CharacterDataRule || rules.size() > 4)
            break;
    }
    const bool steps = terminal == Space ? rules == std::vector<int>{ 130, 138, CharacterDataRule }
                                         : rules.size() == 4 && rules[0] >= 106 && rules[0] <= 128
            && rules[1] == 129 && rules[2] == 138 && rules[3] == CharacterDataRule;
    return steps && stack.size() == 2 && stack[0] == state;
}

// Per state and first terminal (state * TerminalCount + terminal): 1 where
// the text reader takes the run. Read off the tables once; a ']' (the "]]>"
// check) and the characters that never start a run are left out.
const unsigned char *plainTextTable()
{
    static const std::vector<unsigned char> plain = [] {
        std::vector<unsigned char> p(size_t(StateCount) * TerminalCount, 0);
        for (int s = 0; s < StateCount; ++s) {
            for (int t = 0; t < TerminalCount; ++t) {
                if (t == EndOfInput || t == LessThan || t == Ampersand || t == RightBracket || t == BadCharacter
                    || t == NonCharacter)
                    continue;
                p[size_t(s) * TerminalCount + size_t(t)] = textPathEnds(s, t) ? 1 : 0;
            }
        }
        return p;
    }();
    return plain.data();
}

} // namespace

bool ZvXmlStreamReaderPrivate::checkDocumentStart()
{
    documentStartHandled = true;
    if (scanKeyword(ZvLatin1String("<?xml"), XmlDeclOpen, true))
        return true;
    if (type == ZvXmlStreamReader::TokenInvalid)
        return false;
    type = ZvXmlStreamReader::TokenDocumentStart;
    if (inputExhausted) {
        documentStartHandled = false;
        raiseError(ZvXmlStreamReader::ErrorPrematureEnd);
    }
    return false;
}

bool ZvXmlStreamReaderPrivate::parse()
{
    using Reader = ZvXmlStreamReader;
    switch (type) {
    case Reader::TokenDocumentStart:
        reportDecodingErrors = true;
        version = encoding = ZvXmlRange();
        if (decoder && decoder->hasFailure()) {
            raiseWellFormedError(ZvString::fromLatin1("Encountered incorrectly encoded content."));
            return false;
        }
        break;
    case Reader::TokenElementStart:
        name = namespaceUri = qualifiedName = prefix = ZvXmlRange();
        clearAttributes();
        if (emptyElementPending) {
            emptyElementPending = false;
            closeTag();
            type = Reader::TokenElementEnd;
            return true;
        }
        break;
    case Reader::TokenElementEnd:
        name = namespaceUri = qualifiedName = prefix = ZvXmlRange();
        break;
    case Reader::TokenDtd:
        dtdName.clear();
        dtdPublicId.clear();
        dtdSystemId.clear();
        [[fallthrough]];
    case Reader::TokenCharacters:
    case Reader::TokenComment:
        text = ZvXmlRange();
        whitespace = true;
        cdata = false;
        break;
    case Reader::TokenEntityReference:
        text = ZvXmlRange();
        name = ZvXmlRange();
        break;
    case Reader::TokenProcessingInstruction:
        piTarget = piData = ZvXmlRange();
        break;
    default:
        break;
    }
    // A step that resumes after a premature end keeps the text its
    // interrupted reduction has taken so far.
    if (type != Reader::TokenNone && !insideInternalSubset && !textBuffer.isEmpty())
        textBuffer.truncate(0);
    type = Reader::TokenNone;
    textWithoutCarriageReturn = false;
    textInReadBuffer = false;

    auto finish = [this](int rule, Outcome outcome, bool *stop) {
        *stop = true;
        if (outcome == Interrupted) {
            resumeRule = resumeRuleFor(rule);
            if (type != ZvXmlStreamReader::TokenInvalid)
                raiseError(ZvXmlStreamReader::ErrorPrematureEnd);
            return false;
        }
        if (outcome == Failed || type == ZvXmlStreamReader::TokenInvalid)
            return false;
        if (type == ZvXmlStreamReader::TokenNone) {
            *stop = false;
            return false;
        }
        // The end of the document goes on to the accepting state.
        if ((rule == 0 || rule == 1) && lookahead == EndOfInput)
            *stop = false;
        return true;
    };

    const unsigned char *const plainText = plainTextTable();
    const unsigned char *const plainTags = plainTagTable();
    bool stop = false;
    if (resumeRule) {
        const int rule = resumeRule;
        resumeRule = 0;
        resuming = true;
        const Outcome outcome = reduce(rule);
        resuming = false;
        const bool delivered = finish(rule, outcome, &stop);
        if (stop)
            return delivered;
    }

    for (;;) {
        const int state = stateStack[size_t(stackTop)];
        if (state == AcceptState) {
            stackTop = 0;
            lookahead = -1;
            return type != ZvXmlStreamReader::TokenInvalid;
        }
        int action;
        if (reduceOnly[state]) {
            action = actionTable[state * TerminalCount];
        } else {
            if (lookahead < 0) {
                const int item = inputExhausted ? -1 : readCharacter();
                if (type == ZvXmlStreamReader::TokenInvalid)
                    return false;
                if (item < 0) {
                    lookahead = EndOfInput;
                    lookaheadCharacter = 0;
                } else if (item >= 0x10000) {
                    lookahead = item >> 16;
                    lookaheadCharacter = ushort(item);
                } else if (item < 128) {
                    lookahead = asciiTerminals.terminal[item];
                    lookaheadCharacter = ushort(item);
                    if (item == '\n') {
                        countLine();
                    } else if (item == '\r') {
                        const bool folded = foldCarriageReturn();
                        if (type == ZvXmlStreamReader::TokenInvalid)
                            return false;
                        lookahead = folded ? Space : EndOfInput;
                        lookaheadCharacter = folded ? '\n' : 0;
                    }
                } else {
                    lookahead = (item == 0xfffe || item == 0xffff) ? NonCharacter : Letter;
                    lookaheadCharacter = ushort(item);
                }
            }
            // After the root, too, a device that has more to give has only
            // paused: what follows is waited for, as it is read whole.
            if (lookahead == EndOfInput && !entityValueMode && (!rootClosed || (device && !device->atEnd()))) {
                raiseError(ZvXmlStreamReader::ErrorPrematureEnd);
                lookahead = -1;
                return false;
            }
            action = actionTable[state * TerminalCount + lookahead];
        }
        if (action > 0) {
            if (lookahead == LessThan && plainTags[state] && readPlainTag(state, plainTags[state]))
                return true;
            if (lookahead == LessThan && plainMarkupAt(state) && readPlainMarkup(state))
                return true;
            if (plainText[state * TerminalCount + lookahead] && readPlainText(state))
                return true;
            if (lookahead == Ampersand) {
                // A reference to a checked internal entity is expanded here,
                // as its reduction would, without the grammar steps.
                const int referenceRule = referenceRuleAt(state);
                if (referenceRule == ContentReferenceRule || referenceRule == AttributeReferenceRule) {
                    const ReferenceOutcome r = expandReference(referenceRule == AttributeReferenceRule, 0, nullptr);
                    if (r == ReferenceFailed)
                        return false;
                    if (r == ReferenceExpanded) {
                        lookahead = -1;
                        continue;
                    }
                }
            }
            growStacks();
            ++stackTop;
            stateStack[size_t(stackTop)] = action - 1;
            ZvXmlSymbol &symbol = symbolStack[size_t(stackTop)];
            symbol.position = textBuffer.size();
            symbol.length = lookaheadCharacter ? 1 : 0;
            symbol.prefix = 0;
            symbol.character = lookaheadCharacter;
            symbol.terminal = short(lookahead);
            if (lookaheadCharacter)
                appendText(lookaheadCharacter);
            lookahead = -1;
            continue;
        }
        if (action == 0) {
            reportSyntaxError();
            return false;
        }
        const int rule = -action - 1;
        if (!zvXmlActionRules[rule]) {
            // Nothing but the stacks changes, and no token comes of it.
            popRule(rule);
            continue;
        }
        const bool delivered = finish(rule, reduce(rule), &stop);
        if (stop)
            return delivered;
    }
}

bool ZvXmlStreamReaderPrivate::readPlainTag(int state, int kinds)
{
    // Anything that needs the pushback, the line-start bookkeeping, the DTD's
    // attribute declarations or a decision left to the grammar (the root
    // element, namespace declarations, names that are not plain, values with
    // more than text and the references appendValueWithReferences takes,
    // duplicates, unbound prefixes) goes the grammar's way.
    if (!pushback.empty() || !entityStack.empty() || pendingLineStart >= 0 || lineStartLog || tagStack.empty()
        || !namespaceProcessing || entityValueMode || insideInternalSubset || lookaheadCharacter != '<')
        return false;
    const ZvChar *units = readBuffer.constData();
    const int end = readBuffer.size();
    const int first = readPosition;
    if (first >= end)
        return false;
    if (units[first] == ZvChar('/'))
        return (kinds & 2) && readPlainEndTag(state);
    if (!(kinds & 1))
        return false;

    using PlainAttribute = ZvXmlPlainAttribute;
    constexpr int MaxAttributes = 16;
    PlainAttribute found[MaxAttributes];
    int count = 0;
    int i = first;
    int elementColon;
    if (!takePlainName(units, end, &i, &elementColon))
        return false;
    const int elementEnd = i;
    bool empty = false;
    bool lineFeeds = false;
    bool references = false;
    for (;;) {
        const int spaceStart = i;
        while (i < end && isTagSpace(units[i].unicode())) {
            lineFeeds |= units[i] == ZvChar('\n');
            ++i;
        }
        if (i >= end)
            return false;
        const ushort c = units[i].unicode();
        if (c == '>')
            break;
        if (c == '/') {
            if (i + 1 >= end || units[i + 1] != ZvChar('>'))
                return false;
            empty = true;
            ++i;
            break;
        }
        if (i == spaceStart || count == MaxAttributes)
            return false;
        PlainAttribute &a = found[count++];
        a.name = i;
        if (!takePlainName(units, end, &i, &a.colon))
            return false;
        a.nameEnd = i;
        while (i < end && isTagSpace(units[i].unicode())) {
            lineFeeds |= units[i] == ZvChar('\n');
            ++i;
        }
        if (i >= end || units[i] != ZvChar('='))
            return false;
        ++i;
        while (i < end && isTagSpace(units[i].unicode())) {
            lineFeeds |= units[i] == ZvChar('\n');
            ++i;
        }
        if (i >= end || (units[i] != ZvChar('"') && units[i] != ZvChar('\'')))
            return false;
        const ushort quote = units[i].unicode();
        a.value = ++i;
        a.references = false;
        for (; i < end; ++i) {
            const ushort v = units[i].unicode();
            if (v == quote || v < 0x20 || v == '&' || v == '<' || v >= 0xfffe) {
                if (v != '&')
                    break;
                a.references = true;
            }
        }
        if (i >= end || units[i].unicode() != quote)
            return false;
        references |= a.references;
        a.valueEnd = i++;
    }
    const int tagEnd = i + 1;   // past the '>'

    // The prefixes must be bound already, and no name may come twice.
    auto bound = [&](int start, int length) { return findBinding(ZvStringRef(&readBuffer, start, length)) != nullptr; };
    if (elementColon >= 0 && !bound(first, elementColon - first))
        return false;
    for (int k = 0; k < count; ++k) {
        const PlainAttribute &a = found[k];
        const int localStart = a.colon >= 0 ? a.colon + 1 : a.name;
        const int localLength = a.nameEnd - localStart;
        if (a.colon >= 0) {
            const int prefixLength = a.colon - a.name;
            if ((prefixLength == 5 && ZvStringRef(&readBuffer, a.name, 5) == ZvLatin1String("xmlns"))
                || !bound(a.name, prefixLength))
                return false;
        } else if (localLength == 5 && ZvStringRef(&readBuffer, a.name, 5) == ZvLatin1String("xmlns")) {
            return false;
        }
        for (int j = 0; j < k; ++j) {
            const PlainAttribute &b = found[j];
            const int otherStart = b.colon >= 0 ? b.colon + 1 : b.name;
            if (b.nameEnd - otherStart == localLength && sameUnits(units + localStart, units + otherStart, localLength))
                return false;
        }
    }
    if (!attributesByElement.empty() && declaredAttributes(ZvStringRef(&readBuffer, first, elementEnd - first)))
        return false;

    // Taken: the counters and the stack end as the grammar leaves them after
    // the tag's reduction. The names and the values without references are
    // read where they are, in the read buffer, which stays as it is until
    // the next step; the values with references are expanded into the text
    // buffer.
    const int base = textBuffer.size();
    if (references && !appendReferencedValues(units, found, count)) {
        textBuffer.truncate(base);
        return false;
    }
    if (lineFeeds)
        countLineFeeds(units, first, tagEnd);
    readPosition = tagEnd;
    lookahead = -1;
    pushTagSymbol(state, empty ? EmptyElementRule : StartTagRule, base);

    ZvXmlSymbol element;
    element.position = first;
    element.length = elementEnd - first;
    element.prefix = elementColon >= 0 ? elementColon - first + 1 : 0;
    openTag(readBuffer, element, true);
    for (int k = 0; k < count; ++k) {
        const PlainAttribute &a = found[k];
        ZvXmlSymbol qname;
        qname.position = a.name;
        qname.length = a.nameEnd - a.name;
        qname.prefix = a.colon >= 0 ? a.colon - a.name + 1 : 0;
        ZvXmlSymbol value;
        value.position = a.references ? a.expanded : a.value;
        value.length = a.references ? a.expandedLength : a.valueEnd - a.value;
        // No namespace declaration and no declared attribute: nothing for
        // collectAttribute to decide. (The last value kept for an ATTLIST's
        // default is set afresh by each ATTLIST, and is not kept here.)
        attributeList.push_back(pendingAttribute(qname, value, &readBuffer, a.references ? &textBuffer : &readBuffer));
    }
    emptyElementPending = empty;
    type = ZvXmlStreamReader::TokenElementStart;
    if (!completeStartTag())
        return false;
    rootSeen = true;
    return true;
}

namespace {

// The plain name of a reference at units[i] (ASCII, no colon) followed by its
// ';': the index of the ';', or -1.
int plainReferenceEnd(const ZvChar *units, int i, int end)
{
    if (i >= end || !isPlainNameStart(units[i].unicode()))
        return -1;
    while (++i < end && isPlainNameCharacter(units[i].unicode())) {
    }
    return i < end && units[i] == ZvChar(';') ? i : -1;
}

} // namespace

bool ZvXmlStreamReaderPrivate::appendReferencedValues(const ZvChar *units, ZvXmlPlainAttribute *found, int count)
{
    const zvint64 savedTotal = expansionTotal;
    const zvint64 savedDocumentTotal = documentExpansionTotal;
    for (int k = 0; k < count; ++k) {
        ZvXmlPlainAttribute &a = found[k];
        if (!a.references)
            continue;
        a.expanded = textBuffer.size();
        if (!appendValueWithReferences(units, a.value, a.valueEnd)) {
            // As if the tag had not been looked at: the grammar counts again.
            while (!entityStack.empty()) {
                entityStack.back()->expanding = 0;
                entityStack.pop_back();
            }
            expansionTotal = savedTotal;
            documentExpansionTotal = savedDocumentTotal;
            return false;
        }
        a.expandedLength = textBuffer.size() - a.expanded;
    }
    return true;
}

ZvXmlEntity *ZvXmlStreamReaderPrivate::internalEntity(const ZvChar *name, int length)
{
    referenceName.truncate(0);
    referenceName.append(name, length);
    const auto it = generalEntities.find(referenceName);
    if (it == generalEntities.end())
        return nullptr;
    ZvXmlEntity &entity = it->second;
    return entity.external || entity.unparsed || !entity.checked ? nullptr : &entity;
}

bool ZvXmlStreamReaderPrivate::appendValueWithReferences(const ZvChar *units, int start, int end)
{
    int from = start;
    for (int i = start; i < end; ++i) {
        if (units[i] != ZvChar('&'))
            continue;
        textBuffer.append(units + from, i - from);
        int semicolon;
        if (i + 1 < end && units[i + 1] == ZvChar('#')) {
            // A character reference's character is data, white space too.
            semicolon = i + 2;
            while (semicolon < end && semicolon - i < 12 && units[semicolon] != ZvChar(';'))
                ++semicolon;
            uint c;
            if (semicolon >= end || units[semicolon] != ZvChar(';')
                || !ZvXmlChars::characterReferenceValue(ZvStringRef(&readBuffer, i + 2, semicolon - i - 2), &c))
                return false;
            if (c < 0x10000) {
                appendText(ushort(c));
            } else {
                appendText(ZvChar::highSurrogate(c));
                appendText(ZvChar::lowSurrogate(c));
            }
        } else {
            semicolon = plainReferenceEnd(units, i + 1, end);
            ZvXmlEntity *entity = semicolon < 0 ? nullptr : internalEntity(units + i + 1, semicolon - i - 1);
            if (!entity)
                return false;
            if (entity->literal)
                textBuffer.append(entity->value);
            else if (!appendAttributeEntity(entity, semicolon - i + 1, readBufferOffset + semicolon + 1, 1))
                return false;
        }
        i = semicolon;
        from = i + 1;
    }
    textBuffer.append(units + from, end - from);
    return true;
}

bool ZvXmlStreamReaderPrivate::appendAttributeEntity(ZvXmlEntity *entity, int referenceLength, zvint64 offset,
                                                     int depth)
{
    // Deeper nesting, and replacement text that holds anything but text,
    // spaces and plain entity references, go the grammar's way.
    constexpr int MaxDepth = 16;
    if (markEntered(entity, referenceLength, offset) != EntryMarked)
        return false;
    const ZvChar *units = entity->value.constData();
    const int end = entity->value.size();
    int from = 0;
    for (int i = 0; i < end; ++i) {
        const ushort c = units[i].unicode();
        if (c >= 0x20 && c != '&' && c != '<' && c < 0xfffe)
            continue;
        textBuffer.append(units + from, i - from);
        from = i + 1;
        if (c == '\t' || c == '\n' || c == '\r') {
            // Its white space is normalised, as the value's own is.
            appendText(' ');
            continue;
        }
        const int semicolon = c == '&' && depth < MaxDepth ? plainReferenceEnd(units, i + 1, end) : -1;
        ZvXmlEntity *inner = semicolon < 0 ? nullptr : internalEntity(units + i + 1, semicolon - i - 1);
        if (!inner)
            return false;
        if (inner->literal)
            textBuffer.append(inner->value);
        else if (!appendAttributeEntity(inner, semicolon - i + 1, offset, depth + 1))
            return false;
        i = semicolon;
        from = i + 1;
    }
    textBuffer.append(units + from, end - from);
    leaveEntity();
    return true;
}

bool ZvXmlStreamReaderPrivate::readPlainMarkup(int state)
{
    // Comments and processing instructions wholly in the read buffer, with
    // nothing that needs a decision: no carriage return, no character XML
    // cannot hold, a plain target that is not reserved. The rest (and every
    // error) goes the grammar's way.
    if (!pushback.empty() || !entityStack.empty() || pendingLineStart >= 0 || lineStartLog || entityValueMode
        || insideInternalSubset || lookaheadCharacter != '<')
        return false;
    const ZvChar *units = readBuffer.constData();
    const int end = readBuffer.size();
    const int first = readPosition;   // past the '<'
    const int kinds = plainMarkupAt(state);
    bool lineFeeds = false;
    if (first + 3 <= end && units[first] == ZvChar('!')) {
        if (!(kinds & 1) || units[first + 1] != ZvChar('-') || units[first + 2] != ZvChar('-'))
            return false;
        // The first "--" after the opening one ends the comment; a '>' must follow.
        int i = first + 3;
        for (;;) {
            i = skipMarkupUnits(units, i, end, '-', &lineFeeds);
            if (i + 1 >= end || units[i] != ZvChar('-'))
                return false;
            if (units[i + 1] == ZvChar('-'))
                break;
            ++i;
        }
        if (i + 2 >= end || units[i + 2] != ZvChar('>'))
            return false;
        const int tagEnd = i + 3;
        const int base = textBuffer.size();
        appendWithLookahead(units, first, tagEnd);
        if (lineFeeds)
            countLineFeeds(units, first, tagEnd);
        readPosition = tagEnd;
        lookahead = -1;
        pushTagSymbol(state, CommentRule, base);
        type = ZvXmlStreamReader::TokenComment;
        text = ZvXmlRange{ base + 4, i - first - 3 };
        return true;
    }
    if (first >= end || units[first] != ZvChar('?') || !(kinds & 6))
        return false;
    int i = first + 1;
    int colon;
    if (!takePlainName(units, end, &i, &colon) || colon >= 0)
        return false;
    const int nameEnd = i;
    const int nameLength = nameEnd - first - 1;
    if (nameLength == 3) {
        auto lower = [&](int k) { return ushort(units[first + 1 + k].unicode() | 0x20); };
        if (lower(0) == 'x' && lower(1) == 'm' && lower(2) == 'l')
            return false;
    }
    if (i >= end)
        return false;
    int dataStart = -1;
    if (units[i] == ZvChar('?')) {
        if (!(kinds & 4) || i + 1 >= end || units[i + 1] != ZvChar('>'))
            return false;
        i += 2;
    } else {
        if (!(kinds & 2) || !isTagSpace(units[i].unicode()))
            return false;
        while (i < end && isTagSpace(units[i].unicode())) {
            lineFeeds |= units[i] == ZvChar('\n');
            ++i;
        }
        dataStart = i;
        // The first "?>" from the data's start on ends the instruction.
        for (;;) {
            i = skipMarkupUnits(units, i, end, '?', &lineFeeds);
            if (i + 1 >= end || units[i] != ZvChar('?'))
                return false;
            if (units[i + 1] == ZvChar('>'))
                break;
            ++i;
        }
        i += 2;
    }
    const int tagEnd = i;
    const int base = textBuffer.size();
    const int shift = base + 1 - first;   // read buffer index to text buffer index
    appendWithLookahead(units, first, tagEnd);
    if (lineFeeds)
        countLineFeeds(units, first, tagEnd);
    readPosition = tagEnd;
    lookahead = -1;
    pushTagSymbol(state, dataStart >= 0 ? ProcessingInstructionRule : BareProcessingInstructionRule, base);
    type = ZvXmlStreamReader::TokenProcessingInstruction;
    piTarget = ZvXmlRange{ base + 2, nameLength };
    if (dataStart >= 0)
        piData = ZvXmlRange{ dataStart + shift, tagEnd - 2 - dataStart };
    return true;
}

bool ZvXmlStreamReaderPrivate::readPlainText(int state)
{
    // The pushback, the line-start bookkeeping and entity values go the
    // grammar's way; so does a run that does not end at a '<' in the buffer.
    if (!pushback.empty() || !entityStack.empty() || pendingLineStart >= 0 || lineStartLog || entityValueMode
        || insideInternalSubset || lookaheadCharacter == 0)
        return false;
    const ZvChar *units = readBuffer.constData();
    const int start = readPosition;
    const int end = readBuffer.size();
    // References to literal entities (the predefined ones among them), which
    // the run scanner would expand in place where the grammar takes
    // references inside character data.
    const bool expands = referenceRuleAt(state) == ContentReferenceRule;
    struct Reference
    {
        int position;   // of the '&'
        int end;        // past the ';'
        const ZvString *value;
    };
    constexpr int MaxReferences = 32;
    Reference references[MaxReferences];
    int referenceCount = 0;
    // Raw carriage returns stop the run (they are folded by the grammar's
    // way); one can only come from what the buffer held already, from the
    // lookahead or from an entity's value.
    bool carriageReturn = !textBuffer.isEmpty() || lookaheadCharacter == '\r';
    int i = start;
    bool lineFeeds = false;
    bool allSpace = lookahead == Space && whitespace;
    // The characters the run scanner takes without a decision; a '>' needs
    // none here, since no ']' comes before it in the run.
    for (; i < end; ++i) {
        const ushort c = units[i].unicode();
        if (c >= 128 ? c < 0xfffe : textKinds.kind[c] == TextPlain) {
            allSpace = false;
            i = skipPlainUnits(units, i + 1, end) - 1;
            continue;
        }
        if (c >= 128)
            break;
        const unsigned char kind = textKinds.kind[c];
        if (kind == TextSpace)
            continue;
        if (kind == TextLineFeed) {
            lineFeeds = true;
            continue;
        }
        if (kind == TextStop || !expands || referenceCount == MaxReferences)
            break;
        int j = i + 1;
        while (j < end && units[j].unicode() < 128 && textKinds.letter[units[j].unicode()])
            ++j;
        if (j == i + 1 || j >= end || units[j] != ZvChar(';'))
            break;
        referenceName.truncate(0);
        referenceName.append(units + i + 1, j - i - 1);
        const auto it = generalEntities.find(referenceName);
        if (it == generalEntities.end())
            break;
        const ZvXmlEntity &entity = it->second;
        if (!entity.literal || entity.external || entity.unparsed || !entity.checked)
            break;
        references[referenceCount++] = Reference{ i, j + 1, &entity.value };
        if (!entity.value.isEmpty()) {
            allSpace = false;
            carriageReturn = carriageReturn || entity.value.contains(ZvChar('\r'));
        }
        i = j;   // the ';'
    }
    if (i >= end || units[i] != ZvChar('<'))
        return false;

    // Taken: the text, the counters, the stack and the lookahead end as the
    // grammar leaves them after the character data rule, with the '<' read.
    growStacks();
    ++stackTop;
    stateStack[size_t(stackTop)] = gotoTable[state * NonterminalCount + ruleLhs[CharacterDataRule]];
    ZvXmlSymbol &symbol = symbolStack[size_t(stackTop)];
    symbol.position = textBuffer.size();
    symbol.prefix = 0;
    symbol.character = lookaheadCharacter;
    symbol.terminal = short(lookahead);
    if (referenceCount == 0 && textBuffer.isEmpty() && start > 0 && units[start - 1].unicode() == lookaheadCharacter) {
        // The whole text is in the read buffer, the lookahead before it: read
        // where it is, as the tags are.
        textInReadBuffer = true;
    } else if (referenceCount == 0) {
        appendWithLookahead(units, start, i);
    } else {
        appendText(lookaheadCharacter);
        int from = start;
        for (int r = 0; r < referenceCount; ++r) {
            textBuffer.append(units + from, references[r].position - from);
            textBuffer.append(*references[r].value);
            from = references[r].end;
        }
        textBuffer.append(units + from, i - from);
    }
    symbol.length = textInReadBuffer ? i - start + 1 : textBuffer.size() - symbol.position;
    if (lineFeeds)
        countLineFeeds(units, start, i);
    whitespace = allSpace;
    closingBrackets = 0;
    readPosition = i + 1;
    lookahead = LessThan;
    lookaheadCharacter = '<';
    type = ZvXmlStreamReader::TokenCharacters;
    text = textInReadBuffer ? ZvXmlRange{ start - 1, i - start + 1 } : ZvXmlRange{ 0, textBuffer.size() };
    textWithoutCarriageReturn = !carriageReturn;
    return true;
}

void ZvXmlStreamReaderPrivate::countLineFeeds(const ZvChar *units, int start, int end)
{
    for (int j = start; j < end; ++j) {
        if (units[j] == ZvChar('\n')) {
            ++lineNumber;
            lineStart = readBufferOffset + j + 1;
        }
    }
}

inline void ZvXmlStreamReaderPrivate::pushTagSymbol(int state, int rule, int base)
{
    growStacks();
    ++stackTop;
    stateStack[size_t(stackTop)] = gotoTable[state * NonterminalCount + ruleLhs[rule]];
    ZvXmlSymbol &tag = symbolStack[size_t(stackTop)];
    tag = ZvXmlSymbol();
    tag.position = base;
    tag.length = 1;
    tag.character = '<';
    tag.terminal = LessThan;
}

bool ZvXmlStreamReaderPrivate::isPlainName(const ZvChar *units, int length) noexcept
{
    int end = 0;
    int colon;
    return takePlainName(units, length, &end, &colon) && end == length;
}

bool ZvXmlStreamReaderPrivate::readPlainEndTag(int state)
{
    const ZvChar *units = readBuffer.constData();
    const int end = readBuffer.size();
    const int first = readPosition;   // the '/'
    // The open element's plain name, compared in place, then space or the
    // '>': the name ends there. A mismatch is reported by the grammar.
    const ZvXmlTag &open = tagStack.back();
    if (!open.plainName)
        return false;
    const ZvStringRef openName = stored(open.qualifiedName);
    int i = first + 1 + openName.size();
    if (i >= end || !sameUnits(units + first + 1, openName.unicode(), openName.size()))
        return false;
    const int nameEnd = i;
    bool lineFeeds = false;
    while (i < end && isTagSpace(units[i].unicode())) {
        lineFeeds |= units[i] == ZvChar('\n');
        ++i;
    }
    if (i >= end || units[i] != ZvChar('>'))
        return false;
    const int tagEnd = i + 1;
    // The tag's text is not kept: nothing reads it before the next step
    // clears the text buffer, and the names come from the tag stack.
    const int base = textBuffer.size();
    if (lineFeeds)
        countLineFeeds(units, nameEnd, tagEnd);
    readPosition = tagEnd;
    lookahead = -1;
    pushTagSymbol(state, EndTagRule, base);
    type = ZvXmlStreamReader::TokenElementEnd;
    closeTag();
    return true;
}

ZvXmlStreamReaderPrivate::Outcome ZvXmlStreamReaderPrivate::reduce(int rule)
{
    if (zvXmlActionRules[rule]) {
        const Outcome outcome = documentAction(rule, symbolStack.data() + stackTop + 1 - ruleLength[rule]);
        if (outcome != Done)
            return outcome;
        if (stackTop == 0 && (rule == 1 || rule == 0))
            return Done; // rule 1 failed and reset the stacks
    }
    popRule(rule);
    return Done;
}

inline void ZvXmlStreamReaderPrivate::popRule(int rule)
{
    const int count = ruleLength[rule];
    const int base = stackTop + 1 - count;
    if (count == 0) {
        growStacks();
        ZvXmlSymbol &result = symbolStack[size_t(base)];
        result = ZvXmlSymbol();
        result.position = textBuffer.size();
    }
    stackTop = base;
    stateStack[size_t(base)] = gotoTable[stateStack[size_t(base - 1)] * NonterminalCount + ruleLhs[rule]];
}

void ZvXmlStreamReaderPrivate::reportSyntaxError()
{
    if (lookahead == EndOfInput) {
        raiseError(ZvXmlStreamReader::ErrorPrematureEnd);
        return;
    }
    const char *got = terminalTexts[lookahead] ? terminalTexts[lookahead] : "";
    if (lookahead != NonCharacter) {
        const int state = stateStack[size_t(stackTop)];
        const char *expected[3];
        int found = 0;
        for (int t = 0; t < TerminalCount && found <= 3; ++t) {
            if (actionTable[state * TerminalCount + t] > 0 && terminalTexts[t]) {
                if (found < 3)
                    expected[found] = terminalTexts[t];
                ++found;
            }
        }
        if (found >= 1 && found <= 3) {
            ZvString list = ZvString::fromLatin1("'%1'").arg(ZvLatin1String(expected[0]));
            if (found == 2)
                list = ZvString::fromLatin1("%1 or '%2'").arg(list).arg(ZvLatin1String(expected[1]));
            if (found == 3) {
                list = ZvString::fromLatin1("%1, '%2'").arg(list).arg(ZvLatin1String(expected[1]));
                list = ZvString::fromLatin1("%1, or '%2'").arg(list).arg(ZvLatin1String(expected[2]));
            }
            raiseWellFormedError(
                ZvString::fromLatin1("Expected %1, but got '%2'.").arg(list).arg(ZvLatin1String(got)));
            return;
        }
    }
    raiseWellFormedError(ZvString::fromLatin1("Unexpected '%1'.").arg(ZvLatin1String(got)));
}

// ---- scanning routines ----

bool ZvXmlStreamReaderPrivate::scanKeyword(ZvLatin1String keyword, int terminal, bool needsSpace)
{
    const int size = keyword.size();
    const char *k = keyword.latin1();
    for (int i = 0; i < size; ++i) {
        const int c = readCharacter();
        if (c != uchar(k[i])) {
            if (c >= 0)
                pushBack(uint(c));
            for (int j = i - 1; j >= 0; --j)
                pushBack(uchar(k[j]));
            return false;
        }
    }
    const int start = textBuffer.size();
    textBuffer.append(keyword);
    if (needsSpace) {
        const zvint64 savedLine = lineNumber;
        const zvint64 savedLineStart = lineStart;
        std::vector<zvint64> lineStarts;
        lineStartLog = &lineStarts;
        const int taken = scanWhitespace();
        lineStartLog = nullptr;
        if (taken == 0 || inputExhausted) {
            giveBackText(start, savedLine, savedLineStart, lineStarts);
            return false;
        }
    }
    pushBack(terminalItem(terminal));
    return true;
}

int ZvXmlStreamReaderPrivate::nextScanCharacter(bool *data)
{
    const int c = readCharacter();
    *data = false;
    if (c < 0)
        return RanOut;
    if (c >= 0x10000) {
        if (!isDataItem(c)) {
            pushBack(uint(c));
            return AtTerminal;
        }
        *data = true;
        return c & 0xffff;
    }
    return c;
}

bool ZvXmlStreamReaderPrivate::foldCarriageReturn()
{
    const int next = readCharacter();
    if (next < 0) {
        pushBack('\r');
        return false;
    }
    if (next != '\n')
        pushBack(uint(next));
    countLine();
    return true;
}

void ZvXmlStreamReaderPrivate::giveBackText(int start, zvint64 savedLine, zvint64 savedLineStart,
                                            const std::vector<zvint64> &lineStarts)
{
    size_t lineFeeds = lineStarts.size();
    for (int j = textBuffer.size() - 1; j >= start; --j) {
        const ushort c = textBuffer.at(j).unicode();
        if (c == '\n' && lineFeeds > 0) {
            lineStartStack.push_back(lineStarts[--lineFeeds]);
            pushBack(uint(CountedLineFeed));
        } else {
            pushBack(c);
        }
    }
    textBuffer.truncate(start);
    lineNumber = savedLine;
    lineStart = savedLineStart;
}

int ZvXmlStreamReaderPrivate::scanWhitespace()
{
    int count = 0;
    for (;;) {
        const int c = readCharacter();
        if (c < 0)
            return count;
        if (c == ' ' || c == '\t') {
            appendText(ushort(c));
        } else if (c == '\n') {
            appendText('\n');
            countLine();
        } else if (c == '\r') {
            if (!foldCarriageReturn())
                return count;
            appendText('\n');
        } else {
            pushBack(uint(c));
            return count;
        }
        ++count;
    }
}

ZvXmlStreamReaderPrivate::Outcome ZvXmlStreamReaderPrivate::scanName(ZvXmlSymbol &symbol, bool trackPrefix)
{
    for (;;) {
        if (pushback.empty() && readPosition < readBuffer.size()) {
            // The run up to a colon or an end, in one append.
            const ZvChar *units = readBuffer.constData();
            const int start = readPosition;
            const int end = readBuffer.size();
            int i = start;
            for (; i < end; ++i) {
                const ushort c = units[i].unicode();
                if (c < 128 && (nameEnds.ends[c] || c == ':'))
                    break;
            }
            if (i > start) {
                textBuffer.append(units + start, i - start);
                symbol.length += i - start;
                readPosition = i;
            }
        }
        bool data;
        const int c = nextScanCharacter(&data);
        if (c == RanOut)
            return ranOut();
        if (c == AtTerminal)
            break;
        if (!data && c < 128 && nameEnds.ends[c]) {
            if (symbol.prefix && symbol.prefix == symbol.length) {
                // "a:" followed by the end: the colon is not part of the name.
                textBuffer.chop(1);
                --symbol.length;
                symbol.prefix = 0;
                pushBack(uint(c));
                pushBack(':');
                return Done;
            }
            pushBack(uint(c));
            break;
        } else if (!data && c == ':') {
            if (!trackPrefix || symbol.prefix) {
                pushBack(':');
                break;
            }
            symbol.prefix = symbol.length + 1;
        }
        appendText(ushort(c));
        ++symbol.length;
    }
    return Done;
}

ZvXmlStreamReaderPrivate::Outcome ZvXmlStreamReaderPrivate::scanLiteralText(ZvXmlSymbol &symbol)
{
    // In an attribute value, references and the ends of replacement texts are
    // taken here as the grammar would take them between runs.
    const bool expands = referenceRuleAt(stateStack[size_t(stackTop - 1)]) == AttributeReferenceRule;
    for (;;) {
        if (expands) {
            const int next = peekItem(0);
            if (next == int(EntityTextEndItem)) {
                pushback.pop_back();
                leaveEntity();
                continue;
            }
            if (next == '&') {
                const ReferenceOutcome r = expandReference(true, 1, &symbol);
                if (r == ReferenceFailed)
                    return Failed;
                if (r == ReferenceExpanded)
                    continue;
            }
        }
        const int taken = symbol.length;
        if (!pushback.empty())
            takePushedLiteralRun(symbol);
        else if (pendingLineStart < 0 && !lineStartLog && readPosition < readBuffer.size())
            takePlainLiteralRun(symbol);
        if (expands && symbol.length != taken) {
            // A run that ends at a reference or at the end of a replacement
            // text goes on past it, as the grammar would join the pieces.
            const int next = peekItem(0);
            if (next == int(EntityTextEndItem) || next == '&')
                continue;
        }
        bool data;
        int c = nextScanCharacter(&data);
        if (c == RanOut) {
            // An entity value being checked ends with its text; nothing more arrives.
            return entityValueMode && type != ZvXmlStreamReader::TokenInvalid ? Done : ranOut();
        }
        if (c == AtTerminal)
            return Done;
        if (data) {
            // taken as it is
        } else if (c == '"' || c == '&' || c == '\'' || c == '<' || c == 0xfffe || c == 0xffff
                   || (c < 0x20 && c != '\t' && c != '\n' && c != '\r')) {
            pushBack(uint(c));
            return Done;
        } else if (c == '\r') {
            if (!foldCarriageReturn())
                return ranOut();
            c = normaliseAttributeValues ? ' ' : '\n';
        } else if (c == '\n') {
            countLine();
            if (normaliseAttributeValues)
                c = ' ';
        } else if (c == '\t' && normaliseAttributeValues) {
            c = ' ';
        }
        appendText(ushort(c));
        ++symbol.length;
    }
}

ZvXmlStreamReaderPrivate::Outcome ZvXmlStreamReaderPrivate::scanSystemLiteral(ZvXmlSymbol &symbol, ushort quote)
{
    // The symbol moves past the opening quote once; a resumed scan goes on
    // after what it already took.
    if (!resuming) {
        symbol.position += symbol.length;
        symbol.length = 0;
    }
    for (;;) {
        if (pushback.empty() && pendingLineStart < 0 && !lineStartLog && readPosition < readBuffer.size()) {
            const ZvChar *units = readBuffer.constData();
            const int start = readPosition;
            const int end = readBuffer.size();
            int i = start;
            for (; i < end; ++i) {
                const ushort c = units[i].unicode();
                if (c == quote || c < 0x20 || c >= 0xfffe)
                    break;
            }
            if (i > start) {
                textBuffer.append(units + start, i - start);
                symbol.length += i - start;
                readPosition = i;
            }
        }
        bool data;
        int c = nextScanCharacter(&data);
        if (c == RanOut)
            return ranOut();
        if (c == AtTerminal)
            return Done;
        if (data) {
            // taken as it is
        } else if (c == quote || c == 0xfffe || c == 0xffff || (c < 0x20 && c != '\t' && c != '\n' && c != '\r')) {
            pushBack(uint(c));
            return Done;
        } else if (c == '\r') {
            if (!foldCarriageReturn())
                return ranOut();
            c = '\n';
        } else if (c == '\n') {
            countLine();
        }
        appendText(ushort(c));
        ++symbol.length;
    }
}

namespace {

// Literal text taken as it is: what scanLiteralText neither stops at nor
// turns into something else.
inline bool isPlainLiteralCharacter(ushort c)
{
    return c >= 0x20 && c != '"' && c != '&' && c != '\'' && c != '<' && c < 0xfffe;
}

} // namespace

// The run of plain literal text at the read position, in one append.
void ZvXmlStreamReaderPrivate::takePlainLiteralRun(ZvXmlSymbol &symbol)
{
    const ZvChar *units = readBuffer.constData();
    const int start = readPosition;
    const int end = readBuffer.size();
    int i = start;
    while (i < end && isPlainLiteralCharacter(units[i].unicode()))
        ++i;
    if (i == start)
        return;
    textBuffer.append(units + start, i - start);
    symbol.length += i - start;
    readPosition = i;
}

// The run of plain literal text and data items on top of the pushback, in chunks.
void ZvXmlStreamReaderPrivate::takePushedLiteralRun(ZvXmlSymbol &symbol)
{
    constexpr int ChunkSize = 256;
    ZvChar chunk[ChunkSize];
    size_t top = pushback.size();
    int taken = 0;
    while (top > 0) {
        int n = 0;
        while (n < ChunkSize && top > 0) {
            const uint item = pushback[top - 1];
            if (item < 0x10000 ? !isPlainLiteralCharacter(ushort(item)) : !isDataItem(int(item)))
                break;
            chunk[n++] = ZvChar(ushort(item));
            --top;
        }
        if (n == 0)
            break;
        textBuffer.append(chunk, n);
        taken += n;
        if (n < ChunkSize)
            break;
    }
    pushback.resize(top);
    symbol.length += taken;
}

// Takes the run of plain text at the read position in one append: characters
// that need no decision beyond the white-space flag and line counting.
void ZvXmlStreamReaderPrivate::takePlainRun(ZvXmlSymbol &symbol)
{
    const ZvChar *units = readBuffer.constData();
    const int start = readPosition;
    const int end = readBuffer.size();
    int i = start;
    bool allSpace = whitespace;
    while (i < end) {
        const ushort c = units[i].unicode();
        if (c >= 0x20) {
            if (c == '&' || c == '<' || c == ']' || c == '>' || c >= 0xfffe)
                break;
            if (c != ' ')
                allSpace = false;
        } else if (c == '\n') {
            ++lineNumber;
            lineStart = readBufferOffset + i + 1;
        } else if (c != '\t') {
            break;
        }
        ++i;
    }
    if (i == start)
        return;
    textBuffer.append(units + start, i - start);
    symbol.length += i - start;
    readPosition = i;
    whitespace = allSpace;
    closingBrackets = 0;
}

// Takes the run of plain text on top of the pushback (expanded entity text)
// in chunks: plain characters as takePlainRun takes them, except line feeds,
// and items marked as data.
void ZvXmlStreamReaderPrivate::takePushedRun(ZvXmlSymbol &symbol)
{
    constexpr int ChunkSize = 256;
    ZvChar chunk[ChunkSize];
    bool allSpace = whitespace;
    size_t top = pushback.size();
    int taken = 0;
    while (top > 0) {
        int n = 0;
        while (n < ChunkSize && top > 0) {
            const uint item = pushback[top - 1];
            ushort c;
            if (item < 0x10000) {
                c = ushort(item);
                if (c >= 0x20) {
                    if (c == '&' || c == '<' || c == ']' || c == '>' || c >= 0xfffe)
                        break;
                    if (c != ' ')
                        allSpace = false;
                } else if (c != '\t') {
                    break;
                }
            } else if (isDataItem(int(item))) {
                c = ushort(item);
                allSpace = false;
            } else {
                break;
            }
            chunk[n++] = ZvChar(c);
            --top;
        }
        if (n == 0)
            break;
        textBuffer.append(chunk, n);
        taken += n;
        if (n < ChunkSize)
            break;
    }
    if (taken == 0)
        return;
    pushback.resize(top);
    symbol.length += taken;
    whitespace = allSpace;
    closingBrackets = 0;
}

void ZvXmlStreamReaderPrivate::classifyEntityValue(ZvXmlEntity &entity)
{
    bool plainInContent = true;
    bool spacesOnly = true;
    bool plainInAttribute = true;
    const ZvChar *units = entity.value.constData();
    for (int i = 0; i < entity.value.size(); ++i) {
        const ushort c = units[i].unicode();
        if (c != ' ' && c != '\t')
            spacesOnly = false;
        if (c == '&' || c == '<' || c == ']' || c == '>' || c >= 0xfffe || (c < 0x20 && c != '\t'))
            plainInContent = false;
        if (c == '&' || c == '\t' || c == '\n' || c == '\r')
            plainInAttribute = false;
    }
    entity.plainInContent = plainInContent;
    entity.spacesOnly = spacesOnly;
    entity.plainInAttribute = plainInAttribute;
    entity.classified = 1;
}

void ZvXmlStreamReaderPrivate::skipItems(size_t n)
{
    const size_t fromPushback = std::min(n, pushback.size());
    pushback.resize(pushback.size() - fromPushback);
    readPosition += int(n - fromPushback);
}

// "&name;" at hand (after ampersandItems items: the '&' when it is still
// ahead), naming a declared internal entity whose value has passed its check,
// is taken and expanded as entityReference expands it, with the same limits
// and messages at the same input position. Anything else (an undeclared,
// external or unchecked entity, a name not all at hand) is left to the grammar.
// A scanner passes its symbol: a value it takes as it is goes straight to the
// text buffer.
ZvXmlStreamReaderPrivate::ReferenceOutcome
ZvXmlStreamReaderPrivate::expandReference(bool inAttribute, size_t ampersandItems, ZvXmlSymbol *symbol)
{
    size_t k = ampersandItems;
    referenceName.truncate(0);
    for (;;) {
        int c = peekItem(k);
        if (c < 0)
            return ReferenceLeft;
        if (c >= 0x10000) {
            // Replacement text in an attribute value has its letters marked as
            // data; the grammar reads a name of them as the same name. A marked
            // character that ends the name leaves the reference to the grammar.
            if (!isDataItem(c))
                return ReferenceLeft;
            c &= 0xffff;
            if (c < 128 && (nameEnds.ends[c] || c == ':'))
                return ReferenceLeft;
        }
        if (referenceName.isEmpty()) {
            // The name starts with what the grammar takes as a letter.
            if (c < 128 ? asciiTerminals.terminal[c] != Letter : c >= 0xfffe)
                return ReferenceLeft;
        } else if (c < 128 && (nameEnds.ends[c] || c == ':')) {
            break;
        }
        referenceName.append(ZvChar(ushort(c)));
        ++k;
    }
    if (peekItem(k) != ';')
        return ReferenceLeft;
    const auto it = generalEntities.find(referenceName);
    if (it == generalEntities.end())
        return ReferenceLeft;
    ZvXmlEntity &entity = it->second;
    if (entity.external || entity.unparsed || !entity.checked)
        return ReferenceLeft;
    skipItems(k + 1);
    if (symbol) {
        // Text that would only pass through the pushback is appended as it is:
        // a literal value (all data) or a plain one.
        if (!entity.classified)
            classifyEntityValue(entity);
        if (entity.literal || (inAttribute ? entity.plainInAttribute : entity.plainInContent)) {
            if (!entity.literal) {
                if (!enterEntity(&entity, referenceName.size() + 2))
                    return ReferenceFailed;
                pushback.pop_back();   // its end, reached at once
                leaveEntity();
            }
            textBuffer.append(entity.value);
            symbol->length += entity.value.size();
            if (!inAttribute && (entity.literal ? !entity.value.isEmpty() : !entity.spacesOnly))
                whitespace = false;
            return ReferenceExpanded;
        }
    }
    if (entity.literal) {
        pushAsData(entity.value);
        return ReferenceExpanded;
    }
    if (!enterEntity(&entity, referenceName.size() + 2))
        return ReferenceFailed;
    if (inAttribute)
        pushAsAttributeText(entity.value);
    else
        pushAsContent(entity.value);
    return ReferenceExpanded;
}

ZvXmlStreamReaderPrivate::Outcome ZvXmlStreamReaderPrivate::scanCharacterData(ZvXmlSymbol &symbol)
{
    // References and the ends of replacement texts are taken here when the
    // grammar would take them inside this run of character data.
    const bool expands = referenceRuleAt(stateStack[size_t(stackTop - 1)]) == ContentReferenceRule;
    for (;;) {
        if (!pushback.empty())
            takePushedRun(symbol);
        if (pushback.empty() && pendingLineStart < 0 && !lineStartLog && readPosition < readBuffer.size())
            takePlainRun(symbol);
        if (expands) {
            const int next = peekItem(0);
            if (next == int(EntityTextEndItem)) {
                pushback.pop_back();
                leaveEntity();
                closingBrackets = 0;
                continue;
            }
            if (next == '&') {
                const ReferenceOutcome r = expandReference(false, 1, &symbol);
                if (r == ReferenceFailed)
                    return Failed;
                if (r == ReferenceExpanded) {
                    closingBrackets = 0;
                    continue;
                }
            }
        }
        bool data;
        int c = nextScanCharacter(&data);
        if (c == RanOut) {
            // An entity value being checked ends with its text; nothing more arrives.
            return entityValueMode && type != ZvXmlStreamReader::TokenInvalid ? Done : ranOut();
        }
        if (c == AtTerminal)
            return Done;
        if (data) {
            whitespace = false;
            closingBrackets = 0;
        } else if (c == '&' || c == '<' || c == 0xfffe || c == 0xffff
                   || (c < 0x20 && c != '\t' && c != '\n' && c != '\r')) {
            pushBack(uint(c));
            return Done;
        } else if (c == '\r') {
            if (!foldCarriageReturn())
                return ranOut();
            c = '\n';
            closingBrackets = 0;
        } else if (c == '\n') {
            countLine();
            closingBrackets = 0;
        } else if (c == ' ' || c == '\t') {
            closingBrackets = 0;
        } else {
            whitespace = false;
            if (c == ']') {
                ++closingBrackets;
            } else {
                if (c == '>' && closingBrackets >= 2) {
                    raiseWellFormedError(ZvString::fromLatin1("Sequence ']]>' not allowed in content."));
                    return Failed;
                }
                closingBrackets = 0;
            }
        }
        appendText(ushort(c));
        ++symbol.length;
    }
}

ZvXmlStreamReaderPrivate::Outcome ZvXmlStreamReaderPrivate::scanUntilMarker(ZvLatin1String marker)
{
    // What an interrupted scan took stays in the text buffer: the resumed
    // scan goes on after it instead of reading it all again.
    if (!resuming)
        markerScanStart = textBuffer.size();
    const int start = markerScanStart;
    const int markerSize = marker.size();
    const char *m = marker.latin1();
    const ushort last = uchar(m[markerSize - 1]);
    auto matchesMarker = [&]() {
        if (textBuffer.size() - start < markerSize)
            return false;
        const ZvChar *tail = textBuffer.constData() + textBuffer.size() - markerSize;
        for (int i = 0; i < markerSize - 1; ++i) {
            if (tail[i] != ZvChar(uchar(m[i])))
                return false;
        }
        return true;
    };
    for (;;) {
        if (pushback.empty() && pendingLineStart < 0 && !lineStartLog && readPosition < readBuffer.size()) {
            // The run of characters that need no decision, in one append.
            const ZvChar *units = readBuffer.constData();
            const int from = readPosition;
            const int end = readBuffer.size();
            int i = from;
            for (; i < end; ++i) {
                const ushort c = units[i].unicode();
                if (c < 0x20 || c == last || c >= 0xfffe)
                    break;
            }
            if (i > from) {
                textBuffer.append(units + from, i - from);
                readPosition = i;
            }
        }
        int c = readCharacter();
        if (c < 0)
            return ranOut();
        if (c >= 0x10000) {
            c &= 0xffff;
        } else if (c == '\r') {
            if (!foldCarriageReturn())
                return ranOut();
            c = '\n';
        } else if (c == '\n') {
            countLine();
        } else if ((c < 0x20 && c != '\t') || c == 0xfffe || c == 0xffff) {
            raiseWellFormedError(ZvString::fromLatin1("Invalid XML character."));
            return Failed;
        }
        appendText(ushort(c));
        if (c == last && matchesMarker())
            return Done;
    }
}

ZvXmlStreamReaderPrivate::Outcome ZvXmlStreamReaderPrivate::scanNameToken(ZvXmlSymbol &symbol)
{
    for (;;) {
        int c = readCharacter();
        if (c < 0)
            return ranOut();
        bool taken;
        if (c >= 0x10000) {
            taken = isDataItem(c);
            if (taken)
                c &= 0xffff;
        } else if (c < 0x80) {
            taken = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
                || c == '-' || c == '_' || c == ':';
        } else {
            const int category = ZvChar(ushort(c)).category();
            taken = category <= ZvChar::Number_Other
                || (category >= ZvChar::Letter_Uppercase && category <= ZvChar::Letter_Other);
        }
        if (!taken) {
            pushBack(uint(c));
            return Done;
        }
        appendText(ushort(c));
        ++symbol.length;
    }
}

ZvXmlStreamReaderPrivate::Outcome
ZvXmlStreamReaderPrivate::dispatchKeywords(std::initializer_list<std::pair<const char *, int>> keywords,
                                           bool needsSpace)
{
    for (const auto &[keyword, terminal] : keywords) {
        if (scanKeyword(ZvLatin1String(keyword), terminal, needsSpace))
            return Done;
        if (type == ZvXmlStreamReader::TokenInvalid)
            return Failed;
        if (inputExhausted)
            return Interrupted;
    }
    return Done;
}

ZvXmlStreamReaderPrivate::Outcome ZvXmlStreamReaderPrivate::dispatchExternalId()
{
    return dispatchKeywords({ { "PUBLIC", KwPublic }, { "SYSTEM", KwSystem } }, true);
}
