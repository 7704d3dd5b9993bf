// The generator over class records built in code: the file frame, the
// string table and data array, the tables, the static meta-call function,
// the object functions and the plugin metadata, as text.
#include "reflgenfixtures.h"
#include "reflgengenerator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace reflgenfixture;

namespace {

// Passing the size keeps a zero byte inside the array from cutting the text short, which the plain
// constData() pointer alone would do.
std::string str(const ZvByteArray &bytes)
{
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// The record is taken by value because the generator works on the record it is given and may
// change it: EnumListPreparation sees its own record rewritten by prepareEnums(). With the copy, a
// test can go on using its record after the call. The result is the text for the class alone,
// without the banner and includes that frame() adds.
std::string generate(ClassRecord record, const ZvList<ZvByteArray> &metaTypes = ZvList<ZvByteArray>())
{
    ZvByteArray out;
    ReflgenGenerator generator(record, metaTypes, knownObjects(), knownGadgets(), out);
    generator.writeClassCode();
    return str(out);
}

// The sources are passed by reference on purpose, since writeReflectionFile changes them and
// HeaderIncludesAndNames reads includePrefix back afterwards. The class list is a copy. Without
// json the writer gets a null description pointer, so a caller that wants just the code passes
// nothing.
std::string frame(ReflgenOutputSources &sources, ZvVector<ClassRecord> classes, std::string *json = nullptr)
{
    ZvByteArray out;
    ZvByteArray description;
    writeReflectionFile(sources, classes, out, json ? &description : nullptr);
    if (json)
        *json = str(description);
    return str(out);
}

// The text between the first line that starts with from and the next line
// that starts with to (both included, to only when found).
std::string section(const std::string &text, const std::string &from, const std::string &to)
{
    // The search matches in the middle of a line too, so a marker that could also occur earlier
    // needs its leading newline, as in "\nvoid *N::C::vela_metacast". A marker that isn't found
    // gives an empty string, which then fails the caller's comparison with the expected text.
    const size_t begin = text.find(from);
    if (begin == std::string::npos)
        return std::string();
    // Starting behind the first marker lets the end marker be text that also occurs inside the
    // first one.
    const size_t end = text.find(to, begin + from.size());
    // The length runs from the start of the first marker to the end of the last: with begin 10,
    // end 40 and a marker of 3 characters it is 33. If the end marker is missing, the rest of the
    // text is returned, so a failing comparison shows what was written instead.
    return text.substr(begin, end == std::string::npos ? std::string::npos : end + to.size() - begin);
}

bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

// With no classes the text is the frame alone, so a change in the banner, the includes or the
// revision check shows up here first. The path is cut to "widget.h" in the banner and in the
// #error line but stays whole in the #include line. The number 67 appears in the banner, the #elif
// and the JSON, and has to change in all three together.
TEST(ReflgenFrameTest, EmptyClassListGivesTheWholeFrame)
{
    ReflgenOutputSources sources;
    sources.inputFileName = "../src/widget.h";
    sources.outputIncludes.append(ZvByteArray("../src/widget.h"));
    std::string json;
    EXPECT_EQ(frame(sources, {}, &json),
              "/****************************************************************************\n"
              "** Meta object code from reading C++ file 'widget.h'\n"
              "**\n"
              "** Created by: The Vela Reflgen version 67 (Vela 5.15.8)\n"
              "**\n"
              "** WARNING! All changes made in this file will be lost!\n"
              "*****************************************************************************/\n"
              "\n"
              "#include <memory>\n"
              "#include \"../src/widget.h\"\n"
              "#include <VelaCore/zvbytearray.h>\n"
              "#include <VelaCore/zvmetatype.h>\n"
              "#if !defined(ZV_REFLGEN_OUTPUT_REVISION)\n"
              "#error \"The header file 'widget.h' doesn't include <ZvObject>.\"\n"
              "#elif ZV_REFLGEN_OUTPUT_REVISION != 67\n"
              "#error \"This file was generated using the reflgen from 5.15.8. It\"\n"
              "#error \"cannot be used with the include files from this version of Vela.\"\n"
              "#error \"(The reflgen has changed too much.)\"\n"
              "#endif\n"
              "\n"
              "VELA_BEGIN_REFLGEN_NAMESPACE\n"
              "VELA_WARNING_PUSH\n"
              "VELA_WARNING_DISABLE_DEPRECATED\n"
              "VELA_WARNING_POP\n"
              "VELA_END_REFLGEN_NAMESPACE\n");
    // The description has no entry for classes when the list is empty, just the input name without
    // its folder and the revision.
    EXPECT_EQ(json, "{\n    \"inputFile\": \"widget.h\",\n    \"outputRevision\": 67\n}\n");
}

TEST(ReflgenFrameTest, HeaderIncludesAndNames)
{
    struct Case
    {
        const char *prefix;
        std::vector<const char *> includes;
        bool omit;
        std::string lines;
        // The value expected in sources.includePrefix after the call, which shows whether the
        // writer completed the prefix in place.
        const char *prefixAfter;
    };
    // "inc" gains its slash and the result is stored back, while "inc/" stays as it is. The prefix
    // goes in front of a bare name; a name that brings its own angle brackets or quotes is written
    // unchanged. "./" adds nothing to the path. With omit set no line is written and the prefix
    // isn't touched either, so it stays "inc" without a slash.
    const std::vector<Case> cases = {
        { "inc", { "widget.h" }, false, "#include \"inc/widget.h\"\n", "inc/" },
        { "inc/", { "widget.h", "<other.h>", "\"quoted.h\"" }, false,
          "#include \"inc/widget.h\"\n#include <other.h>\n#include \"quoted.h\"\n", "inc/" },
        { "./", { "widget.h" }, false, "#include \"widget.h\"\n", "./" },
        { "", { "a/widget.h" }, false, "#include \"a/widget.h\"\n", "" },
        { "inc", { "widget.h" }, true, "", "inc" },
    };
    for (const Case &c : cases) {
        ReflgenOutputSources sources;
        sources.includePrefix = c.prefix;
        sources.omitInclude = c.omit;
        for (const char *include : c.includes)
            sources.outputIncludes.append(ZvByteArray(include));
        const std::string text = frame(sources, {});
        // Taking in the fixed lines on both sides proves that nothing else stands between them,
        // which matters most for the omitted include, where the two have to be neighbours.
        EXPECT_EQ(section(text, "#include <memory>\n", "#include <VelaCore/zvbytearray.h>"),
                  "#include <memory>\n" + c.lines + "#include <VelaCore/zvbytearray.h>")
            << c.prefix;
        EXPECT_EQ(str(sources.includePrefix), c.prefixAfter);
    }

    // Both separators cut the name; control characters never reach a line
    // of code.
    struct NameCase
    {
        const char *input;
        const char *shown;
    };
    // The name ends up inside a comment and inside an #error line, and a raw line break in it
    // would end either one early and leave the rest as code. Each control character becomes one
    // question mark, so "a\nb.h" is shown as "a?b.h". An empty name leaves an empty pair of
    // quotes.
    const NameCase names[] = {
        { "..\\src\\w.h", "w.h" },
        { "dir/a\nb.h", "a?b.h" },
        { "tab\there.h", "tab?here.h" },
        { "", "" },
    };
    for (const NameCase &n : names) {
        ReflgenOutputSources sources;
        sources.inputFileName = n.input;
        const std::string text = frame(sources, {});
        EXPECT_TRUE(contains(text, std::string("C++ file '") + n.shown + "'\n")) << n.input;
        EXPECT_TRUE(contains(text, std::string("header file '") + n.shown + "' doesn't")) << n.input;
    }
}

// The expected block fixes both the choice and the order of the includes. "ZvList<" occurs in
// property types of both classes but gives one line. ZvVector, which is used just as the return
// type of a method, gives none, while the argument types of a signal and a slot do count.
TEST(ReflgenFrameTest, ContainerIncludesBySubstring)
{
    ClassRecord a = objectClass("A");
    a.properties.append(property("MyZvList<int>", "p"));
    a.signals.append(function("void", "s", { argument("ZvSharedPointer<A>", "x") }));
    a.methods.append(function("ZvVector<int>", "m"));
    ClassRecord b = objectClass("B");
    b.properties.append(property("ZvList<int>", "q"));
    b.slots.append(function("void", "t", { argument("ZvSet<int>", "y") }));
    ClassRecord vela = velaNamespace();
    ReflgenOutputSources sources;
    // This flag alone brings in zvplugin.h; none of the three records has plugin metadata.
    sources.hasPluginMetadata = true;
    const std::string text = frame(sources, { vela, a, b });
    EXPECT_EQ(section(text, "#include <VelaCore/zvobject.h>", "#if "),
              "#include <VelaCore/zvobject.h>\n"
              "#include <VelaCore/zvbytearray.h>\n"
              "#include <VelaCore/zvmetatype.h>\n"
              "#include <VelaCore/zvplugin.h>\n"
              "#include <VelaCore/ZvSharedPointer>\n"
              "#include <VelaCore/ZvList>\n"
              "#include <VelaCore/ZvSet>\n"
              "#if ");
    // Vela only counts at the front.
    ReflgenOutputSources plain;
    // The same namespace record in second place leaves zvobject.h out, so the order of the class
    // list changes the includes.
    EXPECT_FALSE(contains(frame(plain, { a, vela }), "zvobject.h"));
}

// Strings are numbered in the order in which they are first needed: the class name, the class info
// pairs, then the names and types of methods and properties. That is why "n" and "1abc", appended
// to the record last, still come before "value". The property called "value" reuses the method's
// entry 7, and built-in types such as int take no entry because the data array writes them as
// enumerators.
TEST(ReflgenStringTableTest, FirstOccurrenceAndLayout)
{
    ClassRecord c = objectClass("ns::C");
    c.classInfos.append(ClassInfoEntry { "hex", "a\\x41b" });
    c.classInfos.append(ClassInfoEntry { "name33", "abcdefghijklmnopqrstuvwxyzABCDEFG" });
    c.methods.append(function("void", "value", { argument("int", "") }));
    c.properties.append(property("int", "value"));
    c.properties.append(property("Custom", "digits"));
    c.classInfos.append(ClassInfoEntry { "n", "1abc" });
    const std::string text = generate(c);
    // "\x41b" is one escape (b is a hexadecimal digit): the next offset
    // moves by the 2 bytes it stores, its len stays 6.
    EXPECT_EQ(section(text, "struct vela_meta_stringdata_ns__C_t", "#undef VELA_REFLGEN_LITERAL\n"),
              "struct vela_meta_stringdata_ns__C_t {\n"
              "    ZvByteArrayData data[11];\n"
              "    char stringdata0[86];\n"
              "};\n"
              "#define VELA_REFLGEN_LITERAL(idx, ofs, len) \\\n"
              "    ZV_STATIC_BYTE_ARRAY_DATA_HEADER_INITIALIZER_WITH_OFFSET(len, \\\n"
              "    zvptrdiff(offsetof(vela_meta_stringdata_ns__C_t, stringdata0) + ofs \\\n"
              "        - idx * sizeof(ZvByteArrayData)) \\\n"
              "    )\n"
              "static const vela_meta_stringdata_ns__C_t vela_meta_stringdata_ns__C = {\n"
              "    {\n"
              "VELA_REFLGEN_LITERAL(0, 0, 5), // \"ns::C\"\n"
              "VELA_REFLGEN_LITERAL(1, 6, 3), // \"hex\"\n"
              "VELA_REFLGEN_LITERAL(2, 10, 2), // \"a\\x41b\"\n"
              "VELA_REFLGEN_LITERAL(3, 13, 6), // \"name33\"\n"
              "VELA_REFLGEN_LITERAL(4, 20, 33), // \"abcdefghijklmnopqrstuvwxyzABC...\"\n"
              "VELA_REFLGEN_LITERAL(5, 54, 1), // \"n\"\n"
              "VELA_REFLGEN_LITERAL(6, 56, 4), // \"1abc\"\n"
              "VELA_REFLGEN_LITERAL(7, 61, 5), // \"value\"\n"
              "VELA_REFLGEN_LITERAL(8, 67, 0), // \"\"\n"
              "VELA_REFLGEN_LITERAL(9, 68, 6), // \"digits\"\n"
              "VELA_REFLGEN_LITERAL(10, 75, 6) // \"Custom\"\n"
              "\n"
              "    },\n"
              "    \"ns::C\\0hex\\0a\\x41b\\0name33\\0\"\n"
              "    \"abcdefghijklmnopqrstuvwxyzABCDEFG\\0n\\0\"\n"
              "    \"1abc\\0value\\0\\0digits\\0Custom\"\n"
              "};\n"
              "#undef VELA_REFLGEN_LITERAL\n")
        << text;
    // The method's empty tag and its argument's empty name share one index.
    EXPECT_TRUE(contains(text, "       7,    1,   25,    8, 0x02 /* Public */,\n"));
    // A parameter block holds the return type, then the argument types, then the argument names.
    // It starts at 25 because the header takes 14 entries, three class infos take 2 each, and the
    // one method takes 5: 14 + 6 + 5.
    EXPECT_TRUE(contains(text, "    ZvMetaType::Void, ZvMetaType::Int,    8,\n"));

    // A digit right after a string in the same literal: the literal is
    // closed and reopened so it cannot extend the zero's escape.
    ClassRecord digits = objectClass("D");
    digits.classInfos.append(ClassInfoEntry { "k", "1abc" });
    EXPECT_TRUE(contains(generate(digits), "    \"D\\0k\\0\"\"1abc\"\n};\n"));
}

TEST(ReflgenStringTableTest, LongStringsBreakOutsideEscapes)
{
    // 68 plain characters, then an escape across the 70-character cut.
    ClassRecord c = objectClass("C");
    // The first 70 characters would end between the backslash sequence's start and its last digit.
    // Closing the literal there would split one escape into two pieces with another meaning, so
    // the line runs on to 68 + 6 = 74 characters. The 80 that follow are cut normally into 70 and
    // 10. The letter z is no hexadecimal digit, so it ends the escape.
    const std::string value = std::string(68, 'a') + "\\x4142" + std::string(80, 'z');
    c.classInfos.append(ClassInfoEntry { "k", value.c_str() });
    const std::string text = generate(c);
    EXPECT_TRUE(contains(text, "    \"C\\0k\\0\"\n    \"" + std::string(68, 'a') + "\\x4142\"\n    \""
                                   + std::string(70, 'z') + "\"\n    \"" + std::string(10, 'z') + "\"\n};\n"))
        << text;
}

TEST(ReflgenStringTableTest, SizesAreTheStoredBytes)
{
    // Escapes count as the bytes they make: one for \x and octal escapes,
    // the UTF-8 bytes for a universal character name.
    ClassRecord c = objectClass("C");
    c.classInfos.append(ClassInfoEntry { "k", "\\x41\\x42\\x43\\x44" });
    c.classInfos.append(ClassInfoEntry { "u", "caf\\u00e9\\U0001F600" });
    c.classInfos.append(ClassInfoEntry { "o", "\\101\\t" });
    const std::string text = generate(c);
    // The offsets follow from the lengths: "C" and "k" take 2 bytes each, so the first value is at
    // 4 and its 4 bytes put "u" at 9. The value at 11 stores 3 letters, 2 bytes and 4 bytes, so 9
    // in all, which puts "o" at 21 and its value at 23. The last line has no comma because it is
    // the final entry of the initializer.
    for (const char *line : { "VELA_REFLGEN_LITERAL(2, 4, 4), // ", "VELA_REFLGEN_LITERAL(3, 9, 1), // ",
                              "VELA_REFLGEN_LITERAL(4, 11, 9), // ", "VELA_REFLGEN_LITERAL(5, 21, 1), // ",
                              "VELA_REFLGEN_LITERAL(6, 23, 2) // " })
        EXPECT_TRUE(contains(text, line)) << line << "\n" << text.substr(0, 900);
}

// One literal initializes one array, so the structure and the initializer have to break at the
// same string. If they disagreed, a literal would not fit its array or the offsets behind it would
// point at the wrong text.
TEST(ReflgenStringTableTest, ChunksSplitAtTheSameString)
{
    ClassRecord c = objectClass("C");
    // The sizes add up as 2 for "C", 2 for "k", 40001 for the first value and 2 for "l", which
    // makes 40007. The second value counts its written characters in the array size, 40000 + 2 + 1
    // = 40003, but its table entry gives the stored length, 40001.
    const std::string big(40000, 'x');
    c.classInfos.append(ClassInfoEntry { "k", big.c_str() });
    c.classInfos.append(ClassInfoEntry { "l", (big + "\\n").c_str() });
    const std::string text = generate(c);
    // The second value starts chunk 1 in the structure and in the literal;
    // chunk 0 holds "C", "k" and the first value with their zeros.
    EXPECT_TRUE(contains(text, "    char stringdata0[40007];\n    char stringdata1[40003];\n")) << text.substr(0, 400);
    EXPECT_TRUE(contains(text, "\\0\"\n    \"l\",\n    \"" + std::string(70, 'x'))) << text.substr(40000, 1000);
    // Offsets don't start again at zero in the second array. They are counted from stringdata0, so
    // the entry relies on stringdata1 following directly behind the 40007 bytes before it.
    EXPECT_TRUE(contains(text, "VELA_REFLGEN_LITERAL(4, 40007, 40001) // "));
}

// A table without entries gets offset 0 as well as count 0, not the position it would have had.
// The two data comments for enumerations are missing as well; EnumListPreparation shows what makes
// them appear.
TEST(ReflgenDataArrayTest, EmptyClassHasZeroCountsAndTheEndMarker)
{
    ClassRecord c = objectClass("Empty");
    const std::string text = generate(c);
    EXPECT_EQ(section(text, "static const uint vela_meta_data_Empty[]", "};\n"),
              "static const uint vela_meta_data_Empty[] = {\n"
              "\n"
              " // content:\n"
              "       8,       // revision\n"
              "       0,       // classname\n"
              "       0,    0, // classinfo\n"
              "       0,    0, // methods\n"
              "       0,    0, // properties\n"
              "       0,    0, // enums/sets\n"
              "       0,    0, // constructors\n"
              "       0,       // flags\n"
              "       0,       // signalCount\n"
              "\n"
              "       0        // eod\n"
              "};\n");
    // The function is written even when it has nothing to dispatch, since the class declares it.
    // Each parameter is then cast to void to avoid warnings about unused names. Once a class has
    // methods these casts go away, which CastsMetacallAndSignals checks for _o and _a.
    EXPECT_EQ(section(text, "void Empty::vela_static_metacall", "}\n\n"),
              "void Empty::vela_static_metacall(ZvObject *_o, ZvMetaObject::Call _c, int _id, void **_a)\n"
              "{\n"
              "    (void)_o;\n"
              "    (void)_id;\n"
              "    (void)_c;\n"
              "    (void)_a;\n"
              "}\n\n");
}

// Offsets in this table are positions in one array, so a single added entry moves those behind it.
// Two class infos put the methods at 14 + 4 = 18. Eleven methods take 55 entries and 11 revisions,
// so the first parameter block is at 84, and 25 entries later the constructor's block is at 109.
// Its 3 entries end at 112, where the properties begin.
TEST(ReflgenDataArrayTest, TablesOfTheRichObject)
{
    const std::string text = generate(widget(), declaredMetaTypes());
    // Header indexes: class infos at 14, 11 methods of 5 entries and a
    // revision each, then 25 parameter blocks, properties with notify and
    // revision entries, enums and their data, constructors last.
    EXPECT_TRUE(contains(text, "       2,   14, // classinfo\n      11,   18, // methods\n"
                               "       9,  112, // properties\n       3,  157, // enums/sets\n"
                               "       1,  184, // constructors\n       0,       // flags\n       6,       // signalCount\n"));
    // The words beside the flags give the access and the attributes but not the kind of method,
    // which is in the number as well. A public signal is 0x06 where a plain public method is 0x02,
    // and a public constructor is 0x0e. The revisioned signal adds 0x80 to the 0x06.
    EXPECT_TRUE(contains(text, "\n // signals: name, argc, parameters, tag, flags\n"
                               "       5,    0,   84,    6, 0x06 /* Public */,\n"
                               "       7,    1,   85,    6, 0x86 /* Public | MethodRevisioned */,\n"));
    EXPECT_TRUE(contains(text, "      12,    0,   95,    6, 0x26 /* Public | MethodCloned */,\n"));
    EXPECT_TRUE(contains(text, "      17,    2,  100,    6, 0x09 /* Protected */,\n"
                               "      21,    0,  105,    6, 0x18 /* Private | MethodCompatibility */,\n"));
    EXPECT_TRUE(contains(text, "      22,    1,  106,    6, 0x42 /* Public | isScriptable */,\n"));
    EXPECT_TRUE(contains(text, "\n // slots: revision\n       0,\n       0,\n       0,\n       0,\n"));
    // A type that isn't built in is written as 0x80000000 combined with the string index of its
    // name. In the last block both argument types use index 18, and their names 19 and 20 follow
    // after the two types, not paired with them.
    EXPECT_TRUE(contains(text, "\n // slots: parameters\n    ZvMetaType::Void, ZvMetaType::Int,    8,\n"
                               "    0x80000000 | 16,\n" // the label slot returns ZvString&
                               "    ZvMetaType::Void, 0x80000000 | 18, 0x80000000 | 18,   19,   20,\n"));
    // Nine properties take 3 entries each, then one notify and one revision entry each: 27 + 9 + 9
    // = 45. Added to 112 this gives 157, where the enumerations start. The second and third tables
    // therefore need an entry for a property that has neither, and it is 0.
    EXPECT_TRUE(contains(text, "\n // properties: name, type, flags\n"
                               "       8, ZvMetaType::Int, 0x00495103,\n"
                               "      15, ZvMetaType::ZvString, 0x00095001,\n"
                               "      26, ZvMetaType::ZvReal, 0x00c95003,\n"
                               "      27, 0x80000000 | 28, 0x0009590f,\n"
                               "      29, 0x80000000 | 30, 0x0008500b,\n"
                               "      31, 0x80000000 | 32, 0x00099409,\n"
                               "      33, ZvMetaType::Int, 0x01495003,\n"));
    // The inherited notify signal: 0x70000000 with the index of its name (25).
    EXPECT_TRUE(contains(text, "\n // properties: notify_signal_id\n       1,\n       0,\n       0,\n       0,\n"
                               "       0,\n       0,\n    1879048217,\n"));
    EXPECT_TRUE(contains(text, "\n // properties: revision\n       0,\n       0,\n       1,\n"));
    // The alias repeats the name when the two don't differ, as in 28, 28; the flag type 30 points
    // at its enumeration 39. Three rows of 5 entries put the keys at 157 + 15 = 172. Each
    // enumeration here has two keys of 2 entries, hence 172, 176 and 180, and the constructors
    // follow at 184.
    EXPECT_TRUE(contains(text, "\n // enums: name, alias, flags, count, data\n"
                               "      28,   28, 0x0,    2,  172,\n"
                               "      30,   39, 0x1,    2,  176,\n"
                               "      42,   42, 0x2,    2,  180,\n"
                               "\n // enum data: key, value\n"
                               "      37, uint(app::Widget::Off),\n"));
    // The key of a scoped enumeration is qualified with the enumeration's own name, which C++
    // requires, while the unscoped Off above is reached through the class.
    EXPECT_TRUE(contains(text, "      44, uint(app::Widget::Level::High),\n"));
    EXPECT_TRUE(contains(text, "\n // constructors: name, argc, parameters, tag, flags\n"
                               "      23,    1,  109,    6, 0x0e /* Public */,\n\n       0        // eod\n"));
    EXPECT_TRUE(contains(text, "\n // constructors: parameters\n    0x80000000 | 6, ZvMetaType::ZvObjectStar,   24,\n"));
}

// The rows share one base value, 0x00095001, and change one thing at a time, so a difference in
// the flags can be traced to one field.
TEST(ReflgenDataArrayTest, PropertyAndTypeForms)
{
    struct Case
    {
        const char *type;
        const char *read;
        const char *member;
        const char *write;
        bool constant;
        const char *designable;
        const char *line;
    };
    // A member makes the property writable and adds 0x2, unless it is constant, which adds 0x400
    // instead. A setter adds 0x2 too, and a further 0x100 when its name is "set" plus the property
    // name with a capital first letter, so setFooBar counts for fooBar and setfooBar doesn't. For
    // designable, "false" removes 0x1000, an expression is written like "true", and an empty value
    // swaps 0x1000 for 0x2000.
    const Case cases[] = {
        { "double", "x", "", "", false, "true", "ZvMetaType::Double, 0x00095001," },
        { "zvreal", "x", "", "", false, "true", "ZvMetaType::ZvReal, 0x00095001," },
        { "unsigned int", "x", "", "", false, "true", "ZvMetaType::UInt, 0x00095001," },
        { "ZvList<ZvVariant>", "x", "", "", false, "true", "ZvMetaType::ZvVariantList, 0x00095001," },
        { "int", "", "m", "", true, "true", "ZvMetaType::Int, 0x00095401," },
        { "int", "", "m", "", false, "true", "ZvMetaType::Int, 0x00095003," },
        { "int", "x", "", "setFooBar", false, "true", "ZvMetaType::Int, 0x00095103," },
        { "int", "x", "", "setfooBar", false, "true", "ZvMetaType::Int, 0x00095003," },
        { "int", "x", "", "", false, "false", "ZvMetaType::Int, 0x00094001," },
        { "int", "x", "", "", false, "isShown()", "ZvMetaType::Int, 0x00095001," },
        { "int", "x", "", "", false, "", "ZvMetaType::Int, 0x00096001," },
    };
    for (const Case &c : cases) {
        ClassRecord record = objectClass("C");
        PropertyRecord p = property(c.type, "fooBar");
        p.read = c.read;
        p.member = c.member;
        p.write = c.write;
        p.constant = c.constant;
        p.designable = c.designable;
        record.properties.append(p);
        const std::string text = generate(record);
        // The leading comma ties the match to the position behind the name index, so the row
        // doesn't depend on which string number the name got.
        EXPECT_TRUE(contains(text, std::string(", ") + c.line + "\n")) << c.type << " " << c.write << "\n"
                                                                      << section(text, " // properties", "\n\n");
    }
}

// The value stored with a declared name says whether it was declared as a flag type, and
// flagTypeNames leads from an enumeration to its flag type. An enumeration known just through its
// flag type is renamed and keeps its old name as alias. One declared both ways yields two entries,
// and one that was never declared is dropped.
TEST(ReflgenDataArrayTest, EnumListPreparation)
{
    ClassRecord c = objectClass("C");
    c.enums.append(enumeration("Only", { "A" }));     // declared through its flag type
    c.enums.append(enumeration("Both", { "B" }));     // declared both ways
    c.enums.append(enumeration("Neither", { "N" }));  // defined, never declared
    c.declaredEnums.insert("Flags", true);
    c.declaredEnums.insert("Both", false);
    c.declaredEnums.insert("BothFlags", true);
    c.declaredEnums.insert("Missing", false);
    c.flagTypeNames.insert("Only", "Flags");
    c.flagTypeNames.insert("Both", "BothFlags");
    ZvByteArray out;
    // The generator refers to the record itself, so the checks below read the prepared list
    // straight from c. The metatype list and both registries can stay empty, as the outcome here
    // comes from the record's own fields.
    ReflgenGenerator generator(c, {}, {}, {}, out);
    generator.prepareEnums();
    ASSERT_EQ(c.enums.size(), 3);
    EXPECT_EQ(str(c.enums.at(0).name), "Flags");
    EXPECT_EQ(str(c.enums.at(0).alias), "Only");
    EXPECT_EQ(str(c.enums.at(1).name), "Both");
    EXPECT_TRUE(c.enums.at(1).alias.isNull());
    EXPECT_EQ(str(c.enums.at(2).name), "BothFlags");
    EXPECT_EQ(str(c.enums.at(2).alias), "Both");

    // A declaration with no definition: both comment lines, no entries.
    ClassRecord d = objectClass("D");
    d.declaredEnums.insert("Missing", false);
    const std::string text = generate(d);
    // The count in the header comes from the definitions, so it is 0, while the declaration is
    // enough to have the two comment lines written.
    EXPECT_TRUE(contains(text, "       0,    0, // enums/sets\n"));
    EXPECT_TRUE(contains(text, "\n // enums: name, alias, flags, count, data\n\n // enum data: key, value\n\n       0        // eod"));
}

TEST(ReflgenStaticMetacallTest, AutoRegistrableTypes)
{
    ClassRecord c = objectClass("C");
    ZvByteArray out;
    ReflgenGenerator generator(c, { "Declared" }, knownObjects(), knownGadgets(), out);
    struct Case
    {
        const char *type;
        bool registrable;
    };
    // A type qualifies when it was declared, or is a pointer to a known object class under its
    // short or its full name, or is a container or smart pointer around something suitable.
    // Pointers to gadgets don't qualify, nor do references or an unclosed template. A plain int is
    // refused because it is built in and needs no registration, yet it is accepted as a
    // container's element. The template name has to match from its first letter, so MyZvList
    // fails.
    const Case cases[] = {
        { "Declared", true },
        { "Widget*", true },
        { "app::Widget*", true },
        { "Point*", false },
        { "ZvSharedPointer<Widget>", true },
        { "ZvSharedPointer<Widget>&", false },
        { "ZvPointer<Point>", false },
        { "ZvList<app::Widget*>", true },
        { "ZvList<ZvList<int> >", true },
        { "ZvVector<Declared>", true },
        { "ZvSet<Unknown>", false },
        { "ZvList<int", false },
        { "int", false },
        { "MyZvList<int>", false },
    };
    for (const Case &t : cases)
        EXPECT_EQ(generator.isAutoRegistrable(t.type), t.registrable) << t.type;

    // Nested past the type reader's bound: refused without recursing on.
    std::string deep = "int";
    for (int i = 0; i < 300; ++i)
        deep = "ZvList<" + deep + ">";
    EXPECT_FALSE(generator.isAutoRegistrable(deep.c_str()));
    // The second string shows that depth alone causes the refusal above. The two lengths leave
    // room for the bound, which may lie anywhere from 200 up to 299 levels of nesting without
    // changing this test.
    std::string fine = "int";
    for (int i = 0; i < 200; ++i)
        fine = "ZvList<" + fine + ">";
    EXPECT_TRUE(generator.isAutoRegistrable(fine.c_str()));
}

TEST(ReflgenStaticMetacallTest, RegistrationOrderAndFlagMembers)
{
    ClassRecord c = objectClass("C");
    // Three methods without arguments take the indexes 0 to 2, so the one with arguments must come
    // out as case 3. A generator that counted just the methods needing registration would write
    // case 0.
    for (int i = 0; i < 3; ++i)
        c.methods.append(function("void", "m"));
    c.methods.append(function("void", "two", { argument("Widget*", "a"), argument("Widget*", "b"),
                                                argument("Declared", "c") }));
    PropertyRecord flags = property("Options", "options");
    flags.member = "m_options";
    c.properties.append(flags);
    // The true marks Options as a flag type. Its property is then read and written through an int
    // and ZvFlag instead of through a pointer to the type itself.
    c.declaredEnums.insert("Options", true);
    const std::string text = generate(c, { "Declared" });
    // _a[1] carries the argument's number and _a[0] receives the type id, or -1 when there is
    // nothing to register. Arguments are listed from last to first, and those with the same type
    // share one registration: cases 1 and 0 both stand for Widget*, so the first falls through to
    // the second.
    EXPECT_TRUE(contains(text, "        case 3:\n"
                               "            switch (*reinterpret_cast<int*>(_a[1])) {\n"
                               "            default: *reinterpret_cast<int*>(_a[0]) = -1; break;\n"
                               "            case 2:\n"
                               "                *reinterpret_cast<int*>(_a[0]) = zvRegisterMetaType< Declared >(); break;\n"
                               "            case 1:\n"
                               "            case 0:\n"
                               "                *reinterpret_cast<int*>(_a[0]) = zvRegisterMetaType< Widget* >(); break;\n"
                               "            }\n"))
        << text;
    EXPECT_TRUE(contains(text, "        case 0: *reinterpret_cast<int*>(_v) = ZvFlag(_t->m_options); break;\n"));
    // The new value is compared with the member before it is stored, so setting the same flags
    // again leaves the member alone.
    EXPECT_TRUE(contains(text, "            if (_t->m_options != ZvFlag(*reinterpret_cast<int*>(_v))) {\n"
                               "                _t->m_options = ZvFlag(*reinterpret_cast<int*>(_v));\n"));
    EXPECT_TRUE(contains(text, "            vela_static_metacall(this, _c, _id, _a);\n        _id -= 4;\n    }\n#ifndef") ||
                contains(text, "        if (_id < 4)\n            vela_static_metacall(this, _c, _id, _a);\n        _id -= 4;\n    }\n"));
}

TEST(ReflgenObjectFunctionsTest, CastsMetacallAndSignals)
{
    ClassRecord c = objectClass("N::C", "Base");
    // The number is the base's access. "Open" with 1 gets a cast, while "Hidden" with 0 is left
    // out, because a cast to a private base must not be offered to callers. "Base" gets no cast of
    // its own either; the call is passed on to it at the end.
    c.superClasses.append(SuperClassEntry { "Open", 1 });
    c.superClasses.append(SuperClassEntry { "Hidden", 0 });
    // Both entries are in one inner list, which makes them a chain: the cast to A goes through B,
    // as A may be reachable just by that way. The identifiers are written exactly as stored, so
    // B_iid stays a macro name and the second one brings its own quotes.
    c.interfaces.append(ZvList<InterfaceEntry> { InterfaceEntry { "B", "B_iid" }, InterfaceEntry { "A", "\"a\"" } });
    FunctionRecord constSignal = function("void", "ping");
    constSignal.isConst = true;
    c.signals.append(constSignal);
    c.signals.append(function("int", "count", { argument("volatile int", "v") }));
    FunctionRecord defaulted = function("void", "equals");
    // Such a signal gets no body, yet it keeps its place in the method list. That is why both
    // limits below are 3 although two signal functions are written.
    defaulted.hasEqualsSpecifier = true;
    c.signals.append(defaulted);
    c.externalNotifySignals.append(ZvByteArray("inheritedChanged"));
    // The volatile mark is set by hand on top of the type's text, and it selects the cast through
    // const volatile void* in the signal's body. It has to follow the append, as it changes the
    // copy held in the list.
    c.signals[1].arguments[0].typeInfo.isVolatile = true;
    const std::string text = generate(c);
    EXPECT_EQ(section(text, "\nvoid *N::C::vela_metacast", "\n}\n"),
              "\nvoid *N::C::vela_metacast(const char *_clname)\n{\n"
              "    if (!_clname) return nullptr;\n"
              "    if (!strcmp(_clname, vela_meta_stringdata_N__C.stringdata0))\n"
              "        return static_cast<void*>(this);\n"
              "    if (!strcmp(_clname, \"Open\"))\n"
              "        return static_cast< Open*>(this);\n"
              "    if (!strcmp(_clname, B_iid))\n"
              "        return static_cast< B*>(this);\n"
              "    if (!strcmp(_clname, \"a\"))\n"
              "        return static_cast< A*>(static_cast< B*>(this));\n"
              "    return Base::vela_metacast(_clname);\n"
              "}\n");
    // The base class takes its share first and returns what is left of the index, so a negative
    // value means the call has been dealt with. The same subtraction of 3 afterwards lets a
    // derived class number its own methods from 0. No argument here can be registered, hence the
    // plain -1.
    EXPECT_EQ(section(text, "\nint N::C::vela_metacall", "\n}\n"),
              "\nint N::C::vela_metacall(ZvMetaObject::Call _c, int _id, void **_a)\n{\n"
              "    _id = Base::vela_metacall(_c, _id, _a);\n"
              "    if (_id < 0)\n        return _id;\n"
              "    if (_c == ZvMetaObject::InvokeMetaMethod) {\n"
              "        if (_id < 3)\n"
              "            vela_static_metacall(this, _c, _id, _a);\n"
              "        _id -= 3;\n"
              "    } else if (_c == ZvMetaObject::RegisterMethodArgumentMetaType) {\n"
              "        if (_id < 3)\n"
              "            *reinterpret_cast<int*>(_a[0]) = -1;\n"
              "        _id -= 3;\n"
              "    }\n"
              "    return _id;\n"
              "}\n");
    // activate() takes a pointer to a non-const object, so a const signal has to cast this.
    // Without arguments and return value there is no array to build, and nullptr is passed.
    EXPECT_TRUE(contains(text, "\n// SIGNAL 0\nvoid N::C::ping()const\n{\n"
                               "    ZvMetaObject::activate(const_cast< N::C *>(this), &staticMetaObject, 0, nullptr);\n}\n"));
    // Slot 0 of the array is for the return value, and the arguments start at 1. _t0 is
    // initialized with braces so that the signal returns a defined value even if no receiver
    // writes one.
    EXPECT_TRUE(contains(text, "\n// SIGNAL 1\nint N::C::count(volatile int _t1)\n{\n"
                               "    int _t0{};\n"
                               "    void *_a[] = { const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t0))), "
                               "const_cast<void*>(reinterpret_cast<const volatile void*>(std::addressof(_t1))) };\n"
                               "    ZvMetaObject::activate(this, &staticMetaObject, 1, _a);\n"
                               "    return _t0;\n}\n"));
    EXPECT_FALSE(contains(text, "SIGNAL 2"));
    // Signals are in the method list: _o is used, _a too.
    EXPECT_FALSE(contains(text, "(void)_o;"));
    EXPECT_FALSE(contains(text, "(void)_a;"));
    EXPECT_TRUE(contains(text, "        case 1: { int _r = _t->count((*reinterpret_cast< volatile int*>(_a[1])));\n"));
    // The function exists to be compiled, not called: if the class doesn't inherit a signal of
    // that name, the call inside is a compile error instead of a connection that fails at run
    // time.
    EXPECT_TRUE(contains(text, "ZV_DECL_UNUSED static void checkNotifySignalValidity_N__C(N::C *t) {\n"
                               "    t->inheritedChanged();\n}\n"));
    // The framework's namespace gets its meta-object only.
    const std::string vela = generate(velaNamespace());
    EXPECT_TRUE(contains(vela, "VELA_INIT_METAOBJECT const ZvMetaObject ZvObject::staticVelaMetaObject = { {\n"
                               "    nullptr,\n    vela_meta_stringdata_Vela.data,\n    vela_meta_data_Vela,\n"
                               "    nullptr,\n    nullptr,\n    nullptr\n} };\n"));
    EXPECT_FALSE(contains(vela, "vela_static_metacall"));
    EXPECT_FALSE(contains(vela, "metaObject()"));
}

// Scopes in property types are resolved from the inside of the class's namespace outwards, so
// "Other::Mode" within N::C becomes N::Other although a plain Other is among the gadgets. For
// "Shared", which both registries know, the object entry is used and GadgetShared isn't.
TEST(ReflgenObjectFunctionsTest, RelatedMetaObjects)
{
    ZvHash<ZvByteArray, ZvByteArray> objects;
    objects.insert("N::Other", "N::Other");
    objects.insert("Shared", "Shared");
    ZvHash<ZvByteArray, ZvByteArray> gadgets;
    gadgets.insert("Other", "Other");
    gadgets.insert("Shared", "GadgetShared");
    ClassRecord c = objectClass("N::C");
    c.properties.append(property("Other::Mode", "a"));
    c.properties.append(property("Other::Mode", "b"));
    c.properties.append(property("Shared::Kind", "c"));
    c.properties.append(property("C::Own", "d"));
    c.properties.append(property("Other::Mode*", "e"));
    c.declaredEnums.insert("Far::Away::E", false);
    c.declaredEnums.insert("Vela::Key", false);
    ZvByteArray out;
    ReflgenGenerator generator(c, {}, objects, gadgets, out);
    generator.writeClassCode();
    // The links appear in the order of the properties, followed by the declared enumerations.
    // N::Other is needed twice but linked once, and the class doesn't link itself for "C::Own".
    // Far::Away is in neither registry and is written from the declaration as it stands. Nothing
    // is linked for the Vela scope, and nullptr ends the list.
    EXPECT_TRUE(contains(str(out), "static const ZvMetaObject::SuperData vela_meta_extradata_N__C[] = {\n"
                                   "    ZvMetaObject::SuperData::link<N::Other::staticMetaObject>(),\n"
                                   "    ZvMetaObject::SuperData::link<Shared::staticMetaObject>(),\n"
                                   "    ZvMetaObject::SuperData::link<Far::Away::staticMetaObject>(),\n"
                                   "    nullptr\n};\n"))
        << str(out);
}

TEST(ReflgenPluginTest, MetadataBytesAndLayout)
{
    ClassRecord c = objectClass("A::B::P");
    // From 24 characters on, the length no longer fits in the leading byte and takes a byte of its
    // own: 0x78 and 0x18. The record below with 23 characters gets the single byte 0x77, so the
    // two tests together pin the limit.
    c.pluginMetadata.iid = "abcdefghijklmnopqrstuvwx"; // 24 characters
    const std::string text = generate(c);
    // The class name in the data is the last part alone. The export macro also takes that bare
    // name as its second argument, so the enclosing namespaces are opened before it, from the
    // outermost inwards.
    EXPECT_EQ(section(text, "\nVELA_PLUGIN_METADATA_SECTION", "\n\n"),
              "\nVELA_PLUGIN_METADATA_SECTION\nstatic constexpr unsigned char vela_pluginMetaData[] = {\n"
              "    'Z', 'V', 'M', 'E', 'T', 'A', 'D', 'A', 'T', 'A', ' ', '!',\n"
              "    // metadata version, Vela version, architectural requirements\n"
              "    0, VELA_VERSION_MAJOR, VELA_VERSION_MINOR, zvPluginArchRequirements(),\n"
              "    0xbf, \n"
              "    // \"IID\"\n"
              "    0x02,  0x78,  0x18,  'a',  'b',  'c',  'd',  'e', \n"
              "    'f',  'g',  'h',  'i',  'j',  'k',  'l',  'm', \n"
              "    'n',  'o',  'p',  'q',  'r',  's',  't',  'u', \n"
              "    'v',  'w',  'x', \n"
              "    // \"className\"\n"
              "    0x03,  0x61,  'P', \n"
              "    0xff, \n"
              "};\n"
              "using namespace A;\n"
              "using namespace A::B;\n"
              "VELA_REFLGEN_EXPORT_PLUGIN(A::B::P, P)\n\n");

    ClassRecord d = objectClass("P");
    d.pluginMetadata.iid = "abcdefghijklmnopqrstuvw"; // 23
    // The value mixes the characters that need care inside a C++ character literal: a quote, a
    // backslash, a control character and a byte above 0x7f. The last one is wrapped in uchar(),
    // because where char is signed it would be negative, and a braced list of unsigned char
    // doesn't allow that conversion.
    d.pluginMetadata.uri = "it's\\\t\xc3";
    // The keys are given in descending order but come out as a, b, c, d. The golden files depend
    // on such a fixed order, which makes the same input give the same bytes.
    d.pluginMetadata.metaData = ZvJsonDocument::fromJson("{\"d\": null, \"c\": true, \"b\": -1, \"a\": 1.5}");
    ZvJsonArray values;
    values.append(ZvJsonValue(ZvLatin1String("v")));
    // The key with the line break is inserted first to show that the order of insertion doesn't
    // matter. The line break is replaced just in the comment; the data itself keeps it as '\xa',
    // so the key is still found at run time.
    d.pluginMetadata.metadataArguments.insert(ZvString::fromUtf8("z\nkey"), values);
    d.pluginMetadata.metadataArguments.insert(ZvString::fromUtf8("a"), values);
    const std::string t = generate(d);
    EXPECT_TRUE(contains(t, "    0x02,  0x77,  'a',"));
    EXPECT_TRUE(contains(t, "    // \"MetaData\"\n    0x04,  0xa4,  0x61,  'a',  0xfb,  0x3f,  0xf8,  0x00, \n"
                            "    0x00,  0x00,  0x00,  0x00,  0x00,  0x61,  'b',  0x20, \n"
                            "    0x61,  'c',  0xf5,  0x61,  'd',  0xf6, \n"));
    EXPECT_TRUE(contains(t, "    // \"URI\"\n    0x05,  0x67,  'i',  't',  '\\'', 's',  '\\\\', '\\x9',\n"
                            "    uchar('\\xc3'),\n    // command-line"));
    // -M keys in ascending order; a control character never ends the comment.
    EXPECT_TRUE(contains(t, "    // command-line \"a\"\n    0x61,  'a',  0x81,  0x61,  'v', \n"
                            "    // command-line \"z?key\"\n    0x65,  'z',  '\\xa', 'k',  'e',  'y',  0x81,  0x61, \n"
                            "    'v', \n    0xff, \n};\n"))
        << t;
}

// The whole table of built-in names: each name's id and the enumerator the
// type entries are written with; nothing else is built in.
TEST(ReflgenBuiltinTypesTest, NamesIdsAndEnumerators)
{
    struct Row
    {
        int id;
        const char *enumerator;
        std::vector<const char *> names;
    };
    // Several spellings may lead to one id, but an id has one enumerator. zvreal shares id 6 with
    // double, so its id alone gives "Double"; PropertyAndTypeForms shows that a property declared
    // as zvreal is nevertheless written as ZvMetaType::ZvReal.
    const std::vector<Row> rows = {
        { 1, "Bool", { "bool" } },
        { 2, "Int", { "int", "zvint32" } },
        { 3, "UInt", { "uint", "unsigned int", "zvuint32" } },
        { 4, "LongLong", { "zvlonglong", "long long", "zvint64" } },
        { 5, "ULongLong", { "zvulonglong", "unsigned long long", "zvuint64" } },
        { 6, "Double", { "double", "zvreal" } },
        { 8, "ZvVariantMap", { "ZvVariantMap", "ZvMap<ZvString,ZvVariant>" } },
        { 9, "ZvVariantList", { "ZvVariantList", "ZvList<ZvVariant>" } },
        { 28, "ZvVariantHash", { "ZvVariantHash", "ZvHash<ZvString,ZvVariant>" } },
        { 31, "VoidStar", { "void*" } },
        { 32, "Long", { "long" } },
        { 33, "Short", { "short", "zvint16" } },
        { 34, "Char", { "char" } },
        { 35, "ULong", { "ulong", "unsigned long" } },
        { 36, "UShort", { "ushort", "unsigned short", "zvuint16" } },
        { 37, "UChar", { "uchar", "unsigned char", "zvuint8" } },
        { 38, "Float", { "float" } },
        { 39, "ZvObjectStar", { "ZvObject*" } },
        { 40, "SChar", { "signed char", "zvint8" } },
        { 43, "Void", { "void" } },
        { 49, "ZvByteArrayList", { "ZvByteArrayList", "ZvList<ZvByteArray>" } },
        { 51, "Nullptr", { "std::nullptr_t" } },
    };
    const std::vector<std::pair<int, const char *>> sameNames = {
        { 7, "ZvChar" }, { 10, "ZvString" }, { 11, "ZvStringList" }, { 12, "ZvByteArray" }, { 13, "ZvBitArray" },
        { 14, "ZvDate" }, { 15, "ZvTime" }, { 16, "ZvDateTime" }, { 17, "ZvUrl" }, { 18, "ZvLocale" },
        { 19, "ZvRect" }, { 20, "ZvRectF" }, { 21, "ZvSize" }, { 22, "ZvSizeF" }, { 23, "ZvLine" },
        { 24, "ZvLineF" }, { 25, "ZvPoint" }, { 26, "ZvPointF" }, { 27, "ZvRegExp" }, { 30, "ZvUuid" },
        { 41, "ZvVariant" }, { 44, "ZvRegularExpression" }, { 45, "ZvJsonValue" }, { 46, "ZvJsonObject" },
        { 47, "ZvJsonArray" }, { 48, "ZvJsonDocument" }, { 52, "ZvCborSimpleType" }, { 53, "ZvCborValue" },
        { 54, "ZvCborArray" }, { 55, "ZvCborMap" }, { 64, "ZvFont" }, { 65, "ZvPixmap" }, { 66, "ZvBrush" },
        { 67, "ZvColor" }, { 68, "ZvPalette" }, { 69, "ZvIcon" }, { 70, "ZvImage" }, { 71, "ZvPolygon" },
        { 72, "ZvRegion" }, { 73, "ZvBitmap" }, { 74, "ZvCursor" }, { 75, "ZvKeySequence" }, { 76, "ZvPen" },
        { 77, "ZvTextLength" }, { 78, "ZvTextFormat" }, { 79, "ZvMatrix" }, { 80, "ZvTransform" },
        { 81, "ZvMatrix4x4" }, { 82, "ZvVector2D" }, { 83, "ZvVector3D" }, { 84, "ZvVector4D" },
        { 85, "ZvQuaternion" }, { 86, "ZvPolygonF" }, { 87, "ZvColorSpace" }, { 121, "ZvSizePolicy" },
    };
    int names = 0;
    // Indexing a vector isn't checked, so its size has to stay above the largest id in the two
    // tables, at present 121. The loop further down uses the same bound.
    std::vector<bool> named(1024, false);
    for (const Row &row : rows) {
        EXPECT_STREQ(builtinTypeEnumerator(row.id), row.enumerator);
        named[size_t(row.id)] = true;
        for (const char *name : row.names) {
            EXPECT_EQ(builtinTypeId(name), row.id) << name;
            EXPECT_TRUE(isBuiltinTypeName(name)) << name;
            ++names;
        }
    }
    for (const auto &entry : sameNames) {
        EXPECT_EQ(builtinTypeId(entry.second), entry.first) << entry.second;
        EXPECT_STREQ(builtinTypeEnumerator(entry.first), entry.second);
        named[size_t(entry.first)] = true;
        ++names;
    }
    // The 41 names in rows and the 55 in sameNames make 96. The count guards the test's own
    // tables, so an entry lost in an edit is noticed; adding a built-in name means raising it.
    EXPECT_EQ(names, 96);
    // The loops above prove that the listed ids work; this one proves that no other id below 1024
    // has an enumerator, so an id added to the generator fails here until it is listed.
    for (int id = 0; id < 1024; ++id) {
        if (!named[size_t(id)]) {
            EXPECT_EQ(builtinTypeEnumerator(id), nullptr) << id;
        }
    }
    // Names are compared exactly, including case and spaces. "void *" and "zvreal " are refused
    // although their compact forms are built in, so a caller has to normalize a type before
    // asking.
    for (const char *other : { "", "Int", "unsigned", "ZvList<int>", "ZvObject", "void *", "zvReal", "zvreal " })
        EXPECT_FALSE(isBuiltinTypeName(other)) << other;
}

namespace {

// A file that can't be opened gives an empty string, so a golden that doesn't exist fails as a
// difference in expectGolden and needs no check of its own. Binary mode keeps line ends as they
// are stored, which makes the comparison exact to the byte.
std::string readAll(const std::string &path)
{
    std::string text;
    if (std::FILE *f = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

// Compares with the committed golden; REFLGEN_REGENERATE_GOLDENS=1 rewrites it.
void expectGolden(const std::string &actual, const std::string &name)
{
    const std::string path = std::string(VELA_TEST_DATA_DIR "/reflgen/") + name;
    // The mere presence of the variable counts, so setting it to 0 rewrites the files as well. It
    // has to be unset for a normal run.
    if (std::getenv("REFLGEN_REGENERATE_GOLDENS")) {
        std::FILE *f = std::fopen(path.c_str(), "wb");
        // A fatal assertion returns from the function it stands in, which is why this helper
        // returns void. The calling test goes on with its next golden.
        ASSERT_TRUE(f);
        std::fwrite(actual.data(), 1, actual.size(), f);
        std::fclose(f);
    }
    // After a rewrite this reads the file back, so the run also confirms that the whole text
    // reached the disk.
    EXPECT_EQ(actual, readAll(path)) << name;
}

} // namespace

// The rich fixtures whole, code and description: an object with every
// member kind, a gadget with a marked namespace, a plugin with metadata and
// -M values, and the framework's namespace (the harness compiles and runs
// the same text).
TEST(ReflgenGoldenTest, RichFixtures)
{
    struct Golden
    {
        const char *name;
        ZvVector<ClassRecord> classes;
        bool plugin;
    };
    const Golden goldens[] = {
        { "generated_object", { widget() }, false },
        { "generated_gadget", { point(), colors() }, false },
        { "generated_plugin", { loader() }, true },
        { "generated_vela", { velaNamespace() }, false },
    };
    for (const Golden &g : goldens) {
        // New sources for each golden keep the runs apart, as the writer may change the object it
        // is given.
        ReflgenOutputSources sources;
        sources.inputFileName = "harness/harnessclasses.h";
        sources.outputIncludes.append(ZvByteArray("harnessclasses.h"));
        // The flag is set from the table because the writer doesn't derive the plugin include from
        // the class records, as ContainerIncludesBySubstring also shows.
        sources.hasPluginMetadata = g.plugin;
        sources.declaredMetaTypes = declaredMetaTypes();
        sources.knownObjectClasses = knownObjects();
        sources.knownGadgetClasses = knownGadgets();
        std::string json;
        const std::string code = frame(sources, g.classes, &json);
        expectGolden(code, std::string(g.name) + ".cpp.txt");
        expectGolden(json, std::string(g.name) + ".json");
    }
}
