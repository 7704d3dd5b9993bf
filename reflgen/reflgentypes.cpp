// Type normalisation: the canonical text of a type, and readType, which reads
// one type from the symbols at the cursor.
#include "reflgen.h"
#include "reflgentypes.h"

#include <cstring>

using namespace ReflgenKinds;

namespace {

bool isBlank(char c) noexcept
{
    return c == ' ' || c == '\t';
}

// The word at p (which lies before end) is w, and no identifier character
// follows it; what precedes it the caller checks.
bool wordAt(const char *p, const char *end, const char *w) noexcept
{
    const std::size_t n = std::strlen(w);
    if (std::size_t(end - p) < n || std::memcmp(p, w, n) != 0)
        return false;
    return p + n == end || !isIdentifierChar(p[n]);
}

bool startsWith(const char *p, const char *end, const char *w) noexcept
{
    const std::size_t n = std::strlen(w);
    return std::size_t(end - p) >= n && std::memcmp(p, w, n) == 0;
}

void insertConstAt(ZvByteArray &out, int pos)
{
    static const char word[] = "const ";
    for (int k = int(sizeof(word)) - 2; k >= 0; --k)
        out.insert(pos, word[k]);
}

// A scratch copy of a text: on the stack while it is short.
class ZvScratchText
{
public:
    explicit ZvScratchText(int size)
    {
        if (size + 1 > int(sizeof(m_local))) {
            m_heap.resize(size + 1);
            m_data = m_heap.data();
        } else {
            m_data = m_local;
        }
    }
    char *data() noexcept { return m_data; }

private:
    char m_local[64];
    ZvByteArray m_heap;
    char *m_data = nullptr;
};

bool appendCanonical(ZvByteArray &out, const char *begin, const char *end, bool adjustConst, int depth);

// After an appended "<" at p[-1]: the arguments up to the matching ">".
// Returns the position after that ">", or null when the list is
// unterminated.
const char *appendTemplateArguments(ZvByteArray &out, const char *p, const char *end, int depth, bool *ok)
{
    int brackets = 0;
    int templates = 1;
    const char *argument = p;
    for (const char *q = p; q < end; ++q) {
        const char c = *q;
        if (c == '(' || c == '[' || c == '{') {
            ++brackets;
        } else if (c == ')' || c == ']' || c == '}') {
            --brackets;
        } else if (brackets == 0) {
            if (c == '<') {
                ++templates;
            } else if (c == '>') {
                if (--templates == 0) {
                    if (!appendCanonical(out, argument, q, false, depth + 1)) {
                        *ok = false;
                        return nullptr;
                    }
                    // Two closing brackets always stand apart, also when a
                    // const moved in front of the argument that ended in one.
                    if (out.at(out.size() - 1) == '>')
                        out.append(' ');
                    out.append('>');
                    if (q[1] == '>') // the byte at end is readable
                        out.append(' ');
                    return q + 1;
                }
            } else if (c == ',' && templates == 1) {
                if (!appendCanonical(out, argument, q, false, depth + 1)) {
                    *ok = false;
                    return nullptr;
                }
                out.append(',');
                argument = q + 1;
            }
        }
    }
    return nullptr;
}

// After an appended "(" at p[-1]: the parameters up to the matching ")",
// each a type of its own. Returns the position after that ")", or null when
// the list is unterminated (nothing appended then).
const char *appendParameterList(ZvByteArray &out, const char *p, const char *end, int depth, bool *ok)
{
    int brackets = 0;
    int angles = 0;
    const int opened = out.size();
    const char *parameter = p;
    for (const char *q = p; q < end; ++q) {
        const char c = *q;
        if (c == '(' || c == '[' || c == '{') {
            ++brackets;
        } else if (c == '<') {
            ++angles;
        } else if (c == '>' && angles > 0) {
            --angles;
        } else if ((c == ')' || c == ']' || c == '}') && brackets > 0) {
            --brackets;
        } else if ((c == ')' || c == ',') && brackets == 0 && (angles == 0 || c == ')')) {
            if (!appendCanonical(out, parameter, q, false, depth + 1)) {
                *ok = false;
                return nullptr;
            }
            out.append(c);
            if (c == ')')
                return q + 1;
            parameter = q + 1;
        }
    }
    out.truncate(opened);
    return nullptr;
}

// Appends the canonical form of [begin, end) to out; false when the text
// nests past the bound. The byte at end is readable.
bool appendCanonical(ZvByteArray &out, const char *begin, const char *end, bool adjustConst, int depth)
{
    if (depth > ReflgenMaxTypeNesting)
        return false;
    const int length = int(end - begin);
    // The const move can lengthen the text by one; keep the byte after the
    // range too, for the blank between two closing brackets.
    ZvScratchText scratch(length + 2);
    char *t = scratch.data();
    std::memcpy(t, begin, std::size_t(length));
    int len = length;

    // A const after the base name moves to the front, unless a declarator,
    // a template argument list or a parameter list comes first.
    for (int i = 1; i < len; ++i) {
        const char c = t[i];
        if (c == '&' || c == '*' || c == '<' || c == '(' || c == ',')
            break;
        if (!isIdentifierChar(t[i - 1]) && wordAt(t + i, t + len, "const")) {
            int from = i;
            if (isBlank(t[i - 1]))
                --from;
            // t still equals the source range here.
            std::memcpy(t, "const ", 6);
            std::memcpy(t + 6, begin, std::size_t(from));
            std::memcpy(t + 6 + from, begin + i + 5, std::size_t(length - i - 5));
            len = 6 + from + length - i - 5;
            break;
        }
    }
    t[len] = *end;
    t[len + 1] = '\0';

    const char *p = t;
    const char *e = t + len;
    if (adjustConst && len > 6 && startsWith(p, e, "const ")) {
        const char last = e[-1];
        if (last == '&') {
            p += 6;
            --e;
        } else if (last == '>' || isIdentifierChar(last)) {
            p += 6;
        }
    }

    const int start = out.size();
    if (startsWith(p, e, "const ")) {
        out.append("const ", 6);
        p += 6;
    }

    if (startsWith(p, e, "unsigned")) {
        const char *after = p + 8;
        if (after < e && isIdentifierChar(*after)) {
            // an identifier that only begins with the word
        } else if (startsWith(after, e, " int")) {
            out.append("uint", 4);
            p += 12;
        } else if (startsWith(after, e, " long")) {
            if (!startsWith(after + 5, e, " int") && !startsWith(after + 5, e, " long")) {
                out.append("ulong", 5);
                p += 13;
            }
        } else if (startsWith(after, e, " short") || startsWith(after, e, " char")) {
            // kept as written
        } else {
            out.append("uint", 4);
            p += 8;
        }
    } else if (startsWith(p, e, "struct ")) {
        p += 7;
    } else if (startsWith(p, e, "class ")) {
        p += 6;
    } else if (startsWith(p, e, "enum ")) {
        p += 5;
    }

    bool pointerSeen = false;
    while (p < e) {
        const char c = *p++;
        out.append(c);
        if (c == '*')
            pointerSeen = true;
        if (c == '<') {
            const int opened = out.size();
            bool ok = true;
            const char *after = appendTemplateArguments(out, p, e, depth, &ok);
            if (!ok)
                return false;
            if (!after) {
                out.truncate(opened);
                break;
            }
            p = after;
        } else if (c == '(') {
            bool ok = true;
            const char *after = appendParameterList(out, p, e, depth, &ok);
            if (!ok)
                return false;
            if (after)
                p = after;
        } else if (isIdentifierChar(c)) {
            continue;
        }
        if (!wordAt(p, e, "const"))
            continue;
        p += 5;
        while (p < e && isBlank(*p))
            ++p;
        // The blank in front of the word goes with it.
        if (isBlank(c))
            out.chop(1);
        if (p < e && *p == '&' && adjustConst) {
            ++p;
        } else if (pointerSeen) {
            out.append("const", 5);
            pointerSeen = false;
        } else if (adjustConst) {
            pointerSeen = false;
        } else {
            insertConstAt(out, start);
            pointerSeen = false;
        }
    }
    return true;
}

} // namespace

ZvByteArray canonicalTypeText(const char *begin, const char *end, bool adjustConst, bool *tooDeep)
{
    ZvByteArray result;
    result.reserve(int(end - begin) + 1);
    const bool ok = appendCanonical(result, begin, end, adjustConst, 0);
    if (tooDeep)
        *tooDeep = !ok;
    if (!ok)
        return ZvByteArray();
    return result;
}

ZvByteArray canonicalType(const ZvByteArray &type, bool *tooDeep)
{
    const char *s = type.constData();
    const int size = s ? int(strnlen(s, std::size_t(type.size()))) : 0;
    ZvScratchText scratch(size);
    char *buf = scratch.data();
    int len = 0;
    int i = 0;
    while (i < size && isBlank(s[i]))
        ++i;
    while (i < size) {
        if (!isBlank(s[i])) {
            buf[len++] = s[i++];
            continue;
        }
        int j = i;
        while (j < size && isBlank(s[j]))
            ++j;
        if (j == size)
            break;
        const char before = buf[len - 1];
        const char after = s[j];
        if ((isIdentifierChar(before) && isIdentifierChar(after)) || (before == '<' && after == ':'))
            buf[len++] = ' ';
        i = j;
    }
    buf[len] = '\0';
    return canonicalTypeText(buf, buf + len, true, tooDeep);
}

ParsedType Reflgen::readType()
{
    ParsedType type;
    type.firstToken = index < symbols.size() ? symbols.at(index).token : NoToken;
    ZvByteArray &name = type.name;
    const auto finish = [&type]() -> ParsedType {
        type.spelling = type.name;
        return type;
    };

    bool signSeen = false;
    for (;;) {
        skipAttributeBrackets();
        if (index >= symbols.size())
            return finish();
        const ReflgenToken kind = next();
        switch (kind) {
        case NoToken:
            return finish();
        case Const:
        case Volatile:
        case Signed:
        case Unsigned:
            name += lexeme();
            name += ' ';
            if (kind == Volatile)
                type.isVolatile = true;
            if (kind == Signed || kind == Unsigned)
                signSeen = true;
            continue;
        case ZvSignals:
        case ZvSlots:
        case ZvSignal:
        case ZvSlot:
        case VelaReflgenCompat:
        case ZvInvokable:
        case ZvScriptable:
            // The caller sees the marker as the type name.
            name += lexeme();
            return finish();
        default:
            --index;
            break;
        }
        break;
    }

    skipAttributeBrackets();
    if (!test(Enum) && !test(Class))
        test(Struct);
    bool voidSeen = false;

    for (;;) {
        // The base name, read whole across long long, long int, short int
        // and long double.
        for (;;) {
            skipAttributeBrackets();
            if (index >= symbols.size())
                return finish();
            const ReflgenToken kind = next();
            if (kind == NoToken)
                return finish();
            if (kind == Auto || kind == Bool || kind == Float || kind == Double || kind == Void) {
                name += lexeme();
                if (kind == Void)
                    voidSeen = true;
                break;
            }
            if (kind == Char || kind == Short || kind == Int || kind == Long || (kind == Identifier && !signSeen)) {
                name += lexeme();
                if (test(Long) || test(Int) || test(Double)) {
                    name += ' ';
                    --index;
                    continue;
                }
                break;
            }
            --index;
            break;
        }
        if (test(LeftAngle)) {
            if (name.isEmpty())
                return finish();
            name += textUntil(RightAngle);
        }
        if (test(Scope)) {
            name += "::";
            type.isScoped = true;
            continue;
        }
        break;
    }

    for (;;) {
        const ReflgenToken kind = index < symbols.size() ? symbols.at(index).token : NoToken;
        if (kind != Const && kind != Volatile && kind != Signed && kind != Unsigned && kind != Star
            && kind != Ampersand && kind != AndAnd)
            break;
        ++index;
        name += ' ';
        name += lexeme();
        if (kind == Ampersand)
            type.referenceKind = LvalueReference;
        else if (kind == AndAnd)
            type.referenceKind = RvalueReference;
        else if (kind == Star)
            type.referenceKind = Pointer;
    }

    type.spelling = name;
    if (voidSeen && type.referenceKind == NotReference)
        type.name = "void";
    return type;
}

ZvByteArray Reflgen::normalizedType(const ZvByteArray &type)
{
    bool tooDeep = false;
    ZvByteArray result = canonicalType(type, &tooDeep);
    if (tooDeep)
        error();
    return result;
}
