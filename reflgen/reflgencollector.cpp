/*
 * Merges JSON descriptions into one array and writes it out only when every input has been parsed.
 * mergeJsonDescriptions first makes sure that the output can be opened, then has
 * readJsonDescription append one object per non-empty input, in input order, and serializes the
 * array at the end. The first failure ends the merge with its own message, and a parse error
 * prints two: the position from the reader, then the input's name from the caller.
 */
#include "reflgencollector.h"

#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "io/zvreplacingwriter.h"
#include "serialization/zvjsondocument.h"
#include "serialization/zvjsonparseerror.h"
#include "tools/zvhash.h"

#include <cstdio>

bool readJsonDescription(ZvJsonArray &all, ZvIODevice &device)
{
    const ZvByteArray contents = device.readAll();
    if (contents.isEmpty())
        return true;
    ZvJsonParseError error;
    const ZvJsonDocument document = ZvJsonDocument::fromJson(contents, &error);
    if (error.error != ZvJsonParseError::NoError) {
        std::fprintf(stderr, "%s at %d\n", error.errorString().toLocal8Bit().constData(), error.offset);
        return false;
    }
    all.append(document.object());
    return true;
}

int mergeJsonDescriptions(const ZvStringList &inputFiles, const ZvString &outputFile)
{
    // A fixed seed keeps any order that depends on hashing the same from run to run.
    zvSetGlobalZvHashSeed(0);

    // The output is checked first, but its old contents are replaced only
    // once every input has been read: a failed merge leaves them alone, and
    // leaves no empty file where there was none.
    ZvFile standardOutput;
    if (!outputFile.isEmpty()) {
        // A link to nothing counts as there: the name is never removed.
        const bool existed = ZvFileInfo::exists(outputFile) || ZvFileInfo(outputFile).isSymLink();
        ZvFile probe(outputFile);
        // Append mode lets the probe test for write access without truncating what the file holds.
        if (!probe.open(ZvIODevice::WriteOnly | ZvIODevice::Append)) {
            std::fprintf(stderr, "Error opening %s for writing\n", outputFile.toLocal8Bit().constData());
            return 1;
        }
        probe.close();
        // Only a file that the probe itself created is taken away again.
        if (!existed)
            probe.remove();
    } else if (!standardOutput.open(stdout, ZvIODevice::WriteOnly)) {
        std::fprintf(stderr, "Error opening stdout for writing\n");
        return 1;
    }

    ZvJsonArray all;
    if (inputFiles.isEmpty()) {
        ZvFile in;
        if (!in.open(stdin, ZvIODevice::ReadOnly)) {
            std::fprintf(stderr, "Error opening stdin for reading\n");
            return 1;
        }
        if (!readJsonDescription(all, in)) {
            std::fprintf(stderr, "Error parsing data from stdin\n");
            return 1;
        }
    }
    for (const ZvString &name : inputFiles) {
        ZvFile in(name);
        if (!in.open(ZvIODevice::ReadOnly)) {
            std::fprintf(stderr, "Error opening %s for reading\n", name.toLocal8Bit().constData());
            return 1;
        }
        if (!readJsonDescription(all, in)) {
            std::fprintf(stderr, "Error parsing %s\n", name.toLocal8Bit().constData());
            return 1;
        }
        in.close();
    }

    const ZvByteArray text = ZvJsonDocument(all).toJson();
    if (outputFile.isEmpty()) {
        // The flush is checked as well, because a buffered write can be accepted in full and fail
        // only when it reaches the stream.
        if (standardOutput.write(text) != text.size() || !standardOutput.flush()) {
            std::fprintf(stderr, "Error writing stdout\n");
            return 1;
        }
        return 0;
    }
    ZvReplacingWriter writer(outputFile);
    if (!writer.write(text)) {
        std::fprintf(stderr, "Error writing %s\n", outputFile.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
