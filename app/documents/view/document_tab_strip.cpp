/*
 * Draws the open documents as a scrollable row of tabs and turns clicks into requests to activate
 * or close them. The row only paints, hit-tests and emits signals; the strip around it acts on the
 * documents and rebuilds when they, the active chart, the matchmaking pair, the language or the
 * theme change. A rebuild replaces the row's tabs, eases the bar's height and colour, and then, in
 * a later turn of the event loop, may scroll the active tab into view. The row is also described
 * to assistive technology, tab by tab.
 */
#include "documents/view/document_tab_strip.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include "calculators/matchmaking_pair.h"
#include "common/view_refresh.h"
#include "documents/open_documents.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

// The horizontal parts of a tab in pixels. setTabs adds them up for the width and paintEvent
// places the icons and the title with the same values, so a part added to one must be added to the
// other.
constexpr qreal kFaceIcon = 20.0;
constexpr qreal kFaceGap = 4.0;
constexpr qreal kDocumentIcon = 14.0;
constexpr qreal kIconGap = 6.0;
constexpr qreal kCloseGap = 8.0;
constexpr qreal kCloseButton = 18.0;
constexpr qreal kCloseIcon = 14.0;
constexpr int kButtonIcon = 18;
constexpr int kMenuEntryHeight = 48;

enum class StripIcon { close, add, doubleArrow, document, boy, girl };

// The strip's few icons, drawn as strokes so they take the theme's colour at any size.
void paintStripIcon(QPainter& painter, const QRectF& box, StripIcon icon, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = box.width();
    // Maps unit coordinates into the box, scaling both axes by its width, so the box has to be
    // square. In a box of 18, 0.25 lies 4.5 from the edge.
    const auto at = [&box, s](qreal x, qreal y) { return QPointF(box.left() + x * s, box.top() + y * s); };
    // The stroke grows with the icon, 1.8 for a size of 18 and 1.4 for 14, and stays at 1.2 for
    // sizes below 12.
    QPen pen(colour, std::max<qreal>(1.2, s / 10.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (icon) {
    case StripIcon::close:
        painter.drawLine(at(0.25, 0.25), at(0.75, 0.75));
        painter.drawLine(at(0.75, 0.25), at(0.25, 0.75));
        break;
    case StripIcon::add:
        painter.drawLine(at(0.5, 0.2), at(0.5, 0.8));
        painter.drawLine(at(0.2, 0.5), at(0.8, 0.5));
        break;
    case StripIcon::doubleArrow:
        painter.drawPolyline(QPolygonF {at(0.25, 0.22), at(0.5, 0.45), at(0.75, 0.22)});
        painter.drawPolyline(QPolygonF {at(0.25, 0.55), at(0.5, 0.78), at(0.75, 0.55)});
        break;
    case StripIcon::document: {
        QPainterPath sheet;
        sheet.moveTo(at(0.22, 0.1));
        sheet.lineTo(at(0.58, 0.1));
        sheet.lineTo(at(0.8, 0.32));
        sheet.lineTo(at(0.8, 0.9));
        sheet.lineTo(at(0.22, 0.9));
        sheet.closeSubpath();
        // Shapes with more detail get a thinner stroke than the plain signs above.
        pen.setWidthF(std::max<qreal>(1.0, s / 12.0));
        painter.setPen(pen);
        painter.drawPath(sheet);
        painter.drawPolyline(QPolygonF {at(0.58, 0.1), at(0.58, 0.32), at(0.8, 0.32)});
        break;
    }
    case StripIcon::boy:
    case StripIcon::girl: {
        pen.setWidthF(std::max<qreal>(1.0, s / 14.0));
        painter.setPen(pen);
        painter.drawEllipse(QRectF(at(0.2, 0.2), at(0.8, 0.8)));
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(at(0.36, 0.42), QSizeF(0.07 * s, 0.07 * s)));
        painter.drawEllipse(QRectF(at(0.57, 0.42), QSizeF(0.07 * s, 0.07 * s)));
        painter.setBrush(Qt::NoBrush);
        // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock, so this runs
        // from 200 to 340 degrees along the bottom of the box and forms a smile.
        painter.drawArc(QRectF(at(0.38, 0.5), at(0.62, 0.66)), 200 * 16, 140 * 16);
        if (icon == StripIcon::boy) {
            // A short fringe over the brow.
            painter.drawArc(QRectF(at(0.2, 0.1), at(0.8, 0.5)), 20 * 16, 140 * 16);
        } else {
            // Long hair falling on both sides.
            painter.drawLine(at(0.14, 0.4), at(0.12, 0.92));
            painter.drawLine(at(0.86, 0.4), at(0.88, 0.92));
            painter.drawArc(QRectF(at(0.14, 0.06), at(0.86, 0.74)), 0, 180 * 16);
        }
        break;
    }
    }
    painter.restore();
}

QIcon stripIcon(StripIcon icon, const QColor& colour)
{
    QPixmap pixmap(kButtonIcon, kButtonIcon);
    // A new pixmap has undefined content, so it is cleared before the strokes are drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintStripIcon(painter, QRectF(0, 0, kButtonIcon, kButtonIcon), icon, colour);
    return QIcon(pixmap);
}

// One tab of the row for assistive technology: its name, and selected while active.
class TabAccessible : public QAccessibleInterface {
public:
    TabAccessible(DocumentTabRow* row, int index)
        : m_row(row)
        , m_index(index)
    {
    }
    // The interface stands for a position, not for a document. With five tabs index 4 is valid;
    // when one closes it turns invalid, and it becomes valid again once a fifth tab opens. The
    // guarded pointer covers the end of the row itself.
    bool isValid() const override { return m_row && m_index < m_row->tabs().size(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_row.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid()) {
            return {};
        }
        const DocumentTab& tab = m_row->tabs().at(m_index);
        switch (t) {
        case QAccessible::Name:
            return tabAccessibleName(tab);
        case QAccessible::Description:
            return tabToolTip(tab);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override
    {
        if (!isValid()) {
            return {};
        }
        // The tab's rectangle already includes the scroll offset, so the reported place follows
        // the scrolling.
        const QRect local = m_row->tabRect(m_index).toAlignedRect();
        return QRect(m_row->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.selected = m_row->tabs().at(m_index).active;
        const QRectF shown = m_row->tabRect(m_index);
        // A tab cut by an edge still counts as on the screen; only one wholly outside the row is
        // offscreen.
        s.offscreen = shown.right() <= 0 || shown.left() >= m_row->width();
        return s;
    }

private:
    QPointer<DocumentTabRow> m_row;
    int m_index;
};

// Offers the tabs as children of the row, made when first asked for and kept by index. They are
// registered with QAccessible and remembered by id, so one index keeps giving the same interface
// and indexOfChild can compare pointers.
class TabRowAccessible : public QAccessibleWidget {
public:
    explicit TabRowAccessible(DocumentTabRow* row)
        : QAccessibleWidget(row, QAccessible::PageTabList)
    {
    }
    ~TabRowAccessible() override
    {
        // No QObject stands behind the tab interfaces, so nothing else would remove them from the
        // registry when the row's interface goes.
        for (const QAccessible::Id id : std::as_const(m_children)) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    int childCount() const override { return static_cast<int>(row()->tabs().size()); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        // Interfaces of indexes that no longer have a tab stay in the hash and serve again when
        // the row grows.
        if (const auto found = m_children.constFind(index); found != m_children.cend()) {
            return QAccessible::accessibleInterface(*found);
        }
        auto* tab = new TabAccessible(row(), index);
        m_children.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (auto it = m_children.cbegin(); it != m_children.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child) {
                return it.key();
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Accessibility asks in screen coordinates, while tabAt expects those of the row.
        const int index = row()->tabAt(row()->mapFromGlobal(QPoint(x, y)));
        return index < 0 ? nullptr : child(index);
    }

private:
    DocumentTabRow* row() const { return static_cast<DocumentTabRow*>(widget()); }
    // Mutable, because the const child() fills it on demand.
    mutable QHash<int, QAccessible::Id> m_children;
};

QAccessibleInterface* tabRowAccessible(const QString& className, QObject* object)
{
    // The cast below relies on this exact class name match. Null for other classes lets Qt go on
    // to its remaining factories.
    if (className == QLatin1String(DocumentTabRow::staticMetaObject.className()) && object && object->isWidgetType()) {
        return new TabRowAccessible(static_cast<DocumentTabRow*>(object));
    }
    return nullptr;
}

} // namespace

// ---- DocumentTabRow ------------------------------------------------------------------------------

DocumentTabRow::DocumentTabRow(QWidget* parent)
    : QWidget(parent)
{
    // The static's initialiser runs once however many rows are made, so the factory is not
    // installed again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(tabRowAccessible);
        return true;
    }();
    (void)factoryInstalled;
    setObjectName(QStringLiteral("documentTabRow"));
    // Hover needs move events while no button is down.
    setMouseTracking(true);
    setFixedHeight(kHeight);
    // The row takes the width its layout has left, whatever the tabs would need; what does not fit
    // is reached by scrolling.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QFont DocumentTabRow::titleFont(bool active) const
{
    QFont f = font();
    f.setPointSizeF(13.0);
    // The active title is heavier and so wider, which is why a tab must be measured and painted
    // with the font of its own state.
    f.setWeight(active ? QFont::DemiBold : QFont::Normal);
    return f;
}

void DocumentTabRow::setTabs(QList<DocumentTab> tabs)
{
    // Starts and widths run parallel to the tabs and are rebuilt with them. The starts are content
    // positions, without the scroll offset, so scrolling does not touch them.
    m_tabs = std::move(tabs);
    m_starts.clear();
    m_widths.clear();
    qreal x = 0.0;
    for (const DocumentTab& tab : std::as_const(m_tabs)) {
        const QFontMetricsF metrics(titleFont(tab.active));
        // Without a face icon this is the text width plus 46 and both paddings; a role adds
        // another 24. The close button's room is counted even while it is hidden, so hovering does
        // not change a tab's width.
        const qreal content = 2 * kPadding + (tab.role != MatchRole::none ? kFaceIcon + kFaceGap : 0.0) + kDocumentIcon
            + kIconGap + metrics.horizontalAdvance(tabTitleWithMarker(tab)) + kCloseGap + kCloseButton;
        // Rounded up so that a title is not elided for a fraction of a pixel. Titles too long for
        // the maximum width are shortened when painted.
        const qreal width = std::clamp<qreal>(std::ceil(content), kMinimumWidth, kMaximumWidth);
        m_starts.append(x);
        m_widths.append(width);
        x += width;
    }
    // The hovered document is a bare pointer used only for comparison. It is dropped once its tab
    // is gone, or a later document at the same address would look hovered.
    const bool hoveredOpen = std::any_of(
        m_tabs.cbegin(), m_tabs.cend(), [this](const DocumentTab& t) { return t.document.get() == m_hovered; });
    if (!hoveredOpen) {
        m_hovered = nullptr;
    }
    // Fewer or narrower tabs may have lowered the largest offset, so the present one is clamped
    // again.
    setScrollOffset(m_offset);
    update();
}

void DocumentTabRow::setColors(const DocumentTabStripColors& colors)
{
    m_colors = colors;
    update();
}

void DocumentTabRow::setScrollOffset(qreal offset)
{
    const qreal clamped = std::clamp(offset, 0.0, maxScrollOffset());
    if (clamped != m_offset) {
        m_offset = clamped;
        update();
    }
}

qreal DocumentTabRow::contentWidth() const
{
    return m_starts.isEmpty() ? 0.0 : m_starts.back() + m_widths.back();
}

qreal DocumentTabRow::maxScrollOffset() const
{
    // Content of 900 in a row of 600 can scroll by 300; content that fits gives 0, which the strip
    // also reads as no overflow.
    return std::max(0.0, contentWidth() - width());
}

// An index out of range gives a null rectangle, and the icon rectangles pass that on to their
// callers.
QRectF DocumentTabRow::tabRect(int index) const
{
    if (index < 0 || index >= m_tabs.size()) {
        return {};
    }
    // In the row's own coordinates: a tab starting at 300 with an offset of 120 is found at 180,
    // and one scrolled out on the left has a negative position.
    return QRectF(m_starts[index] - m_offset, 0.0, m_widths[index], kHeight);
}

QRectF DocumentTabRow::closeButtonRect(int index) const
{
    const QRectF tab = tabRect(index);
    if (tab.isNull()) {
        return {};
    }
    // The place is given whether or not the button is drawn, so hit tests ask showsCloseButton
    // first.
    return QRectF(tab.right() - kPadding - kCloseButton, (kHeight - kCloseButton) / 2.0, kCloseButton, kCloseButton);
}

QRectF DocumentTabRow::faceIconRect(int index) const
{
    const QRectF tab = tabRect(index);
    if (tab.isNull()) {
        return {};
    }
    return QRectF(tab.left() + kPadding, (kHeight - kFaceIcon) / 2.0, kFaceIcon, kFaceIcon);
}

bool DocumentTabRow::showsCloseButton(int index) const
{
    return index >= 0 && index < m_tabs.size() && (m_tabs[index].active || m_tabs[index].document.get() == m_hovered);
}

int DocumentTabRow::tabAt(const QPointF& point) const
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        // QRectF::contains includes the edges, so a point exactly on the border of two tabs goes
        // to the left one.
        if (tabRect(i).contains(point)) {
            return i;
        }
    }
    return -1;
}

int DocumentTabRow::hoveredTab() const
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i].document.get() == m_hovered) {
            return i;
        }
    }
    return -1;
}

void DocumentTabRow::setHovered(const OpenDocument* document)
{
    if (document != m_hovered) {
        m_hovered = document;
        update();
    }
}

bool DocumentTabRow::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = tabAt(help->pos());
        if (index < 0) {
            QToolTip::hideText();
            // Over the empty part any old tip is hidden, and the ignored event can go on to the
            // parent widget.
            event->ignore();
            return true;
        }
        const DocumentTab& tab = m_tabs[index];
        QString text = tabToolTip(tab);
        // The smaller targets win over the tab's general tip: first a visible close button, then
        // the face icon.
        if (showsCloseButton(index) && closeButtonRect(index).contains(help->pos())) {
            text = translateWithArgs(QStringLiteral("uiClose0"), {tab.title});
        } else if (tab.role != MatchRole::none && faceIconRect(index).contains(help->pos())) {
            text = matchRoleText(tab.role);
        }
        // With the tab's rectangle given, the tip disappears when the pointer leaves the tab.
        QToolTip::showText(help->globalPos(), text, this, tabRect(index).toAlignedRect());
        return true;
    }
    return QWidget::event(event);
}

void DocumentTabRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_colors.bar);
    for (int i = 0; i < m_tabs.size(); ++i) {
        const QRectF box = tabRect(i);
        // Tabs scrolled wholly out of view are not painted.
        if (box.right() <= 0 || box.left() >= width()) {
            continue;
        }
        const DocumentTab& tab = m_tabs[i];
        const bool hovered = tab.document.get() == m_hovered;
        // The active colour goes before the hover colour, so the active tab looks the same under
        // the pointer.
        painter.fillRect(box, tab.active ? m_colors.active : hovered ? m_colors.hover : m_colors.inactive);
        painter.fillRect(QRectF(box.left(), 0, box.width(), 1), m_colors.line);
        if (tab.active) {
            painter.fillRect(QRectF(box.left(), kHeight - 2, box.width(), 2), m_colors.accent);
        } else {
            painter.fillRect(QRectF(box.left(), kHeight - 1, box.width(), 1), m_colors.line);
        }
        const QColor ink = tab.active ? m_colors.activeText : m_colors.text;
        qreal x = box.left() + kPadding;
        if (tab.role != MatchRole::none) {
            paintStripIcon(
                painter, faceIconRect(i), tab.role == MatchRole::boy ? StripIcon::boy : StripIcon::girl, ink);
            x += kFaceIcon + kFaceGap;
        }
        paintStripIcon(painter, QRectF(x, (kHeight - kDocumentIcon) / 2.0, kDocumentIcon, kDocumentIcon),
            StripIcon::document, ink);
        x += kDocumentIcon + kIconGap;
        const QRectF close = closeButtonRect(i);
        // The title ends before the close button's place even when no button is shown, so it does
        // not jump on hover.
        const qreal textRight = close.left() - kCloseGap;
        const QFont font = titleFont(tab.active);
        const QFontMetricsF metrics(font);
        // The marker is kept out of the eliding, so a long title cannot hide that the document is
        // unsaved. With 100 pixels of room and a marker of 12, the title is cut to 88 and the
        // marker follows it.
        const QString marker = tab.unsaved ? QStringLiteral(" *") : QString();
        const qreal markerWidth = metrics.horizontalAdvance(marker);
        const QString title
            = metrics.elidedText(tab.title, Qt::ElideRight, std::max<qreal>(0.0, textRight - x - markerWidth));
        painter.setFont(font);
        painter.setPen(ink);
        const QRectF textBox(x, 0, textRight - x, kHeight);
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title + marker);
        if (showsCloseButton(i)) {
            if (hovered && close.contains(m_pointer)) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                QColor shade = ink;
                shade.setAlphaF(0.15);
                painter.setBrush(shade);
                painter.drawRoundedRect(close, 4, 4);
            }
            // Centres the icon of 14 in the button of 18, leaving 2 on each side.
            const qreal inset = (kCloseButton - kCloseIcon) / 2.0;
            paintStripIcon(painter, close.adjusted(inset, inset, -inset, -inset), StripIcon::close, ink);
        }
    }
}

void DocumentTabRow::mousePressEvent(QMouseEvent* event)
{
    const int index = tabAt(event->position());
    if (index < 0) {
        return;
    }
    // A copy of the shared pointer, because a slot may rebuild the row during the signal and
    // replace the list this entry came from.
    const auto document = m_tabs[index].document;
    if (event->button() == Qt::MiddleButton) {
        Q_EMIT closeRequested(document);
    } else if (event->button() == Qt::LeftButton) {
        if (showsCloseButton(index) && closeButtonRect(index).contains(event->position())) {
            // A left press on the close button only notes the document; the close follows on
            // release. Selecting and the middle button's close act at once on the press.
            m_closePressed = document.get();
        } else {
            Q_EMIT selectRequested(document);
        }
    }
}

void DocumentTabRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Taken and cleared in one step, so the release of any button ends the pending close.
    const OpenDocument* pressed = std::exchange(m_closePressed, nullptr);
    if (event->button() != Qt::LeftButton || !pressed) {
        return;
    }
    const int index = tabAt(event->position());
    // The release must be on the same document's button. Moving away before letting go cancels the
    // close.
    if (index >= 0 && m_tabs[index].document.get() == pressed && closeButtonRect(index).contains(event->position())) {
        const auto document = m_tabs[index].document;
        Q_EMIT closeRequested(document);
    }
}

void DocumentTabRow::mouseMoveEvent(QMouseEvent* event)
{
    m_pointer = event->position();
    const int index = tabAt(m_pointer);
    setHovered(index < 0 ? nullptr : m_tabs[index].document.get());
    // Needed although setHovered repaints too: moving onto the close button within one tab changes
    // its shade but not the hovered document.
    update();
}

void DocumentTabRow::leaveEvent(QEvent*)
{
    // A height of -1 lies above the tabs, so no close button keeps its shade.
    m_pointer = QPointF(-1, -1);
    setHovered(nullptr);
}

void DocumentTabRow::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    // A horizontal movement goes before a vertical one. A usual wheel notch of 120 scrolls by 60
    // pixels, and a positive one moves towards the first tab.
    const int step = delta.x() != 0 ? delta.x() : delta.y();
    setScrollOffset(m_offset - step / 2.0);
    event->accept();
}

void DocumentTabRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A wider row has a smaller largest offset, so the clamp comes before the strip is told to
    // look at the overflow.
    setScrollOffset(m_offset);
    Q_EMIT scrollMetricsChanged();
}

// ---- DocumentTabStrip ----------------------------------------------------------------------------

DocumentTabStrip::DocumentTabStrip(OpenDocuments& documents, ThemeColorSource themeColor, QWidget* parent)
    : QWidget(parent)
    , m_documents(documents)
    , m_themeColor(std::move(themeColor))
{
    setObjectName(QStringLiteral("documentTabStrip"));
    // The strip starts collapsed, and the rebuild at the end of the constructor gives it its first
    // height.
    setFixedHeight(0);
    // The background is filled with the palette's window colour, which is what setBarColor
    // changes.
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_row = new DocumentTabRow(this);
    m_listButton = new QToolButton(this);
    m_listButton->setObjectName(QStringLiteral("openDocumentsList"));
    m_listButton->setAutoRaise(true);
    m_listButton->setIconSize(QSize(kButtonIcon, kButtonIcon));
    m_listButton->setFixedSize(DocumentTabRow::kHeight, DocumentTabRow::kHeight);
    // Stays hidden until revealActiveTab finds that the tabs overflow.
    m_listButton->setVisible(false);
    m_newChart = new QToolButton(this);
    m_newChart->setObjectName(QStringLiteral("newChartTab"));
    m_newChart->setAutoRaise(true);
    m_newChart->setIconSize(QSize(kButtonIcon, kButtonIcon));
    m_newChart->setFixedSize(DocumentTabRow::kHeight, DocumentTabRow::kHeight);
    row->addWidget(m_row, 1);
    row->addWidget(m_listButton);
    row->addWidget(m_newChart);

    m_animation = new QPropertyAnimation(m_row, "scrollOffset", this);
    m_animation->setDuration(kRevealMilliseconds);
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    // A spline curve has to end at (1, 1). These control points start fast and slow down towards
    // the target.
    easeOut.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    m_animation->setEasingCurve(easeOut);
    m_heightAnimation = new QPropertyAnimation(this, "barHeight", this);
    m_heightAnimation->setDuration(kBarMilliseconds);
    m_heightAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_heightAnimation, &QPropertyAnimation::finished, this, [this] {
        // The signal also ends the growing animation, so only a collapse to zero hides the strip.
        if (m_targetHeight == 0) {
            setVisible(false);
        }
    });
    m_colorAnimation = new QPropertyAnimation(this, "barColor", this);
    m_colorAnimation->setDuration(kBarMilliseconds);
    m_colorAnimation->setEasingCurve(QEasingCurve::InOutQuad);

    connect(m_row, &DocumentTabRow::selectRequested, this,
        [this](const std::shared_ptr<OpenDocument>& document) { m_documents.activateDocument(document); });
    connect(m_row, &DocumentTabRow::closeRequested, this, &DocumentTabStrip::closeTab);
    // After a resize the active tab is brought back into view, even if the user had scrolled away
    // from it.
    connect(m_row, &DocumentTabRow::scrollMetricsChanged, this, [this] { revealAfterFrame(true); });
    connect(m_listButton, &QToolButton::clicked, this, [this] {
        QMenu* menu = documentsMenu();
        menu->exec(m_listButton->mapToGlobal(QPoint(0, m_listButton->height())));
    });
    connect(m_newChart, &QToolButton::clicked, this, [this] { m_documents.newChartDocument(); });

    connect(&m_documents.activeChart(), &ObservableBase::changed, this, &DocumentTabStrip::rebuild);
    connect(&m_documents.documentsRevision(), &ObservableBase::changed, this, &DocumentTabStrip::rebuild);
    connect(&viewRefreshToggle(), &ObservableBase::changed, this, &DocumentTabStrip::rebuild);
    connect(&matchmakingPair(), &ObservableBase::changed, this, &DocumentTabStrip::rebuild);
    rebuild();
}

// Reads the whole state afresh whichever source changed, so it can be called at any time and
// repeated without harm to a running animation whose target is unchanged.
void DocumentTabStrip::rebuild()
{
    const DocumentTabStripColors colors = documentTabColors(m_themeColor);
    QPalette palette = this->palette();
    palette.setColor(QPalette::ButtonText, colors.text);
    setOwnPalette(palette);
    m_row->setColors(colors);
    m_listButton->setIcon(stripIcon(StripIcon::doubleArrow, colors.text));
    m_listButton->setToolTip(translate(QStringLiteral("uiSelectAnOpenDocument")));
    m_newChart->setIcon(stripIcon(StripIcon::add, colors.text));
    m_newChart->setToolTip(translate(QStringLiteral("uiNewChart")));

    QList<DocumentTab> tabs = documentTabs(m_documents, matchmakingPair().value());
    animateBar(tabs.isEmpty() ? 0 : DocumentTabRow::kHeight, colors.bar);
    const auto& active = m_documents.activeChart().value();
    // Built from the row's width, the active document and the tabs. Only a change in it scrolls to
    // the active tab; otherwise a rebuild for a new theme would undo the user's own scrolling.
    const QString signature = tabLayoutSignature(m_row->width(), active ? active->id : QString(), tabs);
    const bool changed = signature != m_signature;
    m_signature = signature;
    // The list is moved away here, so the height and the signature must be worked out before.
    m_row->setTabs(std::move(tabs));
    revealAfterFrame(changed);
}

void DocumentTabStrip::setBarHeight(int height)
{
    // Remembers the height reached so far, from which a reversed animation continues.
    m_barHeight = height;
    setFixedHeight(height);
}

void DocumentTabStrip::setBarColor(const QColor& color)
{
    m_barColor = color;
    // Starts from the present palette, which keeps the button text colour set by rebuild.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setOwnPalette(palette);
}

void DocumentTabStrip::setOwnPalette(const QPalette& palette)
{
    // setPalette delivers a palette change to changeEvent while it runs. Without the flag, rebuild
    // would be entered again from inside itself, and again on each step of the colour animation.
    m_settingPalette = true;
    setPalette(palette);
    m_settingPalette = false;
}

void DocumentTabStrip::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new application theme arrives as a palette change; the strip's colours come from the theme.
    if (event->type() == QEvent::PaletteChange && !m_settingPalette) {
        rebuild();
    }
}

// Eases the bar towards a height and a colour, each with its own target. A target equal to the
// last one is left alone, so frequent rebuilds do not restart an animation under way.
void DocumentTabStrip::animateBar(int height, const QColor& color)
{
    // The first state is taken at once: there is nothing on the screen yet to ease from.
    const bool first = m_targetHeight < 0;
    const auto ease = [](QPropertyAnimation* animation, const QVariant& from, const QVariant& to) {
        // Stopped before the new values go in. The start value is the one now on the screen, so a
        // change of direction does not jump.
        animation->stop();
        animation->setStartValue(from);
        animation->setEndValue(to);
        animation->start();
    };
    if (height != m_targetHeight) {
        m_targetHeight = height;
        if (first) {
            setBarHeight(height);
            setVisible(height > 0);
        } else {
            // Shown before it grows; when collapsing it stays visible until the finished handler
            // hides it.
            setVisible(true);
            ease(m_heightAnimation, m_barHeight, height);
        }
    }
    if (color != m_targetColor) {
        m_targetColor = color;
        if (first || !m_barColor.isValid()) {
            m_colorAnimation->stop();
            setBarColor(color);
        } else {
            ease(m_colorAnimation, m_barColor, color);
        }
    }
}

void DocumentTabStrip::revealAfterFrame(bool scroll)
{
    // Waits for the event loop, so that the tabs set in this turn are in place when measured. With
    // the strip as context, the call is dropped if the strip is gone by then.
    QTimer::singleShot(0, this, [this, scroll] { revealActiveTab(scroll); });
}

void DocumentTabStrip::revealActiveTab(bool scroll)
{
    // While the strip is not on the screen, neither the button nor the offset is touched.
    if (!isVisible()) {
        return;
    }
    const bool overflow = m_row->maxScrollOffset() > 0.0;
    // Showing or hiding the button changes the row's width, and the resize leads back here. Acting
    // only on a change lets that loop end.
    if (overflow != m_overflow) {
        m_overflow = overflow;
        m_listButton->setVisible(overflow);
    }
    if (!scroll) {
        return;
    }
    const auto& tabs = m_row->tabs();
    const auto active = std::find_if(tabs.cbegin(), tabs.cend(), [](const DocumentTab& t) { return t.active; });
    if (active == tabs.cend()) {
        return;
    }
    const int index = static_cast<int>(active - tabs.cbegin());
    const qreal offset = m_row->scrollOffset();
    const QRectF tab = m_row->tabRect(index);
    const qreal target
        = revealTabOffset(offset, tab.left() + offset, tab.width(), m_row->width(), m_row->maxScrollOffset());
    if (!revealNeedsScroll(offset, target)) {
        return;
    }
    // A reveal still running is replaced by one that starts from the offset it had reached.
    m_animation->stop();
    m_animation->setStartValue(offset);
    m_animation->setEndValue(target);
    m_animation->start();
}

// Builds a fresh menu from the row's present tabs on each call. The strip owns it, and it lives
// until the next call or the end of the strip.
QMenu* DocumentTabStrip::documentsMenu()
{
    if (m_menu) {
        // Deleted later rather than at once, since the old menu may still be handling an event.
        m_menu->deleteLater();
    }
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("openDocumentsMenu"));
    m_menu->setStyleSheet(
        QStringLiteral("QMenu::item { min-height: %1px; padding: 0 24px 0 32px; }").arg(kMenuEntryHeight));
    for (const DocumentTab& tab : m_row->tabs()) {
        QAction* entry = m_menu->addAction(tabTitleWithMarker(tab));
        entry->setCheckable(true);
        entry->setChecked(tab.active);
        const auto document = tab.document;
        connect(entry, &QAction::triggered, this, [this, document] {
            // The captured pointer keeps the document alive but not open. It may have been closed
            // since the menu was built, so the entry then does nothing.
            if (m_documents.openDocuments().contains(document)) {
                m_documents.activateDocument(document);
            }
        });
    }
    return m_menu;
}

// Both ways of closing a tab with the mouse, the middle button and the close button, end here.
void DocumentTabStrip::closeTab(const std::shared_ptr<OpenDocument>& document)
{
    m_closer.closeTabOnce(document, [this, document] {
        try {
            m_documents.closeDocument(document);
        } catch (const std::exception&) {
            // The save prompt reports its own failures; the tab stays open.
        }
    });
}

// Puts a new strip into the given widget, which must not have a layout yet, as Qt does not replace
// an existing one. The widget owns the strip, and the caller gets a plain pointer.
DocumentTabStrip* placeDocumentTabStrip(QWidget* place, OpenDocuments& documents, ThemeColorSource themeColor)
{
    auto* column = new QHBoxLayout(place);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* strip = new DocumentTabStrip(documents, std::move(themeColor), place);
    column->addWidget(strip);
    return strip;
}

} // namespace kelvora
