#include "zvlocale.h"

#include "tools/zvlist.h"
#include "zvlocale_p.h"
#include "zvlocaletools_p.h"
#include "zvstring.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <algorithm>

// ---- the data ----

// Day names: "Sun;...;" (0, 28), "Sunday;...;" (28, 57), "S;M;...;" (85, 14),
// narrow digits "7;1;...;" (99, 14).
const ushort days_data[] = {
    'S', 'u', 'n', ';', 'M', 'o', 'n', ';', 'T', 'u', 'e', ';', 'W', 'e', 'd', ';', 'T', 'h', 'u', ';',
    'F', 'r', 'i', ';', 'S', 'a', 't', ';',
    'S', 'u', 'n', 'd', 'a', 'y', ';', 'M', 'o', 'n', 'd', 'a', 'y', ';', 'T', 'u', 'e', 's', 'd', 'a',
    'y', ';', 'W', 'e', 'd', 'n', 'e', 's', 'd', 'a', 'y', ';', 'T', 'h', 'u', 'r', 's', 'd', 'a', 'y',
    ';', 'F', 'r', 'i', 'd', 'a', 'y', ';', 'S', 'a', 't', 'u', 'r', 'd', 'a', 'y', ';',
    'S', ';', 'M', ';', 'T', ';', 'W', ';', 'T', ';', 'F', ';', 'S', ';',
    '7', ';', '1', ';', '2', ';', '3', ';', '4', ';', '5', ';', '6', ';',
    0
};
const ushort am_data[] = { 'A', 'M', 0 };
const ushort pm_data[] = { 'P', 'M', 0 };
// The general pool: no text of the C record lives here.
const ushort locale_text_data[] = { 0 };

const ZvLocaleData *const cLocaleData = VelaPrivate::localeData;

namespace {

using VelaPrivate::likelySubtags;
using VelaPrivate::likelySubtagsCount;
using VelaPrivate::localeData;
using VelaPrivate::localeDataCount;
using VelaPrivate::localeIndex;

bool precedes(const ZvLocaleId &a, const ZvLocaleId &b) noexcept
{
    if (a.language_id != b.language_id)
        return a.language_id < b.language_id;
    if (a.script_id != b.script_id)
        return a.script_id < b.script_id;
    return a.country_id < b.country_id;
}

// The pair whose first triple is (language, script, country). The partial
// identifiers are unique and sorted, so the pair found by halves is the one a
// search from the start would find.
const ZvLocaleId *findLikely(ushort language, ushort script, ushort country) noexcept
{
    const ZvLocaleId key = { language, script, country };
    const ZvLocaleId(*const end)[2] = likelySubtags + likelySubtagsCount;
    const auto it = std::lower_bound(likelySubtags, end, key, [](const ZvLocaleId(&pair)[2], const ZvLocaleId &k) {
        return precedes(pair[0], k);
    });
    return it != end && (*it)[0] == key ? &(*it)[1] : nullptr;
}

const ZvLocaleData *findLocaleDataById(const ZvLocaleId &localeId)
{
    const uint idx = localeIndex[localeId.language_id];
    // A non-zero language without records of its own.
    if (localeId.language_id && idx == 0)
        return localeData;

    if (idx >= uint(localeDataCount))
        return nullptr;
    const ZvLocaleData *data = localeData + idx;
    ZV_ASSERT(localeId.language_id ? data->m_language_id == localeId.language_id : data->m_language_id);

    if (localeId.script_id == ZvLocale::AnyScript && localeId.country_id == ZvLocale::AnyCountry)
        return data;

    const ZvLocaleData *const end = localeData + localeDataCount;
    for (; data != end; ++data) {
        if (localeId.language_id ? data->m_language_id != localeId.language_id : data->m_language_id == 0)
            break;
        const bool scriptOk = localeId.script_id == ZvLocale::AnyScript || data->m_script_id == localeId.script_id;
        const bool countryOk =
            localeId.country_id == ZvLocale::AnyCountry || data->m_country_id == localeId.country_id;
        if (scriptOk && countryOk)
            return data;
    }
    return nullptr;
}

} // namespace

ZvLocaleId ZvLocaleId::withLikelySubtagsAdded() const noexcept
{
    if (!language_id && !script_id && !country_id)
        return *this;
    if (const ZvLocaleId *p = findLikely(language_id, script_id, country_id))
        return *p;
    if (script_id) {
        if (const ZvLocaleId *p = findLikely(language_id, 0, country_id))
            return ZvLocaleId{ p->language_id, script_id, p->country_id };
    }
    if (country_id) {
        if (const ZvLocaleId *p = findLikely(language_id, script_id, 0))
            return ZvLocaleId{ p->language_id, p->script_id, country_id };
        if (script_id) {
            if (const ZvLocaleId *p = findLikely(language_id, 0, 0))
                return ZvLocaleId{ p->language_id, script_id, country_id };
        }
    }
    if (language_id) {
        if (const ZvLocaleId *p = findLikely(0, script_id, 0))
            return ZvLocaleId{ language_id, p->script_id, p->country_id };
    }
    return *this;
}

const ZvLocaleData *ZvLocaleData::c() noexcept
{
    return localeData;
}

int ZvLocaleData::indexOf(const ZvLocaleData *data) noexcept
{
    return int(data - localeData);
}

const ZvLocaleData *ZvLocaleData::findLocaleData(ZvLocale::Language language, ZvLocale::Script script,
                                                 ZvLocale::Country country)
{
    const ZvLocaleId localeId = { ushort(language), ushort(script), ushort(country) };
    const ZvLocaleId likelyId = localeId.withLikelySubtagsAdded();

    if (const ZvLocaleData *data = findLocaleDataById(likelyId))
        return data;

    ZvList<ZvLocaleId> tried;
    tried.append(likelyId);
    const auto attempt = [&tried](const ZvLocaleId &id) -> const ZvLocaleData * {
        if (tried.contains(id))
            return nullptr;
        tried.append(id);
        return findLocaleDataById(id);
    };

    if (const ZvLocaleData *data = attempt(localeId))
        return data;

    if (country && (language || script)) {
        const ZvLocaleId id = { localeId.language_id, localeId.script_id, 0 };
        if (const ZvLocaleData *data = attempt(id.withLikelySubtagsAdded()))
            return data;
        if (const ZvLocaleData *data = attempt(id))
            return data;
    }
    if (script) {
        const ZvLocaleId id = { localeId.language_id, 0, localeId.country_id };
        if (const ZvLocaleData *data = attempt(id.withLikelySubtagsAdded()))
            return data;
        if (const ZvLocaleData *data = attempt(id))
            return data;
    }

    return localeData + localeIndex[likelyId.language_id];
}

// ---- the privates ----

namespace {

// The C locale leaves group separators out when formatting.
ZvLocalePrivate c_private = { localeData, 1, 0, ZvLocale::OmitGroupSeparator };

enum class StaticState { Alive, Destroyed };

// A private made on first use and released with the program's static objects.
struct StaticPrivate
{
    explicit StaticPrivate(StaticState *state) : state(state)
    {
        p = new ZvLocalePrivate{ localeData, 1, 0, ZvLocale::DefaultNumberOptions };
        ZV_CHECK_PTR(p);
    }
    ~StaticPrivate()
    {
        *state = StaticState::Destroyed;
        if (--p->ref == 0)
            delete p;
    }
    ZvLocalePrivate *p;
    StaticState *state;
};

// Plain variables: they keep their value after the holders are destroyed.
StaticState default_state = StaticState::Alive;
StaticState date_text_state = StaticState::Alive;

ZvLocalePrivate *staticPrivate(StaticState *state, StaticPrivate *(*holder)())
{
    ZV_ASSERT_X(*state != StaticState::Destroyed, "ZV_GLOBAL_STATIC",
                "The global static was used after being destroyed");
    return holder()->p;
}

StaticPrivate *defaultHolder()
{
    static StaticPrivate holder(&default_state);
    return &holder;
}

StaticPrivate *dateTextHolder()
{
    static StaticPrivate holder(&date_text_state);
    return &holder;
}

ZvLocalePrivate *defaultPrivate()
{
    return staticPrivate(&default_state, defaultHolder);
}

ZvLocalePrivate *localePrivateFor(ZvLocale::Language language, ZvLocale::Country country)
{
    if (language == ZvLocale::C) {
        ++c_private.ref;
        return &c_private;
    }
    const ZvLocaleData *data = ZvLocaleData::findLocaleData(language, ZvLocale::AnyScript, country);
    unsigned options = ZvLocale::DefaultNumberOptions;
    if (data->m_language_id == ZvLocale::C) {
        // The default data with the default private's options.
        const ZvLocalePrivate *dflt = defaultPrivate();
        data = dflt->m_data;
        options = dflt->m_numberOptions;
    }
    ZvLocalePrivate *p = new ZvLocalePrivate{ data, 1, ZvLocaleData::indexOf(data), options };
    ZV_CHECK_PTR(p);
    return p;
}

ZvLocalePrivate *localePrivateFor(const ZvString &name)
{
    if (name == ZvLatin1String("C")) {
        ++c_private.ref;
        return &c_private;
    }
    ZvLocale::Language language;
    ZvLocale::Script script;
    ZvLocale::Country country;
    ZvLocalePrivate::getLangAndCountry(name, language, script, country);
    const ZvLocaleData *data = ZvLocaleData::findLocaleData(language, script, country);
    // Only the C record keeps group separators out, as the built-in C locale does.
    const unsigned options =
        data->m_language_id == ZvLocale::C ? ZvLocale::OmitGroupSeparator : ZvLocale::DefaultNumberOptions;
    ZvLocalePrivate *p = new ZvLocalePrivate{ data, 1, ZvLocaleData::indexOf(data), options };
    ZV_CHECK_PTR(p);
    return p;
}

} // namespace

ZvLocale ZvLocalePrivate::dateTextLocale()
{
    return ZvLocale(*staticPrivate(&date_text_state, dateTextHolder));
}

// ---- ZvLocale ----

ZvLocale::ZvLocale(ZvLocalePrivate &dd) noexcept : d(&dd)
{
    ++d->ref;
}

ZvLocale::ZvLocale() : d(defaultPrivate())
{
    ++d->ref;
}

ZvLocale::ZvLocale(Language language, Country country) : d(localePrivateFor(language, country)) {}

ZvLocale::ZvLocale(const ZvString &name) : d(localePrivateFor(name)) {}

ZvLocale::ZvLocale(const ZvLocale &other) noexcept : d(other.d)
{
    ++d->ref;
}

ZvLocale &ZvLocale::operator=(const ZvLocale &other) noexcept
{
    ZvLocale copy(other);
    swap(copy);
    return *this;
}

ZvLocale::~ZvLocale()
{
    if (--d->ref == 0)
        delete d;
}

bool ZvLocale::operator==(const ZvLocale &other) const noexcept
{
    return d->m_data == other.d->m_data && d->m_numberOptions == other.d->m_numberOptions;
}

ZvLocale::Language ZvLocale::language() const noexcept
{
    return Language(d->m_data->m_language_id);
}

ZvLocale::Country ZvLocale::country() const noexcept
{
    return Country(d->m_data->m_country_id);
}

ZvLocale::NumberOptions ZvLocale::numberOptions() const noexcept
{
    return NumberOptions::fromInt(int(d->m_numberOptions));
}

ZvChar ZvLocale::negativeSign() const noexcept
{
    return d->m_data->minusSign();
}

ZvChar ZvLocale::positiveSign() const noexcept
{
    return d->m_data->plusSign();
}

int ZvLocale::toInt(ZvStringView s, bool *ok) const
{
    bool valid = false;
    const zvlonglong v = d->m_data->stringToLongLong(s, 10, &valid, d->m_numberOptions);
    if (!valid || v < INT_MIN || v > INT_MAX) {
        if (ok)
            *ok = false;
        return 0;
    }
    if (ok)
        *ok = true;
    return int(v);
}

// ---- formatting ----

namespace {

bool isZeroValue(double d) noexcept
{
    return d == 0; // both signs
}

// Separators of the Indian system: before the last three digits, then every two.
void groupIndian(ZvString &digits, ZvChar group)
{
    if (digits.length() <= 3)
        return;
    int pos = digits.length() - 3;
    digits.insert(pos, group);
    if (digits.length() >= 7) {
        for (pos -= 2; pos > 0; pos -= 2)
            digits.insert(pos, group);
    }
}

void groupThousands(ZvString &digits, ZvChar group)
{
    for (int i = digits.length() - 3; i > 0; i -= 3)
        digits.insert(i, group);
}

// count copies of c before the text, moving it once.
void prependFill(ZvString &text, int count, ZvChar c)
{
    if (count <= 0)
        return;
    const int old = text.size();
    text.resize(old + count);
    ZvChar *d = text.data();
    std::memmove(d + count, d, size_t(old) * sizeof(ZvChar));
    std::fill(d, d + count, c);
}

} // namespace

ZvString ZvLocaleData::doubleToString(ZvChar zero, ZvChar plus, ZvChar minus, ZvChar exponential,
                                      ZvChar group, ZvChar decimal, double d, int precision, FloatForm form,
                                      int width, unsigned flags)
{
    if (precision != FloatingPointShortest && precision < 0)
        precision = 6;
    else if (precision > MaxFloatPrecision)
        precision = MaxFloatPrecision;
    if (width < 0)
        width = 0;

    // The digits come from at most 999 places; the layout adds the zeros
    // beyond them.
    const int scratchPrecision = std::min(precision, 999);
    int bufSize = 1;
    if (precision == FloatingPointShortest)
        bufSize += 17;
    else if (form == DFDecimal)
        bufSize += scratchPrecision + ((d > 524288 || d < -524288) ? 309 : 6);
    else
        bufSize += (scratchPrecision > 2 ? scratchPrecision : 2) + 1;

    ZvVarLengthArray<char, 256> buf(bufSize);
    bool negative = false;
    int length = 0;
    int decpt = 0;
    vela_doubleToAscii(d, form, precision, buf.data(), bufSize, negative, length, decpt);

    ZvString numStr;
    if (length == 3 && (std::memcmp(buf.constData(), "inf", 3) == 0 || std::memcmp(buf.constData(), "nan", 3) == 0)) {
        numStr = ZvString::fromLatin1(buf.constData(), 3);
    } else {
        // One block with room for the zeros, point, separators, exponent and
        // sign that the layout adds, so that it never reallocates.
        // The width counts only when it stays far from the size limit; a
        // wider field grows the text when it is padded.
        const int layoutRoom = length + (decpt < 0 ? -decpt : decpt) + (precision > 0 ? precision : 17) + 16;
        const int room = layoutRoom + (width > length && width < INT_MAX / 2 - layoutRoom ? width : 0);
        ZvString digits(room, Vela::Uninitialized);
        ZvChar *units = digits.data();
        const ushort shift = ushort(zero.unicode() - '0');
        for (int i = 0; i < length; ++i)
            units[i] = ZvChar(ushort(uchar(buf[i]) + shift));
        digits.resize(length);

        const bool showPoint = flags & AlwaysShowPoint;
        switch (form) {
        case DFExponent:
            exponentForm(zero, decimal, exponential, group, plus, minus, digits, decpt, precision,
                                  PMDecimalDigits, showPoint, flags & TwoDigitExponent);
            break;
        case DFDecimal:
            decimalForm(zero, decimal, group, digits, decpt, precision, PMDecimalDigits, showPoint,
                                 flags & GroupThousands);
            break;
        case DFSignificantDigits: {
            const DigitPadding mode = (flags & TrailingZeros) ? PMSignificantDigits : PMChopTrailingZeros;
            int cutoff = precision;
            if (precision == FloatingPointShortest) {
                if (decpt <= 0) {
                    cutoff = 6;
                } else {
                    cutoff = digits.length() + 5 + (decpt > 100 ? 1 : 0);
                    if (!showPoint && digits.length() > decpt)
                        ++cutoff;
                }
            }
            if (decpt == digits.length() || (decpt >= -3 && decpt <= cutoff))
                decimalForm(zero, decimal, group, digits, decpt, precision, mode, showPoint,
                                     flags & GroupThousands);
            else
                exponentForm(zero, decimal, exponential, group, plus, minus, digits, decpt, precision,
                                      mode, showPoint, flags & TwoDigitExponent);
            break;
        }
        default:
            digits.clear();
            break;
        }
        numStr = std::move(digits); // alone on its block: the sign goes in place

        if (isZeroValue(d))
            negative = false;

        if ((flags & ZeroPad) && !(flags & LeftAlign)) {
            int target = width;
            if (negative || (flags & (PlusBeforePositive | SpaceBeforePositive)))
                --target;
            prependFill(numStr, target - numStr.length(), zero);
        }
    }

    if (negative)
        numStr.insert(0, minus);
    else if (flags & PlusBeforePositive)
        numStr.insert(0, plus);
    else if (flags & SpaceBeforePositive)
        numStr.insert(0, ZvChar(' '));

    if (flags & UpperCase)
        numStr = std::move(numStr).toUpper();
    return numStr;
}

namespace {

// The steps shared by the signed and the unsigned formatter once the digits
// of the magnitude are known.
// "00" to "99" in UTF-16 units, for writing decimal digits two at a time.
constexpr struct DigitPairs
{
    ushort units[200];
    constexpr DigitPairs() : units()
    {
        for (int i = 0; i < 100; ++i) {
            units[2 * i] = ushort('0' + i / 10);
            units[2 * i + 1] = ushort('0' + i % 10);
        }
    }
} digitPairs;

// The count of decimal digits of v; 0 has one.
int decimalLength(zvulonglong v) noexcept
{
    static constexpr zvulonglong powers[20] = { 1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL,
                                                10000000ULL, 100000000ULL, 1000000000ULL, 10000000000ULL,
                                                100000000000ULL, 1000000000000ULL, 10000000000000ULL,
                                                100000000000000ULL, 1000000000000000ULL, 10000000000000000ULL,
                                                100000000000000000ULL, 1000000000000000000ULL,
                                                10000000000000000000ULL };
    // log10(2) is about 1233 / 4096: a guess from the bit length, then one
    // comparison to settle it.
    const int guess = ((64 - __builtin_clzll(v | 1)) * 1233) >> 12;
    const int length = guess + 1 - (v < powers[guess] ? 1 : 0);
    return length ? length : 1;
}

inline void putDigitPair(ushort *&p, unsigned pair) noexcept
{
    p -= 2;
    std::memcpy(p, digitPairs.units + 2 * pair, 2 * sizeof(ushort));
}

// The decimal digits of v ('0' to '9') ending just before end. Eight digits
// at a time come off in 64-bit arithmetic, the rest in cheaper 32-bit
// arithmetic.
inline __attribute__((always_inline)) void putDecimalDigits(zvulonglong v, ushort *end) noexcept
{
    ushort *p = end;
    while (v > 0xffffffffu) {
        unsigned low = unsigned(v % 100000000u);
        v /= 100000000u;
        for (int i = 0; i < 4; ++i) {
            putDigitPair(p, low % 100);
            low /= 100;
        }
    }
    unsigned rest = unsigned(v);
    while (rest >= 100) {
        putDigitPair(p, rest % 100);
        rest /= 100;
    }
    if (rest >= 10)
        putDigitPair(p, rest);
    else
        *--p = ushort('0' + rest);
}

ZvString finishInteger(ZvString numStr, ZvChar zero, ZvChar group, ZvChar plus, ZvChar minus, bool negative,
                       int precision, int base, int width, unsigned flags)
{
    const ZvChar padChar = base == 10 ? zero : ZvChar('0');
    bool precisionNotSpecified = false;
    if (precision == -1) {
        precisionNotSpecified = true;
        precision = 1;
    }

    if (base == 10) {
        if (flags & ZvLocaleData::GroupThousands)
            groupThousands(numStr, group);
        else if (flags & ZvLocaleData::GroupIndian)
            groupIndian(numStr, group);
    }

    prependFill(numStr, precision - numStr.length(), padChar);

    if (base == 8 && (flags & ZvLocaleData::ShowBasePrefix)
        && (numStr.isEmpty() || numStr.at(0) != ZvChar('0')))
        numStr.insert(0, ZvChar('0'));

    const bool prefixed = (base == 16 || base == 2) && (flags & ZvLocaleData::ShowBasePrefix);
    if ((flags & ZvLocaleData::ZeroPad) && !(flags & ZvLocaleData::LeftAlign) && precisionNotSpecified) {
        int pad = width - numStr.length();
        if (negative || (flags & (ZvLocaleData::PlusBeforePositive | ZvLocaleData::SpaceBeforePositive)))
            --pad;
        if (prefixed)
            pad -= 2;
        prependFill(numStr, pad, padChar);
    }

    if (flags & ZvLocaleData::UpperCase)
        numStr = std::move(numStr).toUpper();

    if (prefixed) {
        const bool upper = flags & ZvLocaleData::UpperCaseBasePrefix;
        if (base == 16)
            numStr.insert(0, ZvLatin1String(upper ? "0X" : "0x"));
        else
            numStr.insert(0, ZvLatin1String(upper ? "0B" : "0b"));
    }

    if (negative)
        numStr.insert(0, minus);
    else if (flags & ZvLocaleData::PlusBeforePositive)
        numStr.insert(0, plus);
    else if (flags & ZvLocaleData::SpaceBeforePositive)
        numStr.insert(0, ZvChar(' '));
    return numStr;
}

} // namespace

ZvString ZvLocaleData::decimalToString(zvlonglong n)
{
    const zvulonglong magnitude = n < 0 ? zvulonglong(0) - zvulonglong(n) : zvulonglong(n);
    const int count = decimalLength(magnitude);
    const int length = count + (n < 0 ? 1 : 0);
    // Straight into a block of the final size: this is the most frequent
    // number conversion.
    ZvStringData *x = ZvStringData::allocate(uint(length) + 1u);
    ZV_CHECK_PTR(x);
    x->size = length;
    ushort *d = x->data();
    d[0] = ushort('-'); // overwritten by the first digit when there is no sign
    d[length] = 0;
    putDecimalDigits(magnitude, d + length);
    return ZvString(ZvStringDataPtr { x });
}

ZvString ZvLocaleData::longLongToString(ZvChar zero, ZvChar group, ZvChar plus, ZvChar minus, zvlonglong n,
                                        int precision, int base, int width, unsigned flags)
{
    ZV_ASSERT(base >= 2 && base <= 36);
    if (precision == -1 && flags == NoFlags && base == 10) {
        // The common plain decimal: sign and digits straight into the
        // string, two digits at a time.
        const zvulonglong magnitude = n < 0 ? zvulonglong(0) - zvulonglong(n) : zvulonglong(n);
        const int count = decimalLength(magnitude);
        const int sign = n < 0 ? 1 : 0;
        ZvString text(count + sign, Vela::Uninitialized);
        ushort *d = reinterpret_cast<ushort *>(text.data());
        if (sign)
            *d++ = minus.unicode();
        putDecimalDigits(magnitude, d + count);
        if (zero != ZvChar('0')) {
            const ushort shift = ushort(zero.unicode() - '0');
            for (int i = 0; i < count; ++i)
                d[i] = ushort(d[i] + shift);
        }
        return text;
    }

    bool negative = false;
    ZvString numStr;
    if (base == 10) {
        negative = n < 0;
        // Modulo 2^64, so the most negative value has its magnitude too.
        const zvulonglong magnitude = negative ? zvulonglong(0) - zvulonglong(n) : zvulonglong(n);
        numStr = zvulltoa(magnitude, base, zero);
    } else {
        // Other bases show the two's-complement pattern, never a sign.
        numStr = zvulltoa(zvulonglong(n), base, zero);
        flags &= ~unsigned(PlusBeforePositive | SpaceBeforePositive);
    }
    return finishInteger(std::move(numStr), zero, group, plus, minus, negative, precision, base, width, flags);
}

ZvString ZvLocaleData::unsLongLongToString(ZvChar zero, ZvChar group, ZvChar plus, zvulonglong n,
                                           int precision, int base, int width, unsigned flags)
{
    ZV_ASSERT(base >= 2 && base <= 36);
    const ZvChar padChar = base == 10 ? zero : ZvChar('0');
    if (n == 0) {
        // 0 is the single padding character: no base prefix and no sign (as
        // C's printf has it); zero padding and the precision still apply.
        flags &= ~unsigned(ShowBasePrefix | PlusBeforePositive | SpaceBeforePositive);
    }
    ZvString numStr = n ? zvulltoa(n, base, zero) : ZvString(padChar);
    if (precision == -1 && flags == NoFlags)
        return numStr;
    return finishInteger(std::move(numStr), zero, group, plus, ZvChar('-'), false, precision, base, width, flags);
}

ZvString ZvLocaleData::doubleToString(double d, int precision, FloatForm form, int width, unsigned flags) const
{
    return doubleToString(zeroDigit(), plusSign(), minusSign(), exponential(), groupSeparator(), decimalPoint(),
                          d, precision, form, width, flags);
}

ZvString ZvLocaleData::longLongToString(zvlonglong n, int precision, int base, int width, unsigned flags) const
{
    return longLongToString(zeroDigit(), groupSeparator(), plusSign(), minusSign(), n, precision, base, width,
                            flags);
}

ZvString ZvLocaleData::unsLongLongToString(zvulonglong n, int precision, int base, int width,
                                           unsigned flags) const
{
    return unsLongLongToString(zeroDigit(), groupSeparator(), plusSign(), n, precision, base, width, flags);
}

// ---- parsing ----

bool ZvLocaleData::toCLocaleBytes(ZvStringView s, unsigned numberOptions, CharBuff *result) const
{
    const ZvChar *uc = s.data();
    zvsizetype idx = 0;
    zvsizetype len = s.size();
    while (idx < len && uc[idx].isSpace())
        ++idx;
    if (idx == len)
        return false;
    while (len > idx && uc[len - 1].isSpace())
        --len;

    const bool checkGrouping = !(numberOptions & ZvLocale::RejectGroupSeparator);
    // Separators stand this far apart: three digits, or two in India.
    const zvsizetype groupDistance = m_country_id == ZvLocale::India ? 3 : 4;
    zvsizetype decptIdx = -1;
    zvsizetype exponentIdx = -1;
    zvsizetype lastSeparatorIdx = -1;
    zvsizetype startOfDigitsIdx = -1;

    const ushort zero = m_zero;
    for (; idx < len; ++idx) {
        const ushort in = uc[idx].unicode();
        char out;
        if (in >= zero && in <= zero + 9)
            out = char('0' + (in - zero));
        else if (in >= '0' && in <= '9')
            out = char(in);
        else if (in == m_plus || in == '+')
            out = '+';
        else if (in == m_minus || in == '-' || in == 0x2212)
            out = '-';
        else if (in == m_decimal)
            out = '.';
        else if (in == m_group)
            out = ',';
        else if (in == m_exponential || in == ZvChar::toUpper(m_exponential))
            out = 'e';
        else if ((m_group == 0xa0 || m_group == 0x202f) && in == ' ')
            out = ',';
        else if (in == m_list)
            out = ';';
        else if (in == m_percent)
            out = '%';
        else if (in >= 'A' && in <= 'Z')
            out = char(in - 'A' + 'a');
        else if (in >= 'a' && in <= 'z')
            out = char(in);
        else
            break;

        if (out == '.') {
            if (decptIdx != -1 || exponentIdx != -1)
                return false;
            decptIdx = idx;
        } else if (in == m_exponential || in == ZvChar::toUpper(m_exponential)) {
            exponentIdx = idx;
        }

        if ((numberOptions & ZvLocale::RejectLeadingZeroInExponent) && exponentIdx != -1 && out == '0'
            && idx < len - 1) {
            const char last = result->isEmpty() ? '\0' : result->last();
            if (last < '0' || last > '9')
                return false;
        }
        if ((numberOptions & ZvLocale::RejectTrailingZeroesAfterDot) && decptIdx != -1 && idx == exponentIdx
            && !result->isEmpty() && result->last() == '0')
            return false;

        if (checkGrouping) {
            if (startOfDigitsIdx == -1 && out >= '0' && out <= '9') {
                startOfDigitsIdx = idx;
            } else if (out == ',') {
                if (decptIdx != -1 || exponentIdx != -1)
                    return false;
                if (lastSeparatorIdx != -1 && idx - lastSeparatorIdx != groupDistance)
                    return false;
                if (lastSeparatorIdx == -1 && (startOfDigitsIdx == -1 || idx - startOfDigitsIdx > 3))
                    return false;
                lastSeparatorIdx = idx;
                continue; // separators are not copied
            } else if (out == '.' || out == 'e') {
                if (lastSeparatorIdx != -1 && idx - lastSeparatorIdx != 4)
                    return false;
                lastSeparatorIdx = -1; // no grouping after the point or exponent
            }
        }
        result->append(out);
    }

    if (checkGrouping && lastSeparatorIdx != -1) {
        // A trailing separator, or an incomplete last group.
        if (lastSeparatorIdx == idx - 1 || idx - lastSeparatorIdx != 4)
            return false;
    }
    if ((numberOptions & ZvLocale::RejectTrailingZeroesAfterDot) && decptIdx != -1 && exponentIdx == -1
        && !result->isEmpty() && result->last() == '0')
        return false;

    result->append('\0');
    return idx == len;
}

double ZvLocaleData::stringToDouble(ZvStringView s, bool *ok, unsigned numberOptions) const
{
    CharBuff buff;
    if (!toCLocaleBytes(s, numberOptions, &buff)) {
        if (ok)
            *ok = false;
        return 0.0;
    }
    bool valid = false;
    int processed = 0;
    const double d = vela_asciiToDouble(buff.constData(), buff.size() - 1, valid, processed, TrailingJunkRejected);
    if (ok)
        *ok = valid;
    return d;
}

zvlonglong ZvLocaleData::stringToLongLong(ZvStringView s, int base, bool *ok, unsigned numberOptions) const
{
    CharBuff buff;
    if (!toCLocaleBytes(s, numberOptions, &buff)) {
        if (ok)
            *ok = false;
        return 0;
    }
    return bytesToLongLong(buff.constData(), base, ok);
}

zvulonglong ZvLocaleData::stringToUnsLongLong(ZvStringView s, int base, bool *ok, unsigned numberOptions) const
{
    CharBuff buff;
    if (!toCLocaleBytes(s, numberOptions, &buff)) {
        if (ok)
            *ok = false;
        return 0;
    }
    return bytesToUnsLongLong(buff.constData(), base, ok);
}
