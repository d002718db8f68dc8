#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QFuture>
#include <QObject>
#include <QString>

#include "settings/settings_store.h"
#include "startup/startup_services.h"

namespace kelvora {

class AppearanceScheduler;
class DataAssetDownloader;
class DesignDocumentController;
class LanguageCatalogUpdater;
class ObjectKindRegistry;
class Preferences;
class TranslationService;
struct FileOpenState;

// The steps that run once per process however many attempts there are; kept by the root state.
struct StartupOnce {
    bool fontCatalogLoaded = false;
    bool chartSyncStarted = false;
    bool tabSessionRead = false;
};

// What an attempt works on. Null pointers take the process-wide service of that kind.
struct StartupEnvironment {
    Preferences* preferences = nullptr; // required: the store of "settings"
    AppearanceScheduler* appearance = nullptr; // required
    TranslationService* translations = nullptr;
    LanguageCatalogUpdater* languageUpdates = nullptr; // none: no catalog changes
    DataAssetDownloader* downloader = nullptr; // none: the archives that ship with the program
    FileOpenState* fileOpen = nullptr;
    ObjectKindRegistry* objectKinds = nullptr;
    StartupOnce* once = nullptr; // none: a set of the sequence's own
    QString supportFolder; // required
    QString assetRoot = QStringLiteral(":/");
    StartupServices services;
    // Enters the fourteen kinds of design object with their views (the views live above the engine).
    std::function<void(ObjectKindRegistry&)> registerObjectViews;
    // Calls its argument once the next frame has been drawn; none: on the next turn of the loop.
    std::function<void(std::function<void()>)> afterNextFrame;
};

// What a successful attempt hands to the main screen.
struct StartupResult {
    std::shared_ptr<DesignDocumentController> designDocuments; // loaded
};

// Why an attempt failed: the failure's own text, and the settings that could not be read when
// that was the cause (a reset of them is then offered).
struct StartupFailure {
    QString message;
    std::optional<StoredSettings> brokenSettings;
};

// The translation keys of the start-up steps, with their fractions.
inline constexpr char kStartingUpKey[] = "uiStartingUp";

// One run of the start-up sequence: settings, languages, data assets, fonts, the places database,
// page layouts, the ephemeris folder, the KP tables, the kinds of design object and the services
// of the home screen, in this order. Each step returns to the event loop before the next, so the
// start-up screen keeps drawing and file-open calls are served. Destroying the object drops the
// steps still to come.
class StartupSequence : public QObject {
    Q_OBJECT
public:
    using Finished = std::function<void(StartupResult)>;
    using Failed = std::function<void(const StartupFailure&)>;

    StartupSequence(StartupEnvironment environment, StartupProgress progress, QObject* parent = nullptr);
    ~StartupSequence() override;

    // Starts the first step on the next turn of the event loop; exactly one of the two is called.
    void start(Finished finished, Failed failed);

private:
    using Next = std::function<void()>;
    using Step = std::function<void(const Next&)>;

    void buildSteps();
    void runStep(std::size_t index);
    // Runs `work`; a failure it throws ends the attempt.
    void guarded(const std::function<void()>& work);
    // Calls `done` with the future's result once it is ready, from the event loop, unless the
    // sequence is gone by then; a failure of the future ends the attempt.
    template <typename T, typename Done> void whenReady(QFuture<T> future, Done done);
    void fail(const StartupFailure& failure);
    void report(double fraction, const char* key);

    StartupEnvironment m_environment;
    StartupProgress m_progress;
    Finished m_finished;
    Failed m_failed;
    std::vector<Step> m_steps;
    StartupOnce m_ownOnce;
    StoredSettings m_stored;
    StartupResult m_result;
    bool m_over = false;
};

// Starts a sequence owned by `parent` and gives it back (it deletes itself when done).
StartupSequence* runStartupSequence(StartupEnvironment environment, const StartupProgress& progress,
    StartupSequence::Finished finished, StartupSequence::Failed failed, QObject* parent);

// The support folder of the program (QStandardPaths' application data folder).
QString applicationSupportFolder();

} // namespace kelvora
