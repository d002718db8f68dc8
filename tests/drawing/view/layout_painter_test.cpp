#include <cstring>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "drawing/font_service.h"
#include "drawing/layout_engine.h"
#include "drawing/view/contrast_shade.h"
#include "drawing/view/layout_painter.h"
#include "drawing/view/qt_text.h"

namespace kelvora {
namespace {

TEST(ContrastingShade, StepsTowardsTheFallback)
{
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    // No preferred colour: the fallback, whatever the background.
    EXPECT_EQ(contrastingShade(std::nullopt, QColor(Qt::red), white), QColor(Qt::red));
    // A preferred colour that already reads is kept (step 0).
    EXPECT_EQ(contrastingShade(QColor(0, 0, 139), black, white), QColor(0, 0, 139));
    // Light grey on white: some step towards black is the first readable one, darker than the
    // start and not yet black.
    const QColor shade = contrastingShade(QColor(220, 220, 220), black, white);
    EXPECT_LT(shade.red(), 220);
    EXPECT_GT(shade.red(), 0);
    const double l = relativeLuminance(shade);
    EXPECT_GE((1.0 + 0.05) / (l + 0.05), 4.5);
    // Nothing between two mid greys reads on a mid grey: the fallback.
    EXPECT_EQ(
        contrastingShade(QColor(128, 128, 128), QColor(120, 120, 120), QColor(128, 128, 128)), QColor(120, 120, 120));
}

TEST(QtText, WrappingEllipsisAndLocalFamilies)
{
    FontService fonts;
    QtTextMeasurer measurer(fonts);
    TextSpan text;
    text.text = QStringLiteral("The quick brown fox jumps over the lazy dog");
    TextStyle style;
    style.fontSize = 20;
    text.style = style;
    const double inf = Constraints::infinity;
    const QSizeF line = measurer.measure(text, {}, inf);
    const QSizeF wrapped = measurer.measure(text, {}, line.width() / 2);
    EXPECT_GT(line.width(), 200);
    EXPECT_LE(wrapped.width(), line.width() / 2 + 0.01);
    EXPECT_GT(wrapped.height(), 1.5 * line.height());
    TextMeasurer::Params oneLine;
    oneLine.maxLines = 1;
    oneLine.ellipsis = true;
    EXPECT_NEAR(measurer.measure(text, oneLine, line.width() / 2).height(), line.height(), 0.01);
    // Larger text measures larger.
    style.fontSize = 40;
    text.style = style;
    EXPECT_GT(measurer.measure(text, {}, inf).width(), 1.9 * line.width());

    // A local family resolves to the family Qt registered from its file.
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/noto/NotoSansTamil-Regular.ttf"),
        dir.filePath(QStringLiteral("NotoSansTamil-Regular.ttf"))));
    installQtFontRegistrar(fonts);
    fonts.useLocalFontFolder(dir.path());
    const TextStyle tamil = withFontFamily(fonts, QStringLiteral("Noto Sans Tamil"), {});
    EXPECT_EQ(tamil.fontFamily, QStringLiteral("KelvoraLocal_notosanstamil"));
    fonts.finishPendingLoads();
    EXPECT_EQ(fontForStyle(tamil, fonts).families().value(0), QStringLiteral("Noto Sans Tamil"));
}

TEST(LayoutPainter, FillsBordersAndTextLandWhereLaidOut)
{
    LayoutNode red = sizedNode(40, 20);
    red.fill = 0xFFFF0000;
    LayoutNode framed = sizedNode(60, 30);
    framed.border = BorderSide {0xFF0000FF, 2};
    TextStyle style;
    style.fontSize = 24;
    style.color = 0xFF000000;
    LayoutNode text = textNode(QStringLiteral("HHHH"), style);
    LayoutNode tree = columnNode({red, framed, text}, 10);
    const QImage image = renderToImage(tree, {200, 200}, 2.0);
    ASSERT_EQ(image.size(), QSize(400, 400));
    EXPECT_EQ(image.pixelColor(40, 20), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(100, 20), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(2, 62), QColor(Qt::blue)); // the frame at y 30 (60 scaled)
    EXPECT_EQ(image.pixelColor(60, 90), QColor(Qt::white)); // inside the frame
    // The text starts at y 70 (140 scaled): some dark pixels in its first line.
    int dark = 0;
    for (int y = 140; y < 190; ++y) {
        for (int x = 0; x < 200; ++x) {
            dark += image.pixelColor(x, y).lightness() < 100;
        }
    }
    EXPECT_GT(dark, 100);
}

// A rounded frame's clip is set only for what reaches its corners or edges: the rest is drawn
// unclipped, which must give the bytes of drawing everything under the clip. Cells filled in
// translucent colours, texts (one spilling past the frame, one by a corner), table rules, a
// nested rounded frame and a painted picture, at whole and sub-pixel offsets and scales.
TEST(LayoutPainter, DeferredRoundedClipsGiveTheBytesOfClippingEverything)
{
    struct Picture : PainterParticipant {
        void paint(QPainter& painter, QSizeF size) const override
        {
            painter.fillRect(QRectF(-5, -5, size.width() + 10, size.height() + 10), QColor(0, 120, 0, 140));
        }
    };
    const auto frame = [](double width, double height) {
        std::vector<std::vector<LayoutNode>> rows;
        for (int r = 0; r < 6; ++r) {
            std::vector<LayoutNode> cells;
            for (int c = 0; c < 5; ++c) {
                TextStyle style;
                style.fontSize = 13 + c;
                style.fontWeight = c % 2 ? 700 : 400;
                style.color = qRgba(20 * c, 40, 200 - 20 * r, 150 + 20 * c);
                const QString text = r == 2 && c == 0 ? QStringLiteral("Overflowing far past the frame's edge")
                                                      : QStringLiteral("Ju %1.%2").arg(r).arg(c);
                LayoutNode cell = paddingNode(Insets::all(2), textNode(text, style, TextAlign::center));
                cell = boxNode(std::move(cell));
                cell.fill = qRgba(200, 60 + 30 * c, 90, 30 + 35 * r);
                if (r == 4 && c == 2) {
                    cell = painterNode(std::make_shared<Picture>());
                }
                cells.push_back(std::move(cell));
            }
            rows.push_back(std::move(cells));
        }
        LayoutNode table = tableNode(std::move(rows));
        table.tableBorder = BorderSide {0xB0404040, 1};
        LayoutNode inner = sizedNode(70, 30, textNode(QStringLiteral("Inner frame"), TextStyle {}));
        inner.fill = 0x80FFFF00;
        inner.radius = 12;
        inner.clip = true;
        LayoutNode body = sizedNode(width, height, columnNode({std::move(table), std::move(inner)}));
        body.fill = 0xFFF4F4F4;
        body.border = BorderSide {0xFF606060, 1};
        body.radius = 9;
        body.padding = Insets::all(1);
        body.clip = true;
        return body;
    };
    for (const double offset : {0.0, 0.25, 0.5, 0.8}) {
        for (const double scale : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << " scale " << scale);
            const LayoutNode tree = stackNode({positioned({3 + offset, 4 + offset}, frame(300, 150)),
                positioned({310.5 + offset, 2}, frame(160, 90))});
            // The engine fills every rectangle in both: only the clips differ.
            PaintEnvironment direct;
            direct.deferRoundedClips = false;
            direct.fillsOwnRects = false;
            PaintEnvironment deferring;
            deferring.fillsOwnRects = false;
            const QImage expected = renderToImage(tree, {480, 170}, scale, direct);
            const QImage deferred = renderToImage(tree, {480, 170}, scale, deferring);
            ASSERT_EQ(deferred.size(), expected.size());
            EXPECT_EQ(0, std::memcmp(deferred.constBits(), expected.constBits(), size_t(expected.sizeInBytes())));
        }
    }
}

// A translucent box taller than a band is filled a band of device rows at a time, which must give
// the bytes of one fill: cells from a few rows to several bands tall at sub-pixel places, in the
// open, inside a stack's clip and inside a rounded frame's clip (deferred or set at once), at
// scales that put the band edges between whole local units, on both image formats.
TEST(LayoutPainter, TranslucentFillsInBandsGiveTheBytesOfOneFill)
{
    const auto cells = [](double top) {
        std::vector<LayoutNode> column;
        const double heights[] = {3.3, 15.9, 16.4, 31.7, 47.2, 80.6};
        for (size_t i = 0; i < std::size(heights); ++i) {
            LayoutNode cell = sizedNode(40.0 + 7.3 * static_cast<double>(i), heights[i]);
            cell.fill = qRgba(200, 40 + 30 * static_cast<int>(i), 90, 20 + 40 * static_cast<int>(i));
            column.push_back(positioned({1.37 * static_cast<double>(i), top}, std::move(cell)));
            top += heights[i] + 0.61;
        }
        return stackNode(std::move(column));
    };
    LayoutNode clipped = sizedNode(70, 180, cells(-12.25));
    clipped.clip = true;
    LayoutNode frame = sizedNode(120, 200, cells(0.4));
    frame.fill = 0xFFF4F4F4;
    frame.radius = 11;
    frame.clip = true;
    const LayoutNode tree = stackNode({positioned({2.3, 3.6}, cells(0.0)), positioned({90.45, 1.2}, std::move(clipped)),
        positioned({170.7, 0.35}, std::move(frame))});
    for (const double scale : {1.0, 1.25, 1.5, 0.75}) {
        for (const bool deferred : {true, false}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << (deferred ? " deferred" : ""));
            PaintEnvironment whole;
            whole.fillsInBands = false;
            whole.fillsOwnRects = false;
            whole.deferRoundedClips = deferred;
            PaintEnvironment banded;
            banded.fillsOwnRects = false;
            banded.deferRoundedClips = deferred;
            const QImage expected = renderToImage(tree, {300, 240}, scale, whole);
            EXPECT_TRUE(renderToImage(tree, {300, 240}, scale, banded) == expected);
            // The screen's backing store has no alpha channel.
            QImage opaque(expected.size(), QImage::Format_RGB32);
            const auto paintOn = [&](const PaintEnvironment& environment) {
                opaque.fill(Qt::white);
                QPainter painter(&opaque);
                painter.scale(scale, scale);
                layoutAndPaint(painter, tree, {300, 240}, environment);
                return opaque.copy();
            };
            EXPECT_TRUE(paintOn(banded) == paintOn(whole));
        }
    }
}

// The lowest row with a dark pixel, or -1.
int inkBottom(const QImage& image)
{
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).lightness() < 128) {
                return y;
            }
        }
    }
    return -1;
}

// Painting lays a paragraph out again from the laid-out text: with the same parameters as the
// measurement, in the width it was given, it comes out at the measured size.
TEST(LayoutPainter, ParagraphsArePaintedAsTheyWereMeasured)
{
    const QString words = QStringLiteral("The quick brown fox jumps over the lazy dog and runs on");
    const auto styled = [](auto change) {
        TextStyle style;
        style.fontSize = 16;
        style.color = 0xFF000000;
        change(style);
        return style;
    };
    const auto plainNode = [&](const TextStyle& style) { return textNode(words, style); };
    const auto inherited = [&] {
        TextSpan root;
        root.style = styled([](TextStyle& s) {
            s.fontSize = 18;
            s.fontWeight = 700;
        });
        TextSpan bare;
        bare.text = words;
        TextSpan italic;
        italic.text = QStringLiteral(" and more after it");
        italic.style = styled([](TextStyle& s) {
            s.fontSize.reset();
            s.fontStyle = FontStyle::italic;
        });
        root.children = {bare, italic};
        return paragraphNode(root);
    };
    const auto limited = [&] {
        LayoutNode node = plainNode(styled([](TextStyle&) {}));
        node.maxLines = 2;
        node.ellipsis = true;
        node.textAlign = TextAlign::center;
        return node;
    };
    struct Case {
        const char* name;
        LayoutNode node;
    };
    const Case cases[] = {
        {"plain", plainNode(styled([](TextStyle&) {}))},
        {"bold italic", plainNode(styled([](TextStyle& s) {
             s.fontWeight = 700;
             s.fontStyle = FontStyle::italic;
         }))},
        {"underlined", plainNode(styled([](TextStyle& s) { s.decoration = TextDecoration::underline; }))},
        {"line height", plainNode(styled([](TextStyle& s) { s.height = 1.8; }))},
        {"inherited defaults", inherited()},
        {"two centred lines with an ellipsis", limited()},
    };
    const QSizeF box(150, 400);
    QtTextMeasurer measurer(fontService());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LaidOutNode laid = layoutTree(c.node, Constraints::tight(box), measurer);
        const ParagraphTextParams text = paragraphTextParams(c.node, laid.size.width());
        EXPECT_EQ(layoutParagraphText(laid.text, text.params, text.maxWidth, fontService()).size, laid.textSize);
        EXPECT_GT(laid.textSize.height(), 40); // wrapped

        // The painted lines end in the last measured line.
        const int bottom = inkBottom(renderToImage(c.node, box, 1.0));
        EXPECT_LE(bottom, laid.textSize.height() + 1);
        EXPECT_GT(bottom, laid.textSize.height() - 30);
    }
}

// What the clips hide wholly is left out: tables running on below a clipped box and a rounded
// frame, texts crossing their edges and texts just outside them (their glyphs' ink reaching in or
// not), a scaled table, at sub-pixel offsets and scales: the bytes of the engine drawing all of it
// with every shortcut of the painter turned off.
TEST(LayoutPainter, LeavingOutWhatTheClipsHideKeepsTheBytes)
{
    const auto rows = [](int count, double fontSize) {
        std::vector<std::vector<LayoutNode>> cells;
        for (int r = 0; r < count; ++r) {
            std::vector<LayoutNode> row;
            for (int c = 0; c < 3; ++c) {
                TextStyle style;
                style.fontSize = fontSize;
                style.color = 0xFF203040;
                LayoutNode cell
                    = boxNode(paddingNode(Insets::all(1.7), textNode(QStringLiteral("Jyq %1").arg(r), style)));
                cell.fill = r % 2 ? 0x0D000000 : 0xFFE8E0D0;
                row.push_back(std::move(cell));
            }
            cells.push_back(std::move(row));
        }
        LayoutNode table = tableNode(std::move(cells));
        table.tableBorder = BorderSide {0xFFB8B8B8, 1};
        return table;
    };
    TextStyle large;
    large.fontSize = 22;
    large.color = 0xFF000000;
    const auto spilling = [&](double top) {
        return positioned({4.3, top}, textNode(QStringLiteral("Glyphs gyjq reaching past the edge"), large));
    };
    LayoutNode clipped = sizedNode(110, 95.4, stackNode({positioned({0.6, 0.3}, rows(14, 12)), spilling(80.2)}));
    clipped.clip = true;
    LayoutNode frame = sizedNode(120, 110.6, stackNode({rows(16, 11), spilling(-18.5)}));
    frame.fill = 0xFFF4F4F4;
    frame.radius = 10;
    frame.clip = true;
    LayoutNode shrunk = sizedNode(100, 60, scaledNode(rows(12, 13), 0.7));
    const LayoutNode tree = stackNode({positioned({2.4, 30.7}, std::move(clipped)),
        positioned({130.35, 20.2}, std::move(frame)), positioned({260.6, 10.1}, std::move(shrunk)),
        // just below the clipped box and just above the frame: outside, but near enough to ink
        spilling(127.0), spilling(-6.0)});
    PaintEnvironment plain;
    plain.deferRoundedClips = false;
    plain.fillsInBands = false;
    plain.fillsOwnRects = false;
    plain.leavesOutUnseen = false;
    for (const double offset : {0.0, 0.45}) {
        for (const double scale : {1.0, 1.25, 2.0}) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << " scale " << scale);
            const LayoutNode moved = stackNode({positioned({offset, offset}, tree)});
            EXPECT_TRUE(renderToImage(moved, {380, 170}, scale) == renderToImage(moved, {380, 170}, scale, plain));
        }
    }
}

} // namespace
} // namespace kelvora
