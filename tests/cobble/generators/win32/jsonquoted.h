#pragma once

#include "text/zvstring.h"

#include <cstdio>
#include <string>

// A text as a JSON string literal (UTF-8, control characters as \u escapes),
// for the model dumps the project-writer tests compare.
inline std::string zvJsonQuoted(const ZvString &s)
{
    std::string out = "\"";
    const ZvByteArray utf8 = s.toUtf8();
    for (unsigned char c : std::string(utf8.constData(), size_t(utf8.size()))) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
            continue;
        }
        out += char(c);
    }
    return out + "\"";
}
