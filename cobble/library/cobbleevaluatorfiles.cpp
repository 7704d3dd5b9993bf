// Project evaluation: the order of a file visit with its prologue and
// epilogue, the shared base environments, named files, the circular-inclusion
// check, evaluation into a separate variable set and the CONFIG features.
#include "library/cobbleevaluator.h"
#include "library/cobbleevaluator_p.h"

#include "library/cobbleglobals.h"
#include "library/cobbleparser.h"

#include "tools/zvset.h"

#include <utility>

namespace {

// Built on first use and then shared, so setting the variable at each file change needs no new
// name.
const ProVarName &pwdName()
{
    static const ProVarName name("PWD");
    return name;
}

const ProVarName &includedFilesName()
{
    static const ProVarName name("COBBLE_INTERNAL_INCLUDED_FILES");
    return name;
}

} // namespace

// One empty scope must remain, because other methods use m_scopes.first() and last() without a
// check. Clearing m_variablesInitialized lets the next visit without a prologue set the built-in
// variables again.
void CobbleEvaluator::resetVariables()
{
    m_scopes.clear();
    m_scopes.append(VariableMap());
    m_testFunctions.clear();
    m_replaceFunctions.clear();
    m_textOrigins.clear();
    m_variablesInitialized = false;
}

// Visits a parsed file, returning ResultFalse before any file is entered if the parse or the base
// environment failed. With the prologue flag the variables start from a shared base environment,
// otherwise the present ones are kept. ResultError comes only from the steps inside run().
CobbleEvaluator::EvalResult CobbleEvaluator::visitProFile(ProParsedFile *pro, EvalFileKind kind, int flags)
{
    if (!pro->isOk())
        return ResultFalse;

    if (flags & LoadWithPrologue) {
        locateProjectRoots(pro->directory());
        m_hostBuild = pro->isHostBuild();
        // Projects that agree in build root, stash file and host flag share one evaluated
        // specification. A change in any of the three gives another base environment.
        const BaseEnvironmentKey key{ m_buildRoot, m_stashFile, m_hostBuild };
        BaseEnvironment &base = m_globals->baseEnvironments[key];
        // A failure is remembered, so the specification is not evaluated again for each further
        // project with this key.
        if (base.failed)
            return ResultFalse;
        if (!base.evaluator) {
            CobbleEvaluator *env = new CobbleEvaluator(m_globals, m_parser, m_store, m_handler);
            base.evaluator = env;
            // The new evaluator gets the locations already found for this project, and must have
            // them before loadSpecification() runs.
            env->m_superFile = m_superFile;
            env->m_confFile = m_confFile;
            env->m_cacheFile = m_cacheFile;
            env->m_stashFile = m_stashFile;
            env->m_sourceRoot = m_sourceRoot;
            env->m_buildRoot = m_buildRoot;
            env->m_hostBuild = m_hostBuild;
            if (!env->loadSpecification()) {
                // The record may be a new entry of the table: look it up
                // again, the specification's own evaluation can add others.
                m_globals->baseEnvironments[key].failed = true;
                return ResultFalse;
            }
        }
        // Looked up afresh for the same reason as in the failure case: the reference taken above
        // may no longer be valid after the specification was evaluated.
        initFrom(m_globals->baseEnvironments.value(key).evaluator);
    } else if (!m_variablesInitialized) {
        setBuiltinVariables();
    }

    // Called before enterFile(), so currentParsedFile() is still the file that caused this visit.
    // The matching call at the end comes after leaveFile() and again sees that file.
    m_handler->evaluationStarting(currentParsedFile(), pro, kind);
    enterFile(pro);
    const auto setPwd = [this] {
        // PWD follows the file on top of the stack, so it is set after entering and once more
        // after leaving, when it returns to the including file's directory. With no directory it
        // becomes an empty list.
        const ZvString dir = currentDirectory();
        values(pwdName()) = dir.isEmpty() ? ProStringList() : ProStringList(ProString(dir));
    };
    setPwd();

    EvalResult result = ResultTrue;
    // Holds all steps that may fail, so that an early return still passes through leaveFile(), the
    // PWD reset and the handler's finish call.
    const auto run = [&]() -> bool {
        const ZvString *extra = m_globals->extraCommands;
        if (flags & LoadWithPrologue) {
            setProjectVariables();
            evaluateCommand(extra[PhaseEarly], ZvString::fromLatin1("(command line -early)"));
            // The extra variables go into the outermost scope after the early commands and before
            // default_pre.prf, which can therefore already read them.
            VariableMap &outer = m_scopes.first();
            for (auto it = m_extraVars.constBegin(); it != m_extraVars.constEnd(); ++it)
                outer.insert(it.key(), it.value());
            applyExtraConfigs();
            // Only ResultError stops the visit. Any other result, such as ResultFalse, lets it go
            // on.
            if (loadFeature(ZvString::fromLatin1("default_pre.prf"), false) == ResultError)
                return false;
            if (!extra[PhaseBefore].isEmpty()) {
                evaluateCommand(extra[PhaseBefore], ZvString::fromLatin1("(command line)"));
                applyExtraConfigs();
            }
        }

        debugMessage(1, "visiting file %s", pro->fileName().toLocal8Bit().constData());
        m_current.pro = pro;
        m_current.line = 0;
        const EvalResult own = visitProBlock(pro, reinterpret_cast<const ushort *>(pro->tokens().constData()));
        // Any other result counts as a normal end of the file, so the epilogue still runs after
        // it.
        if (own == ResultError)
            return false;
        debugMessage(1, "done visiting file %s", pro->fileName().toLocal8Bit().constData());

        if (flags & LoadWithEpilogue) {
            evaluateCommand(extra[PhaseAfter], ZvString::fromLatin1("(command line -after)"));
            applyExtraConfigs();
            if (loadFeature(ZvString::fromLatin1("default_post.prf"), false) == ResultError)
                return false;
            evaluateCommand(extra[PhaseLate], ZvString::fromLatin1("(command line -late)"));
            // The CONFIG features come last, so they see what the file, default_post.prf and the
            // late commands have put into CONFIG.
            if (loadConfigFeatures() == ResultError)
                return false;
        }
        return true;
    };
    if (!run())
        result = ResultError;

    leaveFile();
    setPwd();
    m_handler->evaluationFinished(currentParsedFile());
    return result;
}

// Parses and visits a named file. ResultFalse covers a file that could not be parsed or visited,
// ResultError a failure during evaluation.
CobbleEvaluator::EvalResult CobbleEvaluator::evaluateFile(const ZvString &fileName, EvalFileKind kind, int flags)
{
    // Too deep already: said at the line that reads the file, before its
    // visit makes line 0 of the file current, which names no place.
    if (m_nesting >= MaxNestingDepth) {
        enterNesting();
        return ResultError;
    }
    int parseFlags = CobbleParser::CachedParse;
    if (!(flags & LoadQuietly))
        parseFlags |= CobbleParser::ComplainIfMissing;
    ProParsedFile *pro = m_parser->parseFile(fileName, parseFlags);
    if (!pro)
        return ResultFalse;
    // The visit overwrites m_current, so the reading position is kept on a stack. An empty stack
    // afterwards also tells that the outermost file is done.
    m_locationStack.append(m_current);
    const EvalResult result = visitProFile(pro, kind, flags);
    m_current = m_locationStack.takeLast();
    // Read before deref(), after which the parsed file may be gone.
    const int id = pro->id();
    pro->deref();
    if (result == ResultTrue && !(flags & LoadUnrecorded))
        recordIncludedFile(ProString(fileName));
    // The outermost file is done: nothing appends in a loop any more.
    if (m_locationStack.isEmpty()) {
        releaseListShadows();
        m_outermostFile = id;
    }
    return result;
}

// Drops the parsed text of the finished outermost file from the cache when little still depends on
// it. Values can be slices of that text, so they must get their own copy before it goes. An early
// return leaves m_outermostFile set, so a later call can try again.
void CobbleEvaluator::releaseOutermostText()
{
    if (!m_outermostFile || !m_locationStack.isEmpty())
        return;
    ProParsedFile *pro = m_parser->cachedFile(m_outermostFile);
    // A function defined there, or a visit, still holds it.
    if (!pro || pro->refCount() != 1)
        return;
    const ZvString &text = pro->tokens();
    zvint64 units = 0;
    for (const VariableMap &scope : std::as_const(m_scopes)) {
        for (auto it = scope.constBegin(); it != scope.constEnd(); ++it) {
            // A name is not given a copy: put in again, it could move in
            // the map's order, which some output follows.
            if (it.key().viewsText(text))
                return;
            for (const ProString &value : it.value()) {
                // Estimates the cost of copying: each slice counts its length plus a fixed 16.
                if (value.viewsText(text))
                    units += 16 + value.size();
            }
        }
    }
    // Copying is worth it only up to a quarter of the text. For a text of 4000 units the limit is
    // 1000, so 50 slices of 10 units, counted as 50 * 26 = 1300, keep the text in the cache.
    if (units > text.size() / 4)
        return;
    if (units) {
        for (VariableMap &scope : m_scopes) {
            for (auto it = scope.begin(); it != scope.end(); ++it) {
                // The search uses a const reference, so a list without slices stays shared with
                // its other holders.
                const ProStringList &values = it.value();
                bool views = false;
                for (const ProString &value : values) {
                    if (value.viewsText(text)) {
                        views = true;
                        break;
                    }
                }
                if (!views)
                    continue;
                // Only a list holding slices is touched: a shared one is copied here.
                ProStringList &own = it.value();
                for (ProString &value : own) {
                    if (value.viewsText(text))
                        value.ownUnits();
                }
            }
        }
    }
    m_parser->discardFileFromCache(m_outermostFile);
    // Zero makes further calls return at once until another outermost file has been evaluated.
    m_outermostFile = 0;
}

// Set and shadow must go together. With an empty shadow, recordIncludedFile() finds a filled list
// different and rebuilds the set from it.
void CobbleEvaluator::releaseListShadows()
{
    for (ZvUnitsMemo &memo : m_unitsMemo)
        memo = ZvUnitsMemo();
    m_includedSet.clear();
    m_includedShadow = ProStringList();
}

// Adds a file to the list variable once, in order of first inclusion. The set answers whether it
// is there without a search through the list, and the shadow tells whether the set still matches
// it.
void CobbleEvaluator::recordIncludedFile(const ProString &file)
{
    ProStringList &files = m_scopes.first()[includedFilesName()];
    // The shadow shares the list's storage, so a write elsewhere moves the list to new storage and
    // the pointers differ. If the list is replaced by (c), the set becomes {c}, and a file
    // recorded earlier is added again when it is next read.
    if (files.dataPtr() != m_includedShadow.dataPtr() || files.size() != m_includedShadow.size()) {
        // The list was changed or replaced behind the set: start over from it.
        m_includedSet.clear();
        m_includedSet.reserve(files.size() + 1);
        for (const ProString &name : std::as_const(files))
            m_includedSet.insert(name);
    }
    if (!m_includedSet.contains(file)) {
        m_includedSet.insert(file);
        // Alone with its storage, the list grows in place.
        m_includedShadow = ProStringList();
        files.append(file);
    }
    // Shares the storage again after the append, so the next call can recognise an untouched list.
    m_includedShadow = files;
}

// Refuses a file that is still being visited. The refusal is reported but returns ResultFalse, not
// ResultError, so the caller can carry on.
CobbleEvaluator::EvalResult CobbleEvaluator::evaluateFileChecked(const ZvString &fileName, EvalFileKind kind,
                                                                 int flags)
{
    if (fileName.isEmpty())
        return ResultFalse;
    // An evaluator made by evaluateFileInto() has its own file stack, so the chain of callers is
    // followed to find a loop that runs through several of them.
    for (const CobbleEvaluator *ev = this; ev; ev = ev->m_caller) {
        for (const ProParsedFile *pro : ev->m_fileStack) {
            if (pro->fileName() == fileName) {
                evalError(zvMessage("Circular inclusion of %1.", { fileName }));
                return ResultFalse;
            }
        }
    }
    return evaluateFile(fileName, kind, flags);
}

CobbleEvaluator::EvalResult CobbleEvaluator::evaluateFileInto(const ZvString &fileName, VariableMap *values,
                                                              int flags)
{
    // The file is evaluated from inside this one: the nesting bound counts
    // the levels of both, so a chain of files cannot exhaust the stack.
    if (!enterNesting())
        return ResultError;
    // The inner function ends the visitor's life before leaveNesting(), and gives each outcome the
    // same way out.
    const EvalResult result = [&] {
        CobbleEvaluator visitor(m_globals, m_parser, m_store, m_handler);
        return visitInto(visitor, fileName, values, flags);
    }();
    leaveNesting();
    return result;
}

CobbleEvaluator::EvalResult CobbleEvaluator::visitInto(CobbleEvaluator &visitor, const ZvString &fileName,
                                                       VariableMap *values, int flags)
{
    // Links the visitor to this evaluator, which evaluateFileChecked() needs to see the files open
    // here.
    visitor.m_caller = this;
    visitor.m_nesting = m_nesting;
    // Until it enters the file, the visitor reports at the line that reads it.
    visitor.m_current = m_current;
    visitor.m_outputDir = m_outputDir;
    visitor.m_featureRoots = m_featureRoots;
#ifdef COBBLE_STATEMENT_BUDGET
    // The visitor spends from the same budget and hands back what is left, so evaluating in a
    // separate variable set gains no extra allowance.
    visitor.m_budget = m_budget;
    visitor.m_sandboxed = m_sandboxed;
#endif
    const EvalResult result = visitor.evaluateFileChecked(fileName, FileKindAuxiliary, flags);
    // Passed on before the result is tested, as is the budget, because both matter for a failed
    // visit too.
    if (visitor.m_nestedTooDeeply)
        m_nestedTooDeeply = true;
#ifdef COBBLE_STATEMENT_BUDGET
    if (m_budget >= 0)
        m_budget = visitor.m_budget;
#endif
    // On any failure the caller's map is left as it was.
    if (result != ResultTrue)
        return result;
    *values = visitor.m_scopes.last();
    // Origins beyond the bound are dropped without a message, so the list cannot grow with each
    // file read.
    for (const TextOrigin &origin : std::as_const(visitor.m_textOrigins)) {
        if (m_textOrigins.size() >= MaxTextOrigins)
            break;
        m_textOrigins.append(origin);
    }
    const ProStringList theirs = values->value(includedFilesName());
    // The visitor recorded its files in its own variables. They are added here too, so this
    // evaluator's list also covers files read indirectly.
    for (const ProString &file : theirs)
        recordIncludedFile(file);
    return ResultTrue;
}

// Loads the features named in CONFIG from the last word to the first. A loaded feature may change
// CONFIG, so the scan then starts over: with (a, b), if b adds c, the order is b, c, a.
CobbleEvaluator::EvalResult CobbleEvaluator::loadConfigFeatures()
{
    ZvSet<ProString> processed;
    for (;;) {
        bool restart = false;
        const ProStringList configs = lookupValues(cobbleStatics.strCONFIG);
        for (int i = configs.size() - 1; i >= 0; --i) {
            // Lower case makes two spellings of a word count as one feature.
            const ProString word(configs.at(i).toString().toLower());
            if (processed.contains(word))
                continue;
            // Marked before loading, so a word is tried once per call even when no feature is
            // found for it, and restarting does not load anything twice.
            processed.insert(word);
            const EvalResult r = loadFeature(word.toString(), true);
            if (r == ResultError)
                return ResultError;
            if (r == ResultTrue) {
                restart = true;
                break;
            }
        }
        if (!restart)
            return ResultTrue;
    }
}
