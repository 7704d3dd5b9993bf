// The form document library on a generated form of about 50 MB (thousands of
// widgets with every property kind, nested layouts and items): reading it
// into records from memory against libxml2's text reader visiting every
// node's name, value and attributes (its tree reader reported beside);
// writing the records against libxml2's text writer writing the same
// elements; and a whole read-and-write run of the round-trip tool against
// xsltproc's identity transform of the same file; and the compiler itself
// (-o and -d) on forms of 1,000 to 50,000 widgets against xmllint --noout on
// the same files; the whole setup body in both languages (widgets with six
// properties each, and a form that adds items, actions, connections and a tab
// order) against xsltproc's identity transform, with xmllint --noout and
// python3's ElementTree.parse beside, and how the time grows with each count.
// Prints MB/s, widgets/s and ratios.
#include "benchpairs.h"
#include "makerun.h"

#include "formdocument.h"
#include "formelementclasstable.h"

#include "io/zvbuffer.h"
#include "serialization/zvxmlstreamreader.h"
#include "serialization/zvxmlstreamwriter.h"
#include "tools/zvhash.h"
#include "tools/zvmap.h"

#include <benchmark/benchmark.h>
#include <libxml/tree.h>
#include <libxml/parser.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The entries are fragments pasted whole into a property element. The palette and brush entries
// run over two source lines and rely on string literals joining, so a comma added inside one would
// split it into two broken fragments. The number of entries is taken with sizeof where they are
// used, so kinds can be added freely.
const char *const propertyValues[] = {
    "<bool>true</bool>",
    "<color alpha=\"200\"><red>10</red><green>20</green><blue>30</blue></color>",
    "<cstring>raw &amp; bytes</cstring>",
    "<cursor>13</cursor>",
    "<cursorShape>IBeamCursor</cursorShape>",
    "<enum>Vela::AlignLeft</enum>",
    "<font><family>Sans</family><pointsize>9</pointsize><bold>true</bold><kerning>false</kerning></font>",
    "<iconset theme=\"edit\"><normaloff>:/a.png</normaloff><activeon>:/b.png</activeon></iconset>",
    "<pixmap resource=\"r.zvrc\">:/p.png</pixmap>",
    "<palette><active><colorrole role=\"Base\"><brush brushstyle=\"SolidPattern\"><color><red>1</red><green>2</green>"
    "<blue>3</blue></color></brush></colorrole></active></palette>",
    "<point><x>3</x><y>4</y></point>",
    "<rect><x>0</x><y>0</y><width>640</width><height>480</height></rect>",
    "<set>Vela::AlignTop|Vela::AlignRight</set>",
    "<locale language=\"French\" country=\"Canada\"/>",
    "<sizepolicy hsizetype=\"Expanding\" vsizetype=\"Fixed\"><horstretch>1</horstretch><verstretch>0</verstretch></sizepolicy>",
    "<size><width>20</width><height>10</height></size>",
    "<string comment=\"label\">Texte traduit &lt;b&gt; \xc3\xa9t\xc3\xa9</string>",
    "<stringlist><string>one</string><string>two</string><string>three</string></stringlist>",
    "<number>-42</number>",
    "<float>0.25</float>",
    "<double>3.14159</double>",
    "<date><year>2026</year><month>12</month><day>27</day></date>",
    "<time><hour>12</hour><minute>5</minute><second>9</second></time>",
    "<datetime><hour>1</hour><minute>2</minute><second>3</second><year>2000</year><month>1</month><day>2</day></datetime>",
    "<pointf><x>0.5</x><y>1.5</y></pointf>",
    "<rectf><x>0.5</x><y>1.5</y><width>2</width><height>3</height></rectf>",
    "<sizef><width>1.25</width><height>2.5</height></sizef>",
    "<longLong>-9000000000</longLong>",
    "<char><unicode>65</unicode></char>",
    "<url><string>https://example.invalid/</string></url>",
    "<UInt>4000000000</UInt>",
    "<uLongLong>18000000000000000000</uLongLong>",
    "<brush brushstyle=\"LinearGradientPattern\"><gradient startx=\"0\" endx=\"1\" type=\"LinearGradient\">"
    "<gradientstop position=\"0.5\"><color><red>9</red><green>9</green><blue>9</blue></color></gradientstop></gradient></brush>",
};

// Writes one widget and, through its layout, the tree below it. Layouts are added at depths 0 to 2
// with three child widgets each, so a call at depth 0 yields 1 + 3 + 9 + 27 = 40 widgets. The
// counter is shared by reference across the recursion, which keeps the names unique in the whole
// form.
void appendWidget(std::string &out, int &counter, int depth)
{
    // The id is taken before the children are written, so the numbers run in document order: the
    // first tree starts at w0 and its first child is w1.
    const int id = counter++;
    out += "<widget class=\"ZvFrame\" name=\"w" + std::to_string(id) + "\">";
    for (int i = 0; i < 6; ++i) {
        // Six neighbouring kinds starting at seven times the id, wrapped at the 33 entries. Widget
        // 0 takes kinds 0 to 5, widget 1 takes 7 to 12, and widget 4 takes 28 to 32 and then 0. As
        // 7 and 33 share no factor, any 33 consecutive ids use each kind equally often.
        const int kind = (id * 7 + i) % int(sizeof propertyValues / sizeof *propertyValues);
        out += "<property name=\"p" + std::to_string(i) + "\">";
        out += propertyValues[kind];
        out += "</property>";
    }
    // One widget in five carries an item with a second item nested in it, so that the recursive
    // item records are read and written too.
    if (id % 5 == 0) {
        out += "<item row=\"0\" column=\"1\"><property name=\"text\"><string>cell</string></property>"
               "<item><property name=\"text\"><string>child</string></property></item></item>";
    }
    // This test is what ends the recursion: widgets at depth 3 are leaves without a layout.
    if (depth < 3) {
        out += "<layout class=\"ZvGridLayout\" name=\"l" + std::to_string(id) + "\">";
        for (int i = 0; i < 3; ++i) {
            out += "<item row=\"" + std::to_string(i) + "\" column=\"0\">";
            appendWidget(out, counter, depth + 1);
            out += "</item>";
        }
        // The spacer goes in row 3, just below the child widgets in rows 0 to 2.
        out += "<item row=\"3\" column=\"0\"><spacer name=\"s" + std::to_string(id)
            + "\"><property name=\"sizeHint\" stdset=\"0\"><size><width>1</width><height>2</height></size></property></spacer></item>";
        out += "</layout>";
    }
    out += "</widget>";
}

// Built on the first call and kept for the life of the process. The benchmarks ask for it ahead of
// their timing loop, so generating the text is not part of a measured time.
const std::string &form()
{
    static const std::string text = [] {
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\"><class>Big</class>"
                          "<widget class=\"ZvMainWindow\" name=\"Big\">";
        int counter = 0;
        // The size is checked only between whole trees of 40 widgets, so the text ends a little
        // over 50 MiB, never in the middle of an element. The trees are direct children of the
        // main window.
        while (out.size() < 50u * 1024 * 1024)
            appendWidget(out, counter, 0);
        // Both ends of the connection exist: w1 comes from the first tree and Big is the outer
        // widget.
        out += "</widget><connections><connection><sender>w1</sender><signal>clicked()</signal>"
               "<receiver>Big</receiver><slot>close()</slot></connection></connections></ui>\n";
        return out;
    }();
    return text;
}

// Reads a complete form from memory into records that the caller owns. A null result means
// failure, including the case where records were built but the reader ended in an error.
std::unique_ptr<DomUi> readOurs(const std::string &bytes)
{
    ZvBuffer input;
    // The size is narrowed to int, so an input has to stay below 2 GiB; the generated form is
    // about 50 MB.
    input.setData(ZvByteArray::fromRawData(bytes.data(), int(bytes.size())));
    input.open(ZvIODevice::ReadOnly);
    ZvXmlStreamReader reader(&input);
    std::unique_ptr<DomUi> ui(zvReadFormDocument(reader));
    // The error is looked at after the whole read, because a document broken part of the way
    // through may still have produced a tree. Resetting the pointer frees that partial tree and
    // leaves one failure value to test.
    if (reader.error() != ZvXmlStreamReader::ErrorNone)
        ui.reset();
    return ui;
}

// The tree's teardown is timed only in the second form: the reference
// readers keep nothing.
void readRecords(benchmark::State &state)
{
    const std::string &bytes = form();
    // The benchmark argument picks the form: 0 stops the clock around the teardown, 1 leaves it
    // running.
    const bool timeTeardown = state.range(0) != 0;
    for (auto _ : state) {
        std::unique_ptr<DomUi> ui = readOurs(bytes);
        if (!ui) {
            state.SkipWithError("the form did not read");
            break;
        }
        // Makes the compiler treat the result as used, so that the read can't be dropped as dead
        // work.
        benchmark::DoNotOptimize(ui.get());
        if (!timeTeardown)
            state.PauseTiming();
        // The tree is released by hand here, between pausing and resuming. Left to the end of the
        // scope, its destructor would run after the clock had started again and would count in
        // both forms.
        ui.reset();
        if (!timeTeardown)
            state.ResumeTiming();
    }
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(bytes.size()));
}

// The stream reader alone, every token with its name, text and attributes:
// the floor under reading records.
void readTokens(benchmark::State &state)
{
    const std::string &bytes = form();
    // Sums up lengths so that the names, texts and attribute values really are fetched; the total
    // goes to DoNotOptimize after the loop and has no meaning of its own.
    long touched = 0;
    for (auto _ : state) {
        ZvBuffer input;
        input.setData(ZvByteArray::fromRawData(bytes.data(), int(bytes.size())));
        input.open(ZvIODevice::ReadOnly);
        ZvXmlStreamReader reader(&input);
        while (!reader.atEnd()) {
            // Only start elements are asked for a name and attributes. The other tokens, end
            // elements among them, are asked for their text.
            if (reader.readNext() == ZvXmlStreamReader::TokenElementStart) {
                touched += reader.name().size();
                for (const ZvXmlStreamAttribute &attribute : reader.attributes())
                    touched += attribute.value().size();
            } else {
                touched += reader.text().size();
            }
        }
        // Leaving the loop only says that no more tokens come, so the error state has to tell a
        // complete document from a broken one.
        if (reader.error() != ZvXmlStreamReader::ErrorNone) {
            state.SkipWithError("the form did not read");
            break;
        }
    }
    benchmark::DoNotOptimize(touched);
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(bytes.size()));
}

void libxml2TextReader(benchmark::State &state)
{
    const std::string &bytes = form();
    long touched = 0;
    for (auto _ : state) {
        xmlTextReaderPtr reader = xmlReaderForMemory(bytes.data(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET);
        int status;
        // xmlTextReaderRead gives 1 for a node, 0 at the end of the document and a negative number
        // on a parse error. The last status is kept so that it can be judged after the loop.
        while ((status = xmlTextReaderRead(reader)) == 1) {
            if (const xmlChar *name = xmlTextReaderConstLocalName(reader))
                touched += name[0];
            // Elements have no value and give null here, hence the test. The strings belong to the
            // reader and must not be freed; reading their first byte is enough to make the fetch
            // count.
            if (const xmlChar *value = xmlTextReaderConstValue(reader))
                touched += value[0];
            if (xmlTextReaderHasAttributes(reader)) {
                while (xmlTextReaderMoveToNextAttribute(reader) == 1)
                    touched += xmlTextReaderConstValue(reader)[0];
                // Stepping through attributes leaves the cursor on the last one, so it is put back
                // on the owning element before the next read.
                xmlTextReaderMoveToElement(reader);
            }
        }
        // Freed before the status is tested, so that the error path, which breaks out of the loop,
        // releases the reader as well.
        xmlFreeTextReader(reader);
        if (status != 0) {
            state.SkipWithError("libxml2 refused the form");
            break;
        }
    }
    benchmark::DoNotOptimize(touched);
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(bytes.size()));
}

void libxml2Tree(benchmark::State &state)
{
    const std::string &bytes = form();
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(bytes.data(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET);
        if (!doc) {
            state.SkipWithError("libxml2 refused the form");
            break;
        }
        // The document is freed inside the timed loop, so this figure holds building the tree and
        // tearing it down.
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(bytes.size()));
}

void writeRecords(benchmark::State &state)
{
    // The records are read once, ahead of the loop, so only the writing is timed.
    const std::unique_ptr<DomUi> ui = readOurs(form());
    zvint64 written = 0;
    for (auto _ : state) {
        ZvByteArray bytes;
        ZvBuffer output(&bytes);
        output.open(ZvIODevice::WriteOnly);
        if (!zvWriteFormDocument(*ui, &output)) {
            state.SkipWithError("the form did not write");
            break;
        }
        written = bytes.size();
    }
    // The rate counts the bytes written, not those of the form that was read. The same records are
    // written in each pass, so the size from the last pass stands for all of them.
    state.SetBytesProcessed(zvint64(state.iterations()) * written);
}

// Writes a node and its following siblings in a loop and goes into children by recursion, so the
// stack grows with the nesting depth and not with the number of elements. Elements, their
// attributes and text are written; nodes of other types are passed over.
void writeNode(xmlTextWriterPtr writer, xmlNodePtr node)
{
    for (; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) {
            xmlTextWriterStartElement(writer, node->name);
            // libxml2 keeps an attribute's value in a child text node. An attribute with an empty
            // value has no child, so an empty string is written in its place.
            for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next)
                xmlTextWriterWriteAttribute(writer, attribute->name,
                                            attribute->children ? attribute->children->content : BAD_CAST "");
            writeNode(writer, node->children);
            xmlTextWriterEndElement(writer);
        } else if (node->type == XML_TEXT_NODE) {
            xmlTextWriterWriteString(writer, node->content);
        }
    }
}

void libxml2TextWriter(benchmark::State &state)
{
    const std::string &bytes = form();
    // Parsed once outside the loop, so the timed part is walking the tree and writing it. Blank
    // text nodes are left out of the tree.
    xmlDocPtr doc = xmlReadMemory(bytes.data(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    zvint64 written = 0;
    for (auto _ : state) {
        xmlBufferPtr buffer = xmlBufferCreate();
        xmlTextWriterPtr writer = xmlNewTextWriterMemory(buffer, 0);
        xmlTextWriterStartDocument(writer, nullptr, "UTF-8", nullptr);
        writeNode(writer, xmlDocGetRootElement(doc));
        xmlTextWriterEndDocument(writer);
        // Freeing the writer flushes what it still holds into the buffer, so this must come before
        // the length is read. The buffer is not owned by the writer and is freed separately.
        xmlFreeTextWriter(writer);
        written = xmlBufferLength(buffer);
        xmlBufferFree(buffer);
    }
    xmlFreeDoc(doc);
    state.SetBytesProcessed(zvint64(state.iterations()) * written);
}

// xsltproc's identity transform, beside the form it copies.
void writeIdentityStylesheet(const std::string &dir)
{
    // The xsltproc benchmarks find this file by cutting the form's path at its last slash and
    // adding the same name, so the name here and in those callers has to change together.
    if (FILE *f = std::fopen((dir + "/identity.xsl").c_str(), "wb")) {
        std::fputs("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                   "<xsl:template match=\"@*|node()\"><xsl:copy><xsl:apply-templates select=\"@*|node()\"/>"
                   "</xsl:copy></xsl:template></xsl:stylesheet>\n", f);
        std::fclose(f);
    }
}

// Puts the generated form on disk once per process, with the stylesheet in the same directory, and
// returns the form's path to the two round-trip benchmarks.
const std::string &formFile()
{
    static const std::string path = [] {
        const std::string dir = makerun::makeTempDir("formgen_bench");
        const std::string file = dir + "/big.ui";
        if (FILE *f = std::fopen(file.c_str(), "wb")) {
            std::fwrite(form().data(), 1, form().size(), f);
            std::fclose(f);
        }
        writeIdentityStylesheet(dir);
        return file;
    }();
    return path;
}

void roundTripProcess(benchmark::State &state)
{
    // The list is the child's argument vector, so it starts with the program's own name. The
    // form's path is worked out while the arguments are evaluated, which means the file is written
    // before the runs begin.
    makerun::runEach(state, FORMROUNDTRIP_PROGRAM, { "formroundtrip", formFile() });
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(form().size()));
}

void xsltprocIdentity(benchmark::State &state)
{
    const std::string file = formFile();
    // Replaces the file name after the last slash, so that dir/big.ui leads to dir/identity.xsl.
    const std::string stylesheet = file.substr(0, file.rfind('/')) + "/identity.xsl";
    makerun::runEach(state, "xsltproc", { "xsltproc", stylesheet, file });
    state.SetBytesProcessed(zvint64(state.iterations()) * zvint64(form().size()));
}

// A form of n widgets of one class in a grid layout, every second one without
// a name (numbered from its class by the compiler), the others named uniquely.
const std::string &widgetForm(int widgets)
{
    static std::map<int, std::string> paths;
    // Looking up a new count inserts an empty path, and empty is the sign that the file has yet to
    // be made. The reference stays valid when other counts are added later, because a std::map
    // doesn't move its elements; the callers depend on that too.
    std::string &path = paths[widgets];
    if (!path.empty())
        return path;
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\"><class>Big</class>"
                       "<widget class=\"ZvWidget\" name=\"Big\"><layout class=\"ZvGridLayout\" name=\"grid\">";
    for (int i = 0; i < widgets; ++i) {
        text += "<item row=\"" + std::to_string(i) + "\" column=\"0\"><widget class=\"ZvLabel\"";
        // Odd numbers get a name, such as label_1 and label_3, while 0, 2 and so on have no name
        // attribute at all.
        if (i % 2)
            text += " name=\"label_" + std::to_string(i) + "\"";
        text += "><property name=\"text\"><string>Label " + std::to_string(i) + "</string></property></widget></item>";
    }
    text += "</layout></widget></ui>\n";
    const std::string dir = makerun::makeTempDir("formgen_widgets");
    path = dir + "/form" + std::to_string(widgets) + ".ui";
    if (FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return path;
}

// Used both to register the benchmarks and to look up their results for the table in main, so a
// count added here shows up in both.
const int widgetCounts[] = { 1000, 5000, 20000, 50000 };

void formgenOutput(benchmark::State &state)
{
    const std::string &form = widgetForm(int(state.range(0)));
    // The header goes beside the form under its full name plus .h, such as form1000.ui.h, and is
    // the same path for every iteration.
    const std::string out = form + ".h";
    makerun::runEach(state, FORMGEN_PROGRAM, { "formgen", "-o", out, form });
    // This flag multiplies the value by the iterations and divides by the elapsed time. With 1,000
    // widgets and 10 ms a run, the counter shows 100,000 widgets a second.
    state.counters["widgets_per_s"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

void formgenDependencies(benchmark::State &state)
{
    makerun::runEach(state, FORMGEN_PROGRAM, { "formgen", "-d", widgetForm(int(state.range(0))) });
    state.counters["widgets_per_s"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

void xmllintNoout(benchmark::State &state)
{
    makerun::runEach(state, "xmllint", { "xmllint", "--noout", widgetForm(int(state.range(0))) });
    state.counters["widgets_per_s"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

// A minimal form, where start-up and loading the shared core dominate.
const std::string &minimalForm()
{
    static const std::string path = [] {
        const std::string dir = makerun::makeTempDir("formgen_minimal");
        const std::string file = dir + "/minimal.ui";
        if (FILE *f = std::fopen(file.c_str(), "wb")) {
            std::fputs("<ui version=\"4.0\"><class>Form</class><widget class=\"ZvWidget\" name=\"Form\"/></ui>\n", f);
            std::fclose(f);
        }
        return file;
    }();
    return path;
}

// 50,000 widgets of 500 classes, 200 of them custom widgets with headers of
// their own, for the include writer.
const std::string &classesForm()
{
    static const std::string path = [] {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\"><class>Many</class>"
                           "<widget class=\"ZvWidget\" name=\"Many\"><layout class=\"ZvVBoxLayout\" name=\"box\">";
        // The class number wraps at 500, so each class is used by 100 widgets: widget 199 is a
        // Custom199, and widgets 200 and 700 are both a Plain200.
        for (int i = 0; i < 50000; ++i) {
            const int cls = i % 500;
            const std::string className = cls < 200 ? "Custom" + std::to_string(cls) : "Plain" + std::to_string(cls);
            text += "<item><widget class=\"" + className + "\" name=\"w" + std::to_string(i) + "\"/></item>";
        }
        text += "</layout></widget><customwidgets>";
        // Declares the classes named Custom above, each with its own header. The bound has to
        // agree with the 200 in the choice of class name; the Plain classes are left undeclared on
        // purpose, as the others are the custom ones.
        for (int c = 0; c < 200; ++c) {
            text += "<customwidget><class>Custom" + std::to_string(c) + "</class><extends>ZvWidget</extends>"
                    "<header>custom/custom" + std::to_string(c) + ".h</header></customwidget>";
        }
        text += "</customwidgets></ui>\n";
        const std::string dir = makerun::makeTempDir("formgen_classes");
        const std::string file = dir + "/classes.ui";
        if (FILE *f = std::fopen(file.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        writeIdentityStylesheet(dir);
        return file;
    }();
    return path;
}

void formgenMinimal(benchmark::State &state)
{
    makerun::runEach(state, FORMGEN_PROGRAM, { "formgen", "-o", minimalForm() + ".h", minimalForm() });
}

void xmllintMinimal(benchmark::State &state)
{
    makerun::runEach(state, "xmllint", { "xmllint", "--noout", minimalForm() });
}

void formgenClasses(benchmark::State &state)
{
    makerun::runEach(state, FORMGEN_PROGRAM, { "formgen", "-o", classesForm() + ".h", classesForm() });
}

void xsltprocClasses(benchmark::State &state)
{
    const std::string file = classesForm();
    makerun::runEach(state, "xsltproc", { "xsltproc", file.substr(0, file.rfind('/')) + "/identity.xsl", file });
}

// What every form pays before its includes are gathered: the include
// writer's two maps from the class table.
void classTableMaps(benchmark::State &state)
{
    // Both maps are built and destroyed in every iteration, so their teardown is part of the time.
    // A row gives the include text module/className, stored once under the class name and once
    // under the header.
    for (auto _ : state) {
        ZvMap<ZvString, ZvString> classToInclude;
        ZvMap<ZvString, ZvString> headerToInclude;
        for (const FormElementClassRow &row : FormElementClassTable::rows()) {
            const ZvString include = row.module + ZvChar(u'/') + row.className;
            classToInclude.insert(row.className, include);
            headerToInclude.insert(row.header, include);
        }
        // Using both sizes keeps the compiler from discarding either map.
        benchmark::DoNotOptimize(classToInclude.size() + headerToInclude.size());
    }
}


// The setup body and its items, actions, connections and tab order: a form of
// n widgets in frames of ten (a grid holding eight and a nested box holding
// two), each widget with six properties of mixed kinds; trees carrying the
// items as chains ten deep; actions in groups of fifty; connections between
// widgets; a tab order over the widgets' names.
struct Shape
{
    // The total of numbered widgets, w0 upwards, with trees and frames included and the outer Big
    // left out. The fields are filled by position in main, so their order is part of how the type
    // is used.
    int widgets;
    int items;
    int actions;
    int connections;
    int tabStops;
};

// The key under which shapedForm caches its files, and also the row label in the printed table.
// All five counts must be in it, or two different shapes would share one file; the underscores
// keep 1 and 23 apart from 12 and 3.
std::string shapeKey(const Shape &shape)
{
    return std::to_string(shape.widgets) + "_" + std::to_string(shape.items) + "_" + std::to_string(shape.actions) + "_"
        + std::to_string(shape.connections) + "_" + std::to_string(shape.tabStops);
}

// Kinds that every setter takes in either language.
const char *const setupValues[] = {
    "<bool>true</bool>",
    "<color alpha=\"200\"><red>10</red><green>20</green><blue>30</blue></color>",
    "<cursorShape>IBeamCursor</cursorShape>",
    "<enum>Vela::AlignLeft</enum>",
    "<font><family>Sans</family><pointsize>9</pointsize><bold>true</bold></font>",
    "<iconset theme=\"edit\"><normaloff>:/a.png</normaloff><activeon>:/b.png</activeon></iconset>",
    "<palette><active><colorrole role=\"Base\"><brush brushstyle=\"SolidPattern\"><color><red>1</red><green>2</green>"
    "<blue>3</blue></color></brush></colorrole></active></palette>",
    "<rect><x>0</x><y>0</y><width>64</width><height>48</height></rect>",
    "<set>Vela::AlignTop|Vela::AlignRight</set>",
    "<sizepolicy hsizetype=\"Expanding\" vsizetype=\"Fixed\"><horstretch>1</horstretch><verstretch>0</verstretch></sizepolicy>",
    "<size><width>20</width><height>10</height></size>",
    "<string comment=\"label\">Texte traduit \xc3\xa9t\xc3\xa9</string>",
    "<number>-42</number>",
    "<double>3.14159</double>",
    "<string notr=\"true\">plain</string>",
};

// The index into this list is written as the id modulo 5 in shapedForm, so a change in the number
// of classes has to be made there as well.
const char *const setupClasses[] = { "ZvLabel", "ZvPushButton", "ZvLineEdit", "ZvCheckBox", "ZvSpinBox" };

// Returns a widget with six properties but without its closing tag, which the caller must append.
std::string setupLeaf(int id, const char *cls)
{
    std::string out = std::string("<widget class=\"") + cls + "\" name=\"w" + std::to_string(id) + "\">";
    for (int i = 0; i < 6; ++i) {
        // The same stepping as in appendWidget, wrapped at the 15 kinds of this list: widget 2
        // starts at 14 and goes on with 0 to 4.
        const int kind = (id * 7 + i) % int(sizeof setupValues / sizeof *setupValues);
        out += "<property name=\"p" + std::to_string(i) + "\">";
        out += setupValues[kind];
        out += "</property>";
    }
    return out;
}

// Writes one chain in which each item holds the next, and takes what it uses from the caller's
// count. It stops at the wanted depth or when the count runs out, so 25 items become chains of 10,
// 10 and 5.
void appendTreeChain(std::string &out, int &items, int depth)
{
    if (depth == 0 || items == 0)
        return;
    --items;
    // The two text properties match the two columns of the tree, Name and Depth. The depth shown
    // counts down, from 10 on the outermost item to 1 on the innermost of a full chain.
    out += "<item><property name=\"text\"><string>node " + std::to_string(items) + "</string></property>"
           "<property name=\"text\"><string notr=\"true\">" + std::to_string(depth) + "</string></property>"
           "<property name=\"toolTip\"><string>tip</string></property>";
    appendTreeChain(out, items, depth - 1);
    // Closed only after the recursive call, which is what nests the items in each other instead of
    // laying them side by side.
    out += "</item>";
}

// Writes the form for a shape on first use and returns the cached path afterwards, so the
// benchmarks that compare tools on one shape all read the same file.
const std::string &shapedForm(const Shape &shape)
{
    static std::map<std::string, std::string> paths;
    std::string &path = paths[shapeKey(shape)];
    if (!path.empty())
        return path;
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\"><class>Big</class>"
                       "<widget class=\"ZvWidget\" name=\"Big\"><layout class=\"ZvVBoxLayout\" name=\"top\">";
    int id = 0;
    int itemsLeft = shape.items;
    // The trees are widgets too: one per hundred items.
    const int trees = (shape.items + 99) / 100;
    for (int t = 0; t < trees; ++t) {
        text += "<item><widget class=\"ZvTreeWidget\" name=\"w" + std::to_string(id++) + "\">"
                "<column><property name=\"text\"><string>Name</string></property></column>"
                "<column><property name=\"text\"><string>Depth</string></property></column>";
        // Ten chains of ten fill a tree with its hundred items; the second test ends the last tree
        // early when the items run out.
        for (int chain = 0; chain < 10 && itemsLeft > 0; ++chain)
            appendTreeChain(text, itemsLeft, 10);
        text += "</widget></item>";
    }
    // The trees have already used up some ids, and frames take the rest. A full frame uses ten:
    // itself, seven leaves in the grid and two in the nested box. With 1,000 widgets and no items
    // that makes 100 frames. The inner loops test the total as well, so the last frame may be
    // short but the count is not exceeded.
    while (id < shape.widgets) {
        const int frame = id++;
        text += "<item><widget class=\"ZvFrame\" name=\"w" + std::to_string(frame) + "\"><layout class=\"ZvGridLayout\" "
                "name=\"g" + std::to_string(frame) + "\">";
        for (int i = 0; i < 7 && id < shape.widgets; ++i) {
            // Two columns filled row by row: the seventh leaf, with i at 6, lands in row 3, column
            // 0. The nested box can therefore take row 4 across both columns.
            text += "<item row=\"" + std::to_string(i / 2) + "\" column=\"" + std::to_string(i % 2) + "\">";
            const int leaf = id++;
            text += setupLeaf(leaf, setupClasses[leaf % 5]) + "</widget></item>";
        }
        text += "<item row=\"4\" column=\"0\" colspan=\"2\"><layout class=\"ZvHBoxLayout\" name=\"h" + std::to_string(frame)
            + "\">";
        for (int i = 0; i < 2 && id < shape.widgets; ++i) {
            const int leaf = id++;
            text += "<item>" + setupLeaf(leaf, setupClasses[leaf % 5]) + "</widget></item>";
        }
        text += "</layout></item></layout></widget></item>";
    }
    text += "</layout>";
    // The groups are named after their first action, as in group0 and group50. The inner loop's
    // second test makes the last group shorter when the count is not a multiple of 50.
    for (int a = 0; a < shape.actions; a += 50) {
        text += "<actiongroup name=\"group" + std::to_string(a) + "\">";
        for (int i = a; i < a + 50 && i < shape.actions; ++i)
            text += "<action name=\"action" + std::to_string(i) + "\"><property name=\"text\"><string>Action "
                + std::to_string(i) + "</string></property><property name=\"checkable\"><bool>true</bool></property></action>";
        text += "</actiongroup>";
    }
    // Closes the outer widget. The actions had to come before this tag, while the tab stops and
    // connections are children of the ui element and come after it.
    text += "</widget>";
    if (shape.tabStops > 0) {
        text += "<tabstops>";
        // The names wrap around the widgets, so 50,000 stops on 1,000 widgets list each name 50
        // times. Taking at least 1 as divisor avoids a division by zero in a shape without
        // widgets.
        for (int i = 0; i < shape.tabStops; ++i)
            text += "<tabstop>w" + std::to_string(i % std::max(1, shape.widgets)) + "</tabstop>";
        text += "</tabstops>";
    }
    if (shape.connections > 0) {
        text += "<connections>";
        for (int i = 0; i < shape.connections; ++i) {
            // Every fourth connection starts from an action when there are any; the test for a
            // positive count also guards the modulo below. Connection 4 goes from action4 to w31
            // and connection 5 from w5 to w38, given enough of both.
            const bool action = shape.actions > 0 && i % 4 == 0;
            const std::string sender = action ? "action" + std::to_string(i % shape.actions)
                                              : "w" + std::to_string(i % std::max(1, shape.widgets));
            // Signal and slot are chosen by the same flag, so that their arguments agree:
            // toggled(bool) goes with setEnabled(bool), and destroyed() with update().
            text += "<connection><sender>" + sender + "</sender><signal>" + (action ? "toggled(bool)" : "destroyed()")
                + "</signal><receiver>w" + std::to_string((i * 7 + 3) % std::max(1, shape.widgets))
                + "</receiver><slot>" + (action ? "setEnabled(bool)" : "update()") + "</slot></connection>";
        }
        text += "</connections>";
    }
    text += "</ui>\n";
    const std::string dir = makerun::makeTempDir("formgen_shaped");
    // The form and its stylesheet have the same file names for every shape, so a separate
    // directory for each is what keeps them apart.
    path = dir + "/form.ui";
    if (FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    writeIdentityStylesheet(dir);
    return path;
}

// The list is filled by main before the benchmarks run, and a benchmark is given only an index
// into it. That index becomes part of the benchmark's name, so main's lookups depend on the order
// of the entries.
std::vector<Shape> &shapes()
{
    static std::vector<Shape> list;
    return list;
}

const Shape &shapeOf(const benchmark::State &state)
{
    // The bounds-checked access turns a wrong index into an exception instead of a read past the
    // end.
    return shapes().at(size_t(state.range(0)));
}

void shapedFormgen(benchmark::State &state)
{
    const std::string &form = shapedForm(shapeOf(state));
    // The second argument chooses the language, 0 for C++ and 1 for Python. The two outputs have
    // different endings, so they don't overwrite each other beside the form.
    const bool python = state.range(1) != 0;
    if (python)
        makerun::runEach(state, FORMGEN_PROGRAM, { "formgen", "-g", "python", "-o", form + ".py", form });
    else
        makerun::runEach(state, FORMGEN_PROGRAM, { "formgen", "-o", form + ".h", form });
    state.counters["widgets_per_s"] =
        benchmark::Counter(double(shapeOf(state).widgets), benchmark::Counter::kIsIterationInvariantRate);
}

void shapedXsltproc(benchmark::State &state)
{
    const std::string &form = shapedForm(shapeOf(state));
    makerun::runEach(state, "xsltproc", { "xsltproc", form.substr(0, form.rfind('/')) + "/identity.xsl", form });
}

void shapedXmllint(benchmark::State &state)
{
    makerun::runEach(state, "xmllint", { "xmllint", "--noout", shapedForm(shapeOf(state)) });
}

void shapedElementTree(benchmark::State &state)
{
    makerun::runEach(state, "python3", { "python3", "-c", "import sys, xml.etree.ElementTree as t; t.parse(sys.argv[1])",
                                         shapedForm(shapeOf(state)) });
}

// In the same order as the counts in countOf, since one index is used for both when the results
// are printed.
const char *const shapeNames[] = { "items", "actions", "connections", "tab stops" };

// Lets main go through the four counts by number and also assign to them. The reference returned
// is to the field in the caller's shape, not to the local array, so it lives as long as that
// shape. The index must be 0 to 3; it is not checked.
int &countOf(Shape &shape, int which)
{
    int *counts[] = { &shape.items, &shape.actions, &shape.connections, &shape.tabStops };
    return *counts[which];
}

} // namespace

int main(int argc, char **argv)
{
    // Set before anything is read, so that hashing in this process starts from the same seed in
    // every run.
    zvSetGlobalZvHashSeed(0);
    // The library adds the argument and the clock to the name, giving "read [ours]/0/real_time";
    // the lookups further down spell out these full names. Real time matters most where programs
    // are launched, because a child's work is not in this process's CPU time.
    benchmark::RegisterBenchmark("read [ours]", readRecords)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("read and free [ours]", readRecords)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("tokens [ours]", readTokens)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("read [xmlTextReader]", libxml2TextReader)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("read [xmlReadMemory]", libxml2Tree)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("write [ours]", writeRecords)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("write [xmlTextWriter]", libxml2TextWriter)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("roundtrip [formroundtrip]", roundTripProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("roundtrip [xsltproc]", xsltprocIdentity)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (int widgets : widgetCounts) {
        benchmark::RegisterBenchmark("formgen -o", formgenOutput)->Arg(widgets)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("formgen -d", formgenDependencies)->Arg(widgets)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("xmllint --noout", xmllintNoout)->Arg(widgets)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    benchmark::RegisterBenchmark("minimal [formgen]", formgenMinimal)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("minimal [xmllint]", xmllintMinimal)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("classes [formgen]", formgenClasses)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("classes [xsltproc]", xsltprocClasses)->Unit(benchmark::kMillisecond)->UseRealTime();
    // The one benchmark here registered without real time, so its name gets no real_time suffix;
    // it is in none of the tables below.
    benchmark::RegisterBenchmark("class table maps", classTableMaps)->Unit(benchmark::kMicrosecond);
    // The setup body at three sizes and the full form; then each count at
    // half and all on the smallest form, so that the count's own time shows.
    const Shape full = { 50000, 20000, 5000, 10000, 50000 };
    // These take indexes 0 to 2 in the list and the full form index 3. The table and the linearity
    // check below both count on these positions.
    for (int widgets : { 1000, 10000, 50000 })
        shapes().push_back({ widgets, 0, 0, 0, 0 });
    shapes().push_back(full);
    for (int which = 0; which < 4; ++which) {
        for (int part : { 1, 2 }) {
            // A copy of the smallest form, 1,000 widgets and nothing else, and not a reference,
            // because push_back may move the list's elements.
            Shape shape = shapes().front();
            Shape counts = full;
            // Multiplies before halving: for the items, part 1 gives 10,000 and part 2 the full
            // 20,000. The half form of count number which lands at index 4 + 2 * which and the
            // whole one right after it, so connections are at 8 and 9.
            countOf(shape, which) = part * countOf(counts, which) / 2;
            shapes().push_back(shape);
        }
    }
    for (size_t i = 0; i < shapes().size(); ++i) {
        // The first four shapes are run in both languages and against the reference tools. The
        // eight after them serve only the linearity check, which needs just the C++ runs.
        const bool sized = i <= 3;
        // The machine is shared: the median of three stands for each.
        benchmark::RegisterBenchmark("shaped [formgen]", shapedFormgen)->Args({ int(i), 0 })->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
        if (!sized)
            continue;
        benchmark::RegisterBenchmark("shaped [formgen]", shapedFormgen)->Args({ int(i), 1 })->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("shaped [xsltproc]", shapedXsltproc)->Arg(int(i))->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("shaped [xmllint]", shapedXmllint)->Arg(int(i))->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("shaped [ElementTree]", shapedElementTree)->Arg(int(i))->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    // On failure the program ends here with a non-zero status and prints none of the tables.
    if (!benchpairs::runBenchmarks(argc, argv, reporter))
        return 1;
    const double megabytes = double(form().size()) / (1024.0 * 1024.0);
    std::printf("\nform: %.1f MB\n", megabytes);
    // The label comes first, then our benchmark and the reference it is divided by. The names must
    // equal the registered ones to the letter, with argument and clock suffix.
    const benchpairs::NamedPair pairs[] = {
        { "read vs xmlTextReader", "read [ours]/0/real_time", "read [xmlTextReader]/real_time" },
        { "read+free vs xmlTextReader", "read and free [ours]/1/real_time", "read [xmlTextReader]/real_time" },
        { "tokens only vs xmlTextReader", "tokens [ours]/real_time", "read [xmlTextReader]/real_time" },
        { "read vs xmlReadMemory", "read [ours]/0/real_time", "read [xmlReadMemory]/real_time" },
        { "write vs xmlTextWriter", "write [ours]/real_time", "write [xmlTextWriter]/real_time" },
        { "formroundtrip vs xsltproc", "roundtrip [formroundtrip]/real_time", "roundtrip [xsltproc]/real_time" },
        { "minimal form vs xmllint", "minimal [formgen]/real_time", "minimal [xmllint]/real_time" },
        { "500 classes vs xsltproc", "classes [formgen]/real_time", "classes [xsltproc]/real_time" },
    };
    const benchpairs::PairTable table{ .labelTitle = "pair (ours / reference)", .labelWidth = 30,
                                       .referenceTitle = "ref (ns)", .timeWidth = 16, .decimals = 0, .ratioWidth = 7 };
    benchpairs::printPairs(reporter, table, pairs);
    // A benchmark that was not run, for instance because of a filter on the command line, has no
    // result and gets no line. The rate uses the form's size for reading and writing alike: 50 MB
    // in 500,000,000 ns prints as 100 MB/s.
    for (const char *name : { "read [ours]/0", "tokens [ours]", "read [xmlTextReader]", "write [ours]", "write [xmlTextWriter]",
                              "roundtrip [formroundtrip]", "roundtrip [xsltproc]" }) {
        if (const double *ns = reporter.find(std::string(name) + "/real_time"))
            std::printf("%-28s %8.1f MB/s\n", name, megabytes / (*ns / 1e9));
    }
    std::printf("\n%-12s %8s %14s %14s %14s %8s %8s %16s\n", "form", "widgets", "formgen -o ns", "formgen -d ns",
                "xmllint ns", "-o/lint", "-d/lint", "widgets/s (-o)");
    for (int widgets : widgetCounts) {
        const std::string suffix = "/" + std::to_string(widgets) + "/real_time";
        const double *output = reporter.find("formgen -o" + suffix);
        const double *dependencies = reporter.find("formgen -d" + suffix);
        const double *lint = reporter.find("xmllint --noout" + suffix);
        // A row needs all three times for its ratios, so it is left out when one is missing.
        if (!output || !dependencies || !lint)
            continue;
        std::printf("%-12s %8d %14.0f %14.0f %14.0f %8.2f %8.2f %16.0f\n", "generated", widgets, *output, *dependencies,
                    *lint, *output / *lint, *dependencies / *lint, widgets / (*output / 1e9));
    }
    // Repetitions add their count to the benchmark's name, so this text has to change along with
    // the Repetitions(3) calls above.
    const std::string repeated = "/repeats:3/real_time";
    std::printf("\n%-34s %12s %12s %12s %12s %12s %7s %7s %14s\n", "form (widgets/items/actions/conn/tabs)", "C++ ms",
                "Python ms", "xsltproc ms", "xmllint ms", "ETree ms", "C++/xs", "Py/xs", "widgets/s C++");
    // Stops at index 3, the last shape that was registered with Python and the reference tools.
    for (size_t i = 0; i <= 3 && i < shapes().size(); ++i) {
        const std::string index = "/" + std::to_string(i);
        const double *cpp = reporter.find("shaped [formgen]" + index + "/0" + repeated);
        const double *python = reporter.find("shaped [formgen]" + index + "/1" + repeated);
        const double *xslt = reporter.find("shaped [xsltproc]" + index + repeated);
        const double *lint = reporter.find("shaped [xmllint]" + index + repeated);
        const double *tree = reporter.find("shaped [ElementTree]" + index + repeated);
        if (!cpp || !python || !xslt || !lint || !tree)
            continue;
        const Shape &shape = shapes().at(i);
        std::printf("%-34s %12.1f %12.1f %12.1f %12.1f %12.1f %7.2f %7.2f %14.0f\n", shapeKey(shape).c_str(), *cpp / 1e6,
                    *python / 1e6, *xslt / 1e6, *lint / 1e6, *tree / 1e6, *cpp / *xslt, *python / *xslt,
                    shape.widgets / (*cpp / 1e9));
    }
    // Linear in a count: on the 1,000-widget form, the time all of it adds
    // is twice what half adds.
    const double *none = reporter.find("shaped [formgen]/0/0" + repeated);
    // Without the time of the bare 1,000-widget form there is nothing to subtract, so the whole
    // check is skipped.
    for (int which = 0; which < 4 && none; ++which) {
        const double *half = reporter.find("shaped [formgen]/" + std::to_string(4 + 2 * which) + "/0" + repeated);
        const double *all = reporter.find("shaped [formgen]/" + std::to_string(5 + 2 * which) + "/0" + repeated);
        if (!half || !all)
            continue;
        Shape shape = shapes().at(size_t(5 + 2 * which));
        // Subtracting the bare form leaves the time that the count itself adds. With 10 ms for
        // none, 15 for half and 20 for all, the quotient is 10 / 5 = 2; a cost growing with the
        // square of the count would come near 4.
        std::printf("%-12s %6d: none %8.1f ms  half %8.1f ms  all %8.1f ms  (all-none)/(half-none) %5.2f (linear: 2)\n",
                    shapeNames[which], countOf(shape, which), *none / 1e6, *half / 1e6, *all / 1e6,
                    (*all - *none) / (*half - *none));
    }
    benchmark::Shutdown();
    return 0;
}
