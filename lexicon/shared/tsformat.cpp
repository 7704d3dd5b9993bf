// The TS catalog format: the XML form translators edit, read by pulling
// tokens from the stream reader and written as text with fixed indents.
#include "catalog.h"
#include "catalogformats_p.h"
#include "conversionoptions.h"

#include "io/zviodevice.h"
#include "kernel/zvcoreapplication.h"
#include "serialization/zvxmlstreamreader.h"
#include "serialization/zvxmlstreamreader_p.h"
#include "text/zvregexp.h"

#include <algorithm>
#include <climits>

namespace {

bool isSurrogate(ushort c)
{
    return c >= 0xd800 && c <= 0xdfff;
}

// A surrogate half without its partner: XML cannot hold it.
bool isLoneSurrogate(const ZvString &text, int i)
{
    const ushort c = text.at(i).unicode();
    if (c >= 0xd800 && c <= 0xdbff)
        return i + 1 >= text.size() || !(text.at(i + 1).unicode() >= 0xdc00 && text.at(i + 1).unicode() <= 0xdfff);
    if (c >= 0xdc00 && c <= 0xdfff)
        return i == 0 || !(text.at(i - 1).unicode() >= 0xd800 && text.at(i - 1).unicode() <= 0xdbff);
    return false;
}

// A line attribute as toInt reads it, with plain digits (the common case)
// taken without the general number parser.
int lineNumberOf(ZvStringRef text, bool *ok)
{
    const int n = text.size();
    if (n > 0 && n <= 9) {
        const ZvChar *units = text.unicode();
        int value = 0;
        int i = 0;
        for (; i < n && units[i].unicode() >= '0' && units[i].unicode() <= '9'; ++i)
            value = value * 10 + (units[i].unicode() - '0');
        if (i == n) {
            *ok = true;
            return value;
        }
    }
    return text.toInt(ok);
}

// The pulling reader; the structure of a TS file has a fixed depth, so every
// level is a loop of its own and input nesting never turns into recursion.
class TsXmlReader : public ZvXmlStreamReader
{
public:
    TsXmlReader(ZvIODevice &device, ConversionOptions &options)
        : ZvXmlStreamReader(&device), m_options(options)
    {
    }

    bool read(Catalog &catalog);

private:
    bool isWhiteSpace() const
    {
        if (tokenType() != TokenCharacters)
            return false;
        // The reader's own flag covers the common indentation; other spaces
        // (and CDATA) are looked at one by one.
        if (isWhitespace())
            return true;
        const ZvStringRef t = text();
        for (int i = 0; i < t.size(); ++i) {
            if (!t.at(i).isSpace())
                return false;
        }
        return true;
    }
    bool isStart() const { return tokenType() == TokenElementStart; }
    bool isEnd() const { return tokenType() == TokenElementEnd; }
    bool isStart(const char *elementName) const { return isStart() && name() == ZvLatin1String(elementName); }

    void handleError();
    ZvString readContents();
    ZvString readTransContents();
    ZvString readPluralForm() { return readTransContents(); }
    void readContext(Catalog &catalog);
    void readMessage(Catalog &catalog, const ZvString &context);
    // The message's references as they are read: the first goes into the
    // message itself, the others into extra (no list for the common one).
    struct ReferencesRead
    {
        int count = 0;
        CatalogMessage::References extra;
    };
    void readLocation(CatalogMessage &message, ReferencesRead &references, ZvString &messageFile);

    ConversionOptions &m_options;
    ZvString m_currentFile;
    ZvHash<ZvString, int> m_lastLines;
    bool m_relativeSeen = false;
    bool m_locationSeen = false;
};

void TsXmlReader::handleError()
{
    if (tokenType() == TokenComment)
        return;
    if (error() == ErrorCustom)
        return;
    const ZvString position = ZvString(ZvLatin1String("at %3:%1:%2"))
                                  .arg(lineNumber())
                                  .arg(columnNumber())
                                  .arg(m_options.sourceFileName);
    ZvString message;
    switch (tokenType()) {
    case TokenElementStart:
        message = catalogArg2(catalogTr("Unexpected tag <%1> %2"), name().toString(), position);
        break;
    case TokenCharacters: {
        ZvString chars = text().toString();
        if (chars.size() > 30) {
            chars = chars.left(30);
            chars += ZvLatin1String("[...]");
        }
        message = catalogArg2(catalogTr("Unexpected characters '%1' %2"), chars, position);
        break;
    }
    case TokenEntityReference:
        message = catalogArg2(catalogTr("Unexpected entity '&%1;' %2"), name().toString(), position);
        break;
    case TokenProcessingInstruction:
        message = catalogTr("Unexpected processing instruction %1").arg(position);
        break;
    default:
        message = catalogArg2(catalogTr("Parse error %1: %2"), position, errorString());
        break;
    }
    raiseError(message);
}

// Character data up to the element's end, with "byte" elements standing for
// one code unit each.
ZvString TsXmlReader::readContents()
{
    ZvString result;
    while (!atEnd()) {
        readNext();
        if (isEnd())
            break;
        if (tokenType() == TokenCharacters) {
            const ZvStringRef t = text();
            // The first piece in a block of its own size: the element's text
            // is most often that piece alone.
            if (result.isEmpty() && !t.isEmpty())
                result = ZvString(t.unicode(), t.size());
            else
                result.append(t);
        } else if (isStart("byte")) {
            ZvString value = attributes().value(ZvLatin1String("value")).toString();
            int base = 10;
            if (value.startsWith(ZvChar('x'))) {
                base = 16;
                value = value.mid(1);
            }
            bool ok = false;
            const uint code = value.toUInt(&ok, base);
            if (ok && code != 0)
                result += ZvChar(ushort(code));
            readNext();
            if (!isEnd()) {
                handleError();
                break;
            }
        } else {
            handleError();
            break;
        }
    }
    return result;
}

ZvString TsXmlReader::readTransContents()
{
    if (attributes().value(ZvLatin1String("variants")) != ZvLatin1String("yes"))
        return readContents();
    ZvString result;
    while (!atEnd()) {
        readNext();
        if (isEnd())
            break;
        if (isWhiteSpace())
            continue;
        if (isStart("lengthvariant")) {
            if (!result.isEmpty())
                result += ZvChar(lengthVariantSeparator);
            result += readContents();
        } else {
            handleError();
            break;
        }
    }
    return result;
}

void TsXmlReader::readLocation(CatalogMessage &message, ReferencesRead &references, ZvString &messageFile)
{
    // No copy of the attributes is kept while reading on: it would share the
    // reader's text buffer and make its next append copy it. A file name
    // equal to one at hand shares that text.
    ZvString file;
    CatalogMessage::Reference reference;
    bool taken = false;
    {
        const ZvXmlStreamAttributes atts = attributes();
        const ZvStringRef fileText = atts.value(ZvLatin1String("filename"));
        const ZvStringRef lineText = atts.value(ZvLatin1String("line"));
        if (fileText.isEmpty()) {
            file = messageFile;
            m_relativeSeen = true;
        } else {
            file = fileText == messageFile ? messageFile
                : fileText == m_currentFile ? m_currentFile
                                             : fileText.toString();
            if (references.count == 0)
                m_currentFile = file;
            messageFile = file;
        }
        reference.fileName = file;
        if (lineText.isEmpty()) {
            taken = true;
        } else {
            bool ok = false;
            const int value = lineNumberOf(lineText, &ok);
            if (ok) {
                if (lineText.startsWith(ZvChar('+')) || lineText.startsWith(ZvChar('-'))) {
                    // A sum outside 32 bits is as unreadable as a bad number.
                    const long long sum = (long long)m_lastLines.value(file, 0) + value;
                    m_relativeSeen = true;
                    if (sum >= INT_MIN && sum <= INT_MAX) {
                        m_lastLines.insert(file, int(sum));
                        reference.lineNumber = int(sum);
                        taken = true;
                    }
                } else {
                    reference.lineNumber = value;
                    taken = true;
                }
            }
        }
    }
    if (taken) {
        if (references.count == 0) {
            message.setFileName(reference.fileName);
            message.setLineNumber(reference.lineNumber);
        } else {
            references.extra.append(reference);
        }
        ++references.count;
    }
    readContents();
    m_locationSeen = true;
}

void TsXmlReader::readMessage(Catalog &catalog, const ZvString &context)
{
    CatalogMessage message;
    {
        // Not kept while reading on (see readLocation).
        const ZvXmlStreamAttributes atts = attributes();
        message.setId(atts.value(ZvLatin1String("id")).toString());
        message.setPlural(atts.value(ZvLatin1String("numerus")) == ZvLatin1String("yes"));
    }
    message.setContext(context);
    message.setType(CatalogMessage::Finished);
    ReferencesRead references;
    ZvString messageFile = m_currentFile;
    while (!atEnd()) {
        readNext();
        if (isEnd()) {
            if (references.count > 1)
                message.setExtraReferences(references.extra);
            catalog.append(std::move(message));
            break;
        }
        if (isWhiteSpace())
            continue;
        if (isStart("source")) {
            message.setSourceText(readContents());
        } else if (isStart("oldsource")) {
            message.setOldSourceText(readContents());
        } else if (isStart("oldcomment")) {
            message.setOldComment(readContents());
        } else if (isStart("extracomment")) {
            message.setExtraComment(readContents());
        } else if (isStart("translatorcomment")) {
            message.setTranslatorComment(readContents());
        } else if (isStart("location")) {
            readLocation(message, references, messageFile);
        } else if (isStart("comment")) {
            message.setComment(readContents());
        } else if (isStart("userdata")) {
            message.setUserData(readContents());
        } else if (isStart("translation")) {
            const ZvStringRef type = attributes().value(ZvLatin1String("type"));
            if (type == ZvLatin1String("unfinished"))
                message.setType(CatalogMessage::Unfinished);
            else if (type == ZvLatin1String("vanished"))
                message.setType(CatalogMessage::Vanished);
            else if (type == ZvLatin1String("obsolete"))
                message.setType(CatalogMessage::Obsolete);
            if (message.isPlural()) {
                ZvStringList translations;
                while (!atEnd()) {
                    readNext();
                    if (isEnd())
                        break;
                    if (isWhiteSpace())
                        continue;
                    if (isStart("numerusform")) {
                        translations.append(readPluralForm());
                    } else {
                        handleError();
                        break;
                    }
                }
                message.setTranslations(translations);
            } else {
                message.setTranslation(readTransContents());
            }
        } else if (isStart() && name().startsWith(ZvLatin1String("extra-"))) {
            const ZvString key = name().toString().mid(6);
            message.setExtra(key, readContents());
        } else {
            handleError();
        }
    }
}

void TsXmlReader::readContext(Catalog &catalog)
{
    ZvString context;
    while (!atEnd()) {
        readNext();
        if (isEnd())
            break;
        if (isWhiteSpace())
            continue;
        if (isStart("name"))
            context = readContents(); // byte elements too: the writer escapes names as any text
        else if (isStart("message"))
            readMessage(catalog, context);
        else
            handleError();
    }
}

bool TsXmlReader::read(Catalog &catalog)
{
    while (!atEnd()) {
        readNext();
        const TokenType type = tokenType();
        if (type == TokenDocumentStart || type == TokenDocumentEnd || type == TokenDtd)
            continue;
        if (!isStart("TS")) {
            handleError();
            continue;
        }
        const ZvXmlStreamAttributes atts = attributes();
        catalog.setLanguageCode(atts.value(ZvLatin1String("language")).toString());
        catalog.setSourceLanguageCode(atts.value(ZvLatin1String("sourcelanguage")).toString());
        m_currentFile.clear();
        m_lastLines.clear();
        m_relativeSeen = false;
        m_locationSeen = false;
        while (!atEnd()) {
            readNext();
            if (isEnd())
                break;
            if (isWhiteSpace()) {
                // passed over
            } else if (isStart("defaultcodec")) {
                readElementText();
                m_options.appendError(catalogTr("Warning: ignoring <defaultcodec> element"));
            } else if (isStart() && name().startsWith(ZvLatin1String("extra-"))) {
                const ZvString key = name().toString().mid(6);
                catalog.setExtra(key, readContents());
            } else if (isStart("dependencies")) {
                ZvStringList dependencies;
                while (!atEnd()) {
                    readNext();
                    if (isEnd())
                        break;
                    if (isStart("dependency")) {
                        dependencies.append(attributes().value(ZvLatin1String("catalog")).toString());
                        readElementText();
                    }
                }
                catalog.setDependencies(dependencies);
            } else if (isStart("context")) {
                readContext(catalog);
            } else {
                handleError();
            }
            catalog.setLocationMode(m_relativeSeen ? Catalog::Relative
                                                   : m_locationSeen ? Catalog::Absolute : Catalog::None);
        }
    }
    if (error() != ErrorNone) {
        m_options.appendError(errorString());
        return false;
    }
    return true;
}

// ---- writing ----

// The document being written, as UTF-8 in one buffer: markup goes in as it
// is, text is encoded as it is appended, so no second pass converts the whole.
class TsOutput
{
public:
    TsOutput &operator+=(ZvLatin1String s)
    {
        const char *p = s.latin1();
        char *out = room(size_t(s.size()) * 2);
        for (int i = 0; i < s.size(); ++i) {
            const uchar c = uchar(p[i]);
            if (c < 0x80) {
                *out++ = char(c);
            } else {
                *out++ = char(0xc0 | (c >> 6));
                *out++ = char(0x80 | (c & 0x3f));
            }
        }
        m_size = size_t(out - m_begin);
        return *this;
    }
    TsOutput &operator+=(ZvChar c)
    {
        append(&c, 1);
        return *this;
    }
    TsOutput &operator+=(const ZvString &s)
    {
        append(s.constData(), s.size());
        return *this;
    }
    void append(const ZvChar *units, int size)
    {
        char *out = room(size_t(size) * 3);
        for (int i = 0; i < size; ++i) {
            const ushort c = units[i].unicode();
            if (c < 0x80) {
                *out++ = char(c);
            } else if (c < 0x800) {
                *out++ = char(0xc0 | (c >> 6));
                *out++ = char(0x80 | (c & 0x3f));
            } else if (c < 0xd800 || c > 0xdfff) {
                *out++ = char(0xe0 | (c >> 12));
                *out++ = char(0x80 | ((c >> 6) & 0x3f));
                *out++ = char(0x80 | (c & 0x3f));
            } else if (c <= 0xdbff && i + 1 < size && units[i + 1].unicode() >= 0xdc00
                       && units[i + 1].unicode() <= 0xdfff) {
                const uint code = ZvChar::surrogateToUcs4(c, units[i + 1].unicode());
                *out++ = char(0xf0 | (code >> 18));
                *out++ = char(0x80 | ((code >> 12) & 0x3f));
                *out++ = char(0x80 | ((code >> 6) & 0x3f));
                *out++ = char(0x80 | (code & 0x3f));
                ++i;
            } else {
                // A lone half, as the string conversion writes it.
                m_size = size_t(out - m_begin);
                const ZvByteArray b = ZvString(units + i, 1).toUtf8();
                out = room(size_t(b.size()) + size_t(size - i) * 3);
                for (int j = 0; j < b.size(); ++j)
                    *out++ = b.at(j);
            }
        }
        m_size = size_t(out - m_begin);
    }
    size_t size() const { return m_size; }
    // Hands the bytes so far to the device and starts again at the front of
    // the buffer, so that it never holds more than a piece of the document.
    void drainInto(ZvIODevice &device)
    {
        if (m_size != 0)
            device.write(m_begin, zvint64(m_size));
        m_size = 0;
    }

private:
    // Where the next bytes go, with room for at least extra of them.
    char *room(size_t extra)
    {
        if (m_size + extra > size_t(m_data.size()) || !m_begin) {
            m_data.resize(int(std::max(size_t(m_data.size()) * 2, m_size + extra + 4096)));
            m_begin = m_data.data();
        }
        return m_begin + m_size;
    }

    ZvByteArray m_data;
    char *m_begin = nullptr;   // m_data's bytes, kept from the last growth
    size_t m_size = 0;
};

template<typename Out>
void appendHex(Out &out, ushort c)
{
    out += ZvString::number(int(c), 16);
}

// Element text, appended to out: entities for the five markup characters,
// byte elements for what XML cannot hold, character references for spaces
// beyond ASCII. Runs that need none of these go in one append.
template<typename Out>
void protectInto(Out &out, const ZvString &text)
{
    const ZvChar *units = text.constData();
    const int size = text.size();
    int run = 0;
    for (int i = 0; i < size; ++i) {
        const ushort c = units[i].unicode();
        if (c >= 0x20 && c <= 0x7f) {
            if (c != '"' && c != '&' && c != '\'' && c != '<' && c != '>')
                continue;
        } else if (c == '\t' || c == '\n') {
            continue;
        } else if (c > 0x7f && !ZvChar::isSpace(uint(c)) && c != 0xfffe && c != 0xffff
                   && !(isSurrogate(c) && isLoneSurrogate(text, i))) {
            continue;
        }
        out.append(units + run, i - run);
        run = i + 1;
        switch (c) {
        case '"':
            out += ZvLatin1String("&quot;");
            continue;
        case '&':
            out += ZvLatin1String("&amp;");
            continue;
        case '\'':
            out += ZvLatin1String("&apos;");
            continue;
        case '<':
            out += ZvLatin1String("&lt;");
            continue;
        case '>':
            out += ZvLatin1String("&gt;");
            continue;
        default:
            break;
        }
        if (c > 0x7f && ZvChar::isSpace(uint(c))) {
            out += ZvLatin1String("&#x");
            appendHex(out, c);
            out += ZvChar(';');
        } else {
            out += ZvLatin1String("<byte value=\"x");
            appendHex(out, c);
            out += ZvLatin1String("\"/>");
        }
    }
    out.append(units + run, size - run);
}

// The largest piece of a document the writer holds before handing it on.
constexpr size_t drainSize = 256 * 1024;

class TsWriter
{
public:
    TsWriter(const Catalog &catalog, ConversionOptions &options) : m_catalog(catalog), m_options(options) {}

    bool write(ZvIODevice &device);

private:
    // Attribute values: the five entities and character references for the
    // white space that attribute normalisation would turn into blanks.
    void attribute(const char *attributeName, const ZvString &value, const CatalogMessage *message);
    void writeExtras(const ZvStringHash &extras, const char *indent, const CatalogMessage *message);
    void writeVariants(const ZvString &text, const char *indent);
    void writeLocations(const CatalogMessage &message);
    void writeMessage(const CatalogMessage &message);
    void fail(const ZvString &error)
    {
        if (m_error.isNull())
            m_error = error;
    }
    static ZvString where(const CatalogMessage *message)
    {
        return message ? describeMessage(*message) : ZvString(ZvLatin1String("catalog"));
    }

    const Catalog &m_catalog;
    ConversionOptions &m_options;
    TsOutput m_out;
    ZvString m_error;
    ZvRegExp m_drop;
    ZvString m_currentFile;
    ZvHash<ZvString, int> m_lastLines;
    ZvReferenceNames m_referenceNames{ m_options };
};

void TsWriter::attribute(const char *attributeName, const ZvString &value, const CatalogMessage *message)
{
    m_out += ZvChar(' ');
    m_out += ZvLatin1String(attributeName);
    m_out += ZvLatin1String("=\"");
    const ZvChar *units = value.constData();
    int run = 0;
    for (int i = 0; i < value.size(); ++i) {
        const ushort c = units[i].unicode();
        const char *escape = nullptr;
        switch (c) {
        case '"':
            escape = "&quot;";
            break;
        case '&':
            escape = "&amp;";
            break;
        case '\'':
            escape = "&apos;";
            break;
        case '<':
            escape = "&lt;";
            break;
        case '>':
            escape = "&gt;";
            break;
        case '\t':
            escape = "&#9;";
            break;
        case '\n':
            escape = "&#10;";
            break;
        case '\r':
            escape = "&#13;";
            break;
        default:
            break;
        }
        if (escape) {
            m_out.append(units + run, i - run);
            m_out += ZvLatin1String(escape);
            run = i + 1;
        } else if (c < 0x20 || c == 0xfffe || c == 0xffff || (isSurrogate(c) && isLoneSurrogate(value, i))) {
            fail(catalogArg2(catalogTr("Character U+%1 cannot be written in XML: %2"),
                      characterCode(c), where(message)));
            m_out.append(units + run, i - run);
            run = i + 1;
        }
    }
    m_out.append(units + run, value.size() - run);
    m_out += ZvChar('"');
}

void TsWriter::writeExtras(const ZvStringHash &extras, const char *indent, const CatalogMessage *message)
{
    (void)message;
    if (extras.isEmpty())
        return;
    ZvStringList lines;
    for (auto it = extras.cbegin(); it != extras.cend(); ++it) {
        const ZvString &key = it.key();
        if (m_drop.exactMatch(key))
            continue;
        ZvString elementName(ZvLatin1String("extra-"));
        elementName += key;
        if (!ZvXmlChars::isNcName(ZvStringRef(&elementName))) {
            fail(catalogTr("Extra key '%1' cannot be written in XML").arg(key));
            continue;
        }
        ZvString line(ZvChar('<'));
        line += elementName;
        line += ZvChar('>');
        protectInto(line, it.value());
        line += ZvLatin1String("</");
        line += elementName;
        line += ZvChar('>');
        lines.append(line);
    }
    lines.sort();
    for (const ZvString &line : lines) {
        m_out += ZvLatin1String(indent);
        m_out += line;
        m_out += ZvChar('\n');
    }
}

void TsWriter::writeVariants(const ZvString &text, const char *indent)
{
    if (!text.contains(ZvChar(lengthVariantSeparator))) {
        m_out += ZvChar('>');
        protectInto(m_out, text);
        return;
    }
    m_out += ZvLatin1String(" variants=\"yes\">");
    const ZvStringList parts = text.split(ZvChar(lengthVariantSeparator), Vela::KeepEmptyParts);
    for (const ZvString &part : parts) {
        m_out += ZvLatin1String("\n    ");
        m_out += ZvLatin1String(indent);
        m_out += ZvLatin1String("<lengthvariant>");
        protectInto(m_out, part);
        m_out += ZvLatin1String("</lengthvariant>");
    }
    m_out += ZvChar('\n');
    m_out += ZvLatin1String(indent);
}

void TsWriter::writeLocations(const CatalogMessage &message)
{
    const bool relative = m_catalog.locationMode() == Catalog::Relative;
    ZvString messageFile = m_currentFile;
    bool first = true;
    auto writeLocation = [&](const CatalogMessage::Reference &reference) {
        const ZvString &fileName = m_referenceNames.nameOf(reference.fileName);
        ZvString line;
        bool writeName = true;
        if (relative) {
            if (reference.lineNumber != -1) {
                const long long difference = (long long)reference.lineNumber - m_lastLines.value(fileName, 0);
                line = ZvString::number(difference);
                if (difference >= 0)
                    line.insert(0, ZvChar('+'));
                m_lastLines.insert(fileName, reference.lineNumber);
            }
            writeName = fileName != messageFile;
            if (writeName) {
                messageFile = fileName;
                if (first)
                    m_currentFile = fileName;
            }
        } else if (reference.lineNumber != -1) {
            line = ZvString::number(reference.lineNumber);
        }
        m_out += ZvLatin1String("        <location");
        if (writeName && !fileName.isEmpty())
            attribute("filename", fileName, &message);
        if (!line.isNull())
            attribute("line", line, &message);
        m_out += ZvLatin1String("/>\n");
        first = false;
    };
    // The references as allReferences lists them, without building the list.
    if (message.fileName().isEmpty())
        return;
    writeLocation(CatalogMessage::Reference{ message.fileName(), message.lineNumber() });
    for (const CatalogMessage::Reference &reference : message.extraReferences())
        writeLocation(reference);
}

void TsWriter::writeMessage(const CatalogMessage &message)
{
    m_out += ZvLatin1String("    <message");
    if (!message.idRef().isEmpty())
        attribute("id", message.id(), &message);
    if (message.isPlural())
        m_out += ZvLatin1String(" numerus=\"yes\"");
    m_out += ZvLatin1String(">\n");
    if (m_catalog.locationMode() != Catalog::None)
        writeLocations(message);
    m_out += ZvLatin1String("        <source>");
    protectInto(m_out, message.sourceText());
    m_out += ZvLatin1String("</source>\n");
    const struct
    {
        const char *element;
        ZvString value;
    } optional[] = {
        { "oldsource", message.oldSourceText() },       { "comment", message.comment() },
        { "oldcomment", message.oldComment() },         { "extracomment", message.extraComment() },
        { "translatorcomment", message.translatorComment() },
    };
    for (const auto &field : optional) {
        if (field.value.isEmpty())
            continue;
        m_out += ZvLatin1String("        <");
        m_out += ZvLatin1String(field.element);
        m_out += ZvChar('>');
        protectInto(m_out, field.value);
        m_out += ZvLatin1String("</");
        m_out += ZvLatin1String(field.element);
        m_out += ZvLatin1String(">\n");
    }
    m_out += ZvLatin1String("        <translation");
    switch (message.type()) {
    case CatalogMessage::Unfinished:
        m_out += ZvLatin1String(" type=\"unfinished\"");
        break;
    case CatalogMessage::Vanished:
        m_out += ZvLatin1String(" type=\"vanished\"");
        break;
    case CatalogMessage::Obsolete:
        m_out += ZvLatin1String(" type=\"obsolete\"");
        break;
    default:
        break;
    }
    if (message.isPlural()) {
        m_out += ZvChar('>');
        for (const ZvString &translation : message.translations()) {
            m_out += ZvLatin1String("\n            <numerusform");
            writeVariants(translation, "            ");
            m_out += ZvLatin1String("</numerusform>");
        }
        m_out += ZvLatin1String("\n        ");
    } else {
        writeVariants(message.translation(), "        ");
    }
    m_out += ZvLatin1String("</translation>\n");
    writeExtras(message.extras(), "        ", &message);
    if (!message.userData().isEmpty()) {
        m_out += ZvLatin1String("        <userdata>");
        protectInto(m_out, message.userData());
        m_out += ZvLatin1String("</userdata>\n");
    }
    m_out += ZvLatin1String("    </message>\n");
}

bool TsWriter::write(ZvIODevice &device)
{
    m_out += ZvLatin1String("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\"");
    const ZvString language = m_catalog.languageCode();
    if (!language.isEmpty() && language != ZvLatin1String("C"))
        attribute("language", language, nullptr);
    const ZvString sourceLanguage = m_catalog.sourceLanguageCode();
    if (!sourceLanguage.isEmpty() && sourceLanguage != ZvLatin1String("C"))
        attribute("sourcelanguage", sourceLanguage, nullptr);
    m_out += ZvLatin1String(">\n");

    const ZvStringList dependencies = m_catalog.dependencies();
    if (!dependencies.isEmpty()) {
        m_out += ZvLatin1String("<dependencies>\n");
        for (const ZvString &dependency : dependencies) {
            m_out += ZvLatin1String("<dependency");
            attribute("catalog", dependency, nullptr);
            m_out += ZvLatin1String("/>\n");
        }
        m_out += ZvLatin1String("</dependencies>\n");
    }

    m_drop = ZvRegExp(m_options.dropTags.join(ZvChar('|')));
    writeExtras(m_catalog.extras(), "    ", nullptr);

    ZvStringList contextOrder;
    ZvHash<ZvString, ZvList<int>> byContext;
    const ZvList<CatalogMessage> messages = m_catalog.messages();
    for (int i = 0; i < messages.size(); ++i) {
        const CatalogMessage &message = messages.at(i);
        if ((message.type() == CatalogMessage::Vanished || message.type() == CatalogMessage::Obsolete)
            && message.translation().isEmpty())
            continue;
        auto it = byContext.find(message.context());
        if (it == byContext.end()) {
            contextOrder.append(message.context());
            it = byContext.insert(message.context(), ZvList<int>());
        }
        it.value().append(i);
    }
    if (m_options.sortContexts)
        contextOrder.sort();

    for (const ZvString &context : contextOrder) {
        m_out += ZvLatin1String("<context>\n    <name>");
        protectInto(m_out, context);
        m_out += ZvLatin1String("</name>\n");
        for (int position : byContext.value(context)) {
            writeMessage(messages.at(position));
            // The device is the saver's memory (Catalog::save), which keeps
            // only a complete document: pieces may go to it as they are made.
            if (m_out.size() >= drainSize)
                m_out.drainInto(device);
        }
        m_out += ZvLatin1String("</context>\n");
    }
    m_out += ZvLatin1String("</TS>\n");

    if (!m_error.isNull()) {
        m_options.appendError(m_error);
        return false;
    }
    // The device's own failures are the caller's to see; the text is complete.
    m_out.drainInto(device);
    return true;
}

} // namespace

bool loadTs(Catalog &catalog, ZvIODevice &device, ConversionOptions &options)
{
    // A message takes some 150 bytes or more of TS: room for that many.
    constexpr zvint64 BytesPerMessage = 150;
    if (!device.isSequential()) {
        const zvint64 bytes = device.size() - device.pos();
        if (bytes > 0 && bytes / BytesPerMessage < zvint64(INT_MAX) - catalog.messageCount())
            catalog.reserve(catalog.messageCount() + int(bytes / BytesPerMessage));
    }
    TsXmlReader reader(device, options);
    return reader.read(catalog);
}

bool saveTs(const Catalog &catalog, ZvIODevice &device, ConversionOptions &options)
{
    Catalog adopted;
    TsWriter writer(withTablePluralForms(catalog, adopted, options), options);
    return writer.write(device);
}
