// The reader's accept/reject decisions against xmllint's streaming parser on
// generated documents: well-formed ones and one-byte mutations of them, in
// UTF-8 and in UTF-16 with a byte-order mark.
#include "serialization/zvxmlstreamreader.h"

#include "io/zvbuffer.h"
#include "paceddevice.h"
#include "xmltrace.h"
#include "text/zvbytearray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// All choices come from one seeded generator, so a seed fixes the whole run of documents. mutate()
// draws from the same sequence through below(), which is why below() is public. Adding or removing
// a single draw anywhere changes each document that follows in the tests sharing that generator.
class DocumentGenerator
{
public:
    // With a subset, documents carry an internal subset whose entities the
    // texts and attribute values refer to.
    explicit DocumentGenerator(unsigned seed, bool subset = false) : m_random(seed), m_subset(subset) {}

    // The pieces follow the order XML demands: the declaration can only stand at the very start,
    // the DOCTYPE must precede the root, and there is exactly one root. misc() may fill the gaps
    // on either side.
    std::string document()
    {
        std::string out;
        if (chance(2))
            out += pick({ "<?xml version='1.0'?>", "<?xml version=\"1.0\" standalone='yes'?>",
                          "<?xml version='1.0' encoding='UTF-8'?>" });
        misc(out);
        if (m_subset)
            internalSubset(out);
        element(out, 0, true);
        misc(out);
        return out;
    }

    // n must be above zero, since it is the divisor. The modulo is taken on unsigned values, so
    // the result lies in 0 to n-1. chance(4) is therefore true about one time in four, and pick()
    // needs a list with at least one item.
    int below(int n) { return int(m_random() % unsigned(n)); }
    bool chance(int n) { return below(n) == 0; }
    const char *pick(std::initializer_list<const char *> items) { return items.begin()[below(int(items.size()))]; }

private:
    // Emits one to eight declarations, drawn with repetition and in random order. A declaration
    // may thus appear twice, after something that needed it, or not at all, so a reference in the
    // body may have nothing behind it. The comparisons need only the same outcome from both sides.
    void internalSubset(std::string &out)
    {
        out += "<!DOCTYPE a [";
        for (int i = below(8); i >= 0; --i) {
            // When both declarations of t are drawn, XML binds the first one. Entity q exists only
            // once %p; has been expanded, because its declaration is the value of p. In c, &#38;
            // is resolved at the declaration and leaves &#60;, which becomes a "<" that is data
            // and not markup when c is used.
            out += pick({ "<!ENTITY t 'text'>", "<!ENTITY m '<b>in</b>'>", "<!ENTITY n '&t;&t;'>",
                          "<!ENTITY c '&#38;#60;'>", "<!ENTITY t 'second'>", "<!ENTITY x SYSTEM 'x.xml'>",
                          "<!ENTITY % p '<!ENTITY q \"pe\">'>", "%p;", "<!ENTITY u SYSTEM 'u' NDATA g>",
                          "<!ATTLIST a x CDATA 'dx' y NMTOKENS ' 1  2 '>", "<!ATTLIST b z CDATA #IMPLIED>",
                          "<!ATTLIST a x CDATA 'again'>", "<!ELEMENT a (#PCDATA|b)*>", "<!ELEMENT b ANY>",
                          "<!ELEMENT k (a,(b|c1)?)+>", "<!NOTATION g SYSTEM 'g'>", "<!NOTATION h PUBLIC '-//H'>",
                          "<!-- d -->", "<?dp x?>", "\n", " " });
        }
        out += pick({ "]>", "]\n>", " ]>" });
    }

    // Adds zero to two pieces, each of a kind XML allows outside the root element, so it can be
    // called both before and after the root.
    void misc(std::string &out)
    {
        for (int i = below(3); i > 0; --i)
            out += pick({ "\n", " ", "<!-- note -->", "<?pi some data?>", "<?empty?>", "\r\n" });
    }

    // Joins one to eight pieces. They are drawn independently and can combine into something new:
    // "]", "]" and ">" in a row make "]]>", which XML forbids in character data.
    std::string text()
    {
        std::string t;
        for (int i = below(8); i >= 0; --i)
            t += pick({ "a", "b c", "1", " ", "\n", "\t", "\r\n", "&amp;", "&lt;", "&gt;", "&quot;", "&apos;",
                        "&#65;", "&#x263A;", ">", "]", "'", "\"", "=", "/", "\xc3\xa9" });
        // The entity reference comes last in the run of text. &m; brings in a whole element, &x;
        // names an external entity, and &q; depends on %p; having been expanded before it.
        if (m_subset && chance(2))
            t += pick({ "&t;", "&m;", "&n;", "&c;", "&q;", "&x;" });
        return t;
    }

    // Recurses for child elements and appends to the shared string. Only the root binds the
    // prefixes p and q, which is enough for p:i, q:j, p:x and q:y at any depth below it.
    void element(std::string &out, int depth, bool root)
    {
        const std::string name = pick({ "a", "b", "c1", "d-e", "f.g", "_h", "p:i", "q:j", "k" });
        out += "<" + name;
        // A repeated attribute name in one tag is a well-formedness error, so names already
        // written are remembered. A repeat uses up its turn: drawing x, y, x gives two attributes,
        // not three.
        std::vector<std::string> used;
        if (root)
            out += " xmlns:p='urn:p' xmlns:q=\"urn:q\"";
        for (int i = below(4); i > 0; --i) {
            const std::string attribute = pick({ "x", "y", "p:x", "q:y", "z", "xmlns", "xml:lang" });
            bool seen = false;
            for (const std::string &u : used)
                seen = seen || u == attribute;
            if (seen)
                continue;
            used.push_back(attribute);
            // Either quote will do because no piece a value is built from contains a literal quote
            // character.
            const char quote = chance(2) ? '\'' : '"';
            std::string value;
            if (attribute == "xmlns")
                value = pick({ "urn:d", "", "http://example.org/n" });
            // A namespace name is complete as picked, so xmlns gets no further pieces. For the
            // others the conditional binds looser than &&: entity references are used one time in
            // four with a subset, and without one no number is drawn for that choice.
            for (int k = attribute == "xmlns" ? 0 : below(5); k > 0; --k)
                // Not &m;: its "<" is data in an attribute value, where xmllint refuses it.
                value += m_subset && chance(4) ? pick({ "&t;", "&n;", "&c;" })
                                               : pick({ "v", " ", "\t", "\n", "&amp;", "&#x20;", ">", "1" });
            out += pick({ " ", "\n", "  " }) + attribute + pick({ "=", " = " }) + quote + value + quote;
        }
        // The depth test bounds the recursion. The root has depth 0, so elements at depth 5 are
        // always empty. Above that, about a quarter are empty by chance.
        if (depth > 4 || chance(4)) {
            out += pick({ "/>", " />" });
            return;
        }
        out += ">";
        for (int i = below(5); i > 0; --i) {
            // Text has two of the six cases and so turns up twice as often as a child, a comment
            // or a processing instruction. CDATA takes the remaining value, 5.
            switch (below(6)) {
            case 0:
            case 1:
                out += text();
                break;
            case 2:
                element(out, depth + 1, false);
                break;
            case 3:
                // These sit near the limits of comment syntax: an empty comment, and a single
                // hyphen inside one, which is allowed where a double hyphen is not.
                out += pick({ "<!-- c -->", "<!---->", "<!-- a - b -->" });
                break;
            case 4:
                out += pick({ "<?t d?>", "<?t?>", "<?t  x y ?>" });
                break;
            default:
                // In the last form the section ends at the final "]]>", so its content is a single
                // "]". A scanner that restarts after a failed match of "]]" would miss that end.
                out += pick({ "<![CDATA[ x < y ]]>", "<![CDATA[]]>", "<![CDATA[]]]>" });
                break;
            }
        }
        out += "</" + name + pick({ ">", " >" });
    }

    std::mt19937 m_random;
    bool m_subset;
};

// The document must not be empty, as its size is passed to below(); generated ones always have a
// root. A mutated document need not be malformed: the new byte may equal the old one, or a blank
// may vanish from a text. Callers must compare outcomes and not expect a refusal.
std::string mutate(DocumentGenerator &g, std::string doc)
{
    const char *const bytes = "<>&;'\"=/!?-[]a0 \n:#x";
    const size_t at = size_t(g.below(int(doc.size())));
    // 20 is the number of characters in the list above and has to change along with it. The byte
    // is drawn for a deletion too, so each mutation uses the same three draws.
    const char c = bytes[g.below(20)];
    switch (g.below(3)) {
    case 0:
        doc[at] = c;
        break;
    case 1:
        doc.erase(at, 1);
        break;
    default:
        doc.insert(at, 1, c);
        break;
    }
    return doc;
}

// UTF-16LE with a byte-order mark; the text is UTF-8 with at most two-byte forms.
std::string toUtf16(const std::string &utf8)
{
    // Each UTF-16 unit is written low byte first, to match the mark ff fe. For example \xc3\xa9
    // decodes to U+00E9 and is written as e9 00.
    const ZvString s = ZvString::fromUtf8(utf8.data(), int(utf8.size()));
    std::string out("\xff\xfe", 2);
    for (int i = 0; i < s.size(); ++i) {
        out += char(s.at(i).unicode() & 0xff);
        out += char(s.at(i).unicode() >> 8);
    }
    return out;
}

// Reads to the first error or to the end of the document; the tokens themselves do not matter. The
// reader is given a device over the raw bytes instead of a decoded string, so a byte-order mark
// and a declared encoding take part in the decision. The device points at the array, so the array
// is declared first and destroyed last.
bool readerAccepts(const std::string &bytes)
{
    ZvByteArray array(bytes.data(), int(bytes.size()));
    ZvBuffer buffer(&array);
    buffer.open(ZvIODevice::ReadOnly);
    ZvXmlStreamReader reader(&buffer);
    for (;;) {
        const ZvXmlStreamReader::TokenType t = reader.readNext();
        if (t == ZvXmlStreamReader::TokenInvalid)
            return false;
        if (t == ZvXmlStreamReader::TokenDocumentEnd)
            return true;
    }
}

// Documents on which the two are known to differ: a declaration of another
// version, or a declaration that lost its place or its shape; a DOCTYPE named
// by a colon alone.
bool knownDifference(const std::string &doc)
{
    // A bare colon as the DOCTYPE name: the name scan gives a lone colon back.
    if (doc.find("<!DOCTYPE :") != std::string::npos)
        return true;
    const size_t declaration = doc.find("<?xml");
    if (declaration == std::string::npos)
        return false;
    // Both quote styles are looked for because the generator writes both. If a mutation turns 1.0
    // into 1.a, neither is found and the document is skipped; damage elsewhere in the declaration,
    // with the version intact, is still compared.
    return doc.find("version='1.0'") == std::string::npos && doc.find("version=\"1.0\"") == std::string::npos;
}

std::string wholeTrace(const std::string &bytes)
{
    ZvByteArray array(bytes.data(), int(bytes.size()));
    ZvBuffer buffer(&array);
    buffer.open(ZvIODevice::ReadOnly);
    ZvXmlStreamReader reader(&buffer);
    return xmltrace::trace(reader);
}

// One byte per read with "nothing yet" between reads: every premature end is
// read again, also after the root, so the trace is the one read whole.
void checkOneByteAtATime(DocumentGenerator &generator)
{
    // Documents with an odd index are mutated, so error traces are compared as well as complete
    // ones.
    for (int i = 0; i < 600; ++i) {
        std::string doc = generator.document();
        if (i % 2)
            doc = mutate(generator, doc);
        const std::string whole = wholeTrace(doc);
        bool ready = false;
        // The callback flips the flag and returns it, giving 1, 0, 1, 0 and so on. The flag is
        // declared inside the loop, so each document starts with a 1, and before the device, whose
        // callback refers to it.
        PacedDevice device(doc, [&ready] { return size_t(ready = !ready); });
        device.open(ZvIODevice::ReadOnly | ZvIODevice::Unbuffered);
        ZvXmlStreamReader reader(&device);
        const std::string paced = xmltrace::trace(reader, 1L << 30);
        // Mutations can lead here: the one non-ASCII character the generator writes is the pair
        // \xc3\xa9, and removing, replacing or separating its bytes leaves invalid UTF-8.
        if (whole.find("incorrectly encoded") != std::string::npos)
            continue; // found at the first read of the whole buffer, later byte by byte
        EXPECT_EQ(paced, whole) << doc;
    }
}

TEST(ZvXmlStreamReaderCrossCheck, OneByteAtATimeOnGeneratedDocuments)
{
    DocumentGenerator generator(7);
    checkOneByteAtATime(generator);
}

// With a subset, the input can also run dry inside a declaration or an entity reference, so
// reading on from those points is covered too.
TEST(ZvXmlStreamReaderCrossCheck, OneByteAtATimeWithInternalSubsets)
{
    DocumentGenerator generator(8, true);
    checkOneByteAtATime(generator);
}

// Well-formed documents whose internal subset declares text and element
// entities and CDATA attributes with defaults; for the expanded texts and
// attributes against python3's xml.sax.
class EntityDocumentGenerator
{
public:
    // Unlike DocumentGenerator, this one writes only references that are sure to resolve, because
    // the six entities they name are declared in every document.
    explicit EntityDocumentGenerator(unsigned seed) : m_random(seed) {}

    std::string document()
    {
        // n expands through t and s to "text[ two  spaces", a tab, "and tab ]&". In l, &#10;
        // becomes a real line feed at the declaration: in element text it stays one, while in an
        // attribute value reached through &l; it is normalised to a space.
        std::string out = "<!DOCTYPE r [\n<!ENTITY t 'text'>\n<!ENTITY s \" two  spaces\tand tab \">\n"
                          "<!ENTITY l 'line&#10;feed'>\n<!ENTITY n '&t;[&s;]&amp;'>\n"
                          "<!ENTITY m '<b k=\"&t;\">in &n;</b>&lt;'>\n<!ENTITY c '&#38;#60;'>\n";
        // Up to three extra declarations follow the entities, because a default value may only
        // refer to entities declared before it. The first declaration wins: 'ignored' never
        // replaces 'text', and 'second' counts only if drawn ahead of the spaced default.
        for (int i = below(4); i > 0; --i)
            out += pick({ "<!ATTLIST r d CDATA 'r-default'>\n", "<!ATTLIST b k CDATA 'k&s;' o CDATA #IMPLIED>\n",
                          "<!ATTLIST e d CDATA '  spaced  &l; '>\n", "<!ATTLIST e d CDATA 'second'>\n",
                          "<!ENTITY t 'ignored'>\n" });
        out += "]>\n";
        element(out, "r", 0);
        return out;
    }

private:
    int below(int n) { return int(m_random() % unsigned(n)); }
    const char *pick(std::initializer_list<const char *> items) { return items.begin()[below(int(items.size()))]; }

    // Children are added only while depth is below 4, which ends the recursion. At depth 4 a draw
    // of 0 falls through to the last branch and adds text or a reference instead.
    void element(std::string &out, const char *name, int depth)
    {
        out += std::string("<") + name;
        if (below(2))
            out += std::string(" a='") + pick({ "&t;", "x &s; y", "&l;", "&n;&c;", "plain", "" }) + "'";
        // Given in about a third of the tags. In the others an r or e element shows the default of
        // d if one was declared, so explicit and defaulted values are both compared.
        if (below(3) == 0)
            out += std::string(" d=\"") + pick({ "&t;", "given" }) + "\"";
        out += ">";
        for (int i = below(6); i > 0; --i) {
            const int kind = below(5);
            if (kind == 0 && depth < 4)
                element(out, pick({ "e", "b", "r" }), depth + 1);
            else if (kind == 1)
                out += pick({ "&m;", "<!-- c -->", "<![CDATA[&t;]]>" });
            else
                out += pick({ "&t;", "&s;", "&l;", "&n;", "&c;", "words", " ", "\n", "&#65;" });
        }
        out += std::string("</") + name + ">";
    }

    std::mt19937 m_random;
};

// Matches python's unicode_escape only for what EntityDocumentGenerator can produce: ASCII text
// without carriage returns. Anything above 0xff would lose its high byte in the cast;
// pythonEscaped() covers the wider range.
std::string escapedForSax(ZvStringRef text)
{
    std::string out;
    for (int i = 0; i < text.size(); ++i) {
        const ushort c = text.at(i).unicode();
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else
            out += char(c);
    }
    return out;
}

// The events in the form the python script below prints: S name attributes
// (sorted), T text (joined between element events), E name.
std::string saxEvents(const std::string &bytes)
{
    ZvXmlStreamReader reader(ZvString::fromUtf8(bytes.data(), int(bytes.size())));
    std::string out, text;
    // Only element events end a run of text. Comments and other tokens leave it open, so
    // "words<!-- c -->text" gives the single line "T wordstext" however many tokens the reader
    // splits it into.
    auto flush = [&] {
        if (!text.empty())
            out += "T " + text + "\n";
        text.clear();
    };
    for (;;) {
        switch (reader.readNext()) {
        case ZvXmlStreamReader::TokenInvalid:
            // Events gathered so far are dropped, as in the script, which prints nothing but ERROR
            // when parsing fails.
            return "ERROR\n";
        case ZvXmlStreamReader::TokenDocumentEnd:
            return out;
        case ZvXmlStreamReader::TokenCharacters:
            text += escapedForSax(reader.text());
            break;
        case ZvXmlStreamReader::TokenElementStart: {
            flush();
            std::vector<std::string> attributes;
            // Defaults from the subset are expected in this list too. Both sides sort the joined
            // name=value strings, so the order in which a parser reports attributes has no
            // influence.
            for (const ZvXmlStreamAttribute &a : reader.attributes())
                attributes.push_back(xmltrace::plain(a.qualifiedName()) + "=" + escapedForSax(a.value()));
            std::sort(attributes.begin(), attributes.end());
            out += "S " + xmltrace::plain(reader.qualifiedName());
            for (const std::string &a : attributes)
                out += " " + a;
            out += "\n";
            break;
        }
        case ZvXmlStreamReader::TokenElementEnd:
            flush();
            out += "E " + xmltrace::plain(reader.qualifiedName()) + "\n";
            break;
        default:
            break;
        }
    }
}

// One python process handles all files and ends each result with a separator line, after an error
// too, so results can be matched to documents by position. Line feeds in the data are escaped,
// which keeps each event on one line.
const char SaxScript[] = R"(import sys, xml.sax
class H(xml.sax.ContentHandler):
    def __init__(s): s.out = []; s.text = ''
    def flush(s):
        if s.text: s.out.append('T ' + s.text.encode('unicode_escape').decode())
        s.text = ''
    def startElement(s, name, attrs):
        s.flush()
        s.out.append(' '.join(['S ' + name] + sorted('%s=%s' % (k, attrs[k].encode('unicode_escape').decode()) for k in attrs.keys())))
    def endElement(s, name): s.flush(); s.out.append('E ' + name)
    def characters(s, c): s.text += c
for f in sys.argv[1:]:
    h = H()
    try:
        xml.sax.parse(f, h)
        h.flush()
        sys.stdout.write(''.join(l + '\n' for l in h.out))
    except Exception:
        sys.stdout.write('ERROR\n')
    sys.stdout.write('=====\n')
)";

TEST(ZvXmlStreamReaderCrossCheck, ExpandedTextAndAttributesAsXmlSax)
{
    const char *const python = "/usr/bin/python3";
    if (access(python, X_OK) != 0)
        GTEST_SKIP() << "no " << python;
    char dirTemplate[] = "/tmp/zvxmlsaxXXXXXX";
    // mkdtemp writes the unique name over the six X characters, so the template has to be a
    // writable array.
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::string dir = dirTemplate;
    std::ofstream(dir + "/events.py") << SaxScript;

    EntityDocumentGenerator generator(1234);
    std::vector<std::string> documents, files;
    std::string command = std::string(python) + " " + dir + "/events.py";
    for (int i = 0; i < 300; ++i) {
        documents.push_back(generator.document());
        files.push_back(dir + "/e" + std::to_string(i) + ".xml");
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before python is started.
        std::ofstream(files.back(), std::ios::binary) << documents.back();
        command += " " + files.back();
    }
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    size_t n;
    // The pipe is read to its end before pclose; python would block on a full pipe if nobody
    // drained it. If the script stops early, the missing separators show up in the loop below.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    pclose(pipe);

    size_t at = 0;
    for (size_t i = 0; i < documents.size(); ++i) {
        const size_t end = output.find("=====\n", at);
        ASSERT_NE(end, std::string::npos) << "python3 gave " << i << " results";
        const std::string expected = output.substr(at, end - at);
        // Steps over the separator, which is six characters long with its line feed.
        at = end + 6;
        // These documents are meant to be well-formed. Without this check, python and the reader
        // both failing would compare equal and pass.
        EXPECT_NE(expected, "ERROR\n") << documents[i];
        EXPECT_EQ(saxEvents(documents[i]), expected) << documents[i];
        // HasFailure covers the whole test so far, so the first failing document and those after
        // it stay on disk for inspection. The directory is removed last, as rmdir needs it empty.
        if (!::testing::Test::HasFailure())
            std::remove(files[i].c_str());
    }
    if (!::testing::Test::HasFailure()) {
        std::remove((dir + "/events.py").c_str());
        rmdir(dir.c_str());
    }
}

// Targeted documents against python3's expat: names of every kind, system
// literals, the normalisation of declared attribute values and byte-order
// marks with a declared encoding. Both accept or both refuse, and what both
// accept reads the same (elements, attributes, text).
std::vector<std::string> targetedDocuments()
{
    // The document with a NUL byte is given its length, 12, because a plain literal would end at
    // the NUL. Literals such as "\xc3\xa9" "b='x'" are split because the b would otherwise be read
    // as another hex digit. As an example of normalisation, '  u  ' becomes "u" for the NMTOKEN
    // attribute b but keeps its blanks for the CDATA attribute c.
    return {
        // Names.
        "<a b$=\"1\"/>", std::string("<a b\0c=\"1\"/>", 12), "<a><?b$?></a>", "<a><?b$ d?></a>",
        "<!DOCTYPE a$><a/>", "<!DOCTYPE a [<!ELEMENT b$ ANY>]><a/>", "<!DOCTYPE a [<!ELEMENT b (c$)>]><a/>",
        "<!DOCTYPE a [<!ATTLIST a b$ CDATA #IMPLIED>]><a/>", "<!DOCTYPE a [<!ATTLIST a$ b CDATA #IMPLIED>]><a/>",
        "<!DOCTYPE a [<!ENTITY e$ 'x'>]><a/>", "<!DOCTYPE a [<!ENTITY % e$ 'x'>]><a/>",
        "<!DOCTYPE a [<!NOTATION n$ SYSTEM 'x'>]><a/>", "<!DOCTYPE a [<!ENTITY e SYSTEM 'x' NDATA n$>]><a/>",
        "<a b.c-d_e=\"1\" _f='2' g1='3'><?t1.x-y?></a>", "<a\xc3\xa9" " \xc3\xa9" "b='x'/>", "<a \xc2\xb7" "b='x'/>",
        "<!DOCTYPE a [<!ELEMENT a ANY><!ATTLIST a b.c CDATA 'd'><!ENTITY e.f 'g'><!NOTATION n-1 SYSTEM 'n'>]>"
        "<a>&e.f;</a>",
        // System literals.
        "<!DOCTYPE a SYSTEM \"http://h/a.dtd?x=1&y=2\"><a/>", "<!DOCTYPE a SYSTEM 'a<b\"c'><a/>",
        "<!DOCTYPE a PUBLIC 'p' \"a<b'c\"><a/>", "<!DOCTYPE a [<!ENTITY e SYSTEM '&x\"'>]><a/>",
        "<!DOCTYPE a [<!ENTITY e PUBLIC 'q' \"<&>\">]><a/>", "<!DOCTYPE a [<!NOTATION n SYSTEM 'n&'>]><a/>",
        "<!DOCTYPE a [<!NOTATION m PUBLIC 'm' 'm<'>]><a/>", "<!DOCTYPE a SYSTEM ''><a/>",
        "<!DOCTYPE a SYSTEM 'x\ty\r\nz'><a/>", "<!DOCTYPE a PUBLIC 'p&' 'x'><a/>", "<a b=\"<\"/>",
        "<a b='&'/>", "<?xml version='1.0' encoding='a&b'?><a/>",
        // Normalisation of declared attribute values.
        "<!DOCTYPE a [<!ATTLIST a b NMTOKENS #IMPLIED>]><a b=' x&#160;y&#9;z&#x3000;w  q '/>",
        "<!DOCTYPE a [<!ATTLIST a b NMTOKEN #IMPLIED c CDATA #IMPLIED>]><a b='  u  ' c='  u  '/>",
        "<!DOCTYPE a [<!ATTLIST a b ID #IMPLIED>]><a b='&#10;x&#13;'/>",
        "<!DOCTYPE a [<!ATTLIST a b (x|y) #IMPLIED>]><a b='\tx\n'/>",
        "<!DOCTYPE a [<!ATTLIST a b CDATA #IMPLIED>]><a b='\tx\r\n y&#9;'/>",
        // Byte-order marks and declared encodings.
        "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xe9</a>",
        "\xef\xbb\xbf<?xml version='1.0' encoding='UTF-8'?><a>\xc3\xa9</a>",
        "\xef\xbb\xbf<?xml version='1.0'?><a b='\xc3\xa9'>\xc3\xa9</a>", "\xef\xbb\xbf<a>x</a>",
        "<?xml version='1.0' encoding='ISO-8859-1'?><a b='\xe9'>\xe9</a>",
        toUtf16("<?xml version='1.0' encoding='UTF-16'?><a>\xc3\xa9</a>"),
    };
}

// What python3's expat script below prints for a document: S name with its
// attributes (sorted), T text (joined between element events), E name,
// escaped as python's unicode_escape does.
std::string pythonEscaped(ZvStringRef text)
{
    std::string out;
    for (int i = 0; i < text.size(); ++i) {
        uint c = text.at(i).unicode();
        if (ZvChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            c = ZvChar::surrogateToUcs4(ushort(c), text.at(++i).unicode());
        char buf[16];
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c >= 0x20 && c < 0x7f)
            out += char(c);
        else {
            std::snprintf(buf, sizeof buf, c < 0x100 ? "\\x%02x" : c < 0x10000 ? "\\u%04x" : "\\U%08x", c);
            out += buf;
        }
    }
    return out;
}

// Builds the same lines as saxEvents(), but from raw bytes through a device, because the targeted
// documents include byte-order marks and declared encodings that must be decoded by the reader.
std::string readerEvents(const std::string &bytes)
{
    ZvByteArray array(bytes.data(), int(bytes.size()));
    ZvBuffer buffer(&array);
    buffer.open(ZvIODevice::ReadOnly);
    ZvXmlStreamReader reader(&buffer);
    std::string out, text;
    auto flush = [&] {
        if (!text.empty())
            out += "T " + text + "\n";
        text.clear();
    };
    for (;;) {
        switch (reader.readNext()) {
        case ZvXmlStreamReader::TokenInvalid:
            return "ERROR\n";
        case ZvXmlStreamReader::TokenDocumentEnd:
            flush();
            return out;
        case ZvXmlStreamReader::TokenCharacters:
            text += pythonEscaped(reader.text());
            break;
        case ZvXmlStreamReader::TokenElementStart: {
            flush();
            std::vector<std::string> attributes;
            for (const ZvXmlStreamAttribute &a : reader.attributes())
                attributes.push_back(pythonEscaped(a.qualifiedName()) + "=" + pythonEscaped(a.value()));
            std::sort(attributes.begin(), attributes.end());
            out += "S " + pythonEscaped(reader.qualifiedName());
            for (const std::string &a : attributes)
                out += " " + a;
            out += "\n";
            break;
        }
        case ZvXmlStreamReader::TokenElementEnd:
            flush();
            out += "E " + pythonEscaped(reader.qualifiedName()) + "\n";
            break;
        default:
            break;
        }
    }
}

// The text is kept in a one-element list so the nested functions can change it without declaring
// it global. The parser is created without a namespace separator and so reports names with their
// prefixes, as qualifiedName() does. The True passed to Parse marks the end of input, which makes
// an unfinished document an error.
const char ExpatScript[] = R"(import sys, xml.parsers.expat as expat
def esc(t): return t.encode('unicode_escape').decode()
for f in sys.argv[1:]:
    out = []; text = ['']
    def flush():
        if text[0]: out.append('T ' + esc(text[0]))
        text[0] = ''
    def start(name, attrs):
        flush(); out.append(' '.join(['S ' + esc(name)] + sorted('%s=%s' % (esc(k), esc(v)) for k, v in attrs.items())))
    def end(name): flush(); out.append('E ' + esc(name))
    def chars(c): text[0] += c
    p = expat.ParserCreate()
    p.StartElementHandler = start; p.EndElementHandler = end; p.CharacterDataHandler = chars
    try:
        p.Parse(open(f, 'rb').read(), True)
        flush()
        sys.stdout.write(''.join(l + '\n' for l in out))
    except Exception:
        sys.stdout.write('ERROR\n')
    sys.stdout.write('=====\n')
)";

TEST(ZvXmlStreamReaderCrossCheck, TargetedDocumentsAsExpat)
{
    const char *const python = "/usr/bin/python3";
    if (access(python, X_OK) != 0)
        GTEST_SKIP() << "no " << python;
    char dirTemplate[] = "/tmp/zvxmlexpatXXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::string dir = dirTemplate;
    std::ofstream(dir + "/events.py") << ExpatScript;
    const std::vector<std::string> documents = targetedDocuments();
    std::vector<std::string> files;
    std::string command = std::string(python) + " " + dir + "/events.py";
    for (size_t i = 0; i < documents.size(); ++i) {
        files.push_back(dir + "/t" + std::to_string(i) + ".xml");
        std::ofstream(files.back(), std::ios::binary) << documents[i];
        command += " " + files.back();
    }
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    pclose(pipe);
    size_t at = 0;
    for (size_t i = 0; i < documents.size(); ++i) {
        const size_t end = output.find("=====\n", at);
        ASSERT_NE(end, std::string::npos) << "python3 gave " << i << " results";
        const std::string expected = output.substr(at, end - at);
        at = end + 6;
        // ERROR on both sides is a valid match here, as many of these documents are malformed on
        // purpose. The message prints the document itself, and the files are removed whatever the
        // result.
        EXPECT_EQ(readerEvents(documents[i]), expected) << documents[i];
        std::remove(files[i].c_str());
    }
    std::remove((dir + "/events.py").c_str());
    rmdir(dir.c_str());
}

#ifdef VELA_XMLLINT
// Runs in three steps: write the samples, collect xmllint's complaints by file name, then compare
// each sample with the reader. The two limits guard against a run that tests little.
void compareWithXmllint(DocumentGenerator &generator, int acceptedAtLeast, int refusedAtLeast)
{
    char dirTemplate[] = "/tmp/zvxmlcheckXXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::string dir = dirTemplate;

    // The bytes are kept exactly as written to the file, after any conversion to UTF-16, so both
    // parsers see the same input.
    struct Sample { std::string file; std::string bytes; bool mutated; };
    std::vector<Sample> samples;
    for (int i = 0; i < 3000; ++i) {
        std::string doc = generator.document();
        const bool mutated = i % 2 == 1;
        if (mutated)
            doc = mutate(generator, doc);
        if (knownDifference(doc))
            continue;
        // With the mutation test above, the index cycles through four kinds: plain UTF-8, mutated
        // UTF-8, plain UTF-16 and mutated UTF-16. Documents declaring UTF-8 are not converted,
        // because the declaration would then contradict the bytes.
        const bool utf16 = i % 4 >= 2;
        if (utf16 && doc.find("encoding='UTF-8'") != std::string::npos)
            continue;
        samples.push_back({ dir + "/d" + std::to_string(i) + ".xml", utf16 ? toUtf16(doc) : doc, mutated });
    }

    std::set<std::string> rejected;
    // xmllint also checks that namespace names are URIs, which the reader
    // does not: documents it faults for that alone are left out.
    std::set<std::string> uriComplaints;
    // After a parameter-entity reference the reader lets an undeclared
    // entity through (an unread declaration might have declared it); xmllint
    // reads the internal subset whole and refuses it.
    std::set<std::string> undefinedEntities;
    // Files are passed in groups of at most 500, which bounds the length of the command line; 3000
    // samples need no more than six runs.
    for (size_t first = 0; first < samples.size(); first += 500) {
        std::string command = std::string(VELA_XMLLINT) + " --stream --noout --nonet";
        for (size_t i = first; i < samples.size() && i < first + 500; ++i) {
            std::ofstream(samples[i].file, std::ios::binary) << samples[i].bytes;
            command += " " + samples[i].file;
        }
        // xmllint reports errors on stderr, while popen captures only stdout.
        command += " 2>&1";
        FILE *pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char line[4096];
        while (std::fgets(line, sizeof line, pipe)) {
            const std::string l = line;
            // A message starts with the path of its file. Other lines, such as the quoted source
            // and the caret under it, are ignored.
            if (l.rfind(dir, 0) != 0)
                continue;
            // The path ends at the first colon or blank, which fits both "d7.xml:1: parser error"
            // and "d7.xml : failed to parse". The directory and file names contain neither
            // character.
            const size_t end = l.find_first_of(" :");
            if (l.find("parser error") != std::string::npos || l.find("namespace error") != std::string::npos
                || l.find(" : failed to parse") != std::string::npos)
                rejected.insert(l.substr(0, end));
            if (l.find("is not a valid URI") != std::string::npos || l.find("parser error : Invalid URI") != std::string::npos)
                uriComplaints.insert(l.substr(0, end));
            if (l.find("parser error : Entity '") != std::string::npos && l.find("' not defined") != std::string::npos)
                undefinedEntities.insert(l.substr(0, end));
        }
        pclose(pipe);
    }

    int accepted = 0, refused = 0;
    for (const Sample &s : samples) {
        // An undefined entity is excused only if the document has a "%" somewhere; without a
        // parameter entity the reader is expected to refuse it as well. The search also works on
        // UTF-16 samples, where "%" keeps its byte value beside a zero byte.
        if (uriComplaints.count(s.file)
            || (undefinedEntities.count(s.file) && s.bytes.find('%') != std::string::npos)) {
            std::remove(s.file.c_str());
            continue;
        }
        // No complaint counts as acceptance. If xmllint failed to start, every sample would look
        // accepted, and the lower limit on refusals at the end would catch it.
        const bool lint = rejected.count(s.file) == 0;
        EXPECT_EQ(readerAccepts(s.bytes), lint) << s.file << (s.mutated ? " (mutated)" : "") << "\n" << s.bytes;
        (lint ? accepted : refused)++;
        if (!::testing::Test::HasFailure())
            std::remove(s.file.c_str());
    }
    if (!::testing::Test::HasFailure())
        rmdir(dir.c_str());
    // Both outcomes are well represented.
    EXPECT_GT(accepted, acceptedAtLeast);
    // Both limits are strict, so a limit of 500 needs at least 501 refusals.
    EXPECT_GT(refused, refusedAtLeast);
}

TEST(ZvXmlStreamReaderCrossCheck, AcceptsWhatXmllintAccepts)
{
    DocumentGenerator generator(20261227);
    compareWithXmllint(generator, 1000, 500);
}

// The limit for accepted documents is lower than in the test above, since random subsets leave
// some references undeclared and those documents are refused or left out.
TEST(ZvXmlStreamReaderCrossCheck, AcceptsWhatXmllintAcceptsWithInternalSubsets)
{
    DocumentGenerator generator(20261228, true);
    compareWithXmllint(generator, 600, 500);
}
#endif

} // namespace
