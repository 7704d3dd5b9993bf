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

// One sorted line per language entry of the table, for -list-languages.
ZvString pluralRulesListing();

#endif // PLURALRULES_H
