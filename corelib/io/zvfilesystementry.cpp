/*
 * Keeps a path in string form, native form or both, and splits it into directory, file name and
 * suffixes. The missing form is converted on first use, and the positions of separator and dots
 * are searched once and then kept, all in members that const methods may fill. The methods work on
 * text alone and make no system call. Each accessor has to run its resolve or find step before it
 * reads the members.
 */
#include "zvfilesystementry_p.h"

#include <algorithm>
#include <utility>

// -2 marks a position that has not been computed yet.
ZvFileSystemEntry::ZvFileSystemEntry()
    : m_lastSeparator(-1), m_firstDotInFileName(-1), m_lastDotInFileName(-1)
{
}

// Native separators are '/' already, so the string is kept as given.
ZvFileSystemEntry::ZvFileSystemEntry(const ZvString &filePath)
    : m_filePath(filePath), m_lastSeparator(-2), m_firstDotInFileName(-2), m_lastDotInFileName(0)
{
}

ZvFileSystemEntry::ZvFileSystemEntry(const ZvString &filePath, FromInternalPath)
    : m_filePath(filePath), m_lastSeparator(-2), m_firstDotInFileName(-2), m_lastDotInFileName(0)
{
}

// Only the bytes are stored; the string form stays empty until resolveFilePath decodes it.
ZvFileSystemEntry::ZvFileSystemEntry(const NativePath &nativeFilePath, FromNativePath)
    : m_nativeFilePath(nativeFilePath), m_lastSeparator(-2), m_firstDotInFileName(-2), m_lastDotInFileName(0)
{
}

ZvString ZvFileSystemEntry::filePath() const
{
    resolveFilePath();
    return m_filePath;
}

ZvFileSystemEntry::NativePath ZvFileSystemEntry::nativeFilePath() const
{
    resolveNativeFilePath();
    return m_nativeFilePath;
}

void ZvFileSystemEntry::resolveFilePath() const
{
    // An empty string form stands for one not computed yet, unless the native form is empty too
    // and there is nothing to convert.
    if (!m_filePath.isEmpty() || m_nativeFilePath.isEmpty())
        return;
    // The system reads a path up to its first zero byte; so does the string form.
    const int zero = m_nativeFilePath.indexOf('\0');
    m_filePath = ZvString::fromLocal8Bit(m_nativeFilePath.constData(),
                                         zero == -1 ? m_nativeFilePath.size() : zero);
}

void ZvFileSystemEntry::resolveNativeFilePath() const
{
    if (!m_filePath.isEmpty() && m_nativeFilePath.isEmpty())
        m_nativeFilePath = m_filePath.toLocal8Bit();
}

ZvString ZvFileSystemEntry::fileName() const
{
    findLastSeparator();
    // Without a separator the position is -1, so the whole path is the file name; after a final
    // separator the name is empty.
    return m_filePath.mid(m_lastSeparator + 1);
}

ZvString ZvFileSystemEntry::path() const
{
    findLastSeparator();
    if (m_lastSeparator == -1)
        return ZvString(ZvChar(u'.'));
    if (m_lastSeparator == 0)
        return ZvString(ZvChar(u'/'));
    return m_filePath.left(m_lastSeparator);
}

ZvString ZvFileSystemEntry::baseName() const
{
    findFileNameSeparators();
    int length = -1;
    // The dot's position counts from the separator, not from the first character of the name. In
    // "/home/a.tar.gz" the separator is at 5 and the first dot at 7, stored as 2, so one is taken
    // off to get "a". With no dot, the length -1 takes the whole name.
    if (m_firstDotInFileName >= 0) {
        length = m_firstDotInFileName;
        if (m_lastSeparator != -1) // avoid off by one
            --length;
    }
    return m_filePath.mid(m_lastSeparator + 1, length);
}

ZvString ZvFileSystemEntry::completeBaseName() const
{
    findFileNameSeparators();
    int length = -1;
    if (m_firstDotInFileName >= 0) {
        // The last dot is stored as its distance from the first: 4 in "/home/a.tar.gz", so 2 + 4 -
        // 1 gives the five characters of "a.tar".
        length = m_firstDotInFileName + m_lastDotInFileName;
        if (m_lastSeparator != -1) // avoid off by one
            --length;
    }
    return m_filePath.mid(m_lastSeparator + 1, length);
}

ZvString ZvFileSystemEntry::suffix() const
{
    findFileNameSeparators();
    if (m_lastDotInFileName == -1)
        return ZvString();
    // Adds the stored distances up to an index in the path: 5 + 2 + 4 + 1 = 12 is where "gz"
    // starts in "/home/a.tar.gz". Without a separator the count starts at 0, not -1.
    return m_filePath.mid(std::max<zvint16>(0, m_lastSeparator) + m_firstDotInFileName + m_lastDotInFileName + 1);
}

bool ZvFileSystemEntry::isRelative() const
{
    resolveFilePath();
    return m_filePath.isEmpty() || m_filePath.at(0) != ZvChar(u'/');
}

bool ZvFileSystemEntry::isAbsolute() const
{
    resolveFilePath();
    return !m_filePath.isEmpty() && m_filePath.at(0) == ZvChar(u'/');
}

bool ZvFileSystemEntry::isRoot() const
{
    resolveFilePath();
    return m_filePath.size() == 1 && m_filePath.at(0) == ZvChar(u'/');
}

// Checks in one pass that no component is "." or ".." and that no separators are doubled. An empty
// path and a single trailing separator pass.
bool ZvFileSystemEntry::isClean() const
{
    resolveFilePath();
    int dots = 0;
    bool dotsOnly = true;     // the current component holds only dots so far
    bool separatorOk = true;  // the previous character was not a separator
    // Read through a const view: iterating the mutable cache would detach it
    // and turn a null path into an empty one.
    for (const ZvChar c : std::as_const(m_filePath)) {
        if (c == ZvChar(u'/')) {
            if (dots == 1 || dots == 2)
                return false; // a "." or ".." component
            if (!separatorOk)
                return false; // "//"
            dots = 0;
            dotsOnly = true;
            separatorOk = false;
        } else if (dotsOnly) {
            separatorOk = true;
            if (c == ZvChar(u'.')) {
                ++dots;
                // A third dot makes it an ordinary name, so "..." is accepted.
                dotsOnly = dots <= 2;
            } else {
                dots = 0;
                dotsOnly = false;
            }
        }
    }
    // The last component has no separator after it and is judged here.
    return dots != 1 && dots != 2;
}

void ZvFileSystemEntry::findLastSeparator() const
{
    if (m_lastSeparator == -2) {
        resolveFilePath();
        m_lastSeparator = zvint16(m_filePath.lastIndexOf(ZvChar(u'/')));
    }
}

void ZvFileSystemEntry::findFileNameSeparators() const
{
    // The first dot's mark covers all three positions, which are set together below; the last dot
    // starts as 0 and cannot serve as one.
    if (m_firstDotInFileName != -2)
        return;
    resolveFilePath();

    int lastSeparator = m_lastSeparator;
    int stop = 0;
    // An unknown separator is looked for along with the dots; a known one ends the scan.
    if (lastSeparator < 0)
        lastSeparator = -1;
    else
        stop = lastSeparator;

    const ZvChar *units = m_filePath.constData();
    int i = m_filePath.size() - 1;
    int firstDot = -1;
    int lastDot = -1;
    for (; i >= stop; --i) {
        if (units[i] == ZvChar(u'.')) {
            firstDot = lastDot = i;
            break;
        }
        if (units[i] == ZvChar(u'/')) {
            lastSeparator = i;
            break;
        }
    }
    if (firstDot != -1) {
        // Dots further left belong to the file name only up to its separator.
        for (--i; i >= stop; --i) {
            if (units[i] == ZvChar(u'.')) {
                firstDot = i;
            } else if (units[i] == ZvChar(u'/')) {
                lastSeparator = i;
                break;
            }
        }
    }

    // Stays -1 if the scan reached the start of the path without a separator.
    m_lastSeparator = zvint16(lastSeparator);
    m_firstDotInFileName = zvint16(firstDot == -1 ? -1 : firstDot - std::max(0, lastSeparator));
    if (lastDot == -1)
        m_lastDotInFileName = -1;
    else
        m_lastDotInFileName = zvint16(lastDot - firstDot);
}
