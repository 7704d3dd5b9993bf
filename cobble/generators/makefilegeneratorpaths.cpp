// Path fixing between the project, output and current directories, the
// cached file information behind every existence test, VPATH lookup, and
// the generator's two file hooks of the scanner.
#include "generators/makefilegenerator.h"

#include "generators/buildfilename.h"
#include "generators/directorypair.h"
#include "generators/fileinfocache.h"

#include "driver/cobbledriver.h"
#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "io/zvfileinfo.h"
#include "text/zvbytearray.h"

namespace {

// Named in the debug lines of the VPATH search.
const char sourceName[] = "makefilegeneratorpaths.cpp";

ZvString toTarget(const ZvString &path, bool canonical)
{
    return Option::fixPathString(path, Option::FixPathToTargetSeparators
                                               | (canonical ? Option::FixPathCanonicalize : 0));
}

constexpr unsigned char normalFlags = Option::FixEnvVars | Option::FixPathCanonicalize | Option::FixPathToNormalSeparators;

ZvString toNormal(const ZvString &path)
{
    return Option::fixPathString(path, normalFlags);
}


// Only the output and the project directory come here, at every path
// fixed. An existing one's cached information and its canonical name stay
// while the file information cache keeps its contents, so the answer is
// remembered for that long; a missing one is asked again each time.
ZvString canonicalIfExists(const ZvString &dir, bool *exists = nullptr)
{
    if (exists)
        *exists = true;
    struct Remembered
    {
        ZvString dir;
        ZvString canonical;
        unsigned generation = 0;
    };
    static Remembered remembered[2];
    static int next = 0;
    const unsigned generation = FileInfoCache::generation();
    for (const Remembered &r : remembered) {
        if (r.generation == generation && (r.dir.isSharedWith(dir) || r.dir == dir) && !r.dir.isNull())
            return r.canonical;
    }
    const ZvFileInfo info = MakefileGenerator::fileInfoCached(dir);
    if (!info.exists()) {
        if (exists)
            *exists = false;
        return dir;
    }
    const ZvString canonical = info.canonicalFilePath();
    Remembered &slot = remembered[next];
    next = 1 - next;
    slot.dir = dir;
    slot.canonical = canonical.isEmpty() ? dir : canonical;
    slot.generation = FileInfoCache::generation();
    return slot.canonical;
}

// Off only in tests, which hold the shortcut of fixifyPath to the whole way.
bool pathFixShortcut = true;

// ZvDir::isRelativePath without building a file information record.
bool isRelativeName(const ZvString &path)
{
    return path.isEmpty() || path.at(0) != ZvChar(u'/');
}

// toNormal, but a name that exists as written (from inDir, when relative)
// keeps its "$(": it is part of a directory's name there, not a reference.
ZvString toNormalFrom(const ZvString &path, const ZvString &inDir)
{
    if (!path.contains(ZvLatin1String("$(")))
        return toNormal(path);
    const ZvString asWritten = Option::fixPathString(path, static_cast<unsigned char>(normalFlags & ~Option::FixEnvVars));
    const ZvString onDisk = isRelativeName(asWritten) ? inDir + ZvChar(u'/') + asWritten : asWritten;
    return ZvFileInfo::exists(onDisk) ? asWritten : toNormal(path);
}

// A Windows target takes a name that starts with either separator or with a
// drive letter as absolute, though the host would read it as relative.
bool isWindowsAbsoluteName(const ZvString &path)
{
    if (path.isEmpty())
        return false;
    const char16_t first = path.at(0).unicode();
    if (first == u'/' || first == u'\\')
        return true;
    return path.size() >= 2 && path.at(1) == ZvChar(u':')
            && ((first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z'));
}

// The name the host's file system knows a target path by: a target that
// separates with "\" names here the file that "/" separates.
ZvString hostPath(const ZvString &path)
{
    const ZvString &sep = Option::dirSeparator;
    if (sep == ZvLatin1String("/") || sep.isEmpty() || !path.contains(sep))
        return path;
    ZvString host = path;
    host.replace(sep, ZvString(ZvChar(u'/')));
    return host;
}

} // namespace

void zvSetPathFixShortcut(bool enabled)
{
    pathFixShortcut = enabled;
}

ZvFileInfo MakefileGenerator::fileInfoCached(const ZvString &path)
{
    return FileInfoCache::fileInfo(path);
}

bool MakefileGenerator::fileExists(const ZvString &path)
{
    return fileInfoCached(path).exists();
}

// Slot 0: the name relative to the output directory, or, for opening, to
// the current (project) directory.
LocalFileName MakefileGenerator::resolveSourcePath(const LocalFileName &file, bool forOpen)
{
    return LocalFileName(fixifyPath(file.givenName(), forOpen ? PathFixFromOutput | PathFixToProject : PathFixNone,
                                    true));
}

// Slot 2.
ZvFileInfo MakefileGenerator::statFile(const LocalFileName &file)
{
    return fileInfoCached(file.localName());
}

bool MakefileGenerator::fixDirectoriesAreOne(PathFixFlags flags) const
{
    // From and to the same directory either way.
    if (bool(flags & PathFixToProject) != bool(flags & PathFixFromOutput))
        return true;
    const ZvString &projectDir = m_project->projectDirectory;
    const unsigned generation = FileInfoCache::generation();
    OneDirectories &known = m_oneDirectories;
    if (known.known && known.generation == generation && known.projectDir.isSharedWith(projectDir)
        && known.outputDir.isSharedWith(Option::outputDir))
        return known.one;
    bool projectExists = false;
    bool outputExists = false;
    const bool one = canonicalIfExists(projectDir, &projectExists) == canonicalIfExists(Option::outputDir, &outputExists);
    known = OneDirectories{ projectDir, Option::outputDir, generation, projectExists && outputExists, one };
    return one;
}

ZvString MakefileGenerator::fixifyPath(const ZvString &given, PathFixFlags flags, bool canonical) const
{
    if (given.isEmpty())
        return given;
    // Most names: relative, in the normal form already, between two
    // directories that are one, under "/" separators. They come out as
    // they are, as the shortcut below gives them, without its set-up.
    if (pathFixShortcut && Option::debugLevel < 3 && !(flags & PathFixAbsolute) && given.at(0) != ZvChar(u'~')
        && isRelativeName(given) && Option::dirSeparator.size() == 1 && Option::dirSeparator.at(0) == ZvChar(u'/')
        && zvFixingKeepsText(given, normalFlags) && fixDirectoriesAreOne(flags))
        return given;
    ZvString path = given;
    if (path.at(0) == ZvChar(u'~')) {
        if (path.size() > 1 && path.at(1) == ZvChar(u'/'))
            path = ZvDir::homePath() + path.mid(1);
        else
            warnMessage(Option::WarnLogic, "Unable to expand ~ in %s", path.toLatin1().constData());
    }

    const ZvString &sep = Option::dirSeparator;
    const ZvString &projectDir = m_project->projectDirectory;
    ZvString result;
    const bool slashTarget = Option::dirSeparator.size() == 1 && Option::dirSeparator.at(0) == ZvChar(u'/');
    // A relative name in the normal form already, between two directories
    // that are one, comes out as it is (in the target's form) whether
    // no_fixpath is set or not. Most names are such: the setting is looked
    // up for the others only.
    const bool inNormalForm = !(flags & PathFixAbsolute) && zvFixingKeepsText(path, normalFlags);
    const bool relativeInNormalForm = inNormalForm && isRelativeName(path);
    // The two directories a relative fix goes between, asked once for the
    // shortcut and the whole way.
    ZvString outDir;
    ZvString inDir;
    if (!(flags & PathFixAbsolute)) {
        outDir = canonicalIfExists((flags & PathFixToProject) ? projectDir : Option::outputDir);
        inDir = canonicalIfExists((flags & PathFixFromOutput) ? Option::outputDir : projectDir);
    }
    if (pathFixShortcut && relativeInNormalForm && outDir == inDir) {
        result = slashTarget ? path : toTarget(path, canonical);
    } else if ((flags & PathFixAbsolute) || (!(flags & PathFixRelative) && noFixpathActive())) {
        static const ProString windowsTarget("win32");
        if ((flags & PathFixAbsolute) && isRelativeName(path)
            && !(isWindowsAbsoluteName(path) && m_project->isConfigActive(windowsTarget))) {
            ZvString base = canonicalIfExists((flags & PathFixFromOutput) ? Option::outputDir : projectDir);
            if (!base.endsWith(ZvChar(u'/')))
                base += ZvChar(u'/');
            path = base + path;
        }
        result = toTarget(path, canonical);
    } else {
        const ZvString normalPath = relativeInNormalForm ? path : toNormalFrom(path, inDir);
        const bool normalPathRelative = isRelativeName(normalPath);
        if (outDir == inDir && normalPathRelative) {
            result = toTarget(path, canonical);
        } else if (pathFixShortcut && slashTarget && inNormalForm
                   && ZvDirectoryPair::of(outDir, inDir, canonical).fix(path, *m_project, &result)) {
            // Fixed by the way between the two, as below.
        } else {
            if (normalPathRelative)
                path = inDir + ZvString(ZvChar(u'/')) + normalPath;
            path = toTarget(path, canonical);
            if (pathFixShortcut && slashTarget) {
                result = ZvDirectoryPair::of(outDir, inDir, canonical).relative(path, *m_project);
            } else {
                ZvString matchDir = toTarget(outDir, canonical);
                if (path == matchDir) {
                    result = ZvString();
                } else if (path.startsWith(matchDir + sep)) {
                    result = path.mid(matchDir.length() + sep.length());
                } else {
                    const int limit = ZvDirectoryPair::climbLimit(*m_project);
                    result = path;
                    for (int i = 1; i <= limit; ++i) {
                        const int cut = matchDir.lastIndexOf(sep);
                        if (cut <= 0)
                            break;
                        matchDir = matchDir.left(cut);
                        if (path.startsWith(matchDir + sep)) {
                            result = path.mid(matchDir.length() + sep.length());
                            for (int up = 0; up < i; ++up)
                                result = ZvString::fromLatin1("..") + sep + result;
                            break;
                        }
                    }
                }
            }
        }
    }
    if (result.isEmpty())
        result = ZvString(ZvChar(u'.'));
    // The arguments cost four conversions; skip them when nothing prints.
    if (Option::debugLevel >= 3)
        debugMessage(3, "Fixed[%d,%d] %s :: to :: %s [%s::%s]", int(flags), int(canonical), given.toLatin1().constData(),
                     result.toLatin1().constData(), currentWorkingDir().toLatin1().constData(),
                     Option::outputDir.toLatin1().constData());
    return result;
}

bool MakefileGenerator::noFixpathActive() const
{
    static const ProVarName config("CONFIG");
    const ProStringList configs = m_project->lookupValues(config);
    if (!m_noFixpathKnown || configs.constData() != m_noFixpathConfig.constData()
        || configs.size() != m_noFixpathConfig.size() || m_project->specName() != m_noFixpathSpec) {
        static const ProString noFixpath("no_fixpath");
        m_noFixpath = m_project->isConfigActive(noFixpath);
        m_noFixpathConfig = configs;
        m_noFixpathSpec = m_project->specName();
        m_noFixpathKnown = true;
    }
    return m_noFixpath;
}

ZvStringList MakefileGenerator::fixifyPaths(const ZvStringList &paths, PathFixFlags flags, bool canonical) const
{
    if (paths.isEmpty())
        return paths;
    ZvStringList result;
    for (const ZvString &path : paths) {
        if (!path.isEmpty())
            result.append(fixifyPath(path, flags, canonical));
    }
    return result;
}

ZvString MakefileGenerator::specDirectory()
{
    if (specDirCache.isEmpty())
        specDirCache = fixifyPath(m_project->specDir(), PathFixNone, true);
    return specDirCache;
}

ProStringList MakefileGenerator::findInVpath(ProStringList names, VpathFlags flags, const ZvString &searchVariable)
{
    const ZvString &sep = Option::dirSeparator;
    ProStringList searchList;
    // A name missing everywhere: dropped, or kept with or without a warning.
    auto missing = [&](int i) {
        if (flags & VpathRemoveMissing) {
            names.remove(i);
            return false;
        }
        if (flags & VpathWarnMissing)
            warnMessage(Option::WarnLogic, "Failure to find: %s", names.at(i).toString().toLatin1().constData());
        return true;
    };
    for (int i = 0; i < names.size();) {
        ZvString entry = names.at(i).toString();
        if (entry.isEmpty()) {
            ++i;
            continue;
        }
        ZvString file = Option::fixPathString(entry, Option::FixEnvVars);
        if (file.isEmpty()) {
            ++i;
            continue;
        }
        if (!(flags & VpathNoFix))
            file = fixifyPath(file, PathFixFromOutput | PathFixToProject);
        if (fileExists(hostPath(file))) {
            ++i;
            continue;
        }
        bool found = false;
        if (ZvDir::isRelativePath(entry)) {
            if (searchList.isEmpty()) {
                if (!searchVariable.isEmpty())
                    searchList += m_project->lookupValues(ProVarName(searchVariable));
                searchList += m_project->lookupValues(ProVarName("VPATH"));
                searchList += m_project->lookupValues(ProVarName("COBBLE_ABSOLUTE_SOURCE_PATH"));
                if (Option::outputDir != currentWorkingDir())
                    searchList.append(ProString(Option::outputDir));
            }
            for (const ProString &dirValue : searchList) {
                const ZvString dir = dirValue.toString();
                if (!fileExists(Option::fixPathString(dir, Option::FixEnvVars | Option::FixPathCanonicalize
                                                                  | Option::FixPathToNormalSeparators)
                                + ZvString(ZvChar(u'/')) + hostPath(entry)))
                    continue;
                ZvString located = dir;
                if (!located.endsWith(sep))
                    located += sep;
                located += entry;
                if (!(flags & VpathNoFix))
                    located = fixifyPath(located, PathFixNone);
                debugMessage(1, "Found file through vpath %s -> %s", entry.toLatin1().constData(),
                             located.toLatin1().constData());
                names[i] = ProString(located);
                found = true;
                break;
            }
        }
        if (found) {
            ++i;
            continue;
        }
        ZvString dir;
        ZvString realDir;
        ZvString pattern = entry;
        const int cut = entry.lastIndexOf(sep);
        if (cut != -1) {
            dir = entry.left(cut + sep.length());
            pattern = entry.mid(cut + sep.length());
            if (flags & VpathNoFix) {
                realDir = dir;
            } else {
                realDir = fixifyPath(dir, PathFixFromOutput | PathFixToProject);
                // A folder fixed to "\" separators keeps its last one.
                if (sep == ZvLatin1String("/") || !realDir.endsWith(sep))
                    realDir += ZvChar(u'/');
            }
        }
        if (!realDir.isEmpty() && !fileExists(hostPath(realDir))) {
            debugMessage(1, "%s:%d Cannot match %s%s, as %s does not exist.", sourceName, __LINE__,
                         realDir.toLatin1().constData(), pattern.toLatin1().constData(),
                         realDir.toLatin1().constData());
            if (missing(i))
                ++i;
            continue;
        }
        ZvStringList nameFilters;
        nameFilters.append(pattern);
        const ZvStringList matches = ZvDir(realDir.isEmpty() ? currentWorkingDir() : hostPath(realDir))
                                             .entryList(nameFilters,
                                                        ZvDir::Files | ZvDir::Dirs | ZvDir::NoDot | ZvDir::NoDotDot,
                                                        ZvDir::Name | ZvDir::IgnoreCase);
        if (matches.isEmpty()) {
            debugMessage(1, "%s:%d Failure to find %s in vpath (%s)", sourceName, __LINE__,
                         entry.toLatin1().constData(),
                         searchList.join(ZvString::fromLatin1("::")).toLatin1().constData());
            if (missing(i))
                ++i;
            continue;
        }
        names.remove(i);
        int inserted = 0;
        for (const ZvString &match : matches) {
            // The listed name reaches build files as written.
            if (zvIsRefusedFileName(match)) {
                zvWarnRefusedFileName(realDir + match, "VPATH wildcard");
                continue;
            }
            ZvString name = realDir + match;
            if (!(flags & VpathNoFix))
                name = fixifyPath(name, PathFixNone);
            names.insert(i + inserted, ProString(name));
            ++inserted;
        }
        if (inserted)
            ++i;
    }
    return names;
}

void MakefileGenerator::resolveCompilerInputs(const CompilerInput &input)
{
    ProStringList &values = m_project->values(input.variable);
    if (vpathResolvedVariables.contains(input.variable))
        return;
    vpathResolvedVariables.insert(input.variable, true);
    if (noFileAccess)
        return;
    values = findInVpath(values, input.removeMissing ? VpathRemoveMissing : VpathWarnMissing,
                         ZvString::fromLatin1("VPATH_") + input.variable.toString());
}

ZvString MakefileGenerator::findInDependencyPaths(const ZvDir &directory, const ZvString &file) const
{
    for (const LocalFileName &dep : dependencyPaths()) {
        const ZvString local = dep.localName();
        const ZvString candidate = directory.absoluteFilePath(local) + ZvString(ZvChar(u'/')) + file;
        if (fileInfoCached(candidate).exists())
            return candidate;
        if (frameworkDependencies) {
            const int slash = file.indexOf(ZvChar(u'/'));
            if (slash != -1 && slash + 1 < file.length()) {
                const ZvString framework = file.left(slash);
                if (local.endsWith(ZvString(ZvChar(u'/')) + framework + ZvString::fromLatin1(".framework/Headers"))) {
                    const ZvString inFramework = directory.absoluteFilePath(local) + ZvString(ZvChar(u'/')) + file.mid(slash + 1);
                    if (fileInfoCached(inFramework).exists())
                        return inFramework;
                }
            }
        }
    }
    return ZvString();
}

bool MakefileGenerator::commandProgramExists(const ZvStringList &words, int *index)
{
    int program = -1;
    for (int i = 0; i < words.size(); ++i) {
        if (!words.at(i).contains(ZvChar(u'='))) {
            program = i;
            break;
        }
    }
    if (index)
        *index = program;
    if (program < 0)
        return false;
    return fileExists(Option::fixPathString(words.at(program), Option::FixEnvVars | Option::FixPathCanonicalize
                                                                       | Option::FixPathToNormalSeparators));
}
