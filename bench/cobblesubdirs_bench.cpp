// A recursive cobble run over a generated tree: a subdirs project naming
// 1,000 sub-projects, each with 50 assignments and three shared CONFIG
// features, written by the placeholder Unix generator; beside it one
// "make -n -r -R" over a makefile including 1,000 makefiles of 50
// assignments, each including three shared .mk files. Each process run is
// one iteration; peak resident sizes are the "peak_rss_kb" counters.
#include "benchpairs.h"

#include "makerun.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int subprojects = 1000;
constexpr int assignments = 50;
// Each name is used three times: for a .prf file, for a .mk file and in the CONFIG line of every
// sub-project, where the names are spelled out again. A change here must be repeated there.
const char *const features[] = { "alpha", "beta", "gamma" };

void writeFile(const std::string &path, const std::string &contents)
{
    if (FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(contents.data(), 1, contents.size(), f);
        std::fclose(f);
    }
}

// Project 7 with "=" gives for i = 3 the line "VAR3 = value7_3 more words here". Both kinds of
// file take their assignments from here, so the two programs read the same text.
std::string assignmentLines(int project, const char *op)
{
    std::string text;
    for (int i = 0; i < assignments; ++i)
        text += "VAR" + std::to_string(i) + " " + op + " value" + std::to_string(project) + "_" + std::to_string(i) +
                " more words here\n";
    return text;
}

const std::string &tree()
{
    static const std::string dir = [] {
        const std::string d = makerun::makeTempDir("vela_cobblesubdirs_bench");
        mkdir((d + "/features").c_str(), 0755);
        mkdir((d + "/mk").c_str(), 0755);
        // Both lists grow in the loop over the sub-projects and are written out after it. "all:"
        // stands before the includes so that make has a target to build.
        std::string subdirs = "TEMPLATE = subdirs\nSUBDIRS =";
        std::string top = "all:\n";
        for (const char *feature : features) {
            writeFile(d + "/features/" + feature + ".prf",
                      std::string("FEATURE_") + feature + " += on\nDEFINES += USE_" + feature + "\n");
            writeFile(d + "/mk/" + feature + ".mk",
                      std::string("FEATURE_") + feature + " += on\nDEFINES += USE_" + feature + "\n");
        }
        for (int p = 0; p < subprojects; ++p) {
            const std::string name = "p" + std::to_string(p);
            mkdir((d + "/" + name).c_str(), 0755);
            writeFile(d + "/" + name + "/" + name + ".pro",
                      assignmentLines(p, "=") + "CONFIG += alpha beta gamma\n");
            std::string mk = assignmentLines(p, "=");
            // The include paths are absolute because make looks up a relative one from its working
            // directory, not from the directory of the including makefile.
            for (const char *feature : features)
                mk += std::string("include ") + d + "/mk/" + feature + ".mk\n";
            writeFile(d + "/" + name + "/" + name + ".mk", mk);
            subdirs += " " + name;
            top += "include " + d + "/" + name + "/" + name + ".mk\n";
        }
        writeFile(d + "/top.pro", subdirs + "\n");
        writeFile(d + "/top.mk", top);
        return d;
    }();
    return dir;
}

// Runs start in the tree; cobble finds the built specification tree and the
// shared features through the environment.
bool enterTree(benchmark::State &state, bool forCobble)
{
    const std::string &dir = tree();
    // The variables are set in this process and inherited by the programs it starts. They stay set
    // afterwards, also for the make benchmark if that runs later.
    if (forCobble) {
        setenv("COBBLEPATH", COBBLE_DATA_DIR, 1);
        setenv("COBBLEFEATURES", (dir + "/features").c_str(), 1);
    }
    if (chdir(dir.c_str()) == 0)
        return true;
    state.SkipWithError("cannot enter the tree");
    return false;
}

void BM_subdirs_cobble(benchmark::State &state)
{
    if (!enterTree(state, true))
        return;
    makerun::runEach(state, COBBLE_PROGRAM, { "cobble", "-r", "top.pro" });
}

// The same run onto a tree without build files: first writes create files
// instead of truncating the old ones, which costs the file system less.
void BM_subdirs_cobble_fresh(benchmark::State &state)
{
    const std::string &dir = tree();
    if (!enterTree(state, true))
        return;
    // The top Makefile and one for each sub-project, 1001 paths in all, put together once so that
    // the loop only has to delete.
    std::vector<std::string> makefiles{ dir + "/Makefile" };
    for (int p = 0; p < subprojects; ++p)
        makefiles.push_back(dir + "/p" + std::to_string(p) + "/Makefile");
    const char *argv[] = { "cobble", "-r", "top.pro", nullptr };
    for (auto _ : state) {
        // Deleting 1001 files is kept out of the measured time. The result of remove() is ignored
        // because a file may not exist yet, as on a first run.
        state.PauseTiming();
        for (const std::string &file : makefiles)
            std::remove(file.c_str());
        state.ResumeTiming();
        pid_t pid;
        int status = 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Sends the child's standard output to /dev/null and leaves this process's own output
        // alone.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        // posix_spawn returns an error number rather than -1, hence the test against 0. The order
        // of the conditions matters: pid is set only after a successful spawn, status only after
        // waitpid, and WEXITSTATUS has a meaning only if WIFEXITED holds. Passing environ hands on
        // the variables set by enterTree.
        if (posix_spawn(&pid, COBBLE_PROGRAM, &actions, nullptr, const_cast<char **>(argv), environ) != 0
            || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            // The break skips the call at the end of the loop body, so the actions are released
            // here as well.
            posix_spawn_file_actions_destroy(&actions);
            state.SkipWithError("cobble failed");
            break;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
}

void BM_subdirs_make(benchmark::State &state)
{
    const std::string &dir = tree();
    if (!enterTree(state, false))
        return;
    // -n makes make read everything without running recipes, while -r and -R drop its built-in
    // rules and variables, leaving mainly the reading of the makefiles.
    makerun::runEach(state, "make", { "make", "-s", "-n", "-r", "-R", "-f", dir + "/top.mk" });
}

// Both pairs share one make run as reference, because make writes no build files and has no
// separate fresh case.
const benchpairs::NamedPair namedPairs[] = {
    { "1000 sub-projects: cobble -r vs make -n", "BM_subdirs_cobble/real_time", "BM_subdirs_make/real_time" },
    { "same, build files new: cobble vs make", "BM_subdirs_cobble_fresh/real_time", "BM_subdirs_make/real_time" },
};

} // namespace

BENCHMARK(BM_subdirs_cobble)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_subdirs_cobble_fresh)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_subdirs_make)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchpairs::Reporter reporter(benchpairs::Clock::Real);
    const bool ok = benchpairs::runBenchmarks(argc, argv, reporter);
    if (ok) {
        const benchpairs::PairTable named{ .labelTitle = "pair", .labelWidth = 40, .referenceTitle = "make (ns)",
                                           .timeWidth = 14, .decimals = 0, .ratioWidth = 7 };
        benchpairs::printPairs(reporter, named, namedPairs);
    }
    const std::string dir = tree();
    // Removes the generated sources and all build files written beside them, whether the runs
    // succeeded or not.
    makerun::removeTree(dir);
    return ok ? 0 : 1;
}
