// The run-time translator over compact catalogs written by the catalog
// library: lookups through the hash block in both save modes, comments the
// writer left out of the key, the context table, and plural picks.
#include "catalog.h"
#include "conversionoptions.h"
#include "lexicontestutil.h"

#include "io/zvfile.h"
#include "kernel/zvtranslator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

CatalogMessage finished(const char *context, const char *source, const char *comment, ZvStringList translations,
                        bool plural = false)
{
    CatalogMessage message(ZvString::fromUtf8(context), ZvString::fromUtf8(source), zs(comment), ZvString(),
                           ZvString(), -1, translations, CatalogMessage::Finished, plural);
    return message;
}

struct ScratchDir
{
    ScratchDir()
    {
        char pattern[] = "/tmp/lexicon-translator-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~ScratchDir() { std::system(("rm -rf '" + path + "'").c_str()); }
    ZvString dir() const { return ZvString::fromLocal8Bit(path.c_str()); }
    std::string path;
};

Catalog sample()
{
    Catalog catalog;
    catalog.setLanguageCode(zs("ru"));
    catalog.append(finished("Ctx", "Hello", "", { ZvString::fromUtf8("Привет") }));
    catalog.append(finished("Ctx", "Open", "", { zs("bare") }));
    catalog.append(finished("Ctx", "Open", "verb", { zs("with comment") }));
    catalog.append(finished("Menu", "Save", "menu entry", { zs("saved") }));
    catalog.append(finished("Ctx", "%n file(s)", "", { zs("%n one"), zs("%n few"), zs("%n many") }, true));
    catalog.append(finished("Ctx", "Gr\xc3\xbc\xc3\x9f" "e", "", { zs("greetings") }));
    catalog.append(finished("", "No context", "", { zs("empty context") }));
    CatalogMessage unfinished = finished("Ctx", "Later", "", { zs("draft") });
    unfinished.setType(CatalogMessage::Unfinished);
    catalog.append(unfinished);
    return catalog;
}

std::string tr(const ZvTranslator &translator, const char *context, const char *source,
               const char *comment = nullptr, int n = -1)
{
    const ZvString text = translator.translate(context, source, comment, n);
    return text.isNull() ? std::string("<null>") : str(text);
}

class ZvTranslatorModes : public ::testing::TestWithParam<int>
{
};

TEST_P(ZvTranslatorModes, LooksUpWhatTheWriterStored)
{
    ScratchDir scratch;
    ConversionOptions options;
    options.saveMode = GetParam();
    ASSERT_TRUE(sample().save(scratch.dir() + zs("/app_ru.zvm"), options, zs("zvm"))) << str(options.errorText());

    ZvTranslator translator;
    ASSERT_TRUE(translator.load(zs("app_ru"), scratch.dir()));
    EXPECT_FALSE(translator.isEmpty());

    const struct
    {
        const char *context;
        const char *source;
        const char *comment;
        int n;
        const char *expected;
    } rows[] = {
        { "Ctx", "Hello", nullptr, -1, "Привет" },
        { "Ctx", "Hello", "", -1, "Привет" },
        { "Ctx", "Open", nullptr, -1, "bare" },
        { "Ctx", "Open", "verb", -1, "with comment" },
        // The writer keyed this one without its comment: found either way.
        { "Menu", "Save", "menu entry", -1, "saved" },
        { "Menu", "Save", nullptr, -1, "saved" },
        { "Ctx", "Gr\xc3\xbc\xc3\x9f" "e", nullptr, -1, "greetings" },
        { "", "No context", nullptr, -1, "empty context" },
        { nullptr, "No context", nullptr, -1, "empty context" },
        { "Ctx", "Later", nullptr, -1, "draft" },
        // Russian: one for 1, 21; few for 2-4, 22; many for 0, 5-20, 111.
        { "Ctx", "%n file(s)", nullptr, 1, "%n one" },
        { "Ctx", "%n file(s)", nullptr, 21, "%n one" },
        { "Ctx", "%n file(s)", nullptr, 3, "%n few" },
        { "Ctx", "%n file(s)", nullptr, 22, "%n few" },
        { "Ctx", "%n file(s)", nullptr, 0, "%n many" },
        { "Ctx", "%n file(s)", nullptr, 11, "%n many" },
        { "Ctx", "%n file(s)", nullptr, 111, "%n many" },
        { "Ctx", "%n file(s)", nullptr, -1, "%n one" },
        { "Ctx", "Missing", nullptr, -1, "<null>" },
        { "Other", "Hello", nullptr, -1, "<null>" },
        { "Ctx", "Open", "noun", -1, "bare" },
        { "Ctx", nullptr, nullptr, -1, "<null>" },
    };
    for (const auto &row : rows) {
        EXPECT_EQ(tr(translator, row.context, row.source, row.comment, row.n), row.expected)
            << (row.context ? row.context : "(null)") << " / " << (row.source ? row.source : "(null)") << " n=" << row.n;
    }
}

INSTANTIATE_TEST_SUITE_P(BothSaveModes, ZvTranslatorModes, ::testing::Values(0, 1));

// Plural picks by the stored rule of several table rows: modulo tests,
// ranges, "or" joins, and the row that tests modulo 10 where its gettext
// text says modulo 100 (the stored code holds).
TEST(ZvTranslator, PluralFormsByStoredRule)
{
    const struct
    {
        const char *language;
        int forms;
        std::vector<std::pair<int, int>> picks; // count, form
    } rows[] = {
        { "ar", 6, { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 10, 3 }, { 11, 4 }, { 99, 4 }, { 100, 5 },
                     { 102, 5 }, { 103, 3 }, { 111, 4 } } },
        { "sl", 4, { { 1, 0 }, { 101, 0 }, { 2, 1 }, { 3, 2 }, { 4, 2 }, { 5, 3 }, { 104, 2 } } },
        { "gd", 4, { { 1, 0 }, { 11, 0 }, { 2, 1 }, { 12, 1 }, { 3, 2 }, { 19, 2 }, { 20, 3 }, { 0, 3 } } },
        { "ro", 3, { { 1, 0 }, { 0, 1 }, { 19, 1 }, { 119, 1 }, { 20, 2 }, { 100, 2 } } },
        { "cy", 5, { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 5, 2 }, { 6, 3 }, { 7, 4 } } },
        { "mk", 3, { { 1, 0 }, { 11, 0 }, { 2, 1 }, { 12, 1 }, { 3, 2 } } },
        { "fr", 2, { { 0, 0 }, { 1, 0 }, { 2, 1 } } },
        { "ja", 1, { { 0, 0 }, { 1, 0 }, { 7, 0 } } },
    };
    for (const auto &row : rows) {
        ScratchDir scratch;
        Catalog catalog;
        catalog.setLanguageCode(zs(row.language));
        ZvStringList forms;
        for (int i = 0; i < row.forms; ++i)
            forms.append(ZvString::number(i));
        catalog.append(finished("C", "%n items", "", forms, true));
        ConversionOptions options;
        ASSERT_TRUE(catalog.save(scratch.dir() + zs("/p.zvm"), options, zs("zvm")));
        ZvTranslator translator;
        ASSERT_TRUE(translator.load(zs("p"), scratch.dir()));
        for (const auto &[count, form] : row.picks)
            EXPECT_EQ(tr(translator, "C", "%n items", nullptr, count), std::to_string(form))
                << row.language << " n=" << count;
    }
}

TEST(ZvTranslator, LoadNamesAndFailures)
{
    ScratchDir scratch;
    ConversionOptions options;
    ASSERT_TRUE(sample().save(scratch.dir() + zs("/exact.zvm"), options, zs("zvm")));
    ZvTranslator translator;
    // The name with its suffix, and a path that is absolute already.
    EXPECT_TRUE(translator.load(zs("exact.zvm"), scratch.dir()));
    EXPECT_TRUE(translator.load(scratch.dir() + zs("/exact"), zs("/elsewhere")));
    EXPECT_EQ(tr(translator, "Ctx", "Open", nullptr), "bare");

    EXPECT_FALSE(translator.load(zs("missing"), scratch.dir()));
    EXPECT_TRUE(translator.isEmpty());
    EXPECT_EQ(tr(translator, "Ctx", "Open", nullptr), "<null>");

    // A TS file is no compact catalog.
    ASSERT_TRUE(sample().save(scratch.dir() + zs("/text.zvm"), options, zs("ts")));
    EXPECT_FALSE(translator.load(zs("text"), scratch.dir()));
    EXPECT_TRUE(translator.isEmpty());

    // A catalog cut short inside a block is refused, not read past its end.
    ASSERT_TRUE(sample().save(scratch.dir() + zs("/whole.zvm"), options, zs("zvm")));
    ZvFile whole(scratch.dir() + zs("/whole.zvm"));
    ASSERT_TRUE(whole.open(ZvIODevice::ReadOnly));
    const ZvByteArray bytes = whole.readAll();
    whole.close();
    ZvFile cut(scratch.dir() + zs("/cut.zvm"));
    ASSERT_TRUE(cut.open(ZvIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() - 3));
    cut.close();
    EXPECT_FALSE(translator.load(zs("cut"), scratch.dir()));
    EXPECT_TRUE(translator.isEmpty());
    EXPECT_EQ(tr(translator, "Ctx", "Open", nullptr), "<null>");
}

} // namespace
