#pragma once

#include <ctime>

#include <benchmark/benchmark.h>

namespace kelvora {

// CPU time of the whole process, every thread counted, in milliseconds. Google Benchmark's own
// CPU column counts the main thread only, which hides work spread over worker threads.
inline double processCpuMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Made just before the measured loop: when it goes, it reports the process CPU time since then,
// per iteration, as the counter "process_cpu_ms". Keep work after the loop out of its scope.
class ProcessCpuCounter {
public:
    explicit ProcessCpuCounter(benchmark::State& state)
        : m_state(state)
        , m_start(processCpuMilliseconds())
    {
    }
    ~ProcessCpuCounter()
    {
        m_state.counters["process_cpu_ms"]
            = benchmark::Counter(processCpuMilliseconds() - m_start, benchmark::Counter::kAvgIterations);
    }
    ProcessCpuCounter(const ProcessCpuCounter&) = delete;
    ProcessCpuCounter& operator=(const ProcessCpuCounter&) = delete;

private:
    benchmark::State& m_state;
    double m_start;
};

} // namespace kelvora
