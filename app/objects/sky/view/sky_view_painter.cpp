/*
 * Paints either a perspective view of the sky above a place or a flat zodiac wheel, as the inputs
 * choose. Both paths draw their background and scales first and then pass the bodies one by one to
 * a shared routine that draws disc, marker and label. That routine also fills two records, the
 * rects of the labels placed so far and the hit rect of each body. Labels drawn later dodge the
 * first record, so drawing order decides who keeps the preferred spot. The records are cleared at
 * the start of a paint and stay readable until the next one.
 */
#include "objects/sky/view/sky_view_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include "astro/astro_names.h"
#include "astro/nakshatra.h"
#include "drawing/font_service.h"
#include "drawing/view/qt_text.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

constexpr double kRadians = std::numbers::pi / 180.0;
const QColor kSkyTint(0x3A, 0x84, 0xB8);
const QColor kGroundTint(0x72, 0x91, 0x6A);
const QColor kEarth(0x33, 0x8F, 0xC0);

// Scales the alpha the colour already has instead of replacing it, so 0.4 on a half-transparent
// colour gives 0.2.
QColor withOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
    return colour;
}

// Flat caps end a stroke exactly at its end points, so the short ticks of the wheel do not poke
// past the rings they join. Qt's default cap would add half the pen width at each end.
QPen strokePen(const QColor& colour, double width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// Nodes have no disc and no entry in bodyDiameterKm, so they are drawn as a fixed symbol and never
// get the retrograde mark.
bool isNode(int index)
{
    return index == 7 || index == 8;
}

} // namespace

SkyViewPainter::SkyViewPainter(SkyPainterInputs inputs)
    : m_in(std::move(inputs))
{
}

// Without a translate function the key itself is shown.
QString SkyViewPainter::tr(const QString& key) const
{
    return m_in.translate ? m_in.translate(key) : key;
}

QColor SkyViewPainter::bodyColour(int index) const
{
    return QColor::fromRgba(bodyColourOf(m_in.bodyColours, index));
}

// Ignores the size passed in: the rects belong to the size of the last paint. Before the first
// paint, or for bodies that fell outside the view, there is nothing to report.
std::vector<std::pair<QString, QRectF>> SkyViewPainter::hitRegions(QSizeF) const
{
    std::vector<std::pair<QString, QRectF>> regions;
    for (const auto& [index, rect] : m_bodyHitRects) {
        regions.emplace_back(bodyFullNameKey(index), rect);
    }
    return regions;
}

void SkyViewPainter::paint(QPainter& painter, QSizeF size) const
{
    // Both records are mutable because paint is const. Without this reset, labels would dodge
    // those of the previous paint and bodies that have left the view would stay clickable.
    m_bodyHitRects.clear();
    m_placedLabels.clear();
    const double w = size.width();
    const double h = size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Intersecting keeps a clip the caller has already set; replacing it could let the view draw
    // outside its frame.
    painter.setClipRect(QRectF(0, 0, w, h), Qt::IntersectClip);
    painter.fillRect(QRectF(0, 0, w, h), QColor::fromRgba(m_in.backgroundColour));
    if (m_in.zodiacView) {
        paintZodiac(painter, w, h);
    } else {
        paintHorizon(painter, w, h);
    }
    painter.restore();
    // Copied only once the view is fully painted, so the receiver gets the complete set of hit
    // rects.
    if (m_in.labelBoxes) {
        *m_in.labelBoxes = m_bodyHitRects;
    }
}

void SkyViewPainter::drawSkyLine(
    QPainter& painter, const std::vector<SkyDirection>& points, double width, double height, const QPen& pen) const
{
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const std::vector<QPointF>& piece : skyPolyline(m_in.view, points, width, height)) {
        painter.drawPolyline(piece.data(), static_cast<int>(piece.size()));
    }
}

// Works from back to front: sky and ground, grid, compass labels, then bodies. Without an
// observer's place the bodies have no direction, and only the backdrop is drawn.
void SkyViewPainter::paintHorizon(QPainter& painter, double w, double h) const
{
    const QColor fg = QColor::fromRgba(m_in.foregroundColour);
    const double k = std::tan(m_in.view.fieldOfView * kRadians / 2.0);
    // In this projection the horizon is a straight level line, so two rectangles fill sky and
    // ground exactly. On an 800 × 600 view with a field of 110° and altitude 15°, it lies about 75
    // px below the middle, at y ≈ 375. The clamp covers views steep enough to move it off the
    // screen.
    const double y0 = std::clamp(h / 2.0 + (w / (2.0 * k)) * std::tan(m_in.view.altitude * kRadians), 0.0, h);
    painter.fillRect(QRectF(0, 0, w, y0), withOpacity(kSkyTint, 0.1));
    painter.fillRect(QRectF(0, y0, w, h - y0), withOpacity(kGroundTint, 0.16));

    const QPen grid = strokePen(withOpacity(fg, 0.16), 0.65);
    for (int altitude = -60; altitude <= 60; altitude += 15) {
        std::vector<SkyDirection> line;
        // Runs to 360 inclusive so that the circle closes at north.
        for (int azimuth = 0; azimuth <= 360; azimuth += 2) {
            line.push_back({static_cast<double>(azimuth), static_cast<double>(altitude)});
        }
        drawSkyLine(painter, line, w, h, altitude == 0 ? strokePen(withOpacity(fg, 0.55), 1.5) : grid);
    }
    static const char* const kCompass[] = {"miscNorth", "miscEast", "miscSouth", "miscWest"};
    for (int azimuth = 0; azimuth < 360; azimuth += 30) {
        std::vector<SkyDirection> line;
        for (int altitude = -88; altitude <= 88; altitude += 2) {
            line.push_back({static_cast<double>(azimuth), static_cast<double>(altitude)});
        }
        drawSkyLine(painter, line, w, h, grid);
        const std::optional<ViewPoint> p = projectToView(m_in.view, azimuth, 0, w, h);
        // The margins leave out labels that would be cut at the edge; the text sits 12 px below
        // the horizon line.
        if (p && p->x > 15 && p->x < w - 15 && p->y > 12 && p->y < h - 12) {
            // Quarter turns index the compass names, so 90 gives entry 1, east; the azimuths
            // between show their degrees, such as 30°.
            const QString text = azimuth % 90 == 0 ? tr(QLatin1String(kCompass[azimuth / 90]))
                                                   : QString::number(azimuth) + QChar(0x00B0);
            drawCentredLabel(painter, text, QPointF(p->x, p->y + 12), 12);
        }
    }
    if (!m_in.observerLatitude || !m_in.observerLongitude) {
        return;
    }
    std::vector<ChartPoint> bodies = m_in.bodies;
    const auto distanceOf = [](const ChartPoint& p) {
        const std::optional<SkyDetails> d = skyDetailsOf(p);
        return d && d->distanceAu ? *d->distanceAu : 0.0;
    };
    // Farthest first, so nearer bodies paint over more distant ones. Bodies without a distance
    // count as 0 and come last, and the stable sort keeps equal distances in chart order. The sort
    // works on a copy because the inputs are const here.
    std::stable_sort(bodies.begin(), bodies.end(),
        [&](const ChartPoint& a, const ChartPoint& b) { return distanceOf(a) > distanceOf(b); });
    double largest = 0;
    for (const ChartPoint& body : bodies) {
        largest = std::max(largest, apparentDiameter(body.index, skyDetailsOf(body)).value_or(0.0));
    }
    // Size in pixels of the disc that looks largest, at a field of view of 110°; the other discs
    // are scaled against it.
    const double s = std::clamp(0.07 * std::min(std::abs(w), std::abs(h)), 20.0, 42.0);
    for (const ChartPoint& body : bodies) {
        const std::optional<SkyDetails> details = skyDetailsOf(body);
        if (!details) {
            continue;
        }
        const SkyDirection d = equatorialToHorizontal(*details, *m_in.observerLatitude, *m_in.observerLongitude);
        const std::optional<ViewPoint> p = projectToView(m_in.view, d.azimuth, d.altitude, w, h);
        if (!p) {
            continue;
        }
        const std::optional<double> apparent = apparentDiameter(body.index, details);
        double diameter = 5;
        if (apparent && largest > 0) {
            // The ratio of tangents is the zoom: 1 at a field of 110°, about 2.47 at 60°. Sizes
            // are relative to the largest body in the chart, not true to the sky's scale, and the
            // floor of 5 px keeps small bodies visible.
            diameter = std::max(5.0, s * std::tan(55.0 * kRadians) / k * (*apparent / largest));
        }
        drawSkyBody(painter, body, QPointF(p->x, p->y), QSizeF(w, h), diameter, d.altitude < 0);
    }
}

void SkyViewPainter::paintZodiac(QPainter& painter, double w, double h) const
{
    const QPointF c(w / 2.0, h / 2.0);
    // The field of view acts as zoom here: 110° gives a radius of 0.48 of the shorter side, 55°
    // doubles it, and the limits stop it at 0.65 and 4 times.
    const double rho = 0.48 * std::min(std::abs(w), std::abs(h)) * std::clamp(110.0 / m_in.view.fieldOfView, 0.65, 4.0);
    // Maps a longitude and a fraction of the wheel's radius to a pixel. The view's azimuth serves
    // as the longitude at the top, and longitudes grow clockwise: 90° further on lies to the
    // right.
    const auto at = [&](double longitude, double fraction) {
        const double theta = (longitude - m_in.view.azimuth) * kRadians;
        return c + QPointF(std::sin(theta), -std::cos(theta)) * rho * fraction;
    };
    const QPen ring = strokePen(withOpacity(QColor::fromRgba(m_in.ringColour), 0.6), 1.0);
    for (const double f : {0.68, 0.73, 0.87, 1.0}) {
        drawSkyCircle(painter, c, f * rho, ring);
    }
    painter.setPen(ring);
    // Marks stand 3⅓° apart, four to a nakshatra, so every fourth one meets a nakshatra border.
    for (int j = 0; j < 108; ++j) {
        const double longitude = j * 360.0 / 108.0;
        painter.drawLine(at(longitude, 0.68), at(longitude, 0.73));
    }
    for (int j = 0; j < 27; ++j) {
        // The pen is set again on each pass because drawCentredLabel leaves its text colour in the
        // painter; the sign and cusp loops do the same.
        painter.setPen(ring);
        const double longitude = j * 360.0 / 27.0;
        painter.drawLine(at(longitude, 0.73), at(longitude, 0.87));
        drawCentredLabel(
            painter, tr(nakshatraKey(j)), at((j + 0.5) * 360.0 / 27.0, 0.8), 0.035 * rho, std::nullopt, 0.16 * rho);
    }
    for (int j = 0; j < 12; ++j) {
        painter.setPen(ring);
        painter.drawLine(at(30.0 * j, 0.87), at(30.0 * j, 1.0));
        drawCentredLabel(
            painter, tr(signAbbreviation(j)), at(30.0 * j + 15.0, 0.935), 0.06 * rho, std::nullopt, 0.3 * rho);
    }
    for (const auto& [house, longitude] : m_in.cusps) {
        painter.setPen(ring);
        painter.drawLine(at(longitude, 0.63), at(longitude, 0.67));
        drawCentredLabel(painter, tr(cuspLabel(house)), at(longitude, 0.6), 0.045 * rho);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(kEarth);
    painter.drawEllipse(c, 0.06 * rho, 0.06 * rho);
    const QPointF earthLabel = c + QPointF(0, 0.11 * rho);
    drawCentredLabel(painter, tr(QStringLiteral("miscEarth")), earthLabel, 0.045 * rho);
    // drawCentredLabel records nothing, so the Earth label is entered by hand to make body labels
    // avoid it.
    m_placedLabels.push_back(QRectF(earthLabel.x() - 0.12 * rho, earthLabel.y() - 0.04 * rho, 0.24 * rho, 0.08 * rho));

    double largest = 0;
    for (const ChartPoint& body : m_in.bodies) {
        largest = std::max(largest, apparentDiameter(body.index, skyDetailsOf(body)).value_or(0.0));
    }
    const double g = std::clamp(0.1 * rho, 12.0, 30.0);
    for (std::size_t j = 0; j < m_in.bodies.size(); ++j) {
        const ChartPoint& body = m_in.bodies[j];
        // Each body gets its own distance from the centre by its place in the list, so bodies at
        // one longitude do not cover each other. The first sits at 0.19 and the twelfth at 0.564,
        // still inside the cusp labels at 0.6.
        const QPointF p = at(body.longitude, 0.19 + 0.034 * static_cast<double>(j));
        painter.setPen(strokePen(withOpacity(bodyColour(body.index), 0.2), 0.8));
        painter.drawLine(c, p);
        const std::optional<double> apparent = apparentDiameter(body.index, skyDetailsOf(body));
        const double diameter = apparent && largest > 0 ? std::max(5.0, g * (*apparent / largest)) : 5.0;
        drawSkyBody(painter, body, p, QSizeF(w, h), diameter);
    }
}

// Uses the same font as drawCentredLabel with a small margin, so the rect tested for overlap
// covers the text as drawn. It measures the full text, which fits body labels because they are
// never shortened.
QRectF SkyViewPainter::labelRect(const QString& text, QPointF centre, double fontSize) const
{
    TextStyle style = m_in.baseStyle;
    style.fontSize = fontSize;
    const QFontMetricsF metrics(fontForStyle(style, fontService()));
    const double width = metrics.horizontalAdvance(text) + 4;
    const double height = metrics.height() + 2;
    return {centre.x() - width / 2, centre.y() - height / 2, width, height};
}

void SkyViewPainter::drawSkyBody(
    QPainter& painter, const ChartPoint& body, QPointF p, QSizeF size, double d, bool belowHorizon) const
{
    const double w = size.width();
    const double h = size.height();
    const QColor colour = bodyColour(body.index);
    const double r = d / 2.0;
    // A body wholly outside the view leaves before anything is recorded, so it has neither label
    // nor hit rect.
    if (p.x() < -r || p.y() < -r || p.x() > w + r || p.y() > h + r) {
        return;
    }
    const QColor main = withOpacity(colour, belowHorizon ? 0.45 : 1.0);
    if (isNode(body.index)) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(strokePen(colour, 1.5));
        painter.drawEllipse(p, 4.0, 4.0);
        painter.setPen(strokePen(main, 1.0));
        painter.drawLine(p - QPointF(5, 0), p + QPointF(5, 0));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(main);
        painter.drawEllipse(p, r, r);
        if (r > 4) {
            QRadialGradient highlight(p, r);
            highlight.setSpread(QGradient::PadSpread);
            highlight.setColorAt(0, QColor(255, 255, 255, 89));
            highlight.setColorAt(1, withOpacity(colour, 0.0));
            painter.setBrush(highlight);
            // The shifted highlight reaches about 1.06 r at the upper left, but the gradient has
            // faded to full transparency at r, so nothing shows outside the disc.
            painter.drawEllipse(p - QPointF(0.2 * r, 0.2 * r), 0.78 * r, 0.78 * r);
        }
        if (body.index == 6 && r > 3) {
            painter.save();
            painter.translate(p);
            painter.rotate(-0.35 * 180.0 / std::numbers::pi);
            // Squeezes a circle of 1.8 r into an ellipse 0.54 r high, tilted by about 20°. The
            // transform is undone by the restore below; otherwise the marker and label would be
            // distorted too.
            painter.scale(1.0, 0.3);
            painter.setBrush(Qt::NoBrush);
            QPen ringPen = strokePen(withOpacity(colour, 0.7), 2.0);
            painter.setPen(ringPen);
            painter.drawEllipse(QPointF(0, 0), 1.8 * r, 1.8 * r);
            painter.restore();
        }
    }
    if (m_in.selectedBody == body.index) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(strokePen(QColor::fromRgba(m_in.foregroundColour), 1.5));
        // The marker keeps 5 px clear of the disc and never shrinks below a radius of 9.
        const double ring = std::max(5.0 + r, 9.0);
        painter.drawEllipse(p, ring, ring);
    }

    QString text = tr(bodyLabel(body.index));
    if (body.retrograde && !isNode(body.index)) {
        text += QStringLiteral(" R");
    }
    const double z = std::clamp(std::min(std::abs(w), std::abs(h)) / 38.0, 9.0, 16.0);
    // The inner max keeps the upper bound from falling below the lower one on a tiny view, which
    // std::clamp does not allow.
    const double x = std::clamp(p.x(), 22.0, std::max(w - 22.0, 22.0));
    const double startY = std::clamp(p.y() - r - z, z, std::max(h - z, z));
    double y = startY;
    QRectF rect = labelRect(text, QPointF(x, y), z);
    // Each move lifts the label by 1.3 font sizes. After eight moves, or once the top edge holds
    // it in place, the label is drawn even if it still overlaps.
    for (int moves = 0; moves < 8; ++moves) {
        const bool overlaps = std::any_of(m_placedLabels.begin(), m_placedLabels.end(),
            [&](const QRectF& placed) { return placed.intersects(rect); });
        if (!overlaps) {
            break;
        }
        y = std::clamp(y - 1.3 * z, z, std::max(h - z, z));
        rect = labelRect(text, QPointF(x, y), z);
    }
    // A label lifted by more than one font size gets a thin line back to its body, so that it can
    // still be matched.
    if (std::abs(y - startY) > z) {
        painter.setPen(strokePen(withOpacity(colour, 0.4), 0.7));
        painter.drawLine(p, QPointF(x, y));
    }
    drawCentredLabel(painter, text, QPointF(x, y), z, colour);
    m_placedLabels.push_back(rect);
    // Small discs get a hit area of at least 18 px, joined with the label so that either one can
    // be clicked.
    const double side = std::max(d, 18.0);
    m_bodyHitRects[body.index] = QRectF(p.x() - side / 2, p.y() - side / 2, side, side).united(rect);
}

void SkyViewPainter::drawCentredLabel(QPainter& painter, const QString& text, QPointF centre, double fontSize,
    std::optional<QColor> colour, double maxWidth) const
{
    // Label sizes follow the wheel's radius, so an empty view asks for size 0; the negated test
    // also rejects NaN.
    if (!(fontSize > 0)) {
        return;
    }
    TextStyle style = m_in.baseStyle;
    style.fontSize = fontSize;
    const QFont font = fontForStyle(style, fontService());
    const QFontMetricsF metrics(font);
    // A negative maxWidth, the default, means no limit; from 0 upwards the text is shortened with
    // an ellipsis.
    const QString shown = maxWidth >= 0 ? metrics.elidedText(text, Qt::ElideRight, maxWidth) : text;
    const double width = metrics.horizontalAdvance(shown);
    painter.setFont(font);
    painter.setPen(colour.value_or(QColor::fromRgba(m_in.foregroundColour)));
    painter.drawText(QRectF(centre.x() - width / 2 - 1, centre.y() - metrics.height() / 2, width + 2, metrics.height()),
        Qt::AlignCenter | Qt::TextDontClip, shown);
}

// Draws a polygon of 180 corners. At a radius of 288 px its sides stay within about 0.05 px of the
// true circle.
void SkyViewPainter::drawSkyCircle(QPainter& painter, QPointF centre, double radius, const QPen& pen)
{
    QPolygonF polygon;
    polygon.reserve(180);
    for (int i = 0; i < 180; ++i) {
        const double angle = i * 2.0 * std::numbers::pi / 180.0;
        polygon << centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(polygon);
}

// The inputs are moved into each painter, so a change of view needs a new painter instead of an
// update.
SkyPainterFactory skyViewPainterFactory()
{
    return [](SkyPainterInputs inputs) -> std::shared_ptr<const PainterParticipant> {
        return std::make_shared<SkyViewPainter>(std::move(inputs));
    };
}

} // namespace kelvora
