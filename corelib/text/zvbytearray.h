// The implicitly shared byte string of the core library, with the C-string
// helpers that go with it.
#ifndef ZVBYTEARRAY_H
#define ZVBYTEARRAY_H

#include "global/zvglobal.h"
#include "global/zvtypeinfo.h"
#include "tools/zvarraydata.h"

#include <cstring>

class ZvByteArray;
class ZvByteRef;
template <typename T>
class ZvList;

// C-string helpers. All of them accept null pointers where noted; the
// case-insensitive forms fold through the Latin-1 lower-case table.
char *zvstrdup(const char *src);                  // release with delete[]
int zvstrcmp(const char *str1, const char *str2); // null sorts before any text
int zvstrcmp(const ZvByteArray &str1, const char *str2);
// memcmp over the shorter length, then the size difference (a prefix first).
int zvstrcmp(const ZvByteArray &str1, const ZvByteArray &str2);
int zvstricmp(const char *str1, const char *str2);
int zvstrnicmp(const char *str1, int len1, const char *str2, int len2 = -1);

// A block of a byte array; element size 1, pointer alignment.
typedef ZvTypedArrayData<char> ZvByteArrayData;

// Hands a ready block (a static literal) to a byte array without counting it.
struct ZvByteArrayDataPtr
{
    ZvByteArrayData *ptr;
};

// A byte array over a static literal block: no allocation, no counting; the
// first write detaches into a heap block.
#define ZvByteArrayLiteral(str)                                                                   \
    ([]() -> ZvByteArray {                                                                        \
        enum { Size = sizeof(str) - 1 };                                                          \
        static const ZvStaticArrayData<char, Size> zvbytearray_literal = {                        \
            ZV_STATIC_ARRAY_DATA_HEADER_INITIALIZER(Size), str };                                 \
        const ZvByteArrayDataPtr holder = { static_cast<ZvByteArrayData *>(                       \
            const_cast<ZvArrayData *>(&zvbytearray_literal.header)) };                            \
        return ZvByteArray(holder);                                                               \
    }())

// Implicitly shared byte string: file contents, 8-bit and UTF-8 text, number
// texts. An array that owns its storage keeps a zero byte after its data; one
// made with fromRawData() reads the caller's bytes until its first write.
class ZvByteArray
{
public:
    typedef ZvByteArrayData Data;

    ZvByteArray() noexcept : d(Data::sharedNull()) {}
    ZvByteArray(const char *data, int size = -1);
    ZvByteArray(int size, char ch);
    ZvByteArray(int size, Vela::Initialization);
    explicit ZvByteArray(ZvByteArrayDataPtr dd) noexcept : d(dd.ptr) {}
    ZvByteArray(const ZvByteArray &other) noexcept : d(other.d) { d->ref.ref(); }
    ZvByteArray(ZvByteArray &&other) noexcept : d(other.d) { other.d = Data::sharedNull(); }
    ~ZvByteArray() { release(d); }

    ZvByteArray &operator=(const ZvByteArray &other) noexcept;
    ZvByteArray &operator=(ZvByteArray &&other) noexcept;
    ZvByteArray &operator=(const char *str);

    // Over the caller's bytes, which must outlive every copy; nothing is copied.
    static ZvByteArray fromRawData(const char *data, int size);

    int size() const noexcept { return d->size; }
    int length() const noexcept { return d->size; }
    int count() const noexcept { return d->size; }
    bool isEmpty() const noexcept { return d->size == 0; }
    bool isNull() const noexcept { return d == Data::sharedNull(); }
    // Bytes of the block, the terminating zero's place included (0 for the
    // static and raw blocks).
    int capacity() const noexcept { return int(d->alloc); }
    void reserve(int size); // room for size bytes and the terminating zero
    void squeeze();

    char *data();
    const char *data() const noexcept { return d->data(); }
    const char *constData() const noexcept { return d->data(); }
    char at(int i) const;
    char operator[](int i) const;
    ZvByteRef operator[](int i);

    char *begin() { return data(); }
    char *end() { return data() + d->size; }
    const char *begin() const noexcept { return constData(); }
    const char *end() const noexcept { return constData() + d->size; }

    void detach();
    bool isDetached() const noexcept { return !d->ref.isShared(); }
    bool isSharedWith(const ZvByteArray &other) const noexcept { return d == other.d; }
    // A copy that owns terminated storage: this block unless it is raw.
    ZvByteArray terminatedCopy() const;

    void resize(int size);
    void truncate(int pos);
    void chop(int n);
    void clear();
    ZvByteArray &fill(char ch, int size = -1);

    ZvByteArray &append(const ZvByteArray &ba);
    ZvByteArray &append(const char *str);
    ZvByteArray &append(const char *str, int len);
    ZvByteArray &append(char ch);
    ZvByteArray &prepend(char ch);
    // A null str leaves the array as it is.
    ZvByteArray &prepend(const char *str);
    ZvByteArray &prepend(const char *str, int len);
    ZvByteArray &prepend(const ZvByteArray &ba);
    ZvByteArray &insert(int pos, char ch);
    ZvByteArray &remove(int pos, int len);
    ZvByteArray &replace(const char *before, int bsize, const char *after, int asize);
    // Every byte before becomes after; an empty array is not detached.
    ZvByteArray &replace(char before, char after);

    ZvByteArray &operator+=(const ZvByteArray &ba) { return append(ba); }
    ZvByteArray &operator+=(const char *str) { return append(str); }
    ZvByteArray &operator+=(char ch) { return append(ch); }

    int indexOf(char ch, int from = 0) const;
    int indexOf(const char *str, int from = 0) const;
    int indexOf(const ZvByteArray &ba, int from = 0) const;
    int lastIndexOf(char ch, int from = -1) const;
    // A null str is the empty needle.
    int lastIndexOf(const char *str, int from = -1) const;
    bool contains(char ch) const { return indexOf(ch) != -1; }
    bool contains(const char *str) const { return indexOf(str) != -1; }
    bool contains(const ZvByteArray &ba) const { return indexOf(ba) != -1; }
    int count(char ch) const;

    bool startsWith(const char *str) const;
    bool startsWith(char ch) const;
    bool startsWith(const ZvByteArray &ba) const;
    bool endsWith(const char *str) const;
    bool endsWith(char ch) const;

    ZvByteArray left(int len) const;
    ZvByteArray right(int len) const;
    ZvByteArray mid(int pos, int len = -1) const;
    // The parts between the separators, empty ones kept (include tools/zvlist.h).
    ZvList<ZvByteArray> split(char sep) const;

    ZvByteArray toLower() const { return toLower_helper(*this); }
    ZvByteArray trimmed() const { return trimmed_helper(*this); }

    // The whole text must be a number, white space around it allowed.
    zvlonglong toLongLong(bool *ok = nullptr, int base = 10) const;
    zvulonglong toULongLong(bool *ok = nullptr, int base = 10) const;
    int toInt(bool *ok = nullptr, int base = 10) const;
    double toDouble(bool *ok = nullptr) const;
    float toFloat(bool *ok = nullptr) const;

    // Integers are written at 64 bits: a negative number in a base other than 10
    // gives its 64-bit two's-complement pattern. The int and uint forms only pick
    // the signed or unsigned 64-bit form for a plain argument.
    ZvByteArray &setNum(zvlonglong n, int base = 10);
    ZvByteArray &setNum(zvulonglong n, int base = 10);
    ZvByteArray &setNum(int n, int base = 10) { return setNum(zvlonglong(n), base); }
    ZvByteArray &setNum(uint n, int base = 10) { return setNum(zvulonglong(n), base); }
    // format 'e', 'f' or 'g' (upper case for capitals, other letters act as 'f').
    ZvByteArray &setNum(double n, char format = 'g', int precision = 6);
    // Unlike setNum, an int in a base other than 10 is written as its 32-bit pattern.
    static ZvByteArray number(int n, int base = 10);
    static ZvByteArray number(uint n, int base = 10);
    static ZvByteArray number(zvlonglong n, int base = 10);
    static ZvByteArray number(zvulonglong n, int base = 10);
    static ZvByteArray number(double n, char format = 'g', int precision = 6);

    ZvByteArray toHex() const { return toHex('\0'); }
    ZvByteArray toHex(char separator) const;

private:
    friend class ZvByteRef;
    friend bool operator<(const ZvByteArray &a1, const ZvByteArray &a2) noexcept;
    template <class Key>
    friend struct ZvMapKeyPrefix;

    // The bytes without the header check of data(), for the comparisons.
    const char *bytes() const noexcept { return reinterpret_cast<const char *>(d) + d->offset; }

    static void release(Data *data) noexcept
    {
        if (!data->ref.deref())
            Data::deallocate(data);
    }
    bool isRaw() const noexcept { return d->offset != zvptrdiff(sizeof(ZvArrayData)); }
    // The bytes of an unshared block that has room for n more and the terminator.
    char *roomFor(uint n) const noexcept
    {
        if (d->ref.isShared() || uint(d->size) + n >= d->alloc)
            return nullptr;
        return reinterpret_cast<char *>(d) + d->offset;
    }
    bool ownsBytesAt(const char *p) const noexcept;
    void reallocData(uint alloc, Data::AllocationOptions options);
    void expand(int i);
    ZvByteArray &appendSlow(char ch);
    ZvByteArray &appendSlow(const char *str, int len);
    void appendBytes(const char *str, int len);
    int indexOfBytes(const char *str, int len, int from) const;

    static ZvByteArray toLower_helper(const ZvByteArray &a);
    static ZvByteArray trimmed_helper(const ZvByteArray &a);

    Data *d;
};

ZV_DECLARE_SHARED(ZvByteArray);

namespace VelaPrivate {
// The elements with the separator between them, reserved once.
ZvByteArray ZvByteArrayList_join(const ZvList<ZvByteArray> &list, const char *separator, int separatorLength);
// The last start of needle in haystack at or before from (negative: from the
// end), found by a rolling hash; -1 when there is none.
int lastIndexOfHelper(const char *haystack, int size, const char *needle, int needleSize, int from);
} // namespace VelaPrivate

// A writable reference to one byte of a byte array, from the non-const index
// operator. Writing past the end or into a shared array still works, with a
// deprecation warning.
class ZvByteRef
{
public:
    operator char() const noexcept
    {
        return uint(i) < uint(a.d->size) ? a.d->data()[i] : char(0);
    }
    ZvByteRef &operator=(char c);
    ZvByteRef &operator=(const ZvByteRef &c) { return operator=(char(c)); }

private:
    friend class ZvByteArray;
    ZvByteRef(ZvByteArray &array, int idx) noexcept : a(array), i(idx) {}

    ZvByteArray &a;
    int i;
};

namespace VelaPrivate {
// The deprecation warnings of the writable byte and character references.
namespace DeprecatedRefClassBehavior {
enum class WarningType { IndexOutsideArray = 0, WriteWithoutDetach = 1 };
enum class EmittingClass { ZvByteRef = 0, ZvCharRef = 1 };
[[gnu::cold]] void warn(WarningType type, EmittingClass cls);
} // namespace DeprecatedRefClassBehavior
} // namespace VelaPrivate

inline char ZvByteArray::at(int i) const
{
    ZV_ASSERT(uint(i) < uint(size()));
    return d->data()[i];
}
inline char ZvByteArray::operator[](int i) const
{
    ZV_ASSERT(uint(i) < uint(size()));
    return d->data()[i];
}
inline ZvByteRef ZvByteArray::operator[](int i)
{
    ZV_ASSERT(i >= 0);
    return ZvByteRef(*this, i);
}
inline char *ZvByteArray::data()
{
    detach();
    return d->data();
}
// The common appends inline: an unshared block with room takes the bytes in place.
inline ZvByteArray &ZvByteArray::append(const char *str, int len)
{
    if (len > 0 && str) {
        if (char *p = roomFor(uint(len))) {
            // The header goes through a local: byte stores could alias d itself.
            Data *const x = d;
            const int size = x->size;
            x->size = size + len;
            std::memcpy(p + size, str, size_t(len));
            p[size + len] = '\0';
            return *this;
        }
    }
    return appendSlow(str, len);
}
inline ZvByteArray &ZvByteArray::append(char ch)
{
    if (char *p = roomFor(1u)) {
        Data *const x = d;
        const int size = x->size;
        x->size = size + 1;
        p[size] = ch;
        p[size + 1] = '\0';
        return *this;
    }
    return appendSlow(ch);
}
inline void ZvByteArray::detach()
{
    if (d->ref.isShared() || isRaw())
        reallocData(uint(d->size) + 1u, d->detachFlags());
}

bool operator==(const ZvByteArray &a1, const ZvByteArray &a2) noexcept;
inline bool operator==(const ZvByteArray &a1, const char *a2) { return zvstrcmp(a1, a2) == 0; }
inline bool operator==(const char *a1, const ZvByteArray &a2) { return zvstrcmp(a2, a1) == 0; }
inline bool operator!=(const ZvByteArray &a1, const ZvByteArray &a2) noexcept { return !(a1 == a2); }
inline bool operator!=(const ZvByteArray &a1, const char *a2) { return zvstrcmp(a1, a2) != 0; }
inline bool operator!=(const char *a1, const ZvByteArray &a2) { return zvstrcmp(a2, a1) != 0; }
namespace VelaPrivate {
// Whether the bytes p1[0, l1) order before p2[0, l2) (memcmp order, then the
// shorter first).
bool zvByteArrayLess(const char *p1, int l1, const char *p2, int l2) noexcept;
} // namespace VelaPrivate

// The ordering of map keys. Keys mostly differ within their first eight
// bytes: those compare inline as one number, the rest out of line.
inline bool operator<(const ZvByteArray &a1, const ZvByteArray &a2) noexcept
{
    const char *p1 = a1.bytes();
    const char *p2 = a2.bytes();
    const int l1 = a1.d->size;
    const int l2 = a2.d->size;
    if (l1 >= 8 && l2 >= 8) {
        zvuint64 w1;
        zvuint64 w2;
        std::memcpy(&w1, p1, sizeof w1);
        std::memcpy(&w2, p2, sizeof w2);
        if (w1 != w2) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            w1 = __builtin_bswap64(w1);
            w2 = __builtin_bswap64(w2);
#endif
            return w1 < w2;
        }
        return VelaPrivate::zvByteArrayLess(p1 + 8, l1 - 8, p2 + 8, l2 - 8); // past the equal word
    }
    return VelaPrivate::zvByteArrayLess(p1, l1, p2, l2);
}
template <class Key>
struct ZvMapKeyPrefix;

// Map nodes keep a byte array key's first sixteen bytes as two numbers
// (zeros after a shorter key): where two such pairs differ, their order is
// the keys' (a zero after the shorter key's end orders it first, as its
// length does), so the walk down a map reaches the key's bytes only where
// both words agree.
template <>
struct ZvMapKeyPrefix<ZvByteArray>
{
    static constexpr bool enabled = true;
    static zvuint64 wordAt(const ZvByteArray &key, int from) noexcept
    {
        zvuint64 w = 0;
        const int n = key.d->size - from;
        if (n >= 8)
            std::memcpy(&w, key.bytes() + from, 8);
        else if (n > 0)
            std::memcpy(&w, key.bytes() + from, size_t(n));
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        w = __builtin_bswap64(w);
#endif
        return w;
    }
    struct Probe
    {
        explicit Probe(const ZvByteArray &key) noexcept : first(wordAt(key, 0)), second(wordAt(key, 8)) { }
        zvuint64 first;
        zvuint64 second;
    };
    void set(const ZvByteArray &key) noexcept
    {
        first = wordAt(key, 0);
        second = wordAt(key, 8);
    }
    // Less than 0, 0 or more than 0 as these words order before, with or after the probe's.
    int compare(const Probe &probe) const noexcept
    {
        if (first != probe.first)
            return first < probe.first ? -1 : 1;
        if (second != probe.second)
            return second < probe.second ? -1 : 1;
        return 0;
    }
    zvuint64 first;
    zvuint64 second;
};

inline bool operator<(const ZvByteArray &a1, const char *a2) { return zvstrcmp(a1, a2) < 0; }
inline bool operator<(const char *a1, const ZvByteArray &a2) { return zvstrcmp(a2, a1) > 0; }

inline ZvByteArray operator+(const ZvByteArray &a1, const ZvByteArray &a2) { return ZvByteArray(a1) += a2; }
inline ZvByteArray operator+(const ZvByteArray &a1, const char *a2) { return ZvByteArray(a1) += a2; }
inline ZvByteArray operator+(const ZvByteArray &a1, char a2) { return ZvByteArray(a1) += a2; }
inline ZvByteArray operator+(const char *a1, const ZvByteArray &a2) { return ZvByteArray(a1) += a2; }
inline ZvByteArray operator+(char a1, const ZvByteArray &a2) { return ZvByteArray(&a1, 1) += a2; }

#endif // ZVBYTEARRAY_H
