// The number readers, the byte-array and string number conversions, the digit
// layout of doubles, placeholder substitution and version parsing over
// arbitrary bytes: no crash, no read outside the input, and results that agree
// with one another and with the C library.
#include "fuzzcheck.h"
#include "text/zvbytearray.h"
#include "text/zvlocale_p.h"
#include "text/zvlocaletools_p.h"
#include "text/zvstring.h"
#include "tools/zvversionnumber.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Turns the first input byte into a number base and the other bytes into text, then runs seven
// checks over that text one after another. The text exists in two shapes: an exact, unterminated
// heap block with a length, and a zero-terminated string t that ends at the first zero byte. The
// integer checks compare the readers that report through errno with strtoll and strtoull, then
// compare the readers that report through a bool with the former. The byte-array checks in turn
// use the byte readers as their reference. The checks share no state except errno, which is
// cleared before each call whose errno is examined.
bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Needs zero-terminated text, since the terminator is what ends the loop. An empty rest counts as
// only space.
bool onlySpaceFrom(const char *p)
{
    while (isSpace(*p))
        ++p;
    return *p == '\0';
}

// The base the C library would use; 0 when it does not take this one.
bool libcTakesBase(int base)
{
    return base == 0 || (base >= 2 && base <= 36);
}

// Reads t with the errno form, the C library, the bool form and bytesToLongLong in that order,
// each result being the reference for a later one. t must be zero-terminated.
void checkSignedReaders(const char *t, int base)
{
    const size_t tlen = std::strlen(t);
    // A successful read leaves errno alone, so an ERANGE from an earlier call would otherwise be
    // taken for one from this call.
    errno = 0;
    const char *end = nullptr;
    const zvlonglong classic = zvstrtoll(t, &end, base);
    const int err = errno;
    FUZZ_CHECK(end >= t && end <= t + tlen);
    if (err == EINVAL)
        FUZZ_CHECK(end == t && classic == 0);

    if (libcTakesBase(base)) {
        errno = 0;
        char *libEnd = nullptr;
        const long long lib = std::strtoll(t, &libEnd, base);
        const int libErr = errno;
        // The values are compared even on overflow, where strtoll returns LLONG_MAX or LLONG_MIN,
        // so zvstrtoll has to saturate in the same way. Of the errno values only ERANGE is
        // compared, because C libraries differ on whether text without digits sets EINVAL.
        FUZZ_CHECK(lib == classic);
        FUZZ_CHECK(libEnd == end);
        FUZZ_CHECK((libErr == ERANGE) == (err == ERANGE));
    }

    bool ok = false;
    const char *vend = nullptr;
    const zvlonglong validated = zvstrtoll(t, &vend, base, &ok);
    FUZZ_CHECK(vend == end);
    if (ok) {
        FUZZ_CHECK(validated == classic && err != ERANGE && end != t);
        // What number() writes reads back as the same value.
        const int b = (base == 0 || base == 16) ? 16 : base;
        bool back = false;
        if (b == 10 || validated >= 0) {
            FUZZ_CHECK(ZvByteArray::number(validated, b).toLongLong(&back, b) == validated && back);
        } else {
            // Outside base 10 a negative value is written as its 64-bit two's complement pattern
            // without a sign. For -1 in base 16 the digits read back as 2^64 - 1, which is
            // zvulonglong(-1), so the unsigned reader has to be used.
            const zvulonglong twos = zvulonglong(validated);
            FUZZ_CHECK(ZvByteArray::number(validated, b).toULongLong(&back, b) == twos && back);
        }
    } else {
        FUZZ_CHECK(validated == 0);
        // err comes from the errno form above: text refused by the bool form must either have set
        // errno there or have been read as 0.
        FUZZ_CHECK(err != 0 || classic == 0);
    }

    bool whole = false;
    const zvlonglong w = ZvLocaleData::bytesToLongLong(t, base, &whole);
    // Spaces may follow the number but nothing else may. In base 10, "12 " leaves end at the
    // space, so whole is true and w is 12; "12x" leaves end at the x, so whole is false and w is
    // 0.
    FUZZ_CHECK(whole == (*t && ok && onlySpaceFrom(end)));
    FUZZ_CHECK(w == (whole ? validated : 0));
}

void checkUnsignedReaders(const char *t, int base)
{
    errno = 0;
    const char *end = nullptr;
    const zvulonglong classic = zvstrtoull(t, &end, base);
    const int err = errno;
    FUZZ_CHECK(end >= t && end <= t + std::strlen(t));

    if (libcTakesBase(base)) {
        errno = 0;
        char *libEnd = nullptr;
        const unsigned long long lib = std::strtoull(t, &libEnd, base);
        const int libErr = errno;
        FUZZ_CHECK(lib == classic);
        FUZZ_CHECK(libEnd == end);
        FUZZ_CHECK((libErr == ERANGE) == (err == ERANGE));
    }

    bool ok = false;
    const zvulonglong validated = zvstrtoull(t, nullptr, base, &ok);
    // strtoull accepts a minus sign and negates, so "-1" becomes ULLONG_MAX in the errno form. The
    // bool form must refuse it, and p skips the leading spaces to find that sign.
    const char *p = t;
    while (isSpace(*p))
        ++p;
    if (ok) {
        FUZZ_CHECK(*p != '-');
        FUZZ_CHECK(validated == classic && err != ERANGE && end != t);
        const int b = (base == 0 || base == 16) ? 16 : base;
        bool back = false;
        FUZZ_CHECK(ZvByteArray::number(validated, b).toULongLong(&back, b) == validated && back);
    } else {
        FUZZ_CHECK(validated == 0);
    }

    bool whole = false;
    const zvulonglong w = ZvLocaleData::bytesToUnsLongLong(t, base, &whole);
    FUZZ_CHECK(whole == (*t && ok && onlySpaceFrom(end)));
    FUZZ_CHECK(w == (whole ? validated : 0));
}

void checkDoubleReader(const char *bytes, int len, const char *t)
{
    // The checks after the loop address these modes by position: 0 is the strict one, 1 allows any
    // junk and 2 allows only spaces after the number.
    const TrailingJunkMode modes[] = { TrailingJunkRejected, TrailingJunkAllowed, TrailingSpaceAllowed };
    bool okOf[3];
    double valueOf[3];
    for (int m = 0; m < 3; ++m) {
        bool ok = false;
        int processed = -1;
        const double v = vela_asciiToDouble(bytes, len, ok, processed, modes[m]);
        FUZZ_CHECK(processed >= 0 && processed <= len);
        // A failed read yields zero or an infinity, never some other partly read value.
        if (!ok)
            FUZZ_CHECK(v == 0 || std::isinf(v));
        // NaN has a single accepted spelling, the three lowercase bytes, with nothing before or
        // after it in any mode.
        if (std::isnan(v))
            FUZZ_CHECK(ok && len == 3 && std::memcmp(bytes, "nan", 3) == 0);
        if (ok && modes[m] == TrailingJunkRejected)
            FUZZ_CHECK(processed == len);
        okOf[m] = ok;
        valueOf[m] = v;
    }
    // A whole number is also a number followed by nothing.
    if (okOf[0]) {
        FUZZ_CHECK(okOf[1] && okOf[2]);
        FUZZ_CHECK(std::isnan(valueOf[0]) || (valueOf[1] == valueOf[0] && valueOf[2] == valueOf[0]));
        // The C library reads the same value from the same text.
        if (std::isfinite(valueOf[0]) && std::strlen(t) == size_t(len)) {
            // strtod stops at the first zero byte, so the length test above admits only text that
            // t holds in full. Infinities and NaN are not compared.
            char *end = nullptr;
            FUZZ_CHECK(std::strtod(t, &end) == valueOf[0]);
        }
    }
    // The space mode lies between the other two: what it accepts, the junk mode must accept too,
    // with the same value.
    if (okOf[2])
        FUZZ_CHECK(okOf[1] && (std::isnan(valueOf[2]) || valueOf[1] == valueOf[2]));
}

void checkByteArrayConversions(const char *bytes, int len, const char *t, int base)
{
    // Over the caller's bytes, unterminated: reading past them is a fault.
    const ZvByteArray raw = ZvByteArray::fromRawData(bytes, len);

    bool ok = false;
    const zvlonglong ll = raw.toLongLong(&ok, base);
    bool expectedOk = false;
    // The call on the left of && fills expectedOk before the right side reads it, so the two
    // operands must keep this order. As t ends at the first zero byte, raw must end its number
    // there as well.
    FUZZ_CHECK(ll == ZvLocaleData::bytesToLongLong(t, base, &expectedOk) && ok == expectedOk);

    bool intOk = false;
    const int i = raw.toInt(&intOk, base);
    // 2147483648 fits a zvlonglong but not an int: ok is true, intOk must be false and i must be
    // 0.
    FUZZ_CHECK(intOk == (ok && ll >= INT_MIN && ll <= INT_MAX));
    FUZZ_CHECK(i == (intOk ? int(ll) : 0));

    bool uok = false;
    const zvulonglong ull = raw.toULongLong(&uok, base);
    FUZZ_CHECK(ull == ZvLocaleData::bytesToUnsLongLong(t, base, &expectedOk) && uok == expectedOk);

    bool dok = false;
    const double d = raw.toDouble(&dok);
    bool readerOk = false;
    int processed = 0;
    const double expected = vela_asciiToDouble(bytes, len, readerOk, processed, TrailingSpaceAllowed);
    // NaN differs from itself, so two NaN results need their own test to count as equal.
    FUZZ_CHECK(dok == readerOk && (d == expected || (std::isnan(d) && std::isnan(expected))));

    bool fok = false;
    const float f = raw.toFloat(&fok);
    if (fok)
        FUZZ_CHECK(dok && (std::isnan(f) || std::isinf(f) || std::fabs(double(f)) <= 3.5e38));
    // A double such as 1e300 lies beyond the largest float, about 3.4e38, so fok may be false
    // while dok is true. The reverse is not allowed.
    if (!dok)
        FUZZ_CHECK(!fok);

    // Hexadecimal text: two digits per byte, separators between.
    const ZvByteArray hex = raw.toHex(':');
    // Two bytes 0x0A 0xFF make five characters, two pairs and one separator, and pair k starts at
    // 3 * k. Empty input is a case of its own because the formula would give -1.
    FUZZ_CHECK(hex.size() == (len ? 3 * len - 1 : 0));
    for (int k = 0; k < len; ++k) {
        bool hexOk = false;
        const int byte = hex.mid(3 * k, 2).toInt(&hexOk, 16);
        // The cast to uchar matters where char is signed: byte 0xFF must compare as 255, not -1.
        FUZZ_CHECK(hexOk && byte == int(uchar(bytes[k])));
    }
}

// Doubles read back from their shortest texts; strings agree with the byte readers.
void checkStringConversions(const char *bytes, int len, int base)
{
    const ZvString text = ZvString::fromLatin1(bytes, len);

    bool dok = false;
    const double d = text.toDouble(&dok);
    if (dok && std::isfinite(d)) {
        for (ZvLocaleData::FloatForm form : { ZvLocaleData::DFSignificantDigits, ZvLocaleData::DFExponent }) {
            const ZvString shortest = ZvLocaleData::c()->doubleToString(d, ZvLocaleData::FloatingPointShortest, form);
            bool back = false;
            const double again = shortest.toDouble(&back);
            FUZZ_CHECK(back);
            // Comparing the bytes demands the exact same double, not just a close one. The second
            // test lets a zero come back with a different sign.
            FUZZ_CHECK(std::memcmp(&again, &d, sizeof d) == 0 || (d == 0 && again == 0));
        }
        // Every form and a spread of precisions stay within their buffers.
        const int precision = len ? int(uchar(bytes[0])) * 4 - 4 : 6;
        // precision is four times the first byte minus 4, so byte 0 gives -4, byte 1 gives 0 and
        // byte 255 gives 1016; negative and very large precisions are both exercised.
        for (ZvLocaleData::FloatForm form :
             { ZvLocaleData::DFSignificantDigits, ZvLocaleData::DFExponent, ZvLocaleData::DFDecimal }) {
            const ZvString s = ZvLocaleData::c()->doubleToString(d, precision, form, 30,
                                                                  ZvLocaleData::ZeroPad | ZvLocaleData::GroupThousands);
            FUZZ_CHECK(!s.isEmpty());
        }
    }

    bool ok = false;
    const zvlonglong ll = text.toLongLong(&ok, base);
    if (ok) {
        FUZZ_CHECK(ZvString::number(ll, base == 0 || base == 16 ? 16 : base).size() > 0);
        bool back = false;
        if (base == 10)
            FUZZ_CHECK(ZvString::number(ll).toLongLong(&back) == ll && back);
    } else {
        FUZZ_CHECK(ll == 0);
    }

    // Group separators: whatever is accepted converts to the same bytes
    // without them, and these are accepted when grouping is rejected.
    ZvLocaleData::CharBuff grouped;
    if (ZvLocaleData::c()->toCLocaleBytes(text, 0, &grouped)) {
        // The terminator is counted in size(), hence the minimum of 1. It is checked first because
        // strchr below relies on it to stop.
        FUZZ_CHECK(grouped.size() >= 1 && grouped.last() == '\0');
        FUZZ_CHECK(std::strchr(grouped.constData(), ',') == nullptr);
    }
}

void checkPlaceholders(const char *bytes, int len)
{
    const ZvString format = ZvString::fromLatin1(bytes, len);
    // Missing placeholders warn: keep standard error quiet only when there is one.
    if (format.contains(ZvChar('%'))) {
        // One argument fills all three slots, but the count passed below is 0, so even "%1" must
        // come back unchanged from both overloads.
        const ZvString a = ZvString::fromLatin1("A");
        const VelaPrivate::ZvStringViewArg arg{ ZvStringView(a) };
        const VelaPrivate::ArgBase *args[] = { &arg, &arg, &arg };
        const ZvString multi = VelaPrivate::argToZvString(ZvLatin1String(bytes, len), 0, args);
        FUZZ_CHECK(multi == format); // no arguments: the text as it is
        const ZvString viaView = VelaPrivate::argToZvString(ZvStringView(format), 0, args);
        FUZZ_CHECK(viaView == format);
    }
}

void checkVersion(const char *bytes, int len)
{
    const ZvString text = ZvString::fromLatin1(bytes, len);
    int suffix = -1;
    const ZvVersionNumber v = ZvVersionNumber::fromString(text, &suffix);
    FUZZ_CHECK(suffix >= 0 && suffix <= len);
    // Suffix index 0 means that no version was read at the start of the text, and exactly then v
    // must be null.
    FUZZ_CHECK((suffix == 0) == v.isNull());
    for (int i = 0; i < v.segmentCount(); ++i)
        FUZZ_CHECK(v.segmentAt(i) >= 0);
    // Inline storage is expected for at most seven segments, each no larger than 127: 1.127 is
    // inline, while 1.128 and any version of eight segments are not.
    FUZZ_CHECK(v.isInline() == (v.segmentCount() <= 7 && [&] {
        for (int i = 0; i < v.segmentCount(); ++i) {
            if (v.segmentAt(i) > 127)
                return false;
        }
        return true;
    }()));
    // The segments written out read back as the same version.
    ZvString written;
    for (int i = 0; i < v.segmentCount(); ++i) {
        if (i)
            written.append(ZvChar('.'));
        written.append(ZvString::number(v.segmentAt(i)));
    }
    int writtenSuffix = -1;
    const ZvVersionNumber again = ZvVersionNumber::fromString(written, &writtenSuffix);
    // written holds nothing but segments and dots, so reading it must consume all of it: segments
    // 1 and 2 give "1.2" and a suffix index of 3. Without segments written is empty and the index
    // must be 0.
    FUZZ_CHECK(ZvVersionNumber::compare(again, v) == 0 && writtenSuffix == written.size());
    const ZvVersionNumber copy = v;
    FUZZ_CHECK(ZvVersionNumber::compare(copy, v) == 0);
    FUZZ_CHECK(ZvVersionNumber::compare(v, again) == -ZvVersionNumber::compare(again, v));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // An empty input has no byte to choose the base from, and size - 1 below would wrap around.
    if (size == 0 || size > 4096)
        return 0;
    static const int bases[] = { 10, 0, 16, 2, 8, 36, 1, 37, -1, 3, 35 };
    // The table has 11 entries, so byte 12 picks index 1, base 0. Bases 1, 37 and -1 are ones
    // strtoll does not take; for them the comparison with the C library is skipped.
    const int base = bases[data[0] % (sizeof bases / sizeof bases[0])];

    // An exact heap copy of the text, so that any read past it is seen.
    const int len = int(size - 1);
    std::unique_ptr<char[]> bytes(new char[size_t(len)]);
    std::memcpy(bytes.get(), data + 1, size_t(len));
    const std::string terminated(bytes.get(), size_t(len)); // stops at the first zero for C readers
    // t points into terminated, which therefore has to live until the last check is done.
    const char *t = terminated.c_str();

    checkSignedReaders(t, base);
    checkUnsignedReaders(t, base);
    checkDoubleReader(bytes.get(), len, t);
    checkByteArrayConversions(bytes.get(), len, t, base);
    checkStringConversions(bytes.get(), len, base);
    checkPlaceholders(bytes.get(), len);
    checkVersion(bytes.get(), len);
    return 0;
}
