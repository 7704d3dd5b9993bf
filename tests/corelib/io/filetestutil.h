// Small helpers shared by the file tests: Latin-1 conversions between test
// texts and strings, and whole-file reads and writes outside the library.
#ifndef FILETESTUTIL_H
#define FILETESTUTIL_H

#include "text/zvstring.h"

#include <fstream>
#include <iterator>
#include <string>

namespace filetest {

inline ZvString qs(const std::string &text)
{
    return ZvString::fromLatin1(text.c_str(), int(text.size()));
}

inline std::string toStd(const ZvString &s)
{
    const ZvByteArray bytes = s.toLatin1();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

inline std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string &path, const std::string &content)
{
    std::ofstream(path, std::ios::binary) << content;
}

} // namespace filetest

#endif // FILETESTUTIL_H
