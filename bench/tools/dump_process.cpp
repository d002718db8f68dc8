// A whole run of `kelvora-dump chart` on a fixture chart, as a script or a comparison runs it:
// start-up, the analysis, the JSON on stdout (thrown away). Wall time is the figure; the counter
// "child_cpu_ms" is the CPU time of the run over all its threads.
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

double milliseconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) * 1e-3;
}

void BM_DumpChartProcess(benchmark::State& state)
{
    const char* const arguments[]
        = {KELVORA_DUMP, "chart", KELVORA_DUMP_FIXTURES "/delhi.kvra", "--transit", "2025-01-01T06:30:00Z", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    double childCpu = 0;
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, KELVORA_DUMP, &actions, nullptr, const_cast<char* const*>(arguments), environ) != 0) {
            state.SkipWithError("kelvora-dump did not start");
            break;
        }
        int status = 0;
        rusage usage {};
        while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) { }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("kelvora-dump failed");
            break;
        }
        childCpu += milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    }
    posix_spawn_file_actions_destroy(&actions);
    state.counters["child_cpu_ms"] = benchmark::Counter(childCpu, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DumpChartProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
