// ZvDataStream: big-endian binary values over a device or a byte array, in
// the layouts the compact catalog format stores: 1-, 2- and 4-byte integers,
// texts as a 32-bit byte length (0xffffffff for a null text) and UTF-16
// units, byte arrays as a 32-bit length (0xffffffff for null) and the bytes.
#ifndef ZVDATASTREAM_H
#define ZVDATASTREAM_H

#include "global/zvglobal.h"
#include "text/zvbytearray.h"
#include "text/zvstring.h"

class ZvIODevice;

class ZvDataStream
{
    ZV_DISABLE_COPY(ZvDataStream)
public:
    // ReadPastEnd: a read wanted more bytes than were left; the value read is
    // then null or zero and the stream stays in that state.
    enum Status { Ok = 0, ReadPastEnd = 1, WriteFailed = 3 };

    // Reads and writes at the device's position; the device is not owned.
    explicit ZvDataStream(ZvIODevice *device);
    // Writing from the start of the cleared array, which grows as needed.
    explicit ZvDataStream(ZvByteArray *array);
    // Reading the array's bytes.
    explicit ZvDataStream(const ZvByteArray &array);
    ~ZvDataStream();

    Status status() const noexcept { return m_status; }
    bool atEnd() const;

    ZvDataStream &operator<<(signed char value);
    ZvDataStream &operator<<(short value);
    ZvDataStream &operator<<(int value);
    ZvDataStream &operator<<(const ZvString &text);
    ZvDataStream &operator<<(const ZvByteArray &bytes);
    int writeRawData(const char *data, int length);

    ZvDataStream &operator>>(signed char &value);
    ZvDataStream &operator>>(short &value);
    ZvDataStream &operator>>(int &value);
    ZvDataStream &operator>>(ZvString &text);
    ZvDataStream &operator>>(ZvByteArray &bytes);
    // Bytes read, or -1 when fewer than length were left.
    int readRawData(char *data, int length);

private:
    void put(const char *data, zvint64 length);
    bool take(char *data, zvint64 length);
    void putUInt32(uint value);
    bool takeUInt32(uint *value);

    ZvIODevice *m_device = nullptr;
    ZvByteArray *m_array = nullptr;
    ZvByteArray m_readData;
    zvint64 m_readPosition = 0;
    bool m_readsArray = false;
    Status m_status = Ok;
};

#endif // ZVDATASTREAM_H
