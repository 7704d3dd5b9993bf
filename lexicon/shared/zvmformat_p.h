// The compact binary catalog: its string hash and the builder that squeezes
// byte-level messages into the file's blocks.
#ifndef ZVMFORMAT_P_H
#define ZVMFORMAT_P_H

#include "text/zvbytearray.h"
#include "text/zvstringlist.h"
#include "tools/zvmap.h"

class CatalogMessage;
class ZvIODevice;

uint zvmStringHash(const ZvByteArray &bytes);

// Context, source text and comment as UTF-8; the translations ride along
// and take no part in the order.
struct ByteCatalogMessage
{
    ZvByteArray context;
    ZvByteArray sourceText;
    ZvByteArray comment;

    bool operator<(const ByteCatalogMessage &other) const;
    bool operator==(const ByteCatalogMessage &other) const
    {
        return context == other.context && sourceText == other.sourceText && comment == other.comment;
    }
};

uint zvmMessageHash(const ByteCatalogMessage &message);

class Releaser
{
public:
    explicit Releaser(const ZvString &language) : m_language(language) {}

    void setPluralRules(const ZvByteArray &rules) { m_pluralRules = rules; }
    void setDependencyList(const ZvStringList &dependencies) { m_dependencies = dependencies; }
    void addMessage(const CatalogMessage &message, const ZvStringList &translations, bool keepComment);
    void addMessageById(const CatalogMessage &message, const ZvStringList &translations);
    // Lets go of each translation once it is in the message block.
    void squeeze(int mode);
    // The file as the pieces it is written in: the magic, then each block
    // after its header; no part is copied.
    ZvList<ZvByteArray> parts() const;
    bool write(ZvIODevice &device) const;

    static ZvByteArray toBytes(const ZvString &text);

private:
    bool insert(const ByteCatalogMessage &key, const ZvStringList &translations);
    void buildContextTable(const ZvList<ByteCatalogMessage> &messages);

    ZvString m_language;
    ZvByteArray m_messageBlock;
    ZvByteArray m_hashBlock;
    ZvByteArray m_contextBlock;
    ZvMap<ByteCatalogMessage, ZvStringList> m_messages;
    ZvByteArray m_pluralRules;
    ZvStringList m_dependencies;
    ZvByteArray m_dependencyBlock;
};

#endif // ZVMFORMAT_P_H
