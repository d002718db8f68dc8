/*
 * Checks which state the main body shows, how stored chart views are fitted to the layouts, and
 * how a version is shortened for display. The first and last are checked through their return
 * values; clampChartViews changes the chart records in place, so its test reads the views back
 * from the documents.
 */
#include <gtest/gtest.h>

#include "documents/main_body_state.h"
#include "documents/open_document.h"
#include "support/chart_fixtures.h"

using namespace kelvora;

TEST(MainBodyState, TheFirstStateThatAppliesIsShown)
{
    struct Case {
        BodyInputs inputs;
        BodyState expected;
    };
    const QString failure = QStringLiteral("failed");
    // The first row also sets the inputs of later states, so only the order of the checks can give
    // its result. The last two rows differ only in the second group: counts of 3 give calculating,
    // an empty group gives emptyCanvas.
    const Case cases[] = {
        {{false, {true, 1, 3}, true, true, failure}, BodyState::loadingLayouts},
        {{true, {true, 1, 3}, true, true, failure}, BodyState::restoring},
        {{true, {}, false, true, failure}, BodyState::home},
        {{true, {false, 3, 3}, true, true, failure}, BodyState::page},
        {{true, {false, 3, 3}, true, false, failure}, BodyState::failure},
        {{true, {false, 3, 3}, true, false, std::nullopt}, BodyState::calculating},
        {{true, {}, true, false, std::nullopt}, BodyState::emptyCanvas},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseBodyState(c.inputs), c.expected) << static_cast<int>(c.expected);
    }
}

TEST(MainBodyState, ChartViewsAreClampedIntoTheLayoutsAndTheirPages)
{
    // The layouts differ in page count, so the test can tell which one limits the page.
    QList<PageLayout> layouts(2);
    layouts[0].pages.resize(4);
    layouts[1].pages.resize(2);
    const auto document = [](int layout, int page) {
        auto chart = std::make_shared<ChartRecord>(test::delhiChart());
        chart->view.layout = layout;
        chart->view.page = page;
        return newOpenDocument(chart, chart->id);
    };
    const QList<std::shared_ptr<OpenDocument>> documents
        = {document(7, 9), document(0, 3), document(-2, -1), document(1, 1)};
    clampChartViews(layouts, documents);
    // The layout is clamped before the page: (7, 9) moves to layout 1 and then to page 1, the last
    // of that layout's two pages. Negative indexes become 0.
    const std::pair<int, int> expected[] = {{1, 1}, {0, 3}, {0, 0}, {1, 1}};
    for (int i = 0; i < documents.size(); ++i) {
        EXPECT_EQ(documents[i]->chart->view.layout, expected[i].first) << i;
        EXPECT_EQ(documents[i]->chart->view.page, expected[i].second) << i;
    }
    // No layouts: nothing to clamp into; a layout without pages leaves the page index.
    clampChartViews({}, {document(7, 9)});
    QList<PageLayout> empty(1);
    const auto pageless = document(3, 5);
    clampChartViews(empty, {pageless});
    EXPECT_EQ(pageless->chart->view.layout, 0);
    EXPECT_EQ(pageless->chart->view.page, 5);
}

TEST(MainBodyState, TheVersionDropsItsBuildData)
{
    EXPECT_EQ(shownVersion(QStringLiteral("2.4.1+87")), QStringLiteral("2.4.1"));
    EXPECT_EQ(shownVersion(QStringLiteral("2.4.1")), QStringLiteral("2.4.1"));
    // The cut is at the first plus sign, so later ones go with it.
    EXPECT_EQ(shownVersion(QStringLiteral("2.4.1+87+x")), QStringLiteral("2.4.1"));
    EXPECT_EQ(shownVersion(QString()), std::nullopt);
    // Nothing is left before the plus sign, and that gives no version instead of an empty one.
    EXPECT_EQ(shownVersion(QStringLiteral("+87")), std::nullopt);
}
