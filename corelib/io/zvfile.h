// ZvFile: a named file. Its engine comes from the engine factory; it opens
// by mode or over an already open C stream, and removes, renames (falling
// back to a block copy) and copies files.
#ifndef ZVFILE_H
#define ZVFILE_H

#include "io/zvfiledevice.h"

#include <cstdio>

class ZvFilePrivate;

class ZvFile : public ZvFileDevice
{
public:
    ZvFile();
    explicit ZvFile(const ZvString &name);
    ~ZvFile() override;

    ZvString fileName() const override;
    void setFileName(const ZvString &name);

    bool exists() const;
    static bool exists(const ZvString &fileName);

    bool remove();
    static bool remove(const ZvString &fileName);

    bool rename(const ZvString &newName);

    bool copy(const ZvString &newName);
    static bool copy(const ZvString &fileName, const ZvString &newName);

    bool open(OpenMode flags) override;
    bool open(FILE *f, OpenMode ioFlags, FileHandleFlags handleFlags = DontCloseHandle);

    zvint64 size() const override;
    bool resize(zvint64 sz) override;
    Permissions permissions() const override;
    bool setPermissions(Permissions permissionSpec) override;
    static bool setPermissions(const ZvString &filename, Permissions permissionSpec);

protected:
    explicit ZvFile(ZvFilePrivate &dd);

private:
    friend class ZvFilePrivate;
};

#endif // ZVFILE_H
