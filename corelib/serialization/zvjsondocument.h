// A JSON document: an array or an object, or nothing (a null document), parsed
// from JSON text or built from an array or object, and written as indented
// JSON text.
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
    explicit ZvJsonDocument(const ZvJsonObject &object);
    explicit ZvJsonDocument(const ZvJsonArray &array);
    ZvJsonDocument(const ZvJsonDocument &other);
    ZvJsonDocument(ZvJsonDocument &&other) noexcept : d(other.d) { other.d = nullptr; }
    ZvJsonDocument &operator=(const ZvJsonDocument &other);
    ZvJsonDocument &operator=(ZvJsonDocument &&other) noexcept;
    ~ZvJsonDocument();

    void swap(ZvJsonDocument &other) noexcept
    {
        ZvJsonDocumentPrivate *t = d;
        d = other.d;
        other.d = t;
    }

    static ZvJsonDocument fromJson(const ZvByteArray &json, ZvJsonParseError *error = nullptr);
    // Indented by four blanks a level, ending in a line break; empty for a
    // null document.
    ZvByteArray toJson() const;

    bool isNull() const noexcept { return !d; }
    bool isArray() const noexcept;
    bool isObject() const noexcept;
    ZvJsonArray array() const;
    ZvJsonObject object() const;
    void setArray(const ZvJsonArray &array);
    void setObject(const ZvJsonObject &object);

private:
    void setValue(const ZvJsonValue &value);

    ZvJsonDocumentPrivate *d;
};

#endif // ZVJSONDOCUMENT_H
