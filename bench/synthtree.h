// The synthetic project trees the project-file benchmarks share: made once per
// (sources, directories) by the shared generator script, kept for the run.
#ifndef VELA_BENCH_SYNTHTREE_H
#define VELA_BENCH_SYNTHTREE_H

#include "makerun.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace synthtree {

// VELA_SYNTH_PROJECT names the script when the tree is checked out elsewhere.
inline const char *synthScript()
{
    const char *set = std::getenv("VELA_SYNTH_PROJECT");
    return set && *set ? set : VELA_SOURCE_DIR "/../shared/bench/synth_project.py";
}

// The tree of that many sources over that many directories (0: the script's
// default) under a scratch directory named after the benchmark; empty when the
// script failed.
inline std::map<std::pair<int, int>, std::string> &madeTrees()
{
    static std::map<std::pair<int, int>, std::string> trees;
    return trees;
}

inline const std::string &tree(const char *benchName, int sources, int directories)
{
    std::map<std::pair<int, int>, std::string> &trees = madeTrees();
    auto it = trees.find({ sources, directories });
    if (it == trees.end()) {
        const std::string dir = makerun::makeTempDir(benchName);
        const std::string count = std::to_string(sources);
        const std::string dirs = std::to_string(directories);
        std::vector<const char *> argv = { "python3", synthScript(), dir.c_str(), count.c_str() };
        if (directories > 0)
            argv.push_back(dirs.c_str());
        argv.push_back(nullptr);
        pid_t pid;
        int status = -1;
        if (posix_spawnp(&pid, "python3", nullptr, nullptr, const_cast<char **>(argv.data()), environ) == 0)
            waitpid(pid, &status, 0);
        it = trees.emplace(std::make_pair(sources, directories), status == 0 ? dir : std::string()).first;
    }
    return it->second;
}

// Removes the trees made so far (only those: none is made to be removed).
inline void removeTrees()
{
    for (const auto &made : madeTrees())
        if (!made.second.empty())
            makerun::removeTree(made.second);
    madeTrees().clear();
}

} // namespace synthtree

#endif
