/*
 * Renders an SVG into a transparent pixmap, then recolours what was drawn.
 */
#include "common/view/tinted_icon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace kelvora {

QIcon tintedSvgIcon(const QString& resource, int size, const QColor& colour)
{
    QSvgRenderer renderer(resource);
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        renderer.render(&painter);
        // SourceIn keeps the drawing's alpha and replaces its colours.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), colour);
    }
    // Set only after painting, which works in device pixels: size 24 at ratio 2 paints 48 by 48.
    pixmap.setDevicePixelRatio(ratio);
    return QIcon(pixmap);
}

} // namespace kelvora
