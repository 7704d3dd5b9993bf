// The expression compiler in every syntax and the matcher, on one input:
// byte 0 picks the syntax, case sensitivity and minimal flag, then the
// pattern runs up to the first zero byte and the text is the rest.
#include "text/zvregexp.h"
#include "text/zvstringlist.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    const uint8_t mode = data[0];
    const char *rest = reinterpret_cast<const char *>(data + 1);
    const size_t restSize = size - 1;
    const void *zero = std::memchr(rest, 0, restSize);
    const size_t patternSize = zero ? size_t(static_cast<const char *>(zero) - rest) : restSize;
    const ZvString pattern = ZvString::fromUtf8(rest, int(patternSize));
    const ZvString text = zero ? ZvString::fromUtf8(rest + patternSize + 1, int(restSize - patternSize - 1))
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
