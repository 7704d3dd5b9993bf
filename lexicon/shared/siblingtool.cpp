// runSiblingTool: the sibling starts from an argument vector, so file names
// with blanks, quotes or shell characters reach it unchanged.
#include "siblingtool.h"

#include "catalogformats_p.h"

#include "io/zvdir.h"
#include "kernel/zvcoreapplication.h"
#include "kernel/zvsystemerror.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

std::string localBytes(const ZvString &text)
{
    const ZvByteArray bytes = text.toLocal8Bit();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace

void runSiblingTool(const ZvString &programName, const ZvStringList &arguments)
{
    ZvString path = ZvCoreApplication::applicationDirPath();
    path += ZvChar('/');
    path += programName;
    const ZvString program = ZvDir::cleanPath(path);

    std::vector<std::string> strings;
    strings.push_back(localBytes(program));
    for (const ZvString &argument : arguments)
        strings.push_back(localBytes(argument));
    std::vector<char *> argv;
    for (std::string &s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    // What this process wrote so far comes before the sibling's output.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = 0;
    const int spawnError = ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (spawnError != 0) {
        ZvString message
            = catalogArg2(catalogTr("Cannot start %1: %2"), program, ZvSystemError::stdString(spawnError));
        message += ZvChar('\n');
        std::fputs(message.toLocal8Bit().constData(), stderr);
        std::exit(255);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            std::exit(255);
    }
    if (WIFEXITED(status)) {
        if (WEXITSTATUS(status) != 0)
            std::exit(WEXITSTATUS(status));
        return;
    }
    // A killed sibling did not succeed: end as a shell would report it.
    if (WIFSIGNALED(status))
        std::exit(128 + WTERMSIG(status));
}
