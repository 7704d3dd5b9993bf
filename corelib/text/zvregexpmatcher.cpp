// Running a compiled engine: all active states are simulated in parallel, one
// text position at a time, each keeping the captures of its best path; a
// back-reference puts its path to sleep until the referenced text is passed.
// The search hints decide which start positions are tried.

#include "zvregexp_p.h"
#include "zvstringmatcher.h"
#include "tools/zvvarlengtharray.h"

#include <cstdlib>
#include <cstring>

using namespace VelaRegExp;

namespace {

const ZvChar nulUnit[1] = { ZvChar(ushort(0)) };

// Whether the first rows are preferable: the earlier begin, then the later end.
inline bool isBetterCapture(int slotCount, const int *begin1, const int *end1, const int *begin2, const int *end2)
{
    for (int i = 0; i < slotCount; ++i) {
        zvint64 delta = zvint64(begin2[i]) - begin1[i];
        if (delta == 0)
            delta = zvint64(end1[i]) - end2[i];
        if (delta != 0)
            return delta > 0;
    }
    return false;
}

inline ushort lower(ushort c)
{
    return ushort(ZvChar::toLower(c));
}

// The budget of a run with back-references: it grows with the text, so
// that only runs far from linear give up.
zvint64 stepBudget(zvint64 matchSize, int textLength)
{
    const zvint64 ceiling = VelaPrivate::regExpLimits.matchSteps;
    const zvint64 units = zvint64(textLength) + 1;
    zvint64 wanted = UnlimitedSteps;
    if (matchSize <= UnlimitedSteps / MatchStepsPerUnit / units)
        wanted = MatchStepsPerUnit * matchSize * units;
    if (wanted < MinMatchSteps)
        wanted = MinMatchSteps;
    return wanted < ceiling ? wanted : ceiling;
}

// Where the paths that reach a state meet: the captures of the current
// state's row (already in wBegin and wEnd) are carried over transition k to
// state next at text position i.
inline void carryCaptures(const ZvRegExpEngine &e, int k, int cur, int next, int i, int *wBegin, int *wEnd,
                          ZvVarLengthArray<uchar, 256> &marks)
{
    const ZvRegExpState *states = e.states.constData();
    const ZvRegExpAtomInfo *atoms = e.atoms.constData();
    int c = states[cur].atom;
    int n = states[next].atom;
    int p = -1;
    const int r = e.outReenter.constData()[k];
    if (r != 0) {
        // Re-entering a group clears the captures inside it.
        marks.resize(e.atomCount);
        std::memset(marks.data(), 0, size_t(e.atomCount));
        marks.data()[r] = 1;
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
        while (p != q) {
            if (p > q) {
                const int slot = atoms[p].capture;
                if (slot >= 0) {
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
    while (n > p) {
        const int slot = atoms[n].capture;
        if (slot >= 0) {
            wBegin[slot] = i;
            wEnd[slot] = Infinity;
        }
        n = atoms[n].parent;
    }
}

// A condition of an engine without back-references at text position w, for
// the lookahead tables: atStart when w is where the sub-match's text begins
// (a word boundary there sees no unit before it).
bool conditionHolds(const ZvRegExpEngine &e, int a, int w, bool atStart, const ZvChar *text, int length, int caret,
                    const ZvVector<ZvVector<uchar>> &tables)
{
    ZvVarLengthArray<int, 64> stack;
    stack.append(a);
    while (stack.size() > 0) {
        const int c = stack.data()[stack.size() - 1];
        stack.resize(stack.size() - 1);
        if ((c & Anchor_Alternation) != 0) {
            const ZvRegExpAnchorPair &p = e.anchorPairs.at(c ^ Anchor_Alternation);
            stack.append(p.b);
            stack.append(p.a);
            continue;
        }
        if ((c & Anchor_Caret) != 0 && w != caret)
            continue;
        if ((c & Anchor_Dollar) != 0 && w != length)
            continue;
        if ((c & (Anchor_Word | Anchor_NonWord)) != 0) {
            const bool before = !atStart && w > 0 && VelaPrivate::isWordCharacter(text[w - 1].unicode());
            const bool after = w < length && VelaPrivate::isWordCharacter(text[w].unicode());
            if ((c & Anchor_Word) != 0 && before == after)
                continue;
            if ((c & Anchor_NonWord) != 0 && before != after)
                continue;
        }
        bool holds = true;
        if ((c & Anchor_LookaheadMask) != 0) {
            for (int j = 0; j < e.lookaheads.size() && holds; ++j) {
                if ((c & (Anchor_FirstLookahead << j)) != 0)
                    holds = (tables.at(j).at(w) != 0) != e.lookaheads.at(j).negative;
            }
        }
        if (holds)
            return true;
    }
    return false;
}

// Whether an engine without back-references matches (as a lookahead's
// one-position test) at each position w of the text, out[w] for w from 0 to
// the length: one backward pass that keeps, per state, whether the final
// state can still be reached from it at the next position, instead of a
// sub-match at every position.
void tabulateMatchStarts(const ZvRegExpEngine &e, const ZvChar *text, int length, int caret, ZvVector<uchar> *out)
{
    out->fill(0, length + 1);
    if (!e.valid)
        return;
    ZvVector<ZvVector<uchar>> nested(e.lookaheads.size());
    for (int j = 0; j < e.lookaheads.size(); ++j)
        tabulateMatchStarts(*e.lookaheads.at(j).engine, text, length, caret, &nested[j]);
    const int stateCount = e.states.size();
    const int *outStart = e.outStart.constData();
    const int *outTarget = e.outTarget.constData();
    const int *outAnchor = e.outAnchor.constData();
    ZvVector<uchar> liveRows;
    liveRows.fill(0, 2 * stateCount);
    uchar *live = liveRows.data();
    uchar *liveNext = live + stateCount;
    uchar *result = out->data();
    for (int w = length; w >= 0; --w) {
        const ushort ch = w < length ? text[w].unicode() : 0;
        for (int x = 0; x < stateCount; ++x) {
            const bool atStart = (x == InitialState);
            bool reaches = false;
            for (int k = outStart[x]; k < outStart[x + 1] && !reaches; ++k) {
                const int t = outTarget[k];
                if (t != FinalState && (w == length || !liveNext[t] || !e.stateAccepts(t, ch)))
                    continue;
                reaches = outAnchor[k] == 0
                        || conditionHolds(e, outAnchor[k], w, atStart, text, length, caret, nested);
            }
            live[x] = reaches;
        }
        result[w] = live[InitialState];
        uchar *t = live;
        live = liveNext;
        liveNext = t;
    }
}

} // namespace

namespace VelaPrivate {
RegExpLimits regExpLimits;

bool isWordCharacter(ushort ch)
{
    if (ch < 128)
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
    return ZvChar::isLetterOrNumber(ch) || ZvChar::isMark(ch);
}
} // namespace VelaPrivate

ZvRegExpScanState::~ZvRegExpScanState()
{
    std::free(workBuffer);
}

void ZvRegExpScanState::release()
{
    std::free(workBuffer);
    workBuffer = nullptr;
    results = nullptr;
    engine = nullptr;
}

void ZvRegExpScanState::prepare(const ZvRegExpEngine *compiled)
{
    // An invalid engine never runs: it needs its results only.
    const int stateCount = compiled->valid ? compiled->states.size() : 0;
    const int slotCount = compiled->valid ? compiled->slotCount : 0;
    slideSize = compiled->minLength + 1 > 16 ? compiled->minLength + 1 : 16;
    resultSize = 2 + 2 * compiled->officialCaptureCount;
    const zvint64 numInts = zvint64(5 + 4 * slotCount) * stateCount + 4 * slotCount + slideSize + resultSize;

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
    p += resultSize;
    currentStarts = p;
    p += stateCount;
    nextStarts = p;

    for (int i = 0; i < stateCount; ++i)
        inNextIndex[i] = -1;
    for (int i = 0; i < resultSize; ++i)
        results[i] = -1;
    engine = compiled;
}

void ZvRegExpScanState::run(const ZvChar *str, int length, int start, bool minimalMatch, bool oneTest,
                            int caretIndex)
{
    bool matched = false;
    if (steps == &ownSteps) {
        ownSteps.left = engine->needsStepBudget ? stepBudget(engine->matchSize, str ? length : 0) : UnlimitedSteps;
        ownSteps.exhausted = false;
    }
    lookaheadTablesReady = false;
    if (engine->trivial && !oneTest) {
        startPosition = VelaPrivate::findString(ZvStringView(str ? str : nulUnit, str ? length : 0), start,
                                                ZvStringView(engine->goodString),
                                                engine->caseSensitive ? Vela::CaseSensitive
                                                                      : Vela::CaseInsensitive);
        matchLength = engine->goodString.length();
        matched = (startPosition != -1);
    } else {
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
                else if (!engine->needsStepBudget)
                    matched = searchAllStarts();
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

bool ZvRegExpScanState::simpleAnchorHolds(int i, int a, const int *begins)
{
    const int w = startPosition + i;
    if ((a & Anchor_Caret) != 0 && w != caretPosition)
        return false;
    if ((a & Anchor_Dollar) != 0 && w != textLength)
        return false;
    if ((a & (Anchor_Word | Anchor_NonWord)) != 0) {
        const bool before = w > 0 && VelaPrivate::isWordCharacter(text[w - 1].unicode());
        const bool after = w < textLength && VelaPrivate::isWordCharacter(text[w].unicode());
        if ((a & Anchor_Word) != 0 && before == after)
            return false;
        if ((a & Anchor_NonWord) != 0 && before != after)
            return false;
    }
    if ((a & Anchor_LookaheadMask) != 0 && !engine->needsStepBudget) {
        if (!lookaheadTablesReady)
            tabulateLookaheads();
        for (int j = 0; j < engine->lookaheads.size(); ++j) {
            if ((a & (Anchor_FirstLookahead << j)) != 0
                && (lookaheadTables.at(j).at(w) != 0) == engine->lookaheads.at(j).negative)
                return false;
        }
    } else if ((a & Anchor_LookaheadMask) != 0) {
        for (int j = 0; j < engine->lookaheads.size(); ++j) {
            if ((a & (Anchor_FirstLookahead << j)) != 0) {
                const ZvRegExpLookaheadEntry &la = engine->lookaheads.at(j);
                ZvRegExpScanState sub;
                sub.steps = steps;
                sub.prepare(la.engine);
                sub.run(text + w, textLength - w, 0, true, true, caretPosition - w);
                if ((sub.results[0] == 0) == la.negative)
                    return false;
            }
        }
    }
    if ((a & Anchor_BackRefMask) != 0) {
        const int n = engine->backReferenceCount < MaxBackRefs ? engine->backReferenceCount : MaxBackRefs;
        for (int j = 1; j <= n; ++j) {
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
bool ZvRegExpScanState::anchorHolds(int i, int a, const int *begins)
{
    if ((a & Anchor_Alternation) == 0)
        return simpleAnchorHolds(i, a, begins);
    ZvVarLengthArray<int, 64> stack;
    stack.append(a);
    while (stack.size() > 0) {
        const int c = stack.data()[stack.size() - 1];
        stack.resize(stack.size() - 1);
        if ((c & Anchor_Alternation) != 0) {
            const ZvRegExpAnchorPair &p = engine->anchorPairs.at(c ^ Anchor_Alternation);
            stack.append(p.b);
            stack.append(p.a);
        } else if (simpleAnchorHolds(i, c, begins)) {
            return true;
        }
    }
    return false;
}

inline bool ZvRegExpEngine::stateAccepts(int state, ushort ch) const
{
    const int m = states.constData()[state].match;
    if (m < ClassBase)
        return (m == ch) || (!caseSensitive && lower(ushort(m)) == lower(ch));
    const ZvRegExpCharClass &cc = classes.constData()[m - ClassBase];
    if (caseSensitive)
        return cc.contains(ch);
    if (cc.negative())
        return cc.contains(lower(ch)) && cc.contains(ushort(ZvChar::toUpper(ch)));
    return cc.contains(lower(ch)) || cc.contains(ushort(ZvChar::toUpper(ch)));
}

zvuint64 ZvRegExpEngine::acceptingStates(zvuint64 candidates, ushort ch) const
{
    zvuint64 accepted = 0;
    for (zvuint64 rest = candidates; rest != 0; rest &= rest - 1) {
        const int st = __builtin_ctzll(rest);
        if (st != FinalState && stateAccepts(st, ch))
            accepted |= zvuint64(1) << st;
    }
    return accepted;
}

void ZvRegExpEngine::setupBitParallel()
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
bool ZvRegExpScanState::matchAtWithBitSets()
{
    const ZvRegExpEngine &e = *engine;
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
    // A step costs at most one unit per state; the steps the budget pays
    // for are counted out before, so that the loop stays as it was.
    const zvint64 perStep = 1 + e.states.size();
    const int last = steps->left >= perStep * (zvint64(room) + 1) ? room : int(steps->left / perStep) - 1;

    while (!stop && i <= last) {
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
        if (candidates != 0)
            next |= candidates & (ch < 256 ? accepts[ch] : e.acceptingStates(candidates, ch));
        if (next == finalBit)
            stop = true;
        cur = next;
        ++i;
        if (cur == 0)
            break;
    }

    steps->left -= i * perStep;
    if (last < room && i > last && !stop && cur != 0) {
        // Out of steps before the paths ended.
        steps->left = -1;
        steps->exhausted = true;
        found = -1;
    }
    matchLength = found;
    oneTestLength = i - 1;
    return found >= 0;
}

bool ZvRegExpScanState::spend(zvint64 n)
{
    steps->left -= n;
    if (steps->left < 0)
        steps->exhausted = true;
    return !steps->exhausted;
}

bool ZvRegExpScanState::matchAt()
{
    if (engine->bitParallel)
        return matchAtWithBitSets();
    const ZvRegExpEngine &e = *engine;
    const int slotCount = e.slotCount;
    const int *outStart = e.outStart.constData();
    const int *outTarget = e.outTarget.constData();
    const int *outAnchor = e.outAnchor.constData();
    const ZvRegExpState *states = e.states.constData();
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
        // Each state is paid for before its transitions are looked at, so
        // that one step of a large automaton cannot overrun the budget by
        // much; lookaheads tested meanwhile spend from the same budget.
        bool spent = !spend((zvint64(ncur) + sleepers.size()) * e.stepWeight);
        for (int j = 0; j < ncur && !spent; ++j) {
            const int cur = currentStack[j];
            if (!spend(zvint64(outStart[cur + 1] - outStart[cur]) * e.stepWeight)) {
                spent = true;
                break;
            }
            for (int k = outStart[cur]; k < outStart[cur + 1]; ++k) {
                const int next = outTarget[k];
                const int a = outAnchor[k];
                if (a != 0 && !anchorHolds(i, a, currentBegins + j * slotCount))
                    continue;

                int needSomeSleep = 0;
                bool inside;
                if (next == FinalState) {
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
                                    const int delta = (en == Infinity) ? i - b : en - b;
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
                    carryCaptures(e, k, cur, next, i, wBegin, wEnd, marks);
                    // A sleeping path has not arrived yet: it competes when it wakes.
                    if (!pushed && needSomeSleep == 0
                        && isBetterCapture(slotCount, wBegin, wEnd, nextBegins + m * slotCount,
                                           nextEnds + m * slotCount)) {
                        std::memcpy(nextBegins + m * slotCount, wBegin, rowBytes);
                        std::memcpy(nextEnds + m * slotCount, wEnd, rowBytes);
                    }
                }

                if (needSomeSleep > 0) {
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

        if (spent) {
            for (int j = 0; j < nnext; ++j)
                inNextIndex[nextStack[j]] = -1;
            matchLength = -1;
            break;
        }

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
            sleepers.removeAt(l);
        }

        for (int j = 0; j < nnext; ++j)
            inNextIndex[nextStack[j]] = -1;

        if (nnext == 1 && nextStack[0] == FinalState && sleepers.isEmpty())
            stop = true;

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

        if (ncur == 0 && sleepers.isEmpty())
            break;
    }

    sleepers.clear();
    oneTestLength = i - 1;
    return matchLength >= 0;
}

// ---- all start positions in one pass ----

bool ZvRegExpEngine::mayStartAt(ushort ch) const
{
    if (startsAnywhere)
        return true;
    if (ch < 256)
        return (firstUnitBits[ch >> 6] >> (ch & 63)) & 1;
    for (int k = outStart.at(InitialState); k < outStart.at(InitialState + 1); ++k) {
        if (stateAccepts(outTarget.at(k), ch))
            return true;
    }
    return false;
}

void ZvRegExpEngine::setupStartFilter()
{
    startsAnywhere = false;
    for (int w = 0; w < 4; ++w)
        firstUnitBits[w] = 0;
    if (!valid || needsStepBudget)
        return;
    for (int k = outStart.at(InitialState); k < outStart.at(InitialState + 1); ++k) {
        const int t = outTarget.at(k);
        if (t == FinalState) {
            startsAnywhere = true;
            return;
        }
        for (int ch = 0; ch < 256; ++ch) {
            if (stateAccepts(t, ushort(ch)))
                firstUnitBits[ch >> 6] |= zvuint64(1) << (ch & 63);
        }
    }
}

// The first position from `from` to `last` whose unit some path can begin
// with (conditions aside), or last + 1.
int ZvRegExpScanState::nextPossibleStart(int from, int last) const
{
    const ZvRegExpEngine &e = *engine;
    if (e.startsAnywhere)
        return from;
    int w = from;
    while (w <= last && w < textLength && !e.mayStartAt(text[w].unicode()))
        ++w;
    // At the end of the text only the final state could be reached.
    return w < textLength ? w : last + 1;
}

void ZvRegExpScanState::tabulateLookaheads()
{
    const int n = engine->lookaheads.size();
    lookaheadTables.resize(n);
    // Inside a lookahead of a run on a budget (one with back-references),
    // the tables are paid for too; once it is spent the run gives up anyway.
    const bool paid = steps == &ownSteps || spend((engine->matchSize + 1) * (zvint64(textLength) + 1));
    for (int j = 0; j < n; ++j) {
        if (paid)
            tabulateMatchStarts(*engine->lookaheads.at(j).engine, text, textLength, caretPosition,
                                &lookaheadTables[j]);
        else
            lookaheadTables[j].fill(0, textLength + 1);
    }
    lookaheadTablesReady = true;
}

// Whether any path from any start at or after startPosition reaches the
// final state: the states alone, without starts or captures.
bool ZvRegExpScanState::matchExists()
{
    const ZvRegExpEngine &e = *engine;
    const int *outStart = e.outStart.constData();
    const int *outTarget = e.outTarget.constData();
    const int *outAnchor = e.outAnchor.constData();
    const int first = startPosition;
    const int lastStart = textLength - e.minLength;
    startPosition = 0; // conditions are tested at text positions
    bool found = false;
    int ncur = 0;
    for (int w = first; w <= textLength && !found; ++w) {
        if (w <= lastStart) {
            if (ncur == 0) {
                w = nextPossibleStart(w, lastStart);
                if (w > lastStart)
                    break;
            }
            currentStack[ncur++] = InitialState;
        } else if (ncur == 0) {
            break;
        }
        const ushort ch = w < textLength ? text[w].unicode() : 0;
        int nnext = 0;
        for (int j = 0; j < ncur && !found; ++j) {
            const int cur = currentStack[j];
            for (int k = outStart[cur]; k < outStart[cur + 1]; ++k) {
                const int next = outTarget[k];
                if (next != FinalState && (w == textLength || inNextIndex[next] != -1 || !e.stateAccepts(next, ch)))
                    continue;
                if (outAnchor[k] != 0 && !anchorHolds(w, outAnchor[k], nullptr))
                    continue;
                if (next == FinalState) {
                    found = true;
                    break;
                }
                inNextIndex[next] = nnext;
                nextStack[nnext++] = next;
            }
        }
        for (int j = 0; j < nnext; ++j)
            inNextIndex[nextStack[j]] = -1;
        int *t = currentStack;
        currentStack = nextStack;
        nextStack = t;
        ncur = nnext;
    }
    startPosition = first;
    return found;
}

// The search of an engine without back-references, in one pass over the
// text: a path begins at every position that is tried, and each path carries
// where it began. Where paths meet in a state, the one that began first is
// kept, and among those that began together the one with the preferable
// captures, so the path kept from each start is the one the simulation from
// that start alone would keep. Conditions depend on the text position only,
// so a path that began earlier reaches whatever a later one reaches; when a
// later start's path is given up for it, that later start cannot be the
// leftmost match. Once a match is found, no new path begins and paths that
// began later are dropped; the earlier ones go on, as one of them may still
// reach the final state, and then its start is the leftmost. The match
// found is the one that trying the start positions one by one finds
// (position, length and captures), in time linear in the text.
bool ZvRegExpScanState::searchAllStarts()
{
    if (engine->bitParallel)
        return searchAllStartsWithBitSets();
    // Carrying capture rows costs several times a plain pass over the
    // states, so a text with no match at all is told apart by such a pass.
    if (engine->slotCount > 0 && !matchExists()) {
        matchLength = -1;
        return false;
    }
    const ZvRegExpEngine &e = *engine;
    const int slotCount = e.slotCount;
    const int *outStart = e.outStart.constData();
    const int *outTarget = e.outTarget.constData();
    const int *outAnchor = e.outAnchor.constData();
    const size_t rowBytes = size_t(slotCount) * sizeof(int);
    ZvVarLengthArray<uchar, 256> marks;

    const int first = startPosition;
    const int lastStart = textLength - e.minLength;
    // Anchors and captures are in text positions here.
    startPosition = 0;
    int best = -1;
    int bestEnd = -1;
    int ncur = 0;

    for (int w = first; w <= textLength; ++w) {
        if (best == -1 && w <= lastStart) {
            if (ncur == 0) {
                w = nextPossibleStart(w, lastStart);
                if (w > lastStart)
                    break;
            }
            // The newest path began last: it loses wherever it meets another.
            currentStack[ncur] = InitialState;
            currentStarts[ncur] = w;
            for (int s = 0; s < slotCount; ++s) {
                currentBegins[ncur * slotCount + s] = Infinity;
                currentEnds[ncur * slotCount + s] = Infinity;
            }
            ++ncur;
        } else if (ncur == 0) {
            break;
        }

        const ushort ch = w < textLength ? text[w].unicode() : 0;
        int nnext = 0;
        for (int j = 0; j < ncur; ++j) {
            const int cur = currentStack[j];
            const int began = currentStarts[j];
            for (int k = outStart[cur]; k < outStart[cur + 1]; ++k) {
                const int next = outTarget[k];
                // A state entered at the end of the text leads nowhere.
                if (next != FinalState && (w == textLength || !e.stateAccepts(next, ch)))
                    continue;
                const int a = outAnchor[k];
                if (a != 0 && !anchorHolds(w, a, currentBegins + j * slotCount))
                    continue;

                int m = inNextIndex[next];
                const bool pushed = (m == -1);
                if (!pushed && nextStarts[m] < began)
                    continue; // an earlier start holds the state
                int *wBegin;
                int *wEnd;
                if (pushed) {
                    m = nnext++;
                    nextStack[m] = next;
                    nextStarts[m] = began;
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
                    carryCaptures(e, k, cur, next, w, wBegin, wEnd, marks);
                }
                if (!pushed
                    && (nextStarts[m] > began
                        || isBetterCapture(slotCount, wBegin, wEnd, nextBegins + m * slotCount,
                                           nextEnds + m * slotCount))) {
                    nextStarts[m] = began;
                    if (slotCount > 0) {
                        std::memcpy(nextBegins + m * slotCount, wBegin, rowBytes);
                        std::memcpy(nextEnds + m * slotCount, wEnd, rowBytes);
                    }
                }
            }
        }

        const int finalIndex = inNextIndex[FinalState];
        if (finalIndex != -1) {
            // Only paths that began no later than the match kept so far go on.
            const int began = nextStarts[finalIndex];
            best = began;
            bestEnd = w;
            if (slotCount > 0) {
                std::memcpy(finalBegins, nextBegins + finalIndex * slotCount, rowBytes);
                std::memcpy(finalEnds, nextEnds + finalIndex * slotCount, rowBytes);
            }
        }

        // Keep the paths that may still matter, in order: none that began
        // after the match, nor (for the shortest match) those of its start.
        int kept = 0;
        for (int j = 0; j < nnext; ++j) {
            const int st = nextStack[j];
            inNextIndex[st] = -1;
            const int began = nextStarts[j];
            if (st == FinalState || (best != -1 && (began > best || (minimal && began == best))))
                continue;
            if (kept != j) {
                nextStack[kept] = st;
                nextStarts[kept] = began;
                if (slotCount > 0) {
                    std::memcpy(nextBegins + kept * slotCount, nextBegins + j * slotCount, rowBytes);
                    std::memcpy(nextEnds + kept * slotCount, nextEnds + j * slotCount, rowBytes);
                }
            }
            ++kept;
        }

        int *t = currentStack;
        currentStack = nextStack;
        nextStack = t;
        t = currentStarts;
        currentStarts = nextStarts;
        nextStarts = t;
        t = currentBegins;
        currentBegins = nextBegins;
        nextBegins = t;
        t = currentEnds;
        currentEnds = nextEnds;
        nextEnds = t;
        ncur = kept;
    }

    if (best == -1) {
        startPosition = first;
        matchLength = -1;
        return false;
    }
    startPosition = best;
    matchLength = bestEnd - best;
    for (int s = 0; s < slotCount; ++s) {
        if (finalBegins[s] != Infinity)
            finalBegins[s] -= best;
        if (finalEnds[s] != Infinity)
            finalEnds[s] -= best;
    }
    return true;
}

// The same search for automata run as bit sets (no captures, conditions or
// back-references): the paths that began at one position form one set of
// states, the sets are kept in the order of their starts, and a state
// reached by an earlier set is taken from the later ones.
bool ZvRegExpScanState::searchAllStartsWithBitSets()
{
    const ZvRegExpEngine &e = *engine;
    const zvuint64 *targets = e.bitTable.constData();
    const zvuint64 *accepts = targets + e.states.size();
    constexpr zvuint64 finalBit = zvuint64(1) << FinalState;
    constexpr zvuint64 initialBit = zvuint64(1) << InitialState;
    struct Group
    {
        int began;
        zvuint64 states;
        zvuint64 reachOf; // the states whose targets reach holds
        zvuint64 reach;
    };
    // The sets are disjoint and not empty, so there are at most 64.
    Group groups[64];
    int count = 0;
    const int first = startPosition;
    const int lastStart = textLength - e.minLength;
    int best = -1;
    int bestEnd = -1;

    const zvuint64 initialReach = targets[InitialState];
    for (int w = first; w <= textLength; ++w) {
        // A new path begins here while no match is found; it is processed
        // after the sets that began before it.
        bool begins = best == -1 && w <= lastStart;
        if (begins && count == 0) {
            w = nextPossibleStart(w, lastStart);
            if (w > lastStart)
                break;
        } else if (!begins && count == 0) {
            break;
        }
        if (count == 1 && groups[0].reachOf == groups[0].states && ((groups[0].reach | initialReach) & finalBit) == 0) {
            // One set that stays as it is, while the new paths die at once or
            // join it (a loop over a class): nothing changes but the position.
            const zvuint64 stay = groups[0].states;
            const zvuint64 reach = groups[0].reach;
            const zvuint64 either = reach | initialReach;
            while (w < textLength) {
                const ushort c = text[w].unicode();
                if (c >= 256)
                    break;
                const zvuint64 a = accepts[c];
                if ((either & a) != stay || (reach & a) != stay)
                    break;
                ++w;
            }
        }
        const bool atEnd = (w == textLength);
        const ushort ch = atEnd ? 0 : text[w].unicode();
        zvuint64 taken = 0;
        int kept = 0;
        for (int g = 0; g < count; ++g) {
            Group &group = groups[g];
            if (best != -1 && group.began > best)
                break; // later sets go, and all after them began later still
            if (group.states != group.reachOf) {
                zvuint64 reach = 0;
                for (zvuint64 rest = group.states; rest != 0; rest &= rest - 1)
                    reach |= targets[__builtin_ctzll(rest)];
                group.reach = reach;
                group.reachOf = group.states;
            }
            const zvuint64 reach = group.reach;
            if ((reach & finalBit) != 0 && (taken & finalBit) == 0) {
                best = group.began;
                bestEnd = w;
                taken |= finalBit;
                begins = false;
                if (minimal)
                    continue; // its shortest match is found
            }
            zvuint64 next = 0;
            if (!atEnd) {
                const zvuint64 candidates = reach & ~finalBit & ~taken;
                if (candidates != 0)
                    next = candidates & (ch < 256 ? accepts[ch] : e.acceptingStates(candidates, ch));
            }
            if (next == 0)
                continue;
            taken |= next;
            group.states = next;
            if (kept != g)
                groups[kept] = group;
            ++kept;
        }
        count = kept;
        if (begins) {
            if ((initialReach & finalBit) != 0 && (taken & finalBit) == 0) {
                best = w;
                bestEnd = w;
                if (minimal)
                    continue;
            }
            if (atEnd)
                continue;
            const zvuint64 candidates = initialReach & ~finalBit & ~taken;
            const zvuint64 next =
                    candidates == 0 ? 0 : candidates & (ch < 256 ? accepts[ch] : e.acceptingStates(candidates, ch));
            if (next != 0)
                groups[count++] = Group { w, next, initialBit, initialReach };
        }
    }

    if (best == -1) {
        matchLength = -1;
        return false;
    }
    startPosition = best;
    matchLength = bestEnd - best;
    return true;
}

// ---- start positions ----

bool ZvRegExpEngine::scanWithGoodString(ZvRegExpScanState &scan) const
{
    int k = scan.startPosition + goodEarlyStart;
    const ZvStringMatcher matcher(goodString.unicode(), goodString.length(),
                                  caseSensitive ? Vela::CaseSensitive : Vela::CaseInsensitive);
    while ((k = matcher.indexIn(scan.text, scan.textLength, k)) != -1) {
        const int from = k - goodLateStart;
        const int to = k - goodEarlyStart;
        if (from > scan.startPosition)
            scan.startPosition = from;
        while (scan.startPosition <= to) {
            if (scan.matchAt())
                return true;
            if (scan.gaveUp())
                return false;
            ++scan.startPosition;
        }
        ++k;
    }
    return false;
}

bool ZvRegExpEngine::scanWithBadCharacters(ZvRegExpScanState &scan) const
{
    int *slide = scan.slideTable;
    const int slideSize = scan.slideSize;
    int slideHead = 0;
    int slideNext = 0;
    const int lastPos = scan.textLength - minLength;
    std::memset(slide, 0, size_t(slideSize) * sizeof(int));

    // Skips due to the units already under the window.
    for (int i = 0; i < minLength; ++i) {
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

    if (scan.startPosition > lastPos)
        return false;

    for (;;) {
        if (++slideNext >= slideSize)
            slideNext = 0;
        if (slide[slideHead] > 0) {
            if (slide[slideHead] - 1 > slide[slideNext])
                slide[slideNext] = slide[slideHead] - 1;
            slide[slideHead] = 0;
        } else {
            if (scan.matchAt())
                return true;
            if (scan.gaveUp())
                return false;
        }

        if (scan.startPosition == lastPos)
            break;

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
