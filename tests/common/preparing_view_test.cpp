/*
 * Checks the tracker that shows a notice while slow actions run. With a host present, a run counts
 * itself in, waits for a frame, calls the action, waits for another frame and counts itself out.
 * The notice shows while the count is above zero and no suppression is held. The frame wait is
 * replaced by a function that returns at once, so no window is needed and the order of steps can
 * be recorded.
 */
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "common/preparing_view.h"

using namespace kelvora;

namespace {

// A tracker with one host whose frame waits are recorded with the counts seen at each.
struct Tracker : ::testing::Test {
    PreparingViewTracker tracker;
    // One entry for each frame wait, holding the number of running jobs at that moment.
    std::vector<int> framesAtJobs;
    int notifications = 0;

    Tracker()
    {
        tracker.setFrameWaiter([this] { framesAtJobs.push_back(tracker.runningJobs()); });
        QObject::connect(&tracker, &PreparingViewTracker::changed, [this] { ++notifications; });
        tracker.addOverlayHost();
    }
};

} // namespace

TEST_F(Tracker, WithoutAHostTheActionJustRuns)
{
    tracker.removeOverlayHost();
    // The action itself reads the count: 0 shows that without a host the run is not even counted.
    EXPECT_EQ(tracker.run([this] { return tracker.runningJobs(); }), 0);
    EXPECT_TRUE(framesAtJobs.empty());
    EXPECT_EQ(notifications, 0);
}

TEST_F(Tracker, OverlayIsOnScreenBeforeTheActionAndUntilTheFrameAfterIt)
{
    bool shownDuringAction = false;
    const QString result = tracker.run([&] {
        shownDuringAction = tracker.overlayShown();
        EXPECT_EQ(framesAtJobs, std::vector<int> {1}); // one frame drawn before the action starts
        return QStringLiteral("done");
    });
    EXPECT_EQ(result, QStringLiteral("done"));
    EXPECT_TRUE(shownDuringAction);
    // The second wait also saw 1, so the job is counted out after the closing frame, not before
    // it. The two notices are the rise to 1 and the fall to 0.
    EXPECT_EQ(framesAtJobs, (std::vector<int> {1, 1}));
    EXPECT_EQ(tracker.runningJobs(), 0);
    EXPECT_EQ(notifications, 2);
}

TEST_F(Tracker, FailuresLeaveTheCountAsItWasAndReachTheCaller)
{
    EXPECT_THROW(tracker.run([]() -> int { throw std::runtime_error("action failed"); }), std::runtime_error);
    EXPECT_EQ(tracker.runningJobs(), 0);

    // A failing frame wait after the action counts once too.
    int frames = 0;
    tracker.setFrameWaiter([&frames] {
        // A run waits twice, so the second wait is the one after the action; the action has then
        // already run, as checked below.
        if (++frames == 2) {
            throw std::logic_error("frame failed");
        }
    });
    bool ran = false;
    EXPECT_THROW(tracker.run([&ran] { ran = true; }), std::logic_error);
    EXPECT_TRUE(ran);
    EXPECT_EQ(tracker.runningJobs(), 0);
    EXPECT_FALSE(tracker.overlayShown());
}

TEST_F(Tracker, NestedActionsKeepTheOverlayUntilTheLastEnds)
{
    std::vector<bool> shown;
    tracker.run([&] {
        // The count is 2 in here and falls back to 1 when the inner run ends, which must not take
        // the notice away from the outer one.
        tracker.run([&] { shown.push_back(tracker.overlayShown()); });
        shown.push_back(tracker.overlayShown());
        EXPECT_EQ(tracker.runningJobs(), 1);
    });
    EXPECT_EQ(shown, (std::vector<bool> {true, true}));
    EXPECT_FALSE(tracker.overlayShown());
}

TEST_F(Tracker, ASuppressionHidesTheOverlayUntilItsFirstRelease)
{
    PreparingViewSuppression held = tracker.suppressPreparingView();
    tracker.run([&] {
        // A suppression hides the notice but doesn't stop the counting, so the release can show it
        // in the middle of a run.
        EXPECT_EQ(tracker.runningJobs(), 1);
        EXPECT_FALSE(tracker.overlayShown());
        held.release();
        EXPECT_TRUE(tracker.overlayShown());
        // A second release must do nothing; counting it again would take the suppressors to -1.
        held.release();
        EXPECT_EQ(tracker.suppressors(), 0);
    });
    {
        const PreparingViewSuppression scoped = tracker.suppressPreparingView();
        EXPECT_EQ(tracker.suppressors(), 1);
    }
    EXPECT_EQ(tracker.suppressors(), 0); // a suppression dropped without release is lifted too
}

TEST_F(Tracker, TwoPreparationsUnderAHoldShowNothingAndItsReleaseShowsTheNoticeAtOnce)
{
    PreparingViewSuppression held = tracker.suppressPreparingView();
    tracker.run([&] {
        tracker.run([&] {
            EXPECT_EQ(tracker.runningJobs(), 2);
            EXPECT_FALSE(tracker.overlayShown());
            // The two runs have already sent notices of their own, so just the difference from
            // here on belongs to the release.
            const int before = notifications;
            held.release();
            EXPECT_TRUE(tracker.overlayShown());
            EXPECT_EQ(notifications, before + 1); // the overlays hear of it without waiting
            held.release();
            EXPECT_EQ(notifications, before + 1);
            EXPECT_EQ(tracker.suppressors(), 0);

            // A failing third preparation is counted down like the others.
            EXPECT_THROW(tracker.run([]() { throw std::runtime_error("failed"); }), std::runtime_error);
            // The failed run raised the count from 2 to 3 and must bring it back to 2, leaving
            // both outer runs counted.
            EXPECT_EQ(tracker.runningJobs(), 2);
        });
        EXPECT_EQ(tracker.runningJobs(), 1);
    });
    EXPECT_EQ(tracker.runningJobs(), 0);
    EXPECT_FALSE(tracker.overlayShown());
}
