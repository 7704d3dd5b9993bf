// Parsed files and the cache that shares them. A parsed file is a token text
// (see protokens.h) with the identity of the file it came from; it is
// reference-counted so that a file included again and again is parsed once.
#ifndef PROPARSECACHE_H
#define PROPARSECACHE_H

#include "library/prostring.h"

#include "text/zvstring.h"
#include "tools/zvhash.h"

class CobbleParser;

class ProParsedFile
{
public:
    // Starts with one reference, owned by the creator.
    ProParsedFile(int id, const ZvString &fileName);
    ZV_DISABLE_COPY(ProParsedFile)

    void ref() { ++m_refCount; }
    // Destroys the parsed file when the last reference goes.
    void deref()
    {
        if (!--m_refCount)
            delete this;
    }
    int refCount() const { return m_refCount; }

    int id() const { return m_id; }
    const ZvString &fileName() const { return m_fileName; }
    // Canonical directory of the file; empty for pseudo names such as
    // "(command line)" and for directories that do not exist.
    const ZvString &directory() const { return m_directory; }

    const ZvString &tokens() const { return m_tokens; }
    void setTokens(const ZvString &tokens) { m_tokens = tokens; }

    bool isOk() const { return m_ok; }
    void setOk(bool ok) { m_ok = ok; }
    bool isHostBuild() const { return m_hostBuild; }
    void setHostBuild(bool hostBuild) { m_hostBuild = hostBuild; }

private:
    ~ProParsedFile() = default;
    friend class CobbleParser;

    int m_refCount;
    ZvString m_tokens;
    ZvString m_fileName;
    ZvString m_directory;
    int m_id;
    bool m_ok;
    bool m_hostBuild;
};

// Reads a length and the units after it (pos is just after the kind unit):
// a slice of the token text carrying the file's id; pos moves past it.
ProString readStringToken(const ProParsedFile *file, const ushort *&pos);
// Reads a hashed name (hash, length, units): a name sharing the token text,
// with the stored hash and file id 0; pos moves past it.
ProVarName readHashedNameToken(const ProParsedFile *file, const ushort *&pos);

// The parses of the run, keyed by file id. An entry holding null records a
// failed read, so a missing file is neither read nor reported again.
class ProParseCache
{
public:
    ProParseCache();
    ~ProParseCache();
    ZV_DISABLE_COPY(ProParseCache)

    // Forgets the file's parse (a write changed it); holders of the old
    // parsed file keep it until they drop it.
    void discardFile(int id);

private:
    friend class CobbleParser;

    struct Entry
    {
        ProParsedFile *file = nullptr;
    };
    ZvHash<int, Entry> m_entries;
};

#endif // PROPARSECACHE_H
