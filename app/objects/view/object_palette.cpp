/*
 * Builds the floating editor card, keeps it placed inside its area, and holds back the closing of
 * an editor screen. Changes of the controller, the selection, its bounds or the area's size all
 * lead to `rebuild`, which enables the buttons, measures the card, places it and queues the
 * publishing of its rectangle. Dragging the header changes the kept position and goes through the
 * same `rebuild`. The buttons only call the controller, and the kind entries start a drag whose
 * data comes from `dragDataFor`. The exit guard works apart from the card, as an event filter on
 * the screen.
 */
#include "objects/view/object_palette.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/view/material_icon.h"
#include "design/design_commands.h"
#include "objects/view/design_canvas.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

constexpr int kToolbarWidth = 44;
constexpr int kHeaderHeight = 44;
constexpr int kEntryHeight = 44;

// One registered kind in the palette's list; dragging it carries a new object of the kind.
class PaletteEntry : public QLabel {
public:
    PaletteEntry(const ObjectPalette& palette, QString typeName, const QString& label, QWidget* parent)
        : QLabel(label, parent)
        , m_palette(palette)
        , m_typeName(std::move(typeName))
    {
        setObjectName(QStringLiteral("paletteEntry-") + m_typeName);
        setFixedHeight(kEntryHeight);
        setContentsMargins(12, 0, 12, 0);
        setCursor(Qt::OpenHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressed = event->position().toPoint();
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Waits for the platform's drag distance, so a click with a slightly unsteady hand starts
        // nothing.
        if (!m_pressed
            || (event->position().toPoint() - *m_pressed).manhattanLength() < QApplication::startDragDistance()) {
            return;
        }
        // `exec` runs until the drop, and the release may never reach this label. Clearing the
        // press first keeps a later move from starting a second drag.
        m_pressed.reset();
        auto* drag = new QDrag(this);
        // The drag takes ownership of the mime data, so nothing here deletes it.
        drag->setMimeData(m_palette.dragDataFor(m_typeName));
        drag->exec(Qt::CopyAction);
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_pressed.reset(); }

private:
    const ObjectPalette& m_palette;
    QString m_typeName;
    std::optional<QPoint> m_pressed;
};

} // namespace

ObjectPalette::ObjectPalette(DesignDocumentController& controller, const ObjectKindRegistry& registry, QWidget* area)
    : QFrame(area)
    , m_controller(controller)
    , m_registry(registry)
    , m_area(area)
{
    setObjectName(QStringLiteral("floating-widget-palette"));
    setProperty("tourTarget", QStringLiteral("palette"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    build();
    // The card is a child of the area and gets no event of its own when the area is resized, hence
    // the filter.
    area->installEventFilter(this);
    connect(&controller, &DesignDocumentController::changed, this, &ObjectPalette::rebuild);
    connect(&controller.selectedObjects(), &ObservableBase::changed, this, &ObjectPalette::rebuild);
    connect(&controller.selectionBounds(), &ObservableBase::changed, this, &ObjectPalette::rebuild);
    // The rectangle that this call queues is published from the event loop, after `show` below, so
    // the visibility check there sees the card as shown.
    rebuild();
    show();
    raise();
}

// Builds a fresh object at each call, with the controller telling which ids are taken. The caller
// owns the returned data.
QMimeData* ObjectPalette::dragDataFor(const QString& typeName) const
{
    const DesignObject object
        = newObjectOfKind(typeName, [this](const QString& id) { return m_controller.isIdTaken(id); });
    return DesignCanvas::objectMimeData(object);
}

void ObjectPalette::build()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QColor ink = palette().color(QPalette::WindowText);

    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("editorToolbar"));
    toolbar->setFixedWidth(kToolbarWidth);
    auto* column = new QVBoxLayout(toolbar);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(0);
    // Appends each button to `m_toolbar` in the order of the calls. `refreshToolbar` finds the
    // buttons by index, so a button added or moved here needs the same change there.
    auto addButton = [&](const QString& name, const QString& icon, const QString& tip, std::function<void()> action) {
        auto* button = new QToolButton(toolbar);
        button->setObjectName(name);
        button->setFixedSize(36, 36);
        button->setAutoRaise(true);
        button->setIcon(materialIcon(icon, ink, 18));
        button->setToolTip(tip);
        connect(button, &QToolButton::clicked, this, std::move(action));
        column->addWidget(button);
        m_toolbar.append(button);
    };
    // The three first tooltips stand as they are, untranslated.
    addButton(QStringLiteral("toolbarUndo"), QStringLiteral("undo"), QStringLiteral("Undo"),
        [this] { m_controller.undoDesignEdit(); });
    addButton(QStringLiteral("toolbarRedo"), QStringLiteral("redo"), QStringLiteral("Redo"),
        [this] { m_controller.redoDesignEdit(); });
    // A counter instead of a flag: each click gives a new value, such as 5 after 4, so two pastes
    // in a row are two distinct changes.
    addButton(QStringLiteral("toolbarPaste"), QStringLiteral("content_paste"), QStringLiteral("Paste"),
        [this] { m_controller.pasteRequests().setValue(m_controller.pasteRequests().value() + 1); });
    for (const CommandMenuEntry& entry : commandMenuEntries()) {
        const DesignCommand command = entry.command;
        addButton(QStringLiteral("toolbar-") + QString::fromLatin1(entry.labelKey), QString::fromLatin1(entry.icon),
            translate(QString::fromLatin1(entry.labelKey)), [this, command] { m_controller.requestCommand(command); });
    }
    column->addStretch();
    row->addWidget(toolbar);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    row->addWidget(line);

    auto* right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(0);
    m_header = new QWidget(right);
    m_header->setObjectName(QStringLiteral("paletteHeader"));
    m_header->setFixedHeight(kHeaderHeight);
    m_header->setCursor(Qt::OpenHandCursor);
    // Presses pass through the header and its labels and travel up to the palette, whose
    // `mousePressEvent` starts the drag of the card.
    m_header->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(10, 0, 10, 0);
    headerRow->setSpacing(0);
    auto* kindsIcon = new QLabel(m_header);
    kindsIcon->setPixmap(materialIcon(QStringLiteral("widgets"), ink, 20).pixmap(20, 20));
    headerRow->addWidget(kindsIcon);
    headerRow->addSpacing(8);
    auto* title = new QLabel(translate(QStringLiteral("uiWidgets")), m_header);
    title->setObjectName(QStringLiteral("paletteTitle"));
    QFont semiBold = title->font();
    semiBold.setWeight(QFont::DemiBold);
    title->setFont(semiBold);
    headerRow->addWidget(title, 1);
    headerRow->addSpacing(6);
    auto* handle = new QLabel(m_header);
    handle->setObjectName(QStringLiteral("paletteDragHandle"));
    handle->setPixmap(materialIcon(QStringLiteral("drag_indicator"), ink, 20).pixmap(20, 20));
    handle->setToolTip(translate(QStringLiteral("uiDragWidgetsPanel")));
    headerRow->addWidget(handle);
    rightColumn->addWidget(m_header);
    auto* divider = new QFrame(right);
    divider->setFrameShape(QFrame::HLine);
    rightColumn->addWidget(divider);

    // Made without a parent because `setWidget` below hands it to the scroll area, which then owns
    // it.
    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    m_cards = new QToolButton(list);
    m_cards->setObjectName(QStringLiteral("paletteCards"));
    m_cards->setCheckable(true);
    m_cards->setAutoRaise(true);
    m_cards->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_cards->setIcon(materialIcon(QStringLiteral("dashboard_customize"), ink, 18));
    m_cards->setText(translate(QStringLiteral("preview")));
    m_cards->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_cards->setFixedHeight(kEntryHeight);
    connect(m_cards, &QToolButton::toggled, this, &ObjectPalette::cardsShownChanged);
    listColumn->addWidget(m_cards);
    // The entries are made once, here; `rebuild` does not renew them, so a kind registered later
    // gets no entry in an existing palette.
    for (const auto& entry : m_registry.entries()) {
        listColumn->addWidget(
            new PaletteEntry(*this, entry.typeName, objectKindLabel(m_registry, entry.typeName, {}), list));
    }
    listColumn->addStretch();
    auto* scroll = new QScrollArea(right);
    scroll->setObjectName(QStringLiteral("paletteKinds"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(list);
    rightColumn->addWidget(scroll, 1);
    row->addWidget(right, 1);
}

// Works from text widths and counts instead of asking the layout, so the size is known before the
// card has been laid out. `rebuild` and the header drag both use it and thus agree on the limits.
QSizeF ObjectPalette::cardSize() const
{
    QFont titleFont = font();
    titleFont.setWeight(QFont::DemiBold);
    const double titleWidth = QFontMetricsF(titleFont).horizontalAdvance(QStringLiteral("Widgets"));
    double widest = 0;
    const QFontMetricsF entryMetrics(font());
    for (const auto& entry : m_registry.entries()) {
        widest = std::max(widest, entryMetrics.horizontalAdvance(objectKindLabel(m_registry, entry.typeName, {})));
    }
    const int commands = int(commandMenuEntries().size());
    return paletteCardSize(
        titleWidth, widest, commands, int(m_registry.entries().size()), m_area ? m_area->size() : QSizeF());
}

void ObjectPalette::refreshToolbar()
{
    const QList<DesignObject>& selection = m_controller.selectedObjects().value();
    m_toolbar[0]->setEnabled(m_controller.canUndo());
    m_toolbar[1]->setEnabled(m_controller.canRedo());
    const auto& entries = commandMenuEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        // The first three buttons are undo, redo and paste, so the command at index 0 sits at
        // button 3. Paste has no condition here and stays enabled.
        m_toolbar[int(i) + 3]->setEnabled(isCommandEnabled(entries[i].command, selection));
    }
}

// Safe to call repeatedly: it derives the whole placement from the current state. The order
// matters, since the follow state must know the selection before it is asked whether to move for
// it.
void ObjectPalette::rebuild()
{
    if (!m_area) {
        return;
    }
    refreshToolbar();
    m_follow.update(&m_controller, m_controller.selectedObjects().value());
    const QSizeF size = cardSize();
    std::optional<QRectF> avoid;
    const auto& bounds = m_controller.selectionBounds().value();
    if (m_follow.followSelection() && bounds) {
        const QWidget* top = m_area->window();
        // The bounds are in window coordinates while the card is placed in those of the area. With
        // the area at (60, 40) in the window, a corner at (100, 90) becomes (40, 50).
        avoid = QRectF(m_area->mapFrom(top, bounds->topLeft()), m_area->mapFrom(top, bounds->bottomRight()));
    }
    const QPointF placed = placePalette(size, m_position, avoid, m_area->size());
    // An area not shown and laid out yet has a size of no meaning: its clamp must not become the
    // position the palette keeps.
    const QSizeF area = m_area->size();
    // The 16 is a margin of 8 on both sides, as in the header drag. A card of 300 by 400 needs an
    // area of at least 316 by 416 before its placement is kept; in a smaller one it is only shown
    // there, and the old position returns when the area grows.
    if (m_area->isVisible() && area.width() >= size.width() + 16 && area.height() >= size.height() + 16) {
        m_position = placed;
    }
    // A selection whose bounds are not known yet is not reported as followed. Their arrival calls
    // `rebuild` again.
    if (avoid) {
        m_follow.followed();
    }
    setGeometry(QRectF(placed, size).toRect());
    raise();
    // Several rebuilds in one turn of the event loop share a single publication, which then
    // carries the last geometry.
    if (!m_publishScheduled) {
        m_publishScheduled = true;
        QTimer::singleShot(0, this, &ObjectPalette::publishRectangle);
    }
}

void ObjectPalette::setPosition(QPointF position)
{
    m_position = position;
    rebuild();
}

void ObjectPalette::publishRectangle()
{
    // Cleared before the early return, or a call that finds the card hidden would block all later
    // publications.
    m_publishScheduled = false;
    if (!m_area || !isVisible()) {
        return;
    }
    const QWidget* top = window();
    const QRectF rect(mapTo(top, QPointF(0, 0)), QSizeF(size()));
    m_controller.canvasRectangle().setValue(rect);
}

bool ObjectPalette::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area && event->type() == QEvent::Resize) {
        // The event is passed on afterwards, so the area still handles its own resize.
        rebuild();
    }
    return QFrame::eventFilter(watched, event);
}

void ObjectPalette::mousePressEvent(QMouseEvent* event)
{
    // The header lies inside a nested widget, so its rectangle is mapped to the palette's
    // coordinates before the comparison.
    if (event->button() == Qt::LeftButton && m_header
        && QRect(m_header->mapTo(this, QPoint(0, 0)), m_header->size()).contains(event->position().toPoint())) {
        m_dragFrom = event->globalPosition().toPoint();
        // The card may stand elsewhere than the kept position, for instance in an area too small
        // to keep one. Starting from where it is seen prevents a jump at the first move.
        m_position = pos();
        return;
    }
    QFrame::mousePressEvent(event);
}

void ObjectPalette::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragFrom || !m_area) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    // Global coordinates, because the card moves under the pointer and local ones would shift with
    // it.
    const QPoint now = event->globalPosition().toPoint();
    const QPointF delta = now - *m_dragFrom;
    // Each step counts from the previous event, not from the press. Once the card is stopped at an
    // edge, it therefore moves again as soon as the pointer turns back.
    m_dragFrom = now;
    const QSizeF size = cardSize();
    const QSizeF area = m_area->size();
    // In an area 1000 wide, a card 300 wide may have x from 8 to 692. In one 200 wide the upper
    // limit would be -108; the inner `max` raises it to 8, since `std::clamp` needs a limit no
    // lower than the first.
    m_position = {std::clamp(m_position.x() + delta.x(), 8.0, std::max(area.width() - size.width() - 8, 8.0)),
        std::clamp(m_position.y() + delta.y(), 8.0, std::max(area.height() - size.height() - 8, 8.0))};
    rebuild();
}

void ObjectPalette::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragFrom.reset();
    QFrame::mouseReleaseEvent(event);
}

EditorExitGuard::EditorExitGuard(QWidget* screen, std::function<bool()> leave)
    : QObject(screen)
    , m_screen(screen)
    , m_leave(std::move(leave))
{
    screen->installEventFilter(this);
}

// The first close request is always refused, even when leaving is allowed, and a second one is
// sent from the event loop. That one passes because `m_mayClose` is set, and the flag is never
// cleared. Without a leave procedure, leaving counts as allowed.
bool EditorExitGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_screen && event->type() == QEvent::Close && !m_mayClose) {
        event->ignore();
        if (!m_leave || m_leave()) {
            m_mayClose = true;
            // Closing is put off until the refused event has been delivered. The screen is also
            // the timer's context, so nothing runs if it is destroyed in between.
            QTimer::singleShot(0, m_screen, [screen = m_screen] {
                if (screen) {
                    screen->close();
                }
            });
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kelvora
