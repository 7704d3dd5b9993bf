// Catalog file names and header language codes over arbitrary text: no
// crash; a guessed code is empty or names a locale of a real language that
// splits back into that language; a split never gives a country without a
// language.
#include "fuzzcheck.h"

#include "catalog.h"

#include <cstdint>

namespace {

void checkName(const ZvString &name)
{
    const ZvString guessed = Catalog::guessLanguageCodeFromFileName(name);
    if (!guessed.isEmpty()) {
        const ZvLocale locale(guessed);
        FUZZ_CHECK(locale.language() != ZvLocale::C);
        FUZZ_CHECK(locale.name() == guessed);
        ZvLocale::Language language;
        ZvLocale::Country country;
        Catalog::languageAndCountry(guessed, &language, &country);
        FUZZ_CHECK(language == locale.language());
    }

    ZvLocale::Language language;
    ZvLocale::Country country;
    Catalog::languageAndCountry(name, &language, &country);
    FUZZ_CHECK(language >= ZvLocale::C && language <= ZvLocale::LastLanguage);
    FUZZ_CHECK(country <= ZvLocale::LastCountry);
    FUZZ_CHECK(language != ZvLocale::C || country == ZvLocale::AnyCountry);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *text = reinterpret_cast<const char *>(data);
    checkName(ZvString::fromLatin1(text, int(size)));
    checkName(ZvString::fromUtf8(text, int(size)));
    return 0;
}
