// The message pattern comes from the environment: parse and apply any text.
#include "global/zvlogging_p.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    VelaPrivate::ZvMessagePattern pattern;
    pattern.setPattern(text);
    const ZvMessageContext contexts[] = {
        ZvMessageContext(),
        ZvMessageContext("f.cpp", 3, text.c_str(), "net"),
        ZvMessageContext("f.cpp", 3, "void f(int)", "default"),
    };
    const ZvMessageType types[] = { DebugMessage, WarningMessage, CriticalMessage, FatalMessage, InfoMessage };
    for (const ZvMessageContext &context : contexts)
        for (ZvMessageType type : types)
            VelaPrivate::vela_format_log_message(pattern, type, context, text);
    VelaPrivate::vela_cleanup_function_name(text);
    return 0;
}
