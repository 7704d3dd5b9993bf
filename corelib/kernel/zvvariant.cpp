/*
 * Builds, copies, shares and destroys the values a ZvVariant holds. handlerFor() maps a type id to
 * one of three function tables, and construction, clearing and null tests go through that table,
 * while most of the typed constructors write straight into the data word. Values that do not go
 * into the word live in a counted block, which copies share until detach() separates them. The
 * type id must be set before a handler runs, because the handlers choose their action by it.
 */
#include "zvvariant.h"

#include "global/zvlogging.h"
#include "kernel/zvvariant_p.h"
#include "plugin/zvuuid.h"
#include "text/zvlocale.h"
#include "text/zvregexp.h"
#include "time/zvdatetime.h"

#include <cstring>

using namespace VelaVariantPrivate;

namespace {

// Builds a T in the data word, as a copy or by default. The word is treated as raw memory: a live
// value already there would be overwritten without its destructor running.
template <typename T>
void constructInline(ZvVariant::Private *d, const void *copy)
{
    static_assert(sizeof(T) <= sizeof(d->data), "inline values fit the data word");
    if (copy)
        new (&d->data) T(*static_cast<const T *>(copy));
    else
        new (&d->data) T();
}

// Runs only the destructor; type and flags stay as they were until coreClear() resets them.
template <typename T>
void destroyInline(ZvVariant::Private *d)
{
    reinterpret_cast<T *>(&d->data)->~T();
}

// ---- core handler: ids 0 to 55 ----

void coreConstruct(ZvVariant::Private *x, const void *copy)
{
    x->isShared = false;
    // This is only a first setting: the copying callers put the source's flag back afterwards, and
    // the constructor that takes a type id sets it to false.
    x->isNull = !copy;
    switch (x->type) {
    case ZvMetaType::UnknownType:
        return;
    case ZvMetaType::Bool:
    case ZvMetaType::SChar:
    case ZvMetaType::Char:
    case ZvMetaType::UChar:
        // The whole word is zeroed first, so the bytes beyond a small value are defined when the
        // word is copied as a unit.
        x->data.ull = 0;
        if (copy)
            std::memcpy(&x->data, copy, 1);
        return;
    case ZvMetaType::Short:
    case ZvMetaType::UShort:
        x->data.ull = 0;
        if (copy)
            std::memcpy(&x->data, copy, 2);
        return;
    case ZvMetaType::Int:
    case ZvMetaType::UInt:
    case ZvMetaType::Float:
        x->data.ull = 0;
        if (copy)
            std::memcpy(&x->data, copy, 4);
        return;
    case ZvMetaType::LongLong:
    case ZvMetaType::ULongLong:
    case ZvMetaType::Double:
    case ZvMetaType::VoidStar:
    case ZvMetaType::Long:
    case ZvMetaType::ULong:
    case ZvMetaType::ObjectStar:
        x->data.ull = 0;
        if (copy)
            std::memcpy(&x->data, copy, 8);
        return;
    case ZvMetaType::Nullptr:
        x->data.ptr = nullptr;
        return;
    case ZvMetaType::Char16:
        x->data.ull = 0;
        x->data.us = copy ? *static_cast<const ushort *>(copy) : 0;
        return;
    case ZvMetaType::VariantMap:
        return constructInline<ZvVariantMap>(x, copy);
    case ZvMetaType::VariantList:
        return constructInline<ZvVariantList>(x, copy);
    case ZvMetaType::StringList:
        return constructInline<ZvStringList>(x, copy);
    case ZvMetaType::VariantHash:
        return constructInline<ZvVariantHash>(x, copy);
    case ZvMetaType::String:
        return constructInline<ZvString>(x, copy);
    case ZvMetaType::ByteArray:
        return constructInline<ZvByteArray>(x, copy);
    case ZvMetaType::Date:
        return constructInline<ZvDate>(x, copy);
    case ZvMetaType::Time:
        x->data.ull = 0;
        return constructInline<ZvTime>(x, copy);
    case ZvMetaType::DateTime:
        return constructInline<ZvDateTime>(x, copy);
    case ZvMetaType::Locale:
        return constructInline<ZvLocale>(x, copy);
    case ZvMetaType::RegExp:
        return constructInline<ZvRegExp>(x, copy);
    // The value goes into a payload block and the word holds the block's address. Here copy must
    // point to the value itself, not to a block, which is why detach() passes constData().
    case ZvMetaType::Uuid: {
        ZvVariant::PrivateShared *ps = allocatePayload(sizeof(ZvUuid));
        if (copy)
            std::memcpy(ps->ptr, copy, sizeof(ZvUuid));
        else
            new (ps->ptr) ZvUuid();
        x->data.shared = ps;
        x->isShared = true;
        return;
    }
    // The inner variant is copied with its own copy constructor, so a block it refers to gains a
    // reference instead of being duplicated.
    case ZvMetaType::Variant: {
        ZvVariant::PrivateShared *ps = allocatePayload(sizeof(ZvVariant));
        if (copy)
            new (ps->ptr) ZvVariant(*static_cast<const ZvVariant *>(copy));
        else
            new (ps->ptr) ZvVariant();
        x->data.shared = ps;
        x->isShared = true;
        return;
    }
    case ZvMetaType::Void:
        // Resetting everything also changes the type to UnknownType, so a later clear finds
        // nothing to destroy.
        zvWarning("Trying to create a ZvVariant instance of ZvMetaType::Void type, an invalid ZvVariant will be "
                  "constructed instead");
        *x = ZvVariant::Private();
        return;
    // These ids end as UnknownType like those in the default branch, but with a warning.
    case 29:
    case 42:
    case 50:
        zvWarning("Trying to construct an instance of an invalid type, type id: %i", int(x->type));
        x->type = ZvMetaType::UnknownType;
        return;
    default:
        // Names without a value here (bit array, URL, geometry, JSON and CBOR types).
        x->type = ZvMetaType::UnknownType;
        return;
    }
}

// Must run once for each constructed value, when its last holder lets go. Types not listed, such
// as Date, Time and the numbers, have nothing to release and are just reset.
void coreClear(ZvVariant::Private *d)
{
    switch (d->type) {
    case ZvMetaType::VariantMap:
        destroyInline<ZvVariantMap>(d);
        break;
    case ZvMetaType::VariantList:
        destroyInline<ZvVariantList>(d);
        break;
    case ZvMetaType::StringList:
        destroyInline<ZvStringList>(d);
        break;
    case ZvMetaType::VariantHash:
        destroyInline<ZvVariantHash>(d);
        break;
    case ZvMetaType::String:
        destroyInline<ZvString>(d);
        break;
    case ZvMetaType::ByteArray:
        destroyInline<ZvByteArray>(d);
        break;
    case ZvMetaType::DateTime:
        destroyInline<ZvDateTime>(d);
        break;
    case ZvMetaType::Locale:
        destroyInline<ZvLocale>(d);
        break;
    case ZvMetaType::RegExp:
        destroyInline<ZvRegExp>(d);
        break;
    case ZvMetaType::Uuid:
        freePayload(d->data.shared);
        break;
    case ZvMetaType::Variant:
        // The inner variant lives inside the block, so it has to be destroyed before the block is
        // freed.
        static_cast<ZvVariant *>(d->data.shared->ptr)->~ZvVariant();
        freePayload(d->data.shared);
        break;
    default:
        break;
    }
    *d = ZvVariant::Private();
}

// Types with a null state of their own are asked for it, whatever the flag says; the rest rely on
// the flag. A variant made from the int 0 is therefore not null, while one made from the character
// 0 is.
bool coreIsNull(const ZvVariant::Private *d)
{
    switch (d->type) {
    case ZvMetaType::Char16:
        return d->data.us == 0;
    case ZvMetaType::String:
        return get<ZvString>(d).isNull();
    case ZvMetaType::ByteArray:
        return get<ZvByteArray>(d).isNull();
    // Reads the date as a day number straight from the word; a number outside the valid range
    // means null.
    case ZvMetaType::Date: {
        const zvint64 jd = d->data.ll;
        return jd < ZvDate::minJd() || jd > ZvDate::maxJd();
    }
    // A time is read as an int, with -1 for null; 0 is a valid time.
    case ZvMetaType::Time:
        return d->data.i == -1;
    case ZvMetaType::DateTime:
        return get<ZvDateTime>(d).isNull();
    case ZvMetaType::Uuid:
        return get<ZvUuid>(d).isNull();
    case ZvMetaType::VoidStar:
    case ZvMetaType::ObjectStar:
        // Either sign is enough: the flag, or a stored pointer that is zero.
        return d->isNull || !d->data.ptr;
    case ZvMetaType::Nullptr:
        return true;
    case ZvMetaType::Variant:
        return get<ZvVariant>(d).isNull();
    default:
        return d->isNull;
    }
}

// ---- custom handler: ids 56 to 63, 88 to 120, 122 and up ----

bool fitsInline(const ZvMetaType &type)
{
    // swap() and the move operations copy the word as raw bytes, so an inline value must tolerate
    // that as well as fit. A relocatable type of 16 bytes goes into a block, and so does a small
    // type with neither flag.
    return size_t(type.sizeOf()) <= sizeof(ZvVariant::Private::Data)
        && (type.flags() & (ZvMetaType::Relocatable | ZvMetaType::Enumeration));
}

void customConstruct(ZvVariant::Private *d, const void *copy)
{
    const ZvMetaType type(int(d->type));
    // A type without a size has no value to build, so the variant becomes UnknownType.
    if (type.sizeOf() == 0) {
        zvWarning("Trying to construct an instance of an invalid type, type id: %i", int(d->type));
        d->type = ZvMetaType::UnknownType;
        return;
    }
    if (fitsInline(type)) {
        // Zeroing first matters for the test below: in a type smaller than the word, leftover
        // bytes would make a zero value look non-null.
        d->data.ull = 0;
        type.construct(&d->data, copy);
        d->isNull = d->data.ull == 0;
        d->isShared = false;
        return;
    }
    // The block is attached only after the value in it has been built.
    ZvVariant::PrivateShared *ps = allocatePayload(size_t(type.sizeOf()));
    type.construct(ps->ptr, copy);
    d->data.shared = ps;
    d->isNull = false;
    d->isShared = true;
}

void customClear(ZvVariant::Private *d)
{
    // The value is destroyed first, as it may lie in the block freed next. The shared flag has to
    // be read before the final reset wipes it.
    ZvMetaType::destruct(int(d->type), data(d));
    if (d->isShared)
        freePayload(d->data.shared);
    *d = ZvVariant::Private();
}

bool customIsNull(const ZvVariant::Private *d)
{
    if (d->isNull)
        return true;
    // Pointer types are recognised by a name ending in an asterisk; for them the stored pointer
    // decides. Any other named type is not null once the flag is clear.
    const char *const name = ZvMetaType::typeName(int(d->type));
    if (name) {
        const size_t length = std::strlen(name);
        if (length > 0 && name[length - 1] == '*')
            return *static_cast<void *const *>(constData(d)) == nullptr;
        return false;
    }
    if (ZvMetaType::isRegistered(int(d->type)))
        return false;
    // Reached only by an id that has neither a name nor a registration.
    zvFatal("ZvVariant::isNull: type %d unknown to ZvVariant.", int(d->type));
}

// ---- unknown-type handler: the graphics and layout ids ----

void unknownConstruct(ZvVariant::Private *, const void *)
{
    ZV_ASSERT_X(false, "ZvVariant", "Trying to construct an unknown type");
}

void unknownClear(ZvVariant::Private *)
{
    ZV_ASSERT_X(false, "ZvVariant", "Trying to clear an unknown type");
}

bool unknownIsNull(const ZvVariant::Private *)
{
    ZV_ASSERT_X(false, "ZvVariant::isNull", "Trying to call isNull on an unknown type");
    // Reached only where the assertion lets execution continue; the compare and convert functions
    // below answer false in the same way.
    return false;
}

bool unknownCompare(const ZvVariant::Private *, const ZvVariant::Private *)
{
    ZV_ASSERT_X(false, "ZvVariant", "Trying to compare an unknown types");
    return false;
}

bool unknownConvert(const ZvVariant::Private *, int, void *, bool *)
{
    ZV_ASSERT_X(false, "ZvVariant", "Trying to convert an unknown type");
    return false;
}

void unknownDebugStream(ZvDebug &, const ZvVariant &)
{
    ZV_ASSERT_X(false, "ZvVariant", "Trying to convert an unknown type");
}

// The entries follow the slot order of Handler. The canConvert slot is null in all three tables,
// so it cannot be called without a test.
const ZvVariant::Handler coreHandler = { coreConstruct, coreClear, coreIsNull, VelaVariantPrivate::coreCompare,
                                         VelaVariantPrivate::convert, nullptr,
                                         VelaVariantPrivate::coreDebugStream };
const ZvVariant::Handler customHandler = { customConstruct, customClear, customIsNull,
                                           VelaVariantPrivate::customCompare, VelaVariantPrivate::convert, nullptr,
                                           VelaVariantPrivate::customDebugStream };
const ZvVariant::Handler unknownHandler = { unknownConstruct, unknownClear, unknownIsNull, unknownCompare,
                                            unknownConvert, nullptr, unknownDebugStream };

// Ids 0 to 7 are plain data: no handler runs to copy or drop them.
constexpr uint lastPlainType = ZvMetaType::Char16;

} // namespace

// The order of the tests matters: whatever is neither a core id nor one of the graphics and layout
// ids falls through to the custom handler, including ids registered at run time.
const ZvVariant::Handler *VelaVariantPrivate::handlerFor(uint type)
{
    if (type <= ZvMetaType::LastCoreType)
        return &coreHandler;
    if ((type >= ZvMetaType::FirstGuiType && type <= ZvMetaType::LastGuiType) || type == ZvMetaType::SizePolicy)
        return &unknownHandler;
    return &customHandler;
}

// Expects a variant without a live value, since the old contents are overwritten and not cleared.
void ZvVariant::create(int type, const void *copy)
{
    d.type = uint(type);
    handlerFor(d.type)->construct(&d, copy);
}

ZvVariant::ZvVariant(int typeId, const void *copy, uint flags)
{
    if (flags) {
        // A pointer type: the variant holds the pointer value itself.
        d.type = uint(typeId);
        d.data.ptr = copy ? *static_cast<void *const *>(copy) : nullptr;
    } else {
        create(typeId, copy);
    }
    // Overrides what the handler set, so an Int built with a null copy holds 0 and is not null.
    // Pointer types still report null through the stored pointer.
    d.isNull = false;
}

// The bits are copied first, which is all that plain types need. A shared value then only gains a
// reference. An inline value is built anew over the copied bits, which still belong to the source
// and so must not be destroyed here.
ZvVariant::ZvVariant(const ZvVariant &other) : d(other.d)
{
    if (d.isShared) {
        d.data.shared->ref++;
    } else if (other.d.type > lastPlainType) {
        handlerFor(d.type)->construct(&d, &other.d.data);
        // The handler has just worked out a flag of its own, so the source's is restored.
        d.isNull = other.d.isNull;
    }
}

ZvVariant::~ZvVariant()
{
    // The decrement is part of the test: each holder gives up its reference, and only the last one
    // runs the handler. Inline values above the plain ids have a single owner and are cleared at
    // once.
    if ((d.isShared && --d.data.shared->ref == 0) || (!d.isShared && d.type > lastPlainType))
        handlerFor(d.type)->clear(&d);
}

ZvVariant &ZvVariant::operator=(const ZvVariant &other)
{
    // Without this test, clear() would destroy the value about to be copied.
    if (this == &other)
        return *this;
    clear();
    if (other.d.isShared) {
        other.d.data.shared->ref++;
        d = other.d;
    } else if (other.d.type > lastPlainType) {
        // After clear() the type is UnknownType, so it has to be set before the handler can choose
        // what to build.
        d.type = other.d.type;
        handlerFor(d.type)->construct(&d, &other.d.data);
        d.isNull = other.d.isNull;
    } else {
        d = other.d;
    }
    return *this;
}

void ZvVariant::clear()
{
    if ((d.isShared && --d.data.shared->ref == 0) || (!d.isShared && d.type > lastPlainType))
        handlerFor(d.type)->clear(&d);
    // Needed when other holders remain: the handler has not run then, and keeping the block
    // pointer would give up the same reference a second time later.
    d = Private();
}

// Gives this variant a block of its own. With two holders, the value is copied into a new block,
// the old count drops to 1 and the other variant keeps the old block.
void ZvVariant::detach()
{
    if (!d.isShared || d.data.shared->ref == 1)
        return;
    Private dd(d.type);
    handlerFor(d.type)->construct(&dd, constData());
    if (--d.data.shared->ref == 0)
        handlerFor(d.type)->clear(&d);
    // Only the block pointer changes; type and flags already describe the copied value.
    d.data.shared = dd.data.shared;
}

void *ZvVariant::data()
{
    // The caller may write through the returned pointer, so other holders of the block must be cut
    // off first. Reading through constData() avoids that copy.
    detach();
    return VelaVariantPrivate::data(&d);
}

bool ZvVariant::isNull() const
{
    return handlerFor(d.type)->isNull(&d);
}

// The constructors for plain values need no handler: Private has already zeroed the word and
// cleared the null flag.
ZvVariant::ZvVariant(bool b) : d(ZvMetaType::Bool) { d.data.b = b; }
ZvVariant::ZvVariant(int i) : d(ZvMetaType::Int) { d.data.i = i; }
ZvVariant::ZvVariant(uint u) : d(ZvMetaType::UInt) { d.data.u = u; }
ZvVariant::ZvVariant(zvlonglong ll) : d(ZvMetaType::LongLong) { d.data.ll = ll; }
ZvVariant::ZvVariant(zvulonglong ull) : d(ZvMetaType::ULongLong) { d.data.ull = ull; }
ZvVariant::ZvVariant(double val) : d(ZvMetaType::Double) { d.data.d = val; }
ZvVariant::ZvVariant(float val) : d(ZvMetaType::Float) { d.data.f = val; }
ZvVariant::ZvVariant(ZvChar c) : d(ZvMetaType::Char16) { d.data.us = c.unicode(); }

// Each of these must store the same class that coreConstruct() uses for the id, because
// coreClear() destroys the word as that class.
ZvVariant::ZvVariant(const ZvString &string) : d(ZvMetaType::String) { new (&d.data) ZvString(string); }
ZvVariant::ZvVariant(ZvLatin1String string) : d(ZvMetaType::String) { new (&d.data) ZvString(string); }
ZvVariant::ZvVariant(const ZvByteArray &bytes) : d(ZvMetaType::ByteArray) { new (&d.data) ZvByteArray(bytes); }
ZvVariant::ZvVariant(const ZvStringList &list) : d(ZvMetaType::StringList) { new (&d.data) ZvStringList(list); }
ZvVariant::ZvVariant(const ZvVariantList &list) : d(ZvMetaType::VariantList) { new (&d.data) ZvVariantList(list); }
ZvVariant::ZvVariant(const ZvVariantMap &map) : d(ZvMetaType::VariantMap) { new (&d.data) ZvVariantMap(map); }
ZvVariant::ZvVariant(const ZvVariantHash &hash) : d(ZvMetaType::VariantHash) { new (&d.data) ZvVariantHash(hash); }
ZvVariant::ZvVariant(const ZvDate &date) : d(ZvMetaType::Date) { new (&d.data) ZvDate(date); }
ZvVariant::ZvVariant(const ZvTime &time) : d(ZvMetaType::Time) { new (&d.data) ZvTime(time); }
ZvVariant::ZvVariant(const ZvDateTime &dateTime) : d(ZvMetaType::DateTime) { new (&d.data) ZvDateTime(dateTime); }
ZvVariant::ZvVariant(const ZvLocale &locale) : d(ZvMetaType::Locale) { new (&d.data) ZvLocale(locale); }
ZvVariant::ZvVariant(const ZvRegExp &regExp) : d(ZvMetaType::RegExp) { new (&d.data) ZvRegExp(regExp); }
// A Uuid needs a payload block, so this one goes through the handler instead of writing the word.
ZvVariant::ZvVariant(const ZvUuid &uuid) : d(ZvMetaType::Uuid) { create(ZvMetaType::Uuid, &uuid); }
