#include "pluralrules.h"
#include "pluralrules_p.h"

namespace {

const PluralRuleRow *findRow(ZvLocale::Language language, ZvLocale::Country country)
{
    int rowCount;
    const PluralRuleRow *const rows = VelaPrivate::pluralRuleRows(&rowCount);
    for (int r = 0; r < rowCount; ++r) {
        const PluralRuleRow &row = rows[r];
        for (int j = 0; j < row.languageCount; ++j) {
            if (row.languages[j] != language)
                continue;
            const bool countryMatches = row.countries ? row.countries[j] == country
                                                      : country == ZvLocale::AnyCountry;
            if (countryMatches)
                return &row;
        }
    }
    return nullptr;
}

} // namespace

bool lookupPluralRules(ZvLocale::Language language, ZvLocale::Country country, ZvByteArray *byteCode,
                       ZvStringList *forms, const char **gettextRules)
{
    const PluralRuleRow *row = findRow(language, country);
    if (!row && country != ZvLocale::AnyCountry)
        row = findRow(language, ZvLocale::AnyCountry);
    if (!row)
        return false;
    if (byteCode) {
        *byteCode = row->byteCode ? ZvByteArray::fromRawData(reinterpret_cast<const char *>(row->byteCode),
                                                             row->byteCodeLength)
                                  : ZvByteArray();
    }
    if (forms) {
        forms->clear();
        for (const char *const *name = row->formNames; *name; ++name)
            forms->append(ZvString::fromLatin1(*name));
    }
    if (gettextRules)
        *gettextRules = row->gettextRules;
    return true;
}

ZvString pluralRulesListing()
{
    int rowCount;
    const PluralRuleRow *const rows = VelaPrivate::pluralRuleRows(&rowCount);
    ZvStringList lines;
    for (int r = 0; r < rowCount; ++r) {
        const PluralRuleRow &row = rows[r];
        for (int j = 0; j < row.languageCount; ++j) {
            const ZvLocale::Language language = ZvLocale::Language(row.languages[j]);
            const ZvLocale::Country country = ZvLocale::Country(row.countries ? row.countries[j] : 0);
            const ZvLocale locale(language, country);
            ZvString name = ZvLocale::languageToString(language);
            if (locale.language() == ZvLocale::C) {
                name += ZvLatin1String(" (!!!)");
            } else {
                const bool restricted = country != ZvLocale::AnyCountry;
                name += ZvLatin1String(restricted ? " (" : " [");
                name += ZvLocale::countryToString(locale.country());
                name += ZvChar(restricted ? ')' : ']');
            }
            lines.append(ZvString(ZvLatin1String("%1 %2 %3\n"))
                             .arg(name, -40)
                             .arg(locale.name(), -8)
                             .arg(ZvString::fromLatin1(row.gettextRules)));
        }
    }
    lines.sort();
    return lines.join(ZvString());
}
