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

int pluralFormCount(const ZvString &pluralForms)
{
    // Beyond any language's count: a larger value would only make every
    // plural message grow by as many empty forms.
    const int largestCount = 100;
    const int at = pluralForms.indexOf(ZvLatin1String("nplurals"));
    if (at < 0)
        return -1;
    int i = at + 8;
    while (i < pluralForms.size() && pluralForms.at(i) == ZvChar(' '))
        ++i;
    if (i >= pluralForms.size() || pluralForms.at(i) != ZvChar('='))
        return -1;
    ++i;
    while (i < pluralForms.size() && pluralForms.at(i) == ZvChar(' '))
        ++i;
    int count = 0;
    int digits = 0;
    for (; i < pluralForms.size() && pluralForms.at(i) >= ZvChar('0') && pluralForms.at(i) <= ZvChar('9'); ++i) {
        count = count * 10 + (pluralForms.at(i).unicode() - '0');
        if (++digits > 3)
            return -1;
    }
    return digits && count >= 1 && count <= largestCount ? count : -1;
}

const char *pluralRuleForFormCount(int forms)
{
    switch (forms) {
    case 1: return "nplurals=1; plural=0;";
    case 2: return "nplurals=2; plural=(n != 1);";
    default: return nullptr;
    }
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
