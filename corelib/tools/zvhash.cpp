#include "zvhash.h"

#include "global/zvenvironment.h"
#include "text/zvstring.h"
#include "zvarraydata.h"
#include "zvsmallblocks_p.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// Chosen once per process: -1 until the first table or an explicit setting.
// Atomic, as the first tables may be made on several threads at once.
std::atomic<int> zvHashSeed { -1 };

// The seed, chosen as 0 by the first caller when nothing chose it before.
int chosenSeed() noexcept
{
    int seed = zvHashSeed.load(std::memory_order_relaxed);
    if (seed == -1 && !zvHashSeed.compare_exchange_strong(seed, 0, std::memory_order_relaxed))
        return seed;
    return seed == -1 ? 0 : seed;
}

// bucketCount = 2^bits + primeDeltas[bits]: a prime (or, from 27 bits on, a
// plain power of two) close to each power of two.
const uchar primeDeltas[] = { 0, 0, 1, 3, 1, 5, 3, 3, 1, 9, 7, 5, 3, 17, 27, 3,
                              1, 29, 3, 21, 7, 17, 15, 9, 43, 35, 15, 0, 0, 0, 0, 0 };

// bucketCount is a signed 32-bit count: 2^30 is the largest usable class.
constexpr int MaximumBits = 30;

inline int primeForNumBits(int numBits) noexcept
{
    return (1 << numBits) + primeDeltas[numBits];
}

// The smallest size class whose bucket count is at least n.
int countBits(int n) noexcept
{
    int numBits = 0;
    for (int bits = n; bits > 1; bits >>= 1)
        ++numBits;
    if (numBits < MaximumBits && primeForNumBits(numBits) < n)
        ++numBits;
    return numBits;
}

} // namespace

uint zvHash(const ZvString &key, uint seed) noexcept
{
    return zvHash(key.unicode(), key.size(), seed);
}

void zvSetGlobalZvHashSeed(int newSeed)
{
    if (zvEnvironmentVariableIsSet("VELA_HASH_SEED"))
        return;
    if (newSeed == -1) {
        zvHashSeed = 0;
        return;
    }
    if (newSeed != 0) {
        std::fputs("zvSetGlobalZvHashSeed: forced seed value is not 0, cannot guarantee that the hashing "
                   "functions will produce a stable value.",
                   stderr);
    }
    zvHashSeed = newSeed & 0x7fffffff;
}

int zvGlobalZvHashSeed() noexcept
{
    return chosenSeed();
}

int VelaPrivate::globalZvHashSeed() noexcept
{
    return zvHashSeed.load(std::memory_order_relaxed);
}

const ZvHashData ZvHashData::shared_null = {
    nullptr, nullptr, ZV_REFCOUNT_INITIALIZE_STATIC, 0, 0, MinimumBits, 0, 0, 0, 1, 0, 0, 0
};

void *ZvHashData::allocateNode(int nodeAlign)
{
    void *ptr = alignedNodes ? zvMallocAligned(size_t(nodeSize), size_t(nodeAlign)) : zvSmallBlockAllocate(size_t(nodeSize));
    ZV_CHECK_PTR(ptr);
    return ptr;
}

void ZvHashData::freeNode(void *node) noexcept
{
    if (alignedNodes)
        zvFreeAligned(node);
    else
        zvSmallBlockFreeSized(node, size_t(nodeSize));
}

ZvHashData *ZvHashData::detach_helper(DuplicateNode duplicateNode, DeleteNode deleteNode, int nodeSize,
                                      int nodeAlign)
{
    // Duplication cannot stop half way (a failed allocation ends the process),
    // so no partial copy ever needs deleteNode.
    ZV_UNUSED(deleteNode);
    ZvHashData *d = static_cast<ZvHashData *>(std::malloc(sizeof(ZvHashData)));
    ZV_CHECK_PTR(d);
    d->endMarker = nullptr;
    d->buckets = nullptr;
    d->ref.store(1);
    d->nodeSize = nodeSize;
    d->sharable = 1;
    d->alignedNodes = nodeAlign > 8;
    d->reserved = 0;

    if (this == &shared_null) {
        d->size = 0;
        d->minimumBits = MinimumBits;
        d->bucketBits = 0;
        d->bucketCount = 0;
        d->bucketReciprocal = 0;
        d->seed = uint(chosenSeed());
        return d;
    }

    d->size = size;
    d->minimumBits = minimumBits;
    d->bucketBits = bucketBits;
    d->bucketCount = bucketCount;
    d->bucketReciprocal = bucketReciprocal;
    d->seed = seed; // a copy hashes like the table it came from
    if (bucketCount) {
        d->buckets = static_cast<Node **>(std::malloc(sizeof(Node *) * size_t(bucketCount)));
        ZV_CHECK_PTR(d->buckets);
        Node *thisEnd = end();
        Node *newEnd = d->end();
        for (int i = 0; i < bucketCount; ++i) {
            Node **nextLink = &d->buckets[i];
            for (Node *oldNode = buckets[i]; oldNode != thisEnd; oldNode = oldNode->next) {
                Node *dup = static_cast<Node *>(d->allocateNode(nodeAlign));
                duplicateNode(oldNode, dup);
                *nextLink = dup;
                nextLink = &dup->next;
            }
            *nextLink = newEnd;
        }
    }
    return d;
}

void ZvHashData::free_helper(DeleteNode deleteNode) noexcept
{
    Node *e = end();
    for (int i = 0; i < bucketCount; ++i) {
        Node *cur = buckets[i];
        while (cur != e) {
            Node *next = cur->next;
            if (deleteNode)
                deleteNode(cur);
            freeNode(cur);
            cur = next;
        }
    }
    std::free(buckets);
    std::free(this);
}

void ZvHashData::rehash(int hint)
{
    if (hint < 0) {
        // A reservation for -hint entries: it also becomes the floor for shrinking.
        hint = countBits(-hint);
        if (hint < MinimumBits)
            hint = MinimumBits;
        minimumBits = short(hint);
        while (hint < MaximumBits && primeForNumBits(hint) < (size >> 1))
            ++hint;
    } else if (hint < MinimumBits) {
        hint = MinimumBits;
    } else if (hint > MaximumBits) {
        hint = MaximumBits;
    }

    if (bucketBits == hint)
        return;

    Node *e = end();
    Node **oldBuckets = buckets;
    const int oldBucketCount = bucketCount;

    const int nb = primeForNumBits(hint);
    buckets = static_cast<Node **>(std::malloc(sizeof(Node *) * size_t(nb)));
    ZV_CHECK_PTR(buckets);
    bucketBits = short(hint);
    bucketCount = nb;
    bucketReciprocal = reciprocalOf(uint(nb));
    for (int i = 0; i < nb; ++i)
        buckets[i] = e;

    // Runs of equal hashes move together and keep their order; each run goes
    // to the end of its new chain.
    for (int i = 0; i < oldBucketCount; ++i) {
        Node *firstNode = oldBuckets[i];
        while (firstNode != e) {
            const uint h = firstNode->hash;
            Node *lastNode = firstNode;
            while (lastNode->next != e && lastNode->next->hash == h)
                lastNode = lastNode->next;
            Node *afterLastNode = lastNode->next;
            Node **beforeFirstNode = &buckets[bucketOf(h)];
            while (*beforeFirstNode != e)
                beforeFirstNode = &(*beforeFirstNode)->next;
            lastNode->next = *beforeFirstNode;
            *beforeFirstNode = firstNode;
            firstNode = afterLastNode;
        }
    }
    std::free(oldBuckets);
}

ZvHashData::Node *ZvHashData::firstNode() const noexcept
{
    Node *e = end();
    for (int i = 0; i < bucketCount; ++i) {
        if (buckets[i] != e)
            return buckets[i];
    }
    return e;
}

ZvHashData::Node *ZvHashData::nextNode(Node *node) noexcept
{
    Node *next = linkOf(node);
    ZV_ASSERT_X(next, "ZvHash", "Iterating beyond end()");
    if (linkOf(next))
        return next;

    // The chain ended at the header: continue with the next non-empty bucket.
    const ZvHashData *d = reinterpret_cast<const ZvHashData *>(next);
    for (int i = int(node->hash % uint(d->bucketCount)) + 1; i < d->bucketCount; ++i) {
        if (d->buckets[i] != next)
            return d->buckets[i];
    }
    return next;
}
