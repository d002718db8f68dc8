#include "panchang/panchang_workers.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include <QThread>

#include "charts/ephemeris.h"

namespace kelvora {

class PanchangJob::Runner {
public:
    enum class Stage { queued, running, ended, dropped, takenBack };

    Runner(const std::function<void(PanchangContext&)>& work, const PanchangContext& context)
        : m_work(work)
        , m_request(context.request())
        , m_records(context.records())
    {
    }

    void run()
    {
        try {
            const PanchangModeScope modeScope;
            PanchangContext own(m_request, m_records);
            m_work(own);
        } catch (...) {
            error = std::current_exception();
        }
    }

    // Both under the pool's mutex; the worker and the job each hold the runner, so whichever lets
    // go last frees it and nothing signals through memory that may already be gone.
    Stage stage = Stage::queued;
    std::exception_ptr error;
    // For the one caller waiting on this part: a part's end wakes no other waiting caller.
    std::condition_variable ended;

private:
    const std::function<void(PanchangContext&)>& m_work; // the job's, which outlives every run
    PanchangRequest m_request;
    std::shared_ptr<PanchangRecords> m_records;
};

// The panchang's own threads: they never wait for the application's pool, and they keep the
// library's data files open between calculations. A part still queued can be taken back.
struct PanchangWorkerPool::State {
    std::mutex mutex;
    // For workers: a part queued, or the end. An idle worker sleeps on it rather than watch the
    // queue: watching burnt more CPU on every part handed over than it saved in waking.
    std::condition_variable wake;
    std::deque<std::shared_ptr<PanchangJob::Runner>> queue;
    // The parts whose callers wait for them and take up queued parts meanwhile: one is woken for
    // each part queued.
    std::vector<PanchangJob::Runner*> helpers;
    bool ending = false;
    std::mutex joining; // held by the one `end` that joins
    std::vector<std::thread> threads;
};

PanchangWorkerPool::PanchangWorkerPool(int threads)
    : m_state(std::make_unique<State>())
{
    for (int i = 0; i < threads; ++i) {
        m_state->threads.emplace_back([this] { serve(); });
    }
}

PanchangWorkerPool::~PanchangWorkerPool()
{
    end();
}

void PanchangWorkerPool::end()
{
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->ending = true;
        for (const auto& runner : m_state->queue) {
            runner->stage = PanchangJob::Runner::Stage::dropped;
        }
        m_state->queue.clear();
    }
    m_state->wake.notify_all();
    const std::lock_guard joining(m_state->joining);
    for (std::thread& thread : m_state->threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

bool PanchangWorkerPool::accepting() const
{
    const std::lock_guard lock(m_state->mutex);
    return !m_state->ending;
}

bool PanchangWorkerPool::start(const std::shared_ptr<PanchangJob::Runner>& runner)
{
    {
        const std::lock_guard lock(m_state->mutex);
        if (m_state->ending) {
            return false;
        }
        m_state->queue.push_back(runner);
        if (!m_state->helpers.empty()) {
            m_state->helpers.front()->ended.notify_one();
        }
    }
    m_state->wake.notify_one();
    return true;
}

PartRun PanchangWorkerPool::claim(PanchangJob::Runner& runner, bool help)
{
    using Stage = PanchangJob::Runner::Stage;
    std::unique_lock lock(m_state->mutex);
    takeOutOfQueue(runner);
    // While a worker runs the part, a caller that may help takes up the parts queued meanwhile,
    // the latest first (the workers take the earliest), rather than sleep: it would otherwise
    // idle, and the calculation's later parts are the short ones.
    while (runner.stage == Stage::running) {
        if (help && !m_state->queue.empty()) {
            const std::shared_ptr<PanchangJob::Runner> other = takeNext(false);
            lock.unlock();
            runTaken(*other);
            lock.lock();
            continue;
        }
        if (help) {
            m_state->helpers.push_back(&runner);
        }
        runner.ended.wait(lock);
        if (help) {
            std::erase(m_state->helpers, &runner);
        }
    }
    switch (runner.stage) {
    case Stage::ended:
        return PartRun::onWorker;
    case Stage::dropped:
        return PartRun::hereAfterWorkersEnded;
    default:
        return PartRun::here;
    }
}

bool PanchangWorkerPool::takeOutOfQueue(PanchangJob::Runner& runner)
{
    if (runner.stage != PanchangJob::Runner::Stage::queued) {
        return false;
    }
    const auto queued = std::find_if(
        m_state->queue.begin(), m_state->queue.end(), [&runner](const auto& entry) { return entry.get() == &runner; });
    m_state->queue.erase(queued);
    runner.stage = PanchangJob::Runner::Stage::takenBack;
    return true;
}

bool PanchangWorkerPool::takeBack(PanchangJob::Runner& runner)
{
    const std::lock_guard lock(m_state->mutex);
    return takeOutOfQueue(runner);
}

void PanchangWorkerPool::serve()
{
    for (;;) {
        std::shared_ptr<PanchangJob::Runner> runner;
        {
            std::unique_lock lock(m_state->mutex);
            m_state->wake.wait(lock, [this] { return m_state->ending || !m_state->queue.empty(); });
            if (m_state->queue.empty()) {
                return;
            }
            runner = takeNext(true);
        }
        runTaken(*runner);
    }
}

std::shared_ptr<PanchangJob::Runner> PanchangWorkerPool::takeNext(bool earliest)
{
    std::shared_ptr<PanchangJob::Runner> runner;
    if (earliest) {
        runner = std::move(m_state->queue.front());
        m_state->queue.pop_front();
    } else {
        runner = std::move(m_state->queue.back());
        m_state->queue.pop_back();
    }
    runner->stage = PanchangJob::Runner::Stage::running;
    return runner;
}

void PanchangWorkerPool::runTaken(PanchangJob::Runner& runner)
{
    runner.run();
    {
        const std::lock_guard lock(m_state->mutex);
        runner.stage = PanchangJob::Runner::Stage::ended;
    }
    runner.ended.notify_one();
}

namespace {

// A day's parts are many short searches: past six threads the day ends no sooner, while every
// further thread that takes a part up runs it with the library's caches and its own cold,
// costing a quarter more CPU at fifteen.
constexpr int kMaxProcessWorkers = 6;

struct ProcessWorkers {
    std::mutex mutex;
    std::shared_ptr<PanchangWorkerPool> pool; // made by the first part
    bool ended = false;
};

ProcessWorkers& processWorkers()
{
    // Never destroyed: a thread still calculating while the process exits finds the workers ended
    // rather than gone.
    static ProcessWorkers* const workers = new ProcessWorkers;
    return *workers;
}

thread_local int t_partsHere = 0; // live `PanchangPartsHere` scopes of the thread

std::shared_ptr<PanchangWorkerPool> processPool()
{
    if (ephemerisOverridden() || t_partsHere > 0) {
        return nullptr;
    }
    ProcessWorkers& workers = processWorkers();
    const std::lock_guard lock(workers.mutex);
    if (!workers.ended && !workers.pool) {
        workers.pool
            = std::make_shared<PanchangWorkerPool>(std::clamp(QThread::idealThreadCount(), 2, kMaxProcessWorkers));
    }
    return workers.pool;
}

} // namespace

PanchangPartsHere::PanchangPartsHere()
{
    ++t_partsHere;
}

PanchangPartsHere::~PanchangPartsHere()
{
    --t_partsHere;
}

bool panchangWorkersAvailable()
{
    if (ephemerisOverridden() || t_partsHere > 0) {
        return false;
    }
    ProcessWorkers& workers = processWorkers();
    const std::lock_guard lock(workers.mutex);
    return !workers.ended;
}

void endPanchangWorkers()
{
    ProcessWorkers& workers = processWorkers();
    std::shared_ptr<PanchangWorkerPool> pool;
    {
        const std::lock_guard lock(workers.mutex);
        workers.ended = true;
        pool = std::move(workers.pool);
    }
    if (pool) {
        pool->end();
    }
}

PanchangJob::PanchangJob(const PanchangContext& context, std::function<void(PanchangContext&)> work)
    : PanchangJob(processPool(), context, std::move(work))
{
}

PanchangJob::PanchangJob(std::shared_ptr<PanchangWorkerPool> pool, const PanchangContext& context,
    std::function<void(PanchangContext&)> work)
    : m_pool(std::move(pool))
    , m_work(std::move(work))
{
    if (m_pool) {
        m_runner = std::make_shared<Runner>(m_work, context);
        if (!m_pool->start(m_runner)) {
            m_runner.reset();
        }
    }
}

PanchangJob::~PanchangJob()
{
    if (m_runner) {
        m_pool->claim(*m_runner, false);
    }
}

PartRun PanchangJob::finish(PanchangContext& context)
{
    // A part no worker has taken up yet is run here rather than waited for: a part may start parts
    // of its own, and waiting on queued work from a worker could leave every worker waiting.
    if (m_ranHere) {
        m_ranHere = false;
        if (m_hereError) {
            std::rethrow_exception(std::exchange(m_hereError, nullptr));
        }
        return PartRun::here;
    }
    const PartRun run = m_runner ? m_pool->claim(*m_runner, !ephemerisOverridden()) : PartRun::here;
    const std::shared_ptr<Runner> runner = std::exchange(m_runner, nullptr);
    if (run != PartRun::onWorker) {
        m_work(context);
        return run;
    }
    if (runner->error) {
        std::rethrow_exception(runner->error);
    }
    return run;
}

bool PanchangJob::runHereIfQueued(PanchangContext& context)
{
    if (m_ranHere) {
        return true;
    }
    if (!m_runner || !m_pool->takeBack(*m_runner)) {
        return false;
    }
    m_runner.reset();
    m_ranHere = true;
    try {
        m_work(context);
    } catch (...) {
        m_hereError = std::current_exception();
    }
    return true;
}

} // namespace kelvora
