// The message pattern comes from the environment: parse and apply any text.
#include "global/zvlogging_p.h"

#include <cstdint>
#include <string>

// Uses one input as the pattern, as the message and as the function name of one context, then
// formats it for three contexts and five types, 15 calls whose results are dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const ZvString pattern16 = ZvString::fromUtf8(text.data(), int(size));
    VelaPrivate::ZvMessagePattern pattern;
    pattern.setPattern(pattern16);
    // text must outlive contexts, because one entry is given its c_str() pointer, which as a C
    // string ends at the first zero byte.
    const ZvMessageContext contexts[] = {
        ZvMessageContext(),
        ZvMessageContext("f.cpp", 3, text.c_str(), "net"),
        ZvMessageContext("f.cpp", 3, "void f(int)", "default"),
    };
    const ZvMessageType types[] = { DebugMessage, WarningMessage, CriticalMessage, FatalMessage, InfoMessage };
    for (const ZvMessageContext &context : contexts)
        for (ZvMessageType type : types)
            VelaPrivate::vela_format_log_message(pattern, type, context, pattern16);
    VelaPrivate::vela_cleanup_function_name(text);
    return 0;
}
