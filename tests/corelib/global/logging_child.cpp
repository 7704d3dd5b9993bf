// Raises the messages named on its command line, one per argument pair:
// logging_child KIND TEXT [KIND TEXT ...]
#include "global/zvlogging.h"
#include "tools/zvarraydata.h"

#include <cerrno>
#include <cstring>

int main(int argc, char **argv)
{
    // Stops before a last KIND that has no TEXT. An unknown KIND is passed over silently, and the
    // exit code is still 0 if nothing ended the process earlier.
    for (int i = 1; i + 1 < argc; i += 2) {
        const char *kind = argv[i];
        const char *text = argv[i + 1];
        if (!std::strcmp(kind, "warning")) {
            // The text goes in as an argument, not as the format, so a percent sign in it is
            // printed as it is.
            zvWarning("%s", text);
        } else if (!std::strcmp(kind, "debug")) {
            zvDebug("%s", text);
        } else if (!std::strcmp(kind, "info")) {
            zvInfo("%s", text);
        } else if (!std::strcmp(kind, "critical")) {
            zvCritical("%s", text);
        } else if (!std::strcmp(kind, "fatal")) {
            zvFatal("%s", text);
        } else if (!std::strcmp(kind, "net")) {
            ZvMessageLogger(__FILE__, __LINE__, ZV_FUNC_INFO, "net").warning("%s", text);
        } else if (!std::strcmp(kind, "nocategory")) {
            ZvMessageLogger(__FILE__, __LINE__, ZV_FUNC_INFO, nullptr).warning("%s", text);
        } else if (!std::strcmp(kind, "argwarning")) {
            // File, line and function are given by hand, so the message context stays the same
            // wherever this code moves.
            ZvMessageLogger("corelib/text/zvstring.cpp", 1234,
                            "ZvString ZvString::arg(ZvStringView, int, ZvChar) const")
                .warning("%s", text);
        } else if (!std::strcmp(kind, "errno")) {
            // Set right before the call so that the reported error does not depend on earlier
            // calls.
            errno = ENOENT;
            zvErrnoWarning("%s", text);
        } else if (!std::strcmp(kind, "assert")) {
            // An argument inside the loop bound is not null, so the condition is false.
            ZV_ASSERT(text == nullptr);
        } else if (!std::strcmp(kind, "assert_x")) {
            ZV_ASSERT_X(text == nullptr, "Where::here", text);
        } else if (!std::strcmp(kind, "oom")) {
            void *p = nullptr;
            ZV_CHECK_PTR(p);
        } else if (!std::strcmp(kind, "static_free")) {
            ZvArrayData::deallocate(ZvArrayData::sharedNull(), 1, alignof(ZvArrayData));
        }
    }
    return 0;
}
