// The one message path of the core library: debug, warning, critical and fatal
// messages, formatted by VELA_MESSAGE_PATTERN and written to standard error.
#ifndef ZVLOGGING_H
#define ZVLOGGING_H

#include "zvglobal.h"

#include <cstdarg>

class ZvString;
class ZvDebug;

enum ZvMessageType {
    DebugMessage = 0,
    WarningMessage = 1,
    CriticalMessage = 2,
    FatalMessage = 3,
    InfoMessage = 4
};

// Where a message comes from; every pointer may be null.
class ZvMessageContext
{
public:
    constexpr ZvMessageContext() noexcept = default;
    constexpr ZvMessageContext(const char *fileName, int lineNumber, const char *functionName,
                               const char *categoryName) noexcept
        : line(lineNumber), file(fileName), function(functionName), category(categoryName)
    {
    }

    int version = 2;
    int line = 0;
    const char *file = nullptr;
    const char *function = nullptr;
    const char *category = nullptr;
};

// Built on the spot by reporting code; lives for one report.
class ZvMessageLogger
{
    ZV_DISABLE_COPY(ZvMessageLogger)
public:
    constexpr ZvMessageLogger() noexcept = default;
    constexpr ZvMessageLogger(const char *file, int line, const char *function) noexcept
        : context(file, line, function, "default")
    {
    }
    constexpr ZvMessageLogger(const char *file, int line, const char *function, const char *category) noexcept
        : context(file, line, function, category)
    {
    }

    void debug(const char *format, ...) const noexcept;
    void info(const char *format, ...) const noexcept;
    void warning(const char *format, ...) const noexcept;
    void critical(const char *format, ...) const noexcept;
    ZV_NORETURN void fatal(const char *format, ...) const noexcept;

    // Streams whose collected text becomes one message of that type.
    ZvDebug debug() const;
    ZvDebug warning() const;

private:
    ZvMessageContext context;
};

#define ZV_MESSAGELOGCONTEXT __FILE__, __LINE__, ZV_FUNC_INFO
#define zvDebug ZvMessageLogger(ZV_MESSAGELOGCONTEXT).debug
#define zvInfo ZvMessageLogger(ZV_MESSAGELOGCONTEXT).info
#define zvWarning ZvMessageLogger(ZV_MESSAGELOGCONTEXT).warning
#define zvCritical ZvMessageLogger(ZV_MESSAGELOGCONTEXT).critical
#define zvFatal ZvMessageLogger(ZV_MESSAGELOGCONTEXT).fatal

// Critical message: the formatted text, " (", the current C library error text, ")".
void zvErrnoWarning(const char *format, ...) noexcept;

// Formats printf-style and prints; returns the formatted text; never ends the process.
ZvString vela_message(ZvMessageType type, const ZvMessageContext &context, const char *format, va_list ap) noexcept;
// Prints a finished text, then aborts when the type is fatal (fatal counters included).
void vela_message_output(ZvMessageType type, const ZvMessageContext &context, const ZvString &message) noexcept;

#endif // ZVLOGGING_H
