// An independent reader of respack's tables, written from the layout alone
// and sharing no code with respack. Compiled together with a generated C++
// source, it collects the tables that the source registers at start-up;
// built alone, it reads the bundle named on its command line. Either way it
// checks the tables and prints one line per file:
//   path <TAB> language <TAB> country <TAB> flags <TAB> time <TAB> SHA-1
// With --dump DIR it also writes each compressed payload as DIR/N.zlib (the
// zlib stream without its size prefix) or DIR/N.zst (the zstd frame).
#include <zlib.h>
#include <zstd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// One set of the three tables, either registered by a generated source or cut out of a bundle. The
// pointers are borrowed: the arrays or file contents behind them must outlive the decoding.
struct Tables
{
    int version = 0;
    const unsigned char *tree = nullptr;
    const unsigned char *names = nullptr;
    const unsigned char *data = nullptr;
    // Section sizes, known for bundles only (0: not checked).
    size_t treeSize = 0, namesSize = 0, dataSize = 0;
};

// Registrations can arrive from static initialisers in another source file, before main and in no
// fixed order relative to this file's globals. A static inside the function is built on first use,
// so the list exists when the first one comes.
std::vector<Tables> &registrations()
{
    static std::vector<Tables> list;
    return list;
}

int featureSum = 0;

// Ends the process with status 1, so code after a failed check may rely on the condition and
// callers pass no error codes around.
[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "decoder: %s\n", what.c_str());
    std::exit(1);
}

// Reads n bytes, most significant first, whatever the host's byte order or the pointer's
// alignment. n may be at most 8; the bytes 00 00 01 02 give 258.
uint64_t be(const unsigned char *p, int n)
{
    uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

std::string sha1(const std::string &message)
{
    uint32_t h[5] = { 0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0 };
    std::string m = message;
    const uint64_t bits = uint64_t(message.size()) * 8;
    m += char(0x80);
    // Zeros fill up to 56 modulo 64, which leaves room for the eight length bytes. A 55-byte
    // message needs none and stays one block; a 56-byte one grows to 120 bytes, and to 128 with
    // the length.
    while (m.size() % 64 != 56)
        m += char(0);
    for (int i = 7; i >= 0; --i)
        m += char(bits >> (8 * i));
    auto rol = [](uint32_t x, int n) { return (x << n) | (x >> (32 - n)); };
    for (size_t chunk = 0; chunk < m.size(); chunk += 64) {
        uint32_t w[80];
        for (int i = 0; i < 16; ++i)
            w[i] = uint32_t(be(reinterpret_cast<const unsigned char *>(m.data()) + chunk + 4 * i, 4));
        for (int i = 16; i < 80; ++i)
            w[i] = rol(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            uint32_t f, k;
            if (i < 20) { f = (b & c) | (~b & d); k = 0x5A827999; }
            else if (i < 40) { f = b ^ c ^ d; k = 0x6ED9EBA1; }
            else if (i < 60) { f = (b & c) | (b & d) | (c & d); k = 0x8F1BBCDC; }
            else { f = b ^ c ^ d; k = 0xCA62C1D6; }
            const uint32_t t = rol(a, 5) + f + e + k + w[i];
            e = d; d = c; c = rol(b, 30); b = a; a = t;
        }
        h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e;
    }
    // Each snprintf writes eight digits and a null that the next one overwrites; the last null
    // lands at index 40, hence 41 bytes.
    char out[41];
    for (int i = 0; i < 5; ++i)
        std::snprintf(out + 8 * i, 9, "%08x", h[i]);
    return std::string(out, 40);
}

// The name at a names-section offset as UTF-8, its hash checked.
std::string readName(const Tables &t, uint64_t offset)
{
    // A name is a 2-byte length in UTF-16 units, a 4-byte hash, then the units. The header must be
    // in range before the length can be read, and the length before the units can.
    if (t.namesSize && offset + 6 > t.namesSize)
        fail("name offset out of range");
    const unsigned char *p = t.names + offset;
    const uint64_t length = be(p, 2);
    if (t.namesSize && offset + 6 + 2 * length > t.namesSize)
        fail("name runs past the names section");
    uint32_t hash = 0;
    std::u16string units;
    for (uint64_t i = 0; i < length; ++i) {
        const uint16_t u = uint16_t(be(p + 6 + 2 * i, 2));
        units += char16_t(u);
        // Per unit: shift and add, fold bits 28-31 into 5-8, clear the top four.
        hash = (hash << 4) + u;
        // Worked through for "ab": 0x61 after the first unit, then 0x610 + 0x62 = 0x672. Nothing
        // is folded until a value reaches bit 28.
        hash ^= (hash >> 23) & 0x1e0;
        hash &= 0x0fffffff;
    }
    if (hash != be(p + 2, 4))
        fail("stored name hash differs from the recomputed one");
    std::string utf8;
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t c = units[i];
        // A surrogate pair takes two units and becomes one code point: d83d de00 gives 0x10000 +
        // 0xf400 + 0x200 = 0x1f600, written below as four bytes.
        if (c >= 0xd800 && c < 0xdc00 && i + 1 < units.size())
            c = 0x10000 + ((c - 0xd800) << 10) + (units[++i] - 0xdc00);
        if (c < 0x80) {
            utf8 += char(c);
        } else if (c < 0x800) {
            utf8 += char(0xc0 | (c >> 6));
            utf8 += char(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            utf8 += char(0xe0 | (c >> 12));
            utf8 += char(0x80 | ((c >> 6) & 0x3f));
            utf8 += char(0x80 | (c & 0x3f));
        } else {
            utf8 += char(0xf0 | (c >> 18));
            utf8 += char(0x80 | ((c >> 12) & 0x3f));
            utf8 += char(0x80 | ((c >> 6) & 0x3f));
            utf8 += char(0x80 | (c & 0x3f));
        }
    }
    return utf8;
}

// Returns the stored hash without checking it or the offset; walk calls readName on the same
// offset first, which does both.
uint32_t nameHash(const Tables &t, uint64_t offset)
{
    return uint32_t(be(t.names + offset + 2, 4));
}

// Walks one set of tables depth first from the root entry, printing a line per file and stopping
// the program at the first inconsistency.
struct Walker
{
    const Tables &t;
    const char *dumpDir;
    // Number of the next dumped payload. It advances only when a file is dumped, so uncompressed
    // files leave no gaps in the numbering.
    int payloads = 0;
    // From version 2 on, an entry has an 8-byte time after its first 14 bytes. A wrong size here
    // would shift the position of every entry but the root.
    size_t entrySize() const { return t.version >= 2 ? 22 : 14; }
    size_t entryCount() const { return t.treeSize / entrySize(); }

    const unsigned char *entry(uint64_t index) const
    {
        if (t.treeSize && (index + 1) * entrySize() > t.treeSize)
            fail("tree index out of range");
        return t.tree + index * entrySize();
    }

    // Returns a file's contents, unpacked if need be. In a file entry the flags are at byte 4, the
    // country at 6, the language at 8 and the data offset at 10.
    std::string payload(const unsigned char *e, const std::string &path)
    {
        const uint64_t flags = be(e + 4, 2);
        const uint64_t offset = be(e + 10, 4);
        if (t.dataSize && offset + 4 > t.dataSize)
            fail("data offset out of range: " + path);
        // The stored length does not count its own four bytes, but for zlib it does count the size
        // prefix that follows.
        const uint64_t n = be(t.data + offset, 4);
        if (t.dataSize && offset + 4 + n > t.dataSize)
            fail("data runs past the data section: " + path);
        const unsigned char *p = t.data + offset + 4;
        // Flag 1 means zlib: four bytes of unpacked size, then the stream. uncompress sets size to
        // what it produced, so the comparison also catches a stream shorter than its prefix
        // claims.
        if (flags & 1) {
            if (n < 4)
                fail("zlib payload without its size: " + path);
            uLongf size = uLongf(be(p, 4));
            std::string out(size, '\0');
            if (uncompress(reinterpret_cast<Bytef *>(out.data()), &size, p + 4, uLong(n - 4)) != Z_OK
                || size != out.size())
                fail("zlib payload does not inflate: " + path);
            dump(".zlib", p + 4, n - 4);
            return out;
        }
        // Flag 4 means a bare zstd frame. It has no prefix, so the unpacked size has to come from
        // the frame's own header.
        if (flags & 4) {
            const unsigned long long size = ZSTD_getFrameContentSize(p, n);
            if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN)
                fail("zstd payload without a content size: " + path);
            std::string out(size, '\0');
            const size_t got = ZSTD_decompress(out.data(), out.size(), p, n);
            if (ZSTD_isError(got) || got != size)
                fail("zstd payload does not decompress: " + path);
            dump(".zst", p, n);
            return out;
        }
        return std::string(reinterpret_cast<const char *>(p), n);
    }

    void dump(const char *suffix, const unsigned char *p, uint64_t n)
    {
        if (!dumpDir)
            return;
        const std::string name = std::string(dumpDir) + "/" + std::to_string(payloads++) + suffix;
        std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char *>(p), std::streamsize(n));
    }

    // In a directory entry, byte 6 holds the number of children and byte 10 the index of the
    // first; the children lie side by side in the tree.
    void walk(uint64_t index, const std::string &path, int depth)
    {
        // A child range that points back to an ancestor would otherwise recurse until the stack
        // ran out. The root is depth 0, and depth 64 is still accepted.
        if (depth > 64)
            fail("tree deeper than 64 levels (a cycle?)");
        const unsigned char *e = entry(index);
        const uint64_t flags = be(e + 4, 2);
        if (!(flags & 2))
            fail("walked into a file entry");
        const uint64_t count = be(e + 6, 4);
        const uint64_t first = be(e + 10, 4);
        uint32_t previous = 0;
        for (uint64_t i = 0; i < count; ++i) {
            const unsigned char *c = entry(first + i);
            const uint64_t nameOffset = be(c, 4);
            const std::string name = readName(t, nameOffset);
            const uint32_t hash = nameHash(t, nameOffset);
            // Equal hashes are allowed, since the same name may occur once per language, as
            // hello.txt does in the example collection.
            if (i > 0 && hash < previous)
                fail("children not sorted by name hash under " + path);
            previous = hash;
            const std::string childPath = path + "/" + name;
            const uint64_t childFlags = be(c + 4, 2);
            const uint64_t time = t.version >= 2 ? be(c + 14, 8) : 0;
            if (childFlags & 2) {
                walk(first + i, childPath, depth + 1);
            } else {
                const std::string bytes = payload(c, childPath);
                std::printf("%s\t%u\t%u\t%u\t%llu\t%s\n", childPath.c_str(), unsigned(be(c + 8, 2)),
                            unsigned(be(c + 6, 2)), unsigned(childFlags), static_cast<unsigned long long>(time),
                            sha1(bytes).c_str());
            }
        }
    }
};

void decode(const Tables &t, const char *dumpDir)
{
    if (t.version < 1 || t.version > 3)
        fail("unknown format version " + std::to_string(t.version));
    Walker w{ t, dumpDir };
    // The root's own name is never read. Walking starts with the path ":", so its children print
    // as ":/name".
    if (be(t.tree + 4, 2) != 2 || be(t.tree, 4) != 0)
        fail("the root is not a directory at name offset 0");
    w.walk(0, ":", 0);
}

} // namespace

#ifdef VELA_NAMESPACE
namespace VELA_NAMESPACE {
#endif
// A const at namespace scope is local to its source file by default; extern makes these two
// visible to the generated source at link time.
extern const unsigned char vela_resourceFeatureZlib = 1;
extern const unsigned char vela_resourceFeatureZstd = 2;

// Keeps the pointers only, and leaves the section sizes at 0 because the call does not pass them.
// The range checks are therefore off for registered tables.
bool zvRegisterResourceData(int version, const unsigned char *tree, const unsigned char *names,
                            const unsigned char *data)
{
    Tables t;
    t.version = version;
    t.tree = tree;
    t.names = names;
    t.data = data;
    registrations().push_back(t);
    return true;
}

bool zvUnregisterResourceData(int version, const unsigned char *, const unsigned char *, const unsigned char *)
{
    featureSum = version;
    return true;
}
#ifdef VELA_NAMESPACE
}
#endif

int main(int argc, char **argv)
{
    const char *dumpDir = nullptr;
    const char *bundle = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dump") == 0 && i + 1 < argc)
            dumpDir = argv[++i];
        else
            bundle = argv[i];
    }
    if (!bundle) {
        std::printf("registrations\t%zu\n", registrations().size());
        for (const Tables &t : registrations())
            decode(t, dumpDir);
        return 0;
    }

    std::ifstream in(bundle, std::ios::binary);
    // The table pointers set below point into this string, so it has to live until decode returns.
    // A bundle that cannot be opened reads as empty and fails the header check.
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const unsigned char *p = reinterpret_cast<const unsigned char *>(file.data());
    if (file.size() < 20 || file.compare(0, 4, "zres") != 0)
        fail("no bundle header");
    Tables t;
    t.version = int(be(p + 4, 4));
    const uint64_t treeOffset = be(p + 8, 4), dataOffset = be(p + 12, 4), namesOffset = be(p + 16, 4);
    // Version 3 adds a 4-byte field at offset 20, so its header is 24 bytes long.
    const size_t header = t.version >= 3 ? 24 : 20;
    // Requires the order header, data, names, tree. That makes each section's size the distance to
    // the next one, and for version 3 it also proves that the file reaches byte 24 before the
    // extra field is read.
    if (dataOffset != header || namesOffset < dataOffset || treeOffset < namesOffset || treeOffset > file.size())
        fail("sections out of order or out of range");
    t.data = p + dataOffset;
    t.dataSize = namesOffset - dataOffset;
    t.names = p + namesOffset;
    t.namesSize = treeOffset - namesOffset;
    t.tree = p + treeOffset;
    t.treeSize = file.size() - treeOffset;
    // decode reads the root directly rather than through entry, so the tree must be known to hold
    // at least one entry.
    if (t.treeSize < (t.version >= 2 ? 22u : 14u))
        fail("no root entry");
    std::printf("bundle\t%d\t%llu\n", t.version, t.version >= 3 ? static_cast<unsigned long long>(be(p + 20, 4)) : 0ull);
    decode(t, dumpDir);
    return 0;
}
