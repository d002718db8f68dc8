/*
 * Checks the text, colours and layout that the KP lord cells produce, without rendering anything.
 * The tests build a style from englishStyle, pass it to the span, row or table builder, and read
 * the returned LayoutNode tree back through runsOf. A body's colour is computed from its number,
 * so an expected colour also proves which body a cell was drawn for. Nothing is shared between
 * tests except the constants and these helpers.
 */
#include <gtest/gtest.h>

#include "objects/kp/kp_lord_cells.h"
#include "support/english_texts_fixture.h"

namespace kelvora {
namespace {

constexpr quint32 kText = 0xFF202020;
constexpr quint32 kAscendant = 0xFF0000AA;

// English texts; body b drawn in 0xFF0000b0 (the ascendant and anything outside in its own).
KpLordCellStyle englishStyle(bool largeScreen = true)
{
    KpLordCellStyle style;
    style.textColor = kText;
    style.borderColor = 0xFFCCCCCC;
    style.context.largeScreen = largeScreen;
    style.context.translate = test::englishText;
    style.context.bodyColor = [](int body) -> std::optional<quint32> {
        // Body 7 gives 0xFF000070 and body 12 gives 0xFF0000C0. The low four bits stay zero, so
        // the ascendant's 0xAA cannot be mistaken for a numbered body.
        return body >= 0 && body < 13 ? 0xFF000000u + static_cast<quint32>(body << 4) : kAscendant;
    };
    return style;
}

// The runs of the first paragraph of a cell: text and colour.
std::vector<std::pair<QString, quint32>> runsOf(const LayoutNode& cell)
{
    std::vector<std::pair<QString, quint32>> runs;
    // The walk carries on after the first paragraph, so this flag makes the later visits do
    // nothing. Without it, runs of further paragraphs would be appended to the result.
    bool done = false;
    forEachNode(cell, [&](const LayoutNode& n) {
        if (done || n.kind != LayoutKind::paragraph) {
            return;
        }
        done = true;
        const auto add = [&](const TextSpan& span) {
            if (!span.text.isEmpty()) {
                // A span without a colour is recorded as 0. The colours used here are opaque, so 0
                // cannot match one of them by chance.
                runs.emplace_back(span.text, span.style && span.style->color ? *span.style->color : 0u);
            }
        };
        add(n.text);
        for (const TextSpan& child : n.text.children) {
            add(child);
        }
    });
    return runs;
}

TEST(KpLordCells, BodyTextsAreShortLabelsWithASpaceInTheirColours)
{
    const KpLordCellStyle style = englishStyle();
    const TextSpan asc = kpBodySpan(13, style);
    EXPECT_EQ(asc.text, QStringLiteral("Asc "));
    EXPECT_EQ(asc.style->color, kAscendant);
    EXPECT_EQ(asc.style->fontWeight, 500);
    EXPECT_EQ(asc.style->fontSize, 15.0);
    const TextSpan outside = kpBodySpan(20, style);
    // A number with no label still gets the trailing space and a colour, so the span is never
    // empty.
    EXPECT_EQ(outside.text, QStringLiteral(" "));
    EXPECT_EQ(outside.style->color, kAscendant);
}

TEST(KpLordCells, TheSignificatorRowListsBodiesInOrderAndKeepsEmptyCells)
{
    // Five cells come back: the label, three lists and the single body 2. The first list is passed
    // as 7 before 0 and must stay in that order, while the empty second list still takes up its
    // cell.
    const std::vector<LayoutNode> row
        = kpSignificatorRow(QStringLiteral("Natal"), {7, 0}, {}, {4}, 2, englishStyle(false));
    ASSERT_EQ(row.size(), 5u);
    EXPECT_EQ(runsOf(row[0]), (std::vector<std::pair<QString, quint32>> {{"Natal", kText}}));
    EXPECT_EQ(runsOf(row[1]), (std::vector<std::pair<QString, quint32>> {{"Ra ", 0xFF000070}, {"Su ", 0xFF000000}}));
    EXPECT_TRUE(runsOf(row[2]).empty());
    EXPECT_EQ(runsOf(row[4]), (std::vector<std::pair<QString, quint32>> {{"Ma ", 0xFF000020}}));
    // Small screen: the label is not bold. Every cell is closed by the 1-wide rule and has no fill.
    forEachNode(row[0], [](const LayoutNode& n) {
        if (n.kind == LayoutKind::paragraph) {
            EXPECT_EQ(n.text.style->fontWeight, 400);
        }
    });
    for (const LayoutNode& cell : row) {
        EXPECT_FALSE(cell.fill);
        EXPECT_EQ(*cell.children.front().children.back().height, 1.0);
    }
}

TEST(KpLordCells, TheLordTableShowsFourChartsWithLordsAndTheirHouses)
{
    KpLordTableInput input;
    input.natalKindKey = QStringLiteral("horary");
    // 45.5 / 13.333 is 3.41, so the fourth nakshatra, Rohini, whose lord is the Moon. The
    // remaining 0.41 lies in the second quarter. Of 120 years it is 49.5, which falls in Jupiter's
    // share after Moon 10, Mars 7 and Rahu 18.
    input.natal = 45.5; // Taurus, Rohini 2: Venus, Moon, Jupiter
    input.transit = 10.0; // Aries, Ashwini 4: Mars, Ketu
    input.progression = 123.5; // Leo, Magha 2: Sun, Ketu
    for (auto& table : input.houses) {
        for (int body = 0; body < 9; ++body) {
            // A row's position equals its body number, which is what lets the lines below pick a
            // body by index.
            table.push_back({body, {}});
        }
    }
    // The houses are given out of order on purpose: the cell is expected to sort them into
    // "(1,8)".
    input.houses[1][2].houses = {8, 1}; // Mars in the transit chart
    input.houses[2][5].houses = {7, 2}; // Venus in the movement chart
    const LayoutNode table = kpLordTable(input, englishStyle());
    ASSERT_EQ(table.children.size(), 5u);

    std::vector<QString> header;
    for (const LayoutNode& cell : table.children[0].children) {
        // The corner heading has no text and therefore no runs, so it must be tested before
        // front() is called.
        const auto runs = runsOf(cell);
        header.push_back(runs.empty() ? QString() : runs.front().first);
    }
    EXPECT_EQ(header, (std::vector<QString> {"", "Sign", "Sign Lord", "Star Lord", "Sub Lord", "Nakshatra"}));

    // Takes the first run only, so it may be used only on cells that are known to hold text.
    const auto cellText = [&](int row, int column) { return runsOf(table.children[row].children[column]).front(); };
    EXPECT_EQ(cellText(1, 0).first, QStringLiteral("Horary"));
    EXPECT_EQ(cellText(1, 1).first, QStringLiteral("Tau"));
    EXPECT_EQ(cellText(1, 2), (std::pair<QString, quint32> {"Ve ()", 0xFF000050}));
    EXPECT_EQ(cellText(1, 3).first, QStringLiteral("Mo ()"));
    EXPECT_EQ(cellText(1, 4).first, QStringLiteral("Ju ()"));
    EXPECT_EQ(cellText(1, 5).first, QStringLiteral("Rohini 2"));
    // The transit row: Mars with its houses in order, on the tinted background.
    EXPECT_EQ(cellText(2, 0).first, QStringLiteral("Transit"));
    EXPECT_EQ(cellText(2, 2), (std::pair<QString, quint32> {"Ma (1,8)", 0xFF000020}));
    EXPECT_EQ(cellText(2, 3).first, QStringLiteral("Ke ()"));
    // The tint is the text colour's RGB with its alpha lowered from 0xFF to 0x0D, about five
    // percent.
    EXPECT_EQ(table.children[2].children[2].fill, 0x0D202020u);
    EXPECT_FALSE(table.children[1].children[2].fill);
    // The movement row reads the natal position with the movement houses.
    EXPECT_EQ(cellText(3, 0).first, QStringLiteral("Movement"));
    EXPECT_EQ(cellText(3, 1).first, cellText(1, 1).first);
    EXPECT_EQ(cellText(3, 5).first, cellText(1, 5).first);
    EXPECT_EQ(cellText(3, 2).first, QStringLiteral("Ve (2,7)"));
    EXPECT_EQ(cellText(4, 0).first, QStringLiteral("Progression"));
    EXPECT_EQ(cellText(4, 1).first, QStringLiteral("Leo"));
    EXPECT_EQ(cellText(4, 5).first, QStringLiteral("Magha 2"));
    EXPECT_EQ(table.columnWidths.size(), 6u);
    EXPECT_EQ(table.columnWidths[5], ColumnWidth::flexible(1.5));
}

} // namespace
} // namespace kelvora
