#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QColor>
#include <QScrollArea>
#include <QWidget>

#include "drawing/layout_engine.h"
#include "drawing/page_taps.h"
#include "drawing/view/layout_painter.h"
#include "objects/object_kinds.h"
#include "objects/page_viewport.h"

namespace kelvora {

class DesignDocumentController;
class QtTextMeasurer;

// Paints a layout tree laid out at a fixed page size, scaled to the widget. After each paint
// the scaled content boxes of the tree measure themselves; a changed height lays it out again.
class LayoutSurface : public QWidget {
    Q_OBJECT
public:
    explicit LayoutSurface(QWidget* parent = nullptr);
    ~LayoutSurface() override;
    // A rebuilt tree keeps what the boxes of the last one learned (`keepBoxMemories`).
    void setTree(LayoutNode tree, QSizeF pageSize);
    void setScale(double scaleX, double scaleY);
    void setEnvironment(PaintEnvironment environment) { m_environment = environment; }
    const LaidOutNode* laidOut();
    QSizeF pageSize() const { return m_pageSize; }
    QPointF toPage(QPointF widgetPoint) const { return {widgetPoint.x() / m_scaleX, widgetPoint.y() / m_scaleY}; }
    // Clicks on nodes that carry an action key go to `taps`, and the pointer turns into a hand over
    // them, while the document (none: always) shows its pages on screen; in print nothing reacts.
    void setTaps(PageTaps taps, const DesignDocumentController* controller = nullptr);
    // The action a click at a widget point would run; none where nothing reacts.
    std::optional<QString> actionAt(QPointF widgetPoint);
    // The gesture surface under a widget point, under the same rule.
    std::optional<QString> gestureAt(QPointF widgetPoint);
    // The hover hint under a widget point while the document shows its pages on screen; empty
    // where none is or in print.
    QString tooltipAt(QPointF widgetPoint);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    LayoutNode m_tree;
    QSizeF m_pageSize;
    double m_scaleX = 1;
    double m_scaleY = 1;
    std::optional<LaidOutNode> m_laid;
    std::unique_ptr<QtTextMeasurer> m_measurer;
    PaintEnvironment m_environment;
    std::optional<PageTaps> m_taps;
    const DesignDocumentController* m_tapController = nullptr;
    // The surface a press started a drag on, and where the pointer was last (page units).
    void sendGesture(const QString& key, PageGesture gesture);
    std::optional<QString> m_dragKey;
    QPointF m_dragLast;
    bool m_dragMoved = false;
    std::optional<QString> m_pinchKey;
};

// A whole page scaled to the width it gets (or to the height too, `fitHeight`), zoomed 1 to 4
// times and scrollable both ways with both scrollbars always shown.
class PageViewport : public QScrollArea {
    Q_OBJECT
public:
    explicit PageViewport(QWidget* parent = nullptr);
    void setPage(LayoutNode tree, QSizeF pageSize);
    void setZoom(double zoom);
    void setFitHeight(bool fitHeight);
    void setBackground(const std::optional<QColor>& colour); // none: the theme's background
    void setOnScrolled(std::function<void()> onScrolled);
    // Drags over the page never scroll (the page content gets them); always so for a scroll area.
    void setNoDragScroll(bool) { }
    PageViewportGeometry geometryNow() const { return m_geometry; }
    LayoutSurface* surface() const { return m_surface; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    LayoutSurface* m_surface;
    QSizeF m_pageSize {1240, 1754};
    double m_zoom = 1;
    bool m_fitHeight = false;
    PageViewportGeometry m_geometry;
    std::unique_ptr<ScrollNotifier> m_notifier;
};

// An object's view on the canvas with the resize handle in its bottom-right corner (24 by 24)
// while fewer than two objects are selected. A whole drag is one undo step.
class ResizableObjectHost : public QWidget {
    Q_OBJECT
public:
    ResizableObjectHost(DesignDocumentController& controller, DesignObject object, LayoutNode view, bool showHandle,
        QSizeF pageSize, std::function<QPointF(QPointF globalPosition)> toPage, QWidget* parent = nullptr);
    QWidget* handle() const { return m_handle; }
    const DesignObject& object() const { return m_object; }
    // The object after a change; a new view when its content changed, else the view is kept.
    void setObject(DesignObject object, std::optional<LayoutNode> view = std::nullopt);
    void setShowHandle(bool showHandle);
    // Where the view's image objects take their pictures.
    void setImages(ImageProvider* images);
    // Window pixels per page unit of the canvas that holds the host.
    void setScale(double scaleX, double scaleY);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeView();

    DesignObject m_object;
    LayoutSurface* m_view;
    QWidget* m_handle = nullptr;
    ObjectResize m_resize;
    std::function<QPointF(QPointF)> m_toPage;
    double m_scaleX = 1;
    double m_scaleY = 1;
};

// One object shown enlarged at a zoom, growing until all of its content shows.
class AutoHeightObjectHost : public QWidget {
    Q_OBJECT
public:
    AutoHeightObjectHost(const ObjectKindRegistry& registry, ObjectBuildContext context, DesignObject object,
        double zoom, QWidget* parent = nullptr);
    double objectHeight() const { return m_state.height(); }
    QSize sizeHint() const override;
    void onObjectMeasured(double height);

private:
    void rebuild();

    const ObjectKindRegistry& m_registry;
    ObjectBuildContext m_context;
    AutoHeightObject m_state;
    double m_width;
    double m_zoom;
    LayoutSurface* m_surface;
};

} // namespace kelvora
