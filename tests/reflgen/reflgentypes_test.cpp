/*
 * Pins how Reflgen reads C++ types, once from text and once from tokens. The first group feeds
 * strings to canonicalType and compares the whole result, then repeats the call on seeded random
 * types to show that a second pass changes nothing. The nesting test goes through both
 * canonicalType, which reports excess depth by a flag, and Reflgen::normalizedType, which prints
 * an error and requests a stop. The last table tokenizes a text, lets readType consume it from
 * index 0, and checks the ParsedType together with the index where reading ended.
 */
#include "reflgen.h"
#include "reflgentestsupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace ReflgenKinds;

namespace {

// Copies by size and not up to a NUL, so a stray zero byte in a result shows up as a difference.
std::string str(const ZvByteArray &a)
{
    return std::string(a.constData(), std::size_t(a.size()));
}

// Converts on both sides by pointer and length, so the cases can be written and compared as plain
// standard strings.
std::string canon(const std::string &text)
{
    const ZvByteArray result = canonicalType(ZvByteArray(text.data(), int(text.size())));
    return std::string(result.constData(), std::size_t(result.size()));
}

TEST(CanonicalTypeTest, Table)
{
    // At the outer level const goes when it applies to the value or to a plain reference, and
    // stays when it belongs to a pointee, moved to the front: "char const *" gives "const char*".
    // Inside template arguments and parameter lists it is kept even with a reference. Closing
    // brackets are set apart, ">>" becoming "> >", and a list that never closes is cut after its
    // "<", as in "ZvList<int" giving "ZvList<".
    const struct
    {
        const char *input;
        const char *expected;
    } cases[] = {
        { "const ZvString &", "ZvString" },
        { "ZvString const &", "ZvString" },
        { "const char *", "const char*" },
        { "char const *", "const char*" },
        { "char * const", "char*const" },
        { "unsigned int", "uint" },
        { "unsigned", "uint" },
        { "unsigned long", "ulong" },
        { "unsigned long long", "unsigned long long" },
        { "unsigned short", "unsigned short" },
        { "unsigned char", "unsigned char" },
        { "struct Point *", "Point*" },
        { "ZvMap<ZvString, ZvList<int>>", "ZvMap<ZvString,ZvList<int> >" },
        { "ZvMap<ZvString, ZvList<int> >", "ZvMap<ZvString,ZvList<int> >" },
        { "ZvList<const ZvString &>", "ZvList<const ZvString&>" },
        { "ZvList<unsigned int>", "ZvList<uint>" },
        { "const ZvList<int> &", "ZvList<int>" },
        // edge cases
        { "", "" },
        { "  \t ", "" },
        { "ZvList<int> const", "ZvList<int>" },
        { "ZvList<int> const &", "ZvList<int>" },
        { "Foo const", "Foo" },
        { "int const", "int" },
        { "unsigned long int", "unsigned long int" },
        { "unsigned long*", "ulong*" },
        { "unsigned *", "uint*" },
        { "unsignedness", "unsignedness" },
        { "ZvList<const int>", "ZvList<const int>" },
        { "ZvList<int const>", "ZvList<const int>" },
        { "ZvList<ZvPair<int, bool> const>", "ZvList<const ZvPair<int,bool> >" },
        { "A<B<C<int>>>", "A<B<C<int> > >" },
        { "ZvList<ZvList<int>::iterator const *>", "ZvList<const ZvList<int>::iterator*>" },
        { "A< ::B>", "A< ::B>" },
        { "enum class X", "class X" },
        { "class Y &", "Y&" },
        { "enum E", "E" },
        { "const char * const", "char*const" },
        { "  int  ", "int" },
        { "int\t*", "int*" },
        { "ZvList<int", "ZvList<" },
        { "ZvList<A<b>, int", "ZvList<" },
        { "F<void (int, char)>", "F<void(int,char)>" },
        // Function types: each parameter is a type of its own.
        { "std::function<void(int, const ZvString &)>", "std::function<void(int,const ZvString&)>" },
        { "std::function<bool(const ZvString &, int const)>", "std::function<bool(const ZvString&,const int)>" },
        { "void (*)(const char *)", "void(*)(const char*)" },
        { "F<int(ZvMap<int, const char *>, const X)>", "F<int(ZvMap<int,const char*>,const X)>" },
        { "F<void(int[2], const int)>", "F<void(int[2],const int)>" },
        { "void(int", "void(int" },
        { "A<(1>2)>", "A<(1>2)>" },
        { "const", "const" },
        { "x", "x" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(canon(c.input), c.expected) << '"' << c.input << '"';
}

TEST(CanonicalTypeTest, ReadsUpToTheFirstNul)
{
    // 12 characters, the NUL and 8 more make 21, so the tail is inside the array and it is
    // canonicalType that stops at the zero byte. Reading on would bring the const and the pointer
    // into the result.
    const ZvByteArray text("unsigned int\0 const *", 21);
    EXPECT_EQ(canonicalType(text), ZvByteArray("uint"));
}

TEST(CanonicalTypeTest, LongTextsLeaveTheStackBuffer)
{
    // With 200 characters in the name, the three ways a const is handled are repeated on long
    // input: dropped with a reference, moved in front of a pointee, and moved to the front of a
    // template argument.
    std::string name(200, 'a');
    EXPECT_EQ(canon("const " + name + " &"), name);
    EXPECT_EQ(canon(name + " const *"), "const " + name + "*");
    EXPECT_EQ(canon("ZvList<" + name + " const>"), "ZvList<const " + name + ">");
}

// nested(2) gives "A<A<int>>". The closing brackets have no blanks between them, so the canonical
// form has to add them.
std::string nested(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "A<";
    text += "int";
    for (int i = 0; i < levels; ++i)
        text += ">";
    return text;
}

TEST(CanonicalTypeTest, NestingBound)
{
    // Starts as true so that the call itself must clear the flag when the depth is still allowed.
    bool tooDeep = true;
    const std::string deepest = nested(ReflgenMaxTypeNesting);
    const ZvByteArray ok = canonicalType(ZvByteArray(deepest.data(), int(deepest.size())), &tooDeep);
    EXPECT_FALSE(tooDeep);
    EXPECT_TRUE(ok.startsWith("A<A<"));
    EXPECT_NE(str(ok).find("A<int> > >"), std::string::npos);
    EXPECT_TRUE(ok.endsWith("> >"));

    // The first value is one step past the bound. The second makes a text of 300003 characters,
    // where recursion without a bound could exhaust the stack.
    for (int levels : { ReflgenMaxTypeNesting + 1, 100000 }) {
        const std::string text = nested(levels);
        // Reset to the opposite of the expected value, otherwise a flag left from the previous
        // round would pass.
        tooDeep = false;
        EXPECT_TRUE(canonicalType(ZvByteArray(text.data(), int(text.size())), &tooDeep).isEmpty());
        EXPECT_TRUE(tooDeep) << levels;
    }

    // Has to exist before normalizedType fails, since the status of the requested stop is read
    // back from it below.
    reflgentest::StopRecorder stop;
    Reflgen reflgen;
    reflgen.symbols = ReflgenPreprocessor::tokenize(ZvByteArray("A"), 3, ReflgenPreprocessor::CppText);
    reflgen.includeStack.append(ZvByteArray("deep.h"));
    reflgen.index = 1;
    const std::string text = nested(ReflgenMaxTypeNesting + 1);
    // Capturing starts right before the failing call, so the comparison below covers the complete
    // message and nothing else.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(reflgen.normalizedType(ZvByteArray(text.data(), int(text.size()))).isEmpty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "deep.h:3: Parse error at \"A\"\n");
    EXPECT_EQ(reflgentest::StopRecorder::lastStatus, 1);
    // The request is not part of the local Reflgen object, so it is cleared here before other
    // tests run.
    reflgenClearStopRequest();
}

// Random type texts: qualifiers in front or behind, sign forms, templates,
// declarators and stray blanks.
class TypeTextGenerator
{
public:
    // A fixed seed repeats the same draws, so a failing text comes back on the next run of the
    // same build.
    explicit TypeTextGenerator(unsigned seed) : m_random(seed) {}

    // Builds one type from the outside in: qualifiers, base, an optional trailing const, then
    // declarators, with random blanks around them. The text need not be legal C++; a pointer to a
    // reference can come out, for example.
    std::string type(int depth)
    {
        std::string text;
        const bool leadingConst = pick(3) == 0;
        if (leadingConst)
            text += "const ";
        if (pick(4) == 0)
            text += "volatile ";
        text += base(depth);
        // A trailing const is tried just when none was put in front, so one level does not get the
        // qualifier twice before its declarators.
        if (!leadingConst && pick(3) == 0)
            text += " " + blanks() + "const";
        // Gives zero to three declarators, each of which may carry a const or volatile of its own.
        const int declarators = int(pick(4));
        for (int i = 0; i < declarators; ++i) {
            static const char *const parts[] = { "*", "&", "&&", "* const", "*const", "*  volatile" };
            text += blanks() + parts[pick(6)];
        }
        return blanks() + text + blanks();
    }

private:
    // Returns 0 to n - 1; n must not be zero.
    unsigned pick(unsigned n) { return unsigned(m_random() % n); }
    std::string blanks()
    {
        // The empty string is listed twice, so a third of the draws add no blank at all.
        static const char *const b[] = { "", "", " ", "  ", "\t", " \t " };
        return b[pick(6)];
    }
    // Calls type() for template arguments, which calls back with depth + 1. Templates are chosen
    // at depths 0, 1 and 2, so they nest at most three deep and the recursion ends.
    std::string base(int depth)
    {
        // Names such as "constant", "unsignedValue" and "T_const" contain a keyword as part of a
        // longer word and must come through whole.
        static const char *const names[] = { "int", "char", "ZvString", "Foo", "ns::Bar", "unsigned", "unsigned int",
            "unsigned long", "unsigned long long", "unsigned short", "unsigned char", "long long", "signed char",
            "struct Point", "class Shape", "enum Mode", "bool", "double", "uint8_t", "constant", "unsignedValue",
            "T_const", "x$y" };
        if (depth < 3 && pick(3) == 0) {
            static const char *const templates[] = { "ZvList", "ZvMap", "ns::Box", "std::function" };
            std::string text = templates[pick(4)];
            text += blanks() + "<" + blanks();
            const int count = 1 + int(pick(3));
            for (int i = 0; i < count; ++i) {
                if (i)
                    text += blanks() + "," + blanks();
                text += type(depth + 1);
            }
            text += blanks() + ">";
            if (pick(3) == 0)
                text += "::iterator";
            return text;
        }
        return names[pick(sizeof(names) / sizeof(names[0]))];
    }

    std::mt19937 m_random;
};

// Counts the keywords together with the blank after them. "ZvMap<struct Point, enum Mode>" gives
// 2.
int elaboratedKeywords(const std::string &text)
{
    int count = 0;
    for (const char *k : { "struct ", "class ", "enum " }) {
        for (std::size_t at = text.find(k); at != std::string::npos; at = text.find(k, at + 1))
            ++count;
    }
    return count;
}

TEST(CanonicalTypeTest, NormalisingTwiceEqualsOnce)
{
    TypeTextGenerator generator(51);
    int checked = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string text = generator.type(0);
        // One pass can leave a second keyword standing: the table has "enum class X" giving "class
        // X", which another pass would shorten again. Such texts are left out, because the
        // equality below does not hold for them.
        if (elaboratedKeywords(text) > 1)
            continue;
        const std::string once = canon(text);
        ASSERT_EQ(canon(once), once) << '"' << text << '"';
        ++checked;
    }
    // Requires more than half of the 20000 texts to reach the comparison, so the test cannot pass
    // by skipping nearly everything.
    EXPECT_GT(checked, 10000);
}

// name and spelling differ where a const is dropped from one of them: "const void" has the name
// "void" and the spelling "const void". The reference kind follows the last declarator, so "char *
// & const *" counts as a pointer.
struct ReadTypeCase
{
    const char *text;
    const char *name;
    const char *spelling;
    ReferenceKind reference;
    bool isScoped;
    bool isVolatile;
    int stop; // index after reading
};

TEST(ReadTypeTest, Table)
{
    // The stop values count tokens. "ZvMap<ZvString, ZvList<int>> m" stops at 8 because ">>" is a
    // single token, while "A<B<int> > a" stops at 7 with the two brackets read separately. An
    // opening "<" is consumed without giving a type, but "(" is left for the caller.
    const ReadTypeCase cases[] = {
        { "const ZvString & s", "const ZvString &", "const ZvString &", LvalueReference, false, false, 3 },
        { "unsigned long long", "unsigned long long", "unsigned long long", NotReference, false, false, 3 },
        { "void", "void", "void", NotReference, false, false, 1 },
        { "const void", "void", "const void", NotReference, false, false, 2 },
        { "void *", "void *", "void *", Pointer, false, false, 2 },
        { "ZvList<int>::iterator it", "ZvList<int>::iterator", "ZvList<int>::iterator", NotReference, true, false, 6 },
        { "unsigned x", "unsigned ", "unsigned ", NotReference, false, false, 1 },
        { "int value", "int", "int", NotReference, false, false, 1 },
        { "long int", "long int", "long int", NotReference, false, false, 2 },
        { "short int", "short int", "short int", NotReference, false, false, 2 },
        { "long double", "long double", "long double", NotReference, false, false, 2 },
        { "volatile int * &&", "volatile int * &&", "volatile int * &&", RvalueReference, false, true, 4 },
        { "char * & const *", "char * & const *", "char * & const *", Pointer, false, false, 5 },
        { "struct Point *", "Point *", "Point *", Pointer, false, false, 3 },
        { "enum class", "", "", NotReference, false, false, 1 },
        { "[[nodiscard]] int f", "int", "int", NotReference, false, false, 6 },
        { "ZvMap<ZvString, ZvList<int>> m", "ZvMap<ZvString,ZvList<int>>", "ZvMap<ZvString,ZvList<int>>",
            NotReference, false, false, 8 },
        { "A<B<int> > a", "A<B<int> >", "A<B<int> >", NotReference, false, false, 7 },
        { "::ns::Foo", "::ns::Foo", "::ns::Foo", NotReference, true, false, 4 },
        { "ZV_SLOT void f", "ZV_SLOT", "ZV_SLOT", NotReference, false, false, 1 },
        { "< int", "", "", NotReference, false, false, 1 },
        { "( int", "", "", NotReference, false, false, 0 },
        { "", "", "", NotReference, false, false, 0 },
    };
    for (const ReadTypeCase &c : cases) {
        Reflgen reflgen;
        reflgen.symbols = ReflgenPreprocessor::tokenize(ZvByteArray(c.text), 1, ReflgenPreprocessor::CppText);
        // Takes off the end token that tokenize adds, so reading must also cope with running into
        // the end of the list. For the empty text no token is left.
        reflgen.symbols.dropLast();
        // Taken before readType runs, with NoToken for the empty list, where at(0) would be out of
        // range.
        const ReflgenToken first = reflgen.symbols.isEmpty() ? NoToken : reflgen.symbols.at(0).token;
        const ParsedType type = reflgen.readType();
        EXPECT_EQ(str(type.name), c.name) << c.text;
        EXPECT_EQ(str(type.spelling), c.spelling) << c.text;
        EXPECT_EQ(type.referenceKind, c.reference) << c.text;
        EXPECT_EQ(type.isScoped, c.isScoped) << c.text;
        EXPECT_EQ(type.isVolatile, c.isVolatile) << c.text;
        EXPECT_EQ(type.firstToken, first) << c.text;
        EXPECT_EQ(reflgen.index, c.stop) << c.text;
    }
}

} // namespace
