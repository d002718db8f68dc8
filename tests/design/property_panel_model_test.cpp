/*
 * Exercises the property panel's logic on plain DesignObject values, without widgets. A selection
 * yields the keys common to its kinds, and together with a primary object it decides which
 * controls apply, whether a value is mixed and which keys a reset clears. Choice lists pair stored
 * values with labels looked up through a translator passed in, and typed number text becomes
 * either a value to store or nothing.
 */
#include <gtest/gtest.h>

#include "design/property_panel_model.h"

namespace kelvora {
namespace {

// Properties are assigned after construction, since the constructor normalises its argument and a
// test needs exactly the map it passed.
DesignObject object(const char* id, const char* type, Json properties = Json::object())
{
    DesignObject o(QString::fromLatin1(id), QString::fromLatin1(type), 0, 0, 100, 100);
    o.properties = std::move(properties);
    return o;
}

// A translator whose brackets prove that a label went through it and show which key was asked for.
QString bracketed(const QString& key)
{
    return QLatin1Char('[') + key + QLatin1Char(']');
}

TEST(PropertyPanelModel, OfferedKeysIntersectTheKinds)
{
    const auto vedic = object("a", "VedicObjectWidget");
    const auto kp = object("b", "KPObjectWidget");
    const auto text = object("c", "TextWidget");
    const auto image = object("d", "ImageWidget");
    EXPECT_EQ(offeredProperties({vedic, kp}), (QSet<QString> {"chartingStyle", "showTitle"}));
    EXPECT_EQ(offeredProperties({text, image}), (QSet<QString> {"chartingStyle"}));
    // The answer depends on the object as well as the set: the set of two KP objects offers
    // objectType for kp but not for vedic.
    const auto offered = offeredProperties({kp, object("e", "KPObjectWidget")});
    EXPECT_TRUE(isPropertyOffered(offered, QStringLiteral("objectType"), kp));
    EXPECT_TRUE(isPropertyOffered(offered, QStringLiteral("sourceType"), kp));
    EXPECT_FALSE(isPropertyOffered(offered, QStringLiteral("objectType"), vedic));
    EXPECT_TRUE(propertiesOfKind(QStringLiteral("MiscObjectsWidget")).contains(QStringLiteral("planetariumView")));
    EXPECT_TRUE(propertiesOfKind(QStringLiteral("TransitStringWidget")).contains(QStringLiteral("containerAlignment")));
    // No selection means no common keys, not all of them.
    EXPECT_TRUE(offeredProperties({}).isEmpty());
}

TEST(PropertyPanelModel, MixedValuesCompareStoredValuesOrTheDefault)
{
    const auto small = object("a", "TextWidget", {{"fontSize", 12.0}});
    const auto large = object("b", "TextWidget", {{"fontSize", 14.0}});
    EXPECT_TRUE(isPropertyMixed({small, large}, small, QStringLiteral("fontSize"), Json(16.0)));
    // The last argument is used where the key is absent, so two stored 12.0 values are not mixed
    // against a default of 16.0.
    EXPECT_FALSE(isPropertyMixed({small, small}, small, QStringLiteral("fontSize"), Json(16.0)));
    // A natal string without "objectType" counts as its default member, personName (55).
    const auto named = object("c", "NatalStringWidget", {{"objectType", 55}});
    const auto bare = object("d", "NatalStringWidget");
    EXPECT_FALSE(isPropertyMixed({named, bare}, bare, QStringLiteral("objectType"), Json(55)));
    // With 0 as the default, bare counts as 0 against the stored 55.
    EXPECT_TRUE(isPropertyMixed({named, bare}, bare, QStringLiteral("objectType"), Json(0)));
    const QStringList names = {QStringLiteral("aarudam"), QStringLiteral("personName")};
    const auto choices = objectTypeChoices(QStringLiteral("NatalStringWidget"), names, bracketed);
    // A null value falls back to the default 1, which is personName's position in names.
    EXPECT_EQ(choiceLabelOf(choices, Json(), Json(1)), QStringLiteral("[personName]"));
}

TEST(PropertyPanelModel, ResetRemovesOnlyOfferedAppearanceKeys)
{
    const auto vedic = object("a", "VedicObjectWidget", {{"showTitle", false}, {"objectType", 3}});
    EXPECT_EQ(resetAppearanceKeys({vedic}, vedic), QStringList {QStringLiteral("showTitle")});
    const auto text = object("b", "TextWidget");
    // text stores nothing, yet five keys come back: the list follows what is offered, not what is
    // present.
    EXPECT_EQ(resetAppearanceKeys({text}, text),
        (QStringList {"color", "backgroundColor", "fontFamily", "fontSize", "containerAlignment"}));
    const auto natal = object("c", "NatalStringWidget");
    EXPECT_EQ(resetAppearanceKeys({natal}, natal), (QStringList {"containerAlignment", "showTitle"}));
}

TEST(PropertyPanelModel, ChoiceLabelsAndSearch)
{
    const QStringList names = {QStringLiteral("birthChart"), QStringLiteral("navamsha")};
    const auto choices = objectTypeChoices(QStringLiteral("VedicObjectWidget"), names,
        [](const QString& key) { return key == QLatin1String("navamsha") ? QStringLiteral("Navamsha") : key; });
    ASSERT_EQ(choices.size(), 2);
    EXPECT_EQ(choices[1].value, Json(1));
    // The search ignores outer spaces and case, so this finds Navamsha.
    const auto matches = matchingChoices(choices, QStringLiteral(" NAV "));
    ASSERT_EQ(matches.size(), 1);
    EXPECT_EQ(matches[0].label, QStringLiteral("Navamsha"));
    EXPECT_TRUE(matchingChoices(choices, QStringLiteral("zzz")).isEmpty());
    EXPECT_EQ(matchingChoices(choices, QString()).size(), 2);

    // KP members take their KP labels, chart sources theirs, alignments their own keys.
    const auto kp = objectTypeChoices(QStringLiteral("KPObjectWidget"), {"aspects", "bhavaChalit"}, bracketed);
    EXPECT_EQ(kp[0].label, QStringLiteral("[kpAspects]"));
    EXPECT_EQ(sourceTypeChoices(bracketed)[4].label, QStringLiteral("[uiMovementChart]"));
    EXPECT_EQ(chartSourceLabel(KPChartSource::natal, bracketed), QStringLiteral("[uiNatalChart]"));
    EXPECT_EQ(optionLabel(QStringLiteral("bottomCenter"), bracketed), QStringLiteral("[uiBottomCenter]"));
    EXPECT_EQ(optionLabel(QStringLiteral("scaleDown"), bracketed), QStringLiteral("[uiScaleDown]"));
    // The alignment and fit options above have ui keys; this name goes to the translator
    // unchanged.
    EXPECT_EQ(optionLabel(QStringLiteral("birthChart"), bracketed), QStringLiteral("[birthChart]"));
    EXPECT_EQ(alignmentChoices(bracketed).size(), 9);
    EXPECT_EQ(imageFitChoices(bracketed).size(), 7);
    EXPECT_EQ(objectTypeLabelKey(QStringLiteral("NumerologyWidget")), QStringLiteral("numElement"));
}

TEST(PropertyPanelModel, AssetModeOffersTheSamplesAndAnOwnSource)
{
    const auto sample = object("a", "ImageWidget", {{"sourceMode", "asset"}, {"source", "assets/images/sample2.png"}});
    EXPECT_EQ(assetSourceChoices(sample).size(), 3);
    const auto url = object("b", "ImageWidget", {{"sourceMode", "asset"}, {"source", "https://example.org/a.png"}});
    const auto choices = assetSourceChoices(url);
    // The object's own source is not one of the three samples, so it is appended last with its
    // address as the label.
    ASSERT_EQ(choices.size(), 4);
    EXPECT_EQ(choices[3].label, QStringLiteral("https://example.org/a.png"));
}

TEST(PropertyPanelModel, NumberFieldReadsFiniteNonNegativeNumbers)
{
    struct Case {
        const char* text;
        const char* key;
        std::optional<double> stored;
    };
    const Case cases[] = {{"18", "fontSize", 18.0}, {"1e3", "fontSize", 1000.0}, {"abc", "fontSize", std::nullopt},
        {"0", "fontSize", std::nullopt}, {"-1", "fontSize", std::nullopt}, {"inf", "fontSize", std::nullopt},
        {"nan", "fontSize", std::nullopt}, {"0", "borderWidth", 0.0}, {"", "fontSize", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(numberFieldValue(QString::fromLatin1(c.text), QString::fromLatin1(c.key)), c.stored);
    }
    // Whole doubles keep their .0, and strings appear without quotes.
    EXPECT_EQ(propertyValueText(Json(18.0)), QStringLiteral("18.0"));
    EXPECT_EQ(propertyValueText(Json(12.5)), QStringLiteral("12.5"));
    EXPECT_EQ(propertyValueText(Json("x")), QStringLiteral("x"));
    EXPECT_EQ(propertyValueText(Json()), QStringLiteral("null"));
}

} // namespace
} // namespace kelvora
