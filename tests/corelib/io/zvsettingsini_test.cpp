/*
 * Checks the INI side of the settings code by calling its static functions directly, from single
 * keys and values up to whole files. Reading takes two steps: readIniFile splits the bytes into
 * raw sections, then readIniSection decodes each one into a shared map; parse() joins the two.
 * Writing goes through writeIniFile into a memory buffer inside write(). describe() turns a value
 * or a map into one string, with markers for byte arrays, lists and invalid values, so that a
 * table row can hold its expected result as text. Test text is UTF-8, while the raw bytes of a
 * file are decoded as Latin-1.
 */
#include "io/zvbuffer.h"
#include "io/zviodevice.h"
#include "io/zvsettingsini_p.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using S = ZvSettingsPrivate;
using F = ZvConfFileSettingsPrivate;

// The size is passed along with the pointer, here and in ba(), so that zero bytes inside the data
// survive. The three bytes "a\0b" would otherwise be cut to "a".
std::string bytes(const ZvByteArray &a) { return std::string(a.constData(), size_t(a.size())); }
std::string u8(const ZvString &s) { return bytes(s.toUtf8()); }
ZvByteArray ba(const std::string &s) { return ZvByteArray(s.data(), int(s.size())); }
ZvString str(const std::string &utf8) { return ZvString::fromUtf8(ba(utf8)); }

// One readable line per value, so a whole map compares as one string.
std::string describe(const ZvVariant &v)
{
    // The markers keep apart values that would print alike: text ab gives ab, the bytes give
    // B(ab), a string list gives [ab] and a variant list V[ab]. An empty string prints as nothing,
    // an invalid value as <invalid>.
    switch (v.userType()) {
    case ZvMetaType::UnknownType:
        return "<invalid>";
    case ZvMetaType::ByteArray:
        return "B(" + bytes(v.toByteArray()) + ")";
    case ZvMetaType::StringList: {
        std::string r = "[";
        const ZvVariantList l = v.toList();
        for (int i = 0; i < l.size(); ++i)
            r += (i ? "|" : "") + u8(l.at(i).toString());
        return r + "]";
    }
    case ZvMetaType::VariantList: {
        std::string r = "V[";
        // Items are described recursively, so a byte array inside the list keeps its own marker,
        // as in V[B(x)|@b].
        const ZvVariantList l = v.toList();
        for (int i = 0; i < l.size(); ++i)
            r += (i ? "|" : "") + describe(l.at(i));
        return r + "]";
    }
    case ZvMetaType::String:
        return u8(v.toString());
    default:
        return "?";
    }
}

// Entries come out in the map's key order, not in file order, so expected strings must list keys
// sorted: a file with k before j is described as "j=w;k=v". Separators inside values are not
// escaped.
std::string describe(const ZvParsedSettingsMap &map)
{
    std::string r;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        r += (r.empty() ? "" : ";") + u8(it.key()) + "=" + describe(it.value());
    return r;
}

// Result of both reading steps. The map is filled as far as possible even when a flag is false, so
// the tests check all three members for each input.
struct Parsed
{
    ZvParsedSettingsMap map;
    bool fileOk;
    bool sectionsOk;
};

Parsed parse(const std::string &file)
{
    Parsed p;
    ZvUnparsedSettingsMap sections;
    p.fileOk = F::readIniFile(ba(file), &sections);
    p.sectionsOk = true;
    // Sections are visited in the map's key order and share one output map. The &= does not
    // short-circuit, so after a section with a bad line the remaining sections are still decoded.
    for (auto it = sections.constBegin(); it != sections.constEnd(); ++it)
        p.sectionsOk &= F::readIniSection(it.key(), it.value(), &p.map);
    return p;
}

// Serialises the map to memory. Pass ok to get the result of writeIniFile; with the default null
// pointer a failure is not reported by this helper, and just the bytes are returned.
std::string write(const ZvParsedSettingsMap &map, bool *ok = nullptr)
{
    ZvByteArray out;
    ZvBuffer buffer(&out);
    EXPECT_TRUE(buffer.open(ZvIODevice::WriteOnly));
    const bool result = F::writeIniFile(buffer, map);
    if (ok)
        *ok = result;
    // The buffer is closed before its target array is read, so that nothing written is still
    // pending.
    buffer.close();
    return bytes(out);
}

TEST(ZvSettingsIniKeys, EscapeTable)
{
    // The slash of a key becomes a backslash, because the file format uses that for nested groups.
    // Letters, digits, '-', '.' and '_' stay as they are. Other characters up to U+00FF become a
    // percent sign with two hex digits, and higher ones %U with four.
    const struct { std::string key, escaped; } cases[] = {
        {"a/b/c", "a\\b\\c"},
        {"Az09-._", "Az09-._"},
        {"a b", "a%20b"},
        {"%", "%25"},
        {"\xC3\xA9", "%E9"},          // U+00E9
        {"\xC4\x80", "%U0100"},       // U+0100
        {"\xE4\xB8\xAD", "%U4E2D"},   // U+4E2D
        {"", ""},
    };
    for (const auto &c : cases) {
        // Starting from "x" shows that the function appends to its output and does not clear it.
        ZvByteArray out("x");
        S::iniEscapedKey(str(c.key), out);
        EXPECT_EQ(bytes(out), "x" + c.escaped) << c.key;
    }
}

TEST(ZvSettingsIniKeys, DecodeTable)
{
    // The reverse of the table above, but more tolerant: lower-case hex digits are accepted, and
    // an incomplete or malformed group stays as literal text. In "%%41" the first percent sign is
    // kept and the second starts a valid group, giving "%A".
    const struct { std::string bytes, key; } cases[] = {
        {"a%2Fb", "a/b"},
        {"a%zzb", "a%zzb"},
        {"%41", "A"},
        {"%U00e9", "\xC3\xA9"},
        {"%U4E2Dx", "\xE4\xB8\xAD" "x"},
        {"a\\b", "a/b"},
        {"%", "%"},
        {"a%4", "a%4"},            // group runs past the end
        {"%U00", "%U00"},
        {"%%41", "%A"},
        {"\xE9", "\xC3\xA9"},      // bytes are Latin-1
    };
    for (const auto &c : cases) {
        ZvString out = ZvString::fromLatin1("p/");
        // Decode a window inside a larger buffer: the end bound must be honoured.
        const ZvByteArray data = ba("<" + c.bytes + "41>");
        S::iniUnescapedKey(data, 1, 1 + int(c.bytes.size()), out);
        EXPECT_EQ(u8(out), "p/" + c.key) << c.bytes;
    }
}

TEST(ZvSettingsIniValues, EscapeTable)
{
    // A hex escape has no fixed length, so a hex digit right after one must be escaped too, or the
    // reader would take it as part of the number. In the row with "12g3" the digits 1 and 2 are
    // escaped; the g ends the run, so the 3 stays plain. Separators and outer spaces call for
    // quotes instead.
    const struct { std::string text, written; } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a;b", "\"a;b\""},
        {"a,b", "\"a,b\""},
        {"a=b", "\"a=b\""},
        {" a", "\" a\""},
        {"a ", "\"a \""},
        {"a b", "a b"},
        {"\xC3\xA9", "\\xe9"},
        {std::string("\x01", 1), "\\x1"},
        {"\xC3\xA9" "a", "\\xe9\\x61"},      // hex digit after a hex escape
        {"\xC3\xA9" "g", "\\xe9g"},
        {"\xC3\xA9" "12g3", "\\xe9\\x31\\x32g3"},
        {"\x7F", "\\x7f"},
        {"\xE4\xB8\xAD", "\\x4e2d"},
        {"q\"b\\", "q\\\"b\\\\"},
        {"\a\b\t\n\v\f\r", "\\a\\b\\t\\n\\v\\f\\r"},
        {"\t1", "\\t1"},                     // named escapes do not extend
        {"@x", "@@x"},
        {"x@", "x@"},
        {std::string("\0" "1", 2), "@String(\\0\\x31)"},
    };
    for (const auto &c : cases) {
        ZvByteArray out("k=");
        // Two layers are tested together: variantToString adds the forms that start with '@', then
        // iniEscapedString adds quotes and backslashes. Text with a zero character needs both,
        // hence "@String(\0\x31)".
        S::iniEscapedString(S::variantToString(ZvVariant(str(c.text))), out);
        EXPECT_EQ(bytes(out), "k=" + c.written) << c.text;
    }
}

TEST(ZvSettingsIniValues, TypedTextForms)
{
    // An invalid value and a byte array need a marked form because plain text cannot express them.
    // Numbers and booleans are written as bare text, so their type is lost on reading. The '@'
    // inside "@ByteArray(@x)" is not doubled, since the outer form already marks it.
    EXPECT_EQ(u8(S::variantToString(ZvVariant())), "@Invalid()");
    EXPECT_EQ(u8(S::variantToString(ZvVariant(ZvByteArray("ab", 2)))), "@ByteArray(ab)");
    EXPECT_EQ(u8(S::variantToString(ZvVariant(ZvByteArray("@x")))), "@ByteArray(@x)");
    EXPECT_EQ(u8(S::variantToString(ZvVariant(42))), "42");
    EXPECT_EQ(u8(S::variantToString(ZvVariant(true))), "true");
    EXPECT_EQ(u8(S::variantToString(ZvVariant(zvlonglong(-5)))), "-5");

    ZvByteArray out;
    // An empty list has no items to write and would look like an empty string, so it takes the
    // form of an invalid value and reads back as one.
    S::iniEscapedStringList(ZvStringList(), out);
    EXPECT_EQ(bytes(out), "@Invalid()");
    out.clear();
    // Each item is quoted separately. The quotes around "," keep it from being read as a
    // separator, and those around " " keep the space from being trimmed.
    S::iniEscapedStringList(ZvStringList{str("a"), str("b c"), str(","), str(" ")}, out);
    EXPECT_EQ(bytes(out), "a, b c, \",\", \" \"");
}

TEST(ZvSettingsIniValues, DecodeTable)
{
    // A comma outside quotes makes the value a list, even with nothing behind it: "a," has two
    // items, the second empty. Unquoted outer spaces are trimmed, but spaces from quotes or
    // escapes stay. Octal escapes take all the digits that follow: \1012 is 512 + 8 + 2 = 522, or
    // U+020A.
    const struct { std::string raw; bool isList; std::string value; } cases[] = {
        {"a, b", true, "[a|b]"},
        {"\"a, b\"", false, "a, b"},
        {"a,", true, "[a|]"},
        {",", true, "[|]"},
        {"  x  ", false, "x"},
        {"\"  x  \"", false, "  x  "},
        {" \"a\"  , b ,c", true, "[a|b|c]"},
        {"\"a\"b", false, "ab"},
        {"\\x41", false, "A"},
        {"\\X41", false, "41"},      // unknown escape: both bytes dropped
        {"\\101", false, "A"},
        {"\\1018", false, "A8"},
        {"\\1012", false, "\xC8\x8A"},  // every octal digit counts: U+020A
        {"\\xg", false, "g"},
        {"\\x", false, ""},
        {"\\x4e2D!", false, "\xE4\xB8\xAD!"},
        {"\\a\\b\\f\\n\\r\\t\\v\\\"\\?\\'\\\\", false, "\a\b\f\n\r\t\v\"?'\\"},
        {"\\q", false, ""},
        {"a\\ ", false, "a"},
        {"a \\", false, "a "},       // backslash at the end keeps the spaces
        {"a\\t  ", false, "a\t"},
        {"a\\x20 ", false, "a "},    // spaces written by an escape survive
        {"\"x \" ", false, "x "},
        {"a\\\n b", false, "a b"},
        {"a\\\r\nb", false, "ab"},
        {"a;b", false, "a;b"},       // comments are the scanner's business
        {"\xE9", false, "\xC3\xA9"},
        {"", false, ""},
    };
    for (const auto &c : cases) {
        ZvString s;
        // The list starts with an old entry to show that a list result replaces the contents
        // instead of adding to them. For a plain value the list is not looked at.
        ZvStringList l{str("stale")};
        const ZvByteArray data = ba(c.raw);
        const bool isList = S::iniUnescapedStringList(data, 0, data.size(), s, l);
        EXPECT_EQ(isList, c.isList) << c.raw;
        if (isList)
            EXPECT_EQ(describe(ZvVariant(l)), c.value) << c.raw;
        else
            EXPECT_EQ(u8(s), c.value) << c.raw;
    }
}

TEST(ZvSettingsIniValues, ReadBackTextForms)
{
    // A form counts only with exact case and a closing parenthesis; otherwise the text stays as it
    // is. "@@x" loses one '@', which undoes the doubling done on writing. U+0100 does not fit in
    // Latin-1, so in a byte array it becomes '?'.
    const struct { std::string text, value; } cases[] = {
        {"@ByteArray(ab)", "B(ab)"},
        {"@ByteArray()", "B()"},
        {"@ByteArray(\xC4\x80)", "B(?)"},
        {"@String(a\\b)", "a\\b"},
        {"@Invalid()", "<invalid>"},
        {"@@x", "@x"},
        {"@x", "@x"},
        {"@", "@"},
        {"@bytearray(ab)", "@bytearray(ab)"},
        {"@ByteArray(ab", "@ByteArray(ab"},
        {"@Invalid", "@Invalid"},
        {"x@@", "x@@"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(describe(S::stringToVariant(str(c.text))), c.value) << c.text;

    // The result stays a string list while no item starts with a single '@'. One such item, even a
    // bare "@", turns the whole list into a variant list, and the other items are then converted
    // one by one, so "@@b" still becomes "@b".
    const struct { std::vector<std::string> items; std::string value; } lists[] = {
        {{"@@a", "b"}, "[@a|b]"},
        {{"@ByteArray(x)", "@@b"}, "V[B(x)|@b]"},
        {{"a", "@"}, "V[a|@]"},
        {{"@Invalid()", "x"}, "V[<invalid>|x]"},
    };
    for (const auto &c : lists) {
        ZvStringList l;
        for (const auto &item : c.items)
            l.append(str(item));
        EXPECT_EQ(describe(S::stringsToVariant(l)), c.value) << c.value;
    }
}

TEST(ZvSettingsIniValues, SerialisedValueIsKeptAsTextWithWarning)
{
    // The warning goes to stderr, so capturing covers just the one call. The value must come back
    // unchanged, which keeps the data of an entry that cannot be loaded.
    testing::internal::CaptureStderr();
    const ZvVariant v = S::stringToVariant(str("@Variant(\\0\\x1)"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(describe(v), "@Variant(\\0\\x1)");
    EXPECT_NE(err.find("ZvSettings: Cannot load custom types without ZvDataStream support"), std::string::npos);
}

TEST(ZvSettingsIniScan, LogicalLines)
{
    // The equals column is the offset of the first '=' outside quotes, counted from the start of
    // the line, or -1. In "\"a=b\"=c" the quoted '=' is skipped and the one at offset 5 counts.
    // Quotes and a backslash before a line break both let a line run on, while an unquoted ';'
    // ends it.
    const struct { std::string data; std::vector<std::string> lines; std::vector<int> equals; } cases[] = {
        {"  a=b ; c\n d", {"a=b ", "d"}, {1, -1}},
        {"; comment\n\n  ;more\r\nk=v", {"k=v"}, {1}},
        {"k=\"x;y\nz\"=w", {"k=\"x;y\nz\"=w"}, {1}},
        {"\"a=b\"=c", {"\"a=b\"=c"}, {5}},
        {"k=a\\\r\nb\nn", {"k=a\\\r\nb", "n"}, {1, -1}},
        {"k=a\\", {"k=a\\"}, {1}},
        {"a\r\nb", {"a", "b"}, {-1, -1}},
        {"   \n\t", {}, {}},
    };
    for (const auto &c : cases) {
        const ZvByteArray data = ba(c.data);
        int pos = 0, start = 0, len = 0, eq = 0;
        std::vector<std::string> lines;
        std::vector<int> equals;
        // pos carries the scan from one call to the next and must start at 0; the other three
        // arguments are outputs. Here eq is an index into the whole data, so start is subtracted
        // for the table.
        while (F::scanIniLine(data, pos, start, len, eq)) {
            lines.push_back(bytes(data.mid(start, len)));
            equals.push_back(eq == -1 ? -1 : eq - start);
        }
        EXPECT_EQ(lines, c.lines) << c.data;
        EXPECT_EQ(equals, c.equals) << c.data;
        // Trailing blanks and comments must be consumed too, even though they yield no line.
        EXPECT_EQ(pos, data.size()) << c.data;
    }
}

TEST(ZvSettingsIniRead, FileTable)
{
    // Two failures are kept apart: a section header without "]" clears fileOk, while a line
    // without '=' clears sectionsOk, and the remaining entries are read in both cases. "General"
    // in any case of its first letter means no prefix, and "%General" stands for a real group of
    // that name. A later duplicate key wins. The three bytes of a UTF-8 byte order mark are not
    // skipped: they become part of the first key.
    const struct { std::string file, map; bool fileOk, sectionsOk; } cases[] = {
        {"key=value", "key=value", true, true},
        {"[a]\nb=1\n[x]\ny=2\n[a]\nc=3\n", "a/b=1;a/c=3;x/y=2", true, true},
        {"[General]\nk=v", "k=v", true, true},
        {"[general]\nk=v", "k=v", true, true},
        {"[%General]\nk=v", "General/k=v", true, true},
        {"[%general]\nk=v", "general/k=v", true, true},
        {"[a\\b]\nk=v", "a/b/k=v", true, true},
        {"[  a b\t]\nk=v", "a b/k=v", true, true},
        {"[a%2Fb]\nk=v", "a/b/k=v", true, true},
        {"[a]trailing=x\nk=v", "a/k=v", true, true},
        {"[a\nk=v", "a/k=v", false, true},
        {"[a\n]k=v", "a/]k=v", false, true},  // the "]" on a later line does not count
        {"[ ]\nk=v", "/k=v", true, true},
        {"[]\nk=v", "/k=v", true, true},
        {"k = v\n\tj\t=\tw ", "j=w;k=v", true, true},
        {"k=v=w", "k=v=w", true, true},
        {"k=v ; note", "k=v", true, true},
        {"k=v;note", "k=v", true, true},
        {"k=\"a;b\"", "k=a;b", true, true},
        {"; only a comment\nk=v\n;k=w", "k=v", true, true},
        {"junk\nk=v", "k=v", true, false},
        {"k=1\nk=2", "k=2", true, true},
        {"k=a\\\n  b\nj=c", "j=c;k=a  b", true, true},
        {"k=a\r\nj=b\rl=c", "j=b;k=a;l=c", true, true},
        {"k=\"a\nb\"", "k=a\nb", true, true},
        {"k=a, b\nl=\"a, b\"\nm=a,", "k=[a|b];l=a, b;m=[a|]", true, true},
        {"k=@ByteArray(ab)\nl=@Invalid()\nm=@@x\nn=@x", "k=B(ab);l=<invalid>;m=@x;n=@x", true, true},
        {"a%2Fb=1\n%zz=2\n%41=3\n%U00e9=4", "%zz=2;A=3;a/b=1;\xC3\xA9=4", true, true},
        {"k=\\x41\\101\\xg", "k=AAg", true, true},
        {"\xEF\xBB\xBFk=v", "\xC3\xAF\xC2\xBB\xC2\xBFk=v", false, true},
        {"\xEF\xBB", "", true, false},
        {"", "", true, true},
    };
    for (const auto &c : cases) {
        const Parsed p = parse(c.file);
        EXPECT_EQ(describe(p.map), c.map) << c.file;
        EXPECT_EQ(p.fileOk, c.fileOk) << c.file;
        EXPECT_EQ(p.sectionsOk, c.sectionsOk) << c.file;
    }
}

TEST(ZvSettingsIniRead, RepeatedSectionsAreJoinedInFileOrder)
{
    ZvUnparsedSettingsMap sections;
    EXPECT_TRUE(F::readIniFile(ba("[a]\nx=1\n[b]\n[a]\ny=2"), &sections));
    ASSERT_EQ(sections.size(), 3);
    EXPECT_TRUE(sections.contains(ZvString()));          // created even though empty
    EXPECT_EQ(bytes(sections.value(ZvString())), "");
    // A section's text starts right after its "]", so it begins with the line break of the header.
    // The first piece is "\nx=1\n", one more "\n" is put between, and "\ny=2" follows.
    EXPECT_EQ(bytes(sections.value(str("a/"))), "\nx=1\n\n\ny=2");
    EXPECT_EQ(bytes(sections.value(str("b/"))), "\n");

    // Entries already in the map are added to, not replaced.
    EXPECT_TRUE(F::readIniFile(ba("z=3"), &sections));
    EXPECT_EQ(bytes(sections.value(ZvString())), "z=3");
}

// Builds a map from UTF-8 keys. The order of the items in the call does not matter for the written
// file, because sections and keys are sorted.
ZvParsedSettingsMap makeMap(std::initializer_list<std::pair<const char *, ZvVariant>> items)
{
    ZvParsedSettingsMap map;
    for (const auto &item : items)
        map.insert(str(item.first), item.second);
    return map;
}

TEST(ZvSettingsIniWrite, LayoutTable)
{
    // The part before the first slash names the section, and later slashes stay in the key, so
    // "a/b/c" is key b\c in [a]. Sections are sorted by name, not by full key: "a-b/x" sorts
    // before "a/x" as a string, yet [a] comes first. A key with an empty group, such as "/x",
    // lands in [General] and loses its slash.
    const struct { ZvParsedSettingsMap map; std::string file; } cases[] = {
        {ZvParsedSettingsMap(), ""},
        {makeMap({{"b", ZvVariant(str("1"))}, {"a/x", ZvVariant(str("2"))}, {"a/y", ZvVariant(str("3"))}}),
         "[General]\nb=1\n\n[a]\nx=2\ny=3\n"},
        {makeMap({{"a/x", ZvVariant(str("1"))}}), "[a]\nx=1\n"},
        {makeMap({{"general/k", ZvVariant(str("v"))}}), "[%General]\nk=v\n"},
        {makeMap({{"GENERAL/k", ZvVariant(str("v"))}}), "[%General]\nk=v\n"},
        {makeMap({{"a/b/c", ZvVariant(str("v"))}}), "[a]\nb\\c=v\n"},
        {makeMap({{"a-b/x", ZvVariant(str("1"))}, {"a/x", ZvVariant(str("2"))}}),
         "[a]\nx=2\n\n[a-b]\nx=1\n"},
        {makeMap({{"/x", ZvVariant(str("1"))}, {"y", ZvVariant(str("2"))}}), "[General]\nx=1\ny=2\n"},
        {makeMap({{"a b/c d", ZvVariant(str(" v"))}}), "[a%20b]\nc%20d=\" v\"\n"},
        {makeMap({{"k", ZvVariant(ZvStringList{str("a"), str("@b"), str(";")})}}), "[General]\nk=a, @@b, \";\"\n"},
        {makeMap({{"k", ZvVariant(ZvStringList())}}), "[General]\nk=@Invalid()\n"},
        {makeMap({{"k", ZvVariant(ZvStringList{str("x")})}}), "[General]\nk=x\n"},
        {makeMap({{"k", ZvVariant(ZvVariantList{ZvVariant(1), ZvVariant(ZvByteArray("x"))})}}),
         "[General]\nk=1, @ByteArray(x)\n"},
        {makeMap({{"k", ZvVariant(ZvVariantList())}}), "[General]\nk=@Invalid()\n"},
        {makeMap({{"k", ZvVariant(ZvByteArray("a\0b", 3))}}), "[General]\nk=@ByteArray(a\\0\\x62)\n"},
        {makeMap({{"i", ZvVariant(-7)}, {"j", ZvVariant(true)}, {"n", ZvVariant()}}),
         "[General]\ni=-7\nj=true\nn=@Invalid()\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(write(c.map), c.file) << c.file;
}

TEST(ZvSettingsIniWrite, RoundTrip)
{
    // All 256 byte values in sequence, so that zero, quotes, line breaks and bytes followed by hex
    // digits pass through the escaping together.
    std::string allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes += char(i);
    const ZvParsedSettingsMap map = makeMap({
        {"plain", ZvVariant(str("value"))},
        {"empty", ZvVariant(str(""))},
        {"specials", ZvVariant(str("a;b,c=d \"q\" \\ \t\n\r end"))},
        {"spaces", ZvVariant(str("  both  "))},
        {"at", ZvVariant(str("@ByteArray(not bytes)"))},
        {"atat", ZvVariant(str("@@x"))},
        {"nul", ZvVariant(ZvString(ZvChar(ushort(0))) + str("1f"))},
        {"wide", ZvVariant(str("\xC3\xA9" "a\xE4\xB8\xAD" "7"))},
        {"bytes", ZvVariant(ba(allBytes))},
        {"list", ZvVariant(ZvStringList{str("a"), str("@b"), str(" c "), str("d,e"), str("")})},
        {"mixed", ZvVariant(ZvVariantList{ZvVariant(ZvByteArray("\x01z")), ZvVariant(str("s"))})},
        {"General/x", ZvVariant(str("g"))},
        {"g/h/i%\xC3\xA9 k", ZvVariant(str("deep"))},
    });
    const std::string file = write(map);
    const Parsed p = parse(file);
    EXPECT_TRUE(p.fileOk);
    EXPECT_TRUE(p.sectionsOk);
    // The maps are compared through describe, so a string that came back as a byte array or a list
    // would show. Writing the parsed map again must give the same text, which proves that the
    // format is stable after one pass.
    EXPECT_EQ(describe(p.map), describe(map)) << file;
    EXPECT_EQ(write(p.map), file);
}

// Accepts a fixed number of writes, then fails every one.
class FailingDevice : public ZvIODevice
{
public:
    // The limit counts calls, not bytes. The expected texts below therefore depend on writeIniFile
    // using one write for a header and one for each key line.
    explicit FailingDevice(int okWrites) : remaining(okWrites) {}
    std::string written;

protected:
    zvint64 readData(char *, zvint64) override { return -1; }
    zvint64 writeData(const char *data, zvint64 size) override
    {
        // The counter goes down on failing calls too and stays below zero, so the device never
        // recovers. With okWrites 2 the first two calls see 2 and 1 and succeed, and the third
        // sees 0.
        if (remaining-- <= 0)
            return -1;
        written.append(data, size_t(size));
        return size;
    }

private:
    int remaining;
};

TEST(ZvSettingsIniWrite, FailingWriteStops)
{
    const ZvParsedSettingsMap map = makeMap({{"a", ZvVariant(str("1"))}, {"b", ZvVariant(str("2"))},
                                             {"s/c", ZvVariant(str("3"))}});
    {
        // The third write, for b=2, fails. The section [s] must then not be started, since the
        // device would show it if a later write had been accepted.
        FailingDevice device(2); // header and first line
        ASSERT_TRUE(device.open(ZvIODevice::WriteOnly | ZvIODevice::Unbuffered));
        EXPECT_FALSE(F::writeIniFile(device, map));
        EXPECT_EQ(device.written, "[General]\na=1\n");
    }
    {
        FailingDevice device(0); // a failing header alone goes unnoticed; its key line does not
        ASSERT_TRUE(device.open(ZvIODevice::WriteOnly | ZvIODevice::Unbuffered));
        EXPECT_FALSE(F::writeIniFile(device, map));
        EXPECT_EQ(device.written, "");
    }
    {
        FailingDevice device(100);
        ASSERT_TRUE(device.open(ZvIODevice::WriteOnly | ZvIODevice::Unbuffered));
        EXPECT_TRUE(F::writeIniFile(device, map));
        EXPECT_EQ(device.written, "[General]\na=1\nb=2\n\n[s]\nc=3\n");
    }
}

TEST(ZvSettingsIniWriteDeathTest, UnsupportedTypesStopTheProgram)
{
    // EXPECT_DEATH treats this as a regular expression matched against stderr, so each \" in it
    // matches a plain quote.
    const char *message = "ASSERT: \"!\\\"ZvSettings: Cannot save custom types without ZvDataStream support\\\"\"";
    // A variant list with the single string "only" and a variant map have no text form here and
    // must stop the program instead of losing data. A string list has one, but only through
    // iniEscapedStringList, so giving it to variantToString stops as well.
    EXPECT_DEATH(write(makeMap({{"k", ZvVariant(ZvVariantList{ZvVariant(str("only"))})}})), message);
    EXPECT_DEATH(write(makeMap({{"k", ZvVariant(ZvVariantMap())}})), message);
    EXPECT_DEATH(S::variantToString(ZvVariant(ZvStringList{str("a"), str("b")})), message);
}

} // namespace
