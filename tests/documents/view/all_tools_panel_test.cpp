/*
 * Checks the panel of tool cards in three ways: its layout at several widths, its cards against a
 * registry whose tools come and go, and its look inside the home screen against a stored image.
 * The registry is filled with fake tools that only note their key when opened, so a click can be
 * traced to its card. The panel follows the registry while it lives, so the tests add and remove
 * tools without building a new one.
 */
#include <cmath>

#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "common/platform/preferences.h"
#include "common/view/screen_registry.h"
#include "documents/recent_charts.h"
#include "documents/view/all_tools_panel.h"
#include "documents/view/home_panel.h"
#include "documents/welcome_catalog.h"
#include "support/view/golden_image.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// The order in which the panel shows its cards, whatever the order of registration. The tests also
// use its positions as card indexes.
const QStringList kToolOrder {"panchPakshi", "transits", "transitPrint", "panchang", "ayanamsaCalculator",
    "ghatiCalculator", "siderealTimeCalculator", "lunarEclipses", "solarEclipses", "localSolarEclipses",
    "risingSetting", "openMatchmaking"};

// A registry of fake tool screens that records which one opened.
struct FakeTools {
    ScreenRegistry registry;
    QStringList opened;

    void add(const QStringList& keys)
    {
        for (const QString& key : keys) {
            // The key is copied into the callback, as the loop variable is gone by the time a card
            // is clicked. The object is held by pointer, so it must stay in place while its
            // registry is used.
            registry.add(key, [this, key](QWidget*) { opened << key; });
        }
    }
};

QStringList cardKeys(const AllToolsPanel& panel)
{
    QStringList keys;
    for (const ToolCard* card : panel.cards()) {
        keys << card->key();
    }
    return keys;
}

} // namespace

TEST(AllToolsPanel, ColumnsFollowTheWidthFromTwoToSixAndCardsShareWhatIsLeft)
{
    struct Case {
        int width;
        int columns;
    };
    FakeTools tools;
    tools.add(kToolOrder);
    // The cases fit one column for each full 140 of width, held between 2 and 6: 699 gives 4, 840
    // gives 6, and 200 still gives 2.
    for (const Case& c :
        {Case {279, 2}, Case {200, 2}, Case {420, 3}, Case {699, 4}, Case {840, 6}, Case {1000, 6}, Case {2000, 6}}) {
        EXPECT_EQ(AllToolsPanel::columnsFor(c.width), c.columns) << c.width;
        // The gaps of 8 come off first and the rest is shared: at 420 with three columns, (420 -
        // 16) / 3 is about 134.67.
        const double expected = (c.width - (c.columns - 1) * 8) / static_cast<double>(c.columns);
        EXPECT_DOUBLE_EQ(AllToolsPanel::cardWidthFor(c.width), expected) << c.width;

        // The cards on screen: that width, 8 apart in both directions, at least 100 high.
        AllToolsPanel panel(tools.registry);
        panel.resize(c.width, panel.heightForWidth(c.width));
        panel.show();
        QCoreApplication::processEvents();
        // The window system may not grant the width asked for, and the positions below would then
        // mean nothing.
        ASSERT_EQ(panel.width(), c.width);
        const auto cards = panel.cards();
        ASSERT_EQ(cards.size(), kToolOrder.size());
        for (int i = 0; i < cards.size(); ++i) {
            const QRect at = cards[i]->geometry();
            // Geometry is in whole pixels while the expected width may be a fraction, hence the
            // tolerance of 1.
            EXPECT_NEAR(at.width(), expected, 1) << c.width << " card " << i;
            EXPECT_GE(at.height(), 100);
            const int column = i % c.columns;
            EXPECT_NEAR(at.left(), column * (expected + 8), 1) << c.width << " card " << i;
            if (column > 0) {
                // QRect::right() is the last pixel inside the card, so one more is taken off to
                // get the gap. The same holds for bottom() below.
                EXPECT_NEAR(at.left() - cards[i - 1]->geometry().right() - 1, 8, 1);
            }
            if (i >= c.columns) {
                EXPECT_EQ(at.top() - cards[i - c.columns]->geometry().bottom() - 1, 8);
            }
        }
        // The heading has 12 above it and 12 between it and the first row.
        EXPECT_EQ(panel.heading()->geometry().top(), 12);
        EXPECT_EQ(cards[0]->geometry().top() - panel.heading()->geometry().bottom() - 1, 12);
        // The height ends at the last card, with no margin beneath it.
        EXPECT_EQ(panel.heightForWidth(c.width), cards.back()->geometry().bottom() + 1);
    }
}

TEST(AllToolsPanel, ShowsTheRegisteredToolsInTheirOrderAndEachCardOpensItsOwn)
{
    FakeTools tools;
    // Registered out of order: the cards keep the panel's order.
    tools.add({"risingSetting", "panchang", "transits"});
    AllToolsPanel panel(tools.registry);
    panel.resize(840, 400);
    EXPECT_EQ(cardKeys(panel), (QStringList {"transits", "panchang", "risingSetting"}));
    EXPECT_EQ(panel.heading()->text(), QStringLiteral("All Tools"));

    // Three of these are already registered. The panel must still show twelve cards, not fifteen.
    tools.add(kToolOrder);
    ASSERT_EQ(cardKeys(panel), kToolOrder);
    EXPECT_EQ(panel.cards()[10]->text(), QStringLiteral("Rising/Setting"));
    EXPECT_EQ(panel.cards()[0]->text(), QStringLiteral("Panch Pakshi"));
    // A card may be titled apart from its key.
    EXPECT_EQ(panel.cards()[11]->text(), QStringLiteral("Matchmaking"));
    // Gives the panel its full height, so that the cards lie inside the window when they are
    // clicked.
    panel.resize(840, panel.heightForWidth(840));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    for (ToolCard* card : panel.cards()) {
        QTest::mouseClick(card, Qt::LeftButton);
    }
    // Lets pending events run first, in case a click opens its tool later.
    QCoreApplication::processEvents();
    EXPECT_EQ(tools.opened, kToolOrder);

    // A tool that goes away takes its card along; with none left the heading goes too.
    tools.registry.remove(QStringLiteral("transits"));
    EXPECT_EQ(panel.cards().size(), 11);
    // "transits" is removed a second time here, which must do no harm.
    for (const QString& key : kToolOrder) {
        tools.registry.remove(key);
    }
    EXPECT_TRUE(panel.cards().isEmpty());
    EXPECT_FALSE(panel.heading()->isVisible());
    EXPECT_EQ(panel.heightForWidth(840), 0);
}

TEST(AllToolsPanel, TheHomeScreenWithEveryToolMatchesItsReviewedImage)
{
    QTemporaryDir home;
    MemoryPreferences preferences;
    RecentCharts recent(preferences, home.filePath(QStringLiteral("charts")), home.path());
    recent.addRecentChart(QStringLiteral("a"), QStringLiteral("delhi"), QStringLiteral("/home/asha/charts/delhi.kvra"));
    recent.addRecentChart(
        QStringLiteral("b"), QStringLiteral("Chennai morning"), QStringLiteral("/home/asha/charts/chennai.kvra"));
    FakeTools tools;
    tools.add(kToolOrder);
    HomeActions actions;
    // The actions hold plain pointers. `tools` and `noQuotes` are declared before the screen, so
    // they are destroyed after it.
    actions.tools = &tools.registry;
    // No quote of the day: the day's quote would change the image every day.
    WelcomeCatalog noQuotes([] { return QDateTime::currentDateTime(); },
        [](const std::function<void(std::optional<QByteArray>)>& done) { done(std::nullopt); },
        [] { return QByteArray(); });
    actions.quotes = &noQuotes;
    // A fixed version text, so that a new release does not change the image.
    HomeScreen screen(recent, std::move(actions), QStringLiteral("2.4.1"));
    screen.resize(1400, 900);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    QCoreApplication::processEvents();

    // The cards sit under the start and recent columns inside the panel's scroll area.
    AllToolsPanel* panel = screen.panel()->toolsPanel();
    ASSERT_EQ(panel->cards().size(), 12);
    EXPECT_TRUE(screen.findChild<QScrollArea*>()->widget()->isAncestorOf(panel));
    const auto* recentHeading = screen.findChild<QLabel*>(QStringLiteral("recentHeading"));
    // Both points are mapped to the same panel, as y values from different parents cannot be
    // compared.
    EXPECT_GT(panel->mapTo(screen.panel(), QPoint(0, 0)).y(),
        recentHeading->mapTo(screen.panel(), QPoint(0, recentHeading->height())).y());
    // With six columns the twelve cards fill two full rows in the image.
    EXPECT_EQ(AllToolsPanel::columnsFor(panel->width()), 6);

    const QImage image = screen.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    expectMatchesReviewedImage(image, QStringLiteral("golden/home_screen_all_tools.png"), 150);
}
