/*
 * Checks how the seen steps of a guided tour are kept in the preferences, one list per tour, and
 * how the steps to run are picked from those on screen. The storage tests use their own in-memory
 * preferences, so nothing carries over between them.
 */
#include <QVariant>

#include <gtest/gtest.h>

#include "common/platform/preferences.h"
#include "documents/tour_progress.h"

namespace kelvora {
namespace {

TEST(TourProgress, SeenStepsAreAUnionThatKeepsUnknownKeysFirst)
{
    MemoryPreferences preferences;
    TourProgress progress(preferences, QStringLiteral("main"));
    EXPECT_EQ(progress.key(), QStringLiteral("guidedTour.v1.main"));
    EXPECT_TRUE(progress.seenTourSteps().isEmpty());
    preferences.setValue(progress.key(), QStringList {QStringLiteral("oldStep"), QStringLiteral("tabs")});
    // Only "menus" is new, and it is added once although it is given twice. The stored "oldStep"
    // stays in front.
    progress.markTourStepsSeen({QStringLiteral("menus"), QStringLiteral("tabs"), QStringLiteral("menus")});
    EXPECT_EQ(preferences.value(progress.key())->toStringList(),
        (QStringList {QStringLiteral("oldStep"), QStringLiteral("tabs"), QStringLiteral("menus")}));
    // Another tour keeps its own list.
    EXPECT_TRUE(TourProgress(preferences, QStringLiteral("screenDesign")).seenTourSteps().isEmpty());
}

TEST(TourProgress, ReadsAOneStepListThatTheFileStoreGivesBackAsText)
{
    MemoryPreferences preferences;
    // A plain string must count as a list of one, or the step would be shown again.
    preferences.setValue(QStringLiteral("guidedTour.v1.main"), QStringLiteral("zoom"));
    EXPECT_EQ(TourProgress(preferences, QStringLiteral("main")).seenTourSteps(), QStringList {QStringLiteral("zoom")});
}

TEST(TourProgress, StepsRunInTheTourOrderAndSkipSeenOnesUnlessForced)
{
    const QStringList shown {
        QStringLiteral("zoom"), QStringLiteral("tabs"), QStringLiteral("menus"), QStringLiteral("font")};
    // The result follows the tour's own order, whatever the order of `shown`.
    EXPECT_EQ(tourStepsToRun(shown, {}, false),
        (QStringList {
            QStringLiteral("menus"), QStringLiteral("font"), QStringLiteral("tabs"), QStringLiteral("zoom")}));
    EXPECT_EQ(tourStepsToRun(shown, {QStringLiteral("menus"), QStringLiteral("font"), QStringLiteral("tabs")}, false),
        QStringList {QStringLiteral("zoom")});
    // Forcing ignores what was seen, but a step the tour does not know is still dropped.
    EXPECT_EQ(tourStepsToRun(shown, shown, true).size(), 4);
    EXPECT_TRUE(tourStepsToRun({QStringLiteral("unknown")}, {}, true).isEmpty());
    EXPECT_EQ(
        tourStepTextKey(QStringLiteral("screenDesign"), QStringLiteral("menus")), QStringLiteral("tour_designMenus"));
    EXPECT_EQ(tourStepTextKey(QStringLiteral("main"), QStringLiteral("menus")), QStringLiteral("tour_menus"));
}

} // namespace
} // namespace kelvora
