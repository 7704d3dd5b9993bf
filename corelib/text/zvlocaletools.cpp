#include "zvlocaletools_p.h"

#include "tools/zvvarlengtharray.h"
#include "zvstring.h"

#include <cerrno>
#include <climits>
#include <algorithm>
#include <charconv>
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
    zvulonglong magnitude;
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

    const zvulonglong limit = limitOf(negative);
    // Base 10 divides by a constant, which costs no division instruction.
    const zvulonglong cutoff = base == 10 ? limit / 10 : limit / zvulonglong(base);
    const int cutlim = int(base == 10 ? limit % 10 : limit % zvulonglong(base));
    zvulonglong acc = 0;
    bool any = false;
    bool overflow = false;
    if (base == 10) {
        // 18 decimal digits never reach the limit: no overflow test for them.
        const uchar *const first = s;
        while (s - first < 18) {
            const unsigned digit = unsigned(*s) - '0';
            if (digit > 9)
                break;
            acc = acc * 10 + digit;
            ++s;
        }
        any = s != first;
    }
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
        acc = acc * zvulonglong(base) + zvulonglong(digit);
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

inline bool isAsciiDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

// A plain decimal text ("-12.50e3") ended by the end of the bytes or by white
// space is read by the standard reader: it rounds correctly as the C library
// does, without the terminated copy and the format parsing. Anything else
// (leading space, hexadecimal, spelled values, a dangling exponent, another
// character after the number, a value out of range) returns false and is left
// to the C library.
bool readPlainDecimal(const char *num, int numLen, double &d, int &processed) noexcept
{
    const char *p = num;
    const char *const end = num + numLen;
    const bool negative = *p == '-';
    if (negative || *p == '+')
        ++p;
    // A digit or a point first keeps out the spelled infinities and NaNs the
    // standard reader knows.
    if (p == end || !(isAsciiDigit(*p) || *p == '.'))
        return false;
    double value = 0.0;
    const std::from_chars_result r = std::from_chars(p, end, value);
    // It stops before a dangling exponent ("1e+"), which the C library reads
    // differently: only white space or the end may follow.
    if (r.ec != std::errc() || (r.ptr != end && !isAsciiSpace(uchar(*r.ptr))))
        return false;
    d = negative ? -value : value;
    processed = int(r.ptr - num);
    return true;
}

} // namespace

zvulonglong zvstrtoull(const char *nptr, const char **endptr, int base)
{
    ClassicResult r;
    if (!readClassic(nptr, endptr, base, [](bool) { return ~zvulonglong(0); }, &r))
        return 0;
    if (r.overflow)
        return ~zvulonglong(0);
    return r.negative ? zvulonglong(0) - r.magnitude : r.magnitude;
}

zvlonglong zvstrtoll(const char *nptr, const char **endptr, int base)
{
    ClassicResult r;
    const auto limitOf = [](bool negative) {
        return negative ? zvulonglong(LLONG_MAX) + 1 : zvulonglong(LLONG_MAX);
    };
    if (!readClassic(nptr, endptr, base, limitOf, &r))
        return 0;
    if (r.overflow)
        return r.negative ? LLONG_MIN : LLONG_MAX;
    // Modulo 2^64, so the magnitude 2^63 of the most negative value works too.
    return r.negative ? zvlonglong(zvulonglong(0) - r.magnitude) : zvlonglong(r.magnitude);
}

zvulonglong zvstrtoull(const char *nptr, const char **endptr, int base, bool *ok)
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
    const zvulonglong result = zvstrtoull(nptr, &end, base);
    if (endptr)
        *endptr = end;
    // 0 and 2^64 - 1 are also the failure values: trust them only when
    // nothing was reported and something was read.
    if ((result == 0 || result == ~zvulonglong(0)) && (errno != 0 || end == nptr)) {
        if (ok)
            *ok = false;
        return 0;
    }
    if (ok)
        *ok = true;
    return result;
}

zvlonglong zvstrtoll(const char *nptr, const char **endptr, int base, bool *ok)
{
    errno = 0;
    const char *end = nptr;
    const zvlonglong result = zvstrtoll(nptr, &end, base);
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

zvlonglong ZvLocaleData::bytesToLongLong(const char *num, int base, bool *ok)
{
    bool valid = false;
    const char *end = nullptr;
    zvlonglong result = 0;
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

zvulonglong ZvLocaleData::bytesToUnsLongLong(const char *num, int base, bool *ok)
{
    bool valid = false;
    const char *end = nullptr;
    zvulonglong result = 0;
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
    const char first = *num;
    if (first == 'n' || first == 'i' || ((first == '+' || first == '-') && numLen == 4)) {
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
    }

    double d = 0.0;
    processed = 0;
    int converted = 1;
    if (!readPlainDecimal(num, numLen, d, processed)) {
        // sscanf needs a terminated copy.
        char stackBuffer[127];
        char *buffer = stackBuffer;
        if (numLen > int(sizeof stackBuffer) - 1) {
            buffer = static_cast<char *>(std::malloc(size_t(numLen) + 1));
            ZV_CHECK_PTR(buffer);
        }
        std::memcpy(buffer, num, size_t(numLen));
        buffer[numLen] = '\0';
        processed = 0;
        converted = std::sscanf(buffer, "%lf%n", &d, &processed);
        if (buffer != stackBuffer)
            std::free(buffer);
    }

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

void vela_doubleToAscii(double d, ZvLocaleData::FloatForm form, int precision, char *buf, int bufSize,
                        bool &sign, int &length, int &decpt)
{
    if (bufSize == 0) {
        decpt = 0;
        sign = d < 0;
        length = 0;
        return;
    }
    if (std::isinf(d)) {
        sign = d < 0;
        if (bufSize > 2) {
            std::memcpy(buf, "inf", 3);
            length = 3;
        } else {
            length = 0;
        }
        return;
    }
    if (std::isnan(d)) {
        sign = false; // a NaN never carries a minus sign in text
        if (bufSize > 2) {
            std::memcpy(buf, "nan", 3);
            length = 3;
        } else {
            length = 0;
        }
        return;
    }

    if (form == ZvLocaleData::DFSignificantDigits && precision == 0)
        precision = 1;
    else if (precision > 999)
        precision = 999;
    else if (precision == ZvLocaleData::FloatingPointShortest)
        precision = 17; // always reads back as the same double
    else if (precision < 0)
        precision = 6; // the C library's own default

    if (isZero(d)) {
        sign = false;
        buf[0] = '0';
        length = 1;
        decpt = 1;
        return;
    }

    sign = d < 0;
    d = std::fabs(d);

    char format[] = "%.000e";
    format[2] = char('0' + precision / 100);
    format[3] = char('0' + precision / 10 % 10);
    format[4] = char('0' + precision % 10);
    int formatLength = 0;
    switch (form) {
    case ZvLocaleData::DFExponent:
        formatLength = precision + 7;
        break;
    case ZvLocaleData::DFDecimal:
        format[5] = 'f';
        // At most 6 digits before the point up to 524288, at most 309 above.
        formatLength = precision + (d > 524288 ? 311 : 8);
        break;
    case ZvLocaleData::DFSignificantDigits:
        format[5] = 'g';
        formatLength = precision + 7;
        break;
    default:
        ZV_ASSERT(form == ZvLocaleData::DFExponent || form == ZvLocaleData::DFDecimal
                  || form == ZvLocaleData::DFSignificantDigits);
    }
    ZV_ASSERT(formatLength >= 0);

    ZvVarLengthArray<char, 256> target(formatLength);
    int L = std::snprintf(target.data(), size_t(target.size()), format, d);
    if (L >= target.size()) {
        // A three-digit exponent in the 'e' form needs one byte more than
        // the estimate: format again into the exact size.
        target.resize(L + 1);
        L = std::snprintf(target.data(), size_t(target.size()), format, d);
    }
    ZV_ASSERT(L >= 0 && L < target.size());
    const char *text = target.constData();

    int firstSignificant = 0;
    int decptInTarget = -1;
    for (; firstSignificant < L; ++firstSignificant) {
        if (text[firstSignificant] == '.')
            decptInTarget = firstSignificant;
        else if (text[firstSignificant] != '0')
            break;
    }
    if (decptInTarget == -1) {
        decptInTarget = L;
        for (int i = firstSignificant; i < L; ++i) {
            if (text[i] == '.') {
                decptInTarget = i;
                break;
            }
        }
    }

    int eSign = L;
    bool exponentFound = false;
    if (form != ZvLocaleData::DFDecimal) {
        for (int i = firstSignificant; i < L; ++i) {
            if (text[i] == 'e') {
                eSign = i;
                exponentFound = true;
                break;
            }
        }
    }
    if (exponentFound) {
        bool ok = false;
        const char *end = nullptr;
        const zvlonglong exponent = zvstrtoll(text + eSign + 1, &end, 10, &ok);
        ZV_ASSERT(ok && end <= text + L);
        decpt = int(exponent) + 1;
    } else {
        decpt = decptInTarget - firstSignificant;
    }

    if (decptInTarget > firstSignificant) {
        // Digits before and after the point, the point left out.
        int n = std::min(std::min(decptInTarget, eSign) - firstSignificant, bufSize);
        std::memcpy(buf, text + firstSignificant, size_t(n));
        if (decptInTarget < eSign) {
            if (n < bufSize) {
                const int after = std::min(eSign - decptInTarget - 1, bufSize - n);
                std::memcpy(buf + n, text + decptInTarget + 1, size_t(after));
            }
            length = std::min(eSign - firstSignificant - 1, bufSize);
        } else {
            length = std::min(eSign - firstSignificant, bufSize);
        }
    } else if (firstSignificant < eSign) {
        // 0.000ddd: only the digits after the leading zeros count.
        length = std::min(eSign - firstSignificant, bufSize);
        std::memcpy(buf, text + firstSignificant, size_t(length));
        decpt += 1;
    } else {
        // Rounded away in the decimal form.
        buf[0] = '0';
        length = 1;
        decpt = 1;
    }

    while (length > 1 && buf[length - 1] == '0')
        --length;
}

ZvString zvulltoa(zvulonglong n, int base, ZvChar zero)
{
    // 64 binary digits at most; one unit to spare.
    ushort buff[65];
    ushort *const end = buff + 65;
    ushort *p = end;
    if (base != 10 || zero == ZvChar('0')) {
        while (n != 0) {
            const int c = int(n % zvulonglong(base));
            *--p = ushort(c < 10 ? '0' + c : 'a' + c - 10);
            n /= zvulonglong(base);
        }
    } else {
        while (n != 0) {
            *--p = ushort(zero.unicode() + n % 10);
            n /= 10;
        }
    }
    return ZvString(reinterpret_cast<const ZvChar *>(p), int(end - p));
}

namespace {

// count copies of c at pos, without a temporary string.
void insertFill(ZvString &text, int pos, int count, ZvChar c)
{
    if (count <= 0)
        return;
    const int old = text.size();
    text.resize(old + count);
    ZvChar *d = text.data();
    std::memmove(d + pos + count, d + pos, size_t(old - pos) * sizeof(ZvChar));
    std::fill(d + pos, d + pos + count, c);
}

} // namespace

ZvString &decimalForm(ZvChar zero, ZvChar decimal, ZvChar group, ZvString &digits, int decpt, int precision,
                      ZvLocaleData::DigitPadding padding, bool showPoint, bool groupThousands)
{
    if (decpt < 0) {
        insertFill(digits, 0, -decpt, zero);
        decpt = 0;
    } else if (digits.length() < decpt) {
        insertFill(digits, digits.length(), decpt - digits.length(), zero);
    }

    if (padding == ZvLocaleData::PMDecimalDigits) {
        const int decimalDigits = digits.length() - decpt;
        if (decimalDigits < precision)
            insertFill(digits, digits.length(), precision - decimalDigits, zero);
    } else if (padding == ZvLocaleData::PMSignificantDigits) {
        if (digits.length() < precision)
            insertFill(digits, digits.length(), precision - digits.length(), zero);
    }

    if (showPoint || decpt < digits.length())
        digits.insert(decpt, decimal);

    if (groupThousands && decpt >= 4) {
        for (int i = decpt - 3; i > 0; i -= 3)
            digits.insert(i, group);
    }

    if (decpt == 0)
        digits.insert(0, zero);
    return digits;
}

ZvString &exponentForm(ZvChar zero, ZvChar decimal, ZvChar exponential, ZvChar group, ZvChar plus,
                       ZvChar minus, ZvString &digits, int decpt, int precision,
                       ZvLocaleData::DigitPadding padding, bool showPoint, bool twoDigitExponent)
{
    const int exp = decpt - 1;

    if (padding == ZvLocaleData::PMDecimalDigits) {
        if (digits.length() < precision + 1)
            insertFill(digits, digits.length(), precision + 1 - digits.length(), zero);
    } else if (padding == ZvLocaleData::PMSignificantDigits) {
        if (digits.length() < precision)
            insertFill(digits, digits.length(), precision - digits.length(), zero);
    }

    if (showPoint || digits.length() > 1)
        digits.insert(1, decimal);

    digits.append(exponential);
    // What the integer formatter writes for exp with a precision of 1 or 2
    // digits and a sign always shown (no grouping), without its temporaries.
    ZV_UNUSED(group);
    ushort buff[8];
    ushort *const end = buff + 8;
    ushort *p = end;
    int magnitude = exp < 0 ? -exp : exp;
    do {
        *--p = ushort(zero.unicode() + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (twoDigitExponent && end - p < 2)
        *--p = zero.unicode();
    *--p = exp < 0 ? minus.unicode() : plus.unicode();
    digits.append(reinterpret_cast<const ZvChar *>(p), int(end - p));
    return digits;
}
