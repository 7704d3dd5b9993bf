// Parses arbitrary bytes in every grammar and checks that the token text is
// well formed whatever the errors: every block length lands on its TokEnd,
// every argument list is closed, every value ends with TokValueEnd.
#include "library/cobblefilestore.h"
#include "library/cobbleparser.h"
#include "library/protokens.h"

#include <cstddef>
#include <cstdint>

namespace {

class NullHandler : public CobbleParserHandler
{
public:
    // The parser may report whatever it likes about broken input, so a message alone is no
    // failure. Only one whose category bits rank below CategoryWarning, or one without text, stops
    // the run.
    void message(int type, const ZvString &text, const ZvString &, int) override
    {
        if ((type & CategoryMask) < CategoryWarning || text.isEmpty())
            __builtin_trap();
    }
};

// Unlike assert, this stays active when NDEBUG is defined.
void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Two bounds are in play: end closes the whole token text, while the limit passed around closes
// the innermost block or loop expression. A step past a limit but inside end is caught later, by
// the next p < limit check or by the final check in statements().
struct Walker
{
    const ushort *end;

    // The last header unit holds the text length, and the units before it are skipped unread. With
    // a header of 3 and a length of 4, p moves by 7.
    void skipText(const ushort *&p, int header)
    {
        check(end - p >= header);
        const int n = p[header - 1];
        p += header;
        check(end - p >= n);
        p += n;
    }

    // The low unit comes first: 0x0002, 0x0001 reads as 65538.
    uint read32(const ushort *&p)
    {
        check(end - p >= 2);
        const uint v = uint(p[0]) | (uint(p[1]) << 16);
        p += 2;
        return v;
    }

    // Steps over one expression item whose kind unit was just read; false for
    // any other kind.
    bool item(ushort unit, const ushort *&p, const ushort *limit)
    {
        switch (unit & TokKindMask) {
        case TokLineMarker:
            check(p < limit);
            ++p;
            return true;
        case TokText:
        case TokEnvRef:
            skipText(p, 1);
            return true;
        case TokHashedText:
        case TokVarRef:
        case TokPropertyRef:
            skipText(p, 3);
            return true;
        case TokFuncRef:
            skipText(p, 3);
            arguments(p, limit);
            return true;
        default:
            return false;
        }
    }

    // Expression items up to one of the stop units, which is consumed.
    ushort expression(const ushort *&p, const ushort *limit)
    {
        // The stop unit is returned unmasked, so callers comparing it with TokValueEnd or
        // TokFuncTerminator also reject one that carries extra bits.
        for (;;) {
            check(p < limit);
            const ushort unit = *p++;
            switch (unit & TokKindMask) {
            case TokValueEnd:
            case TokArgSeparator:
            case TokFuncTerminator:
                return unit;
            default:
                check(item(unit, p, limit));
            }
        }
    }

    void arguments(const ushort *&p, const ushort *limit)
    {
        while (expression(p, limit) != TokFuncTerminator) {
        }
    }

    // Length 0 means no block at all, not even a TokEnd. Otherwise the length counts the TokEnd:
    // for 3, two units are walked and the third is stepped over, and 1 is an empty body.
    void block(const ushort *&p)
    {
        const uint length = read32(p);
        if (!length)
            return;
        check(uint(end - p) >= length);
        const ushort *blockEnd = p + length;
        check(blockEnd[-1] == TokEnd);
        statements(p, blockEnd - 1);
        check(p == blockEnd - 1);
        ++p;
    }

    void statements(const ushort *&p, const ushort *limit)
    {
        while (p < limit) {
            const ushort unit = *p++;
            // Items go first because names and literals also stand between statements; only other
            // kinds reach the switch.
            if (item(unit, p, limit))
                continue;
            switch (unit & TokKindMask) {
            case TokSetOp:
            case TokAddOp:
            case TokAddUniqueOp:
            case TokSubtractOp:
            case TokSubstituteOp:
                // One unit sits between the operator and its value and is skipped unread.
                check(p < limit);
                ++p;
                check(expression(p, limit) == TokValueEnd);
                break;
            case TokTestInvoke:
                arguments(p, limit);
                break;
            case TokValueEnd:
            case TokCond:
            case TokReturnStmt:
            case TokBreakStmt:
            case TokNextStmt:
            case TokInvert:
            case TokAndOp:
            case TokOrOp:
                break;
            case TokIfElse:
                block(p);
                block(p);
                break;
            case TokLoop: {
                skipText(p, 3);
                const uint length = read32(p);
                // Unlike a block, the loop expression may not have length 0, since its own
                // TokValueEnd is counted.
                check(length && uint(limit - p) >= length);
                const ushort *exprEnd = p + length;
                check(expression(p, exprEnd) == TokValueEnd && p == exprEnd);
                block(p);
                break;
            }
            case TokTestFunctionDef:
            case TokReplaceFunctionDef:
                skipText(p, 3);
                block(p);
                break;
            case TokOuterScope:
                block(p);
                break;
            default:
                check(false);
            }
        }
        // The loop also ends when p has overshot, so this must test for equality.
        check(p == limit);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // Built once and reused by later inputs; the parser comes last, so it is destroyed before the
    // store and handler it points to.
    static CobbleFileStore store;
    static NullHandler handler;
    static CobbleParser parser(nullptr, &store, &handler);

    // Byte 0x16, for example, gives grammar 1 (22 % 3), line -1 (index 1) and the long name (bit
    // 0x10).
    static const int lines[] = { 1, -1, 65535, 7 };
    const CobbleParser::ParseGrammar grammar = CobbleParser::ParseGrammar(data[0] % 3);
    const int line = lines[(data[0] >> 2) & 3];
    // A long file name now and then, for the _FILE_ expansion.
    const ZvString name = (data[0] & 0x10) ? ZvString(700, ZvChar('n')) : ZvString::fromLatin1("fuzz.pro");
    const ZvString text = ZvString::fromLatin1(reinterpret_cast<const char *>(data + 1), int(size - 1));

    ProParsedFile *file = parser.parseText(ZvStringRef(&text), 0, name, line, grammar);
    const ZvString &tokens = file->tokens();
    const ushort *begin = reinterpret_cast<const ushort *>(tokens.constData());
    Walker walker{ begin + tokens.size() };
    walker.statements(begin, begin + tokens.size());
    // The walk reads straight from the file's token string, so the reference is dropped only
    // afterwards.
    file->deref();
    return 0;
}
