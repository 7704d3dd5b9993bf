// A JSON object: one shared reference to the container holding its members as
// key/value element pairs sorted by key, or none for an object never written.
// Copying shares the members; every write copies a shared container first.
#ifndef ZVJSONOBJECT_H
#define ZVJSONOBJECT_H

#include "serialization/zvjsonvalue.h"

class ZvJsonObject;

// The member that ZvJsonObject::operator[] found or made, by its index.
// Assigning through it sets the member's value (an undefined value removes
// the member); once the object holds no member at that index any more, an
// assignment does nothing.
class ZvJsonElementRef
{
public:
    ZvJsonElementRef(ZvJsonObject *object, int index) noexcept : m_object(object), m_index(index) {}
    ZvJsonElementRef(const ZvJsonElementRef &other) noexcept = default;
    // Assigning one reference to another would only rebind it.
    ZvJsonElementRef &operator=(const ZvJsonElementRef &other) = delete;

    ZvJsonElementRef &operator=(const ZvJsonValue &value);

private:
    ZvJsonObject *m_object;
    int m_index;
};

class ZvJsonObject
{
public:
    ZvJsonObject() noexcept : o(nullptr) {}
    ZvJsonObject(const ZvJsonObject &other) noexcept;
    ZvJsonObject(ZvJsonObject &&other) noexcept : o(other.o) { other.o = nullptr; }
    ZvJsonObject &operator=(const ZvJsonObject &other) noexcept;
    ZvJsonObject &operator=(ZvJsonObject &&other) noexcept;
    ~ZvJsonObject();

    int size() const noexcept;
    bool isEmpty() const noexcept { return size() == 0; }
    // Requires 0 <= i < size().
    ZvString keyAt(int i) const;
    // Undefined outside 0 to size() - 1.
    ZvJsonValue valueAt(int i) const;
    // The member's value; undefined when the key is absent.
    ZvJsonValue value(const ZvString &key) const;
    ZvJsonValue value(ZvLatin1String key) const;
    bool contains(const ZvString &key) const;
    bool contains(ZvLatin1String key) const;

    // The member with that key, made with a null value in its sorted place
    // when absent.
    ZvJsonElementRef operator[](const ZvString &key);
    ZvJsonElementRef operator[](ZvLatin1String key);
    // Member i's value (0 to size() - 1); an undefined value removes the
    // member. Another i changes nothing.
    void setValueAt(int i, const ZvJsonValue &value);

    // Copies a shared container, with room for reservePairs members (0: as
    // many as it holds); true when there was no container or there is one now.
    bool detach(int reservePairs = 0);

private:
    friend class ZvJsonValue;
    friend class ZvJsonDocument;
    explicit ZvJsonObject(ZvCborContainerPrivate *object) noexcept;
    template <typename Key>
    ZvJsonElementRef memberFor(const Key &key);
    template <typename Key>
    ZvJsonValue valueFor(const Key &key) const;

    ZvCborContainerPrivate *o;
};

#endif // ZVJSONOBJECT_H
