// ZvFileSystemMetaData: what is known about one path, as far as it has been
// asked. Each flag is valid only once it is known; the file-system engine
// fills the record and nothing else writes it.
#ifndef ZVFILESYSTEMMETADATA_P_H
#define ZVFILESYSTEMMETADATA_P_H

#include "global/zvflags.h"
#include "global/zvglobal.h"
#include "io/zvfiledevice.h"

// Declared but not defined: the fill functions below take them by reference, so users of this
// header need no system headers for them.
struct dirent;
struct stat;
struct statx;

// Two masks carry the state: m_knownFlagsMask tells which questions have been answered,
// m_entryFlagsMask holds the yes-or-no answers, and the numbers sit in fields of their own. An
// unset entry bit means "no" only when its known bit is set, so a reader has to check the known
// mask first.
class ZvFileSystemMetaData
{
public:
    // Each permission class takes one hexadecimal digit with read 4, write 2 and execute 1, so the
    // four classes together give 0x7777. ZvFSFileEngine::fileFlags() casts these bits straight to
    // and from its own flag type, so the numbers cannot change on one side alone.
    enum MetaDataFlag : zvuint32 {
        ExeOther = 0x00000001,
        WriteOther = 0x00000002,
        ReadOther = 0x00000004,
        ExeGroup = 0x00000010,
        WriteGroup = 0x00000020,
        ReadGroup = 0x00000040,
        ExeUser = 0x00000100, // what the running process may do
        WriteUser = 0x00000200,
        ReadUser = 0x00000400,
        ExeOwner = 0x00001000,
        WriteOwner = 0x00002000,
        ReadOwner = 0x00004000,

        OtherPermissions = ExeOther | WriteOther | ReadOther,
        GroupPermissions = ExeGroup | WriteGroup | ReadGroup,
        UserPermissions = ExeUser | WriteUser | ReadUser,
        OwnerPermissions = ExeOwner | WriteOwner | ReadOwner,
        Permissions = OtherPermissions | GroupPermissions | UserPermissions | OwnerPermissions,

        IsLink = 0x00010000,
        IsFile = 0x00020000,
        IsDirectory = 0x00040000,
        IsHidden = 0x00100000,
        Size = 0x00200000,
        Exists = 0x00400000,
        IsSequential = 0x00800000,
        Times = 0x02000000,
        UserId = 0x10000000,
        GroupId = 0x20000000,
        WasDeleted = 0x40000000,

        // Everything one status query answers.
        StatFlags = OtherPermissions | GroupPermissions | OwnerPermissions | IsFile | IsDirectory
                    | IsSequential | Size | Times | UserId | GroupId | WasDeleted,
        AllMetaDataFlags = 0xFFFFFFFF
    };
    typedef ZvFlags<MetaDataFlag> MetaDataFlags;

    // Which of a file's times: the file device's numbering, shared by every layer.
    using FileTime = ZvFileDevice::FileTime;
    using enum ZvFileDevice::FileTime;

    ZvFileSystemMetaData() = default;

    MetaDataFlags knownFlags() const noexcept { return m_knownFlagsMask; }
    MetaDataFlags entryFlags() const noexcept { return m_entryFlagsMask; }
    // One unknown flag among those asked makes this false. It does not tell whether the flags are
    // set.
    bool hasFlags(MetaDataFlags flags) const noexcept { return (m_knownFlagsMask & flags) == flags; }
    // With only IsFile known, asking for IsFile | Size (0x00220000) leaves Size (0x00200000) to be
    // queried.
    MetaDataFlags missingFlags(MetaDataFlags flags) const noexcept { return flags & ~m_knownFlagsMask; }
    // Only forgets: the entry bits and the numbers keep their old values until the next fill, and
    // the accessors below would still return them.
    void clear() noexcept { m_knownFlagsMask = MetaDataFlags(); }
    void clearFlags(MetaDataFlags flags = AllMetaDataFlags) noexcept { m_knownFlagsMask &= ~flags; }

    bool exists() const noexcept { return m_entryFlagsMask.testFlag(Exists); }
    bool isLink() const noexcept { return m_entryFlagsMask.testFlag(IsLink); }
    bool isFile() const noexcept { return m_entryFlagsMask.testFlag(IsFile); }
    bool isDirectory() const noexcept { return m_entryFlagsMask.testFlag(IsDirectory); }
    bool isHidden() const noexcept { return m_entryFlagsMask.testFlag(IsHidden); }
    bool isSequential() const noexcept { return m_entryFlagsMask.testFlag(IsSequential); }
    bool wasDeleted() const noexcept { return m_entryFlagsMask.testFlag(WasDeleted); }
    MetaDataFlags permissions() const noexcept { return m_entryFlagsMask & Permissions; }

    // The number accessors do not consult the known mask. 0 is the initial value as well as a
    // possible answer, so hasFlags() has to tell the two apart.
    zvint64 size() const noexcept { return m_sizeValue; }
    // Milliseconds since 1970-01-01 00:00 UTC; the birth time is 0 when unknown.
    zvint64 accessTimeMSecs() const noexcept { return m_accessTimeValue; }
    zvint64 birthTimeMSecs() const noexcept { return m_birthTimeValue; }
    zvint64 metadataChangeTimeMSecs() const noexcept { return m_metadataChangeTimeValue; }
    zvint64 modificationTimeMSecs() const noexcept { return m_modificationTimeValue; }
    zvint64 fileTimeMSecs(FileTime time) const noexcept;
    uint userId() const noexcept { return m_userIdValue; }
    uint groupId() const noexcept { return m_groupIdValue; }

    // Every answer of a record at once, for a cache that keeps them in a
    // narrower form and gives them back whole.
    struct Answers
    {
        // Has to travel with the values: without it a cached size of 0 could not be told from a
        // size never asked.
        MetaDataFlags known;
        MetaDataFlags entry;
        zvint64 size = 0;
        zvint64 accessTime = 0;
        zvint64 birthTime = 0;
        zvint64 metadataChangeTime = 0;
        zvint64 modificationTime = 0;
        zvuint32 userId = 0;
        zvuint32 groupId = 0;
    };
    // Takes the values as they are and does not check them against the known mask; the caller
    // answers for their agreement.
    static ZvFileSystemMetaData fromAnswers(const Answers &answers) noexcept
    {
        ZvFileSystemMetaData data;
        data.m_knownFlagsMask = answers.known;
        data.m_entryFlagsMask = answers.entry;
        data.m_sizeValue = answers.size;
        data.m_accessTimeValue = answers.accessTime;
        data.m_birthTimeValue = answers.birthTime;
        data.m_metadataChangeTimeValue = answers.metadataChangeTime;
        data.m_modificationTimeValue = answers.modificationTime;
        data.m_userIdValue = answers.userId;
        data.m_groupIdValue = answers.groupId;
        return data;
    }

    void fillFromStatxBuf(const struct statx &statBuffer) noexcept;
    void fillFromStatBuf(const struct stat &statBuffer) noexcept;
    // ZvFileSystemIterator::advance() calls this for each entry it lists, with the directory entry
    // as the only source.
    void fillFromDirEnt(const struct dirent &entry) noexcept;

private:
    // The masks and values have no public setters; this gives the engine direct access to them.
    friend class ZvFileSystemEngine;

    MetaDataFlags m_knownFlagsMask;
    MetaDataFlags m_entryFlagsMask;
    zvint64 m_sizeValue = 0;
    zvint64 m_accessTimeValue = 0;
    zvint64 m_birthTimeValue = 0;
    zvint64 m_metadataChangeTimeValue = 0;
    zvint64 m_modificationTimeValue = 0;
    zvuint32 m_userIdValue = 0;
    zvuint32 m_groupIdValue = 0;
};

ZV_DECLARE_OPERATORS_FOR_FLAGS(ZvFileSystemMetaData::MetaDataFlag)

#endif // ZVFILESYSTEMMETADATA_P_H
