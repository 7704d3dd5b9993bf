// Small helpers shared by the file tests: Latin-1 conversions between test
// texts and strings, whole-file reads and writes outside the library, and a
// child process without root's rights for permission checks.
#ifndef FILETESTUTIL_H
#define FILETESTUTIL_H

#include "text/zvstring.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace filetest {

inline ZvString qs(const std::string &text)
{
    return ZvString::fromLatin1(text.c_str(), int(text.size()));
}

inline std::string toStd(const ZvString &s)
{
    const ZvByteArray bytes = s.toLatin1();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

inline std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string &path, const std::string &content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// Runs check in a forked child once prepare has set the child up (a failed
// preparation ends the child at once); true when the check held there.
inline bool runInChild(const std::function<bool()> &prepare, const std::function<bool()> &check)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        if (!prepare())
            ::_exit(3);
        const bool held = check();
        std::fflush(nullptr);
        ::_exit(held ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The user that permission checks run as when the suite runs as root.
constexpr uid_t ordinaryUser = 65534;

// File modes do not bind the superuser: runs check in a child process that,
// when started by root, first becomes ordinaryUser. True when the check held.
inline bool runAsOrdinaryUser(const std::function<bool()> &check)
{
    return runInChild(
        [] {
            return ::geteuid() != 0
                || (::setgroups(0, nullptr) == 0 && ::setgid(ordinaryUser) == 0 && ::setuid(ordinaryUser) == 0);
        },
        check);
}

// A full file system without filling one: the check runs in a child whose
// files may grow to limit bytes; writes beyond fail with EFBIG (the signal
// that would end the child is ignored). True when the check held.
inline bool runWithFileSizeLimit(rlim_t limit, const std::function<bool()> &check)
{
    return runInChild(
        [limit] {
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit small;
            if (::getrlimit(RLIMIT_FSIZE, &small) != 0)
                return false;
            small.rlim_cur = limit;
            return ::setrlimit(RLIMIT_FSIZE, &small) == 0;
        },
        check);
}

// Sets (or, with a null value, removes) an environment variable for its
// lifetime and puts the old state back afterwards.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const char *value) : m_name(name)
    {
        const char *old = std::getenv(name);
        m_had = old != nullptr;
        if (old)
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_had)
            ::setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    std::string m_name;
    std::string m_old;
    bool m_had = false;
};

} // namespace filetest

#endif // FILETESTUTIL_H
