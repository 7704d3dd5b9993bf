// Element types for the container tests, one per way an element can be stored:
// word-sized plain values, a one-pointer shared value with copy and release
// code, and large or address-bound values that must go through their own code.
#ifndef CONTAINERTESTTYPES_H
#define CONTAINERTESTTYPES_H

#include "global/zvtypeinfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace containertest {

// A value sharing a counted box, like the library's strings: relocatable (its
// bytes may move) but complex (copy and release run code). The counters show
// how often a container copied or destroyed one.
struct Shared
{
    struct Box
    {
        int refs;
        int value;
    };
    Box *box;

    static inline int copies = 0;
    static inline int destructions = 0;
    static inline int alive = 0;
    static inline std::vector<int> *destroyLog = nullptr;

    static void resetCounters()
    {
        copies = 0;
        destructions = 0;
    }

    Shared() : Shared(0) {}
    Shared(int v) : box(new Box{ 1, v }) { ++alive; }
    Shared(const Shared &o) : box(o.box)
    {
        ++box->refs;
        ++copies;
        ++alive;
    }
    Shared &operator=(const Shared &o)
    {
        Box *old = box;
        box = o.box;
        ++box->refs;
        ++copies;
        release(old);
        return *this;
    }
    ~Shared()
    {
        ++destructions;
        --alive;
        if (destroyLog)
            destroyLog->push_back(box->value);
        release(box);
    }
    // Out of line: the compiler cannot follow the count through the
    // containers' slot copies and would see a use after free that never happens.
    [[gnu::noinline]] static void release(Box *b)
    {
        if (--b->refs == 0)
            delete b;
    }
    int value() const { return box->value; }
    bool operator==(const Shared &o) const { return box->value == o.box->value; }
};

// Three strings: larger than a word and not relocatable (short strings point
// into themselves), so it needs heap nodes in a list and real copies in a vector.
struct Record
{
    std::string name;
    std::string path;
    std::string note;

    Record() = default;
    Record(int v)
        : name(std::to_string(v)), path("/a/path/long/enough/to/live/on/the/heap/" + std::to_string(v)), note("n")
    {
    }
    int value() const { return name.empty() ? 0 : std::stoi(name); }
    bool operator==(const Record &o) const { return name == o.name && path == o.path && note == o.note; }
};

// Remembers its own address: any byte move is caught as a broken element.
struct SelfAddress
{
    const SelfAddress *self;
    int v;

    static inline int broken = 0;
    static inline int alive = 0;

    SelfAddress(int x = 0) : self(this), v(x) { ++alive; }
    SelfAddress(const SelfAddress &o) : self(this), v(o.v)
    {
        check(o);
        ++alive;
    }
    SelfAddress &operator=(const SelfAddress &o)
    {
        check(*this);
        check(o);
        v = o.v;
        return *this;
    }
    ~SelfAddress()
    {
        check(*this);
        self = nullptr;
        --alive;
    }
    static void check(const SelfAddress &o)
    {
        if (o.self != &o)
            ++broken;
    }
    int value() const
    {
        check(*this);
        return v;
    }
    bool operator==(const SelfAddress &o) const { return v == o.v; }
};

// Making and reading elements of each kind from plain numbers.
template <typename T>
struct Elem
{
    static T make(int v) { return T(v); }
    static int value(const T &t) { return t.value(); }
};
template <>
struct Elem<int>
{
    static int make(int v) { return v; }
    static int value(int t) { return t; }
};
template <>
struct Elem<void *>
{
    static void *make(int v) { return reinterpret_cast<void *>(std::intptr_t(v)); }
    static int value(void *t) { return int(reinterpret_cast<std::intptr_t>(t)); }
};

// Values of a container as numbers, for comparing with expected tables.
template <typename C>
std::vector<int> valuesOf(const C &c)
{
    std::vector<int> out;
    for (const auto &e : c)
        out.push_back(Elem<typename C::value_type>::value(e));
    return out;
}

// Checks that the tracked element kinds have neither leaked nor been broken.
class ElementLifetime : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sharedAlive = Shared::alive;
        selfAlive = SelfAddress::alive;
        SelfAddress::broken = 0;
        Shared::resetCounters();
    }
    void TearDown() override
    {
        EXPECT_EQ(Shared::alive, sharedAlive) << "shared values leaked or destroyed twice";
        EXPECT_EQ(SelfAddress::alive, selfAlive) << "address-bound values leaked or destroyed twice";
        EXPECT_EQ(SelfAddress::broken, 0) << "an address-bound value was moved as bytes";
    }

private:
    int sharedAlive = 0;
    int selfAlive = 0;
};

typedef ::testing::Types<int, void *, Shared, Record, SelfAddress> AllElementKinds;

// A pattern for EXPECT_DEATH that matches `text` literally.
inline std::string literalPattern(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (std::strchr("\\.[](){}*+?^$|", c))
            out += '\\';
        out += c;
    }
    return out;
}

// The report "ASSERT failure in <where>: "<what>", file <file>, line <n>".
inline std::string assertFailure(const std::string &where, const std::string &what, const std::string &file)
{
    return literalPattern("ASSERT failure in " + where + ": \"" + what + "\", file " + file + ", line ")
        + "[0-9]+";
}

// The report "ASSERT: "<condition>" in file <file>, line <n>".
inline std::string assertCondition(const std::string &condition, const std::string &file)
{
    return literalPattern("ASSERT: \"" + condition + "\" in file " + file + ", line ") + "[0-9]+";
}

// Map and hash values: a value that needs an alignment above 8 (its nodes
// take the aligned path), and how a test makes and reads values of each type.
struct alignas(32) Wide
{
    int v = 0;
    Wide() = default;
    Wide(int x) : v(x) {}
    int value() const { return v; }
    bool operator==(const Wide &o) const { return v == o.v; }
};

template <typename T>
struct Val
{
    static T make(int v) { return T(v); }
    static int value(const T &t) { return t.value(); }
};
template <>
struct Val<int>
{
    static int make(int v) { return v; }
    static int value(int t) { return t; }
};

} // namespace containertest

ZV_DECLARE_TYPEINFO(containertest::Shared, ZV_RELOCATABLE_TYPE);

#endif // CONTAINERTESTTYPES_H
