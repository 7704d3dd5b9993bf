// ZvCryptographicHash: message digests. SHA-1 is the only algorithm served;
// the build-file writers use it for stable identifiers and object keys.
#ifndef ZVCRYPTOGRAPHICHASH_H
#define ZVCRYPTOGRAPHICHASH_H

#include "global/zvglobal.h"
#include "text/zvbytearray.h"

class ZvCryptographicHashPrivate;

class ZvCryptographicHash
{
    ZV_DISABLE_COPY(ZvCryptographicHash)
public:
    enum Algorithm { Sha1 = 2 };

    // The digest of all bytes of data: 20 bytes for Sha1. Any other
    // algorithm ends the process.
    static ZvByteArray hash(const ZvByteArray &data, Algorithm method);

private:
    explicit ZvCryptographicHash(Algorithm method);
    ~ZvCryptographicHash();

    void reset() noexcept;
    void addData(const char *data, zvsizetype length) noexcept;
    ZvByteArray result() const;

    ZvCryptographicHashPrivate *d;
};

#endif // ZVCRYPTOGRAPHICHASH_H
