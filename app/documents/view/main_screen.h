#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include "analysis/current_chart_analysis.h"
#include "analysis/feature_runner.h"
#include "common/next_turn_call.h"
#include "documents/main_body_state.h"
#include "documents/quick_charts.h"
#include "documents/view/menu_bar.h"
#include "objects/object_kinds.h"

class QHBoxLayout;
class QLabel;
class QShortcut;

namespace kelvora {

class ChartActionBar;
class DesignDocumentController;
class DesignPrompts;
class DesignScreen;
class FileChooser;
class DocumentPageView;
class DocumentStatusBar;
class MenuBar;
class WindowFrame;
class HomeScreen;
class NoticeArea;
class OpenDocuments;
class PageBar;
class Preferences;
class TourHost;
class WelcomeCatalog;
struct ColorTheme;
class TabSessionStore;
class WorkspaceProgressView;

// What the main screen works with; the documents and the controller are required.
struct MainScreenParts {
    std::shared_ptr<OpenDocuments> documents;
    std::shared_ptr<DesignDocumentController> controller; // its layouts loaded or loading
    const ObjectKindRegistry* registry = nullptr; // none: `objectKindRegistry()`
    std::function<QString()> readVersion; // the installed version; throws when unreadable; none: unreadable
    std::function<std::optional<quint32>(const QString& colorName)> themeColor; // none: the toolkit's colours
    // The selected colour theme, whose graph colours the pages draw with; none: the toolkit's.
    std::function<const ColorTheme*()> colorTheme;
    ChartMakerSources chartMakers;
    ChartAnalysisRefresh::AnalysisJob compute; // none: the analysis of the global settings, at once
    std::function<bool()> syncReady; // none: not ready
    std::function<bool()> syncBusy;
    std::function<bool()> northChartStyle; // none: South Indian
    WindowFrame* frame = nullptr; // the caption buttons' window; none: the widget's window
    std::shared_ptr<TabSessionStore> session; // none: no tabs are restored or kept
    FileChooser* fileChooser = nullptr; // the image chooser of the design editors
    std::shared_ptr<DesignPrompts> designPrompts; // none: the Qt design dialogs over the screen
    NotificationsParts notifications; // no inbox: no notifications button
    Preferences* preferences = nullptr; // the guided tour's progress; none: no tour
    WelcomeCatalog* quotes = nullptr; // the home screen's quote of the day; none: the program's catalog
};

// The page of the active chart under its page bar, with the chart's actions at the bar's end.
class PageArea : public QWidget {
    Q_OBJECT
public:
    PageArea(PageBar* bar, DocumentPageView* page, QWidget* parent = nullptr);
    PageBar* bar() const { return m_bar; }
    DocumentPageView* page() const { return m_page; }
    ChartActionBar* actionBar() const { return m_actions; }
    // Replaces the action bar (its save button follows the chart's unsaved state).
    void setActionBar(ChartActionBar* actions);
    QSize minimumSizeHint() const override;

private:
    PageBar* m_bar;
    DocumentPageView* m_page;
    QHBoxLayout* m_barRow;
    ChartActionBar* m_actions = nullptr;
};

// The main screen: the places of the menu bar and the tab strip, the body that shows the state of
// the window (busy, restoring, home, failure, calculating, empty, the page), and the zoom bar under
// it while a chart is active. Rebuilt when the controller, the documents, the analysis or the
// state of the window change.
class MainScreen : public QWidget {
    Q_OBJECT
public:
    explicit MainScreen(MainScreenParts parts, QWidget* parent = nullptr);
    ~MainScreen() override;

    void rebuild();
    // Rebuilds once at the next turn of the event loop (the frames of a change of theme).
    void scheduleRebuild();
    BodyState bodyState() const { return m_state; }
    // Runs once after the first frame: display mode, then the active chart's results if missing.
    void startHomeScreenAfterFirstFrame();

    // The restore of tabs, at rest until a restore runs.
    void setRestoreProgress(RestoreProgress progress);

    OpenDocuments& documents() const { return *m_parts.documents; }
    DesignDocumentController& controller() const { return *m_parts.controller; }
    ChartAnalysisRefresh& analysisRefresh() const { return *m_refresh; }
    QWidget* menuBarPlace() const { return m_menuBarPlace; }
    QWidget* tabStripPlace() const { return m_tabStripPlace; }
    QStackedWidget* body() const { return m_body; }
    HomeScreen* homeScreen() const { return m_home; }
    PageArea* pageArea() const { return m_pageArea; }
    QLabel* failureLabel() const { return m_failure; }
    DocumentStatusBar* statusBar() const { return m_statusBar; }
    NoticeArea* noticeArea() const { return m_notices; }
    MenuBar* menuBar() const { return m_menuBar; }
    WorkspaceProgressView* workspaceProgress() const { return m_progress; }
    // The design editor over the whole screen ("designMode") and the print layout designer
    // ("uiPrintLayoutDesign"), as the menus open them.
    DesignScreen* openDesignScreen();
    DesignScreen* designScreen() const;
    void openPrintLayoutDesigner();
    TourHost* tourHost() const { return m_tour; }
    // What the objects of a page of the active chart read: the one assembly that the page on
    // screen, the design editors and the print path build their objects with.
    ObjectBuildContext pageContext() const;
    // The open and save shortcuts wait this long before they run.
    static constexpr int kShortcutDelayMs = 200;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BodyInputs bodyInputs() const;
    void bindShortcuts();
    void activateNeighbour(int step);
    // The shortcuts act on this screen only while no screen of its own lies over it.
    void followScreenInFront();
    std::optional<QColor> canvasBackground() const;
    void showChartActions();

    MainScreenParts m_parts;
    std::unique_ptr<ActiveChartRecordView> m_chartView;
    ChartAnalysisRefresh* m_refresh;
    RestoreProgress m_restore;
    BodyState m_state = BodyState::loadingLayouts;
    QWidget* m_menuBarPlace;
    QWidget* m_tabStripPlace;
    QStackedWidget* m_body;
    QWidget* m_busy;
    WorkspaceProgressView* m_progress;
    ProgressHold m_restoreHold; // the progress indicator stays up while tabs are restored
    HomeScreen* m_home;
    QWidget* m_failurePane;
    QLabel* m_failure;
    QWidget* m_emptyCanvas;
    PageArea* m_pageArea;
    DocumentStatusBar* m_statusBar;
    NoticeArea* m_notices;
    MenuBar* m_menuBar;
    TourHost* m_tour;
    QPointer<QWidget> m_watchedWindow;
    QList<QShortcut*> m_shortcuts;
    MenuBarParts m_menuParts;
    QPointer<DesignScreen> m_designScreen;
    bool m_rebuilding = false;
    NextTurnCall m_later {this, [this] { rebuild(); }};
};

} // namespace kelvora
