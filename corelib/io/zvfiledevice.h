// ZvFileDevice: the I/O device over a file engine. It adds the write buffer,
// the file error code, resizing, permissions and memory mapping; ZvFile and
// the temporary file name the file.
#ifndef ZVFILEDEVICE_H
#define ZVFILEDEVICE_H

#include "io/zviodevice.h"

class ZvFileDevicePrivate;

class ZvFileDevice : public ZvIODevice
{
public:
    // The numeric values are fixed; 3, 6 and 7 are reserved.
    enum FileError {
        NoError = 0,
        ReadError = 1,
        WriteError = 2,
        ResourceError = 4,
        OpenError = 5,
        UnspecifiedError = 8,
        RemoveError = 9,
        RenameError = 10,
        PositionError = 11,
        ResizeError = 12,
        PermissionsError = 13,
        CopyError = 14
    };

    enum Permission {
        ReadOwner = 0x4000, WriteOwner = 0x2000, ExeOwner = 0x1000,
        ReadUser = 0x0400, WriteUser = 0x0200, ExeUser = 0x0100,
        ReadGroup = 0x0040, WriteGroup = 0x0020, ExeGroup = 0x0010,
        ReadOther = 0x0004, WriteOther = 0x0002, ExeOther = 0x0001
    };
    typedef ZvFlags<Permission> Permissions;

    // Which of a file's times; the numbering of the file engines.
    enum FileTime { AccessTime = 0, BirthTime = 1, MetadataChangeTime = 2, ModificationTime = 3 };

    enum FileHandleFlag {
        DontCloseHandle = 0,
        AutoCloseHandle = 0x0001
    };
    typedef ZvFlags<FileHandleFlag> FileHandleFlags;

    enum MemoryMapFlags {
        NoOptions = 0,
        MapPrivateOption = 0x0001
    };

    ~ZvFileDevice() override;

    FileError error() const;

    bool isSequential() const override;
    void close() override;
    zvint64 pos() const override;
    zvint64 size() const override;
    bool seek(zvint64 pos) override;
    bool atEnd() const override;

    bool flush();

    // Slot order continues after the device's own operations.
    virtual ZvString fileName() const;
    virtual bool resize(zvint64 sz);
    virtual Permissions permissions() const;
    virtual bool setPermissions(Permissions permissionSpec);

    uchar *map(zvint64 offset, zvint64 size, MemoryMapFlags flags = NoOptions);

protected:
    explicit ZvFileDevice(ZvFileDevicePrivate &dd);

    void unsetError();

    zvint64 readData(char *data, zvint64 maxlen) override;
    zvint64 readLineData(char *data, zvint64 maxlen) override;
    zvint64 writeData(const char *data, zvint64 len) override;

private:
    friend class ZvFileDevicePrivate;
};

ZV_DECLARE_OPERATORS_FOR_FLAGS(ZvFileDevice::Permission)
ZV_DECLARE_OPERATORS_FOR_FLAGS(ZvFileDevice::FileHandleFlag)

#endif // ZVFILEDEVICE_H
