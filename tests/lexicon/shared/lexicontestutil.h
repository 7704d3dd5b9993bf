// Small builders shared by the catalog tests.
#ifndef LEXICONTESTUTIL_H
#define LEXICONTESTUTIL_H

#include "catalogmessage.h"

#include <string>

// Each byte becomes one character, so text beyond Latin-1 cannot be given this way.
inline ZvString zs(const char *latin1)
{
    return ZvString::fromLatin1(latin1);
}

// Gives UTF-8, which can be compared with and joined to plain literals.
inline std::string str(const ZvString &s)
{
    const ZvByteArray bytes = s.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

inline CatalogMessage makeMessage(const char *context, const char *source, const char *comment = "",
                                  const char *file = "", int line = -1)
{
    return CatalogMessage(zs(context), zs(source), zs(comment), ZvString(), zs(file), line, ZvStringList());
}

// Works on its own copy, so the caller's message keeps its id.
inline CatalogMessage withId(CatalogMessage message, const char *id)
{
    message.setId(zs(id));
    return message;
}

#endif // LEXICONTESTUTIL_H
