// Escape sequences of C++ literals, read once for the conditions, the
// literal joiner and the string table.
#include "reflgenescapes.h"

#include "text/zvascii_p.h"

namespace {

bool isOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

// The length of the UTF-8 sequence whose lead byte is c, 1 for a byte that
// leads none.
int sequenceLength(uchar c)
{
    // 0xc0 and 0xc1 could only lead overlong forms, and bytes above 0xf4 would go past U+10FFFF,
    // so they count as single bytes, as stray continuation bytes do.
    if (c >= 0xc2 && c <= 0xdf)
        return 2;
    if (c >= 0xe0 && c <= 0xef)
        return 3;
    if (c >= 0xf0 && c <= 0xf4)
        return 4;
    return 1;
}

int utf8Length(zvuint64 codePoint)
{
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

} // namespace

ReflgenLiteralCharacter reflgenLiteralCharacter(const char *text, int length, int i)
{
    ReflgenLiteralCharacter c;
    const uchar first = uchar(text[i]);
    // A backslash with nothing after it takes this branch too, so text[i + 1] below is read only
    // when it exists.
    if (first != '\\' || i + 1 >= length) {
        // Written: a whole UTF-8 sequence is one character.
        c.value = first;
        const int n = sequenceLength(first);
        int k = 1;
        while (k < n && i + k < length && (uchar(text[i + k]) & 0xc0) == 0x80)
            ++k;
        // A sequence cut short by the end or by a byte that is no continuation keeps length 1 and
        // its lead byte as the value: 0xe2 0x82 'a' gives 0xe2, and a caller that moves on by
        // length reads 0x82 on its own.
        if (k == n && n > 1) {
            c.length = n;
            // The mask strips the length marker from the lead byte: 0xc3 0xa9 gives 0x03, then
            // 0x03 << 6 | 0x29 = 0xe9.
            c.value = first & (n == 2 ? 0x1f : n == 3 ? 0x0f : 0x07);
            for (k = 1; k < n; ++k)
                c.value = (c.value << 6) | (uchar(text[i + k]) & 0x3f);
        }
        return c;
    }
    const char e = text[i + 1];
    int j = i + 2;
    if (isOctalDigit(e)) {
        c.kind = ReflgenLiteralCharacter::Octal;
        c.value = zvuint64(e - '0');
        // Three digits at most: \1012 stops at j = i + 4 with the value 65 and length 4, and the 2
        // is the next character.
        while (j < length && j < i + 4 && isOctalDigit(text[j]))
            c.value = c.value * 8 + zvuint64(text[j++] - '0');
    } else if (e == 'x' || e == 'u' || e == 'U') {
        // \x takes every digit; a universal character name four or eight.
        c.kind = e == 'x' ? ReflgenLiteralCharacter::Hex : ReflgenLiteralCharacter::Universal;
        const int last = e == 'x' ? length : e == 'u' ? i + 6 : i + 10;
        while (j < length && j < last && VelaPrivate::hexDigitValue(text[j]) >= 0)
            c.value = (c.value << 4) | zvuint64(VelaPrivate::hexDigitValue(text[j++]));
    } else {
        c.kind = ReflgenLiteralCharacter::Simple;
        switch (e) {
        case 'n': c.value = '\n'; break;
        case 't': c.value = '\t'; break;
        case 'r': c.value = '\r'; break;
        case 'v': c.value = '\v'; break;
        case 'f': c.value = '\f'; break;
        case 'b': c.value = '\b'; break;
        case 'a': c.value = '\a'; break;
        case 'e':
        case 'E': c.value = 0x1b; break; // the compiler's escape character
        default: c.value = uchar(e); break; // \\ \' \" \? and the rest stand for themselves
        }
    }
    c.length = j - i;
    return c;
}

int ReflgenLiteralCharacter::stored(const char *at, uchar *out) const
{
    if (kind == Written) {
        for (int k = 0; out && k < length; ++k)
            out[k] = uchar(at[k]);
        return length;
    }
    // One byte, whatever the number: \x141 has the value 0x141 and stores 0x41.
    if (kind != Universal) {
        if (out)
            out[0] = uchar(value);
        return 1;
    }
    const int n = utf8Length(value);
    if (out) {
        if (n == 1) {
            out[0] = uchar(value);
        } else {
            static const uchar leads[] = { 0, 0, 0xc0, 0xe0, 0xf0 };
            // Continuation bytes are filled from the last, six bits each: U+20AC gives 0xac, then
            // 0x82, and the lead byte below becomes 0xe0 | 0x2 = 0xe2.
            for (int k = n - 1; k > 0; --k)
                out[k] = uchar(0x80 | ((value >> (6 * (n - 1 - k))) & 0x3f));
            out[0] = uchar(leads[n] | (value >> (6 * (n - 1))));
        }
    }
    return n;
}

bool ReflgenLiteralCharacter::continuedBy(char c) const
{
    if (kind == Octal)
        return length < 4 && isOctalDigit(c);
    return kind == Hex && VelaPrivate::hexDigitValue(c) >= 0;
}
