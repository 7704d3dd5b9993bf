// The form document records: what reading leaves in them (through the
// member dump), the reader errors and warnings, the accessors, what writing
// emits, the stream writer under it, and the round trip.
#include "formdomtestutil.h"

#include "domreading_p.h"
#include "domrecords.h"

#include "io/zvbuffer.h"
#include "serialization/zvxmlstreamreader.h"
#include "serialization/zvxmlstreamwriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using formtest::readForm;
using formtest::ui;
using formtest::writeForm;
using formtest::writeRecord;

namespace {

// One reading test as data, judged by checkRead. The error and the warnings are compared whole, so
// an empty string demands that there be none. The dump is only probed for the lines named here, so
// anything else in it goes unchecked.
struct ReadCase
{
    // Goes into the trace, so that a failure inside the shared checkRead names the row it came
    // from.
    const char *what;
    std::string document;
    std::vector<std::string> dumpHas;    // lines (trimmed) the dump must hold
    std::vector<std::string> dumpLacks;  // lines it must not hold
    std::string error;                   // "line:column: message" or empty
    // The warnings joined into one text in document order, with a newline after each one.
    std::string warnings;
};

// Compares whole lines after dropping their leading spaces, so "x bit=1 5" is not found in a line
// "x bit=1 55". Dropping the indentation also loses the nesting: a match tells that some record
// holds the line, not which one.
bool dumpHoldsLine(const std::string &dump, const std::string &line)
{
    size_t at = 0;
    while (at < dump.size()) {
        const size_t end = dump.find('\n', at);
        // In a blank line the first character that is not a space is the newline itself, so start
        // equals end and the line is passed over.
        size_t start = dump.find_first_not_of(' ', at);
        if (start < end && dump.compare(start, end - start, line) == 0)
            return true;
        at = end + 1;
    }
    return false;
}

// Reads the document once and checks the four expectations of a row against that one result. They
// are EXPECT checks, so a row reports each of its mismatches and the rows after it still run.
void checkRead(const ReadCase &c)
{
    SCOPED_TRACE(c.what);
    const formtest::ReadResult result = readForm(c.document);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.warnings, c.warnings);
    for (const std::string &line : c.dumpHas)
        EXPECT_TRUE(dumpHoldsLine(result.dump, line)) << "missing: " << line << "\n" << result.dump;
    for (const std::string &line : c.dumpLacks)
        EXPECT_FALSE(dumpHoldsLine(result.dump, line)) << "present: " << line << "\n" << result.dump;
}

// Covers the rules shared by the record types: how names are matched, which text is kept, which of
// several children wins and where reading stops. An error position is the one reached at the end
// of the offending tag: in the row with Class, the 4 characters of <ui> and the 19 of the widget
// tag give 1:23.
TEST(FormRead, GeneralReadingRule)
{
    // An error does not empty the result. The rest of the tag's attributes are still taken, which
    // is why alpha is kept after bogus and why b is named rather than a. What follows the tag is
    // not read, so the class element after bogus stays absent. A number that cannot be converted
    // is no error at all and gives 0.
    const ReadCase cases[] = {
        { "empty ui", "<ui/>", { "@version has=0 null \"\"", "widget bit=0 null" }, {}, "", "" },
        { "child names ignore case", ui("<WIDGET class=\"A\"/>"), { "widget bit=1", "@class has=1 \"A\"" }, {}, "", "" },
        { "the Kelvin sign folds to k",
          ui("<widget><property name=\"f\"><font><\u212Aerning>true</\u212Aerning></font></property></widget>"),
          { "kerning bit=1 true" }, {}, "", "" },
        { "attribute names are exact", ui("<widget Class=\"A\"/>"), {}, {}, "1:23: Unexpected attribute Class", "" },
        { "font takes any attribute", ui("<widget><property name=\"f\"><font size=\"3\"><bold>true</bold></font></property></widget>"),
          { "bold bit=1 true" }, {}, "", "" },
        { "known attributes after an unknown one are kept",
          ui("<widget><property name=\"c\"><color bogus=\"1\" alpha=\"7\"/></property></widget>"),
          { "@alpha has=1 7" }, {}, "1:59: Unexpected attribute bogus", "" },
        { "the last unknown attribute is named", ui("<widget a=\"1\" b=\"2\"/>"), {}, {}, "1:25: Unexpected attribute b", "" },
        { "bool only for true", ui("<widget><property name=\"f\"><font><italic>True</italic><bold>1</bold><kerning>true</kerning></font></property></widget>"),
          { "italic bit=1 false", "bold bit=1 false", "kerning bit=1 true" }, {}, "", "" },
        { "bad number gives 0", ui("<widget><property name=\"n\"><number>12abc</number></property></widget>"),
          { "kind 19", "kind Number (number) current 0" }, {}, "", "" },
        { "blanks around a number", ui("<widget><property name=\"p\"><point><x>\n 5 \n</x></point></property></widget>"),
          { "x bit=1 5", "y bit=0 0" }, {}, "", "" },
        { "the last single child wins", ui("<widget name=\"a\"/><widget name=\"b\"/>"),
          { "@name has=1 \"b\"" }, { "@name has=1 \"a\"" }, "", "" },
        { "lists keep every entry", ui("<widget><widget name=\"a\"/><widget name=\"b\"/></widget>"),
          { "widget bit=0 [2]", "@name has=1 \"a\"", "@name has=1 \"b\"" }, {}, "", "" },
        { "the last value element wins", ui("<widget><property name=\"p\"><number>3</number><string>s</string></property></widget>"),
          { "kind 17", "text \"s\"" }, { "kind Number (number) current 3", "kind Number (number) 3" }, "", "" },
        { "no value element", ui("<widget><property name=\"p\"> <!-- c --> </property></widget>"), { "kind 0" }, {}, "", "" },
        { "blank text dropped, others untrimmed", ui("<includes><include>  </include><include> a <!--x-->b </include></includes>"),
          { "text null \"\"", "text \" a b \"" }, {}, "", "" },
        { "text and markup ignored where no text is taken", ui("<widget>text<?pi x?><!--c--><widget/>more</widget>"),
          { "widget bit=0 [1]" }, {}, "", "" },
        { "deprecated element skipped whole",
          ui("<widget><script><anything><deep/></anything></script><widget name=\"after\"/></widget>"),
          { "@name has=1 \"after\"" }, {}, "", "Omitting deprecated element <script>.\n" },
        { "two set-default attributes", "<ui stdsetdef=\"1\" stdSetDef=\"2\"/>",
          { "@stdsetdef has=1 1", "@stdSetDef has=1 2" }, {}, "", "" },
        { "a third spelling is unknown", "<ui StdSetDef=\"1\"/>", {}, {}, "1:19: Unexpected attribute StdSetDef", "" },
        { "an unknown element stops everything", ui("<widget><widget><bogus/></widget><widget name=\"never\"/></widget><class>C</class>"),
          { "class bit=0 null \"\"" }, { "@name has=1 \"never\"" }, "1:28: Unexpected element bogus", "" },
        { "a value child holding an element", ui("<class>a<b/></class>"), {}, {}, "1:16: Expected character data.", "" },
        { "the root must be ui", "<form/>", {}, {}, "1:7: Unexpected element form", "" },
        { "the root in capitals", "<UI version=\"1\"/>", { "@version has=1 \"1\"" }, {}, "", "" },
    };
    for (const ReadCase &c : cases)
        checkRead(c);
}

// The accepted children depend on the parent, and the record type's name is not an element name. A
// tooltip inside property specifications becomes a DomPropertyToolTip, while an element called
// propertytooltip is refused there; addaction and actionref, and hints and connectionhints, behave
// the same way.
TEST(FormRead, StructuralRecords)
{
    // Presence and value are separate. A container of "yes" reads as bit=1 with value 0, and
    // margin="wide" is a present 0 in layoutdefault but the text "wide" in layoutfunction, where
    // the attribute is a string.
    const ReadCase cases[] = {
        { "class attribute and class children",
          ui("<widget class=\"A\"><class>B</class><class>C</class></widget>"),
          { "@class has=1 \"A\"", "class bit=0 [\"B\", \"C\"]" }, {}, "", "" },
        { "a second layout alternative replaces the first",
          ui("<widget><layout><item><widget name=\"w\"/><spacer name=\"s\"/></item></layout></widget>"),
          { "kind 3", "@name has=1 \"s\"" }, { "@name has=1 \"w\"" }, "", "" },
        { "addaction is an action reference", ui("<widget><addaction name=\"a\"/></widget>"),
          { "addaction bit=0 [1]", "DomActionRef", "@name has=1 \"a\"" }, {}, "", "" },
        { "actionref is not a child of widget", ui("<widget><actionref name=\"a\"/></widget>"), {}, {},
          "1:33: Unexpected element actionref", "" },
        { "include in resources takes no impldecl", ui("<resources><include location=\"a\" impldecl=\"x\">t</include></resources>"),
          { "@location has=1 \"a\"" }, {}, "1:50: Unexpected attribute impldecl", "" },
        { "include in resources ignores its text", ui("<resources><include location=\"a\">t</include></resources>"),
          { "DomResource", "@location has=1 \"a\"" }, { "text \"t\"" }, "", "" },
        { "tooltip in property specifications",
          ui("<customwidgets><customwidget><propertyspecifications><tooltip name=\"t\"/></propertyspecifications></customwidget></customwidgets>"),
          { "DomPropertyToolTip", "@name has=1 \"t\"" }, {}, "", "" },
        { "propertytooltip is not a child there",
          ui("<customwidgets><customwidget><propertyspecifications><propertytooltip/></propertyspecifications></customwidget></customwidgets>"),
          {}, {}, "1:75: Unexpected element propertytooltip", "" },
        { "hints in a connection", ui("<connections><connection><hints><hint type=\"s\"><x>1</x><y>2</y></hint></hints></connection></connections>"),
          { "DomConnectionHint", "x bit=1 1", "y bit=1 2" }, {}, "", "" },
        { "connectionhints is not a child of connection",
          ui("<connections><connection><connectionhints/></connection></connections>"), {}, {},
          "1:47: Unexpected element connectionhints", "" },
        { "slots in ui and custom widget",
          ui("<slots><signal>a()</signal><slot>b()</slot><signal>c()</signal></slots>"
             "<customwidgets><customwidget><slots><slot>d()</slot></slots></customwidget></customwidgets>"),
          { "signal bit=0 [\"a()\", \"c()\"]", "slot bit=0 [\"b()\"]", "slot bit=0 [\"d()\"]" }, {}, "", "" },
        { "container that is not a number",
          ui("<customwidgets><customwidget><container>yes</container></customwidget></customwidgets>"),
          { "container bit=1 0" }, {}, "", "" },
        { "deprecated custom-widget children",
          ui("<customwidgets><customwidget><sizepolicy/><properties><p/></properties><class>K</class></customwidget></customwidgets>"),
          { "class bit=1 \"K\"" }, {}, "",
          "Omitting deprecated element <sizepolicy>.\nOmitting deprecated element <properties>.\n" },
        { "layout default and function", ui("<layoutdefault spacing=\"6\" margin=\"wide\"/><layoutfunction margin=\"wide\"/>"),
          { "@spacing has=1 6", "@margin has=1 0", "@margin has=1 \"wide\"" }, {}, "", "" },
        { "images in ui are deprecated", ui("<images><image/></images>"), { "DomUi" }, {}, "",
          "Omitting deprecated element <images>.\n" },
    };
    for (const ReadCase &c : cases)
        checkRead(c);
}

// Wraps a value in the property, widget and ui elements it needs, so a row shows only what it
// tests. The value goes in verbatim and may hold several elements in a row, such as a number
// followed by a string.
std::string property(const std::string &value)
{
    return ui("<widget><property name=\"p\">" + value + "</property></widget>");
}

// A property holds one value at a time: a later value element replaces the earlier one together
// with its kind, so a number 5 followed by a string leaves kind 17 and no trace of the 5. The
// expected lines give kinds as plain numbers and must follow if the kinds are renumbered.
TEST(FormRead, PropertiesAndValues)
{
    // Out-of-range input is quiet but not uniform. Integers that do not fit, such as -1 for uint
    // or twenty nines for longlong, become 0, and so does a float that is too small, while a float
    // that is too large becomes infinite. The UInt and uLongLong rows use the largest 32-bit and
    // 64-bit values, which must come through whole.
    const ReadCase cases[] = {
        { "writer spellings read back", property("<cursorShape>Arrow</cursorShape>"), { "kind 5" }, {}, "", "" },
        { "longLong", property("<longLong>-9000000000</longLong>"), { "kind 28", "kind LongLong (longlong) current -9000000000" }, {}, "", "" },
        { "UInt", property("<UInt>4294967295</UInt>"), { "kind 31", "kind UInt (uint) current 4294967295" }, {}, "", "" },
        { "uLongLong", property("<uLongLong>18446744073709551615</uLongLong>"),
          { "kind 32", "kind ULongLong (ulonglong) current 18446744073709551615" }, {}, "", "" },
        { "number then string resets the number", property("<number>5</number><string>s</string>"),
          { "kind 17" }, { "kind Number (number) 5" }, "", "" },
        { "font then color frees the font", property("<font><bold>true</bold></font><color><red>1</red></color>"),
          { "kind 2", "red bit=1 1" }, { "DomFont" }, "", "" },
        { "bool keeps its text", property("<bool>True</bool>"), { "kind 1", "kind Bool (bool) current \"True\"" }, {}, "", "" },
        { "invalid wide numbers give 0", property("<uint>-1</uint>"), { "kind 31", "kind UInt (uint) current 0" }, {}, "", "" },
        { "longlong out of range", property("<longlong>99999999999999999999</longlong>"), { "kind LongLong (longlong) current 0" }, {}, "", "" },
        { "float too large is infinite", property("<float>1e300</float>"), { "kind Float (float) current inff" }, {}, "", "" },
        { "float too small is 0", property("<float>1e-300</float>"), { "kind Float (float) current 0f" }, {}, "", "" },
        { "a texture is a whole property",
          property("<brush brushstyle=\"x\"><texture name=\"t\"><pixmap resource=\"r\">a.png</pixmap></texture></brush>"),
          { "kind 33", "kind 2", "@name has=1 \"t\"", "kind 9", "text \"a.png\"" }, {}, "", "" },
        { "two active groups keep the second",
          property("<palette><active><color><red>1</red></color></active><active><color><red>2</red></color></active></palette>"),
          { "red bit=1 2" }, { "red bit=1 1" }, "", "" },
        { "colour roles and colours interleaved",
          property("<palette><active><colorrole role=\"a\"/><color><red>1</red></color><colorrole role=\"b\"/></active></palette>"),
          { "colorrole bit=0 [2]", "color bit=0 [1]" }, {}, "", "" },
        { "icon by text", property("<iconset>file.png</iconset>"), { "text \"file.png\"", "normaloff bit=0 null" }, {}, "", "" },
        { "icon state given twice", property("<iconset><normaloff>a</normaloff><normaloff>b</normaloff></iconset>"),
          { "normaloff bit=1", "text \"b\"" }, { "text \"a\"" }, "", "" },
        { "string list children are plain texts",
          property("<stringlist notr=\"true\"><string comment=\"c\">a</string><string>b</string></stringlist>"),
          { "@notr has=1 \"true\"", "string bit=0 [\"a\", \"b\"]" }, {}, "", "" },
        { "string value keeps its attributes", property("<string comment=\"c\" id=\"i\">a</string>"),
          { "@comment has=1 \"c\"", "@id has=1 \"i\"" }, {}, "", "" },
        { "char code", property("<char><unicode>233</unicode></char>"), { "unicode bit=1 233" }, {}, "", "" },
        { "date with the year alone", property("<date><year>2026</year></date>"),
          { "year bit=1 2026", "month bit=0 0", "day bit=0 0" }, {}, "", "" },
        { "url holds a string", property("<url><string>http://x/</string></url>"), { "kind 30", "text \"http://x/\"" }, {}, "", "" },
    };
    for (const ReadCase &c : cases)
        checkRead(c);
}

// Names are compared by case folding over their full length, which is more than ignoring ASCII
// case.
TEST(FormRead, NamesMatchByCaseFolding)
{
    // U+017F, the long s, is already a lower-case letter, so lower-casing would leave it alone;
    // only folding turns it into a plain s.
    const ZvChar longS[] = { ZvChar(0x017F), ZvChar(u't'), ZvChar(u'r'), ZvChar(u'i'), ZvChar(u'n'), ZvChar(u'g') };
    const ZvString folded(longS, 6);
    EXPECT_TRUE(zvFormNameMatches(ZvStringRef(&folded), ZvLatin1String("string")));
    const ZvString upper = ZvString::fromLatin1("StRiNg");
    EXPECT_TRUE(zvFormNameMatches(ZvStringRef(&upper), ZvLatin1String("string")));
    // Begins with the whole of "string", so a comparison that stopped at the shorter length would
    // wrongly accept it. The next name has the right length and differs only in its last letter.
    const ZvString longer = ZvString::fromLatin1("strings");
    EXPECT_FALSE(zvFormNameMatches(ZvStringRef(&longer), ZvLatin1String("string")));
    const ZvString other = ZvString::fromLatin1("strinh");
    EXPECT_FALSE(zvFormNameMatches(ZvStringRef(&other), ZvLatin1String("string")));
}

TEST(FormRead, NumbersReadAsTheStringConversionReadsThem)
{
    // The short path for plain digits must agree with the general conversion
    // everywhere, including where it hands over to it.
    const char16_t *const texts[] = { u"0", u"7", u"-0", u"-42", u"007", u"123456789", u"-123456789", u"999999999",
                                      u"1234567890", u"2147483647", u"2147483648", u"-2147483648", u"-2147483649",
                                      u"99999999999", u"+5", u" 12", u"12 ", u"1 2", u"-", u"", u"--1", u"1-", u"12a",
                                      u"0x10", u"\u2212" u"3", u"\u0663", u"\uff11", u"1e3", u"4.0" };
    // The expected value comes from toInt itself, so a text that does not convert must simply give
    // the same result both ways. Any nine digits fit an int but ten may not: 2147483647 fits and
    // 2147483648 does not, so the table has texts on both sides. It also has a minus sign and
    // digits from outside ASCII.
    for (const char16_t *text : texts) {
        const ZvString string = ZvString::fromUtf16(text);
        SCOPED_TRACE(string.toUtf8().constData());
        EXPECT_EQ(zvFormInt(string), string.toInt());
        // Places the number inside a longer string and reads it through a reference that starts at
        // 1. Code that ignored the start or the length of the reference would run into the angle
        // brackets and give another result.
        const ZvString padded = ZvStringLiteral(u"<") + string + ZvStringLiteral(u">");
        const ZvStringRef inner(&padded, 1, string.size());
        EXPECT_EQ(zvFormInt(inner), string.toInt());
    }
}

// Equal texts in one document share their storage, and this must not show when one record is
// changed.
TEST(FormRead, RecurringTextsAreHeldOnceAndStayApart)
{
    const std::string text = "<enum>Vela::AlignLeft</enum>";
    const formtest::ReadResult read = readForm("<ui><widget name=\"w\"><property name=\"p\">" + text
                                               + "</property><property name=\"p\">" + text + "</property></widget></ui>");
    // Has to stop the test on failure, because the next line follows pointers into the tree; the
    // size check guards the two indexes in the same way.
    ASSERT_EQ(read.error, "");
    const ZvList<DomProperty *> &properties = read.ui->elemWidget()->elemProperty();
    ASSERT_EQ(properties.size(), 2);
    // Compares the addresses of the character data, not the characters: equal addresses mean both
    // properties refer to one stored text.
    EXPECT_EQ(properties[0]->attrName().constData(), properties[1]->attrName().constData());
    EXPECT_EQ(properties[0]->elemEnum().constData(), properties[1]->elemEnum().constData());
    // Changing one record's text leaves the other's alone.
    properties[0]->setAttrName(ZvString::fromLatin1("q"));
    // Gives the first record a new string; the second must still read AlignLeft, so the shared
    // characters may not be overwritten in place.
    properties[0]->setEnum(ZvString::fromLatin1("Vela::AlignRight"));
    EXPECT_EQ(properties[1]->attrName(), ZvString::fromLatin1("p"));
    EXPECT_EQ(properties[1]->elemEnum(), ZvString::fromLatin1("Vela::AlignLeft"));
}

// Builds one line holding count widgets, one inside the other, within ui. The depth is therefore
// count + 1.
std::string nestedWidgets(int count)
{
    std::string text = "<ui>";
    for (int i = 0; i < count; ++i)
        text += "<widget>";
    for (int i = 0; i < count; ++i)
        text += "</widget>";
    return text + "</ui>";
}

TEST(FormRead, NestingIsBounded)
{
    // The root counts as one level.
    EXPECT_EQ(readForm(nestedWidgets(511)).error, "");
    // 511 widgets and the root make exactly 512 levels, the deepest nesting accepted, so 512
    // widgets are one level too many.
    const formtest::ReadResult deep = readForm(nestedWidgets(512));
    // The column is the end of the last opening tag: 4 characters for <ui> and 512 times 8 for
    // <widget> make 4100.
    EXPECT_EQ(deep.error, "1:4100: Elements nested more than 512 levels deep");
    // The record tree is handed back even when reading failed.
    EXPECT_NE(deep.ui, nullptr);
    // Far past the bound reading still ends at once, without recursing on.
    EXPECT_NE(readForm(nestedWidgets(100000)).error, "");
}

// Pins down who owns a record and what stays readable after set, take and clear. Setting a record
// passes it to the parent, which frees the one it held; taking one passes it back to the caller
// and leaves null behind.
TEST(FormRecords, Accessors)
{
    DomUi root;
    EXPECT_EQ(root.takeElemWidget(), nullptr);
    EXPECT_FALSE(root.hasElemWidget());
    root.setElemWidget(new DomWidget());
    auto *second = new DomWidget();
    root.setElemWidget(second); // frees the first
    EXPECT_EQ(root.takeElemWidget(), second);
    EXPECT_EQ(root.takeElemWidget(), nullptr);
    EXPECT_FALSE(root.hasElemWidget());
    // The root gave this record up when it was taken, so the test must free it.
    delete second;

    root.setElemClass(ZvString::fromLatin1("A"));
    root.setElemClass(ZvString::fromLatin1("B"));
    EXPECT_TRUE(root.hasElemClass());
    // Clearing drops the presence mark but not the text: elemClass still returns "B". The writer
    // goes by the mark, hence the bare <ui/>.
    root.clearElemClass();
    EXPECT_FALSE(root.hasElemClass());
    EXPECT_EQ(root.elemClass(), ZvString::fromLatin1("B"));
    EXPECT_EQ(writeRecord(root), "<ui/>");

    DomWidget widget;
    // Setting a list marks it present even when it is empty, but with no entries there is nothing
    // to write.
    widget.setElemProperty(ZvList<DomProperty *>());
    EXPECT_TRUE(widget.hasElemProperty());
    EXPECT_EQ(writeRecord(widget), "<widget/>");

    DomProperty property;
    property.setBool(ZvString::fromLatin1("true"));
    // The kind goes back to Unknown while the text remains readable, so a caller must look at
    // kind() to know whether the property has a value.
    property.clear();
    EXPECT_EQ(property.kind(), DomProperty::Unknown);
    EXPECT_EQ(property.elemBool(), ZvString::fromLatin1("true"));

    property.setFont(new DomFont());
    property.setColor(new DomColor()); // frees the font
    EXPECT_EQ(property.elemFont(), nullptr);
    // Taking the record does not reset the kind. A property can thus be of kind Color and still
    // return null from elemColor, which code that switches on the kind has to allow for.
    DomColor *colour = property.takeColor();
    EXPECT_EQ(property.kind(), DomProperty::Color);
    EXPECT_EQ(property.elemColor(), nullptr);
    delete colour;

    property.setNumber(4);
    property.setDouble(0.5);
    // The double displaced the 4, and a getter of another kind reads as zero rather than returning
    // the old number.
    EXPECT_EQ(property.elemNumber(), 0);

    // One kind at a time: every other reads null or zero and takes nothing.
    property.setCursor(7);
    EXPECT_EQ(property.elemDouble(), 0);
    EXPECT_EQ(property.elemCursor(), 7);
    // The property holds a cursor number here, so there is no record to hand over.
    EXPECT_EQ(property.takeColor(), nullptr);
    auto *point = new DomPoint();
    property.setPoint(point);
    EXPECT_EQ(property.elemCursor(), 0);
    // The property holds a record, but a point; asking for a rectangle must give null and not the
    // point under a wrong type.
    EXPECT_EQ(property.elemRect(), nullptr);
    EXPECT_EQ(property.takeRect(), nullptr);
    // The failed take of a rectangle just before must have left the point in place.
    EXPECT_EQ(property.elemPoint(), point);
    property.clear(); // frees the point
    EXPECT_EQ(property.elemPoint(), nullptr);
    EXPECT_EQ(property.takePoint(), nullptr);
    EXPECT_EQ(property.elemCursor(), 0);
    property.setLongLong(-9000000000);
    // The value needs more than 32 bits, so storing it as an int anywhere on the way would show.
    EXPECT_EQ(property.elemLongLong(), -9000000000);
    property.setBrush(new DomBrush()); // freed with the property
    EXPECT_EQ(property.elemLongLong(), 0);
}

// One writing test. The text in written is produced while the table is being built, so the loop
// only compares strings.
struct WriteCase
{
    const char *what;
    std::string written;
    std::string expected;
};

// Shows that output follows presence marks and kinds rather than values, and that its order is
// fixed by the writer and not by the calls that filled the record.
TEST(FormWrite, Records)
{
    DomWidget upper;
    DomProperty emptyName;
    // Even a null string marks the attribute as present, so it is written as name="". The property
    // called taken, whose name is not set, gets no attribute at all.
    emptyName.setAttrName(ZvString());
    DomProperty unknown;
    unknown.setAttrName(ZvString::fromLatin1("u"));
    DomProperty taken;
    taken.setFont(new DomFont());
    // Leaves the property with a kind but no record, and the writer has to pass over that null.
    delete taken.takeFont();
    DomProperty dbl;
    // Doubles are written with 15 decimals and floats with 8, trailing zeros included.
    dbl.setDouble(0.1);
    DomProperty flt;
    flt.setFloat(0.1f);
    DomProperty negative;
    negative.setNumber(-5);
    DomProperty wide;
    // The largest unsigned 64-bit value; treated as signed it would come out as -1.
    wide.setULongLong(18446744073709551615ULL);
    DomResourceIcon icon;
    // Set before the pixmap, yet written after it.
    icon.setText(ZvString::fromLatin1("t.png"));
    auto *pixmap = new DomResourcePixmap();
    pixmap->setText(ZvString::fromLatin1("n.png"));
    icon.setElemNormaloff(pixmap);
    DomRect rect;
    // Only x and height are set. y and width are left out because they were not set, not because
    // they are 0.
    rect.setElemX(1);
    rect.setElemHeight(-2);

    const WriteCase cases[] = {
        { "tag names are lowered", writeRecord(upper, "Widget"), "<widget/>" },
        { "own tag", writeRecord(upper), "<widget/>" },
        { "a flagged empty attribute", writeRecord(emptyName), "<property name=\"\"/>" },
        { "unknown kind writes no value", writeRecord(unknown), "<property name=\"u\"/>" },
        { "a taken record writes no value", writeRecord(taken), "<property/>" },
        { "double format", writeRecord(dbl), "<property><double>0.100000000000000</double></property>" },
        { "float format", writeRecord(flt), "<property><float>0.10000000</float></property>" },
        { "negative int", writeRecord(negative), "<property><number>-5</number></property>" },
        { "mixed-case kind names", writeRecord(wide), "<property><uLongLong>18446744073709551615</uLongLong></property>" },
        { "icon text after its pixmaps", writeRecord(icon),
          "<resourceicon><normaloff>n.png</normaloff>t.png</resourceicon>" },
        { "only present value children", writeRecord(rect), "<rect><x>1</x><height>-2</height></rect>" },
    };
    for (const WriteCase &c : cases)
        EXPECT_EQ(c.written, c.expected) << c.what;

    // Lists filled by reading are written in child order, whatever their bits.
    const formtest::ReadResult read = readForm(
        ui("<widget><zorder>z</zorder><widget name=\"w\"/><class>c</class><property name=\"p\"/><addaction name=\"a\"/></widget>"));
    // The next statement dereferences the tree, so a failed read must end the test here.
    ASSERT_EQ(read.error, "");
    // The document lists zorder, widget, class, property and addaction; they come out as class,
    // property, widget, addaction and zorder. writeForm also adds the XML declaration and a final
    // newline, which writeRecord does not.
    EXPECT_EQ(writeForm(*read.ui),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui><widget><class>c</class><property name=\"p\"/>"
              "<widget name=\"w\"/><addaction name=\"a\"/><zorder>z</zorder></widget></ui>\n");
}

// Runs the given calls on a writer over a memory buffer and returns the bytes. The parameter is a
// plain function pointer, so a lambda passed here cannot capture anything. The bytes are copied
// while the writer still exists, so output held back until its destruction would be missing.
std::string writeWith(void (*write)(ZvXmlStreamWriter &), bool *hasError = nullptr)
{
    ZvByteArray bytes;
    ZvBuffer output(&bytes);
    output.open(ZvIODevice::WriteOnly);
    ZvXmlStreamWriter writer(&output);
    write(writer);
    if (hasError)
        *hasError = writer.hasError();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

TEST(XmlStreamWriter, ElementsAndEscapes)
{
    // Starts as true so that the check for false proves writeWith has stored the writer's state.
    bool error = true;
    // An element that ends without content is closed in its start tag, whether it comes from
    // writeTextElement with an empty text or from a start and an end call; a has children and gets
    // an end tag.
    EXPECT_EQ(writeWith([](ZvXmlStreamWriter &w) {
                  w.writeStartElement(ZvString::fromLatin1("a"));
                  w.writeTextElement(ZvString::fromLatin1("e"), ZvString());
                  w.writeStartElement(ZvString::fromLatin1("b"));
                  w.writeEndElement();
                  w.writeEndElement();
              }, &error),
              "<a><e/><b/></a>");
    EXPECT_FALSE(error);
    EXPECT_EQ(writeWith([](ZvXmlStreamWriter &w) {
                  w.writeStartElement(ZvString::fromLatin1("a"));
                  // An XML parser turns a plain tab or line break in an attribute into a space, so
                  // these are written as character references, and the double quote is escaped
                  // because it would end the value.
                  w.writeAttribute(ZvString::fromLatin1("v"), ZvString::fromUtf8("<&>\"\t\n\r' \xc3\xa9"));
                  // In text only the carriage return needs a reference, since a parser turns it
                  // into a newline; tabs, newlines and quotes stay as they are. The last character
                  // takes two UTF-16 units, which are accepted as a pair.
                  w.writeCharacters(ZvString::fromUtf8("<&>\"\t\n\r' \xf0\x9f\x98\x80"));
                  w.writeEndElement();
              }),
              "<a v=\"&lt;&amp;&gt;&quot;&#9;&#10;&#13;' \xc3\xa9\">&lt;&amp;&gt;\"\t\n&#13;' \xf0\x9f\x98\x80</a>");

    // XML 1.0 allows none of these: a control character, two noncharacters and the two halves of a
    // surrogate pair standing alone.
    const char16_t refused[] = { u'\x01', u'\xFFFE', u'\xFFFF', u'\xD800', u'\xDC00' };
    for (char16_t unit : refused) {
        // A new buffer and writer for each unit, so that an error left by one cannot pass for an
        // error from the next.
        ZvByteArray bytes;
        ZvBuffer output(&bytes);
        output.open(ZvIODevice::WriteOnly);
        ZvXmlStreamWriter writer(&output);
        writer.writeStartElement(ZvString::fromLatin1("a"));
        const ZvChar text[] = { ZvChar(u'x'), ZvChar(unit), ZvChar(u'y') };
        // The array has no terminator, hence the explicit length. The x and y around the refused
        // unit show that it alone is dropped and that writing goes on to a complete element.
        writer.writeCharacters(ZvString(text, 3));
        writer.writeEndElement();
        EXPECT_TRUE(writer.hasError()) << int(unit);
        EXPECT_EQ(std::string(bytes.constData(), size_t(bytes.size())), "<a>xy</a>") << int(unit);
    }
}

// Sends one value through an attribute and through text. The value has what a parser would alter
// if it were written raw: \r\n would become \n, and in the attribute the tab and line breaks would
// become spaces. The blanks at both ends must survive as well.
TEST(XmlStreamWriter, ReaderGivesBackWhatWasWritten)
{
    const ZvString value = ZvString::fromUtf8(" a\tb\nc\r\nd  <&>\"' \xc3\xa9 ");
    ZvByteArray bytes;
    ZvBuffer output(&bytes);
    output.open(ZvIODevice::WriteOnly);
    {
        // The writer is gone before its bytes are used, so the reader sees its finished output.
        ZvXmlStreamWriter writer(&output);
        writer.writeStartElement(ZvString::fromLatin1("r"));
        writer.writeAttribute(ZvString::fromLatin1("v"), value);
        writer.writeCharacters(value);
        writer.writeEndElement();
    }
    ZvBuffer input;
    input.setData(bytes);
    input.open(ZvIODevice::ReadOnly);
    ZvXmlStreamReader reader(&input);
    ASSERT_EQ(reader.readNext(), ZvXmlStreamReader::TokenDocumentStart);
    ASSERT_EQ(reader.readNext(), ZvXmlStreamReader::TokenElementStart);
    // Has to come before readElementText, which moves the reader on to the end of the element.
    EXPECT_EQ(reader.attributes().value(ZvLatin1String("v")).toString(), value);
    EXPECT_EQ(reader.readElementText(), value);
}

// A device that does not accept the bytes must show up in hasError, the same flag that invalid
// characters set.
TEST(XmlStreamWriter, RefusedDeviceIsAnError)
{
    ZvBuffer readOnly;
    readOnly.open(ZvIODevice::ReadOnly);
    // Keeps messages about the refused write out of the test output; the captured text is dropped
    // without being checked.
    testing::internal::CaptureStderr();
    bool failed;
    {
        ZvXmlStreamWriter writer(&readOnly);
        writer.writeTextElement(ZvString::fromLatin1("a"), ZvString::fromLatin1("b"));
        // Stored here because the writer ends with this block, inside the capture, while the check
        // follows after it.
        failed = writer.hasError();
    }
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(failed);
}

} // namespace
