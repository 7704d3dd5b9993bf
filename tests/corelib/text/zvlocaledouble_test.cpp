/*
 * Checks both directions between text and doubles: the parser with its stop position and success
 * flag, and the C locale's formatting under number options. Both tests run a table of cases, with
 * the text of a failing case shown by a scoped trace.
 */
#include "global/zvnumeric.h"
#include "text/zvlocale.h"
#include "text/zvlocaletools_p.h"
#include "text/zvstring.h"

#include <gtest/gtest.h>

#include <string>

TEST(ZvStrtod, ReadsTheNumberAndSaysWhereItStopped)
{
    struct Case
    {
        const char *text;
        double value;
        int consumed;
        bool ok;
    };
    const Case cases[] = {
        { "1e3", 1000, 3, true },   { "0.5", 0.5, 3, true },    { ".5", 0.5, 2, true },
        { "1.", 1, 2, true },       { "2E-2x", 0.02, 4, true }, { "12abc", 12, 2, true },
        { "", 0, 0, false },        { "x", 0, 0, false },       { "010", 10, 3, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const char *end = nullptr;
        // Starts as the opposite of the expected flag, so a call that never writes it fails.
        bool ok = !c.ok;
        const double v = zvstrtod(c.text, &end, &ok);
        EXPECT_EQ(ok, c.ok);
        // Parsing may stop early and still succeed: 2E-2x gives 0.02 with 4 characters read,
        // leaving the x.
        EXPECT_EQ(int(end - c.text), c.consumed);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value);
        }
    }
    EXPECT_TRUE(vela_is_inf(zvInf()));
    EXPECT_GT(zvInf(), 0);
}

TEST(ZvLocaleDouble, CLocaleWithOptionsGivesPlainNumbers)
{
    ZvLocale c(ZvLocale::C);
    c.setNumberOptions(ZvLocale::NumberOptions::fromInt(5)); // no group separator, no exponent zero
    struct Case
    {
        double value;
        const char *text;
    };
    const Case cases[] = {
        { 1e3, "1000" }, { 0.5, "0.5" }, { 1234567.0, "1234567" }, { 1e21, "1e+21" },
        { 0.1, "0.1" },  { -2.5, "-2.5" }, { 1e-7, "1e-7" },
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.text);
        // At 16 significant digits 0.1 prints as 0.1; 17 would show its binary rounding. 1e21
        // needs more than 16 digits, so g switches to an exponent.
        const ZvByteArray text = c.toString(k.value, 'g', 16).toLatin1();
        EXPECT_EQ(std::string(text.constData()), k.text);
    }
    // Without the options the exponent keeps two digits.
    EXPECT_EQ(ZvLocale(ZvLocale::C).toString(1e-7, 'g', 16), ZvString::fromLatin1("1e-07"));
    // The options belong to this locale alone.
    ZvLocale other(ZvLocale::C);
    EXPECT_EQ(other.numberOptions().toInt(), int(ZvLocale::OmitGroupSeparator));
    EXPECT_EQ(c.numberOptions().toInt(), 5);
}
