// The PO and POT formats: line-oriented gettext files with C-like quoted
// strings. What the catalog model has and PO has not travels in "po-"
// extras, so that a file read and written again keeps its headers, flags
// and unusual references.
#include "catalog.h"
#include "catalogformats_p.h"
#include "conversionoptions.h"
#include "pluralrules.h"
#include "poformat_p.h"

#include "codecs/zvtextcodec.h"
#include "io/zviodevice.h"
#include "text/zvregexp.h"
#include "tools/zvlist.h"

#include <algorithm>

namespace {

// Swapped for the catalog's own separator in both directions, but only in msgstr texts; sources
// and comments keep the character as it is.
constexpr ushort poLengthVariantSeparator = 0x2762; // what PO files hold for U+009C

// The reader compares a file's field order with this list and keeps the order only when it
// differs, so the list has to match the order in which savePo adds the fields. savePo also takes
// the first three entries as the ones that precede Plural-Forms, so that name has to stay fourth.
const char *const defaultHeaderOrder[] = {
    "MIME-Version",     "Content-Type",      "Content-Transfer-Encoding", "Plural-Forms",
    "X-Language",       "X-Source-Language", "X-Vela-Contexts",
};

bool isBlank(char c)
{
    // Spelled out rather than left to isspace, which depends on the C locale and is undefined for
    // a negative char such as a UTF-8 byte.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects a character that isHexDigit has accepted: anything outside the first two ranges is taken
// for an upper-case digit. 'c' gives 12 and 'F' gives 15.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

ZvString text(const char *latin1)
{
    // Meant for the ASCII keywords and keys of this format, not for bytes read from a file, which
    // go through the codec.
    return ZvString::fromLatin1(latin1);
}

// Takes the value by copy and changes the copy, so the caller's text stays as it was.
ZvString replaced(ZvString value, ushort before, ushort after)
{
    value.replace(ZvChar(before), ZvChar(after));
    return value;
}

// One entry as its lines come in; every text is the file's raw bytes.
struct PoEntry
{
    // Comes from a "#. ts-id " line.
    ZvByteArray id;
    // Comes from a "#. ts-context " line or from the part split off a msgctxt, whichever is read
    // last.
    ZvByteArray context;
    // After a split only the part behind the separator is left, and that becomes the message's
    // comment.
    ZvByteArray msgctxt;
    ZvByteArray oldMsgctxt;
    // The "#:" lines with a line feed after each, taken apart only in finishMessage.
    ZvByteArray references;
    ZvByteArray translatorComments;
    ZvByteArray automaticComments;
    ZvByteArray msgid;
    ZvByteArray oldMsgid;
    // One text per msgstr line in file order. The number in msgstr[i] is not read, so the order of
    // the lines alone decides which form a text belongs to.
    ZvList<ZvByteArray> msgstr;
    bool isPlural = false;
    bool isFuzzy = false;
    // Needed besides the text itself: an empty msgctxt has no bytes, yet it still keeps the entry
    // from being taken for the header.
    bool hasMsgctxt = false;
    // Stays -1 when the entry has no msgid line. Passed on with plural messages as the place they
    // were read from.
    int msgidLine = -1; // counted from 1
    // What the catalog model has no field for, under "po-" keys, handed to the message as a whole
    // at the end.
    ZvStringHash extra;
};

// Reads one file into one catalog. read() splits the bytes into lines and gathers them in m_entry
// until a msgstr closes the entry, which finishHeader or finishMessage then turns into catalog
// data. Helpers take the line index by reference and leave it on the last line they used, because
// the loop in read() steps on from there. Most errors are noted and the reading goes on, so one
// load reports as many as it can; the result is still false.
class PoReader
{
public:
    // Keeps references only, so the catalog and the options must outlive the reader.
    PoReader(Catalog &catalog, ConversionOptions &options) : m_catalog(catalog), m_options(options) {}

    bool read(ZvIODevice &device);

private:
    // Each text on its own, past the start of the file: a leading U+FEFF is
    // part of the text, not a byte-order mark. Under UTF-8 a text that is
    // not valid UTF-8 marks the entry for reportInvalidUtf8.
    ZvString decode(const ZvByteArray &bytes)
    {
        // Most texts of an entry are absent: none of them needs a block.
        if (bytes.isEmpty())
            return ZvString(ZvLatin1String(""));
        // Fast path for well-formed UTF-8. When it refuses, the codec below decodes the same bytes
        // again and counts what is invalid, so a damaged text still yields a string.
        ZvString exact;
        if (m_codec == m_utf8 && poDecodeUtf8(bytes.constData(), bytes.size(), &exact))
            return exact;
        ZvTextCodec::ConverterState state(ZvTextCodec::HeaderDone);
        ZvString result = m_codec->convertToUnicode(bytes.constData(), bytes.size(), &state);
        // A pending count means that the text ends in the middle of a sequence, which is as
        // invalid as a wrong byte. Other codecs do not set the mark.
        if (m_codec == m_utf8 && (state.invalidCount > 0 || state.pendingCount > 0))
            m_invalidUtf8 = true;
        return result;
    }
    void formatError(const char *format, int l)
    {
        // A fresh state for each line, so nothing carries over from an earlier conversion.
        ZvTextCodec::ConverterState state(ZvTextCodec::HeaderDone);
        const PoLine &line = m_lines[size_t(l)];
        // Lines are counted from 0 inside and from 1 in messages.
        m_options.appendError(catalogArg2(catalogTr(format), ZvString::number(l + 1),
                                          m_codec->convertToUnicode(line.data, line.size, &state)));
        // Stays set for the rest of the load and makes read() return false at its end.
        m_error = true;
    }
    void reportInvalidUtf8(int last);
    // A keyword without a quoted text is reported, and the reading goes on.
    ZvByteArray readString(int &l, int offset, const char *prefix)
    {
        // Tells a keyword with an empty text, such as msgid "", from one with no quoted text at
        // all; both give an empty result.
        bool quoted = false;
        const ZvByteArray result = readPoString(m_lines, l, offset, prefix, m_options, &quoted);
        if (!quoted)
            formatError("PO-format error in line %1: '%2'", l);
        return result;
    }
    void readComment(int &l);
    // False when the load must end at once.
    bool finishHeader();
    void finishMessage(bool obsolete);

    Catalog &m_catalog;
    ConversionOptions &m_options;
    // Must stay unchanged while m_lines is in use, since the lines are pointers into it and not
    // copies.
    ZvByteArray m_data; // the file's bytes, which m_lines point into
    std::vector<PoLine> m_lines;
    // UTF-8 until the header names another charset, so the texts of the entries after the header
    // are decoded with the file's own codec.
    ZvTextCodec *m_codec = nullptr;
    ZvTextCodec *m_utf8 = nullptr;
    PoEntry m_entry;
    int m_entryStart = -1; // the first line of the current entry, -1 before it
    bool m_invalidUtf8 = false; // some text of the current entry
    // Set by the header field X-Vela-Contexts, hence in force for the entries after it. Without it
    // a '|' in a msgctxt is ordinary text.
    bool m_splitContext = false;
    bool m_entrySeen = false; // an entry was finished: no header can follow
    bool m_error = false;
    // Index of the last comment line met, -1 for none. finishHeader takes the lines up to it as
    // the header's comment.
    int m_lastComment = -1;
};

// The character after '#' selects the kind of comment. On return l is on the last line consumed,
// which may lie several lines further on.
void PoReader::readComment(int &l)
{
    const PoLine line = m_lines[size_t(l)];
    // Lines are trimmed, so "# " arrives as a bare "#" and is treated as having '\0' here.
    const char second = line.size > 1 ? line.at(1) : '\0';
    m_lastComment = l;
    switch (second) {
    case '\0':
        // A bare "#" stands for an empty comment line; writeCommentLines turns a comment of one
        // line feed back into it.
        m_entry.translatorComments += '\n';
        return;
    case ' ':
    case '\t': {
        // Counts the '#' and the blanks after it: 2 for "# a", 3 for "#  a". Following lines
        // belong to the block when they start with the same bytes, so deeper indentation is kept
        // as text: "# a" and "#   b" give "a", a line feed and "  b".
        int blanks = 1;
        while (blanks < line.size && (line.at(blanks) == ' ' || line.at(blanks) == '\t'))
            ++blanks;
        ZvByteArray block;
        bool first = true;
        for (; l < int(m_lines.size()); ++l) {
            const PoLine &current = m_lines[size_t(l)];
            if (current.startsWith(line.data, blanks)) {
                if (!first)
                    block += '\n';
                block.append(current.data + blanks, current.size - blanks);
                first = false;
            } else if (current.size == 1 && current.at(0) == '#') {
                // An empty line inside the block: "# a", "#", "# b" give "a", two line feeds and
                // "b".
                block += '\n';
            } else {
                break;
            }
            m_lastComment = l;
        }
        // The loop stopped on the first line that is not part of the block; one step back leaves
        // it for the caller's own increment.
        --l;
        m_entry.translatorComments += block;
        return;
    }
    case ',': {
        ZvStringList flags = ZvString::fromLatin1(line.data + 2, line.size - 2).split(ZvRegExp(text("[, ]")), Vela::SkipEmptyParts);
        // Fuzzy becomes part of the message type and is not kept as a flag; the writer adds it
        // again from the type.
        if (flags.removeOne(text("fuzzy")))
            m_entry.isFuzzy = true;
        // Dropped because the writer works this flag out from the source text. Kept, it could be
        // written twice.
        flags.removeOne(text("vela-format"));
        const ZvString key = text("po-flags");
        // An entry may have several "#," lines: the flags read before go in front, so "#,
        // c-format" and "#, no-wrap" are stored as "c-format, no-wrap".
        if (m_entry.extra.contains(key))
            flags.prepend(m_entry.extra.value(key));
        if (!flags.isEmpty())
            m_entry.extra.insert(key, flags.join(text(", ")));
        return;
    }
    case '.':
        // The numbers passed to mid are the lengths of the markers. The two ts- markers are tested
        // first, since any other "#." line counts as an automatic comment.
        if (line.startsWith("#. ts-context "))
            m_entry.context = line.mid(14);
        else if (line.startsWith("#. ts-id "))
            m_entry.id = line.mid(9);
        else
            m_entry.automaticComments += line.mid(3);
        return;
    case ':':
        m_entry.references += line.mid(3);
        // Keeps the last reference of this line apart from the first of the next one.
        m_entry.references += '\n';
        return;
    case '|':
        if (line.startsWith("#| msgid ")) {
            // 9 is the length of "#| msgid ", where the search for the quote starts. The prefix is
            // what each continuation line has to begin with.
            m_entry.oldMsgid = readString(l, 9, "#| ");
        } else if (line.startsWith("#| msgid_plural ")) {
            const ZvByteArray plural = readString(l, 16, "#| ");
            // A plural equal to the singular is not stored. The comparison relies on the msgid
            // line having come before.
            if (plural != m_entry.oldMsgid)
                m_entry.extra.insert(text("po-old_msgid_plural"), decode(plural));
        } else if (line.startsWith("#| msgctxt ")) {
            m_entry.oldMsgctxt = readString(l, 11, "#| ");
            if (m_splitContext)
                splitPoContext(m_entry.oldMsgctxt, m_entry.context);
        } else {
            formatError("PO-format parse error in line %1: '%2'", l);
        }
        return;
    // Entries that are no longer in use carry their keywords behind "#~ ". Their msgstr lines do
    // not get here: read() takes them first, because they close the entry.
    case '~':
        if (line.startsWith("#~ msgid ")) {
            m_entry.msgidLine = l + 1;
            m_entry.msgid = readString(l, 9, "#~ ");
        } else if (line.startsWith("#~ msgid_plural ")) {
            const ZvByteArray plural = readString(l, 16, "#~ ");
            // An equal plural needs no extra, as the writer falls back on the source text when
            // there is none.
            if (plural != m_entry.msgid)
                m_entry.extra.insert(text("po-msgid_plural"), decode(plural));
            // Set even when the plural text equals the singular, since the keyword alone makes the
            // entry plural.
            m_entry.isPlural = true;
        } else if (line.startsWith("#~ msgctxt ")) {
            m_entry.hasMsgctxt = true;
            m_entry.msgctxt = readString(l, 11, "#~ ");
            if (m_splitContext)
                splitPoContext(m_entry.msgctxt, m_entry.context);
        } else if (line.startsWith("#~| msgid ")) {
            m_entry.oldMsgid = readString(l, 10, "#~| ");
        } else if (line.startsWith("#~| msgid_plural ")) {
            const ZvByteArray plural = readString(l, 17, "#~| ");
            if (plural != m_entry.oldMsgid)
                m_entry.extra.insert(text("po-old_msgid_plural"), decode(plural));
        } else if (line.startsWith("#~| msgctxt ")) {
            m_entry.oldMsgctxt = readString(l, 12, "#~| ");
            if (m_splitContext)
                splitPoContext(m_entry.oldMsgctxt, m_entry.context);
        } else {
            formatError("PO-format parse error in line %1: '%2'", l);
        }
        return;
    // Any other character right after '#', as in "#note", is an error: free comments need a blank
    // there.
    default:
        formatError("PO-format parse error in line %1: '%2'", l);
        return;
    }
}

// Names the first line of the entry that holds an invalid sequence itself;
// one that only escapes spell is named by the entry's first line.
void PoReader::reportInvalidUtf8(int last)
{
    if (!m_invalidUtf8)
        return;
    // Cleared here so that the next entry starts unmarked and each damaged entry is reported once.
    m_invalidUtf8 = false;
    // The answer when no raw line below turns out to be damaged.
    int at = m_entryStart;
    for (int i = m_entryStart; i <= last; ++i) {
        ZvTextCodec::ConverterState state(ZvTextCodec::HeaderDone);
        const PoLine &line = m_lines[size_t(i)];
        m_utf8->convertToUnicode(line.data, line.size, &state);
        if (state.invalidCount > 0 || state.pendingCount > 0) {
            at = i;
            break;
        }
    }
    m_options.appendError(catalogTr("PO-format error in line %1: invalid UTF-8 sequence").arg(at + 1));
    m_error = true;
}

// Applies the fields to the catalog and to the reader, then keeps what the writer needs as catalog
// extras. Unknown fields, a bad Content-Type or a line without a colon do not stop it; only a
// foreign transfer encoding returns false.
bool PoReader::finishHeader()
{
    ZvStringList order;
    ZvHash<ZvString, ZvByteArray> headers;
    ZvByteArray pluralForms;
    bool pluralFormsRead = false;
    ZvByteArray language; // gettext's own field, for want of X-Language
    bool xLanguageRead = false;
    const ZvByteArray headerText = m_entry.msgstr.isEmpty() ? ZvByteArray() : m_entry.msgstr.first();
    // The escapes are already resolved, so each field sits on a line of its own however the file
    // broke the string.
    for (const ZvByteArray &headerLine : headerText.split('\n')) {
        if (headerLine.isEmpty())
            continue;
        // Only the first colon separates, so a value may hold colons itself.
        const int colon = headerLine.indexOf(':');
        if (colon < 0) {
            m_options.appendError(catalogTr("Unexpected PO header format '%1'").arg(ZvString::fromLatin1(headerLine)));
            m_error = true;
            // The remaining fields are given up, but those read so far still take effect below.
            break;
        }
        const ZvByteArray name = headerLine.left(colon).trimmed();
        const ZvByteArray value = headerLine.mid(colon + 1).trimmed();
        const ZvString nameText = ZvString::fromLatin1(name);
        order.append(nameText);
        if (name == ZvByteArray("MIME-Version") || name == ZvByteArray("X-Virgin-Header")) {
            // nothing to keep: the writer has its own
        } else if (name == ZvByteArray("Content-Type")) {
            const ZvByteArray start("text/plain; charset=");
            if (!value.startsWith(start)) {
                m_options.appendError(catalogTr("Unexpected Content-Type header '%1'").arg(ZvString::fromLatin1(value)));
                m_error = true;
                // Latin-1 gives every byte a character, so the reading can go on and find further
                // errors although this load has already failed.
                m_codec = ZvTextCodec::codecForName("latin1");
            } else {
                const ZvByteArray codecName = value.mid(start.size());
                ZvTextCodec *codec = ZvTextCodec::codecForName(codecName);
                if (!codec) {
                    m_options.appendError(catalogTr("Unsupported codec '%1'").arg(ZvString::fromLatin1(codecName)));
                    m_error = true;
                    codec = ZvTextCodec::codecForName("latin1");
                }
                m_codec = codec;
            }
        } else if (name == ZvByteArray("Content-Transfer-Encoding")) {
            if (value != ZvByteArray("8bit")) {
                m_options.appendError(
                    catalogTr("Unexpected Content-Transfer-Encoding '%1'").arg(ZvString::fromLatin1(value)));
                // Ends the load at once. The header is the first entry, so no message has been
                // added by then.
                return false;
            }
        } else if (name == ZvByteArray("Plural-Forms")) {
            pluralForms = value;
            pluralFormsRead = true;
        } else if (name == ZvByteArray("X-Language")) {
            m_catalog.setLanguageCode(ZvString::fromLatin1(value));
            xLanguageRead = true;
        } else if (name == ZvByteArray("Language")) {
            // Kept as it is besides, so that the file written again still has it.
            language = value;
            headers.insert(poHeaderKey(nameText), value);
        } else if (name == ZvByteArray("X-Source-Language")) {
            m_catalog.setSourceLanguageCode(ZvString::fromLatin1(value));
        } else if (name == ZvByteArray("X-Vela-Contexts")) {
            m_splitContext = value == ZvByteArray("true");
        } else {
            // Kept under a normalised key, where savePo finds it through the name in the stored
            // order. A field given twice keeps its last value.
            headers.insert(poHeaderKey(nameText), value);
        }
    }
    // Without a language the plural forms would be cut down to one.
    if (!xLanguageRead && !language.isEmpty())
        m_catalog.setLanguageCode(ZvString::fromLatin1(language));
    // Kept as the file states it: the msgstr[i] follow this rule, which the
    // table's rule for the language may order differently or not at all.
    if (pluralFormsRead)
        headers.insert(poHeaderKey(text("Plural-Forms")), pluralForms);

    // In default order when each name comes later among the defaults than
    // the one before it.
    int next = 0;
    // The search moves forward only. MIME-Version, Content-Type, X-Language passes, with
    // Plural-Forms skipped; Content-Type before MIME-Version runs off the end, and so does a
    // repeated or unknown name.
    bool defaultOrder = true;
    const int defaults = int(sizeof(defaultHeaderOrder) / sizeof(defaultHeaderOrder[0]));
    for (const ZvString &name : order) {
        while (next < defaults && name != ZvLatin1String(defaultHeaderOrder[next]))
            ++next;
        if (next == defaults) {
            defaultOrder = false;
            break;
        }
        ++next;
    }
    // Stored only for an unusual order. Without this extra the writer's own sequence gives the
    // same result.
    if (!defaultOrder)
        headers.insert(text("po-headers"), order.join(ZvChar(',')).toLatin1());

    // Takes the raw lines from the start of the file with their '#' marks, because the writer puts
    // this text back unchanged ahead of the header entry.
    if (m_lastComment >= 0) {
        ZvByteArray comment;
        for (int i = 0; i <= m_lastComment; ++i) {
            if (i)
                comment += '\n';
            comment.append(m_lines[size_t(i)].data, m_lines[size_t(i)].size);
        }
        headers.insert(text("po-header_comment"), comment);
    }
    // Decoded only now, after Content-Type has settled the codec, so comments and values in
    // another charset come out right.
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        m_catalog.setExtra(it.key(), decode(it.value()));
    return true;
}

// Turns the gathered entry into a message. Runs once per entry after its last msgstr; obsolete
// tells whether that msgstr had the "#~ " prefix.
void PoReader::finishMessage(bool obsolete)
{
    CatalogMessage message;
    message.setContext(decode(m_entry.context));
    message.setId(decode(m_entry.id));
    message.setSourceText(decode(m_entry.msgid));
    message.setOldSourceText(decode(m_entry.oldMsgid));
    message.setComment(decode(m_entry.msgctxt));
    message.setOldComment(decode(m_entry.oldMsgctxt));
    message.setExtraComment(decode(m_entry.automaticComments));
    message.setTranslatorComment(decode(m_entry.translatorComments));

    // Only "name:number" with a single colon becomes a reference: "a.cpp:12" does, while "a.cpp",
    // "a.cpp:x" and "d:a.cpp:3" are kept here word for word.
    ZvStringList unusual;
    const ZvStringList items = m_entry.references.isEmpty()
        ? ZvStringList()
        : decode(m_entry.references).split(ZvRegExp(text("\\s")), Vela::SkipEmptyParts);
    for (const ZvString &item : items) {
        const int colon = item.indexOf(ZvChar(':'));
        // Stays false when the colon test fails and no number is parsed.
        bool ok = false;
        int lineNumber = -1;
        if (colon >= 0 && item.indexOf(ZvChar(':'), colon + 1) < 0)
            lineNumber = item.mid(colon + 1).toInt(&ok);
        if (ok)
            message.addReference(item.left(colon), lineNumber);
        else
            unusual.append(item);
    }
    // Has to come before setExtras below, which hands the extras over. When written, these items
    // follow the ordinary references.
    if (!unusual.isEmpty())
        m_entry.extra.insert(text("po-references"), unusual.join(ZvChar(' ')));

    // Several msgstr texts make a message plural even when the msgid_plural line is absent.
    message.setPlural(m_entry.isPlural || m_entry.msgstr.size() > 1);
    ZvStringList translations;
    bool anyTranslated = false;
    for (const ZvByteArray &msgstr : m_entry.msgstr) {
        translations.append(replaced(decode(msgstr), poLengthVariantSeparator, lengthVariantSeparator));
        anyTranslated = anyTranslated || !msgstr.isEmpty();
    }
    message.setTranslations(translations);
    // Fuzzy, or a source without any translation, means unfinished work. An entry with an empty
    // msgid and no translation, as a context's comment has, counts as finished. For "#~" entries
    // the same test chooses between Obsolete and Vanished.
    if (m_entry.isFuzzy || (!m_entry.msgid.isEmpty() && !anyTranslated))
        message.setType(obsolete ? CatalogMessage::Obsolete : CatalogMessage::Unfinished);
    else
        message.setType(obsolete ? CatalogMessage::Vanished : CatalogMessage::Finished);
    message.setExtras(m_entry.extra);
    if (message.isPlural()) {
        const ZvString &fileName = m_options.sourceFileName;
        m_catalog.noteReadPlace(message,
                                fileName.isEmpty() || fileName == ZvLatin1String("-") ? text("stdin") : fileName,
                                m_entry.msgidLine);
    }
    // Last, because the message is moved from and must not be used afterwards.
    m_catalog.append(std::move(message));
}

// Drives the whole load. An entry ends at its msgstr lines, so whatever follows the last msgstr of
// the file, such as a trailing comment, adds no message.
bool PoReader::read(ZvIODevice &device)
{
    m_utf8 = ZvTextCodec::codecForName("UTF-8");
    m_codec = m_utf8;
    // The string parser reports to the options without setting m_error, so the count before the
    // load is needed to notice its errors.
    const int errorsBefore = m_options.errors.size();
    m_data = device.readAll();
    m_lines = splitPoLines(m_data);

    for (int l = 0; l < int(m_lines.size()); ++l) {
        const PoLine line = m_lines[size_t(l)];
        // Blank lines are skipped wherever they stand and do not close an entry.
        if (line.isEmpty())
            continue;
        if (m_entryStart < 0)
            m_entryStart = l;
        // Tested before the comment branch, which would otherwise take "#~ msgstr" for a comment.
        if (line.startsWith("#~ msgstr") || line.startsWith("msgstr")) {
            const bool obsolete = line.startsWith("#~ msgstr");
            const char *prefix = obsolete ? "#~ " : "";
            const int prefixLength = obsolete ? 3 : 0;
            for (;;) {
                const PoLine &current = m_lines[size_t(l)];
                // Finds the blank after the keyword, whatever index it carries: in 'msgstr[0] "x"'
                // the offset is 9. The search starts behind "#~ ", whose own blank must not be
                // found.
                int offset = current.indexOf(' ', prefixLength);
                // With no blank the offset lies at the line's end, where no quote can follow, so
                // readString reports the line.
                if (offset < 0)
                    offset = current.size;
                m_entry.msgstr.append(readString(l, offset, prefix));
                // After readString l is on the text's last line, so this looks at the line behind
                // it. Consecutive msgstr lines become the forms of one message.
                if (l + 1 < int(m_lines.size())
                    && (m_lines[size_t(l) + 1].startsWith("#~ msgstr") || m_lines[size_t(l) + 1].startsWith("msgstr")))
                    ++l;
                else
                    break;
            }
            // Only the first entry can be the header, and never one with a
            // msgctxt: an empty msgid further on, or under a msgctxt, is a
            // context's comment entry.
            if (m_entry.msgid.isEmpty() && !m_entry.hasMsgctxt && !m_entrySeen) {
                if (!finishHeader())
                    return false;
            } else {
                finishMessage(obsolete);
            }
            m_entrySeen = true;
            // Comes after the entry is finished, since most of its texts are decoded only there,
            // and before the reset, which clears the start line the report needs.
            reportInvalidUtf8(l);
            m_entry = PoEntry();
            m_entryStart = -1;
        } else if (line.at(0) == '#') {
            readComment(l);
        } else if (line.startsWith("msgctxt ")) {
            m_entry.hasMsgctxt = true;
            m_entry.msgctxt = readString(l, 8, "");
            if (m_splitContext)
                splitPoContext(m_entry.msgctxt, m_entry.context);
        } else if (line.startsWith("msgid ")) {
            m_entry.msgidLine = l + 1;
            m_entry.msgid = readString(l, 6, "");
        } else if (line.startsWith("msgid_plural ")) {
            const ZvByteArray plural = readString(l, 13, "");
            // Stored only when it differs from the msgid, as for the "#~" form of the line.
            if (plural != m_entry.msgid)
                m_entry.extra.insert(text("po-msgid_plural"), decode(plural));
            m_entry.isPlural = true;
        } else {
            formatError("PO-format error in line %1: '%2'", l);
        }
    }
    // Only what this load added counts: earlier lines belong to other loads.
    return !m_error && m_options.errors.size() == errorsBefore;
}

// ---- writing ----

bool isVanishedOrObsolete(const CatalogMessage &message)
{
    return message.type() == CatalogMessage::Vanished || message.type() == CatalogMessage::Obsolete;
}

// Undone by splitPoContext, so the separator stays distinct from a '|' in the text.
ZvString escapePoContext(const ZvString &context)
{
    ZvString result = context;
    // The '~' must be doubled first; in the other order the marks added for '|' would be doubled
    // too. "a|b~c" becomes "a~|b~~c".
    result.replace(ZvLatin1String("~"), ZvLatin1String("~~"));
    result.replace(ZvLatin1String("|"), ZvLatin1String("~|"));
    return result;
}

// 78 minus the width of "#:", cut at blanks that are dropped; a name longer
// than the limit stays whole.
ZvString wrapReferences(const ZvString &references)
{
    const int limit = 76;
    ZvStringList pieces;
    int p = 0;
    while (p + limit < references.size()) {
        // The last blank within the limit. A result below p, -1 included, means that the current
        // name alone is too long, and the cut moves to the first blank after it.
        int blank = references.lastIndexOf(ZvChar(' '), p + limit - 1);
        if (blank < p) {
            blank = references.indexOf(ZvChar(' '), p + limit);
            if (blank < 0)
                break;
        }
        pieces.append(references.mid(p, blank - p));
        p = blank + 1;
    }
    pieces.append(references.mid(p));
    return pieces.join(ZvChar('\n'));
}

// The first NUL or EOT in the message's texts, -1 when there is none: a
// reader of PO files ends a text at NUL and takes EOT for the context
// separator, so no escape carries either.
int poUncarriableCharacter(const CatalogMessage &message)
{
    // Holds the first hit; the condition on it in the loop makes later scans stop at once.
    int found = -1;
    const auto scan = [&found](const ZvString &value) {
        const ZvChar *units = value.constData();
        for (int i = 0; i < value.size() && found < 0; ++i) {
            if (units[i].unicode() == 0 || units[i].unicode() == 4)
                found = units[i].unicode();
        }
    };
    for (const ZvString *value : { &message.idRef(), &message.contextRef(), &message.sourceTextRef(),
                                   &message.commentRef() })
        scan(*value);
    scan(message.oldSourceText());
    scan(message.oldComment());
    scan(message.extraComment());
    scan(message.translatorComment());
    for (int i = 0; i < message.translationCount(); ++i)
        scan(message.translationAt(i));
    // Extras count as well, since flags, unusual references and plural texts are written from
    // them.
    const ZvStringHash extras = message.extras();
    for (auto it = extras.cbegin(); it != extras.cend(); ++it)
        scan(it.value());
    return found;
}

// True for '%' followed by 'n' or a digit, as in "%n files" or "%1". A '%' at the very end, as in
// "100%", does not count.
bool hasFormatDirective(const ZvString &source)
{
    for (int i = 0; i + 1 < source.size(); ++i) {
        if (source.at(i) == ZvChar('%') && (source.at(i + 1) == ZvChar('n') || source.at(i + 1).isDigit()))
            return true;
    }
    return false;
}

} // namespace

// Reader and writer both build their keys here. Case and the choice of '-' or '_' vanish, so
// "X-Foo" and "x_foo" share the key "po-header-x_foo".
ZvString poHeaderKey(const ZvString &name)
{
    ZvString key = name.toLower();
    key.replace(ZvChar('-'), ZvChar('_'));
    return text("po-header-") + key;
}

// Replaces the value but leaves a listed field at its place, which keeps the field order of a file
// that was read.
void setPoHeader(ZvStringHash &headers, ZvStringList &order, const ZvString &name, const ZvString &value)
{
    if (!order.contains(name))
        order.append(name);
    headers.insert(poHeaderKey(name), value);
}

int PoLine::indexOf(char c, int from) const
{
    if (from < 0)
        from = 0;
    // Also covers an empty line, whose data pointer may be null and must not reach memchr.
    if (from >= size)
        return -1;
    const void *found = std::memchr(data + from, c, size_t(size - from));
    // Counted from the start of the line, not from the position where the search began.
    return found ? int(static_cast<const char *>(found) - data) : -1;
}

// The lines point into the given bytes, trimmed at both ends, so the array must stay alive and
// unchanged while they are used. Trimming also drops the '\r' of CRLF files.
std::vector<PoLine> splitPoLines(const ZvByteArray &bytes)
{
    std::vector<PoLine> lines;
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    // Room for an assumed 40 bytes a line; a wrong estimate only costs memory or a reallocation.
    lines.reserve(size_t(bytes.size() / 40 + 2));
    for (;;) {
        const char *stop = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *last = stop ? stop : end;
        const char *first = p;
        while (first < last && isBlank(*first))
            ++first;
        while (first < last && isBlank(last[-1]))
            --last;
        lines.push_back(PoLine{ first, int(last - first) });
        if (!stop)
            break;
        p = stop + 1;
    }
    // An extra empty line after the last one, which ends a string or a comment block just as a
    // blank line in the file does.
    lines.push_back(PoLine{});
    return lines;
}

namespace {

// Whether any of the eight bytes at p is a quote or a backslash.
bool holdsQuoteOrBackslash(const char *p)
{
    // Works on a whole word: XOR turns a matching byte into zero, and subtracting one then sets
    // its high bit where the original had none. For '"' that is 0x22 ^ 0x22 = 0, then 0xff, so the
    // result is not zero. A borrow can mark a neighbour wrongly, but only when a real match
    // exists, so yes or no stays exact although the position does not.
    const zvuint64 ones = 0x0101010101010101ull;
    const zvuint64 highs = 0x8080808080808080ull;
    zvuint64 word;
    // Copied rather than read through a cast pointer, because p need not be aligned. Eight bytes
    // must be readable there.
    std::memcpy(&word, p, 8);
    const zvuint64 quotes = word ^ (ones * '"');
    const zvuint64 backslashes = word ^ (ones * '\\');
    return (((quotes - ones) & ~quotes) | ((backslashes - ones) & ~backslashes)) & highs;
}

} // namespace

// Reads the quoted text that starts on line l at offset, plus the continuation lines that begin
// with the prefix, and resolves the escapes to raw bytes. On success l ends on the last line used
// and does not move when there was no quote.
ZvByteArray readPoString(const std::vector<PoLine> &lines, int &l, int offset, const char *prefix,
                         ConversionOptions &options, bool *quoted)
{
    ZvByteArray result;
    if (quoted)
        *quoted = false;
    const int prefixLength = int(std::strlen(prefix));
    int lastUsed = -1;
    for (int line = l; line < int(lines.size()); ++line) {
        const PoLine &s = lines[size_t(line)];
        // A blank line ends the text even with an empty prefix, which each line would match.
        if (s.isEmpty() || !s.startsWith(prefix, prefixLength))
            break;
        const int size = s.size;
        const char *const bytes = s.data;
        int i = offset;
        while (i < size && isBlank(bytes[i]))
            ++i;
        // A line without a quote at this place, such as the next keyword, belongs to what follows.
        if (i >= size || bytes[i] != '"')
            break;
        ++i;
        if (quoted)
            *quoted = true;
        for (;;) {
            // The plain run up to the next quote or backslash goes in at once.
            int run = i;
            // Skips clean blocks of eight bytes; the loop after it finds the exact byte and
            // handles the tail shorter than eight.
            while (size - run >= 8 && !holdsQuoteOrBackslash(bytes + run))
                run += 8;
            while (run < size && bytes[run] != '"' && bytes[run] != '\\')
                ++run;
            if (run > i) {
                // Room for the rest of the line at once: a string of one
                // line without escapes is allocated once.
                if (result.capacity() < result.size() + (size - i))
                    result.reserve(result.size() + (size - i));
                result.append(bytes + i, run - i);
                i = run;
            }
            if (i >= size) {
                // The closing quote is missing. What was gathered from earlier lines is dropped as
                // well, and l moves here so that the reading resumes on the next line.
                options.appendError(catalogTr("PO parsing error: premature end of line %1.").arg(line + 1));
                l = line;
                return ZvByteArray();
            }
            char c = bytes[i];
            if (c == '"') {
                ++i;
                if (i == size)
                    break;
                int j = i;
                while (j < size && isBlank(bytes[j]))
                    ++j;
                // Another quoted piece on the same line continues the text: "a" "b" reads as ab.
                // The writer depends on this when it splits after a hexadecimal escape.
                if (j < size && bytes[j] == '"') {
                    i = j + 1;
                    continue;
                }
                // The error is noted, but the text up to the closing quote is kept.
                options.appendError(catalogTr("PO parsing error: extra characters on line %1.").arg(line + 1));
                break;
            }
            // Steps past the backslash; if the line ends there, the escape is incomplete.
            ++i;
            if (i >= size) {
                options.appendError(catalogTr("PO parsing error: premature end of line %1.").arg(line + 1));
                l = line;
                return ZvByteArray();
            }
            c = bytes[i];
            switch (c) {
            case 'n': result += '\n'; ++i; continue;
            case 'r': result += '\r'; ++i; continue;
            case 't': result += '\t'; ++i; continue;
            case 'v': result += '\v'; ++i; continue;
            case 'a': result += '\a'; ++i; continue;
            case 'b': result += '\b'; ++i; continue;
            case 'f': result += '\f'; ++i; continue;
            case '"':
            case '\\': result += c; ++i; continue;
            default: break;
            }
            // Here i is still on the first digit, so the loop reads it again: \101 runs through 1
            // and 8 to 65, the letter A.
            if (c >= '0' && c <= '7') {
                // Only the low byte is kept, however many digits follow.
                uint value = 0;
                while (i < size && bytes[i] >= '0' && bytes[i] <= '7') {
                    value = ((value << 3) | uint(bytes[i] - '0')) & 0xff;
                    ++i;
                }
                // The escape gives a byte, not a character; a sequence of several bytes becomes
                // one character only when the text is decoded.
                result += char(value);
            } else if (c == 'x' && i + 1 < size && isHexDigit(bytes[i + 1])) {
                // Moves from the 'x' to its first digit, which the condition has already checked.
                // Without a digit the escape is treated as invalid below.
                ++i;
                uint value = 0;
                while (i < size && isHexDigit(bytes[i])) {
                    value = ((value << 4) | uint(hexValue(bytes[i]))) & 0xff;
                    ++i;
                }
                result += char(value);
            } else {
                // An unknown escape stays in the text with its backslash. The reported error still
                // makes the load fail.
                options.appendError(catalogArg2(catalogTr("PO parsing error: invalid escape '\\%1' (line %2)."),
                                                ZvString::fromLatin1(ZvByteArray(1, c)), ZvString::number(line + 1)));
                result += '\\';
                result += c;
                ++i;
            }
        }
        lastUsed = line;
        // The keyword stands on the first line only; later lines are searched from right behind
        // the prefix.
        offset = prefixLength;
    }
    if (lastUsed >= 0)
        l = lastUsed;
    return result;
}

namespace {

bool isContinuation(uchar c)
{
    // True for the bytes 0x80 to 0xbf, which can only follow the first byte of a sequence.
    return (c & 0xc0) == 0x80;
}

} // namespace

namespace {

// The UTF-16 units of well-formed UTF-8, written to out when given (room
// for end - p units); -1 at the first ill-formed or cut sequence.
int decodeWellFormedUtf8(const uchar *p, const uchar *const end, ushort *out)
{
    // The count cannot exceed the number of bytes: sequences of one to three bytes give one unit
    // and those of four bytes give two. Callers size their buffers by this.
    int units = 0;
    while (p < end) {
        // ASCII eight bytes at a time.
        if (end - p >= 8) {
            zvuint64 word;
            std::memcpy(&word, p, 8);
            // No high bit in the word means eight ASCII characters, each of which is its own unit.
            if (!(word & 0x8080808080808080ull)) {
                if (out) {
                    for (int i = 0; i < 8; ++i)
                        out[units + i] = p[i];
                }
                p += 8;
                units += 8;
                continue;
            }
        }
        const uchar b = *p;
        const zvptrdiff left = end - p;
        char32_t c;
        if (b < 0x80) {
            c = b;
            p += 1;
        } else if (b < 0xc2) {
            // Either a continuation byte without a start, or 0xc0 and 0xc1, which could only spell
            // ASCII in two bytes.
            return -1;
        } else if (b < 0xe0) {
            if (left < 2 || !isContinuation(p[1]))
                return -1;
            // Five bits and six bits: 0xc3 0xa9 gives 0xc0 | 0x29 = U+00E9.
            c = (char32_t(b & 0x1f) << 6) | (p[1] & 0x3f);
            p += 2;
        } else if (b < 0xf0) {
            if (left < 3 || !isContinuation(p[1]) || !isContinuation(p[2]))
                return -1;
            if ((b == 0xe0 && p[1] < 0xa0) || (b == 0xed && p[1] >= 0xa0)) // too long, or a surrogate
                return -1;
            // Four, six and six bits: 0xe2 0x9d 0xa2 gives 0x2000 | 0x740 | 0x22 = U+2762.
            c = (char32_t(b & 0x0f) << 12) | (char32_t(p[1] & 0x3f) << 6) | (p[2] & 0x3f);
            p += 3;
        } else if (b < 0xf5) {
            if (left < 4 || !isContinuation(p[1]) || !isContinuation(p[2]) || !isContinuation(p[3]))
                return -1;
            if ((b == 0xf0 && p[1] < 0x90) || (b == 0xf4 && p[1] >= 0x90)) // too long, or past U+10FFFF
                return -1;
            // Three bits and three times six: 0xf0 0x9f 0x98 0x80 gives 0x1f000 | 0x600 = U+1F600,
            // stored as a surrogate pair.
            c = (char32_t(b & 0x07) << 18) | (char32_t(p[1] & 0x3f) << 12) | (char32_t(p[2] & 0x3f) << 6)
                | (p[3] & 0x3f);
            p += 4;
            if (out) {
                out[units] = ZvChar::highSurrogate(c);
                out[units + 1] = ZvChar::lowSurrogate(c);
            }
            units += 2;
            // Skips the common end of the loop, which stores a single unit.
            continue;
        } else {
            return -1;
        }
        if (out)
            out[units] = ushort(c);
        ++units;
    }
    return units;
}

} // namespace

// Returns false for anything ill-formed and then leaves the output string untouched, so the caller
// can turn to the codec instead.
bool poDecodeUtf8(const char *bytes, int size, ZvString *text)
{
    const uchar *const begin = reinterpret_cast<const uchar *>(bytes);
    const uchar *const end = begin + size;
    // The text is allocated at its size (the codec sizes for the worst
    // case): a short one is decoded once, on the stack, and copied; a long
    // one is counted first.
    ushort local[512];
    // 512 units suffice for 512 bytes, since the decoder gives no more units than it reads bytes.
    if (size <= 512) {
        const int units = decodeWellFormedUtf8(begin, end, local);
        if (units < 0)
            return false;
        *text = ZvString(reinterpret_cast<const ZvChar *>(local), units);
        return true;
    }
    const int units = decodeWellFormedUtf8(begin, end, nullptr);
    if (units < 0)
        return false;
    // Left unfilled because the second pass writes exactly the counted units. That pass cannot
    // fail, as it sees the bytes the first one accepted.
    ZvString result(units, Vela::Uninitialized);
    decodeWellFormedUtf8(begin, end, reinterpret_cast<ushort *>(result.data()));
    *text = result;
    return true;
}

// Undoes escapePoContext in place and moves the part before the separator into context. "a~|b|c"
// gives the context "a|b" and leaves "c".
void splitPoContext(ZvByteArray &msgctxt, ZvByteArray &context)
{
    ZvByteArray unescaped;
    int split = -1;
    for (int i = 0; i < msgctxt.size(); ++i) {
        const char c = msgctxt.at(i);
        // The character after '~' is taken literally and cannot separate. A '~' at the very end
        // has nothing to escape and stays.
        if (c == '~' && i + 1 < msgctxt.size()) {
            unescaped += msgctxt.at(++i);
        } else {
            // The position counts in the unescaped text, where the cut is made. A later bare '|'
            // replaces an earlier one, so the last one separates.
            if (c == '|')
                split = unescaped.size();
            unescaped += c;
        }
    }
    if (split >= 0) {
        context = unescaped.left(split);
        msgctxt = unescaped.mid(split + 1);
    } else {
        // Without a separator the context is left alone, so one from a "#. ts-context " line
        // survives.
        msgctxt = unescaped;
    }
}

// Gives the complete lines of one keyword, final line feed included. The text is first escaped and
// split after each line feed, then, unless noWrap is set, cut to width.
ZvString writePoString(const ZvString &prefix, const ZvString &keyword, bool noWrap, const ZvString &value)
{
    ZvStringList lines;
    ZvString line;
    for (int i = 0; i < value.size(); ++i) {
        const ushort c = value.at(i).unicode();
        switch (c) {
        case '\n':
            line += ZvLatin1String("\\n");
            lines.append(line);
            line.clear();
            continue;
        case '\r': line += ZvLatin1String("\\r"); continue;
        case '\t': line += ZvLatin1String("\\t"); continue;
        case '\v': line += ZvLatin1String("\\v"); continue;
        case '\a': line += ZvLatin1String("\\a"); continue;
        case '\b': line += ZvLatin1String("\\b"); continue;
        case '\f': line += ZvLatin1String("\\f"); continue;
        case '"': line += ZvLatin1String("\\\""); continue;
        case '\\': line += ZvLatin1String("\\\\"); continue;
        default: break;
        }
        // Control characters without a short escape go out in hexadecimal.
        if (c < 32) {
            line += ZvLatin1String("\\x");
            line += ZvString::number(int(c), 16);
            // readPoString takes as many hexadecimal digits as follow, so a digit that belongs to
            // the text must be cut off by closing and reopening the quotes: U+0001 and "a" become
            // \x1""a.
            if (i + 1 < value.size() && value.at(i + 1).unicode() < 0x80
                && isHexDigit(char(value.at(i + 1).unicode())))
                line += ZvLatin1String("\"\"");
        } else {
            line += ZvChar(c);
        }
    }
    // Added even when empty, so the list has at least one item and first() below is valid.
    lines.append(line);

    if (!noWrap) {
        // A text that fits on the keyword's line stays there. Otherwise that line gets an empty
        // string and the whole text starts on the next one. Lengths are those of the escaped text.
        if (lines.size() > 1 || lines.first().size() >= 77 - prefix.size() - keyword.size()) {
            const int limit = 77 - prefix.size();
            ZvStringList wrapped;
            wrapped.append(ZvString(ZvLatin1String("")));
            for (const ZvString &output : lines) {
                int p = 0;
                bool cut = false;
                while (p + limit < output.size()) {
                    int blank = output.lastIndexOf(ZvChar(' '), p + limit - 1);
                    // No blank within the limit: the line runs over to the next blank, or to its
                    // end when there is none.
                    if (blank < p) {
                        blank = output.indexOf(ZvChar(' '), p + limit);
                        if (blank < 0)
                            break;
                    }
                    // The blank stays at the end of the piece, so the joined pieces give the exact
                    // text again. No escape contains a blank, so none is cut in two.
                    wrapped.append(output.mid(p, blank + 1 - p));
                    p = blank + 1;
                    cut = true;
                }
                // Leaves out an empty rest after a cut at the very end, but keeps a line that was
                // not cut, even an empty one.
                if (!cut || p < output.size())
                    wrapped.append(output.mid(p));
            }
            lines = wrapped;
        }
    } else if (lines.size() > 1) {
        // Without wrapping, the breaks at line feeds remain, and the text again starts below the
        // keyword.
        lines.prepend(ZvString(ZvLatin1String("")));
    }

    ZvString result = prefix;
    result += keyword;
    result += ZvLatin1String(" \"");
    // Closes one line and opens the next with the prefix, which an entry in "#~ " form needs on
    // each of its lines.
    ZvString joiner(ZvLatin1String("\"\n"));
    joiner += prefix;
    joiner += ZvChar('"');
    result += lines.join(joiner);
    result += ZvLatin1String("\"\n");
    return result;
}

ZvString writeCommentLines(const ZvString &prefix, const ZvString &value)
{
    // A lone line feed is what a bare "#" was read as. Split, it would give two lines and grow
    // with each reading and writing.
    const ZvString textValue = value == ZvLatin1String("\n") ? ZvString(ZvLatin1String("")) : value;
    ZvString result;
    for (const ZvString &part : textValue.split(ZvChar('\n'), Vela::KeepEmptyParts)) {
        result += prefix;
        // An empty part gets the prefix alone, without a trailing blank.
        if (!part.isEmpty()) {
            result += ZvChar(' ');
            result += part;
        }
        result += ZvChar('\n');
    }
    return result;
}

bool loadPo(Catalog &catalog, ZvIODevice &device, ConversionOptions &options)
{
    // A new reader for each load, since its codec, header and error state belong to one file.
    PoReader reader(catalog, options);
    return reader.read(device);
}

// Builds the whole file in memory and writes it once at the end, so a false return leaves the
// device without a byte. Messages that PO cannot carry are skipped with a warning and do not make
// the save fail.
bool savePo(const Catalog &catalog, ZvIODevice &device, ConversionOptions &options)
{
    ZvTextCodec *codec = ZvTextCodec::codecForName("UTF-8");
    const ZvList<CatalogMessage> messages = catalog.messages();
    // The id and the flags are written on one comment line each, unescaped: a
    // line feed in either would start a line of its own and change the file.
    for (const CatalogMessage &message : messages) {
        if (message.id().contains(ZvChar('\n')) || message.extra(text("po-flags")).contains(ZvChar('\n'))) {
            options.appendError(catalogTr("A line break cannot be written in a PO comment line: %1")
                                    .arg(describeMessage(message)));
            return false;
        }
    }
    // One message with a context switches the whole file: the header announces it, and then every
    // msgctxt must be escaped, including those of messages without a context, or a '|' in a
    // comment would be read as the separator.
    bool splitContext = false;
    for (const CatalogMessage &message : messages) {
        if (!message.contextRef().isEmpty()) {
            splitContext = true;
            break;
        }
    }

    ZvString out;
    // Already holds its '#' marks, as finishHeader stored raw lines.
    const ZvString headerComment = catalog.extra(text("po-header_comment"));
    if (!headerComment.isEmpty()) {
        out += headerComment;
        out += ZvChar('\n');
    }
    out += ZvLatin1String("msgid \"\"\n");

    // A copy, so the fields set below do not change the catalog. Its header extras are keyed by
    // poHeaderKey, which lets fields unknown to this code pass through.
    ZvStringHash headers = catalog.extras();
    ZvStringList order = catalog.extra(text("po-headers")).split(ZvChar(','), Vela::SkipEmptyParts);
    // These three replace what the file read had, because the output is UTF-8 whatever the source
    // was.
    setPoHeader(headers, order, text("MIME-Version"), text("1.0"));
    setPoHeader(headers, order, text("Content-Type"),
                text("text/plain; charset=") + ZvString::fromLatin1(codec->name()));
    setPoHeader(headers, order, text("Content-Transfer-Encoding"), text("8bit"));
    bool pluralFormsSet = false;
    if (!catalog.languageCode().isEmpty()) {
        ZvLocale::Language language;
        ZvLocale::Country country;
        Catalog::languageAndCountry(catalog.languageCode(), &language, &country);
        const char *gettextRules = nullptr;
        if (lookupPluralRules(language, country, nullptr, nullptr, &gettextRules)) {
            // The forms follow the rule the file read stated, when it
            // stated one; else the table's.
            const ZvString stated = catalog.statedPluralRule();
            setPoHeader(headers, order, text("Plural-Forms"),
                        pluralFormCount(stated) > 0 ? stated : ZvString::fromLatin1(gettextRules));
            pluralFormsSet = true;
        }
        setPoHeader(headers, order, text("X-Language"), catalog.languageCode());
    }
    // Without a rule from the table, the header must still count the forms
    // the plural messages have: the value kept from the file read when it
    // agrees, else the rule for that count.
    const ZvString pluralFormsName = text("Plural-Forms");
    const ZvString pluralFormsKey = poHeaderKey(pluralFormsName);
    if (!pluralFormsSet) {
        int forms = 0;
        for (const CatalogMessage &message : messages) {
            // A plural message without translations counts as one form: messages with 0, 2 and 3
            // texts give 3, and a catalog without plurals gives 0, for which no rule is set.
            if (message.isPlural())
                forms = std::max(forms, std::max(message.translationCount(), 1)); // one msgstr at least
        }
        const char *rule = pluralRuleForFormCount(forms);
        if (rule && pluralFormCount(headers.value(pluralFormsKey)) != forms)
            headers.insert(pluralFormsKey, ZvString::fromLatin1(rule));
    }
    // A value kept from the file read (no target language) goes where the
    // default order has it, after the fields that come before it there.
    bool pluralFormsListed = false;
    for (const ZvString &name : order)
        pluralFormsListed = pluralFormsListed || poHeaderKey(name) == pluralFormsKey; // any spelling
    if (!pluralFormsSet && headers.contains(pluralFormsKey) && !pluralFormsListed) {
        // Ends up behind the last of the three fields that precede this one by default. With
        // MIME-Version at 2, Content-Type at 1 and Content-Transfer-Encoding at 3 it becomes 4.
        int position = 0;
        for (int d = 0; d < 3; ++d) {
            const int at = order.indexOf(ZvString::fromLatin1(defaultHeaderOrder[d]));
            if (at >= position)
                position = at + 1;
        }
        order.insert(position, pluralFormsName);
    }
    if (!catalog.sourceLanguageCode().isEmpty())
        setPoHeader(headers, order, text("X-Source-Language"), catalog.sourceLanguageCode());
    if (splitContext)
        setPoHeader(headers, order, text("X-Vela-Contexts"), text("true"));
    ZvString header;
    for (const ZvString &name : order) {
        header += name;
        header += ZvLatin1String(": ");
        // Looked up by key, so a name kept in the file's own spelling still finds its value.
        header += headers.value(poHeaderKey(name));
        header += ZvChar('\n');
    }
    // Not wrapped by width, so each field stays whole on a line of its own.
    out += writePoString(ZvString(), text("msgstr"), true, header);

    const bool writeReferences = catalog.locationMode() != Catalog::None;
    ZvReferenceNames referenceNames(options);
    // A context's comment entry goes in once: a second with the same
    // comment would be the same msgctxt and msgid again, which no reader of
    // PO files takes.
    ZvSet<MessageKey> contextComments;
    for (const CatalogMessage &message : messages) {
        if (message.sourceTextRef().isEmpty() && message.idRef().isEmpty() && !isVanishedOrObsolete(message)) {
            const MessageKey key{ message.context(), ZvString(), message.comment() };
            // The comment is part of the key, so entries of one context with different comments
            // are all written.
            if (contextComments.contains(key))
                continue;
            contextComments.insert(key);
        }
        if (const int c = poUncarriableCharacter(message); c >= 0) {
            options.appendError(leftOutWarning(
                "Warning: the character U+%1 cannot be written in PO files: %2 is left out of %3", ushort(c),
                message, options));
            continue;
        }
        // The blank line separates the entry from the one before. It comes after the skips above,
        // which therefore leave no gap.
        out += ZvChar('\n');
        if (!message.translatorComment().isEmpty())
            out += writeCommentLines(text("#"), message.translatorComment());
        if (!message.extraComment().isEmpty())
            out += writeCommentLines(text("#."), message.extraComment());
        if (!message.idRef().isEmpty()) {
            out += ZvLatin1String("#. ts-id ");
            out += message.id();
            out += ZvChar('\n');
        }

        // References as TS writes them: none at all, or named relative to
        // the catalog's directory.
        const ZvString referencesKey = text("po-references");
        if (writeReferences && (!message.fileNameRef().isEmpty() || message.hasExtra(referencesKey))) {
            ZvStringList items;
            for (const CatalogMessage::Reference &reference : message.allReferences()) {
                // The line number is filled in first and the file name last, so a "%1" inside a
                // file name is not taken for a place to fill.
                items.append(ZvString(ZvLatin1String("%2:%1"))
                                 .arg(reference.lineNumber)
                                 .arg(referenceNames.nameOf(reference.fileName)));
            }
            if (message.hasExtra(referencesKey))
                items.append(message.extra(referencesKey));
            // Wrapped into lines first, each of which then gets its own "#:".
            out += writeCommentLines(text("#:"), wrapReferences(items.join(ZvChar(' '))));
        }

        bool noWrap = false;
        bool skipFormat = false;
        ZvStringList flags;
        const ZvStringList translations = message.translations();
        bool anyTranslated = false;
        for (const ZvString &translation : translations)
            anyTranslated = anyTranslated || !translation.isEmpty();
        // Unfinished alone is no reason for the flag: the reader already takes an entry without a
        // translation for unfinished.
        if ((message.type() == CatalogMessage::Unfinished || message.type() == CatalogMessage::Obsolete)
            && anyTranslated)
            flags.append(text("fuzzy"));
        const ZvString flagsKey = text("po-flags");
        if (message.hasExtra(flagsKey)) {
            const ZvString value = message.extra(flagsKey);
            // Appended as one item, since the stored value is already joined with the same
            // separator.
            flags.append(value);
            for (const ZvString &part : value.split(ZvLatin1String(", "), Vela::KeepEmptyParts)) {
                if (part == ZvLatin1String("no-wrap"))
                    noWrap = true;
                // Any format flag that was kept, such as c-format, suppresses the automatic one
                // below.
                if (part.endsWith(ZvLatin1String("-format")))
                    skipFormat = true;
            }
        }
        if (!skipFormat && hasFormatDirective(message.sourceTextRef()))
            flags.append(text("vela-format"));
        if (!flags.isEmpty()) {
            out += ZvLatin1String("#, ");
            out += flags.join(text(", "));
            out += ZvChar('\n');
        }

        const bool gone = isVanishedOrObsolete(message);
        // The previous texts come ahead of the current ones, and entries out of use have a marker
        // of their own for them, as readComment expects.
        const ZvString oldPrefix = text(gone ? "#~| " : "#| ");
        if (!message.oldComment().isEmpty())
            out += writePoString(oldPrefix, text("msgctxt"), noWrap,
                                 splitContext ? escapePoContext(message.oldComment()) : message.oldComment());
        if (!message.oldSourceText().isEmpty())
            out += writePoString(oldPrefix, text("msgid"), noWrap, message.oldSourceText());
        const ZvString oldPlural = message.extra(text("po-old_msgid_plural"));
        if (!oldPlural.isEmpty())
            out += writePoString(oldPrefix, text("msgid_plural"), noWrap, oldPlural);

        const ZvString prefix = text(gone ? "#~ " : "");
        // The separator is written even when the comment is empty. Context "A|B" with comment "c"
        // gives "A~|B|c", which splits again at the last bare '|'.
        if (!message.contextRef().isEmpty()) {
            ZvString msgctxt = escapePoContext(message.context());
            msgctxt += ZvChar('|');
            msgctxt += escapePoContext(message.comment());
            out += writePoString(prefix, text("msgctxt"), noWrap, msgctxt);
        } else if (!message.commentRef().isEmpty()) {
            out += writePoString(prefix, text("msgctxt"), noWrap,
                                 splitContext ? escapePoContext(message.comment()) : message.comment());
        }
        out += writePoString(prefix, text("msgid"), noWrap, message.sourceText());
        if (message.isPlural()) {
            ZvString plural = message.extra(text("po-msgid_plural"));
            // The counterpart of the reader, which stores no plural equal to the msgid.
            if (plural.isEmpty())
                plural = message.sourceText();
            out += writePoString(prefix, text("msgid_plural"), noWrap, plural);
            // A plural entry without any msgstr would not read back at all.
            const ZvStringList forms = translations.isEmpty() ? ZvStringList{ ZvString() } : translations;
            for (int i = 0; i < forms.size(); ++i) {
                // The numbers simply count up, in the order in which the reader collects the
                // forms.
                out += writePoString(prefix, ZvString(ZvLatin1String("msgstr[%1]")).arg(i), noWrap,
                                     replaced(forms.at(i), lengthVariantSeparator, poLengthVariantSeparator));
            }
        } else {
            out += writePoString(prefix, text("msgstr"), noWrap,
                                 replaced(message.translation(), lengthVariantSeparator, poLengthVariantSeparator));
        }
    }
    // The text is encoded by the same codec whose name went into Content-Type.
    device.write(codec->fromUnicode(out));
    return true;
}

bool savePot(const Catalog &catalog, ZvIODevice &device, ConversionOptions &options)
{
    // Works on a copy, because dropping the translations must not touch the caller's catalog. A
    // template is then written like any other PO file.
    Catalog copy = catalog;
    copy.dropTranslations();
    return savePo(copy, device, options);
}
