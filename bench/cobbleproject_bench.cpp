// cobble -project over a generated tree of ten directories with 2,000
// sources and 2,000 headers each (every source includes its header), one
// process run per iteration. No outside program does the same work, so the
// figure stands alone.
#include "makerun.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int directories = 10;
// Counts .cpp files only. With a header for each, the tree holds 10 * 2 * 2000 = 40,000 files.
constexpr int sourcesPerDirectory = 2000;

void writeFile(const std::string &path, const std::string &contents)
{
    if (FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(contents.data(), 1, contents.size(), f);
        std::fclose(f);
    }
}

const std::string &tree()
{
    static const std::string dir = [] {
        const std::string d = makerun::makeTempDir("vela_cobbleproject_bench");
        for (int i = 0; i < directories; ++i) {
            const std::string sub = d + "/dir" + std::to_string(i);
            mkdir(sub.c_str(), 0755);
            for (int s = 0; s < sourcesPerDirectory; ++s) {
                const std::string name = "file" + std::to_string(s);
                // For s = 7, file7.h declares f7() and file7.cpp includes it and returns 7. The
                // same names occur again in each of the ten directories, so only the directory
                // tells them apart.
                writeFile(sub + "/" + name + ".h", "int f" + std::to_string(s) + "();\n");
                writeFile(sub + "/" + name + ".cpp", "#include \"" + name + ".h\"\nint f" + std::to_string(s)
                                  + "() { return " + std::to_string(s) + "; }\n");
            }
        }
        return d;
    }();
    return dir;
}

void BM_project_mode(benchmark::State &state)
{
    const std::string &dir = tree();
    setenv("COBBLEPATH", COBBLE_DATA_DIR, 1);
    // The spawned program inherits this directory and the environment set above, and it gets no
    // path to the tree on its command line.
    if (chdir(dir.c_str()) != 0) {
        state.SkipWithError("cannot enter the tree");
        return;
    }
    // The last argument is the full path of the file that "-o tree.pro" names relative to the
    // tree, so runEach knows the output file.
    makerun::runEach(state, COBBLE_PROGRAM, { "cobble", "-project", "-o", "tree.pro" }, dir + "/tree.pro");
    // 10 * 2000 = 20,000; the headers are not counted.
    state.counters["sources"] = directories * sourcesPerDirectory;
}

} // namespace

BENCHMARK(BM_project_mode)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // tree() would build the tree here if a filter had skipped the benchmark.
    makerun::removeTree(tree());
    return 0;
}
