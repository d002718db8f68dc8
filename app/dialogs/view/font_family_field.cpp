#include "dialogs/view/font_family_field.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "common/view/material_icon.h"
#include "dialogs/view/font_chooser_dialog.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

constexpr int kPadding = 12;
constexpr int kArrowSize = 24;
constexpr double kRadius = 4;

} // namespace

FontFamilyField::FontFamilyField(
    const QString& label, const QString& family, std::function<void(const QString&)> onChanged, QWidget* parent)
    : QWidget(parent)
    , m_label(label.isEmpty() ? translate(QStringLiteral("uiGoogleFont")) : label)
    , m_family(family)
    , m_onChanged(std::move(onChanged))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_label);
    setMinimumHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FontFamilyField::setFamily(const QString& family)
{
    if (family != m_family) {
        m_family = family;
        update();
    }
}

QSize FontFamilyField::sizeHint() const
{
    return {320, kHeight};
}

void FontFamilyField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(pal.color(hasFocus() ? QPalette::Highlight : QPalette::Mid), hasFocus() ? 2 : 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, kRadius, kRadius);

    const QRect inner = rect().adjusted(kPadding, 6, -kPadding, -6);
    const QRect arrow(inner.right() - kArrowSize, inner.center().y() - kArrowSize / 2, kArrowSize, kArrowSize);
    materialIcon(QStringLiteral("arrow_drop_down"), pal.color(QPalette::Text), kArrowSize).paint(&painter, arrow);
    const int textRight = arrow.left() - 8;

    QFont caption = font();
    caption.setPixelSize(12);
    painter.setFont(caption);
    painter.setPen(pal.color(QPalette::PlaceholderText));
    const QRect captionRect(inner.left(), inner.top(), textRight - inner.left(), 16);
    painter.drawText(captionRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(caption).elidedText(m_label, Qt::ElideRight, captionRect.width()));

    QFont value = font();
    value.setPixelSize(16);
    painter.setFont(value);
    painter.setPen(pal.color(QPalette::Text));
    const QRect valueRect(
        inner.left(), captionRect.bottom() + 2, textRight - inner.left(), inner.bottom() - captionRect.bottom() - 2);
    painter.drawText(valueRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(value).elidedText(m_family, Qt::ElideRight, valueRect.width()));
}

void FontFamilyField::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        choose();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void FontFamilyField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        choose();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FontFamilyField::choose()
{
    QPointer<FontFamilyField> self(this);
    const std::optional<QString> picked = showFontChooser(this, m_family);
    if (!picked || !self) {
        return;
    }
    if (m_onChanged) {
        m_onChanged(*picked);
    }
}

} // namespace kelvora
