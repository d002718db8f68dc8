/*
 * Exercises the list of design object kinds, the registry filled from it, the defaults of newly
 * made objects and the readers that turn an object's JSON properties into typed view settings. The
 * reader tests build an object with objectOf and, for most kinds, read it with context(), so an
 * expected value traces back to a stored property, a default of the kind or a recognisable colour
 * or translation in the context. Strict readers throw TypeError on a bad value, string and text
 * readers fall back to a default on null, and the index readers at the end bring a bad number back
 * into range. The tests share no mutable state and can run in any order.
 */
#include <gtest/gtest.h>

#include "common/errors.h"
#include "design/design_theme.h"
#include "objects/object_kinds.h"

namespace kelvora {
namespace {

// The id is fixed, so two objects made here cannot be told apart by id. Properties go through the
// DesignObject constructor, which normalises border values; a test that needs a raw border value
// writes it into properties afterwards.
DesignObject objectOf(const char* type, Json properties = Json::object(), double w = 300, double h = 300)
{
    return DesignObject(QStringLiteral("[#00001]"), QString::fromLatin1(type), 0, 0, w, h, 0, properties);
}

// Foreground and border get different colours, and neither equals the design theme's black text,
// so a matching colour shows which source a reader used. The "T:" prefix likewise proves that a
// text went through translate.
ObjectBuildContext context()
{
    ObjectBuildContext c;
    c.designTheme = defaultDesignTheme({});
    c.colors.foreground = 0xFF112233;
    c.colors.border = 0xFF445566;
    c.translate = [](const QString& key) { return QStringLiteral("T:") + key; };
    return c;
}

TEST(ObjectKinds, FourteenKindsInRegistrationOrder)
{
    const auto& kinds = designObjectKinds();
    // Asserted rather than expected, because front(), back() and kinds[10] below would read past
    // the end of a shorter list.
    ASSERT_EQ(kinds.size(), 14u);
    EXPECT_STREQ(kinds.front().typeName, "NumerologyWidget");
    EXPECT_STREQ(kinds.back().typeName, "TransitStringWidget");
    EXPECT_STREQ(kinds[10].labelKey, "currentDasaTable");
    EXPECT_TRUE(isStringKind(QStringLiteral("VarshaphalaStringWidget")));
    EXPECT_FALSE(isStringKind(QStringLiteral("TextWidget")));
    EXPECT_TRUE(isTableKind(QStringLiteral("DasaObjectWidget")));
    EXPECT_FALSE(isTableKind(QStringLiteral("NadiWidget")));
    // Default members by name, as the stored indexes mean them.
    EXPECT_EQ(objectMemberName(QStringLiteral("NatalStringWidget"), 55), QStringLiteral("personName"));
    EXPECT_EQ(objectMemberName(QStringLiteral("KPObjectWidget"), 6), QStringLiteral("natalChart"));
    EXPECT_EQ(objectMemberName(QStringLiteral("CuspalLinksObjectWidget"), 3), QStringLiteral("cuspalPoints"));
    EXPECT_EQ(objectMemberName(QStringLiteral("VarshaphalaObjectWidget"), 15), QStringLiteral("harshaBala"));
}

TEST(ObjectKinds, RegistryKeepsOrderAndReplacesInPlace)
{
    ObjectKindRegistry registry;
    // Empty builders are enough here, since the test reads back only order and labels.
    for (const auto& kind : designObjectKinds()) {
        registry.registerObjectKind(QLatin1String(kind.typeName), QLatin1String(kind.labelKey), {});
    }
    // A name registered twice keeps its first position: the size stays 14 instead of growing to
    // 15, and the new label turns up at index 2.
    registry.registerObjectKind(QStringLiteral("TextWidget"), QStringLiteral("other"), {});
    ASSERT_EQ(registry.entries().size(), 14u);
    EXPECT_EQ(registry.entries()[2].labelKey, QStringLiteral("other"));
    const auto tr = [](const QString& key) { return QStringLiteral("T:") + key; };
    EXPECT_EQ(objectKindLabel(registry, QStringLiteral("ImageWidget"), tr), QStringLiteral("T:uiImage"));
    // A kind the registry doesn't hold uses its own type name as the label key, and that key is
    // still translated.
    EXPECT_EQ(objectKindLabel(registry, QStringLiteral("Unknown"), tr), QStringLiteral("T:Unknown"));
}

TEST(ObjectKinds, NewObjectsFromThePalette)
{
    const DesignObject natal = newObjectOfKind(QStringLiteral("NatalStringWidget"));
    EXPECT_EQ(QSizeF(natal.width, natal.height), QSizeF(550, 30));
    // The size is kept twice, as a number in the object and as a string in its properties, so this
    // compares with "550" and not 550.
    EXPECT_EQ(natal.properties["width"], "550");
    const DesignObject a = newObjectOfKind(QStringLiteral("VedicObjectWidget"));
    const DesignObject b = newObjectOfKind(QStringLiteral("VedicObjectWidget"));
    EXPECT_EQ(QSizeF(a.width, a.height), QSizeF(300, 300));
    EXPECT_NE(a.id, b.id);
    // A new image never points at a third-party address.
    EXPECT_EQ(defaultPropertiesForKind(QStringLiteral("ImageWidget"))["url"], kImagePlaceholderSource.toStdString());
}

TEST(ObjectViewSettings, TableKindsDefaultsAndThemeColours)
{
    const auto c = context();
    EXPECT_EQ(readVedicViewSettings(objectOf("VedicObjectWidget"), c).member, 1); // akshavedamsaTable
    // An explicit 0 must win over the default member 1; a reader that treated 0 as missing would
    // fail here.
    EXPECT_EQ(readVedicViewSettings(objectOf("VedicObjectWidget", {{"objectType", 0}}), c).member, 0);
    const TableViewSettings kp = readKpViewSettings(objectOf("KPObjectWidget"), c);
    EXPECT_EQ(kp.member, 6);
    EXPECT_EQ(kp.source, 0);
    EXPECT_TRUE(kp.showTitle);
    EXPECT_EQ(kp.textColor, 0xFF112233u);
    EXPECT_EQ(kp.titleBorderColor, 0xFF445566u);
    // 4 is the last source accepted; the strict test below shows 5 being refused.
    EXPECT_EQ(readKpViewSettings(objectOf("KPObjectWidget", {{"sourceType", 4}}), c).source, 4); // movement
}

TEST(ObjectViewSettings, StrictReadersRefuseWrongTypesAndRanges)
{
    const auto c = context();
    // Each entry breaks one rule: a string or null for a boolean, a floating-point number for an
    // index even though 2.0 is whole, an index above or below the range, and a style past the last
    // one.
    const Json bad[] = {
        {{"showTitle", "yes"}},
        {{"showTitle", nullptr}},
        {{"objectType", 2.0}},
        {{"objectType", 1000}},
        {{"objectType", -1}},
        {{"chartingStyle", 3}},
    };
    for (const auto& properties : bad) {
        SCOPED_TRACE(properties.dump());
        EXPECT_THROW(readVedicViewSettings(objectOf("VedicObjectWidget", properties), c), TypeError);
    }
    EXPECT_THROW(readKpViewSettings(objectOf("KPObjectWidget", {{"sourceType", 5}}), c), TypeError);
    // Objects always hold the normalised border values; a hand-edited integer is refused.
    DesignObject edited = objectOf("VedicObjectWidget");
    edited.properties["borderWidth"] = 1;
    EXPECT_THROW(readVedicViewSettings(edited, c), TypeError);
    // Strings take any number and a null as missing.
    DesignObject natal = objectOf("NatalStringWidget", {{"fontSize", nullptr}, {"containerAlignment", nullptr}});
    // Written after construction to get past the normalisation. The string reader accepts this
    // plain number, whereas the table reader above refuses an integer 1 for the same key.
    natal.properties["borderWidth"] = 2;
    const StringViewSettings s = readNatalStringViewSettings(natal, c);
    EXPECT_EQ(s.decoration.borderWidth, 2.0);
    EXPECT_EQ(s.fontSize, 16.0);
    EXPECT_EQ(s.decoration.alignment, QStringLiteral("center"));
    EXPECT_EQ(s.textColor, 0xFF112233u); // the document colours, whatever the object holds
    EXPECT_EQ(s.background, 0u);
}

TEST(ObjectViewSettings, TextAndImageDefaults)
{
    const auto c = context();
    // Null text falls back to the translated default text, and a font family outside the catalogue
    // falls back to Roboto.
    const TextViewSettings t
        = readTextViewSettings(objectOf("TextWidget", {{"text", nullptr}, {"fontFamily", "Not In The Catalogue"}}), c);
    EXPECT_EQ(t.text, QStringLiteral("T:uiDefaultText"));
    EXPECT_EQ(t.fontFamily, QStringLiteral("Roboto"));
    EXPECT_EQ(t.textColor, 0xFF000000u); // the design theme's text colour
    EXPECT_EQ(readTextViewSettings(objectOf("TextWidget", {{"color", 0xFF00FF00}}), c).textColor, 0xFF00FF00u);

    // Covers the source each mode falls back to: "url" and "asset" have a default, while "file"
    // stays empty until the object names one.
    struct Case {
        Json properties;
        const char* mode;
        QString source;
    };
    const Case cases[] = {
        {Json::object(), "url", kImagePlaceholderSource},
        {{{"sourceMode", "asset"}}, "asset", QStringLiteral("assets/images/sample1.png")},
        {{{"sourceMode", "file"}}, "file", QString()},
        {{{"sourceMode", "file"}, {"source", "/tmp/a.png"}}, "file", QStringLiteral("/tmp/a.png")},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.properties.dump());
        const ImageViewSettings s = readImageViewSettings(objectOf("ImageWidget", cs.properties));
        EXPECT_EQ(s.sourceMode, QLatin1String(cs.mode));
        EXPECT_EQ(s.source, cs.source);
        EXPECT_EQ(s.imageFit, QStringLiteral("cover"));
    }
}

TEST(ObjectViewSettings, LenientIndexReaders)
{
    // The fraction is cut off, not rounded, so 3.9 gives 3. Values outside 0 to 5 move to the
    // nearer end: 9.7 gives 5 and -2 gives 0.
    EXPECT_EQ(readClampedIndex({{"objectType", 9.7}}, "objectType", 0, 5), 5);
    EXPECT_EQ(readClampedIndex({{"objectType", -2}}, "objectType", 0, 5), 0);
    EXPECT_EQ(readClampedIndex({{"objectType", 3.9}}, "objectType", 0, 5), 3);
    // An index out of range and a missing one differ: 8 is above 7 and gives the first index, 0,
    // while an absent key gives the default, 2.
    EXPECT_EQ(readIndexOrFirst({{"objectType", 8}}, "objectType", 2, 7), 0);
    EXPECT_EQ(readIndexOrFirst(Json::object(), "objectType", 2, 7), 2);
}

} // namespace
} // namespace kelvora
