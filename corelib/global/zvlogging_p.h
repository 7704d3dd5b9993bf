// Internals of the message handler, open to the tests and the fuzz harness.
#ifndef ZVLOGGING_P_H
#define ZVLOGGING_P_H

#include "zvlogging.h"
#include "text/zvstring.h"

#include <string>
#include <vector>

namespace VelaPrivate {

// One element of a parsed VELA_MESSAGE_PATTERN.
struct ZvMessagePatternToken
{
    enum Kind {
        Literal,     // text printed as it stands (also the fixed texts that print themselves)
        Empty,       // what an unsupported placeholder leaves behind
        Type,
        Category,
        Message,
        File,
        Line,
        Function,
        IfCategory,
        IfDebug,
        IfInfo,
        IfWarning,
        IfCritical,
        IfFatal,
        EndIf
    };
    Kind kind;
    std::string text; // Latin-1 bytes
};

class ZvMessagePattern
{
public:
    static constexpr const char *defaultPattern = "%{if-category}%{category}: %{endif}%{message}";

    // Parses pattern; returns the error report (empty when there is none).
    ZvString setPattern(const ZvString &pattern);

    std::vector<ZvMessagePatternToken> tokens;
};

// A message formatted by a pattern; a null result prints nothing at all.
struct ZvFormattedMessage
{
    bool isNull = true;
    ZvString text;
};

ZvFormattedMessage vela_format_log_message(const ZvMessagePattern &pattern, ZvMessageType type,
                                           const ZvMessageContext &context, const ZvString &message);

// Reduces a compiler function signature (8-bit text) to the qualified function name.
std::string vela_cleanup_function_name(std::string info);

} // namespace VelaPrivate

#endif // ZVLOGGING_P_H
