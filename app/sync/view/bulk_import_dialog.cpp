/*
 * Lets the user queue chart files and folders and hands the queue's paths to runBulkImport in one
 * go. User actions change m_queue, m_running or m_status and then call rebuild, which redraws
 * buttons, status and rows from those fields; the service's changed signal leads to the same
 * redraw. Adding, removing and uploading all test locked() first, so the queue stays fixed during
 * an upload. The dialog may be gone when a chooser or the upload returns, so the code after such a
 * call tests a QPointer before it touches a member.
 */
#include "sync/view/bulk_import_dialog.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "charts/chart_record.h"
#include "common/platform/file_chooser.h"
#include "common/view/help_button.h"
#include "common/view/material_icon.h"
#include "settings/translation_service.h"
#include "sync/chart_sync_service.h"
#include "sync/view/sync_question.h"

namespace kelvora {

namespace {

// Serves the file chooser and the folder chooser alike; only the title differs.
FileChooserRequest chartFilesRequest(const QString& titleKey)
{
    FileChooserRequest request;
    request.title = translate(titleKey);
    request.filters = {FileTypeFilter {QStringLiteral("Kelvora Vantel"), {QStringLiteral("kvra")}, {}}};
    return request;
}

// The translation key doubles as object name, so a button can be found whatever the language.
// Auto-default is off because otherwise Enter would press whichever of these buttons has the
// focus; the constructor makes the upload button the default instead.
QPushButton* actionButton(const QString& key, const QString& icon, QWidget* parent)
{
    auto* button = new QPushButton(translate(key), parent);
    button->setObjectName(key);
    button->setAutoDefault(false);
    if (!icon.isEmpty()) {
        setPaletteMaterialIcon(*button, icon, 20);
    }
    return button;
}

} // namespace

bool askImportReplace(QWidget* parent, const QString& path, const ChartRecord& chart)
{
    // Name and path stand on a line each, then a blank line, then the hint: "Ann",
    // "/charts/ann.kvra", "", hint text.
    const QString text = chart.name + QLatin1Char('\n') + path + QStringLiteral("\n\n")
        + translate(QStringLiteral("syncImportConflictHint"));
    return askSyncQuestion(parent, translate(QStringLiteral("syncImportConflict")), text,
        QStringLiteral("syncUseLocal"), QStringLiteral("syncKeepCloud"));
}

BulkImportDialog::BulkImportDialog(BulkImportParts parts, QWidget* parent)
    : QDialog(parent)
    , m_parts(std::move(parts))
{
    setObjectName(QStringLiteral("syncBulkImport"));
    setWindowTitle(translate(QStringLiteral("syncBulkImport")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new TitledHelpRow(translate(QStringLiteral("syncBulkImport")), QStringLiteral("account"), this));

    auto* content = new QWidget(this);
    content->setFixedSize(680, 400);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* hint = new QLabel(translate(QStringLiteral("syncBulkHint")), content);
    hint->setObjectName(QStringLiteral("syncBulkHint"));
    hint->setWordWrap(true);
    column->addWidget(hint);
    auto* sources = new QHBoxLayout;
    sources->setSpacing(8);
    m_addFiles = actionButton(QStringLiteral("syncAddFiles"), QStringLiteral("note_add"), content);
    connect(m_addFiles, &QPushButton::clicked, this, &BulkImportDialog::addFiles);
    sources->addWidget(m_addFiles);
    m_addFolder = actionButton(QStringLiteral("syncAddFolder"), QStringLiteral("create_new_folder"), content);
    connect(m_addFolder, &QPushButton::clicked, this, &BulkImportDialog::addFolder);
    sources->addWidget(m_addFolder);
    sources->addStretch(1);
    column->addLayout(sources);
    m_progress = new QProgressBar(content);
    m_progress->setObjectName(QStringLiteral("syncProgress"));
    // A range of 0 to 0 makes the bar a busy indicator without a percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    column->addWidget(m_progress);
    auto* scroll = new QScrollArea(content);
    scroll->setObjectName(QStringLiteral("syncImportQueue"));
    scroll->setWidgetResizable(true);
    auto* list = new QWidget(scroll);
    m_rows = new QVBoxLayout(list);
    // This stretch has to stay the last item: it holds the rows at the top, and rebuild counts on
    // it when it clears and refills the layout.
    m_rows->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    m_statusLabel = new QLabel(content);
    m_statusLabel->setObjectName(QStringLiteral("syncImportStatus"));
    m_statusLabel->setWordWrap(true);
    column->addWidget(m_statusLabel);
    layout->addWidget(content);

    auto* buttons = new QDialogButtonBox(this);
    m_close = actionButton(QStringLiteral("close"), {}, this);
    buttons->addButton(m_close, QDialogButtonBox::RejectRole);
    connect(m_close, &QPushButton::clicked, this, &BulkImportDialog::reject);
    m_upload = actionButton(QStringLiteral("syncQueueCharts"), QStringLiteral("cloud_upload"), this);
    m_upload->setDefault(true);
    buttons->addButton(m_upload, QDialogButtonBox::ActionRole);
    connect(m_upload, &QPushButton::clicked, this, &BulkImportDialog::uploadQueue);
    layout->addWidget(buttons);

    // Connected only now, because rebuild dereferences the widgets created above. The service is
    // used without a null check, so the parts must carry one.
    connect(m_parts.service.get(), &ChartSyncService::changed, this, &BulkImportDialog::rebuild);
    rebuild();
}

// True during this dialog's own upload and also while the service does work started elsewhere.
bool BulkImportDialog::locked() const
{
    return m_running || m_parts.service->busy() || m_parts.service->importing();
}

void BulkImportDialog::addFiles()
{
    if (locked() || !m_parts.fileChooser) {
        return;
    }
    // The dialog may be destroyed or hidden by the time the chooser returns. The pointer is then
    // null, so it is tested before shown(), which needs a living object.
    const QPointer<BulkImportDialog> alive(this);
    const QStringList files = m_parts.fileChooser->openFiles(chartFilesRequest(QStringLiteral("syncAddFiles")));
    if (!alive || !shown()) {
        return;
    }
    for (const QString& file : files) {
        m_queue.add(file);
    }
    rebuild();
}

void BulkImportDialog::addFolder()
{
    if (locked() || !m_parts.fileChooser) {
        return;
    }
    const QPointer<BulkImportDialog> alive(this);
    const std::optional<QString> folder
        = m_parts.fileChooser->chooseDirectory(chartFilesRequest(QStringLiteral("syncAddFolder")));
    if (!alive || !shown() || !folder) {
        return;
    }
    // A folder enters the queue as a single path and so takes one row in the list.
    m_queue.add(*folder);
    rebuild();
}

void BulkImportDialog::removePath(const QString& path)
{
    if (locked()) {
        return;
    }
    m_queue.remove(path);
    rebuild();
}

// A hidden dialog asks nothing and answers false, which keeps the cloud copy. A question given in
// the parts takes precedence over askImportReplace.
bool BulkImportDialog::askReplace(const QString& path, const ChartRecord& chart)
{
    if (!shown()) {
        return false;
    }
    return m_parts.askReplace ? m_parts.askReplace(this, path, chart) : askImportReplace(this, path, chart);
}

void BulkImportDialog::uploadQueue()
{
    if (locked() || m_queue.isEmpty()) {
        return;
    }
    // Set before the redraw, so that the buttons are disabled and the progress bar is visible
    // before the upload starts.
    m_running = true;
    m_status.clear();
    rebuild();
    // The dialog may go while the upload waits for the cloud; the service outlives it.
    const std::shared_ptr<ChartSyncService> service = m_parts.service;
    const QPointer<BulkImportDialog> alive(this);
    // Each question goes through the weak pointer: once the dialog is destroyed the answer is
    // false and nothing more is replaced.
    const BulkImportOutcome outcome = runBulkImport(*service, m_queue.paths(),
        [alive](const QString& path, const ChartRecord& chart) { return alive && alive->askReplace(path, chart); });
    if (!alive) {
        return;
    }
    // The queue is emptied only after success, so after a failure the same sources can be uploaded
    // again. A dialog hidden meanwhile keeps its queue and shows no result.
    if (shown()) {
        if (outcome.succeeded) {
            m_queue.clear();
        }
        m_status = outcome.statusText;
    }
    // Cleared whether or not the dialog is shown, since reject and closeEvent refuse to close as
    // long as it is set.
    m_running = false;
    rebuild();
}

// Escape and the close button both arrive here, and both are ignored while the upload runs.
void BulkImportDialog::reject()
{
    if (m_running) {
        return;
    }
    QDialog::reject();
}

// The window frame's close button sends this event; ignoring it keeps the dialog open during the
// upload.
void BulkImportDialog::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void BulkImportDialog::rebuild()
{
    const bool enabled = !locked();
    m_addFiles->setEnabled(enabled);
    m_addFolder->setEnabled(enabled);
    // Depends on m_running alone: while the service is busy with other work the queue is locked,
    // but the dialog can still be closed.
    m_close->setEnabled(!m_running);
    m_upload->setEnabled(enabled && !m_queue.isEmpty());
    m_progress->setVisible(m_running);
    m_statusLabel->setText(m_status);
    m_statusLabel->setVisible(!m_status.isEmpty());
    // Takes rows from the front until only the stretch is left. With three rows the count is 4 and
    // the loop runs three times.
    while (m_rows->count() > 1) {
        QLayoutItem* item = m_rows->takeAt(0);
        if (QWidget* row = item->widget()) {
            row->hide();
            // The click that led here through removePath may still be running in this row's
            // button, so the row is hidden at once and freed later by the event loop.
            row->deleteLater();
        }
        // takeAt hands over the layout item, and deleting that item does not delete its widget,
        // hence the two separate steps.
        delete item;
    }
    QWidget* list = m_rows->parentWidget();
    int at = 0;
    for (const QString& path : m_queue.paths()) {
        auto* row = new QWidget(list);
        row->setObjectName(QStringLiteral("syncImportSource"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(path, row);
        label->setObjectName(QStringLiteral("path"));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(label, 1);
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("syncRemoveSource"));
        remove->setToolTip(translate(QStringLiteral("syncRemoveSource")));
        setPaletteMaterialIcon(*remove, QStringLiteral("remove_circle_outline"), 20);
        remove->setEnabled(enabled);
        // The path is copied into the handler, which runs long after the loop variable is gone.
        connect(remove, &QToolButton::clicked, this, [this, path] { removePath(path); });
        line->addWidget(remove);
        // Indices 0, 1, 2 and so on put the rows in queue order ahead of the stretch.
        m_rows->insertWidget(at++, row);
        // A child added to a parent that is already visible stays hidden until it is shown.
        row->show();
    }
}

void showBulkImport(QWidget* parent, const BulkImportParts& parts)
{
    BulkImportDialog dialog(parts, parent);
    dialog.exec();
}

} // namespace kelvora
