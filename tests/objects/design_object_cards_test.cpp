/*
 * Checks how design objects turn into cards and how their title box is sized. A registry supplies
 * kind labels and a stub evaluator supplies string values; designObjectCard combines them with an
 * object's properties to choose title, text and font size. The list form puts the objects in
 * reading order and fits them to the available width. The title box checks also build a Vedic
 * table frame, to show that its title follows the same height rule.
 */
#include <gtest/gtest.h>

#include "objects/design_object_title_box.h"
#include "objects/text/design_object_cards.h"
#include "objects/vedic_table_frame.h"

namespace kelvora {
namespace {

ObjectBuildContext cardContext()
{
    ObjectBuildContext context;
    // What the evaluator gives for "date" of a chart: the label shown only when asked for.
    context.evaluateStringItem = [](const QString& type, const QString& member, bool showLabel) {
        // The two years differ so that a card shows which widget type reached the evaluator: 2024
        // for the annual type, 1985 for the others.
        const QString value = type == QLatin1String("VarshaphalaStringWidget") ? QStringLiteral("15/07/2024 Monday")
                                                                               : QStringLiteral("15/07/1985 Monday");
        // The label is empty unless the member is "date", so a card that shows "Date" also proves
        // that its objectType was resolved to that member.
        return StringItem {member == QLatin1String("date") ? QStringLiteral("Date:") : QString(), value, showLabel};
    };
    return context;
}

ObjectKindRegistry kinds()
{
    ObjectKindRegistry registry;
    for (const DesignObjectKindInfo& kind : designObjectKinds()) {
        registry.registerObjectKind(QLatin1String(kind.typeName), QLatin1String(kind.labelKey), {});
    }
    return registry;
}

// The id is built from the type alone, so two objects of one type share it. Tests vary `y` to set
// the reading order.
DesignObject object(const char* type, Json properties, double y = 0)
{
    return DesignObject(QStringLiteral("[#%1]").arg(QLatin1String(type)), QLatin1String(type), 40, y, 300, 40, 0,
        std::move(properties));
}

TEST(DesignObjectCard, StringCardsShowTheirTextAndOnlyAnnualOnesATitleLine)
{
    const ObjectKindRegistry registry = kinds();
    const DesignObjectCard natal
        = designObjectCard(object("NatalStringWidget", Json {{"objectType", 19}}), registry, cardContext());
    EXPECT_FALSE(natal.showTitleLine);
    EXPECT_EQ(natal.text, QStringLiteral("Date: 15/07/1985 Monday"));
    EXPECT_EQ(natal.fontSize, 16.0);

    const DesignObjectCard unlabelled = designObjectCard(
        object("TransitStringWidget", Json {{"objectType", 0}, {"showTitle", false}}), registry, cardContext());
    EXPECT_FALSE(unlabelled.showTitleLine);
    EXPECT_EQ(unlabelled.text, QStringLiteral("15/07/1985 Monday"));

    // The annual card moves the label to the title line and drops its colon: "Date:" becomes the
    // title "Date", and the text keeps just the value.
    const DesignObjectCard annual = designObjectCard(
        object("VarshaphalaStringWidget", Json {{"objectType", 0}, {"showTitle", true}}), registry, cardContext());
    EXPECT_TRUE(annual.showTitleLine);
    EXPECT_EQ(annual.title, QStringLiteral("Date"));
    EXPECT_EQ(annual.text, QStringLiteral("15/07/2024 Monday"));
}

TEST(DesignObjectCard, OtherObjectsAreTitledByTheirKindAndLoseTheirOwnTitle)
{
    const ObjectKindRegistry registry = kinds();
    const ObjectBuildContext context = cardContext();

    const DesignObjectCard text = designObjectCard(object("TextWidget", Json::object()), registry, context);
    EXPECT_EQ(text.text, QStringLiteral("Double-click to edit text"));
    EXPECT_EQ(text.fontSize, 16.0);
    EXPECT_TRUE(text.showTitleLine);
    const DesignObjectCard sized
        = designObjectCard(object("TextWidget", Json {{"text", "Notes"}, {"fontSize", 22}}), registry, context);
    EXPECT_EQ(sized.text, QStringLiteral("Notes"));
    EXPECT_EQ(sized.fontSize, 22.0);

    struct Case {
        const char* type;
        Json properties;
        const char* title;
    };
    // An objectType picks a more exact label, without one the kind's general label stands, and a
    // type the registry lacks falls back to its own type name.
    const std::vector<Case> cases = {
        {"KPObjectWidget", Json {{"objectType", 9}}, "KP Aspects (Small)"},
        {"KPObjectWidget", Json::object(), "KP Aspects"},
        {"VedicObjectWidget", Json {{"objectType", 85}}, "Planetary Positions"},
        {"NoSuchWidget", Json::object(), "NoSuchWidget"},
    };
    for (const Case& c : cases) {
        const DesignObjectCard card = designObjectCard(object(c.type, c.properties), registry, context);
        EXPECT_EQ(card.title, QString::fromUtf8(c.title)) << c.type;
        EXPECT_FALSE(card.text.has_value()) << c.type;
        // The default of true makes a missing key fail, so the card's object must carry showTitle
        // set to false explicitly.
        EXPECT_EQ(card.object.properties.value("showTitle", true), false) << c.type;
    }
}

TEST(DesignObjectCards, OneCardPerObjectInReadingOrderAndNoneForAnEmptyPage)
{
    const ObjectKindRegistry registry = kinds();
    EXPECT_TRUE(designObjectCardList({}, 400, registry, cardContext()).isEmpty());
    // The lower object is passed in first, so the order found below comes from y (10 before 300)
    // and not from the input.
    const QList<DesignObjectCard> cards = designObjectCardList(
        {object("TextWidget", Json {{"text", "below"}}, 300), object("TextWidget", Json {{"text", "above"}}, 10)}, 424,
        registry, cardContext());
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0].text, QStringLiteral("above"));
    EXPECT_EQ(cards[1].text, QStringLiteral("below"));
    EXPECT_EQ(cards[0].object.width, 376.0); // 424 less 24 for the list, less 24 for the reflow
    // The scale is held between 1 and 4: 0.5 is raised to 1 and 7 is cut to 4.
    EXPECT_EQ(designObjectCardScale(0.5), 1.0);
    EXPECT_EQ(designObjectCardScale(7), 4.0);
}

TEST(DesignObjectTitleBox, HeightGrowsWithTheBorderAndEveryTableTitleIsTheBox)
{
    // One more unit of border adds 2 to the height, so the frame built below with a border of 2
    // must have a title 26 high.
    EXPECT_EQ(designObjectTitleHeight(1), 24.0);
    EXPECT_EQ(designObjectTitleHeight(2), 26.0);
    EXPECT_EQ(designObjectTitleWeight(DesignMode::display, true), 500);
    EXPECT_EQ(designObjectTitleWeight(DesignMode::print, true), 700);
    EXPECT_EQ(designObjectTitleWeight(DesignMode::display, false), 700);

    VedicObjectSettings settings;
    settings.borderWidth = 2;
    settings.width = 320;
    settings.titleBorderColor = 0xFF112233;
    VedicRenderContext context;
    context.translate = [](const QString& key) { return key; };
    const LayoutNode frame = vedicTableFrame(settings, QStringLiteral("bhavaPositions"), context, std::nullopt);
    const LayoutNode* title = findNode(frame, QStringLiteral("vedic-title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->height, 26.0);
    EXPECT_EQ(title->width, 320.0);
    EXPECT_EQ(title->border, (BorderSide {0xFF112233, 2}));
    EXPECT_EQ(title->radius, 8.0);
    ASSERT_EQ(title->children.size(), 1u);
    EXPECT_EQ(title->children[0].text.text, QStringLiteral("bhavaPositions"));
    EXPECT_EQ(title->children[0].text.style->fontSize, 16.0);
    EXPECT_EQ(title->children[0].text.style->fontWeight, 700);
}

} // namespace
} // namespace kelvora
