/*
 * Drives a real ChartToolbar inside a plain window and checks where its buttons, More menu and
 * popups land, and when they go away. The fixture's show() builds and places the toolbar from a
 * list of entries, and the openers made by eight() log their key in `opened` and hand a label of
 * fixed size to the host. Popups are found again by object name under the window, so a check that
 * one is gone comes after deferred deletions have been delivered. The tests then step through
 * width limits, entry order, popup geometry, closing, hiding during a nested action, and the
 * delayed opening from the More menu.
 */
#include <memory>
#include <stdexcept>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "common/view/tool_panel_host.h"
#include "documents/view/chart_toolbar.h"
#include "tools_ui/view/date_time_text_field.h"

using namespace kelvora;

namespace {

// The order matters, because tests address entries by index: 2 is rulingPlanets, 3 vimsottariDasa,
// 4 timebar and 6 chartingType. With a primary count of 2, the first two keys are the primary
// entries when no order is set.
const char* const kKeys[] = {"varshphalYear", "rotateOn", "rulingPlanets", "vimsottariDasa", "timebar",
    "defaultLocation", "chartingType", "changeLanguage"};

// A window holding a toolbar at its top right, as the application bar holds it.
class ChartToolbarTest : public ::testing::Test {
protected:
    void SetUp() override { window = std::make_unique<QWidget>(); }

    // The toolbar is a child of the window, so the window deletes it unless a test does so first.
    // Entries go in before adjustSize() and the size is settled before move(), since the position
    // is worked out from the toolbar's width: for a window of 1000 and a rightGap of 40 its right
    // edge lands at 960.
    ChartToolbar& show(int width, std::vector<ToolbarEntry> entries)
    {
        window->resize(width, 600);
        toolbar = new ChartToolbar(window.get());
        toolbar->setEntries(std::move(entries), 2);
        toolbar->show();
        toolbar->adjustSize();
        toolbar->move(width - toolbar->width() - rightGap, 10);
        window->show();
        // EXPECT is used because a fatal ASSERT needs a function returning void, and this one
        // returns the toolbar. Geometry is mapped to the screen later, so the window has to be
        // exposed first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *toolbar;
    }
    std::vector<ToolbarEntry> eight()
    {
        std::vector<ToolbarEntry> out;
        for (const char* key : kKeys) {
            ToolbarEntry entry;
            entry.key = QString::fromLatin1(key);
            entry.icon = QStringLiteral("schedule");
            entry.label = entry.key;
            // The key is copied into the closure, as `entry` is moved away and ends with the loop
            // pass. The captured fixture pointer means the entries can be opened only while the
            // fixture lives.
            entry.panel = [this, key = entry.key](ToolPanelHost& host) {
                opened << key;
                auto* content = new QLabel(key);
                // The fixed size makes the popup's width predictable for the geometry test.
                content->setFixedSize(200, 80);
                host.setContent(content);
            };
            out.push_back(std::move(entry));
        }
        return out;
    }
    QStringList buttonKeys() const
    {
        QStringList keys;
        for (QToolButton* button : toolbar->buttons()) {
            // Drops the first five characters of the object name, which leaves the entry's key.
            keys << button->objectName().mid(5);
        }
        return keys;
    }
    // Gives null when no such panel exists. A panel waiting for deleteLater() is still a child and
    // is still found, so call dropDeleted() before expecting null.
    QWidget* card(const QString& key) const { return window->findChild<QWidget*>(QStringLiteral("toolPanel_") + key); }
    // The test body does not run inside an event loop of its own, so objects given to
    // deleteLater() are destroyed here by hand. The null receiver means the events of every object
    // are delivered.
    static void dropDeleted() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<QWidget> window;
    // Turns null when a test deletes the toolbar or the window takes it along, so no dangling
    // pointer stays behind.
    QPointer<ChartToolbar> toolbar;
    int rightGap = 40;
    QStringList opened;
};

TEST_F(ChartToolbarTest, ANarrowWindowShowsThePrimaryEntriesAndTheRestInTheMoreMenu)
{
    // 699 is one below the width at which the whole set fits, so this and the resize to 700
    // further down pin both sides of the limit.
    ChartToolbar& bar = show(699, eight());
    EXPECT_EQ(buttonKeys(), (QStringList {QStringLiteral("varshphalYear"), QStringLiteral("rotateOn")}));
    ASSERT_TRUE(bar.moreButton());
    EXPECT_EQ(bar.moreButton()->toolTip(), QStringLiteral("More"));
    bar.moreButton()->click();
    ASSERT_TRUE(bar.overflowMenu());
    QStringList listed;
    for (QAction* action : bar.overflowMenu()->actions()) {
        listed << action->text();
    }
    EXPECT_EQ(listed,
        (QStringList {QStringLiteral("rulingPlanets"), QStringLiteral("vimsottariDasa"), QStringLiteral("timebar"),
            QStringLiteral("defaultLocation"), QStringLiteral("chartingType"), QStringLiteral("changeLanguage")}));
    // The menu hangs at the window's top right.
    const QRect menu = bar.overflowMenu()->geometry();
    // The menu is a window of its own with screen coordinates, so the window's points are mapped
    // to the screen before comparing. Its top lies 80 below the window's top.
    EXPECT_EQ(menu.top(), window->mapToGlobal(QPoint(0, 80)).y());
    // x plus width is the first column past the menu. QRect::right() would be one less and give a
    // gap of 9 instead of 8.
    EXPECT_EQ(window->mapToGlobal(QPoint(699, 0)).x() - (menu.x() + menu.width()), 8);
    bar.overflowMenu()->close();

    // Widening the window to 700 shows every entry and no more button.
    window->resize(700, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.buttons().size(), 8);
    EXPECT_EQ(bar.moreButton(), nullptr);
}

TEST_F(ChartToolbarTest, EntrySetsFollowVisibilityAndOrder)
{
    std::vector<ToolbarEntry> entries = eight();
    for (ToolbarEntry& entry : entries) {
        entry.visible = entry.key == QLatin1String("timebar") || entry.key == QLatin1String("changeLanguage");
    }
    // Two visible entries fit the primary count of 2, so even at 500 nothing is left over for a
    // More button.
    ChartToolbar& bar = show(500, entries);
    EXPECT_EQ(buttonKeys(), (QStringList {QStringLiteral("timebar"), QStringLiteral("changeLanguage")}));
    EXPECT_EQ(bar.moreButton(), nullptr);

    // A smaller order comes first among the primary entries; the overflow keeps the list order.
    entries = eight();
    entries[6].order = 1; // chartingType
    entries[3].order = 5; // vimsottariDasa
    // The results are indexes into the list passed in. Order 1 puts index 6 before index 3 with
    // order 5, and these two use up the primary count; the other six stay in list order.
    EXPECT_EQ(primaryToolbarEntries(entries, 2), (std::vector<int> {6, 3}));
    EXPECT_EQ(overflowToolbarEntries(entries, 2), (std::vector<int> {0, 1, 2, 4, 5, 7}));
}

TEST_F(ChartToolbarTest, ThePopupHangsUnderItsButtonAndKeepsEightFromTheRightEdge)
{
    for (const int gap : {40, 4}) {
        SCOPED_TRACE(gap);
        // Set before show(), which reads it when placing the toolbar.
        rightGap = gap;
        ChartToolbar& bar = show(1000, eight());
        QToolButton* button = bar.buttons().back();
        button->click();
        QWidget* panel = card(QStringLiteral("changeLanguage"));
        ASSERT_TRUE(panel);
        ASSERT_TRUE(panel->isVisible());
        const QRect at(button->mapTo(window.get(), QPoint(0, 0)), button->size());
        const QRect shown(panel->mapTo(window.get(), QPoint(0, 0)), panel->size());
        // QRect::bottom() is the last row inside the button, so adding 1 gives the first row below
        // it and 4 more is the gap.
        EXPECT_EQ(shown.top(), at.bottom() + 1 + 4);
        const int panelGap = window->width() - (shown.x() + shown.width());
        // The panel lines up with the button's right edge unless that is closer than 8 to the
        // window's edge. A button ending 40 from the edge gives 40, one ending 4 from it gives
        // max(8, 4) = 8.
        EXPECT_EQ(panelGap, std::max(8, window->width() - (at.x() + at.width())));
        // The content sits inside the panel scope, 10 from the card's edges.
        EXPECT_TRUE(findToolbarPanelScope(panel->findChild<QLabel*>()));
        EXPECT_EQ(shown.width(), 200 + 2 * 10);
        // The next round builds a new toolbar in the same window, and a panel left over from this
        // one would be found under the same name.
        delete toolbar;
        dropDeleted();
    }
}

TEST_F(ChartToolbarTest, OnePopupAtATimeClosedOutsideByItsOwnActionOrWithTheToolbar)
{
    ChartToolbar& bar = show(1000, eight());
    bar.openEntry(QStringLiteral("timebar"));
    QPointer<QWidget> first = card(QStringLiteral("timebar"));
    ASSERT_TRUE(first);
    bar.openEntry(QStringLiteral("defaultLocation"));
    dropDeleted();
    EXPECT_TRUE(first.isNull());
    ASSERT_TRUE(card(QStringLiteral("defaultLocation")));

    // A press beside the panel, on the layer over the window, closes it.
    QTest::mouseClick(
        window->findChild<QWidget*>(QStringLiteral("toolPanelLayer")), Qt::LeftButton, {}, QPoint(20, 500));
    dropDeleted();
    EXPECT_EQ(card(QStringLiteral("defaultLocation")), nullptr);
    EXPECT_FALSE(bar.popupShown());

    // The panel's own close action.
    bar.openEntry(QStringLiteral("timebar"));
    ASSERT_TRUE(bar.openPanel());
    bar.openPanel()->closePanel();
    dropDeleted();
    EXPECT_EQ(card(QStringLiteral("timebar")), nullptr);

    // An opener that shows a window of its own leaves no empty popup behind.
    std::vector<ToolbarEntry> entries = eight();
    // This opener never calls setContent(), so the toolbar has to notice that the panel stayed
    // empty and remove it.
    entries[2].panel = [](ToolPanelHost&) {};
    bar.setEntries(entries, 2);
    bar.openEntry(QStringLiteral("rulingPlanets"));
    dropDeleted();
    EXPECT_EQ(card(QStringLiteral("rulingPlanets")), nullptr);

    bar.openEntry(QStringLiteral("timebar"));
    QPointer<QWidget> last = card(QStringLiteral("timebar"));
    delete toolbar;
    // Checked without dropDeleted(), so the popup must be destroyed together with the toolbar and
    // not merely be scheduled for deletion.
    EXPECT_TRUE(last.isNull());
}

TEST_F(ChartToolbarTest, APickerFromAPopupFieldHidesThePopupUntilTheLastNestedActionEnds)
{
    std::vector<ToolbarEntry> entries = eight();
    QPointer<DateTimeTextField> field;
    std::vector<bool> shownWhileOpen;
    DateTimeFieldEnvironment environment;
    // Runs inside field->pick(), while the toolbar holds the popup hidden. The three values pushed
    // are taken before, during and after the nested action, and all must be false.
    environment.pickers.pickTime = [&](QWidget*, ClockTime) -> std::optional<ClockTime> {
        shownWhileOpen.push_back(toolbar->popupShown());
        // A second hidden action inside the first: the popup stays hidden after it.
        findToolbarPanelScope(field)->runWithPanelHidden([&] { shownWhileOpen.push_back(toolbar->popupShown()); });
        shownWhileOpen.push_back(toolbar->popupShown());
        // The nested action has ended and the outer one has not, so the count is back from 2 to 1.
        // The popup may return only at 0.
        EXPECT_EQ(toolbar->hiddenCount(), 1);
        return ClockTime {7, 5, 0};
    };
    entries[4].panel = [&](ToolPanelHost& host) {
        field = new DateTimeTextField(false, environment);
        field->setText(QStringLiteral("10:20:30"));
        host.setContent(field);
    };
    ChartToolbar& bar = show(1000, entries);
    bar.openEntry(QStringLiteral("timebar"));
    ASSERT_TRUE(field && bar.popupShown());
    field->pick();
    EXPECT_EQ(shownWhileOpen, (std::vector<bool> {false, false, false}));
    EXPECT_TRUE(bar.popupShown());
    EXPECT_EQ(bar.hiddenCount(), 0);
    // The picked 7:05 replaces hour and minute while the seconds typed before stay: 10:20:30
    // becomes 07:05:30.
    EXPECT_EQ(field->text(), QStringLiteral("07:05:30"));

    // A failing action still shows the popup again and reaches the caller.
    EXPECT_THROW(bar.runWithPanelHidden([] { throw std::runtime_error("picker failed"); }), std::runtime_error);
    EXPECT_TRUE(bar.popupShown());
    EXPECT_EQ(bar.hiddenCount(), 0);
}

TEST_F(ChartToolbarTest, AMoreMenuChoiceOpensItsSheetAfterTheDelayWhileTheToolbarLasts)
{
    ChartToolbar& bar = show(600, eight());
    bar.showToolOverflowMenu();
    ASSERT_TRUE(bar.overflowMenu());
    // The overflow starts at entry 2, so action 2 is entry 4, the timebar.
    QAction* timebar = bar.overflowMenu()->actions().at(2);
    ASSERT_EQ(timebar->text(), QStringLiteral("timebar"));
    timebar->trigger();
    EXPECT_EQ(card(QStringLiteral("timebar")), nullptr); // not before the delay
    // Waiting runs the event loop, which the delayed opening needs in order to happen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return card(QStringLiteral("timebar")) != nullptr; }));
    QWidget* sheet = card(QStringLiteral("timebar"));
    // A sheet along the bottom edge, the window's width.
    EXPECT_EQ(sheet->geometry().bottom(), window->height() - 1);
    EXPECT_EQ(sheet->width(), window->width());
    bar.openPanel()->closePanel();
    dropDeleted();

    // A choice made just before the toolbar goes opens nothing.
    bar.showToolOverflowMenu();
    bar.overflowMenu()->actions().at(3)->trigger();
    delete toolbar;
    // Twice the delay, so an opening still pending would have run by the time of the checks.
    QTest::qWait(2 * ChartToolbar::kMoreDelayMs);
    EXPECT_EQ(card(QStringLiteral("vimsottariDasa")), nullptr);
    // The log holds just the first choice, which shows that the second one's opener was not called
    // at all.
    EXPECT_EQ(opened, QStringList {QStringLiteral("timebar")});
}

} // namespace
