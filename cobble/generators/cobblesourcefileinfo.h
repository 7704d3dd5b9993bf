// CobbleSourceFileInfo: finds the files that sources include and whether
// they carry a reflection marker, by reading each file itself with a small
// lexer (C family) or a line reader (forms); no compiler is run. Results
// live in memory for the life of the owning generator.
#ifndef COBBLESOURCEFILEINFO_H
#define COBBLESOURCEFILEINFO_H

#include "generators/localfilename.h"

#include "io/zvdir.h"
#include "io/zvfileinfo.h"
#include "library/prostring.h"
#include "text/zvbytearray.h"
#include "text/zvstringlist.h"
#include "tools/zvvector.h"

#include <cstdint>
#include <utility>
#include <vector>

class BesideMemo;
class ZvSourceRecordPool;
class SourceFileTable;
class ZvScanArena;
class ZvFrozenLists;
struct ZvLexedIncludes;
struct ZvPrefetchedSource;
class ZvSourcePrefetch;
struct SourceFileRecord;

class CobbleSourceFileInfo
{
public:
    enum SourceFileType { TYPE_UNKNOWN = 0, TYPE_C = 1, TYPE_UI = 2 };
    enum SourceFileSeek { SEEK_DEPS = 0x01, SEEK_REFLGEN = 0x02 };
    enum DependencyMode { Recursive = 0, NonRecursive = 1 };

    CobbleSourceFileInfo();
    virtual ~CobbleSourceFileInfo();
    CobbleSourceFileInfo(const CobbleSourceFileInfo &) = delete;
    CobbleSourceFileInfo &operator=(const CobbleSourceFileInfo &) = delete;

    void setDependencyPaths(const ZvVector<LocalFileName> &paths);
    const ZvVector<LocalFileName> &dependencyPaths() const { return m_dependencyPaths; }
    void setDependencyMode(DependencyMode mode) { m_dependencyMode = mode; }
    DependencyMode dependencyMode() const { return m_dependencyMode; }
    void setSystemIncludes(const ZvStringList &directories);
    const ZvStringList &systemIncludes() const { return m_systemIncludes; }

    void addSourceFiles(const ProStringList &files, int seek, int type = TYPE_C);
    void addSourceFile(const ZvString &file, int seek, int type = TYPE_C);
    bool containsSourceFile(const ZvString &file, int type = TYPE_C);

    ZvStringList dependenciesOf(const ZvString &file);
    // The dependencies of file, in the same order, that no earlier call
    // handed out; what lies below one handed out before was handed out
    // with it, so the walk does not go there again.
    ZvStringList newDependenciesOf(const ZvString &file);
    // dependenciesOf(file), followed by dependenciesOf(*also) when also is
    // not null. *frozen gets a handle that builds that very list again
    // however the records change later (frozenDependencies), or
    // NoFrozenList when none can be held: the lists of a large project
    // take much less room as handles to its records than as lists of names.
    ZvStringList freezeDependencies(const ZvString &file, const ZvString *also, std::uint32_t *frozen);
    ZvStringList frozenDependencies(std::uint32_t frozen) const;
    // True when list holds the names frozen, in their order.
    bool matchesFrozen(std::uint32_t frozen, const ZvStringList &list) const;
    static constexpr std::uint32_t NoFrozenList = 0x7FFFFFFFu;
    int includedCount(const ZvString &file);
    bool hasReflectionMarker(const ZvString &file);

    // Lets quoted includes that resolve beside their includer to the same
    // cleaned absolute name share one resolution. Only for hooks whose
    // answer depends on that cleaned name alone and whose existence tests
    // come from the process-wide file information cache (a memo entry lives
    // as long as that cache's contents).
    void setBesideIncludeMemo(bool enabled) { m_besideMemoEnabled = enabled; }
    // Drops that memo once a generator's main scan is over: a later scan
    // builds it again, and nothing found depends on it.
    void releaseBesideIncludeMemo();

protected:
    // The three hooks a generator replaces: the name to use (forOpen: the
    // scanner is about to open it), the last-resort search for an include,
    // and the file information of a name.
    virtual LocalFileName resolveSourcePath(const LocalFileName &file, bool forOpen);
    virtual LocalFileName locateDependencyFile(const LocalFileName &dependency, const LocalFileName &includer);
    virtual ZvFileInfo statFile(const LocalFileName &file);

    bool scanIncludes(SourceFileRecord *record);
    bool findReflgens(SourceFileRecord *record);
    bool isSystemInclude(const ZvString &path);

private:
    SourceFileRecord *lookupFile(const ZvString &file);
    // addSourceFile with the name, its key and the key's hash worked out.
    void addNamedSourceFile(const ZvString &file, const LocalFileName &name, const ZvByteArray &key, std::uint32_t hash,
                            int seek, int type);
    // The name bytes the record's file is opened by, noting that name for
    // prepareIncluder.
    ZvByteArray openName(SourceFileRecord *record);
    // Reads the record's file into the spare buffer; false when it cannot.
    bool readFile(SourceFileRecord *record, int *length);
    // The include scan of one file, without descending.
    bool scanOneFile(SourceFileRecord *record);
    void scanCFamily(SourceFileRecord *record, int start, int length);
    void scanForm(SourceFileRecord *record, int start, int length);
    void recordInclude(SourceFileRecord *includer, char *name, int nameLength, bool angle, int line);
    // The memo of besideMemoEnabled, emptied when the file information
    // cache behind it was.
    BesideMemo *besideMemo();
    // The absolute directory of the includer at hand, from the stat hook's
    // information on the name it was opened by; asked once per includer.
    const ZvString &includerDirectory();
    // Sets up the includer's names on its first quoted include.
    void prepareIncluder(SourceFileRecord *includer);
    // The remembered record of a quoted include beside includer, or null;
    // with it, in *refused, whether the text holds a byte that no name in
    // a build file may hold (the text's bytes are read once for both).
    SourceFileRecord *rememberedBeside(SourceFileRecord *includer, const char *name, int nameLength, bool *refused);
    // The count and the list entry of one include found.
    void countInclude(SourceFileRecord *includer, SourceFileRecord *dependency, int line);

    // A record and its name key, made once for a name not seen before.
    SourceFileRecord *newRecord(const LocalFileName &name, int type, const ZvByteArray &key, std::uint32_t hash);

    // The memo keys of the includes ahead in the file at hand (read ahead
    // by workers), worked out together on its first quoted include so that
    // their look-ups reach memory at once rather than one after the other.
    void prepareAheadKeys(SourceFileRecord *includer, BesideMemo *memo);
    struct AheadKey
    {
        const char *name;
        int nameLength;
        // -1: the short key does not cover this text.
        int keyOffset;
        int keyLength;
        std::uint32_t hash;
    };
    const ZvLexedIncludes *m_aheadLexed = nullptr;
    const char *m_aheadNames = nullptr;
    // The file read ahead, whose worker may have worked the keys out, and
    // where the keys' bytes lie.
    const ZvPrefetchedSource *m_aheadSource = nullptr;
    const char *m_aheadKeyBase = nullptr;
    int m_aheadIndex = 0;
    int m_aheadFrom = 0;
    const SourceFileRecord *m_aheadFor = nullptr;
    std::vector<AheadKey> m_aheadKeys;
    std::vector<char> m_aheadKeyBytes;

    ZvSourceRecordPool *m_records = nullptr;
    // The dependency arrays of files read ahead, whose include count is
    // known before their scan.
    ZvScanArena *m_dependencyArena = nullptr;
    SourceFileTable *m_files = nullptr;
    SourceFileTable *m_includeNames = nullptr;
    ZvVector<LocalFileName> m_dependencyPaths;
    ZvStringList m_systemIncludes;
    // Reading workers ran since the memo was last released.
    bool m_workersRan = false;
    char *m_spareBuffer = nullptr;
    int m_spareBufferSize = 0;
    // The directory of the file being scanned, worked out on its first
    // quoted include.
    const SourceFileRecord *m_includerDirOf = nullptr;
    LocalFileName m_includerOpened;
    ZvString m_includerDir;
    bool m_includerDirKnown = false;
    // m_includerDirKey came from the names alone.
    bool m_includerDirFromNames = false;
    // Built from m_includerDir when an include needs it.
    ZvDir m_includerDirectory;
    bool m_includerDirectoryKnown = false;
    // The name the last file read was opened by, and the count of locate
    // hook calls then.
    ZvStringList walkDependencies(const ZvString &file, bool onlyNew);
    // Appends the indexes of the records a walk from file reaches to
    // m_walkVisited.
    void walkFrom(const ZvString &file, bool onlyNew);
    std::vector<std::uint32_t> m_walkVisited;
    ZvFrozenLists *m_frozenLists = nullptr;
    std::vector<std::pair<SourceFileRecord *, int>> m_walkStack;
    LocalFileName m_openedName;
    const SourceFileRecord *m_openedFor = nullptr;
    unsigned m_openedLocates = 0;
    unsigned m_locateCalls = 0;
    // The short memo key of the include at hand, built in one buffer.
    ZvByteArray m_shortKey;
    // The directory as the short memo key wants it, or empty.
    ZvByteArray m_includerDirKey;
    // The list being read ahead by workers while addSourceFiles runs, and
    // the record its entry at m_prefetchIndex became (armed: that entry's
    // record is still to be found).
    ZvSourcePrefetch *m_prefetch = nullptr;
    int m_prefetchIndex = 0;
    bool m_prefetchArmed = false;
    const SourceFileRecord *m_prefetchRecord = nullptr;
    // The list's names as given, and the names the resolving hook gave
    // them for opening, which the workers open.
    const ProStringList *m_prefetchGiven = nullptr;
    // Only those that differ from the given name, in the list's order.
    struct OpenedName
    {
        int index;
        LocalFileName name;
    };
    const std::vector<OpenedName> *m_prefetchOpened = nullptr;
    bool m_besideMemoEnabled = false;
    BesideMemo *m_besideMemo = nullptr;
    unsigned m_besideMemoGeneration = 0;
    DependencyMode m_dependencyMode = Recursive;
};

#endif // COBBLESOURCEFILEINFO_H
