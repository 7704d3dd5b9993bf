// respack's pass-2 splice over an arbitrary "compiled object": the reserved
// arrays it finds are checked against the data of a small fixed tree. No
// crash and no endless scan; a failure says why on the error device, and a
// splice that succeeds keeps the object's size, bytes outside the arrays
// unchanged.
#include "fuzzcheck.h"

#include "resourcecompiler.h"

#include "io/zvbuffer.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ResourceCompiler &compiler()
{
    static ResourceCompiler *made = [] {
        char pattern[] = "/tmp/respack-splice-fuzz-XXXXXX";
        const std::string dir = mkdtemp(pattern) ? pattern : "/tmp";
        std::ofstream(dir + "/a.txt") << "hello";
        std::ofstream(dir + "/b.txt");
        auto *c = new ResourceCompiler;
        ZvByteArray messages;
        ZvBuffer errors(&messages);
        errors.open(ZvIODevice::WriteOnly);
        c->readCollections(false, errors);
        ZvBuffer collection;
        collection.setData(ZvByteArray("<RESPACK><zvresource><file>a.txt</file><file>b.txt</file>"
                                       "<file alias='d/e/f'>a.txt</file></zvresource></RESPACK>"));
        collection.open(ZvIODevice::ReadOnly);
        FUZZ_CHECK(c->interpretCollection(&collection, ZvLatin1String("fuzz.zvrc"), ZvString::fromUtf8(dir.c_str()),
                                          false));
        c->setFormat(ResourceCompiler::Pass2);
        return c;
    }();
    return *made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ResourceCompiler &c = compiler();
    const ZvByteArray object(reinterpret_cast<const char *>(data), int(size));
    ZvBuffer temp;
    temp.setData(object);
    temp.open(ZvIODevice::ReadOnly);
    ZvByteArray written;
    ZvBuffer output(&written);
    output.open(ZvIODevice::WriteOnly);
    ZvByteArray messages;
    ZvBuffer errors(&messages);
    errors.open(ZvIODevice::WriteOnly);
    const bool ok = c.writeOutput(output, temp, errors);
    FUZZ_CHECK(ok || !messages.isEmpty());
    if (ok) {
        FUZZ_CHECK(written.size() == object.size());
        const int first = object.indexOf("ZVRCDATA");
        FUZZ_CHECK(first >= 0);
        FUZZ_CHECK(written.left(first) == object.left(first));
    }
    return 0;
}
