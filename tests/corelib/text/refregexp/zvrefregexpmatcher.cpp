// Reference copy for the differential tests: the matcher as it was before runs
// got a step budget, under its own names, so that results can be compared.
// Running a compiled engine: all active states are simulated in parallel, one
// text position at a time, each keeping the captures of its best path; a
// back-reference puts its path to sleep until the referenced text is passed.
// The search hints decide which start positions are tried.

#include "zvrefregexp_p.h"
#include "text/zvstringmatcher.h"
#include "tools/zvvarlengtharray.h"

#include <cstdlib>
#include <cstring>

using namespace VelaRefRegExp;

namespace {

// Finds where a compiled pattern matches in a text and reports the match and its captures as
// position and length pairs. prepare() binds a scan state to an engine and lays out its working
// memory; run() then chooses how start positions are tried and turns the outcome into results. The
// scan functions move startPosition forward and call matchAt(), which tries that one position and
// leaves matchLength and the final capture rows for run(). matchAt() hands simple automata to a
// walk on 64-bit masks, which setupBitParallel() prepares. A lookahead runs its own engine in a
// fresh state, so matching can nest. prepare() must precede run(), also after release().
const ZvChar nulUnit[1] = { ZvChar(ushort(0)) };

// Whether the first rows are preferable: the earlier begin, then the later end.
inline bool isBetterCapture(int slotCount, const int *begin1, const int *end1, const int *begin2, const int *end2)
{
    // The first slot that differs decides. With begins 2 and 2 and ends 5 and 4, the begins tie
    // and the end difference of 1 makes the first rows better. The subtraction is done in 64 bits
    // so that the Infinity marker cannot overflow it.
    for (int i = 0; i < slotCount; ++i) {
        zvint64 delta = zvint64(begin2[i]) - begin1[i];
        if (delta == 0)
            delta = zvint64(end1[i]) - end2[i];
        if (delta != 0)
            return delta > 0;
    }
    // Equal rows are not better, so the path that got there first keeps its place.
    return false;
}

inline ushort lower(ushort c)
{
    return ushort(ZvChar::toLower(c));
}

} // namespace

namespace VelaPrivate {
bool refIsWordCharacter(ushort ch)
{
    // ASCII is decided without a table lookup. The underscore has to be named here because it is
    // neither a letter, a number nor a mark.
    if (ch < 128)
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
    return ZvChar::isLetterOrNumber(ch) || ZvChar::isMark(ch);
}
} // namespace VelaPrivate

ZvRefRegExpScanState::~ZvRefRegExpScanState()
{
    std::free(workBuffer);
}

// Gives the memory back but leaves the object reusable: with workBuffer null, the realloc() in
// prepare() acts as a plain allocation and the destructor frees nothing. The other row pointers
// are stale until prepare() sets them again.
void ZvRefRegExpScanState::release()
{
    std::free(workBuffer);
    workBuffer = nullptr;
    results = nullptr;
    engine = nullptr;
}

// Carves all working arrays out of one block, which is kept between calls and resized here. Every
// pointer is set again each time, since realloc() may move the block. The engine is only pointed
// to, so it must outlive its use by this state.
void ZvRefRegExpScanState::prepare(const ZvRefRegExpEngine *compiled)
{
    // An invalid engine never runs: it needs its results only.
    const int stateCount = compiled->valid ? compiled->states.size() : 0;
    const int slotCount = compiled->valid ? compiled->slotCount : 0;
    // scanWithBadCharacters() uses the table as a ring and writes up to minLength entries ahead of
    // the current one, so it needs at least minLength + 1 entries.
    slideSize = compiled->minLength + 1 > 16 ? compiled->minLength + 1 : 16;
    resultSize = 2 + 2 * compiled->officialCaptureCount;
    // The sum must agree with the pointer steps below. With 5 states, 2 slots, a slide table of 16
    // and one official capture it is (3 + 8) * 5 + 8 + 16 + 4 = 83 ints.
    const zvint64 numInts = zvint64(3 + 4 * slotCount) * stateCount + 4 * slotCount + slideSize + resultSize;

    int *p = static_cast<int *>(std::realloc(workBuffer, size_t(numInts) * sizeof(int)));
    ZV_CHECK_PTR(p);
    workBuffer = p;
    inNextIndex = p;
    p += stateCount;
    currentStack = p;
    p += stateCount;
    nextStack = p;
    p += stateCount;
    currentBegins = p;
    p += slotCount * stateCount;
    nextBegins = p;
    p += slotCount * stateCount;
    currentEnds = p;
    p += slotCount * stateCount;
    nextEnds = p;
    p += slotCount * stateCount;
    tempBegins = p;
    p += slotCount;
    tempEnds = p;
    p += slotCount;
    finalBegins = p;
    p += slotCount;
    finalEnds = p;
    p += slotCount;
    slideTable = p;
    p += slideSize;
    results = p;

    // matchAt() expects -1 for each state when a step begins and restores that itself at the end
    // of the step, so filling the whole array once is enough.
    for (int i = 0; i < stateCount; ++i)
        inNextIndex[i] = -1;
    for (int i = 0; i < resultSize; ++i)
        results[i] = -1;
    engine = compiled;
}

// Tries to match from start onwards and fills results, with -1 throughout when nothing matches.
// With oneTest set, only the position start itself is tried, which is how lookaheads use it.
// caretIndex is the position where a caret anchor holds.
void ZvRefRegExpScanState::run(const ZvChar *str, int length, int start, bool minimalMatch, bool oneTest,
                            int caretIndex)
{
    bool matched = false;
    // A trivial engine is answered by a plain string search. That search may move on to later
    // positions, so it cannot serve a test of one position.
    if (engine->trivial && !oneTest) {
        startPosition = VelaPrivate::findString(ZvStringView(str ? str : nulUnit, str ? length : 0), start,
                                                ZvStringView(engine->goodString),
                                                engine->caseSensitive ? Vela::CaseSensitive
                                                                      : Vela::CaseInsensitive);
        matchLength = engine->goodString.length();
        matched = (startPosition != -1);
    } else {
        // A null string is replaced by a real unit with length 0, so text can be offset and passed
        // on without a null check.
        text = str ? str : nulUnit;
        startPosition = start;
        caretPosition = caretIndex;
        textLength = str ? length : 0;
        minimal = minimalMatch;
        matchLength = 0;
        oneTestLength = 0;
        if (engine->valid && startPosition >= 0 && startPosition <= textLength) {
            if (oneTest) {
                matched = matchAt();
            } else if (startPosition <= textLength - engine->minLength) {
                if (engine->caretAnchored)
                    matched = matchAt();
                else if (engine->useGoodStringHeuristic)
                    matched = engine->scanWithGoodString(*this);
                else
                    matched = engine->scanWithBadCharacters(*this);
            }
        }
    }

    if (matched) {
        results[0] = startPosition;
        results[1] = matchLength;
        for (int j = 0; j < engine->officialCaptureCount; ++j) {
            const int slot = engine->captureMap.at(j);
            const int b = finalBegins[slot];
            const int e = finalEnds[slot];
            // Capture offsets count from startPosition. With a match at 4, begin 1 and end 3 give
            // position 5 and length 2. A capture that is not set gives -1 twice, while an empty
            // one gives position 0 and length 0.
            if (b == Infinity || e == Infinity) {
                results[2 + 2 * j] = -1;
                results[3 + 2 * j] = -1;
            } else {
                const int l = e - b;
                results[2 + 2 * j] = l > 0 ? startPosition + b : 0;
                results[3 + 2 * j] = l;
            }
        }
    } else {
        for (int j = 0; j < resultSize; ++j)
            results[j] = -1;
    }
}

// Checks all conditions packed into the bits of a, at offset i from startPosition; the first one
// that fails decides. begins is the capture row of the path that wants to take the transition.
bool ZvRefRegExpScanState::simpleAnchorHolds(int i, int a, const int *begins)
{
    const int w = startPosition + i;
    if ((a & Anchor_Caret) != 0 && w != caretPosition)
        return false;
    if ((a & Anchor_Dollar) != 0 && w != textLength)
        return false;
    // Beyond either end of the text counts as a non-word unit, so a word boundary holds at
    // position 0 exactly when the first unit is a word character.
    if ((a & (Anchor_Word | Anchor_NonWord)) != 0) {
        const bool before = w > 0 && VelaPrivate::refIsWordCharacter(text[w - 1].unicode());
        const bool after = w < textLength && VelaPrivate::refIsWordCharacter(text[w].unicode());
        if ((a & Anchor_Word) != 0 && before == after)
            return false;
        if ((a & Anchor_NonWord) != 0 && before != after)
            return false;
    }
    if ((a & Anchor_LookaheadMask) != 0) {
        for (int j = 0; j < engine->lookaheads.size(); ++j) {
            if ((a & (Anchor_FirstLookahead << j)) != 0) {
                const ZvRefRegExpLookaheadEntry &la = engine->lookaheads.at(j);
                // The lookahead gets its own state because this one is in the middle of a step. It
                // sees the text from w on as a text of its own, so the caret position is shifted
                // by w to stay on the same unit.
                ZvRefRegExpScanState sub;
                sub.prepare(la.engine);
                sub.run(text + w, textLength - w, 0, true, true, caretPosition - w);
                // The one-position test starts at 0, so results[0] is 0 on a match and -1
                // otherwise. A positive lookahead fails on -1, a negative one on 0.
                if ((sub.results[0] == 0) == la.negative)
                    return false;
            }
        }
    }
    if ((a & Anchor_BackRefMask) != 0) {
        const int n = engine->backReferenceCount < MaxBackRefs ? engine->backReferenceCount : MaxBackRefs;
        for (int j = 1; j <= n; ++j) {
            // This condition holds only while capture j has no begin on this path. References
            // count from 1 and captureMap from 0, hence j - 1.
            if ((a & (Anchor_BackRef0Empty << j)) != 0) {
                if (begins[engine->captureMap.at(j - 1)] != Infinity)
                    return false;
            }
        }
    }
    return true;
}

// An alternation holds when either member does; members may be alternations
// themselves, walked with an explicit stack so that no nesting can overflow.
bool ZvRefRegExpScanState::anchorHolds(int i, int a, const int *begins)
{
    if ((a & Anchor_Alternation) == 0)
        return simpleAnchorHolds(i, a, begins);
    ZvVarLengthArray<int, 64> stack;
    stack.append(a);
    while (stack.size() > 0) {
        const int c = stack.data()[stack.size() - 1];
        stack.resize(stack.size() - 1);
        if ((c & Anchor_Alternation) != 0) {
            // Removing the flag bit leaves the index of the pair. Member b is pushed first so that
            // a is popped and tested first.
            const ZvRefRegExpAnchorPair &p = engine->anchorPairs.at(c ^ Anchor_Alternation);
            stack.append(p.b);
            stack.append(p.a);
        } else if (simpleAnchorHolds(i, c, begins)) {
            return true;
        }
    }
    return false;
}

// Tells whether the unit ch lets a path enter the state. Match values below ClassBase are single
// units, the rest index the classes. Back-reference states have negative values and must be
// handled by the caller.
inline bool ZvRefRegExpEngine::stateAccepts(int state, ushort ch) const
{
    const int m = states.constData()[state].match;
    if (m < ClassBase)
        return (m == ch) || (!caseSensitive && lower(ushort(m)) == lower(ch));
    const ZvRefRegExpCharClass &cc = classes.constData()[m - ClassBase];
    if (caseSensitive)
        return cc.contains(ch);
    // Ignoring case, a negated class must accept both forms of the unit: [^a] has to refuse 'A',
    // although 'A' alone is not excluded. A plain class needs only one form to be accepted.
    if (cc.negative())
        return cc.contains(lower(ch)) && cc.contains(ushort(ZvChar::toUpper(ch)));
    return cc.contains(lower(ch)) || cc.contains(ushort(ZvChar::toUpper(ch)));
}

// Narrows a mask of states to those that ch may enter. Each round clears the lowest set bit, and
// the loop ends at zero, for which the bit-counting builtin is undefined. The final state consumes
// nothing and is left out.
zvuint64 ZvRefRegExpEngine::acceptingStates(zvuint64 candidates, ushort ch) const
{
    zvuint64 accepted = 0;
    for (zvuint64 rest = candidates; rest != 0; rest &= rest - 1) {
        const int st = __builtin_ctzll(rest);
        if (st != FinalState && stateAccepts(st, ch))
            accepted |= zvuint64(1) << st;
    }
    return accepted;
}

// Decides whether the automaton fits the mask walk and builds its table. A state must fit into a
// 64-bit mask, and captures, lookaheads, back-references and anchored transitions all rule it out,
// because a mask records only that a state is active. bitParallel is set last, so every early
// return leaves matchAt() on the general walk.
void ZvRefRegExpEngine::setupBitParallel()
{
    const int stateCount = states.size();
    bitParallel = false;
    bitTable.clear();
    if (!valid || stateCount > 64 || stateCount <= FinalState || slotCount != 0 || !lookaheads.isEmpty())
        return;
    for (int i = 0; i < stateCount; ++i) {
        if (i != FinalState && states.at(i).match < 0)
            return; // a back-reference
    }
    for (int k = 0; k < outAnchor.size(); ++k) {
        if (outAnchor.at(k) != 0)
            return;
    }
    // The table holds one target mask per state, then one mask of accepting states for each unit
    // below 256. With 5 states, the mask for 'a' (97) is entry 102.
    bitTable.resize(stateCount + 256);
    zvuint64 *t = bitTable.data();
    zvuint64 all = 0;
    for (int i = 0; i < stateCount; ++i) {
        zvuint64 targets = 0;
        for (int k = outStart.at(i); k < outStart.at(i + 1); ++k)
            targets |= zvuint64(1) << outTarget.at(k);
        t[i] = targets;
        all |= zvuint64(1) << i;
    }
    for (int ch = 0; ch < 256; ++ch)
        t[stateCount + ch] = acceptingStates(all, ushort(ch));
    bitParallel = true;
}

// The same walk as matchAt for automata where no path carries captures or
// conditions: only which states are active matters, so each step is a few
// mask operations.
bool ZvRefRegExpScanState::matchAtWithBitSets()
{
    const ZvRefRegExpEngine &e = *engine;
    const zvuint64 *targets = e.bitTable.constData();
    const zvuint64 *accepts = targets + e.states.size();
    constexpr zvuint64 finalBit = zvuint64(1) << FinalState;
    const ZvChar *window = text + startPosition;
    const int room = textLength - startPosition;
    const bool minimalMatch = minimal;
    zvuint64 cur = zvuint64(1) << InitialState;
    int found = -1;
    int i = 0;
    bool stop = false;
    // The active set often stays the same for a while (a loop over "any").
    zvuint64 reachOf = cur;
    zvuint64 reach = targets[InitialState];

    // The loop includes i == room because the final state is reached one step after the last unit
    // was consumed. The 0 used as unit there may let a path enter a state, but the loop ends
    // before that path could go further.
    while (!stop && i <= room) {
        const ushort ch = (i < room) ? window[i].unicode() : 0;
        if (cur != reachOf) {
            reach = 0;
            for (zvuint64 rest = cur; rest != 0; rest &= rest - 1)
                reach |= targets[__builtin_ctzll(rest)];
            reachOf = cur;
        }
        zvuint64 next = reach & finalBit;
        if (next != 0) {
            found = i;
            stop = minimalMatch;
        }
        const zvuint64 candidates = reach & ~finalBit;
        // Units from 256 up have no table entry and are tested state by state, only for the states
        // within reach.
        if (candidates != 0)
            next |= candidates & (ch < 256 ? accepts[ch] : e.acceptingStates(candidates, ch));
        // With only the final state active no path is left that could extend the match.
        if (next == finalBit)
            stop = true;
        cur = next;
        ++i;
        if (cur == 0)
            break;
    }

    matchLength = found;
    oneTestLength = i - 1;
    return found >= 0;
}

// Tries a match at startPosition alone and leaves that position unchanged. Each step follows the
// transitions of the active states at offset i, builds the next set with its capture rows, wakes
// sleepers that are due, and swaps the two sets.
bool ZvRefRegExpScanState::matchAt()
{
    if (engine->bitParallel)
        return matchAtWithBitSets();
    const ZvRefRegExpEngine &e = *engine;
    const int slotCount = e.slotCount;
    const int *outStart = e.outStart.constData();
    const int *outTarget = e.outTarget.constData();
    const int *outAnchor = e.outAnchor.constData();
    const int *outReenter = e.outReenter.constData();
    const ZvRefRegExpState *states = e.states.constData();
    const ZvRefRegExpAtomInfo *atoms = e.atoms.constData();
    const bool cs = e.caseSensitive;
    const size_t rowBytes = size_t(slotCount) * sizeof(int);
    ZvVarLengthArray<uchar, 256> marks;

    int ncur = 1;
    int nnext = 0;
    int i = 0;
    bool stop = false;

    matchLength = -1;
    oneTestLength = -1;
    currentStack[0] = InitialState;
    for (int j = 0; j < slotCount; ++j) {
        currentBegins[j] = Infinity;
        currentEnds[j] = Infinity;
    }

    const int room = textLength - startPosition;
    while (!stop && i <= room) {
        const ushort ch = (i < room) ? text[startPosition + i].unicode() : 0;
        for (int j = 0; j < ncur; ++j) {
            const int cur = currentStack[j];
            const ZvRefRegExpState &scur = states[cur];
            for (int k = outStart[cur]; k < outStart[cur + 1]; ++k) {
                const int next = outTarget[k];
                const int a = outAnchor[k];
                // Conditions are tested at the position before the unit is consumed, against the
                // captures of the path taking the transition.
                if (a != 0 && !anchorHolds(i, a, currentBegins + j * slotCount))
                    continue;

                int needSomeSleep = 0;
                bool inside;
                if (next == FinalState) {
                    // A later step that reaches the final state overwrites this, so the longest
                    // match wins unless minimal stops the loop at the end of this step.
                    matchLength = i;
                    stop = minimal;
                    inside = true;
                } else {
                    const int m = states[next].match;
                    if (m >= 0) {
                        inside = e.stateAccepts(next, ch);
                    } else {
                        // A back-reference compares the captured text with
                        // what follows; the path then sleeps over it.
                        const int bref = m & ~BackRefFlag;
                        inside = false;
                        if (bref >= 1 && bref <= slotCount && bref <= e.captureMap.size()) {
                            const int slot = e.captureMap.at(bref - 1);
                            const int b = currentBegins[j * slotCount + slot];
                            const int en = currentEnds[j * slotCount + slot];
                            if (b != Infinity && startPosition + b < textLength) {
                                const ushort first = text[startPosition + b].unicode();
                                if (first == ch || (!cs && lower(first) == lower(ch))) {
                                    // The group may still be open, since this very transition can
                                    // be the one that leaves it. It then ends at i: for (abc)\1 on
                                    // abcabc, b is 0 and i is 3, so delta is 3.
                                    const int delta = (en == Infinity) ? i - b : en - b;
                                    // The comparison below reads delta units from offset i, which
                                    // must lie within the text.
                                    if (delta <= textLength - (startPosition + i)) {
                                        inside = true;
                                        for (int l = 1; l < delta; ++l) {
                                            const ushort x = text[startPosition + b + l].unicode();
                                            const ushort y = text[startPosition + i + l].unicode();
                                            if (x != y && (cs || lower(x) != lower(y))) {
                                                inside = false;
                                                break;
                                            }
                                        }
                                        // The current step accounts for the first unit, so the
                                        // path sleeps for the others. In the example with delta 3
                                        // at offset 3 it wakes in step 5, and its transitions are
                                        // followed at offset 6, just behind the referenced text.
                                        if (inside && delta > 1)
                                            needSomeSleep = delta - 1;
                                    }
                                }
                            }
                        }
                    }
                }
                if (!inside)
                    continue;

                // The first path to reach a state in this step claims a row in the next set. A
                // later one builds its captures in the temporary rows and has to beat that row.
                int m = inNextIndex[next];
                const bool pushed = (m == -1);
                int *wBegin;
                int *wEnd;
                if (pushed) {
                    m = nnext++;
                    nextStack[m] = next;
                    inNextIndex[next] = m;
                    wBegin = nextBegins + m * slotCount;
                    wEnd = nextEnds + m * slotCount;
                } else {
                    wBegin = tempBegins;
                    wEnd = tempEnds;
                }

                if (slotCount > 0) {
                    std::memcpy(wBegin, currentBegins + j * slotCount, rowBytes);
                    std::memcpy(wEnd, currentEnds + j * slotCount, rowBytes);
                    int c = scur.atom;
                    int n = states[next].atom;
                    int p = -1;
                    const int r = outReenter[k];
                    if (r != 0) {
                        // Re-entering a group clears the captures inside it.
                        marks.resize(e.atomCount);
                        std::memset(marks.data(), 0, size_t(e.atomCount));
                        marks.data()[r] = 1;
                        // One forward pass finds all descendants of r, which requires each atom to
                        // have a higher index than its parent.
                        for (int l = r + 1; l < e.atomCount; ++l) {
                            const int parent = atoms[l].parent;
                            if (parent >= 0 && marks.data()[parent]) {
                                marks.data()[l] = 1;
                                const int slot = atoms[l].capture;
                                if (slot >= 0) {
                                    wBegin[slot] = Infinity;
                                    wEnd[slot] = Infinity;
                                }
                            }
                        }
                        p = atoms[r].parent;
                    } else {
                        p = c;
                        int q = n;
                        // Climbs from both atoms to their nearest common ancestor, moving
                        // whichever has the higher index. Groups left on the way from the old atom
                        // are closed at i. With atom 2 in group 1, and atoms 1 and 3 under 0,
                        // going from 2 to 3 closes 2 and 1 and meets at 0.
                        while (p != q) {
                            if (p > q) {
                                const int slot = atoms[p].capture;
                                if (slot >= 0) {
                                    // A group that began at this same offset has consumed nothing,
                                    // so its capture is dropped instead of being recorded as
                                    // empty.
                                    if (wBegin[slot] == i) {
                                        wBegin[slot] = Infinity;
                                        wEnd[slot] = Infinity;
                                    } else {
                                        wEnd[slot] = i;
                                    }
                                }
                                p = atoms[p].parent;
                            } else {
                                q = atoms[q].parent;
                            }
                        }
                    }
                    // Opens the groups entered by this transition, from the new atom up to but
                    // excluding p. For a re-entered group p is its parent, so the group itself
                    // starts again at i.
                    while (n > p) {
                        const int slot = atoms[n].capture;
                        if (slot >= 0) {
                            wBegin[slot] = i;
                            wEnd[slot] = Infinity;
                        }
                        n = atoms[n].parent;
                    }
                    // A sleeping path has not arrived yet: it competes when it wakes.
                    if (!pushed && needSomeSleep == 0
                        && isBetterCapture(slotCount, wBegin, wEnd, nextBegins + m * slotCount,
                                           nextEnds + m * slotCount)) {
                        std::memcpy(nextBegins + m * slotCount, wBegin, rowBytes);
                        std::memcpy(nextEnds + m * slotCount, wEnd, rowBytes);
                    }
                }

                if (needSomeSleep > 0) {
                    // A sleeper holds the step in which it wakes, its state, and copies of its
                    // begin and end rows. Copies are needed because the working rows are reused by
                    // the paths that follow.
                    ZvVector<int> zzZ(2 + 2 * slotCount);
                    int *z = zzZ.data();
                    z[0] = i + needSomeSleep;
                    z[1] = next;
                    if (slotCount > 0) {
                        std::memcpy(z + 2, wBegin, rowBytes);
                        std::memcpy(z + 2 + slotCount, wEnd, rowBytes);
                    }
                    // Only an entry this path pushed is taken back.
                    if (pushed) {
                        --nnext;
                        inNextIndex[next] = -1;
                    }
                    sleepers.append(zzZ);
                }
            }
        }

        // The rows are saved in the same step that set matchLength, so the reported captures
        // belong to the reported length. The swap below would otherwise let later steps overwrite
        // them.
        if (slotCount > 0) {
            const int finalIndex = inNextIndex[FinalState];
            if (finalIndex != -1) {
                std::memcpy(finalBegins, nextBegins + finalIndex * slotCount, rowBytes);
                std::memcpy(finalEnds, nextEnds + finalIndex * slotCount, rowBytes);
            }
        }

        for (int l = 0; l < sleepers.size();) {
            const ZvVector<int> &zzZ = sleepers.at(l);
            if (zzZ.at(0) != i) {
                ++l;
                continue;
            }
            const int next = zzZ.at(1);
            const int *zBegin = zzZ.constData() + 2;
            const int *zEnd = zBegin + slotCount;
            int m = inNextIndex[next];
            bool copyOver = true;
            if (m == -1) {
                m = nnext++;
                nextStack[m] = next;
                inNextIndex[next] = m;
            } else {
                copyOver = isBetterCapture(slotCount, nextBegins + m * slotCount, nextEnds + m * slotCount, zBegin,
                                           zEnd);
            }
            if (copyOver && slotCount > 0) {
                std::memcpy(nextBegins + m * slotCount, zBegin, rowBytes);
                std::memcpy(nextEnds + m * slotCount, zEnd, rowBytes);
            }
            // Removal moves the next sleeper to index l, so l is not advanced here. zzZ and the
            // pointers into it must not be used after this.
            sleepers.removeAt(l);
        }

        // Only entries of states in the new set were changed, so resetting those makes the whole
        // index -1 again.
        for (int j = 0; j < nnext; ++j)
            inNextIndex[nextStack[j]] = -1;

        if (nnext == 1 && nextStack[0] == FinalState && sleepers.isEmpty())
            stop = true;

        // Swapping the pointers makes the next set current without copying rows. The old rows are
        // simply overwritten in the next step.
        int *t = currentStack;
        currentStack = nextStack;
        nextStack = t;
        t = currentBegins;
        currentBegins = nextBegins;
        nextBegins = t;
        t = currentEnds;
        currentEnds = nextEnds;
        nextEnds = t;
        ncur = nnext;
        nnext = 0;
        ++i;

        // An empty set does not end the walk while a path sleeps; the steps then run idle until it
        // wakes.
        if (ncur == 0 && sleepers.isEmpty())
            break;
    }

    // A minimal match can stop while paths still sleep. Their offsets belong to this start
    // position and must not reach the next call.
    sleepers.clear();
    oneTestLength = i - 1;
    return matchLength >= 0;
}

// ---- start positions ----

bool ZvRefRegExpEngine::scanWithGoodString(ZvRefRegExpScanState &scan) const
{
    int k = scan.startPosition + goodEarlyStart;
    const ZvStringMatcher matcher(goodString.unicode(), goodString.length(),
                                  caseSensitive ? Vela::CaseSensitive : Vela::CaseInsensitive);
    while ((k = matcher.indexIn(scan.text, scan.textLength, k)) != -1) {
        const int from = k - goodLateStart;
        const int to = k - goodEarlyStart;
        // The start only moves forward, so positions already tried for an earlier occurrence are
        // not tried again when the ranges overlap.
        if (from > scan.startPosition)
            scan.startPosition = from;
        while (scan.startPosition <= to) {
            if (scan.matchAt())
                return true;
            ++scan.startPosition;
        }
        ++k;
    }
    return false;
}

// Skips starts at which some unit under the window of minLength units could not stand so early in
// a match. slide is a ring whose head belongs to startPosition; an entry of n rules out n starts,
// beginning with its own.
bool ZvRefRegExpEngine::scanWithBadCharacters(ZvRefRegExpScanState &scan) const
{
    int *slide = scan.slideTable;
    const int slideSize = scan.slideSize;
    int slideHead = 0;
    int slideNext = 0;
    const int lastPos = scan.textLength - minLength;
    std::memset(slide, 0, size_t(slideSize) * sizeof(int));

    // Skips due to the units already under the window.
    for (int i = 0; i < minLength; ++i) {
        // The entry sk is read as the earliest offset at which the unit may stand. A unit at i = 3
        // with sk = 2 rules out the starts 2 and 3, which would put it at offsets 1 and 0, so
        // slide[2] becomes 2. Ranges that would begin before the window are cut to start at 0.
        int sk = firstOccurrence[scan.text[scan.startPosition + i].unicode() % NumBadChars];
        int k;
        if (sk == Infinity) {
            sk = i + 1;
            k = 0;
        } else if (sk <= 0) {
            continue;
        } else {
            k = i + 1 - sk;
            if (k < 0) {
                sk = i + 1;
                k = 0;
            }
        }
        if (sk > slide[k])
            slide[k] = sk;
    }

    // The loop below leaves only when startPosition equals lastPos, so it must not begin beyond
    // it.
    if (scan.startPosition > lastPos)
        return false;

    for (;;) {
        if (++slideNext >= slideSize)
            slideNext = 0;
        // A skipped start passes the remaining count on to the next one, unless a larger count is
        // already there. The used entry is cleared because the ring comes back to it.
        if (slide[slideHead] > 0) {
            if (slide[slideHead] - 1 > slide[slideNext])
                slide[slideNext] = slide[slideHead] - 1;
            slide[slideHead] = 0;
        } else {
            if (scan.matchAt())
                return true;
        }

        if (scan.startPosition == lastPos)
            break;

        // This unit enters the window when the start moves on by one. The check against lastPos
        // above keeps the index within the text. If the unit cannot occur in the window at all,
        // the next minLength starts, which all cover it, are ruled out.
        const int sk = firstOccurrence[scan.text[scan.startPosition + minLength].unicode() % NumBadChars];
        if (sk == Infinity) {
            slide[slideNext] = minLength;
        } else if (sk > 0) {
            int k = slideNext + minLength - sk;
            if (k >= slideSize)
                k -= slideSize;
            if (sk > slide[k])
                slide[k] = sk;
        }
        slideHead = slideNext;
        ++scan.startPosition;
    }
    return false;
}
