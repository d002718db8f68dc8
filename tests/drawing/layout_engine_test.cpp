#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "drawing/design_text_size.h"
#include "drawing/layout_engine.h"
#include "support/fake_measurer.h"

namespace kelvora {
namespace {

TextStyle sized(double size)
{
    TextStyle style;
    style.fontSize = size;
    return style;
}

LayoutNode keyed(LayoutNode node, const char* key)
{
    node.key = QString::fromLatin1(key);
    return node;
}

QRectF rectOf(const LaidOutNode& root, const char* key)
{
    for (const auto& [k, rect] : keyedRects(root)) {
        if (k == QLatin1String(key)) {
            return rect;
        }
    }
    ADD_FAILURE() << "no node " << key;
    return {};
}

std::shared_ptr<const TextFitSettings> fit(double min, double max, bool perParagraph = false)
{
    return std::make_shared<TextFitSettings>(TextFitSettings {QStringLiteral("Roboto"), min, max, perParagraph});
}

TEST(Layout, RowSharesTheRestAmongFlexChildren)
{
    test::FakeMeasurer measurer;
    LayoutNode row = rowNode({keyed(sizedNode(30, 10), "fixed"), keyed(expanded(boxNode(), 1), "one"),
                                 keyed(expanded(boxNode(), 3), "three")},
        10);
    row.crossAxisAlignment = CrossAxisAlignment::stretch;
    const LaidOutNode laid = layoutTree(row, Constraints::tight({250, 40}), measurer);
    EXPECT_EQ(rectOf(laid, "fixed"), QRectF(0, 0, 30, 40)); // stretched across
    EXPECT_EQ(rectOf(laid, "one"), QRectF(40, 0, 50, 40));
    EXPECT_EQ(rectOf(laid, "three"), QRectF(100, 0, 150, 40));
}

TEST(Layout, ColumnAlignmentsAndMinimalMainAxis)
{
    test::FakeMeasurer measurer;
    LayoutNode column = columnNode({keyed(sizedNode(20, 10), "a"), keyed(sizedNode(40, 10), "b")});
    column.mainAxisAlignment = MainAxisAlignment::spaceBetween;
    column.crossAxisAlignment = CrossAxisAlignment::end;
    LaidOutNode laid = layoutTree(column, Constraints::loose({100, 100}), measurer);
    EXPECT_EQ(laid.size, QSizeF(40, 100));
    EXPECT_EQ(rectOf(laid, "a"), QRectF(20, 0, 20, 10));
    EXPECT_EQ(rectOf(laid, "b"), QRectF(0, 90, 40, 10));

    column.mainAxisMax = false;
    laid = layoutTree(column, Constraints::loose({100, 100}), measurer);
    EXPECT_EQ(laid.size, QSizeF(40, 20));
}

TEST(Layout, TableRowsAreAsTallAsTheirTallestCell)
{
    test::FakeMeasurer measurer;
    // Column 0 fixed 40, columns 1 and 2 share 160 as 1:3.
    LayoutNode table = tableNode({{keyed(sizedNode({}, 10), "r0c0"), sizedNode({}, 25), sizedNode({}, 5)},
                                     {sizedNode({}, 8), keyed(sizedNode({}, 8), "r1c1"), sizedNode({}, 8)}},
        {ColumnWidth::fixedWidth(40), ColumnWidth::flexible(1), ColumnWidth::flexible(3)});
    table.cellAlignment = CellVerticalAlignment::middle;
    const LaidOutNode laid = layoutTree(table, Constraints::loose({200, 500}), measurer);
    EXPECT_EQ(laid.columnWidths, (std::vector<double> {40, 40, 120}));
    EXPECT_EQ(laid.rowHeights, (std::vector<double> {25, 8}));
    EXPECT_EQ(laid.size, QSizeF(200, 33));
    EXPECT_EQ(rectOf(laid, "r0c0"), QRectF(0, 7.5, 40, 10));
    EXPECT_EQ(rectOf(laid, "r1c1"), QRectF(40, 25, 40, 8));
}

TEST(Layout, BoxAlignsItsChildInsidePaddingAndParagraphsWrap)
{
    test::FakeMeasurer measurer;
    LayoutNode box = sizedNode(200, 100, keyed(textNode(QStringLiteral("abcd"), sized(10)), "text"));
    box.padding = Insets::all(8);
    box.alignment = Alignment {1, 1};
    LaidOutNode laid = layoutTree(box, Constraints::loose({500, 500}), measurer);
    EXPECT_EQ(laid.size, QSizeF(200, 100));
    EXPECT_EQ(rectOf(laid, "text"), QRectF(172, 80, 20, 12)); // bottom right, 8 from the edges

    const LayoutNode narrow = sizedNode(18, {}, keyed(textNode(QStringLiteral("abcdefgh"), sized(10)), "text"));
    laid = layoutTree(narrow, Constraints::loose({500, 500}), measurer);
    EXPECT_EQ(rectOf(laid, "text").size(), QSizeF(18, 36)); // 40 wide text in three lines
}

// Remembers the parameters and width of every text it measures.
class RecordingMeasurer : public test::FakeMeasurer {
public:
    QSizeF measure(const TextSpan& text, const Params& params, double maxWidth) override
    {
        seen.push_back({params, maxWidth});
        return FakeMeasurer::measure(text, params, maxWidth);
    }
    std::vector<ParagraphTextParams> seen;
};

TEST(Layout, ParagraphsAreMeasuredWithTheirTextParams)
{
    const double inf = Constraints::infinity;
    struct Case {
        const char* name;
        bool softWrap;
        bool ellipsis;
        std::optional<int> maxLines;
        std::optional<int> expectedLines;
        double expectedWidth; // laid out in a box 80 wide
    };
    const Case cases[] = {
        {"wraps", true, false, {}, {}, 80},
        {"one unwrapped line", false, false, {}, {}, inf},
        {"unwrapped with an ellipsis is one cut line", false, true, {}, 1, 80},
        {"line limit with an ellipsis", true, true, 3, 3, 80},
        {"line limit kept when unwrapped", false, true, 2, 2, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutNode node = textNode(QStringLiteral("some words to lay out"), sized(12), TextAlign::center);
        node.softWrap = c.softWrap;
        node.ellipsis = c.ellipsis;
        node.maxLines = c.maxLines;
        node.textDirection = TextDirection::rightToLeft;
        node.textScale = 1.5;
        const ParagraphTextParams text = paragraphTextParams(node, 80);
        EXPECT_EQ(text.params.maxLines, c.expectedLines);
        EXPECT_EQ(text.params.ellipsis, c.ellipsis);
        EXPECT_EQ(text.params.align, TextAlign::center);
        EXPECT_EQ(text.params.direction, TextDirection::rightToLeft);
        EXPECT_EQ(text.params.textScale, 1.5);
        EXPECT_EQ(text.maxWidth, c.expectedWidth);

        RecordingMeasurer measurer;
        layoutTree(node, Constraints::loose({80, 200}), measurer);
        ASSERT_EQ(measurer.seen.size(), 1u);
        EXPECT_TRUE(measurer.seen[0] == text);
    }
}

TEST(Layout, StackPlacesPositionedChildrenAndScalesKeyedRects)
{
    test::FakeMeasurer measurer;
    LayoutNode page = sizedNode(400, 300, stackNode({keyed(positioned({100, 50}, sizedNode(30, 20)), "object")}));
    LaidOutNode laid = layoutTree(page, Constraints::tight({400, 300}), measurer);
    EXPECT_EQ(rectOf(laid, "object"), QRectF(100, 50, 30, 20));

    const LayoutNode scaled = scaledNode(page, 0.5);
    laid = layoutTree(scaled, Constraints::loose({1000, 1000}), measurer);
    EXPECT_EQ(laid.size, QSizeF(200, 150));
    EXPECT_EQ(rectOf(laid, "object"), QRectF(50, 25, 15, 10));
}

// A painter with two named regions, its left and right halves.
class HalvesPainter : public PainterParticipant {
public:
    void paint(QPainter&, QSizeF) const override { }
    std::vector<std::pair<QString, QRectF>> hitRegions(QSizeF size) const override
    {
        return {{QStringLiteral("left"), QRectF(0, 0, size.width() / 2, size.height())},
            {QStringLiteral("right"), QRectF(size.width() / 2, 0, size.width() / 2, size.height())}};
    }
};

TEST(Layout, HitTestThroughOffsetsScalesAndPainterRegions)
{
    test::FakeMeasurer measurer;
    const LayoutNode chart = keyed(sizedNode(100, 100, painterNode(std::make_shared<HalvesPainter>())), "chart");
    const LayoutNode page
        = keyed(scaledNode(sizedNode(400, 400, stackNode({positioned({200, 0}, chart)})), 0.5), "page");
    const LaidOutNode laid = layoutTree(page, Constraints::loose({1000, 1000}), measurer);
    EXPECT_EQ(hitTest(laid, {110, 10}),
        (QStringList {QStringLiteral("page"), QStringLiteral("chart"), QStringLiteral("left")}));
    EXPECT_EQ(hitTest(laid, {140, 10}),
        (QStringList {QStringLiteral("page"), QStringLiteral("chart"), QStringLiteral("right")}));
    EXPECT_EQ(hitTest(laid, {10, 10}), QStringList {QStringLiteral("page")});
    EXPECT_TRUE(hitTest(laid, {300, 10}).isEmpty());
}

// A painter that joins the fit, drawing one label whose size it reports through its key.
class FakeParticipant : public PainterParticipant, public TextFitParticipant {
public:
    void paint(QPainter&, QSizeF) const override { }
    void attachFitState(std::shared_ptr<TextFitState> s) override { state = std::move(s); }
    double maxFitFontSize(QSizeF) const override { return limit; }
    QString fitContentKey() const override { return content; }
    std::shared_ptr<TextFitState> state;
    double limit = 13;
    QString content = QStringLiteral("one");
};

TEST(AutoFit, CommonSizeIsTheLargestAtWhichEverythingFits)
{
    test::FakeMeasurer measurer;
    // "abcdef" is 3s wide: the 45 wide column fits 15 (and 0.1 more); the short text alone would
    // take 20.
    LayoutNode tree = autoFitNode(columnNode({keyed(textNode(QStringLiteral("abcdef"), {}), "long"),
                                      keyed(textNode(QStringLiteral("ab"), {}), "short")}),
        fit(10, 20));
    for (auto& paragraph : tree.children.front().children) {
        paragraph.softWrap = false; // a single line must fit the width on its own
    }
    const LaidOutNode laid = layoutTree(tree, Constraints::tight({45, 200}), measurer);
    const double size = *findLaidOut(laid, QStringLiteral("long"))->text.style->fontSize;
    EXPECT_LE(3 * size, 45.1);
    EXPECT_GT(size, 15.0 - 8.0 / 256.0); // the grid from the readable floor, 12
    EXPECT_EQ(findLaidOut(laid, QStringLiteral("short"))->text.style->fontSize, size);
}

TEST(AutoFit, PerParagraphSizesGrowInTreeOrder)
{
    test::FakeMeasurer measurer;
    // Two texts sharing a 60 wide row: the first grows while the second waits at the readable
    // floor (60 - 5 * 10 / 2 = 35 left: "abc" takes 23.3), then the second takes what is left.
    LayoutNode tree = autoFitNode(rowNode({keyed(textNode(QStringLiteral("abc"), {}), "first"),
                                      keyed(textNode(QStringLiteral("abcde"), {}), "second")}),
        fit(10, 40, true));
    const LaidOutNode laid = layoutTree(tree, Constraints::tight({60, 200}), measurer);
    const double first = *findLaidOut(laid, QStringLiteral("first"))->text.style->fontSize;
    const double second = *findLaidOut(laid, QStringLiteral("second"))->text.style->fontSize;
    EXPECT_NEAR(first, 35.0 / 1.5, 28.0 / 256.0);
    EXPECT_LE(1.5 * first + 2.5 * second, 60.1);
    EXPECT_NEAR(second, (60 - 1.5 * first) / 2.5, 28.0 / 256.0);
}

TEST(AutoFit, ParticipantCapsTheCommonSizeAndIconsKeepTheirs)
{
    test::FakeMeasurer measurer;
    auto participant = std::make_shared<FakeParticipant>();
    LayoutNode chart = painterNode(participant);
    chart.fitParticipant = participant;
    TextStyle icon = sized(24);
    icon.fontFamily = QStringLiteral("MaterialSymbolsOutlined");
    LayoutNode tree = autoFitNode(columnNode({keyed(textNode(QStringLiteral("x"), {}), "label"),
                                      keyed(textNode(QStringLiteral("i"), icon), "icon"), expanded(chart)}),
        fit(10, 20));
    const LaidOutNode laid = layoutTree(tree, Constraints::tight({300, 300}), measurer);
    EXPECT_EQ(findLaidOut(laid, QStringLiteral("label"))->text.style->fontSize, 13.0);
    EXPECT_EQ(findLaidOut(laid, QStringLiteral("icon"))->text.style->fontSize, 24.0);
    ASSERT_TRUE(participant->state);
    EXPECT_EQ(participant->state->currentFontSize, 13.0);
}

TEST(AutoFit, SearchesAgainOnlyWhenSomethingChanges)
{
    test::FakeMeasurer measurer;
    auto participant = std::make_shared<FakeParticipant>();
    participant->limit = 100;
    LayoutNode chart = painterNode(participant);
    chart.fitParticipant = participant;
    // The box fits with the layout's settings, which the language is part of.
    LayoutNode tree = autoFitNode(columnNode({textNode(QStringLiteral("abcdef"), {}), expanded(chart)}));
    const auto memory = tree.fitMemory;
    const TextFitSettings english = *fit(10, 20);
    TextFitSettings tamil = english;
    tamil.language = QStringLiteral("ta");

    layoutTree(tree, Constraints::tight({45, 200}), measurer, english);
    EXPECT_EQ(memory->searches, 1);
    const int calls = measurer.calls;
    layoutTree(tree, Constraints::tight({45, 200}), measurer, english);
    EXPECT_EQ(memory->searches, 1);
    EXPECT_LE(measurer.calls - calls, 2); // a plain layout, no trials

    layoutTree(tree, Constraints::tight({45, 200}), measurer, tamil);
    EXPECT_EQ(memory->searches, 2);
    layoutTree(tree, Constraints::tight({46, 200}), measurer, tamil);
    EXPECT_EQ(memory->searches, 3);
    participant->content = QStringLiteral("two");
    layoutTree(tree, Constraints::tight({46, 200}), measurer, tamil);
    EXPECT_EQ(memory->searches, 4);
    fontsChanged(tree);
    layoutTree(tree, Constraints::tight({46, 200}), measurer, tamil);
    EXPECT_EQ(memory->searches, 5);
}

// Notes the size of every text it measures.
class SizeRecordingMeasurer : public test::FakeMeasurer {
public:
    QSizeF measure(const TextSpan& text, const Params& params, double maxWidth) override
    {
        measured.emplace_back(plainText(text).toStdString(), flattenSpan(text).front().style.fontSize.value_or(0));
        return FakeMeasurer::measure(text, params, maxWidth);
    }
    std::vector<std::pair<std::string, double>> measured;
};

// A trial stops at the first text that overflows its room: at the sizes where the title is too
// wide nothing after it is measured, and a box after it keeps what its own search found. The
// size found is the one the whole layout sets, whichever text limits it.
TEST(AutoFit, ATrialStopsAtTheFirstTextThatOverflows)
{
    for (const double titleWidth : {64.0, 200.0}) {
        SCOPED_TRACE(titleWidth);
        const auto tree = [&] {
            LayoutNode title = keyed(textNode(QStringLiteral("abcdefgh"), {}), "title"); // 4s wide
            title.softWrap = false;
            std::vector<LayoutNode> items {sizedNode(titleWidth, 30, std::move(title))};
            for (int i = 0; i < 6; ++i) {
                LayoutNode cell = textNode(QStringLiteral("abcdef"), {}); // 3s: fits 54 up to 18
                cell.softWrap = false;
                items.push_back(sizedNode(54, std::nullopt, std::move(cell)));
            }
            items.push_back(autoFitNode(keyed(textNode(QStringLiteral("nested"), {}), "nested"), fit(10, 20)));
            LayoutNode column = columnNode(std::move(items));
            column.crossAxisAlignment = CrossAxisAlignment::start;
            return autoFitNode(std::move(column), fit(10, 20));
        }();
        SizeRecordingMeasurer measurer;
        const LaidOutNode laid = layoutTree(tree, Constraints::tight({200, 400}), measurer);
        // A text fits with 0.1 to spare: the title up to 16.025, the cells up to 18.033.
        const double limit = titleWidth == 64.0 ? 16.025 : 18.033;
        const double size = *findLaidOut(laid, QStringLiteral("title"))->text.style->fontSize;
        EXPECT_LE(size, limit);
        EXPECT_GT(size, limit - 10.0 / 256.0);
        for (const auto& [text, at] : measurer.measured) {
            if (titleWidth == 64.0 && at > size && text != "abcdefgh") {
                EXPECT_EQ(text, "nested") << at; // only the inner box's own search
                EXPECT_LE(at, 20.0);
            }
        }
        const LayoutNode& nested = tree.children.front().children.back();
        EXPECT_EQ(nested.fitMemory->searches, 1);
        EXPECT_EQ(*findLaidOut(laid, QStringLiteral("nested"))->text.style->fontSize, 20.0);
    }
}

// A trial stops at the first text that lies below the box wherever its table ends up: no row
// past it is measured, and the size found is the largest at which every row fits.
// An auto-fit box holding a table of `count` rows, each a label "r<i>" (`digits` wide, each
// digit s wide and every row 1.2 s tall) beside an "x" with `below` of room under it, in two
// flexible columns; a title above the table when `titled`.
LayoutNode fittedRows(
    int count, int digits, double min, double max, bool titled = false, double below = 0, double belowFirst = 0)
{
    std::vector<std::vector<LayoutNode>> rows;
    for (int i = 0; i < count; ++i) {
        LayoutNode cell = textNode(QStringLiteral("r%1").arg(i, digits, 10, QLatin1Char('0')), {});
        cell.softWrap = false;
        rows.push_back({paddingNode(Insets {}, std::move(cell)),
            paddingNode(Insets {0, 0, 0, i == 0 ? belowFirst : below}, textNode(QStringLiteral("x"), {}))});
    }
    LayoutNode table = tableNode(std::move(rows), {ColumnWidth::flexible(1), ColumnWidth::flexible(1)});
    table.cellAlignment = CellVerticalAlignment::fill;
    std::vector<LayoutNode> items;
    if (titled) {
        items.push_back(textNode(QStringLiteral("t"), {}));
    }
    items.push_back(std::move(table));
    LayoutNode column = columnNode(std::move(items));
    column.crossAxisAlignment = CrossAxisAlignment::start;
    return autoFitNode(std::move(column), fit(min, max));
}

// A title above the table counts: the rows lie below it.
TEST(AutoFit, ATrialStopsAtTheFirstRowBelowTheBox)
{
    for (const bool titled : {false, true}) {
        SCOPED_TRACE(titled ? "under a title" : "alone");
        const LayoutNode tree = fittedRows(6, 1, 10, 20, titled);
        SizeRecordingMeasurer measurer;
        const LaidOutNode laid = layoutTree(tree, Constraints::tight({200, 100}), measurer);
        // Six rows (and the title) fit with 0.1 to spare up to 100.1 / 7.2 (or 8.4).
        const double above = titled ? 1 : 0;
        const double limit = 100.1 / (7.2 + 1.2 * above);
        const double size = *tree.fitMemory->lastFontSize;
        EXPECT_LE(size, limit);
        EXPECT_GT(size, limit - 10.0 / 256.0);
        for (const auto& [text, at] : measurer.measured) {
            if (text.starts_with('r')) {
                // Row k is laid out only when the rows above it end inside the box.
                const int k = text[1] - '0';
                EXPECT_LE((k + above) * 1.2 * at, 100.1) << text << " at " << at;
            }
        }
        EXPECT_EQ(laid.children[0].children.back().rowHeights.size(), 6u);
    }
}

// A table twice as tall as its box at the largest size: the first trial stops at the row that
// reaches below the box, and the rows not laid out yet tell how much smaller the size must be, so
// the search lands next to the size found in a few trials instead of stepping down to it. The
// same under a title, with a first row far taller than the others and rows taller than the text
// that first reaches below the box (room under the cell beside it): the whole height of the row
// that reaches below, once laid out, tells how far the table reaches. A trial whose first rows, with
// the rest as the ones under the first, reach far below the box stops after three of them on that
// estimate: it guides the search, and the answer is still the one exact trials give.
TEST(AutoFit, ATableFarBelowItsBoxIsFittedInFewTrials)
{
    struct Case {
        std::string name;
        LayoutNode tree;
        double height;
        double limit; // the largest size that fits with 0.1 to spare
        size_t trials;
    };
    const Case cases[] = {
        // Thirty rows of 1.2 s. Thirteen trials before the rows' and columns' own extents guided
        // the search: now the largest size, one near the answer and the neighbours across it.
        {"even rows", fittedRows(30, 2, 10, 24), 440, 440.1 / 36.0, 4},
        // The title, a first row of 1.2 s + 120 and 29 rows of 1.2 s + 6. Twelve trials when the
        // share of texts laid out told the reach, the first row standing for many.
        {"uneven rows", fittedRows(30, 2, 10, 24, true, 6, 120), 800, (800.1 - 294) / 37.2, 5},
        // The title and 29 rows of 1.2 s + 6 below a first one of 1.2 s.
        {"under a title", fittedRows(30, 2, 10, 24, true, 6), 800, (800.1 - 174) / 37.2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SizeRecordingMeasurer measurer;
        layoutTree(c.tree, Constraints::tight({400, c.height}), measurer);
        const double size = *c.tree.fitMemory->lastFontSize;
        EXPECT_LE(size, c.limit);
        EXPECT_GT(size, c.limit - 14.0 / 256.0);
        std::set<double> tried;
        std::set<std::string> rowsAtLargest;
        for (const auto& [text, at] : measurer.measured) {
            if (text == "r00") {
                tried.insert(at);
            }
            if (text.starts_with('r') && at == 24) {
                rowsAtLargest.insert(text);
            }
        }
        EXPECT_LE(tried.size(), c.trials);
        EXPECT_EQ(rowsAtLargest, (std::set<std::string> {"r00", "r01", "r02"}));
    }
}

// Draws every size at its whole part, as Qt rounds the sizes of its fonts: sizes drawn alike
// measure alike.
class WholeSizeMeasurer : public test::FakeMeasurer {
public:
    static void toWhole(TextSpan& span)
    {
        if (span.style && span.style->fontSize) {
            span.style->fontSize = std::floor(*span.style->fontSize);
        }
        for (auto& child : span.children) {
            toWhole(child);
        }
    }
    QSizeF measure(const TextSpan& text, const Params& params, double maxWidth) override
    {
        TextSpan whole = text;
        toWhole(whole);
        return FakeMeasurer::measure(whole, params, maxWidth);
    }
    double drawnFontSize(const TextStyle& style) override { return std::floor(style.fontSize.value_or(0)); }
};

void expectSameLayout(const LaidOutNode& searched, const LaidOutNode& again)
{
    ASSERT_EQ(searched.node, again.node);
    EXPECT_EQ(searched.offset, again.offset);
    EXPECT_EQ(searched.size, again.size);
    EXPECT_EQ(searched.text, again.text);
    EXPECT_EQ(searched.textSize, again.textSize);
    EXPECT_EQ(searched.columnWidths, again.columnWidths);
    EXPECT_EQ(searched.rowHeights, again.rowHeights);
    ASSERT_EQ(searched.children.size(), again.children.size());
    for (size_t i = 0; i < searched.children.size(); ++i) {
        expectSameLayout(searched.children[i], again.children[i]);
    }
}

// The layout a search ends with is the one its box lays out at the size found when nothing
// changed (no search then): the texts restyled at that size, an icon keeping its own, the filled
// rows and their cells placed alike. Boxes of several heights end on sizes that fit at once,
// after trials too tall for the box, on sizes drawn as a smaller one that fitted, and on the
// floor, too tall even there.
TEST(AutoFit, TheSearchEndsOnTheLayoutOfTheSizeFound)
{
    for (const bool whole : {false, true}) {
        for (const double height : {20.0, 40.0, 75.0, 110.0, 400.0}) {
            SCOPED_TRACE(std::to_string(height) + (whole ? " whole sizes" : " exact sizes"));
            std::vector<std::vector<LayoutNode>> rows;
            const QStringList texts {QStringLiteral("abcdef"), QStringLiteral("ab"), QStringLiteral("abcdefghij"),
                QStringLiteral("a b c d"), QStringLiteral("abc"), QString()};
            for (qsizetype i = 0; i + 1 < texts.size(); i += 2) {
                rows.push_back({textNode(texts[i], {}), textNode(texts[i + 1], {}, TextAlign::center)});
            }
            TextStyle icon;
            icon.fontFamily = QStringLiteral("MaterialSymbols Outlined");
            icon.fontSize = 13;
            rows.back().back() = textNode(QStringLiteral("x"), icon);
            LayoutNode table = tableNode(std::move(rows), {ColumnWidth::flexible(), ColumnWidth::flexible()});
            table.cellAlignment = CellVerticalAlignment::fill;
            const LayoutNode tree = autoFitNode(
                columnNode({keyed(textNode(QStringLiteral("title"), {}), "title"), std::move(table)}), fit(10, 20));
            WholeSizeMeasurer rounding;
            test::FakeMeasurer exact;
            TextMeasurer& measurer = whole ? static_cast<TextMeasurer&>(rounding) : exact;
            const Constraints box = Constraints::tight({120, height});
            const LaidOutNode searched = layoutTree(tree, box, measurer);
            const LaidOutNode again = layoutTree(tree, box, measurer);
            EXPECT_EQ(tree.fitMemory->searches, 1);
            EXPECT_EQ(
                *findLaidOut(searched, QStringLiteral("title"))->text.style->fontSize, *tree.fitMemory->lastFontSize);
            expectSameLayout(searched, again);
        }
    }
}

TEST(AutoFit, TextOutsideTheBoxGetsTheFloorAndAnEmptyBoxIsSmallest)
{
    test::FakeMeasurer measurer;
    LayoutNode outside
        = autoFitNode(stackNode({keyed(positioned({-5, 0}, textNode(QStringLiteral("a"), {})), "t")}), fit(6, 20));
    const LaidOutNode laid = layoutTree(outside, Constraints::tight({100, 100}), measurer);
    EXPECT_EQ(findLaidOut(laid, QStringLiteral("t"))->text.style->fontSize, 10.0); // the readable floor

    LayoutNode empty = autoFitNode(boxNode(), fit(10, 20));
    empty.children.clear();
    EXPECT_EQ(layoutTree(empty, Constraints {5, 50, 7, 70}, measurer).size, QSizeF(5, 7));
}

TEST(AutoFit, TitlesStayReadableBesideACrowdedChart)
{
    struct Case {
        const char* what;
        double min, max, designSize, floor;
    };
    const Case cases[] = {
        {"five eighths of the design text size", 6, 20, 16, 10},
        {"a larger minimum stands", 14, 20, 16, 14},
        {"never above the maximum", 4, 9, 16, 9},
        {"follows the design text size", 6, 20, 24, 15},
    };
    const double saved = designTextSize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setDesignTextSize(c.designSize);
        EXPECT_DOUBLE_EQ(readableFontFloor(*fit(c.min, c.max)), c.floor);
    }
    setDesignTextSize(saved);

    // A chart that fits nothing above 8 no longer takes the title down with it: the chart keeps
    // the settings' minimum for its own cells.
    test::FakeMeasurer measurer;
    auto chart = std::make_shared<FakeParticipant>();
    chart->limit = 8;
    LayoutNode painter = painterNode(chart);
    painter.fitParticipant = chart;
    const LayoutNode tree = autoFitNode(
        columnNode({keyed(textNode(QStringLiteral("Hora"), {}), "title"), expanded(painter)}), fit(6, 20));
    const LaidOutNode laid = layoutTree(tree, Constraints::tight({300, 300}), measurer);
    EXPECT_EQ(findLaidOut(laid, QStringLiteral("title"))->text.style->fontSize, 10.0);
    EXPECT_EQ(chart->state->currentFontSize, 10.0);
    EXPECT_EQ(chart->state->settings.minimumFontSize, 6.0);
    EXPECT_FALSE(laid.clip);
}

TEST(AutoFit, TextThatCannotFitAtTheFloorIsCutAtItsOwnRoom)
{
    test::FakeMeasurer measurer;
    // At the floor, 10, "abcdefghij" is 50 wide on one line in a 40 wide box; "ab" fits beside it.
    LayoutNode column = columnNode({keyed(textNode(QStringLiteral("abcdefghij"), {}), "long"),
        keyed(textNode(QStringLiteral("ab"), {}), "short")});
    column.crossAxisAlignment = CrossAxisAlignment::start;
    column.children.front().softWrap = false;
    const LayoutNode cut = autoFitNode(column, fit(6, 20));
    const LaidOutNode laid = layoutTree(cut, Constraints::tight({40, 100}), measurer);
    EXPECT_EQ(findLaidOut(laid, QStringLiteral("long"))->text.style->fontSize, 10.0);
    EXPECT_TRUE(laid.clip);
    EXPECT_TRUE(findLaidOut(laid, QStringLiteral("long"))->clip);
    EXPECT_FALSE(findLaidOut(laid, QStringLiteral("short"))->clip);

    // Wrapped, the same text fits in two lines: nothing is cut.
    column.children.front().softWrap = true;
    const LayoutNode wrapping = autoFitNode(column, fit(6, 20));
    const LaidOutNode wrapped = layoutTree(wrapping, Constraints::tight({40, 100}), measurer);
    EXPECT_FALSE(wrapped.clip);
    EXPECT_FALSE(findLaidOut(wrapped, QStringLiteral("long"))->clip);

    // Rows pushed below the box are cut at the box, though each fits its own room.
    const LaidOutNode tall = layoutTree(wrapping, Constraints::tight({40, 20}), measurer);
    EXPECT_TRUE(tall.clip);
    EXPECT_FALSE(findLaidOut(tall, QStringLiteral("short"))->clip);
}

TEST(ScaledContent, TakesTheMeasuredHeightOfOverflowingContent)
{
    test::FakeMeasurer measurer;
    std::vector<double> reported;
    // A 100 x 50 child whose last node hangs 30 below it.
    LayoutNode content = sizedNode(100, 50, stackNode({positioned({0, 60}, sizedNode(10, 20))}));
    const LayoutNode scaled = scaledNode(content, 2, [&](double h) { reported.push_back(h); });

    LaidOutNode laid = layoutTree(scaled, Constraints::loose({1000, 1000}), measurer);
    EXPECT_EQ(laid.size, QSizeF(200, 100));
    EXPECT_TRUE(updateScaledContent(laid));
    EXPECT_EQ(reported, std::vector<double> {80});
    laid = layoutTree(scaled, Constraints::loose({1000, 1000}), measurer);
    EXPECT_EQ(laid.size, QSizeF(200, 160));
    EXPECT_FALSE(updateScaledContent(laid));
    EXPECT_EQ(reported.size(), 1u);
}

} // namespace
} // namespace kelvora
