// ZvJsonDocument: owns the top value that the parser returns or that the
// document was given, and writes it out.
#include "serialization/zvjsondocument.h"

#include "serialization/zvcborcontainer_p.h"
#include "serialization/zvjsonparser_p.h"
#include "serialization/zvjsonwriter_p.h"

#include <utility>

// The state behind a document that is not null. Each document has its own: copying a document
// creates a new one, while moving or swapping passes the pointer on.
class ZvJsonDocumentPrivate
{
public:
    ZvJsonDocumentPrivate() noexcept = default;
    // A named rvalue reference is an lvalue, so the cast is needed to reach the move constructor,
    // which leaves the source Undefined and without a container.
    explicit ZvJsonDocumentPrivate(ZvCborValue &&v) noexcept : value(static_cast<ZvCborValue &&>(v)) {}
    explicit ZvJsonDocumentPrivate(const ZvCborValue &v) noexcept : value(v) {}
    ZvCborValue value;
};

ZvJsonDocument::ZvJsonDocument(const ZvJsonObject &object) : d(nullptr)
{
    setObject(object);
}

ZvJsonDocument::ZvJsonDocument(const ZvJsonArray &array) : d(nullptr)
{
    setArray(array);
}

ZvJsonDocument::ZvJsonDocument(const ZvJsonDocument &other) : d(nullptr)
{
    if (other.d) {
        d = new ZvJsonDocumentPrivate(other.d->value);
        ZV_CHECK_PTR(d);
    }
}

ZvJsonDocument &ZvJsonDocument::operator=(const ZvJsonDocument &other)
{
    if (this != &other) {
        // The copy is complete before this document changes; after the swap it holds the old
        // content and deletes it on leaving the block.
        ZvJsonDocument copy(other);
        swap(copy);
    }
    return *this;
}

void ZvJsonDocument::setValue(const ZvJsonValue &value)
{
    if (!d) {
        d = new ZvJsonDocumentPrivate;
        ZV_CHECK_PTR(d);
    }
    // The new element is built before the old value gives way, so value may come from this same
    // document. After the swap, element holds the old value and releases it on return.
    ZvCborValue element = ZvJsonPrivate::valueToElement(value);
    std::swap(d->value, element);
}

void ZvJsonDocument::setObject(const ZvJsonObject &object)
{
    setValue(ZvJsonValue(object));
}

void ZvJsonDocument::setArray(const ZvJsonArray &array)
{
    setValue(ZvJsonValue(array));
}

ZvByteArray ZvJsonDocument::toJson() const
{
    ZvByteArray out;
    if (!d)
        return out;
    const ZvCborContainerPrivate *c = ZvCborContainerPrivate::containerOf(d->value);
    // The type has to decide, as the container pointer does not tell an array from an object.
    if (d->value.type() == ZvCborValue::Array)
        ZvJsonPrivate::writeArray(c, out, 0, false);
    else
        ZvJsonPrivate::writeObject(c, out, 0, false);
    return out;
}

ZvJsonDocument &ZvJsonDocument::operator=(ZvJsonDocument &&other) noexcept
{
    if (this != &other) {
        // Without the self check, this would destroy the very value about to be taken over.
        delete d;
        d = other.d;
        other.d = nullptr;
    }
    return *this;
}

ZvJsonDocument::~ZvJsonDocument()
{
    delete d;
}

ZvJsonDocument ZvJsonDocument::fromJson(const ZvByteArray &json, ZvJsonParseError *error)
{
    ZvJsonPrivate::Parser parser(json.constData(), json.size());
    ZvCborValue top = parser.parse(error);
    ZvJsonDocument result;
    // A top value of another type, such as a lone number, gives a null document, and nothing is
    // added to error for it here.
    if (top.type() == ZvCborValue::Array || top.type() == ZvCborValue::Map) {
        result.d = new ZvJsonDocumentPrivate(static_cast<ZvCborValue &&>(top));
        ZV_CHECK_PTR(result.d);
    }
    return result;
}

bool ZvJsonDocument::isArray() const noexcept
{
    return d && d->value.type() == ZvCborValue::Array;
}

bool ZvJsonDocument::isObject() const noexcept
{
    return d && d->value.type() == ZvCborValue::Map;
}

ZvJsonArray ZvJsonDocument::array() const
{
    // The array constructor used here asserts a container, so an array value without one must
    // yield a fresh empty array. The result takes its own count, so a later write to it finds the
    // container shared and copies it, leaving the document unchanged.
    if (d && d->value.type() == ZvCborValue::Array && d->value.container)
        return ZvJsonArray(d->value.container);
    return ZvJsonArray();
}

ZvJsonObject ZvJsonDocument::object() const
{
    // An empty object also comes back for a null document or an array, so isObject() is needed to
    // tell these cases apart.
    if (d && d->value.type() == ZvCborValue::Map && d->value.container)
        return ZvJsonObject(d->value.container);
    return ZvJsonObject();
}
