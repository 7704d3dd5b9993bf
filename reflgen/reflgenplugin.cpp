// The plugin declaration of a class: its identifier, URI and metadata file.
#include "reflgen.h"

#include "io/zvdir.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"

using namespace ReflgenKinds;

// Parses a class's plugin declaration into def.pluginMetadata and loads the JSON file it may name.
// IID and URI strings are stored as they are met, while the bytes of a FILE item are held until
// the list ends and only then parsed. The file is looked for beside the source being read, then
// along includePaths. hasPluginMetadata is set only after all of that, so each early return leaves
// it as it was.
void Reflgen::readPluginMetadata(ClassRecord &def)
{
    if (!next(LeftParen))
        return;
    ZvByteArray metaData;
    while (test(Identifier)) {
        const ZvByteArray item = lexeme();
        // Items may come in any order and a repeated one replaces the earlier value; an identifier
        // that is none of the three is passed over.
        if (item == "IID") {
            if (!next(StringLiteral))
                return;
            def.pluginMetadata.iid = reflgenLiteralSpelling(lexeme());
        } else if (item == "URI") {
            if (!next(StringLiteral))
                return;
            def.pluginMetadata.uri = reflgenLiteralSpelling(lexeme());
        } else if (item == "FILE") {
            if (!next(StringLiteral))
                return;
            const ZvByteArray literal = lexeme();
            const ZvString f = ZvString::fromLocal8Bit(reflgenLiteralSpelling(literal));
            // The top of includeStack is the file now being read, so a relative name starts from
            // that file's directory.
            const ZvByteArray current = includeStack.isEmpty() ? ZvByteArray() : includeStack.last();
            ZvFileInfo fi(ZvFileInfo(ZvString::fromLocal8Bit(current)).dir(), f);
            // Only regular files match: a directory, device or pipe of
            // that name is passed over wherever it is found.
            for (int i = 0; i < includePaths.size() && !fi.isFile(); ++i) {
                const IncludeDirectory &path = includePaths.at(i);
                // Framework entries are no plain directories: findIncludeFile maps them to
                // "Name.framework/Headers", so a file name cannot simply be joined to their path.
                if (path.isFramework)
                    continue;
                fi.setFile(ZvDir(ZvString::fromLocal8Bit(path.path)), f);
                // A directory of that name is no metadata file.
                if (fi.isDir())
                    fi = ZvFileInfo();
            }
            if (!fi.isFile()) {
                // Nothing may be built without the metadata the class names.
                const ZvByteArray message = "Plugin Metadata file " + literal + " does not exist. Declaration will be ignored";
                error(message.constData());
                return;
            }
            ZvFile file(fi.canonicalFilePath());
            // Byte arrays hold less than 2 GiB.
            if (fi.size() >= zvint64(0x7fffffff)) {
                const ZvByteArray message = "Plugin Metadata file " + literal + " could not be opened: File too large";
                error(message.constData());
                return;
            }
            if (!file.open(ZvIODevice::ReadOnly)) {
                const ZvByteArray message = "Plugin Metadata file " + literal + " could not be opened: "
                    + file.errorString().toLocal8Bit();
                error(message.constData());
                return;
            }
            // Recorded only once the file has been opened, so the list holds no name that failed
            // an earlier check.
            pluginMetadataFiles.append(fi.canonicalFilePath());
            metaData = file.readAll();
        }
    }
    // An empty file, like a missing FILE item, skips the parsing and its warning; the declaration
    // still counts.
    if (!metaData.isEmpty()) {
        def.pluginMetadata.metaData = ZvJsonDocument::fromJson(metaData);
        if (!def.pluginMetadata.metaData.isObject()) {
            const ZvByteArray message =
                "Plugin Metadata file " + lexeme() + " does not contain a valid JSON object. Declaration will be ignored";
            warning(message.constData());
            // The strings already stored are cleared again, so a rejected declaration leaves no
            // identifier or URI behind.
            def.pluginMetadata.iid = ZvByteArray();
            def.pluginMetadata.uri = ZvByteArray();
            return;
        }
    }
    hasPluginMetadata = true;
    next(RightParen);
}
