/*
 * Operates the Panchang screen through its own widgets, with clicks, typed keys and resizing, and
 * checks the texts, tabs and card positions that follow. SetUp makes only the runner, so a test
 * calls open() before it touches the screen. Each computation then ends through the event loop,
 * which the wait helpers keep running. The last test needs no widgets and checks the width
 * functions alone.
 */
#include <atomic>
#include <mutex>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "dialogs/view/city_search_field.h"
#include "panchang/panchang_rows.h"
#include "panchang_ui/panchang_inputs.h"
#include "panchang_ui/view/panchang_screen.h"
#include "panchang_ui/view/panchang_tab_view.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"
#include "support/test_support.h"
#include "support/view/panchang_screen_fixture.h"
#include "tools_ui/view/date_time_text_field.h"

namespace kelvora {
namespace {

using namespace std::chrono_literals;

Place placeIn(const QString& name, double latitude, double longitude, const QString& zone)
{
    Place place;
    place.city.id = 7;
    place.city.name = name;
    place.city.latitude = latitude;
    place.city.longitude = longitude;
    place.city.timeZoneId = zone;
    place.state.name = QStringLiteral("Madhya Pradesh");
    place.country.name = QStringLiteral("India");
    return place;
}

Place ujjain()
{
    return test::ujjainPlace();
}

// The screen at 25/03/2024 over a runner that computes the real panchang and records each request.
struct Screen : ::testing::Test {
    // The screen is declared last and so destroyed first, before the runner and settings whose
    // addresses open() hands to it.
    AppSettings settings;
    std::mutex mutex;
    std::vector<PanchangRequest> requests;
    std::unique_ptr<DailyPanchangRunner> runner;
    std::unique_ptr<PanchangScreen> screen;

    void SetUp() override
    {
        runner = std::make_unique<DailyPanchangRunner>(
            [this](const PanchangRequest& request, const AnnualRolesCache& roles) {
                {
                    // The lock covers only the recording, so requestCount() does not have to wait
                    // for a whole computation. Recording first also means that a request whose
                    // computation throws is counted.
                    const std::lock_guard lock(mutex);
                    requests.push_back(request);
                }
                return computeDailyPanchangNow(request, roles);
            });
    }

    // Without a city the screen opens with no place chosen and computes nothing until asked. The
    // environment gets plain pointers to the settings and the runner, which stay owned by the
    // fixture.
    void open(std::optional<Place> city)
    {
        PanchangScreenEnvironment environment;
        environment.settings = &settings;
        environment.defaultCity = std::move(city);
        environment.now = [] { return LocalDateTime {std::chrono::year {2024} / 3 / 25, 7, 15, 0, 0}; };
        environment.runner = runner.get();
        // Answers with Chennai whatever text is searched for, and with a future that is already
        // finished.
        environment.search = [](const QString&) {
            return QtFuture::makeReadyFuture(
                QList<Place> {placeIn(QStringLiteral("Chennai"), 13.08, 80.27, QStringLiteral("Asia/Kolkata"))});
        };
        screen = std::make_unique<PanchangScreen>(std::move(environment));
        screen->resize(1200, 800);
        screen->show();
    }

    std::size_t requestCount()
    {
        const std::lock_guard lock(mutex);
        return requests.size();
    }

    // Does not wait, so call it after a wait helper, and only once a request has been recorded.
    PanchangRequest lastRequest()
    {
        const std::lock_guard lock(mutex);
        return requests.back();
    }

    // Waits for the end of a computation whether it succeeded or failed, and says nothing about a
    // day being shown.
    void waitWhileBusy()
    {
        ASSERT_TRUE(test::processEventsUntil([this] { return !screen->inputs().busy; }));
    }

    // Once a day is shown, only the busy flag makes this wait, so the new computation must already
    // have been started by then.
    void waitForDay()
    {
        ASSERT_TRUE(test::processEventsUntil([this] { return screen->day() && !screen->inputs().busy; }));
    }
};

TEST_F(Screen, OpensAtTheDefaultCityAndComputesItsDayWithSevenTabs)
{
    open(ujjain());
    // The three fields are filled as the screen opens, before the day has been computed.
    EXPECT_EQ(screen->dateField()->text(), QStringLiteral("25/03/2024"));
    EXPECT_EQ(screen->placeField()->text(), QStringLiteral("Ujjain"));
    EXPECT_EQ(screen->utcField()->text(), QStringLiteral("+05:30"));
    waitForDay();
    EXPECT_EQ(requestCount(), 1u);
    EXPECT_EQ(lastRequest().timeZoneName, QStringLiteral("Asia/Kolkata"));
    EXPECT_TRUE(lastRequest().sunriseDay);
    EXPECT_EQ(screen->inputs().placeLabel, QStringLiteral("Ujjain"));
    EXPECT_TRUE(screen->errorLine()->isHidden());
    EXPECT_TRUE(screen->progressBar()->isHidden());
    for (const QString& action : {QStringLiteral("preview"), QStringLiteral("print"), QStringLiteral("pdf")}) {
        EXPECT_TRUE(screen->outputButton(action)->isEnabled());
    }

    PanchangTabView* tabs = screen->tabView();
    ASSERT_EQ(tabs->count(), 7);
    EXPECT_EQ(tabs->tabText(3), translate(QStringLiteral("muhurataTab"))); // the periods tab's rows
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Calendars"));
    // The daily tab shows the day's tithi: the full moon of 25 March 2024.
    bool purnima = false;
    // Looks through the value labels of the whole first tab, so the check does not depend on the
    // order of the cards.
    for (auto* value : tabs->widget(0)->findChildren<QWidget*>(QStringLiteral("panchangCardValue"))) {
        purnima = purnima || value->property("text").toString().contains(QStringLiteral("Purnima"));
    }
    EXPECT_TRUE(purnima);
}

TEST_F(Screen, WithoutADefaultCityNothingIsComputedAndEnterAsksForAPlace)
{
    open(std::nullopt);
    // Gives a computation queued during opening the chance to start before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(requestCount(), 0u);
    EXPECT_TRUE(screen->errorLine()->isHidden());
    EXPECT_EQ(screen->tabView()->count(), 0);
    // Return in the date field asks for a calculation. With no place it fails at once, so there is
    // nothing to wait for.
    QTest::keyClick(screen->dateField(), Qt::Key_Return);
    EXPECT_FALSE(screen->errorLine()->isHidden());
    EXPECT_EQ(screen->errorLine()->text(), QStringLiteral("Select a place"));
    EXPECT_FALSE(screen->outputButton(QStringLiteral("preview"))->isEnabled());
    EXPECT_EQ(requestCount(), 0u);
}

TEST_F(Screen, EachInputWidgetReachesTheInputs)
{
    open(ujjain());
    waitForDay();
    // Leaves the first tab so that the check after the day step can tell a kept selection from a
    // reset one.
    screen->tabView()->setCurrentIndex(1);

    QTest::mouseClick(screen->nextDayButton(), Qt::LeftButton);
    EXPECT_EQ(screen->dateField()->text(), QStringLiteral("26/03/2024"));
    waitForDay();
    EXPECT_EQ(requestCount(), 2u);
    EXPECT_EQ(screen->tabView()->currentIndex(), 1); // Calendars stays selected on the next day

    QTest::keyClicks(screen->placeField(), QStringLiteral("Che"), Qt::NoModifier);
    // Suggestions arrive through the event loop, not within the key clicks.
    ASSERT_TRUE(test::processEventsUntil([this] { return !screen->placeField()->suggestions().isEmpty(); }));
    screen->placeField()->choose(screen->placeField()->suggestions().first());
    EXPECT_EQ(screen->inputs().selectedPlace->city.name, QStringLiteral("Chennai"));
    waitForDay();
    EXPECT_EQ(lastRequest().latitude, 13.08);
    EXPECT_EQ(screen->inputs().placeLabel, QStringLiteral("Chennai"));

    // Selecting the text first makes the typed offset replace it. The value equals that of
    // Asia/Kolkata, so it is the typing itself, not a different value, that marks the offset as
    // edited.
    screen->utcField()->selectAll();
    QTest::keyClicks(screen->utcField(), QStringLiteral("+05:30"));
    EXPECT_TRUE(screen->inputs().utcEditedManually);
    const std::size_t before = requestCount();
    QTest::keyClick(screen->utcField(), Qt::Key_Return);
    waitWhileBusy();
    // The typed offset is used with no zone: a new request, whatever the zone said.
    EXPECT_EQ(requestCount(), before + 1);
    EXPECT_EQ(lastRequest().utcOffset, 5h + 30min);
    EXPECT_FALSE(lastRequest().timeZoneName.has_value());
}

TEST_F(Screen, AnOffsetBeyondFourteenHoursShowsTheEngineFailureAndIsNotKept)
{
    open(ujjain());
    waitForDay();
    const std::shared_ptr<const DailyPanchang> shown = screen->day();
    screen->utcField()->selectAll();
    QTest::keyClicks(screen->utcField(), QStringLiteral("+15:00"));
    // The second attempt repeats the same request. Were the failure kept, the count would stay at
    // 2, where one opening and two attempts must give 3.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        QTest::keyClick(screen->utcField(), Qt::Key_Return);
        waitWhileBusy();
        EXPECT_EQ(requestCount(), 1u + attempt); // a failure is computed again
        EXPECT_FALSE(screen->errorLine()->isHidden());
        EXPECT_EQ(screen->errorLine()->text(), QStringLiteral("Invalid Panchang location or UTC offset"));
        // Compares the pointers: it must be the very same day object, not an equal one computed
        // anew.
        EXPECT_EQ(screen->day(), shown); // the last good day stays shown
    }
}

// Finds a card by its rowKey property at any depth below the tab, and gives null when there is
// none, so callers check the result before using it.
QWidget* cardOf(QWidget* tab, const QString& key)
{
    for (QWidget* card : tab->findChildren<QWidget*>(QStringLiteral("panchangCard"))) {
        if (card->property("rowKey").toString() == key) {
            return card;
        }
    }
    return nullptr;
}

TEST_F(Screen, TheDailyElementsStandInColumnsFrom850AndTheIntervalsToo)
{
    open(ujjain());
    waitForDay();
    PanchangTabView* tabs = screen->tabView();
    struct Case {
        int width;
        bool sideBySide;
    };
    // These are screen widths. The tab is granted its own width within the screen, so the test
    // also checks on which side of 850 that width falls.
    for (const Case c : {Case {1000, true}, Case {800, false}}) {
        SCOPED_TRACE(c.width);
        screen->resize(c.width, 900);
        // Visits both tabs after each resize so that each is laid out at the new width, as a page
        // that is not shown may still have its old geometry.
        for (int index : {0, 4}) {
            tabs->setCurrentIndex(index);
            QCoreApplication::processEvents();
        }
        tabs->setCurrentIndex(0);
        QCoreApplication::processEvents();
        auto* daily = tabs->widget(0)->findChild<PanchangRowTab*>();
        ASSERT_NE(daily, nullptr);
        EXPECT_EQ(daily->laidOutWidth() >= 850, c.sideBySide) << daily->laidOutWidth();
        QWidget* tithi = cardOf(daily, QStringLiteral("tithi"));
        QWidget* yoga = cardOf(daily, QStringLiteral("yoga"));
        ASSERT_TRUE(tithi && yoga);
        // Cards in neighbouring columns start at the same height, while in a single column one
        // stands below the other.
        EXPECT_EQ(tithi->y() == yoga->y(), c.sideBySide);
        // The element card's header column: 96 below an inner width of 400, else 120.
        auto* header = tithi->findChild<QWidget*>(QStringLiteral("panchangElementHeader"));
        EXPECT_EQ(header->maximumWidth(), panchangElementHeaderWidth(tithi->width() - 24));
        // The lagna and the panchaka columns of the intervals tab.
        const auto titles = tabs->widget(4)->findChildren<QLabel*>(QStringLiteral("panchangSectionTitle"));
        // Must stop the test on a wrong count, because both titles are indexed next.
        ASSERT_EQ(titles.size(), 2);
        EXPECT_EQ(titles[0]->y() == titles[1]->y(), c.sideBySide);
    }
}

TEST(PanchangRowTabWidths, ColumnsAndCardWidthsFollowTheGrantedWidth)
{
    struct Case {
        int width;
        int columns;
        int sunriseCards;
        int rituCards;
    };
    // Each threshold is tried just below and exactly on it: 849 gives one column and 850 two, 1399
    // still two and 1400 three. At 1400 the number of cards per line also depends on the section.
    const Case cases[] = {{849, 1, 1, 1}, {850, 2, 2, 2}, {1399, 2, 2, 2}, {1400, 3, 5, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(panchangColumnCount(c.width), c.columns);
        EXPECT_EQ(panchangCardsPerLine(QStringLiteral("sectionSunriseMoonrise"), QStringLiteral("sunrise"), c.width),
            c.sunriseCards);
        EXPECT_EQ(
            panchangCardsPerLine(QStringLiteral("sectionRituAyana"), QStringLiteral("gola"), c.width), c.rituCards);
    }
    // Five cards share 1400 less 72, that is 1328, and integer division gives 265 each.
    EXPECT_EQ(panchangCardWidth(5, 1400), (1400 - 72) / 5);
    EXPECT_EQ(panchangElementHeaderWidth(399), 96);
    EXPECT_EQ(panchangElementHeaderWidth(400), 120);
}

} // namespace
} // namespace kelvora
