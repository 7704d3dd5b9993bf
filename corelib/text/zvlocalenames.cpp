#include "text/zvlocalenames_p.h"

// The rows themselves are generated with the locale database
// (zvlocaledata.cpp); any value beyond a table prints as unknown.
namespace VelaPrivate {

namespace {

const char *lookup(const char *const *table, int count, uint value) noexcept
{
    return value < uint(count) ? table[value] : "Unknown";
}

} // namespace

const char *localeLanguageName(uint language) noexcept
{
    return lookup(localeLanguageNames, localeLanguageNameCount, language);
}

const char *localeScriptName(uint script) noexcept
{
    return lookup(localeScriptNames, localeScriptNameCount, script);
}

const char *localeCountryName(uint country) noexcept
{
    return lookup(localeCountryNames, localeCountryNameCount, country);
}

} // namespace VelaPrivate
