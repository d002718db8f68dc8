/*
 * Runs the guided tour on a complete main screen and checks when it starts, which steps it takes,
 * how it ends and what it stores. The tests wait in real time for the host's start delay, press
 * the overlay's buttons and then read the step list from the preferences. That list links one run
 * to the next: steps already in it are left out of an automatic start, while a replay shows them
 * again. The preferences belong to the fixture and outlast a screen, so a test can fill them
 * before show() or build a second screen on them.
 */
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "common/view/screen_registry.h"
#include "documents/view/document_status_bar.h"
#include "documents/view/guided_tour.h"
#include "documents/view/main_screen_fixture.h"
#include "documents/view/menu_bar.h"
#include "settings/translation_service.h"
#include "support/delhi_analysis.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// The tests both seed and read this entry, so it must be the same key the main screen's host
// writes.
const QString kProgressKey = QStringLiteral("guidedTour.v1.main");

// Adds to the main screen fixture a calculation that needs no waiting and an independent way to
// work out the expected steps.
class GuidedTourTest : public MainScreenFixture {
protected:
    MainScreen& show()
    {
        controller->load();
        MainScreenParts parts;
        parts.preferences = &preferences;
        // Calls the completion inside the call with a ready-made analysis, so an open chart is
        // complete without a background calculation.
        parts.compute = [](const std::shared_ptr<ChartRecord>&, const ChartAnalysisRefresh::Completion& done) {
            done(delhiAnalysis(), nullptr);
        };
        return showScreen(std::move(parts), 1400);
    }
    // The steps whose controls the screen shows, in the tour order.
    static QStringList shownSteps(MainScreen& s)
    {
        QStringList steps;
        // Looping over the tour order outside and the widgets inside gives the steps in tour
        // order, whatever the order of the widget tree.
        for (const QString& step : tourStepOrder()) {
            for (QWidget* child : s.findChildren<QWidget*>()) {
                if (TourTarget::stepOf(child) == step && child->isVisible() && !child->size().isEmpty()) {
                    steps << step;
                    // One shown widget is enough; without this a step with two targets would be
                    // listed twice.
                    break;
                }
            }
        }
        return steps;
    }
    // A missing entry reads as an empty list, so a test that cares about the difference must ask
    // preferences.contains().
    QStringList stored() const
    {
        const auto value = preferences.value(kProgressKey);
        return value ? value->toStringList() : QStringList {};
    }
    void openChart()
    {
        // Must be set before the call below, which takes its chart from here.
        nextNewChart = namedChart(QStringLiteral("Chennai"));
        documents->newChartDocument();
    }
};

// Covers a first run from the delayed start to Skip, then a second screen on the same preferences.
TEST_F(GuidedTourTest, StartsAfter800msWithTheShownStepsAndSkipStoresThem)
{
    MainScreen& s = show();
    TourHost* host = s.tourHost();
    ASSERT_TRUE(host);
    EXPECT_FALSE(host->running());
    // Half the delay proves that the tour waits, without coming close to the moment it starts.
    QTest::qWait(TourHost::kStartDelayMs / 2);
    EXPECT_FALSE(host->running());
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->running(); }, 2000));
    EXPECT_EQ(TourHost::active(), host);
    const QStringList expected = shownSteps(s);
    EXPECT_EQ(host->runSteps(), expected);
    // value() gives an empty string for an empty list, so a missing step fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(expected.value(0), QStringLiteral("menus"));
    EXPECT_FALSE(expected.contains(QStringLiteral("zoom"))); // no chart, no zoom bar

    TourOverlay* overlay = host->overlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->titleLabel()->text(), translate(QStringLiteral("tourTitle")));
    EXPECT_EQ(overlay->textLabel()->text(), translate(QStringLiteral("tour_menus")));
    EXPECT_EQ(overlay->skipButton()->text(), translate(QStringLiteral("tourSkip")));
    EXPECT_EQ(overlay->backButton()->text(), translate(QStringLiteral("tourBack")));
    EXPECT_EQ(overlay->nextButton()->text(), translate(QStringLiteral("tourNext")));
    QWidget* strip = s.menuBar()->strip();
    // The strip is mapped into the screen's coordinates, because its own geometry is relative to
    // its parent.
    EXPECT_TRUE(overlay->hole().contains(QRect(strip->mapTo(&s, QPoint(0, 0)), strip->size())));
    // The window around the target is dimmed with black at 0.45; the target is not.
    const QImage image = s.grab().toImage();
    // A point near the bottom centre, far from the menus at the top that the first step leaves
    // bright.
    const QPoint outside(overlay->width() / 2, overlay->height() - 60);
    const QPoint inside = overlay->hole().center();
    // Black at 0.45 leaves 55 percent of the brightness, so even a white pixel of 255 drops to
    // about 140, below the limit of 160.
    EXPECT_LT(qGray(image.pixel(outside)), 160);
    EXPECT_GT(qGray(image.pixel(inside)), qGray(image.pixel(outside)));

    QTest::mouseClick(overlay->skipButton(), Qt::LeftButton);
    EXPECT_FALSE(host->running());
    EXPECT_EQ(TourHost::active(), nullptr);
    // Skip stores all the steps of the run, though only the first was on show.
    EXPECT_EQ(stored(), expected);

    // The next start shows no tour.
    screen.reset();
    MainScreen& again = show();
    QTest::qWait(TourHost::kStartDelayMs + 300);
    EXPECT_FALSE(again.tourHost()->running());
}

TEST_F(GuidedTourTest, EscapeEndsTheTourAsSkipDoes)
{
    MainScreen& s = show();
    TourHost* host = s.tourHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->running(); }, 2000));
    // Read while the tour runs, to compare with what Escape stores.
    const QStringList expected = host->runSteps();
    QTest::keyClick(s.window(), Qt::Key_Escape);
    // Waits for the end instead of expecting it as soon as the key has been sent.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !host->running(); }, 2000));
    EXPECT_EQ(TourHost::active(), nullptr);
    EXPECT_EQ(stored(), expected);
}

TEST_F(GuidedTourTest, TheZoomStepMissedWithoutAChartRunsAloneOnceAChartIsOpen)
{
    // Every step but the zoom is stored as seen, as after a first run with no chart open.
    preferences.setValue(kProgressKey,
        QStringList {QStringLiteral("menus"), QStringLiteral("appearance"), QStringLiteral("font"),
            QStringLiteral("tools"), QStringLiteral("tabs")});
    openChart();
    MainScreen& s = show();
    ASSERT_TRUE(s.statusBar()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.tourHost()->running(); }, 2000));
    EXPECT_EQ(s.tourHost()->runSteps(), QStringList {QStringLiteral("zoom")});
    EXPECT_EQ(s.tourHost()->overlay()->textLabel()->text(), translate(QStringLiteral("tour_zoom")));
    // The last Next ends the tour as finished.
    QTest::mouseClick(s.tourHost()->overlay()->nextButton(), Qt::LeftButton);
    EXPECT_FALSE(s.tourHost()->running());
    // The new step is added behind the seeded ones.
    EXPECT_EQ(stored().last(), QStringLiteral("zoom"));
}

TEST_F(GuidedTourTest, ADialogOpenAtTheStartStopsItForGood)
{
    MainScreen& s = show();
    QDialog dialog(&s);
    dialog.setModal(true);
    dialog.show();
    // Waits past the start delay, so the timer has fired while the dialog is open.
    QTest::qWait(TourHost::kStartDelayMs + 200);
    EXPECT_FALSE(s.tourHost()->running());
    // No second attempt is pending, which is why closing the dialog changes nothing.
    EXPECT_FALSE(s.tourHost()->startTimer().isActive());
    dialog.close();
    QTest::qWait(TourHost::kStartDelayMs + 200);
    EXPECT_FALSE(s.tourHost()->running());
    // Nothing is written, so the steps do not count as seen.
    EXPECT_FALSE(preferences.contains(kProgressKey));
}

TEST_F(GuidedTourTest, ReplayShowsSeenStepsAgainAndUnknownStoredKeysStay)
{
    // All the real steps are stored, plus one key the tour does not know, seven in total.
    preferences.setValue(kProgressKey,
        QStringList {QStringLiteral("fromLaterVersion"), QStringLiteral("menus"), QStringLiteral("appearance"),
            QStringLiteral("font"), QStringLiteral("tools"), QStringLiteral("tabs"), QStringLiteral("zoom")});
    openChart();
    MainScreen& s = show();
    QTest::qWait(TourHost::kStartDelayMs + 200);
    // With nothing left unseen the automatic start does not run, so the tour found below comes
    // from the replay alone.
    ASSERT_FALSE(s.tourHost()->running());

    ScreenRegistry registry;
    installGuidedTourReplay(registry);
    ASSERT_TRUE(registry.open(QStringLiteral("tourReplay"), &s));
    ASSERT_TRUE(s.tourHost()->running());
    EXPECT_EQ(s.tourHost()->runSteps(), shownSteps(s));
    ASSERT_GE(s.tourHost()->runSteps().size(), 3); // the menus, the tabs and the zoom bar at least
    TourOverlay* overlay = s.tourHost()->overlay();
    QTest::mouseClick(overlay->nextButton(), Qt::LeftButton);
    EXPECT_EQ(overlay->step(), 1);
    // The text key is the step's name behind "tour_", so the step "zoom" reads "tour_zoom".
    EXPECT_EQ(overlay->textLabel()->text(), translate(QStringLiteral("tour_") + s.tourHost()->runSteps().at(1)));
    QTest::mouseClick(overlay->backButton(), Qt::LeftButton);
    EXPECT_EQ(overlay->step(), 0);
    EXPECT_FALSE(overlay->backButton()->isEnabled());
    // A second host cannot start while this one runs.
    QWidget other;
    // Has a separate widget and its own key, so the running tour is what keeps it from starting.
    TourHost second(QStringLiteral("screenDesign"), &other, &preferences);
    other.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(second.startGuidedTour(true));
    QTest::mouseClick(s.tourHost()->overlay()->skipButton(), Qt::LeftButton);
    EXPECT_EQ(stored().first(), QStringLiteral("fromLaterVersion"));
    // Still seven: the replayed steps are not added twice and the unknown key is kept in its
    // place.
    EXPECT_EQ(stored().size(), 7);
}

} // namespace
