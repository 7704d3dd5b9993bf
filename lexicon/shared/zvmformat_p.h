// The compact binary catalog: its string hash and the builder that squeezes
// byte-level messages into the file's blocks.
#ifndef ZVMFORMAT_P_H
#define ZVMFORMAT_P_H

#include "text/zvbytearray.h"
#include "text/zvstringlist.h"
#include "tools/zvmap.h"

#include <deque>
#include <vector>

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

    // Room for this many messages; only a hint.
    void reserve(int messageCount);

private:
    // One key with its translations, in the order of arrival; squeeze sorts.
    struct Entry
    {
        ByteCatalogMessage key;
        ZvStringList translations;
        uint hash;
    };

    bool insert(const ByteCatalogMessage &key, const ZvStringList &translations);
    void growSlots();
    void buildContextTable(const std::vector<Entry *> &sorted);

    ZvString m_language;
    ZvByteArray m_messageBlock;
    ZvByteArray m_hashBlock;
    ZvByteArray m_contextBlock;
    // In blocks, not one array: they come from the memory the catalog's
    // messages leave as they go.
    std::deque<Entry> m_entries;
    // Open addressing over m_entries: an entry's index + 1, 0 for a free slot.
    std::vector<int> m_slots;
    size_t m_plannedSlots = 0;
    ZvByteArray m_pluralRules;
    ZvStringList m_dependencies;
    ZvByteArray m_dependencyBlock;
};

#endif // ZVMFORMAT_P_H
