#include "objects/view/design_canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>

#include "design/design_geometry.h"
#include "design/floating_placement.h"
#include "design/view/property_panel.h"
#include "drawing/view/design_canvas_painters.h"
#include "objects/page_objects.h"
#include "objects/view/design_canvas_commands.h"
#include "objects/view/object_image_provider.h"
#include "objects/view/page_viewport_widget.h"
#include "objects/view/theme_colors.h"
#include "settings/app_settings.h"

namespace kelvora {

namespace {

constexpr double kSelectionFrameWidth = 2.0;
constexpr double kSelectionFrameRadius = 4.0;
constexpr double kBandOpacity = 0.1;

// Whether two versions of an object show the same content (only the position may differ).
bool sameContent(const DesignObject& a, const DesignObject& b)
{
    return a.type == b.type && a.width == b.width && a.height == b.height && a.properties == b.properties;
}

bool hasSelectionModifier(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & (Qt::MetaModifier | Qt::ControlModifier | Qt::ShiftModifier)).toInt() != 0;
}

QColor primaryColour(const QWidget* widget)
{
    return widget->palette().color(QPalette::Highlight);
}

} // namespace

// Selection frames, the rubber band and the alignment guides, above the objects and inert.
class DesignCanvas::Overlay : public QWidget {
public:
    explicit Overlay(DesignCanvas* canvas)
        : QWidget(canvas)
        , m_canvas(canvas)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(m_canvas->m_scaleX, m_canvas->m_scaleY);
        painter.setClipRect(QRectF(QPointF(0, 0), m_canvas->m_pageSize));
        const QList<DesignObject> selection = m_canvas->canvasSelection();
        const QColor primary = primaryColour(m_canvas);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(primary, kSelectionFrameWidth));
        for (const DesignObject& object : selection) {
            const double inset = kSelectionFrameWidth / 2;
            painter.drawRoundedRect(objectRect(object).adjusted(inset, inset, -inset, -inset), kSelectionFrameRadius,
                kSelectionFrameRadius);
        }
        if (m_canvas->m_bandRect) {
            QColor fill = primary;
            fill.setAlphaF(kBandOpacity);
            painter.setBrush(fill);
            painter.setPen(QPen(primary, 1.0));
            painter.drawRect(*m_canvas->m_bandRect);
        }
        const auto& guide = m_canvas->m_guideObjectId;
        const QList<DesignObject>& shown = m_canvas->m_shown;
        const bool guideShown
            = guide && std::any_of(shown.begin(), shown.end(), [&](const DesignObject& o) { return o.id == *guide; });
        if (guideShown && !selection.isEmpty()) {
            QList<QRectF> targets;
            for (const DesignObject& object : shown) {
                if (object.id != *guide) {
                    targets.append(objectRect(object));
                }
            }
            targets.append(QRectF(QPointF(0, 0), m_canvas->m_pageSize));
            AlignmentGuidePainter(objectsBounds(selection), targets, themeAccent(m_canvas))
                .paint(painter, m_canvas->m_pageSize);
        }
    }

private:
    DesignCanvas* m_canvas;
};

DesignCanvas::DesignCanvas(DesignDocumentController& controller, const ObjectKindRegistry& registry,
    ObjectBuildContext context, QSizeF pageSize, double sideMargin, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_registry(registry)
    , m_context(std::move(context))
    , m_pageSize(pageSize)
    , m_sideMargin(sideMargin)
    , m_chartStyle(globalSettings().chartType)
    , m_overlay(new Overlay(this))
{
    setObjectName(QStringLiteral("designCanvas"));
    setAccessibleName(QStringLiteral("Design canvas"));
    m_images = new ObjectImageProvider(this);
    // A picture that arrives later is drawn at once.
    connect(m_images, &ObjectImageProvider::changed, this, [this] {
        for (const auto& host : std::as_const(m_hosts)) {
            if (host) {
                host->setImages(m_images);
            }
        }
    });
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    m_guideTimer.setSingleShot(true);
    m_guideTimer.setInterval(kGuideMilliseconds);
    connect(&m_guideTimer, &QTimer::timeout, this, [this] {
        m_guideObjectId.reset();
        rebuild();
    });
    connect(&m_controller, &DesignDocumentController::changed, this, &DesignCanvas::rebuild);
    connect(&m_controller.pasteRequests(), &ObservableBase::changed, this, &DesignCanvas::onPasteRequest);
    connect(&m_controller.commandRequest(), &ObservableBase::changed, this, &DesignCanvas::onCommandRequest);
    connect(&m_controller.canvasRectangle(), &ObservableBase::changed, this, &DesignCanvas::placePanel);
    setScale(1, 1);
}

DesignCanvas::~DesignCanvas()
{
    m_guideTimer.stop();
    removePanel();
    m_controller.setPageSize(std::nullopt);
}

QMimeData* DesignCanvas::objectMimeData(const DesignObject& object)
{
    auto* data = new QMimeData;
    data->setData(
        QString::fromLatin1(kObjectMimeType), QByteArray::fromStdString(jsonCompact(designObjectToJson(object))));
    return data;
}

void DesignCanvas::showIn(PageViewport& viewport)
{
    m_viewport = &viewport;
    viewport.setPage(sizedNode(m_pageSize.width(), m_pageSize.height()), m_pageSize);
    setParent(viewport.surface());
    viewport.surface()->installEventFilter(this);
    followViewport();
    show();
}

void DesignCanvas::followViewport()
{
    if (!m_viewport) {
        return;
    }
    const PageViewportGeometry geometry = m_viewport->geometryNow();
    setScale(geometry.scaleX * geometry.zoom, geometry.scaleY * geometry.zoom);
}

bool DesignCanvas::eventFilter(QObject* watched, QEvent* event)
{
    if (m_viewport && watched == m_viewport->surface() && event->type() == QEvent::Resize) {
        followViewport();
    }
    return QWidget::eventFilter(watched, event);
}

void DesignCanvas::setChartStyle(ChartStyle style)
{
    m_chartStyle = style;
    rebuild();
}

void DesignCanvas::setScale(double scaleX, double scaleY)
{
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    const QSize size(qCeil(m_pageSize.width() * scaleX), qCeil(m_pageSize.height() * scaleY));
    setFixedSize(size);
    m_overlay->setGeometry(QRect(QPoint(0, 0), size));
    rebuild();
}

QPointF DesignCanvas::toPage(QPointF globalPosition) const
{
    return widgetToPage(mapFromGlobal(globalPosition));
}

QPointF DesignCanvas::widgetToPage(QPointF widgetPosition) const
{
    return {widgetPosition.x() / m_scaleX, widgetPosition.y() / m_scaleY};
}

QPointF DesignCanvas::pageToWidget(QPointF pagePosition) const
{
    return {pagePosition.x() * m_scaleX, pagePosition.y() * m_scaleY};
}

ResizableObjectHost* DesignCanvas::hostOf(const QString& id) const
{
    return m_hosts.value(id);
}

// ---- Selection -------------------------------------------------------------------------------

QList<DesignObject> DesignCanvas::shownObjects() const
{
    QList<DesignObject> shown;
    for (const DesignObject& object : m_controller.designObjectSource()) {
        if (isChartingStyleShown(object, m_chartStyle)) {
            shown.append(object);
        }
    }
    return shown;
}

QList<DesignObject> DesignCanvas::canvasSelection() const
{
    QStringList ids = m_selectedIds;
    if (ids.isEmpty() && m_controller.selectedObjectId()) {
        ids.append(*m_controller.selectedObjectId());
    }
    QList<DesignObject> selection;
    if (ids.isEmpty()) {
        return selection;
    }
    for (const DesignObject& object : shownObjects()) {
        if (ids.contains(object.id)) {
            selection.append(object);
        }
    }
    return selection;
}

void DesignCanvas::setSelectedIds(QStringList ids)
{
    ids.removeDuplicates();
    m_selectedIds = std::move(ids);
    rebuild();
}

bool DesignCanvas::isSelectionModifierPressed()
{
    return hasSelectionModifier(QGuiApplication::queryKeyboardModifiers());
}

void DesignCanvas::selectObject(const QString& id, bool exclusive)
{
    selectObject(id, exclusive, isSelectionModifierPressed());
}

void DesignCanvas::selectObject(const QString& id, bool exclusive, bool modifierPressed)
{
    QStringList ids;
    for (const DesignObject& object : canvasSelection()) {
        ids.append(object.id);
    }
    if (modifierPressed && exclusive) {
        if (!ids.removeOne(id)) {
            ids.append(id);
        }
    } else if (!ids.contains(id) || exclusive) {
        ids = {id};
    }
    applySelection(ids, id);
}

void DesignCanvas::applySelection(QStringList ids, const QString& id)
{
    setSelectedIds(ids);
    if (m_selectedIds.isEmpty()) {
        m_controller.setSelectedObjectId(std::nullopt);
    } else {
        m_controller.setSelectedObjectId(m_selectedIds.contains(id) ? id : m_selectedIds.first());
    }
}

void DesignCanvas::setGuideObject(std::optional<QString> id, bool autoClear)
{
    m_guideTimer.stop();
    m_guideObjectId = std::move(id);
    rebuild();
    if (autoClear) {
        m_guideTimer.start();
    }
}

// ---- Building --------------------------------------------------------------------------------

void DesignCanvas::rebuild()
{
    m_controller.setPageSize(m_pageSize);
    m_shown = shownObjects();
    const bool showHandle = canvasSelection().size() < 2;
    QSet<QString> present;
    for (const DesignObject& object : m_shown) {
        present.insert(object.id);
        QPointer<ResizableObjectHost>& host = m_hosts[object.id];
        if (!host) {
            host = new ResizableObjectHost(
                m_controller, object, designObjectView(m_registry, object, m_context), showHandle, m_pageSize,
                [this](QPointF global) { return toPage(global); }, this);
            host->setImages(m_images);
        } else if (!sameContent(host->object(), object)) {
            host->setObject(object, designObjectView(m_registry, object, m_context));
        } else if (host->object() != object) {
            host->setObject(object);
        }
        host->setShowHandle(showHandle);
        host->setScale(m_scaleX, m_scaleY);
        host->move(pageToWidget({object.x, object.y}).toPoint());
        host->raise();
        host->show();
    }
    for (auto it = m_hosts.begin(); it != m_hosts.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        if (*it) {
            (*it)->hide();
            (*it)->deleteLater();
        }
        it = m_hosts.erase(it);
    }
    m_overlay->raise();
    m_overlay->update();
    update();
    schedulePanelUpdate();
}

// ---- Floating property panel -------------------------------------------------------------------

void DesignCanvas::setPanelOverlay(QWidget* overlay)
{
    removePanel();
    m_panelOverlay = overlay;
    schedulePanelUpdate();
}

QWidget* DesignCanvas::panelOverlay() const
{
    return m_panelOverlay ? m_panelOverlay.data() : window();
}

PropertyPanel* DesignCanvas::propertyPanel() const
{
    return m_panel;
}

void DesignCanvas::schedulePanelUpdate()
{
    if (m_panelUpdateScheduled) {
        return;
    }
    m_panelUpdateScheduled = true;
    QTimer::singleShot(0, this, &DesignCanvas::updateFloatingPanel);
}

void DesignCanvas::removePanel()
{
    if (m_panel) {
        m_panel->closeChoiceList();
        m_panel->hide();
        m_panel->deleteLater();
    }
    m_panel = nullptr;
}

void DesignCanvas::updateFloatingPanel()
{
    m_panelUpdateScheduled = false;
    const QList<DesignObject> selection = canvasSelection();
    m_controller.selectedObjects().setValue(selection);
    std::optional<QRectF> bounds;
    if (selection.size() == 1) {
        const QRectF rect = objectRect(selection.first());
        const QPointF topLeft = mapTo(window(), pageToWidget(rect.topLeft()));
        const QPointF bottomRight = mapTo(window(), pageToWidget(rect.bottomRight()));
        bounds = QRectF(topLeft, bottomRight).normalized();
    }
    m_controller.selectionBounds().setValue(bounds);

    if (selection.isEmpty() || (selection.size() == 1 && !isPanelObjectType(selection.first().type))) {
        removePanel();
        m_panelKey.reset();
        return;
    }
    QStringList ids;
    for (const DesignObject& object : selection) {
        ids.append(object.id);
    }
    const QString key = panelSelectionKey(ids);
    if (key != m_panelKey) {
        removePanel();
        m_panelKey = key;
        m_panelOffset = {};
    }
    const auto& selected = m_controller.selectedObjectId();
    const QString primaryId = selected && ids.contains(*selected) ? *selected : ids.first();
    const QString identity = key + QLatin1Char('-') + QString::number(m_controller.revision());
    if (m_panel && m_panel->identity() != identity) {
        removePanel();
    }
    if (!m_panel) {
        PropertyPanelInputs inputs;
        inputs.identity = identity;
        inputs.primaryId = primaryId;
        inputs.selection = selection;
        inputs.theme = m_context.designTheme;
        inputs.fileChooser = m_fileChooser;
        inputs.onCommand = [this](const DesignCommand& command) { runEditCommand(this, command, m_controller); };
        inputs.onMove = [this](QPointF delta) {
            m_panelOffset += delta;
            placePanel();
        };
        m_panel = new PropertyPanel(m_controller, std::move(inputs), panelOverlay());
    } else {
        m_panel->setSelection(primaryId, selection);
    }
    placePanel();
}

void DesignCanvas::placePanel()
{
    if (!m_panel) {
        return;
    }
    const QList<DesignObject> selection = m_panel->selection();
    QWidget* overlay = panelOverlay();
    const QRectF bounds = objectsBounds(selection);
    PanelPlacementInput input;
    input.primaryType = m_panel->primary().type;
    input.selectionTopLeft = mapTo(overlay, pageToWidget(bounds.topLeft()));
    input.selectionBottomLeft = mapTo(overlay, pageToWidget(bounds.bottomLeft()));
    input.overlay = overlay->size();
    input.offset = m_panelOffset;
    if (const auto& palette = m_controller.canvasRectangle().value()) {
        const QWidget* top = window();
        input.palette
            = QRectF(overlay->mapFrom(top, palette->topLeft()), overlay->mapFrom(top, palette->bottomRight()));
    }
    const QRectF rect = placeFloatingPanel(input);
    m_panel->setGeometry(rect.toRect());
    m_panel->setVisible(m_screenIsCurrent);
    m_panel->raise();
}

void DesignCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.scale(m_scaleX, m_scaleY);
    painter.setClipRect(QRectF(QPointF(0, 0), m_pageSize));
    DesignGridPainter(themeForeground(this)).paint(painter, m_pageSize);
}

// ---- Pointer ---------------------------------------------------------------------------------

std::optional<QString> DesignCanvas::objectAt(QPointF pagePoint) const
{
    for (auto it = m_shown.crbegin(); it != m_shown.crend(); ++it) {
        if (objectRect(*it).contains(pagePoint)) {
            return it->id;
        }
    }
    return std::nullopt;
}

void DesignCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressWidgetPosition = event->position().toPoint();
    m_pressPagePosition = widgetToPage(event->position());
    m_pressModifiers = event->modifiers();
    m_pressedId = objectAt(m_pressPagePosition);
    m_press = m_pressedId ? Press::object : Press::page;
    m_dragging = false;
    event->accept();
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (m_press == Press::none || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    const QPointF page = widgetToPage(event->position());
    if (!m_dragging) {
        if ((event->position().toPoint() - m_pressWidgetPosition).manhattanLength()
            < QApplication::startDragDistance()) {
            return;
        }
        m_dragging = true;
        // The drag starts where the pointer went down, not where the movement was recognised.
        const Qt::KeyboardModifiers modifiers = event->modifiers() | m_pressModifiers;
        if (m_press == Press::object) {
            objectDragStart(*m_pressedId, m_pressPagePosition, modifiers);
        } else {
            bandStart(m_pressPagePosition, modifiers);
        }
    }
    if (m_press == Press::object) {
        objectDragUpdate(*m_pressedId, page);
    } else {
        bandUpdate(page);
    }
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_press == Press::none || event->button() != Qt::LeftButton) {
        return;
    }
    const Press press = std::exchange(m_press, Press::none);
    if (m_dragging) {
        press == Press::object ? objectDragEnd() : bandEnd();
    } else if (press == Press::object) {
        objectTap(*m_pressedId, event->modifiers());
    } else {
        pageTap();
    }
    m_dragging = false;
    m_pressedId.reset();
}

bool DesignCanvas::event(QEvent* event)
{
    // A gesture whose release never comes (the window went away under the pointer) is cancelled.
    if (event->type() == QEvent::Hide || event->type() == QEvent::WindowDeactivate) {
        cancelPointerGesture();
    }
    return QWidget::event(event);
}

void DesignCanvas::cancelPointerGesture()
{
    const Press press = std::exchange(m_press, Press::none);
    if (m_dragging) {
        if (press == Press::object) {
            objectDragEnd();
        } else {
            m_bandRect.reset();
            rebuild();
        }
    }
    m_dragging = false;
    m_pressedId.reset();
}

void DesignCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    const QPointF page = widgetToPage(event->pos());
    if (const auto id = objectAt(page)) {
        showSelectionMenu(this, *id, event->globalPos(), m_controller);
    } else {
        showCanvasMenu(this, event->globalPos(), m_controller);
    }
}

void DesignCanvas::objectTap(const QString& id, Qt::KeyboardModifiers modifiers)
{
    setFocus(Qt::MouseFocusReason);
    selectObject(id, true, hasSelectionModifier(modifiers));
}

void DesignCanvas::objectDragStart(const QString& id, QPointF pagePoint, Qt::KeyboardModifiers modifiers)
{
    m_controller.beginEditBatch();
    setFocus(Qt::MouseFocusReason);
    selectObject(id, false, hasSelectionModifier(modifiers));
    const QList<DesignObject> selection = canvasSelection();
    m_dragStartPositions.clear();
    for (const DesignObject& object : selection) {
        m_dragStartPositions.insert(object.id, {object.x, object.y});
    }
    if (selection.isEmpty()) {
        return;
    }
    m_dragBounds = objectsBounds(selection);
    m_dragOrigin = m_dragBounds->topLeft();
    m_dragPointerStart = pagePoint;
}

void DesignCanvas::objectDragUpdate(const QString& id, QPointF pagePoint)
{
    if (!m_dragOrigin || !m_dragPointerStart) {
        return;
    }
    const QPointF target = snapToGrid(*m_dragOrigin + (pagePoint - *m_dragPointerStart));
    const QPointF placed = clampObjectPosition(target, m_dragBounds->size(), m_pageSize);
    setGuideObject(id);
    const QPointF delta = placed - m_dragBounds->topLeft();
    QList<DesignObject> selection = canvasSelection();
    for (DesignObject& object : selection) {
        const QPointF start = m_dragStartPositions.value(object.id, QPointF(object.x, object.y));
        object.x = start.x() + delta.x();
        object.y = start.y() + delta.y();
    }
    giveObjectChanges(m_controller, selection);
}

void DesignCanvas::objectDragEnd()
{
    m_controller.closeEditBatch();
    m_dragPointerStart.reset();
    m_dragOrigin.reset();
    setGuideObject(std::nullopt);
}

void DesignCanvas::pageTap()
{
    setFocus(Qt::MouseFocusReason);
    setSelectedIds({});
    m_controller.setSelectedObjectId(std::nullopt);
    setGuideObject(std::nullopt);
}

void DesignCanvas::bandStart(QPointF pagePoint, Qt::KeyboardModifiers modifiers)
{
    setFocus(Qt::MouseFocusReason);
    m_bandStart = pagePoint;
    m_bandBaseIds.clear();
    if (hasSelectionModifier(modifiers)) {
        for (const DesignObject& object : canvasSelection()) {
            m_bandBaseIds.append(object.id);
        }
    }
    rebuild();
    m_controller.setSelectedObjectId(std::nullopt);
}

void DesignCanvas::bandUpdate(QPointF pagePoint)
{
    const QRectF band = QRectF(m_bandStart, pagePoint).normalized();
    QStringList ids = m_bandBaseIds;
    for (const DesignObject& object : m_shown) {
        const QRectF r = objectRect(object);
        // Positive overlap only: touching edges do not select.
        if (band.right() > r.left() && r.right() > band.left() && band.bottom() > r.top() && r.bottom() > band.top()) {
            ids.append(object.id);
        }
    }
    m_bandRect = band;
    setSelectedIds(ids);
}

void DesignCanvas::bandEnd()
{
    m_bandRect.reset();
    rebuild();
    if (!m_selectedIds.isEmpty()) {
        m_controller.setSelectedObjectId(m_selectedIds.first());
    }
}

// ---- Keyboard, drops and palette requests ----------------------------------------------------

void DesignCanvas::keyPressEvent(QKeyEvent* event)
{
    if (handleCanvasKey(this, *event, m_controller, m_pageSize)) {
        event->accept();
    } else {
        event->ignore();
    }
}

void DesignCanvas::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(kObjectMimeType))) {
        event->acceptProposedAction();
    }
}

void DesignCanvas::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(kObjectMimeType))) {
        event->acceptProposedAction();
    }
}

void DesignCanvas::dropEvent(QDropEvent* event)
{
    const QByteArray data = event->mimeData()->data(QString::fromLatin1(kObjectMimeType));
    std::optional<DesignObject> dropped;
    try {
        dropped = designObjectFromJson(parseJson(data));
    } catch (const std::exception&) {
        return; // not an object of the palette
    }
    DesignObject& object = *dropped;
    const QSizeF size = clampObjectSize({object.width, object.height}, {0, 0}, m_pageSize);
    object.width = size.width();
    object.height = size.height();
    const QPointF position = clampObjectPosition(snapToGrid(widgetToPage(event->position())), size, m_pageSize);
    object.x = position.x();
    object.y = position.y();
    setSelectedIds({object.id});
    m_controller.addObject(object);
    // The controller gives a taken id a new one; the selection follows it.
    if (m_controller.selectedObjectId() && *m_controller.selectedObjectId() != object.id) {
        setSelectedIds({*m_controller.selectedObjectId()});
    }
    event->acceptProposedAction();
    setFocus(Qt::OtherFocusReason);
}

void DesignCanvas::onPasteRequest()
{
    if (m_screenIsCurrent) {
        runEditCommand(this, EditCommand::paste, m_controller);
    }
}

void DesignCanvas::onCommandRequest()
{
    const std::optional<DesignCommand>& command = m_controller.commandRequest().value().command;
    if (m_screenIsCurrent && command && isCommandEnabled(*command, canvasSelection())) {
        runEditCommand(this, *command, m_controller);
    }
}

} // namespace kelvora
