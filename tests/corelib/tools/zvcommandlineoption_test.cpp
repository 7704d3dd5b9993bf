/*
 * Tests the description of one command line option: which names it accepts, what its fields hold
 * by default, and how copies share and separate. Refused names are reported as warnings on
 * standard error and left out, while the option object itself still comes into being. The tests
 * therefore compare both the exact warning text and the names that remain.
 */
#include "tools/zvcommandlineoption.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string utf8(const ZvString &s)
{
    return std::string(s.toUtf8().constData());
}

std::string joined(const ZvStringList &list)
{
    return utf8(list.join(ZvLatin1String("|")));
}

TEST(ZvCommandLineOptionTest, NameCheck)
{
    // kept is the surviving names joined by '|', and warnings is the complete error output. A name
    // breaking several rules is reported once: "-a=b" brings the dash warning and no word about
    // the '='.
    struct Case
    {
        const char *label;
        ZvStringList names;
        const char *kept;
        std::string warnings;
    } const cases[] = {
        { "dash", { "-v" }, "", "ZvCommandLineOption: Option names cannot start with a '-'\n" },
        { "slash", { "/x" }, "", "ZvCommandLineOption: Option names cannot start with a '/'\n" },
        { "equals", { "a=b" }, "", "ZvCommandLineOption: Option names cannot contain a '='\n" },
        { "empty", { "" }, "", "ZvCommandLineOption: Option names cannot be empty\n" },
        { "first rule only", { "-a=b" }, "", "ZvCommandLineOption: Option names cannot start with a '-'\n" },
        { "order kept", { "a", "", "c" }, "a|c", "ZvCommandLineOption: Option names cannot be empty\n" },
        { "no names", {}, "", "ZvCommandLineOption: Options must have at least one name\n" },
        { "fine", { "v", "verbose", "x-y" }, "v|verbose|x-y", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Capturing has to begin before the constructor runs, since the names are checked there.
        testing::internal::CaptureStderr();
        const ZvCommandLineOption option(c.names);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warnings);
        EXPECT_EQ(joined(option.names()), c.kept);
    }
    testing::internal::CaptureStderr();
    // The single-name constructor applies the same check. With its one name refused the option has
    // no names, yet it keeps its description.
    const ZvCommandLineOption one(ZvString("-x"), ZvString("described"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ZvCommandLineOption: Option names cannot start with a '-'\n");
    EXPECT_TRUE(one.names().isEmpty());
    EXPECT_EQ(utf8(one.description()), "described");
}

TEST(ZvCommandLineOptionTest, FieldsAndDefaults)
{
    const ZvCommandLineOption plain(ZvString("o"));
    EXPECT_TRUE(plain.valueName().isEmpty());
    EXPECT_TRUE(plain.description().isEmpty());
    EXPECT_TRUE(plain.defaultValues().isEmpty());
    EXPECT_EQ(plain.flags(), 0);

    const ZvCommandLineOption full(ZvStringList{ "o", "output" }, "Write here.", "file", "out.txt");
    EXPECT_EQ(joined(full.names()), "o|output");
    EXPECT_EQ(utf8(full.valueName()), "file");
    EXPECT_EQ(utf8(full.description()), "Write here.");
    EXPECT_EQ(joined(full.defaultValues()), "out.txt");

    const ZvCommandLineOption noDefault(ZvString("o"), "d", "file", ZvString(""));
    EXPECT_TRUE(noDefault.defaultValues().isEmpty());

    ZvCommandLineOption option(ZvString("x"));
    option.setDefaultValue(ZvString("x"));
    EXPECT_EQ(joined(option.defaultValues()), "x");
    // A null string takes the default away again instead of adding an entry to the list.
    option.setDefaultValue(ZvString());
    EXPECT_TRUE(option.defaultValues().isEmpty());
    option.setFlags(ZvCommandLineOption::AttachedShortValue);
    EXPECT_EQ(option.flags(), 2);
}

TEST(ZvCommandLineOptionTest, CopyOnWrite)
{
    ZvCommandLineOption first(ZvString("a"), "first");
    ZvCommandLineOption copy = first;
    // The first setter has to separate copy from first; without that, the new description would
    // show up in both. Names that were not changed stay equal.
    copy.setDescription(ZvString("second"));
    copy.setValueName(ZvString("v"));
    EXPECT_EQ(utf8(first.description()), "first");
    EXPECT_TRUE(first.valueName().isEmpty());
    EXPECT_EQ(utf8(copy.description()), "second");
    EXPECT_EQ(joined(copy.names()), "a");

    ZvCommandLineOption assigned(ZvString("b"));
    assigned = first;
    assigned = assigned; // self-assignment keeps the record alive
    // Changed after the assignment, so assigned must still read the old flags, 0.
    first.setFlags(2);
    EXPECT_EQ(assigned.flags(), 0);
    EXPECT_EQ(utf8(assigned.description()), "first");
}

} // namespace
