// ZvVariant: the tagged value of the core library. Two words: the value (or a
// pointer to a shared payload block) and a type word with the type id, a
// shared flag and a null flag. Per-family handlers construct, clear, test and
// convert the values; the catalogue of types is ZvMetaType.
#ifndef ZVVARIANT_H
#define ZVVARIANT_H

#include "global/zvglobal.h"
#include "global/zvtypeinfo.h"
#include "kernel/zvmetatype.h"
#include "text/zvbytearray.h"
#include "text/zvlatin1string.h"
#include "text/zvstring.h"
#include "text/zvstringlist.h"
#include "tools/zvhash.h"
#include "tools/zvlist.h"
#include "tools/zvmap.h"

class ZvVariant;
class ZvDate;
class ZvTime;
class ZvDateTime;
class ZvLocale;
class ZvRegExp;
class ZvUuid;

typedef ZvList<ZvVariant> ZvVariantList;
typedef ZvMap<ZvString, ZvVariant> ZvVariantMap;
typedef ZvHash<ZvString, ZvVariant> ZvVariantHash;

class ZvVariant
{
public:
    // A value that does not live in the data word: the block holds a
    // pointer to the value, a count and, after them, the value itself.
    struct PrivateShared
    {
        void *ptr;
        int ref;
    };

    struct Private
    {
        union Data {
            char c;
            uchar uc;
            short s;
            signed char sc;
            ushort us;
            int i;
            uint u;
            long l;
            unsigned long ul;
            bool b;
            double d;
            float f;
            zvlonglong ll;
            zvulonglong ull;
            void *ptr;
            PrivateShared *shared;
        } data;
        uint type : 30;
        uint isShared : 1;
        uint isNull : 1;

        Private() noexcept : type(0), isShared(false), isNull(true) { data.ull = 0; }
        explicit Private(uint variantType) noexcept : type(variantType), isShared(false), isNull(false)
        {
            data.ull = 0;
        }
    };

    // One per family of type ids; the slots run in this order.
    struct Handler
    {
        typedef void (*ConstructFunction)(Private *, const void *copy);
        typedef void (*ClearFunction)(Private *);
        typedef bool (*NullFunction)(const Private *);
        typedef bool (*CompareFunction)(const Private *, const Private *);
        typedef bool (*ConvertFunction)(const Private *d, int t, void *result, bool *ok);
        typedef bool (*f_canConvert)(const Private *d, int t);
        typedef void (*f_debugStream)(ZvDebug &, const ZvVariant &);
        ConstructFunction construct;
        ClearFunction clear;
        NullFunction isNull;
        CompareFunction compare;
        ConvertFunction convert;
        f_canConvert canConvert;
        f_debugStream debugStream;
    };

    ZvVariant() noexcept : d() {}
    ZvVariant(int typeId, const void *copy, uint flags);
    ZvVariant(const ZvVariant &other);
    ~ZvVariant();
    ZvVariant &operator=(const ZvVariant &other);
    ZvVariant(ZvVariant &&other) noexcept : d(other.d) { other.d = Private(); }
    ZvVariant &operator=(ZvVariant &&other) noexcept
    {
        swap(other);
        return *this;
    }
    void swap(ZvVariant &other) noexcept
    {
        const Private t = d;
        d = other.d;
        other.d = t;
    }

    ZvVariant(bool b);
    ZvVariant(int i);
    ZvVariant(uint u);
    ZvVariant(zvlonglong ll);
    ZvVariant(zvulonglong ull);
    ZvVariant(double d);
    ZvVariant(float f);
    ZvVariant(ZvChar c);
    ZvVariant(const char *) = delete; // say which text type is meant
    ZvVariant(const ZvString &string);
    ZvVariant(ZvLatin1String string);
    ZvVariant(const ZvByteArray &bytes);
    ZvVariant(const ZvStringList &list);
    ZvVariant(const ZvVariantList &list);
    ZvVariant(const ZvVariantMap &map);
    ZvVariant(const ZvVariantHash &hash);
    ZvVariant(const ZvDate &date);
    ZvVariant(const ZvTime &time);
    ZvVariant(const ZvDateTime &dateTime);
    ZvVariant(const ZvLocale &locale);
    ZvVariant(const ZvRegExp &regExp);
    ZvVariant(const ZvUuid &uuid);

    int userType() const { return int(d.type); }
    const char *typeName() const { return ZvMetaType::typeName(int(d.type)); }
    bool isValid() const { return d.type != ZvMetaType::UnknownType; }
    bool isNull() const;
    void clear();

    // The held value, inline or in the payload block.
    const void *constData() const { return d.isShared ? d.data.shared->ptr : &d.data; }
    const void *data() const { return constData(); }
    void *data();

    // Equal values, also across types: numbers by value, other types after
    // converting one side to the other's type.
    bool operator==(const ZvVariant &other) const;

    bool canConvert(int targetTypeId) const;
    bool convert(int targetTypeId);

    ZvString toString() const;
    ZvByteArray toByteArray() const;
    bool toBool() const;
    ZvVariantList toList() const;
    ZvVariantMap toMap() const;

    // Copies a shared payload block that another variant also refers to.
    void detach();
    bool isDetached() const { return !d.isShared || d.data.shared->ref == 1; }

    Private &dataPtr() { return d; }
    const Private &dataPtr() const { return d; }

private:
    void create(int type, const void *copy);

    Private d;
};

ZV_DECLARE_SHARED(ZvVariant);

ZvDebug operator<<(ZvDebug dbg, const ZvVariant &v);

#endif // ZVVARIANT_H
