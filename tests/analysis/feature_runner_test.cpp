/*
 * Checks the helpers that bracket work the user starts: a guard that refuses a second action of a
 * kind while one runs, a wrapper that first asks whether the screen is still there, and two
 * counters of work in progress. The guard and the busy count put their state back even when the
 * work throws; otherwise a kind would stay blocked or the count would stay raised.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "analysis/feature_runner.h"

namespace kelvora {
namespace {

TEST(FeatureGuard, OneActionOfAKindAtATime)
{
    FeatureActionGuard guard;
    // Both start at the opposite of the expected value, so an inner call that never happened fails
    // the test.
    bool innerSameKind = true;
    bool innerOtherKind = false;
    const bool result = guard.runOncePerKind(FeatureKind::newChart, [&] {
        innerSameKind = guard.runOncePerKind(FeatureKind::newChart, [] { return true; });
        innerOtherKind = guard.runOncePerKind(FeatureKind::exportPrint, [] { return true; });
        return true;
    });
    EXPECT_TRUE(result);
    EXPECT_FALSE(innerSameKind);
    EXPECT_TRUE(innerOtherKind);
    EXPECT_FALSE(guard.isRunning(FeatureKind::newChart));
    // The kind is free here, so this false is the action's own answer. A caller cannot tell it
    // from a refusal.
    EXPECT_FALSE(guard.runOncePerKind(FeatureKind::newChart, [] { return false; }));
}

TEST(FeatureGuard, AThrowingActionClearsItsKindAndRethrows)
{
    FeatureActionGuard guard;
    EXPECT_THROW(guard.runOncePerKind(FeatureKind::modifyChart, []() -> bool { throw std::runtime_error("boom"); }),
        std::runtime_error);
    EXPECT_FALSE(guard.isRunning(FeatureKind::modifyChart));
    EXPECT_TRUE(guard.runOncePerKind(FeatureKind::modifyChart, [] { return true; }));
}

TEST(FeatureAction, AGoneScreenSkipsTheAction)
{
    int runs = 0;
    const auto action = [&] {
        ++runs;
        return true;
    };
    EXPECT_FALSE(runFeatureAction([] { return false; }, FeatureKind::matchmaking, action));
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(runFeatureAction([] { return true; }, FeatureKind::matchmaking, action));
    EXPECT_EQ(runs, 1);
}

TEST(BusyCount, OverlappingAndFailingTasksLowerTheCount)
{
    BusyCount count;
    std::vector<int> told;
    QObject::connect(&count, &BusyCount::countChanged, [&](int value) { told.push_back(value); });
    count.runWithBusyCount([&] {
        count.runWithBusyCount([&] { EXPECT_EQ(count.count(), 2); });
        EXPECT_TRUE(count.busy());
    });
    EXPECT_FALSE(count.busy());
    // The outer task raises to 1, the inner to 2, and each then lowers by one as it ends.
    EXPECT_EQ(told, (std::vector<int> {1, 2, 1, 0}));

    told.clear();
    EXPECT_THROW(count.runWithBusyCount([] { throw std::runtime_error("picker failed"); }), std::runtime_error);
    EXPECT_EQ(count.count(), 0);
    EXPECT_EQ(told, (std::vector<int> {1, 0}));

    told.clear();
    // The second callback decides whether the final change is announced: the count still falls to
    // 0, but listeners hear only the 1.
    count.runWithBusyCount([] {}, [] { return false; }); // the panel went away meanwhile
    EXPECT_EQ(told, (std::vector<int> {1}));
    EXPECT_EQ(count.count(), 0);
}

} // namespace
} // namespace kelvora

namespace kelvora {
namespace {

TEST(ProgressHold, TheCloserLowersTheCountOnce)
{
    ProgressService service;
    int notified = 0;
    QObject::connect(&service, &ProgressService::changed, [&] { ++notified; });
    ProgressHold first = beginProgressHold(service);
    {
        ProgressHold second = beginProgressHold(service);
        EXPECT_EQ(service.holdCount(), 2);
    }
    EXPECT_EQ(service.holdCount(), 1);
    first.close();
    first.close();
    EXPECT_EQ(service.holdCount(), 0);
    // Two raises and two drops make four signals; the repeated close adds none.
    EXPECT_EQ(notified, 4);
}

} // namespace
} // namespace kelvora
