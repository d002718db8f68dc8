#pragma once

#include <functional>

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace kelvora {

// The order after the row at `from` was dropped at `position`, a position counted before the row
// was taken out (0 to the row count). Positions out of range leave the order as it is.
QList<int> movedCuspalOrder(QList<int> order, int from, int position);

// The four levels of KP cuspal significators (0 star lord, 1 sub lord, 2 sub-sub lord, 3 posited)
// in the order the cuspal links list them. Rows are dragged by their handles; after every drop
// the whole order is reported, moved or not.
class CuspalOrderList : public QWidget {
    Q_OBJECT
public:
    static const QStringList& levelKeys();

    CuspalOrderList(QList<int> order, std::function<void(const QList<int>&)> onChanged, QWidget* parent = nullptr);

    const QList<int>& order() const { return m_order; }
    // The row of each level, top first (named "cuspal-row-<level>").
    QList<QWidget*> rows() const { return m_rows; }
    // The drop of row `from` at `position`, as a drag ends.
    void dropRow(int from, int position);
    // The position a drop at `y` (in this widget) lands on: the rows whose middle lies above it.
    int positionAt(int y) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void build();
    void startDrag(int row);

    QList<int> m_order;
    std::function<void(const QList<int>&)> m_onChanged;
    QVBoxLayout* m_column = nullptr;
    QList<QWidget*> m_rows;
};

} // namespace kelvora
