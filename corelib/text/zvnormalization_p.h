// Unicode normalisation (forms D, C, KD, KC of the Unicode 13.0 data) on UTF-16
// units. The string type wraps these: it asks the quick check first, so that
// text needing no work is neither detached nor copied, and rewrites only the
// part from the returned stable position on.
#ifndef ZVNORMALIZATION_P_H
#define ZVNORMALIZATION_P_H

#include <string>

// Normalisation forms, numbered as the property records' quick-check fields.
enum ZvNormalizationForm {
    ZvNormalizationForm_D = 0,
    ZvNormalizationForm_C = 1,
    ZvNormalizationForm_KD = 2,
    ZvNormalizationForm_KC = 3
};

// Whether units[from, length) needs work to be in the given form: -1 when it is
// already normalised (pure ASCII text, or text that passes the quick check),
// otherwise the last stable position, from which the text has to be rewritten.
// Looks at the units only.
int vela_normalization_quick_check_start(const char16_t *units, int length, int form, int from);

// Decomposes, reorders and (for C and KC) composes units[stable, size) in place.
// stable must be a stable position (a result of the quick check, or 0); the units
// before it are left as they are.
void vela_normalize_from(std::u16string &units, int form, int stable);

// Brings units[from, size) into the form; returns whether anything had to be
// rewritten (false leaves the string untouched).
bool vela_normalize_units(std::u16string &units, int form, int from = 0);

#endif // ZVNORMALIZATION_P_H
