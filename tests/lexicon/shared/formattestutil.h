// Loading and saving catalogs through memory, golden files and outside checks
// for the format tests.
#ifndef FORMATTESTUTIL_H
#define FORMATTESTUTIL_H

#include "catalog.h"
#include "conversionoptions.h"
#include "lexicontestutil.h"
#include "testpaths.h"

#include "io/zvbuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves it to the program to declare this; runProgram() passes it on so that the child gets
// the same environment.
extern char **environ;

namespace formattest {

inline bool loadBytes(CatalogFormat::LoadFunction loader, Catalog &catalog, const std::string &bytes,
                      ConversionOptions &options)
{
    ZvBuffer buffer;
    // The length is passed along, so zero bytes inside the input do not cut it short.
    buffer.setData(ZvByteArray(bytes.data(), int(bytes.size())));
    buffer.open(ZvIODevice::ReadOnly);
    return loader(catalog, buffer, options);
}

// Returns whatever was written even when the saver failed; a caller who cares must pass ok.
inline std::string saveBytes(CatalogFormat::SaveFunction saver, const Catalog &catalog, ConversionOptions &options,
                             bool *ok = nullptr)
{
    ZvByteArray data;
    ZvBuffer buffer(&data);
    buffer.open(ZvIODevice::WriteOnly);
    const bool saved = saver(catalog, buffer, options);
    if (ok)
        *ok = saved;
    // Closed before data is read, so that the buffer is finished with the array.
    buffer.close();
    return std::string(data.constData(), size_t(data.size()));
}

inline std::string goldenPath(const std::string &name)
{
    return std::string(VELA_TEST_DATA_DIR) + "/lexicon/" + name;
}

// A file that cannot be opened gives an empty string, not an error.
inline std::string readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The golden file's bytes; VELA_REGENERATE_GOLDEN=1 rewrites it first.
inline std::string golden(const std::string &name, const std::string &actual)
{
    // Only the variable's presence counts, so "0" rewrites too. The temporary stream is closed at
    // the end of its statement, and the read below sees the complete file.
    if (std::getenv("VELA_REGENERATE_GOLDEN"))
        std::ofstream(goldenPath(name), std::ios::binary) << actual;
    return readAll(goldenPath(name));
}

// True when xmllint finds the document well-formed (or is not installed).
inline bool xmllintAccepts(const std::string &document)
{
#ifdef VELA_XMLLINT
    // mkstemp() writes the chosen name over the X's, so this must be a writable array.
    char path[] = "/tmp/lexicon-xmllint-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, document.data(), document.size()) == ssize_t(document.size());
    ::close(fd);
    const std::string command = testpaths::shellWord(VELA_XMLLINT) + " --noout " + testpaths::shellWord(path)
                                + " 2>/dev/null";
    // After a short write the program is not run, as it would judge a cut document.
    const bool accepted = written && std::system(command.c_str()) == 0;
    ::unlink(path);
    return accepted;
#else
    (void)document;
    return true;
#endif
}

// Runs a program found on PATH with the arguments; its standard error goes
// to *errors when given. The exit status, or -1 when it could not run.
inline int runProgram(const std::vector<std::string> &arguments, std::string *errors = nullptr)
{
    char errorPath[] = "/tmp/lexicon-stderr-XXXXXX";
    const int errorFd = ::mkstemp(errorPath);
    if (errorFd < 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errorFd, 2);
    std::vector<char *> argv;
    // The pointers lead into the caller's strings, which must stay alive until the spawn. The
    // first one is the program's name, so the list must not be empty.
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    // The spawned program finds the end of its arguments by this null.
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = -1;
    // A normal exit with 3 gives 3; death by a signal gives -1, like a failed spawn or wait.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 && ::waitpid(pid, &status, 0) == pid)
        status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    else
        status = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(errorFd);
    // Read after the child has ended and before the file is removed.
    if (errors)
        *errors = readAll(errorPath);
    ::unlink(errorPath);
    return status;
}

// Returns the path, or an empty string on failure. The file stays on disk, so removing it is up to
// the caller.
inline std::string writeTemporary(const std::string &contents, const char *suffix)
{
    std::string path = "/tmp/lexicon-XXXXXX";
    path += suffix;
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    // The suffix length tells mkstemps() where the X's end: for ".ts" it is 3.
    const int fd = ::mkstemps(name.data(), int(std::string(suffix).size()));
    if (fd < 0)
        return std::string();
    const bool written = ::write(fd, contents.data(), contents.size()) == ssize_t(contents.size());
    ::close(fd);
    return written ? std::string(name.data()) : std::string();
}

} // namespace formattest

#endif // FORMATTESTUTIL_H
