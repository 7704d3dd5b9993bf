// ZvMetaType: the process-wide catalogue of value types. Built-in types have
// fixed ids below 1024; custom types are registered at run time and get ids
// from 1024 up. Beside it sit the registries of converters, comparators and
// debug-output writers that the variant consults for custom types.
#ifndef ZVMETATYPE_H
#define ZVMETATYPE_H

#include "global/zvflags.h"
#include "global/zvglobal.h"
#include "text/zvbytearray.h"

class ZvDebug;
class ZvMetaObject;

namespace VelaPrivate {

// Converts the value at from into the already constructed value at to.
struct AbstractConverterFunction
{
    typedef bool (*Converter)(const AbstractConverterFunction *, const void *from, void *to);
    explicit AbstractConverterFunction(Converter c = nullptr) : convert(c) {}
    Converter convert;
};

// Tells whether two values of one type are equal.
struct AbstractComparatorFunction
{
    typedef bool (*Equals)(const AbstractComparatorFunction *, const void *lhs, const void *rhs);
    explicit AbstractComparatorFunction(Equals e = nullptr) : equals(e) {}
    Equals equals;
};

// Writes one value to a debug stream.
struct AbstractDebugStreamFunction
{
    typedef void (*Stream)(const AbstractDebugStreamFunction *, ZvDebug &, const void *value);
    explicit AbstractDebugStreamFunction(Stream s = nullptr) : stream(s) {}
    Stream stream;
};

} // namespace VelaPrivate

class ZvMetaType
{
public:
    // The ids are part of the catalogue's contract; they never change.
    enum Type {
        UnknownType = 0,
        Bool = 1, Int = 2, UInt = 3, LongLong = 4, ULongLong = 5, Double = 6, Char16 = 7,
        VariantMap = 8, VariantList = 9, String = 10, StringList = 11, ByteArray = 12,
        BitArray = 13, Date = 14, Time = 15, DateTime = 16, Url = 17, Locale = 18,
        Rect = 19, RectF = 20, Size = 21, SizeF = 22, Line = 23, LineF = 24, Point = 25, PointF = 26,
        RegExp = 27, VariantHash = 28, Uuid = 30, VoidStar = 31, Long = 32, Short = 33,
        Char = 34, ULong = 35, UShort = 36, UChar = 37, Float = 38, ObjectStar = 39, SChar = 40,
        Variant = 41, Void = 43, RegularExpression = 44, JsonValue = 45, JsonObject = 46,
        JsonArray = 47, JsonDocument = 48, ByteArrayList = 49, Nullptr = 51,
        CborSimpleType = 52, CborValue = 53, CborArray = 54, CborMap = 55,
        FirstCoreType = Bool, LastCoreType = CborMap,
        Font = 64, Pixmap = 65, Brush = 66, Color = 67, Palette = 68, Icon = 69, Image = 70,
        Polygon = 71, Region = 72, Bitmap = 73, Cursor = 74, KeySequence = 75, Pen = 76,
        TextLength = 77, TextFormat = 78, Matrix = 79, Transform = 80, Matrix4x4 = 81,
        Vector2D = 82, Vector3D = 83, Vector4D = 84, Quaternion = 85, PolygonF = 86, ColorSpace = 87,
        FirstGuiType = Font, LastGuiType = ColorSpace,
        SizePolicy = 121,
        LastBuiltinType = SizePolicy,
        User = 1024
    };

    enum TypeFlag {
        ConstructionRequired = 0x1,
        DestructionRequired = 0x2,
        Relocatable = 0x4,
        ObjectPointer = 0x8,
        Enumeration = 0x10,
        SharedObjectPointer = 0x20,
        WeakObjectPointer = 0x40,
        TrackingObjectPointer = 0x80,
        DeclaredType = 0x100,
        Gadget = 0x200
    };
    typedef ZvFlags<TypeFlag> TypeFlags;

    typedef void (*Destructor)(void *where);
    typedef void *(*Constructor)(void *where, const void *copy);
    typedef void (*TypedDestructor)(int type, void *where);
    typedef void *(*TypedConstructor)(int type, void *where, const void *copy);

    static const char *typeName(int type);
    static int type(const char *typeName);
    static int type(const ZvByteArray &typeName);
    static int sizeOf(int type);
    static TypeFlags typeFlags(int type);
    static bool isRegistered(int type);

    static int registerNormalizedType(const ZvByteArray &normalizedTypeName, Destructor destructor,
                                      Constructor constructor, TypedDestructor typedDestructor,
                                      TypedConstructor typedConstructor, int size, TypeFlags flags,
                                      const ZvMetaObject *metaObject);
    static int registerType(const char *typeName, Destructor destructor, Constructor constructor, int size,
                            TypeFlags flags, const ZvMetaObject *metaObject);

    // Constructs a value of type at where (copying copy when it is given)
    // and returns where, or null when the type has no value.
    static void *construct(int type, void *where, const void *copy);
    static void destruct(int type, void *where);

    static bool registerConverterFunction(const VelaPrivate::AbstractConverterFunction *f, int from, int to);
    static bool hasConverterFunction(int fromTypeId, int toTypeId);
    static void unregisterConverterFunction(int from, int to);
    static bool convert(const void *from, int fromTypeId, void *to, int toTypeId);

    // Nothing in the library registers into these two; they are looked up
    // for custom types by variant equality and debug output.
    static bool registerComparatorFunction(const VelaPrivate::AbstractComparatorFunction *f, int type);
    static bool equalsRegistered(const void *lhs, const void *rhs, int typeId, int *result);
    static bool registerDebugStreamOperatorFunction(const VelaPrivate::AbstractDebugStreamFunction *f, int type);
    static bool debugStreamRegistered(ZvDebug &dbg, const void *value, int typeId);

    // The type handle: what the catalogue knows about one id.
    explicit ZvMetaType(int typeId = UnknownType);

    bool isValid() const { return m_valid; }
    int id() const { return m_typeId; }
    int sizeOf() const { return m_size; }
    TypeFlags flags() const { return m_flags; }
    const ZvMetaObject *metaObject() const { return m_metaObject; }
    void *construct(void *where, const void *copy = nullptr) const;
    void destruct(void *where) const { destruct(m_typeId, where); }

private:
    int m_typeId;
    int m_size;
    TypeFlags m_flags;
    bool m_valid;
    Constructor m_constructor;
    Destructor m_destructor;
    TypedConstructor m_typedConstructor;
    TypedDestructor m_typedDestructor;
    const ZvMetaObject *m_metaObject;
};

ZV_DECLARE_OPERATORS_FOR_FLAGS(ZvMetaType::TypeFlag)

#endif // ZVMETATYPE_H
