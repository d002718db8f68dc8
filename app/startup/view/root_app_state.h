#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QPointer>

#include "common/platform/preferences.h"
#include "settings/appearance_scheduler.h"
#include "shell/view/root_app.h"
#include "startup/startup_sequence.h"
#include "startup/view/startup_screen.h"
#include "sync/cloud_store_clients.h"

class QEasingCurve;

namespace kelvora {

class SecureStore;

class FileChooser;
class OpenDocuments;
class UpdaterService;
class UrlLauncher;
class WindowFrame;

// Makes the main content from what the start-up prepared; the shell's workspace until the
// main screen exists.
using MainScreenFactory = std::function<QWidget*(const StartupResult&)>;
QWidget* todaysWorkspace(const StartupResult& result);

// The curves of the cross-fade from the start-up screen to the content.
QEasingCurve incomingCurve();
QEasingCurve outgoingCurve();

struct RootAppStateParts {
    std::unique_ptr<Preferences> preferences; // none: the user's preferences file
    // The pieces an attempt works on; the preferences, the appearance, the support folder, the
    // object views and the frame wait are filled in when left empty.
    StartupEnvironment environment;
    MainScreenFactory mainScreen; // none: `todaysWorkspace`
    std::shared_ptr<OpenDocuments> documents; // none: no chart documents (tests of the start-up alone)
    CloudStoreServices cloudStores; // what the copy in the user's drive signs in and stores with
};

// The root state: runs one start-up attempt at a time behind the start-up screen, shows its
// failure with the ways out, and cross-fades to the content once an attempt succeeds. Lives for
// the whole process; the steps that run once per process are remembered here.
class RootAppState : public RootState {
    Q_OBJECT
public:
    static constexpr int kCrossFadeMs = 500;
    static inline const QString kRestartingAssetDownloads = QStringLiteral("Restarting asset downloads");

    explicit RootAppState(RootAppStateParts parts = {}, QWidget* parent = nullptr);
    ~RootAppState() override;

    void start() override { runStartupAttempt(); }
    QWidget* content() const override { return m_content; }
    bool startupFailed() const override { return !m_content && !m_attemptRunning && !m_errorText.isEmpty(); }

    // One start-up attempt; does nothing while one runs or once the content is shown.
    void runStartupAttempt();
    // Discards the partial asset downloads, then starts a new attempt.
    void redownloadAssetsAndRestart();
    // Stores the first-run settings (keeping the broken text aside), then starts a new attempt.
    void resetSettingsAndRestart();
    // Progress of the running attempt; dropped once the start-up screen is gone.
    void setStartupProgress(double fraction, const QString& text);

    double progress() const { return m_progress; }
    const QString& statusText() const { return m_statusText; }
    const QString& errorText() const { return m_errorText; }
    bool attemptRunning() const { return m_attemptRunning; }
    // The start-up screen, null once the content replaced it.
    StartupScreen* startupScreen() const { return m_screen; }
    const StartupEnvironment& environment() const { return m_environment; }
    const std::shared_ptr<OpenDocuments>& documents() const { return m_documents; }
    // Its preferences stand in for none given.
    CloudStoreServices cloudStores() const;

Q_SIGNALS:
    // After each change of progress, status or error.
    void rebuilt();
    // The content is shown (the cross-fade has started).
    void contentShown();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void showFailure(const StartupFailure& failure);
    void showContent(const StartupResult& result);
    void openPendingPath();

    std::unique_ptr<Preferences> m_preferences;
    std::shared_ptr<OpenDocuments> m_documents; // after the preferences it reads, before the state
    CloudStoreServices m_cloudStores;
    std::unique_ptr<AppearanceScheduler> m_appearance;
    StartupEnvironment m_environment;
    MainScreenFactory m_mainScreen;
    StartupOnce m_once;
    QPointer<StartupScreen> m_screen;
    QPointer<StartupSequence> m_sequence;
    QWidget* m_content = nullptr;
    std::optional<StoredSettings> m_brokenSettings;
    double m_progress = 0;
    QString m_statusText;
    QString m_errorText;
    bool m_attemptRunning = false;
};

// The root state of the program, on the user's own preferences and support folder, with the open
// documents whose recent list the start-up reads and which open the paths of the file channel;
// their dialogs use `fileChooser` (none: every dialog counts as cancelled). Its main screen tells the
// version of `updater` (none: unreadable); its caption buttons act through `frame` (none: on the
// widget's window). The session of open tabs keeps its key in `secureStore` (none: no session is
// kept); the cloud store clients keep their tokens there too and sign in through `urlLauncher`.
RootState* makeRootAppState(FileChooser* fileChooser = nullptr, UpdaterService* updater = nullptr,
    WindowFrame* frame = nullptr, SecureStore* secureStore = nullptr, UrlLauncher* urlLauncher = nullptr);

} // namespace kelvora
