/*
 * Keeps a file name as it was written, less one pair of enclosing quotes, and expands and cleans
 * it on the first localName call, which caches the result in mutable members; a null record skips
 * that step. A separate function turns a target's backslashes into slashes.
 */
#include "generators/localfilename.h"

#include "driver/option.h"

LocalFileName::LocalFileName(const ZvString &name) : m_null(name.isNull())
{
    if (name.length() >= 2 && name.at(0) == ZvChar(u'"') && name.at(name.length() - 1) == ZvChar(u'"'))
        m_given = name.mid(1, name.length() - 2);
    else
        m_given = name;
}

const ZvString &LocalFileName::localName() const
{
    if (!m_localKnown && !m_null) {
        m_local = Option::fixPathString(m_given, Option::FixEnvVars | Option::FixPathCanonicalize
                                                         | Option::FixPathToNormalSeparators);
        m_localKnown = true;
    }
    return m_local;
}

ZvString zvHostFileName(const ZvString &targetName)
{
    if (Option::dirSeparator != ZvLatin1String("\\") || !targetName.contains(ZvChar(u'\\')))
        return targetName;
    return ZvString(targetName).replace(ZvChar(u'\\'), ZvChar(u'/'));
}
