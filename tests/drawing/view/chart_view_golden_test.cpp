#include <gtest/gtest.h>

#include "drawing/view/north_chart_painter.h"
#include "drawing/view/south_chart_painter.h"
#include "support/test_support.h"
#include "support/view/chart_view_fixtures.h"
#include "support/view/golden_image.h"

// Golden images of the chart painters at 400 × 400. Set KELVORA_UPDATE_GOLDEN=1 to write them
// anew into tests/data/golden, then look at every image before committing it.

namespace kelvora {
namespace {

struct Entry {
    const char* label;
    double longitude;
    BodyKind kind;
};

struct GoldenChart {
    const char* name;
    int ascendantSign; // 1 Aries … 12 Pisces: the North chart's first house
    bool showDegrees;
    std::vector<Entry> entries;
};

// Three made-up charts: bodies spread over the signs; seven bodies in Aries; cusps and degrees.
const GoldenChart kCharts[] = {
    {"spread", 5, false,
        {{"Su", 130.2, BodyKind::sun}, {"Mo", 45.7, BodyKind::moon}, {"Ma", 100.1, BodyKind::mars},
            {"Me", 160.3, BodyKind::mercury}, {"Ju", 340.0, BodyKind::jupiter}, {"Ve", 140.5, BodyKind::venus},
            {"Sa", 290.8, BodyKind::saturn}, {"Ra", 75.0, BodyKind::rahu}, {"Ke", 255.0, BodyKind::ketu},
            {"asc", 125.0, BodyKind::cusp1}}},
    {"seven_in_aries", 8, false,
        {{"Su", 3.0, BodyKind::sun}, {"Mo", 5.5, BodyKind::moon}, {"Ma", 8.25, BodyKind::mars},
            {"Me", 12.0, BodyKind::mercury}, {"Ju", 17.75, BodyKind::jupiter}, {"Ve", 21.0, BodyKind::venus},
            {"Sa", 28.5, BodyKind::saturn}, {"Ra", 100.0, BodyKind::rahu}, {"Ke", 280.0, BodyKind::ketu},
            {"asc", 215.0, BodyKind::cusp1}}},
    {"degrees", 10, true,
        {{"Su", 271.5, BodyKind::sun}, {"Mo", 282.25, BodyKind::moon}, {"Ma", 29.5, BodyKind::mars},
            {"Me", 285.0, BodyKind::mercury}, {"Ju", 45.0, BodyKind::jupiter}, {"Ve", 300.125, BodyKind::venus},
            {"Sa", 190.0, BodyKind::saturn}, {"Ra", 150.0, BodyKind::rahu}, {"Ke", 330.0, BodyKind::ketu},
            {"i", 275.0, BodyKind::cusp1}, {"iv", 5.0, BodyKind::cusp4}, {"vii", 95.0, BodyKind::cusp7},
            {"x", 185.0, BodyKind::cusp10}}},
};

// Zodiac order for the South chart; turned to start at the ascendant's sign for the North one.
std::vector<ChartCell> cellsOf(const GoldenChart& chart, bool byHouse)
{
    std::vector<ChartCell> cells(12);
    for (int i = 0; i < 12; ++i)
        cells[i].number = i + 1;
    for (const auto& e : chart.entries)
        cells[static_cast<int>(e.longitude / 30.0) % 12].bodies.push_back({e.label, e.kind, e.longitude});
    if (byHouse)
        std::rotate(cells.begin(), cells.begin() + (chart.ascendantSign - 1), cells.end());
    return cells;
}

QImage render(const GoldenChart& chart, bool north)
{
    test::useChartTestFonts();
    QImage image = test::blankImage(400, 400);
    QPainter painter(&image);
    if (north)
        NorthChartPainter(test::northInputs(cellsOf(chart, true))).paint(painter, {400, 400});
    else
        SouthChartPainter(test::southInputs(cellsOf(chart, false), chart.showDegrees)).paint(painter, {400, 400});
    return image;
}

TEST(ChartGoldenImages, BothStylesMatchTheirReviewedImages)
{
    for (const auto& chart : kCharts) {
        for (const bool north : {true, false}) {
            const QString name
                = QStringLiteral("golden/%1_%2.png")
                      .arg(north ? QStringLiteral("north") : QStringLiteral("south"), QString::fromUtf8(chart.name));
            SCOPED_TRACE(name.toStdString());
            test::expectMatchesReviewedImage(render(chart, north), name, 24);
        }
    }
}

} // namespace
} // namespace kelvora
