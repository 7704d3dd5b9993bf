// The text codecs against glibc iconv on the same bytes: UTF-8 to UTF-16
// through the stateful decoder in 64 KiB chunks (ASCII-heavy and mixed text),
// UTF-16 to UTF-16BE, and ISO-8859-15 decoding, 1 MiB each. The ratios
// (ours / iconv) are printed after the runs.
#include "codecs/zvtextcodec.h"
#include "codecs/zvtextdecoder.h"

#include "benchpairs.h"
#include "benchtext.h"

#include <benchmark/benchmark.h>

#include <iconv.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

constexpr size_t textSize = 1 << 20;
// 1 MiB divided by 64 KiB gives 16 chunks per pass when no bytes are carried over.
constexpr size_t chunkSize = 64 << 10;

// Kind 0 is the ASCII-heavy text and any other value the mixed one. The first call builds both,
// whichever is asked for.
const std::string &utf8Text(int kind)
{
    static const std::string ascii = benchtext::makeSourceText(textSize);
    static const std::string mixed = benchtext::makeMixedText(textSize);
    return kind == 0 ? ascii : mixed;
}

const std::u16string &utf16Text()
{
    static const std::u16string text = [] {
        const ZvString s = ZvString::fromUtf8(benchtext::makeMixedText(textSize).c_str());
        return std::u16string(reinterpret_cast<const char16_t *>(s.constData()), size_t(s.size()));
    }();
    return text;
}

const std::string &latinText()
{
    static const std::string text = [] {
        std::string t(textSize, ' ');
        // The fixed seed gives the same bytes in every run. The first step makes seed 3310558080:
        // seed >> 16 is 50515, and 50515 % 7 = 3 selects a letter, (seed >> 8) % 26 = 13, so 'n'.
        // The other branch gives bytes from 0xa0 to 0xff.
        unsigned seed = 3;
        for (char &c : t) {
            seed = seed * 1103515245u + 12345u;
            // Mostly letters, with the bytes that differ from Latin-1 among them.
            c = char((seed >> 16) % 7 ? 'a' + (seed >> 8) % 26 : 0xa0 + (seed >> 4) % 96);
        }
        return t;
    }();
    return text;
}

// Runs iconv over input in chunks of chunkSize, carrying a cut sequence
// into the next chunk as the decoder does.
bool iconvInChunks(iconv_t cd, const char *input, size_t size, std::vector<char> &out)
{
    // A call with null buffers puts the descriptor back in its initial state, so nothing is left
    // over from the previous iteration.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    size_t at = 0;
    while (at < size) {
        char *in = const_cast<char *>(input + at);
        size_t inLeft = std::min(chunkSize, size - at);
        const size_t chunk = inLeft;
        char *o = out.data();
        size_t outLeft = out.size();
        // EINVAL means the input ends inside a sequence, which is normal at a chunk border. Any
        // other error, such as an invalid sequence or a full output buffer, ends the run.
        if (iconv(cd, &in, &inLeft, &o, &outLeft) == size_t(-1) && errno != EINVAL)
            return false;
        benchmark::DoNotOptimize(o);
        // Advances by the bytes actually consumed. If 2 of 65536 bytes are left over, the next
        // chunk starts 65534 further on and begins with those two.
        at += chunk - inLeft;
        // Nothing was consumed, so the position would never move again; this ends the loop for
        // input that stops in the middle of a sequence.
        if (chunk == inLeft)
            return false;
    }
    return true;
}

void runIconv(benchmark::State &state, const char *to, const char *from, const char *input, size_t size)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) {
        state.SkipWithError("iconv_open failed");
        return;
    }
    // 4 * 65536 + 16 = 262160 bytes. One input byte of UTF-8 or ISO-8859-15 becomes at most two
    // bytes of UTF-16, so a chunk cannot fill the buffer.
    std::vector<char> out(chunkSize * 4 + 16);
    for (auto _ : state) {
        if (!iconvInChunks(cd, input, size, out)) {
            state.SkipWithError("iconv failed");
            break;
        }
        benchmark::ClobberMemory();
    }
    iconv_close(cd);
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(size));
}

// Feeds the whole text through one decoder per iteration, a chunk at a time.
void runDecoder(benchmark::State &state, const ZvTextCodec *codec, const std::string &t)
{
    for (auto _ : state) {
        // The decoder lives for a whole pass, because it has to remember a sequence cut at the end
        // of one chunk until the next one arrives.
        ZvTextDecoder decoder(codec);
        ZvString out;
        for (size_t at = 0; at < t.size(); at += chunkSize) {
            decoder.toUnicode(&out, t.data() + at, int(std::min(chunkSize, t.size() - at)));
            benchmark::DoNotOptimize(out.constData());
        }
    }
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(t.size()));
}

void BM_DecoderUtf8(benchmark::State &state)
{
    runDecoder(state, ZvTextCodec::codecForMib(106), utf8Text(int(state.range(0))));
}

void BM_IconvUtf8(benchmark::State &state)
{
    const std::string &t = utf8Text(int(state.range(0)));
    // The byte order is named because plain "UTF-16" would make glibc put a byte order mark in
    // front of the output.
    runIconv(state, "UTF-16LE", "UTF-8", t.data(), t.size());
}

void BM_Utf16BE(benchmark::State &state)
{
    const std::u16string &t = utf16Text();
    const ZvTextCodec *codec = ZvTextCodec::codecForName(ZvByteArray("UTF-16BE"));
    for (auto _ : state) {
        // One converter state serves all chunks of a pass, so they are treated as a single text.
        ZvTextCodec::ConverterState converter(ZvTextCodec::HeaderDone);
        // The index counts 16-bit units, so chunkSize / 2 = 32768 units are the same 64 KiB that
        // iconv gets per call.
        for (size_t at = 0; at < t.size(); at += chunkSize / 2) {
            const ZvByteArray out = codec->convertFromUnicode(reinterpret_cast<const ZvChar *>(t.data() + at),
                                                              int(std::min(chunkSize / 2, t.size() - at)), &converter);
            benchmark::DoNotOptimize(out.constData());
        }
    }
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(t.size() * 2));
}

void BM_IconvUtf16BE(benchmark::State &state)
{
    const std::u16string &t = utf16Text();
    // iconv counts bytes, hence the factor 2. Naming the source UTF-16LE fits the units in memory
    // on a little-endian machine.
    runIconv(state, "UTF-16BE", "UTF-16LE", reinterpret_cast<const char *>(t.data()), t.size() * 2);
}

void BM_Latin15(benchmark::State &state)
{
    runDecoder(state, ZvTextCodec::codecForName(ZvByteArray("ISO-8859-15")), latinText());
}

void BM_IconvLatin15(benchmark::State &state)
{
    const std::string &t = latinText();
    runIconv(state, "UTF-16LE", "ISO-8859-15", t.data(), t.size());
}

// The argument is the kind passed to utf8Text() and becomes the "/0" or "/1" at the end of the
// benchmark's name.
BENCHMARK(BM_DecoderUtf8)->Arg(0)->Arg(1);
BENCHMARK(BM_IconvUtf8)->Arg(0)->Arg(1);
BENCHMARK(BM_Utf16BE);
BENCHMARK(BM_IconvUtf16BE);
BENCHMARK(BM_Latin15);
BENCHMARK(BM_IconvLatin15);

} // namespace

int main(int argc, char **argv)
{
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    if (!benchpairs::runBenchmarks(argc, argv, reporter))
        return 1;
    // No "/real_time" in these names, since the registrations above do not call UseRealTime().
    static const benchpairs::NamedPair pairs[] = {
        { "UTF-8 ASCII-heavy -> UTF-16", "BM_DecoderUtf8/0", "BM_IconvUtf8/0" },
        { "UTF-8 mixed -> UTF-16", "BM_DecoderUtf8/1", "BM_IconvUtf8/1" },
        { "UTF-16 -> UTF-16BE", "BM_Utf16BE", "BM_IconvUtf16BE" },
        { "ISO-8859-15 -> UTF-16", "BM_Latin15", "BM_IconvLatin15" },
    };
    // The values are positional: label title and width, reference title, time width, decimals,
    // ratio width.
    const benchpairs::PairTable table { "1 MiB in 64 KiB chunks", 30, "iconv (ns)", 14, 0, 8 };
    benchpairs::printPairs(reporter, table, pairs);
    benchmark::Shutdown();
    return 0;
}
