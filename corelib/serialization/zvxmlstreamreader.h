// ZvXmlStreamReader: the pull parser for XML. A caller hands it a device (or a
// decoded text), calls readNext in a loop and looks at the current token after
// each call. It checks well-formedness, resolves namespaces and reports the
// first error with its line and column.
#ifndef ZVXMLSTREAMREADER_H
#define ZVXMLSTREAMREADER_H

#include "global/zvglobal.h"
#include "text/zvlatin1string.h"
#include "text/zvstring.h"
#include "text/zvstringref.h"
#include "tools/zvvector.h"

class ZvIODevice;
class ZvXmlStreamReaderPrivate;

// A text kept by an attribute: a shared copy of the reader's buffer with a
// range in it, so that it stays readable after the reader has moved on.
struct XmlTextRef
{
    ZvString string;
    int position = 0;
    int length = 0;

    ZvStringRef ref() const noexcept { return string.isNull() ? ZvStringRef() : ZvStringRef(&string, position, length); }
};

// One attribute of a start tag.
class ZvXmlStreamAttribute
{
public:
    ZvXmlStreamAttribute() : m_isDefault(false) {}
    ~ZvXmlStreamAttribute();

    ZvStringRef name() const noexcept { return m_name.ref(); }
    ZvStringRef namespaceUri() const noexcept { return m_namespaceUri.ref(); }
    ZvStringRef qualifiedName() const noexcept { return m_qualifiedName.ref(); }
    ZvStringRef value() const noexcept { return m_value.ref(); }
    bool isDefault() const noexcept { return m_isDefault; }

private:
    friend class ZvXmlStreamReaderPrivate;
    XmlTextRef m_name;
    XmlTextRef m_namespaceUri;
    XmlTextRef m_qualifiedName;
    XmlTextRef m_value;
    uint m_isDefault : 1;
};

// The attributes of a start tag, with lookups by qualified name.
class ZvXmlStreamAttributes : public ZvVector<ZvXmlStreamAttribute>
{
public:
    // The first attribute's value whose qualified name is exactly the argument;
    // a null reference when there is none.
    ZvStringRef value(const ZvString &qualifiedName) const;
    ZvStringRef value(ZvLatin1String qualifiedName) const;
};

class ZvXmlStreamReader
{
    ZV_DISABLE_COPY(ZvXmlStreamReader)
public:
    enum TokenType {
        TokenNone = 0,
        TokenInvalid = 1,
        TokenDocumentStart = 2,
        TokenDocumentEnd = 3,
        TokenElementStart = 4,
        TokenElementEnd = 5,
        TokenCharacters = 6,
        TokenComment = 7,
        TokenDtd = 8,
        TokenEntityReference = 9,
        TokenProcessingInstruction = 10
    };
    enum ErrorCode {
        ErrorNone = 0,
        ErrorUnexpectedElement = 1,
        ErrorCustom = 2,
        ErrorNotWellFormed = 3,
        ErrorPrematureEnd = 4
    };
    // How readElementText treats a child element: 0 stops with
    // ErrorUnexpectedElement ("Expected character data.").
    enum ReadElementTextBehaviour { ErrorOnUnexpectedElement = 0 };

    ZvXmlStreamReader();
    // The device is not owned and not opened here.
    explicit ZvXmlStreamReader(ZvIODevice *device);
    // Reads the text as decoded input; its end is the end of the document.
    explicit ZvXmlStreamReader(const ZvString &data);
    ~ZvXmlStreamReader();

    void setDevice(ZvIODevice *device);
    ZvIODevice *device() const noexcept;
    void setNamespaceProcessing(bool on);
    bool namespaceProcessing() const noexcept;

    TokenType readNext();
    TokenType tokenType() const noexcept;
    bool atEnd() const;

    ErrorCode error() const noexcept;
    ZvString errorString() const;
    void raiseError(const ZvString &message = ZvString());

    ZvStringRef name() const noexcept;
    ZvStringRef namespaceUri() const noexcept;
    ZvStringRef qualifiedName() const noexcept;
    ZvStringRef text() const noexcept;
    // Handed out read-only, so that a loop straight over it reads the copy it
    // shares with the reader instead of copying every attribute first, as a
    // mutable iteration of a shared vector does. A copy taken from it is an
    // ordinary vector again.
    const ZvXmlStreamAttributes attributes() const;
    bool isWhitespace() const noexcept;
    // False when the current characters are known to hold no carriage
    // return (raw ones are read as line feeds; a character reference or an
    // entity can still bring one): a caller can skip its own search then.
    bool textMayHoldCarriageReturn() const noexcept;
    ZvStringRef processingInstructionTarget() const noexcept;
    ZvStringRef processingInstructionData() const noexcept;
    ZvStringRef documentVersion() const noexcept;
    ZvStringRef documentEncoding() const noexcept;

    zvint64 lineNumber() const noexcept;
    zvint64 columnNumber() const noexcept;

    // Called right after TokenElementStart: joins the element's character data
    // (comments and processing instructions skipped) and stops on its own end tag.
    ZvString readElementText(ReadElementTextBehaviour behaviour = ErrorOnUnexpectedElement);
    // Called right after TokenElementStart: reads through the matching end tag.
    void skipCurrentElement();

private:
    ZvXmlStreamReaderPrivate *const d;
};

#endif // ZVXMLSTREAMREADER_H
