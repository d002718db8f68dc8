/*
 * Runs the program's start-up and then hands the window over to the main screen. An attempt loads
 * the appearance preferences, waits for the update check and runs the start-up sequence; its
 * result goes to the main screen factory, whose widget fades in over the start-up screen, while a
 * failure returns to that screen for another try. The wiring function at the end joins the
 * services before the state exists, so many of its callbacks reach the state through a shared
 * guarded pointer and must cope with it being empty.
 */
#include "startup/view/root_app_state.h"

#include <QDir>
#include <QEasingCurve>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGraphicsOpacityEffect>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include "calculators/view/matchmaking_pair_dialog.h"
#include "charts/tz_database_manager.h"
#include "common/errors.h"
#include "common/platform/file_chooser.h"
#include "common/platform/preferences.h"
#include "common/platform/updater_service.h"
#include "common/platform/url_launcher.h"
#include "common/view/screen_registry.h"
#include "dialogs/view/astronomy_screens.h"
#include "documents/cloud_chart_downloads.h"
#include "documents/design_layouts.h"
#include "documents/notification_inbox.h"
#include "documents/open_documents.h"
#include "documents/session_store.h"
#include "documents/view/design_dialogs.h"
#include "documents/view/document_page_view.h"
#include "documents/view/guided_tour.h"
#include "documents/view/help_window.h"
#include "documents/view/inbox_host.h"
#include "documents/view/main_screen.h"
#include "documents/view/menu_bar.h"
#include "documents/view/qt_document_prompts.h"
#include "drawing/font_service.h"
#include "drawing/view/qt_text.h"
#include "objects/dasa/view/vimshottari_dasa_view.h"
#include "objects/view/object_views.h"
#include "printing/view/bundle_print_dialog.h"
#include "printing/view/matchmaking_pdf.h"
#include "printing/view/movement_print_dialog.h"
#include "printing/view/numerology_pdf.h"
#include "printing/view/panch_pakshi_pdf.h"
#include "printing/view/panchang_screen_output.h"
#include "printing/view/print_preview_panel.h"
#include "printing/view/transit_screens.h"
#include "settings/appearance_scheduler.h"
#include "settings/translation_service.h"
#include "settings_ui/view/application_theme.h"
#include "settings_ui/view/change_font_button.h"
#include "settings_ui/view/quick_panels.h"
#include "settings_ui/view/settings_dialog.h"
#include "settings_ui/view/theme_menu_control.h"
#include "shell/file_open_channel.h"
#include "shell/view/preparing_view_overlay.h"
#include "startup/chart_sync_start.h"
#include "startup/data_assets.h"
#include "startup/startup_documents.h"
#include "startup/startup_places.h"
#include "startup/startup_print_bundles.h"
#include "startup/startup_update_check.h"
#include "startup/view/language_editor_dialog.h"
#include "startup/view/program_chart_entry.h"
#include "startup/view/startup_screen.h"
#include "sync/chart_sync_seams.h"
#include "sync/chart_sync_service.h"
#include "sync/view/bulk_import_dialog.h"
#include "sync/view/cloud_charts_screen.h"
#include "sync/view/sync_settings_panel.h"
#include "updater/language_catalog_updates.h"
#include "updater/view/check_for_updates_dialog.h"
#include "updater/view/manual_button.h"

namespace kelvora {

namespace {

// The spline starts at (0, 0) by itself and must end at (1, 1), so the two arguments are just the
// control points between them.
QEasingCurve cubic(QPointF first, QPointF second)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(first, second, QPointF(1, 1));
    return curve;
}

// The animation is a child of the effect it drives, so deleting the effect takes the animation
// along. It is returned unstarted, which lets the caller connect to its end first.
QPropertyAnimation* fadeIn(QGraphicsOpacityEffect* effect, const QEasingCurve& curve)
{
    auto* animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(RootAppState::kCrossFadeMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(curve);
    return animation;
}

// Until the program hands over its platform's chooser, every open and save dialog is cancelled.
class NoFileChooser : public FileChooser {
public:
    std::optional<QString> openFile(const FileChooserRequest&) override { return std::nullopt; }
    QStringList openFiles(const FileChooserRequest&) override { return {}; }
    std::optional<QString> saveFile(const FileChooserRequest&) override { return std::nullopt; }
    std::optional<QString> chooseDirectory(const FileChooserRequest&) override { return std::nullopt; }
};

} // namespace

// Stands in when the parts bring no main screen factory. The widget has no parent yet;
// showContent() gives it one.
QWidget* todaysWorkspace(const StartupResult&)
{
    auto* workspace = new QWidget;
    workspace->setObjectName(QStringLiteral("workspace"));
    return workspace;
}

// Starts slowly and catches up late: halfway along the spline (t = 0.5) about 58% of the time has
// passed, but the opacity has reached only about 0.22.
QEasingCurve incomingCurve()
{
    return cubic(QPointF(0.55, 0.055), QPointF(0.675, 0.19));
}

// The opposite shape: at t = 0.5 about 34% of the time has passed and about 73% of the change is
// done.
QEasingCurve outgoingCurve()
{
    return cubic(QPointF(0.215, 0.61), QPointF(0.355, 1.0));
}

// Entries that the caller left empty in the environment get a default here, and those already set
// are used as they are. The order matters, since later defaults are built on earlier ones. No
// attempt starts here: the constructor only prepares the screen, and runStartupAttempt() has to be
// called.
RootAppState::RootAppState(RootAppStateParts parts, QWidget* parent)
    : RootState(parent)
    , m_preferences(std::move(parts.preferences))
    , m_documents(std::move(parts.documents))
    , m_cloudStores(parts.cloudStores)
    , m_environment(std::move(parts.environment))
    , m_mainScreen(parts.mainScreen ? std::move(parts.mainScreen) : MainScreenFactory(todaysWorkspace))
    , m_screen(new StartupScreen(this))
{
    setObjectName(QStringLiteral("rootAppState"));
    auto& e = m_environment;
    // A preferences object named by the environment wins over the one in the parts. A settings
    // file is made only when neither is given, and the state then owns it.
    if (!e.preferences) {
        if (!m_preferences) {
            m_preferences = std::make_unique<SettingsFilePreferences>();
        }
        e.preferences = m_preferences.get();
    }
    // Must follow the preferences above, as the scheduler is constructed on them.
    if (!e.appearance) {
        m_appearance = std::make_unique<AppearanceScheduler>(*e.preferences);
        e.appearance = m_appearance.get();
    }
    if (!e.translations) {
        e.translations = &translationService();
    }
    if (!e.fileOpen) {
        e.fileOpen = &FileOpenState::instance();
    }
    if (e.supportFolder.isEmpty()) {
        e.supportFolder = applicationSupportFolder();
    }
    if (!e.registerObjectViews) {
        e.registerObjectViews = installProgramObjectViews;
    }
    // Asks for a repaint and then runs the callback from the event loop, so a step can let its
    // message be drawn before it blocks. With the state as the timer's context, the callback is
    // dropped if the state is destroyed first.
    if (!e.afterNextFrame) {
        e.afterNextFrame = [this](std::function<void()> done) {
            update();
            QTimer::singleShot(0, this, std::move(done));
        };
    }
    // Set whatever the caller passed, unlike the entries above. A new attempt does not reset it,
    // so all attempts of this state share the one object.
    e.once = &m_once;
    if (!fontService().hasRegistrar()) {
        installQtFontRegistrar(fontService());
    }
    m_statusText = translate(QLatin1String(kStartingUpKey));

    // The three buttons need no disabling while an attempt runs: each handler checks for that
    // itself and returns.
    connect(m_screen, &StartupScreen::retryRequested, this, &RootAppState::runStartupAttempt);
    connect(m_screen, &StartupScreen::downloadAgainRequested, this, &RootAppState::redownloadAssetsAndRestart);
    connect(m_screen, &StartupScreen::resetSettingsRequested, this, &RootAppState::resetSettingsAndRestart);
    rebuild();
}

// Returns a copy whose missing preferences are filled from the environment; the stored services
// stay as they were given.
CloudStoreServices RootAppState::cloudStores() const
{
    CloudStoreServices services = m_cloudStores;
    if (!services.preferences) {
        services.preferences = m_environment.preferences;
    }
    return services;
}

RootAppState::~RootAppState()
{
    // The sequence's steps use the appearance and preferences below: it goes first.
    delete m_sequence;
}

// Pushes the whole state to the start-up screen in one go, so callers change the fields first and
// call this last. The second argument of setError() is true only while a failure has named broken
// settings. The signal is sent even when the screen is gone.
void RootAppState::rebuild()
{
    if (m_screen) {
        m_screen->setProgress(m_progress, m_statusText);
        m_screen->setError(m_errorText, m_brokenSettings.has_value());
    }
    Q_EMIT rebuilt();
}

// The start-up screen outlives the arrival of the content by the length of the cross-fade. A
// report that comes in during that time is dropped, so the text does not change on a screen that
// is fading out.
void RootAppState::setStartupProgress(double fraction, const QString& text)
{
    if (!m_screen || m_content) {
        return;
    }
    m_progress = fraction;
    m_statusText = text;
    rebuild();
}

// Allows one attempt at a time and none once the content is there. The running flag is cleared on
// each way out: by showFailure(), by showContent() and when the updater takes over. A new way out
// has to clear it too, or the retry button would stop working. The old error is wiped and drawn
// away before any work begins.
void RootAppState::runStartupAttempt()
{
    if (m_attemptRunning || m_content) {
        return;
    }
    m_attemptRunning = true;
    m_errorText.clear();
    m_brokenSettings.reset();
    m_progress = 0;
    m_statusText = translate(QLatin1String(kStartingUpKey));
    rebuild();
    // The callback is handed to the update check and to the sequence, which may still hold it
    // after the state is destroyed; the guarded pointer then turns a report into nothing.
    const auto progress = [self = QPointer<RootAppState>(this)](double fraction, const QString& text) {
        if (self) {
            self->setStartupProgress(fraction, text);
        }
    };
    QFuture<bool> updating;
    // Catches only what is thrown while the check is being started; an error inside the returned
    // future surfaces later, in `proceed`. The preferences are loaded first because the check's
    // automatic-update switch and skipped version, as wired in makeRootAppState(), are read from
    // them.
    try {
        m_environment.appearance->loadApplicationPreferences();
        updating = m_environment.services.updateCheck->checkForUpdateAtStartup(progress);
    } catch (const std::exception& error) {
        showFailure(StartupFailure {QString::fromUtf8(error.what()), std::nullopt});
        return;
    }
    // Expects a finished future, as result() would otherwise block the window's thread. result()
    // also throws again whatever failed inside the check, which is why it stands within the try.
    const auto proceed = [this, progress](QFuture<bool> done) {
        try {
            if (done.result()) {
                // The updater restarts the program; the start-up screen stays until then.
                m_attemptRunning = false;
                return;
            }
        } catch (const std::exception& error) {
            showFailure(StartupFailure {QString::fromUtf8(error.what()), std::nullopt});
            return;
        }
        m_sequence = runStartupSequence(
            m_environment, progress, [this](StartupResult result) { showContent(result); },
            [this](const StartupFailure& failure) { showFailure(failure); }, this);
    };
    // A check that had nothing to wait for goes straight on, without a turn of the event loop.
    if (updating.isFinished()) {
        proceed(updating);
        return;
    }
    // Connected before setFuture(), so a future that finishes in between is still noticed. The
    // watcher is deleted later rather than at once because the slot runs inside its own signal.
    auto* watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, proceed] {
        watcher->deleteLater();
        proceed(watcher->future());
    });
    watcher->setFuture(updating);
}

// The message is logged in any case, but kept for display only while the start-up screen exists. A
// failure without broken settings also withdraws an earlier offer to reset them, since the field
// is overwritten with none.
void RootAppState::showFailure(const StartupFailure& failure)
{
    qWarning("Start-up failed: %s", qUtf8Printable(failure.message));
    m_attemptRunning = false;
    if (!m_screen) {
        return;
    }
    m_errorText = failure.message;
    m_brokenSettings = failure.brokenSettings;
    rebuild();
}

// Discards the archives, then starts a new attempt. The running flag stays clear until the queued
// attempt sets it; should another attempt have begun by then, the queued call returns at its own
// check.
void RootAppState::redownloadAssetsAndRestart()
{
    if (m_attemptRunning || m_content) {
        return;
    }
    m_errorText.clear();
    m_statusText = kRestartingAssetDownloads;
    rebuild();
    try {
        discardAssetArchiveDownloads(m_environment.supportFolder);
    } catch (const std::exception& error) {
        // The remembered broken settings are passed on, so a failed discard leaves the reset
        // button on offer; none here would take it away.
        showFailure(StartupFailure {QString::fromUtf8(error.what()), m_brokenSettings});
        return;
    }
    // The message is drawn before the new attempt replaces it.
    QTimer::singleShot(0, this, &RootAppState::runStartupAttempt);
}

// Works only after a failure that named the broken settings, as these say what to reset. If the
// reset itself fails they are kept, so the user can try again; otherwise the new attempt clears
// them.
void RootAppState::resetSettingsAndRestart()
{
    if (m_attemptRunning || m_content || !m_brokenSettings) {
        return;
    }
    try {
        resetStoredSettings(*m_environment.preferences, *m_brokenSettings, m_environment.supportFolder);
    } catch (const std::exception& error) {
        showFailure(StartupFailure {QString::fromUtf8(error.what()), m_brokenSettings});
        return;
    }
    runStartupAttempt();
}

// Makes the main screen from the result and fades it in over the start-up screen. Both fades last
// kCrossFadeMs and are started together, so the window is never left with neither widget.
void RootAppState::showContent(const StartupResult& result)
{
    m_attemptRunning = false;
    if (!m_screen) {
        return;
    }
    // The content field is set only after the factory has returned. If the factory throws, the
    // field stays empty and the failure can be retried, because the retry handlers refuse to run
    // once there is content.
    QWidget* content = nullptr;
    try {
        content = m_mainScreen(result);
    } catch (const std::exception& error) {
        showFailure(StartupFailure {QString::fromUtf8(error.what()), std::nullopt});
        return;
    }
    m_content = content;
    // Setting a parent hides a widget, hence the show() further down.
    m_content->setParent(this);
    m_content->setGeometry(rect());
    // The opacity is 0 before the widget is shown; otherwise the content would flash up fully
    // drawn for a moment before the fade.
    auto* incoming = new QGraphicsOpacityEffect(m_content);
    incoming->setOpacity(0);
    m_content->setGraphicsEffect(incoming);
    m_content->show();
    m_content->raise();

    auto* in = fadeIn(incoming, incomingCurve());
    connect(in, &QPropertyAnimation::finished, this, [this] {
        // After the animation has let go of its effect.
        QTimer::singleShot(0, this, [this] {
            // Taking the effect off deletes it and lets the content paint directly again. The
            // content may have been destroyed while the timer was pending, so it is checked first.
            if (m_content) {
                m_content->setGraphicsEffect(nullptr);
            }
            delete m_screen;
        });
    });
    m_screen->fadeOut(kCrossFadeMs, outgoingCurve());
    in->start(QAbstractAnimation::DeleteWhenStopped);
    Q_EMIT contentShown();
    // A chart that arrived during the start-up opens once the content has drawn its first frame.
    update();
    QTimer::singleShot(0, this, &RootAppState::openPendingPath);
}

// While no handler for chart files is set, the path is left pending and this does nothing. The
// path is taken out before the chart is opened, so a chart that fails to open is not tried again
// from here. Only KelvoraError is swallowed; other exceptions pass on.
void RootAppState::openPendingPath()
{
    FileOpenState& state = *m_environment.fileOpen;
    if (!state.openChartFile || !state.pendingOpenPath) {
        return;
    }
    if (const auto path = state.takePendingOpenPath()) {
        try {
            state.openChartFile(*path);
        } catch (const KelvoraError&) {
            // The documents report an unreadable chart themselves.
        }
    }
}

// Both widgets are placed by hand instead of by a layout because they lie on top of each other
// during the cross-fade, and a resize in that time has to reach both.
void RootAppState::resizeEvent(QResizeEvent* event)
{
    RootState::resizeEvent(event);
    if (m_screen) {
        m_screen->setGeometry(rect());
    }
    if (m_content) {
        m_content->setGeometry(rect());
    }
}

namespace {

// The restore question: "Start fresh" answers no, "Restore" yes; closing it starts fresh.
bool askRestoreTabs(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    box.addButton(translate(QStringLiteral("uiStartFresh")), QMessageBox::RejectRole);
    QPushButton* restore = box.addButton(translate(QStringLiteral("uiRestore")), QMessageBox::AcceptRole);
    box.setDefaultButton(restore);
    box.exec();
    // Escape ends at the only button with the reject role, so it counts as a no just like closing
    // the box. Comparing with `restore` makes everything but a press of that button a no.
    return box.clickedButton() == restore;
}

// The start-up's offer of an update, over the window while it shows; without one, later.
StartupUpdateAnswer askAboutStartupUpdate(QWidget* window, const QString& version, bool freshInstall)
{
    if (!window || !window->isVisible()) {
        return StartupUpdateAnswer::later;
    }
    // A dialog that ends without a choice gives no value and counts as later, so nothing is
    // installed and no version is marked as skipped.
    switch (showUpdateAvailableDialog(window, version, freshInstall, false).value_or(UpdateChoice::later)) {
    case UpdateChoice::install:
        return StartupUpdateAnswer::install;
    case UpdateChoice::skip:
        return StartupUpdateAnswer::skip;
    case UpdateChoice::later:
        break;
    }
    return StartupUpdateAnswer::later;
}

// The preferences key of the account server's address; none on a fresh install, and then the
// notifications inbox sends nothing.
constexpr char kAccountServerKey[] = "accountServer";

// The program's notifications inbox in the public scope, run while the application is in front.
struct ProgramInbox {
    // The order of these members is the order of their construction: the inbox is built on the
    // account, and the host and the sync notices on the inbox. Moving one up would hand it a
    // reference to a member that does not exist yet.
    PublicInboxAccount account;
    NotificationInbox inbox;
    InboxHost host;
    InboxSyncNotices syncNotices; // the chart sync's upload notices
    std::shared_ptr<CloudChartDownloads> downloads;

    explicit ProgramInbox(Preferences& preferences)
        : account(QUrl(preferences.value(QLatin1String(kAccountServerKey)).value_or(QVariant()).toString()))
        , inbox(preferences, account)
        , host(inbox)
        , syncNotices(inbox)
    {
    }
};

// The start-up's downloads: the asset archives from the download server once one is set (until
// then the archives that ship), the language catalogs from the account server.
struct ProgramDownloads {
    // Null while no download server is set; the environment's downloader is then null as well.
    std::unique_ptr<ServerAssetDownloads> assets;
    ServerLanguageCatalogUpdater languages;

    // The server is read once, here. A change of the preference reaches the asset downloads only
    // when this object is made again.
    ProgramDownloads(const Preferences& preferences, const QUrl& accountApi)
        : languages(accountApi)
    {
        if (const auto server = downloadServerOf(preferences)) {
            assets = std::make_unique<ServerAssetDownloads>(*server);
        }
    }
};

} // namespace

// Builds the services first, then the state from them, and last registers the screens that need
// the finished state. The pointers passed in are kept without ownership by services and callbacks,
// so they must outlive the returned state. All but the file chooser may be null without a
// replacement; the features behind them then do without.
RootState* makeRootAppState(FileChooser* fileChooser, UpdaterService* updater, WindowFrame* frame,
    SecureStore* secureStore, UrlLauncher* urlLauncher)
{
    // Static because its address is kept by the documents' services and the bulk import long after
    // this function has returned.
    static NoFileChooser noChooser;
    RootAppStateParts parts;
    // Held by its concrete type for a moment, since the folder is taken from the file's name
    // before the pointer moves into the parts. The raw pointers taken from the parts below stay
    // valid when the parts are moved into the state: the owner changes, not the object.
    auto settingsFile = std::make_unique<SettingsFilePreferences>();
    const QString settingsFolder = QFileInfo(settingsFile->fileName()).absolutePath();
    parts.preferences = std::move(settingsFile);
    parts.cloudStores = {secureStore, urlLauncher, parts.preferences.get()};
    // The window is known once the state exists; the documents' dialogs and close ask for it then.
    auto window = std::make_shared<QPointer<QWidget>>();
    // Two layers, each with its job: the shared pointer lets every copied callback see the value
    // that is filled in later, and the QPointer turns null by itself when the state is destroyed.
    // Callers therefore get null before the state exists and after it is gone.
    const auto windowOf = [window]() -> QWidget* { return *window ? (*window)->window() : nullptr; };
    auto prompts = std::make_shared<QtDocumentPrompts>(windowOf);
    // The window's close asks about design changes of the controller that the start-up loads.
    auto designChanges = std::make_shared<DesignChangesGuard>(std::make_shared<QtDesignPrompts>(windowOf));
    DocumentServices services;
    services.preferences = parts.preferences.get();
    services.fileChooser = fileChooser ? fileChooser : &noChooser;
    services.prompts = prompts.get();
    services.documentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    services.supportFolder = applicationSupportFolder();
    services.windowMounted = [window] { return !window->isNull(); };
    services.designChanges = designChanges;
    // Read at the time of asking, so a changed preference counts at once. Without a state the
    // answer is to ask the user.
    const auto restoreTabs = [window] {
        auto* root = qobject_cast<RootAppState*>(window->data());
        const AppearanceScheduler* appearance = root ? root->environment().appearance : nullptr;
        return appearance ? appearance->preferences().restoreTabs : RestoreTabsChoice::ask;
    };
    services.restoreTabs = restoreTabs;
    std::shared_ptr<TabSessionStore> sessionStore;
    // Without a secure store there is no session store, and both the documents' session and the
    // start-up's reading of the tabs stay unset.
    if (secureStore) {
        SessionStoreServices session;
        session.supportFolder = applicationSupportFolder();
        session.secureStore = secureStore;
        session.keyFile = QDir(settingsFolder).filePath(QLatin1String(kSessionKeyFileName));
        session.preferences = parts.preferences.get();
        session.restoreTabs = restoreTabs;
        session.askRestore
            = [windowOf](const QString& title, const QString& text) { return askRestoreTabs(windowOf(), title, text); };
        session.tell = [prompts](const QString& text) { prompts->showNotice(text, kNoticeDuration); };
        sessionStore = std::make_shared<TabSessionStore>(std::move(session));
        services.session = sessionStore;
    }
    services.chartEntry
        = programChartEntry(windowOf, [prompts](const QString& text) { prompts->showNotice(text, kNoticeDuration); });
    services.closeApplicationWindow = [window] {
        if (*window) {
            (*window)->window()->close();
        }
    };
    auto inbox = std::make_shared<ProgramInbox>(*parts.preferences);
    // The environment gets plain pointers into this object. It stays alive because the main screen
    // factory below captures it, and the state keeps that factory.
    auto downloads = std::make_shared<ProgramDownloads>(*parts.preferences, inbox->account.apiRoot());
    parts.environment.downloader = downloads->assets.get();
    parts.environment.languageUpdates = &downloads->languages;
    NotificationsParts notifications;
    notifications.inbox = &inbox->inbox;
    // The one chart sync service: the saves, the inbox's downloads and the start-up share it.
    ChartSyncParts syncParts;
    syncParts.preferences = parts.preferences.get();
    syncParts.supportFolder = applicationSupportFolder();
    syncParts.notices = &inbox->syncNotices;
    // The store services are copied into the callback, as `parts` is moved away before a client
    // may be asked for.
    syncParts.makeClient = [stores = parts.cloudStores](const QString& provider, const QString& accountHash) {
        return makeCloudStoreClient(stores, provider, accountHash);
    };
    auto chartSync = std::make_shared<ChartSyncService>(std::move(syncParts));
    services.saving = std::make_shared<SyncChartSaving>(chartSync);
    inbox->downloads = std::make_shared<SyncCloudChartDownloads>(chartSync);
    parts.environment.services.chartSync = std::make_shared<ServiceChartSyncStart>(chartSync);
    notifications.sync = inbox->downloads.get();
    // These two are read from `services` before it is moved into the documents just below.
    notifications.chooser = services.fileChooser;
    notifications.documentsFolder = services.documentsFolder;
    // The prompts live as long as the documents that use them.
    auto* documents = new OpenDocuments(std::move(services));
    notifications.documents = documents;
    // The two sides need each other: the documents were built with savings that go through the
    // sync, so the sync can learn of the documents only afterwards.
    chartSync->setOpenDocuments(documents);
    notifications.recent = &documents->recentCharts();
    // The deleter carries a copy of the prompts, which is released only after the documents are
    // deleted.
    parts.documents = std::shared_ptr<OpenDocuments>(documents, [prompts](OpenDocuments* d) { delete d; });
    parts.environment.services.recentCharts = std::make_shared<DocumentsRecentChartsLoad>(parts.documents);
    parts.environment.services.welcomeQuotes = std::make_shared<CatalogWelcomeQuotePreload>(parts.preferences.get());
    parts.environment.services.printBundles = std::make_shared<StorePrintBundlePreparation>();
    // Looked up on each call, so a version skipped earlier in the same run is already known to a
    // later check.
    const auto skippedVersion = [window]() -> std::optional<QString> {
        auto* root = qobject_cast<RootAppState*>(window->data());
        const AppearanceScheduler* appearance = root ? root->environment().appearance : nullptr;
        return appearance ? appearance->preferences().skippedVersion : std::nullopt;
    };
    // The start-up check and the manual one set their controllers up alike.
    const auto updateSetup = [preferences = parts.preferences.get(), updater, urlLauncher, skippedVersion] {
        // May come back empty, and then there is no controller to set up; both users of this
        // function have to expect that.
        auto setup = updateControllerSetup(*preferences, updater, urlLauncher, applicationSupportFolder());
        if (setup) {
            setup->skippedVersion = skippedVersion;
        }
        return setup;
    };
    StartupUpdateCheckParts updateCheck;
    updateCheck.setup = updateSetup;
    // Counts as off as long as there is no state or no appearance to read the switch from.
    updateCheck.autoUpdates = [window] {
        auto* root = qobject_cast<RootAppState*>(window->data());
        return root && root->environment().appearance && root->environment().appearance->preferences().autoUpdates;
    };
    updateCheck.skippedVersion = skippedVersion;
    // Saved at once and not just remembered, so the choice survives a restart. The change is made
    // in the same preferences that `skippedVersion` reads.
    updateCheck.skipVersion = [window](const QString& version) {
        auto* root = qobject_cast<RootAppState*>(window->data());
        if (AppearanceScheduler* appearance = root ? root->environment().appearance : nullptr) {
            appearance->preferences().skippedVersion = version;
            appearance->saveApplicationPreferences();
        }
    };
    updateCheck.ask = [windowOf](const QString& version, bool freshInstall) {
        return askAboutStartupUpdate(windowOf(), version, freshInstall);
    };
    // Falls back to the key itself, so a text is returned even before the state exists.
    updateCheck.translate = [window](const QString& key) {
        auto* root = qobject_cast<RootAppState*>(window->data());
        return root && root->environment().translations ? root->environment().translations->translate(key) : key;
    };
    parts.environment.services.updateCheck = std::make_shared<ControllerStartupUpdateCheck>(std::move(updateCheck));
    // The store went into the documents' services before they were made, so it gets its way back
    // to them only now.
    if (sessionStore) {
        sessionStore->setDocuments(documents);
        parts.environment.services.tabSession = std::make_shared<DocumentsTabSessionRead>(sessionStore);
    }
    openFileChannelPathsIn(FileOpenState::instance(), parts.documents,
        [prompts](const QString& text) { prompts->showNotice(text, kNoticeDuration); });
    // Filled once the root state exists; the main screen is made later, from the start-up's result.
    auto settingsServices = std::make_shared<SettingsServices>();
    auto applicationTheme = std::make_shared<QPointer<ApplicationTheme>>();
    // Called by showContent() after the state is complete, and again on a retry if an earlier call
    // threw. The shared holders captured here are still empty when the callback is made and filled
    // by the time it runs.
    parts.mainScreen = [documents = parts.documents, window, updater, prompts, designChanges, frame, sessionStore,
                           settingsServices, inbox, downloads, notifications, applicationTheme,
                           preferences = parts.preferences.get(), chartSync](const StartupResult& result) -> QWidget* {
        MainScreenParts screen;
        screen.syncReady = [chartSync] { return chartSync->configured(); };
        screen.syncBusy = [chartSync] { return chartSync->busy() || chartSync->importing(); };
        screen.notifications = notifications;
        screen.preferences = preferences;
        screen.documents = documents;
        screen.session = sessionStore;
        screen.controller = result.designDocuments;
        screen.frame = frame;
        // The guard was handed to the documents before any controller was loaded; from here on it
        // asks about the one the start-up produced.
        designChanges->setController(result.designDocuments);
        if (updater) {
            screen.readVersion = [updater] { return updater->currentVersion(); };
        }
        // The theme is looked up on each call instead of being captured, so a switch of theme
        // shows at the next drawing. With no current theme there is no colour to give.
        screen.themeColor = [window](const QString& name) -> std::optional<quint32> {
            auto* root = qobject_cast<RootAppState*>(window->data());
            const AppearanceScheduler* appearance = root ? root->environment().appearance : nullptr;
            if (!appearance || !appearance->themes().current()) {
                return std::nullopt;
            }
            return appearance->themes().current()->color(name);
        };
        screen.colorTheme = [window]() -> const ColorTheme* {
            auto* root = qobject_cast<RootAppState*>(window->data());
            const AppearanceScheduler* appearance = root ? root->environment().appearance : nullptr;
            return appearance && appearance->themes().current() ? &*appearance->themes().current() : nullptr;
        };
        screen.northChartStyle = [] { return globalSettings().chartType == ChartStyle::northIndian; };
        // Copied because `result` is only a reference to the caller's object, while the timer
        // callback below runs after this function has returned.
        const auto controller = result.designDocuments;
        auto* main = new MainScreen(std::move(screen));
        // The chart page shows the "preparing view" card while an action rebuilds it.
        new PreparingViewOverlay(main->pageArea()->page());
        // The cloud entries of the menu bar and the home screen follow the sync.
        QObject::connect(chartSync.get(), &ChartSyncService::changed, main, &MainScreen::scheduleRebuild);
        // The page's objects take the theme's colours from their sources: drawn again in new ones.
        if (*applicationTheme) {
            QObject::connect(*applicationTheme, &ApplicationTheme::applied, main, &MainScreen::scheduleRebuild);
        }
        // Needs the settings services in place, which the wiring does right after the state is
        // constructed, before a start-up can deliver its result.
        placeChangeFontButton(main->menuBar()->fontPlace(), *settingsServices);
        if (auto* root = qobject_cast<RootAppState*>(window->data()); root && root->environment().appearance) {
            placeThemeMenuControl(main->menuBar()->themePlace(), *root->environment().appearance);
        }
        // Layout files that did not read at start-up are named once, after the first frame.
        QTimer::singleShot(0, main, [controller, prompts] {
            if (controller) {
                announceSetAsideLayoutFiles(*controller, *prompts);
            }
        });
        return main;
    };
    // Taken before `parts` is moved away, after which its documents pointer is empty. The screen
    // registry may outlive the state, so its callbacks hold the documents weakly and do not keep
    // the charts open.
    const std::weak_ptr<OpenDocuments> matchmakingDocuments = parts.documents;
    // From here on `parts` is spent. What is needed below is read from the state's environment,
    // where the constructor has filled in the appearance and translations that the parts left
    // open.
    auto* state = new RootAppState(std::move(parts));
    *window = state;
    // The application's colours, font and locale follow the selected theme from here on.
    *applicationTheme = new ApplicationTheme(
        *state->environment().appearance, fontService(), *state->environment().translations, state);
    SettingsServices settings;
    settings.preferences = state->environment().preferences;
    settings.appearance = state->environment().appearance;
    settings.activeChart = &documents->activeChart();
    settings.prompts = prompts.get();
    installSettingsDialog(screenRegistry(), settings);
    installSyncSettingsPanel(settingsPageRegistry(), chartSync);
    CloudChartsParts cloudCharts;
    cloudCharts.service = chartSync;
    cloudCharts.documents = documents;
    cloudCharts.prompts = prompts.get();
    screenRegistry().add(
        QStringLiteral("syncOpenCloud"), [cloudCharts](QWidget* parent) { openCloudCharts(parent, cloudCharts); });
    BulkImportParts bulkImport;
    bulkImport.service = chartSync;
    bulkImport.fileChooser = fileChooser ? fileChooser : &noChooser;
    screenRegistry().add(
        QStringLiteral("syncBulkImport"), [bulkImport](QWidget* parent) { showBulkImport(parent, bulkImport); });
    *settingsServices = settings;
    QuickPanelServices panels;
    panels.preferences = settings.preferences;
    panels.activeChart = settings.activeChart;
    // The database is asked for on each call, so one that becomes ready after this wiring is still
    // found. Without one the search simply finds nothing.
    panels.search = [](const QString& text) {
        const auto places = programPlacesDatabase();
        return places ? places->searchPlaces(text) : QtFuture::makeReadyFuture(QList<Place>());
    };
    // Unlike a search, an insert has no harmless empty answer: any number would pass for the id of
    // a stored city. Without a database the future therefore carries an error.
    panels.insertCity = [](const City& city) {
        const auto places = programPlacesDatabase();
        return places ? places->insertCity(city)
                      : QtFuture::makeExceptionalFuture<qint64>(
                          std::make_exception_ptr(StateError(TzDatabaseManager::notInitialisedMessage())));
    };
    installQuickPanels(screenRegistry(), panels);
    // Gives null both when the documents are gone and when no chart is active, so the panel has to
    // handle a missing chart.
    registerVimsottariDasaPanel(screenRegistry(), [documents = matchmakingDocuments]() -> std::shared_ptr<ChartRecord> {
        const auto open = documents.lock();
        return open ? open->activeChart().value() : nullptr;
    });
    HelpWindowParts help;
    // The download server is read each time it is asked for, so one that is set later is used
    // without a restart. Without a launcher the callback reports false, the same as a failed
    // launch.
    help.fillManualPlace = [preferences = state->environment().preferences, urlLauncher](QWidget* place) {
        installManualButton(
            place, [preferences] { return preferences ? downloadServerOf(*preferences) : std::nullopt; },
            [urlLauncher](const QUrl& url) { return urlLauncher && urlLauncher->launch(url); });
    };
    installHelpWindow(screenRegistry(), help);
    // A new controller is made whenever the callback runs, from the setup shared with the start-up
    // check; without a setup it is null.
    registerCheckForUpdatesScreen(screenRegistry(), [updateSetup]() -> std::unique_ptr<UpdateController> {
        auto setup = updateSetup();
        return setup ? std::make_unique<UpdateController>(std::move(*setup)) : nullptr;
    });
    installGuidedTourReplay(screenRegistry());
    registerPrintLayoutsScreen(screenRegistry());
    registerBundlePrintScreen(screenRegistry());
    registerMovementPrintScreen(screenRegistry());
    registerNumerologyScreens(screenRegistry(), applicationSupportFolder());
    registerPanchPakshiScreen(screenRegistry(), applicationSupportFolder());
    // The window's registration is an argument of the outer call, so it runs first and its result
    // is handed to the screen.
    registerMatchmakingScreen(screenRegistry(), matchmakingDocuments, notifications.chooser,
        registerMatchmakingWindow(screenRegistry(), applicationSupportFolder(), settings.preferences));
    installAstronomyScreens(screenRegistry(), panels.search);
    installTransitScreens(screenRegistry(), matchmakingDocuments, applicationSupportFolder());
    registerPanchangScreen(screenRegistry(), applicationSupportFolder(), panels.search);
    // The dereference relies on the state's constructor, which puts in the program's own
    // translation service when the environment names none.
    installLanguageEditor(screenRegistry(), *state->environment().translations);
    return state;
}

} // namespace kelvora
