#include <gtest/gtest.h>

#include "design/floating_placement.h"

namespace kelvora {
namespace {

TEST(FloatingPanelSize, WidthsByKindAndTextPanelLines)
{
    struct Case {
        const char* type;
        int width;
    };
    const Case cases[]
        = {{"TextWidget", 1116}, {"ImageWidget", 1010}, {"NatalStringWidget", 900}, {"TransitStringWidget", 900},
            {"VarshaphalaStringWidget", 900}, {"MiscObjectsWidget", 760}, {"NadiWidget", 760}, {"KPObjectWidget", 760},
            {"CuspalLinksObjectWidget", 760}, {"NumerologyWidget", 760}, {"VedicObjectWidget", 580},
            {"JamakolWidget", 580}, {"DasaObjectWidget", 580}, {"VarshaphalaObjectWidget", 580}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(panelWidthForType(QString::fromLatin1(c.type)), c.width);
        EXPECT_TRUE(isPanelObjectType(QString::fromLatin1(c.type)));
    }
    EXPECT_FALSE(isPanelObjectType(QStringLiteral("FancyWidget")));
    EXPECT_EQ(panelHeightForType(QStringLiteral("VedicObjectWidget"), 200), 108);
    // The seven text controls take exactly 1092 on one line; narrower panels wrap them.
    EXPECT_EQ(panelHeightForType(QStringLiteral("TextWidget"), 1116), 108);
    EXPECT_EQ(panelHeightForType(QStringLiteral("TextWidget"), 1115), 176);
    EXPECT_EQ(panelHeightForType(QStringLiteral("TextWidget"), 800), 176);
    EXPECT_EQ(panelHeightForType(QStringLiteral("TextWidget"), 1), 108 + 68 * 6);
}

TEST(FloatingPanelPlacement, TextPanelInWideAndNarrowOverlays)
{
    PanelPlacementInput input {QStringLiteral("TextWidget"), {100, 400}, {100, 500}, {1200, 900}, {}, {}};
    EXPECT_EQ(placeFloatingPanel(input).size(), QSizeF(1116, 108));
    input.overlay = {816, 900};
    const QRectF narrow = placeFloatingPanel(input);
    EXPECT_EQ(narrow.size(), QSizeF(800, 176));
    EXPECT_EQ(narrow.topLeft(), QPointF(8, 400 - 176 - 8));
}

TEST(FloatingPanelPlacement, AboveWhenRoomElseBelowAndClamped)
{
    PanelPlacementInput input {QStringLiteral("VedicObjectWidget"), {300, 100}, {300, 250}, {1200, 900}, {}, {}};
    // 100 < 108 + 16: below the selection's bottom.
    EXPECT_EQ(placeFloatingPanel(input).topLeft(), QPointF(300, 258));
    input.selectionTopLeft = {300, 124};
    EXPECT_EQ(placeFloatingPanel(input).topLeft(), QPointF(300, 8));
    // Kept inside the overlay on the right and bottom.
    input.selectionTopLeft = {1000, 10};
    input.selectionBottomLeft = {1000, 880};
    EXPECT_EQ(placeFloatingPanel(input).topLeft(), QPointF(1200 - 580 - 8, 900 - 108 - 8));
}

TEST(FloatingPanelPlacement, AvoidsThePaletteUntilTheUserDragsIt)
{
    const QRectF palette(300, 0, 300, 400);
    PanelPlacementInput input {QStringLiteral("VedicObjectWidget"), {300, 300}, {300, 500}, {1400, 900}, {}, palette};
    // Above (y 184) overlaps the palette: below the selection is the first free height.
    EXPECT_EQ(placeFloatingPanel(input).topLeft(), QPointF(300, 508));
    input.offset = {0, 1};
    EXPECT_EQ(placeFloatingPanel(input).topLeft(), QPointF(300, 185));

    // No free height: to the left when there is 240 beside the palette, with a narrower panel.
    input.offset = {};
    input.overlay = {1400, 420};
    input.selectionBottomLeft = {300, 410};
    const QRectF left = placeFloatingPanel(input);
    EXPECT_EQ(left.topLeft().x(), 8);
    EXPECT_EQ(left.width(), 284);
}

TEST(ChoiceListPlacement, WantedHeightAndSide)
{
    EXPECT_EQ(choiceListWantedHeight(127), 360);
    EXPECT_EQ(choiceListWantedHeight(3), 208);
    const QRectF panel(100, 200, 580, 108);
    const ChoiceListPlacement below = placeChoiceList(panel, 120, {1200, 900}, 3);
    EXPECT_TRUE(below.below);
    EXPECT_EQ(below.rect, QRectF(120, 312, 320, 208));
    // Near the bottom: less room below than wanted and than above, so it opens above.
    const QRectF low(100, 700, 580, 108);
    const ChoiceListPlacement above = placeChoiceList(low, 1000, {1200, 900}, 127);
    EXPECT_FALSE(above.below);
    EXPECT_EQ(above.rect, QRectF(1200 - 320 - 8, 700 - 360 - 4, 320, 360));
}

TEST(ObjectPalettePlacement, CardSizeAndClamping)
{
    EXPECT_EQ(paletteCardSize(60, 120, 17, 14, {2000, 2000}).height(), 728);
    EXPECT_EQ(paletteCardSize(60, 120, 17, 14, {2000, 2000}).width(), 230);
    EXPECT_EQ(paletteCardSize(60, 120, 17, 14, {100, 300}), QSizeF(84, 284));
    EXPECT_EQ(placePalette({200, 728}, {20, 20}, std::nullopt, {150, 500}), QPointF(8, 8));
}

TEST(ObjectPalettePlacement, MovesOffTheSelection)
{
    const QSizeF card(200, 300);
    const QSizeF area(1600, 900);
    // Room to the left of the object.
    EXPECT_EQ(placePalette(card, {400, 20}, QRectF(450, 50, 100, 100), area), QPointF(242, 20));
    // No room left: to its right.
    EXPECT_EQ(placePalette(card, {20, 20}, QRectF(50, 50, 100, 100), area), QPointF(158, 20));
    // Neither side: above or below, the nearer to where the card was.
    const QSizeF wide(700, 200);
    EXPECT_EQ(placePalette(wide, {100, 400}, QRectF(100, 300, 800, 150), {1000, 900}), QPointF(100, 458));
    EXPECT_EQ(placePalette(wide, {100, 150}, QRectF(100, 300, 800, 150), {1000, 900}), QPointF(100, 92));
    // No room anywhere: the clamped side nearer to the card.
    EXPECT_EQ(placePalette({900, 850}, {30, 20}, QRectF(10, 10, 500, 500), {1000, 900}), QPointF(8, 20));
    // Not covering the object: stays.
    EXPECT_EQ(placePalette(card, {20, 20}, QRectF(500, 500, 10, 10), area), QPointF(20, 20));
}

TEST(ObjectPalettePlacement, FollowsASingleNewSelectionOnce)
{
    const DesignObject a(QStringLiteral("a"), QStringLiteral("VedicObjectWidget"), 0, 0, 100, 100);
    const DesignObject b(QStringLiteral("b"), QStringLiteral("VedicObjectWidget"), 0, 0, 100, 100);
    int controller = 0;
    PaletteFollow follow;
    follow.update(&controller, {a});
    EXPECT_TRUE(follow.followSelection());
    follow.followed();
    follow.update(&controller, {a});
    EXPECT_FALSE(follow.followSelection());
    follow.update(&controller, {a, b});
    EXPECT_FALSE(follow.followSelection());
    follow.update(&controller, {a});
    EXPECT_FALSE(follow.followSelection()) << "returning to the first object moves nothing";
    follow.update(&controller, {b});
    EXPECT_TRUE(follow.followSelection());
    int other = 0;
    follow.followed();
    follow.update(&other, {b});
    EXPECT_TRUE(follow.followSelection()) << "a new controller starts afresh";
}

} // namespace
} // namespace kelvora
