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

// Whether parts started now run on workers.
bool panchangWorkersAvailable();

// One part, started on a worker when made.
class PanchangJob {
public:
    PanchangJob(const PanchangContext& context, std::function<void(PanchangContext&)> work);
    // Waits for a part that has started; one still queued is dropped.
    ~PanchangJob();
    PanchangJob(const PanchangJob&) = delete;
    PanchangJob& operator=(const PanchangJob&) = delete;

    // Waits for the part, running it here on `context` when no worker has started it, and throws
    // its failure. Once.
    void finish(PanchangContext& context);

    class Runner; // the part as a worker runs it

private:
    std::unique_ptr<Runner> m_runner;
    std::function<void(PanchangContext&)> m_work; // kept for running here
};

// A part with a result.
template <typename T> class PanchangTask {
public:
    PanchangTask(const PanchangContext& context, std::function<T(PanchangContext&)> work)
        : m_result(std::make_shared<std::optional<T>>())
        , m_job(context, [result = m_result, work = std::move(work)](PanchangContext& c) { result->emplace(work(c)); })
    {
    }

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
    for (const auto& task : tasks) {
        results.push_back(task->take(context));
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
