// The indented JSON writer: golden texts of the layout's edge cases and of a
// class description, the escape and number tables, and round trips through
// our own reader and python3's json module.
#include "serialization/zvcborcontainer_p.h"
#include "serialization/zvjsondocument.h"
#include "serialization/zvjsonwriter_p.h"

#include "json_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

ZvString str(const std::u16string &s)
{
    return ZvString(reinterpret_cast<const ZvChar *>(s.data()), int(s.size()));
}

std::string text(const ZvByteArray &b)
{
    return std::string(b.constData(), size_t(b.size()));
}

ZvJsonValue latin1(const char *s)
{
    return ZvJsonValue(ZvLatin1String(s));
}

// A reflection description of the shape the generator writes: nested arrays
// of objects, empty lists, texts, numbers and flags.
ZvJsonDocument classDescription()
{
    ZvJsonObject arg;
    arg[ZvLatin1String("name")] = latin1("value");
    arg[ZvLatin1String("type")] = latin1("int");
    ZvJsonArray args;
    args.append(ZvJsonValue(arg));
    ZvJsonObject method;
    method[ZvLatin1String("name")] = latin1("setValue");
    method[ZvLatin1String("access")] = latin1("public");
    method[ZvLatin1String("arguments")] = ZvJsonValue(args);
    method[ZvLatin1String("returnType")] = latin1("void");
    ZvJsonArray slots;
    slots.append(ZvJsonValue(method));
    ZvJsonObject property;
    property[ZvLatin1String("name")] = latin1("value");
    property[ZvLatin1String("index")] = ZvJsonValue(0);
    property[ZvLatin1String("constant")] = ZvJsonValue(false);
    property[ZvLatin1String("final")] = ZvJsonValue(true);
    ZvJsonArray properties;
    properties.append(ZvJsonValue(property));
    ZvJsonObject cls;
    cls[ZvLatin1String("className")] = latin1("Counter");
    cls[ZvLatin1String("qualifiedClassName")] = latin1("app::Counter");
    cls[ZvLatin1String("slots")] = ZvJsonValue(slots);
    cls[ZvLatin1String("signals")] = ZvJsonValue(ZvJsonArray());
    cls[ZvLatin1String("properties")] = ZvJsonValue(properties);
    cls[ZvLatin1String("object")] = ZvJsonValue(true);
    ZvJsonArray classes;
    classes.append(ZvJsonValue(cls));
    ZvJsonObject top;
    top[ZvLatin1String("classes")] = ZvJsonValue(classes);
    top[ZvLatin1String("inputFile")] = latin1("counter.h");
    top[ZvLatin1String("outputRevision")] = ZvJsonValue(67);
    return ZvJsonDocument(top);
}

struct Golden
{
    const char *name;
    std::function<ZvJsonDocument()> build;
    const char *json;     // what the writer must give
    const char *expected; // the same values as python3 reads them
};

const std::vector<Golden> &goldens()
{
    static const std::vector<Golden> g = {
        { "empty object", [] { return ZvJsonDocument(ZvJsonObject()); }, "{\n}\n", "{}" },
        { "empty array", [] { return ZvJsonDocument(ZvJsonArray()); }, "[\n]\n", "[]" },
        { "one member",
          [] {
              ZvJsonObject o;
              o[ZvLatin1String("a")] = ZvJsonValue(1);
              return ZvJsonDocument(o);
          },
          "{\n    \"a\": 1\n}\n", "{\"a\": 1}" },
        { "nested empty containers",
          [] {
              ZvJsonArray a;
              a.append(ZvJsonValue(ZvJsonArray()));
              a.append(ZvJsonValue(ZvJsonObject()));
              ZvJsonObject o;
              o[ZvLatin1String("e")] = ZvJsonValue(ZvJsonArray());
              a.append(ZvJsonValue(o));
              return ZvJsonDocument(a);
          },
          "[\n    [\n    ],\n    {\n    },\n    {\n        \"e\": [\n        ]\n    }\n]\n", "[[], {}, {\"e\": []}]" },
        { "literals and keys with controls",
          [] {
              ZvJsonObject o;
              o[ZvLatin1String("\x01t\tb")] = ZvJsonValue();
              o[ZvLatin1String("caf\xe9")] = ZvJsonValue(false);
              o[ZvLatin1String("q\"")] = ZvJsonValue(ZvJsonValue::Undefined);
              o[ZvLatin1String("x")] = ZvJsonValue(ZvJsonValue::String);
              return ZvJsonDocument(o);
          },
          "{\n    \"\\u0001t\\tb\": null,\n    \"caf\xc3\xa9\": false,\n    \"x\": \"\"\n}\n",
          "{\"\\u0001t\\tb\": null, \"x\": \"\", \"caf\\u00e9\": false}" },
        { "class description", classDescription,
          "{\n"
          "    \"classes\": [\n"
          "        {\n"
          "            \"className\": \"Counter\",\n"
          "            \"object\": true,\n"
          "            \"properties\": [\n"
          "                {\n"
          "                    \"constant\": false,\n"
          "                    \"final\": true,\n"
          "                    \"index\": 0,\n"
          "                    \"name\": \"value\"\n"
          "                }\n"
          "            ],\n"
          "            \"qualifiedClassName\": \"app::Counter\",\n"
          "            \"signals\": [\n"
          "            ],\n"
          "            \"slots\": [\n"
          "                {\n"
          "                    \"access\": \"public\",\n"
          "                    \"arguments\": [\n"
          "                        {\n"
          "                            \"name\": \"value\",\n"
          "                            \"type\": \"int\"\n"
          "                        }\n"
          "                    ],\n"
          "                    \"name\": \"setValue\",\n"
          "                    \"returnType\": \"void\"\n"
          "                }\n"
          "            ]\n"
          "        }\n"
          "    ],\n"
          "    \"inputFile\": \"counter.h\",\n"
          "    \"outputRevision\": 67\n"
          "}\n",
          "{\"classes\": [{\"className\": \"Counter\", \"object\": true, \"properties\": [{\"constant\": false, "
          "\"final\": true, \"index\": 0, \"name\": \"value\"}], \"qualifiedClassName\": \"app::Counter\", "
          "\"signals\": [], \"slots\": [{\"access\": \"public\", \"arguments\": [{\"name\": \"value\", \"type\": "
          "\"int\"}], \"name\": \"setValue\", \"returnType\": \"void\"}]}], \"inputFile\": \"counter.h\", "
          "\"outputRevision\": 67}" },
        { "texts and numbers",
          [] {
              ZvJsonDocument parsed = ZvJsonDocument::fromJson(
                  bytes("[2.5, -0.5, 1e20, 9007199254740993, 0.1, 1e-7, \"\\ud800x\", \"\\u00e9\\ud83d\\ude00\"]"));
              ZvJsonArray a = parsed.array();
              a.append(ZvJsonValue(str(u"\U0001F600/\u007f")));
              return ZvJsonDocument(a);
          },
          "[\n    2.5,\n    -0.5,\n    1e+20,\n    9007199254740992,\n    0.1,\n    1e-07,\n    \"\\ud800x\",\n"
          "    \"\xc3\xa9\xf0\x9f\x98\x80\",\n    \"\xf0\x9f\x98\x80/\x7f\"\n]\n",
          "[2.5, -0.5, 1e20, 9007199254740992, 0.1, 1e-7, \"\\ud800x\", \"\\u00e9\\ud83d\\ude00\", "
          "\"\\ud83d\\ude00/\\u007f\"]" },
    };
    return g;
}

TEST(JsonWriter, goldensAndRoundTrips)
{
    EXPECT_EQ(text(ZvJsonDocument().toJson()), "");
    for (const Golden &g : goldens()) {
        SCOPED_TRACE(g.name);
        const ZvJsonDocument doc = g.build();
        const ZvByteArray out = doc.toJson();
        EXPECT_EQ(text(out), g.json);
        ZvJsonParseError error;
        const ZvJsonDocument back = ZvJsonDocument::fromJson(out, &error);
        EXPECT_EQ(error.error, ZvJsonParseError::NoError) << error.offset;
        EXPECT_TRUE(jsonEqual(back, doc));
        EXPECT_EQ(text(back.toJson()), g.json);
    }
}

TEST(JsonWriter, escapeTable)
{
    struct Row
    {
        std::u16string in;
        const char *out;
    };
    const Row rows[] = {
        { u"\"", "\\\"" },
        { u"\\", "\\\\" },
        { u"\b\t\n\f\r", "\\b\\t\\n\\f\\r" },
        { std::u16string(1, u'\0'), "\\u0000" },
        { u"\u0001\u001f\u000b", "\\u0001\\u001f\\u000b" },
        { u"/ ~\u007f", "/ ~\x7f" },
        { u"\u0080\u00e9\u07ff", "\xc2\x80\xc3\xa9\xdf\xbf" },
        { u"\u0800\ud7ff\ue000\uffff", "\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf" },
        { u"\U00010000\U0010ffff", "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf" },
        { std::u16string(1, char16_t(0xd800)) + u"a", "\\ud800a" },
        { std::u16string(1, char16_t(0xdbff)), "\\udbff" },
        { std::u16string(1, char16_t(0xdc00)) + u"\U00010000", "\\udc00\xf0\x90\x80\x80" },
        { std::u16string{ char16_t(0xd800), char16_t(0xd800), char16_t(0xdc00) }, "\\ud800\xf0\x90\x80\x80" },
        { std::u16string(300, u'\n'), nullptr },
    };
    for (const Row &row : rows) {
        const std::string got = text(ZvJsonPrivate::escapeJsonString(str(row.in)));
        if (row.out) {
            EXPECT_EQ(got, row.out);
        } else {
            std::string expected;
            for (size_t i = 0; i < row.in.size(); ++i)
                expected += "\\n";
            EXPECT_EQ(got, expected); // past the escape buffer's first flush
        }
    }
    EXPECT_EQ(text(ZvJsonPrivate::escapeJsonString(ZvString())), "");
}

TEST(JsonWriter, numberTable)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Row
    {
        double value;
        const char *out;
    };
    const Row rows[] = {
        { 3.0, "3" },
        { -0.5, "-0.5" },
        { 2.5, "2.5" },
        { 7, "7" },
        { 1e20, "1e+20" },
        { 9007199254740993.0, "9007199254740992" },
        { -0.0, "0" },
        { std::nan(""), "null" },
        { inf, "null" },
        { -inf, "null" },
        { 0.1, "0.1" },
        { 1.0 / 3, "0.3333333333333333" },
        { 123456.789, "123456.789" },
        { 1e-5, "1e-05" },
        { 0.001, "0.001" },
        { 1e19, "10000000000000000000" },
        { 18446744073709551616.0, "18446744073709552000" },
        { 1e300, "1e+300" },
        { -2.5e-300, "-2.5e-300" },
        { 5e-324, "5e-324" },
    };
    for (const Row &row : rows) {
        ZvByteArray out;
        ZvJsonPrivate::writeNumber(row.value, out);
        EXPECT_EQ(text(out), row.out) << row.value;
        if (std::isfinite(row.value)) {
            EXPECT_EQ(std::strtod(out.constData(), nullptr), row.value) << out.constData();
        }
    }
}

TEST(JsonWriter, storedElementsOfEveryCode)
{
    // Codes the building operations never make still write something valid.
    ZvCborContainerPrivate *c = ZvCborContainerPrivate::create();
    const double nan = std::nan("");
    zvint64 bits;
    std::memcpy(&bits, &nan, sizeof bits);
    c->elements.append(VelaCbor::Element(bits, ZvCborValue::Double));
    c->elements.append(VelaCbor::Element(zvint64(1) << 62, ZvCborValue::Integer));
    c->elements.append(VelaCbor::Element(0, ZvCborValue::Tag));
    c->elements.append(VelaCbor::Element(0, ZvCborValue::Invalid));
    c->elements.append(VelaCbor::Element(0, ZvCborValue::Undefined));
    c->elements.append(VelaCbor::Element(0, ZvCborValue::Map));
    ZvByteArray out;
    ZvJsonPrivate::writeArray(c, out, 0, false);
    EXPECT_EQ(text(out), "[\n    null,\n    4611686018427388000,\n    null,\n    null,\n    null,\n    {\n    }\n]\n");
    out.clear();
    ZvJsonPrivate::writeArray(c, out, 0, true);
    EXPECT_EQ(text(out), "[null,4611686018427388000,null,null,null,{}]");
    c->deref();
}

#ifdef VELA_PYTHON3
// python3 reads every golden as the values we meant, and its json.tool
// accepts the text.
TEST(JsonWriter, python3ReadsEveryOutput)
{
    char dir[] = "/tmp/zvjsonwriterXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string base = dir;
    std::string script = "import json, subprocess, sys\nbad = []\n";
    int n = 0;
    for (const Golden &g : goldens()) {
        const std::string ours = base + "/" + std::to_string(n) + ".json";
        const std::string expected = base + "/" + std::to_string(n) + ".expected";
        for (const auto &[path, content] : { std::pair{ ours, text(g.build().toJson()) },
                                            std::pair{ expected, std::string(g.expected) } }) {
            FILE *f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fwrite(content.data(), 1, content.size(), f);
            std::fclose(f);
        }
        script += "if json.loads(open('" + ours + "', encoding='utf-8').read()) != json.loads(open('" + expected +
                  "').read()): bad.append('" + g.name + "')\n";
        script += "if subprocess.run([sys.executable, '-m', 'json.tool', '" + ours +
                  "'], stdout=subprocess.DEVNULL).returncode: bad.append('" + g.name + " (json.tool)')\n";
        ++n;
    }
    script += "print('OK' if not bad else ', '.join(bad))\n";
    const std::string scriptPath = base + "/check.py";
    FILE *f = std::fopen(scriptPath.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(script.data(), 1, script.size(), f);
    std::fclose(f);
    const std::string command = std::string(VELA_PYTHON3) + " " + scriptPath;
    FILE *p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char line[4096] = {};
    const bool read = std::fgets(line, sizeof line, p) != nullptr;
    EXPECT_EQ(pclose(p), 0);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(line), "OK\n");
    std::system(("rm -rf " + base).c_str());
}
#endif

} // namespace
