// The byte-array, hashing, widening and file members that the header tools
// use: prepend, replace, backward text search, comparison, joining, and the
// older members they rely on.
#include "text/zvabstractconcatenable.h"
#include "text/zvascii_p.h"
#include "text/zvbytearray.h"
#include "tools/zvhash.h"
#include "tools/zvlist.h"
#include "io/zvdir.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The array a carries its bytes from one step to the next, so each expectation depends on the
// prepends before it. A null pointer and a null array both add nothing.
TEST(ByteArrayEditTest, Prepend)
{
    ZvByteArray a("world");
    a.prepend(static_cast<const char *>(nullptr));
    EXPECT_EQ(a, ZvByteArray("world"));
    a.prepend(ZvByteArray());
    EXPECT_EQ(a, ZvByteArray("world"));
    a.prepend(", ");
    // The explicit length takes five bytes and leaves out the '!', so ", world" becomes "hello,
    // world", 12 bytes long.
    a.prepend("hello!", 5);
    EXPECT_EQ(a, ZvByteArray("hello, world"));
    EXPECT_EQ(a.size(), 12);
    // The terminator lies just past size(), so moving the old bytes back must carry it along or
    // write it again.
    EXPECT_EQ(a.constData()[a.size()], '\0');

    // A shared array detaches; the other copy keeps its bytes.
    const ZvByteArray copy = a;
    a.prepend(">");
    EXPECT_EQ(a, ZvByteArray(">hello, world"));
    EXPECT_EQ(copy, ZvByteArray("hello, world"));

    // Own bytes in front of themselves.
    ZvByteArray self("ab");
    self.prepend(self);
    EXPECT_EQ(self, ZvByteArray("abab"));
    // The source points into the array's own buffer, whose bytes move during the prepend. The last
    // two bytes of "abab" must still be read as "ab".
    self.prepend(self.constData() + 2, 2);
    EXPECT_EQ(self, ZvByteArray("ababab"));

    // An empty static array shares the prepended one.
    ZvByteArray empty;
    const ZvByteArray shared("x");
    empty.prepend(shared);
    EXPECT_TRUE(empty.isSharedWith(shared));

    // Raw data is copied, never shared or written.
    static const char raw[] = "raw";
    const ZvByteArray rawArray = ZvByteArray::fromRawData(raw, 3);
    ZvByteArray target;
    target.prepend(rawArray);
    EXPECT_EQ(target, ZvByteArray("raw"));
    EXPECT_FALSE(target.isSharedWith(rawArray));
    ZvByteArray rawTarget = ZvByteArray::fromRawData(raw, 3);
    rawTarget.prepend("a ");
    EXPECT_EQ(rawTarget, ZvByteArray("a raw"));
    EXPECT_STREQ(raw, "raw");

    // Many prepends grow the buffer rather than reallocating each time.
    ZvByteArray grown;
    for (int i = 0; i < 1000; ++i)
        grown.prepend("x", 1);
    EXPECT_EQ(grown.size(), 1000);
    // The bound is one above the size, so a capacity equal to the size fails.
    EXPECT_GE(grown.capacity(), 1001);
}

TEST(ByteArrayEditTest, ReplaceByte)
{
    ZvByteArray a("a/b/c");
    const ZvByteArray copy = a;
    a.replace('/', '.');
    EXPECT_EQ(a, ZvByteArray("a.b.c"));
    EXPECT_EQ(copy, ZvByteArray("a/b/c"));
    ZvByteArray empty("");
    const ZvByteArray sharer = empty;
    empty.replace('a', 'b');
    // With no byte to replace, the call must leave the sharing intact.
    EXPECT_TRUE(empty.isSharedWith(sharer));
}

TEST(ByteArrayEditTest, LastIndexOfText)
{
    const ZvByteArray abab("abab");
    EXPECT_EQ(abab.lastIndexOf("ab", -1), 2);
    // The start bounds where a match may begin: "ba" at 1 fails, then "ab" at 0 matches.
    EXPECT_EQ(abab.lastIndexOf("ab", 1), 0);
    // A start past the size gives -1, while a start equal to it, as in the next line, steps back
    // to the last place the needle fits.
    EXPECT_EQ(abab.lastIndexOf("ab", 5), -1);
    EXPECT_EQ(abab.lastIndexOf("ab", 4), 2);
    EXPECT_EQ(abab.lastIndexOf("b"), 3);
    EXPECT_EQ(abab.lastIndexOf("abc"), -1);
    // A null needle counts as empty and matches at the end, index 4.
    EXPECT_EQ(abab.lastIndexOf(static_cast<const char *>(nullptr)), 4);
    EXPECT_EQ(abab.lastIndexOf("", 2), 2);
    EXPECT_EQ(abab.lastIndexOf("", 9), -1);

    // Needles longer than the 32 bits of the hash still compare exactly.
    std::string hay(100, 'a');
    hay += std::string(40, 'b') + "c" + std::string(40, 'b');
    const ZvByteArray h(hay.c_str());
    const std::string needle = std::string(40, 'b');
    // The second run of b starts after 100 a's, 40 b's and the c, so the expected index is 141.
    EXPECT_EQ(h.lastIndexOf(needle.c_str()), int(hay.rfind(needle)));
    EXPECT_EQ(h.lastIndexOf((std::string(40, 'b') + "c").c_str()), 100);
    // The only "ab" is at 99. Starts 16 to 84 therefore give -1, while -1 and the starts from 101
    // on give 99.
    for (int from = -1; from < int(hay.size()); from += 17) {
        const size_t expected = hay.rfind("ab", from < 0 ? std::string::npos : size_t(from));
        EXPECT_EQ(h.lastIndexOf("ab", from), expected == std::string::npos ? -1 : int(expected)) << from;
    }
}

TEST(ByteArrayEditTest, CompareAndJoin)
{
    EXPECT_LT(zvstrcmp(ZvByteArray("ab"), ZvByteArray("abc")), 0);
    EXPECT_GT(zvstrcmp(ZvByteArray("b"), ZvByteArray("abc")), 0);
    EXPECT_EQ(zvstrcmp(ZvByteArray(), ZvByteArray("")), 0);
    // Bytes compare as unsigned: 0xff is 255 and sorts above 'a', where a signed char would make
    // it -1 and sort below.
    EXPECT_GT(zvstrcmp(ZvByteArray("\xff"), ZvByteArray("a")), 0);

    ZvList<ZvByteArray> list;
    EXPECT_TRUE(VelaPrivate::ZvByteArrayList_join(list, ", ", 2).isEmpty());
    list << ZvByteArray("a") << ZvByteArray() << ZvByteArray("c");
    // The empty middle element still gets a separator on each side.
    EXPECT_EQ(VelaPrivate::ZvByteArrayList_join(list, ", ", 2), ZvByteArray("a, , c"));
    EXPECT_EQ(VelaPrivate::ZvByteArrayList_join(list, nullptr, 0), ZvByteArray("ac"));
}

TEST(ByteArrayEditTest, MembersTheHeaderToolsRelyOn)
{
    // An empty byte-array needle stays where the search starts.
    EXPECT_EQ(ZvByteArray("abc").indexOf(ZvByteArray(), 10), 10);
    EXPECT_EQ(ZvByteArray("abc").indexOf(ZvByteArray(), -2), -2);
    EXPECT_EQ(ZvByteArray("abc").indexOf(ZvByteArray("bc"), 0), 1);
    EXPECT_EQ(ZvByteArray("abc").indexOf(ZvByteArray("bc"), 2), -1);
    EXPECT_TRUE(ZvByteArray("abc").startsWith(ZvByteArray()));
    EXPECT_FALSE(ZvByteArray("ab").startsWith(ZvByteArray("abc")));

    const ZvList<ZvByteArray> parts = ZvByteArray("a,,b").split(',');
    ASSERT_EQ(parts.size(), 3);
    EXPECT_TRUE(parts.at(1).isEmpty());
    // Splitting an empty array yields one part, not an empty list.
    EXPECT_EQ(ZvByteArray().split(',').size(), 1);

    EXPECT_EQ(ZvByteArray("\tx\r").trimmed(), ZvByteArray("x"));
    EXPECT_TRUE(ZvByteArray("   ").trimmed().isEmpty());
    const ZvByteArray untrimmed("x y");
    EXPECT_TRUE(untrimmed.trimmed().isSharedWith(untrimmed));

    // With no bytes to mix in, the seed comes back unchanged.
    EXPECT_EQ(zvHash(ZvByteArray(), 42u), 42u);
    EXPECT_EQ(zvHashBits("abc", 3, 7), zvHash(ZvByteArray("abc"), 7));
    // The pointer starts inside a longer literal, so only the given length ends the input. From
    // seed 0, each step multiplies by 31 and adds the byte, giving 96354.
    EXPECT_EQ(zvHashBits("xabcx" + 1, 3, 0), 31u * (31u * 'a' + 'b') + 'c');

    const char text[] = "abcdefghijklmnopqrstuvwxyz0123\x80z";
    const char *p = text;
    EXPECT_FALSE(VelaPrivate::isAscii(p, text + sizeof(text) - 1));
    // The scan moves p to the exact byte that stopped it: 26 letters and 4 digits put 0x80 at
    // offset 30.
    EXPECT_EQ(p, text + 30);

    ZvChar units[3];
    ZvAbstractConcatenable::appendLatin1To("a\xe9z", 3, units);
    EXPECT_EQ(units[0].unicode(), 'a');
    // The byte must widen without sign extension, or the unit would be 0xffe9.
    EXPECT_EQ(units[1].unicode(), 0xe9);
    EXPECT_EQ(units[2].unicode(), 'z');
}

TEST(ByteArrayEditTest, FileMembers)
{
    ZvFileInfo info;
    info.setFile(ZvDir(ZvString(ZvLatin1String("/tmp"))), ZvString(ZvLatin1String("x.h")));
    EXPECT_EQ(info.filePath(), ZvString(ZvLatin1String("/tmp/x.h")));
    // An absolute name replaces the directory instead of being appended to it.
    info.setFile(ZvDir(ZvString(ZvLatin1String("/tmp"))), ZvString(ZvLatin1String("/abs/y.h")));
    EXPECT_EQ(info.filePath(), ZvString(ZvLatin1String("/abs/y.h")));

    // mkstemp overwrites the X's in place, so this must be a writable array. The resulting name is
    // used again to open and unlink the file.
    char name[] = "/tmp/zvmap-XXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "mapped", 6), 6);
    ::close(fd);
    ZvFile file(ZvString::fromLocal8Bit(name));
    ASSERT_TRUE(file.open(ZvIODevice::ReadOnly));
    const uchar *bytes = file.map(0, file.size());
    ASSERT_NE(bytes, nullptr);
    // The length is passed because the file holds six bytes and no terminator. The bytes are
    // copied out before close, after which the mapping is no longer used.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes), 6), "mapped");
    file.close();
    ::unlink(name);
}

} // namespace
