// The ~50 MB JSON document that the reading and writing benchmarks share.
#ifndef VELA_BENCH_BENCHJSON_H
#define VELA_BENCH_BENCHJSON_H

#include <random>
#include <string>

// Records of the kind build tools exchange: names, paths, flags, numbers,
// nested lists, some non-ASCII and escaped text; member order not sorted.
inline const std::string &benchJsonDocument()
{
    static const std::string doc = [] {
        std::mt19937 rng(42);
        std::string s = "[";
        const char *words[] = { "core", "gui", "network", "widgets", "sql", "xml", "test", "concurrent" };
        int i = 0;
        while (s.size() < size_t(50) << 20) {
            if (i)
                s += ",\n";
            const unsigned r = rng();
            s += "{\"name\":\"module_" + std::to_string(i) + "\",\"version\":\"5.15." + std::to_string(r % 20) +
                 "\",\"id\":" + std::to_string(r) + ",\"ratio\":" + std::to_string((r % 100000) / 997.0) +
                 ",\"enabled\":" + ((r & 1) ? "true" : "false") + ",\"parent\":null,\"path\":\"/usr/lib/" +
                 words[r % 8] + "/lib" + words[(r >> 3) % 8] + ".so\",\"deps\":[";
            for (unsigned k = 0; k < r % 6; ++k)
                s += std::string(k ? "," : "") + "\"" + words[(r >> k) % 8] + "\"";
            s += "],\"description\":\"";
            s += (r % 5 == 0) ? "Line one\\nline \\\"two\\\" \\u00e9t\\u00e9" : (r % 5 == 1) ? "Gr\xc3\xb6\xc3\x9f" "e \xe2\x82\xac" : "plain ascii text of a description";
            s += "\",\"flags\":{\"debug\":" + std::string((r & 2) ? "true" : "false") + ",\"level\":" +
                 std::to_string(r % 7) + ",\"a\":[1.5e3,-2,0.25]}}";
            ++i;
        }
        s += "]";
        return s;
    }();
    return doc;
}

#endif // VELA_BENCH_BENCHJSON_H
