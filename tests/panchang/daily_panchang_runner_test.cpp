/*
 * Tests the runner that computes daily panchangs off the calling thread and the refresh that
 * brings a result to a screen. Several tests give the runner a computation of their own that
 * counts, blocks or throws, so sharing, eviction and failure show without the real calculation;
 * others run the real one to compare settings and threads. Results come back as futures, and
 * waitFor and waitUntil keep the event loop turning so that continuations can run. FakeScreen
 * records what refreshPanchang does to it.
 */
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <QCoreApplication>
#include <QSemaphore>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/moment.h"
#include "panchang/daily_panchang_runner.h"
#include "support/test_support.h"

using namespace kelvora;
using namespace std::chrono_literals;

namespace {

// Two calls with the same day give equal requests, which the sharing tests depend on; another day
// changes only the moment. 06:30 UTC is noon at the offset of 5 h 30 min.
PanchangRequest ujjainDay(int day = 1)
{
    PanchangRequest request;
    request.moment = momentOfUtc(2024, 3, day, 6, 30);
    request.latitude = 23.18;
    request.longitude = 75.79;
    request.utcOffset = 5h + 30min;
    request.sunriseDay = true;
    return request;
}

// Also local noon, 17:00 UTC at five hours behind, but with another place, offset and a named
// zone.
PanchangRequest newYorkDay()
{
    PanchangRequest request;
    request.moment = momentOfUtc(2024, 3, 1, 17);
    request.latitude = 40.71;
    request.longitude = -74.01;
    request.utcOffset = -5h;
    request.timeZoneName = QStringLiteral("America/New_York");
    request.sunriseDay = true;
    return request;
}

// A stand-in panchang that says which request it was made for.
DailyPanchang fakePanchang(const PanchangRequest& request)
{
    DailyPanchang panchang;
    panchang.moment = request.moment;
    panchang.latitude = request.latitude;
    // The runner files annual roles under this year, so the fake takes it from the moment, read at
    // offset 0. Without it the test of the annual roles could not tell the years apart.
    panchang.annualRoles.year = static_cast<int>(civilDateTimeOf(request.moment, 0).date.year());
    return panchang;
}

// Returns void because ASSERT_TRUE needs it; a timeout therefore ends only this helper, with the
// failure recorded, and the calling test goes on.
template <typename T> void waitFor(const QFuture<T>& future)
{
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // Polls instead of blocking on the future, since a blocked thread would never run the
    // continuations queued to it.
    while (!future.isFinished() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ASSERT_TRUE(future.isFinished());
    // Continuations on this thread run from the event loop after the future has finished.
    QCoreApplication::processEvents();
}

// For conditions that no future at hand stands for, such as a screen's loading flag.
void waitUntil(const std::function<bool()>& done)
{
    ASSERT_TRUE(test::processEventsUntil(done));
}

// Fixture giving each test a fresh counter and, if the process has none yet, an application object
// for its event loop.
struct Runner : ::testing::Test {
    std::unique_ptr<QCoreApplication> app;
    // Atomic because the computations raise it on worker threads while the test thread reads it.
    std::atomic<int> computations {0};

    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            // QCoreApplication keeps references to argc and argv, so they must outlive it; hence
            // static.
            static int argc = 1;
            static char name[] = "test";
            static char* argv[] = {name, nullptr};
            app = std::make_unique<QCoreApplication>(argc, argv); // continuations need an event loop
        }
    }

    // The computation captures the fixture, so a runner using it must be gone before the fixture
    // is; a runner local to the test body is.
    DailyPanchangComputation counting()
    {
        return [this](const PanchangRequest& request, const AnnualRolesCache&) {
            ++computations;
            return fakePanchang(request);
        };
    }
};

// A screen whose state the test reads.
class FakeScreen : public PanchangScreenPort {
public:
    QObject object;
    bool ready = true;
    bool shown = true;
    // An empty request means that the screen has no place to compute for.
    std::optional<PanchangRequest> request = ujjainDay();
    bool withoutPlace = false;
    bool loading = false;
    // Every delivery is kept, not just the last, so that a stale or repeated one shows in the
    // size.
    std::vector<DailyPanchang> applied;
    std::vector<QString> failures;

    QObject* screenObject() override { return &object; }
    bool isReadyForDisplay() const override { return ready; }
    bool isShown() const override { return shown; }
    std::optional<PanchangRequest> panchangRequest() const override { return request; }
    void markWithoutPlace() override { withoutPlace = true; }
    void setLoading(bool value) override { loading = value; }
    void applyPanchang(const DailyPanchang& panchang) override { applied.push_back(panchang); }
    // An exception_ptr can only be read by throwing it again. Both handlers together catch
    // whatever comes, so nothing escapes into the event loop; an error outside the KelvoraError
    // family is recorded as a question mark.
    void applyPanchangFailure(const std::exception_ptr& failure) override
    {
        try {
            std::rethrow_exception(failure);
        } catch (const KelvoraError& error) {
            failures.push_back(error.message());
        } catch (...) {
            failures.push_back(QStringLiteral("?"));
        }
    }
};

} // namespace

TEST_F(Runner, IdenticalRequestsShareOneComputation)
{
    // Declared before the runner, so it is destroyed after it and a computation still running
    // never waits on a dead semaphore.
    QSemaphore release;
    DailyPanchangRunner runner([&](const PanchangRequest& request, const AnnualRolesCache&) {
        ++computations;
        release.acquire(); // still running when the second request comes
        return fakePanchang(request);
    });
    const QFuture<DailyPanchang> first = runner.computeDailyPanchang(ujjainDay());
    const QFuture<DailyPanchang> second = runner.computeDailyPanchang(ujjainDay());
    // Two permits although one computation is expected: a second one would then finish too, and
    // the test would fail on the count instead of hanging.
    release.release(2);
    waitFor(first);
    waitFor(second);
    EXPECT_EQ(computations, 1);
    EXPECT_EQ(first.result(), second.result());
    EXPECT_EQ(first.result().moment, ujjainDay().moment);
    // A finished one is served as it is.
    waitFor(runner.computeDailyPanchang(ujjainDay()));
    EXPECT_EQ(computations, 1);
}

TEST_F(Runner, AFailureIsPassedOnAndTheNextRequestComputesAgain)
{
    DailyPanchangRunner runner([&](const PanchangRequest& request, const AnnualRolesCache&) {
        // Only the first computation throws; the retry gets through.
        if (++computations == 1) {
            throw StateError(QStringLiteral("Too many daily Panchang transitions"));
        }
        return fakePanchang(request);
    });
    const QFuture<DailyPanchang> failed = runner.computeDailyPanchang(ujjainDay());
    waitFor(failed);
    try {
        // result() throws the stored exception again, so the next line is reached only if the
        // failure was lost.
        failed.result();
        ADD_FAILURE() << "no error";
    } catch (const StateError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Too many daily Panchang transitions"));
    }
    // A failure is not held as a result, otherwise the next request would get the old error back
    // without computing.
    EXPECT_FALSE(runner.holdsResult(ujjainDay()));
    const QFuture<DailyPanchang> again = runner.computeDailyPanchang(ujjainDay());
    waitFor(again);
    EXPECT_EQ(computations, 2);
    EXPECT_EQ(again.result().moment, ujjainDay().moment);
    EXPECT_TRUE(runner.holdsResult(ujjainDay()));
}

TEST_F(Runner, SixtyFifthDistinctRequestEvictsTheOldest)
{
    DailyPanchangRunner runner(counting());
    auto requestOf = [](int n) {
        PanchangRequest request = ujjainDay();
        request.moment += n * 24h;
        return request;
    };
    for (int n = 0; n < 65; ++n) {
        // Waiting for each request before the next fixes the order of age. At n = 63 the store is
        // full with 64 results; n = 64 pushes out request 0.
        waitFor(runner.computeDailyPanchang(requestOf(n)));
        EXPECT_EQ(runner.resultCount(), std::min<std::size_t>(n + 1, 64));
    }
    EXPECT_FALSE(runner.holdsResult(requestOf(0)));
    EXPECT_TRUE(runner.holdsResult(requestOf(1)));
    EXPECT_TRUE(runner.holdsResult(requestOf(64)));
    // Asked before request 0, whose new result needs room in the full store and so pushes out
    // another. The count stays at 65 here because request 1 is still held.
    waitFor(runner.computeDailyPanchang(requestOf(1)));
    EXPECT_EQ(computations, 65);
    waitFor(runner.computeDailyPanchang(requestOf(0)));
    EXPECT_EQ(computations, 66);
}

TEST(PanchangRequestKey, EverySettingThePanchangReadsChangesTheKey)
{
    const QString base = panchangRequestKey(ujjainDay());
    // Each change is applied alone to a fresh request. The steps are tiny, one microsecond or a
    // billionth of a degree, so a key that rounds its numbers fails.
    const std::function<void(PanchangRequest&)> changes[] = {
        [](PanchangRequest& r) { r.settings.panchangAyanamsaType = AyanamsaType::raman; },
        [](PanchangRequest& r) { r.settings.calcOnDiskCenter = !r.settings.calcOnDiskCenter; },
        [](PanchangRequest& r) { r.settings.allowForRefraction = !r.settings.allowForRefraction; },
        [](PanchangRequest& r) { r.timeZoneName = QStringLiteral("Asia/Kolkata"); },
        [](PanchangRequest& r) { r.sunriseDay = false; },
        [](PanchangRequest& r) { r.moment += 1us; },
        [](PanchangRequest& r) { r.utcOffset += 1s; },
        [](PanchangRequest& r) { r.latitude += 1e-9; },
        [](PanchangRequest& r) { r.longitude -= 1e-9; },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        PanchangRequest changed = ujjainDay();
        changes[i](changed);
        EXPECT_NE(panchangRequestKey(changed), base);
    }
    // The panchang replaces the chart's ayanamsa fields with its own and computes custom as
    // Lahiri, so none of these makes a new key; nor does a setting the panchang does not read.
    const std::function<void(PanchangRequest&)> same[] = {
        [](PanchangRequest& r) { r.settings.panchangAyanamsaType = AyanamsaType::custom; },
        [](PanchangRequest& r) { r.settings.ayanDiffOffset = 0.5; },
        [](PanchangRequest& r) { r.settings.ayanamsaType = AyanamsaType::raman; },
        [](PanchangRequest& r) { r.settings.userDefinedStartAyan = 3.0; },
        [](PanchangRequest& r) { r.settings.monthFirstDate = !r.settings.monthFirstDate; },
    };
    for (std::size_t i = 0; i < std::size(same); ++i) {
        SCOPED_TRACE(i);
        PanchangRequest changed = ujjainDay();
        same[i](changed);
        EXPECT_EQ(panchangRequestKey(changed), base);
    }
}

TEST_F(Runner, CustomAyanamsaAndChartAyanamsaFieldsShareTheLahiriResult)
{
    std::atomic<int> runs = 0;
    // Wraps the real computation to count its runs, as the ayanamsa name checked below has to come
    // from the actual calculation.
    DailyPanchangRunner runner([&](const PanchangRequest& request, const AnnualRolesCache& roles) {
        ++runs;
        return computeDailyPanchangNow(request, roles);
    });
    const QFuture<DailyPanchang> lahiri = runner.computeDailyPanchang(ujjainDay());
    waitFor(lahiri);
    PanchangRequest custom = ujjainDay();
    custom.settings.panchangAyanamsaType = AyanamsaType::custom;
    PanchangRequest chartFields = ujjainDay();
    chartFields.settings.ayanamsaType = AyanamsaType::raman;
    chartFields.settings.ayanDiffOffset = 0.5;
    for (const PanchangRequest& request : {custom, chartFields}) {
        const QFuture<DailyPanchang> again = runner.computeDailyPanchang(request);
        waitFor(again);
        EXPECT_EQ(again.result().ayanamsaName, QStringLiteral("lahiri"));
    }
    // Three different requests, one run: the two later ones map to the key of the first.
    EXPECT_EQ(runs, 1);
}

TEST_F(Runner, ChangingThePanchangAyanamsaGivesANewResult)
{
    DailyPanchangRunner runner;
    const QFuture<DailyPanchang> lahiri = runner.computeDailyPanchang(ujjainDay());
    // Started before the first result is awaited, so the two computations may overlap and must not
    // mix their ayanamsas.
    PanchangRequest ramanRequest = ujjainDay();
    ramanRequest.settings.panchangAyanamsaType = AyanamsaType::raman;
    const QFuture<DailyPanchang> raman = runner.computeDailyPanchang(ramanRequest);
    waitFor(lahiri);
    waitFor(raman);
    EXPECT_EQ(lahiri.result().ayanamsaName, QStringLiteral("lahiri"));
    EXPECT_EQ(raman.result().ayanamsaName, QStringLiteral("raman"));
    // The Lahiri and Raman ayanamsas lie more than a degree apart, and the sidereal Sun shifts by
    // the same amount.
    EXPECT_GT(std::fabs(lahiri.result().sunSidereal - raman.result().sunSidereal), 1.0);
}

TEST_F(Runner, DaysOnTwoThreadsAtOnceEqualTheDaysOneAfterTheOther)
{
    // The two days differ in place and ayanamsa, so a setting leaking from one thread to the other
    // would change a result.
    PanchangRequest ramanNewYork = newYorkDay();
    ramanNewYork.settings.panchangAyanamsaType = AyanamsaType::raman;
    const DailyPanchang ujjain = computeDailyPanchangNow(ujjainDay());
    const DailyPanchang newYork = computeDailyPanchangNow(ramanNewYork);
    QSemaphore start;
    const auto together = [&start](const PanchangRequest& request) {
        // Holds both tasks at a common start, so that they overlap as much as the thread pool
        // allows.
        start.acquire();
        return computeDailyPanchangNow(request);
    };
    QFuture<DailyPanchang> a = QtConcurrent::run(together, ujjainDay());
    QFuture<DailyPanchang> b = QtConcurrent::run(together, ramanNewYork);
    start.release(2);
    EXPECT_TRUE(a.result() == ujjain);
    EXPECT_TRUE(b.result() == newYork);
}

TEST_F(Runner, RefreshAppliesOnlyTheLatestRequest)
{
    DailyPanchangRunner runner([&](const PanchangRequest& request, const AnnualRolesCache&) {
        ++computations;
        if (request.moment == ujjainDay(1).moment) {
            std::this_thread::sleep_for(200ms); // the older request finishes last
        }
        return fakePanchang(request);
    });
    FakeScreen screen;
    screen.request = ujjainDay(1);
    refreshPanchang(screen, runner);
    EXPECT_TRUE(screen.loading);
    screen.request = ujjainDay(2);
    refreshPanchang(screen, runner);
    // The same request joins the computation started by the refresh or gets its held result, so
    // this waits for the refresh without a handle to it.
    waitFor(runner.computeDailyPanchang(ujjainDay(2)));
    // The older result must have arrived too, or the test would end before it had a chance to
    // overwrite the newer one.
    waitFor(runner.computeDailyPanchang(ujjainDay(1)));
    ASSERT_EQ(screen.applied.size(), 1u);
    EXPECT_EQ(screen.applied[0].moment, ujjainDay(2).moment);
    EXPECT_FALSE(screen.loading);
    // Counts the refreshes begun; a result from an earlier generation is dropped.
    EXPECT_EQ(screen.refreshGeneration, 2);
}

TEST_F(Runner, RefreshOfAScreenNotReadyWithoutPlaceHiddenOrFailing)
{
    DailyPanchangRunner runner([&](const PanchangRequest& request, const AnnualRolesCache&) -> DailyPanchang {
        ++computations;
        if (request.latitude > 60) {
            throw ArgumentError(QStringLiteral("Invalid Panchang location or UTC offset"));
        }
        return fakePanchang(request);
    });
    FakeScreen notReady;
    notReady.ready = false;
    refreshPanchang(notReady, runner);
    // A screen that is not ready is left before the generation is raised.
    EXPECT_EQ(notReady.refreshGeneration, 0);

    FakeScreen noPlace;
    noPlace.request.reset();
    refreshPanchang(noPlace, runner);
    EXPECT_TRUE(noPlace.withoutPlace);
    EXPECT_FALSE(noPlace.loading);

    // Hidden before the refresh: a result that is ready at once is delivered within the call.
    FakeScreen hidden;
    hidden.shown = false;
    refreshPanchang(hidden, runner);
    // Equal to the hidden screen's request, so its result is certainly there when the empty list
    // is checked.
    waitFor(runner.computeDailyPanchang(ujjainDay()));
    EXPECT_TRUE(hidden.applied.empty());

    FakeScreen failing;
    // Above 60, the latitude at which this test's computation throws.
    failing.request->latitude = 70;
    refreshPanchang(failing, runner);
    waitUntil([&] { return !failing.loading; });
    EXPECT_TRUE(failing.applied.empty());
    EXPECT_EQ(failing.failures, std::vector<QString>({QStringLiteral("Invalid Panchang location or UTC offset")}));
    EXPECT_FALSE(runner.holdsResult(*failing.request));
}

TEST_F(Runner, AnnualRolesOfAYearServeLaterRequestsOfTheSamePlaceAndSettings)
{
    std::vector<std::vector<int>> seeds; // the years handed to each computation
    DailyPanchangRunner runner([&](const PanchangRequest& request, const AnnualRolesCache& known) {
        std::vector<int> years;
        for (const auto& [year, roles] : known) {
            EXPECT_EQ(roles.year, year);
            years.push_back(year);
        }
        // No lock is needed although this runs on a worker: each computation is awaited before the
        // next is requested.
        seeds.push_back(years);
        return fakePanchang(request);
    });
    const auto dayOfYear = [](int year, double latitude = 23.18) {
        PanchangRequest request = ujjainDay();
        request.moment = momentOfUtc(year, 6, 1, 6, 30);
        request.latitude = latitude;
        return request;
    };
    waitFor(runner.computeDailyPanchang(dayOfYear(2024)));
    // The moment and the sunriseDay flag make a new daily request, yet the roles of 2024 still
    // apply to it.
    PanchangRequest nextDay = dayOfYear(2024);
    nextDay.moment += 24h;
    nextDay.sunriseDay = false;
    waitFor(runner.computeDailyPanchang(nextDay));
    waitFor(runner.computeDailyPanchang(dayOfYear(2024, 40.0))); // another place
    PanchangRequest otherOffset = dayOfYear(2024);
    otherOffset.moment += 48h;
    otherOffset.settings.panchangAyanamsaType = AyanamsaType::raman; // other settings make other keys too
    waitFor(runner.computeDailyPanchang(otherOffset));
    ASSERT_EQ(seeds.size(), 4u);
    EXPECT_TRUE(seeds[0].empty());
    EXPECT_EQ(seeds[1], std::vector<int>({2024}));
    EXPECT_TRUE(seeds[2].empty());
    EXPECT_TRUE(seeds[3].empty());
    EXPECT_EQ(runner.annualRolesCount(), 3u); // the second day of 2024 found its year already there

    // 33 more years at the first place: 36 entries, the oldest 4 go (the three of 2024 and 1990).
    for (int year = 1990; year < 2023; ++year) {
        waitFor(runner.computeDailyPanchang(dayOfYear(year)));
    }
    EXPECT_EQ(runner.annualRolesCount(), 32u);
    PanchangRequest later = dayOfYear(2024);
    // Three days on, the request matches no held daily result, so the computation runs and records
    // its seeds.
    later.moment += 72h;
    waitFor(runner.computeDailyPanchang(later));
    // The roles of 2024 at this place were pushed out, which leaves 1991 to 2022, 32 years in
    // ascending order.
    EXPECT_EQ(seeds.back().size(), 32u);
    EXPECT_EQ(seeds.back().front(), 1991);
    EXPECT_EQ(seeds.back().back(), 2022);
}
