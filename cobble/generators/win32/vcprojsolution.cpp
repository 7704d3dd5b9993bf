// The solution of a "vcsubdirs" project: every sub-project evaluated from
// its own directory, the project files an earlier run wrote recorded with
// their identifiers and dependencies, then the solution text.
#include "generators/win32/vcprojgenerator.h"
#include "generators/makefilenames.h"
#include "generators/xmloutput.h"

#include "driver/cobbledriver.h"
#include "driver/cobbleproject.h"
#include "driver/metamakefile.h"
#include "driver/option.h"

#include "io/zvdir.h"
#include "io/zvfileinfo.h"
#include "library/cobbleglobals.h"
#include "serialization/zvtextstream.h"

#include <cstdio>
#include <cstdlib>

// One project of the solution. collectSolutionProjects allocates and fills it; the projects list
// in writeSolution owns it, while the target table and the deferred list only borrow the pointer.
struct SolutionProject
{
    // Ends the Project line, names the project in other projects' dependency sections and prefixes
    // its configuration lines, so these places have to show the same text.
    ZvString uuid;
    // Relative to the solution's directory and spelled with backslashes, whatever separator the
    // host uses.
    ZvString projectFile;
    ZvString name;
    // The file name that dependents link against, without a directory: core.dll is held as
    // core.lib. It is also the key in projectsByTarget.
    ZvString target;
    // Target names, not identifiers. They may repeat or name something no project here builds;
    // writeSolution drops those when it looks them up.
    ZvStringList dependencies;
    // The configurations its project file defines, as "name|platform".
    ZvStringList configurations;
};

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// Library names that collectSolutionProjects does not take as a dependency on another project.
const char *const systemLibraries[] = { "opengl32.lib", "glu32.lib",   "kernel32.lib", "user32.lib",
                                        "gdi32.lib",    "comdlg32.lib", "advapi32.lib", "shell32.lib",
                                        "ole32.lib",    "oleaut32.lib", "uuid.lib",     "imm32.lib",
                                        "winmm.lib",    "wsock32.lib",  "ws2_32.lib",   "winspool.lib",
                                        "delayimp.lib" };

// Compares the whole text, so a library given with a directory in front does not match the table.
bool isSystemLibrary(const ZvString &lib)
{
    for (const char *name : systemLibraries) {
        if (lib == ZvLatin1String(name))
            return true;
    }
    return false;
}

// With a backslash as separator, "lib\core.lib" has it at 3, so mid(4) gives "core.lib". A text
// without a separator comes back whole.
ZvString afterLastSeparator(const ZvString &path)
{
    const int at = path.lastIndexOf(Option::dirSeparator);
    return at < 0 ? path : path.mid(at + Option::dirSeparator.size());
}

// Gives back what the collection borrows of the driver, on every path.
class DirectoryGuard
{
public:
    // Both values are taken at construction, so the guard has to exist before the working
    // directory or Option::outputDir is changed.
    DirectoryGuard() : m_dir(currentWorkingDir()), m_outputDir(Option::outputDir) {}
    ~DirectoryGuard()
    {
        setCurrentWorkingDir(m_dir);
        Option::outputDir = m_outputDir;
    }
    // Not copyable: a second guard with the same saved values would restore them again, over
    // whatever was set in between.
    DirectoryGuard(const DirectoryGuard &) = delete;
    DirectoryGuard &operator=(const DirectoryGuard &) = delete;

private:
    ZvString m_dir;
    ZvString m_outputDir;
};

class ModeGuard
{
public:
    // The initializer saves the old mode before the body replaces it; the destructor puts it back
    // when the scope ends.
    explicit ModeGuard(int mode) : m_mode(Option::mode) { Option::mode = mode; }
    ~ModeGuard() { Option::mode = m_mode; }
    ModeGuard(const ModeGuard &) = delete;
    ModeGuard &operator=(const ModeGuard &) = delete;

private:
    int m_mode;
};

// Adds a CONFIG+=release line to the PhaseAfter commands while it lives. writeSolution holds one
// around the collection, so the line is in place whenever a sub-project is read, and its early
// returns take it back too.
class AfterTextGuard
{
public:
    AfterTextGuard()
    {
        if (Option::globals) {
            // The whole text is kept, so restoring it is a plain assignment and need not find the
            // added line again.
            m_text = Option::globals->extraCommands[PhaseAfter];
            // The leading line break keeps the assignment apart from the last line of the text
            // already there.
            Option::globals->extraCommands[PhaseAfter] += latin1("\nCONFIG+=release");
        }
    }
    ~AfterTextGuard()
    {
        if (Option::globals)
            Option::globals->extraCommands[PhaseAfter] = m_text;
    }
    AfterTextGuard(const AfterTextGuard &) = delete;
    AfterTextGuard &operator=(const AfterTextGuard &) = delete;

private:
    ZvString m_text;
};

// The configurations a sub-project's file defines: one per build, named as
// the build's configuration is, on the project's platform.
ZvStringList projectConfigurations(CobbleProject &sub, bool targetIs64Bit)
{
    const ProVarName archName("VCPROJ_ARCH");
    // An explicit VCPROJ_ARCH wins; the 64-bit flag decides only when the project sets none.
    const ZvString platform =
            !sub.isEmpty(archName) ? sub.firstValue(archName).toString() : latin1(targetIs64Bit ? "x64" : "Win32");
    ZvStringList names;
    // A build without a .name value goes by its own key. With BUILDS holding A and B and only
    // A.name set, to Debug, the names are Debug and B.
    for (const ProString &build : sub.values(ProVarName("BUILDS"))) {
        const ProStringList given = sub.values(ProVarName(build.toString() + latin1(".name")));
        names.append(given.isEmpty() ? build.toString() : given.join(ZvChar(u' ')));
    }
    // A project without BUILDS has one configuration: BUILD_NAME if set, else Debug or Release by
    // its CONFIG. The returned list is therefore never empty.
    if (names.isEmpty()) {
        ZvString name = sub.values(ProVarName("BUILD_NAME")).join(ZvChar(u' '));
        if (name.isEmpty())
            name = latin1(sub.isConfigActive(ProString("debug")) ? "Debug" : "Release");
        names.append(name);
    }
    ZvStringList configurations;
    for (const ZvString &name : names) {
        // Debug on x64 becomes "Debug|x64". Two builds that share a name give one configuration,
        // as a repeated key would be ambiguous in the solution.
        const ZvString configuration = name + ZvChar(u'|') + platform;
        if (!configurations.contains(configuration))
            configurations.append(configuration);
    }
    return configurations;
}

// The project's configuration a solution configuration builds: the same
// one, else the same name on the project's platform, else its first.
ZvString mappedConfiguration(const ZvStringList &configurations, const ZvString &wanted)
{
    if (configurations.contains(wanted))
        return wanted;
    // The bar stays in the prefix, so "Debug|" cannot match "DebugStatic|x64". Wanting "Debug|x64"
    // from a project with "Release|Win32" and "Debug|Win32" gives "Debug|Win32".
    const ZvString name = wanted.left(wanted.indexOf(ZvChar(u'|')) + 1);
    for (const ZvString &configuration : configurations) {
        if (configuration.startsWith(name))
            return configuration;
    }
    // With no configurations at all the wanted text itself is returned, so the caller always has
    // something to write.
    return configurations.isEmpty() ? wanted : configurations.first();
}

// A solution's Project line quotes its texts with no escape: a quote or a
// control character (a line break among them) in one cannot be read back.
// What the text holds that the line cannot carry, or nothing.
const char *solutionRefusal(const ZvString &text)
{
    for (const ZvChar c : text) {
        if (c.unicode() == '"')
            return "a double quote";
        // Tested before the general range below, which includes both characters and would report
        // them less precisely.
        if (c.unicode() == '\n' || c.unicode() == '\r')
            return "a line break";
        if (c.unicode() < 0x20)
            return "a control character";
    }
    return nullptr;
}

// Gives the opening text of the solution, or null for a version it does not know, which the caller
// has to handle. The text has no final line break because each later part starts with one. Several
// versions share format 12.00 and differ only in the "#" line.
const char *solutionHeader(int version)
{
    switch (version) {
    case 0x70:
        return "Microsoft Visual Studio Solution File, Format Version 7.00";
    case 0x71:
        return "Microsoft Visual Studio Solution File, Format Version 8.00";
    case 0x80:
        return "Microsoft Visual Studio Solution File, Format Version 9.00\n# Visual Studio 2005";
    case 0x90:
        return "Microsoft Visual Studio Solution File, Format Version 10.00\n# Visual Studio 2008";
    case 0xa0:
        return "Microsoft Visual Studio Solution File, Format Version 11.00\n# Visual Studio 2010";
    case 0xb0:
        return "Microsoft Visual Studio Solution File, Format Version 12.00\n# Visual Studio 2012";
    case 0xc0:
        return "Microsoft Visual Studio Solution File, Format Version 12.00\n# Visual Studio 2013";
    case 0xd0:
        return "Microsoft Visual Studio Solution File, Format Version 12.00\n# Visual Studio 2015";
    case 0xe0:
        return "Microsoft Visual Studio Solution File, Format Version 12.00\n# Visual Studio 15";
    case 0xe1:
        return "Microsoft Visual Studio Solution File, Format Version 12.00\n# Visual Studio Version 16";
    case 0xe2:
        return "Microsoft Visual Studio Solution File, Format Version 12.00\n# Visual Studio Version 17";
    default:
        return nullptr;
    }
}

} // namespace

// Collects all sub-projects first, resolves the dependencies that had to wait, checks the names,
// and only then writes projects, configurations and their mapping. The order matters: a dependency
// may name a project that is collected later, and the configuration list is the union over all
// projects.
void VcprojGenerator::writeSolution(ZvTextStream &t)
{
    CobbleProject *p = project();
    const ProVarName failed("COBBLE_FAILED_REQUIREMENTS");
    if (!p->isEmpty(failed)) {
        std::fprintf(stderr, "Project file not generated because all requirements not met:\n\t%s\n",
                     joinedValue(failed).toLocal8Bit().constData());
        // As the message says: the old solution stays.
        discardOutputFile();
        return;
    }
    const int version = singleProject.Configuration.CompilerVersion;
    const char *header = solutionHeader(version);
    // An unknown version still gets a solution, in the oldest format of the table, together with a
    // warning.
    if (!header) {
        header = "Microsoft Visual Studio Solution File, Format Version 7.00";
        warnMessage(Option::WarnLogic, "Generator: MSVC.NET: Unknown version (%d) of MSVC detected for .sln",
                    version);
    }
    t << latin1(header);

    // Holds two kinds of keys: a SUBDIRS entry gives its path as written, and an absolute
    // directory gives the absolute project file found in it.
    ZvHash<ZvString, ZvString> subdirPaths;
    // From a project's name to its target, the form in which dependencies are stored.
    ZvHash<ZvString, ZvString> targetsByName;
    // Records with a dependency that was still unknown when they were collected, each with its
    // complete list of names.
    ZvList<std::pair<SolutionProject *, ZvStringList>> deferredDependencies;
    ZvHash<ZvString, SolutionProject *> projectsByTarget;
    // Owns the records, so every way out of this method has to delete them. Its order is the order
    // of the Project entries.
    ZvList<SolutionProject *> projects;
    // From the path of a nested vcsubdirs entry to the paths that entry lists, so that a
    // dependency on the group can be spread over its members.
    ZvHash<ZvString, ProStringList> nestedSolutions;
    const ZvString solutionFile = Option::output.fileName();
    // Without an output file name, the output directory is what the project paths are made
    // relative to.
    m_solutionDir = solutionFile.isEmpty() ? Option::outputDir : ZvFileInfo(solutionFile).absolutePath();
    m_solutionFile = solutionFile;
    {
        AfterTextGuard after;
        // The chain of project files being read starts with this solution's own, so a sub-project
        // that leads back to it is recognised as a cycle.
        m_collectionPath = ZvStringList{ ZvFileInfo(p->projectFile).canonicalFilePath() };
        collectSolutionProjects(p, subdirPaths, targetsByName, deferredDependencies, projectsByTarget, projects,
                                nestedSolutions, ProStringList());
        m_collectionPath = ZvStringList();

        // All projects are known now. A name is tried as a project name first, then through its
        // path; one that matches neither adds no dependency.
        for (auto &deferred : deferredDependencies) {
            for (const ZvString &d : deferred.second) {
                const ZvString byName = targetsByName.value(d);
                if (!byName.isEmpty()) {
                    deferred.first->dependencies.append(byName);
                    continue;
                }
                const ZvString path = subdirPaths.value(d);
                if (!path.isEmpty() && !targetsByName.value(path).isEmpty())
                    deferred.first->dependencies.append(targetsByName.value(path));
            }
        }

        // Refused before anything is written: the old solution stays (the
        // collection refused the names a Project line cannot carry).
        if (m_writeFailed) {
            for (SolutionProject *record : projects)
                delete record;
            return;
        }
        // All names and paths are checked before the first Project line is written, so a refusal
        // here does not stop halfway through the projects.
        for (const SolutionProject *sp : projects) {
            for (const ZvString &text : { sp->name, sp->projectFile }) {
                if (zvHeldBytesAreUtf8(text))
                    continue;
                std::fprintf(stderr, "Cannot write %s: \"%s\" is not UTF-8\n",
                             Option::output.fileName().toLocal8Bit().constData(), zvShownBytes(text).constData());
                // Recorded besides the message, since this method returns nothing that could
                // report the failure.
                m_writeFailed = true;
                for (SolutionProject *record : projects)
                    delete record;
                return;
            }
            // Compares with earlier projects only, so two equal names give one warning instead of
            // two. Equal names do not stop the solution.
            for (const SolutionProject *other : projects) {
                if (other == sp)
                    break;
                if (other->name == sp->name)
                    warnMessage(Option::WarnLogic, "Two projects of the solution are named %s",
                                sp->name.toLocal8Bit().constData());
            }
        }
        // The first identifier is the same on every Project line; the project's own one comes
        // last.
        for (SolutionProject *sp : projects) {
            t << latin1("\nProject(\"{8BC9CEB8-8B4A-11D0-8D11-00A0C91BC942}\") = \"") << sp->name
              << latin1("\", \"") << sp->projectFile << latin1("\", \"") << sp->uuid << latin1("\"");
            debugMessage(1, "Project %s has dependencies: %s", sp->target.toLatin1().constData(),
                         sp->dependencies.join(ZvChar(u' ')).toLatin1().constData());
            bool section = false;
            // A project named both by .depends and by a library is one
            // dependency: the solution lists it once.
            ZvList<const SolutionProject *> written;
            for (const ZvString &d : sp->dependencies) {
                // Dependencies are looked up by target. A library that no project of this solution
                // builds has no record here and is left out.
                const SolutionProject *dependency = projectsByTarget.value(d);
                if (!dependency || written.contains(dependency))
                    continue;
                written.append(dependency);
                // The section is opened at the first dependency that is really written, so a
                // project without any gets no empty section.
                if (!section)
                    t << latin1("\n\tProjectSection(ProjectDependencies) = postProject");
                section = true;
                t << latin1("\n\t\t") << dependency->uuid << latin1(" = ") << dependency->uuid;
            }
            if (section)
                t << latin1("\n\tEndProjectSection");
            t << latin1("\nEndProject");
        }
        t << latin1("\nGlobal");
    }
    // The solution offers every configuration some project has; without
    // projects, a debug and a release one on the solution's platform.
    ZvStringList configurations;
    // Keeps the order of first appearance: "Debug|x64, Release|x64" followed by "Release|x64,
    // Debug|Win32" gives three configurations, with "Debug|Win32" last.
    for (const SolutionProject *sp : projects) {
        for (const ZvString &configuration : sp->configurations) {
            if (!configurations.contains(configuration))
                configurations.append(configuration);
        }
    }
    if (configurations.isEmpty()) {
        const ProVarName archName("VCPROJ_ARCH");
        const ZvString arch = !p->isEmpty(archName) ? p->firstValue(archName).toString()
                                                    : latin1(targetIs64Bit ? "x64" : "Win32");
        configurations << latin1("Debug|") + arch << latin1("Release|") + arch;
    }
    t << latin1("\n\tGlobalSection(SolutionConfigurationPlatforms) = preSolution");
    for (const ZvString &configuration : configurations)
        t << latin1("\n\t\t") << configuration << latin1(" = ") << configuration;
    t << latin1("\n\tEndGlobalSection");
    t << latin1("\n\tGlobalSection(ProjectConfigurationPlatforms) = postSolution");
    // Read from the solution's own project and applied to every sub-project alike.
    const bool deploy = p->isConfigActive(ProString("winrt"));
    for (const SolutionProject *sp : projects) {
        for (const ZvString &configuration : configurations) {
            // A project without this configuration is shown in its nearest
            // one and not built.
            const ZvString mapped = mappedConfiguration(sp->configurations, configuration);
            // The common start of up to three lines: the identifier, a dot and the solution's
            // configuration, as in "<uuid>.Debug|x64".
            ZvString line = latin1("\n\t\t") + sp->uuid;
            line += ZvChar(u'.');
            line += configuration;
            t << line << latin1(".ActiveCfg = ") << mapped;
            // Only an exact match gets the Build and Deploy lines. A project that has just
            // "Debug|Win32" is active under "Debug|x64" but not built there.
            if (mapped != configuration)
                continue;
            t << line << latin1(".Build.0 = ") << mapped;
            if (deploy)
                t << line << latin1(".Deploy.0 = ") << mapped;
        }
    }
    t << latin1("\n\tEndGlobalSection\n\tGlobalSection(ExtensibilityGlobals) = postSolution\n\tEndGlobalSection\n"
                "\tGlobalSection(ExtensibilityAddIns) = postSolution\n\tEndGlobalSection\nEndGlobal");
    // The records were needed up to the configuration mapping; the tables still hold their
    // pointers, so nothing may look them up after this.
    for (SolutionProject *sp : projects)
        delete sp;
}

// Works in two passes: the first notes path and dependencies of every SUBDIRS entry, the second
// reads each project and makes its record. A nested vcsubdirs project is handled by recursion into
// the same tables, so its projects land in the one flat list. Returns the paths this level lists,
// including those the second pass skips.
ProStringList VcprojGenerator::collectSolutionProjects(
        CobbleProject *project, ZvHash<ZvString, ZvString> &subdirPaths, ZvHash<ZvString, ZvString> &targetsByName,
        ZvList<std::pair<SolutionProject *, ZvStringList>> &deferredDependencies,
        ZvHash<ZvString, SolutionProject *> &projectsByTarget, ZvList<SolutionProject *> &projects,
        ZvHash<ZvString, ProStringList> &nestedSolutions, const ProStringList &inheritedDependencies)
{
    ProStringList result;
    ZvList<std::pair<ZvString, ProStringList>> pairs;
    for (const ProString &e : project->values(ProVarName("SUBDIRS"))) {
        const ZvString entry = e.toString();
        // Settings of an entry are variables named after it: for "core" these are core.CONFIG,
        // core.file, core.subdir and core.depends.
        const ProVarName configName(entry + latin1(".CONFIG"));
        if (!project->isEmpty(configName)
            && project->values(configName).contains(ProString("no_default_target")))
            continue;
        ZvString path = entry;
        const ProVarName fileName(entry + latin1(".file"));
        const ProVarName subdirName(entry + latin1(".subdir"));
        // The file setting wins over subdir when both are given; with neither, the entry itself is
        // the path.
        if (!project->isEmpty(fileName)) {
            if (!project->isEmpty(subdirName))
                warnMessage(Option::WarnLogic, "Cannot assign both file and subdir for subdir %s",
                            entry.toLatin1().constData());
            path = project->firstValue(fileName).toString();
        } else if (!project->isEmpty(subdirName)) {
            path = project->firstValue(subdirName).toString();
        }
        result.append(ProString(path));
        // The dependencies travel with the path, because the second pass no longer has the entry
        // name that the .depends variable is built from.
        pairs.append(std::make_pair(path, project->values(ProVarName(entry + latin1(".depends")))));
        subdirPaths.insert(entry, path);
    }

    for (const auto &pair : pairs) {
        const ZvString entryPath = pair.first;
        const ProStringList &depends = pair.second;
        // A relative path counts from the directory of the project listing it. That holds for each
        // entry because the guard below restores the working directory at the end of every round.
        ZvString path = Option::fixPathString(entryPath, Option::FixEnvVars | Option::FixPathCanonicalize
                                                                 | Option::FixPathToNormalSeparators);
        ZvFileInfo info = fileInfoCached(path);
        // A missing entry is skipped without a message, and the other entries are still collected.
        if (!info.exists())
            continue;
        // A directory stands for the project file named after it: "src/core" becomes
        // "src/core/core" plus the project extension.
        if (info.isDir()) {
            const ZvString dirAbsolute = info.absoluteFilePath();
            // A path on this host's disk: the slash separates.
            if (!path.endsWith(ZvChar(u'/')) && !path.endsWith(ZvChar(u'\\')))
                path += ZvChar(u'/');
            path += info.baseName() + Option::proExtension;
            path = Option::fixPathString(path, Option::FixEnvVars | Option::FixPathCanonicalize
                                                       | Option::FixPathToNormalSeparators);
            info = fileInfoCached(path);
            if (!info.exists())
                continue;
            // Lets later lookups go from the directory to the project file that was found in it.
            subdirPaths.insert(dirAbsolute, info.absoluteFilePath());
        }

        // The canonical path is compared, so a link or another spelling does not hide a cycle. The
        // chain holds only the projects currently open above this one; the same project listed by
        // two siblings is not a cycle.
        const ZvString canonical = info.canonicalFilePath();
        const char *refusal = nullptr;
        if (!canonical.isEmpty() && m_collectionPath.contains(canonical))
            refusal = "already being read";
        else if (m_collectionPath.size() > MetaMakefileGenerator::MaxSubdirDepth)
            refusal = "nested more than 64 levels";
        // Unlike a missing or unreadable sub-project, which is skipped, this ends the whole run
        // with status 3.
        if (refusal) {
            const ZvString shown = canonical.isEmpty() ? info.absoluteFilePath() : canonical;
            std::fprintf(stderr, "Project file(%s) not recursed: %s\n", shown.toLatin1().constData(), refusal);
            std::fflush(stderr);
            std::exit(3);
        }

        // Created before the directory changes, and local to the round, so each "continue" below
        // also restores the directories for the next entry.
        DirectoryGuard directories;
        CobbleProject sub;
        const ZvString directory = info.absolutePath();
        if (!directory.isEmpty() && !setCurrentWorkingDir(directory)) {
            // Reading the bare name here would evaluate another project.
            std::fprintf(stderr, "Cannot find directory: %s", directory.toLocal8Bit().constData());
            continue;
        }
        const ZvString buildPath =
                Option::globals ? Option::globals->buildPathFor(ZvDir::cleanPath(directory)) : ZvString();
        // Has to be set before the project is read, and the project file is looked for below in
        // this directory. Without a separate build path it is the source directory.
        Option::outputDir = buildPath.isNull() ? directory : buildPath;
        // The bare file name is enough because the working directory is now the project's own.
        if (!sub.read(info.fileName(), CobbleEvaluator::LoadComplete))
            continue;
        const ProVarName failed("COBBLE_FAILED_REQUIREMENTS");
        if (!sub.isEmpty(failed)) {
            std::fprintf(stderr, "Project file(%s) not added to Solution because all requirements not met:\n\t%s\n",
                         info.fileName().toLocal8Bit().constData(),
                         sub.values(failed).join(ZvChar(u' ')).toLocal8Bit().constData());
            continue;
        }
        // A nested solution gets no record of its own. Its projects join this one, each inheriting
        // the dependencies given to the group.
        if (sub.firstValue(ProVarName("TEMPLATE")) == "vcsubdirs") {
            m_collectionPath.append(canonical);
            const ProStringList nested = collectSolutionProjects(&sub, subdirPaths, targetsByName,
                                                                 deferredDependencies, projectsByTarget, projects,
                                                                 nestedSolutions, depends);
            // Removes exactly what was appended before the recursion, so the chain again ends at
            // this level's project.
            m_collectionPath.removeAt(m_collectionPath.size() - 1);
            // Keyed by the path as written, not the normalised one, because subdirPaths gives that
            // same text for the entry name.
            nestedSolutions.insert(entryPath, nested);
            continue;
        }

        // The project's own dependencies come first, then those passed down from the group it
        // belongs to.
        ProStringList deps = depends;
        deps += inheritedDependencies;
        // A temporary generator with I/O off, used only for the target's bitness and the project's
        // identifier; both are read after the project is attached.
        VcprojGenerator generator;
        generator.setNoIO(true);
        {
            ModeGuard mode(Option::ModeNothing);
            generator.attachProject(&sub);
        }
        const ZvString name = sub.firstValue(ProVarName("COBBLE_PROJECT_NAME")).toString();
        // The extension comes from the project that lists this one, the name from the sub-project
        // itself.
        const ZvString fileName = name + project->firstValue(ProVarName("VCPROJ_EXTENSION")).toString();
        // Two spellings of one path: this one, with the configured separator, is for the message;
        // the next, with a slash, is for the disk.
        const ZvString projectFile = Option::outputDir + Option::dirSeparator + fileName;
        const ZvString onDisk = Option::outputDir + ZvChar(u'/') + fileName;
        // The sub-project's file must already be there when the solution is made; without it the
        // project is left out with a warning.
        if (!fileInfoCached(onDisk).exists()) {
            warnMessage(Option::WarnLogic, "Ignored (not found) '%s'", projectFile.toLocal8Bit().constData());
            continue;
        }
        // Nothing below leaves the round early, so each record made here reaches the projects list
        // and is deleted by writeSolution.
        SolutionProject *record = new SolutionProject;
        // Relative to the solution, so the tree can move.
        record->projectFile = ZvDir(m_solutionDir).relativeFilePath(onDisk).replace(ZvChar(u'/'), ZvChar(u'\\'));
        record->name = name;
        // A name the Project line cannot carry is the project's value refused
        // for its place (the run's status 3), as in every other build file;
        // refused here, the sub-project that wrote it is named.
        for (const ZvString &text : { record->name, record->projectFile }) {
            // Text that is not UTF-8 is passed over here, because writeSolution checks for it and
            // reports it itself.
            const char *refusal = zvHeldBytesAreUtf8(text) ? solutionRefusal(text) : nullptr;
            if (refusal) {
                zvSetRefusalFile(m_solutionFile);
                zvRefuseMakeValue(text, refusal);
                // Collection goes on after a refusal, so the names of later projects are checked
                // too; writeSolution stops before it writes any project.
                m_writeFailed = true;
                break; // the file is named after the project
            }
        }
        record->configurations = projectConfigurations(sub, generator.targetIs64Bit);
        const ZvString msvcTarget = sub.firstValue(ProVarName("MSVCPROJ_TARGET")).toString();
        record->target = afterLastSeparator(msvcTarget);
        record->uuid = generator.projectIdentifier(Option::fixPathString(
                onDisk, Option::FixEnvVars | Option::FixPathCanonicalize | Option::FixPathToLocalSeparators));
        // Dependents name the import library, not the DLL. "core.dll" has 8 characters, so left(5)
        // keeps "core." and the result is "core.lib".
        if (record->target.endsWith(latin1(".dll")))
            record->target = record->target.left(record->target.size() - 3) + latin1("lib");
        // Entered before the dependencies are resolved; projects collected after this one find it
        // at once, earlier ones through the deferred list.
        targetsByName.insert(name, record->target);

        for (const ProString &dep : deps) {
            const ZvString d = dep.toString();
            const ZvString byName = targetsByName.value(d);
            if (!byName.isEmpty()) {
                record->dependencies.append(byName);
                continue;
            }
            const ProStringList nested = nestedSolutions.value(subdirPaths.value(d));
            // One unknown name defers the complete list. With "core gui" and only core collected,
            // core's target is already stored; it is cleared here, and both names are resolved
            // later, so nothing is entered twice.
            if (nested.isEmpty()) {
                deferredDependencies.append(std::make_pair(record, deps.toStringList()));
                record->dependencies = ZvStringList();
                break;
            }
            for (const ProString &x : nested)
                record->dependencies.append(targetsByName.value(subdirPaths.value(x.toString())));
        }
        // Treated like any other target: it becomes a dependency only if a project of the solution
        // builds it.
        if (sub.isConfigActive(ProString("zvaxserver")))
            record->dependencies.append(latin1("comreg.exe"));
        // Libraries on the link line are dependencies too. They are added after the loop above, so
        // deferring the named ones does not clear them.
        for (const char *variable : { "LIBS", "LIBS_PRIVATE", "COBBLE_LIBS", "COBBLE_LIBS_PRIVATE" }) {
            for (const ProString &value : sub.values(ProVarName(variable))) {
                const ZvString lib = fixLibFlag(value).toString();
                // Leaves out linker options, the project's own output and system libraries. This
                // runs before the directory is cut off, so the text is compared as given.
                if (lib.startsWith(ZvChar(u'/')) || lib == record->target || isSystemLibrary(lib))
                    continue;
                // "..\lib\core.lib" becomes "core.lib", the form in which targets are keyed.
                record->dependencies.append(afterLastSeparator(lib));
            }
        }
        projects.append(record);
        // The key is the final target, after the change from .dll to .lib, as the dependency names
        // are spelled that way.
        projectsByTarget.insert(record->target, record);
    }
    return result;
}
