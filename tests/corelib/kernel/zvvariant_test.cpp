/*
 * Pins down how ZvVariant stores a value: which payloads sit in its own bytes, which go to a
 * reference-counted block, and what the type word and null flag say in each case. The tests look
 * past the public getters through dataPtr(), comparing flags, block addresses and counts before
 * and after copies, assignments and detaching writes. Small templates supply the construct and
 * destroy callbacks for registering test types, and the resulting ids feed the constructor that
 * takes a type id.
 */
#include "kernel/zvvariant.h"

#include "plugin/zvuuid.h"
#include "time/zvdatetime.h"

#include <gtest/gtest.h>

#include <new>

namespace {

// At 24 bytes with four-byte int, this does not fit in a 16-byte variant, so its values go to a
// block. Both constructors raise the counter and the destructor lowers it; the copy constructor is
// written out because an implicit one would skip the count.
struct Big
{
    static int live;
    int value[6] = {};
    Big() { ++live; }
    Big(const Big &o) { ++live; std::copy(o.value, o.value + 6, value); }
    ~Big() { --live; }
};
int Big::live = 0;

// A null copy asks for a default value. Memory comes from the caller, and placement new only
// builds the object in it.
template <typename T>
void *constructT(void *where, const void *copy)
{
    return copy ? new (where) T(*static_cast<const T *>(copy)) : new (where) T();
}

template <typename T>
void destructT(void *where)
{
    static_cast<T *>(where)->~T();
}

// The flag bits decide storage in the tests below: Small is held inline with 0x7 but moves to a
// block with 0x3, which lacks bit 0x4.
template <typename T>
int registerT(const char *name, uint flags)
{
    return ZvMetaType::registerType(name, destructT<T>, constructT<T>, int(sizeof(T)),
                                    ZvMetaType::TypeFlags::fromInt(flags), nullptr);
}

// Packs the state into one number so that one comparison checks it all: type in the low bits,
// isShared at bit 30, isNull at bit 31. Type 0 with just the null flag set gives 0x80000000, the
// invalid variant.
uint typeWord(const ZvVariant &v)
{
    const ZvVariant::Private &d = v.dataPtr();
    return d.type | (uint(d.isShared) << 30) | (uint(d.isNull) << 31);
}

TEST(Variant, StateLayout)
{
    EXPECT_EQ(sizeof(ZvVariant), 16u);
    const ZvVariant invalid;
    EXPECT_EQ(typeWord(invalid), 0x80000000u);
    EXPECT_EQ(invalid.dataPtr().data.ull, 0u);
    EXPECT_EQ(invalid.userType(), 0);
    EXPECT_FALSE(invalid.isValid());
    EXPECT_TRUE(invalid.isNull());
    EXPECT_EQ(invalid.typeName(), nullptr);
}

TEST(Variant, ConstructFromTypeId)
{
    const ZvVariant text(ZvMetaType::String, nullptr, 0);
    EXPECT_TRUE(text.isValid());
    EXPECT_EQ(text.userType(), ZvMetaType::String);
    // Null has two levels: the flag in the variant, cleared here, and the held value's own
    // isNull(), which the public isNull() also consults.
    EXPECT_FALSE(text.dataPtr().isNull);
    EXPECT_TRUE(text.isNull()); // the string inside is the null string
    EXPECT_TRUE(static_cast<const ZvString *>(text.constData())->isNull());

    const int five = 5;
    const ZvVariant number(ZvMetaType::Int, &five, 0);
    EXPECT_EQ(*static_cast<const int *>(number.constData()), 5);
    EXPECT_FALSE(number.isNull());

    const ZvVariant nullInt(ZvMetaType::Int, nullptr, 0);
    EXPECT_FALSE(nullInt.isNull()); // construction from an id clears the null flag

    int target = 1;
    int *pointer = &target;
    // The copy argument is the address of the pointer, not the pointer itself, so the variant ends
    // up holding &target.
    const ZvVariant ptr(ZvMetaType::VoidStar, &pointer, 1);
    EXPECT_EQ(ptr.dataPtr().data.ptr, &target);
    const ZvVariant nullPtr(ZvMetaType::VoidStar, nullptr, 1);
    EXPECT_TRUE(nullPtr.isNull());

    EXPECT_TRUE(ZvVariant(ZvMetaType::Nullptr, nullptr, 0).isNull());
    EXPECT_TRUE(ZvVariant(ZvMetaType::Char16, nullptr, 0).isNull());
    EXPECT_TRUE(ZvVariant(ZvMetaType::Time, nullptr, 0).isNull());
    EXPECT_TRUE(ZvVariant(ZvMetaType::Date, nullptr, 0).isNull());
    EXPECT_TRUE(ZvVariant(ZvMetaType::DateTime, nullptr, 0).isNull());
    EXPECT_TRUE(ZvVariant(ZvMetaType::Uuid, nullptr, 0).isNull());
    EXPECT_FALSE(ZvVariant(ZvDate(2020, 2, 29)).isNull());
    EXPECT_FALSE(ZvVariant(ZvTime(0, 0)).isNull());
}

// Ids that cannot be given a value end as the invalid variant with type 0; some warn on stderr and
// others do so silently, hence the empty strings.
TEST(Variant, TypesWithoutValue)
{
    const struct {
        int type;
        const char *warning;
    } rows[] = {
        { 43, "Trying to create a ZvVariant instance of ZvMetaType::Void type, an invalid ZvVariant will be "
              "constructed instead\n" },
        { 29, "Trying to construct an instance of an invalid type, type id: 29\n" },
        { 42, "Trying to construct an instance of an invalid type, type id: 42\n" },
        { 50, "Trying to construct an instance of an invalid type, type id: 50\n" },
        { 60, "Trying to construct an instance of an invalid type, type id: 60\n" }, // custom handler, size 0
        { 13, "" },
        { 17, "" },
        { 45, "" },
        { 55, "" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.type);
        testing::internal::CaptureStderr();
        const ZvVariant v(row.type, nullptr, 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), row.warning);
        EXPECT_FALSE(v.isValid());
        EXPECT_EQ(v.userType(), 0);
    }
}

TEST(Variant, TextAndContainerConstructors)
{
    const ZvByteArray nullBytes;
    const ZvVariant bytes(nullBytes);
    EXPECT_EQ(bytes.userType(), ZvMetaType::ByteArray);
    EXPECT_FALSE(bytes.dataPtr().isNull);
    EXPECT_FALSE(bytes.dataPtr().isShared);
    EXPECT_TRUE(bytes.isNull());

    const ZvVariant latin(ZvLatin1String("caf\xe9"));
    EXPECT_EQ(latin.userType(), ZvMetaType::String);
    EXPECT_EQ(latin.toString(), ZvString::fromLatin1("caf\xe9"));

    const ZvStringList list{ ZvString::fromLatin1("a") };
    EXPECT_EQ(ZvVariant(list).userType(), ZvMetaType::StringList);
    EXPECT_EQ(ZvVariant(ZvVariantList()).userType(), ZvMetaType::VariantList);
    EXPECT_EQ(ZvVariant(ZvVariantMap()).userType(), ZvMetaType::VariantMap);
    EXPECT_EQ(ZvVariant(ZvVariantHash()).userType(), ZvMetaType::VariantHash);
}

TEST(Variant, ImplicitSharingOfInlineValues)
{
    const ZvString text = ZvString::fromLatin1("shared text");
    ZvVariant a(text);
    EXPECT_EQ(static_cast<const ZvString *>(a.constData())->constData(), text.constData());
    ZvVariant b(a);
    EXPECT_EQ(static_cast<const ZvString *>(b.constData())->constData(), text.constData());
    a.clear();
    EXPECT_EQ(typeWord(a), 0x80000000u);
    EXPECT_EQ(b.toString(), text);
}

TEST(Variant, PayloadBlockIsShared)
{
    const ZvUuid id = ZvUuid::fromString(ZvLatin1String("{67c8770b-44f1-410a-ab9a-f9b5446f13ee}"));
    ZvVariant a(id);
    // Stops the test if the value is inline, since data.shared would then not be a block pointer.
    ASSERT_TRUE(a.dataPtr().isShared);
    ZvVariant::PrivateShared *block = a.dataPtr().data.shared;
    EXPECT_EQ(block->ref, 1);
    {
        // Counts run 1 for a, 2 with b, 3 once c is assigned, and back to 1 when b and c leave the
        // scope.
        ZvVariant b(a);
        EXPECT_EQ(b.dataPtr().data.shared, block);
        EXPECT_EQ(block->ref, 2);
        ZvVariant c;
        c = b;
        EXPECT_EQ(block->ref, 3);
    }
    EXPECT_EQ(block->ref, 1);
    EXPECT_EQ(*static_cast<const ZvUuid *>(a.constData()), id);

    // Detaching gives a copy of its own to the variant that writes.
    ZvVariant d(a);
    // Non-const data() is what triggers the detach: d first shares the block at count 2, then
    // moves to its own, leaving a at 1 with its id unchanged.
    static_cast<ZvUuid *>(d.data())->data1 = 0;
    EXPECT_NE(d.dataPtr().data.shared, block);
    EXPECT_EQ(block->ref, 1);
    EXPECT_EQ(*static_cast<const ZvUuid *>(a.constData()), id);
}

TEST(Variant, NestedVariant)
{
    const ZvVariant inner(ZvString::fromLatin1("x"));
    const ZvVariant outer(ZvMetaType::Variant, &inner, 0);
    EXPECT_TRUE(outer.dataPtr().isShared);
    EXPECT_FALSE(outer.isNull());
    const ZvVariant emptyOuter(ZvMetaType::Variant, nullptr, 0);
    EXPECT_TRUE(emptyOuter.isNull()); // isNull of the invalid variant inside
    ZvVariant copy = outer;
    EXPECT_EQ(static_cast<const ZvVariant *>(copy.constData())->toString(), ZvString::fromLatin1("x"));
}

TEST(Variant, SelfAssignment)
{
    ZvVariant v(ZvString::fromLatin1("keep"));
    ZvVariant &alias = v;
    v = alias;
    EXPECT_EQ(v.toString(), ZvString::fromLatin1("keep"));
    ZvVariant u(ZvUuid::createUuid());
    ZvVariant &ualias = u;
    u = ualias;
    // A count of 2 here would mean the block gained a reference without losing the old one, and
    // would never be freed.
    EXPECT_EQ(u.dataPtr().data.shared->ref, 1);
}

// Each step replaces one kind of payload with another: string, int, shared block, string list,
// invalid. The old one must be torn down by its old type, not the new one.
TEST(Variant, AssignmentAcrossFamilies)
{
    ZvVariant v(ZvString::fromLatin1("text"));
    v = ZvVariant(3);
    EXPECT_EQ(v.userType(), ZvMetaType::Int);
    v = ZvVariant(ZvUuid::createUuid());
    EXPECT_TRUE(v.dataPtr().isShared);
    v = ZvVariant(ZvStringList{ ZvString::fromLatin1("a") });
    EXPECT_EQ(v.userType(), ZvMetaType::StringList);
    v = ZvVariant();
    EXPECT_EQ(typeWord(v), 0x80000000u);
}

TEST(Variant, CustomTypesInlineAndInBlocks)
{
    struct Small
    {
        int v = 0;
    };
    const int smallId = registerT<Small>("VariantTestSmall", 0x7);
    const int bigId = registerT<Big>("VariantTestBig", 0x7);
    const int fragileId = registerT<Small>("VariantTestFragile", 0x3); // not relocatable: goes to a block

    const ZvVariant zero(smallId, nullptr, 0);
    EXPECT_FALSE(zero.dataPtr().isShared);
    const Small seven{ 7 };
    ZvVariant small(smallId, &seven, 0);
    EXPECT_FALSE(small.dataPtr().isShared);
    EXPECT_EQ(static_cast<const Small *>(small.constData())->v, 7);
    EXPECT_FALSE(small.isNull());

    EXPECT_TRUE(ZvVariant(fragileId, &seven, 0).dataPtr().isShared);

    Big::live = 0;
    {
        Big b;
        b.value[5] = 9;
        ZvVariant big(bigId, &b, 0);
        EXPECT_TRUE(big.dataPtr().isShared);
        EXPECT_EQ(Big::live, 2);
        ZvVariant copy = big;
        EXPECT_EQ(Big::live, 2); // shared block
        EXPECT_EQ(static_cast<Big *>(copy.data())->value[5], 9); // detaches
        EXPECT_EQ(Big::live, 3);
        EXPECT_FALSE(big.isNull());
    }
    // b, the shared original and the detached copy have each been destroyed once, so 3 falls to 0.
    EXPECT_EQ(Big::live, 0);
}

// What counts is the stored pointer: the address passed in is non-null in both cases, yet the
// first variant is null because none is.
TEST(Variant, CustomPointerTypeIsNull)
{
    const int id = registerT<void *>("VariantTestThing*", 0x4);
    void *none = nullptr;
    int x = 0;
    void *some = &x;
    ZvVariant a(id, &none, 0);
    EXPECT_TRUE(a.isNull());
    ZvVariant b(id, &some, 0);
    EXPECT_FALSE(b.isNull());
}

// These ids are accepted as types but have no handler in this test program that can build them, so
// both construction and conversion end the process instead of returning.
TEST(VariantDeathTest, UnknownTypeHandler)
{
    EXPECT_DEATH(ZvVariant(ZvMetaType::Font, nullptr, 0), "Trying to construct an unknown type");
    EXPECT_DEATH(ZvVariant(ZvMetaType::SizePolicy, nullptr, 0), "Trying to construct an unknown type");
    // In-place conversion to a layout type that the capability test allows.
    EXPECT_DEATH(
        {
            ZvVariant v(ZvString::fromLatin1("Sans"));
            v.convert(ZvMetaType::Font);
        },
        "Trying to construct an unknown type");
}

// Forges type 100 through the writable state. The null flag must be cleared too, or isNull() could
// answer from the flag without ever looking up the type.
TEST(VariantDeathTest, CustomIdUnknownToIsNull)
{
    EXPECT_DEATH(
        {
            ZvVariant v(ZvMetaType::Int, nullptr, 0);
            v.dataPtr().type = 100;
            v.dataPtr().isNull = false;
            v.isNull();
        },
        "ZvVariant::isNull: type 100 unknown to ZvVariant\\.");
}

} // namespace
