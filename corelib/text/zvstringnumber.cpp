// Number conversion of strings and string references, in the C locale only.
#include "zvlocale.h"
#include "zvlocale_p.h"
#include "zvstring.h"
#include "zvstringref.h"

#include <climits>
#include <cmath>
#include <limits>

namespace {

// Strings never accept group separators.
constexpr unsigned kParseOptions = ZvLocale::RejectGroupSeparator;

zvlonglong toIntegral(ZvStringView s, bool *ok, int base, zvlonglong min, zvlonglong max)
{
    bool valid = false;
    const zvlonglong v = ZvLocaleData::c()->stringToLongLong(s, base, &valid, kParseOptions);
    if (!valid || v < min || v > max) {
        if (ok)
            *ok = false;
        return 0;
    }
    if (ok)
        *ok = true;
    return v;
}

// An unsigned number that must fit in 32 bits; a larger one gives 0 with ok false.
uint toUnsigned32(ZvStringView s, bool *ok, int base)
{
    bool valid = false;
    const zvulonglong v = ZvLocaleData::c()->stringToUnsLongLong(s, base, &valid, kParseOptions);
    if (!valid || v > 0xffffffffULL) {
        if (ok)
            *ok = false;
        return 0;
    }
    if (ok)
        *ok = true;
    return uint(v);
}

float toFloatFrom(double d, bool *ok)
{
    if (std::isinf(d))
        return float(d);
    if (std::fabs(d) > double(std::numeric_limits<float>::max())) {
        if (ok)
            *ok = false;
        const float huge = std::numeric_limits<float>::infinity();
        return d < 0 ? -huge : huge;
    }
    const float f = float(d);
    if (d != 0 && f == 0) {
        // Underflow as a float.
        if (ok)
            *ok = false;
        return 0;
    }
    return f;
}

} // namespace

ZvString ZvString::number(int n, int base)
{
    return number(static_cast<long long>(n), base);
}

ZvString ZvString::number(uint n, int base)
{
    return number(static_cast<unsigned long long>(n), base);
}

ZvString ZvString::number(long long n, int base)
{
    if (base == 10)
        return ZvLocaleData::decimalToString(n); // the C locale's digits and sign
    return ZvLocaleData::c()->longLongToString(n, -1, base, -1, ZvLocaleData::NoFlags);
}

ZvString ZvString::number(unsigned long long n, int base)
{
    return ZvLocaleData::c()->unsLongLongToString(n, -1, base, -1, ZvLocaleData::NoFlags);
}

ZvString ZvString::number(double n, char format, int precision)
{
    unsigned flags = ZvLocaleData::TwoDigitExponent;
    if (format >= 'A' && format <= 'Z') {
        flags |= ZvLocaleData::UpperCase;
        format = char(format - 'A' + 'a');
    }
    ZvLocaleData::FloatForm form = ZvLocaleData::DFDecimal;
    if (format == 'e')
        form = ZvLocaleData::DFExponent;
    else if (format == 'g')
        form = ZvLocaleData::DFSignificantDigits;
    return ZvLocaleData::c()->doubleToString(n, precision, form, -1, flags);
}

ZvString &ZvString::setNum(long long n, int base)
{
    *this = number(n, base);
    return *this;
}

int ZvString::toInt(bool *ok, int base) const
{
    return int(toIntegral(*this, ok, base, INT_MIN, INT_MAX));
}

zvlonglong ZvString::toLongLong(bool *ok, int base) const
{
    return ZvLocaleData::c()->stringToLongLong(*this, base, ok, kParseOptions);
}

zvulonglong ZvString::toULongLong(bool *ok, int base) const
{
    return ZvLocaleData::c()->stringToUnsLongLong(*this, base, ok, kParseOptions);
}

uint ZvString::toUInt(bool *ok, int base) const
{
    return toUnsigned32(*this, ok, base);
}

double ZvString::toDouble(bool *ok) const
{
    return ZvLocaleData::c()->stringToDouble(*this, ok, kParseOptions);
}

float ZvString::toFloat(bool *ok) const
{
    return toFloatFrom(toDouble(ok), ok);
}

int ZvStringRef::toInt(bool *ok, int base) const
{
    return int(toIntegral(ZvStringView(*this), ok, base, INT_MIN, INT_MAX));
}

zvlonglong ZvStringRef::toLongLong(bool *ok, int base) const
{
    return ZvLocaleData::c()->stringToLongLong(ZvStringView(*this), base, ok, kParseOptions);
}

double ZvStringRef::toDouble(bool *ok) const
{
    return ZvLocaleData::c()->stringToDouble(ZvStringView(*this), ok, kParseOptions);
}

uint ZvStringRef::toUInt(bool *ok, int base) const
{
    return toUnsigned32(ZvStringView(*this), ok, base);
}

short ZvStringRef::toShort(bool *ok, int base) const
{
    return short(toIntegral(ZvStringView(*this), ok, base, SHRT_MIN, SHRT_MAX));
}
