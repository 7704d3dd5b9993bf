// The XLIFF format (1.1 and 1.2 read, 1.2 written), with an extension
// namespace for what XLIFF has no place for: extras and the plural marker
// of an old source.
#include "catalog.h"
#include "catalogformats_p.h"
#include "conversionoptions.h"
#include "xmlparser.h"

#include "io/zviodevice.h"
#include "serialization/zvxmlstreamreader.h"
#include "serialization/zvxmlstreamreader_p.h"
#include "text/zvregexp.h"
#include "tools/zvvector.h"

#include <climits>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Spelled a second time further down as UTF-16 units for the reader, with a static_assert holding
// each pair equal. A change here has to be made there too, or the build stops.
constexpr char xliff11Namespace[] = "urn:oasis:names:tc:xliff:document:1.1";
constexpr char xliff12Namespace[] = "urn:oasis:names:tc:xliff:document:1.2";
constexpr char extensionNamespace[] = "urn:stoneweave:names:ts:document:1.0";
// Marks the group that write() opens around the messages of one non-empty context, with the name
// in resname. The reader recognises the group by this value alone, so a group with another restype
// leaves the context as it was.
const char restypeContext[] = "x-stoneweave-lexicon-context";
const char restypePlurals[] = "x-gettext-plurals";
const char contextMsgctxt[] = "x-gettext-msgctxt";
const char contextOldMsgctxt[] = "x-gettext-previous-msgctxt";
// Stands on an empty target inside an alt-trans that has an old source but no translation left to
// go with it. The reader pushes no Target context for it, so it does not add an empty translation
// to the message.
constexpr char restypeDummy[] = "x-dummy";
constexpr char pluralAttribute[] = "stoneweave:plural";
// The extras under this key and the next hold the plural source and the old plural source. They go
// out as further source elements, not as extension elements, and finalizeMessage() puts them back
// under the same keys.
const char pluralExtra[] = "po-msgid_plural";
const char oldPluralExtra[] = "po-old_msgid_plural";
// The file name given to an obsolete message that has none, so that it still has a file element to
// go in. On reading, a single reference to this name on an untranslatable message is dropped
// again.
const char obsoleteFileName[] = "Obsolete_PO_entries";
// Starts the ids made up for messages without one, as in _msg7. Outside plural groups the reader
// drops ids that begin this way, so a made-up id does not become part of the message.
constexpr char messageIdPrefix[] = "_msg";
// Takes the place of the catalog's own lengthVariantSeparator in a written translation;
// translationBuffer() turns it back. The swap covers translations only, not sources or comments.
constexpr ushort xliffLengthVariantSeparator = 0x2762;

ZvString text(const char *latin1)
{
    return ZvString::fromLatin1(latin1);
}

ZvString replaced(ZvString value, ushort before, ushort after)
{
    value.replace(ZvChar(before), ZvChar(after));
    return value;
}

// Process-wide and never reset: ids stay unique across the saves of a run.
int nextMessageNumber()
{
    static int counter = 0;
    return ++counter;
}

// Numbers the ph elements, which count separately from the messages: the first control character
// of a run gets ph1 even when many messages went before it.
int nextPlaceholderNumber()
{
    static int counter = 0;
    return ++counter;
}

// A high surrogate needs a low one right after it, a low one needs a high one right before it. In
// D83D DE00 neither is alone; D83D at the end of the text, or DE00 at its start, is, and XML has
// no way to hold it.
bool isLoneSurrogate(const ZvString &value, int i)
{
    const ushort c = value.at(i).unicode();
    if (c >= 0xd800 && c <= 0xdbff)
        return i + 1 >= value.size() || !(value.at(i + 1).unicode() >= 0xdc00 && value.at(i + 1).unicode() <= 0xdfff);
    if (c >= 0xdc00 && c <= 0xdfff)
        return i == 0 || !(value.at(i - 1).unicode() >= 0xd800 && value.at(i - 1).unicode() <= 0xdbff);
    return false;
}

// Builds the whole document in m_out and hands it to the device at the end of write(), so a save
// that fails has written nothing. Two kinds of trouble are kept apart: m_unwritable belongs to the
// message in hand and costs that message, m_error belongs to the document and fails the save. The
// catalog and the options are held by reference and have to outlive the writer.
class XliffWriter
{
public:
    XliffWriter(const Catalog &catalog, ConversionOptions &options) : m_catalog(catalog), m_options(options) {}

    bool write(ZvIODevice &device);

private:
    // Element content and attribute values; with placeholders, four control
    // characters become "ph" elements. What XML cannot hold fails the save.
    // Appended to out: no text of its own per call on the hot path.
    // Inside attribute values tab, line feed and carriage return go out as
    // character references: a reader turns the raw ones into blanks.
    void protectInto(ZvString &out, const ZvString &value, bool makePhs, const CatalogMessage *message,
                     bool attribute = false);
    void protect(const ZvString &value, bool makePhs, const CatalogMessage *message)
    {
        protectInto(m_out, value, makePhs, message);
    }
    void protectAttribute(const ZvString &value, const CatalogMessage *message)
    {
        protectInto(m_out, value, false, message, true);
    }
    void indent(int level) { m_out += ZvString(2 * level, ZvChar(' ')); }
    void writeExtras(const ZvStringHash &extras, int level, const CatalogMessage *message);
    void writeLocations(const CatalogMessage &message, int level);
    void writeComments(const CatalogMessage &message, int level);
    void writeTransUnits(const CatalogMessage &message, int level);
    void writePluralGroup(const CatalogMessage &message, int level);
    void writeTarget(const ZvString &target, const ZvString &attributes, const CatalogMessage &message);
    // Keeps the first error and lets the writing go on; write() looks at m_error once the text is
    // complete. Later errors are not reported.
    void fail(const ZvString &error)
    {
        if (m_error.isNull())
            m_error = error;
    }
    // Whether a text of the message could not be written; then the warning
    // that it is left out, and the next message starts clean.
    bool leftOut(const CatalogMessage &message)
    {
        if (m_unwritable < 0)
            return false;
        m_options.appendError(leftOutWarning(
            "Warning: the character U+%1 cannot be written in XML: %2 is left out of %3", ushort(m_unwritable), message,
            m_options));
        m_unwritable = -1;
        return true;
    }

    const Catalog &m_catalog;
    ConversionOptions &m_options;
    ZvString m_out;
    ZvString m_error;
    ZvRegExp m_drop;
    ZvReferenceNames m_referenceNames{ m_options };
    // An int rather than a ushort, so that -1 can mean none while every unit, U+0000 included, can
    // still be recorded.
    int m_unwritable = -1; // the first character of the current message that XML cannot hold
};

// Characters that go out as they are, apart from tab, line feed and
// carriage return: most of every text.
bool isPlainXmlCharacter(ushort c)
{
    return c >= 0x20 && c != '"' && c != '&' && c != '\'' && c != '<' && c != '>' && c < 0xd800;
}

// Whether some unit of the text is a control character or at or above the
// surrogates: only those can be what XML cannot hold.
bool mayNeedReference(const ZvString &value)
{
    const ZvChar *units = value.constData();
    for (int i = 0; i < value.size(); ++i) {
        if (units[i].unicode() < 0x20 || units[i].unicode() >= 0xd800)
            return true;
    }
    return false;
}

void XliffWriter::protectInto(ZvString &result, const ZvString &value, bool makePhs, const CatalogMessage *message,
                              bool attribute)
{
    // Each round either copies a whole run of plain characters or deals with one special unit. In
    // "ab<c" the first round appends "ab" and the second writes &lt; for the bracket, then the
    // last one copies "c".
    const ZvChar *units = value.constData();
    for (int i = 0; i < value.size(); ++i) {
        int plain = i;
        while (plain < value.size() && isPlainXmlCharacter(units[plain].unicode()))
            ++plain;
        if (plain > i) {
            result.append(units + i, plain - i);
            // One short of the end of the run, because the loop's own increment adds the missing
            // step.
            i = plain - 1;
            continue;
        }
        const ushort c = value.at(i).unicode();
        switch (c) {
        case '"':
            result += ZvLatin1String("&quot;");
            continue;
        case '&':
            result += ZvLatin1String("&amp;");
            continue;
        case '\'':
            result += ZvLatin1String("&apos;");
            continue;
        case '<':
            result += ZvLatin1String("&lt;");
            continue;
        case '>':
            result += ZvLatin1String("&gt;");
            continue;
        default:
            break;
        }
        // Has to come before the test for tab and line feed below, which would let them through
        // raw. A tab in an attribute becomes &#9; here.
        if (attribute && (c == '\t' || c == '\n' || c == '\r')) {
            result += ZvLatin1String("&#");
            result += ZvString::number(int(c));
            result += ZvChar(';');
            continue;
        }
        // A carriage return written as it is would come back as a line
        // feed, or not at all: XML ends lines with line feeds only.
        if (c == '\r') {
            result += ZvLatin1String("&#xD;");
            continue;
        }
        // Units from U+D800 up are not plain to the fast path and arrive here one at a time:
        // paired surrogates and characters such as U+E000 are copied, while U+FFFE, U+FFFF and
        // lone surrogates fall through to the error handling.
        if (c == '\t' || c == '\n'
            || (c >= 0x20 && c != 0xfffe && c != 0xffff && !isLoneSurrogate(value, i))) {
            result += ZvChar(c);
            continue;
        }
        const char *name = nullptr;
        const char *letter = nullptr;
        switch (c) {
        case 0x07: name = "bel"; letter = "a"; break;
        case 0x08: name = "bs"; letter = "b"; break;
        case 0x0b: name = "vt"; letter = "v"; break;
        case 0x0c: name = "ff"; letter = "f"; break;
        default: break;
        }
        // A 0x07 becomes a ph element with ctype x-ch-bel and the two characters \a as its
        // content, which characters() folds back into one unit. Without makePhs, as in attributes,
        // the same unit counts as unwritable.
        if (makePhs && name) {
            result += ZvString(ZvLatin1String("<ph id=\"ph%1\" ctype=\"x-ch-%2\">\\%3</ph>"))
                          .arg(nextPlaceholderNumber())
                          .arg(text(name))
                          .arg(text(letter));
            continue;
        }
        // A character reference to a control character is no XML either:
        // the message is left out, or the catalog's own text fails the save.
        if (message) {
            // Only the first such character is kept for the warning. The unit itself is not
            // appended and the loop goes on; the caller finds out through leftOut().
            if (m_unwritable < 0)
                m_unwritable = c;
        } else {
            fail(catalogArg2(catalogTr("Character U+%1 cannot be written in XML: %2"), characterCode(c),
                             text("catalog")));
        }
    }
}

void XliffWriter::writeExtras(const ZvStringHash &extras, int level, const CatalogMessage *message)
{
    for (auto it = extras.cbegin(); it != extras.cend(); ++it) {
        const ZvString &key = it.key();
        // m_drop is set at the start of write(), before any extras are written. Besides the tags
        // the options name, it covers both plural keys, whose texts writeTransUnits() writes as
        // sources.
        if (m_drop.exactMatch(key))
            continue;
        // The key becomes an element name, which cannot be escaped the way content can. A key that
        // is no NCName, such as one with a blank in it, therefore fails the save, even when it
        // belongs to a single message.
        if (!ZvXmlChars::isNcName(ZvStringRef(&key))) {
            fail(catalogTr("Extra key '%1' cannot be written in XML").arg(key));
            continue;
        }
        indent(level);
        m_out += ZvLatin1String("<stoneweave:");
        m_out += key;
        m_out += ZvChar('>');
        protect(it.value(), true, message);
        m_out += ZvLatin1String("</stoneweave:");
        m_out += key;
        m_out += ZvLatin1String(">\n");
    }
}

void XliffWriter::writeLocations(const CatalogMessage &message, int level)
{
    // The first location names no source file: the reader fills in the original attribute of the
    // enclosing file element. Callers come here only when the line number is not -1.
    indent(level);
    m_out += ZvLatin1String("<context-group purpose=\"location\"><context context-type=\"linenumber\">");
    m_out += ZvString::number(message.lineNumber());
    m_out += ZvLatin1String("</context></context-group>\n");
    for (const CatalogMessage::Reference &reference : message.extraReferences()) {
        indent(level);
        m_out += ZvLatin1String("<context-group purpose=\"location\">");
        // A further reference in the message's own file leaves the name out as well, for the same
        // reason. Only a reference to another file needs the sourcefile context.
        if (reference.fileName != message.fileNameRef()) {
            m_out += ZvLatin1String("<context context-type=\"sourcefile\">");
            protect(m_referenceNames.nameOf(reference.fileName), false, &message);
            m_out += ZvLatin1String("</context>");
        }
        m_out += ZvLatin1String("<context context-type=\"linenumber\">");
        m_out += ZvString::number(reference.lineNumber);
        m_out += ZvLatin1String("</context></context-group>\n");
    }
}

void XliffWriter::writeComments(const CatalogMessage &message, int level)
{
    // The comment and the old comment, each with the context-type the reader knows it by. They go
    // out without placeholders, so a control character such as 0x07 here leaves the message out,
    // while in the notes below it becomes a ph element.
    const struct
    {
        ZvString value;
        const char *type;
    } contexts[] = { { message.comment(), contextMsgctxt }, { message.oldComment(), contextOldMsgctxt } };
    for (const auto &context : contexts) {
        if (context.value.isEmpty())
            continue;
        indent(level);
        m_out += ZvLatin1String("<context-group><context context-type=\"");
        m_out += ZvLatin1String(context.type);
        m_out += ZvLatin1String("\">");
        protect(context.value, false, &message);
        m_out += ZvLatin1String("</context></context-group>\n");
    }
    writeExtras(message.extras(), level, &message);
    if (!message.extraComment().isEmpty()) {
        indent(level);
        // The reader needs both attributes to take a note for the developer's. Any other note it
        // takes for the translator's.
        m_out += ZvLatin1String("<note annotates=\"source\" from=\"developer\">");
        protect(message.extraComment(), true, &message);
        m_out += ZvLatin1String("</note>\n");
    }
    if (!message.translatorComment().isEmpty()) {
        indent(level);
        m_out += ZvLatin1String("<note from=\"translator\">");
        protect(message.translatorComment(), true, &message);
        m_out += ZvLatin1String("</note>\n");
    }
}

// Writes no indentation, which is left to the caller. The attributes go out as they stand, so they
// have to begin with a blank and be valid XML already.
void XliffWriter::writeTarget(const ZvString &target, const ZvString &attributes, const CatalogMessage &message)
{
    m_out += ZvLatin1String("<target xml:space=\"preserve\"");
    m_out += attributes;
    m_out += ZvChar('>');
    protect(target, true, &message);
    m_out += ZvLatin1String("</target>\n");
}

void XliffWriter::writeTransUnits(const CatalogMessage &message, int level)
{
    // Fixed before the loop, so that the units of one plural message share an id and differ only
    // in the index: _msg7[0], _msg7[1].
    const ZvString unitId = !message.idRef().isEmpty()
                                ? message.id()
                                : text(messageIdPrefix) + ZvString::number(nextMessageNumber());
    ZvStringList sources;
    sources.append(message.sourceText());
    if (message.hasExtra(text(pluralExtra)))
        sources.append(message.extra(text(pluralExtra)));
    ZvStringList oldSources;
    if (!message.oldSourceText().isEmpty())
        oldSources.append(message.oldSourceText());
    // The reader tells the old plural source by its position, second after the old singular. With
    // no old singular and two sources, an empty text holds the first place and the old plural
    // lands in the second unit. With one source there is no second unit to show this, so the
    // alt-trans source carries the plural attribute instead, and the reader puts the empty text in
    // by itself.
    ZvString pluralMarker;
    if (message.hasExtra(text(oldPluralExtra))) {
        if (oldSources.isEmpty()) {
            if (sources.size() == 2)
                oldSources.append(ZvString(ZvLatin1String("")));
            else
                {
                pluralMarker = text(" ");
                pluralMarker += ZvLatin1String(pluralAttribute);
                pluralMarker += ZvLatin1String("=\"yes\"");
            }
        }
        oldSources.append(message.extra(text(oldPluralExtra)));
    }
    const int translationCount = message.translationCount();
    const bool plural = message.isPlural();

    int sourceAt = 0;
    int oldSourceAt = 0;
    int translationAt = 0;
    ZvString currentSource(ZvLatin1String(""));
    int k = 0;
    // One unit per round until sources, old sources and translations have all run out. With a
    // singular and a plural source and three translations t0, t1 and t2, the units pair singular
    // with t0, plural with t1 and plural again with t2, since currentSource keeps its last value.
    // A message with nothing but a source still gets its one unit.
    do {
        ZvString unitAttributes;
        ZvString targetAttributes;
        // The reader gets the type back from two attributes: approved alone is Finished, neither
        // is Unfinished, translate="no" with approved is Vanished and without it Obsolete. For a
        // plural message translate="no" stands on the group instead. The state attribute is for
        // other tools; the reader does not look at it.
        switch (message.type()) {
        case CatalogMessage::Finished:
            unitAttributes = text(" approved=\"yes\"");
            break;
        case CatalogMessage::Vanished:
            unitAttributes = text(plural ? " approved=\"yes\"" : " translate=\"no\" approved=\"yes\"");
            break;
        case CatalogMessage::Obsolete:
            if (!plural)
                unitAttributes = text(" translate=\"no\"");
            break;
        case CatalogMessage::Unfinished:
            // translationAt has not moved on yet, so this looks at the translation this very unit
            // is about to write.
            if (translationAt < translationCount && !message.translationAt(translationAt).isEmpty())
                targetAttributes = text(" state=\"needs-review-translation\"");
            break;
        }
        indent(level);
        m_out += ZvLatin1String("<trans-unit id=\"");
        protectAttribute(unitId, &message);
        if (plural) {
            m_out += ZvChar('[');
            m_out += ZvString::number(k++);
            m_out += ZvChar(']');
        }
        m_out += ZvChar('"');
        m_out += unitAttributes;
        m_out += ZvLatin1String(">\n");

        if (sourceAt < sources.size())
            currentSource = sources.at(sourceAt++);
        indent(level + 1);
        m_out += ZvLatin1String("<source xml:space=\"preserve\">");
        protect(currentSource, true, &message);
        m_out += ZvLatin1String("</source>\n");

        bool hasTarget = false;
        ZvString target;
        if (translationAt < translationCount) {
            target = replaced(message.translationAt(translationAt++), lengthVariantSeparator, xliffLengthVariantSeparator);
            hasTarget = true;
        }
        // Without an old source left, the target is a direct child of the unit. With one, the
        // target moves into the alt-trans beside it, where the reader collects it just the same.
        // An empty old source only holds a place and gives a plain target.
        if (oldSourceAt >= oldSources.size()) {
            if (hasTarget) {
                indent(level + 1);
                writeTarget(target, targetAttributes, message);
            }
        } else {
            do {
                const ZvString &oldSource = oldSources.at(oldSourceAt);
                if (!oldSource.isEmpty()) {
                    indent(level + 1);
                    m_out += ZvLatin1String("<alt-trans>\n");
                    indent(level + 2);
                    m_out += ZvLatin1String("<source xml:space=\"preserve\"");
                    m_out += pluralMarker;
                    m_out += ZvChar('>');
                    protect(oldSource, true, &message);
                    m_out += ZvLatin1String("</source>\n");
                    indent(level + 2);
                    if (hasTarget) {
                        writeTarget(target, targetAttributes, message);
                    } else {
                        m_out += ZvLatin1String("<target restype=\"");
                        m_out += ZvLatin1String(restypeDummy);
                        m_out += ZvLatin1String("\"/>\n");
                    }
                    indent(level + 1);
                    m_out += ZvLatin1String("</alt-trans>\n");
                } else if (hasTarget) {
                    indent(level + 1);
                    writeTarget(target, targetAttributes, message);
                }
                ++oldSourceAt;
                // The translation has been written with the first old source; any further
                // alt-trans in this unit gets the dummy target. The inner loop goes on only when
                // no source is left to open another unit, otherwise the next old source waits for
                // the next unit.
                hasTarget = false;
            } while (sourceAt >= sources.size() && oldSourceAt < oldSources.size());
        }
        // In a plural message the group carries locations and comments once for all forms, written
        // by writePluralGroup().
        if (!plural) {
            if (message.lineNumber() != -1 && m_catalog.locationMode() != Catalog::None)
                writeLocations(message, level + 1);
            writeComments(message, level + 1);
        }
        indent(level);
        m_out += ZvLatin1String("</trans-unit>\n");
    } while (sourceAt < sources.size() || oldSourceAt < oldSources.size() || translationAt < translationCount);
}

// Wraps the units of one message in a group, which is what tells the reader to gather them into a
// single plural message. Id, translate flag, locations and comments stand on the group, since the
// reader takes the id of a plural message from here and not from the units.
void XliffWriter::writePluralGroup(const CatalogMessage &message, int level)
{
    indent(level);
    m_out += ZvLatin1String("<group restype=\"");
    m_out += ZvLatin1String(restypePlurals);
    m_out += ZvChar('"');
    // No id is made up for the group. The reader can thus take whatever it finds here as the
    // message's own, without looking for the generated prefix.
    if (!message.idRef().isEmpty()) {
        m_out += ZvLatin1String(" id=\"");
        protectAttribute(message.id(), &message);
        m_out += ZvChar('"');
    }
    if (message.type() == CatalogMessage::Vanished || message.type() == CatalogMessage::Obsolete)
        m_out += ZvLatin1String(" translate=\"no\"");
    m_out += ZvLatin1String(">\n");
    if (message.lineNumber() != -1 && m_catalog.locationMode() != Catalog::None)
        writeLocations(message, level + 1);
    writeComments(message, level + 1);
    writeTransUnits(message, level + 1);
    indent(level);
    m_out += ZvLatin1String("</group>\n");
}

// At most the last four characters are looked at for the full stop.
const char *dataType(const ZvString &fileName)
{
    // Long enough for the longest suffix in the tables with its full stop. "main.cpp" gives ".cpp"
    // and so cpp, "main.c" gives "in.c" and so c, while "page.html" leaves "html" without a full
    // stop and is plaintext.
    const ZvString tail = fileName.right(4);
    const int dot = tail.lastIndexOf(ZvChar('.'));
    if (dot < 0)
        return "plaintext";
    const ZvString suffix = tail.mid(dot + 1);
    for (const char *c : { "c", "h", "cc", "ch", "hh" }) {
        if (suffix == ZvLatin1String(c))
            return "c";
    }
    if (suffix == ZvLatin1String("ui"))
        return "x-stoneweave-formcraft-ui";
    for (const char *cpp : { "c++", "cpp", "cxx", "h++", "hpp", "hxx" }) {
        if (suffix == ZvLatin1String(cpp))
            return "cpp";
    }
    return "plaintext";
}

bool XliffWriter::write(ZvIODevice &device)
{
    ZvStringList dropTags = m_options.dropTags;
    // Matches po-msgid_plural and po-old_msgid_plural alike. Joined with the user's tags into one
    // alternation, which writeExtras() matches against the whole key.
    dropTags.append(text("po-(old_)?msgid_plural"));
    m_drop = ZvRegExp(dropTags.join(ZvChar('|')));

    // Files in the order of their first message, contexts likewise within a
    // file, messages in catalog order within a context.
    const ZvList<CatalogMessage> messages = m_catalog.messages();
    // The hashes have no order of their own, so the two lists remember when each file and context
    // was first seen. The innermost lists hold positions in messages, which is not changed after
    // this.
    ZvStringList fileOrder;
    ZvHash<ZvString, ZvStringList> contextOrder;
    ZvHash<ZvString, ZvHash<ZvString, ZvList<int>>> byFileAndContext;
    // The file names as TS writes them: none at all, or relative to the
    // catalog's directory.
    const bool writeReferences = m_catalog.locationMode() != Catalog::None;
    for (int i = 0; i < messages.size(); ++i) {
        const CatalogMessage &message = messages.at(i);
        // With locations switched off, every message has an empty file name here and shares one
        // file element, apart from obsolete ones, which get the name reserved for them.
        ZvString fileName
            = writeReferences && !message.fileNameRef().isEmpty() ? m_referenceNames.nameOf(message.fileName()) : ZvString();
        if (message.type() == CatalogMessage::Obsolete && fileName.isEmpty())
            fileName = text(obsoleteFileName);
        // The file and the context are attributes of the elements around
        // it: tried where they hold a unit that may not go out as it is.
        for (const ZvString *name : { static_cast<const ZvString *>(&fileName), &message.contextRef() }) {
            if (mayNeedReference(*name)) {
                // The escaped text is thrown away. The call is made for its side effect of setting
                // m_unwritable, which leftOut() then turns into a warning.
                ZvString probe;
                protectInto(probe, *name, false, &message, true);
            }
        }
        // Skipping the message before its file and context are listed is what allows those names
        // to be written later without a message: a bad character there would fail the save instead
        // of costing one message.
        if (leftOut(message))
            continue;
        if (!byFileAndContext.contains(fileName)) {
            fileOrder.append(fileName);
            byFileAndContext.insert(fileName, ZvHash<ZvString, ZvList<int>>());
        }
        ZvHash<ZvString, ZvList<int>> &contexts = byFileAndContext[fileName];
        if (!contexts.contains(message.context())) {
            contextOrder[fileName].append(message.context());
            contexts.insert(message.context(), ZvList<int>());
        }
        contexts[message.context()].append(i);
    }

    m_out += ZvLatin1String("<?xml version=\"1.0\"");
    m_out += ZvLatin1String(" encoding=\"utf-8\"?>\n");
    m_out += ZvLatin1String("<xliff version=\"1.2\" xmlns=\"");
    m_out += ZvLatin1String(xliff12Namespace);
    m_out += ZvLatin1String("\" xmlns:stoneweave=\"");
    m_out += ZvLatin1String(extensionNamespace);
    m_out += ZvLatin1String("\">\n");
    writeExtras(m_catalog.extras(), 1, nullptr);

    // An unset source language and "C" both go out as en, and the reader turns en back into an
    // empty code. Other codes only swap the separator, so en_US is written as en-US.
    ZvString sourceLanguage = m_catalog.sourceLanguageCode();
    if (sourceLanguage.isEmpty() || sourceLanguage == ZvLatin1String("C"))
        sourceLanguage = text("en");
    else
        sourceLanguage.replace(ZvChar('_'), ZvChar('-'));
    ZvString targetLanguage = m_catalog.languageCode();
    targetLanguage.replace(ZvChar('_'), ZvChar('-'));
    // Escaped once and reused for every file element. The codes belong to no message, so a
    // character XML cannot hold fails the save.
    ZvString sourceAttribute;
    protectInto(sourceAttribute, sourceLanguage, false, nullptr, true);
    ZvString targetAttribute;
    protectInto(targetAttribute, targetLanguage, false, nullptr, true);

    for (const ZvString &fileName : fileOrder) {
        indent(1);
        m_out += ZvLatin1String("<file original=\"");
        protectAttribute(fileName, nullptr);
        m_out += ZvLatin1String("\" datatype=\"");
        m_out += ZvLatin1String(dataType(fileName));
        m_out += ZvLatin1String("\" source-language=\"");
        m_out += sourceAttribute;
        m_out += ZvLatin1String("\" target-language=\"");
        m_out += targetAttribute;
        m_out += ZvLatin1String("\"><body>\n");
        const ZvHash<ZvString, ZvList<int>> &contexts = byFileAndContext[fileName];
        for (const ZvString &context : contextOrder.value(fileName)) {
            int level = 2;
            if (!context.isEmpty()) {
                indent(2);
                m_out += ZvLatin1String("<group restype=\"");
                m_out += ZvLatin1String(restypeContext);
                // The name as plain text: an element inside an attribute is no XML.
                m_out += ZvLatin1String("\" resname=\"");
                protectAttribute(context, nullptr);
                m_out += ZvLatin1String("\">\n");
                level = 3;
            }
            for (int position : contexts.value(context)) {
                const CatalogMessage &message = messages.at(position);
                // Remembers where the message begins. Whether it can be written is known only
                // after all its texts have been through protectInto(), and by then half of it may
                // be in m_out; cutting back to this point removes it whole.
                const int start = m_out.size();
                if (message.isPlural())
                    writePluralGroup(message, level);
                else
                    writeTransUnits(message, level);
                if (leftOut(message))
                    m_out.truncate(start);
            }
            if (!context.isEmpty()) {
                indent(2);
                m_out += ZvLatin1String("</group>\n");
            }
        }
        indent(1);
        m_out += ZvLatin1String("</body></file>\n");
    }
    m_out += ZvLatin1String("</xliff>\n");

    // Left to the end, since any of the steps above may have set the error. Nothing has gone to
    // the device yet.
    if (!m_error.isNull()) {
        m_options.appendError(m_error);
        return false;
    }
    device.write(m_out.toUtf8());
    return true;
}

// ---- reading ----

enum XliffElementKind {
    Xliff,
    OtherGroup,
    TransUnit,
    LocationGroup,
    OtherContextGroup,
    SourceFileContext,
    LineNumberContext,
    CommentContext,
    OldCommentContext,
    Placeholder,
    DeveloperNote,
    TranslatorNote,
    ContextGroup,
    Target,
    PluralGroup,
    AltTrans,
};

// The elements the reader acts on, told apart by their local name once.
enum class ZvXliffName : unsigned char {
    Other,
    Xliff,
    File,
    Group,
    TransUnit,
    AltTrans,
    Source,
    Target,
    ContextGroup,
    Context,
    Note,
    Ph
};

// The units of name against a spelling of the same length, compared as
// bytes: these names and the namespaces are looked at for every tag.
static_assert(sizeof(ZvChar) == sizeof(char16_t), "units compared as bytes");

template <size_t N>
bool zvSpelledAs(const ZvStringRef &name, const char16_t (&spelling)[N])
{
    // Does not check the length: the caller makes sure that name has at least N - 1 units, or the
    // comparison runs past its end. N counts the closing zero, so u"ph" has N = 3 and compares 2
    // units, or 4 bytes.
    return std::memcmp(name.unicode(), spelling, (N - 1) * sizeof(char16_t)) == 0;
}

// The whole of text is the spelling: what the attribute values are compared
// against, without a call per comparison.
template <size_t N>
bool zvIsExactly(const ZvStringRef &text, const char16_t (&spelling)[N])
{
    return text.size() == int(N - 1) && zvSpelledAs(text, spelling);
}

template <size_t N>
bool zvStartsWith(const ZvStringRef &text, const char16_t (&spelling)[N])
{
    // A missing attribute gives a null reference of size 0, which fails the length test before its
    // units are touched.
    return text.size() >= int(N - 1) && zvSpelledAs(text, spelling);
}

// The value of the first attribute of that qualified name, a null reference
// when there is none; looked at in place, lengths first.
template <size_t N>
ZvStringRef zvAttribute(const ZvXmlStreamAttributes &atts, const char16_t (&name)[N])
{
    for (const ZvXmlStreamAttribute &a : atts) {
        if (zvIsExactly(a.qualifiedName(), name))
            return a.value();
    }
    return ZvStringRef();
}

// The namespaces and the texts the reader looks for in attributes, as units
// to be compared in place, checked against the texts the writer writes.
template <size_t N>
constexpr bool zvSameSpelling(const char (&latin1)[N], const char16_t (&units)[N])
{
    // Both arrays have the same N, so spellings of different length do not even compile. The loop
    // is left to find a differing character, closing zero included.
    for (size_t i = 0; i < N; ++i) {
        if (char16_t(latin1[i]) != units[i])
            return false;
    }
    return true;
}

constexpr char16_t xliff11NamespaceUnits[] = u"urn:oasis:names:tc:xliff:document:1.1";
constexpr char16_t xliff12NamespaceUnits[] = u"urn:oasis:names:tc:xliff:document:1.2";
constexpr char16_t extensionNamespaceUnits[] = u"urn:stoneweave:names:ts:document:1.0";
static_assert(zvSameSpelling(xliff11Namespace, xliff11NamespaceUnits), "the XLIFF 1.1 namespace differs");
static_assert(zvSameSpelling(xliff12Namespace, xliff12NamespaceUnits), "the XLIFF 1.2 namespace differs");
static_assert(zvSameSpelling(extensionNamespace, extensionNamespaceUnits), "the extension namespace differs");
constexpr char16_t restypeDummyUnits[] = u"x-dummy";
constexpr char16_t pluralAttributeUnits[] = u"stoneweave:plural";
constexpr char16_t messageIdPrefixUnits[] = u"_msg";
static_assert(zvSameSpelling(restypeDummy, restypeDummyUnits), "the dummy target's type differs");
static_assert(zvSameSpelling(pluralAttribute, pluralAttributeUnits), "the plural attribute differs");
static_assert(zvSameSpelling(messageIdPrefix, messageIdPrefixUnits), "the generated id's prefix differs");

ZvXliffName zvXliffName(const ZvStringRef &name)
{
    // The length picks the candidates and at the same time gives zvSpelledAs() the guarantee it
    // needs. A new name goes under the case for its own length, a six-letter one beside source and
    // target. The comparison is exact, so "Source" is Other.
    switch (name.size()) {
    case 2:
        return zvSpelledAs(name, u"ph") ? ZvXliffName::Ph : ZvXliffName::Other;
    case 4:
        return zvSpelledAs(name, u"file") ? ZvXliffName::File
            : zvSpelledAs(name, u"note")  ? ZvXliffName::Note
                                          : ZvXliffName::Other;
    case 5:
        return zvSpelledAs(name, u"xliff") ? ZvXliffName::Xliff
            : zvSpelledAs(name, u"group")  ? ZvXliffName::Group
                                           : ZvXliffName::Other;
    case 6:
        return zvSpelledAs(name, u"source") ? ZvXliffName::Source
            : zvSpelledAs(name, u"target")  ? ZvXliffName::Target
                                            : ZvXliffName::Other;
    case 7:
        return zvSpelledAs(name, u"context") ? ZvXliffName::Context : ZvXliffName::Other;
    case 9:
        return zvSpelledAs(name, u"alt-trans") ? ZvXliffName::AltTrans : ZvXliffName::Other;
    case 10:
        return zvSpelledAs(name, u"trans-unit") ? ZvXliffName::TransUnit : ZvXliffName::Other;
    case 13:
        return zvSpelledAs(name, u"context-group") ? ZvXliffName::ContextGroup : ZvXliffName::Other;
    default:
        return ZvXliffName::Other;
    }
}

// The texts of a message's source elements (or of its old ones), of which
// only the first two are read: kept without a list, so that each message does
// not allocate one.
class ZvLeadingTexts
{
public:
    // A swap with the cleared slot: no call, and nothing to let go.
    void append(ZvString &&text)
    {
        // Texts after the second are counted but not kept: with three plural forms size() is 3,
        // and at(1) is still the second source.
        if (m_count < 2)
            m_texts[m_count].swap(text);
        ++m_count;
    }
    bool isEmpty() const { return m_count == 0; }
    int size() const { return m_count; }
    const ZvString &first() const { return m_texts[0]; }
    ZvString &first() { return m_texts[0]; }
    const ZvString &at(int i) const { return m_texts[i]; }   // i is 0 or 1
    // Empties the slots as well as the count. append() swaps, so a text left in a slot would
    // otherwise wait there until the next append.
    void clear()
    {
        m_texts[0].clear();
        m_texts[1].clear();
        m_count = 0;
    }

private:
    ZvString m_texts[2];
    int m_count = 0;
};

// A message's translations in reading order: the first (the common case, and
// most often the only one) as a text, any others in a list.
class ZvTranslationTexts
{
public:
    void append(ZvString &&text)
    {
        // The count before the increment decides the place, so the first text goes to m_first and
        // later ones to m_more. Empty translations count as well, which keeps the plural forms at
        // their positions.
        if (m_count++ == 0)
            m_first.swap(text);
        else
            m_more.append(text);
    }
    // Hands them to the message and starts over.
    void moveInto(CatalogMessage &message)
    {
        // With no translation read, nothing is set and the message keeps what it was created with.
        // With two or more, the first text and the list are joined again in reading order.
        if (m_count == 1) {
            message.setTranslation(std::move(m_first));
            // The text has been moved from, so it is cleared explicitly rather than relied on to
            // be empty for the next message.
            m_first.clear();
        } else if (m_count > 1) {
            ZvStringList all;
            all.reserve(m_count);
            all.append(m_first);
            all.append(m_more);
            message.setTranslations(all);
            m_first.clear();
            m_more.clear();
        }
        m_count = 0;
    }

private:
    ZvString m_first;
    ZvStringList m_more;
    int m_count = 0;
};

// Collects the parts of a message in its fields while elements open and close, and has
// finalizeMessage() turn them into a catalog entry at the end of a trans-unit or, for plurals, of
// the group. m_contextStack says what the current text belongs to; m_openElements remembers each
// tag so that its end is matched without looking at the name again. Holds references to the
// catalog, the options and the reader.
class XLIFFHandler : public XmlParser
{
public:
    XLIFFHandler(Catalog &catalog, ConversionOptions &options, ZvXmlStreamReader &reader)
        : XmlParser(reader, true),
          m_catalog(catalog),
          m_options(options)
    {
    }

protected:
    // A start tag's qualified name is not used, nor an end tag's names but
    // for an extension element's: not asked of the reader.
    bool startElementEvent() override
    {
        return elementStarts(reader.namespaceUri(), reader.name(), reader.attributes());
    }
    bool endElementEvent() override;
    bool characters(const ZvStringRef &text) override;
    bool endDocument() override;
    bool fatalError(zvint64 line, zvint64 column, const ZvString &message) override;

private:
    enum NamespaceKind : unsigned char { BadNamespace, XliffNamespace, ExtensionNamespace };
    static NamespaceKind namespaceKind(const ZvStringRef &namespaceUri)
    {
        // Both versions of XLIFF are treated alike from here on. An element in any other
        // namespace, or in none, is BadNamespace and ends the parse.
        if (zvIsExactly(namespaceUri, xliff12NamespaceUnits) || zvIsExactly(namespaceUri, xliff11NamespaceUnits))
            return XliffNamespace;
        return zvIsExactly(namespaceUri, extensionNamespaceUnits) ? ExtensionNamespace : BadNamespace;
    }
    // Contexts are pushed and popped through this pair alone, which keeps m_openContexts in step
    // with the stack.
    void pushContext(XliffElementKind kind)
    {
        m_contextStack.push_back(kind);
        ++m_openContexts[kind];
    }
    bool popContext(XliffElementKind kind)
    {
        // Pops only when the top is of that kind, and says whether it did. End tags rely on this:
        // one whose start tag pushed nothing, such as a dummy target or an unknown context type,
        // finds no match, and its text is dropped.
        if (hasContext(kind)) {
            m_contextStack.pop_back();
            --m_openContexts[kind];
            return true;
        }
        return false;
    }
    // The top of the stack, -1 when empty.
    int currentContext() const { return m_contextStack.empty() ? -1 : m_contextStack.back(); }
    bool hasContext(XliffElementKind kind) const { return currentContext() == kind; }
    // Counted as they are pushed and popped, so no walk of the stack.
    bool hasContextAnywhere(XliffElementKind kind) const { return m_openContexts[kind] != 0; }
    bool elementStarts(const ZvStringRef &namespaceUri, const ZvStringRef &localName,
                       const ZvXmlStreamAttributes &atts);
    void startTransUnit(const ZvXmlStreamAttributes &atts);
    bool finalizeMessage(bool isPlural);

    Catalog &m_catalog;
    ConversionOptions &m_options;
    ZvString m_language;
    ZvString m_sourceLanguage;
    // Set by a context group and cleared at its end, not by finalizeMessage(), as all messages in
    // the group share it.
    ZvString m_context;
    ZvString m_id;
    ZvLeadingTexts m_sources;
    ZvLeadingTexts m_oldSources;
    ZvString m_comment;
    ZvString m_oldComment;
    ZvString m_extraComment;
    ZvString m_translatorComment;
    // Both flags start out true and can only be turned off while a message is read. One unit of a
    // plural group that is not approved therefore makes the whole message unapproved.
    bool m_translate = true;
    bool m_approved = true;
    bool m_isPlural = false;
    // Whether the current trans-unit has had a source inside an alt-trans. Reset at each
    // trans-unit, not at each message, because the end of every unit has to decide about its own
    // old source.
    bool m_hadAlt = false;
    ZvTranslationTexts m_translations;
    ZvString m_fileName;
    int m_lineNumber = -1;
    // Holds the file named inside the current location group. While it is empty the location
    // belongs to m_fileName, the file element's own name.
    ZvString m_sourceFileName;
    CatalogMessage::References m_refs;
    ZvStringHash m_extra;
    // The text since the last start tag, gathered in a block of the handler's
    // own that is never shared and keeps its room: the white space between
    // tags costs no allocation, and only a text that is kept is copied out, at
    // its size (see buffer()). A start tag clears it; until something is
    // appended it reads as the null text, as a cleared text would.
    std::vector<char16_t> m_scratch;
    // Tells no text from an empty one. finalizeMessage() leaves out the setters for null texts, so
    // this difference reaches the message.
    bool m_bufferNull = true;
    void clearBuffer()
    {
        m_scratch.clear();
        m_bufferNull = true;
    }
    ZvString buffer() const;
    // The same, with the length-variant separator of XLIFF turned into ours.
    ZvString translationBuffer() const;
    std::vector<unsigned char> m_contextStack;
    // One count per XliffElementKind, indexed by its value, for hasContextAnywhere().
    int m_openContexts[AltTrans + 1] = {};
    // Each open element, innermost last: its namespace kind and its name, so
    // that its end tag is not told apart again.
    struct OpenElement
    {
        NamespaceKind kind;
        ZvXliffName name;
    };
    std::vector<OpenElement> m_openElements;
};

ZvString XLIFFHandler::buffer() const
{
    if (m_bufferNull)
        return ZvString();
    // An empty text is the shared empty one, as a copy of no units gives.
    static const ZvChar none;
    return ZvString(m_scratch.empty() ? &none : reinterpret_cast<const ZvChar *>(m_scratch.data()),
                    int(m_scratch.size()));
}

ZvString XLIFFHandler::translationBuffer() const
{
    ZvString result = buffer();
    result.replace(ZvChar(xliffLengthVariantSeparator), ZvChar(lengthVariantSeparator));
    return result;
}

// The trans-unit's attributes in one walk over them.
void XLIFFHandler::startTransUnit(const ZvXmlStreamAttributes &atts)
{
    ZvStringRef translate;
    ZvStringRef id;
    ZvStringRef approved;
    // Each flag lets the first attribute of its name win and spares the later ones the comparison.
    bool hasTranslate = false, hasId = false, hasApproved = false;
    for (const ZvXmlStreamAttribute &a : atts) {
        const ZvStringRef name = a.qualifiedName();
        if (!hasId && zvIsExactly(name, u"id")) {
            id = a.value();
            hasId = true;
        } else if (!hasApproved && zvIsExactly(name, u"approved")) {
            approved = a.value();
            hasApproved = true;
        } else if (!hasTranslate && zvIsExactly(name, u"translate")) {
            translate = a.value();
            hasTranslate = true;
        }
    }
    const bool inPluralGroup = hasContextAnywhere(PluralGroup);
    // In a plural group only the first unit, met before any source was read, may switch
    // translation off; the group's own attribute has been taken into account by then.
    if ((!inPluralGroup || m_sources.isEmpty()) && zvIsExactly(translate, u"no"))
        m_translate = false;
    // Inside a plural group the id is the group's. Taking the unit's would replace an id such as
    // foo by foo[0].
    if (!inPluralGroup) {
        // A generated id is dropped: looked at before it is copied out.
        if (zvStartsWith(id, messageIdPrefixUnits))
            m_id.clear();
        else
            m_id = id.toString();
    }
    // A missing attribute counts as not approved, so a plain trans-unit is read as Unfinished.
    if (!zvIsExactly(approved, u"yes"))
        m_approved = false;
    pushContext(TransUnit);
    m_hadAlt = false;
}

bool XLIFFHandler::elementStarts(const ZvStringRef &namespaceUri, const ZvStringRef &localName,
                                 const ZvXmlStreamAttributes &atts)
{
    const NamespaceKind kind = namespaceKind(namespaceUri);
    if (kind == BadNamespace)
        return fatalError(reader.lineNumber(), reader.columnNumber(), text("Unknown namespace in the XLIFF file"));
    // An extension element is Other whatever its local name, so an extra whose key happens to be
    // "source" or "note" is not mistaken for the XLIFF element.
    const ZvXliffName element = kind == ExtensionNamespace ? ZvXliffName::Other : zvXliffName(localName);
    m_openElements.push_back({ kind, element });
    if (kind == ExtensionNamespace) {
        // extension elements push nothing
    } else if (element == ZvXliffName::TransUnit) {
        startTransUnit(atts);
    } else if (element == ZvXliffName::Source) {
        m_isPlural = zvIsExactly(zvAttribute(atts, pluralAttributeUnits), u"yes");
    } else if (element == ZvXliffName::Target) {
        if (!zvIsExactly(zvAttribute(atts, u"restype"), restypeDummyUnits))
            pushContext(Target);
    } else if (element == ZvXliffName::Xliff) {
        pushContext(Xliff);
    } else if (element == ZvXliffName::File) {
        m_fileName = atts.value(ZvLatin1String("original")).toString();
        // Every file element overwrites both languages, and endDocument() hands over the ones read
        // last. The hyphens become underscores again, the reverse of what write() does.
        m_language = atts.value(ZvLatin1String("target-language")).toString();
        m_language.replace(ZvChar('-'), ZvChar('_'));
        m_sourceLanguage = atts.value(ZvLatin1String("source-language")).toString();
        m_sourceLanguage.replace(ZvChar('-'), ZvChar('_'));
        if (m_sourceLanguage == ZvLatin1String("en"))
            m_sourceLanguage.clear();
    } else if (element == ZvXliffName::Group) {
        const ZvStringRef restype = atts.value(ZvLatin1String("restype"));
        if (restype == ZvLatin1String(restypeContext)) {
            m_context = atts.value(ZvLatin1String("resname")).toString();
            pushContext(ContextGroup);
        } else if (restype == ZvLatin1String(restypePlurals)) {
            pushContext(PluralGroup);
            // Pushed before the units are read, so that startTransUnit() sees the open group and
            // leaves this id alone.
            m_id = atts.value(ZvLatin1String("id")).toString();
            if (atts.value(ZvLatin1String("translate")) == ZvLatin1String("no"))
                m_translate = false;
        } else {
            pushContext(OtherGroup);
        }
    } else if (element == ZvXliffName::AltTrans) {
        pushContext(AltTrans);
    } else if (element == ZvXliffName::ContextGroup) {
        if (atts.value(ZvLatin1String("purpose")) == ZvLatin1String("location"))
            pushContext(LocationGroup);
        else
            pushContext(OtherContextGroup);
    } else if (element == ZvXliffName::Context) {
        const ZvStringRef type = atts.value(ZvLatin1String("context-type"));
        // Looks at the direct parent only: a linenumber context counts in a location group, a
        // msgctxt one in any other context-group. Other combinations push nothing, and their text
        // is ignored at the end tag.
        if (hasContext(LocationGroup) && type == ZvLatin1String("sourcefile"))
            pushContext(SourceFileContext);
        else if (hasContext(LocationGroup) && type == ZvLatin1String("linenumber"))
            pushContext(LineNumberContext);
        else if (hasContext(OtherContextGroup) && type == ZvLatin1String(contextMsgctxt))
            pushContext(CommentContext);
        else if (hasContext(OtherContextGroup) && type == ZvLatin1String(contextOldMsgctxt))
            pushContext(OldCommentContext);
    } else if (element == ZvXliffName::Note) {
        if (atts.value(ZvLatin1String("annotates")) == ZvLatin1String("source")
            && atts.value(ZvLatin1String("from")) == ZvLatin1String("developer"))
            pushContext(DeveloperNote);
        else
            pushContext(TranslatorNote);
    } else if (element == ZvXliffName::Ph) {
        pushContext(Placeholder);
    }
    // A ph start keeps the text gathered so far, since the placeholder is part of it. In
    // ab<ph>\a</ph>c the buffer grows from "ab" to "ab" plus 0x07 and then takes the "c".
    if (!hasContext(Placeholder))
        clearBuffer();
    return true;
}

bool XLIFFHandler::endElementEvent()
{
    NamespaceKind kind;
    ZvXliffName element;
    // With no open element on record the kind and name are worked out from the reader. Otherwise
    // the start tag's entry is used and removed, one for each end tag.
    if (m_openElements.empty()) {
        kind = namespaceKind(reader.namespaceUri());
        element = kind == XliffNamespace ? zvXliffName(reader.name()) : ZvXliffName::Other;
    } else {
        kind = m_openElements.back().kind;
        element = m_openElements.back().name;
        m_openElements.pop_back();
    }
    if (kind == BadNamespace)
        return fatalError(reader.lineNumber(), reader.columnNumber(), text("Unknown namespace in the XLIFF file"));
    if (kind == ExtensionNamespace) {
        // The same element is a message's extra inside a trans-unit or plural group and the
        // catalog's anywhere else, which matches the two places writeExtras() is called from. The
        // key is the local name, without the prefix.
        if (hasContextAnywhere(TransUnit) || hasContextAnywhere(PluralGroup))
            m_extra.insert(reader.name().toString(), buffer());
        else
            m_catalog.setExtra(reader.name().toString(), buffer());
        return true;
    }
    bool ok = true;
    if (element == ZvXliffName::Source) {
        if (hasContextAnywhere(AltTrans)) {
            // An old source marked as plural with nothing before it has to end up second. For an
            // old plural "files" alone, the list becomes "" and "files", and finalizeMessage()
            // finds the plural at position 1.
            if (m_isPlural && m_oldSources.isEmpty())
                m_oldSources.append(ZvString(ZvLatin1String("")));
            m_oldSources.append(buffer());
            m_hadAlt = true;
        } else {
            m_sources.append(buffer());
        }
    } else if (element == ZvXliffName::Target) {
        // A real target counts even when it is empty or stands inside an alt-trans. A dummy one
        // pushed no context, so nothing is appended for it.
        if (popContext(Target))
            m_translations.append(translationBuffer());
    } else if (element == ZvXliffName::TransUnit) {
        popContext(TransUnit);
        // A unit without an old source adds an empty text, so that old sources stay lined up with
        // the units. If only the second unit of a plural has an old source, it still comes second.
        if (!m_hadAlt)
            m_oldSources.append(ZvString(ZvLatin1String("")));
        // Units of a plural group only add to the fields; the message is finished when the group
        // ends.
        if (!hasContextAnywhere(PluralGroup))
            ok = finalizeMessage(false);
    } else if (element == ZvXliffName::Xliff) {
        popContext(Xliff);
    } else if (element == ZvXliffName::ContextGroup) {
        if (popContext(LocationGroup)) {
            CatalogMessage::Reference reference;
            // Name and line are reset after use, so a location that leaves one of them out does
            // not inherit it from the location before.
            reference.fileName = m_sourceFileName.isEmpty() ? m_fileName : m_sourceFileName;
            reference.lineNumber = m_lineNumber;
            m_refs.append(reference);
            m_sourceFileName.clear();
            m_lineNumber = -1;
        } else {
            popContext(OtherContextGroup);
        }
    } else if (element == ZvXliffName::Context) {
        if (popContext(LineNumberContext)) {
            bool good = false;
            m_lineNumber = buffer().trimmed().toInt(&good);
            // A line that is not a number becomes -1, the value the writer takes for no line at
            // all.
            if (!good)
                m_lineNumber = -1;
        } else if (popContext(SourceFileContext)) {
            m_sourceFileName = buffer();
        } else if (popContext(CommentContext)) {
            m_comment = buffer();
        } else if (popContext(OldCommentContext)) {
            m_oldComment = buffer();
        }
    } else if (element == ZvXliffName::Note) {
        if (popContext(DeveloperNote))
            m_extraComment = buffer();
        else if (popContext(TranslatorNote))
            m_translatorComment = buffer();
    } else if (element == ZvXliffName::Ph) {
        popContext(Placeholder);
    } else if (element == ZvXliffName::AltTrans) {
        popContext(AltTrans);
    } else if (element == ZvXliffName::Group) {
        // The group is popped first and then finished as one message. A context group clears the
        // context name, so messages after it have none until the next group opens.
        if (popContext(PluralGroup))
            ok = finalizeMessage(true);
        else if (popContext(ContextGroup))
            m_context.clear();
        else
            popContext(OtherGroup);
    }
    // finalizeMessage() has already reported what is wrong; this adds the position and, by
    // returning false, stops the parse.
    if (!ok)
        return fatalError(reader.lineNumber(), reader.columnNumber(), text("Element processing failed"));
    return true;
}

bool XLIFFHandler::characters(const ZvStringRef &chars)
{
    // Appending a reference into a null text leaves the buffer null, as
    // appending it to a null text does.
    if (!chars.string() || chars.string()->isNull())
        return true;
    if (!hasContext(Placeholder)) {
        m_bufferNull = false;
        const char16_t *units = reinterpret_cast<const char16_t *>(chars.unicode());
        m_scratch.insert(m_scratch.end(), units, units + chars.size());
        // Only a character reference brings a carriage return this far, and
        // it is the text's own.
        return true;
    }
    if (!chars.isEmpty())
        m_bufferNull = false;
    // A backslash at the end of the buffer means the next unit completes an escape and replaces
    // it. \a first puts the backslash into the buffer, then overwrites it with 0x07. As the state
    // lives in the buffer, an escape may be split between two calls.
    for (int i = 0; i < chars.size(); ++i) {
        const ushort c = chars.at(i).unicode();
        if (m_scratch.empty() || m_scratch.back() != u'\\') {
            m_scratch.push_back(char16_t(c));
            continue;
        }
        ushort meaning;
        switch (c) {
        case 'a': meaning = 0x07; break;
        case 'b': meaning = 0x08; break;
        case 't': meaning = 0x09; break;
        case 'n': meaning = 0x0a; break;
        case 'v': meaning = 0x0b; break;
        case 'f': meaning = 0x0c; break;
        case 'r': meaning = 0x0d; break;
        default: meaning = c > 0xff ? 0 : c; break;
        }
        m_scratch.back() = char16_t(meaning);
    }
    return true;
}

// Turns the collected fields into one catalog entry and resets them for the next message. Needs at
// least one source; without one it reports the error and returns false before anything is added to
// the catalog.
bool XLIFFHandler::finalizeMessage(bool isPlural)
{
    if (m_sources.isEmpty()) {
        m_options.appendError(catalogTr("XLIFF syntax error: Message without source string."));
        return false;
    }
    CatalogMessage::Type type;
    if (m_translate) {
        type = m_approved ? CatalogMessage::Finished : CatalogMessage::Unfinished;
    } else {
        if (m_refs.size() == 1 && m_refs.first().fileName == ZvLatin1String(obsoleteFileName))
            m_refs.clear();
        type = m_approved ? CatalogMessage::Vanished : CatalogMessage::Obsolete;
    }
    // Looked at before the texts are handed over.
    if (m_sources.size() > 1 && m_sources.at(1) != m_sources.first())
        m_extra.insert(text(pluralExtra), m_sources.at(1));
    if (!m_oldSources.isEmpty() && m_oldSources.size() > 1 && m_oldSources.at(1) != m_oldSources.first())
        m_extra.insert(text(oldPluralExtra), m_oldSources.at(1));

    // Filled in place in the catalog's list: no message of its own to build,
    // hand over and destroy. The new message is a default one, so what is
    // null here is left as it is; the source and translation texts, made for
    // this message alone, are moved in rather than shared and let go.
    CatalogMessage &message = m_catalog.appendDefault();
    if (!m_context.isNull())
        message.setContext(m_context);
    message.setSourceText(std::move(m_sources.first()));
    if (!m_comment.isNull())
        message.setComment(m_comment);
    m_translations.moveInto(message);
    message.setType(type);
    message.setPlural(isPlural);
    if (!m_id.isNull())
        message.setId(m_id);
    if (!m_refs.isEmpty())
        message.setReferences(m_refs);
    if (!m_oldComment.isNull())
        message.setOldComment(m_oldComment);
    if (!m_extraComment.isNull())
        message.setExtraComment(m_extraComment);
    if (!m_translatorComment.isNull())
        message.setTranslatorComment(m_translatorComment);
    // An empty first text is the place holder added for units without an old source, not an old
    // source that happens to be empty.
    if (!m_oldSources.isEmpty() && !m_oldSources.first().isEmpty())
        message.setOldSourceText(m_oldSources.first());
    if (!m_extra.isEmpty())
        message.setExtras(m_extra);

    // What belongs to one message is reset; m_context and m_fileName stay, as they belong to the
    // elements around it. The translations were already reset by moveInto(). A field added for
    // messages has to be cleared here, or it leaks into the next one.
    m_id.clear();
    m_sources.clear();
    m_oldSources.clear();
    m_comment.clear();
    m_oldComment.clear();
    m_extraComment.clear();
    m_translatorComment.clear();
    m_refs.clear();
    m_extra.clear();
    m_translate = true;
    m_approved = true;
    return true;
}

bool XLIFFHandler::endDocument()
{
    // Set at the end because the codes come from the file elements and the last one counts. A
    // document without any file element sets both to null texts.
    m_catalog.setLanguageCode(m_language);
    m_catalog.setSourceLanguageCode(m_sourceLanguage);
    return true;
}

// Reports the error and returns false in every case, so that callers can return its result
// directly to end the parse.
bool XLIFFHandler::fatalError(zvint64 line, zvint64 column, const ZvString &message)
{
    // Held in a variable because constData() points into it and has to stay valid until asprintf()
    // is done. The casts to int match the %d in the format.
    const ZvByteArray latin = message.toLatin1();
    m_options.appendError(ZvString::asprintf("XML error: Parse error at line %d, column %d (%s).\n", int(line),
                                             int(column), latin.constData()));
    return false;
}

} // namespace

// Messages go into the catalog as they are read, so after a failed parse the ones completed before
// the error are still in it. Existing messages are kept and the new ones come after them.
bool loadXliff(Catalog &catalog, ZvIODevice &device, ConversionOptions &options)
{
    // A message takes some 200 bytes or more of XLIFF: room for that many.
    constexpr zvint64 BytesPerMessage = 200;
    // A sequential device cannot tell how much is still to come, so nothing is reserved for it.
    // Otherwise 100000 remaining bytes reserve room for 500 messages; this is only an estimate and
    // does not limit how many can be read.
    if (!device.isSequential()) {
        const zvint64 bytes = device.size() - device.pos();
        // Keeps the sum in the next line within int: the estimate has to be smaller than what is
        // left between the present count and INT_MAX. For a larger input the reservation is
        // skipped and the parse goes ahead without it.
        if (bytes > 0 && bytes / BytesPerMessage < zvint64(INT_MAX) - catalog.messageCount())
            catalog.reserve(catalog.messageCount() + int(bytes / BytesPerMessage));
    }
    ZvXmlStreamReader reader(&device);
    XLIFFHandler handler(catalog, options, reader);
    return handler.parse();
}

bool saveXliff(const Catalog &catalog, ZvIODevice &device, ConversionOptions &options)
{
    // Declared before the writer, which holds its catalog by reference: locals go in reverse
    // order, so whatever the writer refers to in here is still there when it is done.
    Catalog adopted;
    XliffWriter writer(withTablePluralForms(catalog, adopted, options), options);
    return writer.write(device);
}
