/*
 * Drives an in-memory device that reads and writes through a byte array, either one the caller
 * passes by pointer or its own. Tests with a caller's array look at that array after a device
 * operation, so they see what reached the caller as well as what the device reports. Refused calls
 * are checked by return value and by the exact warning, which captureStderr collects around a
 * single action. Byte arrays are compared through str, which keeps embedded zeros. PeekableBuffer
 * opens a way to the private peek calls for the last test.
 */
#include "io/zvbuffer.h"
#include "io/zviodevice_p.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// GoogleTest allows one stderr capture at a time, so an action must not call this helper again.
// Expectations inside the action still count, because they record their failures in the running
// test.
std::string captureStderr(const std::function<void()> &action)
{
    testing::internal::CaptureStderr();
    action();
    return testing::internal::GetCapturedStderr();
}

std::string str(const ZvByteArray &a)
{
    // The length is passed explicitly because the gap tests store zero bytes, at which a plain C
    // string conversion would stop.
    return std::string(a.constData(), size_t(a.size()));
}

// Reaches the private peek operations that streams use.
class PeekableBuffer : public ZvBuffer
{
public:
    using ZvBuffer::ZvBuffer;
    ZvIODevicePrivate *priv() { return d_ptr; }
};

} // namespace

TEST(ZvBufferTest, SeekingPastTheEndOfAWritableBufferFillsTheGap)
{
    struct Case
    {
        const char *name;
        std::string initial;
        ZvIODevice::OpenMode mode;
        zvint64 seekTo;
        std::string expected; // after writing "x"
    };
    // In "existing bytes", "ab" has size 2 and the seek goes to 4, so two zero bytes are added and
    // "x" lands at index 4, five bytes in all. Expected texts with inner zeros carry their length,
    // since the constructor without one ends at the first zero.
    const Case cases[] = {
        { "empty, write-only", "", ZvIODevice::WriteOnly, 5, std::string(5, '\0') + "x" },
        { "empty, read-write", "", ZvIODevice::ReadWrite, 2, std::string(2, '\0') + "x" },
        { "existing bytes", "ab", ZvIODevice::ReadWrite, 4, std::string("ab\0\0x", 5) },
        { "append", "ab", ZvIODevice::Append, 3, std::string("ab\0x", 4) },
        { "to the end exactly", "ab", ZvIODevice::WriteOnly, 2, "abx" },
        { "inside", "abc", ZvIODevice::WriteOnly, 1, "axc" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZvByteArray array(c.initial.data(), int(c.initial.size()));
        // The buffer keeps working on this array through the pointer, so the array is declared
        // first and is destroyed last.
        ZvBuffer buffer(&array);
        ASSERT_TRUE(buffer.open(c.mode));
        EXPECT_EQ(captureStderr([&] { EXPECT_TRUE(buffer.seek(c.seekTo)); }), "");
        EXPECT_EQ(buffer.pos(), c.seekTo);
        // The gap is filled by the seek itself, before any write. Seeking to 4 in "ab" gives
        // max(4, 2) = 4 at once, while seeking to 1 in "abc" leaves the size at 3.
        EXPECT_EQ(buffer.size(), std::max<zvint64>(c.seekTo, zvint64(c.initial.size())));
        EXPECT_EQ(buffer.write("x", 1), 1);
        EXPECT_EQ(str(array), c.expected);
        EXPECT_EQ(buffer.size(), zvint64(c.expected.size()));
    }
}

TEST(ZvBufferTest, InvalidSeeks)
{
    struct Case
    {
        ZvIODevice::OpenMode mode;
        zvint64 pos;
        const char *message;
    };
    // Two refusals are told apart. 2147483648 is one more than a 32-bit signed int holds and
    // counts as an invalid position even for a writable buffer; 2147483647 passes that check and
    // fails only when the gap is to be filled. A read-only buffer never fills, so 5 is already
    // invalid for three bytes.
    const Case cases[] = {
        { ZvIODevice::ReadOnly, 5, "ZvBuffer::seek: Invalid pos: 5\n" },
        { ZvIODevice::ReadOnly, -1, "ZvBuffer::seek: Invalid pos: -1\n" },
        { ZvIODevice::WriteOnly, -1, "ZvBuffer::seek: Invalid pos: -1\n" },
        { ZvIODevice::ReadWrite, 2147483648LL, "ZvBuffer::seek: Invalid pos: 2147483648\n" },
        { ZvIODevice::ReadOnly, 5000000000LL, "ZvBuffer::seek: Invalid pos: 5000000000\n" },
        // A gap that no byte array could hold is refused before any filling.
        { ZvIODevice::WriteOnly, 2147483647LL, "ZvBuffer::seek: Unable to fill gap\n" },
        { ZvIODevice::WriteOnly, 2147483622LL, "ZvBuffer::seek: Unable to fill gap\n" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        ZvByteArray array("abc");
        ZvBuffer buffer(&array);
        ASSERT_TRUE(buffer.open(c.mode));
        // A valid seek comes first, which shows that the following refusal is due to the position
        // and not to the open mode.
        ASSERT_TRUE(buffer.seek(1));
        EXPECT_EQ(captureStderr([&] { EXPECT_FALSE(buffer.seek(c.pos)); }), c.message);
        EXPECT_EQ(str(array), "abc");
    }

    ZvBuffer closed;
    // The message names ZvIODevice, not ZvBuffer: position 0 is refused because the device is
    // closed, before its value matters.
    EXPECT_EQ(captureStderr([&] { EXPECT_FALSE(closed.seek(0)); }), "ZvIODevice::seek: The device is not open\n");
}

TEST(ZvBufferTest, OpenModes)
{
    ZvByteArray array("abc");
    ZvBuffer buffer(&array);

    // Append on its own implies writing but not reading, and starts at the end, here position 3.
    // The Unbuffered flag appears in openMode although the caller did not pass it.
    ASSERT_TRUE(buffer.open(ZvIODevice::Append));
    EXPECT_TRUE(buffer.isWritable());
    EXPECT_FALSE(buffer.isReadable());
    EXPECT_TRUE(bool(buffer.openMode() & ZvIODevice::Unbuffered));
    EXPECT_EQ(buffer.pos(), 3);
    EXPECT_EQ(buffer.write("de", 2), 2);
    EXPECT_EQ(str(array), "abcde");
    buffer.close();

    // Truncate makes even a ReadOnly request writable, and the array is emptied during open,
    // before any write.
    ASSERT_TRUE(buffer.open(ZvIODevice::ReadOnly | ZvIODevice::Truncate));
    EXPECT_TRUE(buffer.isWritable());
    EXPECT_TRUE(buffer.isReadable());
    EXPECT_TRUE(array.isEmpty());
    EXPECT_EQ(buffer.write("xy", 2), 2);
    EXPECT_EQ(str(array), "xy");
    buffer.close();
    EXPECT_EQ(str(array), "xy"); // close leaves the array alone

    // None of these modes names a direction of access, so open refuses each one and the buffer
    // stays closed for the next round.
    for (ZvIODevice::OpenMode mode : { ZvIODevice::OpenMode(ZvIODevice::NotOpen),
                                       ZvIODevice::OpenMode(ZvIODevice::Text),
                                       ZvIODevice::OpenMode(ZvIODevice::Unbuffered) }) {
        EXPECT_EQ(captureStderr([&] { EXPECT_FALSE(buffer.open(mode)); }),
                  "ZvBuffer::open: Buffer access not specified\n");
        EXPECT_FALSE(buffer.isOpen());
    }

    // A read-only buffer refuses writes through the device's own check.
    ASSERT_TRUE(buffer.open(ZvIODevice::ReadOnly));
    EXPECT_EQ(captureStderr([&] { EXPECT_EQ(buffer.write("z", 1), -1); }), "ZvIODevice::write: ReadOnly device\n");
    EXPECT_EQ(str(array), "xy");
}

TEST(ZvBufferTest, SetData)
{
    ZvByteArray array("old");
    ZvBuffer buffer(&array);
    // The new bytes are stored in the caller's array; the buffer does not switch to an array of
    // its own.
    buffer.setData(ZvByteArray("new"));
    EXPECT_EQ(str(array), "new");

    ASSERT_TRUE(buffer.open(ZvIODevice::ReadOnly));
    // While the buffer is open the data may not be replaced. The call only warns, and the reader
    // below still gets the old bytes.
    EXPECT_EQ(captureStderr([&] { buffer.setData(ZvByteArray("other")); }), "ZvBuffer::setData: Buffer is open\n");
    EXPECT_EQ(str(array), "new");
    EXPECT_EQ(str(buffer.readAll()), "new");

    ZvBuffer own;
    own.setData(ZvByteArray("mine"));
    ASSERT_TRUE(own.open(ZvIODevice::ReadOnly));
    EXPECT_EQ(own.size(), 4);
    EXPECT_EQ(str(own.readAll()), "mine");
}

TEST(ZvBufferTest, ArrayInUse)
{
    // A null pointer selects the buffer's own array.
    ZvBuffer fallback(nullptr);
    ASSERT_TRUE(fallback.open(ZvIODevice::ReadWrite));
    EXPECT_EQ(fallback.write("abc", 3), 3);
    ASSERT_TRUE(fallback.seek(0));
    EXPECT_EQ(str(fallback.readAll()), "abc");

    // The caller's array is changed in place and survives the buffer; a copy
    // that shared its storage keeps the old bytes.
    ZvByteArray array("hello");
    const ZvByteArray copy = array;
    {
        ZvBuffer buffer(&array);
        ASSERT_TRUE(buffer.open(ZvIODevice::WriteOnly));
        ASSERT_TRUE(buffer.seek(1));
        // Writing in the middle overwrites without inserting: from position 1, "ipp" replaces
        // indices 1 to 3 of "hello", so "h" and "o" remain and the position becomes 4.
        EXPECT_EQ(buffer.write("ipp", 3), 3);
        EXPECT_EQ(buffer.pos(), 4);
    }
    EXPECT_EQ(str(array), "hippo");
    EXPECT_EQ(str(copy), "hello");

    // Bytes over the caller's raw memory are copied before the first write.
    static const char raw[] = "rawdata";
    ZvByteArray rawArray = ZvByteArray::fromRawData(raw, 7);
    ZvBuffer rawBuffer(&rawArray);
    ASSERT_TRUE(rawBuffer.open(ZvIODevice::ReadWrite));
    EXPECT_EQ(rawBuffer.write("R", 1), 1);
    EXPECT_EQ(str(rawArray), "Rawdata");
    EXPECT_STREQ(raw, "rawdata");
}

TEST(ZvBufferTest, Reading)
{
    ZvByteArray array("line one\nline two\r\nend");
    ZvBuffer buffer(&array);
    EXPECT_FALSE(buffer.canReadLine()); // closed
    ASSERT_TRUE(buffer.open(ZvIODevice::ReadOnly));
    EXPECT_TRUE(buffer.canReadLine()); // before anything was read
    EXPECT_EQ(str(buffer.readLine()), "line one\n");
    EXPECT_TRUE(buffer.canReadLine());
    char c;
    // Taking one character moves the position into the line, so the next readLine returns only the
    // remainder.
    ASSERT_TRUE(buffer.getChar(&c));
    EXPECT_EQ(c, 'l');
    EXPECT_EQ(str(buffer.readLine()), "ine two\r\n");
    // The three bytes of "end" are still unread, but no newline follows them, so there is no
    // complete line.
    EXPECT_FALSE(buffer.canReadLine());
    char out[8];
    EXPECT_EQ(buffer.read(out, 8), 3);
    EXPECT_EQ(std::string(out, 3), "end");
    EXPECT_TRUE(buffer.atEnd());
    // At the end the calls differ: read reports 0 bytes, readLine into a raw buffer reports -1,
    // and readAll returns a null array.
    EXPECT_EQ(buffer.read(out, 8), 0);
    EXPECT_EQ(buffer.readLine(out, 8), -1);
    EXPECT_TRUE(buffer.readAll().isNull());
    EXPECT_EQ(buffer.bytesAvailable(), 0);

    // Text mode over memory.
    buffer.close();
    ASSERT_TRUE(buffer.open(ZvIODevice::ReadOnly | ZvIODevice::Text));
    EXPECT_EQ(str(buffer.readAll()), "line one\nline two\nend");
    ASSERT_TRUE(buffer.seek(9));
    EXPECT_EQ(str(buffer.readLine()), "line two\n");
    // The position counts bytes of the array, not bytes returned. "line two\r\n" takes 10 bytes
    // from offset 9, which gives 19, although text mode handed out only 9.
    EXPECT_EQ(buffer.pos(), 19);
}

TEST(ZvBufferTest, PeekCopiesOrSharesTheArray)
{
    ZvByteArray array("0123456789");
    PeekableBuffer buffer(&array);
    ASSERT_TRUE(buffer.open(ZvIODevice::ReadOnly));

    // Asking for more than the ten bytes present, from position 0, yields the whole array, which
    // is shared instead of copied.
    const ZvByteArray whole = buffer.priv()->peek(100);
    EXPECT_TRUE(whole.isSharedWith(array));
    EXPECT_EQ(str(buffer.priv()->peek(3)), "012");
    char out[16];
    ASSERT_TRUE(buffer.seek(7));
    // Only 10 - 7 = 3 bytes are left, so the request for 16 is cut down. Peeking leaves the
    // position at 7, as the checks below confirm.
    EXPECT_EQ(buffer.priv()->peek(out, 16), 3);
    EXPECT_EQ(std::string(out, 3), "789");
    EXPECT_EQ(str(buffer.priv()->peek(2)), "78");
    EXPECT_EQ(buffer.pos(), 7);
    ASSERT_TRUE(buffer.seek(10));
    EXPECT_EQ(buffer.priv()->peek(out, 16), 0);
    EXPECT_TRUE(buffer.priv()->peek(5).isNull());

    // The caller may shrink its array under an open buffer; nothing reads past it.
    array.truncate(4);
    // The position is still 10 while the array now has 4 bytes. The remainder must count as 0, not
    // as 4 - 10 = -6.
    EXPECT_EQ(buffer.priv()->peek(out, 16), 0);
    EXPECT_TRUE(buffer.priv()->peek(5).isNull());
    EXPECT_EQ(buffer.read(out, 16), 0);
    EXPECT_EQ(buffer.bytesAvailable(), 0);
}
