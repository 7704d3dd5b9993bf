#include "resourcelist.h"

#include "io/zvfileinfo.h"
#include "kernel/zvcoreapplication.h"
#include "serialization/zvxmlstreamreader.h"

namespace {

const char *const expectedNames[] = { "RESPACK", "zvresource", "file" };
const char *const acceptedSuffixes[] = { "zvml", "js", "zvs", "ui", "jui" };

bool isAccepted(const ZvString &path)
{
    const ZvString suffix = ZvFileInfo(path).suffix();
    for (const char *accepted : acceptedSuffixes) {
        if (suffix == ZvLatin1String(accepted))
            return true;
    }
    return false;
}

} // namespace

// A depth of at most three and a flag: the input's nesting is refused at the
// fourth level instead of being followed.
ResourceListResult readResourceListFile(const ZvString &fileName, const ZvString &content)
{
    ResourceListResult result;
    const ZvString baseDirectory = ZvFileInfo(fileName).path();
    ZvXmlStreamReader reader(content);
    int depth = 0;
    bool insideFile = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case ZvXmlStreamReader::TokenElementStart:
            if (depth < 3 && reader.name() == ZvLatin1String(expectedNames[depth])) {
                ++depth;
                insideFile = depth == 3;
            } else {
                result.errorText = ZvCoreApplication::translate("Lexicon", "unexpected <%1> tag\n")
                                       .arg(reader.name().toString());
                result.line = reader.lineNumber();
                return result;
            }
            break;
        case ZvXmlStreamReader::TokenElementEnd:
            if (depth > 0 && reader.name() == ZvLatin1String(expectedNames[depth - 1])) {
                --depth;
                insideFile = false;
            } else {
                result.errorText = ZvCoreApplication::translate("Lexicon", "unexpected closing <%1> tag\n")
                                       .arg(reader.name().toString());
                result.line = reader.lineNumber();
                return result;
            }
            break;
        case ZvXmlStreamReader::TokenCharacters:
            if (insideFile) {
                ZvString path = reader.text().toString();
                if (ZvFileInfo(path).isRelative()) {
                    ZvString joined = baseDirectory;
                    joined += ZvChar('/');
                    joined += path;
                    path = joined;
                }
                if (isAccepted(path))
                    result.files.append(path);
            }
            break;
        default:
            break;
        }
    }
    if (reader.error() != ZvXmlStreamReader::ErrorNone) {
        result.errorText = reader.errorString();
        result.line = reader.lineNumber();
    }
    return result;
}
