// Block execution: conditions with their operators, branches, assignments
// (with s///), loops, function definitions, nesting-bypassing blocks and the
// flow-control statements; and the texts run as conditions or commands.
#include "library/cobbleevaluator.h"
#include "library/cobbleevaluator_p.h"

#include "library/cobbleglobals.h"
#include "library/cobbleparser.h"
#include "library/ioutils.h"
#include "library/protokens.h"

#include "text/zvbytearray.h"
#include "text/zvregexp.h"

// Runs parsed project text as a stream of 16-bit tokens. visitProBlock loops over them, gathers
// expanded words in curr and hands these to the assignment, condition or call token that follows.
// Branches, loops and function bodies carry a length in front; they run through a further
// visitProBlock call and are stepped over whether they ran or not. Errors, return, break and next
// travel back as EvalResult until a loop, a function call or the outermost caller takes them. All
// of it shares the scope stack, the position in m_current, the nesting count and the statement
// budget.
bool CobbleEvaluator::enterNesting()
{
    // The bound is tested before the count goes up, so a refused call leaves m_nesting unchanged
    // and its caller must return without calling leaveNesting.
    if (m_nesting >= MaxNestingDepth) {
        evalError(zvMessage("Evaluation nested too deeply (more than %1 levels).", { ZvString::number(int(MaxNestingDepth)) }));
        m_nestedTooDeeply = true;
        return false;
    }
    ++m_nesting;
    return true;
}

// The bound is a parameter because two limits share this message: MaxValueUnits for one value and
// MaxVariableUnits for all values of a variable together.
void CobbleEvaluator::reportTooLarge(const ProString &name, zvint64 bound)
{
    evalError(zvMessage("Value of %1 too large (more than %2 units).",
                        { name.toString(), ZvString::number(static_cast<long long>(bound)) }));
}

void CobbleEvaluator::reportTooLong(const ProString &name)
{
    evalError(zvMessage("Value of %1 too long (more than %2 entries).",
                        { name.toString(), ZvString::number(static_cast<long long>(MaxListEntries)) }));
}

namespace {

// Sums in 64 bits, so many long values cannot overflow the count. The list "ab", "cde" gives 5, or
// 3 with from = 1.
zvint64 unitsOf(const ProStringList &list, int from = 0)
{
    zvint64 units = 0;
    for (int i = from; i < list.size(); ++i)
        units += list.at(i).size();
    return units;
}

} // namespace

// Finds a memo by the list's storage, not by the variable's name. A list that was changed while
// the memo shared its storage has moved to other storage, so it no longer matches and its units
// are summed afresh.
CobbleEvaluator::ZvUnitsMemo *CobbleEvaluator::unitsMemoFor(const ProStringList &list)
{
    for (ZvUnitsMemo &memo : m_unitsMemo) {
        if (memo.shadow.dataPtr() == list.dataPtr() && memo.shadow.size() == list.size())
            return &memo;
    }
    return nullptr;
}

// Must run before the replacement is made, so that an oversized text is refused without being
// built. others is the size of the variable's remaining values, without text itself.
bool CobbleEvaluator::replacementFits(const ZvString &text, const ZvRegExp &re, const ZvString &after,
                                      zvint64 others, const ProString &name)
{
    // Every match, empty ones included, gives at most after with each
    // back-reference standing for the whole text: the matches are counted
    // only when that bound could be passed.
    const double units = text.size();
    const double afterUnits = after.size();
    const double refs = after.contains(ZvChar(u'\\')) ? afterUnits / 2 : 0;
    // Worked through: 10 units of text and a 3-unit after holding a backslash give refs = 1.5 and
    // most = 10 + 11 * (3 + 15) = 208. The sum is done in doubles because the product could pass
    // the integer range.
    const double most = units + (units + 1) * (afterUnits + refs * units);
    const zvint64 length = most <= double(MaxValueUnits) && double(others) + most <= double(MaxVariableUnits)
                               ? zvint64(most)
                               : text.replacedLength(re, after);
    if (length > MaxValueUnits) {
        reportTooLarge(name, MaxValueUnits);
        return false;
    }
    if (others + length > MaxVariableUnits) {
        reportTooLarge(name, MaxVariableUnits);
        return false;
    }
    return true;
}

// Checks the result of an assignment before anything is changed, so a refused one leaves the
// variable as it was. With adding, the present values count too. Everything in added counts, even
// duplicates that "*=" would drop, so the figure is an upper bound there.
bool CobbleEvaluator::valuesFit(const ProVarName &name, const ProStringList &added, bool adding)
{
    zvint64 entries = added.size();
    zvint64 units = unitsOf(added);
    if (adding) {
        const ProStringList &list = values(name);
        entries += list.size();
        // Short lists are summed each time. Long ones take their sum from a memo, or a loop
        // appending one value at a time would walk the whole list on each pass.
        if (list.size() < UnitsMemoMinEntries) {
            units += unitsOf(list);
        } else {
            ZvUnitsMemo *memo = unitsMemoFor(list);
            if (!memo) {
                // The slots are reused in turn. The old contents are cleared first, as a set or a
                // sum left from another list would be wrong for this one.
                memo = &m_unitsMemo[m_unitsMemoNext];
                m_unitsMemoNext = (m_unitsMemoNext + 1) % UnitsMemoSlots;
                *memo = ZvUnitsMemo();
                memo->units = unitsOf(list);
                // Holding a copy also keeps the storage alive, so its address cannot pass to
                // another list that unitsMemoFor would then take for this one.
                memo->shadow = list;
            }
            units += memo->units;
        }
    }
    if (entries > MaxListEntries) {
        reportTooLong(name);
        return false;
    }
    if (units > MaxVariableUnits) {
        reportTooLarge(name, MaxVariableUnits);
        return false;
    }
    return true;
}

// Takes cost off the budget and returns false once it is overdrawn. A negative budget means no
// limit. With 5 left, a cost of 5 passes and leaves 0, and the next cost of 1 fails. Callers turn
// false into ResultError to end the run.
bool CobbleEvaluator::spendBudget(zvint64 cost)
{
#ifdef COBBLE_STATEMENT_BUDGET
    if (m_budget < 0)
        return true;
    m_budget -= cost;
    if (m_budget >= 0)
        return true;
    // Goes back to 0 because a negative budget would read as unlimited on the next call.
    m_budget = 0;
    evalError(ZvString::fromLatin1("Statement budget exhausted."));
    return false;
#else
    (void)cost;
    return true;
#endif
}

static const char *truthWord(bool b)
{
    return b ? "true" : "false";
}

// Overwrites the current position without saving it. A caller that goes on in its own file
// afterwards has to push m_current on m_locationStack first, as runParsedText and evaluateFunction
// do.
CobbleEvaluator::EvalResult CobbleEvaluator::visitProBlock(ProParsedFile *pro, const ushort *tokPtr)
{
    m_current.pro = pro;
    m_current.line = 0;
    return visitProBlock(tokPtr);
}

// Runs tokens up to the terminating zero. tokPtr is passed by value, so the caller's pointer stays
// at the start of the block and the caller moves on by the block length itself.
CobbleEvaluator::EvalResult CobbleEvaluator::visitProBlock(const ushort *tokPtr)
{
    if (!enterNesting())
        return ResultError;
    // The body is a lambda so that its many early returns all come out here and leaveNesting below
    // matches enterNesting on every path.
    const EvalResult result = [&]() -> EvalResult {
        ProStringList curr;
        // okey is the last condition's outcome and orOp tells how the next item is joined to it.
        // An item runs when okey != orOp: after true with AND, or after false with OR. In "a:b|c"
        // with a false, b is skipped (false, false), then OR sets orOp and c runs.
        bool okey = true, orOp = false, invert = false;
        if (m_debugLevel)
            traceMessage("entering block");
        while (ushort tok = *tokPtr++) {
            if (!spendBudget(1))
                return ResultError;
            EvalResult ret;
            switch (tok) {
            case TokLineMarker:
                // The line number only feeds messages. The marker leaves curr and the condition
                // state alone, so it may stand between the parts of a statement.
                m_current.line = *tokPtr++;
                continue;
            case TokSetOp:
            case TokAddOp:
            case TokAddUniqueOp:
            case TokSubtractOp:
            case TokSubstituteOp:
                ret = visitProVariable(tok, curr, tokPtr);
                // Only ResultError ends the block. A refused assignment comes back as another
                // result, and the statements after it still run.
                if (ret == ResultError)
                    return ret;
                curr.clear();
                continue;
            case TokIfElse: {
                // The layout is length, then-block, length, else-block. A length of 0 means there
                // is no block at all, not even a terminating zero, so visitProBlock must not be
                // called on it: it would read the tokens that follow.
                const uint thenLength = readBlockLength(tokPtr);
                ret = ResultTrue;
                if (okey) {
                    if (m_debugLevel)
                        traceMessage("taking 'then' branch");
                    if (thenLength)
                        ret = visitProBlock(tokPtr);
                    if (m_debugLevel)
                        traceMessage("finished 'then' branch");
                }
                tokPtr += thenLength;
                const uint elseLength = readBlockLength(tokPtr);
                if (!okey) {
                    if (m_debugLevel)
                        traceMessage("taking 'else' branch");
                    if (elseLength)
                        ret = visitProBlock(tokPtr);
                    if (m_debugLevel)
                        traceMessage("finished 'else' branch");
                }
                tokPtr += elseLength;
                // The branch has used up the condition. Resetting the pair makes the next
                // statement run unconditionally.
                okey = true;
                orOp = false;
                break;
            }
            case TokLoop: {
                const ProVarName variable = readHashedNameToken(m_current.pro, tokPtr);
                const uint exprLength = readBlockLength(tokPtr);
                // The loop expression is only remembered here. visitProLoop expands it if the loop
                // runs at all, and the stored length gets past it in either case.
                const ushort *exprPtr = tokPtr;
                tokPtr += exprLength;
                const uint bodyLength = readBlockLength(tokPtr);
                if (okey != orOp) {
                    ret = visitProLoop(variable, exprPtr, tokPtr, bodyLength);
                } else {
                    if (m_debugLevel)
                        traceMessage("skipped loop");
                    ret = ResultTrue;
                }
                tokPtr += bodyLength;
                okey = true;
                orOp = false;
                break;
            }
            case TokTestFunctionDef:
            case TokReplaceFunctionDef: {
                const ProVarName name = readHashedNameToken(m_current.pro, tokPtr);
                const uint bodyLength = readBlockLength(tokPtr);
                if (okey != orOp) {
                    // An empty body is passed as null because tokPtr already points at whatever
                    // follows the definition.
                    defineFunction(tok, name, bodyLength ? tokPtr : nullptr);
                } else if (m_debugLevel) {
                    traceMessage("skipped function definition");
                }
                tokPtr += bodyLength;
                okey = true;
                orOp = false;
                continue;
            }
            case TokOuterScope: {
                const uint length = readBlockLength(tokPtr);
                if (okey != orOp && length) {
                    if (m_debugLevel)
                        traceMessage("visiting nesting-bypassing block");
                    ret = visitOuterScope(tokPtr);
                    if (m_debugLevel)
                        traceMessage("visited nesting-bypassing block");
                } else {
                    if (m_debugLevel)
                        traceMessage("skipped nesting-bypassing block");
                    ret = ResultTrue;
                }
                tokPtr += length;
                okey = true;
                orOp = false;
                break;
            }
            case TokCond:
                if (okey != orOp) {
                    if (curr.size() != 1) {
                        evalError(ZvString::fromLatin1("Conditional must expand to exactly one word."));
                        // A condition that is not one word counts as false whether or not it was
                        // negated, as invert is not applied on this path.
                        okey = false;
                    } else {
                        okey = isConfigActive(curr.at(0), true) ^ invert;
                        if (m_debugLevel)
                            traceMessage("condition %s is %s", formatValue(curr.at(0), true).toLocal8Bit().constData(),
                                         truthWord(okey));
                    }
                } else if (m_debugLevel) {
                    traceMessage("skipped condition %s",
                                 curr.size() == 1 ? formatValue(curr.at(0), true).toLocal8Bit().constData()
                                                  : "<invalid>");
                }
                // Makes okey and orOp differ, so whatever comes next is evaluated unless an AND or
                // OR token in between sets orOp anew.
                orOp = !okey;
                invert = false;
                curr.clear();
                continue;
            case TokTestInvoke:
                if (okey != orOp) {
                    if (curr.size() != 1) {
                        evalError(ZvString::fromLatin1("Test name must expand to exactly one word."));
                        // The arguments were not evaluated, so their tokens have to be skipped
                        // here. Otherwise the loop would go on in the middle of the argument list.
                        skipExpression(tokPtr);
                        okey = false;
                    } else {
                        if (m_debugLevel)
                            traceMessage("evaluating test function %s", curr.at(0).toLocal8Bit().constData());
                        ret = evaluateTestCall(ProVarName(curr.at(0)), tokPtr);
                        if (ret == ResultTrue) {
                            okey = true;
                        } else if (ret == ResultFalse) {
                            okey = false;
                        } else {
                            if (m_debugLevel)
                                traceMessage("aborting block, function status: %s", resultWord(ret));
                            // Errors and flow control from inside the function end this block as
                            // well. They are neither true nor false, so invert must not touch
                            // them.
                            return ret;
                        }
                        if (m_debugLevel)
                            traceMessage("test function returned %s", truthWord(okey));
                        okey ^= invert;
                    }
                } else {
                    if (m_debugLevel)
                        traceMessage("skipped test function %s",
                                     curr.size() == 1 ? curr.at(0).toLocal8Bit().constData() : "<invalid>");
                    skipExpression(tokPtr);
                }
                orOp = !okey;
                invert = false;
                curr.clear();
                continue;
            case TokReturnStmt:
                m_returnValue = curr;
                curr.clear();
                ret = ResultReturn;
                goto ctrlstm;
            case TokBreakStmt:
                ret = ResultBreak;
                goto ctrlstm;
            case TokNextStmt:
                ret = ResultNext;
            ctrlstm:
                // The three statements meet here with ret already set. One that is subject to a
                // false condition does not leave the block.
                if (okey != orOp) {
                    if (m_debugLevel)
                        traceMessage("flow control statement '%s', aborting block", resultWord(ret));
                    return ret;
                }
                if (m_debugLevel)
                    traceMessage("skipped flow control statement '%s'", resultWord(ret));
                // After a skipped statement the pair is set to differ, so the next item is
                // evaluated again.
                okey = false;
                orOp = true;
                continue;
            case TokInvert:
                if (m_debugLevel)
                    traceMessage("NOT");
                // Toggled rather than set, so two negations cancel out. Each condition or test
                // clears it afterwards, even a skipped one.
                invert = !invert;
                continue;
            case TokAndOp:
                if (m_debugLevel)
                    traceMessage("AND");
                orOp = false;
                continue;
            case TokOrOp:
                if (m_debugLevel)
                    traceMessage("OR");
                orOp = true;
                continue;
            default: {
                // The token just read belongs to the expression itself, so the pointer steps back
                // before it is evaluated. Its words are added to curr and wait there for the token
                // that uses them. The assertion guards against an expression that consumes
                // nothing, which would keep this loop on one spot forever.
                const ushort *start = --tokPtr;
                ret = evaluateExpression(tokPtr, &curr, false);
                if (ret == ResultError)
                    return ret;
                ZV_ASSERT_X(tokPtr != start, "visitProBlock", "unexpected item type");
                continue;
            }
            }
            // Branches, loops and bypassing blocks end here.
            if (ret != ResultTrue && ret != ResultFalse) {
                if (m_debugLevel)
                    traceMessage("aborting block, status: %s", resultWord(ret));
                return ret;
            }
        }
        if (m_debugLevel)
            traceMessage("leaving block, okey=%s", truthWord(okey));
        // The outcome of the last condition is the value of the block. evaluateText relies on this
        // to get the truth of a condition run as text.
        return okey ? ResultTrue : ResultFalse;
    }();
    leaveNesting();
    return result;
}

void CobbleEvaluator::defineFunction(ushort kind, const ProVarName &name, const ushort *body)
{
    ProParsedFile *pro = m_current.pro;
    const ushort *base = reinterpret_cast<const ushort *>(pro->tokens().constData());
    // An absent body runs as an empty one: point at the terminating zero of
    // the token text.
    const int offset = body ? int(body - base) : pro->tokens().size();
    FunctionDefinitionMap &map = kind == TokTestFunctionDef ? m_testFunctions : m_replaceFunctions;
    map.insert(name, FunctionDefinition(pro, offset));
    if (m_debugLevel)
        traceMessage("defined %s function %s", kind == TokTestFunctionDef ? "test" : "replace",
                     name.toLocal8Bit().constData());
}

// With scopes G, A, B on the stack the block sees only G. Afterwards the stack is the changed G
// with A and B as they were, also when the block failed, so that evaluateFunction still finds its
// own scope on top to remove.
CobbleEvaluator::EvalResult CobbleEvaluator::visitOuterScope(const ushort *tokPtr)
{
    // The outermost scope alone forms the stack while the block runs.
    ZvList<VariableMap> saved = m_scopes;
    while (m_scopes.size() > 1)
        m_scopes.removeAt(m_scopes.size() - 1);
    const EvalResult ret = visitProBlock(tokPtr);
    // Has to come before the saved stack is put back, or the block's assignments to the outermost
    // scope would be lost.
    saved.first() = m_scopes.first();
    m_scopes = saved;
    return ret;
}

// Runs one assignment, with curr as its left side. tokPtr stands at the size hint and is moved
// past the right side, also when the left side is invalid. ResultError ends the block; a bad left
// side only gives a message.
CobbleEvaluator::EvalResult CobbleEvaluator::visitProVariable(ushort tok, const ProStringList &curr,
                                                              const ushort *&tokPtr)
{
    const int sizeHint = *tokPtr++;
    if (curr.size() != 1) {
        skipExpression(tokPtr);
        evalError(ZvString::fromLatin1("Left hand side of assignment must expand to exactly one word."));
        return ResultTrue;
    }
    const ProVarName varName = mapDeprecatedName(ProVarName(curr.first()));

    if (tok == TokSubstituteOp) {
        // False: the substitution was refused with a message, no effect.
        const EvalResult ret = substitute(varName, tokPtr, sizeHint);
        if (ret != ResultTrue)
            return ret == ResultError ? ResultError : ResultTrue;
    } else {
        ProStringList varVal;
        // Expanding the right side can call functions that make assignments of their own, so the
        // outer target is kept and put back, before the error check too.
        const ProVarName outerTarget = m_assigning;
        m_assigning = varName;
        const EvalResult expanded = expandVariableReferences(tokPtr, sizeHint, &varVal, false);
        m_assigning = outerTarget;
        if (expanded == ResultError)
            return ResultError;
        // "*=" and "-=" compare every value with every value of the variable.
        if ((tok == TokAddUniqueOp || tok == TokSubtractOp)
            && !spendBudget(zvint64(varVal.size()) * lookupValues(varName).size() / 16))
            return ResultError;
        switch (tok) {
        case TokSetOp:
            if (m_debugLevel >= 2)
                debugMessage(2, "assigning");
            varVal.removeEmpty();
            if (!valuesFit(varName, varVal, false))
                return ResultError;
            noteTextOrigins(varVal);
            {
                // "=" writes to the innermost scope only, so inside a function it does not change
                // a caller's variable of the same name.
                VariableMap &top = m_scopes.last();
                const auto it = top.find(varName);
                if (it != top.end())
                    it.value() = varVal;
                else
                    top.insert(newVariableName(varName), varVal);
            }
            break;
        case TokAddOp:
        case TokAddUniqueOp: {
            if (m_debugLevel >= 2)
                debugMessage(2, tok == TokAddOp ? "appending" : "appending unique");
            varVal.removeEmpty();
            if (!valuesFit(varName, varVal, true))
                return ResultError;
            noteTextOrigins(varVal);
            ProStringList &list = values(varName);
            // The memo must be looked up before the list changes, as it is found by the list's
            // present storage. valuesFit has just made one if the list is long; for a short list
            // this is usually null.
            ZvUnitsMemo *memo = unitsMemoFor(list);
            // Alone with its storage, the list grows in place.
            if (memo)
                memo->shadow = ProStringList();
            // Marks where the new values begin, so only these are added to the memo's sum below.
            const int oldSize = list.size();
            if (tok == TokAddOp) {
                list += varVal;
            } else if (!memo) {
                list.insertUnique(varVal);
            } else {
                // The set stays with the list, so a loop adding one value
                // at a time does not build it again each time.
                if (!memo->hasSet) {
                    memo->present.reserve(list.size() + varVal.size());
                    for (const ProString &value : std::as_const(list))
                        memo->present.insert(value);
                    memo->hasSet = true;
                }
                list.insertUnique(varVal, memo->present);
            }
            if (memo) {
                memo->units += unitsOf(list, oldSize);
                // The list may have moved to new storage while growing. Sharing it again lets the
                // next append find the memo.
                memo->shadow = list;
            }
            break;
        }
        default:
            if (m_debugLevel >= 2)
                debugMessage(2, "removing");
            // No size check here, since removing values can only make the variable smaller.
            values(varName).removeEach(varVal);
            break;
        }
    }
    if (m_debugLevel)
        traceMessage("%s := %s", varName.toLocal8Bit().constData(),
                     formatValueList(lookupValues(varName)).toLocal8Bit().constData());
    return afterAssignment(varName);
}

// Applies s/pattern/replace/flags to the values in order. ResultFalse means the expression was
// malformed and nothing changed; ResultError means a limit was hit, and values before that point
// may already be replaced.
CobbleEvaluator::EvalResult CobbleEvaluator::substitute(const ProVarName &varName, const ushort *&tokPtr,
                                                        int sizeHint)
{
    ProStringList varVal;
    if (expandVariableReferences(tokPtr, sizeHint, &varVal, true) == ResultError)
        return ResultError;
    const ProString val = varVal.isEmpty() ? ProString() : varVal.first();
    if (val.size() < 4 || val.at(0) != ZvChar('s')) {
        evalError(ZvString::fromLatin1("The ~= operator can handle only the s/// function."));
        return ResultFalse;
    }
    // Whatever follows the s is the separator, so "s,/usr,/opt," works on paths without escaping.
    // The separator cannot occur within the parts, as the split knows no escape for it.
    const ZvChar sep = val.at(1);
    const ZvStringList func = val.toString().split(sep, Vela::KeepEmptyParts);
    if (func.size() < 3 || func.size() > 4) {
        evalError(ZvString::fromLatin1("The s/// function expects 3 or 4 arguments."));
        return ResultFalse;
    }
    bool global = false, quote = false;
    Vela::CaseSensitivity cs = Vela::CaseInsensitive;
    if (func.size() == 4) {
        const ZvString &flags = func.at(3);
        global = flags.contains(ZvChar('g'));
        // The flags field decides about case. "s/a/b" splits into three parts and ignores case.
        // "s/a/b/" has a fourth, empty part and so respects case, unless the flags hold an i.
        cs = flags.contains(ZvChar('i')) ? Vela::CaseInsensitive : Vela::CaseSensitive;
        quote = flags.contains(ZvChar('q'));
    }
    const ZvString pattern = quote ? ZvRegExp::escape(func.at(1)) : func.at(1);
    const ZvString &replace = func.at(2);
    const ZvRegExp regexp(pattern, cs);

    ProStringList &list = values(varName);
    if (!spendBudget(list.size()))
        return ResultError;
    // Kept up to date in the loop, so each check sees the variable's size after the earlier
    // replacements without summing the list again.
    zvint64 units = unitsOf(list);
    for (int i = 0; i < list.size();) {
        const ZvString copy = list.at(i).toString();
        if (!replacementFits(copy, regexp, replace, units - copy.size(), varName))
            return ResultError;
        ZvString changed = copy;
        changed.replace(regexp, replace);
        units += changed.size() - copy.size();
        if (changed == copy) {
            ++i;
            continue;
        }
        // A value that becomes empty is removed, and i stays because the next value has moved into
        // its place.
        if (changed.isEmpty()) {
            list.remove(i);
        } else {
            list[i].setValue(changed);
            noteTextOrigins(ProStringList(list.at(i++)));
        }
        // Without g, only the first value that changes is replaced. Values the pattern leaves
        // alone do not count, as they continue above. Within one value every match is replaced in
        // either case.
        if (!global)
            break;
    }
    if (m_debugLevel >= 2)
        debugMessage(2, "replaced %s with %s", formatValue(ProString(pattern), true).toLocal8Bit().constData(),
                     formatValue(ProString(replace), true).toLocal8Bit().constData());
    return ResultTrue;
}

// Carries over assignments to a few special variables into evaluator state. It runs after every
// operator that took effect and reads the variable's new value, so it must come after the change.
CobbleEvaluator::EvalResult CobbleEvaluator::afterAssignment(const ProVarName &varName)
{
    const CobbleEvaluatorStatics &s = cobbleStatics;
    if (varName == s.strTEMPLATE) {
        setTemplate();
    } else if (varName == s.strCOBBLE_PLATFORM) {
        m_featureRoots.reset();
    } else if (varName == s.strCOBBLE_DIR_SEP) {
        m_dirSep = firstValue(varName);
    } else if (varName == s.strCOBBLESPEC) {
        const ProStringList *spec = lookupList(varName);
        if (spec && !spec->isEmpty()) {
            const ZvString path = spec->first().toString();
            // A relative spec is left alone: directory, name and feature roots keep their former
            // state. For "/specs/unix" the name becomes "unix".
            if (IoUtils::isAbsolutePath(path)) {
                m_specDir = path;
                m_specName = IoUtils::fileName(path).toString();
                m_featureRoots.reset();
            }
        }
    } else if (varName == s.strREQUIRES) {
        // This is the one hook that can fail. Its ResultError ends the block holding the
        // assignment.
        return checkRequirements(lookupValues(varName));
    }
    return ResultTrue;
}

// Picks one of three loops: over the values of the variable the expression names, counted without
// end, or over a number range. Variable values win, so the other two apply only if the name has
// none. If nothing fits, the body does not run and no message is given.
CobbleEvaluator::EvalResult CobbleEvaluator::visitProLoop(const ProVarName &var, const ushort *exprPtr,
                                                          const ushort *tokPtr, uint bodyLength)
{
    const CobbleEvaluatorStatics &s = cobbleStatics;
    ProStringList exprList;
    if (expandVariableReferences(exprPtr, 0, &exprList, true) == ResultError)
        return ResultError;
    ProString itList = exprList.isEmpty() ? ProString() : exprList.first();
    ProVarName variable;
    ProStringList oldVarVal;
    if (var.isEmpty()) {
        if (itList != s.strEver) {
            evalError(ZvString::fromLatin1("Invalid loop expression."));
            return ResultFalse;
        }
        itList = s.strForever;
    } else {
        variable = mapDeprecatedName(var);
        // Remembered so that the loop variable can get its former value back after the loop.
        oldVarVal = lookupValues(variable);
    }

    // A copy, so the body may assign to the variable being looped over without changing which
    // values are visited.
    const ProStringList list = lookupValues(ProVarName(itList));
    bool infinite = false, range = false;
    zvint64 first = 0, last = 0;
    if (list.isEmpty()) {
        if (itList == s.strForever) {
            infinite = true;
        } else {
            const int dotdot = itList.indexOf(s.strDotDot.toString());
            if (dotdot >= 0) {
                bool ok;
                // Both ends must be whole numbers. "5..2" gives 5 and 2 and counts down; "a..3" is
                // no range.
                first = itList.left(dotdot).toInt(&ok);
                if (ok)
                    last = itList.mid(dotdot + 2).toInt(&ok);
                range = ok;
            }
        }
    }

    EvalResult ret = ResultTrue;
    bool stop = false;
    if (infinite) {
        if (m_debugLevel)
            traceMessage("entering infinite loop for %s", variable.toLocal8Bit().constData());
        for (int index = 0; !stop;) {
            if (!variable.isEmpty())
                m_scopes.last()[variable] = ProStringList(ProString(ZvString::number(index)));
            // The body runs for 0 to 999. The pass that would be number 1001 stops with the
            // message instead, and ret keeps the result of the last body, so the message alone
            // does not abort the caller's block.
            if (++index > 1000) {
                evalError(ZvString::fromLatin1("Ran into infinite loop (> 1000 iterations)."));
                break;
            }
            if (m_debugLevel)
                traceMessage("loop iteration %d", index - 1);
            ret = runLoopBody(tokPtr, bodyLength, &stop);
        }
    } else {
        if (m_debugLevel)
            traceMessage("entering loop for %s over %s", variable.toLocal8Bit().constData(),
                         formatValue(itList, true).toLocal8Bit().constData());
        if (range) {
            // Counted, never listed: 0..2000000000 needs no memory.
            const zvint64 step = first <= last ? 1 : -1;
            for (zvint64 n = first; !stop; n += step) {
                const ProString value(ZvString::number(n));
                if (!variable.isEmpty())
                    m_scopes.last()[variable] = ProStringList(value);
                if (m_debugLevel)
                    traceMessage("loop iteration %s", formatValue(value, true).toLocal8Bit().constData());
                ret = runLoopBody(tokPtr, bodyLength, &stop);
                // Compared after the body, so the last number is included and "4..4" runs once.
                if (n == last)
                    break;
            }
        } else {
            for (int i = 0; i < list.size() && !stop; ++i) {
                const ProString &value = list.at(i);
                if (value.isEmpty())
                    continue;
                if (!variable.isEmpty())
                    m_scopes.last()[variable] = ProStringList(value);
                if (m_debugLevel)
                    traceMessage("loop iteration %s", formatValue(value, true).toLocal8Bit().constData());
                ret = runLoopBody(tokPtr, bodyLength, &stop);
            }
        }
    }
    if (m_debugLevel)
        traceMessage("done looping");
    // Reached on errors and flow control too, since the loops end through stop and not by
    // returning.
    if (!variable.isEmpty())
        m_scopes.last()[variable] = oldVarVal;
    return ret;
}

// Translates the body's result for the loop: next carries on, break sets stop, and both count as
// success from here. A return or an error sets stop and is passed on, so the enclosing blocks end
// as well.
CobbleEvaluator::EvalResult CobbleEvaluator::runLoopBody(const ushort *tokPtr, uint bodyLength, bool *stop)
{
    // Charged per pass, so a loop with an empty body also uses up the budget.
    if (!spendBudget(1)) {
        *stop = true;
        return ResultError;
    }
    EvalResult ret = bodyLength ? visitProBlock(tokPtr) : ResultTrue;
    switch (ret) {
    case ResultTrue:
    case ResultFalse:
        break;
    case ResultNext:
        ret = ResultTrue;
        break;
    case ResultBreak:
        ret = ResultTrue;
        *stop = true;
        break;
    default:
        *stop = true;
        break;
    }
    return ret;
}

// Saves the position around the run, so messages after it name the file and line that were current
// before.
CobbleEvaluator::EvalResult CobbleEvaluator::runParsedText(ProParsedFile *pro)
{
    m_locationStack.append(m_current);
    const EvalResult ret = visitProBlock(pro, reinterpret_cast<const ushort *>(pro->tokens().constData()));
    m_current = m_locationStack.takeLast();
    return ret;
}

// Text that does not parse counts as a false condition. The parsed file is released after the run,
// since its tokens are read until then.
CobbleEvaluator::EvalResult CobbleEvaluator::evaluateText(const ZvString &text, const ZvString &where, int line)
{
    ProParsedFile *pro = m_parser->parseText(ZvStringRef(&text), 0, where, line, CobbleParser::ConditionOnly);
    const EvalResult ret = pro->isOk() ? runParsedText(pro) : ResultFalse;
    pro->deref();
    return ret;
}

// The result is dropped: a failing command does not stop the caller.
void CobbleEvaluator::evaluateCommand(const ZvString &cmds, const ZvString &where)
{
    if (cmds.isEmpty())
        return;
    ProParsedFile *pro = m_parser->parseText(ZvStringRef(&cmds), 0, where, -1, CobbleParser::Statements);
    if (pro->isOk())
        runParsedText(pro);
    pro->deref();
}

// Going through the parser treats the configs like a line in a project file: "debug" and "static"
// run as "CONFIG += debug static".
void CobbleEvaluator::applyExtraConfigs()
{
    if (m_extraConfigs.isEmpty())
        return;
    evaluateCommand(ZvString::fromLatin1("CONFIG += ") + m_extraConfigs.join(ZvChar(' ')),
                    ZvString::fromLatin1("(extra configs)"));
}

// Runs each value as a condition and appends the text of those that are not true to the failed
// list. Text that does not parse counts as failed. Only ResultError stops the checks.
CobbleEvaluator::EvalResult CobbleEvaluator::checkRequirements(const ProStringList &deps)
{
    const ProVarName failedName("COBBLE_FAILED_REQUIREMENTS");
    values(failedName);
    // File and line of the assignment are handed to each parse, so messages about a condition
    // point there.
    const ZvString where = m_current.pro ? m_current.pro->fileName() : ZvString();
    const int line = m_current.line;
    for (const ProString &dep : deps) {
        // Every assignment rechecks them all: the parses add up.
        if (!spendBudget(1 + dep.size() / 16))
            return ResultError;
        const EvalResult ret = evaluateText(dep.toString(), where, line);
        if (ret == ResultError)
            return ResultError;
        // Fetched again each time: the condition may have changed the scopes.
        if (ret != ResultTrue)
            values(failedName).append(dep);
    }
    return ResultTrue;
}
