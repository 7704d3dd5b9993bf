// Form documents from arbitrary bytes: reading never crashes, leaks or
// recurses past the nesting bound, and whatever reads is written back as a
// document that reads again and is then written the same (W(R(W(R(D)))) =
// W(R(D))).
#include "fuzzcheck.h"

#include "formdocument.h"

#include "io/zvbuffer.h"
#include "serialization/zvxmlstreamreader.h"

#include <cstdint>
#include <memory>

namespace {

struct Read
{
    std::unique_ptr<DomUi> ui;
    bool ok = false;
};

Read readBytes(const ZvByteArray &bytes)
{
    ZvBuffer input;
    input.setData(bytes);
    input.open(ZvIODevice::ReadOnly);
    ZvXmlStreamReader reader(&input);
    Read result;
    result.ui.reset(zvReadFormDocument(reader));
    result.ok = result.ui && reader.error() == ZvXmlStreamReader::ErrorNone;
    return result;
}

ZvByteArray writeTree(const DomUi &ui, bool *ok)
{
    ZvByteArray bytes;
    ZvBuffer output(&bytes);
    output.open(ZvIODevice::WriteOnly);
    *ok = zvWriteFormDocument(ui, &output);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Read first = readBytes(ZvByteArray(reinterpret_cast<const char *>(data), int(size)));
    if (!first.ok)
        return 0;
    bool written = false;
    const ZvByteArray once = writeTree(*first.ui, &written);
    if (!written)
        return 0; // a text held a character that XML cannot carry
    const Read second = readBytes(once);
    FUZZ_CHECK(second.ok);
    bool writtenAgain = false;
    const ZvByteArray twice = writeTree(*second.ui, &writtenAgain);
    FUZZ_CHECK(writtenAgain);
    FUZZ_CHECK(twice == once);
    return 0;
}
