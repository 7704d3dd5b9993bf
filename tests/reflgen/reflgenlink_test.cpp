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
    EXPECT_EQ(r.err, "") << c.name;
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
                   "class Cpl\nmethod modern/1\nmethod newest/1\nsignal 1\n", "-std=c++20" }),
    [](const ::testing::TestParamInfo<LinkCase> &info) {
        std::string name;
        for (const char *p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

} // namespace
