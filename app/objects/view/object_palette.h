#pragma once

#include <functional>
#include <optional>

#include <QFrame>
#include <QPointer>

#include "design/design_document_controller.h"
#include "design/floating_placement.h"
#include "objects/object_kinds.h"

class QMimeData;
class QToolButton;

namespace kelvora {

// The floating card over the design canvas: the editor toolbar (undo, redo, paste and the
// selection commands, posted to the controller for the canvas to run) and the registered object
// kinds, dragged from here onto the page, under the switch that shows the page's objects as a
// list of cards instead. It lives inside its area (the parent widget), moves out of the way of a
// newly selected object it covers, is dragged by its header, and publishes its rectangle in
// window coordinates so that the property panel stays off it.
class ObjectPalette : public QFrame {
    Q_OBJECT
public:
    ObjectPalette(DesignDocumentController& controller, const ObjectKindRegistry& registry, QWidget* area);

    QPointF position() const { return m_position; }
    void setPosition(QPointF position);
    // Places the card for the controller's selection and the area's size.
    void rebuild();
    // Undo, Redo, Paste and the 17 commands, in the toolbar's order.
    QList<QToolButton*> toolbarButtons() const { return m_toolbar; }
    // The drag payload of a kind's entry: a new object of the kind with a free id.
    QMimeData* dragDataFor(const QString& typeName) const;
    // The switch between the page and the card list of its objects.
    QToolButton* cardsButton() const { return m_cards; }

Q_SIGNALS:
    void cardsShownChanged(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void build();
    void refreshToolbar();
    void publishRectangle();
    QSizeF cardSize() const;

    DesignDocumentController& m_controller;
    const ObjectKindRegistry& m_registry;
    QPointer<QWidget> m_area;
    QPointF m_position {20, 20};
    PaletteFollow m_follow;
    QList<QToolButton*> m_toolbar;
    QWidget* m_header = nullptr;
    QToolButton* m_cards = nullptr;
    std::optional<QPoint> m_dragFrom;
    bool m_publishScheduled = false;
};

// Keeps a design editor screen from closing by a plain close request: a refused close runs the
// leave procedure, and when that allows leaving the screen is closed for real.
class EditorExitGuard : public QObject {
    Q_OBJECT
public:
    EditorExitGuard(QWidget* screen, std::function<bool()> leave);
    bool mayClose() const { return m_mayClose; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_screen;
    std::function<bool()> m_leave;
    bool m_mayClose = false;
};

} // namespace kelvora
