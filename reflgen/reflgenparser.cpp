#include "reflgenparser.h"

#include <cstdio>
#include <cstdlib>

using namespace ReflgenKinds;

namespace {

ReflgenStopFunction stopFunction = nullptr;
bool stopRequested = false;

} // namespace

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
