#include <algorithm>

#include <QFontMetricsF>
#include <QTextLayout>

#include <gtest/gtest.h>

#include "drawing/font_service.h"
#include "drawing/layout_engine.h"
#include "drawing/north_chart_geometry.h"
#include "drawing/view/north_chart_painter.h"
#include "drawing/view/qt_text.h"
#include "support/view/chart_view_fixtures.h"

namespace kelvora {
namespace {

using test::body;

NorthChartPainter::Inputs inputsWith(std::vector<ChartCell> cells)
{
    return test::northInputs(std::move(cells));
}

QImage render(const NorthChartPainter& painter, QSize size)
{
    QImage image = test::blankImage(size.width(), size.height());
    QPainter p(&image);
    painter.paint(p, QSizeF(size));
    return image;
}

int grey(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y));
}

// The centre of the pixels in a window that satisfy `ink`; the count goes to `pixels`.
template <typename Ink> QPointF inkCentre(const QImage& image, QRect window, Ink ink, int* pixels = nullptr)
{
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    int count = 0;
    for (int y = window.top(); y <= window.bottom(); ++y) {
        for (int x = window.left(); x <= window.right(); ++x) {
            if (!ink(QColor(image.pixel(x, y))))
                continue;
            ++count;
            left = std::min<double>(left, x);
            right = std::max<double>(right, x + 1);
            top = std::min<double>(top, y);
            bottom = std::max<double>(bottom, y + 1);
        }
    }
    if (pixels)
        *pixels = count;
    return {(left + right) / 2, (top + bottom) / 2};
}

bool isDark(QColor c)
{
    return qGray(c.rgb()) < 100;
}

TEST(NorthChartPainter, OutlineIsOnePathStrokedTwoWide)
{
    const NorthChartPainter painter(inputsWith({}));
    const QImage image = render(painter, {400, 400});
    // On the rectangle, the diamond (W/2,0)–(W,H/2)–(W/2,H)–(0,H/2) and both diagonals.
    for (const QPoint on : {QPoint(0, 200), QPoint(200, 0), QPoint(399, 123), QPoint(300, 99), QPoint(99, 300),
             QPoint(300, 299), QPoint(100, 100), QPoint(300, 100), QPoint(250, 149)}) {
        SCOPED_TRACE(testing::Message() << on.x() << "," << on.y());
        EXPECT_LT(grey(image, on.x(), on.y()), 128);
    }
    // Inside the houses, away from every line.
    for (const QPoint off : {QPoint(200, 100), QPoint(60, 200), QPoint(200, 330), QPoint(120, 40)})
        EXPECT_EQ(grey(image, off.x(), off.y()), 255) << off.x() << "," << off.y();
    // Two wide: on the 45° diagonal through (100.5, 100.5) the pixels one step to either side are
    // still mostly covered (a one-wide line would leave them nearly white), three steps away none.
    EXPECT_LT(grey(image, 99, 100), 128);
    EXPECT_LT(grey(image, 101, 100), 128);
    EXPECT_EQ(grey(image, 103, 100), 255);
}

// On a raster image the outline is blended from a stroke kept between paints: the bytes must be
// those of stroking it in place, at whole and fractional offsets, clipped or not, in both 32-bit
// formats, and for a second chart that finds it kept.
TEST(NorthChartPainter, KeptOutlineDrawsTheBytesOfTheStroke)
{
    const NorthChartPainter painter(inputsWith({}));
    const QSizeF size(300, 280);
    const QPainterPath path = northOutlinePath(size);
    const auto paintAt = [&](QImage::Format format, QPointF at, bool clip, bool reference) {
        QImage image(340, 320, format);
        image.fill(qRgb(240, 235, 220));
        QPainter p(&image);
        p.translate(at);
        if (clip)
            p.setClipRect(QRectF(QPointF(0, 0), size), Qt::IntersectClip);
        if (reference) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(0, 0, 0), kNorthLineWidth));
            p.drawPath(path);
        } else {
            painter.paint(p, size);
        }
        return image;
    };
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        for (const QPointF at : {QPointF(10, 12), QPointF(10.5, 7.25), QPointF(3.3, 0.7), QPointF(10, 12)}) {
            for (const bool clip : {false, true}) {
                SCOPED_TRACE(testing::Message() << format << " at " << at.x() << "," << at.y() << " clip " << clip);
                EXPECT_EQ(paintAt(format, at, clip, false), paintAt(format, at, clip, true));
            }
        }
    }
    // Another chart of the size, in another colour, is not drawn from the first one's stroke.
    NorthChartPainter::Inputs red = inputsWith({});
    red.foreground = QColor(200, 0, 0);
    const NorthChartPainter other(std::move(red));
    QImage image(340, 320, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.translate(10, 12);
    other.paint(p, size);
    p.end();
    EXPECT_EQ(image.pixelColor(10 + 150, 12).rgb(), qRgb(200, 0, 0));
}

TEST(NorthChartPainter, HouseOneNumberAndLabelsOnTheirAnchors)
{
    auto cells = test::emptyCells(4);
    cells[0].bodies = {body("Su", BodyKind::sun), body("Mo", BodyKind::moon), body("Ma", BodyKind::mars),
        body("Me", BodyKind::mercury), body("Ju", BodyKind::jupiter), body("Ve", BodyKind::venus),
        body("Sa", BodyKind::saturn)};
    const NorthChartPainter painter(inputsWith(cells));
    const QImage image = render(painter, {400, 400});

    // House 1's number "4" centred on (0.5 W, 0.45 H) = (200, 180).
    const QPointF number = inkCentre(image, QRect(194, 160, 13, 31), isDark);
    EXPECT_NEAR(number.x(), 200, 2);
    EXPECT_NEAR(number.y(), 180, 2.5);

    // The labels centred on (0.5 W, 0.25 H) = (200, 100), wrapped within 0.35 W = 140.
    int pixels = 0;
    const auto coloured = [](QColor c) {
        return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 40;
    };
    const QRect labels(110, 40, 181, 120);
    const QPointF centre = inkCentre(image, labels, coloured, &pixels);
    EXPECT_GT(pixels, 100);
    EXPECT_NEAR(centre.x(), 200, 3);
    EXPECT_NEAR(centre.y(), 100, 4);
    double left = 1e9, right = -1e9;
    for (const auto& region : painter.chartHitRegions()) {
        left = std::min(left, region.rect.left());
        right = std::max(right, region.rect.right());
    }
    EXPECT_GE(left, 130 - 0.5);
    EXPECT_LE(right, 270 + 0.5);
    EXPECT_GT(right - left, 100); // the seven labels fill more than one line
    const auto& layout = painter.laidOutTexts()[1];
    EXPECT_GE(layout.text.layout->lineCount(), 2);
}

TEST(NorthChartPainter, LabelColoursAndRegions)
{
    auto cells = test::emptyCells();
    // House 1: a cusp (kind index 20) and an unknown marker; house 2: the Sun.
    cells[0].bodies = {body("Cu", BodyKind::cusp8), body("Uk", BodyKind::unknown)};
    cells[1].bodies = {body("Su", BodyKind::sun)};
    const NorthChartPainter painter(inputsWith(cells));
    const QImage image = render(painter, {400, 400});

    // Regions: the cusp and the Sun, not the unknown marker.
    const auto& regions = painter.chartHitRegions();
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].kind, BodyKind::cusp8);
    EXPECT_EQ(regions[1].kind, BodyKind::sun);

    // The cusp is drawn in palette colour 13 (blue), the Sun in colour 0 (orange).
    const auto blue = [](QColor c) { return c.blue() > 150 && c.red() < 80 && c.green() < 80; };
    const auto orange = [](QColor c) { return c.red() > 180 && c.green() > 50 && c.green() < 140 && c.blue() < 60; };
    int pixels = 0;
    inkCentre(image, regions[0].rect.toAlignedRect(), blue, &pixels);
    EXPECT_GT(pixels, 10);
    inkCentre(image, regions[1].rect.toAlignedRect(), orange, &pixels);
    EXPECT_GT(pixels, 10);

    // The unknown marker is drawn right of the cusp label, in the fallback (near black).
    const QRectF cusp = regions[0].rect;
    const QRect after(qRound(cusp.right()) + 2, qRound(cusp.top()), 30, qRound(cusp.height()));
    inkCentre(image, after, isDark, &pixels);
    EXPECT_GT(pixels, 10);

    // A region ends with its label: the trailing space is not part of it.
    const auto& sunLayout = painter.laidOutTexts()[3].text; // numbers 1, labels 1, number 2, labels 2
    const QFontMetricsF metrics(sunLayout.layout->formats().front().format.font());
    EXPECT_NEAR(regions[1].rect.width(), metrics.horizontalAdvance(QStringLiteral("Su")), 0.5);
    EXPECT_LT(regions[1].rect.width(), metrics.horizontalAdvance(QStringLiteral("Su ")) - 1);
}

TEST(NorthChartPainter, LaysOutOncePerSizeAndFitKey)
{
    auto cells = test::emptyCells();
    cells[3].bodies = {body("Ju", BodyKind::jupiter)};
    NorthChartPainter painter(inputsWith(cells));
    QImage image = test::blankImage(300, 300);
    QPainter p(&image);
    painter.paint(p, {300, 300});
    painter.paint(p, {300, 300});
    painter.hitRegions({300, 300});
    EXPECT_EQ(painter.layoutCount(), 1);
    painter.paint(p, {200, 200});
    EXPECT_EQ(painter.layoutCount(), 2);

    auto state = std::make_shared<TextFitState>(TextFitSettings {"Noto Sans", 10, 20, false});
    painter.attachFitState(state);
    painter.paint(p, {200, 200});
    painter.paint(p, {200, 200});
    EXPECT_EQ(painter.layoutCount(), 3);
    state->currentFontSize = 12;
    painter.paint(p, {200, 200});
    EXPECT_EQ(painter.layoutCount(), 4);
    painter.releaseTexts();
    EXPECT_TRUE(painter.chartHitRegions().empty());
    painter.paint(p, {200, 200});
    EXPECT_EQ(painter.layoutCount(), 5);
}

TEST(NorthChartPainter, CellsBeyondTwelveAndMissingHouses)
{
    auto many = test::emptyCells();
    many.push_back({99, {body("Su", BodyKind::sun)}});
    const NorthChartPainter thirteen(inputsWith(many));
    thirteen.layoutTexts({400, 400});
    EXPECT_EQ(thirteen.laidOutTexts().size(), 12u); // twelve numbers, the 13th cell is not drawn
    EXPECT_TRUE(thirteen.chartHitRegions().empty());

    const NorthChartPainter three(inputsWith({{1, {}}, {2, {}}, {3, {body("Ke", BodyKind::ketu)}}}));
    three.layoutTexts({400, 400});
    EXPECT_EQ(three.laidOutTexts().size(), 4u);
    ASSERT_EQ(three.chartHitRegions().size(), 1u);
    // House 3's labels are centred on (0.08 W, 0.25 H); the trailing space takes part in the
    // centring, so the label itself sits up to half a space to the left.
    EXPECT_NEAR(three.chartHitRegions()[0].rect.center().x(), 32, 2.5);
    EXPECT_NEAR(three.chartHitRegions()[0].rect.center().y(), 100, 1);
}

TEST(NorthChartPainter, FixedSizeWithoutFitStateAndFitParticipation)
{
    auto cells = test::emptyCells();
    cells[0].bodies = {body("Su", BodyKind::sun), body("Mo", BodyKind::moon)};
    const NorthChartPainter painter(inputsWith(cells));
    painter.layoutTexts({200, 200});
    const double smallHeight = painter.laidOutTexts()[0].text.size.height();
    painter.layoutTexts({800, 800});
    EXPECT_DOUBLE_EQ(painter.laidOutTexts()[0].text.size.height(), smallHeight);
    EXPECT_DOUBLE_EQ(painter.maxFitFontSize({800, 800}), 14);

    NorthChartPainter fitted(inputsWith(cells));
    auto state = std::make_shared<TextFitState>(TextFitSettings {"Noto Sans", 10, 20, false});
    fitted.attachFitState(state);
    EXPECT_DOUBLE_EQ(fitted.maxFitFontSize({800, 800}), 20); // room for the maximum
    state->measurements.clear();
    const double small = fitted.maxFitFontSize({150, 150});
    EXPECT_LT(small, 20);
    EXPECT_GE(small, 10);

    // The common size reaches every text; larger texts at a larger common size.
    state->currentFontSize = 12;
    fitted.layoutTexts({400, 400});
    const double at12 = fitted.laidOutTexts()[0].text.size.height();
    state->currentFontSize = 18;
    fitted.layoutTexts({400, 400});
    EXPECT_GT(fitted.laidOutTexts()[0].text.size.height(), at12 * 1.3);
}

TEST(NorthChartPainter, RepaintAndContentKeys)
{
    auto cells = test::emptyCells();
    cells[0].bodies = {body("Su", BodyKind::sun)};
    const auto inputs = inputsWith(cells);
    const NorthChartPainter first(inputs);
    const NorthChartPainter second(inputs);
    EXPECT_FALSE(first.needsRepaint(first));
    EXPECT_TRUE(second.needsRepaint(first)); // its own content key object
    EXPECT_EQ(second.contentKey(), first.contentKey());

    auto printed = inputs;
    printed.mode = DesignMode::print;
    const QString displayKey = first.fitContentKey();
    EXPECT_NE(NorthChartPainter(printed).fitContentKey(), displayKey);
    printed.mode = DesignMode::display;
    EXPECT_EQ(NorthChartPainter(printed).fitContentKey(), displayKey);
}

} // namespace
} // namespace kelvora

namespace kelvora {
namespace {

TEST(NorthChartPainter, TextsFitTheirOwnBoxesWhenSizesMayDiffer)
{
    auto cells = test::emptyCells();
    cells[0].bodies = {test::body("Su", BodyKind::sun), test::body("Mo", BodyKind::moon)};
    NorthChartPainter painter(inputsWith(cells));
    auto state = std::make_shared<TextFitState>(TextFitSettings {"Noto Sans", 10, 20, true});
    painter.attachFitState(state);
    painter.layoutTexts({400, 400});
    // House 1's number fits 0.2 W × 0.06 H = 80 × 24; its two labels have 140 × 56 and reach 20.
    const double number = painter.laidOutTexts()[0].text.size.height();
    const double labels = painter.laidOutTexts()[1].text.size.height();
    EXPECT_LE(number, 24.1);
    EXPECT_GT(number, 20); // well above the minimum
    EXPECT_GT(labels, number + 2);

    // In the common mode both take the box's current size.
    state->settings.allowDifferentFontSizes = false;
    state->currentFontSize = 20;
    painter.layoutTexts({400, 400});
    EXPECT_NEAR(painter.laidOutTexts()[0].text.size.height(), painter.laidOutTexts()[1].text.size.height(), 0.5);
}

TEST(NorthChartPainter, LimitsTheCommonSizeOfItsAutoFitBox)
{
    auto cells = test::emptyCells();
    cells[2].bodies = {test::body("Sun", BodyKind::sun), test::body("Moon", BodyKind::moon),
        test::body("Mars", BodyKind::mars), test::body("Venus", BodyKind::venus)};
    const auto painter = std::make_shared<NorthChartPainter>(inputsWith(cells));
    LayoutNode chart = painterNode(painter);
    chart.fitParticipant = painter;
    const LayoutNode root = autoFitNode(sizedNode(300, 300, chart),
        std::make_shared<const TextFitSettings>(TextFitSettings {"Noto Sans", 10, 20, false}));
    QtTextMeasurer measurer(fontService());
    layoutTree(root, Constraints::loose({300, 300}), measurer);
    const double common = root.fitMemory->state->currentFontSize;
    EXPECT_LT(common, 20); // house 3's four labels need 0.15 W × 0.14 H
    EXPECT_GE(common, 10);
    EXPECT_NEAR(common,
        std::max(painter->maxFitFontSize({300, 300}), readableFontFloor(root.fitMemory->state->settings)), 1e-9);
}

} // namespace
} // namespace kelvora
