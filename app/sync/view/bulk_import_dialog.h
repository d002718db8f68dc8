#pragma once

#include <functional>
#include <memory>

#include <QDialog>
#include <QPointer>

#include "sync/bulk_import_queue.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace kelvora {

class ChartSyncService;
class FileChooser;
struct ChartRecord;

// Asks whether the local file `path` replaces the different cloud version of `chart`.
using ImportReplaceQuestion = std::function<bool(QWidget* parent, const QString& path, const ChartRecord& chart)>;

// The replace question of a bulk import: the chart's name and the file, "syncKeepCloud" and a
// default "syncUseLocal". True only for "syncUseLocal"; closed any other way it keeps the cloud copy.
bool askImportReplace(QWidget* parent, const QString& path, const ChartRecord& chart);

struct BulkImportParts {
    std::shared_ptr<ChartSyncService> service; // required
    FileChooser* fileChooser = nullptr; // none: nothing can be added
    ImportReplaceQuestion askReplace; // none: askImportReplace
};

// Copies chart files of this computer to the cloud in one go: the user queues files and folders,
// then uploads them through the sync service and sees how many went up, were skipped or failed.
// Every control that changes the queue or starts an upload is disabled while the service works,
// and the dialog cannot be closed while its upload runs.
class BulkImportDialog : public QDialog {
    Q_OBJECT
public:
    explicit BulkImportDialog(BulkImportParts parts, QWidget* parent = nullptr);

    const BulkImportQueue& queue() const { return m_queue; }
    bool running() const { return m_running; }
    const QString& statusText() const { return m_status; }

    void addFiles();
    void addFolder();
    void removePath(const QString& path);
    void uploadQueue();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool locked() const;
    bool shown() const { return isVisible(); }
    bool askReplace(const QString& path, const ChartRecord& chart);
    void rebuild();

    BulkImportParts m_parts;
    BulkImportQueue m_queue;
    bool m_running = false;
    QString m_status;
    QPushButton* m_addFiles = nullptr;
    QPushButton* m_addFolder = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_upload = nullptr;
    QProgressBar* m_progress = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_statusLabel = nullptr;
};

// Shows the dialog over `parent` until the user closes it.
void showBulkImport(QWidget* parent, const BulkImportParts& parts);

} // namespace kelvora
