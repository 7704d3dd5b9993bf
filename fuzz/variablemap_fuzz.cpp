// Builds scopes' variables from the input's steps twice, once taking each
// prefixed include at once and once keeping it apart, and checks that both
// give the same value for every lookup and the same table at the end.
#include "library/variablemap.h"

#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

// Overlapping prefixes and names under them, hidden ones too.
const char *const names[] = { "A", "B", "P.A", "P.B", "P.Q.A", "P.Q.B", "Q.A", ".H", "P..H", "PA", "Q.P.A", ".D.A" };
const char *const prefixes[] = { "P.", "P.Q.", "Q.", ".D.", "Q.P." };

std::string text(const ZvString &s)
{
    const ZvByteArray bytes = s.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

std::string joined(const ProStringList &values)
{
    return text(values.join(ZvChar(u'|')));
}

std::map<std::string, std::string> contents(const VariableMap &map)
{
    std::map<std::string, std::string> out;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        out[text(it.key().toString())] = joined(it.value());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096)
        return 0;
    const int nameCount = int(sizeof(names) / sizeof(names[0]));
    const int prefixCount = int(sizeof(prefixes) / sizeof(prefixes[0]));
    // Finished maps, each built from the steps up to a 0xff byte.
    std::vector<VariableMap> now(1), later(1);
    for (size_t i = 0; i < size; ++i) {
        const uint8_t step = data[i];
        VariableMap &a = now.back();
        VariableMap &b = later.back();
        const ProVarName name(names[(step >> 3) % nameCount]);
        switch (step & 7) {
        case 0:
        case 1: {
            const ProStringList values{ ProString(ZvString::number(int(i))) };
            a[name] = values;
            b[name] = values;
            break;
        }
        case 2:
            FUZZ_CHECK(a.remove(name) == b.remove(name));
            break;
        case 3:
            a[name] << ProString("more");
            b[name] << ProString("more");
            break;
        case 4:
        case 5:
            if (now.size() > 1) {
                const size_t child = (step >> 3) % (now.size() - 1);
                const ProString prefix(prefixes[(step >> 3) % prefixCount]);
                a.includeNow(prefix, now[child]);
                b.includeLater(prefix, later[child]);
            }
            break;
        case 6:
            FUZZ_CHECK(a.contains(name) == b.contains(name));
            FUZZ_CHECK(joined(a.value(name)) == joined(b.value(name)));
            break;
        default:
            if (step == 0xff && now.size() < 8) {
                now.emplace_back();
                later.emplace_back();
            } else {
                FUZZ_CHECK(a.size() == b.size());
            }
            break;
        }
    }
    for (size_t i = 0; i < now.size(); ++i)
        FUZZ_CHECK(contents(now[i]) == contents(later[i]));
    return 0;
}
