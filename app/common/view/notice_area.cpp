/*
 * Floats a short text over a host widget and hides it again when a single-shot timer fires.
 * Showing a notice sets the text first, then sizes and places the area, since the height follows
 * from the wrapped text. An event filter on the host repeats the placing when the host is resized.
 */
#include "common/view/notice_area.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvora {

NoticeArea::NoticeArea(QWidget* host)
    : QWidget(host)
    , m_host(host)
    , m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("noticeArea"));
    setAttribute(Qt::WA_StyledBackground);
    // The inverse of the window's colours, as notices are usually drawn.
    setStyleSheet(QStringLiteral("#noticeArea { background: palette(window-text); border-radius: 4px; }"
                                 "QLabel { color: palette(window); }"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(16, 12, 16, 12);
    m_label->setObjectName(QStringLiteral("noticeText"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    box->addWidget(m_label);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_label->clear();
        hide();
    });
    host->installEventFilter(this);
    hide();
}

void NoticeArea::showNotice(const QString& text, std::chrono::milliseconds duration)
{
    m_label->setText(text);
    place();
    show();
    raise();
    // Starting a running timer restarts it, so a newer notice gets its full duration.
    m_timer.start(duration);
}

QString NoticeArea::text() const
{
    // Asks about visibility relative to the parent, so a notice in a window that is itself hidden
    // still counts.
    return isVisibleTo(parentWidget()) ? m_label->text() : QString();
}

NoticeArea* NoticeArea::of(const QWidget* widget)
{
    if (!widget) {
        return nullptr;
    }
    QWidget* window = widget->window();
    if (auto* own = qobject_cast<NoticeArea*>(window)) {
        return own;
    }
    return window->findChild<NoticeArea*>();
}

bool NoticeArea::eventFilter(QObject* watched, QEvent* event)
{
    // A hidden notice needs no placing here, as `showNotice` places it before showing.
    if (watched == m_host && event->type() == QEvent::Resize && isVisibleTo(m_host)) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void NoticeArea::place()
{
    if (!m_host) {
        return;
    }
    // A host 500 wide gives 500 - 32 = 468, one 800 wide the maximum of 600.
    const int width = qMin(m_host->width() - 2 * kBottomMargin, kMaximumWidth);
    setFixedWidth(qMax(width, 0));
    const int height
        = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(this->width()) : sizeHint().height();
    setFixedHeight(height);
    move((m_host->width() - this->width()) / 2, m_host->height() - height - kBottomMargin);
}

} // namespace kelvora
