#include "generators/makefilenames.h"

#include "library/cobbleevaluator.h"
#include "text/zvbytearray.h"
#include "tools/zvhash.h"

#include <cstdio>

namespace {

bool lineBreakRefused = false;
int refusalCount = 0;

// The build file the refusal messages name, and the values refused for
// it already: a value written at several places is reported once.
struct Refusals
{
    ZvString file;
    ZvRefusalProject project;
    ZvHash<ZvString, bool> reported;
};

Refusals &refusals()
{
    static Refusals instance;
    return instance;
}

constexpr bool isLineBreak(char16_t u)
{
    return u == u'\n' || u == u'\r';
}

bool holdsLineBreak(const ZvString &text)
{
    return text.contains(ZvChar(u'\n')) || text.contains(ZvChar(u'\r'));
}

// The text with its line breaks as blanks: what a refused value becomes,
// so that nothing of it starts a line even in a file that is discarded.
ZvString withoutLineBreaks(ZvString text)
{
    text.replace(ZvChar(u'\n'), ZvChar(u' '));
    text.replace(ZvChar(u'\r'), ZvChar(u' '));
    return text;
}

// Tab, blank, ":", "#", "=", "$" and ";" as bits of one word: a name's
// units are tested against it one shift each.
constexpr zvuint64 ruleEscapeBits = (zvuint64(1) << '\t') | (zvuint64(1) << ' ') | (zvuint64(1) << ':')
        | (zvuint64(1) << '#') | (zvuint64(1) << '=') | (zvuint64(1) << '$') | (zvuint64(1) << ';')
        | (zvuint64(1) << '\n') | (zvuint64(1) << '\r') | (zvuint64(1) << '%');

inline bool needsRuleEscape(char16_t u)
{
    return (u < 64 && (ruleEscapeBits >> u) & 1) || u == u'|' || u == u'\\';
}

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

// A unit the shell takes for a pattern: "*", "?", "[" anywhere, "~" at the
// start of a word.
constexpr bool isPatternUnit(char16_t u, int index)
{
    return u == u'*' || u == u'?' || u == u'[' || (u == u'~' && index == 0);
}

RunKind kindOf(const ZvChar *units, int from, int to, int length, ZvShPatterns patterns)
{
    RunKind kind = RunKind::Bare;
    for (int i = from; i < to; ++i) {
        const char16_t u = units[i].unicode();
        if (isBlank(u))
            kind = RunKind::Blanks;
        else if (u == u'\\' && i + 1 == to && escapesDollar(units, i, length))
            continue;
        else if (zvIsShellActiveUnit(u) || (u == u'#' && i == 0)
                 || (patterns == ZvShPatterns::Literal && isPatternUnit(u, i)))
            return RunKind::Quoted;
    }
    return kind;
}

void appendRun(ZvString &out, const ZvString &text, int from, int to, ZvShPatterns patterns)
{
    const ZvChar *units = text.unicode();
    switch (kindOf(units, from, to, text.length(), patterns)) {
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


void zvSetRefusalFile(const ZvString &file)
{
    refusals().file = file;
}

ZvString zvRefusalFile()
{
    return refusals().file;
}

void zvSetRefusalProject(const CobbleEvaluator *project, const ZvString &projectFile)
{
    refusals().project = ZvRefusalProject{ project ? project->serial() : 0, projectFile };
}

ZvRefusalProject zvRefusalProject()
{
    return refusals().project;
}

void zvSetRefusalProject(const ZvRefusalProject &project)
{
    refusals().project = project;
}

ZvString zvRefusalOrigin(const ZvString &text)
{
    ZvString file;
    int line = -1;
    const ZvRefusalProject &current = refusals().project;
    const CobbleEvaluator *project = CobbleEvaluator::withSerial(current.serial);
    if (!project || !project->originOf(text, &file, &line))
        return zvTextForMessage(current.projectFile);
    file = zvTextForMessage(file);
    if (line > 0)
        file += ZvChar(u':') + ZvString::number(line);
    return file;
}

namespace {

// What a refusal message begins with: where the text was written, when
// known.
ZvByteArray placeForMessage(const ZvString &origin)
{
    return origin.isEmpty() ? ZvByteArray() : (origin + ZvLatin1String(": ")).toLocal8Bit();
}

// The file a refusal names as not written, as a message quotes it.
ZvByteArray refusedFileForMessage(const ZvString &file)
{
    return file.isEmpty() ? ZvByteArray("the build file") : zvTextForMessage(file).toLocal8Bit();
}

} // namespace

void zvRefuseMakeValue(const ZvString &value, const char *what)
{
    lineBreakRefused = true;
    ++refusalCount;
    Refusals &r = refusals();
    if (r.reported.contains(value))
        return;
    r.reported.insert(value, true);
    std::fprintf(stderr, "%sthe value \"%s\" holds %s, which %s cannot carry there; the file is not written\n",
                 placeForMessage(zvRefusalOrigin(value)).constData(), zvTextForMessage(value).toLocal8Bit().constData(),
                 what, refusedFileForMessage(r.file).constData());
}

bool zvLineBreakRefused()
{
    return lineBreakRefused;
}

int zvMakeRefusalCount()
{
    return refusalCount;
}

ZvString zvMakeAssignmentValue(const ZvString &value)
{
    const ZvChar *units = value.unicode();
    const int length = value.length();
    int plain = 0;
    while (plain < length && units[plain] != ZvChar(u'#') && !isLineBreak(units[plain].unicode()))
        ++plain;
    // Most values: the same text, no copy.
    if (plain == length && !value.endsWith(ZvChar(u'\\')))
        return value;
    if (holdsLineBreak(value)) {
        zvRefuseMakeValue(value, "a line break");
        return zvMakeAssignmentValue(withoutLineBreaks(value));
    }
    ZvString out;
    out.reserve(length + 4);
    int backslashes = 0;
    for (int i = 0; i < length; ++i) {
        const ZvChar c = units[i];
        if (c == ZvChar(u'#')) {
            // make reads "\\#" as one backslash before a comment: the
            // backslashes before "#" are doubled, then "#" escaped.
            for (int j = 0; j < backslashes; ++j)
                out += ZvChar(u'\\');
            out += ZvChar(u'\\');
        }
        backslashes = c == ZvChar(u'\\') ? backslashes + 1 : 0;
        out += c;
    }
    // An odd run of backslashes at the end would continue the line: an
    // empty expansion after it ends the run.
    if (backslashes % 2)
        out += ZvLatin1String("$()");
    return out;
}

namespace {

ZvString ruleWord(const ZvString &path, bool target)
{
    if (path.isEmpty())
        return path;
    // Most names need no escape: hand back the same text, no copy.
    const ZvChar *units = path.unicode();
    const int length = path.length();
    if (units[0] == ZvChar(u'~') && (length == 1 || units[1] == ZvChar(u'/'))) {
        // make reads a target or prerequisite "~" or "~/..." as the home
        // directory's, whatever escape comes before it.
        zvRefuseMakeValue(path, "a leading \"~\"");
        return ruleWord(ZvChar(u'_') + path.mid(1), target);
    }
    int plain = 0;
    while (plain < length && !needsRuleEscape(units[plain].unicode()))
        ++plain;
    if (plain == length)
        return path;
    if (holdsLineBreak(path)) {
        zvRefuseMakeValue(path, "a line break");
        return ruleWord(withoutLineBreaks(path), target);
    }
    if (path.endsWith(ZvChar(u'\\'))) {
        // Before the colon of its rule, it would escape that colon.
        zvRefuseMakeValue(path, "a trailing backslash");
        int kept = length;
        while (kept > 0 && units[kept - 1] == ZvChar(u'\\'))
            --kept;
        return ruleWord(path.left(kept), target);
    }
    if (target && path.contains(ZvChar(u'\t'))) {
        // make reads a prerequisite's "\<tab>" as a tab, but defines no
        // target whose name holds one: its rule would never be found.
        zvRefuseMakeValue(path, "a tab");
        ZvString blanks = path;
        blanks.replace(ZvChar(u'\t'), ZvChar(u' '));
        return ruleWord(blanks, target);
    }
    ZvString escaped;
    escaped.reserve(length + 8);
    escaped.append(units, plain);
    int backslashes = 0;
    for (int i = plain; i < length; ++i) {
        const ZvChar c = units[i];
        const int before = backslashes;
        backslashes = c == ZvChar(u'\\') ? backslashes + 1 : 0;
        switch (c.unicode()) {
        case u'\t': case u' ': case u':': case u'#':
            // make reads "\\#" as a backslash before a comment, "\\ " as
            // one before a separator: the backslashes before are doubled.
            for (int j = 0; j < before; ++j)
                escaped += ZvChar(u'\\');
            escaped += ZvChar(u'\\');
            escaped += c;
            break;
        case u'=':
            escaped += ZvLatin1String("$(EQ)");
            break;
        case u'%':
            // A target with a raw "%" makes the rule a pattern rule.
            if (target)
                escaped += ZvChar(u'\\');
            escaped += c;
            break;
        case u';': case u'|':
            escaped += ZvChar(u'?');
            break;
        case u'$': {
            const int reference = zvMakeReferenceLength(path, i);
            if (reference) {
                escaped.append(units + i, reference);
                i += reference - 1;
            } else {
                escaped += ZvLatin1String("$$");
            }
            break;
        }
        default:
            escaped += c;
            break;
        }
    }
    return escaped;
}

} // namespace

ZvString zvMakeRuleWord(const ZvString &path)
{
    return ruleWord(path, false);
}

ZvString zvMakeRuleTarget(const ZvString &path)
{
    return ruleWord(path, true);
}

ZvString zvShRecipeWord(const ZvString &name, ZvShPatterns patterns)
{
    const ZvString quoted = zvQuoteForUnixMakeCommand(name, patterns);
    // Only a name that needed quoting can hold a line break.
    if (quoted.constData() != name.constData() && holdsLineBreak(name)) {
        zvRefuseMakeValue(name, "a line break");
        return zvQuoteForUnixMakeCommand(withoutLineBreaks(name), patterns);
    }
    return quoted;
}

ZvString zvMakeRecipeText(const ZvString &recipe)
{
    const int length = recipe.length();
    for (int i = 0; i < length; ++i) {
        const char16_t u = recipe.at(i).unicode();
        if (u == u'\r' || (u == u'\n' && (i + 1 == length || recipe.at(i + 1) != ZvChar(u'\t')))) {
            zvRefuseMakeValue(recipe, "a line break");
            return withoutLineBreaks(recipe);
        }
    }
    return recipe;
}

ZvString zvMetaFileValue(const ZvString &value)
{
    return zvSingleLineValue(value);
}

ZvString zvSingleLineValue(const ZvString &value)
{
    if (!holdsLineBreak(value))
        return value;
    zvRefuseMakeValue(value, "a line break");
    return withoutLineBreaks(value);
}

ZvString zvTextForMessage(const ZvString &text)
{
    int first = 0;
    while (first < text.length() && text.at(first).unicode() >= 0x20 && text.at(first).unicode() != 0x7f)
        ++first;
    if (first == text.length())
        return text;
    ZvString out = text.left(first);
    for (int i = first; i < text.length(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u == u'\n')
            out += ZvLatin1String("\\n");
        else if (u == u'\r')
            out += ZvLatin1String("\\r");
        else if (u == u'\t')
            out += ZvLatin1String("\\t");
        else if (u < 0x20 || u == 0x7f) {
            static const char hex[] = "0123456789abcdef";
            out += ZvLatin1String("\\x");
            out += ZvChar(char16_t(hex[u >> 4]));
            out += ZvChar(char16_t(hex[u & 15]));
        } else
            out += text.at(i);
    }
    return out;
}

ZvString zvQuoteForUnixMakeCommand(const ZvString &name, ZvShPatterns patterns)
{
    const ZvChar *units = name.unicode();
    const int length = name.length();
    int plain = 0;
    // A word that begins with "#" is a comment to sh: the rest of the
    // command would be lost.
    if (!length || units[0] != ZvChar(u'#')) {
        if (patterns == ZvShPatterns::Literal) {
            while (plain < length && isPlainUnit(units[plain].unicode())
                   && !isPatternUnit(units[plain].unicode(), plain))
                ++plain;
        } else {
            while (plain < length && isPlainUnit(units[plain].unicode()))
                ++plain;
        }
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
        appendRun(out, name, runStart, i, patterns);
        out.append(units + i, reference);
        i += reference;
        runStart = i;
    }
    appendRun(out, name, runStart, length, patterns);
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
    // A pattern that begins the name could match a name beginning with "-";
    // the compiler and the linker read a word beginning with "@" as a file
    // of more arguments.
    if (first == u'-' || first == u'=' || first == u'#' || first == u'@' || first == u'*' || first == u'?'
        || first == u'[')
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

bool zvRefusesLineBreak(const ZvString &text, const ZvString &file, const char *what, const ZvString &origin)
{
    if (!text.contains(ZvChar(u'\n')) && !text.contains(ZvChar(u'\r')))
        return false;
    std::fprintf(stderr, "%s%s holds a line break, which %s cannot carry; the file is not written\n",
                 placeForMessage(origin.isEmpty() ? zvRefusalOrigin(text) : origin).constData(), what,
                 refusedFileForMessage(file).constData());
    lineBreakRefused = true;
    ++refusalCount;
    return true;
}

bool zvTakeLineBreakRefusal()
{
    const bool refused = lineBreakRefused;
    lineBreakRefused = false;
    refusals().reported.clear();
    return refused;
}
