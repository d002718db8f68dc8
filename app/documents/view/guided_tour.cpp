/*
 * Runs a guided tour over the window of a screen that hosts one. The host waits for its screen's
 * first Show, starts a timer, and then collects the visible controls tagged with a step key. From
 * these it builds an overlay on the window, which dims everything but the current target and moves
 * its bubble from step to step. The overlay ends through the host, which records the steps as seen
 * and discards it. One shared pointer to the running host keeps two tours from overlapping.
 */
#include "documents/view/guided_tour.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "analysis/feature_runner.h"
#include "common/view/screen_registry.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

constexpr char kStepProperty[] = "kelvoraTourStep";
constexpr int kHoleMargin = 6;
constexpr int kBubbleWidth = 320;

QPointer<TourHost>& activeHost()
{
    static QPointer<TourHost> host;
    return host;
}

} // namespace

void TourTarget::attach(QWidget* control, const QString& stepKey)
{
    // The key is stored on the control as a dynamic property, so there is no separate list to
    // update when the control is destroyed.
    control->setProperty(kStepProperty, stepKey);
}

QString TourTarget::stepOf(const QWidget* control)
{
    // An untagged control has no such property and yields an empty string, which the host's search
    // treats as no target.
    return control->property(kStepProperty).toString();
}

TourOverlay::TourOverlay(TourHost& host, QList<QPointer<QWidget>> targets, QStringList steps, QWidget* window)
    : QWidget(window)
    , m_host(host)
    , m_targets(std::move(targets))
    , m_steps(std::move(steps))
{
    setObjectName(QStringLiteral("tourOverlay"));
    // The overlay is a child of the window and covers its rectangle from (0, 0), so window
    // coordinates and overlay coordinates are the same. The positions from hole() rely on this.
    setGeometry(window->rect());
    window->installEventFilter(this);
    m_bubble = new QWidget(this);
    m_bubble->setObjectName(QStringLiteral("tourBubble"));
    m_bubble->setAttribute(Qt::WA_StyledBackground);
    m_bubble->setStyleSheet(QStringLiteral("#tourBubble { background: palette(window); border-radius: 12px; }"));
    m_bubble->setFixedWidth(kBubbleWidth);
    auto* column = new QVBoxLayout(m_bubble);
    column->setContentsMargins(16, 14, 16, 12);
    m_title = new QLabel(translate(QStringLiteral("tourTitle")), m_bubble);
    m_title->setObjectName(QStringLiteral("tourTitle"));
    QFont title = m_title->font();
    title.setBold(true);
    title.setPixelSize(16);
    m_title->setFont(title);
    column->addWidget(m_title);
    m_text = new QLabel(m_bubble);
    m_text->setObjectName(QStringLiteral("tourText"));
    m_text->setWordWrap(true);
    column->addWidget(m_text);
    auto* buttons = new QHBoxLayout;
    m_skip = new QPushButton(translate(QStringLiteral("tourSkip")), m_bubble);
    m_skip->setObjectName(QStringLiteral("tourSkip"));
    m_skip->setFlat(true);
    m_back = new QPushButton(translate(QStringLiteral("tourBack")), m_bubble);
    m_back->setObjectName(QStringLiteral("tourBack"));
    m_next = new QPushButton(translate(QStringLiteral("tourNext")), m_bubble);
    m_next->setObjectName(QStringLiteral("tourNext"));
    m_next->setDefault(true);
    buttons->addWidget(m_skip);
    buttons->addStretch(1);
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    column->addLayout(buttons);
    connect(m_skip, &QPushButton::clicked, this, &TourOverlay::skip);
    // Escape ends the tour as Skip does; after the key's own handling, which must not outlive it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape works wherever the focus is in the window, since the overlay itself need not hold it.
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &TourOverlay::skip, Qt::QueuedConnection);
    connect(m_back, &QPushButton::clicked, this, &TourOverlay::back);
    connect(m_next, &QPushButton::clicked, this, &TourOverlay::next);
    showStep();
    show();
    raise();
}

QRect TourOverlay::hole() const
{
    // A step out of range or a target destroyed during the tour gives null, and then an empty
    // rectangle.
    const QWidget* target = m_targets.value(m_step);
    if (!target) {
        return {};
    }
    const QPoint at = target->mapTo(parentWidget(), QPoint(0, 0));
    // The margin widens the target on each side: a 100 by 30 control at (50, 40) gives a 112 by 42
    // hole at (44, 34).
    return QRect(at, target->size()).adjusted(-kHoleMargin, -kHoleMargin, kHoleMargin, kHoleMargin);
}

void TourOverlay::showStep()
{
    m_text->setText(translate(tourStepTextKey(m_host.tourName(), m_steps.value(m_step))));
    m_back->setEnabled(m_step > 0);
    m_bubble->adjustSize();
    const QRect target = hole();
    const QSize bubble = m_bubble->sizeHint().expandedTo(QSize(kBubbleWidth, 0));
    // Centres the bubble on the target but keeps it 8 pixels from the edges: in an overlay 1000
    // wide, a target centred at 900 asks for 740 and gets 672. The inner maximum keeps the upper
    // bound from falling below 8 in a narrow window, as std::clamp requires ordered bounds.
    int x = std::clamp(target.center().x() - bubble.width() / 2, 8, std::max(8, width() - bubble.width() - 8));
    int y = target.bottom() + 12;
    // Without room below, the bubble goes above the target. With a height of 600, a target from
    // 520 to 560 and a bubble 150 high, 572 + 150 passes 592, so y becomes 358.
    if (y + bubble.height() > height() - 8) {
        y = std::max(8, target.top() - 12 - bubble.height());
    }
    m_bubble->setGeometry(QRect(QPoint(x, y), bubble));
    update();
}

void TourOverlay::next()
{
    // On the last step Next ends the tour, so the index stays within the step list.
    if (m_step + 1 >= m_steps.size()) {
        m_host.finishGuidedTour();
        return;
    }
    ++m_step;
    showStep();
}

void TourOverlay::back()
{
    if (m_step > 0) {
        --m_step;
        showStep();
    }
}

void TourOverlay::skip()
{
    // Finishing marks the whole run as seen, including steps the user skipped before reaching
    // them.
    m_host.finishGuidedTour();
}

void TourOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath dim;
    dim.addRect(rect());
    QPainterPath cut;
    cut.addRoundedRect(hole(), 8, 8);
    // An empty hole cuts nothing out, so the whole window is dimmed.
    painter.fillPath(dim.subtracted(cut), QColor::fromRgbF(0, 0, 0, float(kDimOpacity)));
}

bool TourOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // Both the hole and the bubble depend on the window's size, so the step is laid out again. The
    // event still goes on to the window.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        showStep();
    }
    return QWidget::eventFilter(watched, event);
}

// The host is a child object of its screen, which is how enclosing() finds it. Only a Show that
// comes after construction starts the timer.
TourHost::TourHost(QString tourName, QWidget* screen, Preferences* preferences, std::function<bool()> enabled)
    : QObject(screen)
    , m_tourName(std::move(tourName))
    , m_screen(screen)
    , m_preferences(preferences)
    , m_enabled(std::move(enabled))
{
    setObjectName(QStringLiteral("tourHost"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(kStartDelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { startGuidedTour(false); });
    screen->installEventFilter(this);
}

TourHost::~TourHost()
{
    // Compared first, so that destroying an idle host leaves another host's running tour
    // registered.
    if (activeHost() == this) {
        activeHost() = nullptr;
    }
}

TourHost* TourHost::enclosing(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        // Only direct children count at each level; a deeper search could return the host of a
        // neighbouring screen.
        if (auto* host = w->findChild<TourHost*>(QString(), Qt::FindDirectChildrenOnly)) {
            return host;
        }
    }
    return nullptr;
}

TourHost* TourHost::active()
{
    return activeHost();
}

bool TourHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_screen && event->type() == QEvent::Show && !m_shownOnce) {
        m_shownOnce = true;
        // Without preferences there is no progress object, and startGuidedTour then refuses every
        // start.
        if (m_preferences) {
            m_progress.emplace(*m_preferences, m_tourName);
        }
        m_timer.start();
    }
    return QObject::eventFilter(watched, event);
}

bool TourHost::startGuidedTour(bool force)
{
    // These conditions bind a forced start too; `force` only affects which steps are chosen. After
    // a refusal the host does not schedule another try.
    if (!m_screen || !m_screen->isVisible() || !m_progress || m_running || activeHost()) {
        return false;
    }
    if (m_enabled && !m_enabled()) {
        return false;
    }
    if (ProgressService::instance().holdCount() > 0) {
        return false;
    }
    // A dialog over the screen hides the controls the tour would point at.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m_screen->window()) {
        return false;
    }
    QHash<QString, QPointer<QWidget>> shown;
    for (QWidget* child : m_screen->findChildren<QWidget*>()) {
        const QString step = TourTarget::stepOf(child);
        // The first control found for a step wins, and hidden or zero-sized ones are passed over
        // because there is nothing to point at.
        if (!step.isEmpty() && child->isVisible() && !child->size().isEmpty() && !shown.contains(step)) {
            shown.insert(step, child);
        }
    }
    const QStringList steps = tourStepsToRun(shown.keys(), m_progress->seenTourSteps(), force);
    if (steps.isEmpty()) {
        return false;
    }
    m_running = true;
    activeHost() = this;
    m_steps = steps;
    // Built in the order of `steps`, because the overlay uses one index for both lists.
    QList<QPointer<QWidget>> targets;
    for (const QString& step : steps) {
        targets << shown.value(step);
    }
    m_overlay = new TourOverlay(*this, targets, steps, m_screen->window());
    return true;
}

void TourHost::finishGuidedTour()
{
    // A second call does nothing, for example when a queued Escape arrives after Skip. Past this
    // check the progress object exists, since a tour cannot start without it.
    if (!m_running) {
        return;
    }
    m_progress->markTourStepsSeen(m_steps);
    m_running = false;
    if (activeHost() == this) {
        activeHost() = nullptr;
    }
    if (m_overlay) {
        // The call usually comes from one of the overlay's own buttons, so the overlay is hidden
        // now and deleted only once control is back in the event loop.
        m_overlay->hide();
        m_overlay->deleteLater();
    }
}

void replayGuidedTour(QWidget* context)
{
    TourHost* host = TourHost::enclosing(context);
    if (!host && context) {
        // With no host around the context, the window's host is used only if it is the single one;
        // among several the choice would be arbitrary, so nothing starts.
        const QList<TourHost*> hosts = context->window()->findChildren<TourHost*>();
        host = hosts.size() == 1 ? hosts.first() : nullptr;
    }
    if (host) {
        host->startGuidedTour(true);
    }
}

void installGuidedTourReplay(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("tourReplay"), [](QWidget* parent) { replayGuidedTour(parent); });
}

} // namespace kelvora
