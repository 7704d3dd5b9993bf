// The plural forms of the target languages: how many a language has, their
// names, the compact rule that picks one for a count, and the same rule in
// gettext notation.
#ifndef PLURALRULES_H
#define PLURALRULES_H

#include "text/zvbytearray.h"
#include "text/zvlocale.h"
#include "text/zvstringlist.h"

// True when the table has a row for the language (and country, else any
// country). The outputs that are not null receive the row's byte code (over
// the constant table), its form names and its gettext text.
bool lookupPluralRules(ZvLocale::Language language, ZvLocale::Country country, ZvByteArray *byteCode = nullptr,
                       ZvStringList *forms = nullptr, const char **gettextRules = nullptr);

// The form count a gettext Plural-Forms value gives ("nplurals=3; ..."),
// -1 when it gives none or one past the largest count a language has.
int pluralFormCount(const ZvString &pluralForms);

// The gettext rule for a catalog of no known language whose plural messages
// have that many forms: for one and two only, else null.
const char *pluralRuleForFormCount(int forms);

// One sorted line per language entry of the table, for -list-languages.
ZvString pluralRulesListing();

#endif // PLURALRULES_H
