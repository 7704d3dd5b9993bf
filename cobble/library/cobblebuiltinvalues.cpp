// The built-in replace functions over values and text: selecting, counting,
// joining, splitting, number formatting, case and escaping.
#include "library/cobbleevaluator.h"
#include "library/cobbleevaluator_p.h"

#include "text/zvregexp.h"
#include "tools/zvset.h"

#include <algorithm>

namespace {

// 1048576 characters, the largest width that format_number() accepts.
enum : int { MaxNumberWidth = 1 << 20 };

// The argument itself when the text did not change, else the new text from
// the argument's file.
ProString derived(const ProString &from, const ZvString &text)
{
    // Unchanged text returns the argument itself, which keeps everything attached to it, its
    // source included.
    if (from == text)
        return from;
    ProString value(text);
    // The source has to follow the text, because discard_from() picks the values to remove by
    // their source file.
    value.setSource(from);
    return value;
}

// The number of parts split() makes of text: an empty separator stands
// between any two units and at both ends.
zvint64 splitPartCount(const ZvString &text, const ZvString &sep)
{
    // For "ab" these are an empty part, a, b and another empty part: 2 + 2 = 4.
    if (sep.isEmpty())
        return zvint64(text.size()) + 2;
    // Each separator found adds one part to the first. The search resumes behind the match, so
    // matches do not overlap: "aaaa" with "aa" matches at 0 and 2 and gives 3 parts. The count has
    // to agree with split(), as the entry limit is checked against it.
    zvint64 parts = 1;
    for (int at = text.indexOf(sep); at >= 0; at = text.indexOf(sep, at + sep.size()))
        ++parts;
    return parts;
}

// Expects at to be the index of the backslash. An empty result means that no valid escape stands
// there; a decoded NUL is no such case, as it gives a string of length one.
ZvString hexEscapeValue(const ZvChar *p, int n, int at)
{
    // "\x" and two hexadecimal digits: what the cache writer emits for
    // controls other than line feed, tab and carriage return.
    if (at + 3 >= n)
        return ZvString();
    const auto digit = [](ZvChar c) {
        const ushort u = c.unicode();
        if (u >= '0' && u <= '9')
            return int(u - '0');
        if (u >= 'a' && u <= 'f')
            return int(u - 'a' + 10);
        if (u >= 'A' && u <= 'F')
            return int(u - 'A' + 10);
        return -1;
    };
    const int high = digit(p[at + 2]);
    const int low = digit(p[at + 3]);
    // Only control characters are decoded: \x1b is 1 * 16 + 11 = 27 and passes, \x41 is 65 and
    // stays as written.
    if (high < 0 || low < 0 || high * 16 + low >= 0x20)
        return ZvString();
    return ZvString(ZvChar(ushort(high * 16 + low)));
}

// Works in one pass from left to right; what it does not recognise is copied unchanged, so no
// input fails.
ZvString expandEscapes(const ProString &arg)
{
    const ZvChar *p = arg.constData();
    const int n = arg.size();
    ZvString out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        const ZvChar c = p[i];
        // A backslash at the very end has nothing to escape and is copied like any other
        // character.
        if (c != ZvChar(u'\\') || i + 1 >= n) {
            out += c;
            continue;
        }
        const ushort next = p[i + 1].unicode();
        switch (next) {
        // Both backslashes stay, but the second is skipped so that it cannot begin an escape: two
        // backslashes followed by n remain three characters and do not turn into a backslash and a
        // line feed.
        case '\\':
            out += c;
            out += c;
            ++i;
            break;
        case 'n':
            out += ZvChar(u'\n');
            ++i;
            break;
        case 't':
            out += ZvChar(u'\t');
            ++i;
            break;
        case 'r':
            out += ZvChar(u'\r');
            ++i;
            break;
        case 'x': {
            const ZvString control = hexEscapeValue(p, n, i);
            // After an invalid sequence only the backslash is copied; the index stays on it, and
            // the x and what follows are copied in the next rounds.
            if (control.isEmpty()) {
                out += c;
            } else {
                out += control;
                // Together with the step of the loop this passes all four characters of the
                // escape.
                i += 3;
            }
            break;
        }
        default:
            out += c;
            break;
        }
    }
    return out;
}

} // namespace

// Runs the replace function that code selects and appends its values to ret, leaving what is there
// already. Bad input is reported and mostly yields no value, yet the result is still ResultTrue.
// ResultError is kept for results that would exceed a size limit, in sprintf, join, split and
// replace.
CobbleEvaluator::EvalResult CobbleEvaluator::runValueReplace(int code, const ProVarName &function,
                                                             const ProStringList &args, ProStringList *ret)
{
    // Used by the functions that take a variable name, to find it under its current name; reverse
    // and val_escape use the name as given.
    const auto mapped = [this, &args](int i) { return mapDeprecatedName(ProVarName(args.at(i))); };
    switch (code) {
    case 1: { // member
        const ProStringList values = lookupValues(mapped(0));
        int start, end;
        if (memberRange(function, values.size(), args, start, end)) {
            // A start behind the end walks backwards, so 2 to 0 yields the values 2, 1, 0. The
            // loop tests for the end after appending, because both ends belong to the range and a
            // single comparison such as i <= end would not suit both directions.
            const int step = start <= end ? 1 : -1;
            for (int i = start;; i += step) {
                ret->append(values.at(i));
                if (i == end)
                    break;
            }
        }
        break;
    }
    case 2: { // str_member
        // The argument is the text itself here, not the name of a variable, and the range counts
        // its characters.
        const ProString &text = args.at(0);
        int start, end;
        if (memberRange(function, text.size(), args, start, end)) {
            ZvString out;
            const int step = start <= end ? 1 : -1;
            for (int i = start;; i += step) {
                out += text.at(i);
                if (i == end)
                    break;
            }
            ret->append(ProString(out));
        }
        break;
    }
    case 3:   // first
    case 5: { // last
        const ProStringList values = lookupValues(mapped(0));
        // An empty variable adds no value at all, rather than an empty one.
        if (!values.isEmpty())
            ret->append(code == 3 ? values.first() : values.last());
        break;
    }
    case 4:   // take_first
    case 6: { // take_last
        // Bound by reference, so the removal below changes the variable itself; first and last
        // work on a looked-up list and leave it alone.
        ProStringList &values = this->values(mapped(0));
        if (!values.isEmpty()) {
            const int at = code == 4 ? 0 : values.size() - 1;
            // The value must be appended before the removal, which shifts or drops the element at
            // this index.
            ret->append(values.at(at));
            values.remove(at);
        }
        break;
    }
    case 7: // size
        ret->append(ProString(ZvString::number(lookupValues(mapped(0)).size())));
        break;
    case 8: // str_size
        // Counts the characters of the argument, whereas size counts the values of the variable it
        // names.
        ret->append(ProString(ZvString::number(args.at(0).size())));
        break;
    case 11: // eval
        *ret += lookupValues(mapped(0));
        break;
    case 12: { // list
        // The running number gives each call a name of its own, so the lists of two list() calls
        // in one expression do not overwrite each other.
        const ZvString name =
            ZvString::fromLatin1(".COBBLE_INTERNAL_TMP_variableName_") + ZvString::number(m_listCount++);
        ProStringList words;
        for (const ProString &arg : args)
            words += splitValueList(arg.toString(), arg.sourceFile());
        // The words go into the innermost scope and only the name is returned, which lets a
        // literal list be passed to functions that expect a variable name.
        m_scopes.last()[ProVarName(name)] = words;
        ret->append(ProString(name));
        break;
    }
    case 13: { // sprintf
        // The size test runs again for each argument because the text grows on the way. It is an
        // upper bound: 10 characters with two percent signs and an argument of 100 count as 10 + 2
        // * 100 = 210.
        ZvString text = args.at(0).toString();
        for (int i = 1; i < args.size(); ++i) {
            // Each '%' may be a marker the argument replaces.
            if (text.size() + zvint64(text.count(ZvChar(u'%'))) * args.at(i).size() > MaxValueUnits) {
                reportTooLarge(growthName(function), MaxValueUnits);
                return ResultError;
            }
            // Arguments are filled in one after another, so a marker that an earlier argument
            // brings along can be replaced by a later one.
            text = text.arg(args.at(i).toString());
        }
        ret->append(derived(args.at(0), text));
        break;
    }
    case 14: { // format_number
        int inBase = 10, outBase = 10, width = 0;
        bool zeroPad = false, leftAlign = false;
        enum { SignNone, SignBlank, SignPlus } sign = SignNone;
        if (args.size() > 1) {
            for (const ProString &word : splitValueList(args.at(1).toString())) {
                // The parameter is the length of the option name with its equals sign. A value
                // that does not parse becomes 0: "width=abc" means no padding, while "obase=abc"
                // is refused by the range test.
                const auto number = [&word](int skip) {
                    bool ok = false;
                    const int n = word.mid(skip).toInt(&ok);
                    return ok ? n : 0;
                };
                if (word.startsWith("ibase=")) {
                    inBase = number(6);
                } else if (word.startsWith("obase=")) {
                    outBase = number(6);
                    // Digits exist for bases 2 to 36 only.
                    if (outBase < 2 || outBase > 36) {
                        evalError(zvMessage("format_number(): invalid format option %1.", { word.toString() }));
                        return ResultTrue;
                    }
                } else if (word.startsWith("width=")) {
                    width = number(6);
                    // The padding is built in memory: refuse what cannot be meant.
                    if (width > MaxNumberWidth) {
                        evalError(zvMessage("format_number(): invalid format option %1.", { word.toString() }));
                        return ResultTrue;
                    }
                } else if (word == "zeropad") {
                    zeroPad = true;
                } else if (word == "padsign") {
                    sign = SignBlank;
                } else if (word == "alwayssign") {
                    sign = SignPlus;
                } else if (word == "leftalign") {
                    leftAlign = true;
                } else {
                    evalError(zvMessage("format_number(): invalid format option %1.", { word.toString() }));
                    return ResultTrue;
                }
            }
        }
        const ProString &arg = args.at(0);
        // Checked before the conversion so that a decimal point gets its own message and not the
        // one for a malformed number.
        if (arg.contains(ZvChar(u'.'))) {
            evalError(ZvString::fromLatin1("format_number(): floats are currently not supported."));
            break;
        }
        bool ok = false;
        const zvlonglong number = arg.toLongLong(&ok, inBase);
        if (!ok) {
            // The base is the first entry and the text the second, hence %2 stands before %1 in
            // the message.
            evalError(zvMessage("format_number(): malformed number %2 for base %1.",
                                { ZvString::number(inBase), arg.toString() }));
            break;
        }
        ZvString prefix;
        // Negated as an unsigned number, because the smallest value has no positive counterpart in
        // the signed type: -9223372036854775808 correctly gives the magnitude 9223372036854775808.
        zvulonglong magnitude = zvulonglong(number);
        if (number < 0) {
            prefix = ZvString(ZvChar(u'-'));
            magnitude = zvulonglong(0) - magnitude;
        } else if (sign == SignPlus) {
            prefix = ZvString(ZvChar(u'+'));
        } else if (sign == SignBlank) {
            prefix = ZvString(ZvChar(u' '));
        }
        const ZvString digits = ZvString::number(static_cast<unsigned long long>(magnitude), outBase);
        // The sign counts towards the width. For -42 and width 6 the padding is 6 - 1 - 2 = 3,
        // which gives "-00042" with zeropad, "-42" and three blanks with leftalign, and three
        // blanks and "-42" otherwise.
        const int pad = width - prefix.size() - digits.size();
        ZvString out;
        // A number that fills the width is never cut. Of the two alignment options leftalign wins,
        // since zeros behind the digits would change the number.
        if (pad < 1)
            out = prefix + digits;
        else if (leftAlign)
            out = prefix + digits + ZvString(pad, ZvChar(u' '));
        else if (zeroPad)
            out = prefix + ZvString(pad, ZvChar(u'0')) + digits;
        else
            out = ZvString(pad, ZvChar(u' ')) + prefix + digits;
        ret->append(ProString(out));
        break;
    }
    case 15: { // num_add
        // The sum is returned only after every argument has parsed; one malformed argument yields
        // a message and no partial sum.
        zvlonglong sum = 0;
        for (const ProString &arg : args) {
            if (arg.contains(ZvChar(u'.'))) {
                evalError(ZvString::fromLatin1("num_add(): floats are currently not supported."));
                return ResultTrue;
            }
            bool ok = false;
            const zvlonglong n = arg.toLongLong(&ok);
            if (!ok) {
                evalError(zvMessage("num_add(): malformed number %1.", { arg.toString() }));
                return ResultTrue;
            }
            // Wrapping, as two's complement does; no overflow trap.
            sum = zvlonglong(zvulonglong(sum) + zvulonglong(n));
        }
        ret->append(ProString(ZvString::number(static_cast<long long>(sum))));
        break;
    }
    case 16: { // join
        const ProStringList values = lookupValues(mapped(0));
        // An empty list gives no value, not even the texts before and after.
        if (values.isEmpty())
            break;
        const ZvString glue = args.size() > 1 ? args.at(1).toString() : ZvString();
        const ZvString before = args.size() > 2 ? args.at(2).toString() : ZvString();
        const ZvString after = args.size() > 3 ? args.at(3).toString() : ZvString();
        // The length is added up in 64 bits before anything is built, so an oversized result is
        // refused without allocating it. Three values need the glue twice.
        zvint64 units = before.size() + after.size() + zvint64(glue.size()) * (values.size() - 1);
        for (const ProString &value : values)
            units += value.size();
        if (units > MaxValueUnits) {
            reportTooLarge(growthName(function), MaxValueUnits);
            return ResultError;
        }
        ProString out(before + values.join(glue) + after);
        // The joined text can have one source only: that of the first value that has one, or the
        // current file if none does.
        int source = currentFileId();
        for (const ProString &value : values) {
            if (value.sourceFile()) {
                source = value.sourceFile();
                break;
            }
        }
        out.setSource(source);
        ret->append(out);
        break;
    }
    case 17: { // split
        const ZvString sep = args.size() > 1 ? args.at(1).toString() : ZvString(ZvChar(u' '));
        for (const ProString &value : lookupValues(mapped(0))) {
            const ZvString text = value.toString();
            // Counted before split() creates the parts, and together with what ret holds already,
            // so the limit covers all values of the variable and not each one by itself.
            if (ret->size() + splitPartCount(text, sep) > MaxListEntries) {
                reportTooLong(growthName(function));
                return ResultError;
            }
            // Empty parts are kept: "a,,b" split at the comma gives three values, the middle one
            // empty.
            for (const ZvString &part : text.split(sep, Vela::KeepEmptyParts))
                ret->append(derived(value, part));
        }
        break;
    }
    case 18:   // basename
    case 19:   // dirname
    case 20: { // section
        if (args.at(0).isEmpty())
            break;
        const ProStringList values = lookupValues(mapped(0));
        if (code == 20) {
            const ZvString sep = args.at(1).toString();
            bool ok = false;
            int begin = args.at(2).toInt(&ok);
            if (!ok)
                begin = 0;
            // Without a fourth argument the section runs to the last field, as negative positions
            // count from the end. Fields 0 to 1 of "a.b.c" at the dot are "a.b".
            int end = -1;
            if (args.size() > 3) {
                end = args.at(3).toInt(&ok);
                if (!ok)
                    end = 0;
            }
            for (const ProString &value : values)
                ret->append(derived(value, value.toString().section(sep, begin, end)));
        } else {
            // Both slash and backslash separate. For /usr/lib/foo.so the last field is foo.so, and
            // the fields up to the last but one are /usr/lib; a name without a separator has an
            // empty dirname.
            const ZvRegExp sep(ZvString::fromLatin1("[/\\\\]"));
            for (const ProString &value : values) {
                const ZvString text = value.toString();
                ret->append(derived(value, code == 18 ? text.section(sep, -1, -1) : text.section(sep, 0, -2)));
            }
        }
        break;
    }
    case 21: { // find
        const ZvRegExp re(args.at(1).toString(), Vela::CaseSensitive, ZvRegExp::StandardRegExp);
        for (const ProString &value : lookupValues(mapped(0))) {
            // The expression may match anywhere in the value, unlike in contains() and infile(),
            // where it has to cover the whole value.
            if (re.indexIn(value.toString()) >= 0)
                ret->append(value);
        }
        break;
    }
    case 23: { // unique
        ProStringList values = lookupValues(mapped(0));
        values.removeDuplicates();
        *ret += values;
        break;
    }
    case 24: { // sorted
        ProStringList values = lookupValues(mapped(0));
        // The stable sort keeps values that compare equal in their original order, so the result
        // does not vary between runs. The list is a copy and the variable stays unsorted.
        std::stable_sort(values.begin(), values.end());
        *ret += values;
        break;
    }
    case 25: { // reverse
        const ProStringList values = lookupValues(ProVarName(args.at(0)));
        for (int i = values.size() - 1; i >= 0; --i)
            ret->append(values.at(i));
        break;
    }
    case 26: // quote
        *ret += args;
        break;
    case 27: // escape_expand
        for (const ProString &arg : args)
            ret->append(derived(arg, expandEscapes(arg)));
        break;
    case 28: // upper
    case 29: // lower
        for (const ProString &arg : args) {
            const ZvString text = arg.toString();
            ret->append(derived(arg, code == 28 ? text.toUpper() : text.toLower()));
        }
        break;
    case 30: // title
        for (const ProString &arg : args) {
            // All is lowered first and only the first character raised, so "hELLO wORLD" becomes
            // "Hello world". The test for empty text protects the write to index 0.
            ZvString text = arg.toString().toLower();
            if (!text.isEmpty())
                text.data()[0] = text.at(0).toTitleCase();
            ret->append(derived(arg, text));
        }
        break;
    case 33: // re_escape
        for (const ProString &arg : args)
            ret->append(derived(arg, ZvRegExp::escape(arg.toString())));
        break;
    case 34: // val_escape
        for (const ProString &value : lookupValues(ProVarName(args.at(0))))
            ret->append(ProString(quoteForProjectFile(value)));
        break;
    case 35: { // replace
        const ZvRegExp re(args.at(1).toString(), Vela::CaseSensitive, ZvRegExp::StandardRegExp);
        const ProString &after = args.at(2);
        const ZvString afterText = after.toString();
        // Sums up the results so far, so that replacementFits() can judge the whole output and not
        // just one value. It is asked before the text is replaced, while nothing has grown yet.
        zvint64 built = 0;
        for (const ProString &value : lookupValues(mapped(0))) {
            ZvString text = value.toString();
            if (!replacementFits(text, re, afterText, built, growthName(function)))
                return ResultError;
            text.replace(re, afterText);
            built += text.size();
            // Chooses the source of the result: an unchanged value keeps its own, a value replaced
            // as a whole becomes the third argument with the source of that, and a partly changed
            // one stays with the original value.
            if (value == text)
                ret->append(value);
            else if (text == afterText)
                ret->append(after);
            else
                ret->append(derived(value, text));
        }
        break;
    }
    case 38: { // enumerate_vars
        // A set, because the same name may occur in several scopes and is to be listed once. The
        // names come out in the order of the set, not that of their definition.
        ZvSet<ProString> names;
        for (const VariableMap &scope : m_scopes) {
            for (auto it = scope.constBegin(); it != scope.constEnd(); ++it)
                names.insert(it.key());
        }
        for (const ProString &name : names)
            ret->append(name);
        break;
    }
    default:
        // An unknown code is reported and yields no value, but the evaluation goes on with
        // ResultTrue.
        evalError(zvMessage("Function '%1' is not implemented.", { function.toString() }));
        break;
    }
    return ResultTrue;
}
