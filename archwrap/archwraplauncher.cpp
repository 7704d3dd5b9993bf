#include "archwraplauncher.h"

#include "archwrapchildstart.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>

namespace {

int formatTargetWithAsprintf(char **target, const char *name, const char *suffix)
{
    return asprintf(target, "%s-%s", name, suffix);
}

void writeText(const char *text)
{
    fputs(text, stderr);
}

const ZvArchwrapProcess systemProcess = {
    getenv,
    formatTargetWithAsprintf,
    free,
    zvArchwrapStartChild,
    waitpid,
    perror,
    writeText,
};

// The shell's reading of a wait status: a child ended by a signal reports
// 128 plus its number, so a killed build never passes for a success.
int statusOfChild(int waitStatus)
{
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus))
        return 128 + WTERMSIG(waitStatus);
    return 1;
}

} // namespace

const ZvArchwrapProcess *zvArchwrapSystemProcess()
{
    return &systemProcess;
}

const char *zvArchwrapSuffix(const ZvArchwrapProcess *process)
{
    if (const char *useArch = process->environmentValue("USE_ARCH"))
        return useArch;
    if (const char *buildEnv = process->environmentValue("BUILDENV"))
        return buildEnv;
    return "64";
}

int zvRunArchwrap(int argc, char **argv, const ZvArchwrapProcess *process)
{
    if (argc < 1 || !argv || !argv[0]) {
        process->reportText("archwrap: empty argument vector\n");
        return 1;
    }
    const char *suffix = zvArchwrapSuffix(process);

    char *target = nullptr;
    if (process->formatTarget(&target, argv[0], suffix) < 0) {
        // Whatever the allocation left behind is not ours to release.
        process->reportError(argv[0]);
        return 255;
    }

    pid_t child = -1;
    const ZvArchwrapStart start = process->startChild(&child, target, argv);
    if (start != ZvArchwrapStart::Started) {
        // A build that cannot start is named by its own name; a process that
        // cannot be created, by the launcher's.
        process->reportError(start == ZvArchwrapStart::NoProgram ? target : argv[0]);
        process->release(target);
        return 1;
    }

    int waitStatus = 0;
    const pid_t waited = process->waitForChild(child, &waitStatus, 0);
    if (waited != child) {
        // A wait that returns another process sets no error of its own.
        if (waited >= 0)
            errno = ECHILD;
        process->reportError(argv[0]);
        process->release(target);
        return 1;
    }
    process->release(target);
    return statusOfChild(waitStatus);
}
