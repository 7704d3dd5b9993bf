// The streaming XML writer: item sequences against the exact bytes and the
// warnings, escaping, and the units XML cannot hold.
#include "generators/xmloutput.h"

#include "serialization/zvtextstream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using Item = XmlOutputItem;

ZvString qs(const char *utf8)
{
    return ZvString::fromUtf8(utf8);
}

Item open(const char *name) { return openTagItem(qs(name)); }
// With no name this closes only the innermost open tag. A name closes everything above that tag
// and then the tag itself, so after A, B, C a close("B") ends C and B and leaves A open.
Item close(const char *name = "") { return Item(Item::ItemClose, qs(name)); }
// The word goes in the second slot with the name left empty; in the first slot it would ask for a
// tag called "all".
Item closeAll() { return Item(Item::ItemClose, ZvString(), qs("all")); }
Item attr(const char *name, const char *value) { return Item(Item::ItemAttribute, qs(name), qs(value)); }
Item attrTag(const char *name, const char *value) { return Item(Item::ItemAttributeTag, qs(name), qs(value)); }
Item value(const char *text) { return Item(Item::ItemValue, qs(text)); }
Item text(const char *t) { return Item(Item::ItemText, qs(t)); }
Item tagValue(const char *name, const char *v) { return Item(Item::ItemTagWithValue, qs(name), qs(v)); }
Item import(const char *name, const char *v) { return Item(Item::ItemImport, qs(name), qs(v)); }
Item declaration(const char *version, const char *encoding)
{
    return Item(Item::ItemDeclaration, qs(version), qs(encoding));
}

struct Written
{
    std::string bytes;
    std::string warnings;
    bool hasError = false;
    std::string error;
};

// Runs the items through a fresh writer. The nested scopes fix the order: the writer goes first
// and closes what is still open, then the captured warnings are fetched, then the stream goes, and
// only then is the buffer read.
Written write(const std::vector<Item> &items, XmlOutput::Conversion conversion = XmlOutput::XmlEscape,
              const char *indent = nullptr)
{
    Written w;
    ZvString buffer;
    {
        ZvTextStream stream(&buffer);
        // googletest allows one stderr capture at a time, so this has to be paired with
        // GetCapturedStderr() before the next call of write().
        testing::internal::CaptureStderr();
        {
            XmlOutput xml(stream, conversion);
            // A null indent keeps the writer's own unit, which the expected texts show to be a
            // tab.
            if (indent)
                xml.setIndentString(qs(indent));
            for (const Item &item : items)
                xml << item;
            // The error state belongs to the writer and has to be copied out while it still
            // exists.
            w.hasError = xml.hasError();
            w.error = xml.errorString().toUtf8().constData();
        }
        // Fetched after the writer's scope, so anything its destructor prints is part of the
        // comparison too.
        w.warnings = testing::internal::GetCapturedStderr();
    }
    w.bytes = buffer.toUtf8().constData();
    return w;
}

TEST(XmlOutput, ItemSequences)
{
    const struct
    {
        // An opened tag starts with its own line feed, hence the leading "\n" where no declaration
        // precedes it. attr() puts each attribute on a line one level deeper, while attrTag()
        // keeps it on the tag's line after a blank. value() also closes its tag: in A, T, value,
        // close the close() already ends A. Even an empty text() ends the start tag, so A becomes
        // "<A>" and "</A>" instead of "<A />".
        std::vector<Item> items;
        const char *expected;
    } cases[] = {
        { {}, "" },
        { { Item() }, "" },
        // The example document: no line feed after the declaration nor at the end.
        { { declaration("1.0", "utf-8"), open("Project"), attr("Name", "a&b"), open("Files"), close(), close() },
          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Project\n\tName=\"a&amp;b\">\n\t<Files />\n</Project>" },
        { { open("A") }, "\n<A />" },
        { { open("A"), open("B"), close(), close() }, "\n<A>\n\t<B />\n</A>" },
        { { open("T"), value("x<y") }, "\n<T>x&lt;y</T>" },
        { { open("T"), value("") }, "\n<T></T>" },
        { { open("A"), open("T"), value("v"), close() }, "\n<A>\n\t<T>v</T>\n</A>" },
        { { open("A"), tagValue("V", "") }, "\n<A>\n\t<V></V>\n</A>" },
        // The tag with value leaves the stack alone and keeps its name as given.
        { { tagValue("a&b", "1&2") }, "\n<a&b>1&amp;2</a&b>" },
        { { open("A"), tagValue("V", "x"), close() }, "\n<A>\n\t<V>x</V>\n</A>" },
        { { open("A"), attrTag("x", "1"), attrTag("y", "\"") }, "\n<A x=\"1\" y=\"&quot;\" />" },
        { { open("A"), attr("x", "1"), attr("y", "2") }, "\n<A\n\tx=\"1\"\n\ty=\"2\" />" },
        { { open("A"), text("") }, "\n<A>\n</A>" },
        { { open("A"), text("t") }, "\n<A>\n\tt\n</A>" },
        { { open("A"), text("l1\nl2") }, "\n<A>\n\tl1&#x0a;l2\n</A>" },
        { { open("A"), import("Project", "a&b<") }, "\n<A>\n\t<Import Project=\"a&b<\" />\n</A>" },
        { { open("A"), open("B"), open("C"), close("B") }, "\n<A>\n\t<B>\n\t\t<C />\n\t</B>\n</A>" },
        { { open("A"), open("B"), open("C"), closeAll() }, "\n<A>\n\t<B>\n\t\t<C />\n\t</B>\n</A>" },
        // The destructor closes whatever is still open.
        { { open("A"), open("B"), open("C") }, "\n<A>\n\t<B>\n\t\t<C />\n\t</B>\n</A>" },
        { { open("A"), close(), open("B") }, "\n<A />\n<B />" },
        { { declaration("1.0", "a\"b") }, "<?xml version=\"1.0\" encoding=\"a&quot;b\"?>" },
    };
    for (const auto &c : cases) {
        const Written w = write(c.items);
        EXPECT_EQ(w.bytes, c.expected);
        // The expected document is printed with a failure because the cases have no names of their
        // own.
        EXPECT_EQ(w.warnings, "") << c.expected;
        EXPECT_FALSE(w.hasError) << c.expected;
    }
}

TEST(XmlOutput, VerbatimAndIndentUnit)
{
    // Without escaping, a line feed in a text starts a new output line, and each line is indented
    // for the current level, here two tabs. With XmlEscape the same line feed becomes &#x0a; and
    // the text stays on one line.
    EXPECT_EQ(write({ open("A"), open("B"), text("l1\nl2") }, XmlOutput::Verbatim).bytes,
              "\n<A>\n\t<B>\n\t\tl1\n\t\tl2\n\t</B>\n</A>");
    EXPECT_EQ(write({ open("A"), attr("n", "<&>") }, XmlOutput::Verbatim).bytes, "\n<A\n\tn=\"<&>\" />");
    EXPECT_EQ(write({ open("A"), open("B"), open("C") }, XmlOutput::XmlEscape, "  ").bytes,
              "\n<A>\n  <B>\n    <C />\n  </B>\n</A>");
    // The changed unit only counts from the next change of level.
    ZvString buffer;
    {
        ZvTextStream stream(&buffer);
        XmlOutput xml(stream, XmlOutput::XmlEscape);
        xml << open("A");
        // A is already open, so the indentation for level 1 is fixed as a tab and B still gets it.
        // Opening C goes to level 2 and rebuilds the whole indentation from the new unit, giving
        // ".." and not a tab followed by a dot. Closing B goes back to level 1, now a single dot.
        xml.setIndentString(qs("."));
        xml << open("B") << open("C");
    }
    EXPECT_EQ(std::string(buffer.toUtf8().constData()), "\n<A>\n\t<B>\n..<C />\n.</B>\n</A>");
}

TEST(XmlOutput, DeepNesting)
{
    // No close items are added, so all 3000 tags are left for the destructor to close. The
    // indentation alone comes to about nine million tabs.
    std::vector<Item> items;
    std::string expected;
    const int depth = 3000;
    for (int i = 0; i < depth; ++i) {
        items.push_back(open("n"));
        // The innermost tag gets no ">" here because it has no content and ends in " />" instead.
        // A depth of 3 would give <n>, <n>, <n />, </n>, </n>, each line indented by its level.
        expected += "\n" + std::string(size_t(i), '\t') + "<n" + (i + 1 < depth ? ">" : "");
    }
    expected += " />";
    // Starts at depth - 2, since the innermost tag has closed itself, and runs outwards to level
    // 0.
    for (int i = depth - 2; i >= 0; --i)
        expected += "\n" + std::string(size_t(i), '\t') + "</n>";
    EXPECT_EQ(write(items).bytes, expected);
}

TEST(XmlOutput, MisuseWarnsAndDropsTheItem)
{
    // A refused item leaves the output as if it had not been given. The name in front of a warning
    // is the innermost open tag, or <Root> when none is open, even though no such element exists.
    // Once B has been written inside A, the start tag of A is finished, so a later attribute is
    // refused with A's name.
    const struct
    {
        std::vector<Item> items;
        const char *expected;
        const char *warnings;
    } cases[] = {
        { { close() }, "", "<Root>: Cannot close tag, no tags on stack\n" },
        { { attr("x", "1") }, "", "<Root>: Cannot add attribute (x) since tag's not open\n" },
        { { open("A"), open("B"), close(), attr("x", "1") }, "\n<A>\n\t<B />\n</A>",
          "<A>: Cannot add attribute (x) since tag's not open\n" },
        { { open("A"), open("B"), close(), attrTag("x", "1") }, "\n<A>\n\t<B />\n</A>",
          "<A>: Cannot add attribute (x) since tag's not open\n" },
        { { open("A"), close("Z") }, "\n<A />", "<A>: Cannot close to tag <Z>, not on stack\n" },
        { { close("Z") }, "", "<Root>: Cannot close to tag <Z>, not on stack\n" },
        { { open("A"), declaration("1.0", "utf-8") }, "\n<A />", "<A>: Cannot add declaration when not in bare state\n" },
        { { open("A"), close(), close() }, "\n<A />", "<Root>: Cannot close tag, no tags on stack\n" },
        // Names in warnings are Latin-1, "?" beyond it.
        { { open("\xc3\xa9\xe2\x82\xac"), close("x") }, "\n<\xc3\xa9\xe2\x82\xac />",
          "<\xe9?>: Cannot close to tag <x>, not on stack\n" },
    };
    for (const auto &c : cases) {
        const Written w = write(c.items);
        EXPECT_EQ(w.bytes, c.expected);
        // The last case compares raw bytes: U+00E9 is the single byte E9 in the warning, U+20AC
        // has no Latin-1 form and becomes "?", while the document keeps both in UTF-8.
        EXPECT_EQ(w.warnings, c.warnings);
    }
}

TEST(XmlOutputDeathTest, EmptyTagNameStops)
{
    // Everything is built inside the lambda, the item included, so the test holds whether the stop
    // comes from openTagItem() or from the writer.
    const auto openEmpty = [] {
        ZvString buffer;
        ZvTextStream stream(&buffer);
        XmlOutput xml(stream, XmlOutput::XmlEscape);
        xml << open("");
    };
    // The statement runs in a child process, which must die with this text in its stderr; the test
    // process itself goes on.
    EXPECT_DEATH(openEmpty(), "Cannot open an empty tag");
}

TEST(XmlOutput, Escaping)
{
    const struct
    {
        // The input is plain text, never markup, so each "&" is escaped whatever follows it.
        // "&#x41;" therefore becomes "&amp;#x41;", which a parser reads back as the same six
        // characters and not as the letter A.
        const char *in, *out;
    } cases[] = {
        { "a<b & \"c\" 'd'", "a&lt;b &amp; &quot;c&quot; &apos;d&apos;" },
        // Text that looks like a reference is text, whatever its length.
        { "&#x0041;", "&amp;#x0041;" },
        { "&#x41;", "&amp;#x41;" },
        { "\t", "&#x09;" },
        { "\n\r", "&#x0a;&#x0d;" },
        { "&#x000D;&#x000A;", "&amp;#x000D;&amp;#x000A;" },
        { "&#xZZZZ;", "&amp;#xZZZZ;" },
        { "&#X0041;", "&amp;#X0041;" },
        // A reference to a unit XML cannot hold would be malformed.
        { "&#x0001;", "&amp;#x0001;" },
        { "&#xFFFE;", "&amp;#xFFFE;" },
        { "&#xD800;", "&amp;#xD800;" },
        { "&#x0041", "&amp;#x0041" },
        { "a&", "a&amp;" },
        { "\xc3\xa9\xf0\x9f\x98\x80>", "\xc3\xa9\xf0\x9f\x98\x80&gt;" },
    };
    for (const auto &c : cases) {
        const Written w = write({ open("T"), value(c.in) });
        // value() adds no line feed or indentation inside the tag, so what stands between <T> and
        // </T> is exactly the escaped text.
        EXPECT_EQ(w.bytes, std::string("\n<T>") + c.out + "</T>") << c.in;
        EXPECT_FALSE(w.hasError) << c.in;
    }
}

TEST(XmlOutput, UnitsXmlCannotHoldAreLeftOutAndRecorded)
{
    // Leaving out such units does not depend on escaping, so both conversions have to give the
    // same bytes and messages.
    for (XmlOutput::Conversion conversion : { XmlOutput::XmlEscape, XmlOutput::Verbatim }) {
        // The literal is split because a hex escape takes every hex digit that follows: "\x01b"
        // would be the single unit 0x1b. Both controls are dropped, but the message keeps the
        // first one, U+0001.
        Written w = write({ open("T"), attr("Name", "a\x01" "b\x1f") }, conversion);
        EXPECT_EQ(w.bytes, "\n<T\n\tName=\"ab\" />");
        EXPECT_TRUE(w.hasError);
        EXPECT_EQ(w.error, "U+0001 cannot be written in XML (attribute Name)");

        // These three bytes are U+FFFE. The element is still written, only with an empty value,
        // and the message names it by its tag.
        w = write({ open("T"), tagValue("V", "\xef\xbf\xbe") }, conversion);
        EXPECT_EQ(w.bytes, "\n<T>\n\t<V></V>\n</T>");
        EXPECT_EQ(w.error, "U+FFFE cannot be written in XML (value of V)");
    }
    // A lone surrogate cannot come from UTF-8; build it by hand.
    ZvString buffer;
    bool failed = false;
    ZvString error;
    {
        ZvTextStream stream(&buffer);
        XmlOutput xml(stream, XmlOutput::XmlEscape);
        // The high surrogate is followed by "b" and the low one by nothing, so neither forms a
        // pair. Both are left out and the first is reported.
        const ushort units[] = { 'a', 0xd800, 'b', 0xdc00 };
        ZvString lone;
        lone.setUtf16(units, 4);
        xml << openTagItem(qs("T")) << Item(Item::ItemValue, lone);
        failed = xml.hasError();
        error = xml.errorString();
    }
    EXPECT_EQ(std::string(buffer.toUtf8().constData()), "\n<T>ab</T>");
    EXPECT_TRUE(failed);
    EXPECT_EQ(std::string(error.toUtf8().constData()), "U+D800 cannot be written in XML (value of T)");
}

} // namespace

namespace {

// Texts that try to break the document: markup, controls, references that
// are and are not allowed, quotes, non-ASCII.
const char *const hostileTexts[] = {
    "", "plain", "<a>", "</Root>", "]]>", "&", "&amp;", "&#x0041;", "&#x0001;", "&#xZZZZ;", "&#xD800;",
    "&#xFFFE;", "&#x41;", "a\x01" "b", "\x08\x0b\x0c", "\t\n\r", "\"'", "x=\"y\"", "\xc3\xa9\xe2\x82\xac",
    "\xf0\x9f\x98\x80", "\xef\xbf\xbf", "<!--", "<?pi?>", "&#x000D;&#x000A;", "&#x",
};
// Tag names are written as given, so each of these must be a valid XML name, or xmllint would
// reject the document for a reason unrelated to escaping.
const char *const names[] = { "Root", "Files", "File", "Tool", "a-b", "x.y", "_z", "N\xc3\xa9" };

// A random document of one root; returns whether the writer recorded a unit
// it could not write.
bool randomDocument(std::mt19937 &random, std::string *bytes)
{
    // The array is taken by reference so that sizeof sees the whole array; passed by value it
    // would decay to a pointer and the count would be wrong.
    const auto pick = [&](auto &array) { return array[random() % (sizeof array / sizeof array[0])]; };
    ZvString buffer;
    bool failed = false;
    {
        ZvTextStream stream(&buffer);
        XmlOutput xml(stream, XmlOutput::XmlEscape);
        // A declaration is only accepted before anything else has been written, so it cannot be
        // one of the random items below.
        if (random() % 2)
            xml << declaration("1.0", "utf-8");
        xml << open("Root");
        // Mirrors the number of tags open in the writer, Root included. Items that close a tag are
        // only sent above 1, because closing Root would let a later item start a second root
        // element.
        int depth = 1;
        int attributes = 0;
        // True while the innermost start tag can still take attributes. Each item that writes
        // content or closes a tag has to clear it, or the next attribute would be refused with a
        // warning.
        bool tagOpen = true;
        const int count = int(random() % 40);
        for (int i = 0; i < count; ++i) {
            switch (random() % 9) {
            case 0:
                xml << open(pick(names));
                ++depth;
                // Names need to differ only within one tag, and the outer tag can take no more
                // attributes once a child is open, so one counter is enough.
                attributes = 0;
                tagOpen = true;
                break;
            case 1:
            case 2:
                // Distinct names, so no attribute is given twice.
                if (tagOpen) {
                    const std::string name = "a" + std::to_string(attributes++);
                    xml << (random() % 2 ? attr(name.c_str(), pick(hostileTexts))
                                         : attrTag(name.c_str(), pick(hostileTexts)));
                }
                break;
            case 3:
                xml << text(pick(hostileTexts));
                tagOpen = false;
                break;
            case 4:
                xml << tagValue(pick(names), pick(hostileTexts));
                // The element opens and closes itself, so depth stays the same, but the start tag
                // around it is now finished.
                tagOpen = false;
                break;
            case 5:
                if (depth > 1) {
                    xml << value(pick(hostileTexts));
                    // A value closes its tag, so it counts as a close here as well.
                    --depth;
                    tagOpen = false;
                }
                break;
            case 6:
                if (depth > 1) {
                    xml << close();
                    --depth;
                    tagOpen = false;
                }
                break;
            case 7:
                // An import value is written without escaping, so this text must not contain
                // markup characters.
                xml << import("Project", "$(Dir)\\a.props");
                tagOpen = false;
                break;
            default:
                // An empty item writes nothing, so tagOpen keeps its value and an attribute may
                // still follow.
                xml << Item();
                break;
            }
        }
        failed = xml.hasError();
    }
    *bytes = buffer.toUtf8().constData();
    return failed;
}

TEST(XmlOutput, RandomDocumentsAreWellFormed)
{
    const std::string dir = testing::TempDir() + "xmloutput_docs";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The fixed seed makes a build produce the same documents on every run, so a failure can be
    // repeated.
    std::mt19937 random(20261227);
    std::string files;
    int clean = 0, failed = 0;
    for (int i = 0; i < 300; ++i) {
        std::string bytes;
        if (randomDocument(random, &bytes)) {
            ++failed;
            continue;
        }
        const std::string file = dir + "/doc" + std::to_string(i) + ".xml";
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before xmllint reads it.
        std::ofstream(file, std::ios::binary) << bytes;
        files += " '" + file + "'";
        ++clean;
    }
    // These bounds make sure the random mix really gives both kinds: enough documents to parse,
    // and some in which a unit was left out.
    EXPECT_GT(clean, 50);
    EXPECT_GT(failed, 10);
    const std::string command = "xmllint --noout" + files + " 2>&1";
    // popen() starts a shell, so the pointer is valid even where xmllint is not installed; the
    // shell's non-zero status then shows up at pclose().
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char chunk[512];
    size_t n;
    // Reads until the end of the output before pclose(), so that xmllint is not cut off while it
    // still has messages to write.
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0)
        out.append(chunk, n);
    EXPECT_EQ(pclose(pipe), 0) << out;
    // Also catches messages that leave the exit status at 0.
    EXPECT_EQ(out, "");
}

} // namespace
