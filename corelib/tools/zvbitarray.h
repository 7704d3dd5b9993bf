// A packed array of bits.
#ifndef ZVBITARRAY_H
#define ZVBITARRAY_H

#include "text/zvbytearray.h"

// Bits packed into a byte array: byte 0 counts the storage bits that are not
// bits of the array (8 to 15, its own eight included); bit i is bit i % 8 of
// byte 1 + i / 8, and the unused high bits of the last byte are 0.
class ZvBitArray
{
public:
    ZvBitArray() noexcept = default;
    explicit ZvBitArray(int size, bool value = false);

    int size() const noexcept
    {
        return d.size() ? int(zvint64(d.size()) * 8 - uchar(*d.constData())) : 0;
    }
    bool testBit(int i) const
    {
        ZV_ASSERT(uint(i) < uint(size()));
        return (uchar(d.constData()[1 + (i >> 3)]) & (1 << (i & 7))) != 0;
    }

    // Bits past the old size come clear; the bits kept stay as they were.
    void resize(int size);
    void setBit(int i)
    {
        ZV_ASSERT(uint(i) < uint(this->size()));
        reinterpret_cast<uchar *>(d.data())[1 + (i >> 3)] |= uchar(1 << (i & 7));
    }

    // The storage bytes in the layout above.
    const ZvByteArray &storage() const noexcept { return d; }

private:
    ZvByteArray d;
};

ZV_DECLARE_SHARED(ZvBitArray);

#endif // ZVBITARRAY_H
