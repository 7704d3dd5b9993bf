// Reading the Unicode database extracts in tests/data/unicode/: lines of fields
// separated by ';', code points in hexadecimal, '#' starting a comment line.
#ifndef UNICODE_TEST_DATA_H
#define UNICODE_TEST_DATA_H

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace UnicodeTestData {

inline std::string path(const char *name)
{
    return std::string(VELA_UNICODE_TEST_DATA_DIR) + "/" + name;
}

// The non-comment lines of an extract, split into fields; empty when the file
// cannot be read (callers check the count).
inline std::vector<std::vector<std::string>> readRecords(const char *name)
{
    std::vector<std::vector<std::string>> records;
    std::ifstream in(path(name));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        size_t start = 0;
        for (;;) {
            const size_t end = line.find(';', start);
            fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        records.push_back(std::move(fields));
    }
    return records;
}

inline char32_t codePoint(const std::string &field)
{
    return char32_t(std::strtoul(field.c_str(), nullptr, 16));
}

// A field of space-separated code points.
inline std::vector<char32_t> codePoints(const std::string &field)
{
    std::vector<char32_t> result;
    std::istringstream in(field);
    std::string item;
    while (in >> item)
        result.push_back(codePoint(item));
    return result;
}

inline std::u16string utf16(const std::vector<char32_t> &codePoints)
{
    std::u16string units;
    for (char32_t c : codePoints) {
        if (c >= 0x10000) {
            units.push_back(char16_t(0xd7c0 + (c >> 10)));
            units.push_back(char16_t(0xdc00 + (c & 0x3ff)));
        } else {
            units.push_back(char16_t(c));
        }
    }
    return units;
}

} // namespace UnicodeTestData

#endif // UNICODE_TEST_DATA_H
