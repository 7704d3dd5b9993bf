// parseJson(): the members of a JSON document as variables under a prefix.
#include "library/cobbleevaluator.h"
#include "library/cobbleevaluator_p.h"

#include "serialization/zvjsonarray.h"
#include "serialization/zvjsondocument.h"
#include "serialization/zvjsonobject.h"
#include "serialization/zvjsonparseerror.h"
#include "serialization/zvjsonvalue.h"

namespace {

void storeJsonKey(const ZvString &name, const ZvStringList &strings, VariableMap &map)
{
    ProStringList list;
    list.reserve(strings.size());
    for (const ZvString &s : strings)
        list.append(ProString(s));
    map[ProVarName(name)] = list;
}

void storeJsonArray(const ZvJsonArray &array, const ZvString &prefix, VariableMap &map);
void storeJsonObject(const ZvJsonObject &object, const ZvString &prefix, VariableMap &map);

void storeJsonValue(const ZvJsonValue &value, const ZvString &name, VariableMap &map)
{
    switch (value.type()) {
    case ZvJsonValue::Bool:
        map[ProVarName(name)] = ProStringList(ProString(value.toBool() ? "true" : "false"));
        break;
    case ZvJsonValue::Double:
        map[ProVarName(name)] = ProStringList(ProString(ZvString::number(value.toDouble(), 'g', 6)));
        break;
    case ZvJsonValue::String:
        map[ProVarName(name)] = ProStringList(ProString(value.toString()));
        break;
    case ZvJsonValue::Array:
        storeJsonArray(value.toArray(), name + ZvChar(u'.'), map);
        break;
    case ZvJsonValue::Object:
        storeJsonObject(value.toObject(), name + ZvChar(u'.'), map);
        break;
    default: // null and undefined store nothing
        break;
    }
}

void storeJsonObject(const ZvJsonObject &object, const ZvString &prefix, VariableMap &map)
{
    ZvStringList keys;
    for (int i = 0; i < object.size(); ++i) {
        const ZvString key = object.keyAt(i);
        keys.append(key);
        storeJsonValue(object.valueAt(i), prefix + key, map);
    }
    storeJsonKey(prefix + ZvLatin1String("_KEYS_"), keys, map);
}

void storeJsonArray(const ZvJsonArray &array, const ZvString &prefix, VariableMap &map)
{
    ZvStringList keys;
    for (int i = 0; i < array.size(); ++i) {
        const ZvString index = ZvString::number(i);
        keys.append(index);
        storeJsonValue(array.at(i), prefix + index, map);
    }
    storeJsonKey(prefix + ZvLatin1String("_KEYS_"), keys, map);
}

} // namespace

bool CobbleEvaluator::importJson(const ZvByteArray &text, const ZvString &prefix, VariableMap &map)
{
    ZvJsonParseError error;
    const ZvJsonDocument document = ZvJsonDocument::fromJson(text, &error);
    if (document.isNull()) {
        if (error.error != ZvJsonParseError::NoError) {
            // Columns as a terminal shows them: tabs to the next multiple of 8.
            int line = 0, column = 0;
            const int offset = error.offset;
            for (int i = 0; offset > 1 && i <= offset - 2 && i < text.size(); ++i) {
                const char c = text.at(i);
                if (c == '\n') {
                    ++line;
                    column = 0;
                } else if (c == '\t') {
                    column = (column / 8 + 1) * 8;
                } else if (c != '\r') {
                    ++column;
                }
            }
            evalError(zvMessage("Error parsing JSON at %1:%2: %3",
                                { ZvString::number(line + 1), ZvString::number(column + 1), error.errorString() }));
        }
        return false;
    }
    const ZvString root = prefix + ZvChar(u'.');
    if (document.isArray())
        storeJsonArray(document.array(), root, map);
    else if (document.isObject())
        storeJsonObject(document.object(), root, map);
    else
        return false;
    // The document's strings are the project's values from this line on.
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.key().startsWith(root))
            noteTextOrigins(it.value());
    }
    return true;
}
