// The tool settings of an MSBuild project read back by an independent
// reader (vcxprojtools.py) and compared, per configuration, with a dump of
// every member of the model's tool records; the reader also has to catch a
// setting altered in the written text.
#include "jsonquoted.h"
#include "generatortest.h"

#include "generators/win32/vcxprojgenerator.h"
#include "generators/xmloutput.h"

#include "serialization/zvtextstream.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using generatortest::qs;
using generatortest::toStd;

namespace {

// A JSON object of the members of one record, as the model holds them.
class FieldDump
{
public:
    // An empty list becomes [] while an empty string becomes "", so the reader can tell the two
    // kinds of member apart.
    void field(const char *name, const ZvStringList &values)
    {
        std::string array = "[";
        for (int i = 0; i < values.size(); ++i)
            array += (i ? ", " : "") + quoted(values.at(i));
        put(name, array + "]");
    }
    // The overload is picked by the member's type. Plain unsigned and 64-bit members need
    // overloads of their own: with int and zvint64 alone, a call with an unsigned value would be
    // ambiguous.
    void field(const char *name, const ZvString &value) { put(name, quoted(value)); }
    void field(const char *name, int value) { put(name, std::to_string(value)); }
    void field(const char *name, unsigned value) { put(name, std::to_string(value)); }
    void field(const char *name, zvint64 value) { put(name, std::to_string(value)); }
    std::string finish() const { return "{" + m_out + "}"; }

    // In the bytes the project text is written in (toStd below), as the
    // reader reads both: a path of the build tree holds its bytes one
    // character each.
    static std::string quoted(const ZvString &s) { return zvJsonQuoted(ZvString::fromUtf8(toStd(s).c_str())); }

private:
    // A comma goes before each entry but the first, which is known by m_out still being empty.
    // Fields A = 1 and B = -1 finish as {"A": 1, "B": -1}. The name is written unescaped, which
    // holds as long as it is a plain C++ identifier.
    void put(const char *name, const std::string &value)
    {
        m_out += (m_out.empty() ? "\"" : ", \"") + std::string(name) + "\": " + value;
    }
    std::string m_out;
};

// Applied by the ZV_VC_..._FIELDS lists to each of their entries. It relies on two locals named d
// and tool where it is expanded, and ignores the type and the initial value. The stringized member
// name becomes the JSON key, so the reader has to know members by their C++ names.
#define ZV_DUMP_FIELD(type, name, initial) d.field(#name, tool.name);

// Returns one "name": {...} pair without outer braces, so that the caller can join several
// configurations into one object. Each tool gets its own block because the macro needs a fresh d
// and a tool of the right type.
std::string dumpConfiguration(const VCConfiguration &c)
{
    std::string out = FieldDump::quoted(c.Name) + ": {\"Configuration\": {\"CompilerVersion\": "
                      + std::to_string(c.CompilerVersion) + ", \"ConfigurationType\": "
                      + std::to_string(c.ConfigurationType) + "}";
    {
        FieldDump d;
        const VCCLCompilerTool &tool = c.compiler;
        ZV_VC_COMPILER_FIELDS(ZV_DUMP_FIELD)
        out += ", \"ClCompile\": " + d.finish();
    }
    {
        FieldDump d;
        const VCLinkerTool &tool = c.linker;
        ZV_VC_LINKER_FIELDS(ZV_DUMP_FIELD)
        out += ", \"Link\": " + d.finish();
    }
    {
        FieldDump d;
        const VCMIDLTool &tool = c.midl;
        ZV_VC_MIDL_FIELDS(ZV_DUMP_FIELD)
        out += ", \"Midl\": " + d.finish();
    }
    {
        FieldDump d;
        // This record and the resource compiler's are listed by hand, not through a field list. A
        // member added to either is compared only once a line for it is added here.
        const VCLibrarianTool &l = c.librarian;
        d.field("AdditionalDependencies", l.AdditionalDependencies);
        d.field("AdditionalLibraryDirectories", l.AdditionalLibraryDirectories);
        d.field("AdditionalOptions", l.AdditionalOptions);
        d.field("ExportNamedFunctions", l.ExportNamedFunctions);
        d.field("ForceSymbolReferences", l.ForceSymbolReferences);
        d.field("IgnoreAllDefaultLibraries", l.IgnoreAllDefaultLibraries);
        d.field("IgnoreDefaultLibraryNames", l.IgnoreDefaultLibraryNames);
        d.field("ModuleDefinitionFile", l.ModuleDefinitionFile);
        d.field("OutputFile", l.OutputFile);
        d.field("SuppressStartupBanner", l.SuppressStartupBanner);
        out += ", \"Lib\": " + d.finish();
    }
    {
        FieldDump d;
        const VCResourceCompilerTool &r = c.resourceCompiler;
        d.field("AdditionalIncludeDirectories", r.AdditionalIncludeDirectories);
        d.field("AdditionalOptions", r.AdditionalOptions);
        d.field("Culture", r.Culture);
        d.field("IgnoreStandardIncludePath", r.IgnoreStandardIncludePath);
        d.field("PreprocessorDefinitions", r.PreprocessorDefinitions);
        d.field("ResourceOutputFileName", r.ResourceOutputFileName);
        d.field("ShowProgress", r.ShowProgress);
        d.field("SuppressStartupBanner", r.SuppressStartupBanner);
        out += ", \"ResourceCompile\": " + d.finish();
    }
    return out + "}";
}

// Owns the generators for the length of a test, since the test keeps references into their models
// while it writes, dumps and compares them.
class VcxprojTools : public generatortest::GeneratorTest
{
protected:
    void SetUp() override
    {
        generatortest::GeneratorTest::SetUp();
        globals.targetSpecName = qs("win32-msvc");
        // A toolset variable inherited from the calling shell is dropped, so that the result does
        // not depend on the machine.
        unsetenv("PlatformToolset");
    }
    void TearDown() override
    {
        // The generators go before the base fixture is torn down, because they are attached to
        // projects made by its project() helper.
        generators.clear();
        unsetenv("PlatformToolset");
        generatortest::GeneratorTest::TearDown();
    }
    // Builds a generator with its model filled in from project text. The pointer stays valid until
    // TearDown: a later call may grow the vector, but that moves only the unique_ptrs, not the
    // generators they own.
    VcxprojGenerator *attach(const std::string &text, const char *version)
    {
        CobbleProject *p = project(std::string("MSVC_VER = ") + version
                                   + "\nCOBBLE_EXTENSION_SHLIB = dll\nCOBBLE_EXTENSION_STATICLIB = lib\n" + text + "\n");
        Option::readExtensionSettings(p);
        // Backslashes whatever the host, so paths come out in Windows form on any system that runs
        // the test.
        Option::dirSeparator = qs("\\");
        auto generator = std::make_unique<VcxprojGenerator>();
        generator->setNoIO(true);
        generator->attachProject(p);
        // What the model's set-up prints is captured and thrown away. The two calls must stay
        // paired, since googletest aborts on a second capture while one is active.
        testing::internal::CaptureStderr();
        generator->initProjectModel();
        testing::internal::GetCapturedStderr();
        generators.push_back(std::move(generator));
        // The local generator is null after the move, so the pointer has to be taken from the
        // vector.
        return generators.back().get();
    }
    // Writes the project and the dump side by side, runs the reader on both and returns its exit
    // status. The callers expect 0 for agreement and 1 for a fault; out receives what the reader
    // printed, for the failure messages.
    int check(const std::string &name, const std::string &project, const std::string &dump, std::string &out)
    {
        makeFile(name + ".vcxproj", project);
        makeFile(name + ".json", dump);
        const generatortest::ToolResult r = generatortest::runTool(
                { "python3", TOOLS_READER, at(name + ".vcxproj"), at(name + ".json") }, root, root);
        out = r.out;
        return r.status;
    }

    std::vector<std::unique_ptr<VcxprojGenerator>> generators;
};

// Members that no flag of the project files reaches, or edge values of
// those that flags set.
void debugExtras(VCConfiguration &c)
{
    c.compiler.BrowseInformation = 2;
    c.compiler.CompileAsManaged = 2;
    c.compiler.StructMemberAlignment = 3;
    c.compiler.AssemblerOutput = 4;
    c.compiler.BufferSecurityCheck = 2;
    c.compiler.LanguageStandard = qs("stdcpp17");
    // Lists of two entries make the separator matter; a single entry would read back the same with
    // a wrong one.
    c.compiler.DisableSpecificWarnings = ZvStringList{ qs("4100"), qs("4127") };
    // Together with DebugFastLink = 1 this selects the DebugFastLink value of the element. The
    // release side keeps 1 but sets DebugFastLink to 0, which gives a plain true.
    c.linker.GenerateDebugInformation = 1;
    c.linker.DebugFastLink = 1;
    c.linker.ShowProgress = 2;
    c.linker.EnableCOMDATFolding = 1;
    // Zero is a real value here and is written as 0, not taken as unset.
    c.linker.HeapReserveSize = 0;
    c.linker.TypeLibraryResourceID = 1;
    c.linker.GenerateWindowsMetadata = 1;
    c.linker.WindowsMetadataFile = qs("out\\x.winmd");
    c.linker.LinkDLL = 1;
    c.midl.TargetEnvironment = 2;
    c.midl.WarningLevel = 3;
    c.midl.StructMemberAlignment = 3;
    c.midl.CPreprocessOptions = ZvStringList{ qs("/DA"), qs("/DB") };
    c.midl.LocaleID = 1033;
    c.midl.ValidateParameters = 1;
    c.resourceCompiler.Culture = 1033;
    c.resourceCompiler.ShowProgress = 2;
    c.resourceCompiler.AdditionalOptions = ZvStringList{ qs("/nologo"), qs("/v") };
    c.librarian.AdditionalOptions = ZvStringList{ qs("/A"), qs("/B") };
}

// Mostly the other side of the debug values: numbers that have no element, such as a warning level
// of 5 or a target machine of 2, and zeros that mean unset, such as Culture. The reader has to
// accept their absence from the text.
void releaseExtras(VCConfiguration &c)
{
    c.compiler.CompileAsManaged = 3;
    c.compiler.DebugInformationFormat = 0;
    c.compiler.ProgramDataBaseFileName = ZvString();
    c.compiler.BasicRuntimeChecks = 0;
    c.compiler.WarningLevel = 5;
    c.compiler.GeneratePreprocessedFile = 3;
    c.linker.GenerateDebugInformation = 1;
    c.linker.DebugFastLink = 0;
    c.linker.ShowProgress = 3;
    c.linker.EnableCOMDATFolding = 2;
    c.linker.TargetMachine = 2;
    // With metadata generation off, the file name set on the next line stays in the model but is
    // not written, so the dump and the text differ here by design.
    c.linker.GenerateWindowsMetadata = 0;
    c.linker.WindowsMetadataFile = qs("out\\x.winmd");
    c.midl.WarningLevel = 5;
    c.midl.TargetEnvironment = 1;
    c.midl.ValidateAllParameters = 0;
    c.resourceCompiler.ShowProgress = 1;
    c.resourceCompiler.Culture = 0;
}

TEST_F(VcxprojTools, ReadBackEqualsTheModel)
{
    // Holds the awkward characters: escaped quotes in a define, a space in an include path, and
    // inc%41, which MSBuild would read as incA if its percent sign were written unescaped. The
    // alterations further down also rely on UNICODE standing between other defines.
    const char *common = "TARGET = tools\nDEFINES += V=\\\\\\\"1\\\\\\\" UNICODE\nINCLUDEPATH = inc \"sp ace\" \"inc%41\"\n"
                         "RC_FILE = r.rc\nRC_INCLUDEPATH = res\nLIBS = -Lc:/lib one.lib\nVERSION = 2.5\n"
                         "SOURCES = main.cpp\n";
    const struct
    {
        const char *name;
        const char *version;
        std::string debug;
        std::string release;
    } cases[] = {
        { "app", "14.0",
          std::string("TEMPLATE = vcapp\nCONFIG += debug console\n") + common
                  + "COBBLE_CXXFLAGS = -Od -Zi -RTC1 -MDd -GR -EHsc -W3 -Zc:wchar_t -Gy -fp:precise -arch:SSE2 "
                    "-openmp -MP -FIpre.h -we4700 -bigobj -Gd -TP -FAcs -Falst\\\\ -Fdvc.pdb\n"
                    "COBBLE_LFLAGS = /INCREMENTAL /MACHINE:X64 /STACK:1048576,4096 /HEAP:2097152,8192 /NXCOMPAT "
                    "/DYNAMICBASE /LARGEADDRESSAWARE /MAP /DELAYLOAD:x.dll /NODEFAULTLIB:libc.lib /ENTRY:start\n",
          std::string("TEMPLATE = vcapp\nCONFIG += release windows\n") + common
                  + "COBBLE_CXXFLAGS = -O2 -Ob2 -Oi -Ot -GL -MT -GS- -GR- -EHa -W4 -WX -Gz -TC -fp:fast -Oy "
                    "-arch:SSE\n"
                    "COBBLE_LFLAGS = /LTCG /OPT:REF /OPT:ICF /INCREMENTAL:NO /RELEASE /LARGEADDRESSAWARE:NO "
                    "/NXCOMPAT:NO /SAFESEH\n" },
        // Version rules, and a library's "LinkDLL".
        { "dll", "10.0", std::string("TEMPLATE = vclib\nCONFIG += debug dll\n") + common + "COBBLE_CXXFLAGS = -Z7 -MDd\n",
          std::string("TEMPLATE = vclib\nCONFIG += release dll\n") + common + "COBBLE_CXXFLAGS = -O1 -MD\n" },
        // A static library: "Lib" in place of "Link".
        { "static", "14.0",
          std::string("TEMPLATE = vclib\nCONFIG += debug staticlib\n") + common
                  + "COBBLE_LIBFLAGS = /LTCG /NOLOGO\nCOBBLE_CXXFLAGS = -Zi\n",
          std::string("TEMPLATE = vclib\nCONFIG += release staticlib\n") + common + "COBBLE_CXXFLAGS = -O2\n" },
    };
    for (const auto &c : cases) {
        VcxprojGenerator *debug = attach(c.debug, c.version);
        VcxprojGenerator *release = attach(c.release, c.version);
        // References, not copies: the extras change the generators' own models, which are then
        // handed to the merged project and dumped.
        VCConfiguration &d = debug->singleProject.Configuration;
        VCConfiguration &r = release->singleProject.Configuration;
        // The names become the keys of the dump. With equal keys Python's JSON parser keeps just
        // the last one, and a configuration would drop out of the comparison unnoticed.
        ASSERT_NE(toStd(d.Name), toStd(r.Name)) << c.name;
        debugExtras(d);
        releaseExtras(r);
        VCMergedProject merged;
        merged.Name = qs(c.name);
        merged.addSingleProject(debug->singleProject);
        merged.addSingleProject(release->singleProject);
        // No output file: the companion is not written.
        Option::output.setFileName(ZvString());
        // The inner block ends before this string is read, so the XML output and its stream are
        // finished by then.
        ZvString written;
        {
            ZvTextStream t(&written, ZvIODevice::WriteOnly);
            XmlOutput xml(t, XmlOutput::XmlEscape);
            debug->projectWriter->write(xml, merged);
            EXPECT_FALSE(xml.hasError());
        }
        const std::string project = toStd(written);
        const std::string dump = "{" + dumpConfiguration(d) + ", " + dumpConfiguration(r) + "}\n";
        std::string out;
        EXPECT_EQ(check(c.name, project, dump, out), 0) << c.name << "\n" << out;
        // Searching backwards from position 0 matches only at the very start. A reader that ended
        // with status 0 without reporting its "ok" line would fail here.
        EXPECT_EQ(out.rfind("ok ", 0), 0u) << out;
        // Settings the goldens do not hold, against the project schema.
        if (generatortest::haveTool("xmllint")) {
            // The paths are passed as $0 and $1, so the shell does not parse them as part of the
            // command. xmllint reports on the error stream, which is folded into the output to
            // show up in a failure. The project is the one check() has just written.
            const generatortest::ToolResult lint = generatortest::runTool(
                    { "sh", "-c", "xmllint --noout --schema \"$0\" \"$1\" 2>&1",
                      std::string(COBBLE_TEST_DATA) + "/msbuild/vcxproj.xsd", at(std::string(c.name) + ".vcxproj") },
                    root, root);
            EXPECT_EQ(lint.status, 0) << c.name << "\n" << lint.out;
        }

        // The same reader faults a text altered in one setting.
        const struct
        {
            // Each text to replace must occur in all three projects, and fault is a part of the
            // message the reader has to print for it.
            const char *from;
            const char *to;
            const char *fault;
        } alterations[] = {
            { ";UNICODE;", ";X;", "ClCompile PreprocessorDefinitions" },
            { ";%(AdditionalIncludeDirectories)<", "<", "AdditionalIncludeDirectories: read" },
            { "      <ObjectFileName>.\\</ObjectFileName>\n", "", "ClCompile ObjectFileName" },
            { "<ClCompile>\n", "<ClCompile>\n      <Surprise>1</Surprise>\n", "unknown element Surprise" },
            { "<ShowProgress>true</ShowProgress>", "", "ResourceCompile ShowProgress" },
            { "<DefaultCharType>Unsigned</", "<DefaultCharType>Signed</", "Midl DefaultCharType" },
        };
        for (const auto &a : alterations) {
            // A fresh copy for each row, so the reader faces one alteration at a time.
            std::string altered = project;
            // Takes the first occurrence only. The local name hides the fixture's at() for the
            // rest of the loop body.
            const size_t at = altered.find(a.from);
            ASSERT_NE(at, std::string::npos) << c.name << ": " << a.from << "\n" << project;
            altered.replace(at, std::strlen(a.from), a.to);
            EXPECT_EQ(check(std::string(c.name) + "-altered", altered, dump, out), 1) << a.from << "\n" << out;
            // Status 1 alone proves little, because an uncaught Python exception ends with 1 as
            // well; the output also has to name the altered setting.
            EXPECT_NE(out.find(a.fault), std::string::npos) << a.from << "\n" << out;
        }
    }
}

} // namespace
