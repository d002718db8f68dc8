#pragma once

#include <optional>

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "design/design_document_controller.h"
#include "objects/object_kinds.h"
#include "settings/settings_enums.h"

class QMimeData;

namespace kelvora {

class FileChooser;
class ObjectImageProvider;
class PageViewport;
class PropertyPanel;
class ResizableObjectHost;

// The editing surface of a design page: the objects of the controller's current page at their
// positions, each in its resizable host, over the 5-unit grid. Objects are selected by click,
// modifier-click and rubber band, moved by dragging (the selection's top-left on the grid, kept
// on the page, one undo step per drag) and dropped from the palette. It works in page units; a
// page viewport scales and scrolls it.
class DesignCanvas : public QWidget {
    Q_OBJECT
public:
    // The MIME type of a dragged palette object: the compact JSON of its stored form.
    static constexpr const char* kObjectMimeType = "application/x-kelvora-design-object";
    static constexpr int kGuideMilliseconds = 900;
    // What a palette drag carries for the canvas (owned by the caller, usually the QDrag).
    static QMimeData* objectMimeData(const DesignObject& object);

    DesignCanvas(DesignDocumentController& controller, const ObjectKindRegistry& registry, ObjectBuildContext context,
        QSizeF pageSize, double sideMargin = 0, QWidget* parent = nullptr);
    ~DesignCanvas() override;

    // Shows the canvas as the page of a viewport, following its scale and zoom.
    void showIn(PageViewport& viewport);

    DesignDocumentController& controller() const { return m_controller; }
    QSizeF pageSize() const { return m_pageSize; }
    double sideMargin() const { return m_sideMargin; }
    void setChartStyle(ChartStyle style);
    // Whether the screen holding the canvas is the topmost one (palette requests run only then).
    void setScreenIsCurrent(bool current) { m_screenIsCurrent = current; }

    // The objects of the current page shown in the chart style, in page order.
    QList<DesignObject> shownObjects() const;
    // The selected shown objects in page order; the controller's selected object when the canvas
    // has no selection of its own.
    QList<DesignObject> canvasSelection() const;
    const QStringList& selectedIds() const { return m_selectedIds; }
    void setSelectedIds(QStringList ids);
    // A click (exclusive) or drag or context gesture (not exclusive) on an object.
    void selectObject(const QString& id, bool exclusive = true);
    static bool isSelectionModifierPressed();

    // The object whose alignment guides show; with `autoClear` they go after 900 ms.
    void setGuideObject(std::optional<QString> id, bool autoClear = false);
    const std::optional<QString>& guideObjectId() const { return m_guideObjectId; }
    const std::optional<QRectF>& bandRect() const { return m_bandRect; }

    // Window (global) positions and canvas widget positions to page positions.
    QPointF toPage(QPointF globalPosition) const;
    QPointF widgetToPage(QPointF widgetPosition) const;
    QPointF pageToWidget(QPointF pagePosition) const;
    // Window pixels per page unit.
    void setScale(double scaleX, double scaleY);

    ResizableObjectHost* hostOf(const QString& id) const;

    // The floating property panel beside the selection: in `overlay` (none: the window), with the
    // image chooser of the platform. Updated once per event-loop turn after the canvas changes.
    void setPanelOverlay(QWidget* overlay);
    void setFileChooser(FileChooser* chooser) { m_fileChooser = chooser; }
    PropertyPanel* propertyPanel() const;
    const QPointF& panelOffset() const { return m_panelOffset; }
    void schedulePanelUpdate();
    void updateFloatingPanel();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    class Overlay;
    enum class Press { none, object, page };

    void rebuild();
    void applySelection(QStringList ids, const QString& id);
    void selectObject(const QString& id, bool exclusive, bool modifierPressed);
    std::optional<QString> objectAt(QPointF pagePoint) const;
    void objectTap(const QString& id, Qt::KeyboardModifiers modifiers);
    void objectDragStart(const QString& id, QPointF pagePoint, Qt::KeyboardModifiers modifiers);
    void objectDragUpdate(const QString& id, QPointF pagePoint);
    void objectDragEnd();
    void pageTap();
    void bandStart(QPointF pagePoint, Qt::KeyboardModifiers modifiers);
    void bandUpdate(QPointF pagePoint);
    void bandEnd();
    void cancelPointerGesture();
    void onPasteRequest();
    void onCommandRequest();
    void followViewport();
    QWidget* panelOverlay() const;
    void removePanel();
    void placePanel();

    DesignDocumentController& m_controller;
    const ObjectKindRegistry& m_registry;
    ObjectBuildContext m_context;
    QSizeF m_pageSize;
    double m_sideMargin;
    ChartStyle m_chartStyle;
    double m_scaleX = 1;
    double m_scaleY = 1;
    bool m_screenIsCurrent = true;
    QPointer<PageViewport> m_viewport;
    Overlay* m_overlay;

    QStringList m_selectedIds;
    QHash<QString, QPointF> m_dragStartPositions;
    std::optional<QRectF> m_dragBounds;
    std::optional<QPointF> m_dragOrigin;
    std::optional<QPointF> m_dragPointerStart;
    std::optional<QRectF> m_bandRect;
    QPointF m_bandStart;
    QStringList m_bandBaseIds;
    std::optional<QString> m_guideObjectId;
    QTimer m_guideTimer;

    // The pointer gesture in progress: pressed on an object or the page, a drag once it moved.
    Press m_press = Press::none;
    std::optional<QString> m_pressedId;
    QPoint m_pressWidgetPosition;
    QPointF m_pressPagePosition;
    Qt::KeyboardModifiers m_pressModifiers;
    bool m_dragging = false;

    QPointer<QWidget> m_panelOverlay;
    FileChooser* m_fileChooser = nullptr;
    QPointer<PropertyPanel> m_panel;
    ObjectImageProvider* m_images = nullptr; // the pictures of the image objects
    std::optional<QString> m_panelKey;
    QPointF m_panelOffset;
    bool m_panelUpdateScheduled = false;

    QHash<QString, QPointer<ResizableObjectHost>> m_hosts;
    QList<DesignObject> m_shown;
};

} // namespace kelvora
