// Whole runs of `kelvora-dump`, as a script or a comparison runs it: start-up, the calculation, the
// JSON on stdout (thrown away). Wall time is Google Benchmark's figure; the counter "child_cpu_ms"
// is the CPU time of a run over all its threads (user and system), "peak_mib" its largest resident
// memory. The peer rows run the fastest panchang library of npm (@ishubhamx/panchangam-js) for the
// same days by `node`, installed by `npm ci` into a temporary folder on first use; without node
// or npm they are skipped with a message.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

double milliseconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) * 1e-3;
}

struct ChildRun {
    double cpuMilliseconds = 0;
    double peakMebibytes = 0;
};

// Runs a program (looked up on PATH) with its output thrown away; none when it did not start or
// did not end with status 0.
std::optional<ChildRun> runChild(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        return std::nullopt;
    }
    int status = 0;
    rusage usage {};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) { }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return ChildRun {
        milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

void measureRuns(benchmark::State& state, const std::vector<std::string>& arguments)
{
    double cpu = 0;
    double peak = 0;
    for (auto _ : state) {
        const std::optional<ChildRun> run = runChild(arguments);
        if (!run) {
            state.SkipWithError((arguments.front() + " failed").c_str());
            return;
        }
        cpu += run->cpuMilliseconds;
        peak = std::max(peak, run->peakMebibytes);
    }
    state.counters["child_cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["peak_mib"] = peak;
}

void BM_DumpChartProcess(benchmark::State& state)
{
    measureRuns(
        state, {KELVORA_DUMP, "chart", KELVORA_DUMP_FIXTURES "/delhi.kvra", "--transit", "2025-01-01T06:30:00Z"});
}
BENCHMARK(BM_DumpChartProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The panchang of 1, 30 and 365 days at Ujjain from 2024-03-15.
void BM_DumpPanchangProcess(benchmark::State& state)
{
    measureRuns(state,
        {KELVORA_DUMP, "panchang", "--date", "2024-03-15", "--lat", "23.1765", "--lon", "75.7885", "--zone",
            "Asia/Kolkata", "--days", std::to_string(state.range(0))});
}
BENCHMARK(BM_DumpPanchangProcess)->Arg(1)->Arg(30)->Arg(365)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer's folder: its script and locked package installed once per process; removed at exit.
class PeerFolder {
public:
    PeerFolder()
    {
        if (std::system("command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1") != 0) {
            m_problem = "node or npm is not installed: the peer row is skipped";
            return;
        }
        char pattern[] = "/tmp/kelvora-peer-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            m_problem = "no temporary folder for the peer";
            return;
        }
        m_folder = pattern;
        for (const char* file : {"package.json", "package-lock.json", "peer.js"}) {
            std::filesystem::copy_file(std::filesystem::path(KELVORA_PANCHANG_PEER) / file, m_folder / file);
        }
        const std::string install
            = "cd '" + m_folder.string() + "' && npm ci --ignore-scripts --no-audit --no-fund --silent";
        if (std::system(install.c_str()) != 0) {
            m_problem = "npm ci of the peer failed";
        }
    }
    ~PeerFolder()
    {
        if (!m_folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
    }
    PeerFolder(const PeerFolder&) = delete;
    PeerFolder& operator=(const PeerFolder&) = delete;

    const std::string& problem() const { return m_problem; }
    std::string script() const { return (m_folder / "peer.js").string(); }

private:
    std::filesystem::path m_folder;
    std::string m_problem;
};

void BM_PeerPanchangProcess(benchmark::State& state)
{
    static const PeerFolder peer;
    if (!peer.problem().empty()) {
        state.SkipWithError(peer.problem().c_str());
        return;
    }
    measureRuns(state, {"node", peer.script(), std::to_string(state.range(0))});
}
BENCHMARK(BM_PeerPanchangProcess)->Arg(1)->Arg(30)->Arg(365)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
