// The extractor's text routines over arbitrary texts: the alias option
// parameter, string-literal escapes, similarity scores and number
// translations. No crash or hang, and the properties the merge relies on.
#include "fuzzcheck.h"

#include "catalog.h"
#include "mergeheuristics.h"
#include "scanners.h"
#include "trfunctions.h"

#include <cstdint>

namespace {

// The input as up to three texts, split at NUL bytes.
ZvStringList parts(const uint8_t *data, size_t size)
{
    ZvStringList texts;
    size_t start = 0;
    for (size_t i = 0; i <= size && texts.size() < 3; ++i) {
        if (i == size || data[i] == 0) {
            texts.append(ZvString::fromUtf8(reinterpret_cast<const char *>(data + start), int(i - start)));
            start = i + 1;
        }
    }
    while (texts.size() < 3)
        texts.append(ZvString());
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ZvStringList texts = parts(data, size);
    const ZvString &a = texts.at(0);
    const ZvString &b = texts.at(1);
    const ZvString &c = texts.at(2);

    TrFunctionAliasTable table;
    ZvString message;
    const bool applied = zvApplyTrFunctionAliases(table, a, &message);
    FUZZ_CHECK(applied == message.isEmpty());
    FUZZ_CHECK(table.listing().size() == TrFunctionAliasTable::NumTrFunctions);
    for (int id = 0; id < TrFunctionAliasTable::NumTrFunctions; ++id)
        FUZZ_CHECK(table.functionForName(ZvString::fromLatin1(defaultTrFunctionNames[id])) >= -1);

    const ZvString unescaped = transcodeEscapes(a);
    if (!a.contains(ZvChar('\\')) && ZvString::fromUtf8(a.toUtf8()) == a)
        FUZZ_CHECK(unescaped == a);

    const TextFingerprint fingerprint(a);
    FUZZ_CHECK(similarityScore(fingerprint, a) == 1024);
    const int score = similarityScore(fingerprint, b);
    FUZZ_CHECK(score >= 0 && score <= 1024);
    FUZZ_CHECK(score == similarityScore(TextFingerprint(b), a));

    for (int i = 0; i < a.size(); ++i) {
        const int run = numberRunLength(a, i);
        FUZZ_CHECK(run >= 0 && i + run <= a.size());
    }
    const ZvString pattern = numberPattern(a);
    FUZZ_CHECK(pattern.isNull() || pattern.contains(ZvChar('0')));

    // The heuristic over the texts as a catalog: a translated message with
    // the first text and an untranslated one with the second.
    Catalog catalog;
    CatalogMessage done(ZvString(), a, ZvString(), ZvString(), ZvString(), -1, ZvStringList{ c },
                        CatalogMessage::Finished);
    CatalogMessage open(ZvString(), b, ZvString(), ZvString(), ZvString(), -1, ZvStringList(),
                        CatalogMessage::Unfinished);
    catalog.append(done);
    catalog.append(open);
    Catalog sameText = catalog;
    FUZZ_CHECK(applySameTextHeuristic(sameText) <= 1);
    const int given = applyNumberHeuristic(catalog);
    FUZZ_CHECK(given <= 1);
    if (given == 1) {
        FUZZ_CHECK(numberPattern(a) == numberPattern(b));
        FUZZ_CHECK(catalog.message(1).translationCount() == 1);
    }
    return 0;
}
