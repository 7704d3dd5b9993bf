// The plural rule byte code of the compact catalog, as the translator reads
// it; the catalog tools evaluate the same code when they move forms between
// rules, so both sides pick the same form for a count.
#ifndef ZVTRANSLATOR_P_H
#define ZVTRANSLATOR_P_H

#include "global/zvglobal.h"

namespace VelaPrivate {
// The form that count n selects: conditions joined by And/Or, rules
// separated by NewRule, the first rule that holds giving its form. Malformed
// code selects the last form seen so far rather than reading past the end.
int zvmPluralForm(const uchar *rules, int length, unsigned long n) noexcept;
} // namespace VelaPrivate

#endif // ZVTRANSLATOR_P_H
