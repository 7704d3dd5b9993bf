// The source dependency scanner over one file: the first byte picks the
// reader (C family or form) and whether markers are sought, the rest is the
// file. A few headers exist beside it, so includes resolve and recurse.
// The scan must end, and its dependency list name each existing file once.
// Then the file heads a list long enough for the scanner's workers, which
// must find what the serial pass alone finds.
#include "fuzzcheck.h"

#include "driver/cobbledriver.h"
#include "driver/option.h"
#include "generators/cobblesourcefileinfo.h"
#include "generators/cobblesourcefileinfo_p.h"
#include "library/prostring.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>

namespace {

std::string scratch;

void writeFile(const std::string &name, const void *data, size_t size)
{
    FILE *f = std::fopen((scratch + "/" + name).c_str(), "wb");
    if (!f)
        std::abort();
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// The scratch files go when the fuzzer ends.
void removeScratch()
{
    for (const char *name : { "a.h", "b.h", "c.h", "in.src" })
        ::unlink((scratch + "/" + name).c_str());
    ::rmdir(scratch.c_str());
}

void setUp()
{
    char pattern[] = "/tmp/sourcescanfuzz.XXXXXX";
    if (!::mkdtemp(pattern))
        std::abort();
    scratch = pattern;
    if (::chdir(scratch.c_str()) != 0)
        std::abort();
    setCurrentWorkingDir(ZvString::fromLatin1(scratch.c_str()));
    const char a[] = "#include \"b.h\"\n ZV_OBJECT\n";
    const char b[] = "#include \"a.h\"\n#include <c.h>\n";
    const char c[] = "<include>a.h</include>\n";
    writeFile("a.h", a, sizeof a - 1);
    writeFile("b.h", b, sizeof b - 1);
    writeFile("c.h", c, sizeof c - 1);
    Option::warnLevel = Option::WarnNone;
    std::atexit(removeScratch);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (scratch.empty())
        setUp();
    if (size < 1 || size > 65536)
        return 0;
    writeFile("in.src", data + 1, size - 1);
    CobbleSourceFileInfo scanner;
    ZvVector<LocalFileName> paths;
    paths << LocalFileName(ZvString::fromLatin1(scratch.c_str()));
    scanner.setDependencyPaths(paths);
    if (data[0] & 4)
        scanner.setDependencyMode(CobbleSourceFileInfo::NonRecursive);
    const int type = (data[0] & 1) ? CobbleSourceFileInfo::TYPE_UI : CobbleSourceFileInfo::TYPE_C;
    const int seek = CobbleSourceFileInfo::SEEK_DEPS | ((data[0] & 2) ? CobbleSourceFileInfo::SEEK_REFLGEN : 0);
    scanner.addSourceFile(ZvString::fromLatin1("in.src"), seek, type);
    const ZvStringList deps = scanner.dependenciesOf(ZvString::fromLatin1("in.src"));
    std::set<std::string> seen;
    for (const ZvString &dep : deps) {
        const ZvByteArray name = dep.toLatin1();
        FUZZ_CHECK(seen.insert(std::string(name.constData(), size_t(name.size()))).second);
        FUZZ_CHECK(::access(name.constData(), F_OK) == 0);
    }
    clearRegisteredCaches();

    ProStringList list;
    list.append(ProString(ZvString::fromLatin1("in.src")));
    for (int i = 1; i < zvScannerWorkerThreshold(); ++i)
        list.append(ProString(ZvString::fromLatin1(i % 3 == 0 ? "a.h" : i % 3 == 1 ? "b.h" : "c.h")));
    std::string found[2];
    for (int way = 0; way < 2; ++way) {
        zvSetScannerWorkers(way == 0 ? 0 : 2);
        CobbleSourceFileInfo listed;
        listed.setDependencyPaths(paths);
        if (data[0] & 4)
            listed.setDependencyMode(CobbleSourceFileInfo::NonRecursive);
        listed.addSourceFiles(list, CobbleSourceFileInfo::SEEK_DEPS, type);
        {
            const ZvByteArray joined = listed.dependenciesOf(ZvString::fromLatin1("in.src")).join(ZvChar(u'|')).toLatin1();
            found[way] = std::string(joined.constData(), size_t(joined.size()));
        }
        for (const char *name : { "in.src", "a.h", "b.h", "c.h" })
            found[way] += " " + std::to_string(listed.includedCount(ZvString::fromLatin1(name)));
        clearRegisteredCaches();
    }
    zvSetScannerWorkers(-1);
    FUZZ_CHECK(found[0] == found[1]);
    return 0;
}
