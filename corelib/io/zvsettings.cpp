/*
 * Keeps key/value settings in INI files, where the first file of a store takes the edits and the
 * later ones serve as fallbacks for reading. A handle normalizes each key, puts the current group
 * in front and passes it to the file store, which works on per-file records shared by path across
 * the process. A record holds the keys known from disk, the pending additions and removals, and
 * sections that are parsed only when a lookup needs them. Syncing rereads a file that changed on
 * disk, lays the pending edits over it and rewrites it whole. Records without users wait in a
 * cost-limited cache, so that reopening a file can skip the read.
 */
#include "io/zvsettings.h"
#include "io/zvsettings_p.h"

#include "global/zvenvironment.h"
#include "global/zvlibraryinfo.h"
#include "global/zvlogging.h"
#include "io/zvbuffer.h"
#include "io/zvdir.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "io/zvfilesystemengine_p.h"
#include "io/zvfilesystementry_p.h"
#include "io/zvreplacingwriter.h"
#include "io/zvtemporaryfile.h"
#include "kernel/zvsystemerror.h"
#include "text/zvlatin1string.h"
#include "tools/zvhash.h"

#include <cerrno>
#include <new>
#include <sys/stat.h>

// ---- process-wide tables ----

namespace {
// Limits the summed cost of all cached records. A released record of cost 100 can still be cached
// alone; one of cost 101 is deleted.
const int MaxCacheCost = 100;
// A plain flag outside the globals object, so that it can still be read after that object has been
// destroyed.
bool globalsDestroyed = false;
} // namespace

// The open-file registry, the cache of released records and the settings
// directories. Created on first use; settings objects that outlive it (static
// ones destroyed later at exit) release their records without it.
struct ZvSettingsGlobals
{
    // A record with no references left; the cache owns it until acquire takes it back or trimCache
    // deletes it.
    struct CachedFile
    {
        ZvString path;
        ZvSettingsFile *file;
        // The cost measured at release, so that exactly what was added to cacheCost is taken off
        // again.
        int cost;
    };

    // Records in use, by absolute path. The table does not own them, and a path is either here or
    // in the cache, not in both.
    ZvHash<ZvString, ZvSettingsFile *> openFiles;
    ZvVector<CachedFile> cache; // least recent first
    int cacheCost = 0;
    // The key is format * 2 + scope. An empty table means not filled yet.
    ZvHash<int, ZvString> directories;

    ~ZvSettingsGlobals()
    {
        // Set before the records are deleted: their destructors ask settingsGlobals(), which must
        // return null by then instead of handing out tables that are being torn down. Records
        // still in openFiles are not deleted here, because their users hold them and release them
        // later.
        globalsDestroyed = true;
        for (int i = 0; i < cache.size(); ++i)
            delete cache.at(i).file;
        cache.clear();
        openFiles.clear();
    }

    // Evicts the least recent records until the total is at most limit. With costs 40, 30 and 20
    // and a limit of 45, the total goes from 90 to 50 to 20 and only the last record stays.
    void trimCache(int limit)
    {
        while (cacheCost > limit && !cache.isEmpty()) {
            cacheCost -= cache.first().cost;
            ZvSettingsFile *oldest = cache.first().file;
            cache.remove(0);
            delete oldest;
        }
    }
};

namespace {

// Returns null once the tables have been destroyed at exit, so callers have to cope without them.
ZvSettingsGlobals *settingsGlobals()
{
    // Has to come before the static below, which would otherwise be handed out after its
    // destruction.
    if (globalsDestroyed)
        return nullptr;
    static ZvSettingsGlobals globals;
    return &globals;
}

// Each directory is stored with a trailing slash, because callers append the file name directly.
// An unset or empty XDG_CONFIG_HOME means .config in the home directory, and a relative one is
// taken below the home directory: "cfg" with home /home/u gives /home/u/cfg/.
void initSettingsDirectories(ZvHash<int, ZvString> &directories)
{
    ZvString systemDir = ZvLibraryInfo::location(ZvLibraryInfo::SettingsPath);
    systemDir += ZvChar('/');

    const ZvString xdg = ZvString::fromLocal8Bit(zvgetenv("XDG_CONFIG_HOME"));
    ZvString userDir;
    if (xdg.isEmpty()) {
        userDir = ZvDir::homePath();
        userDir += ZvLatin1String("/.config/");
    } else if (xdg.startsWith(ZvChar('/'))) {
        userDir = xdg;
        userDir += ZvChar('/');
    } else {
        userDir = ZvDir::homePath();
        userDir += ZvChar('/');
        userDir += xdg;
        userDir += ZvChar('/');
    }

    directories.insert(ZvSettings::IniFileFormat * 2 + ZvSettings::PerUser, userDir);
    directories.insert(ZvSettings::DefaultFormat * 2 + ZvSettings::PerUser, userDir);
    directories.insert(ZvSettings::IniFileFormat * 2 + ZvSettings::SystemWide, systemDir);
    directories.insert(ZvSettings::DefaultFormat * 2 + ZvSettings::SystemWide, systemDir);
}

ZvString settingsDirectory(ZvSettings::Format format, ZvSettings::Scope scope)
{
    ZvSettingsGlobals *globals = settingsGlobals();
    // Without the globals, the table is built for this one call and dropped afterwards.
    ZvHash<int, ZvString> local;
    ZvHash<int, ZvString> &directories = globals ? globals->directories : local;
    if (directories.isEmpty())
        initSettingsDirectories(directories);
    ZvString result = directories.value(int(format) * 2 + int(scope));
    // A format with no directory of its own uses those of the format numbered 1.
    if (result.isEmpty())
        result = directories.value(2 + int(scope));
    return result;
}

// What a new settings file gets beyond the creation mode: its owner may read
// and write it, and everybody may read a system-wide one.
ZvFileDevice::Permissions newFileExtraPermissions(bool userFile)
{
    ZvFileDevice::Permissions extra = ZvFileDevice::ReadOwner | ZvFileDevice::WriteOwner;
    // These bits are only added to the creation mode: 0600 stays 0600 for a user's file and
    // becomes 0644 for a system-wide one.
    if (!userFile)
        extra |= ZvFileDevice::ReadGroup | ZvFileDevice::ReadOther;
    return extra;
}

} // namespace

// ---- shared file records ----

ZvSettingsFile::ZvSettingsFile(const ZvString &absolutePath, bool isUserFile)
    : path(absolutePath), userFile(isUserFile)
{
}

// The pointer is compared, not just the path, so that a record which is not the registered one
// cannot unregister another record for the same path.
ZvSettingsFile::~ZvSettingsFile()
{
    ZvSettingsGlobals *globals = settingsGlobals();
    if (globals && globals->openFiles.value(path) == this)
        globals->openFiles.remove(path);
}

// Hands out the one record for a path, from the open files, then the cache, then newly made. The
// caller owns one reference and gives it back with release. userFile counts only for a new record;
// an existing one keeps the value it was made with.
ZvSettingsFile *ZvSettingsFile::acquire(const ZvString &name, bool userFile)
{
    // The absolute path is the identity, so a relative and an absolute name of the same file lead
    // to one record.
    const ZvString absPath = ZvFileInfo(name).absoluteFilePath();
    ZvSettingsGlobals *globals = settingsGlobals();

    if (globals) {
        // Users of an open record share its pending edits as well as its stored keys.
        if (ZvSettingsFile *open = globals->openFiles.value(absPath)) {
            ++open->ref;
            return open;
        }
        for (int i = 0; i < globals->cache.size(); ++i) {
            if (globals->cache.at(i).path == absPath) {
                ZvSettingsFile *cached = globals->cache.at(i).file;
                globals->cacheCost -= globals->cache.at(i).cost;
                globals->cache.remove(i);
                // The cached keys may be out of date by now; syncFile compares size and time
                // before relying on them.
                globals->openFiles.insert(absPath, cached);
                cached->ref = 1;
                return cached;
            }
        }
    }

    ZvSettingsFile *file = new (std::nothrow) ZvSettingsFile(absPath, userFile);
    ZV_CHECK_PTR(file);
    file->ref = 1;
    if (globals)
        globals->openFiles.insert(absPath, file);
    return file;
}

// Gives back one reference. The record may be deleted here, so the caller must not use the pointer
// afterwards.
void ZvSettingsFile::release(ZvSettingsFile *file)
{
    if (--file->ref > 0)
        return;
    ZvSettingsGlobals *globals = settingsGlobals();
    // Nothing read or written yet: nothing worth keeping.
    if (!globals || file->size == 0) {
        // The destructor takes the record out of openFiles.
        delete file;
        return;
    }
    globals->openFiles.remove(file->path);
    const int cost = file->cost();
    // Such a record would push out everything else and still exceed the limit.
    if (cost > MaxCacheCost) {
        delete file;
        return;
    }
    // Room is made before the record is added, so it cannot evict itself and the total stays
    // within the limit: for a cost of 30 the cache is first cut to 70.
    globals->trimCache(MaxCacheCost - cost);
    globals->cache.append(ZvSettingsGlobals::CachedFile{ file->path, file, cost });
    globals->cacheCost += cost;
}

// Finds out by trying: an existing file is opened for reading and writing, and for a missing one a
// temporary file is opened under its path. This has a side effect, as a missing directory is
// created even if nothing is written later. reason may be null and is set only on failure.
bool ZvSettingsFile::isWritable(ZvString *reason) const
{
    const ZvFileInfo fileInfo(path);
    if (fileInfo.exists()) {
        ZvFile file(path);
        if (file.open(ZvIODevice::ReadWrite))
            return true;
        if (reason)
            *reason = file.errorString();
        return false;
    }

    const ZvString dirPath = fileInfo.absolutePath();
    if (!ZvFileInfo(dirPath).isDir() && !ZvDir().mkpath(dirPath)) {
        // errno is the failed directory creation's.
        if (reason)
            *reason = vela_error_string(errno);
        return false;
    }
    ZvTemporaryFile probe(path);
    if (probe.open(ZvIODevice::ReadWrite))
        return true;
    if (reason)
        *reason = probe.errorString();
    return false;
}

// Stored keys less the removed ones, plus the added ones, which win. Stored a=1, b=2 with b
// removed and a=3, c=4 added gives a=3, c=4. Sections not parsed yet are not included, so
// parseAllSections has to run first.
ZvParsedSettingsMap ZvSettingsFile::mergedKeys() const
{
    ZvParsedSettingsMap result = storedKeys;
    for (auto it = removedKeys.constBegin(); it != removedKeys.constEnd(); ++it)
        result.remove(it.key());
    for (auto it = addedKeys.constBegin(); it != addedKeys.constEnd(); ++it)
        result.insert(it.key(), it.value());
    return result;
}

// ---- the abstract store ----

ZvSettingsPrivate::ZvSettingsPrivate(ZvSettings::Format fmt, ZvSettings::Scope scp, const ZvString &organization,
                                     const ZvString &application)
    : format(fmt), scope(scp), organizationName(organization), applicationName(application)
{
}

ZvSettingsPrivate::~ZvSettingsPrivate() = default;

// Drops leading and trailing slashes and reduces each run of slashes to one: "//a///b/" becomes
// "a/b", and "///" becomes empty.
ZvString ZvSettingsPrivate::normalizeKey(const ZvString &key)
{
    ZvString result;
    result.reserve(key.size());
    const int n = key.size();
    int i = 0;
    while (i < n && key.at(i) == ZvChar('/'))
        ++i;
    for (; i < n; ++i) {
        const ZvChar ch = key.at(i);
        if (ch == ZvChar('/')) {
            // Stops on the last slash of the run, so that one slash is appended below, or none if
            // the run ends the key.
            while (i + 1 < n && key.at(i + 1) == ZvChar('/'))
                ++i;
            if (i + 1 == n)
                break;
        }
        result += ch;
    }
    return result;
}

// An empty group goes on the stack too, so that its endGroup finds a match, but leaves the prefix
// alone. The prefix is either empty or ends in a slash: "a/b" and then "c" give "a/b/c/".
void ZvSettingsPrivate::pushGroup(const ZvString &group)
{
    groupStack.append(group);
    if (!group.isEmpty()) {
        groupPrefix += group;
        groupPrefix += ZvChar('/');
    }
}

// rest is a key with the listed prefix cut off. "x/y" is listed as "x/y" among all keys, as "x"
// among the direct groups and not at all among the direct keys. Repeated group names are left for
// the caller to remove.
void ZvSettingsPrivate::addChild(const ZvString &rest, ChildKind kind, ZvStringList &children)
{
    switch (kind) {
    case AllChildKeys:
        children.append(rest);
        break;
    case DirectKeys:
        if (!rest.contains(ZvChar('/')))
            children.append(rest);
        break;
    case DirectGroups: {
        const int slash = rest.indexOf(ZvChar('/'));
        if (slash >= 0)
            children.append(rest.left(slash));
        break;
    }
    }
}

// The next lookup finds the table empty and reads the environment again. Records already acquired
// keep their paths.
void ZvSettingsPrivate::clearSettingsDirectoriesForTesting()
{
    if (ZvSettingsGlobals *globals = settingsGlobals())
        globals->directories.clear();
}

// ---- the INI file store ----

ZvConfFileSettingsPrivate::ZvConfFileSettingsPrivate(ZvSettings::Format fmt, ZvSettings::Scope scp,
                                                     const ZvString &organization, const ZvString &application)
    : ZvSettingsPrivate(fmt, scp, organization, application)
{
    setUpFormat(fmt);

    ZvString org = organization;
    // The error is recorded, but the store is still set up, under a placeholder name.
    if (org.isEmpty()) {
        setStatus(ZvSettings::StatusAccessError);
        org = ZvLatin1String("Unknown Organization");
    }
    ZvString appFile = org;
    appFile += ZvChar('/');
    appFile += application;
    appFile += extension;
    ZvString orgFile = org;
    orgFile += extension;

    // The order of files is the order of precedence: user before system-wide and, within each,
    // application before organization. For "Org" and "App" with ".conf" the names are Org/App.conf
    // and Org.conf. Edits go to the first file, so a system-wide store edits system files.
    if (scp == ZvSettings::PerUser) {
        const ZvString userDir = settingsDirectory(fmt, ZvSettings::PerUser);
        if (!application.isEmpty())
            files.append(ZvSettingsFile::acquire(userDir + appFile, true));
        files.append(ZvSettingsFile::acquire(userDir + orgFile, true));
    }
    const ZvString systemDir = settingsDirectory(fmt, ZvSettings::SystemWide);
    if (!application.isEmpty())
        files.append(ZvSettingsFile::acquire(systemDir + appFile, false));
    files.append(ZvSettingsFile::acquire(systemDir + orgFile, false));

    sync();
}

ZvConfFileSettingsPrivate::ZvConfFileSettingsPrivate(const ZvString &fileName, ZvSettings::Format fmt)
    : ZvSettingsPrivate(fmt, ZvSettings::PerUser, ZvString(), ZvString())
{
    setUpFormat(fmt);
    // The only file, so there are no fallbacks. It counts as a user's file, which decides the mode
    // it gets if it has to be created.
    files.append(ZvSettingsFile::acquire(fileName, true));
    sync();
}

ZvConfFileSettingsPrivate::~ZvConfFileSettingsPrivate()
{
    // Other stores may share these records, so they are released and not deleted.
    for (int i = 0; i < files.size(); ++i)
        ZvSettingsFile::release(files.at(i));
}

void ZvConfFileSettingsPrivate::setUpFormat(ZvSettings::Format fmt)
{
    extension = fmt == ZvSettings::DefaultFormat ? ZvString(ZvLatin1String(".conf")) : ZvString(ZvLatin1String(".ini"));
}

// Parses the section that a lookup of key needs, moves its keys to storedKeys and drops the raw
// text, so that each section is parsed once per load. Section names end in a slash: for "a/b/c" it
// tries "a/b/" and then "a/". A key that itself ends in a slash starts with the section of that
// very name.
void ZvConfFileSettingsPrivate::parseSectionFor(ZvSettingsFile *file, const ZvString &key) const
{
    ZvUnparsedSettingsMap &sections = file->unparsedSections;
    if (sections.isEmpty())
        return;

    ZvUnparsedSettingsMap::iterator section;
    if (!key.contains(ZvChar('/'))) {
        // Keys without a group live in the section with the empty name, which sorts before all
        // others and so can only be the first.
        section = sections.begin();
        if (!section.key().isEmpty())
            return;
    } else {
        // The section of the longest group the key lies in. The last prefix
        // sorting before the key is not enough: "[g\\sub]" sorts between "g/"
        // and "g/zzz", and "g/zzz" still lives in "[g]".
        int slash = key.lastIndexOf(ZvChar('/'));
        for (;;) {
            section = sections.find(key.left(slash + 1));
            if (section != sections.end())
                break;
            // Nothing precedes a slash at position 0, and searching on would pass a negative
            // start.
            if (slash == 0)
                return;
            slash = key.lastIndexOf(ZvChar('/'), slash - 1);
            if (slash < 0)
                return;
        }
    }
    if (!readIniSection(section.key(), section.value(), &file->storedKeys))
        setStatus(ZvSettings::StatusFormatError);
    // Comes last because the section's name and text are used above. It is dropped after a format
    // error as well, so later lookups do not parse it again.
    sections.erase(section);
}

// Names that share a prefix are adjacent in the sorted map, so the loop starts at the first
// candidate and ends at the first mismatch. "g/" takes "g/" and "g/sub/" but not "gh/", thanks to
// the slash.
void ZvConfFileSettingsPrivate::parseSectionsBelow(ZvSettingsFile *file, const ZvString &prefix) const
{
    ZvUnparsedSettingsMap &sections = file->unparsedSections;
    for (auto it = sections.lowerBound(prefix); it != sections.end() && it.key().startsWith(prefix);) {
        if (!readIniSection(it.key(), it.value(), &file->storedKeys))
            setStatus(ZvSettings::StatusFormatError);
        it = sections.erase(it);
    }
}

// Afterwards storedKeys holds all that could be read from the file, which clearing, listing from
// the top and writing depend on.
void ZvConfFileSettingsPrivate::parseAllSections(ZvSettingsFile *file) const
{
    ZvUnparsedSettingsMap &sections = file->unparsedSections;
    for (auto it = sections.constBegin(); it != sections.constEnd(); ++it) {
        if (!readIniSection(it.key(), it.value(), &file->storedKeys))
            setStatus(ZvSettings::StatusFormatError);
    }
    sections.clear();
}

// Changes only the first file's record in memory; the disk follows in syncFile.
void ZvConfFileSettingsPrivate::set(const ZvString &key, const ZvVariant &value)
{
    if (files.isEmpty())
        return;
    ZvSettingsFile *file = files.first();
    // Keeps a key from being marked as removed and added at the same time.
    file->removedKeys.remove(key);
    file->addedKeys.insert(key, value);
}

// Asks the files in order of precedence, pending additions before stored keys. A key removed from
// the first file can still be found in a fallback. value is left untouched when nothing is found,
// and ZvSettings::value relies on that for its default.
bool ZvConfFileSettingsPrivate::get(const ZvString &key, ZvVariant *value) const
{
    for (int i = 0; i < files.size(); ++i) {
        ZvSettingsFile *file = files.at(i);
        if (!file->addedKeys.isEmpty()) {
            auto added = file->addedKeys.constFind(key);
            if (added != file->addedKeys.constEnd()) {
                *value = added.value();
                return true;
            }
        }
        // Until its section is parsed, a key on disk is missing from storedKeys.
        parseSectionFor(file, key);
        auto stored = file->storedKeys.constFind(key);
        if (stored != file->storedKeys.constEnd() && !file->removedKeys.contains(key)) {
            *value = stored.value();
            return true;
        }
        if (!fallbacks)
            break;
    }
    return false;
}

void ZvConfFileSettingsPrivate::remove(const ZvString &key)
{
    if (files.isEmpty())
        return;
    ZvSettingsFile *file = files.first();
    ZvString prefix = key;
    // The slash limits the removal to keys below this one: removing "a" leaves "ab" alone.
    prefix += ZvChar('/');

    // The key may stand in its parent's section and its children in one of their own: for "g/k"
    // these are "g/" and "g/k/".
    parseSectionFor(file, key);
    parseSectionFor(file, prefix);
    // Everything below the key goes, including groups with sections of their
    // own, which the write would otherwise bring back.
    parseSectionsBelow(file, prefix);

    // Additions not written yet are simply dropped; only keys known from disk need a removal mark.
    for (auto it = file->addedKeys.lowerBound(prefix);
         it != file->addedKeys.end() && it.key().startsWith(prefix);)
        it = file->addedKeys.erase(it);
    file->addedKeys.remove(key);

    const ZvParsedSettingsMap &stored = file->storedKeys;
    // Stored keys are marked and not erased, so that the removal still applies if syncFile rereads
    // the file before writing. Only the keys of removedKeys matter, not the values.
    for (auto it = stored.lowerBound(prefix); it != stored.constEnd() && it.key().startsWith(prefix); ++it)
        file->removedKeys.insert(it.key(), ZvVariant());
    if (stored.contains(key))
        file->removedKeys.insert(key, ZvVariant());
}

void ZvConfFileSettingsPrivate::clear()
{
    if (files.isEmpty())
        return;
    ZvSettingsFile *file = files.first();
    // A section left unparsed would have no removal marks, and its keys would survive the write.
    parseAllSections(file);
    file->addedKeys.clear();
    // Every stored key becomes a removal. The fallback files are not touched, so their values show
    // through again.
    file->removedKeys = file->storedKeys;
}

// prefix is empty or ends in a slash, and its length is cut from each key: below "g/", the key
// "g/x/y" is passed on as "x/y".
ZvStringList ZvConfFileSettingsPrivate::children(const ZvString &prefix, ChildKind kind) const
{
    ZvStringList result;
    for (int i = 0; i < files.size(); ++i) {
        ZvSettingsFile *file = files.at(i);
        if (prefix.isEmpty()) {
            parseAllSections(file);
        } else {
            parseSectionFor(file, prefix);
            // The groups below the prefix may have sections of their own
            // ("[g\\sub]" under "g/"); a listing has to see them too.
            parseSectionsBelow(file, prefix);
        }

        const int skip = prefix.size();
        const ZvParsedSettingsMap &stored = file->storedKeys;
        for (auto it = stored.lowerBound(prefix); it != stored.constEnd() && it.key().startsWith(prefix); ++it) {
            if (!file->removedKeys.contains(it.key()))
                addChild(it.key().mid(skip), kind, result);
        }
        const ZvParsedSettingsMap &added = file->addedKeys;
        for (auto it = added.lowerBound(prefix); it != added.constEnd() && it.key().startsWith(prefix); ++it)
            addChild(it.key().mid(skip), kind, result);

        if (!fallbacks)
            break;
    }
    // The same name can come from several files, from stored and added keys, or from several keys
    // in one group.
    result.sort();
    result.removeDuplicates();
    return result;
}

bool ZvConfFileSettingsPrivate::isWritable() const
{
    return !files.isEmpty() && files.first()->isWritable();
}

ZvString ZvConfFileSettingsPrivate::fileName() const
{
    return files.isEmpty() ? ZvString() : files.first()->path;
}

// A file that fails sets the error state and does not keep the others from being synced.
void ZvConfFileSettingsPrivate::sync()
{
    for (int i = 0; i < files.size(); ++i)
        syncFile(files.at(i));
}

void ZvConfFileSettingsPrivate::flush()
{
    sync();
}

void ZvConfFileSettingsPrivate::checkAccessAndLoad()
{
    sync();
}

// Brings a record and its file into step: reload if the file changed, apply the pending edits,
// write. Each return on an error leaves addedKeys and removedKeys as they are, so a later sync can
// try again.
void ZvConfFileSettingsPrivate::syncFile(ZvSettingsFile *file)
{
    const bool changed = !file->addedKeys.isEmpty() || !file->removedKeys.isEmpty();

    // With nothing pending, matching size and time mean that the record is current. A size of 0
    // also stands for a record that was never loaded, so it does not take this way out.
    if (!changed && file->size > 0) {
        const ZvFileInfo now(file->path);
        if (now.size() == file->size && now.lastModified() == file->modificationTime)
            return;
    }

    ZvString reason;
    if (changed && !file->isWritable(&reason)) {
        setAccessError(file->path, reason);
        return;
    }

    // Looked up after the check above, which may have created the directory. Size and time are
    // taken before the read, so that a change made after this point can show as a difference at
    // the next sync.
    const ZvFileInfo fileInfo(file->path);
    const bool isNew = !fileInfo.exists();
    const zvint64 currentSize = fileInfo.size();
    const ZvDateTime currentTime = fileInfo.lastModified();

    // Without edits, the early return has already shown that a read is needed. With edits, the
    // file is reread only if it differs from the record: if the record says 120 bytes and the disk
    // 150, the edits are laid over the new contents and keys written by another program survive.
    // For size 0 on both sides the time is ignored.
    const bool mustRead = !changed || file->size != currentSize
        || (file->size != 0 && !(file->modificationTime == currentTime));
    if (mustRead) {
        // Drops only what came from disk; the pending edits stay.
        file->unparsedSections.clear();
        file->storedKeys.clear();
        if (!isNew) {
            ZvFile in(file->path);
            if (!in.open(ZvIODevice::ReadOnly)) {
                setAccessError(file->path, in.errorString());
                return;
            }
            const ZvByteArray data = in.readAll();
            if (!data.isEmpty() && !readIniFile(data, &file->unparsedSections))
                setStatus(ZvSettings::StatusFormatError);
        }
        file->size = currentSize;
        file->modificationTime = currentTime;
    }

    if (!changed)
        return;

    // The write replaces the whole file, so a section left unparsed would be lost.
    parseAllSections(file);
    const ZvParsedSettingsMap merged = file->mergedKeys();
    if (!writeFile(file, merged, &reason)) {
        setAccessError(file->path, reason);
        return;
    }

    // Only after a successful write do the merged keys become the stored ones and the edits count
    // as done.
    file->unparsedSections.clear();
    file->storedKeys = merged;
    file->addedKeys.clear();
    file->removedKeys.clear();
    // The write changed size and time; recording the new ones spares the next sync a reread of our
    // own output.
    const ZvFileInfo written(file->path);
    file->size = written.size();
    file->modificationTime = written.lastModified();
}

// Writes the whole map through the replacing writer, so that a failure
// never leaves the file short and the file keeps its owner, mode and links;
// a link is kept by replacing what it points to.
bool ZvConfFileSettingsPrivate::writeFile(ZvSettingsFile *file, const ZvParsedSettingsMap &map, ZvString *reason)
{
    ZvByteArray text;
    {
        // The text is complete in memory before the target is touched, so a failure to produce it
        // leaves the file alone. The block ends the buffer's life before text is used.
        ZvBuffer buffer(&text);
        if (!buffer.open(ZvIODevice::WriteOnly) || !writeIniFile(buffer, map))
            return false;
    }
    ZvReplacingWriter writer(file->path);
    // Applies only if the file does not exist yet; an existing one keeps its mode.
    writer.setNewFilePermissions(ZvFileDevice::Permissions::fromInt(ZvFileSystemEngine::creationPermissions())
                                 | newFileExtraPermissions(file->userFile));
    if (writer.write(text))
        return true;
    *reason = writer.errorString();
    return false;
}

// ---- the handle ----

ZvSettings::ZvSettings(const ZvString &fileName, Format format)
    : d_ptr(new (std::nothrow) ZvConfFileSettingsPrivate(fileName, format))
{
    ZV_CHECK_PTR(d_ptr);
}

ZvSettings::ZvSettings(Scope scope, const ZvString &organization, const ZvString &application)
    : d_ptr(new (std::nothrow) ZvConfFileSettingsPrivate(DefaultFormat, scope, organization, application))
{
    ZV_CHECK_PTR(d_ptr);
}

ZvSettings::~ZvSettings()
{
    if (d_ptr->pendingChanges)
        d_ptr->flush();
    delete d_ptr;
}

// An empty key gives an invalid value, not defaultValue.
ZvVariant ZvSettings::value(const ZvString &key, const ZvVariant &defaultValue) const
{
    const ZvString k = ZvSettingsPrivate::normalizeKey(key);
    // A key of nothing but "/" names no value either.
    if (k.isEmpty()) {
        zvWarning("ZvSettings::value: Empty key passed");
        return ZvVariant();
    }
    // get overwrites this only if it finds the key, so its result needs no check.
    ZvVariant result = defaultValue;
    d_ptr->get(d_ptr->fullKey(k), &result);
    return result;
}

void ZvSettings::setValue(const ZvString &key, const ZvVariant &value)
{
    const ZvString k = ZvSettingsPrivate::normalizeKey(key);
    if (k.isEmpty()) {
        zvWarning("ZvSettings::setValue: Empty key passed");
        return;
    }
    d_ptr->set(d_ptr->fullKey(k), value);
    // The edit is written before the call returns. The flag keeps a call made during the flush
    // from starting another one; such a call only records its edit.
    if (!d_ptr->pendingChanges) {
        d_ptr->pendingChanges = true;
        d_ptr->flush();
        d_ptr->pendingChanges = false;
    }
}

// An empty key stands for the current group: all of its keys are removed or, outside any group,
// everything in the first file.
void ZvSettings::remove(const ZvString &key)
{
    const ZvString k = ZvSettingsPrivate::normalizeKey(key);
    if (!k.isEmpty()) {
        d_ptr->remove(d_ptr->fullKey(k));
    } else if (d_ptr->groupPrefix.isEmpty()) {
        d_ptr->clear();
    } else {
        // The prefix loses its final slash because remove adds its own: "a/b/" is passed as "a/b".
        d_ptr->remove(d_ptr->groupPrefix.left(d_ptr->groupPrefix.size() - 1));
    }
    if (!d_ptr->pendingChanges) {
        d_ptr->pendingChanges = true;
        d_ptr->flush();
        d_ptr->pendingChanges = false;
    }
}

ZvStringList ZvSettings::childKeys() const
{
    return d_ptr->children(d_ptr->groupPrefix, ZvSettingsPrivate::DirectKeys);
}

ZvStringList ZvSettings::childGroups() const
{
    return d_ptr->children(d_ptr->groupPrefix, ZvSettingsPrivate::DirectGroups);
}

void ZvSettings::beginGroup(const ZvString &prefix)
{
    d_ptr->pushGroup(ZvSettingsPrivate::normalizeKey(prefix));
}

// Undoes one beginGroup, however many levels its name had. Without a match it only warns.
void ZvSettings::endGroup()
{
    if (d_ptr->groupStack.isEmpty()) {
        zvWarning("ZvSettings::endGroup: No matching beginGroup()");
        return;
    }
    const ZvString group = d_ptr->groupStack.last();
    d_ptr->groupStack.dropLast();
    // Takes off the name and the slash pushGroup added: "a/b/c/" has 6 characters, less 1 for "c"
    // and 1 for the slash leaves "a/b/".
    if (!group.isEmpty())
        d_ptr->groupPrefix.truncate(d_ptr->groupPrefix.size() - group.size() - 1);
}

// Affects lookups and listings from now on; the fallback files are still loaded and synced.
void ZvSettings::setFallbacksEnabled(bool b)
{
    d_ptr->fallbacks = b;
}

ZvSettings::Status ZvSettings::status() const
{
    return d_ptr->status;
}

ZvString ZvSettings::errorString() const
{
    return d_ptr->errorText;
}
