// Function calls: built-ins first, then the functions that project files
// defined, each user function in its own scope on top of its callers'.
#include "library/cobbleevaluator.h"
#include "library/cobbleevaluator_p.h"

#include "library/protokens.h"

#include "text/zvbytearray.h"

// Resolves a call by name, evaluates its arguments and runs it. Built-ins are tried first, so a
// project function with a built-in's name is never reached. evaluateTestCall yields a truth value,
// evaluateReplaceCall a list; for project functions both use prepareFunctionArgs and then
// evaluateFunction, which runs the body through visitProBlock. Both move tokPtr past the arguments
// unless an error ends the run.
CobbleEvaluator::EvalResult CobbleEvaluator::evaluateTestCall(const ProVarName &func, const ushort *&tokPtr)
{
    if (const BuiltinFunctionInfo *adef = builtinTestFunction(func)) {
        ProStringList args;
        if (expandVariableReferences(tokPtr, 5, &args, true) == ResultError)
            return ResultError;
        return callBuiltinTest(*adef, func, args);
    }
    const auto it = m_testFunctions.constFind(func);
    if (it != m_testFunctions.constEnd()) {
        // A copy keeps the body alive should the function redefine itself.
        const FunctionDefinition def = it.value();
        ZvList<ProStringList> args;
        if (prepareFunctionArgs(tokPtr, &args) == ResultError)
            return ResultError;
        if (m_debugLevel)
            traceMessage("calling %s(%s)", func.toLocal8Bit().constData(),
                         formatValueListList(args).toLocal8Bit().constData());
        return evaluateBoolFunction(def, args, func);
    }
    // The arguments still have to be passed over, as the calling block goes on after the false
    // result.
    skipExpression(tokPtr);
    evalError(zvMessage("'%1' is not a recognized test function.", { func.toString() }));
    return ResultFalse;
}

// There is one way out after enterNesting, so leaveNesting matches it on errors too. An unknown
// function gives ResultFalse and leaves ret untouched.
CobbleEvaluator::EvalResult CobbleEvaluator::evaluateReplaceCall(const ProVarName &func, const ushort *&tokPtr,
                                                                 ProStringList *ret)
{
    // Calls nested in arguments recurse through here.
    if (!enterNesting())
        return ResultError;
    EvalResult result = ResultFalse;
    if (const BuiltinFunctionInfo *adef = builtinReplaceFunction(func)) {
        ProStringList args;
        result = expandVariableReferences(tokPtr, 5, &args, true);
        if (result != ResultError)
            result = callBuiltinReplace(*adef, func, args, ret);
    } else if (const auto it = m_replaceFunctions.constFind(func); it != m_replaceFunctions.constEnd()) {
        const FunctionDefinition def = it.value();
        ZvList<ProStringList> args;
        result = prepareFunctionArgs(tokPtr, &args);
        if (result != ResultError) {
            if (m_debugLevel)
                traceMessage("calling $$%s(%s)", func.toLocal8Bit().constData(),
                             formatValueListList(args).toLocal8Bit().constData());
            result = evaluateFunction(def, args, ret);
        }
    } else {
        skipExpression(tokPtr);
        evalError(zvMessage("'%1' is not a recognized replace function.", { func.toString() }));
    }
    leaveNesting();
    return result;
}

// Collects one list per argument, so an argument may hold several words. An immediate terminator
// means no arguments at all. The expressions are evaluated before evaluateFunction adds the new
// scope, so they see the caller's variables.
CobbleEvaluator::EvalResult CobbleEvaluator::prepareFunctionArgs(const ushort *&tokPtr, ZvList<ProStringList> *ret)
{
    if (*tokPtr != TokFuncTerminator) {
        for (;;) {
            ProStringList arg;
            if (evaluateExpression(tokPtr, &arg, false) == ResultError)
                return ResultError;
            ret->append(arg);
            if (*tokPtr == TokFuncTerminator)
                break;
            ZV_ASSERT_X(*tokPtr == TokArgSeparator, "CobbleEvaluator::prepareFunctionArgs",
                        "*tokPtr == TokArgSeparator");
            ++tokPtr;
        }
    }
    ++tokPtr;
    return ResultTrue;
}

CobbleEvaluator::EvalResult CobbleEvaluator::evaluateFunction(const FunctionDefinition &func,
                                                              const ZvList<ProStringList> &argumentsList,
                                                              ProStringList *ret)
{
    // Tested before anything is pushed, so there is nothing to undo. visitOuterScope shortens the
    // stack while its block runs; recursion through such blocks is held by the nesting count in
    // visitProBlock instead.
    if (m_scopes.size() >= 100) {
        evalError(ZvString::fromLatin1("Ran into infinite recursion (depth > 100)."));
        return ResultError;
    }
    m_scopes.append(VariableMap());
    m_locationStack.append(m_current);

    VariableMap &scope = m_scopes.last();
    ProStringList args;
    for (int i = 0; i < argumentsList.size(); ++i) {
        // For arguments "a" and "b c", variable 1 holds a, 2 holds b and c, strARGS holds all
        // three words and strARGC is 2, the number of arguments and not of words.
        args += argumentsList.at(i);
        scope.insert(ProVarName(ZvString::number(i + 1)), argumentsList.at(i));
    }
    scope.insert(cobbleStatics.strARGS, args);
    scope.insert(cobbleStatics.strARGC, ProStringList(ProString(ZvString::number(argumentsList.size()))));

    EvalResult vr = visitProBlock(func.file(), func.tokens());
    // A return statement ends the function only, so it becomes plain success here and does not end
    // the caller's block.
    if (vr == ResultReturn)
        vr = ResultTrue;
    if (vr == ResultTrue)
        *ret = m_returnValue;
    // Cleared whatever the result, so the value cannot turn up as the result of a later call.
    m_returnValue.clear();

    m_current = m_locationStack.takeLast();
    m_scopes.removeAt(m_scopes.size() - 1);
    return vr;
}

// Turns a returned list into a truth value. No value means true, and otherwise only the first one
// counts: strTrue, strFalse or an integer, where 0 is false and 7 or -1 is true. Any other text
// gives a message and false.
CobbleEvaluator::EvalResult CobbleEvaluator::evaluateBoolFunction(const FunctionDefinition &func,
                                                                  const ZvList<ProStringList> &argumentsList,
                                                                  const ProString &function)
{
    ProStringList ret;
    const EvalResult vr = evaluateFunction(func, argumentsList, &ret);
    // A body that ends on a false condition without a return comes out here as ResultFalse; errors
    // take the same way.
    if (vr != ResultTrue)
        return vr;
    if (ret.isEmpty())
        return ResultTrue;
    const ProString &first = ret.first();
    if (first == cobbleStatics.strFalse)
        return ResultFalse;
    if (first == cobbleStatics.strTrue)
        return ResultTrue;
    bool ok;
    const zvlonglong value = first.toLongLong(&ok);
    if (ok)
        return value ? ResultTrue : ResultFalse;
    evalError(zvMessage("Unexpected return value from test '%1': %2.", { function.toString(), ret.join(ZvString::fromLatin1(" :: ")) }));
    return ResultFalse;
}
