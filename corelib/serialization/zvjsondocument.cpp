// ZvJsonDocument: owns the top value that the parser returns.
#include "serialization/zvjsondocument.h"

#include "serialization/zvcborcontainer_p.h"
#include "serialization/zvjsonparser_p.h"

class ZvJsonDocumentPrivate
{
public:
    explicit ZvJsonDocumentPrivate(ZvCborValue &&v) noexcept : value(static_cast<ZvCborValue &&>(v)) {}
    ZvCborValue value;
};

ZvJsonDocument &ZvJsonDocument::operator=(ZvJsonDocument &&other) noexcept
{
    if (this != &other) {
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
    if (d && d->value.type() == ZvCborValue::Array && d->value.container)
        return ZvJsonArray(d->value.container);
    return ZvJsonArray();
}

ZvJsonObject ZvJsonDocument::object() const
{
    if (d && d->value.type() == ZvCborValue::Map && d->value.container)
        return ZvJsonObject(d->value.container);
    return ZvJsonObject();
}
