// vcflags [--version N] cl|link|midl FLAG...: the settings that the flags
// give a new tool of a configuration for release N, one "Name=value" line
// per changed setting, AdditionalOptions last; warnings on standard error.
#include "generators/win32/vcproject.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    VCConfiguration config;
    int i = 1;
    if (i + 1 < argc && std::strcmp(argv[i], "--version") == 0) {
        char *end = nullptr;
        const long version = std::strtol(argv[i + 1], &end, 10);
        if (!*argv[i + 1] || *end || version < 0 || version > 0xffff) {
            std::fprintf(stderr, "vcflags: bad version '%s'\n", argv[i + 1]);
            return 1;
        }
        config.CompilerVersion = int(version);
        i += 2;
    }
    if (i >= argc) {
        std::fprintf(stderr, "usage: vcflags [--version N] cl|link|midl FLAG...\n");
        return 1;
    }
    const char *tool = argv[i++];
    ZvStringList settings;
    if (std::strcmp(tool, "cl") == 0) {
        for (; i < argc; ++i)
            config.compiler.parseOption(argv[i]);
        settings = zvChangedSettings(config.compiler);
    } else if (std::strcmp(tool, "link") == 0) {
        for (; i < argc; ++i)
            config.linker.parseOption(argv[i]);
        settings = zvChangedSettings(config.linker);
    } else if (std::strcmp(tool, "midl") == 0) {
        for (; i < argc; ++i)
            config.midl.parseOption(argv[i]);
        settings = zvChangedSettings(config.midl);
    } else {
        std::fprintf(stderr, "vcflags: unknown tool '%s' (cl, link or midl)\n", tool);
        return 1;
    }
    for (const ZvString &line : settings)
        std::printf("%s\n", line.toLocal8Bit().constData());
    return 0;
}
