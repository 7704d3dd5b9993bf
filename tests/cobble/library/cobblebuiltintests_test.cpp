// The built-in test functions through the evaluator: a case table of their
// rules and edge cases, then the ones that read or write files.
#include "library/cobbleevaluator.h"
#include "library/cobblefilestore.h"

#include "builtincases.h"
#include "dirtestutil.h"
#include "evaltest.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

using builtincases::Case;
using evaltest::Evaluation;
using evaltest::qs;

namespace {

// A row gives the project text, the variable read after running it, and its expected values joined
// with '|'. The operand pairs are chosen so that number and text comparison disagree: 10 is
// greater than 9 as a number, but the text "10" sorts before "9". A list such as 1 2 is not a
// number, so it compares as the text "1 2", which is greater than "0" and less than "2".
TEST(CobbleBuiltinTests, Comparisons)
{
    // In the version rows the list 5 15 joins to 5.15, and segment 15 beats segment 9, so it is
    // newer than 5.9 although the plain text "5.15" sorts before "5.9". In the count rows a second
    // argument that is no number, such as x, makes the test false, and an unknown operator is
    // reported and also takes the else branch.
    builtincases::runCases({
        // requires() is never the true branch; failed conditions are noted.
        { "requires(true): R = yes", "R", "" },
        { "requires(false, true, false)", "COBBLE_FAILED_REQUIREMENTS", "false|false" },
        // numbers when both sides are numbers, else texts by their units
        { "V = 10\ngreaterThan(V, 9): R = yes", "R", "yes" },
        { "V = 10\ngreaterThan(V, a9): R = yes", "R", "" },
        { "V = 1 2\ngreaterThan(V, 0): R = yes", "R", "yes" },
        { "V = 1 2\ngreaterThan(V, 2): R = yes", "R", "" },
        { "V = -3\nlessThan(V, -2): R = yes", "R", "yes" },
        { "V = b\nlessThan(V, a): R = yes", "R", "" },
        { "V = a b\nequals(V, \"a b\"): R = yes", "R", "yes" },
        { "V = a b\nisEqual(V, a): R = yes", "R", "" },
        // versions compare segment by segment; the values join with dots
        { "V = 5 15\nversionAtLeast(V, 5.9): R = yes", "R", "yes" },
        { "V = 5 15\nversionAtMost(V, 5.9): R = yes", "R", "" },
        { "V = 5.15.8\nversionAtMost(V, 5.15.8): R = yes", "R", "yes" },
        // count with and without its operators
        { "count(UNDEF, 0): R = yes", "R", "yes" },
        { "V = a b\ncount(V, 2): R = yes", "R", "yes" },
        { "V = a b\ncount(V, 1, >): R = yes", "R", "yes" },
        { "V = a b\ncount(V, 2, greaterThan): R = yes", "R", "" },
        { "V = a b\ncount(V, 2, >=): R = yes", "R", "yes" },
        { "V = a b\ncount(V, 3, lessThan): R = yes", "R", "yes" },
        { "V = a b\ncount(V, 2, <=): R = yes", "R", "yes" },
        { "V = a b\ncount(V, 2, ==): R = yes", "R", "yes" },
        { "V = a b\ncount(V, x, equals): R = yes", "R", "" },
        { "V = a b\ncount(V, 2, ~): R = yes\nelse: R = no", "R", "no", { "Unexpected modifier to count(~)." } },
        { "isEmpty(UNDEF): R = yes", "R", "yes" },
    });
}

// The third argument lists alternatives separated by '|', and the decision falls on the last value
// of the variable that is one of them. With V = debug release the deciding value is release, so
// asking for debug fails although debug is in the list.
TEST(CobbleBuiltinTests, ContainsAndConfig)
{
    // Blanks around an alternative and an empty alternative do no harm, as the row with "debug|
    // release |" shows. A value outside the alternatives cannot decide, so asking for other fails
    // even though V holds it. CONFIG(deb*) stays false because the function form takes no
    // wildcards, unlike a bare condition such as debug*: in a block.
    builtincases::runCases({
        // A plain query never becomes an expression.
        { "V = abc\ncontains(V, ab): R = yes", "R", "" },
        { "V = abc\ncontains(V, abc): R = yes", "R", "yes" },
        // An expression matches whole values; its own text matches too.
        { "V = a b.c\ncontains(V, b.*): R = yes", "R", "yes" },
        { "V = xb.c\ncontains(V, b.*): R = yes", "R", "" },
        { "V = a b.*\ncontains(V, b.*): R = yes", "R", "yes" },
        // The last value naming an alternative decides.
        { "V = debug release\ncontains(V, debug, debug|release): R = yes", "R", "" },
        { "V = debug release\ncontains(V, release, debug| release |): R = yes", "R", "yes" },
        { "V = other\ncontains(V, other, debug|release): R = yes", "R", "" },
        { "CONFIG = release debug\nCONFIG(debug, debug|release): R = yes", "R", "yes" },
        { "CONFIG = debug release\nCONFIG(debug, debug|release): R = yes", "R", "" },
        { "CONFIG = debug\nisActiveConfig(debug): R = yes", "R", "yes" },
        { "CONFIG = debug\nCONFIG(deb*): R = yes", "R", "" },
        { "CONFIG(true): R = yes", "R", "yes" },
    });
}

// Functions write to their own scope, so these rows check what survives the call and what the
// function sees meanwhile. The brackets in R = [$$V] make an empty value visible: without them an
// empty V would leave R empty too, which looks the same as R not being assigned.
TEST(CobbleBuiltinTests, ScopesAndDefinitions)
{
    // In the longest row the function hides V, so IN becomes [] and gains the word empty, but not
    // defined, while the global V still reads a afterwards; that gives a|[]|empty. clear and unset
    // return false for a variable that does not exist, which the else branches record.
    builtincases::runCases({
        // export hands a function's variable to the global scope
        { "defineTest(t) { E = x y\nexport(E)\nreturn(true) }\nt()", "E", "x|y" },
        { "E = g\ndefineTest(t) { unset(E)\nexport(E)\nreturn(true) }\nt()\nR = [$$E]", "R", "[]" },
        { "E = g\nexport(E)", "E", "g" },
        // clear empties, or hides the outer value with an empty list
        { "V = a\nclear(V)\nR = [$$V]", "R", "[]" },
        { "clear(UNDEF): R = yes\nelse: R = no", "R", "no" },
        { "V = a\ndefineTest(t) { clear(V)\nIN = [$$V]\nexport(IN)\nreturn(true) }\nt()\nR = $$V $$IN", "R",
          "a|[]" },
        // unset: removed globally, hidden inside a function
        { "V = a\nunset(V)\nisEmpty(V): R = yes", "R", "yes" },
        { "V = a\nunset(V)\ndefined(V, var): R = yes\nelse: R = no", "R", "no" },
        { "V = a\ndefineTest(t) { unset(V)\nIN = [$$V]\nisEmpty(V): IN += empty\n"
          "defined(V, var): IN += defined\nexport(IN)\nreturn(true) }\nt()\nR = $$V $$IN",
          "R", "a|[]|empty" },
        { "unset(UNDEF): R = yes\nelse: R = no", "R", "no" },
        // defined: user functions only, by kind
        { "defineTest(t) { return(true) }\ndefined(t): R = yes", "R", "yes" },
        { "defineTest(t) { return(true) }\ndefined(t, replace): R = yes\nelse: R = no", "R", "no" },
        { "defineReplace(r) { return(x) }\ndefined(r, replace): R = yes", "R", "yes" },
        { "defined(count): R = yes\nelse: R = no", "R", "no" },
        { "defined(x, bogus): R = yes\nelse: R = no", "R", "no", { "defined(function, type): unexpected type [bogus]." } },
        { "defineTest(t) { discard_from(x.pri): return(true)\nreturn(false) }\nt(): R = yes\nelse: R = no", "R", "no",
          { "discard_from() cannot be called from functions." } },
    });
}

// eval runs its arguments as project text in the current scope, so X is readable afterwards. An
// error() inside that text ends the inner text alone, which is why R still gains "after", while
// text that cannot be parsed makes eval false.
TEST(CobbleBuiltinTests, EvalIfAndMessages)
{
    builtincases::runCases({
        { "eval(X = 1 2)", "X", "1|2" },
        { "eval(X =, a, b)", "X", "a|b" },
        // An error inside the text prints and eval is still true.
        { "eval(\"error(boom)\"): R = yes\nR += after", "R", "yes|after", { "Project ERROR: boom" } },
        { "eval(\"f(\"): R = yes\nelse: R = no", "R", "no", { "Missing closing parenthesis in function call" } },
        { "V = 1\nif(equals(V, 1)|false): R = yes", "R", "yes" },
        { "if(false): R = yes\nelse: R = no", "R", "no" },
        { "debug(1, x): R = yes", "R", "yes" },
        { "message(hello there): R = yes", "R", "yes", { "Project MESSAGE: hello there" } },
        { "warning(w): R = yes", "R", "yes", { "Project WARNING: w" } },
        // error() ends the file, with or without text
        { "R = before\nerror(stop)\nR = after", "R", "before", { "Project ERROR: stop" } },
        { "R = before\nerror()\nR = after", "R", "before" },
        { "reload_properties(): R = yes", "R", "yes" },
    });
}

// The three calls must stand in this order, because error() ends the file and a call after it
// would not run.
TEST(CobbleBuiltinTests, MessageTypes)
{
    Evaluation e;
    e.run("message(m)\nwarning(w)\nerror(e)");
    // An ASSERT rather than an EXPECT, since the lines below index the list and need all three
    // entries.
    ASSERT_EQ(e.handler.messages.size(), 3u);
    EXPECT_EQ(e.handler.messages[0].type, 0x100);
    EXPECT_EQ(e.handler.messages[1].type, 0x200);
    EXPECT_EQ(e.handler.messages[2].type, 0x300);
}

// debug() prints when its level does not exceed the evaluator's own, while log() writes the bare
// text with no prefix and no line end. Both expand $(NAME) references to the environment.
TEST(CobbleBuiltinTests, DebugAndLogWriteToStandardError)
{
    // The guard needs a name so that it lives to the end of the test, because both blocks below
    // read the environment variable.
    const filetest::ScopedEnv env("ZV_BUILTIN_DEBUG_WORD", "expanded");
    {
        Evaluation e(2);
        // GoogleTest allows one capture of standard error at a time, so each block must fetch its
        // text before the next one starts capturing.
        testing::internal::CaptureStderr();
        e.run("debug(2, \"at $(ZV_BUILTIN_DEBUG_WORD)\")\ndebug(3, deeper)\n");
        const std::string err = testing::internal::GetCapturedStderr();
        // A search instead of an exact comparison, because at level 2 the evaluator's own trace
        // lines land in the same captured text.
        EXPECT_NE(err.find("DEBUG 2: Project DEBUG: at expanded\n"), std::string::npos) << err;
        EXPECT_EQ(err.find("Project DEBUG: deeper"), std::string::npos) << err;
    }
    {
        Evaluation e;
        testing::internal::CaptureStderr();
        e.run("debug(0, never)\nlog(\"one $(ZV_BUILTIN_DEBUG_WORD) \")\nlog(two)\n");
        // An exact comparison works here because the default evaluator prints no trace. It also
        // shows that debug(0, ...) stays silent, that the blank inside the quotes is kept, and
        // that log() adds no newline between its two calls.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "one expanded two");
    }
}

// Base for the tests that touch the disk. They create files through the fixture's helpers and then
// run text as if it came from a project file in the same directory, so relative names in the text
// and at() in the checks mean the same place.
class BuiltinTestFiles : public builtincases::SpecTreeTest
{
protected:
    // The name p.pro gives the text its location and need not exist on disk, because the text
    // itself is passed in directly.
    CobbleEvaluator::EvalResult runIn(Evaluation &e, const std::string &text)
    {
        return e.run(text, at("p.pro"));
    }
};

// exists() accepts files, directories and wildcards in the last path part. infile() evaluates
// another file and asks about one of its variables, optionally requiring a matching value: b
// matches the second value of V, and the expression x.* matches x.y.
TEST_F(BuiltinTestFiles, ExistsAndInfile)
{
    makeFile("a.txt");
    makeDir("d");
    makeFile("d/one.cpp");
    makeFile("other.pri", "V = a b\nW = x.y\n");
    builtincases::Case cases[] = {
        { "exists(a.txt): R = yes", "R", "yes" },
        { "exists(d): R = yes", "R", "yes" },
        { "exists(d/*.cpp): R = yes", "R", "yes" },
        { "exists(d/*.h): R = yes\nelse: R = no", "R", "no" },
        { "exists(missing): R = yes\nelse: R = no", "R", "no" },
        { "infile(other.pri, V): R = yes", "R", "yes" },
        { "infile(other.pri, U): R = yes\nelse: R = no", "R", "no" },
        { "infile(other.pri, V, b): R = yes", "R", "yes" },
        { "infile(other.pri, W, x.*): R = yes", "R", "yes" },
        { "infile(missing.pri, V): R = yes\nelse: R = no", "R", "no" },
    };
    // Every row gets a new evaluator, so an R left over from an earlier row cannot make a later
    // one pass.
    for (const Case &c : cases) {
        Evaluation e;
        runIn(e, c.text);
        EXPECT_EQ(e.var(c.variable.c_str()), c.expected) << c.text;
    }
}

TEST_F(BuiltinTestFiles, IncludeWithPrefixSilentAndCircular)
{
    // B refers to A without a prefix, so the file has to be evaluated under its own plain names
    // before the results are renamed. That is how P.B can become 1|2 below.
    makeFile("inc.pri", "A = 1\nB = $$A 2\n.HIDDEN = h\n");
    makeFile("self.pri", "S += in\ninclude(self.pri)\n");
    {
        Evaluation e;
        runIn(e, "include(inc.pri): R = yes");
        EXPECT_EQ(e.var("R"), "yes");
        EXPECT_EQ(e.var("B"), "1|2");
    }
    {
        // The old prefix variables go, also those the file does not set.
        auto owned = evaluation();
        // The reference points into the object that owned holds, so owned must stay in scope as
        // long as e is used.
        Evaluation &e = *owned;
        // An include under P replaces everything that begins with "P.", dot included. P.old
        // therefore disappears, while PQ merely shares the first letter and stays.
        runIn(e, "P.old = x\nPQ = kept\ninclude(inc.pri, P): R = yes");
        EXPECT_EQ(e.var("R"), "yes");
        EXPECT_EQ(e.var("P.A"), "1");
        EXPECT_EQ(e.var("P.B"), "1|2");
        EXPECT_FALSE(e.has("P.old"));
        // A name beginning with a dot is not handed to the including file, so even the combined
        // form with two dots must be absent.
        EXPECT_FALSE(e.has("P..HIDDEN"));
        EXPECT_EQ(e.var("PQ"), "kept");
        // The unprefixed name must not leak into the file that asked for a prefix.
        EXPECT_EQ(e.var("A"), "");
    }
    {
        Evaluation e;
        // The empty second argument means no prefix. The true in third place makes a missing file
        // acceptable: the call succeeds and reports nothing, in contrast to the next block, where
        // the same missing file gives false and one message.
        runIn(e, "include(missing.pri, , true): R = yes");
        EXPECT_EQ(e.var("R"), "yes");
        EXPECT_TRUE(e.handler.messages.empty());
    }
    {
        Evaluation e;
        runIn(e, "include(missing.pri): R = yes\nelse: R = no");
        EXPECT_EQ(e.var("R"), "no");
        EXPECT_EQ(e.handler.messages.size(), 1u);
    }
    {
        // A file that includes itself is refused once, end to end.
        Evaluation e;
        runIn(e, "include(self.pri)");
        // The first pass through self.pri appends once, and the refused inner include adds
        // nothing, so S holds a single value.
        EXPECT_EQ(e.var("S"), "in");
        EXPECT_EQ(e.handler.texts(), std::vector<std::string>{ "Circular inclusion of " + at("self.pri") + "." });
    }
}

// Chains of prefixed includes: level i (f<i>.pri) sets X<i> and includes
// level i + 1 under P<i + 1>; some levels add lines before and after their
// include. Every value is read at the top, under the whole prefix.
TEST_F(BuiltinTestFiles, PrefixedIncludeChains)
{
    // These names already contain a dot, so that two includes can overlap: S.V from this file
    // under prefix Q and V from h.pri under prefix Q.S both become Q.S.V.
    makeFile("g.pri", "S.V = g\nS.GONE = g\nW = g\n");
    makeFile("h.pri", "V = h\nONLY = h\n");
    // Extra text for one level of the chain, placed around its include line.
    struct Lines
    {
        int level;
        std::string before;
        std::string after;
    };
    struct Check
    {
        int level; // the value's prefix is P1. ... P<level>.
        std::string name;
        const char *expected; // nullptr: not set
    };
    // One generated chain. An empty lines list gives files with just their own X value and the
    // include of the next level.
    struct ChainCase
    {
        const char *what;
        int depth;
        std::vector<Lines> lines;
        std::vector<Check> checks;
    };
    // The prefix rule works on whole subtrees. Including under P3 drops P3.X3 and P3.OLD set just
    // before, but keeps P3X, and assignments after the include win. With Q followed by Q.S the
    // second include replaces Q.S, so Q.S.GONE vanishes while Q.W stays; with R.S followed by R
    // the whole of R is replaced, so R.S.ONLY vanishes. Inside a function the included names are
    // local, so F.S.V survives through export and F.W does not.
    const ChainCase cases[] = {
        { "plain chain", 480, {},
          { { 480, "X480", "end" }, { 240, "X240", "v240" }, { 1, "X1", "v1" }, { 479, "X480", nullptr } } },
        { "names set before and after the include", 5,
          { { 2, "P3.X3 = before\nP3.OLD = old\nP3X = kept\n", "P3.NEW = after\nP3.P4.X4 = over\n" } },
          { { 3, "X3", "v3" }, { 3, "OLD", nullptr }, { 2, "P3X", "kept" }, { 3, "NEW", "after" },
            { 4, "X4", "over" }, { 5, "X5", "end" } } },
        { "unset and ~= of prefixed names at a middle level", 250,
          { { 240, "", "unset(P241.X241)\nP241.P242.X242 ~= s/v/w/\n" } },
          { { 241, "X241", nullptr }, { 242, "X242", "w242" }, { 243, "X243", "v243" }, { 250, "X250", "end" } } },
        { "overlapping prefixes, the later include wins", 6,
          { { 3, "", "include(g.pri, Q, true)\ninclude(h.pri, Q.S, true)\n"
                     "include(h.pri, R.S, true)\ninclude(g.pri, R, true)\n" } },
          { { 3, "Q.S.V", "h" }, { 3, "Q.S.ONLY", "h" }, { 3, "Q.S.GONE", nullptr }, { 3, "Q.W", "g" },
            { 3, "R.S.V", "g" },
            { 3, "R.S.ONLY", nullptr }, { 3, "R.W", "g" }, { 4, "X4", "v4" }, { 6, "X6", "end" } } },
        { "a prefixed include in a function scope", 7,
          { { 5, "", "defineTest(grab) {\n    include(g.pri, F, true)\n    R5 = $$F.W\n    export(R5)\n"
                     "    export(F.S.V)\n    return(true)\n}\ngrab()\nP6.X6 += more\n" } },
          { { 5, "R5", "g" }, { 5, "F.S.V", "g" }, { 5, "F.W", nullptr }, { 6, "X6", "v6|more" },
            { 7, "X7", "end" } } },
        { "names beginning with a dot stay in their level", 8,
          { { 6, ".H6 = h\n", "include(g.pri, .D, true)\n" } },
          { { 6, ".H6", nullptr }, { 6, ".D.W", nullptr }, { 6, "X6", "v6" }, { 8, "X8", "end" } } },
    };
    for (const ChainCase &c : cases) {
        // Files of an earlier, deeper case may still lie in the directory. They do no harm,
        // because the last level of the current chain writes no include and so nothing reaches
        // them.
        for (int i = 1; i <= c.depth; ++i) {
            // For depth 5 and i = 2 the file reads X2 = v2, then the extra lines, then
            // include(f3.pri, P3, true), then the closing lines. The deepest file sets X5 = end
            // instead.
            std::string text = "X" + std::to_string(i) + " = " + (i == c.depth ? "end" : "v" + std::to_string(i)) + "\n";
            std::string after;
            for (const Lines &l : c.lines) {
                if (l.level == i) {
                    text += l.before;
                    // This assigns where the line above appends, so a level should have at most
                    // one Lines entry; a second one would replace the closing text of the first.
                    after = l.after;
                }
            }
            if (i < c.depth)
                text += "include(f" + std::to_string(i + 1) + ".pri, P" + std::to_string(i + 1) + ", true)\n";
            makeFile("f" + std::to_string(i) + ".pri", text + after);
        }
        auto owned = evaluation();
        Evaluation &e = *owned;
        runIn(e, "include(f1.pri, P1, true): R = yes");
        EXPECT_EQ(e.var("R"), "yes") << c.what;
        // The includes are silent about missing files but not about other errors, so an empty list
        // shows that even 480 levels run without a complaint.
        EXPECT_EQ(e.handler.texts(), std::vector<std::string>{}) << c.what;
        for (const Check &check : c.checks) {
            std::string name;
            // Level 3 and name X3 give P1.P2.P3.X3, the full path seen from the top file.
            for (int i = 1; i <= check.level; ++i)
                name += "P" + std::to_string(i) + ".";
            name += check.name;
            if (check.expected)
                EXPECT_EQ(e.var(name.c_str()), check.expected) << c.what << ": " << name;
            else
                EXPECT_FALSE(e.has(name.c_str())) << c.what << ": " << name;
        }
    }
}

// Features are looked up in the listed roots in order. Since f1/x.prf loads x again and gets the
// copy in f2, ORDER shows both files, and the search does not loop back to the first.
TEST_F(BuiltinTestFiles, LoadFeatures)
{
    makeDir("f1");
    makeDir("f2");
    // A feature loading its own name continues in the next root.
    makeFile("f1/x.prf", "ORDER += f1\nload(x)\n");
    makeFile("f2/x.prf", "ORDER += f2\n");
    const filetest::ScopedEnv features("COBBLEFEATURES", (at("f1") + ":" + at("f2")).c_str());
    Evaluation e;
    // The flag true turns a missing feature into a quiet success. Without it the load is false and
    // reported, so nothere is tried twice but named in one message.
    runIn(e, "load(x): R = yes\nload(nothere, true): R += quiet\nload(nothere): R += loud\nelse: R += no");
    EXPECT_EQ(e.var("ORDER"), "f1|f2");
    EXPECT_EQ(e.var("R"), "yes|quiet|no");
    EXPECT_EQ(e.handler.texts(), std::vector<std::string>{ "Cannot find feature nothere" });
}

// discard_from removes what a given file contributed, going by the source recorded in each value
// and function. The final line names a file that was not included, which must make the test false.
TEST_F(BuiltinTestFiles, DiscardFromBySourceFile)
{
    makeFile("inc.pri", "A = from_inc\nB += from_inc\nE =\ndefineTest(t) { return(true) }\n"
                        "defineReplace(r) { return(x) }\n");
    Evaluation e;
    runIn(e, "B = own\ninclude(inc.pri)\nKEEP =\ndiscard_from(inc.pri): R = yes\n"
             "defined(t): R += t\ndefined(r): R += r\n"
             "discard_from(never_seen.pri): R += unknown");
    // R holds nothing besides yes, so neither function is defined any more and the unknown file
    // did not count as a success.
    EXPECT_EQ(e.var("R"), "yes");
    // A had values from inc.pri alone, so the variable goes entirely, while B keeps the value that
    // the main text gave it.
    EXPECT_FALSE(e.has("A"));
    EXPECT_EQ(e.var("B"), "own");
    // E was set to nothing in inc.pri, and an empty list has no value that could name its source,
    // so it is not removed.
    EXPECT_TRUE(e.has("E"));
    EXPECT_TRUE(e.has("KEEP"));
    // The record of included files loses its entry as well.
    EXPECT_EQ(e.var("COBBLE_INTERNAL_INCLUDED_FILES"), "");
}

// The directory out is not created beforehand, so the first write_file has to make it. Each
// successful call appends its own word to R, so one comparison shows which calls succeeded.
TEST_F(BuiltinTestFiles, WriteFileMkpathTouch)
{
    Evaluation e;
    runIn(e, "V = a b\nwrite_file(out/w.txt, V): R = yes\n"
             "write_file(out/w.txt, V, append): R += appended\n"
             "write_file(out/empty.txt): R += empty\n"
             "write_file(out/x.sh, V, exe): R += exe\n"
             "write_file(out/w.txt, V, append bogus): R += bogus\n"
             "mkpath(made/deep/er): R += made\n"
             "touch(out/empty.txt, out/w.txt): R += touched\n"
             "touch(out/empty.txt, nothere): R += none\n");
    EXPECT_EQ(e.var("R"), "yes|appended|empty|exe|made|touched");
    // Two writes of a and b, one value per line. The call with the bogus flag must not have
    // written, or the pair would appear three times.
    EXPECT_EQ(filetest::readFile(at("out/w.txt")), "a\nb\na\nb\n");
    EXPECT_EQ(filetest::readFile(at("out/empty.txt")), "");
    struct stat st;
    // The mode bits may be read only after stat succeeded, hence the ASSERT.
    ASSERT_EQ(::stat(at("out/x.sh").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    ASSERT_EQ(::stat(at("made/deep/er").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    ASSERT_EQ(e.handler.messages.size(), 2u);
    EXPECT_EQ(e.handler.messages[0].text, "write_file(): invalid flag bogus.");
    // Only the file name is looked for, since the rest of the text can depend on the system.
    EXPECT_NE(e.handler.messages[1].text.find("nothere"), std::string::npos) << e.handler.messages[1].text;
    // A path that cannot be created is reported with an empty context word.
    makeFile("plain");
    // A regular file stands where a directory would be needed, so neither call can create its
    // path.
    Evaluation f;
    runIn(f, "write_file(plain/sub/x): R = yes\nelse: R = no\nmkpath(plain/sub): R += made");
    EXPECT_EQ(f.var("R"), "no");
    ASSERT_EQ(f.handler.messages.size(), 2u);
    // rfind with position 0 tests for a prefix; the system's own reason follows the colon and is
    // left open.
    EXPECT_EQ(f.handler.messages[0].text.rfind("Cannot write file " + at("plain/sub/x") + ": ", 0), 0u);
    EXPECT_EQ(f.handler.messages[1].text, "Cannot create directory " + at("plain/sub") + ".");
}

} // namespace
