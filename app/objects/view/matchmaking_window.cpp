/*
 * Floats the matchmaking screen above the main window as a panel that can be dragged, collapsed to
 * a bar and closed. The geometry on view belongs to the host frame: this widget fills the host
 * through the host's layout, while relayout() sizes and moves the host itself. Dragging,
 * collapsing and a resize of the host's parent all end in relayout(), which derives the rectangle
 * afresh from matchmakingPanelRect(). The dragged place is shared state that stays empty, meaning
 * centred, until the first drag.
 */
#include "objects/view/matchmaking_window.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/view/help_button.h"
#include "objects/view/theme_colors.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

// Equals the largest collapsed height, so the strip spans the whole height of the collapsed bar.
constexpr int kDragHeight = 56;

// The strip over the panel's top that moves the window; the buttons at its right stay free.
class DragStrip : public QWidget {
public:
    DragStrip(MatchmakingWindow& window, QWidget* parent)
        : QWidget(parent)
        , m_window(window)
    {
        setObjectName(QStringLiteral("matchmakingDragStrip"));
        setCursor(Qt::OpenHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        m_last = event->globalPosition();
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Global coordinates are needed because the strip travels with the panel, so local
        // positions would shift under the pointer during the drag.
        if (event->buttons() & Qt::LeftButton) {
            m_window.dragBy(event->globalPosition() - m_last);
            m_last = event->globalPosition();
        }
    }

private:
    MatchmakingWindow& m_window;
    QPointF m_last;
};

} // namespace

// A space of 1000 by 700, expanded, gives 968 by 540 and leaves 32 by 160 free, so the centred
// panel sits at (16, 80) and a dragged one stays within x 0–32 and y 0–160. A space under 32 wide
// or high yields a zero extent, not a negative one.
QRect matchmakingPanelRect(QSize space, bool collapsed, std::optional<QPointF> position)
{
    const int w = std::clamp(space.width() - 32, 0, collapsed ? 320 : 1100);
    const int h = std::clamp(space.height() - 32, 0, collapsed ? 56 : 540);
    const double fx = std::max(0, space.width() - w);
    const double fy = std::max(0, space.height() - h);
    const QPointF at = position.value_or(QPointF(fx / 2, fy / 2));
    return {static_cast<int>(std::clamp(at.x(), 0.0, fx)), static_cast<int>(std::clamp(at.y(), 0.0, fy)), w, h};
}

MatchmakingWindow::MatchmakingWindow(MatchmakingScreenServices services, QWidget* host)
    : QWidget(host)
    , m_host(host)
{
    setObjectName(QStringLiteral("matchmakingWindowBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_screen = new MatchmakingScreen(
        std::move(services), std::nullopt, false, [this] { closeWindow(); }, [this] { setCollapsed(true); }, this);
    column->addWidget(m_screen, 1);

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("matchmakingCollapsedBar"));
    m_bar->setStyleSheet(QStringLiteral("#matchmakingCollapsedBar { border-radius: 12px; background: %1; }")
                             .arg(themeSurface(this).name()));
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(16, 0, 8, 0);
    auto* title = new QLabel(translate(QStringLiteral("matchmaking")), m_bar);
    // Ignoring the text's width lets the title shrink, so a long translation cannot force the bar
    // wider than a narrow panel.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(title, 1);
    m_expand = matchmakingIconButton(
        QStringLiteral("fullscreen"), QStringLiteral("Expand matchmaking"), QStringLiteral("expand"), m_bar);
    connect(m_expand, &QToolButton::clicked, this, [this] { setCollapsed(false); });
    row->addWidget(m_expand);
    row->addWidget(new HelpButton(QStringLiteral("matchmaking"), m_bar));
    m_barClose = matchmakingIconButton(
        QStringLiteral("close"), translate(QStringLiteral("close")), QStringLiteral("close"), m_bar);
    connect(m_barClose, &QToolButton::clicked, this, &MatchmakingWindow::closeWindow);
    row->addWidget(m_barClose);
    column->addWidget(m_bar);
    m_bar->hide();

    // The strip stays out of the column layout because it overlaps the screen and the bar;
    // relayout() sets its geometry.
    m_drag = new DragStrip(*this, this);
    if (m_host) {
        if (QLayout* layout = m_host->layout()) {
            layout->addWidget(this);
        }
        if (QWidget* space = m_host->parentWidget()) {
            space->installEventFilter(this);
        }
    }
    relayout();
    // The menu bar sizes and centres its host after the opener returns: place it again after that.
    QTimer::singleShot(0, this, &MatchmakingWindow::relayout);
}

// The stored position is left alone, so a bar dragged to (600, 600) in a 1000 by 700 space expands
// at (32, 160) and returns to (600, 600) when collapsed again.
void MatchmakingWindow::setCollapsed(bool collapsed)
{
    if (m_collapsed == collapsed) {
        return;
    }
    m_collapsed = collapsed;
    m_screen->setVisible(!collapsed);
    m_bar->setVisible(collapsed);
    relayout();
}

void MatchmakingWindow::dragBy(QPointF delta)
{
    if (!m_host || !m_host->parentWidget()) {
        return;
    }
    const QSize space = m_host->parentWidget()->size();
    // Starts from the clamped place on view, not from m_position, which may lie outside the space
    // after a resize or expansion; otherwise the panel would lag behind the pointer.
    const QRect now = matchmakingPanelRect(space, m_collapsed, m_position);
    const QRect moved = matchmakingPanelRect(space, m_collapsed, QPointF(now.topLeft()) + delta);
    m_position = QPointF(moved.topLeft());
    relayout();
}

void MatchmakingWindow::closeWindow()
{
    matchmakingPair().setValue(std::nullopt);
    if (m_host) {
        // Hiding takes effect at once, while deletion waits for the event loop, because this can
        // run inside a click of a button that the host owns.
        m_host->hide();
        m_host->deleteLater();
    }
}

void MatchmakingWindow::relayout()
{
    if (!m_host || !m_host->parentWidget()) {
        return;
    }
    const QRect panel = matchmakingPanelRect(m_host->parentWidget()->size(), m_collapsed, m_position);
    m_host->setFixedSize(panel.size());
    m_host->move(panel.topLeft());
    // The width held back at the right keeps the buttons clickable: an expanded panel of 968 gets
    // a strip of 760.
    m_drag->setGeometry(0, 0, std::max(0, panel.width() - (m_collapsed ? 96 : 208)), kDragHeight);
    m_drag->raise();
}

bool MatchmakingWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (m_host && watched == m_host->parentWidget() && event->type() == QEvent::Resize) {
        relayout();
    }
    // The resize is only observed here, and the parent still receives it.
    return QWidget::eventFilter(watched, event);
}

} // namespace kelvora
