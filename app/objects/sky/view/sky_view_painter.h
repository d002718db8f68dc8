#pragma once

#include <map>
#include <optional>
#include <vector>

#include <QColor>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include "drawing/layout_node.h"
#include "objects/misc_object.h"

class QPainter;

namespace kelvora {

// Draws the bodies of a chart as they stand in the sky above its place (the horizon view) or
// around a zodiac wheel with its nakshatras and cusps (the zodiac view). Rebuilt for every change
// of the view, so it always repaints. Each paint records where it drew every body and label.
class SkyViewPainter : public PainterParticipant {
public:
    explicit SkyViewPainter(SkyPainterInputs inputs);

    void paint(QPainter& painter, QSizeF size) const override;
    // The last paint's body rects, named by the body's full-name key.
    std::vector<std::pair<QString, QRectF>> hitRegions(QSizeF size) const override;

    // Where the last paint drew each body with its label, and the label rects it placed.
    const std::map<int, QRectF>& bodyHitRects() const { return m_bodyHitRects; }
    const std::vector<QRectF>& placedLabels() const { return m_placedLabels; }

    void drawSkyBody(QPainter& painter, const ChartPoint& body, QPointF position, QSizeF size, double diameter,
        bool belowHorizon = false) const;
    void drawCentredLabel(QPainter& painter, const QString& text, QPointF centre, double fontSize,
        std::optional<QColor> colour = std::nullopt, double maxWidth = -1) const;
    static void drawSkyCircle(QPainter& painter, QPointF centre, double radius, const QPen& pen);

private:
    void paintHorizon(QPainter& painter, double width, double height) const;
    void paintZodiac(QPainter& painter, double width, double height) const;
    void drawSkyLine(
        QPainter& painter, const std::vector<SkyDirection>& points, double width, double height, const QPen& pen) const;
    QColor bodyColour(int index) const;
    QString tr(const QString& key) const;
    QRectF labelRect(const QString& text, QPointF centre, double fontSize) const;

    SkyPainterInputs m_in;
    mutable std::map<int, QRectF> m_bodyHitRects;
    mutable std::vector<QRectF> m_placedLabels;
};

// The factory the planetarium objects draw with.
SkyPainterFactory skyViewPainterFactory();

} // namespace kelvora
