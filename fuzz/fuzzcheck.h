// The check the harnesses share: a failed property ends the run as a crash,
// so libFuzzer keeps the input that broke it.
#ifndef VELA_FUZZ_FUZZCHECK_H
#define VELA_FUZZ_FUZZCHECK_H

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(cond)                                                           \
    do {                                                                           \
        if (!(cond)) {                                                             \
            std::fprintf(stderr, "check failed: %s (line %d)\n", #cond, __LINE__); \
            std::abort();                                                          \
        }                                                                          \
    } while (false)

#endif // VELA_FUZZ_FUZZCHECK_H
