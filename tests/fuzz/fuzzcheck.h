// SPDX-License-Identifier: MIT
// The invariants of the fuzz targets. A broken one aborts, which libFuzzer saves as a failing
// case and the replay test reports as a crash, with the condition and the values printed.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, ...)                                                                                     \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "fuzz check failed: %s\n  ", #condition);                                             \
            std::fprintf(stderr, __VA_ARGS__);                                                                         \
            std::fputc('\n', stderr);                                                                                  \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
