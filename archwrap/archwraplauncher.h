// The architecture launcher: runs the build of a tool named by argument 0
// and an architecture suffix from the environment, with the same argument
// vector, and ends with its exit status.
//
// Plain C library only: the launcher is installed in place of a tool and
// must start wherever the tool would, so it carries no C++ run-time.
#ifndef ARCHWRAPLAUNCHER_H
#define ARCHWRAPLAUNCHER_H

#include <sys/types.h>

// What starting the build came to; errno holds the reason of a failure.
enum class ZvArchwrapStart
{
    Started,
    NoProcess, // the child process could not be created
    NoProgram, // the child could not replace its image by the build
};

// The process services the launcher uses, replaceable so that tests can make
// each of them fail. zvArchwrapSystemProcess() gives the real ones.
struct ZvArchwrapProcess
{
    char *(*environmentValue)(const char *name);
    // "%s-%s" of the two texts into newly allocated memory; -1 when it fails.
    int (*formatTarget)(char **target, const char *name, const char *suffix);
    void (*release)(void *memory);
    // Starts file, found by execvp's rules, in a new process with argv and
    // the whole environment; the child's id goes to *child.
    ZvArchwrapStart (*startChild)(pid_t *child, const char *file, char *const argv[]);
    pid_t (*waitForChild)(pid_t child, int *status, int options);
    // Writes "text: description of errno\n" to standard error.
    void (*reportError)(const char *text);
    // Writes a text as it is to standard error.
    void (*reportText)(const char *text);
};

const ZvArchwrapProcess *zvArchwrapSystemProcess();

// The suffix: USE_ARCH when it exists, else BUILDENV, else "64"; a variable
// that exists with an empty value still counts.
const char *zvArchwrapSuffix(const ZvArchwrapProcess *process);

// Runs the launcher over argv (argc entries, argv[argc] null) and returns the
// status it ends with: the child's exit code, 128 plus the signal that ended
// it, 255 when the target name cannot be built, 1 on the other failures.
int zvRunArchwrap(int argc, char **argv, const ZvArchwrapProcess *process);

#endif
