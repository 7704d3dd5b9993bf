/*
 * Checks the plural rules from several sides: the built-in table against a second list of
 * languages typed out here, the lookup by language and country, the sorted listing, and the parser
 * that evaluates gettext plural expressions. Table rows are read directly through
 * VelaPrivate::pluralRuleRows, so a row changed in one notation shows up as a disagreement with
 * another. Row numbers such as 2, 8 and 17 are positions in that table and in listedLanguages,
 * which must stay in the same order. The system-locale test works in forked children because it
 * changes the environment.
 */
#include "pluralrules.h"
#include "pluralrules_p.h"

#include "lexicontestutil.h"

#include "text/zvlocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const ZvLocale::Country Brazil = ZvLocale::Country(30);

// Searches the locale database by its own language names, from value 0 up to and including
// LastLanguage, and returns the first match. A name that is not found gives AnyLanguage, so a
// misspelt name in a test turns into a lookup of AnyLanguage; the table test checks for that value
// explicitly.
ZvLocale::Language languageNamed(const char *name)
{
    for (int l = 0; l <= ZvLocale::LastLanguage; ++l) {
        if (ZvLocale::languageToString(ZvLocale::Language(l)) == zs(name))
            return ZvLocale::Language(l);
    }
    return ZvLocale::AnyLanguage;
}

// The languages of the table as the rows list them, a second transcription.
// Where CLDR's English name differs, the locale database takes these
// spellings: Bengali, Gaelic, Inupiak, Greenlandic, Kirghiz, Norwegian
// Bokmal, Oriya, Uighur, Volapuk.
const char *const listedLanguages[18] = {
    "Bislama Burmese Chinese Dzongkha Fijian Guarani Hungarian Indonesian Japanese Javanese Korean Malay Nauru "
    "Oromo Persian Sundanese Tatar Thai Tibetan Turkish Vietnamese Yoruba Zhuang",
    "Abkhazian Afar Afrikaans Albanian Amharic Assamese Aymara Azerbaijani Bashkir Basque Bengali Bulgarian "
    "Catalan Cornish Corsican Danish Dutch English Esperanto Estonian Faroese Finnish Friulian Western_Frisian "
    "Galician Georgian German Greek Greenlandic Gujarati Hausa Hebrew Hindi Interlingua Interlingue Italian "
    "Kannada Kashmiri Kazakh Khmer Kinyarwanda Kirghiz Kurdish Lao Latin Lingala Luxembourgish Malagasy Malayalam "
    "Marathi Mongolian Nepali Northern_Sotho Norwegian_Bokmal Norwegian_Nynorsk Occitan Oriya Pashto Portuguese "
    "Punjabi Quechua Romansh Rundi Shona Sindhi Sinhala Somali Southern_Sotho Spanish Swahili Swati Swedish Tajik "
    "Tamil Telugu Tongan Tsonga Tswana Turkmen Uighur Urdu Uzbek Volapuk Wolof Xhosa Yiddish Zulu",
    "Armenian Breton French Portuguese Filipino Tigrinya Walloon",
    "Latvian",
    "Icelandic",
    "Divehi Inuktitut Inupiak Irish Manx Maori Northern_Sami Samoan Sanskrit",
    "Gaelic",
    "Slovak Czech",
    "Macedonian",
    "Lithuanian",
    "Bosnian Belarusian Croatian Russian Serbian Ukrainian",
    "Polish",
    "Romanian",
    "Slovenian",
    "Maltese",
    "Welsh",
    "Arabic",
    "Filipino",
};

// Bytes become two-digit hex with single spaces between them, and no bytes give an empty string.
// The four-byte buffer just holds the longest piece: a space, two digits and the terminator. The
// cast through uchar keeps a byte such as FF from being sign-extended, which would print more than
// two digits.
std::string hex(const ZvByteArray &bytes)
{
    std::string out;
    char buf[4];
    for (int i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", unsigned(uchar(bytes.at(i))));
        out += buf;
    }
    return out;
}

TEST(PluralRulesTest, TableMatchesTheListedLanguages)
{
    int rowCount;
    const PluralRuleRow *rows = VelaPrivate::pluralRuleRows(&rowCount);
    ASSERT_EQ(rowCount, 18);
    int entries = 0;
    for (int r = 0; r < rowCount; ++r) {
        const ZvStringList names = zs(listedLanguages[r]).split(ZvChar(' '));
        // The counts have to agree before the inner loop runs: names and languages are read with
        // the same index, so a shorter row would be read past its end.
        ASSERT_EQ(rows[r].languageCount, names.size()) << "row " << r;
        for (int j = 0; j < names.size(); ++j) {
            ZvString name = names.at(j);
            // The list is split at spaces, so a name of two words is typed with an underscore:
            // Northern_Sotho becomes "Northern Sotho" before the search.
            name.replace(ZvChar('_'), ZvChar(' '));
            // Name to value is unique, and the value gives the name back.
            const ZvLocale::Language value = languageNamed(str(name).c_str());
            EXPECT_NE(value, ZvLocale::AnyLanguage) << str(name);
            EXPECT_EQ(rows[r].languages[j], value) << "row " << r << ": " << str(name);
            EXPECT_EQ(ZvLocale::languageToString(ZvLocale::Language(rows[r].languages[j])), name);
            ++entries;
        }
        EXPECT_EQ(rows[r].countries != nullptr, r == 2) << r;
    }
    // The countries run parallel to the languages: Portuguese is fourth in row 2, after Armenian,
    // Breton and French, so index 3 holds the country that goes with it.
    EXPECT_EQ(rows[2].countries[3], Brazil);
    // One term per row, in row order, 146 in total. The Listing test expects the same number of
    // lines, so adding a language means changing both.
    EXPECT_EQ(entries, 23 + 87 + 7 + 1 + 1 + 9 + 1 + 2 + 1 + 1 + 6 + 1 + 1 + 1 + 1 + 1 + 1 + 1);
}

// Rows 8 and 17 keep the byte codes as listed, unlike their gettext texts.
TEST(PluralRulesTest, Lookups)
{
    // Portuguese stands in rows 1 and 2, and the country decides: Brazil gives "n > 1", another
    // country or none gives "n != 1". German shows that the country is ignored for a language
    // without such a split. Filipino stands in rows 2 and 17, and the lookup answers with row 2.
    const struct
    {
        const char *language;
        ZvLocale::Country country;
        const char *code;
        const char *forms;
        const char *gettext;
    } cases[] = {
        { "Portuguese", Brazil, "03 01", "Singular|Plural", "nplurals=2; plural=(n > 1);" },
        { "Portuguese", ZvLocale::AnyCountry, "01 01", "Singular|Plural", "nplurals=2; plural=(n != 1);" },
        { "Portuguese", ZvLocale::Country(82), "01 01", "Singular|Plural", "nplurals=2; plural=(n != 1);" },
        { "German", ZvLocale::Country(82), "01 01", "Singular|Plural", "nplurals=2; plural=(n != 1);" },
        { "Japanese", ZvLocale::AnyCountry, "", "Universal Form", "nplurals=1; plural=0;" },
        { "Macedonian", ZvLocale::AnyCountry, "11 01 FF 11 02", "Singular|Dual|Plural",
          "nplurals=3; plural=(n%100==1 ? 0 : n%100==2 ? 1 : 2);" },
        { "Filipino", ZvLocale::AnyCountry, "03 01", "Singular|Plural", "nplurals=2; plural=(n > 1);" },
        { "Arabic", ZvLocale::AnyCountry, "01 00 FF 01 01 FF 01 02 FF 24 03 0A FF 2A 0B",
          "Nullar|Singular|Dual|Minority Plural|Plural|Plural (100-102, ...)",
          "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : (n%100>=3 && n%100<=10) ? 3 : n%100>=11 ? 4 : 5);" },
        { "Latvian", ZvLocale::AnyCountry, "11 01 FD 29 0B FF 09 00", "Singular|Plural|Nullar",
          "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n != 0 ? 1 : 2);" },
    };
    for (const auto &c : cases) {
        // The outputs start with leftovers, so a lookup that appended to them or left them alone
        // would fail. Japanese needs this most: its expected code is empty, and an untouched "x"
        // would print as 78.
        ZvByteArray code("x");
        ZvStringList forms{ zs("stale") };
        const char *gettext = nullptr;
        ASSERT_TRUE(lookupPluralRules(languageNamed(c.language), c.country, &code, &forms, &gettext)) << c.language;
        EXPECT_EQ(hex(code), c.code) << c.language;
        EXPECT_EQ(str(forms.join(ZvChar('|'))), c.forms) << c.language;
        EXPECT_STREQ(gettext, c.gettext) << c.language;
    }
    // The output pointers may be left out when the caller just wants to know whether a rule
    // exists.
    EXPECT_TRUE(lookupPluralRules(languageNamed("Welsh"), ZvLocale::AnyCountry));

    int rowCount;
    const PluralRuleRow *rows = VelaPrivate::pluralRuleRows(&rowCount);
    // Row 17 is read from the table itself, since a lookup of Filipino stops at row 2. The length
    // is passed along because a byte code may contain a zero byte, as the Arabic one does.
    EXPECT_EQ(hex(ZvByteArray(reinterpret_cast<const char *>(rows[17].byteCode), rows[17].byteCodeLength)),
              "03 01 FF 11 04 FE 11 06 FE 11 09");
    EXPECT_STREQ(rows[17].gettextRules, "nplurals=3; plural=(n==1 ? 0 : (n%10==4 || n%10==6 || n%10== 9) ? 1 : 2);");
}

TEST(PluralRulesTest, UnknownLanguages)
{
    EXPECT_FALSE(lookupPluralRules(ZvLocale::C, ZvLocale::AnyCountry));
    EXPECT_FALSE(lookupPluralRules(ZvLocale::AnyLanguage, Brazil));
    // No language has this name, so languageNamed returns AnyLanguage and the lookup is asked for
    // that value, this time without a country.
    EXPECT_FALSE(lookupPluralRules(languageNamed("Klingon"), ZvLocale::AnyCountry));
}

TEST(PluralRulesTest, Listing)
{
    const ZvString listing = pluralRulesListing();
    ASSERT_TRUE(listing.endsWith(ZvChar('\n')));
    ZvStringList lines = listing.split(ZvChar('\n'));
    // The listing ends in a line feed, so the split leaves an empty string at the end that is no
    // entry and would spoil the count.
    lines.takeLast();
    EXPECT_EQ(lines.size(), 146); // one per language entry, Filipino twice
    ZvStringList sorted = lines;
    sorted.sort();
    EXPECT_EQ(sorted, lines);

    // A set drops repeated lines. The Filipino count of 2 below therefore also shows that its two
    // lines differ in their text.
    const std::set<std::string> all = [&] {
        std::set<std::string> s;
        for (const ZvString &line : lines)
            s.insert(str(line));
        return s;
    }();
    for (const char *expected : {
             "German [Germany]                         de_DE    nplurals=2; plural=(n != 1);",
             "Portuguese (Brazil)                      pt_BR    nplurals=2; plural=(n > 1);",
             "Japanese [Japan]                         ja_JP    nplurals=1; plural=0;",
             "Filipino [Philippines]                   fil_PH   nplurals=2; plural=(n > 1);",
         }) {
        EXPECT_EQ(all.count(expected), 1u) << expected;
    }
    int filipino = 0, unsupported = 0;
    for (const std::string &line : all) {
        // rfind with position 0 is a test for the start of the line; the comparison adds 1 or 0.
        filipino += line.rfind("Filipino ", 0) == 0;
        unsupported += line.find(" (!!!)") != std::string::npos;
    }
    EXPECT_EQ(filipino, 2);
    std::printf("listing: %d lines, %d without a locale\n", int(lines.size()), unsupported);
}

// The environment's locale decides ZvLocale::system, which front ends feed
// into the lookup; run in children so the environment stays untouched here.
TEST(PluralRulesTest, SystemLocaleInChildren)
{
    const struct
    {
        const char *lang;
        const char *forms;
    } cases[] = { { "pt_BR.UTF-8", "nplurals=2; plural=(n > 1);" },
                  { "pt_PT", "nplurals=2; plural=(n != 1);" },
                  { "pl_PL", "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);" },
                  { "C", "" } };
    for (const auto &c : cases) {
        // Emptying the stdio buffers before the fork keeps the child from holding a second copy of
        // the parent's pending output.
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // LC_ALL and LC_MESSAGES take precedence over LANG, so they are removed before LANG is
        // set. The child reports through its exit status and leaves with _exit, which skips the
        // exit handlers and static destructors inherited from the test program.
        if (pid == 0) {
            ::unsetenv("LC_ALL");
            ::unsetenv("LC_MESSAGES");
            ::setenv("LANG", c.lang, 1);
            const ZvLocale system = ZvLocale::system();
            // The "C" case expects this empty string back: a lookup that finds nothing must leave
            // the pointer as it was.
            const char *gettext = "";
            lookupPluralRules(system.language(), system.country(), nullptr, nullptr, &gettext);
            ::_exit(std::string(gettext) == c.forms ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.lang;
    }
}

// The count of a header's Plural-Forms value, as files spell it and as they
// break it; counts no language has are none.
TEST(PluralFormCount, HeaderValues)
{
    // Spaces around the number and the order of the two fields do not matter. Counts from 1 to 100
    // are taken; 0, 101, a negative number, a missing number or a missing "=" give -1.
    const struct
    {
        const char *value;
        int count;
    } cases[] = {
        { "nplurals=2; plural=(n != 1);", 2 },
        { "nplurals = 3 ; plural=(n==1 ? 0 : 2);", 3 },
        { " nplurals=1; plural=0;", 1 },
        { "plural=(n != 1); nplurals=6;", 6 },
        { "nplurals=100; plural=0;", 100 },
        { "nplurals=101; plural=0;", -1 },
        { "nplurals=1000000; plural=0;", -1 },
        { "nplurals=0; plural=0;", -1 },
        { "nplurals=; plural=0;", -1 },
        { "nplurals: 2", -1 },
        { "nplurals=-2;", -1 },
        { "", -1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(pluralFormCount(zs(c.value)), c.count) << c.value;
    EXPECT_STREQ(pluralRuleForFormCount(1), "nplurals=1; plural=0;");
    EXPECT_STREQ(pluralRuleForFormCount(2), "nplurals=2; plural=(n != 1);");
    // One or two forms have a customary rule, but three do not settle on one: Latvian and
    // Macedonian both have three forms and choose them differently.
    EXPECT_EQ(pluralRuleForFormCount(3), nullptr);
    EXPECT_EQ(pluralRuleForFormCount(0), nullptr);
}

// The gettext text of each table row evaluates to the form its byte code
// gives for every count, but for the two rows whose notations differ as
// listed (Macedonian's byte code tests n%10, Filipino's second row n<=1).
TEST(GettextPluralRule, TableTextsAgreeWithTheirByteCodes)
{
    int rowCount;
    const PluralRuleRow *rows = VelaPrivate::pluralRuleRows(&rowCount);
    for (int r = 0; r < rowCount; ++r) {
        ZvGettextPluralRule rule;
        ASSERT_TRUE(rule.parse(zs(rows[r].gettextRules))) << rows[r].gettextRules;
        int forms = 0;
        // The form names end with a null pointer, so counting them gives the number of forms the
        // text must state.
        while (rows[r].formNames[forms])
            ++forms;
        EXPECT_EQ(rule.formCount(), forms) << r;
        const ZvByteArray code = rows[r].byteCode
            ? ZvByteArray(reinterpret_cast<const char *>(rows[r].byteCode), rows[r].byteCodeLength)
            : ZvByteArray();
        int differing = 0;
        std::set<int> seen;
        for (unsigned long n = 0; n < 1000; ++n) {
            differing += rule.form(n) != pluralFormOfByteCode(code, n);
            seen.insert(pluralFormOfByteCode(code, n));
        }
        // Rows 8 and 17 must differ somewhere, so making them agree fails here too. Macedonian at
        // n=11: the text tests 11%100, finds neither 1 nor 2 and gives form 2, while the byte code
        // tests 11%10 and gives form 0.
        EXPECT_EQ(differing != 0, r == 8 || r == 17) << r << " " << rows[r].gettextRules;
        // Every form of the row is met below a thousand.
        EXPECT_EQ(int(seen.size()), forms) << r;
    }
}

// Rules as files write them, and what is no rule: a count the rule gives no
// form for is -1, and a hostile header is refused without a deep descent.
TEST(GettextPluralRule, ParseAndEvaluate)
{
    // In "n*2-n+1-1" the value is n itself, so n=4 falls outside the four forms and gives -1. In
    // "n/(n-1) > 1", n=1 divides by zero and gives -1, n=2 gives 2 > 1 and so form 1, and n=3
    // gives 1 > 1 and so form 0. The rule "n<=1 || n>=5 && n<7" shows that && binds tighter than
    // ||.
    const struct
    {
        const char *value;
        int forms; // -1: refused
        std::vector<int> firstCounts; // the forms of n = 0, 1, 2, ...
    } cases[] = {
        { "nplurals=3; plural=(n==1) ? 1 : (n>=2 && n<=4) ? 2 : 0;", 3, { 0, 1, 2, 2, 2, 0 } },
        { "nplurals=2; plural=n != 1;", 2, { 1, 0, 1 } },
        { "nplurals=2; plural=n>1", 2, { 0, 0, 1 } },
        { "plural=(n != 1); nplurals=2;", 2, { 1, 0, 1 } },
        { "nplurals=1; plural=0;", 1, { 0, 0, 0 } },
        { "nplurals = 3 ; plural = n%10==1 && n%100!=11 ? 0 : !(n%10>=2) ? 2 : 1 ;", 3, { 2, 0, 1, 1 } },
        { "nplurals=4; plural=n*2-n+1-1;", 4, { 0, 1, 2, 3, -1 } },
        { "nplurals=2; plural=n/(n-1) > 1;", 2, { 0, -1, 1, 0 } },
        { "nplurals=2; plural=n%0;", 2, { -1, -1 } },
        { "nplurals=2; plural=2;", 2, { -1 } },
        { "nplurals=2; plural=n<=1 || n>=5 && n<7;", 2, { 1, 1, 0, 0, 0, 1, 1, 0 } },
        { "nplurals=2; plural=(n != 1;", -1, {} },
        { "nplurals=2; plural=n != 1 x;", -1, {} },
        { "nplurals=2; plural=n = 1;", -1, {} },
        { "nplurals=2; plural=;", -1, {} },
        { "nplurals=2; plural=n ? : 1;", -1, {} },
        { "nplurals=2;", -1, {} },
        { "nplurals=INTEGER; plural=EXPRESSION;", -1, {} },
        { "nplurals=2; plural=99999999999999999999999;", -1, {} },
    };
    for (const auto &c : cases) {
        ZvGettextPluralRule rule;
        EXPECT_EQ(rule.parse(zs(c.value)), c.forms > 0) << c.value;
        EXPECT_EQ(rule.formCount(), c.forms) << c.value;
        for (size_t n = 0; n < c.firstCounts.size(); ++n)
            EXPECT_EQ(rule.form(n), c.firstCounts[n]) << c.value << " n=" << n;
    }
    // Two of these texts nest deeply, by parentheses and by "!"; the third is a flat sum of 50001
    // terms and must be refused as well. After a refused parse the rule gives -1 for a count.
    const std::string deep = "nplurals=2; plural=" + std::string(100000, '(') + "n" + std::string(100000, ')') + ";";
    const std::string long_ = "nplurals=2; plural=" + std::string(50000, '!') + "n;";
    std::string wide = "nplurals=2; plural=n";
    for (int i = 0; i < 50000; ++i)
        wide += "+n";
    for (const std::string &hostile : { deep, long_, wide + ";" }) {
        ZvGettextPluralRule rule;
        EXPECT_FALSE(rule.parse(ZvString::fromLatin1(hostile.c_str())));
        EXPECT_EQ(rule.form(1), -1);
    }
}

} // namespace
