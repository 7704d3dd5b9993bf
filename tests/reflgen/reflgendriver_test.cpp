// The reflgen program in child processes: arguments, option files, the
// environment, messages, exit statuses and the files it writes.
#include "../lexicon/toolrun.h"

#include <gtest/gtest.h>

namespace {

const std::string program = REFLGEN_PROGRAM;
const std::string note = "Note: No relevant classes found. No output generated.\n";

// options is a copy, and emplace leaves a key that is already there alone, so a test's own CPATH
// wins over the empty default. LC_ALL=C keeps system messages untranslated, which the exact
// comparisons need.
toolrun::Result reflgen(const toolrun::ScratchDir &dir, const std::vector<std::string> &args,
                        toolrun::Options options = toolrun::Options())
{
    options.env.emplace("LC_ALL", "C");
    options.env.emplace("CPATH", "");
    options.env.emplace("CPLUS_INCLUDE_PATH", "");
    return toolrun::run(program, args, dir.path, options);
}

const char header[] = "#define GREETING \"hi\"\n"
                      "#ifdef EXTRA\nint extra = EXTRA;\n#endif\n"
                      "const char *s = GREETING \" there\";\n";

struct DriverCase
{
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
};

TEST(DriverTest, ArgumentsMessagesAndStatuses)
{
    // -DEXTRA alone means the value 1, -DEXTRA= an empty one, and a later -U undoes an earlier -D.
    // A file given with --include puts its lines first: extra.h has one line and a.h two before
    // "int extra", hence three newlines. If that file is not found there is a warning, while the
    // unresolved <d.h> in c.h passes in silence.
    const std::vector<DriverCase> cases = {
        { { "-E", "a.h" }, 0, "\n\n\n\nconst char *s = \"hi there\";\n", "" },
        { { "-E", "-DEXTRA", "a.h" }, 0, "\n\nint extra = 1;\n\nconst char *s = \"hi there\";\n", "" },
        { { "-E", "-DEXTRA=", "a.h" }, 0, "\n\nint extra = ;\n\nconst char *s = \"hi there\";\n", "" },
        { { "-E", "-DEXTRA=2", "-UEXTRA", "a.h" }, 0, "\n\n\n\nconst char *s = \"hi there\";\n", "" },
        { { "a.h" }, 0, "", "a.h:0: " + note },
        { { "a.h", "-nn" }, 0, "", "" },
        { { "a.h", "-nw" }, 0, "", "" },
        { { "a.h", "-nx" }, 0, "", "a.h:0: " + note },
        { { "a.h", "--no-notes" }, 0, "", "" },
        { { "a.h", "--no-warnings" }, 0, "", "" },
        { { "-pthread", "a.h" }, 0, "", "a.h:0: " + note },
        { {}, 0, "", "standard input:0: " + note },
        { { "-E", "@opts" }, 0, "\n\n\n\nconst char *s = \"hi there\";\n", "" },
        { { "@" }, 1, "", "reflgen: The @ option requires an input file\n" },
        { { "@missing" }, 1, "", "reflgen: Cannot open options file specified with @\n" },
        { { "missing.h" }, 1, "", "reflgen: missing.h: No such file\n" },
        { { "-D=1", "a.h" }, 1, "", "reflgen: Missing macro name\n" },
        { { "-U", "", "a.h" }, 1, "", "reflgen: Missing macro name\n" },
        { { "--compiler-flavor", "gcc", "a.h" }, 1, "",
          "reflgen: Unknown compiler flavor 'gcc'; valid values are: msvc, unix.\n" },
        { { "a.h", "b.h" }, 1, "", "reflgen: Too many input files specified: 'a.h' 'b.h'\n" },
        { { "--bogus" }, 1, "", "reflgen: Unknown option 'bogus'.\n" },
        { { "-E", "bad.h" }, 1, "", "bad.h:2: Parse error at \"\n\"\n" },
        { { "-E", "--include", "nowhere.h", "a.h" }, 0, "\n\n\n\nconst char *s = \"hi there\";\n",
          "Warning: Failed to resolve include \"nowhere.h\" for reflgen file a.h\n" },
        { { "-E", "--include", "extra.h", "a.h" }, 0,
          "\n\n\nint extra = 7;\n\nconst char *s = \"hi there\";\n", "" },
        { { "-E", "-Iinc", "c.h" }, 0, "\nfrom_inc\n", "" },
        { { "-E", "c.h" }, 0, "\n", "" },
        // A literal over several lines keeps the lines after it where they were.
        { { "-E", "raw.h" }, 0, "const char *s = R\"(a\nb)\";\nint x;\n", "" },
        // Tokens of different origin that would lex as one are kept apart.
        { { "-E", "glue.h" }, 0, "\nint a = - -1; int b = x +E+ 1;\n", "" },
    };
    toolrun::ScratchDir dir;
    dir.write("a.h", header);
    // The blanks and the empty line must not end up in the name or as an argument of their own:
    // @opts has to act like a.h.
    dir.write("opts", "  a.h \n\n");
    dir.write("bad.h", "#define\n");
    dir.write("extra.h", "#define EXTRA 7\n");
    dir.write("c.h", "#include <d.h>\n");
    dir.write("raw.h", "const char *s = R\"(a\nb)\";\nint x;\n");
    dir.write("glue.h", "#define NEG -1\nint a = -NEG; int b = x +E+ 1;\n");
    ::mkdir(dir.file("inc").c_str(), 0755);
    dir.write("inc/d.h", "from_inc\n");
    for (const DriverCase &c : cases) {
        std::string line;
        for (const std::string &a : c.args)
            line += " '" + a + "'";
        const toolrun::Result r = reflgen(dir, c.args);
        EXPECT_EQ(r.status, c.status) << line;
        // After an error that prints the help, both sides become empty strings, so the table need
        // not hold the help text. Other output is compared in full.
        EXPECT_EQ(r.out.substr(0, c.status == 1 && r.out.rfind("Usage:", 0) == 0 ? 0 : std::string::npos),
                  c.status == 1 && r.out.rfind("Usage:", 0) == 0 ? "" : c.out)
            << line;
        EXPECT_EQ(r.err, c.err) << line;
    }
}

// -E keeps every token whole, as the compiler reads it: numbers, names,
// prefixed literals, a "#" within a line, "..", a NUL byte as a blank, and
// adjacent literals joined by their values.
TEST(DriverTest, PreprocessOnlyKeepsTokensWhole)
{
    // In the case with "\1" "23", plain joining would give \123, a different character. The 2 is
    // therefore written \062, and after three octal digits the 3 can stay as it is; likewise the 1
    // after \x4 becomes \061. One u8 prefix serves the whole joined literal.
    const struct
    {
        // A std::string, because one text holds a NUL and needs its length, 7, given. In the last
        // case the literal is split after \x9f, since the e that follows would be read as another
        // hex digit.
        std::string text;
        const char *out;
        const char *err;
    } cases[] = {
        { "#define e 7\n#define iv 3\nx = 1e+5 + 2iv + 0x1p-3;\n", "\n\nx = 1e+5 + 2iv + 0x1p-3;\n", "" },
        { "#define L 1\n#define u8 4\n#define U 3\nL\"w\" u8'a' U'a' L \"w\"\n#if U'a' == 97\nyes\n#endif\n",
          "\n\n\nL\"w\" u8'a' U'a' 1 \"w\"\n\nyes\n", "" },
        { "int q = 0; # define Q 1\nQ\na #if 0\nafter\n", "int q = 0; # define Q 1\nQ\na #if 0\nafter\n", "" },
        { "#define S(x) #x\nS(C# and F#)\n", "\n\"C# and F#\"\n", "" },
        { "a .. b a..b\n", "a .. b a..b\n", "" },
        { "\"\\1\" \"23\" \"\\x4\" \"1\" u8\"a\" \"b\" \"c\" u8\"d\"\n", "u8\"\\1\\0623\\x4\\061abcd\"\n", "" },
        // A byte-order mark at the start is no token: the directive after it is one.
        { "\xef\xbb\xbf#define X 1\nX \xef\xbb\xbf\n", "\n1 \xef\xbb\xbf\n", "" },
        { std::string("x\n\ny\0z\n", 7), "x\n\ny z\n", "n.h:3: Warning: Null character(s) read as blanks\n" },
        { "void \xc3\xa4ndern(int);\n#define \xc3\x9c gr\xc3\xbc\xc3\x9f" "en\n\xc3\x9c\n",
          "void \xc3\xa4ndern(int);\n\ngr\xc3\xbc\xc3\x9f" "en\n", "" },
    };
    toolrun::ScratchDir dir;
    for (const auto &c : cases) {
        dir.write("n.h", c.text);
        const toolrun::Result r = reflgen(dir, { "-E", "n.h" });
        EXPECT_EQ(r.status, 0) << c.text;
        EXPECT_EQ(r.out, c.out) << c.text;
        EXPECT_EQ(r.err, c.err) << c.text;
    }
}

// Errors that show the help print it on standard output.
TEST(DriverTest, HelpAfterUsageErrors)
{
    toolrun::ScratchDir dir;
    dir.write("a.h", header);
    for (const std::vector<std::string> &args :
         { std::vector<std::string> { "a.h", "b.h" }, { "-D=x", "a.h" }, { "--compiler-flavor=x" } }) {
        const toolrun::Result r = reflgen(dir, args);
        EXPECT_EQ(r.status, 1);
        // Only the beginning is checked, as the program's path follows it; HelpAndVersion compares
        // the whole text.
        EXPECT_EQ(r.out.rfind("Usage: ", 0), 0u) << r.out;
    }
}

TEST(DriverTest, HelpAndVersion)
{
    toolrun::ScratchDir dir;
    toolrun::Result r = reflgen(dir, { "--help" });
    EXPECT_EQ(r.status, 0);
    // The usage line holds the path the program was started with. It is replaced by the bare name,
    // so that help.txt does not depend on the build directory.
    const std::string usage = "Usage: " + program;
    // An ASSERT, because the substr below is right only if the output begins with this prefix.
    ASSERT_EQ(r.out.rfind(usage, 0), 0u);
    const std::string help = "Usage: reflgen" + r.out.substr(usage.size());
    EXPECT_EQ(help, toolrun::readFile(VELA_TEST_DATA_DIR "/reflgen/help.txt"));
    r = reflgen(dir, { "-v" });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "reflgen 5.15.8\n");
}

TEST(DriverTest, OutputFiles)
{
    toolrun::ScratchDir dir;
    dir.write("a.h", header);
    // The old content shows that -o replaces an existing file. The new content is needed again at
    // the end of the test, where a failed run must leave it as it is.
    dir.write("out.cpp", "old\n");
    toolrun::Result r = reflgen(dir, { "-E", "-o", "out.cpp", "--output-json", "a.h" });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(dir.read("out.cpp"), "\n\n\n\nconst char *s = \"hi there\";\n");
    ASSERT_TRUE(dir.has("out.cpp.json"));
    EXPECT_EQ(dir.read("out.cpp.json"), "");

    // Without -E the output is created empty.
    r = reflgen(dir, { "-oempty.cpp", "a.h" });
    EXPECT_EQ(r.status, 0);
    ASSERT_TRUE(dir.has("empty.cpp"));
    EXPECT_EQ(dir.read("empty.cpp"), "");
    EXPECT_FALSE(dir.has("empty.cpp.json"));

    // With --output-json and no -o no JSON file is written.
    r = reflgen(dir, { "-E", "--output-json", "a.h" });
    EXPECT_EQ(r.status, 0);

    // An error stops the run before the output is touched.
    dir.write("bad.h", "#define\n");
    r = reflgen(dir, { "-E", "-o", "out.cpp", "bad.h" });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(dir.read("out.cpp"), "\n\n\n\nconst char *s = \"hi there\";\n");
}

TEST(DriverTest, WriteFailuresAreReported)
{
    toolrun::ScratchDir dir;
    std::string big = "int a;\n";
    // Gives 1897 bytes in all, far above the limit of 100 set below. big.h itself is written by
    // the test, before the limit is put into the options of the runs.
    for (int i = 0; i < 200; ++i)
        big += "int x" + std::to_string(i) + ";\n";
    dir.write("big.h", big);
    dir.write("out.cpp", "old\n");
    toolrun::Options limited;
    limited.fileSizeLimit = 100;
    toolrun::Result r = reflgen(dir, { "-E", "-o", "out.cpp", "big.h" }, limited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("reflgen: Cannot write out.cpp. ", 0), 0u) << r.err;
    // The earlier file must survive a write that fails.
    EXPECT_EQ(dir.read("out.cpp"), "old\n");

    // A file size limit acts on files, not on pipes, so this case needs the child's standard
    // output to go to a file.
    r = reflgen(dir, { "-E", "big.h" }, limited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("reflgen: Cannot write standard output. ", 0), 0u) << r.err;

    // No limit is set here: the write fails because the directory nodir does not exist.
    r = reflgen(dir, { "-E", "-o", "nodir/out.cpp", "big.h" });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("reflgen: Cannot write nodir/out.cpp. ", 0), 0u) << r.err;
}

TEST(DriverTest, IncludePathsFromTheEnvironment)
{
    toolrun::ScratchDir dir;
    ::mkdir(dir.file("env").c_str(), 0755);
    ::mkdir(dir.file("ms").c_str(), 0755);
    dir.write("env/e.h", "from_env\n");
    dir.write("ms/e.h", "from_ms\n");
    dir.write("main.h", "#include <e.h>\n");
    toolrun::Options env;
    // The first entry does not exist and must be passed over. Both variables are set for both
    // runs, so the flavor alone decides which is read: CPATH by default, INCLUDE for msvc.
    env.env["CPATH"] = dir.file("nothing") + ":" + dir.file("env");
    env.env["INCLUDE"] = dir.file("ms");
    toolrun::Result r = reflgen(dir, { "-E", "main.h" }, env);
    EXPECT_EQ(r.out, "\nfrom_env\n");
    r = reflgen(dir, { "-E", "--compiler-flavor=msvc", "main.h" }, env);
    EXPECT_EQ(r.out, "\nfrom_ms\n");
    // An unset variable adds the current directory: angle includes find e.h here.
    dir.write("e.h", "from_here\n");
    // e.h was written to the working directory after the two runs above, so it could not take part
    // in them.
    r = reflgen(dir, { "-E", "main.h" });
    EXPECT_EQ(r.out, "\nfrom_here\n");
}

// Positions are 32-bit: an input of 2 GiB or more is refused, not truncated.
TEST(DriverTest, InputsOfTwoGibibytesAreRefused)
{
    toolrun::ScratchDir dir;
    const std::string huge = dir.file("huge.h");
    toolrun::writeFile(huge, "");
    // The size is 2147483648, one more than the largest signed 32-bit value, and the cast to off_t
    // keeps the shift from overflowing an int. truncate sets the size without writing data, so the
    // file needs hardly any disk space.
    if (::truncate(huge.c_str(), off_t(1) << 31) != 0)
        GTEST_SKIP() << "no sparse file of 2 GiB here";
    toolrun::Result r = reflgen(dir, { "-E", "huge.h" });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "reflgen: huge.h: File too large\n");
    EXPECT_EQ(r.out, "");
    dir.write("main.h", "#include \"huge.h\"\nx\n");
    r = reflgen(dir, { "-E", "main.h" });
    EXPECT_EQ(r.status, 1);
    // A file reached through an #include is refused as well, and the run ends with status 1. The
    // message is searched for and not compared whole, so text before it is allowed.
    EXPECT_NE(r.err.find("huge.h: File too large\n"), std::string::npos) << r.err;
}

TEST(DriverTest, StandardInput)
{
    toolrun::ScratchDir dir;
    dir.write("in.h", "#define X 3\nint y = X;\n");
    toolrun::Options options;
    // With no input name among the arguments, reflgen reads standard input, which is this file.
    options.stdinFile = dir.file("in.h");
    const toolrun::Result r = reflgen(dir, { "-E" }, options);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "\nint y = 3;\n");
}

} // namespace
