// Shared by the Unix makefile tests: a scratch tree, the built cobble run in
// one of its directories, and shell commands (make, the built program,
// readelf, tar) run there with their output.
#ifndef UNIXMAKEFILETESTUTIL_H
#define UNIXMAKEFILETESTUTIL_H

#include "dirtestutil.h"
#include "filetestutil.h"
#include "testpaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace unixmake {

struct Output
{
    int status = -1;
    std::string text;
};

// Standard output and error together.
inline Output shell(const std::string &dir, const std::string &command)
{
    Output result;
    const std::string line = "cd " + testpaths::shellWord(dir) + " && { " + command + " ; } 2>&1";
    FILE *pipe = ::popen(line.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.text.append(buffer, n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// make as the tests run it: a makefile that remakes itself without end (its
// regeneration rule never satisfied) ends the run with a message after a few
// restarts instead of hanging it.
inline const std::string boundedMake =
        "make '--eval=$(if $(filter 8,$(MAKE_RESTARTS)),$(error make restarted 8 times: "
        "the makefile is remade without end))'";

inline void replaceAll(std::string &text, const std::string &from, const std::string &to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

class UnixMakefileTest : public dirtest::TempDirTest
{
protected:
    // The built cobble in dir (relative to the scratch root), with the
    // bundled specification (or the copy in dataDir) and no settings of the
    // caller's environment.
    Output cobble(const std::string &dir, const std::string &arguments = std::string(),
                  const std::string &dataDir = COBBLE_DATA_DIR)
    {
        return shell(at(dir), "env -u COBBLEFLAGS -u COBBLESPEC -u XCOBBLESPEC -u COBBLEFEATURES HOME="
                             + testpaths::shellWord(root) + " XDG_CONFIG_HOME=" + testpaths::shellWord(root)
                             + " COBBLEPATH=" + testpaths::shellWord(dataDir) + " "
                             + testpaths::shellWord(COBBLE_PROGRAM) + " " + arguments);
    }
    Output run(const std::string &dir, const std::string &command) { return shell(at(dir), command); }

    // The text with the machine's paths put as placeholders.
    std::string normalized(std::string text) const
    {
        text = testpaths::replacePath(text, COBBLE_PROGRAM, "@COBBLE@");
        // Where the scratch root and the build tree share an ancestor below
        // "/", the makefiles of its fixture directories name the
        // specification relatively.
        const std::string relativeSpec =
                std::filesystem::path(COBBLE_DATA_DIR).lexically_relative(std::filesystem::path(root) / "x").string();
        if (relativeSpec.rfind("../", 0) == 0)
            text = testpaths::replacePath(text, relativeSpec, "@SPEC@");
        text = testpaths::replacePath(text, COBBLE_DATA_DIR, "@SPEC@");
        text = testpaths::replacePath(text, root, "@ROOT@");
        return text;
    }
};

} // namespace unixmake

#endif // UNIXMAKEFILETESTUTIL_H
