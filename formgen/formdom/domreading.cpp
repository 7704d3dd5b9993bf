/*
 * Keeps the state of one form reading per thread and does the value conversions that records call.
 * The first ZvFormReadDepth on a thread sets up the text table, the record blocks and an empty
 * list of unreadable values; nested ones only count, and the last to go drops the table and closes
 * the blocks. In between, a conversion that fails adds to the list and goes on with a default
 * instead of raising a reader error. The list outlives the reading until it is taken or the next
 * reading starts.
 */
#include "domreading_p.h"

#include "recordstorage.h"

#include "global/zvlogging.h"
#include "serialization/zvxmlstreamreader.h"
#include "text/zvchar.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// The texts met last in a reading, by a hash of their units; a slot keeps the
// last text that fell in it. Bounded whatever the document holds.
struct ZvFormTextTable
{
    // Must stay a power of two, since textSlot turns a hash into an index with slotCount - 1 as a
    // mask: 512 gives the mask 511.
    static constexpr int slotCount = 512;
    static constexpr int longestShared = 32;
    ZvString slots[slotCount];
};

// One reading at a time per thread: the form compiler reads one document.
thread_local int readDepth = 0;
// The unreadable values of the reading under way (or the last one).
constexpr size_t mostUnreadableValues = 100;
thread_local std::vector<ZvFormUnreadableValue> unreadableValues;
// Lives from the outermost record's reading to its end.
thread_local ZvFormTextTable *textTable = nullptr;

ZvString *textSlot(const ZvChar *units, int size)
{
    // No table exists outside a reading; null then tells zvFormSharedText to hand out a text of
    // its own.
    if (!textTable || size == 0 || size > ZvFormTextTable::longestShared)
        return nullptr;
    uint hash = 2166136261u;
    for (int i = 0; i < size; ++i)
        hash = (hash ^ units[i].unicode()) * 16777619u;
    return &textTable->slots[hash & (ZvFormTextTable::slotCount - 1)];
}

bool holds(const ZvString &slot, const ZvChar *units, int size)
{
    return slot.size() == size && std::memcmp(slot.unicode(), units, size_t(size) * sizeof(ZvChar)) == 0;
}

} // namespace

ZvFormReadDepth::ZvFormReadDepth(ZvXmlStreamReader &reader)
{
    // The outermost level prepares what the nested ones share; doing it again deeper would lose
    // the table and clear values already noted.
    if (readDepth++ == 0) {
        textTable = new ZvFormTextTable;
        zvFormBeginRecordBlocks();
        unreadableValues.clear();
    }
    // The depth already counts this level, so level 512 still reads and level 513 fails. The
    // destructor counts down for the failed level too.
    m_exceeded = readDepth > ZvFormMaxReadDepth;
    if (m_exceeded)
        reader.raiseError(ZvString::fromLatin1("Elements nested more than %1 levels deep").arg(ZvFormMaxReadDepth));
}

ZvFormReadDepth::~ZvFormReadDepth()
{
    if (--readDepth == 0) {
        delete textTable;
        textTable = nullptr;
        zvFormEndRecordBlocks();
    }
}

ZvString zvFormSharedText(const ZvStringRef &text)
{
    ZvString *slot = textSlot(text.unicode(), text.size());
    if (!slot)
        return text.toString();
    // A different text in the slot is overwritten, not chained, so two texts that fall in one slot
    // lose only the sharing.
    if (!holds(*slot, text.unicode(), text.size()))
        *slot = text.toString();
    return *slot;
}

ZvString zvFormSharedText(ZvString &&text)
{
    ZvString *slot = textSlot(text.unicode(), text.size());
    if (!slot)
        return std::move(text);
    if (!holds(*slot, text.unicode(), text.size()))
        *slot = std::move(text);
    return *slot;
}

bool zvFormFoldedUnitMatches(ushort unit, char declared)
{
    // Serves units past ASCII that fold to ASCII letters: the Kelvin sign U+212A folds to k, so it
    // matches a declared k.
    return ushort(ZvChar::toCaseFolded(uint(unit))) == ushort(uchar(declared));
}

void zvFormUnexpectedAttribute(ZvXmlStreamReader &reader, const ZvStringRef &name)
{
    reader.raiseError(ZvString::fromLatin1("Unexpected attribute ") + name.toString());
}

void zvFormUnexpectedElement(ZvXmlStreamReader &reader, const ZvStringRef &name)
{
    reader.raiseError(ZvString::fromLatin1("Unexpected element ") + name.toString());
}

void zvFormSkipDeprecated(ZvXmlStreamReader &reader, const char *warning)
{
    // The text goes through %s so that a percent sign in it is not taken as a format.
    ZvMessageLogger(nullptr, 0, nullptr, "default").warning("%s", warning);
    reader.skipCurrentElement();
}

float zvFormFloat(const ZvString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return 0.0f;
    const double largest = double(std::numeric_limits<float>::max());
    // NaN is not greater either and passes through as NaN. A double beyond the largest float is
    // settled by hand below, because the language leaves that conversion undefined.
    if (!(std::fabs(value) > largest))
        return float(value);
    // Halfway between the largest float and the next power of two rounds
    // to even, which is infinity; below it, to the largest float.
    const double halfway = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    // 3.4028235e38 lies above the largest float, about 3.40282347e38, but below halfway, about
    // 3.40282357e38, and becomes the largest float; 3.5e38 becomes infinity.
    const float limit = std::fabs(value) < halfway ? std::numeric_limits<float>::max() : std::numeric_limits<float>::infinity();
    return value < 0 ? -limit : limit;
}

std::vector<ZvFormUnreadableValue> zvFormTakeUnreadableValues()
{
    std::vector<ZvFormUnreadableValue> taken;
    // The swap leaves the list empty for the next call. Take the values before the next reading on
    // this thread, which clears them.
    taken.swap(unreadableValues);
    return taken;
}

namespace {

ZvString textOf(const ZvString &text)
{
    return text;
}

ZvString textOf(const ZvStringRef &text)
{
    return text.toString();
}

void noteUnreadable(ZvXmlStreamReader &reader, const char *name, const ZvString &text, const char *readAs)
{
    if (unreadableValues.size() < mostUnreadableValues)
        unreadableValues.push_back({ static_cast<long long>(reader.lineNumber()), name, text, readAs });
}

template <typename Text> int readInt(ZvXmlStreamReader &reader, const char *name, const Text &text)
{
    int value;
    // -42 is read here; ten digits or more go to toInt, so 2147483648, one past the largest int,
    // is noted and read as 0.
    if (zvFormPlainInt(text.unicode(), text.size(), &value))
        return value;
    bool ok = false;
    value = text.toInt(&ok);
    if (!ok)
        noteUnreadable(reader, name, textOf(text), "0");
    return value;
}

template <typename Text> double readDouble(ZvXmlStreamReader &reader, const char *name, const Text &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        noteUnreadable(reader, name, textOf(text), "0");
    return value;
}

template <typename Text> bool readBoolean(ZvXmlStreamReader &reader, const char *name, const Text &text)
{
    if (text == ZvLatin1String("true"))
        return true;
    if (text != ZvLatin1String("false"))
        noteUnreadable(reader, name, textOf(text), "false");
    return false;
}

template <typename Number, Number (ZvString::*convert)(bool *, int) const>
Number readNumber(ZvXmlStreamReader &reader, const char *name, const ZvString &text)
{
    bool ok = false;
    // Base 10 is fixed, so 0x10 is noted as unreadable rather than read as 16.
    const Number value = (text.*convert)(&ok, 10);
    if (!ok)
        noteUnreadable(reader, name, text, "0");
    return value;
}

} // namespace

int zvFormReadInt(ZvXmlStreamReader &reader, const char *name, const ZvStringRef &text)
{
    return readInt(reader, name, text);
}

int zvFormReadInt(ZvXmlStreamReader &reader, const char *name, const ZvString &text)
{
    return readInt(reader, name, text);
}

double zvFormReadDouble(ZvXmlStreamReader &reader, const char *name, const ZvStringRef &text)
{
    return readDouble(reader, name, text);
}

double zvFormReadDouble(ZvXmlStreamReader &reader, const char *name, const ZvString &text)
{
    return readDouble(reader, name, text);
}

bool zvFormReadBoolean(ZvXmlStreamReader &reader, const char *name, const ZvStringRef &text)
{
    return readBoolean(reader, name, text);
}

bool zvFormReadBoolean(ZvXmlStreamReader &reader, const char *name, const ZvString &text)
{
    return readBoolean(reader, name, text);
}

float zvFormReadFloat(ZvXmlStreamReader &reader, const char *name, const ZvString &text)
{
    bool ok = false;
    text.toDouble(&ok);
    if (!ok)
        noteUnreadable(reader, name, text, "0");
    return zvFormFloat(text);
}

zvint64 zvFormReadLongLong(ZvXmlStreamReader &reader, const char *name, const ZvString &text)
{
    return readNumber<zvlonglong, &ZvString::toLongLong>(reader, name, text);
}

uint zvFormReadUInt(ZvXmlStreamReader &reader, const char *name, const ZvString &text)
{
    return readNumber<uint, &ZvString::toUInt>(reader, name, text);
}

zvuint64 zvFormReadULongLong(ZvXmlStreamReader &reader, const char *name, const ZvString &text)
{
    return readNumber<zvulonglong, &ZvString::toULongLong>(reader, name, text);
}

ZvString zvFormCheckedBooleanText(ZvXmlStreamReader &reader, const char *name, ZvString &&text)
{
    // Called for its note alone, and before the move, while the text is still whole. A text such
    // as 1 is noted but kept as written.
    readBoolean(reader, name, text);
    return zvFormSharedText(std::move(text));
}

bool zvFormBoolean(const ZvString &text)
{
    return text == ZvLatin1String("true");
}

bool zvFormBoolean(const ZvStringRef &text)
{
    return text == ZvLatin1String("true");
}

ZvString zvFormBooleanText(bool value)
{
    return value ? ZvStringLiteral(u"true") : ZvStringLiteral(u"false");
}

ZvString zvFormDoubleText(double value)
{
    return ZvString::number(value, 'f', 15);
}

ZvString zvFormFloatText(float value)
{
    return ZvString::number(double(value), 'f', 8);
}
