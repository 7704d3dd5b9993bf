// Bringing target catalogs up to date with the fetched texts: the merge of
// an old catalog with the fetched one, and the update of catalog files
// (load or start, check languages, merge, clean up, save).
#ifndef CATALOGUPDATE_H
#define CATALOGUPDATE_H

#include "extractor.h"

#include "catalog.h"
#include "catalogplacement_p.h"

#include "text/zvstringlist.h"
#include "tools/zvlist.h"
#include "tools/zvvector.h"

// The old catalog with the fetched messages merged in; the supplementary
// catalogs fill untranslated messages. Verbose runs append the statistics.
Catalog mergeCatalogs(const Catalog &oldCatalog, const Catalog &fetched, const ZvList<Catalog> &supplementary,
                      ExtractorFlags flags, ZvString &statistics);

// Merges the fetched catalog into each target file; failed is set when a
// catalog cannot be loaded or saved (and never cleared).
void updateCatalogFiles(const Catalog &fetched, const ZvStringList &targetFiles,
                        const ZvStringList &supplementaryFiles, const ZvString &sourceLanguage,
                        const ZvString &targetLanguage, ExtractorFlags flags, bool &failed);

// findByReferences over a catalog that does not change, answered from an
// index built at the first question: the same positions as the scan.
class ZvReferenceIndex
{
public:
    explicit ZvReferenceIndex(const Catalog &catalog) : m_catalog(catalog) { }

    int findByReferences(const ZvString &context, const ZvString &comment,
                         const CatalogMessage::References &references) const;

    struct Key
    {
        ZvString context;
        ZvString comment;
        ZvString fileName;
        int lineNumber;

        bool operator==(const Key &other) const
        {
            return lineNumber == other.lineNumber && fileName == other.fileName && context == other.context
                && comment == other.comment;
        }
    };

private:
    const Catalog &m_catalog;
    mutable bool m_built = false;
    mutable ZvHash<Key, int> m_firstPosition;
};

// insertByLocation into a catalog, placing each message where the catalog's
// own scan would, over arrays of file-and-context numbers and lines kept
// beside the messages: no text is compared per message. Every message
// added to the catalog while the placer lives must go through it.
class ZvLocationPlacer
{
public:
    explicit ZvLocationPlacer(Catalog &catalog) : m_catalog(catalog) { }

    void insertByLocation(const CatalogMessage &message);
    void append(const CatalogMessage &message);

private:
    void ensureArrays();

    Catalog &m_catalog;
    bool m_built = false;
    ZvCatalogLocationGroups m_groups;
    ZvVector<int> m_groupAt;
    ZvVector<int> m_lineAt;
};

inline uint zvHash(const ZvReferenceIndex::Key &key, uint seed = 0) noexcept
{
    return zvHash(key.context, seed) ^ (zvHash(key.comment, seed) * 31u) ^ (zvHash(key.fileName, seed) * 131u)
        ^ uint(key.lineNumber);
}

#endif // CATALOGUPDATE_H
