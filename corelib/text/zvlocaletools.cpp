#include "zvlocaletools_p.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

inline bool isAsciiSpace(uchar c) noexcept
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The value of c as a digit of any base up to 36, or 36 when it is none.
inline int digitValue(uchar c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    return 36;
}

struct ClassicResult
{
    qulonglong magnitude;
    bool negative;
    bool overflow;
};

// The shared body of the classic readers. limitOf gives the largest magnitude
// for a sign (2^64 - 1 unsigned; 2^63 - 1 or 2^63 signed). Returns false when
// the base is invalid or no digit was read; errno and the end pointer are set
// as the readers report them.
template <typename LimitOf>
bool readClassic(const char *nptr, const char **endptr, int base, LimitOf limitOf, ClassicResult *result)
{
    const uchar *s = reinterpret_cast<const uchar *>(nptr);
    while (isAsciiSpace(*s))
        ++s;
    bool negative = false;
    if (*s == '-') {
        negative = true;
        ++s;
    } else if (*s == '+') {
        ++s;
    }

    if (base != 0 && base != 16 && (base < 2 || base > 36)) {
        errno = EINVAL;
        if (endptr)
            *endptr = nptr;
        return false;
    }
    if ((base == 0 || base == 16) && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')
        && digitValue(s[2]) < 16) {
        s += 2;
        base = 16;
    } else if (base == 0) {
        base = s[0] == '0' ? 8 : 10;
    }

    const qulonglong limit = limitOf(negative);
    const qulonglong cutoff = limit / qulonglong(base);
    const int cutlim = int(limit % qulonglong(base));
    qulonglong acc = 0;
    bool any = false;
    bool overflow = false;
    for (;; ++s) {
        const int digit = digitValue(*s);
        if (digit >= base)
            break;
        any = true;
        if (overflow)
            continue; // the rest of the digits are consumed but ignored
        if (acc > cutoff || (acc == cutoff && digit > cutlim)) {
            overflow = true;
            continue;
        }
        acc = acc * qulonglong(base) + qulonglong(digit);
    }

    if (!any) {
        errno = EINVAL;
        if (endptr)
            *endptr = nptr;
        return false;
    }
    if (overflow)
        errno = ERANGE;
    if (endptr)
        *endptr = reinterpret_cast<const char *>(s);
    *result = { acc, negative, overflow };
    return true;
}

// True when everything from p to the terminating zero is white space.
bool onlySpaceFollows(const char *p) noexcept
{
    const uchar *s = reinterpret_cast<const uchar *>(p);
    while (isAsciiSpace(*s))
        ++s;
    return *s == '\0';
}

bool isZero(double d) noexcept
{
    // Either sign: the eight bytes with the sign bit masked out.
    unsigned char bytes[sizeof d];
    std::memcpy(bytes, &d, sizeof d);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    bytes[sizeof d - 1] &= 0x7f; // the sign lives in the most significant byte
#else
    bytes[0] &= 0x7f;
#endif
    for (unsigned char b : bytes) {
        if (b)
            return false;
    }
    return true;
}

bool equalsText(const char *num, int numLen, const char *text) noexcept
{
    const size_t len = std::strlen(text);
    return size_t(numLen) == len && std::memcmp(num, text, len) == 0;
}

} // namespace

qulonglong zvstrtoull(const char *nptr, const char **endptr, int base)
{
    ClassicResult r;
    if (!readClassic(nptr, endptr, base, [](bool) { return ~qulonglong(0); }, &r))
        return 0;
    if (r.overflow)
        return ~qulonglong(0);
    return r.negative ? qulonglong(0) - r.magnitude : r.magnitude;
}

qlonglong zvstrtoll(const char *nptr, const char **endptr, int base)
{
    ClassicResult r;
    const auto limitOf = [](bool negative) {
        return negative ? qulonglong(LLONG_MAX) + 1 : qulonglong(LLONG_MAX);
    };
    if (!readClassic(nptr, endptr, base, limitOf, &r))
        return 0;
    if (r.overflow)
        return r.negative ? LLONG_MIN : LLONG_MAX;
    // Modulo 2^64, so the magnitude 2^63 of the most negative value works too.
    return r.negative ? qlonglong(qulonglong(0) - r.magnitude) : qlonglong(r.magnitude);
}

qulonglong zvstrtoull(const char *nptr, const char **endptr, int base, bool *ok)
{
    const uchar *s = reinterpret_cast<const uchar *>(nptr);
    while (isAsciiSpace(*s))
        ++s;
    if (*s == '-') {
        if (endptr)
            *endptr = nptr;
        if (ok)
            *ok = false;
        return 0;
    }

    errno = 0;
    const char *end = nptr;
    const qulonglong result = zvstrtoull(nptr, &end, base);
    if (endptr)
        *endptr = end;
    // 0 and 2^64 - 1 are also the failure values: trust them only when
    // nothing was reported and something was read.
    if ((result == 0 || result == ~qulonglong(0)) && (errno != 0 || end == nptr)) {
        if (ok)
            *ok = false;
        return 0;
    }
    if (ok)
        *ok = true;
    return result;
}

qlonglong zvstrtoll(const char *nptr, const char **endptr, int base, bool *ok)
{
    errno = 0;
    const char *end = nptr;
    const qlonglong result = zvstrtoll(nptr, &end, base);
    if (endptr)
        *endptr = end;
    if ((result == 0 || result == LLONG_MIN || result == LLONG_MAX) && (errno != 0 || end == nptr)) {
        if (ok)
            *ok = false;
        return 0;
    }
    if (ok)
        *ok = true;
    return result;
}

qlonglong ZvLocaleData::bytesToLongLong(const char *num, int base, bool *ok)
{
    bool valid = false;
    const char *end = nullptr;
    qlonglong result = 0;
    if (num && *num)
        result = zvstrtoll(num, &end, base, &valid);
    if (!valid || !onlySpaceFollows(end)) {
        if (ok)
            *ok = false;
        return 0;
    }
    if (ok)
        *ok = true;
    return result;
}

qulonglong ZvLocaleData::bytesToUnsLongLong(const char *num, int base, bool *ok)
{
    bool valid = false;
    const char *end = nullptr;
    qulonglong result = 0;
    if (num && *num)
        result = zvstrtoull(num, &end, base, &valid);
    if (!valid || !onlySpaceFollows(end)) {
        if (ok)
            *ok = false;
        return 0;
    }
    if (ok)
        *ok = true;
    return result;
}

double vela_asciiToDouble(const char *num, int numLen, bool &ok, int &processed, TrailingJunkMode mode)
{
    if (numLen <= 0 || *num == '\0') {
        ok = false;
        processed = 0;
        return 0.0;
    }

    ok = true;
    // Only these exact spellings: the C library's own texts for NaN and
    // infinity vary and are refused below.
    if (equalsText(num, numLen, "nan")) {
        processed = 3;
        return std::nan("");
    }
    if (equalsText(num, numLen, "+nan") || equalsText(num, numLen, "-nan")) {
        ok = false;
        processed = 0;
        return 0.0;
    }
    if (equalsText(num, numLen, "inf")) {
        processed = 3;
        return HUGE_VAL;
    }
    if (equalsText(num, numLen, "+inf")) {
        processed = 4;
        return HUGE_VAL;
    }
    if (equalsText(num, numLen, "-inf")) {
        processed = 4;
        return -HUGE_VAL;
    }

    // sscanf needs a terminated copy.
    char stackBuffer[127];
    char *buffer = stackBuffer;
    if (numLen > int(sizeof stackBuffer) - 1) {
        buffer = static_cast<char *>(std::malloc(size_t(numLen) + 1));
        ZV_CHECK_PTR(buffer);
    }
    std::memcpy(buffer, num, size_t(numLen));
    buffer[numLen] = '\0';
    double d = 0.0;
    processed = 0;
    const int converted = std::sscanf(buffer, "%lf%n", &d, &processed);
    if (buffer != stackBuffer)
        std::free(buffer);

    // Nothing read is no number, whatever may follow.
    if (converted < 1) {
        ok = false;
        processed = 0;
        return 0.0;
    }

    bool rejected = (mode == TrailingJunkRejected && processed != numLen) || std::isnan(d);
    if (!rejected && mode == TrailingSpaceAllowed) {
        for (int i = processed; i < numLen; ++i) {
            if (!isAsciiSpace(uchar(num[i]))) {
                rejected = true;
                break;
            }
        }
    }
    if (rejected) {
        ok = false;
        processed = 0;
        return 0.0;
    }

    if (std::isinf(d)) {
        // Overflow, unless the C library read a spelled infinity: any character
        // outside a plain number's set gives that away.
        ok = false;
        for (int i = 0; i < processed; ++i) {
            const char c = num[i];
            if ((c < '0' || c > '9') && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') {
                processed = 0;
                return 0.0;
            }
        }
        return d;
    }

    if (isZero(d)) {
        // A non-zero digit before the exponent meant a number that underflowed.
        for (int i = 0; i < processed; ++i) {
            const char c = num[i];
            if (c >= '1' && c <= '9') {
                ok = false;
                return 0.0;
            }
            if (c == 'e' || c == 'E')
                break;
        }
    }
    return d;
}
