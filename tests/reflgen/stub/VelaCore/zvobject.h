// Stand-in for the framework's declarations that reflection code relies on,
// written from what the generated text needs and nothing more: the revision
// and frame macros, the byte-array header, the meta-type ids, the
// meta-object with its call kinds, the object base and the helpers.
#ifndef VELA_STUB_ZVOBJECT_H
#define VELA_STUB_ZVOBJECT_H

#include <cstddef>
#include <cstring>

#define ZV_REFLGEN_OUTPUT_REVISION 67
#define VELA_BEGIN_REFLGEN_NAMESPACE
#define VELA_END_REFLGEN_NAMESPACE
#define VELA_WARNING_PUSH
#define VELA_WARNING_POP
#define VELA_WARNING_DISABLE_DEPRECATED
#define VELA_INIT_METAOBJECT
#define ZV_DECL_UNUSED __attribute__((unused))
#define ZV_EMIT

typedef unsigned int uint;
typedef unsigned char uchar;
typedef std::ptrdiff_t zvptrdiff;

// A static byte array: its bytes lie offset bytes after the header itself.
struct ZvByteArrayData
{
    // The initializer macro below sets this to -1, where a counted array would hold its number of
    // owners.
    int ref;
    int size;
    uint alloc;
    // Signed and counted in bytes from the start of this header, not from the end of it.
    zvptrdiff offset;

    // Casts to a byte pointer first, since adding to this directly would step in whole headers.
    // With a 24-byte header, offset 24 gives the byte right behind it. The result depends on the
    // header's own address, so a header copied elsewhere no longer finds its bytes.
    const char *data() const { return reinterpret_cast<const char *>(this) + offset; }
};
// Fills the four fields by position, so it must change together with their order.
#define ZV_STATIC_BYTE_ARRAY_DATA_HEADER_INITIALIZER_WITH_OFFSET(size, offset) { -1, size, 0, offset }

struct ZvMetaType
{
    // The numbers are written out because they have gaps: 28 is followed by 30, and 41 by 43. A
    // new entry must not shift the ones after it.
    enum Type {
        Bool = 1, Int = 2, UInt = 3, LongLong = 4, ULongLong = 5, Double = 6, ZvChar = 7,
        ZvVariantMap = 8, ZvVariantList = 9, ZvString = 10, ZvStringList = 11, ZvByteArray = 12,
        ZvBitArray = 13, ZvDate = 14, ZvTime = 15, ZvDateTime = 16, ZvUrl = 17, ZvLocale = 18,
        ZvRect = 19, ZvRectF = 20, ZvSize = 21, ZvSizeF = 22, ZvLine = 23, ZvLineF = 24, ZvPoint = 25,
        ZvPointF = 26, ZvRegExp = 27, ZvVariantHash = 28, ZvUuid = 30, VoidStar = 31, Long = 32,
        Short = 33, Char = 34, ULong = 35, UShort = 36, UChar = 37, Float = 38, ZvObjectStar = 39,
        SChar = 40, ZvVariant = 41, Void = 43, ZvRegularExpression = 44, ZvJsonValue = 45,
        ZvJsonObject = 46, ZvJsonArray = 47, ZvJsonDocument = 48, ZvByteArrayList = 49, Nullptr = 51,
        ZvCborSimpleType = 52, ZvCborValue = 53, ZvCborArray = 54, ZvCborMap = 55,
        ZvFont = 64, ZvPixmap = 65, ZvBrush = 66, ZvColor = 67, ZvPalette = 68, ZvIcon = 69,
        ZvImage = 70, ZvPolygon = 71, ZvRegion = 72, ZvBitmap = 73, ZvCursor = 74, ZvKeySequence = 75,
        ZvPen = 76, ZvTextLength = 77, ZvTextFormat = 78, ZvMatrix = 79, ZvTransform = 80,
        ZvMatrix4x4 = 81, ZvVector2D = 82, ZvVector3D = 83, ZvVector4D = 84, ZvQuaternion = 85,
        ZvPolygonF = 86, ZvColorSpace = 87, ZvSizePolicy = 121,
        // An alias with the value of Double, 6, so the two cannot both be labels in one switch.
        ZvReal = Double
    };
};

class ZvObject;

struct ZvMetaObject
{
    // Numbered from 0 by position, up to 12 for the last. Inserting a value in the middle
    // renumbers those after it.
    enum Call {
        InvokeMetaMethod,
        ReadProperty,
        WriteProperty,
        ResetProperty,
        QueryPropertyDesignable,
        QueryPropertyScriptable,
        QueryPropertyStored,
        QueryPropertyEditable,
        QueryPropertyUser,
        CreateInstance,
        IndexOfMethod,
        RegisterPropertyMetaType,
        RegisterMethodArgumentMetaType
    };
    // Has the same signature as the vela_static_metacall that ZV_OBJECT and ZV_GADGET declare, so
    // that function's address can be stored here.
    typedef void (*StaticMetacallFunction)(ZvObject *, Call, int, void **);

    struct SuperData
    {
        const ZvMetaObject *direct;
        // Not explicit, so a plain nullptr in a brace list can stand for "no base class"; a real
        // pointer has to be wrapped by name.
        constexpr SuperData(std::nullptr_t) : direct(nullptr) {}
        constexpr explicit SuperData(const ZvMetaObject *mo) : direct(mo) {}
        // Takes the meta-object as a template argument, so its address is a constant and the
        // result can be used in constant initialization.
        template <const ZvMetaObject &MO>
        static constexpr SuperData link() { return SuperData(&MO); }
    };

    // A brace list fills these members by position, which makes their order part of the contract
    // with whoever writes one.
    struct Data
    {
        SuperData superdata;
        const ZvByteArrayData *stringdata;
        const uint *data;
        StaticMetacallFunction static_metacall;
        const SuperData *relatedMetaObjects;
        void *extradata;
    } d;

    // Records every emission: the object, the signal's index and its
    // argument array.
    static void activate(ZvObject *sender, const ZvMetaObject *mo, int index, void **argv);
};

// What the last activate saw.
struct ZvActivation
{
    ZvObject *sender;
    const ZvMetaObject *metaObject;
    int index;
    // Just the pointer is kept, so the arguments can be read only while the emitter's array still
    // exists.
    void **argv;
    int count;
};
// Declared here and shared by the units that include this header; exactly one of them may define
// it.
extern ZvActivation zvLastActivation;

struct ZvObjectData
{
    // Null until something sets it, and dynamicMetaObject then returns null as well.
    const ZvMetaObject *metaObject = nullptr;
    const ZvMetaObject *dynamicMetaObject() const { return metaObject; }
};

struct ZvPrivateSignal
{
};

// Just declares these members, so each class that uses it needs definitions for them. The override
// words require a base with matching virtual functions, such as ZvObject. It ends in private, so
// what follows in the class is private until the next access label.
#define ZV_OBJECT                                                                  \
public:                                                                            \
    static const ZvMetaObject staticMetaObject;                                    \
    const ZvMetaObject *metaObject() const override;                               \
    void *vela_metacast(const char *) override;                                    \
    int vela_metacall(ZvMetaObject::Call, int, void **) override;                  \
    static void vela_static_metacall(ZvObject *, ZvMetaObject::Call, int, void **); \
                                                                                   \
private:
// Leaves out the virtual functions, so it also fits a class that has no base.
#define ZV_GADGET                                                                  \
public:                                                                            \
    static const ZvMetaObject staticMetaObject;                                    \
    static void vela_static_metacall(ZvObject *, ZvMetaObject::Call, int, void **); \
                                                                                   \
private:
// Turns "signals:" into "public:", while slots expands to nothing and "public slots:" is left as
// "public:". Being macros, both words are replaced wherever they appear after this header.
#define signals public
#define slots

class ZvObject
{
public:
    static const ZvMetaObject staticMetaObject;
    static const ZvMetaObject staticVelaMetaObject;
    virtual ~ZvObject() = default;
    virtual const ZvMetaObject *metaObject() const { return &staticMetaObject; }
    // Ends the chain of casts: a name that no derived class recognized gives null.
    virtual void *vela_metacast(const char *) { return nullptr; }
    // Hands the id back unchanged, as the base takes no ids for itself. A derived class that asks
    // it first with id 2 still has 2.
    virtual int vela_metacall(ZvMetaObject::Call, int id, void **) { return id; }

protected:
    // Stores the address of a member declared further down. That is allowed before m_data is
    // constructed, because the pointer is not followed here.
    ZvObjectData *d_ptr = &m_data;

private:
    ZvObjectData m_data;
};

namespace VelaPrivate {
template <typename T>
struct MetaObjectForType
{
    // Needs a static staticMetaObject in T that is accessible from here. Just its address is
    // taken, so the object may be defined in another unit.
    static constexpr ZvMetaObject::SuperData value() { return ZvMetaObject::SuperData(&T::staticMetaObject); }
};
} // namespace VelaPrivate

// Registers T; the harness sees which type through the returned id.
int zvStubTypeId(const char *name);
template <typename T>
int zvRegisterMetaType()
{
    // The function's printed signature contains T, so each type hands over a different string.
    return zvStubTypeId(__PRETTY_FUNCTION__);
}

// Carries a flag value through int in both directions.
struct ZvFlag
{
    int value;
    // Preferred over the template for a plain int, which is an exact match for both.
    ZvFlag(int v) : value(v) {}
    // Takes enum values, scoped ones included, which need the explicit conversion to int.
    template <typename F>
    ZvFlag(F f) : value(int(f))
    {
    }
    operator int() const { return value; }
    // Converts back to the enum the context asks for, while a plain int is served by the
    // conversion above.
    template <typename F>
    operator F() const
    {
        return F(value);
    }
};

#endif // VELA_STUB_ZVOBJECT_H
