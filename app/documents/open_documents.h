#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QObject>
#include <QString>

#include "charts/chart_record.h"
#include "common/observable.h"
#include "documents/chart_saving.h"
#include "documents/document_prompts.h"
#include "documents/open_document.h"
#include "documents/recent_charts.h"
#include "settings/appearance_scheduler.h"

namespace kelvora {

class CurrentChartAnalysis;
class FileChooser;
class Preferences;

// Opens the chart entry dialog: with a chart to edit it in place, without one for a new chart;
// `saved` is called with the chart when the user saves it.
using ChartEntryOpener = std::function<void(
    std::shared_ptr<ChartRecord> editing, const std::function<void(std::shared_ptr<ChartRecord>)>& saved)>;

// What the open documents work with. The preferences, the file chooser and the prompts are
// required; the others have working defaults.
struct DocumentServices {
    Preferences* preferences = nullptr; // the store of "recentCharts"
    FileChooser* fileChooser = nullptr;
    DocumentPrompts* prompts = nullptr;
    QString documentsFolder; // the dialogs start here; charts live in its "charts"
    QString supportFolder; // where a broken recent list is kept
    std::shared_ptr<ChartSaving> saving; // none: local atomic writes
    std::shared_ptr<DesignChangesPrompt> designChanges; // none: the window may be left
    std::shared_ptr<SessionWriter> session; // none: nothing written
    CurrentChartAnalysis* analysis = nullptr; // none: the process-wide slot
    std::function<RestoreTabsChoice()> restoreTabs; // none: "ask"
    std::function<bool()> windowMounted; // none: always
    std::function<void()> closeApplicationWindow; // through the window-frame kit
    ChartEntryOpener chartEntry; // none: the new and edit commands do nothing
};

// The open chart documents of the window, in tab order, with the active chart and the counter
// that tells listeners a document's saved state or membership changed; all on the UI thread.
// Every change of the active document empties the current chart analysis first, so no page shows
// the previous chart's results.
class OpenDocuments : public QObject {
    Q_OBJECT
public:
    explicit OpenDocuments(DocumentServices services, QObject* parent = nullptr);
    ~OpenDocuments() override;

    const QList<std::shared_ptr<OpenDocument>>& openDocuments() const { return m_documents; }
    Observable<std::shared_ptr<ChartRecord>>& activeChart() { return m_activeChart; }
    Observable<int>& documentsRevision() { return m_revision; }
    RecentCharts& recentCharts() { return m_recent; }
    QString chartsFolder() const;

    // The first document holding `chart`, or none.
    std::shared_ptr<OpenDocument> documentOf(const std::shared_ptr<ChartRecord>& chart) const;
    // The document whose id is the active chart's, or none.
    std::shared_ptr<OpenDocument> activeDocument() const;

    // Appends a document and makes it active.
    void addDocument(std::shared_ptr<OpenDocument> document);
    void activateDocument(const std::shared_ptr<OpenDocument>& document);
    // Appends the tabs of a restored session. The first open document with `activeId` becomes
    // active, else the last one appended; the analysis is emptied and the revision raised. With
    // no documents the active chart stays.
    void appendRestoredDocuments(
        QList<std::shared_ptr<OpenDocument>> documents, const std::optional<QString>& activeId);
    void markDocumentSaved(OpenDocument& document);
    void markDocumentChanged(OpenDocument& document);

    void newChartDocument();
    void editActiveChart();

    // Closes the target (none: the active document) after the save prompt; false only when the
    // user cancelled. The left neighbour becomes active, or the new first tab.
    bool closeDocument(const std::shared_ptr<OpenDocument>& target = nullptr);
    // Prompts for design changes and unsaved charts, writes the last session and closes the
    // window (or runs `replacement`); false when cancelled, failed, or while a close runs.
    bool closeWindow(const std::function<void()>& replacement = {});
    // Up from a finished `closeWindow` until the window is gone; the platform's exit request reads it.
    bool closingFlag() const { return m_closingFlag; }

    // The open dialog; the chosen path goes to `openChartPath`.
    void openChartFile();
    // Opens a chart file in a new tab, or brings forward the tab of the chart with its id; a
    // missing file does nothing. Read errors reach the caller and change nothing.
    void openChartPath(const QString& path);
    // The tab that has this (absolute) path comes forward and goes to the head of the recent
    // list; else `openChartPath`.
    void openRecentOrPath(const QString& path);
    // Writes the chart (none: the active one) to its file, or asks for a file when it has none
    // or the file is gone. A failed write throws and leaves the document as it was.
    void saveChart(const std::shared_ptr<ChartRecord>& target = nullptr);
    // The save dialog; as a copy the chart gets a new id and no cloud fields, and its tab holds
    // the copy in the same place.
    void saveChartAs(bool asCopy, const std::shared_ptr<ChartRecord>& target = nullptr);
    // Save (nothing to save, or saved), discard or cancel (also when the save failed or the save
    // dialog was dismissed).
    SaveChoice askSaveChanges(const std::shared_ptr<OpenDocument>& document);

    // The menu's and the shortcuts' commands: a failure is shown (a notice for an open, a dialog
    // for a save) and changes nothing.
    void openChartFileCommand();
    void openRecentOrPathCommand(const QString& path);
    void saveChartCommand();
    void saveChartAsCommand();

private:
    // Where the open dialog starts.
    QString openDialogFolder() const;
    void setActive(std::shared_ptr<ChartRecord> chart);
    void raiseRevision();
    void writeChart(ChartRecord& chart, const QString& path);
    void afterSave(OpenDocument& document, const QString& notice);
    // Both also log the error, for support.
    void showSaveFailure(const std::exception& error);
    void showOpenFailure(const std::exception& error);
    bool abortClose();

    DocumentServices m_services;
    QList<std::shared_ptr<OpenDocument>> m_documents;
    Observable<std::shared_ptr<ChartRecord>> m_activeChart;
    Observable<int> m_revision {0};
    RecentCharts m_recent;
    bool m_closeRunning = false;
    bool m_closingFlag = false;
};

} // namespace kelvora
