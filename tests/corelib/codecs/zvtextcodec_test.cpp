/*
 * Checks how codecs are found by name, number and locale, and how they are registered and removed.
 * The registry, with its list of codecs and its cache of names, is shared by the whole process, so
 * tests that run in the parent allow for what others have left in it. The choice of the locale
 * codec, the teardown and the first use of the registry need a process of their own. Those tests
 * run in death-test children, which report through their exit code and the text they write to
 * stderr.
 */
#include "codecs/zvtextcodec.h"
#include "codecs/zvtextcodec_p.h"
#include "codectestutil.h"
#include "../threadsatonce.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <functional>
#include <locale.h>
#include <vector>

using namespace codectest;

namespace {

// The order is part of what is tested: it is the order in which the registry holds the built-ins.
const char *const builtinNames[] = { "UTF-8",    "ISO-8859-1", "ISO-8859-15", "UTF-32LE", "UTF-32BE",
                                     "UTF-32",   "UTF-16LE",   "UTF-16BE",    "UTF-16" };

TEST(ZvTextCodecTest, BuiltinsInSearchOrder)
{
    // The lookup comes first so that the registry is there when its list is read below.
    ASSERT_NE(ZvTextCodec::codecForMib(106), nullptr);
    std::vector<std::string> names;
    for (ZvTextCodec *c : ZvCodecRegistry::instance()->codecs)
        names.push_back(str(c->name()));
    // Codecs made by other tests of this process come first; the nine
    // built-ins are the last, in this order.
    ASSERT_GE(names.size(), 9u);
    const std::vector<std::string> tail(names.end() - 9, names.end());
    EXPECT_EQ(tail, std::vector<std::string>(std::begin(builtinNames), std::end(builtinNames)));
}

TEST(ZvTextCodecTest, NamesAndMibNumbers)
{
    struct Case
    {
        const char *name;
        int mib;
    } const cases[] = {
        { "UTF-8", 106 },      { "UTF-16", 1015 },     { "UTF-16BE", 1013 }, { "UTF-16LE", 1014 },
        { "UTF-32", 1017 },    { "UTF-32BE", 1018 },   { "UTF-32LE", 1019 }, { "ISO-8859-1", 4 },
        { "ISO-8859-15", 111 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZvTextCodec *byName = codec(c.name);
        ASSERT_NE(byName, nullptr);
        EXPECT_EQ(str(byName->name()), c.name);
        EXPECT_EQ(byName->mibEnum(), c.mib);
        // The same object is expected, not just an equal one: name and number lead to a single
        // codec.
        EXPECT_EQ(ZvTextCodec::codecForMib(c.mib), byName);
    }
    EXPECT_EQ(ZvTextCodec::codecForMib(3), nullptr);
    EXPECT_EQ(ZvTextCodec::codecForMib(-1), nullptr);
    // With no aliases listed, spellings such as "utf8" can only be found through the loose
    // comparison of names.
    EXPECT_TRUE(codec("UTF-8")->aliases().isEmpty());
}

TEST(ZvTextCodecTest, NameMatching)
{
    struct Case
    {
        const char *asked;
        const char *found; // null: no codec
    } const cases[] = {
        { "utf8", "UTF-8" },
        { "Utf-8", "UTF-8" },
        { "UTF_8", "UTF-8" },
        { "utf-8", "UTF-8" },
        { "ISO 8859-1", "ISO-8859-1" },
        { "iso8859-1", "ISO-8859-1" },
        { "latin-1", "ISO-8859-1" },
        { "CP819", "ISO-8859-1" },
        { "ibm819", "ISO-8859-1" },
        { "iso-ir-100", "ISO-8859-1" },
        { "csISOLatin1", "ISO-8859-1" },
        { "ISO8859-15", "ISO-8859-15" },
        { "latin9", "ISO-8859-15" },
        // Searched after its BE and LE variants, yet not matched by them.
        { "UTF-16", "UTF-16" },
        { "utf16le", "UTF-16LE" },
        { "UTF-32", "UTF-32" },
        { "ANSI_X3.4-1968", nullptr },
        { "UTF-", nullptr },
        { "UTF-88", nullptr },
        { "ISO-8859-2", nullptr },
        { "--", nullptr },
        { "", nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asked);
        ZvTextCodec *found = codec(c.asked);
        if (!c.found) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(str(found->name()), c.found);
        // The second lookup comes from the cache.
        EXPECT_EQ(codec(c.asked), found);
        // The cache is keyed by the spelling that was asked for, so "utf8" and "UTF_8" get entries
        // of their own for the same codec.
        EXPECT_EQ(ZvCodecRegistry::instance()->codecsByName.value(ZvByteArray(c.asked)), found);
    }
    EXPECT_EQ(ZvTextCodec::codecForName(ZvByteArray()), nullptr);
}

TEST(ZvTextCodecTest, NameMatchRule)
{
    // Case and punctuation do not count, but letters and digits must agree to the end:
    // "ISO-8859-1" is no match for "ISO-8859-15". Two empty names match under this rule, although
    // a lookup of the empty name finds no codec.
    struct Case
    {
        const char *candidate;
        const char *requested;
        bool match;
    } const cases[] = {
        { "UTF-8", "utf8", true },         { "ISO-8859-1", "ISO-8859-15", false },
        { "ISO-8859-15", "ISO-8859-1", false }, { "latin1", "LATIN1", true },
        { "\xC9T\xC9", "\xE9t\xE9", true }, // Latin-1 case folding
        { "a.b", "a b", true },           { "ab", "a", false },
        { "", "", true },                   { "x", "", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.candidate) + " / " + c.requested);
        EXPECT_EQ(codecNameMatch(ZvByteArray(c.candidate), ZvByteArray(c.requested)), c.match);
    }
}

TEST(ZvTextCodecTest, MibLookupsShareTheNameCache)
{
    ZvTextCodec *utf8 = ZvTextCodec::codecForMib(106);
    ASSERT_NE(utf8, nullptr);
    // Lookups by number are stored in the same table under a made-up name, "MIB: 106" for 106.
    EXPECT_EQ(ZvCodecRegistry::instance()->codecsByName.value(ZvByteArray("MIB: 106")), utf8);
    EXPECT_EQ(ZvTextCodec::codecForMib(106), utf8);
}

// A codec of the test, to see registration and removal.
class TestCodec : public ZvTextCodec
{
public:
    ZvByteArray name() const override { return ZvByteArray("x-test"); }
    ZvList<ZvByteArray> aliases() const override
    {
        ZvList<ZvByteArray> list;
        list.append(ZvByteArray("UTF-8")); // shadows the built-in while it lives
        return list;
    }
    // The number of the built-in UTF-8 codec, so a lookup by number could also end at this codec
    // while it lives.
    int mibEnum() const override { return 106; }
    ZvString convertToUnicode(const char *, int, ConverterState *) const override { return ZvString("t"); }
    ZvByteArray convertFromUnicode(const ZvChar *, int, ConverterState *) const override { return ZvByteArray("t"); }
};

TEST(ZvTextCodecTest, NewCodecsComeFirstAndLeaveNoTrace)
{
    // Also puts the spelling "UTF-8" into the cache, on which the lookup after the registration
    // below depends.
    ZvTextCodec *builtin = codec("UTF-8");
    ASSERT_NE(builtin, nullptr);
    // Constructing the codec is enough to register it, at the front of the list.
    TestCodec *mine = new TestCodec;
    EXPECT_EQ(ZvCodecRegistry::instance()->codecs.first(), mine);
    EXPECT_EQ(codec("x-test"), mine);
    EXPECT_EQ(codec("utf_8"), mine); // new name: the list is walked, the test codec is first
    EXPECT_EQ(codec("UTF-8"), builtin); // cached before
    ZvTextCodec::installLocaleCodec(mine);
    // Deleting must clear the list, the locale codec and the cached names. If "x-test" or "utf_8"
    // stayed in the cache, the lookups below would return a pointer to a deleted object.
    delete mine;
    EXPECT_EQ(ZvTextCodec::installedLocaleCodec(), nullptr);
    EXPECT_EQ(codec("x-test"), nullptr);
    // The name is searched again and now reaches the built-in, which the test codec had hidden.
    EXPECT_EQ(codec("utf_8"), builtin);
    EXPECT_EQ(ZvTextCodec::codecForMib(106), builtin);
}

TEST(ZvTextCodecTest, WholeBufferConveniences)
{
    ZvTextCodec *utf16 = codec("UTF-16LE");
    const ZvString text = ZvString::fromUtf8("A\xE2\x82\xAC");
    // The expected bytes are FF FE 41 00 AC 20. The literal is split after \xFE because the "A"
    // would otherwise be read as another hex digit, and the length is given because of the zero
    // byte.
    EXPECT_EQ(hex(str(utf16->fromUnicode(ZvStringView(text)))), hex(std::string("\xFF\xFE" "A\0\xAC\x20", 6)));
    EXPECT_EQ(u16(utf16->toUnicode(ZvByteArray("\xFF\xFE" "A\0", 4))), u"A");
    // The UTF-8 encoder writes no mark without a state.
    EXPECT_EQ(str(codec("UTF-8")->fromUnicode(ZvStringView(text))), "A\xE2\x82\xAC");
}

TEST(ZvTextCodecTest, ConverterStateRelease)
{
    // Static, so that the lambda can count without a capture; only a lambda without captures
    // converts to a plain function pointer.
    static int released = 0;
    {
        // The inner block ends the life of the state, and its destructor has to call the release
        // function exactly once.
        ZvTextCodec::ConverterState state;
        state.privateData = std::malloc(8);
        ZvTextCodec::setCustomRelease(&state, [](ZvTextCodec::ConverterState *s) {
            ++released;
            std::free(s->privateData); // the function owns the release now
        });
        EXPECT_TRUE(state.flags & ZvTextCodec::CustomRelease);
    }
    EXPECT_EQ(released, 1);
}

// ---- the locale codec, chosen once per process: each case in a new process ----

class ZvLocaleCodecTest : public ::testing::Test
{
protected:
    // The threadsafe style starts the test program anew for the child. A plain fork would inherit
    // the registry and the locale codec that earlier tests have already set up.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Runs in a fresh process: sets the environment, prints the codec's name.
[[noreturn]] void printLocaleCodec(const char *lcAll, const char *lcCtype, const char *lang)
{
    // A null value removes the variable, so nothing from the environment of the test run gets into
    // the case.
    const auto set = [](const char *name, const char *value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    set("LC_ALL", lcAll);
    set("LC_CTYPE", lcCtype);
    set("LANG", lang);
    ZvTextCodec *c = ZvTextCodec::codecForLocale();
    // Chosen once: later changes do not count.
    setenv("LC_ALL", "en_US.UTF-16", 1);
    // Goes to stderr because that is the stream death tests match. A different codec on the second
    // call adds " changed", which the anchored patterns reject.
    std::fprintf(stderr, "[%s]%s\n", c ? c->name().constData() : "null",
                 ZvTextCodec::codecForLocale() == c ? "" : " changed");
    std::exit(0);
}

TEST_F(ZvLocaleCodecTest, FromTheEnvironment)
{
    // LC_ALL is asked before LC_CTYPE and LC_CTYPE before LANG, and a value of "C" passes on to
    // the next. "@euro" selects ISO-8859-15 even after ".UTF-8", while "@foo" is just cut off. A
    // value without a dot is tried as a codec name, and where nothing fits the result is
    // ISO-8859-1.
    struct Case
    {
        const char *label;
        const char *lcAll;
        const char *lcCtype;
        const char *lang;
        const char *expected;
    } const cases[] = {
        { "LANG after the dot", nullptr, "C", "en_US.UTF-8", "\\[UTF-8\\]" },
        { "LC_ALL wins", "de_DE.ISO-8859-1", nullptr, "en_US.UTF-8", "\\[ISO-8859-1\\]" },
        { "LC_ALL C passes on", "C", "fr_FR.utf8", "en_US.ISO-8859-15", "\\[UTF-8\\]" },
        { "@euro alone", nullptr, nullptr, "de_DE@euro", "\\[ISO-8859-15\\]" },
        { "@euro overrides", nullptr, nullptr, "en_US.UTF-8@euro", "\\[ISO-8859-15\\]" },
        { "code set before @", nullptr, nullptr, "xx.ISO8859-15@foo", "\\[ISO-8859-15\\]" },
        { "nothing set", nullptr, nullptr, nullptr, "\\[ISO-8859-1\\]" },
        { "unknown code set", nullptr, nullptr, "en_US.KOI8-R", "\\[ISO-8859-1\\]" },
        { "a bare codec name", nullptr, nullptr, "UTF-16", "\\[UTF-16\\]" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EXIT(printLocaleCodec(c.lcAll, c.lcCtype, c.lang), ::testing::ExitedWithCode(0),
                    std::string("^") + c.expected + "\n$");
    }
}

TEST_F(ZvLocaleCodecTest, TheCLibraryCodeSetComesFirst)
{
    // Asks for the locale without setting it, so the parent keeps its own and the test can be
    // skipped where it is not installed.
    locale_t probe = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    if (!probe)
        GTEST_SKIP() << "no C.UTF-8 locale";
    freelocale(probe);
    // The code set names a codec, so the environment (and its "@euro") is
    // not looked at.
    EXPECT_EXIT(
        {
            std::setlocale(LC_CTYPE, "C.UTF-8");
            printLocaleCodec(nullptr, nullptr, "de_DE@euro");
        },
        ::testing::ExitedWithCode(0), "^\\[UTF-8\\]\n$");
}

TEST_F(ZvLocaleCodecTest, RegistrationCallAndTeardown)
{
    // Each check leaves with a code of its own, from 2 to 8, so the exit status of a failed run
    // names the step. The same two bytes C3 A9 are read as two Latin-1 characters before the
    // locale codec is installed and as the single U+00E9 after it. Once the registry is torn down
    // the lookups must return null and not build a new one.
    EXPECT_EXIT(
        {
            setenv("LANG", "en_US.UTF-8", 1);
            unsetenv("LC_ALL");
            unsetenv("LC_CTYPE");
            if (ZvTextCodec::installedLocaleCodec())
                std::exit(2);
            // Before the call: Latin-1.
            if (ZvString::fromLocal8Bit("\xC3\xA9").size() != 2)
                std::exit(3);
            ZvTextCodec::installLocaleCodec();
            if (ZvTextCodec::installedLocaleCodec() != ZvTextCodec::codecForName(ZvByteArray("UTF-8")))
                std::exit(4);
            if (ZvString::fromLocal8Bit("\xC3\xA9") != ZvString(ZvChar(0xE9)))
                std::exit(5);
            if (ZvString(ZvChar(0x20AC)).toLocal8Bit() != ZvByteArray("\xE2\x82\xAC"))
                std::exit(6);
            // Teardown by hand, as at exit: Latin-1 again, and no lookups.
            ZvCodecRegistry::instance()->~ZvCodecRegistry();
            if (ZvCodecRegistry::instance() || ZvTextCodec::installedLocaleCodec()
                || ZvTextCodec::codecForName(ZvByteArray("UTF-8")) || ZvTextCodec::codecForMib(106)
                || ZvTextCodec::codecForLocale())
                std::exit(7);
            if (ZvString(ZvChar(0xE9)).toLocal8Bit() != ZvByteArray("\xE9"))
                std::exit(8);
            std::_Exit(0); // the registry's own destructor must not run a second time
        },
        ::testing::ExitedWithCode(0), "");
}

// ---- the registry's first use by several threads at once: each round in a new process ----

using ZvCodecFirstUseTest = ZvLocaleCodecTest;

// Runs in a fresh process: threads released together make the registry's
// first lookups, each starting with a different one. Prints how many codecs
// the registry holds and whether every thread found the same ones.
[[noreturn]] void firstLookupsAtOnce()
{
    const std::function<ZvTextCodec *()> lookups[] = {
        [] { return ZvTextCodec::codecForMib(106); },
        [] { return ZvTextCodec::codecForName(ZvByteArray("utf16")); },
        [] { return ZvTextCodec::codecForLocale(); },
        [] { return ZvTextCodec::codecForName(ZvByteArray("ISO 8859-15")); },
        [] { return ZvTextCodec::codecForMib(4); },
        [] { return ZvTextCodec::codecForName(ZvByteArray("UTF-32BE")); },
    };
    constexpr int lookupCount = int(std::size(lookups));
    constexpr int threadCount = 8;
    // Sized before the threads start, and each thread writes only to its own row, so no lock is
    // needed.
    std::vector<std::vector<ZvTextCodec *>> found(threadCount, std::vector<ZvTextCodec *>(lookupCount));
    threadtest::runOnThreadsAtOnce(threadCount, [&](int t) {
        for (int i = 0; i < lookupCount; ++i) {
            // Thread 2 runs the lookups in the order 2, 3, 4, 5, 0, 1. With eight threads and six
            // lookups, threads 6 and 7 start with the same ones as threads 0 and 1.
            const int which = (t + i) % lookupCount;
            found[size_t(t)][size_t(which)] = lookups[which]();
        }
    });
    bool same = true;
    for (const std::vector<ZvTextCodec *> &one : found)
        same = same && one == found[0];
    // Rows that agree could still agree on null, so the first one is also checked for missing
    // codecs.
    for (ZvTextCodec *codec : found[0])
        same = same && codec;
    std::fprintf(stderr, "%d codecs%s\n", int(ZvCodecRegistry::instance()->codecs.size()),
                 same ? "" : ", the threads found different ones");
    std::exit(0);
}

TEST_F(ZvCodecFirstUseTest, FirstLookupsFromThreadsAtOnce)
{
    // Threads meet in the first lookup only by chance, and a process has just one first use, hence
    // many rounds with a new child for each.
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // The child has made no codecs of its own, so the count is exactly the nine built-ins; a
        // list filled twice would show more.
        EXPECT_EXIT(firstLookupsAtOnce(), ::testing::ExitedWithCode(0), "^9 codecs\n$");
    }
}

} // namespace
