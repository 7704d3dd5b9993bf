/*
 * Turns a stream of XmlOutputItem values into indented XML text, with operator<< sending each item
 * to the method or branch that writes it. A start tag stays unfinished in state TagOpen so that
 * attributes can still join it; a following child, text or value supplies the '>' through
 * finishStartTag, while a direct close makes it " />". The tag stack, level, indent and state move
 * together in openTag and closeTag. Names and values pass through convertText or checkedText,
 * which drop what XML cannot hold and keep the first refusal for hasError. Output gathers in m_out
 * and the destructor writes the remainder, so the stream must outlive the writer.
 */
#include "xmloutput.h"

#include "global/zvlogging.h"
#include "serialization/zvtextstream.h"

#include <cstdio>

namespace {

// Units that XML 1.0 cannot carry, neither as text nor as a reference.
bool zvIsXmlForbiddenUnit(uint u)
{
    // Surrogates are not covered here, because whether one is allowed depends on its neighbour;
    // the callers test for pairs themselves.
    return (u < 0x20 && u != 0x09 && u != 0x0a && u != 0x0d) || u == 0xfffe || u == 0xffff;
}

// The length of the UTF-8 sequence of held bytes at i, with its code point;
// 0 when none starts there.
int zvUtf8SequenceAt(const ZvChar *s, int n, int i, uint *code)
{
    // ASCII also yields 0, so callers must deal with units below 0x80 first. On a 0 return *code
    // may hold a partial value and must not be used.
    const uint lead = s[i].unicode();
    int length = 0;
    uint least = 0;
    // Leads 0xc0 and 0xc1 are left out because they could only start overlong forms of ASCII, and
    // leads above 0xf4 because they would exceed 0x10ffff.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        least = 0x80;
        *code = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        least = 0x800;
        *code = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        least = 0x10000;
        *code = lead & 0x07;
    } else {
        return 0;
    }
    // This must come before the loop, which reads up to s[i + length - 1] without a bounds test of
    // its own.
    if (i + length > n)
        return 0;
    for (int k = 1; k < length; ++k) {
        const uint u = s[i + k].unicode();
        if (u < 0x80 || u > 0xbf)
            return 0;
        *code = (*code << 6) | (u & 0x3f);
    }
    // The byte pattern alone is not enough: E0 80 80 decodes to 0, below the least value 0x800 for
    // three bytes, ED A0 80 gives the surrogate 0xd800, and F4 90 80 80 gives 0x110000.
    if (*code < least || *code > 0x10ffff || (*code >= 0xd800 && *code <= 0xdfff))
        return 0;
    return length;
}

// A character as UTF-8 bytes, one per unit.
void appendUtf8Units(ZvString &out, uint code)
{
    // Expects a code of at least 0x80, since a smaller one would come out as an overlong pair. For
    // 0x20ac the units are 0xe2, 0x82 and 0xac: the top 4 bits, the middle 6 and the last 6.
    if (code < 0x800) {
        out.append(ZvChar(ushort(0xc0 | code >> 6)));
    } else {
        if (code < 0x10000) {
            out.append(ZvChar(ushort(0xe0 | code >> 12)));
        } else {
            out.append(ZvChar(ushort(0xf0 | code >> 18)));
            out.append(ZvChar(ushort(0x80 | ((code >> 12) & 0x3f))));
        }
        out.append(ZvChar(ushort(0x80 | ((code >> 6) & 0x3f))));
    }
    out.append(ZvChar(ushort(0x80 | (code & 0x3f))));
}

// The units below 0x80 that escaped text carries as they are.
struct ZvPlainAscii
{
    bool plain[0x80] = {};
    constexpr ZvPlainAscii()
    {
        // Controls below 0x20 stay false, tab and line breaks included, so that convertText stops
        // at them and writes a reference or refuses them.
        for (int u = 0x20; u < 0x80; ++u)
            plain[u] = u != '&' && u != '<' && u != '>' && u != '"' && u != '\'';
    }
};
constexpr ZvPlainAscii zvPlainAscii;

// Names in warnings are reduced to Latin-1 ("?" beyond it); the logger
// takes its arguments as UTF-8.
ZvByteArray zvWarningName(const ZvString &name)
{
    return ZvString::fromLatin1(name.toLatin1()).toUtf8();
}

// "&#x" at least four upper-case hexadecimal digits ";".
void appendReference(ZvString &out, uint code)
{
    // The longest result, for 0x10ffff, is "&#x10FFFF;": ten characters and the terminator.
    char ref[16];
    std::snprintf(ref, sizeof ref, "&#x%04X;", code);
    out.append(ZvLatin1String(ref));
}

} // namespace

// m_builtIndentString is initialised from m_indentString, which works because the header declares
// m_indentString first; keep that order.
XmlOutput::XmlOutput(ZvTextStream &stream, Conversion conversion)
    : m_stream(stream), m_indentString(ZvLatin1String("\t")), m_builtIndentString(m_indentString),
      m_conversion(conversion)
{
}

XmlOutput::~XmlOutput()
{
    // Closing the tags adds text to m_out, so it has to precede the final flushText.
    closeAllTags();
    flushText(true);
    // Line breaks do not flush: the whole document goes out once, here.
    m_stream.flush();
}

void XmlOutput::flushText(bool all)
{
    // Without all, text stays in the buffer until it reaches 32768 units.
    if (m_out.m_text.isEmpty() || (!all && m_out.m_text.size() < 32768))
        return;
    m_stream << m_out.m_text;
    m_out.m_text.resize(0);
}

void XmlOutput::lineBreak()
{
    m_out << '\n';
}

void XmlOutput::finishStartTag()
{
    if (m_state == TagOpen) {
        m_out << '>';
        m_state = InContent;
    }
}

// One unit is added or dropped per change of level, so deep nesting costs no
// more than shallow nesting; a changed unit rebuilds the indent once.
void XmlOutput::updateIndent(int oldLevel)
{
    // Callers change m_currentLevel first and pass the former value. A jump of more than one level
    // also takes the full rebuild, as the steps below add or remove a single unit.
    if (m_builtIndentString != m_indentString || m_currentLevel < oldLevel - 1 || m_currentLevel > oldLevel + 1) {
        m_builtIndentString = m_indentString;
        m_currentIndent.clear();
        for (int i = 0; i < m_currentLevel; ++i)
            m_currentIndent.append(m_indentString);
        return;
    }
    if (m_currentLevel > oldLevel)
        m_currentIndent.append(m_indentString);
    else if (m_currentLevel < oldLevel)
        m_currentIndent.chop(m_indentString.size());
}

ZvByteArray XmlOutput::innermostName() const
{
    return m_tagStack.isEmpty() ? ZvByteArray("Root") : zvWarningName(m_tagStack.last());
}

// The first refusal is kept: "<fault> (<what> <where>)".
bool XmlOutput::noteError(const char *fault, ushort unit, const char *what, const ZvString &where)
{
    // The text doubles as the error flag, so the unit and place set below always belong to the
    // same refusal as the text.
    if (!m_errorText.isNull())
        return false;
    ZvString text = ZvString::fromLatin1(fault);
    text += ZvLatin1String(" (");
    text += ZvString::fromLatin1(what);
    text += ZvLatin1String(" ");
    text += where;
    text += ZvLatin1String(")");
    m_errorText = text;
    m_errorUnit = unit;
    m_errorPlace = where;
    return true;
}

void XmlOutput::noteBadUnit(ushort unit, const char *what, const ZvString &where)
{
    char fault[48];
    std::snprintf(fault, sizeof fault, "U+%04X cannot be written in XML", unit);
    noteError(fault, unit, what, where);
}

void XmlOutput::noteBadByte(const ZvString &value, ushort unit, const char *what, const ZvString &where)
{
    char fault[32];
    std::snprintf(fault, sizeof fault, "byte 0x%02X is not UTF-8", unit);
    // A later bad byte must not mark an earlier refusal of another kind as an encoding error, so
    // these fields are set only when this refusal was the one kept.
    if (!noteError(fault, unit, what, where))
        return;
    m_errorEncoding = true;
    m_errorValue = value;
}

bool zvHeldBytesAreUtf8(const ZvString &text)
{
    const ZvChar *s = text.constData();
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const ushort u = s[i].unicode();
        if (u < 0x80)
            continue;
        // Stricter than convertText, which with held bytes accepts a unit beyond 0xff as a
        // character of its own.
        if (u > 0xff)
            return false;
        uint code = 0;
        const int length = zvUtf8SequenceAt(s, n, i, &code);
        if (length == 0)
            return false;
        // The loop's ++i adds the last step: a three-byte sequence at 4 moves i to 6 here and on
        // to 7.
        i += length - 1;
    }
    return true;
}

ZvString XmlOutput::checkedText(const ZvString &text, const char *what, const ZvString &where)
{
    const ZvChar *s = text.constData();
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const ushort u = s[i].unicode();
        // A surrogate counts as lone when its partner is not directly beside it. In D83D D83D DE00
        // the first unit is lone and the other two form a pair.
        const bool lone = (ZvChar::isHighSurrogate(u) && !(i + 1 < n && s[i + 1].isLowSurrogate()))
            || (ZvChar::isLowSurrogate(u) && !(i > 0 && s[i - 1].isHighSurrogate()));
        if (!zvIsXmlForbiddenUnit(u) && !lone)
            continue;
        // Rare: build a copy without the units that cannot be written.
        ZvString clean;
        clean.reserve(n);
        // The copy restarts at 0 and reports every dropped unit, though noteError keeps just the
        // first. Neighbours are looked up in the source s, not in the copy, so a dropped unit
        // cannot bring two halves together into a pair.
        for (int j = 0; j < n; ++j) {
            const ushort v = s[j].unicode();
            const bool loneHere = (ZvChar::isHighSurrogate(v) && !(j + 1 < n && s[j + 1].isLowSurrogate()))
                || (ZvChar::isLowSurrogate(v) && !(j > 0 && s[j - 1].isHighSurrogate()));
            if (zvIsXmlForbiddenUnit(v) || loneHere)
                noteBadUnit(v, what, where);
            else
                clean.append(s[j]);
        }
        return clean;
    }
    return text;
}

ZvString XmlOutput::convertText(const ZvString &text, const char *what, const ZvString &where)
{
    if (text.isEmpty())
        return ZvString();
    if (m_conversion == Verbatim)
        return checkedText(text, what, where);
    const ZvChar *s = text.constData();
    const int n = text.size();
    // Most names and values need nothing: hand back the shared text.
    const ushort plainEnd = m_asciiOnly || m_heldBytes ? 0x80 : 0xd800;
    // Finds the longest prefix that needs no work. With ASCII output or held bytes it ends at the
    // first unit from 0x80 up; otherwise it runs up to 0xd800, where surrogates begin, and the
    // loop below sorts out what follows.
    int first = 0;
    while (first < n) {
        const ushort u = s[first].unicode();
        if (u < 0x80 ? !zvPlainAscii.plain[u] : u >= plainEnd)
            break;
        ++first;
    }
    if (first == n)
        return text;
    ZvString out;
    out.reserve(n + n / 8 + 8);
    out.append(s, first);
    for (int i = first; i < n; ++i) {
        const ushort u = s[i].unicode();
        switch (u) {
        case '&':
            // Text that looks like a reference is the user's text: the
            // writers' own line breaks are real characters.
            out.append(ZvLatin1String("&amp;"));
            continue;
        case '<':
            out.append(ZvLatin1String("&lt;"));
            continue;
        case '>':
            out.append(ZvLatin1String("&gt;"));
            continue;
        case '"':
            out.append(ZvLatin1String("&quot;"));
            continue;
        case '\'':
            out.append(ZvLatin1String("&apos;"));
            continue;
        default:
            break;
        }
        // Tab, line feed and carriage return become references, a line feed "&#x0a;", because an
        // XML parser would otherwise turn them into spaces in attribute values. No raw line break
        // is left in escaped text.
        if (u < 0x20) {
            if (zvIsXmlForbiddenUnit(u)) {
                noteBadUnit(u, what, where);
                continue;
            }
            char ref[8];
            std::snprintf(ref, sizeof ref, "&#x%02x;", unsigned(u));
            out.append(ZvLatin1String(ref));
            continue;
        }
        if (u == 0xfffe || u == 0xffff) {
            noteBadUnit(u, what, where);
            continue;
        }
        // The held bytes C3 A9 decode to 0xe9 and go out as "&#x00E9;" for ASCII output, or as the
        // same two units otherwise.
        if (m_heldBytes && u >= 0x80 && u <= 0xff) {
            uint code = 0;
            const int length = zvUtf8SequenceAt(s, n, i, &code);
            // Only this one byte is dropped; the scan resumes at the next, which may start a valid
            // sequence.
            if (length == 0) {
                noteBadByte(text, u, what, where);
                continue;
            }
            // EF BF BE is well-formed UTF-8 but decodes to 0xfffe, so the whole sequence is
            // refused and still skipped below.
            if (code == 0xfffe || code == 0xffff)
                noteBadUnit(ushort(code), what, where);
            else if (m_asciiOnly)
                appendReference(out, code);
            else
                out.append(s + i, length);
            i += length - 1;
            continue;
        }
        // Mixing a wide unit into held bytes would leave two encodings in one text, so it is
        // spelled out as bytes. A lone surrogate falls through to the refusals below, and ASCII
        // output falls through to the references.
        if (m_heldBytes && u > 0xff && !m_asciiOnly) {
            const bool pair = ZvChar::isHighSurrogate(u) && i + 1 < n && s[i + 1].isLowSurrogate();
            if (pair || !(ZvChar::isHighSurrogate(u) || ZvChar::isLowSurrogate(u))) {
                appendUtf8Units(out, pair ? ZvChar::surrogateToUcs4(s[i], s[i + 1]) : uint(u));
                if (pair)
                    ++i;
                continue;
            }
        }
        // Both halves are consumed together so that a pair yields one reference: D83D DE00 becomes
        // "&#x1F600;".
        if (ZvChar::isHighSurrogate(u)) {
            if (i + 1 < n && s[i + 1].isLowSurrogate()) {
                if (m_asciiOnly) {
                    appendReference(out, ZvChar::surrogateToUcs4(s[i], s[i + 1]));
                } else {
                    out.append(s[i]);
                    out.append(s[i + 1]);
                }
                ++i;
            } else {
                noteBadUnit(u, what, where);
            }
            continue;
        }
        if (ZvChar::isLowSurrogate(u)) {
            noteBadUnit(u, what, where);
            continue;
        }
        if (m_asciiOnly && u >= 0x80) {
            appendReference(out, u);
            continue;
        }
        out.append(s[i]);
    }
    return out;
}

void XmlOutput::openTag(const ZvString &name)
{
    ZV_ASSERT_X(!name.isEmpty(), "XmlOutput", "Cannot open an empty tag");
    finishStartTag();
    if (m_breakLines) {
        lineBreak();
        m_out << m_currentIndent;
    }
    // The stack below gets the name as given, not the converted text: closeTo compares against it
    // and closeTag converts it again, giving the same spelling in both tags.
    m_out << '<' << convertText(name, "tag", name);
    m_state = TagOpen;
    m_tagStack.append(name);
    // The level rises after the tag is written, so the tag sits at its parent's indent while its
    // attributes and children go one unit deeper.
    ++m_currentLevel;
    updateIndent(m_currentLevel - 1);
}

void XmlOutput::closeTag()
{
    const int oldLevel = m_currentLevel;
    switch (m_state) {
    // No content arrived, so the tag ends in the short form and needs no name.
    case TagOpen:
        m_out << ZvLatin1String(" />");
        m_tagStack.dropLast();
        m_state = InContent;
        if (m_currentLevel > 0)
            --m_currentLevel;
        updateIndent(oldLevel);
        // Level 0 means that the outermost tag has closed. The stack is empty at that point, and
        // Bare keeps a further close from reaching m_tagStack.last().
        if (m_currentLevel == 0)
            m_state = Bare;
        break;
    case InContent: {
        // The level drops before the end tag is written, which lines it up with its start tag.
        if (m_currentLevel > 0)
            --m_currentLevel;
        updateIndent(oldLevel);
        if (m_currentLevel == 0)
            m_state = Bare;
        if (m_breakLines) {
            lineBreak();
            m_out << m_currentIndent;
        }
        const ZvString name = m_tagStack.last();
        m_out << ZvLatin1String("</") << convertText(name, "tag", name) << '>';
        m_tagStack.dropLast();
        break;
    }
    case Bare:
        if (m_tagStack.isEmpty())
            zvWarning("<Root>: Cannot close tag, no tags on stack");
        else
            zvWarning("<Root>: Cannot close tag in Bare state, %d tags on stack", int(m_tagStack.size()));
        break;
    }
}

void XmlOutput::closeTo(const ZvString &name)
{
    // A null name skips this test and closes everything. With a real name the search stops at the
    // innermost match: for the stack A, B, A, closing to A closes just the last A.
    if (!name.isNull() && !m_tagStack.contains(name)) {
        zvWarning("<%s>: Cannot close to tag <%s>, not on stack", innermostName().constData(),
                  zvWarningName(name).constData());
        return;
    }
    // closeTag pops nothing in state Bare, so the budget guarantees that the loop ends even then.
    int budget = m_tagStack.size();
    while (!m_tagStack.isEmpty() && budget > 0) {
        const bool reached = m_tagStack.last() == name;
        closeTag();
        --budget;
        if (reached)
            break;
    }
}

void XmlOutput::closeAllTags()
{
    if (!m_tagStack.isEmpty())
        closeTo(ZvString());
}

void XmlOutput::addDeclaration(const ZvString &version, const ZvString &encoding)
{
    // The state is left at Bare, so the root tag that follows starts on a new line at level 0.
    if (m_state != Bare) {
        zvWarning("<%s>: Cannot add declaration when not in bare state", innermostName().constData());
        return;
    }
    m_out << ZvLatin1String("<?xml version=\"") << convertText(version, "declaration", version)
             << ZvLatin1String("\" encoding=\"") << convertText(encoding, "declaration", encoding)
             << ZvLatin1String("\"?>");
}

void XmlOutput::addAttribute(const ZvString &name, const ZvString &value)
{
    // Once the '>' is out, an attribute could only land in the content, so it is dropped with a
    // warning.
    if (m_state != TagOpen) {
        zvWarning("<%s>: Cannot add attribute (%s) since tag's not open", innermostName().constData(),
                  zvWarningName(name).constData());
        return;
    }
    // Each attribute gets its own line at the indent of the tag's children; addAttributeTag keeps
    // it on the tag's line instead.
    if (m_breakLines)
        lineBreak();
    m_out << m_currentIndent << convertText(name, "attribute", name) << ZvLatin1String("=\"")
             << convertText(value, "attribute", name) << '"';
}

void XmlOutput::addAttributeTag(const ZvString &name, const ZvString &value)
{
    if (m_state != TagOpen) {
        zvWarning("<%s>: Cannot add attribute (%s) since tag's not open", innermostName().constData(),
                  zvWarningName(name).constData());
        return;
    }
    m_out << ' ' << convertText(name, "attribute", name) << ZvLatin1String("=\"")
             << convertText(value, "attribute", name) << '"';
}

XmlOutput &XmlOutput::operator<<(const XmlOutputItem &item)
{
    switch (item.kind) {
    case XmlOutputItem::ItemNone:
        break;
    case XmlOutputItem::ItemDeclaration:
        addDeclaration(item.name, item.value);
        break;
    case XmlOutputItem::ItemOpenTag:
        openTag(item.name);
        break;
    // Writes a whole element at once, so the stack and level stay as they are and no close item
    // must follow.
    case XmlOutputItem::ItemTagWithValue: {
        finishStartTag();
        const ZvString name = checkedText(item.name, "tag", item.name);
        m_out << '\n' << m_currentIndent << '<' << name << '>' << convertText(item.value, "value of", name)
                 << ZvLatin1String("</") << name << '>';
        break;
    }
    case XmlOutputItem::ItemValue:
        // The value travels in item.name. Finishing the start tag first moves the state to
        // InContent, which makes closeTag write a full end tag.
        finishStartTag();
        m_out << convertText(item.name, "value of",
                                m_tagStack.isEmpty() ? ZvString(ZvLatin1String("Root")) : m_tagStack.last());
        // Turned off around the close so that no line break or indent becomes part of the value:
        // <a>text</a> stays on one line.
        m_breakLines = false;
        closeTag();
        m_breakLines = true;
        break;
    case XmlOutputItem::ItemClose:
        // A non-empty value wins over the name and closes every tag; with both empty just the
        // innermost one closes.
        if (!item.value.isEmpty())
            closeAllTags();
        else if (item.name.isEmpty())
            closeTag();
        else
            closeTo(item.name);
        break;
    case XmlOutputItem::ItemAttribute:
        addAttribute(item.name, item.value);
        break;
    case XmlOutputItem::ItemAttributeTag:
        addAttributeTag(item.name, item.value);
        break;
    case XmlOutputItem::ItemText: {
        // Empty text writes no line but still ends the start tag, which forces the long form with
        // a separate end tag.
        if (item.name.isEmpty()) {
            finishStartTag();
            break;
        }
        ZvString text = convertText(item.name, "text in",
                                    m_tagStack.isEmpty() ? ZvString(ZvLatin1String("Root")) : m_tagStack.last());
        // Matters for Verbatim text, since escaping has already replaced line breaks by
        // references. Each further line is given the current indent.
        if (!m_currentIndent.isEmpty() && text.contains(ZvChar('\n'))) {
            ZvString indented;
            for (const ZvChar c : text) {
                indented.append(c);
                if (c.unicode() == '\n')
                    indented.append(m_currentIndent);
            }
            text = indented;
        }
        finishStartTag();
        m_out << '\n' << m_currentIndent << text;
        break;
    }
    // Like a tag with a value, this is complete in itself and leaves the stack and level alone.
    case XmlOutputItem::ItemImport: {
        finishStartTag();
        const ZvString name = checkedText(item.name, "attribute", item.name);
        m_out << '\n' << m_currentIndent << ZvLatin1String("<Import ") << name << ZvLatin1String("=\"")
                 << checkedText(item.value, "attribute", name) << ZvLatin1String("\" />");
        break;
    }
    }
    // Checked once per item, after its text is complete, rather than at each append.
    flushText(false);
    return *this;
}
