// ZvVersionNumber: a version such as 2.14.7, a sequence of integer segments
// ordered segment by segment. Up to seven segments of -128 to 127 live inside
// one word; longer or larger versions keep their segments on the heap.
#ifndef ZVVERSIONNUMBER_H
#define ZVVERSIONNUMBER_H

#include "global/zvglobal.h"
#include "global/zvtypeinfo.h"
#include "tools/zvvector.h"

#include <initializer_list>

class ZvString;
class ZvStringView;

class ZvVersionNumber
{
public:
    ZvVersionNumber() noexcept : m_word(1) {} // inline, no segments
    explicit ZvVersionNumber(const ZvVector<int> &segments) { setSegments(segments.constData(), segments.size()); }
    ZvVersionNumber(std::initializer_list<int> args) { setSegments(args.begin(), int(args.size())); }
    ZvVersionNumber(const ZvVersionNumber &other);
    ZvVersionNumber(ZvVersionNumber &&other) noexcept : m_word(other.m_word) { other.m_word = 1; }
    ZvVersionNumber &operator=(const ZvVersionNumber &other);
    ZvVersionNumber &operator=(ZvVersionNumber &&other) noexcept
    {
        ZvVersionNumber moved(static_cast<ZvVersionNumber &&>(other));
        swap(moved);
        return *this;
    }
    ~ZvVersionNumber();

    void swap(ZvVersionNumber &other) noexcept
    {
        const zvuint64 t = m_word;
        m_word = other.m_word;
        other.m_word = t;
    }

    bool isNull() const noexcept { return segmentCount() == 0; }
    int segmentCount() const noexcept
    {
        return isInline() ? int((m_word & 0xff) >> 1) : heap()->size();
    }
    // 0 beyond the last segment.
    int segmentAt(int index) const noexcept;
    ZvVector<int> segments() const;

    // The representation in use: true while the segments fit in the word.
    bool isInline() const noexcept { return m_word & 1; }

    // Segments from the start of string ("5.4.0-rc1" gives 5, 4, 0); the
    // suffix index is where the text after the last segment starts.
    static ZvVersionNumber fromString(const ZvString &string, int *suffixIndex = nullptr);
    static ZvVersionNumber fromString(ZvStringView string, int *suffixIndex = nullptr);

    // Negative, 0 or positive; a longer version sorts after its prefix.
    static int compare(const ZvVersionNumber &left, const ZvVersionNumber &right) noexcept;

private:
    void setSegments(const int *segments, int count);
    const ZvVector<int> *heap() const noexcept
    {
        return reinterpret_cast<const ZvVector<int> *>(zvuintptr(m_word));
    }

    // Inline: byte 0 is (count << 1) | 1, bytes 1 to 7 the segments as
    // signed bytes. Heap: a pointer to the owned vector (lowest bit 0).
    zvuint64 m_word;
};

ZV_DECLARE_TYPEINFO(ZvVersionNumber, ZV_RELOCATABLE_TYPE);

inline bool operator==(const ZvVersionNumber &a, const ZvVersionNumber &b) noexcept
{
    return ZvVersionNumber::compare(a, b) == 0;
}
inline bool operator!=(const ZvVersionNumber &a, const ZvVersionNumber &b) noexcept
{
    return ZvVersionNumber::compare(a, b) != 0;
}
inline bool operator<(const ZvVersionNumber &a, const ZvVersionNumber &b) noexcept
{
    return ZvVersionNumber::compare(a, b) < 0;
}
inline bool operator<=(const ZvVersionNumber &a, const ZvVersionNumber &b) noexcept
{
    return ZvVersionNumber::compare(a, b) <= 0;
}
inline bool operator>(const ZvVersionNumber &a, const ZvVersionNumber &b) noexcept
{
    return ZvVersionNumber::compare(a, b) > 0;
}
inline bool operator>=(const ZvVersionNumber &a, const ZvVersionNumber &b) noexcept
{
    return ZvVersionNumber::compare(a, b) >= 0;
}

#endif // ZVVERSIONNUMBER_H
