/*
 * Pins down the frame that the Vedic tables are drawn in, the cells inside it, and the settings
 * read from a stored object. Frames are laid out in a 300 by 300 space with a fake measurer and
 * checked by the rectangles of keyed nodes; cells are checked directly by their place in the node
 * tree. A cell holds one column, whose first child carries the padding and whose last is the rule.
 * Changing that nesting breaks the small accessors here even when the picture stays the same.
 */
#include <gtest/gtest.h>

#include "common/errors.h"
#include "drawing/layout_engine.h"
#include "objects/vedic_object_settings.h"
#include "objects/vedic_table_frame.h"
#include "support/fake_measurer.h"

namespace kelvora {
namespace {

// Returns the rectangle of the first node with the key, or an empty one when there is none.
// Comparing a missing box with a real size therefore fails the test without a crash.
QRectF rectOf(const LaidOutNode& root, const QString& key)
{
    for (const auto& [k, rect] : keyedRects(root)) {
        if (k == key) {
            return rect;
        }
    }
    return {};
}

// The title is 22 plus twice the border width high, and the gap below it is always 2. With a
// border of 3 that makes 28, so the body starts at 30; it is 268 high and ends at 298, 2 short of
// the object. Without a title the body takes the whole 300.
TEST(VedicTableFrame, TitleGapAndBodyFollowBorderWidthAndTitleFlag)
{
    struct Case {
        double borderWidth;
        bool showTitle;
        double titleHeight; // 0: no title box
        double bodyTop;
        double bodyHeight;
    };
    const Case cases[] = {
        {1.0, true, 24.0, 26.0, 272.0},
        {2.0, true, 26.0, 28.0, 270.0},
        {3.0, true, 28.0, 30.0, 268.0}, // 32 shorter than the object
        {1.0, false, 0.0, 0.0, 300.0},
        {3.0, false, 0.0, 0.0, 300.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.borderWidth << " " << c.showTitle);
        VedicObjectSettings settings;
        settings.borderWidth = c.borderWidth;
        settings.showTitle = c.showTitle;
        const LayoutNode frame = vedicTableFrame(settings, QStringLiteral("birthChart"), {}, std::nullopt);
        test::FakeMeasurer measurer;
        // Loose constraints only set an upper limit, so filling the full 300 is the frame's own
        // doing.
        const LaidOutNode laid = layoutTree(frame, Constraints::loose({300, 300}), measurer);
        if (c.showTitle) {
            EXPECT_EQ(rectOf(laid, QStringLiteral("vedic-title")), QRectF(0, 0, 300, c.titleHeight));
            EXPECT_EQ(rectOf(laid, QStringLiteral("vedic-gap")), QRectF(0, c.titleHeight, 300, 2));
        } else {
            // A hidden title must leave no node at all, not a node of zero height.
            EXPECT_EQ(findNode(frame, QStringLiteral("vedic-title")), nullptr);
            EXPECT_EQ(findNode(frame, QStringLiteral("vedic-gap")), nullptr);
        }
        EXPECT_EQ(rectOf(laid, QStringLiteral("vedic-body")), QRectF(0, c.bodyTop, 300, c.bodyHeight));
    }
}

// Gives every colour a different value, so swapping two of them shows. Title and body have their
// own fill and border colours but share one border width, and titleBorderRadius rounds both boxes.
TEST(VedicTableFrame, BoxesTakeTheObjectColoursOutlineAndRadius)
{
    VedicObjectSettings settings;
    settings.borderWidth = 2.0;
    settings.titleBorderRadius = 5.0;
    settings.backgroundColor = 0xFF112233;
    settings.titleBackgroundColor = 0xFF445566;
    settings.borderColor = 0xFF778899;
    settings.titleBorderColor = 0xFFAABBCC;
    settings.titleForegroundColor = 0xFFDDEEFF;
    VedicRenderContext context;
    context.translate = [](const QString& key) { return key.toUpper(); };
    const LayoutNode frame = vedicTableFrame(settings, QStringLiteral("karakas"), context, std::nullopt);
    const LayoutNode* title = findNode(frame, QStringLiteral("vedic-title"));
    const LayoutNode* body = findNode(frame, QStringLiteral("vedic-body"));
    // Stops here if a box is missing, because the checks below read through both pointers.
    ASSERT_TRUE(title && body);
    EXPECT_EQ(title->fill, 0xFF445566u);
    EXPECT_EQ(title->border, (BorderSide {0xFFAABBCC, 2.0}));
    EXPECT_EQ(title->radius, 5.0);
    const LayoutNode& text = title->children.front();
    // The upper-case text proves that the title key passes through translate before it is drawn.
    EXPECT_EQ(text.text.text, QStringLiteral("KARAKAS"));
    EXPECT_EQ(text.text.style->fontWeight, 700);
    EXPECT_EQ(text.text.style->color, 0xFFDDEEFFu);
    EXPECT_EQ(body->fill, 0xFF112233u);
    EXPECT_EQ(body->border, (BorderSide {0xFF778899, 2.0}));
    EXPECT_EQ(body->radius, 5.0);
}

// The tint depends on the row and not on the column: odd rows are tinted, even rows are not. It is
// the theme's base colour at low opacity: 5 % of 255 rounds to 13, 0x0D, and the header's 10 %
// rounds to 26, 0x1A.
TEST(VedicTableFrame, RowsAlternateTintAndRulesFollowTheirOwnWidths)
{
    VedicObjectSettings settings;
    settings.borderWidth = 3.0;
    settings.borderColor = 0xFF0000FF;
    VedicRenderContext context;
    context.themeBaseColor = 0xFF000000;
    context.themeDividerColor = 0x1F000000;
    const auto fillOf = [](const LayoutNode& cell) { return cell.fill; };
    // The rule is the last child of the column inside the cell.
    const auto ruleOf = [](const LayoutNode& cell) { return cell.children.front().children.back(); };

    const LayoutNode row0 = vedicBodyCell(textNode(QStringLiteral("a"), {}), 0, 0, context, VedicRowPattern::adaptive);
    const LayoutNode row1 = vedicBodyCell(textNode(QStringLiteral("a"), {}), 1, 2, context, VedicRowPattern::adaptive);
    const LayoutNode row2 = vedicBodyCell(textNode(QStringLiteral("a"), {}), 2, 0, context, VedicRowPattern::adaptive);
    EXPECT_FALSE(fillOf(row0));
    EXPECT_EQ(fillOf(row1), 0x0D000000u); // 5 %
    EXPECT_FALSE(fillOf(row2));
    // A body cell receives no settings, so its rule keeps the width 1 and the theme's divider
    // colour although borderWidth is 3. The header cell is given the settings and follows them.
    EXPECT_EQ(ruleOf(row1).height, 1.0);
    EXPECT_EQ(ruleOf(row1).fill, 0x1F000000u);

    const LayoutNode header
        = vedicHeaderCell(textNode(QStringLiteral("h"), {}), 0, settings, context, VedicRowPattern::adaptive);
    EXPECT_EQ(header.fill, 0x1A000000u); // 10 %
    EXPECT_EQ(ruleOf(header).height, 3.0);
    EXPECT_EQ(ruleOf(header).fill, 0xFF0000FFu);
}

// Column 0 holds the label and gets 5 where the other columns get 3. The compact pattern lowers
// the remaining two insets from 3 to 0 in body cells and to 1 in header cells.
TEST(VedicTableFrame, PaddingOfLabelAndValueCellsByPattern)
{
    const auto paddingOf = [](const LayoutNode& cell) { return cell.children.front().children.front().padding; };
    const VedicRenderContext context;
    const LayoutNode text = textNode(QStringLiteral("a"), {});
    EXPECT_EQ(paddingOf(vedicBodyCell(text, 0, 0, context, VedicRowPattern::adaptive)), (Insets {5, 3, 5, 3}));
    EXPECT_EQ(paddingOf(vedicBodyCell(text, 0, 1, context, VedicRowPattern::adaptive)), Insets::all(3));
    EXPECT_EQ(paddingOf(vedicBodyCell(text, 0, 0, context, VedicRowPattern::compact)), (Insets {5, 0, 5, 0}));
    EXPECT_EQ(paddingOf(vedicBodyCell(text, 0, 2, context, VedicRowPattern::compact)), (Insets {3, 0, 3, 0}));
    EXPECT_EQ(paddingOf(vedicHeaderCell(text, 1, {}, context, VedicRowPattern::compact)), (Insets {3, 1, 3, 1}));
}

// Light weights need both display mode and a small screen. Print ignores the screen size, and
// either print or a large screen gives 700, 500 and 700.
TEST(VedicTableFrame, WeightsByModeAndScreen)
{
    struct Case {
        DesignMode mode;
        bool largeScreen;
        int label, value, title;
    };
    const Case cases[] = {
        {DesignMode::display, false, 400, 300, 500},
        {DesignMode::display, true, 700, 500, 700},
        {DesignMode::print, false, 700, 500, 700},
        {DesignMode::print, true, 700, 500, 700},
    };
    for (const Case& c : cases) {
        VedicRenderContext context;
        context.mode = c.mode;
        context.largeScreen = c.largeScreen;
        EXPECT_EQ(vedicLabelWeight(context), c.label);
        EXPECT_EQ(vedicValueWeight(context), c.value);
        EXPECT_EQ(vedicTitleWeight(context), c.title);
        // The compact pattern fixes its weights in each of the four cases, so the first one, which
        // otherwise gives 400 and 300, is the telling one.
        EXPECT_EQ(vedicLabelWeight(context, VedicRowPattern::compact), 700);
        EXPECT_EQ(vedicValueWeight(context, VedicRowPattern::compact), 500);
    }
}

// An object without properties takes its colours from the build context and its width from its own
// geometry; the title border falls back to the general border colour. The stored kind is read by a
// separate call.
TEST(VedicObjectSettings, PropertiesWithDefaultsAndStoredKindInRange)
{
    ObjectBuildContext build;
    build.colors.foreground = 0xFF010203;
    build.colors.border = 0xFF040506;
    DesignObject object(
        QStringLiteral("[#a1]"), QStringLiteral("VedicObjectWidget"), 0, 0, 470, 300, 0, Json::object());
    const VedicObjectSettings defaults = vedicObjectSettingsOf(object, build);
    EXPECT_EQ(defaults.borderWidth, 1.0);
    EXPECT_EQ(defaults.titleBorderRadius, 8.0);
    EXPECT_TRUE(defaults.showTitle);
    EXPECT_EQ(defaults.width, 470.0);
    EXPECT_EQ(defaults.foregroundColor, 0xFF010203u);
    EXPECT_EQ(defaults.borderColor, 0xFF040506u);
    EXPECT_EQ(defaults.titleBorderColor, 0xFF040506u);
    // A missing kind gives akshavedamsaTable, which is not the same as a stored 0, akshavedamsa.
    EXPECT_EQ(storedVedicObjectKind(object), VedicObject::akshavedamsaTable);

    struct Case {
        Json objectType;
        std::optional<VedicObject> kind;
    };
    // Stored numbers from 0 to 126 name a kind. The neighbours -1 and 127 give no kind and no
    // exception.
    const Case cases[] = {{0, VedicObject::akshavedamsa}, {126, VedicObject::sarvatoBhadraChakra}, {127, std::nullopt},
        {-1, std::nullopt}, {200, std::nullopt}};
    for (const Case& c : cases) {
        object.properties["objectType"] = c.objectType;
        EXPECT_EQ(storedVedicObjectKind(object), c.kind) << c.objectType.dump();
        EXPECT_NO_THROW(vedicObjectSettingsOf(object, build)); // the kind is not the settings' concern
    }
    // A value of the wrong type is an error, unlike a number out of range: the text "27" throws
    // although 27 would be valid.
    object.properties["objectType"] = "27";
    EXPECT_THROW(storedVedicObjectKind(object), TypeError);
    // Restores a valid kind first, so the next exception can only come from showTitle, where the
    // number 1 is not accepted as a boolean.
    object.properties["objectType"] = 27;
    object.properties["showTitle"] = 1;
    EXPECT_THROW(vedicObjectSettingsOf(object, build), TypeError);
}

} // namespace
} // namespace kelvora
