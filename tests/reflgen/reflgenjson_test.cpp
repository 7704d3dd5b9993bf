/*
 * Builds class, function, argument and property records by hand, turns them into JSON and compares
 * the text with literals or a golden file, so no header is parsed here. Small records are checked
 * inline through jsonOf. The full record from sampleClass passes three checks in a row: against
 * the golden, through python's JSON tool, and by reading it back and writing it again. Comparing
 * whole texts fixes key order, indentation and the closing newline as well as the values.
 */
#include "reflgen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The size is passed along so that a NUL inside the array does not cut the copy short.
std::string str(const ZvByteArray &a)
{
    return std::string(a.constData(), std::size_t(a.size()));
}

std::string jsonOf(const ZvJsonObject &object)
{
    return str(ZvJsonDocument(object).toJson());
}

// Sets optional parts in one record and leaves them out in its neighbour: a named and an unnamed
// argument, a function with tag and revision and one without, a scoped enumeration with values and
// a bare one. The golden description.json depends on these values, so edit both together.
ClassRecord sampleClass()
{
    ClassRecord c;
    c.className = "Dial";
    c.qualifiedClassName = "ui::Dial";
    c.isObject = true;
    // The bytes C3 A9 are one character in UTF-8, so this value takes a non-ASCII character
    // through writing and reading back.
    c.classInfos.append({ ZvByteArray("author"), ZvByteArray("Z\xc3\xa9") });
    c.superClasses.append({ ZvByteArray("ZvObject"), 2 });
    c.superClasses.append({ ZvByteArray("Helper"), 1 });

    FunctionRecord changed;
    changed.name = "valueChanged";
    changed.returnType = "void";
    changed.access = 2;
    ArgumentRecord value;
    value.type = "int";
    value.name = "value";
    changed.arguments.append(value);
    ArgumentRecord unnamed;
    unnamed.type = "ZvString";
    changed.arguments.append(unnamed);
    c.signals.append(changed);

    FunctionRecord slot;
    slot.name = "reset";
    slot.tag = "MY_TAG";
    slot.returnType = "bool";
    slot.access = 0;
    slot.revision = 3;
    c.slots.append(slot);

    PropertyRecord property;
    property.name = "value";
    property.type = "int";
    property.read = "value";
    property.notify = "valueChanged";
    property.designable = "isDesignable()";
    property.scriptable = "false";
    property.editable = "false";
    property.notifyIndex = 0;
    property.readKind = PropertyRecord::ByPointer;
    property.final = true;
    property.revision = 2;
    c.properties.append(property);

    EnumRecord mode;
    mode.name = "Mode";
    mode.values << ZvByteArray("Off") << ZvByteArray("On");
    mode.isClass = true;
    c.enums.append(mode);
    EnumRecord option;
    option.name = "Option";
    c.enums.append(option);
    c.declaredEnums.insert(ZvByteArray("Mode"), true);

    ZvList<InterfaceEntry> chain;
    chain.append({ ZvByteArray("ui::Plug"), ZvByteArray("vela.Plug/1.0") });
    chain.append({ ZvByteArray("Base"), ZvByteArray("vela.Base") });
    c.interfaces.append(chain);
    return c;
}

std::string readAll(const std::string &path)
{
    std::string text;
    if (std::FILE *f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n;
        // fread returns 0 at the end and on an error alike, and a file that cannot be opened skips
        // the block, so a failure shows up only as empty or partial text in the caller's
        // comparison.
        while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

// Compares with the committed golden; REFLGEN_REGENERATE_GOLDENS=1 rewrites it.
void expectGolden(const std::string &actual, const char *name)
{
    const std::string path = std::string(VELA_TEST_DATA_DIR "/reflgen/") + name;
    // Only the presence of the variable counts, so even the value 0 rewrites the file. The
    // comparison below still runs afterwards, on the bytes just written.
    if (std::getenv("REFLGEN_REGENERATE_GOLDENS")) {
        std::FILE *f = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(actual.data(), 1, actual.size(), f);
        std::fclose(f);
    }
    EXPECT_EQ(actual, readAll(path)) << name;
}

// The JSON checker of the system's python takes the text; everything it
// writes stays in a scratch directory.
bool pythonAccepts(const std::string &json)
{
    // mkdtemp replaces the six X in place, so the template must be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/reflgen-json-XXXXXX";
    if (!::mkdtemp(dir))
        return false;
    const std::string base(dir);
    std::FILE *f = std::fopen((base + "/in.json").c_str(), "wb");
    if (!f)
        return false;
    std::fwrite(json.data(), 1, json.size(), f);
    std::fclose(f);
    const std::string command = "/usr/bin/python3 -m json.tool '" + base + "/in.json' '" + base + "/out.json' 2>'"
                                + base + "/err.txt'";
    const int status = std::system(command.c_str());
    // rmdir removes only an empty directory, so the files go first. Removing one that python never
    // wrote just fails, and the result is ignored.
    for (const char *name : { "/in.json", "/out.json", "/err.txt" })
        std::remove((base + name).c_str());
    ::rmdir(dir);
    return status == 0;
}

void expectReadBackEqual(const ZvByteArray &json)
{
    ZvJsonParseError error;
    const ZvJsonDocument back = ZvJsonDocument::fromJson(json, &error);
    ASSERT_TRUE(back.isObject());
    EXPECT_EQ(str(back.toJson()), str(json));
}

TEST(JsonDescriptionTest, WithoutClasses)
{
    // Only the part after the last separator is kept: src/ui/dial.h gives dial.h, and the
    // backslash in the third check separates too. Without classes there is no key for them, not an
    // empty array.
    EXPECT_EQ(jsonOf(describeClasses(ZvByteArray("src/ui/dial.h"), {})),
              "{\n    \"inputFile\": \"dial.h\",\n    \"outputRevision\": 67\n}\n");
    EXPECT_EQ(jsonOf(describeClasses(ZvByteArray(), {})), "{\n    \"inputFile\": \"\",\n    \"outputRevision\": 67\n}\n");
    // The name's bytes are Latin-1.
    EXPECT_EQ(jsonOf(describeClasses(ZvByteArray("a\\caf\xe9.h"), {})),
              "{\n    \"inputFile\": \"caf\xc3\xa9.h\",\n    \"outputRevision\": 67\n}\n");
}

TEST(JsonDescriptionTest, FullClass)
{
    ZvVector<ClassRecord> classes;
    classes.append(sampleClass());
    const ZvByteArray json = ZvJsonDocument(describeClasses(ZvByteArray("src\\ui/dial.h"), classes)).toJson();
    expectGolden(str(json), "description.json");
    EXPECT_TRUE(pythonAccepts(str(json)));
    expectReadBackEqual(json);
}

TEST(JsonDescriptionTest, NamespaceWithOnlyAnEnumeration)
{
    ClassRecord ns;
    ns.className = "Vela";
    ns.qualifiedClassName = "Vela";
    ns.isNamespace = true;
    EnumRecord e;
    e.name = "Alignment";
    e.alias = "AlignmentFlag";
    e.values << ZvByteArray("Left");
    ns.enums.append(e);
    ns.declaredEnums.insert(ZvByteArray("Other"), true);
    EXPECT_EQ(jsonOf(classToJson(ns)),
              "{\n    \"className\": \"Vela\",\n    \"enums\": [\n        {\n            \"alias\": \"AlignmentFlag\",\n"
              "            \"isClass\": false,\n            \"isFlag\": false,\n            \"name\": \"Alignment\",\n"
              "            \"values\": [\n                \"Left\"\n            ]\n        }\n    ],\n"
              "    \"namespace\": true,\n    \"qualifiedClassName\": \"Vela\"\n}\n");
}

TEST(JsonDescriptionTest, RecordDetails)
{
    // Texts end at their first NUL; a function without revision or
    // arguments, and an unnamed argument, leave their keys out.
    FunctionRecord f;
    // The length 10 counts run, the NUL and hidden, so the bytes behind the NUL are really in the
    // record when functionToJson cuts the name to run.
    f.name = ZvByteArray("run\0hidden", 10);
    f.returnType = "void";
    f.access = 1;
    EXPECT_EQ(jsonOf(functionToJson(f)),
              "{\n    \"access\": \"protected\",\n    \"name\": \"run\",\n    \"returnType\": \"void\"\n}\n");
    ArgumentRecord a;
    a.type = "int";
    EXPECT_EQ(jsonOf(argumentToJson(a)), "{\n    \"type\": \"int\"\n}\n");

    // Only exactly "true" and "false" become booleans.
    const struct
    {
        const char *text;
        const char *json;
    } flags[] = { { "true", "true" }, { "false", "false" }, { "True", "\"True\"" }, { "isOn()", "\"isOn()\"" },
                  { "", "\"\"" } };
    for (const auto &c : flags) {
        PropertyRecord p;
        p.name = "p";
        p.type = "int";
        p.user = c.text;
        const std::string json = jsonOf(propertyToJson(p));
        // The newline after the value makes the match exact: true cannot match the start of a
        // longer text, and a comma would not fit, so user has to be the last key of the object.
        EXPECT_NE(json.find(std::string("\"user\": ") + c.json + "\n"), std::string::npos) << c.text << json;
        EXPECT_EQ(json.find("editable"), std::string::npos);
        EXPECT_EQ(json.find("revision"), std::string::npos);
    }
}

} // namespace
