#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "panchang/panchang_context.h"

// Parts of one panchang calculation run at once on worker threads. A context serves one thread,
// so each part gets a context of its own for the same request and records; what the records keep
// is the same whichever search found it, so a part gives what it would on the calling thread.
// While a test ephemeris serves the calling thread (it serves that thread alone) nothing is
// spread: a part runs on the caller's context when its result is taken.

namespace kelvora {

class PanchangWorkerPool;

// How a finished part ran.
enum class PartRun {
    onWorker,
    here, // on the caller's context: no workers, or none had taken it up yet
    hereAfterWorkersEnded, // still queued when its workers ended, so dropped there and run here
};

// Whether parts started now run on workers: not under a test ephemeris, nor once the process's
// workers have ended.
bool panchangWorkersAvailable();

// Ends the process's workers before it exits: parts still queued are dropped (their callers run
// them), running ones end, and the threads are joined. Parts started later run on their callers.
// Call it from no worker; a second call returns at once.
void endPanchangWorkers();

// Ends the process's workers when it goes: the application holds one for the length of its run.
class PanchangWorkersUntilExit {
public:
    PanchangWorkersUntilExit() = default;
    ~PanchangWorkersUntilExit() { endPanchangWorkers(); }
    PanchangWorkersUntilExit(const PanchangWorkersUntilExit&) = delete;
    PanchangWorkersUntilExit& operator=(const PanchangWorkersUntilExit&) = delete;
};

// While one lives, the parts that this thread starts run on this thread, on the caller's context
// when their results are taken, and `panchangWorkersAvailable` is false here: for work whose wall
// time gains less from workers than the CPU that handing it over costs.
class PanchangPartsHere {
public:
    PanchangPartsHere();
    ~PanchangPartsHere();
    PanchangPartsHere(const PanchangPartsHere&) = delete;
    PanchangPartsHere& operator=(const PanchangPartsHere&) = delete;
};

// One part, started on a worker when made.
class PanchangJob {
public:
    // On the process's workers.
    PanchangJob(const PanchangContext& context, std::function<void(PanchangContext&)> work);
    // On `pool`, which the part keeps for as long as it lives; none runs it on the caller.
    PanchangJob(std::shared_ptr<PanchangWorkerPool> pool, const PanchangContext& context,
        std::function<void(PanchangContext&)> work);
    // Waits for a part that has started; one still queued is dropped.
    ~PanchangJob();
    PanchangJob(const PanchangJob&) = delete;
    PanchangJob& operator=(const PanchangJob&) = delete;

    // Waits for the part, running it here on `context` when no worker has started it, and throws
    // its failure. Once. While a worker runs it, this thread runs the parts queued meanwhile, as a
    // worker would (not under a test ephemeris, which serves this thread alone).
    PartRun finish(PanchangContext& context);
    // Runs the part here on `context` when it is still queued, keeping its failure for `finish`:
    // a caller takes up the parts no worker has reached rather than sleep while a worker runs
    // another. True when the part has run here, now or before.
    bool runHereIfQueued(PanchangContext& context);

    class Runner; // the part as a worker runs it

private:
    std::shared_ptr<PanchangWorkerPool> m_pool;
    std::shared_ptr<Runner> m_runner; // shared with the worker that runs it
    std::function<void(PanchangContext&)> m_work; // kept for running here
    bool m_ranHere = false;
    std::exception_ptr m_hereError;
};

// Threads that run parts, with the lifetime of their owner: the process keeps one from its first
// part until `endPanchangWorkers`; a test may make its own.
class PanchangWorkerPool {
public:
    explicit PanchangWorkerPool(int threads);
    // Ends the pool.
    ~PanchangWorkerPool();
    PanchangWorkerPool(const PanchangWorkerPool&) = delete;
    PanchangWorkerPool& operator=(const PanchangWorkerPool&) = delete;

    // Takes no more parts, drops the queued ones, waits for the running ones and joins the
    // threads. From any thread but a worker of this pool; a later call waits for the same end.
    void end();
    bool accepting() const;

private:
    friend class PanchangJob;
    struct State;

    bool start(const std::shared_ptr<PanchangJob::Runner>& runner); // false once ending
    // The part back for its caller: taken from the queue (`here`), dropped at the end, or waited
    // for while a worker runs it (`onWorker`), with `help` running the parts queued meanwhile.
    PartRun claim(PanchangJob::Runner& runner, bool help);
    // The part taken from the queue when no worker has started it, else false at once.
    bool takeBack(PanchangJob::Runner& runner);
    bool takeOutOfQueue(PanchangJob::Runner& runner); // the caller holds the mutex
    // The earliest or the latest queued part, marked running; the caller holds the mutex.
    std::shared_ptr<PanchangJob::Runner> takeNext(bool earliest);
    void runTaken(PanchangJob::Runner& runner); // runs it and marks it ended
    void serve();

    std::unique_ptr<State> m_state;
};

// A part with a result.
template <typename T> class PanchangTask {
public:
    PanchangTask(const PanchangContext& context, std::function<T(PanchangContext&)> work)
        : m_result(std::make_shared<std::optional<T>>())
        , m_job(context, [result = m_result, work = std::move(work)](PanchangContext& c) { result->emplace(work(c)); })
    {
    }

    bool runHereIfQueued(PanchangContext& context) { return m_job.runHereIfQueued(context); }

    T take(PanchangContext& context)
    {
        m_job.finish(context);
        return std::move(**m_result);
    }

private:
    std::shared_ptr<std::optional<T>> m_result;
    PanchangJob m_job;
};

// `work` for each of `keys` at once; the results in the order of the keys. The first failure in
// that order is thrown, after the parts still running have ended (those not started are dropped).
template <typename Key, typename T>
std::vector<T> onPanchangWorkers(
    PanchangContext& context, const std::vector<Key>& keys, const std::function<T(PanchangContext&, const Key&)>& work)
{
    std::vector<std::unique_ptr<PanchangTask<T>>> tasks;
    tasks.reserve(keys.size());
    for (const Key& key : keys) {
        tasks.push_back(
            std::make_unique<PanchangTask<T>>(context, [&work, key](PanchangContext& c) { return work(c, key); }));
    }
    std::vector<T> results;
    results.reserve(keys.size());
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        // While a worker has this part, the parts no worker has reached are run here from the back
        // of the queue (the workers take from its front) until one a worker has.
        if (!tasks[i]->runHereIfQueued(context)) {
            for (std::size_t j = tasks.size(); j-- > i + 1 && tasks[j]->runHereIfQueued(context);) { }
        }
        results.push_back(tasks[i]->take(context));
    }
    return results;
}

// The same for work done ahead of need, to fill a calculation's caches: a part that fails gives
// none, and the calculation meets that failure itself if it comes to need the part.
template <typename Key, typename T>
std::vector<std::optional<T>> aheadOnPanchangWorkers(
    PanchangContext& context, const std::vector<Key>& keys, const std::function<T(PanchangContext&, const Key&)>& work)
{
    const std::function<std::optional<T>(PanchangContext&, const Key&)> guarded
        = [&work](PanchangContext& c, const Key& key) -> std::optional<T> {
        try {
            return work(c, key);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    return onPanchangWorkers(context, keys, guarded);
}

} // namespace kelvora
