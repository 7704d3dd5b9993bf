// The end of a reflgen run in child processes: the -M values, the plugin
// declaration's metadata file, the dependency file (read by GNU make) and
// the outputs changed together.
#include "reflgendepfile.h"

#include "../lexicon/toolrun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const std::string program = REFLGEN_PROGRAM;

toolrun::Result reflgen(const toolrun::ScratchDir &dir, const std::vector<std::string> &args)
{
    toolrun::Options options;
    options.env.emplace("LC_ALL", "C.UTF-8");
    options.env.emplace("CPATH", "");
    options.env.emplace("CPLUS_INCLUDE_PATH", "");
    return toolrun::run(program, args, dir.path, options);
}

const char objectHeader[] = "#include \"inc/dep.h\"\n"
                            "class Obj : public ZvObject\n{\n    ZV_OBJECT\n    ZV_CLASSINFO(\"k\", \"v\")\n};\n";

std::string str(const ZvByteArray &bytes)
{
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace

TEST(ReflgenRunTest, DependencyFileEscapes)
{
    struct Case
    {
        const char *path;
        const char *escaped;
    };
    const Case cases[] = {
        { "a b", "a\\ b" },
        { "a\\ b", "a\\\\\\ b" },
        { "a$b", "a$$b" },
        { "a#b", "a\\#b" },
        { " lead", "\\ lead" },
        { "\\ x", "\\\\ x" }, // the backslash at position 0 is never counted
        { "plain/path.h", "plain/path.h" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(str(escapeForDependencyFile(ZvByteArray(c.path))), c.escaped) << c.path;
        EXPECT_EQ(str(encodeForDependencyFile(ZvString::fromUtf8(c.path))), c.escaped) << c.path;
    }
    EXPECT_EQ(str(dependencyFileText(ZvString::fromUtf8("out.cpp"), ZvString::fromUtf8("in.h"),
                                     ZvStringList{ ZvString::fromUtf8("x y.h") }, ZvStringList{ ZvString::fromUtf8("m.json") },
                                     ZvList<ZvByteArray>{ "/b.h", "/a.h.x", "/a.h" })),
              "out.cpp: in.h \\\n  x\\ y.h \\\n  m.json \\\n  /a.h \\\n  /a.h.x \\\n  /b.h\n");
    EXPECT_EQ(str(dependencyFileText(ZvString(), ZvString(), {}, {}, {})), ": \n");
}

TEST(ReflgenRunTest, MakeReadsTheDependencyFile)
{
    toolrun::ScratchDir dir;
    ::mkdir(dir.file("inc").c_str(), 0755);
    ::mkdir(dir.file("odd dir").c_str(), 0755);
    dir.write("inc/dep.h", "#include \"../odd dir/x$y#z.h\"\n");
    dir.write("odd dir/x$y#z.h", "\n");
    dir.write("a.h", objectHeader);
    dir.write("forced.h", "\n");
    toolrun::Result r = reflgen(dir, { "-o", "out.cpp", "--output-dep-file", "--include", "forced.h", "a.h" });
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(dir.has("out.cpp.d"));
    const std::string dep = dir.read("out.cpp.d");
    EXPECT_EQ(dep.rfind("out.cpp: a.h \\\n  forced.h \\\n  ", 0), 0u) << dep;
    EXPECT_NE(dep.find("  " + dir.path + "/odd\\ dir/x$$y\\#z.h\n"), std::string::npos) << dep;
    // GNU make includes it and takes every prerequisite as one existing
    // file: the rule runs; without the oddly named header make names it.
    dir.write("Makefile", "include out.cpp.d\nout.cpp:\n\t@echo built\n");
    ::unlink(dir.file("out.cpp").c_str());
    r = toolrun::run("/usr/bin/make", { "-s", "-f", "Makefile", "out.cpp" }, dir.path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "built\n");
    ::unlink(dir.file("odd dir/x$y#z.h").c_str());
    r = toolrun::run("/usr/bin/make", { "-s", "-f", "Makefile", "out.cpp" }, dir.path);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("No rule to make target '" + dir.path + "/odd dir/x$y#z.h'"), std::string::npos) << r.err;
}

TEST(ReflgenRunTest, DependencyFileFailuresAndTheStandardOutput)
{
    toolrun::ScratchDir dir;
    ::mkdir(dir.file("inc").c_str(), 0755);
    dir.write("inc/dep.h", "\n");
    dir.write("a.h", objectHeader);
    dir.write("out.cpp", "old code\n");
    dir.write("out.cpp.json", "old json\n");
    // A dependency file that cannot be made: nothing changes, status 1.
    toolrun::Result r = reflgen(dir, { "-o", "out.cpp", "--output-json", "--output-dep-file", "--dep-file-path",
                                       "missing/out.d", "a.h" });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "reflgen: Cannot create dep output file 'missing/out.d'. No such file or directory\n");
    EXPECT_EQ(dir.read("out.cpp"), "old code\n");
    EXPECT_EQ(dir.read("out.cpp.json"), "old json\n");

    // All three together, with a rule name of its own.
    r = reflgen(dir, { "-o", "out.cpp", "--output-json", "--output-dep-file", "--dep-file-path", "deps.d",
                       "--dep-file-rule-name", "my rule", "a.h" });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(dir.read("out.cpp").find("VELA_INIT_METAOBJECT const ZvMetaObject Obj::staticMetaObject"),
              std::string::npos);
    EXPECT_NE(dir.read("out.cpp.json").find("\"className\": \"Obj\""), std::string::npos);
    EXPECT_EQ(dir.read("deps.d").rfind("my\\ rule: a.h \\\n  ", 0), 0u);

    // To standard output without a path: the warning, the create error, status 0.
    r = reflgen(dir, { "--output-dep-file", "a.h" });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "reflgen: Writing to stdout, but no depfile path specified.\n"
                     "reflgen: Cannot create dep output file ''. No such file or directory\n");
    EXPECT_NE(r.out.find("Obj::vela_metacall"), std::string::npos);
}

TEST(ReflgenRunTest, MetadataValuesAndPluginFiles)
{
    toolrun::ScratchDir dir;
    ::mkdir(dir.file("inc").c_str(), 0755);
    ::mkdir(dir.file("meta").c_str(), 0755);
    ::mkdir(dir.file("meta/shadow.json").c_str(), 0755); // a directory never matches
    dir.write("inc/dep.h", "\n");
    dir.write("inc/shadow.json", "{\"found\": \"in include path\"}");
    dir.write("m.json", "{\"n\": 1}");
    const std::string plugin = std::string("#include \"inc/dep.h\"\n") +
        "class P : public ZvObject\n{\n    ZV_OBJECT\n    ZV_PLUGIN_METADATA(IID \"org.p\" FILE \"%s\")\n};\n";
    auto header = [&](const char *file) {
        std::string text = plugin;
        text.replace(text.find("%s"), 2, file);
        return text;
    };
    dir.write("p.h", header("m.json"));
    toolrun::Result r = reflgen(dir, { "-o", "out.cpp", "-Mb=2", "-Ma=1", "-Mb=3", "-Mbad", "-M=x", "-Mk=",
                                       "-Ma.b=1", "--output-dep-file", "p.h" });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "reflgen: missing key or value for option '-M'\n"
                     "reflgen: missing key or value for option '-M'\n"
                     "reflgen: missing key or value for option '-M'\n"
                     "reflgen: A key cannot contain the letter '.' for option '-M'\n");
    const std::string code = dir.read("out.cpp");
    EXPECT_NE(code.find("#include <VelaCore/zvplugin.h>\n"), std::string::npos);
    const size_t a = code.find("    // command-line \"a\"\n    0x61,  'a',  0x81,  0x61,  '1', \n");
    const size_t b = code.find("    // command-line \"b\"\n    0x61,  'b',  0x82,  0x61,  '2',  0x61,  '3', \n");
    EXPECT_NE(a, std::string::npos) << code;
    EXPECT_NE(b, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_NE(code.find("    // \"MetaData\"\n    0x04,  0xa1,  0x61,  'n',  0x01, \n"), std::string::npos);
    EXPECT_NE(dir.read("out.cpp.d").find(" \\\n  " + dir.path + "/m.json \\\n"), std::string::npos);

    // Found through the include path, past a directory of the same name.
    dir.write("meta/p.h", header("shadow.json"));
    r = reflgen(dir, { "-o", "out2.cpp", "-I", "inc", "meta/p.h" });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(dir.read("out2.cpp").find("'i',  'n',  ' ',  'i',  'n',  'c',  'l', \n"), std::string::npos);

    // A missing file ends the run; no output is written.
    dir.write("q.h", header("nowhere.json"));
    r = reflgen(dir, { "-o", "out3.cpp", "q.h" });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "q.h:5: Error: Plugin Metadata file \"nowhere.json\" does not exist. Declaration will be ignored\n");
    EXPECT_FALSE(dir.has("out3.cpp"));

    // A pipe is no metadata file: refused without reading from it.
    ASSERT_EQ(::mkfifo(dir.file("pipe.json").c_str(), 0600), 0);
    dir.write("f.h", header("pipe.json"));
    r = reflgen(dir, { "-o", "out5.cpp", "f.h" });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "f.h:5: Error: Plugin Metadata file \"pipe.json\" does not exist. Declaration will be ignored\n");

    // Not an object: a warning, and the class is built without plugin data.
    dir.write("list.json", "[1]");
    dir.write("l.h", header("list.json"));
    r = reflgen(dir, { "-o", "out4.cpp", "l.h" });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "l.h:5: Warning: Plugin Metadata file \"list.json\" does not contain a valid JSON object. "
                     "Declaration will be ignored\n");
    EXPECT_EQ(dir.read("out4.cpp").find("vela_pluginMetaData"), std::string::npos);
}
