// The regular-expression forms of string search, replacement, splitting and
// sections, and of the string list's filter.

#include "zvregexp.h"
#include "zvstring.h"
#include "zvstringlist.h"
#include "tools/zvvarlengtharray.h"
#include "tools/zvvector.h"

namespace {

// pos is the index of the backslash in the replacement text, len the units the reference takes up
// there (2 or 3), and no the group it names, from 1 to numCaptures.
struct BackRef
{
    int pos;
    int len;
    int no;
};

// The section's own text is what follows the separator: it starts at pos + sepLen and is len -
// sepLen units long, so len == sepLen marks an empty section.
struct Chunk
{
    int sepLen;
    int pos;
    int len; // the separator included
};

} // namespace

ZV_DECLARE_TYPEINFO(BackRef, ZV_PRIMITIVE_TYPE);
ZV_DECLARE_TYPEINFO(Chunk, ZV_PRIMITIVE_TYPE);

namespace {

// The back-references of a replacement text: "\N" and "\NN" naming one of
// numCaptures groups.
void findBackRefs(const ZvString &after, int numCaptures, ZvVarLengthArray<BackRef, 16> &refs)
{
    const ZvChar *ac = after.unicode();
    const int al = after.length();
    for (int i = 0; i < al - 1; ++i) {
        if (ac[i] != ZvChar('\\'))
            continue;
        const int no = ac[i + 1].digitValue();
        // "\0", a group the pattern lacks, and a backslash before anything but a digit stay in the
        // replacement as literal text.
        if (no <= 0 || no > numCaptures)
            continue;
        BackRef r { i, 2, no };
        const int second = (i + 2 < al) ? ac[i + 2].digitValue() : -1;
        // Two digits win when such a group exists: "\12" is group 12 with twelve captures, but
        // group 1 followed by a literal "2" with five.
        if (second >= 0 && no * 10 + second <= numCaptures) {
            r.no = no * 10 + second;
            r.len = 3;
        }
        refs.append(r);
        // Stepping over the reference keeps refs ascending and free of overlap, which replace()
        // needs when it copies the text between them.
        i += r.len - 1;
    }
}

} // namespace

int ZvString::indexOf(const ZvRegExp &rx, int from) const
{
    // The search runs on a copy, so matched length and captures are not left in the caller's
    // object; the non-const overload below does leave them there.
    ZvRegExp rx2(rx);
    return rx2.indexIn(*this, from);
}

int ZvString::indexOf(ZvRegExp &rx, int from) const
{
    return rx.indexIn(*this, from);
}

bool ZvString::contains(const ZvRegExp &rx) const
{
    return indexOf(rx, 0) != -1;
}

ZvString &ZvString::replace(const ZvRegExp &rx, const ZvString &after)
{
    ZvRegExp rx2(rx);
    // An empty string goes on only if the pattern can match empty text.
    if (isEmpty() && rx2.indexIn(*this) == -1)
        return *this;
    // Every match is found in the text as it was and the result is built
    // once: rebuilding the whole text after each match (or each batch of
    // them) made a replacement over a long text quadratic. The replacement
    // is copied first, as it may be this string.
    const ZvString source = *this;
    const ZvString afterCopy = after;
    const int numCaptures = rx2.captureCount();
    ZvVarLengthArray<BackRef, 16> refs;
    if (numCaptures > 0)
        findBackRefs(afterCopy, numCaptures, refs);
    const ZvChar *units = source.constData();
    const int sourceLength = source.size();

    ZvString result;
    int index = 0;
    int copyStart = 0;
    bool matched = false;
    ZvRegExp::CaretRule caretMode = ZvRegExp::CaretAtStringStart;
    // The end position itself is searched too, so that an empty match behind the last unit counts.
    while (index <= sourceLength) {
        index = rx2.indexIn(source, index, caretMode);
        if (index == -1)
            break;
        if (!matched) {
            // Room for the text and one replacement: most results grow
            // little, and the appends double it when one grows much.
            result.reserve(sourceLength + afterCopy.size());
            matched = true;
        }
        const int ml = rx2.matchedLength();
        // Copies the text between the previous match and this one. For a pattern matching empty
        // text, "ab" with "-" matches at 0, 1 and 2 and becomes "-a-b-": the unit stepped over
        // below is copied here on the next round.
        result.append(units + copyStart, index - copyStart);
        if (refs.isEmpty()) {
            result.append(afterCopy);
        } else {
            int from = 0;
            for (int j = 0; j < refs.size(); ++j) {
                const BackRef &r = refs.data()[j];
                result.append(afterCopy.constData() + from, r.pos - from);
                // cap() refers to the latest match, so the captures must be taken before the next
                // indexIn().
                result.append(rx2.cap(r.no));
                from = r.pos + r.len;
            }
            result.append(afterCopy.constData() + from, afterCopy.size() - from);
        }
        copyStart = index + ml;
        // An empty match must still advance by one unit, or the same one would be found for ever.
        index += ml ? ml : 1;
        caretMode = ZvRegExp::CaretMatchesNowhere;
    }
    if (!matched)
        return *this;
    result.append(units + copyStart, sourceLength - copyStart);
    *this = result;
    return *this;
}

zvint64 ZvString::replacedLength(const ZvRegExp &rx, const ZvString &after) const
{
    ZvRegExp rx2(rx);
    ZvVarLengthArray<BackRef, 16> refs;
    findBackRefs(after, rx2.captureCount(), refs);
    zvint64 length = size();
    int index = 0;
    while (index <= size()) {
        index = rx2.indexIn(*this, index);
        if (index == -1)
            break;
        const int ml = rx2.matchedLength();
        // Each match swaps ml units for the replacement, and each reference in it swaps its own
        // length for that of its capture. Replacing "(a)" by "\1\1" in "ab" gives 2 + (4 - 1) + 2
        // * (1 - 2) = 3, the length of "aab".
        length += after.length() - ml;
        for (const BackRef &r : refs)
            length += rx2.cap(r.no).length() - r.len;
        index += ml ? ml : 1;
    }
    return length;
}

ZvStringList ZvString::split(const ZvRegExp &sep, ZvFlags<Vela::SplitBehaviorFlags> behavior) const
{
    ZvRegExp rx2(sep);
    ZvStringList list;
    const bool keepEmpty = !(behavior & Vela::SkipEmptyParts);
    int start = 0;
    int extra = 0;
    int end;
    while ((end = rx2.indexIn(*this, start + extra)) != -1) {
        const int matchedLen = rx2.matchedLength();
        if (start != end || keepEmpty)
            list.append(mid(start, end - start));
        start = end + matchedLen;
        // After an empty match only the search moves on a unit; start stays, so that unit still
        // goes into the next part.
        extra = (matchedLen == 0) ? 1 : 0;
    }
    // The text behind the last separator, or the whole string if nothing matched.
    if (start != size() || keepEmpty)
        list.append(mid(start, -1));
    return list;
}

ZvString ZvString::section(const ZvRegExp &reg, int start, int end, ZvFlags<SectionFlag> flags) const
{
    ZvRegExp sep(reg);
    // The flag decides the case sensitivity here, overriding whatever reg was set to.
    sep.setCaseSensitivity((flags & SectionCaseInsensitiveSeps) ? Vela::CaseInsensitive : Vela::CaseSensitive);

    // Each chunk begins with the separator before it.
    ZvVector<Chunk> chunks;
    const int n = size();
    int m = 0;
    int lastM = 0;
    int lastLen = 0;
    while ((m = sep.indexIn(*this, m)) != -1) {
        // A chunk can be closed only once the next separator is found. "a,b,c" split at "," gives,
        // as sepLen, pos, len: 0,0,1 then 1,1,2 then 1,3,2.
        chunks.append(Chunk { lastLen, lastM, m - lastM });
        lastM = m;
        lastLen = sep.matchedLength();
        m += lastLen > 0 ? lastLen : 1;
    }
    chunks.append(Chunk { lastLen, lastM, n - lastM });

    const int k = chunks.size();
    const bool skipEmpty = flags.testFlag(SectionSkipEmpty);
    // Negative indexes count back from this total, which leaves out empty sections when they are
    // skipped: in "a,,b" it is then 2, and -1 becomes section 1, the "b".
    int total = k;
    if (skipEmpty) {
        for (int i = 0; i < k; ++i) {
            if (chunks.at(i).len == chunks.at(i).sepLen)
                --total;
        }
    }
    if (start < 0)
        start += total;
    if (end < 0)
        end += total;
    if (start >= k || end < 0 || start > end)
        return ZvString();

    ZvString ret;
    int x = 0;
    int firstI = -1;
    int lastI = -1;
    // i numbers the chunks and x the sections. A skipped empty chunk does not advance x, so
    // several chunks can share a number and firstI and lastI end on the last of them.
    for (int i = 0; x <= end && i < k; ++i) {
        const Chunk &c = chunks.at(i);
        const bool empty = (c.len == c.sepLen);
        if (x >= start) {
            if (x == start)
                firstI = i;
            if (x == end)
                lastI = i;
            // Later chunks bring their leading separator along, so the separators between sections
            // come back exactly as they stood in the text.
            if (x != start)
                ret += mid(c.pos, c.len);
            else
                ret += mid(c.pos + c.sepLen, c.len - c.sepLen);
        }
        if (!empty || !skipEmpty)
            ++x;
    }
    if ((flags & SectionIncludeLeadingSep) && firstI >= 0) {
        const Chunk &c = chunks.at(firstI);
        ret.insert(0, mid(c.pos, c.sepLen));
    }
    // A trailing separator is stored at the front of the following chunk, so the last chunk has
    // none to add.
    if ((flags & SectionIncludeTrailingSep) && lastI >= 0 && lastI < k - 1) {
        const Chunk &c = chunks.at(lastI + 1);
        ret += mid(c.pos, c.sepLen);
    }
    return ret;
}

namespace VelaPrivate {

ZvStringList ZvStringList_filter(const ZvStringList *list, const ZvRegExp &rx)
{
    ZvStringList res;
    for (int i = 0; i < list->size(); ++i) {
        const ZvString &s = list->at(i);
        if (s.contains(rx))
            res.append(s);
    }
    return res;
}

} // namespace VelaPrivate
