// ZvString: the text type of the whole system, an implicitly shared sequence
// of UTF-16 units on a ZvArrayData block. Null, empty and literal strings cost
// no allocation; copies share the block until one of them writes.
#ifndef ZVSTRING_H
#define ZVSTRING_H

#include "global/zvflags.h"
#include "global/zvglobal.h"
#include "global/zvtypeinfo.h"
#include "tools/zvarraydata.h"
#include "zvbytearray.h"
#include "zvchar.h"
#include "zvlatin1string.h"
#include "zvstringview.h"

#include <cstdarg>
#include <cstring>
#include <string>
#include <utility>

class ZvCharRef;
class ZvString;
class ZvRegExp;
class ZvStringList;
class ZvStringRef;
template <typename T>
class ZvVector;

// A block of a string: 16-bit units, pointer alignment. An owned block keeps a
// zero unit after the last one.
typedef ZvTypedArrayData<ushort> ZvStringData;

// Hands a ready block (a static literal) to a string without counting it.
struct ZvStringDataPtr
{
    ZvStringData *ptr;
};

// A string over a static literal block (pass a u"..." literal): no
// allocation, no counting; the first write detaches into a heap block.
#define ZvStringLiteral(str)                                                                      \
    ([]() -> ZvString {                                                                           \
        enum { Size = sizeof(str) / sizeof(char16_t) - 1 };                                       \
        static const ZvStaticArrayData<char16_t, Size> zvstring_literal = {                       \
            ZV_STATIC_ARRAY_DATA_HEADER_INITIALIZER(Size), str };                                 \
        const ZvStringDataPtr holder = { static_cast<ZvStringData *>(                             \
            const_cast<ZvArrayData *>(&zvstring_literal.header)) };                               \
        return ZvString(holder);                                                                  \
    }())

class ZvString
{
public:
    typedef ZvStringData Data;
    typedef ZvChar *iterator;
    typedef const ZvChar *const_iterator;
    typedef ZvChar value_type;
    typedef int size_type;

    // ---- construction and assignment ----

    ZvString() noexcept : d(Data::sharedNull()) {}
    ZvString(const ZvChar *unicode, int size = -1);
    ZvString(ZvChar c);
    ZvString(int size, ZvChar c);
    ZvString(int size, Vela::Initialization);
    ZvString(ZvLatin1String latin1) : ZvString(fromLatin1(latin1.latin1(), latin1.size())) {}
    // 8-bit text is UTF-8.
    ZvString(const char *ch) : ZvString(fromUtf8(ch)) {}
    ZvString(const ZvByteArray &a) : ZvString(fromUtf8(a)) {}
    explicit ZvString(ZvStringDataPtr dd) noexcept : d(dd.ptr) {}
    ZvString(const ZvString &other) noexcept;
    ZvString(ZvString &&other) noexcept : d(other.d) { other.d = Data::sharedNull(); }
    ~ZvString() { release(d); }

    ZvString &operator=(const ZvString &other) noexcept;
    ZvString &operator=(ZvString &&other) noexcept;
    ZvString &operator=(ZvChar c);
    ZvString &operator=(ZvLatin1String latin1);
    ZvString &operator=(const char *ch) { return operator=(fromUtf8(ch)); }
    ZvString &operator=(const ZvByteArray &a) { return operator=(fromUtf8(a)); }

    void swap(ZvString &other) noexcept
    {
        Data *t = d;
        d = other.d;
        other.d = t;
    }

    // Over the caller's units, which must stay valid and unchanged while any
    // string refers to them; the first write copies them.
    static ZvString fromRawData(const ZvChar *unicode, int size);
    ZvString &setRawData(const ZvChar *unicode, int size);
    ZvString &setUnicode(const ZvChar *unicode, int size);
    ZvString &setUtf16(const ushort *utf16, int size)
    {
        return setUnicode(reinterpret_cast<const ZvChar *>(utf16), size);
    }
    ZvString &fill(ZvChar c, int size = -1);

    // ---- conversion from bytes ----

    static ZvString fromLatin1(const char *str, int size = -1) { return fromLatin1_helper(str, size); }
    static ZvString fromLatin1(const ZvByteArray &str)
    {
        return str.isNull() ? ZvString() : fromLatin1_helper(str.constData(), str.size());
    }
    static ZvString fromUtf8(const char *str, int size = -1)
    {
        return fromUtf8_helper(str, (str && size == -1) ? int(std::strlen(str)) : size);
    }
    static ZvString fromUtf8(const ZvByteArray &str)
    {
        return str.isNull() ? ZvString() : fromUtf8_helper(str.constData(), str.size());
    }
    static ZvString fromAscii(const char *str, int size = -1)
    {
        return fromAscii_helper(str, (str && size == -1) ? int(std::strlen(str)) : size);
    }
    static ZvString fromLocal8Bit(const char *str, int size = -1) { return fromLocal8Bit_helper(str, size); }
    static ZvString fromLocal8Bit(const ZvByteArray &str)
    {
        return str.isNull() ? ZvString() : fromLocal8Bit_helper(str.constData(), str.size());
    }
    // The units in memory order; a leading byte-order mark is dropped, a
    // byte-swapped one makes the rest byte-swapped.
    static ZvString fromUtf16(const ushort *unicode, int size = -1);
    // UTF-32 values in host byte order; a leading U+FEFF is taken as a byte-order
    // mark. A negative size reads up to the first zero value.
    static ZvString fromUcs4(const uint *data, int size = -1);
    static ZvString fromUtf16(const char16_t *str, int size = -1)
    {
        return fromUtf16(reinterpret_cast<const ushort *>(str), size);
    }

    // ---- conversion to bytes ----

    ZvByteArray toLatin1() const & { return toLatin1_helper(*this); }
    // A string about to be discarded gives its block to the byte array.
    ZvByteArray toLatin1() && { return toLatin1_helper_inplace(*this); }
    ZvByteArray toUtf8() const { return toUtf8_helper(*this); }
    ZvByteArray toLocal8Bit() const { return toLocal8Bit_helper(isNull() ? nullptr : constData(), size()); }

    // ---- size and capacity ----

    int size() const noexcept { return d->size; }
    int length() const noexcept { return d->size; }
    int count() const noexcept { return d->size; }
    bool isEmpty() const noexcept { return d->size == 0; }
    bool isNull() const noexcept { return d == Data::sharedNull(); }
    // Units that fit without reallocation.
    int capacity() const noexcept { return d->alloc ? int(d->alloc) - 1 : 0; }
    void reserve(int size);
    void squeeze();
    void resize(int size);
    void resize(int size, ZvChar fillChar);
    void truncate(int pos)
    {
        if (pos < d->size)
            resize(pos);
    }
    void chop(int n)
    {
        if (n > 0)
            resize(d->size - n);
    }
    void clear()
    {
        if (!isNull())
            *this = ZvString();
    }

    void detach()
    {
        if (d->ref.isShared() || isRaw())
            reallocData(uint(d->size) + 1u, false);
    }
    bool isDetached() const noexcept { return !d->ref.isShared(); }
    bool isSharedWith(const ZvString &other) const noexcept { return d == other.d; }

    // ---- access ----

    ZvChar *data()
    {
        detach();
        return reinterpret_cast<ZvChar *>(d->data());
    }
    const ZvChar *data() const noexcept { return reinterpret_cast<const ZvChar *>(d->data()); }
    const ZvChar *constData() const noexcept { return reinterpret_cast<const ZvChar *>(d->data()); }
    const ZvChar *unicode() const noexcept { return reinterpret_cast<const ZvChar *>(d->data()); }
    // Zero-terminated units; an external string is copied first.
    const ushort *utf16() const;

    ZvChar at(int i) const
    {
        ZV_ASSERT(uint(i) < uint(size()));
        return constData()[i];
    }
    ZvChar operator[](int i) const
    {
        ZV_ASSERT(uint(i) < uint(size()));
        return constData()[i];
    }
    inline ZvCharRef operator[](int i);

    iterator begin() { return data(); }
    iterator end() { return data() + d->size; }
    const_iterator begin() const noexcept { return constData(); }
    const_iterator end() const noexcept { return constData() + d->size; }
    const_iterator cbegin() const noexcept { return constData(); }
    const_iterator cend() const noexcept { return constData() + d->size; }
    const_iterator constBegin() const noexcept { return constData(); }
    const_iterator constEnd() const noexcept { return constData() + d->size; }

    // ---- editing ----

    ZvString &append(const ZvString &s);
    ZvString &append(const ZvChar *unicode, int size);
    ZvString &append(ZvLatin1String s);
    ZvString &append(ZvChar c);

    ZvString &insert(int i, ZvLatin1String s);
    ZvString &insert(int i, ZvChar c);
    ZvString &insert(int i, const ZvChar *unicode, int size);
    ZvString &insert(int i, const ZvString &s) { return insert(i, s.constData(), s.size()); }

    ZvString &remove(int pos, int len);

    ZvString &replace(int pos, int len, const ZvString &after)
    {
        return replace(pos, len, after.constData(), after.size());
    }
    ZvString &replace(int pos, int len, ZvChar after) { return replace(pos, len, &after, 1); }
    ZvString &replace(int pos, int len, const ZvChar *unicode, int size);
    // Replaces blen units at each of count ascending, non-overlapping positions
    // by the alen units of after, in one pass (the engine of every replace).
    void replaceAtPositions(const uint *positions, int count, int blen, const ZvChar *after, int alen);

    ZvString &operator+=(const ZvString &s) { return append(s); }
    ZvString &operator+=(ZvChar c) { return append(c); }
    ZvString &operator+=(ZvLatin1String s) { return append(s); }
    ZvString &operator+=(const char *s) { return append(fromUtf8(s)); }
    ZvString &operator+=(const ZvByteArray &s) { return append(fromUtf8(s)); }

    // ---- substrings, padding, case ----

    ZvString mid(int position, int n = -1) const;
    ZvString left(int n) const;
    ZvString right(int n) const;
    ZvString leftJustified(int width, ZvChar fill = ZvChar(' '), bool truncate = false) const;
    ZvString rightJustified(int width, ZvChar fill = ZvChar(' '), bool truncate = false) const;

    ZvString toLower() const & { return toLower_helper(*this); }
    ZvString toLower() && { return toLower_helper(*this); }
    ZvString toUpper() const & { return toUpper_helper(*this); }
    ZvString toUpper() && { return toUpper_helper(*this); }

    // ---- equality (unit by unit; the null and the empty string are equal) ----

    bool operator==(ZvLatin1String s) const noexcept;
    bool operator!=(ZvLatin1String s) const noexcept { return !operator==(s); }

    // ---- comparison, search and replace (zvstringcompare.cpp, zvstringsearch.cpp) ----
    // Three-way results: only the sign means anything. Null equals empty.

    int compare(const ZvString &other, Vela::CaseSensitivity cs = Vela::CaseSensitive) const noexcept;
    int compare(ZvLatin1String other, Vela::CaseSensitivity cs = Vela::CaseSensitive) const noexcept;
    // Collation order of the local 8-bit forms of the composed texts; ties are
    // broken by unit order.
    int localeAwareCompare(const ZvString &other) const;

    static int compare_helper(const ZvChar *data1, int length1, const ZvChar *data2, int length2,
                              Vela::CaseSensitivity cs = Vela::CaseSensitive) noexcept;
    static int compare_helper(const ZvChar *data1, int length1, ZvLatin1String s2,
                              Vela::CaseSensitivity cs = Vela::CaseSensitive) noexcept;
    // data2 is UTF-8; a negative length2 means up to the zero byte.
    static int compare_helper(const ZvChar *data1, int length1, const char *data2, int length2,
                              Vela::CaseSensitivity cs = Vela::CaseSensitive);
    static int localeAwareCompare_helper(const ZvChar *data1, int length1, const ZvChar *data2, int length2);

    int indexOf(ZvChar ch, int from = 0, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    int indexOf(const ZvString &str, int from = 0, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    int indexOf(ZvLatin1String str, int from = 0, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    int lastIndexOf(ZvChar ch, int from = -1, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    int lastIndexOf(const ZvString &str, int from = -1, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    // ---- regular-expression search and replace (zvstringregexp.cpp) ----
    // The const form searches with a copy, so rx keeps its captures; the
    // other leaves this match's captures and length in rx.
    int indexOf(const ZvRegExp &rx, int from = 0) const;
    int indexOf(ZvRegExp &rx, int from = 0) const;
    bool contains(const ZvRegExp &rx) const;
    // "\1" .. "\99" in after stand for the captured texts.
    ZvString &replace(const ZvRegExp &rx, const ZvString &after);
    // The length replace(rx, after) gives, counted without building the
    // text, so a caller can refuse growth it cannot hold.
    zvint64 replacedLength(const ZvRegExp &rx, const ZvString &after) const;
    // ---- end of the regular-expression forms ----

    bool contains(ZvChar ch, Vela::CaseSensitivity cs = Vela::CaseSensitive) const
    {
        return indexOf(ch, 0, cs) != -1;
    }
    bool contains(const ZvString &str, Vela::CaseSensitivity cs = Vela::CaseSensitive) const
    {
        return indexOf(str, 0, cs) != -1;
    }
    bool contains(ZvLatin1String str, Vela::CaseSensitivity cs = Vela::CaseSensitive) const
    {
        return indexOf(str, 0, cs) != -1;
    }
    int count(ZvChar ch, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;

    bool startsWith(const ZvString &s, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    bool startsWith(ZvLatin1String s, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    bool startsWith(ZvChar c, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    bool endsWith(const ZvString &s, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    bool endsWith(ZvLatin1String s, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    bool endsWith(ZvChar c, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;

    // Every occurrence of before (blen units) becomes after (alen units);
    // either may point into this string.
    ZvString &replace(const ZvChar *before, int blen, const ZvChar *after, int alen,
                      Vela::CaseSensitivity cs = Vela::CaseSensitive);
    ZvString &replace(const ZvString &before, const ZvString &after, Vela::CaseSensitivity cs = Vela::CaseSensitive);
    ZvString &replace(ZvLatin1String before, ZvLatin1String after, Vela::CaseSensitivity cs = Vela::CaseSensitive);
    ZvString &replace(ZvLatin1String before, const ZvString &after, Vela::CaseSensitivity cs = Vela::CaseSensitive);
    ZvString &replace(const ZvString &before, ZvLatin1String after, Vela::CaseSensitivity cs = Vela::CaseSensitive);
    ZvString &replace(ZvChar c, ZvLatin1String after, Vela::CaseSensitivity cs = Vela::CaseSensitive);
    ZvString &replace(ZvChar before, ZvChar after, Vela::CaseSensitivity cs = Vela::CaseSensitive);
    ZvString &replace(ZvChar ch, const ZvString &after, Vela::CaseSensitivity cs = Vela::CaseSensitive);
    ZvString &remove(ZvChar ch, Vela::CaseSensitivity cs = Vela::CaseSensitive);

    // ---- references, trimming, splitting and sections (zvstringalgorithms.cpp) ----
    // Split results: ZvStringList needs zvstringlist.h, references zvstringref.h.

    ZvString &append(const ZvStringRef &r);
    ZvStringRef leftRef(int n) const;
    ZvStringRef midRef(int position, int n = -1) const;

    // Without leading and trailing white space.
    ZvString trimmed() const { return trimmed_helper(*this); }
    // Trimmed, and every inner run of white space replaced by one blank.
    ZvString simplified() const { return simplified_helper(*this); }

    ZvStringList split(const ZvString &sep, ZvFlags<Vela::SplitBehaviorFlags> behavior = Vela::KeepEmptyParts,
                       Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    ZvStringList split(ZvChar sep, ZvFlags<Vela::SplitBehaviorFlags> behavior = Vela::KeepEmptyParts,
                       Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    ZvVector<ZvStringRef> splitRef(ZvChar sep, ZvFlags<Vela::SplitBehaviorFlags> behavior = Vela::KeepEmptyParts,
                                   Vela::CaseSensitivity cs = Vela::CaseSensitive) const;

    enum SectionFlag {
        SectionDefault = 0x00,
        SectionSkipEmpty = 0x01,
        SectionIncludeLeadingSep = 0x02,
        SectionIncludeTrailingSep = 0x04,
        SectionCaseInsensitiveSeps = 0x08
    };
    // Fields start to end (negative: counted from the end) of the text cut at sep.
    ZvString section(const ZvString &sep, int start, int end = -1, ZvFlags<SectionFlag> flags = SectionDefault) const;
    // Regular-expression forms (zvstringregexp.cpp): the separators are the
    // texts the expression matched.
    ZvStringList split(const ZvRegExp &sep, ZvFlags<Vela::SplitBehaviorFlags> behavior = Vela::KeepEmptyParts) const;
    ZvString section(const ZvRegExp &reg, int start, int end = -1, ZvFlags<SectionFlag> flags = SectionDefault) const;

    // ---- numbers (zvstringnumber.cpp) ----
    // C locale only: ASCII digits, '.', no group separators written or read.
    // Bases other than 10 show negative numbers as their 64-bit two's
    // complement, also for int. Bases run from 2 to 36. Floating-point
    // precisions above 1,000,000 count as 1,000,000 (past 999 places only
    // zeros follow); the same holds for asprintf and arg.

    static ZvString number(int n, int base = 10);
    static ZvString number(uint n, int base = 10);
    static ZvString number(long long n, int base = 10);
    static ZvString number(unsigned long long n, int base = 10);
    // format: 'e', 'f' or 'g' (upper case for capitals; other letters act as 'f').
    static ZvString number(double n, char format = 'g', int precision = 6);
    ZvString &setNum(long long n, int base = 10);

    // White space around the number is allowed; failure gives 0 and ok false.
    int toInt(bool *ok = nullptr, int base = 10) const;
    zvlonglong toLongLong(bool *ok = nullptr, int base = 10) const;
    zvulonglong toULongLong(bool *ok = nullptr, int base = 10) const;
    uint toUInt(bool *ok = nullptr, int base = 10) const;
    double toDouble(bool *ok = nullptr) const;
    float toFloat(bool *ok = nullptr) const;

    // ---- formatting (zvstringformat.cpp) ----

    // printf-style: 8-bit text and "%s" arguments are UTF-8, "%ls" arguments
    // UTF-16 units. The list is consumed.
    static ZvString asprintf(const char *format, ...);
    static ZvString vasprintf(const char *format, va_list ap);

    // Replace every occurrence of the lowest-numbered placeholder %1 .. %99
    // (digits of any script; "%L1" groups digits of numbers). A positive
    // field width right-aligns, a negative one left-aligns.
    ZvString arg(const ZvString &a, int fieldWidth = 0, ZvChar fillChar = ZvChar(' ')) const;
    ZvString arg(ZvStringView a, int fieldWidth = 0, ZvChar fillChar = ZvChar(' ')) const;
    ZvString arg(ZvChar a, int fieldWidth = 0, ZvChar fillChar = ZvChar(' ')) const;
    ZvString arg(ZvLatin1String a, int fieldWidth = 0, ZvChar fillChar = ZvChar(' ')) const;
    ZvString arg(long long a, int fieldWidth = 0, int base = 10, ZvChar fillChar = ZvChar(' ')) const;
    ZvString arg(unsigned long long a, int fieldWidth = 0, int base = 10, ZvChar fillChar = ZvChar(' ')) const;
    // A char is a Latin-1 character, not a number.
    ZvString arg(char a, int fieldWidth = 0, ZvChar fillChar = ZvChar(' ')) const
    {
        return arg(ZvChar::fromLatin1(a), fieldWidth, fillChar);
    }
    // Narrower integers widen here.
    ZvString arg(int a, int fieldWidth = 0, int base = 10, ZvChar fillChar = ZvChar(' ')) const
    {
        return arg(static_cast<long long>(a), fieldWidth, base, fillChar);
    }
    ZvString arg(uint a, int fieldWidth = 0, int base = 10, ZvChar fillChar = ZvChar(' ')) const
    {
        return arg(static_cast<unsigned long long>(a), fieldWidth, base, fillChar);
    }
    ZvString arg(long a, int fieldWidth = 0, int base = 10, ZvChar fillChar = ZvChar(' ')) const
    {
        return arg(static_cast<long long>(a), fieldWidth, base, fillChar);
    }
    ZvString arg(unsigned long a, int fieldWidth = 0, int base = 10, ZvChar fillChar = ZvChar(' ')) const
    {
        return arg(static_cast<unsigned long long>(a), fieldWidth, base, fillChar);
    }
    ZvString arg(short a, int fieldWidth = 0, int base = 10, ZvChar fillChar = ZvChar(' ')) const
    {
        return arg(static_cast<long long>(a), fieldWidth, base, fillChar);
    }
    ZvString arg(ushort a, int fieldWidth = 0, int base = 10, ZvChar fillChar = ZvChar(' ')) const
    {
        return arg(static_cast<unsigned long long>(a), fieldWidth, base, fillChar);
    }
    ZvString arg(double a, int fieldWidth = 0, char format = 'g', int precision = -1,
                 ZvChar fillChar = ZvChar(' ')) const;

private:
    friend class ZvCharRef;
    friend class ZvStringRef;

    static ZvString trimmed_helper(const ZvString &str);
    static ZvString simplified_helper(const ZvString &str);

    static void release(Data *data) noexcept
    {
        if (!data->ref.deref())
            Data::deallocate(data);
    }
    // Units lying outside the block: fromRawData().
    bool isRaw() const noexcept { return d->offset != zvptrdiff(sizeof(ZvArrayData)); }
    // Alone on a block that keeps its own units, so it may be written in place.
    bool ownsBlockAlone() const noexcept { return !d->ref.isShared() && !isRaw() && d->isMutable(); }
    void reallocData(uint alloc, bool grow = false);
    // Room for extra more units at the end, detached; the size is unchanged.
    void reserveForAppend(int extra);
    // The same when the block has no room in place for them.
    void growForAppend(int extra);

    static ZvString fromLatin1_helper(const char *str, int size);
    static ZvString fromUtf8_helper(const char *str, int size);
    static ZvString fromAscii_helper(const char *str, int size);
    static ZvString fromLocal8Bit_helper(const char *str, int size);
    static ZvByteArray toLatin1_helper(const ZvString &string);
    static ZvByteArray toLatin1_helper_inplace(ZvString &string);
    static ZvByteArray toUtf8_helper(const ZvString &string);
    static ZvByteArray toLocal8Bit_helper(const ZvChar *data, int size);
    static ZvString toLower_helper(const ZvString &str);
    static ZvString toLower_helper(ZvString &str);
    static ZvString toUpper_helper(const ZvString &str);
    static ZvString toUpper_helper(ZvString &str);

    Data *d;
};

ZV_DECLARE_SHARED(ZvString);
ZV_DECLARE_OPERATORS_FOR_FLAGS(ZvString::SectionFlag)

// A writable reference to one unit of a string, from the non-const index
// operator. Writing past the end or into a shared string still works, with a
// deprecation warning.
class ZvCharRef
{
public:
    operator ZvChar() const noexcept
    {
        return uint(i) < uint(s.d->size) ? s.constData()[i] : ZvChar();
    }
    ZvCharRef &operator=(ZvChar c);
    ZvCharRef &operator=(const ZvCharRef &c) { return operator=(ZvChar(c)); }

    ushort unicode() const noexcept { return ZvChar(*this).unicode(); }
    bool isNull() const noexcept { return ZvChar(*this).isNull(); }

    friend bool operator==(const ZvCharRef &a, ZvChar b) noexcept { return ZvChar(a) == b; }
    friend bool operator==(const ZvCharRef &a, const ZvCharRef &b) noexcept { return ZvChar(a) == ZvChar(b); }

private:
    friend class ZvString;
    ZvCharRef(ZvString &str, int idx) noexcept : s(str), i(idx) {}

    ZvString &s;
    int i;
};

inline ZvCharRef ZvString::operator[](int i)
{
    ZV_ASSERT(i >= 0);
    return ZvCharRef(*this, i);
}

inline ZvStringView::ZvStringView(const ZvString &str) noexcept
    : m_size(str.size()), m_data(str.isNull() ? nullptr : str.constData())
{
}

bool operator==(const ZvString &s1, const ZvString &s2) noexcept;
inline bool operator!=(const ZvString &s1, const ZvString &s2) noexcept { return !(s1 == s2); }
inline bool operator==(ZvLatin1String s1, const ZvString &s2) noexcept { return s2 == s1; }
inline bool operator!=(ZvLatin1String s1, const ZvString &s2) noexcept { return s2 != s1; }

// ---- comparison primitives and ordering (zvstringcompare.cpp) ----

// The first difference of exactly l positions, unit minus unit (or minus the
// byte as 0..255), or 0.
int ucstrncmp(const ZvChar *a, const ZvChar *b, size_t l) noexcept;
int ucstrncmp(const ZvChar *a, const uchar *c, size_t l) noexcept;
// Case-sensitive, length-aware: a proper prefix sorts first.
int ucstrcmp(const ZvChar *a, size_t alen, const ZvChar *b, size_t blen) noexcept;

namespace VelaPrivate {
int compareStrings(ZvStringView lhs, ZvStringView rhs, Vela::CaseSensitivity cs = Vela::CaseSensitive) noexcept;
int compareStrings(ZvStringView lhs, ZvLatin1String rhs, Vela::CaseSensitivity cs = Vela::CaseSensitive) noexcept;
int compareStrings(ZvLatin1String lhs, ZvLatin1String rhs, Vela::CaseSensitivity cs = Vela::CaseSensitive) noexcept;

// The searches behind the ZvString and ZvStringRef members, on views
// (zvstringsearch.cpp); positions are relative to the haystack.
int findChar(ZvStringView haystack, int from, ZvChar ch, Vela::CaseSensitivity cs) noexcept;
int findString(ZvStringView haystack, int from, ZvStringView needle, Vela::CaseSensitivity cs) noexcept;
int findString(ZvStringView haystack, int from, ZvLatin1String needle, Vela::CaseSensitivity cs);
int lastIndexOf(ZvStringView haystack, int from, ZvChar ch, Vela::CaseSensitivity cs) noexcept;
int lastIndexOf(ZvStringView haystack, int from, ZvStringView needle, Vela::CaseSensitivity cs) noexcept;
int lastIndexOf(ZvStringView haystack, int from, ZvLatin1String needle, Vela::CaseSensitivity cs) noexcept;
int count(ZvStringView haystack, ZvChar ch, Vela::CaseSensitivity cs) noexcept;
bool startsWith(ZvStringView haystack, ZvStringView needle, Vela::CaseSensitivity cs) noexcept;
bool startsWith(ZvStringView haystack, ZvLatin1String needle, Vela::CaseSensitivity cs) noexcept;
bool startsWith(ZvStringView haystack, ZvChar c, Vela::CaseSensitivity cs) noexcept;
bool endsWith(ZvStringView haystack, ZvStringView needle, Vela::CaseSensitivity cs) noexcept;
bool endsWith(ZvStringView haystack, ZvLatin1String needle, Vela::CaseSensitivity cs) noexcept;
bool endsWith(ZvStringView haystack, ZvChar c, Vela::CaseSensitivity cs) noexcept;
} // namespace VelaPrivate

bool operator<(const ZvString &s1, const ZvString &s2) noexcept;
inline bool operator>(const ZvString &s1, const ZvString &s2) noexcept { return s2 < s1; }
inline bool operator<=(const ZvString &s1, const ZvString &s2) noexcept { return !(s2 < s1); }
inline bool operator>=(const ZvString &s1, const ZvString &s2) noexcept { return !(s1 < s2); }

inline bool operator<(const ZvString &s1, ZvLatin1String s2) noexcept { return s1.compare(s2) < 0; }
inline bool operator>(const ZvString &s1, ZvLatin1String s2) noexcept { return s1.compare(s2) > 0; }
inline bool operator<=(const ZvString &s1, ZvLatin1String s2) noexcept { return s1.compare(s2) <= 0; }
inline bool operator>=(const ZvString &s1, ZvLatin1String s2) noexcept { return s1.compare(s2) >= 0; }
inline bool operator<(ZvLatin1String s1, const ZvString &s2) noexcept { return s2.compare(s1) > 0; }
inline bool operator>(ZvLatin1String s1, const ZvString &s2) noexcept { return s2.compare(s1) < 0; }
inline bool operator<=(ZvLatin1String s1, const ZvString &s2) noexcept { return s2.compare(s1) >= 0; }
inline bool operator>=(ZvLatin1String s1, const ZvString &s2) noexcept { return s2.compare(s1) <= 0; }

// 8-bit text is UTF-8: compared without building a string.
namespace VelaPrivate {
inline int compareWithUtf8(const ZvString &s1, const char *s2)
{
    return ZvString::compare_helper(s1.constData(), s1.size(), s2, -1);
}
} // namespace VelaPrivate
inline bool operator==(const ZvString &s1, const char *s2) { return VelaPrivate::compareWithUtf8(s1, s2) == 0; }
inline bool operator!=(const ZvString &s1, const char *s2) { return VelaPrivate::compareWithUtf8(s1, s2) != 0; }
inline bool operator<(const ZvString &s1, const char *s2) { return VelaPrivate::compareWithUtf8(s1, s2) < 0; }
inline bool operator>(const ZvString &s1, const char *s2) { return VelaPrivate::compareWithUtf8(s1, s2) > 0; }
inline bool operator<=(const ZvString &s1, const char *s2) { return VelaPrivate::compareWithUtf8(s1, s2) <= 0; }
inline bool operator>=(const ZvString &s1, const char *s2) { return VelaPrivate::compareWithUtf8(s1, s2) >= 0; }
inline bool operator==(const char *s1, const ZvString &s2) { return VelaPrivate::compareWithUtf8(s2, s1) == 0; }
inline bool operator!=(const char *s1, const ZvString &s2) { return VelaPrivate::compareWithUtf8(s2, s1) != 0; }
inline bool operator<(const char *s1, const ZvString &s2) { return VelaPrivate::compareWithUtf8(s2, s1) > 0; }
inline bool operator>(const char *s1, const ZvString &s2) { return VelaPrivate::compareWithUtf8(s2, s1) < 0; }
inline bool operator<=(const char *s1, const ZvString &s2) { return VelaPrivate::compareWithUtf8(s2, s1) >= 0; }
inline bool operator>=(const char *s1, const ZvString &s2) { return VelaPrivate::compareWithUtf8(s2, s1) <= 0; }

inline ZvString operator+(const ZvString &s1, const ZvString &s2)
{
    ZvString t(s1);
    t += s2;
    return t;
}
inline ZvString operator+(ZvString &&s1, const ZvString &s2)
{
    s1 += s2;
    return std::move(s1);
}
inline ZvString operator+(const ZvString &s1, ZvChar s2)
{
    ZvString t(s1);
    t += s2;
    return t;
}
inline ZvString operator+(ZvChar s1, const ZvString &s2)
{
    ZvString t(s1);
    t += s2;
    return t;
}
inline ZvString operator+(const ZvString &s1, ZvLatin1String s2)
{
    ZvString t(s1);
    t += s2;
    return t;
}
inline ZvString operator+(ZvLatin1String s1, const ZvString &s2)
{
    ZvString t(s1);
    t += s2;
    return t;
}
inline ZvString operator+(const ZvString &s1, const char *s2)
{
    ZvString t(s1);
    t += s2;
    return t;
}
inline ZvString operator+(const char *s1, const ZvString &s2)
{
    ZvString t = ZvString::fromUtf8(s1);
    t += s2;
    return t;
}

// ---- multi-argument placeholder substitution (zvstringformat.cpp) ----
namespace VelaPrivate {

// One argument: a tag telling the text's encoding, then its view.
struct ArgBase
{
    enum Tag : uchar { L1 = 0, U8 = 1, U16 = 2 } tag;
};
struct ZvLatin1StringArg : ArgBase
{
    ZvLatin1String string;
    explicit ZvLatin1StringArg(ZvLatin1String s) noexcept : ArgBase{ L1 }, string(s) {}
};
struct ZvStringViewArg : ArgBase
{
    ZvStringView string;
    explicit ZvStringViewArg(ZvStringView s) noexcept : ArgBase{ U16 }, string(s) {}
};

// Replaces the placeholders %1 .. %999 (ASCII digits) by the n arguments in
// the order of their numbers.
ZvString argToZvString(ZvStringView format, size_t n, const ArgBase **args);
ZvString argToZvString(ZvLatin1String format, size_t n, const ArgBase **args);

} // namespace VelaPrivate

// Brings data[from, size) into a normalisation form (0 D, 1 C, 2 KD, 3 KC) in
// place. Text that already is in that form is left untouched, not detached.
void vela_string_normalize(ZvString *data, int form, int from = 0);

#endif // ZVSTRING_H
