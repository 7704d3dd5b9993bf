// ZvMultiHash<Key, T>: a ZvHash that keeps several values per key. A new value
// goes in front of the key's earlier ones, so the values of a key lie next to
// each other in the chain and are read newest first; removal by key takes
// them all.
#ifndef ZVMULTIHASH_H
#define ZVMULTIHASH_H

#include "zvhash.h"

template <class Key, class T>
class ZvMultiHash : public ZvHash<Key, T>
{
    typedef ZvHash<Key, T> Base;
    typedef typename Base::Node Node;
    typedef ZvHashData::Node BaseNode;

public:
    ZvMultiHash() noexcept = default;

    // Adds the pair even when the key is already present.
    typename Base::iterator insert(const Key &key, const T &value)
    {
        this->detach();
        const uint h = zvHash(key, this->d->seed);
        // In front of the key's first node (or at the chain's end): equal keys stay together.
        BaseNode **node = this->findNode(key, h);
        if (this->d->willGrow() || !node)
            node = this->findNode(key, h);
        return typename Base::iterator(this->createNode(h, key, value, node));
    }

    // Replaces the newest value of the key, or adds the pair.
    typename Base::iterator replace(const Key &key, const T &value) { return Base::insert(key, value); }

    // The key's values, newest first.
    ZvList<T> values(const Key &key) const
    {
        ZvList<T> result;
        BaseNode **node = this->findNode(key);
        if (!node)
            return result;
        const BaseNode *const e = this->d->end();
        for (BaseNode *n = *node; n != e && Base::concrete(n)->key == key; n = n->next)
            result.append(Base::concrete(n)->value);
        return result;
    }
    ZvList<T> values() const { return Base::values(); }

    int count(const Key &key) const { return values(key).size(); }
    int count() const noexcept { return Base::count(); }
};

#endif // ZVMULTIHASH_H
