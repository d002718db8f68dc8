/*
 * Checks how text and string objects become boxes: where the text sits, when an outline is drawn,
 * and how title and value share the width. Each layout test builds an object, turns it into a node
 * tree, lays it out with a fake measurer and compares rectangles found by key. The context returns
 * the translation key and the member name unchanged, so the texts can be predicted without a
 * chart.
 */
#include <gtest/gtest.h>

#include "design/design_theme.h"
#include "drawing/layout_engine.h"
#include "objects/text/text_objects.h"
#include "support/fake_measurer.h"

namespace kelvora {
namespace {

DesignObject objectOf(const char* type, Json properties, double w, double h)
{
    return DesignObject(QStringLiteral("[#00001]"), QString::fromLatin1(type), 0, 0, w, h, 0, properties);
}

// Returns the first rectangle with this key. A missing key records a failure and gives an empty
// rectangle, so the test goes on to its other checks instead of stopping.
QRectF rectOf(const LaidOutNode& laid, const char* key)
{
    for (const auto& [k, rect] : keyedRects(laid)) {
        if (k == QLatin1String(key)) {
            return rect;
        }
    }
    ADD_FAILURE() << key;
    return {};
}

ObjectBuildContext context(bool showTitle = true)
{
    ObjectBuildContext c;
    c.designTheme = defaultDesignTheme({});
    c.translate = [](const QString& key) { return key; };
    // showTitle is captured by value because the function is called after context() has returned;
    // a reference to the parameter would dangle by then. The member name comes back as the value,
    // which lets a test see which member was asked for.
    c.evaluateStringItem = [showTitle](const QString&, const QString& member, bool) {
        return StringItem {QStringLiteral("Name"), member, showTitle};
    };
    return c;
}

TEST(AlignmentFromName, NineNamesAndCentreOtherwise)
{
    EXPECT_EQ(alignmentFromName(QStringLiteral("bottomRight")), (Alignment {1, 1}));
    EXPECT_EQ(alignmentFromName(QStringLiteral("topCenter")), (Alignment {0, -1}));
    EXPECT_EQ(alignmentFromName(QStringLiteral("centerLeft")), (Alignment {-1, 0}));
    // Names are matched exactly, including case, so "BottomRight" gives the centre just like an
    // empty or unknown name.
    for (const char* other : {"middle", "", "BottomRight"}) {
        EXPECT_EQ(alignmentFromName(QLatin1String(other)), (Alignment {0, 0})) << other;
    }
}

TEST(TextObjectBox, AlignedInsideItsPaddingWithOrWithoutOutline)
{
    test::FakeMeasurer measurer;
    const auto c = context();
    // Both styles must give the same text rectangle: drawing the outline may not push the text
    // inwards. The text measures 10 x 12, so its corner is at 200 - 8 - 10 = 182 and 100 - 8 - 12
    // = 80.
    for (const char* style : {"None", "Solid"}) {
        SCOPED_TRACE(style);
        const DesignObject object = objectOf("TextWidget",
            {{"text", "ab"}, {"fontSize", 10}, {"containerAlignment", "bottomRight"}, {"borderStyle", style}}, 200,
            100);
        const LayoutNode box = *buildTextObjectView(object, c);
        // Loose constraints leave the box free to choose its size, so the 200 x 100 checked next
        // comes from the object and not from the parent.
        const LaidOutNode laid = layoutTree(box, Constraints::loose({500, 500}), measurer);
        EXPECT_EQ(laid.size, QSizeF(200, 100));
        EXPECT_EQ(rectOf(laid, "text-object-text"), QRectF(182, 80, 10, 12)); // 8 from the corner
    }
}

TEST(TextObjectBox, OnlyExactSolidDrawsTheOutline)
{
    const auto c = context();
    DesignObject lowerCase = objectOf("TextWidget", Json::object(), 100, 50);
    // Only the exact spelling "Solid" counts; in lower case the object gets neither a border nor
    // rounded corners.
    lowerCase.properties["borderStyle"] = "solid";
    const LayoutNode lower = *buildTextObjectView(lowerCase, c);
    EXPECT_FALSE(lower.border);
    EXPECT_EQ(lower.radius, 0.0);
    // Set past the normalisation of stored objects, which keeps no border keys of its own.
    DesignObject object = objectOf("TextWidget", Json::object(), 100, 50);
    object.properties["borderStyle"] = "Solid";
    object.properties["borderRadius"] = 0;
    object.properties["borderWidth"] = 2;
    const LayoutNode solid = *buildTextObjectView(object, c);
    // Asserted because the border is optional and is dereferenced on the next line.
    ASSERT_TRUE(solid.border);
    EXPECT_EQ(solid.border->width, 2.0);
    EXPECT_EQ(solid.radius, 0.0);
    EXPECT_EQ(solid.fill, 0x00000000u); // the design theme's background
}

TEST(StringObjectBox, SplitAndWideTitleLayouts)
{
    test::FakeMeasurer measurer;
    const Json top = {{"containerAlignment", "topLeft"}, {"fontSize", 10}};
    // Split (transit strings): title and value each 100 / 2 - 6 = 44 wide, padding 3.
    const LayoutNode split = *buildStringObjectView(objectOf("TransitStringWidget", top, 100, 40), context());
    LaidOutNode laid = layoutTree(split, Constraints::loose({500, 500}), measurer);
    EXPECT_EQ(rectOf(laid, "string-title"), QRectF(3, 3, 44, 12));
    EXPECT_EQ(rectOf(laid, "string-value").width(), 44.0);
    // Wide title (natal strings): the title takes half the object, the value the rest.
    const LayoutNode wide = *buildStringObjectView(objectOf("NatalStringWidget", top, 400, 40), context());
    laid = layoutTree(wide, Constraints::loose({500, 500}), measurer);
    EXPECT_EQ(rectOf(laid, "string-title"), QRectF(3, 3, 200, 12));
    // The value starts after the padding and the title, 3 + 200 = 203, and takes what is left: 400
    // - 2 x 3 - 200 = 194.
    EXPECT_EQ(rectOf(laid, "string-value"), QRectF(203, 3, 194, 12));
}

TEST(StringObjectBox, ValueAloneWithItsLayoutsPadding)
{
    test::FakeMeasurer measurer;
    const Json top = {{"containerAlignment", "topLeft"}, {"fontSize", 10}};
    // With the title switched off the value is laid out alone under the key "string-text" instead
    // of "string-title" and "string-value".
    const auto c = context(false);
    const LayoutNode wide = *buildStringObjectView(objectOf("NatalStringWidget", top, 400, 40), c);
    LaidOutNode laid = layoutTree(wide, Constraints::loose({500, 500}), measurer);
    EXPECT_EQ(rectOf(laid, "string-text").topLeft(), QPointF(3, 3));
    const LayoutNode split = *buildStringObjectView(objectOf("VarshaphalaStringWidget", top, 400, 40), c);
    laid = layoutTree(split, Constraints::loose({500, 500}), measurer);
    // Alone, the value of a split kind is padded by 8, although the split layout with a title uses
    // 3; the wide-title kind keeps 3 in both cases.
    EXPECT_EQ(rectOf(laid, "string-text").topLeft(), QPointF(8, 8));
    // The object names no member, so "date" is the default of this kind, handed back by the
    // context.
    EXPECT_EQ(plainText(findLaidOut(laid, QStringLiteral("string-text"))->text), QStringLiteral("date"));
}

} // namespace
} // namespace kelvora
