#include "text/zvlocalenames_p.h"

// Every locale the system makes is the C locale, so the tables hold the names
// of the values that locale and the wildcard identifiers use; the rows are in
// value order. Any other value prints as unknown.
namespace {

const char *const languageNames[] = {
    "Default", // AnyLanguage
    "C",
};

const char *const scriptNames[] = {
    "Default", // AnyScript
};

const char *const countryNames[] = {
    "Default", // AnyCountry
};

template <int N>
const char *lookup(const char *const (&table)[N], uint value) noexcept
{
    return value < uint(N) ? table[value] : "Unknown";
}

} // namespace

namespace VelaPrivate {

const int localeLanguageNameCount = int(sizeof languageNames / sizeof languageNames[0]);
const int localeScriptNameCount = int(sizeof scriptNames / sizeof scriptNames[0]);
const int localeCountryNameCount = int(sizeof countryNames / sizeof countryNames[0]);

const char *localeLanguageName(uint language) noexcept { return lookup(languageNames, language); }
const char *localeScriptName(uint script) noexcept { return lookup(scriptNames, script); }
const char *localeCountryName(uint country) noexcept { return lookup(countryNames, country); }

} // namespace VelaPrivate
