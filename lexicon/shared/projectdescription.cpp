// The project-description reader: the whole file is validated by key names
// first, then converted with typed reads; only the first problem is told.
#include "projectdescription.h"

#include "catalogformats_p.h"

#include "io/zvfile.h"
#include "serialization/zvjsonarray.h"
#include "serialization/zvjsondocument.h"
#include "serialization/zvjsonobject.h"
#include "serialization/zvjsonparseerror.h"
#include "tools/zvset.h"

namespace {

const ZvSet<ZvString> &allowedKeys()
{
    static const ZvSet<ZvString> keys = [] {
        ZvSet<ZvString> set;
        for (const char *key :
             { "projectFile", "codec", "excluded", "includePaths", "sources", "subProjects", "translations" })
            set.insert(ZvString::fromLatin1(key));
        return set;
    }();
    return keys;
}

const ZvSet<ZvString> &requiredKeys()
{
    static const ZvSet<ZvString> keys = [] {
        ZvSet<ZvString> set;
        set.insert(ZvString::fromLatin1("projectFile"));
        return set;
    }();
    return keys;
}

ZvString jsonTypeName(ZvJsonValue::Type type)
{
    const char *name = "unknown";
    switch (type) {
    case ZvJsonValue::Null:
        name = "null";
        break;
    case ZvJsonValue::Bool:
        name = "bool";
        break;
    case ZvJsonValue::Double:
        name = "double";
        break;
    case ZvJsonValue::String:
        name = "string";
        break;
    case ZvJsonValue::Array:
        name = "array";
        break;
    case ZvJsonValue::Object:
        name = "object";
        break;
    case ZvJsonValue::Undefined:
        name = "undefined";
        break;
    }
    return ZvString::fromLatin1(name);
}

ZvJsonArray readProjectDescriptionArray(const ZvString &fileName, ZvString &errorText)
{
    errorText.clear();
    ZvFile file(fileName);
    if (!file.open(ZvIODevice::ReadOnly)) {
        errorText = catalogTr("Cannot open project description file '%1'.\n").arg(fileName);
        return ZvJsonArray();
    }
    ZvJsonParseError parseError;
    const ZvJsonDocument document = ZvJsonDocument::fromJson(file.readAll(), &parseError);
    if (document.isNull()) {
        // The offset goes in first, so that a file name with place-holders
        // stays as it is.
        const ZvString format = catalogTr("%1 in %2 at offset %3.\n")
                                    .replace(ZvLatin1String("%3"), ZvString::number(parseError.offset));
        errorText = catalogArg2(format, parseError.errorString(), fileName);
        return ZvJsonArray();
    }
    return document.isArray() ? document.array() : ZvJsonArray(ZvJsonValue(document.object()));
}

bool validateProjectValue(const ZvJsonValue &value, ZvString &errorText);

bool validateProjectObject(const ZvJsonObject &project, ZvString &errorText)
{
    ZvSet<ZvString> keys;
    for (int i = 0; i < project.size(); ++i)
        keys.insert(project.keyAt(i));

    ZvStringList missing;
    for (const ZvString &key : requiredKeys()) {
        if (!keys.contains(key))
            missing.append(key);
    }
    if (!missing.isEmpty()) {
        errorText = catalogTr("Missing keys in project description: %1.").arg(missing.join(ZvLatin1String(", ")));
        return false;
    }

    ZvStringList unexpected;
    for (const ZvString &key : keys) {
        if (!allowedKeys().contains(key))
            unexpected.append(key);
    }
    if (!unexpected.isEmpty()) {
        errorText = catalogArg2(catalogTr("Unexpected keys in project %1: %2"),
                                project.value(ZvLatin1String("projectFile")).toString(),
                                unexpected.join(ZvLatin1String(", ")));
        return false;
    }

    const ZvJsonArray subProjects = project.value(ZvLatin1String("subProjects")).toArray();
    for (int i = 0; i < subProjects.size(); ++i) {
        if (!validateProjectValue(subProjects.at(i), errorText))
            return false;
    }
    return true;
}

bool validateProjectValue(const ZvJsonValue &value, ZvString &errorText)
{
    if (value.type() != ZvJsonValue::Object) {
        errorText = catalogTr("JSON object expected.");
        return false;
    }
    return validateProjectObject(value.toObject(), errorText);
}

bool checkProjectValueType(const ZvJsonValue &value, ZvJsonValue::Type expected, const ZvString &key,
                           ZvString &errorText)
{
    if (value.type() == expected)
        return true;
    errorText = catalogTr("Key %1 should be %2 but is %3.")
                    .arg(key)
                    .arg(jsonTypeName(expected))
                    .arg(jsonTypeName(value.type()));
    return false;
}

ZvString projectString(const ZvJsonObject &project, const char *key, ZvString &errorText)
{
    if (!errorText.isEmpty())
        return ZvString();
    const ZvString name = ZvString::fromLatin1(key);
    const ZvJsonValue value = project.value(name);
    if (value.type() == ZvJsonValue::Undefined)
        return ZvString();
    if (!checkProjectValueType(value, ZvJsonValue::String, name, errorText))
        return ZvString();
    return value.toString();
}

ZvStringList projectStringList(const ZvJsonObject &project, const char *key, ZvString &errorText)
{
    if (!errorText.isEmpty())
        return ZvStringList();
    const ZvString name = ZvString::fromLatin1(key);
    const ZvJsonValue value = project.value(name);
    if (value.type() == ZvJsonValue::Undefined)
        return ZvStringList();
    if (!checkProjectValueType(value, ZvJsonValue::Array, name, errorText))
        return ZvStringList();
    const ZvJsonArray array = value.toArray();
    ZvStringList result;
    for (int i = 0; i < array.size(); ++i) {
        const ZvJsonValue element = array.at(i);
        if (element.type() != ZvJsonValue::String) {
            errorText = catalogArg2(catalogTr("Unexpected type %1 in string array in key %2."),
                                    jsonTypeName(element.type()), name);
            return ZvStringList();
        }
        result.append(element.toString());
    }
    return result;
}

ProjectDescriptions projectDescriptionsFromArray(const ZvJsonArray &array, ZvString &errorText);

ProjectDescription projectDescriptionFromValue(const ZvJsonValue &value, ZvString &errorText)
{
    const ZvJsonObject project = value.toObject();
    ProjectDescription result;
    result.filePath = projectString(project, "projectFile", errorText);
    result.codec = projectString(project, "codec", errorText);
    result.excluded = projectStringList(project, "excluded", errorText);
    result.includePaths = projectStringList(project, "includePaths", errorText);
    result.sources = projectStringList(project, "sources", errorText);
    if (project.contains(ZvLatin1String("translations")))
        result.translations = projectStringList(project, "translations", errorText);
    if (errorText.isEmpty())
        result.subProjects
            = projectDescriptionsFromArray(project.value(ZvLatin1String("subProjects")).toArray(), errorText);
    return result;
}

ProjectDescriptions projectDescriptionsFromArray(const ZvJsonArray &array, ZvString &errorText)
{
    ProjectDescriptions result;
    for (int i = 0; i < array.size(); ++i) {
        result.append(projectDescriptionFromValue(array.at(i), errorText));
        if (!errorText.isEmpty())
            break;
    }
    return result;
}

} // namespace

ProjectDescriptions readProjectDescription(const ZvString &fileName, ZvString &errorText)
{
    ZvJsonArray array = readProjectDescriptionArray(fileName, errorText);
    for (int i = 0; i < array.size(); ++i) {
        if (!validateProjectValue(array.at(i), errorText)) {
            array = ZvJsonArray();
            break;
        }
    }
    if (!errorText.isEmpty())
        return ProjectDescriptions();
    ProjectDescriptions result = projectDescriptionsFromArray(array, errorText);
    if (!errorText.isEmpty())
        return ProjectDescriptions();
    return result;
}
