// Building text from values: the printf-style engine behind asprintf and the
// message logger, and placeholder substitution (%1, %2, ...).
#include "global/zvlogging.h"
#include "io/zvdebug.h"
#include "tools/zvvarlengtharray.h"
#include "zvlocale.h"
#include "zvlocale_p.h"
#include "zvlocaletools_p.h"
#include "zvstring.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

// ---- printf-style formatting ----

namespace {

// Picks the type that vasprintf() takes from the argument list for a conversion. Each conversion
// must take its argument at the width the caller passed, or the arguments after it are read from
// the wrong place.
enum LengthMod { NoLengthModifier, CharLength, ShortLength, LongLength, LongLongLength, LongDoubleLength, IntMaxLength, SizeLength, PtrDiffLength };

// Tests the ASCII range directly, so the result does not depend on the C locale as isdigit()
// would.
inline bool isAsciiDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

// A width or precision written as digits; huge values count as 0.
int parseFieldNumber(const char *&c)
{
    // The caller has already seen a digit at c. The conversion gives the value, while the loop
    // below moves c, so the whole run of digits is passed even when the value is rejected. For
    // "70000000000d" the result is 0 and c stands at "d".
    bool ok = false;
    const char *end = c;
    const zvulonglong v = zvstrtoull(c, &end, 10, &ok);
    while (isAsciiDigit(*c))
        ++c;
    return (ok && v < zvulonglong(INT_MAX)) ? int(v) : 0;
}

// Moves c past the modifier and leaves it on the conversion character. Without a modifier c stays
// where it is. The format may end right after the modifier, as in "%l", so the caller has to test
// for the terminator again.
LengthMod parseLengthModifier(const char *&c)
{
    switch (*c) {
    case 'h':
        ++c;
        // The second letter decides between the one-letter and two-letter forms, so "hh" must be
        // tried before "h" is settled on. The same holds for "ll" below.
        if (*c == 'h') {
            ++c;
            return CharLength;
        }
        return ShortLength;
    case 'l':
        ++c;
        if (*c == 'l') {
            ++c;
            return LongLongLength;
        }
        return LongLength;
    case 'L':
        ++c;
        return LongDoubleLength;
    case 'j':
        ++c;
        return IntMaxLength;
    case 'z':
    case 'Z':
        ++c;
        return SizeLength;
    case 't':
        ++c;
        return PtrDiffLength;
    default:
        return NoLengthModifier;
    }
}

// Takes the literal text between two escapes. Cutting at "%" cannot split a character, since bytes
// of a multi-byte UTF-8 sequence are all 0x80 or above. An empty run appends nothing.
void appendUtf8(ZvString &result, const char *from, const char *to)
{
    if (to > from)
        result.append(ZvString::fromUtf8(from, int(to - from)));
}

// Used when the format ends inside an escape: everything from its "%" to the terminator is kept as
// written. That stretch holds only flags, digits, "*", "." and length letters, all ASCII, so
// reading it as Latin-1 gives the same text as UTF-8.
void appendLatin1Rest(ZvString &result, const char *from)
{
    result.append(ZvLatin1String(from));
}

} // namespace

ZvString ZvString::asprintf(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    ZvString s = vasprintf(format, ap);
    va_end(ap);
    return s;
}

// Each turn of the loop copies literal text up to the next "%", then parses flags, width,
// precision, length and conversion in that order. Arguments are taken strictly from left to right:
// a "*" width first, a "*" precision next, then the value. After each stage the end of the format
// is tested, because the next stage reads the character at c.
ZvString ZvString::vasprintf(const char *cformat, va_list ap)
{
    if (!cformat || !*cformat)
        return fromLatin1(""); // empty, not null

    // Numbers are always formatted with the C locale data here, so the output does not change with
    // the user's locale.
    const ZvLocaleData *c_locale = ZvLocaleData::c();
    ZvString result;
    const char *c = cformat;
    for (;;) {
        const char *run = c;
        while (*c && *c != '%')
            ++c;
        appendUtf8(result, run, c);
        if (!*c)
            break;

        // Kept so that an unfinished or unknown escape can be put back into the result exactly as
        // written.
        const char *escapeStart = c;
        ++c;
        if (!*c) {
            result.append(ZvChar('%'));
            break;
        }
        if (*c == '%') {
            result.append(ZvChar('%'));
            ++c;
            continue;
        }

        unsigned flags = ZvLocaleData::TwoDigitExponent;
        // Flags may come in any order and may repeat. The first character that is no flag clears
        // more, and the continue there skips the ++c, so that character is left for the width
        // parser. A leading 0 is therefore always a flag: "%08d" gives ZeroPad and width 8.
        for (bool more = true; more;) {
            switch (*c) {
            case '#':
                flags |= ZvLocaleData::ShowBasePrefix | ZvLocaleData::AlwaysShowPoint | ZvLocaleData::TrailingZeros;
                break;
            case '0':
                flags |= ZvLocaleData::ZeroPad;
                break;
            case '-':
                flags |= ZvLocaleData::LeftAlign;
                break;
            case ' ':
                flags |= ZvLocaleData::SpaceBeforePositive;
                break;
            case '+':
                flags |= ZvLocaleData::PlusBeforePositive;
                break;
            case '\'':
                flags |= ZvLocaleData::GroupThousands;
                break;
            default:
                more = false;
                continue;
            }
            ++c;
        }
        if (!*c) {
            appendLatin1Rest(result, escapeStart);
            break;
        }

        // -1 stands for no width, and the same value marks a missing precision below. A negative
        // value taken through "*" is brought back to -1, so later code has one value to test for.
        int width = -1;
        if (isAsciiDigit(*c)) {
            width = parseFieldNumber(c);
        } else if (*c == '*') {
            width = va_arg(ap, int);
            if (width < 0)
                width = -1;
            ++c;
        }
        if (!*c) {
            appendLatin1Rest(result, escapeStart);
            break;
        }

        int precision = -1;
        if (*c == '.') {
            ++c;
            if (isAsciiDigit(*c)) {
                precision = parseFieldNumber(c);
            } else if (*c == '*') {
                precision = va_arg(ap, int);
                if (precision < 0)
                    precision = -1;
                ++c;
            }
        }
        if (!*c) {
            appendLatin1Rest(result, escapeStart);
            break;
        }

        const LengthMod lengthMod = parseLengthModifier(c);
        if (!*c) {
            appendLatin1Rest(result, escapeStart);
            break;
        }

        // Stays empty when a conversion yields no text, such as a null "%s" argument. The padding
        // after the switch still applies, so "%5s" then fills five places.
        ZvString subst;
        switch (*c) {
        case 'd':
        case 'i': {
            zvlonglong i = 0;
            switch (lengthMod) {
            case NoLengthModifier:
            case CharLength:
            case ShortLength:
                // char and short arguments are promoted to int when passed through "...", so int
                // is the type to take for them as well.
                i = va_arg(ap, int);
                break;
            case LongLength:
            case LongLongLength:
            case IntMaxLength:
            case SizeLength:
            case PtrDiffLength:
                i = va_arg(ap, zvint64);
                break;
            case LongDoubleLength:
                break; // no integer is that long: nothing is taken
            }
            subst = c_locale->longLongToString(i, precision, 10, width, flags);
            ++c;
            break;
        }
        case 'o':
        case 'u':
        case 'x':
        case 'X': {
            zvulonglong u = 0;
            switch (lengthMod) {
            case NoLengthModifier:
            case CharLength:
            case ShortLength:
                // Unsigned char and short also arrive promoted, and they are taken as uint. The
                // octal, decimal and hexadecimal conversions share this path and differ only in
                // the base chosen below.
                u = va_arg(ap, uint);
                break;
            case LongLength:
            case LongLongLength:
            case IntMaxLength:
            case SizeLength:
            case PtrDiffLength:
                u = va_arg(ap, zvuint64);
                break;
            case LongDoubleLength:
                break;
            }
            if (*c == 'X')
                flags |= ZvLocaleData::UpperCase;
            const int base = *c == 'o' ? 8 : *c == 'u' ? 10 : 16;
            subst = c_locale->unsLongLongToString(u, precision, base, width, flags);
            ++c;
            break;
        }
        case 'E':
        case 'e':
        case 'F':
        case 'f':
        case 'G':
        case 'g':
        case 'A':
        case 'a': {
            double d;
            // float is promoted to double in a variable argument list, so only "L" needs another
            // type. A long double is narrowed to double because the formatter is given a double.
            if (lengthMod == LongDoubleLength)
                d = double(va_arg(ap, long double));
            else
                d = va_arg(ap, double);
            if (*c >= 'A' && *c <= 'Z')
                flags |= ZvLocaleData::UpperCase;
            ZvLocaleData::FloatForm form = ZvLocaleData::DFDecimal;
            if (*c == 'e' || *c == 'E')
                form = ZvLocaleData::DFExponent;
            else if (*c == 'g' || *c == 'G')
                form = ZvLocaleData::DFSignificantDigits;
            subst = c_locale->doubleToString(d, precision, form, width, flags);
            ++c;
            break;
        }
        case 'c':
            // With "l" the argument is one UTF-16 unit. Otherwise it is cut to a byte, and the
            // uchar cast keeps 0xE9 as U+00E9 instead of letting a sign extend it.
            if (lengthMod == LongLength)
                subst = ZvChar(ushort(va_arg(ap, int)));
            else
                subst = ZvChar(uchar(va_arg(ap, int)));
            ++c;
            break;
        case 's':
            // "%ls" reads 16-bit units here, not wchar_t, so callers pass ZvString::utf16(). The
            // text ends at a zero unit or at the precision, whichever comes first.
            if (lengthMod == LongLength) {
                const ushort *buf = va_arg(ap, const ushort *);
                const ushort *ch = buf;
                // The bound first: the unit at the precision may lie past the buffer.
                while (ch && (precision < 0 || ch - buf < precision) && *ch)
                    ++ch;
                // Equal pointers mean a null or empty argument or a precision of 0, and subst is
                // left empty.
                if (ch != buf)
                    subst.setUtf16(buf, int(ch - buf));
            } else {
                const char *buf = va_arg(ap, const char *);
                if (buf) {
                    // The precision counts UTF-8 bytes, not characters. With a precision the text
                    // needs no terminator, since strnlen looks at no more than that many bytes.
                    const size_t len = precision < 0 ? std::strlen(buf) : strnlen(buf, size_t(precision));
                    subst = fromUtf8(buf, int(len));
                }
            }
            ++c;
            break;
        case 'p': {
            const zvulonglong value = zvulonglong(zvuintptr(va_arg(ap, void *)));
            if (value) {
                flags |= ZvLocaleData::ShowBasePrefix;
                subst = c_locale->unsLongLongToString(value, precision, 16, width, flags);
            } else {
                // The unsigned formatter writes 0 without a prefix; a null
                // pointer still reads "0x0".
                subst = ZvLatin1String("0x")
                    + c_locale->unsLongLongToString(0, precision, 16, width < 2 ? -1 : width - 2, flags);
            }
            ++c;
            break;
        }
        // Writes through the caller's pointer instead of adding text. The number stored is the
        // length of the result so far in UTF-16 units, which differs from a byte count once
        // non-ASCII text has been added.
        case 'n':
            switch (lengthMod) {
            case CharLength:
                *va_arg(ap, signed char *) = static_cast<signed char>(result.length());
                break;
            case ShortLength:
                *va_arg(ap, short *) = static_cast<short>(result.length());
                break;
            case LongLength:
            case LongLongLength:
                *va_arg(ap, zvint64 *) = result.length();
                break;
            default:
                *va_arg(ap, int *) = result.length();
                break;
            }
            ++c;
            break;
        // For "%5y" this appends "%5", and the next turn copies "y" as ordinary text. No value is
        // taken for it, though an argument used by a "*" is already gone. The continue also skips
        // the padding step.
        default:
            // Not a conversion: the text so far stays as it was written, and
            // reading resumes at this character.
            result.append(ZvLatin1String(escapeStart, int(c - escapeStart)));
            continue;
        }

        // Pads only what is still shorter than the width, so text the number formatter has already
        // brought to full width passes unchanged. A width of -1 never gets here, and longer text
        // is not cut.
        if (subst.length() < width) {
            if (flags & ZvLocaleData::LeftAlign)
                subst = subst.leftJustified(width);
            else
                subst = subst.rightJustified(width);
        }
        result.append(subst);
    }
    return result;
}

// ---- single-argument placeholder substitution ----

namespace {

// One placeholder at c ('%', optional 'L', one or two digits of any script):
// its end, or nullptr when c starts none.
const ZvChar *readPlaceholder(const ZvChar *c, const ZvChar *end, int *number, bool *localeArg) noexcept
{
    if (c == end || c->unicode() != '%')
        return nullptr;
    ++c;
    *localeArg = false;
    // "%L" counts only when a digit follows; otherwise the function returns nullptr and the text
    // stays literal. *number is written on success alone, so callers must test the result first.
    if (c != end && c->unicode() == 'L') {
        *localeArg = true;
        ++c;
    }
    if (c == end)
        return nullptr;
    int escape = c->digitValue();
    if (escape == -1)
        return nullptr;
    ++c;
    // At most two digits are read, and a second one is always taken: "%10" is placeholder 10, and
    // "%123" is placeholder 12 followed by a literal "3".
    if (c != end) {
        const int next = c->digitValue();
        if (next != -1) {
            escape = 10 * escape + next;
            ++c;
        }
    }
    *number = escape;
    return c;
}

// Describes the placeholders with the lowest number in a format, which are the ones a single arg()
// call replaces. totalLength counts their own units, with "%" and "L". For "%2 %L1 %1" the result
// is lowest 1, occurrences 2, localeOccurrences 1 and totalLength 5 (3 + 2).
struct PlaceholderScan
{
    // Above any number two digits can give, so the first placeholder found always replaces it.
    // Without a placeholder occurrences stays 0, which is what the callers test.
    int lowest = INT_MAX;
    int occurrences = 0;
    int localeOccurrences = 0;
    int totalLength = 0;
};

PlaceholderScan scanPlaceholders(ZvStringView s) noexcept
{
    PlaceholderScan scan;
    const ZvChar *c = s.begin();
    const ZvChar *const end = s.end();
    while (c != end) {
        int number = 0;
        bool localeArg = false;
        const ZvChar *after = readPlaceholder(c, end, &number, &localeArg);
        if (!after) {
            // Moves on by one unit only, because a placeholder may start right after a failed "%":
            // in "%%1" the second "%" begins "%1".
            ++c;
            continue;
        }
        // A lower number makes all counts so far worthless, so they start again from zero. The
        // test below then counts this placeholder as the first of its kind.
        if (number < scan.lowest) {
            scan = PlaceholderScan();
            scan.lowest = number;
        }
        if (number == scan.lowest) {
            ++scan.occurrences;
            if (localeArg)
                ++scan.localeOccurrences;
            scan.totalLength += int(after - c);
        }
        c = after;
    }
    return scan;
}

// The padded width of a field: INT_MIN has no magnitude in int and counts
// as -INT_MAX (a field that no string can hold either way).
int fieldWidthMagnitude(int fieldWidth) noexcept
{
    return fieldWidth == INT_MIN ? INT_MAX : std::abs(fieldWidth);
}

// Writes one field at out and returns its end. A positive width puts the fill before the text, a
// negative one after it: "42" becomes three fills and "42" for 5, and "42" and three fills for -5.
// Text longer than the width is written whole.
ZvChar *writePadded(ZvChar *out, ZvStringView text, int fieldWidth, ZvChar fill)
{
    const int width = fieldWidthMagnitude(fieldWidth);
    const int padding = width - text.length();
    if (fieldWidth > 0 && padding > 0) {
        std::fill(out, out + padding, fill);
        out += padding;
    }
    // A null view has no data pointer, and memcpy must not be given a null pointer even for zero
    // bytes.
    if (text.size())
        std::memcpy(out, text.data(), size_t(text.size()) * sizeof(ZvChar));
    out += text.size();
    if (fieldWidth < 0 && padding > 0) {
        std::fill(out, out + padding, fill);
        out += padding;
    }
    return out;
}

// The format with each occurrence of the scanned placeholder replaced: by
// arg when written plainly, by localeArg when written with "L".
ZvString replacePlaceholders(ZvStringView format, const PlaceholderScan &scan, int fieldWidth, ZvStringView arg,
                             ZvStringView localeArg, ZvChar fill)
{
    // The size is worked out in full before anything is written, and it must match the loop below
    // exactly, since the buffer starts uninitialized. For "a%1b%L1" with both texts "7" and width
    // 3 it is 7 - 5 + 3 + 3 = 8, giving "a  7b  7" with blanks as fill. A text whose count is 0
    // adds nothing, so callers may leave it empty.
    const int width = fieldWidthMagnitude(fieldWidth);
    const int plainCount = scan.occurrences - scan.localeOccurrences;
    const zvsizetype resultLength = format.size() - scan.totalLength
        + zvsizetype(plainCount) * std::max<zvsizetype>(width, arg.size())
        + zvsizetype(scan.localeOccurrences) * std::max<zvsizetype>(width, localeArg.size());
    ZV_ASSERT(int(resultLength) == resultLength);

    ZvString result(int(resultLength), Vela::Uninitialized);
    ZvChar *out = result.data();
    const ZvChar *c = format.begin();
    const ZvChar *const end = format.end();
    const ZvChar *copiedUpTo = c;
    int replaced = 0;
    // Stops after the last replacement; the rest of the format is then copied in one piece after
    // the loop.
    while (c != end && replaced < scan.occurrences) {
        int number = 0;
        bool isLocale = false;
        const ZvChar *after = readPlaceholder(c, end, &number, &isLocale);
        if (!after) {
            ++c;
            continue;
        }
        // Placeholders with a higher number are stepped over, but copiedUpTo stays behind them, so
        // they are copied along with the literal text and remain for a later arg() call.
        if (number == scan.lowest) {
            std::memcpy(out, copiedUpTo, size_t(c - copiedUpTo) * sizeof(ZvChar));
            out += c - copiedUpTo;
            out = writePadded(out, isLocale ? localeArg : arg, fieldWidth, fill);
            copiedUpTo = after;
            ++replaced;
        }
        c = after;
    }
    std::memcpy(out, copiedUpTo, size_t(end - copiedUpTo) * sizeof(ZvChar));
    return result;
}

// The warning helpers take the logger of the public function that calls them,
// so the message names that function and its place, not the helper.
void warnTextArgMissing(const ZvMessageLogger &logger, const ZvString &format, ZvStringView a)
{
    // The view may lack a terminator, which "%ls" needs, so it is copied into a string first.
    const ZvString text = ZvString::asprintf("ZvString::arg: Argument missing: %ls, %ls", format.utf16(),
                                             ZvString(a.data(), a.length()).utf16());
    // The finished text goes through "%s" because it contains the user's format, whose "%" signs
    // would otherwise be parsed as conversions.
    logger.warning("%s", text.toUtf8().constData());
}

// The integer warning goes through the debug stream: the text, the format
// quoted with escapes, a comma and the number, blank-separated.
template <typename Integer>
void warnNumberArgMissing(const ZvMessageLogger &logger, const ZvString &format, Integer number)
{
    logger.warning() << "ZvString::arg: Argument missing:" << format << "," << number;
}

const ZvLocaleData *defaultLocaleData(unsigned *numberOptions)
{
    // Created on first use and kept: "L" placeholders are frequent.
    static const ZvLocale defaultLocale;
    const ZvLocalePrivate *p = ZvLocalePrivate::get(defaultLocale);
    *numberOptions = p->m_numberOptions;
    return p->m_data;
}

// Grouping is on unless the locale's options switch it off. Only texts for "L" placeholders get
// this flag; plain ones are built without it.
unsigned groupingFlags(unsigned numberOptions)
{
    return (numberOptions & ZvLocale::OmitGroupSeparator) ? 0u : unsigned(ZvLocaleData::GroupThousands);
}

} // namespace

// Replaces every occurrence of the lowest-numbered placeholder and leaves the others, so chained
// calls fill them in rising order. Each call scans the whole string again, inserted text included:
// if the first argument contains "%1", the next arg() call takes that for its placeholder.
ZvString ZvString::arg(ZvStringView a, int fieldWidth, ZvChar fillChar) const
{
    const PlaceholderScan scan = scanPlaceholders(*this);
    if (scan.occurrences == 0) {
        warnTextArgMissing(ZvMessageLogger(ZV_MESSAGELOGCONTEXT), *this, a);
        return *this;
    }
    return replacePlaceholders(*this, scan, fieldWidth, a, a, fillChar);
}

ZvString ZvString::arg(const ZvString &a, int fieldWidth, ZvChar fillChar) const
{
    return arg(ZvStringView(a), fieldWidth, fillChar);
}

// The view points at the parameter itself, which outlives the call, and its unit is copied into
// the result.
ZvString ZvString::arg(ZvChar a, int fieldWidth, ZvChar fillChar) const
{
    return arg(ZvStringView(&a, 1), fieldWidth, fillChar);
}

ZvString ZvString::arg(ZvLatin1String a, int fieldWidth, ZvChar fillChar) const
{
    // Widened on the stack up to 256 units, on the heap beyond.
    ZvVarLengthArray<ZvChar, 256> units(a.size());
    for (int i = 0; i < a.size(); ++i)
        units[i] = ZvChar::fromLatin1(a.latin1()[i]);
    return arg(ZvStringView(units.constData(), a.size()), fieldWidth, fillChar);
}

// Builds up to two texts for the number, one in the C locale for plain placeholders and one in the
// default locale for those with "L", each only if the format uses it.
ZvString ZvString::arg(long long a, int fieldWidth, int base, ZvChar fillChar) const
{
    const PlaceholderScan scan = scanPlaceholders(*this);
    if (scan.occurrences == 0) {
        warnNumberArgMissing(ZvMessageLogger(ZV_MESSAGELOGCONTEXT), *this, a);
        return *this;
    }

    // A fill of "0" is passed to the formatter as a flag, so it can place zeros with regard to the
    // sign. Padding in writePadded() alone would turn -5 at width 4 into "00-5".
    const unsigned flags = fillChar == ZvChar('0') ? unsigned(ZvLocaleData::ZeroPad) : 0u;
    ZvString plain;
    if (scan.occurrences > scan.localeOccurrences)
        plain = ZvLocaleData::c()->longLongToString(a, -1, base, fieldWidth, flags);
    ZvString localized;
    if (scan.localeOccurrences > 0) {
        unsigned options = 0;
        const ZvLocaleData *data = defaultLocaleData(&options);
        localized = data->longLongToString(a, -1, base, fieldWidth, flags | groupingFlags(options));
    }
    return replacePlaceholders(*this, scan, fieldWidth, plain, localized, fillChar);
}

ZvString ZvString::arg(unsigned long long a, int fieldWidth, int base, ZvChar fillChar) const
{
    const PlaceholderScan scan = scanPlaceholders(*this);
    if (scan.occurrences == 0) {
        warnNumberArgMissing(ZvMessageLogger(ZV_MESSAGELOGCONTEXT), *this, a);
        return *this;
    }

    const unsigned flags = fillChar == ZvChar('0') ? unsigned(ZvLocaleData::ZeroPad) : 0u;
    ZvString plain;
    if (scan.occurrences > scan.localeOccurrences)
        plain = ZvLocaleData::c()->unsLongLongToString(a, -1, base, fieldWidth, flags);
    ZvString localized;
    if (scan.localeOccurrences > 0) {
        unsigned options = 0;
        const ZvLocaleData *data = defaultLocaleData(&options);
        localized = data->unsLongLongToString(a, -1, base, fieldWidth, flags | groupingFlags(options));
    }
    return replacePlaceholders(*this, scan, fieldWidth, plain, localized, fillChar);
}

ZvString ZvString::arg(double a, int fieldWidth, char format, int precision, ZvChar fillChar) const
{
    const PlaceholderScan scan = scanPlaceholders(*this);
    if (scan.occurrences == 0) {
        const ZvString text =
            asprintf("ZvString::arg: Argument missing: %s, %g", toUtf8().constData(), a);
        zvWarning("%s", text.toUtf8().constData());
        return *this;
    }

    // The form letter as for number(): capitals for an upper-case letter.
    unsigned flags = ZvLocaleData::TwoDigitExponent;
    if (fillChar == ZvChar('0'))
        flags |= ZvLocaleData::ZeroPad;
    // The letter's case is moved into a flag and the letter lowered, so the choice of form below
    // has to test only one case. "E" thus gives the exponent form with UpperCase set.
    if (format >= 'A' && format <= 'Z') {
        flags |= ZvLocaleData::UpperCase;
        format = char(format - 'A' + 'a');
    }
    ZvLocaleData::FloatForm form = ZvLocaleData::DFDecimal;
    if (format == 'e')
        form = ZvLocaleData::DFExponent;
    else if (format == 'g')
        form = ZvLocaleData::DFSignificantDigits;

    ZvString plain;
    if (scan.occurrences > scan.localeOccurrences)
        plain = ZvLocaleData::c()->doubleToString(a, precision, form, fieldWidth, flags);
    ZvString localized;
    if (scan.localeOccurrences > 0) {
        unsigned options = 0;
        const ZvLocaleData *data = defaultLocaleData(&options);
        localized = data->doubleToString(a, precision, form, fieldWidth, flags | groupingFlags(options));
    }
    return replacePlaceholders(*this, scan, fieldWidth, plain, localized, fillChar);
}

// ---- multi-argument placeholder substitution ----

namespace {

using VelaPrivate::ArgBase;

// One piece of the result: literal text of the format, or a placeholder.
struct Part
{
    ArgBase::Tag tag;
    int number; // -1 for literal text
    const void *data;
    zvsizetype size;
};

// The format as one of its two kinds of units.
struct Utf16Format
{
    ZvStringView s;
    static constexpr ArgBase::Tag tag = ArgBase::U16;
    zvsizetype size() const noexcept { return s.size(); }
    ushort at(zvsizetype i) const noexcept { return s.data()[i].unicode(); }
    const void *ptr(zvsizetype pos, zvsizetype n) const noexcept
    {
        ZV_UNUSED(n);
        return s.data() + pos;
    }
};

struct Latin1Format
{
    ZvLatin1String s;
    static constexpr ArgBase::Tag tag = ArgBase::L1;
    int size() const noexcept { return s.size(); }
    // Going through uchar keeps bytes above 0x7F in range: where char is signed, 0xE9 would
    // otherwise turn into 0xFFE9.
    ushort at(zvsizetype i) const noexcept { return uchar(s.data()[i]); }
    const void *ptr(zvsizetype pos, zvsizetype n) const noexcept
    {
        ZV_ASSERT(n >= 0);
        ZV_ASSERT(pos + n <= size());
        return s.data() + pos;
    }
};

template <typename Format>
void splitFormat(const Format &format, ZvVarLengthArray<Part, 32> &parts)
{
    // The parts are appended in format order and together cover the format without gaps or
    // overlaps, so writing them all out unreplaced would give the format back.
    const zvsizetype len = format.size();
    if (len == 0)
        return;
    if (len < 2) {
        parts.append(Part{ Format::tag, -1, format.ptr(0, len), len });
        return;
    }
    zvsizetype literalStart = 0;
    zvsizetype i = 0;
    // Stops one unit early because a placeholder needs at least one unit after its "%"; this also
    // makes the read at i + 1 valid. A "%" at the very end stays literal.
    while (i < len - 1) {
        if (format.at(i) != '%') {
            ++i;
            continue;
        }
        zvsizetype j = i + 1;
        // "L" is accepted but not recorded, since the arguments here are already text: "%L1" and
        // "%1" get the same argument.
        if (format.at(j) == 'L')
            ++j;
        const zvsizetype digitsStart = j;
        int number = 0;
        // Unlike the single-argument scan, this takes the whole run of ASCII digits, so "%123" is
        // placeholder 123. The number stops growing once it passes 999, which rules out overflow:
        // "%12345" stops at 1234 and is then refused.
        while (j < len && format.at(j) >= '0' && format.at(j) <= '9') {
            if (number <= 999)
                number = number * 10 + (format.at(j) - '0');
            ++j;
        }
        // A refused "%" is skipped while literalStart stays put, so it becomes part of the
        // surrounding literal text.
        if (j == digitsStart || number > 999) {
            ++i;
            continue;
        }
        if (i > literalStart)
            parts.append(Part{ Format::tag, -1, format.ptr(literalStart, i - literalStart), i - literalStart });
        parts.append(Part{ Format::tag, number, format.ptr(i, j - i), j - i });
        literalStart = i = j;
    }
    if (literalStart < len)
        parts.append(Part{ Format::tag, -1, format.ptr(literalStart, len - literalStart), len - literalStart });
}

template <typename Format>
ZvString argToZvStringImpl(const ZvMessageLogger &logger, const Format &format, size_t n, const ArgBase **args)
{
    ZvVarLengthArray<Part, 32> parts;
    splitFormat(format, parts);

    // Arguments go by rank among the distinct numbers, not by the numbers themselves. For "%5 %2
    // %5" the sorted list is 2, 5, so "%2" gets args[0] and both "%5" get args[1]. The list must
    // be sorted before it is cut, so that the highest numbers are the ones dropped, and before the
    // binary search below.
    ZvVarLengthArray<int, 32> numbers;
    for (const Part &part : parts) {
        if (part.number >= 0 && std::find(numbers.begin(), numbers.end(), part.number) == numbers.end())
            numbers.append(part.number);
    }
    std::sort(numbers.begin(), numbers.end());

    if (size_t(numbers.size()) > n) {
        numbers.resize(int(n)); // the higher placeholders stay as text
    } else if (size_t(numbers.size()) < n) {
        // "%ls" in the warning needs terminated UTF-16 text, so the format is copied into a
        // string. Both branches compile for either format because ptr() returns an untyped
        // pointer.
        const ZvString f = format.tag == ArgBase::U16
            ? ZvString(static_cast<const ZvChar *>(format.ptr(0, format.size())), int(format.size()))
            : ZvString::fromLatin1(static_cast<const char *>(format.ptr(0, format.size())), int(format.size()));
        const ZvString text = ZvString::asprintf("ZvString::arg: %d argument(s) missing in %ls",
                                                 int(n - size_t(numbers.size())), f.utf16());
        logger.warning("%s", text.toUtf8().constData());
    }

    zvsizetype total = 0;
    for (Part &part : parts) {
        if (part.number >= 0) {
            // A number cut from the list is above all that were kept, so the search returns end()
            // and the part keeps its own text.
            const int *it = std::lower_bound(numbers.begin(), numbers.end(), part.number);
            if (it != numbers.end() && *it == part.number) {
                const ArgBase &arg = *args[it - numbers.begin()];
                ZV_ASSERT(arg.tag != ArgBase::U8); // no caller hands over UTF-8
                // The tag tells which derived type the argument has, so it must be right for the
                // cast. The placeholder part is overwritten in place with the argument's text.
                if (arg.tag == ArgBase::L1) {
                    const ZvLatin1String &s = static_cast<const VelaPrivate::ZvLatin1StringArg &>(arg).string;
                    part = Part{ ArgBase::L1, -1, s.data(), s.size() };
                } else {
                    const ZvStringView &s = static_cast<const VelaPrivate::ZvStringViewArg &>(arg).string;
                    part = Part{ ArgBase::U16, -1, s.data(), s.length() };
                }
            }
        }
        // Added after the replacement, so the total counts argument texts and any placeholders
        // left as text. Inserted text is never searched for placeholders, so a "%1" inside an
        // argument survives, unlike with chained arg() calls.
        total += part.size;
    }
    ZV_ASSERT(int(total) == total);

    ZvString result(int(total), Vela::Uninitialized);
    ZvChar *out = result.data();
    for (const Part &part : parts) {
        if (part.tag == ArgBase::U16) {
            // An empty argument may come with a null pointer, which memcpy must not receive.
            if (part.size)
                std::memcpy(out, part.data, size_t(part.size) * sizeof(ZvChar));
        } else {
            // Latin-1 bytes have the same values as the code points U+0000 to U+00FF, so each one
            // widens directly to a unit.
            const uchar *in = static_cast<const uchar *>(part.data);
            for (zvsizetype i = 0; i < part.size; ++i)
                out[i] = ZvChar(ushort(in[i]));
        }
        out += part.size;
    }
    return result;
}

} // namespace

namespace VelaPrivate {

// args must hold at least n valid pointers, in the order of the rising placeholder numbers. Their
// texts are copied into the result and need to live only until this returns.
ZvString argToZvString(ZvStringView format, size_t n, const ArgBase **args)
{
    return argToZvStringImpl(ZvMessageLogger(ZV_MESSAGELOGCONTEXT), Utf16Format{ format }, n, args);
}

ZvString argToZvString(ZvLatin1String format, size_t n, const ArgBase **args)
{
    return argToZvStringImpl(ZvMessageLogger(ZV_MESSAGELOGCONTEXT), Latin1Format{ format }, n, args);
}

} // namespace VelaPrivate
