// The run mode of cobble, the switches its command line sets and the
// settings the generators read, with the services the whole program shares:
// path fixing, debug and warning messages, the message handler of the
// parser and the evaluator, and the caches cleared at the end of a run.
#ifndef OPTION_H
#define OPTION_H

#include "library/cobblehandler.h"

#include "io/zvfile.h"
#include "text/zvstring.h"
#include "text/zvstringlist.h"

class CobbleFileStore;
class CobbleGlobals;
class CobbleParser;
class CobbleEvaluator;
struct CobbleCmdLineState;

// The sink of the parser's and evaluator's messages: standard error, with
// language and deprecation warnings shown only for -Wparser.
class EvalHandler : public CobbleHandler
{
public:
    void message(int type, const ZvString &text, const ZvString &fileName, int line) override;
    void fileMessage(int type, const ZvString &text) override;
    void evaluationStarting(ProParsedFile *current, ProParsedFile *visited, EvalFileKind kind) override;
    void evaluationFinished(ProParsedFile *current) override;
};

class Option
{
public:
    enum RunMode {
        ModeNothing = 0,
        ModeGenerateProject = 1,
        ModeGenerateMakefile = 2,
        ModeGeneratePrl = 3,
        ModeSetProperty = 4,
        ModeUnsetProperty = 5,
        ModeQueryProperty = 6
    };
    enum WarnKind { WarnNone = 0, WarnParser = 1, WarnLogic = 2, WarnDeprecated = 4, WarnAll = 0xff };
    enum CmdLineResult { CmdLineSuccess = 0, CmdLineShowUsage = 1, CmdLineBail = 2, CmdLineError = 4 };
    enum FixFlag {
        FixEnvVars = 1,
        FixPathCanonicalize = 2,
        FixPathToLocalSeparators = 4,
        FixPathToTargetSeparators = 8,
        FixPathToNormalSeparators = 16
    };

    // Bounds of the environment expansion in fixPathString: a value that
    // names itself (directly or through others) would expand forever.
    enum : int { MaxEnvReplacements = 1000, MaxFixedPathLength = 1 << 18 };

    static int init(int argc, char **argv);
    static int parseCommandLine(ZvStringList &args, CobbleCmdLineState &state);
    static int defaultModeForProgram(const ZvString &programName);
    static bool usage(const char *programName);
    static ZvString findProjectFile(const ZvString &directory);
    // Puts the members back to their start values (tests run many inits).
    static void resetForTesting();

    static ZvString fixPathString(const ZvString &text, unsigned char flags);
    // fixPathString to the target's separators, expanding environment
    // references and cleaning when asked.
    static ZvString fixPathToTarget(const ZvString &text, bool expandEnvironment = true, bool canonical = true)
    {
        return fixPathString(text, (expandEnvironment ? FixEnvVars : 0) | (canonical ? FixPathCanonicalize : 0)
                                           | FixPathToTargetSeparators);
    }
    static bool readExtensionSettings(CobbleEvaluator *project);
    static void setProjectDirectories(const ZvString &projectFile);
    // The two answers the install-path lookup asks of the program.
    static ZvString configFileForLibraryInfo();
    static ZvString ownAbsoluteLocation();

    static int mode;
    static ZvFile output;
    static ZvString outputDir;
    static int debugLevel;
    static int warnLevel;
    static bool recursive;
    static ZvStringList projectFiles;
    static ZvString startDirectory; // the project files above are named relative to it
    static ZvStringList projectDirs;
    static ZvStringList properties;
    static bool doDeps;
    static bool doReflgen;
    static bool doDepHeuristics;
    static bool doPreprocess;
    static bool doPwd;
    static int cacheFileDepth;
    static char fieldSeparator;
    static ZvString dirSeparator;
    static ZvString proExtension;

    // Extension settings, copied from each evaluated project.
    static ZvStringList cppExtensions;
    static ZvStringList hExtensions;
    static ZvStringList cExtensions;
    static ZvString objcExtension;
    static ZvString objcppExtension;
    static ZvString resExtension;
    static ZvString pkgconfigExtension;
    static ZvString libtoolExtension;
    static ZvString prlExtension;
    static ZvString uiExtension;
    static ZvString cppReflgenExtension;
    static ZvString lexExtension;
    static ZvString yaccExtension;
    static ZvString objExtension;
    static ZvString hReflgenModifier;
    static ZvString lexModifier;

    static CobbleGlobals *globals;
    static CobbleParser *parser;
    static CobbleFileStore *fileStore;
    static EvalHandler evalHandler;
};

// The words of COBBLEFLAGS: blanks separate, quotes group (a'b c'd is one
// word, ab cd) and are dropped, and empty words are never made.
ZvStringList splitCobbleFlags(const ZvByteArray &value);

// True when cleaning (ZvDir::cleanPath) would give path back unchanged: no
// empty, "." or inner ".." segment and no trailing separator, "/" alone
// aside. It may say false for some clean paths, never true for another.
bool zvIsCleanPath(const ZvString &path);

// Whether Option::fixPathString(text, flags) gives text back as it is,
// told without fixing it; false may also mean the answer needs the whole
// way. wide: eight units at a time where the processor allows, else one
// at a time; the two ways agree.
bool zvFixingKeepsText(const ZvString &text, unsigned char flags, bool wide = true);

// "DEBUG level: text" on standard error when -d was given level times.
void debugMessage(int level, const char *format, ...) __attribute__((format(printf, 2, 3)));
// "WARNING: text" on standard error when kind is among the shown warnings.
void warnMessage(int kind, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Caches that live until the end of a run: clear(*slot) is called, then
// *slot is nulled, so the owner builds and registers the cache again on
// next use.
typedef void (*CacheClearFunction)(void *);
void registerCacheClear(CacheClearFunction clear, void **slot);
void clearRegisteredCaches();
// The end of a run: the slots are nulled as by clearRegisteredCaches, but
// the caches themselves are only freed by the next clearing (if any), so a
// process that ends now spends no time taking large caches apart.
void parkRegisteredCaches();

#endif // OPTION_H
