// The JSON description of the class records.
#include "reflgenmodel.h"

#include <cstring>

namespace {

// Texts are UTF-8 up to their first NUL.
ZvJsonValue text(const ZvByteArray &bytes)
{
    const char *data = bytes.constData();
    const int size = data ? int(strnlen(data, std::size_t(bytes.size()))) : 0;
    return ZvJsonValue(ZvString::fromUtf8(data ? data : "", size));
}

ZvLatin1String key(const char *name)
{
    return ZvLatin1String(name);
}

ZvJsonValue accessText(int access)
{
    switch (access) {
    case 0:
        return ZvJsonValue(ZvLatin1String("private"));
    case 1:
        return ZvJsonValue(ZvLatin1String("protected"));
    default:
        return ZvJsonValue(ZvLatin1String("public"));
    }
}

// "true" and "false" are booleans; anything else (a call) stays text.
ZvJsonValue flagText(const ZvByteArray &value)
{
    if (value == "true")
        return ZvJsonValue(true);
    if (value == "false")
        return ZvJsonValue(false);
    return text(value);
}

void setIfNotEmpty(ZvJsonObject &object, const char *name, const ZvByteArray &value)
{
    if (!value.isEmpty())
        object[key(name)] = text(value);
}

void setFunctions(ZvJsonObject &object, const char *name, const ZvVector<FunctionRecord> &functions)
{
    if (functions.isEmpty())
        return;
    ZvJsonArray array;
    for (const FunctionRecord &function : functions)
        array.append(functionToJson(function));
    object[key(name)] = array;
}

} // namespace

ZvJsonObject argumentToJson(const ArgumentRecord &argument)
{
    ZvJsonObject object;
    object[key("type")] = text(argument.type);
    setIfNotEmpty(object, "name", argument.name);
    return object;
}

ZvJsonObject functionToJson(const FunctionRecord &function)
{
    ZvJsonObject object;
    object[key("name")] = text(function.name);
    setIfNotEmpty(object, "tag", function.tag);
    object[key("returnType")] = text(function.returnType);
    if (!function.arguments.isEmpty()) {
        ZvJsonArray arguments;
        for (const ArgumentRecord &argument : function.arguments)
            arguments.append(argumentToJson(argument));
        object[key("arguments")] = arguments;
    }
    object[key("access")] = accessText(function.access);
    if (function.revision > 0)
        object[key("revision")] = function.revision;
    return object;
}

ZvJsonObject propertyToJson(const PropertyRecord &property)
{
    ZvJsonObject object;
    object[key("name")] = text(property.name);
    object[key("type")] = text(property.type);
    setIfNotEmpty(object, "member", property.member);
    setIfNotEmpty(object, "read", property.read);
    setIfNotEmpty(object, "write", property.write);
    setIfNotEmpty(object, "reset", property.reset);
    setIfNotEmpty(object, "notify", property.notify);
    setIfNotEmpty(object, "privateClass", property.privateClass);
    object[key("designable")] = flagText(property.designable);
    object[key("scriptable")] = flagText(property.scriptable);
    object[key("stored")] = flagText(property.stored);
    object[key("user")] = flagText(property.user);
    object[key("constant")] = property.constant;
    object[key("final")] = property.final;
    object[key("required")] = property.required;
    if (property.revision > 0)
        object[key("revision")] = property.revision;
    return object;
}

ZvJsonObject enumToJson(const EnumRecord &record, const ClassRecord &owner)
{
    ZvJsonObject object;
    object[key("name")] = text(record.name);
    setIfNotEmpty(object, "alias", record.alias);
    object[key("isFlag")] = owner.declaredEnums.value(record.name, false);
    object[key("isClass")] = record.isClass;
    if (!record.values.isEmpty()) {
        ZvJsonArray values;
        for (const ZvByteArray &value : record.values)
            values.append(text(value));
        object[key("values")] = values;
    }
    return object;
}

ZvJsonObject classToJson(const ClassRecord &record)
{
    ZvJsonObject object;
    object[key("className")] = text(record.className);
    object[key("qualifiedClassName")] = text(record.qualifiedClassName);
    if (!record.classInfos.isEmpty()) {
        ZvJsonArray infos;
        for (const ClassInfoEntry &info : record.classInfos) {
            ZvJsonObject entry;
            entry[key("name")] = text(info.name);
            entry[key("value")] = text(info.value);
            infos.append(entry);
        }
        object[key("classInfos")] = infos;
    }
    setFunctions(object, "signals", record.signals);
    setFunctions(object, "slots", record.slots);
    setFunctions(object, "constructors", record.constructors);
    setFunctions(object, "methods", record.methods);
    if (!record.properties.isEmpty()) {
        ZvJsonArray properties;
        for (const PropertyRecord &property : record.properties)
            properties.append(propertyToJson(property));
        object[key("properties")] = properties;
    }
    if (record.isObject)
        object[key("object")] = true;
    if (record.isGadget)
        object[key("gadget")] = true;
    if (record.isNamespace)
        object[key("namespace")] = true;
    if (!record.superClasses.isEmpty()) {
        ZvJsonArray supers;
        for (const SuperClassEntry &super : record.superClasses) {
            ZvJsonObject entry;
            entry[key("name")] = text(super.name);
            entry[key("access")] = accessText(super.access);
            supers.append(entry);
        }
        object[key("superClasses")] = supers;
    }
    if (!record.enums.isEmpty()) {
        ZvJsonArray enums;
        for (const EnumRecord &e : record.enums)
            enums.append(enumToJson(e, record));
        object[key("enums")] = enums;
    }
    if (!record.interfaces.isEmpty()) {
        ZvJsonArray interfaces;
        for (const ZvList<InterfaceEntry> &chain : record.interfaces) {
            ZvJsonArray entries;
            for (const InterfaceEntry &entry : chain) {
                ZvJsonObject item;
                item[key("id")] = text(entry.id);
                item[key("className")] = text(entry.className);
                entries.append(item);
            }
            interfaces.append(entries);
        }
        object[key("interfaces")] = interfaces;
    }
    return object;
}

ZvByteArray reflgenBaseName(const ZvByteArray &fileName)
{
    const int slash = fileName.lastIndexOf('/');
    const int backslash = fileName.lastIndexOf('\\');
    const int last = slash > backslash ? slash : backslash;
    return last < 0 ? fileName : fileName.mid(last + 1);
}

ZvJsonObject describeClasses(const ZvByteArray &inputFileName, const ZvVector<ClassRecord> &classes)
{
    ZvJsonObject description;
    description[key("outputRevision")] = 67;
    const ZvByteArray base = reflgenBaseName(inputFileName);
    description[key("inputFile")] = ZvJsonValue(ZvString::fromLatin1(base.isEmpty() ? "" : base.constData(), base.size()));
    if (!classes.isEmpty()) {
        ZvJsonArray array;
        for (const ClassRecord &record : classes)
            array.append(classToJson(record));
        description[key("classes")] = array;
    }
    return description;
}
