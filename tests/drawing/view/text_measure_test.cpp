#include <functional>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "drawing/font_service.h"
#include "drawing/layout_engine.h"
#include "drawing/view/layout_painter.h"
#include "drawing/view/qt_text.h"

namespace kelvora {
namespace {

TextSpan plainSpan(const QString& text, double size, std::optional<quint32> colour = {})
{
    TextSpan span;
    span.text = text;
    TextStyle style;
    style.fontSize = size;
    style.color = colour;
    span.style = style;
    return span;
}

// Two runs in different weights and colours, as a label with a bold name.
TextSpan twoRuns(double size)
{
    TextSpan span = plainSpan(QStringLiteral("Mercury "), size, 0xFF0000FF);
    TextStyle bold;
    bold.fontWeight = 700;
    bold.color = 0xFFFF0000;
    TextSpan child;
    child.text = QStringLiteral("12°34'56\" Vishakha 3");
    child.style = bold;
    span.children.push_back(child);
    return span;
}

// The measurer answers from a cache shared by every alignment and colour, and lays text out
// without colour formats. Each answer must be the size the full, coloured layout gives for
// exactly that request.
TEST(QtTextMeasurer, CachedAnswersEqualTheFullLayoutOfEachRequest)
{
    const FontService& fonts = fontService();
    QtTextMeasurer measurer(fonts);
    const double inf = Constraints::infinity;
    const std::vector<TextSpan> texts = {plainSpan(QStringLiteral("Sun"), 18.4765625),
        plainSpan(QStringLiteral("Ve/Ju/Ve"), 15, 0xFF336699), plainSpan(QString(), 12),
        plainSpan(QStringLiteral("The quick brown fox jumps over the lazy dog"), 20, 0xFF000000), twoRuns(17.5)};
    const std::vector<double> widths = {inf, 40, 95.5, 300};
    const TextAlign aligns[]
        = {TextAlign::start, TextAlign::left, TextAlign::center, TextAlign::right, TextAlign::end, TextAlign::justify};
    struct Limits {
        std::optional<int> maxLines;
        bool ellipsis;
    };
    const Limits limits[] = {{std::nullopt, false}, {1, true}, {2, false}};
    for (const TextDirection direction : {TextDirection::leftToRight, TextDirection::rightToLeft}) {
        for (const auto& text : texts) {
            for (const double width : widths) {
                for (const Limits& limit : limits) {
                    for (const TextAlign align : aligns) {
                        TextMeasurer::Params params;
                        params.align = align;
                        params.direction = direction;
                        params.maxLines = limit.maxLines;
                        params.ellipsis = limit.ellipsis;
                        SCOPED_TRACE(plainText(text).toStdString() + " width " + std::to_string(width) + " align "
                            + std::to_string(static_cast<int>(align)));
                        const QSizeF full = layoutParagraphText(text, params, width, fonts).size;
                        EXPECT_EQ(measurer.measure(text, params, width), full);
                        // Another colour is answered from the same entry, and must agree too.
                        TextSpan recoloured = text;
                        recoloured.style->color = 0xFF00FF00;
                        EXPECT_EQ(measurer.measure(recoloured, params, width), full);
                    }
                }
            }
        }
    }
    // What does change the size changes the answer: the weight, the text scale.
    TextSpan bold = plainSpan(QStringLiteral("Saturn"), 20);
    const QSizeF normal = measurer.measure(bold, {}, inf);
    bold.style->fontWeight = 900;
    EXPECT_GT(measurer.measure(bold, {}, inf).width(), normal.width());
    TextMeasurer::Params scaled;
    scaled.textScale = 2;
    EXPECT_GT(measurer.measure(bold, scaled, inf).width(), 1.9 * normal.width());
}

// A local family that finishes loading changes what its texts measure: the measurer forgets
// the sizes it measured before.
TEST(QtTextMeasurer, ForgetsSizesWhenALocalFamilyLoads)
{
    FontService fonts;
    QtTextMeasurer measurer(fonts);
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/noto/NotoSansTamil-Regular.ttf"),
        dir.filePath(QStringLiteral("NotoSansTamil-Regular.ttf"))));
    installQtFontRegistrar(fonts);
    fonts.useLocalFontFolder(dir.path());
    TextSpan text = plainSpan(QStringLiteral("Sun Moon Mars Mercury"), 20);
    text.style = withFontFamily(fonts, QStringLiteral("Noto Sans Tamil"), *text.style);
    const QSizeF before = measurer.measure(text, {}, Constraints::infinity);
    fonts.finishPendingLoads();
    const QSizeF after = QtTextMeasurer(fonts).measure(text, {}, Constraints::infinity);
    ASSERT_NE(before, after); // the registered family draws differently from the fallback
    EXPECT_EQ(measurer.measure(text, {}, Constraints::infinity), after);
}

int pixelsNear(const QImage& image, QColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40
                && std::abs(c.blue() - colour.blue()) < 40;
        }
    }
    return count;
}

// A single run is drawn with the pen in its colour, several runs keep theirs in formats.
TEST(LayoutPainter, TextRunsDrawInTheirOwnColours)
{
    LayoutNode single = textNode(QStringLiteral("HHHH"), *plainSpan({}, 30, 0xFF00C000).style);
    const QImage green = renderToImage(single, {200, 60}, 1.0);
    EXPECT_GT(pixelsNear(green, QColor(0, 0xC0, 0)), 100);

    LayoutNode runs;
    runs.kind = LayoutKind::paragraph;
    runs.text = twoRuns(24);
    runs.softWrap = true;
    const QImage both = renderToImage(runs, {600, 60}, 1.0);
    EXPECT_GT(pixelsNear(both, QColor(0, 0, 0xFF)), 50);
    EXPECT_GT(pixelsNear(both, QColor(0xFF, 0, 0)), 50);
    EXPECT_LT(pixelsNear(both, QColor(0, 0, 0)), 20);
}

} // namespace
} // namespace kelvora

namespace kelvora {
namespace {

// A kept layout is handed out again only for what it was laid out from: the colours count when
// they are laid out, the alignment always (it places the lines), and so do the width and the
// font service. Each one drawn is the layout a fresh call makes.
TEST(KeptParagraphLayout, IsSharedOnlyForEverythingItWasLaidOutFrom)
{
    const FontService& fonts = fontService();
    const FontService otherFonts;
    TextMeasurer::Params centred;
    centred.align = TextAlign::center;
    const TextSpan blue = plainSpan(QStringLiteral("Jupiter retrograde"), 16, 0xFF0000FF);
    const TextSpan red = plainSpan(QStringLiteral("Jupiter retrograde"), 16, 0xFFFF0000);

    const auto kept = keptParagraphLayout(blue, centred, 300, fonts, false);
    EXPECT_EQ(keptParagraphLayout(blue, centred, 300, fonts, false), kept);
    EXPECT_EQ(keptParagraphLayout(red, centred, 300, fonts, false), kept); // colour not laid out
    EXPECT_NE(
        keptParagraphLayout(red, centred, 300, fonts, true), keptParagraphLayout(blue, centred, 300, fonts, true));
    EXPECT_NE(keptParagraphLayout(blue, {}, 300, fonts, false), kept);
    EXPECT_NE(keptParagraphLayout(blue, centred, 250, fonts, false), kept);
    EXPECT_NE(keptParagraphLayout(blue, centred, 300, otherFonts, false), kept);

    struct Case {
        TextSpan text;
        TextMeasurer::Params params;
        double width;
        bool colours;
    };
    const std::vector<Case> cases = {{blue, centred, 300, false}, {blue, {}, 80, false},
        {twoRuns(15), centred, 120, true}, {twoRuns(15), {}, Constraints::infinity, false}};
    for (const Case& c : cases) {
        const ParagraphLayout fresh = c.colours ? layoutParagraphText(c.text, c.params, c.width, fonts)
                                                : layoutUncolouredText(c.text, c.params, c.width, fonts);
        const auto shared = keptParagraphLayout(c.text, c.params, c.width, fonts, c.colours);
        EXPECT_EQ(shared->size, fresh.size);
        ASSERT_EQ(shared->layout->lineCount(), fresh.layout->lineCount());
        for (int i = 0; i < fresh.layout->lineCount(); ++i) {
            EXPECT_EQ(shared->layout->lineAt(i).position(), fresh.layout->lineAt(i).position());
            EXPECT_EQ(shared->layout->lineAt(i).textStart(), fresh.layout->lineAt(i).textStart());
            EXPECT_EQ(shared->layout->lineAt(i).cursorToX(0), fresh.layout->lineAt(i).cursorToX(0));
        }
        EXPECT_EQ(shared->layout->formats().size(), fresh.layout->formats().size());
    }

    // Dropped, the next call lays the text out again, to the same size.
    dropKeptParagraphLayouts();
    const auto again = keptParagraphLayout(blue, centred, 300, fonts, false);
    EXPECT_NE(again.get(), kept.get());
    EXPECT_EQ(again->size, kept->size);
}

} // namespace
} // namespace kelvora

namespace kelvora {
namespace {

// Qt rounds the sizes it draws fonts at, so sizes that a fit search tries may draw alike: such
// texts, laid out afresh each on its own fonts, measure and paint pixel for pixel the same,
// which is what lets the measurer and the kept layouts share one layout among them.
TEST(QtTextMeasurer, SizesDrawnAlikeLayOutAndPaintAlike)
{
    const FontService& fonts = fontService();
    QtTextMeasurer measurer(fonts);
    TextSpan devanagari = plainSpan(QStringLiteral("नमस्ते Mars 12°"), 0, 0xFF000000);
    devanagari.style->fontFamily = QStringLiteral("Roboto");
    devanagari.style->fontFamilyFallback = QStringList {QStringLiteral("Noto Sans Devanagari")};
    const auto paint = [&](const TextSpan& text, double width) {
        SharedFonts own;
        const ParagraphLayout laid = layoutParagraphText(text, {}, width, fonts, &own);
        QImage image(240, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        laid.layout->draw(&painter, {2, 2});
        painter.end();
        return std::pair(laid.size, image);
    };
    int alike = 0;
    for (double size = 10; size <= 20; size += 10.0 / 256) {
        const double next = size + 10.0 / 256;
        for (const TextSpan& base :
            {plainSpan(QStringLiteral("Amatya Karaka Vishakha 3"), 0, 0xFF202020), twoRuns(0), devanagari}) {
            TextSpan one = base;
            TextSpan other = base;
            one.style->fontSize = size;
            other.style->fontSize = next;
            TextStyle font = *one.style;
            TextStyle nextFont = *other.style;
            if (measurer.drawnFontSize(font) != measurer.drawnFontSize(nextFont)) {
                continue;
            }
            ++alike;
            SCOPED_TRACE(plainText(base).toStdString() + " at " + std::to_string(size));
            for (const double width : {Constraints::infinity, 90.0}) {
                const auto [size1, image1] = paint(one, width);
                const auto [size2, image2] = paint(other, width);
                EXPECT_EQ(size1, size2);
                EXPECT_EQ(image1, image2);
                EXPECT_EQ(measurer.measure(one, {}, width), size1);
                EXPECT_EQ(measurer.measure(other, {}, width), size2);
            }
        }
    }
    EXPECT_GT(alike, 200); // most neighbouring trial sizes are drawn alike here
}

// A text laid out on one line at one width lies out alike at any width from its natural width
// up, wider or narrower than the first: the measurer answers such widths from the first layout,
// and a line drawn from its left edge is handed out for them. Over the texts the vedic tables
// show (trailing spaces, the weights and sizes a fit tries, a script fallback, several runs),
// each answer is the size a fresh layout at that width gives, and each shared line draws as the
// fresh one does.
TEST(QtTextMeasurer, OneLineAtOneWidthIsTheSameAtEveryWidthFromItsNaturalWidth)
{
    const FontService& fonts = fontService();
    const auto draw = [](const ParagraphLayout& laid) {
        QImage image(420, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(2.37, 3.61);
        for (int i = 0; i < laid.layout->lineCount(); ++i) {
            laid.layout->lineAt(i).draw(&painter, {0, 0});
        }
        painter.end();
        return image;
    };
    std::vector<TextSpan> texts;
    for (const QString& text : {QStringLiteral("Mo Ma Ju "), QStringLiteral("Su Mo Ve Sa "), QStringLiteral("Ve "),
             QStringLiteral("Extreme enemy"), QStringLiteral("Great friend"), QStringLiteral("Saturn"),
             QStringLiteral("Planetary Aspects"), QStringLiteral("60.00"), QStringLiteral("00°08'07\""),
             QStringLiteral("Venus in VII"), QStringLiteral("Sudhaamritaamshu"), QStringLiteral("Vi ff fi Wy.")}) {
        for (const double size : {10.0, 12.265625, 14.4921875, 17.8515625, 18.4765625, 20.0}) {
            for (const int weight : {300, 400, 700}) {
                TextSpan span = plainSpan(text, size, 0xFF202020);
                span.style->fontWeight = weight;
                texts.push_back(span);
            }
        }
    }
    TextSpan devanagari = plainSpan(QStringLiteral("नमस्ते Mars 12° "), 16, 0xFF000000);
    devanagari.style->fontFamily = QStringLiteral("Roboto");
    devanagari.style->fontFamilyFallback = QStringList {QStringLiteral("Noto Sans Devanagari")};
    texts.push_back(devanagari);
    texts.push_back(twoRuns(14.4921875));
    int shared = 0;
    for (const TextSpan& text : texts) {
        SCOPED_TRACE(plainText(text).toStdString() + " at " + std::to_string(*text.style->fontSize));
        const ParagraphLayout wide = layoutUncolouredText(text, {}, 400, fonts);
        ASSERT_EQ(wide.layout->lineCount(), 1);
        const double natural = wide.layout->lineAt(0).naturalTextWidth();
        for (const double first : {400.0, natural}) {
            for (const double width : {natural, natural + 0.01, natural + 3.3, (natural + 400) / 2, 400.0}) {
                dropKeptParagraphLayouts(false);
                QtTextMeasurer measurer(fonts);
                const ParagraphLayout fresh = layoutUncolouredText(text, {}, width, fonts);
                ASSERT_EQ(fresh.layout->lineCount(), 1) << width;
                measurer.measure(text, {}, first);
                EXPECT_EQ(measurer.measure(text, {}, width), fresh.size) << width;
                const auto kept = keptParagraphLayout(text, {}, first, fonts, false);
                const auto atWidth = keptParagraphLayout(text, {}, width, fonts, false);
                shared += atWidth == kept ? 1 : 0;
                EXPECT_EQ(atWidth->size, fresh.size) << width;
                EXPECT_EQ(draw(*atWidth), draw(fresh)) << width;
            }
        }
    }
    EXPECT_EQ(shared, static_cast<int>(texts.size()) * 10);

    // Centred, wrapped, limited or cut lines are laid out at their own width.
    dropKeptParagraphLayouts();
    const TextSpan sun = plainSpan(QStringLiteral("Sun Moon"), 18, 0xFF000000);
    const double natural = keptParagraphLayout(sun, {}, 300, fonts, false)->size.width();
    TextMeasurer::Params centred;
    centred.align = TextAlign::center;
    EXPECT_NE(
        keptParagraphLayout(sun, centred, 300, fonts, false), keptParagraphLayout(sun, centred, 200, fonts, false));
    TextMeasurer::Params limited;
    limited.maxLines = 1;
    limited.ellipsis = true;
    EXPECT_NE(
        keptParagraphLayout(sun, limited, 300, fonts, false), keptParagraphLayout(sun, limited, 200, fonts, false));
    const auto narrow = keptParagraphLayout(sun, {}, natural - 1, fonts, false);
    EXPECT_EQ(narrow->layout->lineCount(), 2);
    QtTextMeasurer measurer(fonts);
    measurer.measure(sun, {}, 300);
    EXPECT_EQ(measurer.measure(sun, {}, natural - 1), layoutUncolouredText(sun, {}, natural - 1, fonts).size);
}

// A text drawn from its flush-left layout, each line moved over, gives the bytes of the layout
// made in its alignment: centred, right and end, on one line and wrapped, with trailing spaces,
// other scripts and two runs, at widths anywhere between pixels, drawn at offsets between
// pixels; the single line also from a flush-left layout made at another width.
TEST(KeptDrawnParagraph, MovedLinesDrawAsTheAlignedLayout)
{
    const FontService& fonts = fontService();
    const std::vector<TextSpan> texts = {plainSpan(QStringLiteral("Sun"), 18.4765625),
        plainSpan(QStringLiteral("Sa "), 14.4921875), plainSpan(QStringLiteral("Extreme enemy"), 15.3),
        plainSpan(QStringLiteral("नमस्ते Mars 12°34'"), 13), plainSpan(QString(), 12), twoRuns(11.7),
        plainSpan(QStringLiteral("Purva Bhadrapada 4, Jupiter, lord of the second and fifth houses"), 16.2)};
    const auto draw = [](const ParagraphLayout& layout, const std::function<double(int)>& shift, QPointF at) {
        QImage image(360, 160, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(at);
        painter.setPen(Qt::black);
        for (int i = 0; i < layout.layout->lineCount(); ++i) {
            layout.layout->lineAt(i).draw(&painter, {shift(i), 0});
        }
        painter.end();
        return image;
    };
    QRandomGenerator random(71);
    int moved = 0;
    for (const TextSpan& text : texts) {
        for (const TextAlign align : {TextAlign::center, TextAlign::right, TextAlign::end}) {
            for (int i = 0; i < 12; ++i) {
                const double width = 20 + random.bounded(280.0);
                const QPointF at(random.bounded(30.0), random.bounded(10.0));
                TextMeasurer::Params params;
                params.align = align;
                const bool coloured = !text.children.empty();
                SCOPED_TRACE(plainText(text).toStdString() + " at " + std::to_string(width));
                if (i % 3 == 0) {
                    // A flush-left line made wider first, shared by the narrower width.
                    TextMeasurer::Params left = params;
                    left.align = TextAlign::left;
                    keptParagraphLayout(text, left, width + 37.25, fonts, coloured);
                }
                const DrawnParagraph drawn = keptDrawnParagraph(text, params, width, fonts, coloured);
                moved += drawn.moved ? 1 : 0;
                const auto aligned = keptParagraphLayout(text, params, width, fonts, coloured);
                ASSERT_EQ(draw(
                              *drawn.layout, [&](int line) { return drawn.lineShift(line); }, at),
                    draw(
                        *aligned, [](int) { return 0.0; }, at));
            }
        }
    }
    EXPECT_EQ(moved, 7 * 3 * 12);
    // Lines wider than a narrow width (a glyph each) keep the layout's own alignment.
    for (const double width : {2.5, 6.3}) {
        TextMeasurer::Params params;
        params.align = TextAlign::center;
        const TextSpan text = plainSpan(QStringLiteral("WMW"), 20);
        const DrawnParagraph drawn = keptDrawnParagraph(text, params, width, fonts, false);
        EXPECT_FALSE(drawn.moved);
        ASSERT_EQ(draw(*drawn.layout, [&](int line) { return drawn.lineShift(line); }, {3.3, 1.7}),
            draw(*keptParagraphLayout(text, params, width, fonts, false), [](int) { return 0.0; }, {3.3, 1.7}));
    }
}

// Over many texts, boxes and wrappings measured by Qt, the search finds the bisection's size.
TEST(QtTextMeasurer, SearchFindsTheBisectionsSizeForRealTexts)
{
    QtTextMeasurer measurer(fontService());
    TextFitState state({QStringLiteral("Roboto"), 10, 20, false});
    const QString texts[] = {QStringLiteral("Karakas"), QStringLiteral("Atma Karaka"), QStringLiteral("29°19'14\""),
        QStringLiteral("Bhratru Karaka Mars in Libra"), QStringLiteral("Ve/Ju/Ve"), QStringLiteral("नमस्ते Mars"),
        QStringLiteral("Purva Bhadrapada 4, Jupiter, lord of the second and fifth houses")};
    int cases = 0;
    for (const QString& text : texts) {
        for (const double width : {30.0, 55.5, 80.0, 121.0, 200.0, 333.0}) {
            for (const double height : {12.0, 18.5, 24.1, 40.0, 75.0}) {
                for (const bool wrap : {false, true}) {
                    const QSizeF box(width, height);
                    const TextSpan span = plainSpan(text, 14);
                    const auto fits
                        = [&](double s) { return textFitsBox(measurer, restyleSpan(span, state, s), box, wrap); };
                    const double searched = searchFontSize(
                        [&](double s) {
                            TextMeasurer::Params params;
                            const QSizeF size = measurer.measure(
                                restyleSpan(span, state, s), params, wrap ? width : Constraints::infinity);
                            return FitTrial {
                                fits(s), std::max(size.width() / (width + 0.1), size.height() / (height + 0.1))};
                        },
                        10, 20);
                    ASSERT_EQ(searched, bisectFontSize(fits, 10, 20))
                        << text.toStdString() << " in " << width << " x " << height << (wrap ? " wrapped" : "");
                    ++cases;
                }
            }
        }
    }
    EXPECT_EQ(cases, 420);
}

} // namespace
} // namespace kelvora
