/*
 * Checks the type registry: built-in ids and names, construction in raw memory, custom
 * registration, converters and comparators. The custom types all borrow Point3's functions and go
 * into one list shared by the process, so tests use names of their own and work with the returned
 * id instead of a fixed one. Checks that need an empty list, or that end the process, run in a
 * child process.
 */
#include "kernel/zvmetatype.h"
#include "text/zvstring.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

struct Point3
{
    int x = 0, y = 0, z = 0;
};

// Builds in memory the caller owns and returns that address. A null copy gives a default point,
// with all three coordinates 0.
void *constructPoint(void *where, const void *copy)
{
    return copy ? new (where) Point3(*static_cast<const Point3 *>(copy)) : new (where) Point3;
}

// Ends the object's life only; the memory stays with the caller.
void destructPoint(void *where)
{
    static_cast<Point3 *>(where)->~Point3();
}

ZvMetaType::TypeFlags flags(uint value)
{
    return ZvMetaType::TypeFlags::fromInt(value);
}

// Returns the type's id, or -1 when registration is refused. Flags and size can be varied so that
// a test can repeat a name with values that agree or clash with the first registration.
int registerPoint(const char *name, uint typeFlags = 0x7, int size = int(sizeof(Point3)))
{
    return ZvMetaType::registerNormalizedType(ZvByteArray(name), destructPoint, constructPoint, nullptr, nullptr,
                                              size, flags(typeFlags), nullptr);
}

// Registration tests below add custom types, so the checks that need an empty
// custom list run in a child process of their own.
class MetaTypeFresh : public testing::Test
{
protected:
    // In this style gtest starts the test binary afresh for the child and runs only the current
    // test there, so types registered by other tests are absent.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

struct BuiltinRow
{
    int id;
    const char *name; // null: no name
    // Zero for ids that have no value representation here, even when they have a name, such as
    // ZvFont.
    int size;
    uint flags;
    // Separate from the name: ids 29 and 42 are registered although they have none.
    bool registered;
};

TEST(MetaType, BuiltinTable)
{
    // The rows sit on both sides of the gaps in the id range, for example 55 and 56, 63 and 64, 87
    // and 88, 120 to 122. The 8-byte pointer sizes assume a 64-bit platform.
    const BuiltinRow rows[] = {
        { 0, nullptr, 0, 0, false },
        { 1, "bool", 1, 0x4, true },
        { 4, "zvlonglong", 8, 0x4, true },
        { 7, "ZvChar", 2, 0x7, true },
        { 10, "ZvString", 8, 0x7, true },
        { 13, "ZvBitArray", 0, 0, true },
        { 15, "ZvTime", 4, 0x7, true },
        { 18, "ZvLocale", 8, 0x207, true },
        { 29, nullptr, 0, 0, true },
        { 30, "ZvUuid", 16, 0x4, true },
        { 39, "ZvObject*", 8, 0xc, true },
        { 40, "signed char", 1, 0x4, true },
        { 41, "ZvVariant", 16, 0x7, true },
        { 42, nullptr, 0, 0, true },
        { 43, "void", 0, 0, true },
        { 49, "ZvByteArrayList", 0, 0, true },
        { 51, "std::nullptr_t", 8, 0x4, true },
        { 55, "ZvCborMap", 0, 0, true },
        { 56, nullptr, 0, 0, false },
        { 63, nullptr, 0, 0, false },
        { 64, "ZvFont", 0, 0, true },
        { 87, "ZvColorSpace", 0, 0, true },
        { 88, nullptr, 0, 0, false },
        { 120, nullptr, 0, 0, false },
        { 121, "ZvSizePolicy", 0, 0, true },
        { 122, nullptr, 0, 0, false },
        { 1023, nullptr, 0, 0, false },
        { -1, nullptr, 0, 0, false },
    };
    for (const BuiltinRow &row : rows) {
        SCOPED_TRACE(row.id);
        const char *name = ZvMetaType::typeName(row.id);
        if (row.name)
            EXPECT_STREQ(name, row.name);
        else
            EXPECT_EQ(name, nullptr);
        EXPECT_EQ(ZvMetaType::sizeOf(row.id), row.size);
        EXPECT_EQ(uint(ZvMetaType::typeFlags(row.id).toInt()), row.flags);
        EXPECT_EQ(ZvMetaType::isRegistered(row.id), row.registered);
    }
}

TEST(MetaType, NameLookupWithAliases)
{
    // Several spellings may lead to one id, as "zvint32" and "int" both give 2. The whole name
    // must match, so "in" and "intx" find nothing, and 0 stands for not found.
    const struct {
        const char *name;
        int id;
    } rows[] = {
        { "int", 2 }, { "ZvSizePolicy", 121 }, { "unsigned long", 35 }, { "unsigned int", 3 },
        { "long long", 4 }, { "unsigned long long", 5 }, { "zvint8", 40 }, { "zvuint8", 37 },
        { "zvint16", 33 }, { "zvuint16", 36 }, { "zvint32", 2 }, { "zvuint64", 5 },
        { "ZvList<ZvVariant>", 9 }, { "ZvMap<ZvString,ZvVariant>", 8 }, { "ZvHash<ZvString,ZvVariant>", 28 },
        { "ZvList<ZvByteArray>", 49 }, { "zvreal", 6 },
        // exact bytes: no normalisation of blanks, no prefixes
        { "ZvMap<ZvString, ZvVariant>", 0 }, { "in", 0 }, { "intx", 0 }, { "", 0 }, { "Int", 0 },
    };
    for (const auto &row : rows)
        EXPECT_EQ(ZvMetaType::type(row.name), row.id) << row.name;
}

TEST(MetaType, TypeHandles)
{
    EXPECT_FALSE(ZvMetaType(0).isValid());
    // Being registered is not enough for a valid handle: BuiltinTable shows id 13 as registered,
    // with size 0.
    EXPECT_FALSE(ZvMetaType(13).isValid()); // no value representation
    EXPECT_FALSE(ZvMetaType(64).isValid());
    const ZvMetaType voidType(ZvMetaType::Void);
    EXPECT_EQ(voidType.sizeOf(), 0);
    EXPECT_EQ(voidType.flags().toInt(), 0);
    char buffer[8] = {};
    // Void has nothing to build, so the result is null even though the buffer is usable.
    EXPECT_EQ(voidType.construct(buffer), nullptr);

    // Scalars: construct without a value leaves the bytes, with one copies.
    int slot = 1234;
    ZvMetaType intType(ZvMetaType::Int);
    ASSERT_TRUE(intType.isValid());
    EXPECT_EQ(intType.construct(&slot), &slot);
    EXPECT_EQ(slot, 1234);
    const int seven = 7;
    intType.construct(&slot, &seven);
    EXPECT_EQ(slot, 7);

    // Plain bytes have no automatic destructor, so the string constructed here has to be ended by
    // exactly one destruct call.
    alignas(ZvString) unsigned char storage[sizeof(ZvString)];
    const ZvString text = ZvString::fromLatin1("shared");
    ZvMetaType::construct(ZvMetaType::String, storage, &text);
    EXPECT_EQ(*reinterpret_cast<ZvString *>(storage), text);
    ZvMetaType::destruct(ZvMetaType::String, storage);
    ZvMetaType::destruct(ZvMetaType::String, nullptr); // nothing happens
}

TEST_F(MetaTypeFresh, EmptyCustomList)
{
    // The child reports through its exit code, because a failed expectation inside it would not
    // reach the parent. The first custom type must get id 1024 and leave 1025 unknown; the state
    // before registration has to be read first.
    EXPECT_EXIT(
        {
            const bool before = ZvMetaType::isRegistered(1024);
            const int id = registerPoint("Point3");
            std::exit(!before && id == 1024 && ZvMetaType::isRegistered(1024)
                              && std::strcmp(ZvMetaType::typeName(1024), "Point3") == 0
                              && ZvMetaType::typeName(1025) == nullptr && ZvMetaType::sizeOf(1025) == 0
                          ? 0
                          : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(MetaType, RegistrationRefusals)
{
    // Registration needs a name, a destructor and a constructor; these three calls each leave out
    // one of them and get -1.
    EXPECT_EQ(ZvMetaType::registerNormalizedType(ZvByteArray(), destructPoint, constructPoint, nullptr, nullptr, 12,
                                                 flags(7), nullptr),
              -1);
    EXPECT_EQ(ZvMetaType::registerNormalizedType(ZvByteArray("NoDtor"), nullptr, constructPoint, nullptr, nullptr,
                                                 12, flags(7), nullptr),
              -1);
    EXPECT_EQ(ZvMetaType::registerNormalizedType(ZvByteArray("NoCtor"), destructPoint, nullptr, nullptr, nullptr,
                                                 12, flags(7), nullptr),
              -1);
    // A refused registration must not leave its name behind in the lookup.
    EXPECT_EQ(ZvMetaType::type("NoDtor"), 0);
}

TEST(MetaType, BuiltinNameRegistersToBuiltinId)
{
    // A name that already belongs to a built-in type yields that type's id, not a new one from
    // 1024 up. Size and flags have to agree with the built-in entry, as BinaryCompatibilityBreaks
    // shows.
    EXPECT_EQ(registerPoint("zvint32", 0x4, 4), 2);
    EXPECT_EQ(ZvMetaType::type("zvint32"), 2);
    EXPECT_EQ(ZvMetaType::typeFlags(2).toInt(), 0x4);
}

TEST(MetaType, RepeatedRegistrationMergesFlags)
{
    const int id = registerPoint("MergePoint", 0x7);
    ASSERT_GE(id, 1024);
    EXPECT_EQ(registerPoint("MergePoint", 0x7), id);
    EXPECT_EQ(registerPoint("MergePoint", 0x107), id); // 0x100 lies outside the mask 0xf8
    // Flags outside the mask are added to the stored ones: 0x7 | 0x107 = 0x107.
    EXPECT_EQ(ZvMetaType::typeFlags(id).toInt(), 0x107);
    EXPECT_EQ(ZvMetaType::type("MergePoint"), id);
    EXPECT_EQ(ZvMetaType::sizeOf(id), int(sizeof(Point3)));

    const ZvMetaType handle(id);
    ASSERT_TRUE(handle.isValid());
    Point3 source;
    source.y = 5;
    Point3 target;
    // Constructing over a live Point3 needs no destruct first, since it holds only ints. The y of
    // 5 shows that the handle reaches the registered constructor.
    handle.construct(&target, &source);
    EXPECT_EQ(target.y, 5);
}

// The DeathTest suffix makes gtest run this suite ahead of ordinary ones.
TEST(MetaTypeDeathTest, BinaryCompatibilityBreaks)
{
    EXPECT_DEATH(registerPoint("zvint32", 0x4, 8),
                 "ZvMetaType::registerType: Binary compatibility break -- Size mismatch for type 'zvint32' \\[2\\]\\. "
                 "Previously registered size 4, now registering size 8\\.");
    // 0x7 and 0x17 differ in 0x10, which lies inside the mask 0xf8, so the second call ends the
    // process instead of merging. FlagPoint is registered only in the child.
    EXPECT_DEATH(
        {
            const int id = registerPoint("FlagPoint", 0x7);
            registerPoint("FlagPoint", 0x17);
            std::printf("%d", id);
        },
        "ZvMetaType::registerType: Binary compatibility break\\. \nType flags for type 'FlagPoint' \\[[0-9]+\\] "
        "don't match\\. Previously registered TypeFlags\\(0x7\\), now registering TypeFlags\\(0x17\\)\\. ");
}

// Set by typedDestroy, which gets just an id and an address; a test must reset it before use.
bool destroyed = false;
void typedDestroy(int, void *) { destroyed = true; }

TEST(MetaType, DestructCustom)
{
    // The plain destructor is null, but the typed one takes its place, so this is accepted where
    // "NoDtor" was refused.
    const int id = ZvMetaType::registerNormalizedType(ZvByteArray("TypedDestroyed"), nullptr, constructPoint,
                                                      typedDestroy, nullptr, 12, flags(7), nullptr);
    ASSERT_GE(id, 1024);
    Point3 p;
    destroyed = false;
    ZvMetaType::destruct(id, &p);
    EXPECT_TRUE(destroyed);
    ZvMetaType::destruct(60000, &p); // beyond the custom list: nothing
}

// Reads and writes ints whatever types it is registered for, so the caller must pass int storage
// on both sides.
bool halfConverter(const VelaPrivate::AbstractConverterFunction *, const void *from, void *to)
{
    *static_cast<int *>(to) = *static_cast<const int *>(from) / 2;
    return true;
}

bool failingConverter(const VelaPrivate::AbstractConverterFunction *, const void *, void *)
{
    return false;
}

TEST(MetaType, ConverterRegistry)
{
    // Static, so the converters outlive the registrations made through their addresses.
    static const VelaPrivate::AbstractConverterFunction half(halfConverter);
    static const VelaPrivate::AbstractConverterFunction failing(failingConverter);
    const int id = registerPoint("ConvertedPoint");
    EXPECT_FALSE(ZvMetaType::hasConverterFunction(id, ZvMetaType::Int));
    int out = 0;
    // An int stands in for the registered point type, which works because halfConverter reads its
    // source as an int.
    const int in = 10;
    EXPECT_FALSE(ZvMetaType::convert(&in, id, &out, ZvMetaType::Int));

    EXPECT_TRUE(ZvMetaType::registerConverterFunction(&half, id, ZvMetaType::Int));
    testing::internal::CaptureStderr();
    // A pair holds one converter: the second is refused with a warning and does not replace the
    // first. The later result, 10 / 2 = 5, confirms that half is still in place.
    EXPECT_FALSE(ZvMetaType::registerConverterFunction(&failing, id, ZvMetaType::Int));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Type conversion already registered from type ConvertedPoint to type int\n");
    EXPECT_TRUE(ZvMetaType::hasConverterFunction(id, ZvMetaType::Int));
    EXPECT_FALSE(ZvMetaType::hasConverterFunction(ZvMetaType::Int, id)); // pairs are ordered
    EXPECT_TRUE(ZvMetaType::convert(&in, id, &out, ZvMetaType::Int)); // the first converter stayed
    EXPECT_EQ(out, 5);

    ZvMetaType::unregisterConverterFunction(id, ZvMetaType::Int);
    EXPECT_FALSE(ZvMetaType::hasConverterFunction(id, ZvMetaType::Int));
    // Unregistering has freed the pair, so the converter refused before is now accepted. Its own
    // false then comes back through convert.
    EXPECT_TRUE(ZvMetaType::registerConverterFunction(&failing, id, ZvMetaType::Int));
    EXPECT_FALSE(ZvMetaType::convert(&in, id, &out, ZvMetaType::Int));
    ZvMetaType::unregisterConverterFunction(id, ZvMetaType::Int);
}

// Only x counts; points that differ in y or z are equal here.
bool sameX(const VelaPrivate::AbstractComparatorFunction *, const void *a, const void *b)
{
    return static_cast<const Point3 *>(a)->x == static_cast<const Point3 *>(b)->x;
}

TEST(MetaType, ComparatorLookup)
{
    const int id = registerPoint("ComparedPoint");
    Point3 a, b;
    b.x = 1;
    int result = 42;
    EXPECT_FALSE(ZvMetaType::equalsRegistered(&a, &b, id, &result));
    // Without a comparator the call returns false and must leave the caller's value alone.
    EXPECT_EQ(result, 42);
    static const VelaPrivate::AbstractComparatorFunction comparator(sameX);
    ASSERT_TRUE(ZvMetaType::registerComparatorFunction(&comparator, id));
    EXPECT_TRUE(ZvMetaType::equalsRegistered(&a, &b, id, &result));
    // The return value says whether a comparator was found; the outcome is in result. Only an
    // equality function was given, so -1 means different, not smaller.
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(ZvMetaType::equalsRegistered(&a, &a, id, &result));
    EXPECT_EQ(result, 0);
}

} // namespace
