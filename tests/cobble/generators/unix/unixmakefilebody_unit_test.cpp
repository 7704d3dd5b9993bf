// The body's edge cases in process: which makefile a template gets, and
// the lines that settings add, drop or reshape.
#include "unixtest.h"

#include "serialization/zvtextstream.h"

namespace {

using generatortest::toStd;

// Writes makefiles into a string instead of a file, so that single lines can be checked without
// starting cobble or make.
class UnixBody : public unixtest::UnixTest
{
protected:
    // Attaches a fresh project on each call, so nothing gathered in an earlier makefile carries
    // over. The return value of writeMakefile() goes to result when the caller passes one; null
    // means that it is of no interest.
    std::string makefile(const std::string &text, bool *result = nullptr)
    {
        attach(text);
        ZvString out;
        bool written;
        {
            // The inner block ends the stream's life before the string is read, so no text can
            // still be waiting in the stream.
            ZvTextStream t(&out, ZvIODevice::WriteOnly);
            written = last->writeMakefile(t);
        }
        if (result)
            *result = written;
        return toStd(out);
    }
};

// Three outcomes: a known template gets the full body, an unknown one only the header and a false
// result, and a project with failed requirements no compiler section but still a true result.
TEST_F(UnixBody, TemplateDispatch)
{
    bool written = false;
    const std::string app = makefile("TEMPLATE = app\nTARGET = a\n", &written);
    EXPECT_TRUE(written);
    for (const char *part : { "####### Compiler, tools and options", "####### Build rules", "####### Compile",
                              "####### Install", "FORCE:" })
        EXPECT_NE(app.find(part), std::string::npos) << part;
    // The two line ends are needed because "####### Compile" is also the start of the compiler
    // heading, which stands far earlier. A missing sub-libraries heading fails here too, as npos
    // is larger than any position.
    EXPECT_LT(app.find("####### Sub-libraries"), app.find("####### Compile\n\n"));

    const std::string other = makefile("TEMPLATE = vcapp\nTARGET = a\n", &written);
    EXPECT_FALSE(written);
    EXPECT_EQ(other.find("####### Compiler"), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the header's comment signs.
    EXPECT_EQ(other.rfind("#####", 0), 0u);

    const std::string failed = makefile("TEMPLATE = app\nTARGET = a\nCOBBLE_FAILED_REQUIREMENTS = nothing\n", &written);
    EXPECT_TRUE(written);
    EXPECT_EQ(failed.find("####### Compiler"), std::string::npos);
}

TEST_F(UnixBody, LinesThatSettingsShape)
{
    // Blanks, tabs and line ends in the parts count, since they are matched as plain substrings.
    // In the row with OBJECTS_DIR and no gcc_MD_depends, the sed command puts the directory before
    // the object's name: for main, "main.o:" becomes "obj/main.o:". With gcc_MD_depends the file
    // read is obj/main.d, beside the object, and no rule for it is written.
    const struct
    {
        const char *project;
        std::vector<const char *> present;
        // Must occur nowhere in the makefile, not just outside one section. The static library
        // uses this to show that its incremental settings are ignored.
        std::vector<const char *> absent;
    } cases[] = {
        { "TEMPLATE = lib\nCONFIG += staticlib incremental\nCOBBLE_INCREMENTAL = *\nTARGET = s\nSOURCES = a.cpp\n",
          { "AR            = ", "staticlib: $(TARGET)\n" },
          { "LINK          =", "LFLAGS        =", "LIBS          =", "INCREMENTAL_OBJECTS", "incrclean" } },
        { "TEMPLATE = app\nTARGET = a\nALL_DEPS = \"a b\" c\n", { "all:  \\\n\t\ta\\ b \\\n\t\tc a\n\n" }, {} },
        { "TEMPLATE = app\nTARGET = a\nCOBBLE_CLEAN = x.tmp\nCLEAN_FILES = y.tmp\nCLEAN_DEPS = more\n",
          { "clean: compiler_clean more\n\t-$(DEL_FILE) x.tmp\n\t-$(DEL_FILE) *~ core *.core\n\t-$(DEL_FILE) y.tmp\n\n" },
          {} },
        // Applications leave the destination directory out of distclean,
        // static libraries do not.
        { "TEMPLATE = app\nTARGET = a\nDESTDIR = bin\n", { "distclean: clean \n\t-$(DEL_FILE) $(TARGET) \n" }, {} },
        { "TEMPLATE = lib\nCONFIG += staticlib\nTARGET = s\nDESTDIR = bin\n",
          { "distclean: clean \n\t-$(DEL_FILE) bin/$(TARGET) \n" }, {} },
        { "TEMPLATE = lib\nTARGET = v\nDESTDIR = lib\nVERSION = 1.2.3\n",
          { "\t-$(DEL_FILE) lib/$(TARGET) \n\t-$(DEL_FILE) lib/$(TARGET0) lib/$(TARGET1) lib/$(TARGET2) $(TARGETA)\n" },
          {} },
        { "TEMPLATE = app\nTARGET = a\nCOBBLE_CFLAGS_DEPS = -M\nSOURCES = main.cpp data.y\n",
          { "-include .deps/main.d\n", "\t-$(DEL_FILE) .deps/main.d\n" }, { ".deps/data" } },
        { "TEMPLATE = app\nTARGET = a\nCOBBLE_CFLAGS_DEPS = -M\nOBJECTS_DIR = obj/\nSOURCES = main.cpp\n",
          { "obj/.deps/%.d: ./%.cpp\n", "sed \"s,^\\($(*F).o\\):,obj/\\1:,g\"", "-include obj/.deps/main.d\n" }, {} },
        { "TEMPLATE = app\nTARGET = a\nCOBBLE_CFLAGS_DEPS = -M\nCONFIG += gcc_MD_depends\nOBJECTS_DIR = obj/\n"
          "SOURCES = main.cpp\n",
          { "-include obj/main.d\n" }, { "###### Dependencies", ".deps/" } },
        { "TEMPLATE = app\nTARGET = a\nSOURCES = main.cpp\n", {}, { "###### Dependencies", "-include" } },
        { "TEMPLATE = app\nTARGET = a\nTRANSLATIONS = a_de.ts\nCONFIG += no_dist_version\nVERSION = 2.0.0\n",
          { "\t$(COPY_FILE) --parents a_de.ts $(DISTDIR)/\n", "DISTNAME      = a\n" }, {} },
        { "TEMPLATE = app\nTARGET = a\nCONFIG += no_default_goal_deps\n", { "\nfirst:\n" }, { "first: all" } },
        { "TEMPLATE = aux\nTARGET = x\n", { "x:  $(OBJECTS)  \n\t\n\n" }, { "$(LINK) $(LFLAGS)" } },
        { "TEMPLATE = app\nTARGET = a\nCOBBLE_INCREMENTAL_STYLE = ld\nCONFIG += incremental\n"
          "COBBLE_INCREMENTAL = *b*\nSOURCES = a.cpp b.cpp\n",
          { "a_incremental.o: $(OBJECTS)\n\tld -r  -o a_incremental.o $(OBJECTS)\n",
            "$(TARGET) $(INCREMENTAL_OBJECTS) a_incremental.o $(OBJCOMP) $(LIBS)", "all: a_incremental.o " },
          {} },
    };
    for (const auto &c : cases) {
        const std::string text = makefile(c.project);
        for (const char *part : c.present)
            EXPECT_NE(text.find(part), std::string::npos) << c.project << "\nwants: " << part << "\n" << text;
        for (const char *part : c.absent)
            EXPECT_EQ(text.find(part), std::string::npos) << c.project << "\nnot: " << part;
    }
}

// The dependency rules' ".d" files stand in distclean after the values the
// project gave, escaped like them; written again, the makefile names the
// earlier run's files too, as the variable has gathered them.
TEST_F(UnixBody, DependencyFilesInDistclean)
{
    // Attached once for both writes. The makefile() helper would load a new project each time, and
    // the names gathered by the first write would be gone.
    attach("TEMPLATE = app\nTARGET = a\nCOBBLE_CFLAGS_DEPS = -M\nCOBBLE_DISTCLEAN = first.txt\n"
           "SOURCES = a.cpp \"b c.cpp\" sub/d.c\n");
    // Writes the makefile again from the same project and returns the one deletion line that
    // begins with the project's own first.txt. The search starts at the distclean rule. If the
    // line is not found, the whole makefile is returned, so that the failed comparison shows it.
    auto distclean = [this] {
        ZvString out;
        {
            ZvTextStream t(&out, ZvIODevice::WriteOnly);
            EXPECT_TRUE(last->writeMakefile(t));
        }
        const std::string text = toStd(out);
        const size_t rule = text.find("\ndistclean: clean");
        const size_t line = text.find("\t-$(DEL_FILE) first.txt", rule);
        // The length counts the closing line end too, hence the 1 added before the start is taken
        // off.
        return line == std::string::npos ? text : text.substr(line, text.find('\n', line) + 1 - line);
    };
    // Starts with a blank so that it can be appended repeatedly. The blank in "b c.cpp" is
    // escaped, the subdirectory of sub/d.c is kept, and a C source gets its file just as the C++
    // ones do.
    const std::string names = " .deps/a.d .deps/b\\ c.d .deps/sub/d.d";
    EXPECT_EQ(distclean(), "\t-$(DEL_FILE) first.txt" + names + "\n");
    // The second write adds the three names again without dropping duplicates, while first.txt,
    // which came from the project, still stands there once.
    EXPECT_EQ(distclean(), "\t-$(DEL_FILE) first.txt" + names + names + "\n");
}

} // namespace
