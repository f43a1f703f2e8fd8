// What every fuzz target shares: the libFuzzer entry point and the check that stops a run
// on a broken invariant (an abort, which both libFuzzer and the replay driver report).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

[[noreturn]] inline void fail(const char* file, int line, const char* condition, const char* detail)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s%s%s\n", file, line, condition, detail[0] ? ": " : "", detail);
    std::fflush(stderr);
    std::abort();
}

} // namespace fuzz

// FUZZ_CHECK(condition, "printf format", arguments...): the format says what was expected
// and what was found.
#define FUZZ_CHECK(condition, ...)                                            \
    do {                                                                      \
        if (!(condition)) {                                                   \
            char fuzz_detail_[512];                                           \
            std::snprintf(fuzz_detail_, sizeof fuzz_detail_, "" __VA_ARGS__); \
            ::fuzz::fail(__FILE__, __LINE__, #condition, fuzz_detail_);       \
        }                                                                     \
    } while (0)
