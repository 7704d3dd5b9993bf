#include "zvcryptographichash.h"

#include <cstring>
#include <new>

namespace {

// SHA-1 state: chaining values, bytes added so far and the incomplete block.
struct Sha1Context
{
    zvuint32 h[5];
    zvuint64 count;
    uchar buffer[64];
};

inline zvuint32 rol(zvuint32 x, int n) noexcept { return (x << n) | (x >> (32 - n)); }

inline zvuint32 loadBigEndian32(const uchar *p) noexcept
{
    return (zvuint32(p[0]) << 24) | (zvuint32(p[1]) << 16) | (zvuint32(p[2]) << 8) | zvuint32(p[3]);
}

// One round of each kind; the schedule is kept in a rolling window of 16 words.
#define SHA1_W(t) (w[(t) & 15] = rol(w[((t) + 13) & 15] ^ w[((t) + 8) & 15] ^ w[((t) + 2) & 15] ^ w[(t) & 15], 1))
#define SHA1_STEP(f, k, a, b, c, d, e, wt)          \
    do {                                            \
        e += rol(a, 5) + (f) + (k) + (wt);          \
        b = rol(b, 30);                             \
    } while (false)
#define SHA1_F1(b, c, d) (((c ^ d) & b) ^ d)
#define SHA1_F2(b, c, d) (b ^ c ^ d)
#define SHA1_F3(b, c, d) (((b | c) & d) | (b & c))

void sha1Compress(zvuint32 *h, const uchar *block) noexcept
{
    zvuint32 w[16];
    for (int i = 0; i < 16; ++i)
        w[i] = loadBigEndian32(block + 4 * i);

    zvuint32 a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];

    // Five-way rotation of the working variables instead of moving them.
#define R0(a, b, c, d, e, t) SHA1_STEP(SHA1_F1(b, c, d), 0x5A827999u, a, b, c, d, e, w[t])
#define R1(a, b, c, d, e, t) SHA1_STEP(SHA1_F1(b, c, d), 0x5A827999u, a, b, c, d, e, SHA1_W(t))
#define R2(a, b, c, d, e, t) SHA1_STEP(SHA1_F2(b, c, d), 0x6ED9EBA1u, a, b, c, d, e, SHA1_W(t))
#define R3(a, b, c, d, e, t) SHA1_STEP(SHA1_F3(b, c, d), 0x8F1BBCDCu, a, b, c, d, e, SHA1_W(t))
#define R4(a, b, c, d, e, t) SHA1_STEP(SHA1_F2(b, c, d), 0xCA62C1D6u, a, b, c, d, e, SHA1_W(t))
#define ROUND5(R, t)               \
    R(a, b, c, d, e, (t) + 0);     \
    R(e, a, b, c, d, (t) + 1);     \
    R(d, e, a, b, c, (t) + 2);     \
    R(c, d, e, a, b, (t) + 3);     \
    R(b, c, d, e, a, (t) + 4)

    ROUND5(R0, 0);
    ROUND5(R0, 5);
    ROUND5(R0, 10);
    R0(a, b, c, d, e, 15);
    R1(e, a, b, c, d, 16);
    R1(d, e, a, b, c, 17);
    R1(c, d, e, a, b, 18);
    R1(b, c, d, e, a, 19);
    ROUND5(R2, 20);
    ROUND5(R2, 25);
    ROUND5(R2, 30);
    ROUND5(R2, 35);
    ROUND5(R3, 40);
    ROUND5(R3, 45);
    ROUND5(R3, 50);
    ROUND5(R3, 55);
    ROUND5(R4, 60);
    ROUND5(R4, 65);
    ROUND5(R4, 70);
    ROUND5(R4, 75);

#undef ROUND5
#undef R0
#undef R1
#undef R2
#undef R3
#undef R4

    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
}

#undef SHA1_W
#undef SHA1_STEP
#undef SHA1_F1
#undef SHA1_F2
#undef SHA1_F3

void sha1Reset(Sha1Context &ctx) noexcept
{
    ctx.h[0] = 0x67452301u;
    ctx.h[1] = 0xEFCDAB89u;
    ctx.h[2] = 0x98BADCFEu;
    ctx.h[3] = 0x10325476u;
    ctx.h[4] = 0xC3D2E1F0u;
    ctx.count = 0;
}

// Whole blocks go straight from the caller's data; only partial blocks are
// copied into the buffer.
void sha1Update(Sha1Context &ctx, const uchar *data, zvuint64 length) noexcept
{
    zvuint64 used = ctx.count % 64;
    ctx.count += length;
    if (used + length >= 64) {
        const zvuint64 fill = 64 - used;
        std::memcpy(ctx.buffer + used, data, fill);
        sha1Compress(ctx.h, ctx.buffer);
        data += fill;
        length -= fill;
        for (; length >= 64; data += 64, length -= 64)
            sha1Compress(ctx.h, data);
        used = 0;
    }
    if (length)
        std::memcpy(ctx.buffer + used, data, length);
}

void sha1Final(Sha1Context ctx, uchar *digest) noexcept
{
    const zvuint64 bitLength = ctx.count * 8;
    zvuint64 used = ctx.count % 64;
    ctx.buffer[used++] = 0x80;
    if (used > 56) {
        std::memset(ctx.buffer + used, 0, 64 - used);
        sha1Compress(ctx.h, ctx.buffer);
        used = 0;
    }
    std::memset(ctx.buffer + used, 0, 56 - used);
    for (int i = 0; i < 8; ++i)
        ctx.buffer[56 + i] = uchar(bitLength >> (56 - 8 * i));
    sha1Compress(ctx.h, ctx.buffer);
    for (int i = 0; i < 5; ++i) {
        digest[4 * i] = uchar(ctx.h[i] >> 24);
        digest[4 * i + 1] = uchar(ctx.h[i] >> 16);
        digest[4 * i + 2] = uchar(ctx.h[i] >> 8);
        digest[4 * i + 3] = uchar(ctx.h[i]);
    }
}

inline void checkMethod(ZvCryptographicHash::Algorithm method) noexcept
{
    ZV_ASSERT_X(method == ZvCryptographicHash::Sha1, "ZvCryptographicHash", "Method not compiled in");
}

} // namespace

class ZvCryptographicHashPrivate
{
public:
    ZvCryptographicHash::Algorithm method;
    Sha1Context sha1Context;
    ZvByteArray result;
};

ZvCryptographicHash::ZvCryptographicHash(Algorithm method) : d(new (std::nothrow) ZvCryptographicHashPrivate)
{
    ZV_CHECK_PTR(d);
    checkMethod(method);
    d->method = method;
}

ZvCryptographicHash::~ZvCryptographicHash()
{
    delete d;
}

void ZvCryptographicHash::reset() noexcept
{
    checkMethod(d->method);
    sha1Reset(d->sha1Context);
    d->result.clear();
}

void ZvCryptographicHash::addData(const char *data, zvsizetype length) noexcept
{
    checkMethod(d->method);
    d->result.clear();
    sha1Update(d->sha1Context, reinterpret_cast<const uchar *>(data), zvuint64(length));
}

ZvByteArray ZvCryptographicHash::result() const
{
    checkMethod(d->method);
    if (d->result.isEmpty()) {
        d->result.resize(20);
        sha1Final(d->sha1Context, reinterpret_cast<uchar *>(d->result.data()));
    }
    return d->result;
}

ZvByteArray ZvCryptographicHash::hash(const ZvByteArray &data, Algorithm method)
{
    ZvCryptographicHash hash(method);
    hash.reset();
    hash.addData(data.constData(), data.size());
    return hash.result();
}
