// The XML stream reader token by token over a generated document in memory,
// beside libxml2's xmlTextReader on the same bytes, and xmllint --stream as
// the whole-process reference. Two shapes (markup-heavy and text-heavy) in
// UTF-8 and UTF-16LE, and an entity-heavy one in UTF-8 (libxml2 substituting
// entities); VELA_XML_BENCH_MB sets the size (default 100 MB). Beside them
// three inputs that must stay linear (200,000 nested elements each declaring
// a prefix, 50,000 attributes on one tag, a 100 KB comment arriving one byte
// per read), each beside python3's expat parsing the same bytes (its parse
// time alone, taken inside the interpreter).
#include "benchpairs.h"

#include "io/zvbuffer.h"
#include "serialization/zvxmlstreamreader.h"
#include "text/zvbytearray.h"
#include "text/zvstring.h"

#include <libxml/xmlreader.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The shift turns megabytes into bytes: 100 gives 104,857,600. A value that is not a number counts
// as 0, and the generators then write the root element without content.
size_t targetBytes()
{
    const char *mb = std::getenv("VELA_XML_BENCH_MB");
    return size_t(mb ? std::atoi(mb) : 100) << 20;
}

std::string generate(bool markupHeavy)
{
    const size_t target = targetBytes();
    std::string out = "<?xml version='1.0' encoding='UTF-8'?>\n<catalog xmlns:x='urn:x'>\n";
    unsigned n = 0;
    // Only whole records are added, so the document ends slightly above the target instead of
    // being cut inside a tag.
    while (out.size() < target) {
        ++n;
        if (markupHeavy) {
            // One record holds both kinds of quotes, a prefixed attribute, empty elements, a
            // comment and a processing instruction, with little text between the markup.
            out += "<item id='" + std::to_string(n) + "' x:kind=\"plain\" flag='y'><a/><b c='1'/><!-- c -->"
                   "<name>n" + std::to_string(n) + "</name><?p d?></item>\n";
        } else {
            // The reference and the two-byte letters keep the text from being one plain ASCII run.
            // A hex escape takes in all hex digits that follow, so the character after each letter
            // must not be one; here it is a t and a space.
            out += "<para>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
                   "incididunt ut labore et dolore magna aliqua &amp; more text \xc3\xa9t\xc3\xa9 here. Ut enim "
                   "ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip.</para>\n";
        }
    }
    out += "</catalog>\n";
    return out;
}

// Internal entities in content and in attribute values, some nested.
std::string generateEntities()
{
    const size_t target = targetBytes();
    // The entity q refers to co, so &q; expands in two steps to "Company Ltd & partners". The
    // entity t contains an element, so expanding it produces markup tokens as well as text.
    std::string out = "<?xml version='1.0' encoding='UTF-8'?>\n<!DOCTYPE catalog [\n"
                      "<!ENTITY co 'Company Ltd'>\n<!ENTITY ad 'Main Street 1, Town'>\n"
                      "<!ENTITY q '&co; &amp; partners'>\n<!ENTITY t '<b>bold</b> text'>\n]>\n<catalog>\n";
    unsigned n = 0;
    while (out.size() < target) {
        ++n;
        // &t; stands only in the content: XML forbids an entity whose text contains "<" in an
        // attribute value.
        out += "<item id='" + std::to_string(n) + "' who='&co;' where=\"&ad; (&q;)\">&q; at &ad;, &t;; "
               "see &co;.</item>\n";
    }
    out += "</catalog>\n";
    return out;
}

// Writes each 16-bit unit with its low byte first, after a byte order mark, and then corrects the
// encoding declaration.
std::string toUtf16le(const std::string &utf8)
{
    const ZvString s = ZvString::fromUtf8(utf8.data(), int(utf8.size()));
    std::string out("\xff\xfe", 2);
    // Two bytes for each unit and two for the mark, so the loop below appends without
    // reallocating.
    out.reserve(size_t(s.size()) * 2 + 2);
    for (int i = 0; i < s.size(); ++i) {
        // For example, the letter U+00E9 becomes the bytes e9 00.
        out += char(s.at(i).unicode() & 0xff);
        out += char(s.at(i).unicode() >> 8);
    }
    // The declaration names the form the bytes are in.
    const std::string from = std::string("e\0n\0c\0o\0d\0i\0n\0g\0=\0'\0U\0T\0F\0-\0008\0'\0", 32);
    // Both patterns are given with their lengths, since they contain zero bytes: 16 characters
    // make 32 bytes, and the longer UTF-16 name makes 34. An octal escape ends after three digits,
    // so \0008 is a zero byte followed by the digit 8.
    const size_t at = out.find(from);
    if (at != std::string::npos)
        out.replace(at, from.size(), std::string("e\0n\0c\0o\0d\0i\0n\0g\0=\0'\0U\0T\0F\0-\0001\0006\0'\0", 34));
    return out;
}

// Shapes 0 and 1 are markup and text in UTF-8, 2 and 3 the same two in UTF-16LE, and 4 the
// entities. The shape must be in that range, as it indexes the array directly.
const std::string &document(int shape)
{
    static std::string docs[5];
    // Made at first use and kept, because a benchmark function is called several times and all the
    // readers must get the same bytes.
    if (docs[shape].empty()) {
        // The UTF-16 shapes are converted from the UTF-8 document two places before them, which
        // the inner call makes if it is not there yet: shape 3 comes from shape 1.
        docs[shape] = shape == 4 ? generateEntities()
            : shape < 2          ? generate(shape == 0)
                                 : toUtf16le(document(shape - 2));
    }
    return docs[shape];
}

const int ShapeCount = 5;
const char *const shapeNames[ShapeCount] = { "markup UTF-8", "text UTF-8", "markup UTF-16LE", "text UTF-16LE",
                                             "entities UTF-8" };

void ours(benchmark::State &state)
{
    const std::string &doc = document(int(state.range(0)));
    // The copy is made before the timed loop. The size passes through int, so a document must stay
    // below 2 GiB; at the default size the UTF-16 ones take about 200 MB.
    ZvByteArray bytes(doc.data(), int(doc.size()));
    long tokens = 0;
    for (auto _ : state) {
        // A reader goes through its device once, so each iteration starts with a new buffer and
        // reader over the same bytes.
        ZvBuffer buffer(&bytes);
        buffer.open(ZvIODevice::ReadOnly);
        ZvXmlStreamReader reader(&buffer);
        for (;;) {
            const ZvXmlStreamReader::TokenType t = reader.readNext();
            ++tokens;
            // Either token ends the document, the second one by an error. The check after the loop
            // tells them apart, so a document that was refused early does not pass as a fast
            // result.
            if (t == ZvXmlStreamReader::TokenDocumentEnd || t == ZvXmlStreamReader::TokenInvalid)
                break;
        }
        if (reader.tokenType() != ZvXmlStreamReader::TokenDocumentEnd)
            state.SkipWithError(reader.errorString().toUtf8().constData());
    }
    benchmark::DoNotOptimize(tokens);
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(doc.size()));
}

void libxml2Reader(benchmark::State &state)
{
    const std::string &doc = document(int(state.range(0)));
    long nodes = 0;
    for (auto _ : state) {
        // Only the entity document asks for substitution, which makes libxml2 expand the
        // references as part of the measured work. Network access is off for all shapes.
        const int options = state.range(0) == 4 ? XML_PARSE_NONET | XML_PARSE_NOENT : XML_PARSE_NONET;
        xmlTextReaderPtr reader = xmlReaderForMemory(doc.data(), int(doc.size()), nullptr, nullptr, options);
        int status;
        // The read returns 1 for a node, 0 at the end and a negative number on an error, so the
        // status left after the loop tells whether the whole document was read. The node types are
        // summed only to give the loop a result.
        while ((status = xmlTextReaderRead(reader)) == 1)
            nodes += xmlTextReaderNodeType(reader);
        xmlFreeTextReader(reader);
        if (status != 0)
            state.SkipWithError("libxml2 refused the document");
    }
    benchmark::DoNotOptimize(nodes);
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(doc.size()));
}

// Times the whole command, so starting the shell and the process and reading the file count too.
// The file is written before the loop and removed after it.
void xmllintProcess(benchmark::State &state)
{
    const std::string &doc = document(int(state.range(0)));
    const std::string path = "/tmp/vela_xml_bench_" + std::to_string(state.range(0)) + ".xml";
    if (FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(doc.data(), 1, doc.size(), f);
        std::fclose(f);
    }
    // The options follow those of libxml2Reader(): no network, and entity substitution for shape 4
    // only.
    const std::string command =
        std::string("xmllint --stream --noout --nonet ") + (state.range(0) == 4 ? "--noent " : "") + path;
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("xmllint failed");
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(doc.size()));
}

// ---- inputs that must stay linear ----

const int LinearCount = 3;
const char *const linearNames[LinearCount] = { "nested prefixes", "many attributes", "comment by bytes" };

const std::string &linearDocument(int kind)
{
    // Each input is built once and shared by both parsers; an empty string marks one that has not
    // been made.
    static std::string docs[LinearCount];
    std::string &out = docs[kind];
    if (!out.empty())
        return out;
    if (kind == 0) {
        constexpr int Depth = 200000;
        // Every element declares a prefix of its own, such as p7 for urn:7, so at the deepest
        // point 200,000 declarations are in scope at once. The end tags follow in a second loop.
        for (int i = 0; i < Depth; ++i)
            out += "<e xmlns:p" + std::to_string(i) + "='urn:" + std::to_string(i) + "'>";
        for (int i = 0; i < Depth; ++i)
            out += "</e>";
    } else if (kind == 1) {
        out = "<a";
        // The names all differ, as XML allows no duplicates on one tag. Checking for duplicates by
        // comparing each pair would take about 1.25 billion comparisons.
        for (int i = 0; i < 50000; ++i)
            out += " a" + std::to_string(i) + "='1'";
        out += "/>";
    } else {
        // The document has 102,414 bytes. A parser that went back to the start of the comment
        // after each new byte would look at some 5 billion characters.
        out = "<a><!--" + std::string(100 * 1024, 'c') + "--></a>";
    }
    return out;
}

// One byte per read, with "nothing yet" between any two bytes.
class TrickleDevice : public ZvIODevice
{
public:
    // Keeps a reference, not a copy, so the string must outlive the device.
    explicit TrickleDevice(const std::string &data) : m_data(data) {}
    bool isSequential() const override { return true; }
    // True only after the last byte has been handed out, not during the pauses between bytes.
    bool atEnd() const override { return m_position >= m_data.size(); }

protected:
    // Every second call delivers a byte. For "ab" the results are 1, 0, 1 and then 0 for good. It
    // returns 0 and not an error at the end too; atEnd() makes the difference.
    zvint64 readData(char *data, zvint64 maxSize) override
    {
        // Flipped before the test, so the first call delivers a byte at once.
        m_ready = !m_ready;
        if (!m_ready || maxSize <= 0 || m_position >= m_data.size())
            return 0;
        *data = m_data[m_position++];
        return 1;
    }
    // The device is for reading only, so a write reports an error.
    zvint64 writeData(const char *, zvint64) override { return -1; }

private:
    const std::string &m_data;
    size_t m_position = 0;
    bool m_ready = false;
};

// Runs the same token loop as ours(), but for the third input over the trickling device, where the
// reader has to pick up again in the middle of a comment.
void oursLinear(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const std::string &doc = linearDocument(kind);
    ZvByteArray bytes(doc.data(), int(doc.size()));
    for (auto _ : state) {
        ZvBuffer buffer(&bytes);
        TrickleDevice trickle(doc);
        ZvIODevice *device = &buffer;
        if (kind == 2) {
            // Unbuffered is meant to keep the device from gathering bytes ahead, so that the
            // reader meets the single steps.
            trickle.open(ZvIODevice::ReadOnly | ZvIODevice::Unbuffered);
            device = &trickle;
        } else {
            buffer.open(ZvIODevice::ReadOnly);
        }
        ZvXmlStreamReader reader(device);
        // Going on after a premature end is sound only because these documents are complete. A
        // truncated one would report the same error again and again and keep the loop running.
        for (;;) {
            const ZvXmlStreamReader::TokenType t = reader.readNext();
            // A premature end only means that the next byte is not there yet.
            if (t == ZvXmlStreamReader::TokenDocumentEnd
                || (t == ZvXmlStreamReader::TokenInvalid && reader.error() != ZvXmlStreamReader::ErrorPrematureEnd))
                break;
        }
        if (reader.tokenType() != ZvXmlStreamReader::TokenDocumentEnd)
            state.SkipWithError(reader.errorString().toUtf8().constData());
    }
}

// python3's expat on the same bytes, the document fed one byte at a time for
// the last input; the time is the parse alone, as the interpreter measures it.
void expatLinear(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const std::string path = "/tmp/vela_xml_linear_" + std::to_string(kind) + ".xml";
    if (FILE *f = std::fopen(path.c_str(), "wb")) {
        const std::string &doc = linearDocument(kind);
        std::fwrite(doc.data(), 1, doc.size(), f);
        std::fclose(f);
    }
    // The file is read and the parser made before the clock is started, so neither they nor the
    // start of the interpreter count. The namespace separator switches on expat's namespace
    // handling, without which the prefixes would not be resolved. In the byte-wise case, the last
    // call with no data tells expat that the input has ended.
    const std::string script = std::string("import sys, time, xml.parsers.expat as e\n"
                                           "b = open(sys.argv[1], 'rb').read()\n"
                                           "p = e.ParserCreate(namespace_separator=' ')\n"
                                           "t = time.perf_counter()\n")
        + (kind == 2 ? "for i in range(len(b)): p.Parse(b[i:i + 1], False)\np.Parse(b'', True)\n"
                     : "p.Parse(b, True)\n")
        + "print(time.perf_counter() - t)\n";
    // One script path serves all three inputs, so the text is written anew for each, as it differs
    // for the last.
    const std::string scriptPath = "/tmp/vela_xml_linear.py";
    if (FILE *f = std::fopen(scriptPath.c_str(), "wb")) {
        std::fwrite(script.data(), 1, script.size(), f);
        std::fclose(f);
    }
    const std::string command = "python3 " + scriptPath + " " + path;
    for (auto _ : state) {
        FILE *pipe = popen(command.c_str(), "r");
        // Stays negative unless a number is read. A script that stops with an exception prints
        // nothing to the pipe and is noticed that way.
        double seconds = -1;
        if (!pipe || std::fscanf(pipe, "%lf", &seconds) != 1)
            seconds = -1;
        if (pipe)
            pclose(pipe);
        // Leaves the loop before a negative time can be recorded.
        if (seconds < 0) {
            state.SkipWithError("python3's expat did not run");
            break;
        }
        // With UseManualTime() this value replaces the measured one, so the process around the
        // parse is left out.
        state.SetIterationTime(seconds);
    }
    std::remove(path.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    for (int shape = 0; shape < ShapeCount; ++shape) {
        // The three readers share the shape as their argument, which is appended to the name: "xml
        // [ours]/0/real_time". The tables below build the same names for their lookups.
        benchmark::RegisterBenchmark("xml [ours]", ours)->Arg(shape)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("xml [libxml2]", libxml2Reader)->Arg(shape)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("xml [xmllint]", xmllintProcess)->Arg(shape)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    for (int kind = 0; kind < LinearCount; ++kind) {
        benchmark::RegisterBenchmark("xml linear [ours]", oursLinear)->Arg(kind)->Unit(benchmark::kMillisecond)->UseRealTime();
        // The iteration count is fixed at three, and both it and the manual clock show in the
        // name, which the lookup for the second table repeats.
        benchmark::RegisterBenchmark("xml linear [expat]", expatLinear)->Arg(kind)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
    }
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    if (!benchpairs::runBenchmarks(argc, argv, reporter))
        return 1;
    // Reads the setting again instead of measuring the documents, so the rates refer to the
    // requested size.
    const double mb = double(targetBytes()) / (1 << 20);
    std::printf("\n%-18s %12s %12s %12s %8s\n", "document", "ours MB/s", "libxml2 MB/s", "xmllint MB/s", "ratio");
    for (int shape = 0; shape < ShapeCount; ++shape) {
        const std::string arg = "/" + std::to_string(shape);
        const double *o = reporter.find("xml [ours]" + arg + "/real_time");
        const double *l = reporter.find("xml [libxml2]" + arg + "/real_time");
        const double *x = reporter.find("xml [xmllint]" + arg + "/real_time");
        const double size = (shape < 2 || shape == 4) ? mb : mb * 2; // UTF-16 doubles the bytes
        // Megabytes by seconds: 100 MB in 5e8 ns gives 200 MB/s. A benchmark that did not run
        // gives 0.
        auto rate = [&](const double *ns) { return ns ? size / (*ns / 1e9) : 0.0; };
        // The ratio divides times, not rates, so a value below 1 goes with the higher MB/s on our
        // side.
        std::printf("%-18s %12.1f %12.1f %12.1f %8.2f\n", shapeNames[shape], rate(o), rate(l), rate(x),
                    (o && l) ? *o / *l : 0.0);
    }
    std::printf("(ratio: our time / libxml2's; input of about %.0f MB of UTF-8 each)\n", mb);
    std::printf("\n%-18s %12s %12s %8s\n", "linear input", "ours ms", "expat ms", "ratio");
    for (int kind = 0; kind < LinearCount; ++kind) {
        const std::string arg = "/" + std::to_string(kind);
        const double *o = reporter.find("xml linear [ours]" + arg + "/real_time");
        const double *e = reporter.find("xml linear [expat]" + arg + "/iterations:3/manual_time");
        // Times are shown in milliseconds instead of a rate, as the three inputs have fixed sizes
        // that differ from each other.
        std::printf("%-18s %12.1f %12.1f %8.2f\n", linearNames[kind], o ? *o / 1e6 : 0.0, e ? *e / 1e6 : 0.0,
                    (o && e) ? *o / *e : 0.0);
    }
    std::printf("(ratio: our time / expat's; expat through python3, its parse time alone)\n");
    return 0;
}
