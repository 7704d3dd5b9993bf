#include "zvbitarray.h"

#include <algorithm>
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

void ZvBitArray::resize(int size)
{
    ZV_ASSERT_X(size >= 0, "ZvBitArray::resize", "Size must be greater than or equal to 0.");
    const int oldSize = this->size();
    if (size <= 0) {
        d = ZvByteArray(0, Vela::Uninitialized);
        return;
    }
    const int oldBytes = d.size();
    const int bytes = 1 + int((zvint64(size) + 7) >> 3);
    d.resize(bytes);
    uchar *c = reinterpret_cast<uchar *>(d.data());
    if (bytes > oldBytes)
        std::memset(c + std::max(oldBytes, 1), 0, size_t(bytes - std::max(oldBytes, 1)));
    // Bits dropped from a shrunk last byte, or left over from before, are cleared.
    if (size < oldSize || oldBytes == 0) {
        if (size & 7)
            c[bytes - 1] &= uchar((1 << (size & 7)) - 1);
    }
    *c = uchar(zvint64(bytes) * 8 - size);
}
