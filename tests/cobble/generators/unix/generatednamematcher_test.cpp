// The direct match of generated names against the pattern engine's answer.
#include "generators/unix/generatednamematcher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

ZvString zv(const std::u16string &text)
{
    return ZvString(reinterpret_cast<const ZvChar *>(text.data()), int(text.size()));
}

std::string show(const std::u16string &text)
{
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

// Modifiers and extensions of every length up to 4 (with "." for any
// character), over names up to 14 units long that hold them at the start,
// after a slash, at the end, one unit short or long, or not at all: both
// ways give the same answer.
TEST(GeneratedNameMatcher, DirectMatchAgreesWithThePattern)
{
    const char16_t plain[] = u"ab_1.";
    const char16_t other[] = u"ab_1./ \n\u00e9\xd83d\xde00";
    std::mt19937 random(17);
    auto draw = [&](const char16_t *alphabet, size_t count, int length) {
        std::u16string text;
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % count];
        return text;
    };
    int matched = 0;
    int checked = 0;
    for (int modLength = 0; modLength <= 4; ++modLength) {
        for (int extLength = 0; extLength <= 4; ++extLength) {
            for (int round = 0; round < 40; ++round) {
                const std::u16string modifier = draw(plain, 5, modLength);
                const std::u16string extension = draw(plain, 5, extLength);
                const GeneratedNameMatcher matcher(zv(modifier), zv(extension));
                ASSERT_TRUE(matcher.isDirect());
                for (int nameLength = 0; nameLength <= 14; ++nameLength) {
                    std::u16string name = draw(other, 11, nameLength);
                    // Plant the modifier or the extension (whole or cut by one
                    // unit) where the pattern looks.
                    const std::u16string piece = random() % 2 ? modifier : extension;
                    const std::u16string planted =
                            random() % 3 == 0 && !piece.empty() ? piece.substr(0, piece.size() - 1) : piece;
                    switch (random() % 4) {
                    case 0:
                        name = planted + name;
                        break;
                    case 1:
                        name = name.substr(0, name.size() / 2) + u"/" + planted + name.substr(name.size() / 2);
                        break;
                    case 2:
                        name += planted;
                        break;
                    default:
                        break;
                    }
                    const ZvString given = zv(name);
                    const bool expected = matcher.matchesByPattern(given);
                    ASSERT_EQ(matcher.matchesDirectly(given), expected)
                            << show(modifier) << " " << show(extension) << " " << show(name);
                    ASSERT_EQ(matcher.matches(given), expected);
                    matched += expected;
                    ++checked;
                }
            }
        }
    }
    // Both answers occur often enough to mean something.
    EXPECT_GT(matched, checked / 10);
    EXPECT_LT(matched, checked - checked / 10);
}

TEST(GeneratedNameMatcher, PatternTextTakesTheEngine)
{
    const struct
    {
        const char16_t *modifier, *extension, *name;
        bool direct, matches;
    } cases[] = {
        { u"refl_", u".refl", u"src/refl_a.h", true, true },
        { u"refl_", u".refl", u"refl_a.h", true, true },
        { u"refl_", u".refl", u"src/xrefl_a.h", true, false },
        { u"refl_", u".refl", u"a.refl", true, true },
        { u"refl_", u".refl", u"a_refl", true, true },
        { u"refl_", u".refl", u"a.refl.h", true, false },
        { u"", u".refl", u"anything", true, true },
        { u"r+", u".refl", u"rrr", false, true },
        { u"r+", u".refl", u"x/rr", false, true },
        { u"r+", u".refl", u"xr", false, false },
        { u"m", u"[.]x", u"a.x", false, true },
        { u"m", u"[.]x", u"aqx", false, false },
    };
    for (const auto &c : cases) {
        const GeneratedNameMatcher matcher(zv(c.modifier), zv(c.extension));
        EXPECT_EQ(matcher.isDirect(), c.direct) << show(c.name);
        EXPECT_EQ(matcher.matches(zv(c.name)), c.matches) << show(c.name);
        EXPECT_EQ(matcher.matchesByPattern(zv(c.name)), c.matches) << show(c.name);
    }
}

} // namespace
