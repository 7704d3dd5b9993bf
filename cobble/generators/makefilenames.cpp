#include "generators/makefilenames.h"

#include "text/zvbytearray.h"

#include <cstdio>

namespace {

bool lineBreakRefused = false;

bool isNameUnit(char16_t u)
{
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

constexpr bool isBlank(char16_t u)
{
    return u == u' ' || u == u'\t';
}

// Whether sh takes an ASCII unit as it is in a word: every unit of every
// name that reaches a command is asked, by one lookup here.
struct PlainAsciiUnits
{
    bool plain[128] = {};
    constexpr PlainAsciiUnits()
    {
        for (char16_t u = 0; u < 128; ++u)
            plain[u] = !isBlank(u) && !zvIsShellActiveUnit(u);
    }
};
constexpr PlainAsciiUnits plainAsciiUnits;

inline bool isPlainUnit(char16_t u)
{
    return u >= 128 || plainAsciiUnits.plain[u];
}

enum class RunKind { Bare, Blanks, Quoted };

// True when the backslash at index i escapes a dollar for the shell: "\$$"
// is how a name asks for a literal "$" at run time ("\$$ORIGIN").
bool escapesDollar(const ZvChar *units, int i, int length)
{
    return i + 2 < length && units[i + 1] == ZvChar(u'$') && units[i + 2] == ZvChar(u'$');
}

RunKind kindOf(const ZvChar *units, int from, int to, int length)
{
    RunKind kind = RunKind::Bare;
    for (int i = from; i < to; ++i) {
        const char16_t u = units[i].unicode();
        if (isBlank(u))
            kind = RunKind::Blanks;
        else if (u == u'\\' && i + 1 == to && escapesDollar(units, i, length))
            continue;
        else if (zvIsShellActiveUnit(u) || (u == u'#' && i == 0))
            return RunKind::Quoted;
    }
    return kind;
}

void appendRun(ZvString &out, const ZvString &text, int from, int to)
{
    const ZvChar *units = text.unicode();
    switch (kindOf(units, from, to, text.length())) {
    case RunKind::Bare:
        out.append(units + from, to - from);
        return;
    case RunKind::Blanks:
        for (int i = from; i < to; ++i) {
            if (isBlank(units[i].unicode()))
                out += ZvChar(u'\\');
            out += units[i];
        }
        return;
    case RunKind::Quoted:
        out += ZvChar(u'\'');
        for (int i = from; i < to; ++i) {
            const char16_t u = units[i].unicode();
            if (u == u'\'')
                out += ZvLatin1String("'\\''");
            else if (u == u'$')
                out += ZvLatin1String("$$");
            else
                out += units[i];
        }
        out += ZvChar(u'\'');
        return;
    }
}

} // namespace

int zvMakeReferenceLength(const ZvString &text, int from)
{
    const int length = text.length();
    if (length - from < 2 || text.at(from) != ZvChar(u'$'))
        return 0;
    const char16_t open = text.at(from + 1).unicode();
    if (open == u'$')
        return 2;
    const char16_t close = open == u'(' ? u')' : open == u'{' ? u'}' : 0;
    if (!close)
        return 0;
    int i = from + 2;
    while (i < length && isNameUnit(text.at(i).unicode()))
        ++i;
    if (i == from + 2 || i >= length)
        return 0;
    // A substitution reference, "$(NAME:from=to)", of one word.
    if (text.at(i) == ZvChar(u':')) {
        while (++i < length) {
            const char16_t u = text.at(i).unicode();
            if (u == close || isBlank(u) || u == u'$' || u == u'(' || u == u')' || u == u'{' || u == u'}')
                break;
        }
    }
    if (i >= length || text.at(i).unicode() != close)
        return 0;
    return i + 1 - from;
}


ZvString zvQuoteForUnixMakeCommand(const ZvString &name)
{
    const ZvChar *units = name.unicode();
    const int length = name.length();
    int plain = 0;
    // A word that begins with "#" is a comment to sh: the rest of the
    // command would be lost.
    if (!length || units[0] != ZvChar(u'#')) {
        while (plain < length && isPlainUnit(units[plain].unicode()))
            ++plain;
    }
    // Most names: the same text, no copy.
    if (plain == length)
        return name;
    ZvString out;
    out.reserve(length + 8);
    int runStart = 0;
    for (int i = plain; i < length;) {
        const int reference = units[i] == ZvChar(u'$') ? zvMakeReferenceLength(name, i) : 0;
        if (!reference) {
            ++i;
            continue;
        }
        appendRun(out, name, runStart, i);
        out.append(units + i, reference);
        i += reference;
        runStart = i;
    }
    appendRun(out, name, runStart, length);
    return out;
}

ZvString zvWithMakeDollarsDoubled(const ZvString &text)
{
    const int first = text.indexOf(ZvChar(u'$'));
    // Most names: the same text, no copy.
    if (first < 0)
        return text;
    ZvString out = text.left(first);
    out.reserve(text.length() + 4);
    for (int i = first; i < text.length(); ++i) {
        const int reference = text.at(i) == ZvChar(u'$') ? zvMakeReferenceLength(text, i) : 0;
        if (reference) {
            out += text.mid(i, reference);
            i += reference - 1;
        } else {
            if (text.at(i) == ZvChar(u'$'))
                out += ZvChar(u'$');
            out += text.at(i);
        }
    }
    return out;
}

ZvString zvAsFileOperand(const ZvString &name)
{
    const char16_t first = name.isEmpty() ? u'\0' : name.at(0).unicode();
    if (first == u'-' || first == u'=' || first == u'#')
        return ZvString::fromLatin1("./") + name;
    return name;
}

ZvString zvObjectBaseName(const ZvString &sourceBase, bool noDirectory)
{
    // Up to the first unit the shell acts on ("$" among them) nothing
    // changes: most names have none, and come back as they are.
    const ZvChar *units = sourceBase.constData();
    const int length = sourceBase.length();
    int start = 0;
    while (start < length && !zvIsShellActiveUnit(units[start].unicode()))
        ++start;
    ZvString base = sourceBase;
    for (int i = start; i < base.length(); ++i) {
        const int reference = base.at(i) == ZvChar(u'$') ? zvMakeReferenceLength(base, i) : 0;
        if (reference > 2) // "$$" is no name the object may keep
            i += reference - 1;
        else if (zvIsShellActiveUnit(base.at(i).unicode()))
            base.data()[i] = ZvChar(u'_'); // data() detaches the copy first
    }
    return noDirectory ? zvAsFileOperand(base) : base;
}

bool zvRefusesLineBreak(const ZvString &text, const ZvString &file, const char *what)
{
    if (!text.contains(ZvChar(u'\n')) && !text.contains(ZvChar(u'\r')))
        return false;
    // The text itself is not printed: its line break would forge a message.
    std::fprintf(stderr, "%s: %s holds a line break, which the file cannot carry; the file is not written\n",
                 file.toLocal8Bit().constData(), what);
    lineBreakRefused = true;
    return true;
}

bool zvTakeLineBreakRefusal()
{
    const bool refused = lineBreakRefused;
    lineBreakRefused = false;
    return refused;
}
