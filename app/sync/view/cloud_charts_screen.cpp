/*
 * Lists the charts stored in the cloud and lets the user search, filter, sort, open and delete
 * them. Changes to the query, filters, sort mode or service lead to CloudChartsScreen::rebuild,
 * which asks the service for its entries again and replaces the whole content widget. Opening and
 * deleting set m_working to the entry's id, which locks the rows and keeps the screen open until a
 * callback from the service clears it. The filter dialog edits a copy of the filters, which the
 * screen takes over only when the dialog is accepted. Opening a chart successfully accepts the
 * screen, and openCloudCharts returns that as true.
 */
#include "sync/view/cloud_charts_screen.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/view/help_button.h"
#include "common/view/material_icon.h"
#include "common/view/screen_registry.h"
#include "documents/document_prompts.h"
#include "documents/open_document.h"
#include "documents/open_documents.h"
#include "settings/translation_service.h"
#include "sync/chart_sync_service.h"
#include "sync/view/sync_question.h"

namespace kelvora {

namespace {

constexpr std::chrono::seconds kNoticeTime {4};

// Turns an ISO time into short local date and time, or into an empty string if it can't be parsed.
// The day can shift: 22:30 UTC reads as 00:30 of the next day at two hours ahead of UTC.
QString localTimeText(const QString& iso)
{
    const QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        return {};
    }
    const QDateTime local = parsed.toLocalTime();
    const QLocale locale;
    return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(local.time(), QLocale::ShortFormat);
}

// Lets three specific keys through to the user and reports every other failure as the general
// "syncFailed".
QString noticeKeyOf(std::exception_ptr failure)
{
    const QString key = syncStatusKeyOf(failure);
    for (const char* shown : {"syncOpenDirty", "syncAccountChanged", "syncReconnect"}) {
        if (key == QLatin1String(shown)) {
            return key;
        }
    }
    return QStringLiteral("syncFailed");
}

// Fills a box with "all" at index 0 and the devices after it, each with its id as item data. The
// handler keeps a reference to `choice` and writes to it on every change, so `choice` must live as
// long as the box.
QComboBox* deviceChoice(
    const QList<std::pair<QString, QString>>& devices, std::optional<QString>& choice, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItem(translate(QStringLiteral("syncAll")));
    for (const auto& [id, name] : devices) {
        box->addItem(name, id);
    }
    const int index = choice ? box->findData(*choice) : -1;
    // findData gives -1 for an id that is not in the list; max turns this into 0, the entry for
    // all devices. The handler is connected afterwards, so this first selection does not write to
    // `choice`.
    box->setCurrentIndex(std::max(index, 0));
    QObject::connect(box, &QComboBox::currentIndexChanged, parent, [box, &choice](int at) {
        choice = at <= 0 ? std::nullopt : std::optional<QString>(box->itemData(at).toString());
    });
    return box;
}

} // namespace

// Works on its own copy of the filters, so cancelling leaves the caller's untouched. The entries
// serve only to offer the devices that can be chosen.
CloudChartFilterDialog::CloudChartFilterDialog(
    const CloudChartFilters& filters, const QList<RevisionRecord>& entries, QWidget* parent)
    : QDialog(parent)
    , m_choices(filters)
{
    setObjectName(QStringLiteral("syncFilterDialog"));
    setWindowTitle(translate(QStringLiteral("syncFilters")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new TitledHelpRow(translate(QStringLiteral("syncFilters")), QStringLiteral("account"), this));
    auto* form = new QFormLayout;
    auto* gender = new QComboBox(this);
    gender->setObjectName(QStringLiteral("gender"));
    // The positions here are also the indices of the box: the empty string at 0 means no filter,
    // and "female" at 2 is both the third item shown and the value stored for it.
    const QStringList genders {QString(), QStringLiteral("male"), QStringLiteral("female"), QStringLiteral("other")};
    for (const QString& key : genders) {
        gender->addItem(translate(key.isEmpty() ? QStringLiteral("syncAll") : key), key);
    }
    gender->setCurrentIndex(std::max(0, int(genders.indexOf(m_choices.gender.value_or(QString())))));
    connect(gender, &QComboBox::currentIndexChanged, this, [this, genders](int at) {
        m_choices.gender = at <= 0 ? std::nullopt : std::optional<QString>(genders.value(at));
    });
    form->addRow(translate(QStringLiteral("gender")), gender);
    // The box writes straight into this field of m_choices. That works because the field is a
    // member and lives as long as the dialog.
    auto* upload = deviceChoice(cloudUploadDevices(entries), m_choices.uploadDevice, this);
    upload->setObjectName(QStringLiteral("syncUploadDevice"));
    form->addRow(translate(QStringLiteral("syncUploadDevice")), upload);
    auto* modified = deviceChoice(cloudModifiedDevices(entries), m_choices.modifiedDevice, this);
    modified->setObjectName(QStringLiteral("syncModifiedDevice"));
    form->addRow(translate(QStringLiteral("syncModifiedDevice")), modified);
    layout->addLayout(form);
    m_ranges = new QVBoxLayout;
    layout->addLayout(m_ranges);
    rebuildRanges();
    auto* buttons = new QDialogButtonBox(this);
    auto* clear = buttons->addButton(translate(QStringLiteral("syncClearFilters")), QDialogButtonBox::ResetRole);
    clear->setObjectName(QStringLiteral("syncClearFilters"));
    connect(clear, &QPushButton::clicked, this, [this] {
        // Assigning in place keeps the references held by the boxes and range rows valid. The
        // reset role does not accept the dialog by itself, so accept() is called here and the
        // caller receives empty filters.
        m_choices = {};
        accept();
    });
    buttons->addButton(translate(QStringLiteral("cancel")), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancel"));
    auto* apply = buttons->addButton(translate(QStringLiteral("uiApply")), QDialogButtonBox::AcceptRole);
    apply->setObjectName(QStringLiteral("uiApply"));
    apply->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(460);
}

// Builds both date rows anew, because a row looks different with and without a range. It is called
// from buttons inside these rows, so the old widgets are freed later and not in the middle of
// their own click.
void CloudChartFilterDialog::rebuildRanges()
{
    while (QLayoutItem* item = m_ranges->takeAt(0)) {
        if (item->widget()) {
            item->widget()->deleteLater();
        }
        delete item;
    }
    m_ranges->addWidget(rangeRow(QStringLiteral("syncUploadDate"), m_choices.uploadRange));
    m_ranges->addWidget(rangeRow(QStringLiteral("syncModifiedDate"), m_choices.modifiedRange));
}

// Shows the stored range with a button that clears it, or two date fields with a button that sets
// it. The handlers keep `range` by reference, so it must be a field of m_choices and never a local
// variable.
QWidget* CloudChartFilterDialog::rangeRow(const QString& key, std::optional<DayRange>& range)
{
    auto* row = new QWidget(this);
    row->setObjectName(key);
    auto* layout = new QHBoxLayout(row);
    layout->addWidget(new QLabel(translate(key), row), 1);
    const QLocale locale;
    if (range) {
        auto* shown = new QLabel(locale.toString(range->start, QLocale::ShortFormat) + QStringLiteral(" – ")
                + locale.toString(range->end, QLocale::ShortFormat),
            row);
        shown->setObjectName(QStringLiteral("subtitle"));
        layout->addWidget(shown);
        auto* clear = new QToolButton(row);
        clear->setObjectName(QStringLiteral("clearRange"));
        clear->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
        connect(clear, &QToolButton::clicked, this, [this, &range] {
            range.reset();
            rebuildRanges();
        });
        layout->addWidget(clear);
        return row;
    }
    // Without a range the row picks one: two calendar fields from 1 January 1900 to tomorrow.
    const QDate today = QDate::currentDate();
    auto* from = new QDateEdit(today, row);
    auto* until = new QDateEdit(today, row);
    for (QDateEdit* edit : {from, until}) {
        edit->setCalendarPopup(true);
        edit->setDateRange(QDate(1900, 1, 1), today.addDays(1));
        layout->addWidget(edit);
    }
    from->setObjectName(QStringLiteral("rangeStart"));
    until->setObjectName(QStringLiteral("rangeEnd"));
    auto* pick = new QToolButton(row);
    pick->setObjectName(QStringLiteral("pickRange"));
    pick->setText(translate(QStringLiteral("uiApply")));
    // The dates count only once this button is pressed: applying the dialog with merely edited
    // fields sets no range. The two fields may be in either order; from the 20th until the 5th is
    // stored as the 5th to the 20th.
    connect(pick, &QToolButton::clicked, this, [this, &range, from, until] {
        range = DayRange {std::min(from->date(), until->date()), std::max(from->date(), until->date())};
        rebuildRanges();
    });
    layout->addWidget(pick);
    return row;
}

CloudChartsScreen::CloudChartsScreen(CloudChartsParts parts, QWidget* parent)
    : QDialog(parent)
    , m_parts(std::move(parts))
{
    // Fills in the default question once, so deleteEntry can call confirmDelete without testing
    // it.
    if (!m_parts.confirmDelete) {
        m_parts.confirmDelete = [](QWidget* parent, const QString& title, const QString& text) {
            return askSyncQuestion(parent, title, text, QStringLiteral("delete"));
        };
    }
    setObjectName(QStringLiteral("syncOpenCloud"));
    setWindowTitle(translate(QStringLiteral("syncOpenCloud")));
    auto* layout = new QVBoxLayout(this);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(translate(QStringLiteral("syncOpenCloud")), this);
    header->addWidget(title, 1);
    m_refresh = new QToolButton(this);
    m_refresh->setObjectName(QStringLiteral("syncNow"));
    m_refresh->setToolTip(translate(QStringLiteral("syncNow")));
    m_refresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    connect(m_refresh, &QToolButton::clicked, this, [this] { m_parts.service->refreshIndex(true); });
    header->addWidget(m_refresh);
    header->addWidget(new HelpButton(QStringLiteral("account"), this));
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("close"));
    m_close->setToolTip(translate(QStringLiteral("close")));
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    connect(m_close, &QToolButton::clicked, this, &CloudChartsScreen::reject);
    header->addWidget(m_close);
    layout->addLayout(header);

    auto* tools = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("syncSearchName"));
    m_search->setPlaceholderText(translate(QStringLiteral("syncSearchName")));
    m_search->setClearButtonEnabled(true);
    // Each change of the text redraws the list. The search field lies outside the content that
    // rebuild replaces, so it keeps its focus and cursor while the user types.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_query = text;
        rebuild();
    });
    tools->addWidget(m_search, 1);
    m_filterButton = new QToolButton(this);
    m_filterButton->setObjectName(QStringLiteral("syncFilters"));
    m_filterButton->setToolTip(translate(QStringLiteral("syncFilters")));
    m_filterButton->setCheckable(false);
    connect(m_filterButton, &QToolButton::clicked, this, &CloudChartsScreen::openFilters);
    tools->addWidget(m_filterButton);
    m_sortButton = new QToolButton(this);
    m_sortButton->setObjectName(QStringLiteral("syncSort"));
    m_sortButton->setToolTip(translate(QStringLiteral("syncSort")));
    m_sortButton->setText(translate(QStringLiteral("syncSort")));
    m_sortButton->setPopupMode(QToolButton::InstantPopup);
    auto* sortMenu = new QMenu(m_sortButton);
    // The order must match the values of CloudChartSort: the position is cast to the sort mode
    // below, and rebuild compares it with m_sort to set the check mark.
    const char* sortKeys[] = {"syncNewest", "syncByName", "syncLatestModified"};
    for (int mode = 0; mode < 3; ++mode) {
        QAction* action = sortMenu->addAction(translate(QLatin1String(sortKeys[mode])));
        action->setObjectName(QLatin1String(sortKeys[mode]));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, mode] { setSortMode(CloudChartSort(mode)); });
    }
    m_sortButton->setMenu(sortMenu);
    tools->addWidget(m_sortButton);
    layout->addLayout(tools);

    // Holds the content widget that each rebuild replaces; the header and tools above it are
    // created once and only updated.
    m_body = new QVBoxLayout;
    layout->addLayout(m_body, 1);
    connect(m_parts.service.get(), &ChartSyncService::changed, this, &CloudChartsScreen::rebuild);
    // Comes after all the widgets rebuild touches have been created, including the sort menu it
    // walks through.
    rebuild();
    // Once shown, the list is brought up to date unless the index was read within the last minute.
    QTimer::singleShot(0, this, [this] { m_parts.service->refreshIndex(false); });
}

// True while the service works for anyone, or while this screen waits for one of its own entries.
bool CloudChartsScreen::locked() const
{
    return m_parts.service->busy() || m_parts.service->importing() || m_working.has_value();
}

// Any provider other than "icloud" gets the Google label.
QString CloudChartsScreen::providerLabel() const
{
    return translate(m_parts.service->provider() == QStringLiteral("icloud") ? QStringLiteral("syncICloud")
                                                                             : QStringLiteral("syncGoogle"));
}

// Computed afresh on each call from the service's entries, so a changed index, query or filter
// needs no more than a rebuild.
QList<RevisionRecord> CloudChartsScreen::visibleEntries() const
{
    return visibleCloudCharts(m_parts.service->cloudChartEntries(), m_query, m_filters, m_sort);
}

void CloudChartsScreen::setFilters(const CloudChartFilters& filters)
{
    m_filters = filters;
    rebuild();
}

void CloudChartsScreen::setSortMode(CloudChartSort sort)
{
    m_sort = sort;
    rebuild();
}

// The choices are read only after acceptance; the dialog's clear button also accepts, and then
// sets empty filters.
void CloudChartsScreen::openFilters()
{
    CloudChartFilterDialog dialog(m_filters, m_parts.service->cloudChartEntries(), this);
    if (dialog.exec() == QDialog::Accepted) {
        setFilters(dialog.choices());
    }
}

void CloudChartsScreen::rebuild()
{
    const bool enabled = !locked();
    m_refresh->setEnabled(enabled);
    // Only this screen's own operation blocks closing; other work of the service disables refresh
    // and the rows but leaves the close button usable.
    m_close->setEnabled(!m_working);
    // The dot of an active filter.
    m_filterButton->setText(
        translate(QStringLiteral("syncFilters")) + (m_filters.active() ? QStringLiteral(" •") : QString()));
    for (QAction* action : m_sortButton->menu()->actions()) {
        // A checkable action toggles itself when clicked, so choosing the current mode again would
        // remove its check mark. Setting all of them here leaves just the current mode checked.
        action->setChecked(m_sortButton->menu()->actions().indexOf(action) == int(m_sort));
    }
    // The old content may hold the button whose click led here, as in openEntry, so it is hidden
    // now and deleted later.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    auto* content = new QWidget(this);
    m_content = content;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    const QList<RevisionRecord> visible = visibleEntries();
    // Counts the charts left after search and filters, not all charts in the cloud.
    auto* count
        = new QLabel(translateWithArgs(QStringLiteral("syncChartCount"), {QString::number(visible.size())}), content);
    count->setObjectName(QStringLiteral("syncChartCount"));
    column->addWidget(count);
    // Shown for any lock, including work of the service that belongs to no row; the row in
    // progress gets its own indicator as well.
    if (!enabled) {
        auto* progress = new QProgressBar(content);
        progress->setObjectName(QStringLiteral("syncProgress"));
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        column->addWidget(progress);
    }
    if (m_parts.service->statusKey()) {
        auto* status = new QLabel(translate(*m_parts.service->statusKey()), content);
        status->setObjectName(QStringLiteral("syncStatus"));
        column->addWidget(status);
    }
    if (visible.isEmpty()) {
        auto* none = new QLabel(translate(QStringLiteral("syncNoCharts")), content);
        none->setObjectName(QStringLiteral("syncNoCharts"));
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none, 1);
    } else {
        auto* scroll = new QScrollArea(content);
        scroll->setWidgetResizable(true);
        auto* list = new QWidget(scroll);
        auto* rows = new QVBoxLayout(list);
        for (const RevisionRecord& entry : visible) {
            rows->addWidget(row(entry, enabled, list));
        }
        rows->addStretch(1);
        scroll->setWidget(list);
        column->addWidget(scroll, 1);
    }
    m_body->addWidget(content);
    // Shown now, not after the next event: a long operation may follow at once.
    content->show();
}

// Builds one entry: a flat button with the chart's texts that opens it, and next to it either a
// progress indicator or the download icon and delete button.
QWidget* CloudChartsScreen::row(const RevisionRecord& entry, bool enabled, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("syncCloudChart"));
    row->setProperty("entryId", entry.id);
    auto* layout = new QHBoxLayout(row);
    auto* open = new QPushButton(row);
    open->setObjectName(QStringLiteral("open"));
    open->setFlat(true);
    open->setEnabled(enabled);
    open->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    auto* texts = new QVBoxLayout(open);
    auto* title = new QLabel(cloudChartName(entry), open);
    title->setObjectName(QStringLiteral("title"));
    texts->addWidget(title);
    QStringList first;
    // The value is lowercased to serve as a translation key, so "Female" looks up "female".
    if (const QString sex = cloudChartMember(entry, "sex"); !sex.isEmpty()) {
        first << translate(sex.toLower());
    }
    // Empty parts are left out so that no separator stands alone: with a date and a place but no
    // time, the two are joined by a single dot.
    for (const QString& part : {cloudChartMember(entry, "date"), cloudChartMember(entry, "time"), entry.place}) {
        if (!part.isEmpty()) {
            first << part;
        }
    }
    const QString middle = QStringLiteral(" · ");
    // Four lines: birth details, file name, upload and last change. The last names the uploading
    // device when no modifying device is recorded.
    const QStringList lines {first.join(middle), entry.originalFileName,
        translate(QStringLiteral("syncUploadDate")) + QStringLiteral(": ") + localTimeText(entry.createdAt) + middle
            + entry.deviceName,
        translate(QStringLiteral("syncModifiedDate")) + QStringLiteral(": ")
            + localTimeText(cloudChartLastChange(entry)) + middle
            + (entry.modifiedDeviceName.isEmpty() ? entry.deviceName : entry.modifiedDeviceName)};
    auto* subtitle = new QLabel(lines.join(QLatin1Char('\n')), open);
    subtitle->setObjectName(QStringLiteral("subtitle"));
    texts->addWidget(subtitle);
    texts->setContentsMargins(32, 4, 4, 4);
    // A push button's size hint covers its own text and icon but not a layout placed inside it, so
    // without this minimum height the lines would be cut off.
    open->setMinimumHeight(texts->sizeHint().height());
    // The entry is copied into the handler, because the list it comes from is local to rebuild.
    connect(open, &QPushButton::clicked, this, [this, entry] { openEntry(entry); });
    layout->addWidget(open, 1);
    // An empty m_working equals no id. The row being worked on ends here, without download icon or
    // delete button.
    if (m_working == entry.id) {
        auto* progress = new QProgressBar(row);
        progress->setObjectName(QStringLiteral("rowProgress"));
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setFixedSize(20, 20);
        layout->addWidget(progress);
        return row;
    }
    auto* icon = new QLabel(row);
    icon->setPixmap(
        materialIcon(QStringLiteral("cloud_download"), palette().color(QPalette::WindowText), 20).pixmap(20, 20));
    layout->addWidget(icon);
    if (m_parts.service->configured()) {
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("syncDeleteCloud"));
        remove->setToolTip(translateWithArgs(QStringLiteral("syncDeleteCloud"), {providerLabel()}));
        remove->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
        remove->setEnabled(enabled);
        connect(remove, &QToolButton::clicked, this, [this, entry] { deleteEntry(entry); });
        layout->addWidget(remove);
    }
    return row;
}

void CloudChartsScreen::openEntry(const RevisionRecord& entry)
{
    if (locked()) {
        return;
    }
    // Set before the service is called, so that the redraw locks every row and shows the progress
    // in this one; finish clears it.
    m_working = entry.id;
    rebuild();
    // The open may wait behind other work of the service: it finishes in its callbacks.
    QPointer<CloudChartsScreen> self(this);
    // Handles three results: a document is placed and the screen accepted; a failure gives a
    // notice and a redraw; neither document nor failure gives only the redraw. If the screen is
    // gone by then, nothing is placed.
    const auto finish = [self](const std::shared_ptr<OpenDocument>& opened, std::exception_ptr failure) {
        if (!self) {
            return;
        }
        if (!failure && opened) {
            try {
                self->placeOpened(opened);
            } catch (...) {
                // An exception from placeOpened, such as the one for unsaved changes, is kept and
                // then treated like a failed download, so the screen stays open with a notice.
                failure = std::current_exception();
            }
        }
        // Has to be cleared before the redraw below, or the rows and the close button would stay
        // disabled.
        self->m_working.reset();
        if (failure && self->m_parts.prompts) {
            self->m_parts.prompts->showNotice(translate(noticeKeyOf(failure)), kNoticeTime);
        }
        if (failure || !opened) {
            self->rebuild();
        } else {
            self->accept();
        }
    };
    // Both callbacks lead to the same finish: success passes a document and no error, failure an
    // error and no document.
    m_parts.service->openCloudChart(
        entry, {}, [finish](std::shared_ptr<OpenDocument> document) { finish(document, nullptr); },
        [finish](std::exception_ptr error) { finish(nullptr, error); });
}

// Puts the chart into the document already open under the same id, or adds a new document if there
// is none, so one chart is not open twice.
void CloudChartsScreen::placeOpened(const std::shared_ptr<OpenDocument>& document)
{
    OpenDocuments& documents = *m_parts.documents;
    for (const auto& open : documents.openDocuments()) {
        if (open->id != document->id) {
            continue;
        }
        // Thrown before anything is changed, so unsaved edits in the open document are kept.
        if (isDocumentDirty(*open)) {
            throw SyncError(QStringLiteral("syncOpenDirty"));
        }
        // The open document object stays and only its chart is replaced. Its path is dropped, so
        // the cloud content is no longer tied to the local file it was opened from.
        open->chart = document->chart;
        open->path.reset();
        documents.markDocumentChanged(*open);
        documents.activateDocument(open);
        return;
    }
    documents.addDocument(document);
}

void CloudChartsScreen::deleteEntry(const RevisionRecord& entry)
{
    if (locked()) {
        return;
    }
    // Provider, account and label are copied before the question, to be compared with the
    // service's state after the answer.
    const auto provider = m_parts.service->provider();
    const auto account = m_parts.service->accountText();
    const QString label = providerLabel();
    QPointer<CloudChartsScreen> self(this);
    // The screen may be destroyed while the question is open, so the test below checks `self`
    // before it reads any member.
    const bool confirmed = m_parts.confirmDelete(this, translateWithArgs(QStringLiteral("syncDeleteCloud"), {label}),
        translateWithArgs(QStringLiteral("syncDeleteCloudConfirm"), {cloudChartName(entry), label}));
    // The account may have changed while the question was open: then the entry is not its chart.
    if (!confirmed || !self || m_parts.service->provider() != provider || m_parts.service->accountText() != account) {
        return;
    }
    m_working = entry.id;
    rebuild();
    // Nothing is removed from the list here: the redraw reads the entries from the service again.
    // The callback does nothing if the screen no longer exists.
    m_parts.service->deleteCloudChart(entry, [self] {
        if (self) {
            self->m_working.reset();
            self->rebuild();
        }
    });
}

// Covers Escape and the close button; both are ignored until the running open or delete has
// finished.
void CloudChartsScreen::reject()
{
    if (!m_working) {
        QDialog::reject();
    }
}

// Applies the same rule to the window frame's close button.
void CloudChartsScreen::closeEvent(QCloseEvent* event)
{
    if (m_working) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Without a configured service it opens the sync part of the settings and returns false. Otherwise
// it blocks until the screen closes, and true means a chart was opened, since accept is called
// only after one was placed.
bool openCloudCharts(QWidget* parent, const CloudChartsParts& parts)
{
    if (!parts.service->configured()) {
        screenRegistry().open(QStringLiteral("settings"), parent, QStringLiteral("syncTitle"));
        return false;
    }
    CloudChartsScreen screen(parts, parent);
    if (QWidget* window = parent ? parent->window() : nullptr) {
        // Takes 90 percent of the window's width and 85 percent of its height, up to 1000 by 760.
        // A window of 1000 by 700 gives 900 by 595; one of 1200 by 1000 reaches both limits.
        screen.resize(std::min(1000, window->width() * 9 / 10), std::min(760, window->height() * 85 / 100));
    } else {
        screen.resize(1000, 760);
    }
    return screen.exec() == QDialog::Accepted;
}

} // namespace kelvora
