// ZvStringIterator: walks UTF-16 units code point by code point. A high
// surrogate followed by a low one is one code point; any other surrogate
// stands for itself. Callers check hasNext()/hasPrevious() first: walking past
// either end is a programming error.
#ifndef ZVSTRINGITERATOR_P_H
#define ZVSTRINGITERATOR_P_H

#include "global/zvglobal.h"
#include "zvchar.h"

class ZvStringIterator
{
public:
    ZvStringIterator(const ZvChar *begin, const ZvChar *end) noexcept : i(begin), pos(begin), e(end) {}
    ZvStringIterator(const ZvChar *begin, int idx, const ZvChar *end) noexcept
        : i(begin), pos(begin + idx), e(end)
    {
    }

    const ZvChar *position() const noexcept { return pos; }
    int index() const noexcept { return int(pos - i); }

    bool hasNext() const noexcept { return pos < e; }
    bool hasPrevious() const noexcept { return pos > i; }

    // The code point at the position; the position moves past it.
    uint nextUnchecked() noexcept
    {
        ZV_ASSERT_X(hasNext(), "uint ZvStringIterator::nextUnchecked()", "iterator hasn't a next item");
        const ushort cur = (pos++)->unicode();
        if (ZV_UNLIKELY(ZvChar::isHighSurrogate(cur)) && pos < e && pos->isLowSurrogate())
            return ZvChar::surrogateToUcs4(cur, (pos++)->unicode());
        return cur;
    }

    // Moves the position back over one code point.
    void recedeUnchecked() noexcept
    {
        ZV_ASSERT_X(hasPrevious(), "void ZvStringIterator::recedeUnchecked()", "iterator hasn't a previous item");
        --pos;
        if (ZV_UNLIKELY(pos->isLowSurrogate()) && pos > i && pos[-1].isHighSurrogate())
            --pos;
    }

private:
    const ZvChar *i;
    const ZvChar *pos;
    const ZvChar *e;
};

#endif // ZVSTRINGITERATOR_P_H
