/*
 * Opens the panchang screen from the Tools menu and from the home card, then checks its daily
 * values and the picture of each tab. The tests share a small set of steps: shownScreen finds the
 * window, computed waits for a finished calculation, and showUjjainFullMoon types a fixed place
 * and date so that the results no longer depend on today. The order matters, as the values and
 * images are read only after the calculation for that input has ended.
 */
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include "analysis/application_default_place.h"
#include "dialogs/view/city_search_field.h"
#include "documents/view/all_tools_panel.h"
#include "panchang_ui/panchang_inputs.h"
#include "panchang_ui/view/panchang_screen.h"
#include "panchang_ui/view/panchang_tab_view.h"
#include "program_fixture.h"
#include "support/view/golden_image.h"
#include "tools_ui/view/date_time_text_field.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

PanchangScreen* shownScreen()
{
    PanchangScreen* screen = nullptr;
    EXPECT_TRUE(waitFor([&] { return (screen = visibleTopLevel<PanchangScreen>()) != nullptr; }, 5000));
    return screen;
}

// Needs both a day and an idle screen, so a day still held during a new calculation does not
// count. It cannot tell which date the day belongs to; after a change of input, wait for a value
// of the new day as well.
bool computed(PanchangScreen& screen)
{
    return waitFor([&] { return screen.day() && !screen.inputs().busy; });
}

// The value of the daily tab's card of `key`.
QString dailyValue(PanchangScreen& screen, const QString& key)
{
    // Looks only in the first tab, widget(0), and takes the first card whose rowKey matches.
    // Without such a card the result is an empty string, which lets callers poll it before the
    // cards exist.
    for (QWidget* card : screen.tabView()->widget(0)->findChildren<QWidget*>(QStringLiteral("panchangCard"))) {
        if (card->property("rowKey").toString() == key) {
            // The text is read as a property, so the value widget may be of any class that has
            // one.
            return card->findChild<QWidget*>(QStringLiteral("panchangCardValue"))->property("text").toString();
        }
    }
    return {};
}

// Ujjain on 25 March 2024, typed as a user would: the place from the field's list, the date and Enter.
void showUjjainFullMoon(PanchangScreen& screen)
{
    // Selecting the old text makes the typed letters replace the default city instead of adding to
    // it.
    screen.placeField()->selectAll();
    QTest::keyClicks(screen.placeField(), QStringLiteral("Ujjai"));
    // The suggestions may arrive after the typing, so the list is polled for up to 10 seconds
    // before its first entry is taken. A failed ASSERT leaves only this function, not the test
    // that called it.
    ASSERT_TRUE(waitFor([&] { return !screen.placeField()->suggestions().isEmpty(); }, 10000));
    screen.placeField()->choose(screen.placeField()->suggestions().first());
    ASSERT_TRUE(computed(screen));
    screen.dateField()->selectAll();
    // The digits are typed without separators, day first: 25, 03, 2024.
    QTest::keyClicks(screen.dateField(), QStringLiteral("25032024"));
    QTest::keyClick(screen.dateField(), Qt::Key_Return);
    // The day shown before the typing would satisfy computed at once, so the wait is first for the
    // full moon's name in the tithi card and only then for the screen to be idle.
    ASSERT_TRUE(
        waitFor([&] { return dailyValue(screen, QStringLiteral("tithi")).contains(QStringLiteral("Purnima")); }));
    ASSERT_TRUE(computed(screen));
}

} // namespace

TEST(ProgramPanchang, TheToolsMenuOpensTheScreenAtTheDefaultCityToday)
{
    const FreshHome home;
    runProgram([&](MainWindow&, MainScreen& main) {
        ASSERT_TRUE(clickToolsMenuEntry(main, QStringLiteral("panchang")));
        PanchangScreen* screen = shownScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->inputs().selectedPlace.has_value());
        EXPECT_EQ(screen->placeField()->text(), screen->inputs().selectedPlace->city.name);
        // Today is taken at the default place, not in the machine's own zone, where the date can
        // differ around midnight.
        EXPECT_EQ(screen->dateField()->text(), dateFieldText(nowAtApplicationDefaultPlace().date, false));
        ASSERT_TRUE(computed(*screen));
        EXPECT_TRUE(screen->errorLine()->isHidden());
        EXPECT_EQ(screen->tabView()->count(), 7);

        // Ujjain on 25 March 2024: the full moon, whose tithi ends at 07:00:20 UTC, 12:30 PM there.
        //   kelvora-dump panchang --date 2024-03-25 --lat 23.18 --lon 75.77 --zone Asia/Kolkata
        showUjjainFullMoon(*screen);
        const QString tithi = dailyValue(*screen, QStringLiteral("tithi"));
        EXPECT_TRUE(tithi.startsWith(QStringLiteral("Shukla Purnima"))) << tithi.toStdString();
        // 07:00:20 plus 5:30 is 12:30:20, and the card is searched for hours and minutes only.
        EXPECT_TRUE(tithi.contains(QStringLiteral("12:30 PM"))) << tithi.toStdString();
        screen->close();
    });
}

TEST(ProgramPanchang, TheHomeCardOpensTheScreen)
{
    const FreshHome home;
    runProgram([&](MainWindow&, MainScreen& main) {
        ToolCard* card = nullptr;
        for (ToolCard* candidate : main.findChildren<ToolCard*>()) {
            if (candidate->key() == QLatin1String("panchang")) {
                card = candidate;
            }
        }
        ASSERT_NE(card, nullptr);
        card->click();
        PanchangScreen* screen = shownScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(computed(*screen));
        screen->close();
    });
}

// Each tab of the day as the user sees it in a window of 1548 × 948 (the screen 1500 × 900).
TEST(ProgramPanchang, EachTabOfTheFullMoonAtUjjainAsReviewed)
{
    const FreshHome home;
    runProgram([&](MainWindow& window, MainScreen& main) {
        window.resize(1548, 948);
        ASSERT_TRUE(clickToolsMenuEntry(main, QStringLiteral("panchang")));
        PanchangScreen* screen = shownScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(computed(*screen));
        // The size is set before the images are taken, since they are compared with stored ones
        // and the layout follows the size.
        screen->resize(1500, 900);
        showUjjainFullMoon(*screen);
        PanchangTabView* tabs = screen->tabView();
        ASSERT_EQ(tabs->count(), 7);
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            const QImage image = settledImage(*screen);
            // The page's own name: "panchangRowTab_<tab key>" or "panchangPersonalTab".
            const QString page = static_cast<QScrollArea*>(tabs->widget(tab))->widget()->objectName();
            // The page's object name picks the stored image: panchangPersonalTab is compared with
            // golden/program_panchangPersonalTab.png. Renaming a page object therefore means
            // renaming its image.
            expectMatchesReviewedImage(image, QStringLiteral("golden/program_%1.png").arg(page), 400);
        }
        screen->close();
    });
}
