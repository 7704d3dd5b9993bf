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
    bool negative() const { return n; }
    void setNegative(bool negative);
    void addCategories(uint cats);
    void addRange(ushort from, ushort to);
    void addSingleton(ushort ch) { addRange(ch, ch); }
    bool contains(ushort ch) const;

    uint c;
    ZvVector<ZvRegExpClassRange> r;
    bool n;
    int occ1[VelaRegExp::NumBadChars];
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
    ZvVector<int> outs;       // sorted, no duplicates
    ZvRegExpIntMap reenter;   // target -> atom re-entered on that transition
    ZvRegExpIntMap anchors;   // target -> condition of that transition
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
    ZvRegExpEngine *eng;
    bool neg;
};
ZV_DECLARE_TYPEINFO(ZvRegExpLookaheadEntry, ZV_PRIMITIVE_TYPE);

struct ZvRegExpCacheKey
{
    ZvString pattern;
    ZvRegExp::PatternSyntax patternSyntax;
    Vela::CaseSensitivity cs;
    bool operator==(const ZvRegExpCacheKey &o) const
    {
        return pattern == o.pattern && patternSyntax == o.patternSyntax && cs == o.cs;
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

class ZvRegExpScanState;

class ZvRegExpEngine
{
public:
    explicit ZvRegExpEngine(const ZvRegExpCacheKey &key);
    ZvRegExpEngine(bool caseSensitive, bool greedy, bool xml, ZvRegExpBudget *budget, int depth);
    ~ZvRegExpEngine();
    ZvRegExpEngine(const ZvRegExpEngine &) = delete;
    ZvRegExpEngine &operator=(const ZvRegExpEngine &) = delete;

    int compile(const ZvChar *in, int len);

    int numStates() const { return s.size(); }
    int captureCount() const { return officialncap; }

    bool goodStringMatch(ZvRegExpScanState &m) const;
    bool badCharMatch(ZvRegExpScanState &m) const;

    // ---- fragments ----
    class Box
    {
    public:
        explicit Box(ZvRegExpEngine *engine);
        void set(ZvChar ch);
        void set(const ZvRegExpCharClass &cc);
        void set(int bref);
        void cat(const Box &b);
        void orx(const Box &b);
        void plus(int atom);
        void opt();
        void catAnchor(int a);
        void clear();

        void addAnchorsToEngine(const Box &to) const;

        ZvRegExpEngine *eng;
        ZvVector<int> ls, rs;
        ZvRegExpIntMap lanchors, ranchors;
        int skipanchors;
        int earlyStart, lateStart;
        ZvString str, leftStr, rightStr;
        int maxl, minl;
        int occ1[VelaRegExp::NumBadChars];
    };

    // ---- construction (zvregexpautomaton.cpp) ----
    void initialize();
    int addState(int match);
    int setupState(int match);
    void addCatTransitions(const ZvVector<int> &from, const ZvVector<int> &to);
    void addPlusTransitions(const ZvVector<int> &from, const ZvVector<int> &to, int atom);
    void addAnchorsBatch(int from, ZvRegExpIntMap &batch);
    int anchorAlternation(int a, int b);
    int anchorConcatenation(int a, int b);
    int createState(ZvChar ch);
    int createState(const ZvRegExpCharClass &cc);
    int createState(int bref);
    int startAtom(bool officialCapture);
    void finishAtom(int atom, bool needCapture);
    int addLookahead(ZvRegExpEngine *eng, bool negative);
    void setupGoodStringHeuristic(int earlyStart, int lateStart, const ZvString &str);
    void setupBadCharHeuristic(int minLen, const int *occ1);
    void heuristicallyChooseHeuristic();
    void finishCaptures();
    void finish();
    bool charge(int n);

    void parseAtom(Box *box);
    void parseFactor(Box *box);
    void parseTerm(Box *box);
    void parseExpression(Box *box);

    // ---- tokenizer (zvregexpsyntax.cpp) ----
    void openPattern(const ZvChar *in, int len);
    int getChar();
    int getEscape();
    int getRep(int def);
    int getToken();
    void error(const char *msg);
    void skipRest();

    // ---- the compiled automaton ----
    int ref;
    ZvVector<ZvRegExpState> s;
    ZvVector<ZvRegExpAtomInfo> f;
    int nf;
    int cf;
    ZvVector<int> captureForOfficialCapture;
    int officialncap;
    int ncap;
    ZvVector<ZvRegExpCharClass> cl;
    ZvVector<ZvRegExpLookaheadEntry> ahead;
    ZvVector<ZvRegExpAnchorPair> aa;
    bool caretAnchored;
    bool trivial;
    bool valid;
    bool cs;
    bool greedyQuantifiers;
    bool xmlSchemaExtensions;
    int nbrefs;
    bool useGoodStringHeuristic;
    int goodEarlyStart;
    int goodLateStart;
    ZvString goodStr;
    int minl;
    int occ1[VelaRegExp::NumBadChars];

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
    zvuint64 acceptingStates(zvuint64 states, ushort ch) const;

    ZvString yyError; // the first compile error
    ZvRegExpBudget ownBudget;
    ZvRegExpBudget *budget;
    int depth;

private:
    // tokenizer state, only while compiling
    const ZvChar *yyIn;
    int yyPos0;
    int yyPos;
    int yyLen;
    int yyCh;
    ZvRegExpCharClass *yyCharClass;
    int yyMinRep;
    int yyMaxRep;
    int yyTok;
    bool yyMayCapture;
};

class ZvRegExpScanState
{
public:
    ZvRegExpScanState() = default;
    ~ZvRegExpScanState();
    ZvRegExpScanState(const ZvRegExpScanState &) = delete;
    ZvRegExpScanState &operator=(const ZvRegExpScanState &) = delete;

    void prepare(const ZvRegExpEngine *eng);
    void release();
    void run(const ZvChar *str, int len, int pos, bool minimal, bool oneTest, int caretIndex);
    bool matchHere();
    bool matchHereBits();
    bool testAnchor(int i, int a, const int *capBegin);
    bool testSimpleAnchor(int i, int a, const int *capBegin);

    const ZvChar *in = nullptr;
    int pos = 0;
    int caretPos = 0;
    int len = 0;
    bool minimal = false;
    int *bigArray = nullptr;
    int *inNextStack = nullptr;
    int *curStack = nullptr;
    int *nextStack = nullptr;
    int *curCapBegin = nullptr;
    int *nextCapBegin = nullptr;
    int *curCapEnd = nullptr;
    int *nextCapEnd = nullptr;
    int *tempCapBegin = nullptr;
    int *tempCapEnd = nullptr;
    int *capBegin = nullptr;
    int *capEnd = nullptr;
    int *slideTab = nullptr;
    int *captured = nullptr;
    int slideTabSize = 0;
    int capturedSize = 0;
    ZvList<ZvVector<int>> sleeping;
    int matchLen = -1;
    int oneTestMatchedLen = 0;
    const ZvRegExpEngine *eng = nullptr;
};

struct ZvRegExpPrivate
{
    ZvRegExpEngine *eng = nullptr;
    ZvRegExpCacheKey engineKey;
    bool minimal = false;
    ZvString t;
    ZvStringList capturedCache;
    ZvRegExpScanState matchState;
};

namespace VelaPrivate {
ZvString regExpToCanonicalPattern(const ZvString &pattern, ZvRegExp::PatternSyntax syntax);
ZvString wildcardToRegExp(const ZvString &wc, bool enableEscaping);
bool regExpIsWordChar(ushort ch);
}

#endif // ZVREGEXP_P_H
