/*
 * Lays out, draws and hit-tests a round chart in one of two forms, chosen by showAshtakavarga: a
 * detailed wheel, or three concentric rings. wheelTextItems computes the label boxes for a given
 * size, and painting, hit regions and font fitting all start from it, so they agree on where a
 * label lies. paint also records the body boxes that bodyAt searches, so bodyAt answers for the
 * last painted size. An attached fit state supplies the font size and style; without one they come
 * from the chart's size and the settings.
 */
#include "drawing/view/ashtakavarga_grid_painter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <QPainter>
#include <QPolygonF>

#include "drawing/font_service.h"
#include "drawing/page_taps.h"
#include "drawing/view/chakra_text.h"
#include "drawing/view/qt_text.h"
#include "settings/app_settings.h"
#include "vedic/chart_kind.h"

namespace kelvora {

namespace {

constexpr double kPi = std::numbers::pi;
// The planet whose kakshya each eighth of a sign is, from the sector's leading edge.
constexpr int kKakshyaLords[8] = {6, 4, 2, 0, 5, 3, 1, 7};

double radiusOf(QSizeF size)
{
    // Leaves a margin of 2% of the shorter side: a 500 by 400 area gives a radius of 192, 8 short
    // of the edge.
    return 0.48 * std::min(size.width(), size.height());
}

double sectorAngle(int k)
{
    // Angles are in radians and y grows downwards, so sector 0 is centred at the top and the
    // following ones run anticlockwise in steps of 30 degrees; sector 3 lies on the left.
    return -kPi / 2 - k * kPi / 6;
}

QPointF pointAt(QSizeF size, double fraction, double angle)
{
    const double r = radiusOf(size) * fraction;
    return QPointF(size.width() / 2 + std::cos(angle) * r, size.height() / 2 + std::sin(angle) * r);
}

QRectF boxAround(QPointF centre, double width, double height)
{
    return QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height);
}

QString intList(const std::vector<int>& values)
{
    QStringList parts;
    for (int v : values) {
        parts << QString::number(v);
    }
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString textList(const QStringList& values)
{
    return QLatin1Char('[') + values.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

int roundPolygonCorners(double radius)
{
    // Two corners per unit of radius keep the sides about 3 units long. A radius of 192 gives 384
    // corners; the limits take over below 12 and above 720. A non-finite radius is replaced before
    // the cast, since converting it to int would be undefined.
    const double corners = std::ceil(2 * radius);
    return static_cast<int>(std::clamp(std::isfinite(corners) ? corners : 24.0, 24.0, 1440.0));
}

void drawRoundPolygon(QPainter& painter, QPointF centre, double radius, const QPen& pen)
{
    const int n = roundPolygonCorners(radius);
    QPolygonF polygon;
    polygon.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double angle = 2 * kPi * i / n;
        polygon << QPointF(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
    }
    // The pen and brush stay set on the painter afterwards, so callers must set their own pen
    // again before drawing lines.
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(polygon);
}

QString ashtakavargaDataKey(const AshtakavargaChartData& data)
{
    QStringList bodies;
    for (const ChakraBody& body : data.bodies) {
        // A retrograde body 3 in sign 5 reads "[3, 5, true]". The nested brackets keep
        // neighbouring lists apart, so different groupings of the same numbers do not give the
        // same key.
        bodies << QStringLiteral("[%1, %2, %3]")
                      .arg(body.bodyIndex)
                      .arg(body.sign)
                      .arg(body.retrograde ? QStringLiteral("true") : QStringLiteral("false"));
    }
    QStringList bindus;
    for (const auto& row : data.binduTable) {
        bindus << intList(row);
    }
    QStringList tables;
    for (const auto& table : data.contributionTable) {
        QStringList rows;
        for (const auto& row : table) {
            rows << intList(row);
        }
        tables << textList(rows);
    }
    return textList({QString::number(data.ascendantSign), QString::number(data.moonSign), QString::number(data.sunSign),
        textList(bodies), textList(bindus), textList(tables)});
}

AshtakavargaGridPainter::AshtakavargaGridPainter(Inputs inputs)
    : m_inputs(std::move(inputs))
{
}

std::vector<WheelTextItem> AshtakavargaGridPainter::signBodyItems(
    int sign, double radiusFraction, double angle, double cellSize, QSizeF size) const
{
    std::vector<const ChakraBody*> here;
    for (const ChakraBody& body : m_inputs.data.bodies) {
        if (body.sign == sign) {
            here.push_back(&body);
        }
    }
    const int n = static_cast<int>(here.size());
    // One column for up to two bodies, two for up to four, then three. Five bodies take 3 columns
    // and 2 rows; none gives 0 rows, and the loop below does not run.
    const int columns = n <= 2 ? 1 : n <= 4 ? 2 : 3;
    const int rows = (n + columns - 1) / columns;
    const double c = cellSize * radiusOf(size);
    const double cellWidth = c / columns;
    const double cellHeight = c / 4;
    const QPointF point = pointAt(size, radiusFraction, angle);
    std::vector<WheelTextItem> items;
    for (int i = 0; i < n; ++i) {
        const ChakraBody& body = *here[static_cast<std::size_t>(i)];
        WheelTextItem item;
        const double left = point.x() - c / 2 + (i % columns) * cellWidth;
        // rows * c / 8 is half the height of the block, which centres it on the point. With c = 40
        // and two rows, the first row starts 10 above the point and the second at its level.
        const double top = point.y() - rows * c / 8 + (i / columns) * c / 4;
        item.box = QRectF(left, top, cellWidth, cellHeight);
        // The mark is part of the text, so it is measured and fitted together with the label.
        item.text = m_inputs.bodyLabels.value(body.bodyIndex) + (body.retrograde ? QStringLiteral("R") : QString());
        item.bodyIndex = body.bodyIndex;
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<WheelTextItem> AshtakavargaGridPainter::wheelTextItems(QSizeF size) const
{
    const double R = radiusOf(size);
    const AshtakavargaChartData& data = m_inputs.data;
    std::vector<WheelTextItem> items;
    auto add = [&](QString text, double fraction, double angle, double height, double width, double scale) {
        WheelTextItem item;
        item.text = std::move(text);
        item.box = boxAround(pointAt(size, fraction, angle), width * R, height * R);
        item.scale = scale;
        items.push_back(std::move(item));
        // The pointer is valid only until the next item is added, because the vector may then move
        // its elements.
        return &items.back();
    };
    auto addBodies = [&](int sign, double fraction, double angle, double cell) {
        for (auto& item : signBodyItems(sign, fraction, angle, cell, size)) {
            items.push_back(std::move(item));
        }
    };
    if (m_inputs.showAshtakavarga) {
        for (int k = 0; k < 12; ++k) {
            // Sectors count from the ascendant sign and wrap after 11: ascendant 10 with k = 3
            // gives sign 1. The start must not be negative, as % would keep the minus sign and
            // give a bad index.
            const int s = (data.ascendantSign + k) % 12;
            const double theta = sectorAngle(k);
            add(QString::number(k + 1), 0.115, theta, 0.04, 0.045, 0.85);
            add(m_inputs.signLabels.value(s), 0.23, theta, 0.06, 0.13, 1);
            addBodies(s, 0.42, theta, 0.17);
            int total = 0;
            // The total takes in the whole table, whereas the figures below show its first seven
            // rows. A row too short for the sign makes at() throw.
            for (const auto& row : data.binduTable) {
                total += row.at(static_cast<std::size_t>(s));
            }
            add(QString::number(total), 0.56, theta, 0.03, 0.05, 1);
            // Seven figures are placed in any case; a planet without a row shows 0.
            for (int p = 0; p < 7; ++p) {
                const int bindus = p < static_cast<int>(data.binduTable.size())
                    ? data.binduTable[static_cast<std::size_t>(p)].at(static_cast<std::size_t>(s))
                    : 0;
                // The seven slots divide the sector from its leading edge, theta + 15 degrees, and
                // the half step centres the text in its slot, so p = 3 falls exactly on theta.
                add(QString::number(bindus), 0.63, theta + kPi / 12 - (p + 0.5) * kPi / 42, 0.045, 0.037, 0.9);
            }
            for (int l = 0; l < 8; ++l) {
                const double alpha = theta + kPi / 12 - (l + 0.5) * kPi / 48;
                const int lord = kKakshyaLords[l];
                // Entry 7 takes its text from label 13, while paint uses the same entry unchanged
                // as a row index into the contribution table.
                WheelTextItem* item
                    = add(m_inputs.bodyLabels.value(lord == 7 ? 13 : lord), 0.982, alpha, 0.035, 0.06, 0.9);
                // The text runs along the rim. Where that would turn it upside down, as at the
                // bottom, half a turn is added so that it stays readable.
                double beta = alpha + kPi / 2;
                if (std::cos(beta) < 0) {
                    beta += kPi;
                }
                item->rotation = beta;
            }
        }
        return items;
    }
    // From the inside out, the rings count their sectors from the ascendant, the moon and the sun
    // sign, so one sign usually stands at a different angle in each ring.
    const int starts[3] = {data.ascendantSign, data.moonSign, data.sunSign};
    for (int r = 0; r < 3; ++r) {
        // Inner edges at 0.4, 0.6 and 0.8 match the circles paint draws. The sign number sits just
        // outside that edge and the bodies sit further out.
        const double t = 0.4 + 0.2 * r;
        for (int k = 0; k < 12; ++k) {
            const int s = (starts[r] + k) % 12;
            const double theta = sectorAngle(k);
            // This is the number of the sign itself, unlike the wheel, which numbers sectors from
            // the ascendant.
            add(QString::number(s + 1), t + 0.023, theta, 0.04, 0.08, 1);
            addBodies(s, t + 0.13, theta, 0.14);
        }
    }
    return items;
}

TextStyle AshtakavargaGridPainter::wheelTextStyle(const WheelTextItem& item, double fontSize) const
{
    // Labels without a body, and bodies beyond the end of the colour list, take the general text
    // colour.
    const QColor colour = item.bodyIndex && *item.bodyIndex >= 0
            && static_cast<std::size_t>(*item.bodyIndex) < m_inputs.bodyColours.size()
        ? m_inputs.bodyColours[static_cast<std::size_t>(*item.bodyIndex)]
        : m_inputs.textColour;
    TextStyle style;
    // With a fit state only the colour is set here and the rest comes from restyling; otherwise
    // the document font is applied directly. Both ways then get the language's fallback font.
    if (m_fitState) {
        TextStyle inheriting;
        inheriting.color = colour.rgba();
        style = restyleWithFitState(*m_fitState, inheriting, fontSize);
    } else {
        style = appTextStyle({.color = colour.rgba(), .fontSize = fontSize}, documentFontOf(globalSettings()));
    }
    return withLanguageFallback(fontService(), std::move(style), documentFontOf(globalSettings()).language);
}

double AshtakavargaGridPainter::fitWheelText(const WheelTextItem& item, double fontSize) const
{
    const QSizeF text = chakraTextSize(item.text, wheelTextStyle(item, fontSize));
    // The tighter direction decides, and the 1.0 keeps text from growing: at size 12, a 40 by 10
    // text in a 20 by 20 box gets min(0.5, 2, 1), so size 6. The lower bound of 1 on the measured
    // size avoids dividing by zero for empty text.
    const double factor = std::min(
        {item.box.width() / std::max(text.width(), 1.0), item.box.height() / std::max(text.height(), 1.0), 1.0});
    return fontSize * factor;
}

void AshtakavargaGridPainter::paint(QPainter& painter, QSizeF size) const
{
    const double R = radiusOf(size);
    const QPointF centre(size.width() / 2, size.height() / 2);
    const bool wheel = m_inputs.showAshtakavarga;
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), size));
    painter.setRenderHint(QPainter::Antialiasing);
    if (wheel) {
        painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    }
    const QColor lines = wheel ? QColor(Qt::black) : m_inputs.lineColour;
    // Widths grow with the radius but have a floor, so that small charts keep visible lines; the
    // wheel's rings leave the floor at a radius of about 361.
    const QPen ringPen(lines, wheel ? std::max(0.0018 * R, 0.65) : std::max(R / 650, 0.35));
    const QPen spokePen(lines, wheel ? std::max(0.004 * R, 1.3) : ringPen.widthF());
    const QPen dotPen(Qt::black, std::max(0.0016 * R, 0.65));

    if (wheel) {
        std::vector<double> circles = {0.67, 0.59, 0.53, 0.29, 0.17};
        // These circles bound seven bands of width 0.04 between 0.67 and 0.95, one for each row of
        // dots drawn below.
        for (int j = 1; j <= 7; ++j) {
            circles.push_back(0.67 + 0.04 * j);
        }
        circles.push_back(1.0);
        for (double u : circles) {
            // 0.95 is reached by adding and multiplying, so it is compared with a tolerance. The
            // 1.0 is a literal and can be compared exactly.
            const bool thick = u <= 0.67 || u == 1.0 || std::abs(u - 0.95) < 0.0001;
            drawRoundPolygon(painter, centre, u * R, thick ? spokePen : ringPen);
        }
    } else {
        for (double u : {1.0, 0.8, 0.6, 0.4}) {
            drawRoundPolygon(painter, centre, u * R, ringPen);
        }
    }
    for (int k = 0; k < 12; ++k) {
        // Half a sector past the centre, so spokes fall between the labels. In the wheel they stop
        // at 0.95 and leave the rim to the rotated texts.
        const double edge = sectorAngle(k) + kPi / 12;
        painter.setPen(spokePen);
        painter.drawLine(pointAt(size, wheel ? 0.0 : 0.4, edge), pointAt(size, wheel ? 0.95 : 1.0, edge));
        if (!wheel) {
            continue;
        }
        const auto s = static_cast<std::size_t>((m_inputs.data.ascendantSign + k) % 12);
        for (int l = 0; l < 8; ++l) {
            const double angle = edge - l * kPi / 48;
            // Set again on each pass, because the dots of the previous one left their own pen on
            // the painter.
            painter.setPen(ringPen);
            painter.drawLine(pointAt(size, 0.67, angle), pointAt(size, 0.95, angle));
            const double alpha = edge - (l + 0.5) * kPi / 48;
            const auto contributor = static_cast<std::size_t>(kKakshyaLords[l]);
            const auto& tables = m_inputs.data.contributionTable;
            for (std::size_t p = 0; p < std::min<std::size_t>(7, tables.size()); ++p) {
                // Indexed by planet, contributor and sign; a non-zero entry gets a dot. Tables
                // beyond the seventh have no band and are not drawn.
                if (tables[p].at(contributor).at(s) != 0) {
                    // The dot sits in the middle of its band and eighth: planet 0 at 0.69 of the
                    // radius, planet 6 at 0.93.
                    drawRoundPolygon(
                        painter, pointAt(size, 0.67 + (static_cast<double>(p) + 0.5) * 0.04, alpha), 0.01 * R, dotPen);
                }
            }
        }
    }

    // Refilled on each paint in drawing order; without the clearing, boxes from an earlier size
    // would still answer taps.
    m_hitTargets.clear();
    // Without a fit state the size is 1/36 of the shorter side, about 11 for 400, and stops
    // growing at 20 from 720 on.
    const double base
        = m_fitState ? m_fitState->currentFontSize : std::min(std::min(size.width(), size.height()) / 36, 20.0);
    for (const WheelTextItem& item : wheelTextItems(size)) {
        const double fontSize = fitWheelText(item, item.scale * base);
        const TextStyle style = wheelTextStyle(item, fontSize);
        const auto layout = chakraTextLayout(item.text, style);
        painter.save();
        // The origin moves to the box centre before the rotation, so the text turns about its own
        // middle; the offset of minus half the layout then centres it there.
        painter.translate(item.box.center());
        painter.rotate(item.rotation * 180.0 / kPi);
        drawChakraText(painter, *layout, QColor::fromRgba(style.color.value_or(0xFF000000)),
            QPointF(-layout->size.width() / 2, -layout->size.height() / 2));
        painter.restore();
        if (item.bodyIndex) {
            m_hitTargets.push_back({item.box, *item.bodyIndex});
        }
    }
    painter.restore();
}

std::optional<int> AshtakavargaGridPainter::bodyAt(QPointF point) const
{
    for (const WheelHitTarget& target : m_hitTargets) {
        const QRectF& r = target.rect;
        // Right and bottom edges are excluded, so a point on the border of two adjoining cells
        // belongs to just one of them.
        if (point.x() >= r.left() && point.x() < r.right() && point.y() >= r.top() && point.y() < r.bottom()) {
            return target.bodyIndex;
        }
    }
    return std::nullopt;
}

std::vector<std::pair<QString, QRectF>> AshtakavargaGridPainter::hitRegions(QSizeF size) const
{
    if (!m_inputs.interactive) {
        return {};
    }
    // The page hit test takes the topmost region last: the first label drawn must win a point
    // two boxes share, as a tap on the painted chakra would.
    std::vector<std::pair<QString, QRectF>> regions;
    // Boxes are computed for the size passed in, so this works before any painting, unlike bodyAt.
    for (const WheelTextItem& item : wheelTextItems(size)) {
        if (item.bodyIndex) {
            regions.emplace_back(pointActionKey(bodyKindOfIndex(*item.bodyIndex)), item.box);
        }
    }
    std::reverse(regions.begin(), regions.end());
    return regions;
}

void AshtakavargaGridPainter::attachFitState(std::shared_ptr<TextFitState> state)
{
    // A null state returns the painter to its own sizing.
    m_fitState = std::move(state);
}

double AshtakavargaGridPainter::maxFitFontSize(QSizeF size) const
{
    const double start = m_fitState ? m_fitState->settings.maximumFontSize : 20.0;
    double result = start;
    for (const WheelTextItem& item : wheelTextItems(size)) {
        // paint multiplies the base size by the item's scale, so dividing gives the base at which
        // this label just fits: a label with scale 0.9 that fits at 9 allows a base of 10. The
        // smallest result wins, never above the start.
        const double value = fitWheelText(item, start) / item.scale;
        // std::min would drop a NaN value, as comparisons with it are false, so it is carried over
        // explicitly and then stays.
        if (std::isnan(value) || std::isnan(result)) {
            result = std::numeric_limits<double>::quiet_NaN();
        } else {
            result = std::min(result, value);
        }
    }
    return result;
}

QString AshtakavargaGridPainter::fitContentKey() const
{
    // Covers what decides the label texts and their layout. Colours and size are left out, so a
    // change in those alone keeps the key.
    return textList({ashtakavargaDataKey(m_inputs.data),
        m_inputs.showAshtakavarga ? QStringLiteral("true") : QStringLiteral("false"), textList(m_inputs.bodyLabels),
        textList(m_inputs.signLabels)});
}

} // namespace kelvora
