// LocalFileName: a file name as a project or a source wrote it, with its
// local form (environment expanded, cleaned, "/" separators) worked out on
// first use. The scanner, the generators' path hooks and the library search
// pass these around by value.
#ifndef LOCALFILENAME_H
#define LOCALFILENAME_H

#include "text/zvstring.h"

class LocalFileName
{
public:
    // A null record: nothing was found.
    LocalFileName() = default;
    // Enclosing double quotes are dropped; a null string gives a null record.
    explicit LocalFileName(const ZvString &name);

    bool isNull() const { return m_null; }
    const ZvString &givenName() const { return m_given; }
    const ZvString &localName() const;

    bool operator==(const LocalFileName &other) const { return m_given == other.m_given; }
    bool operator!=(const LocalFileName &other) const { return !(*this == other); }

private:
    ZvString m_given;
    mutable ZvString m_local;
    mutable bool m_localKnown = false;
    bool m_null = true;
};

// The name the host's file system knows a path in the target's form by: a
// target that separates with "\\" names the file that "/" separates here.
ZvString zvHostFileName(const ZvString &targetName);

#endif // LOCALFILENAME_H
