// The stores behind ZvSettings: the abstract store with its group stack and
// flags, the INI file store with its file list, and the shared file records
// that every store on the same path uses. The INI format's stateless
// operations are static members of the two store classes (zvsettingsini.cpp).
#ifndef ZVSETTINGS_P_H
#define ZVSETTINGS_P_H

#include "io/zvsettings.h"
#include "kernel/zvvariant.h"
#include "text/zvbytearray.h"
#include "text/zvstring.h"
#include "text/zvstringlist.h"
#include "time/zvdatetime.h"
#include "tools/zvmap.h"
#include "tools/zvvector.h"

class ZvIODevice;

// Full key ("group/sub/key") to value.
typedef ZvMap<ZvString, ZvVariant> ZvParsedSettingsMap;
// Section prefix ("" or "name/") to the raw, not yet parsed lines of that section.
typedef ZvMap<ZvString, ZvByteArray> ZvUnparsedSettingsMap;

// One settings file as this process knows it; shared by every store on the
// same absolute path, and kept in a small cache for a while after the last
// store lets go of it.
class ZvSettingsFile
{
    ZV_DISABLE_COPY(ZvSettingsFile)
public:
    static ZvSettingsFile *acquire(const ZvString &name, bool userFile);
    static void release(ZvSettingsFile *file);

    // With the system's reason in reason when it is not.
    bool isWritable(ZvString *reason = nullptr) const;
    ZvParsedSettingsMap mergedKeys() const;
    int cost() const { return 10 + storedKeys.size() / 4; }

    ZvString path;
    ZvDateTime modificationTime;
    zvint64 size = 0;
    ZvUnparsedSettingsMap unparsedSections;
    ZvParsedSettingsMap storedKeys;
    ZvParsedSettingsMap addedKeys;
    ZvParsedSettingsMap removedKeys;
    int ref = 0;
    bool userFile = false;

private:
    ZvSettingsFile(const ZvString &absolutePath, bool isUserFile);
    ~ZvSettingsFile();
    friend struct ZvSettingsGlobals;
};

class ZvSettingsPrivate
{
    ZV_DISABLE_COPY(ZvSettingsPrivate)
public:
    enum ChildKind { AllChildKeys = 0, DirectKeys = 1, DirectGroups = 2 };

    ZvSettingsPrivate(ZvSettings::Format format, ZvSettings::Scope scope, const ZvString &organization,
                      const ZvString &application);
    virtual ~ZvSettingsPrivate();

    virtual void remove(const ZvString &key) = 0;
    virtual void set(const ZvString &key, const ZvVariant &value) = 0;
    virtual bool get(const ZvString &key, ZvVariant *value) const = 0;
    virtual ZvStringList children(const ZvString &prefix, ChildKind kind) const = 0;
    virtual void clear() = 0;
    virtual void sync() = 0;
    virtual void flush() = 0;
    virtual bool isWritable() const = 0;
    virtual ZvString fileName() const = 0;

    static ZvString normalizeKey(const ZvString &key);
    ZvString fullKey(const ZvString &normalizedKey) const { return groupPrefix + normalizedKey; }
    void pushGroup(const ZvString &group);
    static void addChild(const ZvString &rest, ChildKind kind, ZvStringList &children);
    void setStatus(ZvSettings::Status s) const
    {
        if (status == ZvSettings::StatusOk)
            status = s;
    }
    // An access error with the file and the system's reason, kept for the
    // caller's message when it is the first problem.
    void setAccessError(const ZvString &file, const ZvString &reason) const
    {
        if (status == ZvSettings::StatusOk)
            errorText = file + ZvLatin1String(": ") + reason;
        setStatus(ZvSettings::StatusAccessError);
    }

    // The INI format (zvsettingsini.cpp).
    static void iniEscapedKey(const ZvString &key, ZvByteArray &result);
    static void iniUnescapedKey(const ZvByteArray &key, int from, int to, ZvString &result);
    static void iniEscapedString(const ZvString &str, ZvByteArray &result);
    static void iniEscapedStringList(const ZvStringList &strs, ZvByteArray &result);
    static bool iniUnescapedStringList(const ZvByteArray &str, int from, int to,
                                       ZvString &stringResult, ZvStringList &stringListResult);

    static ZvString variantToString(const ZvVariant &v);
    static ZvVariant stringToVariant(const ZvString &s);
    static ZvStringList variantsToStrings(const ZvVariantList &l);
    static ZvVariant stringsToVariant(const ZvStringList &l);

    // Forgets the per-user and system directories, so that the next search-path
    // store reads the environment and the install paths again. For tests.
    static void clearSettingsDirectoriesForTesting();

    ZvSettings::Format format;
    ZvSettings::Scope scope;
    ZvString organizationName;
    ZvString applicationName;
    ZvVector<ZvString> groupStack;
    ZvString groupPrefix;
    bool fallbacks = true;
    bool pendingChanges = false;
    mutable ZvSettings::Status status = ZvSettings::StatusOk;
    mutable ZvString errorText;

};

class ZvConfFileSettingsPrivate : public ZvSettingsPrivate
{
public:
    ZvConfFileSettingsPrivate(ZvSettings::Format format, ZvSettings::Scope scope, const ZvString &organization,
                              const ZvString &application);
    ZvConfFileSettingsPrivate(const ZvString &fileName, ZvSettings::Format format);
    ~ZvConfFileSettingsPrivate() override;

    void remove(const ZvString &key) override;
    void set(const ZvString &key, const ZvVariant &value) override;
    bool get(const ZvString &key, ZvVariant *value) const override;
    ZvStringList children(const ZvString &prefix, ChildKind kind) const override;
    void clear() override;
    void sync() override;
    void flush() override;
    bool isWritable() const override;
    ZvString fileName() const override;
    virtual void checkAccessAndLoad();

    // The INI format (zvsettingsini.cpp).
    static bool readIniFile(const ZvByteArray &data, ZvUnparsedSettingsMap *unparsedIniSections);
    static bool readIniSection(const ZvString &sectionPrefix, const ZvByteArray &data,
                               ZvParsedSettingsMap *settingsMap);
    static bool scanIniLine(const ZvByteArray &data, int &dataPos, int &lineStart, int &lineLen,
                            int &equalsPos);
    static bool writeIniFile(ZvIODevice &device, const ZvParsedSettingsMap &map);

private:
    void setUpFormat(ZvSettings::Format format);
    void parseSectionFor(ZvSettingsFile *file, const ZvString &key) const;
    void parseAllSections(ZvSettingsFile *file) const;
    void parseSectionsBelow(ZvSettingsFile *file, const ZvString &prefix) const;
    void syncFile(ZvSettingsFile *file);
    bool writeFile(ZvSettingsFile *file, const ZvParsedSettingsMap &map, ZvString *reason);

    ZvVector<ZvSettingsFile *> files;
    ZvString extension;
};

#endif // ZVSETTINGS_P_H
