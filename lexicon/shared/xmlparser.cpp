#include "xmlparser.h"

#include "serialization/zvxmlstreamreader.h"

XmlParser::XmlParser(ZvXmlStreamReader &xmlReader, bool reportWhitespace)
    : reader(xmlReader), reportWhitespaceOnlyData(reportWhitespace)
{
}

XmlParser::~XmlParser() = default;

namespace {

bool isBlank(const ZvStringRef &text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (!text.at(i).isSpace())
            return false;
    }
    return true;
}

} // namespace

bool XmlParser::parse()
{
    for (;;) {
        if (reader.atEnd()) {
            // An error a handler raised leaves the reader at its end on
            // another token: no end of document then.
            if (reader.tokenType() == ZvXmlStreamReader::TokenDocumentEnd)
                return endDocument();
            return true;
        }
        // The reader answers with the token it is now on, and has an error
        // only on an invalid one: one call per token on the way through.
        const ZvXmlStreamReader::TokenType token = reader.readNext();
        if (token == ZvXmlStreamReader::TokenInvalid && reader.error() != ZvXmlStreamReader::ErrorNone) {
            fatalError(reader.lineNumber(), reader.columnNumber(), reader.errorString());
            return false;
        }
        switch (token) {
        case ZvXmlStreamReader::TokenElementStart:
            if (!startElementEvent())
                return false;
            break;
        case ZvXmlStreamReader::TokenElementEnd:
            if (!endElementEvent())
                return false;
            break;
        case ZvXmlStreamReader::TokenCharacters:
            if (!reportWhitespaceOnlyData && (reader.isWhitespace() || isBlank(reader.text())))
                break;
            if (!characters(reader.text()))
                return false;
            break;
        default:
            break;
        }
    }
}

bool XmlParser::startElementEvent()
{
    return startElement(reader.namespaceUri(), reader.name(), reader.qualifiedName(), reader.attributes());
}

bool XmlParser::endElementEvent()
{
    return endElement(reader.namespaceUri(), reader.name(), reader.qualifiedName());
}

bool XmlParser::startElement(const ZvStringRef &, const ZvStringRef &, const ZvStringRef &,
                             const ZvXmlStreamAttributes &)
{
    return true;
}

bool XmlParser::endElement(const ZvStringRef &, const ZvStringRef &, const ZvStringRef &)
{
    return true;
}

bool XmlParser::characters(const ZvStringRef &)
{
    return true;
}

bool XmlParser::endDocument()
{
    return true;
}

bool XmlParser::fatalError(zvint64, zvint64, const ZvString &)
{
    return true;
}
