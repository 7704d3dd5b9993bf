// The texts of system error numbers.
#ifndef ZVSYSTEMERROR_H
#define ZVSYSTEMERROR_H

#include "text/zvstring.h"

class ZvSystemError
{
public:
    enum ErrorScope { NoError = 0, StandardLibraryError = 1, NativeError = 2 };

    constexpr ZvSystemError() noexcept = default;
    constexpr ZvSystemError(int error, ErrorScope scope) noexcept : m_errorCode(error), m_errorScope(scope) {}

    int error() const noexcept { return m_errorCode; }
    ErrorScope scope() const noexcept { return m_errorScope; }
    ZvString toString() const { return string(m_errorScope, m_errorCode); }

    static ZvString string(ErrorScope errorScope, int errorCode);
    // The standard library's text for code; -1 stands for the current errno.
    static ZvString stdString(int errorCode = -1);

private:
    int m_errorCode = 0;
    ErrorScope m_errorScope = NoError;
};

// The same text as ZvSystemError::stdString; the message handler uses it.
ZvString vela_error_string(int errorCode = -1);

#endif // ZVSYSTEMERROR_H
