// xmltrace FILE: prints the XML stream reader's trace of a file, one token a
// line (a test program; not installed).
#include "io/zvfile.h"
#include "xmltrace.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: xmltrace FILE\n", stderr);
        return 2;
    }
    ZvFile file(ZvString::fromLocal8Bit(argv[1]));
    if (!file.open(ZvIODevice::ReadOnly)) {
        std::fprintf(stderr, "xmltrace: cannot open %s\n", argv[1]);
        return 2;
    }
    ZvXmlStreamReader reader(&file);
    const std::string out = xmltrace::trace(reader);
    std::fputs(out.c_str(), stdout);
    return reader.tokenType() == ZvXmlStreamReader::TokenInvalid ? 1 : 0;
}
