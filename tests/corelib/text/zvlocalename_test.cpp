/*
 * Checks how a locale name becomes a locale record and back. A name is split into language, script
 * and country tags, the tags are looked up in the code tables, gaps are completed from the
 * likely-subtags table, and the result selects a record in the locale data. The tests take these
 * stages one by one and then whole names, and also check the tables' own order and
 * cross-references. The system locale is tested in forked children, because it depends on
 * environment variables.
 */
#include "text/zvlocale.h"
#include "text/zvlocale_p.h"
#include "text/zvstring.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Language = ZvLocale::Language;
using Script = ZvLocale::Script;
using Country = ZvLocale::Country;

std::string toStd(const ZvString &s)
{
    const ZvByteArray utf8 = s.toUtf8();
    return std::string(utf8.constData(), size_t(utf8.size()));
}

// Counts cells up to the first whose leading byte is zero, so the table has to end in such a cell.
// Cells of blanks still count, as the first two of the language table do.
int cellCount(const char *table, int width)
{
    int n = 0;
    while (table[n * width])
        ++n;
    return n;
}

TEST(ZvLocaleCodesTest, TableSizes)
{
    EXPECT_EQ(cellCount(VelaPrivate::localeLanguageCodes, VelaPrivate::localeLanguageCodeWidth), 371);
    // Script codes stand side by side with no separator: 142 codes of 4 letters make 568.
    EXPECT_EQ(std::strlen(VelaPrivate::localeScriptCodes), 568u);
    EXPECT_EQ(cellCount(VelaPrivate::localeCountryCodes, VelaPrivate::localeCountryCodeWidth), 262);
    EXPECT_EQ(ZvLocale::LastLanguage, 370);
    EXPECT_EQ(ZvLocale::LastScript, 141);
    EXPECT_EQ(ZvLocale::LastCountry, 261);
}

TEST(ZvLocaleCodesTest, NamedRows)
{
    const struct
    {
        const char *code;
        int language, script, country;
    } cases[] = {
        { "de", 42, -1, -1 },  { "en", 31, -1, -1 },  { "ab", 2, -1, -1 },   { "kok", 147, -1, -1 },
        { "pcm", 370, -1, -1 }, { "DE", -1, -1, 82 },  { "US", -1, -1, 225 }, { "ZZ", -1, -1, 0 },
        { "419", -1, -1, 246 }, { "001", -1, -1, 260 }, { "150", -1, -1, 261 }, { "AF", -1, -1, 1 },
        { "Zzzz", -1, 0, -1 },  { "Arab", -1, 1, -1 }, { "Hans", -1, 5, -1 }, { "Latn", -1, 7, -1 },
        { "Jamo", -1, 141, -1 },
    };
    for (const auto &c : cases) {
        const ZvString code = ZvString::fromLatin1(c.code);
        if (c.language >= 0) {
            EXPECT_EQ(ZvLocalePrivate::codeToLanguage(code), c.language) << c.code;
            EXPECT_EQ(ZvLocalePrivate::languageToCode(Language(c.language)), code) << c.code;
        }
        if (c.script >= 0) {
            EXPECT_EQ(ZvLocalePrivate::codeToScript(code), c.script) << c.code;
        }
        if (c.country >= 0) {
            EXPECT_EQ(ZvLocalePrivate::codeToCountry(code), c.country) << c.code;
            // ZZ reads as country 0, but 0 has no code to give back, so the way back is skipped
            // for it.
            if (c.country) {
                EXPECT_EQ(ZvLocalePrivate::countryToCode(Country(c.country)), code) << c.code;
            }
        }
    }
    // The values without a code.
    EXPECT_TRUE(ZvLocalePrivate::languageToCode(ZvLocale::AnyLanguage).isEmpty());
    EXPECT_TRUE(ZvLocalePrivate::languageToCode(ZvLocale::C).isEmpty());
    EXPECT_TRUE(ZvLocalePrivate::languageToCode(Language(371)).isEmpty());
    EXPECT_TRUE(ZvLocalePrivate::countryToCode(ZvLocale::AnyCountry).isEmpty());
    EXPECT_TRUE(ZvLocalePrivate::countryToCode(Country(262)).isEmpty());
}

TEST(ZvLocaleCodesTest, EveryCodeReadsBackToItsPosition)
{
    // Positions 0 and 1 hold no code, so the round trip starts at 2. A code listed twice would
    // fail here, since one text cannot read back to two positions.
    for (int i = 2; i <= ZvLocale::LastLanguage; ++i)
        EXPECT_EQ(ZvLocalePrivate::codeToLanguage(ZvLocalePrivate::languageToCode(Language(i))), i);
    for (int i = 1; i <= ZvLocale::LastCountry; ++i)
        EXPECT_EQ(ZvLocalePrivate::codeToCountry(ZvLocalePrivate::countryToCode(Country(i))), i);
    // Script 0 has the real code Zzzz and takes part. Each code is cut straight from the table,
    // four letters from 4 * i: script 7 starts at 28.
    for (int i = 0; i <= ZvLocale::LastScript; ++i)
        EXPECT_EQ(ZvLocalePrivate::codeToScript(ZvString::fromLatin1(VelaPrivate::localeScriptCodes + 4 * i, 4)), i);
}

TEST(ZvLocaleCodesTest, CodeToLanguage)
{
    const struct
    {
        // Held as ZvString, not a C string, so that a null string, an embedded zero and characters
        // above Latin-1 can be tried. An expected 1 is the C language, the answer for no match.
        ZvString code;
        int expected;
    } cases[] = {
        { ZvString::fromLatin1("de"), 42 },
        { ZvString::fromLatin1("DE"), 42 },
        { ZvString::fromLatin1("dE"), 42 },
        { ZvString::fromLatin1("KOK"), 147 },
        { ZvString::fromLatin1("xx"), 1 },
        { ZvString::fromLatin1("xxx"), 1 },
        { ZvString::fromLatin1("d"), 1 },
        { ZvString::fromLatin1("deu1"), 1 },
        { ZvString(), 1 },
        // Retired codes.
        { ZvString::fromLatin1("no"), 85 },
        { ZvString::fromLatin1("tl"), 166 },
        { ZvString::fromLatin1("sh"), 100 },
        { ZvString::fromLatin1("mo"), 95 },
        { ZvString::fromLatin1("iw"), 48 },
        { ZvString::fromLatin1("IN"), 52 },
        { ZvString::fromLatin1("ji"), 137 },
        // Retired codes have two letters only.
        { ZvString::fromLatin1("iwx"), 1 },
        // The blank cells of any language and C match nothing.
        { ZvString::fromLatin1("  "), 1 },
        // A zero unit is not the zero byte that ends a 2-letter cell.
        { ZvString::fromLatin1("de\0", 3), 1 },
        // Above Latin-1 nothing is equal, even where lower-casing would give ASCII.
        { ZvString::fromUtf16(u"\u212Aa"), 1 },
        { ZvString::fromUtf16(u"d\u00C9"), 1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZvLocalePrivate::codeToLanguage(c.code), c.expected) << toStd(c.code);
}

TEST(ZvLocaleCodesTest, CodeToScriptAndCountry)
{
    const struct
    {
        const char *code;
        // No match gives 0 here, not 1 as for languages. Letter case is ignored, although
        // splitting a name accepts a script in its exact case alone.
        int script, country;
    } cases[] = {
        { "latn", 7, 0 }, { "LATN", 7, 0 }, { "lAtN", 7, 0 }, { "Abcd", 0, 0 }, { "Lat", 0, 0 },
        { "Latin", 0, 0 }, { "", 0, 0 },    { "de", 0, 82 },  { "De", 0, 82 },  { "xk", 0, 257 },
        { "D", 0, 0 },     { "DEU", 0, 0 }, { "QQ", 0, 0 },   { "41", 0, 0 },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ZvLocalePrivate::codeToScript(ZvString::fromLatin1(c.code)), c.script) << c.code;
        EXPECT_EQ(ZvLocalePrivate::codeToCountry(ZvString::fromLatin1(c.code)), c.country) << c.code;
    }
    EXPECT_EQ(ZvLocalePrivate::codeToScript(ZvString::fromUtf16(u"L\u0430tn")), 0); // Cyrillic a
    EXPECT_EQ(ZvLocalePrivate::codeToCountry(ZvString::fromLatin1("D\0", 2)), 0);
}

TEST(ZvLocaleNameTest, SplitLocaleName)
{
    const struct
    {
        const char *name;
        // False when no usable language was found, yet lang may still be filled: C and POSIX are
        // stored and then refused.
        bool ok;
        // The characters _ - . and @ each end a tag, and text after the country is ignored, so
        // de_DE.ISO-8859-1@euro stops at DE. A second tag that is not a known script becomes the
        // country, which is how latin in sr@latin ends up there.
        const char *lang, *script, *cntry;
    } cases[] = {
        { "de_DE", true, "de", "", "DE" },
        { "en_US.UTF-8", true, "en", "", "US" },
        { "de_DE@euro", true, "de", "", "DE" },
        { "de_DE.ISO-8859-1@euro", true, "de", "", "DE" },
        { "zh_Hans_CN", true, "zh", "Hans", "CN" },
        { "zh-Hant-TW", true, "zh", "Hant", "TW" },
        { "zh.Hant.TW", true, "zh", "Hant", "TW" },
        // Scripts are recognised case-sensitively; anything else is the country.
        { "zh_hans_CN", true, "zh", "", "hans" },
        { "de_zzAr", true, "de", "", "zzAr" }, // occurs in the script text, but not as a cell
        { "sr@latin", true, "sr", "", "latin" },
        { "en_US_POSIX", true, "en", "", "US" },
        { "zh_Hans_CN_x", true, "zh", "Hans", "CN" },
        { "kok_IN", true, "kok", "", "IN" },
        { "de", true, "de", "", "" },
        { "de_", true, "de", "", "" },
        { "de__DE", true, "de", "", "" },
        { "12_34", true, "12", "", "34" },
        { "", false, "", "", "" },
        { "C", false, "C", "", "" },
        { "POSIX", false, "POSIX", "", "" },
        { "_DE", false, "", "", "" },
        { "abcdefgh", false, "abcdefgh", "", "" },
        // A first tag of nine letters sets no language.
        { "abcdefghi", false, "", "", "" },
        { "abcdefghi_DE", false, "", "", "" },
        // Later tags are cut at eight characters.
        { "de_ABCDEFGHI", true, "de", "", "ABCDEFGH" },
        // Any other character ends the parse, keeping what was stored.
        { "de!", false, "", "", "" },
        { "de_US!", true, "de", "", "" },
        { "de_Latn_U S", true, "de", "Latn", "" },
        { "d\xe9_DE", false, "", "", "" },
    };
    for (const auto &c : cases) {
        // Filled beforehand to show that all three outputs are overwritten, with empty text where
        // the name has no such part, even when the split fails.
        ZvString lang = ZvString::fromLatin1("x"), script = ZvString::fromLatin1("x"), cntry = ZvString::fromLatin1("x");
        EXPECT_EQ(splitLocaleName(ZvString::fromLatin1(c.name), lang, script, cntry), c.ok) << c.name;
        EXPECT_EQ(toStd(lang), c.lang) << c.name;
        EXPECT_EQ(toStd(script), c.script) << c.name;
        EXPECT_EQ(toStd(cntry), c.cntry) << c.name;
    }
}

TEST(ZvLocaleNameTest, GetLangAndCountry)
{
    const struct
    {
        const char *name;
        // An unknown language clears the rest as well: xx_Latn_DE gives 1, 0, 0 although Latn and
        // DE are known codes. An unknown country clears itself alone: de_XY keeps 42.
        int lang, script, cntry;
    } cases[] = {
        { "de_DE", 42, 0, 82 },      { "en_US.UTF-8", 31, 0, 225 }, { "zh_Hans_CN", 25, 5, 44 },
        { "zh_hans_CN", 25, 0, 0 },  { "iw", 48, 0, 0 },           { "no_NO", 85, 0, 161 },
        { "xx", 1, 0, 0 },           { "xx_Latn_DE", 1, 0, 0 },     { "C", 1, 0, 0 },
        { "abcdefghi", 1, 0, 0 },    { "", 1, 0, 0 },              { "sr_Latn", 100, 7, 0 },
        { "de_XY", 42, 0, 0 },       { "en_001", 31, 0, 260 },
    };
    for (const auto &c : cases) {
        // The starting 7 shows whether an output was written at all: a name that fails still has
        // to set C and two zeros.
        Language lang = Language(7);
        Script script = Script(7);
        Country cntry = Country(7);
        ZvLocalePrivate::getLangAndCountry(ZvString::fromLatin1(c.name), lang, script, cntry);
        EXPECT_EQ(std::make_tuple(int(lang), int(script), int(cntry)), std::make_tuple(c.lang, c.script, c.cntry))
            << c.name;
    }
}

TEST(ZvLocaleNameTest, LocaleOfAName)
{
    const struct
    {
        const char *name;
        // These are the values of the record chosen, not of the name given: de names no script or
        // country and gets 7 and 82, and zh_TW gets script 6 from its country.
        int language, script, country;
        const char *localeName;
    } cases[] = {
        { "de", 42, 7, 82, "de_DE" },
        { "de_DE", 42, 7, 82, "de_DE" },
        { "de_CH", 42, 7, 206, "de_CH" },
        { "de_DE.UTF-8@euro", 42, 7, 82, "de_DE" },
        { "pt", 91, 7, 30, "pt_BR" },
        { "zh", 25, 5, 44, "zh_CN" },
        { "zh_TW", 25, 6, 208, "zh_TW" },
        { "zh_Hant", 25, 6, 208, "zh_TW" },
        { "zh_Hans_CN", 25, 5, 44, "zh_CN" },
        { "en_US.UTF-8", 31, 7, 225, "en_US" },
        { "en_001", 31, 7, 260, "en_001" },
        { "sr@latin", 100, 2, 243, "sr_RS" },
        { "iw_IL", 48, 18, 105, "he_IL" },
        // A country without a record of the language falls back to the language's.
        { "de_JP", 42, 7, 82, "de_DE" },
        // Unknown languages, and languages without records, give the C record.
        { "xx", 1, 0, 0, "C" },
        { "xx_DE", 1, 0, 0, "C" },
        { "ab_GE", 1, 0, 0, "C" },
        { "", 1, 0, 0, "C" },
        { "C.UTF-8", 1, 0, 0, "C" },
        { "POSIX", 1, 0, 0, "C" },
        { "abcdefghi", 1, 0, 0, "C" },
    };
    const ZvLocale c(ZvLocale::C);
    for (const auto &tc : cases) {
        const ZvLocale locale(ZvString::fromLatin1(tc.name));
        const ZvLocalePrivate *d = ZvLocalePrivate::get(locale);
        EXPECT_EQ(locale.language(), tc.language) << tc.name;
        EXPECT_EQ(d->m_data->m_script_id, tc.script) << tc.name;
        EXPECT_EQ(locale.country(), tc.country) << tc.name;
        EXPECT_EQ(toStd(locale.name()), tc.localeName) << tc.name;
        // The index is stored next to the record pointer, and both must mean the same record.
        EXPECT_EQ(d->m_index, ZvLocaleData::indexOf(d->m_data)) << tc.name;
        EXPECT_EQ(d->m_data->m_language_id, tc.language) << tc.name;
        // A name that ends at the C record must equal the built-in C locale, including its option
        // to omit group separators; a named locale starts with no options set.
        if (tc.language == ZvLocale::C) {
            EXPECT_TRUE(locale == c) << tc.name;
            EXPECT_EQ(locale.numberOptions(), ZvLocale::NumberOptions(ZvLocale::OmitGroupSeparator)) << tc.name;
        } else {
            EXPECT_EQ(locale.numberOptions(), ZvLocale::NumberOptions()) << tc.name;
        }
        // Named locales carry the C locale's characters.
        EXPECT_EQ(locale.negativeSign(), ZvChar('-')) << tc.name;
        EXPECT_EQ(locale.positiveSign(), ZvChar('+')) << tc.name;
        EXPECT_EQ(d->m_data->decimalPoint(), ZvChar('.')) << tc.name;
    }
}

TEST(ZvLocaleNameTest, TheTextCIsTheBuiltInLocale)
{
    const ZvLocale fromName(ZvString::fromLatin1("C"));
    const ZvLocale builtIn(ZvLocale::C);
    // Compares the pointers: the text C gives the shared built-in private, not an equal copy.
    EXPECT_EQ(ZvLocalePrivate::get(fromName), ZvLocalePrivate::get(builtIn));
    EXPECT_EQ(fromName.language(), ZvLocale::C);
    EXPECT_EQ(fromName.country(), ZvLocale::AnyCountry);
    EXPECT_EQ(toStd(fromName.name()), "C");
    EXPECT_EQ(cLocaleData, ZvLocaleData::c());
    EXPECT_EQ(cLocaleData->m_language_id, ZvLocale::C);

    // A named locale has a private of its own, shared by copies.
    const ZvLocale de(ZvString::fromLatin1("de"));
    ZvLocale copy = de;
    EXPECT_EQ(ZvLocalePrivate::get(copy), ZvLocalePrivate::get(de));
    // These are built separately and still compare equal, because de, de_DE and the pair 42, 82
    // all lead to the same record.
    EXPECT_TRUE(copy == ZvLocale(ZvString::fromLatin1("de_DE")));
    EXPECT_TRUE(copy == ZvLocale(ZvLocale::Language(42), ZvLocale::Country(82)));
    EXPECT_FALSE(copy == builtIn);
}

TEST(ZvLocaleDatabaseTest, Shape)
{
    using namespace VelaPrivate;
    // A wrong count ends the test here, so the loops below do not run over tables of another size.
    ASSERT_EQ(localeDataCount, 548);
    ASSERT_EQ(likelySubtagsCount, 811);
    EXPECT_EQ(localeData[0].m_language_id, ZvLocale::C);

    std::set<std::tuple<int, int, int>> seen;
    for (int i = 1; i < localeDataCount; ++i) {
        const ZvLocaleData &r = localeData[i];
        // Records of one language stand together, which lets localeIndex name just the first of
        // them; the check on the index below runs where the language changes.
        EXPECT_GE(r.m_language_id, localeData[i - 1].m_language_id) << i; // grouped by language
        EXPECT_LE(r.m_language_id, ZvLocale::LastLanguage) << i;
        EXPECT_LE(r.m_script_id, ZvLocale::LastScript) << i;
        EXPECT_LE(r.m_country_id, ZvLocale::LastCountry) << i;
        // insert reports false for a triple already seen, so no two records share language, script
        // and country.
        EXPECT_TRUE(seen.insert({ r.m_language_id, r.m_script_id, r.m_country_id }).second) << i;
        if (r.m_language_id != localeData[i - 1].m_language_id) {
            EXPECT_EQ(localeIndex[r.m_language_id], i) << i;
        }
        // The C record's characters and texts.
        EXPECT_EQ(std::memcmp(&r.m_decimal, &localeData[0].m_decimal,
                              sizeof(ZvLocaleData) - offsetof(ZvLocaleData, m_decimal)),
                  0)
            << i;
    }
    // Entry 0 is the C record, so for a language from 2 up a zero in localeIndex means it has no
    // records, as with ab, which falls back to C.
    for (int l = 2; l <= ZvLocale::LastLanguage; ++l) {
        if (localeIndex[l]) {
            EXPECT_EQ(localeData[localeIndex[l]].m_language_id, l);
        }
    }
    for (int i = 1; i < likelySubtagsCount; ++i) {
        // Column 0 is the key and column 1 its completion. Keys rise strictly by language, then
        // script, then country, which also rules out duplicates.
        const ZvLocaleId &a = likelySubtags[i - 1][0], &b = likelySubtags[i][0];
        EXPECT_LT(std::make_tuple(a.language_id, a.script_id, a.country_id),
                  std::make_tuple(b.language_id, b.script_id, b.country_id))
            << i;
        EXPECT_NE(likelySubtags[i][1].language_id, 0) << i;
    }
}

TEST(ZvLocaleDatabaseTest, LikelySubtags)
{
    const struct
    {
        // Fields given are kept and zeros are filled: 42, 0, 206 takes script 7 and holds on to
        // country 206 instead of the usual 82.
        ZvLocaleId id, expected;
    } cases[] = {
        { { 0, 0, 0 }, { 0, 0, 0 } },         // nothing to complete
        { { 42, 0, 0 }, { 42, 7, 82 } },      // de
        { { 42, 0, 206 }, { 42, 7, 206 } },   // de_CH: the script from de
        { { 25, 6, 0 }, { 25, 6, 208 } },     // zh_Hant
        { { 0, 2, 0 }, { 96, 2, 178 } },      // und_Cyrl
        { { 0, 0, 82 }, { 42, 7, 82 } },      // und_DE
        { { 1, 0, 0 }, { 1, 7, 225 } },       // C through und
    };
    for (const auto &c : cases)
        EXPECT_TRUE(c.id.withLikelySubtagsAdded() == c.expected) << c.id.language_id << " " << c.id.script_id;
}

TEST(ZvLocaleNameTest, EnglishNames)
{
    const struct
    {
        // Zero reads Default and a value past the last one reads Unknown. The name of 321 has a
        // character outside Latin-1, so the comparison depends on the UTF-8 from toStd.
        int language;
        const char *expected;
    } languages[] = {
        { 0, "Default" },  { 1, "C" },          { 42, "German" },           { 31, "English" },
        { 85, "Norwegian Bokmal" },             { 65, "Kirghiz" },          { 56, "Inupiak" },
        { 15, "Bengali" },  { 39, "Gaelic" },    { 44, "Greenlandic" },      { 128, "Uighur" },
        { 133, "Volapuk" }, { 87, "Oriya" },     { 321, "N\u2019Ko" },       { 370, "Nigerian Pidgin" },
        { 17, "bh" }, // no English name in the data: the code
        { 371, "Unknown" },
    };
    for (const auto &c : languages)
        EXPECT_EQ(toStd(ZvLocale::languageToString(Language(c.language))), c.expected) << c.language;

    const struct
    {
        int country;
        const char *expected;
    } countries[] = {
        { 0, "Default" }, { 82, "Germany" }, { 225, "United States" }, { 30, "Brazil" },
        { 260, "World" }, { 261, "Europe" },  { 262, "Unknown" },
    };
    for (const auto &c : countries)
        EXPECT_EQ(toStd(ZvLocale::countryToString(Country(c.country))), c.expected) << c.country;
}

// The name of ZvLocale::system() in a child whose locale variables are set
// as given (null: unset).
std::string systemLocaleNameWith(const char *lcAll, const char *lcMessages, const char *lang)
{
    // The pipe carries the name back from the child. Setting the variables there leaves this
    // process's environment as it was, so no case sees the variables of another.
    int fds[2];
    if (::pipe(fds) != 0)
        return "pipe failed";
    // Output still buffered would be duplicated into the child by fork, and could then appear
    // twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return "fork failed";
    if (pid == 0) {
        ::close(fds[0]);
        const char *const names[] = { "LC_ALL", "LC_MESSAGES", "LANG" };
        const char *const values[] = { lcAll, lcMessages, lang };
        for (int i = 0; i < 3; ++i) {
            // Null removes the variable while an empty string sets it to nothing; both occur in
            // the cases and have to be told apart.
            if (values[i])
                ::setenv(names[i], values[i], 1);
            else
                ::unsetenv(names[i]);
        }
        const std::string name = toStd(ZvLocale::system().name());
        // A short or failed write turns into exit status 1. Leaving through _exit skips the exit
        // handlers and the rest of the test run, which belong to the parent.
        const bool written = ::write(fds[1], name.data(), name.size()) == ssize_t(name.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    std::string result;
    char buffer[64];
    ssize_t n;
    // read returns 0 once no write end is open, which is why the parent closes its own copy first;
    // with it open the loop would wait for ever. A name longer than the buffer arrives in pieces.
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A crash or a non-zero status replaces whatever was read, so a partial name is not taken for
    // the result.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : "child failed";
}

TEST(ZvLocaleNameTest, SystemLocale)
{
    const struct
    {
        // Listed in order of precedence. The name found is then completed like one given directly:
        // pt from LANG gives pt_BR.
        const char *lcAll, *lcMessages, *lang;
        const char *expected;
    } cases[] = {
        { nullptr, nullptr, nullptr, "C" },
        { "de_DE.UTF-8", "fr_FR", "pt_PT", "de_DE" },
        { "", "fr_FR", "pt_PT", "fr_FR" },
        { nullptr, "", "pt", "pt_BR" },
        { nullptr, nullptr, "zh_TW.Big5", "zh_TW" },
        { "", "", "", "C" },
        // The first non-empty variable decides, also when it names C.
        { "C", "de_DE", "de_DE", "C" },
        { nullptr, "POSIX", "de_DE", "C" },
        { nullptr, nullptr, "C.UTF-8", "C" },
        { nullptr, nullptr, "xx_YY", "C" },
    };
    for (const auto &c : cases) {
        // A dash stands in for null, since a null char pointer must not be streamed.
        EXPECT_EQ(systemLocaleNameWith(c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

} // namespace
