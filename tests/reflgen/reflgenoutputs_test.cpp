// The end of a reflgen run in child processes: the -M values, the plugin
// declaration's metadata file, the dependency file (read by GNU make) and
// the outputs changed together.
#include "reflgendepfile.h"

#include "../lexicon/toolrun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// REFLGEN_PROGRAM has to be defined by the build as a string. The make test also hands this path
// to make through an environment variable.
const std::string program = REFLGEN_PROGRAM;

// Runs the program inside the scratch directory, so relative names in args, and those repeated in
// its messages, refer to files there. Tests that need a standard input or run the program through
// make build their own options instead.
toolrun::Result reflgen(const toolrun::ScratchDir &dir, const std::vector<std::string> &args)
{
    toolrun::Options options;
    // Error texts are compared whole, including system messages such as "Is a directory", so the
    // locale is pinned.
    options.env.emplace("LC_ALL", "C.UTF-8");
    // Emptying both variables keeps include directories of the caller's environment out of the
    // header search, where they could change the dependency lists.
    options.env.emplace("CPATH", "");
    options.env.emplace("CPLUS_INCLUDE_PATH", "");
    return toolrun::run(program, args, dir.path, options);
}

// The smallest input that yields code: one class with ZV_OBJECT. It includes inc/dep.h, which a
// test has to write itself if it wants that header to show up as a dependency.
const char objectHeader[] = "#include \"inc/dep.h\"\n"
                            "class Obj : public ZvObject\n{\n    ZV_OBJECT\n    ZV_CLASSINFO(\"k\", \"v\")\n};\n";

std::string str(const ZvByteArray &bytes)
{
    // The explicit size keeps NUL bytes in the comparison; building from the pointer alone would
    // stop at the first one.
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
    // A backslash matters only in front of a space: it is doubled, and the space then gets its
    // own. In the second case one backslash therefore becomes three. In the sixth the leading
    // backslash is not doubled, so the result has two.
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
        // The string overload has to agree with the byte array one for the same UTF-8 text.
        EXPECT_EQ(str(encodeForDependencyFile(ZvString::fromUtf8(c.path))), c.escaped) << c.path;
    }
    // Fixes the order of the prerequisites: the input, the second list, the third list, then the
    // last list sorted by bytes. So /b.h, /a.h.x, /a.h come out as /a.h, /a.h.x, /b.h. Each entry
    // but the last ends in a line continuation.
    EXPECT_EQ(str(dependencyFileText(ZvString::fromUtf8("out.cpp"), ZvString::fromUtf8("in.h"),
                                     ZvStringList{ ZvString::fromUtf8("x y.h") }, ZvStringList{ ZvString::fromUtf8("m.json") },
                                     ZvList<ZvByteArray>{ "/b.h", "/a.h.x", "/a.h" })),
              "out.cpp: in.h \\\n  x\\ y.h \\\n  m.json \\\n  /a.h \\\n  /a.h.x \\\n  /b.h\n");
    // With nothing to list, the colon, the space and the newline remain, with no dangling
    // continuation.
    EXPECT_EQ(str(dependencyFileText(ZvString(), ZvString(), {}, {}, {})), ": \n");
}

TEST(ReflgenRunTest, MakeReadsTheDependencyFile)
{
    toolrun::ScratchDir dir;
    ::mkdir(dir.file("inc").c_str(), 0755);
    ::mkdir(dir.file("odd dir").c_str(), 0755);
    // The include climbs out of inc, yet the path expected below holds no "inc/.." part: the
    // dependency file has to carry the resolved path.
    dir.write("inc/dep.h", "#include \"../odd dir/x$y#z.h\"\n");
    dir.write("odd dir/x$y#z.h", "\n");
    dir.write("a.h", objectHeader);
    dir.write("forced.h", "\n");
    // No path is given for the dependency file, so its name comes from the output: out.cpp becomes
    // out.cpp.d.
    toolrun::Result r = reflgen(dir, { "-o", "out.cpp", "--output-dep-file", "--include", "forced.h", "a.h" });
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(dir.has("out.cpp.d"));
    const std::string dep = dir.read("out.cpp.d");
    // rfind with position 0 is a prefix test. The input and the forced header appear as they were
    // given on the command line, while headers found by scanning appear with absolute paths.
    EXPECT_EQ(dep.rfind("out.cpp: a.h \\\n  forced.h \\\n  ", 0), 0u) << dep;
    // The newline right after the name makes this the last entry: "/inc/dep.h" sorts before "/odd
    // dir/...".
    EXPECT_NE(dep.find("  " + dir.path + "/odd\\ dir/x$$y\\#z.h\n"), std::string::npos) << dep;
    // GNU make includes it and takes every prerequisite as one existing
    // file: the rule runs; without the oddly named header make names it.
    dir.write("Makefile", "include out.cpp.d\nout.cpp:\n\t@echo built\n");
    ::unlink(dir.file("out.cpp").c_str());
    // out.cpp was just removed, so make has to run the recipe. The recipe only echoes and creates
    // no file, which leaves the target missing for the second run too.
    r = toolrun::run("/usr/bin/make", { "-s", "-f", "Makefile", "out.cpp" }, dir.path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "built\n");
    ::unlink(dir.file("odd dir/x$y#z.h").c_str());
    r = toolrun::run("/usr/bin/make", { "-s", "-f", "Makefile", "out.cpp" }, dir.path);
    EXPECT_NE(r.status, 0);
    // make reports the name in its plain spelling, which shows that the escaped space, the doubled
    // dollar and the escaped hash were each read back as one character.
    EXPECT_NE(r.err.find("No rule to make target '" + dir.path + "/odd dir/x$y#z.h'"), std::string::npos) << r.err;
}

TEST(ReflgenRunTest, DependencyFileFailuresAndTheStandardOutput)
{
    toolrun::ScratchDir dir;
    ::mkdir(dir.file("inc").c_str(), 0755);
    dir.write("inc/dep.h", "\n");
    dir.write("a.h", objectHeader);
    // Old contents serve as markers: a run that touched either file before failing would lose
    // them.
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

    // To standard output without a path: the warning, the create error,
    // status 1 and no code either.
    r = reflgen(dir, { "--output-dep-file", "a.h" });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "reflgen: Writing to stdout, but no depfile path specified.\n"
                     "reflgen: Cannot create dep output file ''. No such file or directory\n");
    // Without -o the code would go to standard output, so an empty stream shows that the failure
    // came before any code was written.
    EXPECT_EQ(r.out, "");
}

// An output that cannot be written fails the run before any output
// changes, also where the writer would only find out while writing it in
// place (a directory, a path through a file, a device that refuses bytes).
TEST(ReflgenRunTest, FailedRunsKeepEveryOutput)
{
    struct Case
    {
        // Not just a label: the loop compares it to choose the setup and an extra check, so a
        // renamed case has to be renamed there as well.
        const char *name;
        std::vector<std::string> args;
        const char *err;
    };
    // The system error at the end of each message tells the obstacles apart. /dev/full is a Linux
    // device that can be opened but fails each write with "No space left on device", so opening it
    // proves nothing.
    const Case cases[] = {
        { "JSON a directory", { "--output-json", "-o", "out.cpp" },
          "reflgen: Cannot create JSON output file out.cpp.json. Is a directory\n" },
        { "dep file through a file", { "--output-dep-file", "--dep-file-path", "afile/d", "-o", "out.cpp" },
          "reflgen: Cannot create dep output file 'afile/d'. Not a directory\n" },
        { "output a directory", { "--output-json", "-o", "outdir" }, "reflgen: Cannot write outdir. Is a directory\n" },
        { "dep file refusing bytes", { "--output-json", "--output-dep-file", "--dep-file-path", "/dev/full", "-o", "out.cpp" },
          "reflgen: Cannot create dep output file '/dev/full'. No space left on device\n" },
    };
    for (const Case &c : cases) {
        toolrun::ScratchDir dir;
        ::mkdir(dir.file("inc").c_str(), 0755);
        ::mkdir(dir.file("out.cpp.json").c_str(), 0755);
        ::mkdir(dir.file("outdir").c_str(), 0755);
        dir.write("inc/dep.h", "\n");
        dir.write("a.h", objectHeader);
        dir.write("afile", "a file\n");
        dir.write("out.cpp", "old code\n");
        // This case also asks for JSON, and the directory standing at out.cpp.json would block
        // that output first or as well. Removing it leaves the device as the only obstacle.
        if (std::string(c.name) == "dep file refusing bytes")
            ::rmdir(dir.file("out.cpp.json").c_str());
        std::vector<std::string> args = c.args;
        args.push_back("a.h");
        const toolrun::Result r = reflgen(dir, args);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
        EXPECT_EQ(dir.read("out.cpp"), "old code\n") << c.name;
        // outdir.json is the JSON name derived from "-o outdir"; it could be created, but must not
        // be while the main output is refused.
        EXPECT_FALSE(dir.has("outdir.json")) << c.name;
        EXPECT_FALSE(dir.has("out.cpp.d")) << c.name;
        // Here the JSON file had a free name and could have been written, so its absence shows
        // that the refused dependency file holds it back too.
        if (std::string(c.name) == "dep file refusing bytes") {
            EXPECT_FALSE(dir.has("out.cpp.json")) << c.name;
        }
    }

    // make: a failed run leaves no up-to-date target behind, so the next
    // make runs it again.
    toolrun::ScratchDir dir;
    ::mkdir(dir.file("inc").c_str(), 0755);
    dir.write("inc/dep.h", "\n");
    dir.write("a.h", objectHeader);
    // make turns the doubled dollar into a single one, and the shell then expands REFLGEN from the
    // environment. The quotes keep a program path with spaces in one piece.
    dir.write("Makefile", "out.cpp: a.h\n\t\"$$REFLGEN\" --output-json -o out.cpp a.h\n");
    toolrun::Options options;
    options.env.emplace("REFLGEN", program);
    options.env.emplace("CPATH", "");
    options.env.emplace("CPLUS_INCLUDE_PATH", "");
    toolrun::Result r = toolrun::run("/usr/bin/make", { "-s", "-f", "Makefile" }, dir.path, options);
    ASSERT_EQ(r.status, 0) << r.err;
    ::unlink(dir.file("out.cpp.json").c_str());
    ::mkdir(dir.file("out.cpp.json").c_str(), 0755);
    // The header changes after the output was made.
    struct stat made;
    ASSERT_EQ(::stat(dir.file("out.cpp").c_str(), &made), 0);
    // Dating the header ten seconds after the output makes the target stale without sleeping.
    // Dropping the nanoseconds does no harm: an output made at 100.7 gives a header at 110.0.
    const struct timespec times[2] = { { made.st_mtime + 10, 0 }, { made.st_mtime + 10, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("a.h").c_str(), times, 0), 0);
    r = toolrun::run("/usr/bin/make", { "-s", "-f", "Makefile" }, dir.path, options);
    EXPECT_NE(r.status, 0);
    // With -q make runs no recipe and answers by status: 0 for up to date, 1 for a target that
    // needs remaking, 2 for an error. Hence the exact 1 rather than just nonzero.
    r = toolrun::run("/usr/bin/make", { "-q", "-f", "Makefile" }, dir.path, options);
    EXPECT_EQ(r.status, 1) << "make takes out.cpp as up to date";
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
    // The "%s" is replaced by the lambda below, not by printf. The plugin macro stands on the
    // fifth line, which the ":5:" in the expected messages relies on.
    const std::string plugin = std::string("#include \"inc/dep.h\"\n") +
        "class P : public ZvObject\n{\n    ZV_OBJECT\n    ZV_PLUGIN_METADATA(IID \"org.p\" FILE \"%s\")\n};\n";
    auto header = [&](const char *file) {
        std::string text = plugin;
        text.replace(text.find("%s"), 2, file);
        return text;
    };
    dir.write("p.h", header("m.json"));
    // Three values are good: b=2, a=1 and b=3. "-Mbad" has no equals sign, "-M=x" no key and
    // "-Mk=" no value, which gives the same message three times; "a.b" is refused for its dot.
    // None of these fails the run.
    toolrun::Result r = reflgen(dir, { "-o", "out.cpp", "-Mb=2", "-Ma=1", "-Mb=3", "-Mbad", "-M=x", "-Mk=",
                                       "-Ma.b=1", "--output-dep-file", "p.h" });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "reflgen: missing key or value for option '-M'\n"
                     "reflgen: missing key or value for option '-M'\n"
                     "reflgen: missing key or value for option '-M'\n"
                     "reflgen: A key cannot contain the letter '.' for option '-M'\n");
    const std::string code = dir.read("out.cpp");
    EXPECT_NE(code.find("#include <VelaCore/zvplugin.h>\n"), std::string::npos);
    // Values of a repeated key are gathered in command-line order, so b holds '2' and then '3'.
    // The keys themselves are sorted: a comes first although -Mb was given before it.
    const size_t a = code.find("    // command-line \"a\"\n    0x61,  'a',  0x81,  0x61,  '1', \n");
    const size_t b = code.find("    // command-line \"b\"\n    0x61,  'b',  0x82,  0x61,  '2',  0x61,  '3', \n");
    EXPECT_NE(a, std::string::npos) << code;
    EXPECT_NE(b, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_NE(code.find("    // \"MetaData\"\n    0x04,  0xa1,  0x61,  'n',  0x01, \n"), std::string::npos);
    // The metadata file is a prerequisite as well, under its absolute path. The continuation after
    // it shows that the scanned headers follow.
    EXPECT_NE(dir.read("out.cpp.d").find(" \\\n  " + dir.path + "/m.json \\\n"), std::string::npos);

    // Found through the include path, past a directory of the same name.
    dir.write("meta/p.h", header("shadow.json"));
    // The search starts beside the header, in meta, where shadow.json is a directory and is passed
    // over; the file in inc is then found through -I.
    r = reflgen(dir, { "-o", "out2.cpp", "-I", "inc", "meta/p.h" });
    EXPECT_EQ(r.status, 0) << r.err;
    // These bytes are a piece of the text "in include path", which only the file in inc holds. The
    // match includes a line end, so it also depends on where the byte listing wraps.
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
    // Opening a pipe for reading normally blocks until a writer appears, and there is none here,
    // so a run that tried would hang instead of failing.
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

TEST(ReflgenRunTest, NamesMakeCannotCarryFailTheRun)
{
    // Each name reaches the dependency file through a directory of the
    // include path, --include, the rule name or the input itself.
    struct Case
    {
        const char *dir; // holds the header the input includes
        const char *rule; // a rule name of its own, or null
        const char *refused;
    };
    // Most of these mean something to make even inside a name: a semicolon starts a recipe, an
    // equals sign an assignment, a leading tilde a home directory, parentheses an archive member.
    // A backslash at the end of a rule name would escape the colon after it.
    const Case cases[] = {
        { "i\n\ttouch${IFS}INJECTED;", nullptr, "i\n\ttouch${IFS}INJECTED;/x.h" },
        { "cr\rdir", nullptr, "cr\rdir/x.h" },
        { "tab\tdir", nullptr, "tab\tdir/x.h" },
        { "semi;colon", nullptr, "semi;colon/x.h" },
        { "a=b", nullptr, "a=b/x.h" },
        { "inc", "~rule", "~rule" },
        { "inc", "rule;touch INJECTED", "rule;touch INJECTED" },
        { "inc", "lib(member)", "lib(member)" },
        { "inc", "back\\", "back\\" },
    };
    for (const Case &c : cases) {
        toolrun::ScratchDir dir;
        ::mkdir(dir.file(c.dir).c_str(), 0755);
        ::mkdir(dir.file("i").c_str(), 0755);
        dir.write(std::string(c.dir) + "/x.h", "\n");
        // x.h can be found only through -I, which is how the directory's name gets into the
        // dependency path. inc/dep.h is not written here, and the run is still expected to report
        // nothing but the refused name.
        dir.write("y.h", std::string("#include \"x.h\"\n") + objectHeader);
        dir.write("y.cpp", "old code\n");
        std::vector<std::string> args = { "-o", "y.cpp", "--output-dep-file", "-I", c.dir, "y.h" };
        if (c.rule)
            args.insert(args.begin(), { "--dep-file-rule-name", c.rule });
        const toolrun::Result r = reflgen(dir, args);
        EXPECT_EQ(r.status, 1) << c.dir;
        // A rule name is reported as given, a header with its absolute path.
        const std::string refused = c.rule ? c.refused : dir.path + "/" + c.refused;
        EXPECT_EQ(r.err, "reflgen: Error: A path with a character make cannot read cannot go into depfile y.cpp.d: "
                             + refused + "\n");
        EXPECT_FALSE(dir.has("y.cpp.d")) << c.dir;
        // The names are checked before any output changes, so the old code survives.
        EXPECT_TRUE(dir.read("y.cpp") == "old code\n") << c.dir;
    }
}

TEST(ReflgenRunTest, StandardInputIsNoDependency)
{
    toolrun::ScratchDir dir;
    ::mkdir(dir.file("inc").c_str(), 0755);
    dir.write("inc/dep.h", "\n");
    dir.write("a.h", objectHeader);
    toolrun::Options options;
    options.env.emplace("LC_ALL", "C.UTF-8");
    options.env.emplace("CPATH", "");
    options.env.emplace("CPLUS_INCLUDE_PATH", "");
    // The program gets no input argument and reads the header from standard input instead.
    options.stdinFile = dir.file("a.h");
    toolrun::Result r = toolrun::run(program, { "-o", "out.cpp", "--output-dep-file" }, dir.path, options);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string dep = dir.read("out.cpp.d");
    // The whole text is compared: the target is followed directly by the scanned header, with no
    // entry for the input. As the input has no directory of its own, inc/dep.h is found from the
    // working directory.
    EXPECT_EQ(dep, "out.cpp: " + dir.path + "/inc/dep.h\n");
    // make reads it and finds every prerequisite.
    dir.write("Makefile", "include out.cpp.d\nout.cpp:\n\t@echo built\n");
    ::unlink(dir.file("out.cpp").c_str());
    r = toolrun::run("/usr/bin/make", { "-s", "-f", "Makefile", "out.cpp" }, dir.path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "built\n");
}

TEST(ReflgenRunTest, IncludeLinesCarryOnlyAName)
{
    // The input's own path, the -p prefix and the -b and -f values: a name
    // that would end the line or the quotes is refused, nothing written.
    struct Case
    {
        const char *dir; // where the input lies
        std::vector<std::string> options;
        const char *refused;
    };
    // A value may bring its own pair of quotes, but not further ones inside: the last case starts
    // and ends with a quote and is still refused for the two in the middle.
    const Case cases[] = {
        { "base.h\"\n#include \"evil.h\" ", {}, "base.h\"\n#include \"evil.h\" /a.h" },
        { "quote\"d", {}, "quote\"d/a.h" },
        { "cr\rdir", {}, "cr\rdir/a.h" },
        { "plain", { "-p", "pre\n#error x" }, "pre\n#error x" },
        { "plain", { "-p", "pre\"fix" }, "pre\"fix" },
        { "plain", { "-b", "b.h\n#error x" }, "b.h\n#error x" },
        { "plain", { "-f", "f.h\r" }, "f.h\r" },
        { "plain", { "-f", "\"f.h\"\"x.h\"" }, "\"f.h\"\"x.h\"" },
    };
    for (const Case &c : cases) {
        toolrun::ScratchDir dir;
        ::mkdir(dir.file(c.dir).c_str(), 0755);
        ::mkdir(dir.file("inc").c_str(), 0755);
        dir.write("inc/dep.h", "\n");
        // Stops any compilation that pulls it in, which is what the first directory name would
        // cause if it were written out unchecked.
        dir.write("evil.h", "#error included\n");
        dir.write(std::string(c.dir) + "/a.h", objectHeader);
        std::vector<std::string> args = c.options;
        args.insert(args.end(), { "-I", ".", "-o", "out.cpp", std::string(c.dir) + "/a.h" });
        const toolrun::Result r = reflgen(dir, args);
        EXPECT_EQ(r.status, 1) << c.refused;
        // The refused name is printed raw, so the expected text itself spans several lines when
        // the name holds a line break.
        EXPECT_EQ(r.err, std::string("reflgen: Error: An #include line cannot carry a name holding a line break, "
                                     "a carriage return, a NUL or a double quote: ")
                             + c.refused + "\n");
        EXPECT_FALSE(dir.has("out.cpp")) << c.refused;
    }

    // Names in quotes or angle brackets of their own, and hostile but
    // harmless characters, are written as they stand and compile.
    toolrun::ScratchDir dir;
    const std::string odd = "odd $dir; `x` \xc3\xa9";
    ::mkdir(dir.file(odd).c_str(), 0755);
    ::mkdir(dir.file("inc").c_str(), 0755);
    dir.write("inc/dep.h", "\n");
    // These lines are for g++, which parses the header further down: ZV_CLASSINFO expands to
    // nothing there.
    dir.write(odd + "/a.h", std::string("#pragma once\n#include <VelaCore/zvobject.h>\n#define ZV_CLASSINFO(k, v)\n")
                                 + objectHeader);
    dir.write("b.h", "#pragma once\n");
    const toolrun::Result r = reflgen(dir, { "-b", "\"b.h\"", "-b", "<cstddef>", "-o", "out.cpp", odd + "/a.h" });
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string code = dir.read("out.cpp");
    // Each -b goes in front of the earlier ones: "b.h" was given first, yet <cstddef> leads. The
    // input's own include comes after both.
    EXPECT_NE(code.find("#include <cstddef>\n#include \"b.h\"\n#include \"" + odd + "/a.h\"\n"), std::string::npos)
        << code.substr(0, 600);
    // The check stops after parsing, so no object file or library is needed. "-I ." is needed for
    // inc/dep.h, which does not lie beside the header in the odd directory.
    const toolrun::Result compiled = toolrun::run("/usr/bin/g++", { "-std=c++17", "-fsyntax-only", "-I", REFLGEN_STUB_DIR,
                                                                    "-I", ".", "out.cpp" }, dir.path);
    EXPECT_EQ(compiled.status, 0) << compiled.err;
}
