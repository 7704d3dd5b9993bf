// The stand-in for an architecture build that the launcher tests start. A
// script cannot see the argument 0 it was started with, so this is a program:
// it records its argument vector (each entry ended by a NUL), the file it
// runs from, the processors it may run on and three variables in the file
// STUB_RECORD names, copies standard input to standard output, then ends with
// STUB_STATUS or by the signal STUB_SIGNAL.
#include <csignal>
#include <sched.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void recordVariable(std::string &record, const char *name)
{
    record += name;
    if (const char *value = std::getenv(name)) {
        record += '=';
        record += value;
    } else {
        record += " unset";
    }
    record += '\0';
}

} // namespace

int main(int argc, char **argv)
{
    std::string record;
    for (int i = 0; i < argc; ++i) {
        record += argv[i];
        record += '\0';
    }
    record += "--\n";
    char exe[4096];
    const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    record += "exe=";
    if (length > 0)
        record.append(exe, size_t(length));
    record += '\0';
    record += "cpus=";
    cpu_set_t processors;
    if (::sched_getaffinity(0, sizeof processors, &processors) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &processors))
                record += std::to_string(cpu) + ",";
        }
    }
    record += '\0';
    recordVariable(record, "USE_ARCH");
    recordVariable(record, "BUILDENV");
    recordVariable(record, "STUB_OTHER");
    if (const char *path = std::getenv("STUB_RECORD")) {
        if (FILE *file = std::fopen(path, "wb")) {
            std::fwrite(record.data(), 1, record.size(), file);
            std::fclose(file);
        }
    }
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(0, buffer, sizeof buffer)) > 0) {
        if (::write(1, buffer, size_t(got)) != got)
            return 99;
    }
    if (const char *signal = std::getenv("STUB_SIGNAL"))
        std::raise(std::atoi(signal));
    const char *status = std::getenv("STUB_STATUS");
    return status ? std::atoi(status) : 0;
}
