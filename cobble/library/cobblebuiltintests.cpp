// The bodies of the built-in test functions (cache() and parseJson() live
// beside their own helpers).
#include "library/cobbleevaluator.h"
#include "library/cobbleevaluator_p.h"

#include "library/cobblefilestore.h"
#include "library/cobbleglobals.h"
#include "library/cobbleparser.h"
#include "library/cobblepropertystore.h"
#include "library/ioutils.h"

#include "io/zvdir.h"
#include "text/zvregexp.h"
#include "tools/zvversionnumber.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace {

// The alternatives of CONFIG(a, b|c) and contains(v, x, b|c).
ZvStringList splitAlternatives(const ProString &text)
{
    // Empty parts are dropped before the trimming, so "a||b" gives a and b, while the blank part
    // of "a| |b" survives as an empty alternative.
    ZvStringList parts = text.toString().split(ZvChar(u'|'), Vela::SkipEmptyParts);
    for (ZvString &part : parts)
        part = part.trimmed();
    return parts;
}

// The last value that names one of the alternatives decides; -1: none does.
int lastAlternative(const ProStringList &values, const ZvStringList &alternatives)
{
    // Scanning from the back lets a later value override an earlier one: with the values debug,
    // release and the alternatives debug, release the result is index 1, though debug is in the
    // list too.
    for (int i = values.size() - 1; i >= 0; --i) {
        const ZvString value = values.at(i).toString();
        if (alternatives.contains(value))
            return i;
    }
    return -1;
}

// A query that escaping changes is also tried as an expression.
class ValueQuery
{
public:
    explicit ValueQuery(const ProString &query) : m_query(query)
    {
        const ZvString text = query.toString();
        // Text that escaping leaves alone holds no special character, so a plain word never needs
        // an expression and the equality test in matches() is enough for it.
        if (ZvRegExp::escape(text) != text) {
            m_regExp = ZvRegExp(text, Vela::CaseSensitive, ZvRegExp::StandardRegExp);
            m_useRegExp = true;
        }
    }
    bool matches(const ProString &value) const
    {
        // The literal comparison comes first so that a query such as c++11 finds an equal value
        // whatever its plus signs mean as an expression.
        if (value == m_query)
            return true;
        // exactMatch() wants the whole value to fit: "lib.*" accepts libfoo but not mylibfoo.
        return m_useRegExp && m_regExp.exactMatch(value.toString());
    }

private:
    ProString m_query;
    ZvRegExp m_regExp;
    bool m_useRegExp = false;
};

} // namespace

// Runs the test function that code selects. The cases read required arguments with args.at(i) and
// no size test, so the argument count has to be settled before the call. Bad input that a case
// finds by itself is reported through evalError() and gives ResultFalse; ResultError comes from
// requires(), from error() and from the evaluations whose result is handed on.
CobbleEvaluator::EvalResult CobbleEvaluator::runTestBody(int code, const ProVarName &function,
                                                         const ProStringList &args)
{
    // For arguments that may be left out: an index past the end reads as empty text, so message()
    // without an argument still works.
    const auto arg = [&args](int i) { return i < args.size() ? args.at(i) : ProString(); };
    // Looks up a deprecated variable name under its current one. The version tests, defined() and
    // write_file() do not go through it and use the name as written.
    const auto mapped = [this, &args](int i) { return mapDeprecatedName(ProVarName(args.at(i))); };
    switch (code) {
    case 1: { // requires: never the true branch
        const EvalResult r = checkRequirements(args);
        return r == ResultError ? ResultError : ResultFalse;
    }
    case 2:   // greaterThan
    case 3: { // lessThan
        // The whole list is compared as one text, so a variable holding the two values 1 and 2
        // becomes "1 2", which is no number and takes the text comparison below.
        const ProString lhs(lookupValues(mapped(0)).join(ZvChar(u' ')));
        const ProString &rhs = args.at(1);
        bool ok = false;
        const zvlonglong rhsNumber = rhs.toLongLong(&ok);
        if (ok) {
            // Numbers are compared only if both sides parse. 10 against 9 is greater as a number,
            // but 10 against 9a falls through to text, where "1" sorts before "9" and makes it
            // less.
            const zvlonglong lhsNumber = lhs.toLongLong(&ok);
            if (ok)
                return (code == 2 ? lhsNumber > rhsNumber : lhsNumber < rhsNumber) ? ResultTrue : ResultFalse;
        }
        const int cmp = lhs.compare(rhs);
        return (code == 2 ? cmp > 0 : cmp < 0) ? ResultTrue : ResultFalse;
    }
    case 4: // equals, isEqual
        return lookupValues(mapped(0)).join(ZvChar(u' ')) == args.at(1) ? ResultTrue : ResultFalse;
    case 5:   // versionAtLeast
    case 6: { // versionAtMost
        // Joining with dots lets a version be stored as separate values: 5, 12 and 2 read as
        // 5.12.2.
        const ZvVersionNumber have =
            ZvVersionNumber::fromString(lookupValues(ProVarName(args.at(0))).join(ZvChar(u'.')));
        const ZvVersionNumber want = ZvVersionNumber::fromString(args.at(1).toString());
        const int cmp = ZvVersionNumber::compare(have, want);
        return (code == 5 ? cmp >= 0 : cmp <= 0) ? ResultTrue : ResultFalse;
    }
    case 7: { // exists
        const ZvString path = expandedPathArgument(args);
        // Whatever kind of thing is found at the path counts, a directory as well as a file.
        if (IoUtils::fileType(path) != IoUtils::FileMissing)
            return ResultTrue;
        const int slash = path.lastIndexOf(ZvChar(u'/'));
        const ZvString name = path.mid(slash + 1);
        if (name.contains(ZvChar(u'*')) || name.contains(ZvChar(u'?'))) {
            const ZvDir dir(path.left(slash + 1));
            if (!dir.entryList(ZvStringList{ name }).isEmpty())
                return ResultTrue;
        }
        return ResultFalse;
    }
    case 8: { // export
        const ProVarName name = mapped(0);
        int found = -1;
        // The search runs from the innermost scope outwards and stops before index 0, the global
        // scope. A name that lives only there, or nowhere, needs no export and the call succeeds.
        for (int i = m_scopes.size() - 1; i > 0; --i) {
            if (m_scopes.at(i).contains(name)) {
                found = i;
                break;
            }
        }
        if (found < 0)
            return ResultTrue;
        // Taken as a copy, because the loop below removes the entry it came from.
        const ProStringList value = m_scopes.at(found).value(name);
        // A variable that was unset in the function is exported as an empty list, which keeps the
        // hide marker out of the global scope.
        m_scopes.first()[name] = isHideMarker(value) ? ProStringList() : value;
        // Copies in the enclosing functions go as well as the one found; any that stayed would
        // shadow the new global value.
        for (int i = found; i > 0; --i)
            m_scopes[i].remove(name);
        return ResultTrue;
    }
    case 9: { // clear
        const ProVarName name = mapped(0);
        ProStringList *list = findValues(name);
        if (!list)
            return ResultFalse;
        // Only a variable that the innermost scope owns is emptied in place. For one seen from an
        // outer scope an empty list is laid over it here, so the outer value stays as it was until
        // export() is called.
        if (m_scopes.last().contains(name))
            list->clear();
        else
            m_scopes.last()[name] = ProStringList();
        return ResultTrue;
    }
    case 10: { // unset
        const ProVarName name = mapped(0);
        if (!findValues(name))
            return ResultFalse;
        // At the outermost level the entry can simply go. Inside a function, removing it would let
        // the value of an outer scope show through again, so a marker is stored to hide that
        // value.
        if (m_scopes.size() == 1)
            m_scopes.first().remove(name);
        else
            m_scopes.last()[name] = cobbleStatics.fakeValue;
        return ResultTrue;
    }
    case 11: { // eval
        const ZvString text = args.join(ZvChar(u' '));
        // Parsing starts with the file and line of the call, so positions in the evaluated text
        // relate to the place of the eval().
        ProParsedFile *pro = m_parser->parseText(ZvStringRef(&text), 0, currentFileName(), m_current.line,
                                                 CobbleParser::Statements);
        // The parse result carries a reference that has to be given back on both paths, failed
        // parse included.
        if (!pro->isOk()) {
            pro->deref();
            return ResultFalse;
        }
        // Visiting the block moves m_current, so the position is stacked first and restored
        // afterwards. The result of the visit is not used: true means that the text parsed.
        m_locationStack.append(m_current);
        visitProBlock(pro, reinterpret_cast<const ushort *>(pro->tokens().constData()));
        m_current = m_locationStack.takeLast();
        pro->deref();
        return ResultTrue;
    }
    case 12: { // CONFIG, isActiveConfig
        if (args.size() == 1)
            return isConfigActive(args.at(0), false) ? ResultTrue : ResultFalse;
        // With a second argument the last of the alternatives in CONFIG decides. If CONFIG holds
        // debug and then release, CONFIG(debug, debug|release) is false, although the form with
        // one argument looks for debug alone.
        const ProStringList configs = lookupValues(cobbleStatics.strCONFIG);
        const int at = lastAlternative(configs, splitAlternatives(args.at(1)));
        return at >= 0 && configs.at(at) == args.at(0) ? ResultTrue : ResultFalse;
    }
    case 13: { // system
        const int status = std::system(commandInCurrentDirectory(args.at(0).toString()).toLocal8Bit().constData());
        // -1 means that the command could not be started or waited for, so there is no exit status
        // to take apart.
        if (status == -1)
            return ResultFalse;
        if (WIFEXITED(status))
            return WEXITSTATUS(status) == 0 ? ResultTrue : ResultFalse;
        // Whoever pressed the key meant cobble too.
        if (WIFSIGNALED(status) && (WTERMSIG(status) == SIGINT || WTERMSIG(status) == SIGQUIT))
            std::raise(WTERMSIG(status));
        // Reached for other signals, and after the raise if a handler returned. std::system()
        // ignores SIGINT and SIGQUIT in the calling process while it waits, so without the raise
        // an interrupt would stop the command only and the evaluation would carry on.
        return ResultFalse;
    }
    case 14: { // defined
        const ProVarName name(args.at(0));
        // The short form asks about functions of both kinds; a variable is found only with the
        // explicit type "var".
        if (args.size() == 1)
            return m_replaceFunctions.contains(name) || m_testFunctions.contains(name) ? ResultTrue : ResultFalse;
        const ProString &kind = args.at(1);
        if (kind == "test")
            return m_testFunctions.contains(name) ? ResultTrue : ResultFalse;
        if (kind == "replace")
            return m_replaceFunctions.contains(name) ? ResultTrue : ResultFalse;
        // Tests for the entry itself and not its content, so a variable that was set to an empty
        // list is still defined.
        if (kind == "var")
            return findValues(name) ? ResultTrue : ResultFalse;
        evalError(zvMessage("defined(function, type): unexpected type [%1].", { kind.toString() }));
        return ResultFalse;
    }
    case 15:
        return runDiscardFrom(args);
    case 16: { // contains
        const ValueQuery query(args.at(1));
        const ProStringList values = lookupValues(mapped(0));
        if (args.size() == 2) {
            for (const ProString &value : values) {
                if (query.matches(value))
                    return ResultTrue;
            }
            return ResultFalse;
        }
        // Here the other values do not count: for a list a, b the call contains(V, a, a|b) is
        // false, because b is the last alternative present and the query is tested against it
        // alone.
        const int at = lastAlternative(values, splitAlternatives(args.at(2)));
        return at >= 0 && query.matches(values.at(at)) ? ResultTrue : ResultFalse;
    }
    case 17: { // infile
        // The file is evaluated into a map of its own, so its assignments do not touch the
        // variables of the caller.
        VariableMap map;
        const EvalResult r = evaluateFileInto(expandedPathArgument(args), &map, LoadFileOnly);
        if (r != ResultTrue)
            return r;
        const ProVarName name = mapped(1);
        // Without a value to look for, the presence of the name is enough, even if its list is
        // empty.
        if (args.size() == 2)
            return map.contains(name) ? ResultTrue : ResultFalse;
        const ValueQuery query(args.at(2));
        for (const ProString &value : map.value(name)) {
            if (query.matches(value))
                return ResultTrue;
        }
        return ResultFalse;
    }
    case 18: { // count
        const int n = lookupValues(mapped(0)).size();
        bool ok = false;
        // Text that is no number counts as 0, so count(V, abc) is true for an empty V.
        int m = args.at(1).toInt(&ok);
        if (!ok)
            m = 0;
        if (args.size() < 3)
            return n == m ? ResultTrue : ResultFalse;
        const ProString &op = args.at(2);
        bool result;
        if (op == ">" || op == "greaterThan")
            result = n > m;
        else if (op == ">=")
            result = n >= m;
        else if (op == "<" || op == "lessThan")
            result = n < m;
        else if (op == "<=")
            result = n <= m;
        else if (op == "equals" || op == "isEqual" || op == "=" || op == "==")
            result = n == m;
        else {
            // The empty entry fills the place of %1, since the message refers to the operator as
            // %2.
            evalError(zvMessage("Unexpected modifier to count(%2).", { ZvString(), op.toString() }));
            return ResultFalse;
        }
        return result ? ResultTrue : ResultFalse;
    }
    case 19: // isEmpty
        return lookupValues(mapped(0)).isEmpty() ? ResultTrue : ResultFalse;
    case 21:
        return runIncludeBody(args);
    case 22: { // load
        const bool ignore = args.size() > 1 && valueIsTrue(args.at(1));
        const EvalResult r = loadFeature(m_globals->expandEnvironment(args.at(0).toString()), ignore);
        // The second argument forgives a plain failure only; ResultError is handed on even then.
        return r == ResultFalse && ignore ? ResultTrue : r;
    }
    case 23: { // debug
        bool ok = false;
        int level = args.at(0).toInt(&ok);
        if (!ok)
            level = 0;
        // The first condition keeps debugging silent when it is off: with m_debugLevel 0 and a
        // level of 0, the comparison 0 >= 0 alone would print.
        if (m_debugLevel && m_debugLevel >= level)
            debugMessage(level, "Project DEBUG: %s",
                         m_globals->expandEnvironment(args.at(1).toString()).toLocal8Bit().constData());
        return ResultTrue;
    }
    case 24: { // log
        const ZvByteArray text = m_globals->expandEnvironment(arg(0).toString()).toLatin1();
        // Written with its size and without a line feed, so several log() calls can build one
        // line.
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
        return ResultTrue;
    }
    case 25:   // message
    case 26:   // warning
    case 27: { // error
        const ZvString text = m_globals->expandEnvironment(arg(0).toString());
        // error() without text prints nothing but still returns ResultError below.
        if (code != 27 || !text.isEmpty()) {
            const int type = code == 25 ? CobbleHandler::CategoryInfo
                             : code == 26 ? CobbleHandler::CategoryWarning
                                          : CobbleHandler::CategoryError;
            // The label comes from the name of the called function, so message(hi) reads "Project
            // MESSAGE: hi".
            m_handler->fileMessage(type, zvMessage("Project %1: %2", { function.toString().toUpper(), text }));
        }
        return code == 27 ? ResultError : ResultTrue;
    }
    case 28: // if
        return evaluateText(args.at(0).toString(), currentFileName(), m_current.line);
    case 29: { // mkpath
        const ZvString path = pathArgument(args);
        if (!ZvDir().mkpath(path)) {
            evalError(zvMessage("Cannot create directory %1.", { ZvDir::toNativeSeparators(path) }));
            return ResultFalse;
        }
        return ResultTrue;
    }
    case 30: { // write_file
        ZvString contents;
        if (args.size() > 1) {
            const ProStringList values = lookupValues(ProVarName(args.at(1)));
            // Each value becomes a line with its own line feed: a and b give "a\nb\n". An empty
            // variable gives an empty file, not a blank line.
            if (!values.isEmpty())
                contents = values.join(ZvChar(u'\n')).append(ZvChar(u'\n'));
        }
        ZvIODevice::OpenMode mode = ZvIODevice::WriteOnly | ZvIODevice::Truncate;
        int flags = 0;
        if (args.size() > 2) {
            // The words can be combined, as in "append exe". An unknown word returns before the
            // output is written, so a misspelt flag leaves the file untouched.
            for (const ProString &word : splitValueList(args.at(2).toString())) {
                if (word == "append") {
                    mode = ZvIODevice::WriteOnly | ZvIODevice::Append;
                } else if (word == "exe") {
                    flags |= CobbleFileStore::StoreExecutable;
                } else {
                    evalError(zvMessage("write_file(): invalid flag %1.", { word.toString() }));
                    return ResultFalse;
                }
            }
        }
        return writeOutputFile(ZvString(), pathArgument(args), mode, flags, contents) ? ResultTrue : ResultFalse;
    }
    case 31: { // touch
        ZvString errorText;
        if (!IoUtils::touchFile(pathInCurrentDirectory(args.at(0).toString()),
                                pathInCurrentDirectory(args.at(1).toString()), &errorText)) {
            evalError(errorText);
            return ResultFalse;
        }
        return ResultTrue;
    }
    case 33: // reload_properties
        // Without a property store there is nothing to reload, and the call still succeeds.
        if (m_globals->propertyStore)
            m_globals->propertyStore->reload();
        return ResultTrue;
    default:
        break;
    }
    // Codes that have no case above, such as 20, end here.
    evalError(zvMessage("Function '%1' is not implemented.", { function.toString() }));
    return ResultFalse;
}

// Arguments are the file, an optional name prefix and an optional flag that makes a failed include
// succeed. Without a prefix the file is evaluated directly; with one its variables are first
// collected apart and then joined to the innermost scope under that prefix.
CobbleEvaluator::EvalResult CobbleEvaluator::runIncludeBody(const ProStringList &args)
{
    ZvString prefix;
    // The dot is added here, so include(f, P) hands "P." to the scope. An empty second argument
    // counts as no prefix, which allows the third to be given alone.
    if (args.size() > 1 && !args.at(1).isEmpty())
        prefix = args.at(1).toString().append(ZvChar(u'.'));
    const int quiet = args.size() > 2 && valueIsTrue(args.at(2)) ? LoadQuietly : 0;
    const ZvString path = expandedPathArgument(args);
    EvalResult r;
    if (prefix.isEmpty()) {
        r = evaluateFileChecked(path, FileKindInclude, LoadFileOnly | quiet);
    } else {
        // The collected names reach the scope only on ResultTrue; after a failure the map is
        // dropped with whatever the file had set.
        VariableMap map;
        r = evaluateFileInto(path, &map, LoadComplete | quiet);
        // Inside a file evaluated into a separate set the names stay apart
        // until needed: a chain of such includes would copy each level's
        // names again at every level above it. The outermost evaluation
        // takes them at once, which keeps the order of its other names.
        if (r == ResultTrue && m_caller)
            m_scopes.last().includeLater(ProString(prefix), std::move(map));
        else if (r == ResultTrue)
            m_scopes.last().includeNow(ProString(prefix), map);
    }
    // The flag covers ResultFalse only, so an error in the included file still reaches the caller.
    return r == ResultFalse && quiet ? ResultTrue : r;
}

// Takes back what one file contributed: its values in global variables, the functions it defined
// and its entry in the list of included files. It relies on the source file id that each value
// carries.
CobbleEvaluator::EvalResult CobbleEvaluator::runDiscardFrom(const ProStringList &args)
{
    if (m_scopes.size() > 1) {
        evalError(ZvString::fromLatin1("discard_from() cannot be called from functions."));
        return ResultFalse;
    }
    const ZvString path = pathInCurrentDirectory(args.at(0).toString());
    // The lookup does not register the path. Stopping at 0 matters, because values without a
    // source also carry 0 and would otherwise all be removed below.
    const int id = CobbleFileStore::idForFile(path, CobbleFileStore::LookupOnly);
    if (!id)
        return ResultFalse;
    VariableMap &global = m_scopes.first();
    for (auto it = global.begin(); it != global.end();) {
        ProStringList &list = it.value();
        // Lists that are already empty must be passed over, since the test on kept would take them
        // for lists that the file had filled alone and erase them.
        if (list.isEmpty() || isHideMarker(list)) {
            ++it;
            continue;
        }
        ProStringList kept;
        for (const ProString &value : list) {
            if (value.sourceFile() != id)
                kept.append(value);
        }
        if (kept.isEmpty()) {
            // erase() returns the entry after the removed one, so the loop must not advance again.
            it = global.erase(it);
            continue;
        }
        // The list is written only if something was dropped. With the sources 3, 5, 3 and id 3 one
        // value is kept and the sizes 1 and 3 differ.
        if (kept.size() != list.size())
            list = kept;
        ++it;
    }
    for (FunctionDefinitionMap *functions : { &m_testFunctions, &m_replaceFunctions }) {
        for (auto it = functions->begin(); it != functions->end();) {
            if (it.value().file()->id() == id)
                it = functions->erase(it);
            else
                ++it;
        }
    }
    // Fetched after the loop, which may have erased this very entry; the subscript then creates it
    // anew as an empty list.
    ProStringList &included = global[ProVarName("COBBLE_INTERNAL_INCLUDED_FILES")];
    const int at = included.indexOf(ProString(path));
    if (at >= 0)
        included.remove(at);
    return ResultTrue;
}
