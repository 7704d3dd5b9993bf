// respack's Python output, two-pass mode, listings, dependency file and
// project skeleton, end to end with the built program and outside programs
// (python3, g++, make).
#include "respacklisting.h"
#include "respacktestsupport.h"
#include "testpaths.h"

#include "io/zvbuffer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <sstream>

namespace {

const std::string exampleDir = std::string(VELA_TEST_DATA_DIR) + "/respack/example";

// Keeps the lines for files and drops the decoder's "bundle" or "registrations" line. As a set,
// the result compares without regard to the order in which the tree was walked.
std::set<std::string> decodedLines(const std::string &out)
{
    std::set<std::string> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(":/", 0) == 0)
            lines.insert(line);
    }
    return lines;
}

// The files of the example collection as the decoder prints them, flags
// included (only the repetitive file compresses under the defaults).
std::set<std::string> exampleLines(bool zlibLines = true)
{
    // Builds one decoder line: path, language, country 0, flags, time and hash. The hash comes
    // from the source file on disk, so a match proves the contents survived packing and unpacking.
    auto line = [](const std::string &path, const std::string &lang, const std::string &file, int flags) {
        return path + "\t" + lang + "\t0\t" + std::to_string(flags) + "\t1700000000000\t"
               + sha1Hex(readFile(exampleDir + "/" + file));
    };
    // Flag 1 marks a zlib payload. Passing false gives the lines expected when the repetitive file
    // is stored as it is.
    const int lines = zlibLines ? 1 : 0;
    return {
        line(":/example/hello.txt", "1", "hello.txt", 0),
        line(":/example/docs/lines.txt", "1", "text/lines.txt", lines),
        line(":/example/text/lines.txt", "1", "text/lines.txt", lines),
        line(":/example/text/notes.txt", "1", "text/notes.txt", 0),
        line(":/example/hello.txt", "42", "de/hello.txt", 0),
    };
}

// A stand-in for the binding's module: it lays the three registered tables
// out as a bundle, which the decoder then reads.
const char *fakeVelaCore = R"(import os, struct
def zvRegisterResourceData(version, tree, names, data):
    header = 24 if version >= 3 else 20
    fields = struct.pack('>IIII', version, header + len(data) + len(names), header, header + len(data))
    if version >= 3:
        fields += struct.pack('>I', 0)
    with open(os.environ['RESPACK_BUNDLE'], 'wb') as f:
        f.write(b'zres' + fields + data + names + tree)
def zvUnregisterResourceData(version, tree, names, data):
    pass
)";

// Runs the generated module for real: importing it calls the fake VelaCore, which writes a bundle,
// and the independent decoder then reads that bundle back.
TEST(RespackPython, Python3RunsAndDecodes)
{
    ScratchDir dir;
    // An empty __init__.py makes the directory a package, so that "from PyStrand2 import VelaCore"
    // finds the fake.
    writeFile(dir / "PyStrand2/__init__.py", "");
    // The fake writes its header fields in the order the decoder reads them: version, tree offset,
    // data offset, names offset. With version 3 the data starts at 24 and the tree at 24 plus the
    // lengths of data and names.
    writeFile(dir / "PyStrand2/VelaCore.py", fakeVelaCore);
    // The generator wins over --binary.
    const RunResult r = runRespack({ "-binary", "-g", "python", "-o", dir / "gen.py", exampleDir + "/example.zvrc" },
                                   dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string source = readFile(dir / "gen.py");
    EXPECT_EQ(source.rfind("# Resource object code (Python 3)\n", 0), 0u);
    EXPECT_NE(source.find("from PyStrand2 import VelaCore\n\nvela_resource_data = b\"\\\n"), std::string::npos);
    EXPECT_NE(source.find("    VelaCore.zvRegisterResourceData(0x03, vela_resource_struct, vela_resource_name, "
                          "vela_resource_data)\n\n"),
              std::string::npos);
    // Registration happens while the module is imported, so "import gen" is enough. RESPACK_BUNDLE
    // tells the fake module where to write.
    const RunResult py = runProgram({ "/usr/bin/python3", "-c", "import gen" }, dir.path,
                                    { { "RESPACK_BUNDLE", dir / "out.bundle" }, { "PYTHONPATH", dir.path } });
    ASSERT_EQ(py.status, 0) << py.err;
    const RunResult d = runProgram({ RESPACK_DECODER, dir / "out.bundle" }, dir.path);
    ASSERT_EQ(d.status, 0) << d.err;
    EXPECT_EQ(decodedLines(d.out), exampleLines());
}

// The Python 2 module is only parsed, with Python 3's own parser. The modules made from an empty
// collection are really imported.
TEST(RespackPython, Python2ParsesAndEmptyModulesImport)
{
    ScratchDir dir;
    writeFile(dir / "PyStrand2/__init__.py", "");
    // Any registration ends the interpreter with status 3. The imports below must therefore
    // succeed without registering anything, as there is nothing to register.
    writeFile(dir / "PyStrand2/VelaCore.py", "def zvRegisterResourceData(*a):\n    raise SystemExit(3)\n");
    ASSERT_EQ(runRespack({ "-g", "python2", "-o", dir / "gen2.py", exampleDir + "/example.zvrc" }, dir.path).status, 0);
    const std::string source = readFile(dir / "gen2.py");
    EXPECT_EQ(source.rfind("# Resource object code (Python 2)\n", 0), 0u);
    // Python 2 output uses a plain string literal, where the Python 3 output has a b prefix.
    EXPECT_NE(source.find("vela_resource_data = \"\\\n"), std::string::npos);
    const RunResult parse = runProgram(
        { "python3", "-c", "import ast, sys; ast.parse(open(sys.argv[1]).read())", dir / "gen2.py" }, dir.path);
    EXPECT_EQ(parse.status, 0) << parse.err;

    writeFile(dir / "empty.zvrc", "<RESPACK/>");
    // Both modules are imported under Python 3, so even the Python 2 variant has to be valid there
    // when it is empty.
    for (const char *generator : { "python", "python2" }) {
        ASSERT_EQ(runRespack({ "-g", generator, "-o", dir / "empty.py", "empty.zvrc" }, dir.path).status, 0);
        const RunResult py =
            runProgram({ "/usr/bin/python3", "-c", "import empty" }, dir.path, { { "PYTHONPATH", dir.path } });
        EXPECT_EQ(py.status, 0) << generator << py.err;
    }
}

// ---- two passes ----

struct TwoPass
{
    ScratchDir dir;
    RunResult pass1, compile, pass2;

    // Stops at the first step that fails, since the next one would have no input. Tests should
    // check pass1, compile and pass2 in that order.
    void run(const std::string &collection, const std::vector<std::string> &pass2Extra = {})
    {
        pass1 = runRespack({ "-pass", "1", "-o", dir / "p1.cpp", collection }, dir.path);
        if (pass1.status != 0)
            return;
        compile = runProgram({ "g++", "-c", "-O2", dir / "p1.cpp", "-o", dir / "p1.o" }, dir.path);
        if (compile.status != 0)
            return;
        // Pass 2 gets the compiled object through -temp and has to be given the same collection as
        // pass 1. Otherwise the size of its data may not fit the reserved array.
        std::vector<std::string> args{ "-pass", "2", "-temp", dir / "p1.o", "-o", dir / "p2.o", collection };
        args.insert(args.end(), pass2Extra.begin(), pass2Extra.end());
        pass2 = runRespack(args, dir.path);
    }

    // Links the spliced object with the decoder's source. The object registers its tables at
    // start-up, and the program, run without a bundle argument, decodes what was registered. A
    // failed link is returned in place of the run, so checking the status covers both.
    RunResult decode()
    {
        const RunResult link = runProgram({ "g++", dir / "p2.o", RESPACK_DECODER_SOURCE, "-lz", "-lzstd", "-o", dir / "prog" },
                                          dir.path);
        if (link.status != 0)
            return link;
        return runProgram({ dir / "prog" }, dir.path);
    }
};

TEST(RespackTwoPass, ExampleCollectionEndToEnd)
{
    TwoPass t;
    t.run(exampleDir + "/example.zvrc");
    ASSERT_EQ(t.pass1.status, 0) << t.pass1.err;
    ASSERT_EQ(t.compile.status, 0) << t.compile.err;
    ASSERT_EQ(t.pass2.status, 0) << t.pass2.err;
    // The splice must not move a byte behind the array: an object file locates its sections by
    // offset, so a change in length would break it.
    EXPECT_EQ(readFile(t.dir / "p2.o").size(), readFile(t.dir / "p1.o").size());
    const RunResult d = t.decode();
    ASSERT_EQ(d.status, 0) << d.out << d.err;
    EXPECT_EQ(decodedLines(d.out), exampleLines());
}

// No output file is named, so the result comes on standard output, where a C++ comment rather than
// a Python one has to open it.
TEST(RespackTwoPass, PassOneWinsOverThePythonGenerator)
{
    ScratchDir dir;
    writeFile(dir / "f.txt", "hello");
    writeFile(dir / "c.zvrc", "<RESPACK><zvresource><file>f.txt</file></zvresource></RESPACK>");
    const RunResult r = runRespack({ "-g", "python", "-pass", "1", "c.zvrc" }, dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("/*****", 0), 0u) << r.out;
    // The array holds eight signature bytes and a 4-byte size, 12 in all. The size is 9: four
    // bytes of length prefix plus the five of "hello".
    EXPECT_NE(r.out.find("static const unsigned char vela_resource_data[12] = { 'Z', 'V', 'R', 'C', 'D', 'A', 'T', 'A', "
                         "0x00, 0x00, 0x00, 0x09 };"),
              std::string::npos);
}

// Every array holds the signature and the size of its data, so it is at
// least twelve bytes long; shorter data leaves the array's tail as it was.
TEST(RespackTwoPass, SmallAndEmptyFiles)
{
    // declaration is the array pass 1 must write, spliced the bytes pass 2 must leave in its
    // place. The strings are built with explicit lengths because they contain null bytes.
    struct Case { const char *contents; const char *declaration; std::string spliced; };
    // The array is max(12, 4 + length) bytes long. For "hello" the 9 data bytes cover the
    // signature and the first size byte, leaving 00 00 09. For an empty file 4 bytes are covered,
    // leaving "DATA" and the size. "hello world!" needs 16 and leaves nothing.
    const Case cases[] = {
        { "hello",
          "static const unsigned char vela_resource_data[12] = { 'Z', 'V', 'R', 'C', 'D', 'A', 'T', 'A', "
          "0x00, 0x00, 0x00, 0x09 };\n",
          std::string("\0\0\0\x05hello\0\0\x09", 12) },
        { "",
          "static const unsigned char vela_resource_data[12] = { 'Z', 'V', 'R', 'C', 'D', 'A', 'T', 'A', "
          "0x00, 0x00, 0x00, 0x04 };\n",
          std::string("\0\0\0\0DATA\0\0\0\x04", 12) },
        { "hello world!",
          "static const unsigned char vela_resource_data[16] = { 'Z', 'V', 'R', 'C', 'D', 'A', 'T', 'A', "
          "0x00, 0x00, 0x00, 0x10 };\n",
          std::string("\0\0\0\x0chello world!", 16) },
    };
    for (const Case &c : cases) {
        TwoPass t;
        writeFile(t.dir / "f.txt", c.contents);
        writeFile(t.dir / "c.zvrc", "<RESPACK><zvresource><file>f.txt</file></zvresource></RESPACK>");
        t.run("c.zvrc");
        ASSERT_EQ(t.pass2.status, 0) << t.pass1.err << t.compile.err << t.pass2.err;
        // Looking in both the source and the object separates a wrong declaration from a wrong
        // splice.
        EXPECT_NE(readFile(t.dir / "p1.cpp").find(c.declaration), std::string::npos) << readFile(t.dir / "p1.cpp");
        EXPECT_NE(readFile(t.dir / "p2.o").find(c.spliced), std::string::npos) << c.contents;
        EXPECT_EQ(readFile(t.dir / "p2.o").size(), readFile(t.dir / "p1.o").size()) << c.contents;
        const RunResult d = t.decode();
        ASSERT_EQ(d.status, 0) << d.err;
        // The fields after the path are language 1, country 0 and flags 0, so these short contents
        // have to be stored uncompressed.
        EXPECT_NE(d.out.find(":/f.txt\t1\t0\t0\t1700000000000\t" + sha1Hex(c.contents)), std::string::npos) << d.out;
    }
}

// The splice on hand-made "compiled" files: what is copied, what replaced.
TEST(RespackTwoPass, Splice)
{
    struct Case
    {
        // Names the case in failure messages, since the contents alone would be hard to recognise.
        const char *what;
        const char *file; // the collection's one file, or null for an empty directory
        std::string temp;
        int status;
        std::string output; // when status is 0
        const char *message;
    };
    const std::string sig = "ZVRCDATA";
    // The array pass 1 reserves for a 5-byte file, and what pass 2 makes of it.
    const std::string array9 = sig + std::string("\0\0\0\x09", 4);
    const std::string data9 = std::string("\0\0\0\x05hello", 9);
    // What remains of the 12-byte array once 9 bytes of data are written over it: the last three
    // bytes of the size field.
    const std::string tail9 = std::string("\0\0\x09", 3);
    // Two cases pin down the search. In "ZZVRCDATA" the second Z breaks the match begun by the
    // first and is not tried as a new start, so nothing is found. In "ZVRZV" plus the array, the
    // broken attempt is over before the real signature begins.
    const Case cases[] = {
        { "one signature", "hello", "a" + array9 + "bcd", 0, "a" + data9 + tail9 + "bcd", "" },
        { "data longer than the header", "hello world!", "a" + sig + std::string("\0\0\0\x10", 4) + "4567tail", 0,
          "a" + std::string("\0\0\0\x0chello world!", 16) + "tail", "" },
        { "two signatures", "hello", array9 + "x" + array9 + "y", 0, data9 + tail9 + "x" + data9 + tail9 + "y", "" },
        { "short data copies the array's rest", "", "a" + sig + std::string("\0\0\0\x04", 4) + "b", 0,
          "a" + std::string("\0\0\0\0DATA\0\0\0\x04", 12) + "b", "" },
        { "a partial match is copied", "hello", "ZVRZV" + array9, 0, "ZVRZV" + data9 + tail9, "" },
        { "ZZVRCDATA is not found", "hello", "Z" + array9, 1, "", "No data signature found\n" },
        { "no signature", "hello", "abc", 1, "", "No data signature found\n" },
        { "a signature without its size is no array", "hello", "a" + sig + std::string("\0\0", 2), 1, "",
          "No data signature found\n" },
        { "nothing to write keeps the array", nullptr, "a" + sig + std::string("\0\0\0\0", 4) + "b", 0,
          "a" + sig + std::string("\0\0\0\0", 4) + "b", "" },
        { "more reserved than written", "hello", "a" + sig + std::string("\0\0\0\x10", 4) + "4567", 1, "",
          "Data size mismatch between passes: 16 reserved, 9 written\n" },
        { "less reserved than written", "hello world!", "a" + array9 + "bcdefgh", 1, "",
          "Data size mismatch between passes: 9 reserved, 16 written\n" },
        { "the file ends inside the array", "hello world!", "a" + sig + std::string("\0\0\0\x10", 4) + "45", 1, "",
          "RESPACK: Error: The temporary file temp.o ends inside its data array\n" },
    };
    for (const Case &c : cases) {
        ScratchDir dir;
        // A null file stands for a collection with no data at all: directory d holds nothing but
        // the empty directory e. Pass 2 then writes 0 bytes into an array that reserves 0, and the
        // signature stays.
        if (c.file) {
            writeFile(dir / "f.txt", c.file);
            writeFile(dir / "c.zvrc", "<RESPACK><zvresource><file>f.txt</file></zvresource></RESPACK>");
        } else {
            mkdir((dir / "d").c_str(), 0755);
            mkdir((dir / "d/e").c_str(), 0755);
            writeFile(dir / "c.zvrc", "<RESPACK><zvresource><file>d</file></zvresource></RESPACK>");
        }
        writeFile(dir / "temp.o", c.temp);
        // temp.o is given as a relative name because the expected error text repeats it exactly as
        // passed.
        const RunResult r = runRespack({ "-pass", "2", "-temp", "temp.o", "-o", "out.o", "c.zvrc" }, dir.path);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
        if (c.status == 0) {
            EXPECT_EQ(readFile(dir / "out.o"), c.output) << c.what;
        } else {
            // After a failure no half-written object may remain, or a build tool could take it for
            // a finished one.
            EXPECT_FALSE(fileExists(dir / "out.o")) << c.what;
        }
        // For the successful cases the message is empty, and searching for an empty string
        // succeeds, so this line tests nothing there.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << "\n" << r.err;
    }
}

// Covers the ways pass 2 can go wrong with real or absent objects, and checks after each that no
// output file is left.
TEST(RespackTwoPass, Failures)
{
    {
        // No temporary file: nothing to read, so no signature.
        ScratchDir dir;
        writeFile(dir / "f.txt", "hello");
        writeFile(dir / "c.zvrc", "<RESPACK><zvresource><file>f.txt</file></zvresource></RESPACK>");
        const RunResult r = runRespack({ "-pass", "2", "-o", "out.o", "c.zvrc" }, dir.path);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("No data signature found\n"), std::string::npos) << r.err;
        EXPECT_FALSE(fileExists(dir / "out.o"));
        // -t is used here as a shorter spelling of -temp.
        const RunResult missing = runRespack({ "-pass", "2", "-t", "gone.o", "-o", "out.o", "c.zvrc" }, dir.path);
        EXPECT_EQ(missing.status, 1);
        EXPECT_NE(missing.err.find("Unable to open temporary file gone.o for reading: "), std::string::npos);
        EXPECT_FALSE(fileExists(dir / "out.o"));
    }
    // A file that changed size between the passes: the reserved array is
    // checked whatever its size, nothing goes out past it, and no object is
    // left.
    struct Changed { std::string before, after; const char *message; };
    // The sizes in the messages are the length plus 4 for the prefix: 100 bytes give 104, "hi"
    // gives 6. The last case shrinks from 76 bytes to 26, so 80 are reserved and 30 written, both
    // beyond the 12-byte minimum.
    const Changed changes[] = {
        { "hello", std::string(100, 'g'), "Data size mismatch between passes: 9 reserved, 104 written\n" },
        { "hello", "hi", "Data size mismatch between passes: 9 reserved, 6 written\n" },
        { "", "x", "Data size mismatch between passes: 4 reserved, 5 written\n" },
        { std::string(40, 'x') + "0123456789abcdefghijklmnopqrstuvwxyz", "short now, but over twelve",
          "Data size mismatch between passes: 80 reserved, 30 written\n" },
    };
    for (const Changed &c : changes) {
        TwoPass t;
        writeFile(t.dir / "f.txt", c.before);
        writeFile(t.dir / "c.zvrc", "<RESPACK><zvresource><file>f.txt</file></zvresource></RESPACK>");
        // Compression is off in both passes, so the reserved and written sizes follow directly
        // from the lengths. The long run of x might otherwise be packed smaller.
        t.pass1 = runRespack({ "-pass", "1", "-no-compress", "-o", t.dir / "p1.cpp", "c.zvrc" }, t.dir.path);
        ASSERT_EQ(t.pass1.status, 0);
        ASSERT_EQ(runProgram({ "g++", "-c", t.dir / "p1.cpp", "-o", t.dir / "p1.o" }, t.dir.path).status, 0);
        // Changing the file between the two passes is the point of the test: the object still
        // reserves room for the old contents.
        writeFile(t.dir / "f.txt", c.after);
        const RunResult r = runRespack({ "-pass", "2", "-no-compress", "-temp", "p1.o", "-o", "p2.o", "c.zvrc" }, t.dir.path);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(fileExists(t.dir / "p2.o")) << c.message;
        // On standard output the object goes out as far as the array, and
        // not a byte past what it reserved.
        const RunResult piped = runRespack({ "-pass", "2", "-no-compress", "-temp", "p1.o", "c.zvrc" }, t.dir.path);
        EXPECT_EQ(piped.status, 1) << c.message;
        // Finds where the array begins in the real object, as the compiler decides its position.
        const size_t arrayStart = readFile(t.dir / "p1.o").find("ZVRCDATA");
        ASSERT_NE(arrayStart, std::string::npos);
        // The bound is the reserved size, 4 plus the old length, not the array's length: for an
        // empty file it is 4 although the array takes 12 bytes.
        EXPECT_LE(piped.out.size(), arrayStart + 4 + c.before.size()) << c.message;
        // Whatever came before the array must already have been written, complete and unchanged.
        EXPECT_EQ(piped.out.substr(0, arrayStart), readFile(t.dir / "p1.o").substr(0, arrayStart)) << c.message;
    }
}

// Pass 2 must not cut short the object it is about to read: one file as
// both is refused before anything is opened.
TEST(RespackTwoPass, TemporaryAndOutputTheSameFile)
{
    ScratchDir dir;
    writeFile(dir / "f.txt", "hello");
    writeFile(dir / "c.zvrc", "<RESPACK><zvresource><file>f.txt</file></zvresource></RESPACK>");
    const std::string object = "a" + std::string("ZVRCDATA\0\0\0\x09", 12) + "b";
    writeFile(dir / "x.o", object);
    // The directory has to exist for "sub/../x.o" to resolve to x.o.
    mkdir((dir / "sub").c_str(), 0755);
    // A hard link and a symbolic link give the same file under another name, which comparing the
    // spelling of the paths would not detect.
    ASSERT_EQ(link((dir / "x.o").c_str(), (dir / "hard.o").c_str()), 0);
    ASSERT_EQ(symlink("x.o", (dir / "soft.o").c_str()), 0);
    struct Case { const char *temp, *output; };
    // The pairs cover the same spelling, a detour through sub, an absolute path, a hard link, a
    // symbolic link and a file that does not exist. In the last pair there is no file to compare,
    // so the two paths themselves must be recognised as one.
    const Case cases[] = {
        { "x.o", "x.o" },
        { "./x.o", "sub/../x.o" },
        { "x.o", dir.path.c_str() },
        { "hard.o", "x.o" },
        { "x.o", "soft.o" },
        { "gone.o", "./gone.o" },
    };
    for (const Case &c : cases) {
        std::string output = c.output;
        // The scratch directory's own path marks the absolute case. It is completed here because
        // the table holds only plain C strings.
        if (output == dir.path)
            output += "/x.o";
        const RunResult r = runRespack({ "-pass", "2", "-temp", c.temp, "-o", output, "c.zvrc" }, dir.path);
        EXPECT_EQ(r.status, 1) << c.temp << " " << output;
        EXPECT_EQ(r.err, "RESPACK: Error: The temporary file and the output file are the same: " + output + "\n");
        // Unchanged contents show that the refusal came before the output was opened, as opening
        // it for writing would have emptied the object.
        EXPECT_EQ(readFile(dir / "x.o"), object) << c.temp << " " << output;
        EXPECT_FALSE(fileExists(dir / "gone.o"));
    }
    // Different files still splice.
    const RunResult ok = runRespack({ "-pass", "2", "-temp", "x.o", "-o", "y.o", "c.zvrc" }, dir.path);
    // Guards against a check that refuses too much: another name in the same directory is
    // accepted.
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(readFile(dir / "y.o"), "a" + std::string("\0\0\0\x05hello\0\0\x09", 12) + "b");
}

// ---- listings, dependency file, skeleton ----

TEST(RespackListing, ListAndMapping)
{
    ScratchDir dir;
    writeFile(dir / "dir/a.png", "a");
    // The directory makes "./sub/../a.png" a path that exists on disk; the listing must still show
    // it cleaned up, as dir/a.png.
    mkdir((dir / "dir/sub").c_str(), 0755);
    writeFile(dir / "dir/c.zvrc", "<RESPACK><zvresource prefix='p'>"
                                  "<file>./sub/../a.png</file><file alias='m'>missing.png</file>"
                                  "</zvresource></RESPACK>");
    // With both options given, -list wins and the output holds paths without resource names.
    const RunResult list = runRespack({ "-list", "-list-mapping", "dir/c.zvrc" }, dir.path);
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out, "dir/a.png\ndir/missing.png\n");
    // The mapping puts the resource path first, then a tab and the file. The alias m replaces the
    // file name missing.png there.
    const RunResult map = runRespack({ "-list-mapping", "dir/c.zvrc" }, dir.path);
    EXPECT_EQ(map.status, 0) << map.err;
    EXPECT_EQ(map.out, ":/p/m\tdir/missing.png\n:/p/a.png\tdir/a.png\n");
    // The same collection outside list mode fails on the missing file.
    const RunResult build = runRespack({ "dir/c.zvrc" }, dir.path);
    EXPECT_EQ(build.status, 1);
    EXPECT_NE(build.err.find("RESPACK: Error in 'dir/c.zvrc': Cannot find file 'missing.png'\n"), std::string::npos);
    // A named list replaces the file.
    writeFile(dir / "list.txt", std::string(1000, 'x'));
    ASSERT_EQ(runRespack({ "-list", "-o", "list.txt", "dir/c.zvrc" }, dir.path).status, 0);
    EXPECT_EQ(readFile(dir / "list.txt"), "dir/a.png\ndir/missing.png\n");
    // Writes to /dev/full fail for lack of space. The run has to notice that and return 1 rather
    // than report a list nobody received.
    EXPECT_EQ(runRespack({ "-list", "dir/c.zvrc" }, dir.path, {}, "", "/dev/full").status, 1);
}

// Checks the escaping of single names first, then whole dependency lines, then the names that no
// escaping can carry.
TEST(RespackListing, EscapeForMakefile)
{
    struct Case { const char *path; const char *escaped; };
    // A run of n backslashes before an escaped character becomes 2n + 1: one before a blank
    // becomes three, two before "#" become five. Paths are also cleaned first, so "./x/../y#z"
    // loses its detour.
    const Case cases[] = {
        { "out/my file.cpp", "out/my\\ file.cpp" },
        { "a$b|c.png", "a$$b\\|c.png" },
        { "./x/../y#z", "y\\#z" },
        { "c:d.png", "c\\:d.png" },
        { "x[1].png", "x\\[1].png" },
        { "s*t?.png", "s\\*t\\?.png" },
        // Backslashes stay, doubled only right before an escaped character.
        { "b\\c.png", "b\\c.png" },
        { "e\\ f.png", "e\\\\\\ f.png" },
        { "e\\\\#g.png", "e\\\\\\\\\\#g.png" },
        // "%" only matters in the target.
        { "pc%t.png", "pc%t.png" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(escapeForMakefile(ZvString::fromUtf8(c.path)).toUtf8(), ZvByteArray(c.escaped)) << c.path;

    ZvByteArray bytes;
    ZvBuffer buffer(&bytes);
    buffer.open(ZvIODevice::WriteOnly);
    ZvStringList deps;
    deps.append(ZvString::fromUtf8("a$b|c.png"));
    deps.append(ZvString::fromUtf8("p%q.png"));
    ASSERT_TRUE(writeDependencyFile(buffer, deps, ZvString::fromUtf8("out/my file%.cpp")));
    // In a target, "%" would turn the line into a pattern rule, so it is escaped there; among the
    // prerequisites it stays as it is.
    EXPECT_EQ(bytes, ZvByteArray("out/my\\ file\\%.cpp: a$$b\\|c.png p%q.png\n"));

    // refused is the name the function must report back, in its cleaned form: "./~/x.png" comes
    // back as "~/x.png".
    struct Refused { const char *target, *dependency, *refused; };
    // Make would read these differently from a file name. A line break ends the rule, a tab
    // separates names, ";" starts a recipe and "=" an assignment. A backslash at the end would
    // escape what follows, a leading "~" means a home directory, and "lib(member)" names an
    // archive member.
    const Refused refusals[] = {
        { "out", "x\ny", "x\ny" },
        { "out", "x\ry", "x\ry" },
        { "out", "x\ty", "x\ty" },
        { "out", "logo.png;touch${IFS}INJECTED", "logo.png;touch${IFS}INJECTED" },
        { "out", "a=b.png", "a=b.png" },
        { "out", "dir/ends\\", "dir/ends\\" },
        { "out", "./~/x.png", "~/x.png" },
        { "out", "lib(member)", "lib(member)" },
        { "o;x.cpp", "a.png", "o;x.cpp" },
    };
    for (const Refused &r : refusals) {
        ZvByteArray unused;
        ZvBuffer device(&unused);
        device.open(ZvIODevice::WriteOnly);
        ZvString refused;
        EXPECT_FALSE(writeDependencyFile(device, { ZvString::fromUtf8(r.dependency) }, ZvString::fromUtf8(r.target),
                                         &refused))
            << r.dependency;
        EXPECT_EQ(refused.toUtf8(), ZvByteArray(r.refused));
        // The check has to cover target and dependencies before the first byte is written, so a
        // refusal leaves no partial rule.
        EXPECT_TRUE(unused.isEmpty());
    }
    // Names that merely look odd go through: "(" alone, "~" inside, "]".
    ZvString none;
    EXPECT_TRUE(writeDependencyFile(buffer, { ZvString::fromUtf8("a(b.png"), ZvString::fromUtf8("d/~x.png"),
                                              ZvString::fromUtf8("x]y.png") },
                                    ZvString::fromUtf8("out"), &none));
}

namespace {

// Sets access and modification time together. A failed assertion in a helper ends only the helper;
// the test records the failure but runs on.
void setTime(const std::string &path, time_t seconds)
{
    const struct timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

} // namespace

// Every depfile respack writes is included by a real makefile: with a file
// touched, make runs respack and nothing else; each listed file, touched,
// brings exactly one rebuild; a file beside them that a wildcard would
// match brings none.
TEST(RespackListing, DepfileNamesUnderMake)
{
    // These names hold characters that mean something to make, the shell or a wildcard pattern.
    // x[1].png matters twice: read as a pattern it would match x1.png and not itself.
    const std::vector<std::string> names{ "logo.png", "a b.png", "h#i.png", "d$e.png", "p|q.png", "c:d.png",
                                          "x[1].png", "s*t.png", "q?r.png", "b\\c.png", "e\\ f.png",
                                          "e\\#g.png", "pc%t.png", "-dash.png", "x]y.png", "a(b.png" };
    ScratchDir dir;
    std::string collection = "<RESPACK><zvresource>";
    for (const std::string &n : names) {
        writeFile(dir / ("assets/" + n), n);
        collection += "<file>assets/" + n + "</file>";
    }
    collection += "</zvresource></RESPACK>";
    // Lies beside the listed files without being in the collection. It is the file an unescaped
    // x[1].png would pick up.
    writeFile(dir / "assets/x1.png", "not listed");
    writeFile(dir / "c.zvrc", collection);
    // The program's path may hold a blank or a "$": one shell word, each "$"
    // doubled for make.
    const std::string command = testpaths::shellWord(RESPACK_PROGRAM) + " -o res.cpp -d res.d c.zvrc";
    // Make turns "$$" back into "$" before it runs or prints a recipe. The output is therefore
    // compared with command, not with recipe.
    std::string recipe;
    for (char c : command)
        recipe += c == '$' ? std::string("$$") : std::string(1, c);
    // The dash before include lets the first run go on although res.d does not exist yet. The
    // default goal is res.cpp with or without the dependency file, as both name it as their first
    // target.
    writeFile(dir / "Makefile", "-include res.d\nres.cpp: c.zvrc\n\t" + recipe + "\n");
    // The C.UTF-8 locale keeps make's messages in the English wording that the comparisons below
    // expect.
    const std::vector<std::pair<std::string, std::string>> env{ { "LC_ALL", "C.UTF-8" } };
    const RunResult first = runProgram({ "make" }, dir.path, env);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_TRUE(fileExists(dir / "res.d"));

    // Puts the files into a known order of age: sources oldest, generated files 100 seconds newer,
    // the touched file another 100 seconds newer. Fixed times keep the result independent of the
    // clock's resolution.
    auto settle = [&](const std::string &touched) {
        for (const std::string &n : names)
            setTime(dir / ("assets/" + n), 1000000000);
        setTime(dir / "assets/x1.png", 1000000000);
        for (const char *f : { "c.zvrc", "Makefile", "res.cpp", "res.d" })
            setTime(dir / f, 1000000100);
        if (!touched.empty())
            setTime(dir / touched, 1000000200);
    };
    settle("assets/logo.png");
    // With -n make prints what it would run without running it. Exactly one line shows that it has
    // no wish to rebuild anything besides res.cpp.
    const RunResult dry = runProgram({ "make", "-n" }, dir.path, env);
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out, command + "\n");

    // Takes the names one at a time, so a badly escaped name cannot hide behind another that
    // triggers the rebuild.
    for (const std::string &n : names) {
        settle("assets/" + n);
        const RunResult rebuild = runProgram({ "make" }, dir.path, env);
        EXPECT_EQ(rebuild.status, 0) << n << "\n" << rebuild.err;
        EXPECT_EQ(rebuild.out, command + "\n") << n;
        // The rebuild gave res.cpp the present time, far later than the fixed ones, so a second
        // make must find nothing to do.
        const RunResult again = runProgram({ "make" }, dir.path, env);
        EXPECT_EQ(again.out, "make: 'res.cpp' is up to date.\n") << n << "\n" << again.err;
    }
    settle("assets/x1.png");
    EXPECT_EQ(runProgram({ "make" }, dir.path, env).out, "make: 'res.cpp' is up to date.\n");
}

// A name make cannot carry fails the run before anything is written.
TEST(RespackListing, DepfileRefusesNamesMakeCannotRead)
{
    // file is the name on disk and listed its spelling in the collection. Tabs and line breaks are
    // written there as character references.
    struct Case { std::string file, listed; const char *output; std::string refused; };
    // The last two cases have a harmless file and a bad output name, as the output is the rule's
    // target and passes through the same check.
    const Case cases[] = {
        { "assets/logo.png;touch${IFS}INJECTED", "assets/logo.png;touch${IFS}INJECTED", "res.cpp",
          "assets/logo.png;touch${IFS}INJECTED" },
        { "assets/a=b.png", "assets/a=b.png", "res.cpp", "assets/a=b.png" },
        { "assets/t\tb.png", "assets/t&#9;b.png", "res.cpp", "assets/t\tb.png" },
        { "assets/c\rr.png", "assets/c&#13;r.png", "res.cpp", "assets/c\rr.png" },
        { "assets/x\ny.png", "assets/x&#10;y.png", "res.cpp", "assets/x\ny.png" },
        { "assets/ends\\", "assets/ends\\", "res.cpp", "assets/ends\\" },
        { "~x.png", "~x.png", "res.cpp", "~x.png" },
        { "assets/lib(member)", "assets/lib(member)", "res.cpp", "assets/lib(member)" },
        { "assets/ok.png", "assets/ok.png", "res;x.cpp", "res;x.cpp" },
        { "assets/ok.png", "assets/ok.png", "a=b.cpp", "a=b.cpp" },
    };
    for (const Case &c : cases) {
        ScratchDir dir;
        writeFile(dir / c.file, "x");
        // An ordinary file comes first in the collection, so a run that wrote names as it went
        // would already have begun the dependency file.
        writeFile(dir / "assets/logo.png", "logo");
        writeFile(dir / "c.zvrc",
                  "<RESPACK><zvresource><file>assets/logo.png</file><file>" + c.listed + "</file></zvresource></RESPACK>");
        const RunResult r = runRespack({ "-o", c.output, "-d", "res.d", "c.zvrc" }, dir.path);
        EXPECT_EQ(r.status, 1) << c.refused;
        EXPECT_EQ(r.err, "RESPACK: Error: A path with a character make cannot read cannot go into depfile res.d: "
                             + c.refused + "\n");
        EXPECT_FALSE(fileExists(dir / "res.d")) << c.refused;
        // The C++ output must be absent too: the names have to be checked before either file is
        // created.
        EXPECT_FALSE(fileExists(dir / c.output)) << c.refused;
        // This file would appear if a shell had run the part of the name behind the semicolon.
        EXPECT_FALSE(fileExists(dir / "INJECTED"));
    }
}

TEST(RespackListing, DepfileReadByMake)
{
    // The collection names the files in UTF-8; on disk, and so in the
    // dependency file, they are in the locale's encoding.
    struct Locale { const char *name; const char *accented; };
    // The same accented name as stored on disk: two bytes per accented letter in UTF-8, a single
    // byte in ISO-8859-1.
    const Locale locales[] = { { "C.UTF-8", "\xc3\xa9t\xc3\xa9.png" }, { "en_US.ISO-8859-1", "\xe9t\xe9.png" } };
    for (const Locale &locale : locales) {
        ScratchDir dir;
        const std::vector<std::string> names{ "a b.png", "d$e.png", "p|q.png", "h#i.png", "\xc3\xa9t\xc3\xa9.png" };
        std::string collection = "<RESPACK><zvresource>";
        for (const std::string &n : names)
            collection += "<file>" + n + "</file>";
        collection += "</zvresource></RESPACK>";
        writeFile(dir / "c.zvrc", collection);
        // The names listed in the collection, with the last one in the locale's own bytes. Pure
        // ASCII names are the same in both encodings.
        const std::vector<std::string> onDisk{ "a b.png", "d$e.png", "p|q.png", "h#i.png", locale.accented };
        for (const std::string &n : onDisk)
            writeFile(dir / n, n);
        const RunResult r = runRespack({ "-o", "out.cpp", "-d", "out.d", "c.zvrc" }, dir.path, { { "LC_ALL", locale.name } });
        ASSERT_EQ(r.status, 0) << locale.name << r.err;
        // The leading blank makes sure the name stands as a prerequisite of its own and not as the
        // end of another.
        EXPECT_NE(readFile(dir / "out.d").find(std::string(" ") + locale.accented), std::string::npos)
            << locale.name << readFile(dir / "out.d");
        // The rule here has a recipe but no prerequisites; those come from out.d alone, so make's
        // behaviour depends on that file's contents.
        writeFile(dir / "Makefile", "include out.d\nout.cpp:\n\t@echo rebuilt\n");
        // out.cpp is older than its prerequisites, which make must all find.
        ASSERT_EQ(system(("touch -d '2000-01-01' '" + dir.path + "/out.cpp'").c_str()), 0);
        const RunResult make = runProgram({ "make", "-s", "out.cpp" }, dir.path, { { "LANG", locale.name } });
        // Success means that make found a file for each prerequisite, since it has no rule to
        // create one.
        EXPECT_EQ(make.status, 0) << locale.name << make.err;
        EXPECT_EQ(make.out, "rebuilt\n");
        // The opposite check: with the file gone make must complain about "a b.png" as one name,
        // which proves that the escaped blank was understood.
        unlink((dir / "a b.png").c_str());
        const RunResult broken = runProgram({ "make", "-s", "out.cpp" }, dir.path, { { "LANG", locale.name } });
        EXPECT_NE(broken.status, 0);
        EXPECT_NE(broken.err.find("a b.png"), std::string::npos) << broken.err;
    }
}

// Covers the runs in which no dependency file can be produced: no output name, a directory that
// does not exist, and a name make cannot read.
TEST(RespackListing, DepfileFailures)
{
    ScratchDir dir;
    writeFile(dir / "a.txt", "a");
    writeFile(dir / "c.zvrc", "<RESPACK><zvresource><file>a.txt</file></zvresource></RESPACK>");
    // The rule's target is the output file's name, and output to stdout has none. The run must
    // stop before it prints any of the generated source.
    const RunResult toStdout = runRespack({ "-d", "out.d", "c.zvrc" }, dir.path);
    EXPECT_EQ(toStdout.status, 1);
    EXPECT_NE(toStdout.err.find("Unable to write depfile when outputting to stdout!\n"), std::string::npos);
    EXPECT_EQ(toStdout.out, "");
    const RunResult badDir = runRespack({ "-o", "out.cpp", "-d", "no/such/out.d", "c.zvrc" }, dir.path);
    EXPECT_EQ(badDir.status, 1);
    EXPECT_NE(badDir.err.find("Unable to open depfile no/such/out.d for writing: "), std::string::npos) << badDir.err;
    writeFile(dir / "x\ny.txt", "x");
    // The character reference &#10; brings the line break through the XML, so the refusal comes
    // from the dependency file and not from parsing.
    writeFile(dir / "lf.zvrc", "<RESPACK><zvresource><file>x&#10;y.txt</file></zvresource></RESPACK>");
    const RunResult lf = runRespack({ "-o", "out.cpp", "-d", "out.d", "lf.zvrc" }, dir.path);
    EXPECT_EQ(lf.status, 1);
    EXPECT_EQ(lf.err, "RESPACK: Error: A path with a character make cannot read cannot go into depfile out.d: x\ny.txt\n");
    EXPECT_FALSE(fileExists(dir / "out.d"));
}

// Checks a skeleton's contents, then feeds it to xmllint and back to respack to show that it works
// as a collection.
TEST(RespackSkeleton, ListsTheTreeAndReadsBack)
{
    ScratchDir dir;
    writeFile(dir / "a.png", "a");
    // Hidden files and symbolic links are expected to be left out, while files in subdirectories
    // are listed with their path.
    writeFile(dir / ".hidden", "h");
    writeFile(dir / "sub/x.png", "x");
    ASSERT_EQ(symlink("a.png", (dir / "link.png").c_str()), 0);
    // Bad option values do not matter here.
    const RunResult r = runRespack({ "-project", "-root", "bad" }, dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string head = "<!DOCTYPE RESPACK><RESPACK version=\"1.0\">\n<zvresource>\n";
    const std::string tail = "</zvresource>\n</RESPACK>\n";
    // A fatal check, because the substr below subtracts the tail's length. The head is longer than
    // the tail, so once it is present the subtraction cannot wrap around.
    ASSERT_EQ(r.out.rfind(head, 0), 0u) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
    EXPECT_NE(r.out.find("<file>./a.png</file>\n"), std::string::npos);
    EXPECT_NE(r.out.find("<file>./sub/x.png</file>\n"), std::string::npos);
    EXPECT_EQ(r.out.find("hidden"), std::string::npos);
    EXPECT_EQ(r.out.find("link.png"), std::string::npos);

    ASSERT_EQ(runRespack({ "-project", "-o", "skel.zvrc" }, dir.path).status, 0);
    // Equal to the earlier output, which also shows that the new skeleton does not list itself.
    EXPECT_EQ(readFile(dir / "skel.zvrc"), r.out);
    EXPECT_EQ(runProgram({ "xmllint", "--noout", "skel.zvrc" }, dir.path).status, 0);
    const RunResult bundle = runRespack({ "-binary", "-o", dir / "out.bundle", "skel.zvrc" }, dir.path);
    ASSERT_EQ(bundle.status, 0) << bundle.err;
    // The leading "./" of the skeleton must be gone in the resource paths, where a.png becomes
    // ":/a.png".
    const RunResult d = runProgram({ RESPACK_DECODER, dir / "out.bundle" }, dir.path);
    EXPECT_NE(d.out.find(":/a.png\t"), std::string::npos) << d.out;
    EXPECT_NE(d.out.find(":/sub/x.png\t"), std::string::npos) << d.out;

    ScratchDir empty;
    // Run before any file is written here, so the directory is really empty and the skeleton is
    // just its frame.
    EXPECT_EQ(runRespack({ "-project" }, empty.path).out, head + tail);
    ASSERT_EQ(runRespack({ "-project", "-o", "empty.zvrc" }, empty.path).status, 0);
    EXPECT_EQ(runProgram({ "xmllint", "--noout", "empty.zvrc" }, empty.path).status, 0);
    // A collection without files is valid input, and listing it prints nothing.
    EXPECT_EQ(runRespack({ "-list", "empty.zvrc" }, empty.path).out, "");
    const RunResult bad = runRespack({ "-project", "-o", "no/such/skel.zvrc" }, empty.path);
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("Unable to open no/such/skel.zvrc: "), std::string::npos) << bad.err;
    // A project run given a path that does not exist has to fail rather than print an empty
    // skeleton.
    const RunResult missing = runRespack({ "-project", "gone.zvrc" }, empty.path);
    EXPECT_EQ(missing.status, 1);
}

// A name the UTF-8 locale cannot carry cannot go into the skeleton, which
// is text: the file or directory is left out with a warning that names it
// in escapes, and the rest is listed.
TEST(RespackSkeleton, NameNotInTheLocalEncoding)
{
    ScratchDir dir;
    writeFile(dir / "a.png", "a");
    // The byte e9 followed by a dot is not valid UTF-8, and ff never occurs in it. Together they
    // cover a bad file name and a bad directory name.
    writeFile(dir / "sub/caf\xe9.png", "latin-1 name");
    writeFile(dir / "bad\xff/x.png", "in a directory with such a name");
    writeFile(dir / ".hid\xff", "hidden");
    // The status stays 0: a name left out is a warning, not an error.
    const RunResult r = runRespack({ "-project" }, dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("<file>./a.png</file>\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("caf"), std::string::npos) << r.out;
    // The file in the bad directory has a proper name of its own but must go with its directory,
    // as its path could not be written.
    EXPECT_EQ(r.out.find("x.png"), std::string::npos) << r.out;
    const std::string why = "' is left out of the skeleton: its name is not valid in the local encoding\n";
    EXPECT_NE(r.err.find("RESPACK: Warning: './sub/caf\\xe9.png" + why), std::string::npos) << r.err;
    // The warning names the directory itself, not the file inside it.
    EXPECT_NE(r.err.find("RESPACK: Warning: './bad\\xff" + why), std::string::npos) << r.err;
    // Hidden entries are skipped before their names are examined, so a bad hidden name causes no
    // warning.
    EXPECT_EQ(r.err.find("hid"), std::string::npos) << r.err;
}

// Names with the characters XML gives a meaning to are written as text
// that reads back: xmllint accepts the skeleton and respack lists the same
// files from it.
TEST(RespackSkeleton, OddNamesReadBack)
{
    ScratchDir dir;
    // "&amp;.png" is meant literally and needs its "&" escaped again. "]]>" may not stand in XML
    // text as it is, and a plain carriage return would be read back as a line feed.
    const std::vector<std::string> names{ "a&b.png", "l<t.png", "g>t.png", "q\"t.png", "ap'o.png", "]]>x.png",
                                          "&amp;.png", "t\tb.png", "c\rr.png", "d&<>/in&.png", "plain.png" };
    std::set<std::string> expected;
    for (const std::string &n : names) {
        writeFile(dir / n, n);
        expected.insert(n);
    }
    ASSERT_EQ(runRespack({ "-project", "-o", "skel.zvrc" }, dir.path).status, 0);
    const std::string skeleton = readFile(dir / "skel.zvrc");
    // The directory part of a path has to be escaped as well as the file name.
    EXPECT_NE(skeleton.find("<file>./a&amp;b.png</file>\n"), std::string::npos) << skeleton;
    EXPECT_NE(skeleton.find("<file>./d&amp;&lt;&gt;/in&amp;.png</file>\n"), std::string::npos) << skeleton;
    const RunResult lint = runProgram({ "xmllint", "--noout", "skel.zvrc" }, dir.path);
    EXPECT_EQ(lint.status, 0) << lint.err;
    // xmllint can report a warning and still return 0, so its error output is checked too.
    EXPECT_EQ(lint.err, "");
    // skel.zvrc was written after the listing, so it is not in it.
    const RunResult list = runRespack({ "-list", "skel.zvrc" }, dir.path);
    ASSERT_EQ(list.status, 0) << list.err;
    // Compared as a set because the order of the listing is not at issue here. Splitting at line
    // feeds works since none of the names contains one.
    std::set<std::string> listed;
    std::istringstream in(list.out);
    for (std::string line; std::getline(in, line);)
        listed.insert(line);
    EXPECT_EQ(listed, expected);
    const RunResult bundle = runRespack({ "-binary", "-o", "out.bundle", "skel.zvrc" }, dir.path);
    EXPECT_EQ(bundle.status, 0) << bundle.err;

    // The skeleton is UTF-8, as a document without an encoding is read,
    // also where file names are in a Latin-1 locale.
    ScratchDir latin1;
    // The name is in Latin-1 on disk, the skeleton must hold it in UTF-8, and the listing has to
    // turn it back into the bytes on disk.
    writeFile(latin1 / "\xe9t\xe9.png", "x");
    const std::vector<std::pair<std::string, std::string>> locale{ { "LC_ALL", "en_US.ISO-8859-1" } };
    ASSERT_EQ(runRespack({ "-project", "-o", "skel.zvrc" }, latin1.path, locale).status, 0);
    EXPECT_NE(readFile(latin1 / "skel.zvrc").find("<file>./\xc3\xa9t\xc3\xa9.png</file>"), std::string::npos);
    EXPECT_EQ(runProgram({ "xmllint", "--noout", "skel.zvrc" }, latin1.path).status, 0);
    EXPECT_EQ(runRespack({ "-list", "skel.zvrc" }, latin1.path, locale).out, "\xe9t\xe9.png\n");
}

} // namespace
