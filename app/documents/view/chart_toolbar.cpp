#include "documents/view/chart_toolbar.h"

#include <algorithm>
#include <utility>

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/view/material_icon.h"
#include "common/view/tool_panel_host.h"
#include "objects/view/theme_colors.h"
#include "settings/translation_service.h"

namespace kelvora {

std::vector<int> visibleToolbarEntries(const std::vector<ToolbarEntry>& entries)
{
    std::vector<int> out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].visible) {
            out.push_back(int(i));
        }
    }
    return out;
}

std::vector<int> primaryToolbarEntries(const std::vector<ToolbarEntry>& entries, int primaryCount)
{
    std::vector<int> out = visibleToolbarEntries(entries);
    std::stable_sort(out.begin(), out.end(),
        [&entries](int a, int b) { return entries[std::size_t(a)].order < entries[std::size_t(b)].order; });
    out.resize(std::min(out.size(), std::size_t(std::max(0, primaryCount))));
    return out;
}

std::vector<int> overflowToolbarEntries(const std::vector<ToolbarEntry>& entries, int primaryCount)
{
    const std::vector<int> primary = primaryToolbarEntries(entries, primaryCount);
    std::vector<int> out;
    for (const int index : visibleToolbarEntries(entries)) {
        if (std::find(primary.begin(), primary.end(), index) == primary.end()) {
            out.push_back(index);
        }
    }
    return out;
}

QColor themePanelColor(const QWidget* context)
{
    return themeSurface(context);
}

QColor themeShadowColor(const QWidget*)
{
    return QColor(0, 0, 0);
}

// The card of a popup: the panel's content inside the toolbar's panel scope.
class ToolbarPopupCard : public ToolPanelHost {
public:
    static constexpr int kRadius = 8;
    static constexpr int kPadding = 10;
    static constexpr double kShadowOpacity = 0.12;

    ToolbarPopupCard(ToolbarPanelScope::HiddenRunner runner, QWidget* parent)
        : ToolPanelHost(parent)
    {
        column()->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
        m_scope = new ToolbarPanelScope(std::move(runner), this);
        column()->addWidget(m_scope);
        auto* shadow = new QGraphicsDropShadowEffect(this);
        QColor colour = themeShadowColor(this);
        colour.setAlphaF(kShadowOpacity);
        shadow->setColor(colour);
        shadow->setBlurRadius(16); // elevation 8
        shadow->setOffset(0, 4);
        setGraphicsEffect(shadow);
    }
    ToolbarPanelScope* scope() const { return m_scope; }

protected:
    QWidget* contentParent() override { return m_scope; }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kRadius, kRadius);
        painter.fillPath(path, themePanelColor(this));
    }

private:
    ToolbarPanelScope* m_scope;
};

// A sheet from the bottom with rounded top corners; its content scrolls when taller.
class ToolbarSheet : public ToolPanelHost {
public:
    static constexpr int kRadius = 16;
    static constexpr int kPadding = 12;

    explicit ToolbarSheet(QWidget* parent)
        : ToolPanelHost(parent)
    {
        m_scroll = new QScrollArea(this);
        m_scroll->setWidgetResizable(true);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->viewport()->setAutoFillBackground(false);
        m_inner = new QWidget;
        m_inner->setAutoFillBackground(false);
        auto* padding = new QVBoxLayout(m_inner);
        padding->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
        m_scroll->setWidget(m_inner);
        column()->addWidget(m_scroll);
    }
    int wantedHeight() const { return m_inner->sizeHint().height(); }

protected:
    QWidget* contentParent() override { return m_inner; }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        QPainterPath path;
        path.addRoundedRect(r.adjusted(0, 0, 0, kRadius), kRadius, kRadius);
        painter.setClipRect(r);
        painter.fillPath(path, themePanelColor(this));
    }

private:
    QScrollArea* m_scroll;
    QWidget* m_inner;
};

// The layer over the whole window that holds a popup or a sheet; a press outside the panel
// closes it (a sheet's layer also dims the window behind it).
class ToolbarPanelLayer : public QWidget {
public:
    ToolbarPanelLayer(QWidget* overlay, bool sheet)
        : QWidget(overlay)
        , m_sheet(sheet)
    {
        setObjectName(QStringLiteral("toolPanelLayer"));
        setGeometry(overlay->rect());
        overlay->installEventFilter(this);
    }
    void setHost(ToolPanelHost* host) { m_host = host; }
    ToolPanelHost* host() const { return m_closed ? nullptr : m_host.data(); }
    bool sheet() const { return m_sheet; }
    bool closed() const { return m_closed; }
    void dismiss()
    {
        if (m_closed) {
            return;
        }
        m_closed = true;
        hide();
        deleteLater();
    }
    void placeSheet()
    {
        if (!m_host) {
            return;
        }
        auto* sheet = static_cast<ToolbarSheet*>(m_host.data());
        const int h = std::min(sheet->wantedHeight(), height());
        m_host->setGeometry(0, height() - h, width(), h);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            if (m_sheet) {
                placeSheet();
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (!m_host || !m_host->geometry().contains(event->position().toPoint())) {
            dismiss();
        }
        event->accept();
    }
    void paintEvent(QPaintEvent*) override
    {
        if (m_sheet) {
            QPainter painter(this);
            painter.fillRect(rect(), QColor(0, 0, 0, 138));
        }
    }

private:
    bool m_sheet;
    bool m_closed = false;
    QPointer<ToolPanelHost> m_host;
};

bool isToolbarPanelLayer(const QWidget* widget)
{
    return dynamic_cast<const ToolbarPanelLayer*>(widget) != nullptr;
}

ChartToolbar::ChartToolbar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("chartToolbar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
}

ChartToolbar::~ChartToolbar()
{
    // The popup lives in the window's overlay, outside this widget: it goes with the toolbar.
    delete m_open.data();
    delete m_menu.data();
}

void ChartToolbar::setEntries(std::vector<ToolbarEntry> entries, int primaryCount)
{
    m_entries = std::move(entries);
    m_primaryCount = primaryCount;
    build();
}

QWidget* ChartToolbar::overlay() const
{
    return window();
}

bool ChartToolbar::narrow() const
{
    return overlay()->width() < kWideFromWidth;
}

void ChartToolbar::followWindow()
{
    QWidget* win = window();
    if (win == this || win == m_watchedWindow) {
        return;
    }
    if (m_watchedWindow) {
        m_watchedWindow->removeEventFilter(this);
    }
    m_watchedWindow = win;
    win->installEventFilter(this);
}

bool ChartToolbar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize && m_built && narrow() != m_builtNarrow) {
        build();
    }
    return QWidget::eventFilter(watched, event);
}

void ChartToolbar::build()
{
    followWindow();
    qDeleteAll(m_buttons);
    m_buttons.clear();
    delete m_more;
    m_more = nullptr;
    m_built = true;
    m_builtNarrow = narrow();
    const auto makeButton = [this](const QString& icon, const QString& image, const QString& tooltip) {
        auto* button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setToolTip(tooltip);
        button->setAccessibleName(tooltip);
        if (image.isEmpty()) {
            setPaletteMaterialIcon(*button, icon, 20);
            button->setIconSize(QSize(20, 20));
        } else {
            button->setIcon(QIcon(image));
            button->setIconSize(QSize(24, 24));
        }
        layout()->addWidget(button);
        return button;
    };
    const std::vector<int> shown
        = m_builtNarrow ? primaryToolbarEntries(m_entries, m_primaryCount) : visibleToolbarEntries(m_entries);
    for (const int index : shown) {
        const ToolbarEntry& entry = m_entries[std::size_t(index)];
        QToolButton* button = makeButton(entry.icon, entry.image, entry.label);
        button->setObjectName(QStringLiteral("tool_") + entry.key);
        const QString key = entry.key;
        connect(button, &QToolButton::clicked, this, [this, key] { openEntry(key); });
        m_buttons << button;
    }
    if (m_builtNarrow && !overflowToolbarEntries(m_entries, m_primaryCount).empty()) {
        m_more = makeButton(QStringLiteral("more_vert"), QString(), translate(QStringLiteral("uiMore")));
        m_more->setObjectName(QStringLiteral("toolMore"));
        connect(m_more, &QToolButton::clicked, this, &ChartToolbar::showToolOverflowMenu);
    }
    // Wide: 2 of space on each side of every button.
    const int side = m_builtNarrow || m_buttons.isEmpty() ? 0 : 2;
    layout()->setContentsMargins(side, 0, side, 0);
    layout()->setSpacing(2 * side);
}

int ChartToolbar::indexOf(const QString& key) const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].key == key) {
            return int(i);
        }
    }
    return -1;
}

void ChartToolbar::openEntry(const QString& key)
{
    const int index = indexOf(key);
    if (index < 0 || !m_entries[std::size_t(index)].panel) {
        return;
    }
    openInLayer(index, narrow());
}

void ChartToolbar::closePopup()
{
    if (m_open) {
        m_open->dismiss();
    }
    m_open = nullptr;
}

ToolPanelHost* ChartToolbar::openPanel() const
{
    return m_open ? m_open->host() : nullptr;
}

bool ChartToolbar::popupShown() const
{
    return m_open && !m_open->closed() && m_open->isVisible();
}

void ChartToolbar::openInLayer(int index, bool sheet)
{
    closePopup();
    const ToolbarEntry& entry = m_entries[std::size_t(index)];
    QWidget* over = overlay();
    QToolButton* button = findChild<QToolButton*>(QStringLiteral("tool_") + entry.key);
    const QRect anchor = button ? QRect(button->mapTo(over, QPoint(0, 0)), button->size())
                                : QRect(mapTo(over, QPoint(width(), 0)), QSize(0, height()));

    auto* layer = new ToolbarPanelLayer(over, sheet);
    QPointer<ChartToolbar> self(this);
    ToolPanelHost* host = nullptr;
    if (sheet) {
        host = new ToolbarSheet(layer);
    } else {
        host = new ToolbarPopupCard(
            [self](const std::function<void()>& action) {
                if (self) {
                    self->runWithPanelHidden(action);
                } else {
                    action();
                }
            },
            layer);
    }
    host->setObjectName(QStringLiteral("toolPanel_") + entry.key);
    QPointer<ToolbarPanelLayer> guard(layer);
    host->setCloseAction([guard] {
        if (guard) {
            guard->dismiss();
        }
    });
    layer->setHost(host);
    m_open = layer;
    entry.panel(*host);
    if (!guard || guard->closed() || !host->content()) {
        // The opener showed a window of its own, or closed at once.
        if (guard) {
            guard->dismiss();
        }
        return;
    }
    if (sheet) {
        layer->placeSheet();
        layer->show();
    } else {
        host->adjustSize();
        const int overlayWidth = over->width();
        const int cardWidth = std::min(host->width(), std::max(0, overlayWidth - 2 * kPopupEdgeMargin));
        const int rightGap = std::clamp(overlayWidth - (anchor.x() + anchor.width()), kPopupEdgeMargin,
            std::max(kPopupEdgeMargin, overlayWidth - kPopupEdgeMargin));
        host->setGeometry(
            overlayWidth - rightGap - cardWidth, anchor.y() + anchor.height() + kPopupGap, cardWidth, host->height());
        layer->setVisible(m_hiddenCount == 0);
    }
    layer->raise();
}

void ChartToolbar::runWithPanelHidden(const std::function<void()>& action)
{
    QPointer<ChartToolbar> self(this);
    const auto show = [self] {
        if (self && self->m_open && !self->m_open->closed() && !self->m_open->sheet()) {
            self->m_open->setVisible(self->m_hiddenCount == 0);
        }
    };
    ++m_hiddenCount;
    show();
    try {
        action();
    } catch (...) {
        if (self) {
            --self->m_hiddenCount;
            show();
        }
        throw;
    }
    if (self) {
        --m_hiddenCount;
        show();
    }
}

void ChartToolbar::showToolOverflowMenu()
{
    delete m_menu.data();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("toolMoreMenu"));
    menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 48px; padding-left: 10px; }"));
    for (const int index : overflowToolbarEntries(m_entries, m_primaryCount)) {
        const ToolbarEntry& entry = m_entries[std::size_t(index)];
        QAction* action = menu->addAction(entry.image.isEmpty()
                ? materialIcon(entry.icon, palette().color(QPalette::ButtonText), 22)
                : QIcon(entry.image),
            entry.label);
        action->setData(entry.key);
    }
    connect(menu, &QMenu::triggered, this, [this](QAction* action) {
        if (!isVisible()) {
            return;
        }
        const QString key = action->data().toString();
        QTimer::singleShot(kMoreDelayMs, this, [this, key] {
            if (isVisible()) {
                openEntry(key);
            }
        });
    });
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    m_menu = menu;
    QWidget* win = window();
    const QSize size = menu->sizeHint();
    const QPoint at(std::max(0, win->width() - kPopupEdgeMargin - size.width()), 80);
    menu->popup(win->mapToGlobal(at));
}

} // namespace kelvora
