#include "reflgenparser.h"

#include "text/zvchar.h"

#include <cstdio>
#include <cstdlib>

using namespace ReflgenKinds;

namespace {

ReflgenStopFunction stopFunction = nullptr;
bool stopRequested = false;

// The code point of the well-formed UTF-8 sequence at p, its length in *n;
// false for a malformed, overlong or surrogate sequence.
bool decodeUtf8(const char *p, const char *end, uint *codePoint, int *n) noexcept
{
    const uchar c = uchar(*p);
    int length;
    uint value;
    uint least;
    if ((c & 0xe0) == 0xc0) {
        length = 2;
        value = c & 0x1f;
        least = 0x80;
    } else if ((c & 0xf0) == 0xe0) {
        length = 3;
        value = c & 0x0f;
        least = 0x800;
    } else if ((c & 0xf8) == 0xf0) {
        length = 4;
        value = c & 0x07;
        least = 0x10000;
    } else {
        return false;
    }
    if (end - p < length)
        return false;
    for (int k = 1; k < length; ++k) {
        const uchar d = uchar(p[k]);
        if ((d & 0xc0) != 0x80)
            return false;
        value = (value << 6) | (d & 0x3f);
    }
    if (value < least || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
        return false;
    *codePoint = value;
    *n = length;
    return true;
}

} // namespace

int reflgenIdentifierCharLength(const char *p, const char *end, bool first) noexcept
{
    const uchar c = uchar(*p);
    if (c < 0x80) {
        if (first && c >= '0' && c <= '9')
            return 0;
        return isIdentifierChar(char(c)) ? 1 : 0;
    }
    uint codePoint;
    int n;
    if (!decodeUtf8(p, end, &codePoint, &n))
        return 0;
    switch (ZvChar::category(codePoint)) {
    case ZvChar::Letter_Uppercase:
    case ZvChar::Letter_Lowercase:
    case ZvChar::Letter_Titlecase:
    case ZvChar::Letter_Modifier:
    case ZvChar::Letter_Other:
    case ZvChar::Number_Letter:
        return n;
    case ZvChar::Mark_NonSpacing:
    case ZvChar::Mark_SpacingCombining:
    case ZvChar::Number_DecimalDigit:
    case ZvChar::Punctuation_Connector:
        return first ? 0 : n;
    default:
        return 0;
    }
}

int reflgenCharacterLength(const char *p, const char *end) noexcept
{
    uint codePoint;
    int n;
    return decodeUtf8(p, end, &codePoint, &n) ? n : 1;
}

bool reflgenIsIdentifier(const char *p, const char *end) noexcept
{
    bool first = true;
    while (p < end) {
        const int n = reflgenIdentifierCharLength(p, end, first);
        if (n == 0)
            return false;
        p += n;
        first = false;
    }
    return !first;
}

void reflgenSetStopFunction(ReflgenStopFunction stop)
{
    stopFunction = stop;
    stopRequested = false;
}

bool reflgenStopRequested() noexcept
{
    return stopRequested;
}

void reflgenClearStopRequest() noexcept
{
    stopRequested = false;
}

void reflgenStop(int status)
{
    std::fflush(stderr);
    if (!stopFunction)
        std::exit(status);
    stopRequested = true;
    stopFunction(status);
}

ZvByteArray reflgenLiteralSpelling(const ZvByteArray &literal)
{
    const int quote = literal.indexOf('"');
    if (quote < 0 || quote > 3 || literal.size() < quote + 2)
        return literal.size() >= 2 ? literal.mid(1, literal.size() - 2) : ZvByteArray();
    if (quote == 0 || literal.at(quote - 1) != 'R')
        return literal.mid(quote + 1, literal.size() - quote - 2);
    // R"delimiter(characters)delimiter"
    const int open = literal.indexOf('(', quote + 1);
    const int delimiter = open - quote - 1;
    const int length = literal.size() - open - 1 - delimiter - 2;
    if (open < 0 || length < 0)
        return ZvByteArray();
    ZvByteArray spelling;
    for (int i = open + 1; i < open + 1 + length; ++i) {
        const char c = literal.at(i);
        if (c == '\\' || c == '"')
            spelling.append('\\');
        if (c == '\n')
            spelling.append("\\n");
        else
            spelling.append(c);
    }
    return spelling;
}

bool ReflgenParser::next(ReflgenToken kind)
{
    if (test(kind))
        return true;
    error();
    return false;
}

const char *ReflgenParser::currentFileName() const
{
    return includeStack.isEmpty() ? "" : includeStack.last().constData();
}

int ReflgenParser::currentLine() const
{
    return index > 0 && index <= symbols.size() ? symbols.at(index - 1).line : 0;
}

void ReflgenParser::error(const char *message)
{
    std::fprintf(stderr, "%s:%d: Error: %s\n", currentFileName(), currentLine(), message ? message : "");
    reflgenStop(1);
}

void ReflgenParser::error()
{
    const ZvByteArray text = index > 0 && index <= symbols.size() ? symbols.at(index - 1).lexeme() : ZvByteArray();
    std::fprintf(stderr, "%s:%d: Parse error at \"%s\"\n", currentFileName(), currentLine(), text.constData());
    reflgenStop(1);
}

void ReflgenParser::errorAt(int count)
{
    index -= count;
    if (index < 0)
        index = 0;
    error();
}

void ReflgenParser::warning(const char *message)
{
    if (!showWarnings || !message)
        return;
    const int line = currentLine();
    std::fprintf(stderr, "%s:%d: Warning: %s\n", currentFileName(), line < 0 ? 0 : line, message);
}

void ReflgenParser::note(const char *message)
{
    if (!showNotes || !message)
        return;
    const int line = currentLine();
    std::fprintf(stderr, "%s:%d: Note: %s\n", currentFileName(), line < 0 ? 0 : line, message);
}

bool ReflgenParser::skipUntil(ReflgenToken kind)
{
    int braces = 0;
    int brackets = 0;
    int parentheses = 0;
    int angles = 0;
    if (index > 0) {
        switch (symbols.at(index - 1).token) {
        case LeftAngle: angles = 1; break;
        case LeftParen: parentheses = 1; break;
        case LeftBracket: brackets = 1; break;
        case LeftBrace: braces = 1; break;
        default: break;
        }
    }
    int fallback = -1;
    while (index < symbols.size()) {
        ReflgenToken t = symbols.at(index++).token;
        bool opening = false;
        switch (t) {
        case LeftBrace: ++braces; opening = true; break;
        case RightBrace: --braces; break;
        case LeftBracket: ++brackets; opening = true; break;
        case RightBracket: --brackets; break;
        case LeftParen: ++parentheses; opening = true; break;
        case RightParen: --parentheses; break;
        case LeftAngle:
            if (braces == 0 && parentheses == 0)
                ++angles;
            break;
        case RightAngle:
            if (braces == 0 && parentheses == 0)
                --angles;
            break;
        case ShiftRight:
            if (braces == 0 && parentheses == 0) {
                angles -= 2;
                t = RightAngle;
            }
            break;
        default: break;
        }
        if (!opening) {
            if (t == kind && braces <= 0) {
                if (brackets <= 0 && parentheses <= 0) {
                    if (kind == RightAngle && angles > 0) {
                        // a nested argument list closed
                    } else if (kind == Comma && angles > 0) {
                        fallback = index;
                    } else {
                        return true;
                    }
                }
            } else if (t == Assign && kind == Comma) {
                if (fallback >= 0) {
                    index = fallback;
                    return true;
                }
            }
            if (braces < 0 || brackets < 0 || parentheses < 0) {
                --index;
                if (fallback >= 0 && angles != 0 && kind == Comma) {
                    index = fallback;
                    return true;
                }
                return false;
            }
        }
        if (kind == RightAngle && angles < 0) {
            --index;
            return false;
        }
        if (t == Semicolon && braces <= 0)
            break;
    }
    if (angles != 0 && fallback >= 0 && kind == Comma) {
        index = fallback;
        return true;
    }
    return false;
}

ZvByteArray ReflgenParser::textUntil(ReflgenToken kind)
{
    const int from = index;
    skipUntil(kind);
    ZvByteArray result;
    for (int i = from > 0 ? from - 1 : 0; i < index; ++i) {
        const ReflgenSymbol &s = symbols.at(i);
        const int len = s.textLength();
        if (len == 0)
            continue;
        const char *t = s.textData();
        if (!result.isEmpty()) {
            const char a = result.at(result.size() - 1);
            const char b = t[0];
            if ((isIdentifierChar(a) && isIdentifierChar(b)) || (a == '<' && b == ':') || (a == '>' && b == '>'))
                result.append(' ');
        }
        result.append(t, len);
    }
    return result;
}

bool ReflgenParser::skipAttributeBrackets()
{
    const int start = index;
    if (index < symbols.size() && symbols.at(index).token == LeftBracket) {
        ++index;
        if (test(LeftBracket) && skipUntil(RightBracket) && test(RightBracket))
            return true;
    }
    index = start;
    return false;
}
