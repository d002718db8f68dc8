/*
 * Moves JSON maps through the layout and theme readers and writers and checks what survives: wrong
 * types throw TypeError, properties are normalised by object kind, and numbers keep their written
 * form. The stored-form tests start from a well-formed map built by objectMap and layoutMap, alter
 * a field, then read, copy or write it. Key order is part of the expected result, so comparisons
 * use keysOf, dump or jsonCompact where it matters. Id drawing and page geometry are checked with
 * plain values.
 */
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "design/design_geometry.h"
#include "design/design_theme.h"
#include "design/page_layout.h"

using namespace kelvora;

namespace {

// Keys come back in the map's own iteration order, unsorted, so a comparison checks the order of
// writing too.
std::vector<std::string> keysOf(const Json& map)
{
    std::vector<std::string> keys;
    for (const auto& item : map.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

// Parses a fresh map on each call, so a test can alter it freely. Coordinates carry a decimal
// point because the strict reader refuses integers there.
Json objectMap()
{
    return parseJson(std::string(R"({"id": "[#00001]", "type": "VedicObjectWidget", "x": 10.0, "y": 20.5,
        "width": 300.0, "height": 200.0, "zIndex": 0, "properties": {"objectType": 27}})"));
}

Json layoutMap(const Json& object)
{
    Json page = {{"id", "[#00002]"}, {"name", "Page 1"}, {"widgets", Json::array({object})}};
    return Json {{"id", "[#00003]"}, {"name", "Mine"}, {"pages", Json::array({page})}};
}

} // namespace

TEST(ObjectProperties, NormalisationByKind)
{
    const Json given = parseJson(std::string(
        R"({"objectType": 3, "borderWidth": 3.0, "borderStyle": "Solid", "titleBorderColor": 1, "textColor": 4278190080,
            "color": 1, "backgroundColor": 2, "text": "x"})"));
    struct Case {
        const char* type;
        std::vector<std::string> keys;
    };
    // borderWidth stands second in the input but after text in the result, as 1.0, so it is
    // appended anew rather than overwritten in place. An image gets no border keys back, and the
    // Vedic kind also loses textColor, color and backgroundColor.
    const Case cases[] = {
        {"ImageWidget", {"objectType", "textColor", "color", "backgroundColor", "text"}},
        {"TextWidget",
            {"objectType", "textColor", "color", "backgroundColor", "text", "borderWidth", "titleBorderWidth",
                "titleBorderRadius"}},
        {"VedicObjectWidget", {"objectType", "text", "borderWidth", "titleBorderWidth", "titleBorderRadius"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const Json once = normalizeObjectProperties(QString::fromLatin1(c.type), given);
        EXPECT_EQ(keysOf(once), c.keys);
        // Construction and writing both normalise, so a second pass must change nothing, key order
        // included.
        EXPECT_EQ(normalizeObjectProperties(QString::fromLatin1(c.type), once).dump(), once.dump()) << "idempotent";
        if (std::string(c.type) != "ImageWidget") {
            EXPECT_EQ(jsonCompact(once["borderWidth"]), "1.0");
            EXPECT_EQ(jsonCompact(once["titleBorderWidth"]), "1.0");
            EXPECT_EQ(jsonCompact(once["titleBorderRadius"]), "8.0");
        }
    }
    EXPECT_EQ(given["borderWidth"], 3.0) << "the input map is left alone";
}

// The constructor normalises its argument, but a direct write to properties bypasses it;
// designObjectToJson normalises again, which keeps borderRadius out of storage.
TEST(ObjectProperties, ConstructionAndWritingNormalise)
{
    DesignObject object(QStringLiteral("[#00001]"), QStringLiteral("ImageWidget"), 0, 0, 50, 30, 0,
        Json {{"borderWidth", 3.0}, {"imageFit", "cover"}});
    EXPECT_EQ(object.properties.dump(), R"({"imageFit":"cover"})");
    object.properties["borderRadius"] = 4.0; // an editor writing in place
    EXPECT_FALSE(designObjectToJson(object)["properties"].contains("borderRadius"));
}

TEST(StoredForm, ACopyIsTheLayoutWrittenAndReadBackAndStandsApart)
{
    PageLayout layout = pageLayoutFromJson(layoutMap(objectMap()));
    layout.fixedReport = QStringLiteral("vimshottariDasa");
    layout.pages[0].objects[0].properties["borderRadius"] = 4.0; // an editor writing in place
    const PageLayout copy = copyPageLayout(layout);
    // The copy equals a full round trip through JSON text, so it loses what the writer drops, here
    // borderRadius.
    EXPECT_EQ(copy, pageLayoutFromJson(parseJson(jsonCompact(pageLayoutToJson(layout)))));
    EXPECT_FALSE(copy.pages[0].objects[0].properties.contains("borderRadius"));

    PageLayout changed = copyPageLayout(layout);
    changed.pages[0].objects[0].x += 5;
    changed.pages[0].name = QStringLiteral("Other");
    EXPECT_EQ(layout.pages[0].objects[0].x, copy.pages[0].objects[0].x);
    EXPECT_EQ(layout.pages[0].name, copy.pages[0].name);
}

TEST(StoredForm, KeyOrdersAreExact)
{
    PageLayout layout = pageLayoutFromJson(layoutMap(objectMap()));
    layout.fixedReport = QStringLiteral("vimshottariDasa");
    const Json map = pageLayoutToJson(layout);
    EXPECT_EQ(keysOf(map), (std::vector<std::string> {"fixedReport", "id", "name", "pages"}));
    EXPECT_EQ(keysOf(map["pages"][0]), (std::vector<std::string> {"id", "name", "widgets"}));
    EXPECT_EQ(keysOf(map["pages"][0]["widgets"][0]),
        (std::vector<std::string> {"id", "type", "x", "y", "width", "height", "zIndex", "properties"}));
    EXPECT_EQ(jsonCompact(map["pages"][0]["widgets"][0]["x"]), "10.0");
}

TEST(StoredForm, StrictReadingRejectsWrongTypes)
{
    struct Case {
        const char* key;
        Json value;
        bool readable;
    };
    // The JSON type decides, not the value: x refuses the integer 10 but takes 10.0, while zIndex
    // refuses 0.0 but takes -3.
    const Case cases[] = {
        {"x", 10, false},
        {"x", 10.0, true},
        {"x", 1e-7, true},
        {"width", "300", false},
        {"zIndex", 0.0, false},
        {"zIndex", -3, true},
        {"properties", Json::array(), false},
        {"id", 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        Json object = objectMap();
        object[c.key] = c.value;
        // A bad object anywhere makes the whole layout unreadable.
        if (c.readable) {
            EXPECT_NO_THROW(pageLayoutFromJson(layoutMap(object)));
        } else {
            EXPECT_THROW(pageLayoutFromJson(layoutMap(object)), TypeError);
        }
    }
    // Each of these keys is required: removing one alone makes the object unreadable.
    for (const char* key : {"id", "type", "x", "y", "width", "height", "zIndex", "properties"}) {
        SCOPED_TRACE(key);
        Json object = objectMap();
        object.erase(key);
        EXPECT_THROW(designObjectFromJson(object), TypeError);
    }
    Json noWidgets = layoutMap(objectMap());
    noWidgets["pages"][0].erase("widgets");
    EXPECT_THROW(pageLayoutFromJson(noWidgets), TypeError);
}

TEST(StoredForm, FixedReportIsOptional)
{
    Json map = layoutMap(objectMap());
    EXPECT_FALSE(pageLayoutFromJson(map).fixedReport.has_value());
    // Null reads like an absent key and is not written back, so the key disappears after one round
    // trip.
    map["fixedReport"] = nullptr;
    const PageLayout fromNull = pageLayoutFromJson(map);
    EXPECT_FALSE(fromNull.fixedReport.has_value());
    EXPECT_FALSE(pageLayoutToJson(fromNull).contains("fixedReport"));
    map["fixedReport"] = 3;
    EXPECT_THROW(pageLayoutFromJson(map), TypeError);
    map["fixedReport"] = "muddhaDasa";
    EXPECT_EQ(pageLayoutFromJson(map).fixedReport, QStringLiteral("muddhaDasa"));
}

TEST(StoredForm, DecimalsRoundTripAsWritten)
{
    // Comparing text catches both lost and surplus digits: 0.30000000000000004 needs all 17 to
    // survive, while 0.1 must not grow a tail.
    for (const char* text : {"0.1", "10.0", "1e-07", "123.456", "0.30000000000000004"}) {
        SCOPED_TRACE(text);
        Json object = objectMap();
        object["y"] = parseJson(std::string(text));
        const Json written = designObjectToJson(designObjectFromJson(object));
        EXPECT_EQ(jsonCompact(written["y"]), text);
    }
}

TEST(DesignIds, FormatAndUniqueness)
{
    const QRegularExpression pattern(QStringLiteral("^\\[#[0-9a-f]{5}\\]$"));
    QSet<QString> seen;
    for (int i = 0; i < 2000; ++i) {
        const QString id = newDesignId();
        ASSERT_TRUE(pattern.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    // Five hex digits give 1,048,576 ids, so evenly spread draws would repeat about twice in 2000.
    // The bound allows chance repeats yet catches a generator with few distinct values.
    EXPECT_GT(seen.size(), 1900);
    // Drawing against a set of taken ids never gives one of them.
    int draws = 0;
    // The predicate reports an id as taken. It does so for the first four draws whatever they are,
    // so the fifth is the earliest that can be accepted.
    const QString free = newDesignId([&](const QString& id) { return ++draws < 5 || seen.contains(id); });
    EXPECT_GE(draws, 5);
    EXPECT_FALSE(seen.contains(free));
}

TEST(DesignIds, NewLayoutHasOneNamedPage)
{
    const PageLayout layout
        = newPageLayout(QStringLiteral("[#00010]"), QStringLiteral("Mine"), QStringLiteral("Page 1"));
    ASSERT_EQ(layout.pages.size(), 1);
    EXPECT_EQ(layout.pages[0].name, QStringLiteral("Page 1"));
    EXPECT_TRUE(layout.pages[0].objects.isEmpty());
    EXPECT_NE(layout.pages[0].id, layout.id);
}

TEST(Geometry, ClampSnapAndFit)
{
    const QSizeF page(400, 300);
    // Sizes rise to a minimum of 50 by 30 but are cut to the space left from the position: at
    // (380, 290) that is 20 by 10, so the page edge wins over the minimum.
    EXPECT_EQ(clampObjectSize(QSizeF(20, 10), QPointF(0, 0), page), QSizeF(50, 30));
    EXPECT_EQ(clampObjectSize(QSizeF(500, 500), QPointF(100, 100), page), QSizeF(300, 200));
    EXPECT_EQ(clampObjectSize(QSizeF(80, 80), QPointF(380, 290), page), QSizeF(20, 10))
        << "smaller than the minimum when the page is";
    EXPECT_EQ(clampObjectPosition(QPointF(390, -4), QSizeF(50, 30), page), QPointF(350, 0));
    EXPECT_EQ(clampObjectPosition(QPointF(10, 10), QSizeF(500, 30), page), QPointF(0, 10));

    struct Snap {
        QPointF in, out;
    };
    // Coordinates go to the nearest multiple of 5, halves upwards: 13 to 15, 7 to 5, 2.5 to 5.
    // Negative ones end at 0, so -7 does not become -5.
    for (const Snap& s :
        {Snap {{13, 7}, {15, 5}}, Snap {{-7, 3}, {0, 5}}, Snap {{2.5, 7.5}, {5, 10}}, Snap {{-2.5, 0}, {0, 0}}}) {
        EXPECT_EQ(snapToGrid(s.in), s.out) << s.in.x() << "," << s.in.y();
    }

    DesignObject object(QStringLiteral("a"), QStringLiteral("TextWidget"), 390, 10, 20, 10);
    // The size grows to 50 by 30 before the position is settled, then x moves from 390 to 350.
    // Limiting the width at x 390 first would leave 10.
    fitObjectToPage(object, page);
    EXPECT_EQ(objectRect(object), QRectF(350, 10, 50, 30));
    const DesignObject other(QStringLiteral("b"), QStringLiteral("TextWidget"), 100, 50, 10, 10);
    EXPECT_EQ(objectsBounds({object, other}), QRectF(100, 10, 300, 50));
}

TEST(DesignThemes, DefaultAndStoredForm)
{
    const DesignTheme theme = defaultDesignTheme(
        [](const QString& key) { return key == "uiDefaultTheme" ? QStringLiteral("Default Theme") : key; });
    EXPECT_EQ(theme.name, QStringLiteral("Default Theme"));
    EXPECT_EQ(theme.titleBackgroundColor, 0xBF014C81u);
    const Json map = designThemeToJson(theme);
    EXPECT_EQ(keysOf(map),
        (std::vector<std::string> {"id", "name", "textColor", "titleColor", "borderColor", "titleBorderColor",
            "titleBorderRadius", "backgroundColor", "titleBackgroundColor", "fontFamily", "fontSize", "borderWidth"}));
    EXPECT_EQ(map["titleBackgroundColor"], 3204533377u);
    EXPECT_EQ(designThemeFromJson(map), theme);

    // Reading replaces the stored border width and title radius with the fixed 1.0 and 8.0.
    // fontSize takes the integer 12, unlike an object's x.
    Json stored = map;
    stored["borderWidth"] = 4.0;
    stored["titleBorderRadius"] = 2.0;
    stored["fontSize"] = 12; // any number
    const DesignTheme read = parseDesignTheme(QString::fromStdString(stored.dump()));
    EXPECT_EQ(read.borderWidth, 1.0);
    EXPECT_EQ(read.titleBorderRadius, 8.0);
    EXPECT_EQ(read.fontSize, 12.0);

    // A colour has to be a non-negative integer that fits 32 bits; 4294967296 is one past the
    // largest.
    for (const Json& colour : {Json("#000000"), Json(1.5), Json(-1), Json(4294967296LL)}) {
        Json bad = map;
        bad["textColor"] = colour;
        EXPECT_THROW(designThemeFromJson(bad), TypeError) << colour.dump();
    }
}
