/*
 * Implements a string that is a window, an offset and a length, into a ZvString that other strings
 * may share, and the list type built on it. Comparing, searching and slicing work on the window
 * without copying units. Appending and prepending go through extendBuffer, which grows the buffer
 * in place when nobody else holds it and it has room, and otherwise builds a new one. A string can
 * cache its hash, so code that changes the units has to reset it to NoHash. The list functions
 * compare entries by their units and use a set of strings where scanning would cost too much.
 */
#include "library/prostring.h"

#include "serialization/zvtextstream.h"
#include "tools/zvset.h"

#include <cstring>
#include <utility>

namespace {

inline void copyUnits(ZvChar *dst, const ZvChar *src, int n)
{
    // An empty string may have a null pointer, which memcpy must not be given even for zero units.
    if (n > 0)
        std::memcpy(static_cast<void *>(dst), src, size_t(n) * sizeof(ZvChar));
}

inline ZvChar *widenLatin1(ZvChar *dst, const char *src, int n)
{
    // The step through uchar prevents sign extension: where char is signed, byte 0xe9 would
    // otherwise become 0xffe9 instead of 0x00e9.
    for (int i = 0; i < n; ++i)
        *dst++ = ZvChar(ushort(uchar(src[i])));
    return dst;
}

} // namespace

// ---- construction ----

ProString::ProString(const ZvString &str)
    : m_string(str), m_offset(0), m_length(str.size()), m_file(0), m_hash(NoHash)
{
}

// Shares the whole string behind ref and takes over its position as the offset. A ref without a
// string becomes an empty window on a null string.
ProString::ProString(const ZvStringRef &ref)
    : m_string(ref.string() ? *ref.string() : ZvString()),
      m_offset(ref.string() ? ref.position() : 0),
      m_length(ref.size()),
      m_file(0),
      m_hash(NoHash)
{
}

ProString::ProString(const char *latin1)
    : m_string(ZvString::fromLatin1(latin1)), m_offset(0), m_length(m_string.size()), m_file(0), m_hash(NoHash)
{
}

ProString::ProString(const ZvString &str, int offset, int length, int file)
    : m_string(str), m_offset(offset), m_length(length), m_file(file), m_hash(NoHash)
{
    ZV_ASSERT(offset >= 0 && length >= 0 && offset + length <= str.size());
}

// The hash is taken as given and not checked. It must be what hash(p, n) yields for the same
// units, or equal names would no longer be found under one hash.
ProString::ProString(const ZvString &str, int offset, int length, int file, uint hash)
    : m_string(str), m_offset(offset), m_length(length), m_file(file), m_hash(hash)
{
    ZV_ASSERT(offset >= 0 && length >= 0 && offset + length <= str.size());
}

ProVarName::ProVarName(const ZvString &str) : ProString(str)
{
    m_hash = hash(constData(), m_length);
}

ProVarName::ProVarName(const char *latin1) : ProString(latin1)
{
    m_hash = hash(constData(), m_length);
}

ProVarName::ProVarName(const ProString &str) : ProString(str)
{
    hash();
}

// Replaces the text and drops the cached hash; the file id stays as it was, as it does in clear().
void ProString::setValue(const ZvString &str)
{
    m_string = str;
    m_offset = 0;
    m_length = str.size();
    m_hash = NoHash;
}

// Swaps the window for a copy of just its units, so this string no longer keeps the larger text
// alive. The units are the same, so a cached hash stays right.
void ProString::ownUnits()
{
    // Never null: a slice of a text, even an empty one, is a string.
    m_string = m_length ? ZvString(constData(), m_length) : ZvString::fromLatin1("");
    // Has to follow the copy, because constData() reads through the offset.
    m_offset = 0;
}

void ProString::clear()
{
    m_string.clear();
    m_offset = 0;
    m_length = 0;
    m_hash = NoHash;
}

// ---- hashing ----

uint ProString::hash(const ZvChar *p, int n)
{
    // For "ab" this gives 97 * 16 + 98 = 1650. Token texts store hashes that readHashedNameToken
    // takes as they are, so a change to the formula must also reach whatever writes those tokens.
    uint h = 0;
    for (int i = 0; i < n; ++i) {
        h = (h << 4) + p[i].unicode();
        // Folds the top four bits back into bits 5 to 8 before they are masked off. As h stays
        // within 28 bits, the next shift by four pushes none out.
        h ^= (h & 0xf0000000u) >> 23;
        h &= 0x0fffffffu;
    }
    return h;
}

// ---- conversion ----

ZvString ProString::slicedString() const
{
    return m_string.mid(m_offset, m_length);
}

const ZvString &ProString::toRawString(ZvString &scratch) const
{
    // scratch borrows the units instead of copying them, so it can be used only while this
    // string's buffer lives and stays unchanged.
    scratch.setRawData(constData(), m_length);
    return scratch;
}

ProString ProString::mid(int off, int len) const
{
    ZV_ASSERT(off >= 0);
    ProString ret(*this);
    // The copied hash belongs to the full text, not to the part.
    ret.m_hash = NoHash;
    if (off > m_length)
        off = m_length;
    ret.m_offset += off;
    // As unsigned, a len of -1 is larger than what is left and means the rest. With 10 units and
    // off 4, len -1 gives 6 and len 3 gives 3.
    ret.m_length = uint(m_length - off) < uint(len) ? m_length - off : len;
    return ret;
}

// ---- comparison and search ----

bool ProString::operator==(const ProString &other) const
{
    // Equal lengths are established first, so the comparison stays inside both windows. The file
    // id plays no part in equality.
    return m_length == other.m_length && ucstrncmp(constData(), other.constData(), size_t(m_length)) == 0;
}

bool ProString::operator==(const ZvString &other) const
{
    return m_length == other.size() && ucstrncmp(constData(), other.constData(), size_t(m_length)) == 0;
}

bool ProString::operator==(const ZvStringRef &other) const
{
    return m_length == other.size() && ucstrncmp(constData(), other.unicode(), size_t(m_length)) == 0;
}

bool ProString::operator==(ZvLatin1String other) const
{
    return m_length == other.size()
        && ucstrncmp(constData(), reinterpret_cast<const uchar *>(other.latin1()), size_t(m_length)) == 0;
}

int ProString::compare(const ProString &other, Vela::CaseSensitivity cs) const
{
    return ZvString::compare_helper(constData(), m_length, other.constData(), other.m_length, cs);
}

bool ProString::startsWith(const ProString &s, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::startsWith(toStringView(), s.toStringView(), cs);
}

bool ProString::startsWith(ZvLatin1String s, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::startsWith(toStringView(), s, cs);
}

bool ProString::startsWith(ZvChar c, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::startsWith(toStringView(), c, cs);
}

bool ProString::endsWith(const ProString &s, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::endsWith(toStringView(), s.toStringView(), cs);
}

bool ProString::endsWith(ZvLatin1String s, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::endsWith(toStringView(), s, cs);
}

bool ProString::endsWith(ZvChar c, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::endsWith(toStringView(), c, cs);
}

int ProString::indexOf(ZvChar c, int from, Vela::CaseSensitivity cs) const
{
    // The search runs on a view of the window, so from and the result count from its first unit,
    // not from the start of m_string.
    return VelaPrivate::findChar(toStringView(), from, c, cs);
}

int ProString::indexOf(const ZvString &s, int from, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::findString(toStringView(), from, ZvStringView(s), cs);
}

int ProString::indexOf(const char *latin1, int from, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::findString(toStringView(), from, ZvLatin1String(latin1), cs);
}

int ProString::lastIndexOf(ZvChar c, int from, Vela::CaseSensitivity cs) const
{
    return VelaPrivate::lastIndexOf(toStringView(), from, c, cs);
}

// ---- growing in place ----

ZvChar *ProString::extendBuffer(int extraLen, int thisTarget, int extraTarget)
{
    // A static string reports itself shared, so it never gets here; a raw
    // view has no capacity.
    if (m_string.isDetached() && m_length + extraLen <= m_string.capacity()) {
        // Reserving what is already there only marks it, so the resize below
        // neither shrinks nor moves the block.
        m_string.reserve(m_string.capacity());
        // Other slices may share a block, and writing into it would change their text; the
        // isDetached() test above rules that out.
        ZvChar *ptr = m_string.data();
        // The old and new places can overlap, hence memmove. It must come before the resize, which
        // may cut the string shorter than where the window used to end.
        if (m_offset != thisTarget && m_length > 0)
            std::memmove(static_cast<void *>(ptr + thisTarget), ptr + m_offset, size_t(m_length) * sizeof(ZvChar));
        m_offset = 0;
        m_length += extraLen;
        m_string.resize(m_length);
        m_hash = NoHash;
        // The extraLen units from here on hold no meaningful text yet; the caller must fill them
        // all.
        return m_string.data() + extraTarget;
    }
    ZvString neu(m_length + extraLen, Vela::Uninitialized);
    ZvChar *ptr = neu.data();
    copyUnits(ptr + thisTarget, constData(), m_length);
    *this = ProString(neu);
    // neu and m_string share one block, so ptr points at the units of this string too.
    return ptr + extraTarget;
}

ProString &ProString::prepend(const ProString &other)
{
    if (&other == this) {
        // The growth below would rewrite the source while reading it.
        const ProString copy(other);
        return prepend(copy);
    }
    if (other.m_length) {
        if (!m_length) {
            *this = other;
        } else {
            // Asks for room in front. With "cde" here and "ab" in other, the old units move to
            // index 2 and ptr is index 0 of the five.
            ZvChar *ptr = extendBuffer(other.m_length, other.m_length, 0);
            copyUnits(ptr, other.constData(), other.m_length);
            if (!m_file)
                m_file = other.m_file;
        }
    }
    return *this;
}

ProString &ProString::append(const char *latin1, int n)
{
    if (n > 0) {
        // m_length is passed by value before extendBuffer raises it, so ptr is the old end of the
        // text.
        ZvChar *ptr = extendBuffer(n, 0, m_length);
        widenLatin1(ptr, latin1, n);
    }
    return *this;
}

ProString &ProString::append(const ProString &other, bool *pending)
{
    // Without the copy, extendBuffer would already have raised other.m_length when the units are
    // copied: "ab" appended to itself would write four units into room for two.
    if (&other == this) {
        const ProString copy(other);
        return append(copy, pending);
    }
    if (other.m_length) {
        if (!m_length) {
            *this = other;
        } else {
            ZvChar *ptr;
            // A false *pending means that a space is due before the next piece; true, or a null
            // pointer, joins directly. Appending "b" to "a" with false gives "a b" and sets it to
            // true, so a following "c" gives "a bc".
            if (pending && !*pending) {
                ptr = extendBuffer(1 + other.m_length, 0, m_length);
                *ptr++ = ZvChar(ushort(' '));
            } else {
                ptr = extendBuffer(other.m_length, 0, m_length);
            }
            copyUnits(ptr, other.constData(), other.m_length);
            if (other.m_file)
                m_file = other.m_file;
        }
        // Not reached for an empty other, so a space still due waits for the next piece that has
        // units.
        if (pending)
            *pending = true;
    }
    return *this;
}

ProString &ProString::append(const ProStringList &other, bool *pending, bool skipEmptyFirst)
{
    if (other.isEmpty())
        return *this;
    int start = 0;
    // Where a space is due, an empty first entry is dropped together with that space. If it is the
    // only entry, *pending stays false and the space remains due.
    if (pending && !*pending && skipEmptyFirst && other.at(0).isEmpty()) {
        if (other.size() == 1)
            return *this;
        start = 1;
    }
    if (!m_length && start == other.size() - 1) {
        *this = other.at(start);
    } else {
        // Counts one space per entry and takes one back below when none goes in front. Appending
        // "a" and "bc" to "x" needs 5 units for " a bc" with a leading space, and 4 for "a bc"
        // without. The sum must match the copy loop, which fills exactly this room.
        int total = 0;
        for (int i = start; i < other.size(); ++i)
            total += 1 + other.at(i).m_length;
        const bool putSpace = pending && !*pending && m_length;
        if (!putSpace)
            --total;
        const int lastFile = other.last().m_file;
        ZvChar *ptr = extendBuffer(total, 0, m_length);
        for (int i = start; i < other.size(); ++i) {
            if (i != start || putSpace)
                *ptr++ = ZvChar(ushort(' '));
            const ProString &str = other.at(i);
            copyUnits(ptr, str.constData(), str.m_length);
            ptr += str.m_length;
        }
        if (lastFile)
            m_file = lastFile;
    }
    // Unlike the overload for a single string, this also counts entries without units as a piece.
    if (pending)
        *pending = true;
    return *this;
}

// ---- concatenation into strings ----

ZvString operator+(const ProString &a, const ProString &b)
{
    if (!a.m_length)
        return b.toString();
    if (!b.m_length)
        return a.toString();
    ZvString ret(a.m_length + b.m_length, Vela::Uninitialized);
    ZvChar *ptr = ret.data();
    copyUnits(ptr, a.constData(), a.m_length);
    copyUnits(ptr + a.m_length, b.constData(), b.m_length);
    return ret;
}

ZvString operator+(const ProString &a, const char *latin1)
{
    // A null latin1 counts as empty; strlen must not be given null.
    const int n = latin1 ? int(std::strlen(latin1)) : 0;
    ZvString ret;
    ret.reserve(a.m_length + n);
    ret.append(a.constData(), a.m_length);
    ret.append(ZvLatin1String(latin1, n));
    return ret;
}

ZvString operator+(const char *latin1, const ProString &a)
{
    const int n = latin1 ? int(std::strlen(latin1)) : 0;
    ZvString ret;
    ret.reserve(n + a.m_length);
    ret.append(ZvLatin1String(latin1, n));
    ret.append(a.constData(), a.m_length);
    return ret;
}

ZvString operator+(const ZvString &s, const ProString &a)
{
    ZvString ret;
    ret.reserve(s.size() + a.m_length);
    ret.append(s);
    ret.append(a.constData(), a.m_length);
    return ret;
}

ZvTextStream &operator<<(ZvTextStream &stream, const ProString &str)
{
    return stream << str.toStringRef();
}

// ---- lists ----

ProStringList::ProStringList(const ZvStringList &list)
{
    reserve(list.size());
    for (const ZvString &str : list)
        ZvVector<ProString>::append(ProString(str));
}

ZvStringList ProStringList::toStringList() const
{
    ZvStringList ret;
    ret.reserve(size());
    for (const ProString &str : *this)
        ret.append(str.toString());
    return ret;
}

namespace {

ZvString joinList(const ProStringList &list, const ZvChar *sep, int sepLength)
{
    const int n = list.size();
    // The size formula below needs at least one entry: n - 1 would be negative here.
    if (!n)
        return ZvString();
    if (n == 1)
        return list.at(0).toString();
    // The buffer starts uninitialized, so the sum has to equal what the loop writes: "a" and "bc"
    // joined by ", " take 2 + 3 = 5 units.
    int total = sepLength * (n - 1);
    for (const ProString &str : list)
        total += str.size();
    ZvString ret(total, Vela::Uninitialized);
    ZvChar *ptr = ret.data();
    for (int i = 0; i < n; ++i) {
        if (i) {
            copyUnits(ptr, sep, sepLength);
            ptr += sepLength;
        }
        const ProString &str = list.at(i);
        copyUnits(ptr, str.constData(), str.size());
        ptr += str.size();
    }
    return ret;
}

} // namespace

ZvString ProStringList::join(const ProString &sep) const
{
    return joinList(*this, sep.constData(), sep.size());
}

ZvString ProStringList::join(const ZvString &sep) const
{
    return joinList(*this, sep.constData(), sep.size());
}

ZvString ProStringList::join(ZvChar sep) const
{
    return joinList(*this, &sep, 1);
}

namespace {

// Whether a list entry holds the units asked for: a case-sensitive test needs
// no ordering, only the length and the bytes.
bool sameEntry(const ProString &entry, const ZvChar *units, int length, Vela::CaseSensitivity cs)
{
    if (cs == Vela::CaseSensitive)
        return entry.size() == length
                && (length == 0 || std::memcmp(entry.constData(), units, size_t(length) * sizeof(ZvChar)) == 0);
    return ZvString::compare_helper(entry.constData(), entry.size(), units, length, cs) == 0;
}

} // namespace

bool ProStringList::contains(const ProString &str, Vela::CaseSensitivity cs) const
{
    for (const ProString &s : *this) {
        if (sameEntry(s, str.constData(), str.size(), cs))
            return true;
    }
    return false;
}

bool ProStringList::contains(const ZvString &str, Vela::CaseSensitivity cs) const
{
    for (const ProString &s : *this) {
        if (sameEntry(s, str.constData(), str.size(), cs))
            return true;
    }
    return false;
}

bool ProStringList::contains(const ZvStringRef &str, Vela::CaseSensitivity cs) const
{
    for (const ProString &s : *this) {
        if (sameEntry(s, str.unicode(), str.size(), cs))
            return true;
    }
    return false;
}

bool ProStringList::contains(const char *latin1, Vela::CaseSensitivity cs) const
{
    const ZvLatin1String text(latin1);
    for (const ProString &s : *this) {
        if (ZvString::compare_helper(s.constData(), s.size(), text, cs) == 0)
            return true;
    }
    return false;
}

int ProStringList::indexOf(const ProString &str, int from) const
{
    const int n = size();
    // A negative from counts back from the end: in a list of 5, -2 starts at index 3, and -9 is
    // raised to 0. A from past the end finds nothing.
    if (from < 0) {
        from += n;
        if (from < 0)
            from = 0;
    }
    for (int i = from; i < n; ++i) {
        if (at(i) == str)
            return i;
    }
    return -1;
}

void ProStringList::removeAll(const ProString &str)
{
    // str may be one of our own elements, which the removal moves.
    const ProString value(str);
    // Runs backwards, so a removal shifts only entries that have been checked already. The other
    // removal loops below do the same.
    for (int i = size(); --i >= 0;) {
        if (at(i) == value)
            remove(i);
    }
}

void ProStringList::removeAll(const char *latin1)
{
    const ZvLatin1String text(latin1);
    for (int i = size(); --i >= 0;) {
        if (at(i) == text)
            remove(i);
    }
}

void ProStringList::removeEmpty()
{
    for (int i = size(); --i >= 0;) {
        if (at(i).isEmpty())
            remove(i);
    }
}

void ProStringList::removeEach(const ProStringList &values)
{
    // The loop must not walk a list that it is shrinking. Since empty values are skipped, a list
    // removed from itself keeps just its empty entries.
    if (&values == this) {
        const ProStringList copy(values);
        removeEach(copy);
        return;
    }
    for (const ProString &value : values) {
        if (isEmpty())
            break;
        if (!value.isEmpty())
            removeAll(value);
    }
}

void ProStringList::insertUnique(const ProStringList &values)
{
    if (&values == this)
        return; // every element is already there
    // Bounds the work of the plain scan: 12 entries and 4 values give 16 * 4 = 64 and are scanned,
    // 13 and 4 give 68 and use the set. The product is formed in 64 bits so that long lists do not
    // overflow it. Both ways skip empty values and keep the order of first appearance.
    if (zvint64(size() + values.size()) * values.size() <= 64) {
        for (const ProString &value : values) {
            if (!value.isEmpty() && !contains(value, Vela::CaseSensitive))
                append(value);
        }
        return;
    }
    // Many values against many: one set of what is there, kept while adding.
    ZvSet<ProString> present;
    present.reserve(size() + values.size());
    for (const ProString &value : std::as_const(*this))
        present.insert(value);
    insertUnique(values, present);
}

// present must already hold the entries of this list, since one that it lacks could be added
// again. Added values go into it as well, which catches repeats within values and lets the caller
// use the set for further calls.
void ProStringList::insertUnique(const ProStringList &values, ZvSet<ProString> &present)
{
    for (const ProString &value : values) {
        if (value.isEmpty() || present.contains(value))
            continue;
        present.insert(value);
        append(value);
    }
}

// Keeps the first of equal entries and their order by moving kept ones forward and cutting the
// tail. For a, b, a, c the second a is passed over, c moves to index 2 and kept ends at 3. An
// empty entry is treated like any other, so one of them remains.
void ProStringList::removeDuplicates()
{
    const int n = size();
    ZvSet<ProString> seen;
    seen.reserve(n > 0 ? n : 1);
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        ProString &str = (*this)[i];
        str.hash(); // cached in the element itself
        if (seen.contains(str))
            continue;
        seen.insert(str);
        // Until the first duplicate each entry is already in its place.
        if (kept != i)
            (*this)[kept] = str;
        ++kept;
    }
    if (kept != n)
        erase(begin() + kept, end());
}
