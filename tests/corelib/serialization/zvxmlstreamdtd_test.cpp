// DTD declarations and entity expansion of the XML stream reader, with the
// expansion limits.
#include "serialization/zvxmlstreamreader.h"

#include "io/zvbuffer.h"
#include "io/zviodevice.h"
#include "text/zvbytearray.h"
#include "paceddevice.h"
#include "xmltrace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Hands the reader its input in tiny steps with pauses between them, so that tokens, names and
// references get cut at places where a buffered read would deliver them whole.
class TrickleDevice : public PacedDevice
{
public:
    // The callback's result alternates between 1 and 0, starting with 1. It uses a member that is
    // initialized after the base class, so the base constructor may store the callback but must
    // not call it.
    explicit TrickleDevice(std::string data)
        : PacedDevice(std::move(data), [this] { return size_t(m_ready = !m_ready); })
    {
    }

private:
    bool m_ready = false;
};

std::string traceOfBytes(const std::string &bytes)
{
    // The array, the buffer and the reader each rely on the one before, so their order of
    // declaration keeps the data alive until the reader is gone.
    ZvByteArray array(bytes.data(), int(bytes.size()));
    ZvBuffer buffer(&array);
    buffer.open(ZvIODevice::ReadOnly);
    ZvXmlStreamReader reader(&buffer);
    return xmltrace::trace(reader);
}

std::string traceOfTrickle(const std::string &bytes)
{
    TrickleDevice device(bytes);
    // Unbuffered, so that the reader sees the device's small steps; a buffer in between could
    // gather them into larger reads.
    device.open(ZvIODevice::ReadOnly | ZvIODevice::Unbuffered);
    ZvXmlStreamReader reader(&device);
    return xmltrace::trace(reader, 1L << 30);
}

// The last line of a trace.
std::string lastLine(const std::string &trace)
{
    // The search starts before the final line feed, which would otherwise be found first. For
    // "A\nB\n" it starts at index 2, finds the line feed at 1 and returns "B\n". A trace of one
    // line has no earlier line feed and is returned whole.
    const size_t start = trace.rfind('\n', trace.size() - 2);
    return trace.substr(start == std::string::npos ? 0 : start + 1);
}

std::string doctype(const std::string &subset)
{
    // Adds 13 characters before the subset and 2 after it. The columns expected in the cases
    // depend on this, so any change to the wrapper shifts them.
    return "<!DOCTYPE a [" + subset + "]>";
}

// A trace without its DocumentStart line and its Dtd line.
std::string afterDtd(const std::string &trace)
{
    std::string rest = trace.substr(trace.find('\n') + 1);
    // A prefix test, as rfind from position 0 can match only there. An error inside the subset
    // ends the trace before a Dtd line appears, and then the rest is kept as it is.
    if (rest.rfind("Dtd ", 0) == 0)
        rest = rest.substr(rest.find('\n') + 1);
    return rest;
}

// Gives an empty string when n is zero or less.
std::string repeated(const std::string &s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Ends in a line feed because it's compared with whole trace lines. Both the limit for a single
// reference and the one for the document report this text. The cases wrap it in std::string, since
// two character pointers can't be joined with a plus sign.
const char *const Limit = "Entity expands to more characters than the entity expansion limit.\n";

// One document in two parts with the trace it must give. An error line in a trace carries line and
// column, where the column counts the source characters read up to and including the failing
// reference; expanded text doesn't move it. For the self-reference case that is 13 + 24 for the
// subset, 2 for its end, 3 for the start tag and 3 for the reference: 1:45.
struct DtdCase
{
    // Shown when a comparison fails, as the documents themselves can be thousands of characters
    // long.
    const char *name;
    // Placed between the brackets as it stands; its length enters the columns of errors found in
    // the body.
    std::string subset;   // the internal subset
    std::string body;     // what follows the DOCTYPE
    // Compared for equality, so it has to include the final line feed and the escapes the trace
    // uses for quotes and control characters.
    std::string rest;     // the trace after the Dtd line
};

// Builds the table for the main test. The long values are put together first, because their
// lengths are chosen to land exactly on the limits or just beyond them.
std::vector<DtdCase> dtdCases()
{
    // A reference such as "&e;" takes 3 characters, so replacing it by 4,099 is a growth of 4,096,
    // the most that passes. With one more "x" the growth is 4,097 and fails. In the nested cases
    // the 4,098 characters add 4,095, and "y&e;" in place of "&f;" adds the missing 1.
    const std::string e4099(4099, 'x');
    // Short on paper but doubling at each level: e0 leads to 512 references to e9, or 5,120
    // characters. This exceeds the limit although no single value is longer than ten characters.
    std::string tenLevels;
    // Replacing one 4-character reference by two adds 4 characters. Level i is reached 2 to the
    // power i times, so e0 to e8 together add 511 times 4, or 2,044.
    for (int i = 0; i < 9; ++i)
        tenLevels += "<!ENTITY e" + std::to_string(i) + " \"&e" + std::to_string(i + 1) + ";&e"
            + std::to_string(i + 1) + ";\">";
    // Ten characters for a 4-character reference add 6, and 512 of them add 3,072. With the 2,044
    // from the levels above, the growth is 5,116, beyond 4,096.
    tenLevels += "<!ENTITY e9 \"0123456789\">";
    // A chain in which each entity names just the next, so it tests depth without growth. From e0
    // it's eighteen levels deep and from e2 sixteen, and the case uses both in one element.
    std::string eighteenLevels;
    for (int i = 0; i < 17; ++i)
        eighteenLevels += "<!ENTITY e" + std::to_string(i) + " '&e" + std::to_string(i + 1) + ";'>";
    // Ends the chain, so however deep the start, the value comes out as the single letter "z".
    eighteenLevels += "<!ENTITY e17 'z'>";
    // The classic exponential document: l9 stands for a thousand million copies of "lol". The
    // reader has to stop during the expansion, as building the text first would already exhaust
    // memory.
    std::string laughs = "<!ENTITY l0 \"lol\">";
    // Each level names the one below it ten times; the loop begins at 1 because l0 is the plain
    // text above.
    for (int i = 1; i < 10; ++i)
        laughs += "<!ENTITY l" + std::to_string(i) + " \"" + repeated("&l" + std::to_string(i - 1) + ";", 10) + "\">";
    // Character references in an entity's value are resolved when it's declared, which explains
    // several cases. '&#60;' stores a bare "<", which is then read as markup and fails, while
    // '&#38;#60;' stores "&#60;", which becomes "<" as data at its use. Likewise a tab stored
    // through '&#9;' turns into a space inside an attribute value, but '&#9;' written directly in
    // the attribute stays a tab. Entities are checked at their first use, so a broken one that's
    // never used does no harm.
    return {
        // Predefined, declared and nested entities.
        { "predefined entity is data", "", "<a>&lt;&amp;lt;</a>",
          "ElementStart a\nCharacters '<&lt;'\nElementEnd a\nDocumentEnd\n" },
        { "internal entity in content", "<!ENTITY e 'v'>", "<a>&e;&e;</a>",
          "ElementStart a\nCharacters 'vv'\nElementEnd a\nDocumentEnd\n" },
        { "nested entities", "<!ENTITY e 't'><!ENTITY f 'x&e;y&lt;'>", "<a b='&f;'>&f;</a>",
          "ElementStart a b='xty<'\nCharacters 'xty<'\nElementEnd a\nDocumentEnd\n" },
        { "element in content", "<!ENTITY e '<b>x</b>'>", "<a>&e;</a>",
          "ElementStart a\nElementStart b\nCharacters 'x'\nElementEnd b\nElementEnd a\nDocumentEnd\n" },
        { "element in an attribute value is data", "<!ENTITY e '<b>x</b>'>", "<a c='&e;'/>",
          "ElementStart a c='<b>x</b>'\nElementEnd a\nDocumentEnd\n" },
        { "character reference kept for expansion", "<!ENTITY e '&#38;#60;'>", "<a b='&e;'>&e;</a>",
          "ElementStart a b='<'\nCharacters '<'\nElementEnd a\nDocumentEnd\n" },
        { "line feed in an attribute value becomes a space", "<!ENTITY e 'l1&#10;l2'>", "<a b='&e;'>&e;</a>",
          "ElementStart a b='l1 l2'\nCharacters 'l1\\nl2'\nElementEnd a\nDocumentEnd\n" },
        { "tab and carriage return in an attribute value become spaces", "<!ENTITY e 'a&#9;b&#13;c'>",
          "<a b='&e;&#9;'/>", "ElementStart a b='a b c\\u0009'\nElementEnd a\nDocumentEnd\n" },
        { "prefix bound around the expansion", "<!ENTITY e '<p:b/>'>", "<a xmlns:p='urn:p'>&e;</a>",
          "ElementStart a\nElementStart p:b {urn:p}b\nElementEnd p:b\nElementEnd a\nDocumentEnd\n" },
        { "parameter entity read as markup", "<!ENTITY % p '<!ENTITY e \"pe\">'>%p;", "<a>&e;</a>",
          "ElementStart a\nCharacters 'pe'\nElementEnd a\nDocumentEnd\n" },

        // Errors of the references.
        { "self-reference", "<!ENTITY e '<b>&e;</b>'>", "<a>&e;</a>",
          "ElementStart a\nElementStart b\nInvalid 3 1:45 Self-referencing entity detected.\n" },
        { "mutual reference in an attribute value", "<!ENTITY e '&f;'><!ENTITY f '&e;'>", "<a b='&e;'/>",
          "Invalid 3 1:58 Self-referencing entity detected.\n" },
        { "unclosed element fails at first use", "<!ENTITY e '<b>'>", "<a>&e;</a>",
          "ElementStart a\nInvalid 3 1:38 Invalid entity value.\n" },
        { "unclosed element never used", "<!ENTITY e '<b>'>", "<a/>", "ElementStart a\nElementEnd a\nDocumentEnd\n" },
        { "character reference to markup", "<!ENTITY e '&#60;'>", "<a>&e;</a>",
          "ElementStart a\nInvalid 3 1:40 Invalid entity value.\n" },
        { "external parsed entity in content", "<!ENTITY e SYSTEM 'e.xml'>", "<a>&e;</a>",
          "ElementStart a\nElementEnd a\nDocumentEnd\n" },
        { "external parsed entity in an attribute value", "<!ENTITY e SYSTEM 'e.xml'>", "<a b='&e;'/>",
          "Invalid 3 1:50 Reference to external entity 'e' in attribute value.\n" },
        { "unparsed entity in content", "<!ENTITY e SYSTEM 'e' NDATA n>", "<a>&e;</a>",
          "ElementStart a\nInvalid 3 1:51 Reference to unparsed entity 'e'.\n" },
        { "unparsed entity in an attribute value", "<!ENTITY e PUBLIC 'p' 'e' NDATA n>", "<a b='&e;'/>",
          "Invalid 3 1:58 Reference to external entity 'e' in attribute value.\n" },
        { "NDATA in a parameter entity", "<!ENTITY % e SYSTEM 'x' NDATA n>", "<a/>",
          "Invalid 3 1:45 NDATA in parameter entity declaration.\n" },
        { "undeclared parameter entity", "%p;", "<a/>", "Invalid 3 1:16 Entity 'p' not declared.\n" },

        // Limits.
        { "growth of exactly 4096", "<!ENTITY e '" + e4099 + "'>", "<a>&e;</a>",
          "ElementStart a\nCharacters '" + e4099 + "'\nElementEnd a\nDocumentEnd\n" },
        { "growth of one more", "<!ENTITY e '" + e4099 + "x'>", "<a>&e;</a>",
          "ElementStart a\nInvalid 3 1:4135 " + std::string(Limit) },
        { "ten levels each naming the next twice", tenLevels, "<a>&e0;</a>",
          "ElementStart a\nInvalid 3 1:254 " + std::string(Limit) },
        { "billion laughs", laughs, "<a>&l9;</a>", "ElementStart a\nInvalid 3 1:535 " + std::string(Limit) },
        { "the limit holds for each outermost reference", "<!ENTITY e '" + std::string(2000, 'y') + "'>",
          "<a>&e;&e;&e;</a>",
          "ElementStart a\nCharacters '" + std::string(6000, 'y') + "'\nElementEnd a\nDocumentEnd\n" },

        // References inside a run of text or an attribute value, which the
        // scanners expand themselves: the same limits, positions and texts.
        { "growth of exactly 4096 inside a run", "<!ENTITY e '" + e4099 + "'>", "<a>y&e;</a>",
          "ElementStart a\nCharacters 'y" + e4099 + "'\nElementEnd a\nDocumentEnd\n" },
        { "growth of one more inside a run", "<!ENTITY e '" + e4099 + "x'>", "<a>y&e;</a>",
          "ElementStart a\nInvalid 3 1:4136 " + std::string(Limit) },
        { "growth of exactly 4096 inside a value", "<!ENTITY e '" + e4099 + "'>", "<a b='y&e;'/>",
          "ElementStart a b='y" + e4099 + "'\nElementEnd a\nDocumentEnd\n" },
        { "growth of one more inside a value", "<!ENTITY e '" + e4099 + "x'>", "<a b='y&e;'/>",
          "Invalid 3 1:4139 " + std::string(Limit) },
        { "nested growth of exactly 4096", "<!ENTITY e '" + std::string(4098, 'x') + "'><!ENTITY f 'y&e;'>",
          "<a>y&f;</a>", "ElementStart a\nCharacters 'yy" + std::string(4098, 'x') + "'\nElementEnd a\nDocumentEnd\n" },
        { "nested growth of one more", "<!ENTITY e '" + e4099 + "'><!ENTITY f 'y&e;'>", "<a>y&f;</a>",
          "ElementStart a\nInvalid 3 1:4153 " + std::string(Limit) },
        { "nested entities inside runs and values", "<!ENTITY e 't'><!ENTITY f 'x&e;y&lt;&e;'>",
          "<a b='-&f;-&e;'>-&f;-&e;&amp;</a>",
          "ElementStart a b='-xty<t-t'\nCharacters '-xty<t-t&'\nElementEnd a\nDocumentEnd\n" },
        { "position after expanded line feeds", "<!ENTITY e 'v&#10;w'>", "<a>x&e;\n&e;y&u;</a>",
          "ElementStart a\nCharacters 'xv\\nw\\nv\\nwy'\nInvalid 3 2:7 Entity 'u' not declared.\n" },
        { "position after expanded line feeds in a value", "<!ENTITY e 'v&#10;w'>", "<a b='x&e;\n&e;y&u;'/>",
          "Invalid 3 2:7 Entity 'u' not declared.\n" },
        { "self-reference inside a run", "<!ENTITY e 'x&e;'>", "<a>y&e;</a>",
          "ElementStart a\nInvalid 3 1:40 Self-referencing entity detected.\n" },
        { "brackets before an expanded '>'", "<!ENTITY e '&#62;'>", "<a>x]]&e;</a>",
          "ElementStart a\nCharacters 'x]]>'\nElementEnd a\nDocumentEnd\n" },
        { "brackets of an expansion before '>'", "<!ENTITY r ']]'>", "<a>x&r;></a>",
          "ElementStart a\nCharacters 'x]]>'\nElementEnd a\nDocumentEnd\n" },
        { "white space of an expansion", "<!ENTITY s ' &#9; '>", "<a> &s; </a>",
          "ElementStart a\nSpace '  \\u0009  '\nElementEnd a\nDocumentEnd\n" },
        { "predefined entity between spaces", "", "<a> &amp; </a>",
          "ElementStart a\nCharacters ' & '\nElementEnd a\nDocumentEnd\n" },
        { "empty entity inside a run and a value", "<!ENTITY e ''>", "<a b='x&e;'>x&e;</a>",
          "ElementStart a b='x'\nCharacters 'x'\nElementEnd a\nDocumentEnd\n" },
        { "element from an expansion inside a run", "<!ENTITY t '<b>bold</b> text'>", "<a>x&t;;y</a>",
          "ElementStart a\nCharacters 'x'\nElementStart b\nCharacters 'bold'\nElementEnd b\n"
          "Characters ' text;y'\nElementEnd a\nDocumentEnd\n" },
        { "first use inside a run is checked", "<!ENTITY e '<b>'>", "<a>x&e;</a>",
          "ElementStart a\nInvalid 3 1:39 Invalid entity value.\n" },
        { "undeclared after an expansion, tolerated", "<!ENTITY % p ''>%p;<!ENTITY e 'v'>",
          "<a b='x&e;&u;'>x&e;&u;</a>",
          "ElementStart a b='xv&u;'\nCharacters 'xv'\nEntityReference u\nElementEnd a\nDocumentEnd\n" },
        { "external entity inside a run and a value", "<!ENTITY x SYSTEM 'x.ent'><!ENTITY e 'v'>",
          "<a>x&x;&e;<c b='y&e;&x;'/></a>",
          "ElementStart a\nCharacters 'xv'\nInvalid 3 1:79 Reference to external entity 'x' in attribute value.\n" },
        { "white space of an expansion inside a value", "<!ENTITY e 'a&#9;b&#13;&#10;c'>", "<a b='x&e;'>x&e;</a>",
          "ElementStart a b='xa b  c'\nCharacters 'xa\\u0009b\\u000D\\nc'\nElementEnd a\nDocumentEnd\n" },

        // References inside replacement text in a value, whose letters are
        // marked as data: the same names, limits, positions and texts.
        { "nested growth of exactly 4096 inside a value",
          "<!ENTITY e '" + std::string(4098, 'x') + "'><!ENTITY f 'y&e;'>", "<a b='y&f;'/>",
          "ElementStart a b='yy" + std::string(4098, 'x') + "'\nElementEnd a\nDocumentEnd\n" },
        { "nested growth of one more inside a value", "<!ENTITY e '" + e4099 + "'><!ENTITY f 'y&e;'>",
          "<a b='y&f;'/>", "Invalid 3 1:4156 " + std::string(Limit) },
        { "undeclared inside replacement text in a value", "<!ENTITY f 'y&u;'>", "<a b='x&f;'/>",
          "Invalid 3 1:43 Entity 'u' not declared.\n" },
        { "non-ASCII names and markup inside replacement text in a value",
          "<!ENTITY \xc3\xa9t\xc3\xa9 '<b>$`;\"</b>'><!ENTITY f '&\xc3\xa9t\xc3\xa9;&amp;&#38;amp;&lt;'>",
          "<a b=\"&f;&f;\">&f;</a>",
          "ElementStart a b='<b>$`;\"</b>&&<<b>$`;\"</b>&&<'\nElementStart b\nCharacters '$`;\"'\n"
          "ElementEnd b\nCharacters '&&<'\nElementEnd a\nDocumentEnd\n" },
        { "self-reference inside replacement text in a value", "<!ENTITY e 'x&f;'><!ENTITY f '&e;y'>",
          "<a b='&f;'/>", "Invalid 3 1:60 Self-referencing entity detected.\n" },
        { "a name that is not one inside replacement text in a value", "<!ENTITY e 'v'><!ENTITY f '&e.x;'>",
          "<a b='&f;'/>", "Invalid 3 1:58 Entity 'e.x' not declared.\n" },

        // References in the values of an inner element, which the tag reader
        // expands itself once their entities have passed their check (the
        // first element w checks them the grammar's way): the same texts,
        // limits, positions and errors.
        { "references of every kind in inner values", "<!ENTITY co 'Company Ltd'><!ENTITY q '&co; &amp; partners'>",
          "<r><w q='&q;'/><a who='&co;' where=\"x &q; (&#65;&#x263A;&#x1F600;)\" n='1'/><a b='&#0000000000065;'/></r>",
          "ElementStart r\nElementStart w q='Company Ltd & partners'\nElementEnd w\n"
          "ElementStart a who='Company Ltd' where='x Company Ltd & partners (A\\u263A\\uD83D\\uDE00)' n='1'\n"
          "ElementEnd a\nElementStart a b='A'\nElementEnd a\nElementEnd r\nDocumentEnd\n" },
        { "hostile characters through inner values", "<!ENTITY h '$`;\"#&gt;&apos;'><!ENTITY \xc3\xa9 '\xc3\xa9'>",
          "<r><w b='&h;&\xc3\xa9;'/><a b='&h;' c=\"&amp;&quot;&apos;&lt;&gt;&h;\"/><a d='&\xc3\xa9;&h;'/></r>",
          "ElementStart r\nElementStart w b='$`;\"#>\\'\\u00E9'\nElementEnd w\n"
          "ElementStart a b='$`;\"#>\\'' c='&\"\\'<>$`;\"#>\\''\nElementEnd a\n"
          "ElementStart a d='\\u00E9$`;\"#>\\''\nElementEnd a\nElementEnd r\nDocumentEnd\n" },
        { "white space of an expansion inside an inner value", "<!ENTITY e 'a&#9;b&#13;&#10;c'>",
          "<r><w b='&e;'/><a b='x&e;&#9;&#10;'/></r>",
          "ElementStart r\nElementStart w b='a b  c'\nElementEnd w\n"
          "ElementStart a b='xa b  c\\u0009\\n'\nElementEnd a\nElementEnd r\nDocumentEnd\n" },
        { "empty entities inside inner values", "<!ENTITY e ''><!ENTITY f '&e;&e;'>",
          "<r><w b='&f;'/><a b='&f;' c='&e;x'/></r>",
          "ElementStart r\nElementStart w b=''\nElementEnd w\nElementStart a b='' c='x'\nElementEnd a\nElementEnd r\n"
          "DocumentEnd\n" },
        { "markup inside an inner value is data", "<!ENTITY e '<b>x</b>'>", "<r><w c='&e;'/><a c='&e;'/></r>",
          "ElementStart r\nElementStart w c='<b>x</b>'\nElementEnd w\nElementStart a c='<b>x</b>'\nElementEnd a\n"
          "ElementEnd r\nDocumentEnd\n" },
        { "sixteen and eighteen levels inside an inner value", eighteenLevels,
          "<r><w b='&e0;'/><a b='&e2;' c='&e0;'/></r>",
          "ElementStart r\nElementStart w b='z'\nElementEnd w\nElementStart a b='z' c='z'\nElementEnd a\n"
          "ElementEnd r\nDocumentEnd\n" },
        { "nested growth of exactly 4096 inside an inner value",
          "<!ENTITY e '" + std::string(4098, 'x') + "'><!ENTITY f 'y&e;'>", "<r><w b='&f;'/><a b='y&f;'/></r>",
          "ElementStart r\nElementStart w b='y" + std::string(4098, 'x') + "'\nElementEnd w\n"
          "ElementStart a b='yy" + std::string(4098, 'x') + "'\nElementEnd a\nElementEnd r\nDocumentEnd\n" },
        { "undeclared inside replacement text in an inner value, tolerated",
          "<!ENTITY % p ''>%p;<!ENTITY e 'v'><!ENTITY f 'y&u;&e;'>", "<r><w b='&f;'/><a b='&e;&f;'/></r>",
          "ElementStart r\nElementStart w b='y&u;v'\nElementEnd w\nElementStart a b='vy&u;v'\nElementEnd a\n"
          "ElementEnd r\nDocumentEnd\n" },
        { "external entity in an inner value", "<!ENTITY x SYSTEM 'x.ent'>", "<r><a b='&x;'/></r>",
          "ElementStart r\nInvalid 3 1:53 Reference to external entity 'x' in attribute value.\n" },
        { "character reference to no character in an inner value", "", "<r><a b='x&#xD800;'/></r>",
          "ElementStart r\nInvalid 3 1:33 Invalid character reference.\n" },
        { "undeclared after an expansion on a later line", "<!ENTITY e 'v&#10;w'>",
          "<r><w b='&e;'/>\n<a b='x&e;' c='&e;'\nd='&u;'/></r>",
          "ElementStart r\nElementStart w b='v w'\nElementEnd w\nSpace '\\n'\nInvalid 3 3:6 Entity 'u' not declared.\n" },
        { "a repeated attribute after expansions", "<!ENTITY e 'v'>", "<r><w b='&e;'/><a b='&e;' b='&e;'/></r>",
          "ElementStart r\nElementStart w b='v'\nElementEnd w\nInvalid 3 1:65 Attribute 'b' redefined.\n" },
        { "a name that is not one after an expansion", "<!ENTITY e 'v'>", "<r><w b='&e;'/><a b='&e;' c='&x.y;'/></r>",
          "ElementStart r\nElementStart w b='v'\nElementEnd w\nInvalid 3 1:64 Entity 'x.y' not declared.\n" },

        // Declarations.
        { "second ATTLIST and ENTITY change nothing",
          "<!ATTLIST a b CDATA '1'><!ATTLIST a b CDATA '2'><!ENTITY e '1'><!ENTITY e '2'>", "<a>&e;</a>",
          "ElementStart a b='1'\nCharacters '1'\nElementEnd a\nDocumentEnd\n" },
        { "non-CDATA values simplified", "<!ATTLIST a b NMTOKENS '  x   y  ' c CDATA ' p  q ' d NMTOKEN #IMPLIED>",
          "<a d='  u  v '/>", "ElementStart a d='u v' b='x y' c=' p  q '\nElementEnd a\nDocumentEnd\n" },
        // Only spaces are folded: the other white space comes from character
        // references and stays.
        { "non-CDATA values fold spaces only", "<!ATTLIST a b NMTOKENS #IMPLIED>",
          "<a b=' x&#160;y&#9;z&#x3000;w  q '/>",
          "ElementStart a b='x\\u00A0y\\u0009z\\u3000w q'\nElementEnd a\nDocumentEnd\n" },
        { "defaults of every kind", "<!ATTLIST a b CDATA #REQUIRED c ID #IMPLIED d CDATA #FIXED 'f' e CDATA ''>",
          "<a/>", "ElementStart a d='f' e=''\nElementEnd a\nDocumentEnd\n" },
        { "a written attribute hides its default", "<!ATTLIST a b CDATA 'd'>", "<a b='w'/>",
          "ElementStart a b='w'\nElementEnd a\nDocumentEnd\n" },
        { "declared namespace defaults", "<!ATTLIST a xmlns:p CDATA 'urn:p' p:x CDATA 'v' xmlns CDATA 'urn:d'>",
          "<a><b/></a>",
          "ElementStart a {urn:d}a p:x{urn:p}x='v'\nElementStart b {urn:d}b\nElementEnd b\nElementEnd a\n"
          "DocumentEnd\n" },
        { "a written namespace declaration hides the declared one", "<!ATTLIST a xmlns CDATA 'urn:d'>",
          "<a xmlns='urn:w'/>", "ElementStart a {urn:w}a\nElementEnd a\nDocumentEnd\n" },
        { "default with an undeclared prefix", "<!ATTLIST a p:x CDATA 'v'>", "<a/>",
          "Invalid 3 1:45 Namespace prefix 'p' not declared\n" },
        { "declarations after an unread parameter entity are skipped",
          "<!ENTITY % p SYSTEM 'p.ent'>%p;<!ATTLIST a b CDATA 'd'><!ENTITY e 'x'>", "<a>&e;</a>",
          "ElementStart a\nEntityReference e\nElementEnd a\nDocumentEnd\n" },
        { "parameter entity seen tolerates undeclared entities", "<!ENTITY % p ''>%p;", "<a b='x&u;y'>&u;</a>",
          "ElementStart a b='x&u;y'\nEntityReference u\nElementEnd a\nDocumentEnd\n" },
    };
}

TEST(ZvXmlStreamDtdTest, DeclarationsAndExpansion)
{
    for (const DtdCase &c : dtdCases()) {
        const std::string document = doctype(c.subset) + c.body;
        // The trace is compared as a whole, so text that is split into extra tokens, or reported
        // before an error when it shouldn't be, fails as well.
        EXPECT_EQ(afterDtd(traceOfBytes(document)), c.rest) << c.name;
        // The same document in small steps must give the same tokens and the same error positions;
        // a difference here means that state is lost when the input pauses.
        EXPECT_EQ(afterDtd(traceOfTrickle(document)), c.rest) << c.name << " (one byte at a time)";
    }
}

// An undeclared entity is an error if the reader can know that no declaration exists. An external
// subset, which isn't read, might hold one, so the reference is tolerated, unless standalone='yes'
// says that the document doesn't depend on it. With an internal subset alone, the missing
// declaration is an error again.
TEST(ZvXmlStreamDtdTest, UndeclaredEntities)
{
    // Just the last trace line is compared: DocumentEnd means the reference was tolerated. In the
    // standalone case the error column is 38 for the XML declaration, 27 for the DOCTYPE and 6 for
    // the start tag and reference: 71.
    struct Case { const char *name; std::string document; std::string last; };
    const Case cases[] = {
        { "without DOCTYPE", "<a>&e;</a>", "Invalid 3 1:6 Entity 'e' not declared.\n" },
        { "with an external subset", "<!DOCTYPE a SYSTEM 'a.dtd'><a>&e;</a>", "DocumentEnd\n" },
        { "with an external subset, in an attribute value", "<!DOCTYPE a SYSTEM 'a.dtd'><a b='&e;'/>",
          "DocumentEnd\n" },
        { "with an external subset, standalone",
          "<?xml version='1.0' standalone='yes'?><!DOCTYPE a SYSTEM 'a.dtd'><a>&e;</a>",
          "Invalid 3 1:71 Entity 'e' not declared.\n" },
        { "internal subset only", "<!DOCTYPE a [<!ENTITY f 'x'>]><a>&e;</a>",
          "Invalid 3 1:36 Entity 'e' not declared.\n" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(lastLine(traceOfBytes(c.document)), c.last) << c.name;
    // Compared in full to show what tolerated means in content: the reference is reported as a
    // token of its own instead of being dropped or turned into text.
    EXPECT_EQ(traceOfBytes("<!DOCTYPE a PUBLIC '-//A//B' 'a.dtd'><a>&e;</a>"),
              "DocumentStart\nDtd '<!DOCTYPE a PUBLIC \\'-//A//B\\' \\'a.dtd\\'>'\nElementStart a\nEntityReference e\n"
              "ElementEnd a\nDocumentEnd\n");
}

TEST(ZvXmlStreamDtdTest, DefaultsAreMarked)
{
    // The element writes c itself and leaves out b. The default of c must therefore stay hidden,
    // and the one of b must be added.
    ZvXmlStreamReader reader(ZvString::fromLatin1("<!DOCTYPE a [<!ATTLIST a b CDATA 'd' c CDATA 'e'>]><a c='w'/>"));
    // Skips the tokens before the element. The check inside stops the test with the reader's
    // message on a parse error, instead of looping on towards a start tag that won't come.
    while (reader.readNext() != ZvXmlStreamReader::TokenElementStart)
        ASSERT_NE(reader.tokenType(), ZvXmlStreamReader::TokenInvalid) << reader.errorString().toUtf8().constData();
    const ZvXmlStreamAttributes attributes = reader.attributes();
    // Two and not three: a default of c added next to the written one would show here.
    ASSERT_EQ(attributes.size(), 2);
    EXPECT_EQ(attributes.at(0).qualifiedName(), ZvLatin1String("c"));
    // Written attributes come first and defaults after them, so c is at index 0 although the
    // ATTLIST declares b first.
    EXPECT_FALSE(attributes.at(0).isDefault());
    EXPECT_EQ(attributes.at(1).qualifiedName(), ZvLatin1String("b"));
    EXPECT_EQ(attributes.at(1).value(), ZvLatin1String("d"));
    EXPECT_TRUE(attributes.at(1).isDefault());
}

// Each outermost reference may grow by 4096 characters; the whole document by
// the larger of 8,388,608 characters and 16 times what it has read.
TEST(ZvXmlStreamDtdTest, PerDocumentExpansionTotal)
{
    // At 3,997 characters of growth, each reference stays below its own limit of 4,096, so a
    // failure here can come only from the total of the document.
    const std::string value(4000, 'x');
    // 3,000 references grow by 11,991,000 characters, well above the allowance of 8,388,608.
    const std::string wide = doctype("<!ENTITY e '" + value + "'>") + "<a>" + repeated("&e;", 3000) + "</a>";
    // Just the start of the line and the message are checked, which leaves the position of the
    // error open.
    EXPECT_EQ(lastLine(traceOfBytes(wide)).substr(0, 8), "Invalid ");
    EXPECT_NE(lastLine(traceOfBytes(wide)).find(Limit), std::string::npos);

    // 8,388,608 / 3,997 references of 4,000 characters pass; one more does not.
    const int passing = 8388608 / 3997;
    const std::string subset = doctype("<!ENTITY e '" + value + "'>");
    EXPECT_EQ(lastLine(traceOfBytes(subset + "<a>" + repeated("&e;", passing) + "</a>")), "DocumentEnd\n");
    // The document is only some ten thousand characters long, so 16 times its length stays far
    // below 8,388,608 and the fixed allowance decides.
    EXPECT_NE(lastLine(traceOfBytes(subset + "<a>" + repeated("&e;", passing + 1) + "</a>")).find(Limit),
              std::string::npos);

    // A large document earns a larger allowance: 16 characters of growth per character read.
    const std::string padding(1 << 20, ' ');
    // The padding of 1,048,576 spaces comes before the references, because the allowance depends
    // on what has been read so far. It earns at least 16,777,216 characters, enough for the
    // 12,382,706 that 3,098 references add.
    const std::string large = subset + "<a>" + padding + repeated("&e;", passing + 1000) + "</a>";
    EXPECT_EQ(lastLine(traceOfBytes(large)), "DocumentEnd\n");

    // The same in the values of inner elements, where the tag reader expands them.
    EXPECT_EQ(lastLine(traceOfBytes(subset + "<a>" + repeated("<b c='&e;'/>", passing) + "</a>")), "DocumentEnd\n");
    // Each element takes 12 characters here instead of 3, yet 16 times the whole is still far
    // below the fixed allowance, so the same count marks the border.
    EXPECT_NE(lastLine(traceOfBytes(subset + "<a>" + repeated("<b c='&e;'/>", passing + 1) + "</a>")).find(Limit),
              std::string::npos);
    // Shows that the tag reader also counts the larger allowance; with a fixed total alone, the
    // additional 1,000 elements would fail.
    EXPECT_EQ(lastLine(traceOfBytes(subset + "<a>" + padding + repeated("<b c='&e;'/>", passing + 1000) + "</a>")),
              "DocumentEnd\n");
}

} // namespace
