/*
 * Shows laid-out page trees in widgets and turns mouse, wheel and pinch input into page actions.
 * `LayoutSurface` holds a tree and lays it out when painting or a hit test first needs it,
 * dropping the result when the tree or the fonts change. `PageViewport` puts such a surface into a
 * scroll area and derives its scale and size from the page, zoom and viewport. The two object
 * hosts wrap a surface for a single object: one is resized by a handle, the other grows to the
 * height its content reports.
 */
#include "objects/view/page_viewport_widget.h"

#include <utility>

#include <QEvent>
#include <QGestureEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include "design/design_document_controller.h"
#include "drawing/box_memories.h"
#include "drawing/font_service.h"
#include "drawing/view/qt_text.h"
#include "objects/page_objects.h"
#include "objects/view/theme_colors.h"
#include "settings/app_settings.h"

namespace kelvora {

LayoutSurface::LayoutSurface(QWidget* parent)
    : QWidget(parent)
    , m_measurer(std::make_unique<QtTextMeasurer>(fontService()))
{
    // A local family finished loading, or Qt's own fonts changed: the fit boxes measure again.
    const auto refit = [this] {
        // Clearing the layout alone is not enough: the tree itself holds measured state, which has
        // to be told of the fonts as well.
        fontsChanged(m_tree);
        m_laid.reset();
        update();
    };
    connect(&fontService(), &FontService::changed, this, refit);
    connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, refit);
}

LayoutSurface::~LayoutSurface() = default;

void LayoutSurface::setTree(LayoutNode tree, QSizeF pageSize)
{
    // Needs both trees, so it must run before the move below replaces the old one. What the boxes
    // remember would otherwise be lost at every rebuild of the page.
    keepBoxMemories(m_tree, tree);
    m_tree = std::move(tree);
    m_pageSize = pageSize;
    m_laid.reset();
    update();
}

// The layout is in page units and the scale is applied by the painter, so a change of zoom
// repaints without laying out again.
void LayoutSurface::setScale(double scaleX, double scaleY)
{
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    update();
}

// The pointer is good only until `m_laid` is reset, which `setTree`, a font change and
// `paintEvent` do. Do not keep it across a call that may rebuild the page.
const LaidOutNode* LayoutSurface::laidOut()
{
    if (!m_laid) {
        m_laid = layoutTree(m_tree, Constraints::tight(m_pageSize), *m_measurer, textFitSettingsFrom(globalSettings()));
    }
    return &*m_laid;
}

void LayoutSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.scale(m_scaleX, m_scaleY);
    const LaidOutNode* laid = laidOut();
    paintLayout(painter, *laid, m_environment);
    // The content can change once its scaled size is known. The layout is then dropped, which ends
    // the use of `laid`, and a second paint is asked for after this one has finished.
    if (updateScaledContent(*laid)) {
        m_laid.reset();
        QTimer::singleShot(0, this, [this] { update(); });
    }
}

// The controller is kept as a plain pointer and must outlive the surface; without one the page
// counts as being in display mode.
void LayoutSurface::setTaps(PageTaps taps, const DesignDocumentController* controller)
{
    m_taps = std::move(taps);
    m_tapController = controller;
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // over an action.
    setMouseTracking(true);
    if (!m_taps->gestures.empty()) {
        grabGesture(Qt::PinchGesture);
    }
}

std::optional<QString> LayoutSurface::gestureAt(QPointF widgetPoint)
{
    if (!m_taps || m_taps->gestures.empty() || (m_tapController && m_tapController->mode() != DesignMode::display)) {
        return std::nullopt;
    }
    return m_taps->gestureOf(hitTest(*laidOut(), toPage(widgetPoint)));
}

void LayoutSurface::sendGesture(const QString& key, PageGesture gesture)
{
    if (!m_taps) {
        return;
    }
    // The part of the key before the first colon chooses the handler: "name:2" goes to the handler
    // of "name", which receives the full key.
    const auto handler = m_taps->gestures.find(key.section(QLatin1Char(':'), 0, 0));
    if (handler == m_taps->gestures.end() || !handler->second) {
        return;
    }
    // Makes the point relative to the box of the key: with the box at (100, 50), a point at (130,
    // 70) becomes (30, 20). The first box with the key counts.
    for (const auto& [k, rect] : keyedRects(*laidOut())) {
        if (k == key) {
            gesture.point -= rect.topLeft();
            break;
        }
    }
    // The handler may rebuild this page: take a copy first.
    const auto run = handler->second;
    run(key, gesture);
}

bool LayoutSurface::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = tooltipAt(help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    if (event->type() != QEvent::Gesture) {
        return QWidget::event(event);
    }
    // A gesture event can carry other gestures than a pinch, and the result is then null.
    auto* pinch = static_cast<QPinchGesture*>(static_cast<QGestureEvent*>(event)->gesture(Qt::PinchGesture));
    if (!pinch) {
        return QWidget::event(event);
    }
    if (pinch->state() == Qt::GestureStarted) {
        // The box under the centre at the start keeps the whole pinch, even when the fingers
        // wander off it. The key is a string and so survives a rebuild of the page between two
        // updates.
        m_pinchKey = gestureAt(mapFromGlobal(pinch->centerPoint()));
        m_dragKey.reset(); // two fingers zoom; they do not also drag
        if (m_pinchKey) {
            sendGesture(*m_pinchKey, PageGesture(PageGesture::Kind::scaleStart));
        }
    } else if (m_pinchKey) {
        PageGesture update {PageGesture::Kind::scaleUpdate};
        // The total factor since the start, not the step since the last event, so a handler
        // applies it to the scale it had at `scaleStart`.
        update.scale = pinch->totalScaleFactor();
        update.pointers = 2;
        sendGesture(*m_pinchKey, update);
        if (pinch->state() == Qt::GestureFinished || pinch->state() == Qt::GestureCanceled) {
            m_pinchKey.reset();
        }
    }
    event->accept();
    return true;
}

void LayoutSurface::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // A press on a gesture box may become a drag or a click; `m_dragMoved` decides that at the
        // release. Presses elsewhere go to the base class.
        m_dragKey = gestureAt(event->position());
        if (m_dragKey) {
            m_dragLast = toPage(event->position());
            m_dragMoved = false;
            sendGesture(*m_dragKey, PageGesture(PageGesture::Kind::scaleStart));
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void LayoutSurface::wheelEvent(QWheelEvent* event)
{
    if (const std::optional<QString> key = gestureAt(event->position())) {
        PageGesture scroll {PageGesture::Kind::scroll};
        // Qt's positive delta turns the wheel away from the user, which scrolls up.
        scroll.scrollDelta = event->pixelDelta().isNull() ? -event->angleDelta().y() : -event->pixelDelta().y();
        sendGesture(*key, scroll);
        event->accept();
        return;
    }
    // The base class ignores the event, so over the rest of the page the wheel reaches the scroll
    // area and scrolls the page.
    QWidget::wheelEvent(event);
}

std::optional<QString> LayoutSurface::actionAt(QPointF widgetPoint)
{
    if (!m_taps || (m_tapController && m_tapController->mode() != DesignMode::display)) {
        return std::nullopt;
    }
    return m_taps->actionOf(hitTest(*laidOut(), toPage(widgetPoint)));
}

// Unlike `actionAt` it does not ask for taps, so tooltips also work on a surface that has none.
QString LayoutSurface::tooltipAt(QPointF widgetPoint)
{
    if (m_tapController && m_tapController->mode() != DesignMode::display) {
        return {};
    }
    return kelvora::tooltipAt(*laidOut(), toPage(widgetPoint));
}

void LayoutSurface::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragKey && (event->buttons() & Qt::LeftButton)) {
        const QPointF at = toPage(event->position());
        PageGesture drag {PageGesture::Kind::scaleUpdate};
        // The step since the previous event, in page units. Adding up the steps gives the whole
        // drag.
        drag.movement = at - m_dragLast;
        m_dragLast = at;
        // Stays true once set, so a drag that returns to its start is not taken for a click.
        m_dragMoved = m_dragMoved || drag.movement.manhattanLength() > 0;
        sendGesture(*m_dragKey, drag);
        event->accept();
        return;
    }
    if (m_taps) {
        setCursor(actionAt(event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    QWidget::mouseMoveEvent(event);
}

void LayoutSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragKey && event->button() == Qt::LeftButton) {
        // Emptied before any handler runs, because a handler may open a dialog and the surface
        // must not still believe it is being dragged.
        const QString key = *std::exchange(m_dragKey, std::nullopt);
        if (!m_dragMoved) {
            // A button inside the dragged surface (a row that scrolls) takes the click itself.
            const QStringList hits = hitTest(*laidOut(), toPage(event->position()));
            // The later entry in the hit list wins. With the gesture's key at index 1 and the
            // action at index 2 the action runs; an action listed before the key leaves the click
            // to the gesture as a tap.
            if (const std::optional<QString> action = m_taps->actionOf(hits);
                action && hits.lastIndexOf(*action) > hits.lastIndexOf(key)) {
                const PageTaps taps = *m_taps;
                taps.dispatch(*action);
                event->accept();
                return;
            }
            PageGesture tap {PageGesture::Kind::tap};
            // Given in page coordinates; `sendGesture` makes it relative to the box.
            tap.point = toPage(event->position());
            sendGesture(key, tap);
        }
        event->accept();
        return;
    }
    // A release outside the surface is not a click, so the user can still change their mind by
    // moving away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        if (const std::optional<QString> action = actionAt(event->position())) {
            // The handler may open a dialog that rebuilds this page: take a copy first.
            const PageTaps taps = *m_taps;
            taps.dispatch(*action);
            event->accept();
            return;
        }
    }
    QWidget::mouseReleaseEvent(event);
}

PageViewport::PageViewport(QWidget* parent)
    : QScrollArea(parent)
    , m_surface(new LayoutSurface)
{
    // Bars that came and went with the content would change the viewport's size, which in turn
    // decides the content's size. Showing them always keeps the two from chasing each other.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // `relayout` fixes the size of the surface; the scroll area must not stretch it.
    setWidgetResizable(false);
    setWidget(m_surface);
    setBackground(std::nullopt);
}

void PageViewport::setPage(LayoutNode tree, QSizeF pageSize)
{
    m_pageSize = pageSize;
    m_surface->setTree(std::move(tree), pageSize);
    relayout();
}

void PageViewport::setZoom(double zoom)
{
    m_zoom = zoom;
    relayout();
}

void PageViewport::setFitHeight(bool fitHeight)
{
    m_fitHeight = fitHeight;
    relayout();
}

void PageViewport::setBackground(const std::optional<QColor>& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, colour.value_or(themeSurface(this)));
    setPalette(p);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}

void PageViewport::setOnScrolled(std::function<void()> onScrolled)
{
    // The notifier is also the context of both connections. Replacing it destroys the old one and
    // its connections with it, so a second call does not lead to two notifications per scroll.
    m_notifier = std::make_unique<ScrollNotifier>(std::move(onScrolled));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_notifier.get(), [this] { m_notifier->notify(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_notifier.get(), [this] { m_notifier->notify(); });
}

void PageViewport::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}

// Must follow every change of page, zoom, fit or viewport size, as the setters and `resizeEvent`
// do. Sizes are rounded up so that a content width of 793.2 gets 794 pixels and loses no edge.
void PageViewport::relayout()
{
    m_geometry = pageViewportGeometry(m_pageSize, m_zoom, viewport()->size(), m_fitHeight);
    m_surface->setScale(m_geometry.scaleX * m_geometry.zoom, m_geometry.scaleY * m_geometry.zoom);
    m_surface->setFixedSize(qCeil(m_geometry.content.width()), qCeil(m_geometry.content.height()));
}

ResizableObjectHost::ResizableObjectHost(DesignDocumentController& controller, DesignObject object, LayoutNode view,
    bool showHandle, QSizeF pageSize, std::function<QPointF(QPointF)> toPage, QWidget* parent)
    : QWidget(parent)
    , m_object(std::move(object))
    , m_view(new LayoutSurface(this))
    , m_resize(controller, pageSize)
    , m_toPage(std::move(toPage))
{
    m_view->setTree(std::move(view), QSizeF(m_object.width, m_object.height));
    // The drawing takes no mouse events, so they reach this host and, when it leaves them alone,
    // its parent.
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents);
    setShowHandle(showHandle);
    placeView();
}

// Without a new view the drawn tree stays and only the box changes. A running resize uses this, to
// follow the pointer without building the object again at each move.
void ResizableObjectHost::setObject(DesignObject object, std::optional<LayoutNode> view)
{
    const bool resized = object.width != m_object.width || object.height != m_object.height;
    m_object = std::move(object);
    if (view) {
        m_view->setTree(std::move(*view), QSizeF(m_object.width, m_object.height));
    }
    if (resized || view) {
        placeView();
    }
}

void ResizableObjectHost::setImages(ImageProvider* images)
{
    m_view->setEnvironment(PaintEnvironment {nullptr, images});
    m_view->update();
}

void ResizableObjectHost::setShowHandle(bool showHandle)
{
    // The handle's pointer is the only record of whether it is shown, so asking for the present
    // state does nothing.
    if (showHandle == (m_handle != nullptr)) {
        return;
    }
    if (!showHandle) {
        // Later: the selection may change while the handle's own event is delivered.
        m_handle->hide();
        m_handle->deleteLater();
        // Emptied at once although the widget lives a little longer: the filter then no longer
        // treats it as the handle, and a new one can be made straight away.
        m_handle = nullptr;
        return;
    }
    m_handle = new QWidget(this);
    m_handle->setObjectName(QStringLiteral("resize-handle"));
    m_handle->setFixedSize(24, 24);
    m_handle->setAutoFillBackground(true);
    m_handle->setCursor(Qt::SizeFDiagCursor);
    m_handle->installEventFilter(this);
    m_handle->move(width() - 24, height() - 24);
    m_handle->show();
}

void ResizableObjectHost::setScale(double scaleX, double scaleY)
{
    if (scaleX == m_scaleX && scaleY == m_scaleY) {
        return;
    }
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    m_view->setScale(scaleX, scaleY);
    placeView();
}

void ResizableObjectHost::placeView()
{
    const QSize size(qCeil(m_object.width * m_scaleX), qCeil(m_object.height * m_scaleY));
    m_view->setGeometry(QRect(QPoint(0, 0), size));
    resize(size);
    if (m_handle) {
        m_handle->move(width() - 24, height() - 24);
    }
}

// The handle is a plain widget, so its painting and dragging are done here. Returning true keeps
// the handled events from the handle itself.
bool ResizableObjectHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_handle) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter painter(m_handle);
        painter.fillRect(m_handle->rect(), themeSurface(this));
        painter.setPen(themeDivider(this));
        painter.drawRect(m_handle->rect().adjusted(0, 0, -1, -1));
        for (int i = 0; i < 3; ++i) {
            // Three diagonals towards the corner, each shorter than the last: (8, 19) to (19, 8),
            // (12, 19) to (19, 12) and (16, 19) to (19, 16).
            painter.drawLine(8 + 4 * i, 19, 19, 8 + 4 * i);
        }
        return true;
    }
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The handle moves while it is dragged, so positions local to it would be of no use;
        // `m_toPage` converts the global one.
        m_resize.startResize(m_object, m_toPage(mouse->globalPosition()));
        return true;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // An empty result means there is nothing to change. Otherwise `setObject` also moves the
        // handle to the new corner.
        if (auto resized = m_resize.updateResize(m_object, m_toPage(mouse->globalPosition()))) {
            setObject(std::move(*resized));
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
    // The mouse can be taken away without a release, and the resize must end then too. Asking
    // `active` first keeps it from being ended when none is running.
    case QEvent::UngrabMouse:
        if (m_resize.active()) {
            m_resize.endResize();
        }
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// Width and zoom stay as given, while the height starts from the object and follows what the
// content measures.
AutoHeightObjectHost::AutoHeightObjectHost(
    const ObjectKindRegistry& registry, ObjectBuildContext context, DesignObject object, double zoom, QWidget* parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_context(std::move(context))
    , m_state(object, zoom)
    , m_width(object.width)
    , m_zoom(zoom)
    , m_surface(new LayoutSurface(this))
{
    rebuild();
}

QSize AutoHeightObjectHost::sizeHint() const
{
    return QSize(qCeil(m_width * m_zoom), qCeil(m_state.height() * m_zoom));
}

// Rebuilds only when the state accepts the height as a change, which is what stops the cycle of
// measuring and rebuilding.
void AutoHeightObjectHost::onObjectMeasured(double height)
{
    if (m_state.onObjectMeasured(height)) {
        rebuild();
    }
}

void AutoHeightObjectHost::rebuild()
{
    const QPointer<AutoHeightObjectHost> self(this);
    const DesignObject sized = m_state.sizedObject();
    // The measurement arrives while the tree is being laid out, and rebuilding at that moment
    // would replace the tree in use. The timer waits for the layout to end, and the guarded
    // pointer covers a host destroyed before either call.
    LayoutNode tree = m_state.wrap(designObjectView(m_registry, sized, m_context), [self](double measured) {
        if (self) {
            QTimer::singleShot(0, self, [self, measured] {
                if (self) {
                    self->onObjectMeasured(measured);
                }
            });
        }
    });
    const QSize size = sizeHint();
    // The tree is laid out at the zoomed size, and this host leaves the scale of its surface
    // alone. An object 300 wide at zoom 1.5 thus gets 450.
    m_surface->setTree(std::move(tree), QSizeF(size));
    m_surface->setGeometry(QRect(QPoint(0, 0), size));
    setMinimumSize(size);
    // Tells the parent's layout that the size hint has changed.
    updateGeometry();
}

} // namespace kelvora
