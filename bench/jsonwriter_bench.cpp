// Building and writing JSON against RapidJSON (a Document built member by
// member, then PrettyWriter with a four-blank indent) and, for writing a
// parsed 50 MB document, python3's json.dumps(indent=4) timed inside python.
#include "benchjson.h"
#include "benchpairs.h"
#include "serialization/zvjsondocument.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A description as plain data, so both sides build the same thing: members
// with a text, a number, a flag, or a list of small records of texts.
struct Member
{
    std::string key;
    int kind; // 0 text, 1 number, 2 flag, 3 list of records
    std::string text;
    // The same characters as text, converted while the data is generated so that buildOurs does
    // not spend timed work on it.
    ZvString zvText;
    // Written as it is for kind 1; for kind 2 its lowest bit gives the flag.
    int number = 0;
    // The outer vector is the list, and an inner one is a record, held as key and value pairs in
    // order. It stays empty for kinds 0 to 2.
    std::vector<std::vector<std::pair<std::string, std::string>>> records;
};
using Description = std::vector<Member>;

// Generates pseudo-random descriptions once and hands the same data to both sides of a pair. The
// returned reference stays valid when other sets are added, because a std::map does not move its
// elements.
const std::vector<Description> &descriptions(int count, int minKeys, int maxKeys)
{
    static std::map<std::string, std::vector<Description>> cache;
    std::vector<Description> &all = cache[std::to_string(count) + "/" + std::to_string(minKeys)];
    // A non-empty entry has been generated by an earlier call; operator[] has just created an
    // empty one otherwise.
    if (!all.empty())
        return all;
    static const char *names[] = { "className", "qualifiedClassName", "methods", "signals", "slots",
                                   "properties", "enums", "classInfos", "superClasses", "object",
                                   "gadget", "inputFile", "outputRevision", "namespace", "constructors",
                                   "interfaces", "access", "returnType", "arguments", "name" };
    // The generator is seeded anew for each set, so a set's content does not depend on which
    // benchmarks ran before.
    std::mt19937 rng(7);
    for (int d = 0; d < count; ++d) {
        Description desc;
        // Both bounds are included: 10 and 30 give 10 + rng() % 21, while equal bounds give rng()
        // % 1 = 0 and so exactly that many keys.
        const int keys = minKeys + int(rng() % unsigned(maxKeys - minKeys + 1));
        for (int k = 0; k < keys; ++k) {
            Member m;
            // With up to 20 members the index is the suffix, as in "methods3", which keeps the
            // keys of one object distinct even when a name is drawn twice. Larger objects get a
            // random number instead.
            m.key = std::string(names[rng() % 20]) + (keys > 20 ? std::to_string(rng()) : std::to_string(k));
            m.kind = int(rng() % 4);
            m.text = "value_" + std::to_string(rng() % 1000) + "::type";
            m.zvText = ZvString::fromLatin1(m.text.data(), int(m.text.size()));
            m.number = int(rng() % 100000);
            // Records are added just for the small descriptions, 0 to 3 per list. In the 10000-key
            // set a member of kind 3 is therefore written as an empty list.
            if (m.kind == 3 && maxKeys <= 30) {
                const int n = int(rng() % 4);
                for (int r = 0; r < n; ++r) {
                    m.records.push_back({ { "name", "arg" + std::to_string(r) }, { "type", "const ZvString &" },
                                          { "access", "public" } });
                }
            }
            desc.push_back(std::move(m));
        }
        all.push_back(std::move(desc));
    }
    return all;
}

// Builds the object tree from plain data and serialises it; both steps are timed. It must handle
// each kind the same way as buildRapid, or the pair would compare different work.
ZvByteArray buildOurs(const Description &desc)
{
    ZvJsonObject o;
    for (const Member &m : desc) {
        const ZvLatin1String key(m.key.data(), int(m.key.size()));
        switch (m.kind) {
        case 0:
            o[key] = ZvJsonValue(m.zvText);
            break;
        case 1:
            o[key] = ZvJsonValue(m.number);
            break;
        case 2:
            // An odd number gives true: 4711 is true and 4710 is false. buildRapid uses the same
            // test.
            o[key] = ZvJsonValue((m.number & 1) != 0);
            break;
        // Takes kind 3, the one value left, since the generator draws kinds as rng() % 4.
        default: {
            ZvJsonArray list;
            for (const auto &record : m.records) {
                ZvJsonObject r;
                for (const auto &[k, v] : record)
                    r[ZvLatin1String(k.data(), int(k.size()))] = ZvJsonValue(ZvLatin1String(v.data(), int(v.size())));
                list.append(ZvJsonValue(r));
            }
            // Reached also when there are no records, so the member still appears, with an empty
            // array.
            o[key] = ZvJsonValue(list);
        }
        }
    }
    return ZvJsonDocument(o).toJson();
}

// Lets the document replay itself into the writer, which formats into a growing memory buffer.
// Both the built and the parsed document go through here.
template <typename Doc>
std::string writeRapid(const Doc &doc)
{
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 4);
    doc.Accept(writer);
    // The text is copied out of the buffer before the buffer goes away, and that copy is part of
    // the time measured for RapidJSON.
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string buildRapid(const Description &desc)
{
    rapidjson::Document d;
    d.SetObject();
    // The document owns this allocator, and the nodes and strings created with it live as long as
    // d does. That is why the text is written before returning.
    auto &alloc = d.GetAllocator();
    for (const Member &m : desc) {
        // Passing the allocator makes the value copy the characters. AddMember then takes the
        // content of the key over, so a new key is needed for each member.
        rapidjson::Value key(m.key.data(), rapidjson::SizeType(m.key.size()), alloc);
        switch (m.kind) {
        case 0:
            d.AddMember(key, rapidjson::Value(m.text.data(), rapidjson::SizeType(m.text.size()), alloc), alloc);
            break;
        case 1:
            d.AddMember(key, rapidjson::Value(m.number), alloc);
            break;
        case 2:
            d.AddMember(key, rapidjson::Value((m.number & 1) != 0), alloc);
            break;
        default: {
            rapidjson::Value list(rapidjson::kArrayType);
            for (const auto &record : m.records) {
                rapidjson::Value r(rapidjson::kObjectType);
                for (const auto &[k, v] : record)
                    r.AddMember(rapidjson::Value(k.data(), rapidjson::SizeType(k.size()), alloc),
                                rapidjson::Value(v.data(), rapidjson::SizeType(v.size()), alloc), alloc);
                // PushBack moves the record into the list and leaves r null, so r is declared
                // afresh in each round.
                list.PushBack(r, alloc);
            }
            d.AddMember(key, list, alloc);
        }
        }
    }
    return writeRapid(d);
}

void BM_BuildDescriptions_Ours(benchmark::State &state)
{
    // Fetched before the loop, so generating the data is not timed. One iteration builds and
    // writes all 2000 descriptions, and the reported time is for the set, not for a single one.
    const auto &all = descriptions(2000, 10, 30);
    for (auto _ : state) {
        for (const Description &d : all)
            benchmark::DoNotOptimize(buildOurs(d).size());
    }
}

void BM_BuildDescriptions_Rapid(benchmark::State &state)
{
    const auto &all = descriptions(2000, 10, 30);
    for (auto _ : state) {
        for (const Description &d : all)
            benchmark::DoNotOptimize(buildRapid(d).size());
    }
}

void BM_Build10000Keys_Ours(benchmark::State &state)
{
    // Equal bounds give one description of exactly 10000 members, which shows how building a
    // single large object behaves, as opposed to many small ones.
    const auto &one = descriptions(1, 10000, 10000);
    for (auto _ : state)
        benchmark::DoNotOptimize(buildOurs(one[0]).size());
}

void BM_Build10000Keys_Rapid(benchmark::State &state)
{
    const auto &one = descriptions(1, 10000, 10000);
    for (auto _ : state)
        benchmark::DoNotOptimize(buildRapid(one[0]).size());
}

void BM_Write50MB_Ours(benchmark::State &state)
{
    const std::string &text = benchJsonDocument();
    // Parsed once outside the loop, so that the iterations time writing alone.
    const ZvJsonDocument doc = ZvJsonDocument::fromJson(ZvByteArray::fromRawData(text.data(), int(text.size())));
    zvint64 size = 0;
    for (auto _ : state) {
        const ZvByteArray out = doc.toJson();
        size = out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    // Shows the size of the last output in units of 1048576 bytes, so that the two sides can be
    // checked for writing about the same amount.
    state.counters["output MB"] = double(size) / (1 << 20);
}

void BM_Write50MB_Rapid(benchmark::State &state)
{
    rapidjson::Document doc;
    // Parse reads up to the terminating null character, which c_str() guarantees.
    doc.Parse(benchJsonDocument().c_str());
    zvint64 size = 0;
    for (auto _ : state) {
        const std::string out = writeRapid(doc);
        size = zvint64(out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["output MB"] = double(size) / (1 << 20);
}

// Each iteration is one json.dumps over a document already loaded.
void BM_Write50MB_Python(benchmark::State &state)
{
    char name[] = "/tmp/jsonwriter_bench_XXXXXX";
    const int fd = mkstemp(name);
    const std::string &text = benchJsonDocument();
    if (fd < 0 || write(fd, text.data(), text.size()) != ssize_t(text.size())) {
        state.SkipWithError("cannot write the document");
        return;
    }
    close(fd);
    // The load comes before the clock is started, so start-up and parsing stay out of the printed
    // time. The script's strings need no quotes, which lets it stand between the shell's double
    // quotes.
    const std::string command = std::string("python3 -c \"import json,sys,time\nv=json.load(open(sys.argv[1]))\n"
                                            "t=time.perf_counter(); s=json.dumps(v, indent=4); "
                                            "print(time.perf_counter()-t)\" ") +
                                name + " 2>/dev/null";
    // Every iteration starts a new python and loads the file again, so the wall time of this
    // benchmark is far longer than the time it reports.
    for (auto _ : state) {
        std::string out;
        if (FILE *p = popen(command.c_str(), "r")) {
            char buf[64];
            while (std::fgets(buf, sizeof buf, p))
                out += buf;
            pclose(p);
        }
        // Printing is the script's last step, so a python that is absent or fails earlier leaves
        // this empty.
        if (out.empty()) {
            state.SkipWithError("python3 not available");
            break;
        }
        state.SetIterationTime(std::strtod(out.c_str(), nullptr));
    }
    // Comes after the loop, where the break also leads, because each iteration reads the file
    // again.
    unlink(name);
}

// Repetitions and fixed iterations are added to the benchmark names, as in
// "/iterations:5/repeats:3", and main's pairs spell these suffixes out. Change both together.
BENCHMARK(BM_BuildDescriptions_Ours)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_BuildDescriptions_Rapid)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_Build10000Keys_Ours)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_Build10000Keys_Rapid)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_Write50MB_Ours)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_Write50MB_Rapid)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_Write50MB_Python)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    if (!benchpairs::runBenchmarks(argc, argv, reporter))
        return 1;
    // Ours comes first and the reference second. The 50 MB run of ours serves two pairs, so it is
    // measured once and compared with both references.
    static const benchpairs::NamedPair pairs[] = {
        { "build+write 2000 descriptions / RapidJSON", "BM_BuildDescriptions_Ours/repeats:3", "BM_BuildDescriptions_Rapid/repeats:3" },
        { "build+write 10000 keys / RapidJSON", "BM_Build10000Keys_Ours/repeats:3", "BM_Build10000Keys_Rapid/repeats:3" },
        { "write 50 MB / RapidJSON", "BM_Write50MB_Ours/iterations:5/repeats:3", "BM_Write50MB_Rapid/iterations:5/repeats:3" },
        { "write 50 MB / python json.dumps", "BM_Write50MB_Ours/iterations:5/repeats:3",
          "BM_Write50MB_Python/iterations:2/manual_time" },
    };
    // Initialised by position: label title and width, reference title, time width, decimals and
    // ratio width.
    const benchpairs::PairTable table = { "pair (ours / reference)", 44, "ref (ns)", 14, 0, 7 };
    benchpairs::printPairs(reporter, table, pairs);
    benchmark::Shutdown();
    return 0;
}
