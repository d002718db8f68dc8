#include "panchang/panchang_workers.h"

#include <algorithm>
#include <exception>
#include <semaphore>

#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include "charts/ephemeris.h"

namespace kelvora {

namespace {

// The panchang's own threads: they never wait for the application's pool, and they keep the
// library's data files open between calculations.
QThreadPool& workerPool()
{
    static QThreadPool pool;
    static const bool prepared = [] {
        pool.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        pool.setExpiryTimeout(-1);
        return true;
    }();
    (void)prepared;
    return pool;
}

} // namespace

bool panchangWorkersAvailable()
{
    return !ephemerisOverridden();
}

class PanchangJob::Runner final : public QRunnable {
public:
    Runner(const std::function<void(PanchangContext&)>& work, const PanchangContext& context)
        : m_work(work)
        , m_request(context.request())
        , m_records(context.records())
    {
        setAutoDelete(false);
    }

    void run() override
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

PanchangJob::PanchangJob(const PanchangContext& context, std::function<void(PanchangContext&)> work)
    : m_work(std::move(work))
{
    if (panchangWorkersAvailable()) {
        m_runner = std::make_unique<Runner>(m_work, context);
        workerPool().start(m_runner.get());
    }
}

PanchangJob::~PanchangJob()
{
    if (m_runner && !workerPool().tryTake(m_runner.get())) {
        m_runner->waitUntilDone();
    }
}

void PanchangJob::finish(PanchangContext& context)
{
    // A part no worker has taken up yet is run here rather than waited for: a part may start parts
    // of its own, and waiting on queued work from a worker could leave every worker waiting.
    if (!m_runner || workerPool().tryTake(m_runner.get())) {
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
