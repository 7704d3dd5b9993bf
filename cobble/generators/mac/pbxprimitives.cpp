// The property-list values, settings and object keys of project.pbxproj,
// the $(NAME) references the settings carry, and program lookup on PATH.
#include "generators/mac/projectbuildermakefilegenerator.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "global/zvenvironment.h"
#include "io/zvdir.h"
#include "text/zvascii_p.h"
#include "text/zvstringconverter_p.h"
#include "tools/zvcryptographichash.h"

#include <algorithm>

namespace {

// Turns names, value lists and object names into property-list text, and rewrites text whose
// characters beyond ASCII arrived as separate bytes. One quoting routine, quotedValue, serves the
// settings, bareOrQuoted and the byte conversion, so their escapes agree. The narrower
// writeSetting overloads wrap their value in a one-element list and end in the ProStringList one.
// Two things persist between calls: objectKey's cache of computed keys, and the project's
// COBBLE_PBX_VARS list, which grows as values pass through recordMakeVariables and which a writer
// must therefore read after those values have passed.
bool isNameUnit(char16_t u)
{
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

// A name the format reads bare: ASCII letters, digits and "_" (empty too).
bool isBareName(const ZvString &name)
{
    for (int i = 0; i < name.size(); ++i) {
        if (!isNameUnit(name.at(i).unicode()))
            return false;
    }
    return true;
}

// Indexed by four bits at a time, 0 to 15. The digits after \U are lower case, while objectKey has
// its own upper-case table.
const char hexDigits[] = "0123456789abcdef";

} // namespace

ZvString ProjectBuilderMakefileGenerator::quotedValue(const ZvString &text)
{
    // Measured first, then written straight into the result.
    const int size = text.size();
    const ZvChar *in = text.constData();
    // Two quotes plus one unit per character, then the growth. This count must mirror the switch
    // below, because the second pass stores through a raw pointer. A short escape adds 1 and a \U
    // escape adds 5, so "a", a tab and é need 3 + 2 + 1 + 5 = 11 units.
    int length = size + 2;
    for (int i = 0; i < size; ++i) {
        const char16_t u = in[i].unicode();
        if (u == 8 || u == 9 || u == 10 || u == 13 || u == 34 || u == 92)
            length += 1;
        else if (u < 32 || u > 127)
            length += 5;
    }
    ZvString result;
    result.resize(length);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    int at = 0;
    out[at++] = u'"';
    auto put = [&](char16_t a, char16_t b) {
        out[at++] = a;
        out[at++] = b;
    };
    for (int i = 0; i < size; ++i) {
        const char16_t u = in[i].unicode();
        switch (u) {
        case 8: put(u'\\', u'b'); break;
        case 9: put(u'\\', u't'); break;
        case 10: put(u'\\', u'n'); break;
        case 13: put(u'\\', u'r'); break;
        case 34: put(u'\\', u'"'); break;
        case 92: put(u'\\', u'\\'); break;
        default:
            if (u >= 32 && u <= 127) {
                out[at++] = u;
            } else {
                // Readers of the format know the upper-case escape only.
                put(u'\\', u'U');
                // Four digits, high bits first: é is 0x00E9 and becomes \U00e9. A character that
                // takes two 16-bit units is written as two such escapes, one per unit.
                out[at++] = char16_t(hexDigits[(u >> 12) & 15]);
                out[at++] = char16_t(hexDigits[(u >> 8) & 15]);
                out[at++] = char16_t(hexDigits[(u >> 4) & 15]);
                out[at++] = char16_t(hexDigits[u & 15]);
            }
        }
    }
    out[at++] = u'"';
    return result;
}

namespace {

// The held byte (0x80 to 0xFF) an escape \U00xx at i stands for, or -1.
int escapedHeldByte(const char *text, zvsizetype size, zvsizetype i)
{
    if (i + 6 > size || text[i] != '\\' || text[i + 1] != 'U' || text[i + 2] != '0' || text[i + 3] != '0')
        return -1;
    const int high = VelaPrivate::hexDigitValue(text[i + 4]);
    const int low = VelaPrivate::hexDigitValue(text[i + 5]);
    // The first digit must be 8 or more, so an escape for an ASCII character is no held byte:
    // \U00c3 gives 12 * 16 + 3 = 195, while \U0041 gives -1.
    return high >= 8 && low >= 0 ? high * 16 + low : -1;
}

// The slash counts as an end too, so a message names one path component and not the whole path.
bool endsWord(char c)
{
    return c == '"' || c == ' ' || c == '\n' || c == '\t' || c == '(' || c == ',' || c == '/' || c == '=';
}

// The name around text[from, to), as held bytes (escapes undone), for a
// message that says which name is not UTF-8.
ZvByteArray heldWordAround(const char *text, zvsizetype size, zvsizetype from, zvsizetype to)
{
    // Widens the range in both directions until a word end or the edge of the text. In
    // "src/caf\U00e9.cpp" the word around the escape runs from the "c" to the second "p".
    while (from > 0 && !endsWord(text[from - 1]))
        --from;
    while (to < size && !endsWord(text[to]))
        ++to;
    ZvByteArray word;
    for (zvsizetype i = from; i < to; ++i) {
        const int held = escapedHeldByte(text, size, i);
        if (held >= 0) {
            word.append(char(held));
            // With the loop's own ++i this passes the six characters of the escape.
            i += 5;
        } else if (text[i] == '\\' && i + 1 < to) {
            // Any other backslash pair loses its backslash, so \" gives a plain quote.
            word.append(text[++i]);
        } else {
            word.append(text[i]);
        }
    }
    return word;
}

} // namespace

// Walks the text from one candidate to the next, copying plain stretches and converting each run
// of held bytes. Text without held bytes is returned as given; invalid receives a name only when a
// run is not UTF-8, and may be null.
ZvByteArray ProjectBuilderMakefileGenerator::utf8FromHeldBytes(const ZvByteArray &text, ZvByteArray *invalid)
{
    const char *in = text.constData();
    const zvsizetype size = text.size();
    // The next place a held byte may start: a byte past ASCII or an escape.
    auto nextCandidate = [in, size](zvsizetype from) {
        while (from < size && uchar(in[from]) < 0x80 && in[from] != '\\')
            ++from;
        return from;
    };
    zvsizetype i = nextCandidate(0);
    // Most projects name nothing beyond ASCII: the text is then kept as
    // it is, without a copy.
    {
        zvsizetype probe = i;
        // The probe has to step as the main loop does, two characters for a backslash pair.
        // Otherwise it would take the second backslash of a doubled one for the start of an
        // escape.
        while (probe < size && uchar(in[probe]) < 0x80 && escapedHeldByte(in, size, probe) < 0)
            probe = nextCandidate(probe + (in[probe] == '\\' && probe + 1 < size ? 2 : 1));
        if (probe >= size)
            return text;
    }
    ZvByteArray result;
    result.reserve(size);
    result.append(in, i);
    while (i < size) {
        const bool raw = uchar(in[i]) >= 0x80;
        if (!raw && escapedHeldByte(in, size, i) < 0) {
            // Plain text up to the next candidate; an escape pair is copied
            // whole, so that "\\U00e9" (a backslash, then the letters)
            // stays as written.
            const zvsizetype next = nextCandidate(i + (in[i] == '\\' && i + 1 < size ? 2 : 1));
            result.append(in + i, next - i);
            i = next;
            continue;
        }
        // A run of held bytes, all raw or all escaped.
        ZvByteArray bytes;
        zvsizetype end = i;
        if (raw) {
            while (end < size && uchar(in[end]) >= 0x80)
                ++end;
            bytes = ZvByteArray(in + i, end - i);
        } else {
            // A run is gathered before it is decoded, because one character spans several bytes:
            // \U00c3\U00a9 yields C3 A9, which is é, though neither byte is valid alone.
            for (int held; (held = escapedHeldByte(in, size, end)) >= 0; end += 6)
                bytes.append(char(held));
        }
        if (!ZvUtf8::isValidUtf8(bytes.constData(), bytes.size()).isValidUtf8) {
            // Only the first bad name is kept, as later runs find invalid already filled. The run
            // itself is copied unchanged and the walk goes on.
            if (invalid && invalid->isEmpty())
                *invalid = heldWordAround(in, size, i, end);
            result.append(in + i, end - i);
        } else if (raw) {
            result.append(bytes); // already the UTF-8 the file declares
        } else {
            // Quoted text escapes every unit past ASCII.
            const ZvString quoted = quotedValue(ZvString::fromUtf8(bytes));
            // The run already stands inside a quoted value, so the quotes added by quotedValue are
            // cut off again. What remains is ASCII, which makes the Latin-1 conversion lossless:
            // \U00c3\U00a9 ends as \U00e9.
            result.append(quoted.mid(1, quoted.size() - 2).toLatin1());
        }
        i = end;
    }
    return result;
}

// Writes "name = value" without the closing semicolon, which callers add. Without WriteAsList the
// values become one string; with it they become a parenthesised list with one item per line,
// indented by indentLevel tabs.
ZvString ProjectBuilderMakefileGenerator::writeSetting(const ZvString &name, const ProStringList &values, int flags,
                                                       int indentLevel)
{
    const bool unquoted = flags & WriteUnquoted;
    const ZvString shownName = isBareName(name) ? name : quotedValue(name);
    if (!(flags & WriteAsList)) {
        // Several values are joined by spaces. An empty list joins to an empty string, which still
        // comes out as "" when quoted.
        const ZvString joined = values.size() == 1 ? values.first().toString() : values.join(ZvChar(u' '));
        const ZvString value = unquoted ? joined : quotedValue(joined);
        // One allocation: this runs for every line of the file.
        ZvString result;
        result.reserve(shownName.size() + 3 + value.size());
        result.append(shownName);
        result.append(ZvLatin1String(" = "));
        result.append(value);
        return result;
    }
    ZvString lineBreak = ZvString::fromLatin1("\n");
    for (int i = 0; i < indentLevel; ++i)
        lineBreak.append(ZvChar(u'\t'));
    ZvString result;
    int estimate = shownName.size() + 5 + lineBreak.size();
    for (const ProString &value : values)
        estimate += value.size() + 3 + lineBreak.size();
    result.reserve(estimate);
    result.append(shownName);
    result.append(ZvLatin1String(" = "));
    {
        result.append(ZvChar(u'('));
        result.append(lineBreak);
        // The comma goes before each item but the first, so a skipped empty value leaves no stray
        // separator: a, empty, b gives two items and one comma.
        bool first = true;
        for (const ProString &value : values) {
            const ZvString text = value.toString();
            if (text.isEmpty())
                continue;
            if (!first) {
                result.append(ZvChar(u','));
                result.append(lineBreak);
            }
            first = false;
            result.append(unquoted ? text : quotedValue(text));
        }
        result.append(ZvChar(u')'));
    }
    return result;
}

ZvString ProjectBuilderMakefileGenerator::writeSetting(const ZvString &name, const ProString &value, int flags,
                                                       int indentLevel)
{
    return writeSetting(name, ProStringList(value), flags, indentLevel);
}

ZvString ProjectBuilderMakefileGenerator::writeSetting(const ZvString &name, const ZvString &value, int flags,
                                                       int indentLevel)
{
    return writeSetting(name, ProStringList(ProString(value)), flags, indentLevel);
}

ZvString ProjectBuilderMakefileGenerator::writeSetting(const ZvString &name, const char *value, int flags,
                                                       int indentLevel)
{
    return writeSetting(name, ProStringList(ProString(ZvString::fromLatin1(value))), flags, indentLevel);
}

// Used where a key or value may stay bare. Here . / : and - pass as well, which isBareName refuses
// for setting names.
ZvString ProjectBuilderMakefileGenerator::bareOrQuoted(const ZvString &text)
{
    // An empty text has to be quoted, or nothing at all would stand in its place.
    if (text.isEmpty())
        return ZvString::fromLatin1("\"\"");
    for (int i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (!isNameUnit(u) && u != u'.' && u != u'/' && u != u':' && u != u'-')
            return quotedValue(text);
    }
    return text;
}

ZvString ProjectBuilderMakefileGenerator::objectKey(const ZvString &text)
{
    // In readable mode the text itself is the key. It may then hold spaces or brackets, which is
    // why the writers pass keys through bareOrQuoted before they open an object.
    if (m_readableKeys == KeysUnknown ? project()->isConfigActive(ZvString::fromLatin1("no_pb_munge_key"))
                                      : m_readableKeys == KeysReadable)
        return text;
    const auto cached = objectKeyCache.constFind(text);
    if (cached != objectKeyCache.constEnd())
        return cached.value();
    // The key depends on the text alone, so any method can refer to an object by building the same
    // text again, even before that object is written. The first 12 of the 20 digest bytes fill the
    // 24 digits; a byte 0x3F gives "3F".
    const ZvByteArray digest = ZvCryptographicHash::hash(text.toUtf8(), ZvCryptographicHash::Sha1);
    static const char upperDigits[] = "0123456789ABCDEF";
    ZvString key;
    key.resize(24);
    ZvChar *out = key.data();
    for (int i = 0; i < 12; ++i) {
        const unsigned char byte = static_cast<unsigned char>(digest.at(i));
        out[2 * i] = ZvChar(char16_t(upperDigits[byte >> 4]));
        out[2 * i + 1] = ZvChar(char16_t(upperDigits[byte & 15]));
    }
    objectKeyCache.insert(text, key);
    return key;
}

// Unset means 46; a value that is not a number gives 0.
int ProjectBuilderMakefileGenerator::objectVersion() const
{
    const ProVarName name("COBBLE_PBUILDER_VERSION");
    if (project()->isEmpty(name))
        return 46;
    bool ok = false;
    const int version = project()->firstValue(name).toString().toInt(&ok);
    return ok ? version : 0;
}

// The text comes back unchanged; the effect is on the project's COBBLE_PBX_VARS list, where a name
// is entered once however often it is met.
ZvString ProjectBuilderMakefileGenerator::recordMakeVariables(const ZvString &text)
{
    ProStringList &recorded = project()->values(ProVarName("COBBLE_PBX_VARS"));
    // Each $(NAME) whose NAME is a plain name: nested or empty references
    // would make settings no reader knows.
    int from = 0;
    while (true) {
        const int start = text.indexOf(ZvLatin1String("$("), from);
        if (start < 0)
            break;
        int end = start + 2;
        while (end < text.size() && isNameUnit(text.at(end).unicode()))
            ++end;
        // Needs a closing bracket and at least one name character: "$(HOME)/x" records HOME, while
        // "$()" and an unclosed "$(HOME" record nothing.
        if (end < text.size() && text.at(end) == ZvChar(u')') && end > start + 2) {
            const ZvString name = text.mid(start + 2, end - start - 2);
            if (!recorded.contains(name))
                recorded.append(ProString(name));
            from = end + 1;
        } else {
            // Resumes just past the "$(" and not past the whole reference, so that in "$($(X))"
            // the outer one is refused and X is still found.
            from = start + 2;
        }
    }
    return text;
}

ProStringList ProjectBuilderMakefileGenerator::recordMakeVariables(const ProStringList &values)
{
    ProStringList result;
    for (const ProString &value : values)
        result.append(ProString(recordMakeVariables(value.toString())));
    return result;
}

ProStringList ProjectBuilderMakefileGenerator::recordMakeVariablesOf(const char *variable)
{
    // Hands over a copy of the variable, since recording adds to the project's values while the
    // list is walked.
    return recordMakeVariables(ProStringList(project()->values(ProVarName(variable))));
}

// An absolute path is returned untouched. Otherwise the first PATH entry that holds the name wins,
// and a name found nowhere comes back as given.
ZvString ProjectBuilderMakefileGenerator::findProgram(const ProString &program)
{
    ZvString result = program.toString();
    if (!ZvDir::isRelativePath(result))
        return result;
    const ZvByteArray path = zvgetenv("PATH");
    const ZvString text = ZvString::fromUtf8(path.constData());
    for (const ZvString &part : text.split(ZvChar(u':'), Vela::KeepEmptyParts)) {
        const ZvString candidate = part + ZvString::fromLatin1("/") + result;
        if (fileInfoCached(candidate).exists())
            return candidate;
    }
    return result;
}

// Puts teams not marked as free before the free ones. Two teams of the same kind compare false
// both ways, as a strict ordering requires.
bool ProjectBuilderMakefileGenerator::provisioningTeamLess(const ZvVariantMap &a, const ZvVariantMap &b)
{
    const ZvString key = ZvString::fromLatin1("isFreeProvisioningTeam");
    return !a.value(key).toBool() && b.value(key).toBool();
}
