// Conversions between variant types: the core rules, the number extraction,
// the accessors, the in-place conversion and the capability test.
#include "kernel/zvvariant.h"
#include "kernel/zvvariant_p.h"
#include "plugin/zvuuid.h"
#include "time/zvdatetime.h"

#include <climits>
#include <cmath>
#include <cstring>

using namespace VelaVariantPrivate;

namespace {

// Char belongs here because signedValue reads it as signed char. Bool, Char16, text and
// enumerations are in neither family, so the conversions give them cases of their own.
bool isSignedFamily(uint type)
{
    switch (type) {
    case ZvMetaType::Int:
    case ZvMetaType::LongLong:
    case ZvMetaType::Long:
    case ZvMetaType::Short:
    case ZvMetaType::Char:
    case ZvMetaType::SChar:
        return true;
    default:
        return false;
    }
}

bool isUnsignedFamily(uint type)
{
    switch (type) {
    case ZvMetaType::UInt:
    case ZvMetaType::ULongLong:
    case ZvMetaType::ULong:
    case ZvMetaType::UShort:
    case ZvMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isEnumeration(int type)
{
    return bool(ZvMetaType::typeFlags(type) & ZvMetaType::Enumeration);
}

// Callers must check isSignedFamily first: any other type gives 0, which cannot be told from a
// stored zero.
zvlonglong signedValue(const ZvVariant::Private *d)
{
    switch (d->type) {
    case ZvMetaType::Int:
        return d->data.i;
    case ZvMetaType::LongLong:
        return d->data.ll;
    case ZvMetaType::Long:
        return d->data.l;
    case ZvMetaType::Short:
        return d->data.s;
    case ZvMetaType::Char:
        // Whether plain char is signed depends on the platform. The cast settles it, so the byte
        // 0xFF gives -1 everywhere.
        return static_cast<signed char>(d->data.c);
    case ZvMetaType::SChar:
        return d->data.sc;
    default:
        return 0;
    }
}

// Needs isUnsignedFamily checked first, for the same reason as signedValue: 0 also stands for a
// type it does not know.
zvulonglong unsignedValue(const ZvVariant::Private *d)
{
    switch (d->type) {
    case ZvMetaType::UInt:
        return d->data.u;
    case ZvMetaType::ULongLong:
        return d->data.ull;
    case ZvMetaType::ULong:
        return d->data.ul;
    case ZvMetaType::UShort:
        return d->data.us;
    case ZvMetaType::UChar:
        return d->data.uc;
    default:
        return 0;
    }
}

// Nearest integer, halves towards positive infinity. Values outside the
// 64-bit range saturate and NaN gives 0, so no conversion is undefined.
zvlonglong roundToLongLong(double v)
{
    if (std::isnan(v))
        return 0;
    // 2.5 gives 3 and -2.5 gives -2: floor yields -3, the rest is 0.5, so one is added.
    double r = std::floor(v);
    if (v - r >= 0.5)
        r += 1.0;
    // 2^63 is exact as a double while LLONG_MAX is not, so the upper test includes equality. The
    // lower limit -2^63 itself fits in 64 bits and passes.
    if (r >= 9223372036854775808.0)
        return LLONG_MAX;
    if (r < -9223372036854775808.0)
        return LLONG_MIN;
    return zvlonglong(r);
}

// An enumeration value of 1, 2, 4 or 8 bytes.
bool storedInteger(const ZvVariant::Private *d, bool isSigned, zvlonglong *value)
{
    const void *p = constData(d);
    // Below 8 bytes isSigned picks sign or zero extension: the byte 0xFF becomes -1 or 255. For
    // any other size the function returns false and leaves value untouched.
    switch (ZvMetaType::sizeOf(int(d->type))) {
    case 1:
        *value = isSigned ? zvlonglong(*static_cast<const signed char *>(p)) : zvlonglong(*static_cast<const uchar *>(p));
        return true;
    case 2:
        *value = isSigned ? zvlonglong(*static_cast<const short *>(p)) : zvlonglong(*static_cast<const ushort *>(p));
        return true;
    case 4:
        *value = isSigned ? zvlonglong(*static_cast<const int *>(p)) : zvlonglong(*static_cast<const uint *>(p));
        return true;
    case 8:
        *value = *static_cast<const zvlonglong *>(p);
        return true;
    default:
        return false;
    }
}

// Reads any source that has a number as 64 signed bits. ok starts as true, is handed to the text
// parsers so they can report bad digits, and turns false for a type without a number, with 0
// returned.
zvlonglong signedExtraction(const ZvVariant::Private *d, bool *ok)
{
    *ok = true;
    switch (d->type) {
    case ZvMetaType::Bool:
        return d->data.b ? 1 : 0;
    case ZvMetaType::Double:
        // Reals round to the nearest integer and are not truncated: 2.7 gives 3.
        return roundToLongLong(d->data.d);
    case ZvMetaType::Float:
        return roundToLongLong(double(d->data.f));
    case ZvMetaType::Char16:
        return d->data.us;
    case ZvMetaType::String:
        return get<ZvString>(d).toLongLong(ok, 10);
    case ZvMetaType::ByteArray:
        return get<ZvByteArray>(d).toLongLong(ok, 10);
    default:
        break;
    }
    if (isSignedFamily(d->type))
        return signedValue(d);
    // The cast keeps the bits, so a ULongLong of 2^63 or more comes out negative. numericCompare
    // casts it back to unsigned.
    if (isUnsignedFamily(d->type))
        return zvlonglong(unsignedValue(d));
    zvlonglong value = 0;
    // These types have no union member named for them, so the payload is read by its size, with
    // sign extension.
    if ((isEnumeration(int(d->type)) || d->type == ZvMetaType::CborSimpleType) && storedInteger(d, true, &value))
        return value;
    *ok = false;
    return 0;
}

// Treats separately the sources where signedness matters: text is parsed as unsigned, so
// "18446744073709551615" is accepted, and enumerations are zero-extended, so a one-byte 0xFF gives
// 255 here but -1 in signedExtraction. CborSimpleType is refused.
zvulonglong unsignedExtraction(const ZvVariant::Private *d, bool *ok)
{
    *ok = true;
    switch (d->type) {
    case ZvMetaType::String:
        return get<ZvString>(d).toULongLong(ok, 10);
    case ZvMetaType::ByteArray:
        return get<ZvByteArray>(d).toULongLong(ok, 10);
    case ZvMetaType::CborSimpleType:
        *ok = false;
        return 0;
    default:
        break;
    }
    if (isEnumeration(int(d->type))) {
        zvlonglong value = 0;
        if (storedInteger(d, false, &value))
            return zvulonglong(value);
        *ok = false;
        return 0;
    }
    // Negative numbers wrap, so Int -1 becomes 18446744073709551615. Reals take the signed path as
    // well, so Double 1e19 saturates at LLONG_MAX before the cast.
    return zvulonglong(signedExtraction(d, ok));
}

// Unsigned sources are converted directly, because by way of signedExtraction a ULongLong of 2^63
// or more would turn negative. Double and Float return early so that they are not rounded to
// integers.
double realExtraction(const ZvVariant::Private *d, bool *ok)
{
    if (isUnsignedFamily(d->type)) {
        *ok = true;
        return double(unsignedValue(d));
    }
    if (d->type == ZvMetaType::Double) {
        *ok = true;
        return d->data.d;
    }
    if (d->type == ZvMetaType::Float) {
        *ok = true;
        return double(d->data.f);
    }
    return double(signedExtraction(d, ok));
}

// The number rule of the "double" and "float" targets for non-text sources.
bool numberToDouble(const ZvVariant::Private *d, double *out)
{
    if (d->type == ZvMetaType::Bool) {
        *out = d->data.b ? 1.0 : 0.0;
        return true;
    }
    bool ok = false;
    // ok is not looked at because these types always hold a number. Char16 is refused, in line
    // with the double row of capabilityMatrix.
    if (isSignedFamily(d->type) || isUnsignedFamily(d->type) || d->type == ZvMetaType::Double
        || d->type == ZvMetaType::Float) {
        *out = realExtraction(d, &ok);
        return true;
    }
    *out = 0;
    return false;
}

// Expects text that is already lower case. Empty text, "0" and "false" are false and everything
// else is true, even "00", "0.0" and "no".
bool textIsTrue(const ZvByteArray &lowered)
{
    return !(lowered.isEmpty() || (lowered.size() == 1 && lowered.at(0) == '0')
             || (lowered.size() == 5 && std::memcmp(lowered.constData(), "false", 5) == 0));
}

const ZvString &falseText()
{
    static const ZvString text = ZvString::fromLatin1("false");
    return text;
}

// Returns false for a type without a text form and then leaves str alone. It has no ok flag, since
// the listed types report success for every value.
bool convertToString(const ZvVariant::Private *d, ZvString *str)
{
    switch (d->type) {
    case ZvMetaType::Bool:
        *str = d->data.b ? ZvString::fromLatin1("true") : falseText();
        return true;
    case ZvMetaType::Int:
    case ZvMetaType::LongLong:
    case ZvMetaType::Long:
    case ZvMetaType::Short:
        *str = ZvString::number(signedValue(d), 10);
        return true;
    case ZvMetaType::UInt:
    case ZvMetaType::ULongLong:
    case ZvMetaType::ULong:
    case ZvMetaType::UShort:
        *str = ZvString::number(unsignedValue(d), 10);
        return true;
    case ZvMetaType::Double:
        *str = ZvString::number(d->data.d, 'g', -128);
        return true;
    case ZvMetaType::Float:
        *str = ZvString::number(double(d->data.f), 'g', -128);
        return true;
    case ZvMetaType::Char16:
        *str = ZvString(ZvChar(d->data.us));
        return true;
    // One-byte character types give a character and not digits: Char 65 becomes "A", while Short
    // 65 becomes "65".
    case ZvMetaType::Char:
    case ZvMetaType::UChar:
    case ZvMetaType::SChar:
        *str = ZvString(ZvChar::fromLatin1(d->data.c));
        return true;
    case ZvMetaType::StringList: {
        const ZvStringList &list = get<ZvStringList>(d);
        // With no entry or several, str keeps what the caller put there, which is an empty string
        // from toString, and the result is still true. canConvert turns such lists away, so the
        // in-place conversion does not get here with them.
        if (list.size() == 1)
            *str = list.at(0);
        return true;
    }
    case ZvMetaType::ByteArray:
        *str = ZvString::fromUtf8(get<ZvByteArray>(d).constData());
        return true;
    case ZvMetaType::Date:
        *str = get<ZvDate>(d).toString(Vela::IsoDateFormat);
        return true;
    case ZvMetaType::Time:
        *str = get<ZvTime>(d).toString(Vela::IsoDateFormatWithMs);
        return true;
    case ZvMetaType::DateTime:
        *str = get<ZvDateTime>(d).toString(Vela::IsoDateFormatWithMs);
        return true;
    case ZvMetaType::Uuid:
        *str = get<ZvUuid>(d).toString();
        return true;
    case ZvMetaType::Nullptr:
        *str = ZvString();
        return true;
    default:
        return false;
    }
}

// Has no case for Char16, lists, dates or times, in line with the ZvByteArray row of
// capabilityMatrix.
bool convertToByteArray(const ZvVariant::Private *d, ZvByteArray *ba)
{
    switch (d->type) {
    case ZvMetaType::Bool:
        *ba = ZvByteArray(d->data.b ? "true" : "false");
        return true;
    case ZvMetaType::Int:
    case ZvMetaType::LongLong:
    case ZvMetaType::Long:
    case ZvMetaType::Short:
        *ba = ZvByteArray::number(signedValue(d), 10);
        return true;
    case ZvMetaType::UInt:
    case ZvMetaType::ULongLong:
    case ZvMetaType::ULong:
    case ZvMetaType::UShort:
        *ba = ZvByteArray::number(unsignedValue(d), 10);
        return true;
    case ZvMetaType::Double:
        *ba = ZvByteArray::number(d->data.d, 'g', -128);
        return true;
    case ZvMetaType::Float:
        *ba = ZvByteArray::number(double(d->data.f), 'g', -128);
        return true;
    case ZvMetaType::String:
        *ba = get<ZvString>(d).toUtf8();
        return true;
    case ZvMetaType::Uuid:
        *ba = get<ZvUuid>(d).toByteArray();
        return true;
    // The byte itself is copied, so Char 65 gives "A". The explicit length of 1 keeps a zero byte
    // as content.
    case ZvMetaType::Char:
    case ZvMetaType::UChar:
    case ZvMetaType::SChar:
        *ba = ZvByteArray(&d->data.c, 1);
        return true;
    case ZvMetaType::Nullptr:
        *ba = ZvByteArray();
        return true;
    default:
        return false;
    }
}

// Lets convert copy a container held under a custom id whose registered name is exactly this text.
// The match is by name alone and get then reads the payload as that container, so the name must
// belong to a type of the same layout. Built-in ids do not match.
bool hasCustomName(const ZvVariant::Private *d, const char *name)
{
    if (d->type < ZvMetaType::User)
        return false;
    const char *const typeName = ZvMetaType::typeName(int(d->type));
    return typeName && std::strcmp(typeName, name) == 0;
}

// Cuts the value to the width of the target and reports success even if bits are lost: 70000
// stored as short gives 4464, 300 stored as uchar gives 44. result must have room for sizeof(Int)
// bytes.
template <typename Int>
bool storeLowBits(void *result, zvulonglong value)
{
    const Int v = Int(value);
    std::memcpy(result, &v, sizeof(v));
    return true;
}

} // namespace

zvlonglong VelaVariantPrivate::signedNumber(const ZvVariant::Private *d, bool *ok)
{
    return signedExtraction(d, ok);
}

double VelaVariantPrivate::realNumber(const ZvVariant::Private *d, bool *ok)
{
    return realExtraction(d, ok);
}

// Writes the value of d as type t into result, which must already hold a constructed object of
// that type, since the cases assign to it or append to it. Failure shows in two places, so a
// caller has to check both: the return value and *ok. The text "abc" to Double returns true with
// *ok false. Some cases, such as the text targets, leave *ok unwritten, so it must be set to true
// beforehand.
bool VelaVariantPrivate::convert(const ZvVariant::Private *d, int t, void *result, bool *ok)
{
    ZV_ASSERT(d->type != uint(t));
    ZV_ASSERT(result);

    // Gives the extractions something to write to and the integer cases something to read when the
    // caller passes null.
    bool dummy;
    if (!ok)
        ok = &dummy;

    // If either side is custom, a registered converter goes first. Without one the rules below
    // still apply, which is how enumerations and containers known by name are converted.
    if (d->type >= ZvMetaType::User || t >= ZvMetaType::User) {
        if (ZvMetaType::convert(constData(d), int(d->type), result, t)) {
            *ok = true;
            return true;
        }
    }

    switch (t) {
    case ZvMetaType::String:
        return convertToString(d, static_cast<ZvString *>(result));
    case ZvMetaType::ByteArray:
        return convertToByteArray(d, static_cast<ZvByteArray *>(result));
    case ZvMetaType::Char16: {
        // Numbers are cut to 16 bits, so Int 65601 becomes code 65, the letter A. Bool and text
        // sources are refused.
        ZvChar *c = static_cast<ZvChar *>(result);
        switch (d->type) {
        case ZvMetaType::Int:
        case ZvMetaType::LongLong:
        case ZvMetaType::Long:
        case ZvMetaType::Short:
        case ZvMetaType::Char:
        case ZvMetaType::SChar:
        case ZvMetaType::Float:
            *c = ZvChar(ushort(signedExtraction(d, ok)));
            return true;
        default:
            if (isUnsignedFamily(d->type)) {
                *c = ZvChar(ushort(unsignedExtraction(d, ok)));
                return true;
            }
            return false;
        }
    }
    case ZvMetaType::StringList: {
        ZvStringList *list = static_cast<ZvStringList *>(result);
        if (d->type == ZvMetaType::VariantList) {
            // Appending relies on the list being empty at the start. An element without a text
            // form gives an empty string, so the number of entries is kept and no failure is
            // reported for it.
            for (const ZvVariant &element : get<ZvVariantList>(d))
                list->append(element.toString());
            return true;
        }
        if (d->type == ZvMetaType::String) {
            *list = ZvStringList{ get<ZvString>(d) };
            return true;
        }
        return false;
    }
    case ZvMetaType::VariantList: {
        ZvVariantList *list = static_cast<ZvVariantList *>(result);
        if (d->type == ZvMetaType::StringList) {
            for (const ZvString &s : get<ZvStringList>(d))
                list->append(ZvVariant(s));
            return true;
        }
        if (hasCustomName(d, "ZvList<ZvVariant>")) {
            *list = get<ZvVariantList>(d);
            return true;
        }
        return false;
    }
    case ZvMetaType::VariantMap: {
        ZvVariantMap *map = static_cast<ZvVariantMap *>(result);
        if (d->type == ZvMetaType::VariantHash) {
            const ZvVariantHash &hash = get<ZvVariantHash>(d);
            // Entries are inserted one by one since map and hash are different containers. The
            // values stay variants of their own types.
            for (auto it = hash.cbegin(); it != hash.cend(); ++it)
                map->insert(it.key(), it.value());
            return true;
        }
        if (hasCustomName(d, "ZvMap<ZvString, ZvVariant>")) {
            *map = get<ZvVariantMap>(d);
            return true;
        }
        return false;
    }
    case ZvMetaType::VariantHash: {
        ZvVariantHash *hash = static_cast<ZvVariantHash *>(result);
        if (d->type == ZvMetaType::VariantMap) {
            const ZvVariantMap &map = get<ZvVariantMap>(d);
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                hash->insert(it.key(), it.value());
            return true;
        }
        if (hasCustomName(d, "ZvHash<ZvString, ZvVariant>")) {
            *hash = get<ZvVariantHash>(d);
            return true;
        }
        return false;
    }
    case ZvMetaType::Date: {
        ZvDate *date = static_cast<ZvDate *>(result);
        if (d->type == ZvMetaType::DateTime)
            *date = get<ZvDateTime>(d).date();
        else if (d->type == ZvMetaType::String)
            *date = ZvDate::fromString(get<ZvString>(d), Vela::IsoDateFormat);
        else
            return false;
        // The outcome decides, not the source type alone: text that gives no valid date leaves an
        // invalid date in result and returns false. Time and DateTime follow the same rule.
        return date->isValid();
    }
    case ZvMetaType::Time: {
        ZvTime *time = static_cast<ZvTime *>(result);
        if (d->type == ZvMetaType::DateTime)
            *time = get<ZvDateTime>(d).time();
        else if (d->type == ZvMetaType::String)
            *time = ZvTime::fromString(get<ZvString>(d), Vela::IsoDateFormat);
        else
            return false;
        return time->isValid();
    }
    case ZvMetaType::DateTime: {
        ZvDateTime *dt = static_cast<ZvDateTime *>(result);
        // A date carries no time of day, so the result is the start of that day in local time.
        if (d->type == ZvMetaType::Date)
            *dt = get<ZvDate>(d).startOfDay(Vela::LocalTime, 0);
        else if (d->type == ZvMetaType::String)
            *dt = ZvDateTime::fromString(get<ZvString>(d), Vela::IsoDateFormat);
        else
            return false;
        return dt->isValid();
    }
    case ZvMetaType::Uuid:
        if (d->type == ZvMetaType::String) {
            *static_cast<ZvUuid *>(result) = ZvUuid(get<ZvString>(d));
            return true;
        }
        if (d->type == ZvMetaType::ByteArray) {
            *static_cast<ZvUuid *>(result) = ZvUuid(get<ZvByteArray>(d));
            return true;
        }
        return false;
    case ZvMetaType::Nullptr:
        *static_cast<std::nullptr_t *>(result) = nullptr;
        return false;
    case ZvMetaType::Bool: {
        bool *b = static_cast<bool *>(result);
        // Reals are rounded by signedExtraction before the test, so 0.4 is false, while 0.5 rounds
        // to 1 and is true.
        if (isSignedFamily(d->type) || d->type == ZvMetaType::Double || d->type == ZvMetaType::Float) {
            *b = signedExtraction(d, ok) != 0;
            return true;
        }
        if (isUnsignedFamily(d->type)) {
            *b = unsignedValue(d) != 0;
            return true;
        }
        switch (d->type) {
        case ZvMetaType::Char16:
            *b = d->data.us != 0;
            return true;
        // Lower case is needed because textIsTrue compares with "false" byte by byte, so "FALSE"
        // is false too.
        case ZvMetaType::String:
            *b = textIsTrue(get<ZvString>(d).toLower().toLatin1());
            return true;
        case ZvMetaType::ByteArray:
            *b = textIsTrue(get<ZvByteArray>(d).toLower());
            return true;
        default:
            *b = false;
            return false;
        }
    }
    // The integer targets store first and then return *ok, so result is written even on failure.
    // Lost high bits are no failure: the text "4294967297" stored as Int gives 1 and returns true.
    case ZvMetaType::Int:
        storeLowBits<int>(result, zvulonglong(signedExtraction(d, ok)));
        return *ok;
    case ZvMetaType::Short:
        storeLowBits<short>(result, zvulonglong(signedExtraction(d, ok)));
        return *ok;
    case ZvMetaType::SChar:
        storeLowBits<signed char>(result, zvulonglong(signedExtraction(d, ok)));
        return *ok;
    case ZvMetaType::LongLong:
    // Long shares the 8-byte store of LongLong, so this case counts on a 64-bit long.
    case ZvMetaType::Long:
        storeLowBits<zvlonglong>(result, zvulonglong(signedExtraction(d, ok)));
        return *ok;
    // Unsigned targets go through unsignedExtraction so that text above the signed 64-bit range
    // still parses.
    case ZvMetaType::UInt:
        storeLowBits<uint>(result, unsignedExtraction(d, ok));
        return *ok;
    case ZvMetaType::UShort:
        storeLowBits<ushort>(result, unsignedExtraction(d, ok));
        return *ok;
    case ZvMetaType::UChar:
        storeLowBits<uchar>(result, unsignedExtraction(d, ok));
        return *ok;
    case ZvMetaType::ULongLong:
    case ZvMetaType::ULong:
        storeLowBits<zvulonglong>(result, unsignedExtraction(d, ok));
        return *ok;
    case ZvMetaType::Char:
        return false;
    case ZvMetaType::Double: {
        double *f = static_cast<double *>(result);
        // For text a parse failure is reported in ok alone and the return value stays true. For
        // other sources the return value of numberToDouble decides.
        if (d->type == ZvMetaType::String) {
            *f = get<ZvString>(d).toDouble(ok);
            return true;
        }
        if (d->type == ZvMetaType::ByteArray) {
            *f = get<ZvByteArray>(d).toDouble(ok);
            return true;
        }
        return numberToDouble(d, f);
    }
    case ZvMetaType::Float: {
        float *f = static_cast<float *>(result);
        if (d->type == ZvMetaType::String) {
            *f = get<ZvString>(d).toFloat(ok);
            return true;
        }
        if (d->type == ZvMetaType::ByteArray) {
            *f = get<ZvByteArray>(d).toFloat(ok);
            return true;
        }
        // Numbers follow the rule of the Double target and are narrowed at the end, so both
        // targets accept the same sources.
        double wide = 0;
        const bool converted = numberToDouble(d, &wide);
        *f = float(wide);
        return converted;
    }
    default:
        break;
    }

    // Reached for enumeration targets, and for CborSimpleType sources whose target has no case
    // above. The number is stored at the target's own size, cut if it is too wide. Sizes other
    // than 1, 2, 4 and 8 are refused, and a source without a number leaves result untouched.
    if (isEnumeration(t) || d->type == ZvMetaType::CborSimpleType) {
        const zvlonglong value = signedExtraction(d, ok);
        if (!*ok)
            return false;
        switch (ZvMetaType::sizeOf(t)) {
        case 1:
            return storeLowBits<signed char>(result, zvulonglong(value));
        case 2:
            return storeLowBits<short>(result, zvulonglong(value));
        case 4:
            return storeLowBits<int>(result, zvulonglong(value));
        case 8:
            return storeLowBits<zvlonglong>(result, zvulonglong(value));
        default:
            return false;
        }
    }
    return false;
}

// ---- accessors ----

namespace {

// Copies the stored value if the type already matches, else converts into a default-constructed
// result. The handler's answer is dropped, so a failed conversion gives an empty value and no
// error. The variant itself keeps its type and value, unlike with ZvVariant::convert.
template <typename T>
T convertedValue(const ZvVariant::Private &d, int targetType)
{
    if (d.type == uint(targetType))
        return get<T>(&d);
    T result;
    if (d.type >= ZvMetaType::User && ZvMetaType::convert(constData(&d), int(d.type), &result, targetType))
        return result;
    handlerFor(d.type)->convert(&d, targetType, &result, nullptr);
    return result;
}

} // namespace

// Does not ask canConvert and is therefore looser than convert: a string list with two entries
// gives an empty string here, while convert to String returns false.
ZvString ZvVariant::toString() const
{
    return convertedValue<ZvString>(d, ZvMetaType::String);
}

ZvByteArray ZvVariant::toByteArray() const
{
    return convertedValue<ZvByteArray>(d, ZvMetaType::ByteArray);
}

ZvVariantList ZvVariant::toList() const
{
    return convertedValue<ZvVariantList>(d, ZvMetaType::VariantList);
}

ZvVariantMap ZvVariant::toMap() const
{
    return convertedValue<ZvVariantMap>(d, ZvMetaType::VariantMap);
}

bool ZvVariant::toBool() const
{
    if (d.type == ZvMetaType::Bool)
        return d.data.b;
    // Starts as false so that a type without a rule for Bool reads as false, since the handler's
    // return value is not used.
    bool result = false;
    handlerFor(d.type)->convert(&d, ZvMetaType::Bool, &result, nullptr);
    return result;
}

// ---- iteration interfaces and the pair of variants ----

namespace {

// Placeholders for the iteration interfaces: custom types that converters
// can target to say "this type can be walked as a sequence, a map or a pair".
struct IterableImpl
{
    // Borrowed pointer to the source value, not a copy, so it is good only as long as that value
    // lives.
    const void *iterable = nullptr;
};

// Payload of the pair type that pairVariantId registers. It is built and destroyed through
// constructRecord and destructRecord.
struct VariantPair
{
    ZvVariant first;
    ZvVariant second;
};

// Builds a T in memory that belongs to the caller: a copy if a source is given, else a
// value-initialized object, so that a new IterableImpl has a null pointer.
template <typename T>
void *constructRecord(void *where, const void *copy)
{
    return copy ? new (where) T(*static_cast<const T *>(copy)) : new (where) T();
}

// Ends the object but does not free its memory, the counterpart of the placement new in
// constructRecord.
template <typename T>
void destructRecord(void *where)
{
    static_cast<T *>(where)->~T();
}

const ZvMetaType::TypeFlags interfaceFlags = ZvMetaType::TypeFlags::fromInt(0x107);

// The interfaces share one record type and differ in their names, which gives each its own id and
// lets a type register a converter for each kind of walk.
int registerInterface(const char *name)
{
    return ZvMetaType::registerType(name, destructRecord<IterableImpl>, constructRecord<IterableImpl>,
                                    int(sizeof(IterableImpl)), interfaceFlags, nullptr);
}

// Registers on the first call and returns the same id after that. C++ runs the initialization of a
// local static once even if several threads arrive together. The two functions below work the same
// way.
int associativeIterableId()
{
    static const int id = registerInterface("VelaMetaTypePrivate::ZvAssociativeIterableImpl");
    return id;
}

int sequentialIterableId()
{
    static const int id = registerInterface("VelaMetaTypePrivate::ZvSequentialIterableImpl");
    return id;
}

int pairInterfaceId()
{
    static const int id = registerInterface("VelaMetaTypePrivate::ZvPairVariantInterfaceImpl");
    return id;
}

bool pairToInterface(const VelaPrivate::AbstractConverterFunction *, const void *from, void *to)
{
    // Stores the address of the source, so the interface record must not outlive the pair it was
    // made from.
    static_cast<IterableImpl *>(to)->iterable = from;
    return true;
}

// Registered with the pair type; removed again at exit.
struct PairConverter
{
    // Registered by address, so the object has to stay in place until the destructor unregisters
    // it. pairVariantId keeps it in a static for that reason.
    VelaPrivate::AbstractConverterFunction function{ pairToInterface };
    int from;
    int to;
    PairConverter(int f, int t) : from(f), to(t) { ZvMetaType::registerConverterFunction(&function, from, to); }
    ~PairConverter() { ZvMetaType::unregisterConverterFunction(from, to); }
};

// Spells the name in normalized form, since it goes to registerNormalizedType: with "ZvVariant" as
// the variant name it gives "ZvPair<ZvVariant,ZvVariant>". The extra space keeps a name that ends
// in '>' from forming ">>".
ZvByteArray pairTypeName()
{
    const ZvByteArray variantName(ZvMetaType::typeName(ZvMetaType::Variant));
    ZvByteArray name("ZvPair");
    name += '<';
    name += variantName;
    name += ',';
    name += variantName;
    if (variantName.endsWith('>'))
        name += ' ';
    name += '>';
    return name;
}

int pairVariantId()
{
    static const int id = ZvMetaType::registerNormalizedType(
        pairTypeName(), destructRecord<VariantPair>, constructRecord<VariantPair>, nullptr, nullptr,
        int(sizeof(VariantPair)), interfaceFlags, nullptr);
    // Must come after id, because the converter is registered for that id and the type has to
    // exist first. Both statics are set up on the first call, which canConvert makes, and later
    // calls just return the id.
    static const PairConverter converter(id, pairInterfaceId());
    return id;
}

bool inList(int type, std::initializer_list<int> types)
{
    for (int t : types) {
        if (t == type)
            return true;
    }
    return false;
}

// For the targets below 31: the sources below 31 that convert to them, as bits.
constexpr uint bit(int type)
{
    // type must lie between 0 and 31, as a wider shift is undefined. canConvert makes sure both
    // ids are below VoidStar before it shifts.
    return 1u << type;
}

// Common base of the rows for bool, the integers and double. Each of them takes out its own bit,
// and double takes out Char16 as well.
constexpr uint numberSources = bit(ZvMetaType::Bool) | bit(ZvMetaType::Int) | bit(ZvMetaType::UInt)
    | bit(ZvMetaType::LongLong) | bit(ZvMetaType::ULongLong) | bit(ZvMetaType::Double) | bit(ZvMetaType::Char16)
    | bit(ZvMetaType::String) | bit(ZvMetaType::ByteArray);

// Indexed by target id, so the rows must stay in id order; a set bit marks an accepted source. Int
// to Bool reads row 1 and finds bit 2 set. A row leaves out its own type because canConvert
// answers equal types earlier. The zero rows of ZvVariantMap and ZvVariantHash do not refuse each
// other, since that pair is also answered before the table is read.
const uint capabilityMatrix[ZvMetaType::Uuid + 1] = {
    /* invalid */ 0,
    /* bool */ numberSources & ~bit(ZvMetaType::Bool),
    /* int */ numberSources & ~bit(ZvMetaType::Int),
    /* uint */ numberSources & ~bit(ZvMetaType::UInt),
    /* zvlonglong */ numberSources & ~bit(ZvMetaType::LongLong),
    /* zvulonglong */ numberSources & ~bit(ZvMetaType::ULongLong),
    /* double */ numberSources & ~(bit(ZvMetaType::Double) | bit(ZvMetaType::Char16)),
    /* ZvChar */ bit(ZvMetaType::Int) | bit(ZvMetaType::UInt) | bit(ZvMetaType::LongLong) | bit(ZvMetaType::ULongLong),
    /* ZvVariantMap */ 0,
    /* ZvVariantList */ bit(ZvMetaType::StringList),
    /* ZvString */ (numberSources & ~bit(ZvMetaType::String)) | bit(ZvMetaType::StringList) | bit(ZvMetaType::Date)
        | bit(ZvMetaType::Time) | bit(ZvMetaType::DateTime) | bit(ZvMetaType::Url) | bit(ZvMetaType::Uuid),
    /* ZvStringList */ bit(ZvMetaType::VariantList) | bit(ZvMetaType::String),
    /* ZvByteArray */ bit(ZvMetaType::Bool) | bit(ZvMetaType::Int) | bit(ZvMetaType::UInt) | bit(ZvMetaType::LongLong)
        | bit(ZvMetaType::ULongLong) | bit(ZvMetaType::Double) | bit(ZvMetaType::String) | bit(ZvMetaType::Uuid),
    /* ZvBitArray */ 0,
    /* ZvDate */ bit(ZvMetaType::String) | bit(ZvMetaType::DateTime),
    /* ZvTime */ bit(ZvMetaType::String) | bit(ZvMetaType::DateTime),
    /* ZvDateTime */ bit(ZvMetaType::String) | bit(ZvMetaType::Date),
    /* ZvUrl */ bit(ZvMetaType::String),
    /* ZvLocale */ 0,
    /* ZvRect */ bit(ZvMetaType::RectF),
    /* ZvRectF */ bit(ZvMetaType::Rect),
    /* ZvSize */ bit(ZvMetaType::SizeF),
    /* ZvSizeF */ bit(ZvMetaType::Size),
    /* ZvLine */ bit(ZvMetaType::LineF),
    /* ZvLineF */ bit(ZvMetaType::Line),
    /* ZvPoint */ bit(ZvMetaType::PointF),
    /* ZvPointF */ bit(ZvMetaType::Point),
    /* ZvRegExp */ 0,
    /* ZvVariantHash */ 0,
    /* 29 */ 0,
    /* ZvUuid */ bit(ZvMetaType::String) | bit(ZvMetaType::ByteArray),
};

} // namespace

// True means that a rule exists for the two types, not that the value will convert: the text "abc"
// can convert to Int, yet convert then fails. The first matching step decides, from special to
// general: container and pair interfaces, registered converters, folding of small types, the Json
// and Cbor lists, then the matrix and the final switch.
bool ZvVariant::canConvert(int targetTypeId) const
{
    int currentType = int(d.type);
    if (currentType == targetTypeId)
        return true;

    // A type with a converter to the sequential interface counts as convertible to a list even if
    // it has no converter to ZvVariantList itself. Maps and hashes work alike with the associative
    // interface.
    if (targetTypeId == ZvMetaType::VariantList
        && (currentType == ZvMetaType::VariantList || currentType == ZvMetaType::StringList
            || currentType == ZvMetaType::ByteArrayList
            || ZvMetaType::hasConverterFunction(currentType, sequentialIterableId())))
        return true;
    if ((targetTypeId == ZvMetaType::VariantHash || targetTypeId == ZvMetaType::VariantMap)
        && (currentType == ZvMetaType::VariantMap || currentType == ZvMetaType::VariantHash
            || ZvMetaType::hasConverterFunction(currentType, associativeIterableId())))
        return true;
    if (targetTypeId == pairVariantId() && ZvMetaType::hasConverterFunction(currentType, pairInterfaceId()))
        return true;

    // Converters are looked up only if a custom id is involved; pairs of built-in types go
    // straight to the fixed rules below.
    if ((currentType >= ZvMetaType::User || targetTypeId >= ZvMetaType::User)
        && ZvMetaType::hasConverterFunction(currentType, targetTypeId))
        return true;

    // Folds small source types into ones the matrix has a bit for: Float to String is looked up as
    // Double to String, and Short to UInt as Int to UInt. Only the local ids change, the variant
    // keeps its type.
    switch (currentType) {
    case ZvMetaType::SChar:
    case ZvMetaType::Char:
        currentType = ZvMetaType::UInt;
        break;
    case ZvMetaType::Short:
    case ZvMetaType::UShort:
        currentType = ZvMetaType::Int;
        break;
    case ZvMetaType::Float:
        currentType = ZvMetaType::Double;
        break;
    default:
        break;
    }
    // Fewer types are folded as targets. Char, UShort and UChar keep their ids and are answered in
    // the last switch.
    switch (targetTypeId) {
    case ZvMetaType::SChar:
        targetTypeId = ZvMetaType::UInt;
        break;
    case ZvMetaType::Short:
        targetTypeId = ZvMetaType::Int;
        break;
    case ZvMetaType::Float:
        targetTypeId = ZvMetaType::Double;
        break;
    default:
        break;
    }
    // Folding can make both sides equal, as with Short to Int. This has to be tested before the
    // matrix, whose int row lacks the Int bit and would refuse.
    if (currentType == targetTypeId)
        return true;

    // Keeps a negative id from being used as a row index.
    if (targetTypeId < 0)
        return false;
    if (targetTypeId >= ZvMetaType::User) {
        if (!isEnumeration(targetTypeId))
            return false;
        targetTypeId = ZvMetaType::Int;
    }

    using M = ZvMetaType;
    // One list serves both directions, so other is the side that is not JsonValue. This block
    // stands before the CborValue one and so decides for a pair of the two.
    if (currentType == M::JsonValue || targetTypeId == M::JsonValue) {
        const int other = currentType == M::JsonValue ? targetTypeId : currentType;
        return inList(other, { M::Bool, M::Int, M::UInt, M::LongLong, M::ULongLong, M::Double, M::VariantMap,
                               M::VariantList, M::String, M::VariantHash, M::Long, M::Short, M::Char, M::ULong,
                               M::UShort, M::UChar, M::Float, M::SChar, M::Nullptr, M::CborValue, M::CborArray,
                               M::CborMap });
    }
    // JsonArray and JsonObject are matched as sources here. Each test ends the search, so a target
    // that is not on the list is refused at once.
    if (currentType == M::JsonArray)
        return inList(targetTypeId, { M::CborValue, M::CborArray, M::VariantList });
    if (currentType == M::JsonObject)
        return inList(targetTypeId, { M::VariantMap, M::VariantHash, M::CborMap, M::CborValue });
    if (currentType == M::CborValue || targetTypeId == M::CborValue) {
        const int other = currentType == M::CborValue ? targetTypeId : currentType;
        return inList(other, { M::UnknownType, M::Bool, M::Int, M::UInt, M::LongLong, M::ULongLong, M::Double,
                               M::VariantMap, M::VariantList, M::String, M::ByteArray, M::DateTime, M::Url,
                               M::VariantHash, M::Uuid, M::Long, M::Short, M::Char, M::ULong, M::UShort, M::UChar,
                               M::Float, M::SChar, M::RegularExpression, M::JsonValue, M::JsonObject, M::JsonArray,
                               M::JsonDocument, M::Nullptr, M::CborSimpleType, M::CborArray, M::CborMap });
    }
    if (currentType == M::CborArray)
        return inList(targetTypeId, { M::VariantList, M::JsonArray });
    if (currentType == M::CborMap)
        return inList(targetTypeId, { M::VariantMap, M::VariantHash, M::JsonObject });

    // Here both ids fit the matrix, the target as row and the source as bit. A string list becomes
    // text only if it has exactly one entry, which is the one answer that depends on the stored
    // value.
    if (currentType < M::VoidStar && targetTypeId < M::VoidStar) {
        if (targetTypeId == M::String && currentType == M::StringList)
            return get<ZvStringList>(&d).size() == 1;
        return (capabilityMatrix[targetTypeId] & bit(currentType)) != 0;
    }

    // From here on at least one of the two ids is VoidStar or higher and has no place in the
    // matrix.
    const bool sourceIsEnum = isEnumeration(currentType);
    switch (targetTypeId) {
    case M::Int:
        if (currentType == M::KeySequence)
            return true;
        [[fallthrough]];
    case M::UInt:
    case M::LongLong:
    case M::ULongLong:
        // The other small integers were folded into Int or UInt above, which leaves Long, ULong
        // and UChar to be named.
        return currentType == M::Long || currentType == M::ULong || currentType == M::UChar || sourceIsEnum;
    case M::String:
        return inList(currentType, { M::Nullptr, M::Font, M::Color, M::KeySequence });
    case M::ByteArray:
        return currentType == M::Nullptr || currentType == M::Color;
    case M::Long:
    case M::Char:
    case M::ULong:
    case M::UShort:
    case M::UChar:
        // Thanks to the folding, Short and UShort pass as Int, Char and SChar as UInt, and Float
        // as Double.
        return inList(currentType, { M::Bool, M::Int, M::UInt, M::LongLong, M::ULongLong, M::Double, M::Char16,
                                     M::String, M::ByteArray })
            || sourceIsEnum;
    case M::Font:
        return currentType == M::String;
    case M::Pixmap:
        return inList(currentType, { M::Brush, M::Image, M::Bitmap });
    case M::Brush:
        return currentType == M::Pixmap || currentType == M::Color;
    case M::Color:
        return inList(currentType, { M::String, M::ByteArray, M::Brush });
    case M::Image:
        return currentType == M::Bitmap || currentType == M::Pixmap;
    case M::Bitmap:
        return currentType == M::Pixmap || currentType == M::Image;
    case M::KeySequence:
        return currentType == M::Int || currentType == M::String;
    default:
        return false;
    }
}

// Changes the type of this variant in place, and does so even on failure: if canConvert refuses,
// the variant is left cleared, and later failures leave a value of the target type. A caller that
// still needs the old value must copy it first, as operator== does.
bool ZvVariant::convert(int targetTypeId)
{
    if (d.type == uint(targetTypeId))
        return true;

    // The copy keeps the source value for canConvert and the handler, since clear and create
    // replace what this variant holds.
    ZvVariant oldValue = *this;
    clear();
    if (!oldValue.canConvert(targetTypeId))
        return false;

    create(targetTypeId, nullptr);
    // A null source stops here with a fresh value of the target type and false. Nullptr goes on
    // because it has conversions of its own, to an empty string or byte array.
    if (oldValue.isNull() && oldValue.d.type != ZvMetaType::Nullptr)
        return false;

    // Between two object pointer types the pointer is carried over as it is and no handler is
    // asked.
    if ((ZvMetaType::typeFlags(int(oldValue.d.type)) & ZvMetaType::ObjectPointer)
        && (ZvMetaType::typeFlags(targetTypeId) & ZvMetaType::ObjectPointer)) {
        d.data.ptr = oldValue.d.data.ptr;
        return true;
    }

    // Starts as true because a handler may leave it unwritten, as the text targets do.
    bool isOk = true;
    // The larger id picks the handler. Custom ids are the highest, so a custom type on either side
    // brings in the custom handler, for String to a custom type as well as for the way back.
    const int converterType = oldValue.d.type > uint(targetTypeId) ? int(oldValue.d.type) : targetTypeId;
    if (!handlerFor(uint(converterType))->convert(&oldValue.d, targetTypeId, data(), &isOk))
        isOk = false;
    // After a failure the variant keeps the target type but counts as null.
    d.isNull = !isOk;
    return isOk;
}
