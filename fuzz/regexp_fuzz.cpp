// The expression compiler in every syntax and the matcher, on one input:
// byte 0 picks the syntax, case sensitivity and minimal flag, then the
// pattern runs up to the first zero byte and the text is the rest.
//
// One input must stay well under a second in the instrumented build, where
// a matching step costs about a hundred times what it costs in the release
// build. Matching work grows with the automaton (which counted repetition
// can make large from a short pattern) times the text, and this input makes
// a few dozen runs (the replace and the split search again after each
// match), so the pattern and the text are cut to a few hundred bytes, and
// the engine's bounds are lowered: a sixteenth of the automaton size and
// transitions (compiling near the full bounds takes seconds there), and
// 2^16 steps for a run with back-references (the only runs on a budget)
// instead of one that grows with the text.
#include "text/zvregexp.h"
#include "text/zvregexp_p.h"
#include "text/zvstringlist.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr size_t MaxPatternBytes = 128;
constexpr size_t MaxTextBytes = 256;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    VelaPrivate::regExpLimits.automatonSize = VelaRegExp::MaxAutomatonSize / 16;
    VelaPrivate::regExpLimits.transitions = VelaRegExp::MaxTransitions / 16;
    VelaPrivate::regExpLimits.matchSteps = zvint64(1) << 16;
    const uint8_t mode = data[0];
    const char *rest = reinterpret_cast<const char *>(data + 1);
    const size_t restSize = size - 1;
    const void *zero = std::memchr(rest, 0, restSize);
    const size_t patternSize = zero ? size_t(static_cast<const char *>(zero) - rest) : restSize;
    const size_t textSize = zero ? restSize - patternSize - 1 : 0;
    const ZvString pattern = ZvString::fromUtf8(rest, int(patternSize < MaxPatternBytes ? patternSize : MaxPatternBytes));
    const ZvString text = zero ? ZvString::fromUtf8(rest + patternSize + 1,
                                                    int(textSize < MaxTextBytes ? textSize : MaxTextBytes))
                               : ZvString();

    ZvRegExp rx(pattern, (mode & 8) ? Vela::CaseInsensitive : Vela::CaseSensitive,
                ZvRegExp::PatternSyntax((mode & 7) % 6));
    rx.setMinimal((mode & 16) != 0);
    const int pos = rx.indexIn(text, (mode >> 5) & 3, ZvRegExp::CaretRule((mode >> 7) & 1));
    (void)rx.capturedTexts();
    if (pos >= 0 && rx.matchedLength() < 0)
        __builtin_trap();
    rx.exactMatch(text);
    (void)rx.cap(1);
    ZvString copy = text;
    copy.replace(rx, ZvString::fromUtf8("<\\1>"));
    (void)text.split(rx);
    return 0;
}
