// Doubles as plain C texts: the locale-independent reader of ASCII number
// texts, and the formatting of a double with a locale's number options.
#include "zvlocale.h"
#include "zvstring.h"
#include "zvlocale_p.h"
#include "zvlocaletools_p.h"
#include "global/zvnumeric.h"

#include <cmath>
#include <cstring>

double zvstrtod(const char *s00, const char **se, bool *ok)
{
    const size_t length = s00 ? std::strlen(s00) : 0;
    bool valid = false;
    int processed = 0;
    // Longer texts are no number the readers here produce; clamp so the
    // count fits the reader's int.
    const int numLen = length > size_t(0x7fffffff) ? 0x7fffffff : int(length);
    double d = 0.0;
    if (numLen > 0)
        d = vela_asciiToDouble(s00, numLen, valid, processed, TrailingJunkAllowed);
    if (!valid)
        processed = 0;
    if (se)
        *se = s00 ? s00 + processed : nullptr;
    if (ok)
        *ok = valid;
    return d;
}

double zvInf() noexcept
{
    return HUGE_VAL;
}

void ZvLocale::setNumberOptions(NumberOptions options)
{
    const unsigned value = unsigned(options.toInt());
    if (d->ref != 1) {
        // Copy on write: the other holders keep their options.
        ZvLocalePrivate *copy = new ZvLocalePrivate{ d->m_data, 1, d->m_index, value };
        ZV_CHECK_PTR(copy);
        --d->ref;
        d = copy;
        return;
    }
    d->m_numberOptions = value;
}

ZvString ZvLocale::toString(double f, char format, int precision) const
{
    ZvLocaleData::FloatForm form = ZvLocaleData::DFDecimal;
    unsigned flags = ZvLocaleData::NoFlags;
    switch (format) {
    case 'F':
        flags |= ZvLocaleData::UpperCase;
        [[fallthrough]];
    case 'f':
        form = ZvLocaleData::DFDecimal;
        break;
    case 'E':
        flags |= ZvLocaleData::UpperCase;
        [[fallthrough]];
    case 'e':
        form = ZvLocaleData::DFExponent;
        break;
    case 'G':
        flags |= ZvLocaleData::UpperCase;
        [[fallthrough]];
    case 'g':
        form = ZvLocaleData::DFSignificantDigits;
        break;
    default:
        break;
    }
    const unsigned options = d->m_numberOptions;
    if (!(options & OmitGroupSeparator))
        flags |= ZvLocaleData::GroupThousands;
    if (!(options & OmitLeadingZeroInExponent))
        flags |= ZvLocaleData::TwoDigitExponent;
    if (options & IncludeTrailingZeroesAfterDot)
        flags |= ZvLocaleData::TrailingZeros;
    return d->m_data->doubleToString(f, precision, form, -1, flags);
}
