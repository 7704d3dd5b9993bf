// The XML writer against a reference escaper written here: every UTF-16
// unit outside the surrogates on its own, both conversions of non-ASCII, and
// documents long enough that the gathered text reaches the stream in many
// pieces.
#include "generators/xmloutput.h"

#include "serialization/zvtextstream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace {

// What escaped text holds for one unit; false when XML cannot hold it.
bool referenceEscape(ushort u, bool asciiOnly, ZvString *out)
{
    const char *named = u == '&' ? "&amp;" : u == '<' ? "&lt;" : u == '>' ? "&gt;" : u == '"' ? "&quot;"
                                                                                      : u == '\'' ? "&apos;" : nullptr;
    char ref[16];
    if (named) {
        out->append(ZvLatin1String(named));
    } else if (u == 0x09 || u == 0x0a || u == 0x0d) {
        // Controls use two lower-case digits and non-ASCII units four upper-case ones: a tab is
        // &#x09;, U+00E9 is &#x00E9;. The comparison is exact, so the two formats must not be
        // merged.
        std::snprintf(ref, sizeof ref, "&#x%02x;", unsigned(u));
        out->append(ZvLatin1String(ref));
    } else if (u < 0x20 || u == 0xfffe || u == 0xffff) {
        // Nothing has been appended at this point, so the caller's text simply goes on without the
        // unit. The test has to come before the ASCII-only branch, which would otherwise write
        // U+FFFE as a reference.
        return false;
    } else if (asciiOnly && u >= 0x80) {
        std::snprintf(ref, sizeof ref, "&#x%04X;", unsigned(u));
        out->append(ZvLatin1String(ref));
    } else {
        out->append(ZvChar(u));
    }
    return true;
}

TEST(XmlOutputBuffer, EveryUnitAgainstTheReference)
{
    const ZvString t = ZvString::fromLatin1("T");
    for (bool asciiOnly : { false, true }) {
        // The counter is wider than 16 bits on purpose; a ushort would wrap to 0 after 0xffff and
        // the loop would not end.
        for (uint u = 0; u <= 0xffff; ++u) {
            // A surrogate means something only as part of a pair, and the reference looks at one
            // unit at a time.
            if (u >= 0xd800 && u <= 0xdfff)
                continue;
            // The neighbours show that only the unit itself is replaced or dropped: "<" must give
            // a&lt;b and U+0001 must give ab.
            ZvString text = ZvString::fromLatin1("a");
            text.append(ZvChar(ushort(u)));
            text.append(ZvChar(u'b'));
            ZvString expected = ZvString::fromLatin1("\n<T>a");
            const bool holds = referenceEscape(ushort(u), asciiOnly, &expected);
            expected.append(ZvLatin1String("b</T>"));
            ZvString buffer;
            bool failed = false;
            {
                ZvTextStream stream(&buffer);
                XmlOutput xml(stream, XmlOutput::XmlEscape);
                xml.setAsciiOnly(asciiOnly);
                xml << openTagItem(t) << XmlOutputItem(XmlOutputItem::ItemValue, text);
                failed = xml.hasError();
            }
            // ASSERT stops at the first mismatch; one wrong range could otherwise report thousands
            // of units.
            ASSERT_EQ(buffer, expected) << std::hex << u << " ascii only " << asciiOnly;
            ASSERT_EQ(failed, !holds) << std::hex << u;
        }
    }
}

TEST(XmlOutputBuffer, LongDocumentsReachTheStreamWhole)
{
    // XML can hold each of these characters, so the result of referenceEscape() needs no check
    // below. The terminating zero is part of the array and is excluded by the "- 1" where a
    // character is picked.
    const char alphabet[] = "abc <>&\"'\t\n/\\x";
    std::mt19937 random(7);
    for (int round = 0; round < 6; ++round) {
        // From a few items up to several times the writer's gathering size.
        const int items = round == 0 ? 3 : 1000 * round * round;
        ZvString expected = ZvString::fromLatin1("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root");
        // The start tag of Root can be ended here already because each round writes at least three
        // children.
        expected.append(ZvLatin1String(" a=\"1\">"));
        ZvString buffer;
        {
            ZvTextStream stream(&buffer);
            XmlOutput xml(stream, XmlOutput::XmlEscape);
            xml.setIndentString(ZvString::fromLatin1("  "));
            xml << XmlOutputItem(XmlOutputItem::ItemDeclaration, ZvString::fromLatin1("1.0"),
                                 ZvString::fromLatin1("utf-8"))
                << openTagItem(ZvString::fromLatin1("Root"))
                << XmlOutputItem(XmlOutputItem::ItemAttributeTag, ZvString::fromLatin1("a"),
                                 ZvString::fromLatin1("1"));
            for (int i = 0; i < items; ++i) {
                ZvString value;
                const int length = int(random() % 120);
                for (int k = 0; k < length; ++k)
                    value.append(ZvChar(ushort(uchar(alphabet[random() % (sizeof alphabet - 1)]))));
                ZvString escaped;
                for (const ZvChar c : value)
                    referenceEscape(c.unicode(), false, &escaped);
                // Items 0, 3, 6 and so on are elements with an attribute on the tag's line, the
                // others tags with a value. Both kinds leave only Root open again, so each line
                // has the same indentation of two blanks.
                if (i % 3 == 0) {
                    xml << openTagItem(ZvString::fromLatin1("Item"))
                        << XmlOutputItem(XmlOutputItem::ItemAttributeTag, ZvString::fromLatin1("Include"), value)
                        << XmlOutputItem(XmlOutputItem::ItemClose, ZvString());
                    expected.append(ZvLatin1String("\n  <Item"));
                    if (!escaped.isEmpty()) {
                        expected.append(ZvLatin1String(" Include=\""));
                        expected.append(escaped);
                        expected.append(ZvChar(u'"'));
                    } else {
                        // An empty value does not drop the attribute; it is written with empty
                        // quotes.
                        expected.append(ZvLatin1String(" Include=\"\""));
                    }
                    expected.append(ZvLatin1String(" />"));
                } else {
                    xml << XmlOutputItem(XmlOutputItem::ItemTagWithValue, ZvString::fromLatin1("V"), value);
                    expected.append(ZvLatin1String("\n  <V>"));
                    expected.append(escaped);
                    expected.append(ZvLatin1String("</V>"));
                }
            }
            // The root closes when the writer goes.
        }
        expected.append(ZvLatin1String("\n</Root>"));
        // The sizes are compared first, and the texts below through a plain bool, so a failure
        // prints the item count and not two documents of up to 25000 items.
        ASSERT_EQ(buffer.size(), expected.size()) << items;
        EXPECT_TRUE(buffer == expected) << items;
    }
}

} // namespace
