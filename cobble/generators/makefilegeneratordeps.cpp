// Where the scanner's includes are looked for last (the guesses for files in
// the source directory of a shadow build, or made by extra targets and
// compilers), and the cached dependency lists the writers read.
#include "generators/makefilegenerator.h"

#include "driver/cobbledriver.h"
#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "text/zvregexp.h"

namespace {

ZvString toTargetExpanded(const ZvString &path)
{
    return Option::fixPathString(path, Option::FixEnvVars | Option::FixPathCanonicalize
                                               | Option::FixPathToTargetSeparators);
}

// An output names the include when it is the include itself or its last
// part is the include's base name.
bool outputMatches(const ZvString &output, const LocalFileName &dependency, const ZvString &baseName)
{
    if (output == dependency.givenName())
        return true;
    const int cut = output.lastIndexOf(Option::dirSeparator);
    return output.mid(cut < 0 ? 0 : cut + Option::dirSeparator.length()) == baseName;
}

} // namespace

// Slot 1.
LocalFileName MakefileGenerator::locateDependencyFile(const LocalFileName &dependency, const LocalFileName &includer)
{
    const ProVarName skipDepends("SKIP_DEPENDS");
    if (!m_project->isEmpty(skipDepends)) {
        for (const ProString &pattern : m_project->lookupValues(skipDepends)) {
            if (ZvRegExp(pattern.toString(), Vela::CaseSensitive).indexIn(dependency.localName()) != -1)
                return LocalFileName();
        }
    }
    LocalFileName result = CobbleSourceFileInfo::locateDependencyFile(dependency, includer);
    if (!result.isNull())
        return result;
    if (!Option::doDepHeuristics)
        return LocalFileName();
    const auto cached = dependencyLookupCache.constFind(dependency.givenName());
    if (cached != dependencyLookupCache.constEnd())
        return cached.value();

    const ZvString &sep = Option::dirSeparator;
    if (Option::outputDir != currentWorkingDir() && ZvDir::isRelativePath(dependency.givenName())) {
        ZvStringList dirs;
        dirs.append(fileInfoCached(includer.localName()).absoluteDir().path());
        for (const LocalFileName &dir : dependencyPaths())
            dirs.append(dir.givenName());
        ZvString pwd = currentWorkingDir();
        if (!pwd.endsWith(ZvChar(u'/')))
            pwd += ZvChar(u'/');
        for (ZvString dir : dirs) {
            if (!ZvDir::isRelativePath(dir) && dir.startsWith(pwd))
                dir = dir.mid(pwd.length());
            if (!ZvDir::isRelativePath(dir))
                continue;
            if (!dir.endsWith(sep))
                dir += sep;
            const ZvString candidate = fixifyPath(dir + dependency.localName(), PathFixFromOutput | PathFixToProject);
            if (fileExists(candidate)) {
                result = LocalFileName(candidate);
                break;
            }
        }
    }

    const ZvString local = dependency.localName();
    const ZvString baseName = local.mid(local.lastIndexOf(ZvChar(u'/')) + 1);
    if (result.isNull()) {
        for (const ProString &target : m_project->lookupValues(ProVarName("COBBLE_EXTRA_TARGETS"))) {
            ZvString output = joinedValue(ProVarName(target.toString() + ZvString::fromLatin1(".target")));
            if (output.isEmpty())
                output = target.toString();
            output = toTargetExpanded(output);
            if (outputMatches(output, dependency, baseName)) {
                result = LocalFileName(output);
                break;
            }
        }
    }
    if (result.isNull()) {
        for (const ProString &compiler : m_project->lookupValues(ProVarName("COBBLE_EXTRA_COMPILERS"))) {
            const ZvString name = compiler.toString();
            const ZvString outputText = m_project->firstValue(ProVarName(name + ZvString::fromLatin1(".output"))).toString();
            if (outputText.isEmpty())
                continue;
            for (const ProString &input : m_project->lookupValues(ProVarName(name + ZvString::fromLatin1(".input")))) {
                for (const ProString &file : m_project->lookupValues(ProVarName(input))) {
                    const ZvString output = toTargetExpanded(
                            expandExtraCompilerVariablesFor(outputText, file.toString(), ZvString(), QuoteNone));
                    if (outputMatches(output, dependency, baseName)) {
                        result = LocalFileName(fixifyPath(output, PathFixFromOutput | PathFixToProject));
                        break;
                    }
                }
                if (!result.isNull())
                    break;
            }
            if (!result.isNull())
                break;
        }
    }
    dependencyLookupCache.insert(dependency.givenName(), result);
    return result;
}

// Slot 15: computed once per fixed path. The writers ask for every source
// more than once; the fixed name, which costs more than the lookup, is
// made once per given name (each time while fixing prints its debug line).
ZvStringList &MakefileGenerator::dependenciesOf(const ZvString &file)
{
    const bool remember = Option::debugLevel < 3;
    if (remember) {
        if (m_dependencyListOutputDir != Option::outputDir || m_dependencyListProjectDir != m_project->projectDirectory) {
            m_dependencyListByName.clear();
            ++m_dependencyListRound;
            m_dependencyListOutputDir = Option::outputDir;
            m_dependencyListProjectDir = m_project->projectDirectory;
        }
        // A name that fixes to itself is its list's own key: one lookup.
        const auto own = dependencyListCache.find(file);
        if (own != dependencyListCache.end() && own.value().fixesToItselfIn == m_dependencyListRound)
            return handOutDependencyList(own.value());
    }
    // The name's slot among the other names, found once: filled below
    // unless the name fixes to itself.
    DependencyListEntry **named = nullptr;
    if (remember && !m_dependencyListByName.isEmpty()) {
        DependencyListEntry *&slot = m_dependencyListByName[file];
        if (slot)
            return handOutDependencyList(*slot);
        named = &slot;
    }
    const ZvString key = fixifyPath(file, PathFixNone, true);
    const int listed = dependencyListCache.size();
    DependencyListEntry &entry = dependencyListCache[key];
    if (dependencyListCache.size() != listed)
        entry.list = freezeDependencies(file, key != file ? &key : nullptr, &entry.frozen);
    // The table's entries keep their place as it grows.
    if (remember) {
        if (key == file) {
            entry.fixesToItselfIn = m_dependencyListRound;
            if (named)
                m_dependencyListByName.remove(file);
        } else if (named) {
            *named = &entry;
        } else {
            // The first other name: in a build apart from the sources
            // nearly every source follows, as many as the lists expected.
            m_dependencyListByName.reserve(dependencyListCache.capacity());
            m_dependencyListByName.insert(file, &entry);
        }
    }
    return handOutDependencyList(entry);
}

ZvStringList &MakefileGenerator::handOutDependencyList(DependencyListEntry &entry)
{
    DependencyListEntry *before = m_dependencyListHandedOut;
    if (before && before != &entry && before->frozen != NoFrozenList && !(before->frozen & LetGo)) {
        if (matchesFrozen(before->frozen, before->list)) {
            before->list = ZvStringList();
            before->frozen |= LetGo;
        } else {
            before->frozen = NoFrozenList;
        }
    }
    m_dependencyListHandedOut = &entry;
    if (entry.frozen != NoFrozenList && (entry.frozen & LetGo)) {
        entry.frozen &= ~LetGo;
        entry.list = frozenDependencies(entry.frozen);
    }
    return entry.list;
}

// The dependency rules know how many sources will ask: the table grows once
// to its size instead of step by step.
void MakefileGenerator::expectDependencyLists(int count)
{
    if (count > 0 && dependencyListCache.size() + count > dependencyListCache.capacity())
        dependencyListCache.reserve(dependencyListCache.size() + count);
}
