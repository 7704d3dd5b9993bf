// Unicode normalisation on UTF-16 units: quick check, decomposition, canonical
// reordering and canonical composition (UAX #15), with Hangul done arithmetically.
#include "zvnormalization_p.h"

#include "zvchar.h"
#include "zvunicodetables_p.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace ZvUnicodeTables;

namespace {

// Hangul syllable arithmetic of the Unicode Standard.
constexpr char32_t SBase = 0xac00;
constexpr char32_t LBase = 0x1100;
constexpr char32_t VBase = 0x1161;
constexpr char32_t TBase = 0x11a7;
constexpr char32_t LCount = 19;
constexpr char32_t VCount = 21;
constexpr char32_t TCount = 28;
constexpr char32_t NCount = VCount * TCount;
constexpr char32_t SCount = LCount * NCount;

struct CodePoint
{
    char32_t value;
    int length; // in units
};

// The code point at pos; a high surrogate followed by a low one is one code
// point, any other surrogate stands alone.
inline CodePoint codePointAt(const char16_t *units, int pos, int size) noexcept
{
    const char16_t unit = units[pos];
    if (ZvChar::isHighSurrogate(unit) && pos + 1 < size && ZvChar::isLowSurrogate(units[pos + 1]))
        return {ZvChar::surrogateToUcs4(unit, units[pos + 1]), 2};
    return {unit, 1};
}

inline int combiningClass(char32_t c) noexcept
{
    return unicodeProperties(c)->combiningClass();
}

// Walks backwards from the end to stable; a code point with a decomposition of
// the wanted kind is replaced by its units, which are then examined in turn.
// The units before the walk position act as a stack, so that a replacement
// does not move the rest of the text: the finished units collect in reverse.
void decompose(std::u16string &units, int form, int stable)
{
    const bool compatibility = form == FormKD || form == FormKC;
    std::u16string finishedReversed;
    while (int(units.size()) > stable) {
        int pos = int(units.size()) - 1;
        char32_t c = units[pos];
        int length = 1;
        if (ZvChar::isLowSurrogate(c) && pos > stable && ZvChar::isHighSurrogate(units[pos - 1])) {
            --pos;
            c = ZvChar::surrogateToUcs4(units[pos], units[pos + 1]);
            length = 2;
        }

        if (c - SBase < SCount) {
            const char32_t index = c - SBase;
            units.resize(pos);
            units.push_back(char16_t(LBase + index / NCount));
            units.push_back(char16_t(VBase + (index % NCount) / TCount));
            if (index % TCount != 0)
                units.push_back(char16_t(TBase + index % TCount));
            continue;
        }
        const zvuint16 *entry = decompositionEntry(c);
        if (entry && (compatibility || (entry[0] & 0xff) == Canonical)) {
            units.resize(pos);
            units.append(entry + 1, entry + 1 + (entry[0] >> 8));
            continue;
        }

        finishedReversed.push_back(units[pos + length - 1]);
        if (length == 2)
            finishedReversed.push_back(units[pos]);
        units.resize(pos);
    }
    units.append(finishedReversed.rbegin(), finishedReversed.rend());
}

// Canonical ordering: every run of characters with a non-zero combining class
// is sorted by class, equal classes keeping their order.
void reorder(std::u16string &units, int stable)
{
    char16_t *data = units.data();
    const int size = int(units.size());
    std::vector<std::pair<int, char32_t>> run;
    int pos = stable;
    while (pos < size) {
        CodePoint cp = codePointAt(data, pos, size);
        if (combiningClass(cp.value) == 0) {
            pos += cp.length;
            continue;
        }
        const int runStart = pos;
        bool sorted = true;
        int lastClass = 0;
        while (pos < size) {
            cp = codePointAt(data, pos, size);
            const int k = combiningClass(cp.value);
            if (k == 0)
                break;
            if (k < lastClass)
                sorted = false;
            lastClass = k;
            pos += cp.length;
        }
        if (sorted)
            continue;

        run.clear();
        for (int i = runStart; i < pos;) {
            cp = codePointAt(data, i, size);
            run.emplace_back(combiningClass(cp.value), cp.value);
            i += cp.length;
        }
        std::stable_sort(run.begin(), run.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        int out = runStart;
        for (const auto &[k, c] : run) {
            if (ZvChar::requiresSurrogates(c)) {
                data[out++] = char16_t(ZvChar::highSurrogate(c));
                data[out++] = char16_t(ZvChar::lowSurrogate(c));
            } else {
                data[out++] = char16_t(c);
            }
        }
    }
}

char32_t composeHangul(char32_t first, char32_t second) noexcept
{
    if (first - LBase < LCount && second - VBase < VCount)
        return SBase + ((first - LBase) * VCount + (second - VBase)) * TCount;
    if (first - SBase < SCount && (first - SBase) % TCount == 0 && second - TBase - 1 < TCount - 1)
        return first + (second - TBase);
    return 0;
}

// Canonical composition from stable on. A composed character replaces its
// starter and the combined character is dropped; the text is compacted as the
// walk goes, so "the position right after the starter" is taken in the
// compacted text.
void compose(std::u16string &units, int stable)
{
    char16_t *data = units.data();
    const int size = int(units.size());
    int starter = -1; // in the compacted text
    char32_t starterChar = 0;
    int afterStarter = -1;
    int lastClass = 255;
    int out = stable;
    int pos = stable;
    while (pos < size) {
        const CodePoint cp = codePointAt(data, pos, size);
        const int k = combiningClass(cp.value);
        if (starter >= 0 && (out == afterStarter || k > lastClass)) {
            char32_t composed = composeHangul(starterChar, cp.value);
            if (!composed)
                composed = composition(starterChar, cp.value);
            if (composed) {
                const int oldLength = ZvChar::requiresSurrogates(starterChar) ? 2 : 1;
                const int newLength = ZvChar::requiresSurrogates(composed) ? 2 : 1;
                if (newLength != oldLength) {
                    // Shifts the units written after the starter; a longer starter
                    // takes the room of the dropped character (out < pos + length).
                    if (newLength > oldLength)
                        std::copy_backward(data + starter + oldLength, data + out, data + out + 1);
                    else
                        std::copy(data + starter + oldLength, data + out, data + starter + newLength);
                    out += newLength - oldLength;
                    afterStarter += newLength - oldLength;
                }
                if (newLength == 2) {
                    data[starter] = char16_t(ZvChar::highSurrogate(composed));
                    data[starter + 1] = char16_t(ZvChar::lowSurrogate(composed));
                } else {
                    data[starter] = char16_t(composed);
                }
                starterChar = composed;
                pos += cp.length;
                continue;
            }
        }
        if (k == 0) {
            starter = out;
            starterChar = cp.value;
            afterStarter = out + cp.length;
        }
        lastClass = k;
        for (int i = 0; i < cp.length; ++i)
            data[out++] = data[pos++];
    }
    units.resize(out);
}

} // namespace

namespace ZvUnicodeTables {

char32_t composition(char32_t first, char32_t second) noexcept
{
    zvuint16 index;
    if (second < 0x3100)
        index = compositionTrie[compositionTrie[second >> 5] + (second & 31)];
    else if (second < 0x12000)
        index = compositionTrie[compositionTrie[392 + ((second - 0x3100) >> 8)] + (second & 255)];
    else
        return 0;
    if (index == NoEntry)
        return 0;

    const zvuint16 *entry = compositionMap + index;
    const int count = entry[0];
    const zvuint16 *pairs = entry + 1;
    // Pairs are sorted by their first character: single units in the BMP,
    // surrogate pairs (four units a pair) for second characters above it.
    const bool supplementary = ZvChar::requiresSurrogates(second);
    const int stride = supplementary ? 4 : 2;
    int low = 0;
    int high = count - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const zvuint16 *pair = pairs + middle * stride;
        const char32_t candidate = supplementary ? ZvChar::surrogateToUcs4(pair[0], pair[1]) : pair[0];
        if (candidate == first)
            return supplementary ? ZvChar::surrogateToUcs4(pair[2], pair[3]) : pair[1];
        if (candidate < first)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return 0;
}

} // namespace ZvUnicodeTables

int vela_normalization_quick_check_start(const char16_t *units, int length, int form, int from)
{
    int first = from;
    while (first < length && units[first] < 0x80)
        ++first;
    if (first >= length)
        return -1;
    // Start on the unit before the first non-ASCII one: it may combine with it.
    const int start = std::max(from, first - 1);

    int end = length;
    while (end > start && ZvChar::isHighSurrogate(units[end - 1]))
        --end;

    int lastStable = start;
    int lastClass = 0;
    int pos = start;
    while (pos < end) {
        const char16_t unit = units[pos];
        if (unit < 0x80
            || (ZvChar::isHighSurrogate(unit) && !(pos + 1 < end && ZvChar::isLowSurrogate(units[pos + 1])))) {
            lastStable = pos;
            lastClass = 0;
            ++pos;
            continue;
        }
        const CodePoint cp = codePointAt(units, pos, end);
        const Properties *properties = unicodeProperties(cp.value);
        const int k = properties->combiningClass();
        if ((k != 0 && k < lastClass) || properties->quickCheck(form) != QuickCheckYes)
            return lastStable;
        lastClass = k;
        if (k == 0)
            lastStable = pos;
        pos += cp.length;
    }
    return -1;
}

void vela_normalize_from(std::u16string &units, int form, int stable)
{
    decompose(units, form, stable);
    reorder(units, stable);
    if (form == FormC || form == FormKC)
        compose(units, stable);
}

bool vela_normalize_units(std::u16string &units, int form, int from)
{
    const int stable = vela_normalization_quick_check_start(units.data(), int(units.size()), form, from);
    if (stable < 0)
        return false;
    vela_normalize_from(units, form, stable);
    return true;
}
