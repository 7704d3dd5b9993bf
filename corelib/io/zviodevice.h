// The abstract byte device under files, in-memory buffers and streams. A
// concrete device supplies raw reads and writes; this class adds buffering,
// line reading, positioning, text mode and the misuse warnings.
#ifndef ZVIODEVICE_H
#define ZVIODEVICE_H

#include "global/zvflags.h"
#include "global/zvglobal.h"
#include "text/zvbytearray.h"
#include "text/zvstring.h"

class ZvIODevicePrivate;

// Cannot be instantiated itself, since readData and writeData are pure virtual; a concrete device
// implements at least those two, and its state lives in the object behind d_ptr.
class ZvIODevice
{
    ZV_DISABLE_COPY(ZvIODevice)
public:
    // Each value but NotOpen and ReadWrite is a single bit, so modes combine: WriteOnly with
    // Append is 0x0006. ReadWrite is 0x0003, so a test for the ReadOnly bit alone holds for it
    // too.
    enum OpenModeFlag {
        NotOpen = 0x0000,
        ReadOnly = 0x0001,
        WriteOnly = 0x0002,
        ReadWrite = ReadOnly | WriteOnly,
        Append = 0x0004,
        Truncate = 0x0008,
        Text = 0x0010,
        Unbuffered = 0x0020,
        NewOnly = 0x0040,
        ExistingOnly = 0x0080
    };
    typedef ZvFlags<OpenModeFlag> OpenMode;

    ZvIODevice();
    // The declaration order of the virtual operations below is their slot order.
    virtual ~ZvIODevice();

    OpenMode openMode() const noexcept;

    void setTextModeEnabled(bool enabled);
    bool isTextModeEnabled() const noexcept;

    bool isOpen() const noexcept;
    bool isReadable() const noexcept;
    bool isWritable() const noexcept;
    // ZvIODevicePrivate keeps the first answer in accessMode, so an override must not change its
    // answer while the device is open.
    virtual bool isSequential() const;

    virtual bool open(OpenMode mode);
    virtual void close();

    virtual zvint64 pos() const;
    virtual zvint64 size() const;
    virtual bool seek(zvint64 pos);
    virtual bool atEnd() const;
    virtual bool reset();

    virtual zvint64 bytesAvailable() const;
    virtual zvint64 bytesToWrite() const;

    zvint64 read(char *data, zvint64 maxSize);
    ZvByteArray readAll();
    zvint64 readLine(char *data, zvint64 maxSize);
    ZvByteArray readLine(zvint64 maxSize = 0);
    virtual bool canReadLine() const;

    zvint64 write(const char *data, zvint64 maxSize);
    zvint64 write(const char *data);
    // Passes the array's own size, so a zero byte inside the data does not end the write.
    zvint64 write(const ZvByteArray &data) { return write(data.constData(), data.size()); }

    virtual bool waitForReadyRead(int msecs);
    virtual bool waitForBytesWritten(int msecs);

    bool putChar(char c);
    bool getChar(char *c);

    ZvString errorString() const;

protected:
    // Lets a concrete device hand in its own class derived from ZvIODevicePrivate, so that one
    // object holds the state of both levels.
    explicit ZvIODevice(ZvIODevicePrivate &dd);

    virtual zvint64 readData(char *data, zvint64 maxSize) = 0;
    virtual zvint64 readLineData(char *data, zvint64 maxSize);
    virtual zvint64 writeData(const char *data, zvint64 maxSize) = 0;

    void setOpenMode(OpenMode openMode);
    void setErrorString(const ZvString &errorString);

    // The pointer is const: the private object is chosen at construction and cannot be exchanged
    // later.
    ZvIODevicePrivate *const d_ptr;

private:
    // Gives the private class access to the protected calls, such as readData, through its
    // publicObject.
    friend class ZvIODevicePrivate;
};

ZV_DECLARE_OPERATORS_FOR_FLAGS(ZvIODevice::OpenModeFlag)

#endif // ZVIODEVICE_H
