// The bundled example installed and uninstalled for real: the built cobble
// writes its makefiles in a scratch copy, make builds the program and both
// libraries, and "make install" and "make uninstall" run below a
// temporary INSTALL_ROOT.
#include "unixmakefiletestutil.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using unixmake::Output;

// Every file of the example tree, as the archive of make dist at the top
// lists them.
const char exampleArchiveFiles[] = "examples1.0.0/.cobble.conf\n"
                                   "examples1.0.0/examples.pro\n"
                                   "examples1.0.0/greet/greet.cpp\n"
                                   "examples1.0.0/greet/greet.h\n"
                                   "examples1.0.0/greet/greet.pro\n"
                                   "examples1.0.0/hello/hello.pro\n"
                                   "examples1.0.0/hello/main.cpp\n"
                                   "examples1.0.0/mathbits/mathbits.cpp\n"
                                   "examples1.0.0/mathbits/mathbits.h\n"
                                   "examples1.0.0/mathbits/mathbits.pro\n";

class ExampleInstall : public unixmake::UnixMakefileTest
{
protected:
    // Every file and link below dir: its kind and permissions ("-rwxr-xr-x"
    // style, or "l" and the link's target).
    std::map<std::string, std::string> tree(const std::string &dir) const
    {
        std::map<std::string, std::string> entries;
        for (const auto &e : std::filesystem::recursive_directory_iterator(at(dir))) {
            // Lexically: relative() would resolve the links themselves.
            const std::string name = e.path().lexically_relative(at(dir)).string();
            if (e.is_symlink()) {
                entries[name] = "l " + std::filesystem::read_symlink(e.path()).string();
            } else if (!e.is_directory()) {
                const auto perms = e.status().permissions();
                std::string mode = "-";
                const std::filesystem::perms bits[] = {
                    std::filesystem::perms::owner_read,  std::filesystem::perms::owner_write,
                    std::filesystem::perms::owner_exec,  std::filesystem::perms::group_read,
                    std::filesystem::perms::group_write, std::filesystem::perms::group_exec,
                    std::filesystem::perms::others_read, std::filesystem::perms::others_write,
                    std::filesystem::perms::others_exec,
                };
                for (int i = 0; i < 9; ++i)
                    mode += (perms & bits[i]) != std::filesystem::perms::none ? "rwx"[i % 3] : '-';
                entries[name] = mode;
            }
        }
        return entries;
    }

    // The example's sources in the scratch root; built files of an earlier
    // run in the source tree stay behind.
    void copyExample()
    {
        const std::filesystem::path source = std::filesystem::path(VELA_SOURCE_DIR) / "examples";
        for (const auto &e : std::filesystem::recursive_directory_iterator(source)) {
            const std::string ext = e.path().extension().string();
            const std::string name = e.path().filename().string();
            if (!e.is_regular_file() || !(ext == ".pro" || ext == ".cpp" || ext == ".h" || name == ".cobble.conf"))
                continue;
            const std::filesystem::path target = std::filesystem::path(root) / e.path().lexically_relative(source);
            std::filesystem::create_directories(target.parent_path());
            std::filesystem::copy_file(e.path(), target);
        }
    }

    // make install below root/ from each directory, what it installed, then
    // make uninstall from each directory, which must leave no file.
    void installAndUninstall(const std::vector<std::string> &installDirs, const std::vector<std::string> &uninstallDirs)
    {
        const std::string installRoot = at("root");
        for (const std::string &dir : installDirs) {
            const Output r = run(dir, "make install INSTALL_ROOT='" + installRoot + "'");
            ASSERT_EQ(r.status, 0) << dir << r.text;
        }
        const std::map<std::string, std::string> expected = {
            { "usr/local/bin/hello", "-rwxr-xr-x" },
            { "usr/local/include/greet.h", "-rw-r--r--" },
            { "usr/local/include/mathbits.h", "-rw-r--r--" },
            { "usr/local/lib/pkgconfig/greet.pc", "-rw-r--r--" },
            { "usr/local/lib/libgreet.la", "-rw-r--r--" },
            { "usr/local/lib/libgreet.prl", "-rw-r--r--" },
            { "usr/local/lib/libgreet.so", "l libgreet.so.1.2.3" },
            { "usr/local/lib/libgreet.so.1", "l libgreet.so.1.2.3" },
            { "usr/local/lib/libgreet.so.1.2", "l libgreet.so.1.2.3" },
            { "usr/local/lib/libgreet.so.1.2.3", "-rwxr-xr-x" },
            { "usr/local/lib/libmathbits.a", "-rw-r--r--" },
            { "usr/local/lib/libmathbits.prl", "-rw-r--r--" },
        };
        EXPECT_EQ(tree("root"), expected);

        // Installed stripped; the built files keep their symbols.
        EXPECT_TRUE(hasSymbols("greet/libgreet.so.1.2.3"));
        EXPECT_FALSE(hasSymbols("root/usr/local/lib/libgreet.so.1.2.3"));
        EXPECT_TRUE(hasSymbols("hello/hello"));
        EXPECT_FALSE(hasSymbols("root/usr/local/bin/hello"));

        // The installed meta files name the install directory, never the
        // build tree; the built ones still name the build tree.
        for (const char *file : { "libgreet.prl", "libgreet.la", "pkgconfig/greet.pc", "libmathbits.prl" }) {
            const std::string text = filetest::readFile(at(std::string("root/usr/local/lib/") + file));
            EXPECT_EQ(text.find(root), std::string::npos) << file << "\n" << text;
        }
        EXPECT_NE(filetest::readFile(at("root/usr/local/lib/libgreet.prl")).find("COBBLE_PRL_BUILD_DIR = /usr/local/lib\n"),
                  std::string::npos);
        EXPECT_NE(filetest::readFile(at("root/usr/local/lib/libmathbits.prl")).find("COBBLE_PRL_LIBS = -lm\n"),
                  std::string::npos);
        EXPECT_NE(filetest::readFile(at("root/usr/local/lib/libgreet.la")).find("libdir='/usr/local/lib'\n"),
                  std::string::npos);
        EXPECT_NE(filetest::readFile(at("greet/libgreet.prl")).find(std::filesystem::canonical(at("greet")).string()),
                  std::string::npos);
        if (run(".", "command -v pkg-config").status == 0) {
            const std::string pc = at("root/usr/local/lib/pkgconfig/greet.pc");
            EXPECT_EQ(run(".", "pkg-config --validate '" + pc + "'").status, 0);
            const Output flags = run(".", "PKG_CONFIG_PATH='" + at("root/usr/local/lib/pkgconfig") + "' pkg-config --cflags --libs greet");
            // /usr/local/include is a default include directory of the
            // specification: no -I for it; /usr/local/lib is no default.
            EXPECT_EQ(flags.text, "-L/usr/local/lib -lgreet \n") << flags.text;
        }

        for (const std::string &dir : uninstallDirs) {
            const Output r = run(dir, "make uninstall INSTALL_ROOT='" + installRoot + "'");
            ASSERT_EQ(r.status, 0) << dir << r.text;
        }
        EXPECT_EQ(tree("root"), (std::map<std::string, std::string>())) << "left after uninstall";
    }

    // True when the ELF file still has its symbol table.
    bool hasSymbols(const std::string &file)
    {
        return run(".", "readelf -S '" + at(file) + "'").text.find(".symtab") != std::string::npos;
    }
};

// Each project on its own: cobble in each directory, make in the
// application's (which builds the libraries first), install and uninstall
// from each.
TEST_F(ExampleInstall, EachProjectInstallsAndUninstalls)
{
    copyExample();
    for (const char *dir : { "greet", "mathbits", "hello" }) {
        const Output r = cobble(dir);
        ASSERT_EQ(r.status, 0) << dir << r.text;
    }
    const Output build = run("hello", "make -j4");
    ASSERT_EQ(build.status, 0) << build.text;

    // The meta-file rule names both library files and writes them again
    // through cobble's meta-file mode.
    EXPECT_NE(filetest::readFile(at("greet/Makefile")).find("\nlibgreet.la pkgconfig/greet.pc: \n\t@$(COBBLE) -prl greet.pro "),
              std::string::npos);
    std::filesystem::remove(at("greet/libgreet.la"));
    std::filesystem::remove(at("greet/pkgconfig/greet.pc"));
    const Output meta = run("greet", "make libgreet.la");
    ASSERT_EQ(meta.status, 0) << meta.text;
    EXPECT_TRUE(std::filesystem::exists(at("greet/libgreet.la")));
    EXPECT_TRUE(std::filesystem::exists(at("greet/pkgconfig/greet.pc")));

    installAndUninstall({ "greet", "mathbits", "hello" }, { "hello", "mathbits", "greet" });
}

// The example as one subdirs project: cobble once at its top, make -j8
// writes each sub-makefile as it enters it and builds in order, the program
// runs, install and uninstall descend from the top, and "dist" makes one
// tarball.
TEST_F(ExampleInstall, SubdirsProjectBuildsInstallsAndUninstalls)
{
    copyExample();
    const Output top = cobble(".");
    ASSERT_EQ(top.status, 0) << top.text;
    EXPECT_FALSE(std::filesystem::exists(at("hello/Makefile")));
    const Output build = run(".", "make -j8");
    ASSERT_EQ(build.status, 0) << build.text;
    for (const char *dir : { "greet", "mathbits", "hello" })
        EXPECT_TRUE(std::filesystem::exists(at(std::string(dir) + "/Makefile"))) << dir;
    const Output program = run("hello", "./hello");
    EXPECT_EQ(program.status, 0);
    EXPECT_EQ(program.text, "Hello from a cobble project: 3-4-5\n");

    // "cobble_all" writes every sub-makefile again, lost ones too.
    std::filesystem::remove(at("greet/Makefile"));
    std::filesystem::remove(at("hello/Makefile"));
    const Output regenerated = run(".", "make cobble_all");
    ASSERT_EQ(regenerated.status, 0) << regenerated.text;
    EXPECT_TRUE(std::filesystem::exists(at("greet/Makefile")));
    EXPECT_TRUE(std::filesystem::exists(at("hello/Makefile")));
    EXPECT_EQ(run(".", "make -j8").status, 0);
    installAndUninstall({ "." }, { "." });

    // One tarball from the top holds every sub-project's sources.
    const Output dist = run(".", "make dist");
    ASSERT_EQ(dist.status, 0) << dist.text;
    const Output listing = run(".", "tar tzf examples1.0.0.tar.gz | grep -v '/$' | sort");
    EXPECT_EQ(listing.text, exampleArchiveFiles);
}

// Built apart (b beside the sources, with -r), make dist at the top packs
// the same files: the top project's own are copied from its directory into
// the archive, none beside it.
TEST_F(ExampleInstall, DistributionBuiltApartHoldsEveryFile)
{
    copyExample();
    makeDir("b");
    const Output top = cobble("b", "-r ../examples.pro");
    ASSERT_EQ(top.status, 0) << top.text;
    ASSERT_EQ(run("b", "make -j8").status, 0);
    const Output dist = run("b", "make dist");
    ASSERT_EQ(dist.status, 0) << dist.text;
    const Output listing = run("b", "tar tzf examples1.0.0.tar.gz | grep -v '/$' | sort");
    EXPECT_EQ(listing.text, exampleArchiveFiles);
    // Nothing was copied beside the distribution directory.
    EXPECT_EQ(run("b", "find .tmp").text, ".tmp\n");
}

// "-r" writes every makefile at once, in SUBDIRS order (the libraries
// first), and make builds from them.
TEST_F(ExampleInstall, RecursiveRunWritesEveryMakefileInListOrder)
{
    copyExample();
    const Output top = cobble(".", "-r");
    ASSERT_EQ(top.status, 0) << top.text;
    const size_t greet = top.text.find("Reading " + root + "/greet/greet.pro\n");
    const size_t mathbits = top.text.find("Reading " + root + "/mathbits/mathbits.pro\n");
    const size_t hello = top.text.find("Reading " + root + "/hello/hello.pro\n");
    ASSERT_NE(hello, std::string::npos) << top.text;
    EXPECT_LT(greet, mathbits) << top.text;
    EXPECT_LT(mathbits, hello) << top.text;
    for (const char *dir : { "greet", "mathbits", "hello" })
        EXPECT_TRUE(std::filesystem::exists(at(std::string(dir) + "/Makefile"))) << dir;
    const Output build = run(".", "make -j8");
    ASSERT_EQ(build.status, 0) << build.text;
    EXPECT_EQ(run("hello", "./hello").text, "Hello from a cobble project: 3-4-5\n");
}

} // namespace
