// Locale-independent number reading at the bottom of the core library: integers
// in bases 2 to 36 with overflow detection, doubles through the C library, and
// the layout of digit strings.
#ifndef ZVLOCALETOOLS_P_H
#define ZVLOCALETOOLS_P_H

#include "global/zvglobal.h"
#include "zvlocale_p.h"

class ZvString;

// Classic readers: white space, a sign, an optional "0x" (base 0 or 16), then
// digits. Failures set errno (EINVAL, ERANGE) and the end pointer.
zvulonglong zvstrtoull(const char *nptr, const char **endptr, int base);
zvlonglong zvstrtoll(const char *nptr, const char **endptr, int base);
// Validating readers: the same, with success reported through ok (a leading
// '-' fails the unsigned one).
zvulonglong zvstrtoull(const char *nptr, const char **endptr, int base, bool *ok);
zvlonglong zvstrtoll(const char *nptr, const char **endptr, int base, bool *ok);

// What may follow the number in vela_asciiToDouble.
enum TrailingJunkMode {
    TrailingJunkRejected = 0, // the whole text is the number
    TrailingJunkAllowed = 1,  // anything may follow
    TrailingSpaceAllowed = 2  // only white space may follow
};

// Reads a double from numLen bytes (need not be terminated); processed is the
// count of bytes that make up the number.
double vela_asciiToDouble(const char *num, int numLen, bool &ok, int &processed, TrailingJunkMode mode);
// The number at the start of a zero-terminated ASCII text, whatever the
// locale; *se is where the reading stopped (s00 itself when no number is
// there, with ok false).
double zvstrtod(const char *s00, const char **se, bool *ok);

// Significant digits of d (no sign, no point) into buf, their count and the
// position of the decimal point relative to them: 1234.5 gives "12345", 4.
// Infinity and NaN give "inf" and "nan" and leave decpt alone.
void vela_doubleToAscii(double d, ZvLocaleData::FloatForm form, int precision, char *buf, int bufSize,
                        bool &sign, int &length, int &decpt);

// The digits of n in base (letters from 'a'); in base 10 the digits start at
// zero. 0 gives the empty string: callers add the zero.
ZvString zvulltoa(zvulonglong n, int base, ZvChar zero);

// Lay out a digit string (from vela_doubleToAscii) in place and return it.
ZvString &decimalForm(ZvChar zero, ZvChar decimal, ZvChar group, ZvString &digits, int decpt, int precision,
                      ZvLocaleData::DigitPadding padding, bool showPoint, bool groupThousands);
ZvString &exponentForm(ZvChar zero, ZvChar decimal, ZvChar exponential, ZvChar group, ZvChar plus,
                       ZvChar minus, ZvString &digits, int decpt, int precision,
                       ZvLocaleData::DigitPadding padding, bool showPoint, bool twoDigitExponent);

#endif // ZVLOCALETOOLS_P_H
