/*
 * Shows the cuspal levels as rows that are reordered by dragging their handles. A press on a
 * handle reaches eventFilter(), which starts a drag carrying the row's index; the drop turns the
 * pointer's height into an insert position, and dropRow() computes the new order, rebuilds the
 * rows and reports it. The order list is the only lasting state: rows and their stored indexes are
 * made anew from it after each drop, so they agree with it.
 */
#include "tools_ui/view/cuspal_order_list.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "common/view/material_icon.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

const QString kRowMime = QStringLiteral("application/x-kelvora-cuspal-row");
constexpr int kHandleSize = 24;

} // namespace

// `position` is a gap between rows, from 0 to size() inclusive. Moving 0 to gap 3 in {0, 1, 2, 3}
// inserts at 2 and gives {1, 2, 0, 3}. The gaps just above and just below the row leave the order
// unchanged, as do indexes out of range.
QList<int> movedCuspalOrder(QList<int> order, int from, int position)
{
    if (from < 0 || from >= order.size() || position < 0 || position > order.size()) {
        return order;
    }
    // The position counts the row itself: below it, one place less once it is out.
    if (from < position) {
        --position;
    }
    const int level = order.takeAt(from);
    order.insert(position, level);
    return order;
}

// A level in the order is an index into this list, so changing the sequence here changes what a
// given order means.
const QStringList& CuspalOrderList::levelKeys()
{
    static const QStringList keys = {
        QStringLiteral("starLord"), QStringLiteral("subLord"), QStringLiteral("sSubLord"), QStringLiteral("posited")};
    return keys;
}

CuspalOrderList::CuspalOrderList(QList<int> order, std::function<void(const QList<int>&)> onChanged, QWidget* parent)
    : QWidget(parent)
    , m_order(std::move(order))
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("cuspalOrderList"));
    setAcceptDrops(true);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    build();
}

void CuspalOrderList::build()
{
    for (QWidget* row : std::as_const(m_rows)) {
        // The row is hidden and detached first, which takes it out of the layout before the new
        // rows are added. It is not deleted outright, since a drop can arrive while the press on
        // its own handle is still being handled.
        row->hide();
        row->setParent(nullptr);
        row->deleteLater();
    }
    m_rows.clear();
    const QColor text = palette().color(QPalette::WindowText);
    // Only the weight is the row's own: family and size follow the list's font.
    QFont font;
    font.setWeight(QFont::Medium);
    for (int i = 0; i < m_order.size(); ++i) {
        const int level = m_order.at(i);
        auto* row = new QFrame(this);
        row->setObjectName(QStringLiteral("cuspal-row-%1").arg(level));
        auto* column = new QVBoxLayout(row);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* line = new QHBoxLayout;
        line->setContentsMargins(8, 8, 8, 8);
        // value() gives an empty key for a level outside the list, where at() would assert.
        auto* label = new QLabel(translate(levelKeys().value(level)), row);
        label->setFont(font);
        line->addWidget(label, 1);
        auto* handle = new QLabel(row);
        handle->setObjectName(QStringLiteral("cuspal-handle"));
        handle->setPixmap(materialIcon(QStringLiteral("drag_handle"), text, kHandleSize).pixmap(kHandleSize));
        handle->setCursor(Qt::OpenHandCursor);
        // This is the place in the order, not the level; movedCuspalOrder() later takes it as
        // `from`.
        handle->setProperty("cuspalRow", i);
        handle->installEventFilter(this);
        line->addWidget(handle);
        column->addLayout(line);
        auto* rule = new QFrame(row);
        rule->setFrameShape(QFrame::HLine);
        rule->setFixedHeight(1);
        rule->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(palette().color(QPalette::Mid).name()));
        column->addWidget(rule);
        m_column->addWidget(row);
        m_rows << row;
    }
}

bool CuspalOrderList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QVariant row = watched->property("cuspalRow");
        if (press->button() == Qt::LeftButton && row.isValid()) {
            startDrag(row.toInt());
            // The press is consumed, so the label does not handle it after the drag has ended.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CuspalOrderList::startDrag(int row)
{
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(kRowMime, QByteArray::number(row));
    drag->setMimeData(mime);
    drag->setPixmap(m_rows.at(row)->grab());
    // exec() returns only when the drag is over, so a drop on this list runs dropRow() within this
    // call. The mime data belongs to the drag, which Qt deletes itself.
    drag->exec(Qt::MoveAction);
}

int CuspalOrderList::positionAt(int y) const
{
    // Counts the rows whose middle lies above y, giving 0 above the first middle and the row count
    // below the last. With four rows 40 high, y = 70 is past two middles and gives 2.
    int position = 0;
    for (const QWidget* row : m_rows) {
        if (row->geometry().center().y() < y) {
            ++position;
        }
    }
    return position;
}

void CuspalOrderList::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends the moves and the drop only to a widget that accepted the enter, so drags of
    // another format end here.
    if (event->mimeData()->hasFormat(kRowMime)) {
        event->acceptProposedAction();
    }
}

void CuspalOrderList::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(kRowMime)) {
        event->acceptProposedAction();
    }
}

void CuspalOrderList::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(kRowMime)) {
        return;
    }
    bool ok = false;
    const int from = event->mimeData()->data(kRowMime).toInt(&ok);
    // Data that is not a number is dropped before the event is accepted; a number out of range is
    // caught by movedCuspalOrder().
    if (!ok) {
        return;
    }
    event->acceptProposedAction();
    dropRow(from, positionAt(event->position().toPoint().y()));
}

void CuspalOrderList::dropRow(int from, int position)
{
    m_order = movedCuspalOrder(m_order, from, position);
    build();
    // The callback comes last, when the order and the rows already agree. It is also called when
    // the drop left the order as it was.
    if (m_onChanged) {
        m_onChanged(m_order);
    }
}

} // namespace kelvora
