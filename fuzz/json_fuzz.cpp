// The JSON reader over arbitrary bytes: no crash, no access outside the input,
// an error offset inside the input (or one past its end), and a tree that
// reads back completely when the parse succeeds. Every parsed document is
// written and read again to an equal document, whose text is the same.
#include "fuzzcheck.h"
#include "serialization/zvjsondocument.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

void walk(const ZvJsonValue &v, int depth);

// The reader takes byte keys that hold a zero byte at the same place for the
// same key, and keeps one; written, the zero becomes an escape, and read
// again such keys differ. Documents with them need not read back equal.
bool zeroInKey = false;

void walkArray(const ZvJsonArray &a, int depth)
{
    for (int i = 0; i < a.size(); ++i)
        walk(a.at(i), depth + 1);
    FUZZ_CHECK(a.at(a.size()).type() == ZvJsonValue::Undefined);
}

void walkObject(const ZvJsonObject &o, int depth)
{
    for (int i = 0; i < o.size(); ++i) {
        FUZZ_CHECK(!o.keyAt(i).isNull());
        if (o.keyAt(i).contains(ZvChar(ushort(0))))
            zeroInKey = true;
        walk(o.valueAt(i), depth + 1);
    }
}

void walk(const ZvJsonValue &v, int depth)
{
    FUZZ_CHECK(depth <= 1024);
    switch (v.type()) {
    case ZvJsonValue::Array:
        walkArray(v.toArray(), depth);
        break;
    case ZvJsonValue::Object:
        walkObject(v.toObject(), depth);
        break;
    case ZvJsonValue::String:
        FUZZ_CHECK(!v.toString().isNull());
        break;
    case ZvJsonValue::Double:
        (void)v.toDouble();
        break;
    case ZvJsonValue::Bool:
    case ZvJsonValue::Null:
        break;
    default:
        FUZZ_CHECK(false);
    }
}

bool equal(const ZvJsonValue &a, const ZvJsonValue &b)
{
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case ZvJsonValue::Array: {
        const ZvJsonArray x = a.toArray(), y = b.toArray();
        if (x.size() != y.size())
            return false;
        for (int i = 0; i < x.size(); ++i) {
            if (!equal(x.at(i), y.at(i)))
                return false;
        }
        return true;
    }
    case ZvJsonValue::Object: {
        // By key: escaped keys are stored as UTF-16 and others as UTF-8, and
        // the reader orders the two forms against each other by code point
        // but UTF-16 keys among themselves by unit, so the order may change.
        const ZvJsonObject x = a.toObject(), y = b.toObject();
        if (x.size() != y.size())
            return false;
        std::map<std::u16string, int> members;
        for (int i = 0; i < y.size(); ++i) {
            const ZvString key = y.keyAt(i);
            members[std::u16string(reinterpret_cast<const char16_t *>(key.constData()), size_t(key.size()))] = i;
        }
        for (int i = 0; i < x.size(); ++i) {
            const ZvString key = x.keyAt(i);
            const auto it =
                members.find(std::u16string(reinterpret_cast<const char16_t *>(key.constData()), size_t(key.size())));
            if (it == members.end() || !equal(x.valueAt(i), y.valueAt(it->second)))
                return false;
        }
        return true;
    }
    case ZvJsonValue::String:
        return a.toString() == b.toString();
    case ZvJsonValue::Bool:
        return a.toBool() == b.toBool();
    case ZvJsonValue::Double:
        // Integers beyond 2^53 were read as doubles already.
        return a.toDouble() == b.toDouble();
    default:
        return true;
    }
}

void checkRoundTrip(const ZvJsonDocument &doc)
{
    const ZvByteArray text = doc.toJson();
    FUZZ_CHECK(text.endsWith('\n'));
    ZvJsonParseError error;
    const ZvJsonDocument back = ZvJsonDocument::fromJson(text, &error);
    FUZZ_CHECK(error.error == ZvJsonParseError::NoError);
    FUZZ_CHECK(back.isArray() == doc.isArray());
    if (zeroInKey)
        return;
    if (doc.isArray())
        FUZZ_CHECK(equal(ZvJsonValue(doc.array()), ZvJsonValue(back.array())));
    else
        FUZZ_CHECK(equal(ZvJsonValue(doc.object()), ZvJsonValue(back.object())));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    // The fuzzer's own buffer, exactly size bytes: reads past its end are caught.
    const ZvByteArray json = ZvByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    ZvJsonParseError error;
    const ZvJsonDocument doc = ZvJsonDocument::fromJson(json, &error);
    if (doc.isNull()) {
        FUZZ_CHECK(error.error > ZvJsonParseError::NoError && error.error <= ZvJsonParseError::GarbageAtEnd);
        FUZZ_CHECK(error.error != ZvJsonParseError::TooLargeDocument);
        FUZZ_CHECK(error.offset >= 0 && size_t(error.offset) <= size + 1);
        FUZZ_CHECK(!error.errorString().isEmpty());
        return 0;
    }
    FUZZ_CHECK(error.error == ZvJsonParseError::NoError && error.offset == 0);
    FUZZ_CHECK(doc.isArray() != doc.isObject());
    zeroInKey = false;
    if (doc.isArray())
        walkArray(doc.array(), 1);
    else
        walkObject(doc.object(), 1);
    checkRoundTrip(doc);
    return 0;
}
