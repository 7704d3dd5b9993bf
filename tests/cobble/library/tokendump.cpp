/*
 * Turns a token stream into indented text, and prints its raw units in hexadecimal. dump hands the
 * units to a Dumper, whose run loop calls item for one token at a time; item reads the token's
 * operands and goes back into itself through block, arguments and expression for nested parts.
 * They share a read position that only moves forward and a flag that the first failure clears,
 * which stops the loops. A malformed stream therefore shows up as a line beginning with "!!" in
 * the text.
 */
#include "tokendump.h"

#include "library/protokens.h"

#include <cstdio>

namespace tokendump {

namespace {

// Refers to the units without owning them, so they must outlive it. One object serves one run,
// since reading uses up the position.
class Dumper
{
public:
    Dumper(const ushort *begin, const ushort *end) : m_pos(begin), m_end(end) {}

    std::string run()
    {
        while (m_pos < m_end && m_ok)
            item();
        return m_out;
    }

private:
    void line(const std::string &text)
    {
        m_out.append(size_t(m_depth) * 2, ' ');
        m_out += text;
        m_out += '\n';
    }
    // Nothing sets m_ok again, so callers test it before going on to a further part. The token
    // being read may still print its own line after this one.
    void fail(const std::string &why)
    {
        line("!! " + why);
        m_ok = false;
    }
    // Has to precede operand reads, as neither read32 nor a plain *m_pos++ checks the end.
    bool need(int units)
    {
        if (m_end - m_pos < units) {
            fail("truncated stream");
            return false;
        }
        return true;
    }
    static std::string hex(uint value, int digits)
    {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%0*x", digits, value);
        return buf;
    }
    // The low half comes first: units 0xB038 and 0x089A give 0x089AB038. Two separate statements
    // fix the order of the reads. The caller must have made sure of two units.
    uint read32()
    {
        const uint lo = *m_pos++;
        const uint hi = *m_pos++;
        return lo | (hi << 16);
    }
    std::string quoted(const ushort *p, int n)
    {
        std::string s = "\"";
        for (int i = 0; i < n; ++i) {
            const ushort c = p[i];
            if (c == '"' || c == '\\') {
                s += '\\';
                s += char(c);
            } else if (c == '\t') {
                s += "\\t";
            } else if (c == '\n') {
                s += "\\n";
            } else if (c == '\r') {
                s += "\\r";
            } else if (c >= 0x20 && c < 0x7f) {
                s += char(c);
            } else if (c < 0x100) {
                s += "\\x" + hex(c, 2);
            } else {
                s += "\\u" + hex(c, 4);
            }
        }
        return s + "\"";
    }
    // length, units
    std::string text()
    {
        if (!need(1))
            return std::string();
        const int n = *m_pos++;
        if (!need(n))
            return std::string();
        const std::string s = quoted(m_pos, n);
        m_pos += n;
        return s;
    }
    // hash, length, units
    std::string hashedName()
    {
        // Two units of hash and one of length; text then checks the length again and the units
        // that follow it.
        if (!need(3))
            return std::string();
        const uint hash = read32();
        const std::string s = text();
        return s + " #" + hex(hash, 8);
    }
    static std::string flags(ushort unit)
    {
        std::string s;
        if (unit & TokWordStart)
            s += " word";
        if (unit & TokInQuotes)
            s += " quoted";
        // A bit that is neither kind nor one of the two known flags is not dropped: all bits
        // outside the kind are then printed in hexadecimal.
        if (unit & ~(TokKindMask | TokWordStart | TokInQuotes))
            s += " flags=" + hex(unit & ~TokKindMask, 4);
        return s;
    }
    // A block of the given length: its items, the last being TokEnd.
    void block(const char *label, uint length)
    {
        line(std::string(label) + "=" + std::to_string(length));
        // An empty block has no TokEnd either, so only its label line is printed.
        if (!length)
            return;
        const ushort *blockEnd = m_pos + length;
        if (blockEnd > m_end) {
            fail("block runs past the end");
            return;
        }
        ++m_depth;
        bool ended = false;
        while (m_ok && m_pos < blockEnd) {
            // Compares the whole unit, so a TokEnd carrying flags does not close the block and is
            // printed by item.
            if (*m_pos == TokEnd) {
                ++m_pos;
                line("end");
                ended = true;
                break;
            }
            item();
        }
        --m_depth;
        // Catches both mismatches: a TokEnd before the stated length is used up, and items that
        // reach or pass that length without one. With length 5 and TokEnd as the fourth unit,
        // m_pos is one short of blockEnd.
        if (m_ok && (!ended || m_pos != blockEnd))
            fail("block length does not match its end");
    }
    // Items until TokFuncTerminator, indented.
    void arguments()
    {
        // Argument lists have no stored length, so only the terminator ends them, and need reports
        // a stream that stops before it. Nested calls recurse through item and consume their own
        // terminators.
        ++m_depth;
        while (m_ok) {
            if (!need(1))
                break;
            const ushort unit = *m_pos;
            if (unit == TokFuncTerminator) {
                ++m_pos;
                // Lowered before printing, so that "end-args" lines up with the call it closes.
                --m_depth;
                line("end-args");
                return;
            }
            if (unit == TokArgSeparator) {
                ++m_pos;
                line("arg-separator");
                continue;
            }
            item();
        }
        --m_depth;
    }
    // Unlike a block, an expression may reach its length without a closing TokValueEnd; only
    // stopping short of the length or running past it is reported.
    void expression(uint length)
    {
        const ushort *exprEnd = m_pos + length;
        if (exprEnd > m_end) {
            fail("expression runs past the end");
            return;
        }
        ++m_depth;
        while (m_ok && m_pos < exprEnd) {
            if (*m_pos == TokValueEnd) {
                ++m_pos;
                line("value-end");
                break;
            }
            item();
        }
        --m_depth;
        if (m_ok && m_pos != exprEnd)
            fail("expression length does not match its end");
    }

    void item()
    {
        const ushort unit = *m_pos++;
        const std::string f = flags(unit);
        switch (unit & TokKindMask) {
        case TokEnd:
            line("end" + f);
            break;
        case TokLineMarker:
            if (need(1))
                line("line " + std::to_string(*m_pos++) + f);
            break;
        case TokSetOp:
        case TokAddOp:
        case TokAddUniqueOp:
        case TokSubtractOp:
        case TokSubstituteOp: {
            // Indexed by the distance from TokSetOp, so the five operator kinds must have
            // consecutive values in this order.
            static const char *const names[] = { "set", "add", "add-unique", "subtract", "substitute" };
            if (need(1))
                line(std::string(names[(unit & TokKindMask) - TokSetOp]) + " hint=" + std::to_string(*m_pos++) + f);
            break;
        }
        case TokValueEnd:
            line("value-end" + f);
            break;
        case TokText: {
            const std::string t = text();
            line("text " + t + f);
            break;
        }
        case TokHashedText: {
            const std::string t = hashedName();
            line("hashed " + t + f);
            break;
        }
        case TokVarRef: {
            const std::string t = hashedName();
            line("var " + t + f);
            break;
        }
        case TokPropertyRef: {
            const std::string t = hashedName();
            line("property " + t + f);
            break;
        }
        case TokEnvRef: {
            const std::string t = text();
            line("env " + t + f);
            break;
        }
        case TokFuncRef: {
            const std::string t = hashedName();
            line("call " + t + f);
            // If the name could not be read, m_ok is already false and this prints nothing.
            arguments();
            break;
        }
        // arguments takes plain separators itself; one arrives here only with flags set or outside
        // an argument list.
        case TokArgSeparator:
            line("arg-separator" + f);
            break;
        case TokFuncTerminator:
            line("end-args" + f);
            break;
        case TokCond:
            line("cond" + f);
            break;
        case TokTestInvoke:
            line("test" + f);
            arguments();
            break;
        case TokReturnStmt:
            line("return" + f);
            break;
        case TokBreakStmt:
            line("break" + f);
            break;
        case TokNextStmt:
            line("next" + f);
            break;
        case TokInvert:
            line("not" + f);
            break;
        case TokAndOp:
            line("and" + f);
            break;
        case TokOrOp:
            line("or" + f);
            break;
        case TokIfElse:
            line("if-else" + f);
            if (!need(2))
                break;
            block("then", read32());
            // Both lengths are part of the stream, so a missing else branch prints as "else=0".
            // Testing m_ok first avoids a second error line after a failed then block.
            if (m_ok && need(2))
                block("else", read32());
            break;
        // Read in stream order: name, expression length, expression, body length, body.
        case TokLoop: {
            const std::string name = hashedName();
            if (!m_ok || !need(2))
                break;
            const uint length = read32();
            line("loop " + name + " expr=" + std::to_string(length) + f);
            expression(length);
            if (m_ok && need(2))
                block("body", read32());
            break;
        }
        case TokTestFunctionDef:
        case TokReplaceFunctionDef: {
            const std::string name = hashedName();
            line(std::string((unit & TokKindMask) == TokTestFunctionDef ? "define-test " : "define-replace ")
                 + name + f);
            if (m_ok && need(2))
                block("body", read32());
            break;
        }
        case TokOuterScope:
            line("outer-scope" + f);
            if (need(2))
                block("body", read32());
            break;
        default:
            // The number of operands of an unknown kind cannot be known, so there is no place to
            // resume and the dump stops.
            fail("unknown token " + hex(unit, 4));
            break;
        }
    }

    // Next unit to read.
    const ushort *m_pos;
    const ushort *m_end;
    std::string m_out;
    int m_depth = 0;
    bool m_ok = true;
};

} // namespace

std::string dump(const ZvString &tokens)
{
    const ushort *begin = reinterpret_cast<const ushort *>(tokens.constData());
    return Dumper(begin, begin + tokens.size()).run();
}

// Four upper-case digits per unit with blanks between them only: units 1 and 0xE9 give "0001
// 00E9". The buffer needs six characters, counting the blank and the terminator.
std::string hexUnits(const ZvString &tokens)
{
    std::string s;
    for (int i = 0; i < tokens.size(); ++i) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%s%04X", i ? " " : "", tokens.at(i).unicode());
        s += buf;
    }
    return s;
}

} // namespace tokendump
