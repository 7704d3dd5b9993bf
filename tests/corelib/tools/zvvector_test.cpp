/*
 * Checks ZvVector's values together with the block behind them: which vectors share a block, when
 * a write makes a private copy, how capacity grows, and when one of the two static empty blocks is
 * in use. Typed tests run over every type in AllElementKinds, with Elem<T> turning ints into
 * elements and back so that contents can be compared with std::vector<int> models. Block identity
 * is checked by comparing the addresses that blockOf() returns, and the reservation flag and
 * reference count are read from the block's header. The death tests at the end use int vectors and
 * match the assertion text and header path.
 */
#include "tools/zvvector.h"

#include "containertesttypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace containertest;

// Appends one value at a time, so the capacity follows the growth rule and may exceed the count:
// three 4-byte values end up with room for 10. Tests that need spare room depend on this.
template <typename T>
ZvVector<T> vectorOf(std::initializer_list<int> values)
{
    ZvVector<T> v;
    for (int x : values)
        v.append(Elem<T>::make(x));
    return v;
}

// Inclusive at both ends, so range(1, 3) is 1, 2, 3 and range(1, 0) is empty.
std::vector<int> range(int from, int to)
{
    std::vector<int> out;
    for (int v = from; v <= to; ++v)
        out.push_back(v);
    return out;
}

// The block of every default-constructed vector. The tests compare its address to prove that a
// vector holds no block of its own.
ZvArrayData *sharedNull()
{
    return ZvArrayData::sharedNull();
}
// The block an empty vector uses once it has been detached. It is distinct from the shared null
// one and is not passed on to copies.
ZvArrayData *unsharableEmpty()
{
    return ZvArrayData::unsharableEmpty();
}

// Takes the vector as const so that looking at the block does not detach it. The pointer is
// borrowed: it adds no reference, so it is good only while some vector still holds the block.
template <typename T>
const ZvArrayData *blockOf(const ZvVector<T> &v)
{
    return v.dataPtr();
}

// Capacities after appending one element at a time, by element size: a block
// is 24 header bytes plus the elements, rounded up to the next power of two.
std::vector<int> growingCapacities(size_t elementSize)
{
    // The power of two must lie above the byte count, not equal it. One 8-byte element needs 24 +
    // 8 = 32 bytes, which goes to 64, and (64 - 24) / 8 = 5. One 4-byte element needs 28, which
    // goes to 32 and gives 2. Divisions round down: for 96 bytes, (256 - 24) / 96 gives 2.
    switch (elementSize) {
    case 4:
        return { 2, 10, 26, 58, 122, 250 };
    case 8:
        return { 5, 13, 29, 61, 125 };
    case 16:
        return { 2, 6, 14, 30, 62, 126 };
    case 96:
        return { 1, 2, 5, 10, 21, 42 };
    }
    // A size without a row yields an empty list, which the caller asserts against, so an element
    // kind of a new size needs a row here and in capacityAfterGrowingPast50().
    return {};
}

// Capacity after appending past a reservation of 50.
int capacityAfterGrowingPast50(size_t elementSize)
{
    switch (elementSize) {
    case 4:
        return 58; // 24 + 51 * 4 = 228 -> 256
    case 8:
        return 61; // 432 -> 512
    case 16:
        return 62; // 840 -> 1024
    case 96:
        return 85; // 4920 -> 8192
    }
    // No real capacity after 51 appends can be 0, so a missing size fails the comparison in the
    // test.
    return 0;
}

// Builds and reads elements by int so that one test body serves all types; ElementLifetime is the
// shared base fixture.
template <typename T>
class VectorTest : public ElementLifetime
{
protected:
    static T make(int v) { return Elem<T>::make(v); }
    static int value(const T &t) { return Elem<T>::value(t); }
};
TYPED_TEST_SUITE(VectorTest, AllElementKinds);

TYPED_TEST(VectorTest, AppendGrowsByTheGrowingBlockSize)
{
    const std::vector<int> capacities = growingCapacities(sizeof(TypeParam));
    ASSERT_FALSE(capacities.empty()) << sizeof(TypeParam);
    ZvVector<TypeParam> v;
    std::vector<int> seen;
    // Stops when the last listed block is exactly full; one more append would add a capacity that
    // is not in the table.
    for (int n = 1; n <= capacities.back(); ++n) {
        const TypeParam *before = v.constData();
        // Must be read before the append. An unshared vector with a free slot has to keep its
        // storage, so the address is compared only in that case.
        const bool hadRoom = v.size() < v.capacity();
        v.append(this->make(n));
        if (hadRoom) {
            ASSERT_EQ(v.constData(), before) << "reallocated with room left, at " << n;
        }
        if (seen.empty() || seen.back() != v.capacity())
            seen.push_back(v.capacity());
    }
    EXPECT_EQ(seen, capacities);
    EXPECT_EQ(valuesOf(v), range(1, capacities.back()));
    // Growing by itself must not mark the block as reserved.
    EXPECT_EQ(blockOf(v)->capacityReserved, 0u);
}

TYPED_TEST(VectorTest, ReservedCapacityHoldsUntilItIsExceeded)
{
    ZvVector<TypeParam> v;
    // An explicit reservation is taken exactly and not rounded up to a power of two as growth is.
    v.reserve(50);
    EXPECT_EQ(v.capacity(), 50);
    EXPECT_EQ(blockOf(v)->capacityReserved, 1u);
    const TypeParam *storage = v.constData();
    for (int n = 1; n <= 50; ++n)
        v.append(this->make(n));
    EXPECT_EQ(v.constData(), storage);
    EXPECT_EQ(v.capacity(), 50);
    // The first element beyond the reservation, so the growth rule sets the new capacity from 51
    // elements.
    v.append(this->make(51));
    EXPECT_EQ(v.capacity(), capacityAfterGrowingPast50(sizeof(TypeParam)));
    EXPECT_EQ(blockOf(v)->capacityReserved, 1u) << "reallocation keeps the reservation";
    EXPECT_EQ(valuesOf(v), range(1, 51));

    v.reserve(10); // never shrinks
    EXPECT_EQ(v.capacity(), capacityAfterGrowingPast50(sizeof(TypeParam)));
    // Gives back the spare slots and also clears the reservation flag, which reserve(10) could not
    // do.
    v.squeeze();
    EXPECT_EQ(v.capacity(), 51);
    EXPECT_EQ(blockOf(v)->capacityReserved, 0u);
}

TYPED_TEST(VectorTest, ReserveOnASharedVector)
{
    ZvVector<TypeParam> a = vectorOf<TypeParam>({ 1, 2, 3 });
    ZvVector<TypeParam> b = a;
    b.reserve(1); // fits: stays shared, and a shared block is not marked
    EXPECT_EQ(blockOf(b), blockOf(a));
    EXPECT_EQ(blockOf(a)->capacityReserved, 0u);
    // 40 exceeds the shared block's capacity, so b needs a block of its own. The old one still
    // belongs to a, so the values must be copied, not moved out.
    b.reserve(40);
    EXPECT_NE(blockOf(b), blockOf(a));
    EXPECT_EQ(b.capacity(), 40);
    EXPECT_EQ(blockOf(b)->capacityReserved, 1u);
    EXPECT_EQ(valuesOf(a), range(1, 3));
    EXPECT_EQ(valuesOf(b), range(1, 3));
}

TYPED_TEST(VectorTest, DetachedEmptyVectorUsesTheUnsharableEmptyBlock)
{
    // A default vector does not count as detached because its static block is shared. detach()
    // switches to the other static block, still with capacity 0.
    ZvVector<TypeParam> v;
    EXPECT_EQ(blockOf(v), sharedNull());
    EXPECT_FALSE(v.isDetached());
    v.detach();
    EXPECT_EQ(blockOf(v), unsharableEmpty());
    EXPECT_TRUE(v.isDetached());
    EXPECT_EQ(v.capacity(), 0);

    // Its copies are plain null vectors, whichever way they are made.
    ZvVector<TypeParam> copy = v;
    EXPECT_EQ(blockOf(copy), sharedNull());
    ZvVector<TypeParam> assigned = vectorOf<TypeParam>({ 1 });
    assigned = v;
    EXPECT_EQ(blockOf(assigned), sharedNull());

    // Operations that leave it empty never write to the static block.
    v.reserve(0);
    v.clear();
    v.squeeze();
    v.resize(0);
    EXPECT_EQ(blockOf(v), unsharableEmpty());
    // Non-const begin() hands out writable access and so detaches, even when there is nothing to
    // write.
    ZvVector<TypeParam> viaBegin;
    EXPECT_EQ(viaBegin.begin(), viaBegin.end());
    EXPECT_EQ(blockOf(viaBegin), unsharableEmpty());
    viaBegin.resize(0);
    viaBegin.fill(this->make(1));
    viaBegin.reserve(0);
    EXPECT_EQ(blockOf(viaBegin), unsharableEmpty());
    // The first real element needs a heap block, held by this vector alone; hence the count of 1.
    viaBegin.append(this->make(7));
    EXPECT_EQ(valuesOf(viaBegin), (std::vector<int>{ 7 }));
    EXPECT_EQ(blockOf(viaBegin)->ref.load(), 1);
}

TYPED_TEST(VectorTest, UnsharableBlockIsDuplicatedByCopies)
{
    ZvVector<TypeParam> v = vectorOf<TypeParam>({ 1, 2, 3 }); // capacity above 3
    ASSERT_GT(v.capacity(), 3);
    // From here on the block may not gain a second owner, so copying the vector has to duplicate
    // the elements.
    v.dataPtr()->ref.setSharable(false);
    ZvVector<TypeParam> copy = v;
    EXPECT_NE(blockOf(copy), blockOf(v));
    EXPECT_EQ(copy.capacity(), 3) << "an unreserved source is copied at its size";
    EXPECT_EQ(blockOf(copy)->ref.load(), 1);
    EXPECT_EQ(blockOf(copy)->capacityReserved, 0u);
    EXPECT_EQ(valuesOf(copy), range(1, 3));

    ZvVector<TypeParam> reserved;
    // One element in a reservation of 20, so that copying by size and copying by capacity give
    // different results.
    reserved.reserve(20);
    reserved.append(this->make(5));
    reserved.dataPtr()->ref.setSharable(false);
    ZvVector<TypeParam> reservedCopy = reserved;
    EXPECT_EQ(reservedCopy.capacity(), 20) << "a reserved source is copied at its capacity";
    EXPECT_EQ(blockOf(reservedCopy)->capacityReserved, 1u);
    EXPECT_EQ(valuesOf(reservedCopy), (std::vector<int>{ 5 }));

    // An unsharable block that holds nothing and reserves nothing copies as null.
    ZvVector<TypeParam> emptied = vectorOf<TypeParam>({ 1, 2 });
    // clear() keeps the allocated block, so this is a heap block of size 0 and not one of the
    // static ones.
    emptied.clear();
    emptied.dataPtr()->ref.setSharable(false);
    ZvVector<TypeParam> emptyCopy = emptied;
    EXPECT_EQ(blockOf(emptyCopy), sharedNull());

    // The unsharable vector itself is written in place.
    const ZvArrayData *block = blockOf(v);
    // An unsharable block has a single owner, so writing needs no detach. The append also stays in
    // place because the capacity was asserted above to exceed 3; without a spare slot the block
    // would change.
    v[0] = this->make(9);
    v.append(this->make(4));
    EXPECT_EQ(blockOf(v), block);
    EXPECT_EQ(valuesOf(v), (std::vector<int>{ 9, 2, 3, 4 }));
    EXPECT_EQ(valuesOf(copy), range(1, 3));
}

TYPED_TEST(VectorTest, WritesThroughACopyLeaveTheOriginalAlone)
{
    typedef ZvVector<TypeParam> V;
    const auto make = [](int v) { return Elem<TypeParam>::make(v); };
    // Each entry starts from a copy that shares { 1, 2, 3, 4 } and must leave it on another block.
    // That includes calls that change no value, such as "resize same", "reserve" and "detach". In
    // "append own element" and "self append" the source lies in the shared block being left. A new
    // modifying method should get an entry here.
    const std::vector<std::pair<const char *, std::function<void(V &)>>> writes = {
        { "append", [&](V &v) { v.append(make(99)); } },
        { "append own element", [&](V &v) { v.append(v.at(0)); } },
        { "prepend", [&](V &v) { v.prepend(make(99)); } },
        { "insert", [&](V &v) { v.insert(2, make(99)); } },
        { "insert iterator", [&](V &v) { v.insert(v.begin() + 1, make(99)); } },
        { "remove", [&](V &v) { v.remove(1); } },
        { "erase", [&](V &v) { v.erase(v.begin(), v.begin() + 2); } },
        { "dropLast", [&](V &v) { v.dropLast(); } },
        { "popLast", [&](V &v) { v.popLast(); } },
        { "operator[]", [&](V &v) { v[1] = make(99); } },
        { "data", [&](V &v) { v.data()[0] = make(99); } },
        { "first", [&](V &v) { v.first() = make(99); } },
        { "last", [&](V &v) { v.last() = make(99); } },
        { "fill", [&](V &v) { v.fill(make(99)); } },
        { "resize", [&](V &v) { v.resize(2); } },
        { "resize same", [&](V &v) { v.resize(4); } },
        { "clear", [&](V &v) { v.clear(); } },
        { "reserve", [&](V &v) { v.reserve(100); } },
        { "squeeze", [&](V &v) { v.squeeze(); } },
        { "append vector", [&](V &v) { v += vectorOf<TypeParam>({ 7 }); } },
        { "self append", [&](V &v) { v += v; } },
        { "detach", [&](V &v) { v.detach(); } },
        { "sort", [&](V &v) { std::reverse(v.begin(), v.end()); } },
    };
    for (const auto &[name, write] : writes) {
        // Built anew for each entry, so one write cannot affect the next. Every element size in
        // the table gets spare room beyond 4, which gives squeeze() something to drop.
        V original = vectorOf<TypeParam>({ 1, 2, 3, 4 });
        const ZvArrayData *block = blockOf(original);
        V copy = original;
        // Without this the later checks would prove nothing, as a copy that never shared would
        // pass them too.
        ASSERT_EQ(blockOf(copy), block);
        write(copy);
        EXPECT_EQ(blockOf(original), block) << name;
        EXPECT_EQ(valuesOf(original), range(1, 4)) << name;
        EXPECT_NE(blockOf(copy), block) << name;
        // The copy must also have given up its reference. A count left at 2 would keep the block
        // from being freed and make the original copy itself on its next write.
        EXPECT_EQ(block->ref.load(), 1) << name;
    }
}

TYPED_TEST(VectorTest, EditsMatchAModel)
{
    ZvVector<TypeParam> v;
    std::vector<int> model;
    // Compares the whole contents after each step; the name tells which edit first went wrong.
    const auto check = [&](const char *step) { EXPECT_EQ(valuesOf(v), model) << step; };
    for (int x = 0; x < 20; ++x) {
        v.append(this->make(x));
        model.push_back(x);
    }
    check("append");
    v.prepend(this->make(-1));
    model.insert(model.begin(), -1);
    check("prepend");
    v.insert(5, this->make(100));
    model.insert(model.begin() + 5, 100);
    check("insert");
    v.insert(v.size(), this->make(200));
    model.push_back(200);
    check("insert at end");
    // The source is a reference to index 10, which holds 8 at this point. Opening the gap at index
    // 3 shifts that element, so its value has to be saved before the tail moves.
    auto it = v.insert(v.begin() + 3, v.at(10)); // an element that moves
    model.insert(model.begin() + 3, model[10]);
    EXPECT_EQ(it - v.begin(), 3);
    check("insert own element");
    v.remove(0);
    model.erase(model.begin());
    check("remove first");
    // Removes the five elements at indexes 4 to 8. The returned iterator points at the one that
    // closed the gap, again index 4.
    auto next = v.erase(v.begin() + 4, v.begin() + 9);
    model.erase(model.begin() + 4, model.begin() + 9);
    EXPECT_EQ(next - v.begin(), 4);
    check("erase range");
    const int capacity = v.capacity();
    v.erase(v.begin(), v.end());
    model.clear();
    check("erase all");
    EXPECT_EQ(v.capacity(), capacity) << "erasing never shrinks";
    v.append(this->make(1));
    v.append(this->make(2));
    v.dropLast();
    model = { 1 };
    check("dropLast");
    v << this->make(5);
    v += this->make(6);
    v.push_back(this->make(7));
    model.insert(model.end(), { 5, 6, 7 });
    check("operators");
    EXPECT_EQ(this->value(v.first()), 1);
    EXPECT_EQ(this->value(v.last()), 7);
    // An empty range removes nothing and returns its own position.
    EXPECT_EQ(v.erase(v.begin() + 1, v.begin() + 1) - v.begin(), 1);
    check("empty erase");
}

TYPED_TEST(VectorTest, GrowingAnUnsharedVectorMovesNoValues)
{
    ZvVector<TypeParam> v;
    for (int x = 0; x < 10; ++x)
        v.append(this->make(x));
    // Fills every free slot, so that the next append is certain to reallocate.
    while (v.size() < v.capacity())
        v.append(this->make(v.size()));
    // Resets after the setup, so only the next two calls are counted. The vector holds at least
    // ten values here, so copying each on reallocation would exceed the limit of 4.
    Shared::resetCounters();
    v.append(this->make(1000)); // reallocates
    v.prepend(this->make(2000)); // moves the tail
    // Only Shared keeps counters; for the other types the test checks just the final size.
    if constexpr (std::is_same_v<TypeParam, Shared>) {
        EXPECT_LE(Shared::copies, 4) << "relocatable values move as bytes, only the new ones are copied";
        EXPECT_LE(Shared::destructions, 4);
    }
    ZvVector<TypeParam> copy = v;
    // Counts afresh for the opposite case: v still owns the shared block, so its values cannot be
    // moved out as bytes.
    Shared::resetCounters();
    copy.append(this->make(3000)); // shared: every value is copied
    if constexpr (std::is_same_v<TypeParam, Shared>) {
        EXPECT_GE(Shared::copies, v.size());
    }
    EXPECT_EQ(copy.size(), v.size() + 1);
}

TYPED_TEST(VectorTest, ConstructionWithASize)
{
    // Size 0 must not allocate; the vector stays on the shared null block.
    ZvVector<TypeParam> none(0);
    EXPECT_EQ(blockOf(none), sharedNull());
    ZvVector<TypeParam> five(5);
    EXPECT_EQ(five.size(), 5);
    // Sized construction, like the list construction below, allocates exactly what is needed,
    // without the spare room that appending leaves.
    EXPECT_EQ(five.capacity(), 5);
    EXPECT_EQ(valuesOf(five), std::vector<int>(5, 0)) << "default-initialised: zero for numbers";
    ZvVector<TypeParam> filled(3, this->make(8));
    EXPECT_EQ(valuesOf(filled), std::vector<int>(3, 8));
    ZvVector<TypeParam> listed = { this->make(1), this->make(2) };
    EXPECT_EQ(valuesOf(listed), range(1, 2));
    EXPECT_EQ(listed.capacity(), 2);
}

TYPED_TEST(VectorTest, DefaultVectorNeverAllocatesAndReadingKeepsItStatic)
{
    // Being const, the vector uses the overloads that do not detach, so begin() below leaves it on
    // the shared null block, unlike begin() on a non-const vector.
    const ZvVector<TypeParam> v;
    EXPECT_EQ(blockOf(v), sharedNull());
    EXPECT_TRUE(v.isEmpty());
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(v.size(), 0);
    EXPECT_EQ(v.capacity(), 0);
    EXPECT_FALSE(v.contains(this->make(1)));
    EXPECT_EQ(v.indexOf(this->make(1)), -1);
    EXPECT_EQ(v.begin(), v.end());
    // Even without elements the data pointer is not null.
    EXPECT_NE(v.constData(), nullptr);
    ZvVector<TypeParam> copy = v;
    EXPECT_EQ(blockOf(copy), sharedNull());
    EXPECT_TRUE(copy == v);
    ZvVector<TypeParam> sum;
    // Adding an empty vector to an empty one must not allocate either.
    sum += v;
    EXPECT_EQ(blockOf(sum), sharedNull());
    EXPECT_EQ(blockOf(v), sharedNull());
}

TYPED_TEST(VectorTest, AppendingAVector)
{
    ZvVector<TypeParam> source = vectorOf<TypeParam>({ 1, 2, 3 });
    ZvVector<TypeParam> target;
    target += source; // empty: shares
    EXPECT_EQ(blockOf(target), blockOf(source));
    target += ZvVector<TypeParam>();
    EXPECT_EQ(blockOf(target), blockOf(source)) << "adding nothing does not detach";
    target += source;
    EXPECT_EQ(valuesOf(target), (std::vector<int>{ 1, 2, 3, 1, 2, 3 }));
    EXPECT_EQ(valuesOf(source), range(1, 3));
    // Source and target are the same vector, so the values must be read correctly although the
    // storage is replaced meanwhile. The size goes 6, 12, 24, 48, and the pattern 1, 2, 3 repeats
    // throughout.
    for (int k = 0; k < 3; ++k)
        target += target; // grows and reads itself
    EXPECT_EQ(target.size(), 48);
    for (int i = 0; i < target.size(); ++i)
        ASSERT_EQ(this->value(target.at(i)), i % 3 + 1) << i;
}

TYPED_TEST(VectorTest, ResizeFillSqueezeAndLookups)
{
    ZvVector<TypeParam> v = vectorOf<TypeParam>({ 4, 5, 6 });
    // The three new elements are default values, which read back as 0.
    v.resize(6);
    EXPECT_EQ(valuesOf(v), (std::vector<int>{ 4, 5, 6, 0, 0, 0 }));
    const int capacity = v.capacity();
    v.resize(2);
    EXPECT_EQ(valuesOf(v), (std::vector<int>{ 4, 5 }));
    EXPECT_EQ(v.capacity(), capacity);
    // With a size given, fill() resizes first, here from 2 to 4, and then overwrites everything.
    // Without one it keeps the current size.
    v.fill(this->make(3), 4);
    EXPECT_EQ(valuesOf(v), std::vector<int>(4, 3));
    v.fill(this->make(2));
    EXPECT_EQ(valuesOf(v), std::vector<int>(4, 2));
    v[1] = this->make(7);
    EXPECT_EQ(v.indexOf(this->make(2)), 0);
    // The vector is now 2, 7, 2, 2. Searching from 1 skips the match at index 0 and finds index 2;
    // a start of -1 counts from the end and means index 3; a start past the end finds nothing.
    EXPECT_EQ(v.indexOf(this->make(2), 1), 2);
    EXPECT_EQ(v.indexOf(this->make(2), -1), 3);
    EXPECT_EQ(v.indexOf(this->make(2), 10), -1);
    EXPECT_TRUE(v.contains(this->make(7)));
    EXPECT_FALSE(v.contains(this->make(8)));
    EXPECT_TRUE(v == vectorOf<TypeParam>({ 2, 7, 2, 2 }));
    // One vector differs in length only, the other in its last value only, so comparing a common
    // prefix would not be enough.
    EXPECT_TRUE(v != vectorOf<TypeParam>({ 2, 7, 2 }));
    EXPECT_TRUE(v != vectorOf<TypeParam>({ 2, 7, 2, 1 }));
    v.squeeze();
    EXPECT_EQ(v.capacity(), 4);
    v.clear();
    EXPECT_EQ(v.size(), 0);
    EXPECT_EQ(v.capacity(), 4) << "clear keeps the block";
    // With no elements left, squeeze() gives up the block and returns to the shared null one,
    // which clear() alone did not do.
    v.squeeze();
    EXPECT_EQ(blockOf(v), sharedNull());
}

TYPED_TEST(VectorTest, MovedFromVectorIsNull)
{
    ZvVector<TypeParam> a = vectorOf<TypeParam>({ 1, 2 });
    const ZvArrayData *block = blockOf(a);
    // The block changes hands without being copied, and the source is left as an ordinary null
    // vector that can be used again.
    ZvVector<TypeParam> b = std::move(a);
    EXPECT_EQ(blockOf(b), block);
    EXPECT_EQ(blockOf(a), sharedNull());
    a = std::move(b);
    EXPECT_EQ(blockOf(a), block);
    EXPECT_EQ(blockOf(b), sharedNull());
    // Assigning a vector to itself must not release the only block before taking it over.
    ZvVector<TypeParam> &self = a;
    a = self;
    EXPECT_EQ(valuesOf(a), range(1, 2));
}

TEST(VectorAlgorithms, ContiguousAndStandardCompatible)
{
    ZvVector<int> v = { 5, 3, 9, 1 };
    std::sort(v.begin(), v.end());
    EXPECT_EQ(valuesOf(v), (std::vector<int>{ 1, 3, 5, 9 }));
    EXPECT_EQ(std::accumulate(v.cbegin(), v.cend(), 0), 18);
    // Address arithmetic from the first element must reach the fourth, which shows that the
    // elements lie side by side.
    EXPECT_EQ(v.constData() + 3, &v.at(3));
    ZvVector<int> copy;
    // back_inserter needs the container's value_type and push_back, so this also checks that both
    // fit the standard library.
    std::copy(v.cbegin(), v.cend(), std::back_inserter(copy));
    EXPECT_TRUE(copy == v);
}

using VectorDeathTest = ::testing::Test;

// GoogleTest runs suites whose names end in DeathTest before the others. Each statement dies in a
// child process, so v keeps its three elements for every check.
TEST_F(VectorDeathTest, IndexOutOfRange)
{
    const char *file = "corelib/tools/zvvector.h";
    ZvVector<int> v = { 1, 2, 3 };
    // The const reference selects the const overloads; v[3] below goes through the non-const one,
    // which has its own check.
    const ZvVector<int> &c = v;
    EXPECT_DEATH(c.at(3), assertFailure("ZvVector<T>::at", "index out of range", file));
    EXPECT_DEATH(c.at(-1), assertFailure("ZvVector<T>::at", "index out of range", file));
    EXPECT_DEATH(c[3], assertFailure("ZvVector<T>::operator[]", "index out of range", file));
    EXPECT_DEATH(v[3] = 0, assertFailure("ZvVector<T>::operator[]", "index out of range", file));
    // Inserting at 3, the size, would be a valid append, so 4 is the first bad index. For remove()
    // 3 is already bad, as no element is there.
    EXPECT_DEATH(v.insert(4, 0), assertFailure("ZvVector<T>::insert", "index out of range", file));
    EXPECT_DEATH(v.insert(-1, 0), assertFailure("ZvVector<T>::insert", "index out of range", file));
    EXPECT_DEATH(v.remove(3), assertFailure("ZvVector<T>::remove", "index out of range", file));
    EXPECT_DEATH(ZvVector<int>(-1), assertFailure("ZvVector::ZvVector", "Size must be greater than or equal to 0.", file));
}

TEST_F(VectorDeathTest, InvalidIterators)
{
    const char *file = "corelib/tools/zvvector.h";
    ZvVector<int> v = { 1, 2, 3 };
    ZvVector<int> other = { 4 };
    // An iterator from another vector points outside v's block and must be rejected before
    // anything is moved.
    EXPECT_DEATH(v.insert(other.begin(), 0),
                 assertFailure("ZvVector::insert", "The specified iterator argument 'before' is invalid", file));
    // end() is a valid place to insert, so the first invalid position is one beyond it.
    EXPECT_DEATH(v.insert(v.end() + 1, 0),
                 assertFailure("ZvVector::insert", "The specified iterator argument 'before' is invalid", file));
    EXPECT_DEATH(v.erase(other.begin(), v.end()),
                 assertFailure("ZvVector::erase", "The specified iterator argument 'abegin' is invalid", file));
    EXPECT_DEATH(v.erase(v.begin(), v.end() + 1),
                 assertFailure("ZvVector::erase", "The specified iterator argument 'aend' is invalid", file));
    // Both iterators lie within v but in the wrong order; the start is accepted and the end is the
    // one reported.
    EXPECT_DEATH(v.erase(v.begin() + 2, v.begin() + 1),
                 assertFailure("ZvVector::erase", "The specified iterator argument 'aend' is invalid", file));
}

TEST_F(VectorDeathTest, EmptyVectorHasNoEnds)
{
    const char *file = "corelib/tools/zvvector.h";
    ZvVector<int> v;
    // first() and last() have const and non-const overloads, and both must check for an empty
    // vector.
    const ZvVector<int> &c = v;
    EXPECT_DEATH(v.first(), assertCondition("!isEmpty()", file));
    EXPECT_DEATH(c.first(), assertCondition("!isEmpty()", file));
    EXPECT_DEATH(v.last(), assertCondition("!isEmpty()", file));
    EXPECT_DEATH(c.last(), assertCondition("!isEmpty()", file));
    EXPECT_DEATH(v.dropLast(), assertCondition("!isEmpty()", file));
    EXPECT_DEATH(v.popLast(), assertCondition("!isEmpty()", file));
}

} // namespace
