// sort_depends() and resolve_depends(): the ordering rules as cases, random
// graphs checked edge by edge beside tsort, cycles, and a long chain.
#include "library/cobbleevaluator.h"

#include "builtincases.h"
#include "dirtestutil.h"
#include "evaltest.h"
#include "testpaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using evaltest::Evaluation;

namespace {

// Fixed cases pin exact results first; after them, graphs built in C++ go straight into an
// evaluator's variables through declare(), and the lists that the project text computes are read
// back. randomGraph() makes the edges, item() names number i, and the fixture's tsort() gives the
// same edges to the system tool for a second opinion on their direction. Throughout, an item
// stands before what it depends on, so a.depends = b gives a|b even when L lists b first. The
// graph tests declare before they run, because the built-ins look the variables up at that moment.
TEST(CobbleBuiltinDepends, Rules)
{
    // Suffixes given in the call replace the default, so c.depends = x is ignored once .deps
    // .extra are named. sort_depends returns only listed items while resolve_depends adds what
    // they lead to: L = a with a on b on c gives a against a|b|c. A lower priority moves an
    // unrelated item back (x at -1 gives y|x), and a word such as high leaves the order as it was.
    builtincases::runCases({
        { "L = a b\na.depends = b\nR = $$sort_depends(L)", "R", "a|b" },
        { "L = b a\na.depends = b\nR = $$sort_depends(L)", "R", "a|b" },
        { "L = a\na.depends = b\nb.depends = c\nR = $$sort_depends(L)", "R", "a" },
        { "L = a\na.depends = b\nb.depends = c\nR = $$resolve_depends(L)", "R", "a|b|c" },
        { "L = x y z\nR = $$sort_depends(L)", "R", "x|y|z" },
        { "L = x y\ny.priority = -1\nR = $$sort_depends(L)", "R", "x|y" },
        { "L = x y\nx.priority = -1\nR = $$sort_depends(L)", "R", "y|x" },
        { "L = x y\nx.priority = 2\nR = $$sort_depends(L)", "R", "x|y" },
        { "L = x y\nx.priority = high\nR = $$sort_depends(L)", "R", "x|y" },
        // a cycle leaves its items and their dependents out
        { "L = a b\na.depends = b\nb.depends = a\nR = [$$sort_depends(L)]", "R", "[]" },
        { "L = c a b d\na.depends = b\nb.depends = a\nc.depends = a\nR = $$resolve_depends(L)", "R", "d" },
        { "L = a\nP_a.depends = b\nR = $$resolve_depends(L, P_)", "R", "a|b" },
        { "L = a\na.deps = b\na.extra = c\nR = $$resolve_depends(L, , .deps .extra)", "R", "a|b|c" },
        { "L = a\na.deps = b\na.extra = c\nc.extra = b\nc.depends = x\nR = $$resolve_depends(L, , .deps .extra)", "R",
          "a|c|b" },
        { "L = x y\ny.prio = -1\nR = $$sort_depends(L, , .depends, .prio)", "R", "x|y" },
        // a dependency declared twice releases its dependent once
        { "L = a\na.depends = b b\nR = $$resolve_depends(L)", "R", "a|b" },
        { "L = a b\na.depends = c\nb.depends = c\nR = $$resolve_depends(L)", "R", "a|b|c" },
    });
}

std::string item(int i) { return "m" + std::to_string(i); }

struct Graph
{
    // Items are numbered 0 to size - 1, including those that appear in no edge.
    int size = 0;
    // An item without dependencies has no key here, and a list may name the same item twice.
    std::map<int, std::vector<int>> depends; // item -> the items it depends on
};

// Each random edge goes from i to a higher number, at most 40 further on, so there is no loop
// until one is added. With size 400, item 10 can depend on 11 to 50 and item 398 only on 399.
// mt19937 yields the same numbers for a seed on every platform, so a failing seed can be repeated.
Graph randomGraph(unsigned seed, int size, bool withCycle)
{
    std::mt19937 rng(seed);
    Graph g;
    g.size = size;
    for (int i = 0; i < size; ++i) {
        const int n = int(rng() % 4);
        // The second condition keeps the last item free of edges; size - i - 1 would be 0 there,
        // and a remainder by 0 is undefined.
        for (int k = 0; k < n && i + 1 < size; ++k)
            g.depends[i].push_back(i + 1 + int(rng() % unsigned(std::min(size - i - 1, 40))));
    }
    // Two items that depend on each other: for size 200 these are m199 and m100.
    if (withCycle) {
        g.depends[size - 1].push_back(size / 2);
        g.depends[size / 2].push_back(size - 1);
    }
    return g;
}

void declare(Evaluation &e, const Graph &g, const std::vector<int> &given)
{
    for (const auto &[from, tos] : g.depends) {
        ProStringList deps;
        for (int to : tos)
            deps.append(ProString(item(to).c_str()));
        e.values((item(from) + ".depends").c_str()) = deps;
    }
    ProStringList list;
    for (int i : given)
        list.append(ProString(item(i).c_str()));
    e.values("L") = list;
}

class DependsBesideTsort : public dirtest::TempDirTest
{
protected:
    // tsort's order of all items of the graph (an edge A B: A before B).
    std::vector<std::string> tsort(const Graph &g)
    {
        std::ofstream edges(at("edges"));
        // A pair of equal names tells tsort that an item exists without ordering it, so items with
        // no edge still appear in its output.
        for (int i = 0; i < g.size; ++i)
            edges << item(i) << ' ' << item(i) << '\n';
        for (const auto &[from, tos] : g.depends)
            for (int to : tos)
                edges << item(from) << ' ' << item(to) << '\n';
        // Closing writes out the buffered edges before the other process reads the file.
        edges.close();
        const std::string command = "tsort " + testpaths::shellWord(at("edges")) + " > " + testpaths::shellWord(at("order")) + " 2>/dev/null";
        // Only a failure of system() itself counts. The exit status is left alone because tsort
        // returns non-zero for a loop, and CyclesAreLeftOut passes in such a graph.
        EXPECT_NE(std::system(command.c_str()), -1);
        std::istringstream in(filetest::readFile(at("order")));
        std::vector<std::string> order;
        for (std::string word; in >> word;)
            order.push_back(word);
        return order;
    }
};

TEST_F(DependsBesideTsort, EveryEdgeHoldsAndNothingIsLost)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const Graph g = randomGraph(seed, 400, false);
        Evaluation e;
        std::vector<int> given;
        // Every seventh item is given (0, 7, up to 399), so the others can enter R only as
        // dependencies.
        for (int i = 0; i < g.size; i += 7)
            given.push_back(i);
        declare(e, g, given);
        e.run("R = $$resolve_depends(L)\nS = $$sort_depends(L)");
        const ProStringList resolved = e.eval->lookupValues(ProVarName("R"));
        std::map<std::string, int> position;
        for (int i = 0; i < resolved.size(); ++i)
            EXPECT_TRUE(position.emplace(evaltest::toStd(resolved.at(i).toString()), i).second) << "repeated item";
        // Every item reached from the given ones, as tsort sees the graph.
        std::set<int> reached;
        std::vector<int> work = given;
        while (!work.empty()) {
            const int i = work.back();
            work.pop_back();
            // A second visit fails to insert, so shared dependencies are expanded once.
            if (!reached.insert(i).second)
                continue;
            const auto it = g.depends.find(i);
            if (it != g.depends.end())
                work.insert(work.end(), it->second.begin(), it->second.end());
        }
        EXPECT_EQ(position.size(), reached.size()) << seed;
        const std::vector<std::string> order = tsort(g);
        // Stops if tsort's output is short, since the lookups with [] below would quietly place a
        // missing name at 0.
        ASSERT_EQ(int(order.size()), g.size);
        std::map<std::string, int> tsortPosition;
        for (int i = 0; i < int(order.size()); ++i)
            tsortPosition[order[i]] = i;
        for (const auto &[from, tos] : g.depends) {
            for (int to : tos) {
                // tsort and resolve_depends agree on each edge's direction.
                EXPECT_LT(tsortPosition[item(from)], tsortPosition[item(to)]);
                // An item that no given one leads to is not expected in R, so its edges are
                // compared in tsort's order alone.
                if (!reached.count(from))
                    continue;
                ASSERT_TRUE(position.count(item(from)) && position.count(item(to))) << item(from);
                EXPECT_LT(position[item(from)], position[item(to)]) << item(from) << " before " << item(to);
            }
        }
        // sort_depends: the given items alone, in the resolved order.
        std::vector<std::string> expectedSorted;
        // Picking the given names out of R keeps R's order: m0|m5|m7 would become m0|m7. Comparing
        // whole lists also fixes how sort_depends places items that have no edge between them.
        for (const ProString &value : resolved) {
            const std::string name = evaltest::toStd(value.toString());
            for (int i : given)
                if (item(i) == name)
                    expectedSorted.push_back(name);
        }
        std::vector<std::string> sorted;
        for (const ProString &value : e.eval->lookupValues(ProVarName("S")))
            sorted.push_back(evaltest::toStd(value.toString()));
        EXPECT_EQ(sorted, expectedSorted) << seed;
    }
}

TEST_F(DependsBesideTsort, CyclesAreLeftOut)
{
    const Graph g = randomGraph(99, 200, true);
    Evaluation e;
    declare(e, g, { 0 });
    e.run("R = $$resolve_depends(L)");
    const ProStringList resolved = e.eval->lookupValues(ProVarName("R"));
    EXPECT_FALSE(resolved.contains(ProString(item(g.size / 2).c_str())));
    EXPECT_FALSE(resolved.contains(ProString(item(g.size - 1).c_str())));
    // Leaving the loop out is silent: no message reaches the handler.
    EXPECT_TRUE(e.handler.messages.empty());
    // tsort finds the same loop (it says so and exits non-zero).
    tsort(g);
    // Uses the edges file that the call just above wrote, so that call has to come first; the
    // helper itself discards the status wanted here.
    EXPECT_NE(std::system(("tsort " + testpaths::shellWord(at("edges")) + " >/dev/null 2>&1").c_str()), 0);
}

TEST(CobbleBuiltinDepends, LongChainDoesNotExhaustTheStack)
{
    // One step of recursion per item would nest 100000 calls deep. Only m0 is given, so the whole
    // chain has to be followed from it.
    const int n = 100000;
    Graph g;
    g.size = n;
    for (int i = 0; i + 1 < n; ++i)
        g.depends[i].push_back(i + 1);
    Evaluation e;
    declare(e, g, { 0 });
    e.run("R = $$resolve_depends(L)");
    const ProStringList resolved = e.eval->lookupValues(ProVarName("R"));
    // The length is asserted first, as first() and last() need a list that is not empty.
    ASSERT_EQ(resolved.size(), n);
    EXPECT_EQ(evaltest::toStd(resolved.first().toString()), item(0));
    EXPECT_EQ(evaltest::toStd(resolved.last().toString()), item(n - 1));
}

} // namespace
