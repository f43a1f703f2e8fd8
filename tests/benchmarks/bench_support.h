// Helpers of the benchmark programs.
//
// Every figure is a pair measured side by side: the operation and what it is compared with
// run alternately within one benchmark (each iteration runs both, in turns of order), so that
// a change in the machine's speed during the run touches both alike. Each side times only
// its own stretch; what an iteration does besides (taking down what it made) is left out.
// The pair's figures are counters: <a>_ns and <b>_ns (the mean time of one operation) and
// ratio (a over b). scripts/bench.sh reads them from the median of the repetitions. A
// program whose workload check fails ends with status 1.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <unistd.h>
#include <string>
#include <vector>

#include "control/menu/menu_item.h"
#include "control/menu/menu_list.h"
#include "platform/api/heap.h"
#include "tests/support/menu_entries.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// Runs `work` and answers how long it took, in seconds.
template <typename Work>
double timed(Work&& work)
{
    const auto start = Clock::now();
    work();
    const auto end = Clock::now();
    return std::chrono::duration<double>(end - start).count();
}

// Runs the two sides alternately, each answering the seconds its timed stretch took and
// doing `batch` operations in it; sets the counters of the pair.
template <typename A, typename B>
void alternate(benchmark::State& state, const char* a_name, A&& a, const char* b_name, B&& b, int batch = 1)
{
    double a_seconds = 0;
    double b_seconds = 0;
    bool a_first = true;
    for (auto _ : state) {
        if (a_first) {
            a_seconds += a();
            b_seconds += b();
        } else {
            b_seconds += b();
            a_seconds += a();
        }
        a_first = !a_first;
    }
    const double operations = static_cast<double>(state.iterations()) * batch;
    if (operations == 0 || b_seconds == 0)
        return;
    state.counters[std::string(a_name) + "_ns"] = a_seconds / operations * 1e9;
    state.counters[std::string(b_name) + "_ns"] = b_seconds / operations * 1e9;
    state.counters["ratio"] = a_seconds / b_seconds;
}

// A list block with the entries of `items` (which end with the closing record); 0 when the
// heap refuses it.
inline win16::HGLOBAL list_block(const std::vector<tarvik::MenuItem>& items)
{
    return items.empty() ? 0 : support::make_block({ items.begin(), items.end() - 1 });
}

// The console output, counting the benchmarks that stopped with an error (a workload check
// that failed): the program then ends with status 1 instead of reporting success.
// Coloured only on a terminal: the library's console reporter colours by default, also into
// a pipe or a file.
class ErrorCountingReporter : public benchmark::ConsoleReporter {
public:
    ErrorCountingReporter()
        : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular)
    {
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            m_errors += run.error_occurred ? 1 : 0;
        ConsoleReporter::ReportRuns(runs);
    }
    int errors() const { return m_errors; }

private:
    int m_errors = 0;
};

// The main of every benchmark program, after its benchmarks are registered.
inline int run_benchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ErrorCountingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.errors() == 0 ? 0 : 1;
}

} // namespace bench
