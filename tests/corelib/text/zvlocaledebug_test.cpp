/*
 * Checks the text a locale gives when streamed into a log message, and the English name tables for
 * languages, scripts and countries. A helper captures what one warning writes to stderr, and the
 * tests compare the whole line, spaces and newline included. The table test calls the lookup
 * functions directly, which also reaches values past the last entry.
 */
#include "text/zvlocale.h"
#include "text/zvlocalenames_p.h"
#include "text/zvstring.h"

#include "io/zvdebug.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string messageOf(const ZvLocale &locale)
{
    // The temporary logger ends with its statement, so the message has to be on stderr before the
    // capture is read on the next line.
    testing::internal::CaptureStderr();
    ZvMessageLogger().warning() << "a" << locale << "b";
    return testing::internal::GetCapturedStderr();
}

TEST(ZvLocaleDebugTest, NamesOfTheCLocale)
{
    // Spacing around the item stays the caller's.
    const std::string expected = "a ZvLocale(C, Default, Default) b\n";
    EXPECT_EQ(messageOf(ZvLocale()), expected);
    EXPECT_EQ(messageOf(ZvLocale(ZvLocale::C)), expected);
    // A country given together with C is dropped, so India does not show.
    EXPECT_EQ(messageOf(ZvLocale(ZvLocale::C, ZvLocale::India)), expected);
}

TEST(ZvLocaleDebugTest, NamesOfNamedLocales)
{
    EXPECT_EQ(messageOf(ZvLocale(ZvString::fromLatin1("de_DE"))), "a ZvLocale(German, Latin, Germany) b\n");
    EXPECT_EQ(messageOf(ZvLocale(ZvString::fromLatin1("zh_TW"))),
              "a ZvLocale(Chinese, Traditional, Taiwan) b\n");
    // The bare code is completed: nb gains the script Latin and the country Norway.
    EXPECT_EQ(messageOf(ZvLocale(ZvString::fromLatin1("nb"))), "a ZvLocale(Norwegian Bokmal, Latin, Norway) b\n");
}

TEST(ZvLocaleDebugTest, NameTables)
{
    EXPECT_EQ(VelaPrivate::localeLanguageNameCount, 371);
    EXPECT_EQ(VelaPrivate::localeScriptNameCount, 142);
    EXPECT_EQ(VelaPrivate::localeCountryNameCount, 262);

    struct Case
    {
        // The three lookups share this signature, so one table of cases covers them. Entry 0
        // counts, so the last valid value is the count minus one and the next one reads Unknown.
        const char *(*name)(uint) noexcept;
        uint value;
        std::string expected;
    } cases[] = {
        { VelaPrivate::localeLanguageName, ZvLocale::AnyLanguage, "Default" },
        { VelaPrivate::localeLanguageName, ZvLocale::C, "C" },
        { VelaPrivate::localeLanguageName, 42, "German" },
        { VelaPrivate::localeLanguageName, ZvLocale::LastLanguage, "Nigerian Pidgin" },
        { VelaPrivate::localeLanguageName, ZvLocale::LastLanguage + 1, "Unknown" },
        { VelaPrivate::localeLanguageName, 0xffff, "Unknown" },
        { VelaPrivate::localeScriptName, ZvLocale::AnyScript, "Default" },
        { VelaPrivate::localeScriptName, 5, "Simplified" },
        { VelaPrivate::localeScriptName, ZvLocale::LastScript, "Jamo" },
        { VelaPrivate::localeScriptName, ZvLocale::LastScript + 1, "Unknown" },
        { VelaPrivate::localeCountryName, ZvLocale::AnyCountry, "Default" },
        { VelaPrivate::localeCountryName, 82, "Germany" },
        { VelaPrivate::localeCountryName, ZvLocale::LastCountry, "Europe" },
        { VelaPrivate::localeCountryName, ZvLocale::LastCountry + 1, "Unknown" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.name(c.value), c.expected) << c.value;
}

} // namespace
