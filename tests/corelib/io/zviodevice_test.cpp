/*
 * Checks the buffering layer of the I/O device class through a fake device that keeps its content
 * in a string and logs raw reads and seeks. A read drains the read buffer first; if fewer than
 * 16384 bytes are still wanted it refills the buffer with a raw read of that size, otherwise it
 * reads straight into the caller's memory. The device thus runs ahead of the public position, and
 * the seek log shows when it has to be brought back. Further tests cover text mode, lines,
 * peeking, skipping, writing, reopening and the warnings for misuse. Many tables run on
 * random-access and sequential devices alike, because the two differ in size, position and how
 * they report the end.
 */
#include "io/zviodevice.h"
#include "io/zviodevice_p.h"

#include "../global/messagecontexttestutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A device over a string that records every raw access, so the tests can see
// which reads reach the device and which are served from the read buffer.
class FakeDevice : public ZvIODevice
{
public:
    explicit FakeDevice(std::string bytes, bool sequentialDevice = false)
        : content(std::move(bytes)), sequential(sequentialDevice)
    {
    }

    bool isSequential() const override
    {
        // Counted so that a test can show the answer is stored and not asked for at every read.
        ++sequentialQueries;
        return sequential;
    }
    // A sequential device has no length of its own to report and leaves the answer to the base
    // class.
    zvint64 size() const override { return sequential ? ZvIODevice::size() : zvint64(content.size()); }
    bool seek(zvint64 pos) override
    {
        // Logged before the base class decides, so refused seeks are recorded too.
        seeks.push_back(pos);
        if (!ZvIODevice::seek(pos))
            return false;
        // The raw position moves only once the base class has accepted the seek.
        devPos = pos;
        return true;
    }

    std::string content;
    bool sequential;
    zvint64 devPos = 0;              // where the next raw access happens
    std::vector<zvint64> rawReads;   // requested sizes, the 0-byte hints included
    std::vector<zvint64> seeks;
    mutable int sequentialQueries = 0;
    // Makes raw reads return -1 after logging them and before touching the caller's memory.
    bool failReads = false;
    // Selects a line reader that takes bytes directly from the content instead of using the base
    // one.
    bool ownLineReader = false;

    // Gives the tests access to peek, skip, the chunk size and the buffers, which live in the
    // private object.
    ZvIODevicePrivate *priv() { return d_ptr; }
    using ZvIODevice::setErrorString;
    using ZvIODevice::setOpenMode;

protected:
    zvint64 readData(char *data, zvint64 maxSize) override
    {
        rawReads.push_back(maxSize);
        if (failReads)
            return -1;
        // After a seek beyond the end the difference is negative, and the clamp turns that into 0
        // bytes, the end of the data.
        const zvint64 n = std::max<zvint64>(0, std::min<zvint64>(maxSize, zvint64(content.size()) - devPos));
        if (n > 0)
            std::memcpy(data, content.data() + devPos, size_t(n));
        devPos += n;
        return n;
    }
    zvint64 readLineData(char *data, zvint64 maxSize) override
    {
        if (!ownLineReader)
            return ZvIODevice::readLineData(data, maxSize);
        // Advances devPos itself, logs no raw read, and returns the bytes unchanged, a CR
        // included.
        zvint64 n = 0;
        while (n < maxSize && devPos < zvint64(content.size())) {
            const char c = content[size_t(devPos++)];
            data[n++] = c;
            if (c == '\n')
                break;
        }
        return n;
    }
    zvint64 writeData(const char *data, zvint64 maxSize) override
    {
        // A write that reaches past the end grows the content first; one inside it overwrites in
        // place.
        if (size_t(devPos) + size_t(maxSize) > content.size())
            content.resize(size_t(devPos + maxSize));
        if (maxSize > 0)
            std::memcpy(content.data() + devPos, data, size_t(maxSize));
        devPos += maxSize;
        return maxSize;
    }
};

// Bytes that differ from their neighbours, so misplaced data shows.
std::string pattern(size_t size)
{
    std::string s(size, '\0');
    // Each step adds 7 letters and every 26 bytes add one more, so the text runs a, h, o and so
    // on, and position 26 starts with b. It repeats only after 676 bytes, which does not divide
    // 16384, so data misplaced by a whole chunk shows as well.
    for (size_t i = 0; i < size; ++i)
        s[i] = char('a' + (i * 7 + i / 26) % 26);
    return s;
}

std::string captureStderr(const std::function<void()> &action)
{
    // GoogleTest allows one stderr capture at a time, so the action must not start another.
    testing::internal::CaptureStderr();
    action();
    return testing::internal::GetCapturedStderr();
}

std::string str(const ZvByteArray &a)
{
    // The size is passed along, so zero bytes inside survive. A null array becomes an empty
    // string, and tests that care about the difference ask isNull() instead.
    return std::string(a.constData(), size_t(a.size()));
}

using Sizes = std::vector<zvint64>;

} // namespace

// ---- the buffered read ----

TEST(ZvIODeviceTest, RawReadsBehindBufferedReads)
{
    struct Case
    {
        const char *name;
        size_t contentSize;
        bool sequential;
        Sizes reads;
        Sizes results;
        // The complete log in order, so a raw read too many fails as well as a missing one.
        Sizes rawReads;
    };
    // In { 10, 40000 } the first read leaves 16384 - 10 = 16374 bytes buffered. The second takes
    // those and still wants 23626, more than a chunk, so they go straight to the caller. With
    // 20000 only 3626 are missing, so a full chunk is loaded. In the last case 20 bytes are left
    // for a request of 30, and the refill for the other 10 finds nothing.
    const Case cases[] = {
        { "one raw read serves several small reads", 50000, false, { 10, 10, 100 }, { 10, 10, 100 }, { 16384 } },
        { "a large read goes straight to the caller", 50000, false, { 20000 }, { 20000 }, { 20000 } },
        { "a read of the chunk size is not buffered", 50000, false, { 16384 }, { 16384 }, { 16384 } },
        { "buffered bytes first, then a refill", 50000, false, { 10, 20000 }, { 10, 20000 }, { 16384, 16384 } },
        { "buffered bytes first, then a direct read", 50000, false, { 10, 40000 }, { 10, 40000 },
          { 16384, 23626 } },
        { "draining the buffer gives the device a hint", 100, false, { 10, 90 }, { 10, 90 }, { 16384, 0 } },
        { "the end of the data", 100, false, { 10, 90, 10 }, { 10, 90, 0 }, { 16384, 0, 16384 } },
        { "single bytes", 100, false, { 1, 1, 1 }, { 1, 1, 1 }, { 16384 } },
        { "a sequential device buffers the same way", 50000, true, { 10, 10, 20000 }, { 10, 10, 20000 },
          { 16384, 16384 } },
        { "a short sequential device", 30, true, { 10, 30, 5 }, { 10, 20, 0 }, { 16384, 16384, 16384 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string content = pattern(c.contentSize);
        FakeDevice device(content, c.sequential);
        ASSERT_TRUE(device.open(ZvIODevice::ReadOnly));
        std::string got;
        for (size_t i = 0; i < c.reads.size(); ++i) {
            std::string piece(size_t(c.reads[i]), '\0');
            const zvint64 n = device.read(piece.data(), c.reads[i]);
            EXPECT_EQ(n, c.results[i]) << "read " << i;
            // A failed read returns -1, which would become a huge count as a size_t.
            got.append(piece, 0, size_t(std::max<zvint64>(n, 0)));
        }
        // Joined over all the reads, the bytes must continue without a gap where buffered data
        // ends and new data begins.
        EXPECT_EQ(got, content.substr(0, got.size()));
        EXPECT_EQ(device.rawReads, c.rawReads);
        if (!c.sequential)
            EXPECT_EQ(device.pos(), zvint64(got.size()));
        else
            EXPECT_EQ(device.pos(), 0); // a sequential device has no position
    }
}

TEST(ZvIODeviceTest, DeviceErrors)
{
    FakeDevice device(pattern(100));
    ASSERT_TRUE(device.open(ZvIODevice::ReadOnly));
    device.failReads = true;
    char buf[200];
    // The small read fails while filling the buffer, the large one on the direct path. The fake
    // fails before it writes, so 20000 may exceed the 200 bytes of buf here; with a device that
    // delivers it must not.
    EXPECT_EQ(device.read(buf, 10), -1);
    EXPECT_EQ(device.read(buf, 20000), -1);

    // An error after some bytes were delivered returns those bytes.
    device.failReads = false;
    EXPECT_EQ(device.read(buf, 10), 10);
    device.failReads = true;
    // 90 of the first 100 bytes are still buffered. The raw read for the remaining 110 fails, but
    // the error is held back as long as there are bytes to return.
    EXPECT_EQ(device.read(buf, 200), 90);
    // Now the buffer is empty and the error shows. readAll() reports it as a null array and
    // readLine() as -1.
    EXPECT_EQ(device.read(buf, 1), -1);
    EXPECT_TRUE(device.readAll().isNull());
    EXPECT_EQ(device.readLine(buf, 10), -1);
}

TEST(ZvIODeviceTest, TextModeRemovesCarriageReturns)
{
    std::string longText;
    // 2000 times ten bytes make 20000, enough for a read past the buffer, and removing one CR from
    // each ten leaves 18000.
    for (int i = 0; i < 2000; ++i)
        longText += "abcdefghi\r";
    struct Case
    {
        std::string content;
        zvint64 readSize;
        std::string expected;
    };
    const Case cases[] = {
        { "a\r\r\nb", 100, "a\nb" },
        { "a\r\r\nb", 1, "a\nb" },
        { "a\r\r\nb", 2, "a\nb" },
        { "\r\n", 1, "\n" }, // the room freed by a CR is filled again
        { "\r\r\r", 10, "" },
        { "x\r\ny\r\n", 3, "x\ny\n" },
        { "plain", 100, "plain" },
        { longText, 20000, std::string(18000, 'x') }, // checked below, straight into the caller
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "read size " << c.readSize << " of " << c.content.substr(0, 12));
        for (bool sequential : { false, true }) {
            FakeDevice device(c.content, sequential);
            ASSERT_TRUE(device.open(ZvIODevice::ReadOnly | ZvIODevice::Text));
            std::string got;
            std::string piece(size_t(c.readSize), '\0');
            zvint64 n;
            // A read that finds only a CR must go on until it has a byte to return: with size 1 on
            // "\r\n", a result of 0 after dropping the CR would end this loop before the newline.
            while ((n = device.read(piece.data(), c.readSize)) > 0) {
                EXPECT_LE(n, c.readSize);
                got.append(piece, 0, size_t(n));
            }
            // Content made of CRs alone also ends with 0 and not with an error.
            EXPECT_EQ(n, 0);
            if (c.content == longText) {
                EXPECT_EQ(got.size(), 18000u);
                EXPECT_EQ(got.find('\r'), std::string::npos);
                EXPECT_EQ(got.substr(0, 18), "abcdefghiabcdefghi");
            } else {
                EXPECT_EQ(got, c.expected);
            }
        }
    }
}

TEST(ZvIODeviceTest, TextModeLines)
{
    char line[64];
    // A line taken from bytes already buffered only loses its final CR.
    FakeDevice buffered("0x\ry\r\nz\r\r\n");
    ASSERT_TRUE(buffered.open(ZvIODevice::ReadOnly | ZvIODevice::Text));
    char c;
    ASSERT_TRUE(buffered.getChar(&c)); // fills the read buffer
    // The raw line is x CR y CR LF, 5 bytes. Only the CR directly before the LF goes, which leaves
    // 4. By the same rule z CR CR LF keeps one of its CRs.
    EXPECT_EQ(buffered.readLine(line, sizeof line), 4);
    EXPECT_STREQ(line, "x\ry\n");
    EXPECT_EQ(buffered.readLine(line, sizeof line), 3);
    EXPECT_STREQ(line, "z\r\n");

    // The base line reader reads byte by byte and so loses every CR.
    FakeDevice fresh("x\ry\r\nnext");
    ASSERT_TRUE(fresh.open(ZvIODevice::ReadOnly | ZvIODevice::Text));
    EXPECT_EQ(fresh.readLine(line, sizeof line), 3);
    EXPECT_STREQ(line, "xy\n");

    // A device's own line reader bypasses the CR removal; the CR LF is folded.
    FakeDevice own("ab\r\ncd");
    own.ownLineReader = true;
    ASSERT_TRUE(own.open(ZvIODevice::ReadOnly | ZvIODevice::Text));
    // The reader returned 4 bytes, ab CR LF. The pair at the end becomes a single LF and the count
    // drops to 3.
    EXPECT_EQ(own.readLine(line, sizeof line), 3);
    EXPECT_STREQ(line, "ab\n");

    // Switching text mode on an open device.
    FakeDevice toggled("a\r\nb");
    ASSERT_TRUE(toggled.open(ZvIODevice::ReadOnly));
    EXPECT_FALSE(toggled.isTextModeEnabled());
    // Switched on before the first read, while nothing is buffered yet.
    toggled.setTextModeEnabled(true);
    EXPECT_TRUE(toggled.isTextModeEnabled());
    EXPECT_EQ(str(toggled.readAll()), "a\nb");
    toggled.setTextModeEnabled(false);
    EXPECT_FALSE(toggled.isTextModeEnabled());
    // Only the text flag is cleared; the device stays open for reading.
    EXPECT_TRUE(toggled.isReadable());
}

// ---- lines ----

TEST(ZvIODeviceTest, ReadLineIntoCallerMemory)
{
    struct Case
    {
        const char *content;
        // Counts the terminating zero, so 2 leaves room for a single byte and "ab\n" takes three
        // calls, while 5 splits "abcdefgh" after "abcd".
        zvint64 maxSize;
        // -1 marks the end of the data and is translated for sequential devices below.
        Sizes results;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        { "ab\ncd\n", 100, { 3, 3, -1 }, { "ab\n", "cd\n", "" } },
        { "ab\ncd", 100, { 3, 2, -1 }, { "ab\n", "cd", "" } },
        { "ab\n", 2, { 1, 1, 1, -1 }, { "a", "b", "\n", "" } },
        { "abcdefgh", 5, { 4, 4, -1 }, { "abcd", "efgh", "" } },
        { "\n\n", 10, { 1, 1, -1 }, { "\n", "\n", "" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.content << " maxSize " << c.maxSize);
        for (bool sequential : { false, true }) {
            for (bool prefill : { false, true }) {
                // Prefilled: the lines come from the read buffer, else through
                // the base line reader.
                FakeDevice device(std::string("#") + c.content, sequential);
                ASSERT_TRUE(device.open(ZvIODevice::ReadOnly));
                char skip;
                // Taking the '#' loads the whole content into the read buffer. Without prefill the
                // '#' is cut from the content before any raw read, so both runs expect the same
                // lines.
                if (prefill)
                    ASSERT_TRUE(device.getChar(&skip));
                else
                    device.content.erase(0, 1);
                for (size_t i = 0; i < c.results.size(); ++i) {
                    char line[128];
                    // Filled with a byte other than zero, so the zero found behind the line must
                    // have been written by readLine().
                    std::memset(line, 'X', sizeof line);
                    const zvint64 n = device.readLine(line, c.maxSize);
                    // A sequential device reports the end as 0, a random-access one as -1.
                    const zvint64 expected = (c.results[i] == -1 && sequential) ? 0 : c.results[i];
                    EXPECT_EQ(n, expected) << "line " << i;
                    if (n >= 0) {
                        EXPECT_EQ(std::string(line, size_t(n)), c.lines[i]) << "line " << i;
                        EXPECT_EQ(line[n], '\0') << "line " << i;
                    }
                }
            }
        }
    }
}

TEST(ZvIODeviceTest, ReadLineAsArray)
{
    struct Case
    {
        std::string content;
        // 0 means no limit. Otherwise it counts a terminating zero as in the other form, so 5
        // yields 4 bytes.
        zvint64 maxSize;
        std::string expected;
    };
    const std::string longLine = pattern(40000) + "\n";
    // With 16383 bytes before it the newline is the last byte of the first chunk, with 16384 the
    // first byte of the next. A line assembled from pieces is most easily cut wrongly at these two
    // places.
    const Case cases[] = {
        { "abcdefgh", 5, "abcd" },
        { "ab\ncd", 100, "ab\n" },
        { "ab\ncd", 0, "ab\n" },
        { longLine + "tail", 0, longLine },
        { pattern(16384) + "\nx", 0, pattern(16384) + "\n" },
        { pattern(16383) + "\nx", 0, pattern(16383) + "\n" },
        { pattern(20000), 0, pattern(20000) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.content.size() << " maxSize " << c.maxSize);
        for (bool sequential : { false, true }) {
            FakeDevice device(c.content, sequential);
            ASSERT_TRUE(device.open(ZvIODevice::ReadOnly));
            const ZvByteArray line = device.readLine(c.maxSize);
            EXPECT_EQ(str(line), c.expected);
        }
    }

    FakeDevice empty("");
    ASSERT_TRUE(empty.open(ZvIODevice::ReadOnly));
    // The end of the data gives a null array, which differs from an empty line, as that would
    // still hold its newline.
    EXPECT_TRUE(empty.readLine().isNull());
}

TEST(ZvIODeviceTest, OwnLineReaderForcesASeekBeforeTheNextRawRead)
{
    FakeDevice device("line1\nrest");
    device.ownLineReader = true;
    ASSERT_TRUE(device.open(ZvIODevice::ReadOnly));
    EXPECT_EQ(str(device.readLine()), "line1\n");
    EXPECT_EQ(device.pos(), 6);
    // The line reader moved the fake to 6 by itself, without any seek.
    EXPECT_TRUE(device.seeks.empty());
    char buf[8];
    EXPECT_EQ(device.read(buf, 8), 4);
    EXPECT_EQ(std::string(buf, 4), "rest");
    // The base class cannot know where a foreign line reader left the device, so it seeks to the
    // public position, 6, before the raw read.
    EXPECT_EQ(device.seeks, Sizes({ 6 }));
}

// ---- whole contents ----

TEST(ZvIODeviceTest, ReadAll)
{
    const std::string content = pattern(50000);
    FakeDevice random(content);
    ASSERT_TRUE(random.open(ZvIODevice::ReadOnly));
    char buf[10];
    ASSERT_EQ(random.read(buf, 10), 10);
    // The rest in one read: the buffered bytes, then straight from the device.
    EXPECT_EQ(str(random.readAll()), content.substr(10));
    // Of the 49990 bytes left, 16374 come from the buffer. The size is known, so the other 33616
    // are fetched by one raw read.
    EXPECT_EQ(random.rawReads, Sizes({ 16384, 33616 }));
    EXPECT_TRUE(random.readAll().isNull());

    FakeDevice sequential(pattern(40000), true);
    ASSERT_TRUE(sequential.open(ZvIODevice::ReadOnly));
    EXPECT_EQ(str(sequential.readAll()), pattern(40000));
    // Without a size the device is read chunk by chunk until a read brings nothing: 16384 + 16384
    // + 7232 = 40000, and the fourth read finds the end.
    EXPECT_EQ(sequential.rawReads, Sizes({ 16384, 16384, 16384, 16384 }));

    FakeDevice partlyRead(pattern(40000), true);
    ASSERT_TRUE(partlyRead.open(ZvIODevice::ReadOnly));
    // Leaves 16374 bytes in the buffer, which must come first in the result.
    ASSERT_EQ(partlyRead.read(buf, 10), 10);
    EXPECT_EQ(str(partlyRead.readAll()), pattern(40000).substr(10));

    FakeDevice empty("");
    ASSERT_TRUE(empty.open(ZvIODevice::ReadOnly));
    EXPECT_TRUE(empty.readAll().isNull());
}

// ---- peeking and skipping (the private operations other devices build on) ----

TEST(ZvIODeviceTest, PeekLeavesTheDataInPlace)
{
    for (bool sequential : { false, true }) {
        SCOPED_TRACE(sequential ? "sequential" : "random access");
        FakeDevice device("0123456789", sequential);
        ASSERT_TRUE(device.open(ZvIODevice::ReadOnly));
        char buf[8] = {};
        // The peeked bytes stay in the read buffer, which is why this also works on a sequential
        // device that cannot seek back.
        EXPECT_EQ(device.priv()->peek(buf, 5), 5);
        EXPECT_EQ(std::string(buf, 5), "01234");
        EXPECT_EQ(device.pos(), 0);
        EXPECT_EQ(str(device.priv()->peek(3)), "012");
        EXPECT_EQ(device.read(buf, 4), 4);
        EXPECT_EQ(std::string(buf, 4), "0123");
        EXPECT_EQ(device.rawReads, Sizes({ 16384 })); // both peeks and the read share one raw read
        // A peek for more than is left returns the rest, here 6 bytes, and still consumes none of
        // them.
        EXPECT_EQ(str(device.priv()->peek(100)), "456789");
        EXPECT_EQ(device.read(buf, 8), 6);
        EXPECT_EQ(std::string(buf, 6), "456789");
        EXPECT_TRUE(device.priv()->peek(4).isNull());
    }

    // Unbuffered random access: the peek reads from the device and the
    // position goes back, so the next read seeks first.
    FakeDevice unbuffered("0123456789");
    ASSERT_TRUE(unbuffered.open(ZvIODevice::ReadOnly | ZvIODevice::Unbuffered));
    char buf[8] = {};
    EXPECT_EQ(unbuffered.priv()->peek(buf, 5), 5);
    EXPECT_EQ(std::string(buf, 5), "01234");
    EXPECT_EQ(unbuffered.pos(), 0);
    EXPECT_EQ(unbuffered.read(buf, 5), 5);
    EXPECT_EQ(std::string(buf, 5), "01234");
    // Without a buffer each raw read asks for exactly the 5 bytes wanted, and nothing is kept from
    // the peek for the read.
    EXPECT_EQ(unbuffered.rawReads, Sizes({ 5, 5 }));
    EXPECT_EQ(unbuffered.seeks, Sizes({ 0 }));

    FakeDevice closed("abc");
    char c;
    // On a closed device the pointer form fails with -1 and the array form with a null array.
    EXPECT_EQ(closed.priv()->peek(&c, 1), -1);
    EXPECT_TRUE(closed.priv()->peek(1).isNull());
}

TEST(ZvIODeviceTest, Skip)
{
    FakeDevice device(pattern(10000));
    ASSERT_TRUE(device.open(ZvIODevice::ReadOnly));
    EXPECT_EQ(device.priv()->skip(5000), 5000);
    EXPECT_EQ(device.pos(), 5000);
    char c;
    ASSERT_TRUE(device.getChar(&c));
    // The byte after the skipped ones shows that exactly 5000 were consumed.
    EXPECT_EQ(c, pattern(10000)[5000]);
    // The getChar() took one more, so 10000 - 5001 = 4999 bytes are left.
    EXPECT_EQ(device.priv()->skip(10000), 4999); // the short piece ends it
    EXPECT_EQ(device.priv()->skip(10), 0);
    device.failReads = true;
    // With nothing skipped yet a failing read gives -1, whereas the plain end above gives 0.
    EXPECT_EQ(device.priv()->skip(10), -1);
}

// ---- writing ----

TEST(ZvIODeviceTest, WriteOverBufferedData)
{
    FakeDevice device("0123456789");
    ASSERT_TRUE(device.open(ZvIODevice::ReadWrite));
    char buf[4];
    // The raw read took all 10 bytes, so the fake stands at 10, the public position is 2, and 8
    // bytes remain buffered.
    ASSERT_EQ(device.read(buf, 2), 2);
    // The device was left at 10 by the buffered read, so it seeks back first.
    EXPECT_EQ(device.write("ab", 2), 2);
    EXPECT_EQ(device.seeks, Sizes({ 2 }));
    EXPECT_EQ(device.content, "01ab456789");
    EXPECT_EQ(device.pos(), 4);
    // The overwritten bytes were dropped from the read buffer.
    ASSERT_EQ(device.read(buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), "45");
    // Still the first raw read: after the write the buffer begins at position 4 and goes on
    // serving reads.
    EXPECT_EQ(device.rawReads, Sizes({ 16384 }));

    EXPECT_TRUE(device.putChar('!'));
    EXPECT_EQ(device.write(ZvByteArray("??")), 2);
    EXPECT_EQ(device.write("#"), 1);
    // The cast selects the zero-terminated form. A null string counts as empty and gives 0, not an
    // error.
    EXPECT_EQ(device.write(static_cast<const char *>(nullptr)), 0);
    EXPECT_EQ(device.content, "01ab45!??#");
    EXPECT_EQ(device.pos(), 10);

    char c = 'x';
    EXPECT_FALSE(device.getChar(&c));
    EXPECT_FALSE(device.getChar(nullptr));
    ASSERT_TRUE(device.seek(0));
    // A null pointer means read and drop: this consumes the '0', so the next byte is '1'.
    EXPECT_TRUE(device.getChar(nullptr));
    EXPECT_TRUE(device.getChar(&c));
    EXPECT_EQ(c, '1');
}

TEST(ZvIODeviceTest, WriteBufferExistsOnlyWithAWriteChunkSize)
{
    FakeDevice plain("");
    ASSERT_TRUE(plain.open(ZvIODevice::WriteOnly));
    EXPECT_EQ(plain.priv()->writeBuffer, nullptr);
    EXPECT_EQ(plain.priv()->readBuffer, nullptr);
    EXPECT_EQ(plain.bytesToWrite(), 0);

    FakeDevice gathering("");
    // Has to be set before open(), which decides from the chunk size and the mode whether a write
    // buffer is made.
    gathering.priv()->writeChunkSize = 16384;
    ASSERT_TRUE(gathering.open(ZvIODevice::ReadOnly));
    EXPECT_EQ(gathering.priv()->writeBuffer, nullptr);
    // Opened again without a close in between; only the writing mode brings the write buffer.
    ASSERT_TRUE(gathering.open(ZvIODevice::WriteOnly));
    ASSERT_NE(gathering.priv()->writeBuffer, nullptr);
    // Put into the buffer by hand, so that bytesToWrite() has something to count without a raw
    // write.
    gathering.priv()->writeBuffer->append("abc", 3);
    EXPECT_EQ(gathering.bytesToWrite(), 3);
    // close leaves the write buffer to the device; the next open discards it.
    gathering.close();
    EXPECT_EQ(gathering.bytesToWrite(), 3);
    ASSERT_TRUE(gathering.open(ZvIODevice::WriteOnly));
    EXPECT_EQ(gathering.bytesToWrite(), 0);
}

// ---- positioning ----

TEST(ZvIODeviceTest, SeekKeepsBufferedDataOnlyWhenMovingForwardInsideIt)
{
    struct Case
    {
        zvint64 seekTo;
        // True when the byte at seekTo can no longer be served from the buffer.
        bool newRawRead;
    };
    const std::string content = pattern(50000);
    // Consumed bytes are not kept, so going back to 50 or 0 empties the buffer. 100, 1000 and
    // 16383 lie inside it, and 16384 is the first position beyond it.
    for (const Case c : { Case { 50, true }, Case { 100, false }, Case { 1000, false }, Case { 16383, false },
                          Case { 16384, true }, Case { 20000, true }, Case { 0, true } }) {
        SCOPED_TRACE(c.seekTo);
        FakeDevice device(content);
        ASSERT_TRUE(device.open(ZvIODevice::ReadOnly));
        char buf[10];
        ASSERT_EQ(device.read(buf, 10), 10);
        ASSERT_EQ(device.priv()->skip(90), 90); // pos 100; the buffer holds 100..16383
        ASSERT_EQ(device.rawReads.size(), 1u);
        ASSERT_TRUE(device.seek(c.seekTo));
        EXPECT_EQ(device.pos(), c.seekTo);
        ASSERT_EQ(device.read(buf, 1), 1);
        EXPECT_EQ(buf[0], content[size_t(c.seekTo)]);
        // Taking the last buffered byte only hints the device (a 0-byte read).
        const auto filling = std::count_if(device.rawReads.begin(), device.rawReads.end(),
                                           [](zvint64 n) { return n > 0; });
        EXPECT_EQ(filling, c.newRawRead ? 2 : 1);
    }
}

TEST(ZvIODeviceTest, PositionAndAvailability)
{
    FakeDevice random(pattern(100));
    // A device that is not open counts as being at its end, here and again after close().
    EXPECT_TRUE(random.atEnd());
    ASSERT_TRUE(random.open(ZvIODevice::ReadOnly));
    EXPECT_EQ(random.size(), 100);
    // For random access this is the size minus the position, whether or not anything is buffered.
    EXPECT_EQ(random.bytesAvailable(), 100);
    EXPECT_FALSE(random.atEnd());
    char buf[100];
    ASSERT_EQ(random.read(buf, 10), 10);
    EXPECT_EQ(random.bytesAvailable(), 90);
    ASSERT_TRUE(random.seek(95));
    EXPECT_EQ(random.bytesAvailable(), 5);
    EXPECT_FALSE(random.atEnd()); // the buffer still holds bytes
    ASSERT_EQ(random.read(buf, 100), 5);
    EXPECT_TRUE(random.atEnd());
    // reset() takes the position back to the start, even from the end of the data.
    ASSERT_TRUE(random.reset());
    EXPECT_EQ(random.pos(), 0);
    random.close();
    EXPECT_TRUE(random.atEnd());
    EXPECT_EQ(random.pos(), 0);

    FakeDevice sequential(pattern(100), true);
    ASSERT_TRUE(sequential.open(ZvIODevice::ReadOnly));
    EXPECT_EQ(sequential.bytesAvailable(), 0); // nothing buffered yet
    EXPECT_EQ(sequential.size(), 0);
    ASSERT_EQ(sequential.read(buf, 10), 10);
    // One raw read took in all 100 bytes and 10 were handed out. The 90 still buffered are what a
    // sequential device knows of, so size() gives the same number.
    EXPECT_EQ(sequential.bytesAvailable(), 90);
    EXPECT_EQ(sequential.size(), 90);
    EXPECT_FALSE(sequential.atEnd());

    FakeDevice lines("a\nb");
    ASSERT_TRUE(lines.open(ZvIODevice::ReadOnly));
    EXPECT_FALSE(lines.canReadLine()); // the base device only knows its buffer
    ASSERT_TRUE(lines.getChar(buf));
    EXPECT_TRUE(lines.canReadLine());
    // This takes the newline itself and leaves "b", which is no complete line.
    ASSERT_TRUE(lines.getChar(buf));
    EXPECT_FALSE(lines.canReadLine());
    EXPECT_FALSE(lines.waitForReadyRead(0));
    EXPECT_FALSE(lines.waitForBytesWritten(0));
}

TEST(ZvIODeviceTest, SequentialQuestionIsAskedOncePerOpen)
{
    FakeDevice device(pattern(100));
    ASSERT_TRUE(device.open(ZvIODevice::ReadOnly));
    // Opening may ask the question as well, so only what comes after it is counted.
    const int before = device.sequentialQueries;
    char buf[10];
    device.read(buf, 10);
    device.seek(5);
    device.read(buf, 10);
    device.readAll();
    // The first operation that needs the answer stores it, and the later reads and seeks use the
    // stored one.
    EXPECT_EQ(device.sequentialQueries - before, 1);
    device.close();
    // The capture only keeps the warning about a closed device out of the test output.
    captureStderr([&] { device.seek(0); }); // the answer outlives close
    EXPECT_EQ(device.sequentialQueries - before, 1);
    ASSERT_TRUE(device.open(ZvIODevice::ReadOnly));
    device.read(buf, 1);
    // Opening again drops the stored answer, so the next read asks once more.
    EXPECT_EQ(device.sequentialQueries - before, 2);
}

// ---- open, close and errors ----

TEST(ZvIODeviceTest, OpenAndClose)
{
    FakeDevice device("abcdef");
    EXPECT_FALSE(device.isOpen());
    EXPECT_TRUE(device.openMode() == ZvIODevice::NotOpen);
    ASSERT_TRUE(device.open(ZvIODevice::ReadWrite | ZvIODevice::Append));
    // Append starts the position at the end of the data instead of 0.
    EXPECT_EQ(device.pos(), 6);
    EXPECT_TRUE(device.isReadable());
    EXPECT_TRUE(device.isWritable());
    device.close();
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(device.pos(), 0);
    // Closing a closed device does nothing and warns about nothing.
    EXPECT_EQ(captureStderr([&] { device.close(); }), "");

    // Reopening starts with a fresh read buffer; the device seeks back first.
    FakeDevice reread("abcdef");
    ASSERT_TRUE(reread.open(ZvIODevice::ReadOnly));
    char buf[4];
    ASSERT_EQ(reread.read(buf, 2), 2);
    reread.close();
    ASSERT_TRUE(reread.open(ZvIODevice::ReadOnly));
    // The first session left the fake at 6, the end of its content, and close() did not move it.
    // Without a seek to 0 this read would find no data.
    ASSERT_EQ(reread.read(buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), "ab");
    EXPECT_EQ(reread.rawReads, Sizes({ 16384, 16384 }));
    EXPECT_EQ(reread.seeks, Sizes({ 0 }));

    // setOpenMode is for devices that open their resource themselves.
    FakeDevice adopted("xyz");
    adopted.setOpenMode(ZvIODevice::ReadOnly);
    EXPECT_EQ(str(adopted.readAll()), "xyz");
    // Changing the mode to WriteOnly removes the read buffer that reading had created.
    adopted.setOpenMode(ZvIODevice::WriteOnly);
    EXPECT_EQ(adopted.priv()->readBuffer, nullptr);
    EXPECT_EQ(captureStderr([&] { EXPECT_EQ(adopted.read(buf, 1), -1); }),
              "ZvIODevice::read: WriteOnly device\n");
}

TEST(ZvIODeviceTest, ErrorString)
{
    FakeDevice device("abc");
    // The text given when none has been set.
    EXPECT_TRUE(device.errorString() == ZvString("Unknown error"));
    device.setErrorString(ZvString("Disk on fire"));
    EXPECT_TRUE(device.errorString() == ZvString("Disk on fire"));
    ASSERT_TRUE(device.open(ZvIODevice::ReadOnly));
    EXPECT_TRUE(device.errorString() == ZvString("Unknown error")); // open clears it
    device.setErrorString(ZvString("Disk on fire"));
    device.close();
    EXPECT_TRUE(device.errorString() == ZvString("Disk on fire")); // close leaves it
}

TEST(ZvIODeviceTest, MisuseWarnings)
{
    struct Case
    {
        const char *name;
        bool sequential;
        ZvIODevice::OpenMode mode;
        // Answers that are bool are converted to 0 or 1, so that all actions share one return
        // type.
        std::function<zvint64(FakeDevice &)> action;
        zvint64 result;
        const char *message;
        zvint64 posAfter = -1; // -1: unchanged
    };
    char buf[16];
    // A negative size is reported before the closed state, as the fourth case shows. getChar() and
    // readAll() warn under the name of read, and putChar() under that of write. The byte-array
    // limit only draws a warning: the line "ab\n" is still returned, so this case expects 3 bytes
    // and a position of 3.
    const Case cases[] = {
        { "read, closed", false, ZvIODevice::NotOpen, [&](FakeDevice &d) { return d.read(buf, 4); }, -1,
          "ZvIODevice::read: device not open\n" },
        { "read, write-only", false, ZvIODevice::WriteOnly, [&](FakeDevice &d) { return d.read(buf, 4); }, -1,
          "ZvIODevice::read: WriteOnly device\n" },
        { "read, negative size", false, ZvIODevice::ReadOnly, [&](FakeDevice &d) { return d.read(buf, -1); }, -1,
          "ZvIODevice::read: Called with maxSize < 0\n" },
        { "read, negative size on a closed device", false, ZvIODevice::NotOpen,
          [&](FakeDevice &d) { return d.read(buf, -1); }, -1, "ZvIODevice::read: Called with maxSize < 0\n" },
        { "getChar, closed", false, ZvIODevice::NotOpen, [&](FakeDevice &d) { return zvint64(d.getChar(buf)); }, 0,
          "ZvIODevice::read: device not open\n" },
        { "readAll, closed", false, ZvIODevice::NotOpen,
          [&](FakeDevice &d) { return zvint64(d.readAll().isNull()); }, 1, "ZvIODevice::read: device not open\n" },
        { "readAll, closed sequential", true, ZvIODevice::NotOpen,
          [&](FakeDevice &d) { return zvint64(d.readAll().isNull()); }, 1, "ZvIODevice::read: device not open\n" },
        { "write, closed", false, ZvIODevice::NotOpen, [&](FakeDevice &d) { return d.write("ab", 2); }, -1,
          "ZvIODevice::write: device not open\n" },
        { "write, read-only", false, ZvIODevice::ReadOnly, [&](FakeDevice &d) { return d.write("ab", 2); }, -1,
          "ZvIODevice::write: ReadOnly device\n" },
        { "putChar, read-only", false, ZvIODevice::ReadOnly, [&](FakeDevice &d) { return zvint64(d.putChar('x')); },
          0, "ZvIODevice::write: ReadOnly device\n" },
        { "write, negative size", false, ZvIODevice::WriteOnly, [&](FakeDevice &d) { return d.write("ab", -1); },
          -1, "ZvIODevice::write: Called with maxSize < 0\n" },
        { "readLine, room for the zero only", false, ZvIODevice::ReadOnly,
          [&](FakeDevice &d) { return d.readLine(buf, 1); }, -1, "ZvIODevice::readLine: Called with maxSize < 2\n" },
        { "readLine array, negative size", false, ZvIODevice::ReadOnly,
          [&](FakeDevice &d) { return zvint64(d.readLine(-1).isNull()); }, 1,
          "ZvIODevice::readLine: Called with maxSize < 0\n" },
        { "readLine array, beyond the byte-array limit", false, ZvIODevice::ReadOnly,
          [&](FakeDevice &d) { return zvint64(d.readLine(2147483622).size()); }, 3,
          "ZvIODevice::readLine: maxSize argument exceeds ZvByteArray size limit\n", 3 },
        { "seek, sequential", true, ZvIODevice::ReadOnly, [&](FakeDevice &d) { return zvint64(d.seek(1)); }, 0,
          "ZvIODevice::seek: Cannot call seek on a sequential device\n" },
        { "seek, closed", false, ZvIODevice::NotOpen, [&](FakeDevice &d) { return zvint64(d.seek(1)); }, 0,
          "ZvIODevice::seek: The device is not open\n" },
        { "seek, negative", false, ZvIODevice::ReadOnly, [&](FakeDevice &d) { return zvint64(d.seek(-1)); }, 0,
          "ZvIODevice::seek: Invalid pos: -1\n" },
        { "seek, very negative", false, ZvIODevice::ReadOnly,
          [&](FakeDevice &d) { return zvint64(d.seek(-5000000000LL)); }, 0,
          "ZvIODevice::seek: Invalid pos: -5000000000\n" },
        { "setTextModeEnabled, closed", false, ZvIODevice::NotOpen,
          [&](FakeDevice &d) {
              d.setTextModeEnabled(true);
              return zvint64(d.isTextModeEnabled());
          },
          0, "ZvIODevice::setTextModeEnabled: The device is not open\n" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeDevice device("ab\n", c.sequential);
        // The NotOpen cases use the device as constructed, without an open() call.
        if (c.mode.toInt() != 0) {
            ASSERT_TRUE(device.open(c.mode));
        }
        const zvint64 posBefore = device.pos();
        zvint64 result = 0;
        // captureStderr() returns only the text, so the action's result is carried out through the
        // captured variable.
        EXPECT_EQ(captureStderr([&] { result = c.action(device); }), c.message);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(device.pos(), c.posAfter == -1 ? posBefore : c.posAfter);
        // A misuse must leave the open mode as it was, just like the position.
        EXPECT_TRUE(device.openMode() == c.mode);
    }
}

namespace {

// The warning texts are compared in MisuseWarnings; this test is about where each warning says it
// was raised.
TEST(ZvIODeviceDeathTest, MisuseWarningsNameThePublicFunction)
{
    struct Case
    {
        bool sequential;
        ZvIODevice::OpenMode mode;
        std::function<void(FakeDevice &)> action;
        // The public member function called by the action, expected as the origin of the warning.
        const char *function;
    };
    const Case cases[] = {
        { false, ZvIODevice::NotOpen, [](FakeDevice &d) { char c; (void)d.read(&c, 1); }, "ZvIODevice::read" },
        { false, ZvIODevice::ReadOnly, [](FakeDevice &d) { (void)d.write("ab", 2); }, "ZvIODevice::write" },
        { false, ZvIODevice::ReadOnly, [](FakeDevice &d) { (void)d.readLine(-1); }, "ZvIODevice::readLine" },
        { true, ZvIODevice::ReadOnly, [](FakeDevice &d) { (void)d.seek(1); }, "ZvIODevice::seek" },
        { false, ZvIODevice::NotOpen, [](FakeDevice &d) { d.setTextModeEnabled(true); },
          "ZvIODevice::setTextModeEnabled" },
    };
    for (const Case &c : cases) {
        // Builds its own device, so each call starts from a fresh one in the wanted mode. It holds
        // c by reference and is used only within this pass of the loop.
        const auto raise = [&c] {
            FakeDevice device("ab\n", c.sequential);
            if (c.mode.toInt() != 0)
                device.open(c.mode);
            c.action(device);
        };
        // The function and the source path are both passed as the expected origin, so moving a
        // warning into another function or file means changing this call or the table.
        MessageContextTest::expectRaisedBy(raise, c.function, "corelib/io/zviodevice.cpp");
    }
}

} // namespace
