// The rows of the plural-rule table (pluralruletable.cpp).
#ifndef PLURALRULES_P_H
#define PLURALRULES_P_H

#include "global/zvglobal.h"

struct PluralRuleRow
{
    const uchar *byteCode; // null when empty: one form for every count
    int byteCodeLength;
    const char *const *formNames; // ends with a null pointer
    const ushort *languages;
    int languageCount;
    const ushort *countries; // null, or a country per language (0: any)
    const char *gettextRules;
};

namespace VelaPrivate {
const PluralRuleRow *pluralRuleRows(int *count);
}

#endif // PLURALRULES_P_H
