// Expansion: expression tokens into values, in word mode (one value per
// word) or joined mode (one value per argument), and a text split into words.
#include "library/cobbleevaluator.h"
#include "library/cobbleevaluator_p.h"

#include "library/cobbleglobals.h"
#include "library/protokens.h"

#include "text/zvbytearray.h"

namespace {

// The output of one expression and its pending flag: true while the last
// value is an open word that the next piece continues.
struct ZvExpansion
{
    // The caller's list may already hold values from earlier expressions. They are left alone in
    // word mode, because pending starts out false and the first piece then opens a new entry.
    ProStringList *ret;
    // Joined mode relies on the caller having appended one value beforehand, since each add goes
    // straight to ret->last().
    bool joined;
    bool pending = false;

    // TooLarge means a single value would get too long, TooLong that the list would get too many
    // entries. The two lead to different reports.
    enum Growth { Fits, TooLarge, TooLong };

    // Whether the output stays inside the bounds once a piece is added: its
    // first value's length, the longest of the others, the units and the
    // count of all, and whether the piece goes into one word. Separators
    // are counted as if every value needed one.
    Growth grows(zvint64 firstUnits, zvint64 restMax, zvint64 allUnits, zvint64 count, bool oneWord) const
    {
        // In joined mode the target value exists from the start, so a piece always continues it.
        // In word mode it does so only while a word is open.
        const bool continues = !ret->isEmpty() && (joined || pending);
        const zvint64 base = continues ? ret->last().size() : 0;
        if (joined || oneWord) {
            // All pieces end up in one value here, so their total length counts. With 10 units
            // present, a list of three values totalling 12 units is counted as 10 + 12 + 3 = 25.
            if (base + allUnits + count > CobbleEvaluator::MaxValueUnits)
                return TooLarge;
            // Continuing a value adds no entry, so the entry bound matters only when a new word
            // has to be opened.
            return continues || ret->size() < CobbleEvaluator::MaxListEntries ? Fits : TooLong;
        }
        // Unquoted list in word mode: only the first value can be glued to the open word, the
        // others stand alone. So the base length is added to the first, and the longest of the
        // rest is tested by itself.
        if (base + firstUnits > CobbleEvaluator::MaxValueUnits || restMax > CobbleEvaluator::MaxValueUnits)
            return TooLarge;
        // A glued first value takes no entry of its own. With 5 entries, an open word and a list
        // of 3, the output has 5 + 3 - 1 = 7.
        if (ret->size() + count - (continues ? 1 : 0) > CobbleEvaluator::MaxListEntries)
            return TooLong;
        return Fits;
    }
    Growth growsBy(const ProString &str) const { return grows(str.size(), 0, str.size(), 1, true); }
    Growth growsBy(const ProStringList &list, bool inQuotes) const
    {
        // addList() adds nothing for an empty list, so it fits even when the output is already
        // full. The return also keeps list.first() below from being called on an empty list.
        if (list.isEmpty())
            return Fits;
        zvint64 all = 0, restMax = 0;
        for (int i = 0; i < list.size(); ++i) {
            const zvint64 n = list.at(i).size();
            all += n;
            // The first value is left out of the maximum because grows() tests it together with
            // the word it may continue.
            if (i && n > restMax)
                restMax = n;
        }
        return grows(list.first().size(), restMax, all, list.size(), inQuotes);
    }

    // A single piece always becomes part of one word. In word mode an empty string still opens an
    // entry when no word is open, unlike the empty first value of a list in addList().
    void addString(const ProString &str)
    {
        if (joined) {
            ret->last().append(str, &pending);
        } else if (!pending) {
            pending = true;
            ret->append(str);
        } else {
            ret->last().append(str);
        }
    }

    // Adds a list the way growsBy() has measured it, so the two must treat the joined, quoted and
    // unquoted cases alike. Unquoted in word mode, "a" followed by the list (b, c) gives "ab" and
    // "c", and a following "d" makes that "cd".
    void addList(const ProStringList &list, bool inQuotes)
    {
        if (list.isEmpty())
            return;
        if (joined) {
            ret->last().append(list, &pending, !inQuotes);
            return;
        }
        // Inside quotes the list collapses into one word. The empty entry is needed first when no
        // word is open, so that last() is the new word and not an earlier finished one.
        if (inQuotes) {
            if (!pending) {
                pending = true;
                ret->append(ProString());
            }
            ret->last().append(list);
            return;
        }
        int start = 0;
        if (!pending) {
            // With no open word, a non-empty first value lets the whole list be added as it is,
            // empty values further on included. An empty first value is dropped: ("", b) adds only
            // "b", and a list of one empty value adds nothing and leaves no word open.
            if (!list.first().isEmpty()) {
                pending = true;
                *ret += list;
                return;
            }
            start = 1;
        } else {
            ret->last().append(list.first());
            start = 1;
        }
        // Only a value actually added opens a word: a dropped empty first
        // value must not let the next piece join an earlier word.
        for (int i = start; i < list.size(); ++i) {
            ret->append(list.at(i));
            pending = true;
        }
    }
};

} // namespace

// Reads pieces until a token that is neither a line marker nor an expression token, and leaves
// tokPtr on it for the caller to judge. Each piece is first measured with growsBy() and then
// added, so a bound is reported before the value grows. On ResultError ret may hold part of the
// output.
CobbleEvaluator::EvalResult CobbleEvaluator::evaluateExpression(const ushort *&tokPtr, ProStringList *ret,
                                                                bool joined)
{
    if (m_debugLevel >= 2)
        debugMessage(2, joined ? "evaluating joined expression" : "evaluating expression");
    ZvExpansion out{ ret, joined };
    // Gives the appends their target, and makes an argument without any tokens come out as one
    // empty value instead of none.
    if (joined)
        ret->append(ProString());
    // Reports a piece that would make the output pass the bounds; the
    // variable being assigned, else the piece's own name, is named.
    const auto fits = [&](ZvExpansion::Growth growth, const ProString &piece) {
        if (growth == ZvExpansion::Fits)
            return true;
        const ProString &name = growthName(piece);
        if (growth == ZvExpansion::TooLarge)
            reportTooLarge(name, MaxValueUnits);
        else
            reportTooLong(name);
        return false;
    };
    for (;;) {
        const ushort tok = *tokPtr;
        const ushort kind = tok & TokKindMask;
        // A line marker takes two units, the kind and the line number. It is handled before the
        // range test, which would otherwise end the expression at a line change.
        if (kind == TokLineMarker) {
            m_current.line = tokPtr[1];
            tokPtr += 2;
            continue;
        }
        // This test relies on the expression kinds forming one unbroken range from TokText to
        // TokFuncRef.
        if (kind < TokText || kind > TokFuncRef)
            break;
        ++tokPtr;
        if (tok & TokWordStart) {
            if (m_debugLevel >= 2)
                debugMessage(2, "new string");
            // The flag on the token marks a word boundary. Clearing pending makes the next piece
            // open a new entry instead of growing the last one.
            out.pending = false;
        }
        const bool inQuotes = tok & TokInQuotes;
        switch (kind) {
        case TokText: {
            const ProString text = readStringToken(m_current.pro, tokPtr);
            if (m_debugLevel >= 2)
                debugMessage(2, "literal %s", formatValue(text, true).toLocal8Bit().constData());
            if (!fits(out.growsBy(text), text))
                return ResultError;
            out.addString(text);
            break;
        }
        case TokHashedText: {
            const ProVarName text = readHashedNameToken(m_current.pro, tokPtr);
            if (m_debugLevel >= 2)
                debugMessage(2, "hashed literal %s", formatValue(text, true).toLocal8Bit().constData());
            if (!fits(out.growsBy(text), text))
                return ResultError;
            out.addString(text);
            break;
        }
        case TokVarRef: {
            // The name is mapped before the lookup, so a deprecated name reaches the same list as
            // its replacement, and messages show the mapped name.
            const ProVarName name = mapDeprecatedName(readHashedNameToken(m_current.pro, tokPtr));
            const ProStringList *list = lookupList(name);
            if (m_debugLevel >= 2)
                debugMessage(2, "variable %s => %s", name.toLocal8Bit().constData(),
                             formatValueList(list ? *list : ProStringList()).toLocal8Bit().constData());
            // An unset variable adds nothing, not even an empty word. An empty list has the same
            // effect.
            if (list) {
                // The list stays in its scope while it is copied in.
                const ProStringList copy = *list;
                // Charged by the number of values before anything is added, so copying a long list
                // over and over uses up the budget.
                if (!spendBudget(copy.size()))
                    return ResultError;
                if (!fits(out.growsBy(copy, inQuotes), name))
                    return ResultError;
                out.addList(copy, inQuotes);
            }
            break;
        }
        case TokPropertyRef: {
            const ProVarName name = readHashedNameToken(m_current.pro, tokPtr);
            const ProString value = propertyValue(name);
            if (m_debugLevel >= 2)
                debugMessage(2, "property %s => %s", name.toLocal8Bit().constData(),
                             formatValue(value, true).toLocal8Bit().constData());
            if (!fits(out.growsBy(value), name))
                return ResultError;
            out.addString(value);
            break;
        }
        case TokEnvRef: {
            const ProString name = readStringToken(m_current.pro, tokPtr);
            const ProString value(m_globals->environmentValue(name.toString()));
            if (m_debugLevel >= 2)
                debugMessage(2, "env var %s => %s", name.toLocal8Bit().constData(),
                             formatValue(value, true).toLocal8Bit().constData());
            if (!fits(out.growsBy(value), name))
                return ResultError;
            out.addString(value);
            break;
        }
        case TokFuncRef: {
            const ProVarName name = readHashedNameToken(m_current.pro, tokPtr);
            if (m_debugLevel >= 2)
                debugMessage(2, "function %s", name.toLocal8Bit().constData());
            // The call fills a list of its own, so its result passes the same budget and size
            // checks as a variable's list before it reaches the output.
            ProStringList result;
            if (evaluateReplaceCall(name, tokPtr, &result) == ResultError)
                return ResultError;
            if (!spendBudget(result.size()))
                return ResultError;
            if (!fits(out.growsBy(result, inQuotes), name))
                return ResultError;
            out.addList(result, inQuotes);
            break;
        }
        default:
            ZV_ASSERT_X(false, "CobbleEvaluator::evaluateExpression", "Unrecognized token");
        }
        // Charges for the length of the value just grown: 6400 units cost 100, fewer than 64 cost
        // nothing. This makes many small appends to one long value count, which the charges per
        // list entry would miss.
        if (!ret->isEmpty() && !spendBudget(ret->last().size() / 64))
            return ResultError;
    }
    if (m_debugLevel >= 2)
        debugMessage(2, "evaluated expression => %s", formatValueList(*ret).toLocal8Bit().constData());
    return ResultTrue;
}

// Runs evaluateExpression() until the end of the value or call and moves tokPtr past that end
// token. In joined mode each pass appends one value, so the list index is the argument index.
CobbleEvaluator::EvalResult CobbleEvaluator::expandVariableReferences(const ushort *&tokPtr, int sizeHint,
                                                                      ProStringList *ret, bool joined)
{
    ret->reserve(sizeHint);
    for (;;) {
        if (evaluateExpression(tokPtr, ret, joined) == ResultError)
            return ResultError;
        switch (*tokPtr) {
        case TokValueEnd:
        case TokFuncTerminator:
            ++tokPtr;
            return ResultTrue;
        // Separators are valid only between joined arguments. In word mode one means the token
        // stream is not what this method expects, so it falls through to the assertion.
        case TokArgSeparator:
            if (joined) {
                ++tokPtr;
                continue;
            }
            [[fallthrough]];
        default:
            ZV_ASSERT_X(false, "CobbleEvaluator::expandVariableReferences", "Unrecognized token");
        }
    }
}

// Iterative, so a deeply nested call in a skipped branch costs no stack.
void CobbleEvaluator::skipExpression(const ushort *&tokPtr)
{
    // Counts the function calls still open. For f(g(x)) it rises to 2, each terminator lowers it
    // by one, and the end token met at 0 closes the skipped expression itself and is consumed too.
    int depth = 0;
    for (;;) {
        const ushort kind = *tokPtr++ & TokKindMask;
        switch (kind) {
        case TokLineMarker:
            // Skipped code still moves the current line, so messages from the code after it name
            // the right place.
            m_current.line = *tokPtr++;
            break;
        case TokText:
        case TokEnvRef:
            // A length unit followed by that many units of text: a length of 5 moves the pointer
            // by 6.
            tokPtr += 1 + *tokPtr;
            break;
        case TokHashedText:
        case TokVarRef:
        case TokPropertyRef:
            // Two units come before the length here, so the text starts at offset 3: a length of 4
            // moves the pointer by 7. These strides must match what the token readers consume in
            // evaluateExpression().
            tokPtr += 3 + tokPtr[2];
            break;
        case TokFuncRef:
            tokPtr += 3 + tokPtr[2];
            ++depth;
            break;
        case TokArgSeparator:
            break;
        case TokValueEnd:
        case TokFuncTerminator:
            if (!depth)
                return;
            --depth;
            break;
        default:
            ZV_ASSERT_X(false, "CobbleEvaluator::skipExpression", "Unrecognized token");
        }
    }
}

// Splits at spaces and tabs outside quotes. Quotes and backslashes stay in the words, so a "b c"
// gives the two words a and "b c" with its quotes. An unclosed quote takes the rest of the text,
// blanks included, into one word.
ProStringList CobbleEvaluator::splitValueList(const ZvString &vals, int source)
{
    ProStringList ret;
    // Zero means the caller names no origin, and the words are then attributed to the current
    // file.
    if (!source)
        source = currentFileId();
    const ZvChar *chars = vals.constData();
    const int size = vals.size();
    ZvString word;
    bool started = false;
    ushort quote = 0;
    auto emit = [&] {
        ret.append(ProString(word).setSource(source));
        word.clear();
        started = false;
    };
    for (int i = 0; i < size; ++i) {
        const ushort c = chars[i].unicode();
        // Only the quote character that opened a section closes it, so an apostrophe inside double
        // quotes is plain text.
        if (quote && c == quote) {
            quote = 0;
        } else if (!quote && (c == '"' || c == '\'')) {
            quote = c;
        } else if (!quote && (c == ' ' || c == '\t')) {
            // A run of blanks, or blanks at the start, has no started word behind it and so
            // produces no empty values.
            if (started)
                emit();
            continue;
        } else if (c == '\\' && i + 1 < size) {
            // An escaped quote or backslash is taken as a pair, inside quotes as well, so the
            // quote does not change the quoting state. Before any other character the backslash is
            // ordinary: a blank after it still ends the word.
            const ushort next = chars[i + 1].unicode();
            if (next == '"' || next == '\'' || next == '\\') {
                word += chars[i];
                ++i;
            }
        }
        word += chars[i];
        started = true;
    }
    if (started)
        emit();
    return ret;
}
