// A scope's variables with includes under a prefix: kept apart and taken
// in later, the names and values are those of an include taken at once.
#include "library/variablemap.h"

#include "filetestutil.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using filetest::qs;
using filetest::toStd;

// Steps: "NAME=a b" sets, "-NAME" removes, "+PREFIX child" includes the
// map the named child's steps build, under "PREFIX.".
typedef std::map<std::string, std::vector<std::string>> Scripts;

// Builds the child of a "+" step from its own script by recursion and hands on the same mode, so
// nested includes are either all kept apart or all taken at once. A script that includes itself
// would never end, and a name missing from the scripts makes at() throw.
VariableMap build(const Scripts &scripts, const std::string &which, bool later)
{
    VariableMap map;
    for (const std::string &step : scripts.at(which)) {
        if (step[0] == '+') {
            // For "+P1 c1" the blank is at 3: substr(1, 2) gives "P1", the dot makes the prefix
            // "P1.", and the rest names the child "c1".
            const size_t blank = step.find(' ');
            const ProString prefix(qs(step.substr(1, blank - 1) + "."));
            VariableMap child = build(scripts, step.substr(blank + 1), later);
            if (later)
                map.includeLater(prefix, child);
            else
                map.includeNow(prefix, child);
        } else if (step[0] == '-') {
            // Takes out this exact name only: "-P1.P2.X" leaves P1.P2.P3.X in place.
            map.remove(ProVarName(qs(step.substr(1))));
        } else {
            // Splits at the first "=" and then at white space, so "NAME=" would set an empty list.
            // Setting a name again replaces its values.
            const size_t eq = step.find('=');
            ProStringList values;
            std::istringstream words(step.substr(eq + 1));
            for (std::string word; words >> word;)
                values << ProString(qs(word));
            map[ProVarName(qs(step.substr(0, eq)))] = values;
        }
    }
    return map;
}

// "name=a|b" for each variable, sorted, joined by blanks.
std::string dump(const VariableMap &map)
{
    // The set does the sorting, so the text does not depend on the order in which the map is
    // walked.
    std::set<std::string> lines;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        std::string line = toStd(it.key().toString()) + "=";
        for (int i = 0; i < it.value().size(); ++i)
            line += (i ? "|" : "") + toStd(it.value().at(i).toString());
        lines.insert(line);
    }
    std::string out;
    for (const std::string &line : lines)
        out += (out.empty() ? "" : " ") + line;
    return out;
}

TEST(VariableMap, KeptIncludesGiveTheNamesOfIncludesTakenAtOnce)
{
    // "c1" nests three levels and sets P2.X and P2.OLD before it includes "c2" under P2; both must
    // be gone afterwards. "dots" has names that start with a dot, which are dropped when it is
    // included in its turn.
    const Scripts children = {
        { "g", { "S.V=g", "W=g" } },
        { "gs", { "S.GONE=g", "W=g" } },
        { "h", { "V=h", "ONLY=h" } },
        { "c3", { "X=3" } },
        { "c2", { "X=2", "+P3 c3", "P3.Y=after" } },
        { "c1", { "X=1", "P2.X=before", "P2.OLD=old", "+P2 c2" } },
        { "dots", { ".H=h", "+.D g", "V=v", "+E g" } },
    };
    struct Case
    {
        std::vector<std::string> top;
        const char *expected;
    };
    // An include first clears what stands under its prefix: "+P g" removes P.X and P.Y, while PQ
    // stays because the prefix is "P." with its dot. The order therefore counts: "+Q g" then "+Q.S
    // h" replaces only the Q.S names, but the other way round "+Q g" wipes out everything from
    // "h".
    const Case cases[] = {
        { { "A=0", "+P1 c1" }, "A=0 P1.P2.P3.X=3 P1.P2.P3.Y=after P1.P2.X=2 P1.X=1" },
        { { "P.X=old", "P.Y=old", "PQ=kept", "+P g", "P.Z=after", "P.W=again" },
          "P.S.V=g P.W=again P.Z=after PQ=kept" },
        { { "+Q g", "+Q.S h" }, "Q.S.ONLY=h Q.S.V=h Q.W=g" },
        { { "+Q gs", "+Q.S h" }, "Q.S.ONLY=h Q.S.V=h Q.W=g" },
        { { "+Q.S h", "+Q g" }, "Q.S.V=g Q.W=g" },
        { { "+Q g", "+Q h" }, "Q.ONLY=h Q.V=h" },
        { { "+Q g", "+R h", "+Q.S h" }, "Q.S.ONLY=h Q.S.V=h Q.W=g R.ONLY=h R.V=h" },
        { { "+P dots" }, "P.E.S.V=g P.E.W=g P.V=v" },
        { { "+P1 c1", "-P1.P2.X", "-P1.X", "P1.P2.P3.X=top" }, "P1.P2.P3.X=top P1.P2.P3.Y=after" },
        { { "+.D g", "V=v" }, ".D.S.V=g .D.W=g V=v" },
    };
    for (const Case &c : cases) {
        Scripts scripts = children;
        scripts["top"] = c.top;
        const VariableMap now = build(scripts, "top", false);
        const VariableMap later = build(scripts, "top", true);
        // Both ways are held against the written text and not just against each other, so a
        // mistake common to both still shows.
        EXPECT_EQ(dump(now), c.expected);
        EXPECT_EQ(dump(later), c.expected);
        EXPECT_EQ(later.size(), now.size());
    }
}

TEST(VariableMap, LookupsAndCopiesOfKeptIncludes)
{
    VariableMap child;
    child[ProVarName("X")] = ProStringList(ProString("x"));
    VariableMap map;
    map[ProVarName("A")] = ProStringList(ProString("a"));
    map.includeLater(ProString("P."), child);

    // Names outside the prefix leave the include apart; the ends of the
    // table still compare with what lookups give.
    EXPECT_TRUE(map.find(ProVarName("A")) != map.end());
    EXPECT_TRUE(map.find(ProVarName("B")) == map.end());
    // Through the const reference the lookups must reach P.X inside the include without a map they
    // may change.
    const VariableMap &view = map;
    EXPECT_TRUE(view.constFind(ProVarName("B")) == view.constEnd());
    EXPECT_TRUE(view.constFind(ProVarName("P.X")) != view.constEnd());
    EXPECT_EQ(toStd(view.value(ProVarName("P.X")).join(ZvChar(u'|'))), "x");

    // A copy shares the kept include; each copy changes only itself.
    VariableMap other;
    other.includeLater(ProString("Q."), child);
    VariableMap copy = other;
    // The reference must already hold the included "x"; if operator[] started an empty list here,
    // the dump would be "Q.X=more".
    copy[ProVarName("Q.X")] << ProString("more");
    EXPECT_EQ(dump(copy), "Q.X=x|more");
    EXPECT_EQ(dump(other), "Q.X=x");
    // The append to the copy reached neither the map it was copied from nor the child that was
    // included.
    EXPECT_EQ(other.keys().size(), 1);
    EXPECT_EQ(child.size(), 1);
}

} // namespace
