// Internals of ZvVariant shared by its storage code and its conversions.
#ifndef ZVVARIANT_P_H
#define ZVVARIANT_P_H

#include "kernel/zvvariant.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace VelaVariantPrivate {

// The value sits at the first position after the block header that is
// aligned for any value.
constexpr size_t payloadOffset()
{
    return (sizeof(ZvVariant::PrivateShared) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
}

inline ZvVariant::PrivateShared *allocatePayload(size_t valueSize)
{
    void *block = std::malloc(payloadOffset() + (valueSize ? valueSize : 1));
    ZV_CHECK_PTR(block);
    ZvVariant::PrivateShared *ps = static_cast<ZvVariant::PrivateShared *>(block);
    ps->ptr = static_cast<char *>(block) + payloadOffset();
    ps->ref = 1;
    return ps;
}

inline void freePayload(ZvVariant::PrivateShared *ps)
{
    std::free(ps);
}

inline const void *constData(const ZvVariant::Private *d)
{
    return d->isShared ? d->data.shared->ptr : &d->data;
}

inline void *data(ZvVariant::Private *d)
{
    return d->isShared ? d->data.shared->ptr : &d->data;
}

template <typename T>
inline const T &get(const ZvVariant::Private *d)
{
    return *static_cast<const T *>(constData(d));
}

// Which of the three handler tables serves a type id.
const ZvVariant::Handler *handlerFor(uint type);

// The conversion slot shared by the core and the custom handler
// (zvvariantconversion.cpp).
bool convert(const ZvVariant::Private *d, int t, void *result, bool *ok);

// The signed and real number extractions of the conversions, for equality.
zvlonglong signedNumber(const ZvVariant::Private *d, bool *ok);
double realNumber(const ZvVariant::Private *d, bool *ok);

// Equality and debug output of the core and custom handlers
// (zvvariantcompare.cpp).
bool coreCompare(const ZvVariant::Private *a, const ZvVariant::Private *b);
void coreDebugStream(ZvDebug &dbg, const ZvVariant &v);
bool customCompare(const ZvVariant::Private *a, const ZvVariant::Private *b);
void customDebugStream(ZvDebug &dbg, const ZvVariant &v);

constexpr uint nullTypeWord() { return 0x80000000u; }

} // namespace VelaVariantPrivate

#endif // ZVVARIANT_P_H
