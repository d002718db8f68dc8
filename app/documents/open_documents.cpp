/*
 * Keeps the open chart tabs and the one active chart, and carries out opening, saving and closing.
 * Opening reads a file into a record, wraps it in a document and makes its chart active. Saving
 * writes the file first, then updates the saved state, tries the upload and notes the chart as
 * recent. Closing a tab, or the window unless tabs are restored without asking, puts a save
 * question whose cancel stops it. The command methods catch what the plain ones throw and show it
 * to the user.
 */
#include "documents/open_documents.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "analysis/current_chart_analysis.h"
#include "common/errors.h"
#include "common/platform/file_chooser.h"
#include "documents/chart_files.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

constexpr char kGettingStartedTopic[] = "getting-started";

QString key(const char* k)
{
    return translate(QLatin1String(k));
}

} // namespace

// `preferences` is dereferenced while the recent list is built, so it must be set. The services
// filled in below have fallbacks; `prompts` and `fileChooser` get none and are used later without
// a check.
OpenDocuments::OpenDocuments(DocumentServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_recent(*m_services.preferences, chartsFolderOf(m_services.documentsFolder), m_services.supportFolder)
{
    if (!m_services.saving) {
        m_services.saving = std::make_shared<LocalChartSaving>();
    }
    if (!m_services.designChanges) {
        m_services.designChanges = std::make_shared<DesignChangesPrompt>();
    }
    if (!m_services.session) {
        m_services.session = std::make_shared<SessionWriter>();
    }
    if (!m_services.analysis) {
        m_services.analysis = &CurrentChartAnalysis::instance();
    }
    if (!m_services.restoreTabs) {
        m_services.restoreTabs = [] { return RestoreTabsChoice::ask; };
    }
    if (!m_services.windowMounted) {
        m_services.windowMounted = [] { return true; };
    }
}

OpenDocuments::~OpenDocuments() = default;

QString OpenDocuments::chartsFolder() const
{
    return m_recent.chartsFolder();
}

std::shared_ptr<OpenDocument> OpenDocuments::documentOf(const std::shared_ptr<ChartRecord>& chart) const
{
    // Compares record pointers, so a copy with the same id is not found, whereas `activeDocument`
    // goes by id.
    const auto it = std::find_if(m_documents.cbegin(), m_documents.cend(),
        [&chart](const std::shared_ptr<OpenDocument>& d) { return d->chart == chart; });
    return it == m_documents.cend() ? nullptr : *it;
}

std::shared_ptr<OpenDocument> OpenDocuments::activeDocument() const
{
    const auto& active = m_activeChart.value();
    if (!active) {
        return nullptr;
    }
    const auto it = std::find_if(m_documents.cbegin(), m_documents.cend(),
        [&active](const std::shared_ptr<OpenDocument>& d) { return d->id == active->id; });
    return it == m_documents.cend() ? nullptr : *it;
}

void OpenDocuments::setActive(std::shared_ptr<ChartRecord> chart)
{
    // Cleared before the chart changes, so that nothing reacting to the new chart finds the
    // analysis of the previous one.
    m_services.analysis->setAnalysis(nullptr);
    m_activeChart.setValue(std::move(chart));
}

void OpenDocuments::raiseRevision()
{
    m_revision.setValue(m_revision.value() + 1);
}

void OpenDocuments::addDocument(std::shared_ptr<OpenDocument> document)
{
    auto chart = document->chart;
    m_documents.append(std::move(document));
    setActive(std::move(chart));
}

void OpenDocuments::appendRestoredDocuments(
    QList<std::shared_ptr<OpenDocument>> documents, const std::optional<QString>& activeId)
{
    if (!documents.isEmpty()) {
        // The last restored tab is the fallback when `activeId` is none or matches no tab.
        // Restoring A, B and C with the id of B activates B; with an id that is not open, C. The
        // search also covers tabs that were open before.
        std::shared_ptr<ChartRecord> active = documents.last()->chart;
        m_documents.append(documents);
        if (activeId) {
            const auto match = std::find_if(m_documents.cbegin(), m_documents.cend(),
                [&](const std::shared_ptr<OpenDocument>& d) { return d->id == *activeId; });
            if (match != m_documents.cend()) {
                active = (*match)->chart;
            }
        }
        setActive(std::move(active));
    }
    m_services.analysis->setAnalysis(nullptr);
    raiseRevision();
}

void OpenDocuments::activateDocument(const std::shared_ptr<OpenDocument>& document)
{
    // Returning here keeps the analysis, which `setActive` would clear although the chart stays
    // the same.
    if (m_activeChart.value() == document->chart) {
        return;
    }
    setActive(document->chart);
}

void OpenDocuments::markDocumentSaved(OpenDocument& document)
{
    const Json stored = chartRecordToCloudJson(*document.chart);
    document.markedChanged = false;
    document.originalJson = QString::fromStdString(jsonCompact(stored));
    document.savedSignature = stripCloudFields(stored);
    raiseRevision();
}

void OpenDocuments::markDocumentChanged(OpenDocument& document)
{
    document.markedChanged = true;
    raiseRevision();
}

void OpenDocuments::newChartDocument()
{
    if (!m_services.chartEntry) {
        return;
    }
    m_services.chartEntry(nullptr, [this](std::shared_ptr<ChartRecord> chart) {
        // The id is copied out first because the pointer is moved in the same call that takes the
        // id. With no path given, the tab shows the unsaved marker until it is saved to a file.
        const QString id = chart->id;
        addDocument(newOpenDocument(std::move(chart), id));
    });
}

void OpenDocuments::editActiveChart()
{
    const auto chart = m_activeChart.value();
    if (!chart || !m_services.chartEntry) {
        return;
    }
    m_services.chartEntry(chart, [this](std::shared_ptr<ChartRecord> edited) {
        // Through none and back, so every view of the chart computes again.
        setActive(nullptr);
        setActive(std::move(edited));
    });
}

// True tells the caller to go on, and is also returned when there is no such tab; false means that
// the save question ended in `cancel`.
bool OpenDocuments::closeDocument(const std::shared_ptr<OpenDocument>& target)
{
    const auto document = target ? target : activeDocument();
    if (!document || !m_documents.contains(document)) {
        return true;
    }
    if (askSaveChanges(document) == SaveChoice::cancel) {
        return false;
    }
    const qsizetype position = m_documents.indexOf(document);
    if (position < 0) {
        return true; // closed while its prompt was open
    }
    const auto& active = m_activeChart.value();
    const bool wasActive = active && active->id == document->id;
    m_documents.removeAt(position);
    if (wasActive) {
        if (m_documents.isEmpty()) {
            setActive(nullptr);
        } else {
            // The left neighbour takes over, or the new first tab when the first was closed. With
            // three tabs, closing position 2 activates 1; closing position 0 gives -1, clamped to
            // 0, which is the former second tab.
            const qsizetype next = std::clamp<qsizetype>(position - 1, 0, m_documents.size() - 1);
            setActive(m_documents.at(next)->chart);
        }
    }
    raiseRevision();
    return true;
}

bool OpenDocuments::abortClose()
{
    // Undoes what `closeWindow` set up, so that automatic session writes run again and a later
    // close can start. The false is passed on as the result of `closeWindow`.
    m_closingFlag = false;
    m_services.session->resumeAutomaticWrites();
    m_closeRunning = false;
    return false;
}

bool OpenDocuments::closeWindow(const std::function<void()>& replacement)
{
    // A second close arriving while the first waits in a prompt is turned away, so the questions
    // are not asked twice.
    if (m_closeRunning) {
        return false;
    }
    m_closeRunning = true;
    // Stays in force after a successful close, so that an automatic write does not replace the
    // final session; `abortClose` lifts it.
    m_services.session->suspendAutomaticWrites();
    try {
        if (!m_services.designChanges->mayLeaveWindow()) {
            return abortClose();
        }
        const bool promptCharts = m_services.restoreTabs() != RestoreTabsChoice::always;
        QList<std::shared_ptr<OpenDocument>> entries;
        // Iterates over a copy because tabs may be closed while a prompt is open, which would
        // invalidate an iteration over the member. A tab gone from the member is skipped.
        const auto documents = m_documents;
        for (const auto& document : documents) {
            if (!m_documents.contains(document)) {
                continue;
            }
            if (!m_services.windowMounted()) {
                return abortClose();
            }
            if (promptCharts && askSaveChanges(document) == SaveChoice::cancel) {
                return abortClose();
            }
            entries.append(document);
        }
        const auto& active = m_activeChart.value();
        // Without the last write the marker stays, so that the next start offers the last good session.
        if (m_services.session->writeFinalSession(
                entries, active ? std::optional<QString>(active->id) : std::nullopt)) {
            m_services.session->removeRunMarker();
        }
        if (replacement) {
            replacement();
        } else {
            m_closingFlag = true;
            if (m_services.closeApplicationWindow) {
                m_services.closeApplicationWindow();
            }
        }
    } catch (const std::exception&) {
        if (m_services.windowMounted()) {
            m_services.prompts->showMessage(key("uiCouldNotFinishClosing"),
                key("uiYourChartsAreStillOpenPleaseTryAgain"), QLatin1String(kGettingStartedTopic));
        }
        return abortClose();
    }
    m_closeRunning = false;
    return true;
}

QString OpenDocuments::openDialogFolder() const
{
    // The folder of the last chart opened or saved that still exists; the first time the
    // documents folder where there is one, else the home folder. A folder that is not there
    // would be taken for a file name by the dialog.
    for (const RecentChartEntry& entry : m_recent.entries()) {
        const QFileInfo file(entry.path);
        if (!entry.path.isEmpty() && file.absoluteDir().exists()) {
            return file.absolutePath();
        }
    }
    if (!m_services.documentsFolder.isEmpty() && QFileInfo(m_services.documentsFolder).isDir()) {
        return m_services.documentsFolder;
    }
    return QDir::homePath();
}

void OpenDocuments::openChartFile()
{
    FileChooserRequest request;
    request.title = key("openChart");
    request.initialDirectory = openDialogFolder();
    request.filters = {chartFileType(key("uiKelvoraChart"))};
    if (const auto path = m_services.fileChooser->openFile(request)) {
        openChartPath(*path);
    }
}

void OpenDocuments::openChartPath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        return;
    }
    std::shared_ptr<ChartRecord> chart;
    try {
        chart = std::make_shared<ChartRecord>(chartRecordFromJson(readChartFile(path)));
    } catch (const std::exception& error) {
        qWarning("Could not open chart %s: %s", qUtf8Printable(QDir::toNativeSeparators(path)), error.what());
        // Rethrown with the text that `showOpenFailure` puts in a notice; the original error is in
        // the log line above.
        throw ArgumentError(chartOpenFailureText(path, error));
    }
    // Tabs are matched by chart id and not by path, so a second file holding the same chart brings
    // up the open tab instead of adding one.
    const auto open = std::find_if(m_documents.cbegin(), m_documents.cend(),
        [&chart](const std::shared_ptr<OpenDocument>& d) { return d->id == chart->id; });
    if (open != m_documents.cend()) {
        // The open tab keeps its own, possibly unsaved, content.
        setActive((*open)->chart);
        return;
    }
    const QString id = chart->id;
    auto document = newOpenDocument(std::move(chart), id, info.absoluteFilePath());
    addDocument(document);
    m_recent.addRecentChart(document->id, document->chart->name, *document->path);
}

void OpenDocuments::openRecentOrPath(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // A tab without a path compares unequal and is passed over. On a match the file is not read
    // again, so unsaved edits stay.
    const auto open = std::find_if(m_documents.cbegin(), m_documents.cend(),
        [&absolute](const std::shared_ptr<OpenDocument>& d) { return d->path == absolute; });
    if (open == m_documents.cend()) {
        openChartPath(absolute);
        return;
    }
    const auto document = *open;
    activateDocument(document);
    m_recent.addRecentChart(document->id, document->chart->name, absolute);
}

void OpenDocuments::writeChart(ChartRecord& chart, const QString& path)
{
    try {
        // Runs before the bytes are made, so that what it changes in the chart reaches the file.
        // Unlike a failure here, a failed write goes on to the caller and keeps `afterSave` from
        // marking the document saved.
        m_services.saving->prepareChartForSave(chart);
    } catch (const std::exception&) {
        // The cloud identity waits for the next save.
    }
    m_services.saving->writeChartText(path, chartFileBytes(chart));
}

// Called once the file is written. The path is dereferenced, so it must be set: `saveChart` has
// checked it and `saveChartAs` has just stored it.
void OpenDocuments::afterSave(OpenDocument& document, const QString& notice)
{
    markDocumentSaved(document);
    try {
        m_services.saving->uploadSavedChart(*document.chart, *document.path);
    } catch (const std::exception&) {
        // An upload never fails the save; the sync service records its own failures.
    }
    m_recent.addRecentChart(document.id, document.chart->name, *document.path);
    m_services.prompts->showNotice(notice, kNoticeDuration);
}

void OpenDocuments::saveChart(const std::shared_ptr<ChartRecord>& target)
{
    const auto chart = target ? target : m_activeChart.value();
    const auto document = chart ? documentOf(chart) : nullptr;
    if (!document) {
        return;
    }
    // A tab whose file is gone is treated like one that was not saved yet: the user picks a place
    // again, and false keeps the same tab and chart id.
    if (!hasDocumentPath(*document) || !QFileInfo(*document->path).isFile()) {
        saveChartAs(false, chart);
        return;
    }
    writeChart(*chart, *document->path);
    afterSave(*document, key("uiChartSaved"));
}

void OpenDocuments::saveChartAs(bool asCopy, const std::shared_ptr<ChartRecord>& target)
{
    const auto chart = target ? target : m_activeChart.value();
    const auto document = chart ? documentOf(chart) : nullptr;
    if (!document) {
        return;
    }
    FileChooserRequest request;
    request.title = key("saveChartAs");
    request.initialDirectory = m_services.documentsFolder;
    request.suggestedName = defaultFileName(*chart);
    request.filters = {chartFileType(key("uiKelvoraChart"))};
    const auto chosen = m_services.fileChooser->saveFile(request);
    if (!chosen || chosen->isEmpty()) {
        return;
    }
    const QString path = withChartExtension(*chosen);
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        throw IoError(
            QStringLiteral("Could not create the folder %1").arg(QDir::toNativeSeparators(info.absolutePath())));
    }
    std::shared_ptr<OpenDocument> saved = document;
    if (asCopy) {
        // The trip through JSON makes an independent record. It gets a new id and loses its cloud
        // fields, so that it does not pass for the original chart.
        auto copy = std::make_shared<ChartRecord>(chartRecordFromJson(chartRecordToCloudJson(*chart)));
        copy->id = newChartId();
        copy->cloudGuid.reset();
        copy->cloudRevision.reset();
        copy->cloudScope.reset();
        copy->cloudMatch.reset();
        writeChart(*copy, path);
        const QString id = copy->id;
        saved = newOpenDocument(copy, id, path);
        // The copy takes over the original's tab, and does so after the write, so a failed write
        // leaves the tabs as they were. If the tab was closed in the meantime there is no
        // position, and the copy is appended.
        const qsizetype position = m_documents.indexOf(document);
        if (position >= 0) {
            m_documents.replace(position, saved);
        } else {
            m_documents.append(saved);
        }
        setActive(std::move(copy));
    } else {
        writeChart(*chart, path);
        document->path = path;
    }
    afterSave(*saved, translateWithArgs(QStringLiteral("uiSaved0"), {info.fileName()}));
}

SaveChoice OpenDocuments::askSaveChanges(const std::shared_ptr<OpenDocument>& document)
{
    // A clean chart with a path needs no question. Callers compare the result with `cancel`, so
    // `save` here lets them go on.
    if (!isDocumentDirty(*document) && hasDocumentPath(*document)) {
        return SaveChoice::save;
    }
    const SaveChoice choice = m_services.prompts->askSaveChanges(key("uiSaveChanges"),
        translateWithArgs(QStringLiteral("uiDoYouWantToSaveChangesTo0"), {document->chart->name}));
    if (choice != SaveChoice::save) {
        return choice;
    }
    try {
        saveChart(document->chart);
    } catch (const std::exception& error) {
        showSaveFailure(error);
        return SaveChoice::cancel;
    }
    // `saveChart` does not report a dismissed file dialog, so the document's state decides. A new
    // chart answered with save but given no file still has no path: the result is `cancel` and its
    // tab stays open.
    return !isDocumentDirty(*document) && hasDocumentPath(*document) ? SaveChoice::save : SaveChoice::cancel;
}

void OpenDocuments::showSaveFailure(const std::exception& error)
{
    qWarning("Could not save chart: %s", error.what());
    m_services.prompts->showMessage(key("uiCouldNotSaveChart"), key("uiTheChartIsStillOpenPleaseTrySavingItAgain"),
        QLatin1String(kGettingStartedTopic));
}

void OpenDocuments::showOpenFailure(const std::exception& error)
{
    qWarning("%s", error.what());
    // The exception's own text is shown, so what the open methods throw has to be readable by the
    // user; a failed save shows a fixed message instead.
    m_services.prompts->showNotice(QString::fromUtf8(error.what()), kNoticeDuration);
}

void OpenDocuments::openChartFileCommand()
{
    try {
        openChartFile();
    } catch (const std::exception& error) {
        showOpenFailure(error);
    }
}

void OpenDocuments::openRecentOrPathCommand(const QString& path)
{
    try {
        openRecentOrPath(path);
    } catch (const std::exception& error) {
        showOpenFailure(error);
    }
}

void OpenDocuments::saveChartCommand()
{
    try {
        saveChart();
    } catch (const std::exception& error) {
        showSaveFailure(error);
    }
}

void OpenDocuments::saveChartAsCommand()
{
    try {
        // True saves a copy with its own id, which replaces the tab; the fallback in `saveChart`
        // passes false and keeps the chart.
        saveChartAs(true);
    } catch (const std::exception& error) {
        showSaveFailure(error);
    }
}

} // namespace kelvora
