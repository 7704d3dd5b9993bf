// One cobble process: the install step, the command line, property requests,
// and the loop that evaluates each project file with one project object.
#include "driver/cobbledriver.h"

#include "driver/cobbleinstall.h"
#include "driver/cobbleproject.h"
#include "driver/metamakefile.h"
#include "driver/option.h"
#include "generators/makefilenames.h"

#include "library/cobblefilestore.h"
#include "library/cobbleglobals.h"
#include "library/cobbleparser.h"
#include "library/cobblepropertystore.h"
#include "library/proparsecache.h"

#include "global/zvlibraryinfo.h"
#include "io/zvdir.h"
#include "io/zvfileinfo.h"
#include "text/zvlatin1string.h"
#include "tools/zvhash.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace {

ZvString cachedWorkingDir;

// A name from the command line or the file system: its control characters
// as escapes, so that it cannot forge lines of the output.
void printPath(const char *format, const ZvString &path)
{
    std::fprintf(stderr, format, zvTextForMessage(ZvDir::toNativeSeparators(path)).toLatin1().constData());
}

int runInstall(int argc, char **argv)
{
    if (argc == 2) {
        std::fputs("Error: -install requires further arguments\n", stderr);
        return 3;
    }
    if (std::strcmp(argv[2], "zvinstall") != 0) {
        std::fprintf(stderr, "Error: unrecognized -install subcommand '%s'\n", argv[2]);
        return 3;
    }
    if (argc == 6 && std::strcmp(argv[3], "-exe") == 0)
        return installFile(ZvString::fromLocal8Bit(argv[4]), ZvString::fromLocal8Bit(argv[5]), true, false);
    if (argc == 5)
        return installFileOrDirectory(ZvString::fromLocal8Bit(argv[3]), ZvString::fromLocal8Bit(argv[4]), false);
    std::fputs("Error: usage: [-exe] source target\n", stderr);
    return 3;
}

// Keeps the output directory out of an Xcode project and makes the output
// name relative to it.
void rebaseOutput()
{
    const ZvString name = Option::output.fileName();
    if (name.isEmpty() || name == ZvLatin1String("-"))
        return;
    const ZvFileInfo info(name);
    ZvString dir = ZvDir::cleanPath(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    if (ZvFileInfo(dir).fileName().endsWith(ZvLatin1String(".xcodeproj")))
        dir = ZvDir::cleanPath(dir + ZvString::fromLatin1("/.."));
    Option::outputDir = dir;
    const ZvString file = ZvDir::cleanPath(info.absoluteFilePath());
    const int skip = dir.endsWith(ZvChar(u'/')) ? dir.length() : dir.length() + 1;
    Option::output.setFileName(file.mid(skip));
}

CobblePropertyStore::Action propertyAction(int mode)
{
    switch (mode) {
    case Option::ModeQueryProperty:
        return CobblePropertyStore::ActionQuery;
    case Option::ModeSetProperty:
        return CobblePropertyStore::ActionSet;
    case Option::ModeUnsetProperty:
        return CobblePropertyStore::ActionUnset;
    default:
        return CobblePropertyStore::ActionNone;
    }
}

void deleteGenerator(void *generator)
{
    delete static_cast<MetaMakefileGenerator *>(generator);
}

void deleteProject(void *project)
{
    delete static_cast<CobbleProject *>(project);
}

// The last generator and the project hold the run's largest structures (the
// variables, the file records); taking them apart just before the process
// ends costs time and frees nothing anyone needs, so they go with the parked
// caches.
void parkAtEnd(CacheClearFunction clear, void *object)
{
    static void *slot = nullptr;
    slot = object;
    registerCacheClear(clear, &slot);
    parkRegisteredCaches();
}

// Evaluates the project files in turn; the last failure's status is the run's.
int runProjects(CobbleProject &project, const ZvString &startDir)
{
    ZvStringList entries;
    if (Option::mode == Option::ModeGenerateProject)
        entries << ZvString::fromLatin1("(*hack*)");
    else
        entries = Option::projectFiles;
    int status = 0;
    int remaining = entries.size();
    for (const ZvString &entry : std::as_const(entries)) {
        --remaining;
        if (Option::mode == Option::ModeGenerateMakefile || Option::mode == Option::ModeGeneratePrl) {
            // Back to the start directory first: every entry is named
            // relative to it, not to the directory of the entry before.
            debugMessage(1, "Resetting dir to: %s", startDir.toLocal8Bit().constData());
            setCurrentWorkingDir(startDir);
            // A file that exists by the name as written is that file: a
            // "$(" in it is part of a directory's name (as the makefile's
            // own regeneration names it), not a reference.
            ZvString fn = Option::fixPathString(entry, Option::FixPathCanonicalize | Option::FixPathToNormalSeparators);
            if (!ZvFile::exists(fn))
                fn = Option::fixPathString(entry, Option::FixEnvVars | Option::FixPathCanonicalize
                                                          | Option::FixPathToNormalSeparators);
            if (!ZvFile::exists(fn)) {
                printPath("Cannot find file: %s.\n", fn);
                status = 2;
                continue;
            }
            const int slash = fn.lastIndexOf(ZvChar(u'/'));
            if (slash >= 0) {
                const ZvString dir = fn.left(slash);
                debugMessage(1, "Changing dir to: %s", dir.toLocal8Bit().constData());
                if (!setCurrentWorkingDir(dir)) {
                    // Reading the bare name here would evaluate another file
                    // of the start directory and overwrite its output.
                    printPath("Cannot find directory: %s\n", dir);
                    status = 3;
                    continue;
                }
                fn = fn.mid(slash + 1);
            }
            Option::setProjectDirectories(fn);
            if (!project.read(fn, CobbleProject::LoadComplete)) {
                printPath("Error processing project file: %s\n", entry);
                status = 3;
                continue;
            }
            if (Option::doPreprocess) {
                project.dump();
                continue;
            }
        }
        bool success = true;
        MetaMakefileGenerator *generator = MetaMakefileGenerator::createForProject(&project, ZvString(), false,
                                                                                    &success);
        if (!success)
            status = 3;
        if (!generator->write()) {
            if (Option::mode == Option::ModeGenerateProject)
                std::fputs("Unable to generate project file.\n", stderr);
            else
                printPath("Unable to generate makefile for: %s\n", entry);
            status = 5;
        }
        // A text refused for a line of a generated file is an error of the
        // project's: nothing was replaced.
        if (zvTakeLineBreakRefusal())
            status = 3;
        if (remaining == 0)
            parkAtEnd(deleteGenerator, generator);
        else
            delete generator;
    }
    return status;
}

} // namespace

ZvString currentWorkingDir()
{
    if (cachedWorkingDir.isNull())
        cachedWorkingDir = ZvDir::currentPath();
    return cachedWorkingDir;
}

bool setCurrentWorkingDir(const ZvString &path)
{
    if (!ZvDir::setCurrent(path))
        return false;
    cachedWorkingDir = ZvDir::currentPath();
    return true;
}

int runCobble(int argc, char **argv)
{
    zvSetGlobalZvHashSeed(0);
    std::setvbuf(stdout, nullptr, _IONBF, 0);

    if (argc >= 2 && std::strcmp(argv[1], "-install") == 0)
        return runInstall(argc, argv);

    CobbleFileStore fileStore;
    CobbleGlobals globals;
    Option::fileStore = &fileStore;
    Option::globals = &globals;
    vela_setLibraryInfoSources(Option::configFileForLibraryInfo, Option::ownAbsoluteLocation);
    struct Unpublish
    {
        ~Unpublish()
        {
            vela_setLibraryInfoSources(nullptr, nullptr);
            Option::parser = nullptr;
            Option::globals = nullptr;
            Option::fileStore = nullptr;
        }
    } unpublish;

    const int r = Option::init(argc, argv);
    if (r != Option::CmdLineSuccess)
        return (r >> 2) & 1;

    const ZvString startDir = currentWorkingDir();
    Option::outputDir = startDir;
    Option::startDirectory = startDir;
    rebaseOutput();

    auto propertyStore = std::make_unique<CobblePropertyStore>();
    const CobblePropertyStore::Action action = propertyAction(Option::mode);
    if (action != CobblePropertyStore::ActionNone)
        return propertyStore->exec(action, Option::properties) ? 0 : 101;

    globals.propertyStore = propertyStore.get();
    ProParseCache parseCache;
    CobbleParser parser(&parseCache, &fileStore, &Option::evalHandler);
    Option::parser = &parser;
    int status = 0;
    {
        auto *project = new CobbleProject;
        status = runProjects(*project, startDir);
        // The generators are gone or parked: nothing refers to the project
        // any more.
        parkAtEnd(deleteProject, project);
    }
    parkRegisteredCaches();
    globals.clearBaseEnvironments();
    globals.propertyStore = nullptr;
    return status;
}
