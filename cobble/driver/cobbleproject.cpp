/*
 * Runs project files and single expressions through the evaluator and reduces its results to plain
 * values. Results that can be an evaluation error pass through checked(), so callers only have to
 * tell true from false. The calls made from outside a project file set the evaluator's current
 * location first, because no file is being evaluated that would supply one.
 */
#include "driver/cobbleproject.h"

#include "driver/cobbledriver.h"
#include "driver/option.h"

#include "library/cobbleevaluator_p.h"
#include "library/cobbleparser.h"

#include "io/zvdir.h"
#include "text/zvlatin1string.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Ends the process on an evaluation error (already reported).
CobbleEvaluator::EvalResult checked(CobbleEvaluator::EvalResult result)
{
    if (result == CobbleEvaluator::ResultError)
        std::exit(3);
    return result;
}

// Built-in functions take one string per argument, while callers pass a list for each. The
// arguments {a, b} and {c} become the two strings "a b" and "c".
ProStringList joinedArguments(const ZvList<ProStringList> &args)
{
    ProStringList joined;
    for (const ProStringList &arg : args)
        joined.append(ProString(arg.join(ZvChar(u' '))));
    return joined;
}

} // namespace

CobbleProject::CobbleProject()
    : CobbleEvaluator(Option::globals, Option::parser, Option::fileStore, &Option::evalHandler)
{
}

CobbleProject::CobbleProject(CobbleProject *parent) : CobbleProject()
{
    initFrom(parent);
}

bool CobbleProject::read(const ZvString &fileName, int loadFlags)
{
    projectFile = fileName;
    setOutputDir(Option::outputDir);
    const ZvString abs = fileName == ZvLatin1String("-")
            ? ZvString::fromLatin1("(stdin)")
            : ZvDir::cleanPath(ZvDir(currentWorkingDir()).absoluteFilePath(fileName));
    const int slash = abs.lastIndexOf(ZvChar(u'/'));
    projectDirectory = slash < 0 ? ZvString(ZvChar(u'.')) : slash == 0 ? ZvString(ZvChar(u'/')) : abs.left(slash);
    // A read with the prologue copies its base environment; one without
    // starts from the built-in variables, not from the previous file.
    if (!(loadFlags & LoadWithPrologue))
        resetVariables();
    return checked(evaluateFile(abs, FileKindProject, loadFlags)) == ResultTrue;
}

bool CobbleProject::isEmpty(const ProVarName &name) const
{
    const VariableMap &outer = scopes().first();
    const auto it = outer.constFind(name);
    return it == outer.constEnd() || it.value().isEmpty();
}

ProString CobbleProject::expandText(const ZvString &text, const ZvString &where, int line)
{
    ProParsedFile *pro = parser()->parseText(ZvStringRef(&text), 0, where, line, CobbleParser::ValueOnly);
    if (!pro->isOk()) {
        pro->deref();
        return ProString();
    }
    // The location refers to pro, so it is set for the expansion only and reset before returning.
    setCurrentLocation({ pro, 0 });
    const ushort *tokPtr = reinterpret_cast<const ushort *>(pro->tokens().constData());
    ProStringList result;
    checked(expandVariableReferences(tokPtr, 1, &result, true));
    pro->deref();
    setCurrentLocation({});
    return result.isEmpty() ? ProString() : result.first();
}

ZvStringList CobbleProject::callReplaceFunction(const ProVarName &name, const ZvList<ProStringList> &args)
{
    setCurrentLocation({});
    ProStringList result;
    // Built-in functions are looked up first, so a project's own function of the same name is not
    // reached from here.
    if (const BuiltinFunctionInfo *adef = builtinReplaceFunction(name)) {
        checked(callBuiltinReplace(*adef, name, joinedArguments(args), &result));
        return result.toStringList();
    }
    const auto it = replaceFunctions().constFind(name);
    if (it != replaceFunctions().constEnd()) {
        // The definition is copied out of the table, so the call does not depend on the entry
        // staying in place while the body runs.
        const FunctionDefinition def = it.value();
        checked(evaluateFunction(def, args, &result));
        return result.toStringList();
    }
    // An unknown name does not pass through checked(): once it is reported, the caller gets an
    // empty list.
    evalError(zvMessage("'%1' is not a recognized replace function.", { name.toString() }));
    return ZvStringList();
}

bool CobbleProject::callTestFunction(const ProVarName &name, const ZvList<ProStringList> &args)
{
    setCurrentLocation({});
    if (const BuiltinFunctionInfo *adef = builtinTestFunction(name))
        return checked(callBuiltinTest(*adef, name, joinedArguments(args))) == ResultTrue;
    const auto it = testFunctions().constFind(name);
    if (it != testFunctions().constEnd()) {
        const FunctionDefinition def = it.value();
        return checked(evaluateBoolFunction(def, args, ProString(name.toString()))) == ResultTrue;
    }
    evalError(zvMessage("'%1' is not a recognized test function.", { name.toString() }));
    return false;
}

void CobbleProject::dump()
{
    std::vector<std::string> lines;
    const VariableMap &top = scopes().first();
    for (auto it = top.constBegin(); it != top.constEnd(); ++it) {
        if (it.key().startsWith(ZvChar(u'.')))
            continue;
        ZvString line = it.key().toString();
        line += ZvLatin1String(" =");
        for (const ProString &value : it.value()) {
            line += ZvChar(u' ');
            line += formatValue(value);
        }
        const ZvByteArray bytes = line.toLocal8Bit();
        lines.emplace_back(bytes.constData(), size_t(bytes.size()));
    }
    // Whole encoded lines are compared, not names. "LIBS = a" comes before "LIBS.x = a" because a
    // space sorts below a dot.
    std::sort(lines.begin(), lines.end());
    for (const std::string &line : lines) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
}
