#include "zvsystemerror.h"

#include "global/zvlogging.h"

#include <cerrno>
#include <cstring>

namespace {

ZvString standardLibraryText(int errorCode)
{
    switch (errorCode) {
    case 0:
        return ZvString();
    case ENOENT:
        return ZvString::fromLatin1("No such file or directory");
    case EACCES:
        return ZvString::fromLatin1("Permission denied");
    case EMFILE:
        return ZvString::fromLatin1("Too many open files");
    case ENOSPC:
        return ZvString::fromLatin1("No space left on device");
    default:
        // Some C libraries end their texts with a line break.
        return ZvString::fromLocal8Bit(std::strerror(errorCode)).trimmed();
    }
}

} // namespace

ZvString ZvSystemError::string(ErrorScope errorScope, int errorCode)
{
    switch (errorScope) {
    case NoError:
        break;
    case StandardLibraryError:
    case NativeError:
        return standardLibraryText(errorCode);
    default:
        ZvMessageLogger(__FILE__, __LINE__,
                        "static ZvString ZvSystemError::string(ErrorScope, int)")
            .warning("invalid error scope");
        break;
    }
    return ZvString::fromLatin1("No error");
}

ZvString ZvSystemError::stdString(int errorCode)
{
    return standardLibraryText(errorCode == -1 ? errno : errorCode);
}

ZvString vela_error_string(int errorCode)
{
    return ZvSystemError::stdString(errorCode);
}
