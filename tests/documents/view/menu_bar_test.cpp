/*
 * Exercises the main screen's menu bar: opening and closing of popups over time, row drawing,
 * shortcuts, tool panels, the matchmaking window and the maximize button. Popups are reached
 * either by real pointer and key events or directly through `openSubmenu`, and are identified by
 * slash-separated paths such as "a/b/c". The timing tests wait clearly short of or beyond a delay
 * instead of exactly on it. Tools are supplied through the global screen registry, so a test that
 * adds one also removes it.
 */
#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLayout>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/view/screen_registry.h"
#include "common/view/tool_panel_host.h"
#include "design/design_document_controller.h"
#include "design/layout_files.h"
#include "documents/documents_fixture.h"
#include "documents/view/design_screen.h"
#include "documents/view/main_screen.h"
#include "documents/view/main_screen_fixture.h"
#include "documents/view/menu_bar.h"
#include "support/delhi_analysis.h"
#include "support/view/golden_image.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// The key doubles as the label, so row texts can be compared without a translation.
MenuEntry leaf(const QString& key)
{
    MenuEntry entry;
    entry.key = key;
    entry.label = key;
    return entry;
}

// An empty `children` is allowed and gives an entry that counts as having nothing below it.
MenuEntry branch(const QString& key, std::vector<MenuEntry> children)
{
    MenuEntry entry = leaf(key);
    entry.children = std::move(children);
    return entry;
}

// Sends one move and returns without waiting; the caller decides how long the pointer rests.
void hover(QWidget* widget)
{
    QTest::mouseMove(widget, widget->rect().center());
}

// Whether anything is drawn in `area` of the widget: a pixel unlike its background corner.
bool inkIn(QWidget* widget, const QRect& area)
{
    // Converted to a format without alpha, so pixels compare by colour alone. The pixel at (1, 1)
    // must be bare background, and `area` has to lie within the image. Its right and bottom are
    // inclusive, as `QRect` defines them.
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = image.pixel(1, 1);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != background) {
                return true;
            }
        }
    }
    return false;
}

// Charts here always calculate successfully and inline, and the screen gets neither a session nor
// a version reader.
class MenuBarTest : public MainScreenFixture {
protected:
    MainScreen& show(int width = 1400)
    {
        controller->load();
        MainScreenParts parts;
        parts.compute = [](const std::shared_ptr<ChartRecord>&, const ChartAnalysisRefresh::Completion& done) {
            done(delhiAnalysis(), nullptr);
        };
        return showScreen(std::move(parts), width);
    }

    // Needs a screen that is already shown, and gives null when the bar has no menu with that key.
    QToolButton* menuButton(const QString& key) const
    {
        return screen->findChild<QToolButton*>(QStringLiteral("menu_") + key);
    }
};

TEST_F(MenuBarTest, OnlyTheMenuRestedOnForThirtyMillisecondsOpens)
{
    MainScreen& s = show();
    MenuBar* bar = s.menuBar();
    ASSERT_NE(menuButton(QStringLiteral("file")), nullptr);
    for (const QString& key : {QStringLiteral("file"), QStringLiteral("numerology")}) {
        // The numerology menu may be absent, in which case the pointer simply stays on File.
        if (QToolButton* button = menuButton(key)) {
            hover(button);
            QTest::qWait(5);
        }
    }
    // Ten milliseconds after coming back nothing may be open yet; the 60 that follow take the rest
    // well past the limit of 30. The passing visits of 5 milliseconds must leave no popup behind.
    hover(menuButton(QStringLiteral("file")));
    QTest::qWait(10);
    EXPECT_TRUE(bar->openPopups().isEmpty());
    QTest::qWait(60);
    ASSERT_EQ(bar->openPopups().size(), 1);
    EXPECT_EQ(bar->openPopups()[0]->path(), QStringLiteral("file"));
    const auto& file = bar->openPopups()[0]->entries();
    ASSERT_GE(file.size(), 2u);
    EXPECT_EQ(file[0].label, QStringLiteral("New Chart   Ctrl+N"));
}

// Builds a chain of three popups by hand, with each further path extending the one before and its
// popup anchored to a row of its parent.
TEST_F(MenuBarTest, ACascadeClosesSixtyMillisecondsAfterLeavingAndStaysWhileMovingIn)
{
    MainScreen& s = show();
    MenuBar* bar = s.menuBar();
    const MenuEntry root = branch("a", {branch("b", {branch("c", {leaf("d")})})});
    QToolButton* anchor = menuButton(QStringLiteral("file"));
    MenuPopup* first = bar->openSubmenu(QStringLiteral("a"), root, anchor);
    ASSERT_NE(first, nullptr);
    MenuPopup* second = bar->openSubmenu(QStringLiteral("a/b"), root.children[0], first->row(0));
    ASSERT_NE(second, nullptr);
    MenuPopup* third = bar->openSubmenu(QStringLiteral("a/b/c"), root.children[0].children[0], second->row(0));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(bar->openPopups().size(), 3);
    // A submenu overlaps its parent's row by 10 pixels and starts 10 below the row's top: for a
    // row 200 wide the offset is (190, 10), in window coordinates.
    EXPECT_EQ(second->pos(), first->row(0)->mapTo(s.window(), QPoint(first->row(0)->width() - 10, 10)));

    // Leaving the second's entry and reaching the third within 60 ms keeps the chain.
    bar->pointerLeft();
    QTest::qWait(20);
    bar->popupEntered(QStringLiteral("a/b/c"));
    // By now 100 milliseconds have passed since the pointer left, so the chain would be gone if
    // entering the third popup had not cancelled the closing.
    QTest::qWait(80);
    EXPECT_EQ(bar->openPopups().size(), 3);

    // This time nothing is entered: at 30 milliseconds the chain still stands, and at 90 all three
    // popups have closed together.
    bar->pointerLeft();
    QTest::qWait(30);
    EXPECT_EQ(bar->openPopups().size(), 3);
    QTest::qWait(60);
    EXPECT_TRUE(bar->openPopups().isEmpty());
}

TEST_F(MenuBarTest, ARowShowsItsIconOnlyWithOneAndItsArrowOnlyForEntriesBelow)
{
    MainScreen& s = show();
    MenuEntry withIcon = leaf("i");
    withIcon.icon = QStringLiteral("cloud_download");
    const MenuEntry root = branch("m", {withIcon, leaf("p"), branch("s", {leaf("x")}), branch("e", {})});
    MenuPopup* popup = s.menuBar()->openSubmenu(QStringLiteral("m"), root, menuButton(QStringLiteral("file")));
    ASSERT_NE(popup, nullptr);
    struct Case {
        int row;
        int labelLeft; // the icon at 15, 20 wide, then 5 pixels before the label
        bool arrow;
    };
    // The label starts at 40 with an icon (15 + 20 + 5) and at 15 without. The last row is a
    // branch with no children, so the arrow must depend on there being entries, not on how the
    // entry was made.
    const Case cases[] = {{0, 40, false}, {1, 15, false}, {2, 15, true}, {3, 15, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        auto* row = qobject_cast<QLabel*>(popup->row(c.row));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->contentsRect().left(), c.labelLeft);
        EXPECT_EQ(row->text(), root.children[std::size_t(c.row)].label); // the arrow is no text
        const QRect iconArea(15, 0, 20, row->height());
        if (c.labelLeft == 40) {
            EXPECT_TRUE(inkIn(row, iconArea));
        }
        // The arrow is drawn rather than written, so it is looked for as pixels in a strip 20 wide
        // that ends 15 before the right edge.
        EXPECT_EQ(inkIn(row, QRect(row->width() - 35, 0, 20, row->height())), c.arrow);
    }
    // A menu of the strip drops down: its button shows the title alone.
    QToolButton* file = menuButton(QStringLiteral("file"));
    EXPECT_TRUE(file->icon().isNull());
    // The width is the text plus 30 pixels, with the mnemonic marker not counted as a character,
    // so there is no room set aside for an arrow.
    EXPECT_EQ(file->sizeHint().width(), file->fontMetrics().size(Qt::TextShowMnemonic, file->text()).width() + 30);
}

TEST_F(MenuBarTest, ShortcutsActOnTheDocumentsAtOnceAfterStartUp)
{
    MainScreen& s = show();
    // With no document open, saving, modifying and closing must do nothing. The wait outlasts the
    // 200 millisecond delay of a save, so a request that was merely late would show up too.
    QTest::keyClick(&s, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(&s, Qt::Key_M, Qt::ControlModifier);
    QTest::keyClick(&s, Qt::Key_F4, Qt::ControlModifier);
    QTest::qWait(250);
    EXPECT_TRUE(documents->openDocuments().isEmpty());
    EXPECT_TRUE(chooser.requests.isEmpty());

    nextNewChart = namedChart(QStringLiteral("First"));
    QTest::keyClick(&s, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(documents->openDocuments().size(), 1);
    openNew(QStringLiteral("Second"));
    const auto third = openNew(QStringLiteral("Third"));
    const auto first = documents->openDocuments()[0];
    EXPECT_EQ(documents->activeChart().value(), third->chart);
    // The third tab is the last, so going forward wraps round to the first, and going back from
    // there wraps to the third.
    QTest::keyClick(&s, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(documents->activeChart().value(), first->chart);
    // Qt reports Tab with Shift held as `Key_Backtab`, so that is the key to send.
    QTest::keyClick(&s, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(documents->activeChart().value(), third->chart);

    // Without cloud sync File has no Modify entry; its keys still edit the active chart.
    QTest::keyClick(&s, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(documents->activeChart().value()->name, QStringLiteral("Edited"));

    // The save of a chart never saved asks for a file, 200 ms after the keys.
    QTest::keyClick(&s, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(chooser.requests.isEmpty());
    QTest::qWait(250);
    EXPECT_EQ(chooser.requests.size(), 1);
}

TEST_F(MenuBarTest, TheMenuKeysGoToTheBarOfTheScreenInFront)
{
    MainScreen& s = show();
    openNew(QStringLiteral("One"));
    QCoreApplication::processEvents();
    // The keys go to the window and not to a chosen widget, so the program itself decides which
    // bar receives them.
    QWindow* window = s.windowHandle();
    QTest::keyClick(window, Qt::Key_C, Qt::AltModifier);
    ASSERT_EQ(s.menuBar()->openPopups().size(), 1);
    EXPECT_EQ(s.menuBar()->openPopups()[0]->path(), QStringLiteral("chart"));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(s.menuBar()->openPopups().isEmpty());

    // The design screen's bar has a Chart menu of its own; the main screen's stays shut under it.
    DesignScreen* design = s.openDesignScreen();
    QCoreApplication::processEvents();
    auto* front = design->findChild<MenuBar*>();
    ASSERT_TRUE(front);
    const int chart = front->menuIndexOf(QStringLiteral("chart"));
    ASSERT_GE(chart, 0);
    // Turns the mnemonic letter into a key code, which relies on it being a lowercase letter: 'c'
    // is 2 past 'a', giving `Key_A + 2`, which is `Key_C`.
    QTest::keyClick(window, Qt::Key(Qt::Key_A + (front->mnemonic(chart).unicode() - 'a')), Qt::AltModifier);
    EXPECT_TRUE(s.menuBar()->openPopups().isEmpty());
    ASSERT_EQ(front->openPopups().size(), 1);
    EXPECT_EQ(front->openPopups()[0]->path(), QStringLiteral("chart"));
    QTest::keyClick(window, Qt::Key_F10);
    EXPECT_TRUE(s.menuBar()->openPopups().isEmpty());
    EXPECT_EQ(front->openPopups().size(), 1);
}

TEST_F(MenuBarTest, AToolOpensInAPopupFromASevenHundredWideWindowElseInASheet)
{
    // The registry is global, so the tool must be added before the screen is built and removed at
    // the end, or later tests would find its button.
    screenRegistry().add(QStringLiteral("changeLanguage"), [](QWidget* parent) {
        if (ToolPanelHost* host = toolPanelHostOf(parent)) {
            host->setContent(new QLabel(QStringLiteral("languages")));
        }
    });
    // The two widths lie on either side of the limit: 699 must give a sheet and 700 a popup.
    for (const int width : {699, 700}) {
        SCOPED_TRACE(width);
        MainScreen& s = show(width);
        auto* button = s.findChild<QToolButton*>(QStringLiteral("tool_changeLanguage"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(s.menuBar()->toolButtons(), QList<QToolButton*> {button});
        button->click();
        auto* panel = s.findChild<ToolPanelHost*>(QStringLiteral("toolPanel_changeLanguage"));
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->findChild<QLabel*>());
        // Mapped into the screen's coordinates, so the panel can be compared with the button and
        // the screen's edges whatever its parent is.
        const QRect shown(panel->mapTo(&s, QPoint(0, 0)), panel->size());
        if (width >= 700) {
            EXPECT_EQ(shown.top(), button->mapTo(&s, QPoint(0, button->height())).y() + 4);
            EXPECT_TRUE(findToolbarPanelScope(panel->findChild<QLabel*>()));
        } else {
            // The bottom is inclusive, so a sheet resting on the edge of a screen 800 high ends at
            // 799.
            EXPECT_EQ(shown.bottom(), s.height() - 1);
            EXPECT_EQ(shown.width(), s.width());
        }
        panel->closePanel();
        // Deferred deletions are delivered explicitly, because an ordinary `processEvents` call at
        // this level would leave the closed panel in place for the lookup below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(s.findChild<ToolPanelHost*>(), nullptr);
        screen.reset();
    }
    screenRegistry().remove(QStringLiteral("changeLanguage"));
}

// Counts how often the registered builder runs, which tells a reused window from a newly built
// one.
TEST_F(MenuBarTest, MatchmakingShowsFromTwoDocumentsAndKeepsOneWindow)
{
    int opened = 0;
    screenRegistry().add(QStringLiteral("matchmaking"), [&opened](QWidget* host) {
        ++opened;
        host->layout()->addWidget(new QLabel(QStringLiteral("match"), host));
    });
    MainScreen& s = show();
    MenuBar* bar = s.menuBar();
    openNew(QStringLiteral("One"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->matchmakingButton()->isVisible());
    openNew(QStringLiteral("Two"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(bar->matchmakingButton()->isVisible());

    bar->matchmakingButton()->click();
    // The second press must find the window already there and not run the builder again.
    bar->matchmakingButton()->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(s.findChildren<QFrame*>(QStringLiteral("matchmakingWindow")).size(), 1);

    // Closed, the next press opens a new one.
    delete bar->matchmakingWindow();
    bar->matchmakingButton()->click();
    EXPECT_EQ(opened, 2);
    EXPECT_NE(bar->matchmakingWindow(), nullptr);
    // The screen goes first, and then the builder, which holds a reference to the local `opened`
    // and must not stay registered after this test returns.
    screen.reset();
    screenRegistry().remove(QStringLiteral("matchmaking"));
}

TEST_F(MenuBarTest, TheMaximizeButtonTurnsIntoRestoreWhileTheWindowIsMaximized)
{
    MainScreen& s = show();
    QToolButton* button = s.menuBar()->maximizeButton();
    EXPECT_FALSE(button->property("restores").toBool());
    button->click();
    // The window system may apply a new window state later, so both the state and the button's
    // property are polled for up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.isMaximized(); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return button->property("restores").toBool(); }, 2000));
    button->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.isMaximized(); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !button->property("restores").toBool(); }, 2000));
}

TEST_F(MenuBarTest, TheBarWithTheFileMenuOpenLooksAsReviewed)
{
    // Set before the screen is built so that its widgets take this font; text drawn in another one
    // would not match the stored image.
    QApplication::setFont(QFont(QStringLiteral("Noto Sans")));
    MainScreen& s = show(1000);
    MenuBar* bar = s.menuBar();
    QToolButton* file = menuButton(QStringLiteral("file"));
    ASSERT_NE(file, nullptr);
    MenuPopup* popup = bar->openSubmenu(QStringLiteral("file"), bar->menus()[0], file);
    ASSERT_NE(popup, nullptr);
    // The shadow becomes the popup's graphics effect once the fade is over, so waiting for it
    // keeps a half-transparent popup out of the image.
    const bool fadedIn = QTest::qWaitFor(
        [&] { return qobject_cast<QGraphicsDropShadowEffect*>(popup->graphicsEffect()) != nullptr; }, 3000);
    EXPECT_TRUE(fadedIn); // and lifted off the window by its shadow
    const QImage image = s.grab(QRect(0, 0, s.width(), 300)).toImage().convertToFormat(QImage::Format_ARGB32);
    test::expectMatchesReviewedImage(image, QStringLiteral("golden/menu_bar_file_open.png"), 200);
}

} // namespace
