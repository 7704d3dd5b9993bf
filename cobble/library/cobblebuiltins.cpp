// The built-in function registry: the two tables, their usage messages, the
// argument-count check and dispatch, and argument helpers the bodies share.
#include "library/cobbleevaluator.h"
#include "library/cobbleevaluator_p.h"

#include "library/cobbleglobals.h"
#include "library/ioutils.h"

#include "text/zvbytearray.h"

namespace {

struct BuiltinFunctionEntry
{
    const char *name;
    int code;
    int minArgs;
    int maxArgs;
    const char *usage;
};

enum : int { AnyArgs = 1000 };

const BuiltinFunctionEntry testFunctionTable[] = {
    { "requires", 1, 0, AnyArgs, nullptr },
    { "greaterThan", 2, 2, 2, "var, val" },
    { "lessThan", 3, 2, 2, "var, val" },
    { "equals", 4, 2, 2, "var, val" },
    { "isEqual", 4, 2, 2, "var, val" },
    { "versionAtLeast", 5, 2, 2, "var, version" },
    { "versionAtMost", 6, 2, 2, "var, version" },
    { "exists", 7, 1, 1, "file" },
    { "export", 8, 1, 1, "var" },
    { "clear", 9, 1, 1, "var" },
    { "unset", 10, 1, 1, "var" },
    { "eval", 11, 0, AnyArgs, nullptr },
    { "CONFIG", 12, 1, 2, "config, [mutuals]" },
    { "if", 28, 1, 1, "condition" },
    { "isActiveConfig", 12, 1, 2, "config, [mutuals]" },
    { "system", 13, 1, 1, "exec" },
    { "discard_from", 15, 1, 1, "file" },
    { "defined", 14, 1, 2, "object, [\"test\"|\"replace\"|\"var\"]" },
    { "contains", 16, 2, 3, "var, val, [mutuals]" },
    { "infile", 17, 2, 3, "file, var, [values]" },
    { "count", 18, 2, 3, "var, count, [op=operator]" },
    { "isEmpty", 19, 1, 1, "var" },
    { "parseJson", 20, 2, 2, "var, into" },
    { "load", 22, 1, 2, "feature, [ignore_errors=false]" },
    { "include", 21, 1, 3, "file, [into, [silent]]" },
    { "debug", 23, 2, 2, "level, message" },
    { "log", 24, 1, 1, "message" },
    { "message", 25, 1, 1, "message" },
    { "warning", 26, 1, 1, "message" },
    { "error", 27, 0, 1, "message" },
    { "mkpath", 29, 1, 1, "path" },
    { "write_file", 30, 1, 3, "name, [content var, [append] [exe]]" },
    { "touch", 31, 2, 2, "file, reffile" },
    { "cache", 32, 0, 3, "[var], [set|add|sub] [transient] [super|stash], [srcvar]" },
    { "reload_properties", 33, 0, 0, "" },
};

const BuiltinFunctionEntry replaceFunctionTable[] = {
    { "member", 1, 1, 3, "var, [start, [end]]" },
    { "str_member", 2, -1, 3, "str, [start, [end]]" },
    { "first", 3, 1, 1, "var" },
    { "take_first", 4, 1, 1, "var" },
    { "last", 5, 1, 1, "var" },
    { "take_last", 6, 1, 1, "var" },
    { "size", 7, 1, 1, "var" },
    { "str_size", 8, -1, 1, "str" },
    { "cat", 9, 1, 2, "file, [mode=true|blob|lines]" },
    { "fromfile", 10, 2, 2, "file, var" },
    { "eval", 11, 1, 1, "var" },
    { "list", 12, 0, AnyArgs, nullptr },
    { "sprintf", 13, 1, AnyArgs, "format, ..." },
    { "format_number", 14, 1, 2, "number, [options...]" },
    { "num_add", 15, 1, AnyArgs, "num, ..." },
    { "join", 16, 1, 4, "var, [glue, [before, [after]]]" },
    { "split", 17, 1, 2, "var, sep" },
    { "basename", 18, 1, 1, "var" },
    { "dirname", 19, 1, 1, "var" },
    { "section", 20, 3, 4, "var, sep, begin, [end]" },
    { "find", 21, 2, 2, "var, str" },
    { "system", 22, 1, 3, "command, [mode], [stsvar]" },
    { "unique", 23, 1, 1, "var" },
    { "sorted", 24, 1, 1, "var" },
    { "reverse", 25, 1, 1, "var" },
    { "quote", 26, 0, AnyArgs, nullptr },
    { "escape_expand", 27, 0, AnyArgs, nullptr },
    { "upper", 28, 0, AnyArgs, nullptr },
    { "lower", 29, 0, AnyArgs, nullptr },
    { "title", 30, 0, AnyArgs, nullptr },
    { "re_escape", 33, 0, AnyArgs, nullptr },
    { "val_escape", 34, 1, 1, "var" },
    { "files", 31, 1, 2, "pattern, [recursive=false]" },
    { "prompt", 32, 1, 2, "question, [decorate=true]" },
    { "replace", 35, 3, 3, "var, before, after" },
    { "sort_depends", 36, 1, 4, "var, [prefix, [suffixes, [prio-suffix]]]" },
    { "resolve_depends", 37, 1, 4, "var, [prefix, [suffixes, [prio-suffix]]]" },
    { "enumerate_vars", 38, 0, 0, "" },
    { "shadowed", 39, 1, 1, "path" },
    { "absolute_path", 40, -1, 2, "path, [base]" },
    { "relative_path", 41, -1, 2, "path, [base]" },
    { "clean_path", 42, -1, 1, "path" },
    { "system_path", 43, -1, 1, "path" },
    { "shell_path", 44, -1, 1, "path" },
    { "system_quote", 45, -1, 1, "arg" },
    { "shell_quote", 46, -1, 1, "arg" },
    { "getenv", 47, 1, 1, "arg" },
    { "read_registry", 48, 2, 3, "tree, key, [wow64]" },
};

// Codes above these have a table row but no body on this platform.
enum : int { LastTestCode = 33, LastReplaceCode = 47 };

const char *const argumentCountWords[] = { "no", "one", "two", "three", "four", "five" };

BuiltinFunctionInfo makeInfo(const BuiltinFunctionEntry &row)
{
    BuiltinFunctionInfo info;
    info.code = row.code;
    info.minArgs = row.minArgs < 0 ? 0 : row.minArgs;
    info.maxArgs = row.maxArgs;
    const int dmin = row.minArgs < 0 ? -row.minArgs : row.minArgs;
    const int dmax = row.maxArgs;
    const ZvString name = ZvString::fromLatin1(row.name);
    if (dmax == AnyArgs) {
        ZV_ASSERT_X(dmin == 0 || dmin == 1, "init", row.name);
        if (dmin == 1) {
            ZV_ASSERT_X(row.usage, "init", row.name);
            info.usage = zvMessage("%1(%2) requires at least one argument.", { name, ZvString::fromLatin1(row.usage) });
        }
        return info;
    }
    ZV_ASSERT_X(dmax >= dmin && dmax <= 5 && row.usage, "init", row.name);
    const ZvString usage = ZvString::fromLatin1(row.usage);
    const ZvString minWord = ZvString::fromLatin1(argumentCountWords[dmin]);
    const ZvString maxWord = ZvString::fromLatin1(argumentCountWords[dmax]);
    if (dmax - dmin > 1)
        info.usage = zvMessage("%1(%2) requires %3 to %4 arguments.", { name, usage, minWord, maxWord });
    else if (dmax - dmin == 1)
        info.usage = zvMessage("%1(%2) requires %3 or %4 arguments.", { name, usage, minWord, maxWord });
    else if (dmax == 1)
        info.usage = zvMessage("%1(%2) requires one argument.", { name, usage });
    else
        info.usage = zvMessage("%1(%2) requires %3 arguments.", { name, usage, maxWord });
    return info;
}

template <int N>
void fillRegistry(ZvHash<ProVarName, BuiltinFunctionInfo> &registry, const BuiltinFunctionEntry (&table)[N])
{
    registry.reserve(N);
    for (const BuiltinFunctionEntry &row : table)
        registry.insert(ProVarName(row.name), makeInfo(row));
}

const BuiltinFunctionInfo *findBuiltin(const ZvHash<ProVarName, BuiltinFunctionInfo> &registry,
                                       const ProVarName &name)
{
    const auto it = registry.constFind(name);
    return it == registry.constEnd() ? nullptr : &it.value();
}

} // namespace

void CobbleEvaluator::registerBuiltins()
{
    fillRegistry(cobbleStatics.builtinReplaceFunctions, replaceFunctionTable);
    fillRegistry(cobbleStatics.builtinTestFunctions, testFunctionTable);
}

const BuiltinFunctionInfo *CobbleEvaluator::builtinTestFunction(const ProVarName &name)
{
    return findBuiltin(cobbleStatics.builtinTestFunctions, name);
}

const BuiltinFunctionInfo *CobbleEvaluator::builtinReplaceFunction(const ProVarName &name)
{
    return findBuiltin(cobbleStatics.builtinReplaceFunctions, name);
}

bool CobbleEvaluator::acceptBuiltinCall(const BuiltinFunctionInfo &adef, const char *traceFormat,
                                        const ProVarName &function, const ProStringList &args)
{
    if (m_debugLevel)
        traceMessage(traceFormat, function.toLocal8Bit().constData(),
                     formatValueList(args, true).toLocal8Bit().constData());
    // A call without arguments passes one empty value: both count as none.
    const int argc = args.size() == 1 && args.first().isEmpty() ? 0 : args.size();
    if (argc < adef.minArgs || argc > adef.maxArgs) {
        evalError(adef.usage);
        return false;
    }
    return true;
}

CobbleEvaluator::EvalResult CobbleEvaluator::callBuiltinTest(const BuiltinFunctionInfo &adef,
                                                             const ProVarName &function, const ProStringList &args)
{
    if (!acceptBuiltinCall(adef, "calling built-in %s(%s)", function, args))
        return ResultFalse;
    return runBuiltinTest(adef.code, function, args);
}

CobbleEvaluator::EvalResult CobbleEvaluator::callBuiltinReplace(const BuiltinFunctionInfo &adef,
                                                                const ProVarName &function,
                                                                const ProStringList &args, ProStringList *ret)
{
    if (!acceptBuiltinCall(adef, "calling built-in $$%s(%s)", function, args))
        return ResultTrue;
    return runBuiltinReplace(adef.code, function, args, ret);
}

CobbleEvaluator::EvalResult CobbleEvaluator::runBuiltinTest(int code, const ProVarName &function,
                                                            const ProStringList &args)
{
#ifdef COBBLE_STATEMENT_BUDGET
    // infile, include, load, system, mkpath, write_file, touch, cache
    if (m_sandboxed && (code == 13 || code == 17 || code == 21 || code == 22 || (code >= 29 && code <= 32)))
        code = 0;
#endif
    switch (code) {
    case 20: { // parseJson
        const ZvByteArray text = lookupValues(ProVarName(args.at(0))).join(ZvChar(u' ')).toUtf8();
        return importJson(text, args.at(1).toString(), m_scopes.last()) ? ResultTrue : ResultFalse;
    }
    case 32:
        return runCacheFunction(args) ? ResultTrue : ResultFalse;
    default:
        if (code >= 1 && code <= LastTestCode)
            return runTestBody(code, function, args);
        break;
    }
    evalError(zvMessage("Function '%1' is not implemented.", { function.toString() }));
    return ResultFalse;
}

CobbleEvaluator::EvalResult CobbleEvaluator::runBuiltinReplace(int code, const ProVarName &function,
                                                               const ProStringList &args, ProStringList *ret)
{
#ifdef COBBLE_STATEMENT_BUDGET
    // cat, fromfile, system, files, prompt
    if (m_sandboxed && (code == 9 || code == 10 || code == 22 || code == 31 || code == 32))
        code = 0;
#endif
    switch (code) {
    case 9:  // cat
    case 10: // fromfile
    case 22: // system
    case 31: // files
    case 32: // prompt
        return runFileReplace(code, function, args, ret);
    case 36: // sort_depends
    case 37: { // resolve_depends
        const ProStringList given = lookupValues(ProVarName(args.at(0)));
        const ProString prefix = args.size() > 1 ? args.at(1) : ProString();
        ProStringList suffixes;
        if (args.size() > 2)
            suffixes = splitValueList(args.at(2).toString());
        else
            suffixes.append(ProString(".depends"));
        const ProString priority = args.size() > 3 ? args.at(3) : ProString(".priority");
        *ret += orderDependencies(given, prefix, suffixes, priority, code == 37);
        return ResultTrue;
    }
    default:
        if (code >= 39 && code <= LastReplaceCode)
            return runFileReplace(code, function, args, ret);
        if (code >= 1 && code <= LastReplaceCode)
            return runValueReplace(code, function, args, ret);
        break;
    }
    evalError(zvMessage("Function '%1' is not implemented.", { function.toString() }));
    return ResultTrue;
}

bool valueIsTrue(const ProString &value)
{
    if (value.compare(ProString("true"), Vela::CaseInsensitive) == 0)
        return true;
    bool ok;
    return value.toInt(&ok) && ok;
}

bool CobbleEvaluator::memberRange(const ProString &name, int len, const ProStringList &args, int &start, int &end)
{
    start = end = 0;
    if (args.size() >= 2) {
        bool ok = true;
        const ProString &startArg = args.at(1);
        start = startArg.toInt(&ok);
        if (!ok) {
            if (args.size() == 2) {
                const int dotdot = startArg.indexOf("..");
                if (dotdot >= 0) {
                    start = startArg.left(dotdot).toInt(&ok);
                    if (ok)
                        end = startArg.mid(dotdot + 2).toInt(&ok);
                }
            }
            if (!ok) {
                evalError(zvMessage("%1() argument 2 (start) '%2' invalid.", { name.toString(), startArg.toString() }));
                return false;
            }
        } else {
            end = start;
            if (args.size() == 3)
                end = args.at(2).toInt(&ok);
            if (!ok) {
                evalError(zvMessage("%1() argument 3 (end) '%2' invalid.", { name.toString(), args.at(2).toString() }));
                return false;
            }
        }
    }
    if (start < 0)
        start += len;
    if (end < 0)
        end += len;
    return start >= 0 && start < len && end >= 0 && end < len;
}

ZvString CobbleEvaluator::pathInCurrentDirectory(const ZvString &path) const
{
    return IoUtils::resolvePath(currentDirectory(), path);
}

ZvString CobbleEvaluator::pathArgument(const ProStringList &args) const
{
    ZvString path = pathInCurrentDirectory(args.at(0).toString());
    path.detach();
    return path;
}

ZvString CobbleEvaluator::expandedPathArgument(const ProStringList &args) const
{
    return pathInCurrentDirectory(m_globals->expandEnvironment(args.at(0).toString()));
}
