#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QColor>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "drawing/layout_node.h"
#include "drawing/text_fit.h"
#include "vedic/chakra_model.h"

class QPainter;

namespace kelvora {

// One text of the wheel: its box on the canvas (centre, width and height; not rotated), the body
// it names, its rotation and its size as a factor of the base size.
struct WheelTextItem {
    QString text;
    QRectF box;
    std::optional<int> bodyIndex;
    double rotation = 0;
    double scale = 1;
};

// A tap target of the last paint: a label's box and the body it names.
struct WheelHitTarget {
    QRectF rect;
    int bodyIndex = 0;
};

// The number of corners `drawRoundPolygon` gives a circle: ceil(2 r), 24 to 1440.
int roundPolygonCorners(double radius);
// A circle drawn as a closed polygon, its first corner at angle 0.
void drawRoundPolygon(QPainter& painter, QPointF centre, double radius, const QPen& pen);

// Draws the ashtakavarga wheel (twelve sign sectors from the ascendant's sign with their house
// numbers, signs, bodies, bindus and kakshya dots) or the Sudarshan chakra (three rings from the
// ascendant's, the Moon's and the Sun's signs). Rebuilt with its host and always repainted;
// records where it drew each body label so that a tap can open that body.
class AshtakavargaGridPainter : public PainterParticipant, public TextFitParticipant {
public:
    struct Inputs {
        AshtakavargaChartData data;
        bool showAshtakavarga = true; // false: the Sudarshan chakra
        QColor textColour = Qt::black;
        QColor lineColour = Qt::black;
        std::vector<QColor> bodyColours; // 14, by body index
        QStringList bodyLabels; // 14 translated abbreviations, 13 the ascendant
        QStringList signLabels; // 12 translated abbreviations
        bool interactive = false; // names its body labels as tap regions
    };
    explicit AshtakavargaGridPainter(Inputs inputs);

    void paint(QPainter& painter, QSizeF size) const override;
    // The body labels as "open:" regions when interactive; the ascendant opens the first cusp.
    std::vector<std::pair<QString, QRectF>> hitRegions(QSizeF size) const override;

    std::vector<WheelTextItem> wheelTextItems(QSizeF size) const;
    std::vector<WheelTextItem> signBodyItems(
        int sign, double radiusFraction, double angle, double cellSize, QSizeF size) const;
    double fitWheelText(const WheelTextItem& item, double fontSize) const;
    TextStyle wheelTextStyle(const WheelTextItem& item, double fontSize) const;

    // The label boxes of the last paint, in drawing order.
    const std::vector<WheelHitTarget>& hitTargets() const { return m_hitTargets; }
    // The body of the first target holding the point (left and top inclusive); none between them.
    std::optional<int> bodyAt(QPointF point) const;

    bool needsRepaint(const AshtakavargaGridPainter&) const { return true; }

    void attachFitState(std::shared_ptr<TextFitState> state) override;
    double maxFitFontSize(QSizeF size) const override;
    QString fitContentKey() const override;

    const Inputs& inputs() const { return m_inputs; }

private:
    Inputs m_inputs;
    std::shared_ptr<TextFitState> m_fitState;
    mutable std::vector<WheelHitTarget> m_hitTargets;
};

// The text form of the chart data the fit content key is made of.
QString ashtakavargaDataKey(const AshtakavargaChartData& data);

} // namespace kelvora
