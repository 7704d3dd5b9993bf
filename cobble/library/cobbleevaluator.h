// The evaluator of the project language: it executes the token stream of
// parsed files (protokens.h) over a stack of variable scopes, calls built-in
// and user-defined functions, and reports problems to the message handler.
// The project object and every build-file generator read the evaluated
// project through its accessors.
#ifndef COBBLEEVALUATOR_H
#define COBBLEEVALUATOR_H

#include "library/cobblehandler.h"
#include "library/proparsecache.h"
#include "library/prostring.h"
#include "library/variablemap.h"

#include "io/zviodevice.h"
#include "text/zvbytearray.h"
#include "text/zvstring.h"
#include "text/zvstringlist.h"
#include "tools/zvhash.h"
#include "tools/zvlist.h"
#include "tools/zvset.h"

#include <memory>

class CobbleFileStore;
class ZvRegExp;
class CobbleGlobals;
class CobbleParser;

// The existing feature directories in search order (each ending in "/") and
// the lookups made in them, failures included (an empty path).
struct FeatureRoots
{
    ZvStringList paths;
    ZvHash<ZvString, ZvString> cache;
};

// A user function: the parsed file holding its body (kept alive while the
// definition exists) and where the body starts in the file's tokens.
class FunctionDefinition
{
public:
    FunctionDefinition(ProParsedFile *file, int offset) : m_file(file), m_offset(offset) { m_file->ref(); }
    FunctionDefinition(const FunctionDefinition &other) : m_file(other.m_file), m_offset(other.m_offset)
    {
        m_file->ref();
    }
    FunctionDefinition &operator=(const FunctionDefinition &other)
    {
        other.m_file->ref();
        m_file->deref();
        m_file = other.m_file;
        m_offset = other.m_offset;
        return *this;
    }
    ~FunctionDefinition() { m_file->deref(); }

    ProParsedFile *file() const { return m_file; }
    const ushort *tokens() const { return reinterpret_cast<const ushort *>(m_file->tokens().constData()) + m_offset; }

private:
    ProParsedFile *m_file;
    int m_offset;
};

typedef ZvHash<ProVarName, FunctionDefinition> FunctionDefinitionMap;

class CobbleEvaluator;
// An evaluator's serial, registered until forgotten (CobbleEvaluator::withSerial).
zvuint64 zvNewEvaluatorSerial(const CobbleEvaluator *evaluator);
void zvForgetEvaluatorSerial(zvuint64 serial);

// A registry value built from one row of the built-in tables.
struct BuiltinFunctionInfo
{
    ZvString usage;
    int code = 0;
    int minArgs = 0;
    int maxArgs = 0;
};

class CobbleEvaluator
{
public:
    enum EvalResult {
        ResultFalse = 0,
        ResultTrue = 1,
        ResultError = 2,
        ResultBreak = 3,
        ResultNext = 4,
        ResultReturn = 5
    };

    // Blocks and replace calls in arguments nest through recursion; deeper
    // input is refused with an evaluation error before the stack runs out.
    enum : int { MaxNestingDepth = 1000 };

    // Values that grow without end (a loop doubling a variable) stop the
    // evaluation with an error while the memory they need can still be had.
    enum : zvint64 {
        MaxValueUnits = zvint64(1) << 28,   // one text
        MaxListEntries = zvint64(1) << 24,  // the values of one variable
        MaxVariableUnits = zvint64(1) << 30 // all texts of one variable
    };

    // What a file visit runs around the file itself.
    enum LoadFlag {
        LoadFileOnly = 0,
        LoadWithPrologue = 1,
        LoadWithEpilogue = 2,
        LoadComplete = 3,
        LoadQuietly = 0x10,
        LoadUnrecorded = 0x20
    };

    struct Location
    {
        ProParsedFile *pro = nullptr;
        ushort line = 0;
    };

    CobbleEvaluator(CobbleGlobals *globals, CobbleParser *parser, CobbleFileStore *store,
                    CobbleHandler *handler);
    ~CobbleEvaluator();
    ZV_DISABLE_COPY(CobbleEvaluator)

    // ---- state and variables ----
    void initFrom(const CobbleEvaluator *other);
    ProStringList lookupValues(const ProVarName &name) const;
    ProStringList &values(const ProVarName &name);
    ProStringList *findValues(const ProVarName &name);
    ProString firstValue(const ProVarName &name) const;
    bool isConfigActive(const ProString &config, bool regex = false);
    bool isConfigActive(const ZvString &config, bool regex = false) { return isConfigActive(ProString(config), regex); }
    ProVarName mapDeprecatedName(const ProVarName &name);
    ProString propertyValue(const ProVarName &name) const;

    ProParsedFile *currentParsedFile() const { return m_fileStack.isEmpty() ? nullptr : m_fileStack.last(); }
    int currentFileId() const;
    ZvString currentFileName() const;
    ZvString currentDirectory() const;

    void setBuiltinVariables();
    void setProjectVariables();
    void setTemplate();

    // Until project-file evaluation lands, the owner (and the tests) make a
    // parsed file current with these; the evaluator holds a reference.
    void enterFile(ProParsedFile *pro);
    void leaveFile();

    // ---- project evaluation ----
    EvalResult visitProFile(ProParsedFile *pro, EvalFileKind kind, int flags);
    EvalResult evaluateFile(const ZvString &fileName, EvalFileKind kind, int flags);
    // Refuses a file already being evaluated here or by a caller.
    EvalResult evaluateFileChecked(const ZvString &fileName, EvalFileKind kind, int flags);
    EvalResult evaluateFileInto(const ZvString &fileName, VariableMap *values, int flags);
    EvalResult loadConfigFeatures();
    // Gives back the parsed text of the outermost file evaluated last once
    // little of it is still in use: the values and names still slicing it
    // get their own copies and the parse cache forgets the file (a later
    // read parses it again). Nothing changes when other holders remain or
    // the copies would cost more than a quarter of the text.
    void releaseOutermostText();

    // ---- specification, cache and feature discovery ----
    bool locateProjectRoots(const ZvString &projectDir);
    bool loadSpecification();
    bool readSpecificationFiles();
    void updateSpecificationPaths();
    void updateFeatureRoots();
    EvalResult loadFeature(const ZvString &name, bool quiet);

    // ---- block execution ----
    EvalResult visitProBlock(ProParsedFile *pro, const ushort *tokPtr);
    EvalResult visitProBlock(const ushort *tokPtr);
    EvalResult evaluateText(const ZvString &text, const ZvString &where, int line);
    void evaluateCommand(const ZvString &cmds, const ZvString &where);
    void applyExtraConfigs();
    EvalResult checkRequirements(const ProStringList &deps);

    // ---- expansion ----
    EvalResult evaluateExpression(const ushort *&tokPtr, ProStringList *ret, bool joined);
    EvalResult expandVariableReferences(const ushort *&tokPtr, int sizeHint, ProStringList *ret, bool joined);
    ProStringList splitValueList(const ZvString &vals, int source = 0);

    // ---- function calls ----
    EvalResult evaluateTestCall(const ProVarName &func, const ushort *&tokPtr);
    EvalResult evaluateReplaceCall(const ProVarName &func, const ushort *&tokPtr, ProStringList *ret);
    EvalResult prepareFunctionArgs(const ushort *&tokPtr, ZvList<ProStringList> *ret);
    EvalResult evaluateFunction(const FunctionDefinition &func, const ZvList<ProStringList> &argumentsList,
                                ProStringList *ret);
    EvalResult evaluateBoolFunction(const FunctionDefinition &func, const ZvList<ProStringList> &argumentsList,
                                    const ProString &function);

    // ---- built-in registry ----
    static void registerBuiltins();
    static const BuiltinFunctionInfo *builtinTestFunction(const ProVarName &name);
    static const BuiltinFunctionInfo *builtinReplaceFunction(const ProVarName &name);
    EvalResult callBuiltinTest(const BuiltinFunctionInfo &adef, const ProVarName &function,
                               const ProStringList &args);
    EvalResult callBuiltinReplace(const BuiltinFunctionInfo &adef, const ProVarName &function,
                                  const ProStringList &args, ProStringList *ret);
    bool memberRange(const ProString &name, int len, const ProStringList &args, int &start, int &end);
    ZvString pathInCurrentDirectory(const ZvString &path) const;
    ZvString pathArgument(const ProStringList &args) const;
    ZvString expandedPathArgument(const ProStringList &args) const;

    // ---- quoting, file writing and commands for the built-ins ----
    // A value that reads back unchanged from a project file.
    static ZvString quoteForProjectFile(const ProString &value);
    // Writes through the file store; a cached parse of the file is dropped.
    // context names the writer in the error ("cache " or empty).
    bool writeOutputFile(const ZvString &context, const ZvString &path, ZvIODevice::OpenMode mode,
                         int flags, const ZvString &text);
    // The shell command run in the current directory: cd there && command.
    ZvString commandInCurrentDirectory(const ZvString &command) const;
    // The command's standard output; *exitCode is -1 after a signal and
    // untouched when the command cannot be started. With a limit, reading
    // stops at limit + 1 bytes (more than limit: the output was too large).
    ZvByteArray runCommandForOutput(const ZvString &command, int *exitCode, zvint64 limit = -1);

    // ---- bodies with interfaces of their own ----
    // The body of cache(); true or false (errors are reported).
    bool runCacheFunction(const ProStringList &args);
    // Stores the members of a JSON document under prefix + "." in map.
    bool importJson(const ZvByteArray &text, const ZvString &prefix, VariableMap &map);
    // sort_depends (resolve false) and resolve_depends: dependents first.
    ProStringList orderDependencies(const ProStringList &given, const ProString &prefix,
                                    const ProStringList &suffixes, const ProString &prioritySuffix,
                                    bool resolve);

    // ---- messages and tracing ----
    void report(int type, const ZvString &msg);
    void evalError(const ZvString &msg) { report(CobbleHandler::EvalError, msg); }
    void debugMessage(int level, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
    void traceMessage(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
    static ZvString formatValue(const ProString &val, bool forceQuote = false);
    static ZvString formatValueList(const ProStringList &vals, bool commas = false);
    static ZvString formatValueListList(const ZvList<ProStringList> &lists);

    // ---- what the owner presets and reads ----
    VariableMap &extraVariables() { return m_extraVars; }
    ProStringList &extraConfigs() { return m_extraConfigs; }
    void setOutputDir(const ZvString &dir) { m_outputDir = dir; }
    void setHostBuild(bool hostBuild) { m_hostBuild = hostBuild; }
    bool isHostBuild() const { return m_hostBuild; }
    bool variablesInitialized() const { return m_variablesInitialized; }
    const ZvString &specDir() const { return m_specDir; }
    const ZvString &specName() const { return m_specName; }
    const ZvStringList &specSearchPaths() const { return m_specSearchPaths; }
    const ZvStringList &featureRootPaths() const;
    const ZvString &superFile() const { return m_superFile; }
    const ZvString &confFile() const { return m_confFile; }
    const ZvString &cacheFile() const { return m_cacheFile; }
    const ZvString &stashFile() const { return m_stashFile; }
    const ZvString &sourceRoot() const { return m_sourceRoot; }
    const ZvString &buildRoot() const { return m_buildRoot; }
    // Starts the next read from nothing: no variables, no functions.
    void resetVariables();
    void setSpecSearchPaths(const ZvStringList &paths) { m_specSearchPaths = paths; }
    const ProString &dirSep() const { return m_dirSep; }
    const ZvList<VariableMap> &scopes() const { return m_scopes; }
    const FunctionDefinitionMap &testFunctions() const { return m_testFunctions; }
    const FunctionDefinitionMap &replaceFunctions() const { return m_replaceFunctions; }
    const Location &currentLocation() const { return m_current; }

    // Where the project put a text that a build file may have to refuse (a
    // line break, a double quote, a trailing backslash) into a value: the
    // file and line (-1 for none, as on the command line) of the assignment
    // that made the text best matching the refused one; false when no
    // assignment made one.
    bool originOf(const ZvString &text, ZvString *file, int *line) const;
    // A number no other evaluator of the run has: a holder that may outlive
    // the evaluator finds it again by withSerial, which gives null once the
    // evaluator is gone.
    zvuint64 serial() const { return m_serial; }
    static const CobbleEvaluator *withSerial(zvuint64 serial);
    void setCurrentLocation(const Location &location) { m_current = location; }
    CobbleGlobals *globals() const { return m_globals; }
    CobbleParser *parser() const { return m_parser; }
    CobbleFileStore *fileStore() const { return m_store; }

#ifdef COBBLE_STATEMENT_BUDGET
    // Fuzzing builds only: loops nested through recursion multiply, so no
    // input size bounds the work; past the budget evaluation fails.
    void setStatementBudget(zvint64 budget) { m_budget = budget; }
    // Fuzzing builds only: built-ins that run commands, write, read files or
    // standard input are refused, so arbitrary input stays in the process.
    void setSandboxed(bool sandboxed) { m_sandboxed = sandboxed; }
#endif

private:
    const ProStringList *lookupList(const ProVarName &name) const;
    bool enterNesting();
    void leaveNesting() { --m_nesting; }
    bool spendBudget(zvint64 cost);
    // Appends file to the outermost COBBLE_INTERNAL_INCLUDED_FILES unless
    // it is there already.
    void recordIncludedFile(const ProString &file);
    // evaluateFileInto's body, with the separate evaluator it runs in.
    EvalResult visitInto(CobbleEvaluator &visitor, const ZvString &fileName, VariableMap *values, int flags);
    // False, with the error reported, when name's values would pass the
    // bounds with added appended (on top of its current list when adding).
    bool valuesFit(const ProVarName &name, const ProStringList &added, bool adding);
    void reportTooLarge(const ProString &name, zvint64 bound);
    // False, with the error reported, when replacing re by after in text
    // would pass the bound of one text or, beside others units of the same
    // result, that of a variable; counted before the text is built.
    bool replacementFits(const ZvString &text, const ZvRegExp &re, const ZvString &after, zvint64 others,
                         const ProString &name);
    // What a growth error names: the variable being assigned, else piece.
    const ProString &growthName(const ProString &piece) const { return m_assigning.isEmpty() ? piece : m_assigning; }
    void reportTooLong(const ProString &name);

    EvalResult visitProVariable(ushort tok, const ProStringList &curr, const ushort *&tokPtr);
    EvalResult visitProLoop(const ProVarName &variable, const ushort *exprPtr, const ushort *tokPtr, uint bodyLength);
    EvalResult runLoopBody(const ushort *tokPtr, uint bodyLength, bool *stop);
    EvalResult substitute(const ProVarName &varName, const ushort *&tokPtr, int sizeHint);
    EvalResult afterAssignment(const ProVarName &varName);
    // Records, for originOf, the values among these that a build file may
    // refuse, at the current location. Few values hold such text: most
    // assignments only pay the scan.
    void noteTextOrigins(const ProStringList &values);
    void defineFunction(ushort kind, const ProVarName &name, const ushort *body);
    EvalResult visitOuterScope(const ushort *tokPtr);
    void skipExpression(const ushort *&tokPtr);
    EvalResult runParsedText(ProParsedFile *pro);
    EvalResult runBuiltinTest(int code, const ProVarName &function, const ProStringList &args);
    EvalResult runBuiltinReplace(int code, const ProVarName &function, const ProStringList &args, ProStringList *ret);
    // The bodies by concern (cobblebuiltin*.cpp).
    EvalResult runTestBody(int code, const ProVarName &function, const ProStringList &args);
    EvalResult runIncludeBody(const ProStringList &args);
    EvalResult runDiscardFrom(const ProStringList &args);
    EvalResult runValueReplace(int code, const ProVarName &function, const ProStringList &args,
                               ProStringList *ret);
    EvalResult runFileReplace(int code, const ProVarName &function, const ProStringList &args,
                              ProStringList *ret);
    ProStringList listFiles(const ProStringList &args);
    bool acceptBuiltinCall(const BuiltinFunctionInfo &adef, const char *traceFormat, const ProVarName &function,
                           const ProStringList &args);

    int m_debugLevel = 0;
    Location m_current;
    ZvList<Location> m_locationStack;
    ZvList<ProParsedFile *> m_fileStack;
    VariableMap m_extraVars;
    ProStringList m_extraConfigs;
    ZvString m_outputDir;
    bool m_variablesInitialized = false;
    bool m_hostBuild = false;
    ZvString m_specDir;
    ZvString m_specName;
    ZvStringList m_specSearchPaths;
    ZvString m_superFile;
    ZvString m_confFile;
    ZvString m_cacheFile;
    ZvString m_stashFile;
    ZvString m_sourceRoot;
    ZvString m_buildRoot;
    ZvStringList m_cachedSearchPaths;
    ZvStringList m_cachedFeaturePaths;
    // The evaluator that started this one for a separate variable set.
    CobbleEvaluator *m_caller = nullptr;
    std::shared_ptr<FeatureRoots> m_featureRoots;
    ProString m_dirSep;
    FunctionDefinitionMap m_testFunctions;
    FunctionDefinitionMap m_replaceFunctions;
    ProStringList m_returnValue;
    ZvList<VariableMap> m_scopes;
    CobbleGlobals *m_globals;
    CobbleParser *m_parser;
    CobbleHandler *m_handler;
    CobbleFileStore *m_store;

    int m_nesting = 0;
    // Set once the nesting bound refused a level here or in a file read
    // from here: that error ends the run even through fromfile().
    bool m_nestedTooDeeply = false;
    // The set of COBBLE_INTERNAL_INCLUDED_FILES, valid while the list still
    // shares its storage with the shadow copy (any change of the list since
    // then has detached it).
    ZvSet<ProString> m_includedSet;
    ProStringList m_includedShadow;
    // The units in all of long lists recently grown, recognised the same
    // way, so that appending to them in a loop stays linear; once "*=" adds
    // to one, also the set of its values.
    struct ZvUnitsMemo
    {
        ProStringList shadow;
        zvint64 units = 0;
        bool hasSet = false;
        ZvSet<ProString> present;
    };
    enum { UnitsMemoSlots = 8, UnitsMemoMinEntries = 256 };
    ZvUnitsMemo m_unitsMemo[UnitsMemoSlots];
    int m_unitsMemoNext = 0;
    ZvUnitsMemo *unitsMemoFor(const ProStringList &list);
    // Drops the shadow copies above: kept past the evaluation, they would make
    // the first change of a long list (by a generator) copy it whole.
    void releaseListShadows();
    int m_outermostFile = 0;
    // The name a new variable is entered under: one slicing the outermost
    // file's parsed text gets units of its own, so that the text can be
    // given back without putting names in again.
    ProVarName newVariableName(const ProVarName &name) const;
    // The variable an assignment is expanding the value of, named by the
    // growth errors; empty elsewhere.
    ProVarName m_assigning;
    int m_listCount = 0; // names of $$list() variables
    struct TextOrigin
    {
        ZvString text;
        ZvString file;
        int line;
    };
    // In the order of the assignments, at most MaxTextOrigins.
    ZvList<TextOrigin> m_textOrigins;
    enum { MaxTextOrigins = 4096 };
    zvuint64 m_serial = zvNewEvaluatorSerial(this);
#ifdef COBBLE_STATEMENT_BUDGET
    zvint64 m_budget = -1;
    bool m_sandboxed = false;
#endif
};

// True for "true" in any case and for decimal integers other than 0.
bool valueIsTrue(const ProString &value);

#endif // COBBLEEVALUATOR_H
