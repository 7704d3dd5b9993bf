// The check of the fuzz harnesses: a failed condition is reported with its
// text and line and aborts, so that libFuzzer keeps the input.
#ifndef VELA_FUZZ_FUZZCHECK_H
#define VELA_FUZZ_FUZZCHECK_H

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "check failed: %s (line %d)\n", #cond, __LINE__);        \
            std::abort();                                                                 \
        }                                                                                 \
    } while (false)

#endif // VELA_FUZZ_FUZZCHECK_H
