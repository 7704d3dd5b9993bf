// Discovery around a project file: the upward searches for the cache files,
// loading the specification into a base environment, the specification and
// feature search paths, and finding and loading a feature once.
#include "library/cobbleevaluator.h"
#include "library/cobbleevaluator_p.h"

#include "library/cobbleglobals.h"
#include "library/ioutils.h"

#include "io/zvdir.h"
#include "text/zvlatin1string.h"

namespace {

bool isRootDir(const ZvString &dir)
{
    return dir.isEmpty() || dir == ZvLatin1String("/");
}

ZvString parentDir(const ZvString &dir)
{
    const int slash = dir.lastIndexOf(ZvChar(u'/'));
    return slash <= 0 ? ZvString(ZvChar(u'/')) : dir.left(slash);
}

// The cleaned name of dir/name when dir holds a regular file of that name.
bool holds(const ZvString &dir, const char *name, ZvString *found)
{
    const ZvString path = ZvDir::cleanPath(dir + ZvChar(u'/') + ZvString::fromLatin1(name));
    if (IoUtils::fileType(path) != IoUtils::FileRegular)
        return false;
    *found = path;
    return true;
}

bool exists(const ZvString &path)
{
    return IoUtils::fileType(path) != IoUtils::FileMissing;
}

void appendUnique(ZvStringList &list, const ZvString &entry)
{
    if (!list.contains(entry))
        list.append(entry);
}

ZvStringList withSuffix(const ZvStringList &dirs, const char *suffix)
{
    ZvStringList out;
    for (const ZvString &dir : dirs)
        out.append(dir + ZvString::fromLatin1(suffix));
    return out;
}

} // namespace

bool CobbleEvaluator::locateProjectRoots(const ZvString &projectDir)
{
    m_superFile.clear();
    m_confFile.clear();
    m_cacheFile.clear();
    m_stashFile.clear();
    m_sourceRoot.clear();
    m_buildRoot.clear();

    ZvString superDir;
    if (m_globals->doCache) {
        if (!m_globals->cacheFile.isEmpty()) {
            m_cacheFile = ZvDir::cleanPath(m_globals->cacheFile);
            m_buildRoot = IoUtils::pathName(m_cacheFile).toString();
            if (m_buildRoot.size() > 1 && m_buildRoot.endsWith(ZvChar(u'/')))
                m_buildRoot.chop(1);
        } else if (!m_outputDir.isEmpty()) {
            for (ZvString dir = m_outputDir;; dir = parentDir(dir)) {
                if (holds(dir, ".cobble.super", &m_superFile)) {
                    superDir = dir;
                    break;
                }
                if (isRootDir(dir))
                    break;
            }
            ZvString s = projectDir;
            ZvString b = m_outputDir;
            for (;;) {
                const bool conf = holds(s, ".cobble.conf", &m_confFile);
                const bool cache = holds(b, ".cobble.cache", &m_cacheFile);
                if (conf || cache) {
                    m_buildRoot = b;
                    if (s != b)
                        m_sourceRoot = s;
                    break;
                }
                if (b == superDir || isRootDir(s) || isRootDir(b))
                    break;
                s = parentDir(s);
                b = parentDir(b);
            }
        }
    }

    const ZvString &stop = !superDir.isEmpty() ? superDir : m_buildRoot;
    if (!m_outputDir.isEmpty()) {
        for (ZvString dir = m_outputDir;; dir = parentDir(dir)) {
            ZvString found;
            if ((!stop.isEmpty() && dir == stop) || holds(dir, ".cobble.stash", &found)) {
                m_stashFile = ZvDir::cleanPath(dir + ZvString::fromLatin1("/.cobble.stash"));
                break;
            }
            if (isRootDir(dir))
                break;
        }
    }
    return true;
}

bool CobbleEvaluator::loadSpecification()
{
    ZvString spec = m_globals->expandEnvironment(m_hostBuild ? m_globals->specName : m_globals->targetSpecName);
    {
        CobbleEvaluator temp(m_globals, m_parser, m_store, m_handler);
        temp.m_sourceRoot = m_sourceRoot;
        temp.m_buildRoot = m_buildRoot;
        for (const ZvString *file : { &m_superFile, &m_confFile, &m_cacheFile }) {
            if (!file->isEmpty() && temp.evaluateFile(*file, FileKindConfiguration, LoadUnrecorded) != ResultTrue)
                return false;
        }
        if (spec.isEmpty()) {
            if (!m_hostBuild)
                spec = temp.firstValue(ProVarName("XCOBBLESPEC")).toString();
            if (spec.isEmpty())
                spec = temp.firstValue(ProVarName("COBBLESPEC")).toString();
        }
        m_cachedSearchPaths = temp.lookupValues(ProVarName("COBBLEPATH")).toStringList();
        m_cachedFeaturePaths = temp.lookupValues(ProVarName("COBBLEFEATURES")).toStringList();
    }
    updateSpecificationPaths();
    if (spec.isEmpty())
        spec = propertyValue(ProVarName(m_hostBuild ? "COBBLE_SPEC" : "COBBLE_XSPEC")).toString();
    if (IoUtils::isRelativePath(spec)) {
        ZvString found;
        for (const ZvString &path : m_specSearchPaths) {
            const ZvString candidate = path + ZvChar(u'/') + spec;
            if (exists(candidate)) {
                found = candidate;
                break;
            }
        }
        if (found.isEmpty()) {
            evalError(zvMessage("Could not find cobble spec '%1'.", { spec }));
            return false;
        }
        spec = found;
    }
    m_specDir = ZvDir::cleanPath(spec);

    if (!m_superFile.isEmpty()) {
        values(ProVarName("_COBBLE_SUPER_CACHE_")).append(ProString(m_superFile));
        if (evaluateFile(m_superFile, FileKindConfiguration, LoadUnrecorded) != ResultTrue)
            return false;
    }
    if (!readSpecificationFiles())
        return false;
    const struct
    {
        const ZvString &file;
        const char *variable;
    } configs[] = { { m_confFile, "_COBBLE_CONF_" }, { m_cacheFile, "_COBBLE_CACHE_" } };
    for (const auto &config : configs) {
        if (config.file.isEmpty())
            continue;
        values(ProVarName(config.variable)).append(ProString(config.file));
        if (evaluateFile(config.file, FileKindConfiguration, LoadFileOnly) != ResultTrue)
            return false;
    }
    if (!m_stashFile.isEmpty() && IoUtils::fileType(m_stashFile) == IoUtils::FileRegular) {
        values(ProVarName("_COBBLE_STASH_")).append(ProString(m_stashFile));
        return evaluateFile(m_stashFile, FileKindConfiguration, LoadFileOnly) == ResultTrue;
    }
    return true;
}

bool CobbleEvaluator::readSpecificationFiles()
{
    if (loadFeature(ZvString::fromLatin1("spec_pre.prf"), false) != ResultTrue)
        return false;
    const ZvString conf = m_specDir + ZvString::fromLatin1("/cobble.conf");
    if (evaluateFile(conf, FileKindConfiguration, LoadFileOnly) != ResultTrue) {
        evalError(zvMessage("Could not read cobble configuration file %1.", { conf }));
        return false;
    }
    values(cobbleStatics.strCOBBLESPEC) = ProStringList(ProString(m_specDir));
    m_specName = IoUtils::fileName(m_specDir).toString();
    return loadFeature(ZvString::fromLatin1("spec_post.prf"), false) == ResultTrue;
}

void CobbleEvaluator::updateSpecificationPaths()
{
    ZvStringList paths = withSuffix(m_globals->pathListFromEnvironment(ZvString::fromLatin1("COBBLEPATH")), "/mkspecs");
    paths += withSuffix(m_cachedSearchPaths, "/mkspecs");
    if (!m_buildRoot.isEmpty())
        paths.append(m_buildRoot + ZvString::fromLatin1("/mkspecs"));
    if (!m_sourceRoot.isEmpty())
        paths.append(m_sourceRoot + ZvString::fromLatin1("/mkspecs"));
    paths.append(propertyValue(ProVarName("VELA_HOST_DATA/get")).toString() + ZvString::fromLatin1("/mkspecs"));
    paths.append(propertyValue(ProVarName("VELA_HOST_DATA/src")).toString() + ZvString::fromLatin1("/mkspecs"));
    m_specSearchPaths.clear();
    for (const ZvString &path : paths)
        appendUnique(m_specSearchPaths, path);
}

void CobbleEvaluator::updateFeatureRoots()
{
    ZvStringList candidates = m_globals->pathListFromEnvironment(ZvString::fromLatin1("COBBLEFEATURES"));
    candidates += m_cachedFeaturePaths;
    candidates += m_globals->splitPathList(propertyValue(ProVarName("COBBLEFEATURES")).toString());

    ZvStringList bases;
    for (const ZvString *root : { &m_buildRoot, &m_sourceRoot }) {
        if (root->isEmpty())
            continue;
        bases.append(*root + ZvString::fromLatin1("/mkspecs"));
        bases.append(*root);
    }
    bases += withSuffix(m_globals->pathListFromEnvironment(ZvString::fromLatin1("COBBLEPATH")), "/mkspecs");
    bases += withSuffix(m_cachedSearchPaths, "/mkspecs");
    if (!m_specDir.isEmpty()) {
        candidates.append(m_specDir + ZvString::fromLatin1("/features/"));
        for (ZvString dir = m_specDir;; dir = parentDir(dir)) {
            if (dir.endsWith(ZvLatin1String("/mkspecs"))) {
                if (exists(dir + ZvString::fromLatin1("/features/")))
                    bases.append(dir);
                break;
            }
            if (isRootDir(dir))
                break;
        }
    }
    bases.append(propertyValue(ProVarName("VELA_HOST_DATA/get")).toString() + ZvString::fromLatin1("/mkspecs"));
    bases.append(propertyValue(ProVarName("VELA_HOST_DATA/src")).toString() + ZvString::fromLatin1("/mkspecs"));

    const ProStringList platforms = lookupValues(cobbleStatics.strCOBBLE_PLATFORM);
    for (const ZvString &base : bases) {
        for (const ProString &platform : platforms)
            candidates.append(base + ZvString::fromLatin1("/features/") + platform.toString() + ZvString(ZvChar(u'/')));
        candidates.append(base + ZvString::fromLatin1("/features/"));
    }

    auto roots = std::make_shared<FeatureRoots>();
    ZvStringList unique;
    for (ZvString candidate : candidates) {
        if (!candidate.endsWith(ZvChar(u'/')))
            candidate += ZvChar(u'/');
        appendUnique(unique, candidate);
    }
    for (const ZvString &candidate : unique) {
        if (exists(candidate))
            roots->paths.append(candidate);
    }
    m_featureRoots = roots;
}

const ZvStringList &CobbleEvaluator::featureRootPaths() const
{
    static const ZvStringList none;
    return m_featureRoots ? m_featureRoots->paths : none;
}

CobbleEvaluator::EvalResult CobbleEvaluator::loadFeature(const ZvString &name, bool quiet)
{
    ZvString fileName = name;
    if (!fileName.endsWith(ZvLatin1String(".prf")))
        fileName += ZvString::fromLatin1(".prf");
    if (!m_featureRoots)
        updateFeatureRoots();

    ZvString current = currentFileName();
    if (IoUtils::fileName(current) != IoUtils::fileName(fileName))
        current.clear();

    // The name and the current file cannot hold a NUL, so the pair is one key.
    const ZvString key = fileName + ZvChar(u'\0') + current;
    FeatureRoots &roots = *m_featureRoots;
    auto cached = roots.cache.constFind(key);
    if (cached == roots.cache.constEnd()) {
        int start = 0;
        if (!current.isEmpty()) {
            const int own = roots.paths.indexOf(IoUtils::pathName(current).toString());
            if (own >= 0)
                start = own + 1;
        }
        ZvString path;
        for (int i = start; i < roots.paths.size(); ++i) {
            const ZvString candidate = roots.paths.at(i) + fileName;
            if (exists(candidate)) {
                path = candidate;
                break;
            }
        }
        cached = roots.cache.insert(key, path);
    }
    const ZvString path = cached.value();
    if (path.isEmpty()) {
        if (!quiet)
            evalError(zvMessage("Cannot find feature %1", { name }));
        return ResultFalse;
    }

    ProStringList &included = values(ProVarName("COBBLE_INTERNAL_INCLUDED_FEATURES"));
    const ProString entry(path);
    if (included.contains(entry)) {
        if (!quiet)
            report(CobbleHandler::EvalWarnLanguage, zvMessage("Feature %1 already included", { name }));
        return ResultTrue;
    }
    included.append(entry);
    return evaluateFile(path, FileKindFeature, LoadFileOnly);
}
