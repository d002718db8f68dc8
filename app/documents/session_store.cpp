#include "documents/session_store.h"

#include <limits>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "common/atomic_file.h"
#include "common/errors.h"
#include "common/platform/preferences.h"
#include "common/platform/secure_store.h"
#include "common/view_refresh.h"
#include "design/design_document_controller.h"
#include "documents/open_document.h"
#include "documents/open_documents.h"
#include "documents/session_container.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

constexpr char kSessionFolder[] = "session";
constexpr char kSessionFile[] = "charts.session";
constexpr char kRunMarkerSuffix[] = ".run";

// The rotation choices in the order they are matched.
const QStringList& rotationChoices()
{
    static const QStringList choices {QStringLiteral("sun"), QStringLiteral("moon"), QStringLiteral("mars"),
        QStringLiteral("mercury"), QStringLiteral("jupiter"), QStringLiteral("venus"), QStringLiteral("saturn"),
        QStringLiteral("rahu"), QStringLiteral("ketu"), QStringLiteral("ii"), QStringLiteral("iii"),
        QStringLiteral("iv"), QStringLiteral("v"), QStringLiteral("vi"), QStringLiteral("vii"), QStringLiteral("viii"),
        QStringLiteral("ix"), QStringLiteral("x"), QStringLiteral("xi"), QStringLiteral("xii")};
    return choices;
}

Json optionalSeconds(const std::optional<int>& seconds)
{
    return seconds ? Json(*seconds) : Json(nullptr);
}

int intOr(const Json& map, const char* key, int fallback)
{
    const auto it = map.find(key);
    if (it == map.end() || !it->is_number_integer()) {
        return fallback;
    }
    const auto value = it->get<long long>();
    return value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max() ? fallback
                                                                                              : static_cast<int>(value);
}

std::optional<int> optionalInt(const Json& map, const char* key)
{
    const auto it = map.find(key);
    if (it == map.end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    return intOr(map, key, 0);
}

std::optional<Moment> transitMoment(const Json& view)
{
    const auto it = view.find("transitDate");
    if (it == view.end() || !it->is_string()) {
        return std::nullopt;
    }
    const QDateTime parsed = QDateTime::fromString(toQString(*it), Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        return std::nullopt;
    }
    return fromQDateTime(parsed);
}

class QtSessionTimer : public SessionTimer {
public:
    QtSessionTimer(bool repeating, std::function<void()> fire)
    {
        m_timer.setSingleShot(!repeating);
        QObject::connect(&m_timer, &QTimer::timeout, std::move(fire));
    }
    void start(std::chrono::milliseconds interval) override { m_timer.start(interval); }
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

} // namespace

Json sessionEntryJson(const OpenDocument& document)
{
    const ChartViewState& view = document.chart->view;
    Json viewMap = Json::object();
    viewMap["layout"] = view.layout;
    viewMap["page"] = view.page;
    viewMap["varshphalYear"] = view.varshphalYear;
    viewMap["rotateOn"] = view.rotateOn;
    viewMap["transitDate"] = view.transitDate ? Json(isoUtcText(*view.transitDate)) : Json(nullptr);
    viewMap["timeZoneTransit"] = optionalSeconds(view.timeZoneTransitSeconds);
    viewMap["dstOffsetTransit"] = optionalSeconds(view.dstOffsetTransitSeconds);
    Json entry = Json::object();
    entry["id"] = document.chart->id;
    entry["path"] = document.path ? Json(*document.path) : Json(nullptr);
    entry["chart"] = chartRecordToCloudJson(*document.chart);
    entry["originalJson"] = document.originalJson;
    entry["view"] = std::move(viewMap);
    return entry;
}

Json sessionTextJson(const QList<std::shared_ptr<OpenDocument>>& documents, const std::optional<QString>& activeId)
{
    Json entries = Json::array();
    for (const auto& document : documents) {
        entries.push_back(sessionEntryJson(*document));
    }
    Json text = Json::object();
    text["version"] = 1;
    text["activeId"] = activeId ? Json(*activeId) : Json(nullptr);
    text["documents"] = std::move(entries);
    return text;
}

std::shared_ptr<OpenDocument> restoreSessionTab(const Json& entry)
{
    if (!entry.is_object()) {
        throw TypeError(QStringLiteral("Invalid type for entry"));
    }
    auto chart = std::make_shared<ChartRecord>(chartRecordFromJson(requireKey(entry, "chart")));
    std::optional<QString> path;
    if (const auto it = entry.find("path"); it != entry.end() && it->is_string()) {
        path = toQString(*it);
    }
    const QString id = chart->id;
    auto document = newOpenDocument(chart, id, path);
    if (const auto it = entry.find("originalJson"); it != entry.end() && it->is_string()) {
        document->originalJson = toQString(*it);
        try {
            document->savedSignature = stripCloudFields(parseJson(it->get<std::string>()));
        } catch (const KelvoraError&) {
            document->savedSignature = document->originalJson; // unreadable: the chart shows as unsaved
        }
    }
    const auto viewIt = entry.find("view");
    const Json view = viewIt != entry.end() && viewIt->is_object() ? *viewIt : Json::object();
    ChartViewState& state = chart->view;
    state.layout = intOr(view, "layout", 0);
    state.page = intOr(view, "page", 0);
    state.varshphalYear = intOr(view, "varshphalYear", -1);
    state.rotateOn = QStringLiteral("moon");
    if (const auto it = view.find("rotateOn");
        it != view.end() && it->is_string() && rotationChoices().contains(toQString(*it))) {
        state.rotateOn = toQString(*it);
    }
    state.transitDate = transitMoment(view);
    state.timeZoneTransitSeconds = optionalInt(view, "timeZoneTransit");
    state.dstOffsetTransitSeconds = optionalInt(view, "dstOffsetTransit");
    return document;
}

TabSessionStore::TabSessionStore(SessionStoreServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    m_debounce = makeTimer(false, [this] { writeSessionNow(); });
    m_period = makeTimer(true, [this] { periodicWrite(); });
    m_step = makeTimer(false, [this] { restoreStep(); });
}

TabSessionStore::~TabSessionStore()
{
    wipeBytes(m_key);
}

std::unique_ptr<SessionTimer> TabSessionStore::makeTimer(bool repeating, std::function<void()> fire)
{
    if (m_services.timers) {
        return m_services.timers(repeating, std::move(fire));
    }
    return std::make_unique<QtSessionTimer>(repeating, std::move(fire));
}

QString TabSessionStore::sessionPath() const
{
    return QDir(m_services.supportFolder).filePath(QStringLiteral("%1/%2").arg(kSessionFolder, kSessionFile));
}

QString TabSessionStore::runMarkerPath() const
{
    return sessionPath() + QLatin1String(kRunMarkerSuffix);
}

qsizetype TabSessionStore::savedDocumentCount() const
{
    return m_saved ? static_cast<qsizetype>((*m_saved)["documents"].size()) : 0;
}

void TabSessionStore::readTabSession()
{
    QDir().mkpath(QFileInfo(sessionPath()).absolutePath());
    m_unexpectedEnd = QFileInfo::exists(runMarkerPath());
    m_key = loadKey();
    m_saved.reset();
    if (!m_key.isEmpty() && QFileInfo::exists(sessionPath())) {
        try {
            // The container's own bound, the one its writer keeps: a session may hold more than a chart file.
            Json text = openSessionContainer(readWholeFile(sessionPath(), kSessionContainerMaxSize), m_key);
            const auto version = text.find("version");
            const auto documents = text.find("documents");
            if (text.is_object() && version != text.end() && version->is_number_integer() && *version == 1
                && documents != text.end() && documents->is_array()) {
                m_saved = std::move(text);
            }
        } catch (const KelvoraError&) {
            m_unreadable = true;
        }
    }
    try {
        writeFileAtomically(runMarkerPath(), QByteArrayLiteral("running"), NewFileAccess::owner);
    } catch (const KelvoraError&) {
        // Without the marker the next start takes this run for an orderly one; the tabs still save.
    }
    m_started = true;
}

QByteArray TabSessionStore::loadKey()
{
    const QString& file = m_services.keyFile;
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        // The key that sealed the sessions of runs without a secure store; it moves there once one
        // answers, so that the last session still opens.
        SessionKey kept = sessionKeyFile(file);
        if (kept.status == SessionKeyStatus::ready) {
            if (storeSessionKey(*m_services.secureStore, kept.bytes)) {
                QFile::remove(file);
            } else {
                m_keyInFile = true;
            }
            return kept.bytes;
        }
    }
    SessionKey key = sessionKey(*m_services.secureStore);
    if (key.status != SessionKeyStatus::ready && !file.isEmpty()) {
        key = sessionKeyFile(file);
        m_keyInFile = key.status == SessionKeyStatus::ready;
    }
    return key.status == SessionKeyStatus::ready ? key.bytes : QByteArray();
}

void TabSessionStore::tellKeyPlace()
{
    Preferences* preferences = m_services.preferences;
    const QString told = QLatin1String(kSessionKeyFileToldKey);
    if (!m_services.tell || (preferences && preferences->boolean(told).value_or(false))) {
        return;
    }
    m_services.tell(translate(QStringLiteral("uiTheSessionKeyIsKeptInYourSettingsFolder")));
    if (preferences) {
        try {
            preferences->setValue(told, true);
        } catch (const KelvoraError&) {
            // Told again at the next start.
        }
    }
}

void TabSessionStore::offerRestore(RestoreCallbacks callbacks)
{
    if (m_offered) {
        return;
    }
    m_offered = true;
    // Told once the window can show it.
    if (m_services.tell && m_started && m_key.isEmpty()) {
        m_services.tell(translate(QStringLiteral("uiOpenTabsCannotBeKeptTheKeyringIsUnavailable")));
    } else if (m_started && m_keyInFile) {
        tellKeyPlace();
    }
    if (m_unreadable && m_services.tell) {
        m_services.tell(translate(QStringLiteral("uiThePreviousTabSessionCouldNotBeRead")));
    }
    const RestoreTabsChoice policy = m_services.restoreTabs ? m_services.restoreTabs() : RestoreTabsChoice::ask;
    bool restore = false;
    if (savedDocumentCount() > 0) {
        if (policy == RestoreTabsChoice::always) {
            restore = true;
        } else if (m_unexpectedEnd || policy == RestoreTabsChoice::ask) {
            const QString title
                = translate(QLatin1String(m_unexpectedEnd ? "uiRecoverPreviousSession" : "uiRestorePreviousSession"));
            const QString text = translate(
                QLatin1String(m_unexpectedEnd ? "uiThePreviousRunEndedUnexpectedlyRestoreYourOpenChartsIncluding"
                                              : "uiRestoreTheChartsAndActiveTabFromYourPreviousSession"));
            restore = m_services.askRestore && m_services.askRestore(title, text);
        }
    }
    if (!restore || !m_documents) {
        m_saved.reset();
        attachAutosave(false);
        if (callbacks.finished) {
            callbacks.finished();
        }
        return;
    }
    m_rememberedChart = m_documents->activeChart().value();
    if (callbacks.busy) {
        callbacks.busy(true);
    }
    if (callbacks.progress) {
        callbacks.progress(0, static_cast<int>(savedDocumentCount()));
    }
    m_restoreCallbacks = std::move(callbacks);
    m_restoreIndex = 0;
    m_restored.clear();
    m_step->start(kRestoreStep);
}

void TabSessionStore::restoreStep()
{
    const qsizetype total = savedDocumentCount();
    if (m_restoreIndex >= total) {
        finishRestore();
        return;
    }
    const Json& entry = (*m_saved)["documents"][static_cast<size_t>(m_restoreIndex)];
    try {
        auto document = restoreSessionTab(entry);
        bool open = false;
        for (const auto& existing : m_documents->openDocuments()) {
            open = open || existing->id == document->id;
        }
        for (const auto& restored : m_restored) {
            open = open || restored->id == document->id;
        }
        if (!open) {
            m_restored.append(std::move(document));
        }
    } catch (const KelvoraError&) {
        // An entry that does not read is skipped; the others still restore.
    } catch (const nlohmann::json::exception&) {
    }
    ++m_restoreIndex;
    if (m_restoreCallbacks.progress) {
        m_restoreCallbacks.progress(static_cast<int>(m_restoreIndex), static_cast<int>(total));
    }
    m_step->start(kRestoreStep);
}

void TabSessionStore::finishRestore()
{
    std::optional<QString> activeId;
    if (const auto it = m_saved->find("activeId"); it != m_saved->end() && it->is_string()) {
        activeId = toQString(*it);
    }
    const bool restored = !m_restored.isEmpty();
    m_documents->appendRestoredDocuments(std::exchange(m_restored, {}), activeId);
    m_saved.reset();
    // A chart made current before the restore (a file from the command line) stays current.
    if (m_rememberedChart) {
        if (const auto document = m_documents->documentOf(m_rememberedChart)) {
            m_documents->activateDocument(document);
        }
        m_rememberedChart.reset();
    }
    RestoreCallbacks callbacks = std::exchange(m_restoreCallbacks, {});
    if (callbacks.busy) {
        callbacks.busy(false);
    }
    attachAutosave(restored);
    if (callbacks.finished) {
        callbacks.finished();
    }
}

void TabSessionStore::listenTo(DesignDocumentController& controller)
{
    connect(&controller, &DesignDocumentController::changed, this, &TabSessionStore::scheduleSessionSave,
        Qt::UniqueConnection);
}

void TabSessionStore::attachAutosave(bool restored)
{
    if (m_attached) {
        return;
    }
    m_attached = true;
    if (m_documents) {
        connect(&m_documents->activeChart(), &ObservableBase::changed, this, &TabSessionStore::scheduleSessionSave);
        connect(
            &m_documents->documentsRevision(), &ObservableBase::changed, this, &TabSessionStore::scheduleSessionSave);
    }
    connect(&viewRefreshToggle(), &ObservableBase::changed, this, &TabSessionStore::scheduleSessionSave);
    m_period->start(kSessionPeriod);
    if (restored || (m_documents && !m_documents->openDocuments().isEmpty())) {
        scheduleSessionSave();
    }
}

void TabSessionStore::periodicWrite()
{
    if (m_attached && !m_suspended && m_documents && !m_documents->openDocuments().isEmpty()) {
        writeSessionNow();
    }
}

void TabSessionStore::scheduleSessionSave()
{
    if (m_attached && !m_suspended) {
        m_debounce->start(kSessionDebounce);
    }
}

bool TabSessionStore::writeSessionNow()
{
    m_debounce->stop();
    if (!m_documents) {
        return false;
    }
    const auto& active = m_documents->activeChart().value();
    return writeSession(m_documents->openDocuments(), active ? std::optional<QString>(active->id) : std::nullopt);
}

bool TabSessionStore::writeSession(
    const QList<std::shared_ptr<OpenDocument>>& documents, const std::optional<QString>& activeId)
{
    if (!m_started || m_key.isEmpty()) {
        return false;
    }
    try {
        QByteArray text = QByteArray::fromStdString(jsonCompact(sessionTextJson(documents, activeId)));
        const QByteArray sealed = sealSessionContainer(text, m_key);
        wipeBytes(text);
        if (m_services.writeSteps) {
            writeFileAtomically(sessionPath(), sealed, *m_services.writeSteps);
        } else {
            writeFileAtomically(sessionPath(), sealed);
        }
        return true;
    } catch (const KelvoraError&) {
        // The next change or the periodic write tries again; the previous session stays whole.
        return false;
    }
}

void TabSessionStore::suspendAutomaticWrites()
{
    m_suspended = true;
    m_debounce->stop();
}

void TabSessionStore::resumeAutomaticWrites()
{
    m_suspended = false;
    scheduleSessionSave();
}

bool TabSessionStore::writeFinalSession(
    const QList<std::shared_ptr<OpenDocument>>& documents, const std::optional<QString>& activeId)
{
    m_debounce->stop();
    return writeSession(documents, activeId);
}

void TabSessionStore::removeRunMarker()
{
    QFile::remove(runMarkerPath());
}

} // namespace kelvora
