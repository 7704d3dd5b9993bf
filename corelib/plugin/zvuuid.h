// ZvUuid: a 128-bit identifier in the RFC 4122 layout, with random (version 4)
// creation and the braced hexadecimal text form.
#ifndef ZVUUID_H
#define ZVUUID_H

#include "global/zvglobal.h"
#include "global/zvtypeinfo.h"
#include "text/zvbytearray.h"
#include "text/zvlatin1string.h"
#include "text/zvstring.h"
#include "text/zvstringview.h"

class ZvUuid
{
public:
    // "{" 8-4-4-4-12 digits "}"
    enum { MaxStringUuidLength = 38 };

    constexpr ZvUuid() noexcept : data1(0), data2(0), data3(0), data4{ 0, 0, 0, 0, 0, 0, 0, 0 } {}
    ZvUuid(const ZvString &text) : ZvUuid(fromString(ZvStringView(text))) {}
    ZvUuid(const ZvByteArray &text)
        : ZvUuid(fromString(ZvLatin1String(text.constData(), text.size())))
    {
    }

    static ZvUuid createUuid() noexcept;
    static ZvUuid fromString(ZvStringView text) noexcept;
    static ZvUuid fromString(ZvLatin1String text) noexcept;

    bool isNull() const noexcept
    {
        return data1 == 0 && data2 == 0 && data3 == 0 && data4[0] == 0 && data4[1] == 0 && data4[2] == 0
            && data4[3] == 0 && data4[4] == 0 && data4[5] == 0 && data4[6] == 0 && data4[7] == 0;
    }

    ZvString toString() const;
    ZvByteArray toByteArray() const;

    friend bool operator==(const ZvUuid &a, const ZvUuid &b) noexcept
    {
        if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3)
            return false;
        for (int i = 0; i < 8; ++i) {
            if (a.data4[i] != b.data4[i])
                return false;
        }
        return true;
    }
    friend bool operator!=(const ZvUuid &a, const ZvUuid &b) noexcept { return !(a == b); }

    // Host byte order and no padding: callers fill an identifier by copying
    // 16 raw bytes over it (name-based project identifiers do so with a digest).
    uint data1;
    ushort data2;
    ushort data3;
    uchar data4[8];
};

static_assert(sizeof(ZvUuid) == 16, "ZvUuid must be exactly 16 bytes");

ZV_DECLARE_TYPEINFO(ZvUuid, ZV_PRIMITIVE_TYPE);

class ZvDebug;
// "ZvUuid(" and the text form as a string, then ")".
ZvDebug operator<<(ZvDebug dbg, const ZvUuid &id);

#endif // ZVUUID_H
