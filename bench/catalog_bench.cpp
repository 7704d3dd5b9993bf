// The catalog's indexes and duplicate pass against std::unordered_map on
// std::u16string keys; insertByLocation alone, as it is a linear scan.
#include "benchpairs.h"

#include "catalog.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The labels in pairs spell this count out as 200000, so the two change together. It also keeps i
// * 7919 in makeStd within an int: the largest i, 199999, gives 1,583,792,081, and the product
// would overflow from i = 271,182 on.
const int messageCount = 200000;

struct StdMessage
{
    std::u16string id, context, source, comment, translation;
};

// A message's identity by content. The id and the translation stay out, so messages that differ
// only in those share a key.
struct StdKey
{
    std::u16string context, source, comment;
    // The map needs equality besides the hash, because different keys may share a hash value.
    bool operator==(const StdKey &o) const = default;
};

struct StdKeyHash
{
    size_t operator()(const StdKey &k) const
    {
        const std::hash<std::u16string> h;
        // XOR ignores the order of the parts, so a key with context and source swapped hashes the
        // same; operator== still tells the two apart.
        return h(k.context) ^ h(k.source) ^ h(k.comment);
    }
};

// Widens byte by byte without decoding, which is enough because the texts generated here are plain
// ASCII.
std::u16string u16(const std::string &s)
{
    return std::u16string(s.begin(), s.end());
}

ZvString zv(const std::u16string &s)
{
    // The cast relies on ZvChar having the size and representation of a char16_t. The length is
    // passed along, so no terminator is searched for.
    return ZvString(reinterpret_cast<const ZvChar *>(s.data()), int(s.size()));
}

// Messages of 50 contexts; every tenth has an id. With duplicates, that share
// of the messages repeats an earlier one's content.
std::vector<StdMessage> makeStd(int duplicatePercent)
{
    std::vector<StdMessage> all;
    all.reserve(messageCount);
    for (int i = 0; i < messageCount; ++i) {
        int k = i;
        // 7919 leaves remainder 19 modulo 100, and 19 shares no factor with 100, so among 100
        // consecutive i each remainder turns up once and duplicatePercent of them pass. With 30, i
        // = 1 gives 19 and passes, while i = 2 gives 38 and doesn't.
        if (duplicatePercent && i > 0 && (i * 7919) % 100 < duplicatePercent)
            k = (i * 31) % i;
        StdMessage m;
        m.context = u16("Context" + std::to_string(k % 50));
        m.source = u16("Source text number " + std::to_string(k));
        m.comment = k % 5 ? u16("") : u16("comment");
        if (k % 10 == 0)
            m.id = u16("id" + std::to_string(k));
        // Taken from i, not k, so a repeat can carry a translation that the message it repeats
        // lacks. That gives the merge at the end of resolveStd something to copy.
        m.translation = i % 2 ? u16("translated") : u16("");
        all.push_back(m);
    }
    return all;
}

CatalogMessage toMessage(const StdMessage &m)
{
    // There is no location here: the file name is empty and the line is -1. The translation
    // becomes a list of one item even when it is empty.
    CatalogMessage message(zv(m.context), zv(m.source), zv(m.comment), ZvString(), ZvString(), -1,
                           ZvStringList{ zv(m.translation) });
    message.setId(zv(m.id));
    return message;
}

ZvList<CatalogMessage> toMessages(const std::vector<StdMessage> &all)
{
    ZvList<CatalogMessage> messages;
    messages.reserve(int(all.size()));
    for (const StdMessage &m : all)
        messages.append(toMessage(m));
    return messages;
}

void appendFindOurs(benchmark::State &state)
{
    // Generating and converting the messages happens before the loop. The timed part builds the
    // catalog, looks up what was appended and destroys the catalog again.
    const ZvList<CatalogMessage> messages = toMessages(makeStd(0));
    for (auto _ : state) {
        Catalog catalog;
        for (const CatalogMessage &m : messages)
            catalog.append(m);
        int found = 0;
        // findMessage gives a negative result for a miss. The comparison binds tighter than +=, so
        // each hit adds 1.
        for (const CatalogMessage &m : messages)
            found += catalog.findMessage(m) >= 0;
        benchmark::DoNotOptimize(found);
    }
}

void appendFindStd(benchmark::State &state)
{
    const std::vector<StdMessage> all = makeStd(0);
    for (auto _ : state) {
        std::vector<StdMessage> list;
        std::unordered_map<StdKey, int, StdKeyHash> keys;
        std::unordered_map<std::u16string, int> ids;
        for (const StdMessage &m : all) {
            // The size before push_back is the index the message is about to get, so both maps
            // must be filled before the list grows.
            keys[StdKey{ m.context, m.source, m.comment }] = int(list.size());
            if (!m.id.empty())
                ids[m.id] = int(list.size());
            list.push_back(m);
        }
        int found = 0;
        for (const StdMessage &m : all) {
            // The id is tried first and the content key is the fallback. One message in ten has an
            // id, so 20,000 lookups end here and the other 180,000 build a StdKey.
            if (!m.id.empty() && ids.count(m.id)) {
                ++found;
                continue;
            }
            found += keys.count(StdKey{ m.context, m.source, m.comment }) != 0;
        }
        benchmark::DoNotOptimize(found);
    }
}

void resolveOurs(benchmark::State &state)
{
    Catalog source;
    for (const CatalogMessage &m : toMessages(makeStd(30)))
        source.append(m);
    for (auto _ : state) {
        // Each iteration resolves its own copy, so the 30% of repeats are there every time. The
        // copy is part of the measured time, as filling kept is in resolveStd.
        Catalog catalog = source;
        const DuplicateSets sets = catalog.resolveDuplicates();
        benchmark::DoNotOptimize(sets.contentDuplicates.size());
    }
}

void resolveStd(benchmark::State &state)
{
    const std::vector<StdMessage> all = makeStd(30);
    for (auto _ : state) {
        std::vector<StdMessage> kept;
        kept.reserve(all.size());
        std::unordered_map<std::u16string, int> ids;
        std::unordered_map<StdKey, int, StdKeyHash> contents;
        // Keyed by the index of the kept message, so one with several repeats counts once.
        std::unordered_map<int, bool> idSet, contentSet;
        for (const StdMessage &m : all) {
            // Index in kept of the earlier message this one repeats, or -1 while none is found.
            // Indexes stay valid because kept only grows.
            int partner = -1;
            bool byId = false;
            if (!m.id.empty()) {
                const auto it = ids.find(m.id);
                if (it != ids.end()) {
                    partner = it->second;
                    byId = true;
                }
            }
            // Without a source text the comment is left out of the key, so such messages match by
            // context alone.
            const StdKey key{ m.context, m.source, m.source.empty() ? std::u16string() : m.comment };
            if (partner < 0) {
                const auto it = contents.find(key);
                // Equal content is a match only if at least one side has no id. Two messages with
                // the same content but ids "a" and "b" are both kept.
                if (it != contents.end() && (m.id.empty() || kept[it->second].id.empty())) {
                    if (!m.id.empty()) {
                        // The kept message takes over the id, and ids must learn of it too, or a
                        // later message with the same id would miss this one.
                        kept[it->second].id = m.id;
                        ids[m.id] = it->second;
                    }
                    partner = it->second;
                }
            }
            if (partner < 0) {
                if (!m.id.empty())
                    ids[m.id] = int(kept.size());
                // When equal content is kept twice under different ids, the later index replaces
                // the earlier one here.
                contents[key] = int(kept.size());
                kept.push_back(m);
                continue;
            }
            (byId ? idSet : contentSet)[partner] = true;
            if (kept[partner].translation.empty() && !m.translation.empty())
                kept[partner].translation = m.translation;
        }
        benchmark::DoNotOptimize(contentSet.size());
    }
}

// Per call: the catalog grows by one message each time.
void insertByLocation(benchmark::State &state)
{
    const int n = int(state.range(0));
    Catalog catalog;
    for (int i = 0; i < n; ++i) {
        catalog.append(CatalogMessage(ZvString::fromLatin1("Context") + ZvString::number(i % 20),
                                      ZvString::fromLatin1("text ") + ZvString::number(i), ZvString(), ZvString(),
                                      ZvString::fromLatin1("file") + ZvString::number(i / 500) + ZvString::fromLatin1(".cpp"),
                                      i % 500, ZvStringList()));
    }
    // Goes into the comment, so no two inserted messages have the same content.
    int k = 0;
    for (auto _ : state) {
        catalog.insertByLocation(CatalogMessage(ZvString::fromLatin1("Context3"), ZvString::fromLatin1("new"),
                                                ZvString::number(k++), ZvString(), ZvString::fromLatin1("file7.cpp"),
                                                250, ZvStringList()));
    }
}

// The second and third strings must equal the names registered in main, or the reporter has
// nothing to pair. insertByLocation has no counterpart and stays out.
const benchpairs::NamedPair pairs[] = {
    { "append + findMessage, 200000", "append+find [ours]", "append+find [std]" },
    { "resolveDuplicates, 200000, 30%", "resolveDuplicates [ours]", "resolveDuplicates [std]" },
};

} // namespace

int main(int argc, char **argv)
{
    // Set before a catalog exists, so runs don't differ by hash seed.
    zvSetGlobalZvHashSeed(0);
    benchmark::RegisterBenchmark("append+find [ours]", appendFindOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("append+find [std]", appendFindStd)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("resolveDuplicates [ours]", resolveOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("resolveDuplicates [std]", resolveStd)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("insertByLocation", insertByLocation)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
    benchpairs::Reporter reporter(benchpairs::Clock::Cpu);
    if (!benchpairs::runBenchmarks(argc, argv, reporter))
        return 1;
    const benchpairs::PairTable table{ .labelTitle = "pair", .labelWidth = 34, .referenceTitle = "std (ns)",
                                       .timeWidth = 14, .decimals = 0, .ratioWidth = 7 };
    benchpairs::printPairs(reporter, table, pairs);
    benchmark::Shutdown();
    return 0;
}
