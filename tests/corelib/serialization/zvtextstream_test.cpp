/*
 * Pins down what the text stream writes and reads over a string, a byte array, a device and C
 * streams. The formatting tests run tables of small writers, each on a fresh stream made by one
 * helper, and compare the resulting text. The encoding tests mostly write to a byte array inside
 * an inner scope, because the bytes arrive when the stream is flushed or destroyed, and compare
 * them after it. The reading tests feed known bytes and check lines, limits, codecs and the end of
 * input. Later tests cover failed writes, a missing device, real files and a pipe.
 */
#include "serialization/zvtextstream.h"
#include "codecs/zvtextcodec.h"
#include "io/zvbuffer.h"
#include "io/zvfile.h"

#include "../global/messagecontexttestutil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

typedef ZvIODevice IO;

std::string toStd(const ZvString &s)
{
    const ZvByteArray bytes = s.toLatin1();
    // The size is passed along so that zero characters inside the text survive; building from the
    // pointer alone would stop at the first one.
    return std::string(bytes.constData(), size_t(bytes.size()));
}

std::string toStd(const ZvByteArray &bytes)
{
    // Encoded output needs the explicit size: the UTF-16LE form of "A" ends in a zero byte, which
    // a plain C string conversion would drop.
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// Runs the writer on a stream over a string and gives the text.
std::string format(const std::function<void(ZvTextStream &)> &writer)
{
    ZvString out;
    ZvTextStream stream(&out);
    writer(stream);
    // Read while the stream is still alive and without a flush. That works because a stream over a
    // string appends at once; over a byte array the text would still be waiting in the stream.
    return toStd(out);
}

// Centering puts the odd pad character on the right: "7" in a width of 4 leaves three pads, one
// before and two after, giving ".7..". Accounting alignment puts the sign of a number first and
// the padding behind it, so -5 gives "-  5", while the text "-5" is simply aligned right. A value
// wider than its field is never cut.
TEST(ZvTextStream, FieldLayout)
{
    typedef ZvTextStream TS;
    struct Case {
        const char *label;
        int width;
        char pad;
        TS::FieldAlignment alignment;
        std::function<void(TS &)> item;
        const char *expected;
    } cases[] = {
        { "right", 4, '0', TS::AlignRight, [](TS &s) { s << 7; }, "0007" },
        { "left", 4, '0', TS::AlignLeft, [](TS &s) { s << 7; }, "7000" },
        { "center odd", 5, '0', TS::AlignCenter, [](TS &s) { s << 7; }, "00700" },
        { "center even", 4, '.', TS::AlignCenter, [](TS &s) { s << 7; }, ".7.." },
        { "accounting negative", 4, ' ', TS::AlignAccounting, [](TS &s) { s << -5; }, "-  5" },
        { "accounting positive", 4, ' ', TS::AlignAccounting, [](TS &s) { s << 5; }, "   5" },
        { "accounting text keeps its sign", 4, ' ', TS::AlignAccounting, [](TS &s) { s << "-5"; }, "  -5" },
        { "accounting double", 6, '_', TS::AlignAccounting, [](TS &s) { s << -1.5; }, "-__1.5" },
        { "right negative", 4, ' ', TS::AlignRight, [](TS &s) { s << -5; }, "  -5" },
        { "wider than field", 2, '0', TS::AlignRight, [](TS &s) { s << 12345; }, "12345" },
        { "string", 5, '*', TS::AlignLeft, [](TS &s) { s << ZvString::fromLatin1("ab"); }, "ab***" },
        { "latin1", 5, '*', TS::AlignRight, [](TS &s) { s << ZvLatin1String("ab"); }, "***ab" },
        { "char", 3, '-', TS::AlignCenter, [](TS &s) { s << 'x'; }, "-x-" },
        { "zvchar", 2, '-', TS::AlignRight, [](TS &s) { s << ZvChar('y'); }, "-y" },
        { "byte array", 4, ' ', TS::AlignRight, [](TS &s) { s << ZvByteArray("ba"); }, "  ba" },
        { "no width", 0, '0', TS::AlignRight, [](TS &s) { s << 7 << 'c' << "d"; }, "7cd" },
    };
    for (const Case &c : cases) {
        // The layout is set before the item runs, and each case gets its own stream, so no width
        // or pad character leaks into the next case.
        EXPECT_EQ(format([&](TS &s) {
                      s.setFieldWidth(c.width);
                      s.setPadChar(ZvChar(c.pad));
                      s.setFieldAlignment(c.alignment);
                      c.item(s);
                  }),
                  c.expected)
            << c.label;
    }
}

// Hex output of integers is sign and magnitude without a prefix, so -1 gives "-1" and not a run of
// f digits. LLONG_MIN is the edge case: its magnitude, 2 to the 63rd, doesn't fit the signed type.
// A pointer brings its own "0x" and base, and the 16 written after it is decimal again, hence
// "0x1016". Doubles show six significant digits, so 1234567.0 becomes "1.23457e+06".
TEST(ZvTextStream, Numbers)
{
    typedef ZvTextStream TS;
    struct Case {
        const char *label;
        std::function<void(TS &)> item;
        const char *expected;
    } cases[] = {
        { "hex", [](TS &s) { s << Vela::hex << 255; }, "ff" },
        { "hex negative", [](TS &s) { s << Vela::hex << -1; }, "-1" },
        { "hex most negative", [](TS &s) { s << Vela::hex << LLONG_MIN; }, "-8000000000000000" },
        { "pointer", [](TS &s) { s << reinterpret_cast<const void *>(zvuintptr(255)); }, "0xff" },
        { "pointer keeps base", [](TS &s) { s << reinterpret_cast<const void *>(zvuintptr(16)) << 16; }, "0x1016" },
        { "reset", [](TS &s) { s << Vela::hex << Vela::reset << 255; }, "255" },
        { "short", [](TS &s) { s << short(-32768); }, "-32768" },
        { "unsigned short", [](TS &s) { s << static_cast<unsigned short>(65535); }, "65535" },
        { "unsigned", [](TS &s) { s << 4294967295u; }, "4294967295" },
        { "long most negative", [](TS &s) { s << LLONG_MIN; }, "-9223372036854775808" },
        { "unsigned 64", [](TS &s) { s << ULLONG_MAX; }, "18446744073709551615" },
        { "no thousands separator", [](TS &s) { s << 1234567; }, "1234567" },
        { "double", [](TS &s) { s << 3.14159265; }, "3.14159" },
        { "double integral", [](TS &s) { s << 2.0; }, "2" },
        { "double exponent", [](TS &s) { s << 1e-5; }, "1e-05" },
        { "double large", [](TS &s) { s << 1234567.0; }, "1.23457e+06" },
        { "float", [](TS &s) { s << 0.5f; }, "0.5" },
        { "manipulators", [](TS &s) { s << vela_set_field_width(3) << vela_set_pad_char(ZvChar('0')) << 4; }, "004" },
        { "endl", [](TS &s) { s << "a" << Vela::endl; }, "a\n" },
        { "null text", [](TS &s) { s << static_cast<const char *>(nullptr) << "x"; }, "x" },
    };
    // A fresh stream for each case keeps a base such as hex from reaching the cases that expect
    // decimal.
    for (const Case &c : cases)
        EXPECT_EQ(format(c.item), c.expected) << c.label;
}

// Each setting is first moved away from its default, so a reset that forgets one of them shows up.
// The default base reads back as 0, not 10.
TEST(ZvTextStream, ResetRestoresDefaults)
{
    ZvString out;
    ZvTextStream s(&out);
    s.setFieldWidth(9);
    s.setPadChar(ZvChar('x'));
    s.setIntegerBase(8);
    s.setFieldAlignment(ZvTextStream::AlignLeft);
    s.reset();
    EXPECT_EQ(s.fieldWidth(), 0);
    EXPECT_EQ(s.padChar(), ZvChar(' '));
    EXPECT_EQ(s.integerBase(), 0);
    EXPECT_EQ(s.fieldAlignment(), ZvTextStream::AlignRight);
}

TEST(ZvTextStream, StringStreamsAppendAtOnce)
{
    // The string starts with text of its own, to show that the stream appends to it instead of
    // replacing it.
    ZvString out = ZvString::fromLatin1("start:");
    ZvTextStream s(&out);
    s << "more";
    EXPECT_EQ(toStd(out), "start:more");
    // A flush must not write the text a second time, since it's already in the string.
    s.flush();
    EXPECT_EQ(toStd(out), "start:more");
    EXPECT_EQ(s.device(), nullptr);
}

TEST(ZvTextStream, WritesLatin1WithoutCodec)
{
    ZvByteArray bytes;
    {
        ZvTextStream s(&bytes, IO::WriteOnly);
        // U+0100 has no Latin-1 code and becomes a question mark, while U+00E9 is the single byte
        // E9.
        s << ZvString(ZvChar(0x100)) << ZvString(ZvChar(0xE9));
        EXPECT_TRUE(bytes.isEmpty()); // gathered until flushed
    }
    EXPECT_EQ(toStd(bytes), "?\xE9");
}

// Writes every character as its code in hex, so that its use shows.
class HexCodec : public ZvTextCodec
{
public:
    ZvByteArray name() const override { return ZvByteArray("hex"); }
    int mibEnum() const override { return 9999; }
    // The tests that install this codec only write through it, so reading gives a null string.
    ZvString convertToUnicode(const char *, int, ConverterState *) const override { return ZvString(); }
    ZvByteArray convertFromUnicode(const ZvChar *in, int length, ConverterState *state) const override
    {
        // The caller may pass no state. Otherwise the flag of the latest call is kept, so the test
        // can tell whether the stream had already marked the header as done, which keeps a
        // byte-order mark out of the output.
        if (state)
            seenHeaderDone = state->flags.testFlag(HeaderDone);
        ZvByteArray out;
        for (int i = 0; i < length; ++i) {
            char buf[8];
            // Zero padding makes the codes line up without separators: U+0100 and "A" give "0100"
            // and "0041".
            std::snprintf(buf, sizeof(buf), "%04x", unsigned(in[i].unicode()));
            out.append(buf);
        }
        return out;
    }
    // Mutable because the conversion that records it is const.
    mutable bool seenHeaderDone = false;
};

TEST(ZvTextStream, WritesThroughTheLocaleCodec)
{
    HexCodec codec;
    // Installed before the stream exists and taken back after it's gone, so that the final flush
    // in the destructor still finds the codec. The codec is a local object, so leaving it
    // installed would let later tests reach it after its lifetime.
    ZvTextCodec::installLocaleCodec(&codec);
    ZvByteArray bytes;
    {
        ZvTextStream s(&bytes, IO::WriteOnly);
        s << ZvString(ZvChar(0x100)) << "A";
    }
    ZvTextCodec::installLocaleCodec(nullptr);
    EXPECT_EQ(toStd(bytes), "01000041");
    EXPECT_TRUE(codec.seenHeaderDone); // no byte-order mark
}

// Three encodings end up in one output: E9 as Latin-1, 41 00 as UTF-16LE, then C3 A9 as UTF-8,
// five bytes in all. Switching codecs must therefore encode the waiting text first, and the reset
// in between must not disturb the "A".
TEST(ZvTextStream, WritesThroughTheCodecItWasGiven)
{
    ZvTextCodec *utf16 = ZvTextCodec::codecForName(ZvByteArray("UTF-16LE"));
    ZvTextCodec *utf8 = ZvTextCodec::codecForName(ZvByteArray("UTF-8"));
    ZvByteArray bytes;
    {
        ZvTextStream s(&bytes, IO::WriteOnly);
        EXPECT_EQ(s.codec(), nullptr); // Latin-1
        s << ZvString(ZvChar(0xE9));
        s.setCodec(utf16);
        EXPECT_EQ(s.codec(), utf16);
        s << "A";
        s.reset();
        s.setCodec(utf8);
        s << ZvString(ZvChar(0xE9));
    }
    // The text before each switch keeps its codec, and the kept write state
    // writes no byte-order mark.
    EXPECT_EQ(toStd(bytes), std::string("\xE9" "A\0" "\xC3\xA9", 5));
}

// A flush whose encoder rightly gives no bytes yet (a high surrogate held
// for its partner) is no write failure, and nothing later is lost.
TEST(ZvTextStream, FlushThatEncodesNothingYetKeepsWriting)
{
    ZvByteArray bytes;
    ZvTextStream s(&bytes, IO::WriteOnly);
    s.setCodec("UTF-8");
    s << "x";
    s.flush();
    // U+1F600 is split over two writes as D83D and DE00. The flush between them has nothing to
    // hand over, and the pair must still come out as the one sequence F0 9F 98 80, between the
    // bytes of "x" and "b".
    s << ZvChar(0xD83D);
    s.flush();
    EXPECT_EQ(s.status(), ZvTextStream::Ok);
    s << ZvChar(0xDE00) << "b";
    s.flush();
    EXPECT_EQ(toStd(bytes), "\x78\xF0\x9F\x98\x80\x62");
    EXPECT_EQ(s.status(), ZvTextStream::Ok);
}

TEST(ZvTextStream, CodecByNameWritesNoByteOrderMark)
{
    ZvByteArray bytes;
    {
        ZvTextStream s(&bytes, IO::WriteOnly);
        s.setCodec("utf-8");
        EXPECT_EQ(s.codec(), ZvTextCodec::codecForName(ZvByteArray("UTF-8")));
        // An unknown name leaves the earlier codec in place, so the text below is still written as
        // UTF-8.
        s.setCodec("no such codec");
        EXPECT_EQ(s.codec(), ZvTextCodec::codecForName(ZvByteArray("UTF-8")));
        s << ZvString(ZvChar(0xE9));
    }
    EXPECT_EQ(toStd(bytes), "\xC3\xA9");
}

TEST(ZvTextStream, ReadsThroughTheCodec)
{
    // A two-byte sequence on every block boundary comes out whole.
    std::string input;
    for (int i = 0; i < 20000; ++i)
        input += "\xC3\xA9";
    ZvTextStream s(ZvByteArray(input.data(), int(input.size())));
    s.setCodec("UTF-8");
    const ZvString all = s.readAll();
    // Size and count are checked together: a sequence torn at a boundary would change the number
    // of characters or put something other than U+00E9 among them.
    EXPECT_EQ(all.size(), 20000);
    EXPECT_EQ(all.count(ZvChar(0xE9)), 20000);

    // Without a codec the bytes read as Latin-1, as before.
    ZvTextStream plain(ZvByteArray("\xC3\xA9"));
    EXPECT_EQ(plain.readAll().size(), 2);
}

// The byte strings carry explicit lengths because they contain zeros. The UTF-32LE mark FF FE 00
// 00 begins with the UTF-16LE mark FF FE, so the longer one has to be recognized first, or that
// input would be read as UTF-16.
TEST(ZvTextStream, AutoDetectUnicode)
{
    const struct
    {
        std::string bytes;
        const char *codec;
    } cases[] = {
        { std::string("\xEF\xBB\xBF" "A\xC3\xA9", 6), "UTF-8" },
        { std::string("\xFF\xFE" "A\0\xE9\0", 6), "UTF-16LE" },
        { std::string("\xFE\xFF\0" "A\0\xE9", 6), "UTF-16BE" },
        { std::string("\xFF\xFE\0\0" "A\0\0\0\xE9\0\0\0", 12), "UTF-32LE" },
        { std::string("\0\0\xFE\xFF\0\0\0" "A\0\0\0\xE9", 12), "UTF-32BE" },
    };
    for (const auto &c : cases) {
        ZvTextStream s(ZvByteArray(c.bytes.data(), int(c.bytes.size())));
        // Starting from a different codec shows that a mark overrides the one that was set; the
        // mark itself must not appear in the text.
        s.setCodec("latin1");
        s.setAutoDetectUnicode(true);
        EXPECT_TRUE(s.autoDetectUnicode());
        const ZvString text = s.readAll();
        EXPECT_EQ(text, ZvString(ZvLatin1String("A\xE9"))) << c.codec;
        EXPECT_EQ(s.codec(), ZvTextCodec::codecForName(ZvByteArray(c.codec))) << c.codec;
    }
    // Without a mark the set codec stays; switched off, a mark is data.
    ZvTextStream unmarked(ZvByteArray("A\xC3\xA9"));
    unmarked.setCodec("UTF-8");
    unmarked.setAutoDetectUnicode(true);
    EXPECT_EQ(unmarked.readAll(), ZvString::fromUtf8("A\xC3\xA9"));
    // Detection is never switched on here, so this also shows that it's off by default: FF, FE and
    // "A" read as three characters.
    ZvTextStream off(ZvByteArray("\xFF\xFE" "A"));
    off.setCodec("latin1");
    EXPECT_EQ(off.readAll().size(), 3);
}

// A limit of 0 means none. Otherwise the limit counts the line feed too: with 4, "abc" and its
// line feed fit into one read, while with 3, "abcdef" comes as "abc" and "def", and its line feed
// is left over as an empty line. A carriage return is dropped before a line feed or at the end of
// input and kept elsewhere.
TEST(ZvTextStream, ReadLines)
{
    struct Case {
        const char *label;
        std::string input;
        zvint64 maxlen;
        std::vector<std::string> lines;
    } cases[] = {
        { "crlf and lf", std::string("a\r\nb\n"), 0, { "a", "b" } },
        { "trailing cr", std::string("a\r"), 0, { "a" } },
        { "no final newline", std::string("x\ny"), 0, { "x", "y" } },
        { "empty lines", std::string("\n\n"), 0, { "", "" } },
        { "limit", std::string("abcdef\n"), 3, { "abc", "def", "" } }, // the line feed comes on its own
        { "limit on line end", std::string("abc\nd\n"), 4, { "abc", "d" } },
        { "inner cr kept", std::string("a\rb\n"), 0, { "a\rb" } },
    };
    for (const Case &c : cases) {
        const ZvByteArray input(c.input.data(), int(c.input.size()));
        ZvString asString = ZvString::fromLatin1(input);
        ZvTextStream overDevice(input);
        ZvTextStream overString(&asString);
        // Both sources must agree, since one is read through a device and the other straight from
        // the string.
        for (ZvTextStream *s : { &overDevice, &overString }) {
            for (const std::string &expected : c.lines) {
                const ZvString line = s->readLine(c.maxlen);
                // An empty line is empty but not null; null is kept for the end of input, so
                // callers can tell the two apart.
                EXPECT_FALSE(line.isNull()) << c.label;
                EXPECT_EQ(toStd(line), expected) << c.label;
            }
            EXPECT_TRUE(s->atEnd()) << c.label;
            EXPECT_TRUE(s->readLine().isNull()) << c.label;
            // The old content shows that a failed read clears the target instead of leaving a
            // stale line in it.
            ZvString target = ZvString::fromLatin1("old");
            EXPECT_FALSE(s->readLineInto(&target)) << c.label;
            EXPECT_TRUE(target.isEmpty()) << c.label;
        }
    }
}

TEST(ZvTextStream, ReadsLongInputInBlocks)
{
    std::string input;
    for (int i = 0; i < 5000; ++i)
        input += "line " + std::to_string(i) + "\n";
    // The input is 48,890 bytes long, so lines get split between blocks and have to be joined
    // again.
    ZvTextStream s(ZvByteArray(input.data(), int(input.size())));
    int count = 0;
    ZvString line;
    while (s.readLineInto(&line)) {
        ASSERT_EQ(toStd(line), "line " + std::to_string(count));
        ++count;
    }
    EXPECT_EQ(count, 5000);

    ZvTextStream all(ZvByteArray(input.data(), int(input.size())));
    EXPECT_EQ(toStd(all.readLine()), "line 0");
    EXPECT_EQ(toStd(all.readAll()), input.substr(7));
    EXPECT_TRUE(all.atEnd());
}

TEST(ZvTextStream, TextModeDevices)
{
    ZvByteArray data("a\r\nb\r\n");
    ZvBuffer buffer(&data);
    ASSERT_TRUE(buffer.open(IO::ReadOnly | IO::Text));
    ZvTextStream s(&buffer);
    EXPECT_EQ(toStd(s.readAll()), "a\nb\n");
    // The text mode belongs to the device's owner, so reading must leave it as it was.
    EXPECT_TRUE(buffer.isTextModeEnabled());
}

TEST(ZvTextStream, FailedFlushStaysFailed)
{
    ZvByteArray data;
    ZvBuffer buffer(&data);
    ASSERT_TRUE(buffer.open(IO::ReadOnly));
    ZvTextStream s(&buffer);
    // Writing only gathers the text; the read-only device refuses it at the flush, which is where
    // the status changes.
    s << "text";
    testing::internal::CaptureStderr();
    s.flush();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ZvIODevice::write: ReadOnly device\n");
    EXPECT_EQ(s.status(), ZvTextStream::WriteFailed);

    // Once failed, nothing reaches the device any more.
    buffer.close();
    // The device would now accept data, so empty output and no warning prove that the stream
    // itself holds the text back.
    ASSERT_TRUE(buffer.open(IO::WriteOnly));
    s << "more";
    testing::internal::CaptureStderr();
    s.flush();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(s.status(), ZvTextStream::WriteFailed);
    EXPECT_TRUE(data.isEmpty());
}

TEST(ZvTextStream, WithoutDeviceOnlyWarns)
{
    ZvTextStream s;
    testing::internal::CaptureStderr();
    s << 1 << "x" << ZvChar('c') << 2.5;
    EXPECT_TRUE(s.atEnd());
    EXPECT_TRUE(s.readAll().isNull());
    EXPECT_TRUE(s.readLine().isNull());
    Vela::endl(s);
    std::string expected;
    // Eight calls, one warning each: four writes, atEnd, readAll, readLine and endl.
    for (int i = 0; i < 8; ++i)
        expected += "ZvTextStream: No device\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
}

TEST(ZvTextStreamDeathTest, NoDeviceWarningNamesThePublicFunction)
{
    struct Case
    {
        std::function<void(ZvTextStream &)> action;
        const char *function;
    };
    const Case cases[] = {
        // The clean-up keeps the return type of this operator name.
        { [](ZvTextStream &s) { s << 1; }, "ZvTextStream& ZvTextStream::operator<<" },
        { [](ZvTextStream &s) { (void)s.atEnd(); }, "ZvTextStream::atEnd" },
        { [](ZvTextStream &s) { (void)s.readAll(); }, "ZvTextStream::readAll" },
        { [](ZvTextStream &s) { (void)s.readLineInto(nullptr); }, "ZvTextStream::readLineInto" },
    };
    for (const Case &c : cases) {
        // The stream is created inside the callable, so each run starts with a stream that has no
        // device.
        const auto raise = [&c] {
            ZvTextStream s;
            c.action(s);
        };
        MessageContextTest::expectRaisedBy(raise, c.function, "corelib/serialization/zvtextstream.cpp");
    }
}

class TextFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp fills in the X characters in place, so this must be a writable array; the result
        // is copied because the array ends with this function.
        char templ[] = "/tmp/zvtextstream.XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir = templ;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const char *name) const { return dir + "/" + name; }
    std::string dir;
};

TEST_F(TextFileTest, FlushLeavesTheDeviceBufferAlone)
{
    const std::string name = path("out");
    ZvFile file(ZvString::fromLatin1(name.c_str()));
    ASSERT_TRUE(file.open(IO::WriteOnly));
    // Declared after the file and so destroyed before it, which lets the last flush reach a file
    // that's still open.
    ZvTextStream s(&file);
    s << "hello " << 42;
    s.flush();
    // "hello 42" is 8 bytes. They have left the stream but wait in the file's own buffer, so the
    // size on disk stays 0 until the file is flushed.
    EXPECT_EQ(file.bytesToWrite(), 8);
    EXPECT_EQ(std::filesystem::file_size(name), 0u);
    file.flush();
    EXPECT_EQ(std::filesystem::file_size(name), 8u);

    // More than a block is handed over without an explicit flush.
    const ZvString block(16385, ZvChar('z'));
    s << block;
    // The file may already have written part of the block to disk, so the bytes in its buffer and
    // on disk are added up; 16,393 are due.
    EXPECT_GE(file.bytesToWrite() + zvint64(std::filesystem::file_size(name)), 8 + 16385);
}

TEST(ZvTextStreamPipe, OverCStreams)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    FILE *out = fdopen(fds[1], "w");
    FILE *in = fdopen(fds[0], "r");
    {
        ZvTextStream writer(out, IO::WriteOnly);
        writer << "first line" << Vela::endl << 12 << '\n';
    } // the stream and its file flush; the C stream stays open
    // Closing the write end gives the reader its end of input; without it the third readLine would
    // wait for more data. The 14 bytes written fit into the pipe, so one thread can write first
    // and read afterwards.
    fclose(out);
    ZvTextStream reader(in, IO::ReadOnly);
    EXPECT_EQ(toStd(reader.readLine()), "first line");
    EXPECT_EQ(toStd(reader.readLine()), "12");
    EXPECT_TRUE(reader.readLine().isNull());
    EXPECT_TRUE(reader.atEnd());
    fclose(in);
}

} // namespace
