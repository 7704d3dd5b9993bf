/*
 * Turns a sequence of element, attribute and text calls into UTF-8 XML, gathered in m_buffer and
 * handed to the device in large pieces. A start tag stays unfinished after writeStartElement, so
 * that attributes can still be added; the next element, text or end tag decides whether it closes
 * with ">" or "/>". m_openElements is the stack of names that the end tags are taken from. Names,
 * values and text alike pass through appendEscaped, and failures gather in m_hasError while
 * writing goes on.
 */
#include "serialization/zvxmlstreamwriter.h"

#include "io/zviodevice.h"

namespace {

// Held bytes go to the device in pieces of about this size.
constexpr int FlushThreshold = 64 * 1024;

// Picks the shortest sequence for a code: 0x20AC is below 0x10000 and gives E2 82 AC. Surrogates
// must be joined or rejected by the caller beforehand.
void appendUtf8(ZvByteArray &out, uint code)
{
    if (code < 0x80) {
        out.append(char(code));
    } else if (code < 0x800) {
        out.append(char(0xC0 | (code >> 6)));
        out.append(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.append(char(0xE0 | (code >> 12)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    } else {
        out.append(char(0xF0 | (code >> 18)));
        out.append(char(0x80 | ((code >> 12) & 0x3F)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    }
}

} // namespace

ZvXmlStreamWriter::ZvXmlStreamWriter(ZvIODevice *device) : m_device(device)
{
}

ZvXmlStreamWriter::~ZvXmlStreamWriter()
{
    flushBuffer();
}

void ZvXmlStreamWriter::writeStartElement(const ZvString &name)
{
    closeStartTag();
    m_buffer.append('<');
    appendName(name);
    m_openElements.append(name);
    m_startTagOpen = true;
}

// Must come before any text or child element, since it appends straight to the buffer while the
// start tag is still unfinished.
void ZvXmlStreamWriter::writeAttribute(const ZvString &name, const ZvString &value)
{
    m_buffer.append(' ');
    appendName(name);
    m_buffer.append("=\"", 2);
    appendEscaped(value, true);
    m_buffer.append('"');
}

void ZvXmlStreamWriter::writeTextElement(const ZvString &name, const ZvString &text)
{
    writeStartElement(name);
    // Skipped for an empty text because writeCharacters would finish the start tag, and the
    // element would then end with "</name>" instead of "/>".
    if (!text.isEmpty())
        writeCharacters(text);
    writeEndElement();
}

void ZvXmlStreamWriter::writeCharacters(const ZvString &text)
{
    closeStartTag();
    appendEscaped(text, false);
    if (m_buffer.size() >= FlushThreshold)
        flushBuffer();
}

void ZvXmlStreamWriter::writeEndElement()
{
    if (m_openElements.isEmpty())
        return;
    // Copied before the stack shrinks, as the resize destroys the entry.
    const ZvString name = m_openElements.last();
    m_openElements.resize(m_openElements.size() - 1);
    if (m_startTagOpen) {
        m_buffer.append("/>", 2);
        m_startTagOpen = false;
    } else {
        m_buffer.append("</", 2);
        appendName(name);
        m_buffer.append('>');
    }
    if (m_openElements.isEmpty() || m_buffer.size() >= FlushThreshold)
        flushBuffer();
}

void ZvXmlStreamWriter::closeStartTag()
{
    if (m_startTagOpen) {
        m_buffer.append('>');
        m_startTagOpen = false;
    }
}

void ZvXmlStreamWriter::appendName(const ZvString &name)
{
    // Names are the caller's own vocabulary, written as given.
    appendEscaped(name, true);
}

void ZvXmlStreamWriter::appendEscaped(const ZvString &text, bool inAttribute)
{
    const char16_t *unit = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = unit + text.size();
    while (unit < end) {
        const char16_t c = *unit++;
        if (c >= 0x20 && c < 0x80) {
            switch (c) {
            case u'&': m_buffer.append("&amp;", 5); break;
            case u'<': m_buffer.append("&lt;", 4); break;
            case u'>': m_buffer.append("&gt;", 4); break;
            case u'"':
                if (inAttribute)
                    m_buffer.append("&quot;", 6);
                else
                    m_buffer.append('"');
                break;
            default: m_buffer.append(char(c)); break;
            }
            continue;
        }
        if (c < 0x20) {
            // A reader normalises white space in attribute values and line
            // ends everywhere: written as references they come back as given.
            if (c == u'\r')
                m_buffer.append("&#13;", 5);
            else if (c == u'\n')
                inAttribute ? m_buffer.append("&#10;", 5) : m_buffer.append('\n');
            else if (c == u'\t')
                inAttribute ? m_buffer.append("&#9;", 4) : m_buffer.append('\t');
            else
                m_hasError = true; // no form of XML 1.0 holds the other controls
            continue;
        }
        if (c >= 0xD800 && c < 0xDC00) {
            if (unit < end && *unit >= 0xDC00 && *unit < 0xE000) {
                // Each half carries ten bits above 0x10000: D83D and DE00 give 0x10000 + 0xF400 +
                // 0x200 = 0x1F600.
                appendUtf8(m_buffer, 0x10000 + ((uint(c) - 0xD800) << 10) + (uint(*unit) - 0xDC00));
                ++unit;
            } else {
                // Only the lone high surrogate is dropped; the unit after it is not consumed and
                // gets its own turn.
                m_hasError = true;
            }
            continue;
        }
        if ((c >= 0xDC00 && c < 0xE000) || c == 0xFFFE || c == 0xFFFF) {
            m_hasError = true;
            continue;
        }
        appendUtf8(m_buffer, c);
    }
}

void ZvXmlStreamWriter::flushBuffer()
{
    if (m_buffer.isEmpty())
        return;
    if (!m_device || m_device->write(m_buffer.constData(), m_buffer.size()) != m_buffer.size())
        m_hasError = true;
    // Cleared after a failed or short write too: the bytes are given up rather than sent twice,
    // and m_hasError stays set.
    m_buffer.clear();
}
