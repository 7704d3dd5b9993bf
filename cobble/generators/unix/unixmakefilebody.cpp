// The Unix makefile: the dispatch on the template, the order of the body's
// sections and the variable sections at its top; the tool variables with
// the archive tools and the distribution names.
#include "generators/unix/unixmakefilegenerator.h"
#include "generators/unix/unixjoinedwriter.h"

#include "generators/unix/generatednamematcher.h"
#include "generators/buildfilename.h"
#include "generators/makefilenames.h"
#include "generators/sharedtextmemo.h"

#include "driver/cobbledriver.h"
#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "serialization/zvtextstream.h"
#include "text/zvregexp.h"


namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// How a source's dependency file is made. The pattern rules pass $< and
// $(@D) to the shell unquoted, and make splits $(@D) at blanks: a name
// with blanks gets a rule of its own with the names written out and
// quoted. make keeps the backslash of an escaped colon in an include line
// and stops at a raw one in the file the compiler writes, so a name with
// a colon is not tracked; nor is a name with "=" or with anything else the
// shell would act on, nor one with blanks that the quoting below cannot
// carry.
enum class OddSourceName { Plain, Blanks, Untracked };

// What one unit makes of a name, looked up once a unit for the ASCII ones.
enum : unsigned char { PlainUnit, BlankUnit, UntrackedUnit };

constexpr unsigned char sourceUnitKind(char16_t u)
{
    if (u == u':' || u == u'=') // "=": the compiler's rule for it would read as an assignment
        return UntrackedUnit;
    if (u == u' ' || u == u'\t')
        return BlankUnit;
    // The pattern rules pass the name to the shell unquoted.
    return zvIsShellActiveUnit(u) ? UntrackedUnit : PlainUnit;
}

struct SourceUnitKinds
{
    unsigned char kinds[128] = {};
    constexpr SourceUnitKinds()
    {
        for (char16_t u = 0; u < 128; ++u)
            kinds[u] = sourceUnitKind(u);
    }
};
constexpr SourceUnitKinds sourceUnitKinds;

// A source's own rule (ownRule) carries a name with blanks that holds ",",
// "#" or "%" too; the pattern rules' directory does not.
OddSourceName oddSourceName(const ZvString &name, bool ownRule = false)
{
    // sh reads the rest of the pattern rule's command as a comment.
    if (name.startsWith(ZvChar(u'#')))
        return OddSourceName::Untracked;
    bool blanks = false;
    for (const ZvChar c : name) {
        const char16_t u = c.unicode();
        const unsigned char kind = u < 128 ? sourceUnitKinds.kinds[u] : sourceUnitKind(u);
        if (kind == UntrackedUnit)
            return OddSourceName::Untracked;
        blanks = blanks || kind == BlankUnit;
    }
    if (!blanks)
        return OddSourceName::Plain;
    for (const ZvChar c : name) {
        if (c.unicode() < 0x20 || c == ZvChar(u'\'') || c == ZvChar(u'"') || c == ZvChar(u'\\')
            || c == ZvChar(u'$') || c == ZvChar(u'`') || c == ZvChar(u'=')
            || (!ownRule && (c == ZvChar(u',') || c == ZvChar(u'#') || c == ZvChar(u'%'))))
            return OddSourceName::Untracked;
    }
    return OddSourceName::Blanks;
}

// The object directory, as the rule word the dependency file must hold,
// in the replacement of the dependency rules' sed expression, which stands
// in the shell's double quotes: escaped for sed ("\", "&", ","), then for
// the double quotes, then "$" for make (the rule word's references are
// the dependency file's to expand).
ZvString sedReplacementInDoubleQuotes(const ZvString &dir)
{
    ZvString out;
    out.reserve(dir.length() + 8);
    for (const ZvChar c : dir) {
        switch (c.unicode()) {
        case u'\\':
            out += ZvLatin1String("\\\\\\\\");
            break;
        case u'&': case u',':
            out += ZvLatin1String("\\\\");
            out += c;
            break;
        case u'"': case u'`':
            out += ZvChar(u'\\');
            out += c;
            break;
        case u'$':
            out += ZvLatin1String("\\$$");
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

// Whether the pattern rules' sed expression, which takes the object's name
// as make hands it ($(*F)), cannot match the compiler's rule for it: a unit
// sed reads as its own ("," ends the expression; "[", "*", "^", "\", "$"),
// one the compiler writes escaped ("#" as "\#"), or a "%", which make
// reads in the dependency file as a pattern rule's. Such a source gets a
// rule of its own with the names written out.
bool objectNameNeedsOwnRule(const ZvString &object)
{
    for (const ZvChar c : object) {
        switch (c.unicode()) {
        case u',': case u'[': case u'*': case u'^': case u'\\': case u'$': case u'#': case u'%':
            return true;
        default:
            break;
        }
    }
    return false;
}

// The object's name as the compiler writes it before the colon of its rule
// (blanks and "#" after a backslash, "$" doubled), as a sed pattern in the
// shell's double quotes: what sed must read literally after a backslash,
// each backslash for sed doubled for the double quotes, and "$" for make.
ZvString sedPatternInDoubleQuotes(const ZvString &object)
{
    ZvString out;
    out.reserve(object.length() + 8);
    for (const ZvChar c : object) {
        switch (c.unicode()) {
        case u' ': case u'\t': case u'#':
            out += ZvLatin1String("\\\\\\\\");
            out += c;
            break;
        case u'\\':
            out += ZvLatin1String("\\\\\\\\");
            break;
        case u'$':
            out += ZvLatin1String("\\\\\\$$\\\\\\$$");
            break;
        case u',': case u'[': case u'*': case u'^':
            out += ZvLatin1String("\\\\");
            out += c;
            break;
        case u'"': case u'`':
            out += ZvChar(u'\\');
            out += c;
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

// The object's name as the dependency file must name it for make: as the
// compiler writes it, with "%" escaped.
ZvString dependencyFileTarget(const ZvString &object)
{
    ZvString out;
    out.reserve(object.length() + 8);
    for (const ZvChar c : object) {
        switch (c.unicode()) {
        case u' ': case u'\t': case u'#': case u'%':
            out += ZvChar(u'\\');
            out += c;
            break;
        case u'$':
            out += ZvLatin1String("$$");
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

// The name in single quotes for the shell.
ZvString singleQuoted(const ZvString &name)
{
    ZvString quoted;
    quoted.reserve(name.length() + 2);
    quoted += ZvChar(u'\'');
    quoted += name;
    quoted += ZvChar(u'\'');
    return quoted;
}

} // namespace

// The dependency rule of one source whose name holds blanks, or whose
// object's name the pattern rules cannot match or write
// (objectNameNeedsOwnRule): what the pattern rule does, with the names
// written out and quoted. The sed expression matches the object as the
// compiler writes it and writes it as make must read it.
ZvString UnixMakefileGenerator::spelledOutDependencyRule(const ZvString &source, const ZvString &fixed,
                                                         const ZvString &depFile, const ZvString &odir,
                                                         const ZvString &cmd, bool echo) const
{
    bool cxx = false;
    for (const ZvString &ext : Option::cppExtensions) {
        if (source.endsWith(ext)) {
            cxx = true;
            break;
        }
    }
    for (const ZvString &ext : Option::cExtensions) {
        if (source.endsWith(ext)) {
            cxx = false;
            break;
        }
    }
    const ZvString pwd = fixifyPath(currentWorkingDir(), PathFixNone, true);
    const ZvString prerequisite = pwd + latin1("/") + fixed + source.mid(source.lastIndexOf(ZvChar(u'.')));
    const int cut = depFile.lastIndexOf(ZvChar(u'/'));
    const ZvString dir = cut < 0 ? latin1(".") : depFile.left(cut);
    const ZvString object = fixed.mid(fixed.lastIndexOf(ZvChar(u'/')) + 1) + latin1(".o");
    // The compiler writes a "%" raw, which make would read as a pattern.
    const bool percent = object.contains(ZvChar(u'%'));
    const ZvString target = percent ? sedReplacementInDoubleQuotes(dependencyFileTarget(object)) : latin1("\\1");
    const ZvString quotedDep = singleQuoted(depFile);
    const ZvString quotedTmp = singleQuoted(depFile + latin1(".tmp"));
    ZvString rule = (depFile.contains(ZvChar(u'%')) ? escapeRuleTarget(depFile) : escapeDependencyPath(depFile))
            + latin1(": ")
            + escapeDependencyPath(prerequisite) + latin1("\n\t");
    if (echo)
        rule += latin1("@echo Creating depend for ") + singleQuoted(prerequisite) + latin1("\n\t");
    rule += mkdirCommand(singleQuoted(dir), false) + latin1("\n\t");
    rule += (cxx ? latin1("@$(CXX) ") : latin1("@$(CC) ")) + cmd + latin1(" ") + singleQuoted(prerequisite)
            + latin1(" >") + quotedTmp + latin1(" && sed \"s,^\\(") + sedPatternInDoubleQuotes(object)
            + latin1("\\):,") + sedReplacementInDoubleQuotes(escapeDependencyPath(odir)) + target + latin1(":,g")
            + m_dependencySedMore + latin1("\" ") + quotedTmp + latin1(" >") + quotedDep + latin1(" && rm -f ")
            + quotedTmp + latin1(" || { rm -f ") + quotedDep + latin1(" ") + quotedTmp + latin1("; exit 1; }\n");
    return rule;
}

bool UnixMakefileGenerator::writeMakefile(ZvTextStream &t)
{
    writeMakefileHeader(t);
    if (writeRequirementsStub(t))
        return true;
    const ProString tmpl = project()->firstValue(ProVarName("TEMPLATE"));
    if (tmpl == "app" || tmpl == "lib" || tmpl == "aux") {
        writeMakefileBody(t);
        return MakefileGenerator::writeMakefile(t);
    }
    if (tmpl.toString().endsWith(latin1("subdirs"))) {
        writeSubdirsMakefile(t);
        return true;
    }
    return false;
}

void UnixMakefileGenerator::writeToolVariables(ZvTextStream &t)
{
    CobbleProject *p = project();
    MakefileGenerator::writeToolVariables(t);
    t << "TAR           = " << zvMakeAssignmentValue(joinedValue(ProVarName("COBBLE_TAR"))) << Vela::endl;
    t << "COMPRESS      = " << zvMakeAssignmentValue(joinedValue(ProVarName("COBBLE_GZIP"))) << Vela::endl;
    if (p->isEmpty(ProVarName("COBBLE_DISTNAME"))) {
        ZvString name = p->firstValue(ProVarName("COBBLE_ORIG_TARGET")).toString();
        if (!p->isConfigActive(ProString("no_dist_version")))
            name += p->firstValue(ProVarName("VERSION")).toString();
        p->values(ProVarName("COBBLE_DISTNAME")) = ProStringList(ProString(name));
    }
    // The distribution is named as the target is: a pattern in the name is
    // no pattern for tar or rm.
    const ZvString distName = p->firstValue(ProVarName("COBBLE_DISTNAME")).toString();
    t << "DISTNAME      = " << zvMakeAssignmentValue(escapeFileWord(distName, ZvShPatterns::Literal)) << Vela::endl;
    const bool namedAsDist = p->isEmpty(ProVarName("COBBLE_DISTDIR"));
    if (namedAsDist)
        p->values(ProVarName("COBBLE_DISTDIR")) = ProStringList(ProString(distName));
    ZvString dir = p->isEmpty(ProVarName("OBJECTS_DIR")) ? latin1(".tmp/")
                                                         : p->firstValue(ProVarName("OBJECTS_DIR")).toString();
    ZvString distDir;
    if (namedAsDist) {
        // The directory is the one tar packs by the name: a backslash in the
        // name is the name's, no separator.
        distDir = fixifyPath(dir, PathFixFromOutput | PathFixAbsolute, true);
        if (!distDir.endsWith(Option::dirSeparator))
            distDir += Option::dirSeparator;
        distDir += distName;
    } else {
        dir += p->firstValue(ProVarName("COBBLE_DISTDIR")).toString();
        distDir = fixifyPath(dir, PathFixFromOutput | PathFixAbsolute, true);
    }
    const ZvString escapedDistDir = escapeOutputPath(distDir);
    m_distDirQuoted = escapedDistDir != distDir;
    t << "DISTDIR = " << zvMakeAssignmentValue(escapedDistDir) << Vela::endl;
}

ZvString UnixMakefileGenerator::distDirParent() const
{
    return m_distDirQuoted ? latin1("\"$$(dirname $(DISTDIR))\"") : latin1("`dirname $(DISTDIR)`");
}

void UnixMakefileGenerator::writeMakefileBody(ZvTextStream &t)
{
    CobbleProject *p = project();
    auto empty = [p](const char *name) { return p->isEmpty(ProVarName(name)); };
    auto config = [p](const char *word) { return p->isConfigActive(ProString(word)); };
    // Every value of an assignment goes through the assignment's escape;
    // names in it are sh words already.
    auto var = [this](const char *name) { return zvMakeAssignmentValue(joinedValue(ProVarName(name))); };
    // The names of what the build makes.
    auto fileVar = [this](const char *name) { return zvMakeAssignmentValue(joinEscapedOutputPaths(ProVarName(name))); };

    // 1. Incremental linking.
    BodyState body;
    body.doIncremental = config("incremental") && !empty("COBBLE_INCREMENTAL")
            && (!empty("COBBLE_APP_FLAG") || !config("staticlib"));
    const bool incrementalAsked = body.doIncremental;

    // 2. Exported variables.
    writeExportedVariables(t);

    // 3. Tools.
    t << "####### Compiler, tools and options\n\n";
    t << "CC            = " << var("COBBLE_CC") << Vela::endl;
    t << "CXX           = " << var("COBBLE_CXX") << Vela::endl;
    t << "DEFINES       = "
      << zvMakeAssignmentValue(joinVariable(ProVarName("PRL_EXPORT_DEFINES"), latin1("-D"), latin1(" -D"), latin1(" "))
                               + joinVariable(ProVarName("DEFINES"), latin1("-D"), latin1(" -D"), ZvString()))
      << Vela::endl;
    t << "CFLAGS        = " << var("COBBLE_CFLAGS") << " $(DEFINES)\n";
    t << "CXXFLAGS      = " << var("COBBLE_CXXFLAGS") << " $(DEFINES)\n";
    t << "INCPATH       =";
    {
        ZvString line;
        const ProStringList includes = p->values(ProVarName("INCLUDEPATH"));
        for (const ProString &dir : includes) {
            if (!dir.isEmpty())
                line += latin1(" -I") + escapeFilePath(dir.toString());
        }
        if (!empty("COBBLE_FRAMEWORKPATH_FLAGS"))
            line += latin1(" ") + joinedValue(ProVarName("COBBLE_FRAMEWORKPATH_FLAGS"));
        t << zvMakeAssignmentValue(line);
    }
    t << Vela::endl;
    writeToolVariables(t);
    if (!config("staticlib")) {
        t << "LINK          = " << var("COBBLE_LINK") << Vela::endl;
        t << "LFLAGS        = " << var("COBBLE_LFLAGS") << Vela::endl;
        t << "LIBS          = $(SUBLIBS) "
          << zvMakeAssignmentValue(fixedLibFlags(ProVarName("LIBS")).join(ZvChar(u' ')) + latin1(" ")
                                   + fixedLibFlags(ProVarName("LIBS_PRIVATE")).join(ZvChar(u' ')) + latin1(" ")
                                   + fixedLibFlags(ProVarName("COBBLE_LIBS")).join(ZvChar(u' ')) + latin1(" ")
                                   + fixedLibFlags(ProVarName("COBBLE_LIBS_PRIVATE")).join(ZvChar(u' ')))
          << Vela::endl;
    }
    t << "AR            = " << var("COBBLE_AR") << Vela::endl;
    t << "RANLIB        = " << var("COBBLE_RANLIB") << Vela::endl;
    t << "SED           = " << var("COBBLE_STREAM_EDITOR") << Vela::endl;
    t << "STRIP         = " << var("COBBLE_STRIP") << Vela::endl;
    t << Vela::endl;

    // 4. Output directory.
    t << "####### Output directory\n\n";
    if (!empty("OBJECTS_DIR"))
        t << "OBJECTS_DIR   = " << fileVar("OBJECTS_DIR") << Vela::endl;
    else
        t << "OBJECTS_DIR   = ./\n";
    t << Vela::endl;

    // 5. Files.
    t << "####### Files\n\n";
    // A raw "#" would end the line for make: the names keep it escaped.
    auto hashEscaped = [](const ZvString &text) { return zvMakeAssignmentValue(text); };
    // Lists with a name for every source go name by name.
    auto writeFileList = [this, p, &t, &hashEscaped](const char *name) {
        zvWriteJoined(t, p->lookupValues(ProVarName(name)), "", zvMakefileContinuation, "",
                      [this, &hashEscaped](const ProString &value) {
                          return hashEscaped(escapeFilePath(zvAsFileOperand(value.toString())));
                      });
    };
    t << "SOURCES       = ";
    writeFileList("SOURCES");
    t << " ";
    writeFileList("GENERATED_SOURCES");
    t << Vela::endl;
    {
        const ObjectsSection objects = writeObjectsSection(t, body.doIncremental);
        body.srcIncremental = objects.srcIncremental;
        body.objectsLinkText = objects.objectsLinkText;
        if (!body.srcIncremental) {
            body.doIncremental = false;
            if (incrementalAsked)
                body.objectsLinkText = latin1("$(OBJECTS)");
        }
    }
    {
        // "./" goes before a name that looks like an option after the
        // fixing, which would take it away.
        ZvStringList dist;
        const ProStringList files = p->values(ProVarName("DISTFILES"));
        for (const ProString &file : files)
            dist.append(file.toString());
        dist = fixifyPaths(dist, PathFixNone, true);
        for (ZvString &file : dist)
            file = hashEscaped(escapeFilePath(zvAsFileOperand(file)));
        t << "DIST          = " << joinStringsContinued(dist) << " ";
        writeFileList("HEADERS");
        t << " ";
        writeFileList("SOURCES");
        t << Vela::endl;
    }
    t << "COBBLE_TARGET  = " << fileVar("COBBLE_ORIG_TARGET") << Vela::endl;
    t << "DESTDIR       = " << fileVar("DESTDIR") << Vela::endl;
    t << "TARGET        = " << fileVar("TARGET") << Vela::endl;
    if (config("plugin")) {
        t << "TARGETD       = " << fileVar("TARGET") << Vela::endl;
    } else if (!config("staticlib") && empty("COBBLE_APP_FLAG")) {
        t << "TARGETA       = " << fileVar("TARGETA") << Vela::endl;
        if (!empty("COBBLE_BUNDLE")) {
            t << "TARGETD       = " << fileVar("TARGET_x.y") << Vela::endl;
            t << "TARGET0       = " << fileVar("TARGET_") << Vela::endl;
        } else if (!config("unversioned_libname")) {
            t << "TARGET0       = " << fileVar("TARGET_") << Vela::endl;
            if (empty("COBBLE_HPUX_SHLIB")) {
                t << "TARGETD       = " << fileVar("TARGET_x.y.z") << Vela::endl;
                t << "TARGET1       = " << fileVar("TARGET_x") << Vela::endl;
                t << "TARGET2       = " << fileVar("TARGET_x.y") << Vela::endl;
            } else {
                t << "TARGETD       = " << fileVar("TARGET_x") << Vela::endl;
            }
        }
    }

    // 6. Custom compiler and extra variables.
    writeExtraCompilerVariables(t);
    writeExtraVariables(t);
    t << Vela::endl;

    // 7. Included makefiles.
    {
        const ProStringList includes = p->values(ProVarName("COBBLE_EXTRA_INCLUDES"));
        for (const ProString &include : includes)
            t << "include " << escapeDependencyPath(include.toString()) << Vela::endl;
    }

    // 8. The default goal.
    t << "first:";
    if (!config("no_default_goal_deps"))
        t << " all";
    t << "\n";

    // 9. Source dependencies.
    if (dependencyInclusion)
        writeDependencyRules(t);

    // 10. Build rules.
    writeBuildRules(t, body);

    // 11. Regeneration and meta-file rules.
    writeRegenerationRule(t, false);
    writeMetaFileRule(t);

    // 12. Bundle rules; nothing without a bundle.
    writeBundleRules(t);

    // 13, 14, 15.
    writeAllAndDistRules(t, body);
    writeCleanRules(t, body);
    writeSubLibraryRules(t);

    // 16. Precompiled-header rules.
    writePrecompiledHeaderRules(t);

    // 17. Extra targets and extra compilers.
    writeExtraTargets(t);
    writeExtraCompilerTargets(t);
}

// With compiler-written ".d" files each object's file is included; else
// pattern rules make one file per source under ".deps/".
void UnixMakefileGenerator::writeDependencyRules(ZvTextStream &t)
{
    CobbleProject *p = project();
    ProStringList &distclean = p->values(ProVarName("COBBLE_DISTCLEAN"));
    if (m_dependencyFilesAt >= 0) {
        // Written again: the names of the last time become values, in
        // their place, as if they had been all along.
        ProStringList earlier;
        forEachDependencyFile([&earlier](const ZvString &name) { earlier.append(ProString(name)); });
        ProStringList merged;
        for (int i = 0; i < distclean.size(); ++i) {
            if (i == m_dependencyFilesAt)
                merged.append(earlier);
            merged.append(distclean.at(i));
        }
        if (m_dependencyFilesAt >= distclean.size())
            merged.append(earlier);
        distclean = merged;
        m_dependencyFiles.clear();
        m_dependencyFilesAt = -1;
    }
    if (p->isConfigActive(ProString("gcc_MD_depends"))) {
        const ProStringList objects = p->values(ProVarName("OBJECTS"));
        const ZvRegExp ext(Option::objExtension + latin1("$"));
        for (const ProString &object : objects) {
            ZvString d = object.toString();
            d.replace(ext, latin1(".d"));
            t << "-include " << escapeDependencyPath(d) << '\n';
            distclean.append(ProString(d));
        }
        return;
    }
    ZvString cmd = joinedValue(ProVarName("COBBLE_CFLAGS_DEPS")) + latin1(" ")
            + joinVariable(ProVarName("DEFINES"), latin1("-D"), latin1(" -D"), ZvString())
            + joinVariable(ProVarName("PRL_EXPORT_DEFINES"), latin1(" -D"), latin1(" -D"), ZvString());
    if (!p->isEmpty(ProVarName("COBBLE_ABSOLUTE_SOURCE_PATH")))
        cmd += latin1(" -I") + joinEscapedFilePaths(ProVarName("COBBLE_ABSOLUTE_SOURCE_PATH")) + latin1(" ");
    cmd += latin1(" $(INCPATH) ") + joinEscapedFilePathsWith(ProVarName("DEPENDPATH"), latin1("-I"), latin1(" -I"), ZvString());
    const ZvString odir = p->isEmpty(ProVarName("OBJECTS_DIR")) ? ZvString()
                                                                 : p->firstValue(ProVarName("OBJECTS_DIR")).toString();
    const ZvString odird = escapeDependencyPath(odir);
    const ZvString odirInSed = sedReplacementInDoubleQuotes(odird);
    // The directory is a prerequisite of the pattern rules, which pass it
    // to the shell unquoted, and the compiler's rules name it raw: where
    // either cannot carry it ("=", ":", what the shell acts on), no source
    // is tracked.
    const ZvString sourceDir = fixifyPath(currentWorkingDir(), PathFixNone, true);
    const OddSourceName oddSourceDir = oddSourceName(sourceDir);
    if (oddSourceDir == OddSourceName::Untracked) {
        zvWarnRefusedFileName(sourceDir, "header tracking");
        return;
    }
    // make hands the pattern rules' source to the shell as it is: under a
    // directory with blanks it goes in single quotes, any "'" of it closed
    // and reopened around.
    const char *source = oddSourceDir == OddSourceName::Blanks ? "'$(subst ','\\'',$<)'" : "$<";
    // The rules pass the object directory to the shell unquoted too ($@,
    // $(@D)): one with blanks or anything the shell acts on (but references
    // to make's variables, which make expands first) is not tracked; nor is
    // one holding "%", which would give the pattern rules' target a second.
    ZvString odirText;
    for (int i = 0; i < odir.length(); ++i) {
        const int reference = odir.at(i) == ZvChar(u'$') ? zvMakeReferenceLength(odir, i) : 0;
        if (reference)
            i += reference - 1;
        else
            odirText += odir.at(i);
    }
    if (oddSourceName(odirText) != OddSourceName::Plain || odirText.contains(ZvChar(u'%'))) {
        zvWarnRefusedFileName(odir, "header tracking");
        return;
    }
    const ZvString pwd = escapeDependencyPath(sourceDir);
    // The compiler writes the names of the headers it finds as they are: in
    // an include directory holding ";", "|" or ":", make would read them as
    // a recipe, an order-only list or another target. Those headers are
    // taken out of the rule (the words of its prerequisites that hold one).
    // A backslash before "#" it writes as it is, before its "\#": make reads
    // "\\#" as a backslash and a comment, so those words go too.
    m_dependencySedMore.clear();
    bool separators = false;
    bool backslashHash = false;
    for (const char *variable : { "INCLUDEPATH", "DEPENDPATH" }) {
        for (const ProString &dir : p->values(ProVarName(variable))) {
            const ZvString name = dir.toString();
            const bool separator =
                    name.contains(ZvChar(u';')) || name.contains(ZvChar(u'|')) || name.contains(ZvChar(u':'));
            const bool hash = name.contains(latin1("\\#"));
            if (separator || hash)
                zvWarnRefusedFileName(name, "header tracking");
            separators = separators || separator;
            backslashHash = backslashHash || hash;
        }
    }
    // A word of the compiler's output runs on past a blank it escapes
    // ("a\ b"): the pattern takes the whole word, or a piece of it would
    // stay behind as a name of its own. (In the recipe's double quotes sh
    // halves the backslashes.)
    const ZvString wordBefore = latin1(" \\([^ ]*\\\\\\\\ \\)*[^ ]*");
    const ZvString wordAfter = latin1("[^ ]*\\(\\\\\\\\ [^ ]*\\)*");
    if (separators)
        m_dependencySedMore = latin1(";s/") + wordBefore + latin1("[;|:]") + wordAfter + latin1("//g");
    if (backslashHash)
        m_dependencySedMore += latin1(";s/") + wordBefore + latin1("[\\][\\]#") + wordAfter + latin1("//g");

    t << "###### Dependencies\n\n";
    // The compiler's output goes to a temporary file first: a pipe into
    // sed would end with sed's status, and a failed run would leave an
    // empty file that make then trusts.
    const bool echo = p->isConfigActive(ProString("echo_depend_creation"));
    // make names the target without the "./" that keeps an object directory
    // like an option from reading as one: the commands put it back.
    const char *self = odir.startsWith(latin1("./")) ? "./$@" : "$@";
    const ZvString selfDirectory = latin1(odir.startsWith(latin1("./")) ? "./$(@D)" : "$(@D)");
    for (const char *kind : { "cpp", "c" }) {
        const bool cxx = kind[1] == 'p';
        t << odird << ".deps/%.d: " << pwd << "/%." << kind << "\n\t";
        if (echo)
            t << "@echo Creating depend for " << source << "\n\t";
        t << mkdirCommand(selfDirectory, false) << "\n\t";
        t << (cxx ? "@$(CXX) " : "@$(CC) ") << cmd << ' ' << source << " >" << self << ".tmp && sed \"s,^\\($(*F).o\\):,"
          << odirInSed << "\\1:,g" << m_dependencySedMore << "\" " << self << ".tmp >" << self << " && rm -f "
          << self << ".tmp || { rm -f " << self << ' ' << self << ".tmp; exit 1; }\n\n";
    }

    const GeneratedNameMatcher generated(Option::hReflgenModifier, Option::cppReflgenExtension);
    // A header recurs in the lists of many sources, as copies of its one
    // name: the answer is found again by that name's identity. The pattern
    // runs once per name (matched directly, a name costs less than the
    // lookup by its text).
    ZvSharedTextMemo<bool> seenNames;
    ZvHash<ZvString, bool> generatedNames;
    auto isGenerated = [&](const ZvString &dep) {
        if (const bool *known = seenNames.find(dep))
            return *known;
        bool matches;
        if (generated.isDirect()) {
            matches = generated.matchesDirectly(dep);
        } else {
            auto it = generatedNames.constFind(dep);
            if (it == generatedNames.constEnd())
                it = generatedNames.insert(dep, generated.matchesByPattern(dep));
            matches = it.value();
        }
        return seenNames.insert(dep, matches);
    };
    const ZvString depsDir = odir + latin1(".deps/");
    expectDependencyLists(p->lookupValues(ProVarName("SOURCES")).size()
                          + p->lookupValues(ProVarName("GENERATED_SOURCES")).size());
    m_dependencyFiles.clear();
    m_dependencyFilesPrefix = depsDir.toUtf8();
    m_dependencyFilesAt = distclean.size();
    // The lines of one source go to the stream together.
    ZvString lines;
    for (const char *variable : { "SOURCES", "GENERATED_SOURCES" }) {
        const ProStringList sources = p->values(ProVarName(variable));
        for (const ProString &source : sources) {
            if (source.isEmpty())
                continue;
            const ZvString s = source.toString();
            ZvString base;
            bool found = false;
            for (const ZvStringList *exts : { &Option::cExtensions, &Option::cppExtensions }) {
                for (const ZvString &ext : *exts) {
                    if (s.endsWith(ext)) {
                        base = s.left(s.length() - ext.length());
                        found = true;
                        break;
                    }
                }
                if (found)
                    break;
            }
            if (!found)
                continue;
            const ZvString fixed = fixifyPath(base, PathFixFromOutput | PathFixToProject, true);
            const OddSourceName odd = oddSourceName(s, true);
            if (odd == OddSourceName::Untracked) {
                zvWarnRefusedFileName(s, "header tracking");
                continue;
            }
            ZvString d;
            d.reserve(depsDir.length() + fixed.length() + 2);
            d += depsDir;
            d += fixed;
            d += ZvLatin1String(".d");
            const ZvString de = escapeDependencyPath(d);
            lines.resize(0);
            const bool ownRule = odd == OddSourceName::Blanks
                    || objectNameNeedsOwnRule(fixed.mid(fixed.lastIndexOf(ZvChar(u'/')) + 1));
            if (ownRule)
                lines += spelledOutDependencyRule(s, fixed, d, odir, cmd, echo);
            ZvStringList deps;
            for (const ZvString &dep : dependenciesOf(s)) {
                if (isGenerated(dep))
                    deps.append(dep);
            }
            if (!deps.isEmpty()) {
                // A target with a "%" would make it a pattern rule.
                lines += d.contains(ZvChar(u'%')) ? escapeRuleTarget(d) : de;
                lines += ZvLatin1String(": ");
                lines += finalizeDependencyPaths(deps).join(ZvChar(u' '));
                lines += ZvChar(u'\n');
            }
            lines += ZvLatin1String("-include ");
            lines += de;
            lines += ZvChar(u'\n');
            t << lines;
            const ZvByteArray name = fixed.toUtf8();
            m_dependencyFiles.append(name.constData(), size_t(name.size()));
        }
    }
}
