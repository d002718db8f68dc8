/*
 * Answers panchang requests from a list of recent futures, or starts a computation on the thread
 * pool. The worker gets copies of the request and of the annual roles already known; its result
 * returns to a continuation on the runner's own thread, which updates both lists and then
 * completes the promise that callers hold. Because the lists are used on that one thread, they
 * have no lock. `refreshPanchang` ties such a future to a screen and uses a generation number to
 * ignore answers that a later refresh has overtaken.
 */
#include "panchang/daily_panchang_runner.h"

#include <algorithm>
#include <memory>

#include <QPointer>
#include <QPromise>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

#include "charts/ephemeris.h"
#include "charts/sidereal_mode.h"
#include "panchang/panchang_context.h"
#include "settings/settings_enums.h"

namespace kelvora {

namespace {

QString numberText(double value)
{
    // Seventeen significant digits tell apart any two different doubles, so places that differ in
    // the last bit do not share a key.
    return QString::number(value, 'g', 17);
}

QString flagText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The settings the panchang reads, after its defaults: the panchang ayanamsa has become the chart
// ayanamsa (custom computed as Lahiri), so requests that compute alike share one key.
QStringList settingsTexts(const AppSettings& s)
{
    // A setting that changes the result must appear here, or two requests with different answers
    // would share one entry. Both keys use this list.
    return {enumMemberText(s.ayanamsaType), numberText(s.ayanDiffOffset), QString::number(s.userDefinedStartYear),
        QString::number(s.userDefinedStartMonth), QString::number(s.userDefinedStartDay),
        numberText(s.userDefinedStartAyan), flagText(s.calcOnDiskCenter), flagText(s.allowForRefraction)};
}

QString offsetText(const PanchangRequest& request)
{
    return QString::number(std::chrono::duration_cast<std::chrono::seconds>(request.utcOffset).count());
}

} // namespace

QString panchangRequestKey(const PanchangRequest& raw)
{
    // Defaults are filled in before the key is built, so a request that leaves a value open and
    // one that states the resulting value get the same key.
    const PanchangRequest request = panchangRequestWithDefaults(raw);
    return (QStringList {QString::number(microsecondsSinceEpoch(request.moment)), offsetText(request),
                request.timeZoneName.value_or(QString()), flagText(request.sunriseDay), numberText(request.latitude),
                numberText(request.longitude)}
        + settingsTexts(request.settings))
        .join(QLatin1Char('/'));
}

QString annualRolesPrefix(const PanchangRequest& raw)
{
    // Whatever the annual roles depend on, apart from the year, has to be part of this text; the
    // runner appends "/" and the year to it.
    const PanchangRequest request = panchangRequestWithDefaults(raw);
    return (QStringList {offsetText(request), request.timeZoneName.value_or(QString()), numberText(request.latitude),
                numberText(request.longitude)}
        + settingsTexts(request.settings))
        .join(QLatin1Char('/'));
}

DailyPanchang computeDailyPanchangNow(const PanchangRequest& request, const AnnualRolesCache& annualRoles)
{
    // `ephemeris()` hands the worker's own library state the data folder before its first call;
    // the request's sidereal mode is set here and the thread's previous one restored on every exit.
    // The lunar months looked back through are shared by every computation of the process: the
    // days of one lunar year pass through the same ones, and each is kept with its ayanamsa.
    static const auto records = std::make_shared<PanchangRecords>();
    // Built before the guard, which takes the mode from the context's request. The guard is then
    // destroyed first, so the thread's former mode is back before the context goes.
    PanchangContext context(request, records);
    const SiderealModeGuard mode(siderealModeOf(context.request().settings));
    return dailyPanchangTransitions(context, annualRoles);
}

DailyPanchangRunner::DailyPanchangRunner(DailyPanchangComputation computation, QObject* parent)
    : QObject(parent)
    , m_computation(std::move(computation))
{
}

std::vector<std::pair<QString, QFuture<DailyPanchang>>>::iterator DailyPanchangRunner::findResult(const QString& key)
{
    return std::find_if(m_results.begin(), m_results.end(), [&](const auto& entry) { return entry.first == key; });
}

bool DailyPanchangRunner::holdsResult(const PanchangRequest& request) const
{
    const QString key = panchangRequestKey(request);
    // A computation still pending counts as held.
    return std::any_of(m_results.begin(), m_results.end(), [&](const auto& entry) { return entry.first == key; });
}

void DailyPanchangRunner::removeResult(const QString& key)
{
    // The entry may have been dropped already to make room, so a missing key is no error.
    if (const auto found = findResult(key); found != m_results.end()) {
        m_results.erase(found);
    }
}

QFuture<DailyPanchang> DailyPanchangRunner::computeDailyPanchang(const PanchangRequest& request)
{
    const QString key = panchangRequestKey(request);
    if (const auto found = findResult(key); found != m_results.end()) {
        return found->second;
    }
    // The closing "/" makes the comparison end at a field boundary and leaves just the year to
    // append.
    const QString prefix = annualRolesPrefix(request) + QLatin1Char('/');
    // The worker gets its own copy of the matching roles, so it does not touch `m_annualRoles`
    // while this thread changes it.
    AnnualRolesCache seed;
    for (const auto& [rolesKey, roles] : m_annualRoles) {
        if (rolesKey.startsWith(prefix)) {
            seed.emplace(roles.year, roles);
        }
    }
    auto promise = std::make_shared<QPromise<DailyPanchang>>();
    promise->start();
    QFuture<DailyPanchang> result = promise->future();
    // Entered before the worker starts, so an equal request made meanwhile gets the same future.
    m_results.emplace_back(key, result);

    // The lambda copies what it needs and does not capture `this`, so the computation does not
    // depend on the runner still being there.
    QFuture<DailyPanchang> worker
        = QtConcurrent::run([computation = m_computation, request, seed](QPromise<DailyPanchang>& workerPromise) {
              try {
                  workerPromise.addResult(computation(request, seed));
              } catch (...) {
                  workerPromise.setException(std::current_exception());
              }
          });
    // Passing `this` as context brings the continuation to the runner's thread. It takes the
    // future rather than the value so that it also runs after a failure, where `result` throws the
    // worker's exception again.
    worker.then(this, [this, key, prefix, promise](QFuture<DailyPanchang> finished) {
        try {
            DailyPanchang panchang = finished.result();
            const QString rolesKey = prefix + QString::number(panchang.annualRoles.year);
            const auto known = std::find_if(
                m_annualRoles.begin(), m_annualRoles.end(), [&](const auto& entry) { return entry.first == rolesKey; });
            if (known != m_annualRoles.end()) {
                // A year already known is replaced in place and keeps its age in the list; it does
                // not move to the back.
                known->second = panchang.annualRoles;
            } else {
                m_annualRoles.emplace_back(rolesKey, panchang.annualRoles);
                if (m_annualRoles.size() > kMaxAnnualRoles) {
                    m_annualRoles.erase(m_annualRoles.begin());
                }
            }
            // Trimming happens when a computation succeeds, so the list may exceed the limit while
            // many are pending. Dropping an entry does not affect callers that hold its future.
            if (m_results.size() > kMaxResults) {
                m_results.erase(m_results.begin());
            }
            promise->addResult(std::move(panchang));
        } catch (...) {
            // Removed before the failure is published, so a caller that reacts by asking again
            // starts a new computation.
            removeResult(key);
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return result;
}

DailyPanchangRunner& dailyPanchangRunner()
{
    static DailyPanchangRunner runner;
    return runner;
}

void refreshPanchang(PanchangScreenPort& screen, DailyPanchangRunner& runner)
{
    if (!screen.isReadyForDisplay()) {
        return;
    }
    const std::optional<PanchangRequest> request = screen.panchangRequest();
    if (!request) {
        screen.markWithoutPlace();
        return;
    }
    // With two quick refreshes the lambdas hold 1 and 2 while the screen holds 2, so the answer to
    // the first is ignored whichever arrives first.
    const int generation = ++screen.refreshGeneration;
    screen.setLoading(true);
    const QPointer<QObject> alive = screen.screenObject();
    PanchangScreenPort* port = &screen;
    runner.computeDailyPanchang(*request).then(
        alive.data(), [alive, port, generation](QFuture<DailyPanchang> finished) {
            // The object is tested first because `port` is a plain pointer that must not be used
            // once the screen is gone.
            if (alive.isNull() || !port->isShown() || port->refreshGeneration != generation) {
                return;
            }
            port->setLoading(false);
            try {
                port->applyPanchang(finished.result());
            } catch (...) {
                port->applyPanchangFailure(std::current_exception());
            }
        });
}

} // namespace kelvora
