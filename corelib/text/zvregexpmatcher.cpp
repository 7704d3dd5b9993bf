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
inline bool isBetterCapture(int ncap, const int *begin1, const int *end1, const int *begin2, const int *end2)
{
    for (int i = 0; i < ncap; ++i) {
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

} // namespace

namespace VelaPrivate {
bool regExpIsWordChar(ushort ch)
{
    if (ch < 128)
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
    return ZvChar::isLetterOrNumber(ch) || ZvChar::isMark(ch);
}
} // namespace VelaPrivate

ZvRegExpScanState::~ZvRegExpScanState()
{
    std::free(bigArray);
}

void ZvRegExpScanState::release()
{
    std::free(bigArray);
    bigArray = nullptr;
    captured = nullptr;
    eng = nullptr;
}

void ZvRegExpScanState::prepare(const ZvRegExpEngine *engine)
{
    // An invalid engine never runs: it needs its results only.
    const int ns = engine->valid ? engine->s.size() : 0;
    const int ncap = engine->valid ? engine->ncap : 0;
    slideTabSize = engine->minl + 1 > 16 ? engine->minl + 1 : 16;
    capturedSize = 2 + 2 * engine->officialncap;
    const zvint64 numInts = zvint64(3 + 4 * ncap) * ns + 4 * ncap + slideTabSize + capturedSize;

    int *p = static_cast<int *>(std::realloc(bigArray, size_t(numInts) * sizeof(int)));
    ZV_CHECK_PTR(p);
    bigArray = p;
    inNextStack = p;
    p += ns;
    curStack = p;
    p += ns;
    nextStack = p;
    p += ns;
    curCapBegin = p;
    p += ncap * ns;
    nextCapBegin = p;
    p += ncap * ns;
    curCapEnd = p;
    p += ncap * ns;
    nextCapEnd = p;
    p += ncap * ns;
    tempCapBegin = p;
    p += ncap;
    tempCapEnd = p;
    p += ncap;
    capBegin = p;
    p += ncap;
    capEnd = p;
    p += ncap;
    slideTab = p;
    p += slideTabSize;
    captured = p;

    for (int i = 0; i < ns; ++i)
        inNextStack[i] = -1;
    for (int i = 0; i < capturedSize; ++i)
        captured[i] = -1;
    eng = engine;
}

void ZvRegExpScanState::run(const ZvChar *str, int length, int start, bool minimalMatch, bool oneTest,
                            int caretIndex)
{
    bool matched = false;
    if (eng->trivial && !oneTest) {
        pos = VelaPrivate::findString(ZvStringView(str ? str : nulUnit, str ? length : 0), start,
                                      ZvStringView(eng->goodStr),
                                      eng->cs ? Vela::CaseSensitive : Vela::CaseInsensitive);
        matchLen = eng->goodStr.length();
        matched = (pos != -1);
    } else {
        in = str ? str : nulUnit;
        pos = start;
        caretPos = caretIndex;
        len = str ? length : 0;
        minimal = minimalMatch;
        matchLen = 0;
        oneTestMatchedLen = 0;
        if (eng->valid && pos >= 0 && pos <= len) {
            if (oneTest) {
                matched = matchHere();
            } else if (pos <= len - eng->minl) {
                if (eng->caretAnchored)
                    matched = matchHere();
                else if (eng->useGoodStringHeuristic)
                    matched = eng->goodStringMatch(*this);
                else
                    matched = eng->badCharMatch(*this);
            }
        }
    }

    if (matched) {
        captured[0] = pos;
        captured[1] = matchLen;
        for (int j = 0; j < eng->officialncap; ++j) {
            const int slot = eng->captureForOfficialCapture.at(j);
            const int b = capBegin[slot];
            const int e = capEnd[slot];
            if (b == Infinity || e == Infinity) {
                captured[2 + 2 * j] = -1;
                captured[3 + 2 * j] = -1;
            } else {
                const int l = e - b;
                captured[2 + 2 * j] = l > 0 ? pos + b : 0;
                captured[3 + 2 * j] = l;
            }
        }
    } else {
        for (int j = 0; j < capturedSize; ++j)
            captured[j] = -1;
    }
}

bool ZvRegExpScanState::testSimpleAnchor(int i, int a, const int *capBeginRow)
{
    const int w = pos + i;
    if ((a & Anchor_Caret) != 0 && w != caretPos)
        return false;
    if ((a & Anchor_Dollar) != 0 && w != len)
        return false;
    if ((a & (Anchor_Word | Anchor_NonWord)) != 0) {
        const bool before = w > 0 && VelaPrivate::regExpIsWordChar(in[w - 1].unicode());
        const bool after = w < len && VelaPrivate::regExpIsWordChar(in[w].unicode());
        if ((a & Anchor_Word) != 0 && before == after)
            return false;
        if ((a & Anchor_NonWord) != 0 && before != after)
            return false;
    }
    if ((a & Anchor_LookaheadMask) != 0) {
        for (int j = 0; j < eng->ahead.size(); ++j) {
            if ((a & (Anchor_FirstLookahead << j)) != 0) {
                const ZvRegExpLookaheadEntry &la = eng->ahead.at(j);
                ZvRegExpScanState sub;
                sub.prepare(la.eng);
                sub.run(in + w, len - w, 0, true, true, caretPos - w);
                if ((sub.captured[0] == 0) == la.neg)
                    return false;
            }
        }
    }
    if ((a & Anchor_BackRefMask) != 0) {
        const int n = eng->nbrefs < MaxBackRefs ? eng->nbrefs : MaxBackRefs;
        for (int j = 1; j <= n; ++j) {
            if ((a & (Anchor_BackRef0Empty << j)) != 0) {
                if (capBeginRow[eng->captureForOfficialCapture.at(j - 1)] != Infinity)
                    return false;
            }
        }
    }
    return true;
}

// An alternation holds when either member does; members may be alternations
// themselves, walked with an explicit stack so that no nesting can overflow.
bool ZvRegExpScanState::testAnchor(int i, int a, const int *capBeginRow)
{
    if ((a & Anchor_Alternation) == 0)
        return testSimpleAnchor(i, a, capBeginRow);
    ZvVarLengthArray<int, 64> stack;
    stack.append(a);
    while (stack.size() > 0) {
        const int c = stack.data()[stack.size() - 1];
        stack.resize(stack.size() - 1);
        if ((c & Anchor_Alternation) != 0) {
            const ZvRegExpAnchorPair &p = eng->aa.at(c ^ Anchor_Alternation);
            stack.append(p.b);
            stack.append(p.a);
        } else if (testSimpleAnchor(i, c, capBeginRow)) {
            return true;
        }
    }
    return false;
}

inline bool ZvRegExpEngine::stateAccepts(int state, ushort ch) const
{
    const int m = s.constData()[state].match;
    if (m < ClassBase)
        return (m == ch) || (!cs && lower(ushort(m)) == lower(ch));
    const ZvRegExpCharClass &cc = cl.constData()[m - ClassBase];
    if (cs)
        return cc.contains(ch);
    if (cc.negative())
        return cc.contains(lower(ch)) && cc.contains(ushort(ZvChar::toUpper(ch)));
    return cc.contains(lower(ch)) || cc.contains(ushort(ZvChar::toUpper(ch)));
}

zvuint64 ZvRegExpEngine::acceptingStates(zvuint64 states, ushort ch) const
{
    zvuint64 accepted = 0;
    for (zvuint64 rest = states; rest != 0; rest &= rest - 1) {
        const int st = __builtin_ctzll(rest);
        if (st != FinalState && stateAccepts(st, ch))
            accepted |= zvuint64(1) << st;
    }
    return accepted;
}

void ZvRegExpEngine::setupBitParallel()
{
    const int ns = s.size();
    bitParallel = false;
    bitTable.clear();
    if (!valid || ns > 64 || ns <= FinalState || ncap != 0 || !ahead.isEmpty())
        return;
    for (int i = 0; i < ns; ++i) {
        if (i != FinalState && s.at(i).match < 0)
            return; // a back-reference
    }
    for (int k = 0; k < outAnchor.size(); ++k) {
        if (outAnchor.at(k) != 0)
            return;
    }
    bitTable.resize(ns + 256);
    zvuint64 *t = bitTable.data();
    zvuint64 all = 0;
    for (int i = 0; i < ns; ++i) {
        zvuint64 outs = 0;
        for (int k = outStart.at(i); k < outStart.at(i + 1); ++k)
            outs |= zvuint64(1) << outTarget.at(k);
        t[i] = outs;
        all |= zvuint64(1) << i;
    }
    for (int ch = 0; ch < 256; ++ch)
        t[ns + ch] = acceptingStates(all, ushort(ch));
    bitParallel = true;
}

// The same walk as matchHere for automata where no path carries captures or
// conditions: only which states are active matters, so each step is a few
// mask operations.
bool ZvRegExpScanState::matchHereBits()
{
    const ZvRegExpEngine &e = *eng;
    const zvuint64 *outs = e.bitTable.constData();
    const zvuint64 *accepts = outs + e.s.size();
    constexpr zvuint64 finalBit = zvuint64(1) << FinalState;
    const ZvChar *text = in + pos;
    const int room = len - pos;
    const bool minimalMatch = minimal;
    zvuint64 cur = zvuint64(1) << InitialState;
    int found = -1;
    int i = 0;
    bool stop = false;
    // The active set often stays the same for a while (a loop over "any").
    zvuint64 reachOf = cur;
    zvuint64 reach = outs[InitialState];

    while (!stop && i <= room) {
        const ushort ch = (i < room) ? text[i].unicode() : 0;
        if (cur != reachOf) {
            reach = 0;
            for (zvuint64 rest = cur; rest != 0; rest &= rest - 1)
                reach |= outs[__builtin_ctzll(rest)];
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

    matchLen = found;
    oneTestMatchedLen = i - 1;
    return found >= 0;
}

bool ZvRegExpScanState::matchHere()
{
    if (eng->bitParallel)
        return matchHereBits();
    const ZvRegExpEngine &e = *eng;
    const int ncap = e.ncap;
    const int *outStart = e.outStart.constData();
    const int *outTarget = e.outTarget.constData();
    const int *outAnchor = e.outAnchor.constData();
    const int *outReenter = e.outReenter.constData();
    const ZvRegExpState *states = e.s.constData();
    const ZvRegExpAtomInfo *atoms = e.f.constData();
    const bool cs = e.cs;
    const size_t rowBytes = size_t(ncap) * sizeof(int);
    ZvVarLengthArray<uchar, 256> marks;

    int ncur = 1;
    int nnext = 0;
    int i = 0;
    bool stop = false;

    matchLen = -1;
    oneTestMatchedLen = -1;
    curStack[0] = InitialState;
    for (int j = 0; j < ncap; ++j) {
        curCapBegin[j] = Infinity;
        curCapEnd[j] = Infinity;
    }

    const int room = len - pos;
    while (!stop && i <= room) {
        const ushort ch = (i < room) ? in[pos + i].unicode() : 0;
        for (int j = 0; j < ncur; ++j) {
            const int cur = curStack[j];
            const ZvRegExpState &scur = states[cur];
            for (int k = outStart[cur]; k < outStart[cur + 1]; ++k) {
                const int next = outTarget[k];
                const int a = outAnchor[k];
                if (a != 0 && !testAnchor(i, a, curCapBegin + j * ncap))
                    continue;

                int needSomeSleep = 0;
                bool inside;
                if (next == FinalState) {
                    matchLen = i;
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
                        if (bref >= 1 && bref <= ncap && bref <= e.captureForOfficialCapture.size()) {
                            const int slot = e.captureForOfficialCapture.at(bref - 1);
                            const int b = curCapBegin[j * ncap + slot];
                            const int en = curCapEnd[j * ncap + slot];
                            if (b != Infinity && pos + b < len) {
                                const ushort first = in[pos + b].unicode();
                                if (first == ch || (!cs && lower(first) == lower(ch))) {
                                    const int delta = (en == Infinity) ? i - b : en - b;
                                    if (delta <= len - (pos + i)) {
                                        inside = true;
                                        for (int l = 1; l < delta; ++l) {
                                            const ushort x = in[pos + b + l].unicode();
                                            const ushort y = in[pos + i + l].unicode();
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

                int m = inNextStack[next];
                const bool pushed = (m == -1);
                int *wBegin;
                int *wEnd;
                if (pushed) {
                    m = nnext++;
                    nextStack[m] = next;
                    inNextStack[next] = m;
                    wBegin = nextCapBegin + m * ncap;
                    wEnd = nextCapEnd + m * ncap;
                } else {
                    wBegin = tempCapBegin;
                    wEnd = tempCapEnd;
                }

                if (ncap > 0) {
                    std::memcpy(wBegin, curCapBegin + j * ncap, rowBytes);
                    std::memcpy(wEnd, curCapEnd + j * ncap, rowBytes);
                    int c = scur.atom;
                    int n = states[next].atom;
                    int p = -1;
                    const int r = outReenter[k];
                    if (r != 0) {
                        // Re-entering a group clears the captures inside it.
                        marks.resize(e.nf);
                        std::memset(marks.data(), 0, size_t(e.nf));
                        marks.data()[r] = 1;
                        for (int l = r + 1; l < e.nf; ++l) {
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
                    // A sleeping path has not arrived yet: it competes when it wakes.
                    if (!pushed && needSomeSleep == 0
                        && isBetterCapture(ncap, wBegin, wEnd, nextCapBegin + m * ncap, nextCapEnd + m * ncap)) {
                        std::memcpy(nextCapBegin + m * ncap, wBegin, rowBytes);
                        std::memcpy(nextCapEnd + m * ncap, wEnd, rowBytes);
                    }
                }

                if (needSomeSleep > 0) {
                    ZvVector<int> zzZ(2 + 2 * ncap);
                    int *z = zzZ.data();
                    z[0] = i + needSomeSleep;
                    z[1] = next;
                    if (ncap > 0) {
                        std::memcpy(z + 2, wBegin, rowBytes);
                        std::memcpy(z + 2 + ncap, wEnd, rowBytes);
                    }
                    // Only an entry this path pushed is taken back.
                    if (pushed) {
                        --nnext;
                        inNextStack[next] = -1;
                    }
                    sleeping.append(zzZ);
                }
            }
        }

        if (ncap > 0) {
            const int f = inNextStack[FinalState];
            if (f != -1) {
                std::memcpy(capBegin, nextCapBegin + f * ncap, rowBytes);
                std::memcpy(capEnd, nextCapEnd + f * ncap, rowBytes);
            }
        }

        for (int l = 0; l < sleeping.size();) {
            const ZvVector<int> &zzZ = sleeping.at(l);
            if (zzZ.at(0) != i) {
                ++l;
                continue;
            }
            const int next = zzZ.at(1);
            const int *zBegin = zzZ.constData() + 2;
            const int *zEnd = zBegin + ncap;
            int m = inNextStack[next];
            bool copyOver = true;
            if (m == -1) {
                m = nnext++;
                nextStack[m] = next;
                inNextStack[next] = m;
            } else {
                copyOver = isBetterCapture(ncap, nextCapBegin + m * ncap, nextCapEnd + m * ncap, zBegin, zEnd);
            }
            if (copyOver && ncap > 0) {
                std::memcpy(nextCapBegin + m * ncap, zBegin, rowBytes);
                std::memcpy(nextCapEnd + m * ncap, zEnd, rowBytes);
            }
            sleeping.removeAt(l);
        }

        for (int j = 0; j < nnext; ++j)
            inNextStack[nextStack[j]] = -1;

        if (nnext == 1 && nextStack[0] == FinalState && sleeping.isEmpty())
            stop = true;

        int *t = curStack;
        curStack = nextStack;
        nextStack = t;
        t = curCapBegin;
        curCapBegin = nextCapBegin;
        nextCapBegin = t;
        t = curCapEnd;
        curCapEnd = nextCapEnd;
        nextCapEnd = t;
        ncur = nnext;
        nnext = 0;
        ++i;

        if (ncur == 0 && sleeping.isEmpty())
            break;
    }

    sleeping.clear();
    oneTestMatchedLen = i - 1;
    return matchLen >= 0;
}

// ---- start positions ----

bool ZvRegExpEngine::goodStringMatch(ZvRegExpScanState &m) const
{
    int k = m.pos + goodEarlyStart;
    const ZvStringMatcher matcher(goodStr.unicode(), goodStr.length(),
                                  cs ? Vela::CaseSensitive : Vela::CaseInsensitive);
    while ((k = matcher.indexIn(m.in, m.len, k)) != -1) {
        const int from = k - goodLateStart;
        const int to = k - goodEarlyStart;
        if (from > m.pos)
            m.pos = from;
        while (m.pos <= to) {
            if (m.matchHere())
                return true;
            ++m.pos;
        }
        ++k;
    }
    return false;
}

bool ZvRegExpEngine::badCharMatch(ZvRegExpScanState &m) const
{
    int *slideTab = m.slideTab;
    const int slideTabSize = m.slideTabSize;
    int slideHead = 0;
    int slideNext = 0;
    const int lastPos = m.len - minl;
    std::memset(slideTab, 0, size_t(slideTabSize) * sizeof(int));

    // Skips due to the units already under the window.
    for (int i = 0; i < minl; ++i) {
        int sk = occ1[m.in[m.pos + i].unicode() % NumBadChars];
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
        if (sk > slideTab[k])
            slideTab[k] = sk;
    }

    if (m.pos > lastPos)
        return false;

    for (;;) {
        if (++slideNext >= slideTabSize)
            slideNext = 0;
        if (slideTab[slideHead] > 0) {
            if (slideTab[slideHead] - 1 > slideTab[slideNext])
                slideTab[slideNext] = slideTab[slideHead] - 1;
            slideTab[slideHead] = 0;
        } else {
            if (m.matchHere())
                return true;
        }

        if (m.pos == lastPos)
            break;

        const int sk = occ1[m.in[m.pos + minl].unicode() % NumBadChars];
        if (sk == Infinity) {
            slideTab[slideNext] = minl;
        } else if (sk > 0) {
            int k = slideNext + minl - sk;
            if (k >= slideTabSize)
                k -= slideTabSize;
            if (sk > slideTab[k])
                slideTab[k] = sk;
        }
        slideHead = slideNext;
        ++m.pos;
    }
    return false;
}
