/*
 * Chooses between one build file, one per build with a glue file, and a recursion over
 * sub-projects, then drives the generators that write them. createForProject() picks the meta
 * generator and runs its init(), which evaluates what is needed and creates the generators;
 * write() then goes through the entries init() left. For a subdirs project, init() also writes the
 * sub-projects, so only its own build file is left for write(). Option::output, Option::outputDir
 * and the current working directory carry the place of the output between these steps, which is
 * why they are saved, changed and put back around each sub-project.
 */
#include "driver/metamakefile.h"

#include "driver/cobbledriver.h"
#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "generators/mac/projectbuildermakefilegenerator.h"
#include "generators/projectgenerator.h"
#include "generators/unix/unixmakefilegenerator.h"
#include "generators/win32/mingwmakefilegenerator.h"
#include "generators/win32/nmakemakefilegenerator.h"
#include "generators/win32/vcprojgenerator.h"
#include "generators/win32/vcxprojgenerator.h"

#include "io/zvdir.h"
#include "io/zvfileinfo.h"
#include "text/zvbytearray.h"
#include "text/zvlatin1string.h"
#include "tools/zvlist.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

MetaMakefileGenerator::GeneratorFactory testFactory = nullptr;

// The depth of the sub-project recursion; the top level's sub-projects are
// at 0.
int subdirDepth = -1;
// The canonical project files on the current recursion path: a sub-project
// among them would recurse forever.
ZvStringList recursionPath;

ZvString outputName()
{
    return Option::output.fileName();
}

// One build file to write, or one pass to merge. A null buildName marks a lone build or the glue
// entry, and write() looks at the first entry's name to learn whether there are several passes.
// The generator's project is either the meta generator's own or a pass project that has to be
// deleted with the entry.
struct BuildEntry
{
    ZvString baseName;
    ZvString buildName;
    MakefileGenerator *generator = nullptr;
};

class BuildsMetaMakefileGenerator : public MetaMakefileGenerator
{
public:
    BuildsMetaMakefileGenerator(CobbleProject *project, const ZvString &name, bool ownsProject)
        : MetaMakefileGenerator(project, name, ownsProject)
    {
    }
    // Runs before the base destructor, which may delete m_project. releaseBuilds() still needs
    // that pointer to tell pass projects from the shared one.
    ~BuildsMetaMakefileGenerator() override { releaseBuilds(); }

    bool init() override;
    int kind() const override { return 1; }
    bool write() override;

private:
    MakefileGenerator *generatorForBuild(const ProString &build);
    void checkTargetConflicts();
    void mergeVariableFromBuilds(const ProVarName &key, const BuildEntry *glue);
    void releaseBuilds();

    ZvList<BuildEntry *> m_builds;
};

// The directories and output name in force when init() made the entry, so that write() can bring
// them back later. init() adds a single entry, for the subdirs project itself; sub-projects are
// written and deleted as soon as they are read and leave no entry.
struct SubdirEntry
{
    ZvString inputDir;
    ZvString outputDir;
    ZvString outputFile;
    MetaMakefileGenerator *metaGenerator = nullptr;
    int indent = 0;
};

class SubdirsMetaMakefileGenerator : public MetaMakefileGenerator
{
public:
    SubdirsMetaMakefileGenerator(CobbleProject *project, const ZvString &name, bool ownsProject)
        : MetaMakefileGenerator(project, name, ownsProject)
    {
    }
    ~SubdirsMetaMakefileGenerator() override
    {
        for (SubdirEntry *entry : m_subdirs) {
            delete entry->metaGenerator;
            delete entry;
        }
    }

    bool init() override;
    int kind() const override { return 2; }
    bool write() override;

private:
    void readSubdir(const ProString &subdir, const ZvString &thisDir, const ZvString &savedOutputDir,
                    const ZvString &savedWorkingDir);

    ZvList<SubdirEntry *> m_subdirs;
    // Set when a sub-project is refused, or fails to read, initialise or write. The remaining
    // sub-projects are still tried; init() then answers false, and write() leaves a vcsubdirs
    // solution alone.
    bool m_hasError = false;
};

// Creates one generator per value in BUILDS, or a single one on m_project itself when BUILDS is
// empty or cannot be honoured. A second call changes nothing and answers false.
bool BuildsMetaMakefileGenerator::init()
{
    if (m_initialised)
        return false;
    m_initialised = true;
    const ProStringList builds = m_project->values(ProVarName("BUILDS"));
    bool single = builds.isEmpty();
    if (builds.size() > 1 && Option::output.fileName() == ZvLatin1String("-")) {
        warnMessage(Option::WarnLogic, "Cannot direct to stdout when using multiple BUILDS.");
        single = true;
    }
    if (!single) {
        for (const ProString &build : builds) {
            MakefileGenerator *generator = generatorForBuild(build);
            if (!generator)
                return false;
            if (!generator->supportsMultipleBuilds()) {
                warnMessage(Option::WarnLogic, "COBBLESPEC does not support multiple BUILDS.");
                // The pass project goes with its generator.
                if (generator->project() != m_project)
                    delete generator->project();
                delete generator;
                // Drops the passes collected before this one, so that the fallback below starts
                // from an empty list and adds one plain entry.
                releaseBuilds();
                single = true;
                break;
            }
            // With "debug release" the entries are named debug and release. A sole value in BUILDS
            // still gets its own evaluation, but its null name adds no suffix to the file and
            // keeps write() from adding a glue entry.
            m_builds.append(new BuildEntry{ m_name, builds.size() > 1 ? build.toString() : ZvString(), generator });
        }
        if (!single)
            return true;
    }
    MakefileGenerator *generator = MetaMakefileGenerator::createGenerator(m_project, false);
    if (!generator)
        return false;
    m_builds.append(new BuildEntry{ m_name, ZvString(), generator });
    return true;
}

// Evaluates the project file once more for one build and attaches a generator to the result. For
// the build debug, the extra CONFIG is the value of debug.CONFIG followed by debug and build_pass,
// and BUILD_NAME is debug.name, or debug when that is empty. The new project belongs to whoever
// deletes the generator and is reached through its project(); on failure it is deleted here and
// null is returned.
MakefileGenerator *BuildsMetaMakefileGenerator::generatorForBuild(const ProString &build)
{
    debugMessage(1, "Meta Generator: Parsing '%s' for build [%s].", m_project->projectFile.toLatin1().constData(),
                 build.toString().toLatin1().constData());
    const ZvString name = build.toString();
    // A copy, so the values appended next do not end up in m_project's own variable.
    ProStringList configs = m_project->values(ProVarName(name + ZvString::fromLatin1(".CONFIG")));
    configs << build << ProString("build_pass");
    const ProStringList buildName = m_project->values(ProVarName(name + ZvString::fromLatin1(".name")));

    CobbleProject *passProject = new CobbleProject;
    // The extra variables and configs have to be in place before read(), because the evaluation
    // takes place inside that call.
    passProject->extraVariables().insert(ProVarName("BUILD_PASS"), ProStringList(build));
    passProject->extraVariables().insert(ProVarName("BUILD_NAME"),
                                         buildName.isEmpty() ? ProStringList(build) : buildName);
    passProject->extraConfigs() = configs;
    if (!passProject->read(m_project->projectFile, CobbleEvaluator::LoadComplete)) {
        delete passProject;
        return nullptr;
    }
    MakefileGenerator *generator = MetaMakefileGenerator::createGenerator(passProject, false);
    if (!generator)
        delete passProject;
    return generator;
}

// Writes the entries in order, with the glue entry last, so that every pass has been written or
// merged by the time the glue file is produced. The first failure ends the loop.
bool BuildsMetaMakefileGenerator::write()
{
    BuildEntry *glue = nullptr;
    if (!m_builds.isEmpty() && !m_builds.first()->buildName.isNull() && Option::mode != Option::ModeGeneratePrl) {
        // The glue generator works on m_project, not on a pass project, and is created with noIO
        // set. If none can be created, the loop fails when it reaches this entry, after the
        // passes.
        glue = new BuildEntry{ m_name, ZvString(), MetaMakefileGenerator::createGenerator(m_project, true) };
        m_builds.append(glue);
    }
    const ZvString savedName = outputName();
    for (BuildEntry *entry : m_builds) {
        // Each entry starts from the name the caller set, not from one left behind by the entry
        // before it.
        Option::output.setFileName(savedName);
        if (!entry->generator)
            return false;
        // No file is opened in prl mode, nor for a pass whose generator supports merging while a
        // glue entry exists. With two such passes only the glue entry opens a file.
        const bool opens = Option::mode != Option::ModeGeneratePrl
                && !(entry->generator->supportsMergedBuilds() && glue && entry != glue);
        bool named = false;
        if (opens) {
            if (outputName() == ZvLatin1String("-")) {
                // named stays false on this path, so closeOutputFile() is not called for standard
                // output.
                Option::output.setFileName(ZvString());
                Option::outputDir = currentWorkingDir();
                Option::output.open(stdout, ZvIODevice::WriteOnly | ZvIODevice::Text);
            } else {
                if (outputName().isEmpty() && Option::mode == Option::ModeGenerateMakefile)
                    Option::output.setFileName(m_project->firstValue(ProVarName("COBBLE_MAKEFILE")).toString());
                // The base name app and the build Debug give "app.Debug". With an empty base name
                // the result is "Debug", without a leading dot, and with neither it is empty.
                ZvString build = entry->baseName;
                if (!entry->buildName.isEmpty()) {
                    if (!build.isEmpty())
                        build += ZvChar(u'.');
                    build += entry->buildName;
                }
                if (!entry->generator->openOutputFile(Option::output, build)) {
                    const ZvString file = outputName();
                    std::fprintf(stderr, "Failure to open file: %s\n",
                                 file.isEmpty() ? "(stdout)" : file.toLatin1().constData());
                    return false;
                }
                named = true;
            }
        }
        bool ok;
        if (entry == glue) {
            // The glue entry comes last, so the pass projects checked and merged here are
            // complete. The merge has to come before writeBuildsMakefile() for the glue generator
            // to find the joined list in its project.
            checkTargetConflicts();
            mergeVariableFromBuilds(ProVarName("COBBLE_INTERNAL_INCLUDED_FILES"), glue);
            ok = glue->generator->writeBuildsMakefile();
        } else if (glue && glue->generator && glue->generator->supportsMergedBuilds()) {
            // The pass writes (its meta files, its model) without a build
            // file of its own; the merge's answer counts.
            entry->generator->write();
            ok = glue->generator->mergeBuild(entry->generator);
        } else {
            ok = entry->generator->write();
        }
        // The file is closed after a failed write too, with ok telling closeOutputFile() which
        // case it is. Either failure stops the remaining entries.
        if (named) {
            // The build file replaces the old one only after a good write.
            if (!MakefileGenerator::closeOutputFile(Option::output, ok) || !ok)
                return false;
        } else if (!ok) {
            return false;
        }
    }
    return true;
}

// Warns when two passes would build the same target under build_all; writing goes on regardless.
// The caller has already appended the glue entry, so two passes make three entries, and the loop
// stops one short to leave the glue out.
void BuildsMetaMakefileGenerator::checkTargetConflicts()
{
    if (m_builds.size() <= 2 || !m_project->isConfigActive(ProString("build_all")))
        return;
    std::vector<std::pair<const BuildEntry *, ZvString>> targets;
    for (int i = 0; i + 1 < m_builds.size(); ++i) {
        const BuildEntry *entry = m_builds.at(i);
        if (!entry->generator)
            continue;
        const ProVarName variable = entry->generator->targetVariable();
        targets.emplace_back(entry, entry->generator->project()->firstValue(variable).toString());
    }
    // Sorting puts equal targets side by side, so comparing neighbours is enough. The targets app,
    // appd, app become app, app, appd, and the warning names the first and third builds in BUILDS
    // order because the sort is stable. Only the first conflict found is reported.
    std::stable_sort(targets.begin(), targets.end(),
                     [](const auto &a, const auto &b) { return a.second < b.second; });
    for (size_t i = 1; i < targets.size(); ++i) {
        if (targets[i - 1].second == targets[i].second) {
            warnMessage(Option::WarnLogic, "Targets of builds '%s' and '%s' conflict: %s.",
                        targets[i - 1].first->buildName.toLatin1().constData(),
                        targets[i].first->buildName.toLatin1().constData(),
                        targets[i].second.toLatin1().constData());
            return;
        }
    }
}

// Adds the passes' values to the glue project's own and drops repeats. If the glue has a and b,
// and the passes have b, c and c, the variable ends up with a, b and c.
void BuildsMetaMakefileGenerator::mergeVariableFromBuilds(const ProVarName &key, const BuildEntry *glue)
{
    if (!glue->generator)
        return;
    ProStringList &values = glue->generator->project()->values(key);
    for (const BuildEntry *entry : m_builds) {
        if (entry != glue && entry->generator)
            values += entry->generator->project()->values(key);
    }
    values.removeDuplicates();
}

// Deletes the entries with their generators and pass projects. A project equal to m_project is
// spared: it belongs to the base class or its caller, and init() goes on using it after dropping
// the passes. The project is fetched through the generator, so the generator has to be deleted
// after it.
void BuildsMetaMakefileGenerator::releaseBuilds()
{
    for (BuildEntry *entry : m_builds) {
        if (entry->generator) {
            if (entry->generator->project() != m_project)
                delete entry->generator->project();
            delete entry->generator;
        }
        delete entry;
    }
    m_builds.clear();
}

// Reads and writes the sub-projects when recursion is on, then prepares this project's own build
// file. The result reports the errors met among the sub-projects.
bool SubdirsMetaMakefileGenerator::init()
{
    if (m_initialised)
        return false;
    m_initialised = true;
    m_hasError = false;
    const bool recurse = Option::recursive && !m_project->isConfigActive(ProString("dont_recurse"));
    if (recurse) {
        const ZvString savedOutputDir = Option::outputDir;
        const ZvString savedOutput = outputName();
        const ZvString savedWorkingDir = currentWorkingDir();
        ZvString thisDir = savedWorkingDir;
        // The trailing slash lets readSubdir() compare whole path components: "/src/" is no prefix
        // of "/src2/lib", while "/src" would be.
        if (!thisDir.endsWith(ZvChar(u'/')))
            thisDir += ZvChar(u'/');
        const ProStringList subdirs = m_project->values(ProVarName("SUBDIRS"));
        const ZvString own = ZvFileInfo(ZvDir(savedWorkingDir).absoluteFilePath(m_project->projectFile))
                                     .canonicalFilePath();
        // Added before the loop and removed after it, so the list holds only this project and
        // those above it. Two siblings may therefore name the same file; only a project that leads
        // back to itself is refused.
        recursionPath.append(own);
        ++subdirDepth;
        for (const ProString &subdir : subdirs)
            readSubdir(subdir, thisDir, savedOutputDir, savedWorkingDir);
        --subdirDepth;
        recursionPath.removeAt(recursionPath.size() - 1);
        Option::output.setFileName(savedOutput);
        Option::outputDir = savedOutputDir;
        setCurrentWorkingDir(savedWorkingDir);
    }

    SubdirEntry *self = new SubdirEntry;
    self->inputDir = currentWorkingDir();
    self->outputDir = Option::outputDir;
    const ZvString output = outputName();
    // When recursing with a directory as the output, the name stays empty and, in makefile mode,
    // write() takes it from COBBLE_MAKEFILE. Otherwise the given name is kept as it is.
    if (!recurse || !(output.endsWith(Option::dirSeparator) || ZvFileInfo(output).isDir()))
        self->outputFile = output;
    // Built without ownership, because m_project stays with this object or its caller and must not
    // be deleted twice.
    self->metaGenerator = new BuildsMetaMakefileGenerator(m_project, m_name, false);
    self->metaGenerator->init();
    m_subdirs.append(self);
    return !m_hasError;
}

// Resolves one SUBDIRS value to a project file, evaluates it, writes its output and frees it
// before the next sibling is read. Global directories and the output name are back at their saved
// values when it returns.
void SubdirsMetaMakefileGenerator::readSubdir(const ProString &subdir, const ZvString &thisDir,
                                              const ZvString &savedOutputDir, const ZvString &savedWorkingDir)
{
    const int indent = subdirDepth;
    const ZvString name = subdir.toString();
    ZvFileInfo info(name);
    const ProVarName fileVar(name + ZvString::fromLatin1(".file"));
    const ProVarName subdirVar(name + ZvString::fromLatin1(".subdir"));
    if (!m_project->isEmpty(fileVar))
        info = ZvFileInfo(m_project->firstValue(fileVar).toString());
    else if (!m_project->isEmpty(subdirVar))
        info = ZvFileInfo(m_project->firstValue(subdirVar).toString());
    ZvString subName;
    // A directory stands for the project file named after it: lib/core becomes lib/core/core with
    // the project extension, and subName stays null. For a file, the base name is kept and later
    // passed to openOutputFile() as part of the build name.
    if (info.isDir())
        info = ZvFileInfo(info.filePath() + ZvString(ZvChar(u'/')) + info.fileName() + Option::proExtension);
    else
        subName = info.baseName();
    // An absolute path below the current project is made relative, since only relative ones are
    // mirrored into a separate output directory further down. With thisDir "/src/", the path
    // /src/lib/lib.pro becomes lib/lib.pro.
    if (!info.isRelative() && info.filePath().startsWith(thisDir))
        info = ZvFileInfo(info.filePath().mid(thisDir.size()));

    const ZvString canonical = info.canonicalFilePath();
    const char *refusal = nullptr;
    if (!canonical.isEmpty() && recursionPath.contains(canonical))
        refusal = "already being read";
    else if (indent >= MaxSubdirDepth)
        refusal = "nested more than 64 levels";
    // The depth starts at 0, so levels 0 to 63 are entered and level 64 is refused. Nothing global
    // has been changed yet, so this return has nothing to restore.
    if (refusal) {
        const ZvString shown = canonical.isEmpty() ? info.absoluteFilePath() : canonical;
        std::fprintf(stderr, "Project file(%s) not recursed: %s\n", shown.toLatin1().constData(), refusal);
        m_hasError = true;
        return;
    }

    CobbleProject *project = new CobbleProject;
    const ZvString inputDir = info.absolutePath();
    ZvString outputDir;
    std::fputs(std::string(size_t(indent), ' ').c_str(), stdout);
    // With sources in /src and output in /build, lib/lib.pro is written to /build/lib, and a
    // project file directly in /src to /build. An absolute path, or a build inside the source
    // tree, puts the output beside the sub-project's file.
    if (info.isRelative() && savedOutputDir != savedWorkingDir) {
        outputDir = savedOutputDir;
        if (info.path() != ZvLatin1String("."))
            outputDir += ZvChar(u'/') + info.path();
        std::printf("Reading %s [%s]\n", info.absoluteFilePath().toLatin1().constData(),
                    outputDir.toLatin1().constData());
    } else {
        outputDir = inputDir;
        std::printf("Reading %s\n", info.absoluteFilePath().toLatin1().constData());
    }
    // Both directories have to be set before read(), which resolves the file name against the
    // first and passes the second to the evaluator. From here on only info.fileName() is used, as
    // a relative path would now resolve against the new directory.
    setCurrentWorkingDir(inputDir);
    Option::outputDir = outputDir;
    const bool read = project->read(info.fileName(), CobbleEvaluator::LoadComplete);
    const ProVarName failedName("COBBLE_FAILED_REQUIREMENTS");
    if (!project->isEmpty(failedName)) {
        std::fprintf(stderr, "Project file(%s) not recursed because all requirements not met:\n\t%s\n",
                     info.fileName().toLatin1().constData(),
                     project->values(failedName).join(ZvChar(u' ')).toLatin1().constData());
        // Unmet requirements skip the sub-project without counting as an error. No meta generator
        // has taken the project over yet, so it is deleted here.
        delete project;
    } else {
        if (!read)
            m_hasError = true;
        bool ok = true;
        // For a nested subdirs project this call recurses through init(), so the deeper levels are
        // written before the write() below. The meta generator takes ownership of the project.
        MetaMakefileGenerator *meta = createForProject(project, subName, true, &ok);
        if (!ok)
            m_hasError = true;
        const ZvString rememberedOutput = outputName();
        // Cleared so that the sub-project does not write to the file name given for the top level.
        Option::output.setFileName(ZvString());
        if (!meta->write())
            m_hasError = true;
        delete meta;
        clearRegisteredCaches();
        Option::output.setFileName(rememberedOutput);
    }
    // The next sibling's relative path is resolved against this directory again.
    Option::outputDir = savedOutputDir;
    setCurrentWorkingDir(savedWorkingDir);
}

bool SubdirsMetaMakefileGenerator::write()
{
    const ZvString savedWorkingDir = currentWorkingDir();
    const ZvString savedOutput = outputName();
    const ZvString savedOutputDir = Option::outputDir;
    // A solution lists the projects it finds written: after a sub-project
    // failed, one collected now would drop it, so the old one stays.
    if (m_hasError && m_project->firstValue(ProVarName("TEMPLATE")) == "vcsubdirs")
        return true;
    for (SubdirEntry *entry : m_subdirs) {
        setCurrentWorkingDir(entry->inputDir);
        // Made absolute after the directory change, so a relative output directory counts from the
        // entry's input directory.
        Option::outputDir = ZvFileInfo(entry->outputDir).absoluteFilePath();
        Option::output.setFileName(entry->outputFile);
        if (!entry->metaGenerator->write())
            return false;
        setCurrentWorkingDir(savedWorkingDir);
        Option::output.setFileName(savedOutput);
        Option::outputDir = savedOutputDir;
    }
    return true;
}

} // namespace

MetaMakefileGenerator::MetaMakefileGenerator(CobbleProject *project, const ZvString &name, bool ownsProject)
    : m_project(project), m_ownsProject(ownsProject), m_name(name)
{
}

// The entries, which may point at the project, are gone by now.
MetaMakefileGenerator::~MetaMakefileGenerator()
{
    if (m_ownsProject)
        delete m_project;
}

void MetaMakefileGenerator::setGeneratorFactoryForTesting(GeneratorFactory factory)
{
    testFactory = factory;
}

MetaMakefileGenerator *MetaMakefileGenerator::createForProject(CobbleProject *project, const ZvString &name,
                                                               bool ownsProject, bool *success)
{
    // Runs before the choice below and before init(), which may already start evaluating further
    // projects.
    Option::readExtensionSettings(project);
    MetaMakefileGenerator *meta;
    if ((Option::mode == Option::ModeGenerateMakefile || Option::mode == Option::ModeGeneratePrl)
        && project->firstValue(ProVarName("TEMPLATE")).toString().endsWith(ZvLatin1String("subdirs")))
        meta = new SubdirsMetaMakefileGenerator(project, name, ownsProject);
    else
        meta = new BuildsMetaMakefileGenerator(project, name, ownsProject);
    // init() is virtual, so it is called on the finished object and not from the base constructor.
    // The object is returned even when init() fails, and the caller has to delete it.
    const bool ok = meta->init();
    if (success)
        *success = ok;
    return meta;
}

// Picks the build-file generator for the current mode and project. On a null return the project
// remains the caller's to delete.
MakefileGenerator *MetaMakefileGenerator::createGenerator(CobbleProject *project, bool noIO)
{
    // Repeated here because a pass project comes straight from generatorForBuild() and has not
    // been through createForProject().
    Option::readExtensionSettings(project);
    MakefileGenerator *generator = nullptr;
    if (Option::mode == Option::ModeGenerateProject) {
        generator = new ProjectGenerator;
    } else {
        const ZvString kind = project->firstValue(ProVarName("MAKEFILE_GENERATOR")).toString();
        if (kind.isEmpty()) {
            std::fprintf(stderr,
                         "MAKEFILE_GENERATOR variable not set as a result of parsing : %s. Possibly cobble was not "
                         "able to find files included using \"include(..)\" - enable cobble debugging to "
                         "investigate more.\n",
                         project->projectFile.toLatin1().constData());
            return nullptr;
        }
        // A template such as vcapp selects the project-file generators for MSVC.NET and MSBUILD;
        // with other templates both kinds give the nmake generator.
        const bool vc = project->firstValue(ProVarName("TEMPLATE")).toString().startsWith(ZvLatin1String("vc"));
        if (testFactory)
            generator = testFactory(kind);
        if (generator)
            ;
        else if (kind == ZvLatin1String("UNIX"))
            generator = new UnixMakefileGenerator;
        else if (kind == ZvLatin1String("MINGW"))
            generator = new MingwMakefileGenerator;
        else if (kind == ZvLatin1String("PROJECTBUILDER") || kind == ZvLatin1String("XCODE"))
            generator = new ProjectBuilderMakefileGenerator;
        else if (kind == ZvLatin1String("MSVC.NET"))
            generator = vc ? static_cast<MakefileGenerator *>(new VcprojGenerator) : new NmakeMakefileGenerator;
        else if (kind == ZvLatin1String("MSBUILD"))
            generator = vc ? static_cast<MakefileGenerator *>(new VcxprojGenerator) : new NmakeMakefileGenerator;
        if (!generator) {
            std::fprintf(stderr, "Unknown generator specified: %s\n", kind.toLatin1().constData());
            return nullptr;
        }
        generator->setNoIO(noIO);
    }
    // Attaching does not hand over ownership: releaseBuilds() deletes the project separately, and
    // only when it is a pass project.
    generator->attachProject(project);
    return generator;
}
