/*
 * Keeps a red-black tree balanced through bare node links, without knowing keys or values. The
 * header stands for the end position: its left link is the root, and the root's parent is the
 * header, which spares most steps a special case. ZvMap finds the place for a key, createNode
 * links and balances zeroed memory there, and only then are key and value constructed; removal
 * runs the other way round, with freeNodeAndRebalance last. Each change must keep size and the
 * cached mostLeftNode right.
 */
#include "zvmap.h"

#include "zvarraydata.h"
#include "zvsmallblocks_p.h"

#include <cstdlib>
#include <cstring>

namespace {

// Nodes up to this alignment come from plain malloc, which already gives it.
constexpr int PlainAlignment = 16;

// The alignment is the only record of which allocator a node came from, so it must be the one
// given to createNode.
void freeNodeMemory(ZvMapNodeBase *node, int alignment) noexcept
{
    if (alignment > PlainAlignment)
        zvFreeAligned(node);
    else
        zvSmallBlockFree(node);
}

} // namespace

const ZvMapDataBase ZvMapDataBase::shared_null = { ZV_REFCOUNT_INITIALIZE_STATIC, 0, { 0, nullptr, nullptr }, nullptr };

const ZvMapNodeBase *ZvMapNodeBase::nextNode() const noexcept
{
    const ZvMapNodeBase *n = this;
    if (n->right) {
        n = n->right;
        while (n->left)
            n = n->left;
    } else {
        // The header ends the climb from the last node: its right link is null.
        const ZvMapNodeBase *y = n->parent();
        while (y && n == y->right) {
            n = y;
            y = n->parent();
        }
        n = y;
    }
    return n;
}

// From the header this gives the last node, because the header's left link is the root; that is
// how --end() works. From the first node it gives null.
const ZvMapNodeBase *ZvMapNodeBase::previousNode() const noexcept
{
    const ZvMapNodeBase *n = this;
    if (n->left) {
        n = n->left;
        while (n->right)
            n = n->right;
    } else {
        // Climbing from the first node passes the header, whose parent is null.
        const ZvMapNodeBase *y = n->parent();
        while (y && n == y->left) {
            n = y;
            y = n->parent();
        }
        n = y;
    }
    return n;
}

// Needs a right child. With x = 1, its right child 3 and 3's left child 2, node 3 moves up, 1 goes
// to its left and 2 becomes 1's right child, so the order 1, 2, 3 holds. setParent leaves the
// colours alone.
void ZvMapDataBase::rotateLeft(ZvMapNodeBase *x) noexcept
{
    ZvMapNodeBase *&root = header.left;
    ZvMapNodeBase *y = x->right;
    x->right = y->left;
    if (y->left)
        y->left->setParent(x);
    y->setParent(x->parent());
    if (x == root)
        root = y;
    else if (x == x->parent()->left)
        x->parent()->left = y;
    else
        x->parent()->right = y;
    y->left = x;
    x->setParent(y);
}

void ZvMapDataBase::rotateRight(ZvMapNodeBase *x) noexcept
{
    ZvMapNodeBase *&root = header.left;
    ZvMapNodeBase *y = x->left;
    x->left = y->right;
    if (y->right)
        y->right->setParent(x);
    y->setParent(x->parent());
    if (x == root)
        root = y;
    else if (x == x->parent()->right)
        x->parent()->right = y;
    else
        x->parent()->left = y;
    y->right = x;
    x->setParent(y);
}

void ZvMapDataBase::rebalance(ZvMapNodeBase *x) noexcept
{
    ZvMapNodeBase *&root = header.left;
    x->setColor(ZvMapNodeBase::Red);
    // The root test has to come first: the header's parent word is 0, which reads as Red, so the
    // loop would otherwise climb past the root. A red parent is never the root, so the grandparent
    // is a real node.
    while (x != root && x->parent()->color() == ZvMapNodeBase::Red) {
        ZvMapNodeBase *grandparent = x->parent()->parent();
        if (x->parent() == grandparent->left) {
            ZvMapNodeBase *uncle = grandparent->right;
            // Recolouring keeps the black count of every path but may leave the grandparent red
            // under a red parent, so the loop goes on from there. A null uncle counts as black.
            if (uncle && uncle->color() == ZvMapNodeBase::Red) {
                x->parent()->setColor(ZvMapNodeBase::Black);
                uncle->setColor(ZvMapNodeBase::Black);
                grandparent->setColor(ZvMapNodeBase::Red);
                x = grandparent;
            } else {
                if (x == x->parent()->right) {
                    x = x->parent();
                    rotateLeft(x);
                }
                x->parent()->setColor(ZvMapNodeBase::Black);
                x->parent()->parent()->setColor(ZvMapNodeBase::Red);
                rotateRight(x->parent()->parent());
            }
        } else {
            ZvMapNodeBase *uncle = grandparent->left;
            if (uncle && uncle->color() == ZvMapNodeBase::Red) {
                x->parent()->setColor(ZvMapNodeBase::Black);
                uncle->setColor(ZvMapNodeBase::Black);
                grandparent->setColor(ZvMapNodeBase::Red);
                x = grandparent;
            } else {
                // An inner child is first turned into an outer one, since the rotation below would
                // only move the red pair to the other side.
                if (x == x->parent()->left) {
                    x = x->parent();
                    rotateRight(x);
                }
                // Inserting 1, 2, 3 in turn ends here for 3: 2 becomes black, 1 red, and the left
                // rotation makes 2 the root over two red nodes.
                x->parent()->setColor(ZvMapNodeBase::Black);
                x->parent()->parent()->setColor(ZvMapNodeBase::Red);
                rotateLeft(x->parent()->parent());
            }
        }
    }
    root->setColor(ZvMapNodeBase::Black);
}

void ZvMapDataBase::freeNodeAndRebalance(ZvMapNodeBase *z, int alignment) noexcept
{
    ZvMapNodeBase *&root = header.left;
    ZvMapNodeBase *y = z;
    ZvMapNodeBase *x;
    ZvMapNodeBase *xParent;
    if (!y->left) {
        x = y->right;
        // The first node has no left child, so the cache can only change in this branch. Removing
        // the sole node sets it to the header, which makes begin() equal end().
        if (y == mostLeftNode) {
            // A right child of the first node has no left child of its own.
            mostLeftNode = x ? x : y->parent();
        }
    } else if (!y->right) {
        x = y->left;
    } else {
        y = y->right;
        while (y->left)
            y = y->left;
        x = y->right;
    }

    // Relinking keeps iterators to the other nodes valid. ZvMap::erase relies on this: it has
    // already stepped to y when it deletes z.
    if (y != z) {
        // The successor y takes z's place; nodes are relinked, never their contents moved.
        z->left->setParent(y);
        y->left = z->left;
        // x may be null and so cannot tell its own parent; xParent records it. If y is z's direct
        // right child, y keeps x and is that parent.
        if (y != z->right) {
            xParent = y->parent();
            if (x)
                x->setParent(y->parent());
            y->parent()->left = x;
            y->right = z->right;
            z->right->setParent(y);
        } else {
            xParent = y;
        }
        if (root == z)
            root = y;
        else if (z->parent()->left == z)
            z->parent()->left = y;
        else
            z->parent()->right = y;
        y->setParent(z->parent());
        // y takes over z's colour, so nothing changes at z's old position; the colour lost is the
        // one y had.
        const ZvMapNodeBase::Color c = y->color();
        y->setColor(z->color());
        z->setColor(c);
        y = z; // y now stands for the removed position and carries its colour
    } else {
        xParent = y->parent();
        if (x)
            x->setParent(y->parent());
        if (root == z)
            root = x;
        else if (z->parent()->left == z)
            z->parent()->left = x;
        else
            z->parent()->right = x;
    }

    // Losing a red node leaves the black counts intact. Losing a black one leaves the paths
    // through x one black short, which the loop repairs or passes upwards. In an emptied tree x
    // and root are both null and the loop does not start.
    if (y->color() != ZvMapNodeBase::Red) {
        while (x != root && (!x || x->color() == ZvMapNodeBase::Black)) {
            if (x == xParent->left) {
                ZvMapNodeBase *w = xParent->right;
                // The sibling w is not null, since its side must match the black node lost on x's
                // side. A red w is rotated up so that the cases below start from a black sibling.
                if (w->color() == ZvMapNodeBase::Red) {
                    w->setColor(ZvMapNodeBase::Black);
                    xParent->setColor(ZvMapNodeBase::Red);
                    rotateLeft(xParent);
                    w = xParent->right;
                }
                // Making w red leaves both sides equally short, so the shortage moves up to the
                // parent. If that is red, the loop stops and the parent is blackened at the end.
                if ((!w->left || w->left->color() == ZvMapNodeBase::Black)
                    && (!w->right || w->right->color() == ZvMapNodeBase::Black)) {
                    w->setColor(ZvMapNodeBase::Red);
                    x = xParent;
                    xParent = xParent->parent();
                } else {
                    if (!w->right || w->right->color() == ZvMapNodeBase::Black) {
                        if (w->left)
                            w->left->setColor(ZvMapNodeBase::Black);
                        w->setColor(ZvMapNodeBase::Red);
                        rotateRight(w);
                        w = xParent->right;
                    }
                    // Removing 1 from a black 2 with black children 1 and 3, where 3 has a red
                    // right child 4, comes here: 4 turns black and the rotation puts 3 over 2 and
                    // 4, all black. No shortage is left, hence the break.
                    w->setColor(xParent->color());
                    xParent->setColor(ZvMapNodeBase::Black);
                    if (w->right)
                        w->right->setColor(ZvMapNodeBase::Black);
                    rotateLeft(xParent);
                    break;
                }
            } else {
                ZvMapNodeBase *w = xParent->left;
                // Mirror image of the branch above, with left and right exchanged.
                if (w->color() == ZvMapNodeBase::Red) {
                    w->setColor(ZvMapNodeBase::Black);
                    xParent->setColor(ZvMapNodeBase::Red);
                    rotateRight(xParent);
                    w = xParent->left;
                }
                if ((!w->right || w->right->color() == ZvMapNodeBase::Black)
                    && (!w->left || w->left->color() == ZvMapNodeBase::Black)) {
                    w->setColor(ZvMapNodeBase::Red);
                    x = xParent;
                    xParent = xParent->parent();
                } else {
                    if (!w->left || w->left->color() == ZvMapNodeBase::Black) {
                        if (w->right)
                            w->right->setColor(ZvMapNodeBase::Black);
                        w->setColor(ZvMapNodeBase::Red);
                        rotateLeft(w);
                        w = xParent->left;
                    }
                    w->setColor(xParent->color());
                    xParent->setColor(ZvMapNodeBase::Black);
                    if (w->left)
                        w->left->setColor(ZvMapNodeBase::Black);
                    rotateRight(xParent);
                    break;
                }
            }
        }
        if (x)
            x->setColor(ZvMapNodeBase::Black);
    }
    freeNodeMemory(z, alignment);
    --size;
}

// Needed after ZvMap copies a tree, because nodes created without a parent do not update the
// cache. An empty tree yields the header.
void ZvMapDataBase::recalcMostLeftNode() noexcept
{
    mostLeftNode = &header;
    while (mostLeftNode->left)
        mostLeftNode = mostLeftNode->left;
}

ZvMapNodeBase *ZvMapDataBase::createNode(int alloc, int alignment, ZvMapNodeBase *parent, bool left)
{
    void *memory = alignment > PlainAlignment ? zvMallocAligned(size_t(alloc), size_t(alignment))
                                              : zvSmallBlockAllocate(size_t(alloc));
    ZV_CHECK_PTR(memory);
    // Zeroed links make the node a red leaf, as Red is 0.
    std::memset(memory, 0, size_t(alloc));
    ZvMapNodeBase *node = static_cast<ZvMapNodeBase *>(memory);
    ++size;
    // Without a parent the node is counted but not linked; copyTree then sets its links and colour
    // itself.
    if (parent) {
        // In an empty tree the parent is the header, which is also mostLeftNode, so the new node
        // becomes both root and first node.
        if (left) {
            parent->left = node;
            if (parent == mostLeftNode)
                mostLeftNode = node;
        } else {
            parent->right = node;
        }
        node->setParent(parent);
        rebalance(node);
    }
    return node;
}

// Frees children before their parent, whose links are still read. It runs no destructors and needs
// a root that is not null.
void ZvMapDataBase::freeTree(ZvMapNodeBase *root, int alignment) noexcept
{
    if (root->left)
        freeTree(root->left, alignment);
    if (root->right)
        freeTree(root->right, alignment);
    freeNodeMemory(root, alignment);
}

ZvMapDataBase *ZvMapDataBase::createData()
{
    ZvMapDataBase *d = static_cast<ZvMapDataBase *>(std::malloc(sizeof(ZvMapDataBase)));
    ZV_CHECK_PTR(d);
    d->ref.store(1);
    d->size = 0;
    d->header.parentWord = 0;
    d->header.left = nullptr;
    d->header.right = nullptr;
    // Lets the first createNode under the header update the cache.
    d->mostLeftNode = &d->header;
    return d;
}

void ZvMapDataBase::freeData(ZvMapDataBase *d) noexcept
{
    std::free(d);
}
