/*
 * Checks where ZvVarLengthArray keeps its elements, in the buffer inside the object or in a heap
 * block, how its capacity moves between the two, and that the values survive each move. Typed
 * tests run the same steps for every type in AllElementKinds, building and reading values through
 * Elem<T> as ints so that results can be compared with plain std::vector<int> models. The death
 * tests at the end use int alone and match the assertion text together with the header's path.
 */
#include "tools/zvvarlengtharray.h"

#include "containertesttypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace containertest;

// Both ends are included: range(0, 3) gives 0, 1, 2, 3. With from above to, the result is empty.
std::vector<int> range(int from, int to)
{
    std::vector<int> out;
    for (int v = from; v <= to; ++v)
        out.push_back(v);
    return out;
}

// True while the elements live in the buffer inside the object.
template <typename A>
bool usesInlineBuffer(const A &a)
{
    // The comparison is on addresses only, so it also works for an empty array, whose constData()
    // must still point at its storage.
    const char *p = reinterpret_cast<const char *>(a.constData());
    const char *object = reinterpret_cast<const char *>(&a);
    return p >= object && p < object + sizeof(A);
}

// The helpers are members of a base that depends on the type parameter, so test bodies must reach
// them as this->make, this->fill and this->value.
template <typename T>
class VarLengthArrayTest : public ElementLifetime
{
protected:
    static T make(int v) { return Elem<T>::make(v); }
    static int value(const T &t) { return Elem<T>::value(t); }
    template <int N>
    static void fill(ZvVarLengthArray<T, N> &a, int from)
    {
        // Assigns to the elements the array already has and never changes its size, so size the
        // array first.
        for (int i = 0; i < a.size(); ++i)
            a[i] = make(from + i);
    }
};
TYPED_TEST_SUITE(VarLengthArrayTest, AllElementKinds);

TYPED_TEST(VarLengthArrayTest, HeapBlockGrowsKeepsAndReturnsInline)
{
    // 300 is above the 256 inline slots, so the constructor has to go straight to the heap.
    ZvVarLengthArray<TypeParam, 256> a(300);
    EXPECT_EQ(a.size(), 300);
    EXPECT_EQ(a.capacity(), 300) << "exactly the size asked for";
    EXPECT_FALSE(usesInlineBuffer(a));
    this->fill(a, 0);

    a.append(this->make(300));
    EXPECT_EQ(a.capacity(), 600) << "appending to a full array doubles it";
    EXPECT_EQ(valuesOf(a), range(0, 300));

    const TypeParam *heap = a.constData();
    a.resize(10);
    EXPECT_EQ(a.capacity(), 600) << "resize never lowers the capacity";
    EXPECT_EQ(a.constData(), heap);
    EXPECT_EQ(valuesOf(a), range(0, 9));

    // Ten elements fit in the 256 inline slots again, so the values move back into the object and
    // the capacity reads 256, not 10.
    a.squeeze(); // realloc(10, 10)
    EXPECT_TRUE(usesInlineBuffer(a));
    EXPECT_EQ(a.capacity(), 256);
    EXPECT_EQ(valuesOf(a), range(0, 9));
}

TYPED_TEST(VarLengthArrayTest, StaysInlineUpToPreallocThenDoubles)
{
    ZvVarLengthArray<TypeParam, 4> a;
    EXPECT_EQ(a.size(), 0);
    EXPECT_EQ(a.capacity(), 4);
    std::vector<int> capacities;
    for (int v = 0; v < 17; ++v) {
        a.append(this->make(v));
        capacities.push_back(a.capacity());
        EXPECT_EQ(usesInlineBuffer(a), v < 4) << v;
    }
    // Each entry is the capacity after one append. The fifth append finds 4 slots full and doubles
    // to 8, the ninth doubles to 16 and the seventeenth to 32.
    EXPECT_EQ(capacities, (std::vector<int>{ 4, 4, 4, 4, 8, 8, 8, 8, 16, 16, 16, 16, 16, 16, 16, 16, 32 }));
    EXPECT_EQ(valuesOf(a), range(0, 16));
}

TYPED_TEST(VarLengthArrayTest, SizedConstructionUsesTheInlineBufferWhenItFits)
{
    // 16 equals the inline capacity and must still fit; 17, tested below, is the first size that
    // needs the heap.
    for (int n : { 0, 1, 16 }) {
        ZvVarLengthArray<TypeParam, 16> a(n);
        EXPECT_EQ(a.size(), n);
        EXPECT_EQ(a.capacity(), 16);
        EXPECT_TRUE(usesInlineBuffer(a));
        // Only complex elements have their values compared. For the other types nothing is claimed
        // about what new slots hold, so write them before reading.
        if constexpr (ZvTypeInfo<TypeParam>::isComplex) {
            EXPECT_EQ(valuesOf(a), std::vector<int>(size_t(n), 0)) << "complex elements are default-constructed";
        }
    }
    ZvVarLengthArray<TypeParam, 16> big(17);
    EXPECT_EQ(big.capacity(), 17);
    EXPECT_FALSE(usesInlineBuffer(big));
}

TYPED_TEST(VarLengthArrayTest, ResizeConstructsAndDestroys)
{
    ZvVarLengthArray<TypeParam, 8> a(3);
    this->fill(a, 1);
    a.resize(6);
    if constexpr (ZvTypeInfo<TypeParam>::isComplex) {
        EXPECT_EQ(valuesOf(a), (std::vector<int>{ 1, 2, 3, 0, 0, 0 }));
    }
    // resize allocates just the 12 slots asked for; the doubling belongs to append.
    a.resize(12); // onto the heap, keeping the elements
    EXPECT_EQ(a.capacity(), 12);
    EXPECT_EQ(this->value(a[2]), 3);
    a.resize(2);
    EXPECT_EQ(valuesOf(a), range(1, 2));
    a.clear();
    EXPECT_TRUE(a.isEmpty());
    EXPECT_EQ(a.capacity(), 12);
    a.reserve(5); // never shrinks
    EXPECT_EQ(a.capacity(), 12);
    a.reserve(30);
    EXPECT_EQ(a.capacity(), 30);
    // The array is empty but still holds its 30-slot heap block, as clear() keeps the storage.
    // Only squeeze() gives it up.
    a.squeeze();
    EXPECT_TRUE(usesInlineBuffer(a));
}

TYPED_TEST(VarLengthArrayTest, EraseMovesTheTailDown)
{
    struct Case
    {
        int first, last;
    };
    // Front, middle, tail, empty range, everything and the last element alone. For { 2, 7 } the
    // result is 0, 1, 7, 8, 9 and the returned pointer stands at index 2, where 7 now is.
    for (const Case &c : { Case{ 0, 3 }, Case{ 2, 7 }, Case{ 7, 10 }, Case{ 4, 4 }, Case{ 0, 10 }, Case{ 9, 10 } }) {
        ZvVarLengthArray<TypeParam, 4> a; // on the heap
        for (int v = 0; v < 10; ++v)
            a.append(this->make(v));
        const TypeParam *next = a.erase(a.constBegin() + c.first, a.constBegin() + c.last);
        std::vector<int> model = range(0, 9);
        model.erase(model.begin() + c.first, model.begin() + c.last);
        EXPECT_EQ(valuesOf(a), model) << c.first << ".." << c.last;
        EXPECT_EQ(next, a.constBegin() + c.first);
        // Ten appends took the capacity from 4 to 8 to 16, and erasing leaves it there.
        EXPECT_EQ(a.capacity(), 16);
    }
}

TYPED_TEST(VarLengthArrayTest, CopiesAreIndependent)
{
    ZvVarLengthArray<TypeParam, 4> small;
    ZvVarLengthArray<TypeParam, 4> large;
    for (int v = 0; v < 3; ++v)
        small.append(this->make(v));
    for (int v = 0; v < 9; ++v)
        large.append(this->make(v));
    ZvVarLengthArray<TypeParam, 4> copy(large);
    EXPECT_EQ(valuesOf(copy), range(0, 8));
    EXPECT_NE(copy.constData(), large.constData());
    copy[0] = this->make(42);
    EXPECT_EQ(this->value(large[0]), 0);
    copy = small;
    EXPECT_EQ(valuesOf(copy), range(0, 2));
    // Source and target are one object here, so an assignment that dropped the old elements before
    // copying would lose 0, 1, 2.
    ZvVarLengthArray<TypeParam, 4> &self = copy;
    copy = self;
    EXPECT_EQ(valuesOf(copy), range(0, 2));
    ZvVarLengthArray<TypeParam, 4> fromSmall(small);
    EXPECT_TRUE(usesInlineBuffer(fromSmall));
    EXPECT_EQ(valuesOf(fromSmall), range(0, 2));
}

TYPED_TEST(VarLengthArrayTest, AppendingItsOwnElementsIsSafe)
{
    ZvVarLengthArray<TypeParam, 4> a;
    for (int v = 0; v < 4; ++v)
        a.append(this->make(v));
    // The argument is a reference into the very storage being replaced, so its value must be taken
    // before the old elements go away.
    a.append(a[1]); // full: the storage moves to the heap first
    EXPECT_EQ(valuesOf(a), (std::vector<int>{ 0, 1, 2, 3, 1 }));
    // Five elements in 8 slots become ten, so the source pointer refers to the block that this
    // call replaces.
    a.append(a.constData(), a.size()); // a block of itself, growing again
    EXPECT_EQ(valuesOf(a), (std::vector<int>{ 0, 1, 2, 3, 1, 0, 1, 2, 3, 1 }));
    a << this->make(7);
    a.push_back(this->make(8));
    EXPECT_EQ(this->value(a.last()), 8);
    EXPECT_EQ(this->value(a.at(10)), 7);
}

using VarLengthArrayDeathTest = ::testing::Test;

TEST_F(VarLengthArrayDeathTest, Preconditions)
{
    const char *file = "corelib/tools/zvvarlengtharray.h";
    // The extra parentheses keep the comma in the template arguments from splitting the macro's
    // arguments. EXPECT_DEATH runs its statement in a child process, so the arrays here stay
    // unchanged from one check to the next.
    EXPECT_DEATH((ZvVarLengthArray<int, 4>(-1)),
                 assertFailure("ZvVarLengthArray::ZvVarLengthArray()", "Size must be greater than or equal to 0.", file));
    ZvVarLengthArray<int, 4> a;
    a << 1 << 2 << 3;
    const ZvVarLengthArray<int, 4> &c = a;
    // Index 3 lies within the capacity of 4 but not within the size of 3; the size is the limit.
    EXPECT_DEATH(c.at(3), assertCondition("idx >= 0 && idx < s", file));
    EXPECT_DEATH(c[-1], assertCondition("idx >= 0 && idx < s", file));
    EXPECT_DEATH(a[3] = 0, assertCondition("idx >= 0 && idx < s", file));
    ZvVarLengthArray<int, 4> empty;
    EXPECT_DEATH(empty.last(), assertCondition("!isEmpty()", file));
    ZvVarLengthArray<int, 4> other;
    other << 1 << 2;
    EXPECT_DEATH(a.erase(other.constBegin(), a.constEnd()),
                 assertFailure("ZvVarLengthArray::insert", "The specified const_iterator argument 'abegin' is invalid", file));
    EXPECT_DEATH(a.erase(a.constBegin(), a.constEnd() + 1),
                 assertFailure("ZvVarLengthArray::insert", "The specified const_iterator argument 'aend' is invalid", file));
    // Both positions lie inside the array, but the end comes before the start, giving a distance
    // of -1.
    EXPECT_DEATH(a.erase(a.constBegin() + 2, a.constBegin() + 1), assertCondition("n > 0", file));
}

} // namespace
