#include "archwrapchildstart.h"

#include <errno.h>
#include <sched.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the child works from, and why its image could not be replaced.
struct ZvChildRequest
{
    const char *file;
    char *const *argv;
    const cpu_set_t *processors; // null when the launcher's set was left as it was
    int error;
};

int runChild(void *data)
{
    ZvChildRequest *request = static_cast<ZvChildRequest *>(data);
    // The build must never stay on the one processor the launcher pinned
    // itself to: when the set read before has changed since (a processor
    // taken offline, the cpuset narrowed), every processor the system still
    // allows will do; when not even that is taken, the build is not run.
    if (request->processors && sched_setaffinity(0, sizeof *request->processors, request->processors) != 0) {
        cpu_set_t any;
        memset(&any, 0xff, sizeof any);
        if (sched_setaffinity(0, sizeof any, &any) != 0) {
            request->error = errno;
            return 127;
        }
    }
    execvp(request->file, request->argv);
    // The launcher sleeps until this process has ended and reads it then.
    request->error = errno;
    // Returning ends the process at once, with no exit handlers, and calls
    // nothing that may not return on a stack the sanitizers do not know.
    return 127;
}

// Room for what execvp puts on the stack: a path of at most PATH_MAX and
// NAME_MAX bytes and, for a file it runs through the shell, the argument
// vector once more.
size_t childStackSize(char *const argv[])
{
    size_t count = 0;
    while (argv[count])
        ++count;
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t wanted = (count + 3) * sizeof(char *) + 64 * 1024;
    return (wanted + page - 1) / page * page;
}

// Pins the launcher to the processor it runs on, so that the child it
// creates starts there the moment the launcher sleeps: placed elsewhere, on
// a busy machine it waits for a turn while this processor falls idle. True
// with the launcher's own set in *processors.
bool pinToThisProcessor(cpu_set_t *processors)
{
    const int here = sched_getcpu();
    if (here < 0 || here >= CPU_SETSIZE || sched_getaffinity(0, sizeof *processors, processors) != 0)
        return false;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(here, &one);
    return sched_setaffinity(0, sizeof one, &one) == 0;
}

} // namespace

ZvArchwrapStart zvArchwrapStartChild(pid_t *child, const char *file, char *const argv[])
{
    const size_t stackSize = childStackSize(argv);
    void *stack = mmap(nullptr, stackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stack == MAP_FAILED)
        return ZvArchwrapStart::NoProcess;
    cpu_set_t processors;
    const bool pinned = pinToThisProcessor(&processors);
    ZvChildRequest request = { file, argv, pinned ? &processors : nullptr, 0 };
    // The launcher sleeps until the child has replaced its image or ended, so
    // the two never run on the shared memory at once; and as it installs no
    // signal handler, none can run in the child before the image is replaced.
    const pid_t started =
        clone(runChild, static_cast<char *>(stack) + stackSize, CLONE_VM | CLONE_VFORK | SIGCHLD, &request);
    const int cloneError = errno;
    if (pinned)
        sched_setaffinity(0, sizeof processors, &processors);
    munmap(stack, stackSize);
    if (started < 0) {
        errno = cloneError;
        return ZvArchwrapStart::NoProcess;
    }
    if (request.error != 0) {
        waitpid(started, nullptr, 0); // not the build: only its remains
        errno = request.error;
        return ZvArchwrapStart::NoProgram;
    }
    *child = started;
    return ZvArchwrapStart::Started;
}
