/*
 * Tests ZvMap both as an ordered container and as a red-black tree whose nodes are inspected
 * directly. treeFault walks a tree and names the first broken rule, shapeOf writes its structure
 * as text, and iterator_at makes a mutable iterator without detaching, so erase can be called on a
 * tree that is still shared. Fixed cases cover the cached first node, bounds, copies that share
 * until written, and equal keys. Seeded random runs then repeat operations on a std::map and
 * compare the two. Death tests match the text of the assertions for misuse.
 */
#include "tools/zvmap.h"

#include "text/zvbytearray.h"
#include "text/zvstring.h"

#include "containertesttypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace containertest;

// ---- helpers ----

template <typename K>
struct Key;
template <>
struct Key<int>
{
    static int make(int id) { return id; }
};
template <>
struct Key<ZvByteArray>
{
    // Keys sort as text, so "k10" comes before "k2". The reference map in the random test uses the
    // same key type and therefore follows the same order.
    static ZvByteArray make(int id)
    {
        const std::string s = "k" + std::to_string(id);
        return ZvByteArray(s.c_str(), int(s.size()));
    }
};

// Includes both ends, so range(1, 7) has seven values.
std::vector<int> range(int from, int to)
{
    std::vector<int> out;
    for (int v = from; v <= to; ++v)
        out.push_back(v);
    return out;
}

// Uses const iterators, so looking at a shared map leaves it shared.
template <typename K, typename V>
std::vector<K> keysInOrder(const ZvMap<K, V> &m)
{
    std::vector<K> out;
    for (auto it = m.constBegin(); it != m.constEnd(); ++it)
        out.push_back(it.key());
    return out;
}

// Inserts in the order given. That order decides the shape of the tree, and some tests depend on
// the exact shape.
template <typename V = int>
ZvMap<int, V> mapOf(const std::vector<int> &keys)
{
    ZvMap<int, V> m;
    for (int k : keys)
        m.insert(k, Val<V>::make(k));
    return m;
}

// An iterator of a possibly shared map at a position, without detaching it.
template <typename K, typename V>
typename ZvMap<K, V>::iterator iterator_at(const ZvMap<K, V> &m, size_t pos)
{
    // begin() of a non-const map could detach and return a node of another tree. Walking from
    // constBegin() and wrapping its node pointer keeps the iterator in the block the map shares;
    // pos equal to the size gives the end.
    auto it = m.constBegin();
    for (size_t i = 0; i < pos; ++i)
        ++it;
    return typename ZvMap<K, V>::iterator(it.i);
}

typedef ZvMapNode<int, int> IntNode;

const ZvMapDataBase *sharedNull()
{
    return &ZvMapDataBase::shared_null;
}

// Checks every rule of the tree; returns the first one broken, or "".
template <typename K, typename V>
std::string treeFault(const ZvMap<K, V> &m)
{
    typedef ZvMapNode<K, V> Node;
    const ZvMapDataBase *d = m.dataPtr();
    if (d == sharedNull())
        return m.isEmpty() ? "" : "non-empty shared null";
    // The header stands above the root: its left link is the root, and its own parent word and
    // right link stay zero. It also serves as the end position.
    if (d->header.parentWord != 0 || d->header.right)
        return "header parent or right link set";
    const ZvMapNodeBase *root = d->header.left;
    // An allocated map without elements has its first-node pointer on the header, which makes
    // begin equal to end.
    if (!root)
        return d->size == 0 && d->mostLeftNode == &d->header ? "" : "empty tree with size or first node";
    if (root->parent() != &d->header)
        return "root's parent is not the header";
    if (root->color() != ZvMapNodeBase::Black)
        return "red root";

    int count = 0;
    // -1 until the walk meets its first missing child; that path sets the number of black nodes
    // which every other path has to match.
    int blackHeight = -1;
    std::string fault;
    // Depth-first walk with an explicit stack: (node, black nodes above it).
    std::vector<std::pair<const ZvMapNodeBase *, int>> stack = { { root, 0 } };
    while (!stack.empty() && fault.empty()) {
        auto [n, blacks] = stack.back();
        stack.pop_back();
        ++count;
        if ((n->parentWord & 2) != 0)
            fault = "bit 1 of a parent word set";
        // Black nodes on the path down to and including n. In the tree "2b 1b . . 4r 3b . . 6b 5r
        // . . 7r . ." every missing child is reached with 2.
        const int below = blacks + (n->color() == ZvMapNodeBase::Black ? 1 : 0);
        for (const ZvMapNodeBase *child : { n->left, n->right }) {
            if (!child) {
                if (blackHeight == -1)
                    blackHeight = below;
                else if (blackHeight != below)
                    fault = "unequal black heights";
                continue;
            }
            if (child->parent() != n)
                fault = "child's parent link is wrong";
            if (n->color() == ZvMapNodeBase::Red && child->color() == ZvMapNodeBase::Red)
                fault = "red node with a red child";
            stack.push_back({ child, below });
        }
    }
    // The checks below follow parent and child links step by step, so they run only once those
    // links are known to agree.
    if (!fault.empty())
        return fault;
    if (count != d->size)
        return "size " + std::to_string(d->size) + " but " + std::to_string(count) + " nodes";
    // The true first node is found by going left from the root, independently of the cached
    // pointer it is compared with.
    const ZvMapNodeBase *first = root;
    while (first->left)
        first = first->left;
    if (d->mostLeftNode != first)
        return "mostLeftNode is not the first node";
    // In order, by the parent links, the keys ascend strictly.
    int steps = 0;
    // The step after the last node arrives at the header, which ends the loop. The keys must
    // ascend strictly, so this check does not suit maps that hold equal keys from insertMulti.
    for (const ZvMapNodeBase *n = first; n != &d->header; n = n->nextNode(), ++steps) {
        const ZvMapNodeBase *next = n->nextNode();
        if (next != &d->header && !(static_cast<const Node *>(n)->key < static_cast<const Node *>(next)->key))
            return "keys out of order";
        if (next != &d->header && next->previousNode() != n)
            return "previousNode does not undo nextNode";
    }
    if (steps != d->size)
        return "in-order walk misses nodes";
    return "";
}

// The tree's shape: pre-order keys with colours and null markers.
template <typename V>
std::string shapeOf(const ZvMap<int, V> &m)
{
    std::string out;
    // An empty tree puts a null pointer on the stack and comes out as a single ". ".
    std::vector<const ZvMapNodeBase *> stack = { m.dataPtr()->header.left };
    while (!stack.empty()) {
        const ZvMapNodeBase *n = stack.back();
        stack.pop_back();
        if (!n) {
            out += ". ";
            continue;
        }
        out += std::to_string(static_cast<const ZvMapNode<int, V> *>(n)->key)
            + (n->color() == ZvMapNodeBase::Black ? "b " : "r ");
        // The right child goes on first so that the left one is popped first, which gives node,
        // left, right. With the null markers, two trees get the same text only if keys, colours
        // and structure all agree.
        stack.push_back(n->right);
        stack.push_back(n->left);
    }
    return out;
}

class MapTest : public ElementLifetime
{
};

// ---- tree rules and the first node ----

TEST_F(MapTest, InsertionOrdersKeepTheRedBlackRules)
{
    // Sorted input makes each insertion land at the same edge of the tree, and the zigzag order
    // alternates between low and high keys, so rebalancing is exercised on both sides.
    std::vector<int> ascending = range(1, 7);
    std::vector<int> descending = ascending;
    std::reverse(descending.begin(), descending.end());
    std::vector<int> zigzag = { 50, 1, 99, 2, 98, 3, 97, 4, 96, 5, 95, 25, 75, 12, 87 };
    std::vector<int> shuffled = range(1, 300);
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
    // Nine insertions but only five distinct keys; a repeated key must replace the value without
    // adding a node.
    std::vector<int> withRepeats = { 5, 3, 5, 8, 3, 1, 8, 8, 2 };
    const std::vector<int> *orders[] = { &ascending, &descending, &zigzag, &shuffled, &withRepeats };
    for (const std::vector<int> *order : orders) {
        ZvMap<int, Shared> m;
        std::vector<int> expected;
        for (int k : *order) {
            m.insert(k, Shared(k));
            // Verified after each insertion, so a failure names the key that broke the tree rather
            // than only the final state.
            EXPECT_EQ(treeFault(m), "") << "after inserting " << k;
            expected.push_back(k);
        }
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        EXPECT_EQ(keysInOrder(m), expected) << "iteration ascends whatever the insertion order";
        EXPECT_EQ(m.size(), int(expected.size()));
    }
}

TEST_F(MapTest, FirstNodeIsCachedFromTheFirstInsertion)
{
    ZvMap<int, int> m;
    EXPECT_EQ(m.constBegin(), m.constEnd()) << "the shared null begins at its end";
    // Ascending keys cause rotations above the first node, but key 1 stays the smallest and the
    // cached pointer has to stay on it.
    for (int k = 1; k <= 7; ++k) {
        m.insert(k, k);
        const ZvMapNodeBase *first = m.dataPtr()->mostLeftNode;
        EXPECT_EQ(static_cast<const IntNode *>(first)->key, 1) << "after inserting " << k;
        EXPECT_EQ(m.constBegin().i, first);
    }
    // The new smallest key becomes the left child of the old first node, the one case here where
    // an insertion moves the cache.
    m.insert(0, 0);
    EXPECT_EQ(m.firstKey(), 0);
}

TEST_F(MapTest, RemovingTheFirstNodeMovesTheCache)
{
    // 1..7 ascending: root 2 with children 1 and 4; 4 over 3 and 6; 6 over 5 and 7.
    ZvMap<int, int> m = mapOf(range(1, 7));
    // The removals below rely on this exact structure. In the text, b and r are the colours and a
    // dot is a missing child.
    ASSERT_EQ(shapeOf(m), "2b 1b . . 4r 3b . . 6b 5r . . 7r . . ");
    // 1 is a leaf: the cache moves to its parent 2.
    EXPECT_EQ(m.remove(1), 1);
    EXPECT_EQ(m.dataPtr()->mostLeftNode, m.constFind(2).i);
    // Removes the smallest key each time, so the cache has to move on to the next key through
    // every rebalancing.
    for (int k = 2; k <= 6; ++k) {
        EXPECT_EQ(m.remove(k), 1);
        EXPECT_EQ(treeFault(m), "") << "after removing " << k;
        EXPECT_EQ(m.firstKey(), k + 1);
    }
    EXPECT_EQ(m.remove(7), 1);
    // With no nodes left, the cache falls back to the header of the map's own block, so begin()
    // and end() still meet.
    EXPECT_EQ(m.dataPtr()->mostLeftNode, &m.dataPtr()->header);
    EXPECT_EQ(m.begin(), m.end());
    EXPECT_EQ(treeFault(m), "");

    // A first node with a right child hands the cache to that child.
    ZvMap<int, int> r = mapOf({ 10, 5, 20, 7 }); // 5 is first, 7 its right child
    ASSERT_EQ(shapeOf(r), "10b 5b . 7r . . 20b . . ");
    r.remove(5);
    EXPECT_EQ(r.firstKey(), 7);
    EXPECT_EQ(treeFault(r), "");
}

TEST_F(MapTest, SteppingOffBothEnds)
{
    ZvMap<int, int> m = mapOf({ 4, 2, 6, 1, 3, 5, 7 });
    const ZvMapDataBase *d = m.dataPtr();
    const ZvMapNodeBase *first = d->mostLeftNode;
    // Stepping back from the end starts at the header. Its left link is the root, so the node
    // before it is the one with the largest key.
    const ZvMapNodeBase *last = (--m.constEnd()).i;
    // The two ends differ: there is nothing before the first node, while the step after the last
    // one gives the header.
    EXPECT_EQ(first->previousNode(), nullptr);
    EXPECT_EQ(last->nextNode(), &d->header);
    EXPECT_EQ(static_cast<const IntNode *>(last)->key, 7);
    std::vector<int> backwards;
    // Decrements before reading, because the end has no key, and stops at the first node without
    // stepping off it.
    for (auto it = m.constEnd(); it != m.constBegin();)
        backwards.push_back((--it).key());
    EXPECT_EQ(backwards, (std::vector<int>{ 7, 6, 5, 4, 3, 2, 1 }));
}

// ---- lookups ----

TEST_F(MapTest, LowerAndUpperBounds)
{
    const ZvMap<int, int> m = mapOf({ 10, 20, 30 });
    struct Case
    {
        int key;
        int lower; // -1: end
        int upper;
    };
    // The bounds differ only for a key that is present: 10 gives 10 and 20, whereas 15 gives 20
    // for both. No key is negative, so -1 is free to stand for the end.
    const Case cases[] = { { 5, 10, 10 }, { 10, 10, 20 }, { 15, 20, 20 }, { 30, 30, -1 }, { 31, -1, -1 } };
    for (const Case &c : cases) {
        // The result is compared with the end before key() is read, as the end position is the
        // header and holds no key.
        auto lb = m.lowerBound(c.key);
        auto ub = m.upperBound(c.key);
        EXPECT_EQ(lb == m.constEnd() ? -1 : lb.key(), c.lower) << c.key;
        EXPECT_EQ(ub == m.constEnd() ? -1 : ub.key(), c.upper) << c.key;
    }
    const ZvMap<int, int> empty;
    EXPECT_EQ(empty.lowerBound(1), empty.constEnd());
    EXPECT_EQ(empty.upperBound(1), empty.constEnd());
}

TEST_F(MapTest, InsertValueContainsTakeAndIndex)
{
    ZvMap<ZvByteArray, Shared> m;
    m.insert(ZvByteArray("b"), Shared(2));
    m.insert(ZvByteArray("a"), Shared(1));
    // Inserting an existing key replaces its value and returns the iterator to the node already
    // there.
    auto it = m.insert(ZvByteArray("b"), Shared(20));
    EXPECT_EQ(it.key(), ZvByteArray("b"));
    EXPECT_EQ(m.size(), 2) << "an existing key keeps its node";
    EXPECT_EQ(m.value(ZvByteArray("b")).value(), 20);
    EXPECT_EQ(m.value(ZvByteArray("z"), Shared(9)).value(), 9);
    EXPECT_TRUE(m.contains(ZvByteArray("a")));
    EXPECT_FALSE(m.contains(ZvByteArray("c")));

    m[ZvByteArray("c")] = Shared(3);
    EXPECT_EQ(m[ZvByteArray("c")].value(), 3);
    const ZvMap<ZvByteArray, Shared> &c = m;
    // The const operator[] returns a default value for a missing key and inserts nothing, so the
    // size stays at 3. The non-const one used above for "c" creates the entry.
    EXPECT_EQ(c[ZvByteArray("d")].value(), 0);
    EXPECT_EQ(m.size(), 3);

    EXPECT_EQ(m.first().value(), 1);
    EXPECT_EQ(m.last().value(), 3);
    EXPECT_EQ(c.firstKey(), ZvByteArray("a"));
    EXPECT_EQ(c.lastKey(), ZvByteArray("c"));
    EXPECT_EQ(m.keys(), ZvList<ZvByteArray>({ ZvByteArray("a"), ZvByteArray("b"), ZvByteArray("c") }));
    EXPECT_EQ(m.values().size(), 3);

    EXPECT_EQ(m.take(ZvByteArray("b")).value(), 20);
    // The key is gone after the first take, so the second returns a default Shared, whose value is
    // 0.
    EXPECT_EQ(m.take(ZvByteArray("b")).value(), 0);
    EXPECT_EQ(m.find(ZvByteArray("b")), m.end());
    m.find(ZvByteArray("a")).value() = Shared(10);
    EXPECT_EQ(c.constFind(ZvByteArray("a")).value().value(), 10);
    int sum = 0;
    for (const Shared &v : c) // range-for yields the values
        sum += v.value();
    // "b" was taken and "a" changed to 10, which leaves 10 + 3.
    EXPECT_EQ(sum, 13);
    EXPECT_EQ(treeFault(m), "");
}

TEST_F(MapTest, RemovingByAKeyThatLivesInTheNode)
{
    ZvMap<ZvByteArray, int> m;
    for (const char *k : { "x", "y", "z" })
        m.insert(ZvByteArray(k), 0);
    // The argument is a reference to the key stored in the node that remove destroys. It may no
    // longer be read once that node is gone.
    EXPECT_EQ(m.remove(m.firstKey()), 1);
    EXPECT_EQ(m.remove(m.constBegin().key()), 1);
    EXPECT_EQ(keysInOrder(m), std::vector<ZvByteArray>{ ZvByteArray("z") });
}

// ---- sharing ----

TEST_F(MapTest, CopiesShareUntilWrittenAndKeepTheShape)
{
    ZvMap<int, Shared> a = mapOf<Shared>(range(1, 20));
    const std::string shape = shapeOf(a);
    ZvMap<int, Shared> b = a;
    EXPECT_EQ(b.dataPtr(), a.dataPtr());
    // One tree with two users; the insert below has to copy it for b and leave a as the only
    // owner.
    EXPECT_EQ(a.dataPtr()->ref.load(), 2);
    b.insert(100, Shared(100));
    EXPECT_NE(b.dataPtr(), a.dataPtr());
    EXPECT_EQ(keysInOrder(a), range(1, 20)) << "the first map is unchanged";
    EXPECT_EQ(shapeOf(a), shape);
    ZvMap<int, Shared> c = a;
    // Copying node by node keeps structure and colours. Inserting the keys again in order could
    // give a valid tree of another shape, so the text comparison is stricter than treeFault.
    c.detach();
    EXPECT_EQ(shapeOf(c), shape) << "a detached copy has its source's shape and colours";
    EXPECT_EQ(treeFault(c), "");
    EXPECT_TRUE(c == a);
    c[3] = Shared(30);
    EXPECT_FALSE(c == a);

    ZvMap<int, Shared> moved = std::move(c);
    // Moving hands the tree over and leaves the source on the static empty block.
    EXPECT_EQ(c.dataPtr(), sharedNull());
    EXPECT_EQ(moved.value(3).value(), 30);
    ZvMap<int, Shared> &self = moved;
    moved = self;
    EXPECT_EQ(moved.size(), 20);
    moved.clear();
    EXPECT_EQ(moved.dataPtr(), sharedNull());
}

TEST_F(MapTest, RemoveOfAnAbsentKeyStillDetaches)
{
    ZvMap<int, int> a = mapOf({ 1, 2, 3 });
    ZvMap<int, int> b = a;
    // The map detaches before it looks for the key, so even a failed removal costs a full copy.
    // Both maps then own a tree each, which the isDetached checks confirm.
    EXPECT_EQ(b.remove(9), 0);
    EXPECT_NE(b.dataPtr(), a.dataPtr());
    EXPECT_TRUE(a.isDetached());
    EXPECT_TRUE(b.isDetached());
    EXPECT_EQ(keysInOrder(b), range(1, 3));
}

TEST_F(MapTest, EraseOnASharedMapRemovesTheSameElement)
{
    const std::vector<int> keys = { 8, 3, 12, 1, 5, 10, 14, 4, 7, 9 };
    // Stays alive for the whole loop, so every m starts out sharing this tree until it detaches.
    const ZvMap<int, Shared> source = mapOf<Shared>(keys);
    const std::vector<int> order = keysInOrder(source);
    for (size_t pos = 0; pos < order.size(); ++pos) {
        for (bool shared : { false, true }) {
            ZvMap<int, Shared> m = source;
            if (!shared)
                m.detach();
            // When m is still shared, the iterator points into the common tree. erase has to
            // detach, find the same element in the new tree and return the successor there, not in
            // the old one.
            auto it = iterator_at(m, pos);
            auto next = m.erase(it);
            std::vector<int> expected = order;
            expected.erase(expected.begin() + long(pos));
            EXPECT_EQ(keysInOrder(m), expected) << "position " << pos << (shared ? ", shared" : "");
            if (pos + 1 < order.size())
                EXPECT_EQ(next.key(), order[pos + 1]);
            else
                EXPECT_EQ(next, m.end());
            EXPECT_EQ(treeFault(m), "");
            EXPECT_EQ(keysInOrder(source), order) << "the other sharer keeps all its elements";
        }
    }
    ZvMap<int, int> m = mapOf({ 1 });
    ZvMap<int, int> copy = m;
    // The end position is the address of the header. A call to m.end() could detach first, so the
    // iterator is built by hand to keep both maps on one tree.
    ZvMap<int, int>::iterator end(const_cast<ZvMapNodeBase *>(&m.dataPtr()->header));
    EXPECT_EQ(m.erase(end), end) << "erasing the end";
    EXPECT_EQ(m.dataPtr(), copy.dataPtr()) << "does not detach";
}

TEST_F(MapTest, OverAlignedNodes)
{
    ZvMap<int, Wide> m;
    // 11 and 64 have no common factor, so k * 11 % 64 reaches each key from 0 to 63 exactly once,
    // in scattered order.
    for (int k = 0; k < 64; ++k)
        m.insert((k * 11) % 64, Wide(k));
    // Reads the address of the value inside its node: the node allocation has to respect the
    // 32-byte alignment, not only the type's own declaration.
    for (auto it = m.constBegin(); it != m.constEnd(); ++it)
        EXPECT_EQ(reinterpret_cast<zvuintptr>(&it.value()) % 32, 0u);
    ZvMap<int, Wide> copy = m;
    copy.insert(100, Wide(1));
    for (int k = 0; k < 64; k += 3) {
        EXPECT_EQ(m.remove(k), 1);
        // Removes the key after k, with 0 standing in for 64 when k is 63. The two maps thus lose
        // different keys, and each key is still present when it is looked up.
        copy.erase(copy.find(k + 1 < 64 ? k + 1 : 0));
    }
    EXPECT_EQ(treeFault(m), "");
    EXPECT_EQ(treeFault(copy), "");
}

// ---- against std::map ----

template <typename K, typename V>
struct Config
{
    // Bundles key and value type, because a typed test suite takes a single type parameter per
    // run.
    typedef K KeyType;
    typedef V ValueType;
};

template <typename C>
class MapDifferential : public MapTest
{
};
typedef ::testing::Types<Config<int, Shared>, Config<ZvByteArray, int>, Config<int, Wide>> DifferentialConfigs;
TYPED_TEST_SUITE(MapDifferential, DifferentialConfigs);

TYPED_TEST(MapDifferential, RandomOperations)
{
    typedef typename TypeParam::KeyType K;
    typedef typename TypeParam::ValueType V;
    // Holds plain integers whatever V is; Val<V> converts on the way in and out.
    typedef std::map<K, int> Reference;

    for (unsigned seed : { 11u, 12u, 13u }) {
        std::mt19937 rng(seed);
        ZvMap<K, V> m;
        Reference ref;
        // An earlier state that shares its tree with m until one of them is written. Comparing it
        // later shows whether a write to m leaked into the shared nodes.
        ZvMap<K, V> snapshot;
        Reference snapshotRef;

        // Walks both maps in step, so order is compared as well as content. Equal sizes alone
        // would not reveal a wrong key or value.
        auto sameContents = [](const ZvMap<K, V> &map, const Reference &r) {
            if (map.size() != int(r.size()))
                return false;
            auto it = map.constBegin();
            for (const auto &[k, v] : r) {
                if (it == map.constEnd() || !(it.key() == k) || Val<V>::value(it.value()) != v)
                    return false;
                ++it;
            }
            return it == map.constEnd();
        };

        for (int step = 0; step < 5000; ++step) {
            // Selects how the 55 writing draws out of 100 are split: 45 to insert and 10 to
            // operator[] in one phase, 20 and 35 in the next. The phase changes every 600 steps.
            const bool growing = (step / 600) % 2 == 0;
            // The range widens in stages, 50, 170, 290, 410 and 530 keys, so early steps hit
            // existing keys often and later ones build larger trees.
            const int keyRange = 50 + (step / 1200) * 120;
            const K key = Key<K>::make(int(rng() % unsigned(keyRange)));
            const int value = int(rng() % 1000);
            const unsigned op = rng() % 100;
            if (op < (growing ? 45u : 20u)) {
                m.insert(key, Val<V>::make(value));
                ref[key] = value;
            } else if (op < 55) {
                m[key] = Val<V>::make(value);
                ref[key] = value;
            } else if (op < 72) {
                ASSERT_EQ(m.remove(key), int(ref.erase(key))) << "step " << step;
            } else if (op < 82) {
                auto r = ref.find(key);
                // A missing key must yield the default value, which converts to 0. The reference
                // entry is looked up first and erased only after the comparison has used it.
                ASSERT_EQ(Val<V>::value(m.take(key)), r == ref.end() ? 0 : r->second) << "step " << step;
                if (r != ref.end())
                    ref.erase(r);
            } else if (op < 94) {
                // There is no position to choose in an empty map, and the remainder by ref.size()
                // below would divide by zero.
                if (m.isEmpty())
                    continue;
                // About half of the erases run while snapshot still shares the tree, which takes
                // them through the detaching path.
                if (rng() % 2) {
                    snapshot = m; // erase on a shared map
                    snapshotRef = ref;
                }
                const size_t pos = rng() % ref.size();
                auto r = ref.begin();
                std::advance(r, long(pos));
                // Both maps hold the same ordered keys, so one position names the same element in
                // each. The iterator again comes from the shared tree without detaching it.
                auto next = m.erase(iterator_at(m, pos));
                auto refNext = ref.erase(r);
                if (refNext == ref.end())
                    ASSERT_TRUE(next == m.end()) << "step " << step;
                else
                    ASSERT_TRUE(next.key() == refNext->first) << "step " << step;
            } else if (op < 98) {
                snapshot = m;
                snapshotRef = ref;
            } else if (rng() % 4 == 0) {
                m.clear();
                ref.clear();
            }
            // The structure is verified after every operation that gets here, the full contents
            // only every 25th step, since that comparison walks all entries.
            const std::string fault = treeFault(m);
            ASSERT_EQ(fault, "") << "step " << step;
            if (step % 25 == 0) {
                ASSERT_TRUE(sameContents(m, ref)) << "step " << step;
                ASSERT_TRUE(sameContents(snapshot, snapshotRef)) << "step " << step;
                ASSERT_EQ(treeFault(snapshot), "") << "step " << step;
            }
        }
        ASSERT_TRUE(sameContents(m, ref));
    }
}

// Byte array keys are ordered first by the eight-byte word their nodes keep:
// keys around that length, sharing it, with zeros (also right after a shorter
// key's end) and bytes above 0x7f, against std::map's order of the same bytes.
TEST(MapByteArrayKeys, PrefixWordKeepsTheOrder)
{
    // Includes a zero byte and bytes above 0x7f. std::string compares char as unsigned, so the map
    // has to put 0x80 and 0xff after the letters.
    const char alphabet[] = { '\0', 'a', 'b', char(0x80), char(0xff) };
    for (unsigned seed : { 1u, 2u, 3u, 4u }) {
        std::mt19937 rng(seed);
        const auto randomKey = [&] {
            // Mostly one shared seven-byte start, so that many words agree.
            std::string s = rng() % 3 ? std::string("prefix_").substr(0, rng() % 8) : std::string();
            // Adds zero to six bytes after a start of at most seven, so lengths run from 0 to 13
            // and fall on both sides of eight.
            for (int n = int(rng() % 7); n > 0; --n)
                s += alphabet[rng() % 5];
            return s;
        };
        ZvMap<ZvByteArray, int> m;
        const ZvMap<ZvByteArray, int> &view = m; // lookups that do not detach
        std::map<std::string, int> ref;
        for (int step = 0; step < 3000; ++step) {
            const std::string key = randomKey();
            // The length is passed explicitly, because a key may contain zero bytes and would
            // otherwise be cut at the first one.
            const ZvByteArray bytes(key.data(), int(key.size()));
            // Two of five draws insert, one removes and two compare lookups, so the lookups meet
            // keys that are present as well as absent.
            switch (rng() % 5) {
            case 0:
            case 1:
                m.insert(bytes, step);
                ref[key] = step;
                break;
            case 2:
                ASSERT_EQ(m.remove(bytes), int(ref.erase(key))) << "step " << step;
                break;
            default: {
                const auto lower = ref.lower_bound(key);
                const auto upper = ref.upper_bound(key);
                ASSERT_EQ(view.contains(bytes), ref.count(key) == 1) << "step " << step;
                ASSERT_EQ(view.lowerBound(bytes) == view.constEnd(), lower == ref.end()) << "step " << step;
                // The end of the reference has no key to compare; the line above has already
                // verified that both maps reach their end together.
                if (lower != ref.end()) {
                    ASSERT_EQ(view.lowerBound(bytes).key(), ZvByteArray(lower->first.data(), int(lower->first.size())));
                }
                ASSERT_EQ(view.upperBound(bytes) == view.constEnd(), upper == ref.end()) << "step " << step;
                if (upper != ref.end()) {
                    ASSERT_EQ(view.upperBound(bytes).key(), ZvByteArray(upper->first.data(), int(upper->first.size())));
                }
                break;
            }
            }
        }
        // Equal sizes are asserted first, so the walk below cannot run past the end of m.
        ASSERT_EQ(m.size(), int(ref.size()));
        auto it = m.constBegin();
        for (const auto &[key, value] : ref) {
            ASSERT_EQ(it.key(), ZvByteArray(key.data(), int(key.size())));
            ASSERT_EQ(it.value(), value);
            ++it;
        }
    }
}

// ---- misuse ----

// A key whose order can be broken after the fact: everything compares less.
struct FlakyKey
{
    int v;
    // Static, so that it also affects the copies of the keys that a detach makes.
    static inline bool broken = false;
    // Two keys count as equal when neither is less than the other. Once broken is set, both
    // directions are true and no stored key can be recognised as the one searched for.
    bool operator<(const FlakyKey &o) const { return broken || v < o.v; }
};

using MapDeathTest = ::testing::Test;

TEST(MapStringKeys, OrderedByUnitComparison)
{
    ZvMap<ZvString, int> map;
    const char16_t *keys[] = { u"b", u"\u00e9", u"B", u"a", u"", u"ab" };
    int value = 0;
    for (const char16_t *key : keys)
        map.insert(ZvString::fromUtf16(key), value++);
    std::vector<std::u16string> order;
    // Builds each string from pointer and size rather than relying on a terminator.
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        order.emplace_back(reinterpret_cast<const char16_t *>(it.key().constData()), size_t(it.key().size()));
    const std::vector<std::u16string> expected = { u"", u"B", u"a", u"ab", u"b", u"\u00e9" };
    EXPECT_EQ(order, expected);
    EXPECT_EQ(map.value(ZvString::fromUtf16(u"\u00e9")), 1);
}

TEST_F(MapDeathTest, ForeignIteratorsAndLostKeys)
{
    const char *file = "corelib/tools/zvmap.h";
    ZvMap<int, int> m = mapOf({ 1, 2, 3 });
    ZvMap<int, int> other = mapOf({ 1, 2, 3 });
    // The other map has the same keys, yet its iterator is refused: what counts is the tree the
    // node belongs to, not its key.
    EXPECT_DEATH(m.erase(other.find(2)),
                 assertFailure("ZvMap::erase", "The specified iterator argument 'it' is invalid", file));

    ZvMap<FlakyKey, int> flaky;
    for (int k = 0; k < 5; ++k)
        flaky.insert({ k }, k);
    // Keeps the tree shared, which forces erase to detach and search the new tree for the key. On
    // an unshared map the iterator's node could be used without that search.
    ZvMap<FlakyKey, int> sharer = flaky;
    // The statement runs in a child process, so setting broken there leaves the keys in the test
    // process in order.
    EXPECT_DEATH(
        {
            FlakyKey::broken = true;
            flaky.erase(iterator_at(flaky, 2));
        },
        assertFailure("ZvMap::erase", "Unable to locate same key in erase after detach.", file));
    ZvMap<int, int> empty;
    EXPECT_DEATH(empty.firstKey(), assertCondition("!isEmpty()", file));
    EXPECT_DEATH(empty.last(), assertCondition("!isEmpty()", file));
}

} // namespace

// The multi-insert puts a new entry before the entries with an equal key:
// equal keys iterate newest first, the other keys stay in order.
TEST(MapMultiInsertTest, EqualKeysNewestFirst)
{
    ZvMap<ZvByteArray, int> m;
    m.insertMulti("b", 1);
    m.insertMulti("a", 2);
    m.insertMulti("b", 3);
    m.insertMulti("ab", 4);
    m.insertMulti("b", 5);
    const ZvMap<ZvByteArray, int> shared = m; // a copy keeps its own entries
    // Detaches m from the copy taken above, so m ends with six entries and the copy keeps its
    // five.
    m.insertMulti("a", 6);
    std::vector<std::pair<std::string, int>> seen;
    for (auto it = m.constBegin(); it != m.constEnd(); ++it)
        seen.emplace_back(std::string(it.key().constData(), size_t(it.key().size())), it.value());
    const std::vector<std::pair<std::string, int>> expected = { { "a", 6 }, { "a", 2 }, { "ab", 4 },
                                                                { "b", 5 }, { "b", 3 }, { "b", 1 } };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(m.size(), 6);
    EXPECT_EQ(shared.size(), 5);
    EXPECT_EQ(m.value("b"), 5); // a look-up finds the newest
    // remove takes out every entry with the key and returns how many there were.
    EXPECT_EQ(m.remove("b"), 3);

    // Many equal keys among others keep the tree valid and the order.
    ZvMap<int, int> big;
    // Seven keys with 285 or 286 entries each, so long runs of equal keys are spread over many
    // levels of the tree. Values rise with i, which makes the newest entry of a key the largest.
    for (int i = 0; i < 2000; ++i)
        big.insertMulti(i % 7, i);
    // Lower than any key in the map, so the first entry takes the branch for a new key and
    // previousValue is not compared until it has been set.
    int previousKey = -1;
    int previousValue = 0;
    for (auto it = big.constBegin(); it != big.constEnd(); ++it) {
        if (it.key() == previousKey)
            EXPECT_LT(it.value(), previousValue);
        else
            EXPECT_GT(it.key(), previousKey);
        previousKey = it.key();
        previousValue = it.value();
    }
    EXPECT_EQ(big.size(), 2000);
}
