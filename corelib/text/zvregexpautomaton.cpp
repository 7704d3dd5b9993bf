// Construction of the position automaton: fragments (Box) built bottom-up by
// the recursive-descent parser, counted repetition by copying, the anchor
// algebra, atoms and captures, lookahead sub-engines and the search hints.

#include "zvregexp_p.h"

#include <cstring>

using namespace VelaRegExp;

namespace {

// a becomes the union of the ascending sets a and b.
void mergeSortedInto(ZvVector<int> *a, const ZvVector<int> &b)
{
    const int asize = a->size();
    const int bsize = b.size();
    if (asize == 0) {
        *a = b;
        return;
    }
    // Shortcut for a single new element beyond the end: {2, 5} joined with {7} is just extended.
    // It reads the last element of a, so it has to stay behind the test for an empty a.
    if (bsize == 1 && b.constData()[0] > a->constData()[asize - 1]) {
        a->append(b.constData()[0]);
        return;
    }
    if (bsize == 0)
        return;
    ZvVector<int> c(asize + bsize);
    const int *pa = a->constData();
    const int *pb = b.constData();
    int *pc = c.data();
    int i = 0, j = 0, k = 0;
    while (i < asize && j < bsize) {
        // On a tie only i advances, so b's copy of the element is the one written later. {1, 3}
        // with {3, 4} writes 1, skips a's 3, then copies 3 and 4 from b; k ends at 3 in a vector
        // of 4, which is why the result is cut to k.
        if (pa[i] == pb[j]) {
            ++i;
            continue;
        }
        pc[k++] = (pa[i] < pb[j]) ? pa[i++] : pb[j++];
    }
    while (i < asize)
        pc[k++] = pa[i++];
    while (j < bsize)
        pc[k++] = pb[j++];
    c.resize(k);
    *a = c;
}

bool sortedContains(const ZvVector<int> &v, int x)
{
    int lo = 0, hi = v.size() - 1;
    const int *p = v.constData();
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (p[mid] == x)
            return true;
        if (p[mid] < x)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return false;
}

// Binary search, so m has to be sorted by key. The result points into the map's own data and is
// good only until the map changes; null means the key is absent.
const ZvRegExpIntPair *mapFind(const ZvRegExpIntMap &m, int key)
{
    int lo = 0, hi = m.size() - 1;
    const ZvRegExpIntPair *p = m.constData();
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (p[mid].key == key)
            return p + mid;
        if (p[mid].key < key)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return nullptr;
}

// An absent key and a stored 0 give the same answer, which suits both uses: 0 is "no condition"
// for an anchor map and "no atom" for a re-entry map.
int mapValue(const ZvRegExpIntMap &m, int key)
{
    const ZvRegExpIntPair *p = mapFind(m, key);
    return p ? p->value : 0;
}

// Finds the first position whose key is not below the given one, which keeps the map sorted
// without a separate sort. An existing entry is overwritten, not combined; callers that want to
// combine read the old value with mapValue() first.
void mapInsert(ZvRegExpIntMap *m, int key, int value)
{
    int lo = 0, hi = m->size();
    const ZvRegExpIntPair *p = m->constData();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (p[mid].key < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < m->size() && p[lo].key == key)
        (*m)[lo].value = value;
    else
        m->insert(lo, ZvRegExpIntPair { key, value });
}

// a receives every entry of b; b's values win.
void mapMergeInto(ZvRegExpIntMap *a, const ZvRegExpIntMap &b)
{
    if (b.isEmpty())
        return;
    if (a->isEmpty()) {
        *a = b;
        return;
    }
    ZvRegExpIntMap c;
    c.reserve(a->size() + b.size());
    const ZvRegExpIntPair *pa = a->constData();
    const ZvRegExpIntPair *pb = b.constData();
    int i = 0, j = 0;
    const int na = a->size(), nb = b.size();
    while (i < na && j < nb) {
        if (pa[i].key < pb[j].key) {
            c.append(pa[i++]);
        } else if (pb[j].key < pa[i].key) {
            c.append(pb[j++]);
        } else {
            c.append(pb[j++]);
            ++i;
        }
    }
    while (i < na)
        c.append(pa[i++]);
    while (j < nb)
        c.append(pb[j++]);
    *a = c;
}

} // namespace

// ---- the budget ----

bool ZvRegExpEngine::charge(int n)
{
    // Exhaustion is sticky: once the flag is set, each later call fails, also in the other engines
    // that share this budget. charge(0) adds nothing and serves to record the error after the
    // transition count has grown or a caller has set the flag itself.
    budget->size += n;
    if (budget->size > MaxAutomatonSize || budget->transitions > MaxTransitions)
        budget->exhausted = true;
    if (budget->exhausted) {
        error("met internal limit");
        return false;
    }
    return true;
}

// ---- states and transitions ----

int ZvRegExpEngine::setupState(int match)
{
    charge(1);
    // The new state belongs to the atom open at this moment (cf), so states must be created
    // between the startAtom() and finishAtom() calls of their atom. The returned index is the
    // state's number for good, as states are only appended.
    s.append(ZvRegExpState { cf, match, ZvVector<int>(), ZvRegExpIntMap(), ZvRegExpIntMap() });
    return s.size() - 1;
}

int ZvRegExpEngine::createState(ZvChar ch)
{
    return setupState(ch.unicode());
}

int ZvRegExpEngine::createState(const ZvRegExpCharClass &cc)
{
    // The index is taken before the append, so the third class is stored at 2 and its state
    // matches ClassBase + 2.
    const int n = cl.size();
    cl.append(cc);
    return setupState(ClassBase + n);
}

int ZvRegExpEngine::createState(int bref)
{
    // nbrefs holds the highest number referred to, not how many references there are;
    // finishCaptures() later provides capture slots up to it. Beyond MaxBackRefs no state is made
    // and the 0 returned is just a filler, because the engine is already in error.
    if (bref > nbrefs) {
        nbrefs = bref;
        if (nbrefs > MaxBackRefs) {
            error("met internal limit");
            return 0;
        }
    }
    return setupState(BackRefFlag | bref);
}

void ZvRegExpEngine::addCatTransitions(const ZvVector<int> &from, const ZvVector<int> &to)
{
    for (int i = 0; i < from.size(); ++i) {
        if (budget->exhausted)
            return;
        ZvRegExpState &st = s[from.at(i)];
        // Only the growth of the set is charged, so targets that were already linked cost nothing.
        // The limit is tested for each source state, since from and to can both be long and their
        // product is what explodes.
        const int before = st.outs.size();
        mergeSortedInto(&st.outs, to);
        budget->transitions += st.outs.size() - before;
        if (budget->transitions > MaxTransitions)
            charge(0);
    }
}

// Links the ends of a fragment back to its beginnings for repetition. If the repeated atom
// captures, each transition that is new here also records that atom as re-entered.
void ZvRegExpEngine::addPlusTransitions(const ZvVector<int> &from, const ZvVector<int> &to, int atom)
{
    for (int i = 0; i < from.size(); ++i) {
        if (budget->exhausted)
            return;
        ZvRegExpState &st = s[from.at(i)];
        const int before = st.outs.size();
        // This has to run before the merge below: afterwards every target would be in outs and
        // none would look new. A transition that already existed, say from a repetition further
        // inside, keeps what it had and gets no new entry.
        if (f.at(atom).capture != -1) {
            for (int j = 0; j < to.size(); ++j) {
                const int t = to.at(j);
                if (!sortedContains(st.outs, t) && !mapFind(st.reenter, t))
                    mapInsert(&st.reenter, t, atom);
            }
        }
        mergeSortedInto(&st.outs, to);
        budget->transitions += st.outs.size() - before;
        if (budget->transitions > MaxTransitions)
            charge(0);
    }
}

// Conditions for the transitions from one state, in ascending target order;
// a condition met again is combined with the one stored (either may hold).
void ZvRegExpEngine::addAnchorsBatch(int from, ZvRegExpIntMap &batch)
{
    // The batch must be in ascending target order, as the merge below walks both maps side by
    // side. The reference m and the pointers into it stay usable throughout because
    // anchorAlternation() changes the pair list and the budget, but no state.
    ZvRegExpIntMap &m = s[from].anchors;
    if (m.isEmpty()) {
        m = batch;
        return;
    }
    ZvRegExpIntMap c;
    c.reserve(m.size() + batch.size());
    const ZvRegExpIntPair *pa = m.constData();
    const ZvRegExpIntPair *pb = batch.constData();
    int i = 0, j = 0;
    const int na = m.size(), nb = batch.size();
    while (i < na && j < nb) {
        if (pa[i].key < pb[j].key) {
            c.append(pa[i++]);
        } else if (pb[j].key < pa[i].key) {
            c.append(pb[j++]);
        } else {
            // Two routes lead to the same target, so the transition is allowed when either
            // condition holds. Stored zeros matter here: an unconditional route merged with a
            // plain condition gives 0, where a missing entry would leave the condition in force.
            const int a = pa[i].value, b = pb[j].value;
            const int key = pa[i].key;
            ++i;
            ++j;
            c.append(ZvRegExpIntPair { key, anchorAlternation(a, b) });
        }
    }
    while (i < na)
        c.append(pa[i++]);
    while (j < nb)
        c.append(pb[j++]);
    s[from].anchors = c;
}

// ---- the anchor algebra ----

int ZvRegExpEngine::anchorAlternation(int a, int b)
{
    // For plain bit masks, all set bits must hold, so the mask with fewer bits is the weaker
    // condition, and "either" reduces to it when one contains the other. Caret (0x2) or Caret with
    // Word (0x6) gives 0x2. Masks such as 0x2 and 0x4 do not contain one another and need a stored
    // pair.
    if (((a & b) == a || (a & b) == b) && ((a | b) & Anchor_Alternation) == 0)
        return a & b;

    // Combining the same two conditions several times in a row is served by the last pair. Only
    // that one is compared; an equal pair further back is stored again.
    const int n = aa.size();
    if (n > 0 && aa.at(n - 1).a == a && aa.at(n - 1).b == b)
        return Anchor_Alternation | (n - 1);

    // Flipping the top bit off turns a pair code into its index in aa. Two plain masks make a pair
    // of depth 1, and joining that pair with another mask makes depth 2. The cap keeps the
    // recursion in anchorConcatenation() bounded.
    const int da = (a & Anchor_Alternation) ? aa.at(a ^ Anchor_Alternation).depth : 0;
    const int db = (b & Anchor_Alternation) ? aa.at(b ^ Anchor_Alternation).depth : 0;
    const int depth = 1 + (da > db ? da : db);
    if (depth > MaxAnchorDepth) {
        // charge() tests only size and transitions, so the flag is set by hand and charge(0) then
        // records the error.
        budget->exhausted = true;
        charge(0);
        return 0;
    }
    if (!charge(1))
        return 0;
    aa.append(ZvRegExpAnchorPair { a, b, depth });
    return Anchor_Alternation | n;
}

// Returns the condition that both a and b hold. Plain masks are simply joined; a stored pair is
// handled by distribution: (p or q) and b becomes (p and b) or (q and b).
int ZvRegExpEngine::anchorConcatenation(int a, int b)
{
    if (((a | b) & Anchor_Alternation) == 0)
        return a | b;
    if (budget->exhausted)
        return 0;
    // Makes a the stored pair. If b is a pair too, it is taken apart deeper down, once a has been
    // reduced to a plain mask.
    if ((b & Anchor_Alternation) != 0) {
        const int t = a;
        a = b;
        b = t;
    }
    // Copied, not referenced: the recursive calls can append to aa and move its storage.
    const ZvRegExpAnchorPair pair = aa.at(a ^ Anchor_Alternation);
    const int aprime = anchorConcatenation(pair.a, b);
    const int bprime = anchorConcatenation(pair.b, b);
    return anchorAlternation(aprime, bprime);
}

// ---- atoms and lookaheads ----

int ZvRegExpEngine::startAtom(bool officialCapture)
{
    charge(1);
    // Grows by doubling, so f is usually longer than the number of atoms; nf, not f.size(), is the
    // count.
    if (nf + 1 >= f.size())
        f.resize(2 * (nf + 1));
    const int n = nf++;
    f[n].parent = cf;
    // Capture slots are numbered only in finishCaptures(). Until then -1 means no capture, -2 a
    // group the user can refer to, and -3 (set in finishAtom) a slot needed only internally.
    f[n].capture = officialCapture ? -2 : -1;
    cf = n;
    return n;
}

void ZvRegExpEngine::finishAtom(int atom, bool needCapture)
{
    // An official capture (-2) is left alone, as it gets a slot anyway. Restoring cf from the
    // parent means atoms have to be finished in the reverse order of their start.
    if (greedyQuantifiers && needCapture && f.at(atom).capture == -1)
        f[atom].capture = -3;
    cf = f.at(atom).parent;
}

// Takes ownership of eng in every case: it is deleted here when the table is full, otherwise by
// the destructor. The result is the anchor bit of this lookahead, so the one at index 2 gets 0x10
// << 2 = 0x40. The thirteenth uses 0x10000, the last bit below those of the back-references.
int ZvRegExpEngine::addLookahead(ZvRegExpEngine *eng, bool negative)
{
    const int n = ahead.size();
    if (n == MaxLookaheads) {
        error("met internal limit");
        delete eng;
        return 0;
    }
    ahead.append(ZvRegExpLookaheadEntry { eng, negative });
    return Anchor_FirstLookahead << n;
}

// ---- fragments ----

ZvRegExpEngine::Box::Box(ZvRegExpEngine *engine)
    : eng(engine), skipanchors(0), earlyStart(0), lateStart(0), maxl(0), minl(0)
{
    // A new fragment matches the empty string: no states, both lengths 0, no condition for
    // skipping it. Infinity in a bucket means that none of its characters occurs.
    for (int i = 0; i < NumBadChars; ++i)
        occ1[i] = Infinity;
}

void ZvRegExpEngine::Box::set(ZvChar ch)
{
    ls = ZvVector<int>();
    ls.append(eng->createState(ch));
    rs = ls;
    str = ch;
    leftStr = ch;
    rightStr = ch;
    maxl = 1;
    minl = 1;
    // Characters share buckets modulo 64, so 'a' (97) marks bucket 33. A collision only makes an
    // occurrence look earlier than it is.
    occ1[ch.unicode() % NumBadChars] = 0;
}

void ZvRegExpEngine::Box::set(const ZvRegExpCharClass &cc)
{
    ls = ZvVector<int>();
    ls.append(eng->createState(cc));
    rs = ls;
    // A class has a fixed length of one but no known text, so the three strings stay empty and
    // only the occurrence table helps the search.
    maxl = 1;
    minl = 1;
    std::memcpy(occ1, cc.occ1, sizeof(occ1));
}

void ZvRegExpEngine::Box::set(int bref)
{
    ls = ZvVector<int>();
    ls.append(eng->createState(bref));
    rs = ls;
    // A reference can be passed without consuming text only under its own "empty" condition, kept
    // in skipanchors. The range test also keeps the shift within the back-reference bits: 14 gives
    // 0x40000000, while 15 would reach the sign bit that marks stored pairs.
    if (bref >= 1 && bref <= MaxBackRefs)
        skipanchors = Anchor_BackRef0Empty << bref;
    // The length of the captured text is unknown at compile time, hence the widest possible
    // bounds.
    maxl = Infinity;
    minl = 0;
}

// Appends b to this fragment. The order matters: transitions and their conditions are made from
// the old rs and ranchors, and everything up to the length updates relies on minl and maxl still
// describing the left part alone.
void ZvRegExpEngine::Box::cat(const Box &b)
{
    eng->addCatTransitions(rs, b.ls);
    addAnchorsToEngine(b);
    // The left part can be empty, so b's first states can also begin the whole, under the
    // condition for skipping the left part. For "^a" the caret fragment has no states, only
    // skipanchors; this is where the caret moves onto the state of 'a'.
    if (minl == 0) {
        mapMergeInto(&lanchors, b.lanchors);
        if (skipanchors != 0) {
            for (int i = 0; i < b.ls.size(); ++i) {
                const int st = b.ls.at(i);
                mapInsert(&lanchors, st, eng->anchorConcatenation(mapValue(lanchors, st), skipanchors));
            }
        }
        mergeSortedInto(&ls, b.ls);
    }
    // The mirror case: if b can be empty, the old last states remain last states, under b's skip
    // condition.
    if (b.minl == 0) {
        mapMergeInto(&ranchors, b.ranchors);
        if (b.skipanchors != 0) {
            for (int i = 0; i < rs.size(); ++i) {
                const int st = rs.at(i);
                mapInsert(&ranchors, st, eng->anchorConcatenation(mapValue(ranchors, st), b.skipanchors));
            }
        }
        mergeSortedInto(&rs, b.rs);
    } else {
        ranchors = b.ranchors;
        rs = b.rs;
    }

    // Picks the longest literal that must occur, with the range of offsets where it can start.
    // Take a class followed by 'a' and then 'b': the first step adopts "a" at offset 1; the second
    // joins rightStr "a" with "b" to "ab" at 2 - 1 = 1. After an unbounded left part no latest
    // offset exists, so the literal already known is kept.
    if (maxl != Infinity) {
        const int rl = rightStr.length();
        if (rl + b.leftStr.length() > (str.length() > b.str.length() ? str.length() : b.str.length())) {
            earlyStart = minl - rl;
            lateStart = maxl - rl;
            str = rightStr + b.leftStr;
        } else if (b.str.length() > str.length()) {
            earlyStart = minl + b.earlyStart;
            lateStart = maxl + b.lateStart;
            str = b.str;
        }
    }

    // leftStr can grow only while it is the entire left part, which is so when its length equals
    // maxl. The same test on b decides whether rightStr reaches back into the left part.
    if (leftStr.length() == maxl)
        leftStr += b.leftStr;
    if (b.rightStr.length() == b.maxl)
        rightStr += b.rightStr;
    else
        rightStr = b.rightStr;

    if (maxl == Infinity || b.maxl == Infinity)
        maxl = Infinity;
    else
        maxl += b.maxl;

    for (int i = 0; i < NumBadChars; ++i) {
        // The Infinity test also prevents an integer overflow in the addition. The smallest offset
        // is kept, as the table promises that a character cannot occur earlier.
        if (b.occ1[i] != Infinity && minl + b.occ1[i] < occ1[i])
            occ1[i] = minl + b.occ1[i];
    }

    minl += b.minl;
    // Skipping the whole means skipping both parts, so both conditions must hold. Once some text
    // is required, there is nothing to skip.
    if (minl == 0)
        skipanchors = eng->anchorConcatenation(skipanchors, b.skipanchors);
    else
        skipanchors = 0;
}

void ZvRegExpEngine::Box::orx(const Box &b)
{
    mergeSortedInto(&ls, b.ls);
    mapMergeInto(&lanchors, b.lanchors);
    mergeSortedInto(&rs, b.rs);
    mapMergeInto(&ranchors, b.ranchors);

    // If only b can be empty, its condition is the one that counts; if only this side can,
    // skipanchors already holds the right value.
    if (b.minl == 0) {
        if (minl == 0)
            skipanchors = eng->anchorAlternation(skipanchors, b.skipanchors);
        else
            skipanchors = b.skipanchors;
    }

    for (int i = 0; i < NumBadChars; ++i) {
        if (occ1[i] > b.occ1[i])
            occ1[i] = b.occ1[i];
    }
    // Neither branch's literal has to occur in a match, so all string hints are dropped. The
    // occurrence table survives as the smaller offset of the two.
    earlyStart = 0;
    lateStart = 0;
    str = ZvString();
    leftStr = ZvString();
    rightStr = ZvString();
    if (b.maxl > maxl)
        maxl = b.maxl;
    if (b.minl < minl)
        minl = b.minl;
}

// Turns X into X+. minl and the literal stay valid because one pass through X is still required;
// only the upper length is lost. For X* the parser calls opt() afterwards.
void ZvRegExpEngine::Box::plus(int atom)
{
    eng->addPlusTransitions(rs, ls, atom);
    addAnchorsToEngine(*this);
    maxl = Infinity;
}

void ZvRegExpEngine::Box::opt()
{
    // The text may now be absent, so no literal can be required. skipanchors becomes 0 because
    // leaving the fragment out needs no condition. ls, rs and the occurrence table stay, as they
    // remain true when the text is present.
    earlyStart = 0;
    lateStart = 0;
    str = ZvString();
    leftStr = ZvString();
    rightStr = ZvString();
    skipanchors = 0;
    minl = 0;
}

void ZvRegExpEngine::Box::catAnchor(int a)
{
    if (a == 0)
        return;
    for (int i = 0; i < rs.size(); ++i) {
        const int st = rs.at(i);
        a = eng->anchorConcatenation(mapValue(ranchors, st), a);
        mapInsert(&ranchors, st, a);
    }
    // A fragment without states, such as a lone '$', has just this place to keep its condition
    // until cat() passes it on to a neighbour.
    if (minl == 0)
        skipanchors = eng->anchorConcatenation(skipanchors, a);
}

void ZvRegExpEngine::Box::clear()
{
    *this = Box(eng);
}

// Must run before the caller replaces rs. Each transition gets the condition for leaving its
// source joined with the one for entering its target. Zeros are stored too: addAnchorsBatch() and
// the caret test in finish() need to see the unconditional transitions, and finish() removes them
// later.
void ZvRegExpEngine::Box::addAnchorsToEngine(const Box &to) const
{
    ZvRegExpIntMap batch;
    for (int j = 0; j < rs.size(); ++j) {
        if (eng->budget->exhausted)
            return;
        const int from = rs.at(j);
        const int ra = mapValue(ranchors, from);
        batch.resize(0);
        batch.reserve(to.ls.size());
        for (int i = 0; i < to.ls.size(); ++i) {
            const int t = to.ls.at(i);
            batch.append(ZvRegExpIntPair { t, eng->anchorConcatenation(ra, mapValue(to.lanchors, t)) });
        }
        eng->addAnchorsBatch(from, batch);
    }
}

// ---- the parser ----

void ZvRegExpEngine::parseAtom(Box *box)
{
    if (budget->exhausted) {
        skipRest();
        return;
    }
    if ((yyTok & Tok_Char) != 0) {
        box->set(ZvChar(ushort(yyTok ^ Tok_Char)));
    } else {
        // trivial survives only for a pattern made of literal characters alone, where finding the
        // literal is the main work.
        trivial = false;
        switch (yyTok) {
        case Tok_Dollar:
            box->catAnchor(Anchor_Dollar);
            break;
        case Tok_Caret:
            box->catAnchor(Anchor_Caret);
            break;
        case Tok_PosLookahead:
        case Tok_NegLookahead: {
            if (depth + 1 > MaxNestingDepth) {
                budget->exhausted = true;
                charge(0);
                skipRest();
                return;
            }
            const bool neg = (yyTok == Tok_NegLookahead);
            if (!yyError.isEmpty()) {
                // Already invalid: compiling the tail again for every
                // nested lookahead would only cost time.
                break;
            }
            ZvRegExpEngine *sub = new ZvRegExpEngine(cs, greedyQuantifiers, xmlSchemaExtensions, budget, depth + 1);
            ZV_CHECK_PTR(sub);
            // The tokenizer has read one character ahead, so the lookahead's text starts at yyPos
            // - 1, or at the end if there is no character left.
            const int start = (yyCh == -1) ? yyLen : yyPos - 1;
            const int r = sub->compile(yyIn + start, yyLen - start);
            if (r < 0) {
                if (budget->exhausted) {
                    delete sub;
                    charge(0);
                    skipRest();
                    return;
                }
                error("bad lookahead syntax");
            } else if (r > 0) {
                // r is how much the sub-engine consumed. In "(?=ab)c" start is 3 and yyPos is 4;
                // with r = 2, yyPos becomes 5 and the next character read is the ')' expected
                // below. With r = 0 the character read ahead is already the right one.
                yyPos += r - 1;
                yyCh = getChar();
            }
            // From here the sub-engine belongs to addLookahead(), even after a syntax error; only
            // the exhausted path above has to delete it itself.
            box->catAnchor(addLookahead(sub, neg));
            yyTok = getToken();
            if (yyTok != Tok_RightParen)
                error("bad lookahead syntax");
            break;
        }
        case Tok_Word:
            box->catAnchor(Anchor_Word);
            break;
        case Tok_NonWord:
            box->catAnchor(Anchor_NonWord);
            break;
        case Tok_LeftParen:
        case Tok_MagicLeftParen:
            if (depth + 1 > MaxNestingDepth) {
                budget->exhausted = true;
                charge(0);
                skipRest();
                return;
            }
            // A lookahead inside this group passes depth + 1 to its sub-engine, so groups and
            // lookaheads draw on one nesting limit across engines.
            ++depth;
            yyTok = getToken();
            parseExpression(box);
            --depth;
            if (yyTok != Tok_RightParen)
                error("unexpected end");
            break;
        case Tok_CharClass:
            box->set(*yyCharClass);
            break;
        case Tok_Quantifier:
            error("bad repetition syntax");
            break;
        default:
            if ((yyTok & Tok_BackRef) != 0)
                box->set(yyTok ^ Tok_BackRef);
            else
                error("disabled feature used");
        }
    }
    yyTok = getToken();
}

void ZvRegExpEngine::parseFactor(Box *box)
{
    // Two nested atoms: the inner one is the primary itself, the outer one encloses all its
    // repetitions and exists only with greedy quantifiers. They are finished in reverse order, as
    // cf requires.
    const int outerAtom = greedyQuantifiers ? startAtom(false) : -1;
    const int innerAtom = startAtom(yyMayCapture && yyTok == Tok_LeftParen);
    const bool magicLeftParen = (yyTok == Tok_MagicLeftParen);

    // Counted repetition parses the primary again from here, once per copy.
    const ZvChar *in = yyIn;
    const int pos0 = yyPos0;
    const int pos = yyPos;
    const int len = yyLen;
    const int ch = yyCh;
    ZvRegExpCharClass charClass;
    if (yyTok == Tok_CharClass)
        charClass = *yyCharClass;
    const int tok = yyTok;
    const bool mayCapture = yyMayCapture;

    parseAtom(box);
    finishAtom(innerAtom, magicLeftParen);

    const bool hasQuantifier = (yyTok == Tok_Quantifier);
    if (hasQuantifier) {
        trivial = false;
        if (yyMaxRep == UnboundedRep)
            box->plus(innerAtom);
        else if (yyMaxRep == 0)
            box->clear();
        if (yyMinRep == 0)
            box->opt();

        // The copies must not open official captures again, or every repetition would add group
        // numbers. The old value comes back after the last copy.
        yyMayCapture = false;
        // The primary parsed above counts as one repetition; alpha more are required and beta more
        // are optional. x{2,4} gives alpha 1 and beta 2, x{2,} gives 1 and 0, x{0,3} gives 0 and
        // 2. x{0,0} gives beta -1, so no copy is made. Both are computed first because restore()
        // zeroes the counts.
        const int alpha = (yyMinRep == 0) ? 0 : yyMinRep - 1;
        const int beta = (yyMaxRep == UnboundedRep) ? 0 : yyMaxRep - (alpha + 1);

        auto restore = [&]() {
            yyIn = in;
            yyPos0 = pos0;
            yyPos = pos;
            yyLen = len;
            yyCh = ch;
            *yyCharClass = charClass;
            yyMinRep = 0;
            yyMaxRep = 0;
            yyTok = tok;
        };

        Box rightBox(this);
        // Builds the optional copies from the inside out: x? first, then (x x?)?. Nesting them
        // gives each count one way through the copies, where a row of x?x? would offer several.
        // The loop stops at the first error or when the budget runs out.
        for (int i = 0; i < beta && yyError.isEmpty() && charge(1); ++i) {
            restore();
            Box leftBox(this);
            parseAtom(&leftBox);
            leftBox.cat(rightBox);
            leftBox.opt();
            rightBox = leftBox;
        }
        for (int i = 0; i < alpha && yyError.isEmpty() && charge(1); ++i) {
            restore();
            Box leftBox(this);
            parseAtom(&leftBox);
            leftBox.cat(rightBox);
            rightBox = leftBox;
        }
        // The originally parsed primary, the one with the captures, goes last, so x{2,4} becomes x
        // (x x?)? x and a group reports its final repetition.
        rightBox.cat(*box);
        *box = rightBox;
        // With or without copies the current token is the quantifier here, since parseAtom() reads
        // on to the token after the primary.
        yyTok = getToken();
        yyMayCapture = mayCapture;
    }
    if (greedyQuantifiers)
        finishAtom(outerAtom, hasQuantifier);
}

void ZvRegExpEngine::parseTerm(Box *box)
{
    // An empty term, as after the bar in "a|", leaves the box untouched, and an untouched box
    // matches the empty string.
    if (yyTok != Tok_Eos && yyTok != Tok_RightParen && yyTok != Tok_Bar)
        parseFactor(box);
    while (yyTok != Tok_Eos && yyTok != Tok_RightParen && yyTok != Tok_Bar) {
        Box rightBox(this);
        parseFactor(&rightBox);
        box->cat(rightBox);
    }
}

void ZvRegExpEngine::parseExpression(Box *box)
{
    parseTerm(box);
    while (yyTok == Tok_Bar) {
        trivial = false;
        Box rightBox(this);
        yyTok = getToken();
        parseTerm(&rightBox);
        box->orx(rightBox);
    }
}

// ---- hints ----

void ZvRegExpEngine::setupGoodStringHeuristic(int earlyStart, int lateStart, const ZvString &str)
{
    goodEarlyStart = earlyStart;
    goodLateStart = lateStart;
    goodStr = cs ? str : str.toLower();
}

void ZvRegExpEngine::setupBadCharHeuristic(int minLen, const int *firstOcc)
{
    minl = minLen;
    if (cs) {
        // Offsets are capped at the minimum length: with minl 3, a first occurrence at 5 is stored
        // as 3, while Infinity stays. Without case sensitivity the table, built from exact
        // characters, says nothing reliable and is set to 0.
        for (int i = 0; i < NumBadChars; ++i)
            occ1[i] = (firstOcc[i] != Infinity && firstOcc[i] >= minl) ? minl : firstOcc[i];
    } else {
        for (int i = 0; i < NumBadChars; ++i)
            occ1[i] = 0;
    }
}

void ZvRegExpEngine::heuristicallyChooseHeuristic()
{
    // Besides choosing, this test guards the divisions by minl below.
    if (minl == 0) {
        useGoodStringHeuristic = false;
    } else if (trivial) {
        useGoodStringHeuristic = true;
    } else {
        // For a class followed by "ab", minl is 3 and the literal scores 64 * 2 / 3 = 42, with
        // nothing deducted as its offset is fixed. The other score samples the 32 odd buckets,
        // each worth at most minl, so after the division it cannot exceed 32.
        const int goodStringScore = (64 * goodStr.length() / minl) - (goodLateStart - goodEarlyStart);
        int badCharScore = 0;
        for (int i = 1; i < NumBadChars; i += 2)
            badCharScore += (occ1[i] == Infinity) ? minl : occ1[i];
        badCharScore /= minl;
        useGoodStringHeuristic = (goodStringScore > badCharScore);
    }
}

// ---- finishing ----

void ZvRegExpEngine::finishCaptures()
{
    for (int i = 0; i < nf; ++i) {
        ZvRegExpAtomInfo &a = f[i];
        if (a.capture == -2) {
            // Slots follow the order in which atoms were opened, official and internal ones mixed,
            // so a map is needed. With greedy quantifiers, "(a)*" gives slot 0 to the outer
            // repetition atom and slot 1 to the group, and the first official capture maps to 1.
            a.capture = ncap;
            captureForOfficialCapture.append(ncap);
            ++ncap;
            ++officialncap;
        } else if (a.capture == -3) {
            if (greedyQuantifiers)
                a.capture = ncap++;
            else
                a.capture = -1;
        }
    }
    // Internal slots serve no purpose when no capture can be read or referred to, so all atoms go
    // and the scan buffer shrinks.
    if (officialncap == 0 && nbrefs == 0) {
        nf = 0;
        ncap = 0;
        f.resize(0);
    }
    // Slots for back-references to groups that do not exist: never set, so
    // such a reference can only be skipped. Past the limit the engine is
    // invalid and gets none.
    if (nbrefs <= MaxBackRefs) {
        for (int i = officialncap; i < nbrefs; ++i)
            captureForOfficialCapture.append(ncap++);
    }
}

void ZvRegExpEngine::finish()
{
    // Caret-anchored: every way out of the initial state needs the caret.
    const ZvRegExpIntMap &init = s.at(InitialState).anchors;
    // Has to look at the conditions before the zeros are dropped below. For "^a|b" the transition
    // to 'b' is stored with 0 and clears the flag; without that entry the pattern would pass as
    // anchored.
    caretAnchored = !init.isEmpty();
    for (int i = 0; i < init.size(); ++i) {
        const int a = init.at(i).value;
        if ((a & Anchor_Caret) == 0 || (a & Anchor_Alternation) != 0)
            caretAnchored = false;
    }

    // Lays the per-state lists end to end in flat arrays, with one extra entry in outStart so that
    // the last state has an end as well. Atom 0 can stand for "none" in outReenter because it is
    // the whole pattern, which is never repeated.
    const int ns = s.size();
    int total = 0;
    for (int i = 0; i < ns; ++i)
        total += s.at(i).outs.size();
    outStart.resize(ns + 1);
    outTarget.resize(total);
    outAnchor.resize(total);
    outReenter.resize(total);
    int *st = outStart.data();
    int *tg = outTarget.data();
    int *an = outAnchor.data();
    int *re = outReenter.data();
    int k = 0;
    for (int i = 0; i < ns; ++i) {
        ZvRegExpState &state = s[i];
        // Conditions that always hold are dropped.
        ZvRegExpIntMap kept;
        for (int j = 0; j < state.anchors.size(); ++j) {
            if (state.anchors.at(j).value != 0)
                kept.append(state.anchors.at(j));
        }
        state.anchors = kept;
        st[i] = k;
        for (int j = 0; j < state.outs.size(); ++j) {
            const int t = state.outs.at(j);
            tg[k] = t;
            an[k] = mapValue(state.anchors, t);
            re[k] = mapValue(state.reenter, t);
            ++k;
        }
    }
    st[ns] = k;
    setupBitParallel();
}

int ZvRegExpEngine::compile(const ZvChar *in, int len)
{
    valid = true;
    openPattern(in, len);
    yyTok = getToken();
    yyMayCapture = true;

    // The first atom opened, number 0, encloses the whole pattern.
    const int atom = startAtom(false);

    ZvRegExpCharClass anything;
    Box boxStart(this);
    // These two boxes must be the first to create states, in this order: their states become 0 and
    // 1, the values of InitialState and FinalState.
    boxStart.set(anything);
    Box boxEnd(this);
    boxEnd.set(anything);

    Box middleBox(this);
    parseExpression(&middleBox);
    finishAtom(atom, false);

    // The hints come from the pattern alone, before boxStart is joined on; its extra state would
    // shift each offset by one.
    setupGoodStringHeuristic(middleBox.earlyStart, middleBox.lateStart, middleBox.str);
    setupBadCharHeuristic(middleBox.minl, middleBox.occ1);
    heuristicallyChooseHeuristic();

    boxStart.cat(middleBox);
    boxStart.cat(boxEnd);

    delete yyCharClass;
    yyCharClass = nullptr;

    finishCaptures();

    // The scan state's buffer grows with capture slots times states.
    const zvint64 bufferSize = zvint64(3 + 4 * zvint64(ncap)) * s.size() + 4 * zvint64(ncap);
    if (bufferSize > MaxScanBuffer) {
        budget->exhausted = true;
        charge(0);
    }

    if (!yyError.isEmpty())
        return -1;

    finish();
    // Tells the caller how far parsing got. The outermost engine expects the full length; a
    // lookahead normally stops at its closing parenthesis, and parseAtom() continues from there.
    return yyPos0;
}

// ---- engines ----

void ZvRegExpEngine::initialize()
{
    ref = 1;
    f.resize(32);
    nf = 0;
    cf = -1;
    officialncap = 0;
    ncap = 0;
    caretAnchored = true;
    trivial = true;
    valid = false;
    nbrefs = 0;
    useGoodStringHeuristic = true;
    goodEarlyStart = 0;
    goodLateStart = 0;
    minl = 0;
    for (int i = 0; i < NumBadChars; ++i)
        occ1[i] = 0;
}

ZvRegExpEngine::ZvRegExpEngine(bool caseSensitive, bool greedy, bool xml, ZvRegExpBudget *sharedBudget, int nesting)
    : cs(caseSensitive), greedyQuantifiers(greedy), xmlSchemaExtensions(xml), budget(sharedBudget),
      depth(nesting), yyIn(nullptr), yyPos0(0), yyPos(0), yyLen(0), yyCh(-1), yyCharClass(nullptr),
      yyMinRep(0), yyMaxRep(0), yyTok(Tok_Eos), yyMayCapture(false)
{
    initialize();
}

ZvRegExpEngine::ZvRegExpEngine(const ZvRegExpCacheKey &key)
    : ZvRegExpEngine(key.cs != Vela::CaseInsensitive, key.patternSyntax == ZvRegExp::GreedyRegExp,
                     key.patternSyntax == ZvRegExp::XmlSchemaRegExp, nullptr, 0)
{
    // The delegated constructor received a null budget, so this must be set before compile(),
    // whose first atom is already charged.
    budget = &ownBudget;
    const ZvString rx = VelaPrivate::regExpToCanonicalPattern(key.pattern, key.patternSyntax);
    // Parsing also stops at an unmatched ')', which is no error inside a lookahead. Here it shows
    // as a result shorter than the pattern, just as -1 shows a recorded error.
    valid = (compile(rx.unicode(), rx.length()) == rx.length());
    if (!valid) {
        trivial = false;
        error("missing left delim");
    }
}

ZvRegExpEngine::~ZvRegExpEngine()
{
    // Deletes the sub-engines, which delete their own in turn. Their budget pointer leads into the
    // outermost engine, so they must not be used beyond its life.
    for (int i = 0; i < ahead.size(); ++i)
        delete ahead.at(i).eng;
    delete yyCharClass;
}
