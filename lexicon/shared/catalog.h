// Catalog: the in-memory translation catalog every tool reads into, edits and
// writes out. An ordered list of messages with the catalog-wide attributes
// and three lookup indexes (by key, by id, by context comment) that appends
// keep current and bulk changes mark stale, to be rebuilt at the next lookup.
#ifndef CATALOG_H
#define CATALOG_H

#include "catalogformat.h"
#include "catalogmessage.h"

#include "text/zvlocale.h"
#include "tools/zvset.h"
#include "tools/zvvector.h"

class ZvDir;
struct ConversionOptions;

// (context, source text, comment): a message's identity apart from its id.
struct MessageKey
{
    ZvString context;
    ZvString sourceText;
    ZvString comment;

    bool operator==(const MessageKey &other) const
    {
        return sourceText == other.sourceText && context == other.context && comment == other.comment;
    }
};

inline uint zvHash(const MessageKey &key, uint seed = 0) noexcept
{
    return zvHash(key.context, seed) ^ zvHash(key.sourceText, seed) ^ zvHash(key.comment, seed);
}

inline uint zvHash(const CatalogMessage::Reference &reference, uint seed = 0) noexcept
{
    return zvHash(reference.fileName, seed) ^ uint(reference.lineNumber);
}

// What resolveDuplicates dropped: positions of the kept partners.
struct DuplicateSets
{
    ZvSet<int> idDuplicates;
    ZvSet<int> contentDuplicates;
};

class Catalog
{
public:
    enum LocationMode { None = 1, Relative = 2, Absolute = 3 };

    Catalog() = default;

    // ---- attributes ----
    ZvString languageCode() const { return m_languageCode; }
    void setLanguageCode(const ZvString &code) { m_languageCode = code; }
    ZvString sourceLanguageCode() const { return m_sourceLanguageCode; }
    void setSourceLanguageCode(const ZvString &code) { m_sourceLanguageCode = code; }
    LocationMode locationMode() const { return m_locationMode; }
    void setLocationMode(LocationMode mode) { m_locationMode = mode; }
    ZvStringList dependencies() const { return m_dependencies; }
    void setDependencies(const ZvStringList &dependencies) { m_dependencies = dependencies; }
    ZvStringHash extras() const { return m_extras; }
    void setExtras(const ZvStringHash &extras) { m_extras = extras; }
    ZvString extra(const ZvString &key) const { return m_extras.value(key); }
    bool hasExtra(const ZvString &key) const { return m_extras.contains(key); }
    void setExtra(const ZvString &key, const ZvString &value) { m_extras.insert(key, value); }

    // ---- messages ----
    ZvList<CatalogMessage> messages() const { return m_messages; }
    int messageCount() const { return m_messages.size(); }
    const CatalogMessage &message(int position) const { return m_messages.at(position); }
    // Writing through this does not update the indexes.
    CatalogMessage &message(int position) { return m_messages[position]; }

    // Room for this many messages in the list, so that a reader's appends
    // do not grow it; only a hint.
    void reserve(int messageCount);
    void insert(int position, const CatalogMessage &message);
    void append(const CatalogMessage &message) { insert(m_messages.size(), message); }
    // The same, taking the message over instead of copying it (readers build
    // one message after another); message is left as a default one.
    void append(CatalogMessage &&message);
    // A default message appended, for a reader to fill in place; indexed at
    // the next lookup, as an append is.
    CatalogMessage &appendDefault();
    void insertByLocation(const CatalogMessage &message);
    // The messages from position first on, appended since, moved to where
    // insertByLocation of each in order would have put them; faster for many.
    void placeByLocation(int first);
    void replaceSorted(const CatalogMessage &message);
    // replaceSorted of each message of other, in order; faster for many.
    void replaceSorted(const Catalog &other);
    void absorbMessage(const CatalogMessage &message, ConversionOptions &options);
    void dump() const;

    // Where a plural message was read: the input file and the line of its
    // msgid (-1 when the reader knows none), for the warnings about its
    // forms, which are given when the catalog is written. A later file
    // replaces the place; a second message of the same file keeps the
    // first's, as duplicate removal keeps the first message.
    void noteReadPlace(const CatalogMessage &message, const ZvString &fileName, int lineNumber);
    // An empty file name where no load noted one.
    CatalogMessage::Reference readPlace(const CatalogMessage &message) const;

    // ---- lookup: positions, -1 when absent ----
    int findMessage(const CatalogMessage &message) const;
    int findContextComment(const ZvString &context) const;
    int findByReferences(const ZvString &context, const ZvString &comment,
                         const CatalogMessage::References &references) const;

    // ---- languages ----
    static void languageAndCountry(const ZvString &code, ZvLocale::Language *language, ZvLocale::Country *country);
    static ZvString guessLanguageCodeFromFileName(const ZvString &fileName);

    // ---- format registry and files (catalogformats.cpp) ----
    static void registerFormat(const CatalogFormat &format);
    static ZvList<CatalogFormat> registeredFormats();
    static ZvString guessFormat(const ZvString &fileName, const ZvString &format);

    bool load(const ZvString &fileName, ConversionOptions &options, const ZvString &format);
    bool save(const ZvString &fileName, ConversionOptions &options, const ZvString &format) const;

    // ---- clean-up (catalogcleanup.cpp) ----
    bool hasTranslations() const;
    void dropTranslations();
    // catalogName is what the warning about cut forms calls the catalog.
    void normalizeTranslations(ConversionOptions &options, const ZvString &catalogName = ZvString());
    // The plural rule a PO file stated (kept in the catalog's extras), or
    // an empty text; the plural messages hold their forms in its order.
    ZvString statedPluralRule() const;
    // For a format whose rule is the table's: each form moved to where the
    // table's rule wants it, found by evaluating both rules, and the stated
    // rule dropped. A form no place matches is not guessed: it is left
    // empty, the message unfinished, with a warning naming it and the place
    // it was read (readPlace; for a message no load noted, the options'
    // targetFileName). Nothing changes without a table rule. Only
    // the messages from position from on are moved: those before it were
    // read from other files, under their own rules.
    void adoptTablePluralForms(ConversionOptions &options, int from = 0);

    void stripObsoleteMessages();
    void stripNonPluralForms();
    void stripFinishedMessages();
    void stripUntranslatedMessages();
    void stripIdenticalSourceTranslations();
    void dropContextCommentEntries();

    void makeReferencesAbsolute(const ZvDir &directory);
    void dropUiLines();

    DuplicateSets resolveDuplicates();
    void reportDuplicates(const DuplicateSets &sets, const ZvString &fileName, bool verbose) const;

private:
    void addIndexEntries(const CatalogMessage &message, int position) const;
    void removeIndexEntries(const CatalogMessage &message) const;
    void ensureIndexes() const;
    int newSlot(int position) const;
    int positionOf(int slot) const { return slot < 0 ? -1 : m_slotPositions.at(slot); }
    void addAbsorbedReference(int position, const ZvString &fileName, int lineNumber);
    template <typename Predicate>
    void removeMessagesIf(Predicate shouldGo);

    ZvList<CatalogMessage> m_messages;
    LocationMode m_locationMode = Absolute;
    ZvString m_languageCode;
    ZvString m_sourceLanguageCode;
    ZvStringList m_dependencies;
    ZvStringHash m_extras;
    // Plural messages only: the others are never warned about.
    ZvHash<MessageKey, CatalogMessage::Reference> m_readPlaces;
    // The indexes are a cache over m_messages, rebuilt by lookups. They map
    // to slots and m_slotPositions gives each slot's position, so that an
    // insertion moves the positions behind it in one pass over an array.
    mutable bool m_indexValid = true;
    // While valid, the indexes cover the messages before this one; the rest
    // were appended since and are indexed at the next lookup.
    mutable int m_indexedCount = 0;
    mutable ZvHash<ZvString, int> m_contextCommentIndex;
    mutable ZvHash<ZvString, int> m_idIndex;
    mutable ZvHash<MessageKey, int> m_keyIndex;
    mutable ZvVector<int> m_slotPositions;
    // The references of messages absorbed with many of them, as sets, so
    // that a new one is told from one met before at once. An entry keeps a
    // copy of the very list of extra references it was made from: a change
    // to the message's list gives the message a list of its own (lists are
    // shared, never changed while shared), so the entry holds exactly while
    // the message at its position still shares that list, whatever moved or
    // changed the messages meanwhile.
    struct AbsorbedReferences
    {
        CatalogMessage::References extra;
        ZvSet<CatalogMessage::Reference> all;
    };
    ZvHash<int, AbsorbedReferences> m_absorbedReferences;
};

#endif // CATALOG_H
