/*
 * Translates between parsed settings maps and INI text, in both directions. Reading has two
 * stages: readIniFile cuts the text into raw sections, and readIniSection turns the text of one
 * section into full keys and typed values; both take their lines from scanIniLine, so they agree
 * on where a line ends. A value is first unescaped into one string or a list of strings, and then
 * its '@' forms are resolved into variants. Writing runs the steps backwards, from variant to
 * string to escaped bytes, grouped by section. Nothing is kept between calls: results go into the
 * caller's arguments, and the escaping helpers append to what is already there.
 */
#include "io/zvsettingsini_p.h"

#include "global/zvlogging.h"
#include "io/zviodevice.h"
#include "text/zvlatin1string.h"

namespace {

enum { Space = 0x1, Special = 0x2 };

// Byte classes of the line scanner: blanks end nothing on their own; specials
// are the only bytes the scanner has to stop at.
struct IniCharTraits
{
    // One slot for each byte value, filled at compile time; bytes not named in the constructor
    // stay 0, which means ordinary text.
    uchar traits[256];
    constexpr IniCharTraits() : traits()
    {
        traits[uchar(' ')] = Space;
        traits[uchar('\t')] = Space;
        // Line ends are in both classes: as blanks they let the scanner skip empty lines, as
        // specials they make it stop at the end of a line.
        traits[uchar('\n')] = Space | Special;
        traits[uchar('\r')] = Space | Special;
        traits[uchar('"')] = Special;
        traits[uchar(';')] = Special;
        traits[uchar('=')] = Special;
        traits[uchar('\\')] = Special;
    }
};
constexpr IniCharTraits charTraits;

// The cast to uchar matters: where char is signed, a byte from 0x80 up would otherwise be a
// negative index.
inline bool isBlank(char ch) { return charTraits.traits[uchar(ch)] & Space; }
inline bool isSpecial(char ch) { return charTraits.traits[uchar(ch)] & Special; }

const char hexDigits[] = "0123456789ABCDEF";

// Takes a uint so that a whole UTF-16 unit can be tested. Narrowed to a char, U+0141 would look
// like 'A' (0x41).
inline bool isHexDigit(uint ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// The caller must have checked the character with isHexDigit; anything else falls through to the
// last line and gives a meaningless number.
inline int hexValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return ch - 'A' + 10;
}

// Writes the shortest form, without leading zeros: 0xe9 becomes \xe9 and 7 becomes \x7. The length
// therefore varies, and the reader takes hex digits for as long as they come, so iniEscapedString
// has to guard the character that follows.
void appendHexEscape(uint value, ZvByteArray &result)
{
    static const char lowerHex[] = "0123456789abcdef";
    char buf[8];
    int n = 0;
    // Digits come out lowest first and are copied back in reverse. A do-while, so that zero still
    // yields one digit.
    do {
        buf[n++] = lowerHex[value & 0xf];
        value >>= 4;
    } while (value);
    result += "\\x";
    while (n > 0)
        result += buf[--n];
}

// Case-insensitive over ASCII only: section names are bytes, not text.
bool equalsAsciiCaseless(const char *data, int size, const char *word)
{
    int i = 0;
    for (; i < size && word[i]; ++i) {
        char a = data[i];
        char b = word[i];
        if (a >= 'A' && a <= 'Z')
            a = char(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = char(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    // Both must end together, so neither "gen" nor "generals" matches "general".
    return i == size && word[i] == '\0';
}

// Only the blanks written after the last escape sequence may go: an escaped
// space was asked for explicitly.
void iniChopTrailingSpaces(ZvString &str, int limit)
{
    int n = str.size();
    while (n > limit && (str.at(n - 1) == ZvChar(' ') || str.at(n - 1) == ZvChar('\t')))
        --n;
    str.truncate(n);
}

} // namespace

// Appends the key in a form that is free of the characters with a meaning in INI lines. Letters,
// digits, '_', '-' and '.' stay; '/' becomes a backslash; other units up to 0xFF become %XX and
// higher ones %UXXXX. "a b/c" gives a%20b\c. A real backslash or percent sign is itself escaped
// (%5C, %25), so iniUnescapedKey can tell it from the separator and from an escape.
void ZvSettingsPrivate::iniEscapedKey(const ZvString &key, ZvByteArray &result)
{
    result.reserve(result.size() + key.size() * 3 / 2);
    for (int i = 0; i < key.size(); ++i) {
        uint ch = key.at(i).unicode();
        if (ch == '/') {
            result += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')
                   || ch == '_' || ch == '-' || ch == '.') {
            result += char(ch);
        } else if (ch <= 0xFF) {
            result += '%';
            result += hexDigits[ch / 16];
            result += hexDigits[ch % 16];
        } else {
            result += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                result += hexDigits[(ch >> shift) & 0xf];
        }
    }
}

// Appends the decoded bytes from..to-1 to result, which may already hold a section prefix.
// Malformed escapes are not errors: the '%' is kept as text and decoding goes on with the next
// byte, so "%zz" stays "%zz".
void ZvSettingsPrivate::iniUnescapedKey(const ZvByteArray &key, int from, int to, ZvString &result)
{
    int i = from;
    result.reserve(result.size() + (to - from));
    while (i < to) {
        char ch = key.at(i);
        if (ch == '\\') {
            result += ZvChar('/');
            ++i;
            continue;
        }
        // A '%' in the last position has nothing after it. Taking it literally here also keeps the
        // look at key.at(i + 1) below inside the range.
        if (ch != '%' || i == to - 1) {
            result += ZvChar(ushort(uchar(ch)));
            ++i;
            continue;
        }

        int numDigits = 2;
        int firstDigitPos = i + 1;
        if (key.at(i + 1) == 'U') {
            ++firstDigitPos;
            numDigits = 4;
        }
        // Digits must lie before to, not just inside the array, since the key is often part of a
        // longer line. "%U12" is too short for four digits and stays as it is.
        if (firstDigitPos + numDigits > to) {
            result += ZvChar('%');
            ++i;
            continue;
        }
        bool ok;
        const int code = key.mid(firstDigitPos, numDigits).toInt(&ok, 16);
        if (!ok) {
            result += ZvChar('%');
            ++i;
            continue;
        }
        result += ZvChar(ushort(code));
        i = firstDigitPos + numDigits;
    }
}

// Appends one value so that iniUnescapedStringList gives the same string back. The output is plain
// printable ASCII: control characters and units from 0x7F up become backslash escapes.
void ZvSettingsPrivate::iniEscapedString(const ZvString &str, ZvByteArray &result)
{
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    // result usually holds "key=" or earlier list items already, so the quoting test and the
    // opening quote below must refer to this position and not to 0.
    const int startPos = result.size();
    result.reserve(startPos + str.size() * 3 / 2);

    for (int i = 0; i < str.size(); ++i) {
        const uint ch = str.at(i).unicode();
        // Unquoted, a ';' would end the line in scanIniLine and a ',' would split the value into a
        // list.
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;

        // A digit right after a numeric escape would be read as part of it.
        if (escapeNextIfDigit && isHexDigit(ch)) {
            // The flag stays set after this, because the escape just written is open-ended too.
            // U+00E9 followed by "bc" is written \xe9\x62\x63; a plain b would be read as part of
            // the number 0xe9b.
            appendHexEscape(ch, result);
            continue;
        }
        escapeNextIfDigit = false;

        switch (ch) {
        case '\0':
            result += "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a': result += "\\a"; break;
        case '\b': result += "\\b"; break;
        case '\f': result += "\\f"; break;
        case '\n': result += "\\n"; break;
        case '\r': result += "\\r"; break;
        case '\t': result += "\\t"; break;
        case '\v': result += "\\v"; break;
        case '"':
        case '\\':
            result += '\\';
            result += char(ch);
            break;
        default:
            if (ch < 0x20 || ch >= 0x7F) {
                appendHexEscape(ch, result);
                escapeNextIfDigit = true;
            } else {
                result += char(ch);
            }
        }
    }

    // The reader drops blanks around an unquoted value, so a leading or trailing space needs
    // quotes to survive. Tabs need no test here, as they have already become \t.
    if (needsQuotes
        || (result.size() > startPos && (result.at(startPos) == ' ' || result.at(result.size() - 1) == ' '))) {
        result.insert(startPos, '"');
        result += '"';
    }
}

void ZvSettingsPrivate::iniEscapedStringList(const ZvStringList &strs, ZvByteArray &result)
{
    if (strs.isEmpty()) {
        // An empty list has no spelling of its own.
        result += "@Invalid()";
        return;
    }
    // Each item is escaped and quoted by itself, so the only bare commas are the separators: "a,b"
    // and "c" give "a,b", c with the quotes around the first item only. The space after the comma
    // is skipped on reading.
    for (int i = 0; i < strs.size(); ++i) {
        if (i != 0)
            result += ", ";
        iniEscapedString(strs.at(i), result);
    }
}

// Decodes the value in from..to-1 with a small state machine built on labels. Without a comma
// outside quotes it returns false and the value is in stringResult; otherwise it returns true and
// all items are in stringListResult. Text is appended to stringResult, so callers pass it in
// empty.
bool ZvSettingsPrivate::iniUnescapedStringList(const ZvByteArray &str, int from, int to,
                                               ZvString &stringResult, ZvStringList &stringListResult)
{
    static const char escapeCodes[][2] = {
        {'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
        {'v', '\v'}, {'"', '"'}, {'?', '?'}, {'\'', '\''}, {'\\', '\\'},
    };
    const int numEscapeCodes = int(sizeof(escapeCodes) / sizeof(escapeCodes[0]));

    bool isStringList = false;
    bool inQuotedString = false;
    bool currentValueIsQuoted = false;
    int escapeVal = 0;
    int chopLimit = 0;
    int i = from;
    char ch;

StSkipSpaces:
    while (i < to && ((ch = str.at(i)) == ' ' || ch == '\t'))
        ++i;
    // fall through

StNormal:
    // Each completed escape comes back to this label and moves the limit up to the current end. In
    // a\x20 followed by two blanks, the limit is 2 after the escape, so the two blanks are cut and
    // the escaped space stays.
    chopLimit = stringResult.size();
    while (i < to) {
        switch (ch = str.at(i)) {
        case '\\':
            ++i;
            if (i >= to)
                goto end;
            ch = str.at(i++);
            for (int j = 0; j < numEscapeCodes; ++j) {
                if (ch == escapeCodes[j][0]) {
                    stringResult += ZvChar(ushort(uchar(escapeCodes[j][1])));
                    goto StNormal;
                }
            }
            if (ch == 'x') {
                escapeVal = 0;
                if (i >= to)
                    goto end;
                if (isHexDigit(uchar(str.at(i))))
                    goto StHexEscape;
            } else if (ch >= '0' && ch <= '7') {
                // This digit is already consumed and becomes the start value, so \0 followed by a
                // non-octal character yields a NUL.
                escapeVal = ch - '0';
                goto StOctEscape;
            } else if (ch == '\n' || ch == '\r') {
                // A backslash before a line end continues the value on the next line. \r\n and
                // \n\r count as one line end, so the second byte is swallowed too, while \n\n is
                // two.
                if (i < to) {
                    const char ch2 = str.at(i);
                    if ((ch2 == '\n' || ch2 == '\r') && ch2 != ch)
                        ++i;
                }
            }
            // Anything else after a backslash is dropped together with it.
            chopLimit = stringResult.size();
            break;
        case '"':
            ++i;
            currentValueIsQuoted = true;
            inQuotedString = !inQuotedString;
            // Blanks after a closing quote lie outside the value and are skipped. The value may
            // still go on: "a" "b" reads as ab.
            if (!inQuotedString)
                goto StSkipSpaces;
            break;
        case ',':
            if (!inQuotedString) {
                // A value with a quoted part is not trimmed, otherwise the spaces that the quotes
                // protect would be lost.
                if (!currentValueIsQuoted)
                    iniChopTrailingSpaces(stringResult, chopLimit);
                // The first bare comma turns the value into a list; until then the text could
                // still be a single string.
                if (!isStringList) {
                    isStringList = true;
                    stringListResult.clear();
                }
                stringListResult.append(stringResult);
                stringResult.clear();
                currentValueIsQuoted = false;
                ++i;
                goto StSkipSpaces;
            }
            // Inside quotes a comma is ordinary text and is copied together with the run that
            // follows it.
            [[fallthrough]];
        default: {
            // Starting at i + 1 takes the current character unconditionally, which guarantees
            // progress even when it is the quoted comma.
            int j = i + 1;
            while (j < to) {
                ch = str.at(j);
                if (ch == '\\' || ch == '"' || ch == ',')
                    break;
                ++j;
            }
            stringResult += ZvString::fromLatin1(str.constData() + i, j - i);
            i = j;
        }
        }
    }
    if (!currentValueIsQuoted)
        iniChopTrailingSpaces(stringResult, chopLimit);
    goto end;

StHexEscape:
    if (i >= to) {
        stringResult += ZvChar(ushort(escapeVal));
        goto end;
    }
    ch = str.at(i);
    // There is no limit on the number of digits; the escape ends at the first other character,
    // which is then handled as normal text.
    if (isHexDigit(uchar(ch))) {
        escapeVal = (escapeVal << 4) + hexValue(ch);
        ++i;
        goto StHexEscape;
    }
    stringResult += ZvChar(ushort(escapeVal));
    goto StNormal;

StOctEscape:
    if (i >= to) {
        stringResult += ZvChar(ushort(escapeVal));
        goto end;
    }
    ch = str.at(i);
    if (ch >= '0' && ch <= '7') {
        escapeVal = (escapeVal << 3) + (ch - '0');
        ++i;
        goto StOctEscape;
    }
    stringResult += ZvChar(ushort(escapeVal));
    goto StNormal;

end:
    // The last item has no comma after it and is added here. "a," thus gives two items, the second
    // one empty.
    if (isStringList)
        stringListResult.append(stringResult);
    return isStringList;
}

// Gives the text form that stringToVariant reads back. Plain types are stored as their text
// without their type, so the number 5 comes back as the string "5"; byte arrays, invalid values
// and strings with a NUL get an '@' form.
ZvString ZvSettingsPrivate::variantToString(const ZvVariant &v)
{
    ZvString result;
    switch (v.userType()) {
    case ZvMetaType::UnknownType:
        result = ZvLatin1String("@Invalid()");
        break;
    case ZvMetaType::ByteArray:
        result = ZvLatin1String("@ByteArray(");
        result += ZvString::fromLatin1(v.toByteArray());
        result += ZvChar(')');
        break;
    case ZvMetaType::String:
    case ZvMetaType::Bool:
    case ZvMetaType::Int:
    case ZvMetaType::UInt:
    case ZvMetaType::LongLong:
    case ZvMetaType::ULongLong:
    case ZvMetaType::Double:
    case ZvMetaType::KeySequence: {
        result = v.toString();
        if (result.contains(ZvChar(ushort(0)))) {
            ZvString wrapped(ZvLatin1String("@String("));
            wrapped += result;
            wrapped += ZvChar(')');
            result = wrapped;
        } else if (result.startsWith(ZvChar('@'))) {
            // Keep plain text from being taken for a typed form when read back.
            ZvString escaped(ZvChar('@'));
            escaped += result;
            result = escaped;
        }
        break;
    }
    default:
        ZV_ASSERT(!"ZvSettings: Cannot save custom types without ZvDataStream support");
    }
    return result;
}

// Undoes the '@' forms of variantToString. Text that starts with '@' but matches none of them is
// returned unchanged.
ZvVariant ZvSettingsPrivate::stringToVariant(const ZvString &s)
{
    if (s.startsWith(ZvChar('@'))) {
        if (s.endsWith(ZvChar(')'))) {
            if (s.startsWith(ZvLatin1String("@ByteArray("))) {
                // The prefix has 11 characters and the closing bracket one, hence size - 12:
                // "@ByteArray(ab)" has 14 characters and leaves 2. "@String(" has 8, hence size -
                // 9 below.
                return ZvVariant(s.mid(11, s.size() - 12).toLatin1());
            } else if (s.startsWith(ZvLatin1String("@String("))) {
                return ZvVariant(s.mid(8, s.size() - 9));
            } else if (s.startsWith(ZvLatin1String("@Variant("))
                       || s.startsWith(ZvLatin1String("@DateTime("))) {
                // No serialised-value decoder here: say so, and keep the text
                // so that nothing of it is lost.
                zvWarning("ZvSettings: Cannot load custom types without ZvDataStream support");
                return ZvVariant(s);
            } else if (s == ZvLatin1String("@Invalid()")) {
                return ZvVariant();
            }
        }
        // A doubled '@' marks plain text that began with one: "@@home" gives "@home". It is tested
        // after the typed forms, and none of those starts with "@@".
        if (s.startsWith(ZvLatin1String("@@")))
            return ZvVariant(s.mid(1));
    }
    return ZvVariant(s);
}

ZvStringList ZvSettingsPrivate::variantsToStrings(const ZvVariantList &l)
{
    ZvStringList result;
    result.reserve(l.size());
    for (int i = 0; i < l.size(); ++i)
        result.append(variantToString(l.at(i)));
    return result;
}

// Returns a string list when the items are all plain text, with "@@" reduced to "@". One item with
// a single leading '@' makes the whole result a variant list.
ZvVariant ZvSettingsPrivate::stringsToVariant(const ZvStringList &l)
{
    ZvStringList outStringList = l;
    for (int i = 0; i < outStringList.size(); ++i) {
        const ZvString &str = l.at(i);
        if (!str.startsWith(ZvChar('@')))
            continue;
        if (str.size() >= 2 && str.at(1) == ZvChar('@')) {
            outStringList[i] = str.mid(1);
        } else {
            ZvVariantList variantList;
            variantList.reserve(l.size());
            // Converts from the untouched l and not from outStringList, where earlier items may
            // have lost their extra '@' already and would be taken for typed forms.
            for (int j = 0; j < l.size(); ++j)
                variantList.append(stringToVariant(l.at(j)));
            return ZvVariant(variantList);
        }
    }
    return ZvVariant(outStringList);
}

// Finds the next logical line from dataPos, skipping blank lines and whole-line comments, and
// moves dataPos to where it stopped. equalsPos is the first '=' outside quotes, or -1. It returns
// false only when the data is used up, so callers can loop on it.
bool ZvConfFileSettingsPrivate::scanIniLine(const ZvByteArray &data, int &dataPos, int &lineStart,
                                            int &lineLen, int &equalsPos)
{
    const int dataLen = data.size();
    bool inQuotes = false;

    equalsPos = -1;
    lineStart = dataPos;
    while (lineStart < dataLen && isBlank(data.at(lineStart)))
        ++lineStart;

    int i = lineStart;
    while (i < dataLen) {
        char ch = data.at(i);
        while (!isSpecial(ch)) {
            if (++i == dataLen)
                goto done;
            ch = data.at(i);
        }

        ++i;
        if (ch == '=') {
            if (!inQuotes && equalsPos == -1)
                equalsPos = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            // Within quotes a line end is part of the value. Outside, stepping back leaves the
            // line end for the next call, which skips it as a blank.
            if (!inQuotes) {
                --i;
                goto done;
            }
        } else if (ch == '\\') {
            // The escaped byte is jumped over unseen, so \" does not toggle the quotes and a
            // backslash before a line end does not end the line.
            if (i < dataLen) {
                const char next = data.at(i++);
                if (i < dataLen) {
                    const char after = data.at(i);
                    if ((next == '\n' && after == '\r') || (next == '\r' && after == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else { // ';'
            // i is already past the ';', so this means it is the first character of the line. The
            // comment is skipped and lineStart moves to the next text, letting one call pass
            // several comments in a row.
            if (i == lineStart + 1) {
                while (i < dataLen && data.at(i) != '\n' && data.at(i) != '\r')
                    ++i;
                while (i < dataLen && isBlank(data.at(i)))
                    ++i;
                lineStart = i;
            } else if (!inQuotes) {
                // A comment after a value ends the line here. dataPos is left on the ';', so the
                // next call sees it as the first character and skips it.
                --i;
                goto done;
            }
        }
    }

done:
    dataPos = i;
    lineLen = i - lineStart;
    return lineLen > 0;
}

// Only cuts the data into raw section texts, keyed by prefix ("" or "name/"); keys and values are
// left to readIniSection. A false result reports a format problem, but the map is filled to the
// end all the same.
bool ZvConfFileSettingsPrivate::readIniFile(const ZvByteArray &data, ZvUnparsedSettingsMap *unparsedIniSections)
{
    bool ok = true;
    int dataPos = 0;
    int lineStart;
    int lineLen;
    int equalsPos;
    ZvString currentSection;
    int currentSectionStart = 0;

    // A UTF-8 mark is skipped for scanning but stays in the top-level text.
    if (data.size() > 2 && uchar(data.at(0)) == 0xEF && uchar(data.at(1)) == 0xBB
        && uchar(data.at(2)) == 0xBF) {
        dataPos = 3;
        ok = false;
    }

    auto addSectionText = [&](int end) {
        // A section may occur more than once; its parts are joined under one prefix. The newline
        // keeps the last line of one part from running into the first line of the next.
        ZvByteArray &entry = (*unparsedIniSections)[currentSection];
        if (!entry.isEmpty())
            entry += '\n';
        entry += data.mid(currentSectionStart, end - currentSectionStart);
    };

    while (scanIniLine(data, dataPos, lineStart, lineLen, equalsPos)) {
        if (data.at(lineStart) != '[')
            continue;

        // Must come before currentSection changes: the text up to this header belongs to the
        // section before it, and the lambda reads the current name and start by reference.
        addSectionText(lineStart);

        ZvByteArray iniSection;
        const int idx = data.indexOf(']', lineStart);
        // The bracket found may belong to a later line, so it has to lie within this one. Without
        // it the rest of the line serves as the name: "[abc" is read as abc and reported as an
        // error.
        if (idx == -1 || idx >= lineStart + lineLen) {
            ok = false;
            iniSection = data.mid(lineStart + 1, lineLen - 1);
        } else {
            iniSection = data.mid(lineStart + 1, idx - lineStart - 1);
        }
        iniSection = iniSection.trimmed();

        // [General] in any letter case stands for keys without a group, hence the empty prefix. A
        // group that is itself called General is spelled [%General] and gets the prefix
        // "General/".
        if (equalsAsciiCaseless(iniSection.constData(), iniSection.size(), "general")) {
            currentSection.clear();
        } else {
            if (equalsAsciiCaseless(iniSection.constData(), iniSection.size(), "%general")) {
                currentSection = ZvString::fromLatin1(iniSection.constData() + 1, iniSection.size() - 1);
            } else {
                currentSection.clear();
                ZvSettingsPrivate::iniUnescapedKey(iniSection, 0, iniSection.size(), currentSection);
            }
            currentSection += ZvChar('/');
        }
        currentSectionStart = dataPos;
    }

    // No header follows the last section, so it is closed here. Text without any header ends up
    // whole under the empty prefix.
    addSectionText(data.size());
    return ok;
}

// Parses one raw section into settingsMap, putting sectionPrefix before each key. A line without
// '=' makes the result false but does not stop the others from being read.
bool ZvConfFileSettingsPrivate::readIniSection(const ZvString &sectionPrefix, const ZvByteArray &data,
                                               ZvParsedSettingsMap *settingsMap)
{
    bool ok = true;
    int dataPos = 0;
    int lineStart;
    int lineLen;
    int equalsPos;
    ZvStringList strListValue;

    while (scanIniLine(data, dataPos, lineStart, lineLen, equalsPos)) {
        if (equalsPos == -1) {
            ok = false;
            continue;
        }

        int keyEnd = equalsPos;
        while (keyEnd > lineStart && (data.at(keyEnd - 1) == ' ' || data.at(keyEnd - 1) == '\t'))
            --keyEnd;

        ZvString key = sectionPrefix;
        ZvSettingsPrivate::iniUnescapedKey(data, lineStart, keyEnd, key);

        ZvString strValue;
        strListValue.clear();
        // The value ends at the line's end as scanIniLine found it, so a trailing comment is
        // already outside the range.
        const bool isStringList = ZvSettingsPrivate::iniUnescapedStringList(
                data, equalsPos + 1, lineStart + lineLen, strValue, strListValue);
        const ZvVariant variant = isStringList ? ZvSettingsPrivate::stringsToVariant(strListValue)
                                               : ZvSettingsPrivate::stringToVariant(strValue);
        settingsMap->insert(key, variant);
    }
    return ok;
}

// Writes the whole map as INI text, one block per section with an empty line between blocks.
// Returns false when a key line cannot be written; the device may then already hold part of the
// text.
bool ZvConfFileSettingsPrivate::writeIniFile(ZvIODevice &device, const ZvParsedSettingsMap &map)
{
    // Regroup by section: the full-key order is not the section order
    // ("a-b/x" sorts before "a/x", but section "a" comes before "a-b").
    ZvMap<ZvString, ZvParsedSettingsMap> sections;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const ZvString &fullKey = it.key();
        // Only the part before the first slash names the section; later slashes stay in the key
        // and are escaped there. "a/b/c" goes into [a] as b\c, and reading puts "a/" in front
        // again.
        const int slash = fullKey.indexOf(ZvChar('/'));
        if (slash == -1)
            sections[ZvString()].insert(fullKey, it.value());
        else
            sections[fullKey.left(slash)].insert(fullKey.mid(slash + 1), it.value());
    }

    bool first = true;
    for (auto s = sections.constBegin(); s != sections.constEnd(); ++s) {
        ZvByteArray block;
        if (!first)
            block += '\n';
        first = false;

        ZvByteArray name;
        ZvSettingsPrivate::iniEscapedKey(s.key(), name);
        if (s.key().isEmpty()) {
            block += "[General]";
        } else if (equalsAsciiCaseless(name.constData(), name.size(), "general")) {
            block += "[%General]";
        } else {
            block += '[';
            block += name;
            block += ']';
        }
        block += '\n';
        device.write(block); // a failing header write shows up on the first key line

        const ZvParsedSettingsMap &keys = s.value();
        for (auto k = keys.constBegin(); k != keys.constEnd(); ++k) {
            ZvByteArray line;
            ZvSettingsPrivate::iniEscapedKey(k.key(), line);
            line += '=';
            const ZvVariant &value = k.value();
            if (value.userType() == ZvMetaType::StringList
                || (value.userType() == ZvMetaType::VariantList && value.toList().size() != 1)) {
                ZvSettingsPrivate::iniEscapedStringList(
                        ZvSettingsPrivate::variantsToStrings(value.toList()), line);
            } else {
                ZvSettingsPrivate::iniEscapedString(ZvSettingsPrivate::variantToString(value), line);
            }
            line += '\n';
            if (device.write(line) == -1)
                return false;
        }
    }
    return true;
}
