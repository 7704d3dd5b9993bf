// Reference copy for the differential tests: the matcher as it was before runs
// got a step budget, under its own names, so that results can be compared.
// Construction of the position automaton: fragments (Box) built bottom-up by
// the recursive-descent parser, counted repetition by copying, the anchor
// algebra, atoms and captures, lookahead sub-engines and the search hints.

#include "zvrefregexp_p.h"

#include <cstring>

using namespace VelaRefRegExp;

namespace {

// a becomes the union of the ascending sets a and b.
void mergeSortedInto(ZvVector<int> *a, const ZvVector<int> &b)
{
    // Both inputs must be ascending and free of duplicates. The binary searches on transition
    // lists rely on the result keeping that order.
    const int asize = a->size();
    const int bsize = b.size();
    if (asize == 0) {
        *a = b;
        return;
    }
    // Shortcut for a single new target above all present ones: it can go at the end without
    // building a new vector.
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
        // On a tie only a's index moves, so b's copy is written later and the value appears once.
        // Merging {1, 4} with {4, 6} writes 1, skips a's 4, then copies 4 and 6 from b.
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
    // c was sized for the case without common values; k is the count actually written.
    c.resize(k);
    *a = c;
}

// Binary search, so v must be ascending. An empty vector gives hi = -1 and the loop is not
// entered.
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

// Returns a pointer into the map's own storage, or null if the key is absent. Use it before the
// map is changed again.
const ZvRefRegExpIntPair *mapFind(const ZvRefRegExpIntMap &m, int key)
{
    int lo = 0, hi = m.size() - 1;
    const ZvRefRegExpIntPair *p = m.constData();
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

// An absent key reads as 0, which is also the value for "no condition" and "no atom re-entered",
// so callers need no separate test.
int mapValue(const ZvRefRegExpIntMap &m, int key)
{
    const ZvRefRegExpIntPair *p = mapFind(m, key);
    return p ? p->value : 0;
}

void mapInsert(ZvRefRegExpIntMap *m, int key, int value)
{
    // Finds the first position whose key is not below the new one. Inserting there keeps the map
    // sorted, and an equal key has its value replaced rather than a second entry added.
    int lo = 0, hi = m->size();
    const ZvRefRegExpIntPair *p = m->constData();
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
        m->insert(lo, ZvRefRegExpIntPair { key, value });
}

// a receives every entry of b; b's values win.
void mapMergeInto(ZvRefRegExpIntMap *a, const ZvRefRegExpIntMap &b)
{
    if (b.isEmpty())
        return;
    if (a->isEmpty()) {
        *a = b;
        return;
    }
    ZvRefRegExpIntMap c;
    c.reserve(a->size() + b.size());
    const ZvRefRegExpIntPair *pa = a->constData();
    const ZvRefRegExpIntPair *pb = b.constData();
    int i = 0, j = 0;
    const int na = a->size(), nb = b.size();
    while (i < na && j < nb) {
        if (pa[i].key < pb[j].key) {
            c.append(pa[i++]);
        } else if (pb[j].key < pa[i].key) {
            c.append(pb[j++]);
        } else {
            // Same key in both: b's pair is kept and a's is stepped over.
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

bool ZvRefRegExpEngine::charge(int n)
{
    // The budget is shared with the lookahead sub-engines, so exhaustion in one stops the others
    // too. Callers that have set the exhausted flag themselves, or raised the transition count,
    // use charge(0) to have the limit checked and the error recorded in this engine.
    budget->size += n;
    if (budget->size > MaxAutomatonSize || budget->transitions > MaxTransitions)
        budget->exhausted = true;
    if (budget->exhausted) {
        recordError("met internal limit");
        return false;
    }
    return true;
}

// ---- states and transitions ----

int ZvRefRegExpEngine::addState(int match)
{
    // The result is ignored on purpose of the flow here: a state is appended even when the budget
    // is spent, so the returned index is valid and callers need no error path.
    charge(1);
    states.append(ZvRefRegExpState { currentAtom, match, ZvVector<int>(), ZvRefRegExpIntMap(), ZvRefRegExpIntMap() });
    return states.size() - 1;
}

int ZvRefRegExpEngine::addCharacterState(ZvChar ch)
{
    return addState(ch.unicode());
}

int ZvRefRegExpEngine::addClassState(const ZvRefRegExpCharClass &cc)
{
    // The class's index becomes part of the match code, so entries of classes must keep their
    // positions once a state refers to them.
    const int n = classes.size();
    classes.append(cc);
    return addState(ClassBase + n);
}

int ZvRefRegExpEngine::addBackReferenceState(int bref)
{
    // Only the highest number is kept; finishCaptures() uses it to create slots for references
    // beyond the last group.
    if (bref > backReferenceCount) {
        backReferenceCount = bref;
        if (backReferenceCount > MaxBackRefs) {
            recordError("met internal limit");
            // State 0 already exists, as compile() creates it before parsing, so the caller can go
            // on with a valid index while the recorded error makes the compile fail.
            return 0;
        }
    }
    return addState(BackRefFlag | bref);
}

void ZvRefRegExpEngine::linkStates(const ZvVector<int> &from, const ZvVector<int> &to)
{
    for (int i = 0; i < from.size(); ++i) {
        if (budget->exhausted)
            return;
        ZvRefRegExpState &st = states[from.at(i)];
        // Only targets that are really new count towards the transition budget; linking the same
        // pair twice costs nothing.
        const int before = st.transitions.size();
        mergeSortedInto(&st.transitions, to);
        budget->transitions += st.transitions.size() - before;
        if (budget->transitions > MaxTransitions)
            charge(0);
    }
}

// Like linkStates(), for the jump from the end of a repeated piece back to its start. It also
// notes which atom is entered anew, provided that atom has or awaits a capture slot (capture is
// not -1).
void ZvRefRegExpEngine::linkRepeat(const ZvVector<int> &from, const ZvVector<int> &to, int atom)
{
    for (int i = 0; i < from.size(); ++i) {
        if (budget->exhausted)
            return;
        ZvRefRegExpState &st = states[from.at(i)];
        const int before = st.transitions.size();
        if (atoms.at(atom).capture != -1) {
            for (int j = 0; j < to.size(); ++j) {
                const int t = to.at(j);
                // This test has to come before the merge below, which would make every target look
                // present. A transition that exists already, such as one from an inner repetition,
                // keeps its meaning and is not marked as re-entering the outer atom.
                if (!sortedContains(st.transitions, t) && !mapFind(st.reenter, t))
                    mapInsert(&st.reenter, t, atom);
            }
        }
        mergeSortedInto(&st.transitions, to);
        budget->transitions += st.transitions.size() - before;
        if (budget->transitions > MaxTransitions)
            charge(0);
    }
}

// Conditions for the transitions from one state, in ascending target order;
// a condition met again is combined with the one stored (either may hold).
void ZvRefRegExpEngine::addTransitionAnchors(int from, ZvRefRegExpIntMap &batch)
{
    // The batch must be in ascending target order, as linkAnchors() builds it. The reference into
    // states stays usable during the loop because anchorEither() adds to anchorPairs, not to
    // states.
    ZvRefRegExpIntMap &m = states[from].anchors;
    if (m.isEmpty()) {
        m = batch;
        return;
    }
    ZvRefRegExpIntMap c;
    c.reserve(m.size() + batch.size());
    const ZvRefRegExpIntPair *pa = m.constData();
    const ZvRefRegExpIntPair *pb = batch.constData();
    int i = 0, j = 0;
    const int na = m.size(), nb = batch.size();
    while (i < na && j < nb) {
        if (pa[i].key < pb[j].key) {
            c.append(pa[i++]);
        } else if (pb[j].key < pa[i].key) {
            c.append(pb[j++]);
        } else {
            // Both indices advance before the combined entry is written, so a shared target gets
            // one condition. If either side is 0, anchorEither() gives 0: one unconditional way is
            // enough to make the transition unconditional.
            const int a = pa[i].value, b = pb[j].value;
            const int key = pa[i].key;
            ++i;
            ++j;
            c.append(ZvRefRegExpIntPair { key, anchorEither(a, b) });
        }
    }
    while (i < na)
        c.append(pa[i++]);
    while (j < nb)
        c.append(pb[j++]);
    states[from].anchors = c;
}

// ---- the anchor algebra ----

int ZvRefRegExpEngine::anchorEither(int a, int b)
{
    // For plain bit sets, when one contains the other the smaller set is enough, since the larger
    // implies it. Caret (0x2) or caret with word boundary (0x6) gives 0x2. Caret (0x2) or dollar
    // (0x1) has no such relation, so it needs a pair.
    if (((a & b) == a || (a & b) == b) && ((a | b) & Anchor_Alternation) == 0)
        return a & b;

    // The same two conditions often come up several times in a row, for neighbouring transitions;
    // reusing the last pair keeps the table small.
    const int n = anchorPairs.size();
    if (n > 0 && anchorPairs.at(n - 1).a == a && anchorPairs.at(n - 1).b == b)
        return Anchor_Alternation | (n - 1);

    // Without its sign bit, an alternation value is an index into anchorPairs. Plain conditions
    // have depth 0, and a pair is one deeper than its deeper side.
    const int da = (a & Anchor_Alternation) ? anchorPairs.at(a ^ Anchor_Alternation).depth : 0;
    const int db = (b & Anchor_Alternation) ? anchorPairs.at(b ^ Anchor_Alternation).depth : 0;
    const int pairDepth = 1 + (da > db ? da : db);
    if (pairDepth > MaxAnchorDepth) {
        // Too deep counts as exhaustion: charge(0) turns the flag into a recorded error, and 0 is
        // returned as a harmless-to-index plain value.
        budget->exhausted = true;
        charge(0);
        return 0;
    }
    if (!charge(1))
        return 0;
    anchorPairs.append(ZvRefRegExpAnchorPair { a, b, pairDepth });
    return Anchor_Alternation | n;
}

// Both conditions must hold. For plain bit sets that is the union of the bits; a pair is expanded
// by distribution, so (p or q) and b becomes (p and b) or (q and b).
int ZvRefRegExpEngine::anchorBoth(int a, int b)
{
    if (((a | b) & Anchor_Alternation) == 0)
        return a | b;
    if (budget->exhausted)
        return 0;
    // Puts the pair into a. If both are pairs, a is split first and b is split in the recursive
    // calls.
    if ((b & Anchor_Alternation) != 0) {
        const int t = a;
        a = b;
        b = t;
    }
    // Taken by value, because the recursive calls may append to anchorPairs and move its storage.
    // With the pair {0x2, 0x1} and b = 0x4, the two halves become 0x6 and 0x5, which
    // anchorEither() stores as a new pair.
    const ZvRefRegExpAnchorPair pair = anchorPairs.at(a ^ Anchor_Alternation);
    const int aprime = anchorBoth(pair.a, b);
    const int bprime = anchorBoth(pair.b, b);
    return anchorEither(aprime, bprime);
}

// ---- atoms and lookaheads ----

int ZvRefRegExpEngine::openAtom(bool officialCapture)
{
    charge(1);
    // Grows by doubling, so atoms.size() is capacity and atomCount is the number in use.
    if (atomCount + 1 >= atoms.size())
        atoms.resize(2 * (atomCount + 1));
    const int n = atomCount++;
    atoms[n].parent = currentAtom;
    // The capture field holds a marker until finishCaptures() runs: -2 for a group of the pattern
    // awaiting its slot, -1 for none. closeAtom() may turn -1 into -3, an internal slot.
    atoms[n].capture = officialCapture ? -2 : -1;
    currentAtom = n;
    return n;
}

void ZvRefRegExpEngine::closeAtom(int atom, bool needCapture)
{
    if (greedyQuantifiers && needCapture && atoms.at(atom).capture == -1)
        atoms[atom].capture = -3;
    // Going back to the parent means atoms must be closed in the reverse order of opening.
    currentAtom = atoms.at(atom).parent;
}

// Takes ownership of sub: it is either stored, and deleted by the destructor, or deleted here when
// the table is full.
int ZvRefRegExpEngine::registerLookahead(ZvRefRegExpEngine *sub, bool negative)
{
    const int n = lookaheads.size();
    if (n == MaxLookaheads) {
        recordError("met internal limit");
        delete sub;
        return 0;
    }
    lookaheads.append(ZvRefRegExpLookaheadEntry { sub, negative });
    // Each lookahead has its own condition bit, from 0x10 for the first to 0x10000 for the
    // thirteenth. The back-reference bits start at 0x20000, since references count from 1, so the
    // two groups do not overlap.
    return Anchor_FirstLookahead << n;
}

// ---- fragments ----

ZvRefRegExpEngine::Box::Box(ZvRefRegExpEngine *owner)
    : engine(owner), skipAnchors(0), earlyStart(0), lateStart(0), maxLength(0), minLength(0)
{
    // A new box stands for the empty string: no states, both lengths 0 and no unit occurring.
    // Appending to it therefore yields the appended box, which lets the parser start from an empty
    // one.
    for (int i = 0; i < NumBadChars; ++i)
        firstOccurrence[i] = Infinity;
}

void ZvRefRegExpEngine::Box::setCharacter(ZvChar ch)
{
    leftStates = ZvVector<int>();
    leftStates.append(engine->addCharacterState(ch));
    // A single position is both the way in and the way out.
    rightStates = leftStates;
    goodString = ch;
    leftString = ch;
    rightString = ch;
    maxLength = 1;
    minLength = 1;
    // Units share buckets modulo 64, so 'a' (97) sets bucket 33 to offset 0.
    firstOccurrence[ch.unicode() % NumBadChars] = 0;
}

void ZvRefRegExpEngine::Box::setClass(const ZvRefRegExpCharClass &cc)
{
    leftStates = ZvVector<int>();
    leftStates.append(engine->addClassState(cc));
    rightStates = leftStates;
    // The strings stay empty, as a class offers no fixed literal to search for.
    maxLength = 1;
    minLength = 1;
    std::memcpy(firstOccurrence, cc.firstOccurrence, sizeof(firstOccurrence));
}

void ZvRefRegExpEngine::Box::setBackReference(int bref)
{
    leftStates = ZvVector<int>();
    leftStates.append(engine->addBackReferenceState(bref));
    rightStates = leftStates;
    // A reference can be passed over only if its group matched nothing, and this bit states that
    // condition: for \1 it is 0x20000. The range test keeps the shift inside the back-reference
    // bits.
    if (bref >= 1 && bref <= MaxBackRefs)
        skipAnchors = Anchor_BackRef0Empty << bref;
    maxLength = Infinity;
    minLength = 0;
}

void ZvRefRegExpEngine::Box::append(const Box &b)
{
    // The order in this method matters: links use this box's right states before they are
    // replaced, and the tests and offsets below use its lengths before b's are added.
    engine->linkStates(rightStates, b.leftStates);
    linkAnchors(b);
    // This box may match nothing, so a match can also begin in b. Such a start bypasses this box
    // and must meet its skipAnchors: in ^a the caret is held by a box without states and moves
    // onto the state of 'a' here.
    if (minLength == 0) {
        mapMergeInto(&leftAnchors, b.leftAnchors);
        if (skipAnchors != 0) {
            for (int i = 0; i < b.leftStates.size(); ++i) {
                const int st = b.leftStates.at(i);
                mapInsert(&leftAnchors, st, engine->anchorBoth(mapValue(leftAnchors, st), skipAnchors));
            }
        }
        mergeSortedInto(&leftStates, b.leftStates);
    }
    // The mirror case: if b can be empty, the ends of this box remain ends of the whole, under b's
    // skip condition. Otherwise only b's ends count.
    if (b.minLength == 0) {
        mapMergeInto(&rightAnchors, b.rightAnchors);
        if (b.skipAnchors != 0) {
            for (int i = 0; i < rightStates.size(); ++i) {
                const int st = rightStates.at(i);
                mapInsert(&rightAnchors, st, engine->anchorBoth(mapValue(rightAnchors, st), b.skipAnchors));
            }
        }
        mergeSortedInto(&rightStates, b.rightStates);
    } else {
        rightAnchors = b.rightAnchors;
        rightStates = b.rightStates;
    }

    // With an unbounded length in front, the position of a literal in b has no upper limit, so the
    // present good string is kept.
    if (maxLength != Infinity) {
        const int rl = rightString.length();
        const int longer = goodString.length() > b.goodString.length() ? goodString.length() : b.goodString.length();
        // The literal across the seam is tried first, then b's own. For [xy]ab, 'a' is taken with
        // start 1; adding 'b' then joins "a" and "b" to "ab", whose start is 2 - 1 = 1 both at the
        // earliest and at the latest.
        if (rl + b.leftString.length() > longer) {
            earlyStart = minLength - rl;
            lateStart = maxLength - rl;
            goodString = rightString + b.leftString;
        } else if (b.goodString.length() > goodString.length()) {
            earlyStart = minLength + b.earlyStart;
            lateStart = maxLength + b.lateStart;
            goodString = b.goodString;
        }
    }

    // The prefix can grow only while it covers this whole box, which is so when its length equals
    // maxLength. This must be tested before maxLength changes.
    if (leftString.length() == maxLength)
        leftString += b.leftString;
    // Likewise, the old suffix survives only if b is nothing but its own literal.
    if (b.rightString.length() == b.maxLength)
        rightString += b.rightString;
    else
        rightString = b.rightString;

    if (maxLength == Infinity || b.maxLength == Infinity)
        maxLength = Infinity;
    else
        maxLength += b.maxLength;

    for (int i = 0; i < NumBadChars; ++i) {
        // The earliest offset of b's units is after the shortest form of this box. Testing for
        // Infinity first keeps the sum from overflowing.
        if (b.firstOccurrence[i] != Infinity && minLength + b.firstOccurrence[i] < firstOccurrence[i])
            firstOccurrence[i] = minLength + b.firstOccurrence[i];
    }

    minLength += b.minLength;
    // The whole can be skipped only if both parts can, and then both skip conditions must hold.
    if (minLength == 0)
        skipAnchors = engine->anchorBoth(skipAnchors, b.skipAnchors);
    else
        skipAnchors = 0;
}

void ZvRefRegExpEngine::Box::alternate(const Box &b)
{
    mergeSortedInto(&leftStates, b.leftStates);
    mapMergeInto(&leftAnchors, b.leftAnchors);
    mergeSortedInto(&rightStates, b.rightStates);
    mapMergeInto(&rightAnchors, b.rightAnchors);

    // If both branches can be empty, either skip condition will do; if just one can, its condition
    // counts alone. When only this box can be empty, skipAnchors is right already.
    if (b.minLength == 0) {
        if (minLength == 0)
            skipAnchors = engine->anchorEither(skipAnchors, b.skipAnchors);
        else
            skipAnchors = b.skipAnchors;
    }

    for (int i = 0; i < NumBadChars; ++i) {
        if (firstOccurrence[i] > b.firstOccurrence[i])
            firstOccurrence[i] = b.firstOccurrence[i];
    }
    // No literal is known to occur in both branches, so the string hints are dropped.
    earlyStart = 0;
    lateStart = 0;
    goodString = ZvString();
    leftString = ZvString();
    rightString = ZvString();
    if (b.maxLength > maxLength)
        maxLength = b.maxLength;
    if (b.minLength < minLength)
        minLength = b.minLength;
}

// Links the ends back to the starts, with the conditions met on the way. minLength stays, so this
// alone is the "one or more" form; makeOptional() turns it into "zero or more".
void ZvRefRegExpEngine::Box::makeRepeatable(int atom)
{
    engine->linkRepeat(rightStates, leftStates, atom);
    linkAnchors(*this);
    maxLength = Infinity;
}

void ZvRefRegExpEngine::Box::makeOptional()
{
    // A piece that may be absent guarantees no literal and can be skipped without condition. The
    // states, maxLength and firstOccurrence stay, as they still hold when the piece is present.
    earlyStart = 0;
    lateStart = 0;
    goodString = ZvString();
    leftString = ZvString();
    rightString = ZvString();
    skipAnchors = 0;
    minLength = 0;
}

void ZvRefRegExpEngine::Box::appendAnchor(int a)
{
    if (a == 0)
        return;
    for (int i = 0; i < rightStates.size(); ++i) {
        const int st = rightStates.at(i);
        a = engine->anchorBoth(mapValue(rightAnchors, st), a);
        mapInsert(&rightAnchors, st, a);
    }
    // On a box without states this is the only place the condition is kept, until append() moves
    // it onto the neighbouring states.
    if (minLength == 0)
        skipAnchors = engine->anchorBoth(skipAnchors, a);
}

void ZvRefRegExpEngine::Box::clear()
{
    *this = Box(engine);
}

void ZvRefRegExpEngine::Box::linkAnchors(const Box &to) const
{
    ZvRefRegExpIntMap batch;
    for (int j = 0; j < rightStates.size(); ++j) {
        if (engine->budget->exhausted)
            return;
        const int from = rightStates.at(j);
        const int ra = mapValue(rightAnchors, from);
        batch.resize(0);
        batch.reserve(to.leftStates.size());
        for (int i = 0; i < to.leftStates.size(); ++i) {
            const int t = to.leftStates.at(i);
            // Entries of value 0 are stored too. They record an unconditional way, so a condition
            // added later for the same target cannot restrict it; finish() drops them at the end.
            // Left states are ascending, so the batch is as well.
            batch.append(ZvRefRegExpIntPair { t, engine->anchorBoth(ra, mapValue(to.leftAnchors, t)) });
        }
        engine->addTransitionAnchors(from, batch);
    }
}

// ---- the parser ----

void ZvRefRegExpEngine::parsePrimary(Box *box)
{
    if (budget->exhausted) {
        skipRest();
        return;
    }
    // A literal token is Tok_Char plus the unit, so 'a' arrives as 0x10061 and the exclusive-or
    // gives back 0x61.
    if ((currentToken & Tok_Char) != 0) {
        box->setCharacter(ZvChar(ushort(currentToken ^ Tok_Char)));
    } else {
        // trivial survives only for a plain run of literals; then the good string is the whole
        // pattern.
        trivial = false;
        switch (currentToken) {
        case Tok_Dollar:
            box->appendAnchor(Anchor_Dollar);
            break;
        case Tok_Caret:
            box->appendAnchor(Anchor_Caret);
            break;
        case Tok_PosLookahead:
        case Tok_NegLookahead: {
            // Groups and lookaheads both add to depth, and the sub-engine starts from the
            // increased value, so the limit covers them mixed together.
            if (depth + 1 > MaxNestingDepth) {
                budget->exhausted = true;
                charge(0);
                skipRest();
                return;
            }
            const bool negative = (currentToken == Tok_NegLookahead);
            if (!errorText.isEmpty()) {
                // Already invalid: compiling the tail again for every
                // nested lookahead would only cost time.
                break;
            }
            ZvRefRegExpEngine *sub =
                    new ZvRefRegExpEngine(caseSensitive, greedyQuantifiers, xmlSchemaExtensions, budget, depth + 1);
            ZV_CHECK_PTR(sub);
            // One unit has been read ahead into currentChar, so the body begins one before
            // readPosition, or at the end of the pattern if nothing is left.
            const int start = (currentChar == -1) ? patternLength : readPosition - 1;
            const int r = sub->compile(patternText + start, patternLength - start);
            if (r < 0) {
                // The sub-engine recorded the error in itself. charge(0) records it here too, and
                // sub must be deleted here because it has not been registered.
                if (budget->exhausted) {
                    delete sub;
                    charge(0);
                    skipRest();
                    return;
                }
                recordError("bad lookahead syntax");
            } else if (r > 0) {
                // compile() returned how far the sub-parser got. In (?=ab) the body starts at 3
                // and readPosition is 4; with r = 2 it becomes 5, and the next read gives the
                // closing parenthesis.
                readPosition += r - 1;
                currentChar = nextCharacter();
            }
            // Done after a syntax error as well, since registration is what passes on ownership of
            // sub.
            box->appendAnchor(registerLookahead(sub, negative));
            currentToken = nextToken();
            if (currentToken != Tok_RightParen)
                recordError("bad lookahead syntax");
            break;
        }
        case Tok_Word:
            box->appendAnchor(Anchor_Word);
            break;
        case Tok_NonWord:
            box->appendAnchor(Anchor_NonWord);
            break;
        case Tok_LeftParen:
        case Tok_MagicLeftParen:
            if (depth + 1 > MaxNestingDepth) {
                budget->exhausted = true;
                charge(0);
                skipRest();
                return;
            }
            // The group's atom was opened by parseRepetition(), so here only the nesting is
            // counted and the content parsed into the same box.
            ++depth;
            currentToken = nextToken();
            parseAlternation(box);
            --depth;
            if (currentToken != Tok_RightParen)
                recordError("unexpected end");
            break;
        case Tok_CharClass:
            box->setClass(*workingClass);
            break;
        // A quantifier is consumed by parseRepetition() after its piece, so meeting one here means
        // there was nothing to repeat.
        case Tok_Quantifier:
            recordError("bad repetition syntax");
            break;
        default:
            if ((currentToken & Tok_BackRef) != 0)
                box->setBackReference(currentToken ^ Tok_BackRef);
            else
                recordError("disabled feature used");
        }
    }
    // On return the current token is the one after the piece, possibly a quantifier.
    currentToken = nextToken();
}

void ZvRefRegExpEngine::parseRepetition(Box *box)
{
    // Two atoms in greedy mode: the outer covers the piece with all its repetitions, the inner a
    // single pass. Only a plain parenthesis gives the inner one an official capture.
    const int outerAtom = greedyQuantifiers ? openAtom(false) : -1;
    const int innerAtom = openAtom(mayCapture && currentToken == Tok_LeftParen);
    const bool magicLeftParen = (currentToken == Tok_MagicLeftParen);

    // Counted repetition parses the primary again from here, once per copy.
    const ZvChar *savedText = patternText;
    const int savedTokenPosition = tokenPosition;
    const int savedReadPosition = readPosition;
    const int savedLength = patternLength;
    const int savedChar = currentChar;
    ZvRefRegExpCharClass savedClass;
    // The tokenizer's working class may be overwritten while reading on, so the copies need their
    // own record of it.
    if (currentToken == Tok_CharClass)
        savedClass = *workingClass;
    const int savedToken = currentToken;
    const bool savedMayCapture = mayCapture;

    parsePrimary(box);
    // Must precede makeRepeatable(): closing may mark the atom for an internal slot, and
    // linkRepeat() looks at that mark.
    closeAtom(innerAtom, magicLeftParen);

    const bool hasQuantifier = (currentToken == Tok_Quantifier);
    if (hasQuantifier) {
        trivial = false;
        // A maximum of 0 empties the box; its states stay in the engine but nothing links to them.
        if (repeatMax == UnboundedRep)
            box->makeRepeatable(innerAtom);
        else if (repeatMax == 0)
            box->clear();
        if (repeatMin == 0)
            box->makeOptional();

        // The copies must not open official captures again, or one parenthesis of the pattern
        // would count several times.
        mayCapture = false;
        // alpha is the number of additional required copies, beta that of optional ones, besides
        // the piece already parsed. {2,4} gives 1 and 2; {2,} gives 1 and 0; {0} gives beta -1, so
        // no loop runs. Both are computed now because parsing the copies overwrites repeatMin and
        // repeatMax.
        const int alpha = (repeatMin == 0) ? 0 : repeatMin - 1;
        const int beta = (repeatMax == UnboundedRep) ? 0 : repeatMax - (alpha + 1);

        auto restore = [&]() {
            patternText = savedText;
            tokenPosition = savedTokenPosition;
            readPosition = savedReadPosition;
            patternLength = savedLength;
            currentChar = savedChar;
            *workingClass = savedClass;
            repeatMin = 0;
            repeatMax = 0;
            currentToken = savedToken;
        };

        Box rightBox(this);
        // Optional copies are nested, as in (x(x)?)?, so a later copy is reached only through an
        // earlier one. Each copy is charged, and the first error ends the loop.
        for (int i = 0; i < beta && errorText.isEmpty() && charge(1); ++i) {
            restore();
            Box leftBox(this);
            parsePrimary(&leftBox);
            leftBox.append(rightBox);
            leftBox.makeOptional();
            rightBox = leftBox;
        }
        // Required copies go in front of the optional ones.
        for (int i = 0; i < alpha && errorText.isEmpty() && charge(1); ++i) {
            restore();
            Box leftBox(this);
            parsePrimary(&leftBox);
            leftBox.append(rightBox);
            rightBox = leftBox;
        }
        // The piece parsed first goes last, giving x(x(x)?)?x for x{2,4}. It is the one that
        // captures and, for an open maximum, the one that loops, so a group reports its last pass.
        rightBox.append(*box);
        *box = rightBox;
        currentToken = nextToken();
        mayCapture = savedMayCapture;
    }
    // With a quantifier, the outer atom gets an internal slot in greedy mode.
    if (greedyQuantifiers)
        closeAtom(outerAtom, hasQuantifier);
}

void ZvRefRegExpEngine::parseConcatenation(Box *box)
{
    // The first piece goes straight into the caller's empty box. For an empty branch, as in (|a),
    // the box just stays empty.
    if (currentToken != Tok_Eos && currentToken != Tok_RightParen && currentToken != Tok_Bar)
        parseRepetition(box);
    while (currentToken != Tok_Eos && currentToken != Tok_RightParen && currentToken != Tok_Bar) {
        Box rightBox(this);
        parseRepetition(&rightBox);
        box->append(rightBox);
    }
}

void ZvRefRegExpEngine::parseAlternation(Box *box)
{
    parseConcatenation(box);
    // Ends at the end of the text or at a right parenthesis, which is left for the caller to
    // judge.
    while (currentToken == Tok_Bar) {
        trivial = false;
        Box rightBox(this);
        currentToken = nextToken();
        parseConcatenation(&rightBox);
        box->alternate(rightBox);
    }
}

// ---- hints ----

void ZvRefRegExpEngine::computeHeuristics(const Box &middle)
{
    goodEarlyStart = middle.earlyStart;
    goodLateStart = middle.lateStart;
    goodString = caseSensitive ? middle.goodString : middle.goodString.toLower();
    minLength = middle.minLength;
    const int *occurrence = middle.firstOccurrence;
    if (caseSensitive) {
        // Offsets past the shortest match are cut to minLength; Infinity is kept, for units that
        // do not occur.
        for (int i = 0; i < NumBadChars; ++i)
            firstOccurrence[i] =
                    (occurrence[i] != Infinity && occurrence[i] >= minLength) ? minLength : occurrence[i];
    } else {
        // The table records units as spelled in the pattern, not their other case, so without case
        // sensitivity it is set to 0, meaning "may occur at once".
        for (int i = 0; i < NumBadChars; ++i)
            firstOccurrence[i] = 0;
    }
    chooseHeuristic();
}

void ZvRefRegExpEngine::chooseHeuristic()
{
    // This test also guards the divisions by minLength below.
    if (minLength == 0) {
        useGoodStringHeuristic = false;
    } else if (trivial) {
        useGoodStringHeuristic = true;
    } else {
        // Compares the share of the match covered by the literal, less the uncertainty of its
        // position, with an average over half of the buckets. For abc\d that is 64 * 3 / 4 = 48.
        // The other score is at most 32, as 32 buckets each add at most minLength, so the good
        // string is chosen.
        const int goodStringScore = (64 * goodString.length() / minLength) - (goodLateStart - goodEarlyStart);
        int badCharScore = 0;
        for (int i = 1; i < NumBadChars; i += 2)
            badCharScore += (firstOccurrence[i] == Infinity) ? minLength : firstOccurrence[i];
        badCharScore /= minLength;
        useGoodStringHeuristic = (goodStringScore > badCharScore);
    }
}

// ---- finishing ----

void ZvRefRegExpEngine::finishCaptures()
{
    // Atoms are numbered as they are opened, so official captures come out in the order of their
    // left parentheses. For (a)+ in greedy mode the outer atom takes slot 0, the group slot 1, and
    // captureMap is {1}.
    for (int i = 0; i < atomCount; ++i) {
        ZvRefRegExpAtomInfo &a = atoms[i];
        if (a.capture == -2) {
            a.capture = slotCount;
            captureMap.append(slotCount);
            ++slotCount;
            ++officialCaptureCount;
        } else if (a.capture == -3) {
            if (greedyQuantifiers)
                a.capture = slotCount++;
            else
                a.capture = -1;
        }
    }
    // Without groups or back-references nobody asks for a capture, so internal slots are dropped
    // as well.
    if (officialCaptureCount == 0 && backReferenceCount == 0) {
        atomCount = 0;
        slotCount = 0;
        atoms.resize(0);
    }
    // Slots for back-references to groups that do not exist: never set, so
    // such a reference can only be skipped. Past the limit the engine is
    // invalid and gets none.
    if (backReferenceCount <= MaxBackRefs) {
        // (a)\3 has one group but a highest reference of 3, so two further slots are added.
        for (int i = officialCaptureCount; i < backReferenceCount; ++i)
            captureMap.append(slotCount++);
    }
}

void ZvRefRegExpEngine::finish()
{
    // Caret-anchored: every way out of the initial state needs the caret.
    const ZvRefRegExpIntMap &init = states.at(InitialState).anchors;
    caretAnchored = !init.isEmpty();
    // Runs before the entries of value 0 are dropped below: in ^a|b the way to 'b' is such an
    // entry, and without it the pattern would seem anchored. An alternation is refused because its
    // low bits are an index, not conditions.
    for (int i = 0; i < init.size(); ++i) {
        const int a = init.at(i).value;
        if ((a & Anchor_Caret) == 0 || (a & Anchor_Alternation) != 0)
            caretAnchored = false;
    }

    const int stateCount = states.size();
    int total = 0;
    for (int i = 0; i < stateCount; ++i)
        total += states.at(i).transitions.size();
    // One more entry than states, so that the last state has an end too. With 2, 0 and 1
    // transitions outStart becomes 0, 2, 2, 3.
    outStart.resize(stateCount + 1);
    outTarget.resize(total);
    outAnchor.resize(total);
    outReenter.resize(total);
    int *st = outStart.data();
    int *tg = outTarget.data();
    int *an = outAnchor.data();
    int *re = outReenter.data();
    int k = 0;
    for (int i = 0; i < stateCount; ++i) {
        ZvRefRegExpState &state = states[i];
        // Conditions that always hold are dropped.
        ZvRefRegExpIntMap kept;
        for (int j = 0; j < state.anchors.size(); ++j) {
            if (state.anchors.at(j).value != 0)
                kept.append(state.anchors.at(j));
        }
        state.anchors = kept;
        st[i] = k;
        for (int j = 0; j < state.transitions.size(); ++j) {
            const int t = state.transitions.at(j);
            tg[k] = t;
            an[k] = mapValue(state.anchors, t);
            re[k] = mapValue(state.reenter, t);
            ++k;
        }
    }
    st[stateCount] = k;
    setupBitParallel();
}

int ZvRefRegExpEngine::compile(const ZvChar *text, int length)
{
    valid = true;
    openPattern(text, length);
    currentToken = nextToken();
    mayCapture = true;

    // The root atom, parent of those opened while parsing.
    const int atom = openAtom(false);

    ZvRefRegExpCharClass anything;
    // These two boxes must be made before parsing: their states get numbers 0 and 1, which are
    // InitialState and FinalState.
    Box boxStart(this);
    boxStart.setClass(anything);
    Box boxEnd(this);
    boxEnd.setClass(anything);

    Box middleBox(this);
    parseAlternation(&middleBox);
    closeAtom(atom, false);

    // Taken from the middle alone; the start and end boxes would each add one to the lengths and
    // shift the offsets.
    computeHeuristics(middleBox);

    // If the pattern can be empty, state 0 remains an end of the joined box, and the second append
    // links it directly to state 1 under the skip condition.
    boxStart.append(middleBox);
    boxStart.append(boxEnd);

    delete workingClass;
    // The destructor deletes this pointer too, so it must be null from here on.
    workingClass = nullptr;

    finishCaptures();

    // The scan state's buffer grows with capture slots times states.
    const zvint64 bufferSize = zvint64(3 + 4 * zvint64(slotCount)) * states.size() + 4 * zvint64(slotCount);
    // Computed in 64 bits so that the product cannot overflow before the test. With 10 slots each
    // state takes 43 integers, plus 40 for the whole.
    if (bufferSize > MaxScanBuffer) {
        budget->exhausted = true;
        charge(0);
    }

    if (!errorText.isEmpty())
        return -1;

    finish();
    // Tells the caller where parsing stopped: a sub-engine normally ends at the parenthesis that
    // closes its lookahead.
    return tokenPosition;
}

// ---- engines ----

void ZvRefRegExpEngine::initialize()
{
    refCount = 1;
    atoms.resize(32);
    atomCount = 0;
    // -1 is the parent of the root atom and marks the top of the tree.
    currentAtom = -1;
    officialCaptureCount = 0;
    slotCount = 0;
    caretAnchored = true;
    trivial = true;
    valid = false;
    backReferenceCount = 0;
    useGoodStringHeuristic = true;
    goodEarlyStart = 0;
    goodLateStart = 0;
    minLength = 0;
    for (int i = 0; i < NumBadChars; ++i)
        firstOccurrence[i] = 0;
}

ZvRefRegExpEngine::ZvRefRegExpEngine(bool sensitive, bool greedy, bool xml, ZvRefRegExpBudget *sharedBudget, int nesting)
    : caseSensitive(sensitive), greedyQuantifiers(greedy), xmlSchemaExtensions(xml), budget(sharedBudget),
      depth(nesting), patternText(nullptr), tokenPosition(0), readPosition(0), patternLength(0), currentChar(-1),
      workingClass(nullptr), repeatMin(0), repeatMax(0), currentToken(Tok_Eos), mayCapture(false)
{
    initialize();
}

ZvRefRegExpEngine::ZvRefRegExpEngine(const ZvRefRegExpCacheKey &key)
    : ZvRefRegExpEngine(key.caseSensitivity != Vela::CaseInsensitive, key.patternSyntax == ZvRefRegExp::GreedyRegExp,
                     key.patternSyntax == ZvRefRegExp::XmlSchemaRegExp, nullptr, 0)
{
    // The delegated constructor was given no budget; it has to be set before compile(), which
    // charges it from the first atom on.
    budget = &ownBudget;
    const ZvString rx = VelaPrivate::refToCanonicalPattern(key.pattern, key.patternSyntax);
    // Success means the whole text was consumed. A stray right parenthesis stops the parser early
    // without an error of its own and is caught by this comparison.
    valid = (compile(rx.unicode(), rx.length()) == rx.length());
    if (!valid) {
        trivial = false;
        recordError("missing left delim");
    }
}

ZvRefRegExpEngine::~ZvRefRegExpEngine()
{
    // Deleting a sub-engine deletes its own lookaheads in turn, so the whole tree is released.
    for (int i = 0; i < lookaheads.size(); ++i)
        delete lookaheads.at(i).engine;
    delete workingClass;
}
