#include "catalogformats_p.h"
#include "formattestutil.h"

#include <gtest/gtest.h>

namespace {

using formattest::golden;
using formattest::xmllintAccepts;

std::string save(const Catalog &catalog, ConversionOptions &options, bool *ok = nullptr)
{
    const std::string out = formattest::saveBytes(saveZvph, catalog, options, ok);
    if (!ok || *ok) {
        EXPECT_TRUE(xmllintAccepts(out)) << out;
    }
    return out;
}

bool load(Catalog &catalog, const std::string &bytes, ConversionOptions &options)
{
    return formattest::loadBytes(loadZvph, catalog, bytes, options);
}

CatalogMessage phrase(const char *source, const ZvStringList &translations, const char *comment = "")
{
    CatalogMessage message = makeMessage("ctx", source, comment, "a.cpp", 3);
    message.setTranslations(translations);
    return message;
}

Catalog richBook()
{
    Catalog catalog;
    catalog.setLanguageCode(zs("de"));
    catalog.setSourceLanguageCode(zs("en"));
    catalog.append(phrase("  padded  ", { zs("gepolstert") }, "with blanks"));
    CatalogMessage plural = phrase("%n files", { zs("one"), zs("two") });
    plural.setPlural(true);
    plural.setType(CatalogMessage::Obsolete);
    catalog.append(plural);
    ZvString variants = zs("Long");
    variants += ZvChar(ushort(0x9c));
    variants += zs("Short");
    CatalogMessage withVariants = phrase("<b>&\"'", { variants });
    withVariants.setType(CatalogMessage::Vanished);
    catalog.append(withVariants);
    catalog.append(phrase("line\r\nbreak\ttab", { zs("x") }));
    return catalog;
}

TEST(ZvphFormatTest, GoldenFileAndRoundTrip)
{
    ConversionOptions options;
    bool ok = false;
    const std::string out = save(richBook(), options, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(out, golden("rich.zvph", out)) << "VELA_REGENERATE_GOLDEN=1 rewrites it";
    EXPECT_NE(out.find("    <target>one@two</target>\n"), std::string::npos);
    EXPECT_NE(out.find("<target>Long\xe2\x9d\xa2Short</target>"), std::string::npos);
    EXPECT_NE(out.find("<source>&lt;b&gt;&amp;&quot;&apos;</source>"), std::string::npos);
    EXPECT_NE(out.find("<source>line&#13;\nbreak\ttab</source>"), std::string::npos);

    Catalog book;
    ASSERT_TRUE(load(book, out, options)) << str(options.errorText());
    EXPECT_EQ(book.languageCode(), zs("de"));
    EXPECT_EQ(book.sourceLanguageCode(), zs("en"));
    EXPECT_EQ(book.locationMode(), Catalog::None);
    ASSERT_EQ(book.messageCount(), 4);
    const Catalog original = richBook();
    for (int i = 0; i < 4; ++i) {
        const CatalogMessage &m = book.message(i);
        // Documented losses: context, references, type, plural flag and the
        // split of plural forms.
        EXPECT_EQ(m.type(), CatalogMessage::Unfinished);
        EXPECT_TRUE(m.context().isEmpty());
        EXPECT_TRUE(m.allReferences().isEmpty());
        EXPECT_FALSE(m.isPlural());
        EXPECT_EQ(m.sourceText(), original.message(i).sourceText()) << i;
        EXPECT_EQ(m.comment(), original.message(i).comment()) << i;
        EXPECT_EQ(m.translations(), ZvStringList{ original.message(i).translations().join(ZvChar('@')) }) << i;
    }
    ConversionOptions again;
    EXPECT_EQ(save(book, again), out);
}

TEST(ZvphFormatTest, BareRootAndReaderRules)
{
    Catalog catalog;
    catalog.setLanguageCode(zs("C"));
    ConversionOptions options;
    EXPECT_EQ(save(catalog, options), "<!DOCTYPE ZVPH>\n<ZVPH>\n</ZVPH>\n");

    const std::string input = "<!DOCTYPE ZVPH>\n<ZVPH language=\"fr\">\n<phrase>\n  <source> a </source>\n"
                              "  <target>b</target>\n</phrase>\n<phrase><target>t</target><other>x</other>"
                              "<source>s</source><definition>d</definition></phrase>\n</ZVPH>\n";
    Catalog book;
    ASSERT_TRUE(load(book, input, options));
    ASSERT_EQ(book.messageCount(), 2);
    EXPECT_EQ(book.languageCode(), zs("fr"));
    EXPECT_TRUE(book.sourceLanguageCode().isEmpty());
    EXPECT_EQ(book.message(0).sourceText(), zs(" a "));
    EXPECT_TRUE(book.message(0).comment().isEmpty());
    EXPECT_EQ(book.message(1).sourceText(), zs("s"));
    EXPECT_EQ(book.message(1).translation(), zs("t"));
    EXPECT_EQ(book.message(1).comment(), zs("d"));
}

TEST(ZvphFormatTest, ErrorsAreReported)
{
    Catalog book;
    ConversionOptions options;
    options.sourceFileName = zs("b.zvph");
    EXPECT_FALSE(load(book, "<ZVPH><phrase><source>a</source></phrase><phrase><source>", options));
    EXPECT_EQ(book.messageCount(), 1);
    EXPECT_EQ(str(options.errorText()), "Parse error at b.zvph:1:57: Premature end of document.\n");

    const struct
    {
        ZvString source;
        ZvString language;
        const char *error;
    } cases[] = {
        { zs("a\x01"), ZvString(), "Character U+0001 cannot be written in XML: message 'ctx//a\x01'" },
        { ZvString(ZvChar(ushort(0xdc00))), ZvString(), "" },
        { zs("ok"), ZvString(ZvChar(ushort(0xffff))), "Character U+FFFF cannot be written in XML: catalog" },
    };
    for (const auto &c : cases) {
        Catalog catalog;
        catalog.setLanguageCode(c.language);
        CatalogMessage m = phrase("x", { zs("t") });
        m.setSourceText(c.source);
        catalog.append(m);
        ConversionOptions saveOptions;
        bool ok = true;
        save(catalog, saveOptions, &ok);
        EXPECT_FALSE(ok);
        ASSERT_EQ(saveOptions.errors.size(), 1);
        if (*c.error)
            EXPECT_EQ(str(saveOptions.errors.first()), c.error);
        else
            EXPECT_TRUE(saveOptions.errors.first().startsWith(zs("Character U+DC00 cannot be written in XML: ")));
    }
}

} // namespace
