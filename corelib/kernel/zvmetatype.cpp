#include "zvmetatype.h"

#include "global/zvlogging.h"
#include "kernel/zvvariant.h"
#include "plugin/zvuuid.h"
#include "text/zvlocale.h"
#include "text/zvregexp.h"
#include "text/zvstringlist.h"
#include "time/zvdatetime.h"

#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

enum : uint {
    C = ZvMetaType::ConstructionRequired,
    D = ZvMetaType::DestructionRequired,
    R = ZvMetaType::Relocatable,
    CDR = C | D | R
};

struct BuiltinType
{
    const char *name;
    int size;
    uint flags;
};

// Indexed by id, 0 to 121. Rows with size 0 have a name but no value here.
const BuiltinType builtinTypes[ZvMetaType::LastBuiltinType + 1] = {
    { nullptr, 0, 0 },
    { "bool", 1, R },
    { "int", 4, R },
    { "uint", 4, R },
    { "zvlonglong", 8, R },
    { "zvulonglong", 8, R },
    { "double", 8, R },
    { "ZvChar", 2, CDR },
    { "ZvVariantMap", 8, CDR },
    { "ZvVariantList", 8, CDR },
    { "ZvString", 8, CDR },
    { "ZvStringList", 8, CDR },
    { "ZvByteArray", 8, CDR },
    { "ZvBitArray", 0, 0 },
    { "ZvDate", 8, CDR },
    { "ZvTime", 4, CDR },
    { "ZvDateTime", 8, CDR },
    { "ZvUrl", 0, 0 },
    { "ZvLocale", 8, CDR | uint(ZvMetaType::Gadget) },
    { "ZvRect", 0, 0 },
    { "ZvRectF", 0, 0 },
    { "ZvSize", 0, 0 },
    { "ZvSizeF", 0, 0 },
    { "ZvLine", 0, 0 },
    { "ZvLineF", 0, 0 },
    { "ZvPoint", 0, 0 },
    { "ZvPointF", 0, 0 },
    { "ZvRegExp", 8, CDR },
    { "ZvVariantHash", 8, CDR },
    { nullptr, 0, 0 }, // 29
    { "ZvUuid", 16, R },
    { "void*", 8, R },
    { "long", 8, R },
    { "short", 2, R },
    { "char", 1, R },
    { "ulong", 8, R },
    { "ushort", 2, R },
    { "uchar", 1, R },
    { "float", 4, R },
    { "ZvObject*", 8, R | uint(ZvMetaType::ObjectPointer) },
    { "signed char", 1, R },
    { "ZvVariant", 16, CDR },
    { nullptr, 0, 0 }, // 42
    { "void", 0, 0 },
    { "ZvRegularExpression", 0, 0 },
    { "ZvJsonValue", 0, 0 },
    { "ZvJsonObject", 0, 0 },
    { "ZvJsonArray", 0, 0 },
    { "ZvJsonDocument", 0, 0 },
    { "ZvByteArrayList", 0, 0 },
    { nullptr, 0, 0 }, // 50
    { "std::nullptr_t", 8, R },
    { "ZvCborSimpleType", 0, 0 },
    { "ZvCborValue", 0, 0 },
    { "ZvCborArray", 0, 0 },
    { "ZvCborMap", 0, 0 },
    // 56 to 63: no type
    {}, {}, {}, {}, {}, {}, {}, {},
    { "ZvFont", 0, 0 },
    { "ZvPixmap", 0, 0 },
    { "ZvBrush", 0, 0 },
    { "ZvColor", 0, 0 },
    { "ZvPalette", 0, 0 },
    { "ZvIcon", 0, 0 },
    { "ZvImage", 0, 0 },
    { "ZvPolygon", 0, 0 },
    { "ZvRegion", 0, 0 },
    { "ZvBitmap", 0, 0 },
    { "ZvCursor", 0, 0 },
    { "ZvKeySequence", 0, 0 },
    { "ZvPen", 0, 0 },
    { "ZvTextLength", 0, 0 },
    { "ZvTextFormat", 0, 0 },
    { "ZvMatrix", 0, 0 },
    { "ZvTransform", 0, 0 },
    { "ZvMatrix4x4", 0, 0 },
    { "ZvVector2D", 0, 0 },
    { "ZvVector3D", 0, 0 },
    { "ZvVector4D", 0, 0 },
    { "ZvQuaternion", 0, 0 },
    { "ZvPolygonF", 0, 0 },
    { "ZvColorSpace", 0, 0 },
    // 88 to 120: no type
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
    { "ZvSizePolicy", 0, 0 },
};

struct TypeAlias
{
    const char *name;
    int id;
};

// Further names that resolve to built-in ids.
const TypeAlias typeAliases[] = {
    { "unsigned long", ZvMetaType::ULong },
    { "unsigned int", ZvMetaType::UInt },
    { "unsigned short", ZvMetaType::UShort },
    { "unsigned char", ZvMetaType::UChar },
    { "long long", ZvMetaType::LongLong },
    { "unsigned long long", ZvMetaType::ULongLong },
    { "zvint8", ZvMetaType::SChar },
    { "zvuint8", ZvMetaType::UChar },
    { "zvint16", ZvMetaType::Short },
    { "zvuint16", ZvMetaType::UShort },
    { "zvint32", ZvMetaType::Int },
    { "zvuint32", ZvMetaType::UInt },
    { "zvint64", ZvMetaType::LongLong },
    { "zvuint64", ZvMetaType::ULongLong },
    { "ZvList<ZvVariant>", ZvMetaType::VariantList },
    { "ZvMap<ZvString,ZvVariant>", ZvMetaType::VariantMap },
    { "ZvHash<ZvString,ZvVariant>", ZvMetaType::VariantHash },
    { "ZvList<ZvByteArray>", ZvMetaType::ByteArrayList },
    { "zvreal", ZvMetaType::Double },
};

bool sameName(const char *name, const char *candidate, int length)
{
    return int(std::strlen(candidate)) == length && std::memcmp(name, candidate, size_t(length)) == 0;
}

int builtinTypeId(const char *name, int length)
{
    for (int id = 1; id <= ZvMetaType::LastBuiltinType; ++id) {
        if (builtinTypes[id].name && sameName(name, builtinTypes[id].name, length))
            return id;
    }
    for (const TypeAlias &alias : typeAliases) {
        if (sameName(name, alias.name, length))
            return alias.id;
    }
    return ZvMetaType::UnknownType;
}

struct CustomType
{
    ZvByteArray typeName; // empty: a free slot
    ZvMetaType::Constructor constructor = nullptr;
    ZvMetaType::Destructor destructor = nullptr;
    ZvMetaType::TypedConstructor typedConstructor = nullptr;
    ZvMetaType::TypedDestructor typedDestructor = nullptr;
    int size = 0;
    ZvMetaType::TypeFlags flags;
    const ZvMetaObject *metaObject = nullptr;
    int alias = -1;
};

// Function-local statics: created on first use, released at exit.
std::vector<CustomType> &customTypes()
{
    static std::vector<CustomType> list;
    return list;
}

const CustomType *customType(int type)
{
    if (type < ZvMetaType::User)
        return nullptr;
    const std::vector<CustomType> &list = customTypes();
    const size_t pos = size_t(type - ZvMetaType::User);
    return pos < list.size() ? &list[pos] : nullptr;
}

zvuint64 pairKey(int from, int to)
{
    return (zvuint64(uint(from)) << 32) | uint(to);
}

std::unordered_map<zvuint64, const VelaPrivate::AbstractConverterFunction *> &converters()
{
    static std::unordered_map<zvuint64, const VelaPrivate::AbstractConverterFunction *> table;
    return table;
}

std::unordered_map<int, const VelaPrivate::AbstractComparatorFunction *> &comparators()
{
    static std::unordered_map<int, const VelaPrivate::AbstractComparatorFunction *> table;
    return table;
}

std::unordered_map<int, const VelaPrivate::AbstractDebugStreamFunction *> &debugStreams()
{
    static std::unordered_map<int, const VelaPrivate::AbstractDebugStreamFunction *> table;
    return table;
}

template <typename T>
void *constructValue(void *where, const void *copy)
{
    return copy ? new (where) T(*static_cast<const T *>(copy)) : new (where) T;
}

template <typename T>
void destructValue(void *where)
{
    static_cast<T *>(where)->~T();
}

void *constructBuiltin(int type, void *where, const void *copy)
{
    switch (type) {
    case ZvMetaType::Char16:
        return constructValue<ZvChar>(where, copy);
    case ZvMetaType::VariantMap:
        return constructValue<ZvVariantMap>(where, copy);
    case ZvMetaType::VariantList:
        return constructValue<ZvVariantList>(where, copy);
    case ZvMetaType::String:
        return constructValue<ZvString>(where, copy);
    case ZvMetaType::StringList:
        return constructValue<ZvStringList>(where, copy);
    case ZvMetaType::ByteArray:
        return constructValue<ZvByteArray>(where, copy);
    case ZvMetaType::Date:
        return constructValue<ZvDate>(where, copy);
    case ZvMetaType::Time:
        return constructValue<ZvTime>(where, copy);
    case ZvMetaType::DateTime:
        return constructValue<ZvDateTime>(where, copy);
    case ZvMetaType::Locale:
        return constructValue<ZvLocale>(where, copy);
    case ZvMetaType::RegExp:
        return constructValue<ZvRegExp>(where, copy);
    case ZvMetaType::VariantHash:
        return constructValue<ZvVariantHash>(where, copy);
    case ZvMetaType::Variant:
        return constructValue<ZvVariant>(where, copy);
    case ZvMetaType::Uuid:
        if (copy)
            std::memcpy(where, copy, sizeof(ZvUuid));
        return where;
    default:
        break;
    }
    const BuiltinType &row = builtinTypes[type];
    if (row.size == 0)
        return nullptr;
    // Scalars: without a value the bytes stay as they are.
    if (copy)
        std::memcpy(where, copy, size_t(row.size));
    return where;
}

void destructBuiltin(int type, void *where)
{
    switch (type) {
    case ZvMetaType::VariantMap:
        return destructValue<ZvVariantMap>(where);
    case ZvMetaType::VariantList:
        return destructValue<ZvVariantList>(where);
    case ZvMetaType::String:
        return destructValue<ZvString>(where);
    case ZvMetaType::StringList:
        return destructValue<ZvStringList>(where);
    case ZvMetaType::ByteArray:
        return destructValue<ZvByteArray>(where);
    case ZvMetaType::DateTime:
        return destructValue<ZvDateTime>(where);
    case ZvMetaType::Locale:
        return destructValue<ZvLocale>(where);
    case ZvMetaType::RegExp:
        return destructValue<ZvRegExp>(where);
    case ZvMetaType::VariantHash:
        return destructValue<ZvVariantHash>(where);
    case ZvMetaType::Variant:
        return destructValue<ZvVariant>(where);
    default:
        return;
    }
}

} // namespace

const char *ZvMetaType::typeName(int type)
{
    if (type >= 0 && type <= LastBuiltinType)
        return builtinTypes[type].name;
    const CustomType *ct = customType(type);
    return ct && !ct->typeName.isEmpty() ? ct->typeName.constData() : nullptr;
}

int ZvMetaType::type(const char *typeName)
{
    if (!typeName)
        return UnknownType;
    return type(ZvByteArray::fromRawData(typeName, int(std::strlen(typeName))));
}

int ZvMetaType::type(const ZvByteArray &typeName)
{
    const int length = typeName.size();
    if (length == 0)
        return UnknownType;
    if (const int id = builtinTypeId(typeName.constData(), length))
        return id;
    const std::vector<CustomType> &list = customTypes();
    for (size_t pos = 0; pos < list.size(); ++pos) {
        const CustomType &ct = list[pos];
        if (ct.typeName.size() == length && std::memcmp(ct.typeName.constData(), typeName.constData(), size_t(length)) == 0)
            return ct.alias >= 0 ? ct.alias : User + int(pos);
    }
    return UnknownType;
}

int ZvMetaType::sizeOf(int type)
{
    if (type >= 0 && type <= LastBuiltinType)
        return builtinTypes[type].size;
    const CustomType *ct = customType(type);
    return ct ? ct->size : 0;
}

ZvMetaType::TypeFlags ZvMetaType::typeFlags(int type)
{
    if (type >= 0 && type <= LastBuiltinType)
        return TypeFlags::fromInt(builtinTypes[type].flags);
    const CustomType *ct = customType(type);
    return ct ? ct->flags : TypeFlags();
}

bool ZvMetaType::isRegistered(int type)
{
    if ((type >= FirstCoreType && type <= LastCoreType) || (type >= FirstGuiType && type <= LastGuiType)
        || type == SizePolicy)
        return true;
    const CustomType *ct = customType(type);
    return ct && !ct->typeName.isEmpty();
}

int ZvMetaType::registerNormalizedType(const ZvByteArray &normalizedTypeName, Destructor destructor,
                                       Constructor constructor, TypedDestructor typedDestructor,
                                       TypedConstructor typedConstructor, int size, TypeFlags flags,
                                       const ZvMetaObject *metaObject)
{
    if (normalizedTypeName.isEmpty() || (!destructor && !typedDestructor) || (!constructor && !typedConstructor))
        return -1;

    const int length = normalizedTypeName.size();
    int idx = builtinTypeId(normalizedTypeName.constData(), length);
    int previousSize = 0;
    TypeFlags previousFlags;
    if (idx != UnknownType) {
        previousSize = builtinTypes[idx].size;
        previousFlags = TypeFlags::fromInt(builtinTypes[idx].flags);
    } else {
        std::vector<CustomType> &list = customTypes();
        int freeSlot = -1;
        for (size_t pos = 0; pos < list.size(); ++pos) {
            const CustomType &ct = list[pos];
            if (ct.typeName.isEmpty()) {
                if (freeSlot < 0)
                    freeSlot = int(pos);
                continue;
            }
            if (ct.typeName.size() == length
                && std::memcmp(ct.typeName.constData(), normalizedTypeName.constData(), size_t(length)) == 0) {
                idx = ct.alias >= 0 ? ct.alias : User + int(pos);
                break;
            }
        }
        if (idx == UnknownType) {
            CustomType record;
            record.typeName = normalizedTypeName;
            record.constructor = constructor;
            record.destructor = destructor;
            record.typedConstructor = typedConstructor;
            record.typedDestructor = typedDestructor;
            record.size = size;
            record.flags = flags;
            record.metaObject = metaObject;
            if (freeSlot >= 0) {
                list[size_t(freeSlot)] = record;
                return User + freeSlot;
            }
            list.push_back(record);
            return User + int(list.size()) - 1;
        }
        previousSize = sizeOf(idx);
        previousFlags = typeFlags(idx);
        if (idx >= User && !(previousFlags == flags)) {
            CustomType &ct = list[size_t(idx - User)];
            ct.flags |= flags;
            if (metaObject)
                ct.metaObject = metaObject;
        }
    }

    if (previousSize != size) {
        zvFatal("ZvMetaType::registerType: Binary compatibility break "
                "-- Size mismatch for type '%s' [%i]. Previously registered "
                "size %i, now registering size %i.",
                normalizedTypeName.constData(), idx, previousSize, size);
    }
    const uint binaryCompatibilityFlags = 0xf8;
    if ((previousFlags.toInt() ^ flags.toInt()) & binaryCompatibilityFlags) {
        zvFatal("ZvMetaType::registerType: Binary compatibility break. "
                "\nType flags for type '%s' [%i] don't match. Previously "
                "registered TypeFlags(0x%x), now registering TypeFlags(0x%x). ",
                normalizedTypeName.constData(), idx, uint(previousFlags.toInt()), uint(flags.toInt()));
    }
    return idx;
}

int ZvMetaType::registerType(const char *typeName, Destructor destructor, Constructor constructor, int size,
                             TypeFlags flags, const ZvMetaObject *metaObject)
{
    return registerNormalizedType(ZvByteArray(typeName), destructor, constructor, nullptr, nullptr, size, flags,
                                  metaObject);
}

void *ZvMetaType::construct(int type, void *where, const void *copy)
{
    return ZvMetaType(type).construct(where, copy);
}

void ZvMetaType::destruct(int type, void *where)
{
    if (!where)
        return;
    if (type >= 0 && type <= LastBuiltinType) {
        destructBuiltin(type, where);
        return;
    }
    const CustomType *ct = customType(type);
    if (!ct)
        return;
    if (ct->typedDestructor) {
        ct->typedDestructor(type, where);
        return;
    }
    ZV_ASSERT_X(ct->destructor, "ZvMetaType::destruct", "The type was not properly registered");
    ct->destructor(where);
}

bool ZvMetaType::registerConverterFunction(const VelaPrivate::AbstractConverterFunction *f, int from, int to)
{
    auto &table = converters();
    if (table.count(pairKey(from, to))) {
        zvWarning("Type conversion already registered from type %s to type %s", typeName(from), typeName(to));
        return false;
    }
    table.emplace(pairKey(from, to), f);
    return true;
}

bool ZvMetaType::hasConverterFunction(int fromTypeId, int toTypeId)
{
    return converters().count(pairKey(fromTypeId, toTypeId)) != 0;
}

void ZvMetaType::unregisterConverterFunction(int from, int to)
{
    converters().erase(pairKey(from, to));
}

bool ZvMetaType::convert(const void *from, int fromTypeId, void *to, int toTypeId)
{
    auto &table = converters();
    const auto it = table.find(pairKey(fromTypeId, toTypeId));
    if (it == table.end())
        return false;
    return it->second->convert(it->second, from, to);
}

bool ZvMetaType::registerComparatorFunction(const VelaPrivate::AbstractComparatorFunction *f, int type)
{
    return comparators().emplace(type, f).second;
}

bool ZvMetaType::equalsRegistered(const void *lhs, const void *rhs, int typeId, int *result)
{
    auto &table = comparators();
    const auto it = table.find(typeId);
    if (it == table.end())
        return false;
    *result = it->second->equals(it->second, lhs, rhs) ? 0 : -1;
    return true;
}

bool ZvMetaType::registerDebugStreamOperatorFunction(const VelaPrivate::AbstractDebugStreamFunction *f, int type)
{
    return debugStreams().emplace(type, f).second;
}

bool ZvMetaType::debugStreamRegistered(ZvDebug &dbg, const void *value, int typeId)
{
    auto &table = debugStreams();
    const auto it = table.find(typeId);
    if (it == table.end())
        return false;
    it->second->stream(it->second, dbg, value);
    return true;
}

ZvMetaType::ZvMetaType(int typeId)
    : m_typeId(typeId), m_size(0), m_valid(false), m_constructor(nullptr), m_destructor(nullptr),
      m_typedConstructor(nullptr), m_typedDestructor(nullptr), m_metaObject(nullptr)
{
    if (typeId >= 0 && typeId <= LastBuiltinType) {
        m_size = builtinTypes[typeId].size;
        m_flags = TypeFlags::fromInt(builtinTypes[typeId].flags);
        m_valid = m_size > 0 || typeId == Void;
        return;
    }
    if (const CustomType *ct = customType(typeId)) {
        m_size = ct->size;
        m_flags = ct->flags;
        m_constructor = ct->constructor;
        m_destructor = ct->destructor;
        m_typedConstructor = ct->typedConstructor;
        m_typedDestructor = ct->typedDestructor;
        m_metaObject = ct->metaObject;
        m_valid = !ct->typeName.isEmpty();
    }
}

void *ZvMetaType::construct(void *where, const void *copy) const
{
    if (!m_valid || !where)
        return nullptr;
    if (m_typeId <= LastBuiltinType)
        return constructBuiltin(m_typeId, where, copy);
    if (m_typedConstructor)
        return m_typedConstructor(m_typeId, where, copy);
    if (m_constructor)
        return m_constructor(where, copy);
    return nullptr;
}
