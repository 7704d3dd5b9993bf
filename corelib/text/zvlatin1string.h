// ZvLatin1String: a non-owning view of Latin-1 bytes (a pointer and a count),
// the cheap way to hand 8-bit text to string operations without decoding it
// first.
#ifndef ZVLATIN1STRING_H
#define ZVLATIN1STRING_H

#include "global/zvglobal.h"
#include "global/zvtypeinfo.h"

#include <string>

class ZvLatin1String
{
public:
    constexpr ZvLatin1String() noexcept : m_size(0), m_data(nullptr) {}
    // Up to the terminating zero byte; a null pointer gives the null view.
    constexpr explicit ZvLatin1String(const char *s) noexcept
        : m_size(s ? int(std::char_traits<char>::length(s)) : 0), m_data(s)
    {
    }
    constexpr ZvLatin1String(const char *s, int sz) noexcept : m_size(sz), m_data(s) {}

    constexpr const char *latin1() const noexcept { return m_data; }
    constexpr const char *data() const noexcept { return m_data; }
    constexpr int size() const noexcept { return m_size; }
    constexpr bool isNull() const noexcept { return !m_data; }
    constexpr bool isEmpty() const noexcept { return !m_size; }

private:
    int m_size;
    const char *m_data;
};

ZV_DECLARE_TYPEINFO(ZvLatin1String, ZV_RELOCATABLE_TYPE);

#endif // ZVLATIN1STRING_H
