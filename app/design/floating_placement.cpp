/*
 * Works out where the floating cards go from sizes and positions the caller passes in. The
 * placement functions are plain arithmetic and keep nothing between calls; they hold cards 8 from
 * the edges, and where a card is too large for that, the left and top margins win. PaletteFollow
 * is the one part with state: it remembers the followed object from one update to the next.
 */
#include "design/floating_placement.h"

#include <algorithm>
#include <cmath>

namespace kelvora {

namespace {

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one ending
// at x = 100 and one starting there may stand side by side.
bool overlaps(const QRectF& a, const QRectF& b)
{
    return a.right() > b.left() && a.left() < b.right() && a.bottom() > b.top() && a.top() < b.bottom();
}

double clampTo(double value, double low, double high)
{
    // std::clamp is undefined when low exceeds high, which happens when a card is wider than its
    // overlay. Raising high to low makes the low bound win: clampTo(50, 8, -20) gives 8.
    return std::clamp(value, low, std::max(low, high));
}

} // namespace

bool isPanelObjectType(const QString& typeName)
{
    static const QStringList types = {QStringLiteral("TextWidget"), QStringLiteral("ImageWidget"),
        QStringLiteral("KPObjectWidget"), QStringLiteral("NadiWidget"), QStringLiteral("MiscObjectsWidget"),
        QStringLiteral("VedicObjectWidget"), QStringLiteral("JamakolWidget"), QStringLiteral("NumerologyWidget"),
        QStringLiteral("VarshaphalaObjectWidget"), QStringLiteral("DasaObjectWidget"),
        QStringLiteral("CuspalLinksObjectWidget"), QStringLiteral("NatalStringWidget"),
        QStringLiteral("TransitStringWidget"), QStringLiteral("VarshaphalaStringWidget")};
    return types.contains(typeName);
}

int panelWidthForType(const QString& typeName)
{
    if (typeName == QLatin1String("TextWidget")) {
        return 1116;
    }
    if (typeName == QLatin1String("ImageWidget")) {
        return 1010;
    }
    if (typeName == QLatin1String("NatalStringWidget") || typeName == QLatin1String("TransitStringWidget")
        || typeName == QLatin1String("VarshaphalaStringWidget")) {
        return 900;
    }
    if (typeName == QLatin1String("MiscObjectsWidget") || typeName == QLatin1String("NadiWidget")
        || typeName == QLatin1String("KPObjectWidget") || typeName == QLatin1String("CuspalLinksObjectWidget")
        || typeName == QLatin1String("NumerologyWidget")) {
        return 760;
    }
    return 580;
}

int panelHeightForType(const QString& typeName, double width)
{
    if (typeName != QLatin1String("TextWidget")) {
        return 108;
    }
    // The text panel's controls, in order: charting style, text, font, size, alignment, colours.
    static constexpr int kControlWidths[] = {170, 180, 170, 90, 170, 120, 120};
    // 180 is the widest control, so each control fits on a line of its own however narrow the
    // panel is.
    const double available = std::max(width - 24, 180.0);
    int lines = 1;
    double used = 0;
    for (const int w : kControlWidths) {
        // Controls on a line are 12 apart. At the full text width of 1116, 1092 is available and
        // the seven controls need exactly 1092, so they stay on one line and the height is 108. At
        // width 600 the fourth control would reach 646 of 576 and starts a second line, giving
        // 176.
        if (used > 0 && used + 12 + w > available) {
            ++lines;
            used = 0;
        }
        used += w + (used > 0 ? 12 : 0);
    }
    return 108 + 68 * (lines - 1);
}

QString panelSelectionKey(QStringList ids)
{
    // Sorting the by-value copy makes the key independent of the order of selection: b, a and a, b
    // both give "a|b".
    ids.sort();
    return ids.join(QLatin1Char('|'));
}

QRectF placeFloatingPanel(const PanelPlacementInput& input)
{
    const double overlayWidth = input.overlay.width();
    const double overlayHeight = input.overlay.height();
    const QPointF top = input.selectionTopLeft;
    const QPointF bottom = input.selectionBottomLeft;
    // The width is settled first because the height of a text panel depends on it.
    double width = std::min<double>(panelWidthForType(input.primaryType), std::max(1.0, overlayWidth - 16));
    const double height = panelHeightForType(input.primaryType, width);

    const double above = top.y() - height - 8;
    // Room above means the panel plus an 8 gap and an 8 margin: with height 108 the selection must
    // start at y = 124 or lower down, else the panel goes below it.
    const double y0 = top.y() >= height + 16 ? above : bottom.y() + 8;
    double x = clampTo(top.x() + input.offset.x(), 8, overlayWidth - width - 8);
    // The drag is added before clamping, so a dragged panel cannot be pushed past the margins
    // while it fits the overlay.
    double y = clampTo(y0 + input.offset.y(), 8, overlayHeight - height - 8);

    if (input.palette && input.offset.isNull()) {
        const QRectF palette = *input.palette;
        if (overlaps(QRectF(x, y, width, height), palette)) {
            bool placed = false;
            // The candidates keep x and are tried in order of preference: below the selection,
            // above it, below the palette, above the palette. They are not clamped, so each must
            // fit with its margins as it stands.
            for (const double candidate : {bottom.y() + 8, above, palette.bottom() + 8, palette.top() - height - 8}) {
                if (candidate >= 8 && candidate + height <= overlayHeight - 8
                    && !overlaps(QRectF(x, candidate, width, height), palette)) {
                    y = candidate;
                    placed = true;
                    break;
                }
            }
            if (!placed) {
                // With no free height, the panel moves beside the palette and narrows, if at least
                // 240 remains there. A palette starting at x = 300 leaves 284, so the panel spans
                // 8 to 292. The left side is tried first; with neither side wide enough the
                // rectangle stays as it was.
                if (palette.left() - 16 >= 240) {
                    x = 8;
                    width = std::min(width, palette.left() - 16);
                } else if (overlayWidth - palette.right() - 16 >= 240) {
                    x = palette.right() + 8;
                    width = std::min(width, overlayWidth - palette.right() - 16);
                }
            }
        }
    }
    return QRectF(x, y, width, height);
}

double choiceListWantedHeight(int choiceCount)
{
    // Six choices want 352; from seven on the height stays at 360.
    return std::min(choiceCount * 48.0 + 64.0, 360.0);
}

ChoiceListPlacement placeChoiceList(const QRectF& panel, double fieldLeft, QSizeF overlay, int choiceCount)
{
    // The 12 is the gap of 4 to the panel plus the margin of 8 at the overlay's edge.
    const double spaceBelow = std::max(overlay.height() - panel.bottom() - 12, 0.0);
    const double spaceAbove = std::max(panel.top() - 12, 0.0);
    const double wanted = choiceListWantedHeight(choiceCount);
    ChoiceListPlacement placement;
    // On equal space the list goes below. With 88 below, 288 above and 352 wanted it goes above,
    // cut to 288.
    placement.below = spaceBelow >= wanted || spaceBelow >= spaceAbove;
    const double height = std::min(wanted, placement.below ? spaceBelow : spaceAbove);
    const double width = std::min(overlay.width() - 16, 320.0);
    const double left = clampTo(fieldLeft, 8, overlay.width() - width - 8);
    const double top = placement.below ? panel.bottom() + 4 : panel.top() - height - 4;
    placement.rect = QRectF(left, top, width, height);
    return placement;
}

QSizeF paletteCardSize(double titleWidth, double widestKindLabel, int commandCount, int kindCount, QSizeF area)
{
    const double width = std::max(titleWidth + 80, kindCount > 0 ? widestKindLabel + 66 : 0.0) + 44;
    const double height = std::max((commandCount + 3) * 36.0 + 8, kindCount * 44.0 + 60);
    return {std::min(width, std::max(area.width() - 16, 1.0)), std::min(height, std::max(area.height() - 16, 1.0))};
}

QPointF placePalette(QSizeF size, QPointF position, const std::optional<QRectF>& avoid, QSizeF area)
{
    const double w = size.width();
    const double h = size.height();
    // The floor of 8 keeps the bounds in order for std::clamp when the card is larger than the
    // area.
    const double maxX = std::max(area.width() - w - 8, 8.0);
    const double maxY = std::max(area.height() - h - 8, 8.0);
    const double x = std::clamp(position.x(), 8.0, maxX);
    const double y = std::clamp(position.y(), 8.0, maxY);
    if (!avoid) {
        return {x, y};
    }
    const QRectF& a = *avoid;
    if (x + w <= a.left() || a.right() <= x || y + h <= a.top() || a.bottom() <= y) {
        return {x, y};
    }
    // The sides are tried before above and below, and left before right, each only where the card
    // needs no clamping.
    const double left = a.left() - w - 8;
    if (left >= 8 && left <= maxX) {
        return {left, y};
    }
    const double right = a.right() + 8;
    if (right >= 8 && right <= maxX) {
        return {right, y};
    }
    const double above = a.top() - h - 8;
    const double below = a.bottom() + 8;
    const bool aboveFits = above >= 8 && above <= maxY;
    const bool belowFits = below >= 8 && below <= maxY;
    if (aboveFits && belowFits) {
        return {x, std::abs(above - y) <= std::abs(below - y) ? above : below};
    }
    if (aboveFits || belowFits) {
        return {x, aboveFits ? above : below};
    }
    // No place clear of `avoid` fits, so both side positions are pulled into the area and the one
    // nearer to x is taken.
    const double clampedLeft = std::clamp(left, 8.0, maxX);
    const double clampedRight = std::clamp(right, 8.0, maxX);
    return {std::abs(x - clampedLeft) <= std::abs(x - clampedRight) ? clampedLeft : clampedRight, y};
}

void PaletteFollow::update(const void* controllerId, const QList<DesignObject>& selection)
{
    // The pointer is only compared, never dereferenced.
    if (controllerId != m_lastController) {
        m_rememberedId.reset();
        m_follow = false;
        m_lastController = controllerId;
    }
    // This must come before the single-object test: going from A straight to B then forgets A and
    // follows B in the same call. Going from A to A and B keeps A remembered, so returning to A
    // alone does not set the flag again.
    if (m_rememberedId && std::none_of(selection.begin(), selection.end(), [this](const DesignObject& object) {
            return object.id == *m_rememberedId;
        })) {
        m_rememberedId.reset();
        m_follow = false;
    }
    if (selection.size() == 1 && !m_rememberedId) {
        m_rememberedId = selection.first().id;
        m_follow = true;
    }
    if (selection.size() != 1) {
        m_follow = false;
    }
}

} // namespace kelvora
