/*
 * Supplies the measuring and interaction helpers around a page view: fitting and zooming the page,
 * merging scroll notices, resizing an object by dragging, and growing an object to its content. A
 * resize runs as startResize, any number of updateResize calls, then endResize, which together
 * form one edit batch on the controller.
 */
#include "objects/page_viewport.h"

#include <algorithm>

#include <QPointer>
#include <QTimer>

#include "design/design_document_controller.h"
#include "design/design_geometry.h"

namespace kelvora {

// A 1240 by 1754 page in 620 available width has scale 0.5; at zoom 2 the content is 1240 by 1754.
// Zoom is held to 1 to 4, and a page side of zero avoids the division.
PageViewportGeometry pageViewportGeometry(QSizeF pageSize, double zoom, QSizeF available, bool fitHeight)
{
    PageViewportGeometry g;
    g.scaleX = pageSize.width() > 0 ? available.width() / pageSize.width() : 1.0;
    g.scaleY = fitHeight && pageSize.height() > 0 ? available.height() / pageSize.height() : g.scaleX;
    g.zoom = std::clamp(zoom, 1.0, 4.0);
    g.content = {pageSize.width() * g.scaleX * g.zoom, pageSize.height() * g.scaleY * g.zoom};
    return g;
}

ScrollNotifier::ScrollNotifier(std::function<void()> onScrolled, QObject* parent)
    : QObject(parent)
    , m_onScrolled(std::move(onScrolled))
{
}

// Merges a burst of calls into one callback on the next event loop pass. The result is false
// whether or not one was queued.
bool ScrollNotifier::notify()
{
    if (m_scheduled || !m_onScrolled) {
        return false;
    }
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the callback, so that a scroll caused by it can queue another.
        m_scheduled = false;
        m_onScrolled();
    });
    return false;
}

ObjectResize::ObjectResize(DesignDocumentController& controller, QSizeF pageSize)
    : m_controller(controller)
    , m_pageSize(pageSize)
{
}

void ObjectResize::startResize(const DesignObject& object, QPointF pagePoint)
{
    m_controller.beginEditBatch();
    m_resizeStart = pagePoint;
    m_startSize = QSizeF(object.width, object.height);
}

std::optional<DesignObject> ObjectResize::updateResize(const DesignObject& object, QPointF pagePoint)
{
    if (!m_resizeStart || !m_startSize) {
        return std::nullopt;
    }
    // Measured from the start point and start size, not the last update, so clamping does not add
    // up over a drag.
    const QPointF delta = pagePoint - *m_resizeStart;
    const QSizeF size = clampObjectSize(QSizeF(m_startSize->width() + delta.x(), m_startSize->height() + delta.y()),
        QPointF(object.x, object.y), m_pageSize);
    DesignObject resized = object;
    resized.width = size.width();
    resized.height = size.height();
    m_controller.replaceObject(resized);
    return resized;
}

void ObjectResize::endResize()
{
    m_controller.closeEditBatch();
    m_resizeStart.reset();
    m_startSize.reset();
}

AutoHeightObject::AutoHeightObject(DesignObject object, double zoom)
    : m_object(std::move(object))
    , m_zoom(zoom)
{
}

DesignObject AutoHeightObject::sizedObject() const
{
    return DesignObject(m_object.id, m_object.type, m_object.x, m_object.y, m_object.width, height(), m_object.zIndex,
        normalizeObjectProperties(m_object.type, m_object.properties));
}

// The height only grows. The 0.5 tolerance and the extra 4 keep small differences from causing
// endless relayout: at height 100, 100.4 changes nothing and 103 stores 107.
bool AutoHeightObject::onObjectMeasured(double measured)
{
    if (measured > height() + 0.5) {
        m_height = measured + 4;
        return true;
    }
    return false;
}

LayoutNode AutoHeightObject::wrap(LayoutNode objectView, std::function<void(double)> onMeasured) const
{
    return scaledNode(
        sizedNode(m_object.width, height(), std::move(objectView)), m_zoom, std::move(onMeasured), height());
}

} // namespace kelvora
