/*
 * Exercises three chart painters at two levels. Most checks read the cells, text items or points a
 * painter works out before drawing; others paint into an image and then look at its pixels or at
 * the tap areas. Font sizes are checked with and without an attached fit state, which holds the
 * size range and is shared by pointer. The content keys and repaint answers are compared between
 * painters built from the same or different inputs.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "drawing/view/ashtakavarga_grid_painter.h"
#include "drawing/view/chakra_text.h"
#include "drawing/view/sarvatobhadra_chakra_painter.h"
#include "drawing/view/tripataki_chakra_painter.h"
#include "settings/app_settings.h"
#include "support/view/chart_view_fixtures.h"

namespace kelvora {
namespace {

std::vector<QColor> blackColours()
{
    return std::vector<QColor>(14, QColor(Qt::black));
}

// A marker holds body, nakshatra, pada and the retrograde flag. Bodies and nakshatras count from
// 0, padas from 1, so {6, 1, 2, true} is Saturn, retrograde, in the second quarter of Bharani.
SarvatobhadraChartData threeInOnePada()
{
    SarvatobhadraChartData data;
    // Bharani pada 2 holds the Sun, a retrograde Saturn and Rahu.
    data.markers = {{13, 5, 1, false}, {0, 1, 2, false}, {6, 1, 2, true}, {7, 1, 2, false}};
    data.sunVedhaLabels = {{4, QStringLiteral("sbcVidhunmukh")}};
    return data;
}

// The pointers lead into the caller's vector, so it must outlive the result and must not change
// meanwhile. Passing a temporary would leave them dangling. Cells keep their order, which the
// index checks rely on.
std::vector<const ChakraCell*> cellsOfGroup(const std::vector<ChakraCell>& cells, const QString& group)
{
    std::vector<const ChakraCell*> found;
    for (const auto& cell : cells) {
        if (cell.group == group) {
            found.push_back(&cell);
        }
    }
    return found;
}

TEST(SarvatobhadraPainter, CellsFillsAndBodySlices)
{
    test::useChartTestFonts();
    const SarvatobhadraChakraPainter painter(QStringLiteral("en"), threeInOnePada(), blackColours());
    const auto cells = painter.buildSarvatobhadraCells();
    const auto signs = cellsOfGroup(cells, QStringLiteral("signs"));
    ASSERT_EQ(signs.size(), 12u);
    EXPECT_EQ(*signs[0]->fill, QColor(0xEE, 0xE5, 0x98));
    // Column and row both start at 1.6 plus their number, in units of one cell: 1.6 + 3 = 4.6
    // across and 1.6 + 2 = 3.6 down.
    EXPECT_EQ(signs[0]->rect, QRectF(QPointF(4.6, 3.6), QPointF(5.6, 4.6))); // Taurus at row 2, column 3
    const auto nakshatras = cellsOfGroup(cells, QStringLiteral("nakshatras"));
    ASSERT_EQ(nakshatras.size(), 28u);
    EXPECT_EQ(*nakshatras[0]->fill, QColor(0xCE, 0xDF, 0xEF));
    EXPECT_EQ(cellsOfGroup(cells, QStringLiteral("innerSounds"))[0]->text, QStringLiteral("Aa\nअ"));
    // A line break starts a second line, as wide as its widest line.
    const TextStyle style = painter.sarvatobhadraCellStyle(20);
    const QSizeF one = chakraTextSize(QStringLiteral("Aa"), style);
    const QSizeF two = chakraTextSize(QStringLiteral("Aa\nAa"), style);
    EXPECT_GT(two.height(), 1.8 * one.height());
    EXPECT_NEAR(two.width(), one.width(), 0.5);

    // Body cells follow the sides: Bharani, the first column of the top side, comes before the
    // ascendant's Ardra on the left side.
    const auto planets = cellsOfGroup(cells, QStringLiteral("planets"));
    ASSERT_EQ(planets.size(), 4u);
    EXPECT_EQ(planets[3]->text, QStringLiteral("Asc"));
    // Bharani's x0 is 2.6, so its pada 2 starts at 2.85.
    QStringList texts;
    // The three bodies share one pada, a quarter of the cell's width, and split its height into
    // thirds in the order of the markers. With tops at 1.6, 1.933 and 2.267 they do not overlap.
    for (int i = 0; i < 3; ++i) {
        const ChakraCell& cell = *planets[static_cast<std::size_t>(i)];
        EXPECT_NEAR(cell.rect.left(), 2.85, 1e-12);
        EXPECT_NEAR(cell.rect.width(), 0.25, 1e-12);
        EXPECT_NEAR(cell.rect.top(), 1.6 + i / 3.0, 1e-12);
        EXPECT_NEAR(cell.rect.height(), 1.0 / 3.0, 1e-12);
        texts << cell.text;
    }
    EXPECT_EQ(texts, QStringList({QStringLiteral("Su"), QStringLiteral("SaR"), QStringLiteral("Ra")}));
    const auto solar = cellsOfGroup(cells, QStringLiteral("solarBindus"));
    // The mark of nakshatra 4 (Mrigashira) sits on the left side, turned a quarter back.
    const auto marked
        = std::find_if(solar.begin(), solar.end(), [](const ChakraCell* c) { return !c->text.isEmpty(); });
    ASSERT_NE(marked, solar.end());
    EXPECT_EQ((*marked)->text, QStringLiteral("Vidhunmukh"));
    EXPECT_DOUBLE_EQ((*marked)->rotation, -std::numbers::pi / 2);
    EXPECT_NEAR((*marked)->rect.left(), 0.4, 1e-12);
}

TEST(SarvatobhadraPainter, QuarterTurnsAndNakshatraNames)
{
    // The turns go clockwise about the centre of a square 12.2 wide. One turn maps y to x = 12.2 -
    // y, so the band from 0.4 to 0.7 at the top lands between 11.5 and 11.8 on the right, while
    // the old x of 2.6 becomes the new top.
    const QRectF top(QPointF(2.6, 0.4), QPointF(3.6, 0.7));
    EXPECT_EQ(rotateQuarterTurns(top, 0), top);
    const QRectF right = rotateQuarterTurns(top, 1);
    EXPECT_NEAR(right.left(), 11.5, 1e-12);
    EXPECT_NEAR(right.top(), 2.6, 1e-12);
    EXPECT_NEAR(right.right(), 11.8, 1e-12);
    EXPECT_NEAR(rotateQuarterTurns(top, 2).bottom(), 11.8, 1e-12);
    EXPECT_NEAR(rotateQuarterTurns(top, 3).left(), 0.4, 1e-12);

    const SarvatobhadraChakraPainter english(QStringLiteral("en"), std::nullopt, blackColours());
    // The index counts from 0 through 28 names. Abhijit takes 21, which moves Shravana to 22 and
    // Revati to 27, one later than in the list of 27.
    EXPECT_EQ(english.nakshatraLabel28(10), QStringLiteral("P. Phal."));
    // The 28th nakshatra's cell, not the panchang's "Abhijit Muhurta".
    EXPECT_EQ(english.nakshatraLabel28(21), QStringLiteral("Abhijit"));
    const auto cells = english.buildSarvatobhadraCells();
    EXPECT_EQ(std::count_if(cells.cbegin(), cells.cend(),
                  [](const ChakraCell& cell) {
                      return cell.group == QLatin1String("nakshatras") && cell.text == QLatin1String("Abhijit");
                  }),
        1);
    EXPECT_EQ(english.nakshatraLabel28(22), QStringLiteral("Shravana"));
    // The prefix shows which key was asked for. English uses its own short names, such as "P.
    // Phal.", where another language goes through the translation.
    auto hindi = [](const QString& key) { return QStringLiteral("hi:") + key; };
    const SarvatobhadraChakraPainter other(QStringLiteral("hi"), std::nullopt, blackColours(), hindi);
    EXPECT_EQ(other.nakshatraLabel28(10), QStringLiteral("hi:purvaPhalguni"));
    EXPECT_EQ(other.nakshatraLabel28(21), QStringLiteral("hi:abhijitNakshatra"));
    EXPECT_EQ(other.nakshatraLabel28(27), QStringLiteral("hi:revati"));
    EXPECT_EQ(other.sbcDayLabel(6), QStringLiteral("hi:sbcDay6"));
    // Without data no mark or body cell has text.
    for (const auto& cell : english.buildSarvatobhadraCells()) {
        if (cell.group == QLatin1String("planets") || cell.group.endsWith(QLatin1String("Bindus"))) {
            EXPECT_TRUE(cell.text.isEmpty());
        }
    }
}

TEST(SarvatobhadraPainter, GroupsShareOneSizeUnlessAllowed)
{
    test::useChartTestFonts();
    const QSizeF size(800, 800);
    auto nakshatraSizes = [&](bool different) {
        // Each call builds a new state, so no size measured under the other setting can carry
        // over.
        auto state = std::make_shared<TextFitState>(TextFitSettings {"Noto Sans", 10, 20, different});
        SarvatobhadraChakraPainter painter(QStringLiteral("en"), threeInOnePada(), blackColours());
        painter.attachFitState(state);
        EXPECT_EQ(painter.maxFitFontSize(size), 20.0); // never lowers the box's size
        const auto cells = painter.buildSarvatobhadraCells();
        const auto sizes = painter.sarvatobhadraFontSizes(cells, size);
        std::set<double> found;
        // The sizes run parallel to the cells, index by index. The set compares doubles exactly,
        // so it holds one entry only if the whole group got the identical size.
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].group == QLatin1String("nakshatras")) {
                found.insert(sizes[i]);
            }
        }
        return found;
    };
    EXPECT_EQ(nakshatraSizes(false).size(), 1u);
    EXPECT_GT(nakshatraSizes(true).size(), 1u);

    // A turned cell fits against its height: the right side's names are as large as the top's.
    const SarvatobhadraChakraPainter painter(QStringLiteral("en"), std::nullopt, blackColours());
    const auto cells = painter.buildSarvatobhadraCells();
    const auto names = cellsOfGroup(cells, QStringLiteral("nakshatras"));
    EXPECT_NEAR(painter.fitChakraCellSize(*names[7], size, 16), painter.fitChakraCellSize(*names[0], size, 16), 4);
    // Keeps the comparison above from passing with two sizes that have both collapsed to almost
    // nothing.
    EXPECT_GT(painter.fitChakraCellSize(*names[7], size, 16), 5);
}

TEST(SarvatobhadraPainter, ContentKeyFollowsLanguageAndData)
{
    const SarvatobhadraChakraPainter english(QStringLiteral("en"), threeInOnePada(), blackColours());
    const SarvatobhadraChakraPainter hindi(QStringLiteral("hi"), threeInOnePada(), blackColours());
    const SarvatobhadraChakraPainter empty(QStringLiteral("en"), std::nullopt, blackColours());
    EXPECT_NE(english.fitContentKey(), hindi.fitContentKey());
    EXPECT_TRUE(english.fitContentKey().startsWith(QStringLiteral("en:[[[13, 5, 1, false], [0, 1, 2, false]")));
    EXPECT_EQ(empty.fitContentKey(), QStringLiteral("en:null"));
    // Asks for a repaint even when compared with itself, so equal content does not save one here.
    EXPECT_TRUE(english.needsRepaint(english));
}

// Signs count from 0, so ascendant sign 4 is Leo. The body labels are in index order too, which
// makes 13 the ascendant. Without the wheel both tables stay empty and the flag is off. With it
// the tables are 7 by 12 and 7 by 8 by 12, every bindu count is 3, and a single contribution is
// set.
AshtakavargaGridPainter::Inputs wheelInputs(std::vector<ChakraBody> bodies, bool wheel = true)
{
    AshtakavargaGridPainter::Inputs inputs;
    inputs.data.ascendantSign = 4;
    inputs.data.moonSign = 7;
    inputs.data.sunSign = 1;
    inputs.data.bodies = std::move(bodies);
    if (wheel) {
        inputs.data.binduTable.assign(7, std::vector<int>(12, 3));
        inputs.data.contributionTable.assign(7, std::vector<std::vector<int>>(8, std::vector<int>(12, 0)));
        inputs.data.contributionTable[2][5][4] = 1;
    }
    inputs.showAshtakavarga = wheel;
    inputs.bodyColours = blackColours();
    for (const char* label : {"Su", "Mo", "Ma", "Me", "Ju", "Ve", "Sa", "Ra", "Ke", "Ur", "Ne", "Pl", "Fo", "Asc"}) {
        inputs.bodyLabels << QString::fromLatin1(label);
    }
    for (const char* label : {"Ar", "Ta", "Ge", "Cn", "Le", "Vi", "Li", "Sc", "Sg", "Cp", "Aq", "Pi"}) {
        inputs.signLabels << QString::fromLatin1(label);
    }
    inputs.interactive = true;
    return inputs;
}

// Bodies 0 to n - 1 share the sign. Only body 6 is retrograde, so it takes at least seven bodies
// to get the label "SaR".
std::vector<ChakraBody> bodiesInSign(int sign, int n)
{
    std::vector<ChakraBody> bodies;
    for (int i = 0; i < n; ++i) {
        bodies.push_back({i, sign, i == 6});
    }
    return bodies;
}

TEST(AshtakavargaGridPainter, SectorsAndBodyColumns)
{
    test::useChartTestFonts();
    const QSizeF size(1000, 1000);
    const AshtakavargaGridPainter painter(wheelInputs(bodiesInSign(4, 7)));
    const auto items = painter.wheelTextItems(size);
    // Sector 0 is the ascendant's sign at the top, numbered 1.
    EXPECT_EQ(items[0].text, QStringLiteral("1"));
    EXPECT_NEAR(items[0].box.center().x(), 500, 1e-9);
    EXPECT_LT(items[0].box.center().y(), 500);
    EXPECT_EQ(items[1].text, QStringLiteral("Le"));
    std::set<double> lefts;
    QStringList texts;
    // Columns are counted by their distinct left edges, rounded to a thousandth so that floating
    // point noise does not split one column into two.
    for (const auto& item : items) {
        if (item.bodyIndex) {
            lefts.insert(std::round(item.box.left() * 1000) / 1000);
            texts << item.text;
        }
    }
    EXPECT_EQ(lefts.size(), 3u); // seven bodies: three columns
    EXPECT_TRUE(texts.contains(QStringLiteral("SaR")));
    for (int n : {1, 2, 3, 4, 5}) {
        const AshtakavargaGridPainter p(wheelInputs(bodiesInSign(0, n), false));
        std::set<double> columns;
        for (const auto& item : p.signBodyItems(0, 0.5, 0, 0.14, size)) {
            columns.insert(std::round(item.box.left() * 1000) / 1000);
        }
        EXPECT_EQ(static_cast<int>(columns.size()), n <= 2 ? 1 : n <= 4 ? 2 : 3) << n;
    }
    // The kakshya labels never read upside down.
    for (const auto& item : items) {
        // A cosine of at least zero keeps the turn within a quarter to either side of upright.
        EXPECT_GE(std::cos(item.rotation), -1e-9);
    }
}

TEST(AshtakavargaGridPainter, BaseSizePolygonsAndTaps)
{
    test::useChartTestFonts();
    // The values agree with two corners per unit of radius, held between 24 and 1440: 5 would give
    // 10 and 2000 would give 4000.
    EXPECT_EQ(roundPolygonCorners(5), 24);
    EXPECT_EQ(roundPolygonCorners(400), 800);
    EXPECT_EQ(roundPolygonCorners(2000), 1440);

    // Without a fit state the base size is min(side / 36, 20): 20 at 1000, 15 at 540. The house
    // number is drawn at 0.85 of it unless its box is too small.
    for (const auto& [side, base] : {std::pair {1000.0, 20.0}, std::pair {540.0, 15.0}}) {
        const AshtakavargaGridPainter painter(wheelInputs({}));
        QImage image = test::blankImage(static_cast<int>(side), static_cast<int>(side));
        QPainter p(&image);
        painter.paint(p, QSizeF(side, side));
        WheelTextItem big;
        big.text = QStringLiteral("1");
        big.box = QRectF(0, 0, 1000, 1000);
        // One digit in a box of 1000 has room to spare, so the base size has to come back
        // unchanged.
        EXPECT_DOUBLE_EQ(painter.fitWheelText(big, base), base);
    }

    const QSizeF size(600, 600);
    const AshtakavargaGridPainter painter(wheelInputs({{13, 4, false}, {0, 4, false}, {1, 6, false}}));
    QImage image = test::blankImage(600, 600);
    QPainter p(&image);
    painter.paint(p, size);
    // The tap targets are read after painting, in the coordinates of the painted size. The count
    // is asserted first because targets 0 and 2 are indexed below.
    ASSERT_EQ(painter.hitTargets().size(), 3u);
    const QRectF asc = painter.hitTargets()[0].rect;
    EXPECT_EQ(painter.bodyAt(asc.center()), 13);
    // The corner still belongs to the label, while one unit to the left of the edge is already
    // outside.
    EXPECT_EQ(painter.bodyAt(asc.topLeft()), 13);
    EXPECT_EQ(painter.bodyAt(painter.hitTargets()[2].rect.center()), 1);
    EXPECT_EQ(painter.bodyAt(QPointF(300, 300)), std::nullopt); // the centre holds no label
    EXPECT_EQ(painter.bodyAt(QPointF(asc.left() - 1, asc.center().y())), std::nullopt);
    const auto regions = painter.hitRegions(size);
    ASSERT_EQ(regions.size(), 3u);
    // The ascendant was the first body given, but its region comes last and under a name of its
    // own, with the same rectangle as its tap target.
    EXPECT_EQ(regions.back().first, QStringLiteral("open:cusp1"));
    EXPECT_EQ(regions.back().second, asc);

    auto printed = wheelInputs({{13, 4, false}});
    printed.interactive = false;
    EXPECT_TRUE(AshtakavargaGridPainter(printed).hitRegions(size).empty());
}

TEST(AshtakavargaGridPainter, FitLimitAndContentKey)
{
    test::useChartTestFonts();
    auto state = std::make_shared<TextFitState>(TextFitSettings {"Noto Sans", 10, 20, false});
    AshtakavargaGridPainter painter(wheelInputs(bodiesInSign(2, 3)));
    EXPECT_DOUBLE_EQ(AshtakavargaGridPainter(wheelInputs({})).maxFitFontSize(QSizeF(2000, 2000)), 20.0);
    painter.attachFitState(state);
    const double small = painter.maxFitFontSize(QSizeF(300, 300));
    // Only a size above zero is asked for: a chart this small may need less than the 10 at which
    // the fit range begins.
    EXPECT_LT(small, 20.0);
    EXPECT_GT(small, 0.0);
    EXPECT_LT(small, painter.maxFitFontSize(QSizeF(900, 900)) + 1e-9);
    const AshtakavargaGridPainter sudarshan(wheelInputs(bodiesInSign(2, 3), false));
    EXPECT_NE(painter.fitContentKey(), sudarshan.fitContentKey());
    EXPECT_TRUE(painter.fitContentKey().startsWith(QStringLiteral("[[4, 7, 1, [[0, 2, false], [1, 2, false]")));
}

using Entry = TripatakiChakraPainter::TripatakiEntry;

// Numbers run from 1 to 12, and every third entry, beginning with the first, carries two labels.
// Each call returns a new list, which matters where painters are compared by the list they share.
std::shared_ptr<const std::vector<Entry>> twelveEntries()
{
    auto entries = std::make_shared<std::vector<Entry>>();
    for (int k = 0; k < 12; ++k) {
        entries->push_back(
            {k + 1, k % 3 == 0 ? QStringList {QStringLiteral("Su"), QStringLiteral("Mo")} : QStringList {}});
    }
    return entries;
}

TEST(TripatakiChakraPainter, LatticeAndEntryPoints)
{
    const QSizeF size(600, 500);
    // The points run counter-clockwise from the middle of the top edge: 2 is on the left, 6 at the
    // bottom, 8 on the right. Columns are 100 apart from x 100, rows 80 apart from y 90. Index 12
    // is past the last entry and gives the left and top limits of the drawing.
    EXPECT_EQ(TripatakiChakraPainter::entryPoint(0, size), QPointF(300, 90));
    EXPECT_EQ(TripatakiChakraPainter::entryPoint(2, size), QPointF(100, 170));
    EXPECT_EQ(TripatakiChakraPainter::entryPoint(6, size), QPointF(300, 410));
    EXPECT_EQ(TripatakiChakraPainter::entryPoint(8, size), QPointF(500, 330));
    EXPECT_EQ(TripatakiChakraPainter::entryPoint(12, size), QPointF(100, 10));

    // What is drawn stays inside x 100 … 500 and y 10 … 410 once the texts are left out.
    const TripatakiChakraPainter painter(std::make_shared<const std::vector<Entry>>(), Qt::black);
    QImage image = test::blankImage(600, 500);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter p(&image);
        painter.paint(p, size);
    }
    QRect drawn;
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 600; ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                drawn |= QRect(x, y, 1, 1);
            }
        }
    }
    EXPECT_NEAR(drawn.left(), 100, 1);
    EXPECT_NEAR(drawn.right(), 500, 1);
    EXPECT_NEAR(drawn.top(), 10, 1);
    EXPECT_NEAR(drawn.bottom(), 410, 1);
    // The flags: from (x_k, 10) to a third of a column across at y 30.
    EXPECT_LT(qGray(image.pixel(233, 30)), 128);
    EXPECT_GT(qGray(image.pixel(233, 40)), 128);
}

TEST(TripatakiChakraPainter, SizesStepsAndRepaints)
{
    test::useChartTestFonts();
    const auto entries = twelveEntries();
    const TripatakiChakraPainter painter(entries, Qt::black);
    EXPECT_EQ(painter.maxFitFontSize(QSizeF(600, 500)), 14);
    EXPECT_EQ(painter.tripatakiLineStep((*entries)[0], 14), 15);
    EXPECT_FALSE(TripatakiChakraPainter(entries, Qt::black).needsRepaint(painter));
    EXPECT_TRUE(TripatakiChakraPainter(entries, Qt::red).needsRepaint(painter));
    // The entries are equal but the list is another object, so the painter compares the pointer
    // and not the contents.
    EXPECT_TRUE(TripatakiChakraPainter(twelveEntries(), Qt::black).needsRepaint(painter));
    EXPECT_EQ(painter.fitContentKey().left(22), QStringLiteral("[[1, Su, Mo], [2], [3]"));

    // The first entry's number: its left edge at x + 10 = 310, centred on y − 10 = 80.
    QImage image = test::blankImage(600, 500);
    {
        QPainter p(&image);
        // The entry is numbered 7 but comes first in the list, and it is the position in the list
        // that places it, at (300, 90).
        TripatakiChakraPainter(std::make_shared<const std::vector<Entry>>(std::vector<Entry> {{7, {}}}), Qt::black)
            .paint(p, QSizeF(600, 500));
    }
    // The limits start beyond the window on the wrong side, so an image without any dark pixel
    // there fails the checks.
    int left = 600;
    double top = 500, bottom = 0;
    // Above the top edge (y 90) only the vertical through x 300 crosses this window.
    for (int y = 60; y < 88; ++y) {
        for (int x = 303; x < 340; ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                top = std::min<double>(top, y);
                bottom = std::max<double>(bottom, y);
            }
        }
    }
    EXPECT_NEAR(left, 311, 2);
    EXPECT_NEAR((top + bottom) / 2, 80, 2);

    auto state = std::make_shared<TextFitState>(TextFitSettings {"Noto Sans", 10, 20, false});
    TripatakiChakraPainter fitted(entries, Qt::black);
    fitted.attachFitState(state);
    const double size = fitted.maxFitFontSize(QSizeF(600, 500));
    EXPECT_LE(size, 20);
    EXPECT_GE(size, 10);
    // With a fit state attached, the line step has to follow the font size.
    EXPECT_GT(fitted.tripatakiLineStep((*entries)[0], 20), fitted.tripatakiLineStep((*entries)[0], 10));
}

} // namespace
} // namespace kelvora
