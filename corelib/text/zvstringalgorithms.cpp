// Trimming, simplifying, splitting and sections of strings and references.
#include "zvstring.h"
#include "zvstringlist.h"
#include "zvstringref.h"

#include "tools/zvarraydata.h"
#include "tools/zvvector.h"

#include <cstring>

namespace {

inline bool isWhiteSpace(ZvChar c) noexcept
{
    // Every trimming and simplifying routine below asks this one question, so they all agree on
    // what white space is.
    return c.isSpace();
}

// Shrinks [*begin, *end) past white space: the end first, then the start.
inline void trimRange(const ZvChar **begin, const ZvChar **end) noexcept
{
    // Taking the end first brings an all-white range to rest at its original start. The begin <
    // end test comes before each dereference, so an empty or null range is never read.
    while (*begin < *end && isWhiteSpace((*end)[-1]))
        --*end;
    while (*begin < *end && isWhiteSpace(**begin))
        ++*begin;
}

// Cuts the units of source at sep. Parts come from `mid` of the source (a
// ZvString or a ZvStringRef), so empty and null parts follow its rules.
template <typename Result, typename Source>
Result splitText(const Source &source, ZvStringView text, ZvStringView sep, ZvFlags<Vela::SplitBehaviorFlags> behavior,
                 Vela::CaseSensitivity cs)
{
    Result list;
    // SkipEmptyParts is the only behavior flag looked at here. The parts are located in text but
    // cut from source, so both must cover the same units or the positions would not match.
    const bool keepEmpty = !behavior.testFlag(Vela::SkipEmptyParts);
    const int length = text.length();
    const int m = sep.length();
    int start = 0;
    int extra = 0;
    int end;
    // An empty separator matches at every position: step over the match just
    // found so that every unit becomes a part.
    while ((end = VelaPrivate::findString(text, start + extra, sep, cs)) != -1) {
        // For "a,,b" cut at "," the matches are at 1 and 2. The second finds start == end == 2,
        // which is an empty part, kept or dropped by the flag.
        if (start != end || keepEmpty)
            list.append(source.mid(start, end - start));
        // With an empty separator start stays on the match and only extra moves the search on.
        // After a match at 0 the next search begins at 1 while the next part still begins at 0;
        // without extra the loop would find position 0 forever.
        start = end + m;
        extra = (m == 0 ? 1 : 0);
    }
    // The tail after the last separator is a part as well. "a," leaves start == length == 2, so it
    // ends in an empty part when those are kept.
    if (start != length || keepEmpty)
        list.append(source.mid(start, -1));
    return list;
}

} // namespace

// ---- views and references ----

ZvStringView VelaPrivate::trimmed(ZvStringView s) noexcept
{
    const ZvChar *begin = s.begin();
    const ZvChar *end = s.end();
    trimRange(&begin, &end);
    return ZvStringView(begin, end - begin);
}

ZvVector<ZvStringRef> ZvStringRef::split(const ZvString &sep, ZvFlags<Vela::SplitBehaviorFlags> behavior,
                                         Vela::CaseSensitivity cs) const
{
    return splitText<ZvVector<ZvStringRef>>(*this, ZvStringView(unicode(), m_size), ZvStringView(sep), behavior, cs);
}

ZvVector<ZvStringRef> ZvStringRef::split(ZvChar sep, ZvFlags<Vela::SplitBehaviorFlags> behavior,
                                         Vela::CaseSensitivity cs) const
{
    return splitText<ZvVector<ZvStringRef>>(*this, ZvStringView(unicode(), m_size), ZvStringView(&sep, 1), behavior,
                                            cs);
}

// ---- ZvString ----

ZvString &ZvString::append(const ZvStringRef &r)
{
    // Resizing this string could move or change the block that r points into, so a reference into
    // the string itself must not take the resize-and-copy path below.
    if (r.string() == this) {
        // insert() copies units that lie in this string's own block first.
        insert(size(), r.unicode(), r.size());
        return *this;
    }
    if (!r.string() || r.string()->isNull())
        return *this;
    const int oldSize = size();
    // The old size is read before the resize because it is the offset where the new units go.
    resize(oldSize + r.size());
    if (r.size() > 0)
        std::memcpy(static_cast<void *>(d->data() + oldSize), r.unicode(), size_t(r.size()) * sizeof(ZvChar));
    return *this;
}

// An n beyond the size also gives the whole string. The reference holds this string's address, so
// it is usable only while the string object lives.
ZvStringRef ZvString::leftRef(int n) const
{
    // n taken as unsigned: a negative n means the whole string.
    return ZvStringRef(this, 0, uint(n) < uint(size()) ? n : size());
}

ZvStringRef ZvString::midRef(int position, int n) const
{
    return ZvStringRef(this, 0, size()).mid(position, n);
}

ZvString ZvString::trimmed_helper(const ZvString &str)
{
    if (str.isEmpty())
        return str;
    const ZvChar *begin = str.cbegin();
    const ZvChar *end = str.cend();
    trimRange(&begin, &end);
    // Nothing was cut, so the argument itself is returned and no new string is built from its
    // units.
    if (begin == str.cbegin() && end == str.cend())
        return str;
    return ZvString(begin, int(end - begin));
}

ZvString ZvString::simplified_helper(const ZvString &str)
{
    if (str.isEmpty())
        return str;
    const ZvChar *src = str.cbegin();
    const ZvChar *const srcEnd = str.cend();
    // The output can't outgrow the input: each unit written, blank or not, stands for at least one
    // unit read.
    ZvString result(str.size(), Vela::Uninitialized);
    ZvChar *const dstBegin = result.data();
    ZvChar *dst = dstBegin;
    // Stays true while every replaced run was exactly one blank.
    bool unmodified = true;
    for (;;) {
        while (src != srcEnd && isWhiteSpace(*src))
            ++src;
        while (src != srcEnd && !isWhiteSpace(*src))
            *dst++ = *src++;
        if (src == srcEnd)
            break;
        // The length alone can't show a change: "a\tb" becomes "a b", also three units long, and
        // only this flag tells that the tab was replaced.
        if (src->unicode() != ' ')
            unmodified = false;
        *dst++ = ZvChar(' ');
        ++src;
        while (src != srcEnd && isWhiteSpace(*src)) {
            unmodified = false;
            ++src;
        }
    }
    // A trailing run has left one blank, since a run is written as a single one. The first test
    // keeps dst[-1] inside the buffer when the input was all white space and nothing was written.
    if (dst > dstBegin && dst[-1].unicode() == ' ')
        --dst;
    const int newLength = int(dst - dstBegin);
    if (newLength == str.size() && unmodified)
        return str;
    result.resize(newLength);
    return result;
}

ZvStringList ZvString::split(const ZvString &sep, ZvFlags<Vela::SplitBehaviorFlags> behavior,
                             Vela::CaseSensitivity cs) const
{
    return splitText<ZvStringList>(*this, ZvStringView(constData(), size()), ZvStringView(sep), behavior, cs);
}

// The separator view points at the parameter itself, which lives until the call returns; the parts
// are taken from the string and not from sep.
ZvStringList ZvString::split(ZvChar sep, ZvFlags<Vela::SplitBehaviorFlags> behavior, Vela::CaseSensitivity cs) const
{
    return splitText<ZvStringList>(*this, ZvStringView(constData(), size()), ZvStringView(&sep, 1), behavior, cs);
}

ZvVector<ZvStringRef> ZvString::splitRef(ZvChar sep, ZvFlags<Vela::SplitBehaviorFlags> behavior,
                                         Vela::CaseSensitivity cs) const
{
    return ZvStringRef(this, 0, size()).split(sep, behavior, cs);
}

ZvString ZvString::section(const ZvString &sep, int start, int end, ZvFlags<SectionFlag> flags) const
{
    // Empty parts are kept even under SectionSkipEmpty, so that an index i still tells how many
    // separators lie before and after a part.
    const ZvVector<ZvStringRef> sections =
        ZvStringRef(this, 0, size())
            .split(sep, Vela::KeepEmptyParts,
                   flags.testFlag(SectionCaseInsensitiveSeps) ? Vela::CaseInsensitive : Vela::CaseSensitive);
    const int k = sections.size();
    const bool skipEmpty = flags.testFlag(SectionSkipEmpty);
    int counted = k;
    if (skipEmpty) {
        for (const ZvStringRef &part : sections) {
            if (part.isEmpty())
                --counted;
        }
    }
    // Negative positions count from the end: with three parts, -1 becomes 2. Under
    // SectionSkipEmpty only non-empty parts count, so for ",a,,b" -1 becomes 1 and selects "b".
    if (start < 0)
        start += counted;
    if (end < 0)
        end += counted;
    if (start >= k || end < 0 || start > end)
        return ZvString();

    ZvString ret;
    // A start that is still negative never equals x, so first stays negative and no leading
    // separator is added. Likewise an end of k or more leaves last past the final index, and no
    // trailing one is added.
    int first = start;
    int last = end;
    for (int x = 0, i = 0; x <= end && i < k; ++i) {
        const ZvStringRef &part = sections.at(i);
        if (x >= start) {
            if (x == start)
                first = i;
            if (x == end)
                last = i;
            // The i > 0 test matters when start is still negative, as x > start then holds for the
            // very first part. The separator is inserted as the caller spelled it, even if a
            // case-insensitive match found other letters.
            if (x > start && i > 0)
                ret.append(sep);
            ret.append(part);
        }
        // A skipped empty part doesn't advance x, yet its separator has been appended if x is past
        // start. Fields 0 to 1 of "a,,b" therefore come back as "a,,b".
        if (!skipEmpty || !part.isEmpty())
            ++x;
    }
    if (flags.testFlag(SectionIncludeLeadingSep) && first > 0)
        ret.insert(0, sep);
    if (flags.testFlag(SectionIncludeTrailingSep) && last < k - 1)
        ret.append(sep);
    return ret;
}
