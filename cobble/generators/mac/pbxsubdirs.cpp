// project.pbxproj of a "subdirs" project: references to the Xcode projects
// of the application and library sub-projects (through nested "subdirs"
// projects too), in groups after their directories, and two build
// configurations. Each sub-project is read in its own directory to learn
// its template and target.
#include "generators/mac/projectbuildermakefilegenerator.h"

#include "driver/cobbledriver.h"
#include "driver/cobbleproject.h"
#include "driver/metamakefile.h"
#include "driver/option.h"

#include "library/cobbleglobals.h"

#include "io/zvdir.h"
#include "io/zvfileinfo.h"
#include "serialization/zvtextstream.h"
#include "tools/zvmap.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Short form for the many literals below. The text is taken as Latin-1, one character for each
// byte.
ZvString l1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// Indents for the objects table: an object's key stands at two tabs, its settings at three, and
// members of a list or nested table at four.
const char *const tab2 = "\t\t";
const char *const tab3 = "\t\t\t";

// One project whose SUBDIRS are read; the list grows while it is walked.
struct ZvSubprojectEntry
{
    // Borrowed: the generator's own project for the first entry, otherwise the object held in
    // owned.
    CobbleProject *project;
    // Directory of this project's file, put before relative SUBDIRS paths. Empty for the top
    // project, whose paths already count from the working directory.
    ZvString prefix;
    // Keeps a nested project alive until the walk is over; stays null for the top project, which
    // belongs to the generator.
    std::unique_ptr<CobbleProject> owned;
    // Canonical project files from the top project down to this one.
    ZvStringList ancestors;
};

// The process's directory and the driver's output directory, as they were
// when the guard was made, are back when it goes.
class ZvDirectoriesGuard
{
public:
    // Both values are taken at construction, so the guard has to be made before either directory
    // is changed.
    ZvDirectoriesGuard() : m_workingDir(currentWorkingDir()), m_outputDir(Option::outputDir) {}
    ~ZvDirectoriesGuard() { restore(); }
    // Can be called ahead of the destructor, for exits that run no destructors. A second call only
    // sets the same values again.
    void restore()
    {
        setCurrentWorkingDir(m_workingDir);
        Option::outputDir = m_outputDir;
    }

private:
    ZvString m_workingDir;
    ZvString m_outputDir;
};

} // namespace

// Walks the "subdirs" projects as a work list and writes the objects of each application or
// library as it is found. Groups are only gathered meanwhile, because a later sub-project may
// still add children to them, and are written after the walk. Lists needed near the end of the
// file are kept as COBBLE_... variables of the top project; they are appended to and not cleared
// here.
bool ProjectBuilderMakefileGenerator::writeSubdirsProject(ZvTextStream &t)
{
    CobbleProject *top = project();
    // The first line declares the file to be UTF-8. The stream itself carries one byte per unit;
    // writeMakefile converts the finished text afterwards, which makes the declaration true.
    t << "// !$*UTF8*$!\n{\n";
    t << "\t" << writeSetting(l1("archiveVersion"), "1", WriteUnquoted) << ";\n";
    t << "\tclasses = {\n\t};\n";
    t << "\t" << writeSetting(l1("objectVersion"), ZvString::number(objectVersion()), WriteUnquoted) << ";\n";
    t << "\tobjects = {\n";

    // Splits file paths and also joins the descriptive texts of groups, so a group's text reads
    // like a path.
    const ZvString sep = Option::dirSeparator;
    // Child keys of each group, by the group's descriptive text and not by its key: the text is
    // needed later to work out the displayed name.
    ZvMap<ZvString, ProStringList> groups;
    // One reference per bundle, one entry per "subdirs" project file.
    ZvHash<ZvString, bool> referenced;
    ZvHash<ZvString, bool> entered;
    // Entries are held by pointer, so that entry and ep in the loop below stay valid when
    // push_back moves the vector's storage.
    std::vector<std::unique_ptr<ZvSubprojectEntry>> entries;
    {
        auto first = std::make_unique<ZvSubprojectEntry>();
        first->project = top;
        // The top project is its own first ancestor and counts as entered, so a sub-project that
        // leads back to it is recognised.
        first->ancestors.append(ZvFileInfo(top->projectFile).canonicalFilePath());
        entered.insert(first->ancestors.first(), true);
        entries.push_back(std::move(first));
    }
    // Goes by index and asks for the size each time, since the body appends entries and that may
    // invalidate iterators.
    for (size_t index = 0; index < entries.size(); ++index) {
        ZvSubprojectEntry *entry = entries[index].get();
        CobbleProject *ep = entry->project;
        const ProStringList subdirs = ep->values(ProVarName("SUBDIRS"));
        for (const ProString &value : subdirs) {
            const ZvString v = value.toString();
            ZvString s = v;
            // A SUBDIRS value may be a path or just a name whose .file or .subdir variable gives
            // the path; .file wins when both are set. With SUBDIRS = core and core.subdir =
            // src/core, s becomes src/core.
            if (!ep->isEmpty(ProVarName(v + l1(".file"))))
                s = ep->firstValue(ProVarName(v + l1(".file"))).toString();
            else if (!ep->isEmpty(ProVarName(v + l1(".subdir"))))
                s = ep->firstValue(ProVarName(v + l1(".subdir"))).toString();
            // A nested project's paths count from its own directory, but the process is back in
            // the starting directory here. If libs/libs.pro lists core, the prefix libs makes it
            // libs/core.
            if (fileInfoCached(s).isRelative() && !entry->prefix.isEmpty())
                s = entry->prefix + (entry->prefix.endsWith(sep) ? ZvString() : sep) + s;
            s = Option::fixPathString(s, Option::FixEnvVars | Option::FixPathCanonicalize
                                                 | Option::FixPathToNormalSeparators);
            ZvFileInfo info = fileInfoCached(s);
            // A path that does not exist is passed over without a message, and the other
            // sub-projects are still handled.
            if (!info.exists())
                continue;
            ZvString file = s;
            if (info.isDir()) {
                // The directory's whole last name, as the driver reads it: a
                // dotted my.tools holds my.tools.pro.
                file = s + (s.endsWith(sep) ? ZvString() : sep) + info.fileName() + Option::proExtension;
                info = fileInfoCached(file);
            }
            // Splits libs/core/core.pro into the directory libs/core and the name core.pro.
            // Without a separator the file lies in the current directory: dir stays empty and no
            // change of directory is tried.
            const int slash = file.lastIndexOf(sep);
            const ZvString dir = slash < 0 ? ZvString() : file.left(slash);
            const ZvString name = slash < 0 ? file : file.mid(slash + sep.size());
            // Made anew for every sub-project, so each continue below also puts the directories
            // back. Otherwise the next relative path would be looked up from inside the previous
            // sub-project.
            ZvDirectoriesGuard guard;
            if (!dir.isEmpty() && !setCurrentWorkingDir(dir)) {
                // Reading the bare name here would read another project.
                std::fprintf(stderr, "Cannot find directory: %s\n", dir.toLatin1().constData());
                continue;
            }
            // Has to follow the change of directory: it maps the sub-project's directory to its
            // build directory, where its bundle is looked for below. Without globals the two are
            // the same.
            Option::outputDir = Option::globals ? Option::globals->buildPathFor(currentWorkingDir()) : currentWorkingDir();
            auto sub = std::make_unique<CobbleProject>();
            if (!sub->read(name, CobbleEvaluator::LoadComplete))
                continue;
            const ZvString templ = sub->firstValue(ProVarName("TEMPLATE")).toString();
            if (templ == ZvLatin1String("subdirs")) {
                // The bare name resolves only while the working directory is the sub-project's.
                // The canonical path gives one identity to a file reached by different routes.
                const ZvString canonical = ZvFileInfo(name).canonicalFilePath();
                const char *refusal = nullptr;
                // Must come before the test of entered, which holds every ancestor too and would
                // silently skip a cycle. If a lists b and b lists a, the run ends here; if b and c
                // both list d, d is no ancestor of itself and is merely skipped the second time.
                if (entry->ancestors.contains(canonical))
                    refusal = "already being read";
                else if (entry->ancestors.size() > MetaMakefileGenerator::MaxSubdirDepth)
                    refusal = "nested more than 64 levels";
                if (refusal) {
                    // A cycle would grow the list until memory runs out.
                    std::fprintf(stderr, "Project file(%s) not recursed: %s\n", canonical.toLatin1().constData(),
                                 refusal);
                    // std::exit does not run the destructors of local objects, so the guard has to
                    // be told to restore.
                    guard.restore();
                    std::fflush(stderr);
                    std::exit(3);
                }
                if (entered.contains(canonical))
                    continue;
                entered.insert(canonical, true);
                auto next = std::make_unique<ZvSubprojectEntry>();
                // sub goes at the end of this pass, while the entry is read in a later one, so the
                // entry needs a project of its own.
                next->owned = std::make_unique<CobbleProject>(sub.get());
                next->project = next->owned.get();
                // Becomes the base of the nested project's own relative paths when its turn comes.
                next->prefix = dir;
                next->ancestors = entry->ancestors;
                next->ancestors.append(canonical);
                entries.push_back(std::move(next));
                entry = entries[index].get();
                ep = entry->project;
            } else if (templ == ZvLatin1String("app") || templ == ZvLatin1String("lib")) {
                const ZvString target = sub->firstValue(ProVarName("TARGET")).toString();
                // Full path of the sub-project's bundle: output directory /build/core and target
                // core give /build/core/core.xcodeproj. All keys of this sub-project are made from
                // this text.
                const ZvString P = Option::outputDir + sep + target + l1(".xcodeproj");
                // Only a bundle already on disk is referenced, so the sub-projects' own Xcode
                // projects have to be generated before this one.
                if (!fileInfoCached(P).exists()) {
                    warnMessage(Option::WarnLogic, "Ignored (not found) '%s'", P.toLatin1().constData());
                    continue;
                }
                // Two SUBDIRS entries can lead to the same bundle; writing it again would repeat
                // objects under the same keys.
                if (referenced.contains(P))
                    continue;
                referenced.insert(P, true);
                // Read again at the end for projectReferences, which rebuilds the keys from the
                // same path.
                top->values(ProVarName("COBBLE_PBX_SUBDIRS")).append(ProString(P));
                const ZvString K = objectKey(P + l1("_PROJECTREF"));
                bool atRoot = true;
                // CONFIG flat leaves every reference directly in the root group.
                if (!top->isConfigActive(l1("flat"))) {
                    const ZvString rel = fixifyPath(currentWorkingDir(), PathFixToProject | PathFixRelative | PathFixFromOutput,
                                                    true);
                    // Groups are made only for a path of at least two parts; a sub-project
                    // directly below the top one stays at the root. For tools/gen, the root gets
                    // the group tools, tools gets gen, and gen gets the reference.
                    if (ZvDir::isRelativePath(rel) && rel.contains(sep)) {
                        atRoot = false;
                        ZvString g = l1("COBBLE_SUBDIR_PBX_HEIR_GROUP");
                        const ZvStringList parts = rel.split(sep, Vela::KeepEmptyParts);
                        for (int i = 0; i < parts.size(); ++i) {
                            const ZvString next = g + sep + parts.at(i);
                            const ProString nk(objectKey(next));
                            if (i == 0) {
                                // The root lists a first-level group once. This relies on the map
                                // entry made at the end of the pass, so the test has to come
                                // before it.
                                if (!groups.contains(next))
                                    top->values(ProVarName("COBBLE_SUBDIR_PBX_GROUPS")).append(nk);
                            } else if (!groups[g].contains(nk)) {
                                // Sub-projects in tools/gen and tools/fmt/x share the group tools;
                                // the test above keeps a shared child from being listed twice.
                                groups[g].append(nk);
                            }
                            // Done for its side effect: the lookup creates an empty entry, which
                            // marks the group as known and gets it written below.
                            groups[next];
                            g = next;
                        }
                        groups[g].append(ProString(K));
                    }
                }
                if (atRoot)
                    top->values(ProVarName("COBBLE_SUBDIR_PBX_GROUPS")).append(ProString(K));
                const bool app = templ == ZvLatin1String("app");
                // Four objects follow, tied together by keys: the reference to the bundle, a proxy
                // for its product, the container proxy that the product's remoteRef names and that
                // points back to the bundle through containerPortal, and the product group used by
                // projectReferences.
                t << tab2 << bareOrQuoted(K) << " = {\n";
                t << tab3 << writeSetting(l1("isa"), "PBXFileReference", WriteUnquoted) << ";\n";
                t << tab3 << writeSetting(l1("lastKnownFileType"), "wrapper.pb-project") << ";\n";
                t << tab3 << writeSetting(l1("name"), target + l1(".xcodeproj")) << ";\n";
                t << tab3 << writeSetting(l1("path"), P) << ";\n";
                t << tab3 << writeSetting(l1("sourceTree"), "<absolute>") << ";\n";
                t << tab2 << "};\n";
                t << tab2 << bareOrQuoted(objectKey(P + l1("_WRAPPER"))) << " = {\n";
                t << tab3 << writeSetting(l1("isa"), "PBXReferenceProxy", WriteUnquoted) << ";\n";
                t << tab3 << writeSetting(l1("fileType"), app ? "wrapper.application" : "compiled.mach-o.dylib") << ";\n";
                t << tab3 << writeSetting(l1("path"), target + (app ? l1(".app") : l1(".dylib"))) << ";\n";
                t << tab3 << writeSetting(l1("remoteRef"), objectKey(P + l1("_WRAPPERREF"))) << ";\n";
                t << tab3 << writeSetting(l1("sourceTree"), "BUILT_PRODUCTS_DIR", WriteUnquoted) << ";\n";
                t << tab2 << "};\n";
                t << tab2 << bareOrQuoted(objectKey(P + l1("_WRAPPERREF"))) << " = {\n";
                t << tab3 << writeSetting(l1("containerPortal"), K) << ";\n";
                t << tab3 << writeSetting(l1("isa"), "PBXContainerItemProxy", WriteUnquoted) << ";\n";
                t << tab3 << writeSetting(l1("proxyType"), "2") << ";\n";
                t << tab3 << writeSetting(l1("remoteGlobalIDString"), objectKey(P + l1("COBBLE_PBX_REFERENCE!!!")))
                  << ";\n";
                t << tab3 << writeSetting(l1("remoteInfo"), target) << ";\n";
                t << tab2 << "};\n";
                t << tab2 << bareOrQuoted(objectKey(P + l1("_PRODUCTGROUP"))) << " = {\n";
                t << tab3 << writeSetting(l1("children"), top->values(ProVarName(P + l1("_WRAPPER"))), WriteAsList, 4)
                  << ";\n";
                t << tab3 << writeSetting(l1("isa"), "PBXGroup", WriteUnquoted) << ";\n";
                t << tab3 << writeSetting(l1("name"), "Products") << ";\n";
                t << tab3 << writeSetting(l1("sourceTree"), "<group>") << ";\n";
                t << tab2 << "};\n";
            }
        }
    }

    // The key is hashed from the whole text, the name is its last part: a text ending in
    // /tools/gen is shown as gen, and equal last names in different directories stay separate
    // groups.
    for (auto it = groups.constBegin(); it != groups.constEnd(); ++it) {
        const ZvString &text = it.key();
        const int last = text.lastIndexOf(sep);
        t << tab2 << bareOrQuoted(objectKey(text)) << " = {\n";
        t << tab3 << writeSetting(l1("isa"), "PBXGroup", WriteUnquoted) << ";\n";
        t << tab3 << writeSetting(l1("children"), it.value(), WriteAsList, 4) << ";\n";
        t << tab3 << writeSetting(l1("name"), last < 0 ? text : text.mid(last + sep.size())) << ";\n";
        t << tab3 << writeSetting(l1("sourceTree"), "<group>") << ";\n";
        t << tab2 << "};\n";
    }

    ZvString defaultName;
    const bool debugConfig = top->isConfigActive(l1("debug"));
    for (const char *configName : { "Debug", "Release" }) {
        const ZvString configuration = l1(configName);
        ZvMap<ZvString, ZvString> settings;
        if (top->isConfigActive(l1("sdk")) && !top->isEmpty(ProVarName("COBBLE_MAC_SDK")))
            settings.insert(l1("SDKROOT"), top->firstValue(ProVarName("COBBLE_MAC_SDK")).toString());
        // Walks a copy, because the body asks the same project for other variables through
        // values(), which gives access to the stored lists.
        for (const ProString &entry : ProStringList(top->values(ProVarName("COBBLE_MAC_XCODE_SETTINGS")))) {
            const ZvString e = entry.toString();
            const ProVarName build(e + l1(".build"));
            // An entry without .build goes into both configurations. With .build = release it is
            // left out of Debug; case does not matter.
            if (!top->isEmpty(build) && top->firstValue(build).toString().toLower() != configuration.toLower())
                continue;
            // Several values become one text, joined by the driver's field separator. The setting
            // is called after .name, or after the entry itself when that is unset.
            const ZvString value =
                    top->values(ProVarName(e + l1(".value"))).join(ZvChar(char16_t(Option::fieldSeparator)));
            const ProVarName nameVar(e + l1(".name"));
            settings.insert(top->isEmpty(nameVar) ? e : top->firstValue(nameVar).toString(), value);
        }
        // Exactly one of the two passes matches, so defaultName is never empty after the loop:
        // Debug when CONFIG has debug, otherwise Release.
        if ((debugConfig && configuration == ZvLatin1String("Debug"))
            || (!debugConfig && configuration == ZvLatin1String("Release")))
            defaultName = configuration;
        const ZvString key = objectKey(l1("COBBLE_SUBDIR_PBX_BUILDCONFIG_") + configuration);
        // Collected for the configuration list below, which therefore has to be written after this
        // loop.
        top->values(ProVarName("COBBLE_SUBDIR_PBX_BUILDCONFIGS")).append(ProString(key));
        t << tab2 << bareOrQuoted(key) << " = {\n";
        t << tab3 << writeSetting(l1("isa"), "XCBuildConfiguration", WriteUnquoted) << ";\n";
        t << tab3 << "buildSettings = {\n";
        for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
            t << "\t\t\t\t" << writeSetting(it.key(), it.value()) << ";\n";
        t << tab3 << "};\n";
        t << tab3 << writeSetting(l1("name"), configuration) << ";\n";
        t << tab2 << "};\n";
    }
    const ZvString listKey = objectKey(l1("COBBLE_SUBDIR_PBX_BUILDCONFIG_LIST"));
    t << tab2 << bareOrQuoted(listKey) << " = {\n";
    t << tab3 << writeSetting(l1("isa"), "XCConfigurationList", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("buildConfigurations"), top->values(ProVarName("COBBLE_SUBDIR_PBX_BUILDCONFIGS")),
                              WriteAsList, 4)
      << ";\n";
    t << tab3 << writeSetting(l1("defaultConfigurationIsVisible"), "0", WriteUnquoted) << ";\n";
    // Quoted where needed by bareOrQuoted, hence WriteUnquoted, so that no second pair of quotes
    // is added.
    t << tab3 << writeSetting(l1("defaultConfigurationName"), bareOrQuoted(defaultName), WriteUnquoted) << ";\n";
    t << tab2 << "};\n";
    const ZvString rootGroup = objectKey(l1("COBBLE_SUBDIR_PBX_ROOT_GROUP"));
    // Its children are the first-level groups and the references that were given no group, in the
    // order the walk met them.
    t << tab2 << bareOrQuoted(rootGroup) << " = {\n";
    t << tab3 << writeSetting(l1("children"), top->values(ProVarName("COBBLE_SUBDIR_PBX_GROUPS")), WriteAsList, 4)
      << ";\n";
    t << tab3 << writeSetting(l1("isa"), "PBXGroup", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("sourceTree"), "<group>") << ";\n";
    t << tab2 << "};\n";
    const ZvString root = objectKey(l1("COBBLE_SUBDIR_PBX_ROOT"));
    t << tab2 << bareOrQuoted(root) << " = {\n";
    t << tab3 << "buildSettings = {\n";
    t << tab3 << "};\n";
    t << tab3 << writeSetting(l1("buildStyles"), top->values(ProVarName("COBBLE_SUBDIR_PBX_BUILDSTYLES")), WriteAsList, 4)
      << ";\n";
    t << tab3 << writeSetting(l1("isa"), "PBXProject", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("mainGroup"), rootGroup) << ";\n";
    t << tab3 << writeSetting(l1("projectDirPath"), ProStringList()) << ";\n";
    t << tab3 << writeSetting(l1("buildConfigurationList"), listKey) << ";\n";
    t << tab3 << "projectReferences = (\n";
    // Pairs each bundle's product group with its file reference. The texts must match those used
    // in the walk letter for letter, or the keys would name no object.
    for (const ProString &P : top->values(ProVarName("COBBLE_PBX_SUBDIRS"))) {
        t << "\t\t\t\t{\n";
        t << "\t\t\t\t\t" << writeSetting(l1("ProductGroup"), objectKey(P.toString() + l1("_PRODUCTGROUP"))) << ";\n";
        t << "\t\t\t\t\t" << writeSetting(l1("ProjectRef"), objectKey(P.toString() + l1("_PROJECTREF"))) << ";\n";
        t << "\t\t\t\t},\n";
    }
    t << tab3 << ");\n";
    // The project has no targets of its own; it only refers to other projects.
    t << tab3 << writeSetting(l1("targets"), ProStringList(), WriteAsList, 4) << ";\n";
    t << tab2 << "};\n";
    t << "\t};\n";
    t << "\t" << writeSetting(l1("rootObject"), root) << ";\n";
    t << "}\n";
    // Skipped sub-projects do not count as failure. The text is complete at this point, and
    // writeMakefile goes on to check and store it.
    return true;
}
