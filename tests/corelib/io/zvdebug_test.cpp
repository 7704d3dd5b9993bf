/*
 * Composes debug messages and compares the complete text that reaches standard error, with its
 * separators, quotes, escapes and final newline. Most tests go through messageOf, which hands a
 * fresh stream to a lambda and reads the captured output once that stream is gone. A message is
 * printed when the last copy of its stream is destroyed, so the lifetime of the copies decides
 * both when text appears and in what order.
 */
#include "io/zvdebug.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// What one message composed by build() prints on standard error (local
// 8-bit text: Latin-1, "?" for characters above U+00FF).
std::string messageOf(const std::function<void(ZvDebug)> &build)
{
    testing::internal::CaptureStderr();
    // The stream is a temporary passed by value. It and its copies are gone when this statement
    // ends, so the message has been printed before the capture is read.
    build(ZvMessageLogger().warning());
    return testing::internal::GetCapturedStderr();
}

// Appends raw UTF-16 units without any conversion, so that the cases can contain lone surrogates,
// which are not valid text.
ZvString utf16(std::initializer_list<char16_t> units)
{
    ZvString s;
    for (char16_t u : units)
        s.append(ZvChar(u));
    return s;
}

TEST(ZvDebugTest, SpacingBetweenItems)
{
    EXPECT_EQ(messageOf([](ZvDebug d) { d << "a" << "b"; }), "a b\n");
    EXPECT_EQ(messageOf([](ZvDebug d) { d.nospace() << "a" << "b"; }), "ab\n");
    EXPECT_EQ(messageOf([](ZvDebug d) { d << 1 << -2 << true << 2.5 << 1e20 << zvulonglong(18446744073709551615ull); }),
              "1 -2 true 2.5 1e+20 18446744073709551615\n");
    // The minimum is formed by a subtraction because the literal 9223372036854775808 does not fit
    // a signed 64-bit type.
    EXPECT_EQ(messageOf([](ZvDebug d) { d << zvlonglong(-9223372036854775807ll - 1); }), "-9223372036854775808\n");
}

TEST(ZvDebugTest, StringEscapes)
{
    struct Case
    {
        ZvString text;
        std::string expected;
    } cases[] = {
        { ZvString::fromLatin1("a\n\"b"), "\"a\\n\\\"b\"" },
        { ZvString::fromLatin1("\\\b\t\f\r"), "\"\\\\\\b\\t\\f\\r\"" },
        { utf16({ 0x0001 }), "\"\\u0001\"" },
        { utf16({ 0x00e9 }), "\"\xe9\"" },
        { utf16({ 0xd800 }), "\"\\uD800\"" },
        { utf16({ 0xd800, 0x0041 }), "\"\\uD800A\"" },
        { utf16({ 0xdc00 }), "\"\\uDC00\"" },
        { utf16({ 0xd83d, 0xde00 }), "\"??\"" },                    // U+1F600, printable: unescaped
        { utf16({ 0xdb80, 0xdc00 }), "\"\\U000F0000\"" },            // private use plane
        { utf16({ 0x00ad }), "\"\\u00AD\"" },                        // format character
        { ZvString(), "\"\"" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(messageOf([&](ZvDebug d) { d << c.text; }), c.expected + "\n") << c.expected;
}

TEST(ZvDebugTest, ByteArrayEscapes)
{
    // A hex escape in C++ source takes in every hex digit that follows it. After \x01 the text "2"
    // would be swallowed, so the output closes and reopens the quotes; "g" is no hex digit and
    // needs no split.
    struct Case
    {
        ZvByteArray bytes;
        std::string expected;
    } cases[] = {
        { ZvByteArray("\x01" "2", 2), "\"\\x01\"\"2\"" },
        { ZvByteArray("\x01g", 2), "\"\\x01g\"" },
        { ZvByteArray("\xff" "F\x80", 3), "\"\\xFF\"\"F\\x80\"" },
        { ZvByteArray("a\"\\\n", 4), "\"a\\\"\\\\\\n\"" },
        { ZvByteArray("\x7f", 1), "\"\\x7F\"" },
        { ZvByteArray("\0" "a", 2), "\"\\x00\"\"a\"" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(messageOf([&](ZvDebug d) { d << c.bytes; }), c.expected + "\n") << c.expected;
}

TEST(ZvDebugTest, Characters)
{
    // Single characters use other forms than strings: control characters get \x without padding,
    // as in \x1, and U+00E9 is escaped with lower-case digits although a string prints it as it
    // is.
    struct Case
    {
        char16_t unit;
        std::string expected;
    } cases[] = {
        { 0x00e9, "'\\u00e9'" },
        { 0x0041, "'A'" },
        { 0x0001, "'\\x1'" },
        { 0x001f, "'\\x1f'" },
        { 0x20ac, "'\\u20ac'" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(messageOf([&](ZvDebug d) { d << ZvChar(c.unit); }), c.expected + "\n") << c.expected;
    // The code's formatting does not leak into the numbers after it.
    EXPECT_EQ(messageOf([](ZvDebug d) { d << ZvChar(char16_t(0x00e9)) << 255; }), "'\\u00e9' 255\n");
    EXPECT_EQ(messageOf([](ZvDebug d) { d.putUcs4(0x1f600); }), "'\\U0001f600'\n");
}

TEST(ZvDebugTest, NoQuote)
{
    EXPECT_EQ(messageOf([](ZvDebug d) { d.noquote() << ZvString::fromLatin1("a\nb"); }), "a\nb\n");
    // Unquoted bytes are decoded as UTF-8: \xc3\xa9 is U+00E9, which standard error shows as the
    // single Latin-1 byte \xe9. The control byte passes unescaped.
    EXPECT_EQ(messageOf([](ZvDebug d) { d.noquote() << ZvByteArray("\xc3\xa9\x01"); }), "\xe9\x01\n");
    EXPECT_EQ(messageOf([](ZvDebug d) { d.noquote() << ZvChar('x'); }), "x\n");
}

TEST(ZvDebugTest, StateSaverRestoresSpacingAndQuoting)
{
    EXPECT_EQ(messageOf([](ZvDebug d) {
                  d << "x";
                  {
                      // The inner block ends the saver before "c" is written. Its end also brings
                      // back the space after "ab", which nospace had held off.
                      ZvDebugStateSaver saver(d);
                      d.nospace().noquote() << "a" << ZvString::fromLatin1("b");
                  }
                  d << ZvString::fromLatin1("c") << "d";
              }),
              "x ab \"c\" d\n");
}

TEST(ZvDebugTest, CopiesShareOneMessage)
{
    EXPECT_EQ(messageOf([](ZvDebug d) {
                  // The copy and d append to the same text, in the order of the calls. That text
                  // is printed when the last of them goes, hence after the blank line that the
                  // replaced message leaves.
                  ZvDebug copy = d;
                  copy << "one";
                  d << "two";
                  ZvDebug other = ZvMessageLogger().warning();
                  other = d; // the empty other message is emitted once, here
                  other << "three";
              }),
              "\none two three\n");
}

TEST(ZvDebugTest, MessageGoesThroughTheHandler)
{
    testing::internal::CaptureStderr();
    // The temporary stream dies at the semicolon, so the text is complete when the next line reads
    // it.
    ZvMessageLogger().debug() << "dbg" << 1;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "dbg 1\n");
}

TEST(ZvDebugDeathTest, FatalTypeEndsTheProcess)
{
    EXPECT_DEATH({ ZvDebug(FatalMessage) << "stop here"; }, "stop here");
}

} // namespace

namespace {

TEST(ZvDebugTest, ListsAndHashes)
{
    const ZvList<ZvString> texts{ ZvString::fromLatin1("a"), ZvString::fromLatin1("b\n") };
    EXPECT_EQ(messageOf([&](ZvDebug d) { d << texts << 1; }), "(\"a\", \"b\\n\") 1\n");
    // The stream's nospace setting governs what follows the list, not the ", " between the
    // elements, and an empty list still prints its parentheses.
    EXPECT_EQ(messageOf([&](ZvDebug d) { d.nospace() << ZvList<int>() << 1; }), "()1\n");
    EXPECT_EQ(messageOf([&](ZvDebug d) { d << ZvList<int>{ 1, 2, 3 }; }), "(1, 2, 3)\n");

    ZvHash<ZvString, ZvString> hash;
    EXPECT_EQ(messageOf([&](ZvDebug d) { d << hash << 2; }), "ZvHash() 2\n");
    hash.insert(ZvString::fromLatin1("k"), ZvString::fromLatin1("v"));
    EXPECT_EQ(messageOf([&](ZvDebug d) { d << hash; }), "ZvHash((\"k\", \"v\"))\n");
    hash.insert(ZvString::fromLatin1("j"), ZvString::fromLatin1("w"));
    // Two entries, in the table's order.
    const std::string two = messageOf([&](ZvDebug d) { d << hash; });
    // The order of a hash table does not follow the order of insertion, so both arrangements are
    // accepted.
    EXPECT_TRUE(two == "ZvHash((\"k\", \"v\")(\"j\", \"w\"))\n" || two == "ZvHash((\"j\", \"w\")(\"k\", \"v\"))\n") << two;
}

} // namespace
