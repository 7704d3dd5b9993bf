/*
 * Pins down how ZvList lays out, grows, shares and copies its elements by reading the raw block
 * behind a list as well as its values. The typed tests run once per element kind in
 * AllElementKinds: they build a list, apply a write, then compare layoutOf with an expected slot
 * layout and valuesOf with a plain std::vector model. Sharing is followed through the block's
 * address and its reference count, and the address of the static empty block stands for a list
 * without an allocation. The death tests at the end run misuse and match the asserted text and
 * source file name.
 */
#include "tools/zvlist.h"

#include "containertesttypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace containertest;

// Where a list's elements sit inside its block.
struct Layout
{
    // Number of slots in the block. The used slots are begin up to but not including end, so the
    // size is end - begin: {6, 2, 5} holds three elements with two free slots in front and one
    // behind.
    int alloc;
    int begin;
    int end;
    bool operator==(const Layout &) const = default;
};

// GoogleTest finds this operator by argument-dependent lookup and prints the three numbers when a
// comparison fails; without it the failure would show raw bytes.
std::ostream &operator<<(std::ostream &os, const Layout &l)
{
    return os << "{alloc " << l.alloc << ", begin " << l.begin << ", end " << l.end << "}";
}

template <typename T>
Layout layoutOf(const ZvList<T> &list)
{
    // Reading the block pointer does not detach, so a shared list can be inspected without
    // changing what the test is about to check.
    const ZvListData::Data *d = list.dataPtr();
    return { d->alloc, d->begin, d->end };
}

// Appending one value at a time gives the layout of ordinary growth: three values end as {6, 0,
// 3}, not in a block of exactly three slots.
template <typename T>
ZvList<T> listOf(std::initializer_list<int> values)
{
    ZvList<T> list;
    for (int v : values)
        list.append(Elem<T>::make(v));
    return list;
}

// Both ends are included, and from > to gives an empty vector: range(1, 0) is the model for a list
// of size 0.
std::vector<int> range(int from, int to)
{
    std::vector<int> out;
    for (int v = from; v <= to; ++v)
        out.push_back(v);
    return out;
}

// A list that has not allocated points at this static object, so comparing addresses tells "no
// block" apart from "own block with no elements".
const ZvListData::Data *sharedNull()
{
    return &ZvListData::shared_null;
}

template <typename T>
class ListTest : public ElementLifetime
{
protected:
    // In a typed test the fixture is a dependent base class, which is why the test bodies reach
    // these helpers through this->.
    static T make(int v) { return Elem<T>::make(v); }
    static int value(const T &t) { return Elem<T>::value(t); }
    // True when the element itself occupies the slot. For Record and SelfAddress the slot holds a
    // pointer to a separately stored element, and the address checks have to follow that pointer.
    static constexpr bool inSlot = !std::is_same_v<T, Record> && !std::is_same_v<T, SelfAddress>;
};
TYPED_TEST_SUITE(ListTest, AllElementKinds);

TYPED_TEST(ListTest, ElementsSitInTheirSlotOrInANodeByKind)
{
    ZvList<TypeParam> list = listOf<TypeParam>({ 1, 2, 3 });
    const ZvListData::Data *d = list.dataPtr();
    for (int i = 0; i < list.size(); ++i) {
        // Slots are counted from the start of the array, so the element at list index i is in slot
        // begin + i.
        const void *slot = d->array + d->begin + i;
        const void *element = &list.at(i);
        // An ordinary if is enough here, since both branches only compare addresses and therefore
        // compile for every element kind.
        if (this->inSlot) {
            EXPECT_EQ(element, slot) << i;
        } else {
            EXPECT_EQ(element, *static_cast<void *const *>(slot)) << i;
        }
    }
}

// Fitting into a pointer-sized slot is not sufficient for in-slot storage. An element that records
// its own address would be left with a stale one if growth moved its bytes, so it has to live in a
// node.
TEST(ListNodes, WordSizedButAddressBoundElementsLiveInNodes)
{
    struct Anchor
    {
        Anchor *self = this;
        Anchor() = default;
        // Takes the address of the new object and ignores the source, so self == this holds after
        // every copy but would fail after a bytewise move.
        Anchor(const Anchor &) : self(this) {}
        Anchor &operator=(const Anchor &) { return *this; }
    };
    static_assert(sizeof(Anchor) == sizeof(void *));
    ZvList<Anchor> list;
    // Twenty elements do not fit blocks of 2, 6 or 14 slots, so the slot array is replaced several
    // times while the elements must stay where they were built.
    for (int i = 0; i < 20; ++i)
        list.prepend(Anchor());
    const ZvListData::Data *d = list.dataPtr();
    for (int i = 0; i < list.size(); ++i) {
        EXPECT_EQ(d->array[d->begin + i], &list.at(i));
        EXPECT_EQ(list.at(i).self, &list.at(i));
    }
}

TYPED_TEST(ListTest, AppendGrowsThroughCapacitiesOfTwoToTheKMinusTwo)
{
    ZvList<TypeParam> list;
    std::vector<const void *> nodes;
    for (int n = 1; n <= 130; ++n) {
        list.append(this->make(n));
        int expected = 0;
        // Picks the smallest capacity that holds n: n = 6 gives 6, n = 7 gives 14 and n = 127
        // gives 254. The last entry has to cover the loop's upper bound of 130.
        for (int capacity : { 2, 6, 14, 30, 62, 126, 254 }) {
            if (n <= capacity) {
                expected = capacity;
                break;
            }
        }
        ASSERT_EQ(layoutOf(list), (Layout{ expected, 0, n })) << "after " << n << " appends";
        // The recorded address is useful later only for elements in nodes. For in-slot kinds it
        // points into a slot array that the next growth may replace, which is why the comparison
        // below skips them.
        nodes.push_back(&list.constLast());
    }
    EXPECT_EQ(valuesOf(list), range(1, 130));
    if (!this->inSlot) {
        // The slot array grew many times; the elements themselves never moved.
        for (int i = 0; i < list.size(); ++i)
            EXPECT_EQ(&list.at(i), nodes[size_t(i)]);
    }
}

TYPED_TEST(ListTest, PrependPlacesElementsInExactSlots)
{
    // Entry k is the layout after k + 1 prepends. Growth to 6 slots leaves slot 5 free behind the
    // elements, whereas growth to 14 pushes the five old elements right up to the end.
    const std::vector<Layout> expected = {
        { 2, 0, 1 },  // first block: the element in slot 0
        { 6, 3, 5 },  // grows: both elements move to slots 3 and 4
        { 6, 2, 5 },  { 6, 1, 5 }, { 6, 0, 5 }, // fill the front without moving
        { 14, 8, 14 }, // grows: five elements to slots 9..13, the new one in 8
        { 14, 7, 14 },
    };
    ZvList<TypeParam> list;
    for (size_t k = 0; k < expected.size(); ++k) {
        list.prepend(this->make(int(k) + 1));
        EXPECT_EQ(layoutOf(list), expected[k]) << "after prepend " << k + 1;
    }
    EXPECT_EQ(valuesOf(list), (std::vector<int>{ 7, 6, 5, 4, 3, 2, 1 }));
}

TYPED_TEST(ListTest, InsertAtEitherEndBehavesAsPrependOrAppend)
{
    // Size 0 starts from the static empty block, sizes 2, 6 and 14 are full blocks that have to
    // grow, and sizes 1 and 5 still have one free slot at the back.
    for (int size : { 0, 1, 2, 5, 6, 14 }) {
        std::vector<int> base = range(1, size);
        ZvList<TypeParam> inserted, reference;
        for (int v : base) {
            inserted.append(this->make(v));
            reference.append(this->make(v));
        }
        inserted.insert(0, this->make(100));
        reference.prepend(this->make(100));
        EXPECT_EQ(layoutOf(inserted), layoutOf(reference)) << "front, size " << size;
        // The front insert has already run, so this is the end index of a list with size + 1
        // elements, and its layout is the one that insert left behind.
        inserted.insert(inserted.size(), this->make(200));
        reference.append(this->make(200));
        EXPECT_EQ(layoutOf(inserted), layoutOf(reference)) << "back, size " << size;
        EXPECT_EQ(valuesOf(inserted), valuesOf(reference));
    }
}

TEST(ListData, InsertOutsideTheUsedRangePrependsOrAppends)
{
    ZvList<void *> list;
    for (int v = 1; v <= 3; ++v)
        list.append(Elem<void *>::make(v));
    // p has its own copy of the block pointer and works on the list's block directly. The list
    // starts as {6, 0, 3}; the append makes it {6, 0, 4}, and the prepend finds no front slot,
    // grows to 14 and ends at {14, 9, 14}.
    ZvListData p{ list.dataPtr() };
    *p.insert(10) = Elem<void *>::make(4);  // past the end: an append
    *p.insert(-2) = Elem<void *>::make(0);  // before the start: a prepend
    // Growth may have replaced the block, so the pointer has to be handed back; otherwise the list
    // would go on using the old one.
    list.dataPtr() = p.d;
    EXPECT_EQ(valuesOf(list), range(0, 4));
    EXPECT_EQ(layoutOf(list), (Layout{ 14, 9, 14 }));
}

TYPED_TEST(ListTest, InsertInTheMiddleMovesTheShorterSide)
{
    struct Step
    {
        int index;
        // Layout after the insert. A lower begin means the elements left of the index moved down,
        // a higher end means those from the index onwards moved up.
        Layout after;
    };
    // Starts from three prepends: {6, 2, 5}.
    const std::vector<Step> steps = {
        { 1, { 6, 1, 5 } },  // index 1 of 3: left side is shorter
        { 2, { 6, 1, 6 } },  // index 2 of 4: equal sides go right
        { 4, { 6, 0, 6 } },  // second half, but no room at the end: left
        { 2, { 14, 0, 7 } }, // no room at all: grow, then right
        { 5, { 14, 0, 8 } },
    };
    // Three prepends leave free slots on both sides, so the first steps can go either way and the
    // choice of side becomes visible in begin and end.
    ZvList<TypeParam> list;
    std::vector<int> model;
    for (int v : { 3, 2, 1 }) {
        list.prepend(this->make(v));
        model.insert(model.begin(), v);
    }
    ASSERT_EQ(layoutOf(list), (Layout{ 6, 2, 5 }));
    // New values start at 10 so they cannot be confused with the initial 1, 2 and 3 when the order
    // is compared.
    int next = 10;
    for (const Step &s : steps) {
        list.insert(s.index, this->make(next));
        model.insert(model.begin() + s.index, next);
        ++next;
        EXPECT_EQ(layoutOf(list), s.after) << "insert at " << s.index;
        EXPECT_EQ(valuesOf(list), model);
    }
}

TYPED_TEST(ListTest, QueueReusesTheFrontRoom)
{
    // After 14 appends the last slot is used, so one more append has to reclaim front room or
    // grow. It slides when begin - 1 reaches two thirds of the capacity, 28 / 3 = 9 in integer
    // division. Growing keeps the old offset: begin stays 9 and end becomes 15 in the block of 30.
    struct Case
    {
        int dropped;
        Layout afterAppend;
    };
    // 14 appended, some dropped from the front, then one more append.
    const std::vector<Case> cases = {
        { 10, { 14, 0, 5 } },  // begin - 1 = 9 >= 28 / 3: slide to the front
        { 9, { 30, 9, 15 } },  // begin - 1 = 8 < 9: grow instead
        { 14, { 14, 0, 1 } },
    };
    for (const Case &c : cases) {
        ZvList<TypeParam> list;
        for (int v = 1; v <= 14; ++v)
            list.append(this->make(v));
        for (int k = 0; k < c.dropped; ++k)
            list.dropFirst();
        EXPECT_EQ(layoutOf(list), (Layout{ 14, c.dropped, 14 })) << "dropping the front never moves slots";
        list.append(this->make(15));
        EXPECT_EQ(layoutOf(list), c.afterAppend) << "after dropping " << c.dropped;
        EXPECT_EQ(valuesOf(list), range(c.dropped + 1, 15));
    }
}

// With five elements queued, a 14-slot block fills at begin 9, and 8 < 9 makes it grow to 30.
// There the end is reached at begin 25, and 24 >= 60 / 3 = 20 slides the elements back to slot 0,
// so the block stops growing however long the queue runs.
TYPED_TEST(ListTest, LongRunningQueueKeepsABoundedBlock)
{
    ZvList<TypeParam> queue;
    int next = 0, expectFront = 0;
    for (int k = 0; k < 5; ++k)
        queue.append(this->make(next++));
    for (int k = 0; k < 2000; ++k) {
        queue.append(this->make(next++));
        ASSERT_EQ(this->value(queue.first()), expectFront);
        queue.dropFirst();
        ++expectFront;
        ASSERT_LE(queue.dataPtr()->alloc, 30);
    }
    EXPECT_EQ(queue.size(), 5);
}

TYPED_TEST(ListTest, RemoveMovesTheShorterSide)
{
    for (int s : { 6, 7 }) { // an even size has a middle index with equal sides
        const int alloc = s <= 6 ? 6 : 14;
        for (int i = 0; i < s; ++i) {
            ZvList<TypeParam> list;
            for (int v = 0; v < s; ++v)
                list.append(this->make(v));
            // Raw copy of the used slots. It may start at array[0] because a list built only by
            // appends has begin 0.
            std::vector<void *> slotsBefore(list.dataPtr()->array, list.dataPtr()->array + s);
            list.removeAt(i);
            std::vector<int> model = range(0, s - 1);
            model.erase(model.begin() + i);
            EXPECT_EQ(valuesOf(list), model);
            // Moving the left side raises begin, moving the right side lowers end. For s = 6,
            // index 2 gives 2 < 4 and {6, 1, 6}, while index 3 gives 3 < 3, which is false, and
            // {6, 0, 5}.
            const Layout expected = i < s - i ? Layout{ alloc, 1, s } : Layout{ alloc, 0, s - 1 };
            EXPECT_EQ(layoutOf(list), expected) << "removing index " << i << " of " << s;
            if (i == 0) {
                // Removing the first element moves nothing: the other slots are untouched.
                for (int k = 1; k < s; ++k)
                    EXPECT_EQ(list.dataPtr()->array[k], slotsBefore[size_t(k)]);
            }
        }
    }
}

TYPED_TEST(ListTest, RangeEraseMovesTheShorterSide)
{
    struct Case
    {
        int first, count;
        Layout after;
    };
    // Each list starts as {14, 0, 10}. Erasing 1+2 leaves one element on the left and seven on the
    // right, so the left one moves and begin becomes 2. Erasing 3+4 leaves three on each side, and
    // the tie moves the right side. Erasing all ten keeps the block with no elements, and a count
    // of zero changes nothing.
    const std::vector<Case> cases = {
        { 0, 3, { 14, 3, 10 } }, { 1, 2, { 14, 2, 10 } }, { 5, 4, { 14, 0, 6 } },
        { 3, 4, { 14, 0, 6 } },  { 0, 10, { 14, 0, 0 } }, { 4, 0, { 14, 0, 10 } },
    };
    for (const Case &c : cases) {
        ZvList<TypeParam> list;
        for (int v = 0; v < 10; ++v)
            list.append(this->make(v));
        auto it = list.erase(list.begin() + c.first, list.begin() + c.first + c.count);
        std::vector<int> model = range(0, 9);
        model.erase(model.begin() + c.first, model.begin() + c.first + c.count);
        EXPECT_EQ(valuesOf(list), model);
        EXPECT_EQ(layoutOf(list), c.after) << "erase " << c.first << "+" << c.count;
        // The result has to be the position after the erased range in the list as it is now. When
        // the left side moved, that slot differs from the one passed in, but its offset from the
        // new begin is still first.
        EXPECT_EQ(it - list.begin(), c.first);
    }
}

TYPED_TEST(ListTest, WritesThroughACopyLeaveTheOriginalAlone)
{
    typedef ZvList<TypeParam> L;
    // Each entry must really have something to write on the list 1, 2, 3, 4: the removed values 2
    // and 3 are present, and reserve asks for more than the current capacity, since a smaller
    // request leaves the block shared.
    const std::vector<std::pair<const char *, std::function<void(L &)>>> writes = {
        { "append", [](L &l) { l.append(Elem<TypeParam>::make(99)); } },
        { "prepend", [](L &l) { l.prepend(Elem<TypeParam>::make(99)); } },
        { "insert", [](L &l) { l.insert(2, Elem<TypeParam>::make(99)); } },
        { "append list", [](L &l) { l += listOf<TypeParam>({ 7, 8 }); } },
        { "self append", [](L &l) { l += l; } },
        { "replace", [](L &l) { l.replace(1, Elem<TypeParam>::make(99)); } },
        { "operator[]", [](L &l) { l[1] = Elem<TypeParam>::make(99); } },
        { "first", [](L &l) { l.first() = Elem<TypeParam>::make(99); } },
        { "last", [](L &l) { l.last() = Elem<TypeParam>::make(99); } },
        { "removeAt", [](L &l) { l.removeAt(1); } },
        { "removeAll", [](L &l) { l.removeAll(Elem<TypeParam>::make(2)); } },
        { "removeOne", [](L &l) { l.removeOne(Elem<TypeParam>::make(3)); } },
        { "takeAt", [](L &l) { l.takeAt(0); } },
        { "takeFirst", [](L &l) { l.takeFirst(); } },
        { "takeLast", [](L &l) { l.takeLast(); } },
        { "dropFirst", [](L &l) { l.dropFirst(); } },
        { "dropLast", [](L &l) { l.dropLast(); } },
        { "popFirst", [](L &l) { l.popFirst(); } },
        { "erase", [](L &l) { l.erase(l.begin() + 1); } },
        { "erase range", [](L &l) { l.erase(l.begin(), l.begin() + 2); } },
        { "swap", [](L &l) { l.swap(0, 3); } },
        { "move", [](L &l) { l.move(0, 3); } },
        { "reserve", [](L &l) { l.reserve(100); } },
        { "clear", [](L &l) { l.clear(); } },
        { "iterator", [](L &l) { *l.begin() = Elem<TypeParam>::make(99); } },
        { "reverse", [](L &l) { std::reverse(l.begin(), l.end()); } },
    };
    for (const auto &[name, write] : writes) {
        L original = listOf<TypeParam>({ 1, 2, 3, 4 });
        const ZvListData::Data *block = original.dataPtr();
        L copy = original;
        // The later checks only mean something if the copy starts out sharing the block, so this
        // one stops the test when it does not.
        ASSERT_EQ(copy.dataPtr(), block);
        EXPECT_EQ(block->ref.load(), 2);
        write(copy);
        EXPECT_EQ(original.dataPtr(), block) << name;
        EXPECT_EQ(valuesOf(original), (std::vector<int>{ 1, 2, 3, 4 })) << name;
        // The original still owns the block at this point, so a different address proves that the
        // copy moved to another one. The count of 1 below proves that it also gave up its share.
        EXPECT_NE(copy.dataPtr(), block) << name;
        EXPECT_EQ(block->ref.load(), 1) << name;
    }
}

// A write to a shared list allocates for the new size straight away. Two elements then get 6
// slots, although an unshared list fits its second element into a block of 2.
TYPED_TEST(ListTest, DetachingACopyMakesRoomWhereTheWriteGoes)
{
    struct Case
    {
        int size;
        bool prepend;
        Layout after;
    };
    // For a prepend, half of the spare slots, rounded down, stay in front. A copy of six becomes
    // seven elements in 14 slots: 7 spare, so begin is 3. A copy of two becomes three in 6 slots:
    // 3 spare, so begin is 1.
    const std::vector<Case> cases = {
        { 1, false, { 6, 0, 2 } },  { 4, false, { 6, 0, 5 } }, { 6, false, { 14, 0, 7 } },
        { 1, true, { 6, 0, 2 } },   // a single element: nothing to centre
        { 2, true, { 6, 1, 4 } },   { 4, true, { 6, 0, 5 } },  { 6, true, { 14, 3, 10 } },
    };
    for (const Case &c : cases) {
        ZvList<TypeParam> original;
        for (int v = 1; v <= c.size; ++v)
            original.append(this->make(v));
        ZvList<TypeParam> copy = original;
        // Reset after the list copy, so the counter covers the write alone; building the original
        // made copies of its own.
        Shared::resetCounters();
        if (c.prepend)
            copy.prepend(this->make(0));
        else
            copy.append(this->make(c.size + 1));
        EXPECT_EQ(layoutOf(copy), c.after) << (c.prepend ? "prepend" : "append") << " to copy of " << c.size;
        EXPECT_EQ(valuesOf(original), range(1, c.size));
        EXPECT_EQ(valuesOf(copy), c.prepend ? range(0, c.size) : range(1, c.size + 1));
        if constexpr (std::is_same_v<TypeParam, Shared>) {
            EXPECT_EQ(Shared::copies, c.size + 1) << "each old element copied once, plus the new one";
        }
    }
}

// A reserve that has to allocate takes the requested number literally, giving 20 and 9 slots,
// without rounding up to the capacities that append growth uses.
TYPED_TEST(ListTest, ReserveOnASharedListMakesAnExactUnsharedCopy)
{
    ZvList<TypeParam> original = listOf<TypeParam>({ 1, 2, 3 }); // capacity 6
    ZvList<TypeParam> copy = original;
    copy.reserve(4); // fits already: stays shared
    EXPECT_EQ(copy.dataPtr(), original.dataPtr());
    copy.reserve(20);
    EXPECT_NE(copy.dataPtr(), original.dataPtr());
    EXPECT_EQ(layoutOf(copy), (Layout{ 20, 0, 3 }));
    EXPECT_EQ(copy.dataPtr()->ref.load(), 1);
    EXPECT_EQ(valuesOf(copy), range(1, 3));
    // The original is the sole owner again once the copy has left, which is what lets the
    // reserve(9) below resize its block in place.
    EXPECT_EQ(original.dataPtr()->ref.load(), 1);

    copy.reserve(5); // never shrinks
    EXPECT_EQ(layoutOf(copy), (Layout{ 20, 0, 3 }));
    original.reserve(9); // unshared: resized in place to exactly 9
    EXPECT_EQ(layoutOf(original), (Layout{ 9, 0, 3 }));
    EXPECT_EQ(valuesOf(original), range(1, 3));
}

// The list is const, so each call picks the const overload and has no reason to detach from the
// static block.
TYPED_TEST(ListTest, DefaultListNeverAllocatesAndReadingKeepsItStatic)
{
    const ZvList<TypeParam> list;
    EXPECT_EQ(list.dataPtr(), sharedNull());
    EXPECT_EQ(list.size(), 0);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(list.contains(this->make(1)));
    EXPECT_EQ(list.indexOf(this->make(1)), -1);
    EXPECT_EQ(list.count(this->make(1)), 0);
    // An index outside the list yields the supplied default instead of failing an assertion.
    EXPECT_EQ(this->value(list.value(3, this->make(5))), 5);
    EXPECT_FALSE(list.startsWith(this->make(1)));
    EXPECT_FALSE(list.endsWith(this->make(1)));
    EXPECT_EQ(list.begin(), list.end());
    for (const TypeParam &t : list)
        ADD_FAILURE() << this->value(t);
    ZvList<TypeParam> copy = list;
    EXPECT_EQ(copy.dataPtr(), sharedNull());
    EXPECT_EQ(list.mid(0).dataPtr(), sharedNull());
    EXPECT_TRUE(copy == list);
    EXPECT_EQ(list.dataPtr(), sharedNull());
    // A count of -1 marks the static block. Copying the list and destroying copies must leave it
    // at -1, as the block is shared by every empty list.
    EXPECT_EQ(sharedNull()->ref.load(), -1);
}

TYPED_TEST(ListTest, UnsharableBlockIsCopiedNotShared)
{
    ZvList<TypeParam> list = listOf<TypeParam>({ 1, 2, 3 });
    list.prepend(this->make(0)); // an off-centre placement that the copy keeps
    // Sets the reference count to 0, the mark for a block that may have one user only. Copies then
    // have to duplicate it at once instead of raising the count.
    list.dataPtr()->ref.setSharable(false);
    ZvList<TypeParam> copy = list;
    EXPECT_NE(copy.dataPtr(), list.dataPtr());
    EXPECT_EQ(layoutOf(copy), layoutOf(list));
    EXPECT_EQ(copy.dataPtr()->ref.load(), 1);
    EXPECT_EQ(list.dataPtr()->ref.load(), 0);
    EXPECT_EQ(valuesOf(copy), range(0, 3));

    // Assignment has to honour the mark as well as copy construction does.
    ZvList<TypeParam> assigned;
    assigned = list;
    EXPECT_NE(assigned.dataPtr(), list.dataPtr());

    // Writes to the unsharable list happen in place.
    const ZvListData::Data *block = list.dataPtr();
    list.replace(0, this->make(9));
    // A count of 0 must not be taken for a shared block here, otherwise detach would duplicate it
    // and the address would change.
    list.detach();
    EXPECT_EQ(list.dataPtr(), block);
    EXPECT_EQ(valuesOf(list), (std::vector<int>{ 9, 1, 2, 3 }));
    EXPECT_EQ(valuesOf(copy), range(0, 3));
    EXPECT_EQ(valuesOf(list.mid(1, 2)), range(1, 2));
}

TYPED_TEST(ListTest, MidFollowsTheClamp)
{
    struct Case
    {
        int pos, len;
        // How the result is stored: Empty is the static block, Whole shares the source's block,
        // and Part has a block of its own with exactly as many slots as elements.
        enum { Empty, Whole, Part } kind;
        std::vector<int> values;
    };
    // The source has five elements. A negative position uses up part of the length: {-2, 4} covers
    // positions -2 to 1 and yields 0 and 1, while {-2, 2} ends before the first element. A length
    // of -1 means up to the end.
    const std::vector<Case> cases = {
        { 6, 1, Case::Empty, {} },       { 5, 3, Case::Empty, {} },  { 2, -1, Case::Part, { 2, 3, 4 } },
        { 0, -1, Case::Whole, range(0, 4) }, { -2, 4, Case::Part, { 0, 1 } }, { -2, 2, Case::Empty, {} },
        { -2, 7, Case::Whole, range(0, 4) }, { 0, 0, Case::Empty, {} },  { 1, 1, Case::Part, { 1 } },
        { 0, 5, Case::Whole, range(0, 4) },
    };
    const ZvList<TypeParam> list = listOf<TypeParam>({ 0, 1, 2, 3, 4 });
    for (const Case &c : cases) {
        ZvList<TypeParam> m = list.mid(c.pos, c.len);
        EXPECT_EQ(valuesOf(m), c.values) << c.pos << "," << c.len;
        switch (c.kind) {
        case Case::Empty:
            EXPECT_EQ(m.dataPtr(), sharedNull());
            break;
        case Case::Whole:
            EXPECT_EQ(m.dataPtr(), list.dataPtr());
            break;
        case Case::Part:
            EXPECT_EQ(layoutOf(m), (Layout{ int(c.values.size()), 0, int(c.values.size()) }));
            break;
        }
    }
    // Each result is destroyed at the end of its pass, so shares taken by the Whole cases have all
    // been returned.
    EXPECT_EQ(list.dataPtr()->ref.load(), 1);
}

TYPED_TEST(ListTest, AppendingAListSharesIntoAnEmptyOneAndCopiesOtherwise)
{
    ZvList<TypeParam> source = listOf<TypeParam>({ 1, 2, 3 });
    ZvList<TypeParam> target;
    // An empty target takes over the source's block instead of copying three elements.
    target += source;
    EXPECT_EQ(target.dataPtr(), source.dataPtr());

    target += ZvList<TypeParam>(); // nothing to add: still shared
    EXPECT_EQ(target.dataPtr(), source.dataPtr());

    target += source; // shared: detaches with room for both
    EXPECT_EQ(valuesOf(target), (std::vector<int>{ 1, 2, 3, 1, 2, 3 }));
    EXPECT_EQ(valuesOf(source), range(1, 3));

    // Source and destination are the same list, so the number of elements to add has to be fixed
    // before the end moves. The size goes 6, 12, 24, which is the eight repetitions of 1, 2, 3
    // expected below.
    target += target; // unshared, fits
    target += target; // unshared, grows: reads itself after the block moved
    std::vector<int> expected;
    for (int k = 0; k < 8; ++k)
        expected.insert(expected.end(), { 1, 2, 3 });
    EXPECT_EQ(valuesOf(target), expected);

    ZvList<TypeParam> sum = source + listOf<TypeParam>({ 4 });
    sum << this->make(5) << listOf<TypeParam>({ 6, 7 });
    sum.append(listOf<TypeParam>({ 8 }));
    EXPECT_EQ(valuesOf(sum), range(1, 8));
}

TYPED_TEST(ListTest, WritingAnElementOfTheListItselfIsSafe)
{
    for (int size : { 2, 6, 14 }) { // full blocks: every write must grow
        ZvList<TypeParam> list;
        for (int v = 0; v < size; ++v)
            list.append(this->make(v));
        // The argument refers to an element inside the block that this call has to replace, so its
        // value must be taken before the old slots go away.
        list.append(list.at(0));
        ZvList<TypeParam> p;
        for (int v = 0; v < size; ++v)
            p.append(this->make(v));
        p.prepend(p.at(size - 1));
        // After the prepend, index 1 holds the former first element, and its copy goes in right
        // before it. For size 2 the list runs 0 1, then 1 0 1, then 1 0 0 1.
        p.insert(1, p.at(1));
        std::vector<int> expectedAppend = range(0, size - 1);
        expectedAppend.push_back(0);
        EXPECT_EQ(valuesOf(list), expectedAppend);
        std::vector<int> expectedPrepend = range(0, size - 1);
        expectedPrepend.insert(expectedPrepend.begin(), size - 1);
        expectedPrepend.insert(expectedPrepend.begin() + 1, 0);
        EXPECT_EQ(valuesOf(p), expectedPrepend);
        ZvList<TypeParam> shared = list;
        shared.append(shared.at(1)); // the source lives in the block being left
        EXPECT_EQ(this->value(shared.last()), 1);
        // The append above already gave this list its own block, so here source and target sit
        // side by side in it.
        shared.replace(0, shared.at(1));
        EXPECT_EQ(this->value(shared.first()), 1);
    }
}

TYPED_TEST(ListTest, RemovalsAndLookups)
{
    ZvList<TypeParam> list = listOf<TypeParam>({ 1, 2, 3, 2, 4, 2 });
    EXPECT_EQ(list.indexOf(this->make(2)), 1);
    // The second argument is the starting index. A negative one counts from the back, so -1 starts
    // at index 5 of 6, and -100 is clamped to the start.
    EXPECT_EQ(list.indexOf(this->make(2), 2), 3);
    EXPECT_EQ(list.indexOf(this->make(2), -1), 5);
    EXPECT_EQ(list.indexOf(this->make(2), -100), 1);
    EXPECT_EQ(list.indexOf(this->make(9)), -1);
    EXPECT_EQ(list.count(this->make(2)), 3);
    EXPECT_TRUE(list.contains(this->make(4)));
    EXPECT_TRUE(list.startsWith(this->make(1)));
    EXPECT_TRUE(list.endsWith(this->make(2)));
    EXPECT_EQ(this->value(list.value(2)), 3);
    EXPECT_EQ(this->value(list.value(-1, this->make(7))), 7);

    // The reference names one of the elements being removed. The value has to outlive that
    // element, or the later 2s would be compared with something already gone.
    EXPECT_EQ(list.removeAll(list.at(1)), 3); // the value lives in the list
    EXPECT_EQ(valuesOf(list), (std::vector<int>{ 1, 3, 4 }));
    EXPECT_EQ(list.removeAll(this->make(9)), 0);
    EXPECT_FALSE(list.removeOne(this->make(9)));
    EXPECT_TRUE(list.removeOne(this->make(3)));
    EXPECT_EQ(valuesOf(list), (std::vector<int>{ 1, 4 }));

    list << this->make(5) << this->make(6);
    EXPECT_EQ(this->value(list.takeAt(1)), 4);
    EXPECT_EQ(this->value(list.takeFirst()), 1);
    EXPECT_EQ(this->value(list.takeLast()), 6);
    EXPECT_EQ(valuesOf(list), (std::vector<int>{ 5 }));
    // Clearing goes back to the static block, whereas erasing the full range keeps the allocated
    // one.
    list.clear();
    EXPECT_EQ(list.dataPtr(), sharedNull());
}

TYPED_TEST(ListTest, MoveAndSwapRearrangeSlots)
{
    struct Case
    {
        int from, to;
        std::vector<int> after;
    };
    // The target is the element's index in the finished list: moving 0 to 3 gives 1 2 3 0 4, with
    // 0 at index 3. Equal indexes leave the order alone.
    const std::vector<Case> cases = {
        { 0, 3, { 1, 2, 3, 0, 4 } }, { 4, 0, { 4, 0, 1, 2, 3 } }, { 2, 2, { 0, 1, 2, 3, 4 } },
        { 1, 2, { 0, 2, 1, 3, 4 } },
    };
    for (const Case &c : cases) {
        ZvList<TypeParam> list = listOf<TypeParam>({ 0, 1, 2, 3, 4 });
        list.move(c.from, c.to);
        EXPECT_EQ(valuesOf(list), c.after) << c.from << "->" << c.to;
    }
    ZvList<TypeParam> list = listOf<TypeParam>({ 0, 1, 2 });
    list.swap(0, 2);
    EXPECT_EQ(valuesOf(list), (std::vector<int>{ 2, 1, 0 }));
    ZvList<TypeParam> other = listOf<TypeParam>({ 7 });
    list.swap(other);
    EXPECT_EQ(valuesOf(list), (std::vector<int>{ 7 }));
    EXPECT_EQ(valuesOf(other), (std::vector<int>{ 2, 1, 0 }));
}

TYPED_TEST(ListTest, EqualityAndStandardAlgorithms)
{
    ZvList<TypeParam> a = listOf<TypeParam>({ 3, 1, 2 });
    ZvList<TypeParam> b = listOf<TypeParam>({ 3, 1, 2 });
    EXPECT_TRUE(a == b);
    b.replace(2, this->make(5));
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a == listOf<TypeParam>({ 3, 1 }));

    std::vector<int> numbers;
    std::transform(a.cbegin(), a.cend(), std::back_inserter(numbers), [](const TypeParam &t) { return Elem<TypeParam>::value(t); });
    EXPECT_EQ(numbers, (std::vector<int>{ 3, 1, 2 }));
    std::sort(a.begin(), a.end(), [](const TypeParam &x, const TypeParam &y) {
        return Elem<TypeParam>::value(x) < Elem<TypeParam>::value(y);
    });
    EXPECT_EQ(valuesOf(a), range(1, 3));
    EXPECT_EQ(std::find(a.begin(), a.end(), this->make(2)) - a.begin(), 1);

    ZvList<TypeParam> filled;
    // back_inserter needs the container's value_type and push_back, so this also covers that part
    // of the standard container interface.
    std::copy(a.cbegin(), a.cend(), std::back_inserter(filled));
    EXPECT_TRUE(filled == a);
    static_assert(std::random_access_iterator<typename ZvList<TypeParam>::iterator>);
    static_assert(std::random_access_iterator<typename ZvList<TypeParam>::const_iterator>);
    // A mutable iterator converts to a const one, and the comparisons below mix the two kinds in
    // either order.
    typename ZvList<TypeParam>::const_iterator ci = a.begin();
    EXPECT_TRUE(ci == a.begin());
    EXPECT_TRUE(a.begin() == ci);
    EXPECT_TRUE(ci < a.end());
}

TYPED_TEST(ListTest, ReleaseDestroysFromBackToFront)
{
    std::vector<int> log;
    {
        ZvList<Shared> list;
        for (int v = 1; v <= 5; ++v)
            list.prepend(Shared(v * 10)); // slots hold 50 40 30 20 10
        // Set only after the last prepend, so that the destroyed temporaries of the loop stay out
        // of the log. The list dies at the closing brace, and its last slot, holding 10, is logged
        // first.
        Shared::destroyLog = &log;
    }
    // Cleared before log goes out of scope, so that values destroyed later do not write through a
    // dangling pointer.
    Shared::destroyLog = nullptr;
    EXPECT_EQ(log, (std::vector<int>{ 10, 20, 30, 40, 50 }));
}

TEST(ListCopies, SharedValuesAreCopiedOnlyWhenABlockIsDuplicated)
{
    ZvList<Shared> list;
    for (int v = 0; v < 40; ++v)
        list.append(Shared(v));
    for (int v = 0; v < 40; ++v)
        list.prepend(Shared(v));
    Shared::resetCounters();
    // The list holds 80 elements and index 40 is its middle. Each insert copies its temporary
    // once, and the block growth in between adds nothing to the 40.
    for (int v = 0; v < 40; ++v)
        list.insert(40, Shared(v));
    EXPECT_EQ(Shared::copies, 40) << "growth moves the slots, not the values";
    ZvList<Shared> copy = list;
    EXPECT_EQ(Shared::copies, 40);
    // Detaching duplicates all 120 elements, which takes the counter from 40 to 160.
    copy.detach();
    EXPECT_EQ(Shared::copies, 160);
    EXPECT_EQ(list.at(3).box, copy.at(3).box) << "a copied shared value shares its box";
}

TEST(ListMove, MovedFromListIsNull)
{
    ZvList<int> a = { 1, 2, 3 };
    const ZvListData::Data *block = a.dataPtr();
    ZvList<int> b = std::move(a);
    // The block changes hands: the target has the same address and the source falls back to the
    // static block, with no allocation or element copy between them.
    EXPECT_EQ(b.dataPtr(), block);
    EXPECT_EQ(a.dataPtr(), sharedNull());
    a = std::move(b);
    EXPECT_EQ(a.dataPtr(), block);
    ZvList<int> &self = a;
    a = self; // self-assignment is harmless
    EXPECT_EQ(valuesOf(a), range(1, 3));
}

using ListDeathTest = ::testing::Test;

// EXPECT_DEATH runs its statement in a child process, so list stays 1, 2, 3 for every line here.
// Index 3 is out of range for access but valid for insert, where it means the end; 4 is the first
// bad value there.
TEST_F(ListDeathTest, IndexOutOfRange)
{
    const char *file = "corelib/tools/zvlist.h";
    ZvList<int> list = { 1, 2, 3 };
    const ZvList<int> &c = list;
    EXPECT_DEATH(c.at(3), assertFailure("ZvList<T>::at", "index out of range", file));
    EXPECT_DEATH(c.at(-1), assertFailure("ZvList<T>::at", "index out of range", file));
    EXPECT_DEATH(c[3], assertFailure("ZvList<T>::operator[]", "index out of range", file));
    EXPECT_DEATH(list[3] = 1, assertFailure("ZvList<T>::operator[]", "index out of range", file));
    EXPECT_DEATH(list.insert(4, 1), assertFailure("ZvList<T>::insert", "index out of range", file));
    EXPECT_DEATH(list.insert(-1, 1), assertFailure("ZvList<T>::insert", "index out of range", file));
    EXPECT_DEATH(list.removeAt(3), assertFailure("ZvList<T>::removeAt", "index out of range", file));
    EXPECT_DEATH(list.swap(0, 3), assertFailure("ZvList<T>::swap", "index out of range", file));
    EXPECT_DEATH(list.swap(-1, 0), assertFailure("ZvList<T>::swap", "index out of range", file));
}

// An iterator is checked against the list's own slots, so one from another list is refused even
// though it points at a live element. The end is refused for a single erase, and a reversed range
// is reported against its second iterator.
TEST_F(ListDeathTest, InvalidIterators)
{
    const char *file = "corelib/tools/zvlist.h";
    ZvList<int> list = { 1, 2, 3 };
    ZvList<int> other = { 4, 5 };
    EXPECT_DEATH(list.erase(other.begin()),
                 assertFailure("ZvList::erase", "The specified iterator argument 'it' is invalid", file));
    EXPECT_DEATH(list.erase(list.end()),
                 assertFailure("ZvList::erase", "The specified iterator argument 'it' is invalid", file));
    EXPECT_DEATH(list.erase(list.begin() - 1, list.end()),
                 assertFailure("ZvList::erase", "The specified iterator argument 'afirst' is invalid", file));
    EXPECT_DEATH(list.erase(list.begin(), list.end() + 1),
                 assertFailure("ZvList::erase", "The specified iterator argument 'alast' is invalid", file));
    EXPECT_DEATH(list.erase(list.begin() + 2, list.begin() + 1),
                 assertFailure("ZvList::erase", "The specified iterator argument 'alast' is invalid", file));
}

// The const and non-const overloads of first and last each carry their own check, so both are
// called.
TEST_F(ListDeathTest, EmptyListHasNoEnds)
{
    const char *file = "corelib/tools/zvlist.h";
    ZvList<int> list;
    const ZvList<int> &c = list;
    EXPECT_DEATH(list.first(), assertCondition("!isEmpty()", file));
    EXPECT_DEATH(c.first(), assertCondition("!isEmpty()", file));
    EXPECT_DEATH(list.last(), assertCondition("!isEmpty()", file));
    EXPECT_DEATH(c.last(), assertCondition("!isEmpty()", file));
    EXPECT_DEATH(list.dropFirst(), assertCondition("!isEmpty()", file));
    EXPECT_DEATH(list.dropLast(), assertCondition("!isEmpty()", file));
}

// The slot functions of ZvListData do not detach by themselves; the caller has to hold an unshared
// block first. The copy raises the count to 2, which makes each call trip the assertion.
TEST_F(ListDeathTest, SlotWritesNeedAnUnsharedBlock)
{
    const char *file = "corelib/tools/zvlistdata.cpp";
    ZvList<int> list = { 1, 2 };
    ZvList<int> copy = list;
    ZvListData p{ list.dataPtr() };
    EXPECT_DEATH(p.append(), assertCondition("!d->ref.isShared()", file));
    EXPECT_DEATH(p.prepend(), assertCondition("!d->ref.isShared()", file));
    EXPECT_DEATH(p.insert(1), assertCondition("!d->ref.isShared()", file));
    EXPECT_DEATH(p.remove(0), assertCondition("!d->ref.isShared()", file));
    EXPECT_DEATH(p.remove(0, 1), assertCondition("!d->ref.isShared()", file));
    EXPECT_DEATH(p.realloc(10), assertCondition("!d->ref.isShared()", file));
    // The static block counts as shared too, although its count is -1. The cast only serves to
    // build the argument, and the assertion stops the append.
    ZvListData null{ const_cast<ZvListData::Data *>(sharedNull()) };
    EXPECT_DEATH(null.append(1), assertCondition("!d->ref.isShared()", file));
}

} // namespace
