// Writes the reflection code of the fixture classes into a directory, with
// the string tables the harness expects and the plugin's metadata as JSON.
#include "reflgenfixtures.h"
#include "reflgengenerator.h"

#include "io/zvfile.h"

#include <cstdio>
#include <cstring>

namespace {

// The name is appended to dir as it stands, so dir must end in a separator. The chain stops at the
// first step that fails, and the flush is part of the result so that an error in writing out
// buffered data is reported too.
bool writeFile(const ZvString &dir, const char *name, const ZvByteArray &contents)
{
    ZvFile file(dir + ZvString::fromLatin1(name));
    return file.open(ZvIODevice::WriteOnly) && file.write(contents) == contents.size() && file.flush();
}

// Uses the same declared types and known classes as the generator in appendExpected, so the
// written code and the expected tables start from the same input.
ReflgenOutputSources sources(bool plugin)
{
    ReflgenOutputSources s;
    s.inputFileName = "harness/harnessclasses.h";
    s.outputIncludes.append(ZvByteArray("harnessclasses.h"));
    s.hasPluginMetadata = plugin;
    s.declaredMetaTypes = reflgenfixture::declaredMetaTypes();
    s.knownObjectClasses = reflgenfixture::knownObjects();
    s.knownGadgetClasses = reflgenfixture::knownGadgets();
    return s;
}

// The string table of each class as C literals (the texts are written into
// the reflection code as they stand, so the compiler reads both alike).
void appendExpected(ZvByteArray &out, ClassRecord record)
{
    // The generator's constructor takes an output buffer; this one is dropped, since only the
    // strings are read.
    ZvByteArray unused;
    ReflgenGenerator generator(record, reflgenfixture::declaredMetaTypes(), reflgenfixture::knownObjects(),
                               reflgenfixture::knownGadgets(), unused);
    generator.prepareEnums();
    generator.collectStrings();
    ZvByteArray id = record.qualifiedClassName;
    // The name becomes part of a C identifier, which can't hold colons: app::Point turns into
    // app__Point.
    id.replace(':', '_');
    out.append("static const char *const expected_" + id + "[] = {\n");
    for (const ZvByteArray &s : generator.strings())
        out.append("    \"" + s + "\",\n");
    out.append("};\n");
}

} // namespace

int main(int argc, char **argv)
{
    // Wrong usage exits with 2, a failed write with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: writefixtures directory\n");
        return 2;
    }
    ZvString dir = ZvString::fromLocal8Bit(argv[1]);
    // writeFile adds no separator of its own: "out" becomes "out/" here and then "out/widget.cpp".
    dir.append(ZvChar('/'));
    struct Output
    {
        const char *name;
        ZvVector<ClassRecord> classes;
        bool plugin;
    };
    const Output outputs[] = {
        { "widget.cpp", { reflgenfixture::widget() }, false },
        { "gadget.cpp", { reflgenfixture::point(), reflgenfixture::colors() }, false },
        { "plugin.cpp", { reflgenfixture::loader() }, true },
        { "strings.cpp",
          { reflgenfixture::bigStrings(), reflgenfixture::escapedInfos(), reflgenfixture::longEscaped() },
          false },
        { "vela.cpp", { reflgenfixture::velaNamespace() }, false },
    };
    bool ok = true;
    for (const Output &output : outputs) {
        ReflgenOutputSources s = sources(output.plugin);
        // The table is const, so the generator gets a copy to work on.
        ZvVector<ClassRecord> classes = output.classes;
        ZvByteArray code;
        ZvByteArray json;
        writeReflectionFile(s, classes, code, &json);
        // The write stands before ok, so the remaining files are still written after a failure;
        // the other way round, && would skip them.
        ok = writeFile(dir, output.name, code) && ok;
        // The JSON goes beside the code, as in widget.cpp.json, for classes without plugin data
        // too.
        ok = writeFile(dir, (ZvByteArray(output.name) + ".json").constData(), json) && ok;
    }

    ZvByteArray expected = "// Written by writefixtures.\n";
    for (const ClassRecord &record : { reflgenfixture::widget(), reflgenfixture::point(), reflgenfixture::colors(),
                                       reflgenfixture::bigStrings(), reflgenfixture::escapedInfos(),
                                       reflgenfixture::longEscaped() })
        appendExpected(expected, record);
    ok = writeFile(dir, "expected.inc", expected) && ok;

    const ClassRecord plugin = reflgenfixture::loader();
    ZvJsonObject description;
    description[ZvLatin1String("iid")] = ZvJsonValue(ZvString::fromUtf8(plugin.pluginMetadata.iid.constData()));
    description[ZvLatin1String("uri")] = ZvJsonValue(ZvString::fromUtf8(plugin.pluginMetadata.uri.constData()));
    description[ZvLatin1String("className")] = ZvJsonValue(ZvString::fromUtf8(plugin.className.constData()));
    // The metadata as the file has it, not as read back.
    description[ZvLatin1String("metaData")] = ZvJsonValue(ZvLatin1String("@METADATA@"));
    ZvJsonObject arguments;
    for (auto it = plugin.pluginMetadata.metadataArguments.constBegin();
         it != plugin.pluginMetadata.metadataArguments.constEnd(); ++it)
        arguments[it.key()] = ZvJsonValue(it.value());
    description[ZvLatin1String("arguments")] = ZvJsonValue(arguments);
    ZvByteArray text = ZvJsonDocument(description).toJson();
    // The 12 characters are the ten of the marker and its two quotes. Taking the quotes out as
    // well makes the metadata a JSON value in its own right instead of a string.
    text.replace("\"@METADATA@\"", 12, reflgenfixture::loaderMetaData, int(std::strlen(reflgenfixture::loaderMetaData)));
    ok = writeFile(dir, "plugin_expected.json", text) && ok;
    return ok ? 0 : 1;
}
