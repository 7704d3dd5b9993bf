#include "catalogmessage.h"

#include "global/zvlogging.h"
#include "io/zvdebug.h"

// A catalog holds each message in a heap block of its own; at fifteen words
// that block stays in the allocator's quickest class.
static_assert(sizeof(CatalogMessage) <= 15 * sizeof(void *), "CatalogMessage grew");

CatalogMessage::CatalogMessage(const ZvString &context, const ZvString &sourceText, const ZvString &comment,
                               const ZvString &userData, const ZvString &fileName, int lineNumber,
                               const ZvStringList &translations, Type type, bool plural)
    : m_context(context), m_sourceText(sourceText), m_comment(comment), m_userData(userData),
      m_fileName(fileName), m_lineNumber(lineNumber), m_type(static_cast<unsigned char>(type)), m_plural(plural)
{
    setTranslations(translations);
}

ZvStringList CatalogMessage::translations() const
{
    if (m_singleTranslation)
        return ZvStringList{ m_translation };
    return m_translations;
}

void CatalogMessage::setTranslations(const ZvStringList &translations)
{
    m_singleTranslation = translations.size() == 1;
    if (m_singleTranslation) {
        m_translation = translations.first();
        m_translations = ZvStringList();
    } else {
        m_translation = ZvString();
        m_translations = translations;
    }
}

ZvString CatalogMessage::translation() const
{
    if (m_singleTranslation)
        return m_translation;
    return m_translations.isEmpty() ? ZvString(ZvLatin1String("")) : m_translations.first();
}

void CatalogMessage::setTranslation(const ZvString &translation)
{
    m_singleTranslation = true;
    m_translation = translation;
    m_translations = ZvStringList();
}

bool CatalogMessage::isTranslated() const
{
    if (m_singleTranslation)
        return !m_translation.isEmpty();
    for (const ZvString &translation : m_translations) {
        if (!translation.isEmpty())
            return true;
    }
    return false;
}

void CatalogMessage::clearReferences()
{
    m_fileName.clear();
    m_lineNumber = -1;
    m_extraReferences.clear();
}

void CatalogMessage::setReferences(const References &references)
{
    if (references.isEmpty()) {
        clearReferences();
        return;
    }
    m_fileName = references.first().fileName;
    m_lineNumber = references.first().lineNumber;
    m_extraReferences = references.mid(1);
}

void CatalogMessage::addReference(const ZvString &fileName, int lineNumber)
{
    if (m_fileName.isEmpty()) {
        m_fileName = fileName;
        m_lineNumber = lineNumber;
    } else {
        m_extraReferences.append(Reference{ fileName, lineNumber });
    }
}

void CatalogMessage::addReferenceUnique(const ZvString &fileName, int lineNumber)
{
    if (m_fileName.isEmpty()) {
        m_fileName = fileName;
        m_lineNumber = lineNumber;
        return;
    }
    const Reference reference{ fileName, lineNumber };
    if (reference == Reference{ m_fileName, m_lineNumber } || m_extraReferences.contains(reference))
        return;
    m_extraReferences.append(reference);
}

CatalogMessage::References CatalogMessage::allReferences() const
{
    References references;
    if (m_fileName.isEmpty())
        return references;
    references.reserve(1 + m_extraReferences.size());
    references.append(Reference{ m_fileName, m_lineNumber });
    references.append(m_extraReferences);
    return references;
}

void CatalogMessage::swap(CatalogMessage &other) noexcept
{
    m_id.swap(other.m_id);
    m_context.swap(other.m_context);
    m_sourceText.swap(other.m_sourceText);
    m_oldSourceText.swap(other.m_oldSourceText);
    m_comment.swap(other.m_comment);
    m_oldComment.swap(other.m_oldComment);
    m_userData.swap(other.m_userData);
    m_extras.swap(other.m_extras);
    m_extraComment.swap(other.m_extraComment);
    m_translatorComment.swap(other.m_translatorComment);
    m_translation.swap(other.m_translation);
    m_translations.swap(other.m_translations);
    m_fileName.swap(other.m_fileName);
    m_extraReferences.swap(other.m_extraReferences);
    std::swap(m_lineNumber, other.m_lineNumber);
    std::swap(m_type, other.m_type);
    std::swap(m_plural, other.m_plural);
    std::swap(m_singleTranslation, other.m_singleTranslation);
}

void CatalogMessage::debugPrint() const
{
    ZvDebug debug = ZvMessageLogger(ZV_MESSAGELOGCONTEXT, "default").debug();
    debug.nospace() << "\nId                : " << m_id
                    << "\nContext           : " << m_context
                    << "\nSource            : " << m_sourceText
                    << "\nComment           : " << m_comment
                    << "\nUserData          : " << m_userData
                    << "\nExtraComment      : " << m_extraComment
                    << "\nTranslatorComment : " << m_translatorComment
                    << "\nTranslations      : " << translations()
                    << "\nFileName          : " << m_fileName
                    << "\nLineNumber        : " << m_lineNumber
                    << "\nType              : " << int(m_type)
                    << "\nPlural            : " << m_plural
                    << "\nExtra             : " << m_extras;
}
