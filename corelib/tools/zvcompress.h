// zvCompress: a block of bytes compressed with zlib into a self-describing
// byte array, the uncompressed length (4 bytes, big-endian) followed by the
// zlib stream. The resource compiler stores compressed resources this way.
#ifndef ZVCOMPRESS_H
#define ZVCOMPRESS_H

#include "global/zvglobal.h"
#include "text/zvbytearray.h"

// compressionLevel is zlib's 0..9, or -1 for its default; anything else
// counts as -1. Empty input gives the four zero bytes. Null data or a result
// larger than a byte array can hold gives a warning and an empty array.
ZvByteArray zvCompress(const uchar *data, int nbytes, int compressionLevel = -1);

#endif // ZVCOMPRESS_H
