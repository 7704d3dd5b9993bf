// Internals of the regular-expression engine: character classes, the
// compiled position automaton (ZvRegExpEngine) with its tokenizer and parser,
// the per-object scan state, and the cache key of the engine store.
#ifndef ZVREGEXP_P_H
#define ZVREGEXP_P_H

#include "global/zvglobal.h"
#include "tools/zvhash.h"
#include "tools/zvlist.h"
#include "tools/zvvector.h"
#include "zvchar.h"
#include "zvregexp.h"
#include "zvstring.h"
#include "zvstringlist.h"

namespace VelaRegExp {

constexpr int Infinity = 2147483647;  // unbounded length, no occurrence, unset capture
constexpr int UnboundedRep = 1025;    // maximum of *, + and {n,}
constexpr int NumBadChars = 64;       // buckets of the first-occurrence tables
constexpr int MaxLookaheads = 13;     // per engine (each sub-engine has its own)
constexpr int MaxBackRefs = 14;

// Bounds of our own, so that a hostile pattern is refused ("met internal
// limit") instead of exhausting the machine. The size counts states, atoms,
// anchor pairs and repetition copies of an engine and all its lookaheads.
constexpr int MaxAutomatonSize = 262144;
constexpr zvint64 MaxTransitions = 2097152;
// Nesting of groups and lookaheads together (the parser recurses on it).
constexpr int MaxNestingDepth = 256;
// Nesting of combined anchor conditions (the compiler recurses on it).
constexpr int MaxAnchorDepth = 1024;
// Integers in one scan state's working buffer (capture rows x states).
constexpr zvint64 MaxScanBuffer = 1 << 23;

// The work of one run of an engine with back-references (indexIn or
// exactMatch, lookaheads included), in steps: a transition looked at, a state
// or a sleeping path carried over one text position, each weighted by the
// capture slots it copies. Such a run may take MatchStepsPerUnit x the
// engine's size x (text length + 1) steps, never fewer than MinMatchSteps;
// past that it gives up as no match (ZvRegExp warns). Engines without
// back-references run in time linear in the text and have no budget.
constexpr zvint64 MatchStepsPerUnit = 16;
constexpr zvint64 MinMatchSteps = zvint64(1) << 22;
constexpr zvint64 UnlimitedSteps = zvint64(0x7fffffffffffffff);

enum Token {
    Tok_Eos = 0, Tok_Dollar = 1, Tok_LeftParen = 2, Tok_MagicLeftParen = 3, Tok_PosLookahead = 4,
    Tok_NegLookahead = 5, Tok_RightParen = 6, Tok_CharClass = 7, Tok_Caret = 8, Tok_Quantifier = 9,
    Tok_Bar = 10, Tok_Word = 11, Tok_NonWord = 12, Tok_Char = 0x10000, Tok_BackRef = 0x20000
};

enum Anchor {
    Anchor_Dollar = 0x1, Anchor_Caret = 0x2, Anchor_Word = 0x4, Anchor_NonWord = 0x8,
    Anchor_FirstLookahead = 0x10, Anchor_BackRef0Empty = 0x10000,
    Anchor_LookaheadMask = 0x1fff0, Anchor_BackRefMask = 0x7ffe0000,
    Anchor_Alternation = int(0x80000000u)
};

// State match codes: a literal is its unit; a class is ClassBase plus its
// index; a back-reference has the sign bit set over its number (kept apart so
// that no class index can be mistaken for one).
constexpr int ClassBase = 0x10000;
constexpr int BackRefFlag = int(0x80000000u);

constexpr int InitialState = 0;
constexpr int FinalState = 1;

} // namespace VelaRegExp

struct ZvRegExpClassRange
{
    ushort from;
    int len; // up to 65536 units, so wider than a unit
};
ZV_DECLARE_TYPEINFO(ZvRegExpClassRange, ZV_PRIMITIVE_TYPE);

class ZvRegExpCharClass
{
public:
    ZvRegExpCharClass();
    void clear();
    bool negative() const { return negated; }
    void setNegative(bool negative);
    void addCategories(uint cats);
    void addRange(ushort from, ushort to);
    void addSingleton(ushort ch) { addRange(ch, ch); }
    bool contains(ushort ch) const;

    uint categories;
    ZvVector<ZvRegExpClassRange> ranges;
    bool negated;
    int firstOccurrence[VelaRegExp::NumBadChars];
};

struct ZvRegExpIntPair
{
    int key;
    int value;
};
ZV_DECLARE_TYPEINFO(ZvRegExpIntPair, ZV_PRIMITIVE_TYPE);
typedef ZvVector<ZvRegExpIntPair> ZvRegExpIntMap; // sorted by key

struct ZvRegExpState
{
    int atom;
    int match;
    ZvVector<int> transitions; // targets, sorted, no duplicates
    ZvRegExpIntMap reenter;    // target -> atom re-entered on that transition
    ZvRegExpIntMap anchors;    // target -> condition of that transition
};

struct ZvRegExpAtomInfo
{
    int parent;
    int capture;
};
ZV_DECLARE_TYPEINFO(ZvRegExpAtomInfo, ZV_PRIMITIVE_TYPE);

struct ZvRegExpAnchorPair
{
    int a;
    int b;
    int depth;
};
ZV_DECLARE_TYPEINFO(ZvRegExpAnchorPair, ZV_PRIMITIVE_TYPE);

class ZvRegExpEngine;
struct ZvRegExpLookaheadEntry
{
    ZvRegExpEngine *engine;
    bool negative;
};
ZV_DECLARE_TYPEINFO(ZvRegExpLookaheadEntry, ZV_PRIMITIVE_TYPE);

struct ZvRegExpCacheKey
{
    ZvString pattern;
    ZvRegExp::PatternSyntax patternSyntax;
    Vela::CaseSensitivity caseSensitivity;
    bool operator==(const ZvRegExpCacheKey &o) const
    {
        return pattern == o.pattern && patternSyntax == o.patternSyntax && caseSensitivity == o.caseSensitivity;
    }
};
uint zvHash(const ZvRegExpCacheKey &key, uint seed = 0) noexcept;

// Shared by an engine and its lookahead sub-engines while they compile.
struct ZvRegExpBudget
{
    int size = 0;
    zvint64 transitions = 0;
    bool exhausted = false;
};

// Steps left to one run, shared by the scan states of its lookaheads.
struct ZvRegExpStepBudget
{
    zvint64 left = 0;
    bool exhausted = false;
};

class ZvRegExpScanState;

class ZvRegExpEngine
{
public:
    explicit ZvRegExpEngine(const ZvRegExpCacheKey &key);
    ZvRegExpEngine(bool sensitive, bool greedy, bool xml, ZvRegExpBudget *budget, int depth);
    ~ZvRegExpEngine();
    ZvRegExpEngine(const ZvRegExpEngine &) = delete;
    ZvRegExpEngine &operator=(const ZvRegExpEngine &) = delete;

    int compile(const ZvChar *text, int length);

    int numStates() const { return states.size(); }
    int captureCount() const { return officialCaptureCount; }

    bool scanWithGoodString(ZvRegExpScanState &scan) const;
    bool scanWithBadCharacters(ZvRegExpScanState &scan) const;

    // ---- fragments: the automaton of a piece of the pattern ----
    class Box
    {
    public:
        explicit Box(ZvRegExpEngine *owner);
        void setCharacter(ZvChar ch);
        void setClass(const ZvRegExpCharClass &cc);
        void setBackReference(int bref);
        void append(const Box &b);
        void alternate(const Box &b);
        void makeRepeatable(int atom);
        void makeOptional();
        void appendAnchor(int a);
        void clear();

        void linkAnchors(const Box &to) const;

        ZvRegExpEngine *engine;
        ZvVector<int> leftStates, rightStates;
        ZvRegExpIntMap leftAnchors, rightAnchors;
        int skipAnchors;
        int earlyStart, lateStart;
        ZvString goodString, leftString, rightString;
        int maxLength, minLength;
        int firstOccurrence[VelaRegExp::NumBadChars];
        // Ours, for collapsing repetitions that cannot change a result:
        // plain: only characters and classes (no capture, condition,
        // back-reference or lookahead); emptyLoop: the whole fragment is a
        // plain X* (so any repetition of it matches what it matches).
        bool plain = true;
        bool emptyLoop = false;
    };

    // ---- construction (zvregexpautomaton.cpp) ----
    void initialize();
    int addState(int match);
    void linkStates(const ZvVector<int> &from, const ZvVector<int> &to);
    void linkRepeat(const ZvVector<int> &from, const ZvVector<int> &to, int atom);
    void addTransitionAnchors(int from, ZvRegExpIntMap &batch);
    int anchorEither(int a, int b);
    int anchorBoth(int a, int b);
    int addCharacterState(ZvChar ch);
    int addClassState(const ZvRegExpCharClass &cc);
    int addBackReferenceState(int bref);
    int openAtom(bool officialCapture);
    void closeAtom(int atom, bool needCapture);
    int registerLookahead(ZvRegExpEngine *sub, bool negative);
    void computeHeuristics(const Box &middle);
    void chooseHeuristic();
    void finishCaptures();
    void finish();
    bool charge(int n);

    void parsePrimary(Box *box);
    void parseRepetition(Box *box);
    void parseConcatenation(Box *box);
    void parseAlternation(Box *box);

    // ---- tokenizer (zvregexpsyntax.cpp) ----
    void openPattern(const ZvChar *text, int length);
    int nextCharacter();
    int readEscape();
    int readRepeatCount(int def);
    int nextToken();
    void recordError(const char *msg);
    void skipRest();

    // ---- the compiled automaton ----
    int refCount;
    ZvVector<ZvRegExpState> states;
    ZvVector<ZvRegExpAtomInfo> atoms;
    int atomCount;
    int currentAtom;
    ZvVector<int> captureMap;
    int officialCaptureCount;
    int slotCount;
    ZvVector<ZvRegExpCharClass> classes;
    ZvVector<ZvRegExpLookaheadEntry> lookaheads;
    ZvVector<ZvRegExpAnchorPair> anchorPairs;
    bool caretAnchored;
    bool trivial;
    bool valid;
    bool caseSensitive;
    bool greedyQuantifiers;
    bool xmlSchemaExtensions;
    int backReferenceCount;
    bool useGoodStringHeuristic;
    int goodEarlyStart;
    int goodLateStart;
    ZvString goodString;
    int minLength;
    int firstOccurrence[VelaRegExp::NumBadChars];

    // The matcher's cost per text position when every state is active:
    // (states + transitions) x stepWeight, lookaheads included; stepWeight
    // grows with the capture rows a taken transition copies.
    zvint64 matchSize = 0;
    int stepWeight = 1;
    // Back-references here or in a lookahead: results then depend on where
    // a path began, so start positions are tried one by one, on a budget.
    bool needsStepBudget = false;
    // For skipping to the next position where a path can begin: whether
    // the initial state reaches the final one (then every position can),
    // and which Latin-1 units its targets accept (others are tested).
    bool startsAnywhere = false;
    zvuint64 firstUnitBits[4] = { 0, 0, 0, 0 };
    bool mayStartAt(ushort ch) const;

    // Flattened form for the matcher, built when compiling ends: the
    // transitions of state i are outTarget[outStart[i] .. outStart[i + 1]),
    // with their condition (0: none) and re-entered atom (0: none).
    ZvVector<int> outStart, outTarget, outAnchor, outReenter;

    // Small automata without captures, conditions or back-references are
    // run as bit sets: bit i stands for state i. bitTable holds, per state,
    // the set of its targets, then per Latin-1 unit the set of states that
    // accept it; other units are tested when they come.
    bool bitParallel = false;
    ZvVector<zvuint64> bitTable;
    void setupBitParallel();
    void setupStartFilter();
    inline bool stateAccepts(int state, ushort ch) const;
    zvuint64 acceptingStates(zvuint64 candidates, ushort ch) const;

    ZvString errorText; // the first compile error
    ZvRegExpBudget ownBudget;
    ZvRegExpBudget *budget;
    int depth;

private:
    // tokenizer state, only while compiling
    const ZvChar *m_patternText;
    int m_tokenPosition;
    int m_readPosition;
    int m_patternLength;
    int m_currentChar;
    ZvRegExpCharClass *m_workingClass;
    int m_repeatMin;
    int m_repeatMax;
    int m_currentToken;
    bool m_mayCapture;
};

class ZvRegExpScanState
{
public:
    ZvRegExpScanState() = default;
    ~ZvRegExpScanState();
    ZvRegExpScanState(const ZvRegExpScanState &) = delete;
    ZvRegExpScanState &operator=(const ZvRegExpScanState &) = delete;

    void prepare(const ZvRegExpEngine *compiled);
    void release();
    void run(const ZvChar *str, int length, int start, bool minimalMatch, bool oneTest, int caretIndex);
    bool matchAt();
    bool matchAtWithBitSets();
    bool searchAllStarts();
    bool searchAllStartsWithBitSets();
    bool matchExists();
    int nextPossibleStart(int from, int last) const;
    void tabulateLookaheads();
    bool anchorHolds(int i, int a, const int *begins);
    bool simpleAnchorHolds(int i, int a, const int *begins);
    // Takes steps from the run's budget; false once it is spent.
    bool spend(zvint64 n);
    bool gaveUp() const { return steps->exhausted; }

    const ZvChar *text = nullptr;
    int startPosition = 0;
    int caretPosition = 0;
    int textLength = 0;
    bool minimal = false;
    int *workBuffer = nullptr;
    int *inNextIndex = nullptr;
    int *currentStack = nullptr;
    int *nextStack = nullptr;
    int *currentStarts = nullptr; // where each path began (searchAllStarts)
    int *nextStarts = nullptr;
    int *currentBegins = nullptr;
    int *nextBegins = nullptr;
    int *currentEnds = nullptr;
    int *nextEnds = nullptr;
    int *tempBegins = nullptr;
    int *tempEnds = nullptr;
    int *finalBegins = nullptr;
    int *finalEnds = nullptr;
    int *slideTable = nullptr;
    int *results = nullptr;
    int slideSize = 0;
    int resultSize = 0;
    ZvList<ZvVector<int>> sleepers;
    int matchLength = -1;
    int oneTestLength = 0;
    const ZvRegExpEngine *engine = nullptr;
    // A run started by ZvRegExp fills ownSteps; a lookahead's scan state
    // points at the budget of the run that tests it.
    ZvRegExpStepBudget ownSteps;
    ZvRegExpStepBudget *steps = &ownSteps;
    // Whether each lookahead of the engine holds at each text position, for
    // a run of an engine without back-references: filled on the first test
    // of the run, so that a lookahead costs one pass over the text, not one
    // sub-match per position and path.
    ZvVector<ZvVector<uchar>> lookaheadTables;
    bool lookaheadTablesReady = false;
};

struct ZvRegExpPrivate
{
    ZvRegExpEngine *engine = nullptr;
    ZvRegExpCacheKey engineKey;
    bool minimal = false;
    ZvString subject;
    ZvStringList capturedCache;
    ZvRegExpScanState scanState;
};

namespace VelaPrivate {
ZvString toCanonicalPattern(const ZvString &pattern, ZvRegExp::PatternSyntax syntax);
ZvString wildcardToRegExp(const ZvString &wc, bool enableEscaping);
bool isWordCharacter(ushort ch);
// The bounds in force: the constants above, unless the fuzz harness lowers
// them so that one input stays quick in its instrumented build.
struct RegExpLimits
{
    int automatonSize = VelaRegExp::MaxAutomatonSize;
    zvint64 transitions = VelaRegExp::MaxTransitions;
    zvint64 matchSteps = VelaRegExp::UnlimitedSteps;
};
extern RegExpLimits regExpLimits;
}

#endif // ZVREGEXP_P_H
