// Shared by the generator tests: a scratch tree with cobble's services set
// up in process (options, globals, parser over the built specification
// tree), a generator subclass that opens up the base for checks, and a
// runner for outside programs that collects their standard output.
#ifndef GENERATORTEST_H
#define GENERATORTEST_H

#include "driver/cobbledriver.h"
#include "driver/cobbleproject.h"
#include "driver/metamakefile.h"
#include "driver/option.h"
#include "generators/makefilegenerator.h"

#include "library/cobblefilestore.h"
#include "library/cobbleglobals.h"
#include "library/cobbleparser.h"
#include "library/proparsecache.h"

#include "dirtestutil.h"

#include <cctype>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Works through process-wide state: SetUp aims Option's static pointers at members of the fixture
// and TearDown takes them away again, so two fixtures must not be live at once. project() writes
// its text to disk, moves both notions of the working directory there, reads the file and then
// empties the tool values that the text does not name. The fixture owns the result until TearDown.
// TestGenerator swaps virtual steps for counters and fixed output, so a test can see which of them
// ran. runTool needs none of this and hands back exit status and output by value.
extern char **environ;

namespace generatortest {

using filetest::qs;
using filetest::toStd;

struct ToolResult
{
    // Stays -1 when the program could not be spawned, and is -1 again when a signal ended it, so 0
    // can only come from a normal exit.
    int status = -1;
    std::string out;
};

// Runs args[0] from PATH in cwd; standard error is left alone.
inline ToolResult runTool(const std::vector<std::string> &args, const std::string &cwd, const std::string &scratch)
{
    // posix_spawnp takes writable char pointers, hence the copy. The pointers collected below stay
    // good because copy is not resized after this.
    std::vector<std::string> copy = args;
    std::vector<char *> argv;
    for (std::string &s : copy)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    const std::string outFile = scratch + "/.tool.out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child performs these actions in the order they were added: the output file is opened
    // before the change of directory, so cwd has no influence on where it lands. The program
    // starts after both, which lets a relative args[0] such as "./app" be found in cwd.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    ToolResult result;
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = filetest::readFile(outFile);
    ::unlink(outFile.c_str());
    return result;
}

inline bool haveTool(const std::string &name)
{
    // The shell's "command -v" exits with 0 when it finds the name. The name becomes part of the
    // shell text unquoted, so pass a plain command name such as "ar".
    return runTool({ "sh", "-c", "command -v " + name + " >/dev/null" }, "/", "/tmp").status == 0;
}

// The base opened up: every protected member a test wants, and records of
// what attachProject called.
class TestGenerator : public MakefileGenerator
{
public:
    ZvString escapeFilePath(const ZvString &path) const override
    {
        ZvString escaped;
        for (int i = 0; i < path.length(); ++i) {
            if (path.at(i) == ZvChar(u' '))
                escaped += ZvChar(u'\\');
            escaped += path.at(i);
        }
        return escaped;
    }
    void init() override { ++initCount; }
    bool resolveLibraries(bool linkPrl, bool mergeFlags) override
    {
        resolved.push_back({ linkPrl, mergeFlags });
        return true;
    }
    bool writeMakefile(ZvTextStream &t) override
    {
        // A null body makes the write report failure without any output; a test sets it to reach
        // the base's error path.
        if (!body)
            return false;
        t << body;
        return true;
    }

    using MakefileGenerator::frameworkDependencies;
    using MakefileGenerator::mkdirCommandTemplate;
    using MakefileGenerator::noFileAccess;
    using MakefileGenerator::resolveSourcePath;
    using MakefileGenerator::statFile;
    using MakefileGenerator::targetMode;

    int initCount = 0;
    std::vector<std::pair<bool, bool>> resolved;
    const char *body = "new\n";
};

class GeneratorTest : public dirtest::TempDirTest
{
protected:
    void SetUp() override
    {
        dirtest::TempDirTest::SetUp();
        Option::resetForTesting();
        Option::mode = Option::ModeGenerateMakefile;
        Option::proExtension = qs(".pro");
        Option::dirSeparator = qs("/");
        cobblePath = std::make_unique<filetest::ScopedEnv>("COBBLEPATH", COBBLE_DATA_DIR);
        globals.targetSpecName = qs("linux-g++");
        // The parser keeps working on cache and store through these pointers, so both must outlive
        // it.
        parser = std::make_unique<CobbleParser>(&cache, &store, &Option::evalHandler);
        Option::globals = &globals;
        Option::fileStore = &store;
        Option::parser = parser.get();
        setCurrentWorkingDir(qs(root));
        Option::outputDir = qs(root);
    }
    void TearDown() override
    {
        // Order matters here: projects and caches go while Option still points at live services,
        // then the pointers are cleared, and only then is the parser they referred to destroyed.
        projects.clear();
        MetaMakefileGenerator::setGeneratorFactoryForTesting(nullptr);
        clearRegisteredCaches();
        globals.clearBaseEnvironments();
        Option::parser = nullptr;
        Option::globals = nullptr;
        Option::fileStore = nullptr;
        parser.reset();
        cobblePath.reset();
        Option::resetForTesting();
        setCurrentWorkingDir(qs(oldCwd));
        dirtest::TempDirTest::TearDown();
    }

    // Evaluates dir/name.pro holding text, from dir; each file gets its own
    // name unless one is given, as parses are cached by name.
    CobbleProject *project(const std::string &text, const std::string &dir = ".", std::string name = std::string())
    {
        // Numbered by the projects made so far, p0 then p1, so a cached parse of an earlier text
        // is not picked up for a new one.
        if (name.empty())
            name = "p" + std::to_string(projects.size());
        if (dir != "." && !std::filesystem::exists(at(dir)))
            std::filesystem::create_directories(at(dir));
        makeFile(dir + "/" + name + ".pro", text);
        // cobble's own working directory and that of the process are separate settings; both must
        // be dir, as the file is read below by its bare name.
        setCurrentWorkingDir(qat(dir == "." ? "" : dir));
        ::chdir(at(dir).c_str());
        auto p = std::make_unique<CobbleProject>();
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        // After a failed read the project is still stored and returned.
        EXPECT_TRUE(p->read(qs(name + ".pro"), CobbleEvaluator::LoadComplete));
        clearSpecCommands(p.get(), text);
        // Callers may keep the raw pointer while more projects are added: a growing vector moves
        // the unique_ptrs, not the projects.
        projects.push_back(std::move(p));
        return projects.back().get();
    }

    // The specification's compiler, flag and tool values, cleared unless the
    // project text names them, so that each case sees only what it sets.
    static void clearSpecCommands(CobbleProject *p, const std::string &text)
    {
        static const char *const names[] = {
            "COBBLE_CC", "COBBLE_CXX", "COBBLE_LINK", "COBBLE_CFLAGS", "COBBLE_CXXFLAGS", "COBBLE_LFLAGS",
            "COBBLE_CFLAGS_APP", "COBBLE_CXXFLAGS_APP", "COBBLE_LFLAGS_APP", "COBBLE_CFLAGS_SHLIB",
            "COBBLE_CXXFLAGS_SHLIB", "COBBLE_LFLAGS_SHLIB", "COBBLE_CFLAGS_PLUGIN", "COBBLE_CXXFLAGS_PLUGIN",
            "COBBLE_LFLAGS_PLUGIN", "COBBLE_LFLAGS_SONAME", "COBBLE_LFLAGS_RPATH", "COBBLE_LFLAGS_REL_RPATH",
            "COBBLE_REL_RPATH_BASE", "COBBLE_CFLAGS_DEPS", "COBBLE_AR", "COBBLE_RANLIB", "COBBLE_PREFIX_SHLIB",
            "COBBLE_PREFIX_STATICLIB", "COBBLE_EXTENSION_SHLIB", "COBBLE_EXTENSION_STATICLIB", "COBBLE_LN_SHLIB",
            "COBBLE_DEFAULT_INCDIRS", "COBBLE_DEFAULT_LIBDIRS", "COBBLE_DEL_FILE", "COBBLE_CHK_DIR_EXISTS",
            "COBBLE_MKDIR", "COBBLE_COPY", "COBBLE_COPY_FILE", "COBBLE_COPY_DIR", "COBBLE_INSTALL_FILE",
            "COBBLE_INSTALL_PROGRAM", "COBBLE_INSTALL_DIR", "COBBLE_SYMBOLIC_LINK", "COBBLE_DEL_DIR", "COBBLE_MOVE",
            "COBBLE_TAR", "COBBLE_GZIP", "COBBLE_STREAM_EDITOR", "COBBLE_STRIP",
        };
        auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
        for (const char *name : names) {
            const std::string n = name;
            bool named = false;
            // Counts the name only as a whole word. In "COBBLE_CFLAGS_APP = -x" the text
            // COBBLE_CFLAGS is followed by "_", so COBBLE_CFLAGS is cleared while
            // COBBLE_CFLAGS_APP is kept. Reading a variable counts as naming it too, since "$" is
            // no word character.
            for (size_t at = text.find(n); at != std::string::npos && !named; at = text.find(n, at + 1))
                named = (at == 0 || !word(text[at - 1])) && (at + n.size() == text.size() || !word(text[at + n.size()]));
            if (!named)
                p->values(ProVarName(name)).clear();
        }
    }

    // Declared ahead of parser and projects because members are destroyed in reverse order, so
    // what the others point to goes last.
    CobbleGlobals globals;
    CobbleFileStore store;
    ProParseCache cache;
    std::unique_ptr<CobbleParser> parser;
    std::unique_ptr<filetest::ScopedEnv> cobblePath;
    std::vector<std::unique_ptr<CobbleProject>> projects;
};

} // namespace generatortest

#endif // GENERATORTEST_H
