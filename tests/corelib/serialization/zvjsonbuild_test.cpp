// Building JSON: values and their stored forms, object keys in order, array
// changes, copy on write, and what replaced or removed members let go of.
#include "serialization/zvcborcontainer_p.h"
#include "serialization/zvjsondocument.h"
#include "serialization/zvjsonkeys_p.h"

#include "json_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using VelaCbor::Element;

// The container behind a value, for looking at its storage. The stored
// element handed back holds one count of it while the caller keeps it.
struct Storage
{
    explicit Storage(const ZvJsonValue &v) : element(ZvJsonPrivate::valueToElement(v)) {}
    // The pointer is good only while this probe, or another owner, keeps the container.
    ZvCborContainerPrivate *container() const { return ZvCborContainerPrivate::containerOf(element); }
    // Counts besides this probe's own.
    int refs() const { return container()->ref.loadRelaxed() - 1; }
    // This count makes the container shared. The next change to the probed array or object
    // therefore copies it, and the probe goes on showing the old state.
    ZvCborValue element;
};

// The length is given in UTF-16 units, so embedded zeros and lone surrogates are kept.
ZvString str(const std::u16string &s)
{
    return ZvString(reinterpret_cast<const ZvChar *>(s.data()), int(s.size()));
}

ZvJsonDocument parse(const std::string &text)
{
    return ZvJsonDocument::fromJson(bytes(text));
}

TEST(JsonValue, constructorsAndStoredForms)
{
    EXPECT_EQ(ZvJsonValue(true).type(), ZvJsonValue::Bool);
    EXPECT_TRUE(ZvJsonValue(true).toBool());
    // The fallback must not win over a stored false.
    EXPECT_FALSE(ZvJsonValue(false).toBool(true));
    EXPECT_EQ(ZvJsonValue(-7).toDouble(), -7.0);
    EXPECT_EQ(ZvJsonValue(ZvJsonArray()).type(), ZvJsonValue::Array);
    EXPECT_EQ(ZvJsonValue(ZvJsonObject()).type(), ZvJsonValue::Object);

    struct Row
    {
        ZvJsonValue value;
        std::u16string text;
        int flags;
    };
    // ASCII texts are stored with flags 10 at one byte per character, and others with flags 6 at
    // two bytes per UTF-16 unit. The form of the source does not matter: the Latin-1 text with
    // 0xE9 is widened, and a null string is stored as empty text.
    const Row rows[] = {
        { ZvJsonValue(ZvString::fromLatin1("plain")), u"plain", 10 },
        { ZvJsonValue(ZvString()), u"", 10 },
        { ZvJsonValue(str(u"\u00e9t\u00e9")), u"\u00e9t\u00e9", 6 },
        { ZvJsonValue(str(u"\U0001F600")), u"\U0001F600", 6 },
        { ZvJsonValue(ZvLatin1String("ascii")), u"ascii", 10 },
        { ZvJsonValue(ZvLatin1String("caf\xe9")), u"caf\u00e9", 6 },
    };
    for (const Row &row : rows) {
        EXPECT_EQ(row.value.type(), ZvJsonValue::String);
        EXPECT_EQ(units(row.value.toString()), row.text);
        const Storage s(row.value);
        ASSERT_EQ(s.container()->elements.size(), 1);
        const Element &e = s.container()->elements.at(0);
        EXPECT_EQ(e.flags, row.flags);
        // One 4-aligned record, counted with its length word.
        EXPECT_EQ(e.value, 0);
        // "plain" takes 5 + 4 = 9 and the emoji, a surrogate pair, 2 * 2 + 4 = 8. The 9 shows that
        // padding up to the next record is not counted.
        EXPECT_EQ(s.container()->usedData, int(row.text.size()) * (row.flags == 6 ? 2 : 1) + 4);
    }
}

TEST(JsonValue, swapExchangesEverything)
{
    ZvJsonValue a(ZvLatin1String("text"));
    ZvJsonValue b(3);
    a.swap(b);
    EXPECT_EQ(a.toDouble(), 3.0);
    EXPECT_EQ(b.toString(), ZvLatin1String("text"));
}

TEST(JsonValue, valueToElement)
{
    // Doubles as the storage keeps them: the parser's 0.5 is rewritten in place.
    const ZvJsonDocument doc = parse("[0.5]");
    const ZvJsonArray arr = doc.array();
    // Braces are needed: with parentheses this line would declare a function.
    const Storage s{ ZvJsonValue(arr) };
    struct Row
    {
        double value;
        ZvCborValue::Type stored;
    };
    // A whole number that fits 64 signed bits is stored as an integer. The lowest such value,
    // -9223372036854775808, still fits, while 9223372036854775808 is one too large and stays a
    // double, as does 1e300. -0.0 becomes the integer 0, which compares equal to it.
    const Row rows[] = {
        { 2.0, ZvCborValue::Integer },
        { -0.0, ZvCborValue::Integer },
        { 2.5, ZvCborValue::Double },
        { -9223372036854775808.0, ZvCborValue::Integer },
        { 9223372036854775808.0, ZvCborValue::Double },
        { 1e300, ZvCborValue::Double },
    };
    for (const Row &row : rows) {
        Element &e = s.container()->elements.data()[0];
        // The element's value field is an integer that holds the double's bits, so they are copied
        // rather than converted. arr shares this container and sees the change at once.
        std::memcpy(&e.value, &row.value, sizeof row.value);
        e.type = ZvCborValue::Double;
        const ZvCborValue stored = ZvJsonPrivate::valueToElement(arr.at(0));
        EXPECT_EQ(stored.type(), row.stored) << row.value;
        ZvJsonArray copy;
        copy.append(arr.at(0));
        EXPECT_EQ(copy.at(0).toDouble(), row.value);
    }
    // Undefined is kept as such here; turning it into null is left to append() and insert().
    EXPECT_EQ(ZvJsonPrivate::valueToElement(ZvJsonValue(ZvJsonValue::Undefined)).type(), ZvCborValue::Undefined);
    EXPECT_EQ(ZvJsonPrivate::valueToElement(ZvJsonValue()).type(), ZvCborValue::Null);
    EXPECT_EQ(ZvJsonPrivate::valueToElement(ZvJsonValue(true)).type(), ZvCborValue::True);
}

// One step of a key table: a key (Latin-1 form when asked and possible) and
// a value, or none for undefined.
struct KeyStep
{
    std::u16string key;
    std::optional<int> value;
    // Only valid for keys whose units are all below 0x100, as setKey() narrows each one to a
    // single byte.
    bool latin1 = false;
};

struct KeyCase
{
    const char *name;
    std::vector<KeyStep> steps;
    std::vector<std::u16string> order; // empty: the sorted distinct keys left
};

// Goes through operator[], which adds a null member when the key is absent. Assigning undefined
// then removes that member again, so removing an absent key leaves the object as it was.
void setKey(ZvJsonObject &o, const KeyStep &step)
{
    const ZvJsonValue v = step.value ? ZvJsonValue(*step.value) : ZvJsonValue(ZvJsonValue::Undefined);
    if (step.latin1) {
        std::string bytes;
        for (char16_t c : step.key)
            bytes += char(c);
        o[ZvLatin1String(bytes.data(), int(bytes.size()))] = v;
    } else {
        o[str(step.key)] = v;
    }
}

TEST(JsonObject, keyTables)
{
    // Later steps repeat earlier keys, often in the other form, so that each lookup has to find
    // what was stored rather than add a duplicate. Around U+D800 the order by UTF-16 unit differs
    // from that by code point: U+10000 is the pair D800 DC00 and sorts before U+E000.
    const KeyCase cases[] = {
        { "b then a", { { u"b", 1 }, { u"a", 2 } }, { u"a", u"b" } },
        { "replace in place", { { u"a", 1 }, { u"b", 2 }, { u"a", 3 } }, { u"a", u"b" } },
        { "undefined removes", { { u"a", 1 }, { u"b", 2 }, { u"a", {} } }, { u"b" } },
        { "undefined of an absent key", { { u"a", {} } }, {} },
        { "both key forms", { { u"k", 1, true }, { u"k", 2 }, { u"caf\u00e9", 3 }, { u"caf\u00e9", 4, true } },
          { u"caf\u00e9", u"k" } },
        { "empty key", { { u"", 1 }, { u"", 2, true }, { u"a", 3 } }, { u"", u"a" } },
        { "prefixes", { { u"ab", 1 }, { u"a", 2 }, { u"abc", 3 }, { u"a", 4, true } }, { u"a", u"ab", u"abc" } },
        { "around U+D800",
          { { u"\ud7ff", 1 }, { u"\U00010000", 2 }, { u"\ue000", 3 }, { u"\uffff", 4 }, { u"z", 5 },
            { u"\u00ff", 6, true }, { u"\U0010ffff", 7 }, { u"\ue000", 8 }, { u"\U00010000", 9 },
            { u"\ud7ff", 10 }, { u"\u00ff", 11 }, { u"z", 12, true } },
          {} },
        { "lone surrogates",
          { { std::u16string(1, char16_t(0xd800)), 1 },
            { std::u16string(1, char16_t(0xdc00)), 2 },
            { std::u16string{ char16_t(0xd800), char16_t(0xdc00) }, 3 },
            { std::u16string(1, char16_t(0xd800)), 4 },
            { std::u16string{ char16_t(0xdc00), char16_t(0xd800) }, 5 } },
          {} },
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        ZvJsonObject o;
        // A plain map serves as the model: it takes the same steps, and the object must end with
        // the same members and the last value set for each.
        std::map<std::u16string, int> expected;
        for (const KeyStep &step : c.steps) {
            setKey(o, step);
            if (step.value)
                expected[step.key] = *step.value;
            else
                expected.erase(step.key);
        }
        std::vector<std::u16string> order = c.order;
        // An empty order also stands for a case that ends without members; the model is empty then
        // too.
        if (order.empty()) {
            // char16_t compares as unsigned units, the order of UTF-16 keys.
            for (const auto &kv : expected)
                order.push_back(kv.first);
        }
        ASSERT_EQ(o.size(), int(order.size()));
        EXPECT_EQ(o.isEmpty(), order.empty());
        for (int i = 0; i < o.size(); ++i) {
            EXPECT_EQ(units(o.keyAt(i)), order[size_t(i)]) << i;
            EXPECT_EQ(o.valueAt(i).toDouble(), expected[order[size_t(i)]]) << i;
        }
        if (o.isEmpty())
            continue;
        const Storage s{ ZvJsonValue(o) };
        for (int i = 0; i < o.size(); ++i) {
            // Keys follow the same storage rule as texts, whichever form they were given in.
            // Element 2 * i is the key of member i.
            const bool ascii = std::all_of(order[size_t(i)].begin(), order[size_t(i)].end(),
                                           [](char16_t u) { return u < 0x80; });
            EXPECT_EQ(s.container()->elements.at(2 * i).flags, ascii ? 10 : 6) << i;
        }
    }
}

TEST(JsonObject, findKeyComparesByStoredForm)
{
    ZvJsonObject o;
    for (const char16_t *k : { u"a", u"\u00e9", u"\U00010000", u"\uffff" })
        o[str(k)] = ZvJsonValue(1);
    // The keys sit at elements 0, 2, 4 and 6, with their values in between.
    const Storage s{ ZvJsonValue(o) };
    struct Row
    {
        std::u16string key;
        int index;
        bool exists;
    };
    // Unit order puts the pair D800 DC00 before U+FFFF.
    const Row rows[] = {
        { u"", 0, false },      { u"a", 0, true },          { u"b", 2, false },
        { u"\u00e9", 2, true }, { u"\U00010000", 4, true }, { u"\ue000", 6, false },
        { u"\uffff", 6, true }, { u"\U0010ffff", 6, false }, { u"\uffff\u0001", 8, false },
    };
    for (const Row &row : rows) {
        const ZvJsonPrivate::KeyPosition p = ZvJsonPrivate::findKey(s.container(), str(row.key));
        EXPECT_EQ(p.index, row.index) << units(str(row.key)).size();
        EXPECT_EQ(p.keyExists, row.exists);
    }
    // The Latin-1 form over ASCII and UTF-16 keys.
    EXPECT_EQ(ZvJsonPrivate::findKey(s.container(), ZvLatin1String("\xe9")).index, 2);
    EXPECT_TRUE(ZvJsonPrivate::findKey(s.container(), ZvLatin1String("\xe9")).keyExists);
    EXPECT_FALSE(ZvJsonPrivate::findKey(s.container(), ZvLatin1String("\xe8")).keyExists);
    // A missing container counts as an empty one, so the insert position is 0.
    EXPECT_EQ(ZvJsonPrivate::findKey(nullptr, ZvLatin1String("a")).index, 0);

    // Byte keys that the parser stored as UTF-8 compare by code point.
    const ZvJsonDocument doc = parse("{\"\xc3\xa9\": 1, \"a\": 2}");
    ZvJsonObject parsed = doc.object();
    parsed[str(u"\u00e9")] = ZvJsonValue(3);
    parsed[ZvLatin1String("\xe9")] = ZvJsonValue(4);
    // Still two members: both key forms matched the key the parser had stored, so each assignment
    // replaced its value. That key sorts after "a" and is member 1.
    ASSERT_EQ(parsed.size(), 2);
    EXPECT_EQ(parsed.valueAt(1).toDouble(), 4.0);
}

TEST(JsonObject, setValueAtAndOutOfRange)
{
    ZvJsonObject o;
    o[ZvLatin1String("a")] = ZvJsonValue(1);
    o[ZvLatin1String("b")] = ZvJsonValue(2);
    o.setValueAt(1, ZvJsonValue(ZvLatin1String("two")));
    EXPECT_EQ(o.valueAt(1).toString(), ZvLatin1String("two"));
    // Index 2 equals the size and is already out of range. Such calls are ignored and do not
    // append.
    o.setValueAt(2, ZvJsonValue(9));
    o.setValueAt(-1, ZvJsonValue(9));
    EXPECT_EQ(o.size(), 2);
    // Undefined removes the member, and "b" moves down to index 0.
    o.setValueAt(0, ZvJsonValue(ZvJsonValue::Undefined));
    ASSERT_EQ(o.size(), 1);
    EXPECT_EQ(o.keyAt(0), ZvLatin1String("b"));
    ZvJsonObject none;
    none.setValueAt(0, ZvJsonValue(1));
    EXPECT_TRUE(none.isEmpty());
}

TEST(JsonObject, referenceKeepsItsIndex)
{
    ZvJsonObject o;
    o[ZvLatin1String("a")] = ZvJsonValue(1);
    // The reference remembers index 1, not the key. Once "a" is removed, "b" is at 0 and the
    // reference points past the end.
    ZvJsonElementRef r = o[ZvLatin1String("b")];
    o.setValueAt(0, ZvJsonValue(ZvJsonValue::Undefined));
    // Index 1 is gone: nothing is written.
    r = ZvJsonValue(5);
    ASSERT_EQ(o.size(), 1);
    EXPECT_EQ(o.keyAt(0), ZvLatin1String("b"));
    // Still the null that operator[] stored when it added the key.
    EXPECT_EQ(o.valueAt(0).type(), ZvJsonValue::Null);
    ZvJsonElementRef first = o[ZvLatin1String("b")];
    first = ZvJsonValue(6);
    EXPECT_EQ(o.valueAt(0).toDouble(), 6.0);
}

TEST(JsonArray, insertReplaceAppend)
{
    ZvJsonArray a;
    EXPECT_TRUE(a.isEmpty());
    a.append(ZvJsonValue(ZvJsonValue::Undefined));
    a.append(ZvJsonValue(2));
    a.insert(0, ZvJsonValue(ZvLatin1String("first")));
    // Index 3 equals the size here, which is allowed and appends. With four elements, 5 is too far
    // for insert() and 4 is too far for replace().
    a.insert(3, ZvJsonValue(true));
    a.insert(5, ZvJsonValue(9));  // past the end
    a.insert(-1, ZvJsonValue(9)); // before the start
    a.replace(4, ZvJsonValue(9)); // past the end
    ASSERT_EQ(a.size(), 4);
    EXPECT_EQ(a.at(0).toString(), ZvLatin1String("first"));
    EXPECT_EQ(a.at(1).type(), ZvJsonValue::Null);
    EXPECT_EQ(a.at(2).toDouble(), 2.0);
    EXPECT_TRUE(a.at(3).toBool());
    // Unlike append(), which turned undefined into null above, replace() stores it as it is.
    a.replace(2, ZvJsonValue(ZvJsonValue::Undefined));
    EXPECT_EQ(a.at(2).type(), ZvJsonValue::Undefined);
    EXPECT_EQ(a.size(), 4);
    ZvJsonArray none;
    none.replace(0, ZvJsonValue(1));
    EXPECT_TRUE(none.isEmpty());
}

TEST(JsonArray, intoItself)
{
    ZvJsonArray a;
    a.append(ZvJsonValue(1));
    // The value holds the array as it was before the append, so the array never contains itself:
    // the two nested copies have 1 and 2 elements.
    a.append(ZvJsonValue(a));
    a.append(ZvJsonValue(a));
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a.at(1).toArray().size(), 1);
    EXPECT_EQ(a.at(2).toArray().size(), 2);
    EXPECT_EQ(a.at(2).toArray().at(1).toArray().size(), 1);
}

TEST(JsonSharing, copiesNeverSeeLaterChanges)
{
    ZvJsonObject o;
    o[ZvLatin1String("k")] = ZvJsonValue(1);
    const ZvJsonObject oCopy = o;
    const ZvJsonValue oValue(o);
    const ZvJsonDocument oDoc(o);
    // The copies share the container up to this write, which must give o its own. The next line
    // then adds a key, which must not reach them either.
    o[ZvLatin1String("k")] = ZvJsonValue(2);
    o[ZvLatin1String("new")] = ZvJsonValue(3);
    for (const ZvJsonObject &seen : { oCopy, oValue.toObject(), oDoc.object() }) {
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen.valueAt(0).toDouble(), 1.0);
    }

    ZvJsonArray a;
    a.append(ZvJsonValue(1));
    const ZvJsonArray aCopy = a;
    ZvJsonArray assigned;
    assigned = a;
    const ZvJsonDocument aDoc(a);
    a.replace(0, ZvJsonValue(2));
    a.append(ZvJsonValue(3));
    for (const ZvJsonArray &seen : { aCopy, assigned, aDoc.array() }) {
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen.at(0).toDouble(), 1.0);
    }

    // Documents: copy, move, swap, copy assignment and resetting.
    ZvJsonDocument doc(aCopy);
    const ZvJsonDocument docCopy(doc);
    ZvJsonDocument other;
    other = doc;
    doc.setObject(oCopy);
    EXPECT_TRUE(doc.isObject());
    EXPECT_TRUE(docCopy.isArray());
    EXPECT_TRUE(other.isArray());
    ZvJsonDocument moved(std::move(doc));
    // A document that was moved from is null and can be used again, as the swap below does.
    EXPECT_TRUE(doc.isNull());
    EXPECT_TRUE(moved.isObject());
    moved.swap(doc);
    EXPECT_TRUE(moved.isNull());
    EXPECT_TRUE(doc.isObject());
    EXPECT_TRUE(ZvJsonDocument(ZvJsonDocument()).isNull());
    doc.setArray(ZvJsonArray());
    // An empty array still makes an array document, not a null one.
    EXPECT_TRUE(doc.isArray());
    EXPECT_EQ(doc.array().size(), 0);

    // A document copy shares its value; changing what it was built from after
    // parsing leaves it alone too.
    const ZvJsonDocument parsed = parse("{\"a\": [1]}");
    ZvJsonObject po = parsed.object();
    // po shares the parsed container until this write. The nested array it replaces must stay in
    // the document.
    po[ZvLatin1String("a")] = ZvJsonValue(ZvLatin1String("x"));
    EXPECT_EQ(parsed.object().valueAt(0).toArray().size(), 1);
}

TEST(JsonSharing, detachReserveRules)
{
    ZvJsonArray a;
    // Works on an array that has had nothing stored in it yet.
    EXPECT_TRUE(a.detach(8));
    for (int i = 0; i < 3; ++i)
        a.append(ZvJsonValue(i));
    const Storage before{ ZvJsonValue(a) };
    // Shared (by the probe): copied with room for ten.
    EXPECT_TRUE(a.detach(10));
    const Storage after{ ZvJsonValue(a) };
    EXPECT_NE(after.container(), before.container());
    EXPECT_GE(after.container()->elements.capacity(), 10);
    EXPECT_EQ(after.container()->elements.size(), 3);
    const int capacity = after.container()->elements.capacity();
    // Shared again by the second probe; reserve 0 keeps the element count.
    ZvJsonArray b = a;
    EXPECT_TRUE(b.detach(0));
    const Storage copy{ ZvJsonValue(b) };
    EXPECT_GE(copy.container()->elements.capacity(), 3);
    EXPECT_EQ(copy.container()->usedData, after.container()->usedData);
    // Detaching b must leave the container it used to share untouched.
    EXPECT_EQ(capacity, after.container()->elements.capacity());

    ZvJsonObject o;
    o[ZvLatin1String("x")] = ZvJsonValue(1);
    const Storage shared{ ZvJsonValue(o) };
    // The reserve counts members, and each takes a key and a value element, so 5 asks for room for
    // 10.
    EXPECT_TRUE(o.detach(5));
    const Storage mine{ ZvJsonValue(o) };
    EXPECT_GE(mine.container()->elements.capacity(), 10);
    EXPECT_EQ(mine.container()->usedData, shared.container()->usedData);
}

TEST(JsonSharing, replacedMembersLetGo)
{
    ZvJsonObject child;
    child[ZvLatin1String("c")] = ZvJsonValue(1);
    const Storage childStorage{ ZvJsonValue(child) };
    // Only child itself holds the container; the probe's own count is already taken off.
    EXPECT_EQ(childStorage.refs(), 1);

    ZvJsonObject o;
    o[ZvLatin1String("k")] = ZvJsonValue(child);
    EXPECT_EQ(childStorage.refs(), 2);
    {
        // The inner block ends this probe before the next write. If it stayed, o would be copied
        // on that write and the old container would go on holding child, so the count below would
        // not drop.
        const Storage s{ ZvJsonValue(o) };
        // Just the key "k" with its length word: a nested container is held by pointer and adds no
        // bytes.
        EXPECT_EQ(s.container()->usedData, 1 + 4);
    }
    o[ZvLatin1String("k")] = ZvJsonValue(ZvLatin1String("xyz"));
    EXPECT_EQ(childStorage.refs(), 1);
    {
        const Storage s{ ZvJsonValue(o) };
        // The key's 5, then "xyz" with 3 bytes and its length word.
        EXPECT_EQ(s.container()->usedData, 5 + 3 + 4);
    }
    o[ZvLatin1String("k")] = ZvJsonValue(7);
    {
        const Storage s{ ZvJsonValue(o) };
        // Replacing the text by a number gives its 7 bytes back: 12 - 7 = 5.
        EXPECT_EQ(s.container()->usedData, 5);
    }
    ZvJsonArray a;
    a.append(ZvJsonValue(child));
    a.append(ZvJsonValue(str(u"\u00e9")));
    // One count for child and one for the array; o let go of it when its member was replaced.
    EXPECT_EQ(childStorage.refs(), 2);
    a.replace(0, ZvJsonValue());
    EXPECT_EQ(childStorage.refs(), 1);
    o[ZvLatin1String("k")] = ZvJsonValue(ZvJsonValue::Undefined);
    EXPECT_TRUE(o.isEmpty());
    const Storage s{ ZvJsonValue(o) };
    // Removing the last member gives back the bytes of its key as well.
    EXPECT_EQ(s.container()->usedData, 0);
    const Storage sa{ ZvJsonValue(a) };
    // Only the text is left: one UTF-16 unit of two bytes and its length word.
    EXPECT_EQ(sa.container()->usedData, 2 + 4);
}

TEST(JsonSharing, parserCountsUsedData)
{
    // "a" twice: the first member and its text are dropped.
    const ZvJsonDocument doc = parse("{\"a\": \"xy\", \"b\": 1, \"a\": 2}");
    const Storage s{ ZvJsonValue(doc.object()) };
    // The keys "b" and "a" remain, and their numbers take no bytes. The dropped member's key (1 +
    // 4) and text (2 + 4) are no longer counted.
    EXPECT_EQ(s.container()->usedData, (1 + 4) + (1 + 4));
}

} // namespace

// Lookup by key in both key forms, and the one-element array.
TEST(ZvJsonObjectLookup, ValueAndContainsByKey)
{
    // In a raw literal the backslash stays, so the JSON parser decodes this key from its escape
    // instead of receiving UTF-8 bytes.
    const ZvJsonObject object = parse(R"({"b":"two","a":1,"\u00e9":null})").object();
    EXPECT_TRUE(object.contains(ZvLatin1String("a")));
    EXPECT_TRUE(object.contains(ZvString::fromLatin1("b")));
    EXPECT_TRUE(object.contains(ZvString::fromUtf8("\xc3\xa9")));
    EXPECT_EQ(object.value(ZvLatin1String("\xe9")).type(), ZvJsonValue::Null);
    EXPECT_EQ(object.value(ZvLatin1String("b")).toString(), ZvString::fromLatin1("two"));
    EXPECT_EQ(object.value(ZvString::fromLatin1("a")).type(), ZvJsonValue::Double);
    EXPECT_FALSE(object.contains(ZvLatin1String("B")));
    EXPECT_FALSE(object.contains(ZvLatin1String("")));
    // Undefined marks an absent key and differs from the stored null found above.
    EXPECT_EQ(object.value(ZvLatin1String("c")).type(), ZvJsonValue::Undefined);

    const ZvJsonObject none;
    EXPECT_FALSE(none.contains(ZvLatin1String("a")));
    EXPECT_EQ(none.value(ZvString::fromLatin1("a")).type(), ZvJsonValue::Undefined);
}

TEST(ZvJsonObjectLookup, ArrayFromOneValue)
{
    // The object becomes the single element; its members are not spread over the array.
    const ZvJsonArray ofObject(ZvJsonValue(parse(R"({"k":"v"})").object()));
    ASSERT_EQ(ofObject.size(), 1);
    EXPECT_EQ(ofObject.at(0).toObject().value(ZvLatin1String("k")).toString(), ZvString::fromLatin1("v"));
    const ZvJsonArray ofUndefined{ ZvJsonValue(ZvJsonValue::Undefined) };
    ASSERT_EQ(ofUndefined.size(), 1);
    // Undefined becomes null here, just as with append().
    EXPECT_EQ(ofUndefined.at(0).type(), ZvJsonValue::Null);
}
