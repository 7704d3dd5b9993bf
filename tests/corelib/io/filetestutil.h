// Small helpers shared by the file tests: Latin-1 conversions between test
// texts and strings, whole-file reads and writes outside the library, and a
// child process without root's rights for permission checks.
#ifndef FILETESTUTIL_H
#define FILETESTUTIL_H

#include "text/zvstring.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <string>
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

// The user that permission checks run as when the suite runs as root.
constexpr uid_t ordinaryUser = 65534;

// File modes do not bind the superuser: runs check in a child process that,
// when started by root, first becomes ordinaryUser. True when the check held.
inline bool runAsOrdinaryUser(const std::function<bool()> &check)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        if (::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setgid(ordinaryUser) != 0 || ::setuid(ordinaryUser) != 0))
            ::_exit(3);
        const bool held = check();
        std::fflush(nullptr);
        ::_exit(held ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace filetest

#endif // FILETESTUTIL_H
