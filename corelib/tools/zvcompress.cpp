#include "tools/zvcompress.h"

#include "global/zvlogging.h"
#include "tools/zvringbuffer_p.h"

#include <zlib.h>

ZvByteArray zvCompress(const uchar *data, int nbytes, int compressionLevel)
{
    if (nbytes == 0)
        return ZvByteArray(4, '\0');
    if (!data || nbytes < 0) {
        zvWarning("zvCompress: Data is null");
        return ZvByteArray();
    }
    if (compressionLevel < -1 || compressionLevel > 9)
        compressionLevel = -1;

    // In 64 bits: the first estimate alone passes INT_MAX for inputs near 2 GiB.
    constexpr zvint64 MaxCapacity = ZvRingBuffer::MaxByteArraySize - 4;
    zvint64 capacity = zvint64(nbytes) + nbytes / 100 + 13;
    ZvByteArray result;
    for (;;) {
        if (capacity > MaxCapacity) {
            zvWarning("zvCompress: Z_MEM_ERROR: Not enough memory");
            return ZvByteArray();
        }
        result.resize(int(capacity + 4));
        uLongf produced = uLongf(capacity);
        const int status = ::compress2(reinterpret_cast<Bytef *>(result.data()) + 4, &produced, data,
                                       uLong(nbytes), compressionLevel);
        if (status == Z_OK) {
            result.resize(int(produced + 4));
            uchar *const out = reinterpret_cast<uchar *>(result.data());
            const zvuint32 length = zvuint32(nbytes);
            out[0] = uchar(length >> 24);
            out[1] = uchar(length >> 16);
            out[2] = uchar(length >> 8);
            out[3] = uchar(length);
            return result;
        }
        if (status != Z_BUF_ERROR) {
            zvWarning("zvCompress: Z_MEM_ERROR: Not enough memory");
            return ZvByteArray();
        }
        capacity *= 2;
    }
}
