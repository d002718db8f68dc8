#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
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

// For a trial that fits up to a limit the search ends on the bisection's own size, to the last
// bit, however well or badly the trials' demand predicts the limit: limits anywhere in and around
// the range and at and beside every size the bisection tries, over ranges whose halvings are
// exact and ranges whose are not (and one too narrow to halve). A demand that grows with the size
// saves most of the trials.
TEST(SearchFontSize, EndsOnTheBisectionsSizeWhateverTheDemandSays)
{
    using Demand = std::function<double(double size, double limit)>;
    const std::vector<std::pair<std::string, Demand>> demands = {
        {"proportional", [](double s, double l) { return s / l; }},
        {"with padding", [](double s, double l) { return (6 + s) / (6 + l); }},
        {"in lines", [](double s, double l) { return std::ceil(4 * s / l) / 4; }},
        {"noisy", [](double s, double l) { return s / l * (1 + 0.2 * std::sin(37 * s)); }},
        {"backwards", [](double s, double l) { return l / s; }},
        {"unknown", [](double, double) { return std::numeric_limits<double>::quiet_NaN(); }},
        {"hopeless", [](double, double) { return std::numeric_limits<double>::infinity(); }},
        {"none", [](double, double) { return 0.0; }},
    };
    const std::pair<double, double> ranges[] = {{10, 20}, {8, 8.5}, {3.3, 17.7}, {10, 10.0 + 1e-12}, {6, 72}};
    std::mt19937 random(66);
    for (const auto& [low, high] : ranges) {
        std::vector<double> limits = {0, low, high, 1e9};
        std::uniform_real_distribution<double> anywhere(low - 1, high + 1);
        for (int i = 0; i < 200; ++i) {
            limits.push_back(anywhere(random));
        }
        for (int i = 0; i < 40; ++i) {
            const double limit = anywhere(random);
            bisectFontSize(
                [&](double s) {
                    limits.insert(limits.end(), {s, std::nextafter(s, 0.0), std::nextafter(s, 1e9)});
                    return s <= limit;
                },
                low, high);
        }
        for (const auto& [name, demand] : demands) {
            SCOPED_TRACE(name + " over " + std::to_string(low) + " to " + std::to_string(high));
            int bisectionTrials = 0;
            int searchTrials = 0;
            for (const double limit : limits) {
                const double bisected = bisectFontSize(
                    [&](double s) {
                        ++bisectionTrials;
                        return s <= limit;
                    },
                    low, high);
                int trials = 0;
                const double searched = searchFontSize(
                    [&](double s) {
                        ++trials;
                        EXPECT_GE(s, low);
                        EXPECT_LE(s, high);
                        return FitTrial {s <= limit, demand(s, limit)};
                    },
                    low, high);
                ASSERT_EQ(searched, bisected) << "limit " << limit;
                EXPECT_LE(trials, 14);
                searchTrials += trials;
            }
            if ((name == "proportional" || name == "with padding") && high - low > 0.1) {
                EXPECT_LT(searchTrials * 2, bisectionTrials);
            }
        }
    }
}

// Sizes drawn alike (here at their whole pixel, as Qt draws its fonts) fit alike: the search
// ends on the bisection's size as before, never tries two sizes drawn alike, and so needs a trial
// at most for each whole size in the range, whatever the demand says.
TEST(SearchFontSize, OneTrialAnswersForEverySizeDrawnAlike)
{
    const auto drawn = [](double s) { return std::round(s); };
    const auto alike = [&](double a, double b) { return drawn(a) == drawn(b); };
    const std::vector<std::pair<std::string, std::function<double(double, double)>>> demands = {
        {"proportional", [](double s, double l) { return s / l; }},
        {"with padding", [](double s, double l) { return (6 + s) / (6 + l); }},
        {"backwards", [](double s, double l) { return l / s; }},
        {"flat", [](double, double) { return 0.97; }},
        {"unknown", [](double, double) { return std::numeric_limits<double>::quiet_NaN(); }},
    };
    const std::pair<double, double> ranges[] = {{10, 20}, {6.3, 17.7}, {10, 10.4}};
    for (const auto& [low, high] : ranges) {
        for (const auto& [name, demand] : demands) {
            SCOPED_TRACE(name + " over " + std::to_string(low) + " to " + std::to_string(high));
            for (double limit = low - 1; limit <= high + 1; limit += 0.25) {
                const auto fits = [&](double s) { return drawn(s) <= limit; };
                std::vector<double> tried;
                const double searched = searchFontSize(
                    [&](double s) {
                        for (const double before : tried) {
                            EXPECT_FALSE(alike(before, s)) << before << " and " << s << " below " << limit;
                        }
                        tried.push_back(s);
                        return FitTrial {fits(s), demand(drawn(s), limit)};
                    },
                    low, high, alike);
                ASSERT_EQ(searched, bisectFontSize(fits, low, high)) << "limit " << limit;
                EXPECT_LE(tried.size(), static_cast<size_t>(drawn(high) - drawn(low) + 1)) << "limit " << limit;
            }
        }
    }
}

// A trial let answer with an estimate does so with a demand that may be far off, saying a size
// that fits overflows or one that fails fits: the search still ends on the bisection's size. It
// lets one trial estimate, and none whose failure would end the search.
TEST(SearchFontSize, EstimatesGuideButNeverDecide)
{
    const auto drawn = [](double s) { return std::round(s); };
    const auto alike = [&](double a, double b) { return drawn(a) == drawn(b); };
    std::mt19937 random(71);
    std::uniform_real_distribution<double> error(0.5, 2.0);
    const std::pair<double, double> ranges[] = {{10, 20}, {6.3, 17.7}, {10, 10.4}};
    for (const bool whole : {false, true}) {
        for (const auto& [low, high] : ranges) {
            SCOPED_TRACE(std::to_string(low) + " to " + std::to_string(high) + (whole ? ", drawn whole" : ""));
            for (double limit = low - 1; limit <= high + 1; limit += 0.125) {
                const auto fits = [&](double s) { return (whole ? drawn(s) : s) <= limit; };
                int estimates = 0;
                std::optional<double> fitting; // the largest size tried that fits
                const auto trial = [&](double s, bool mayEstimate) {
                    if (mayEstimate) {
                        EXPECT_EQ(++estimates, 1) << s << " below " << limit;
                        // A failure here would leave sizes open between it and the largest
                        // known to fit.
                        EXPECT_FALSE(whole && fitting && drawn(s) == drawn(*fitting) + 1) << s;
                        return FitTrial {false, s / limit * error(random), true};
                    }
                    const bool fit = fits(s);
                    if (fit) {
                        fitting = s;
                    }
                    return FitTrial {fit, s / limit};
                };
                const double searched
                    = whole ? searchFontSize(trial, low, high, alike) : searchFontSize(trial, low, high);
                ASSERT_EQ(searched, bisectFontSize(fits, low, high)) << "limit " << limit;
            }
        }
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
