#include "library/cobbleglobals.h"

#include "library/cobbleevaluator.h"
#include "library/ioutils.h"

#include "global/zvenvironment.h"
#include "io/zvdir.h"
#include "io/zvfile.h"
#include "text/zvbytearray.h"
#include "text/zvlatin1string.h"

namespace {

enum PendingValue {
    PendingNone,
    PendingConfig,
    PendingSpec,
    PendingTargetSpec,
    PendingTemplate,
    PendingTemplatePrefix,
    PendingCache,
    PendingConfigFile
};

struct OptionWord
{
    const char *word;
    PendingValue pending;
};

// The options that take the next argument as their value.
constexpr OptionWord valueOptions[] = {
    { "-config", PendingConfig },
    { "-cache", PendingCache },
    { "-velaconf", PendingConfigFile },
    { "-platform", PendingSpec },
    { "-spec", PendingSpec },
    { "-xplatform", PendingTargetSpec },
    { "-xspec", PendingTargetSpec },
    { "-template", PendingTemplate },
    { "-t", PendingTemplate },
    { "-template_prefix", PendingTemplatePrefix },
    { "-tp", PendingTemplatePrefix },
};

constexpr const char *phaseOptions[PhaseCount] = { "-early", "-before", "-after", "-late" };

} // namespace

int CobbleGlobals::addCommandLineArguments(CobbleCmdLineState &state, ZvStringList &args, int *pos)
{
    PendingValue pending = PendingNone;
    for (; *pos < args.count(); ++*pos) {
        const ZvString arg = args.at(*pos);
        if (pending != PendingNone) {
            switch (pending) {
            case PendingConfig:
                state.configs[state.phase] << arg;
                break;
            case PendingSpec:
                args[*pos] = specName = cleanSpecification(state, arg);
                break;
            case PendingTargetSpec:
                args[*pos] = targetSpecName = cleanSpecification(state, arg);
                break;
            case PendingTemplate:
                userTemplate = arg;
                break;
            case PendingTemplatePrefix:
                userTemplatePrefix = arg;
                break;
            case PendingCache:
                args[*pos] = cacheFile = IoUtils::resolvePath(state.startDirectory, arg);
                break;
            case PendingConfigFile:
                args[*pos] = configFile = IoUtils::resolvePath(state.startDirectory, arg);
                break;
            case PendingNone:
                break;
            }
            pending = PendingNone;
            continue;
        }
        if (arg.startsWith(ZvChar(u'-'))) {
            if (arg == ZvLatin1String("--")) {
                state.extraArguments = args.mid(*pos + 1);
                args.erase(args.begin() + *pos, args.end());
                return ArgumentsOk;
            }
            bool known = false;
            for (int phase = 0; phase < PhaseCount && !known; ++phase) {
                if (arg == ZvLatin1String(phaseOptions[phase])) {
                    state.phase = phase;
                    known = true;
                }
            }
            for (const OptionWord &option : valueOptions) {
                if (!known && arg == ZvLatin1String(option.word)) {
                    pending = option.pending;
                    known = true;
                }
            }
            if (known)
                continue;
            if (arg == ZvLatin1String("-nocache"))
                doCache = false;
            else if (arg == ZvLatin1String("-win32"))
                dirSeparator = ZvString(ZvChar(u'\\'));
            else if (arg == ZvLatin1String("-unix"))
                dirSeparator = ZvString(ZvChar(u'/'));
            else
                return ArgumentUnknown;
        } else if (arg.contains(ZvChar(u'='))
                   && !ZvFile::exists(IoUtils::resolvePath(state.startDirectory, arg))) {
            // A file that exists by the name is the file ("/src/a=b/a=b.pro",
            // as a subdirs makefile names it), not an assignment.
            state.assignments[state.phase] << arg;
        } else {
            return ArgumentUnknown;
        }
    }
    return pending != PendingNone ? ArgumentMalformed : ArgumentsOk;
}

ZvString CobbleGlobals::cleanSpecification(const CobbleCmdLineState &state, const ZvString &spec) const
{
    ZvString ret = ZvDir::cleanPath(spec);
    if (ret.contains(ZvChar(u'/'))) {
        const ZvString abs = IoUtils::resolvePath(state.startDirectory, ret);
        if (ZvFile::exists(abs))
            ret = abs;
    }
    return ret;
}

void CobbleGlobals::commitCommandLineArguments(CobbleCmdLineState &state)
{
    if (!state.extraArguments.isEmpty()) {
        ZvString text = ZvString::fromLatin1("COBBLE_EXTRA_ARGS =");
        for (const ZvString &extra : state.extraArguments)
            text += ZvChar(u' ') + CobbleEvaluator::quoteForProjectFile(ProString(extra));
        state.assignments[PhaseBefore] << text;
    }
    for (int phase = 0; phase < PhaseCount; ++phase) {
        if (!state.configs[phase].isEmpty())
            state.assignments[phase] << ZvString::fromLatin1("CONFIG += ")
                    + state.configs[phase].join(ZvString(ZvChar(u' ')));
        extraCommands[phase] = state.assignments[phase].join(ZvString(ZvChar(u'\n')));
    }
    if (targetSpecName.isEmpty())
        targetSpecName = specName;
}

void CobbleGlobals::useEnvironment()
{
    if (targetSpecName.isEmpty())
        targetSpecName = environmentValue(ZvString::fromLatin1("XCOBBLESPEC"));
    if (specName.isEmpty()) {
        specName = environmentValue(ZvString::fromLatin1("COBBLESPEC"));
        if (targetSpecName.isEmpty())
            targetSpecName = specName;
    }
}

void CobbleGlobals::setDirectories(const ZvString &inputDir, const ZvString &outputDir)
{
    if (inputDir == outputDir || outputDir.isEmpty())
        return;
    ZvString src = inputDir;
    if (!src.endsWith(ZvChar(u'/')))
        src += ZvChar(u'/');
    ZvString dst = outputDir;
    if (!dst.endsWith(ZvChar(u'/')))
        dst += ZvChar(u'/');
    int i = src.length() - 1;
    int j = dst.length() - 1;
    int n = 0;
    while (i > 0 && j > 0 && src.at(i) == dst.at(j)) {
        n = src.at(i) == ZvChar(u'/') ? 1 : n + 1;
        --i;
        --j;
    }
    sourceRoot = src.left(i + n);
    buildRoot = dst.left(j + n);
}

ZvString CobbleGlobals::buildPathFor(const ZvString &fileName) const
{
    if (sourceRoot.isEmpty())
        return fileName;
    if (fileName.startsWith(sourceRoot)
        && (fileName.length() == sourceRoot.length() || fileName.at(sourceRoot.length()) == ZvChar(u'/')))
        return buildRoot + fileName.mid(sourceRoot.length());
    return ZvString();
}

ZvString CobbleGlobals::environmentValue(const ZvString &name) const
{
    const ZvByteArray value = zvgetenv(name.toLocal8Bit().constData());
    if (value.isNull())
        return ZvString();
    return ZvString::fromLocal8Bit(value.constData());
}

ZvString CobbleGlobals::expandEnvironment(const ZvString &text) const
{
    ZvString result = text;
    int start = 0;
    for (;;) {
        const int p = result.indexOf(ZvChar('$'), start);
        if (p < 0 || result.length() < p + 3)
            break;
        if (result.at(p + 1) != ZvChar('(')) {
            start = p + 1;
            continue;
        }
        const int e = result.indexOf(ZvChar(')'), p + 2);
        if (e < 0)
            break;
        const ZvString value = environmentValue(result.mid(p + 2, e - p - 2));
        result.replace(p, e - p + 1, value);
        start = p + value.length();
    }
    return result;
}

ZvStringList CobbleGlobals::splitPathList(const ZvString &value) const
{
    ZvStringList ret;
    if (value.isEmpty())
        return ret;
    const ZvString cwd = ZvDir::currentPath();
    for (const ZvString &part : value.split(dirListSeparator, Vela::SkipEmptyParts))
        ret << IoUtils::resolvePath(cwd, part);
    return ret;
}

uint zvHash(const BaseEnvironmentKey &key, uint)
{
    return zvHash(key.buildRoot, 0) ^ zvHash(key.stashFile, 0) ^ uint(key.hostBuild);
}

void CobbleGlobals::clearBaseEnvironments()
{
    for (auto it = baseEnvironments.begin(); it != baseEnvironments.end(); ++it)
        delete it.value().evaluator;
    baseEnvironments.clear();
}
