/*
 * Runs XmlParser over short documents and compares the handler calls it makes, and the answer of
 * parse(), with what is expected. RecordingParser turns the calls into a text log, so one string
 * comparison covers events, names and their order. RaisingParser puts an error on the reader
 * itself, which sets that end apart from a handler's refusal and from malformed input. Each
 * document gets a new reader and a new parser.
 */
#include "xmlparser.h"

#include "lexicontestutil.h"

#include "serialization/zvxmlstreamreader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Records every event as one line; refuses at the element named stopAt.
class RecordingParser : public XmlParser
{
public:
    RecordingParser(ZvXmlStreamReader &reader, bool whitespace, const char *stopAt = "")
        : XmlParser(reader, whitespace), m_stopAt(stopAt)
    {
    }
    std::string log;
    int fatalErrors = 0;
    bool endDocumentAnswer = true;

protected:
    // The line is written before the answer is given, so a refused element still shows in the log.
    // Of the attributes only the value of a is recorded.
    bool startElement(const ZvStringRef &uri, const ZvStringRef &localName, const ZvStringRef &qName,
                      const ZvXmlStreamAttributes &atts) override
    {
        log += "start " + str(uri.toString()) + " " + str(localName.toString()) + " " + str(qName.toString());
        if (!atts.isEmpty())
            log += " a=" + str(atts.value(zs("a")).toString());
        log += "\n";
        return localName != ZvLatin1String(m_stopAt);
    }
    bool endElement(const ZvStringRef &, const ZvStringRef &localName, const ZvStringRef &) override
    {
        log += "end " + str(localName.toString()) + "\n";
        return true;
    }
    bool characters(const ZvStringRef &text) override
    {
        log += "chars [" + str(text.toString()) + "]\n";
        return true;
    }
    bool endDocument() override
    {
        log += "endDocument\n";
        return endDocumentAnswer;
    }
    // Answers true, yet the tests expect parse() to give false on malformed input, so the result
    // there does not follow this answer.
    bool fatalError(zvint64 line, zvint64 column, const ZvString &message) override
    {
        ++fatalErrors;
        log += "fatal " + std::to_string(line) + ":" + std::to_string(column) + " " + str(message) + "\n";
        return true;
    }

private:
    const char *m_stopAt;
};

// Inside r stand two runs of pure white space: a line feed with two spaces before p:e, and a line
// feed after it. They are what the two expected logs below differ in.
const char document[] = "<?xml version=\"1.0\"?>\n<!-- c --><r xmlns=\"urn:x\" xmlns:p=\"urn:p\">\n"
                        "  <p:e a=\"1\">t&amp;u</p:e>\n</r>\n";

TEST(XmlParserTest, DispatchAndWhiteSpaceRule)
{
    const struct
    {
        bool whitespace;
        const char *log;
    } cases[] = {
        { false, "start urn:x r r\nstart urn:p e p:e a=1\nchars [t&u]\nend e\nend r\nendDocument\n" },
        { true, "start urn:x r r\nchars [\n  ]\nstart urn:p e p:e a=1\nchars [t&u]\nend e\nchars [\n]\nend r\n"
                "endDocument\n" },
    };
    for (const auto &c : cases) {
        ZvXmlStreamReader reader(zs(document));
        RecordingParser parser(reader, c.whitespace);
        EXPECT_TRUE(parser.parse());
        // Character data may come in pieces; the joined text is what counts.
        std::string joined = parser.log;
        // The searched text is 9 characters long, so erasing it glues two neighbouring pieces:
        // "chars [t]\nchars [&u]\n" becomes "chars [t&u]\n". The search starts again from the
        // front until no such seam is left.
        for (size_t at; (at = joined.find("]\nchars [")) != std::string::npos;)
            joined.erase(at, 9);
        EXPECT_EQ(joined, c.log) << c.whitespace;
    }
}

TEST(XmlParserTest, EndDocumentAnswerIsTheResult)
{
    ZvXmlStreamReader reader(zs("<r/>"));
    RecordingParser parser(reader, false);
    parser.endDocumentAnswer = false;
    EXPECT_FALSE(parser.parse());
    // The two spaces after start enclose an empty namespace URI.
    EXPECT_EQ(parser.log, "start  r r\nend r\nendDocument\n");
}

TEST(XmlParserTest, HandlerRefusalStopsAtOnce)
{
    ZvXmlStreamReader reader(zs(document));
    RecordingParser parser(reader, false, "e");
    EXPECT_FALSE(parser.parse());
    // Neither the text nor the end of the refused element is reported.
    EXPECT_EQ(parser.log, "start urn:x r r\nstart urn:p e p:e a=1\n");
    EXPECT_EQ(parser.fatalErrors, 0);
}

TEST(XmlParserTest, MalformedInputCallsFatalErrorOnce)
{
    // In order: a wrong end tag, an unclosed root, a repeated attribute and a document without a
    // root.
    const char *inputs[] = { "<r><e></r>", "<r>", "<r a='1' a='2'/>", "" };
    for (const char *input : inputs) {
        ZvXmlStreamReader reader(zs(input));
        RecordingParser parser(reader, false);
        EXPECT_FALSE(parser.parse()) << input;
        EXPECT_EQ(parser.fatalErrors, 1) << input;
        EXPECT_EQ(parser.log.find("endDocument"), std::string::npos) << input;
    }
}

// An error raised on the reader while a handler answers true ends the
// reading without fatalError or endDocument.
class RaisingParser : public XmlParser
{
public:
    using XmlParser::XmlParser;
    bool ended = false;
    bool fatal = false;

protected:
    bool startElement(const ZvStringRef &, const ZvStringRef &localName, const ZvStringRef &,
                      const ZvXmlStreamAttributes &) override
    {
        if (localName == ZvLatin1String("bad"))
            reader.raiseError(zs("no"));
        // True even for bad, so the reader's error, not a refusal, is what ends the reading.
        return true;
    }
    bool endDocument() override
    {
        ended = true;
        return true;
    }
    bool fatalError(zvint64, zvint64, const ZvString &) override
    {
        fatal = true;
        return true;
    }
};

TEST(XmlParserTest, RaisedErrorEndsQuietly)
{
    ZvXmlStreamReader reader(zs("<r><bad/><x/></r>"));
    RaisingParser parser(reader, false);
    // The result alone does not tell a raised error from a complete reading.
    EXPECT_TRUE(parser.parse());
    EXPECT_FALSE(parser.ended);
    EXPECT_FALSE(parser.fatal);
}

} // namespace
