#include <vector>

#include <gtest/gtest.h>

#include "drawing/design_text_size.h"
#include "drawing/font_service.h"
#include "drawing/text_fit.h"
#include "support/fake_measurer.h"

namespace kelvora {
namespace {

TextSpan styled(const QString& text, TextStyle style = {})
{
    TextSpan span;
    span.text = text;
    span.style = style;
    return span;
}

TEST(BisectFontSize, TrialsAndResultsOverTenToTwenty)
{
    struct Case {
        double limit; // largest fitting size; 0: never fits
        double expected;
        int trials;
    };
    const Case cases[] = {
        {25.0, 20.0, 1},
        {0.0, 10.0, 2},
        {15.3, 10.0 + 135.0 * 10.0 / 256.0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        int trials = 0;
        const double size = bisectFontSize(
            [&](double s) {
                ++trials;
                return s <= c.limit;
            },
            10.0, 20.0);
        EXPECT_DOUBLE_EQ(size, c.expected);
        EXPECT_EQ(trials, c.trials);
        EXPECT_LE(size, std::max(c.limit, 10.0));
    }
}

TEST(TextFitsBox, ToleranceEmptyBoxesAndWrapping)
{
    test::FakeMeasurer measurer;
    TextStyle size10;
    size10.fontSize = 10;
    const TextSpan text = styled(QStringLiteral("abcd"), size10); // 20 wide, 12 high
    EXPECT_TRUE(textFitsBox(measurer, text, {19.95, 12}, false));
    EXPECT_FALSE(textFitsBox(measurer, text, {19.8, 12}, false));
    EXPECT_FALSE(textFitsBox(measurer, text, {0, 100}, false));
    EXPECT_FALSE(textFitsBox(measurer, text, {100, 0}, false));
    // Wrapped, only the height can fail: two lines of 24.
    EXPECT_TRUE(textFitsBox(measurer, text, {10, 24}, true));
    EXPECT_FALSE(textFitsBox(measurer, text, {10, 23}, true));
    EXPECT_FALSE(textFitsBox(measurer, text, {10, 24}, false));
}

TEST(RestyleSpan, FitFamilyAndSizeOnEveryRunButEmbedded)
{
    TextFitState state({QStringLiteral("Lobster"), 10, 20, false});
    TextStyle bold;
    bold.fontWeight = 700;
    bold.color = 0xFFFF0000;
    TextSpan root = styled(QStringLiteral("a"), bold);
    root.children.push_back(styled(QStringLiteral("b")));
    TextSpan icon = styled(QStringLiteral("*"));
    icon.embedded = true;
    root.children.push_back(icon);

    const TextSpan out = restyleSpan(root, state, 13);
    EXPECT_EQ(out.style->fontSize, 13);
    EXPECT_EQ(out.style->fontWeight, 700);
    EXPECT_EQ(out.style->color, 0xFFFF0000u);
    EXPECT_EQ(out.style->fontFamily, QStringLiteral("Lobster"));
    EXPECT_EQ(out.children[0].style->fontSize, 13);
    EXPECT_EQ(out.children[0].style->fontWeight, 700); // merged from the parent
    EXPECT_EQ(out.children[1], icon);
}

TEST(FitFontSize, CachedByTextNotColourAndCappedByTheCurrentSize)
{
    test::FakeMeasurer measurer;
    TextFitState state({QStringLiteral("Roboto"), 10, 20, false});
    TextStyle red;
    red.color = 0xFFFF0000;
    TextStyle blue;
    blue.color = 0xFF0000FF;
    // "abcdef" at size s is 3s wide: fits a 45 wide box up to 15.
    const double size = fitFontSize(measurer, styled(QStringLiteral("abcdef"), red), {45, 100}, state);
    EXPECT_LE(size, 15.0);
    EXPECT_GT(size, 15.0 - 10.0 / 256.0);
    const int calls = measurer.calls;
    EXPECT_EQ(fitFontSize(measurer, styled(QStringLiteral("abcdef"), blue), {45, 100}, state), size);
    EXPECT_EQ(measurer.calls, calls);

    TextStyle bold = red;
    bold.fontWeight = 700;
    fitFontSize(measurer, styled(QStringLiteral("abcdef"), bold), {45, 100}, state);
    EXPECT_GT(measurer.calls, calls);
    EXPECT_EQ(state.measurements.size(), 2u);

    state.currentFontSize = 12;
    EXPECT_EQ(fitFontSize(measurer, styled(QStringLiteral("a")), {450, 100}, state), 12.0);
}

TEST(DesignTextSize, FirstReadFollowsTheLayoutThenTheWriters)
{
    ASSERT_TRUE(isLargeLayout()); // this program always detects a desktop
    EXPECT_EQ(designTextSize(), 16.0);
    setDesignTextSize(15.0);
    EXPECT_EQ(designTextSize(), 15.0);
    setDesignTextSize(16.0);
}

} // namespace
} // namespace kelvora
