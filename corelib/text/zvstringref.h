// ZvStringRef: a range (position, size) of an existing ZvString, for looking
// at part of a string without copying it. It owns nothing: the string must
// outlive the reference and stay unchanged while the reference is used.
#ifndef ZVSTRINGREF_H
#define ZVSTRINGREF_H

#include "global/zvglobal.h"
#include "global/zvtypeinfo.h"
#include "tools/zvvector.h"
#include "zvbytearray.h"
#include "zvchar.h"
#include "zvstring.h"
#include "zvstringview.h"

class ZvStringRef
{
public:
    typedef ZvString::size_type size_type;
    typedef ZvChar value_type;
    typedef const ZvChar *const_iterator;

    // The null reference: no string at all.
    constexpr ZvStringRef() noexcept : m_string(nullptr), m_position(0), m_size(0) {}
    constexpr ZvStringRef(const ZvString *string, int position, int size) noexcept
        : m_string(string), m_position(position), m_size(size)
    {
    }
    // The whole of *string (a null pointer gives the null reference).
    ZvStringRef(const ZvString *string) noexcept
        : m_string(string), m_position(0), m_size(string ? string->size() : 0)
    {
    }

    constexpr const ZvString *string() const noexcept { return m_string; }
    constexpr int position() const noexcept { return m_position; }
    constexpr int size() const noexcept { return m_size; }
    constexpr int count() const noexcept { return m_size; }
    constexpr int length() const noexcept { return m_size; }
    constexpr bool isNull() const noexcept { return !m_string; }
    constexpr bool isEmpty() const noexcept { return !m_size; }

    // Never null: a null reference points at a static zero unit.
    const ZvChar *unicode() const noexcept
    {
        if (!m_string)
            return reinterpret_cast<const ZvChar *>(&m_nullUnit);
        return m_string->unicode() + m_position;
    }
    const ZvChar *data() const noexcept { return unicode(); }
    const ZvChar *constData() const noexcept { return unicode(); }
    const_iterator begin() const noexcept { return unicode(); }
    const_iterator end() const noexcept { return unicode() + m_size; }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }

    ZvChar at(int i) const
    {
        ZV_ASSERT(uint(i) < uint(size()));
        return unicode()[i];
    }
    ZvChar operator[](int i) const { return at(i); }

    // ---- conversion ----

    ZvString toString() const;
    ZvByteArray toLatin1() const;
    ZvByteArray toLocal8Bit() const;

    // ---- sub-references: out-of-range arguments clamp, nothing fails ----

    ZvStringRef left(int n) const noexcept
    {
        if (uint(n) >= uint(m_size))
            return *this;
        return ZvStringRef(m_string, m_position, n);
    }
    ZvStringRef right(int n) const noexcept
    {
        if (uint(n) >= uint(m_size))
            return *this;
        return ZvStringRef(m_string, m_position + m_size - n, n);
    }
    ZvStringRef mid(int pos, int n = -1) const noexcept;
    ZvStringRef trimmed() const noexcept;

    ZvVector<ZvStringRef> split(const ZvString &sep, ZvFlags<Vela::SplitBehaviorFlags> behavior = Vela::KeepEmptyParts,
                                Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    ZvVector<ZvStringRef> split(ZvChar sep, ZvFlags<Vela::SplitBehaviorFlags> behavior = Vela::KeepEmptyParts,
                                Vela::CaseSensitivity cs = Vela::CaseSensitive) const;

    // ---- comparison and search on the referenced units ----
    // (zvstringcompare.cpp, zvstringsearch.cpp; positions are relative to the reference)

    int indexOf(ZvChar ch, int from = 0, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    int indexOf(const ZvString &str, int from = 0, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    int indexOf(ZvLatin1String str, int from = 0, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    int lastIndexOf(ZvChar ch, int from = -1, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    int lastIndexOf(const ZvString &str, int from = -1, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    int lastIndexOf(ZvLatin1String str, int from = -1, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    bool contains(ZvChar ch, Vela::CaseSensitivity cs = Vela::CaseSensitive) const { return indexOf(ch, 0, cs) != -1; }
    bool contains(const ZvString &str, Vela::CaseSensitivity cs = Vela::CaseSensitive) const
    {
        return indexOf(str, 0, cs) != -1;
    }
    bool contains(ZvLatin1String str, Vela::CaseSensitivity cs = Vela::CaseSensitive) const
    {
        return indexOf(str, 0, cs) != -1;
    }

    bool startsWith(ZvChar c, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    bool startsWith(ZvLatin1String s, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    bool startsWith(const ZvString &s, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    bool endsWith(ZvChar c, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    bool endsWith(ZvLatin1String s, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    bool endsWith(const ZvString &s, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;
    bool endsWith(const ZvStringRef &s, Vela::CaseSensitivity cs = Vela::CaseSensitive) const;

    // ---- numbers (zvstringnumber.cpp): as the ZvString forms ----

    int toInt(bool *ok = nullptr, int base = 10) const;
    zvlonglong toLongLong(bool *ok = nullptr, int base = 10) const;
    short toShort(bool *ok = nullptr, int base = 10) const;
    uint toUInt(bool *ok = nullptr, int base = 10) const;
    double toDouble(bool *ok = nullptr) const;

private:
    static const ushort m_nullUnit;

    const ZvString *m_string;
    int m_position;
    int m_size;
};

ZV_DECLARE_TYPEINFO(ZvStringRef, ZV_PRIMITIVE_TYPE);

// Equality compares lengths first, then units; ordering is unit order with a
// proper prefix first (zvstringcompare.cpp).
bool operator==(const ZvStringRef &s1, const ZvStringRef &s2) noexcept;
bool operator==(const ZvString &s1, const ZvStringRef &s2) noexcept;
bool operator==(ZvLatin1String s1, const ZvStringRef &s2) noexcept;
bool operator<(const ZvStringRef &s1, const ZvStringRef &s2) noexcept;
inline bool operator!=(const ZvStringRef &s1, const ZvStringRef &s2) noexcept { return !(s1 == s2); }
inline bool operator!=(const ZvString &s1, const ZvStringRef &s2) noexcept { return !(s1 == s2); }
inline bool operator==(const ZvStringRef &s1, const ZvString &s2) noexcept { return s2 == s1; }
inline bool operator!=(const ZvStringRef &s1, const ZvString &s2) noexcept { return !(s2 == s1); }
inline bool operator!=(ZvLatin1String s1, const ZvStringRef &s2) noexcept { return !(s1 == s2); }
inline bool operator==(const ZvStringRef &s1, ZvLatin1String s2) noexcept { return s2 == s1; }
inline bool operator!=(const ZvStringRef &s1, ZvLatin1String s2) noexcept { return !(s2 == s1); }
inline bool operator>(const ZvStringRef &s1, const ZvStringRef &s2) noexcept { return s2 < s1; }
inline bool operator<=(const ZvStringRef &s1, const ZvStringRef &s2) noexcept { return !(s2 < s1); }
inline bool operator>=(const ZvStringRef &s1, const ZvStringRef &s2) noexcept { return !(s1 < s2); }

inline ZvStringView::ZvStringView(const ZvStringRef &ref) noexcept
    : ZvStringView((!ref.string() || ref.string()->isNull()) ? nullptr : ref.unicode(), ref.size())
{
}

#endif // ZVSTRINGREF_H
