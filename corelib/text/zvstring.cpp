/*
 * Implements a reference-counted UTF-16 string: construction, storage, byte conversions, editing,
 * substrings, case mapping, equality and normalisation. Each string points through d at a header
 * that may be shared with other strings and whose units are either in its own block or external
 * ones that the caller supplied. Code that writes must first hold a private block, which it gets
 * through detach, resize or reserveForAppend; the last two lead to reallocData when the block is
 * shared, external or too small. Owned blocks end with a zero unit beyond size, so room is always
 * reckoned as size + 1.
 */
#include "zvstring.h"

#include "codecs/zvtextcodec.h"
#include "codecs/zvutfcodec_p.h"
#include "tools/zvvarlengtharray.h"
#include "zvnormalization_p.h"
#include "zvstringconverter_p.h"
#include "zvstringiterator_p.h"
#include "zvunicodetables_p.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Sizes beyond the 32-bit range cannot be allocated: stop as a failed
// allocation would, before the arithmetic wraps.
inline int checkedSize(zvint64 n, const char *file, int line) noexcept
{
    if (n > INT_MAX)
        vela_check_pointer(file, line);
    return int(n);
}
// A macro, so that __FILE__ and __LINE__ name the place of use. The sum must already be done in
// zvint64 when it gets here: adding two ints first would overflow before the test could see it.
#define ZV_CHECKED_SIZE(n) checkedSize((n), __FILE__, __LINE__)

// memcpy requires valid pointers even for zero bytes. The guard lets callers pass a null source
// with a count of zero, as replaceAtPositions does when the replacement is empty. The ranges must
// not overlap; moveUnits is for those that may.
inline void copyUnits(void *dst, const void *src, int count) noexcept
{
    if (count > 0)
        std::memcpy(dst, src, size_t(count) * sizeof(ushort));
}

inline void moveUnits(void *dst, const void *src, int count) noexcept
{
    if (count > 0)
        std::memmove(dst, src, size_t(count) * sizeof(ushort));
}

inline ZvStringData *sharedEmptyData() noexcept
{
    return ZvStringData::sharedEmpty();
}

// Empty but not null: functions here return this for a given text of length zero and a default
// ZvString for a null pointer, so callers can tell the two apart.
inline ZvString sharedEmptyString() noexcept
{
    return ZvString(ZvStringDataPtr { sharedEmptyData() });
}

// A new block of exactly size + 1 units holding size units (the caller fills
// them) and the zero unit.
ZvStringData *allocateExact(int size, int line)
{
    ZvStringData *x = ZvStringData::allocate(uint(size) + 1u);
    if (!x)
        vela_check_pointer(__FILE__, line);
    // allocate does not get the text length, only the room, so size and the zero unit are set
    // here. A size of 3 asks for 4 units and puts the zero at index 3.
    x->size = size;
    x->data()[size] = 0;
    return x;
}

} // namespace

// ---- the deprecated reference behaviour ----

ZvCharRef &ZvCharRef::operator=(ZvChar c)
{
    using namespace VelaPrivate::DeprecatedRefClassBehavior;
    // Writing past the end grows the string instead of failing. With size 3 and i = 5 the string
    // becomes 6 long, indexes 3 and 4 stay spaces and index 5 then receives c.
    if (ZV_UNLIKELY(i >= s.d->size)) {
        warn(WarningType::IndexOutsideArray, EmittingClass::ZvCharRef);
        s.resize(ZV_CHECKED_SIZE(zvint64(i) + 1), ZvChar(' '));
    } else if (ZV_UNLIKELY(!s.isDetached())) {
        warn(WarningType::WriteWithoutDetach, EmittingClass::ZvCharRef);
        s.detach();
    }
    // data() also copies external units: they are not ours to change.
    s.data()[i] = c;
    return *this;
}

// ---- construction and assignment ----

ZvString::ZvString(const ZvChar *unicode, int size)
{
    // A null pointer makes a null string whatever the size. A negative size means that the text
    // ends at its first zero unit, which must then exist.
    if (!unicode) {
        d = Data::sharedNull();
        return;
    }
    if (size < 0) {
        size = 0;
        while (unicode[size].unicode() != 0)
            ++size;
    }
    if (!size) {
        d = sharedEmptyData();
        return;
    }
    d = allocateExact(size, __LINE__);
    copyUnits(d->data(), unicode, size);
}

ZvString::ZvString(int size, ZvChar c)
{
    if (size <= 0) {
        d = sharedEmptyData();
        return;
    }
    d = allocateExact(size, __LINE__);
    ushort *p = d->data();
    const ushort value = c.unicode();
    for (int i = 0; i < size; ++i)
        p[i] = value;
}

// The units are left unset for the caller to fill; only the size and the closing zero are in
// place. A negative size counts as zero, and even then the string gets a block of its own rather
// than the shared empty one.
ZvString::ZvString(int size, Vela::Initialization)
{
    d = allocateExact(size < 0 ? 0 : size, __LINE__);
}

ZvString::ZvString(ZvChar c)
{
    d = allocateExact(1, __LINE__);
    d->data()[0] = c.unicode();
}

ZvString::ZvString(const ZvString &other) noexcept : d(other.d)
{
    ZV_ASSERT(&other != this);
    d->ref.ref();
}

ZvString &ZvString::operator=(const ZvString &other) noexcept
{
    // Taking the new reference before dropping the old one keeps self-assignment working:
    // releasing first could free the very block that is about to be adopted.
    other.d->ref.ref();
    release(d);
    d = other.d;
    return *this;
}

ZvString &ZvString::operator=(ZvString &&other) noexcept
{
    Data *old = d;
    d = other.d;
    // The source is left as a valid null string, so its destructor does not release the block that
    // has just changed hands.
    other.d = Data::sharedNull();
    release(old);
    return *this;
}

ZvString &ZvString::operator=(ZvChar c)
{
    // Two units are needed, one for the character and one for the zero. Reusing a block that this
    // string owns alone avoids an allocation; otherwise a one-character string is built and moved
    // in.
    if (ownsBlockAlone() && d->alloc >= 2u) {
        d->size = 1;
        d->data()[0] = c.unicode();
        d->data()[1] = 0;
        return *this;
    }
    return operator=(ZvString(c));
}

ZvString &ZvString::operator=(ZvLatin1String latin1)
{
    const int n = latin1.size() > 0 ? latin1.size() : 0;
    // The zero unit needs room too, so an empty text needs a block with units.
    if (ownsBlockAlone() && uint(n) + 1u <= d->alloc) {
        d->size = n;
        vela_from_latin1(d->data(), latin1.latin1(), size_t(n));
        d->data()[n] = 0;
        return *this;
    }
    return operator=(fromLatin1(latin1.latin1(), latin1.size()));
}

// No units are copied: only a header is allocated, and the caller's array must outlive each string
// that refers to it. The array need not end in a zero unit; utf16() makes an owned copy when one
// is required.
ZvString ZvString::fromRawData(const ZvChar *unicode, int size)
{
    if (!unicode)
        return ZvString();
    if (size <= 0)
        return sharedEmptyString();
    Data *result = Data::allocate(0, Data::RawData);
    ZV_CHECK_PTR(result);
    ZV_ASSERT(!result->ref.isShared());
    // The offset is the distance in bytes from the header to the caller's units, which lets data()
    // reach external and owned units in the same way. It is tied to this header's address.
    result->offset = reinterpret_cast<const char *>(unicode) - reinterpret_cast<const char *>(result);
    result->size = size;
    return ZvString(ZvStringDataPtr { result });
}

ZvString &ZvString::setRawData(const ZvChar *unicode, int size)
{
    // A header that other strings also use must not be redirected, as their text would change with
    // it. One that has room of its own is replaced too, because only a header made for external
    // units can be reused.
    if (d->ref.isShared() || d->alloc) {
        *this = fromRawData(unicode, size);
    } else if (unicode) {
        // An external string held alone: the header is reused.
        d->size = size;
        d->offset = reinterpret_cast<const char *>(unicode) - reinterpret_cast<const char *>(d);
    } else {
        // A header with neither units nor room cannot even hold the zero unit
        // that an owned empty block ends with: give it back for the shared
        // empty block.
        release(d);
        d = sharedEmptyData();
    }
    return *this;
}

ZvString &ZvString::setUnicode(const ZvChar *unicode, int size)
{
    resize(size);
    if (unicode && size > 0)
        copyUnits(d->data(), unicode, size);
    return *this;
}

ZvString &ZvString::fill(ZvChar c, int size)
{
    // A negative size keeps the present length. resize also provides the private block that the
    // loop below needs, except when an empty result leaves nothing to write.
    resize(size < 0 ? d->size : size);
    if (d->size) {
        ushort *p = d->data();
        const ushort value = c.unicode();
        for (int i = 0; i < d->size; ++i)
            p[i] = value;
    }
    return *this;
}

// ---- storage ----

void ZvString::reallocData(uint alloc, bool grow)
{
    // Gives this string a private block with room for alloc units, the zero included. A block held
    // alone is resized by the allocator; a shared or external one is copied, because other strings
    // or the caller still rely on it. Afterwards d may point elsewhere, so pointers taken from
    // d->data() before the call must be fetched again.
    Data::AllocationOptions options = d->detachFlags();
    if (grow)
        options |= Data::Grow;

    if (!d->ref.isShared() && !isRaw() && d->isMutable()) {
        Data *x = Data::reallocateUnaligned(d, alloc, options);
        ZV_CHECK_PTR(x);
        d = x;
    } else {
        Data *x = Data::allocate(alloc, options);
        ZV_CHECK_PTR(x);
        // The new room may be smaller than the text, so the copy is cut to what fits beside the
        // zero unit: alloc 4 keeps at most 3 units.
        x->size = int(alloc - 1u) < d->size ? int(alloc - 1u) : d->size;
        copyUnits(x->data(), d->data(), x->size);
        x->data()[x->size] = 0;
        // Released only after the copy, since the old block is the source of it.
        release(d);
        d = x;
    }
}

void ZvString::resize(int size)
{
    if (size < 0)
        size = 0;

    // Shortening an external string held alone changes only the header. Writing a zero unit here
    // would alter the caller's array, so the shortened text has none.
    if (isRaw() && !d->ref.isShared() && size < d->size) {
        d->size = size; // the caller's units stay untouched
        return;
    }

    // Shrinking an owned block keeps its room; only sharing, external units or lack of space cause
    // a new allocation. Units added by growth are not set here, which the overload with fillChar
    // does.
    if (d->ref.isShared() || isRaw() || uint(size) + 1u > d->alloc)
        reallocData(uint(size) + 1u, true);
    d->size = size;
    d->data()[size] = 0;
}

void ZvString::resize(int size, ZvChar fillChar)
{
    // The old length has to be read before resize changes it: the fill covers just the units from
    // there to the new end, so going from 2 to 5 writes indexes 2, 3 and 4.
    const int oldSize = d->size;
    resize(size);
    const int newSize = d->size;
    if (newSize > oldSize) {
        ushort *p = d->data();
        const ushort value = fillChar.unicode();
        for (int i = oldSize; i < newSize; ++i)
            p[i] = value;
    }
}

void ZvString::reserve(int size)
{
    // The comparison is >= because the zero unit needs room too: with alloc 8, reserve(7) fits
    // while reserve(8) moves to 9 units. The larger of the request and the present size is used,
    // so the text is never cut.
    if (d->ref.isShared() || zvint64(size) >= zvint64(d->alloc))
        reallocData(uint(size > d->size ? size : d->size) + 1u, false);
    // Set after the possible reallocation, because d may by then be a different header.
    d->capacityReserved = true;
}

void ZvString::squeeze()
{
    if (d->ref.isStatic())
        return; // nothing to give back
    if (d->ref.isShared() || uint(d->size) + 1u < d->alloc) {
        d->capacityReserved = false;
        reallocData(uint(d->size) + 1u, false);
    } else {
        d->capacityReserved = false;
    }
}

// Every append asks first: the common answer, room in place, is given
// inline in this file's appends.
inline void ZvString::reserveForAppend(int extra)
{
    // The sum is done in 64 bits, so a huge extra gives a large number and takes the slow path,
    // where growForAppend checks the range, instead of wrapping to something that seems to fit.
    if (d->ref.isShared() || isRaw() || zvint64(d->size) + extra + 1 > zvint64(d->alloc))
        growForAppend(extra);
}

void ZvString::growForAppend(int extra)
{
    const int wanted = ZV_CHECKED_SIZE(zvint64(d->size) + extra);
    if (d->ref.isShared() || isRaw() || uint(wanted) + 1u > d->alloc)
        reallocData(uint(wanted) + 1u, true);
}

const ushort *ZvString::utf16() const
{
    // Moves the string to an owned block of size + 1 units, which reallocData ends with a zero.
    // The text stays the same, but a pointer to the external units is no longer a pointer into
    // this string.
    if (isRaw()) {
        // A const operation, but the external units need not end in a zero.
        const_cast<ZvString *>(this)->reallocData(uint(d->size) + 1u, false);
    }
    return d->data();
}

// ---- conversion from and to bytes ----

ZvString ZvString::fromLatin1_helper(const char *str, int size)
{
    if (!str)
        return ZvString();
    // A negative size means a zero-terminated text, so only then may the first byte be read to
    // detect an empty one.
    if (size == 0 || (size < 0 && !*str))
        return sharedEmptyString();
    if (size < 0)
        size = ZV_CHECKED_SIZE(zvint64(std::strlen(str)));
    ZvString result(ZvStringDataPtr { allocateExact(size, __LINE__) });
    vela_from_latin1(result.d->data(), str, size_t(size));
    return result;
}

ZvString ZvString::fromUtf8_helper(const char *str, int size)
{
    if (!str)
        return ZvString();
    // The converter is given the length as it stands, so a caller with a zero-terminated text has
    // to measure it first rather than pass -1.
    ZV_ASSERT(size != -1);
    return ZvUtf8::convertToUnicode(str, size);
}

ZvString ZvString::fromAscii_helper(const char *str, int size)
{
    return fromUtf8_helper(str, size);
}

ZvString ZvString::fromLocal8Bit_helper(const char *str, int size)
{
    if (!str)
        return ZvString();
    if (size == 0 || (size < 0 && !*str))
        return sharedEmptyString();
    if (size < 0)
        size = ZV_CHECKED_SIZE(zvint64(std::strlen(str)));
    // The installed codec decides the encoding; without one the bytes are read as Latin-1.
    if (const ZvTextCodec *codec = ZvTextCodec::installedLocaleCodec())
        return codec->convertToUnicode(str, size, nullptr);
    return fromLatin1_helper(str, size);
}

ZvString ZvString::fromUcs4(const uint *data, int size)
{
    if (!data)
        return ZvString();
    if (size < 0) {
        size = 0;
        while (data[size])
            ++size;
    }
    // The converter counts bytes, while size counts 4-byte units: 3 units become 12. The product
    // is checked because it can leave the int range long before size does.
    const int bytes = ZV_CHECKED_SIZE(zvint64(size) * 4);
    return ZvUtf32::convertToUnicode(reinterpret_cast<const char *>(data), bytes, nullptr,
                                     ZvUtf16::DetectByteOrder);
}

ZvString ZvString::fromUtf16(const ushort *unicode, int size)
{
    if (!unicode)
        return ZvString();
    if (size < 0) {
        size = 0;
        while (unicode[size])
            ++size;
    }
    const int bytes = ZV_CHECKED_SIZE(zvint64(size) * 2);
    return ZvUtf16::convertToUnicode(reinterpret_cast<const char *>(unicode), bytes, nullptr,
                                     ZvUtf16::DetectByteOrder);
}

ZvByteArray ZvString::toLatin1_helper(const ZvString &string)
{
    return convertToLatin1(ZvStringView(string));
}

ZvByteArray ZvString::toLatin1_helper_inplace(ZvString &string)
{
    // Only a block that this string owns alone may be overwritten; for a shared or external one a
    // separate byte array is made and the string stays as it was.
    if (!string.ownsBlockAlone())
        return toLatin1_helper(string);

    // The block becomes the byte array's: same header, twice the capacity in
    // bytes, the units narrowed from the front.
    Data *block = string.d;
    const int length = block->size;
    ushort *data = block->data();
    uchar *bytes = reinterpret_cast<uchar *>(data);
    // Narrowing in place works from the front because byte i never lies beyond unit i: the write
    // for index 4 lands in the storage of unit 2, which has been read already.
    vela_to_latin1(bytes, data, length);
    bytes[length] = '\0';
    // The room is now counted in bytes: a block of 4 units holds 8. The closing zero byte fits, as
    // length + 1 units were there before.
    block->alloc = (block->alloc * 2u) & 0x7fffffffu;
    // Ownership passes to the byte array, so the string must let go of the block or it would be
    // released twice.
    string.d = Data::sharedNull();
    return ZvByteArray(ZvByteArrayDataPtr { reinterpret_cast<ZvByteArrayData *>(block) });
}

ZvByteArray ZvString::toUtf8_helper(const ZvString &string)
{
    if (string.isNull())
        return ZvByteArray();
    return ZvUtf8::convertFromUnicode(string.constData(), string.size());
}

ZvByteArray ZvString::toLocal8Bit_helper(const ZvChar *data, int size)
{
    if (!data)
        return ZvByteArray();
    if (const ZvTextCodec *codec = ZvTextCodec::installedLocaleCodec())
        return codec->convertFromUnicode(data, size, nullptr);
    return convertToLatin1(ZvStringView(data, size));
}

// ---- editing ----

ZvString &ZvString::append(const ZvString &s)
{
    if (s.isNull())
        return *this;
    // A null string simply shares the block of s. Appending a null string returned earlier, while
    // an empty but non-null s turns a null string into an empty one.
    if (isNull())
        return operator=(s);
    reserveForAppend(s.d->size);
    // Read s only now: it may be this very string.
    copyUnits(d->data() + d->size, s.d->data(), s.d->size);
    // When s is this string, both sides name the same header: the size doubles, and the copy above
    // ran while it still held the old length.
    d->size += s.d->size;
    d->data()[d->size] = 0;
    return *this;
}

ZvString &ZvString::append(const ZvChar *unicode, int size)
{
    if (!unicode || size < 1)
        return *this;
    reserveForAppend(size);
    copyUnits(d->data() + d->size, unicode, size);
    d->size += size;
    d->data()[d->size] = 0;
    return *this;
}

ZvString &ZvString::append(ZvLatin1String s)
{
    if (!s.latin1())
        return *this;
    const int n = s.size() > 0 ? s.size() : 0;
    reserveForAppend(n);
    vela_from_latin1(d->data() + d->size, s.latin1(), size_t(n));
    d->size += n;
    d->data()[d->size] = 0;
    return *this;
}

ZvString &ZvString::append(ZvChar c)
{
    reserveForAppend(1);
    d->data()[d->size++] = c.unicode();
    d->data()[d->size] = 0;
    return *this;
}

ZvString &ZvString::insert(int i, ZvLatin1String s)
{
    const char *str = s.latin1();
    // An empty text has no first byte to look at: it counts as zero.
    if (i < 0 || !str || s.size() <= 0 || !*str)
        return *this;
    const int n = s.size();
    // Inserting past the end pads with spaces. With size 2, i = 4 and n = 3 the string grows to 7,
    // indexes 2 and 3 stay spaces, and the move below has 7 - 4 - 3 = 0 units to shift.
    if (ZV_UNLIKELY(i > d->size))
        resize(ZV_CHECKED_SIZE(zvint64(i) + n), ZvChar(' '));
    else
        resize(ZV_CHECKED_SIZE(zvint64(d->size) + n));
    ushort *p = d->data();
    // d->size is already the new length, hence the subtraction of n to get the old tail. The tail
    // must move before the new text is written over its place.
    moveUnits(p + i + n, p + i, d->size - i - n);
    vela_from_latin1(p + i, str, size_t(n));
    return *this;
}

ZvString &ZvString::insert(int i, ZvChar c)
{
    // A negative index counts from the end: with size 5, -1 inserts before the last character. One
    // that is still negative afterwards changes nothing.
    if (i < 0)
        i += d->size;
    if (i < 0)
        return *this;
    if (ZV_UNLIKELY(i > d->size))
        resize(ZV_CHECKED_SIZE(zvint64(i) + 1), ZvChar(' '));
    else
        resize(ZV_CHECKED_SIZE(zvint64(d->size) + 1));
    ushort *p = d->data();
    moveUnits(p + i + 1, p + i, d->size - i - 1);
    p[i] = c.unicode();
    return *this;
}

ZvString &ZvString::insert(int i, const ZvChar *unicode, int size)
{
    if (i < 0 || size <= 0 || !unicode)
        return *this;

    const ushort *s = reinterpret_cast<const ushort *>(unicode);
    const ushort *own = d->data();
    // The whole allocated room is tested, not just the text. An external string has alloc 0 and
    // never matches, which is fine since resize copies its units and leaves the source where it
    // is.
    if (s >= own && s < own + d->alloc) {
        // Our own units would move under the copy: insert a copy of them.
        ZvVarLengthArray<ushort> copy(size);
        copyUnits(copy.data(), s, size);
        return insert(i, reinterpret_cast<const ZvChar *>(copy.constData()), size);
    }

    if (ZV_UNLIKELY(i > d->size))
        resize(ZV_CHECKED_SIZE(zvint64(i) + size), ZvChar(' '));
    else
        resize(ZV_CHECKED_SIZE(zvint64(d->size) + size));
    ushort *p = d->data();
    moveUnits(p + i + size, p + i, d->size - i - size);
    copyUnits(p + i, s, size);
    return *this;
}

ZvString &ZvString::remove(int pos, int len)
{
    if (pos < 0)
        pos += d->size;
    // The unsigned comparison rejects both a position at or past the end and one that is still
    // negative after the adjustment.
    if (uint(pos) >= uint(d->size))
        return *this;
    // Comparing len with the remaining length avoids computing pos + len, which could overflow
    // when a caller passes INT_MAX to mean the rest.
    if (len >= d->size - pos) {
        resize(pos);
    } else if (len > 0) {
        detach();
        ushort *p = d->data();
        // The zero unit moves down with the tail.
        moveUnits(p + pos, p + pos + len, d->size - pos - len + 1);
        d->size -= len;
    }
    return *this;
}

ZvString &ZvString::replace(int pos, int len, const ZvChar *unicode, int size)
{
    // A position equal to the size is allowed and puts the text at the end; negative ones turn
    // into large unsigned values and are refused.
    if (uint(pos) > uint(d->size))
        return *this;
    if (len < 0)
        len = 0;
    if (len > d->size - pos)
        len = d->size - pos;
    if (size < 0 || !unicode)
        size = 0;
    const uint index = uint(pos);
    replaceAtPositions(&index, 1, len, unicode, size);
    return *this;
}

// Replaces blen units at each of count positions by alen units in one pass, with a separate
// strategy for equal, shorter and longer text. The positions must be ascending, must not overlap
// and must refer to the string as it was before the call, as the moves are derived from the gaps
// between them.
void ZvString::replaceAtPositions(const uint *positions, int count, int blen, const ZvChar *after, int alen)
{
    if (count <= 0)
        return;

    // Text from inside this string would move under the copy.
    ushort *afterCopy = nullptr;
    const ushort *a = reinterpret_cast<const ushort *>(after);
    if (alen > 0) {
        const ushort *own = d->data();
        if (a >= own && a < own + d->size) {
            afterCopy = static_cast<ushort *>(std::malloc(size_t(alen) * sizeof(ushort)));
            ZV_CHECK_PTR(afterCopy);
            copyUnits(afterCopy, a, alen);
            a = afterCopy;
        }
    }

    if (blen == alen) {
        detach();
        ushort *p = d->data();
        for (int i = 0; i < count; ++i)
            copyUnits(p + positions[i], a, alen);
    } else if (alen < blen) {
        detach();
        ushort *p = d->data();
        // Shrinking works from the front, with "to" as the write index and moveStart as the read
        // index. For "a--b--c" with positions 1 and 4, blen 2 and alen 1, the first text goes to
        // 1, b moves from 3 to 2, the second text goes to 3 and c moves from 6 to 4, leaving size
        // 5.
        uint to = positions[0];
        copyUnits(p + to, a, alen);
        to += uint(alen);
        uint moveStart = positions[0] + uint(blen);
        for (int i = 1; i < count; ++i) {
            const int moveSize = int(positions[i] - moveStart);
            if (moveSize > 0) {
                moveUnits(p + to, p + moveStart, moveSize);
                to += uint(moveSize);
            }
            copyUnits(p + to, a, alen);
            to += uint(alen);
            moveStart = positions[i] + uint(blen);
        }
        moveUnits(p + to, p + moveStart, d->size - int(moveStart));
        // Done last, as the moves above still need the old size to find the tail.
        resize(d->size - count * (blen - alen));
    } else {
        // Growing: make the room first, then fill it from the back.
        const int growth = alen - blen;
        const int newSize = ZV_CHECKED_SIZE(zvint64(d->size) + zvint64(count) * growth);
        int moveEnd = d->size;
        resize(newSize);
        ushort *p = d->data();
        // Going backwards moves each piece before anything is written over it. For "a-b-c" with
        // positions 1 and 3, blen 1 and alen 3, the size goes from 5 to 9: c moves to 8 and text
        // fills 5 to 7, then b moves to 4 and text fills 1 to 3.
        for (int i = count - 1; i >= 0; --i) {
            const int moveStart = int(positions[i]) + blen;
            const int insertStart = int(positions[i]) + i * growth;
            const int moveTo = insertStart + alen;
            moveUnits(p + moveTo, p + moveStart, moveEnd - moveStart);
            copyUnits(p + insertStart, a, alen);
            moveEnd = int(positions[i]);
        }
    }
    std::free(afterCopy);
}

// ---- substrings and padding ----

ZvString ZvString::mid(int position, int n) const
{
    using namespace VelaPrivate;
    // The helper may adjust position and n through the pointers, so the Subset case must use the
    // values as they are after the call.
    switch (ZvContainerImplHelper::mid(d->size, &position, &n)) {
    case ZvContainerImplHelper::Null:
        return ZvString();
    case ZvContainerImplHelper::Empty:
        return sharedEmptyString();
    case ZvContainerImplHelper::Full:
        return *this;
    case ZvContainerImplHelper::Subset:
        break;
    }
    return ZvString(constData() + position, n);
}

ZvString ZvString::left(int n) const
{
    // Seen as unsigned, a negative n is larger than the size, so it returns the whole string,
    // sharing its block; right() does the same.
    if (uint(n) >= uint(d->size))
        return *this;
    return ZvString(constData(), n);
}

ZvString ZvString::right(int n) const
{
    if (uint(n) >= uint(d->size))
        return *this;
    return ZvString(constData() + d->size - n, n);
}

ZvString ZvString::leftJustified(int width, ZvChar fill, bool truncate) const
{
    ZvString result;
    const int len = d->size;
    const int padlen = width - len;
    if (padlen > 0) {
        result.resize(width);
        ushort *p = result.d->data();
        copyUnits(p, d->data(), len);
        for (int i = len; i < width; ++i)
            p[i] = fill.unicode();
    } else if (truncate) {
        result = left(width);
    } else {
        result = *this;
    }
    return result;
}

ZvString ZvString::rightJustified(int width, ZvChar fill, bool truncate) const
{
    ZvString result;
    const int len = d->size;
    const int padlen = width - len;
    if (padlen > 0) {
        result.resize(width);
        ushort *p = result.d->data();
        for (int i = 0; i < padlen; ++i)
            p[i] = fill.unicode();
        copyUnits(p + padlen, d->data(), len);
    } else if (truncate) {
        // Truncation keeps the first width characters here too: right justification affects the
        // padding, not which end is cut.
        result = left(width);
    } else {
        result = *this;
    }
    return result;
}

// ---- case conversion ----

namespace {

// The position of the first code point that the mapping changes, or -1.
// The scan stops before any high surrogates at the very end of the text.
int firstChangingCodePoint(const ZvString &str, ZvUnicodeTables::CaseMapping which, const ZvChar **scanEnd)
{
    const ZvChar *p = str.constData();
    const ZvChar *e = p + str.size();
    // Stopping here ensures that no code point read in the loops starts with a high surrogate
    // whose partner would lie beyond the end. The caller gets this end back and converts up to it,
    // leaving the rest as it is.
    while (e != p && e[-1].isHighSurrogate())
        --e;
    *scanEnd = e;
    ZvStringIterator it(p, e);
    while (it.hasNext()) {
        const uint c = it.nextUnchecked();
        if (ZvUnicodeTables::unicodeProperties(c)->caseMapping(which)) {
            // The iterator has already passed the code point, so it steps back to report where
            // that begins, which for a surrogate pair is the high half.
            it.recedeUnchecked();
            return it.index();
        }
    }
    return -1;
}

// Converts str in place from the code point at first on; str is not empty
// and is detached here.
ZvString detachAndConvertCase(ZvString &&str, int first, int scanEnd, ZvUnicodeTables::CaseMapping which)
{
    ZV_ASSERT(!str.isEmpty());
    str.detach();
    int pos = first;
    int end = scanEnd;
    while (pos < end) {
        // Fetched again on each round, because the replace below can move the string to another
        // block.
        ZvChar *p = str.data();
        ZvStringIterator it(p, pos, p + end);
        const uint c = it.nextUnchecked();
        const int length = it.index() - pos;
        const zvint16 word = ZvUnicodeTables::unicodeProperties(c)->caseMapping(which);
        if (!word) {
            pos += length;
        } else if ((word & 1) == 0) {
            // An even word holds the distance to the mapped code point, doubled. From A (65) to a
            // (97) the distance is 32, so the word is 64 and 65 + (64 >> 1) gives 97.
            const uint mapped = uint(zvint32(c) + (word >> 1));
            if (length == 2)
                p[pos + 1] = ZvChar(ZvChar::lowSurrogate(mapped)); // stays in its block of 1,024
            else
                p[pos] = ZvChar(ushort(mapped));
            pos += length;
        } else {
            const zvuint16 *entry = ZvUnicodeTables::specialCaseEntry(word >> 1);
            const int n = entry[0];
            if (n == 1 && length == 1) {
                p[pos] = ZvChar(ushort(entry[1]));
            } else {
                // The entry starts with its length in units, followed by the units. If one unit
                // becomes two, the tail shifts by one, so end grows by 1 and pos moves on by 2,
                // which keeps the new text from being converted again.
                str.replace(pos, length, reinterpret_cast<const ZvChar *>(entry + 1), n);
                end += n - length;
            }
            pos += n;
        }
    }
    return std::move(str);
}

ZvString convertCase(const ZvString &str, ZvUnicodeTables::CaseMapping which)
{
    const ZvChar *scanEnd;
    const int first = firstChangingCodePoint(str, which, &scanEnd);
    // Nothing to change: the result shares the block of str, and no copy of the text is made.
    if (first < 0)
        return str;
    return detachAndConvertCase(ZvString(str), first, int(scanEnd - str.constData()), which);
}

ZvString convertCase(ZvString &str, ZvUnicodeTables::CaseMapping which)
{
    const ZvChar *scanEnd;
    const int first = firstChangingCodePoint(str, which, &scanEnd);
    // The caller gives this string up, so an unchanged one is moved out rather than copied, and
    // the conversion below works on str itself.
    if (first < 0)
        return std::move(str);
    const int end = int(scanEnd - str.constData());
    return detachAndConvertCase(std::move(str), first, end, which);
}

} // namespace

ZvString ZvString::toLower_helper(const ZvString &str)
{
    return convertCase(str, ZvUnicodeTables::LowerCase);
}

ZvString ZvString::toLower_helper(ZvString &str)
{
    return convertCase(str, ZvUnicodeTables::LowerCase);
}

ZvString ZvString::toUpper_helper(const ZvString &str)
{
    return convertCase(str, ZvUnicodeTables::UpperCase);
}

ZvString ZvString::toUpper_helper(ZvString &str)
{
    return convertCase(str, ZvUnicodeTables::UpperCase);
}

// ---- equality ----

bool operator==(const ZvString &s1, const ZvString &s2) noexcept
{
    if (s1.size() != s2.size())
        return false;
    // Strings that share a block are equal without looking at the units. The sizes were compared
    // first, so memcmp reads the same number of bytes from both.
    return s1.isSharedWith(s2)
        || std::memcmp(s1.constData(), s2.constData(), size_t(s1.size()) * sizeof(ushort)) == 0;
}

bool ZvString::operator==(ZvLatin1String s) const noexcept
{
    if (d->size != s.size())
        return false;
    const ushort *u = d->data();
    // Read as unsigned so that bytes from 0x80 up compare as 128 to 255; a signed char would widen
    // to a negative value and never equal a unit.
    const uchar *c = reinterpret_cast<const uchar *>(s.latin1());
    for (int i = 0; i < d->size; ++i) {
        if (u[i] != c[i])
            return false;
    }
    return true;
}

// ---- normalisation ----

void vela_string_normalize(ZvString *data, int form, int from)
{
    const char16_t *units = reinterpret_cast<const char16_t *>(data->constData());
    const int size = data->size();
    const int stable = vela_normalization_quick_check_start(units, size, form, from);
    if (stable < 0)
        return; // already in the form: not even detached

    // Only the text from the stable position on is rewritten.
    std::u16string tail(units + stable, size_t(size - stable));
    vela_normalize_from(tail, form, 0);
    // The tail may have become shorter or longer: with stable 4 and a tail that goes from 3 units
    // to 2, the string ends up 6 long. Units before the stable position keep their values.
    data->resize(ZV_CHECKED_SIZE(zvint64(stable) + zvint64(tail.size())));
    copyUnits(data->data() + stable, tail.data(), int(tail.size()));
}
