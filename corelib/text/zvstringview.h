// ZvStringView: a non-owning view of UTF-16 units (a 64-bit count and a
// pointer), the common shape that conversions and comparisons work on. The
// units must outlive the view.
#ifndef ZVSTRINGVIEW_H
#define ZVSTRINGVIEW_H

#include "global/zvglobal.h"
#include "global/zvtypeinfo.h"
#include "zvchar.h"

class ZvString;
class ZvStringRef;

class ZvStringView
{
public:
    constexpr ZvStringView() noexcept : m_size(0), m_data(nullptr) {}
    ZvStringView(const ZvChar *str, zvsizetype len) noexcept : m_size(len), m_data(str)
    {
        ZV_ASSERT(len >= 0);
        ZV_ASSERT(str || !len);
    }
    // The null string gives a view with a null pointer (defined in zvstring.h).
    inline ZvStringView(const ZvString &str) noexcept;
    // A reference without a string, or to the null string, gives a null
    // pointer (defined in zvstringref.h).
    inline ZvStringView(const ZvStringRef &ref) noexcept;

    constexpr zvsizetype size() const noexcept { return m_size; }
    // The size as the 32-bit count the string operations take.
    int length() const noexcept
    {
        ZV_ASSERT(int(size()) == size());
        return int(size());
    }
    constexpr const ZvChar *data() const noexcept { return m_data; }
    constexpr const ZvChar *unicode() const noexcept { return m_data; }
    const ushort *utf16() const noexcept { return reinterpret_cast<const ushort *>(m_data); }
    constexpr bool isNull() const noexcept { return !m_data; }
    constexpr bool isEmpty() const noexcept { return !m_size; }

    constexpr const ZvChar *begin() const noexcept { return m_data; }
    constexpr const ZvChar *end() const noexcept { return m_data + m_size; }

private:
    zvsizetype m_size;
    const ZvChar *m_data;
};

ZV_DECLARE_TYPEINFO(ZvStringView, ZV_PRIMITIVE_TYPE);

namespace VelaPrivate {
// The view without its leading and trailing white space (zvstringalgorithms.cpp).
ZvStringView trimmed(ZvStringView s) noexcept;
} // namespace VelaPrivate

#endif // ZVSTRINGVIEW_H
