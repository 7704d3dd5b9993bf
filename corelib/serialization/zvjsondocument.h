// The result of parsing a JSON text: an array or an object, or nothing (a
// null document) when the parse failed.
#ifndef ZVJSONDOCUMENT_H
#define ZVJSONDOCUMENT_H

#include "serialization/zvjsonarray.h"
#include "serialization/zvjsonobject.h"
#include "serialization/zvjsonparseerror.h"
#include "text/zvbytearray.h"

class ZvJsonDocumentPrivate;

class ZvJsonDocument
{
public:
    ZvJsonDocument() noexcept : d(nullptr) {}
    ZvJsonDocument(ZvJsonDocument &&other) noexcept : d(other.d) { other.d = nullptr; }
    ZvJsonDocument &operator=(ZvJsonDocument &&other) noexcept;
    ZV_DISABLE_COPY(ZvJsonDocument)
    ~ZvJsonDocument();

    static ZvJsonDocument fromJson(const ZvByteArray &json, ZvJsonParseError *error = nullptr);

    bool isNull() const noexcept { return !d; }
    bool isArray() const noexcept;
    bool isObject() const noexcept;
    ZvJsonArray array() const;
    ZvJsonObject object() const;

private:
    ZvJsonDocumentPrivate *d;
};

#endif // ZVJSONDOCUMENT_H
