// The form file scanner: the translatable strings of a form, with the form's
// class name as their context.
#include "scanners.h"

#include "catalog.h"
#include "conversionoptions.h"
#include "extractor.h"
#include "xmlparser.h"

#include "io/zvfile.h"
#include "serialization/zvxmlstreamreader.h"

// Turns parser events into catalog messages. A string is stored when its element ends but handed
// over by flushMessage only at a later tag. For a property holding the string Ok, the end of the
// string sets m_source and the end of the property sends it to the catalog.
class UiReader : public XmlParser
{
public:
    UiReader(Catalog &fetched, ConversionOptions &options, ZvXmlStreamReader &reader)
        : XmlParser(reader, false), m_fetched(fetched), m_options(options)
    {
    }

protected:
    bool startElement(const ZvStringRef &namespaceUri, const ZvStringRef &localName, const ZvStringRef &qName,
                      const ZvXmlStreamAttributes &atts) override;
    bool endElement(const ZvStringRef &namespaceUri, const ZvStringRef &localName,
                    const ZvStringRef &qName) override;
    bool characters(const ZvStringRef &text) override;
    bool fatalError(zvint64 line, zvint64 column, const ZvString &message) override;

private:
    void readStringAttributes(const ZvXmlStreamAttributes &atts);
    void flushMessage();

    Catalog &m_fetched;
    ConversionOptions &m_options;
    ZvString m_context;
    ZvString m_source;
    ZvString m_comment;
    ZvString m_extraComment;
    ZvString m_id;
    int m_lineNumber = -1;
    ZvString m_buffer;
    bool m_isTranslatable = false;
    bool m_insideStringList = false;
    bool m_idBasedTranslations = false;
};

bool UiReader::startElement(const ZvStringRef &, const ZvStringRef &, const ZvStringRef &qName,
                            const ZvXmlStreamAttributes &atts)
{
    if (qName == ZvLatin1String("string")) {
        flushMessage();
        // Items of a list skip this, as their own attributes would overwrite those read from the
        // stringlist element, which hold for the whole list.
        if (!m_insideStringList)
            readStringAttributes(atts);
    } else if (qName == ZvLatin1String("stringlist")) {
        flushMessage();
        m_insideStringList = true;
        readStringAttributes(atts);
    } else if (qName == ZvLatin1String("ui")) {
        // Has to be known before the first string is met, because readStringAttributes takes the
        // id only when this is set.
        m_idBasedTranslations = atts.value(ZvLatin1String("idbasedtr")) == ZvLatin1String("true");
    }
    // Each start tag empties the buffer, so an end tag sees only the text gathered since the
    // latest start tag.
    m_buffer.clear();
    return true;
}

bool UiReader::endElement(const ZvStringRef &, const ZvStringRef &, const ZvStringRef &qName)
{
    m_buffer.replace(ZvLatin1String("\r\n"), ZvLatin1String("\n"));
    if (qName == ZvLatin1String("class")) {
        // The first non-empty class text becomes the context; later class elements leave it as it
        // is.
        if (m_context.isEmpty())
            m_context = m_buffer;
    } else if (qName == ZvLatin1String("string") && m_isTranslatable) {
        m_source = m_buffer;
    } else if (qName == ZvLatin1String("stringlist")) {
        // The last item is still pending here. With the flag off, the next flush sends it with the
        // list's comment and id, then clears them.
        m_insideStringList = false;
    } else if (qName == ZvLatin1String("comment")) {
        m_comment = m_buffer;
        flushMessage();
    } else {
        flushMessage();
    }
    return true;
}

bool UiReader::characters(const ZvStringRef &text)
{
    m_buffer.append(text);
    return true;
}

bool UiReader::fatalError(zvint64 line, zvint64 column, const ZvString &message)
{
    ZvString error = zvCollectArg(zvCollectTr("XML error: Parse error at line %1, column %2 (%3)."),
                                  ZvString::number(line), ZvString::number(column), message);
    m_options.appendError(error);
    return false;
}

void UiReader::readStringAttributes(const ZvXmlStreamAttributes &atts)
{
    const ZvStringRef notr = atts.value(ZvLatin1String("notr"));
    if (!notr.isEmpty() && notr == ZvLatin1String("true")) {
        // On a stringlist this turns off all its items, since they read no attributes of their
        // own. m_source is already empty, because both callers flush first.
        m_isTranslatable = false;
        return;
    }
    m_isTranslatable = true;
    m_comment = atts.value(ZvLatin1String("comment")).toString();
    m_extraComment = atts.value(ZvLatin1String("extracomment")).toString();
    if (m_idBasedTranslations)
        m_id = atts.value(ZvLatin1String("id")).toString();
    // Without this the line stays at -1. Items of a list share the line read at the list's start
    // tag.
    if (!m_options.noUiLines)
        m_lineNumber = int(reader.lineNumber());
}

// Sends the pending string, if there is one, and resets the state for the next. Calling it with
// nothing pending is normal and adds no message; a string that comes before the context is known
// is dropped.
void UiReader::flushMessage()
{
    if (!m_context.isEmpty() && !m_source.isEmpty()) {
        CatalogMessage message(m_context, m_source, m_comment, ZvString(), m_options.sourceFileName, m_lineNumber,
                               ZvStringList(), CatalogMessage::Unfinished, false);
        message.setExtraComment(m_extraComment);
        message.setId(m_id);
        m_fetched.absorbMessage(message, m_options);
    }
    m_source.clear();
    if (!m_insideStringList) {
        m_comment.clear();
        m_extraComment.clear();
        m_id.clear();
    }
}

// Messages go into the catalog while parsing runs, so those found ahead of an error remain there
// even when this returns false. The caller sets options.sourceFileName beforehand, as flushMessage
// puts it into each message.
bool zvScanFormDevice(Catalog &fetched, ZvIODevice &device, ConversionOptions &options)
{
    ZvXmlStreamReader reader(&device);
    reader.setNamespaceProcessing(false);
    UiReader uiReader(fetched, options, reader);
    if (!uiReader.parse()) {
        options.appendError(zvCollectTr("Parse error in UI file"));
        return false;
    }
    return true;
}

bool scanFormFile(Catalog &fetched, const ZvString &fileName, ConversionOptions &options)
{
    options.sourceFileName = fileName;
    ZvFile file(fileName);
    if (!file.open(ZvIODevice::ReadOnly)) {
        options.appendError(zvCollectArg(zvCollectTr("Cannot open %1: %2"), fileName, file.errorString()));
        return false;
    }
    return zvScanFormDevice(fetched, file, options);
}
