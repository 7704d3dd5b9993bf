// The output side of a build: the directories the project names, settled
// relative to the output directory and created; the directories extra
// compilers write into; object names; compile rules; included sources.
#include "generators/makefilegenerator.h"

#include "generators/compilecommandline.h"
#include "generators/makefilenames.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "io/zvdir.h"
#include "io/zvfilesystementry_p.h"
#include "library/cobbleglobals.h"
#include "serialization/zvtextstream.h"
#include "text/zvbytearray.h"

#include <utility>

namespace {

ZvString toNormal(const ZvString &path)
{
    return Option::fixPathString(path, Option::FixEnvVars | Option::FixPathCanonicalize
                                               | Option::FixPathToNormalSeparators);
}

const char continuation[] = " \\\n\t\t";

// What the file information cache's answer for the name would say: its
// answers are made from the same entry, and the base name is read off the
// name alone, so the cache need not be asked. Read off here in one pass
// from the end: the units after the last "/" up to the last "." among them
// (all of them without one), cut as the entry cuts them. The entry keeps
// its positions in 16 bits: a longer name is left to it.
ZvString completeBaseNameOf(const ZvString &normal)
{
    const int size = normal.size();
    if (size >= 0x7fff)
        return ZvFileSystemEntry(ZvDir::fromNativeSeparators(normal)).completeBaseName();
    const ZvChar *units = normal.constData();
    int lastDot = -1;
    int i = size - 1;
    for (; i >= 0 && units[i] != ZvChar(u'/'); --i) {
        if (lastDot < 0 && units[i] == ZvChar(u'.'))
            lastDot = i;
    }
    const int from = i + 1;
    return normal.mid(from, lastDot < 0 ? -1 : lastDot - from);
}

} // namespace

void MakefileGenerator::prepareOutputDirectories()
{
    const ProVarName sourcePath("COBBLE_ABSOLUTE_SOURCE_PATH");
    const ProVarName sourceRoot("COBBLE_ABSOLUTE_SOURCE_ROOT");
    if (!m_project->scopes().first().contains(sourcePath) && Option::globals && Option::globals->doCache
        && !m_project->cacheFile().isEmpty() && !m_project->firstValue(sourceRoot).isEmpty()) {
        const ZvString root = m_project->firstValue(sourceRoot).toString();
        const ZvString cacheFile = m_project->cacheFile();
        if (!ZvDir::isRelativePath(cacheFile)) {
            const ZvString cacheDir = ZvFileInfo(cacheFile).path();
            const ZvString &out = Option::outputDir;
            if (out.startsWith(cacheDir) && !out.startsWith(root)) {
                const ZvString candidate = root + out.mid(cacheDir.length());
                if (fileExists(candidate))
                    m_project->values(sourcePath) = ProStringList(ProString(candidate));
            }
        }
    }
    {
        ProStringList &paths = m_project->values(sourcePath);
        if (!paths.isEmpty() && (paths.first().isEmpty() || paths.first() == Option::outputDir))
            paths.clear();
    }
    if (m_project->isEmpty(ProVarName("PRECOMPILED_DIR")) && !m_project->isEmpty(ProVarName("OBJECTS_DIR")))
        m_project->values(ProVarName("PRECOMPILED_DIR")) = m_project->values(ProVarName("OBJECTS_DIR"));

    const bool subdirs = m_project->firstValue(ProVarName("TEMPLATE")) == "subdirs";
    for (const char *name : { "OBJECTS_DIR", "DESTDIR", "SUBLIBS_DIR", "DLLDESTDIR", "PRECOMPILED_DIR" }) {
        const ProVarName variable(name);
        ProStringList &values = m_project->values(variable);
        if (values.isEmpty())
            continue;
        const ZvString before = values.first().toString();
        ZvString fixed = fixifyPath(before, PathFixFromOutput);
        if (!fixed.endsWith(Option::dirSeparator))
            fixed += Option::dirSeparator;
        // Every command names what is below the directory from its name:
        // one like an option gets "./" before it, once, here.
        if (Option::dirSeparator == ZvString(ZvChar(u'/')))
            fixed = zvAsFileOperand(fixed);
        values[0] = ProString(fixed);
        if (noFileAccess || subdirs || skipsOutputDirCreation(variable))
            continue;
        const ZvString path = fixifyPath(fixed, PathFixFromOutput | PathFixToProject);
        debugMessage(3, "Fixed output_dir %s (%s) into %s", name, before.toLatin1().constData(),
                     path.toLatin1().constData());
        if (!makeDirectory(path))
            warnMessage(Option::WarnLogic, "%s: Cannot access directory '%s'", name, path.toLatin1().constData());
    }

    for (const ProString &compiler : m_project->lookupValues(ProVarName("COBBLE_EXTRA_COMPILERS"))) {
        const ZvString output =
                m_project->firstValue(ProVarName(compiler.toString() + ZvString::fromLatin1(".output"))).toString();
        if (output.isEmpty())
            continue;
        for (const ProString &input :
             m_project->lookupValues(ProVarName(compiler.toString() + ZvString::fromLatin1(".input")))) {
            for (const ProString &file : m_project->lookupValues(ProVarName(input))) {
                ZvStringList inputs;
                inputs.append(fixifyPath(file.toString(), PathFixFromOutput));
                ZvStringList outputs;
                outputs.append(ZvString::fromLatin1(""));
                const ZvString path = toNormal(expandExtraCompilerVariables(output, inputs, outputs, QuoteNone));
                const int slash = path.lastIndexOf(ZvChar(u'/'));
                if (slash < 0)
                    continue;
                const ZvString part = path.left(slash);
                if (part.contains(ZvString::fromLatin1("${")) || part == ZvLatin1String("."))
                    continue;
                if (!makeDirectory(fixifyPath(part, PathFixFromOutput | PathFixToProject)))
                    warnMessage(Option::WarnLogic, "%s: Cannot access directory '%s'",
                                compiler.toString().toLatin1().constData(), part.toLatin1().constData());
            }
        }
    }

    const ProVarName destdir("DESTDIR");
    if (!m_project->isEmpty(destdir)) {
        const ZvString absolute = ZvDir(m_project->firstValue(destdir).toString()).absolutePath();
        // The outer scope cannot drop a name from here: emptied, the
        // variable reads as unset to every test that follows.
        if (toNormal(absolute) == toNormal(Option::outputDir))
            m_project->values(destdir).clear();
    }
}

ProStringList MakefileGenerator::objectFileNames(const ProStringList &sources)
{
    const ZvString objdir = m_project->isEmpty(ProVarName("OBJECTS_DIR"))
            ? ZvString()
            : m_project->firstValue(ProVarName("OBJECTS_DIR")).toString();
    const bool parallel = m_project->isConfigActive(ProString("object_parallel_to_source"));
    const ZvString &sep = Option::dirSeparator;
    // The names are written one after another into one text and handed out
    // as slices of it: a string of its own for each of many short names
    // costs more in headers than in units.
    ZvString pool;
    {
        // No base name is longer than its source's name, unless a variable
        // in it grows; the rest is given back below.
        zvint64 most = zvint64(sources.size()) * (objdir.size() + Option::objExtension.size());
        for (const ProString &source : sources)
            most += source.size();
        if (most < zvint64(1) << 28)
            pool.reserve(int(most));
    }
    ZvVector<int> ends;
    ends.reserve(sources.size());
    ZvStringList emptyNames;
    for (const ProString &source : sources) {
        const ZvString name = source.toString();
        ZvString dir = objdir;
        if (parallel) {
            ZvString rel = fixifyPath(name, PathFixFromOutput | PathFixToProject);
            if (rel.startsWith(ZvString::fromLatin1("..") + sep))
                rel = fixifyPath(rel, PathFixAbsolute);
            if (!ZvDir::isRelativePath(rel)) {
                const int first = rel.indexOf(sep);
                if (first >= 0)
                    rel = rel.mid(first + sep.length());
            }
            const int last = rel.lastIndexOf(sep);
            if (last >= 0)
                dir += rel.left(last + sep.length());
            if (!noFileAccess) {
                const ZvString out = fixifyPath(dir, PathFixFromOutput | PathFixToProject);
                if (!out.isEmpty() && !makeDirectory(out))
                    warnMessage(Option::WarnLogic, "Cannot create directory '%s'", out.toLatin1().constData());
            }
        }
        const ZvString base = zvObjectBaseName(completeBaseNameOf(toNormal(name)), dir.isEmpty());
        if (dir.isEmpty() && base.isEmpty() && Option::objExtension.isEmpty()) {
            // No units to share; kept exactly as made, null or empty.
            ends.append(-1 - emptyNames.size());
            emptyNames.append(dir + base + Option::objExtension);
            continue;
        }
        pool += dir;
        pool += base;
        pool += Option::objExtension;
        ends.append(pool.size());
    }
    pool.squeeze();
    ProStringList objects;
    objects.reserve(ends.size());
    int start = 0;
    for (const int end : std::as_const(ends)) {
        if (end < 0) {
            objects.append(ProString(emptyNames.at(-1 - end)));
            continue;
        }
        objects.append(ProString(pool, start, end - start));
        start = end;
    }
    return objects;
}

bool MakefileGenerator::takeInitObjectNames(const ProStringList &sources, ProStringList *objects, int *at)
{
    InitObjectNames kept;
    std::swap(kept, m_initObjectNames);
    if (kept.at < 0)
        return false;
    // The copies share their lists' storage while no list changed: the
    // same storage is the same values.
    const ProStringList live = m_project->lookupValues(ProVarName("OBJECTS"));
    const ZvString directory = m_project->isEmpty(ProVarName("OBJECTS_DIR"))
            ? ZvString()
            : m_project->firstValue(ProVarName("OBJECTS_DIR")).toString();
    if (sources.constData() != kept.sources.constData() || sources.size() != kept.sources.size()
        || live.constData() != kept.objects.constData() || live.size() != kept.objects.size()
        || kept.at + sources.size() > live.size() || directory != kept.directory
        || Option::objExtension != kept.extension
        || m_project->isConfigActive(ProString("object_parallel_to_source")))
        return false;
    *objects = live;
    *at = kept.at;
    return true;
}

void MakefileGenerator::writeObjectRules(ZvTextStream &t, const ProVarName &variable)
{
    const ProStringList sources = m_project->lookupValues(variable);
    ProStringList initObjects;
    int initAt = 0;
    const bool madeAtInit = variable == ProVarName("SOURCES") && takeInitObjectNames(sources, &initObjects, &initAt);
    // The object names are made a stretch of sources at a time, not as a
    // second list of them all beside the project's.
    constexpr int stretch = 256;
    ProStringList objects;
    ProStringList stretchSources;
    // Which compiler a source goes to depends only on its extension, and a
    // compile command only on its variable: both are looked up once here,
    // not once per source. Writing rules changes no variable.
    struct CompileCommand
    {
        bool present = false;
        CompileCommandLine line;
    };
    auto commandFor = [this](const ZvString &name) {
        CompileCommand command;
        const ProVarName var(name);
        command.present = !m_project->isEmpty(var);
        if (command.present)
            command.line = CompileCommandLine(joinedValue(var));
        return command;
    };
    struct BuiltinCompiler
    {
        ZvStringList extensions;
        CompileCommand command;
    };
    ZvList<BuiltinCompiler> builtins;
    for (const ProString &compiler : m_project->lookupValues(ProVarName("COBBLE_BUILTIN_COMPILERS"))) {
        const ZvString c = compiler.toString();
        const ZvString extension = c == ZvLatin1String("CXX") ? ZvString::fromLatin1("CPP") : c;
        const ZvString run = c == ZvLatin1String("C") ? ZvString::fromLatin1("CC") : c;
        BuiltinCompiler builtin;
        for (const ProString &ext : m_project->lookupValues(ProVarName(ZvString::fromLatin1("COBBLE_EXT_") + extension))) {
            if (!ext.isEmpty())
                builtin.extensions.append(ext.toString());
        }
        // A compiler without extensions matches nothing; its command is never asked for.
        if (!builtin.extensions.isEmpty())
            builtin.command = commandFor(ZvString::fromLatin1("COBBLE_RUN_") + run);
        builtins.append(builtin);
    }
    const CompileCommand fallback = commandFor(ZvString::fromLatin1("COBBLE_RUN_CC"));
    // Each rule is put together in one text and handed to the stream once:
    // a stream insertion costs more than an append.
    ZvString rule;
    for (int i = 0; i < sources.size(); ++i) {
        if (!madeAtInit && i % stretch == 0) {
            stretchSources.resize(0);
            for (int j = i; j < sources.size() && j < i + stretch; ++j)
                stretchSources.append(sources.at(j));
            objects = objectFileNames(stretchSources);
        }
        const ZvString src = sources.at(i).toString();
        if (src.isEmpty())
            continue;
        const ZvString obj = madeAtInit ? initObjects.at(initAt + i).toString() : objects.at(i % stretch).toString();
        rule.resize(0);
        rule += escapeRuleTarget(obj);
        rule += ZvLatin1String(": ");
        rule += escapeDependencyPath(src);
        rule += ZvChar(u' ');
        appendFinalizedDependencyPaths(rule, dependenciesOf(src), continuation);
        const CompileCommand *command = &fallback;
        for (const BuiltinCompiler &builtin : builtins) {
            bool matched = false;
            for (const ZvString &ext : builtin.extensions) {
                if (src.endsWith(ext)) {
                    matched = true;
                    break;
                }
            }
            if (matched) {
                command = &builtin.command;
                break;
            }
        }
        if (command->present) {
            const ZvString escapedSrc = escapeFilePath(zvAsFileOperand(src));
            rule += ZvLatin1String("\n\t");
            command->line.appendExpanded(rule, escapedSrc, escapeOutputPath(obj));
        }
        // Plain newlines: the stream flushes when its buffer fills, not per rule.
        rule += ZvLatin1String("\n\n");
        t << rule;
    }
}

void MakefileGenerator::filterIncludedSources()
{
    if (m_project->isConfigActive(ProString("compile_included_sources")))
        return;
    removeIncludedSources(ProVarName("SOURCES"));
    removeIncludedSources(ProVarName("GENERATED_SOURCES"));
}

void MakefileGenerator::removeIncludedSources(const ProVarName &variable)
{
    ProStringList &values = m_project->values(variable);
    for (int i = 0; i < values.size();) {
        if (includedCount(values.at(i).toString()) > 0)
            values.remove(i);
        else
            ++i;
    }
}
