// The JSON reader and the texts of its error codes.
#include "serialization/zvjsonparser_p.h"

#include "serialization/zvcborcontainer_p.h"
#include "text/zvascii_p.h"
#include "text/zvlatin1string.h"
#include "text/zvstringconverter_p.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

using VelaCbor::Element;

// The table is indexed by the enum's value, so texts stand in the order of ParseError, starting at
// NoError. A code added to the enum needs its text at the same position.
ZvString ZvJsonParseError::errorString() const
{
    static const char *const texts[] = {
        "no error occurred",
        "unterminated object",
        "missing name separator",
        "unterminated array",
        "missing value separator",
        "illegal value",
        "invalid termination by number",
        "illegal number",
        "invalid escape sequence",
        "invalid UTF8 string",
        "unterminated string",
        "object is missing after a comma",
        "too deeply nested document",
        "too large document",
        "garbage at the end of the document",
    };
    // The field is a plain public member that callers can set to anything, so the index is checked
    // at both ends; a code outside the table gives a null string.
    const int code = int(error);
    if (code < 0 || code >= int(sizeof texts / sizeof *texts))
        return ZvString();
    return ZvString::fromLatin1(texts[code]);
}

namespace ZvJsonPrivate {

namespace {

inline bool isSpace(uchar c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

inline bool isDigit(uchar c) noexcept
{
    return c >= '0' && c <= '9';
}

// Length of the well-formed UTF-8 sequence at p (lead byte 0x80 or above) and
// its code point, or 0 when it is malformed or runs past end.
inline int decodeUtf8(const uchar *p, const uchar *end, uint *codePoint) noexcept
{
    const uchar lead = *p;
    int count;
    uint cp;
    uint minimum;
    // Leads 0x80 to 0xbf are continuation bytes, and 0xc0 and 0xc1 could only start overlong
    // forms, so they end in the last branch along with 0xf5 and above.
    if (lead >= 0xc2 && lead <= 0xdf) {
        count = 1;
        cp = lead & 0x1f;
        minimum = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        count = 2;
        cp = lead & 0x0f;
        minimum = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        count = 3;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // The sequence takes count + 1 bytes, lead included, so at least one more than count must
    // remain before any continuation byte is read.
    if (end - p <= count)
        return 0;
    for (int i = 1; i <= count; ++i) {
        const uchar c = p[i];
        if ((c & 0xc0) != 0x80)
            return 0;
        // Each continuation byte adds six bits. For e2 82 ac, cp goes from 0x2 to 0x82 and then to
        // 0x20ac.
        cp = (cp << 6) | (c & 0x3f);
    }
    // The lead byte alone doesn't exclude everything: e0 80 80 is overlong (0 is below 0x800), ed
    // a0 80 gives the surrogate 0xd800, and f4 90 80 80 gives 0x110000.
    if (cp < minimum || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
        return 0;
    *codePoint = cp;
    return count + 1;
}

// Laid out as two neighbouring elements, exactly as a pair lies in the container. sortMembers()
// copies bytes between the two forms, so no other field may be added here.
struct Member
{
    Element key;
    Element value;
};

// The key has to belong to c, because its bytes are looked up through that container.
const VelaCbor::ByteData *keyData(const ZvCborContainerPrivate *c, const Element &key)
{
    return c->byteData(key);
}

// Order of two keys: byte keys compare as unsigned bytes, where a zero byte
// both share at one place ends the comparison as equal; UTF-16 keys compare
// by unit; a byte key and a UTF-16 key compare by code point. Then the
// shorter key comes first.
int compareKeys(const ZvCborContainerPrivate *c, const Element &aKey, const Element &bKey)
{
    ZV_ASSERT(aKey.flags & VelaCbor::Element::HasByteData);
    ZV_ASSERT(bKey.flags & VelaCbor::Element::HasByteData);
    const VelaCbor::ByteData *a = keyData(c, aKey);
    const VelaCbor::ByteData *b = keyData(c, bKey);
    const bool aUtf16 = aKey.flags & Element::TextIsUtf16;
    const bool bUtf16 = bKey.flags & Element::TextIsUtf16;
    if (!aUtf16 && !bUtf16) {
        // Read as unsigned, so that bytes of 0x80 and above sort after ASCII whatever the
        // signedness of char.
        const uchar *p = reinterpret_cast<const uchar *>(a->byte());
        const uchar *q = reinterpret_cast<const uchar *>(b->byte());
        const int n = std::min(a->len, b->len);
        for (int i = 0; i < n; ++i) {
            if (p[i] != q[i])
                return int(p[i]) - int(q[i]);
            if (!p[i])
                break;
        }
        return a->len - b->len;
    }
    if (aUtf16 && bUtf16) {
        const ushort *p = a->utf16();
        const ushort *q = b->utf16();
        // len counts bytes, while the comparison runs over 16-bit units.
        const int aUnits = a->len / 2;
        const int bUnits = b->len / 2;
        const int n = std::min(aUnits, bUnits);
        for (int i = 0; i < n; ++i) {
            if (p[i] != q[i])
                return int(p[i]) - int(q[i]);
        }
        return aUnits - bUnits;
    }
    // compareUtf8 takes the byte text first, so here the arguments are swapped and the sign is
    // turned back.
    if (aUtf16)
        return -ZvUtf8::compareUtf8(b->byte(), b->len, reinterpret_cast<const ZvChar *>(a->utf16()), a->len / 2);
    return ZvUtf8::compareUtf8(a->byte(), a->len, reinterpret_cast<const ZvChar *>(b->utf16()), b->len / 2);
}

} // namespace

// A negative length counts as empty input, which keeps m_end from lying before m_json.
Parser::Parser(const char *data, int length) : m_head(data), m_json(data), m_end(data + (length > 0 ? length : 0)) {}

// parse() clears m_container whether it succeeds or fails, so a count is left to drop here only
// when parsing was abandoned midway.
Parser::~Parser()
{
    if (m_container)
        m_container->deref();
}

void Parser::eatSpace() noexcept
{
    while (m_json < m_end && isSpace(uchar(*m_json)))
        ++m_json;
}

// Consumes the byte it reports, even an unexpected one, so an error raised on the token has its
// offset just behind that byte. At the end of input nothing is consumed.
int Parser::nextToken() noexcept
{
    eatSpace();
    if (m_json >= m_end)
        return NoToken;
    const char c = *m_json++;
    switch (c) {
    case '[':
    case ']':
    case '{':
    case '}':
    case ':':
    case ',':
    case '"':
        return c;
    default:
        return OtherByte;
    }
}

// Good for one call per Parser: position, nesting level and error state are not reset. The top
// level must be an array or an object; a bare number, text or literal fails with IllegalValue.
ZvCborValue Parser::parse(ZvJsonParseError *error)
{
    // Skips a UTF-8 byte order mark. Offsets are still measured from m_head, so they include these
    // three bytes.
    if (m_end - m_json >= 4 && uchar(m_json[0]) == 0xef && uchar(m_json[1]) == 0xbb && uchar(m_json[2]) == 0xbf)
        m_json += 3;

    ZvCborValue::Type type = ZvCborValue::Undefined;
    bool ok = false;
    const int token = nextToken();
    if (token == '[') {
        // The top container is made at once, unlike a nested one, so even "[]" yields a value that
        // has a container.
        m_container = ZvCborContainerPrivate::create();
        type = ZvCborValue::Array;
        ok = parseArray();
    } else if (token == '{') {
        m_container = ZvCborContainerPrivate::create();
        type = ZvCborValue::Map;
        ok = parseObject();
    } else {
        m_lastError = ZvJsonParseError::IllegalValue;
    }
    if (ok) {
        eatSpace();
        if (m_json < m_end)
            ok = fail(ZvJsonParseError::GarbageAtEnd);
    }

    if (!ok) {
        // Dropping the top container discards everything stored so far; a failed parse never
        // returns a partial tree.
        if (m_container)
            m_container->deref();
        m_container = nullptr;
        if (error) {
            error->offset = int(m_json - m_head) + m_errorPastEnd;
            error->error = m_lastError;
        }
        return ZvCborValue(ZvCborValue::Undefined);
    }
    if (error) {
        error->offset = 0;
        error->error = ZvJsonParseError::NoError;
    }
    // The parser's count passes to the returned value, so m_container is cleared for the
    // destructor. Index -1 marks the value as the whole container rather than an element of it.
    ZvCborContainerPrivate *top = m_container;
    m_container = nullptr;
    return ZvCborValue(top, -1, type);
}

bool Parser::parseArray()
{
    // The level is raised before the test, so 1024 nested bodies pass and the next one fails. This
    // also bounds the recursion through parseValue() and parseNested().
    if (++m_nestingLevel > MaxNestingLevel)
        return fail(ZvJsonParseError::TooDeeplyNested);

    eatSpace();
    if (m_json >= m_end)
        return fail(ZvJsonParseError::UnterminatedArray);
    // Only peeked at, since parseValue() reads the first byte of an item itself. The empty array
    // is settled here; a closing bracket after a comma goes to parseValue() and fails there.
    if (*m_json == ']') {
        ++m_json;
    } else {
        for (;;) {
            eatSpace();
            if (m_json >= m_end)
                return fail(ZvJsonParseError::UnterminatedArray);
            // Still null for the first item of a nested array. It must exist before parseValue(),
            // which appends without checking.
            if (!m_container)
                m_container = ZvCborContainerPrivate::create();
            if (!parseValue())
                return false;
            const int token = nextToken();
            if (token == ',')
                continue;
            if (token == ']')
                break;
            if (token == NoToken)
                return fail(ZvJsonParseError::UnterminatedArray);
            // The unexpected byte is already consumed, and what follows it decides the error. "[1
            // x]" gives MissingValueSeparator at offset 4, where the bracket stands, while "[1 x"
            // gives UnterminatedArray.
            eatSpace();
            return fail(m_json >= m_end ? ZvJsonParseError::UnterminatedArray : ZvJsonParseError::MissingValueSeparator);
        }
    }
    // Lowered on success only: a failure ends the whole parse, so the level no longer matters
    // then.
    --m_nestingLevel;
    return true;
}

bool Parser::parseObject()
{
    if (++m_nestingLevel > MaxNestingLevel)
        return fail(ZvJsonParseError::TooDeeplyNested);

    // For "{}" this token is already the closing brace, so the loop is skipped and a nested object
    // keeps no container at all.
    int token = nextToken();
    while (token == '"') {
        if (!m_container)
            m_container = ZvCborContainerPrivate::create();
        if (!parseMember())
            return false;
        token = nextToken();
        if (token == ',') {
            // A comma must be followed by another key, so the next token is fetched here and the
            // loop goes on only with a quotation mark.
            token = nextToken();
            if (token == '"')
                continue;
            if (token == '}')
                return fail(ZvJsonParseError::MissingObjectAfterComma);
            return fail(ZvJsonParseError::UnterminatedObject);
        }
        if (token != '}')
            return fail(ZvJsonParseError::UnterminatedObject);
        break;
    }
    if (token != '}')
        return fail(ZvJsonParseError::UnterminatedObject);
    // Sorting waits for the closing brace, when the container holds complete key and value pairs
    // and nothing else.
    if (m_container)
        sortMembers();
    --m_nestingLevel;
    return true;
}

// Entered behind the key's opening quote. Key and value are each appended as one element, which
// puts member i at elements 2i and 2i + 1. A failure between the two leaves a lone key, but then
// the container is thrown away.
bool Parser::parseMember()
{
    if (!parseString())
        return false;
    eatSpace();
    if (m_json >= m_end)
        return fail(ZvJsonParseError::MissingNameSeparator);
    if (*m_json++ != ':')
        return fail(ZvJsonParseError::MissingNameSeparator);
    // parseValue() reads a byte without looking for the end, so the end must be ruled out first.
    eatSpace();
    if (m_json >= m_end)
        return fail(ZvJsonParseError::UnterminatedObject);
    return parseValue();
}

bool Parser::parseNested(bool array)
{
    // The enclosing container waits while the body fills a container of its
    // own, made only when a first item arrives.
    ZvCborContainerPrivate *outer = m_container;
    // The parse functions append to whatever m_container points at, so changing it redirects them
    // into the nested body.
    m_container = nullptr;
    const bool ok = array ? parseArray() : parseObject();
    ZvCborContainerPrivate *inner = m_container;
    // Restored before either exit. On failure each level drops its own inner container, and
    // parse() must find the top one here to drop it exactly once.
    m_container = outer;
    const ZvCborValue::Type type = array ? ZvCborValue::Array : ZvCborValue::Map;
    if (!ok) {
        if (inner)
            inner->deref();
        return false;
    }
    // The value's count passes to the new element.
    if (inner)
        m_container->elements.append(Element(zvint64(zvuintptr(inner)), type, Element::HasContainer));
    else
        m_container->append(ZvCborValue(type));
    return true;
}

// Requires m_json < m_end and a container in place. Each success appends exactly one element,
// which the pairing of keys and values in parseMember() relies on.
bool Parser::parseValue()
{
    const char c = *m_json++;
    switch (c) {
    case '"':
        return parseString();
    case '[':
        return parseNested(true);
    case '{':
        return parseNested(false);
    case ']':
    case '}':
        return fail(ZvJsonParseError::MissingObjectAfterComma);
    case ',':
        return fail(ZvJsonParseError::IllegalValue);
    case 't':
    case 'n':
    case 'f': {
        // One byte more than the rest of the literal must follow.
        const char *rest = c == 't' ? "rue" : c == 'n' ? "ull" : "alse";
        const int restLength = c == 'f' ? 4 : 3;
        // The extra byte leaves room for the enclosing body's closing bracket. In "[true" only 3
        // bytes follow the 't' where 4 are needed, so the result is IllegalValue rather than
        // UnterminatedArray.
        if (m_end - m_json < restLength + 1)
            return fail(ZvJsonParseError::IllegalValue);
        for (int i = 0; i < restLength; ++i) {
            if (*m_json++ != rest[i])
                return fail(ZvJsonParseError::IllegalValue);
        }
        m_container->append(ZvCborValue(c == 't' ? ZvCborValue::True : c == 'n' ? ZvCborValue::Null : ZvCborValue::False));
        return true;
    }
    default:
        // The byte may be the number's first character, so it is given back. Bytes that cannot
        // start a number come this way too: "[x]" ends as IllegalNumber at offset 1.
        --m_json;
        return parseNumber();
    }
}

// Entered behind the opening quote. A text without escapes is stored straight from the input as
// UTF-8; the first backslash hands the whole text to parseEscapedString().
bool Parser::parseString()
{
    const char *start = m_json;
    bool ascii = true;
    for (;;) {
        if (m_json >= m_end) {
            m_errorPastEnd = 1;
            return fail(ZvJsonParseError::UnterminatedString);
        }
        const uchar c = uchar(*m_json);
        if (c == '"')
            break;
        // The byte behind a backslash is not looked at here, so an escaped quote cannot end the
        // text too early.
        if (c == '\\') {
            if (m_json + 1 == m_end) {
                ++m_json;
                return fail(ZvJsonParseError::UnterminatedString);
            }
            return parseEscapedString(start);
        }
        if (c < 0x80) {
            ++m_json;
            continue;
        }
        uint cp;
        const int length = decodeUtf8(reinterpret_cast<const uchar *>(m_json), reinterpret_cast<const uchar *>(m_end), &cp);
        if (!length)
            return fail(ZvJsonParseError::InvalidUtf8String);
        ascii = false;
        m_json += length;
    }
    // Taken before stepping over the closing quote, which is not part of the text.
    const int length = int(m_json - start);
    ++m_json;
    // A text always lies inside an array or object, so its closing quote cannot be the last byte
    // of the input.
    if (m_json == m_end)
        return fail(ZvJsonParseError::UnterminatedString);
    m_container->appendText(start, length, ZvCborValue::String, ascii ? Element::TextIsAscii : 0);
    return true;
}

// Starts over from the beginning of the text, because the stored form is UTF-16 throughout and the
// part already scanned has to be converted as well.
bool Parser::parseEscapedString(const char *start)
{
    m_json = start;
    m_scratch.clear();
    for (;;) {
        if (m_json >= m_end) {
            m_errorPastEnd = 1;
            return fail(ZvJsonParseError::UnterminatedString);
        }
        const uchar c = uchar(*m_json);
        if (c == '"') {
            ++m_json;
            if (m_json == m_end)
                return fail(ZvJsonParseError::UnterminatedString);
            // The scratch array counts 16-bit units, while appendText takes a length in bytes.
            m_container->appendText(reinterpret_cast<const char *>(m_scratch.data()), m_scratch.size() * 2,
                                  ZvCborValue::String, Element::TextIsUtf16);
            return true;
        }
        if (c == '\\') {
            ++m_json;
            if (m_json >= m_end)
                return fail(ZvJsonParseError::InvalidEscapeSequence);
            const uchar escaped = uchar(*m_json++);
            switch (escaped) {
            case 'b':
                m_scratch.append(0x08);
                break;
            case 'f':
                m_scratch.append(0x0c);
                break;
            case 'n':
                m_scratch.append(0x0a);
                break;
            case 'r':
                m_scratch.append(0x0d);
                break;
            case 't':
                m_scratch.append(0x09);
                break;
            case 'u': {
                // All four digits must lie inside the input before the loop reads them unchecked.
                if (m_end - m_json < 4)
                    return fail(ZvJsonParseError::InvalidEscapeSequence);
                ushort unit = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = VelaPrivate::hexDigitValue(*m_json);
                    if (h < 0)
                        return fail(ZvJsonParseError::InvalidEscapeSequence);
                    // Each digit shifts the earlier ones up by four bits: for 00e9 the unit goes
                    // 0, 0, 0xe, 0xe9. The position moves only after a valid digit, so an error
                    // points at the bad one.
                    unit = ushort((unit << 4) | h);
                    ++m_json;
                }
                // Surrogates are kept as written, paired or not.
                m_scratch.append(unit);
                break;
            }
            default:
                // Quotation mark, backslash, slash and any other byte stand
                // for themselves.
                m_scratch.append(ushort(escaped));
                break;
            }
            continue;
        }
        if (c < 0x80) {
            m_scratch.append(ushort(c));
            ++m_json;
            continue;
        }
        uint cp;
        const int length = decodeUtf8(reinterpret_cast<const uchar *>(m_json), reinterpret_cast<const uchar *>(m_end), &cp);
        if (!length)
            return fail(ZvJsonParseError::InvalidUtf8String);
        m_json += length;
        // Code points above 0xffff need two units. For 0x1f600 the remainder is 0xf600, which
        // gives 0xd800 + 0x3d = 0xd83d and 0xdc00 + 0x200 = 0xde00.
        if (cp > 0xffff) {
            m_scratch.append(ushort(0xd800 + ((cp - 0x10000) >> 10)));
            m_scratch.append(ushort(0xdc00 + ((cp - 0x10000) & 0x3ff)));
        } else {
            m_scratch.append(ushort(cp));
        }
    }
}

bool Parser::parseNumber()
{
    const char *start = m_json;
    bool isInteger = true;
    // The input may not end inside the number: the enclosing array or object
    // still needs its closing bracket.
#define ZV_JSON_ADVANCE()                                                     \
    do {                                                                      \
        if (++m_json >= m_end)                                                    \
            return fail(ZvJsonParseError::InvalidTerminationByNumber);        \
    } while (false)

    if (*m_json == '-')
        ZV_JSON_ADVANCE();
    // A leading zero ends the integer part. In "[01]" the 0 is stored as a number, and
    // parseArray() then meets the 1 where a separator should be.
    if (*m_json == '0') {
        ZV_JSON_ADVANCE();
    } else {
        while (isDigit(uchar(*m_json)))
            ZV_JSON_ADVANCE();
    }
    if (*m_json == '.') {
        isInteger = false;
        ZV_JSON_ADVANCE();
        while (isDigit(uchar(*m_json)))
            ZV_JSON_ADVANCE();
    }
    if (*m_json == 'e' || *m_json == 'E') {
        isInteger = false;
        ZV_JSON_ADVANCE();
        if (*m_json == '-' || *m_json == '+')
            ZV_JSON_ADVANCE();
        while (isDigit(uchar(*m_json)))
            ZV_JSON_ADVANCE();
    }
#undef ZV_JSON_ADVANCE

    if (isInteger) {
        // Base-10 64-bit integer, accumulated negatively so that -2^63 fits.
        const char *p = start;
        const bool negative = *p == '-';
        if (negative)
            ++p;
        // False when no character was taken, or only a minus sign; from_chars below then rejects
        // the text.
        if (p < m_json) {
            zvint64 value = 0;
            bool overflow = false;
            for (; p < m_json; ++p) {
                const int digit = *p - '0';
                // Tests whether value * 10 - digit would pass INT64_MIN, without computing it.
                // With value -922337203685477580, digit 8 still fits and gives exactly INT64_MIN,
                // while for digit 9 the bound is -922337203685477579 and the test reports
                // overflow.
                if (value < (INT64_MIN + digit) / 10) {
                    overflow = true;
                    break;
                }
                value = value * 10 - digit;
            }
            // INT64_MIN has no positive counterpart, so 9223372036854775808 without a sign is left
            // to the double path.
            if (!overflow && (negative || value != INT64_MIN)) {
                m_container->append(ZvCborValue(nullptr, negative ? value : -value, ZvCborValue::Integer));
                return true;
            }
        }
    }

    double d = 0;
    // The scan above accepts missing digits, so from_chars has the last word. For "1e" it stops
    // before the 'e', and the pointer check turns that into IllegalNumber.
    const std::from_chars_result r = std::from_chars(start, m_json, d);
    // Overflow and underflow to zero both report out of range.
    if (r.ec != std::errc() || r.ptr != m_json)
        return fail(ZvJsonParseError::IllegalNumber);
    // Integral values in range become integers, so 1e3 is stored as 1000. The range is tested
    // first because converting a double outside it is undefined; 2^63 itself is excluded.
    if (d >= -9223372036854775808.0 && d < 9223372036854775808.0 && d == double(zvint64(d))) {
        m_container->append(ZvCborValue(nullptr, zvint64(d), ZvCborValue::Integer));
        return true;
    }
    zvint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    m_container->append(ZvCborValue(nullptr, bits, ZvCborValue::Double));
    return true;
}

void Parser::sortMembers()
{
    const int count = m_container->elements.size() / 2;
    if (count < 2)
        return;
    Element *e = m_container->elements.data();
    // Parsed members often arrive in order already.
    bool strictlyOrdered = true;
    // Keys stand at even indices. Strict order also proves that no key occurs twice, so neither
    // sorting nor the removal of duplicates is needed.
    for (int i = 1; i < count && strictlyOrdered; ++i)
        strictlyOrdered = compareKeys(m_container, e[2 * i - 2], e[2 * i]) < 0;
    if (strictlyOrdered)
        return;

    // The pairs are moved as raw bytes, which leaves reference counts untouched; each element must
    // therefore end up either written back once or released once.
    std::vector<Member> members(static_cast<size_t>(count));
    std::memcpy(static_cast<void *>(members.data()), e, sizeof(Member) * size_t(count));
    const ZvCborContainerPrivate *c = m_container;
    // Stability keeps equal keys in document order, so the last of a run is the one written last.
    // {"b":1,"a":2,"b":3} sorts to a:2, b:1, b:3 and keeps a:2, b:3.
    std::stable_sort(members.begin(), members.end(), [c](const Member &a, const Member &b) {
        return compareKeys(c, a.key, b.key) < 0;
    });

    // Of each run of equal keys the last member survives, in the run's place.
    int kept = 0;
    for (int i = 0; i < count;) {
        int last = i;
        while (last + 1 < count && compareKeys(c, members[size_t(last)].key, members[size_t(last) + 1].key) == 0)
            ++last;
        // Released only after the run's end is known, since finding it compares the data of these
        // very keys.
        for (int j = i; j < last; ++j) {
            m_container->release(members[size_t(j)].key);
            m_container->release(members[size_t(j)].value);
        }
        members[size_t(kept++)] = members[size_t(last)];
        i = last + 1;
    }
    std::memcpy(static_cast<void *>(e), members.data(), sizeof(Member) * size_t(kept));
    // The slots behind the kept pairs hold stale copies of elements that were moved or released,
    // so they are cut off.
    m_container->elements.resize(kept * 2);
}

} // namespace ZvJsonPrivate
