#pragma once

#include <optional>

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "design/page_layout.h"

// Where the floating editor cards stand over the design canvas: the property panel beside the
// selection and the object palette out of its way. All coordinates are those of the overlay (or
// the palette's area) the card floats in.

namespace kelvora {

// ------------------------------------------------------------------------------------------------
// Property panel.

// True for the fourteen stored type names of the design object kinds.
bool isPanelObjectType(const QString& typeName);
int panelWidthForType(const QString& typeName);
// 108, and for text objects 68 more for every further line its seven controls wrap into.
int panelHeightForType(const QString& typeName, double width);
// The ids sorted and joined by "|": a new key gives a new panel at its default place.
QString panelSelectionKey(QStringList ids);

struct PanelPlacementInput {
    QString primaryType;
    QPointF selectionTopLeft; // T
    QPointF selectionBottomLeft; // L
    QSizeF overlay; // W, H
    QPointF offset; // the user's drag of the panel; (0, 0) until dragged
    std::optional<QRectF> palette; // the palette card, when it has published its place
};
// The panel's rectangle: above the selection when there is room, else below it; kept in the
// overlay; moved off the palette while the user has not dragged it.
QRectF placeFloatingPanel(const PanelPlacementInput& input);

// ------------------------------------------------------------------------------------------------
// Choice list of the panel's choice fields.

// min(n × 48 + 64, 360).
double choiceListWantedHeight(int choiceCount);
struct ChoiceListPlacement {
    bool below = true;
    QRectF rect;
};
// Below the panel when the wanted height fits there or there is more room below than above.
ChoiceListPlacement placeChoiceList(const QRectF& panel, double fieldLeft, QSizeF overlay, int choiceCount);

// ------------------------------------------------------------------------------------------------
// Object palette.

// The card's size for the measured title and widest kind label, the editor commands and the kinds.
QSizeF paletteCardSize(double titleWidth, double widestKindLabel, int commandCount, int kindCount, QSizeF area);
// The card's place at `position` kept in the area (margins 8), moved beside, above or below
// `avoid` when it covers it.
QPointF placePalette(QSizeF size, QPointF position, const std::optional<QRectF>& avoid, QSizeF area);

// Whether the palette should move out of the way of the selection at its next build: once when a
// single object becomes selected, again only when a different single object is.
class PaletteFollow {
public:
    // `controllerId` tells controllers apart; a new one forgets what was followed.
    void update(const void* controllerId, const QList<DesignObject>& selection);
    bool followSelection() const { return m_follow; }
    // Called once the card has been placed against the selection.
    void followed() { m_follow = false; }

private:
    std::optional<QString> m_rememberedId;
    bool m_follow = false;
    const void* m_lastController = nullptr;
};

} // namespace kelvora
