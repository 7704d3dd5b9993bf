// XmlParser: a push-style event interface over the pull-style XML stream
// reader. A derived reader overrides the handlers and calls parse() once;
// a handler that answers false stops the reading at once.
#ifndef XMLPARSER_H
#define XMLPARSER_H

#include "global/zvglobal.h"
#include "text/zvstringref.h"

class ZvXmlStreamReader;
class ZvXmlStreamAttributes;

class XmlParser
{
public:
    // The reader is the caller's, set up (namespace processing and the like)
    // before parse(); when reportWhitespaceOnlyData is false, blank
    // character data is not reported.
    XmlParser(ZvXmlStreamReader &reader, bool reportWhitespaceOnlyData);
    virtual ~XmlParser();

    // True when the input was read to its end with no handler refusing and
    // no reader error.
    bool parse();

protected:
    // The string references are valid during the call only.
    virtual bool startElement(const ZvStringRef &namespaceUri, const ZvStringRef &localName,
                              const ZvStringRef &qName, const ZvXmlStreamAttributes &atts);
    virtual bool endElement(const ZvStringRef &namespaceUri, const ZvStringRef &localName,
                            const ZvStringRef &qName);
    virtual bool characters(const ZvStringRef &text);
    virtual bool endDocument();
    // Called once for a reader error; its answer is not used.
    virtual bool fatalError(zvint64 line, zvint64 column, const ZvString &message);
    // What parse() calls for a start and an end tag: the handlers above with
    // the tag's names (and attributes) from the reader. A derived reader that
    // uses few of them may take them from the reader itself instead.
    virtual bool startElementEvent();
    virtual bool endElementEvent();

    ZvXmlStreamReader &reader;
    bool reportWhitespaceOnlyData;
};

#endif // XMLPARSER_H
