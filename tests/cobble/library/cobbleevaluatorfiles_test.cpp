// Project evaluation and discovery over scratch trees: the order of a visit
// (every file appends a marker word to ORDER), shared and failed base
// environments, the upward cache-file searches, feature lookups and the
// circular-inclusion check.
#include "dirtestutil.h"
#include "evaltest.h"

#include "library/proparsecache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using evaltest::joined;
using filetest::qs;
using filetest::toStd;

// Every test here runs against a small installation built in its own scratch directory: one
// specification, testspec, and four phase features that do nothing but write their names to ORDER.
// The evaluators a test makes are locals of its body, so they are gone before TearDown drops the
// parser and the shared state they point to.
class ProjectEvaluation : public dirtest::TempDirTest
{
protected:
    void SetUp() override
    {
        // The base class comes first because the calls below create files under its scratch
        // directory and read root.
        dirtest::TempDirTest::SetUp();
        makeDir("mkspecs");
        makeDir("mkspecs/features");
        makeDir("mkspecs/testspec");
        // ORDER shows when the configuration ran, COUNT how often: a second run into the same
        // variables would leave "1|1" there.
        makeFile("mkspecs/testspec/cobble.conf", "ORDER += conf\nCOUNT += 1\n");
        for (const char *name : { "spec_pre", "spec_post", "default_pre", "default_post" })
            makeFile(std::string("mkspecs/features/") + name + ".prf", std::string("ORDER += ") + name + "\n");
        // The specification and feature searches depend on these two variables, so both are pinned
        // before an evaluator exists. FeatureLookups lays its own COBBLEFEATURES over the second
        // one.
        cobblePath = std::make_unique<filetest::ScopedEnv>("COBBLEPATH", root.c_str());
        noFeatures = std::make_unique<filetest::ScopedEnv>("COBBLEFEATURES", nullptr);
        globals.targetSpecName = qs("testspec");
        // The parser keeps using the cache, the store and the handler it is given here, so these
        // must outlive it. TearDown resets it explicitly, and its place after them in the member
        // list gives the same order.
        parser = std::make_unique<CobbleParser>(&cache, &store, &handler);
    }
    void TearDown() override
    {
        // The shared environments were filled by evaluators working through this parser, so they
        // are cleared while it still exists.
        globals.clearBaseEnvironments();
        parser.reset();
        cobblePath.reset();
        noFeatures.reset();
        dirtest::TempDirTest::TearDown();
    }

    // Takes a path relative to the scratch root; tests pass "" for the root itself. Evaluators
    // from one test share globals, parser, store and handler, so parsed files, base environments
    // and messages carry over from one to the next.
    std::unique_ptr<CobbleEvaluator> evaluator(const std::string &outputDir)
    {
        auto eval = std::make_unique<CobbleEvaluator>(&globals, parser.get(), &store, &handler);
        eval->setOutputDir(qat(outputDir));
        return eval;
    }
    // Joins the values with '|', so a list of 1 and one reads "1|one". A variable that was not set
    // gives "", which is how the tests check that something did not leak or did not run.
    static std::string var(CobbleEvaluator &eval, const char *name)
    {
        return joined(eval.lookupValues(ProVarName(name)));
    }

    // Tests write to this directly, for instance to choose the specification or the cache options.
    // Evaluators hold a pointer to it, so such settings belong before the load that is to use
    // them.
    CobbleGlobals globals;
    CobbleFileStore store;
    ProParseCache cache;
    evaltest::RecordingHandler handler;
    std::unique_ptr<CobbleParser> parser;
    std::unique_ptr<filetest::ScopedEnv> cobblePath, noFeatures;
};

TEST_F(ProjectEvaluation, CompleteLoadRunsEveryPhaseInOrder)
{
    makeDir("p");
    // The capital Y must still find y.prf: feature file names are looked up in lower case.
    makeFile("p/p.pro", "ORDER += project\nCONFIG += x Y\n");
    makeFile("mkspecs/features/x.prf", "ORDER += x\n");
    // This feature changes the list while it is being walked. CONFIG holds x Y and then the extra
    // word, so extra loads first and y second. y appends gone and z, the walk restarts at the end
    // with z, z takes gone away, and x is what remains: extra, y, z, x.
    makeFile("mkspecs/features/y.prf", "ORDER += y\nCONFIG += gone z\n");
    makeFile("mkspecs/features/z.prf", "ORDER += z\nCONFIG -= gone\n");
    makeFile("mkspecs/features/gone.prf", "ORDER += gone\n");
    makeFile("mkspecs/features/extra.prf", "ORDER += extra\n");
    // One marker for each command phase. In the expected order early follows spec_post, before and
    // after enclose the project itself, and late stands between default_post and the CONFIG
    // features.
    globals.extraCommands[PhaseEarly] = qs("ORDER += early");
    globals.extraCommands[PhaseBefore] = qs("ORDER += before");
    globals.extraCommands[PhaseAfter] = qs("ORDER += after");
    globals.extraCommands[PhaseLate] = qs("ORDER += late");
    auto eval = evaluator("p");
    // Extra variables and configs have to be in place before the evaluation starts. The word given
    // to extraConfigs is loaded as a feature just like one the project adds to CONFIG.
    eval->extraVariables().insert(ProVarName("EXTRA"), ProStringList(ProString("v")));
    eval->extraConfigs().append(ProString("extra"));
    ASSERT_EQ(eval->evaluateFile(qat("p/p.pro"), FileKindProject, CobbleEvaluator::LoadComplete),
              CobbleEvaluator::ResultTrue);
    // CONFIG features last word first, restarting after each load; "gone"
    // is removed by z before its turn.
    EXPECT_EQ(var(*eval, "ORDER"), "spec_pre|conf|spec_post|early|default_pre|before|project|after|default_post|"
                                   "late|extra|y|z|x");
    EXPECT_EQ(var(*eval, "EXTRA"), "v");
    EXPECT_EQ(var(*eval, "COBBLESPEC"), at("mkspecs/testspec"));
    EXPECT_EQ(toStd(eval->specName()), "testspec");
    // p.pro does not assign TARGET; the load supplies it.
    EXPECT_EQ(var(*eval, "TARGET"), "p");
    // The project is the last file recorded; specification files come first.
    const std::string files = var(*eval, "COBBLE_INTERNAL_INCLUDED_FILES");
    // Takes the text after the last separator. With a single entry rfind gives npos, and npos + 1
    // wraps to 0, so the whole string would be compared.
    EXPECT_EQ(files.substr(files.rfind('|') + 1), at("p/p.pro"));
    EXPECT_NE(files.find(at("mkspecs/testspec/cobble.conf")), std::string::npos);
    // Outside every file PWD has no value.
    EXPECT_EQ(var(*eval, "PWD"), "");
    // The streamed part is evaluated only when the expectation fails, that is when there is a
    // message, so front() is not called on an empty list.
    EXPECT_TRUE(handler.messages.empty()) << handler.messages.front().text;
}

// LoadFileOnly leaves out the specification and the features, yet builtin variables must still be
// there for the file to use.
TEST_F(ProjectEvaluation, FileOnlyLoadSetsBuiltinsAndRecordsOnce)
{
    makeDir("sub");
    makeFile("sub/f.pri", "SEEN = $$PWD\n");
    makeFile("q.pri", "Q = 1\n");
    auto eval = evaluator("");
    // The second pass evaluates the file again but must not add a second entry to the list of
    // included files.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(eval->evaluateFile(qat("sub/f.pri"), FileKindInclude, CobbleEvaluator::LoadFileOnly),
                  CobbleEvaluator::ResultTrue);
    // The LoadUnrecorded file runs as well, but q.pri must be absent from the list checked below.
    EXPECT_EQ(eval->evaluateFile(qat("q.pri"), FileKindInclude, CobbleEvaluator::LoadUnrecorded),
              CobbleEvaluator::ResultTrue);
    // PWD is the directory of the file being evaluated, here sub, and not the output directory or
    // the scratch root.
    EXPECT_EQ(var(*eval, "SEEN"), at("sub"));
    EXPECT_EQ(var(*eval, "COBBLE_INTERNAL_INCLUDED_FILES"), at("sub/f.pri"));
    EXPECT_EQ(var(*eval, "DIR_SEPARATOR"), "/");
    // No specification was loaded, so the variable must be missing altogether; an empty value
    // would not do, and var() could not tell the two apart.
    EXPECT_TRUE(eval->scopes().first().contains(ProVarName("COBBLESPEC")) == false);

    // Missing files: reported unless quiet.
    EXPECT_EQ(eval->evaluateFile(qat("none.pri"), FileKindInclude, CobbleEvaluator::LoadQuietly),
              CobbleEvaluator::ResultFalse);
    EXPECT_TRUE(handler.messages.empty());
    // Without LoadQuietly the result is the same, but one message is recorded. A different name is
    // used, so the quiet request above cannot influence this one.
    EXPECT_EQ(eval->evaluateFile(qat("other.pri"), FileKindInclude, 0), CobbleEvaluator::ResultFalse);
    EXPECT_EQ(handler.messages.size(), 1u);
}

// Long lists grown statement by statement stay alone with their storage once
// the outermost file is done: the first change made afterwards (a
// generator fixing the names) neither copies the list nor loses a value,
// and a later file still appends to it within the limits.
TEST_F(ProjectEvaluation, GrownListsOwnTheirStorageAfterTheFile)
{
    // L ends up with 302 values: w0 to w299, then x, then y. The *= operator adds only what is not
    // yet in the list, so its x is dropped.
    std::string text = "L =";
    for (int i = 0; i < 300; ++i)
        text += " w" + std::to_string(i);
    text += "\nL += x\nL *= y x\nM += a\nM += b\n";
    makeFile("big.pri", text);
    makeFile("more.pri", "L += z\nM += c\n");
    auto eval = evaluator("");
    ASSERT_EQ(eval->evaluateFile(qat("big.pri"), FileKindInclude, CobbleEvaluator::LoadFileOnly),
              CobbleEvaluator::ResultTrue);
    // The third list is grown by the evaluator itself while it records files, so it is held to the
    // same rule as the two the file writes.
    for (const char *name : { "L", "M", "COBBLE_INTERNAL_INCLUDED_FILES" }) {
        ProStringList &list = eval->values(ProVarName(name));
        // Writing through a list whose storage is shared would first copy it to a new place. An
        // unchanged address after the write therefore proves that this list was the sole owner.
        const auto *storage = list.dataPtr();
        list[0] = ProString("changed");
        EXPECT_EQ(list.dataPtr(), storage) << name;
    }
    const std::string l = var(*eval, "L");
    EXPECT_EQ(l.substr(0, 11), "changed|w1|");
    EXPECT_EQ(l.substr(l.size() - 9), "|w299|x|y");
    EXPECT_EQ(var(*eval, "M"), "changed|b");
    EXPECT_EQ(var(*eval, "COBBLE_INTERNAL_INCLUDED_FILES"), "changed");

    ASSERT_EQ(eval->evaluateFile(qat("more.pri"), FileKindInclude, CobbleEvaluator::LoadFileOnly),
              CobbleEvaluator::ResultTrue);
    // The 302 values from before plus z.
    EXPECT_EQ(eval->values(ProVarName("L")).size(), 303);
    // l was read before more.pri ran, so cutting at its length leaves exactly what the second file
    // appended.
    EXPECT_EQ(var(*eval, "L").substr(l.size()), "|z");
    EXPECT_EQ(var(*eval, "M"), "changed|b|c");
    // The overwritten first entry stays as it is, and the new file is recorded behind it.
    EXPECT_EQ(var(*eval, "COBBLE_INTERNAL_INCLUDED_FILES"), "changed|" + at("more.pri"));
    EXPECT_TRUE(handler.messages.empty()) << handler.messages.front().text;
}

// The outermost file's parsed text is given back once only a little of it
// is still sliced by values: those keep their units, file and hash in
// copies of their own, and a later read parses the file again. It stays
// while most of it is in use or a function defined there holds it.
TEST_F(ProjectEvaluation, OutermostTextIsGivenBackWhenLittleUsesIt)
{
    // Nearly all of the text is the 300 words of L. Whether those still slice it decides if the
    // text stays, while T and OWNNAME are the few values that are left over.
    std::string text = "T = one\nOWNNAME = two\nL =";
    for (int i = 0; i < 300; ++i)
        text += " w" + std::to_string(i);
    text += "\n";
    makeFile("big.pri", text);
    // Same text plus a function, whose definition must keep the text even when the values no
    // longer need it.
    makeFile("fn.pri", text + "defineReplace(f) { return(x) }\n");
    // The first round leaves L untouched, so the text must stay; the second replaces the words of
    // L, so it must go. The order matters: the second round starts from the parse that the first
    // one left in the cache.
    for (const bool replaced : { false, true }) {
        auto eval = evaluator("");
        ASSERT_EQ(eval->evaluateFile(qat("big.pri"), FileKindInclude, CobbleEvaluator::LoadFileOnly),
                  CobbleEvaluator::ResultTrue);
        // LookupOnly suffices because the evaluation above has already registered the file.
        const int id = CobbleFileStore::idForFile(qat("big.pri"), CobbleFileStore::LookupOnly);
        ProParsedFile *pro = parser->cachedFile(id);
        // pro is used only up to the release below, since in the second round the cached file is
        // gone after it. What is needed later is taken from it now.
        ASSERT_NE(pro, nullptr);
        const ZvString tokens = pro->tokens();
        const ProString before = eval->firstValue(ProVarName("T"));
        // Establishes the starting point: without this, the later check that T no longer views the
        // text would prove nothing.
        EXPECT_TRUE(before.viewsText(tokens));
        if (replaced) {
            // As a generator fixing the names does.
            for (ProString &value : eval->values(ProVarName("L")))
                value = ProString(value.toString());
        }
        // Collects the names of the outermost scope in iteration order, so that the two snapshots
        // differ if the release rebuilds the map differently.
        const auto namesInOrder = [&] {
            std::vector<std::string> names;
            for (auto it = eval->scopes().first().constBegin(); it != eval->scopes().first().constEnd(); ++it)
                names.push_back(toStd(it.key().toString()));
            return names;
        };
        const std::vector<std::string> order = namesInOrder();
        eval->releaseOutermostText();
        // The cache entry must be gone exactly when the words of L were replaced.
        EXPECT_EQ(parser->cachedFile(id) == nullptr, replaced);
        // Some output follows the map's order.
        EXPECT_EQ(namesInOrder(), order);
        const ProString after = eval->firstValue(ProVarName("T"));
        // When the text is given back, T moves to a copy of its own; when it stays, T goes on
        // slicing it. The content checks below hold in both rounds.
        EXPECT_EQ(after.viewsText(tokens), !replaced);
        EXPECT_EQ(toStd(after.toString()), "one");
        EXPECT_FALSE(after.isNull());
        // The copy must still name the file it came from, so a value can be traced to its origin
        // after the text has gone.
        EXPECT_EQ(after.sourceFile(), before.sourceFile());
        // Compared with a freshly built string, so a copy that carried a stale or empty hash would
        // be noticed.
        EXPECT_EQ(after.hash(), ProString("one").hash());
        EXPECT_EQ(var(*eval, "OWNNAME"), "two");
        EXPECT_EQ(eval->values(ProVarName("L")).size(), 300);
        // New variables' names never slice the text (T, OWNNAME and L are new).
        for (auto it = eval->scopes().first().constBegin(); it != eval->scopes().first().constEnd(); ++it)
            EXPECT_FALSE(it.key().viewsText(tokens)) << toStd(it.key().toString());
        // Read again (parsed again when given back): the same values.
        ASSERT_EQ(eval->evaluateFile(qat("big.pri"), FileKindInclude, CobbleEvaluator::LoadFileOnly),
                  CobbleEvaluator::ResultTrue);
        EXPECT_EQ(var(*eval, "T"), "one");
        // The plain assignment in the file replaces L, so the list starts again at w0 whatever the
        // round did to it.
        EXPECT_EQ(var(*eval, "L").substr(0, 6), "w0|w1|");
    }

    auto eval = evaluator("");
    ASSERT_EQ(eval->evaluateFile(qat("fn.pri"), FileKindInclude, CobbleEvaluator::LoadFileOnly),
              CobbleEvaluator::ResultTrue);
    const int id = CobbleFileStore::idForFile(qat("fn.pri"), CobbleFileStore::LookupOnly);
    // The words of L are detached as in the second round above. By the share of text in use it
    // could now go, which leaves the function f as the reason for it to stay.
    for (ProString &value : eval->values(ProVarName("L")))
        value = ProString(value.toString());
    eval->releaseOutermostText();
    EXPECT_NE(parser->cachedFile(id), nullptr);
    EXPECT_TRUE(handler.messages.empty()) << handler.messages.front().text;
}

// Two projects with the same output directory share one base environment; a third, whose directory
// has a cache file of its own, gets another. Each project must work on its own variables, not on
// the shared ones.
TEST_F(ProjectEvaluation, BaseEnvironmentsAreSharedPerKey)
{
    makeDir("a");
    makeDir("b");
    makeDir("c");
    makeFile("a/one.pro", "COUNT += one\n");
    makeFile("a/two.pro", "COUNT += two\n");
    makeFile("c/.cobble.cache", "CACHED = 1\n");
    makeFile("c/three.pro", "COUNT += three\n");
    // All three evaluators stay alive until the end, so the checks can compare their variables
    // after the last project has run.
    auto first = evaluator("a");
    auto second = evaluator("a");
    auto third = evaluator("c");
    EXPECT_EQ(first->evaluateFile(qat("a/one.pro"), FileKindProject, CobbleEvaluator::LoadComplete),
              CobbleEvaluator::ResultTrue);
    EXPECT_EQ(second->evaluateFile(qat("a/two.pro"), FileKindProject, CobbleEvaluator::LoadComplete),
              CobbleEvaluator::ResultTrue);
    // Still one environment after two projects, so the second reused what the first had loaded.
    EXPECT_EQ(globals.baseEnvironments.size(), 1);
    EXPECT_EQ(third->evaluateFile(qat("c/three.pro"), FileKindProject, CobbleEvaluator::LoadComplete),
              CobbleEvaluator::ResultTrue);
    EXPECT_EQ(globals.baseEnvironments.size(), 2);
    // The specification ran once per environment, never into the projects twice.
    EXPECT_EQ(var(*first, "COUNT"), "1|one");
    EXPECT_EQ(var(*second, "COUNT"), "1|two");
    EXPECT_EQ(var(*third, "COUNT"), "1|three");
    EXPECT_EQ(var(*third, "CACHED"), "1");
    EXPECT_EQ(var(*third, "_COBBLE_CACHE_"), at("c/.cobble.cache"));
    // The variable from c's cache file must not show up in a project that uses the other
    // environment.
    EXPECT_EQ(var(*first, "CACHED"), "");
}

TEST_F(ProjectEvaluation, FailedSpecificationFailsEveryProjectOfItsKey)
{
    // No directory of this name exists under mkspecs, so the search for the specification fails.
    globals.targetSpecName = qs("nope");
    makeFile("one.pro", "A = 1\n");
    makeFile("two.pro", "A = 2\n");
    for (const char *name : { "one.pro", "two.pro" }) {
        // A new evaluator for each project, with the same output directory and specification name.
        // What the second one knows of the failure can come only from the shared globals.
        auto eval = evaluator("");
        EXPECT_EQ(eval->evaluateFile(qat(name), FileKindProject, CobbleEvaluator::LoadComplete),
                  CobbleEvaluator::ResultFalse)
            << name;
        // The project itself must not be evaluated when its specification fails, so A stays unset
        // although both files assign it.
        EXPECT_EQ(var(*eval, "A"), "") << name;
    }
    // Reported by the first project only: the second does not load again.
    ASSERT_EQ(handler.texts().size(), 1u);
    EXPECT_EQ(handler.texts()[0], "Could not find cobble spec 'nope'.");
}

TEST_F(ProjectEvaluation, SpecificationFailures)
{
    struct Case
    {
        const char *spec;
        const char *missing; // a file removed first
        std::string message;
    };
    // The removal in the second case lasts through the third. That does no harm, because a
    // specification without a cobble.conf fails before spec_post would be read.
    const Case cases[] = {
        { "nope", nullptr, "Could not find cobble spec 'nope'." },
        { "testspec", "mkspecs/features/spec_post.prf", "Cannot find feature spec_post.prf" },
        { "noconf", nullptr, "Could not read cobble configuration file " + at("mkspecs/noconf/cobble.conf") + "." },
    };
    makeDir("mkspecs/noconf");
    for (const Case &c : cases) {
        // Failed environments are remembered, as the test above shows, so both they and the
        // messages are dropped to let each case load and report for itself.
        globals.clearBaseEnvironments();
        handler.messages.clear();
        if (c.missing)
            ::unlink(at(c.missing).c_str());
        globals.targetSpecName = qs(c.spec);
        auto eval = evaluator("");
        EXPECT_FALSE(eval->loadSpecification()) << c.spec;
        const std::vector<std::string> texts = handler.texts();
        ASSERT_FALSE(texts.empty()) << c.message;
        // Only the last message is compared; others may come before it.
        EXPECT_EQ(texts.back(), c.message);
    }
}

TEST_F(ProjectEvaluation, SpecificationNameSources)
{
    makeDir("mkspecs/fromcache");
    makeDir("mkspecs/fromx");
    // An empty configuration is enough: the file has to exist, and the test looks only at which
    // directory was chosen.
    makeFile("mkspecs/fromcache/cobble.conf", "");
    makeFile("mkspecs/fromx/cobble.conf", "");
    makeDir("b");
    makeFile("b/.cobble.cache", "COBBLESPEC = fromcache\n");
    makeDir("x");
    makeFile("x/.cobble.cache", "COBBLESPEC = fromcache\nXCOBBLESPEC = fromx\n");
    struct Case
    {
        const char *outputDir;
        // "" leaves the choice to the cache file, a name is looked up, and nullptr stands for an
        // absolute path.
        const char *targetSpec;
        bool hostBuild;
        std::string dir;
    };
    // With no name given, b takes COBBLESPEC from its cache file. In x the same file also sets
    // XCOBBLESPEC, which wins for a target build, while a host build takes COBBLESPEC. A name
    // given explicitly beats the cache file. The last case passes mkspecs/./testspec/ and expects
    // the path without the dot and the closing slash.
    const Case cases[] = {
        { "b", "", false, at("mkspecs/fromcache") },
        { "x", "", false, at("mkspecs/fromx") },
        { "x", "", true, at("mkspecs/fromcache") },
        { "x", "testspec", false, at("mkspecs/testspec") },
        { "b", nullptr, false, at("mkspecs/testspec") }, // absolute, cleaned
    };
    for (const Case &c : cases) {
        globals.targetSpecName = c.targetSpec ? qs(c.targetSpec) : qs(at("mkspecs/./testspec/"));
        // Cleared along with the target name, so nothing set here for one case decides the next.
        globals.specName = ZvString();
        auto eval = evaluator(c.outputDir);
        eval->setHostBuild(c.hostBuild);
        // Has to come before loadSpecification: it finds the cache file above the output
        // directory, and that file is where the first three cases get their name from.
        eval->locateProjectRoots(qat(c.outputDir));
        ASSERT_TRUE(eval->loadSpecification()) << c.outputDir << " " << handler.texts().back();
        EXPECT_EQ(toStd(eval->specDir()), c.dir) << c.outputDir << c.hostBuild;
    }
}

TEST_F(ProjectEvaluation, CacheFileSearches)
{
    struct Case
    {
        const char *name;
        std::vector<std::string> files;
        std::string projectDir, outputDir;
        std::string cacheOption; // -cache
        bool doCache;
        // Expected results relative to the directory of the case: "" means that nothing is found
        // and "." means that directory itself.
        std::string superFile, confFile, cacheFile, stashFile, sourceRoot, buildRoot;
    };
    // Traced for the first case: the source is src/a/b and the output build/a/b. One level up the
    // search meets build/a/.cobble.cache, which makes build/a the build root and the matching
    // src/a the source root. src/.cobble.conf lies another level up, so confFile stays empty, and
    // the stash is placed beside the cache file.
    const Case cases[] = {
        { "cache in the build parent wins over a deeper configuration",
          { "src/.cobble.conf", "build/a/.cobble.cache" }, "src/a/b", "build/a/b", "", true,
          "", "", "build/a/.cobble.cache", "build/a/.cobble.stash", "src/a", "build/a" },
        { "in-source build: no source root", { ".cobble.conf" }, "p", "p", "", true,
          "", ".cobble.conf", "", ".cobble.stash", "", "." },
        { "the search stops at the super directory", { "b/.cobble.super", ".cobble.conf" }, "s/c", "b/c", "", true,
          "b/.cobble.super", "", "", "b/.cobble.stash", "", "" },
        { "-cache: no super or configuration search", { ".cobble.super", "s/.cobble.conf", "c/my.cache" }, "s",
          "c/d", "c/my.cache", true, "", "", "c/my.cache", "c/.cobble.stash", "", "c" },
        { "-nocache: only the stash, found where it exists", { "x/.cobble.stash", "x/y/.cobble.cache" }, "x/y",
          "x/y", "", false, "", "", "", "x/.cobble.stash", "", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The index of the case names its directory, t0, t1 and so on, so files of one case cannot
        // be found by the upward search of another. The subtraction works only because c is a
        // reference into the array.
        const std::string base = std::string("t") + std::to_string(&c - cases);
        makeDir(base);
        for (const std::string &file : c.files) {
            // The listed files may lie several levels deep, so their parents are created first.
            // Their content does not matter to the search.
            std::filesystem::create_directories(std::filesystem::path(at(base + "/" + file)).parent_path());
            makeFile(base + "/" + file, "");
        }
        std::filesystem::create_directories(at(base + "/" + c.projectDir));
        std::filesystem::create_directories(at(base + "/" + c.outputDir));
        // globals is shared by all the cases, so both options are written every time, also when
        // they return to their defaults.
        globals.doCache = c.doCache;
        globals.cacheFile = c.cacheOption.empty() ? ZvString() : qat(base + "/" + c.cacheOption);
        auto eval = evaluator(base + "/" + c.outputDir);
        // The source directory is passed here and the output directory was set on the evaluator;
        // the search climbs from both.
        EXPECT_TRUE(eval->locateProjectRoots(qat(base + "/" + c.projectDir)));
        // Turns an expected entry into the absolute path the evaluator reports, following the
        // convention of the table.
        const auto expect = [&](const std::string &rel) {
            return rel.empty() ? std::string() : rel == "." ? at(base) : at(base + "/" + rel);
        };
        EXPECT_EQ(toStd(eval->superFile()), expect(c.superFile));
        EXPECT_EQ(toStd(eval->confFile()), expect(c.confFile));
        EXPECT_EQ(toStd(eval->cacheFile()), expect(c.cacheFile));
        EXPECT_EQ(toStd(eval->stashFile()), expect(c.stashFile));
        EXPECT_EQ(toStd(eval->sourceRoot()), expect(c.sourceRoot));
        EXPECT_EQ(toStd(eval->buildRoot()), expect(c.buildRoot));
    }
}

TEST_F(ProjectEvaluation, FeatureLookups)
{
    makeDir("f1");
    makeDir("f2");
    makeFile("f1/x.prf", "ORDER += f1\n");
    makeFile("f2/x.prf", "ORDER += f2\n");
    makeFile("f1/debug.prf", "ORDER += debug\n");
    // Two roots in search order, f1 before f2, both holding x.prf. The object must live as long as
    // the lookups do; being local, it is gone before TearDown resets the fixture's setting for the
    // same variable.
    const filetest::ScopedEnv features("COBBLEFEATURES", (at("f1") + ":" + at("f2")).c_str());
    auto eval = evaluator("");
    // loadFeature is called directly here, without evaluateFile around it, so the builtin
    // variables are set by hand.
    eval->setBuiltinVariables();

    // A feature loading its own name continues after its own root.
    ProParsedFile *own = parser->parseFile(qat("f1/x.prf"), CobbleParser::CachedParse);
    ASSERT_TRUE(own);
    // Makes f1/x.prf the current file without running it, as if the request for x came from inside
    // it. f1 is then passed over and f2/x.prf is loaded.
    eval->enterFile(own);
    EXPECT_EQ(eval->loadFeature(qs("x"), false), CobbleEvaluator::ResultTrue);
    eval->leaveFile();
    // Gives back the reference parseFile handed out, once the evaluator has left the file.
    own->deref();
    EXPECT_EQ(var(*eval, "ORDER"), "f2");
    // No file is current now, so the search begins at the first root. f1/x.prf is a different path
    // from the one loaded above, so it runs without a warning.
    EXPECT_EQ(eval->loadFeature(qs("x"), false), CobbleEvaluator::ResultTrue);
    EXPECT_EQ(var(*eval, "ORDER"), "f2|f1");

    // Once per resolved path; the second request warns unless quiet.
    EXPECT_EQ(eval->loadFeature(qs("debug"), false), CobbleEvaluator::ResultTrue);
    // With or without the suffix the name resolves to f1/debug.prf, so this counts as a repeat. It
    // succeeds but does not run the file again.
    EXPECT_EQ(eval->loadFeature(qs("debug.prf"), true), CobbleEvaluator::ResultTrue);
    EXPECT_TRUE(handler.messages.empty());
    EXPECT_EQ(eval->loadFeature(qs("debug.prf"), false), CobbleEvaluator::ResultTrue);
    EXPECT_EQ(var(*eval, "ORDER"), "f2|f1|debug");
    ASSERT_EQ(handler.messages.size(), 1u);
    EXPECT_EQ(handler.messages[0].type, CobbleHandler::EvalWarnLanguage);
    EXPECT_EQ(handler.messages[0].text, "Feature debug.prf already included");

    // Failures are cached: a file created later is not seen.
    handler.messages.clear();
    EXPECT_EQ(eval->loadFeature(qs("late"), true), CobbleEvaluator::ResultFalse);
    EXPECT_TRUE(handler.messages.empty());
    makeFile("f1/late.prf", "ORDER += late\n");
    // Only the failed lookup is remembered, not the silence: this request is not quiet and so
    // reports the missing feature, even though the file exists by now.
    EXPECT_EQ(eval->loadFeature(qs("late"), false), CobbleEvaluator::ResultFalse);
    EXPECT_EQ(handler.texts(), std::vector<std::string>{ "Cannot find feature late" });
    EXPECT_EQ(joined(eval->featureRootPaths()).substr(0, at("f1/").size()), at("f1/"));
}

// A file that is already being evaluated must be refused, whether it is read into the same
// variables or into a separate set. Afterwards the same read must work.
TEST_F(ProjectEvaluation, CircularInclusionAndSeparateVariableSets)
{
    makeFile("a.pri", "A = 1\nB = $$PWD\n");
    auto eval = evaluator("");
    eval->setBuiltinVariables();
    // An empty name is refused without a message; the comparison further down expects just the two
    // circular ones.
    EXPECT_EQ(eval->evaluateFileChecked(ZvString(), FileKindInclude, 0), CobbleEvaluator::ResultFalse);

    ProParsedFile *pro = parser->parseFile(qat("a.pri"), CobbleParser::CachedParse);
    ASSERT_TRUE(pro);
    // Puts a.pri on the evaluation stack without running it, which is all the circularity check
    // needs to see.
    eval->enterFile(pro);
    EXPECT_EQ(eval->evaluateFileChecked(qat("a.pri"), FileKindInclude, 0), CobbleEvaluator::ResultFalse);
    // Through the caller chain: the separate evaluator sees this one's stack.
    VariableMap into;
    EXPECT_EQ(eval->evaluateFileInto(qat("a.pri"), &into, 0), CobbleEvaluator::ResultFalse);
    eval->leaveFile();
    pro->deref();
    const std::string circular = "Circular inclusion of " + at("a.pri") + ".";
    // The extra parentheses keep the comma inside the braces from being read as a separator
    // between macro arguments.
    EXPECT_EQ(handler.texts(), (std::vector<std::string>{ circular, circular }));

    // With a.pri off the stack the same call succeeds, so the refusal came from the stack and was
    // not remembered for the file.
    EXPECT_EQ(eval->evaluateFileInto(qat("a.pri"), &into, 0), CobbleEvaluator::ResultTrue);
    EXPECT_EQ(joined(into.value(ProVarName("A"))), "1");
    EXPECT_EQ(joined(into.value(ProVarName("B"))), root);
    // The values went into the separate map only, while the file itself is still recorded in the
    // calling evaluator's list.
    EXPECT_EQ(var(*eval, "A"), "");
    EXPECT_EQ(var(*eval, "COBBLE_INTERNAL_INCLUDED_FILES"), at("a.pri"));
}

// The nesting bound counts the levels of every file on the way down, so a
// chain of files evaluated from inside each other ends in the bound's
// error instead of exhausting the stack.
TEST_F(ProjectEvaluation, NestingCountsAcrossFiles)
{
    const std::string nested = "Evaluation nested too deeply (more than 1000 levels).";
    const struct
    {
        const char *name;
        // Used as a printf format with a single int argument, so a new form needs exactly one %d.
        const char *link; // the line of file i that reads file i + 1; %d is i + 1
        const char *expected;
    } forms[] = {
        { "fromfile", "X = $$fromfile(f%d.pri, X)\n", "end" },
        { "infile", "infile(f%d.pri, X, end): X = end\n", "end" },
        { "include", "include(f%d.pri, P)\nX = $$P.X\n", "end" },
    };
    // file i reads file i + 1; the last one sets X.
    const auto makeChain = [this](const std::string &dir, const char *link, int length) {
        makeDir(dir);
        for (int i = 1; i < length; ++i) {
            char line[128];
            // The buffer has ample room for these links; a line beyond 127 characters would be cut
            // off.
            std::snprintf(line, sizeof line, link, i + 1);
            makeFile(dir + "/f" + std::to_string(i) + ".pri", line);
        }
        makeFile(dir + "/f" + std::to_string(length) + ".pri", "X = end\n");
    };
    for (const auto &form : forms) {
        SCOPED_TRACE(form.name);
        const std::string dir = form.name;
        makeDir(dir);
        {
            // A short chain carries its value up.
            makeChain(dir + "/short", form.link, 50);
            auto eval = evaluator("");
            EXPECT_EQ(eval->evaluateFile(qat(dir + "/short/f1.pri"), FileKindInclude, CobbleEvaluator::LoadFileOnly),
                      CobbleEvaluator::ResultTrue);
            EXPECT_EQ(var(*eval, "X"), form.expected);
            EXPECT_TRUE(handler.messages.empty()) << handler.texts().front();
            // Every file of the chain is recorded once, the innermost first.
            std::vector<std::string> files;
            for (const ProString &file : eval->lookupValues(ProVarName("COBBLE_INTERNAL_INCLUDED_FILES"))) {
                // rfind with position 0 matches only at the start, so this keeps the entries that
                // lie in the directory of the short chain.
                if (toStd(file.toString()).rfind(at(dir + "/short/"), 0) == 0)
                    files.push_back(toStd(file.toString()));
            }
            ASSERT_EQ(files.size(), 50u);
            // A file is recorded when its evaluation ends, so f50, which reads no other, comes
            // first and f1, which waits for all the rest, comes last.
            EXPECT_EQ(files.front(), at(dir + "/short/f50.pri"));
            EXPECT_EQ(files.back(), at(dir + "/short/f1.pri"));
        }
        {
            // Five thousand files exceed the bound even if each of them took up a single level.
            makeChain(dir + "/long", form.link, 5000);
            auto eval = evaluator("");
            EXPECT_EQ(eval->evaluateFile(qat(dir + "/long/f1.pri"), FileKindInclude, CobbleEvaluator::LoadFileOnly),
                      CobbleEvaluator::ResultError);
            // Exactly one message: the error passes up through all the open files without being
            // reported again on the way.
            ASSERT_EQ(handler.texts(), std::vector<std::string>{ nested });
            // Said at the line that reads the next file.
            EXPECT_EQ(handler.messages.front().line, 1);
            // How many levels a link takes depends on the form, so the test does not fix which
            // file reaches the bound, only that it belongs to the chain.
            EXPECT_EQ(handler.messages.front().file.rfind(at(dir + "/long/f"), 0), 0u) << handler.messages.front().file;
            // The error ends the evaluation before the outermost file can assign X.
            EXPECT_EQ(var(*eval, "X"), "");
        }
        // The next form starts with a short chain that expects no messages.
        handler.messages.clear();
    }
}

// The included files are a list beside a set: a change to the list made by
// the project itself is seen by the next inclusion.
TEST_F(ProjectEvaluation, IncludedFilesFollowChangesToTheList)
{
    makeFile("a.pri", "");
    makeFile("b.pri", "");
    // Includes two files that are in the list by the time it runs, so it must not add either of
    // them again.
    makeFile("c.pri", "include(a.pri)\ninclude(b.pri)\n");
    // The list step by step: a, then a b, unchanged by the repeated a. Removing a leaves b, and
    // the next include puts a at the end: b a. Adding c by hand gives b a c, so neither
    // include(c.pri) nor fromfile adds an entry, and p.pro follows when it is done. A set that
    // missed the removal would leave a out; one that missed the addition would list c twice.
    makeFile("p.pro", "include(a.pri)\ninclude(b.pri)\ninclude(a.pri)\n"
                      "COBBLE_INTERNAL_INCLUDED_FILES -= $$PWD/a.pri\n"
                      "include(a.pri)\n"
                      "COBBLE_INTERNAL_INCLUDED_FILES += $$PWD/c.pri\n"
                      "include(c.pri)\n"
                      "V = $$fromfile(c.pri, V)\n");
    auto eval = evaluator("");
    ASSERT_EQ(eval->evaluateFile(qat("p.pro"), FileKindProject, CobbleEvaluator::LoadFileOnly),
              CobbleEvaluator::ResultTrue);
    EXPECT_EQ(var(*eval, "COBBLE_INTERNAL_INCLUDED_FILES"),
              at("b.pri") + "|" + at("a.pri") + "|" + at("c.pri") + "|" + at("p.pro"));
    EXPECT_TRUE(handler.messages.empty());
}

} // namespace
