#include <atomic>
#include <mutex>
#include <numeric>
#include <set>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "charts/ephemeris.h"
#include "common/errors.h"
#include "panchang/daily_panchang.h"
#include "panchang/panchang_workers.h"
#include "panchang_request_fixture.h"
#include "support/counting_ephemeris.h"
#include "support/test_support.h"

using namespace kelvora;
using namespace std::chrono_literals;

namespace {

PanchangRequest dayAt(Moment moment, double latitude, double longitude, Microseconds offset)
{
    return panchangRequestAt(moment, latitude, longitude, offset, true);
}

} // namespace

// Parts start parts of their own, far more than there are workers, and every one ends: a part
// still queued when its result is wanted runs on the thread that wants it.
TEST(PanchangWorkers, NestedPartsAllEndAndGiveTheirResultsInOrder)
{
    PanchangContext context(dayAt(momentOfUtc(2024, 3, 15), 23.18, 75.79, 5h + 30min));
    std::vector<int> outer(64);
    std::iota(outer.begin(), outer.end(), 0);
    std::mutex threadsMutex;
    std::set<std::thread::id> threads;
    const std::function<int(PanchangContext&, const int&)> sumOfParts = [&](PanchangContext& c, const int& n) {
        {
            const std::lock_guard lock(threadsMutex);
            threads.insert(std::this_thread::get_id());
        }
        const std::vector<int> inner {n, n, n, n};
        const std::function<int(PanchangContext&, const int&)> same = [](PanchangContext&, const int& m) {
            std::this_thread::sleep_for(100us);
            return m;
        };
        const auto parts = onPanchangWorkers(c, inner, same);
        return std::accumulate(parts.begin(), parts.end(), 0);
    };
    const auto sums = onPanchangWorkers(context, outer, sumOfParts);
    ASSERT_EQ(sums.size(), outer.size());
    for (int n = 0; n < 64; ++n) {
        EXPECT_EQ(sums[static_cast<std::size_t>(n)], 4 * n);
    }
    EXPECT_GT(threads.size(), 1u);
}

// A failed part's error reaches the caller with its type and text, and the parts after it still end
// before the call returns.
TEST(PanchangWorkers, AFailedPartThrowsItsErrorAtTheCaller)
{
    PanchangContext context(dayAt(momentOfUtc(2024, 3, 15), 23.18, 75.79, 5h + 30min));
    std::atomic<int> ended = 0;
    const std::vector<int> keys {0, 1, 2, 3, 4, 5};
    const std::function<int(PanchangContext&, const int&)> work = [&](PanchangContext&, const int& n) {
        std::this_thread::sleep_for(1ms);
        ++ended;
        if (n == 2) {
            throw StateError(QStringLiteral("Panchang boundary not found: tithi"));
        }
        return n;
    };
    try {
        onPanchangWorkers(context, keys, work);
        FAIL() << "no error";
    } catch (const StateError& error) {
        EXPECT_EQ(error.message(), "Panchang boundary not found: tithi");
    }
    // Nothing is left running: the counter no longer moves.
    const int seen = ended.load();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ended.load(), seen);
}

// Work done ahead of need fails quietly: the part gives none and the others their results.
TEST(PanchangWorkers, APartDoneAheadThatFailsGivesNone)
{
    PanchangContext context(dayAt(momentOfUtc(2024, 3, 15), 23.18, 75.79, 5h + 30min));
    const std::vector<int> keys {0, 1, 2};
    const std::function<int(PanchangContext&, const int&)> work = [](PanchangContext&, const int& n) {
        if (n == 1) {
            throw StateError(QStringLiteral("Panchang boundary not found: tithi"));
        }
        return 10 * n;
    };
    EXPECT_EQ(aheadOnPanchangWorkers(context, keys, work), (std::vector<std::optional<int>> {0, std::nullopt, 20}));
}

// A test ephemeris serves its own thread only: while one is installed, every part runs on the
// calling thread, on the caller's context.
TEST(PanchangWorkers, UnderATestEphemerisPartsRunOnTheCallingThread)
{
    PanchangContext context(dayAt(momentOfUtc(2024, 3, 15), 23.18, 75.79, 5h + 30min));
    CountingEphemeris counting;
    const EphemerisOverride use(counting);
    EXPECT_FALSE(panchangWorkersAvailable());
    const std::vector<int> keys {0, 1, 2};
    const std::function<std::thread::id(PanchangContext&, const int&)> where = [&](PanchangContext& c, const int&) {
        EXPECT_EQ(&c, &context);
        return std::this_thread::get_id();
    };
    for (const std::thread::id id : onPanchangWorkers(context, keys, where)) {
        EXPECT_EQ(id, std::this_thread::get_id());
    }
}

// The day spread over workers is the day computed on one thread (a counting ephemeris keeps every
// part on the calling thread): with the eclipse on the Shravana Purnima of 2017 that moved the
// Upakarma at Ujjain, in a polar day, at New York across the change to summer time, and at
// Ujjain on the afternoon of 29 March 2025, after the new moon that began the lunar year at
// 16:28: the sunrise of that day is still in the year before.
TEST(PanchangWorkers, TheDayOnWorkersEqualsTheDayOnOneThread)
{
    std::vector<PanchangRequest> days = {
        dayAt(momentOfUtc(2017, 8, 10, 6), 23.18, 75.79, 5h + 30min),
        dayAt(momentOfUtc(2024, 6, 20, 12), 69.65, 18.96, 2h),
        dayAt(momentOfUtc(2025, 3, 29, 11, 30), 23.18, 75.79, 5h + 30min),
        dayAt(momentOfUtc(2024, 3, 10, 15), 40.71, -74.01, -5h),
    };
    days.back().timeZoneName = QStringLiteral("America/New_York");
    for (const PanchangRequest& request : days) {
        SCOPED_TRACE(isoUtcText(request.moment).toStdString());
        PanchangContext spread(request);
        const DailyPanchang onWorkers = dailyPanchangTransitions(spread);
        if (request.moment == momentOfUtc(2017, 8, 10, 6)) {
            const auto moved
                = std::find_if(onWorkers.annualRoles.upakarma.begin(), onWorkers.annualRoles.upakarma.end(),
                    [](const auto& dated) { return findKeyed(dated.entry.details, "obsVisibleEclipse") != nullptr; });
            EXPECT_NE(moved, onWorkers.annualRoles.upakarma.end());
        }
        if (request.moment == momentOfUtc(2025, 3, 29, 11, 30)) {
            EXPECT_EQ(onWorkers.annualRoles.year, 2024);
            EXPECT_EQ(onWorkers.calendar.amantaMonth.monthIndex, 11);
        }
        CountingEphemeris counting;
        const EphemerisOverride use(counting);
        PanchangContext alone(request);
        EXPECT_EQ(dailyPanchangTransitions(alone), onWorkers);
    }
}

// While parts are held on their thread, each one runs there on the caller's own context, and
// nothing counts workers as available; the workers come back when the scope ends.
TEST(PanchangWorkers, PartsHeldOnTheirThreadRunThereOnTheCallersContext)
{
    PanchangContext context(dayAt(momentOfUtc(2024, 3, 15), 23.18, 75.79, 5h + 30min));
    const std::vector<int> keys {0, 1, 2, 3};
    const std::function<std::thread::id(PanchangContext&, const int&)> where = [&](PanchangContext& c, const int&) {
        EXPECT_EQ(&c, &context);
        return std::this_thread::get_id();
    };
    {
        const PanchangPartsHere here;
        EXPECT_FALSE(panchangWorkersAvailable());
        for (const std::thread::id id : onPanchangWorkers(context, keys, where)) {
            EXPECT_EQ(id, std::this_thread::get_id());
        }
    }
    EXPECT_TRUE(panchangWorkersAvailable());
}

// The days of a run, each after the first reckoned on the calling thread alone, equal the same
// days each computed cold and spread over workers: across the start of the lunar year 2024 at
// Ujjain (its new year's roles found within the run) and across the change to summer time at
// New York.
TEST(PanchangWorkers, TheDaysOfARunEqualTheSameDaysComputedAlone)
{
    struct Run {
        PanchangRequest first;
        int days;
    };
    std::vector<Run> runs = {
        {dayAt(momentOfUtc(2024, 4, 6, 6), 23.18, 75.79, 5h + 30min), 5},
        {dayAt(momentOfUtc(2024, 3, 8, 15), 40.71, -74.01, -5h), 4},
    };
    runs.back().first.timeZoneName = QStringLiteral("America/New_York");
    for (const Run& run : runs) {
        AnnualRolesCache annualRoles;
        const auto records = std::make_shared<PanchangRecords>();
        std::set<int> years;
        for (int day = 0; day < run.days; ++day) {
            PanchangRequest request = run.first;
            request.moment += day * 24h;
            SCOPED_TRACE(isoUtcText(request.moment).toStdString());
            PanchangContext inRun(request, records);
            const DailyPanchang ofRun = dailyPanchangTransitions(inRun, annualRoles);
            annualRoles.emplace(ofRun.annualRoles.year, ofRun.annualRoles);
            years.insert(ofRun.annualRoles.year);
            PanchangContext alone(request);
            EXPECT_EQ(ofRun, dailyPanchangTransitions(alone));
        }
        if (run.first.latitude == 23.18) {
            EXPECT_EQ(years, (std::set<int> {2023, 2024}));
        }
    }
}
