// ZvStringMatcher: one UTF-16 pattern searched for repeatedly (text replace
// and the expression engine's literal prefixes), with the Boyer-Moore skip
// table built once over at most the last 255 pattern units.
#ifndef ZVSTRINGMATCHER_H
#define ZVSTRINGMATCHER_H

#include "global/zvglobal.h"
#include "zvchar.h"
#include "zvstring.h"

class ZvStringMatcher
{
public:
    // Over the caller's units, which must outlive the matcher; nothing is copied.
    ZvStringMatcher(const ZvChar *uc, int len, Vela::CaseSensitivity cs = Vela::CaseSensitive);

    // First index >= max(from, 0) of the pattern in str[0, length), else -1.
    int indexIn(const ZvChar *str, int length, int from = 0) const;

    Vela::CaseSensitivity caseSensitivity() const noexcept { return m_caseSensitivity; }

private:
    [[maybe_unused]] void *d_ptr = nullptr; // reserved: keeps the layout
    ZvString m_pattern;
    Vela::CaseSensitivity m_caseSensitivity;
    uchar m_skipTable[256];
    const ZvChar *m_patternUnits;
    int m_patternLength;
};

namespace VelaPrivate {
// The skip table over the last min(len, 255) units of the pattern (folded
// when case-insensitive): each entry the distance from the pattern's end.
void bmInitSkipTable(const ZvChar *pattern, int len, uchar *skiptable, Vela::CaseSensitivity cs) noexcept;
// Boyer-Moore search of pattern in text from max(from, 0); pattern not empty.
int bmFind(const ZvChar *text, int length, int from, const ZvChar *pattern, int plen,
           const uchar *skiptable, Vela::CaseSensitivity cs) noexcept;
} // namespace VelaPrivate

#endif // ZVSTRINGMATCHER_H
