#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QFuture>
#include <QObject>
#include <QString>

#include "panchang/daily_panchang.h"
#include "panchang/panchang_records.h"

// Runs the daily panchang on worker threads for the panchang screens: identical requests share one
// computation, recent results are kept, and the last refresh of a screen is the one it shows.

namespace kelvora {

// "/"-joined identity of a request after `panchangRequestWithDefaults`: its moment (microseconds
// since the epoch), UTC offset in whole seconds, zone name, sunrise-day flag, latitude, longitude
// and every setting the panchang reads.
QString panchangRequestKey(const PanchangRequest& request);

// The same without the moment and the sunrise-day flag: the requests whose lunar years' annual
// roles may serve each other.
QString annualRolesPrefix(const PanchangRequest& request);

// The computation of one request on a worker thread, with the annual roles already known there.
using DailyPanchangComputation = std::function<DailyPanchang(const PanchangRequest&, const AnnualRolesCache&)>;

// The computation itself: a context of the request, then the day's panchang, under the request's
// own sidereal mode on the calling thread (restored afterwards).
DailyPanchang computeDailyPanchangNow(const PanchangRequest& request, const AnnualRolesCache& annualRoles = {});

// Owns the results of recent requests. Use it on one thread (the user-interface thread); its
// computations run on Qt's global thread pool, each with the thread's own ephemeris state.
class DailyPanchangRunner : public QObject {
public:
    static constexpr std::size_t kMaxResults = 64;
    static constexpr std::size_t kMaxAnnualRoles = 32;

    explicit DailyPanchangRunner(
        DailyPanchangComputation computation = computeDailyPanchangNow, QObject* parent = nullptr);

    // The pending or finished computation of the request: the one already entered under its key,
    // else a new one. A failed computation leaves no entry, so the next request computes again;
    // after an insertion beyond 64 entries the oldest is dropped. The annual roles of every lunar
    // year met at the same place and settings are handed to the computation; the 32 latest are kept.
    QFuture<DailyPanchang> computeDailyPanchang(const PanchangRequest& request);

    std::size_t resultCount() const { return m_results.size(); }
    bool holdsResult(const PanchangRequest& request) const;
    std::size_t annualRolesCount() const { return m_annualRoles.size(); }

private:
    std::vector<std::pair<QString, QFuture<DailyPanchang>>>::iterator findResult(const QString& key);
    void removeResult(const QString& key);

    DailyPanchangComputation m_computation;
    std::vector<std::pair<QString, QFuture<DailyPanchang>>> m_results; // oldest first
    std::vector<std::pair<QString, AnnualRoles>> m_annualRoles; // prefix + "/" + year, oldest first
};

// The process's runner, made on first use on the user-interface thread.
DailyPanchangRunner& dailyPanchangRunner();

// What a panchang screen lets the refresh see and change.
class PanchangScreenPort {
public:
    virtual ~PanchangScreenPort() = default;

    // The screen's object: a refresh whose screen is gone applies nothing.
    virtual QObject* screenObject() = 0;
    virtual bool isReadyForDisplay() const = 0;
    virtual bool isShown() const = 0;
    // The request of the selected day at the chosen place with a copy of the settings; none without
    // a place.
    virtual std::optional<PanchangRequest> panchangRequest() const = 0;
    virtual void markWithoutPlace() = 0;
    virtual void setLoading(bool loading) = 0;
    virtual void applyPanchang(const DailyPanchang& panchang) = 0;
    virtual void applyPanchangFailure(const std::exception_ptr& failure) = 0;

    int refreshGeneration = 0;
};

// Starts the panchang of the screen's day; only the latest refresh of the screen applies its
// result (or failure) and clears the loading mark.
void refreshPanchang(PanchangScreenPort& screen, DailyPanchangRunner& runner = dailyPanchangRunner());

} // namespace kelvora
