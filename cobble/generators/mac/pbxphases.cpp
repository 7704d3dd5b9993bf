// The build phases of project.pbxproj: the helper makefiles that Xcode runs
// through make before the target (regeneration, extra compilers,
// sub-libraries), "Compile Sources", the libraries and frameworks found on
// disk, the scripts around linking, the copy to DESTDIR and bundle data.
#include "generators/mac/projectbuildermakefilegenerator.h"

#include "driver/cobblemetainfo.h"
#include "driver/cobbleproject.h"
#include "driver/option.h"
#include "generators/makefilenames.h"

#include "library/ioutils.h"

#include "io/zvdir.h"
#include "io/zvfileinfo.h"
#include "io/zvreplacingwriter.h"
#include "serialization/zvtextstream.h"
#include "tools/zvmap.h"
#include "tools/zvset.h"

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

ZvString l1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// An object opens and closes at two tabs and its fields stand at three; the writers below share
// these so that their objects line up.
const char *const tab2 = "\t\t";
const char *const tab3 = "\t\t\t";

ZvString firstOf(CobbleProject *p, const char *name)
{
    return p->firstValue(ProVarName(name)).toString();
}

// Tells an empty variable from a filled one; the phases use it to leave out objects that would
// have nothing to hold.
bool hasValue(CobbleProject *p, const char *name)
{
    return !p->isEmpty(ProVarName(name));
}

// The write functions hand results to each other through project variables: one appends an object
// key or a directory here and a later one reads the list back. The value goes to the end, with no
// check for duplicates, so a caller that needs unique entries asks listed() first.
void append(CobbleProject *p, const char *name, const ZvString &value)
{
    p->values(ProVarName(name)).append(ProString(value));
}

bool listed(CobbleProject *p, const char *name, const ZvString &value)
{
    return p->values(ProVarName(name)).contains(ProString(value));
}

// Environment references expanded, cleaned, with "/" separators.
ZvString normalised(const ZvString &path)
{
    return Option::fixPathString(path, Option::FixEnvVars | Option::FixPathCanonicalize
                                               | Option::FixPathToNormalSeparators);
}

} // namespace

// Runs one of the write...Body methods into memory and stages the bytes under the helper's path in
// the bundle directory. Nothing reaches the disk here; writeStagedFiles does that later. The body
// runs even when no files are to be written, because it can have effects beyond its text:
// writePreprocessBody fills the input and output lists that its phase needs.
void ProjectBuilderMakefileGenerator::stageHelperMakefile(const char *fileName,
                                                          void (ProjectBuilderMakefileGenerator::*body)(ZvTextStream &))
{
    const ZvString path = projectBundleDir + Option::dirSeparator + l1(fileName);
    ZvByteArray contents;
    helperMakefileMode = true;
    debugMessage(1, "pbuilder: Creating file: %s", path.toLatin1().constData());
    // A value refused here is refused for the helper, not for the project.
    const ZvString refusalFile = zvRefusalFile();
    // Set for the time of the body and put back after it, as helperMakefileMode is; a body that
    // left early would leave both switched for whatever is generated next.
    zvSetRefusalFile(path);
    {
        ZvTextStream t(&contents, ZvIODevice::WriteOnly);
        (this->*body)(t);
        // The stream may still hold text of its own, so it is flushed before contents is used
        // below.
        t.flush();
    }
    zvSetRefusalFile(refusalFile);
    helperMakefileMode = false;
    // Leaves after the state is restored and the body has run, so a run without output differs
    // only in that nothing is staged.
    if (noIO() || !m_bundleFiles)
        return;
    m_stagedHelpers.emplace_back(path, contents);
}

// Puts the staged helpers and the prepared Info.plist in place as one group: prepare all, commit
// those written in place, then commit the rest. The first failure stops the remaining steps, is
// reported with the file's name, sets m_writeFailed and gives false. With nothing staged both
// loops are empty and the result is true.
bool ProjectBuilderMakefileGenerator::writeStagedFiles()
{
    // The list is swapped out, so the member is empty from here on and a second call does not
    // write the same helpers again.
    std::vector<std::pair<ZvString, ZvByteArray>> staged;
    staged.swap(m_stagedHelpers);
    std::vector<std::pair<ZvString, std::unique_ptr<ZvReplacingWriter>>> writers;
    for (const auto &helper : staged)
        writers.emplace_back(helper.first, std::make_unique<ZvReplacingWriter>(helper.first));
    // Added last, so that writers[i] and staged[i] keep naming the same helper for each i below
    // staged.size(). The move leaves m_infoPlist null, which also keeps a later call from
    // committing it twice.
    if (m_infoPlist)
        writers.emplace_back(m_infoPlistName, std::move(m_infoPlist));
    // All are prepared before any is put in place; writes in place can
    // still fail when committed, so they go before the renames.
    const size_t none = writers.size();
    // An index into writers, with the size of the list standing for no failure: three helpers and
    // an Info.plist give four writers, so 4 means that all went well and 0 to 3 name the one that
    // failed.
    size_t failed = none;
    // Runs over the helpers and not over writers, since the Info.plist was already prepared by
    // infoPlistFile and has no contents in staged.
    for (size_t i = 0; failed == none && i < staged.size(); ++i) {
        if (!writers[i].second->prepare(staged[i].second))
            failed = i;
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; failed == none && i < writers.size(); ++i) {
            // Pass 0 takes the writers that write in place and pass 1 the others, so each writer
            // is committed once. The commit stands last in the condition, so a writer that belongs
            // to the other pass is not touched.
            if (writers[i].second->writesInPlace() == (pass == 0) && !writers[i].second->commit())
                failed = i;
        }
    }
    if (failed == none)
        return true;
    // Xcode's make would fail on a missing helper at every build, and the
    // project already names the Info.plist.
    std::fprintf(stderr, "Cannot write file %s: %s\n",
                 ZvDir::toNativeSeparators(writers[failed].first).toLocal8Bit().constData(),
                 writers[failed].second->errorString().toLocal8Bit().constData());
    m_writeFailed = true;
    return false;
}

// Writes a shell script phase that runs make on a staged helper, and lists its key among the
// phases that go before the target. The script names no goal, so make takes the helper's default
// goal; the bodies must put the rule they want run first or set .DEFAULT_GOAL. Null inputs or
// outputs leave the setting out, while an empty list is still written.
void ProjectBuilderMakefileGenerator::writeScriptPhase(ZvTextStream &t, const char *fileName, const char *name,
                                                       const char *keyText, const ProStringList *inputs,
                                                       const ProStringList *outputs)
{
    CobbleProject *p = project();
    const ZvString key = objectKey(l1(keyText));
    append(p, "COBBLE_PBX_PRESCRIPT_BUILDPHASES", key);
    const ZvString path = fixifyPath(projectBundleDir + Option::dirSeparator + l1(fileName), PathFixNone, true);
    // make changes to the -C directory before it opens the -f file, so a relative helper path has
    // to be relative to the output directory. Both paths are quoted for the shell, because either
    // may hold blanks.
    const ZvString script = l1("make -C ") + IoUtils::quoteForUnixShell(Option::outputDir) + l1(" -f ")
            + IoUtils::quoteForUnixShell(path);
    t << tab2 << bareOrQuoted(key) << " = {\n";
    t << tab3 << writeSetting(l1("buildActionMask"), "2147483647", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("files"), ProStringList(), WriteAsList, 4) << ";\n";
    t << tab3 << writeSetting(l1("isa"), "PBXShellScriptBuildPhase", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("runOnlyForDeploymentPostprocessing"), "0", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("name"), name) << ";\n";
    if (inputs)
        t << tab3 << writeSetting(l1("inputPaths"), *inputs, WriteAsList, 4) << ";\n";
    if (outputs)
        t << tab3 << writeSetting(l1("outputPaths"), *outputs, WriteAsList, 4) << ";\n";
    t << tab3 << writeSetting(l1("shellPath"), "/bin/sh") << ";\n";
    t << tab3 << writeSetting(l1("shellScript"), script) << ";\n";
    t << tab3 << writeSetting(l1("showEnvVarsInLog"), "0") << ";\n";
    // With input files listed, Xcode would skip the phase while they look unchanged. This setting
    // makes it run at each build and leaves the decision to make, which knows the real
    // dependencies. It depends on the pointer and not on the contents, so an empty input list gets
    // it too.
    if (inputs)
        t << tab3 << writeSetting(l1("alwaysOutOfDate"), "1") << ";\n";
    t << tab2 << "};\n";
}

// The body of the regeneration helper: the command variable, the default goal where one must be
// forced, and the rule that rebuilds the project file.
void ProjectBuilderMakefileGenerator::writeMakeCobbleBody(ZvTextStream &t)
{
    CobbleProject *p = project();
    writeMakefileHeader(t);
    t << "COBBLE    = " << joinedValue(ProVarName("COBBLE_COBBLE")) << Vela::endl;
    // Appended before the regeneration rule is written. The leading @ keeps make from echoing the
    // command, and Xcode shows script output marked with "warning:" as a warning of the build.
    append(p, "COBBLE_MAKE_COBBLE_EXTRA_COMMANDS",
           l1("@echo 'warning: Xcode project has been regenerated, custom settings have been lost. "
              "Use CONFIG+=no_autocobble to prevent this behavior in the future, "
              "at the cost of requiring manual project change tracking.'"));
    // A library's meta-file rule would otherwise be the first goal, and
    // the phase would never regenerate the project; make takes no target
    // holding "%" (a project named so) for its default goal either.
    const ZvString output = fixifyPath(Option::output.fileName());
    if ((p->isEmpty(ProVarName("COBBLE_FAILED_REQUIREMENTS")) && !p->isEmpty(ProVarName("COBBLE_INTERNAL_PRL_FILE")))
        || output.contains(ZvChar(u'%')))
        t << ".DEFAULT_GOAL = " << escapeDependencyPath(output) << Vela::endl;
    writeRegenerationRule(t, false);
}

// The body of the extra compilers' helper: tool variables, the preprocess and clean rules, the
// list of generated files and the rules that make them. While it writes the prerequisites of
// "compilers" it also records each input and output in the member lists from which
// writePreprocessPhase takes the phase's paths, so those have to be cleared before it runs.
void ProjectBuilderMakefileGenerator::writePreprocessBody(ZvTextStream &t)
{
    CobbleProject *p = project();
    writeMakefileHeader(t);
    const char *const tools[][2] = { { "REFLGEN       = ", "COBBLE_REFLGEN" }, { "FORMGEN       = ", "COBBLE_FORMGEN" },
                                     { "LEX       = ", "COBBLE_LEX" },         { "LEXFLAGS  = ", "COBBLE_LEXFLAGS" },
                                     { "YACC      = ", "COBBLE_YACC" },        { "YACCFLAGS = ", "COBBLE_YACCFLAGS" } };
    // The values through the assignment's escape, as in the makefiles.
    for (const auto &row : tools)
        t << row[0] << zvMakeAssignmentValue(joinedValue(ProVarName(row[1]))) << Vela::endl;
    // The exported defines and the project's own become one value; the blank given as the last
    // argument of the first call keeps the two groups apart. They are joined before the escape, so
    // it is applied once to the whole assignment.
    t << "DEFINES       = "
      << zvMakeAssignmentValue(joinVariable(ProVarName("PRL_EXPORT_DEFINES"), l1("-D"), l1(" -D"), l1(" "))
                               + joinVariable(ProVarName("DEFINES"), l1("-D"), l1(" -D"), ZvString()))
      << Vela::endl;
    ZvString includes;
    // Each directory brings its own leading blank, which is why the INCPATH assignment below has
    // none after its equals sign. Two directories a and b give " -Ia -Ib".
    for (const ProString &dir : p->values(ProVarName("INCLUDEPATH")))
        includes += l1(" -I") + escapeFilePath(dir.toString());
    if (hasValue(p, "COBBLE_FRAMEWORKPATH_FLAGS"))
        includes += l1(" ") + joinedValue(ProVarName("COBBLE_FRAMEWORKPATH_FLAGS"));
    t << "INCPATH       =" << zvMakeAssignmentValue(includes) << Vela::endl;
    t << "DEL_FILE  = " << zvMakeAssignmentValue(joinedValue(ProVarName("COBBLE_DEL_FILE"))) << Vela::endl;
    t << "MOVE      = " << zvMakeAssignmentValue(joinedValue(ProVarName("COBBLE_MOVE"))) << Vela::endl << Vela::endl;
    // Has to stand before the other rules of this body: the phase calls make without a goal, and
    // the first ordinary target is the one that make builds.
    t << "preprocess: compilers\n";
    t << "clean preprocess_clean: compiler_clean\n\n";
    writeExtraTargets(t);
    // "compilers" and "compiler_clean" are written without extra compilers
    // too: the phase names them at every build.
    t << "compilers:";
    // For each extra compiler, every file in the variables named by its .input list adds one
    // generated file to the "compilers" line. An input entry is the name of a variable, not of a
    // file, so an entry such as FORMS leads to the files listed in FORMS.
    const ProStringList compilers = p->values(ProVarName("COBBLE_EXTRA_COMPILERS"));
    for (const ProString &compiler : compilers) {
        const ZvString c = compiler.toString();
        // A compiler without an output has nothing that make could be asked for, so it adds no
        // prerequisite.
        if (p->isEmpty(ProVarName(c + l1(".output"))))
            continue;
        const ZvString out = fixifyPath(p->firstValue(ProVarName(c + l1(".output"))).toString(), PathFixFromOutput, true);
        const ProStringList inputs = p->values(ProVarName(c + l1(".input")));
        for (const ProString &input : inputs) {
            const ProStringList files = p->values(ProVarName(input.toString()));
            if (files.isEmpty())
                continue;
            int added = 0;
            for (const ProString &file : files) {
                const ZvString f = file.toString();
                // Checked before the counter moves and before anything is recorded, so a file the
                // compiler does not apply to leaves no trace in the makefile or in the phase's
                // lists.
                if (!checkExtraCompilerApplies(compiler, f))
                    continue;
                // Breaks the line before the 4th, 7th, 10th and so on: with seven files the first
                // three stand on one line, the next three on a second and the last on a third. The
                // test on added keeps a break away from the first file. The backslash and tab
                // continue the same rule, and the count starts again with each input variable.
                if (added && added % 3 == 0)
                    t << "\\\n\t";
                ++added;
                const ZvString in = fixifyPath(f, PathFixFromOutput, true);
                ZvStringList inList;
                inList.append(in);
                ZvStringList outList;
                outList.append(ZvString());
                // The output pattern is expanded for this one input, so five files can give five
                // paths. A pattern that does not depend on the input gives the same path each
                // time; writePreprocessPhase removes such repeats from the recorded outputs.
                const ZvString path = escapeDependencyPath(
                        Option::fixPathString(expandExtraCompilerVariables(out, inList, outList, QuoteNone),
                                              Option::FixEnvVars | Option::FixPathCanonicalize
                                                      | Option::FixPathToTargetSeparators));
                t << " " << path;
                // Recorded side by side with the path just written, so that the phase's lists and
                // the "compilers" rule come from the same pass over the same files.
                m_preprocessInputs.append(ProString(f));
                m_preprocessOutputs.append(ProString(path));
            }
        }
    }
    t << Vela::endl;
    writeExtraCompilerTargets(t);
}

// Writes one rule for each entry of SUBLIBS. An entry foo becomes the archive tmp/libfoo.a, made
// by the command held in MAKELIBfoo. The archive's name is built in the same way for the variable
// and for the rule; if the two differed, make would find no rule for the prerequisite.
void ProjectBuilderMakefileGenerator::writeSublibsBody(ZvTextStream &t)
{
    CobbleProject *p = project();
    writeMakefileHeader(t);
    const ProStringList sublibs = p->values(ProVarName("SUBLIBS"));
    t << "SUBLIBS= ";
    for (const ProString &v : sublibs)
        t << escapeFilePath(l1("tmp/lib") + v.toString() + l1(".a")) << " ";
    t << Vela::endl << Vela::endl;
    // The first rule of this body and so the goal of the phase's bare make call; it pulls in each
    // archive.
    t << "sublibs: $(SUBLIBS)\n\n";
    for (const ProString &v : sublibs) {
        t << escapeFilePath(l1("tmp/lib") + v.toString() + l1(".a")) << ":\n\t"
          << joinedValue(ProVarName(l1("MAKELIB") + v.toString())) << Vela::endl << Vela::endl;
    }
}

void ProjectBuilderMakefileGenerator::writeMakeCobblePhase(ZvTextStream &t)
{
    // With no_autocobble set, neither the helper nor its phase is written, so a build leaves the
    // user's changes to the project alone.
    if (project()->isConfigActive(l1("no_autocobble")))
        return;
    stageHelperMakefile("vela_makecobble.mak", &ProjectBuilderMakefileGenerator::writeMakeCobbleBody);
    writeScriptPhase(t, "vela_makecobble.mak", "Vela Cobble", "COBBLE_PBX_MAKECOBBLE_BUILDPHASE", nullptr, nullptr);
}

// Stages the extra compilers' helper and writes its phase with the files it reads and makes. The
// order matters: the lists are cleared, staging runs the body that fills them, and then they are
// made unique and given to the phase.
void ProjectBuilderMakefileGenerator::writePreprocessPhase(ZvTextStream &t)
{
    // The lists are members to which the body appends, so entries of an earlier call would
    // otherwise show up in this phase too.
    m_preprocessInputs.clear();
    m_preprocessOutputs.clear();
    stageHelperMakefile("vela_preprocess.mak", &ProjectBuilderMakefileGenerator::writePreprocessBody);
    // Sets beside the lists: one look-up for each input, whatever the
    // number of outputs; each input listed once.
    m_preprocessOutputs.removeDuplicates();
    ZvSet<ZvString> outputs;
    for (const ProString &out : m_preprocessOutputs)
        outputs.insert(out.toString());
    ZvSet<ZvString> listed;
    ProStringList inputs;
    for (const ProString &in : m_preprocessInputs) {
        const ZvString text = in.toString();
        // A file that one compiler makes and another reads would stand on both sides of the phase,
        // which would then seem to depend on itself. If a.y gives a.c and a.c gives a.o, the phase
        // takes a.y as input and has a.c and a.o as outputs. The second test drops an input that
        // several compilers share.
        if (!outputs.contains(text) && !listed.contains(text)) {
            listed.insert(text);
            inputs.append(in);
        }
    }
    writeScriptPhase(t, "vela_preprocess.mak", "Vela Preprocessors", "COBBLE_PBX_PREPROCESS_TARGET", &inputs,
                     &m_preprocessOutputs);
}

void ProjectBuilderMakefileGenerator::writeSublibsPhase(ZvTextStream &t)
{
    if (!hasValue(project(), "SUBLIBS"))
        return;
    stageHelperMakefile("vela_sublibs.mak", &ProjectBuilderMakefileGenerator::writeSublibsBody);
    writeScriptPhase(t, "vela_sublibs.mak", "Vela Sublibs", "COBBLE_PBX_SUBLIBS_BUILDPHASE", nullptr, nullptr);
}

// Writes the phase that compiles the target. It refers to the build file objects whose keys stand
// in COBBLE_PBX_OBJ, so that list must be complete before the call; when it is empty there is no
// phase and no key is listed.
void ProjectBuilderMakefileGenerator::writeCompileSources(ZvTextStream &t)
{
    CobbleProject *p = project();
    if (!hasValue(p, "COBBLE_PBX_OBJ"))
        return;
    const ZvString key = objectKey(l1("Compile Sources"));
    append(p, "COBBLE_PBX_BUILDPHASES", key);
    t << tab2 << bareOrQuoted(key) << " = {\n";
    t << tab3 << writeSetting(l1("buildActionMask"), "2147483647", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("files"), recordMakeVariablesOf("COBBLE_PBX_OBJ"), WriteAsList, 4) << ";\n";
    t << tab3 << writeSetting(l1("isa"), "PBXSourcesBuildPhase", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("runOnlyForDeploymentPostprocessing"), "0", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("name"), "Compile Sources") << ";\n";
    t << tab2 << "};\n";
}

// Replaces a library found by name with the one its meta file names. On false, name and library
// are as the caller passed them; on true, library is the new path, and a configured suffix setting
// may have changed both, so that Xcode can choose the variant at build time.
bool ProjectBuilderMakefileGenerator::libraryFromMetaFile(const ZvString &metaFile, const ProString &option,
                                                          ZvString &name, ZvString &library)
{
    if (metaFile.isEmpty())
        return false;
    CobbleMetaInfo info;
    if (!info.readMetaFile(metaFile))
        return false;
    const ProStringList targets = info.variables.value(ProVarName("COBBLE_PRL_TARGET"));
    if (targets.isEmpty())
        return false;
    // The meta file gives the target's name, which is taken to lie in the meta file's own
    // directory: /opt/x/libfoo with a target of libfoo.a gives /opt/x/libfoo.a.
    library = fileInfoCached(metaFile).absolutePath() + Option::dirSeparator + targets.first().toString();
    debugMessage(1, "pbuilder: Found library (%s) via PRL %s (%s)", option.toString().toLatin1().constData(),
                 metaFile.toLatin1().constData(), library.toLatin1().constData());
    CobbleProject *p = project();
    const ZvString settingName = firstOf(p, "COBBLE_XCODE_LIBRARY_SUFFIX_SETTING");
    if (p->isConfigActive(l1("xcode_dynamic_library_suffix")) && !settingName.isEmpty()) {
        // Puts a build setting where the variant's suffix belongs. With the suffix _debug and a
        // setting S, /x/libfoo_debug.a becomes /x/libfoo$(S).a and the name foo_debug becomes foo.
        // With an empty suffix there is nothing to replace, so the setting is inserted after the
        // name: /x/libfoo.a becomes /x/libfoo$(S).a.
        const ZvString setting = l1("$(") + settingName + l1(")");
        const ZvString suffix = firstOf(p, "COBBLE_XCODE_LIBRARY_SUFFIX");
        if (!suffix.isEmpty()) {
            // Looked for together with the dot that follows it, and from the end, so the same text
            // in a directory or earlier in the name is not taken for the suffix.
            const int at = library.lastIndexOf(suffix + l1("."));
            // A missing suffix is only worth a warning: library keeps the path from the meta file,
            // name is left alone and the call still succeeds.
            if (at < 0) {
                warnMessage(Option::WarnLogic, "Failed to find expected suffix '%s' for library '%s'.",
                            suffix.toLatin1().constData(), library.toLatin1().constData());
            } else {
                library.replace(at, suffix.size(), setting);
                if (name.endsWith(suffix))
                    name.chop(suffix.size());
            }
        } else {
            const int at = library.lastIndexOf(name);
            if (at >= 0)
                library.insert(at + name.size(), setting);
        }
    }
    return true;
}

// Writes the build file object that ties a file reference to a phase. A phase lists buildKey,
// never fileKey, so a library needs this object as well as its reference. The caller makes sure
// that each buildKey is written once.
void ProjectBuilderMakefileGenerator::writeLibraryBuildFile(ZvTextStream &t, const ZvString &buildKey,
                                                            const ZvString &fileKey)
{
    t << tab2 << bareOrQuoted(buildKey) << " = {\n";
    t << tab3 << writeSetting(l1("fileRef"), fileKey) << ";\n";
    t << tab3 << writeSetting(l1("isa"), "PBXBuildFile", WriteUnquoted) << ";\n";
    t << "\t\t\tsettings = {\n";
    t << "\t\t\t};\n";
    t << tab2 << "};\n";
}

// Goes through the four library variables, turns what it finds on disk into file references and
// build files, and takes those entries out of the variables. Search directories are gathered on
// the way in COBBLE_PBX_LIBPATHS and COBBLE_FRAMEWORKPATH. writeLinkPhases reads the key lists
// filled here, so it has to come after this call.
void ProjectBuilderMakefileGenerator::writeLibraries(ZvTextStream &t)
{
    CobbleProject *p = project();
    // A static library is not linked, so it gets no library objects and its variables stay as they
    // are.
    if (p->isConfigActive(l1("staticlib")))
        return;
    const ZvString sep = Option::dirSeparator;
    const ProStringList defaultDirs = p->values(ProVarName("COBBLE_DEFAULT_LIBDIRS"));
    const bool linkPrl = p->isConfigActive(l1("link_prl"));
    // One pass in this order with shared directory lists: a -L in LIBS serves a -l in
    // LIBS_PRIVATE, but a -L that follows a -l comes too late for it.
    for (const char *variable : { "LIBS", "LIBS_PRIVATE", "COBBLE_LIBS", "COBBLE_LIBS_PRIVATE" }) {
        ProStringList tmp = p->values(ProVarName(variable));
        // There is no step in the loop head, because the end of the body either removes the entry
        // at x, which brings the next one to x, or moves on by one.
        for (int x = 0; x < tmp.size();) {
            const ProString option = tmp.at(x);
            const ZvString opt = option.toString();
            ZvString library;
            ZvString name;
            bool remove = false;
            bool viaMetaFile = false;
            bool ended = false;
            if (opt.startsWith(l1("-L"))) {
                // The directory is recorded for later look-ups, but remove stays false, so the -L
                // option itself is kept in the variable.
                const ZvString r = recordMakeVariables(opt.mid(2));
                append(p, "COBBLE_PBX_LIBPATHS", r);
            } else if (opt.startsWith(l1("-l"))) {
                name = opt.mid(2);
                const ZvString lib = l1("lib") + name;
                // Directories appended by earlier entries count too; a
                // later directory's meta file wins over an earlier find.
                for (int d = 0; d < p->values(ProVarName("COBBLE_PBX_LIBPATHS")).size(); ++d) {
                    // Read afresh by index on each round, since this list belongs to the project
                    // and is the one the -L branch and the code below append to.
                    const ZvString dir = p->values(ProVarName("COBBLE_PBX_LIBPATHS")).at(d).toString();
                    if (linkPrl) {
                        viaMetaFile = true;
                        const ZvString metaFile =
                                CobbleMetaInfo::findMetaFile(normalised(dir + sep + lib + Option::prlExtension));
                        if (libraryFromMetaFile(metaFile, option, name, library))
                            remove = true;
                    }
                    // A library has been found, so the plain file names are not tried in this
                    // directory. The loop still goes on, for the meta file look-up above.
                    if (remove)
                        continue;
                    // Within one directory a .dylib is taken before a .so and a .so before a .a.
                    // Across directories the first one with a match wins, so libfoo.a in the first
                    // is taken before libfoo.dylib in the second, unless a meta file decides
                    // otherwise.
                    for (const char *suffix : { ".dylib", ".so", ".a" }) {
                        const ZvString candidate = dir + sep + lib + l1(suffix);
                        if (fileInfoCached(candidate).exists()) {
                            library = candidate;
                            debugMessage(1, "pbuilder: Found library (%s) via %s", opt.toLatin1().constData(),
                                         library.toLatin1().constData());
                            remove = true;
                            break;
                        }
                    }
                }
            } else if (opt.startsWith(l1("-F"))) {
                ZvString r;
                // Both spellings are taken: "-F/dir" holds the directory itself, and a bare "-F"
                // has it in the next entry. A bare "-F" at the end of the list has none and ends
                // the pass.
                if (opt.size() > 2) {
                    r = opt.mid(2);
                } else if (x == tmp.size() - 1) {
                    ended = true;
                } else {
                    // Steps onto the directory, so that the step at the end of the body goes past
                    // both entries; otherwise the directory would be looked at next as if it were
                    // a library.
                    ++x;
                    r = tmp.at(x).toString();
                }
                if (!r.isEmpty())
                    append(p, "COBBLE_FRAMEWORKPATH", recordMakeVariables(r));
            } else if (opt == ZvLatin1String("-framework")) {
                if (x == tmp.size() - 1) {
                    ended = true;
                } else {
                    const ZvString fw = tmp.at(x + 1).toString();
                    ZvStringList dirs;
                    for (const ProString &d : p->values(ProVarName("COBBLE_FRAMEWORKPATH")))
                        dirs.append(d.toString());
                    // The system directories come after the project's own, so a framework found
                    // through -F or COBBLE_FRAMEWORKPATH is preferred to one of the same name
                    // installed on the host.
                    dirs << l1("/System/Library/Frameworks/") << l1("/Library/Frameworks/");
                    for (const ZvString &d : dirs) {
                        if (fileInfoCached(d + l1("/") + fw + l1(".framework")).exists()) {
                            library = d + sep + fw + l1(".framework");
                            // Takes out the option here and leaves its argument to the common
                            // removal below: "-framework Foo -lz" becomes "Foo -lz" and then
                            // "-lz", with x unchanged. If the framework is not found both entries
                            // stay, and Foo is looked at next as an entry of its own.
                            tmp.remove(x);
                            remove = true;
                            break;
                        }
                    }
                }
            } else if (!opt.startsWith(l1("-"))) {
                // An entry without a dash counts as a library when a file of that name exists.
                // Other options, such as -pthread, match no branch and stay in the variable.
                if (fileExists(opt)) {
                    library = opt;
                    remove = true;
                }
            }
            // An option that lacks its argument is the last entry, so nothing is left to look at;
            // it stays in the list that is written back.
            if (ended)
                break;
            if (!library.isEmpty()) {
                // Frameworks, plain files and, without link_prl, -l libraries have not been
                // checked for a meta file yet. It is looked for beside the library under the same
                // base name. The result of libraryFromMetaFile is not needed: if it fails, the
                // path found on disk still holds.
                if (!viaMetaFile) {
                    const ZvFileInfo info = fileInfoCached(library);
                    const ZvString metaFile = CobbleMetaInfo::findMetaFile(
                            normalised(info.absolutePath() + l1("/") + info.completeBaseName() + Option::prlExtension));
                    if (!metaFile.isEmpty()) {
                        // Drops the three letters of "lib", so that libz.a gives the name z, as
                        // -lz would.
                        name = info.completeBaseName().mid(3);
                        libraryFromMetaFile(metaFile, option, name, library);
                    }
                }
                const int slash = library.lastIndexOf(sep);
                // A framework or plain file has no name from its option, so the last part of its
                // path serves: /opt/x/libz.a is shown as libz.a.
                if (name.isEmpty() && slash >= 0)
                    name = library.mid(slash + sep.size());
                if (slash >= 0) {
                    const ZvString dir = ZvDir::cleanPath(ZvFileInfo(library.left(slash)).absoluteFilePath());
                    // The library's directory joins the search path once, and not at all if it is
                    // one of the default directories. A directory added here is also searched for
                    // the -l entries that follow.
                    if (!dir.isEmpty() && !listed(p, "COBBLE_PBX_LIBPATHS", dir)
                        && !defaultDirs.contains(ProString(dir)))
                        append(p, "COBBLE_PBX_LIBPATHS", dir);
                }
                library = fixifyPath(library, PathFixAbsolute | PathFixFromOutput, true);
                // Both keys come from the path after it was fixed up, so entries that lead to the
                // same path share one key and the checks below can see the repeat.
                const ZvString key = objectKey(library);
                const ZvString buildKey = objectKey(library + l1(".BUILDABLE"));
                if (m_writtenFileKeys.contains(key)) {
                    // Listed among the sources too: the link phase refers to
                    // the objects written there, and the file stays in its
                    // one group.
                    if (!m_writtenFileKeys.contains(buildKey)) {
                        writeLibraryBuildFile(t, buildKey, key);
                        m_writtenFileKeys.insert(buildKey, true);
                    }
                    // A library may be named in several variables; its build file is listed for
                    // the link phase once.
                    if (!listed(p, "COBBLE_PBX_BUILD_LIBRARIES", buildKey))
                        append(p, "COBBLE_PBX_BUILD_LIBRARIES", buildKey);
                } else if (!listed(p, "COBBLE_PBX_LIBRARIES", key)) {
                    t << tab2 << bareOrQuoted(key) << " = {\n";
                    t << tab3 << writeSetting(l1("isa"), "PBXFileReference", WriteUnquoted) << ";\n";
                    t << tab3 << writeSetting(l1("name"), name) << ";\n";
                    t << tab3 << writeSetting(l1("path"), library) << ";\n";
                    t << tab3 << writeSetting(l1("refType"), ZvDir::isRelativePath(library) ? "4" : "0", WriteUnquoted)
                      << ";\n";
                    t << tab3 << writeSetting(l1("sourceTree"), "<absolute>") << ";\n";
                    if (library.endsWith(l1(".framework")))
                        t << tab3 << writeSetting(l1("lastKnownFileType"), "wrapper.framework") << ";\n";
                    t << tab2 << "};\n";
                    append(p, "COBBLE_PBX_LIBRARIES", key);
                    // The reference and the build file are written together and listed separately:
                    // the reference's key goes to the group that shows the file, the build file's
                    // key to the phase that links it.
                    writeLibraryBuildFile(t, buildKey, key);
                    append(p, "COBBLE_PBX_BUILD_LIBRARIES", buildKey);
                }
            }
            if (remove)
                tmp.remove(x);
            else
                ++x;
        }
        // Written back without the libraries that are now objects of the project, so these are not
        // named a second time by the variable. What stays are the -L and -F options, flags of
        // other kinds and libraries that were not found.
        p->values(ProVarName(variable)) = tmp;
    }
}

// Writes the phases around linking in the order in which they must run: the script before it, the
// link itself, the script after it and the copy to DESTDIR. Xcode runs a target's phases in the
// order of its list, and each block appends its key to COBBLE_PBX_BUILDPHASES as it goes, so
// moving a block changes the build.
void ProjectBuilderMakefileGenerator::writeLinkPhases(ZvTextStream &t)
{
    CobbleProject *p = project();
    // Shared by the scripts before and after linking. inputs is read without a check and must be
    // given; outputs may be null, which leaves its setting out, as for the script after linking.
    auto scriptPhase = [&](const char *keyText, const char *name, const ProStringList *inputs,
                           const ProStringList *outputs, const char *scriptVariable) {
        const ZvString key = objectKey(l1(keyText));
        append(p, "COBBLE_PBX_BUILDPHASES", key);
        t << tab2 << bareOrQuoted(key) << " = {\n";
        t << tab3 << writeSetting(l1("buildActionMask"), "2147483647", WriteUnquoted) << ";\n";
        t << tab3 << writeSetting(l1("files"), ProStringList(), WriteAsList, 4) << ";\n";
        t << tab3 << writeSetting(l1("inputPaths"), *inputs, WriteAsList, 4) << ";\n";
        if (outputs)
            t << tab3 << writeSetting(l1("outputPaths"), *outputs, WriteAsList, 4) << ";\n";
        t << tab3 << writeSetting(l1("isa"), "PBXShellScriptBuildPhase", WriteUnquoted) << ";\n";
        t << tab3 << writeSetting(l1("runOnlyForDeploymentPostprocessing"), "0", WriteUnquoted) << ";\n";
        t << tab3 << writeSetting(l1("name"), name) << ";\n";
        t << tab3 << writeSetting(l1("shellPath"), "/bin/sh") << ";\n";
        t << tab3 << writeSetting(l1("shellScript"), joinedValue(ProVarName(scriptVariable))) << ";\n";
        t << tab3 << writeSetting(l1("showEnvVarsInLog"), "0") << ";\n";
        t << tab2 << "};\n";
    };
    if (hasValue(p, "COBBLE_PRE_LINK")) {
        ProStringList inputs;
        ProStringList outputs;
        // Names the object directories the script reads and the link file lists it may change, so
        // that Xcode runs it between compiling and linking. With listed architectures there is one
        // pair for each: x86_64 gives a directory ending in /x86_64/ and a link file list ending
        // in _x86_64. Without them Xcode's CURRENT_ARCH fills the place.
        if (hasValue(p, "COBBLE_XCODE_ARCHS")) {
            for (const ProString &arch : p->values(ProVarName("COBBLE_XCODE_ARCHS"))) {
                inputs.append(ProString(l1("$(OBJECT_FILE_DIR_$(CURRENT_VARIANT))/") + arch.toString() + l1("/")));
                outputs.append(ProString(l1("$(LINK_FILE_LIST_$(CURRENT_VARIANT)_") + arch.toString() + l1(")")));
            }
        } else {
            inputs.append(ProString(l1("$(OBJECT_FILE_DIR_$(CURRENT_VARIANT))/$(CURRENT_ARCH)/")));
            outputs.append(ProString(l1("$(LINK_FILE_LIST_$(CURRENT_VARIANT)_$(CURRENT_ARCH))")));
        }
        scriptPhase("COBBLE_PBX_PRELINK_BUILDPHASE", "Vela Prelink", &inputs, &outputs, "COBBLE_PRE_LINK");
    }
    // The group holds the references written by writeLibraries. A library that is also among the
    // sources is missing from this list, because it already has a group, but it is still in the
    // link phase below.
    if (hasValue(p, "COBBLE_PBX_LIBRARIES")) {
        const ZvString key = objectKey(l1("Frameworks"));
        append(p, "COBBLE_PBX_GROUPS", key);
        t << tab2 << bareOrQuoted(key) << " = {\n";
        t << tab3 << writeSetting(l1("children"), p->values(ProVarName("COBBLE_PBX_LIBRARIES")), WriteAsList, 4)
          << ";\n";
        t << tab3 << writeSetting(l1("isa"), "PBXGroup", WriteUnquoted) << ";\n";
        t << tab3 << writeSetting(l1("name"), "Frameworks") << ";\n";
        t << tab3 << writeSetting(l1("sourceTree"), "<group>") << ";\n";
        t << tab2 << "};\n";
    }
    {
        // Written even when no library was found: the target has to be linked in any case, and the
        // file list is then empty.
        const ZvString key = objectKey(l1("Link Binary With Libraries"));
        append(p, "COBBLE_PBX_BUILDPHASES", key);
        t << tab2 << bareOrQuoted(key) << " = {\n";
        t << tab3 << writeSetting(l1("buildActionMask"), "2147483647", WriteUnquoted) << ";\n";
        t << tab3 << writeSetting(l1("files"), p->values(ProVarName("COBBLE_PBX_BUILD_LIBRARIES")), WriteAsList, 4)
          << ";\n";
        t << tab3 << writeSetting(l1("isa"), "PBXFrameworksBuildPhase", WriteUnquoted) << ";\n";
        t << tab3 << writeSetting(l1("runOnlyForDeploymentPostprocessing"), "0", WriteUnquoted) << ";\n";
        t << tab3 << writeSetting(l1("name"), "Link Binary With Libraries") << ";\n";
        t << tab2 << "};\n";
    }
    if (hasValue(p, "COBBLE_POST_LINK")) {
        const ProStringList inputs(ProString(l1("$(TARGET_BUILD_DIR)/$(EXECUTABLE_PATH)")));
        scriptPhase("COBBLE_PBX_POSTLINK_BUILDPHASE", "Vela Postlink", &inputs, nullptr, "COBBLE_POST_LINK");
    }
    if (hasValue(p, "DESTDIR")) {
        const ZvString key = objectKey(l1("COBBLE_PBX_TARGET_COPY_PHASE"));
        append(p, "COBBLE_PBX_BUILDPHASES", key);
        // Made absolute, so the copy does not depend on the directory in which Xcode starts the
        // script.
        const ZvString destination = fixifyPath(firstOf(p, "DESTDIR"), PathFixAbsolute | PathFixFromOutput, true);
        // The product path in quotes: built products may lie under blanks.
        const ZvString script = recordMakeVariables(l1("cp -r \"$BUILT_PRODUCTS_DIR/$FULL_PRODUCT_NAME\" ")
                                                    + IoUtils::quoteForUnixShell(destination));
        t << tab2 << bareOrQuoted(key) << " = {\n";
        t << tab3 << writeSetting(l1("isa"), "PBXShellScriptBuildPhase", WriteUnquoted) << ";\n";
        t << tab3 << writeSetting(l1("name"), "Project Copy") << ";\n";
        t << tab3 << writeSetting(l1("buildActionMask"), "2147483647", WriteUnquoted) << ";\n";
        for (const char *list : { "files", "inputPaths", "outputPaths" })
            t << tab3 << writeSetting(l1(list), ProStringList(), WriteAsList, 4) << ";\n";
        t << tab3 << writeSetting(l1("runOnlyForDeploymentPostprocessing"), "0", WriteUnquoted) << ";\n";
        t << tab3 << writeSetting(l1("shellPath"), "/bin/sh") << ";\n";
        t << tab3 << writeSetting(l1("shellScript"), script) << ";\n";
        t << tab3 << writeSetting(l1("showEnvVarsInLog"), "0") << ";\n";
        t << tab2 << "};\n";
    }
}

// Writes the files of COBBLE_BUNDLE_DATA and sees that they are copied into the bundle. For an
// application, resources, frameworks and plug-ins are gathered over all entries and written as
// common phases at the end. Every other entry, and each entry of a project that is not an
// application bundle, gets a copy phase of its own.
void ProjectBuilderMakefileGenerator::writeBundleData(ZvTextStream &t)
{
    CobbleProject *p = project();
    const bool application =
            p->isConfigActive(l1("app_bundle")) && firstOf(p, "TEMPLATE") == ZvLatin1String("app");
    ProStringList resources;
    ProStringList frameworks;
    ZvMap<ZvString, ProStringList> plugins;
    const ZvString sep = Option::dirSeparator;
    // One object per key: a repeated entry, or a file listed twice in one
    // entry, is written once.
    ZvHash<ZvString, bool> written;
    if (hasValue(p, "COBBLE_BUNDLE_DATA")) {
        const bool osx = p->isConfigActive(l1("osx"));
        ProStringList references;
        // Runs over a copy of the list, because the loop appends to other variables of the same
        // project while it goes.
        for (const ProString &entry : ProStringList(p->values(ProVarName("COBBLE_BUNDLE_DATA")))) {
            const ZvString e = entry.toString();
            const ZvString path = p->firstValue(ProVarName(e + l1(".path"))).toString();
            const ZvString prefix = osx ? l1("Contents/PlugIns") : l1("PlugIns");
            const bool copiesFrameworks = path == (osx ? l1("Contents/Frameworks") : l1("Frameworks"));
            // The slash is part of the test, so PlugIns and PlugIns/a count as plug-in directories
            // while PlugInsOld does not.
            const bool copiesPlugins = path == prefix || path.startsWith(prefix + l1("/"));
            ProStringList files;
            for (const ProString &value : p->values(ProVarName(e + l1(".files")))) {
                const ZvString fn = fixifyPath(value.toString(), PathFixAbsolute, true);
                const ZvStringList parts = fn.split(sep, Vela::KeepEmptyParts);
                const ZvString name = parts.isEmpty() ? fn : parts.last();
                // The entry's name is part of both keys, so a file listed in two entries gets
                // objects in each, as it may be copied to two places. The differing prefixes keep
                // the reference and the build file of one file apart.
                const ZvString refKey = objectKey(l1("COBBLE_PBX_BUNDLE_DATA_FILE_REF.") + e + l1("-") + fn);
                const ZvString buildKey = objectKey(l1("COBBLE_PBX_BUNDLE_DATA_FILE.") + e + l1("-") + fn);
                if (written.contains(buildKey))
                    continue;
                written.insert(buildKey, true);
                t << tab2 << bareOrQuoted(refKey) << " = {\n";
                t << tab3 << writeSetting(l1("isa"), "PBXFileReference", WriteUnquoted) << ";\n";
                t << tab3 << writeSetting(l1("path"), fn) << ";\n";
                t << tab3 << writeSetting(l1("name"), name) << ";\n";
                t << tab3 << writeSetting(l1("sourceTree"), "<absolute>") << ";\n";
                t << tab2 << "};\n";
                references.append(ProString(refKey));
                t << tab2 << bareOrQuoted(buildKey) << " = {\n";
                t << tab3 << writeSetting(l1("fileRef"), refKey) << ";\n";
                t << tab3 << writeSetting(l1("isa"), "PBXBuildFile", WriteUnquoted) << ";\n";
                // Code that is copied into a bundle has to be signed again there, and headers are
                // of no use in it. Entries bound for the frameworks or plug-ins directory get
                // these attributes whatever their name, and elsewhere only .dylib and .framework
                // items do; plain data gets none.
                if (copiesPlugins || copiesFrameworks || name.endsWith(l1(".dylib")) || name.endsWith(l1(".framework")))
                    t << tab3
                      << writeSetting(l1("settings"), "{ATTRIBUTES = (CodeSignOnCopy, RemoveHeadersOnCopy, ); }",
                                      WriteUnquoted)
                      << ";\n";
                t << tab2 << "};\n";
                files.append(ProString(buildKey));
            }
            // The place of resources depends on the bundle's layout: Contents/Resources with osx
            // set, and the bundle's top directory otherwise, where an entry without a path
            // belongs.
            const bool resourcesEntry = osx ? path == ZvLatin1String("Contents/Resources") : path.isEmpty();
            if (application && resourcesEntry) {
                resources.append(files);
            } else if (application && copiesFrameworks) {
                frameworks.append(files);
            } else if (application && copiesPlugins) {
                // Files are gathered by the directory below the plug-ins directory. With osx,
                // Contents/PlugIns/styles gives the key styles, since the prefix has 16 characters
                // and the text from the 17th index on is taken; the plug-ins directory itself
                // gives an empty key.
                plugins[path == prefix ? ZvString() : path.mid(prefix.size() + 1)].append(files);
            } else {
                const ZvString key = objectKey(l1("COBBLE_PBX_BUNDLE_COPY.") + e);
                // An entry repeated in the list had its files skipped above, so files is empty
                // here and the phase already exists; a second object under the same key would
                // clash with it.
                if (written.contains(key))
                    continue;
                written.insert(key, true);
                append(p, "COBBLE_PBX_BUILDPHASES", key);
                t << tab2 << bareOrQuoted(key) << " = {\n";
                t << tab3 << writeSetting(l1("name"), l1("Copy '") + e + l1("' Files to Bundle")) << ";\n";
                t << tab3 << writeSetting(l1("buildActionMask"), "2147483647", WriteUnquoted) << ";\n";
                t << tab3 << writeSetting(l1("dstPath"), path) << ";\n";
                t << tab3 << writeSetting(l1("dstSubfolderSpec"), "1", WriteUnquoted) << ";\n";
                t << tab3 << writeSetting(l1("isa"), "PBXCopyFilesBuildPhase", WriteUnquoted) << ";\n";
                t << tab3 << writeSetting(l1("files"), files, WriteAsList, 4) << ";\n";
                t << tab3 << writeSetting(l1("runOnlyForDeploymentPostprocessing"), "0", WriteUnquoted) << ";\n";
                t << tab2 << "};\n";
            }
        }
        // One group for the references of all entries, whichever phase copies them, so that the
        // files show up in Xcode's navigator.
        const ZvString groupKey = objectKey(l1("COBBLE_PBX_BUNDLE_DATA"));
        append(p, "COBBLE_PBX_GROUPS", groupKey);
        t << tab2 << bareOrQuoted(groupKey) << " = {\n";
        t << tab3 << writeSetting(l1("children"), references, WriteAsList, 4) << ";\n";
        t << tab3 << writeSetting(l1("isa"), "PBXGroup", WriteUnquoted) << ";\n";
        t << tab3 << writeSetting(l1("name"), "Bundle Data") << ";\n";
        t << tab3 << writeSetting(l1("sourceTree"), "<group>") << ";\n";
        t << tab2 << "};\n";
    }
    // Other projects have their copy phases by now, and the common phases below are for
    // application bundles.
    if (!application)
        return;
    if (hasValue(p, "ICON")) {
        // The key the source pass gave the icon's build file.
        resources.append(ProString(objectKey(iconPath() + l1(".BUILDABLE"))));
    }
    // Writes one of the common phases and appends its key. The resources form ignores dstPath and
    // subfolder, since Xcode knows where resources go, so subfolder may be null for it; the copy
    // form needs both. The key comes from the name, so two phases must not share a name.
    auto copyPhase = [&](const ZvString &name, const char *isa, bool resourcesPhase, const ZvString &dstPath,
                         const char *subfolder, const ProStringList &files) {
        const ZvString key = objectKey(name);
        append(p, "COBBLE_PBX_BUILDPHASES", key);
        t << tab2 << bareOrQuoted(key) << " = {\n";
        if (resourcesPhase) {
            t << tab3 << writeSetting(l1("buildActionMask"), "2147483647", WriteUnquoted) << ";\n";
            t << tab3 << writeSetting(l1("files"), files, WriteAsList, 4) << ";\n";
            t << tab3 << writeSetting(l1("isa"), isa, WriteUnquoted) << ";\n";
            t << tab3 << writeSetting(l1("runOnlyForDeploymentPostprocessing"), "0", WriteUnquoted) << ";\n";
            t << tab3 << writeSetting(l1("name"), name) << ";\n";
        } else {
            t << tab3 << writeSetting(l1("isa"), isa, WriteUnquoted) << ";\n";
            t << tab3 << writeSetting(l1("buildActionMask"), "2147483647", WriteUnquoted) << ";\n";
            t << tab3 << writeSetting(l1("dstPath"), dstPath) << ";\n";
            t << tab3 << writeSetting(l1("dstSubfolderSpec"), subfolder, WriteUnquoted) << ";\n";
            t << tab3 << writeSetting(l1("files"), files, WriteAsList, 4) << ";\n";
            t << tab3 << writeSetting(l1("name"), name) << ";\n";
            t << tab3 << writeSetting(l1("runOnlyForDeploymentPostprocessing"), "0", WriteUnquoted) << ";\n";
        }
        t << tab2 << "};\n";
    };
    // Resources and frameworks get their phases even when the lists are empty; plug-ins get one
    // for each directory gathered above and none without files' entries.
    copyPhase(l1("Copy Bundle Resources"), "PBXResourcesBuildPhase", true, ZvString(), nullptr, resources);
    copyPhase(l1("Embed Frameworks"), "PBXCopyFilesBuildPhase", false, ZvString(), "10", frameworks);
    for (auto it = plugins.constBegin(); it != plugins.constEnd(); ++it) {
        // The directory goes into the name to keep the phases' keys apart: the key styles gives
        // "Embed PlugIns (styles)", and the empty key gives the bare name. The same key is passed
        // on as the directory below the plug-ins directory.
        const ZvString name = it.key().isEmpty() ? l1("Embed PlugIns") : l1("Embed PlugIns (") + it.key() + l1(")");
        copyPhase(name, "PBXCopyFilesBuildPhase", false, it.key(), "13", it.value());
    }
}
