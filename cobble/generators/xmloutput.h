// The streaming XML writer under every Visual Studio file: items are turned
// into text as they come, and only the stack of open tags is kept.
#ifndef XMLOUTPUT_H
#define XMLOUTPUT_H

#include "text/zvstring.h"
#include "tools/zvvector.h"

class ZvTextStream;

// One thing to write: a tag, a value, an attribute, a text and so on.
struct XmlOutputItem
{
    enum ItemKind {
        ItemNone,
        ItemDeclaration,
        ItemOpenTag,
        ItemTagWithValue,
        ItemValue,
        ItemClose,
        ItemAttribute,
        ItemAttributeTag,
        ItemText,
        ItemImport
    };

    XmlOutputItem() = default;
    XmlOutputItem(ItemKind k, const ZvString &n, const ZvString &v = ZvString()) : kind(k), name(n), value(v) {}

    ItemKind kind = ItemNone;
    ZvString name;
    ZvString value;
};

inline XmlOutputItem openTagItem(const ZvString &name)
{
    return XmlOutputItem(XmlOutputItem::ItemOpenTag, name);
}

// The text of tags gathered before it goes to the stream in large pieces:
// a stream call for every bracket, name and indent cost more than the tags.
class XmlOutputBuffer
{
public:
    XmlOutputBuffer &operator<<(char c)
    {
        m_text.append(ZvChar(uchar(c)));
        return *this;
    }
    XmlOutputBuffer &operator<<(const ZvString &s)
    {
        m_text.append(s);
        return *this;
    }
    XmlOutputBuffer &operator<<(ZvLatin1String s)
    {
        m_text.append(s);
        return *this;
    }
    ZvString m_text;
};

class XmlOutput
{
public:
    enum Conversion { Verbatim, XmlEscape };
    enum State { Bare, InContent, TagOpen };

    XmlOutput(ZvTextStream &stream, Conversion conversion);
    ~XmlOutput();
    XmlOutput(const XmlOutput &) = delete;
    XmlOutput &operator=(const XmlOutput &) = delete;

    // Takes effect at the next change of level, so call it right after
    // construction.
    void setIndentString(const ZvString &unit) { m_indentString = unit; }
    XmlOutput &operator<<(const XmlOutputItem &item);
    // Escaped text then writes every character beyond ASCII as a
    // hexadecimal reference, one per code point, for documents that declare
    // an 8-bit encoding.
    void setAsciiOnly(bool asciiOnly) { m_asciiOnly = asciiOnly; }
    // The texts are UTF-8 held one byte per unit, as the project reader
    // keeps them: escaped text keeps each sequence's bytes (a reference per
    // character where only ASCII may appear) and refuses a byte that starts
    // none. A unit beyond one byte is a character already: its bytes go out.
    void setHeldBytes(bool heldBytes) { m_heldBytes = heldBytes; }
    bool heldBytes() const { return m_heldBytes; }

    // XML cannot hold every UTF-16 unit, not even as a reference: such units
    // are left out of the output and the first one is recorded here, so the
    // caller can fail the file instead of writing a broken one.
    bool hasError() const { return !m_errorText.isNull(); }
    ZvString errorString() const { return m_errorText; }
    // The first refused unit and the tag or attribute name it was met in.
    ushort errorUnit() const { return m_errorUnit; }
    ZvString errorPlace() const { return m_errorPlace; }
    // The first refusal was of a text that is not UTF-8, which this holds.
    bool errorIsEncoding() const { return m_errorEncoding; }
    ZvString errorValue() const { return m_errorValue; }

private:
    void openTag(const ZvString &name);
    void closeTag();
    void closeTo(const ZvString &name);
    void closeAllTags();
    void addDeclaration(const ZvString &version, const ZvString &encoding);
    void addAttribute(const ZvString &name, const ZvString &value);
    void addAttributeTag(const ZvString &name, const ZvString &value);
    ZvString convertText(const ZvString &text, const char *what, const ZvString &where);
    // Text written without conversion still loses the units XML cannot hold.
    ZvString checkedText(const ZvString &text, const char *what, const ZvString &where);
    bool noteError(const char *fault, ushort unit, const char *what, const ZvString &where);
    void noteBadUnit(ushort unit, const char *what, const ZvString &where);
    void noteBadByte(const ZvString &text, ushort unit, const char *what, const ZvString &where);
    void updateIndent(int oldLevel);
    void finishStartTag();
    void lineBreak();
    ZvByteArray innermostName() const;
    // Hands the gathered text to the stream once enough of it is there, or
    // all of it.
    void flushText(bool all);

    ZvTextStream &m_stream;
    XmlOutputBuffer m_out;
    ZvString m_indentString;
    ZvString m_currentIndent;
    // The unit m_currentIndent was built from: a changed unit rebuilds it.
    ZvString m_builtIndentString;
    int m_currentLevel = 0;
    State m_state = Bare;
    bool m_breakLines = true;
    Conversion m_conversion;
    ZvVector<ZvString> m_tagStack;
    ZvString m_errorText;
    ushort m_errorUnit = 0;
    ZvString m_errorPlace;
    bool m_asciiOnly = false;
    bool m_heldBytes = false;
    bool m_errorEncoding = false;
    ZvString m_errorValue;
};

// Whether UTF-8 text held one byte per unit is well formed.
bool zvHeldBytesAreUtf8(const ZvString &text);

#endif // XMLOUTPUT_H
