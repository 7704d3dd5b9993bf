/*
 * Checks thin wrappers over platform facilities: reading environment variables, normalising a
 * calendar time, classifying doubles and reporting the host's byte order. The first two groups
 * change the environment of the whole test process, and each unsets its variable at the end.
 */
#include "global/zvenvironment.h"
#include "global/zvnumeric.h"
#include "global/zvsysinfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace {

TEST(Environment, UnsetEmptyAndSet)
{
    unsetenv("VELA_TEST_VARIABLE");
    EXPECT_TRUE(zvgetenv("VELA_TEST_VARIABLE").isNull());
    EXPECT_FALSE(zvEnvironmentVariableIsSet("VELA_TEST_VARIABLE"));

    // A variable set to nothing has to stay distinct from one that is not set: the result is empty
    // but not null.
    setenv("VELA_TEST_VARIABLE", "", 1);
    const ZvByteArray empty = zvgetenv("VELA_TEST_VARIABLE");
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(zvEnvironmentVariableIsSet("VELA_TEST_VARIABLE"));

    setenv("VELA_TEST_VARIABLE", "a b\xe9", 1);
    EXPECT_EQ(zvgetenv("VELA_TEST_VARIABLE"), ZvByteArray("a b\xe9"));
    unsetenv("VELA_TEST_VARIABLE");
}

TEST(TimeZone, MkTimeNormalisesTheRecord)
{
    setenv("TZ", "UTC", 1);
    // The C library keeps the zone it has worked out, so it is told to look again after each
    // change of TZ.
    zvTzSet();
    struct tm when = {};
    when.tm_year = 70;
    when.tm_mon = 0;
    when.tm_mday = 32; // 1 February
    when.tm_isdst = 0;
    // Day 32 of January 1970 is 1 February, 31 whole days after the epoch, or 2678400 seconds in
    // UTC.
    EXPECT_EQ(zvMkTime(&when), 31 * 86400);
    EXPECT_EQ(when.tm_mon, 1);
    EXPECT_EQ(when.tm_mday, 1);
    unsetenv("TZ");
    zvTzSet();
}

TEST(FloatingPointClasses, Classify)
{
    struct Case
    {
        double value;
        int cls;
        bool finite, inf, nan;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The values sit on both sides of each border: 5e-324 is the smallest subnormal and
    // 2.2250738585072014e-308 the smallest normal double.
    const Case cases[] = {
        { -0.0, 2, true, false, false },
        { 0.0, 2, true, false, false },
        { 5e-324, 3, true, false, false },
        { -2.2250738585072009e-308, 3, true, false, false },
        { 2.2250738585072014e-308, 4, true, false, false },
        { 1.0, 4, true, false, false },
        { 1.7976931348623157e308, 4, true, false, false },
        { -1.7976931348623157e308, 4, true, false, false },
        { inf, 1, false, true, false },
        { -inf, 1, false, true, false },
        { nan, 0, false, false, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(vela_fpclassify(c.value), c.cls);
        EXPECT_EQ(vela_is_finite(c.value), c.finite);
        EXPECT_EQ(vela_is_inf(c.value), c.inf);
        EXPECT_EQ(vela_is_nan(c.value), c.nan);
    }
}

TEST(HostByteOrder, LittleEndian)
{
    EXPECT_EQ(vela_host_little_endian, 1);
    EXPECT_TRUE(zvHostIsLittleEndian());
}

} // namespace
