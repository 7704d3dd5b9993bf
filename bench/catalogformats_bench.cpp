// The catalog formats on a generated TS of 50,000 messages: loadTs beside
// libxml2's xmlTextReader over the same bytes, saveTs beside xmlTextWriter
// writing the same elements, and saveZvm and loadZvm per message.
#include "benchpairs.h"

#include "catalog.h"
#include "catalogformats_p.h"
#include "conversionoptions.h"

#include "io/zvbuffer.h"

#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Reads the file named by the build's VELA_BENCH_TS macro on the first call and keeps it for the
// rest of the run. Binary mode leaves the bytes as they are on disk, and a file that can't be
// opened yields an empty string.
const std::string &tsBytes()
{
    static const std::string bytes = [] {
        std::ifstream in(VELA_BENCH_TS, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

// Gives the loader an opened in-memory device and default options, so no disk access falls into
// the measured time. The result is the loader's own.
bool load(CatalogFormat::LoadFunction loader, Catalog &catalog, const ZvByteArray &bytes)
{
    ZvBuffer buffer;
    buffer.setData(bytes);
    buffer.open(ZvIODevice::ReadOnly);
    ConversionOptions options;
    return loader(catalog, buffer, options);
}

// One parsed catalog shared by the save benchmarks, the ZVM input and the summary in main. It is
// const because they all count on the same messages.
const Catalog &loadedCatalog()
{
    static const Catalog catalog = [] {
        Catalog c;
        load(loadTs, c, ZvByteArray(tsBytes().data(), int(tsBytes().size())));
        return c;
    }();
    return catalog;
}

ZvByteArray save(CatalogFormat::SaveFunction saver, const Catalog &catalog)
{
    // Declared before the buffer that writes into it through a pointer, so it is destroyed after
    // that buffer. The buffer is closed before the bytes are returned.
    ZvByteArray data;
    ZvBuffer buffer(&data);
    buffer.open(ZvIODevice::WriteOnly);
    ConversionOptions options;
    saver(catalog, buffer, options);
    buffer.close();
    return data;
}

void loadTsOurs(benchmark::State &state)
{
    const ZvByteArray bytes(tsBytes().data(), int(tsBytes().size()));
    for (auto _ : state) {
        // Built and destroyed within the iteration, so the time covers parsing and teardown.
        Catalog catalog;
        if (!load(loadTs, catalog, bytes))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(catalog.messageCount());
    }
}

// The same, with the catalog's teardown (freeing some 170,000 blocks, which
// the allocator then gives back to the system) left out of the time.
void loadTsOursKept(benchmark::State &state)
{
    const ZvByteArray bytes(tsBytes().data(), int(tsBytes().size()));
    for (auto _ : state) {
        // On the heap, so that the delete can be placed between PauseTiming and ResumeTiming; a
        // local would be destroyed at the end of the iteration with the clock running.
        auto *catalog = new Catalog;
        if (!load(loadTs, *catalog, bytes))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(catalog->messageCount());
        state.PauseTiming();
        delete catalog;
        state.ResumeTiming();
    }
}

void loadTsLibxml2(benchmark::State &state)
{
    for (auto _ : state) {
        xmlTextReaderPtr reader = xmlReaderForMemory(tsBytes().data(), int(tsBytes().size()), nullptr, "utf-8", 0);
        size_t chars = 0;
        // The call returns 1 for a node, 0 at the end and -1 on an error, so the loop stops on
        // malformed input as well.
        while (xmlTextReaderRead(reader) == 1) {
            if (xmlTextReaderNodeType(reader) == XML_READER_TYPE_TEXT) {
                // This string belongs to the reader and holds only until the next read, so it is
                // measured at once and not freed.
                const xmlChar *value = xmlTextReaderConstValue(reader);
                chars += value ? strlen(reinterpret_cast<const char *>(value)) : 0;
            } else if (xmlTextReaderNodeType(reader) == XML_READER_TYPE_ELEMENT) {
                // Asked of every element, also of those without the attribute, where the result is
                // null. A found value is a copy that the caller has to free.
                xmlChar *attribute = xmlTextReaderGetAttribute(reader, BAD_CAST "line");
                xmlFree(attribute);
            }
        }
        xmlFreeTextReader(reader);
        benchmark::DoNotOptimize(chars);
    }
}

void saveTsOurs(benchmark::State &state)
{
    // Fetched before the loop, so that parsing the TS doesn't count as saving.
    const Catalog &catalog = loadedCatalog();
    for (auto _ : state)
        benchmark::DoNotOptimize(save(saveTs, catalog).size());
}

// The same elements through libxml2's writer, from the same catalog.
void saveTsLibxml2(benchmark::State &state)
{
    const Catalog &catalog = loadedCatalog();
    struct Text
    {
        std::string context, source, comment, file, line, translation;
    };
    // The strings are turned into UTF-8 before timing starts, so libxml2's time covers writing
    // alone and not the conversion.
    std::vector<Text> texts;
    for (const CatalogMessage &m : catalog.messages()) {
        auto u = [](const ZvString &s) {
            const ZvByteArray b = s.toUtf8();
            return std::string(b.constData(), size_t(b.size()));
        };
        texts.push_back({ u(m.context()), u(m.sourceText()), u(m.comment()), u(m.fileName()),
                          std::to_string(m.lineNumber()), u(m.translation()) });
    }
    for (auto _ : state) {
        xmlBufferPtr buffer = xmlBufferCreate();
        xmlTextWriterPtr writer = xmlNewTextWriterMemory(buffer, 0);
        xmlTextWriterSetIndent(writer, 1);
        xmlTextWriterStartDocument(writer, nullptr, "utf-8", nullptr);
        xmlTextWriterStartElement(writer, BAD_CAST "TS");
        std::string context;
        // Tells "no context yet" from a context with an empty name. Comparing names alone would
        // open no element for a first message whose context is empty, as context starts out empty
        // too.
        bool open = false;
        for (const Text &t : texts) {
            // Only neighbouring messages share an element: contexts A, A, B, A produce three
            // context elements, the last one a second A.
            if (!open || t.context != context) {
                if (open)
                    xmlTextWriterEndElement(writer);
                xmlTextWriterStartElement(writer, BAD_CAST "context");
                xmlTextWriterWriteElement(writer, BAD_CAST "name", BAD_CAST t.context.c_str());
                context = t.context;
                open = true;
            }
            xmlTextWriterStartElement(writer, BAD_CAST "message");
            xmlTextWriterStartElement(writer, BAD_CAST "location");
            xmlTextWriterWriteAttribute(writer, BAD_CAST "filename", BAD_CAST t.file.c_str());
            xmlTextWriterWriteAttribute(writer, BAD_CAST "line", BAD_CAST t.line.c_str());
            xmlTextWriterEndElement(writer);
            xmlTextWriterWriteElement(writer, BAD_CAST "source", BAD_CAST t.source.c_str());
            // An empty comment gets no element, whereas an empty translation is still written.
            if (!t.comment.empty())
                xmlTextWriterWriteElement(writer, BAD_CAST "comment", BAD_CAST t.comment.c_str());
            xmlTextWriterWriteElement(writer, BAD_CAST "translation", BAD_CAST t.translation.c_str());
            xmlTextWriterEndElement(writer);
        }
        // Closes whatever is still open, here the last context and the TS element, so the loop
        // needs no closing step of its own.
        xmlTextWriterEndDocument(writer);
        // The writer goes first because it writes into the buffer. Freeing it leaves the buffer
        // alone, so the size can still be read and the buffer needs its own free.
        xmlFreeTextWriter(writer);
        benchmark::DoNotOptimize(buffer->use);
        xmlBufferFree(buffer);
    }
}

void saveZvmOurs(benchmark::State &state)
{
    const Catalog &catalog = loadedCatalog();
    for (auto _ : state)
        benchmark::DoNotOptimize(save(saveZvm, catalog).size());
    // Widened before the multiplication, so a large iteration count times the messages doesn't
    // overflow an int.
    state.SetItemsProcessed(zvint64(state.iterations()) * catalog.messageCount());
}

void loadZvmOurs(benchmark::State &state)
{
    // The input is what saveZvm makes of the loaded TS, produced once before the loop.
    const ZvByteArray bytes = save(saveZvm, loadedCatalog());
    for (auto _ : state) {
        Catalog catalog;
        load(loadZvm, catalog, bytes);
        benchmark::DoNotOptimize(catalog.messageCount());
    }
    // The loop's catalogs are gone by now, so the count comes from the catalog the input was saved
    // from.
    state.SetItemsProcessed(zvint64(state.iterations()) * loadedCatalog().messageCount());
}

} // namespace

int main(int argc, char **argv)
{
    // UseRealTime appends "/real_time" to the reported name. The lookups below add the same
    // suffix, so dropping it here would leave them without results.
    benchmark::RegisterBenchmark("loadTs [ours]", loadTsOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("loadTs [ours, without teardown]", loadTsOursKept)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("loadTs [xmlTextReader]", loadTsLibxml2)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("saveTs [ours]", saveTsOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("saveTs [xmlTextWriter]", saveTsLibxml2)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("saveZvm", saveZvmOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("loadZvm", loadZvmOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    if (!benchpairs::runBenchmarks(argc, argv, reporter))
        return 1;
    const int messages = loadedCatalog().messageCount();
    // A benchmark that a command-line filter left out has no result, and its figure prints as 0.
    // Times arrive in nanoseconds: 12,500,000 shows as 12.50 ms.
    auto ratio = [&](const char *ours, const char *theirs) {
        const double *o = reporter.find(std::string(ours) + "/real_time");
        const double *t = reporter.find(std::string(theirs) + "/real_time");
        std::printf("%-31s ours %8.2f ms  libxml2 %8.2f ms  ratio %.2f\n", ours, o ? *o / 1e6 : 0.0,
                    t ? *t / 1e6 : 0.0, (o && t) ? *o / *t : 0.0);
    };
    std::printf("\n%d messages, %zu bytes of TS\n", messages, tsBytes().size());
    ratio("loadTs [ours]", "loadTs [xmlTextReader]");
    ratio("loadTs [ours, without teardown]", "loadTs [xmlTextReader]");
    ratio("saveTs [ours]", "saveTs [xmlTextWriter]");
    for (const char *name : { "saveZvm", "loadZvm" }) {
        // Nanoseconds of one iteration divided by the messages it handled: 5,000,000 ns over
        // 50,000 messages print as 100.0.
        const double *t = reporter.find(std::string(name) + "/real_time");
        std::printf("%-8s %.1f ns per message\n", name, t ? *t / messages : 0.0);
    }
    return 0;
}
