/*
 * Encodes and decodes big-endian values over a device or a byte array. The write operators hand
 * their bytes to put() and the read operators fetch theirs through take(), and these two choose
 * between array and device. Both obey m_status: after the first failure they move no more bytes,
 * and nothing here sets it back to Ok, so a caller can run a series of operations and check once
 * at the end. Values carry no type mark, so they must be read in the order and with the types they
 * were written.
 */
#include "serialization/zvdatastream.h"

#include "io/zviodevice.h"

#include <cstring>

namespace {

// A text longer than this many units cannot have its byte length in 32 bits.
const zvint64 maxUnits = 0x7ffffffe;

} // namespace

ZvDataStream::ZvDataStream(ZvIODevice *device) : m_device(device) {}

ZvDataStream::ZvDataStream(ZvByteArray *array) : m_array(array)
{
    // The array is kept by pointer, so it must outlive the writing.
    m_array->clear();
}

// Neither target pointer is set, so writing to such a stream ends in WriteFailed.
ZvDataStream::ZvDataStream(const ZvByteArray &array) : m_readData(array), m_readsArray(true) {}

ZvDataStream::~ZvDataStream() = default;

bool ZvDataStream::atEnd() const
{
    if (m_readsArray)
        return m_readPosition >= m_readData.size();
    if (m_device)
        return m_device->atEnd();
    return true;
}

void ZvDataStream::put(const char *data, zvint64 length)
{
    // An empty write returns before the target is looked at, so it leaves the status as it was
    // even without a target.
    if (m_status != Ok || length <= 0)
        return;
    if (m_array) {
        m_array->append(data, int(length));
    } else if (m_device) {
        // A short write is a failure, though the device may already have taken some of the bytes.
        if (m_device->write(data, length) != length)
            m_status = WriteFailed;
    } else {
        m_status = WriteFailed;
    }
}

bool ZvDataStream::take(char *data, zvint64 length)
{
    if (m_status != Ok)
        return false;
    if (length <= 0)
        return true;
    if (m_readsArray) {
        // Subtracting avoids a sum that could overflow. With 3 bytes left, a 4-byte read copies
        // nothing and skips those 3, so atEnd() then holds.
        if (m_readData.size() - m_readPosition < length) {
            m_readPosition = m_readData.size();
            m_status = ReadPastEnd;
            return false;
        }
        memcpy(data, m_readData.constData() + m_readPosition, size_t(length));
        m_readPosition += length;
        return true;
    }
    // A device may have filled part of data before it ran short, so callers must go by the result,
    // not the buffer.
    if (!m_device || m_device->read(data, length) != length) {
        m_status = ReadPastEnd;
        return false;
    }
    return true;
}

void ZvDataStream::putUInt32(uint value)
{
    // Each cast keeps the low 8 bits: 0x01020304 goes out as 01 02 03 04 on any machine.
    const char bytes[4] = { char(value >> 24), char(value >> 16), char(value >> 8), char(value) };
    put(bytes, 4);
}

bool ZvDataStream::takeUInt32(uint *value)
{
    unsigned char bytes[4];
    if (!take(reinterpret_cast<char *>(bytes), 4)) {
        *value = 0;
        return false;
    }
    *value = (uint(bytes[0]) << 24) | (uint(bytes[1]) << 16) | (uint(bytes[2]) << 8) | uint(bytes[3]);
    return true;
}

ZvDataStream &ZvDataStream::operator<<(signed char value)
{
    const char byte = char(value);
    put(&byte, 1);
    return *this;
}

ZvDataStream &ZvDataStream::operator<<(short value)
{
    const char bytes[2] = { char(ushort(value) >> 8), char(value) };
    put(bytes, 2);
    return *this;
}

ZvDataStream &ZvDataStream::operator<<(int value)
{
    putUInt32(uint(value));
    return *this;
}

ZvDataStream &ZvDataStream::operator<<(const ZvString &text)
{
    // A null text is the marker alone, while an empty one writes length 0, so the two stay
    // distinct in the stream.
    if (text.isNull()) {
        putUInt32(0xffffffffu);
        return *this;
    }
    const int size = text.size();
    if (zvint64(size) > maxUnits) {
        m_status = WriteFailed;
        return *this;
    }
    // The prefix counts bytes, not units: "ab" gives 4, then 00 61 00 62.
    putUInt32(uint(size) * 2);
    ZvByteArray units(size * 2, Vela::Uninitialized);
    char *out = units.data();
    const ZvChar *in = text.constData();
    for (int i = 0; i < size; ++i) {
        out[2 * i] = char(in[i].unicode() >> 8);
        out[2 * i + 1] = char(in[i].unicode());
    }
    put(units.constData(), units.size());
    return *this;
}

ZvDataStream &ZvDataStream::operator<<(const ZvByteArray &bytes)
{
    if (bytes.isNull()) {
        putUInt32(0xffffffffu);
        return *this;
    }
    putUInt32(uint(bytes.size()));
    put(bytes.constData(), bytes.size());
    return *this;
}

int ZvDataStream::writeRawData(const char *data, int length)
{
    if (m_status != Ok)
        return -1;
    put(data, length);
    return m_status == Ok ? length : -1;
}

ZvDataStream &ZvDataStream::operator>>(signed char &value)
{
    char byte = 0;
    value = take(&byte, 1) ? static_cast<signed char>(byte) : 0;
    return *this;
}

ZvDataStream &ZvDataStream::operator>>(short &value)
{
    unsigned char bytes[2];
    // Unsigned bytes keep the low one from sign-extending over the high one: ff fe gives 0xfffe,
    // which is -2.
    value = take(reinterpret_cast<char *>(bytes), 2) ? short((bytes[0] << 8) | bytes[1]) : 0;
    return *this;
}

ZvDataStream &ZvDataStream::operator>>(int &value)
{
    uint raw = 0;
    takeUInt32(&raw);
    value = int(raw);
    return *this;
}

// A length beyond the data left is refused before anything is allocated, so
// a corrupt length costs no memory.
ZvDataStream &ZvDataStream::operator>>(ZvString &text)
{
    text = ZvString();
    uint length = 0;
    // A failed read and a stored null both leave text null; only status() tells them apart.
    if (!takeUInt32(&length) || length == 0xffffffffu)
        return *this;
    // An odd length cannot hold whole 2-byte units. The position is already past the prefix here,
    // so only the bytes after it count.
    if ((length & 1) || (m_readsArray && zvint64(length) > m_readData.size() - m_readPosition)) {
        m_status = ReadPastEnd;
        return *this;
    }
    ZvByteArray units(int(length), Vela::Uninitialized);
    if (!take(units.data(), length))
        return *this;
    const int size = int(length / 2);
    ZvString result(size, Vela::Uninitialized);
    ZvChar *out = result.data();
    const unsigned char *in = reinterpret_cast<const unsigned char *>(units.constData());
    for (int i = 0; i < size; ++i)
        out[i] = ZvChar(ushort((in[2 * i] << 8) | in[2 * i + 1]));
    text = result;
    return *this;
}

ZvDataStream &ZvDataStream::operator>>(ZvByteArray &bytes)
{
    bytes = ZvByteArray();
    uint length = 0;
    if (!takeUInt32(&length) || length == 0xffffffffu)
        return *this;
    if (length > 0x7fffffffu || (m_readsArray && zvint64(length) > m_readData.size() - m_readPosition)) {
        m_status = ReadPastEnd;
        return *this;
    }
    ZvByteArray result(int(length), Vela::Uninitialized);
    // The caller's array is assigned only after a complete read, so a short one leaves it null.
    if (take(result.data(), length))
        bytes = result;
    return *this;
}

int ZvDataStream::readRawData(char *data, int length)
{
    return take(data, length) ? length : -1;
}
