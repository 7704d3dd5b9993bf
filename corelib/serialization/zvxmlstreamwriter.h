// Writes XML as UTF-8 onto a device, element by element: start tags with
// their attributes, character data, text elements and end tags, escaped so
// that a reader gives back exactly what was written. No declaration and no
// indentation are written; callers put those around the document themselves.
#ifndef ZVXMLSTREAMWRITER_H
#define ZVXMLSTREAMWRITER_H

#include "global/zvglobal.h"
#include "text/zvbytearray.h"
#include "text/zvstring.h"
#include "tools/zvvector.h"

class ZvIODevice;

class ZvXmlStreamWriter
{
    ZV_DISABLE_COPY(ZvXmlStreamWriter)
public:
    // The device is not owned and must be open for writing.
    explicit ZvXmlStreamWriter(ZvIODevice *device);
    // Writes out whatever is still held, closing no element.
    ~ZvXmlStreamWriter();

    // Opens an element inside the one open last; attributes may follow until
    // anything else is written.
    void writeStartElement(const ZvString &name);
    // Adds an attribute to the element opened last.
    void writeAttribute(const ZvString &name, const ZvString &value);
    // A whole element holding text; an empty text gives "<name/>".
    void writeTextElement(const ZvString &name, const ZvString &text);
    void writeCharacters(const ZvString &text);
    // Closes the innermost open element ("<name/>" when nothing was put in it).
    // Closing the outermost one writes everything held to the device.
    void writeEndElement();

    // True once the device refused a write or a text held a character that
    // XML cannot carry (such characters are left out).
    bool hasError() const noexcept { return m_hasError; }

private:
    void closeStartTag();
    void appendName(const ZvString &name);
    void appendEscaped(const ZvString &text, bool inAttribute);
    void flushBuffer();

    ZvIODevice *m_device;
    ZvByteArray m_buffer;
    ZvVector<ZvString> m_openElements;
    bool m_startTagOpen = false;
    bool m_hasError = false;
};

#endif // ZVXMLSTREAMWRITER_H
