#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>

#include "kp/transit_report.h"

namespace kelvora {

// What one build of the transit report is made from; copied to the worker whole.
struct TransitPdfRequest {
    std::vector<TransitRow> rows;
    int body = 0;
    TransitResolution resolution = TransitResolution::sign;
    Moment start;
    Moment end;
    std::chrono::seconds zoneOffset {0}; // added to every instant shown
    TransitReportHeader header;
    int pageOffset = 0; // the first page's number is this plus one
    std::optional<int> totalPages; // none: the pages of this document
};

// The report's A4 pages (36-point margins): the title, the range with its zone, the blocks of rows
// side by side, the credit line and "n / N". `cancelled` is read before each page; StateError
// "Transit report cancelled" when it answers true.
QByteArray renderTransitReportPdf(const TransitPdfRequest& request, const std::function<bool()>& cancelled = {});

// One build of the report on a thread of its own. The result settles once: the bytes, the
// build's failure as a StateError with its message only, "PDF worker exited before completion"
// when the task ends without either, or "Transit report cancelled" when cancelled first. Use it
// on the user-interface thread.
class TransitPdfWorker : public QObject {
    Q_OBJECT
public:
    // Starts the build; the task reads the check and stops between pages once it answers true.
    using Spawn = std::function<QFuture<QByteArray>(TransitPdfRequest request, std::function<bool()> cancelled)>;
    // The build of `renderTransitReportPdf` on Qt's thread pool.
    static QFuture<QByteArray> spawnOnThread(TransitPdfRequest request, std::function<bool()> cancelled);

    explicit TransitPdfWorker(Spawn spawn = {}, QObject* parent = nullptr);
    ~TransitPdfWorker() override;

    // Once per worker; a second start gives the first result.
    QFuture<QByteArray> start(TransitPdfRequest request);
    // Fails a result not settled yet with "Transit report cancelled" and stops the task; nothing
    // once settled.
    void cancel();
    bool closed() const { return m_closed; }
    QFuture<QByteArray> result() const { return m_result->future(); }

private:
    void settle(QFuture<QByteArray> finished);
    void close();

    Spawn m_spawn;
    std::shared_ptr<QPromise<QByteArray>> m_result;
    std::shared_ptr<std::atomic_bool> m_stop;
    bool m_started = false;
    bool m_closed = false;
};

} // namespace kelvora
