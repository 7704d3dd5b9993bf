// Reference copy for the differential tests: the matcher as it was before runs
// got a step budget, under its own names, so that results can be compared.
// Internals of the regular-expression engine: character classes, the
// compiled position automaton (ZvRefRegExpEngine) with its tokenizer and parser,
// the per-object scan state, and the cache key of the engine store.
#ifndef ZVREFREGEXP_P_H
#define ZVREFREGEXP_P_H

#include "global/zvglobal.h"
#include "tools/zvhash.h"
#include "tools/zvlist.h"
#include "tools/zvvector.h"
#include "text/zvchar.h"
#include "zvrefregexp.h"
#include "text/zvstring.h"
#include "text/zvstringlist.h"

namespace VelaRefRegExp {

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

} // namespace VelaRefRegExp

struct ZvRefRegExpClassRange
{
    ushort from;
    int len; // up to 65536 units, so wider than a unit
};
ZV_DECLARE_TYPEINFO(ZvRefRegExpClassRange, ZV_PRIMITIVE_TYPE);

class ZvRefRegExpCharClass
{
public:
    ZvRefRegExpCharClass();
    void clear();
    bool negative() const { return negated; }
    void setNegative(bool negative);
    void addCategories(uint cats);
    void addRange(ushort from, ushort to);
    void addSingleton(ushort ch) { addRange(ch, ch); }
    bool contains(ushort ch) const;

    uint categories;
    ZvVector<ZvRefRegExpClassRange> ranges;
    bool negated;
    int firstOccurrence[VelaRefRegExp::NumBadChars];
};

struct ZvRefRegExpIntPair
{
    int key;
    int value;
};
ZV_DECLARE_TYPEINFO(ZvRefRegExpIntPair, ZV_PRIMITIVE_TYPE);
typedef ZvVector<ZvRefRegExpIntPair> ZvRefRegExpIntMap; // sorted by key

struct ZvRefRegExpState
{
    int atom;
    int match;
    ZvVector<int> transitions; // targets, sorted, no duplicates
    ZvRefRegExpIntMap reenter;    // target -> atom re-entered on that transition
    ZvRefRegExpIntMap anchors;    // target -> condition of that transition
};

struct ZvRefRegExpAtomInfo
{
    int parent;
    int capture;
};
ZV_DECLARE_TYPEINFO(ZvRefRegExpAtomInfo, ZV_PRIMITIVE_TYPE);

struct ZvRefRegExpAnchorPair
{
    int a;
    int b;
    int depth;
};
ZV_DECLARE_TYPEINFO(ZvRefRegExpAnchorPair, ZV_PRIMITIVE_TYPE);

class ZvRefRegExpEngine;
struct ZvRefRegExpLookaheadEntry
{
    ZvRefRegExpEngine *engine;
    bool negative;
};
ZV_DECLARE_TYPEINFO(ZvRefRegExpLookaheadEntry, ZV_PRIMITIVE_TYPE);

struct ZvRefRegExpCacheKey
{
    ZvString pattern;
    ZvRefRegExp::PatternSyntax patternSyntax;
    Vela::CaseSensitivity caseSensitivity;
    bool operator==(const ZvRefRegExpCacheKey &o) const
    {
        return pattern == o.pattern && patternSyntax == o.patternSyntax && caseSensitivity == o.caseSensitivity;
    }
};
uint zvHash(const ZvRefRegExpCacheKey &key, uint seed = 0) noexcept;

// Shared by an engine and its lookahead sub-engines while they compile.
struct ZvRefRegExpBudget
{
    int size = 0;
    zvint64 transitions = 0;
    bool exhausted = false;
};

class ZvRefRegExpScanState;

class ZvRefRegExpEngine
{
public:
    explicit ZvRefRegExpEngine(const ZvRefRegExpCacheKey &key);
    ZvRefRegExpEngine(bool sensitive, bool greedy, bool xml, ZvRefRegExpBudget *budget, int depth);
    ~ZvRefRegExpEngine();
    ZvRefRegExpEngine(const ZvRefRegExpEngine &) = delete;
    ZvRefRegExpEngine &operator=(const ZvRefRegExpEngine &) = delete;

    int compile(const ZvChar *text, int length);

    int numStates() const { return states.size(); }
    int captureCount() const { return officialCaptureCount; }

    bool scanWithGoodString(ZvRefRegExpScanState &scan) const;
    bool scanWithBadCharacters(ZvRefRegExpScanState &scan) const;

    // ---- fragments: the automaton of a piece of the pattern ----
    class Box
    {
    public:
        explicit Box(ZvRefRegExpEngine *owner);
        void setCharacter(ZvChar ch);
        void setClass(const ZvRefRegExpCharClass &cc);
        void setBackReference(int bref);
        void append(const Box &b);
        void alternate(const Box &b);
        void makeRepeatable(int atom);
        void makeOptional();
        void appendAnchor(int a);
        void clear();

        void linkAnchors(const Box &to) const;

        ZvRefRegExpEngine *engine;
        ZvVector<int> leftStates, rightStates;
        ZvRefRegExpIntMap leftAnchors, rightAnchors;
        int skipAnchors;
        int earlyStart, lateStart;
        ZvString goodString, leftString, rightString;
        int maxLength, minLength;
        int firstOccurrence[VelaRefRegExp::NumBadChars];
    };

    // ---- construction (zvregexpautomaton.cpp) ----
    void initialize();
    int addState(int match);
    void linkStates(const ZvVector<int> &from, const ZvVector<int> &to);
    void linkRepeat(const ZvVector<int> &from, const ZvVector<int> &to, int atom);
    void addTransitionAnchors(int from, ZvRefRegExpIntMap &batch);
    int anchorEither(int a, int b);
    int anchorBoth(int a, int b);
    int addCharacterState(ZvChar ch);
    int addClassState(const ZvRefRegExpCharClass &cc);
    int addBackReferenceState(int bref);
    int openAtom(bool officialCapture);
    void closeAtom(int atom, bool needCapture);
    int registerLookahead(ZvRefRegExpEngine *sub, bool negative);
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
    ZvVector<ZvRefRegExpState> states;
    ZvVector<ZvRefRegExpAtomInfo> atoms;
    int atomCount;
    int currentAtom;
    ZvVector<int> captureMap;
    int officialCaptureCount;
    int slotCount;
    ZvVector<ZvRefRegExpCharClass> classes;
    ZvVector<ZvRefRegExpLookaheadEntry> lookaheads;
    ZvVector<ZvRefRegExpAnchorPair> anchorPairs;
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
    int firstOccurrence[VelaRefRegExp::NumBadChars];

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
    inline bool stateAccepts(int state, ushort ch) const;
    zvuint64 acceptingStates(zvuint64 candidates, ushort ch) const;

    ZvString errorText; // the first compile error
    ZvRefRegExpBudget ownBudget;
    ZvRefRegExpBudget *budget;
    int depth;

private:
    // tokenizer state, only while compiling
    const ZvChar *patternText;
    int tokenPosition;
    int readPosition;
    int patternLength;
    int currentChar;
    ZvRefRegExpCharClass *workingClass;
    int repeatMin;
    int repeatMax;
    int currentToken;
    bool mayCapture;
};

class ZvRefRegExpScanState
{
public:
    ZvRefRegExpScanState() = default;
    ~ZvRefRegExpScanState();
    ZvRefRegExpScanState(const ZvRefRegExpScanState &) = delete;
    ZvRefRegExpScanState &operator=(const ZvRefRegExpScanState &) = delete;

    void prepare(const ZvRefRegExpEngine *compiled);
    void release();
    void run(const ZvChar *str, int length, int start, bool minimalMatch, bool oneTest, int caretIndex);
    bool matchAt();
    bool matchAtWithBitSets();
    bool anchorHolds(int i, int a, const int *begins);
    bool simpleAnchorHolds(int i, int a, const int *begins);

    const ZvChar *text = nullptr;
    int startPosition = 0;
    int caretPosition = 0;
    int textLength = 0;
    bool minimal = false;
    int *workBuffer = nullptr;
    int *inNextIndex = nullptr;
    int *currentStack = nullptr;
    int *nextStack = nullptr;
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
    const ZvRefRegExpEngine *engine = nullptr;
};

struct ZvRefRegExpPrivate
{
    ZvRefRegExpEngine *engine = nullptr;
    ZvRefRegExpCacheKey engineKey;
    bool minimal = false;
    ZvString subject;
    ZvStringList capturedCache;
    ZvRefRegExpScanState scanState;
};

namespace VelaPrivate {
ZvString refToCanonicalPattern(const ZvString &pattern, ZvRefRegExp::PatternSyntax syntax);
ZvString refWildcardToRegExp(const ZvString &wc, bool enableEscaping);
bool refIsWordCharacter(ushort ch);
}

#endif // ZVREFREGEXP_P_H
