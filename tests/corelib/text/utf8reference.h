// An independent UTF-8 decoder for the tests and the fuzz harness to check
// the library's decoder against.
#ifndef UTF8REFERENCE_H
#define UTF8REFERENCE_H

#include <cstddef>
#include <string>

// An independent decoder after the table of well-formed byte sequences:
// anything that does not start a complete well-formed sequence is one U+FFFD
// for its first byte.
inline std::u16string referenceDecodeUtf8(const unsigned char *b, size_t n, bool skipMark = true)
{
    std::u16string out;
    size_t i = 0;
    if (skipMark && n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        i = 3;
    auto in = [&](size_t k, unsigned lo, unsigned hi) { return i + k < n && b[i + k] >= lo && b[i + k] <= hi; };
    while (i < n) {
        const unsigned c = b[i];
        int len = 0;
        if (c < 0x80)
            len = 1;
        else if (c >= 0xC2 && c <= 0xDF)
            len = in(1, 0x80, 0xBF) ? 2 : 0;
        else if (c == 0xE0)
            len = in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
        else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
            len = in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
        else if (c == 0xED)
            len = in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
        else if (c == 0xF0)
            len = in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        else if (c >= 0xF1 && c <= 0xF3)
            len = in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        else if (c == 0xF4)
            len = in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        if (len == 0) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : (c & (0xFF >> (len + 1)));
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) | (b[i + k] & 0x3F);
        if (cp >= 0x10000) {
            out.push_back(char16_t(0xD7C0 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += size_t(len);
    }
    return out;
}

#endif // UTF8REFERENCE_H
