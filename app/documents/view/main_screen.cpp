/*
 * Assembles the main window's content and keeps it in step with the open documents, the layouts
 * and the chart analysis. The constructor creates every pane once and connects the sources of
 * change to rebuild(), which collects BodyInputs, lets chooseBodyState() pick one BodyState and
 * shows the pane for it. Menu, shortcut and button commands go to the documents or the design
 * controller, whose change signals lead back to rebuild(). The design editor lies over this screen
 * as a child, and an event filter switches the shortcuts off meanwhile. Restoring the session
 * starts only once the event loop runs.
 */
#include "documents/view/main_screen.h"

#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "common/view/help_button.h"
#include "common/view/notice_area.h"
#include "common/view/screen_registry.h"
#include "common/view_refresh.h"
#include "design/design_document_controller.h"
#include "design/design_theme.h"
#include "documents/design_layouts.h"
#include "documents/menu_model.h"
#include "documents/open_document.h"
#include "documents/open_documents.h"
#include "documents/session_store.h"
#include "documents/view/design_dialogs.h"
#include "documents/view/design_screen.h"
#include "documents/view/document_page_view.h"
#include "documents/view/document_status_bar.h"
#include "documents/view/document_tab_strip.h"
#include "documents/view/guided_tour.h"
#include "documents/view/home_panel.h"
#include "documents/view/menu_bar.h"
#include "documents/view/print_layout_designer.h"
#include "documents/view/workspace_progress_view.h"
#include "drawing/font_service.h"
#include "drawing/theme_palettes.h"
#include "objects/dasa/dasa_navigation.h"
#include "objects/text/chart_string_objects.h"
#include "objects/view/chart_action_bar.h"
#include "objects/view/theme_colors.h"
#include "settings/app_settings.h"
#include "settings/color_theme.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

QWidget* busyIndicator(QWidget* parent)
{
    auto* pane = new QWidget(parent);
    pane->setObjectName(QStringLiteral("busyIndicator"));
    auto* column = new QVBoxLayout(pane);
    auto* bar = new QProgressBar(pane);
    // Equal limits of 0 make the bar show endless motion instead of a share done, since this pane
    // is given no count of steps.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedWidth(160);
    column->addWidget(bar, 0, Qt::AlignCenter);
    return pane;
}

} // namespace

// Takes over both widgets, which MainScreen makes without a parent. The action bar is not among
// them: it joins the row later through setActionBar(), to the right of the tabs.
PageArea::PageArea(PageBar* bar, DocumentPageView* page, QWidget* parent)
    : QWidget(parent)
    , m_bar(bar)
    , m_page(page)
{
    setObjectName(QStringLiteral("pageArea"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bar->setParent(this);
    page->setParent(this);
    // The bar of tabs and actions does not set the window's narrowest width: a narrow window
    // covers its last buttons instead.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    m_barRow = new QHBoxLayout;
    m_barRow->setContentsMargins(0, 0, 0, 0);
    m_barRow->setSpacing(0);
    m_barRow->addWidget(bar, 1, Qt::AlignVCenter);
    column->addLayout(m_barRow);
    column->addWidget(page, 1);
}

// The layout that holds this widget asks for this hint, so the width of the bar has to be dropped
// here as well as in the size constraint. The height is still the one that the contents need.
QSize PageArea::minimumSizeHint() const
{
    return {0, QWidget::minimumSizeHint().height()};
}

// Takes ownership of actions, which must not be null and must be a new bar at each call, because
// the one held so far is scheduled for deletion.
void PageArea::setActionBar(ChartActionBar* actions)
{
    if (m_actions) {
        m_barRow->removeWidget(m_actions);
        // A button of the old bar may be running the action that replaced it.
        m_actions->hide();
        m_actions->deleteLater();
    }
    m_actions = actions;
    actions->setParent(this);
    m_barRow->addWidget(actions, 0, Qt::AlignVCenter);
    // setParent() leaves a widget hidden, so without this call a bar added to a page already on
    // screen would stay invisible.
    actions->show();
}

// Order matters here: the panes must exist before the signals are connected, and the first
// rebuild() comes after both, because it uses the menu bar, the status bar and the panes without
// null checks.
MainScreen::MainScreen(MainScreenParts parts, QWidget* parent)
    : QWidget(parent)
    , m_parts(std::move(parts))
    , m_chartView(std::make_unique<ActiveChartRecordView>(*m_parts.documents))
{
    setObjectName(QStringLiteral("mainScreen"));
    // The home screen and the zoom bar show the same version.
    m_parts.readVersion = versionReadOnce(std::move(m_parts.readVersion));
    OpenDocuments& docs = *m_parts.documents;
    DesignDocumentController& controller = *m_parts.controller;
    // The controller gets a plain pointer to an object that this screen owns; the destructor takes
    // it back.
    controller.setActiveChart(m_chartView.get());

    ChartAnalysisRefresh::Hooks hooks;
    hooks.activeChart = [&docs] { return docs.activeChart().value(); };
    hooks.compute = m_parts.compute;
    m_refresh = new ChartAnalysisRefresh(
        std::move(hooks), CurrentChartAnalysis::instance(), chartAnalysisCaches(), ProgressService::instance(), this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_menuBarPlace = new QWidget(this);
    m_menuBarPlace->setObjectName(QStringLiteral("menuBarPlace"));
    m_tabStripPlace = new QWidget(this);
    m_tabStripPlace->setObjectName(QStringLiteral("tabStripPlace"));
    placeDocumentTabStrip(m_tabStripPlace, docs, m_parts.themeColor);
    m_body = new QStackedWidget(this);
    m_body->setObjectName(QStringLiteral("mainWindowBody"));
    MenuBarParts bar;
    // Collects the menu's state on demand instead of storing it. An unset function counts as
    // false, so a program without sync gives ready = false and busy = false.
    bar.state = [this] {
        const bool ready = m_parts.syncReady && m_parts.syncReady();
        const bool busy = m_parts.syncBusy && m_parts.syncBusy();
        const bool north = m_parts.northChartStyle && m_parts.northChartStyle();
        return menuStateOf(*m_parts.documents, *m_parts.controller, ready, busy, north);
    };
    {
        // The commands hold their own copies of these pointers instead of this, so they do not
        // reach through the screen when they run.
        auto documents = m_parts.documents;
        auto designs = m_parts.controller;
        MenuCommands& c = bar.commands;
        c.newChart = [documents] { documents->newChartDocument(); };
        c.openChart = [documents] { documents->openChartFileCommand(); };
        c.modifyChart = [documents] { documents->editActiveChart(); };
        c.closeChart = [documents] { documents->closeDocument(); };
        c.saveChart = [documents] { documents->saveChartCommand(); };
        c.saveChartAs = [documents] { documents->saveChartAsCommand(); };
        c.exit = [documents] { documents->closeWindow(); };
        c.switchLayout = [designs](int index) { switchLayout(*designs, index); };
    }
    bar.documentCount = [documents = m_parts.documents] { return int(documents->openDocuments().size()); };
    bar.frame = m_parts.frame;
    bar.notifications = m_parts.notifications;
    // Copied before bar is moved into the menu bar below: openDesignScreen() starts from this copy
    // to make the editor's own menu.
    m_menuParts = bar;
    auto* barRow = new QVBoxLayout(m_menuBarPlace);
    barRow->setContentsMargins(0, 0, 0, 0);
    m_menuBar = new MenuBar(std::move(bar), m_menuBarPlace);
    barRow->addWidget(m_menuBar);
    column->addWidget(m_menuBarPlace);
    column->addWidget(m_tabStripPlace);
    column->addWidget(m_body, 1);

    m_busy = busyIndicator(m_body);
    m_progress = new WorkspaceProgressView(m_body);

    HomeActions actions;
    auto documents = m_parts.documents;
    // Copied into the two chart makers below, so that they do not read m_parts at the time of the
    // click.
    const ChartMakerSources makers = m_parts.chartMakers;
    actions.newChart = [documents] { documents->newChartDocument(); };
    actions.openChart = [documents] { documents->openChartFileCommand(); };
    actions.quickChart = [documents, makers] { openQuickChart(*documents, makers); };
    actions.randomHorary = [documents, makers] { openRandomHoraryChart(*documents, makers); };
    actions.openRecent = [documents](const QString& path) { documents->openRecentOrPathCommand(path); };
    actions.syncReady = m_parts.syncReady;
    actions.syncBusy = m_parts.syncBusy;
    // The home rows open the cloud screens the program registered.
    if (screenRegistry().contains(QStringLiteral("syncOpenCloud"))) {
        actions.openCloud = [this] { screenRegistry().open(QStringLiteral("syncOpenCloud"), window()); };
    }
    if (screenRegistry().contains(QStringLiteral("syncBulkImport"))) {
        actions.bulkImport = [this] { screenRegistry().open(QStringLiteral("syncBulkImport"), window()); };
    }
    actions.quotes = m_parts.quotes;
    std::optional<QString> version;
    // An unreadable version must not stop the window from opening: a std::exception from the
    // reader leaves version empty, and the home screen then gets an empty string.
    try {
        version = m_parts.readVersion ? shownVersion(m_parts.readVersion()) : std::nullopt;
    } catch (const std::exception&) {
        version.reset();
    }
    m_home = new HomeScreen(docs.recentCharts(), std::move(actions), version.value_or(QString()), m_body);

    m_failurePane = new QWidget(m_body);
    auto* failureBox = new QVBoxLayout(m_failurePane);
    failureBox->setContentsMargins(24, 24, 24, 24);
    m_failure = new QLabel(m_failurePane);
    m_failure->setObjectName(QStringLiteral("chartFailure"));
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setWordWrap(true);
    failureBox->addWidget(m_failure);

    m_emptyCanvas = new QWidget(m_body);
    m_emptyCanvas->setObjectName(QStringLiteral("emptyCanvas"));
    // A plain child widget does not paint its palette's background unless this is set; rebuild()
    // relies on it to show the canvas colour.
    m_emptyCanvas->setAutoFillBackground(true);

    const ObjectKindRegistry& registry = m_parts.registry ? *m_parts.registry : objectKindRegistry();
    // The context and the background are handed over as functions, so the page can ask for current
    // values instead of keeping those of this moment.
    auto* page = new DocumentPageView(
        controller, docs, registry, [this] { return pageContext(); }, [this] { return canvasBackground(); });
    m_pageArea = new PageArea(new PageBar(controller), page, m_body);

    // The casts give the list a single element type, without which it would not compile. The first
    // widget added, the busy pane, is the current one until rebuild() chooses.
    for (QWidget* pane : {m_busy, static_cast<QWidget*>(m_progress), static_cast<QWidget*>(m_home), m_failurePane,
             m_emptyCanvas, static_cast<QWidget*>(m_pageArea)}) {
        m_body->addWidget(pane);
    }

    m_statusBar = new DocumentStatusBar(controller, false, m_parts.readVersion, this);
    column->addWidget(m_statusBar);
    // Created last, so that it floats over the body and the zoom bar.
    m_notices = new NoticeArea(this);
    TourTarget::attach(m_tabStripPlace, QStringLiteral("tabs"));
    TourTarget::attach(m_statusBar, QStringLiteral("zoom"));
    // No tour while tabs are being restored: the controls it points at are about to change.
    m_tour = new TourHost(QStringLiteral("main"), this, m_parts.preferences, [this] { return !m_restore.restoring; });

    // Qt calls the slots of a signal in the order of connection. The refresh therefore hears of a
    // new active chart before rebuild() reads its error and the cached analysis.
    connect(&docs.activeChart(), &ObservableBase::changed, m_refresh, &ChartAnalysisRefresh::activeChartChanged);
    connect(&docs.activeChart(), &ObservableBase::changed, this, &MainScreen::rebuild);
    connect(&docs.documentsRevision(), &ObservableBase::changed, this, &MainScreen::rebuild);
    connect(m_refresh, &ChartAnalysisRefresh::rebuild, this, &MainScreen::rebuild);
    connect(&CurrentChartAnalysis::instance(), &CurrentChartAnalysis::changed, this, &MainScreen::rebuild);
    // The controller also reports changes that rebuild() itself causes; the m_rebuilding flag
    // stops those from running it again.
    connect(&controller, &DesignDocumentController::changed, this, &MainScreen::rebuild);
    connect(&viewRefreshToggle(), &ObservableBase::changed, this, &MainScreen::rebuild);
    bindShortcuts();
    // Prompts given by the program win; otherwise Qt dialogs are used, with this screen as their
    // parent for as long as it exists. Must be settled before a designer opens, since both
    // designers take m_parts.designPrompts.
    if (!m_parts.designPrompts) {
        m_parts.designPrompts
            = std::make_shared<QtDesignPrompts>([self = QPointer<QWidget>(this)] { return self.data(); });
    }
    // The registry is not owned by this screen, so the entry looks through a QPointer and does
    // nothing once the screen is gone. The same holds for the print designer's entry below.
    screenRegistry().add(QStringLiteral("designMode"), [self = QPointer<MainScreen>(this)](QWidget*) {
        if (self) {
            self->openDesignScreen();
        }
    });
    screenRegistry().add(QStringLiteral("uiPrintLayoutDesign"), [self = QPointer<MainScreen>(this)](QWidget*) {
        if (self) {
            self->openPrintLayoutDesigner();
        }
    });
    rebuild();
    // A delay of 0 runs the call from the event loop, after this constructor and the code that
    // called it have returned.
    QTimer::singleShot(0, this, &MainScreen::startHomeScreenAfterFirstFrame);
}

// Opens the design editor over this screen, or raises the one already open, so there is one editor
// at a time. The returned screen deletes itself when closed, so callers should not keep the
// pointer beyond that.
DesignScreen* MainScreen::openDesignScreen()
{
    if (m_designScreen) {
        m_designScreen->raise();
        return m_designScreen;
    }
    DesignDocumentController& controller = *m_parts.controller;
    DesignScreenParts parts;
    parts.registry = m_parts.registry;
    parts.context = pageContext();
    parts.background = canvasBackground();
    parts.fileChooser = m_parts.fileChooser;
    parts.prompts = m_parts.designPrompts;
    parts.menuBar = [this](QWidget* parent) -> MenuBar* {
        // Starts from the main menu's parts, so the file commands stay the same, and adds the
        // layout commands to a copy. m_menuParts itself is left unchanged for the next editor.
        MenuBarParts bar = m_menuParts;
        bar.designMode = true;
        auto designs = m_parts.controller;
        auto prompts = m_parts.designPrompts;
        bar.commands.newLayout = [designs, prompts] { createLayoutCommand(*designs, *prompts); };
        bar.commands.renameLayout = [designs, prompts] { renameLayoutCommand(*designs, *prompts); };
        bar.commands.deleteLayout = [designs, prompts] { deleteLayoutCommand(*designs, *prompts); };
        bar.commands.saveDesign = [designs, prompts] { saveDesign(*designs, *prompts); };
        // The menu belongs to the editor that this closes, so both the main screen and the editor
        // are checked at the time of the call.
        bar.commands.exitDesignMode = [self = QPointer<MainScreen>(this)] {
            if (self && self->m_designScreen) {
                self->m_designScreen->close();
            }
        };
        return new MenuBar(bar, parent);
    };
    m_designScreen = new DesignScreen(controller, std::move(parts), this);
    m_designScreen->setAttribute(Qt::WA_DeleteOnClose);
    // The editor is in no layout, so its size is set by hand to cover the whole screen;
    // resizeEvent() repeats this when the size changes.
    m_designScreen->setGeometry(rect());
    m_designScreen->show();
    m_designScreen->raise();
    return m_designScreen;
}

DesignScreen* MainScreen::designScreen() const
{
    return m_designScreen;
}

void MainScreen::openPrintLayoutDesigner()
{
    PrintDesignerParts parts;
    parts.registry = m_parts.registry;
    parts.context = pageContext();
    parts.fileChooser = m_parts.fileChooser;
    parts.prompts = m_parts.designPrompts;
    auto* designer = new PrintLayoutDesigner(*m_parts.controller, std::move(parts), this);
    designer->setAttribute(Qt::WA_DeleteOnClose);
    if (QWidget* top = window()) {
        // Each edge moves 20 inwards from the window's: a window of 1200 x 800 gives a designer of
        // 1160 x 760, leaving the window visible around it.
        designer->setGeometry(top->geometry().adjusted(20, 20, -20, -20));
    }
    designer->open();
}

void MainScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_designScreen) {
        m_designScreen->setGeometry(rect());
    }
}

MainScreen::~MainScreen()
{
    // The changes that the members report while they go must not rebuild a half-destroyed screen.
    m_rebuilding = true;
    // Deleted while the members that its menu and this screen's event filter use still exist. Left
    // to the QWidget destructor, it would go only after those members.
    delete m_designScreen;
    // Withdrawn only if it is still this screen's view, so that a chart view set by someone else
    // stays in place. Without this the controller would keep a pointer to a deleted object.
    if (m_parts.controller->activeChart() == m_chartView.get()) {
        m_parts.controller->setActiveChart(nullptr);
    }
}

// Takes one snapshot of what decides the body, so that choosing the state and filling the pane in
// rebuild() work from the same values. failureText stays empty unless the refresh holds an error,
// which is a translation key and not the text itself.
BodyInputs MainScreen::bodyInputs() const
{
    BodyInputs inputs;
    inputs.layoutsLoaded = m_parts.controller->loaded();
    inputs.restore = m_restore;
    inputs.chartActive = m_parts.documents->activeChart().value() != nullptr;
    inputs.resultsCached = CurrentChartAnalysis::instance().analysis() != nullptr;
    if (const auto& error = m_refresh->analysisError()) {
        inputs.failureText = translate(*error);
    }
    return inputs;
}

// Empty when there is no colour source or it does not know the key; the caller then decides what
// to show. fromRgba() keeps the alpha part, which QColor's constructor from a QRgb would ignore:
// 0x80FF0000 stays a half-transparent red.
std::optional<QColor> MainScreen::canvasBackground() const
{
    if (m_parts.themeColor) {
        if (const auto argb = m_parts.themeColor(QStringLiteral("documentObjectCanvasBackground"))) {
            return QColor::fromRgba(*argb);
        }
    }
    return std::nullopt;
}

// Mixes two kinds of values. The design theme, font, colours and palette are copied as they are
// now, so a change of them needs a new context. The record, analysis and dasa navigation are
// functions that look up the active chart at each call, and the record is null when no chart is
// active.
ObjectBuildContext MainScreen::pageContext() const
{
    ObjectBuildContext context;
    const auto& theme = m_parts.controller->selectedTheme();
    context.designTheme = theme ? *theme : defaultDesignTheme({});
    // Read at every build: a change of font or language flips the view refresh, which rebuilds.
    context.font = documentFontOf(globalSettings());
    if (const ThemeColorSets* sets = attachedThemeColorSets()) {
        const DocumentObjectColors& o = sets->documentObjects;
        context.colors = ObjectThemeColors {o.foreground, o.background, o.titleBackground, o.titleForeground, o.border};
    }
    ChartStringSources strings;
    auto documents = m_parts.documents;
    strings.record = [documents]() -> std::shared_ptr<const ChartRecord> { return documents->activeChart().value(); };
    context.evaluateStringItem = chartStringItemEvaluator(std::move(strings));
    context.activeChart
        = [documents]() -> std::shared_ptr<const ChartRecord> { return documents->activeChart().value(); };
    auto page = std::make_shared<PageSources>();
    page->analysis = [] { return currentChartAnalysis(); };
    page->record = context.activeChart;
    page->controller = m_parts.controller.get();
    if (const ThemeColorSets* sets = attachedThemeColorSets()) {
        page->palette = std::make_shared<const PlanetPalette>(sets->planets);
    }
    // Copied, since colorTheme() gives only a plain pointer, and the shared page sources may be
    // held longer than the theme it points to.
    if (const ColorTheme* theme = m_parts.colorTheme ? m_parts.colorTheme() : nullptr) {
        page->theme = std::make_shared<const ColorTheme>(*theme);
    }
    // One navigation per open chart, kept with its record: every dasa table of the chart shares it.
    page->dasaNavigation = [documents]() -> std::shared_ptr<DasaNavigation> {
        const auto& chart = documents->activeChart().value();
        return chart ? dasaNavigationOf(chart) : nullptr;
    };
    context.page = std::move(page);
    return context;
}

void MainScreen::showChartActions()
{
    ChartActions actions;
    auto documents = m_parts.documents;
    const std::shared_ptr<OpenDocument> active = documents->activeDocument();
    const bool unsaved = active && showsUnsavedMarker(*active);
    actions.hasUnsavedChanges = unsaved;
    // Rebuilt only when its save button or the theme's colours change: a click must not delete
    // the bar it came from.
    const QString look
        = QStringLiteral("%1 %2 %3").arg(unsaved).arg(themeForeground(this).rgba()).arg(themeAccent(this).rgba());
    if (m_pageArea->actionBar() && m_pageArea->actionBar()->property("look").toString() == look) {
        return;
    }
    actions.save = [documents] { documents->saveChartCommand(); };
    actions.modify = [documents] { documents->editActiveChart(); };
    actions.print = [self = QPointer<MainScreen>(this)] {
        if (self) {
            screenRegistry().open(QStringLiteral("print"), self->window());
        }
    };
    actions.help = [self = QPointer<MainScreen>(this)] {
        if (self) {
            screenRegistry().open(QLatin1String(kHelpScreenKey), self->window(), QStringLiteral("getting-started"));
        }
    };
    actions.close = [documents] { documents->closeDocument(); };
    auto* bar = new ChartActionBar(std::move(actions));
    bar->setObjectName(QStringLiteral("chartActionBar"));
    // Stored for the comparison at the next call; without it the property would read as an empty
    // string and every page rebuild would replace the bar.
    bar->setProperty("look", look);
    m_pageArea->setActionBar(bar);
}

// The refresh learns of the restore before rebuild() runs, so the body is not chosen while the two
// disagree about it.
void MainScreen::setRestoreProgress(RestoreProgress progress)
{
    m_restore = progress;
    m_refresh->setRestoring(progress.restoring);
    m_refresh->setRestoreTotal(progress.total);
    rebuild();
}

// Asks m_later for a rebuild instead of running one here; rebuild() reports back to it with ran(),
// also when called directly.
void MainScreen::scheduleRebuild()
{
    m_later.request();
}

// Clamps the views, takes the inputs, chooses the state, then updates the frame and the one pane
// that the state needs. Panes that are not chosen keep their old content until their turn comes.
void MainScreen::rebuild()
{
    m_later.ran();
    // A change made while choosing (clamping the views) must not start a second pass.
    if (m_rebuilding) {
        return;
    }
    // Cleared only on the last line, so a return added in between would leave it set and block
    // every later rebuild.
    m_rebuilding = true;
    DesignDocumentController& controller = *m_parts.controller;
    // The views are clamped against the main layouts, which are there to compare with only after
    // loading. It comes before the inputs are taken, so that they describe the corrected state.
    if (controller.loaded()) {
        clampChartViews(controller.mainLayouts(), m_parts.documents->openDocuments());
    }
    const BodyInputs inputs = bodyInputs();
    m_state = chooseBodyState(inputs);
    m_menuBar->rebuild();
    const bool loading = m_state == BodyState::loadingLayouts;
    m_menuBarPlace->setVisible(!loading);
    m_tabStripPlace->setVisible(!loading);
    m_statusBar->setVisible(!loading && inputs.chartActive);
    switch (m_state) {
    case BodyState::loadingLayouts:
        m_body->setCurrentWidget(m_busy);
        break;
    case BodyState::restoring:
    // Both states share one pane; the last argument tells it whether to show the calculation or
    // the restore.
    case BodyState::calculating:
        m_progress->showProgress(m_restore.done, m_restore.total, m_state == BodyState::calculating);
        m_body->setCurrentWidget(m_progress);
        break;
    case BodyState::home:
        m_home->rebuild();
        m_body->setCurrentWidget(m_home);
        break;
    case BodyState::failure:
        // Relies on chooseBodyState() choosing failure only when failureText is set.
        m_failure->setText(*inputs.failureText);
        m_body->setCurrentWidget(m_failurePane);
        break;
    case BodyState::emptyCanvas: {
        QPalette palette = m_emptyCanvas->palette();
        if (const auto colour = canvasBackground()) {
            palette.setColor(QPalette::Window, *colour);
        }
        m_emptyCanvas->setPalette(palette);
        m_body->setCurrentWidget(m_emptyCanvas);
        break;
    }
    case BodyState::page:
        // The action bar, the tabs and the page are brought up to date before the area becomes
        // current, so that switching to it does not first show the previous chart.
        showChartActions();
        m_pageArea->bar()->rebuild();
        m_pageArea->page()->rebuild();
        m_body->setCurrentWidget(m_pageArea);
        break;
    }
    m_rebuilding = false;
}

void MainScreen::bindShortcuts()
{
    // Bound on the window, so that they work from the first frame without a click.
    const auto bind = [this](const QKeySequence& keys, std::function<void()> action) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, std::move(action));
        m_shortcuts.append(shortcut);
    };
    auto documents = m_parts.documents;
    // Runs the action after kShortcutDelayMs, outside the key event. With this as the context, a
    // pending action is dropped if the screen is destroyed first.
    const auto later
        = [this](std::function<void()> action) { QTimer::singleShot(kShortcutDelayMs, this, std::move(action)); };
    bind(QKeySequence(Qt::CTRL | Qt::Key_N), [documents] { documents->newChartDocument(); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_O),
        [documents, later] { later([documents] { documents->openChartFileCommand(); }); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_S), [documents, later] {
        // The chart is tested inside the delayed action, not at the key press, because it may be
        // closed during the delay.
        later([documents] {
            if (documents->activeChart().value()) {
                documents->saveChartCommand();
            }
        });
    });
    bind(QKeySequence(Qt::CTRL | Qt::Key_M), [documents] {
        if (documents->activeChart().value()) {
            documents->editActiveChart();
        }
    });
    bind(QKeySequence(Qt::CTRL | Qt::Key_F4), [documents] {
        if (documents->activeChart().value()) {
            documents->closeDocument();
        }
    });
    bind(QKeySequence(Qt::CTRL | Qt::Key_Tab), [this] { activateNeighbour(1); });
    // Qt usually reports Shift+Tab as Key_Backtab, but Key_Tab with Shift can arrive too, so both
    // forms are bound to the step backwards.
    bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), [this] { activateNeighbour(-1); });
    bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), [this] { activateNeighbour(-1); });
    // The screens laid over this one (the design editor) are its children: the filter learns when
    // they come and go.
    installEventFilter(this);
    followScreenInFront();
}

// Works out the state afresh from the children instead of counting shows and hides, so it can be
// called at any time and any number of times. isVisibleTo() asks whether the editor would show
// with this screen, which also holds while the window itself is still hidden.
void MainScreen::followScreenInFront()
{
    bool covered = false;
    for (const DesignScreen* screen : findChildren<DesignScreen*>(Qt::FindDirectChildrenOnly)) {
        covered = covered || screen->isVisibleTo(this);
    }
    // Disabled rather than ignored, so that the screen in front gets these keys itself.
    for (QShortcut* shortcut : std::as_const(m_shortcuts)) {
        shortcut->setEnabled(!covered);
    }
}

// Moves step places through the tabs. An empty id stands for no active chart, and a negative index
// means that there is nothing to switch to. The index is used on openDocuments() again, so the
// list must not change in between.
void MainScreen::activateNeighbour(int step)
{
    OpenDocuments& docs = *m_parts.documents;
    QStringList ids;
    for (const auto& document : docs.openDocuments()) {
        ids << document->id;
    }
    const auto& active = docs.activeChart().value();
    const int index = neighbourDocumentIndex(ids, active ? active->id : QString(), step);
    if (index >= 0) {
        docs.activateDocument(docs.openDocuments()[index]);
    }
}

void MainScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window manager's close goes through the same questions as File > Exit.
    if (QWidget* win = window(); win != m_watchedWindow) {
        if (m_watchedWindow) {
            m_watchedWindow->removeEventFilter(this);
        }
        m_watchedWindow = win;
        win->installEventFilter(this);
    }
}

// Serves three kinds of object: this screen, to notice editors being added or removed; the
// editors, to follow their showing and hiding; and the top window, to catch its close.
bool MainScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        if (event->type() == QEvent::ChildPolished) {
            // Polished once it is a screen of its own, before it shows.
            if (auto* screen = qobject_cast<DesignScreen*>(static_cast<QChildEvent*>(event)->child())) {
                screen->installEventFilter(this);
            }
        } else if (event->type() == QEvent::ChildRemoved) {
            // The removed editor is no longer found among the children, so the shortcuts come back
            // if no other editor is visible.
            followScreenInFront();
        }
        // The events are only watched: false lets this screen go on to handle them itself.
        return false;
    }
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        if (qobject_cast<DesignScreen*>(watched)) {
            followScreenInFront();
        }
    }
    // While closingFlag() is false the close is refused, and closeWindow() runs from the event
    // loop once this event is over. When the flag is set, the close passes through, without which
    // the window could never go.
    if (watched == m_watchedWindow && event->type() == QEvent::Close && !m_parts.documents->closingFlag()) {
        event->ignore();
        QTimer::singleShot(0, this, [documents = m_parts.documents] { documents->closeWindow(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainScreen::startHomeScreenAfterFirstFrame()
{
    m_parts.controller->setDesignMode(DesignMode::display);
    // Starts the calculation only for an active chart without a cached analysis. Used directly
    // when there is no session, and otherwise after the restore has finished.
    const auto prepareActiveChart = [this] {
        if (m_parts.documents->activeChart().value() && !CurrentChartAnalysis::instance().analysis()) {
            m_refresh->refreshChartAnalysis();
        }
    };
    if (!m_parts.session) {
        prepareActiveChart();
        return;
    }
    m_parts.session->listenTo(*m_parts.controller);
    RestoreCallbacks callbacks;
    // progress and busy each replace their own part of m_restore and keep the rest. After
    // busy(true), progress(2, 5) gives {true, 2, 5}, and busy(false) then gives {false, 2, 5}.
    callbacks.progress = [this](int done, int total) { setRestoreProgress({m_restore.restoring, done, total}); };
    callbacks.busy = [this](bool busy) {
        if (busy) {
            // Kept in a member, so that the hold lasts from this call until busy(false) closes it,
            // across all the progress reports between them.
            m_restoreHold = beginProgressHold();
        } else {
            m_restoreHold.close();
        }
        setRestoreProgress({busy, m_restore.done, m_restore.total});
    };
    callbacks.finished = prepareActiveChart;
    m_parts.session->offerRestore(std::move(callbacks));
}

} // namespace kelvora
