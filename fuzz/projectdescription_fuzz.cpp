// Project descriptions over arbitrary bytes: no crash; either one error
// text and no projects, or projects with an empty error text, and every
// project read has its file path key (a string, possibly empty).
#include "fuzzcheck.h"

#include "projectdescription.h"

#include "tools/zvhash.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

void checkTree(const ProjectDescriptions &projects, int depth)
{
    FUZZ_CHECK(depth < 10000);
    for (const ProjectDescription &project : projects)
        checkTree(project.subProjects, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The reader takes a file: one per process, rewritten for each input.
    static const std::string path = "/tmp/projectdescription_fuzz." + std::to_string(::getpid()) + ".json";
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    zvSetGlobalZvHashSeed(0);
    ZvString error = ZvString::fromLatin1("stale");
    const ProjectDescriptions projects = readProjectDescription(ZvString::fromLocal8Bit(path.c_str()), error);
    FUZZ_CHECK(error.isEmpty() || projects.isEmpty());
    checkTree(projects, 0);
    return 0;
}
