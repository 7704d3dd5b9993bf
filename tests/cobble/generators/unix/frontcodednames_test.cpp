// The front-coded name list against a plain list of the same names: random
// names that share long and short beginnings with the one before, empty
// names, names longer than one block, shares past the 255 a count holds,
// and lengths on both sides of each base-128 digit.
#include "generators/unix/frontcodednames.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> readBack(const ZvFrontCodedNames &list)
{
    std::vector<std::string> names;
    list.forEach([&](const char *bytes, size_t length) { names.emplace_back(bytes, length); });
    return names;
}

TEST(FrontCodedNames, GivesBackWhatWasAppended)
{
    std::mt19937 random(72);
    const size_t lengths[] = { 0, 1, 126, 127, 128, 129, 254, 255, 256, 257, 16383, 16384, 16385, 40000 };
    for (int round = 0; round < 60; ++round) {
        ZvFrontCodedNames list;
        std::vector<std::string> expected;
        std::string last;
        const int count = int(random() % 400);
        for (int i = 0; i < count; ++i) {
            std::string name;
            switch (random() % 6) {
            case 0: // one of the edge lengths, mostly the bytes of the last name
                name = last.substr(0, std::min(last.size(), size_t(random() % (last.size() + 1))));
                name.resize(lengths[random() % std::size(lengths)], char('a' + random() % 3));
                break;
            case 1: // the last name itself
                name = last;
                break;
            case 2: // the last name, shorter
                name = last.substr(0, last.empty() ? 0 : random() % last.size());
                break;
            default: // a share of the last, then a few bytes of anything (UTF-8 too)
                name = last.substr(0, last.empty() ? 0 : random() % last.size());
                for (int j = int(random() % 20); j > 0; --j)
                    name += char(random() % 4 == 0 ? 0x80 + random() % 0x80 : 'a' + random() % 4);
                break;
            }
            list.append(name.data(), name.size());
            expected.push_back(name);
            last = name;
        }
        ASSERT_EQ(list.count(), expected.size());
        EXPECT_EQ(readBack(list) == expected, true) << "round " << round;
        // Read twice: reading changes nothing.
        EXPECT_EQ(readBack(list) == expected, true) << "round " << round;
    }
}

TEST(FrontCodedNames, ClearStartsAfresh)
{
    ZvFrontCodedNames list;
    const std::string long_(20000, 'x');
    list.append(long_.data(), long_.size());
    list.append("xa", 2);
    list.clear();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(readBack(list).empty());
    // Nothing of the name before the clear is shared.
    list.append("xb", 2);
    list.append("", 0);
    list.append("xbc", 3);
    EXPECT_EQ(readBack(list), (std::vector<std::string>{ "xb", "", "xbc" }));
}

} // namespace
