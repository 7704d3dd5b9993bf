// The reflgen program over annotated headers in child processes: the JSON
// descriptions of the fixtures, the parser's diagnostics and statuses, and
// the collect-json mode.
#include "../lexicon/toolrun.h"

#include "serialization/zvjsondocument.h"
#include "serialization/zvjsonparseerror.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The build supplies both macros. VELA_TEST_DATA_DIR has to be a string literal, because it is
// joined with the text after it at compile time.
const std::string program = REFLGEN_PROGRAM;
const std::string headers = VELA_TEST_DATA_DIR "/reflgen/headers/";

// Runs the program inside the scratch directory, so that bare names such as "a.h" work as
// arguments and appear unchanged in messages. The options come by value, so the additions here do
// not reach the caller's copy.
toolrun::Result reflgen(const toolrun::ScratchDir &dir, const std::vector<std::string> &args,
                        toolrun::Options options = toolrun::Options())
{
    // emplace keeps an entry that is already there, so a caller can choose its own values. Fixing
    // the locale and the two include variables keeps the result independent of the shell that
    // starts the tests.
    options.env.emplace("LC_ALL", "C");
    options.env.emplace("CPATH", "");
    options.env.emplace("CPLUS_INCLUDE_PATH", "");
    return toolrun::run(program, args, dir.path, options);
}

// Compares with the committed golden; REFLGEN_REGENERATE_GOLDENS=1 rewrites it.
void expectGolden(const std::string &actual, const std::string &name)
{
    const std::string path = std::string(VELA_TEST_DATA_DIR "/reflgen/") + name;
    // Setting the variable is enough, whatever its value; even 0 rewrites the files. The
    // comparison below then reads the text just written, so a regenerating run cannot reveal a
    // difference. Look at the changed files before keeping them.
    if (std::getenv("REFLGEN_REGENERATE_GOLDENS"))
        toolrun::writeFile(path, actual);
    EXPECT_EQ(actual, toolrun::readFile(path)) << name;
}

// The system's JSON checker reads the file; its output stays in the scratch
// directory.
void expectPythonAccepts(const toolrun::ScratchDir &dir, const std::string &file)
{
    // json.tool ends with a status other than 0 when the text does not parse, and its complaint is
    // added to the failure.
    const toolrun::Result r = toolrun::run("/usr/bin/python3", { "-m", "json.tool", file }, dir.path);
    EXPECT_EQ(r.status, 0) << file << ": " << r.err;
}

TEST(RunGoldenTest, DescriptionsOfTheFixtures)
{
    // The expected text is the whole of standard error, so an extra warning from a fixture fails
    // the test as much as a missing one.
    const struct
    {
        const char *header;
        const char *err;
    } fixtures[] = {
        { "heads.h", "" },
        { "functions.h", "" },
        { "enums.h", "" },
        { "properties.h",
          "properties.h:10: Warning: Providing a function for SCRIPTABLE in a property declaration is deprecated "
          "and will not be supported in Vela 6 anymore.\n" },
    };
    toolrun::ScratchDir dir;
    for (const auto &f : fixtures) {
        // Run from the fixtures' directory so that messages name the header
        // as given.
        toolrun::Options options;
        // The reflgen helper always runs in the scratch directory, which would not do here, so the
        // environment is set up again by hand.
        options.env.emplace("LC_ALL", "C");
        options.env.emplace("CPATH", "");
        options.env.emplace("CPLUS_INCLUDE_PATH", "");
        // The working directory is the fixtures' own, so the output needs its full path; a bare
        // "out.cpp" would land among the fixtures.
        const toolrun::Result r =
            toolrun::run(program, { f.header, "-o", dir.file("out.cpp"), "--output-json" }, headers, options);
        EXPECT_EQ(r.status, 0) << f.header;
        EXPECT_EQ(r.err, f.err) << f.header;
        // The description is written beside the output, under the output's name with ".json"
        // added.
        const std::string json = dir.read("out.cpp.json");
        std::string golden = f.header;
        // Replaces the last two characters, ".h", so "heads.h" becomes "heads.json". A fixture
        // therefore has to end in ".h".
        golden.replace(golden.size() - 2, 2, ".json");
        expectGolden(json, golden);
        expectPythonAccepts(dir, "out.cpp.json");
        ZvJsonParseError error;
        // Parsing the description and writing it again must give the same bytes. That ties the
        // program's output to the layout and key order of ZvJsonDocument, beyond being valid JSON.
        const ZvJsonDocument back = ZvJsonDocument::fromJson(ZvByteArray(json.data(), int(json.size())), &error);
        ASSERT_TRUE(back.isObject()) << f.header;
        const ZvByteArray again = back.toJson();
        EXPECT_EQ(std::string(again.constData(), std::size_t(again.size())), json) << f.header;
    }
}

TEST(RunDiagnosticsTest, ErrorsEndTheRunBeforeAnythingIsWritten)
{
    const char *object = "class W : public ZvObject {\nZV_OBJECT\n";
    const struct
    {
        std::string text;
        std::string err;
    } cases[] = {
        // Declaration loop, namespaces and heads.
        { "namespace N {\nZV_ENUM(E) }", "a.h:2: Error: ZV_ENUM can't be used in a ZV_NAMESPACE, use ZV_ENUM_NS instead\n" },
        { "namespace N {\nZV_FLAG(E) }", "a.h:2: Error: ZV_FLAG can't be used in a ZV_NAMESPACE, use ZV_FLAG_NS instead\n" },
        { "namespace N {\nZV_ENUM_NS(E) }", "a.h:2: Error: Namespace declaration lacks ZV_NAMESPACE macro.\n" },
        { "class A : public B {\nclass In { ZV_GADGET }; };",
          "a.h:2: Error: Meta object features not supported for nested classes\n" },
        { std::string(object) + "public ZV_SIGNALS: };", "a.h:3: Error: Signals cannot have access specifier\n" },
        { "template <class T> class A : public B {\nZV_OBJECT };", "a.h:2: Error: Template classes not supported by ZV_OBJECT\n" },
        { "template <class T> struct A {\nZV_GADGET };", "a.h:2: Error: Template classes not supported by ZV_GADGET\n" },
        { "class A {\nZV_OBJECT };", "a.h:2: Error: Class contains ZV_OBJECT macro but does not inherit from ZvObject\n" },
        { std::string(object) + "ZV_ENUM_NS(E) };",
          "a.h:3: Error: ZV_ENUM_NS can't be used in a ZV_OBJECT/ZV_GADGET, use ZV_ENUM instead\n" },
        { std::string(object) + "ZV_FLAG_NS(E) };",
          "a.h:3: Error: ZV_FLAG_NS can't be used in a ZV_OBJECT/ZV_GADGET, use ZV_FLAG instead\n" },
        { std::string(object) + "ZV_SLOTS: };", "a.h:3: Error: Missing access specifier for slots\n" },
        { "class A {\npublic ZV_SLOTS: void f(); };", "a.h:2: Error: Class declaration lacks ZV_OBJECT macro.\n" },
        { "namespace A\nint x;", "a.h:1: Parse error at \"A\"\n" },
        // Functions and sections.
        { std::string(object) + "public ZV_SLOTS:\ntemplate <class T> void f(T); };",
          "a.h:3: Error: Template function as signal or slot\n" },
        { std::string(object) + "public ZV_SLOTS:\nint x; };", "a.h:4: Error: Not a signal or slot declaration\n" },
        { std::string(object) + "public ZV_SLOTS:\nauto f(); };",
          "a.h:4: Error: Function declared with auto as return type but missing trailing return type. Return type "
          "deduction is not supported.\n" },
        { std::string(object) + "public ZV_SLOTS:\nusing B::f; };",
          "a.h:4: Error: 'using' directive not supported in 'slots' section\n" },
        { std::string(object) + "ZV_SIGNALS:\nusing B::f; };",
          "a.h:4: Error: 'using' directive not supported in 'signals' section\n" },
        { std::string(object) + "ZV_SIGNALS:\nvoid s() { } };", "a.h:4: Error: Not a signal declaration\n" },
        { std::string(object) + "ZV_SIGNALS ZV_REVISION(-1): void s(); };", "a.h:3: Error: Invalid revision\n" },
        { std::string(object) + "public ZV_SLOTS:\nvoid f() const\nint; };", "a.h:4: Parse error at \"const\"\n" },
        { std::string(object) + "private:\nZV_PRIVATE_SLOT(d void f()) };", "a.h:4: Parse error at \"d\"\n" },
        // Arguments the reflection code cannot pass on.
        { std::string(object) + "public ZV_SLOTS:\nvoid f(int (&arr)[3]); };", "a.h:4: Parse error at \"(\"\n" },
        { std::string(object) + "public ZV_SLOTS:\nvoid f(int a, void (*cb)(int)); };", "a.h:4: Parse error at \"(\"\n" },
        { std::string(object) + "public:\nZV_INVOKABLE void f(int (&arr)[3]); };", "a.h:4: Parse error at \"(\"\n" },
        // A marked class whose body never ends.
        { std::string(object) + "ZV_PROPERTY(int x READ x\n};\nclass Next {};\n", "a.h:1: Parse error at \"W\"\n" },
        { std::string(object) + "int x;\n", "a.h:1: Parse error at \"W\"\n" },
        // Enums and declarations.
        { std::string(object) + "enum E { A,\n1 }; };", "a.h:3: Parse error at \",\"\n" },
        { std::string(object) + "ZV_ENUMS(E,\nF) };", "a.h:3: Parse error at \"E\"\n" },
        { std::string(object) + "ZV_CLASSINFO(\"a\", b) };", "a.h:3: Parse error at \"b\"\n" },
        { "ZV_DECLARE_INTERFACE(a::\n, \"x\")", "a.h:1: Parse error at \"::\"\n" },
        // Properties and interfaces.
        { std::string(object) + "ZV_PROPERTY(\n) };", "a.h:3: Parse error at \"(\"\n" },
        { std::string(object) + "ZV_PROPERTY(int x\nREAD 2) };", "a.h:4: Parse error at \"READ\"\n" },
        { std::string(object) + "ZV_PROPERTY(int x\nBOGUS y) };", "a.h:3: Parse error at \"x\"\n" },
        { std::string(object) + "ZV_INTERFACES(Missing) };", "a.h:3: Error: Undefined interface\n" },
        // Enumerators read from an included header: the message names it.
        { std::string(object) + "enum E { A,\n#include \"inc.h\"\n}; };", "inc.h:2: Parse error at \"C\"\n" },
    };
    toolrun::ScratchDir dir;
    dir.write("inc.h", "B,\nC D\n");
    for (const auto &c : cases) {
        dir.write("a.h", c.text);
        // Both outputs are put in place with known text before each run. A run that opened them
        // before it had read the whole header would leave them empty or changed, which the checks
        // after the run would show.
        dir.write("out.cpp", "old");
        dir.write("out.cpp.json", "old json");
        // Asks for the code, the description and the dependency file together, so one run shows
        // that an error leaves all three alone.
        const toolrun::Result r = reflgen(dir, { "a.h", "-o", "out.cpp", "--output-json", "--output-dep-file" });
        EXPECT_EQ(r.status, 1) << c.text;
        // Included headers are named by their resolved paths.
        std::string err = r.err;
        // Cuts the scratch directory out of the messages, so a resolved path ending in "/inc.h" is
        // compared as "inc.h". Each pass removes one occurrence and searches again from the start,
        // until none is left.
        for (std::size_t at; (at = err.find(dir.path + "/")) != std::string::npos;)
            err.erase(at, dir.path.size() + 1);
        EXPECT_EQ(err, c.err) << c.text;
        EXPECT_EQ(dir.read("out.cpp"), "old") << c.text;
        EXPECT_EQ(dir.read("out.cpp.json"), "old json") << c.text;
        EXPECT_FALSE(dir.has("out.cpp.d")) << c.text;
    }
}

TEST(RunDiagnosticsTest, WarningsAndNotesKeepTheStatus)
{
    const std::string header = "ZV_DECLARE_INTERFACE(I, \"i\")\nclass Q : public ZvObject { ZV_OBJECT };\n"
                               "class W : public Q, public I {\nZV_OBJECT\n"
                               "ZV_PROPERTY(int x WRITE setX)\n"
                               "ZV_PROPERTY(int y READ y EDITABLE true)\n"
                               "ZV_PROPERTY(int z READ z WRITE setZ CONSTANT)\n"
                               "ZV_PROPERTY(int y READ y DESIGNABLE isShown)\n"
                               "ZV_SIGNALS: virtual void s();\n"
                               "public ZV_SLOTS: void W::f();\n"
                               "public: ZV_INVOKABLE void W::g();\n"
                               "};\n"
                               "class R : public Q, public W { ZV_OBJECT\nZV_PROPERTY(int n READ n NOTIFY c CONSTANT) };\n";
    const std::string warnings =
        "a.h:5: Warning: Property declaration x has no READ accessor function or associated MEMBER variable. The "
        "property will be invalid.\n"
        "a.h:6: Warning: EDITABLE flag for property declaration is deprecated.\n"
        "a.h:7: Warning: Property declaration z is both WRITEable and CONSTANT. CONSTANT will be ignored.\n"
        "a.h:8: Warning: Providing a function for DESIGNABLE in a property declaration is deprecated and will not be "
        "supported in Vela 6 anymore.\n"
        "a.h:9: Warning: Signals cannot be declared virtual\n"
        "a.h:10: Warning: Function declaration W::f contains extra qualification. Ignoring as signal or slot.\n"
        "a.h:11: Warning: parsemaybe: Function declaration W::g contains extra qualification. Ignoring as signal or "
        "slot.\n"
        "a.h:12: Warning: Class W implements the interface I but does not list it in ZV_INTERFACES. zvobject_cast "
        "to I will not work!\n"
        "a.h:12: Warning: The property 'y' is defined multiple times in class W.\n"
        "a.h:14: Warning: Property declaration n is both NOTIFYable and CONSTANT. CONSTANT will be ignored.\n"
        "a.h:14: Warning: Class R inherits from two ZvObject subclasses Q and W. This is not supported!\n";
    toolrun::ScratchDir dir;
    dir.write("a.h", header);
    // Switching off notes must leave warnings as they are, while switching off warnings empties
    // standard error. Status 0 and an output file are expected in either case.
    const struct
    {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        { { "a.h", "-o", "out.cpp" }, warnings },
        { { "a.h", "-o", "out.cpp", "-nn" }, warnings },
        { { "a.h", "-o", "out.cpp", "-nw" }, "" },
        { { "a.h", "-o", "out.cpp", "--no-warnings" }, "" },
    };
    for (const auto &c : cases) {
        const toolrun::Result r = reflgen(dir, c.args);
        EXPECT_EQ(r.status, 0) << c.args.back();
        EXPECT_EQ(r.err, c.err) << c.args.back();
        EXPECT_TRUE(dir.has("out.cpp"));
    }

    // A header without marked classes: the note, shown unless notes are off.
    dir.write("b.h", "class Plain { public: void f(); };\nnamespace N { enum E { A }; }\n");
    toolrun::Result r = reflgen(dir, { "b.h", "-o", "b.cpp", "--output-json" });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "b.h:0: Note: No relevant classes found. No output generated.\n");
    // The description still says which input it read, and reads back.
    EXPECT_EQ(dir.read("b.cpp.json"), "{\n    \"inputFile\": \"b.h\",\n    \"outputRevision\": 67\n}\n");
    expectPythonAccepts(dir, "b.cpp.json");
    EXPECT_EQ(dir.read("b.cpp"), "");
    r = reflgen(dir, { "b.h", "-nn" });
    EXPECT_EQ(r.err, "");
}

// Headers the parser must read whole: each class is generated, and the code
// compiles against the stand-in framework headers as C++17 and C++20.
TEST(RunCompileTest, HeadersItMustNotSkipCompile)
{
    // The g++ runs below do not pass ZV_REFLGEN_RUN, so for them ZV_SLOTS and ZV_CLASSINFO are
    // empty and "public ZV_SLOTS:" is an ordinary "public:".
    const std::string prologue = "#include <VelaCore/zvobject.h>\n#include <functional>\n#include <string>\n"
                                 "#include <utility>\nusing ZvString = std::string;\n"
                                 "#ifndef ZV_REFLGEN_RUN\n#define ZV_SLOTS\n#define ZV_CLASSINFO(k, v)\n#endif\n";
    // The raw strings hold quotes without partners; read as ordinary literals they would swallow
    // the class that follows. The attributes stand between the class keyword and the name, which
    // must still be found. In calls.h the commas inside the angle brackets do not separate
    // parameters. The function apply has the parameter kinds that are refused for slots, but as a
    // plain member function it must pass without an error.
    const struct
    {
        const char *name;
        std::string text;
        std::vector<std::string> classes;
    } cases[] = {
        { "raw.h",
          "const char *note = R\"(don't forget the \"quotes)\";\n"
          "const auto *more = u8R\"x(a)\" ' \")x\";\n"
          "class Raw : public ZvObject\n{\n    ZV_OBJECT\n    ZV_CLASSINFO(\"k\", \"v\")\n};\n",
          { "Raw" } },
        { "attributes.h",
          "class [[deprecated]] Old : public ZvObject\n{\n    ZV_OBJECT\n};\n"
          "struct alignas(16) [[maybe_unused]] Aligned\n{\n    ZV_GADGET\n};\n",
          { "Old", "Aligned" } },
        { "calls.h",
          "class Calls : public ZvObject\n{\n    ZV_OBJECT\npublic ZV_SLOTS:\n"
          "    void setCallback(std::function<void(int, const ZvString &)> cb) { m_cb = cb; }\n"
          "    void setFilter(std::function<bool(const ZvString &, int const)> f) { m_f = f; }\n"
          "    void take(ZvString &&s) { m_s = std::move(s); }\n"
          "    void withAttr [[maybe_unused]] (int) {}\n"
          "public:\n    void apply(void (*fn)(int), int (&values)[3]) { fn(values[0]); }\n    std::function<void(int, const ZvString &)> m_cb;\n"
          "    std::function<bool(const ZvString &, int const)> m_f;\n    ZvString m_s;\n};\n",
          { "Calls" } },
    };
    for (const auto &c : cases) {
        // A new directory for each header, so the compiler cannot pick up an out.cpp of the
        // previous case.
        toolrun::ScratchDir dir;
        dir.write(c.name, prologue + c.text);
        const toolrun::Result r = reflgen(dir, { c.name, "-o", "out.cpp" });
        // Stops the test here, since the checks below need the generated file.
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.err, "") << c.name;
        const std::string code = dir.read("out.cpp");
        // The blank before the name makes the match start at the whole word, so a longer name that
        // merely ends in this one does not count.
        for (const std::string &name : c.classes)
            EXPECT_NE(code.find(" " + name + "::staticMetaObject = {"), std::string::npos) << c.name << " " << name;
        for (const char *standard : { "-std=c++17", "-std=c++20" }) {
            // Checks the generated code without producing an object file. One class is marked
            // deprecated and the generated code has to name it, so that warning is turned off to
            // keep the failure text readable.
            const toolrun::Result compiled = toolrun::run(
                "/usr/bin/g++", { standard, "-fsyntax-only", "-Wno-deprecated-declarations", "-I", REFLGEN_STUB_DIR,
                                  "-I", ".", "out.cpp" },
                dir.path);
            EXPECT_EQ(compiled.status, 0) << c.name << " " << standard << ": " << compiled.err;
        }
    }
}

// One run of the merging mode, with what it reads and what it must leave behind.
struct CollectCase
{
    const char *name;
    // The arguments after --collect-json. When no input file is among them, the program reads
    // standard input.
    std::vector<std::string> args;
    std::string stdinText;
    int status;
    std::string err;
    std::string outFile; // empty: standard output
    // The full text expected in outFile or on standard output. For a failed run this is the text
    // that was there before.
    std::string out;
};

TEST(CollectJsonTest, EdgeCases)
{
    // Written on one line on purpose: the merged text has it indented, which shows that inputs are
    // parsed and written anew and not copied.
    const std::string a = "{\"className\": \"A\"}";
    // The same form that a run over a header without marked classes writes, so such descriptions
    // have to merge too.
    const std::string b = "{\n    \"inputFile\": \"b.h\",\n    \"outputRevision\": 67\n}\n";
    const std::string both = "[\n    {\n        \"className\": \"A\"\n    },\n    {\n        \"inputFile\": \"b.h\",\n"
                             "        \"outputRevision\": 67\n    }\n]\n";
    // Inputs keep the order of the arguments, and a name given twice is read twice. An empty file
    // adds nothing, but a file whose top level is an array still takes its place as an empty
    // object. The position in a parse message is where the text ran out: the eight characters of
    // bad.json give 8, and "[1," gives 3. With an output that cannot be opened there is no file to
    // read, so the expected text is empty.
    const CollectCase cases[] = {
        { "empty standard input", {}, "", 0, "", "", "[\n]\n" },
        { "standard input", {}, a, 0, "", "", "[\n    {\n        \"className\": \"A\"\n    }\n]\n" },
        { "order as given", { "a.json", "b.json" }, "", 0, "", "", both },
        { "reversed", { "b.json", "a.json" }, "", 0, "", "",
          "[\n    {\n        \"inputFile\": \"b.h\",\n        \"outputRevision\": 67\n    },\n    {\n"
          "        \"className\": \"A\"\n    }\n]\n" },
        { "an empty input skipped", { "a.json", "empty.json", "b.json" }, "", 0, "", "", both },
        { "an array gives an empty object", { "array.json", "a.json" }, "", 0, "", "",
          "[\n    {\n    },\n    {\n        \"className\": \"A\"\n    }\n]\n" },
        { "duplicates read twice", { "a.json", "a.json" }, "", 0, "", "",
          "[\n    {\n        \"className\": \"A\"\n    },\n    {\n        \"className\": \"A\"\n    }\n]\n" },
        { "to a file", { "a.json", "b.json", "-o", "all.json" }, "", 0, "", "all.json", both },
        { "missing second input", { "a.json", "missing.json", "-o", "all.json" }, "", 1,
          "Error opening missing.json for reading\n", "all.json", "old" },
        { "bad input", { "a.json", "bad.json", "-o", "all.json" }, "", 1,
          "unterminated object at 8\nError parsing bad.json\n", "all.json", "old" },
        { "bad standard input", { "-o", "all.json" }, "[1,", 1, "unterminated array at 3\nError parsing data from stdin\n",
          "all.json", "old" },
        { "output cannot be opened", { "a.json", "-o", "nodir/all.json" }, "", 1,
          "Error opening nodir/all.json for writing\n", "nodir/all.json", "" },
    };
    toolrun::ScratchDir dir;
    dir.write("a.json", a);
    dir.write("b.json", b);
    dir.write("empty.json", "");
    dir.write("array.json", "[1, 2]");
    dir.write("bad.json", "{\"a\": 1,");
    for (const CollectCase &c : cases) {
        // Put back before each case, because an earlier successful merge may have replaced it and
        // the failing cases expect to find "old".
        dir.write("all.json", "old");
        dir.write("in.txt", c.stdinText);
        std::vector<std::string> args = { "--collect-json" };
        args.insert(args.end(), c.args.begin(), c.args.end());
        toolrun::Options options;
        // Given for every case, so that a run without input files reads this text and does not
        // wait for the terminal.
        options.stdinFile = dir.file("in.txt");
        const toolrun::Result r = reflgen(dir, args, options);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
        EXPECT_EQ(c.outFile.empty() ? r.out : dir.read(c.outFile), c.out) << c.name;
        // With an output file named, nothing may go to standard output, where it could mix with
        // the output of a build.
        if (!c.outFile.empty()) {
            EXPECT_EQ(r.out, "") << c.name;
        }
        if (c.status == 0) {
            // Copied under a fixed name, so the same script serves merges that went to a file and
            // merges that went to standard output.
            dir.write("merged.json", c.outFile.empty() ? r.out : dir.read(c.outFile));
            // The script ends with 1 when the top level is not a list. Text that does not parse
            // raises an exception, which also gives a status other than 0, and its trace goes into
            // the failure message.
            const toolrun::Result check = toolrun::run(
                "/usr/bin/python3",
                { "-c", "import json,sys; d=json.load(open('merged.json')); sys.exit(0 if isinstance(d, list) else 1)" },
                dir.path);
            EXPECT_EQ(check.status, 0) << c.name << ": " << check.err;
        }
    }
}

TEST(CollectJsonTest, FailedMergesCreateNoOutput)
{
    // A failed merge never leaves an empty output newer than its inputs.
    const struct
    {
        const char *name;
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        { "missing input", { "a.json", "missing.json" }, "Error opening missing.json for reading\n" },
        { "bad input", { "bad.json" }, "unterminated object at 8\nError parsing bad.json\n" },
        { "bad standard input", {}, "unterminated array at 3\nError parsing data from stdin\n" },
    };
    // In contrast to the cases above, new.json does not exist beforehand, so merely opening it for
    // writing would already fail the check at the end of the loop.
    toolrun::ScratchDir dir;
    dir.write("a.json", "{\"className\": \"A\"}");
    dir.write("bad.json", "{\"a\": 1,");
    dir.write("in.txt", "[1,");
    for (const auto &c : cases) {
        // The output option stands before the inputs here and after them in the other test; both
        // orders are accepted. The third case adds no input, so the program turns to standard
        // input.
        std::vector<std::string> args = { "--collect-json", "-o", "new.json" };
        args.insert(args.end(), c.args.begin(), c.args.end());
        toolrun::Options options;
        options.stdinFile = dir.file("in.txt");
        const toolrun::Result r = reflgen(dir, args, options);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
        EXPECT_FALSE(dir.has("new.json")) << c.name;
    }
}

TEST(CollectJsonTest, FailedWritesKeepTheOldFile)
{
    toolrun::ScratchDir dir;
    // This input is 53 bytes long and its merged, indented form 76, both beyond the limit of 40
    // set below. The expected message, "Error writing all.json" with its line end, needs 23.
    dir.write("a.json", "{\"className\": \"A long enough name to pass the limit\"}");
    dir.write("all.json", "old");
    toolrun::Options limited;
    limited.fileSizeLimit = 40; // room for the message, not for the merged text
    toolrun::Result r = reflgen(dir, { "--collect-json", "a.json", "-o", "all.json" }, limited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error writing all.json\n");
    // The old text survives only if the new text is not written straight over it; opening the
    // target for writing first would already have emptied it.
    EXPECT_EQ(dir.read("all.json"), "old");

    // A file size limit acts on regular files and not on pipes, so standard output has to go to a
    // file for the write to fail.
    limited.stdoutFile = dir.file("stdout.txt");
    r = reflgen(dir, { "--collect-json", "a.json" }, limited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error writing stdout\n");
}

TEST(CollectJsonTest, DescriptionsOfRunsMerge)
{
    // The descriptions reflgen writes are what the collector reads.
    toolrun::ScratchDir dir;
    // One class of each kind: an object with a signal and a gadget with a property, so that the
    // two descriptions differ in more than their names.
    dir.write("a.h", "class A : public ZvObject { ZV_OBJECT ZV_SIGNALS: void s(); };\n");
    dir.write("b.h", "struct B { ZV_GADGET ZV_PROPERTY(int x MEMBER x) int x; };\n");
    // Without both descriptions there is nothing to merge, so a failed run ends the test at once.
    ASSERT_EQ(reflgen(dir, { "a.h", "-o", "a.cpp", "--output-json" }).status, 0);
    ASSERT_EQ(reflgen(dir, { "b.h", "-o", "b.cpp", "--output-json" }).status, 0);
    const toolrun::Result r = reflgen(dir, { "--collect-json", "a.cpp.json", "b.cpp.json", "-o", "all.json" });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // Prints the class names over all merged descriptions, then the list of input names. A missing
    // key raises an exception before anything is printed, so comparing the output alone is enough
    // to notice a failure.
    const toolrun::Result check = toolrun::run(
        "/usr/bin/python3",
        { "-c", "import json; d=json.load(open('all.json'));"
                "print(' '.join(c['qualifiedClassName'] for o in d for c in o['classes']), [o['inputFile'] for o in d])" },
        dir.path);
    // The order is that of the arguments to the merge, a.cpp.json before b.cpp.json. The list is
    // in Python's own notation, hence the single quotes.
    EXPECT_EQ(check.out, "A B ['a.h', 'b.h']\n");
}

} // namespace
