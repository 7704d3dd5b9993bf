// The JSON reader over arbitrary bytes: no crash, no access outside the input,
// an error offset inside the input (or one past its end), and a tree that
// reads back completely when the parse succeeds.
#include "fuzzcheck.h"
#include "serialization/zvjsondocument.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void walk(const ZvJsonValue &v, int depth);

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
    if (doc.isArray())
        walkArray(doc.array(), 1);
    else
        walkObject(doc.object(), 1);
    return 0;
}
