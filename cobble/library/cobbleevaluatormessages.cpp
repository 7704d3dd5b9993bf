// Located messages, the two trace line forms and the readable form of values
// used in traces and dumps.
#include "library/cobbleevaluator.h"
#include "library/cobbleevaluator_p.h"

#include "text/zvbytearray.h"

#include <cstdarg>
#include <cstdio>

// Turns messages, results and values into readable text. Located messages go through report() to
// the handler, with the place taken from m_current, while traces are written straight to stderr.
// debugMessage() checks the level and hands its arguments to printDebugLine(); traceMessage() puts
// the file and line in front and checks no level itself. The list forms build on formatValue(), so
// escaping is decided in one place. Results without a word here, ResultTrue and ResultFalse among
// them, read as "<invalid>".
const char *resultWord(int result)
{
    switch (result) {
    case CobbleEvaluator::ResultError:
        return "error";
    case CobbleEvaluator::ResultBreak:
        return "break";
    case CobbleEvaluator::ResultNext:
        return "next";
    case CobbleEvaluator::ResultReturn:
        return "return";
    default:
        return "<invalid>";
    }
}

// Replaces %1 to %9 by the arguments in a single pass. Inserted text is not scanned again, so a
// file name containing %2 stays as it is.
ZvString zvMessage(const char *pattern, std::initializer_list<ZvString> args)
{
    ZvString ret;
    for (const char *p = pattern; *p; ++p) {
        // A number without an argument is copied literally. Only one digit is read, so %10 means
        // the first argument followed by a 0.
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9' && size_t(p[1] - '1') < args.size()) {
            ret += args.begin()[p[1] - '1'];
            ++p;
        } else {
            ret += ZvChar::fromLatin1(*p);
        }
    }
    return ret;
}

void CobbleEvaluator::report(int type, const ZvString &msg)
{
    if (!m_handler)
        return;
    int line = m_current.line;
    ZvString fileName;
    if (line == 0xffff)
        line = -1;
    if (line && m_current.pro)
        fileName = m_current.pro->fileName();
    m_handler->message(type, msg, fileName, line);
}

// The level test comes too late to save the cost of the arguments, which are computed before the
// call. Callers that format values therefore test m_debugLevel themselves first.
void CobbleEvaluator::debugMessage(int level, const char *fmt, ...)
{
    if (m_debugLevel < level)
        return;
    va_list ap;
    va_start(ap, fmt);
    printDebugLine(level, fmt, ap);
    va_end(ap);
}

void printDebugLine(int level, const char *format, va_list ap)
{
    std::fprintf(stderr, "DEBUG %d: ", level);
    std::vfprintf(stderr, format, ap);
    std::fputc('\n', stderr);
}

void CobbleEvaluator::traceMessage(const char *fmt, ...)
{
    if (!m_current.pro) {
        std::fputs("DEBUG 1: ", stderr);
    } else {
        // Kept in a local variable because constData() points into it and must stay valid until
        // the print.
        const ZvByteArray name = m_current.pro->fileName().toLocal8Bit();
        if (m_current.line)
            std::fprintf(stderr, "DEBUG 1: %s:%d: ", name.constData(), int(m_current.line));
        else
            std::fprintf(stderr, "DEBUG 1: %s: ", name.constData());
    }
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(stderr, fmt, ap);
    va_end(ap);
    std::fputc('\n', stderr);
}

// Escapes control characters, quotes and backslashes, and adds outer quotes when forced, when the
// value is empty or when it contains a space. An empty value would otherwise be invisible in a
// list.
ZvString CobbleEvaluator::formatValue(const ProString &val, bool forceQuote)
{
    static const char hexDigits[] = "0123456789abcdef";
    ZvString ret;
    ret.reserve(val.size() + 2);
    bool quote = forceQuote || val.isEmpty();
    const ZvChar *chars = val.constData();
    for (int i = 0; i < val.size(); ++i) {
        const ushort c = chars[i].unicode();
        switch (c) {
        case '\r':
            ret += ZvLatin1String("\\r");
            break;
        case '\n':
            ret += ZvLatin1String("\\n");
            break;
        case '\t':
            ret += ZvLatin1String("\\t");
            break;
        case '\\':
        case '"':
        case '\'':
            ret += ZvChar('\\');
            ret += chars[i];
            break;
        case ' ':
            quote = true;
            ret += chars[i];
            break;
        default:
            // Other control characters get two hex digits, so 7 becomes \x07 and 27 becomes \x1b.
            // With c below 32 the first digit is 0 or 1.
            if (c < 32) {
                ret += ZvLatin1String("\\x");
                ret += ZvChar(hexDigits[c >> 4]);
                ret += ZvChar(hexDigits[c & 15]);
            } else {
                ret += chars[i];
            }
            break;
        }
    }
    // Done last, because only the finished loop knows whether a space occurred.
    if (quote) {
        ret.insert(0, ZvChar('"'));
        ret.append(ZvChar('"'));
    }
    return ret;
}

// Separators stand only between values. Since formatValue() quotes a value with a space, the
// boundaries stay visible even when a space is the separator.
ZvString CobbleEvaluator::formatValueList(const ProStringList &vals, bool commas)
{
    ZvString ret;
    for (int i = 0; i < vals.size(); ++i) {
        if (i)
            ret += ZvLatin1String(commas ? ", " : " ");
        ret += formatValue(vals.at(i));
    }
    return ret;
}

// An empty inner list adds no text, so it shows up as two separators in a row.
ZvString CobbleEvaluator::formatValueListList(const ZvList<ProStringList> &lists)
{
    ZvString ret;
    for (int i = 0; i < lists.size(); ++i) {
        if (i)
            ret += ZvLatin1String(", ");
        ret += formatValueList(lists.at(i));
    }
    return ret;
}
