/*
 * Checks the texts for error codes in each scope, for the current errno, and for a scope that does
 * not exist.
 */
#include "kernel/zvsystemerror.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

TEST(SystemError, Texts)
{
    // The code 2 plays no part in this scope.
    EXPECT_EQ(ZvSystemError::string(ZvSystemError::NoError, 2), latin1("No error"));
    EXPECT_EQ(ZvSystemError::string(ZvSystemError::StandardLibraryError, ENOENT), latin1("No such file or directory"));
    EXPECT_EQ(ZvSystemError::string(ZvSystemError::NativeError, EACCES), latin1("Permission denied"));
    EXPECT_EQ(ZvSystemError::stdString(EMFILE), latin1("Too many open files"));
    EXPECT_EQ(ZvSystemError::stdString(ENOSPC), latin1("No space left on device"));
    EXPECT_EQ(ZvSystemError::stdString(EEXIST), latin1("File exists")); // from the C library
    // Zero gives a null string here, not the "No error" of the NoError scope.
    EXPECT_TRUE(ZvSystemError::stdString(0).isNull());
    // Set directly before the call, since other library calls may overwrite errno.
    errno = ENOENT;
    EXPECT_EQ(vela_error_string(), latin1("No such file or directory"));
}

TEST(SystemError, InvalidScopeWarns)
{
    testing::internal::CaptureStderr();
    // An unknown scope warns and then falls back to the NoError text.
    const ZvString text = ZvSystemError::string(ZvSystemError::ErrorScope(7), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "invalid error scope\n");
    EXPECT_EQ(text, latin1("No error"));
}

} // namespace
