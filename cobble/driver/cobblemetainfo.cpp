/*
 * Looks up a library's meta file and evaluates it as a project of its own, then hands the
 * outermost variables to the caller. A table shared by the whole process sits in front of the
 * evaluation, so a second read of the same name is a lookup.
 */
#include "driver/cobblemetainfo.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "io/zvfile.h"
#include "text/zvbytearray.h"

namespace {

// Lives for the process and is never cleared between sub-projects: a meta
// file is read once per run.
ZvHash<ZvString, VariableMap> &metaCache()
{
    static ZvHash<ZvString, VariableMap> cache;
    return cache;
}

} // namespace

ZvString CobbleMetaInfo::findMetaFile(const ZvString &name)
{
    const ZvString result = ZvFile::exists(name) ? name : ZvString();
    if (Option::debugLevel >= 2) {
        if (!result.isNull())
            debugMessage(2, "CobbleMetaInfo: Found info file %s for %s", result.toLatin1().constData(),
                         name.toLatin1().constData());
        else
            debugMessage(2, "CobbleMetaInfo: Cannot find info file for %s", name.toLatin1().constData());
    }
    return result;
}

bool CobbleMetaInfo::readMetaFile(const ZvString &metaFile)
{
    const auto cached = metaCache().constFind(metaFile);
    if (cached != metaCache().constEnd()) {
        variables = cached.value();
        return true;
    }
    CobbleProject project;
    // Only the evaluator sees the fixed path. The table is keyed by metaFile as passed, so two
    // spellings of one path are evaluated and stored separately.
    const ZvString fixed = Option::fixPathString(metaFile, Option::FixEnvVars | Option::FixPathCanonicalize
                                                                   | Option::FixPathToNormalSeparators);
    if (!project.read(fixed, CobbleEvaluator::LoadFileOnly))
        return false;
    variables = project.scopes().first();
    metaCache().insert(metaFile, variables);
    return true;
}
