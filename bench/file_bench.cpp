// Files and text streams against the C library and std::ofstream: readAll of
// a 50 MB file (page cache warm) against a read(2) loop into a fresh buffer,
// small reads through the buffered device against fread, raw writes in the
// same chunk sizes against fwrite, and text-stream output against
// std::ofstream writing the same items. The pairs are printed with their
// ratio after the runs.
#include "benchpairs.h"

#include "io/zvfile.h"
#include "serialization/zvtextstream.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

namespace {

// Creates one directory per process on the first call; main removes it at the end. mkdtemp
// replaces the X characters in place, so the template must be a writable array. Without a
// directory no benchmark here can work, hence the abort.
const std::string &benchDir()
{
    static const std::string dir = [] {
        char templ[] = "/tmp/vela_file_bench.XXXXXX";
        if (!mkdtemp(templ))
            std::abort();
        return std::string(templ);
    }();
    return dir;
}

const std::string &bigFile()
{
    static const std::string path = [] {
        const std::string p = benchDir() + "/big";
        // A 1 MiB block written 50 times makes 52,428,800 bytes, the figure the readAll checks
        // expect. Since 1,048,576 is not a multiple of 26, each block ends at 'v' and the next
        // starts again at 'a'.
        std::string block(1 << 20, '\0');
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = char('a' + i % 26);
        FILE *f = std::fopen(p.c_str(), "wb");
        for (int i = 0; i < 50; ++i)
            std::fwrite(block.data(), 1, block.size(), f);
        std::fclose(f);
        return p;
    }();
    return path;
}

ZvString zvPath(const std::string &p)
{
    return ZvString::fromLatin1(p.c_str(), int(p.size()));
}

void BM_readAll_ours(benchmark::State &state)
{
    const ZvString name = zvPath(bigFile());
    for (auto _ : state) {
        // A new object for every iteration starts at the beginning of the file and puts the cost
        // of opening into the time, as the read(2) version does.
        ZvFile file(name);
        file.open(ZvIODevice::ReadOnly);
        const ZvByteArray all = file.readAll();
        benchmark::DoNotOptimize(all.constData());
        // The shift binds tighter than the comparison, so this tests against 50 << 20, or
        // 52,428,800. A wrong size marks the run as failed rather than reporting a misleadingly
        // fast time.
        if (all.size() != 50 << 20)
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(state.iterations() * (zvint64(50) << 20));
}

void BM_readAll_read2(benchmark::State &state)
{
    for (auto _ : state) {
        const int fd = ::open(bigFile().c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        // The size from fstat sets both the buffer length and the limit of the read loop. The
        // array is created without initialisers, so no time goes into zeroing it.
        fstat(fd, &st);
        // A fresh buffer each time, as readAll allocates its result.
        std::unique_ptr<char[]> buffer(new char[size_t(st.st_size)]);
        size_t got = 0;
        ssize_t n;
        // read may deliver less than asked, so each call continues at got. Once the buffer is full
        // the request is for 0 bytes, which returns 0 and ends the loop; an error returns -1 and
        // ends it too, leaving got short for the check below.
        while ((n = ::read(fd, buffer.get() + got, size_t(st.st_size) - got)) > 0)
            got += size_t(n);
        ::close(fd);
        benchmark::DoNotOptimize(buffer.get());
        if (got != size_t(50) << 20)
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(state.iterations() * (zvint64(50) << 20));
}

// Each iteration covers 4 MiB whatever the chunk: 4,194,304 calls at 1 byte, 4,096 at 1024 bytes.
// This stays well inside the 50 MiB file, so the end is not reached.
constexpr zvint64 smallReadTotal = 4 << 20;

void BM_smallReads_ours(benchmark::State &state)
{
    const zvint64 chunk = state.range(0);
    const ZvString name = zvPath(bigFile());
    // Must hold the largest chunk listed in sizedPairs, at present 1024 bytes.
    char buffer[4096];
    for (auto _ : state) {
        ZvFile file(name);
        file.open(ZvIODevice::ReadOnly);
        for (zvint64 done = 0; done < smallReadTotal; done += chunk)
            benchmark::DoNotOptimize(file.read(buffer, chunk));
    }
    state.SetBytesProcessed(state.iterations() * smallReadTotal);
}

void BM_smallReads_std(benchmark::State &state)
{
    const size_t chunk = size_t(state.range(0));
    char buffer[4096];
    for (auto _ : state) {
        FILE *f = std::fopen(bigFile().c_str(), "rb");
        for (zvint64 done = 0; done < smallReadTotal; done += zvint64(chunk))
            benchmark::DoNotOptimize(std::fread(buffer, 1, chunk, f));
        std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * smallReadTotal);
}

// 8 MiB per iteration, which means 524,288 writes at 16 bytes and 128 at 65,536. The chunk sizes
// in sizedPairs divide it evenly, so both sides write exactly this much.
constexpr zvint64 writeTotal = 8 << 20;

void BM_write_ours(benchmark::State &state)
{
    const zvint64 chunk = state.range(0);
    const std::string data(size_t(chunk), 'w');
    const ZvString name = zvPath(benchDir() + "/out_ours");
    for (auto _ : state) {
        ZvFile file(name);
        file.open(ZvIODevice::WriteOnly);
        for (zvint64 done = 0; done < writeTotal; done += chunk)
            file.write(data.data(), chunk);
        // Closing belongs to the timed work, as it does on the other side, where fclose has to
        // write out what is still buffered.
        file.close();
    }
    state.SetBytesProcessed(state.iterations() * writeTotal);
}

void BM_write_std(benchmark::State &state)
{
    const size_t chunk = size_t(state.range(0));
    const std::string data(chunk, 'w');
    const std::string name = benchDir() + "/out_std";
    for (auto _ : state) {
        FILE *f = std::fopen(name.c_str(), "wb");
        for (zvint64 done = 0; done < writeTotal; done += zvint64(chunk))
            std::fwrite(data.data(), 1, chunk, f);
        // Flushes the remaining buffer, so it must stay inside the loop for all bytes to be paid
        // for.
        std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * writeTotal);
}

// A generated build file's worth of items: words, paths, numbers, line ends.
constexpr int textLines = 200000;

void BM_textStream_ours(benchmark::State &state)
{
    const ZvString name = zvPath(benchDir() + "/text_ours");
    // Each side streams the word in its own string type, prepared before timing.
    const ZvString word = ZvString::fromLatin1("SOURCES");
    for (auto _ : state) {
        ZvFile file(name);
        file.open(ZvIODevice::WriteOnly);
        ZvTextStream s(&file);
        // For i = 150 the line is "SOURCES += src/module_150.cpp 50", since 1050 % 1000 is 50.
        // BM_textStream_std must send the same items for the ratio to mean anything.
        for (int i = 0; i < textLines; ++i)
            s << word << " += src/module_" << i << ".cpp " << (i * 7) % 1000 << '\n';
        // The stream writes through file, so it has to be flushed while the file is still open.
        s.flush();
        file.close();
    }
    state.SetItemsProcessed(state.iterations() * textLines);
}

void BM_textStream_std(benchmark::State &state)
{
    const std::string name = benchDir() + "/text_std";
    const std::string word = "SOURCES";
    for (auto _ : state) {
        // Binary mode rules out newline translation, and the lines end in '\n' rather than
        // std::endl, which would flush each time.
        std::ofstream s(name, std::ios::binary);
        for (int i = 0; i < textLines; ++i)
            s << word << " += src/module_" << i << ".cpp " << (i * 7) % 1000 << '\n';
        s.close();
    }
    state.SetItemsProcessed(state.iterations() * textLines);
}

// The numbers are chunk sizes in bytes, which the benchmarks read from state.range(0). main uses
// this same list to register the runs and to print them.
const std::vector<benchpairs::SizedPair> &sizedPairs()
{
    static const std::vector<benchpairs::SizedPair> pairs = {
        { "small reads vs fread", BM_smallReads_ours, BM_smallReads_std, { 1, 16, 128, 1024 } },
        { "ZvFile::write vs fwrite", BM_write_ours, BM_write_std, { 16, 256, 4096, 65536 } },
    };
    return pairs;
}

const benchpairs::NamedPair namedPairs[] = {
    { "readAll 50 MB vs read(2) loop", "BM_readAll_ours/real_time", "BM_readAll_read2/real_time" },
    { "ZvTextStream vs std::ofstream", "BM_textStream_ours/real_time", "BM_textStream_std/real_time" },
};

} // namespace

// These four take no size, so they are registered statically and looked up by name through
// namedPairs, including the suffix that UseRealTime adds.
BENCHMARK(BM_readAll_ours)->UseRealTime();
BENCHMARK(BM_readAll_read2)->UseRealTime();
BENCHMARK(BM_textStream_ours)->UseRealTime();
BENCHMARK(BM_textStream_std)->UseRealTime();

int main(int argc, char **argv)
{
    benchpairs::registerPairs(sizedPairs());
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    const bool ok = benchpairs::runBenchmarks(argc, argv, reporter);
    if (ok) {
        const benchpairs::PairTable sized{ .labelTitle = "pair", .labelWidth = 32, .referenceTitle = "std (ns)",
                                           .timeWidth = 14, .decimals = 0, .ratioWidth = 7, .sizeWidth = 6 };
        benchpairs::printPairs(reporter, sized, sizedPairs());
        const benchpairs::PairTable named{ .labelTitle = "pair", .labelWidth = 32, .referenceTitle = "ref (ns)",
                                           .timeWidth = 14, .decimals = 0, .ratioWidth = 7 };
        benchpairs::printPairs(reporter, named, namedPairs);
    }
    // Runs whether or not the benchmarks succeeded. rmdir removes only an empty directory, so a
    // benchmark that writes a new file needs its own line here. Removing a file that was never
    // created, say because a filter left its benchmark out, simply fails and is ignored.
    std::string cleanup = benchDir();
    std::remove((cleanup + "/big").c_str());
    std::remove((cleanup + "/out_ours").c_str());
    std::remove((cleanup + "/out_std").c_str());
    std::remove((cleanup + "/text_ours").c_str());
    std::remove((cleanup + "/text_std").c_str());
    rmdir(cleanup.c_str());
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
