/*
 * Translates the tool's texts, fills in their place-holders and writes the results to the standard
 * streams as local 8-bit bytes. Both print functions go through writeTo, and a source diagnostic
 * is joined into one string before it takes the same path to standard error. The print functions
 * return nothing, so a failed write shows only in the state of the stream, which
 * zvFlushCollectOutput reads for standard output.
 */
#include "extractor.h"

#include "kernel/zvcoreapplication.h"

#include <iostream>

ZvString zvCollectTr(const char *sourceText)
{
    return ZvCoreApplication::translate("TsCollect", sourceText);
}

ZvString zvCollectTr(const char *sourceText, int count)
{
    return ZvCoreApplication::translate("TsCollect", sourceText, nullptr, count);
}

ZvString zvCollectArg(const ZvString &format, const ZvString &a, const ZvString &b)
{
    const VelaPrivate::ZvStringViewArg first{ ZvStringView(a) };
    const VelaPrivate::ZvStringViewArg second{ ZvStringView(b) };
    // The array points at the locals above, and the count passed with it must match its length.
    const VelaPrivate::ArgBase *args[] = { &first, &second };
    return VelaPrivate::argToZvString(ZvStringView(format), 2, args);
}

ZvString zvCollectArg(const ZvString &format, const ZvString &a, const ZvString &b, const ZvString &c)
{
    const VelaPrivate::ZvStringViewArg first{ ZvStringView(a) };
    const VelaPrivate::ZvStringViewArg second{ ZvStringView(b) };
    const VelaPrivate::ZvStringViewArg third{ ZvStringView(c) };
    const VelaPrivate::ArgBase *args[] = { &first, &second, &third };
    return VelaPrivate::argToZvString(ZvStringView(format), 3, args);
}

namespace {

void writeTo(std::ostream &stream, const ZvString &text)
{
    const ZvByteArray bytes = text.toLocal8Bit();
    stream.write(bytes.constData(), std::streamsize(bytes.size()));
}

} // namespace

void printToStdout(const ZvString &text)
{
    writeTo(std::cout, text);
}

void printToStderr(const ZvString &text)
{
    writeTo(std::cerr, text);
}

void printSourceDiagnostic(const ZvString &fileName, int line, const ZvString &message)
{
    ZvString text = fileName;
    text += ZvLatin1String(":");
    text += ZvString::number(line);
    text += ZvLatin1String(": ");
    text += message;
    printToStderr(text);
}

bool zvFlushCollectOutput()
{
    std::cout.flush();
    // Failure bits stay set once raised, so this also reports a write that failed before the
    // flush.
    return bool(std::cout);
}
