#include "panchang/panchang_workers.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <semaphore>
#include <thread>

#include <QThread>

#include "charts/ephemeris.h"

namespace kelvora {

class PanchangJob::Runner {
public:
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
            m_error = std::current_exception();
        }
        m_done.release();
    }

    void waitUntilDone() { m_done.acquire(); }
    std::exception_ptr error() const { return m_error; }

private:
    const std::function<void(PanchangContext&)>& m_work;
    PanchangRequest m_request;
    std::shared_ptr<PanchangRecords> m_records;
    std::binary_semaphore m_done {0};
    std::exception_ptr m_error;
};

namespace {

// The panchang's own threads: they never wait for the application's pool, and they keep the
// library's data files open between calculations. A part still queued can be taken back.
class WorkerPool {
public:
    static WorkerPool& instance()
    {
        static WorkerPool pool(std::max(2, QThread::idealThreadCount()));
        return pool;
    }

    void start(PanchangJob::Runner* runner)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_queue.push_back(runner);
        }
        m_wake.notify_one();
    }

    bool tryTake(PanchangJob::Runner* runner)
    {
        const std::lock_guard lock(m_mutex);
        const auto queued = std::find(m_queue.begin(), m_queue.end(), runner);
        if (queued == m_queue.end()) {
            return false;
        }
        m_queue.erase(queued);
        return true;
    }

    ~WorkerPool()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads) {
            thread.join();
        }
    }

private:
    explicit WorkerPool(int threads)
    {
        for (int i = 0; i < threads; ++i) {
            m_threads.emplace_back([this] { serve(); });
        }
    }

    void serve()
    {
        for (;;) {
            PanchangJob::Runner* runner = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
                if (m_queue.empty()) {
                    return;
                }
                runner = m_queue.front();
                m_queue.pop_front();
            }
            runner->run();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<PanchangJob::Runner*> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace

bool panchangWorkersAvailable()
{
    return !ephemerisOverridden();
}

PanchangJob::PanchangJob(const PanchangContext& context, std::function<void(PanchangContext&)> work)
    : m_work(std::move(work))
{
    if (panchangWorkersAvailable()) {
        m_runner = std::make_unique<Runner>(m_work, context);
        WorkerPool::instance().start(m_runner.get());
    }
}

PanchangJob::~PanchangJob()
{
    if (m_runner && !WorkerPool::instance().tryTake(m_runner.get())) {
        m_runner->waitUntilDone();
    }
}

void PanchangJob::finish(PanchangContext& context)
{
    // A part no worker has taken up yet is run here rather than waited for: a part may start parts
    // of its own, and waiting on queued work from a worker could leave every worker waiting.
    if (!m_runner || WorkerPool::instance().tryTake(m_runner.get())) {
        m_runner.reset();
        m_work(context);
        return;
    }
    m_runner->waitUntilDone();
    const std::exception_ptr error = m_runner->error();
    m_runner.reset();
    if (error) {
        std::rethrow_exception(error);
    }
}

} // namespace kelvora
