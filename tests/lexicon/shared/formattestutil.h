// Loading and saving catalogs through memory, golden files and outside checks
// for the format tests.
#ifndef FORMATTESTUTIL_H
#define FORMATTESTUTIL_H

#include "catalog.h"
#include "conversionoptions.h"
#include "lexicontestutil.h"

#include "io/zvbuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace formattest {

inline bool loadBytes(CatalogFormat::LoadFunction loader, Catalog &catalog, const std::string &bytes,
                      ConversionOptions &options)
{
    ZvBuffer buffer;
    buffer.setData(ZvByteArray(bytes.data(), int(bytes.size())));
    buffer.open(ZvIODevice::ReadOnly);
    return loader(catalog, buffer, options);
}

inline std::string saveBytes(CatalogFormat::SaveFunction saver, const Catalog &catalog, ConversionOptions &options,
                             bool *ok = nullptr)
{
    ZvByteArray data;
    ZvBuffer buffer(&data);
    buffer.open(ZvIODevice::WriteOnly);
    const bool saved = saver(catalog, buffer, options);
    if (ok)
        *ok = saved;
    buffer.close();
    return std::string(data.constData(), size_t(data.size()));
}

inline std::string goldenPath(const std::string &name)
{
    return std::string(VELA_TEST_DATA_DIR) + "/lexicon/" + name;
}

inline std::string readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The golden file's bytes; VELA_REGENERATE_GOLDEN=1 rewrites it first.
inline std::string golden(const std::string &name, const std::string &actual)
{
    if (std::getenv("VELA_REGENERATE_GOLDEN"))
        std::ofstream(goldenPath(name), std::ios::binary) << actual;
    return readAll(goldenPath(name));
}

// True when xmllint finds the document well-formed (or is not installed).
inline bool xmllintAccepts(const std::string &document)
{
#ifdef VELA_XMLLINT
    char path[] = "/tmp/lexicon-xmllint-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, document.data(), document.size()) == ssize_t(document.size());
    ::close(fd);
    const std::string command = std::string(VELA_XMLLINT) + " --noout " + path + " 2>/dev/null";
    const bool accepted = written && std::system(command.c_str()) == 0;
    ::unlink(path);
    return accepted;
#else
    (void)document;
    return true;
#endif
}

} // namespace formattest

#endif // FORMATTESTUTIL_H
