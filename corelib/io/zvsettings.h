// ZvSettings: persistent key/value settings kept in INI files, opened on one
// named file or on the search path of a scope, an organisation and an
// application. Every change reaches the first file before the changing call
// returns; objects on the same file share one in-memory record of it.
#ifndef ZVSETTINGS_H
#define ZVSETTINGS_H

#include "global/zvglobal.h"
#include "kernel/zvvariant.h"
#include "text/zvstring.h"
#include "text/zvstringlist.h"

class ZvSettingsPrivate;

class ZvSettings
{
    ZV_DISABLE_COPY(ZvSettings)
public:
    // Both formats read and write the same INI text; they differ only in the
    // extension the search-path constructor appends.
    enum Format { DefaultFormat = 0, IniFileFormat = 1 };
    enum Scope { PerUser = 0, SystemWide = 1 };
    enum Status { StatusOk = 0, StatusAccessError = 1, StatusFormatError = 2 };

    ZvSettings(const ZvString &fileName, Format format);
    ZvSettings(Scope scope, const ZvString &organization, const ZvString &application = ZvString());
    ~ZvSettings();

    ZvVariant value(const ZvString &key, const ZvVariant &defaultValue = ZvVariant()) const;
    void setValue(const ZvString &key, const ZvVariant &value);
    void remove(const ZvString &key);

    ZvStringList childKeys() const;
    ZvStringList childGroups() const;

    void beginGroup(const ZvString &prefix);
    void endGroup();

    void setFallbacksEnabled(bool b);

    // The first problem met since construction; later ones do not replace it.
    Status status() const;
    // For an access error that came first, the file and the system's reason
    // ("file: reason"); empty otherwise.
    ZvString errorString() const;

private:
    // Tests look at the file record behind the object.
    friend struct ZvSettingsTestAccess;
    ZvSettingsPrivate *d_func() const { return d_ptr; }
    ZvSettingsPrivate *d_ptr;
};

#endif // ZVSETTINGS_H
