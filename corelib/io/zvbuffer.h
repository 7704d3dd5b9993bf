// A device over a byte array in memory: the buffer's own array or one owned by
// the caller, which is then read and changed in place.
#ifndef ZVBUFFER_H
#define ZVBUFFER_H

#include "io/zviodevice.h"
#include "text/zvbytearray.h"

class ZvBufferPrivate;

class ZvBuffer : public ZvIODevice
{
    ZV_DISABLE_COPY(ZvBuffer)
public:
    ZvBuffer();
    // A null array selects the buffer's own; a caller's array must outlive the buffer.
    explicit ZvBuffer(ZvByteArray *array);
    ~ZvBuffer() override;

    // Only while closed: an open buffer keeps its array and warns.
    void setData(const ZvByteArray &data);

    bool open(OpenMode mode) override;
    void close() override;
    zvint64 pos() const override;
    zvint64 size() const override;
    bool seek(zvint64 pos) override;
    bool atEnd() const override;
    bool canReadLine() const override;

protected:
    zvint64 readData(char *data, zvint64 maxSize) override;
    zvint64 writeData(const char *data, zvint64 maxSize) override;

private:
    ZvBufferPrivate *d_func() const noexcept;
};

#endif // ZVBUFFER_H
