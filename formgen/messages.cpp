/*
 * Fills numbered placeholders into message texts and writes texts to standard error exactly as
 * given, so a caller supplies its own line break.
 */
#include "messages.h"

#include <cstdio>

ZvString formgenMessage(const char *pattern, std::initializer_list<ZvString> values)
{
    ZvString result;
    for (const char *at = pattern; *at; ++at) {
        // With two values, "%3" fails the size test and stays as written.
        if (at[0] == '%' && at[1] >= '1' && at[1] <= '9' && size_t(at[1] - '1') < values.size()) {
            result += values.begin()[at[1] - '1'];
            ++at;
        } else {
            result += ZvChar::fromLatin1(*at);
        }
    }
    return result;
}

void printFormgenError(const ZvString &text)
{
    const ZvByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}
