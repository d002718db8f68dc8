#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QPointF>
#include <QSizeF>

#include "design/page_layout.h"
#include "drawing/layout_node.h"

namespace kelvora {

class DesignDocumentController;

// How a page is shown in a viewport of `available` size: the horizontal scale fits the width,
// the vertical one the height (fitHeight) or the same as the horizontal; the zoom (clamped to
// 1 to 4) multiplies both. `content` is the scaled page, which the viewport scrolls.
struct PageViewportGeometry {
    double scaleX = 1;
    double scaleY = 1;
    double zoom = 1;
    QSizeF content;

    QPointF toPage(QPointF viewPoint) const
    {
        return {viewPoint.x() / (scaleX * zoom), viewPoint.y() / (scaleY * zoom)};
    }
    QPointF toView(QPointF pagePoint) const { return {pagePoint.x() * scaleX * zoom, pagePoint.y() * scaleY * zoom}; }
};
PageViewportGeometry pageViewportGeometry(QSizeF pageSize, double zoom, QSizeF available, bool fitHeight);

// Coalesces scroll notifications: any number within one turn of the event loop give one call
// of the callback after it. `notify` always answers false (the notification goes on outward).
class ScrollNotifier : public QObject {
public:
    explicit ScrollNotifier(std::function<void()> onScrolled, QObject* parent = nullptr);
    bool notify();

private:
    std::function<void()> m_onScrolled;
    bool m_scheduled = false;
};

// The corner-handle resize of one object on the canvas: one undo step per drag, the top-left
// corner fixed, the size clamped to the page (at least 50 by 30 where the page allows).
class ObjectResize {
public:
    ObjectResize(DesignDocumentController& controller, QSizeF pageSize);
    void startResize(const DesignObject& object, QPointF pagePoint);
    // The resized object (also given to the controller), or none outside a drag.
    std::optional<DesignObject> updateResize(const DesignObject& object, QPointF pagePoint);
    void endResize();
    bool active() const { return m_resizeStart.has_value(); }

private:
    DesignDocumentController& m_controller;
    QSizeF m_pageSize;
    std::optional<QPointF> m_resizeStart;
    std::optional<QSizeF> m_startSize;
};

// An object shown on its own at a zoom, growing until its content shows in full: its view at
// (width, height) inside a scaled content box whose measurements raise the height.
class AutoHeightObject {
public:
    AutoHeightObject(DesignObject object, double zoom);
    double height() const { return m_height.value_or(m_object.height); }
    // A copy of the object at the current height (properties normalised like every object).
    DesignObject sizedObject() const;
    // A measured content height: more than 0.5 above the height makes it measured + 4. True when
    // it grew (the host builds again).
    bool onObjectMeasured(double measured);
    // The scaled box around an object view built for `sizedObject`, for the current height.
    LayoutNode wrap(LayoutNode objectView, std::function<void(double)> onMeasured) const;

private:
    DesignObject m_object;
    double m_zoom;
    std::optional<double> m_height;
};

} // namespace kelvora
