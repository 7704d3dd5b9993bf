// Texts of the UTF-8 benchmarks: source-code-like ASCII-heavy lines and words
// of several scripts, never cut inside a sequence.
#ifndef VELA_BENCH_BENCHTEXT_H
#define VELA_BENCH_BENCHTEXT_H

#include <random>
#include <string>

namespace benchtext {

// Source-code-like lines; about one comment line in eight carries a
// non-ASCII character, as real sources with names and arrows in comments do.
inline std::string makeSourceText(size_t n)
{
    static const char *const tokens[] = { "int", "return", "const", "ZvString", "value", "(", ")", "{", "}",
                                          ";", "=", "+", "->", "if", "for", "size_t", "i", "0", "1", "&&",
                                          "nullptr", "data", "::", "<", ">", "auto", "[", "]", "," };
    static const char *const nonAscii[] = { "\xC3\xA9", "\xE2\x80\x94", "\xE2\x86\x92", "\xC3\xBC", "\xC2\xA9" };
    std::mt19937 rng(7);
    std::string s;
    while (s.size() < n) {
        s.append(size_t(rng() % 3) * 4, ' ');
        if (rng() % 8 == 0) {
            s += "// note ";
            s += nonAscii[rng() % 5];
            s += " see the caller";
        } else {
            const int words = 3 + int(rng() % 8);
            for (int w = 0; w < words; ++w) {
                s += tokens[rng() % (sizeof tokens / sizeof tokens[0])];
                s += ' ';
            }
        }
        s += '\n';
    }
    s.resize(n);
    // Never end inside a sequence: drop a cut-off tail.
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0x80))
        s.pop_back();
    s.resize(n, ' ');
    return s;
}

// Words of several scripts between ASCII spaces and punctuation.
inline std::string makeMixedText(size_t n)
{
    static const char *const words[] = {
        "Stra\xC3\x9F" "e", "caf\xC3\xA9", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
        "\xCE\xB1\xCE\xB2\xCE\xB3", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xED\x95\x9C\xEA\xB5\xAD",
        "\xF0\x9F\x98\x80", "text", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "na\xC3\xAFve",
        "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80", "2021", "\xE2\x82\xAC" "5",
    };
    std::mt19937 rng(11);
    std::string s;
    while (s.size() < n) {
        s += words[rng() % (sizeof words / sizeof words[0])];
        s += rng() % 6 ? " " : ", ";
    }
    s.resize(n);
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0x80))
        s.pop_back();
    s.resize(n, ' ');
    return s;
}

} // namespace benchtext

#endif // VELA_BENCH_BENCHTEXT_H
