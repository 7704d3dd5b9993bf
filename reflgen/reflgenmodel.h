// The records the declaration parser fills and everything reflgen writes is
// computed from: classes and namespaces, their functions, properties and
// enumerations.
#ifndef REFLGENMODEL_H
#define REFLGENMODEL_H

#include "reflgentypes.h"

#include "serialization/zvjsonarray.h"
#include "serialization/zvjsondocument.h"
#include "serialization/zvjsonobject.h"
#include "text/zvstring.h"
#include "tools/zvlist.h"
#include "tools/zvmap.h"
#include "tools/zvvector.h"

struct ClassInfoEntry
{
    ZvByteArray name;
    ZvByteArray value;
};

struct EnumRecord
{
    ZvByteArray name;
    ZvByteArray alias; // the enumeration behind a flags name
    ZvList<ZvByteArray> values;
    bool isClass = false;
};

struct ScopeRecord
{
    ZvByteArray className;
    ZvByteArray qualifiedClassName;
    ZvVector<ClassInfoEntry> classInfos;
    ZvMap<ZvByteArray, bool> declaredEnums; // true: declared as a flag
    ZvVector<EnumRecord> enums;
    ZvMap<ZvByteArray, ZvByteArray> flagTypeNames;
    int bodyBegin = 0;
    int bodyEnd = 0;
};

struct SuperClassEntry
{
    ZvByteArray name;
    int access = 0; // 0 private, 1 protected, 2 public
};

struct InterfaceEntry
{
    ZvByteArray className;
    ZvByteArray id;
};

struct PluginMetadata
{
    ZvByteArray iid;
    ZvByteArray uri;
    ZvMap<ZvString, ZvJsonArray> metadataArguments;
    ZvJsonDocument metaData;
};

struct ArgumentRecord
{
    ParsedType typeInfo;
    ZvByteArray typeSuffix;
    ZvByteArray type;
    ZvByteArray name;
    ZvByteArray castType;
    bool hasDefault = false;
};

struct FunctionRecord
{
    ParsedType returnTypeInfo;
    ZvVector<ArgumentRecord> arguments;
    ZvByteArray returnType;
    ZvByteArray tag;
    ZvByteArray name;
    ZvByteArray privateClass;
    int access = 0;
    int revision = 0;
    bool isConst = false;
    bool isVirtual = false;
    bool isStatic = false;
    bool hasBody = false;
    bool isClone = false;
    bool isCompatibility = false;
    bool isInvokable = false;
    bool isScriptable = false;
    bool isSlot = false;
    bool isSignal = false;
    bool privateSignal = false;
    bool isConstructor = false;
    bool isDestructor = false;
    bool hasEqualsSpecifier = false;
};

struct PropertyRecord
{
    enum ReadKind : int { ByValue = 0, ByReference = 1, ByPointer = 2 };

    ZvByteArray name;
    ZvByteArray type;
    ZvByteArray member;
    ZvByteArray read;
    ZvByteArray write;
    ZvByteArray reset;
    ZvByteArray designable = "true";
    ZvByteArray scriptable = "true";
    ZvByteArray editable;
    ZvByteArray stored = "true";
    ZvByteArray user = "false";
    ZvByteArray notify;
    ZvByteArray privateClass;
    int notifyIndex = -1;
    int readKind = ByValue;
    int revision = 0;
    bool constant = false;
    bool final = false;
    bool required = false;
};

struct ClassRecord : ScopeRecord
{
    ZvVector<SuperClassEntry> superClasses;
    ZvVector<ZvList<InterfaceEntry>> interfaces;
    PluginMetadata pluginMetadata;
    ZvVector<FunctionRecord> constructors;
    ZvVector<FunctionRecord> signals;
    ZvVector<FunctionRecord> slots;
    ZvVector<FunctionRecord> methods;
    ZvVector<FunctionRecord> publicFunctions;
    ZvList<ZvByteArray> externalNotifySignals;
    ZvVector<PropertyRecord> properties;
    int notifiedPropertyCount = 0;
    int revisionedMethodCount = 0;
    int revisionedPropertyCount = 0;
    bool isObject = false;
    bool isGadget = false;
    bool isNamespace = false;
};

// The JSON forms of the records.
ZvJsonObject classToJson(const ClassRecord &record);
ZvJsonObject functionToJson(const FunctionRecord &function);
ZvJsonObject argumentToJson(const ArgumentRecord &argument);
ZvJsonObject propertyToJson(const PropertyRecord &property);
ZvJsonObject enumToJson(const EnumRecord &record, const ClassRecord &owner);

// The description file's object: the output revision, the input's base name
// and the classes when there are any.
ZvJsonObject describeClasses(const ZvByteArray &inputFileName, const ZvVector<ClassRecord> &classes);
// The input's name without its directories ("/" and "\\" both count).
ZvByteArray reflgenBaseName(const ZvByteArray &fileName);

#endif // REFLGENMODEL_H
