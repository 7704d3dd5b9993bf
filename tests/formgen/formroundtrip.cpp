// Reads a form document and writes it back (W(R(D))), or with --dump prints
// every member of the tree read. A document that does not read gives
// "file:line:column: message" and status 1.
#include "formdocument.h"
#include "formdomdump.h"

#include "tools/zvhash.h"
#include "io/zvbuffer.h"
#include "serialization/zvxmlstreamreader.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// A null path stands for standard input. The bytes are appended as they come, so on a false return
// `bytes` can already hold the part read before the error.
bool readAll(const char *path, std::string &bytes)
{
    FILE *file = path ? std::fopen(path, "rb") : stdin;
    if (!file)
        return false;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart,
    // and it has to be asked while the stream is still open.
    const bool ok = !std::ferror(file);
    if (path)
        std::fclose(file);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // Pinned before the first document is read, so that an order taken from a hash does not change
    // from run to run.
    zvSetGlobalZvHashSeed(0);
    bool dump = false;
    const char *path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dump") == 0)
            dump = true;
        else if (!path)
            path = argv[i];
        else {
            std::fprintf(stderr, "usage: formroundtrip [--dump] [FILE]\n");
            return 2;
        }
    }
    std::string bytes;
    if (!readAll(path, bytes)) {
        std::fprintf(stderr, "formroundtrip: cannot read %s\n", path ? path : "stdin");
        return 1;
    }
    ZvBuffer input;
    input.setData(ZvByteArray(bytes.data(), int(bytes.size())));
    input.open(ZvIODevice::ReadOnly);
    ZvXmlStreamReader reader(&input);
    const std::unique_ptr<DomUi> ui(zvReadFormDocument(reader));
    // A reader can end without an error and still give no tree; that case gets a message of its
    // own, since errorString would have nothing to say.
    if (reader.error() != ZvXmlStreamReader::ErrorNone || !ui) {
        const ZvString message = reader.error() != ZvXmlStreamReader::ErrorNone ? reader.errorString()
                                                                                  : ZvString::fromLatin1("No element found");
        std::fprintf(stderr, "%s:%lld:%lld: %s\n", path ? path : "stdin", static_cast<long long>(reader.lineNumber()),
                     static_cast<long long>(reader.columnNumber()), message.toUtf8().constData());
        return 1;
    }
    std::string out;
    if (dump) {
        ZvFormDumper dumper;
        zvFormDump(dumper, *ui);
        out = dumper.result();
    } else {
        ZvByteArray written;
        // The buffer writes into `written`, which is declared first and so outlives it.
        ZvBuffer output(&written);
        output.open(ZvIODevice::WriteOnly);
        if (!zvWriteFormDocument(*ui, &output)) {
            std::fprintf(stderr, "formroundtrip: the tree holds a character XML cannot carry\n");
            return 1;
        }
        out.assign(written.constData(), size_t(written.size()));
    }
    // stdout is buffered, so a full disk may show up only in the flush; without that check the
    // status would be 0 for output that was cut short.
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        return 1;
    return 0;
}
