/*
 * Draws the state of the chart sync service as widgets and turns clicks into calls on that
 * service. Control runs in a circle: a click asks for confirmation where needed, calls the
 * service, and the service's changed signal makes the panel and an open review list throw away
 * their widgets and build new ones. Neither updates a widget in place, so what is shown follows
 * from the service at the last notification. Because a rebuild can start inside the click of a
 * button it replaces, old content is deleted later and not at once.
 */
#include "sync/view/sync_settings_panel.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/moment.h"
#include "common/view/help_button.h"
#include "common/view/material_icon.h"
#include "common/view/screen_registry.h"
#include "settings/translation_service.h"
#include "settings_ui/view/settings_page_registry.h"
#include "sync/chart_sync_service.h"
#include "sync/view/sync_question.h"

namespace kelvora {

namespace {

// The one test for disabling controls, shared by the panel and the review list so that both lock
// and unlock together.
bool locked(const ChartSyncService& service)
{
    return service.busy() || service.importing();
}

// Without a configured provider the count is 0 and pending() is not read.
int pendingCount(const ChartSyncService& service)
{
    return service.configured() ? int(service.pending().size()) : 0;
}

// A row of the panel: an optional icon, a title over an optional subtitle, an optional trailing
// control.
QWidget* tile(QWidget* parent, const QString& name, const QIcon& icon, const QString& title, const QString& subtitle,
    QWidget* trailing = nullptr)
{
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* layout = new QHBoxLayout(row);
    if (!icon.isNull()) {
        auto* image = new QLabel(row);
        image->setPixmap(icon.pixmap(24, 24));
        layout->addWidget(image);
    }
    auto* texts = new QVBoxLayout;
    auto* heading = new QLabel(title, row);
    heading->setObjectName(QStringLiteral("title"));
    heading->setWordWrap(true);
    texts->addWidget(heading);
    if (!subtitle.isEmpty()) {
        auto* below = new QLabel(subtitle, row);
        below->setObjectName(QStringLiteral("subtitle"));
        below->setWordWrap(true);
        texts->addWidget(below);
    }
    layout->addLayout(texts, 1);
    if (trailing) {
        // Callers may create the control without a parent; from here the row owns it and it is
        // deleted with the row.
        trailing->setParent(row);
        layout->addWidget(trailing);
    }
    return row;
}

QPushButton* button(const QString& key, QWidget* parent, bool enabled)
{
    auto* result = new QPushButton(translate(key), parent);
    result->setObjectName(key);
    result->setEnabled(enabled);
    return result;
}

// The e-mail address of a Google account text "permission id|address".
QString accountAddress(const QString& accountText)
{
    // For "7|x" the bar is at 1, so the text from 2 on, "x", is returned. Without a bar
    // lastIndexOf() gives -1 and the sum is 0, which returns the whole text.
    return accountText.mid(accountText.lastIndexOf(QLatin1Char('|')) + 1);
}

QString lastSyncText(Moment moment)
{
    // Converted to local time before splitting, since the date as well as the hour can differ
    // between time zones.
    const QDateTime local = toQDateTime(moment).toLocalTime();
    const QLocale locale;
    return translateWithArgs(QStringLiteral("syncLast"),
        {locale.toString(local.date(), QLocale::ShortFormat), locale.toString(local.time(), QLocale::ShortFormat)});
}

// The rows of the review dialog, rebuilt from the service.
class PendingReviewList : public QScrollArea {
public:
    // The list is the context object of the connection, so the service stops calling it once the
    // dialog has deleted it. The first rebuild() fills the list without waiting for a
    // notification.
    PendingReviewList(ChartSyncService& service, SyncConfirmation confirm, QWidget* parent)
        : QScrollArea(parent)
        , m_service(&service)
        , m_confirm(std::move(confirm))
    {
        setObjectName(QStringLiteral("syncPendingList"));
        setWidgetResizable(true);
        connect(&service, &ChartSyncService::changed, this, &PendingReviewList::rebuild);
        rebuild();
    }

private:
    void rebuild()
    {
        // takeWidget() hands the old content back to the caller, so it has to be disposed of here.
        // It goes through deleteLater() because resolve() is started by a menu action inside that
        // content, and the service may notify before the action's signal has returned.
        if (QWidget* old = takeWidget()) {
            old->deleteLater();
        }
        auto* content = new QWidget(this);
        auto* layout = new QVBoxLayout(content);
        if (m_service && m_service->configured()) {
            const bool enabled = !locked(*m_service);
            const auto& pending = m_service->pending();
            for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
                const RevisionRecord& record = it.value();
                QString name;
                // The record's data is optional JSON of no fixed shape: each test guards the next,
                // as get<std::string>() throws on a value that is not a string. A record without a
                // usable name still gets its row, with an empty title above the file name.
                if (record.data && record.data->is_object() && record.data->contains("name")
                    && (*record.data)["name"].is_string()) {
                    name = QString::fromStdString((*record.data)["name"].get<std::string>());
                }
                auto* menuButton = new QToolButton;
                menuButton->setObjectName(QStringLiteral("syncResolve"));
                menuButton->setText(QStringLiteral("⋮"));
                menuButton->setPopupMode(QToolButton::InstantPopup);
                menuButton->setEnabled(enabled);
                auto* menu = new QMenu(menuButton);
                // Copied for the lambda below, which runs long after this loop, when the iterator
                // may no longer be valid.
                const QString key = it.key();
                // The order sets the menu: false adds "syncKeepCloud" first, true adds
                // "syncUseLocal" second. The same flag is later passed to resolvePending().
                for (const bool useLocal : {false, true}) {
                    QAction* action = menu->addAction(
                        translate(useLocal ? QStringLiteral("syncUseLocal") : QStringLiteral("syncKeepCloud")));
                    action->setObjectName(useLocal ? QStringLiteral("syncUseLocal") : QStringLiteral("syncKeepCloud"));
                    connect(action, &QAction::triggered, this, [this, key, useLocal] { resolve(key, useLocal); });
                }
                menuButton->setMenu(menu);
                layout->addWidget(
                    tile(content, QStringLiteral("syncPendingItem"), {}, name, record.originalFileName, menuButton));
            }
        }
        // The stretch takes the spare height, so a few rows stay at the top instead of spreading
        // over the list.
        layout->addStretch(1);
        setWidget(content);
    }

    void resolve(const QString& key, bool useLocal)
    {
        // The service is tested after the question, not before: the confirmation may run an event
        // loop in which the service is destroyed, and the QPointer is null by then.
        if (!m_confirm(this, QStringLiteral("syncResolveConfirm")) || !m_service) {
            return;
        }
        m_service->resolvePending(key, useLocal);
    }

    QPointer<ChartSyncService> m_service;
    SyncConfirmation m_confirm;
};

} // namespace

bool confirmSyncAction(QWidget* parent, const QString& titleKey)
{
    // The empty text selects the short form of the question, with the translated title as its only
    // wording.
    return askSyncQuestion(parent, translate(titleKey), {}, QStringLiteral("ok"));
}

// Returns while the dialog is still open, since open() does not block. The dialog deletes itself
// on closing, so the returned pointer must not be kept beyond that, and `service` is held by the
// list without ownership.
QDialog* showPendingReview(QWidget* parent, ChartSyncService& service, SyncConfirmation confirm)
{
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("syncPendingReview"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(translate(QStringLiteral("syncReviewPending")));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(
        new TitledHelpRow(translate(QStringLiteral("syncReviewPending")), QStringLiteral("account"), dialog));
    auto* list = new PendingReviewList(service, std::move(confirm), dialog);
    list->setFixedSize(560, 360);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(dialog);
    auto* close = buttons->addButton(translate(QStringLiteral("close")), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog->open();
    return dialog;
}

// The service must not be null: it is connected here and dereferenced in rebuild() without a test.
// The registry is followed too, because the buttons for the cloud list and the bulk import depend
// on which screens it contains.
SyncSettingsPanel::SyncSettingsPanel(
    std::shared_ptr<ChartSyncService> service, SyncConfirmation confirm, QWidget* parent)
    : QWidget(parent)
    , m_service(std::move(service))
    , m_confirm(std::move(confirm))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("syncSettingsPanel"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(m_service.get(), &ChartSyncService::changed, this, &SyncSettingsPanel::rebuild);
    connect(&screenRegistry(), &ScreenRegistry::changed, this, &SyncSettingsPanel::rebuild);
    rebuild();
}

void SyncSettingsPanel::rebuild()
{
    // A button's click may be what notified: the old content goes once that click returns.
    if (m_content) {
        // Hidden at once, because the old content stays in the layout until its deferred deletion
        // and would otherwise show beside the new one.
        m_content->hide();
        m_content->deleteLater();
    }
    const ChartSyncService& service = *m_service;
    const bool enabled = !locked(service);
    const bool connected = service.configured();
    // Empty when the service names no provider, so the comparisons with "google" below are simply
    // false.
    const QString provider = service.provider().value_or(QString());

    auto* content = new QWidget(this);
    m_content = content;
    auto* column = new QVBoxLayout(content);
    column->addWidget(tile(content, QStringLiteral("syncHeading"), {}, translate(QStringLiteral("syncTitle")),
        translate(QStringLiteral("syncDescription"))));
    if (!enabled) {
        auto* progress = new QProgressBar(content);
        progress->setObjectName(QStringLiteral("syncProgress"));
        // A range of 0 to 0 turns the bar into a busy indicator; no share of the work done is
        // shown.
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        column->addWidget(progress);
    }
    // The status row appears only while the service has a status key, and does so whether or not a
    // provider is connected.
    if (service.statusKey()) {
        column->addWidget(tile(content, QStringLiteral("syncStatus"),
            style()->standardIcon(QStyle::SP_MessageBoxCritical), translate(*service.statusKey()), {}));
    }
    // The key sets both the label and the object name, so the button is found as
    // "syncReconnectButton" with Google connected and as "syncConnect" otherwise. It has no parent
    // yet; tile() gives it one.
    auto* connectButton = button(
        provider == QLatin1String("google") ? QStringLiteral("syncReconnectButton") : QStringLiteral("syncConnect"),
        nullptr, enabled);
    connect(connectButton, &QPushButton::clicked, this, &SyncSettingsPanel::connectGoogle);
    column->addWidget(tile(content, QStringLiteral("syncGoogleTile"),
        materialIcon(QStringLiteral("cloud_download"), palette().color(QPalette::WindowText), 24),
        translate(QStringLiteral("syncGoogle")), {}, connectButton));

    // The account, the pending count and the actions need a provider; unconnected, the panel ends
    // with the Google row above.
    if (connected) {
        const bool google = provider == QLatin1String("google");
        column->addWidget(tile(content, QStringLiteral("syncAccount"), {},
            translate(google ? QStringLiteral("syncGoogle") : QStringLiteral("syncICloud")),
            google ? accountAddress(service.accountText().value_or(QString()))
                   : translate(QStringLiteral("syncSystemAccount"))));
        // A last sync that is not known leaves the subtitle empty, and tile() then adds no label
        // for it.
        column->addWidget(tile(content, QStringLiteral("syncPendingTile"), {},
            translateWithArgs(QStringLiteral("syncPending"), {QString::number(pendingCount(service))}),
            service.lastSync() ? lastSyncText(*service.lastSync()) : QString()));

        auto* actions = new QWidget(content);
        actions->setObjectName(QStringLiteral("syncActions"));
        auto* row = new QHBoxLayout(actions);
        row->setSpacing(8);
        auto* now = button(QStringLiteral("syncNow"), actions, enabled);
        now->setDefault(true);
        connect(now, &QPushButton::clicked, this, [this] { m_service->syncNow(); });
        row->addWidget(now);
        // The two screens are offered once the program has registered them.
        for (const QString& key : {QStringLiteral("syncOpenCloud"), QStringLiteral("syncBulkImport")}) {
            // A key without a registered screen gets no button. When the registry changes,
            // rebuild() runs again and adds or drops it.
            if (!screenRegistry().contains(key)) {
                continue;
            }
            auto* open = button(key, actions, enabled);
            setPaletteMaterialIcon(*open,
                key == QLatin1String("syncOpenCloud") ? QStringLiteral("cloud_download")
                                                      : QStringLiteral("playlist_add"),
                20);
            // The key is captured by value because the loop's list is gone by the time of a click.
            connect(open, &QPushButton::clicked, this, [this, key] { openScreen(key); });
            row->addWidget(open);
        }
        if (pendingCount(service) > 0) {
            auto* review = button(QStringLiteral("syncReviewPending"), actions, enabled);
            setPaletteMaterialIcon(*review, QStringLiteral("check"), 20);
            // The review's parent is the panel and not `content`: resolving an item can rebuild
            // the panel, and a dialog owned by the old content would be deleted with it. It gets a
            // copy of the same confirmation.
            connect(review, &QPushButton::clicked, this, [this] { showPendingReview(this, *m_service, m_confirm); });
            row->addWidget(review);
        }
        auto* disconnectButton = button(QStringLiteral("syncDisconnect"), actions, enabled);
        disconnectButton->setFlat(true);
        connect(disconnectButton, &QPushButton::clicked, this, &SyncSettingsPanel::disconnectProvider);
        row->addWidget(disconnectButton);
        row->addStretch(1);
        column->addWidget(actions);
        column->addWidget(
            tile(content, QStringLiteral("syncHint"), {}, {}, translate(QStringLiteral("syncLocalDeleteHint"))));
    }
    column->addStretch(1);
    m_layout->addWidget(content);
    // Shown now, not after the next event: the operation that notified may still run.
    content->show();
}

void SyncSettingsPanel::connectGoogle()
{
    // Reconnecting the same provider needs no question; replacing another one does.
    if (m_service->configured() && m_service->provider() != QStringLiteral("google")
        && !m_confirm(this, QStringLiteral("syncSwitchConfirm"))) {
        return;
    }
    m_service->connectProvider(QStringLiteral("google"));
}

void SyncSettingsPanel::disconnectProvider()
{
    // No rebuild is called here; the panel changes when the service notifies.
    if (m_confirm(this, QStringLiteral("syncDisconnectConfirm"))) {
        m_service->disconnect();
    }
}

void SyncSettingsPanel::openScreen(const QString& key)
{
    // The top-level window is passed rather than the panel, so the opened screen relates to the
    // whole settings window.
    screenRegistry().open(key, window());
}

void installSyncSettingsPanel(
    SettingsPageRegistry& pages, std::shared_ptr<ChartSyncService> service, SyncConfirmation confirm)
{
    // The page is built by a factory that keeps its own share of the service and a copy of the
    // confirmation. Each call makes a new panel, and these share the one service.
    pages.add(QStringLiteral("syncTitle"),
        [service = std::move(service), confirm = std::move(confirm)](SettingsForm&, QWidget* parent) {
            return SettingsPage {new SyncSettingsPanel(service, confirm, parent), {}};
        });
}

} // namespace kelvora
