#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include "common/json.h"
#include "documents/document_prompts.h"
#include "settings/appearance_scheduler.h"

namespace kelvora {

class DesignDocumentController;
class FileWriteSteps;
class OpenDocuments;
class Preferences;
class SecureStore;
struct ChartRecord;
struct OpenDocument;

// A timer of the session store, so that tests can run time by hand.
class SessionTimer {
public:
    virtual ~SessionTimer() = default;
    // Starts, or starts again from now.
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
};

// Makes a single-shot or repeating timer that calls `fire` on the UI thread.
using SessionTimerFactory = std::function<std::unique_ptr<SessionTimer>(bool repeating, std::function<void()> fire)>;

inline constexpr std::chrono::milliseconds kSessionDebounce {400};
inline constexpr std::chrono::milliseconds kSessionPeriod {30000};
inline constexpr std::chrono::milliseconds kRestoreStep {16};
// Preference set once the user was told that the session key is kept in the private key file.
inline constexpr char kSessionKeyFileToldKey[] = "sessionKeyFileTold";
// The private key file's name, in the user's settings folder.
inline constexpr char kSessionKeyFileName[] = "chart_session.key";

struct SessionStoreServices {
    QString supportFolder; // the session lives in its "session"
    SecureStore* secureStore = nullptr; // required
    // Where the session key is kept, owner only, when no secure store answers; empty: tabs are
    // then not kept.
    QString keyFile;
    // Remembers that the user was told where the key is, so that it is said once.
    Preferences* preferences = nullptr;
    std::function<RestoreTabsChoice()> restoreTabs; // none: "ask"
    // The restore question with translated title and text; true restores. None: start fresh.
    std::function<bool(const QString& title, const QString& text)> askRestore;
    // A translated message shown once (an unreadable session, an unavailable keyring).
    std::function<void(const QString& text)> tell;
    FileWriteSteps* writeSteps = nullptr; // none: the file system's
    SessionTimerFactory timers; // none: QTimer
};

// What the window gives the restore: done and total of the tabs, and busy around it.
struct RestoreCallbacks {
    std::function<void(int done, int total)> progress;
    std::function<void(bool busy)> busy;
    std::function<void()> finished; // once the offer is answered and autosave is attached
};

// The session entry of one document: id, path, chart, originalJson and every view field.
Json sessionEntryJson(const OpenDocument& document);
// The session text: version 1, the active id (or null) and the entries in tab order.
Json sessionTextJson(const QList<std::shared_ptr<OpenDocument>>& documents, const std::optional<QString>& activeId);
// A document rebuilt from an entry; fails with TypeError when its chart does not read.
std::shared_ptr<OpenDocument> restoreSessionTab(const Json& entry);

// The encrypted session of open tabs and the run marker beside it. Reads the last session at
// start-up, offers it after the first frame, then writes the tabs 400 ms after the last change and
// every 30 s while documents are open. Writes are whole-file replacements, one after the other on
// the UI thread, so a crash leaves the previous session or the new one.
class TabSessionStore : public QObject, public SessionWriter {
    Q_OBJECT
public:
    explicit TabSessionStore(SessionStoreServices services, QObject* parent = nullptr);
    ~TabSessionStore() override;

    // The documents it restores into and writes; set before `offerRestore`.
    void setDocuments(OpenDocuments* documents) { m_documents = documents; }

    QString sessionPath() const;
    QString runMarkerPath() const;

    // Once at start-up: notes an unexpected end, reads the session, writes the run marker.
    void readTabSession();
    // Once after the first frame: restores as the policy says or asks, then attaches autosave.
    void offerRestore(RestoreCallbacks callbacks);
    // Each change of the controller schedules a write.
    void listenTo(DesignDocumentController& controller);

    void scheduleSessionSave();
    // Writes all open documents now; false when nothing was written.
    bool writeSessionNow();
    bool writeSession(const QList<std::shared_ptr<OpenDocument>>& documents, const std::optional<QString>& activeId);

    void suspendAutomaticWrites() override;
    void resumeAutomaticWrites() override;
    bool writeFinalSession(
        const QList<std::shared_ptr<OpenDocument>>& documents, const std::optional<QString>& activeId) override;
    void removeRunMarker() override;

    bool started() const { return m_started; }
    bool unexpectedEnd() const { return m_unexpectedEnd; }
    // The key is kept in the private key file: no secure store answered.
    bool keyInFile() const { return m_keyInFile; }
    bool autosaveAttached() const { return m_attached; }
    // Documents of the session read at start, until the restore took them.
    qsizetype savedDocumentCount() const;

private:
    std::unique_ptr<SessionTimer> makeTimer(bool repeating, std::function<void()> fire);
    QByteArray loadKey();
    void tellKeyPlace();
    void restoreStep();
    void finishRestore();
    void attachAutosave(bool restored);
    void periodicWrite();

    SessionStoreServices m_services;
    OpenDocuments* m_documents = nullptr;
    std::optional<Json> m_saved;
    QByteArray m_key; // empty when the keyring was unavailable: nothing is written this run
    bool m_started = false;
    bool m_offered = false;
    bool m_attached = false;
    bool m_suspended = false;
    bool m_unexpectedEnd = false;
    bool m_unreadable = false;
    bool m_keyInFile = false;
    std::shared_ptr<ChartRecord> m_rememberedChart;
    std::unique_ptr<SessionTimer> m_debounce;
    std::unique_ptr<SessionTimer> m_period;
    std::unique_ptr<SessionTimer> m_step; // the pause before each restored tab
    RestoreCallbacks m_restoreCallbacks;
    qsizetype m_restoreIndex = 0;
    QList<std::shared_ptr<OpenDocument>> m_restored;
};

} // namespace kelvora
