// Generator preparation: from the evaluated project to the state a build
// file is written from (defaults, paths valid from the output directory,
// VPATH, extra-compiler outputs, the scanner, objects, dependencies).
#include "generators/makefilegenerator.h"

#include "generators/buildfilename.h"
#include "generators/fileinfocache.h"

#include "driver/cobbledriver.h"
#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "library/cobbleglobals.h"
#include "text/zvbytearray.h"
#include "tools/zvhash.h"
#include "tools/zvset.h"

#include <utility>
#include <vector>

namespace {

// Brings the evaluated project into the state the build file is written from. The main routine
// fills in defaults, orders the extra compilers, rewrites file names so that they hold from the
// output directory, registers what the extra compilers will produce, scans for dependencies and
// derives the object names. Most results travel through project variables, so a step sees what
// earlier ones wrote and moving it can change the outcome. The compilers are ordered before their
// outputs are registered, because the output of one may be the input of another.
bool holdsShellPattern(const ZvString &text)
{
    return text.contains(ZvChar(u'*')) || text.contains(ZvChar(u'?')) || text.contains(ZvChar(u'['));
}

// DropMissing, NoDependencyScan and MakefileDependencies follow from an entry's CONFIG values; the
// bits are independent and combined with |.
enum RecordFlag { BuiltIn = 1, NoDependencyScan = 2, DropMissing = 4, MakefileDependencies = 8 };

// One variable that lists input files, with the way its files are treated. The same variable may
// appear in several records, so code that must handle each list once first reduces the records to
// unique names.
struct SourceVariableRecord
{
    ProVarName variable;
    int flags;
    int scanType;
};

ProVarName keyOf(const ProString &compiler, const char *suffix)
{
    return ProVarName(compiler.toString() + ZvString::fromLatin1(suffix));
}

void appendUnique(ProStringList &list, const ProString &value)
{
    if (!list.contains(value))
        list.append(value);
}

// appendUnique over many values: each list's values are kept in a set
// beside it, filled from the list on its first use, so that N outputs
// cost N look-ups instead of N scans. The lists keep their order.
class UniqueAppender
{
public:
    explicit UniqueAppender(CobbleProject *project) : m_project(project) { }
    // The set for a list is filled on the first append to it and not refreshed, so while this
    // object is in use new values have to go through it. A value added to the list directly would
    // not be known here and could be added again. Duplicates already in the list stay.
    void append(const ProVarName &name, const ProString &value)
    {
        ProStringList &list = m_project->values(name);
        const ZvString key = name.toString();
        auto known = m_known.find(key);
        if (known == m_known.end()) {
            known = m_known.insert(key, ZvSet<ZvString>());
            for (const ProString &v : list)
                known->insert(v.toString());
        }
        const ZvString text = value.toString();
        if (known->contains(text))
            return;
        known->insert(text);
        list.append(value);
    }

private:
    CobbleProject *m_project;
    ZvHash<ZvString, ZvSet<ZvString>> m_known;
};

} // namespace

// Slot 13.
void MakefileGenerator::init()
{
    CobbleProject *p = m_project;
    // Values refused while preparing: the build file is not named yet.
    zvSetRefusalFile(ZvString());
    checkExtraCompilers();
    prepareOutputDirectories();

    p->values(ProVarName("COBBLE_BUILTIN_COMPILERS")) = ProStringList{ ProString("C"), ProString("CXX") };
    p->values(ProVarName("COBBLE_LANGUAGE_C")) = ProStringList(ProString("c"));
    p->values(ProVarName("COBBLE_LANGUAGE_CXX")) = ProStringList(ProString("c++"));
    p->values(ProVarName("COBBLE_LANGUAGE_OBJC")) = ProStringList(ProString("objective-c"));
    p->values(ProVarName("COBBLE_LANGUAGE_OBJCXX")) = ProStringList(ProString("objective-c++"));

    if (p->isEmpty(ProVarName("TARGET")))
        warnMessage(Option::WarnLogic, "TARGET is empty");

    mkdirCommandTemplate = p->lookupValues(ProVarName("COBBLE_MKDIR_CMD")).join(ZvChar(u' '));
    existsCheckTemplate = p->lookupValues(ProVarName("COBBLE_CHK_EXISTS")).join(ZvChar(u' '));
    // Both templates are replaced together, and only when the project gives no directory command;
    // a project that sets just COBBLE_MKDIR_CMD keeps its own, possibly empty, check. The path
    // takes the place of %1. The check is a prefix: after "test -e %1 ||" the command that follows
    // runs only when the path is missing.
    if (mkdirCommandTemplate.isEmpty()) {
        if (Option::dirSeparator == ZvString(ZvChar(u'\\'))) {
            mkdirCommandTemplate = ZvString::fromLatin1("if not exist %1 mkdir %1 & if not exist %1 exit 1");
            existsCheckTemplate = ZvString::fromLatin1("if not exist %1");
        } else {
            mkdirCommandTemplate = ZvString::fromLatin1("test -d %1 || mkdir -p %1");
            existsCheckTemplate = ZvString::fromLatin1("test -e %1 ||");
        }
    }

    for (const char *flag : { "COBBLE_CC_O_FLAG", "COBBLE_LINK_O_FLAG" }) {
        if (p->isEmpty(ProVarName(flag)))
            p->values(ProVarName(flag)) = ProStringList(ProString("-o "));
    }

    setSystemIncludes(p->lookupValues(ProVarName("COBBLE_DEFAULT_INCDIRS")).toStringList());

    {
        // Two prepends leave the project directory first: with /src, the output directory /build
        // and an INCLUDEPATH of inc, the list becomes /src /build inc, followed by the spec
        // directory. When both directories are the same it is added once.
        ProStringList &includePath = p->values(ProVarName("INCLUDEPATH"));
        if (!p->isConfigActive(ProString("no_include_pwd"))) {
            const ZvString pwd = currentWorkingDir();
            if (Option::outputDir != pwd)
                includePath.prepend(ProString(Option::outputDir));
            includePath.prepend(ProString(pwd));
        }
        includePath.append(ProString(p->specDir()));
    }

    frameworkDependencies = p->lookupValues(ProVarName("COBBLE_PLATFORM")).contains("darwin");

    for (const char *cache : { "_COBBLE_STASH_", "_COBBLE_SUPER_CACHE_" }) {
        const ZvString file = p->firstValue(ProVarName(cache)).toString();
        if (file.isEmpty())
            continue;
        const ZvFileInfo info = fileInfoCached(file);
        // Only a cache file that lies directly in the output directory is listed for distclean,
        // and its bare name is enough there.
        if (info.path() == Option::outputDir)
            p->values(ProVarName("COBBLE_DISTCLEAN")).append(ProString(info.fileName()));
    }

    // Has to precede the records and the registering of outputs, which both follow the order of
    // this list.
    orderExtraCompilers();

    if (!p->isEmpty(ProVarName("COBBLE_SUBSTITUTES")))
        processSubstitutes();

    std::vector<SourceVariableRecord> records{
        { ProVarName("OBJECTS"), BuiltIn | NoDependencyScan, TYPE_C },
        { ProVarName("SOURCES"), BuiltIn, TYPE_C },
        { ProVarName("PRECOMPILED_HEADER"), BuiltIn, TYPE_C },
    };
    for (const ProString &compiler : p->lookupValues(ProVarName("COBBLE_EXTRA_COMPILERS"))) {
        const ProStringList config = p->lookupValues(keyOf(compiler, ".CONFIG"));
        int flags = 0;
        if (config.contains("ignore_no_exist"))
            flags |= DropMissing;
        if (config.contains("no_dependencies"))
            flags |= NoDependencyScan;
        if (config.contains("add_inputs_as_makefile_deps"))
            flags |= MakefileDependencies;
        const ProString type = p->firstValue(keyOf(compiler, ".dependency_type"));
        // An empty dependency_type gives TYPE_UNKNOWN, "TYPE_UI" gives TYPE_UI, and any other text
        // counts as TYPE_C.
        const int scanType = type.isEmpty() ? TYPE_UNKNOWN : type == "TYPE_UI" ? TYPE_UI : TYPE_C;
        for (const ProString &input : p->lookupValues(keyOf(compiler, ".input")))
            records.push_back({ ProVarName(input), flags, scanType });
    }

    // No rule or command of a makefile can carry a line break in a name:
    // such a file is left out with the warning, never written raw.
    {
        ProStringList names;
        for (const SourceVariableRecord &record : records)
            appendUnique(names, record.variable);
        names << ProString("HEADERS") << ProString("DISTFILES");
        for (const ProString &name : std::as_const(names)) {
            ProStringList &values = p->values(ProVarName(name));
            for (int i = 0; i < values.size();) {
                const ZvString text = values.at(i).toString();
                if (text.contains(ZvChar(u'\n')) || text.contains(ZvChar(u'\r'))) {
                    ZvString shown = text;
                    shown.replace(ZvChar(u'\n'), ZvString::fromLatin1("\\n"));
                    shown.replace(ZvChar(u'\r'), ZvString::fromLatin1("\\r"));
                    zvWarnRefusedFileName(shown, name.toLatin1().constData());
                    values.remove(i);
                } else {
                    ++i;
                }
            }
        }
    }

    {
        ProStringList names;
        for (const SourceVariableRecord &record : records)
            appendUnique(names, record.variable);
        // The headers too: "make dist" copies them from the output directory.
        // Each list once: a name fixed twice would be read again from the
        // project directory, and another file might answer to it.
        for (const char *name : { "INCLUDEPATH", "COBBLE_INTERNAL_INCLUDED_FILES", "PRECOMPILED_HEADER", "HEADERS" })
            appendUnique(names, ProString(name));
        for (const ProString &name : names) {
            ProStringList &values = p->values(ProVarName(name));
            // One copy of each text serves as the cache's key and, when
            // fixing leaves it as it is, as the new value.
            ZvStringList texts;
            texts.reserve(values.size());
            for (const ProString &value : std::as_const(values))
                texts.append(value.isEmpty() ? ZvString() : value.toString());
            // A long list (the sources) is asked about all at once.
            FileInfoCache::prefetch(texts);
            // The output directory is made only when the build file is
            // written: the first run into a new one names it as the next.
            const ZvString outputDir = ZvDir::cleanPath(Option::outputDir);
            // A header pattern is left for the shell of "make dist": it is
            // named from the output directory as the files are.
            const bool patternsToo = name == "HEADERS";
            for (int i = 0; i < values.size(); ++i) {
                const ZvString &text = texts.at(i);
                // A name is rewritten only if it exists now, is the output directory or is a
                // header pattern. Others stay as written, so the resolving of inputs further down
                // still gets the project's own spelling.
                if (!text.isEmpty()
                    && (fileInfoCached(text).exists() || ZvDir::cleanPath(text) == outputDir
                        || (patternsToo && holdsShellPattern(text))))
                    values[i] = ProString(fixifyPath(text, PathFixNone));
            }
        }
    }

    // The sources now hold their names themselves; the project's parsed
    // text need not stay for the few values still slicing it.
    p->releaseOutermostText();

    if (noFileAccess || !wantsDependencies() || p->isConfigActive(ProString("GNUmake")))
        setDependencyMode(NonRecursive);

    // Runs on the rewritten names and before outputs are registered, since that step walks these
    // file lists. Only entries with ignore_no_exist ask for missing files to be dropped.
    for (const SourceVariableRecord &record : records)
        resolveCompilerInputs(CompilerInput{ record.variable, (record.flags & DropMissing) != 0 });

    registerExtraCompilerOutputs();

    dependencyLookupCache.clear();

    if (!noFileAccess) {
        ZvVector<LocalFileName> paths;
        for (const ProString &dir : p->lookupValues(ProVarName("DEPENDPATH")))
            paths.append(LocalFileName(dir.toString()));
        for (const ProString &dir : p->lookupValues(ProVarName("COBBLE_ABSOLUTE_SOURCE_PATH")))
            paths.append(LocalFileName(dir.toString()));
        if (p->isConfigActive(ProString("depend_includepath"))) {
            // The include directories are the makefile's by now, relative
            // to the output directory; the scanner looks from the project's.
            for (const ProString &dir : p->lookupValues(ProVarName("INCLUDEPATH")))
                paths.append(LocalFileName(fixifyPath(dir.toString(), PathFixFromOutput | PathFixToProject)));
        }
        setDependencyPaths(paths);
        // The generator's hooks fix a name from its cleaned form alone and
        // test existence through the shared file information cache.
        setBesideIncludeMemo(true);
        // The scan asks about the includes, and about a source only when
        // its name alone does not give its directory: the status records
        // of all the sources would only add to the scan's peak.
        FileInfoCache::release();
        if (Option::debugLevel > 0) {
            ZvStringList shown;
            for (const LocalFileName &dir : dependencyPaths())
                shown.append(dir.givenName());
            debugMessage(1, "Dependency Directories: %s", shown.join(ZvString::fromLatin1(" :: ")).toLatin1().constData());
        }
        for (const SourceVariableRecord &record : records) {
            if (record.flags & NoDependencyScan)
                continue;
            const ProStringList files = p->lookupValues(record.variable);
            addSourceFiles(files, SEEK_DEPS, record.scanType);
            if (record.flags & MakefileDependencies) {
                ProStringList &included = p->values(ProVarName("COBBLE_INTERNAL_INCLUDED_FILES"));
                for (const ProString &file : files)
                    appendUnique(included, file);
            }
        }
        releaseBesideIncludeMemo();
    }

    filterIncludedSources();

    {
        const ProStringList generated = objectFileNames(p->lookupValues(ProVarName("GENERATED_SOURCES")));
        const ProStringList given = p->lookupValues(ProVarName("SOURCES"));
        const ProStringList sources = objectFileNames(given);
        ProStringList &objects = p->values(ProVarName("OBJECTS"));
        // Remembers where the objects of SOURCES begin. With 2 objects already listed, 3 sources
        // and 1 generated source, and one name for each, at is 2: positions 2 to 4 belong to
        // SOURCES and position 5 to the generated one.
        const int at = objects.size();
        objects += sources;
        objects += generated;
        // Names placed beside their sources also make directories: those
        // are made again with the compile rules.
        m_initObjectNames = InitObjectNames();
        // The record keeps the sources, directory and extension together with the names, because
        // the names depend on all three. It is reset just before, so with
        // object_parallel_to_source no names from an earlier run remain in it.
        if (!p->isConfigActive(ProString("object_parallel_to_source"))) {
            m_initObjectNames.sources = given;
            m_initObjectNames.objects = objects;
            m_initObjectNames.at = at;
            m_initObjectNames.directory = p->isEmpty(ProVarName("OBJECTS_DIR"))
                    ? ZvString()
                    : p->firstValue(ProVarName("OBJECTS_DIR")).toString();
            m_initObjectNames.extension = Option::objExtension;
        }
    }

    for (ProString &value : p->values(ProVarName("TRANSLATIONS")))
        value = ProString(Option::fixPathString(value.toString(), Option::FixPathToTargetSeparators | Option::FixEnvVars
                                                                          | Option::FixPathCanonicalize));
    for (const char *name : { "PRE_TARGETDEPS", "POST_TARGETDEPS" }) {
        for (ProString &value : p->values(ProVarName(name))) {
            if (!value.isEmpty())
                value = ProString(Option::fixPathString(value.toString(), Option::FixPathToTargetSeparators));
        }
    }

    addExplicitDependencies();

    const ZvString self = Option::globals ? Option::globals->ownLocation : ZvString();
    p->values(ProVarName("COBBLE_COBBLE")) = ProStringList(ProString(escapeFilePath(
            Option::fixPathString(self, Option::FixPathToTargetSeparators | Option::FixPathCanonicalize))));
}

// Moves a compiler ahead of an earlier one that reads what it writes. The link is a name found
// both in variable_out of the one and in input of the other. With the list lexer, schema, where
// schema writes GEN and lexer reads GEN, i is 1 and j is 0, and the list becomes schema, lexer.
void MakefileGenerator::orderExtraCompilers()
{
    ProStringList &compilers = m_project->values(ProVarName("COBBLE_EXTRA_COMPILERS"));
    const VariableMap &outer = m_project->scopes().first();
    int moves = 0;
    // Two compilers that feed each other would swap places forever, so moves are counted. In a
    // list of 2 the third move exceeds the size and ends the sorting, and the order reached by
    // then stays.
    for (int i = 0; i < compilers.size() && moves <= compilers.size();) {
        bool moved = false;
        const ProVarName variableOut = keyOf(compilers.at(i), ".variable_out");
        if (outer.contains(variableOut)) {
            const ProStringList outputs = m_project->lookupValues(variableOut);
            for (const ProString &o : outputs) {
                for (int j = 0; j < compilers.size() && !moved; ++j) {
                    if (j == i)
                        continue;
                    const ProVarName input = keyOf(compilers.at(j), ".input");
                    if (!outer.contains(input))
                        continue;
                    for (const ProString &x : m_project->lookupValues(input)) {
                        if (x == o && j < i) {
                            ++moves;
                            // Copied before the insert, which shifts the list. Inserting at j,
                            // which is below i, pushes the old element to i + 1, and that is the
                            // one removed.
                            const ProString compiler = compilers.at(i);
                            compilers.insert(j, compiler);
                            compilers.remove(i + 1);
                            moved = true;
                            // Resumes at the new place of the moved compiler: another of its
                            // outputs may be read even earlier, and the entries behind it have
                            // shifted.
                            i = j;
                            break;
                        }
                    }
                }
                if (moved)
                    break;
            }
        }
        if (moved) {
            if (moves > compilers.size())
                return;
            continue;
        }
        ++i;
    }
}

// Works out the names the extra compilers will produce and adds them to the variables that use
// them. Compilers are taken in list order, and an output added to a variable is seen by a later
// compiler that has this variable as input.
void MakefileGenerator::registerExtraCompilerOutputs()
{
    const VariableMap &outer = m_project->scopes().first();
    UniqueAppender lists(m_project);
    const ProStringList compilers = m_project->lookupValues(ProVarName("COBBLE_EXTRA_COMPILERS"));
    for (const ProString &compiler : compilers) {
        const ZvString output = m_project->firstValue(keyOf(compiler, ".output")).toString();
        if (output.isEmpty())
            continue;
        const ProStringList config = m_project->lookupValues(keyOf(compiler, ".CONFIG"));
        const ProVarName variableOut = keyOf(compiler, ".variable_out");
        // Chooses the variables for one output. A variable_out decides if it is set; otherwise
        // no_link sends the output to UNUSED_SOURCES, and without that it goes to OBJECTS.
        auto registerOutput = [&](const ZvString &out) {
            bool preTarget = config.contains("target_predeps");
            const ProString value(out);
            if (outer.contains(variableOut)) {
                for (const ProString &v : m_project->lookupValues(variableOut)) {
                    ProString name = v;
                    // Generated sources are kept apart from SOURCES, so that init can add their
                    // objects after those of the project's own sources.
                    if (name == "SOURCES")
                        name = ProString("GENERATED_SOURCES");
                    // One OBJECTS among the variables is enough to keep the output out of
                    // PRE_TARGETDEPS, even with target_predeps and whatever other variables are
                    // named beside it.
                    if (name == "OBJECTS")
                        preTarget = false;
                    lists.append(ProVarName(name), value);
                }
                if (preTarget)
                    lists.append(ProVarName("PRE_TARGETDEPS"), value);
            } else if (config.contains("no_link")) {
                lists.append(ProVarName("UNUSED_SOURCES"), value);
                if (preTarget)
                    lists.append(ProVarName("PRE_TARGETDEPS"), value);
            } else {
                lists.append(ProVarName("OBJECTS"), value);
            }
        };
        const ProStringList inputs = m_project->lookupValues(keyOf(compiler, ".input"));
        if (!config.contains("combine")) {
            for (const ProString &input : inputs) {
                // A copy, because registering an output may append to this very variable while it
                // is walked.
                const ProStringList files = m_project->lookupValues(ProVarName(input));
                for (const ProString &file : files) {
                    if (file.isEmpty() || !checkExtraCompilerApplies(compiler, file.toString()))
                        continue;
                    // With the pattern gen/${COBBLE_FILE_BASE}.cpp the file lexer.l gives
                    // gen/lexer.cpp. QuoteNone keeps it a plain name, as it goes into variables
                    // and not into a command.
                    registerOutput(fixifyPath(
                            expandExtraCompilerVariablesFor(output, file.toString(), ZvString::fromLatin1(""), QuoteNone),
                            PathFixFromOutput));
                }
            }
        } else if (!inputs.isEmpty() && !m_project->isEmpty(ProVarName(inputs.first()))
                   && !output.contains(ZvChar(u'$')) && checkExtraCompilerApplies(compiler, ZvString())) {
            // A combining compiler has one output for all its files. It is registered only when
            // the first input variable has values, the pattern holds no '$' and the entry as a
            // whole passes its verification.
            registerOutput(fixifyPath(output, PathFixFromOutput));
        }
    }
}

// Adds the dependencies a project states by hand: each file in .file or .files of an entry gets
// the names in its .depends. A name that does not exist as written is tried as a pattern on a
// directory listing.
void MakefileGenerator::addExplicitDependencies()
{
    for (const ProString &entry : m_project->lookupValues(ProVarName("DEPENDS"))) {
        ProStringList files = m_project->lookupValues(keyOf(entry, ".file"));
        files += m_project->lookupValues(keyOf(entry, ".files"));
        const ProStringList depends = m_project->lookupValues(keyOf(entry, ".depends"));
        for (const ProString &file : files) {
            ZvStringList &list = dependenciesOf(file.toString());
            for (const ProString &dependency : depends) {
                const ZvString x = dependency.toString();
                if (fileInfoCached(x).exists()) {
                    list.append(x);
                    continue;
                }
                const ZvString fixed = Option::fixPathString(x, Option::FixEnvVars | Option::FixPathCanonicalize
                                                                        | Option::FixPathToNormalSeparators);
                const int slash = fixed.lastIndexOf(ZvChar(u'/'));
                const ZvString dir = slash >= 0 ? fixed.left(slash + 1) : ZvString();
                ZvStringList filters;
                filters.append(slash >= 0 ? fixed.mid(slash + 1) : fixed);
                const ZvStringList matches = ZvDir(dir).entryList(filters);
                if (matches.isEmpty()) {
                    warnMessage(Option::WarnLogic, "Dependency for [%s]: Not found %s",
                                file.toString().toLatin1().constData(), x.toLatin1().constData());
                    continue;
                }
                for (const ZvString &match : matches) {
                    // A listed name reaches a rule line as it stands.
                    if (zvIsRefusedFileName(match)) {
                        zvWarnRefusedFileName(dir + match, "DEPENDS");
                        continue;
                    }
                    list.append(dir + match);
                }
            }
        }
    }
}
