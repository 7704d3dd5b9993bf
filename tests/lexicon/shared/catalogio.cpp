// catalogio IN OUT: converts a catalog by the two file extensions, for
// checks by hand and by scripts; the error lines go to standard error.
#include "catalog.h"
#include "conversionoptions.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: catalogio IN OUT\n");
        return 2;
    }
    Catalog catalog;
    ConversionOptions options;
    const bool loaded = catalog.load(ZvString::fromLocal8Bit(argv[1]), options, ZvString::fromLatin1("auto"));
    const bool saved = loaded && catalog.save(ZvString::fromLocal8Bit(argv[2]), options, ZvString::fromLatin1("auto"));
    const ZvByteArray errors = options.errorText().toLocal8Bit();
    std::fputs(errors.constData(), stderr);
    return saved ? 0 : 1;
}
