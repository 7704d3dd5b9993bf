/*
 * Exercises the process-wide side of the application object: its name, arguments, version,
 * executable directory and translations. Arguments supplies a vector that the application may
 * shorten in place, while utf8 and joined turn results into std::string for comparison. Each
 * application lives only within its own scope, but the version can be set without one, and
 * translators are installed here without one.
 */
#include "io/zvfileinfo.h"
#include "kernel/zvcoreapplication.h"
#include "kernel/zvtranslator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string utf8(const ZvString &s)
{
    return std::string(s.toUtf8().constData());
}

std::string joined(const ZvStringList &list)
{
    return utf8(list.join(ZvLatin1String("|")));
}

// An argument vector the application may change in place.
struct Arguments
{
    // The pointers lead into the strings held by storage, so storage must be complete before they
    // are taken. A copied Arguments would still point into the original's strings.
    explicit Arguments(std::vector<std::string> args) : storage(std::move(args))
    {
        for (std::string &a : storage)
            pointers.push_back(a.data());
        // As in main, a null entry follows the last argument and is not counted in argc.
        pointers.push_back(nullptr);
        argc = int(storage.size());
    }
    std::vector<std::string> storage;
    std::vector<char *> pointers;
    // The application takes this by reference and lowers it when it removes entries.
    int argc;
};

TEST(ZvCoreApplicationTest, NameAndFrameworkArguments)
{
    // The debugger option is removed with one or two dashes, and its value goes too, whether
    // joined by "=" or given as the next entry. As the last entry without a value it stays, as do
    // three dashes, no dash or a longer name. The name is what follows the last slash, so "dir/"
    // gives an empty one.
    struct Case
    {
        std::vector<std::string> argv;
        const char *name;
        const char *arguments;
    } const cases[] = {
        { { "/usr/bin/reflgen", "-o", "x" }, "reflgen", "/usr/bin/reflgen|-o|x" },
        { { "tool" }, "tool", "tool" },
        { { "dir/" }, "", "dir/" },
        { { "t", "-zvmljsdebugger=port:1", "a" }, "t", "t|a" },
        { { "t", "--zvmljsdebugger", "port:1", "a" }, "t", "t|a" },
        { { "t", "--zvmljsdebugger=port:1" }, "t", "t" },
        { { "t", "a", "-zvmljsdebugger" }, "t", "t|a|-zvmljsdebugger" },
        { { "t", "---zvmljsdebugger=x" }, "t", "t|---zvmljsdebugger=x" },
        { { "t", "-zvmljsdebuggerx" }, "t", "t|-zvmljsdebuggerx" },
        { { "t", "zvmljsdebugger=1" }, "t", "t|zvmljsdebugger=1" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argv[0] + " " + std::to_string(c.argv.size()));
        Arguments args(c.argv);
        ZvCoreApplication app(args.argc, args.pointers.data());
        EXPECT_EQ(utf8(ZvCoreApplication::applicationName()), c.name);
        EXPECT_EQ(joined(ZvCoreApplication::arguments()), c.arguments);
        EXPECT_EQ(args.argc, ZvCoreApplication::arguments().size());
        // Removal must leave the vector terminated: { "t", "--zvmljsdebugger", "port:1", "a" }
        // shrinks from 4 to 2, so pointers[2] has to be null.
        if (args.argc < int(c.argv.size())) {
            EXPECT_EQ(args.pointers[size_t(args.argc)], nullptr);
        }
        EXPECT_EQ(ZvCoreApplication::instance(), &app);
    }
    // The last application was destroyed at the end of its loop pass, which must clear the
    // instance pointer.
    EXPECT_EQ(ZvCoreApplication::instance(), nullptr);
}

TEST(ZvCoreApplicationTest, NullEntriesAreDropped)
{
    char a0[] = "t", a2[] = "b";
    char *argv[] = { a0, nullptr, a2, nullptr };
    // Counts the hole at index 1 but not the terminator; dropping the hole brings it to 2.
    int argc = 3;
    ZvCoreApplication app(argc, argv);
    EXPECT_EQ(argc, 2);
    EXPECT_EQ(joined(ZvCoreApplication::arguments()), "t|b");
}

TEST(ZvCoreApplicationTest, MissingArguments)
{
    // With no arguments at all, argc stays 0 while arguments() still returns one empty entry, so
    // the two counts differ here.
    int argc = 0;
    ZvCoreApplication app(argc, nullptr);
    EXPECT_EQ(argc, 0);
    EXPECT_TRUE(ZvCoreApplication::applicationName().isEmpty());
    const ZvStringList args = ZvCoreApplication::arguments();
    ASSERT_EQ(args.size(), 1);
    EXPECT_TRUE(args.first().isEmpty());
}

TEST(ZvCoreApplicationTest, ArgumentsNeedAnApplication)
{
    // Relies on no application being alive, since the warning is given only without one.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(ZvCoreApplication::arguments().isEmpty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ZvCoreApplication::arguments: Please instantiate the ZvApplication object first\n");
}

TEST(ZvCoreApplicationTest, Version)
{
    ZvCoreApplication::setApplicationVersion(ZvString("5.15.8"));
    {
        Arguments args({ "t" });
        ZvCoreApplication app(args.argc, args.pointers.data());
        EXPECT_EQ(utf8(ZvCoreApplication::applicationVersion()), "5.15.8"); // set before construction
        ZvCoreApplication::setApplicationVersion(ZvString());
        EXPECT_TRUE(ZvCoreApplication::applicationVersion().isEmpty());
    }
    ZvCoreApplication::setApplicationVersion(ZvString("1"));
    // Replaces "1" before the application is built, so the later check sees this last value.
    ZvCoreApplication::setApplicationVersion(ZvString(""));
    Arguments args({ "t" });
    ZvCoreApplication app(args.argc, args.pointers.data());
    EXPECT_TRUE(ZvCoreApplication::applicationVersion().isEmpty());
}

TEST(ZvCoreApplicationTest, DirectoryOfTheExecutable)
{
    Arguments args({ "t" });
    ZvCoreApplication app(args.argc, args.pointers.data());
    const ZvString dir = ZvCoreApplication::applicationDirPath();
    ASSERT_TRUE(dir.startsWith(ZvChar('/')));
    // The test binary must keep the name corelib_kernel_test. argv[0] is just "t", so it gives no
    // hint of the directory.
    EXPECT_TRUE(ZvFileInfo(dir + ZvLatin1String("/corelib_kernel_test")).isFile()) << utf8(dir);
}

// Answers one text, with a mark of its own.
class OneTextTranslator : public ZvTranslator
{
public:
    // The translation is kept as a bare pointer and must outlive the translator; string literals
    // do.
    OneTextTranslator(const char *source, const char *translation) : m_source(source), m_translation(translation) {}
    ZvString translate(const char *, const char *sourceText, const char *, int) const override
    {
        // A null string means "not known here" and lets the search go on to the next translator. A
        // null source counts as empty, because std::string cannot be built from null.
        return std::string(sourceText ? sourceText : "") == m_source ? ZvString(m_translation) : ZvString();
    }
    bool isEmpty() const override { return false; }

private:
    std::string m_source;
    const char *m_translation;
};

TEST(ZvCoreApplicationTest, Translate)
{
    // A count of 3 replaces each %n, even with no translator installed, while -1 in the next check
    // leaves the marker alone.
    EXPECT_EQ(utf8(ZvCoreApplication::translate("c", "%n files, %n left", nullptr, 3)), "3 files, 3 left");
    EXPECT_EQ(utf8(ZvCoreApplication::translate("c", "%n files", nullptr, -1)), "%n files");
    EXPECT_EQ(utf8(ZvCoreApplication::translate("c", "caf\xC3\xA9")), "caf\xC3\xA9");
    const ZvString none = ZvCoreApplication::translate("c", nullptr);
    EXPECT_TRUE(none.isEmpty());

    const ZvTranslator empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.translate("c", "x", nullptr, -1).isNull());

    // Static because the test never removes them, so they must outlive this function.
    static OneTextTranslator older("Hello", "Hallo");
    static OneTextTranslator newer("Hello", "Servus");
    static OneTextTranslator counting("%n items", "%n Dinge");
    EXPECT_FALSE(ZvCoreApplication::installTranslator(nullptr));
    ASSERT_TRUE(ZvCoreApplication::installTranslator(&older));
    EXPECT_EQ(utf8(ZvCoreApplication::translate("c", "Hello")), "Hallo");
    ASSERT_TRUE(ZvCoreApplication::installTranslator(&newer));
    ASSERT_TRUE(ZvCoreApplication::installTranslator(&counting));
    EXPECT_EQ(utf8(ZvCoreApplication::translate("c", "Hello")), "Servus"); // newest first, past one without it
    // The translator is asked for the text with its marker, and the number goes into the answer:
    // "%n items" becomes "%n Dinge", then "2 Dinge".
    EXPECT_EQ(utf8(ZvCoreApplication::translate("c", "%n items", nullptr, 2)), "2 Dinge");
    EXPECT_EQ(utf8(ZvCoreApplication::translate("c", "Bye")), "Bye");
}

} // namespace
