#pragma once

#include <QList>
#include <QScrollArea>

#include "objects/object_kinds.h"
#include "objects/text/design_object_cards.h"

class QVBoxLayout;

namespace kelvora {

// The card list of a page's objects in a vertical scroll: one card per object, stretched to the
// width, the title line in bold above the content. Objects with their own view draw it at the
// list's scale in a horizontal scroll of their own. Built anew for a new width, a new scale, and
// when the current chart analysis changes.
class DesignObjectCards : public QScrollArea {
    Q_OBJECT
public:
    DesignObjectCards(const ObjectKindRegistry& registry, ObjectBuildContext context, QList<DesignObject> objects,
        double scale = 1.0, QWidget* parent = nullptr);

    double scale() const { return m_scale; }
    void setScale(double scale); // held to 1 … 4
    void setObjects(QList<DesignObject> objects);
    const QList<DesignObjectCard>& cards() const { return m_cards; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();

    const ObjectKindRegistry& m_registry;
    ObjectBuildContext m_context;
    QList<DesignObject> m_objects;
    QList<DesignObjectCard> m_cards;
    double m_scale = 1.0;
    int m_builtWidth = -1;
    QWidget* m_column = nullptr;
};

} // namespace kelvora
