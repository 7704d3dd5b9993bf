/*
 * Tests a pull parser for XML by writing its tokens as lines of text and comparing those traces
 * with hand-written ones or with the trace of the same bytes read another way. Tables of TraceCase
 * and random generators with fixed seeds supply the documents. Small helpers build a reader over a
 * string, a ZvBuffer or a device that hands out its bytes in portions, and positionedTrace reads
 * on over pauses, so the way the input was cut must not show in the result. The later tests call
 * the reader directly for errors, device changes, attribute copies and text, and the last one
 * checks the character tables behind the name rules. Byte arrays, buffers and devices are declared
 * before the readers that use them, so they outlive them.
 */
#include "serialization/zvxmlstreamreader.h"

#include "serialization/zvxmlcharclasses_p.h"
#include "serialization/zvxmlstreamreader_p.h"

#include "io/zvbuffer.h"
#include "io/zviodevice.h"
#include "text/zvbytearray.h"
#include "paceddevice.h"
#include "xmltrace.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A sequential device that gives one byte per read, with "nothing yet" (a
// read of 0 bytes) between any two bytes.
class TrickleDevice : public PacedDevice
{
public:
    // The lambda flips m_ready and returns the new value as a byte count, so successive calls give
    // 1, 0, 1, 0 and so on. It captures this, which ties it to this very object: a copied or moved
    // device would go on flipping the flag of the first one.
    explicit TrickleDevice(std::string data)
        : PacedDevice(std::move(data), [this] { return size_t(m_ready = !m_ready); })
    {
    }

private:
    // Starts false so that the first call, which flips it before use, grants a byte. Starting true
    // would make the first read an empty one.
    bool m_ready = false;
};

// Reads the bytes through a device that holds them all from the start, so the reader has to detect
// the encoding and decode them itself. The string constructors used further down skip that part,
// because they take text that is already decoded.
std::string traceOfBytes(const std::string &bytes, bool namespaces = true)
{
    // The length is passed along, so zero bytes inside the document survive. The case with a NUL
    // in an attribute name and all UTF-16 and UTF-32 inputs depend on this.
    ZvByteArray array(bytes.data(), int(bytes.size()));
    ZvBuffer buffer(&array);
    buffer.open(ZvIODevice::ReadOnly);
    ZvXmlStreamReader reader(&buffer);
    // Set before the first token is read, since prefixes and xmlns attributes are handled while a
    // start tag is parsed. With false, a tag such as <p:a xmlns:p='u'> keeps its declaration as an
    // ordinary attribute.
    reader.setNamespaceProcessing(namespaces);
    return xmltrace::trace(reader);
}

// Gives the same kind of trace as traceOfBytes, but the reader runs dry after each byte and has to
// pick up in the middle of markup, names, references and multi-byte characters. Namespace
// processing stays as a new reader has it.
std::string traceOfTrickle(const std::string &bytes)
{
    TrickleDevice device(bytes);
    // Opened unbuffered so that the portions chosen by the pace function are what the reader
    // meets, with no device buffer gathering bytes in between.
    device.open(ZvIODevice::ReadOnly | ZvIODevice::Unbuffered);
    ZvXmlStreamReader reader(&device);
    return xmltrace::trace(reader, 1L << 30);
}

// One row of the tables below: bytes to read and the text that the token stream must turn into.
// The same rows serve several ways of reading, so a row must not depend on how the input arrives;
// the one exception is filtered out by its trace text in the one-byte test.
struct TraceCase
{
    // Streamed into the failure message, the quickest way to tell which row of a long table
    // failed.
    const char *name;
    // Raw bytes, not text: rows hold UTF-8 sequences, invalid bytes and even a NUL. A row with a
    // NUL has to build the string with an explicit length, as the 12-byte "<a b\0c=\"1\"/>" does,
    // or it would end at the NUL.
    std::string document;
    std::string trace;
};

// First line of a trace whose document has no XML declaration; with one, the version and encoding
// follow on that line and the row spells it out. It is a plain pointer, so rows wrap it in
// std::string before adding a literal, because two character pointers cannot be added.
const char *const Start = "DocumentStart\n";

// Documents that mostly read to the end. Two rows stop in an error on purpose. In "<a><!-- c --
// -->" the pair "--" may only be followed by '>', and the blank after it stands at column 13. In
// "<a><b xmlns:p='urn:p'/><p:c/></a>" the binding of p has gone with element b, so <p:c/> fails at
// its last character, column 29.
std::vector<TraceCase> structureCases()
{
    // An empty element gives a start and an end line, like a written pair. Declared defaults show
    // up as attributes: the list for r gives y the default 'p', so <r/> reads as r y='p', while
    // the implied x stays out. A comment inside the internal subset is delivered before the Dtd
    // token, because that token is complete only once the closing ']>' has been read. The
    // namespace rows print the resolved address in braces before the local name.
    return {
        { "empty element", "<a/>", std::string(Start) + "ElementStart a\nElementEnd a\nDocumentEnd\n" },
        { "declaration", "<?xml version='1.0' encoding='UTF-8' standalone='yes'?><a/>",
          "DocumentStart version=1.0 encoding=UTF-8\nElementStart a\nElementEnd a\nDocumentEnd\n" },
        { "text, space and nesting", "<a> <b>x y</b>\n</a>",
          std::string(Start) + "ElementStart a\nSpace ' '\nElementStart b\nCharacters 'x y'\nElementEnd b\n"
              "Space '\\n'\nElementEnd a\nDocumentEnd\n" },
        { "comment, PI, CDATA", "<a><!-- c -- --><?t d  e?><?u?><![CDATA[ ]]></a>",
          std::string(Start) + "ElementStart a\n"
              "Invalid 3 1:13 Expected '>', but got ' '.\n" },
        { "comment, PI, CDATA well formed", "<a><!--c--><!----><?t d  e?><?u?><![CDATA[ ]]><![CDATA[]]></a>",
          std::string(Start) + "ElementStart a\nComment 'c'\nComment ''\nPI t 'd  e'\nPI u ''\n"
              "Characters ' '\nCharacters ''\nElementEnd a\nDocumentEnd\n" },
        { "predefined entities and character references", "<a>&lt;&gt;&amp;&apos;&quot;&#65;&#x42;&amp;lt;</a>",
          std::string(Start) + "ElementStart a\nCharacters '<>&\\'\"AB&lt;'\nElementEnd a\nDocumentEnd\n" },
        { "supplementary character reference", "<a>&#x10000;</a>",
          std::string(Start) + "ElementStart a\nCharacters '\\uD800\\uDC00'\nElementEnd a\nDocumentEnd\n" },
        { "entity in attribute is data", "<a b='&lt;c&gt;&#38;'/>",
          std::string(Start) + "ElementStart a b='<c>&'\nElementEnd a\nDocumentEnd\n" },
        { "attribute value normalisation", "<a b='x\ty\r\nz\rw\n'/>",
          std::string(Start) + "ElementStart a b='x y z w '\nElementEnd a\nDocumentEnd\n" },
        { "other quotes in values", "<a b=\"it's\" c='say \"hi\"'/>",
          std::string(Start) + "ElementStart a b='it\\'s' c='say \"hi\"'\nElementEnd a\nDocumentEnd\n" },
        { "namespaces", "<p:a xmlns:p='urn:p' xmlns='urn:d'><b p:c='1' c='2'/></p:a>",
          std::string(Start) + "ElementStart p:a {urn:p}a\nElementStart b {urn:d}b p:c{urn:p}c='1' c='2'\n"
              "ElementEnd b\nElementEnd p:a\nDocumentEnd\n" },
        { "default namespaces end with their element",
          "<a xmlns='urn:a'><b xmlns='urn:b'><d/></b><c/><e xmlns=''><f/></e><g/></a><!-- -->",
          std::string(Start) + "ElementStart a {urn:a}a\nElementStart b {urn:b}b\nElementStart d {urn:b}d\n"
              "ElementEnd d\nElementEnd b\nElementStart c {urn:a}c\nElementEnd c\nElementStart e\n"
              "ElementStart f\nElementEnd f\nElementEnd e\nElementStart g {urn:a}g\nElementEnd g\nElementEnd a\n"
              "Comment ' '\nDocumentEnd\n" },
        { "no default namespace after its element", "<a><b xmlns='urn:b'/><c/></a>",
          std::string(Start) + "ElementStart a\nElementStart b {urn:b}b\nElementEnd b\nElementStart c\nElementEnd c\n"
              "ElementEnd a\nDocumentEnd\n" },
        { "xml prefix is bound", "<a xml:lang='en'/>",
          std::string(Start) + "ElementStart a xml:lang{http://www.w3.org/XML/1998/namespace}lang='en'\n"
              "ElementEnd a\nDocumentEnd\n" },
        { "bindings end with their element", "<a><b xmlns:p='urn:p'/><p:c/></a>",
          std::string(Start) + "ElementStart a\nElementStart b\nElementEnd b\n"
              "Invalid 3 1:29 Namespace prefix 'p' not declared\n" },
        { "a single bracket and greater-than", "<a>]>]] ></a>",
          std::string(Start) + "ElementStart a\nCharacters ']>]] >'\nElementEnd a\nDocumentEnd\n" },
        { "DOCTYPE with internal subset", "<!DOCTYPE r SYSTEM 'r.dtd' [\n<!ELEMENT r (a|b)*>\n"
                                          "<!ATTLIST r x CDATA #IMPLIED y (p|q) 'p'>\n<!-- in -->\n"
                                          "<!ENTITY e 'v'>\n<!NOTATION n PUBLIC 'p'>\n]><r/>",
          std::string(Start) + "Comment ' in '\n"
              "Dtd '<!DOCTYPE r SYSTEM \\'r.dtd\\' [\\n<!ELEMENT r (a|b)*>\\n<!ATTLIST r x CDATA #IMPLIED y (p|q) "
              "\\'p\\'>\\n<!-- in -->\\n<!ENTITY e \\'v\\'>\\n<!NOTATION n PUBLIC \\'p\\'>\\n]>'\n"
              "ElementStart r y=\'p\'\nElementEnd r\nDocumentEnd\n" },
        { "misc after the root", "<a/>\n<!--x-->\n<?p?>\n",
          std::string(Start) + "ElementStart a\nElementEnd a\nComment 'x'\nPI p ''\nDocumentEnd\n" },
        { "UTF-8 text", "<a>\xc3\xa9\xe2\x82\xac</a>",
          std::string(Start) + "ElementStart a\nCharacters '\\u00E9\\u20AC'\nElementEnd a\nDocumentEnd\n" },
        // System literals take any character but their quote.
        { "system literal with '&' and '<'", "<!DOCTYPE a SYSTEM \"http://h/a.dtd?x=1&y=2\"><a/>",
          std::string(Start) + "Dtd '<!DOCTYPE a SYSTEM \"http://h/a.dtd?x=1&y=2\">'\nElementStart a\nElementEnd a\n"
              "DocumentEnd\n" },
        { "system literals of every declaration",
          "<!DOCTYPE a PUBLIC 'p' \"a<b'c\" [<!ENTITY e SYSTEM '&x\"'><!ENTITY f PUBLIC 'q' \"<\">"
          "<!ENTITY u SYSTEM '' NDATA n><!NOTATION n SYSTEM 'n&'><!NOTATION m PUBLIC 'm' 'm<'>]><a/>",
          std::string(Start) + "Dtd '<!DOCTYPE a PUBLIC \\'p\\' \"a<b\\'c\" [<!ENTITY e SYSTEM \\'&x\"\\'>"
              "<!ENTITY f PUBLIC \\'q\\' \"<\"><!ENTITY u SYSTEM \\'\\' NDATA n><!NOTATION n SYSTEM \\'n&\\'>"
              "<!NOTATION m PUBLIC \\'m\\' \\'m<\\'>]>'\nElementStart a\nElementEnd a\nDocumentEnd\n" },
    };
}

// Faulty or unusual documents with the tokens that come before the error, its position and its
// exact message. Positions tell how far the reader had to look before it could decide: in "<a
// b$=\"1\"/>" the bad name is reported at column 6, the '=' that ends it, not at the '$' in column
// 5.
std::vector<TraceCase> errorCases()
{
    // Three bytes are too few to begin: "<a>" gives a premature end at 1:0 and no DocumentStart,
    // while the seven bytes of "<a><b/>" deliver their tokens and end at 1:7. An undeclared entity
    // is an error at its ';' unless the document names an external subset, which might declare it;
    // then it becomes an EntityReference token and reading goes on. Attributes p:b and q:b clash
    // when both prefixes stand for one namespace, as the comparison uses resolved names.
    return {
        { "empty input", "", "Invalid 4 1:0 Premature end of document.\n" },
        { "fewer than four bytes", "<a>", "Invalid 4 1:0 Premature end of document.\n" },
        { "unclosed element", "<a>", "Invalid 4 1:0 Premature end of document.\n" },
        { "unclosed root", "<a><b/>", std::string(Start) + "ElementStart a\nElementStart b\nElementEnd b\n"
                                                             "Invalid 4 1:7 Premature end of document.\n" },
        { "two roots", "<a/><b/>", std::string(Start) + "ElementStart a\nElementEnd a\n"
                                                         "Invalid 3 1:8 Extra content at end of document.\n" },
        { "text after the root", "<a/>x", std::string(Start) + "ElementStart a\nElementEnd a\n"
                                                                "Invalid 3 1:5 Extra content at end of document.\n" },
        { "tag mismatch", "<a></b>", std::string(Start) + "ElementStart a\nInvalid 3 1:7 Opening and ending tag mismatch.\n" },
        { "]]> in content", "<a>x]]>y</a>",
          std::string(Start) + "ElementStart a\nInvalid 3 1:7 Sequence ']]>' not allowed in content.\n" },
        { "version 1.1", "<?xml version='1.1'?><a/>", "Invalid 3 1:21 Unsupported XML version.\n" },
        { "version with a space", "<?xml version='1. 0'?><a/>", "Invalid 3 1:22 Invalid XML version string.\n" },
        { "standalone before encoding", "<?xml version='1.0' standalone='no' encoding='UTF-8'?><a/>",
          "Invalid 3 1:54 The standalone pseudo attribute must appear after the encoding.\n" },
        { "bad encoding name", "<?xml version='1.0' encoding='8bit'?><a/>",
          "Invalid 3 1:37 8bit is an invalid encoding name.\n" },
        { "unknown encoding", "<?xml version='1.0' encoding='no-such-code'?><a/>",
          "Invalid 3 1:45 Encoding no-such-code is unsupported\n" },
        { "standalone value", "<?xml version='1.0' standalone='maybe'?><a/>",
          "Invalid 3 1:40 Standalone accepts only yes or no.\n" },
        { "unknown pseudo attribute", "<?xml version='1.0' other='x'?><a/>",
          "Invalid 3 1:31 Invalid attribute in XML declaration.\n" },
        { "late declaration", "<a><?xml version='1.0'?></a>",
          std::string(Start) + "ElementStart a\nInvalid 3 1:24 XML declaration not at start of document.\n" },
        { "XML target with data in any case", "<a><?XmL d?></a>",
          std::string(Start) + "ElementStart a\nInvalid 3 1:12 XML declaration not at start of document.\n" },
        { "XML target in any case", "<a><?XmL?></a>",
          std::string(Start) + "ElementStart a\nInvalid 3 1:10 Invalid processing instruction name.\n" },
        { "PI target ends at a colon", "<a><?a:b c?></a>",
          std::string(Start) + "ElementStart a\nInvalid 3 1:7 Expected ' ' or '?', but got ':'.\n" },
        { "bad PI target", "<a><?\xc2\xb7 c?></a>",
          std::string(Start) + "ElementStart a\nInvalid 3 1:10 \\u00B7 is an invalid processing instruction name.\n" },
        { "bad element name", "<1a/>", std::string(Start) + "Invalid 3 1:2 Expected '?', '!', or '[a-zA-Z]', but got '[0-9]'.\n" },
        { "name starting with a dot", "<a.b><.c/></a.b>",
          std::string(Start) + "ElementStart a.b\nInvalid 3 1:7 Unexpected '.'.\n" },
        { "invalid XML name", "<a\xe2\x82\xac/>", std::string(Start) + "Invalid 3 1:4 Invalid XML name.\n" },
        // Names of every kind are checked against the name characters.
        { "NUL in an attribute name", std::string("<a b\0c=\"1\"/>", 12),
          std::string(Start) + "Invalid 3 1:7 Invalid XML name.\n" },
        { "dollar in an attribute name", "<a b$=\"1\"/>", std::string(Start) + "Invalid 3 1:6 Invalid XML name.\n" },
        { "dollar in a prefix", "<a xmlns:p$='u'/>", std::string(Start) + "Invalid 3 1:12 Invalid XML name.\n" },
        { "PI target without data", "<a><?b$?></a>",
          std::string(Start) + "ElementStart a\nInvalid 3 1:9 b$ is an invalid processing instruction name.\n" },
        { "DOCTYPE name", "<!DOCTYPE a$><a/>", std::string(Start) + "Invalid 3 1:13 Invalid XML name.\n" },
        { "element declaration name", "<!DOCTYPE a [<!ELEMENT b$ ANY>]><a/>",
          std::string(Start) + "Invalid 3 1:26 Invalid XML name.\n" },
        { "content particle name", "<!DOCTYPE a [<!ELEMENT b (c$)>]><a/>",
          std::string(Start) + "Invalid 3 1:29 Invalid XML name.\n" },
        { "attribute list element name", "<!DOCTYPE a [<!ATTLIST a$ b CDATA #IMPLIED>]><a/>",
          std::string(Start) + "Invalid 3 1:26 Invalid XML name.\n" },
        { "declared attribute name", "<!DOCTYPE a [<!ATTLIST a b$ CDATA #IMPLIED>]><a/>",
          std::string(Start) + "Invalid 3 1:28 Invalid XML name.\n" },
        { "entity name", "<!DOCTYPE a [<!ENTITY e$ 'x'>]><a/>", std::string(Start) + "Invalid 3 1:26 Invalid XML name.\n" },
        { "parameter entity name", "<!DOCTYPE a [<!ENTITY % e$ 'x'>]><a/>",
          std::string(Start) + "Invalid 3 1:28 Invalid XML name.\n" },
        { "notation name", "<!DOCTYPE a [<!NOTATION n$ SYSTEM 'x'>]><a/>",
          std::string(Start) + "Invalid 3 1:28 Invalid XML name.\n" },
        { "NDATA name", "<!DOCTYPE a [<!ENTITY e SYSTEM 'x' NDATA n$>]><a/>",
          std::string(Start) + "Invalid 3 1:44 Invalid XML name.\n" },
        // An attribute value still takes neither '<' nor a bare '&'.
        { "'<' in an attribute value", "<a b=\"<\"/>", std::string(Start) + "Invalid 3 1:7 Unexpected '<'.\n" },
        { "'&' in the XML declaration", "<?xml version='1.0' encoding='a&b'?><a/>",
          "Invalid 3 1:34 Expected ';', but got '''.\n" },
        { "undeclared prefix", "<p:a/>", std::string(Start) + "Invalid 3 1:6 Namespace prefix 'p' not declared\n" },
        { "attribute redefined", "<a b='1' b='2'/>",
          std::string(Start) + "Invalid 3 1:16 Attribute 'b' redefined.\n" },
        { "attribute redefined through prefixes", "<a xmlns:p='u' xmlns:q='u' p:b='1' q:b='2'/>",
          std::string(Start) + "Invalid 3 1:44 Attribute 'q:b' redefined.\n" },
        // Namespace declarations are attributes too: one name, once.
        { "prefix declared twice", "<a xmlns:p='u' xmlns:p='v'/>",
          std::string(Start) + "Invalid 3 1:26 Attribute 'xmlns:p' redefined.\n" },
        { "default namespace declared twice", "<a xmlns='x' xmlns='y'/>",
          std::string(Start) + "Invalid 3 1:22 Attribute 'xmlns' redefined.\n" },
        { "prefix declared twice in a child", "<a xmlns:p='u'><b xmlns:p='v' xmlns:p='v'/></a>",
          std::string(Start) + "ElementStart a\nInvalid 3 1:41 Attribute 'xmlns:p' redefined.\n" },
        { "illegal default namespace", "<a xmlns='http://www.w3.org/2000/xmlns/'/>",
          std::string(Start) + "Invalid 3 1:40 Illegal namespace declaration.\n" },
        { "illegal empty prefix binding", "<a xmlns:p=''/>",
          std::string(Start) + "Invalid 3 1:13 Illegal namespace declaration.\n" },
        { "rebinding xml", "<a xmlns:xml='urn:x'/>",
          std::string(Start) + "Invalid 3 1:20 Illegal namespace declaration.\n" },
        { "character reference to 0", "<a>&#0;</a>",
          std::string(Start) + "ElementStart a\nInvalid 3 1:7 Invalid character reference.\n" },
        { "character reference to a surrogate", "<a>&#xD800;</a>",
          std::string(Start) + "ElementStart a\nInvalid 3 1:11 Invalid character reference.\n" },
        { "character reference to FFFE", "<a>&#xFFFE;</a>",
          std::string(Start) + "ElementStart a\nInvalid 3 1:11 Invalid character reference.\n" },
        { "undeclared entity", "<a>&e;</a>",
          std::string(Start) + "ElementStart a\nInvalid 3 1:6 Entity 'e' not declared.\n" },
        { "undeclared entity in attribute", "<a b='&e;'/>",
          std::string(Start) + "Invalid 3 1:9 Entity 'e' not declared.\n" },
        { "undeclared entity with an external subset", "<!DOCTYPE a SYSTEM 'a.dtd'><a>&e;</a>",
          std::string(Start) + "Dtd '<!DOCTYPE a SYSTEM \\'a.dtd\\'>'\nElementStart a\n"
              "EntityReference e\nElementEnd a\nDocumentEnd\n" },
        { "parameter entity", "<!DOCTYPE a [%p;]><a/>", std::string(Start) + "Invalid 3 1:16 Entity 'p' not declared.\n" },
        { "bad public identifier", "<!DOCTYPE a PUBLIC 'a{b' 'c'><a/>",
          std::string(Start) + "Invalid 3 1:24 a{b is an invalid PUBLIC identifier.\n" },
        { "NDATA in a parameter entity", "<!DOCTYPE a [<!ENTITY % e SYSTEM 'x' NDATA n>]><a/>",
          std::string(Start) + "Invalid 3 1:45 NDATA in parameter entity declaration.\n" },
        { "invalid character in comment", "<a><!-- \x01 --></a>",
          std::string(Start) + "ElementStart a\nInvalid 3 1:9 Invalid XML character.\n" },
        { "control character in content", "<a>x\x01</a>",
          std::string(Start) + "ElementStart a\nCharacters 'x'\nInvalid 3 1:5 Unexpected ''.\n" },
        { "two expected terminals", "<a b='1'c='2'/>",
          std::string(Start) + "Invalid 3 1:9 Expected '>' or '/', but got '[a-zA-Z]'.\n" },
        { "two expected after a reference opening", "<a>&#;</a>",
          std::string(Start) + "ElementStart a\nInvalid 3 1:6 Expected '[a-zA-Z]' or '[0-9]', but got ';'.\n" },
        { "three expected terminals", "<a><!x></a>",
          std::string(Start) + "ElementStart a\nInvalid 3 1:6 Expected '-', '[CDATA[', or 'DOCTYPE', but got '[a-zA-Z]'.\n" },
        { "four or more shifts", "<a><1/></a>", std::string(Start) + "ElementStart a\nInvalid 3 1:5 Unexpected '[0-9]'.\n" },
        { "non-character", "<a>\xef\xbf\xbe</a>",
          std::string(Start) + "ElementStart a\nInvalid 3 1:4 Unexpected ''.\n" },
        { "unquoted attribute", "<a b=c/>", std::string(Start) + "Invalid 3 1:6 Expected ''' or '\"', but got '[a-zA-Z]'.\n" },
        { "text before the root", "x<a/>", std::string(Start) + "Invalid 3 1:1 Start tag expected.\n" },
        { "only a declaration", "<?xml version='1.0'?>",
          "DocumentStart version=1.0\nInvalid 4 1:21 Premature end of document.\n" },
        // Columns after markers that were given back on a premature end and read again.
        { "columns after a PI over lines", "<a><?p x\ny\r\nz?></b>",
          std::string(Start) + "ElementStart a\nPI p 'x\\ny\\nz'\nInvalid 3 3:7 Opening and ending tag mismatch.\n" },
        { "columns after a comment over lines", "<a><!--\n\n--></b>",
          std::string(Start) + "ElementStart a\nComment '\\n\\n'\nInvalid 3 3:7 Opening and ending tag mismatch.\n" },
        { "columns after a declaration keyword and lines", "<!DOCTYPE\n\na><a></b>",
          std::string(Start) + "Dtd '<!DOCTYPE\\n\\na>'\nElementStart a\nInvalid 3 3:9 Opening and ending tag mismatch.\n" },
        { "bad UTF-8", "<a>\xff</a>", std::string(Start) + "Invalid 3 1:2 Encountered incorrectly encoded content.\n" },
    };
}

// EXPECT_EQ rather than ASSERT_EQ, so one wrong row does not hide the rows after it.
TEST(ZvXmlStreamReaderTest, DocumentStructure)
{
    for (const TraceCase &c : structureCases())
        EXPECT_EQ(traceOfBytes(c.document), c.trace) << c.name;
}

// The same loop over the error table. The trace includes the tokens before the error, so an error
// that comes too early fails as surely as one with a wrong position.
TEST(ZvXmlStreamReaderTest, ErrorsWithTheirPositions)
{
    for (const TraceCase &c : errorCases())
        EXPECT_EQ(traceOfBytes(c.document), c.trace) << c.name;
}


// Widens each byte to a 16-bit unit with the low byte first: "<a" becomes 3C 00 61 00. Only ASCII
// input keeps its meaning, since a UTF-8 sequence would turn into one unit for each of its bytes.
std::string utf16le(const std::string &ascii, bool bom)
{
    // The mark is FF FE, which is U+FEFF with its low byte first.
    std::string out = bom ? std::string("\xff\xfe", 2) : std::string();
    for (char c : ascii) {
        out += c;
        // The high byte of an ASCII unit is zero and comes second here; utf16be writes it first.
        out += '\0';
    }
    return out;
}

// Counterpart of utf16le with the zero byte first, so "<a" becomes 00 3C 00 61 and the mark FE FF.
std::string utf16be(const std::string &ascii, bool bom)
{
    std::string out = bom ? std::string("\xfe\xff", 2) : std::string();
    for (char c : ascii) {
        out += '\0';
        out += c;
    }
    return out;
}

// Writes four bytes for each character in either byte order, the mark included, so it comes out as
// FF FE 00 00 or 00 00 FE FF without a table of its own.
std::string utf32(const std::string &ascii, bool littleEndian, bool bom)
{
    std::string out;
    // Splits the value with its high byte first, then walks the four bytes backwards for little
    // endian. For 0x3C, b is 00 00 00 3C and the little-endian output 3C 00 00 00.
    auto unit = [&](uint v) {
        const char b[4] = { char(v >> 24), char(v >> 16), char(v >> 8), char(v) };
        for (int k = 0; k < 4; ++k)
            out += littleEndian ? b[3 - k] : b[k];
    };
    if (bom)
        unit(0xfeff);
    // The cast to uchar keeps a char with its top bit set from being sign-extended into a large
    // 32-bit value.
    for (char c : ascii)
        unit(uchar(c));
    return out;
}

// Shows that the first bytes decide the encoding when nothing is declared, and then how a declared
// encoding combines with what those bytes have already settled.
TEST(ZvXmlStreamReaderTest, EncodingDetection)
{
    // Declares a version but no encoding, so the byte pattern is all the reader has to go by.
    const std::string doc = "<?xml version='1.0'?><a>x</a>";
    // One expected trace for all the encodings in the table: nothing in the tokens may tell them
    // apart, and a mark must not appear as text.
    const std::string expected = "DocumentStart version=1.0\nElementStart a\nCharacters 'x'\nElementEnd a\nDocumentEnd\n";
    struct Case { const char *name; std::string bytes; };
    // Two marks begin alike: FF FE opens UTF-16 and FF FE 00 00 opens UTF-32, so two bytes are not
    // enough to choose. Without a mark the zero bytes around '<' decide: 3C 00 3F 00 is UTF-16 and
    // 3C 00 00 00 is UTF-32, both little endian.
    const Case cases[] = {
        { "UTF-16LE without BOM", utf16le(doc, false) },
        { "UTF-16 with BOM FF FE", utf16le(doc, true) },
        { "UTF-16 with BOM FE FF", utf16be(doc, true) },
        { "UTF-16BE without BOM", utf16be(doc, false) },
        { "UTF-32 with BOM FF FE 00 00", utf32(doc, true, true) },
        { "UTF-32LE without BOM", utf32(doc, true, false) },
        { "UTF-32 with BOM 00 00 FE FF", utf32(doc, false, true) },
        { "UTF-32BE without BOM", utf32(doc, false, false) },
        { "UTF-8 with BOM", "\xef\xbb\xbf" + doc },
        { "UTF-8", doc },
    };
    for (const Case &c : cases)
        EXPECT_EQ(traceOfBytes(c.bytes), expected) << c.name;

    // A declared 8-bit encoding decodes the first read again.
    EXPECT_EQ(traceOfBytes("<?xml version='1.0' encoding='ISO-8859-1'?><a>\xe9</a>"),
              "DocumentStart version=1.0 encoding=ISO-8859-1\nElementStart a\nCharacters '\\u00E9'\n"
              "ElementEnd a\nDocumentEnd\n");
    // A document read as 8-bit text is not decoded again as UTF-16 or UTF-32.
    EXPECT_EQ(traceOfBytes("<?xml version='1.0' encoding='UTF16'?><a>x</a>"),
              "DocumentStart version=1.0 encoding=UTF16\nElementStart a\nCharacters 'x'\nElementEnd a\nDocumentEnd\n");
    // Same rule with a 32-bit name: the declared name is still reported in DocumentStart although
    // the bytes go on being read as 8-bit text.
    EXPECT_EQ(traceOfBytes("<?xml version='1.0' encoding='UTF-32BE'?><a/>"),
              "DocumentStart version=1.0 encoding=UTF-32BE\nElementStart a\nElementEnd a\nDocumentEnd\n");
    // A byte-order mark is no character: the declared encoding decodes the
    // read again after it, read whole as in chunks of any size.
    const std::string marked = "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xe9</a>";
    // The byte E9 followed by '<' is not valid UTF-8, so U+00E9 in this trace can only come from
    // decoding with the declared ISO-8859-1, even though the mark at the front is the UTF-8 one.
    const std::string markedTrace = "DocumentStart version=1.0 encoding=ISO-8859-1\nElementStart a\n"
                                    "Characters '\\u00E9'\nElementEnd a\nDocumentEnd\n";
    EXPECT_EQ(traceOfBytes(marked), markedTrace);
    // Chunks of one and two bytes cut the three-byte mark itself, larger ones cut the declaration
    // before its encoding is known, and the last two sizes hand over everything in one read, once
    // exactly and once with room to spare.
    for (size_t chunk = 1; chunk <= marked.size() + 1; ++chunk) {
        // A constant pace without empty reads in between, unlike TrickleDevice: more input follows
        // on each read, so this is about where the chunks end and not about pauses.
        PacedDevice device(marked, [chunk] { return chunk; });
        device.open(ZvIODevice::ReadOnly | ZvIODevice::Unbuffered);
        ZvXmlStreamReader reader(&device);
        EXPECT_EQ(xmltrace::trace(reader, 1L << 30), markedTrace) << "chunks of " << chunk;
    }
    // A document recognised as UTF-16 stays UTF-16 whatever it declares.
    EXPECT_EQ(traceOfBytes(utf16le("<?xml version='1.0' encoding='ISO-8859-1'?><a/>", true)),
              "DocumentStart version=1.0 encoding=ISO-8859-1\nElementStart a\nElementEnd a\nDocumentEnd\n");
}

// Reuses both tables with their expected traces unchanged: an empty read from a device that is not
// finished must be taken as a pause, neither as the end of the document nor as an error that
// stays.
TEST(ZvXmlStreamReaderTest, OneByteAtATimeGivesTheSameTrace)
{
    // Copies the rows into one list, so structure and error cases go through the same loop and the
    // same exception.
    std::vector<TraceCase> all = structureCases();
    for (const TraceCase &c : errorCases())
        all.push_back(c);
    for (const TraceCase &c : all) {
        // An encoding error is found at the first read of the whole buffer but
        // only when the bad byte arrives one at a time.
        if (c.trace.find("incorrectly encoded") != std::string::npos)
            continue;
        EXPECT_EQ(traceOfTrickle(c.document), c.trace) << c.name;
    }
}

// Tags around the reader's shortcut for plain tags (which does not take the
// root element): each with the position after every token, read whole, one
// byte at a time and split after every byte.
std::vector<TraceCase> plainTagCases()
{
    // The position after '@' is where the reader stood when it delivered the token. DocumentStart
    // is at 1:2 because "<r" has to be seen first, and an empty element's end shares the position
    // of its start, as nothing more is read for it. Columns count UTF-16 units: in "<r><é
    // à='é😀'/>" the emoji takes columns 11 and 12, which puts the '>' at 15. Names are printed as
    // UTF-8, values escaped. A repeated attribute is reported at the end of its tag, not at the
    // second name.
    return {
        { "plain attributes, both quotes", "<r><a b=\"1\" c='x\"y' d=\"it's\"/></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "ElementStart a b='1' c='x\"y' d='it\\'s' @1:30\n"
          "ElementEnd a @1:30\n"
          "ElementEnd r @1:34\n"
          "DocumentEnd @1:34\n" },
        { "empty values and spaces around the equals sign", "<r><a b = \"\" c=''></a></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "ElementStart a b='' c='' @1:18\n"
          "ElementEnd a @1:22\n"
          "ElementEnd r @1:26\n"
          "DocumentEnd @1:26\n" },
        { "line feeds and tabs between attributes", "<r>\n<a\n b=\"1\"\tc=\"2\"\n/>\n<b\n></b\n>x</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Space '\\n' @2:1\n"
          "ElementStart a b='1' c='2' @4:2\n"
          "ElementEnd a @4:2\n"
          "Space '\\n' @5:1\n"
          "ElementStart b @6:1\n"
          "ElementEnd b @7:1\n"
          "Characters 'x' @7:3\n"
          "ElementEnd r @7:6\n"
          "DocumentEnd @7:6\n" },
        { "carriage returns in a tag", "<r><a\r\nb='1'\r/>\r\n</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "ElementStart a b='1' @3:1\n"
          "ElementEnd a @3:1\n"
          "Space '\\n' @4:1\n"
          "ElementEnd r @4:4\n"
          "DocumentEnd @4:4\n" },
        { "prefixed element and attributes", "<r xmlns:p='urn:p'><p:a p:b='1' xml:lang='en'/></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:19\n"
          "ElementStart p:a {urn:p}a p:b{urn:p}b='1' xml:lang{http://www.w3.org/XML/1998/namespace}lang='en' @1:47\n"
          "ElementEnd p:a @1:47\n"
          "ElementEnd r @1:51\n"
          "DocumentEnd @1:51\n" },
        { "default namespace", "<r xmlns='urn:d'><a b='1'><c/></a></r>",
          "DocumentStart @1:2\n"
          "ElementStart r {urn:d}r @1:17\n"
          "ElementStart a {urn:d}a b='1' @1:26\n"
          "ElementStart c {urn:d}c @1:30\n"
          "ElementEnd c @1:30\n"
          "ElementEnd a @1:34\n"
          "ElementEnd r @1:38\n"
          "DocumentEnd @1:38\n" },
        { "namespace declared on the element", "<r><a xmlns:p='urn:p' p:b='1'><p:c/></a><p:d/></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "ElementStart a p:b{urn:p}b='1' @1:30\n"
          "ElementStart p:c {urn:p}c @1:36\n"
          "ElementEnd p:c @1:36\n"
          "ElementEnd a @1:40\n"
          "Invalid 3 1:46 Namespace prefix 'p' not declared @1:46\n" },
        { "illegal namespace declaration", "<r><a xmlns:p=''/></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Invalid 3 1:16 Illegal namespace declaration. @1:16\n" },
        { "entity and character references in values", "<!DOCTYPE r [<!ENTITY e 'ee'>]><r><a b='x&amp;y' c='&#65;' d='&e;'/></r>",
          "DocumentStart @1:2\n"
          "Dtd '<!DOCTYPE r [<!ENTITY e \\'ee\\'>]>' @1:31\n"
          "ElementStart r @1:34\n"
          "ElementStart a b='x&y' c='A' d='ee' @1:68\n"
          "ElementEnd a @1:68\n"
          "ElementEnd r @1:72\n"
          "DocumentEnd @1:72\n" },
        { "references in values once their entities are checked",
          "<!DOCTYPE r [<!ENTITY e 'ee'><!ENTITY f '&e;&#9;&lt;'>]><r><a b='&f;'/>\n<a b='x&amp;y' c='&#65;&#x1F600;'\n d='&e;&f;'/></r>",
          "DocumentStart @1:2\n"
          "Dtd '<!DOCTYPE r [<!ENTITY e \\'ee\\'><!ENTITY f \\'&e;\\u0009&lt;\\'>]>' @1:56\n"
          "ElementStart r @1:59\n"
          "ElementStart a b='ee <' @1:71\n"
          "ElementEnd a @1:71\n"
          "Space '\\n' @2:1\n"
          "ElementStart a b='x&y' c='A\\uD83D\\uDE00' d='eeee <' @3:13\n"
          "ElementEnd a @3:13\n"
          "ElementEnd r @3:17\n"
          "DocumentEnd @3:17\n" },
        { "tab and line feed in a value", "<r><a b='x\ty\nz'/></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "ElementStart a b='x y z' @2:4\n"
          "ElementEnd a @2:4\n"
          "ElementEnd r @2:8\n"
          "DocumentEnd @2:8\n" },
        { "declared defaults and a non-CDATA value", "<!DOCTYPE r [<!ATTLIST a d CDATA 'dv' n NMTOKEN #IMPLIED>]><r><a n=' x '/><b/></r>",
          "DocumentStart @1:2\n"
          "Dtd '<!DOCTYPE r [<!ATTLIST a d CDATA \\'dv\\' n NMTOKEN #IMPLIED>]>' @1:59\n"
          "ElementStart r @1:62\n"
          "ElementStart a n='x' d='dv' @1:74\n"
          "ElementEnd a @1:74\n"
          "ElementStart b @1:78\n"
          "ElementEnd b @1:78\n"
          "ElementEnd r @1:82\n"
          "DocumentEnd @1:82\n" },
        { "declared namespace default", "<!DOCTYPE r [<!ATTLIST a xmlns:p CDATA 'urn:p'>]><r><a p:b='1'/></r>",
          "DocumentStart @1:2\n"
          "Dtd '<!DOCTYPE r [<!ATTLIST a xmlns:p CDATA \\'urn:p\\'>]>' @1:49\n"
          "ElementStart r @1:52\n"
          "ElementStart a p:b{urn:p}b='1' @1:64\n"
          "ElementEnd a @1:64\n"
          "ElementEnd r @1:68\n"
          "DocumentEnd @1:68\n" },
        { "duplicate attribute", "<r>\n  <a b='1' b='2'/></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Space '\\n  ' @2:3\n"
          "Invalid 3 2:18 Attribute 'b' redefined. @2:18\n" },
        { "duplicate through two prefixes", "<r xmlns:p='u' xmlns:q='u'><a p:b='1' q:b='2'/></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:27\n"
          "Invalid 3 1:47 Attribute 'q:b' redefined. @1:47\n" },
        { "same local name, different namespaces", "<r xmlns:p='u' xmlns:q='v'><a p:b='1' q:b='2' b='3'/></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:27\n"
          "ElementStart a p:b{u}b='1' q:b{v}b='2' b='3' @1:53\n"
          "ElementEnd a @1:53\n"
          "ElementEnd r @1:57\n"
          "DocumentEnd @1:57\n" },
        { "undeclared element prefix", "<r>\n<q:a/></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Space '\\n' @2:1\n"
          "Invalid 3 2:6 Namespace prefix 'q' not declared @2:6\n" },
        { "undeclared attribute prefix", "<r><a q:b='1'/></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Invalid 3 1:15 Namespace prefix 'q' not declared @1:15\n" },
        { "mismatched end tag", "<r><a>\n</b></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "ElementStart a @1:6\n"
          "Space '\\n' @2:1\n"
          "Invalid 3 2:4 Opening and ending tag mismatch. @2:4\n" },
        { "end tag with space and line feed", "<r><a></a \n></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "ElementStart a @1:6\n"
          "ElementEnd a @2:1\n"
          "ElementEnd r @2:5\n"
          "DocumentEnd @2:5\n" },
        { "no space between attributes", "<r><a b='1'c='2'/></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Invalid 3 1:12 Expected '>' or '/', but got '[a-zA-Z]'. @1:12\n" },
        { "less-than sign in a value", "<r><a b='<'/></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Invalid 3 1:10 Unexpected '<'. @1:10\n" },
        { "two colons in a name", "<r xmlns:a='u'><a:b:c/></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:15\n"
          "Invalid 3 1:20 Expected '>' or '/', but got ':'. @1:20\n" },
        { "name ending in a colon", "<r><a: b='1'/></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Invalid 3 1:7 Expected '>' or '/', but got ':'. @1:7\n" },
        { "name starting with a digit", "<r><a 1b='1'/></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Invalid 3 1:7 Expected '>' or '/', but got '[0-9]'. @1:7\n" },
        { "names with dots, hyphens and underscores", "<r><a.b-c _d='1' e-f.g='2'/></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "ElementStart a.b-c _d='1' e-f.g='2' @1:28\n"
          "ElementEnd a.b-c @1:28\n"
          "ElementEnd r @1:32\n"
          "DocumentEnd @1:32\n" },
        { "non-ASCII names and values", "<r><\xc3\xa9 \xc3\xa0='\xc3\xa9\xf0\x9f\x98\x80'/></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "ElementStart \xc3\xa9 \xc3\xa0='\\u00E9\\uD83D\\uDE00' @1:15\n"
          "ElementEnd \xc3\xa9 @1:15\n"
          "ElementEnd r @1:19\n"
          "DocumentEnd @1:19\n" },
        { "missing value quote", "<r><a b=1/></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Invalid 3 1:9 Expected ''' or '\"', but got '[0-9]'. @1:9\n" },
        { "slash without greater-than", "<r><a/ ></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Invalid 3 1:7 Expected '>', but got ' '. @1:7\n" },
        { "many attributes", "<r><a a0='0' a1='1' a2='2' a3='3' a4='4' a5='5' a6='6' a7='7' a8='8' a9='9'"
          " a10='10' a11='11' a12='12' a13='13' a14='14' a15='15' a16='16' a17='17' a18='18' a19='19'/></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "ElementStart a a0='0' a1='1' a2='2' a3='3' a4='4' a5='5' a6='6' a7='7' a8='8' a9='9'"
          " a10='10' a11='11' a12='12' a13='13' a14='14' a15='15' a16='16' a17='17' a18='18' a19='19' @1:167\n"
          "ElementEnd a @1:167\n"
          "ElementEnd r @1:171\n"
          "DocumentEnd @1:171\n" },
        { "unterminated tag at the end", "<r><a b='1'",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Invalid 4 1:11 Premature end of document. @1:11\n" },
    };
}

// Reads to the end or to a final error and returns one line for each token with the position after
// it. Pauses leave no line, which makes traces from differently cut inputs comparable. It returns
// only if the input ends or an error becomes final, so the device must run out at some point.
std::string positionedTrace(ZvXmlStreamReader &reader)
{
    std::string out;
    for (;;) {
        const ZvXmlStreamReader::TokenType t = reader.readNext();
        // A premature end while atEnd() is false means that the device has nothing at the moment;
        // calling readNext() again resumes the parse. When atEnd() is true the same error is
        // final, falls through and gets its line, as for "<r><a b='1'" with its end at 1:11.
        if (t == ZvXmlStreamReader::TokenInvalid && reader.error() == ZvXmlStreamReader::ErrorPrematureEnd
            && !reader.atEnd())
            continue;
        // Position and token are taken together before the next readNext(), which would move both.
        out += xmltrace::tokenLine(reader) + " @" + std::to_string(reader.lineNumber()) + ":"
            + std::to_string(reader.columnNumber()) + "\n";
        // A document ends in one of these two tokens; the Invalid seen here is final, since a mere
        // pause has already gone back to the top of the loop.
        if (t == ZvXmlStreamReader::TokenInvalid || t == ZvXmlStreamReader::TokenDocumentEnd)
            return out;
    }
}

// Reads each row three ways against one expected trace. The splits matter most: they put the
// buffer's end at every place inside a tag, where the shortcut cannot see the whole tag and the
// ordinary path has to give the same tokens and positions.
TEST(ZvXmlStreamReaderTest, PlainTagsWholeSplitAndOneByteAtATime)
{
    for (const TraceCase &c : plainTagCases()) {
        // Hands the reader decoded text in one piece, so the shortcut for plain tags can see each
        // tag to its end and no pause can occur.
        ZvXmlStreamReader whole(ZvString::fromUtf8(c.document.data(), int(c.document.size())));
        // A string ends the document: an unterminated tag is a premature end there too.
        EXPECT_EQ(positionedTrace(whole), c.trace) << c.name;
        // A device is used up by reading, so each way of reading builds a new one from the row.
        TrickleDevice trickle(c.document);
        trickle.open(ZvIODevice::ReadOnly | ZvIODevice::Unbuffered);
        ZvXmlStreamReader slow(&trickle);
        EXPECT_EQ(positionedTrace(slow), c.trace) << c.name << ", one byte at a time";
        // Split 0 and the full length are left out, as they would cut nothing. A document of 11
        // bytes gives 10 splits, from 1 to 10.
        for (size_t split = 1; split < c.document.size(); ++split) {
            // Declared before the device because the pace function keeps a reference to it, and
            // inside the loop so that the count starts at zero for every split.
            size_t reads = 0;
            // The first call allows split bytes and later calls 1 << 20, far more than any row
            // holds, so the input comes in two portions with the cut just after byte number split.
            PacedDevice device(c.document, [&reads, split] { return reads++ == 0 ? split : size_t(1) << 20; });
            device.open(ZvIODevice::ReadOnly | ZvIODevice::Unbuffered);
            ZvXmlStreamReader reader(&device);
            EXPECT_EQ(positionedTrace(reader), c.trace) << c.name << ", split after " << split;
        }
    }
}

// Text around the reader's shortcut for plain character data ending at a
// '<' (and what it leaves to the grammar): each with the position after every
// token, read whole, one byte at a time and split after every byte.
std::vector<TraceCase> plainTextCases()
{
    // Text is over only when the reader sees what follows, so its position includes the '<': in
    // "<r>ab c<a/>" the four letters end at column 7 and the token reports 1:8. For the same
    // reason "<r>abc" gives no Characters token at all, only a premature end. While tokens come
    // out of an entity the position stays at its ';': with e declared as 'x<i/>y', "a&e;b" gives
    // 'ax' and both lines of i at column 57, then 'yb' at 59.
    return {
        { "text between tags", "<r>ab c<a/>d e<b>x</b>f</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Characters 'ab c' @1:8\n"
          "ElementStart a @1:11\n"
          "ElementEnd a @1:11\n"
          "Characters 'd e' @1:15\n"
          "ElementStart b @1:17\n"
          "Characters 'x' @1:19\n"
          "ElementEnd b @1:22\n"
          "Characters 'f' @1:24\n"
          "ElementEnd r @1:27\n"
          "DocumentEnd @1:27\n" },
        { "white space only", "<r> \t\n <a/>\n</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Space ' \\u0009\\n ' @2:2\n"
          "ElementStart a @2:5\n"
          "ElementEnd a @2:5\n"
          "Space '\\n' @3:1\n"
          "ElementEnd r @3:4\n"
          "DocumentEnd @3:4\n" },
        { "space first, then letters", "<r> x<a/>\t y</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Characters ' x' @1:6\n"
          "ElementStart a @1:9\n"
          "ElementEnd a @1:9\n"
          "Characters '\\u0009 y' @1:13\n"
          "ElementEnd r @1:16\n"
          "DocumentEnd @1:16\n" },
        { "line feeds in text", "<r>a\nb\n\nc<a/>\n\nd</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Characters 'a\\nb\\n\\nc' @4:2\n"
          "ElementStart a @4:5\n"
          "ElementEnd a @4:5\n"
          "Characters '\\n\\nd' @6:2\n"
          "ElementEnd r @6:5\n"
          "DocumentEnd @6:5\n" },
        { "line feed first", "<r>\nab<a/>\n</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Characters '\\nab' @2:3\n"
          "ElementStart a @2:6\n"
          "ElementEnd a @2:6\n"
          "Space '\\n' @3:1\n"
          "ElementEnd r @3:4\n"
          "DocumentEnd @3:4\n" },
        { "references in text", "<r>a&amp;b<a/>c&#65;d</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Characters 'a&b' @1:11\n"
          "ElementStart a @1:14\n"
          "ElementEnd a @1:14\n"
          "Characters 'cAd' @1:22\n"
          "ElementEnd r @1:25\n"
          "DocumentEnd @1:25\n" },
        { "declared entity in text", "<!DOCTYPE r [<!ENTITY e 'x<i/>y'><!ENTITY s ' '>]><r>a&e;b<a/>&s;<a/> &s; </r>",
          "DocumentStart @1:2\n"
          "Dtd '<!DOCTYPE r [<!ENTITY e \\'x<i/>y\\'><!ENTITY s \\' \\'>]>' @1:50\n"
          "ElementStart r @1:53\n"
          "Characters 'ax' @1:57\n"
          "ElementStart i @1:57\n"
          "ElementEnd i @1:57\n"
          "Characters 'yb' @1:59\n"
          "ElementStart a @1:62\n"
          "ElementEnd a @1:62\n"
          "Space ' ' @1:66\n"
          "ElementStart a @1:69\n"
          "ElementEnd a @1:69\n"
          "Space '   ' @1:75\n"
          "ElementEnd r @1:78\n"
          "DocumentEnd @1:78\n" },
        { "closing brackets", "<r>a]b]c<a/>]]d</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Characters 'a]b]c' @1:9\n"
          "ElementStart a @1:12\n"
          "ElementEnd a @1:12\n"
          "Characters ']]d' @1:16\n"
          "ElementEnd r @1:19\n"
          "DocumentEnd @1:19\n" },
        { "cdata end in text", "<r>ab]]>c</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Invalid 3 1:8 Sequence ']]>' not allowed in content. @1:8\n" },
        { "greater-than in text", "<r>a>b<a/>>c</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Characters 'a>b' @1:7\n"
          "ElementStart a @1:10\n"
          "ElementEnd a @1:10\n"
          "Characters '>c' @1:13\n"
          "ElementEnd r @1:16\n"
          "DocumentEnd @1:16\n" },
        { "carriage returns", "<r>a\r\nb\rc<a/>\r\r\n</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Characters 'a\\nb\\nc' @3:1\n"
          "ElementStart a @3:4\n"
          "ElementEnd a @3:4\n"
          "Space '\\n\\n' @5:1\n"
          "ElementEnd r @5:4\n"
          "DocumentEnd @5:4\n" },
        { "non-ASCII text", "<r>\xc3\xa9\xf0\x9f\x98\x80x<a/>\xc3\xa0</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Characters '\\u00E9\\uD83D\\uDE00x' @1:8\n"
          "ElementStart a @1:11\n"
          "ElementEnd a @1:11\n"
          "Characters '\\u00E0' @1:13\n"
          "ElementEnd r @1:16\n"
          "DocumentEnd @1:16\n" },
        { "punctuation and digits first", "<r>1.5 #x=(y)|z;%!?'\"*+,-/:<a/>=<a/>'</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Characters '1.5 #x=(y)|z;%!?\\'\"*+,-/:' @1:28\n"
          "ElementStart a @1:31\n"
          "ElementEnd a @1:31\n"
          "Characters '=' @1:33\n"
          "ElementStart a @1:36\n"
          "ElementEnd a @1:36\n"
          "Characters '\\'' @1:38\n"
          "ElementEnd r @1:41\n"
          "DocumentEnd @1:41\n" },
        { "text at the end", "<r>abc",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Invalid 4 1:6 Premature end of document. @1:6\n" },
        { "control character", "<r>a\x01" "b</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Characters 'a' @1:5\n"
          "Invalid 3 1:5 Unexpected ''. @1:5\n" },
        { "noncharacter", "<r>a\xef\xbf\xbe" "b</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Characters 'a' @1:5\n"
          "Invalid 3 1:5 Unexpected ''. @1:5\n" },
        { "next to cdata, comment and pi", "<r>a<![CDATA[b]]>c<!--d-->e<?p f?>g</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Characters 'a' @1:5\n"
          "Characters 'b' @1:17\n"
          "Characters 'c' @1:19\n"
          "Comment 'd' @1:26\n"
          "Characters 'e' @1:28\n"
          "PI p 'f' @1:34\n"
          "Characters 'g' @1:36\n"
          "ElementEnd r @1:39\n"
          "DocumentEnd @1:39\n" },
        { "text after an entity", "<!DOCTYPE r [<!ENTITY e 'ee'>]><r>&e;x<a/></r>",
          "DocumentStart @1:2\n"
          "Dtd '<!DOCTYPE r [<!ENTITY e \\'ee\\'>]>' @1:31\n"
          "ElementStart r @1:34\n"
          "Characters 'eex' @1:39\n"
          "ElementStart a @1:42\n"
          "ElementEnd a @1:42\n"
          "ElementEnd r @1:46\n"
          "DocumentEnd @1:46\n" },
        { "tab only", "<r>\t<a/></r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Space '\\u0009' @1:5\n"
          "ElementStart a @1:8\n"
          "ElementEnd a @1:8\n"
          "ElementEnd r @1:12\n"
          "DocumentEnd @1:12\n" },
        { "one character", "<r>x</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Characters 'x' @1:5\n"
          "ElementEnd r @1:8\n"
          "DocumentEnd @1:8\n" },
        { "predefined references in runs", "<r>a &lt;b&gt; &amp;&quot;&apos;c<a/>x&amp;</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Characters 'a <b> &\"\\'c' @1:34\n"
          "ElementStart a @1:37\n"
          "ElementEnd a @1:37\n"
          "Characters 'x&' @1:44\n"
          "ElementEnd r @1:47\n"
          "DocumentEnd @1:47\n" },
        { "a reference between spaces is not white space", "<r> &amp; <a/>&#32;</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Characters ' & ' @1:11\n"
          "ElementStart a @1:14\n"
          "ElementEnd a @1:14\n"
          "Characters ' ' @1:20\n"
          "ElementEnd r @1:23\n"
          "DocumentEnd @1:23\n" },
        { "greater-than next to references and a bracket", "<r>a&gt;>b]&gt;</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Characters 'a>>b]>' @1:16\n"
          "ElementEnd r @1:19\n"
          "DocumentEnd @1:19\n" },
        { "references between line feeds", "<r>a\n&amp;\nb</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Characters 'a\\n&\\nb' @3:2\n"
          "ElementEnd r @3:5\n"
          "DocumentEnd @3:5\n" },
        { "reference without its semicolon", "<r>a&amp b</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Invalid 3 1:9 Expected ';', but got ' '. @1:9\n" },
        { "undeclared references", "<r>a&x;b</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Characters 'a' @1:7\n"
          "Invalid 3 1:7 Entity 'x' not declared. @1:7\n" },
        { "predefined names are case-sensitive", "<r>a&AMP;b</r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Characters 'a' @1:9\n"
          "Invalid 3 1:9 Entity 'AMP' not declared. @1:9\n" },
        // What follows the root is waited for when the input pauses, as it
        // is read whole.
        { "text after the root", "<r>x</r>abc",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Characters 'x' @1:5\n"
          "ElementEnd r @1:8\n"
          "Invalid 3 1:9 Extra content at end of document. @1:9\n" },
        { "white space after the root", "<r>x</r> \n",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Characters 'x' @1:5\n"
          "ElementEnd r @1:8\n"
          "DocumentEnd @2:0\n" },
        { "comment and PI after the root", "<r/><!--c--> <?p d?>\n",
          "DocumentStart @1:2\n"
          "ElementStart r @1:4\n"
          "ElementEnd r @1:4\n"
          "Comment 'c' @1:12\n"
          "PI p 'd' @1:20\n"
          "DocumentEnd @2:0\n" },
        { "a second root", "<r/> <r/>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:4\n"
          "ElementEnd r @1:4\n"
          "Invalid 3 1:9 Extra content at end of document. @1:9\n" },
        { "a reference after the root", "<r/> &amp;",
          "DocumentStart @1:2\n"
          "ElementStart r @1:4\n"
          "ElementEnd r @1:4\n"
          "Invalid 3 1:6 Extra content at end of document. @1:6\n" },
        { "text before a syntax error", "<r>ab</ r>",
          "DocumentStart @1:2\n"
          "ElementStart r @1:3\n"
          "Characters 'ab' @1:6\n"
          "Invalid 3 1:8 Expected '[a-zA-Z]', but got ' '. @1:8\n" },
    };
}

// The same three readings as for plain tags, applied to text. What can go wrong here is a run cut
// in two: its parts must come out as one token, and a Space token must not be delivered before it
// is known that no letter follows.
TEST(ZvXmlStreamReaderTest, PlainTextWholeSplitAndOneByteAtATime)
{
    for (const TraceCase &c : plainTextCases()) {
        // Length given explicitly, as rows may hold any byte; the whole text is in the reader from
        // the start, so a run can be read in one go up to its '<'.
        ZvXmlStreamReader whole(ZvString::fromUtf8(c.document.data(), int(c.document.size())));
        EXPECT_EQ(positionedTrace(whole), c.trace) << c.name;
        TrickleDevice trickle(c.document);
        trickle.open(ZvIODevice::ReadOnly | ZvIODevice::Unbuffered);
        ZvXmlStreamReader slow(&trickle);
        EXPECT_EQ(positionedTrace(slow), c.trace) << c.name << ", one byte at a time";
        // Splitting by bytes also cuts between '\r' and '\n' and inside UTF-8 sequences, so the
        // fold to one line feed and the decoder both have to carry state from one read to the
        // next.
        for (size_t split = 1; split < c.document.size(); ++split) {
            size_t reads = 0;
            PacedDevice device(c.document, [&reads, split] { return reads++ == 0 ? split : size_t(1) << 20; });
            device.open(ZvIODevice::ReadOnly | ZvIODevice::Unbuffered);
            ZvXmlStreamReader reader(&device);
            EXPECT_EQ(positionedTrace(reader), c.trace) << c.name << ", split after " << split;
        }
    }
}

// Random documents of text runs around the reader's shortcuts (plain tags,
// plain text with references to literal entities): the positioned trace read
// whole (where the shortcuts apply) equals the one read one byte at a time and
// split after every byte (where runs end at the buffer's end and go the
// grammar's way), so every length of every run is read both ways.
std::string randomTextDocument(std::mt19937 &random)
{
    // A number from 0 to n - 1; n must be positive. The plain remainder is used on purpose of
    // repeatability: the output of std::mt19937 is fixed by the C++ standard, that of the standard
    // distributions is not, so a seed gives the same documents on every platform.
    auto below = [&random](int n) { return int(random() % unsigned(n)); };
    static const char *const pieces[] = { "a", "b c", " ", "  ", "\t", "\n", "\r\n", "\r", "&amp;", "&lt;", "&gt;",
                                          "&quot;", "&apos;", "&e;", "&s;", "&m;", "&#65;", "&#x20;", "&x;", "&amp",
                                          "&", "&a1;", ">", "]", "]]", "'", "\"", "\xc3\xa9", "\xe2\x82\xac", "=",
                                          "&AMP;", "&amp;&amp;", "some plain words", "0123456789abcdef",
                                          "\xef\xbf\xbd", "\xef\xbf\xbe", "\xef\xbf\xbf", "\x01" };
    // Computed from the array, so pieces can be added without touching the draws below. The
    // literals are in no particular order except for the tail described next.
    const int pieceCount = int(sizeof pieces / sizeof *pieces);
    // Depends on the order of the array: U+FFFE, U+FFFF and the control character 01 have to stay
    // at its end. U+FFFD just before them is a legal character and belongs to the common pieces. A
    // new ordinary piece goes in front of these three.
    const int rare = 3;   // the last ones: characters XML cannot hold
    std::string doc;
    // Declares e, s and m in about a third of the documents. In the others "&e;" and its like are
    // undeclared and end in an error, so the same pieces exercise both outcomes.
    if (below(3) == 0)
        doc += "<!DOCTYPE r [<!ENTITY e 'ee'><!ENTITY s ' '><!ENTITY m 'x<i/>y'>]>";
    // The root stays open while the items are added, so the text pieces are element content and
    // not text outside the root.
    doc += "<r>";
    // Counts down to zero inclusive, which gives one to six items; the loop for the pieces does
    // the same and gives one to eight.
    for (int item = below(6); item >= 0; --item) {
        // Mostly text; the rarest pieces (errors) seldom.
        for (int n = below(8); n >= 0; --n)
            doc += pieces[below(below(8) == 0 ? pieceCount : pieceCount - rare)];
        // Half of the draws add no markup, so the pieces of neighbouring items run together into
        // longer text, and pieces such as "]]" and ">" can meet to form the forbidden "]]>".
        switch (below(4)) {
        case 0:
            doc += "<a/>";
            break;
        case 1:
            doc += "<b k='v'>";
            // A single piece between tags gives very short runs. It is drawn from the common
            // pieces only, which keeps documents from ending early too often.
            doc += pieces[below(pieceCount - rare)];
            doc += "</b>";
            break;
        default:
            break;
        }
    }
    // One document in ten gets 40 references in a row with a letter after each.
    if (below(10) == 0) {
        // More references in one run than the shortcut keeps track of.
        for (int n = 0; n < 40; ++n)
            doc += "&lt;x";
    }
    // Added whatever came before. After an error the reader stops earlier, and the comparison is
    // then about the place and the message.
    doc += "</r>";
    return doc;
}

// Every character the text reader stops at (or passes), after every length
// of plain text before it and in every position of the eight units the
// reader looks at together.
std::vector<std::string> stopAfterPlainTextDocuments()
{
    // Collects 17 stops times 19 lengths times two shapes, 646 documents in all. They complement
    // the random ones by covering each combination once for certain.
    std::vector<std::string> docs;
    // The three markers that begin with EF BF decode to U+FFFE, U+FFFF and U+FFFD; the first two
    // are refused and the third is ordinary text, so neighbours with opposite outcomes are both
    // tried. The bare "&" runs into the letters after it and makes a faulty reference.
    for (const char *stop : { "]]>", "]", ">", "\xef\xbf\xbe", "\xef\xbf\xbf", "\xef\xbf\xbd", "\x01", "\x1f", "\t",
                              "\n", "\r", " ", "&amp;", "&e;", "&", "<a/>", "\xc3\xa9" }) {
        // Lengths 0 to 18 pass through a group of eight units twice, 0 to 7 and 8 to 15, and a
        // little into a third, so a stop falls on each place in a first and in a later group.
        for (int plain = 0; plain <= 18; ++plain) {
            // Here e is declared and more text follows the stop, so the reader must go on after it
            // where it is legal.
            docs.push_back("<!DOCTYPE r [<!ENTITY e 'ee'>]><r>" + std::string(size_t(plain), 'x') + stop + "yz</r>");
            // Here the run starts with a space, which moves the stop by one place, and ends right
            // after the stop at the '<'. There is no DTD, so "&e;" is undeclared in this shape.
            docs.push_back("<r> " + std::string(size_t(plain), 'x') + stop + "</r>");
        }
    }
    return docs;
}

TEST(ZvXmlStreamReaderTest, RandomTextReadsTheSameWholeSplitAndOneByteAtATime)
{
    // A fixed seed, so a failing document turns up again on the next run. Adding or removing a
    // draw anywhere in the generator changes all documents after it.
    std::mt19937 random(38);
    // The systematic documents come first in the list, so a simple failure shows up before a
    // random one.
    std::vector<std::string> docs = stopAfterPlainTextDocuments();
    for (int round = 0; round < 600; ++round)
        docs.push_back(randomTextDocument(random));
    for (const std::string &doc : docs) {
        ZvXmlStreamReader wholeText(ZvString::fromUtf8(doc.data(), int(doc.size())));
        // No trace is written by hand: the reading in one piece is the standard for the other
        // ways. Errors are part of it, so a document need not be well formed to be useful.
        const std::string whole = positionedTrace(wholeText);
        TrickleDevice trickle(doc);
        trickle.open(ZvIODevice::ReadOnly | ZvIODevice::Unbuffered);
        ZvXmlStreamReader slow(&trickle);
        // ASSERT stops at the first difference, since one mistake would usually show up in many
        // documents and splits. The document is printed because there is no name to find it by.
        ASSERT_EQ(positionedTrace(slow), whole) << doc << "\none byte at a time";
        // Each split reads the document again from the start, so the work grows with the square of
        // its length. This is a reason to keep the generated documents short.
        for (size_t split = 1; split < doc.size(); ++split) {
            size_t reads = 0;
            PacedDevice device(doc, [&reads, split] { return reads++ == 0 ? split : size_t(1) << 20; });
            device.open(ZvIODevice::ReadOnly | ZvIODevice::Unbuffered);
            ZvXmlStreamReader reader(&device);
            ASSERT_EQ(positionedTrace(reader), whole) << doc << "\nsplit after " << split;
        }
    }
}

// Random documents of comments and processing instructions around the
// reader's shortcut for them (wholly in the read buffer, nothing to decide):
// the positioned trace read whole equals the one read one byte at a time and
// split after every byte, where they end at the buffer's end and go the
// grammar's way. Bodies hold the characters that end, fold or refuse them.
std::string randomMarkupDocument(std::mt19937 &random)
{
    // Same helper as in the text generator: a draw from 0 to n - 1 with n positive, repeatable
    // from the seed.
    auto below = [&random](int n) { return int(random() % unsigned(n)); };
    // Fragments that can combine into endings nobody wrote: "-" next to "->" gives "-->", and "?"
    // next to ">" gives "?>". So a body may close its own markup early, and the rest of it becomes
    // text or further markup.
    static const char *const bodies[] = { "a", " ", "-", "--", "->", "-->", "?", "?>", ">", "\n", "\r\n", "\r", "\t",
                                          "<b/>", "&amp;", "\xc3\xa9", "\xe2\x82\xac", "some words", "- -",
                                          "\xef\xbf\xbe", "\x01", "\x1f" };
    const int bodyCount = int(sizeof bodies / sizeof *bodies);
    // The last three bodies, U+FFFE and the controls 01 and 1F, have to stay at the end of the
    // array, as the ordinary draw leaves out exactly the last three.
    const int rare = 3;   // the last ones: characters XML cannot hold
    // Around the reserved name: "xml" and "XmL" are refused in any case, whereas "xmlish" and "xm"
    // are ordinary targets. The others try a colon, a leading digit, a sign that no name may hold,
    // and no name at all.
    static const char *const targets[] = { "p", "a.b-c", "_x9", "xml", "XmL", "xmlish", "xm", "a:b", "a:", "1a",
                                           "\xc3\xa9", "x@y", "" };
    // What comes straight after the target: white space, which introduces data; "?>", which ends
    // the instruction at once and turns the body after it into content; or nothing, so that the
    // body runs on from the name.
    static const char *const afterTarget[] = { " ", "  ", "\n", "\t", "\r\n", "\r", "?>", "?", "" };
    // Joins zero to four fragments. An empty body is wanted too, as "<!---->" and "<?p ?>" are
    // legal. One fragment in ten is drawn from the whole array with the refused characters.
    auto body = [&] {
        std::string b;
        for (int n = below(5); n > 0; --n)
            b += bodies[below(below(10) == 0 ? bodyCount : bodyCount - rare)];
        return b;
    };
    // Builds a comment or an instruction with equal chance. About one in six is closed wrongly and
    // swallows what follows, up to the next matching ending or to the end of the document.
    auto markup = [&] {
        std::string m;
        if (below(2) == 0) {
            m = "<!--" + body();
            // Mostly closed as it should be.
            m += below(6) == 0 ? std::string(below(2) ? "--" : "->") : std::string("-->");
        } else {
            // The first operand is made a std::string, because adding the two literals directly
            // would add pointers.
            m = std::string("<?") + targets[below(int(sizeof targets / sizeof *targets))]
                + afterTarget[below(int(sizeof afterTarget / sizeof *afterTarget))] + body();
            m += below(6) == 0 ? "?" : "?>";
        }
        return m;
    };
    std::string doc;
    // The declaration may only stand at the very start, so it is added before anything else. A
    // target "xml" that is generated later is then refused as a late declaration.
    if (below(4) == 0)
        doc += "<?xml version='1.0'?>";
    // Up to two pieces of markup before the root, half of them followed by a line feed, which
    // keeps line counting in play outside the root as well.
    for (int n = below(3); n > 0; --n)
        doc += markup() + (below(2) ? "\n" : "");
    // Puts markup inside the internal subset, where comments and instructions are read while the
    // DTD is still being collected.
    if (below(5) == 0)
        doc += "<!DOCTYPE r [" + markup() + "<!ENTITY e 'ee'>]>";
    doc += "<r>";
    for (int item = below(6); item >= 0; --item) {
        // Half of the items are bare markup, a quarter sit in a child element with an attribute,
        // and a quarter are text, so markup is met directly after tags, after text and after other
        // markup.
        switch (below(4)) {
        case 0:
            doc += "text";
            break;
        case 1:
            doc += "<a k='v'>" + markup() + "</a>";
            break;
        default:
            doc += markup();
            break;
        }
    }
    doc += "</r>";
    // Comments and instructions may follow the root. The reader has to wait for them when the
    // input pauses there instead of ending the document too soon.
    for (int n = below(3); n > 0; --n)
        doc += markup();
    return doc;
}

// Runs the comparison of the random text test on comments and instructions. The trace of the
// string input is the standard, and the one-byte and split readings must repeat it with its
// positions and errors.
TEST(ZvXmlStreamReaderTest, RandomMarkupReadsTheSameWholeSplitAndOneByteAtATime)
{
    // Its own seed, so changes to the other generators leave these documents as they are.
    std::mt19937 random(72);
    std::vector<std::string> docs;
    // More rounds than for text, as there is no systematic list beside them and the targets,
    // endings and bodies multiply the combinations.
    for (int round = 0; round < 1500; ++round)
        docs.push_back(randomMarkupDocument(random));
    for (const std::string &doc : docs) {
        ZvXmlStreamReader wholeText(ZvString::fromUtf8(doc.data(), int(doc.size())));
        const std::string whole = positionedTrace(wholeText);
        TrickleDevice trickle(doc);
        trickle.open(ZvIODevice::ReadOnly | ZvIODevice::Unbuffered);
        ZvXmlStreamReader slow(&trickle);
        ASSERT_EQ(positionedTrace(slow), whole) << doc << "\none byte at a time";
        for (size_t split = 1; split < doc.size(); ++split) {
            size_t reads = 0;
            PacedDevice device(doc, [&reads, split] { return reads++ == 0 ? split : size_t(1) << 20; });
            device.open(ZvIODevice::ReadOnly | ZvIODevice::Unbuffered);
            ZvXmlStreamReader reader(&device);
            ASSERT_EQ(positionedTrace(reader), whole) << doc << "\nsplit after " << split;
        }
    }
}

// ---- element names held in the name table, and names past its bounds ----

// A name of exactly length units from a number, ASCII letters and digits
// (a letter first), so that distinct numbers give distinct names.
std::string numberedName(unsigned number, size_t length)
{
    // Starts as all 'a', the digit zero of the alphabet below, so leading places that the number
    // does not reach are already right.
    std::string name(length, 'a');
    // Writes the number in base 36 from the last place backwards and stops before index 0, which
    // is kept for the letter. With number 37 and length 5 the last two places both become 'b',
    // giving "eaabb". Names stay distinct only below 36 to the power of length - 1, which is
    // 1679616 for length 5; length 1 always gives "e".
    for (size_t i = length; i-- > 1 && number;) {
        name[i] = "abcdefghijklmnopqrstuvwxyz0123456789"[number % 36];
        number /= 36;
    }
    // A name must not begin with a digit, hence a fixed letter here. The length has to be at least
    // 1 for this place to exist.
    name[0] = 'e';
    return name;
}

// Random content: elements named from names (some with a prefix, bound or
// not), attributes with references and prefixes, namespaces declared,
// undeclared and redeclared, text, and now and then a fault (a wrong end tag,
// an unbound prefix, a repeated attribute).
class RandomBody
{
public:
    // Keeps a reference to the generator, so it must outlive this object, and its draws mix with
    // those of the caller. The list of names must not be empty, because pick divides by its size.
    RandomBody(std::mt19937 &random, std::vector<std::string> names) : m_random(random), m_names(std::move(names)) {}

    // Builds one element with its children by recursion and returns it as text. The name is fixed
    // first, prefix included, so that the end tag can repeat it; the declarations are drawn
    // independently, so a prefix may or may not be bound when it is used.
    std::string element(int depth)
    {
        std::string name = pick(m_names);
        // One name in six gets a prefix. The content is put under a root that binds p and q but
        // not u, so u: gives an unbound prefix unless no error came first.
        if (chance(6))
            name = pick({ "p", "q", "pre", "u" }) + ":" + name;
        std::string out = "<" + name;
        // Zero to three attributes. The countdown compares before it decrements, so a draw of 0
        // adds none.
        for (int i = int(below(4)); i-- > 0;)
            out += attribute();
        // Declarations come after the attributes in the tag, yet they apply to the element's own
        // name and attributes too. The reader can therefore resolve prefixes only once it has seen
        // the whole tag. Binding q to two different addresses and undoing the default with
        // xmlns='' tests that inner bindings hide outer ones and give way again.
        if (chance(3))
            out += pick({ " xmlns:p='urn:p'", " xmlns:q='urn:q1'", " xmlns:q='urn:q2'", " xmlns:pre=\"urn:pre\"",
                          " xmlns=''", " xmlns='urn:d'", " xmlns:x='&amp;'", " xml:lang='en'" });
        if (chance(8))
            return out + "/>";
        out += ">";
        // Zero to three children, each an element with a chance of one half or else a snippet of
        // text, a comment or an instruction.
        for (int i = int(below(4)); i-- > 0;) {
            // The depth limit is what ends the recursion: called with 0, elements nest at most six
            // deep, depth 0 to 5.
            if (depth < 5 && chance(2))
                out += element(depth + 1);
            else
                out += pick({ "text", " ", "\n", "a&amp;b", "&#233;", "\xc3\xa9", "<!-- c -->", "<?pi d?>" });
        }
        // Now and then an end tag with a name drawn anew. It is a fault only if the draw differs
        // from the open element's name, so such documents may also turn out well formed.
        if (chance(60))
            return out + "</" + pick(m_names) + ">";
        return out + "</" + name + ">";
    }

private:
    // One attribute with a leading space. The values mix plain ones with references, which cannot
    // be taken over as they stand in the input, with both kinds of quotes and with an empty one.
    std::string attribute()
    {
        std::string name = pick(m_names);
        // The prefix xml is bound without a declaration, so it works everywhere; p and q depend on
        // what is in scope.
        if (chance(5))
            name = pick({ "p", "q", "xml", "u" }) + ":" + name;
        // Replaces the name, prefix and all. Generated names begin with 'e', so "a" repeats only
        // when this draw hits twice in one tag.
        if (chance(30))
            name = "a";   // now and then a repeat
        return " " + name + "=" + pick({ "'v'", "\"&lt;v&gt;\"", "''", "'&#x41;b'", "\"a&amp;b\"", "'\xc3\xa9'" });
    }
    // True once in n draws on average. Each call uses up a number of the generator, so calls
    // cannot be moved or dropped without changing the documents after them.
    bool chance(unsigned n) { return below(n) == 0; }
    size_t below(size_t n) { return size_t(m_random() % n); }
    std::string pick(const std::vector<std::string> &from) { return from[below(from.size())]; }

    // Shared with the caller and not copied; a copy would repeat the same draws for each new
    // RandomBody.
    std::mt19937 &m_random;
    std::vector<std::string> m_names;
};

// Drops the first count lines of a trace.
std::string traceAfter(const std::string &trace, size_t count)
{
    // Steps past one line feed for each line. With "a\nb\nc\n" and count 2 the rest is "c\n"; a
    // trace with fewer lines than count gives an empty string.
    size_t at = 0;
    for (size_t k = 0; k < count && at != std::string::npos; ++k) {
        at = trace.find('\n', at);
        if (at != std::string::npos)
            ++at;
    }
    return at == std::string::npos ? std::string() : trace.substr(at);
}

// Goes through a buffer device and not a string, so the bytes are also decoded on the way. The
// long documents of the next tests arrive in the portions that the reader asks for.
std::string positionedTraceOf(const std::string &doc)
{
    ZvByteArray array(doc.data(), int(doc.size()));
    ZvBuffer buffer(&array);
    buffer.open(ZvIODevice::ReadOnly);
    ZvXmlStreamReader reader(&buffer);
    return positionedTrace(reader);
}

// The same content after a run of distinct names that fills the table (by
// count, or by units with long names) to just short of, at and past its
// bounds, and after as many copies of one name (the table nearly empty):
// names held, names past the bounds and names held before them read alike.
TEST(ZvXmlStreamReaderTest, NamesPastTheNameTableBoundsReadTheSame)
{
    // One generator for the whole test: later fillings see other content than earlier ones, but
    // the sequence is the same on every run.
    std::mt19937 random(7201);
    // How to fill the table in one of two ways, so that each of its two limits is reached while
    // the other still has room.
    struct Filling
    {
        size_t length;   // of each filler name
        // Taken from the table's own constants, so the test follows when the limits are changed.
        long count;      // distinct names it takes to fill the table
    };
    const Filling fillings[] = {
        { 5, long(ZvXmlNameTable::MaxNames) - 1 },        // the root takes one place
        { 48, long(ZvXmlNameTable::MaxUnits / 48) },       // the units run out first
    };
    for (const Filling &filling : fillings) {
        // From three names short of the limit to two past it. With the five-letter names, slack 0
        // gives MaxNames - 1 fillers, which together with the root r are exactly MaxNames names.
        for (long slack = -3; slack <= 2; ++slack) {
            const long count = filling.count + slack;
            std::vector<std::string> names;
            // One name of each length from 1 to 70, so both short and long names are looked up.
            // The factor only varies the letters: length 2 uses number 15838 and gives "e8".
            for (size_t length = 1; length <= 70; ++length)
                names.push_back(numberedName(unsigned(length * 7919), length));
            // The fillers are numbered 0 to count - 1, so these six are the last four fillers,
            // which the content then meets again, and two that were not used before.
            for (long k = count - 4; k < count + 2; ++k)   // the last fillers and names just past them
                names.push_back(numberedName(unsigned(k), filling.length));
            // A name with non-ASCII letters and one with a dot, hyphen and underscore, as
            // numberedName produces neither.
            names.push_back("\xc3\xa9l\xc3\xa9ment");
            names.push_back("n.a-m_e9");
            RandomBody body(random, names);
            for (int round = 0; round < 6; ++round) {
                std::string content;
                for (int i = 0; i < 6; ++i)
                    content += body.element(0);
                // Binds p and q on the root, so that prefixed names in the content resolve unless
                // the content rebinds them.
                std::string distinct = "<r xmlns:p='urn:p' xmlns:q='urn:q'>";
                std::string repeated = distinct;
                // Both documents get the same number of fillers of the same length. Only then do
                // the positions behind them agree; what differs is how many distinct names the
                // table has been given.
                for (long k = 0; k < count; ++k) {
                    distinct += "<" + numberedName(unsigned(k), filling.length) + "/>";
                    repeated += "<" + numberedName(0, filling.length) + "/>";
                }
                distinct += "\n" + content + "</r>";
                repeated += "\n" + content + "</r>";
                // The number of trace lines to skip before comparing, since the fillers' names
                // differ on purpose. Each filler is an empty element with two lines, so three
                // fillers make 2 + 6 = 8 lines.
                const size_t head = 2 + 2 * size_t(count);   // the document's start, the root and the fillers
                // The document with repeated fillers is the standard: it keeps the table nearly
                // empty, so its names are read the ordinary way.
                const std::string expected = traceAfter(positionedTraceOf(repeated), head);
                ASSERT_EQ(traceAfter(positionedTraceOf(distinct), head), expected)
                    << "fillers of " << filling.length << " units, " << count << " of them:\n" << content;
                // A name longer than the table's units comes past the bounds at once.
                if (round == 0) {
                    // One unit more than the whole table can take, so this name cannot be held
                    // however empty the table is. Start tag, attribute, text and end tag must
                    // still work with it.
                    const std::string huge = numberedName(1, size_t(ZvXmlNameTable::MaxUnits) + 1);
                    const std::string doc = "<r><" + huge + " a='1'>x</" + huge + "></r>";
                    EXPECT_EQ(traceOfBytes(doc), std::string(Start) + "ElementStart r\nElementStart " + huge
                                  + " a='1'\nCharacters 'x'\nElementEnd " + huge
                                  + "\nElementEnd r\nDocumentEnd\n");
                }
            }
        }
    }
}

// Prefixes are found by walking the bindings in scope while they are few and
// through a hash past that: the same content under a root that declares
// from none to a dozen more prefixes (the same bytes as plain attributes
// otherwise) reads alike.
TEST(ZvXmlStreamReaderTest, PrefixesFoundTheSameByWalkAndByHash)
{
    // Compares two documents whose content is the same and whose roots differ only in how many
    // prefixes they bind, so any difference in the content's trace comes from looking up prefixes.
    std::mt19937 random(7202);
    std::vector<std::string> names;
    for (size_t length = 1; length <= 12; ++length)
        names.push_back(numberedName(unsigned(length * 31), length));
    RandomBody body(random, names);
    // The content is fixed within a round and read with each number of declarations, so the
    // thirteen traces of a round are all about the same elements.
    for (int round = 0; round < 300; ++round) {
        std::string content;
        for (int i = 0; i < 4; ++i)
            content += body.element(0);
        // Up to twelve extra bindings on top of those in the content, which takes the lookup from
        // the walk to the hash.
        for (int declared = 0; declared <= 12; ++declared) {
            std::string plain = "<r";
            std::string declaring = "<r";
            // Both roots list twelve items of equal length: "aaaaaa" has as many characters as
            // "xmlns:", and the suffixes run from z10 to z21, always with two digits. Lines and
            // columns after the root therefore match.
            for (int k = 0; k < 12; ++k) {
                const std::string suffix = "z" + std::to_string(10 + k) + "='urn:z'";
                plain += " aaaaaa" + suffix;
                // The first declared items become bindings, the rest stay ordinary attributes. The
                // content uses none of the z prefixes, so they only add to the number of bindings
                // in scope.
                declaring += (k < declared ? " xmlns:" : " aaaaaa") + suffix;
            }
            // Outer bindings for the content to shadow.
            const std::string wrapped = "<w xmlns:q='urn:outer' xmlns:pre='urn:pre0'>" + content + "</w>";
            plain += ">\n" + wrapped + "</r>";
            declaring += ">\n" + wrapped + "</r>";
            // The root's line lists the attributes, which differ.
            ASSERT_EQ(traceAfter(positionedTraceOf(declaring), 2), traceAfter(positionedTraceOf(plain), 2))
                << declared << " declared:\n" << content;
        }
    }
}

// Takes raw code units and checks nothing, so surrogates without a partner can be written, which a
// conversion from valid text would not allow. The mark in front lets the reader recognise UTF-16.
std::string utf16leUnits(const std::u16string &units)
{
    std::string out("\xff\xfe", 2);
    for (char16_t u : units) {
        // Low byte first, to match the mark: the unit D800 becomes the bytes 00 D8.
        out += char(u & 0xff);
        out += char(u >> 8);
    }
    return out;
}

// A surrogate without its partner is no character, wherever it comes and
// however the input is cut; a pair is one character.
TEST(ZvXmlStreamReaderTest, LoneSurrogatesInUtf16AreRefused)
{
    const struct
    {
        const char *name;
        std::u16string units;
        std::string trace;
    } cases[] = {
        { "pair", u"<a>\xD83D\xDE00</a>",
          std::string(Start) + "ElementStart a\nCharacters '\\uD83D\\uDE00'\nElementEnd a\nDocumentEnd\n" },
        { "high alone in content", u"<a>x\xD800y</a>",
          std::string(Start) + "ElementStart a\nCharacters 'x'\nInvalid 3 1:5 Unexpected ''.\n" },
        { "low alone in content", u"<a>\xDC00</a>", std::string(Start) + "ElementStart a\nInvalid 3 1:4 Unexpected ''.\n" },
        { "two highs", u"<a>\xD800\xD800\xDC00</a>",
          std::string(Start) + "ElementStart a\nInvalid 3 1:4 Unexpected ''.\n" },
        { "high in an attribute value", u"<a b='\xD800'/>", std::string(Start) + "Invalid 3 1:7 Unexpected ''.\n" },
        { "high in a name", u"<a\xD800/>", std::string(Start) + "Invalid 3 1:4 Invalid XML name.\n" },
        { "high in a comment", u"<a><!--\xD800--></a>",
          std::string(Start) + "ElementStart a\nInvalid 3 1:8 Invalid XML character.\n" },
        { "high at the very end", u"<a>x\xD800",
          std::string(Start) + "ElementStart a\nCharacters 'x'\nInvalid 3 1:5 Unexpected ''.\n" },
    };
    // One byte at a time cuts every unit in half and every pair in the middle. The reader then has
    // to wait for the partner of a high surrogate and must not refuse it at the pause.
    for (const auto &c : cases) {
        const std::string bytes = utf16leUnits(c.units);
        EXPECT_EQ(traceOfBytes(bytes), c.trace) << c.name;
        EXPECT_EQ(traceOfTrickle(bytes), c.trace) << c.name << ", one byte at a time";
    }
    // Handed in as a string, too.
    ZvXmlStreamReader reader(ZvString::fromUtf16(u"<a>\xDC00</a>"));
    // This way no decoder runs before the parser, so the check has to be made on the text as well
    // and not only while decoding.
    EXPECT_EQ(xmltrace::trace(reader), std::string(Start) + "ElementStart a\nInvalid 3 1:4 Unexpected ''.\n");
}

// Looks at the pauses that the trace helpers skip: what the reader reports while it waits, and
// that nothing of it stays once it resumes.
TEST(ZvXmlStreamReaderTest, PrematureEndResumesOnASequentialDevice)
{
    // The comment is cut off: the reader waits, then delivers it whole.
    TrickleDevice device("<a><!-- long comment --></a>");
    device.open(ZvIODevice::ReadOnly | ZvIODevice::Unbuffered);
    ZvXmlStreamReader reader(&device);
    std::string tokens;
    // Counted to prove that the pauses did happen; without them the loop would pass even on a
    // device that delivers everything at once.
    int prematureEnds = 0;
    for (;;) {
        const ZvXmlStreamReader::TokenType t = reader.readNext();
        if (t == ZvXmlStreamReader::TokenInvalid) {
            // On this well-formed document the only acceptable error is the one for missing input.
            // ASSERT leaves the test, which also keeps a final error from looping forever.
            ASSERT_EQ(reader.error(), ZvXmlStreamReader::ErrorPrematureEnd);
            EXPECT_EQ(reader.errorString(), ZvString::fromLatin1("Premature end of document."));
            // This is how a caller tells a pause from the real end: the error is the same in both
            // cases, but atEnd() stays false as long as reading can go on.
            EXPECT_FALSE(reader.atEnd());
            ++prematureEnds;
            continue;
        }
        // A resumed parse reports no error for its tokens.
        EXPECT_EQ(reader.error(), ZvXmlStreamReader::ErrorNone);
        EXPECT_TRUE(reader.errorString().isEmpty());
        tokens += xmltrace::tokenLine(reader) + "\n";
        if (t == ZvXmlStreamReader::TokenDocumentEnd)
            break;
    }
    // The document has 28 bytes and thus 27 gaps with an empty read, so more than 20 pauses are to
    // be expected. The bound leaves room for a few that pass unnoticed.
    EXPECT_GT(prematureEnds, 20);
    // The comment arrives as one token with its full text, although it came in over many reads.
    EXPECT_EQ(tokens, std::string(Start) + "ElementStart a\nComment ' long comment '\nElementEnd a\nDocumentEnd\n");
    EXPECT_TRUE(reader.atEnd());
}

// Three kinds of ends: input that runs out, an error raised by the caller and a fault in the
// document, and what is needed to leave such a state.
TEST(ZvXmlStreamReaderTest, ErrorsAreFinalAndAtEnd)
{
    ZvByteArray empty;
    ZvBuffer buffer(&empty);
    buffer.open(ZvIODevice::ReadOnly);
    ZvXmlStreamReader reader(&buffer);
    EXPECT_EQ(reader.tokenType(), ZvXmlStreamReader::TokenNone);
    // Before the first read the reader is not at its end, even over an empty buffer; it learns
    // this only from readNext(). Loops on atEnd() therefore run at least once.
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.readNext(), ZvXmlStreamReader::TokenInvalid);
    EXPECT_EQ(reader.error(), ZvXmlStreamReader::ErrorPrematureEnd);
    EXPECT_TRUE(reader.atEnd());

    ZvXmlStreamReader custom(ZvString::fromLatin1("<a><b/></a>"));
    EXPECT_EQ(custom.readNext(), ZvXmlStreamReader::TokenDocumentStart);
    EXPECT_EQ(custom.error(), ZvXmlStreamReader::ErrorNone);
    // Without a message the reader supplies a default text. The error takes effect at once: the
    // current token turns invalid without another read, although the document itself is fine.
    custom.raiseError();
    EXPECT_EQ(custom.tokenType(), ZvXmlStreamReader::TokenInvalid);
    EXPECT_EQ(custom.error(), ZvXmlStreamReader::ErrorCustom);
    EXPECT_EQ(custom.errorString(), ZvString::fromLatin1("Invalid document."));
    EXPECT_TRUE(custom.atEnd());
    // Reading on after a raised error gives no further tokens, even though input is left.
    EXPECT_EQ(custom.readNext(), ZvXmlStreamReader::TokenInvalid);
    // Raising an error a second time replaces the message of the first.
    custom.raiseError(ZvString::fromLatin1("mine"));
    EXPECT_EQ(custom.errorString(), ZvString::fromLatin1("mine"));

    // Not well-formed stays until the device is set again.
    ZvXmlStreamReader bad(ZvString::fromLatin1("<a></b>"));
    EXPECT_EQ(xmltrace::trace(bad), std::string(Start) + "ElementStart a\nInvalid 3 1:7 Opening and ending tag mismatch.\n");
    // Asked again, the reader repeats the invalid token and does not try to go on behind the
    // fault.
    EXPECT_EQ(bad.readNext(), ZvXmlStreamReader::TokenInvalid);
    ZvByteArray good("<b/>");
    ZvBuffer goodBuffer(&good);
    goodBuffer.open(ZvIODevice::ReadOnly);
    // Clears token, error and parse state, so the same reader can take another document; the trace
    // below begins with DocumentStart again.
    bad.setDevice(&goodBuffer);
    EXPECT_EQ(bad.tokenType(), ZvXmlStreamReader::TokenNone);
    EXPECT_EQ(xmltrace::trace(bad), std::string(Start) + "ElementStart b\nElementEnd b\nDocumentEnd\n");
}

TEST(ZvXmlStreamReaderTest, LinesAndColumns)
{
    ZvXmlStreamReader reader(ZvString::fromLatin1("<a>\r\nx\ry\nz</a>"));
    // Lines count from 1 even before anything is read.
    EXPECT_EQ(reader.lineNumber(), 1);
    EXPECT_EQ(reader.readNext(), ZvXmlStreamReader::TokenDocumentStart);
    EXPECT_EQ(reader.readNext(), ZvXmlStreamReader::TokenElementStart);
    EXPECT_EQ(reader.lineNumber(), 1);
    EXPECT_EQ(reader.columnNumber(), 3);
    EXPECT_EQ(reader.readNext(), ZvXmlStreamReader::TokenCharacters);
    // The line ends arrive folded to '\n', whatever form they had in the input.
    EXPECT_EQ(xmltrace::quoted(reader.text()), "'\\nx\\ny\\nz'");
    EXPECT_EQ(reader.lineNumber(), 4);
    EXPECT_EQ(reader.columnNumber(), 2); // "z" and the "<" read ahead
    EXPECT_EQ(reader.readNext(), ZvXmlStreamReader::TokenElementEnd);
    EXPECT_EQ(reader.readNext(), ZvXmlStreamReader::TokenDocumentEnd);
}

TEST(ZvXmlStreamReaderTest, AttributesAndNamespaceProcessing)
{
    ZvXmlStreamReader reader(ZvString::fromLatin1("<a b='1' c='2' xmlns:p='u' p:d='3'/>"));
    // Passes over DocumentStart, which comes first for any document, so the next token is the
    // start tag.
    reader.readNext();
    ASSERT_EQ(reader.readNext(), ZvXmlStreamReader::TokenElementStart);
    const ZvXmlStreamAttributes attributes = reader.attributes();
    // Four attributes are written but three are listed: with namespace processing on, xmlns:p is
    // taken as a declaration and not reported as an attribute.
    ASSERT_EQ(attributes.size(), 3);
    EXPECT_EQ(attributes.value(ZvLatin1String("c")), ZvLatin1String("2"));
    // Lookup goes by the qualified name as written, prefix included, and works with both kinds of
    // string.
    EXPECT_EQ(attributes.value(ZvString::fromLatin1("p:d")), ZvLatin1String("3"));
    EXPECT_EQ(attributes.at(2).namespaceUri(), ZvLatin1String("u"));
    // False for an attribute written in the tag, in contrast to one filled in from a declared
    // default.
    EXPECT_FALSE(attributes.at(2).isDefault());
    // A missing attribute gives a null value, which also compares equal to a null string. An empty
    // but present attribute can be told apart by this.
    EXPECT_TRUE(attributes.value(ZvLatin1String("x")).isNull());
    EXPECT_EQ(attributes.value(ZvLatin1String("x")), ZvString());
    // Names are case-sensitive, so "C" does not find "c".
    EXPECT_TRUE(attributes.value(ZvLatin1String("C")).isNull());
    // The copy stays readable after the reader has moved on.
    EXPECT_EQ(reader.readNext(), ZvXmlStreamReader::TokenElementEnd);
    // The reader's own list belongs to the start tag and is empty at the next token; what a caller
    // wants to keep has to be copied before.
    EXPECT_TRUE(reader.attributes().isEmpty());
    EXPECT_EQ(reader.readNext(), ZvXmlStreamReader::TokenDocumentEnd);
    EXPECT_EQ(attributes.at(0).qualifiedName(), ZvLatin1String("b"));
    EXPECT_EQ(attributes.at(1).value(), ZvLatin1String("2"));

    // A vector holding one qualified name twice gives the first value.
    ZvXmlStreamReader other(ZvString::fromLatin1("<a c='9'/>"));
    other.readNext();
    ASSERT_EQ(other.readNext(), ZvXmlStreamReader::TokenElementStart);
    // The parser refuses a repeated name, so the vector with c='2' and c='9' has to be put
    // together by hand.
    ZvXmlStreamAttributes doubled = attributes;
    doubled.append(other.attributes().at(0));
    EXPECT_EQ(doubled.value(ZvLatin1String("c")), ZvLatin1String("2"));

    // A repeated name is refused without namespace processing too. It is noticed at the end of the
    // tag, whose '>' is column 22.
    ZvXmlStreamReader twice(ZvString::fromLatin1("<a b='1' c='2' b='3'/>"));
    twice.setNamespaceProcessing(false);
    EXPECT_EQ(xmltrace::trace(twice), std::string(Start) + "Invalid 3 1:22 Attribute 'b' redefined.\n");

    // Without namespace processing prefixes and xmlns attributes are plain names.
    EXPECT_EQ(traceOfBytes("<p:a xmlns:p='u' p:b='1' q:b='2'><p:c/></p:a>", false),
              std::string(Start) + "ElementStart p:a xmlns:p='u' p:b='1' q:b='2'\nElementStart p:c\nElementEnd p:c\n"
                                   "ElementEnd p:a\nDocumentEnd\n");
}

// A caller's copy of the attributes keeps its texts while the reader reuses
// its buffers, and a loop over a copy shared with the reader reads it in place.
TEST(ZvXmlStreamReaderTest, AttributeCopiesStayWhileTheReaderReadsOn)
{
    // The second value holds a letter outside ASCII and a reference, so its text differs from the
    // input and cannot be a plain excerpt of it.
    ZvXmlStreamReader reader(ZvString::fromUtf8("<r><a b='1' c='\xc3\xa9 &amp; x'/><d e='3'>text</d><f g='4'/></r>"));
    reader.readNext();
    ASSERT_EQ(reader.readNext(), ZvXmlStreamReader::TokenElementStart);
    ASSERT_EQ(reader.readNext(), ZvXmlStreamReader::TokenElementStart);
    const ZvXmlStreamAttributes kept = reader.attributes();
    const ZvXmlStreamAttributes looped = reader.attributes();
    // The values are "1" with one unit and "é & x" with five, 6 in total. The reference counts as
    // the single '&' it stands for.
    int units = 0;
    for (const ZvXmlStreamAttribute &attribute : looped)
        units += attribute.value().size();
    EXPECT_EQ(units, 6);
    // The loop runs over a const object and so uses the const iterators. Had it detached the list,
    // each loop over attributes would pay for a copy.
    EXPECT_FALSE(looped.isDetached());
    // A copy is still a vector to change, and changing it leaves the others.
    ZvXmlStreamAttributes edited = reader.attributes();
    // The non-const begin() gives this vector its own storage before the element is removed, so
    // the reader and the two other copies still hold both attributes.
    edited.erase(edited.begin());
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited.at(0).value(), ZvString::fromUtf8("\xc3\xa9 & x"));
    EXPECT_EQ(reader.attributes().size(), 2);
    std::string later;
    // Reads on to the end, so the reader has filled its attribute list twice more by the time the
    // old copies are checked.
    while (!reader.atEnd()) {
        if (reader.readNext() == ZvXmlStreamReader::TokenElementStart) {
            // Only d and f follow with attributes, e='3' and g='4', hence the "34" expected below.
            for (const ZvXmlStreamAttribute &attribute : reader.attributes())
                later += attribute.value().toString().toLatin1().constData();
        }
    }
    EXPECT_EQ(reader.error(), ZvXmlStreamReader::ErrorNone);
    EXPECT_EQ(later, "34");
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept.at(0).qualifiedName(), ZvLatin1String("b"));
    EXPECT_EQ(kept.at(0).value(), ZvLatin1String("1"));
    EXPECT_EQ(kept.at(1).value(), ZvString::fromUtf8("\xc3\xa9 & x"));
    EXPECT_EQ(looped.at(1).name(), ZvLatin1String("c"));

    // Kept across many reads of a device: the reader's buffers are refilled
    // under the copies, which keep what they had.
    std::string document = "<r>";
    // Every element e has values of its own, so a copy that showed a later element's text would be
    // noticed. The element f in between has one empty value and makes the reader reuse its list
    // with another size.
    for (int i = 0; i < 3000; ++i)
        document += "<e n='" + std::to_string(i) + "' v='&lt;" + std::to_string(i) + "'>t</e><f g=''/>";
    document += "</r>";
    ZvByteArray bytes(document.data(), int(document.size()));
    ZvBuffer buffer(&bytes);
    buffer.open(ZvIODevice::ReadOnly);
    ZvXmlStreamReader deviceReader(&buffer);
    std::vector<ZvXmlStreamAttributes> every;
    while (!deviceReader.atEnd()) {
        // Keeps only the lists of e; those of r and f would upset the match between index and
        // number.
        if (deviceReader.readNext() == ZvXmlStreamReader::TokenElementStart && deviceReader.name() == ZvLatin1String("e"))
            every.push_back(deviceReader.attributes());
    }
    EXPECT_EQ(deviceReader.error(), ZvXmlStreamReader::ErrorNone);
    ASSERT_EQ(every.size(), size_t(3000));
    // Looks at every seventh copy, 429 of them spread from the first to number 2996. That covers
    // old and recent buffers alike.
    for (int i = 0; i < 3000; i += 7) {
        ASSERT_EQ(every[size_t(i)].size(), 2);
        EXPECT_EQ(every[size_t(i)].at(0).qualifiedName(), ZvLatin1String("n"));
        EXPECT_EQ(every[size_t(i)].at(0).value(), ZvString::number(i));
        // The value was written as "&lt;" plus the number, so it must read as '<' and the number,
        // in a copy taken long before this check.
        EXPECT_EQ(every[size_t(i)].at(1).value(), ZvLatin1String("<") + ZvString::number(i));
    }
}

// A new device starts the reader afresh: no text of the last document shows.
TEST(ZvXmlStreamReaderTest, NewDeviceLeavesNoTextOfTheLastDocument)
{
    ZvByteArray first("<r><a>text</a></r>");
    ZvBuffer firstBuffer(&first);
    firstBuffer.open(ZvIODevice::ReadOnly);
    ZvXmlStreamReader reader(&firstBuffer);
    // The loop body is empty because the condition does the reading; atEnd() is there so that a
    // failure to deliver the text cannot loop forever.
    while (reader.readNext() != ZvXmlStreamReader::TokenCharacters && !reader.atEnd()) {
    }
    ASSERT_EQ(reader.text(), ZvLatin1String("text"));
    ZvByteArray second("<r/>");
    ZvBuffer secondBuffer(&second);
    secondBuffer.open(ZvIODevice::ReadOnly);
    // The device is changed in the middle of an element while a text is current, and nothing has
    // been read from the new one when the checks run.
    reader.setDevice(&secondBuffer);
    // A new reader serves as the measure. It is only asked for its state and reads nothing, so
    // sharing the buffer does no harm.
    ZvXmlStreamReader fresh(&secondBuffer);
    EXPECT_EQ(reader.tokenType(), ZvXmlStreamReader::TokenNone);
    EXPECT_TRUE(reader.text().isEmpty());
    // Null and empty are different states, so being empty is not enough: the text must be null
    // exactly when that of a new reader is, also after conversion to a string or a view.
    EXPECT_EQ(reader.text().isNull(), fresh.text().isNull());
    EXPECT_EQ(reader.text().toString().isNull(), fresh.text().toString().isNull());
    EXPECT_EQ(ZvStringView(reader.text()).isNull(), ZvStringView(fresh.text()).isNull());
}

TEST(ZvXmlStreamReaderTest, WhitespaceAndCdata)
{
    // Three kinds of blank text side by side: typed in, in a CDATA section and as a character
    // reference. They come as three tokens, and only the first counts as white space.
    ZvXmlStreamReader reader(ZvString::fromLatin1("<a> \t\n<![CDATA[ ]]>&#32;</a>"));
    reader.readNext();
    reader.readNext();
    EXPECT_EQ(reader.readNext(), ZvXmlStreamReader::TokenCharacters);
    EXPECT_TRUE(reader.isWhitespace());
    EXPECT_EQ(reader.readNext(), ZvXmlStreamReader::TokenCharacters);
    EXPECT_EQ(reader.text(), ZvLatin1String(" "));
    // A CDATA section is never mere white space, even if it holds just a blank: it was written out
    // as data.
    EXPECT_FALSE(reader.isWhitespace());
    EXPECT_EQ(reader.readNext(), ZvXmlStreamReader::TokenCharacters);
    EXPECT_EQ(reader.text(), ZvLatin1String(" "));
    // The same goes for a blank written as &#32;, so a caller that drops white space keeps this
    // one.
    EXPECT_FALSE(reader.isWhitespace());
    EXPECT_EQ(reader.readNext(), ZvXmlStreamReader::TokenElementEnd);
    // The flag does not outlast its token: at an end tag it is false.
    EXPECT_FALSE(reader.isWhitespace());
}

TEST(ZvXmlStreamReaderTest, ReadElementTextAndSkipCurrentElement)
{
    ZvXmlStreamReader reader(ZvString::fromLatin1(
        "<r><t>a<!--c-->b<?p?>&amp;<![CDATA[c]]></t><s><x><y/>text</x></s><u>1<v/></u></r>"));
    reader.readNext();
    reader.readNext();
    // The call below expects the reader to stand on the start tag of the element whose text is
    // wanted.
    ASSERT_EQ(reader.readNext(), ZvXmlStreamReader::TokenElementStart);
    // Joins text, the resolved reference and the CDATA section across several tokens and leaves
    // out the comment and the instruction. It stops on the matching end tag, so the next read
    // gives the following sibling.
    EXPECT_EQ(reader.readElementText(), ZvString::fromLatin1("ab&c"));
    EXPECT_EQ(reader.tokenType(), ZvXmlStreamReader::TokenElementEnd);
    EXPECT_EQ(reader.name(), ZvLatin1String("t"));

    ASSERT_EQ(reader.readNext(), ZvXmlStreamReader::TokenElementStart);
    EXPECT_EQ(reader.name(), ZvLatin1String("s"));
    // Goes over x, y and the text inside to the end tag of s itself; the nested end tags must not
    // be mistaken for it.
    reader.skipCurrentElement();
    EXPECT_EQ(reader.tokenType(), ZvXmlStreamReader::TokenElementEnd);
    EXPECT_EQ(reader.name(), ZvLatin1String("s"));

    ASSERT_EQ(reader.readNext(), ZvXmlStreamReader::TokenElementStart);
    // A child element makes this an error, yet the text collected up to it is returned. Callers
    // have to check error() and cannot tell the failure from the returned string.
    EXPECT_EQ(reader.readElementText(), ZvString::fromLatin1("1"));
    EXPECT_EQ(reader.tokenType(), ZvXmlStreamReader::TokenInvalid);
    EXPECT_EQ(reader.error(), ZvXmlStreamReader::ErrorUnexpectedElement);
    EXPECT_EQ(reader.errorString(), ZvString::fromLatin1("Expected character data."));
}

// A string is the whole input, so its end is final: no pause is possible, and a cut document
// reports its premature end with atEnd() true.
TEST(ZvXmlStreamReaderTest, StringInputEndsTheDocument)
{
    ZvXmlStreamReader reader(ZvString::fromUtf8("<a>\xe2\x82\xac</a>"));
    EXPECT_EQ(xmltrace::trace(reader), std::string(Start) + "ElementStart a\nCharacters '\\u20AC'\nElementEnd a\nDocumentEnd\n");
    EXPECT_TRUE(reader.atEnd());
    // The 'x' is not delivered as a token: its run could still go on, and the end of the input
    // shows that the element is not closed. The position 1:4 is the last character read.
    ZvXmlStreamReader cut(ZvString::fromLatin1("<a>x"));
    EXPECT_EQ(xmltrace::trace(cut), std::string(Start) + "ElementStart a\nInvalid 4 1:4 Premature end of document.\n");
    EXPECT_TRUE(cut.atEnd());
}

// The reader's word that a characters token holds no carriage return lets
// callers skip their own search, so it must never be given wrongly: random
// documents of raw carriage returns (folded), character references and
// entities that bring one, CDATA sections and plain runs, read whole (where
// the text shortcut applies), one byte at a time and split after every byte.
// The word must also be given, or the shortcut would be dead.
TEST(ZvXmlStreamReaderTest, CarriageReturnWordIsNeverWrong)
{
    // A seed of its own, which also fixes how many tokens carry the promise that is counted below.
    std::mt19937 random(13);
    auto below = [&random](int n) { return int(random() % unsigned(n)); };
    // A raw '\r' is folded to a line feed, while "&#13;" and its hexadecimal forms bring a real
    // one into the text, directly or by way of the entities cr and crt. No piece starts with '>',
    // so "]]>" cannot arise in text and the documents stay well formed.
    static const char *const pieces[] = { "a", "b c", " ", "\n", "\r", "\r\n", "&#13;", "&#xD;", "&#xd;", "&#10;",
                                          "&amp;", "&lt;", "&cr;", "&crt;", "&e;", "&#65;", "<![CDATA[p\rq]]>",
                                          "<![CDATA[x]]>", "\xc3\xa9", "some plain words", "]" };
    const int pieceCount = int(sizeof pieces / sizeof *pieces);
    std::vector<std::string> docs;
    for (int round = 0; round < 400; ++round) {
        std::string doc;
        // Both versions declare the same three entities, so each reference resolves in either;
        // only their content differs. Seeing the name cr therefore says nothing about a carriage
        // return, the reader has to go by the replacement text.
        if (below(2) == 0)
            doc += "<!DOCTYPE r [<!ENTITY cr '&#13;'><!ENTITY crt 'a&#13;b'><!ENTITY e 'ee'>]>";
        else
            doc += "<!DOCTYPE r [<!ENTITY cr 'c'><!ENTITY crt 'ct'><!ENTITY e 'ee'>]>";
        doc += "<r>";
        for (int item = below(6); item >= 0; --item) {
            for (int n = below(5); n >= 0; --n)
                doc += pieces[below(pieceCount)];
            doc += below(2) ? "<a/>" : "<b>x</b>";
        }
        doc += "</r>";
        docs.push_back(doc);
    }
    // Counts the tokens for which the reader promised that there is no carriage return. Without
    // this, a reader that always answered "may hold" would pass.
    int saidWithout = 0;
    // Reads one document to its end and verifies each promise. Pauses come out as invalid tokens
    // with atEnd() still false and are simply read over. A failing ASSERT leaves only this lambda,
    // so the test goes on with the next reader.
    auto check = [&saidWithout](ZvXmlStreamReader &reader, const std::string &doc, const char *how) {
        while (!reader.atEnd()) {
            if (reader.readNext() != ZvXmlStreamReader::TokenCharacters)
                continue;
            // "May hold" is an allowed answer for any token, so only the promise of absence is
            // checked against the text.
            if (reader.textMayHoldCarriageReturn())
                continue;
            ++saidWithout;
            ASSERT_FALSE(reader.text().contains(ZvChar('\r'))) << doc << "\n" << how;
        }
        // Checked after the loop, when any pause is over: an error here would mean that part of
        // the document was not looked at.
        ASSERT_EQ(reader.error(), ZvXmlStreamReader::ErrorNone) << doc << "\n" << how;
    };
    for (const std::string &doc : docs) {
        ZvXmlStreamReader whole(ZvString::fromUtf8(doc.data(), int(doc.size())));
        check(whole, doc, "whole");
        TrickleDevice trickle(doc);
        trickle.open(ZvIODevice::ReadOnly | ZvIODevice::Unbuffered);
        ZvXmlStreamReader slow(&trickle);
        check(slow, doc, "one byte at a time");
        // Every third split is enough here and keeps the running time down, as the documents are
        // longer than those of the tables.
        for (size_t split = 1; split < doc.size(); split += 3) {
            size_t reads = 0;
            PacedDevice device(doc, [&reads, split] { return reads++ == 0 ? split : size_t(1) << 20; });
            device.open(ZvIODevice::ReadOnly | ZvIODevice::Unbuffered);
            ZvXmlStreamReader reader(&device);
            check(reader, doc, "split");
        }
    }
    EXPECT_GT(saidWithout, 1000);

    // Not a characters token: nothing is promised.
    ZvXmlStreamReader reader(ZvString::fromLatin1("<r>text</r>"));
    reader.readNext();
    EXPECT_EQ(reader.readNext(), ZvXmlStreamReader::TokenElementStart);
    // Away from a characters token the answer is true, the cautious one, so a caller never skips
    // its search by mistake.
    EXPECT_TRUE(reader.textMayHoldCarriageReturn());
    EXPECT_EQ(reader.readNext(), ZvXmlStreamReader::TokenCharacters);
    // A plain run without references or folding has to get the promise, as it is the case that the
    // shortcut is for.
    EXPECT_FALSE(reader.textMayHoldCarriageReturn());
}

// Pins the size and the end points of the character tables, checks their order and then tries the
// functions built on them with names at the edges.
TEST(ZvXmlCharClassesTest, TablesAndTests)
{
    using namespace ZvXmlCharClasses;
    // The counts guard against a range being lost or added when the tables are edited; the sums of
    // first and last entries below catch a shift.
    EXPECT_EQ(baseCharCount, 201);
    EXPECT_EQ(ideographicCount, 3);
    EXPECT_EQ(combiningCharCount, 86);
    EXPECT_EQ(digitCount, 15);
    EXPECT_EQ(extenderCount, 10);
    EXPECT_EQ(baseCharRanges[0].first, 0x41);
    EXPECT_EQ(baseCharRanges[0].last, 0x5a);
    EXPECT_EQ(baseCharRanges[baseCharCount - 1].first, 0xac00);
    EXPECT_EQ(baseCharRanges[baseCharCount - 1].last, 0xd7a3);
    EXPECT_EQ(ideographicRanges[0].first, 0x3007);
    EXPECT_EQ(ideographicRanges[1].first, 0x3021);
    EXPECT_EQ(ideographicRanges[1].last, 0x3029);
    EXPECT_EQ(ideographicRanges[2].last, 0x9fa5);
    EXPECT_EQ(digitRanges[0].first, 0x30);
    EXPECT_EQ(digitRanges[0].last, 0x39);
    EXPECT_EQ(extenderRanges[0].first, 0xb7);
    // Sorted, merged: every range starts past the end of the one before and its neighbour.
    const ZvXmlCharRange *tables[] = { baseCharRanges, ideographicRanges, combiningCharRanges, digitRanges, extenderRanges };
    const int counts[] = { baseCharCount, ideographicCount, combiningCharCount, digitCount, extenderCount };
    // Runs over the tables and counts in step; the two arrays must list the tables in the same
    // order.
    for (int t = 0; t < 5; ++t) {
        for (int i = 0; i < counts[t]; ++i) {
            EXPECT_LE(tables[t][i].first, tables[t][i].last);
            if (i) {
                // Greater than last + 1 rules out overlap and also ranges that touch, which should
                // have been merged into one. The ideographic ranges that begin at 0x3007 and
                // 0x3021 are an example of two that have to stay apart.
                EXPECT_GT(tables[t][i].first, tables[t][i - 1].last + 1);
            }
        }
    }

    struct NameCase { const char *utf8; bool ncName; };
    // AC00 and D7A4 in the last row stand at the edge of the last base range: the first is its
    // start, the second one past its end and so refused. U+00B7 is allowed inside a name but not
    // first. The literal "\xc2\xb7" "a" is in two parts because a hex escape would otherwise take
    // the letter 'a' as a further digit.
    const NameCase names[] = {
        { "a", true }, { "_a1.-", true }, { "\xc3\xa9t\xc3\xa9", true }, { "a\xc2\xb7", true },
        { "\xe4\xb8\x80", true }, { "\xe3\x80\x87x", true }, { "a\xcc\x81", true }, { "", false },
        { "1a", false }, { ".a", false }, { "a:b", false }, { "\xc2\xb7" "a", false }, { "a\xe2\x82\xac", false },
        { "\xea\xb0\x80", true }, { "\xed\x9e\xa4", false },
    };
    for (const NameCase &c : names) {
        // A named string, because ZvStringRef is built from its address and the string has to
        // exist while it is looked at.
        const ZvString s = ZvString::fromUtf8(c.utf8);
        EXPECT_EQ(ZvXmlChars::isNcName(ZvStringRef(&s)), c.ncName) << c.utf8;
    }
    struct TextCase { const char *text; bool encoding; bool publicId; };
    // The two rules differ: an encoding name has to start with a letter and holds no blanks, while
    // a public identifier may be empty, start with a digit and contain blanks and many signs, but
    // neither '{' nor a tab.
    const TextCase texts[] = {
        { "UTF-8", true, true }, { "ISO_8859-1.x", true, true }, { "8bit", false, true }, { "", false, true },
        { "a b", false, true }, { "-//W3C//DTD X 1.0//EN", false, true }, { "a{b", false, false },
        { "a\tb", false, false }, { "http://x.org/?a=1;b=2#c", false, true },
    };
    for (const TextCase &c : texts) {
        const ZvString s = ZvString::fromLatin1(c.text);
        EXPECT_EQ(ZvXmlChars::isEncodingName(ZvStringRef(&s)), c.encoding) << c.text;
        EXPECT_EQ(ZvXmlChars::isPublicId(ZvStringRef(&s)), c.publicId) << c.text;
    }
}

} // namespace
