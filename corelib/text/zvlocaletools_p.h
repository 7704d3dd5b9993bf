// Locale-independent number reading at the bottom of the core library: integers
// in bases 2 to 36 with overflow detection, and doubles through the C library.
#ifndef ZVLOCALETOOLS_P_H
#define ZVLOCALETOOLS_P_H

#include "global/zvglobal.h"

// Classic readers: white space, a sign, an optional "0x" (base 0 or 16), then
// digits. Failures set errno (EINVAL, ERANGE) and the end pointer.
qulonglong zvstrtoull(const char *nptr, const char **endptr, int base);
qlonglong zvstrtoll(const char *nptr, const char **endptr, int base);
// Validating readers: the same, with success reported through ok (a leading
// '-' fails the unsigned one).
qulonglong zvstrtoull(const char *nptr, const char **endptr, int base, bool *ok);
qlonglong zvstrtoll(const char *nptr, const char **endptr, int base, bool *ok);

// What may follow the number in vela_asciiToDouble.
enum TrailingJunkMode {
    TrailingJunkRejected = 0, // the whole text is the number
    TrailingJunkAllowed = 1,  // anything may follow
    TrailingSpaceAllowed = 2  // only white space may follow
};

// Reads a double from numLen bytes (need not be terminated); processed is the
// count of bytes that make up the number.
double vela_asciiToDouble(const char *num, int numLen, bool &ok, int &processed, TrailingJunkMode mode);

// Number conversions of the C locale.
class ZvLocaleData
{
public:
    // A whole zero-terminated text as one integer, white space allowed after it.
    static qlonglong bytesToLongLong(const char *num, int base, bool *ok);
    static qulonglong bytesToUnsLongLong(const char *num, int base, bool *ok);
};

#endif // ZVLOCALETOOLS_P_H
