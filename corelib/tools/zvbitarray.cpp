#include "zvbitarray.h"

#include <cstring>

ZvBitArray::ZvBitArray(int size, bool value)
{
    ZV_ASSERT_X(size >= 0, "ZvBitArray::ZvBitArray", "Size must be greater than or equal to 0.");
    if (size <= 0) {
        d = ZvByteArray(0, Vela::Uninitialized);
        return;
    }
    d = ZvByteArray(1 + int((zvint64(size) + 7) >> 3), Vela::Uninitialized);
    uchar *c = reinterpret_cast<uchar *>(d.data());
    std::memset(c + 1, value ? 0xff : 0, size_t(d.size() - 1));
    *c = uchar(zvint64(d.size()) * 8 - size);
    if (value && (size & 7))
        c[d.size() - 1] &= uchar((1 << (size & 7)) - 1);
}
