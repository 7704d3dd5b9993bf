// Locale names over arbitrary text (names come from file names, attributes
// and the environment): no crash, the parts that splitLocaleName keeps are
// tags it may keep, and every locale made from a name is a row of the
// database whose name makes a locale of the same language and country.
#include "fuzzcheck.h"
#include "text/zvlocale.h"
#include "text/zvlocale_p.h"
#include "text/zvstring.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

bool isTag(const ZvString &tag)
{
    if (tag.size() > 8)
        return false;
    for (int i = 0; i < tag.size(); ++i) {
        const ushort c = tag.at(i).unicode();
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

void checkName(const ZvString &name)
{
    ZvString lang, script, cntry;
    const bool ok = splitLocaleName(name, lang, script, cntry);
    FUZZ_CHECK(ok == (lang.size() == 2 || lang.size() == 3));
    FUZZ_CHECK(isTag(lang) && isTag(script) && isTag(cntry));
    FUZZ_CHECK(script.isEmpty() || (script.size() == 4 && ZvLocalePrivate::codeToScript(script) != 0));
    FUZZ_CHECK(lang.isEmpty() ? script.isEmpty() && cntry.isEmpty() : true);

    ZvLocale::Language l;
    ZvLocale::Script s;
    ZvLocale::Country c;
    ZvLocalePrivate::getLangAndCountry(name, l, s, c);
    FUZZ_CHECK(l >= ZvLocale::C && l <= ZvLocale::LastLanguage);
    FUZZ_CHECK(s <= ZvLocale::LastScript && c <= ZvLocale::LastCountry);
    FUZZ_CHECK(l != ZvLocale::C || (s == 0 && c == 0));

    const ZvLocale locale(name);
    const ZvLocalePrivate *d = ZvLocalePrivate::get(locale);
    FUZZ_CHECK(d->m_index >= 0 && d->m_index < VelaPrivate::localeDataCount);
    FUZZ_CHECK(d->m_data == VelaPrivate::localeData + d->m_index);
    FUZZ_CHECK(locale.language() >= ZvLocale::C && locale.language() <= ZvLocale::LastLanguage);
    FUZZ_CHECK(locale.country() <= ZvLocale::LastCountry);
    FUZZ_CHECK((locale.language() == ZvLocale::C) == (locale.numberOptions() == ZvLocale::OmitGroupSeparator));

    const ZvLocale again(locale.name());
    FUZZ_CHECK(again.language() == locale.language() && again.country() == locale.country());
    FUZZ_CHECK(!ZvLocale::languageToString(locale.language()).isEmpty());
    FUZZ_CHECK(!ZvLocale::countryToString(locale.country()).isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *text = reinterpret_cast<const char *>(data);
    // As a file name or environment value would arrive, and unit by unit.
    checkName(ZvString::fromLatin1(text, int(size)));
    checkName(ZvString::fromUtf8(text, int(size)));
    if (size >= 2)
        checkName(ZvString::fromUtf16(reinterpret_cast<const char16_t *>(data), int(size / 2)));
    return 0;
}
