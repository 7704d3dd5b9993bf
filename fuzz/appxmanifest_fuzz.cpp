// The image set of a store manifest from arbitrary bytes: no crash, every
// text ends in an image suffix, holds only the characters a name may have,
// appears in the decoded text, and the set is sorted without repeats.
#include "fuzzcheck.h"

#include "generators/win32/vcxprojectwriter.h"

#include <cstddef>
#include <cstdint>

namespace {

bool allowed(ZvChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-'
            || u == '!' || u == '/' || u == '\\' || u == '.';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ZvByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const ZvStringList images = zvManifestImages(bytes);
    const int zero = bytes.indexOf('\0');
    const ZvString text = ZvString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
    for (int i = 0; i < images.size(); ++i) {
        const ZvString &image = images.at(i);
        FUZZ_CHECK(image.endsWith(ZvLatin1String(".png")) || image.endsWith(ZvLatin1String(".jpg"))
                   || image.endsWith(ZvLatin1String(".jpeg")));
        for (const ZvChar c : image)
            FUZZ_CHECK(allowed(c));
        FUZZ_CHECK(text.contains(image));
        if (i > 0)
            FUZZ_CHECK(images.at(i - 1) < image);
    }
    return 0;
}
