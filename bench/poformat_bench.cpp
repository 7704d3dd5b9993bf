// The PO and XLIFF formats on the machine's Russian catalogs merged into one
// PO file (gen_ru_po.sh): loadPo and savePo beside libgettextpo's
// po_file_read and po_file_write on the same file, the XLIFF load and save of
// the same catalog beside libxml2's xmlTextReader and xmlTextWriter.
#include "benchpairs.h"

#include "catalog.h"
#include "catalogformats_p.h"
#include "conversionoptions.h"
#include "xmlparser.h"

#include "io/zvbuffer.h"
#include "io/zvfile.h"
#include "serialization/zvxmlstreamreader.h"

#include <gettext-po.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The input path is compiled in through the build definition, so another catalog needs a rebuild.
const char *poPath()
{
    return VELA_BENCH_PO;
}

// The process id keeps two runs at the same time from writing over each other's output. Both save
// benchmarks use the same path, but they run one after the other and each unlinks the file when
// done.
std::string outputPath(const char *suffix)
{
    return "/tmp/vela-bench-" + std::to_string(::getpid()) + suffix;
}

// Returning from the handler lets the library carry on after warnings and ordinary errors. It may
// not return from a fatal error, so that case ends the process.
void quietError(int severity, po_message_t, const char *, size_t, size_t, int, const char *)
{
    if (severity == PO_SEVERITY_FATAL_ERROR)
        std::abort();
}

// The form the library calls for problems that involve two messages, such as a duplicate
// definition. The same rule about fatal errors applies.
void quietError2(int severity, po_message_t, const char *, size_t, size_t, int, const char *, po_message_t,
                 const char *, size_t, size_t, int, const char *)
{
    if (severity == PO_SEVERITY_FATAL_ERROR)
        std::abort();
}

const po_xerror_handler quietHandler = { quietError, quietError2 };

// False means either that the file did not open or that the loader refused it. The options are
// created afresh on each call, so no state carries over between iterations.
bool loadFile(CatalogFormat::LoadFunction loader, Catalog &catalog, const char *path)
{
    ZvFile file(ZvString::fromLocal8Bit(path));
    if (!file.open(ZvIODevice::ReadOnly))
        return false;
    ConversionOptions options;
    return loader(catalog, file, options);
}

const Catalog &loadedCatalog()
{
    // Loaded once, on first use. The load result is not looked at here; main tests the message
    // count before anything is registered.
    static const Catalog catalog = [] {
        Catalog c;
        loadFile(loadPo, c, poPath());
        return c;
    }();
    return catalog;
}

// Writes to memory, so no device time enters the XLIFF save. The saver's own result is not passed
// on, so a caller can only judge by the bytes returned.
ZvByteArray save(CatalogFormat::SaveFunction saver, const Catalog &catalog)
{
    ZvByteArray data;
    // The buffer writes through this pointer into data, so it is closed before data is returned.
    ZvBuffer buffer(&data);
    buffer.open(ZvIODevice::WriteOnly);
    ConversionOptions options;
    saver(catalog, buffer, options);
    buffer.close();
    return data;
}

// XML cannot hold most control characters, and the XLIFF save refuses them:
// the XLIFF runs take the catalog with those replaced.
ZvString xmlSafe(ZvString text)
{
    for (int i = 0; i < text.size(); ++i) {
        // The range test catches everything below 0x20, and the exceptions let tab, newline and
        // carriage return through along with 0x07, 0x08, 0x0b and 0x0c. So 0x01 becomes '?' while
        // 0x07 is left for the XLIFF save to handle. Each replacement is one for one, so the text
        // keeps its length.
        const ushort c = text.at(i).unicode();
        // data() detaches the shared text before it is written.
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != 0x07 && c != 0x08 && c != 0x0b && c != 0x0c)
            text.data()[i] = ZvChar('?');
    }
    return text;
}

const Catalog &xliffCatalog()
{
    static const Catalog catalog = [] {
        // Works on a copy, because savePo must still measure the catalog as it was loaded.
        Catalog c = loadedCatalog();
        for (int i = 0; i < c.messageCount(); ++i) {
            // Taken by reference, so the setters below change the message inside the copy.
            CatalogMessage &m = c.message(i);
            m.setSourceText(xmlSafe(m.sourceText()));
            m.setComment(xmlSafe(m.comment()));
            m.setOldComment(xmlSafe(m.oldComment()));
            m.setContext(xmlSafe(m.context()));
            // Rebuilt in the same order and with the same number of entries, since a message can
            // hold several plural forms.
            ZvStringList translations;
            for (const ZvString &t : m.translations())
                translations.append(xmlSafe(t));
            m.setTranslations(translations);
        }
        return c;
    }();
    return catalog;
}

const ZvByteArray &xliffBytes()
{
    // The first call pulls in the whole chain: the PO load, the cleaned copy, then the XLIFF save.
    // main makes that call before the benchmarks run, so none of it is timed.
    static const ZvByteArray bytes = save(saveXliff, xliffCatalog());
    return bytes;
}

void loadPoOurs(benchmark::State &state)
{
    for (auto _ : state) {
        // A fresh catalog per iteration, so the time covers opening, parsing and destroying it.
        // po_file_read with po_file_free spans the same steps on the other side.
        Catalog catalog;
        if (!loadFile(loadPo, catalog, poPath()))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(catalog.messageCount());
    }
}

void loadPoGettext(benchmark::State &state)
{
    for (auto _ : state) {
        po_file_t file = po_file_read(poPath(), &quietHandler);
        if (!file)
            state.SkipWithError("po_file_read failed");
        benchmark::DoNotOptimize(file);
        po_file_free(file);
    }
}

// Both write a file of their own, to be fair about the device.
void savePoOurs(benchmark::State &state)
{
    const Catalog &catalog = loadedCatalog();
    const std::string path = outputPath(".po");
    for (auto _ : state) {
        // Opening and closing belong to the timed work, because po_file_write also opens and
        // closes its file on every call.
        ZvFile file(ZvString::fromLocal8Bit(path.c_str()));
        file.open(ZvIODevice::WriteOnly);
        ConversionOptions options;
        savePo(catalog, file, options);
        file.close();
    }
    ::unlink(path.c_str());
}

void savePoGettext(benchmark::State &state)
{
    // Read once before the loop, so only the writing is timed.
    po_file_t file = po_file_read(poPath(), &quietHandler);
    const std::string path = outputPath(".po");
    for (auto _ : state)
        po_file_write(file, path.c_str(), &quietHandler);
    po_file_free(file);
    ::unlink(path.c_str());
}

void loadXliffOurs(benchmark::State &state)
{
    for (auto _ : state) {
        Catalog catalog;
        // A new buffer per iteration starts reading from the beginning again; one kept from the
        // previous pass would stand at its end.
        ZvBuffer buffer;
        buffer.setData(xliffBytes());
        buffer.open(ZvIODevice::ReadOnly);
        ConversionOptions options;
        if (!loadXliff(catalog, buffer, options))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(catalog.messageCount());
    }
}

// The event reader with handlers that do nothing: how much of the load is
// the XML reading itself.
void loadXliffEvents(benchmark::State &state)
{
    for (auto _ : state) {
        ZvBuffer buffer;
        buffer.setData(xliffBytes());
        buffer.open(ZvIODevice::ReadOnly);
        // Reader and parser are built anew for each pass, as one document uses them up. XmlParser
        // is used directly, without a subclass, so no catalog is filled.
        ZvXmlStreamReader reader(&buffer);
        XmlParser parser(reader, true);
        if (!parser.parse())
            state.SkipWithError("parse failed");
    }
}

void loadXliffLibxml2(benchmark::State &state)
{
    const ZvByteArray &bytes = xliffBytes();
    for (auto _ : state) {
        xmlTextReaderPtr reader = xmlReaderForMemory(bytes.constData(), bytes.size(), nullptr, "utf-8", 0);
        size_t chars = 0;
        // xmlTextReaderRead returns 1 for each node, 0 at the end and -1 on an error. The loop
        // stops on either of the last two, so an error is not reported.
        while (xmlTextReaderRead(reader) == 1) {
            const int type = xmlTextReaderNodeType(reader);
            if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE) {
                const xmlChar *value = xmlTextReaderConstValue(reader);
                // Measuring each text makes this side touch every character, as a real load would.
                chars += value ? strlen(reinterpret_cast<const char *>(value)) : 0;
            } else if (type == XML_READER_TYPE_ELEMENT) {
                // This call returns an allocated copy, or null for an element without an id, so
                // every result goes to xmlFree. The value above is owned by the reader and must
                // not be freed.
                xmlChar *attribute = xmlTextReaderGetAttribute(reader, BAD_CAST "id");
                xmlFree(attribute);
            }
        }
        xmlFreeTextReader(reader);
        benchmark::DoNotOptimize(chars);
    }
}

void saveXliffOurs(benchmark::State &state)
{
    const Catalog &catalog = xliffCatalog();
    // Only the size is kept, but the whole document is written into memory each time.
    for (auto _ : state)
        benchmark::DoNotOptimize(save(saveXliff, catalog).size());
}

// The same units through libxml2's writer, from the same catalog.
void saveXliffLibxml2(benchmark::State &state)
{
    struct Unit
    {
        std::string id, source, target, line;
    };
    // The texts are converted to UTF-8 and copied before the timed loop, since libxml2 takes
    // UTF-8. Our save starts from the catalog itself, so its time includes whatever conversion it
    // does.
    std::vector<Unit> units;
    int number = 0;
    for (const CatalogMessage &m : xliffCatalog().messages()) {
        auto u = [](const ZvString &s) {
            const ZvByteArray b = s.toUtf8();
            return std::string(b.constData(), size_t(b.size()));
        };
        // The counter is raised before use, so ids start at _msg1.
        units.push_back({ "_msg" + std::to_string(++number), u(m.sourceText()), u(m.translation()),
                          std::to_string(m.lineNumber()) });
    }
    for (auto _ : state) {
        xmlBufferPtr buffer = xmlBufferCreate();
        // The 0 turns compression off. The writer only borrows the buffer, which must outlive it.
        xmlTextWriterPtr writer = xmlNewTextWriterMemory(buffer, 0);
        xmlTextWriterSetIndent(writer, 1);
        xmlTextWriterStartDocument(writer, nullptr, "utf-8", nullptr);
        xmlTextWriterStartElement(writer, BAD_CAST "xliff");
        xmlTextWriterWriteAttribute(writer, BAD_CAST "version", BAD_CAST "1.2");
        xmlTextWriterStartElement(writer, BAD_CAST "file");
        xmlTextWriterStartElement(writer, BAD_CAST "body");
        for (const Unit &unit : units) {
            xmlTextWriterStartElement(writer, BAD_CAST "trans-unit");
            xmlTextWriterWriteAttribute(writer, BAD_CAST "id", BAD_CAST unit.id.c_str());
            xmlTextWriterWriteAttribute(writer, BAD_CAST "approved", BAD_CAST "yes");
            xmlTextWriterStartElement(writer, BAD_CAST "source");
            xmlTextWriterWriteAttribute(writer, BAD_CAST "xml:space", BAD_CAST "preserve");
            // Escapes markup characters such as < and & while writing, so the units can hold raw
            // text.
            xmlTextWriterWriteString(writer, BAD_CAST unit.source.c_str());
            xmlTextWriterEndElement(writer);
            xmlTextWriterStartElement(writer, BAD_CAST "target");
            xmlTextWriterWriteAttribute(writer, BAD_CAST "xml:space", BAD_CAST "preserve");
            xmlTextWriterWriteString(writer, BAD_CAST unit.target.c_str());
            xmlTextWriterEndElement(writer);
            xmlTextWriterEndElement(writer);
        }
        // Also closes body, file and xliff, which are still open at this point.
        xmlTextWriterEndDocument(writer);
        // The writer goes first: freeing it flushes what is pending into the buffer, so the size
        // is read afterwards and the buffer is freed last.
        xmlFreeTextWriter(writer);
        benchmark::DoNotOptimize(buffer->use);
        xmlBufferFree(buffer);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Besides checking the input, this builds the shared catalogs before any clock runs. The exit
    // code 77 sets a missing catalog apart from the 1 returned when the benchmarks fail.
    if (loadedCatalog().messageCount() == 0 || xliffBytes().isEmpty()) {
        std::fprintf(stderr, "no input catalog at %s\n", poPath());
        return 77;
    }
    // UseRealTime makes the library append "/real_time" to the registered name, which the lookup
    // below has to add. The millisecond unit is for the library's own display.
    benchmark::RegisterBenchmark("loadPo [ours]", loadPoOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("loadPo [po_file_read]", loadPoGettext)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("savePo [ours]", savePoOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("savePo [po_file_write]", savePoGettext)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("loadXliff [ours]", loadXliffOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("loadXliff [events only]", loadXliffEvents)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("loadXliff [xmlTextReader]", loadXliffLibxml2)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("saveXliff [ours]", saveXliffOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("saveXliff [xmlTextWriter]", saveXliffLibxml2)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    if (!benchpairs::runBenchmarks(argc, argv, reporter))
        return 1;
    // Times are looked up in nanoseconds and divided by 1e6: 12,000,000 against 8,000,000 prints
    // 12.00 ms, 8.00 ms and ratio 1.50, so a ratio above 1 means ours is slower. A benchmark left
    // out by a filter gives a null pointer and prints as 0.00 instead of being dereferenced.
    auto ratio = [&](const char *ours, const char *theirs, const char *label) {
        const double *o = reporter.find(std::string(ours) + "/real_time");
        const double *t = reporter.find(std::string(theirs) + "/real_time");
        std::printf("%-10s ours %8.2f ms  %-14s %8.2f ms  ratio %.2f\n", ours, o ? *o / 1e6 : 0.0, label,
                    t ? *t / 1e6 : 0.0, (o && t) ? *o / *t : 0.0);
    };
    std::printf("\n%d messages, %zu bytes of XLIFF\n", loadedCatalog().messageCount(), size_t(xliffBytes().size()));
    ratio("loadPo [ours]", "loadPo [po_file_read]", "libgettextpo");
    ratio("savePo [ours]", "savePo [po_file_write]", "libgettextpo");
    ratio("loadXliff [ours]", "loadXliff [xmlTextReader]", "libxml2");
    // Sets the bare event reading against the same reference as the full load, so the gap between
    // this ratio and the one above is the cost of building the catalog.
    ratio("loadXliff [events only]", "loadXliff [xmlTextReader]", "libxml2");
    ratio("saveXliff [ours]", "saveXliff [xmlTextWriter]", "libxml2");
    return 0;
}
