// The XML writer writing 20,000 "File" elements of three attributes into a
// buffer, beside libxml2's indenting xmlTextWriter writing the same
// elements; and the compiler and linker option parsers over 100,000 mixed
// flags (flags per second, no peer).
#include "benchpairs.h"

#include "generators/win32/vcproject.h"
#include "generators/xmloutput.h"
#include "serialization/zvtextstream.h"

#include <libxml/xmlwriter.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The row label in main repeats this number as text, so both have to change together.
const int fileCount = 20000;
const int flagCount = 100000;

// Spreads the files over 97 module directories: number 100 is src\module3\file100.cpp. Both
// writers take their paths from here and so write the same values.
std::vector<std::string> paths()
{
    std::vector<std::string> out;
    for (int i = 0; i < fileCount; ++i)
        out.push_back("src\\module" + std::to_string(i % 97) + "\\file" + std::to_string(i) + ".cpp");
    return out;
}

// Times the writing alone: the paths and the fixed names are converted to ZvString before the
// loop, so no conversion of them is counted. Only the few literals of the declaration and the root
// tag are converted within it.
void ours(benchmark::State &state)
{
    const std::vector<std::string> files = paths();
    std::vector<ZvString> texts;
    for (const std::string &f : files)
        texts.push_back(ZvString::fromUtf8(f.c_str()));
    const ZvString fileTag = ZvString::fromLatin1("File");
    const ZvString relative = ZvString::fromLatin1("RelativePath");
    const ZvString filter = ZvString::fromLatin1("Filter");
    const ZvString excluded = ZvString::fromLatin1("ExcludedFromBuild");
    const ZvString filterValue = ZvString::fromLatin1("cpp;c;cxx");
    const ZvString falseValue = ZvString::fromLatin1("false");
    size_t bytes = 0;
    for (auto _ : state) {
        ZvString buffer;
        {
            // The inner block destroys xml and then stream before the size is read, so whatever
            // they still do at their end is part of both the text and the time.
            ZvTextStream stream(&buffer);
            XmlOutput xml(stream, XmlOutput::XmlEscape);
            xml << XmlOutputItem(XmlOutputItem::ItemDeclaration, ZvString::fromLatin1("1.0"),
                                 ZvString::fromLatin1("utf-8"));
            xml << openTagItem(ZvString::fromLatin1("Files"));
            for (const ZvString &path : texts) {
                xml << openTagItem(fileTag);
                xml << XmlOutputItem(XmlOutputItem::ItemAttribute, relative, path);
                xml << XmlOutputItem(XmlOutputItem::ItemAttribute, filter, filterValue);
                xml << XmlOutputItem(XmlOutputItem::ItemAttribute, excluded, falseValue);
                xml << XmlOutputItem(XmlOutputItem::ItemClose, ZvString());
            }
        }
        // Assigned and not summed, so the counter gives the length of one document. It counts the
        // elements of a ZvString, hence "chars" here and "bytes" for libxml2.
        bytes = size_t(buffer.size());
        benchmark::DoNotOptimize(buffer);
    }
    state.counters["chars"] = double(bytes);
}

// Builds the whole document anew in each iteration, including the buffer and the writer, as ours()
// does with its own buffer and stream.
void libxml2Writer(benchmark::State &state)
{
    const std::vector<std::string> files = paths();
    size_t bytes = 0;
    for (auto _ : state) {
        xmlBufferPtr buffer = xmlBufferCreate();
        xmlTextWriterPtr writer = xmlNewTextWriterMemory(buffer, 0);
        // Indenting is switched on with one tab for each level, so that libxml2 also does the work
        // of laying out the lines.
        xmlTextWriterSetIndent(writer, 1);
        xmlTextWriterSetIndentString(writer, BAD_CAST "\t");
        xmlTextWriterStartDocument(writer, "1.0", "utf-8", nullptr);
        xmlTextWriterStartElement(writer, BAD_CAST "Files");
        for (const std::string &path : files) {
            xmlTextWriterStartElement(writer, BAD_CAST "File");
            // Attributes have to follow the start of their element directly, while its tag is
            // still open.
            xmlTextWriterWriteAttribute(writer, BAD_CAST "RelativePath", BAD_CAST path.c_str());
            xmlTextWriterWriteAttribute(writer, BAD_CAST "Filter", BAD_CAST "cpp;c;cxx");
            xmlTextWriterWriteAttribute(writer, BAD_CAST "ExcludedFromBuild", BAD_CAST "false");
            xmlTextWriterEndElement(writer);
        }
        // Ending the document also closes the "Files" element, which has no end call of its own.
        xmlTextWriterEndDocument(writer);
        // The writer goes first, so that its output has reached the buffer when the length is
        // read. It does not own the buffer, which is freed separately after that.
        xmlFreeTextWriter(writer);
        bytes = size_t(xmlBufferLength(buffer));
        xmlBufferFree(buffer);
    }
    state.counters["bytes"] = double(bytes);
}

const char *const compilerFlags[] = { "/O2", "/MDd", "/EHsc", "/DWIN32", "/Iinclude", "/W3", "/Zi",
                                      "/std:c++17", "/RTC1", "/Zc:wchar_t", "/fp:precise", "/MP4", "/GL-",
                                      "/wd4996" };
const char *const linkerFlags[] = { "/SUBSYSTEM:WINDOWS", "/LIBPATH:C:\\lib", "/OPT:REF", "/DEBUG",
                                    "/INCREMENTAL:NO", "/MANIFESTUAC:level='asInvoker'", "/HEAP:1048576,4096",
                                    "/NOLOGO", "/LTCG:PGOptimize", "/MACHINE:X64" };

// Half compiler, half linker flags, interleaved.
void optionParsers(benchmark::State &state)
{
    const int compilers = int(sizeof compilerFlags / sizeof compilerFlags[0]);
    const int linkers = int(sizeof linkerFlags / sizeof linkerFlags[0]);
    for (auto _ : state) {
        // A new configuration for each iteration, so that what 100,000 flags leave behind does not
        // pile up from one iteration to the next.
        VCConfiguration config;
        config.CompilerVersion = 160;
        config.suppressOptionWarnings = true;
        for (int i = 0; i < flagCount; ++i) {
            // Odd numbers go to the linker and even ones to the compiler. Halving i first steps
            // through each table without gaps: i = 0, 2, 4 give compiler flags 0, 1, 2, and i = 28
            // is back at flag 0 of the 14. With i itself, the even numbers would reach only every
            // other flag.
            if (i % 2)
                config.linker.parseOption(linkerFlags[(i / 2) % linkers]);
            else
                config.compiler.parseOption(compilerFlags[(i / 2) % compilers]);
        }
        benchmark::DoNotOptimize(config);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // These names are also the keys of the lookups below. No real-time option is set, so they get
    // no suffix.
    benchmark::RegisterBenchmark("xmloutput [ours]", ours)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("xmloutput [libxml2]", libxml2Writer)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("vcoptions [ours]", optionParsers)->Unit(benchmark::kMillisecond);
    // The CPU clock suits this program, as all the measured work runs in its own thread.
    benchpairs::Reporter reporter(benchpairs::Clock::Cpu);
    if (!benchpairs::runBenchmarks(argc, argv, reporter))
        return 1;
    // A lookup gives a null pointer for a benchmark that did not run, for example because of a
    // filter. The times are in nanoseconds.
    const double *o = reporter.find("xmloutput [ours]");
    const double *l = reporter.find("xmloutput [libxml2]");
    const double *f = reporter.find("vcoptions [ours]");
    std::printf("\n%-34s %12s %12s %8s\n", "case", "ours ms", "libxml2 ms", "ratio");
    // Dividing by 1e6 turns nanoseconds into milliseconds. Missing results print as 0, and the
    // ratio needs both. A ratio below 1 means that our writer took less time.
    std::printf("%-34s %12.2f %12.2f %8.2f\n", "20,000 File elements, 3 attributes", o ? *o / 1e6 : 0.0,
                l ? *l / 1e6 : 0.0, (o && l) ? *o / *l : 0.0);
    // One iteration parses flagCount flags, so 50 ms, or 5e7 ns, would be 100,000 / 0.05 =
    // 2,000,000 flags per second.
    if (f)
        std::printf("%-34s %12.0f flags/s (no peer)\n", "100,000 compiler and linker flags",
                    double(flagCount) / (*f / 1e9));
    std::printf("(ratio: our time / libxml2's)\n");
    return 0;
}
