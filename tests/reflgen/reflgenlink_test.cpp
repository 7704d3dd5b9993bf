// Headers through the reflgen program whose reflection code is compiled and
// linked against the stand-in framework headers into a program that reads
// the meta-object back: class infos byte for byte, the methods by name,
// slots called through the static meta-call and signals emitted (a signal
// without a body does not link).
#include "../lexicon/toolrun.h"

#include <gtest/gtest.h>

namespace {

const std::string program = REFLGEN_PROGRAM;

// The stand-ins' globals and a reader of a meta-object: its class name,
// its class infos (bytes outside printable ASCII as \xNN) and its methods
// (name and argument count).
const char readerSource[] = R"(#include <VelaCore/zvobject.h>
#include <cstdio>
#include <string>
ZvActivation zvLastActivation = {};
const ZvMetaObject ZvObject::staticMetaObject = { { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr } };
void ZvMetaObject::activate(ZvObject *sender, const ZvMetaObject *mo, int index, void **argv)
{
    zvLastActivation = { sender, mo, index, argv, zvLastActivation.count + 1 };
    std::printf("signal %d\n", index);
}
int zvStubTypeId(const char *) { return 1024; }
static std::string text(const ZvMetaObject &mo, unsigned i)
{
    const ZvByteArrayData &h = mo.d.stringdata[i];
    std::string out;
    for (int k = 0; k < h.size; ++k) {
        const unsigned char c = static_cast<unsigned char>(h.data()[k]);
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        out += c >= 32 && c < 127 ? std::string(1, char(c)) : std::string(hex);
    }
    return out;
}
void dump(const ZvMetaObject &mo)
{
    const unsigned *d = mo.d.data;
    std::printf("class %s\n", text(mo, d[1]).c_str());
    for (unsigned i = 0; i < d[2]; ++i)
        std::printf("info %s=%s\n", text(mo, d[d[3] + 2 * i]).c_str(), text(mo, d[d[3] + 2 * i + 1]).c_str());
    for (unsigned i = 0; i < d[4]; ++i) {
        const unsigned *m = d + d[5] + 5 * i;
        std::printf("method %s/%u\n", text(mo, m[0]).c_str(), m[1]);
    }
}
)";

struct LinkCase
{
    const char *name;
    std::vector<std::string> args; // before the header's name
    std::string header;            // after the stand-ins' include
    std::string body;              // of main, after the reader's declarations
    std::string expected;          // the program's output
    const char *standard = "-std=c++17";
    std::string err = "";          // reflgen's standard error
};

toolrun::Result reflgen(const toolrun::ScratchDir &dir, std::vector<std::string> args)
{
    toolrun::Options options;
    options.env.emplace("LC_ALL", "C.UTF-8");
    options.env.emplace("CPATH", "");
    options.env.emplace("CPLUS_INCLUDE_PATH", "");
    return toolrun::run(program, args, dir.path, options);
}

// Runs reflgen over the case's header, builds header, reflection code and
// main with g++ and returns what the program prints.
void expectProgramOutput(const LinkCase &c)
{
    toolrun::ScratchDir dir;
    dir.write("h.h", "#include <VelaCore/zvobject.h>\n#include <cstdio>\n" + c.header);
    dir.write("reader.cpp", readerSource);
    dir.write("main.cpp", "#include \"h.h\"\nvoid dump(const ZvMetaObject &);\nint main()\n{\n" + c.body
                              + "\n    return 0;\n}\n");
    std::vector<std::string> args = c.args;
    args.insert(args.end(), { "h.h", "-o", "h_refl.cpp" });
    const toolrun::Result r = reflgen(dir, args);
    ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.err, c.err) << c.name;
    const toolrun::Result built =
        toolrun::run("/usr/bin/g++", { c.standard, "-Wall", "-Wno-unused-parameter", "-I", REFLGEN_STUB_DIR, "-I",
                                       ".", "-o", "prog", "main.cpp", "reader.cpp", "h_refl.cpp" },
                     dir.path);
    ASSERT_EQ(built.status, 0) << c.name << ":\n" << built.err << "\n" << dir.read("h_refl.cpp");
    const toolrun::Result ran = toolrun::run(dir.file("prog"), {}, dir.path);
    EXPECT_EQ(ran.status, 0) << c.name << ": " << ran.err;
    EXPECT_EQ(ran.out, c.expected) << c.name;
}

class LinkTest : public ::testing::TestWithParam<LinkCase>
{
};

TEST_P(LinkTest, ProgramReadsWhatTheHeaderDeclares)
{
    expectProgramOutput(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Headers, LinkTest,
    ::testing::Values(
        // A signal under a guard on the language standard gets its entry
        // and its body; another standard can be named.
        LinkCase { "standard",
                   {},
                   "class Cpl : public ZvObject\n{\n    ZV_OBJECT\npublic:\n#if __cplusplus >= 201103L\nsignals:\n"
                   "    void modern(int);\n#endif\n#if __cplusplus > 201703L\n    void newest(int);\n#endif\n};\n",
                   "    Cpl c;\n    dump(Cpl::staticMetaObject);\n    c.modern(5);",
                   "class Cpl\nmethod modern/1\nsignal 0\n" },
        LinkCase { "standard named",
                   { "-D__cplusplus=202002L" },
                   "class Cpl : public ZvObject\n{\n    ZV_OBJECT\npublic:\n#if __cplusplus >= 201103L\nsignals:\n"
                   "    void modern(int);\n#endif\n#if __cplusplus > 201703L\n    void newest(int);\n#endif\n};\n",
                   "    Cpl c;\n    dump(Cpl::staticMetaObject);\n    c.newest(5);",
                   "class Cpl\nmethod modern/1\nmethod newest/1\nsignal 1\n", "-std=c++20" },
        // Names are whole: non-ASCII identifiers, a name pasted with a
        // number, a parameter's attribute after its name.
        LinkCase { "identifiers",
                   {},
                   "class \xc3\x9c : public ZvObject\n{\n    ZV_OBJECT\npublic slots:\n"
                   "    void \xc3\xa4ndern(int v) { std::printf(\"\xc3\xa4ndern %d\\n\", v); }\n"
                   "    void gr\xc3\xbc\xc3\x9f" "en() { std::printf(\"gr\xc3\xbc\xc3\x9f" "en\\n\"); }\n"
                   "#define DECL(n, s) void n##s(int v) { std::printf(#n #s \" %d\\n\", v); }\n"
                   "    DECL(vertex, 2iv)\n"
                   "    void f(int a [[maybe_unused]], int b [[maybe_unused]]) { std::printf(\"f\\n\"); }\n"
                   "signals:\n    void ge\xc3\xa4ndert(int wert [[maybe_unused]]);\n};\n",
                   "    \xc3\x9c u;\n    dump(\xc3\x9c::staticMetaObject);\n    int v = 7;\n"
                   "    void *args[] = { nullptr, &v, &v };\n"
                   "    for (int i = 0; i < 5; ++i)\n"
                   "        \xc3\x9c::vela_static_metacall(&u, ZvMetaObject::InvokeMetaMethod, i, args);",
                   "class \\xc3\\x9c\nmethod ge\\xc3\\xa4ndert/1\nmethod \\xc3\\xa4ndern/1\n"
                   "method gr\\xc3\\xbc\\xc3\\x9f" "en/0\nmethod vertex2iv/1\nmethod f/2\n"
                   "signal 0\n\xc3\xa4ndern 7\ngr\xc3\xbc\xc3\x9f" "en\nvertex2iv 7\nf\n" },
        // Class infos keep their bytes: literals joined by their values,
        // a "#" inside a macro argument, prefixes that macros do not take.
        LinkCase { "class infos",
                   {},
                   "#ifndef ZV_REFLGEN_RUN\n#define ZV_CLASSINFO(k, v)\n#endif\n#define S(x) #x\n#define L 1\n"
                   "#define u8 4\n"
                   "class Info : public ZvObject\n{\n    ZV_OBJECT\n    ZV_CLASSINFO(\"oct\", \"\\1\" \"23\")\n"
                   "    ZV_CLASSINFO(\"hex\", \"\\x4\" \"1\")\n    ZV_CLASSINFO(\"lang\", S(C# and F#))\n"
                   "    ZV_CLASSINFO(\"u8\", u8\"v\\u00e4\" \"1\")\n    ZV_CLASSINFO(\"raw\", R\"(a\\\"b)\")\n};\n"
                   "inline const wchar_t *wide = L\"w\";\n",
                   "    dump(Info::staticMetaObject);",
                   "class Info\ninfo oct=\\x0123\ninfo hex=\\x041\ninfo lang=C# and F#\ninfo u8=v\\xc3\\xa41\ninfo raw=a\\\"b\n" },
        // Every escape keeps the bytes the compiler stores, joined or not,
        // in the table's sizes and in the strings after it.
        LinkCase { "escapes",
                   {},
                   "#ifndef ZV_REFLGEN_RUN\n#define ZV_CLASSINFO(k, v)\n#endif\n"
                   "class Esc : public ZvObject\n{\n    ZV_OBJECT\n"
                   "    ZV_CLASSINFO(\"ucn\", \"\\u00e9\" \"\\U0001F600\" \"\\u0041\" \"1\\u20ac\")\n"
                   "    ZV_CLASSINFO(\"num\", \"\\x41\" \"\\101\" \"\\1234\" \"\\0\" \"1\" \"\\x4\" \"\" \"f\" \"\\e\\a\")\n"
                   "    ZV_CLASSINFO(\"end\", \"a\\\\\" \"1\" \"\\\\x41\" \"\\x7e\")\n"
                   "    ZV_CLASSINFO(\"after\", \"\\u00e9\\u00e9\\u00e9\")\n};\n",
                   "    dump(Esc::staticMetaObject);",
                   "class Esc\ninfo ucn=\\xc3\\xa9\\xf0\\x9f\\x98\\x80A1\\xe2\\x82\\xac\n"
                   "info num=AAS4\\x001\\x04f\\x1b\\x07\ninfo end=a\\1\\x41~\n"
                   "info after=\\xc3\\xa9\\xc3\\xa9\\xc3\\xa9\n" },
        // A NUL byte is read as a blank: the class after it is there.
        LinkCase { "nul",
                   {},
                   std::string("class A : public ZvObject\n{\n    ZV_OBJECT\n};\n\0\n", 47)
                       + "class B : public ZvObject\n{\n    ZV_OBJECT\n};\n",
                   "    dump(A::staticMetaObject);\n    dump(B::staticMetaObject);",
                   "class A\nclass B\n", "-std=c++17", "h.h:7: Warning: Null character(s) read as blanks\n" }),
    [](const ::testing::TestParamInfo<LinkCase> &info) {
        std::string name;
        for (const char *p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

} // namespace
