// respack's collection reader over arbitrary text, in list mode over a small
// temporary tree (files, a listed directory, a link that leads back up): no
// crash, no endless walk; a failed read says why on the error device, and
// every entry read has a resource path below the root.
#include "fuzzcheck.h"

#include "resourcecompiler.h"
#include "resourceentry.h"

#include "io/zvbuffer.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string &tree()
{
    static const std::string dir = [] {
        char pattern[] = "/tmp/respack-fuzz-XXXXXX";
        const std::string d = mkdtemp(pattern) ? pattern : "/tmp";
        mkdir((d + "/dir").c_str(), 0755);
        mkdir((d + "/dir/sub").c_str(), 0755);
        std::ofstream(d + "/a.txt") << "a";
        std::ofstream(d + "/dir/b.txt") << "b";
        std::ofstream(d + "/dir/sub/c.txt") << "c";
        (void)symlink("..", (d + "/dir/sub/up").c_str());
        return d;
    }();
    return dir;
}

void checkPaths(const ResourceEntry &entry, int depth)
{
    FUZZ_CHECK(depth < 10000);
    for (ResourceEntry *child : childrenOf(entry)) {
        FUZZ_CHECK(child->parent == &entry);
        FUZZ_CHECK(child->resourcePath().startsWith(ZvLatin1String(":/")));
        checkPaths(*child, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A listed directory is walked whole: paths that leave the small tree
    // (absolute ones, "..", or spelled through references and entities)
    // would walk the machine's file system instead of the reader.
    const std::string text(reinterpret_cast<const char *>(data), size);
    for (const char *escape : { ">/", "[/", "..", "&", "<!ENTITY", "\\" }) {
        if (text.find(escape) != std::string::npos)
            return 0;
    }
    static ResourceCompiler compiler;
    ZvByteArray messages;
    ZvBuffer errors(&messages);
    errors.open(ZvIODevice::WriteOnly);
    compiler.readCollections(true, errors); // no inputs: empties the tree, sets the error device

    ZvBuffer input;
    input.setData(ZvByteArray(reinterpret_cast<const char *>(data), int(size)));
    input.open(ZvIODevice::ReadOnly);
    const bool ok = compiler.interpretCollection(&input, ZvLatin1String("fuzz.zvrc"),
                                                 ZvString::fromUtf8(tree().c_str()), true);
    FUZZ_CHECK(ok || !messages.isEmpty());
    if (const ResourceEntry *root = compiler.rootEntry())
        checkPaths(*root, 0);
    (void)compiler.listDataFiles();
    (void)compiler.resourcePathMap();
    return 0;
}
