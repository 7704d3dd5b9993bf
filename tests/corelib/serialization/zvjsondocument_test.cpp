// Documents, arrays, objects and values over parsed containers, and the
// container itself: records, element forms, sharing and its fatal checks.
#include "serialization/zvcborcontainer_p.h"
#include "serialization/zvjsondocument.h"
#include "serialization/zvjsonparser_p.h"

#include "json_test_util.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Goes straight to the parser and returns the raw container value, so tests can inspect records
// and counts that the document classes hide. The null error pointer means a failed parse is not
// reported here, so callers pass text known to be valid.
ZvCborValue parseTop(const std::string &text)
{
    ZvJsonPrivate::Parser parser(text.data(), int(text.size()));
    return parser.parse(nullptr);
}

// Uses EXPECT, not ASSERT, so a failed parse records the text and offset but still returns the
// null document; the caller's own checks then run on it and fail as well.
ZvJsonDocument parse(const std::string &text)
{
    ZvJsonParseError error;
    ZvJsonDocument doc = ZvJsonDocument::fromJson(bytes(text), &error);
    EXPECT_EQ(error.error, ZvJsonParseError::NoError) << text << " at " << error.offset;
    return doc;
}

TEST(JsonDocument, emptyTopValues)
{
    const ZvJsonDocument a = parse("[]");
    EXPECT_TRUE(a.isArray());
    EXPECT_FALSE(a.isObject());
    EXPECT_FALSE(a.isNull());
    EXPECT_EQ(a.array().size(), 0);
    EXPECT_EQ(a.object().size(), 0); // the other kind gives an empty object
    const ZvJsonDocument o = parse("{}");
    EXPECT_TRUE(o.isObject());
    EXPECT_FALSE(o.isArray());
    EXPECT_EQ(o.object().size(), 0);
    EXPECT_EQ(o.array().size(), 0);
    EXPECT_EQ(o.object().valueAt(0).type(), ZvJsonValue::Undefined);
}

TEST(JsonDocument, failedParseIsNull)
{
    // The input stops after a comma, so the item 1 has been read when the parse fails. None of it
    // may show through: the document is null, and both accessors still give empty containers
    // instead of failing.
    const ZvJsonDocument doc = ZvJsonDocument::fromJson(bytes("[1,"));
    EXPECT_TRUE(doc.isNull());
    EXPECT_FALSE(doc.isArray());
    EXPECT_FALSE(doc.isObject());
    EXPECT_EQ(doc.array().size(), 0);
    EXPECT_EQ(doc.object().size(), 0);
    EXPECT_TRUE(ZvJsonDocument().isNull());
}

TEST(JsonDocument, itemsOfEveryType)
{
    const ZvJsonDocument doc = parse("[1, 1.5, true, null, \"x\", false, [], {}, [[]], {\"k\":[2]}]");
    const ZvJsonArray a = doc.array();
    ASSERT_EQ(a.size(), 10);
    EXPECT_EQ(a.at(0).type(), ZvJsonValue::Double);
    EXPECT_EQ(a.at(0).toDouble(), 1);
    EXPECT_EQ(a.at(1).type(), ZvJsonValue::Double);
    EXPECT_EQ(a.at(1).toDouble(), 1.5);
    EXPECT_EQ(a.at(2).type(), ZvJsonValue::Bool);
    EXPECT_TRUE(a.at(2).toBool(false));
    // A bool is not converted to a number, so the default 7 comes back, not 1. In the same way
    // toBool on the null item returns its default, while the false item below ignores the default
    // true because a real bool is stored.
    EXPECT_EQ(a.at(2).toDouble(7), 7);
    EXPECT_EQ(a.at(3).type(), ZvJsonValue::Null);
    EXPECT_TRUE(a.at(3).toBool(true));
    EXPECT_EQ(a.at(4).type(), ZvJsonValue::String);
    EXPECT_EQ(a.at(4).toString(), ZvString::fromLatin1("x"));
    EXPECT_FALSE(a.at(5).toBool(true));
    EXPECT_EQ(a.at(6).type(), ZvJsonValue::Array);
    EXPECT_EQ(a.at(6).toArray().size(), 0);
    EXPECT_EQ(a.at(7).type(), ZvJsonValue::Object);
    EXPECT_EQ(a.at(7).toObject().size(), 0);
    EXPECT_EQ(a.at(8).toArray().size(), 1);
    EXPECT_EQ(a.at(8).toArray().at(0).type(), ZvJsonValue::Array);
    const ZvJsonObject k = a.at(9).toObject();
    ASSERT_EQ(k.size(), 1);
    EXPECT_EQ(k.keyAt(0), ZvString::fromLatin1("k"));
    EXPECT_EQ(k.valueAt(0).toArray().at(0).toDouble(), 2);
    // Out of range and wrong kinds never fail.
    EXPECT_EQ(a.at(10).type(), ZvJsonValue::Undefined);
    EXPECT_EQ(a.at(-1).type(), ZvJsonValue::Undefined);
    EXPECT_EQ(k.valueAt(-1).type(), ZvJsonValue::Undefined);
    EXPECT_EQ(k.valueAt(1).type(), ZvJsonValue::Undefined);
    EXPECT_TRUE(a.at(0).toString().isNull());
    EXPECT_TRUE(a.at(2).toString().isNull());
    EXPECT_EQ(a.at(9).toArray().size(), 0);
    EXPECT_EQ(a.at(8).toObject().size(), 0);
    EXPECT_EQ(a.at(4).toDouble(3), 3);
    EXPECT_FALSE(a.at(4).toString().isNull());
    EXPECT_EQ(ZvJsonArray().at(0).type(), ZvJsonValue::Undefined);
    EXPECT_EQ(ZvJsonObject().valueAt(0).type(), ZvJsonValue::Undefined);
}

TEST(JsonDocument, emptyStringIsNotNull)
{
    const ZvJsonDocument doc = parse("[\"\", \"\\u0041\"]");
    // A null string is what toString gives for values that are not strings, so a stored "" has to
    // come back empty but not null, or callers could not tell the two apart.
    EXPECT_FALSE(doc.array().at(0).toString().isNull());
    EXPECT_TRUE(doc.array().at(0).toString().isEmpty());
}

TEST(JsonValue, constructedTypes)
{
    // Pairs a requested type code with the type the constructed value reports. The codes of the
    // enum map to themselves, and 42, which is none of the listed codes, becomes Undefined.
    const struct
    {
        int requested;
        ZvJsonValue::Type type;
    } table[] = { { ZvJsonValue::Null, ZvJsonValue::Null },     { ZvJsonValue::Bool, ZvJsonValue::Bool },
                  { ZvJsonValue::Double, ZvJsonValue::Double }, { ZvJsonValue::String, ZvJsonValue::String },
                  { ZvJsonValue::Array, ZvJsonValue::Array },   { ZvJsonValue::Object, ZvJsonValue::Object },
                  { ZvJsonValue::Undefined, ZvJsonValue::Undefined }, { 42, ZvJsonValue::Undefined } };
    for (const auto &row : table) {
        const ZvJsonValue v = ZvJsonValue(ZvJsonValue::Type(row.requested));
        EXPECT_EQ(v.type(), row.type) << row.requested;
        EXPECT_EQ(v.toArray().size(), 0);
        EXPECT_TRUE(v.toString().isNull());
    }
    EXPECT_FALSE(ZvJsonValue(ZvJsonValue::Bool).toBool(true)); // stored as False
    // The result is 0 and not the default 5, which shows that a value built from the Double type
    // really holds a number.
    EXPECT_EQ(ZvJsonValue(ZvJsonValue::Double).toDouble(5), 0);
}

TEST(JsonDocument, handlesOutliveTheDocument)
{
    ZvJsonArray inner;
    ZvJsonValue text;
    ZvJsonObject object;
    {
        // The document lives only inside this block. The three handles taken from it must keep
        // their containers alive themselves, since everything after the closing brace reads
        // through them with the document gone.
        const ZvJsonDocument doc = parse("[[\"kept\", {\"b\": \"c\"}], \"t\"]");
        inner = doc.array().at(0).toArray();
        text = doc.array().at(1);
        object = inner.at(1).toObject();
    }
    ASSERT_EQ(inner.size(), 2);
    EXPECT_EQ(inner.at(0).toString(), ZvString::fromLatin1("kept"));
    EXPECT_EQ(text.toString(), ZvString::fromLatin1("t"));
    EXPECT_EQ(object.keyAt(0), ZvString::fromLatin1("b"));
    // Copies share one container.
    ZvJsonArray copy = inner;
    // Self-assignment must leave the handle with its container. The cast on the next line does the
    // work of std::move, and the size of 2 afterwards shows that the items survived both steps.
    copy = copy;
    ZvJsonArray moved = static_cast<ZvJsonArray &&>(copy);
    EXPECT_EQ(moved.size(), 2);
}

TEST(JsonObjectDeathTest, keyAtOutOfRange)
{
    const ZvJsonDocument doc = parse("{\"a\":1}");
    const ZvJsonObject o = doc.object();
    // EXPECT_DEATH matches a regular expression, hence the escaped star and parentheses. Keys and
    // values are stored as alternating elements: {"a":1} has two, so index 1 fails on 1 * 2 < 2.
    // Index -1 fails on i >= 0, and a default object fails on the null o. Unlike keyAt, valueAt
    // answers a bad index with Undefined.
    const char *text = "ASSERT: \"o && i >= 0 && i \\* 2 < o->elements.length\\(\\)\"";
    EXPECT_DEATH((void)o.keyAt(1), text);
    EXPECT_DEATH((void)o.keyAt(-1), text);
    EXPECT_DEATH((void)ZvJsonObject().keyAt(0), text);
}

// Containers built by hand: records, element forms and sharing.
class CborContainer : public testing::Test
{
protected:
    // A new container starts with a count of one, which the fixture owns. Values that a test keeps
    // in locals add their own counts and drop them when the body ends, before TearDown gives back
    // this one.
    void SetUp() override { d = ZvCborContainerPrivate::create(); }
    void TearDown() override
    {
        if (d)
            d->deref();
    }
    // Reads the 32-bit length at the head of a text record; the text bytes follow directly after
    // it. The copy through memcpy avoids reading the char buffer through an integer pointer. There
    // is no bounds check, so offset must be the start of a record.
    zvint32 recordLength(int offset) const
    {
        zvint32 len;
        std::memcpy(&len, d->data.constData() + offset, sizeof len);
        return len;
    }
    ZvCborContainerPrivate *d = nullptr;
};

TEST_F(CborContainer, recordsAreAligned)
{
    d->appendText("abcde", 5, ZvCborValue::String, VelaCbor::Element::TextIsAscii);
    d->appendText("", 0, ZvCborValue::String, VelaCbor::Element::TextIsAscii);
    d->appendText("\xc3\xa9", 2, ZvCborValue::String, 0);
    ASSERT_EQ(d->elements.size(), 3);
    // Each element stores the offset of its record, and records start at multiples of four. The
    // first takes 4 + 5 = 9 bytes, so the next starts at 12; the empty one takes 4 and ends at 16;
    // the last ends at 16 + 4 + 2 = 22 and gets no padding until something follows it.
    EXPECT_EQ(d->elements.at(0).value, 0);
    EXPECT_EQ(d->elements.at(1).value, 12);
    EXPECT_EQ(d->elements.at(2).value, 16);
    EXPECT_EQ(d->data.size(), 22);
    EXPECT_EQ(recordLength(0), 5);
    EXPECT_EQ(recordLength(12), 0);
    EXPECT_EQ(std::string(d->data.constData() + 4, 5), "abcde");
    // The caller passed 0 as flags; appendText adds HasByteData itself.
    EXPECT_EQ(d->elements.at(2).flags, int(VelaCbor::Element::HasByteData));
    EXPECT_EQ(d->stringAt(0), ZvString::fromLatin1("abcde"));
    EXPECT_TRUE(d->stringAt(1).isEmpty());
    EXPECT_FALSE(d->stringAt(1).isNull());
    EXPECT_EQ(units(d->stringAt(2)), u"\u00e9");
    const ZvCborValue v = d->valueAt(2);
    EXPECT_EQ(v.type(), ZvCborValue::String);
    EXPECT_EQ(ZvCborContainerPrivate::containerOf(v), d);
    // The text value v refers back to the container that holds its bytes and counts as a second
    // reference besides the fixture's.
    EXPECT_EQ(d->ref.loadRelaxed(), 2);
}

TEST_F(CborContainer, malformedUtf8ReadsAsReplacement)
{
    // Appending accepts the bad byte 0xff unchecked; it turns into U+FFFD when the text is read
    // back.
    d->appendText("a\xff", 2, ZvCborValue::String, 0);
    EXPECT_EQ(units(d->stringAt(0)), u"a\ufffd");
}

TEST_F(CborContainer, scalarsAndEmptyNested)
{
    d->append(ZvCborValue(ZvCborValue::Null));
    d->append(ZvCborValue(ZvCborValue::Array));
    d->append(ZvCborValue(ZvCborValue::Map));
    for (int i = 0; i < 3; ++i) {
        // An array or map value without a container is stored as a bare type with flags and value
        // 0, and reading it back does not create a container.
        EXPECT_EQ(d->elements.at(i).flags, 0);
        EXPECT_EQ(d->elements.at(i).value, 0);
        EXPECT_TRUE(d->stringAt(i).isNull());
        EXPECT_EQ(ZvCborContainerPrivate::containerOf(d->valueAt(i)), nullptr);
    }
    EXPECT_EQ(d->valueAt(1).type(), ZvCborValue::Array);
}

TEST_F(CborContainer, appendCopiesTextRecordsAndSharesChildren)
{
    ZvCborContainerPrivate *other = ZvCborContainerPrivate::create();
    other->appendText("xy", 2, ZvCborValue::String, VelaCbor::Element::TextIsAscii);
    d->appendText("q", 1, ZvCborValue::String, VelaCbor::Element::TextIsAscii);
    d->append(other->valueAt(0));
    // The record of "q" takes 5 bytes, so the copied text starts at the next multiple of four, 8.
    EXPECT_EQ(d->elements.at(1).value, 8);
    EXPECT_EQ(d->stringAt(1), ZvString::fromLatin1("xy"));
    // A text of this very container is copied too.
    d->append(d->valueAt(1));
    EXPECT_EQ(d->stringAt(2), ZvString::fromLatin1("xy"));
    // The temporary value held a count on d during the call. It is back to one here, so the new
    // element holds its own copy of the text and no reference to d.
    EXPECT_EQ(d->ref.loadRelaxed(), 1);

    other->deref();

    // An array value shares its container: one count more.
    const ZvCborValue array = parseTop("[7]");
    ZvCborContainerPrivate *items = ZvCborContainerPrivate::containerOf(array);
    d->append(array);
    // One count belongs to the local array and one to the new element in d. Reading the element
    // back into child adds the third.
    EXPECT_EQ(items->ref.loadRelaxed(), 2);
    EXPECT_EQ(d->elements.at(3).flags, int(VelaCbor::Element::HasContainer));
    const ZvCborValue child = d->valueAt(3);
    EXPECT_EQ(ZvCborContainerPrivate::containerOf(child), items);
    EXPECT_EQ(items->ref.loadRelaxed(), 3);
}

TEST(CborContainerSelf, storingItselfStoresACopy)
{
    const ZvCborValue top = parseTop("[\"s\",[1]]");
    const ZvCborValue extra = top; // the count besides the container's own
    ZvCborContainerPrivate *d = ZvCborContainerPrivate::containerOf(top);
    // The temporary from valueAt is gone after this statement, but the pointer stays good because
    // the element in d still holds its count.
    ZvCborContainerPrivate *grandChild = ZvCborContainerPrivate::containerOf(d->valueAt(1));
    EXPECT_EQ(grandChild->ref.loadRelaxed(), 1);
    // If d held a reference to itself its count could not reach zero, so append stores a copy
    // instead. The copy is shallow: it shares the nested [1], whose count rises from 1 to 2, while
    // the count of d stays at the two held by top and extra.
    d->append(top);
    ASSERT_EQ(d->elements.size(), 3);
    const ZvCborContainerPrivate *copy = d->elements.at(2).container();
    EXPECT_NE(copy, d);
    EXPECT_EQ(copy->elements.size(), 2);
    EXPECT_EQ(copy->stringAt(0), ZvString::fromLatin1("s"));
    EXPECT_EQ(grandChild->ref.loadRelaxed(), 2);
    EXPECT_EQ(d->ref.loadRelaxed(), 2);
}

TEST(CborContainerSelfDeathTest, storingItselfNeedsAnotherCount)
{
    const ZvCborValue top = parseTop("[1]");
    // Here top holds the sole count, which is the case that the extra copy in the test above
    // avoids.
    EXPECT_DEATH(ZvCborContainerPrivate::containerOf(top)->append(top), "ASSERT: \"ref.loadRelaxed\\(\\) >= 2\"");
}

TEST_F(CborContainer, tagWithoutTwoItemsIsInvalid)
{
    ZvCborContainerPrivate *child = ZvCborContainerPrivate::create();
    // The element is built by hand and takes over the count that create gave child, so the test
    // must not release child itself; that happens when d goes in TearDown.
    d->elements.append(VelaCbor::Element(zvint64(zvuintptr(child)), ZvCborValue::Tag, VelaCbor::Element::HasContainer));
    const ZvCborValue v = d->valueAt(0);
    EXPECT_EQ(v.type(), ZvCborValue::Invalid);
    EXPECT_EQ(ZvCborContainerPrivate::containerOf(v), nullptr);
    child->append(ZvCborValue(ZvCborValue::Null));
    child->append(ZvCborValue(ZvCborValue::True));
    EXPECT_EQ(d->valueAt(0).type(), ZvCborValue::Tag);
}

TEST_F(CborContainer, releasingTheTopReleasesTheTree)
{
    const std::string text = "[[1,[2,[3]]],{\"a\":{\"b\":[\"x\"]}}]";
    ZvCborValue top = parseTop(text);
    ZvCborContainerPrivate *outer = ZvCborContainerPrivate::containerOf(top);
    ZvCborValue nested = outer->valueAt(0);
    ZvCborContainerPrivate *inner = ZvCborContainerPrivate::containerOf(nested);
    EXPECT_EQ(inner->ref.loadRelaxed(), 2);
    // Drops the last count on the outer container, so outer dangles from here on. Its element
    // gives back one of the two counts on inner, and the one held by nested remains.
    top = ZvCborValue();
    // The nested container lives on with the one reference left.
    EXPECT_EQ(inner->ref.loadRelaxed(), 1);
    EXPECT_EQ(inner->elements.size(), 2);
}

using CborContainerDeathTest = CborContainer;

TEST_F(CborContainerDeathTest, fatalChecks)
{
    d->appendText("abc", 3, ZvCborValue::String, VelaCbor::Element::TextIsAscii);
    EXPECT_DEATH((void)d->valueAt(1), "ASSERT failure in ZvVector<T>::at: \"index out of range\"");
    EXPECT_DEATH((void)d->stringAt(-1), "ASSERT failure in ZvVector<T>::at: \"index out of range\"");

    // The buffer holds 4 + 3 = 7 bytes. Offset 2 is not a multiple of four, so it fails the
    // alignment check; offset 8 below is aligned but its header would end at 12, past the 7.
    VelaCbor::Element misaligned(2, ZvCborValue::String, VelaCbor::Element::HasByteData);
    EXPECT_DEATH((void)d->byteData(misaligned),
                 "ASSERT: \"\\(offset % ZV_ALIGNOF\\(VelaCbor::ByteData\\)\\) == 0\"");
    VelaCbor::Element beyond(8, ZvCborValue::String, VelaCbor::Element::HasByteData);
    EXPECT_DEATH((void)d->byteData(beyond),
                 "ASSERT: \"offset \\+ sizeof\\(VelaCbor::ByteData\\) <= size_t\\(data.size\\(\\)\\)\"");
    const zvint32 huge = 100;
    // Overwrites the length of the first record, so the header passes its check but 4 + 100
    // exceeds the 7 bytes held.
    std::memcpy(d->data.data(), &huge, sizeof huge);
    EXPECT_DEATH((void)d->stringAt(0),
                 "ASSERT: \"offset \\+ sizeof\\(\\*b\\) \\+ size_t\\(b->len\\) <= size_t\\(data.size\\(\\)\\)\"");
}

} // namespace
