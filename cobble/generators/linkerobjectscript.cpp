// Linker object scripts: the list of a target's objects handed to the
// linker in a file when they do not fit on one command line.
#include "generators/makefilegenerator.h"

#include "driver/option.h"

#include "io/zvreplacingwriter.h"
#include "serialization/zvtextstream.h"
#include "text/zvbytearray.h"

#include <cstdio>

bool MakefileGenerator::writeObjectScript(const ZvString &name, const ProStringList &objects)
{
    const ZvString path = Option::outputDir + ZvChar(u'/') + name;
    ZvByteArray contents;
    {
        ZvTextStream t(&contents, ZvIODevice::WriteOnly);
        for (const ProString &object : objects) {
            ZvString line = object.toString();
            line.replace(ZvChar(u'\\'), ZvChar(u'/'));
            line.replace(ZvChar(u' '), ZvString::fromLatin1("\\ "));
            line.replace(ZvChar(u'\t'), ZvString::fromLatin1("\\\t"));
            line.replace(ZvChar(u'"'), ZvString::fromLatin1("\\\""));
            line.replace(ZvChar(u'\''), ZvString::fromLatin1("\\'"));
            t << line << '\n';
        }
        t.flush();
    }
    // The link command reads it: a short list would link a broken target.
    ZvReplacingWriter writer(path);
    if (!writer.write(contents)) {
        fprintf(stderr, "Cannot write object script %s: %s\n", path.toLatin1().constData(),
                writer.errorString().toLatin1().constData());
        m_writeFailed = true;
        return false;
    }
    return true;
}
