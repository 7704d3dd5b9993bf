#include "catalogmessage.h"

#include "global/zvlogging.h"
#include "io/zvdebug.h"

CatalogMessage::CatalogMessage(const ZvString &context, const ZvString &sourceText, const ZvString &comment,
                               const ZvString &userData, const ZvString &fileName, int lineNumber,
                               const ZvStringList &translations, Type type, bool plural)
    : m_context(context), m_sourceText(sourceText), m_comment(comment), m_userData(userData),
      m_translations(translations), m_fileName(fileName), m_lineNumber(lineNumber), m_type(type), m_plural(plural)
{
}

ZvString CatalogMessage::translation() const
{
    return m_translations.isEmpty() ? ZvString(ZvLatin1String("")) : m_translations.first();
}

void CatalogMessage::setTranslation(const ZvString &translation)
{
    m_translations = ZvStringList{ translation };
}

bool CatalogMessage::isTranslated() const
{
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
                    << "\nTranslations      : " << m_translations
                    << "\nFileName          : " << m_fileName
                    << "\nLineNumber        : " << m_lineNumber
                    << "\nType              : " << int(m_type)
                    << "\nPlural            : " << m_plural
                    << "\nExtra             : " << m_extras;
}
