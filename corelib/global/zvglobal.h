// Basic types, compiler helpers and assertion macros shared by the whole core library.
#ifndef ZVGLOBAL_H
#define ZVGLOBAL_H

#include <cstddef>
#include <cstdint>

typedef std::int8_t zvint8;
typedef std::uint8_t zvuint8;
typedef std::int16_t zvint16;
typedef std::uint16_t zvuint16;
typedef std::int32_t zvint32;
typedef std::uint32_t zvuint32;
typedef long long zvint64;
typedef unsigned long long zvuint64;
typedef long long zvlonglong;
typedef unsigned long long zvulonglong;
typedef unsigned char uchar;
typedef unsigned short ushort;
typedef unsigned int uint;
typedef std::uintptr_t zvuintptr;
typedef std::ptrdiff_t zvptrdiff;
typedef std::ptrdiff_t zvsizetype;

#define ZV_ALIGNOF(type) alignof(type)
#define ZV_LIKELY(expr) __builtin_expect(!!(expr), true)
#define ZV_UNLIKELY(expr) __builtin_expect(!!(expr), false)
#define ZV_UNUSED(x) (void)(x)
#define ZV_NORETURN [[noreturn]]
#define ZV_FUNC_INFO __PRETTY_FUNCTION__
#define ZV_STRINGIFY2(x) #x
#define ZV_STRINGIFY(x) ZV_STRINGIFY2(x)

#define ZV_DISABLE_COPY(Class)       \
    Class(const Class &) = delete;   \
    Class &operator=(const Class &) = delete;

namespace Vela {
enum Initialization { Uninitialized };
enum CaseSensitivity { CaseInsensitive = 0, CaseSensitive = 1 };
// Whether splitting keeps the empty parts between adjacent separators.
enum SplitBehaviorFlags { KeepEmptyParts = 0, SkipEmptyParts = 0x1 };
}

// Reports of broken internal invariants; they end the process (see zvlogging.cpp).
ZV_NORETURN void vela_assert(const char *assertion, const char *file, int line) noexcept;
ZV_NORETURN void vela_assert_x(const char *where, const char *what, const char *file, int line) noexcept;
ZV_NORETURN void vela_check_pointer(const char *file, int line) noexcept;

// Assertions stay on in every build: the tools rely on them to stop on misuse
// instead of corrupting data.
#define ZV_ASSERT(cond) \
    ((ZV_LIKELY(cond)) ? static_cast<void>(0) : vela_assert(#cond, __FILE__, __LINE__))
#define ZV_ASSERT_X(cond, where, what) \
    ((ZV_LIKELY(cond)) ? static_cast<void>(0) : vela_assert_x(where, what, __FILE__, __LINE__))
#define ZV_CHECK_PTR(p)                                   \
    do {                                                  \
        if (ZV_UNLIKELY(!(p)))                            \
            vela_check_pointer(__FILE__, __LINE__);       \
    } while (false)

#endif // ZVGLOBAL_H
