#include "zvstringref.h"

#include "tools/zvarraydata.h"
#include "zvstringconverter_p.h"

// What unicode() of a null reference points at, so callers never see null.
const ushort ZvStringRef::m_nullUnit = 0;

ZvString ZvStringRef::toString() const
{
    if (!m_string)
        return ZvString();
    // The whole of a non-empty string: share its block instead of copying.
    if (m_size && m_position == 0 && m_size == m_string->size())
        return *m_string;
    return ZvString(unicode(), m_size);
}

ZvByteArray ZvStringRef::toLatin1() const
{
    return convertToLatin1(ZvStringView(*this));
}

ZvByteArray ZvStringRef::toLocal8Bit() const
{
    const ZvStringView view(*this);
    return ZvString::toLocal8Bit_helper(view.data(), m_size);
}

ZvStringRef ZvStringRef::mid(int pos, int n) const noexcept
{
    using VelaPrivate::ZvContainerImplHelper;
    switch (ZvContainerImplHelper::mid(m_size, &pos, &n)) {
    case ZvContainerImplHelper::Null:
        return ZvStringRef();
    case ZvContainerImplHelper::Empty:
        return ZvStringRef(m_string, 0, 0);
    case ZvContainerImplHelper::Full:
        return *this;
    case ZvContainerImplHelper::Subset:
        break;
    }
    return ZvStringRef(m_string, m_position + pos, n);
}

ZvStringRef ZvStringRef::trimmed() const noexcept
{
    const ZvChar *const first = unicode();
    const ZvChar *begin = first;
    const ZvChar *end = first + m_size;
    while (begin < end && end[-1].isSpace())
        --end;
    while (begin < end && begin->isSpace())
        ++begin;
    if (begin == first && end == first + m_size)
        return *this;
    return ZvStringRef(m_string, m_position + int(begin - first), int(end - begin));
}
