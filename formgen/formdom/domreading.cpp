#include "domreading_p.h"

#include "global/zvlogging.h"
#include "serialization/zvxmlstreamreader.h"
#include "text/zvchar.h"

namespace {

// One reading at a time per thread: the form compiler reads one document.
thread_local int readDepth = 0;

} // namespace

ZvFormReadDepth::ZvFormReadDepth(ZvXmlStreamReader &reader)
{
    ++readDepth;
    m_exceeded = readDepth > ZvFormMaxReadDepth;
    if (m_exceeded)
        reader.raiseError(ZvString::fromLatin1("Elements nested more than %1 levels deep").arg(ZvFormMaxReadDepth));
}

ZvFormReadDepth::~ZvFormReadDepth()
{
    --readDepth;
}

bool zvFormReadingFailed(const ZvXmlStreamReader &reader)
{
    return reader.error() != ZvXmlStreamReader::ErrorNone;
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
