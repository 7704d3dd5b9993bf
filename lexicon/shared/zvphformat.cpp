// Phrase books: a small XML glossary of phrases, read into and written from
// a catalog, one message per phrase.
#include "catalog.h"
#include "catalogformats_p.h"
#include "conversionoptions.h"

#include "io/zviodevice.h"
#include "kernel/zvcoreapplication.h"
#include "serialization/zvxmlstreamreader.h"

namespace {

// In the file this character takes the place of lengthVariantSeparator, which the catalog uses in
// memory. The reader and the writer swap the pair in opposite directions, so a change to one swap
// needs the same change to the other.
const ushort writtenVariantSeparator = 0x2762;

// Empty text counts as blank too, since the loop then finds nothing to object to.
bool isBlank(const ZvStringRef &text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (!text.at(i).isSpace())
            return false;
    }
    return true;
}

// The pulling reader; it keeps one field and three texts, so nesting in the
// input costs nothing beyond the stream reader's own bounded stack.
class PhraseBookReader : public ZvXmlStreamReader
{
public:
    // The values double as indexes into the texts array in read(), so a new field needs a larger
    // array as well. Slot 0 stays empty because characters seen under NoField are dropped.
    enum Field { NoField, SourceField, TargetField, DefinitionField };

    explicit PhraseBookReader(ZvIODevice &device) : ZvXmlStreamReader(&device) {}

    // Goes once through the tokens: a start tag chooses the field, characters are added to that
    // field's text, and the end of a phrase turns the collected texts into a message. Elements are
    // known by name alone, at whatever depth they stand. After a parse error the phrases already
    // appended stay in the catalog, so a caller has to heed the false result.
    bool read(Catalog &catalog, ConversionOptions &options)
    {
        Field field = NoField;
        ZvString texts[4];
        while (!atEnd()) {
            switch (readNext()) {
            case TokenElementStart: {
                const ZvStringRef elementName = name();
                if (elementName == ZvLatin1String("source")) {
                    field = SourceField;
                } else if (elementName == ZvLatin1String("target")) {
                    field = TargetField;
                } else if (elementName == ZvLatin1String("definition")) {
                    field = DefinitionField;
                } else {
                    // Any other start tag, a new phrase included, switches collecting off until
                    // the next known field begins.
                    field = NoField;
                    if (elementName == ZvLatin1String("ZVPH")) {
                        const ZvXmlStreamAttributes atts = attributes();
                        catalog.setLanguageCode(atts.value(ZvLatin1String("language")).toString());
                        catalog.setSourceLanguageCode(atts.value(ZvLatin1String("sourcelanguage")).toString());
                    }
                }
                break;
            }
            case TokenCharacters:
                // The field stays set after its end tag, so the line break and indent between
                // </source> and <target> still arrive as source text; the blank test keeps them
                // out. Text is appended, not assigned, because one element's content may come in
                // several pieces.
                if (field != NoField && !isBlank(text()))
                    texts[field].append(text());
                break;
            case TokenElementEnd:
                // Building the message only at the end tag lets the three child elements come in
                // any order, and a missing one simply leaves its text empty.
                if (name() == ZvLatin1String("phrase")) {
                    ZvString target = texts[TargetField];
                    target.replace(ZvChar(writtenVariantSeparator), ZvChar(lengthVariantSeparator));
                    CatalogMessage message;
                    message.setSourceText(texts[SourceField]);
                    message.setTranslations(ZvStringList{ target });
                    message.setComment(texts[DefinitionField]);
                    catalog.append(message);
                    // Without this a phrase that has no definition would inherit the one before
                    // it.
                    for (ZvString &t : texts)
                        t.clear();
                }
                break;
            default:
                break;
            }
        }
        if (error() != ErrorNone) {
            // A cut phrase book is reported, not taken for a whole one.
            const ZvString position = ZvString(ZvLatin1String("at %3:%1:%2"))
                                          .arg(lineNumber())
                                          .arg(columnNumber())
                                          .arg(options.sourceFileName);
            options.appendError(catalogArg2(catalogTr("Parse error %1: %2"), position, errorString()));
            return false;
        }
        return true;
    }
};

// Collects the whole document in m_out and hands it to the device in one go at the end. Neither
// m_out nor m_error is ever reset, so one writer serves one call of write().
class PhraseBookWriter
{
public:
    explicit PhraseBookWriter(ConversionOptions &options) : m_options(options) {}

    // Element text and attribute values; CR as a reference so that it is not
    // read back as LF; what XML 1.0 cannot hold fails the save.
    void escape(const ZvString &text, const CatalogMessage *message, bool attribute)
    {
        // Leaves a fifth of slack for references: a text of 100 units asks for room for 120 more.
        m_out.reserve(m_out.size() + text.size() * 12 / 10);
        for (int i = 0; i < text.size(); ++i) {
            const ushort c = text.at(i).unicode();
            switch (c) {
            // In these cases continue goes on with the next character of the loop, past the
            // validity check and the plain append below; break leads to both.
            case '&':
                m_out += ZvLatin1String("&amp;");
                continue;
            case '<':
                m_out += ZvLatin1String("&lt;");
                continue;
            case '>':
                m_out += ZvLatin1String("&gt;");
                continue;
            case '"':
                m_out += ZvLatin1String("&quot;");
                continue;
            case '\'':
                m_out += ZvLatin1String("&apos;");
                continue;
            case '\r':
                m_out += ZvLatin1String("&#13;");
                continue;
            case '\t':
            case '\n':
                // An XML parser turns a raw tab or line feed inside an attribute value into a
                // space, so there they go out as references. In element text they survive as they
                // are.
                if (attribute) {
                    m_out += c == '\t' ? ZvLatin1String("&#9;") : ZvLatin1String("&#10;");
                    continue;
                }
                break;
            default:
                break;
            }
            // Each half of a surrogate pair is judged by its neighbour: D83D followed by DE00
            // passes both tests, while D83D at the end of the text fails for want of a following
            // unit. CR needs no exception here, having been dealt with in the switch.
            bool bad = c < 0x20 && c != '\t' && c != '\n';
            bad = bad || c == 0xfffe || c == 0xffff;
            if (c >= 0xd800 && c <= 0xdbff)
                bad = bad || i + 1 >= text.size() || text.at(i + 1).unicode() < 0xdc00
                    || text.at(i + 1).unicode() > 0xdfff;
            else if (c >= 0xdc00 && c <= 0xdfff)
                bad = bad || i == 0 || text.at(i - 1).unicode() < 0xd800 || text.at(i - 1).unicode() > 0xdbff;
            if (bad) {
                // Only the first refused character is described; later ones are skipped without a
                // further report. The language codes are escaped with no message, and then the
                // text names the catalog instead.
                if (m_error.isNull()) {
                    const ZvString where = message ? describeMessage(*message) : ZvString(ZvLatin1String("catalog"));
                    m_error = catalogArg2(catalogTr("Character U+%1 cannot be written in XML: %2"),
                                   characterCode(c), where);
                }
                continue;
            }
            m_out += ZvChar(c);
        }
    }

    // Returns false in two cases: a character was refused, which adds an error to the options, or
    // the device took fewer bytes than it was given, which shows in the result alone.
    bool write(const Catalog &catalog, ZvIODevice &device)
    {
        m_out += ZvLatin1String("<!DOCTYPE ZVPH>\n<ZVPH");
        const ZvString language = catalog.languageCode();
        // An empty code and "C" both count as no language, and the attribute is then left out.
        if (!language.isEmpty() && language != ZvLatin1String("C")) {
            m_out += ZvLatin1String(" language=\"");
            escape(language, nullptr, true);
            m_out += ZvChar('"');
        }
        const ZvString sourceLanguage = catalog.sourceLanguageCode();
        if (!sourceLanguage.isEmpty() && sourceLanguage != ZvLatin1String("C")) {
            m_out += ZvLatin1String(" sourcelanguage=\"");
            escape(sourceLanguage, nullptr, true);
            m_out += ZvChar('"');
        }
        m_out += ZvLatin1String(">\n");
        for (int i = 0; i < catalog.messageCount(); ++i) {
            const CatalogMessage &message = catalog.message(i);
            m_out += ZvLatin1String("<phrase>\n    <source>");
            escape(message.sourceText(), &message, false);
            m_out += ZvLatin1String("</source>\n    <target>");
            // Several translations share the one target element: "file" and "files" are written as
            // file@files.
            ZvString target = message.translations().join(ZvChar('@'));
            target.replace(ZvChar(lengthVariantSeparator), ZvChar(writtenVariantSeparator));
            escape(target, &message, false);
            m_out += ZvLatin1String("</target>\n");
            if (!message.commentRef().isEmpty()) {
                m_out += ZvLatin1String("    <definition>");
                escape(message.comment(), &message, false);
                m_out += ZvLatin1String("</definition>\n");
            }
            m_out += ZvLatin1String("</phrase>\n");
        }
        m_out += ZvLatin1String("</ZVPH>\n");
        // This check comes before the device is touched, so a refused catalog writes nothing at
        // all.
        if (!m_error.isNull()) {
            m_options.appendError(m_error);
            return false;
        }
        // The result is compared with the size of the UTF-8 bytes, not of m_out, because
        // characters beyond ASCII take more than one byte.
        const ZvByteArray bytes = m_out.toUtf8();
        return device.write(bytes) == bytes.size();
    }

private:
    ConversionOptions &m_options;
    ZvString m_out;
    ZvString m_error;
};

} // namespace

bool loadZvph(Catalog &catalog, ZvIODevice &device, ConversionOptions &options)
{
    // The reader takes no references from a phrase book, so the catalog is marked as having no
    // locations. This is set before reading and holds even when reading fails.
    catalog.setLocationMode(Catalog::None);
    PhraseBookReader reader(device);
    return reader.read(catalog, options);
}

bool saveZvph(const Catalog &catalog, ZvIODevice &device, ConversionOptions &options)
{
    PhraseBookWriter writer(options);
    return writer.write(catalog, device);
}
