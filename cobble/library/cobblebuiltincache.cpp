// cache(): records a variable in the cache, super cache or stash file and
// updates the base environments of this build root at once.
#include "library/cobbleevaluator.h"
#include "library/cobbleevaluator_p.h"

#include "library/cobblefilestore.h"
#include "library/cobbleglobals.h"

#include "io/zvdir.h"

#include <cstdio>

namespace {

// Selects the file to append to; for the stash it also decides whether the loaded environments are
// updated.
enum CacheTarget { TargetCache, TargetSuper, TargetStash };
enum CacheMode { ModeSet, ModeAdd, ModeSub };

// Order and duplicates count: "a b" and "b a" are different lists.
bool sameValues(const ProStringList &a, const ProStringList &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a.at(i) != b.at(i))
            return false;
    }
    return true;
}

// One value stays on the line, as in "X = a"; several go on continuation lines of their own, each
// after a backslash. An empty list gives "X =", which records an empty variable.
ZvString cacheRecord(const ProString &name, CacheMode mode, const ProStringList &values)
{
    ZvString text = name.toString();
    text += ZvLatin1String(mode == ModeSet ? " =" : mode == ModeAdd ? " +=" : " -=");
    if (values.size() == 1) {
        text += ZvChar(u' ');
        text += CobbleEvaluator::quoteForProjectFile(values.first());
    } else {
        for (const ProString &value : values) {
            text += ZvLatin1String(" \\\n    ");
            text += CobbleEvaluator::quoteForProjectFile(value);
        }
    }
    text += ZvChar(u'\n');
    return text;
}

void printNotice(const char *format, const ZvString &path)
{
    // The format must hold exactly one %s, which receives the path in native form and local
    // encoding.
    std::fprintf(stdout, format, ZvDir::toNativeSeparators(path).toLocal8Bit().constData());
    std::fflush(stdout);
}

} // namespace

bool CobbleEvaluator::runCacheFunction(const ProStringList &args)
{
    CacheTarget target = TargetCache;
    CacheMode mode = ModeSet;
    bool persist = true;
    if (args.size() >= 2) {
        // Flags apply from left to right, so of two targets or two modes the later one wins.
        for (const ProString &word : splitValueList(args.at(1).toString())) {
            if (word == "transient") {
                persist = false;
            } else if (word == "super") {
                target = TargetSuper;
            } else if (word == "stash") {
                target = TargetStash;
            } else if (word == "set") {
                mode = ModeSet;
            } else if (word == "add") {
                mode = ModeAdd;
            } else if (word == "sub") {
                mode = ModeSub;
            } else {
                evalError(zvMessage("cache(): invalid flag %1.", { word.toString() }));
                return false;
            }
        }
    }
    const ProString destination = args.isEmpty() ? ProString() : args.at(0);
    // Unless a third argument names another variable, the values come from the destination itself.
    ProVarName source(destination);
    if (args.size() >= 3) {
        if (!args.at(2).isEmpty())
            source = ProVarName(args.at(2));
    } else if (mode != ModeSet) {
        evalError(ZvString::fromLatin1("cache(): modes other than 'set' require a source variable."));
        return false;
    }

    ZvString text;
    if (!destination.isEmpty()) {
        // Null means undefined and is an error, whereas a defined but empty variable goes on and
        // can be cached as empty.
        const ProStringList *found = findValues(source);
        if (!found) {
            evalError(zvMessage("Variable %1 is not defined.", { source.toString() }));
            return false;
        }
        // Copied so that the writes to environment variables below cannot affect the list being
        // applied.
        const ProStringList diff = *found;
        const ProVarName name(destination);
        bool changed = false;
        // The host and target builds of this build root have separate base environments, and both
        // must agree with the file. One that is not loaded is skipped; if neither is, changed
        // stays false and no record is written.
        for (const bool hostBuild : { false, true }) {
            const BaseEnvironmentKey key{ m_buildRoot, m_stashFile, hostBuild };
            const auto it = m_globals->baseEnvironments.constFind(key);
            if (it == m_globals->baseEnvironments.constEnd() || !it.value().evaluator)
                continue;
            CobbleEvaluator *env = it.value().evaluator;
            const ProStringList old = env->lookupValues(name);
            ProStringList updated;
            // With the old values "a b" and the source "b c", set gives "b c" and add gives "a b b
            // c".
            if (mode == ModeSet) {
                updated = diff;
            } else if (mode == ModeAdd) {
                updated = old;
                updated += diff;
            } else {
                updated = old;
                updated.removeEach(diff);
            }
            // Repeating a call that changes nothing must not append the same record again.
            if (sameValues(old, updated))
                continue;
            // Without a stash file the environments keep their values, but the change still counts
            // and is recorded below.
            if (target != TargetStash || !m_stashFile.isEmpty()) {
                env->values(name) = updated;
                // The search and feature paths are also held outside the variables, so they are
                // refreshed here for the new value to take effect in this run.
                if (target == TargetSuper) {
                    bool roots = false;
                    if (name == "COBBLEPATH") {
                        env->m_cachedSearchPaths = updated.toStringList();
                        env->updateSpecificationPaths();
                        env->updateFeatureRoots();
                        roots = true;
                    } else if (name == "COBBLEFEATURES") {
                        env->m_cachedFeaturePaths = updated.toStringList();
                        env->updateFeatureRoots();
                        roots = true;
                    }
                    // This evaluator takes over the roots from the environment of its own kind,
                    // host or target, and not from the other.
                    if (roots && hostBuild == m_hostBuild)
                        m_featureRoots = env->m_featureRoots;
                }
            }
            changed = true;
        }
        if (!persist || !changed)
            return true;
        // The record holds the source values with their operator, not the merged list, so "X += c"
        // extends whatever value precedes it when the file is read.
        text = cacheRecord(destination, mode, diff);
    }

    ZvString path;
    switch (target) {
    case TargetSuper:
        // The path is remembered, so the notice and the variable entry happen once and later calls
        // append to the same file.
        if (m_superFile.isEmpty()) {
            m_superFile = ZvDir::cleanPath(m_outputDir + ZvLatin1String("/.cobble.super"));
            printNotice("Info: creating super cache file %s\n", m_superFile);
            values(ProVarName("_COBBLE_SUPER_CACHE_")).append(ProString(m_superFile));
        }
        path = m_superFile;
        break;
    case TargetCache:
        if (m_cacheFile.isEmpty()) {
            m_cacheFile = ZvDir::cleanPath(m_outputDir + ZvLatin1String("/.cobble.cache"));
            printNotice("Info: creating cache file %s\n", m_cacheFile);
            values(ProVarName("_COBBLE_CACHE_")).append(ProString(m_cacheFile));
        }
        path = m_cacheFile;
        break;
    case TargetStash:
        // The default path is not stored in m_stashFile, which is part of the environment key used
        // above.
        path = m_stashFile.isEmpty() ? ZvDir::cleanPath(m_outputDir + ZvLatin1String("/.cobble.stash")) : m_stashFile;
        // A configured stash file may not exist yet, so the notice depends on the file and not on
        // the path being set.
        if (!m_store->exists(path)) {
            printNotice("Info: creating stash file %s\n", path);
            values(ProVarName("_COBBLE_STASH_")).append(ProString(path));
        }
        break;
    }
    // Appending keeps earlier records. With an empty destination the text is empty, and the call
    // serves just to set up the file.
    return writeOutputFile(ZvString::fromLatin1("cache "), path, ZvIODevice::WriteOnly | ZvIODevice::Append, 0,
                           text);
}
