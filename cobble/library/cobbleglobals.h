// The settings that every evaluator of a run shares: the options and
// assignments of the command line grouped by the phase in which the
// evaluator runs them, the specification names, the tool configuration and
// cache files, separators, the roots of a shadow build, the property store,
// and the environment operations of the language.
#ifndef COBBLEGLOBALS_H
#define COBBLEGLOBALS_H

#include "text/zvstring.h"
#include "text/zvstringlist.h"

#include "tools/zvhash.h"

class CobbleEvaluator;
class CobblePropertyStore;

// Projects with the same roots, stash file and host-build mark share one
// evaluated specification.
struct BaseEnvironmentKey
{
    ZvString buildRoot;
    ZvString stashFile;
    bool hostBuild = false;
    bool operator==(const BaseEnvironmentKey &other) const
    {
        return hostBuild == other.hostBuild && buildRoot == other.buildRoot && stashFile == other.stashFile;
    }
};
uint zvHash(const BaseEnvironmentKey &key, uint seed = 0);

// failed: its specification did not load; later projects with the key fail
// too instead of copying a half-loaded environment.
struct BaseEnvironment
{
    CobbleEvaluator *evaluator = nullptr;
    bool failed = false;
};

// The phases in which command-line assignments are run.
enum CobblePhase { PhaseEarly = 0, PhaseBefore = 1, PhaseAfter = 2, PhaseLate = 3, PhaseCount = 4 };

// The state of one command-line parse (environment words, then arguments).
struct CobbleCmdLineState
{
    explicit CobbleCmdLineState(const ZvString &startDir) : startDirectory(startDir) {}

    ZvString startDirectory; // relative option values are resolved against it
    ZvStringList assignments[PhaseCount];
    ZvStringList configs[PhaseCount];
    ZvStringList extraArguments; // the words after "--"
    int phase = PhaseBefore;
};

class CobbleGlobals
{
public:
    enum ArgumentResult { ArgumentUnknown = 0, ArgumentMalformed = 1, ArgumentsOk = 2 };

    CobbleGlobals() = default;
    ~CobbleGlobals() { clearBaseEnvironments(); }
    void clearBaseEnvironments();
    ZV_DISABLE_COPY(CobbleGlobals)

    // Consumes options and assignments from *pos on; *pos is left on the
    // first word it does not know (ArgumentUnknown) or past the end.
    int addCommandLineArguments(CobbleCmdLineState &state, ZvStringList &args, int *pos);
    // Turns the state into the four phase texts and settles the target spec.
    void commitCommandLineArguments(CobbleCmdLineState &state);
    // Specification names from the environment when the command line gave none.
    void useEnvironment();
    ZvString cleanSpecification(const CobbleCmdLineState &state, const ZvString &spec) const;

    // Cuts the common run of whole trailing components from both paths.
    void setDirectories(const ZvString &inputDir, const ZvString &outputDir);
    // The build-side counterpart of a source-side path; null outside the source root.
    ZvString buildPathFor(const ZvString &fileName) const;

    // The variable's value decoded from the local 8-bit encoding; a null
    // string when it is not set.
    ZvString environmentValue(const ZvString &name) const;
    // Replaces every "$(NAME)" by the variable's value; inserted text is not
    // scanned again.
    ZvString expandEnvironment(const ZvString &text) const;
    // Parts resolved against the current directory, empty parts dropped.
    ZvStringList splitPathList(const ZvString &value) const;
    ZvStringList pathListFromEnvironment(const ZvString &name) const
    {
        return splitPathList(environmentValue(name));
    }

    bool doCache = true;
    ZvString dirSeparator = ZvString::fromLatin1("/");
    ZvString dirListSeparator = ZvString::fromLatin1(":");
    ZvString cacheFile;
    ZvString ownLocation;
    ZvStringList arguments;
    ZvStringList extraArguments;
    ZvString configFile;
    ZvString specName;
    ZvString targetSpecName;
    ZvString userTemplate;
    ZvString userTemplatePrefix;
    ZvString extraCommands[PhaseCount];
    int debugLevel = 0;
    ZvString sourceRoot;
    ZvString buildRoot;
    CobblePropertyStore *propertyStore = nullptr; // not owned
    ZvHash<BaseEnvironmentKey, BaseEnvironment> baseEnvironments; // evaluators owned
};

#endif // COBBLEGLOBALS_H
