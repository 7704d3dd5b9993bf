// Variant equality (numbers by value, other types after a conversion of one
// side) and the debug output of variants.
#include "kernel/zvvariant.h"
#include "kernel/zvvariant_p.h"

#include "global/zvlogging.h"
#include "io/zvdebug.h"
#include "plugin/zvuuid.h"
#include "text/zvlocale.h"
#include "text/zvregexp.h"
#include "time/zvdatetime.h"

#include <cmath>
#include <cstring>

using namespace VelaVariantPrivate;

namespace {

// Both ranges lean on the order of the type ids, so an id placed inside one of them counts as a
// number in operator==. SChar is tested on its own.
bool zvIsNumericType(uint type)
{
    return (type >= ZvMetaType::Bool && type <= ZvMetaType::Double)
        || (type >= ZvMetaType::Long && type <= ZvMetaType::Float) || type == ZvMetaType::SChar;
}

bool isReal(uint type)
{
    return type == ZvMetaType::Double || type == ZvMetaType::Float;
}

// Widens small integers the way C++ promotes them before arithmetic and maps Long and ULong to the
// long long ids, which leaves numericCompare four integer types to choose from. UInt, the long
// long types and the reals come back unchanged.
uint promotedType(uint type)
{
    switch (type) {
    case ZvMetaType::Bool:
    case ZvMetaType::Short:
    case ZvMetaType::Char:
    case ZvMetaType::UShort:
    case ZvMetaType::UChar:
    case ZvMetaType::SChar:
        return ZvMetaType::Int;
    case ZvMetaType::Long:
        return ZvMetaType::LongLong;
    case ZvMetaType::ULong:
        return ZvMetaType::ULongLong;
    default:
        return type;
    }
}

template <typename T>
int compareValues(T a, T b)
{
    return a < b ? -1 : (a == b ? 0 : 1);
}

// Returns -1, 0 or 1. Both sides must already have passed zvIsNumericType, since the ok flag of
// the extractions is not looked at.
int numericCompare(const ZvVariant::Private *d1, const ZvVariant::Private *d2)
{
    bool ok = false;
    // One real operand is enough to compare both as double, so Int 1 and Double 1.5 are not cut to
    // equal integers.
    if (isReal(d1->type) || isReal(d2->type)) {
        const double r1 = realNumber(d1, &ok);
        const double r2 = realNumber(d2, &ok);
        // The exact test comes first because it also settles equal infinities and zeros, which the
        // margin below leaves out.
        if (r1 == r2)
            return 0;
        // Equal up to rounding noise in the last digits.
        const int c1 = std::fpclassify(r1);
        const int c2 = std::fpclassify(r2);
        const bool usable1 = c1 == FP_NORMAL || c1 == FP_SUBNORMAL;
        const bool usable2 = c2 == FP_NORMAL || c2 == FP_SUBNORMAL;
        // The margin is relative: the difference may be at most one part in 1e12 of the smaller
        // magnitude. 0.1 + 0.2 and 0.3 differ by about 5.6e-17; times 1e12 that is 5.6e-5, which
        // is below 0.3, so they are equal. Zero, infinity and NaN get no margin, so 0 and 1e-300
        // differ.
        if (usable1 && usable2 && std::fabs(r1 - r2) * 1e12 <= std::fmin(std::fabs(r1), std::fabs(r2)))
            return 0;
        // A NaN operand ends here too. The comparison is then false and the result 1, so NaN is
        // unequal to every number, itself included.
        return r2 > r1 ? -1 : 1;
    }

    const uint t1 = promotedType(d1->type);
    const uint t2 = promotedType(d2->type);
    // The common type follows C++: ULongLong wins, then LongLong, then UInt, else Int. Int -1 and
    // UInt 4294967295 meet as uint and are equal, while Int -1 and LongLong 4294967295 meet as
    // signed 64-bit values and differ.
    uint common = ZvMetaType::Int;
    if (t1 == ZvMetaType::ULongLong || t2 == ZvMetaType::ULongLong)
        common = ZvMetaType::ULongLong;
    else if (t1 == ZvMetaType::LongLong || t2 == ZvMetaType::LongLong)
        common = ZvMetaType::LongLong;
    else if (t1 == ZvMetaType::UInt || t2 == ZvMetaType::UInt)
        common = ZvMetaType::UInt;

    // signedNumber keeps the 64 bits of an unsigned source, so the casts below restore it: a
    // ULongLong of 18446744073709551615 travels as -1 and comes back whole.
    const zvlonglong l1 = signedNumber(d1, &ok);
    const zvlonglong l2 = signedNumber(d2, &ok);
    switch (common) {
    case ZvMetaType::ULongLong:
        return compareValues(zvulonglong(l1), zvulonglong(l2));
    case ZvMetaType::LongLong:
        return compareValues(l1, l2);
    case ZvMetaType::UInt:
        return compareValues(uint(l1), uint(l2));
    default:
        return compareValues(int(l1), int(l2));
    }
}

// Two values of one type: a registered comparator for custom ids, else the
// type's handler.
bool sameTypeEquals(const ZvVariant::Private *d1, const ZvVariant::Private *d2)
{
    if (d1->type >= ZvMetaType::User) {
        int result = 0;
        // The return value says whether a comparator for this id took the pair, and result is 0
        // for equal values. If none did, the handler decides.
        if (ZvMetaType::equalsRegistered(constData(d1), constData(d2), int(d1->type), &result))
            return result == 0;
    }
    return handlerFor(d1->type)->compare(d1, d2);
}

bool isPointerName(const char *name)
{
    // The length test keeps name[length - 1] from reading before the start when the name is null
    // or empty.
    const size_t length = name ? std::strlen(name) : 0;
    return length > 0 && name[length - 1] == '*';
}

void streamList(ZvDebug &dbg, const ZvVariantList &list)
{
    dbg << "(";
    for (zvsizetype i = 0; i < list.size(); ++i) {
        if (i)
            dbg << ", ";
        // Elements are variants, so operator<< prints each with its own type name, and a list
        // within the list recurses.
        dbg << list.at(int(i));
    }
    dbg << ")";
}

template <typename Container>
void streamAssociative(ZvDebug &dbg, const char *name, const Container &c)
{
    dbg << name << "(";
    for (auto it = c.constBegin(); it != c.constEnd(); ++it)
        dbg << "(" << it.key() << ", " << it.value() << ")";
    dbg << ")";
}

} // namespace

// Reads the union member as wide as the stored value, or the typed payload through get. Numbers
// get here from operator== after a conversion: Int 5 against the text "5" becomes two Int values.
bool VelaVariantPrivate::coreCompare(const ZvVariant::Private *a, const ZvVariant::Private *b)
{
    ZV_ASSERT(a->type == b->type);
    switch (a->type) {
    case ZvMetaType::UnknownType:
    case ZvMetaType::Nullptr:
        return true;
    case ZvMetaType::Bool:
    case ZvMetaType::SChar:
    case ZvMetaType::Char:
    case ZvMetaType::UChar:
        return a->data.uc == b->data.uc;
    case ZvMetaType::Short:
    case ZvMetaType::UShort:
    case ZvMetaType::Char16:
        return a->data.us == b->data.us;
    case ZvMetaType::Int:
    case ZvMetaType::UInt:
    case ZvMetaType::Time:
        return a->data.u == b->data.u;
    case ZvMetaType::LongLong:
    case ZvMetaType::ULongLong:
    case ZvMetaType::Long:
    case ZvMetaType::ULong:
    // Date is held as one 64-bit word, as Time above is held in 32 bits, so both compare as
    // integers. Pointers compare by address, not by what they point to.
    case ZvMetaType::Date:
    case ZvMetaType::VoidStar:
    case ZvMetaType::ObjectStar:
        return a->data.ull == b->data.ull;
    case ZvMetaType::Double:
        // Exact, without the margin of numericCompare.
        return a->data.d == b->data.d;
    case ZvMetaType::Float:
        return a->data.f == b->data.f;
    case ZvMetaType::String:
        return get<ZvString>(a) == get<ZvString>(b);
    case ZvMetaType::ByteArray:
        return get<ZvByteArray>(a) == get<ZvByteArray>(b);
    case ZvMetaType::StringList:
        return get<ZvStringList>(a) == get<ZvStringList>(b);
    case ZvMetaType::VariantList:
        return get<ZvVariantList>(a) == get<ZvVariantList>(b);
    case ZvMetaType::VariantMap:
        return get<ZvVariantMap>(a) == get<ZvVariantMap>(b);
    case ZvMetaType::VariantHash:
        return get<ZvVariantHash>(a) == get<ZvVariantHash>(b);
    case ZvMetaType::DateTime:
        return get<ZvDateTime>(a) == get<ZvDateTime>(b);
    case ZvMetaType::Locale:
        return get<ZvLocale>(a) == get<ZvLocale>(b);
    case ZvMetaType::RegExp:
        return get<ZvRegExp>(a) == get<ZvRegExp>(b);
    case ZvMetaType::Uuid:
        return std::memcmp(constData(a), constData(b), sizeof(ZvUuid)) == 0;
    case ZvMetaType::Variant:
        return get<ZvVariant>(a) == get<ZvVariant>(b);
    default:
        // Ids without a value here.
        return true;
    }
}

bool VelaVariantPrivate::customCompare(const ZvVariant::Private *a, const ZvVariant::Private *b)
{
    const char *const name = ZvMetaType::typeName(int(a->type));
    // A registered id may lack a name and still be compared. Only an id that is both nameless and
    // unregistered is reported.
    if (!name && !ZvMetaType::isRegistered(int(a->type)))
        zvFatal("ZvVariant::compare: type %d unknown to ZvVariant.", int(a->type));
    if (isPointerName(name))
        return *static_cast<void *const *>(constData(a)) == *static_cast<void *const *>(constData(b));
    // Two null values are equal whatever bytes their payloads hold.
    if (a->isNull && b->isNull)
        return true;
    // Values count as equal only if their bytes match. A type that needs another rule gets it from
    // a registered comparator, which sameTypeEquals asks first.
    return std::memcmp(constData(a), constData(b), size_t(ZvMetaType::sizeOf(int(a->type)))) == 0;
}

bool ZvVariant::operator==(const ZvVariant &other) const
{
    if (zvIsNumericType(d.type) && zvIsNumericType(other.d.type))
        return numericCompare(&d, &other.d) == 0;
    if (d.type == other.d.type)
        return sameTypeEquals(&d, &other.d);

    // The conversion runs on copies because convert clears the variant it is called on, and the
    // operands must stay as they are.
    ZvVariant v1 = *this;
    ZvVariant v2 = other;
    // The left type is preferred as the common one; the left side is converted only if the right
    // cannot be. A failed conversion means unequal, with no second try the other way: for Int 5
    // against the text "abc", canConvert agrees, parsing fails and the result is false.
    if (v2.canConvert(int(v1.d.type))) {
        if (!v2.convert(int(v1.d.type)))
            return false;
    } else {
        if (!v1.convert(int(v2.d.type)))
            return false;
    }
    const ZvVariant::Private *d1 = &v1.d;
    const ZvVariant::Private *d2 = &v2.d;
    ZV_ASSERT(d1->type == d2->type);
    return sameTypeEquals(d1, d2);
}

// Writes just the value; operator<< adds the type name and the brackets. A type without a case
// writes nothing.
void VelaVariantPrivate::coreDebugStream(ZvDebug &dbg, const ZvVariant &v)
{
    const ZvVariant::Private *d = &v.dataPtr();
    switch (d->type) {
    case ZvMetaType::UnknownType:
        dbg << "ZvVariant::Invalid";
        break;
    case ZvMetaType::Bool:
        dbg << d->data.b;
        break;
    case ZvMetaType::Int:
        dbg << d->data.i;
        break;
    case ZvMetaType::UInt:
        dbg << d->data.u;
        break;
    case ZvMetaType::LongLong:
        dbg << d->data.ll;
        break;
    case ZvMetaType::ULongLong:
        dbg << d->data.ull;
        break;
    case ZvMetaType::Long:
        dbg << d->data.l;
        break;
    case ZvMetaType::ULong:
        dbg << d->data.ul;
        break;
    case ZvMetaType::Short:
        dbg << d->data.s;
        break;
    case ZvMetaType::UShort:
        dbg << d->data.us;
        break;
    case ZvMetaType::SChar:
        // Widened so that it prints as a number, whereas Char below prints as a character.
        dbg << int(d->data.sc);
        break;
    case ZvMetaType::UChar:
        dbg << uint(d->data.uc);
        break;
    case ZvMetaType::Double:
        dbg << d->data.d;
        break;
    case ZvMetaType::Float:
        dbg << d->data.f;
        break;
    case ZvMetaType::Char:
        dbg << ZvChar(d->data.c);
        break;
    case ZvMetaType::Char16:
        dbg << ZvChar(char16_t(d->data.us));
        break;
    case ZvMetaType::String:
        dbg << get<ZvString>(d);
        break;
    case ZvMetaType::ByteArray:
        dbg << get<ZvByteArray>(d);
        break;
    case ZvMetaType::StringList: {
        const ZvStringList &list = get<ZvStringList>(d);
        dbg << "(";
        for (int i = 0; i < list.size(); ++i) {
            if (i)
                dbg << ", ";
            dbg << list.at(i);
        }
        dbg << ")";
        break;
    }
    case ZvMetaType::VariantList:
        streamList(dbg, get<ZvVariantList>(d));
        break;
    case ZvMetaType::VariantMap:
        streamAssociative(dbg, "ZvMap", get<ZvVariantMap>(d));
        break;
    case ZvMetaType::VariantHash:
        streamAssociative(dbg, "ZvHash", get<ZvVariantHash>(d));
        break;
    case ZvMetaType::Date:
        dbg << get<ZvDate>(d);
        break;
    case ZvMetaType::Time:
        dbg << get<ZvTime>(d);
        break;
    case ZvMetaType::DateTime:
        dbg << get<ZvDateTime>(d);
        break;
    case ZvMetaType::Locale:
        dbg << get<ZvLocale>(d);
        break;
    case ZvMetaType::RegExp:
        dbg << get<ZvRegExp>(d);
        break;
    case ZvMetaType::Uuid:
        dbg << get<ZvUuid>(d);
        break;
    case ZvMetaType::Variant:
        dbg << get<ZvVariant>(d);
        break;
    case ZvMetaType::VoidStar:
    case ZvMetaType::ObjectStar:
        if (d->data.ptr)
            dbg << static_cast<const void *>(d->data.ptr);
        else
            dbg << "(nullptr)";
        break;
    case ZvMetaType::Nullptr:
        dbg << "(nullptr)";
        break;
    default:
        break;
    }
}

void VelaVariantPrivate::customDebugStream(ZvDebug &dbg, const ZvVariant &v)
{
    if (v.canConvert(ZvMetaType::String))
        dbg << v.toString();
}

ZvDebug operator<<(ZvDebug dbg, const ZvVariant &v)
{
    // Created before nospace() changes the stream, so that it records the caller's setting.
    ZvDebugStateSaver saver(dbg);
    dbg.nospace() << "ZvVariant(";
    const uint type = uint(v.userType());
    if (type == ZvMetaType::UnknownType) {
        dbg << "Invalid";
    } else {
        dbg << v.typeName() << ", ";
        // Debug output registered for a custom type goes first. If there is none, the handler
        // prints, and a custom type that has no text conversion then shows nothing after the
        // comma.
        if (type < ZvMetaType::User || !ZvMetaType::debugStreamRegistered(dbg, v.constData(), int(type)))
            handlerFor(type)->debugStream(dbg, v);
    }
    dbg << ")";
    return dbg;
}
