/*
 * Shows a count of unread notifications on a tool button and, on a click, a drop-down of cards
 * laid over the window. The inbox is the source of the data: its changed signal makes the button
 * recount and the open panel build its cards afresh. Busy state and message go through setState(),
 * which also rebuilds, so cards are replaced rather than updated in place. A download runs as a
 * chain of callbacks (sync pass, file choice, download, marking as read), and these check that the
 * panel still exists before they use it.
 */
#include "documents/view/notifications_panel.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QParallelAnimationGroup>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/platform/file_chooser.h"
#include "common/view/help_button.h"
#include "common/view/material_icon.h"
#include "documents/chart_files.h"
#include "documents/cloud_chart_downloads.h"
#include "documents/notification_inbox.h"
#include "documents/notification_panel_model.h"
#include "documents/open_documents.h"
#include "documents/recent_charts.h"
#include "objects/view/theme_colors.h"
#include "settings/translation_service.h"
#include "settings/view/translated_tooltip.h"

namespace kelvora {

namespace {

constexpr int kPadding = 12;
constexpr int kSpacing = 8;

// Server texts never run as markup.
QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

// Gives an empty string when the payload is not an object, the key is missing or the value is not
// a string, so a malformed event yields a blank label. The object test comes first because a
// lookup by key needs an object.
QString payloadText(const Json& payload, const char* key)
{
    const Json value = payload.is_object() ? payload.value(key, Json()) : Json();
    return value.is_string() ? toQString(value) : QString();
}

} // namespace

NotificationsButton::NotificationsButton(NotificationsParts parts, QWidget* parent)
    : QToolButton(parent)
    , m_parts(std::move(parts))
{
    setObjectName(QStringLiteral("notificationsButton"));
    setAutoRaise(true);
    setPaletteMaterialIcon(*this, QStringLiteral("notifications_none"), kIconSize);
    setIconSize(QSize(kIconSize, kIconSize));
    setTranslatedToolTip(*this, QStringLiteral("uiNotifications"));
    connect(this, &QToolButton::clicked, this, &NotificationsButton::showNotificationsPanel);
    if (m_parts.inbox) {
        connect(m_parts.inbox, &NotificationInbox::changed, this, &NotificationsButton::follow);
    }
    // Sets the badge for what the inbox holds already; the signal reports later changes only.
    follow();
}

void NotificationsButton::follow()
{
    const int unread = m_parts.inbox ? unreadNotificationCount(m_parts.inbox->notifications()) : 0;
    // Zero unread gives an empty text, which paintEvent() takes as "no badge".
    m_badge = unread > 0 ? QString::number(unread) : QString();
    update();
}

// While a panel is there, a further click gets that one back instead of stacking a second. Without
// an inbox nothing is created.
NotificationsPanel* NotificationsButton::showNotificationsPanel()
{
    if (m_panel || !m_parts.inbox) {
        return m_panel;
    }
    QWidget* overlay = window();
    // The panel and its barrier are children of the top-level window, so the button's rectangle is
    // translated into that window's coordinates.
    const QRect rect(mapTo(overlay, QPoint(0, 0)), size());
    m_panel = new NotificationsPanel(m_parts, rect, overlay);
    m_panel->show();
    return m_panel;
}

void NotificationsButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    if (m_badge.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = this->font();
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    // The badge is 14 high with corner radius 7, so the minimum width of 14 makes a circle and
    // longer numbers stretch it into a pill. A text 5 wide gives max(14, 11) = 14; a text 11 wide
    // gives 17.
    const int w = std::max(14, painter.fontMetrics().horizontalAdvance(m_badge) + 6);
    // Right-aligned with one pixel left free: on a button 40 wide, a badge of 17 starts at 22 and
    // ends at 39.
    const QRectF badge(width() - w - 1, 1, w, 14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeAccent(this));
    painter.drawRoundedRect(badge, 7, 7);
    painter.setPen(themeSurface(this));
    painter.drawText(badge, Qt::AlignCenter, m_badge);
}

// The order matters here: the barrier is raised first and the panel after it, the widgets that
// rebuild() and place() use exist before the first rebuild(), and the animation comes last because
// it reads the position and height that place() has set.
NotificationsPanel::NotificationsPanel(NotificationsParts parts, const QRect& button, QWidget* window)
    : QFrame(window)
    , m_parts(std::move(parts))
    , m_button(button)
    , m_barrier(new QWidget(window))
{
    setObjectName(QStringLiteral("notification-dropdown-panel"));
    // A transparent barrier over the window: a click outside the panel closes it.
    m_barrier->setObjectName(QStringLiteral("notificationsBarrier"));
    m_barrier->setAccessibleName(translate(QStringLiteral("uiDismiss")));
    m_barrier->setGeometry(window->rect());
    m_barrier->installEventFilter(this);
    m_barrier->show();
    m_barrier->raise();
    // Watches the window for resizes, so that eventFilter() can stretch the barrier and place the
    // panel again.
    window->installEventFilter(this);

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_column->setSpacing(kSpacing);
    auto* header = new QHBoxLayout;
    auto* title = plainLabel(translate(QStringLiteral("uiNotifications")), this);
    title->setObjectName(QStringLiteral("notificationsTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(18);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    header->addWidget(title, 1);
    header->addWidget(new HelpButton(QStringLiteral("getting-started"), this));
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("notificationsClose"));
    m_close->setAutoRaise(true);
    m_close->setIcon(materialIcon(QStringLiteral("close"), themeForeground(this), 20));
    m_close->setToolTip(translate(QStringLiteral("close")));
    connect(m_close, &QToolButton::clicked, this, &NotificationsPanel::closePanel);
    header->addWidget(m_close);
    m_column->addLayout(header);
    m_progress = new QProgressBar(this);
    // An empty range makes the bar a moving busy indicator without a percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    m_column->addWidget(m_progress);
    m_messageLabel = plainLabel(QString(), this);
    m_messageLabel->setObjectName(QStringLiteral("notificationsMessage"));
    m_messageLabel->setWordWrap(true);
    m_column->addWidget(m_messageLabel);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_column->addWidget(m_scroll);

    if (m_parts.inbox) {
        connect(m_parts.inbox, &NotificationInbox::changed, this, &NotificationsPanel::rebuild);
    }
    rebuild();
    // The barrier was raised above the window's other children; the panel must go above the
    // barrier, or clicks on the cards would land on it and close the panel.
    raise();

    // Fades in while sliding down from 1.5 % of its height above its place.
    auto* effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0.0);
    setGraphicsEffect(effect);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1.0, 1.0));
    m_transition = new QParallelAnimationGroup(this);
    auto* fade = new QPropertyAnimation(effect, "opacity", m_transition);
    fade->setDuration(kTransitionMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(curve);
    auto* slide = new QPropertyAnimation(this, "pos", m_transition);
    slide->setDuration(kTransitionMs);
    // The height is known by now from rebuild(). A panel 400 high starts qRound(6.0) = 6 pixels
    // above its place.
    slide->setStartValue(pos() - QPoint(0, qRound(height() * 0.015)));
    slide->setEndValue(pos());
    slide->setEasingCurve(curve);
    // Dropping the effect ends the detour of painting the panel through it. place() then runs once
    // more because it leaves the position alone while the slide is running, so a window resize in
    // that time has changed only the size.
    connect(m_transition, &QParallelAnimationGroup::finished, this, [this] {
        setGraphicsEffect(nullptr);
        place();
    });
    m_transition->start();
}

NotificationsPanel::~NotificationsPanel()
{
    // The barrier's parent is the window, so without this it would outlive the panel and go on
    // catching clicks.
    delete m_barrier.data();
}

// Both widgets vanish at once, but the deletion waits for the event loop, because the call comes
// from a handler of the close button or from eventFilter(), which still has to return through this
// object.
void NotificationsPanel::closePanel()
{
    hide();
    if (m_barrier) {
        m_barrier->hide();
    }
    deleteLater();
}

QList<QFrame*> NotificationsPanel::cards() const
{
    return m_list ? m_list->findChildren<QFrame*>(QStringLiteral("notificationCard"), Qt::FindDirectChildrenOnly)
                  : QList<QFrame*>();
}

bool NotificationsPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The press is consumed, so it only closes the panel and does not reach the widget beneath.
    // This works during a download too, when the close button is disabled.
    if (watched == m_barrier && event->type() == QEvent::MouseButtonPress) {
        closePanel();
        return true;
    }
    // The resize is only observed; the window still handles it itself.
    if (watched == parentWidget() && event->type() == QEvent::Resize && m_barrier) {
        m_barrier->setGeometry(parentWidget()->rect());
        place();
    }
    return QFrame::eventFilter(watched, event);
}

void NotificationsPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the centre of the one-pixel outline in the middle of a pixel, so
    // it is drawn sharp and is not cut off at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(themeDivider(this), 1));
    painter.setBrush(themeSurface(this));
    painter.drawRoundedRect(box, kRadius, kRadius);
}

// Goes through a full rebuild because the card buttons take their enabled state from m_busy when
// they are created. Callers that want to keep the text pass m_message back in.
void NotificationsPanel::setState(bool busy, const QString& message)
{
    m_busy = busy;
    m_message = message;
    rebuild();
}

// Header state is set first, since place() at the end counts the progress bar and the message in
// the height. The new list is filled completely before it replaces the old one. Pointers to
// earlier cards are invalid after this call.
void NotificationsPanel::rebuild()
{
    m_close->setEnabled(!m_busy);
    m_progress->setVisible(m_busy);
    m_messageLabel->setVisible(!m_message.isEmpty());
    m_messageLabel->setText(m_message);

    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("notificationsList"));
    list->setAutoFillBackground(false);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(kSpacing);
    // The previous label belongs to the list about to be replaced.
    m_empty = nullptr;
    const auto visible = m_parts.inbox ? visibleNotifications(m_parts.inbox->notifications()) : std::vector<Json>();
    if (visible.empty()) {
        m_empty = plainLabel(translate(QStringLiteral("uiNoNotifications")), list);
        m_empty->setObjectName(QStringLiteral("notificationsEmpty"));
        rows->addWidget(m_empty);
    }
    for (const Json& event : visible) {
        QFrame* c = card(event);
        c->setParent(list);
        rows->addWidget(c);
    }
    m_scroll->setWidget(list); // the old list is deleted
    m_list = list;
    place();
}

// Builds one card without a parent; rebuild() hands it to the list. An event of type
// "chart_updated" gets fixed translated texts, a provider line and a download button. Other types
// show the title and message from their payload and can just be dismissed.
QFrame* NotificationsPanel::card(const Json& event)
{
    const bool chart = event.value("type", Json()) == "chart_updated";
    const Json payload = event.value("payload", Json::object());
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("notificationCard"));
    card->setProperty("eventId", event.value("id", Json()).is_string() ? toQString(event.at("id")) : QString());
    // The selector names the card because a style sheet also reaches child widgets, and labels are
    // frames too: a plain QFrame rule would put a border around each text.
    card->setStyleSheet(QStringLiteral("QFrame#notificationCard { border: 1px solid %1; border-radius: 10px; }")
                            .arg(themeDivider(this).name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(kPadding, 10, kPadding, 10);
    column->setSpacing(6);

    auto* titleRow = new QHBoxLayout;
    auto* icon = new QLabel(card);
    icon->setObjectName(QStringLiteral("notificationIcon"));
    icon->setProperty("icon", chart ? QStringLiteral("cloud_download") : QStringLiteral("campaign"));
    icon->setPixmap(materialIcon(icon->property("icon").toString(), themeForeground(this), 20).pixmap(20, 20));
    titleRow->addWidget(icon);
    auto* title
        = plainLabel(chart ? translate(QStringLiteral("uiCloudChartUpdated")) : payloadText(payload, "title"), card);
    title->setObjectName(QStringLiteral("notificationTitle"));
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    title->setWordWrap(true);
    titleRow->addWidget(title, 1);
    // The presence of the key decides, not its value: an event with "readAt" gets no dot even if
    // the value is null.
    if (!event.contains("readAt")) {
        auto* dot = new QLabel(card);
        dot->setObjectName(QStringLiteral("unreadDot"));
        dot->setFixedSize(8, 8);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px; border: none;")
                               .arg(themeAccent(this).name(QColor::HexArgb)));
        titleRow->addWidget(dot, 0, Qt::AlignVCenter);
    }
    column->addLayout(titleRow);

    auto* text = plainLabel(
        chart ? translate(QStringLiteral("uiCloudChartUpdatePrompt")) : payloadText(payload, "message"), card);
    text->setObjectName(QStringLiteral("notificationText"));
    text->setWordWrap(true);
    column->addWidget(text);
    if (chart) {
        // Only "icloud" selects the iCloud text; another value or a missing provider gives the
        // Google one.
        auto* provider = plainLabel(
            translate(payloadText(payload, "provider") == QLatin1String("icloud") ? QStringLiteral("syncICloud")
                                                                                  : QStringLiteral("syncGoogle")),
            card);
        provider->setObjectName(QStringLiteral("notificationProvider"));
        QFont small = provider->font();
        small.setPixelSize(12);
        provider->setFont(small);
        column->addWidget(provider);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    if (chart) {
        auto* download = cardButton(QStringLiteral("file_download"), QStringLiteral("uiDownload"), card);
        // The lambda keeps its own copy of the event, because the reference points into a list
        // that lives no longer than the rebuild() call.
        connect(download, &QPushButton::clicked, this, [this, event] { handleCloudRevisionChange(event); });
        buttons->addWidget(download);
    }
    auto* dismiss = cardButton(QString(), QStringLiteral("uiDismiss"), card);
    connect(dismiss, &QPushButton::clicked, this, [this, event] { dismissNotification(event); });
    buttons->addWidget(dismiss);
    column->addLayout(buttons);
    return card;
}

QPushButton* NotificationsPanel::cardButton(const QString& icon, const QString& key, QWidget* parent)
{
    auto* button = new QPushButton(translate(key), parent);
    button->setObjectName(key);
    button->setFlat(true);
    if (!icon.isEmpty()) {
        button->setIcon(materialIcon(icon, themeForeground(this), 18));
    }
    // Nothing enables the button later; the end of the busy state creates new cards instead.
    button->setEnabled(!m_busy);
    return button;
}

// Gives the list the height left over from the fixed parts ("chrome") and scrolls the rest. With a
// chrome of 56 and a maximum of 500, a list of 700 is cut to 444 and the panel is 500 high; a list
// of 100 fits and gives 156. A part added to the column in the constructor must be added to this
// sum too.
void NotificationsPanel::place()
{
    QWidget* window = parentWidget();
    const auto p = notificationsPanelPlacement(m_button, window->size(), QMargins());
    m_maxHeight = p.maxHeight;
    const int inner = std::max(0, p.width - 2 * kPadding);
    int chrome = 2 * kPadding + m_close->sizeHint().height() + kSpacing;
    if (m_busy) {
        chrome += m_progress->sizeHint().height() + kSpacing;
    }
    if (!m_message.isEmpty()) {
        chrome += m_messageLabel->heightForWidth(inner) + kSpacing;
    }
    // The texts wrap, so the height depends on the width and must be asked for at the inner width.
    const int listHeight = m_list && m_list->layout() ? m_list->layout()->totalHeightForWidth(inner) : 0;
    const int scrollHeight = std::max(0, std::min(listHeight, p.maxHeight - chrome));
    m_scroll->setFixedHeight(scrollHeight);
    // While the slide runs, the position belongs to the animation and only the size is set here.
    // In the constructor's first pass there is no transition yet, so the panel is moved to the
    // place that later becomes the end of the slide.
    const bool moving = m_transition && m_transition->state() == QAbstractAnimation::Running;
    setFixedSize(p.width, std::min(p.maxHeight, chrome + scrollHeight));
    if (!moving) {
        move(p.left, p.top);
    }
}

// Needs an inbox, which holds because cards are built from inbox events. The card itself is not
// touched: it changes when the inbox emits changed and rebuild() reads the visible events again.
void NotificationsPanel::dismissNotification(const Json& event)
{
    m_parts.inbox->markRead(event, true);
    m_parts.inbox->refreshInbox();
}

// Common end for the failures of a download: clears the busy state and shows the translated
// description.
void NotificationsPanel::fail(const QString& failure)
{
    setState(false, translate(describeCloudDownloadError(failure)));
}

// Downloads the chart revision an event announces. The account is checked first, then a sync pass
// refreshes the cloud entries, the announced revision is looked up among them, the user picks a
// file, and after the download the event is marked as read.
void NotificationsPanel::handleCloudRevisionChange(const Json& event)
{
    NotificationInbox* inbox = m_parts.inbox;
    CloudChartDownloads* sync = m_parts.sync;
    // Remembered before the asynchronous work, so that the callbacks can tell whether the inbox
    // has moved to another scope meanwhile.
    const QString scope = inbox->currentScope();
    // Set before anything else, as it disables the download buttons and so prevents a second run
    // alongside this one.
    setState(true, translate(QStringLiteral("uiPreparingCloudDownload")));
    const Json payload = event.value("payload", Json::object());
    if (!sync
        || !notificationMatchesSyncAccount(
            sync->storageAccountHash(), sync->provider(), sync->isConnected(), payload)) {
        fail(QStringLiteral("syncCloudReconnect"));
        return;
    }
    // The user can close the panel while the sync runs. The guarded pointer turns null when the
    // panel is deleted, and the callbacks test it before use.
    QPointer<NotificationsPanel> self(this);
    const auto current = [self, inbox, scope] { return self && inbox->currentScope() == scope; };
    sync->runSyncPass([self, current, sync, inbox, event, payload] {
        if (!self) {
            return; // the panel closed: the download ends without it
        }
        if (const QString error = sync->lastError(); !error.isEmpty()) {
            self->fail(error);
            return;
        }
        if (!current()) {
            self->setState(false, self->m_message);
            return;
        }
        const QString guid = payloadText(payload, "chartGuid");
        const QString revision = payloadText(payload, "revision");
        std::optional<CloudChartEntry> entry;
        for (const CloudChartEntry& e : sync->entries()) {
            if (e.chartId == guid) {
                entry = e;
                break;
            }
        }
        // The cloud may have moved on since the event was sent. If it announces revision "a" and
        // the entry now has "b", the download stops with a message instead of fetching content the
        // card did not offer.
        if (!entry || entry->revision != revision) {
            self->fail(QStringLiteral("uiCloudRevisionChanged"));
            return;
        }
        // Asks for the target file once a name can be suggested. No value means there is no
        // target: the scope changed, there is no chooser, or the user cancelled. The scope is
        // tested again because time has passed since the sync pass.
        const auto choose = [self, current](const QString& suggestedName) -> std::optional<QString> {
            if (!current() || !self->m_parts.chooser) {
                return std::nullopt;
            }
            FileChooserRequest request;
            request.title = translate(QStringLiteral("uiDownload"));
            request.initialDirectory = self->m_parts.documentsFolder;
            request.suggestedName = suggestedName;
            request.filters = {chartFileType(translate(QStringLiteral("uiKelvoraChart")))};
            const auto path = self->m_parts.chooser->saveFile(request);
            if (!path || path->isEmpty()) {
                return std::nullopt;
            }
            return withChartExtension(*path);
        };
        sync->downloadEntry(
            *entry, choose,
            [self, current, inbox, event](std::shared_ptr<OpenDocument> document) {
                if (!current()) {
                    return;
                }
                // Without a document or a path nothing was saved, so the busy state ends without
                // an error. This check also makes it valid to dereference the path below.
                if (!document || !document->path) {
                    self->setState(false, self->m_message);
                    return;
                }
                if (self->m_parts.recent) {
                    self->m_parts.recent->addRecentChart(
                        document->id, document->chart ? document->chart->name : QString(), *document->path);
                    self->m_parts.recent->saveRecentCharts();
                }
                if (self->m_parts.documents) {
                    auto& revision = self->m_parts.documents->documentsRevision();
                    // Adding one gives a value different from the last, which tells those who
                    // follow the number that the documents have changed.
                    revision.setValue(revision.value() + 1);
                }
                // Comes last, so a download that fails or is cancelled leaves the event unread.
                // The success text waits for the reply; if marking fails, an error is shown
                // although the chart is already among the recent ones.
                inbox->markRead(event, false, [self](bool ok) {
                    if (self) {
                        ok ? self->setState(false, translate(QStringLiteral("uiCloudChartSaved")))
                           : self->fail(QString());
                    }
                });
            },
            [self](const QString& failure) {
                if (self) {
                    self->fail(failure);
                }
            });
    });
}

} // namespace kelvora
