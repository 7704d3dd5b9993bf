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

class ZvIODevice
{
    ZV_DISABLE_COPY(ZvIODevice)
public:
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
    virtual bool isSequential() const;

    virtual bool open(OpenMode mode);
    virtual void close();

    virtual qint64 pos() const;
    virtual qint64 size() const;
    virtual bool seek(qint64 pos);
    virtual bool atEnd() const;
    virtual bool reset();

    virtual qint64 bytesAvailable() const;
    virtual qint64 bytesToWrite() const;

    qint64 read(char *data, qint64 maxSize);
    ZvByteArray readAll();
    qint64 readLine(char *data, qint64 maxSize);
    ZvByteArray readLine(qint64 maxSize = 0);
    virtual bool canReadLine() const;

    qint64 write(const char *data, qint64 maxSize);
    qint64 write(const char *data);
    qint64 write(const ZvByteArray &data) { return write(data.constData(), data.size()); }

    virtual bool waitForReadyRead(int msecs);
    virtual bool waitForBytesWritten(int msecs);

    bool putChar(char c);
    bool getChar(char *c);

    ZvString errorString() const;

protected:
    explicit ZvIODevice(ZvIODevicePrivate &dd);

    virtual qint64 readData(char *data, qint64 maxSize) = 0;
    virtual qint64 readLineData(char *data, qint64 maxSize);
    virtual qint64 writeData(const char *data, qint64 maxSize) = 0;

    void setOpenMode(OpenMode openMode);
    void setErrorString(const ZvString &errorString);

    ZvIODevicePrivate *const d_ptr;

private:
    friend class ZvIODevicePrivate;
};

ZV_DECLARE_OPERATORS_FOR_FLAGS(ZvIODevice::OpenModeFlag)

#endif // ZVIODEVICE_H
