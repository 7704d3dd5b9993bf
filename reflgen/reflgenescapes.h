// The characters of a literal's text between its quotes, read as the
// compiler reads them. One reader serves every place that needs them: the
// value of a character literal in #if, the bytes a string stores, and
// whether a joined literal's text ends inside an escape that a digit would
// continue.
#ifndef REFLGENESCAPES_H
#define REFLGENESCAPES_H

#include "global/zvglobal.h"

// One character of a literal's text: as written, or an escape sequence.
struct ReflgenLiteralCharacter
{
    enum Kind {
        Written,  // as written: its UTF-8 bytes, or one byte that starts none
        Simple,   // a backslash and one character (\n, \\, \q)
        Octal,    // a backslash and one to three octal digits
        Hex,      // \x and every hexadecimal digit after it
        Universal // \u and four, or \U and eight, hexadecimal digits
    };
    Kind kind = Written;
    int length = 1; // its bytes in the text
    // The code point (Written, Universal), the character (Simple) or the
    // number (Octal, Hex; a long one wraps).
    zvuint64 value = 0;

    // The bytes a narrow literal stores for it (a universal character name
    // as UTF-8), at most 4, copied to out unless it is null; at is where
    // the character starts in the text.
    int stored(const char *at, uchar *out = nullptr) const;
    // Whether c, standing right after it, would continue it: an octal
    // escape of fewer than three digits and an octal digit, a hexadecimal
    // escape and a hexadecimal digit.
    bool continuedBy(char c) const;
};

// The character that starts at i of text (length bytes, i < length).
ReflgenLiteralCharacter reflgenLiteralCharacter(const char *text, int length, int i);

#endif
