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
    static constexpr int slotCount = 512;
    static constexpr int longestShared = 32;
    ZvString slots[slotCount];
};

// One reading at a time per thread: the form compiler reads one document.
thread_local int readDepth = 0;
// Lives from the outermost record's reading to its end.
thread_local ZvFormTextTable *textTable = nullptr;

ZvString *textSlot(const ZvChar *units, int size)
{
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
    if (readDepth++ == 0) {
        textTable = new ZvFormTextTable;
        zvFormBeginRecordBlocks();
    }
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
    if (!(std::fabs(value) > largest))
        return float(value);
    // Halfway between the largest float and the next power of two rounds
    // to even, which is infinity; below it, to the largest float.
    const double halfway = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    const float limit = std::fabs(value) < halfway ? std::numeric_limits<float>::max() : std::numeric_limits<float>::infinity();
    return value < 0 ? -limit : limit;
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
