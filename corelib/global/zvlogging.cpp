/*
 * Turns log calls into lines on stderr and ends the process when a message is fatal. A
 * printf-style call is formatted first, then printMessage() runs it through the process-wide
 * pattern, which setPattern() has parsed into tokens and vela_format_log_message() fills in.
 * Warnings and critical messages then pass through isFatal(), whose counters come from the
 * environment. A per-thread flag guards against messages raised while another is being printed.
 * Function names are shortened by vela_cleanup_function_name() when the pattern asks for them.
 */
#include "zvlogging_p.h"

#include "zvenvironment.h"
#include "io/zvdebug.h"
#include "kernel/zvsystemerror.h"
#include "text/zvbytearray.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

using VelaPrivate::ZvFormattedMessage;
using VelaPrivate::ZvMessagePattern;
using VelaPrivate::ZvMessagePatternToken;

namespace {

// printf-style formatting of a message (the library's own conventions: 8-bit
// arguments are UTF-8, "%ls" takes UTF-16 units).
ZvString formatMessage(const char *format, va_list ap) noexcept
{
    return ZvString::vasprintf(format, ap);
}

void writeLine(const ZvString &text) noexcept
{
    const ZvByteArray bytes = text.toLocal8Bit();
    // Passed as an argument, not as the format, so percent signs in the message print as they are.
    std::fprintf(stderr, "%s\n", bytes.constData());
}

const char *typeText(ZvMessageType type) noexcept
{
    switch (type) {
    case DebugMessage: return "debug";
    case WarningMessage: return "warning";
    case CriticalMessage: return "critical";
    case FatalMessage: return "fatal";
    case InfoMessage: return "info";
    }
    // Reached only by a value outside the enumeration; the formatter then prints nothing for the
    // type.
    return nullptr;
}

// The process-wide pattern, read from the environment on first use and
// destroyed at exit; messages after that print their text alone.
bool patternDestroyed = false;

struct PatternHolder
{
    ZvMessagePattern pattern;
    PatternHolder()
    {
        const ZvByteArray value = zvgetenv("VELA_MESSAGE_PATTERN");
        const ZvString text = value.isNull() ? ZvString() : ZvString::fromLocal8Bit(value.constData());
        // An unset or empty variable selects the default pattern. Errors do not stop the setup,
        // since setPattern() leaves usable tokens in any case.
        const ZvString errors =
            pattern.setPattern(text.isEmpty() ? ZvString::fromLatin1(ZvMessagePattern::defaultPattern) : text);
        if (!errors.isEmpty()) {
            // Written directly because the holder is still under construction and the message code
            // would need it. Each report already ends with a line break.
            std::fputs(errors.toLocal8Bit().constData(), stderr);
            std::fflush(stderr);
        }
    }
    ~PatternHolder() { patternDestroyed = true; }
};

// Returns null once the holder has been destroyed, so late messages do not touch a dead pattern.
const ZvMessagePattern *messagePattern() noexcept
{
    if (patternDestroyed)
        return nullptr;
    static PatternHolder holder;
    return &holder.pattern;
}

// Set while the handler runs, so that a message raised inside it is written plainly.
thread_local bool insideHandler = false;

// Returns false for a message raised inside the handler, which is neither
// formatted nor counted.
bool printMessage(ZvMessageType type, const ZvMessageContext &context, const ZvString &message) noexcept
{
    if (insideHandler) {
        writeLine(message);
        return false;
    }
    insideHandler = true;
    ZvFormattedMessage formatted;
    if (const ZvMessagePattern *pattern = messagePattern()) {
        formatted = VelaPrivate::vela_format_log_message(*pattern, type, context, message);
    } else {
        formatted.isNull = false;
        formatted.text = message;
    }
    // Null means that no token produced output, as when a condition skips the whole pattern; then
    // not even an empty line is written.
    if (!formatted.isNull) {
        writeLine(formatted.text);
        std::fflush(stderr);
    }
    insideHandler = false;
    return true;
}

// A count from the environment: unset or empty is 0, a text that is not a number 1.
int checkedVarValue(const char *name) noexcept
{
    const ZvByteArray value = zvgetenv(name);
    if (value.isEmpty())
        return 0;
    bool ok = false;
    const int count = value.toInt(&ok, 0);
    return ok ? count : 1;
}

// Returns true once, for the message whose number equals the count. With 3 the counter is tested
// as 3, 2 and 1, and the third call gives true; it then rests at 0, which means off. The variable
// is read at the first call only, so later changes to it have no effect.
bool countDown(int *counter, bool *read, const char *name) noexcept
{
    if (!*read) {
        *counter = checkedVarValue(name);
        *read = true;
    }
    if (*counter == 0)
        return false;
    return (*counter)-- == 1;
}

// Asking changes the counters, so it must be called exactly once per message that counts.
bool isFatal(ZvMessageType type) noexcept
{
    static int warningCounter = 0, criticalCounter = 0;
    static bool warningRead = false, criticalRead = false;
    switch (type) {
    case FatalMessage:
        return true;
    case CriticalMessage:
        return countDown(&criticalCounter, &criticalRead, "VELA_FATAL_CRITICALS");
    case WarningMessage:
        return countDown(&warningCounter, &warningRead, "VELA_FATAL_WARNINGS");
    default:
        return false;
    }
}

void logAndMaybeAbort(ZvMessageType type, const ZvMessageContext &context, const char *format,
                      va_list ap) noexcept
{
    vela_message_output(type, context, formatMessage(format, ap));
}

} // namespace

namespace VelaPrivate {

// Replaces the tokens in two passes, first cutting the text into pieces and then classifying each
// one. Returns the collected error lines, empty when the pattern is correct; faulty placeholders
// do not stop the parse.
ZvString ZvMessagePattern::setPattern(const ZvString &pattern)
{
    // Split into lexemes: literal runs and "%{...}" placeholders.
    std::vector<ZvString> lexemes;
    ZvString lexeme;
    bool inPlaceholder = false;
    const ZvChar *units = pattern.constData();
    const int size = pattern.size();
    for (int i = 0; i < size; ++i) {
        const ZvChar c = units[i];
        // Starts a placeholder only at "%{", so a lone percent sign stays literal. "[%{type}]
        // %{message}" splits into "[", "%{type}", "] " and "%{message}".
        if (c == ZvChar(u'%') && !inPlaceholder && i + 1 < size && units[i + 1] == ZvChar(u'{')) {
            if (!lexeme.isEmpty())
                lexemes.push_back(lexeme);
            lexeme = ZvString();
            inPlaceholder = true;
        }
        lexeme += c;
        if (c == ZvChar(u'}') && inPlaceholder) {
            lexemes.push_back(lexeme);
            lexeme = ZvString();
            inPlaceholder = false;
        }
    }
    // Keeps the trailing text, including a placeholder that was never closed: "%{type" has no
    // final brace and so becomes a literal below.
    if (!lexeme.isEmpty())
        lexemes.push_back(lexeme);

    struct Fixed
    {
        const char *text;
        ZvMessagePatternToken::Kind kind;
    };
    static const Fixed fixedPlaceholders[] = {
        { "%{type}", ZvMessagePatternToken::Type },
        { "%{category}", ZvMessagePatternToken::Category },
        { "%{message}", ZvMessagePatternToken::Message },
        { "%{file}", ZvMessagePatternToken::File },
        { "%{line}", ZvMessagePatternToken::Line },
        { "%{function}", ZvMessagePatternToken::Function },
        // These print their own text in this system.
        { "%{pid}", ZvMessagePatternToken::Literal },
        { "%{appname}", ZvMessagePatternToken::Literal },
        { "%{threadid}", ZvMessagePatternToken::Literal },
        { "%{zvthreadptr}", ZvMessagePatternToken::Literal },
    };
    static const Fixed conditionals[] = {
        { "%{if-category}", ZvMessagePatternToken::IfCategory },
        { "%{if-debug}", ZvMessagePatternToken::IfDebug },
        { "%{if-info}", ZvMessagePatternToken::IfInfo },
        { "%{if-warning}", ZvMessagePatternToken::IfWarning },
        { "%{if-critical}", ZvMessagePatternToken::IfCritical },
        { "%{if-fatal}", ZvMessagePatternToken::IfFatal },
    };

    tokens.clear();
    ZvString errors;
    bool inIf = false;
    bool nestingError = false;
    for (const ZvString &lex : lexemes) {
        // Placeholders are ASCII, so their Latin-1 form compares exactly.
        const ZvByteArray latin1 = lex.toLatin1();
        // The view points into latin1, which therefore has to live until the end of this round.
        const std::string_view view(latin1.constData(), size_t(latin1.size()));
        const bool isPlaceholder = view.size() >= 3 && view.substr(0, 2) == "%{" && view.back() == '}';
        if (!isPlaceholder) {
            // Literal text is kept as Latin-1 bytes, cut at a zero byte.
            tokens.push_back({ ZvMessagePatternToken::Literal, std::string(latin1.constData()) });
            continue;
        }
        bool matched = false;
        for (const Fixed &f : fixedPlaceholders) {
            if (view == f.text) {
                tokens.push_back({ f.kind, f.text });
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        if (view.substr(0, 6) == "%{time") {
            tokens.push_back({ ZvMessagePatternToken::Literal, "%{time" });
            continue;
        }
        if (view.substr(0, 11) == "%{backtrace") {
            tokens.push_back({ ZvMessagePatternToken::Empty, std::string() });
            errors += ZvLatin1String("VELA_MESSAGE_PATTERN: %{backtrace} is not supported by this Vela build\n");
            continue;
        }
        for (const Fixed &f : conditionals) {
            if (view == f.text) {
                tokens.push_back({ f.kind, f.text });
                // One flag is enough because conditions do not nest; a second one before
                // "%{endif}" is reported once, after the loop.
                if (inIf)
                    nestingError = true;
                inIf = true;
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        if (view == "%{endif}") {
            tokens.push_back({ ZvMessagePatternToken::EndIf, "%{endif}" });
            // After a nesting error the surplus "%{endif}" is expected, so it is not reported as a
            // second error.
            if (!inIf && !nestingError)
                errors += ZvLatin1String("VELA_MESSAGE_PATTERN: %{endif} without an %{if-*}\n");
            inIf = false;
            continue;
        }
        // An empty token takes the place of the unknown placeholder, so its text is left out of
        // the messages.
        tokens.push_back({ ZvMessagePatternToken::Empty, std::string() });
        errors += ZvString::fromLatin1("VELA_MESSAGE_PATTERN: Unknown placeholder %1\n").arg(lex);
    }
    if (nestingError)
        errors += ZvLatin1String("VELA_MESSAGE_PATTERN: %{if-*} cannot be nested\n");
    else if (inIf)
        errors += ZvLatin1String("VELA_MESSAGE_PATTERN: missing %{endif}\n");
    return errors;
}

// Walks the tokens once and appends their text. The result stays null until something is appended,
// which tells printMessage() whether to write a line at all.
ZvFormattedMessage vela_format_log_message(const ZvMessagePattern &pattern, ZvMessageType type,
                                           const ZvMessageContext &context, const ZvString &message)
{
    ZvFormattedMessage result;
    // Every text but the message is Latin-1.
    const auto append = [&result](std::string_view text) {
        result.isNull = false;
        result.text += ZvLatin1String(text.data(), int(text.size()));
    };
    const auto unless = [type](ZvMessageType wanted) { return type != wanted; };

    bool skipping = false;
    for (const ZvMessagePatternToken &token : pattern.tokens) {
        // Tested before the skip check, otherwise a skipped section would never end. Conditions
        // inside a skipped section are not evaluated, and the first "%{endif}" closes it.
        if (token.kind == ZvMessagePatternToken::EndIf) {
            skipping = false;
            continue;
        }
        if (skipping)
            continue;
        switch (token.kind) {
        case ZvMessagePatternToken::Message:
            if (result.isNull)
                result.text = message; // shared, and never null
            else
                result.text += message;
            result.isNull = false;
            break;
        case ZvMessagePatternToken::Category:
            if (context.category)
                append(context.category);
            break;
        case ZvMessagePatternToken::Type:
            if (const char *text = typeText(type))
                append(text);
            break;
        case ZvMessagePatternToken::File:
            append(context.file ? context.file : "unknown");
            break;
        case ZvMessagePatternToken::Line:
            append(std::to_string(context.line));
            break;
        case ZvMessagePatternToken::Function:
            append(context.function ? vela_cleanup_function_name(context.function) : std::string("unknown"));
            break;
        case ZvMessagePatternToken::IfCategory:
            // The category "default" counts as having none.
            skipping = !context.category || std::strcmp(context.category, "default") == 0;
            break;
        case ZvMessagePatternToken::IfDebug:
            skipping = unless(DebugMessage);
            break;
        case ZvMessagePatternToken::IfInfo:
            skipping = unless(InfoMessage);
            break;
        case ZvMessagePatternToken::IfWarning:
            skipping = unless(WarningMessage);
            break;
        case ZvMessagePatternToken::IfCritical:
            skipping = unless(CriticalMessage);
            break;
        case ZvMessagePatternToken::IfFatal:
            skipping = unless(FatalMessage);
            break;
        // An Empty token adds no characters but still makes the result non-null, so a line is
        // written. EndIf was handled above and does not get here.
        case ZvMessagePatternToken::Literal:
        case ZvMessagePatternToken::Empty:
        case ZvMessagePatternToken::EndIf:
            append(token.text);
            break;
        }
    }
    return result;
}

namespace {

// Whether the first occurrence of needle in text ends exactly at index end.
bool firstOccurrenceEndsAt(const std::string &text, std::string_view needle, size_t end)
{
    // Only the first occurrence counts: in "A::operator<" the needle "operator<" starts at 3 and
    // ends at 12, the length of the text.
    const size_t at = text.find(needle);
    return at != std::string::npos && at + needle.size() == end;
}

} // namespace

// Reduces a full signature to its qualified name by cutting the parameters, the return type and
// the template arguments, in that order. "int ns::Box<int>::size(char) const" becomes "int
// ns::Box<int>::size", then "ns::Box<int>::size", then "ns::Box::size". Where brackets do not
// balance before the template step, it gives up and returns the text as it stands at that point.
std::string vela_cleanup_function_name(std::string info)
{
    if (info.empty())
        return info;

    // Objective-C style "[...]" suffixes are cut at their first bracket.
    if (info.back() == ']' && info.front() != '+' && info.front() != '-') {
        // Goes on to the front after each cut, so the leftmost bracket past index 0 decides. This
        // also removes the "[with T = int]" that GCC adds for template instances.
        for (size_t pos = info.size() - 1; pos-- > 1;) {
            if (info[pos] == '[')
                info.resize(pos);
        }
    }

    // Deletes the space after "operator", so "S::operator bool" becomes "S::operatorbool";
    // otherwise the search for the name's start would stop at that space.
    for (size_t at = 0; (at = info.find("operator ", at)) != std::string::npos;)
        info.erase(at + 8, 1);

    // Remove the parameter list (and those of returned function pointers).
    for (;;) {
        const size_t close = info.rfind(')');
        // Without a parameter list, as with a plain __func__ name, nothing more is removed.
        if (close == std::string::npos)
            return info;
        int depth = 1;
        size_t pos = close;
        // Walks back to the bracket that matches the last ")", so nested lists such as "f(void
        // (*)(int))" are taken as one.
        while (pos > 0 && depth > 0) {
            --pos;
            if (info[pos] == ')')
                ++depth;
            else if (info[pos] == '(')
                --depth;
        }
        if (depth != 0)
            return info;
        // Cutting here drops the list along with any qualifiers behind it, such as " const".
        info.resize(pos);
        // A closing bracket before the list has two possible causes: the name is "operator()",
        // which is finished now, or the function returns a function pointer.
        if (pos > 0 && info[pos - 1] == ')') {
            if (firstOccurrenceEndsAt(info, "operator()", pos))
                break;
            // A function returning a function pointer: the list just removed was
            // the return type's.
            const size_t open = info.find('(');
            // For "void (*get(int))(char)" the text is now "void (*get(int))". Dropping the front
            // up to the first bracket and then the last character leaves "(*get(int)", and the
            // next round removes "(int)".
            if (open != std::string::npos)
                info.erase(0, open);
            if (!info.empty())
                info.pop_back();
            continue;
        }
        break;
    }
    if (info.empty())
        return info;

    // Find where the name begins.
    size_t pos = info.size() - 1;
    const size_t end = info.size();
    // Moves the start of the backward scan in front of an operator's own symbols, which would
    // otherwise be counted as brackets: for "operator()" it starts at the final "r" of "operator".
    switch (info[pos]) {
    case ')':
        if (firstOccurrenceEndsAt(info, "operator()", end))
            pos -= 2;
        break;
    case '<':
        if (firstOccurrenceEndsAt(info, "operator<", end))
            pos -= 1;
        break;
    case '>':
        if (firstOccurrenceEndsAt(info, "operator>", end))
            pos -= 1;
        break;
    case '=':
        if (firstOccurrenceEndsAt(info, "operator<=", end) || firstOccurrenceEndsAt(info, "operator>=", end))
            pos -= 2;
        break;
    default:
        break;
    }
    int parens = 0;
    int angles = 0;
    size_t nameStart = 0;
    // Scans backwards for the last space outside all brackets; the name begins after it. A space
    // inside "Box<int, char>" is passed over because the angle count is 1 there. With no such
    // space, as for a constructor, nameStart stays 0 and nothing is erased.
    for (size_t i = pos + 1; i-- > 0;) {
        const char c = info[i];
        if (c == ')')
            ++parens;
        else if (c == '(')
            --parens;
        else if (c == '>')
            ++angles;
        else if (c == '<')
            --angles;
        else if (c == ' ' && parens == 0 && angles == 0) {
            nameStart = i + 1;
            break;
        }
        // An opening bracket without its partner means the text is not understood, so it is
        // returned without further cuts.
        if (parens < 0 || angles < 0)
            return info;
    }
    info.erase(0, nameStart);

    // Leading "*" and "&" belong to the return type.
    size_t leading = 0;
    // "char *name" leaves "*name" after the cut at the space, hence this step.
    while (leading < info.size() && (info[leading] == '*' || info[leading] == '&'))
        ++leading;
    info.erase(0, leading);

    // Remove template arguments.
    for (;;) {
        const size_t close = info.rfind('>');
        // The second test leaves names such as "operator->" alone, where ">" has no partner.
        if (close == std::string::npos || info.find('<') == std::string::npos)
            break;
        int depth = 1;
        size_t p = close;
        while (p > 0 && depth > 0) {
            --p;
            if (info[p] == '>')
                ++depth;
            else if (info[p] == '<')
                --depth;
        }
        // Removes the last argument list with whatever is nested in it, then looks again:
        // "a<b<c>>::d<e>" becomes "a<b<c>>::d", then "a::d". Each round deletes at least the ">",
        // so the loop ends.
        info.erase(p, close - p + 1);
    }
    return info;
}

} // namespace VelaPrivate

// Prints and returns the text but does not count the message or abort; any decision on a fatal
// type is left to the caller.
ZvString vela_message(ZvMessageType type, const ZvMessageContext &context, const char *format, va_list ap) noexcept
{
    ZvString message = formatMessage(format, ap);
    printMessage(type, context, message);
    return message;
}

void vela_message_output(ZvMessageType type, const ZvMessageContext &context, const ZvString &message) noexcept
{
    const bool counted = printMessage(type, context, message);
    // Printing comes first so that the text is out before the process ends. A fatal message aborts
    // even when raised inside the handler, while other nested messages skip isFatal() and leave
    // the counters unchanged.
    if (type == FatalMessage || (counted && isFatal(type)))
        std::abort();
}

void ZvMessageLogger::debug(const char *format, ...) const noexcept
{
    va_list ap;
    va_start(ap, format);
    const ZvString message = formatMessage(format, ap);
    va_end(ap);
    // Debug and info messages have no fatal counter, so they go straight to printMessage().
    printMessage(DebugMessage, context, message);
}

void ZvMessageLogger::info(const char *format, ...) const noexcept
{
    va_list ap;
    va_start(ap, format);
    const ZvString message = formatMessage(format, ap);
    va_end(ap);
    printMessage(InfoMessage, context, message);
}

void ZvMessageLogger::warning(const char *format, ...) const noexcept
{
    va_list ap;
    va_start(ap, format);
    logAndMaybeAbort(WarningMessage, context, format, ap);
    va_end(ap);
}

void ZvMessageLogger::critical(const char *format, ...) const noexcept
{
    va_list ap;
    va_start(ap, format);
    logAndMaybeAbort(CriticalMessage, context, format, ap);
    va_end(ap);
}

void ZvMessageLogger::fatal(const char *format, ...) const noexcept
{
    va_list ap;
    va_start(ap, format);
    const ZvString message = formatMessage(format, ap);
    va_end(ap);
    printMessage(FatalMessage, context, message);
    // Unconditional, whatever printMessage() returned, because the function must not come back to
    // its caller.
    std::abort();
}

ZvDebug ZvMessageLogger::debug() const
{
    return ZvDebug(DebugMessage, context);
}

ZvDebug ZvMessageLogger::warning() const
{
    return ZvDebug(WarningMessage, context);
}

void zvErrnoWarning(const char *format, ...) noexcept
{
    // Taken before the formatting, which could itself change the error state.
    const ZvString error = vela_error_string();
    va_list ap;
    va_start(ap, format);
    ZvString message = formatMessage(format, ap);
    va_end(ap);
    message += ZvLatin1String(" (");
    message += error;
    message += ZvLatin1String(")");
    // Sent as a critical message despite the function's name, so VELA_FATAL_CRITICALS counts it
    // and VELA_FATAL_WARNINGS does not.
    vela_message_output(CriticalMessage, ZvMessageContext(), message);
}

void vela_assert(const char *assertion, const char *file, int line) noexcept
{
    // Goes through the normal message path, so the pattern applies, and ends in abort().
    ZvMessageLogger(file, line, nullptr).fatal("ASSERT: \"%s\" in file %s, line %d", assertion, file, line);
}

void vela_assert_x(const char *where, const char *what, const char *file, int line) noexcept
{
    ZvMessageLogger(file, line, nullptr)
        .fatal("ASSERT failure in %s: \"%s\", file %s, line %d", where, what, file, line);
}

void vela_check_pointer(const char *file, int line) noexcept
{
    // Written directly: the handler may itself need memory.
    std::fputs("Out of memory", stderr);
    std::fprintf(stderr, "  in %s, line %d\n", file, line);
    std::fflush(stderr);
    // Ends through the terminate handler, unlike a failed assertion, which calls abort() directly.
    std::terminate();
}
