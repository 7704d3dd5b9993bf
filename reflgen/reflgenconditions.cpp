// Conditionals: skipping inactive branches and evaluating #if and #elif
// lines. Values are 64-bit and follow the compiler's rules for signedness, so
// the branch taken is the one the compiler takes.
#include "reflgenpreprocessor.h"
#include "reflgenescapes.h"

#include "text/zvascii_p.h"

#include <limits>

using namespace ReflgenKinds;

namespace {

// An #if value: its bits and whether it is unsigned.
struct ConditionValue
{
    // Negative values are kept as their two's complement pattern, so -1 is all 64 bits set.
    // Addition, subtraction, multiplication and the bitwise operators can then work on the bits
    // alone; ordering, division and right shift must look at isUnsigned as well.
    zvuint64 bits = 0;
    bool isUnsigned = false;

    static ConditionValue ofSigned(zvint64 v) { return { zvuint64(v), false }; }
    zvint64 asSigned() const { return zvint64(bits); }
    bool isTrue() const { return bits != 0; }
};

// The caller treats the two failures differently: Invalid is a fault of the line, while TooLarge
// reads as a plain 0.
enum class IntegerText { Valid, TooLarge, Invalid };

// Reads the integer text of a literal with C base detection ("0x", "0b", a
// leading "0"), digit separators and a suffix of u, l and ll in any case and
// order.
IntegerText readInteger(const char *t, int len, zvuint64 *value, bool *suffixUnsigned)
{
    if (len <= 0)
        return IntegerText::Invalid;
    int base = 10;
    int i = 0;
    if (len >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        i = 2;
    } else if (len >= 2 && t[0] == '0' && (t[1] == 'b' || t[1] == 'B')) {
        base = 2;
        i = 2;
    } else if (t[0] == '0') {
        // The leading 0 is not stepped over here, so it counts as a digit and a lone "0" is valid.
        // After "0x" or "0b" at least one more digit is needed.
        base = 8;
    }
    const int firstDigit = i;
    zvuint64 v = 0;
    bool tooLarge = false;
    for (; i < len; ++i) {
        // A separator counts only between digits: in 1'000 it is skipped, in 1''0 the first quote
        // ends the number and the rest fails as a suffix. The following character is tested as a
        // hex digit whatever the base; the next round checks it against the base.
        if (t[i] == '\'' && i > firstDigit && i + 1 < len && VelaPrivate::hexDigitValue(t[i + 1]) >= 0)
            continue;
        const int digit = VelaPrivate::hexDigitValue(t[i]);
        // The first character that is no digit of this base starts the suffix. For "08" the loop
        // ends at the 8, which is no suffix, so the text is Invalid.
        if (digit < 0 || digit >= base)
            break;
        // Tests before multiplying whether v * base + digit would pass 64 bits. For
        // 18446744073709551616 the last step has v = 1844674407370955161 and digit 6; the limit is
        // 1844674407370955160, so it is too large. With a last digit of 5 the limit equals v and
        // the number fits. The loop goes on after an overflow so that the suffix is still found
        // and checked.
        if (v > (~zvuint64(0) - zvuint64(digit)) / zvuint64(base))
            tooLarge = true;
        v = v * zvuint64(base) + zvuint64(digit);
    }
    if (i == firstDigit)
        return IntegerText::Invalid;
    // The suffix: an optional u before or after "", l or ll (one case).
    const char *suffix = t + i;
    // Only one u is removed, from the front or else from the back, so both "ul" and "lu" leave
    // "l". For "ulu" the front one goes, "lu" is left, and the literal is refused.
    int suffixLength = len - i;
    bool isUnsigned = false;
    if (suffixLength > 0 && (suffix[0] == 'u' || suffix[0] == 'U')) {
        isUnsigned = true;
        ++suffix;
        --suffixLength;
    } else if (suffixLength > 0 && (suffix[suffixLength - 1] == 'u' || suffix[suffixLength - 1] == 'U')) {
        isUnsigned = true;
        --suffixLength;
    }
    // Two letters must be the same character: "ll" and "LL" pass, "lL" does not.
    const bool longSuffix = suffixLength == 0 || (suffixLength == 1 && (suffix[0] == 'l' || suffix[0] == 'L'))
        || (suffixLength == 2 && (suffix[0] == 'l' || suffix[0] == 'L') && suffix[1] == suffix[0]);
    if (!longSuffix)
        return IntegerText::Invalid;
    *suffixUnsigned = isUnsigned;
    *value = v;
    // Both outputs are set for Valid and TooLarge and left untouched for Invalid. With TooLarge
    // the value has wrapped and must not be used.
    return tooLarge ? IntegerText::TooLarge : IntegerText::Valid;
}

// The value of a character literal as the compiler gives it. Without an
// encoding prefix: its bytes (a universal character name's UTF-8 ones), one
// as a signed char, several folded into an int. With one: the code of its
// last character in the prefix's type; wchar_t is a signed 32-bit type, the
// others are unsigned.
zvint64 characterValue(const char *t, int len)
{
    // The position of the opening quote is the length of the prefix: 0 for none, 1 for L, u or U,
    // and 2 for u8.
    int quote = 0;
    while (quote < len && t[quote] != '\'')
        ++quote;
    // Leaves out the closing quote if there is one. The length test keeps a lone opening quote
    // from being taken for the closing one.
    const int end = len >= quote + 2 && t[len - 1] == '\'' ? len - 1 : len;
    int count = 0;
    zvuint64 folded = 0;
    zvuint64 last = 0;
    for (int i = quote + 1; i < end;) {
        const ReflgenLiteralCharacter c = reflgenLiteralCharacter(t, end, i);
        if (quote > 0) {
            last = c.value;
        } else {
            uchar bytes[4];
            const int n = c.stored(t + i, bytes);
            for (int k = 0; k < n; ++k) {
                last = bytes[k];
                // Each byte moves the earlier ones up by eight bits: 'ab' folds to 0x6162, which
                // is 24930. Of more than four bytes, the last four decide the result, because the
                // return keeps the low 32 bits.
                folded = (folded << 8) | bytes[k];
                ++count;
            }
        }
        i += c.length;
    }
    // A single byte 0xff gives -1. An empty literal has count 0 and folds to 0.
    if (quote == 0)
        return count == 1 ? zvint64(static_cast<signed char>(last)) : zvint64(zvint32(zvuint32(folded)));
    // The 32-bit step sets the sign: a code of 0xffffffff becomes -1 here, but 4294967295 in the
    // final return, which extends with zeros.
    if (t[0] == 'L')
        return zvint64(zvint32(zvuint32(last)));
    // u and u8 begin with the same letter, so the prefix length tells them apart. This test has to
    // come before the one for plain u.
    if (t[0] == 'u' && quote == 2)
        return zvint64(last & 0xff); // char8_t
    if (t[0] == 'u')
        return zvint64(last & 0xffff);
    return zvint64(zvuint32(last));
}

} // namespace

// The evaluator of one condition line, over its expanded symbols.
class ConditionEvaluator : public ReflgenParser
{
public:
    // Starts a recursive descent with one method per precedence level. Each binary level reads its
    // operands from the next tighter level and loops over its own operators, so equal operators
    // group from the left: 10 - 4 - 3 is 3. The result counts only if problem() is empty
    // afterwards; symbols left over are noticed only by checkEnd().
    ConditionValue value() { return conditionalExpression(); }

private:
    // At the end of the symbols, or once a stop is requested, this gives NoToken. It matches no
    // operator, so every loop ends and the nested calls unwind without checks of their own.
    ReflgenToken peek() const
    {
        if (reflgenStopRequested() || index >= symbols.size())
            return NoToken;
        return symbols.at(index).token;
    }
    // False (after the error) when the expression nests too deeply.
    bool enter()
    {
        // A true result must be paired with leave(). On false the callers return at once without
        // calling it. The limit protects the call stack, since the input decides how deep the
        // recursion goes.
        if (++m_depth > ReflgenPreprocessor::MaxConditionNesting) {
            if (m_depth == ReflgenPreprocessor::MaxConditionNesting + 1)
                error("#if expression nested too deeply");
            return false;
        }
        return true;
    }
    void leave() { --m_depth; }

    // The usual arithmetic conversion: one unsigned operand makes both unsigned. Comparisons and
    // logical operators use ofSigned for their result instead, and shifts keep the type of their
    // left operand.
    static bool common(ConditionValue a, ConditionValue b) { return a.isUnsigned || b.isUnsigned; }

    ConditionValue conditionalExpression()
    {
        const ConditionValue condition = logicalOrExpression();
        if (peek() != Question)
            return condition;
        ++index;
        // One level covers both branches, so a chain such as a ? b : c ? d : e goes one level
        // deeper with each further question mark.
        if (!enter())
            return {};
        // Both branches are read whatever the condition is, because their symbols have to be
        // consumed. 0 ? 1 / 0 : 2 still gives 2, as the zero divisor is no fault, but a malformed
        // operand in the branch not taken fails the line.
        const ConditionValue second = conditionalExpression();
        ConditionValue third;
        if (peek() == Colon) {
            ++index;
            third = conditionalExpression();
        } else {
            malformed("'?' without ':'");
        }
        leave();
        ConditionValue result = condition.isTrue() ? second : third;
        // The branch not taken still affects the type: 1 ? -1 : 0u is the unsigned value with all
        // bits set, so comparing it with > 0 gives 1.
        result.isUnsigned = common(second, third);
        return result;
    }

    ConditionValue logicalOrExpression()
    {
        ConditionValue left = logicalAndExpression();
        while (peek() == OrOr) {
            ++index;
            // The right operand is read into a variable before the test. Were the call placed
            // inside the || below, a true left side would skip it and leave its symbols unread.
            // The logical AND level does the same for a false left side.
            const ConditionValue right = logicalAndExpression();
            left = ConditionValue::ofSigned(left.isTrue() || right.isTrue());
        }
        return left;
    }

    ConditionValue logicalAndExpression()
    {
        ConditionValue left = inclusiveOrExpression();
        while (peek() == AndAnd) {
            ++index;
            const ConditionValue right = inclusiveOrExpression();
            left = ConditionValue::ofSigned(left.isTrue() && right.isTrue());
        }
        return left;
    }

    ConditionValue inclusiveOrExpression()
    {
        ConditionValue left = exclusiveOrExpression();
        while (peek() == Pipe) {
            ++index;
            const ConditionValue right = exclusiveOrExpression();
            left = { left.bits | right.bits, common(left, right) };
        }
        return left;
    }

    ConditionValue exclusiveOrExpression()
    {
        ConditionValue left = andExpression();
        while (peek() == Caret) {
            ++index;
            const ConditionValue right = andExpression();
            left = { left.bits ^ right.bits, common(left, right) };
        }
        return left;
    }

    ConditionValue andExpression()
    {
        // Equality binds tighter than &, as in C: 6 & 2 == 2 is 6 & 1, which is 0.
        ConditionValue left = equalityExpression();
        while (peek() == Ampersand) {
            ++index;
            const ConditionValue right = equalityExpression();
            left = { left.bits & right.bits, common(left, right) };
        }
        return left;
    }

    ConditionValue equalityExpression()
    {
        ConditionValue left = relationalExpression();
        for (ReflgenToken t = peek(); t == Equal || t == NotEqual; t = peek()) {
            ++index;
            const ConditionValue right = relationalExpression();
            // For != the last comparison is false, which inverts the result. Comparing bits is
            // enough for either signedness: -1 equals 18446744073709551615u, as it does after
            // conversion to unsigned.
            left = ConditionValue::ofSigned((left.bits == right.bits) == (t == Equal));
        }
        return left;
    }

    ConditionValue relationalExpression()
    {
        ConditionValue left = shiftExpression();
        for (ReflgenToken t = peek(); t == LeftAngle || t == RightAngle || t == LessEqual || t == GreaterEqual;
             t = peek()) {
            ++index;
            const ConditionValue right = shiftExpression();
            bool less;
            // Equality is taken from the bits and only the order depends on signedness. -1 < 1 is
            // true, but -1 < 1u compares the largest 64-bit value with 1 and is false.
            bool equal = left.bits == right.bits;
            if (common(left, right))
                less = left.bits < right.bits;
            else
                less = left.asSigned() < right.asSigned();
            bool result;
            switch (t) {
            case LeftAngle: result = less; break;
            case RightAngle: result = !less && !equal; break;
            case LessEqual: result = less || equal; break;
            default: result = !less; break;
            }
            left = ConditionValue::ofSigned(result);
        }
        return left;
    }

    ConditionValue shiftExpression()
    {
        ConditionValue left = additiveExpression();
        for (ReflgenToken t = peek(); t == ShiftLeft || t == ShiftRight; t = peek()) {
            ++index;
            const ConditionValue right = additiveExpression();
            // Keeps the count between 0 and 63, since shifting a 64-bit value by 64 or more is
            // undefined in C++. A count of 64 therefore shifts by 0, and -1 shifts by 63.
            const unsigned count = unsigned(right.bits & 63);
            if (t == ShiftLeft)
                left.bits <<= count;
            else if (left.isUnsigned)
                left.bits >>= count;
            else
                left.bits = zvuint64(left.asSigned() >> count);
        }
        return left;
    }

    ConditionValue additiveExpression()
    {
        ConditionValue left = multiplicativeExpression();
        for (ReflgenToken t = peek(); t == Plus || t == Minus; t = peek()) {
            ++index;
            const ConditionValue right = multiplicativeExpression();
            // Working on unsigned bits makes overflow wrap instead of being undefined. 0 - 1 sets
            // all bits, which reads as -1 when signed and as 18446744073709551615 when either
            // operand is unsigned.
            left = { t == Plus ? left.bits + right.bits : left.bits - right.bits, common(left, right) };
        }
        return left;
    }

    ConditionValue multiplicativeExpression()
    {
        ConditionValue left = unaryExpression();
        for (ReflgenToken t = peek(); t == Star || t == Slash || t == Percent; t = peek()) {
            ++index;
            const ConditionValue right = unaryExpression();
            const bool isUnsigned = common(left, right);
            zvuint64 bits = 0;
            if (t == Star) {
                // The low 64 bits of a product are the same for signed and unsigned operands, so
                // one multiplication serves both.
                bits = left.bits * right.bits;
            } else if (right.bits == 0) {
                // This test must come before any division, which would otherwise be undefined and
                // could end the run. It also lets guards such as X && 10 / X work with X equal to
                // 0, since the right side is evaluated anyway.
                bits = 0; // a zero divisor gives 0
            } else if (isUnsigned) {
                bits = t == Slash ? left.bits / right.bits : left.bits % right.bits;
            } else if (left.asSigned() == std::numeric_limits<zvint64>::min() && right.asSigned() == -1) {
                // The smallest value divided by -1 does not fit into 64 bits and is undefined in
                // C++. The quotient wraps back to the smallest value and the remainder is 0.
                bits = t == Slash ? left.bits : 0;
            } else {
                // Signed division rounds toward zero and the remainder takes the sign of the left
                // operand: -7 / 2 is -3 and -7 % 2 is -1.
                bits = zvuint64(t == Slash ? left.asSigned() / right.asSigned() : left.asSigned() % right.asSigned());
            }
            left = { bits, isUnsigned };
        }
        return left;
    }

    ConditionValue unaryExpression()
    {
        // Signs are gathered in a loop, so a long run of them costs no recursion. Only whether the
        // number of minus signs is odd matters: - - 5 is 5.
        bool negative = false;
        for (ReflgenToken t = peek(); t == Plus || t == Minus; t = peek()) {
            negative ^= t == Minus;
            ++index;
        }
        ConditionValue v;
        switch (peek()) {
        case Tilde:
        case Not: {
            const bool complement = peek() == Tilde;
            ++index;
            if (!enter())
                return {};
            // The operand is a whole unary expression with its own signs, so !-1 is 0. Signs read
            // before the operator apply to its result: -~0 negates -1 and gives 1.
            const ConditionValue operand = unaryExpression();
            leave();
            v = complement ? ConditionValue { ~operand.bits, operand.isUnsigned }
                           : ConditionValue::ofSigned(!operand.isTrue());
            break;
        }
        // These two symbols stand for an already answered "defined" test; expandConditionLine puts
        // them in place of the name.
        case PpTrue:
            ++index;
            v = ConditionValue::ofSigned(1);
            break;
        case PpFalse:
            ++index;
            v = ConditionValue::ofSigned(0);
            break;
        default:
            v = primaryExpression();
            break;
        }
        // Negates modulo 2 to the 64th and keeps the signedness, so -1u is 18446744073709551615.
        // The smallest signed value stays as it is.
        if (negative)
            v.bits = zvuint64(0) - v.bits;
        return v;
    }

    ConditionValue primaryExpression()
    {
        if (reflgenStopRequested() || symbols.isEmpty())
            return {};
        if (index >= symbols.size()) {
            malformed("Missing operand");
            return {};
        }
        // The symbol is consumed at once, so each case starts with index behind it.
        const ReflgenSymbol &s = symbols.at(index++);
        switch (s.token) {
        case LeftParen: {
            if (!enter())
                return {};
            // Starts again at the loosest level, so any operator may stand inside the parentheses.
            const ConditionValue v = conditionalExpression();
            leave();
            if (peek() == RightParen)
                ++index;
            else
                malformed("Missing ')'");
            return v;
        }
        case CharacterLiteral:
            return ConditionValue::ofSigned(characterValue(s.textData(), s.textLength()));
        case Identifier:
            // A name that is no macro reads 0; so does a call of one (the
            // compiler's own tests such as __has_include among them).
            if (peek() == LeftParen)
                skipParenthesised();
            // Only "true" reads 1; "false" needs no case of its own because it falls in with the
            // other names.
            return ConditionValue::ofSigned(s.textEquals("true", 4) ? 1 : 0);
        case IntegerLiteral:
            break;
        case FloatingLiteral:
            malformed("Floating literal");
            return {};
        default:
            // Gives the symbol back, as it is no operand but may matter to a caller: in "()" the
            // enclosing parenthesis still finds its closing one.
            --index;
            malformed("Missing operand");
            return {};
        }
        ConditionValue v;
        zvuint64 bits = 0;
        bool suffixUnsigned = false;
        const IntegerText read = readInteger(s.textData(), s.textLength(), &bits, &suffixUnsigned);
        if (read == IntegerText::Invalid) {
            malformed("Invalid integer");
            return v;
        }
        // Gives a signed 0 and records no problem, so evaluation goes on.
        if (read == IntegerText::TooLarge)
            return v;
        v.bits = bits;
        // A literal too big for the signed type becomes unsigned even without a suffix:
        // 9223372036854775807 is signed, 9223372036854775808 is not.
        v.isUnsigned = suffixUnsigned || bits > zvuint64(std::numeric_limits<zvint64>::max());
        return v;
    }

    // At a "(": steps over it and what it encloses.
    void skipParenthesised()
    {
        // The opening parenthesis raises the depth to 1 in the first round, and the return comes
        // at the one that brings it back to 0. For F((1), 2) that is the last one, not the one
        // after 1.
        int depth = 0;
        while (index < symbols.size()) {
            const ReflgenToken t = symbols.at(index).token;
            // The end of the line is left unread, so an unclosed call cannot run past it.
            if (t == Newline || t == NoToken)
                break;
            ++index;
            if (t == LeftParen) {
                ++depth;
            } else if (t == RightParen && --depth == 0) {
                return;
            }
        }
        malformed("Missing ')'");
    }

    // The first fault found; the value is not used then.
    void malformed(const char *what)
    {
        // Later faults often follow from the first, so they do not replace it.
        if (m_problem.isEmpty())
            m_problem = what;
    }

public:
    // What follows a whole expression must end the line.
    void checkEnd()
    {
        // Catches input such as "1 2", where the value is 1 and the 2 belongs to no operator.
        if (index < symbols.size() && symbols.at(index).token != Newline && symbols.at(index).token != NoToken) {
            ZvByteArray what("Unexpected \"");
            what += symbols.at(index).lexeme();
            what += "\"";
            malformed(what.constData());
        }
    }
    const ZvByteArray &problem() const { return m_problem; }

private:
    ZvByteArray m_problem;
    // One count shared by parentheses, ~ and !, and ?:, so mixed nesting is limited as a whole.
    int m_depth = 0;
};

// Expects index just behind the directive and moves it past the line. Gives 1 or 0 for the branch;
// 0 also stands for a fault or a requested stop.
int ReflgenPreprocessor::evaluateConditionLine()
{
    // The directive, for the line and the name of a fault.
    const int directive = index - 1;
    // A parser of its own, holding only this line's expanded symbols, so its index moves
    // independently of the one here.
    ConditionEvaluator evaluator;
    evaluator.includeStack = includeStack;
    expandConditionLine(evaluator.symbols);
    if (reflgenStopRequested())
        return 0;
    const bool isElif = directive >= 0 && symbols.at(directive).token == PpElif;
    const ReflgenToken first = evaluator.symbols.isEmpty() ? NoToken : evaluator.symbols.first().token;
    ZvByteArray problem;
    // Tested after expansion, so a line whose macros expand to nothing ends up here too, and gets
    // this message instead of one about a missing operand.
    if (first == Newline || first == NoToken) {
        problem = isElif ? "#elif with no expression" : "#if with no expression";
    } else {
        const ConditionValue v = evaluator.value();
        if (reflgenStopRequested())
            return 0;
        // #ifdef and #ifndef (no text of their own) only warn of the rest
        // of their line in the compiler.
        if (symbols.at(directive).length >= 0)
            evaluator.checkEnd();
        // Goes through isTrue() because a direct cast to int could drop high bits: 0x100000000
        // must count as true.
        if (evaluator.problem().isEmpty())
            return int(v.isTrue());
        problem = evaluator.problem();
        problem += isElif ? " in #elif expression" : " in #if expression";
    }
    // The compiler refuses the line: so does the run, at the directive.
    const int after = index;
    index = directive + 1;
    error(problem.constData());
    index = after;
    return 0;
}

// Copies the rest of the line to out, with macros expanded and "defined" tests answered, and
// leaves index behind the newline. The newline is copied too and marks the end for the evaluator.
void ReflgenPreprocessor::expandConditionLine(ReflgenSymbols &out)
{
    while (index < symbols.size() && !reflgenStopRequested()) {
        const ReflgenSymbol &s = symbols.at(index++);
        switch (s.token) {
        case Identifier: {
            const int line = s.line;
            const int from = out.size();
            expandMacros(&out, this, symbols, index, line, true, ZvSet<ZvByteArray>());
            // With -E, macro bodies keep their blanks; an expression has no use for them.
            int to = from;
            // Closes the gaps in place: to marks the next free slot and i runs ahead, so the order
            // is kept. The symbols 1, blank, +, blank, 2 shrink from five to three. Starting at
            // from leaves earlier output alone. A blank left in would match no operator and end
            // the expression early.
            for (int i = from; i < out.size(); ++i) {
                if (out.at(i).token == Whitespace)
                    continue;
                if (to != i)
                    out[to] = out.at(i);
                ++to;
            }
            if (to != out.size())
                out.resize(to);
            break;
        }
        // The name is taken directly from the line and looked up, never expanded. With X defined
        // as 0, "defined X" is therefore still true.
        case PpDefined: {
            bool parenthesised = false;
            if (index < symbols.size() && symbols.at(index).token == LeftParen) {
                ++index;
                parenthesised = true;
            }
            if (index >= symbols.size() || symbols.at(index).token != Identifier) {
                error();
                return;
            }
            const ReflgenSymbol &name = symbols.at(index++);
            const ReflgenToken value = macroTable.contains(ReflgenMacroName(name)) ? PpTrue : PpFalse;
            // The result keeps the position and length of the name, so a message that quotes this
            // symbol can show what was written.
            out.append(ReflgenSymbol(name.line, value, name.source, name.offset, name.length));
            if (parenthesised && index < symbols.size() && symbols.at(index).token == RightParen)
                ++index;
            break;
        }
        case Newline:
            out.append(s);
            return;
        default:
            out.append(s);
            break;
        }
    }
}

// Expects index inside the conditional, behind its opening directive, and leaves it on the
// matching #endif, not behind it. The #elif and #else lines on the way do not matter. Without a
// match, index ends on the last symbol.
void ReflgenPreprocessor::skipToEndif()
{
    // A depth count instead of recursion: nesting is bounded only by the input.
    const int last = symbols.size() - 1;
    int depth = 0;
    while (index < last) {
        const ReflgenToken t = symbols.at(index).token;
        if (t == PpEndif) {
            if (depth == 0)
                return;
            // Closes a nested conditional; only an #endif met at depth 0 belongs to the one being
            // skipped.
            --depth;
        } else if (t >= PpIf && t <= PpIfndef) {
            ++depth;
        }
        ++index;
    }
}

// Moves to the #elif, #else or #endif that ends the current branch and leaves index on it, so that
// the caller can see which one it is.
bool ReflgenPreprocessor::skipInactiveBranch()
{
    const int last = symbols.size() - 1;
    while (index < last) {
        const ReflgenToken t = symbols.at(index).token;
        if (t == PpElif || t == PpElse || t == PpEndif)
            break;
        // The range test relies on #if, #ifdef and #ifndef lying next to each other in the token
        // enumeration, with no other token between them.
        if (t >= PpIf && t <= PpIfndef) {
            // Steps inside the nested conditional first, because skipToEndif would otherwise count
            // its opening directive as one more level and stop at an outer #endif. The increment
            // after this block then passes the nested #endif, which would else be taken for the
            // end of this branch.
            ++index;
            skipToEndif();
        }
        ++index;
    }
    // False means that the symbols ran out before the branch was closed. Index may then even be
    // one past the last symbol, if a nested conditional was open as well.
    return index < last;
}
