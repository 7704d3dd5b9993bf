/*
 * Checks the ZVM saver and loader against each other, against stored golden files, against a
 * separate Python checker and against files put together byte by byte. Small helpers build blocks
 * and records, so a test can state exactly which bytes are damaged or expected. Catalogs go
 * through save() and load(), while tests of the Releaser fill it directly, squeeze it and read its
 * output back with loadReleased(). Records come out in hash order, not in the order they were
 * added, so most checks search or sort before they compare. The random tests use fixed seeds and
 * so repeat the same sequence in each run.
 */
#include "catalogformats_p.h"
#include "formattestutil.h"
#include "pluralrules.h"
#include "testpaths.h"
#include "zvmformat_p.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <tuple>
#include <map>
#include <unistd.h>
#include <vector>

namespace {

using formattest::golden;

// A failed save is reported as a test failure here, but the bytes are still returned, so the
// caller's own comparison runs as well.
std::string save(const Catalog &catalog, ConversionOptions &options)
{
    bool ok = false;
    const std::string out = formattest::saveBytes(saveZvm, catalog, options, &ok);
    EXPECT_TRUE(ok);
    return out;
}

bool load(Catalog &catalog, const std::string &bytes, ConversionOptions &options)
{
    return formattest::loadBytes(loadZvm, catalog, bytes, options);
}

// Writes what the releaser holds and reads it back into catalog.
bool loadReleased(Releaser &releaser, Catalog &catalog)
{
    ZvByteArray data;
    ZvBuffer buffer(&data);
    buffer.open(ZvIODevice::WriteOnly);
    if (!releaser.write(buffer))
        return false;
    // The buffer is closed before data is read. The bytes are then copied with their explicit
    // size, because the file holds zero bytes that would end a C string early.
    buffer.close();
    ConversionOptions options;
    return load(catalog, std::string(data.constData(), size_t(data.size())), options);
}

// The sixteen bytes every file starts with. LoaderErrors shows that fifteen of them, or sixteen
// others, are refused before any block is read.
const std::string magic("\x3c\xb8\x64\x18\xca\xef\x9c\x95\xcd\x21\x1c\xbf\x60\xa1\xbd\xdd", 16);

// Big-endian whatever the byte order of the machine: u32(100) gives the bytes 00 00 00 64.
std::string u32(uint v)
{
    const char b[4] = { char(v >> 24), char(v >> 16), char(v >> 8), char(v) };
    return std::string(b, 4);
}

// One tag byte, four bytes of length, then the data; the length does not count the five bytes
// before the data. block(0xa7, "de") is thus a7 00 00 00 02 followed by the two letters, seven
// bytes in all.
std::string block(unsigned char tag, const std::string &data)
{
    return std::string(1, char(tag)) + u32(uint(data.size())) + data;
}

// A text field inside a record has the same layout as a block, but its tag is read in the context
// of the record: 6 marks the source text and 7 the context in the tests below.
std::string byteText(unsigned char tag, const std::string &text)
{
    return std::string(1, char(tag)) + u32(uint(text.size())) + text;
}

// A file of the given records, each with a hash entry, in the given order.
std::string fileOf(const std::vector<std::string> &records, const std::string &language = "")
{
    std::string hashes, messages;
    for (const std::string &record : records) {
        // An entry is a hash and the offset of its record, taken before the record is appended.
        // With a first record of 13 bytes the entries are (1, 0) and (1, 13). Each record gets the
        // hash 1 whatever its text is, and the loader still reads such files.
        hashes += u32(1) + u32(uint(messages.size()));
        messages += record;
    }
    std::string out = magic;
    // Without a language the block is left out altogether, which leaves the loader with an unknown
    // language.
    if (!language.empty())
        out += block(0xa7, language);
    return out + block(0x42, hashes) + block(0x69, messages);
}

// A null translation leaves the translations as makeMessage() made them, while "" sets one empty
// translation.
CatalogMessage message(const char *context, const char *source, const char *comment, const char *translation,
                       CatalogMessage::Type type = CatalogMessage::Finished)
{
    CatalogMessage m = makeMessage(context, source, comment);
    m.setType(type);
    if (translation)
        m.setTranslation(ZvString::fromUtf8(translation));
    return m;
}

Catalog richCatalog()
{
    Catalog catalog;
    catalog.setLanguageCode(zs("de_DE"));
    catalog.setDependencies({ zs("base_de"), zs("vela_de") });
    // The literal is split because a \x escape takes in all hex digits that follow it, and the f
    // of the next letters is one. The same holds for the e after \x9f below.
    catalog.append(message("Main", "Open", "", "\xc3\x96""ffnen"));
    catalog.append(message("Other", "Open", "", "\xc3\x96""ffnen!"));
    catalog.append(message("Main", "Open", "verb", "\xc3\xb6""ffne"));   // sibling: comment kept
    catalog.append(message("Main", "Close", "lonely", "Schlie\xc3\x9f""en")); // comment dropped
    catalog.append(message("", "Top", "kept", "Oben"));                     // empty context keeps it
    // Both this message and the next join to "abc" and so share the hash 0x6783. That makes them
    // neighbours in the file, which mode 1 needs before it can leave texts out.
    catalog.append(message("", "ab", "c", "x")); // equal hash, source differs
    catalog.append(message("", "a", "bc", "y"));
    catalog.append(message("Main", "Open", "", "second loses"));
    catalog.append(message("Main", "Todo", "", "", CatalogMessage::Unfinished));
    catalog.append(message("Main", "Half", "", "Halb", CatalogMessage::Unfinished));
    catalog.append(message("Main", "Old", "", "Alt", CatalogMessage::Obsolete));
    CatalogMessage plural = message("Main", "%n file(s)", "", nullptr);
    plural.setPlural(true);
    plural.setTranslations({ zs("%n Datei"), zs("%n Dateien") });
    catalog.append(plural);
    catalog.append(message("Bye", "Null", "", nullptr));
    // A null translation, as opposed to an empty one. The round trip expects to read it back as
    // null.
    catalog.message(catalog.messageCount() - 1).setTranslations({ ZvString() });
    return catalog;
}

// Writes each file to a temporary path and hands all paths to the checker in one command, together
// with the save mode. The answer is true when the command ends with status 0. Where VELA_PYTHON3
// is not defined no check takes place and the answer is true.
bool pythonChecks(const std::vector<std::string> &files, int mode)
{
#ifdef VELA_PYTHON3
    std::vector<std::string> paths;
    std::string command = testpaths::shellWord(VELA_PYTHON3) + " " + testpaths::shellWord(VELA_ZVMCHECK) + " "
                          + std::to_string(mode);
    for (const std::string &file : files) {
        // mkstemp() writes the chosen name over the X characters, so this must be a writable array
        // and must start from the template again for each file.
        char path[] = "/tmp/lexicon-zvm-XXXXXX";
        const int fd = ::mkstemp(path);
        if (fd < 0 || ::write(fd, file.data(), file.size()) != ssize_t(file.size()))
            return false;
        ::close(fd);
        paths.push_back(path);
        command += " " + testpaths::shellWord(path);
    }
    // The result is kept first so that the temporary files are removed whether the check held or
    // not.
    const bool held = std::system(command.c_str()) == 0;
    for (const std::string &path : paths)
        ::unlink(path.c_str());
    return held;
#else
    (void)files;
    (void)mode;
    return true;
#endif
}

TEST(ZvmFormatTest, StringHash)
{
    // Each byte is added to the value shifted left by four bits: "abc" goes 0x61, 0x672, 0x6783.
    // Eight letters overflow 28 bits, so the last case also covers the folding back of the top
    // four bits. The empty text gives 1, as 0 is no valid result.
    const struct
    {
        const char *text;
        uint hash;
    } cases[] = {
        { "", 1 },
        { "abc", 0x6783 },
        { "a", 0x61 },
        { "abcdefgh", 0x89abaa8u },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(zvmStringHash(ZvByteArray(c.text)), c.hash) << c.text;
    }
    // Bytes after a zero byte do not count; no text hashes to 0 or beyond 28 bits.
    EXPECT_EQ(zvmStringHash(ZvByteArray("abc\0def", 7)), 0x6783u);
    for (const char *text : { "The quick brown fox", "zzzzzzzzzzzzzzzzzzzz", "\xff\xff\xff\xff\xff\xff\xff" })
        EXPECT_LT(zvmStringHash(ZvByteArray(text)), 0x10000000u) << text;
}

// A message's hash is that of its source text and comment as one text: a zero
// byte in either ends it, the comment goes on where the source text stops.
TEST(ZvmFormatTest, MessageHashIsTheJoinedTextsHash)
{
    // The zero bytes test where the hash stops. For "ab\0cd" with "ef" the joined text ends at the
    // zero, so the comment must not count; for "abcd" with "e\0f" only the e of the comment does.
    const struct
    {
        ZvByteArray sourceText, comment;
    } cases[] = {
        { ZvByteArray("abc"), ZvByteArray("def") },
        { ZvByteArray(""), ZvByteArray("comment only") },
        { ZvByteArray("source only"), ZvByteArray("") },
        { ZvByteArray(""), ZvByteArray("") },
        { ZvByteArray("ab\0cd", 5), ZvByteArray("ef") },
        { ZvByteArray("abcd"), ZvByteArray("e\0f", 3) },
        { ZvByteArray("\0", 1), ZvByteArray("x") },
        { ZvByteArray("The quick brown fox jumps"), ZvByteArray("over the lazy dog \xff\xfe") },
    };
    for (const auto &c : cases) {
        ByteCatalogMessage message;
        message.sourceText = c.sourceText;
        message.comment = c.comment;
        // The joined text is built with its full size, zero bytes included, so stopping at the
        // first zero is left to the hash function.
        ZvByteArray joined = c.sourceText;
        joined.append(c.comment);
        EXPECT_EQ(zvmMessageHash(message), zvmStringHash(joined)) << c.sourceText.constData() << "|" << c.comment.constData();
    }
}

TEST(ZvmFormatTest, GoldenFilesInBothModes)
{
    std::vector<std::string> outputs;
    for (int mode : { 0, 1 }) {
        ConversionOptions options;
        options.saveMode = mode;
        const std::string out = save(richCatalog(), options);
        const std::string name = "rich-mode" + std::to_string(mode) + ".zvm";
        // The comparison catches any change in the bytes. The checker on the next line reads the
        // same output on its own terms, so a golden file regenerated from wrong output can still
        // be caught.
        EXPECT_EQ(out, golden(name, out)) << name << " (VELA_REGENERATE_GOLDEN=1 rewrites it)";
        EXPECT_TRUE(pythonChecks({ out }, mode)) << name;
        outputs.push_back(out);
    }
}

TEST(ZvmFormatTest, RoundTripOfWhatZvmCarries)
{
    ConversionOptions options;
    Catalog loaded;
    ConversionOptions readOptions;
    ASSERT_TRUE(load(loaded, save(richCatalog(), options), readOptions)) << str(readOptions.errorText());
    EXPECT_EQ(loaded.languageCode(), zs("de_DE"));
    EXPECT_EQ(loaded.dependencies(), (ZvStringList{ zs("base_de"), zs("vela_de") }));
    // Keyed by (context, source, comment); records follow the hash order.
    struct Seen
    {
        std::string context, source, comment;
        ZvStringList translations;
        bool plural;
    };
    std::vector<Seen> seen;
    for (int i = 0; i < loaded.messageCount(); ++i) {
        const CatalogMessage &m = loaded.message(i);
        // The file does not carry the type: Half was saved as unfinished and comes back as
        // finished.
        EXPECT_EQ(m.type(), CatalogMessage::Finished);
        seen.push_back({ str(m.context()), str(m.sourceText()), str(m.comment()), m.translations(), m.isPlural() });
    }
    // Gives a pointer into seen, which stays valid because seen is not changed after this point.
    // The null result is used both to assert presence before a pointer is followed and to show
    // that a message was left out.
    auto find = [&](const char *context, const char *source, const char *comment) -> const Seen * {
        for (const Seen &s : seen) {
            if (s.context == context && s.source == source && s.comment == comment)
                return &s;
        }
        return nullptr;
    };
    ASSERT_EQ(seen.size(), 10u);
    ASSERT_TRUE(find("", "ab", "c"));
    ASSERT_TRUE(find("", "a", "bc"));
    ASSERT_TRUE(find("Main", "Open", ""));
    // The first message with this key wins over the later "second loses".
    EXPECT_EQ(find("Main", "Open", "")->translations, ZvStringList{ ZvString::fromUtf8("\xc3\x96""ffnen") });
    ASSERT_TRUE(find("Main", "Open", "verb"));
    // Found without its comment "lonely": no message with the same context and source text but no
    // comment stands beside it, so the saver dropped the comment. "Open" has such a sibling and
    // keeps "verb".
    ASSERT_TRUE(find("Main", "Close", ""));
    ASSERT_TRUE(find("", "Top", "kept"));
    ASSERT_TRUE(find("Main", "Half", ""));
    EXPECT_EQ(find("Main", "Todo", ""), nullptr);
    EXPECT_EQ(find("Main", "Old", ""), nullptr);
    ASSERT_TRUE(find("Main", "%n file(s)", ""));
    EXPECT_TRUE(find("Main", "%n file(s)", "")->plural);
    ASSERT_TRUE(find("Bye", "Null", ""));
    // Null must not turn into an empty text on the way through the file.
    EXPECT_TRUE(find("Bye", "Null", "")->translations.at(0).isNull());

    // Mode 1 leaves texts out of neighbours that share a hash: ("", "a", "bc")
    // keeps source and context, and ("", "ab", "c") after it only its context,
    // so it reads back with the texts of the record before. The rest is kept.
    ConversionOptions compact;
    compact.saveMode = 1;
    Catalog squeezed;
    ASSERT_TRUE(load(squeezed, save(richCatalog(), compact), readOptions));
    ASSERT_EQ(squeezed.messageCount(), loaded.messageCount());
    for (int i = 0; i < loaded.messageCount(); ++i) {
        const CatalogMessage &full = loaded.message(i);
        const CatalogMessage &small = squeezed.message(i);
        // Comparing by index works because both modes write the records in the same order.
        // Translations and contexts must agree for all records, the two that share a hash
        // included.
        EXPECT_EQ(small.translations(), full.translations()) << i;
        EXPECT_EQ(small.context(), full.context()) << i;
        // The record for ("", "ab", "c") follows the one for ("", "a", "bc") and takes over its
        // source text, so both read back as "a". Their comments are not compared.
        if (full.sourceText() == zs("ab")) {
            EXPECT_EQ(small.sourceText(), zs("a"));
        } else if (full.sourceText() == zs("a")) {
            EXPECT_EQ(small.sourceText(), zs("a"));
        } else {
            EXPECT_EQ(small.sourceText(), full.sourceText()) << i;
            EXPECT_EQ(small.comment(), full.comment()) << i;
        }
    }
}

// With no messages the hash and message blocks are absent in both modes, so the whole file can be
// written out as the expected value.
TEST(ZvmFormatTest, EmptyCatalogs)
{
    Catalog catalog;
    catalog.setLanguageCode(zs("de"));
    ConversionOptions options;
    const std::string mode0 = save(catalog, options);
    ZvByteArray rules;
    ZvLocale::Language language;
    ZvLocale::Country country;
    Catalog::languageAndCountry(zs("de"), &language, &country);
    ASSERT_TRUE(lookupPluralRules(language, country, &rules));
    // The language block comes first and the plural rules for that language follow; the rules are
    // looked up here rather than spelled out.
    EXPECT_EQ(mode0, magic + block(0xa7, "de") + block(0x88, std::string(rules.constData(), size_t(rules.size()))));

    Catalog plain;
    options.saveMode = 1;
    const std::string mode1 = save(plain, options);
    // The data is the 16-bit number 0x97, which is 151, and 304 zero bytes, 306 bytes together.
    // With 5 bytes for tag and length and 16 for the magic the file has 327 bytes. No language is
    // set, so neither a language nor a rules block precedes it.
    EXPECT_EQ(mode1, magic + block(0x2f, std::string("\0\x97", 2) + std::string(304, '\0')));
    EXPECT_EQ(mode1.size(), 16u + 5u + 306u);
}

TEST(ZvmFormatTest, AddRulesAndStatistics)
{
    Catalog catalog;
    // Three states in one catalog: no translation, finished, and translated but unfinished. Each
    // of the option sets below keeps a different selection of them: two, three or one.
    catalog.append(message("C", "empty", "", "", CatalogMessage::Unfinished));
    catalog.append(message("C", "done", "", "fertig"));
    catalog.append(message("C", "half", "", "halb", CatalogMessage::Unfinished));
    ConversionOptions options;
    options.verbose = true;
    const std::string plain = save(catalog, options);
    // Checked before options is used again for loading, so the list holds only what the save
    // reported.
    EXPECT_EQ(options.errors, (ZvStringList{ zs("    Generated 2 translation(s) (1 finished and 1 unfinished)"),
                                             zs("    Ignored 1 untranslated source text(s)") }));
    Catalog loaded;
    ASSERT_TRUE(load(loaded, plain, options));
    EXPECT_EQ(loaded.messageCount(), 2);

    ConversionOptions prefixed;
    // With a prefix the untranslated message is written too, its translation being the prefix and
    // the source text: "~empty".
    prefixed.untranslatedPrefix = zs("~");
    Catalog withPrefix;
    ASSERT_TRUE(load(withPrefix, save(catalog, prefixed), prefixed));
    ASSERT_EQ(withPrefix.messageCount(), 3);
    bool found = false;
    // The hash decides the position of the record, so all three are searched.
    for (int i = 0; i < 3; ++i)
        found |= withPrefix.message(i).translation() == zs("~empty");
    EXPECT_TRUE(found);

    ConversionOptions ignoring;
    ignoring.ignoreUnfinished = true;
    Catalog finishedOnly;
    ASSERT_TRUE(load(finishedOnly, save(catalog, ignoring), ignoring));
    EXPECT_EQ(finishedOnly.messageCount(), 1);

    // The first message has a context to lose and the third a comment, which makes the two in the
    // second report. The one without an ID is dropped and is not counted there.
    Catalog ids;
    ids.append(withId(message("Ctx", "a", "", "A"), "id.a"));
    ids.append(message("", "b", "", "B"));
    ids.append(withId(message("", "c", "note", "C"), "id.c"));
    ConversionOptions idBased;
    idBased.idBased = true;
    Catalog byId;
    ASSERT_TRUE(load(byId, save(ids, idBased), idBased));
    EXPECT_EQ(idBased.errors, (ZvStringList{ zs("Dropped 1 message(s) which had no ID."),
                                            zs("Excess context/disambiguation dropped from 2 message(s).") }));
    ASSERT_EQ(byId.messageCount(), 2);
    // The ID takes the place of the source text. Index 0 is certain because the hashes order the
    // records: "id.a" gives 0x6f741 and "id.c" gives 0x6f743.
    EXPECT_EQ(byId.message(0).sourceText(), zs("id.a"));
    EXPECT_TRUE(byId.message(0).context().isEmpty());
}

TEST(ZvmFormatTest, LoaderCarriesFieldsAndGuessesPlurals)
{
    // The translation is UTF-16 in big-endian order, so "xy" takes the four bytes 00 78 00 79 and
    // the length counts bytes, not characters. The explicit size keeps the zero bytes in the
    // string.
    const std::string first = std::string("\x03", 1) + u32(4) + std::string("\0x\0y", 4) + byteText(6, "one %n")
        + byteText(7, "A") + std::string("\x01", 1);
    // The length 0xffffffff stands for a null translation and no text follows it. This record has
    // no context field, so its context is expected to be the "A" of the record before it.
    const std::string second = std::string("\x03", 1) + u32(0xffffffffu) + std::string("\x00\x02\x04\x09", 4)
        + std::string("\x05", 1) + u32(0) + byteText(6, "two") + std::string("\x01", 1);
    Catalog catalog;
    ConversionOptions options;
    ASSERT_TRUE(load(catalog, fileOf({ first, second }), options)) << str(options.errorText());
    ASSERT_EQ(catalog.messageCount(), 2);
    EXPECT_EQ(catalog.message(0).translation(), zs("xy"));
    EXPECT_TRUE(catalog.message(0).isPlural()); // "%n" with an unknown language
    EXPECT_EQ(catalog.message(1).context(), zs("A"));
    EXPECT_TRUE(catalog.message(1).translations().at(0).isNull());
    // A single null translation and no "%n" in the source text: there is no sign of a plural.
    EXPECT_FALSE(catalog.message(1).isPlural());

    // German has two forms: no guessing.
    Catalog german;
    ASSERT_TRUE(load(german, fileOf({ first }, "de"), options));
    // The same record as above is now read as not plural. With a known language of two forms, one
    // translation cannot be a plural's full set.
    EXPECT_FALSE(german.message(0).isPlural());
}

TEST(ZvmFormatTest, LoaderErrors)
{
    // Thirteen bytes: six for each text field and one for the end tag. The offsets in the cases
    // below are relative to this size; offset 6, for example, points at the second field of the
    // record.
    const std::string good = byteText(6, "s") + byteText(7, "c") + std::string("\x01", 1);
    const struct
    {
        const char *what;
        std::string file;
        // Compared as the whole error text, so a case also fails when a second error is reported.
        const char *error;
        // How many messages the catalog holds after the failure, since those read before the error
        // stay in it. Bad UTF-8 differs from the other errors: the record is still added and the
        // reading goes on, so both messages are there.
        int messages;
    } cases[] = {
        { "short", magic.substr(0, 15), "ZVM-Format error: magic marker missing", 0 },
        { "bad magic", std::string(16, 'x'), "ZVM-Format error: magic marker missing", 0 },
        { "odd translation", fileOf({ good, std::string("\x03", 1) + u32(3) + "abc\x01" }), "ZVM-Format error", 1 },
        { "bad UTF-8", fileOf({ byteText(6, "\xff") + std::string("\x01", 1), good }),
          "Cannot read file with UTF-8 codec", 2 },
        { "block past the end", fileOf({ good }) + std::string("\x42", 1) + u32(100),
          "cat%1.zvm: the file is damaged (a block runs past its end)", 1 },
        { "record without end", fileOf({ good, byteText(6, "s") }), "ZVM-Format error", 1 },
        { "text past the block", fileOf({ std::string("\x06", 1) + u32(100) + "s" }), "ZVM-Format error", 0 },
        { "entry outside", magic + block(0x42, u32(1) + u32(50)) + block(0x69, good), "ZVM-Format error", 0 },
        { "no messages block", magic + block(0x42, u32(1) + u32(0)), "ZVM-Format error", 0 },
        { "offset used twice", magic + block(0x42, u32(1) + u32(0) + u32(2) + u32(0)) + block(0x69, good),
          "ZVM-Format error", 1 },
        { "record into the next", magic + block(0x42, u32(1) + u32(0) + u32(2) + u32(6)) + block(0x69, good + good),
          "ZVM-Format error", 0 },
        // A later entry past the block must not widen the bound of an earlier record.
        { "bound past the block", magic + block(0x42, u32(1) + u32(0) + u32(2) + u32(1000)) + block(0x69, byteText(6, "abc")),
          "ZVM-Format error", 0 },
        { "truncated dependency", magic + block(0x96, u32(10) + "ab"), "ZVM-Format error", 0 },
    };
    for (const auto &c : cases) {
        Catalog catalog;
        ConversionOptions options;
        // The name holds a place marker on purpose. The expected error shows it unchanged, so the
        // file name must not be taken for a part of the message pattern.
        options.sourceFileName = zs("cat%1.zvm");
        EXPECT_FALSE(load(catalog, c.file, options)) << c.what;
        EXPECT_EQ(str(options.errorText()), *c.error ? std::string(c.error) + "\n" : "") << c.what;
        EXPECT_EQ(catalog.messageCount(), c.messages) << c.what;
    }
}

TEST(ZvmFormatTest, ContextTable)
{
    Catalog catalog;
    const std::string longContext(300, 'k');
    catalog.append(message(longContext.c_str(), "s", "", "t"));
    catalog.append(message("", "s", "", "t"));
    catalog.append(message("b", "s", "", "t"));
    ConversionOptions options;
    options.saveMode = 1;
    const std::string out = save(catalog, options);
    // The context table holds a length byte and at most 255 bytes of a context, so the 300 letters
    // are cut after 0xff, the largest length one byte can hold.
    EXPECT_NE(out.find(std::string(1, '\xff') + std::string(255, 'k')), std::string::npos);
    EXPECT_EQ(out.find(std::string(256, 'k')), out.find(longContext)); // only the record holds all 300
    EXPECT_TRUE(pythonChecks({ out }, 1));

    // Random catalogs through the independent checker.
    std::mt19937 random(7);
    std::vector<std::string> files[2];
    for (int round = 0; round < 6; ++round) {
        Catalog generated;
        const int count = 1 + int(random() % 400);
        for (int i = 0; i < count; ++i) {
            // The number of different contexts grows with the round: round 0 has only ctx0, round
            // 5 draws from 301.
            const std::string context = "ctx" + std::to_string(random() % (1 + round * 60));
            // One to three times the same letter out of three gives just nine source texts, so
            // keys repeat often. Hashes also agree between different keys: "a" with the comment
            // "a" joins to the same text as "aa" without a comment.
            const std::string source = std::string(1 + random() % 3, char('a' + random() % 3));
            const std::string comment = random() % 4 ? "" : std::string(1, char('a' + random() % 3));
            generated.append(message(context.c_str(), source.c_str(), comment.c_str(), "t"));
        }
        for (int mode : { 0, 1 }) {
            ConversionOptions o;
            o.saveMode = mode;
            // Outputs are gathered by mode so that the checker, which takes one mode for the whole
            // command, runs once for each.
            files[mode].push_back(save(generated, o));
        }
    }
    EXPECT_TRUE(pythonChecks(files[0], 0));
    EXPECT_TRUE(pythonChecks(files[1], 1));
}

// 43691 contexts make the 16-bit table size 0: the file goes without a
// context table instead of an unaddressable one.
TEST(ZvmFormatTest, TableSizeZeroWritesNoContextBlock)
{
    Catalog catalog;
    for (int i = 0; i < 43691; ++i)
        catalog.append(message(("c" + std::to_string(i)).c_str(), "s", "", "t"));
    ConversionOptions options;
    options.saveMode = 1;
    const std::string out = save(catalog, options);
    Catalog loaded;
    ASSERT_TRUE(load(loaded, out, options));
    // Leaving out the context table must not cost a message; each of the contexts differs, so none
    // is merged.
    EXPECT_EQ(loaded.messageCount(), 43691);
    // Walk the blocks: none is the context table.
    size_t at = 16;
    // A block header takes five bytes, so the walk goes on only while a whole header is left.
    while (at + 5 <= out.size()) {
        EXPECT_NE((unsigned char)out[at], 0x2f);
        // Each byte is made unsigned before it is widened. Where char is signed, a byte of 0x80 or
        // more would otherwise become negative and spoil the upper bits of the length.
        const uint length = (uint((unsigned char)out[at + 1]) << 24) | (uint((unsigned char)out[at + 2]) << 16)
            | (uint((unsigned char)out[at + 3]) << 8) | uint((unsigned char)out[at + 4]);
        at += 5 + length;
    }
    // The lengths must add up to exactly the size of the file, which also shows that the walk met
    // real block borders.
    EXPECT_EQ(at, out.size());
}

// Every truncation and single-byte change of the goldens loads or fails
// with one of the loader's texts; never a read outside the file.
TEST(ZvmFormatTest, DamagedGoldens)
{
    for (const char *name : { "rich-mode0.zvm", "rich-mode1.zvm" }) {
        const std::string file = formattest::readAll(formattest::goldenPath(name));
        // An empty file would make both loops below run zero times and let the test pass without a
        // check.
        ASSERT_FALSE(file.empty()) << name;
        auto check = [&](const std::string &damaged, const std::string &what) {
            Catalog catalog;
            ConversionOptions options;
            options.sourceFileName = zs("g.zvm");
            // Some changes leave a readable file, for instance a changed letter in a translation,
            // so success is accepted. Only a failed load has to explain itself.
            if (load(catalog, damaged, options))
                return;
            EXPECT_FALSE(options.errors.isEmpty()) << what;
            for (const ZvString &error : options.errors) {
                const std::string e = str(error);
                EXPECT_TRUE(e == "ZVM-Format error" || e == "ZVM-Format error: magic marker missing"
                            || e == "Cannot read file with UTF-8 codec"
                            || e == "g.zvm: the file is damaged (a block runs past its end)")
                    << what << ": " << e;
            }
        };
        for (size_t length = 0; length < file.size(); ++length)
            check(file.substr(0, length), "truncated at " + std::to_string(length));
        for (size_t i = 0; i < file.size(); ++i) {
            for (unsigned char value : { 0x00, 0x01, 0x7f, 0xff }) {
                std::string damaged = file;
                // The value is a mask, not the new byte: 0x42 becomes 0x43 with 0x01, 0x3d with
                // 0x7f and 0xbd with 0xff. The mask 0x00 leaves the file as it is.
                damaged[i] = char(damaged[i] ^ value);
                check(damaged, "byte " + std::to_string(i));
            }
        }
    }
}

TEST(ZvmFormatTest, KeepCommentRuleAndFirstWins)
{
    Releaser releaser(zs("de"));
    // The translation written is the one in the list, not the message's own, which is empty here.
    // The last argument tells whether the comment must be kept; false allows the bare key while it
    // is still free.
    releaser.addMessage(message("c", "s", "note", ""), { zs("first") }, false);
    releaser.addMessage(message("c", "s", "other", ""), { zs("second") }, false);
    releaser.addMessage(message("c", "s", "note", ""), { zs("third") }, true);
    // The mode is passed here, and squeezing comes before the Releaser is written. Mode 0 keeps
    // all texts, so the comments can be compared afterwards.
    releaser.squeeze(0);
    Catalog catalog;
    ASSERT_TRUE(loadReleased(releaser, catalog));
    ASSERT_EQ(catalog.messageCount(), 3);
    ZvStringList all;
    for (int i = 0; i < 3; ++i)
        all.append(catalog.message(i).comment() + zs("=") + catalog.message(i).translation());
    all.sort();
    // The first without its comment, then the second kept its comment, and
    // the third's key was new.
    EXPECT_EQ(all, (ZvStringList{ zs("=first"), zs("note=third"), zs("other=second") }));
}


// A random catalog for the differential tests: texts from a small alphabet
// (ASCII, Latin-1, Cyrillic, a character outside the first plane, empty
// and absent texts) so that keys repeat, siblings with and without comments
// meet, and hashes of neighbours agree now and then.
Catalog randomCatalog(std::mt19937 &random, int count)
{
    static const char *const pieces[] = { "a", "b", "ab", "%n", " ", "\xc3\xa9", "\xd0\xb6", "\xf0\x9f\x98\x80", "\n" };
    // Gives 0 to n - 1; n must not be 0, as it is the divisor.
    const auto pick = [&](int n) { return int(random() % uint(n)); };
    const auto randomText = [&](int most) {
        // With a length of 0 the text is returned as it was constructed, so absent texts occur
        // beside those made of pieces.
        ZvString text;
        const int length = pick(most + 1);
        for (int i = 0; i < length; ++i)
            text += ZvString::fromUtf8(pieces[pick(int(sizeof(pieces) / sizeof(pieces[0])))]);
        return text;
    };
    Catalog catalog;
    static const char *const languages[] = { "ru", "de", "ja", "", "C" };
    catalog.setLanguageCode(zs(languages[pick(5)]));
    if (pick(3) == 0)
        catalog.setDependencies({ zs("base_x"), randomText(2) });
    for (int i = 0; i < count; ++i) {
        CatalogMessage m;
        m.setContext(pick(3) ? randomText(1) : ZvString());
        m.setSourceText(randomText(3));
        // Three of four comments are empty but not null, so messages that differ in the comment
        // alone meet their bare sibling often.
        m.setComment(pick(4) ? ZvString(ZvLatin1String("")) : randomText(1));
        if (pick(3) == 0)
            m.setId(randomText(2));
        m.setType(CatalogMessage::Type(pick(4)));
        // Four of five messages have a single form; the others have none to three. Any number but
        // one is marked plural on the next line, and a single form is now and then too.
        const int forms = pick(5) == 0 ? pick(4) : 1;
        m.setPlural(forms != 1 || pick(6) == 0);
        ZvStringList translations;
        for (int f = 0; f < forms; ++f)
            translations.append(pick(6) == 0 ? ZvString() : randomText(3));
        m.setTranslations(translations);
        catalog.append(m);
    }
    return catalog;
}

// Glues the pieces in list order, with explicit sizes because they hold zero bytes.
std::string joined(const ZvList<ZvByteArray> &parts)
{
    std::string out;
    for (const ZvByteArray &part : parts)
        out.append(part.constData(), size_t(part.size()));
    return out;
}

// compileZvm, which lets go of the catalog's messages as it goes and gives
// the file in pieces, writes what saveZvm writes, with the same messages.
TEST(ZvmFormatTest, CompiledPartsAreWhatTheSaverWrites)
{
    std::mt19937 random(20261227);
    for (int round = 0; round < 600; ++round) {
        // From 0 to 59 messages, so empty catalogs are covered as well.
        const Catalog catalog = randomCatalog(random, int(random() % 60));
        ConversionOptions options;
        options.saveMode = int(random() % 2);
        options.idBased = random() % 4 == 0;
        options.ignoreUnfinished = random() % 3 == 0;
        if (random() % 3 == 0)
            options.untranslatedPrefix = zs(random() % 2 ? "~" : "");
        options.verbose = random() % 2 == 0;
        // Copied before either call, because each call adds its reports to the options it is
        // given. Both then start from the same state and their error texts can be compared.
        ConversionOptions savedOptions = options;
        const std::string saved = save(catalog, savedOptions);

        Catalog consumed = catalog; // shares the messages until it lets go of them
        ZvList<ZvByteArray> parts;
        ASSERT_TRUE(compileZvm(std::move(consumed), options, &parts));
        ASSERT_EQ(joined(parts), saved) << "round " << round;
        EXPECT_EQ(str(options.errorText()), str(savedOptions.errorText())) << "round " << round;
        // The catalog handed over must be empty afterwards, which shows that the compiler really
        // let go of the messages.
        EXPECT_EQ(consumed.messageCount(), 0);
        // The catalog this was copied from is untouched.
        EXPECT_EQ(joined(parts), save(catalog, savedOptions)) << "round " << round;
    }
}

// The sibling test (a message with a context and a comment keeps the
// comment where the same message without one is there too) is asked only
// when such a message exists; the answer must not depend on the order.
TEST(ZvmFormatTest, CommentKeptBesideItsBareSibling)
{
    for (bool bareFirst : { true, false }) {
        Catalog catalog;
        catalog.setLanguageCode(zs("de"));
        CatalogMessage bare = message("Main", "Open", "", "auf");
        CatalogMessage noted = message("Main", "Open", "verb", "\xc3\xb6""ffne");
        // In the second round the commented message comes first, so its sibling is not yet known
        // when the catalog is read in order.
        catalog.append(bareFirst ? bare : noted);
        catalog.append(bareFirst ? noted : bare);
        ConversionOptions options;
        Catalog loaded;
        ConversionOptions readOptions;
        ASSERT_TRUE(load(loaded, save(catalog, options), readOptions));
        ZvStringList all;
        for (int i = 0; i < loaded.messageCount(); ++i)
            all.append(loaded.message(i).comment() + zs("=") + loaded.message(i).translation());
        all.sort();
        EXPECT_EQ(all, (ZvStringList{ zs("=auf"), ZvString::fromUtf8("verb=\xc3\xb6""ffne") })) << bareFirst;
    }
}


// The releaser's exact-size UTF-8 is the general conversion's, lone
// surrogates (which that replaces) included: random texts of units at the
// edges of each length of encoding, pairs, and surrogates alone.
TEST(ZvmFormatTest, KeyBytesAreTheUtf8OfTheText)
{
    // Pairs of neighbours mark the borders: 0x7f is the last unit of one byte and 0x80 the first
    // of two, 0x7ff the last of two and 0x800 the first of three. 0xd7ff and 0xe000 lie just
    // outside the surrogates.
    static const ushort units[] = { 0x0, 0x41, 0x7f, 0x80, 0xe9, 0x7ff, 0x800, 0x416, 0xd7ff, 0xe000,
                                    0xfeff, 0xfffd, 0xffff, 0xd83d, 0xde00, 0xdbff, 0xdfff, 0xdc00 };
    std::mt19937 random(27);
    int general = 0;
    for (int round = 0; round < 20000; ++round) {
        ZvString text;
        const int length = int(random() % 7);
        for (int i = 0; i < length; ++i) {
            // A third of the steps add a high and a low surrogate in the right order, which encode
            // to four bytes. Single units from the table may also meet as a pair by chance.
            if (random() % 3 == 0) {
                text += ZvChar(ushort(0xd800 + random() % 0x400));
                text += ZvChar(ushort(0xdc00 + random() % 0x400));
            } else {
                text += ZvChar(units[random() % (sizeof(units) / sizeof(units[0]))]);
            }
        }
        const ZvByteArray bytes = Releaser::toBytes(text);
        // The empty text is handled apart because the result must be empty but not null, as the
        // last assertion in the loop demands.
        const ZvByteArray expected = text.isEmpty() ? ZvByteArray("") : text.toUtf8();
        ASSERT_EQ(std::string(bytes.constData(), size_t(bytes.size())),
                  std::string(expected.constData(), size_t(expected.size())))
            << round;
        ASSERT_FALSE(bytes.isNull());
        // Adds one for each text with a replaced surrogate. A question mark can come from nowhere
        // else: it is not among the units, and pairs encode to bytes above 0x7f.
        general += bytes.contains('?');
    }
    EXPECT_GT(general, 1000); // the lone surrogates came often enough
}


// The releaser's first-wins table against a sorted map: thousands of keys,
// many of them again (a later one loses) and many with the bare-key
// fall-back, so that the table grows many times between repeats.
TEST(ZvmFormatTest, FirstKeyWinsAcrossTableGrowth)
{
    // Different draws can give the same text, such as "a" and "b" against "ab", or the empty part
    // added to any other, which raises the number of repeated keys.
    static const char *const parts[] = { "", "a", "b", "ab", "\xd0\xb6", "x y" };
    const auto text = [](std::mt19937 &random, int most) {
        std::string t;
        const int n = int(random() % uint(most + 1));
        for (int i = 0; i < n; ++i)
            t += parts[random() % (sizeof(parts) / sizeof(parts[0]))];
        return t;
    };
    std::mt19937 random(72);
    for (int round = 0; round < 4; ++round) {
        Releaser releaser(zs("de"));
        std::map<std::tuple<std::string, std::string, std::string>, std::string> model;
        // 500, 2000, 3500 and 5000 messages.
        const int count = 500 + 1500 * round;
        for (int i = 0; i < count; ++i) {
            const std::string context = text(random, 2), source = text(random, 4), comment = text(random, 1);
            const bool keepComment = random() % 3 != 0;
            // The number makes each translation unique, so it tells which of several messages with
            // the same key was kept.
            const std::string translation = "t" + std::to_string(i);
            // emplace() changes nothing when the key exists. With keepComment false, a first (c,
            // s, note) is stored as (c, s) without a comment, a second one falls through to the
            // full key, and a third finds both taken and is lost. With keepComment true the bare
            // key is not tried.
            if (!keepComment && model.emplace(std::make_tuple(context, source, std::string()), translation).second) {
                // the bare key was free: taken under it
            } else {
                model.emplace(std::make_tuple(context, source, comment), translation);
            }
            CatalogMessage m;
            m.setContext(ZvString::fromUtf8(context.c_str()));
            m.setSourceText(ZvString::fromUtf8(source.c_str()));
            m.setComment(ZvString::fromUtf8(comment.c_str()));
            releaser.addMessage(m, { zs(translation.c_str()) }, keepComment);
        }
        // Mode 0, since mode 1 may leave out texts of records that share a hash, and the keys
        // could then not be read back for the comparison.
        releaser.squeeze(0);
        Catalog catalog;
        ASSERT_TRUE(loadReleased(releaser, catalog));
        std::map<std::tuple<std::string, std::string, std::string>, std::string> read;
        for (int i = 0; i < catalog.messageCount(); ++i) {
            const CatalogMessage &m = catalog.message(i);
            read.emplace(std::make_tuple(str(m.context()), str(m.sourceText()), str(m.comment())),
                         str(m.translation()));
        }
        // The count is checked apart from the contents: read is a map and would hide a key that
        // was written twice.
        ASSERT_EQ(catalog.messageCount(), int(model.size())) << round;
        EXPECT_TRUE(read == model) << round;
    }
}

} // namespace
