// CatalogMessage: one translatable text of a catalog with its context,
// comments, translations, state and the places in the sources where it was
// found. A plain value: every text and list in it is implicitly shared.
#ifndef CATALOGMESSAGE_H
#define CATALOGMESSAGE_H

#include "text/zvstring.h"
#include "text/zvstringlist.h"
#include "tools/zvhash.h"
#include "tools/zvlist.h"

#include <utility>

typedef ZvHash<ZvString, ZvString> ZvStringHash;

class CatalogMessage
{
public:
    // The numbers are written into other formats.
    enum Type { Unfinished = 0, Finished = 1, Vanished = 2, Obsolete = 3 };

    struct Reference
    {
        ZvString fileName;
        int lineNumber = -1; // -1: no line

        bool operator==(const Reference &other) const
        {
            return lineNumber == other.lineNumber && fileName == other.fileName;
        }
    };
    typedef ZvList<Reference> References;

    CatalogMessage() = default;
    CatalogMessage(const ZvString &context, const ZvString &sourceText, const ZvString &comment,
                   const ZvString &userData, const ZvString &fileName, int lineNumber,
                   const ZvStringList &translations, Type type = Unfinished, bool plural = false);

    ZvString id() const { return m_id; }
    void setId(const ZvString &id) { m_id = id; }
    ZvString context() const { return m_context; }
    void setContext(const ZvString &context) { m_context = context; }
    ZvString sourceText() const { return m_sourceText; }
    void setSourceText(const ZvString &sourceText) { m_sourceText = sourceText; }
    // Takes the text over; sourceText is left with the old one.
    void setSourceText(ZvString &&sourceText) { m_sourceText.swap(sourceText); }
    ZvString oldSourceText() const { return m_oldSourceText; }
    void setOldSourceText(const ZvString &oldSourceText) { m_oldSourceText = oldSourceText; }
    ZvString comment() const { return m_comment; }
    void setComment(const ZvString &comment) { m_comment = comment; }
    ZvString oldComment() const { return m_oldComment; }
    void setOldComment(const ZvString &oldComment) { m_oldComment = oldComment; }
    ZvString userData() const { return m_userData; }
    void setUserData(const ZvString &userData) { m_userData = userData; }
    ZvStringHash extras() const { return m_extras; }
    void setExtras(const ZvStringHash &extras) { m_extras = extras; }
    ZvString extraComment() const { return m_extraComment; }
    void setExtraComment(const ZvString &extraComment) { m_extraComment = extraComment; }
    ZvString translatorComment() const { return m_translatorComment; }
    void setTranslatorComment(const ZvString &translatorComment) { m_translatorComment = translatorComment; }
    ZvStringList translations() const;
    void setTranslations(const ZvStringList &translations);
    ZvString fileName() const { return m_fileName; }
    void setFileName(const ZvString &fileName) { m_fileName = fileName; }
    int lineNumber() const { return m_lineNumber; }
    void setLineNumber(int lineNumber) { m_lineNumber = lineNumber; }
    References extraReferences() const { return m_extraReferences; }
    void setExtraReferences(const References &references) { m_extraReferences = references; }
    Type type() const { return Type(m_type); }
    void setType(Type type) { m_type = static_cast<unsigned char>(type); }
    bool isPlural() const { return m_plural; }
    void setPlural(bool plural) { m_plural = plural; }

    // Read-only views for the hot paths of the catalog's indexes.
    const ZvString &idRef() const { return m_id; }
    const ZvString &contextRef() const { return m_context; }
    const ZvString &sourceTextRef() const { return m_sourceText; }
    const ZvString &commentRef() const { return m_comment; }
    const ZvString &fileNameRef() const { return m_fileName; }
    // translations().size() and translations().at(i), without building a list.
    int translationCount() const { return m_singleTranslation ? 1 : m_translations.size(); }
    const ZvString &translationAt(int i) const { return m_singleTranslation ? m_translation : m_translations.at(i); }

    // The first translation, or an empty text.
    ZvString translation() const;
    void setTranslation(const ZvString &translation);
    // Takes the text over; translation is left with the old one.
    void setTranslation(ZvString &&translation);
    bool isTranslated() const;

    // The primary reference is present exactly when its file name is.
    void clearReferences();
    void setReferences(const References &references);
    void addReference(const ZvString &fileName, int lineNumber);
    void addReferenceUnique(const ZvString &fileName, int lineNumber);
    References allReferences() const;

    ZvString extra(const ZvString &key) const { return m_extras.value(key); }
    bool hasExtra(const ZvString &key) const { return m_extras.contains(key); }
    void setExtra(const ZvString &key, const ZvString &value) { m_extras.insert(key, value); }
    void unsetExtra(const ZvString &key) { m_extras.remove(key); }

    // Every field exchanged, without touching the texts' counts.
    void swap(CatalogMessage &other) noexcept;

    // A catalog's list holds each message in a block of its own, tens of
    // thousands of them made and let go together: those blocks are cut from
    // larger slabs (catalogmessage.cpp), not asked of the heap one by one.
    static void *operator new(size_t size);
    static void operator delete(void *block, size_t size) noexcept;
    static void *operator new(size_t, void *where) noexcept { return where; }
    static void operator delete(void *, void *) noexcept {}

    // One record on the debug stream; old texts and extra references left out.
    void debugPrint() const;

private:
    ZvString m_id;
    ZvString m_context;
    ZvString m_sourceText;
    ZvString m_oldSourceText;
    ZvString m_comment;
    ZvString m_oldComment;
    ZvString m_userData;
    ZvStringHash m_extras;
    ZvString m_extraComment;
    ZvString m_translatorComment;
    // One translation (the common case) is kept as a text, without a list
    // block of its own; m_translations holds any other number of them.
    ZvString m_translation;
    ZvStringList m_translations;
    ZvString m_fileName;
    References m_extraReferences;
    // The small fields share one word, so the record stays at fifteen.
    int m_lineNumber = -1;
    unsigned char m_type = Unfinished; // a Type
    bool m_plural = false;
    bool m_singleTranslation = false;
};

#endif // CATALOGMESSAGE_H
