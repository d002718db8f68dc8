/*
 * Builds numerology objects from stored properties and a chart record, then checks the node tree
 * for the grid, a table or a message. The build helper supplies the English translator, base font
 * and measurer, so tests vary only the object and the chart. A natal chart with a valid birth date
 * is needed for content, and personal cycles also need a transit date in the chart's view. Most
 * expected figures come from the birth date 29/11/1990.
 */
#include <gtest/gtest.h>

#include "objects/numerology/numerology_object.h"
#include "support/english_texts_fixture.h"
#include "support/fake_measurer.h"
#include "vedic_table_texts.h"

namespace kelvora {
namespace {

// A null objectType leaves the property out altogether, which is how the missing-value case is
// made.
DesignObject numerologyObject(const Json& objectType, bool showTitle = true)
{
    Json properties = Json::object();
    if (!objectType.is_null()) {
        properties["objectType"] = objectType;
    }
    properties["showTitle"] = showTitle;
    return DesignObject(QStringLiteral("n1"), QStringLiteral("NumerologyWidget"), 0, 0, 360, 300, 0, properties);
}

ChartRecord natalChart(const char* date)
{
    ChartRecord chart;
    chart.date = QLatin1String(date);
    return chart;
}

LayoutNode build(const DesignObject& object, const ChartRecord* chart)
{
    // Static, so the pointer placed in the inputs stays valid after the call returns.
    static test::FakeMeasurer measurer;
    NumerologyObjectInputs inputs;
    inputs.chart = chart;
    inputs.titleContext.translate = [](const QString& key) { return test::englishText(key); };
    inputs.baseStyle.fontSize = 12.0;
    inputs.measurer = &measurer;
    return buildNumerologyObject(object, inputs);
}

// Gives an empty string when there is no message node, so a comparison with the expected text
// fails without dereferencing null.
QString message(const LayoutNode& view)
{
    const LayoutNode* node = findNode(view, QStringLiteral("numerology-message"));
    return node ? test::nodeText(*node) : QString();
}

TEST(NumerologyObject, ObjectTypeIsReadLeniently)
{
    struct Case {
        Json objectType;
        NumerologyElement element;
    };
    // Out-of-range and missing values fall back to the Lo Shu grid instead of being clamped to the
    // last element. Fractions are cut off, not rounded: 7.9 gives the personal cycles, as 7 does.
    const Case cases[] = {
        {9, NumerologyElement::numLoShuGrid},
        {-1, NumerologyElement::numLoShuGrid},
        {2.0, NumerologyElement::numFrequencyTable},
        {7.9, NumerologyElement::numPersonalCycles},
        {Json(), NumerologyElement::numLoShuGrid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.objectType.dump());
        EXPECT_EQ(numerologyObjectElement(numerologyObject(c.objectType).properties), c.element);
    }
    const ChartRecord chart = natalChart("29/11/1990");
    EXPECT_TRUE(findNode(build(numerologyObject(9), &chart), QStringLiteral("numerology-grid")));
    const LayoutNode frequency = build(numerologyObject(2.0), &chart);
    EXPECT_FALSE(findNode(frequency, QStringLiteral("numerology-grid")));
    const std::vector<QStringList> rows = test::tableCellTexts(frequency, QStringLiteral("numerology-table"));
    // A header and the digits 1 to 9. The date 29/11/1990 holds three 1s, two in the month and one
    // in the year, so the count for 1 is 3.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], (QStringList {"Number", "Planet", "Count", "Status"}));
    EXPECT_EQ(rows[1], (QStringList {"1", "Sun", "3", "Repeated"}));
}

TEST(NumerologyObject, WithoutANatalBirthDateItAsksForOne)
{
    // This record has a valid date, so its horary kind alone must bring up the message. The others
    // fail on a one-digit day, a day that does not exist and a null chart.
    ChartRecord horary = natalChart("29/11/1990");
    horary.chartType = ChartKind::horary249;
    const ChartRecord oneDigitDay = natalChart("5/11/1990");
    const ChartRecord noSuchDay = natalChart("31/02/1990");
    const std::vector<const ChartRecord*> charts = {&oneDigitDay, &noSuchDay, &horary, nullptr};
    for (const ChartRecord* chart : charts) {
        const LayoutNode view = build(numerologyObject(3), chart);
        EXPECT_EQ(message(view), test::englishText(QStringLiteral("numNatalRequired")));
        EXPECT_FALSE(findNode(view, QStringLiteral("numerology-table")));
    }
}

TEST(NumerologyObject, PersonalCyclesNeedTheChartsTransitDate)
{
    ChartRecord chart = natalChart("29/11/1990");
    // The birth date is valid here, so the message asks for the transit date instead. Type 4 shows
    // its table from the same chart without one.
    EXPECT_EQ(message(build(numerologyObject(7), &chart)), test::englishText(QStringLiteral("numSelectTransitDate")));
    EXPECT_TRUE(findNode(build(numerologyObject(4), &chart), QStringLiteral("numerology-table")));

    // A wall time of the transit place held as a moment.
    chart.view.transitDate = momentOfUtc(2024, 6, 15, 23, 30, 0);
    const LayoutNode view = build(numerologyObject(7), &chart);
    const std::vector<QStringList> rows = test::tableCellTexts(view, QStringLiteral("numerology-table"));
    ASSERT_EQ(rows.size(), 4u);
    // Month 11 reduces to 2, day 29 to 11 and then 2, and the year 2024 to 8.
    EXPECT_EQ(rows[1], (QStringList {"Personal Year", "3", QStringLiteral("2 + 2 + 8 = 12 -> 3")}));
    // Consistent with adding month 6 and day 15 to the year's 3: 24 reduces to 6. Had 23:30 been
    // shifted into the next day, the sum 25 would give 7.
    EXPECT_EQ(rows[3].value(1), QStringLiteral("6"));
}

TEST(NumerologyObject, TitleBarAndFramedBody)
{
    const ChartRecord chart = natalChart("29/11/1990");
    const LayoutNode titled = build(numerologyObject(0), &chart);
    EXPECT_TRUE(test::nodeText(titled).startsWith(QStringLiteral("Lo Shu Grid")));
    const LayoutNode* body = findNode(titled, QStringLiteral("numerology-body"));
    ASSERT_TRUE(body);
    EXPECT_DOUBLE_EQ(body->radius, 8.0);
    EXPECT_TRUE(body->clip);
    ASSERT_TRUE(body->border);
    EXPECT_DOUBLE_EQ(body->border->width, 1.0);

    const LayoutNode bare = build(numerologyObject(0, false), &chart);
    EXPECT_FALSE(test::nodeText(bare).contains(QStringLiteral("Lo Shu Grid")));
    // Three 1s and three 9s repeated in their cells; a missing digit leaves its cell bare.
    const LayoutNode* one = findNode(bare, QStringLiteral("numerology-cell-1"));
    const LayoutNode* three = findNode(bare, QStringLiteral("numerology-cell-3"));
    ASSERT_TRUE(one && three);
    // The cell's digit and its marks are joined without a space: "1" followed by "1 1 1".
    EXPECT_EQ(test::nodeText(*one), QStringLiteral("11 1 1"));
    EXPECT_EQ(test::nodeText(*three), QStringLiteral("3"));
    // The date has no 3, 5 or 7, so that line is empty; text after it in the list is not checked.
    EXPECT_TRUE(test::nodeText(bare).contains(QStringLiteral("Empty lines: 3\u20135\u20137")));
}

} // namespace
} // namespace kelvora
