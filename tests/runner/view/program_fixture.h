#pragma once

#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "analysis/current_chart_analysis.h"
#include "common/method_channel.h"
#include "common/platform/preferences.h"
#include "documents/open_documents.h"
#include "documents/tour_progress.h"
#include "documents/view/document_page_view.h"
#include "documents/view/main_screen.h"
#include "documents/view/menu_bar.h"
#include "drawing/layout_engine.h"
#include "drawing/layout_node.h"
#include "objects/kp/view/kp_popups.h"
#include "objects/view/page_viewport_widget.h"
#include "runner.h"
#include "runner_fixture.h"
#include "settings/app_settings.h"
#include "settings_ui/view/quick_panels.h"
#include "shell/file_open_channel.h"
#include "shell/view/main_window.h"
#include "startup/view/startup_screen.h"
#include "support/test_support.h"

namespace kelvora::test {

template <typename Condition> bool waitFor(Condition condition, int milliseconds = 60000)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > milliseconds) {
            return false;
        }
        QTest::qWait(10);
    }
    return true;
}

// A widget as drawn once what a change posts has run: two grabs 50 ms apart alike. A busy machine
// runs the layout passes that a change posts late, and a grab taken a fixed time after it may
// still show the sizes of before. Something that keeps moving ends the wait after `timeoutMs`.
inline QImage settledImage(QWidget& widget, int timeoutMs = 10000)
{
    QImage last = widget.grab().toImage();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        QTest::qWait(50);
        QImage now = widget.grab().toImage();
        const bool same = now == last;
        last = std::move(now);
        if (same) {
            break;
        }
    }
    return last.convertToFormat(QImage::Format_ARGB32);
}

inline MainScreen* mainScreenOf(MainWindow& window)
{
    return window.findChild<MainScreen*>();
}

inline int keyedNodes(const LayoutNode& node, const QString& key)
{
    int count = node.key == key ? 1 : 0;
    for (const LayoutNode& child : node.children) {
        count += keyedNodes(child, key);
    }
    return count;
}

// Starts the real program in the current home on the offscreen platform, shows its window at a
// fixed size and hands it to `drive` once the home screen is up.
inline void runProgram(const std::function<void(MainWindow&, MainScreen&)>& drive,
    const std::function<void(PlatformServices&)>& prepare = {})
{
    int created = 0;
    RunnerOptions options;
    options.handOverToRunningInstance = false;
    options.services = [&](QWidget*) { return fakeServices(created); };
    options.runEventLoop = [&](MainWindow& window, PlatformServices& services) {
        if (prepare) {
            prepare(services);
        }
        window.show();
        window.setWindowState(Qt::WindowNoState);
        window.resize(1600, 900);
        MainScreen* screen = nullptr;
        EXPECT_TRUE(waitFor([&] {
            screen = mainScreenOf(window);
            return screen && screen->isVisible() && screen->bodyState() == BodyState::home;
        }));
        if (screen) {
            drive(window, *screen);
        }
        return 0;
    };
    FileOpenState::instance() = FileOpenState {};
    CurrentChartAnalysis::instance().setAnalysis(nullptr);
    EXPECT_EQ(runKelvora(*qApp, {QStringLiteral("kelvora")}, options), 0);
}

// Clicks the entry `key` of the top-level menu `menu`, opened as a pointer opens it; the bar is
// built again from the event loop once a chart opens (its old buttons going later), so the entry
// is looked for under the shown button until it shows.
inline bool clickMenuEntry(MainScreen& screen, const QString& menu, const QString& key)
{
    QWidget* row = nullptr;
    waitFor(
        [&] {
            MenuBar* bar = screen.menuBar();
            QWidget* button = nullptr;
            for (QWidget* candidate : screen.findChildren<QWidget*>(QStringLiteral("menu_") + menu)) {
                button = candidate->isVisible() ? candidate : button;
            }
            const auto& menus = bar->menus();
            const auto found
                = std::find_if(menus.begin(), menus.end(), [&](const MenuEntry& entry) { return entry.key == menu; });
            MenuPopup* popup = button && found != menus.end() ? bar->openSubmenu(menu, *found, button) : nullptr;
            row = popup ? popup->findChild<QWidget*>(QStringLiteral("menuEntry_") + key) : nullptr;
            return row && row->isVisible();
        },
        5000);
    if (!row) {
        ADD_FAILURE() << "no " << menu.toStdString() << " menu entry " << key.toStdString();
        return false;
    }
    QTest::mouseClick(row, Qt::LeftButton);
    return true;
}

inline bool clickToolsMenuEntry(MainScreen& screen, const QString& key)
{
    return clickMenuEntry(screen, QStringLiteral("tools"), key);
}

// Clicks the entry `key` of the File menu, opened as a pointer opens it.
inline bool clickFileMenuEntry(MainScreen& screen, const QString& key)
{
    return clickMenuEntry(screen, QStringLiteral("file"), key);
}

// Presses Escape in a popup the page opened and waits until it has gone or hides.
inline bool closesOnEscape(QPointer<DeferredDialogBody>& dialog)
{
    if (!dialog) {
        return false;
    }
    QTest::keyClick(dialog, Qt::Key_Escape);
    return waitFor([&] { return dialog.isNull() || !dialog->isVisible(); }, 5000);
}

// The shown top-level widget of a type (a dialog the program opened), none while none shows.
template <typename Widget> Widget* visibleTopLevel()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* shown = qobject_cast<Widget*>(widget); shown && shown->isVisible()) {
            return shown;
        }
    }
    return nullptr;
}

inline QPushButton* buttonNamed(QWidget& root, const QString& name, const QString& text = {})
{
    for (QPushButton* button : root.findChildren<QPushButton*>(name)) {
        if (button->isVisible() && (text.isEmpty() || button->text() == text)) {
            return button;
        }
    }
    return nullptr;
}

// A fixture chart copied into the home's documents folder; the guided tour is marked seen, so that
// its overlay does not cover the page.
inline QString chartInHome(const FreshHome& home, const QString& fixture = QStringLiteral("dump/delhi.kvra"))
{
    const QString chart = home.path() + QStringLiteral("/HOME/Documents/charts/") + QFileInfo(fixture).fileName();
    QDir().mkpath(QFileInfo(chart).absolutePath());
    QFile::remove(chart);
    EXPECT_TRUE(QFile::copy(dataPath(fixture), chart));
    QFile(chart).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    SettingsFilePreferences preferences;
    TourProgress(preferences, QStringLiteral("main")).markTourStepsSeen(tourStepOrder());
    return chart;
}

// Opens a chart file the way a second start hands it over (the file channel) and waits until its
// page is shown.
inline bool openChartPage(MainScreen& screen, const QString& path)
{
    MethodChannel::named(QLatin1String(kFileChannelName)).invokeMethod(QLatin1String(kOpenFileMethod), path);
    return waitFor([&] { return screen.bodyState() == BodyState::page; });
}

// The window made active, as a click on it makes it, once the start-up screen's cross-fade is over.
inline void activate(MainWindow& window)
{
    EXPECT_TRUE(waitFor([&] { return !window.findChild<StartupScreen*>(); }, 5000));
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

// The surface the shown chart page is drawn on.
inline LayoutSurface* pageSurface(MainScreen& screen)
{
    return screen.pageArea()->page()->viewport()->surface();
}

// The page tab named `name` made current as a click on it does, and the page drawn.
inline bool showPage(MainScreen& screen, const QString& name)
{
    for (QPushButton* tab : screen.pageArea()->bar()->findChildren<QPushButton*>(QStringLiteral("pageTab"))) {
        if (tab->text() == name) {
            QTest::mouseClick(tab, Qt::LeftButton);
            // The bar is built again with the page: the tab clicked is gone by then.
            return waitFor(
                [&] {
                    const auto chart = screen.documents().activeChart().value();
                    const auto& pages = screen.controller().mainLayouts().at(chart->view.layout).pages;
                    return pages.at(chart->view.page).name == name && screen.bodyState() == BodyState::page;
                },
                5000);
        }
    }
    ADD_FAILURE() << "no page tab " << name.toStdString();
    return false;
}

// Runs `drive` on the dialog of type `Dialog` once it is up in its own modal loop, looking again
// from the event loop until it is, and closes the dialog afterwards whatever `drive` found.
template <typename Dialog> void whenShown(QWidget& window, const std::function<void(Dialog&)>& drive)
{
    QTimer::singleShot(10, &window, [&window, drive] {
        auto* dialog = window.findChild<Dialog*>();
        if (!dialog || !dialog->isVisible()) {
            whenShown<Dialog>(window, drive);
            return;
        }
        const QPointer<Dialog> alive(dialog);
        drive(*dialog);
        if (alive && alive->isVisible()) {
            alive->reject();
        }
    });
}

// Chooses a language in the menu bar's language panel, as a click does.
inline bool chooseLanguage(MainScreen& screen, const QString& code)
{
    auto* tool = screen.findChild<QAbstractButton*>(QStringLiteral("tool_changeLanguage"));
    if (!tool) {
        ADD_FAILURE() << "no language button";
        return false;
    }
    QTest::mouseClick(tool, Qt::LeftButton);
    LanguagePanel* panel = nullptr;
    if (!waitFor([&] { return (panel = screen.window()->findChild<LanguagePanel*>()) && panel->isVisible(); })) {
        ADD_FAILURE() << "the language panel did not open";
        return false;
    }
    QAbstractButton* choice = panel->choice(code);
    if (!choice) {
        ADD_FAILURE() << "no choice " << code.toStdString();
        return false;
    }
    QTest::mouseClick(choice, Qt::LeftButton);
    return waitFor([&] { return globalSettings().language == code; });
}

// The rectangles of the page's nodes keyed `key`, in tree order (page units).
inline std::vector<QRectF> keyedRectsOf(LayoutSurface* surface, const QString& key)
{
    std::vector<QRectF> rects;
    for (const auto& [k, rect] : keyedRects(*surface->laidOut())) {
        if (k == key) {
            rects.push_back(rect);
        }
    }
    return rects;
}

inline QPoint widgetPoint(LayoutSurface* surface, QPointF pagePoint)
{
    const double sx = surface->width() / surface->pageSize().width();
    const double sy = surface->height() / surface->pageSize().height();
    return QPoint(qRound(pagePoint.x() * sx), qRound(pagePoint.y() * sy));
}

// Clicks the centre of the first node keyed `key` (inside the object `within`, when given),
// scrolled into view.
inline bool clickKey(MainScreen& screen, const QString& key, const QString& within = {})
{
    LayoutSurface* surface = pageSurface(screen);
    std::vector<QRectF> rects = keyedRectsOf(surface, key);
    if (!within.isEmpty()) {
        const std::vector<QRectF> objects = keyedRectsOf(surface, within);
        std::erase_if(rects, [&](const QRectF& rect) { return objects.empty() || !objects.front().contains(rect); });
    }
    if (rects.empty()) {
        ADD_FAILURE() << "nothing on the page is keyed " << key.toStdString();
        return false;
    }
    const QPoint at = widgetPoint(surface, rects.front().center());
    screen.pageArea()->page()->viewport()->ensureVisible(at.x(), at.y());
    QTest::mouseMove(surface, at);
    QTest::mouseClick(surface, Qt::LeftButton, {}, at);
    return true;
}

// The dialog the page opened over the window, once its content is built.
template <typename Content> Content* openedPopup(QPointer<DeferredDialogBody>& dialog)
{
    Content* content = nullptr;
    waitFor(
        [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* body = qobject_cast<DeferredDialogBody*>(top); body && body->isVisible() && body->content()) {
                    if (auto* found = qobject_cast<Content*>(body->content())) {
                        dialog = body;
                        content = found;
                        return true;
                    }
                }
            }
            return false;
        },
        10000);
    return content;
}

} // namespace kelvora::test
