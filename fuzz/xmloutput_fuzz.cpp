// The XML writer driven by arbitrary bytes: item kinds, valid names and
// texts of any units come from the input, with one root element. The
// output must be a well-formed document for libxml2 unless the writer
// recorded a unit it could not write.
#include "fuzzcheck.h"

#include "generators/xmloutput.h"
#include "serialization/zvtextstream.h"

#include <libxml/parser.h>

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// Points file descriptor 2 at /dev/null for as long as the object lives, then puts the saved
// descriptor back.
class QuietStderr
{
public:
    QuietStderr()
    {
        // Static, so the descriptor is opened once and reused by later runs; the destructor closes
        // only m_saved.
        static const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Text buffered before the switch must go out to the real stderr, not to /dev/null.
        std::fflush(stderr);
        m_saved = ::dup(2);
        ::dup2(devNull, 2);
    }
    ~QuietStderr()
    {
        // Anything still buffered belongs to the silenced stretch, so it is flushed before the
        // real stderr returns.
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
    }

private:
    int m_saved;
};

// A cursor over the input bytes. Reads past the end give 0 and do not move, so callers need no
// length checks.
class Input
{
public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_pos >= m_size; }
    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // A length byte, then UTF-8 bytes or (high bit set) raw UTF-16 units.
    ZvString text()
    {
        const uint8_t head = byte();
        // The low six bits give at most 63 units or bytes. For example, 0x83 asks for 3 UTF-16
        // units, and 0x03 for 3 bytes of UTF-8.
        const size_t length = head & 0x3f;
        if (head & 0x80) {
            ZvString s;
            for (size_t i = 0; i < length && !atEnd(); ++i) {
                const ushort unit = ushort(byte() << 8 | byte());
                s.append(ZvChar(unit));
            }
            return s;
        }
        std::string bytes;
        for (size_t i = 0; i < length && !atEnd(); ++i)
            bytes += char(byte());
        return ZvString::fromUtf8(bytes.data(), int(bytes.size()));
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

const char *const names[] = { "Root", "Files", "File", "Tool", "a-b", "x.y", "_z", "N\xc3\xa9", "F1" };

ZvString name(Input &in)
{
    return ZvString::fromUtf8(names[in.byte() % (sizeof names / sizeof names[0])]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QuietStderr quiet;
    Input in(data, size);
    using Item = XmlOutputItem;
    ZvString buffer;
    bool failed = false;
    {
        ZvTextStream stream(&buffer);
        XmlOutput xml(stream, XmlOutput::XmlEscape);
        if (in.byte() & 1)
            xml << Item(Item::ItemDeclaration, ZvString::fromLatin1("1.0"), ZvString::fromLatin1("utf-8"));
        xml << openTagItem(ZvString::fromLatin1("Root"));
        // depth counts the open elements, Root included. attributes numbers the attributes of the
        // newest element.
        int depth = 1, attributes = 0;
        bool tagOpen = true;
        for (int steps = 0; !in.atEnd() && steps < 4096; ++steps) {
            switch (in.byte() % 9) {
            case 0:
                xml << openTagItem(name(in));
                ++depth;
                attributes = 0;
                tagOpen = true;
                break;
            case 1:
            case 2: {
                // The text is read even when no attribute may follow, so the bytes used do not
                // depend on tagOpen.
                const ZvString value = in.text();
                if (tagOpen) {
                    // Names run a0, a1 and so on, restarting with each opened tag, because a
                    // repeated attribute name would make the document ill-formed.
                    const ZvString attribute = ZvString::fromLatin1("a") + ZvString::number(attributes++);
                    xml << Item(steps % 2 ? Item::ItemAttribute : Item::ItemAttributeTag, attribute, value);
                }
                break;
            }
            case 3:
                xml << Item(Item::ItemText, in.text());
                tagOpen = false;
                break;
            case 4: {
                // Reading the name in its own statement fixes the order in which name and text
                // take their bytes.
                const ZvString tag = name(in);
                xml << Item(Item::ItemTagWithValue, tag, in.text());
                tagOpen = false;
                break;
            }
            case 5: {
                const ZvString value = in.text();
                // ItemValue also ends the current element, hence the decrement. At depth 1 it is
                // skipped, since closing Root would let later steps write outside the single root
                // element.
                if (depth > 1) {
                    xml << Item(Item::ItemValue, value);
                    --depth;
                    tagOpen = false;
                }
                break;
            }
            case 6:
                if (depth > 1) {
                    xml << Item(Item::ItemClose, ZvString());
                    --depth;
                    tagOpen = false;
                }
                break;
            case 7:
                xml << Item(Item::ItemImport, ZvString::fromLatin1("Project"), ZvString::fromLatin1("a.props"));
                tagOpen = false;
                break;
            default:
                // Misuse is refused with a warning and changes nothing.
                xml << Item(Item::ItemDeclaration, ZvString::fromLatin1("1.0"), ZvString::fromLatin1("x"));
                break;
            }
        }
        // Taken while the writer still exists. No step closes Root, so buffer is read only after
        // the block has destroyed the writer and the stream.
        failed = xml.hasError();
    }
    if (failed)
        return 0;
    const ZvByteArray bytes = buffer.toUtf8();
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), bytes.size(), "out.xml", "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    FUZZ_CHECK(doc != nullptr);
    xmlFreeDoc(doc);
    return 0;
}
