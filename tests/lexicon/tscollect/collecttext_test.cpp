// The extractor's text routines: translation-function names and the alias
// option, the escapes of string literals, and the building blocks of the merge
// heuristics (similarity scores, numbers in texts, number translations).
#include "../shared/lexicontestutil.h"

#include "mergeheuristics.h"
#include "scanners.h"
#include "trfunctions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ZvString u8(const char *utf8)
{
    return ZvString::fromUtf8(utf8);
}

// Restores the process's alias table after each case.
class TrFunctionAliasOption : public ::testing::Test
{
protected:
    void SetUp() override { m_saved = trFunctionAliases; }
    void TearDown() override { trFunctionAliases = m_saved; }

private:
    TrFunctionAliasTable m_saved;
};

TEST(TrFunctionAliasTable, DefaultSpellingsAndListing)
{
    const TrFunctionAliasTable table;
    EXPECT_EQ(table.functionForName(zs("tr")), 14);
    EXPECT_EQ(table.functionForName(zs("zvsTranslate")), 19);
    EXPECT_EQ(table.functionForName(zs("ZV_DECLARE_TR_FUNCTIONS")), 0);
    EXPECT_EQ(table.functionForName(zs("Tr")), -1);
    EXPECT_EQ(table.functionForName(ZvString()), -1);
    const ZvStringList listing = table.listing();
    ASSERT_EQ(listing.size(), 20);
    EXPECT_EQ(str(listing.at(14)), "tr (=tr)");
    EXPECT_EQ(str(listing.at(0)), "ZV_DECLARE_TR_FUNCTIONS (=ZV_DECLARE_TR_FUNCTIONS)");
    EXPECT_EQ(int(TrFunctionAliasTable::translate), 16);
    EXPECT_EQ(std::string(defaultTrFunctionNames[TrFunctionAliasTable::velaTrId]), "velaTrId");
}

TEST(TrFunctionAliasTable, SharedSpellingGoesToTheHigherId)
{
    TrFunctionAliasTable table;
    table.setAlias(TrFunctionAliasTable::translate, zs("tr"), false);
    EXPECT_EQ(table.functionForName(zs("tr")), 16);
    // The index follows every change.
    table.setAlias(TrFunctionAliasTable::translate, zs("other"), true);
    EXPECT_EQ(table.functionForName(zs("tr")), 14);
    EXPECT_EQ(table.functionForName(zs("translate")), -1);
    EXPECT_EQ(str(table.listing().at(16)), "translate (=other)");
}

TEST_F(TrFunctionAliasOption, MappingsTable)
{
    const struct
    {
        const char *mappings;
        bool ok;
        const char *err;
        const char *trLine; // the listing line of tr afterwards
        int trId;           // what the spelling tr answers then
    } rows[] = {
        { "tr+=i18n", true, "", "tr (=tr=i18n)", 14 },
        { "tr=i18n", true, "", "tr (=i18n)", -1 },
        { "tr=i18n,tr+=tr", true, "", "tr (=i18n=tr)", 14 },
        { " tr += i18n ", true, "", "tr (=tr=i18n)", 14 },
        { "translate=tr", true, "", "tr (=tr)", 16 },
        { "tr=a=b", true, "", "tr (=a=b)", -1 },
        { "tr=a+b", true, "", "tr (=a+b)", -1 },
        { ",,,", true, "", "tr (=tr)", 14 },
        { "", true, "", "tr (=tr)", 14 },
        { "tr", false, "tr-function mapping 'tr' in -tr-function-alias is missing the '='.\n", "tr (=tr)", 14 },
        { "tr=", false, "Empty alias for tr-function 'tr' in -tr-function-alias option.\n", "tr (=tr)", 14 },
        { "tr+= ", false, "Empty alias for tr-function 'tr' in -tr-function-alias option.\n", "tr (=tr)", 14 },
        // Earlier mappings have taken effect when a later one fails.
        { "tr=i18n,bogus", false, "tr-function mapping 'bogus' in -tr-function-alias is missing the '='.\n",
          "tr (=i18n)", -1 },
    };
    for (const auto &row : rows) {
        TearDown();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(parseTrFunctionAliasOption(zs(row.mappings)), row.ok) << row.mappings;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), row.err) << row.mappings;
        EXPECT_EQ(str(trFunctionAliases.listing().at(14)), row.trLine) << row.mappings;
        EXPECT_EQ(trFunctionAliases.functionForName(zs("tr")), row.trId) << row.mappings;
    }
}

TEST_F(TrFunctionAliasOption, UnknownNamesAreDefaultSpellingsOnly)
{
    const std::string available
        = "Available tr-functions are: ZV_DECLARE_TR_FUNCTIONS,VELA_TR_N_NOOP,VELA_TRID_N_NOOP,"
          "VELA_TRANSLATE_N_NOOP,VELA_TRANSLATE_N_NOOP3,VELA_TR_NOOP,VELA_TRID_NOOP,VELA_TRANSLATE_NOOP,"
          "VELA_TRANSLATE_NOOP3,VELA_TR_NOOP_UTF8,VELA_TRANSLATE_NOOP_UTF8,VELA_TRANSLATE_NOOP3_UTF8,findMessage,"
          "velaTrId,tr,trUtf8,translate,zvsTr,zvsTrId,zvsTranslate";
    const struct
    {
        const char *mappings;
        const char *name;
    } rows[] = { { "=x", "" }, { "+=x", "" }, { "Tr=x", "Tr" }, { "tr=i18n,i18n+=x", "i18n" } };
    for (const auto &row : rows) {
        TearDown();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(parseTrFunctionAliasOption(zs(row.mappings))) << row.mappings;
        // No line end after the list.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "Unknown tr-function '" + std::string(row.name) + "' in -tr-function-alias option.\n" + available)
            << row.mappings;
    }
}

TEST(TranscodeEscapes, Table)
{
    const struct
    {
        const char *in;
        std::string out; // UTF-8
    } rows[] = {
        { "a\\tb", "a\tb" },
        { "\\101", "A" },
        { "\\0", std::string(1, '\0') },
        { "\\x41\\x", std::string("A") + '\0' },
        { "\\u00e9", "\xc3\xa9" },
        { "\\U000000e9", "\xc3\xa9" },
        { "\\U0001F600", "\xef\x98\x80" }, // cut to its low 16 bits
        { "\\z", "z" },
        { "abc\\", "abc" },
        { "\\", "" },
        { "a\\\nb", "ab" },
        { "\\1234", "S4" },
        { "\\x414243", "C" },
        { "\\x1FFFFFFFF", std::string(1, '\0') }, // beyond 32 bits counts as 0
        { "\\a\\b\\f\\n\\r\\v", "\a\b\f\n\r\v" },
        { "\\\\\\\"\\'\\?\\8\\9", "\\\"'?89" },
        { "\\377", "\xef\xbf\xbd" }, // a lone byte 0xff is no UTF-8
        { "\\303\\251", "\xc3\xa9" },
        { "", "" },
    };
    for (const auto &row : rows)
        EXPECT_EQ(str(transcodeEscapes(zs(row.in))), row.out) << row.in;
    EXPECT_FALSE(transcodeEscapes(zs("")).isNull());
    EXPECT_EQ(str(transcodeEscapes(u8("\xc3\xa9\\t"))), "\xc3\xa9\t");
}

TEST(SimilarityScore, Table)
{
    EXPECT_EQ(similarityScore(TextFingerprint(zs("Open file")), zs("Open file")), 1024);
    EXPECT_EQ(similarityScore(TextFingerprint(ZvString()), ZvString()), 1024);
    // Case makes no difference to the bigrams, only to nothing else.
    EXPECT_EQ(similarityScore(TextFingerprint(zs("OPEN FILE")), zs("open file")), 1024);
    // Bytes from 0x80 share the classes of the ASCII bytes 0x80 lower.
    const BigramMatrix latin(u8("\xc3\xa9"));
    const BigramMatrix ascii(ZvString::fromLatin1("C)"));
    for (int bit = 0; bit < 400; ++bit)
        EXPECT_EQ(latin.testBit(bit), ascii.testBit(bit)) << bit;

    // "ab" sets (0,1) and (1,2): bits 20 and 41; "b" sets bit 40 only.
    const BigramMatrix ab(zs("ab"));
    EXPECT_TRUE(ab.testBit(0 + 20 * 1));
    EXPECT_TRUE(ab.testBit(1 + 20 * 2));
    EXPECT_EQ(ab.commonBits(ab), 2);
    // common 0, union 3, length difference 1: 1024 / (2 + 3 + 1).
    EXPECT_EQ(similarityScore(TextFingerprint(zs("ab")), zs("b")), 1024 / 6);
    // A NUL character ends the bigrams.
    EXPECT_EQ(BigramMatrix(ZvString(ZvLatin1String("a\0b", 3))).commonBits(BigramMatrix(zs("a"))), 1);

    const int edited = similarityScore(TextFingerprint(zs("Could not open the file %1")),
                                       zs("Could not open the file %1."));
    EXPECT_GE(edited, similarityThreshold);
    EXPECT_LT(similarityScore(TextFingerprint(zs("Save")), zs("Quit the application now")), similarityThreshold);
}

TEST(NumbersInTexts, RunLengthsAndPatterns)
{
    const struct
    {
        const char *text;
        int position;
        int length;
    } runs[] = {
        { "1,000 items", 0, 5 }, { "12:30 pm", 0, 5 },  { "abc 123 def", 4, 3 }, { "abc 123 def", 3, 0 },
        { "1, 2", 0, 4 },        { "1,,2", 0, 4 },      { "1,,,2", 0, 1 },       { "1,a", 0, 1 },
        { "7", 0, 1 },           { "7.", 0, 1 },        { "x", 5, 0 },           { "3.0", 0, 3 },
    };
    for (const auto &row : runs)
        EXPECT_EQ(numberRunLength(zs(row.text), row.position), row.length) << row.text << " at " << row.position;
    // Digits of other scripts count.
    EXPECT_EQ(numberRunLength(u8("\xd9\xa3\xd9\xa4 x"), 0), 2);

    const struct
    {
        const char *text;
        const char *pattern; // null for none
    } patterns[] = {
        { "abc 123 def", "abc 0def" },
        { "Page 1 of 2", "Page 0of 0" },
        { "File 7", "File 0" },
        { "no numbers", nullptr },
        { "", nullptr },
    };
    for (const auto &row : patterns) {
        const ZvString pattern = numberPattern(zs(row.text));
        if (row.pattern)
            EXPECT_EQ(str(pattern), row.pattern) << row.text;
        else
            EXPECT_TRUE(pattern.isNull()) << row.text;
    }
    EXPECT_TRUE(isNumberSeparator(ZvChar(',')));
    EXPECT_TRUE(isNumberSeparator(ZvChar(0xa0)));
    EXPECT_FALSE(isNumberSeparator(ZvChar('a')));
}

TEST(NumberTranslation, Examples)
{
    const struct
    {
        const char *oldTranslation;
        const char *oldSource;
        const char *newSource;
        const char *result;
    } rows[] = {
        { "Datei 7", "File 7", "File 8", "Datei 8" },
        { "XeT 3.0", "TeX 3.0", "XeT 3.1", "XeT 3.1" },
        { "Seite 1 von 2", "Page 1 of 2", "Page 3 of 4", "Seite 1 von 4 {3 ?}" },
        { "12 Dateien", "12 files", "15 files", "12 Dateien {15 ?}" },
        { "1 af 1", "1 of 1", "1 of 2", "2 af 2 {1 ?}" },
        // Two equal old numbers whose new ones differ are noted as a choice.
        { "x", "a 5 b 5 c", "a 1 b 2 c", "x {1 ?} {2 ?} {1  or 2 ?}" },
        { "", "5", "6", " {6?}" },
        { "nothing", "no numbers", "none", "nothing" },
    };
    for (const auto &row : rows) {
        EXPECT_EQ(str(attemptNumberTranslation(zs(row.oldTranslation), zs(row.oldSource), zs(row.newSource))),
                  row.result)
            << row.oldSource << " -> " << row.newSource;
    }
}

} // namespace
