/*
 * Checks an object that shows either a table of astronomical coordinates or an interactive sky
 * view, chosen by its objectType property. Lower tests cover the parts on their own: angle
 * formatting, row texts, the fitted font size and the view state with its zoom, pan, focus and tap
 * rules. Upper tests build the whole object into a layout tree and look nodes up by key.
 * Interactive builds register a session under the object's id, and commands and gestures then
 * change that session's state, which the next build draws. A build must therefore come before the
 * commands sent to it.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "analysis/chart_positions.h"
#include "common/number_format.h"
#include "drawing/layout_engine.h"
#include "objects/misc_object.h"
#include "support/delhi_analysis.h"
#include "support/fake_measurer.h"

namespace kelvora {
namespace {

const QString kDash = QString(QChar(0x2014));

// Returns the key itself, so the expected texts in these tests are translation keys and do not
// depend on any language.
QString english(const QString& key)
{
    return key;
}

// The id is also the key of the object's sky session, so builds that should not share a view need
// different ids.
DesignObject miscObject(Json properties, double width = 600, double height = 500, const char* id = "[#sky1]")
{
    DesignObject object(QLatin1String(id), QStringLiteral("MiscObjectsWidget"), 0, 0, width, height);
    object.properties = std::move(properties);
    return object;
}

// The inputs hold plain pointers into this struct's chart and measurer, so it must outlive each
// build that uses them. Copying the struct would leave the copy's inputs pointing at the first
// one's measurer; the tests copy the inputs member alone and keep the struct in scope.
struct DelhiInputs {
    std::shared_ptr<const ChartAnalysis> analysis = test::delhiAnalysis();
    test::FakeMeasurer measurer;
    MiscObjectInputs inputs;
    DelhiInputs()
    {
        inputs.natalPoints = analysis->natalPoints.get();
        inputs.natalCusps = analysis->natalCusps.get();
        inputs.chartId = QStringLiteral("delhi");
        inputs.latitude = 28.6139;
        inputs.longitude = 77.209;
        inputs.interactive = true;
        inputs.titleContext.translate = english;
        inputs.measurer = &measurer;
        // Each fixture starts with no sessions, but copies of the inputs share this one store
        // through the pointer.
        inputs.sessions = std::make_shared<SkySessions>();
    }
};

// Nodes without a key are skipped and a repeated key is listed each time.
std::vector<QString> keysOf(const LayoutNode& root)
{
    std::vector<QString> keys;
    forEachNode(root, [&](const LayoutNode& n) {
        if (!n.key.isEmpty()) {
            keys.push_back(n.key);
        }
    });
    return keys;
}

bool hasKey(const LayoutNode& root, const QString& key)
{
    return findNode(root, key) != nullptr;
}

// Joins the paragraphs below the keyed node without separators. A missing node also gives an empty
// string, so a test that expects empty text needs another check that the view was built.
QString textUnder(const LayoutNode& root, const QString& key)
{
    const LayoutNode* node = findNode(root, key);
    QString text;
    if (node) {
        forEachNode(*node, [&](const LayoutNode& n) {
            if (n.kind == LayoutKind::paragraph) {
                text += plainText(n.text);
            }
        });
    }
    return text;
}

// The angle is rounded to whole arc seconds before it is split and signed. Unsigned values wrap:
// 359.99999 is 0.036 seconds short of the circle and becomes 000. Signed values do not wrap, so
// 360 stays +360. As a trace, 23.4392911 degrees is 84381.4 seconds, which is 23 hours of arc 3600
// plus 26 minutes and 21 seconds.
TEST(FormatCoordinateDms, RoundsToTheArcSecondWithItsSignRule)
{
    struct Case {
        double degrees;
        bool isSigned;
        const char* text;
    };
    const Case cases[] = {
        {5.5, false, "005°30′00″"}, {-0.25, true, "-000°15′00″"}, {359.99999, false, "000°00′00″"},
        {360.0, false, "000°00′00″"}, {360.0, true, "+360°00′00″"}, {0.0, true, "+000°00′00″"},
        {-0.0001, true, "+000°00′00″"}, // rounds to zero: no minus
        {23.4392911, true, "+023°26′21″"}, {1.0 / 7200.0, false, "000°00′01″"}, // half a second rounds away from zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(formatCoordinateDms(c.degrees, c.isSigned), QString::fromUtf8(c.text));
    }
}

TEST(CoordinateRows, ShowTheDelhiBodiesWithDashesWhereAValueIsMissing)
{
    const auto analysis = test::delhiAnalysis();
    const auto& points = *analysis->natalPoints;
    // Bodies 7 and 8 are Rahu and Ketu. They have no distance or angular size, so cells 5 and 6
    // show dashes while cell 7 still has a value.
    for (const int node : {7, 8}) {
        const auto cells = coordinateRowTexts(points[static_cast<std::size_t>(node)], english);
        EXPECT_EQ(cells[5], kDash);
        EXPECT_EQ(cells[6], kDash);
        EXPECT_NE(cells[7], kDash);
    }
    const auto jupiter = coordinateRowTexts(points[4], english);
    EXPECT_EQ(jupiter[0], QStringLiteral("Ju"));
    EXPECT_TRUE(points[4].retrograde);
    EXPECT_TRUE(jupiter[2].startsWith(QLatin1Char('-')));
    // The part after the point has five digits for speeds, and six for the distance checked next.
    EXPECT_EQ(jupiter[2].section(QLatin1Char('.'), 1).size(), 5);
    EXPECT_EQ(coordinateRowTexts(points[0], english)[5].section(QLatin1Char('.'), 1).size(), 6);

    // A body that hardly moves shows zero without a sign; one without details only its longitude.
    ChartPoint still = points[11];
    // The details are shared and read-only, so the test changes a copy and attaches it to its own
    // point; the chart's data stays as it was.
    auto details = std::make_shared<BodyAstroDetails>(*still.details);
    // Both speeds are below half of the fifth decimal, 0.000005, so they round to zero. The sign
    // has to follow the rounded value, or the first would print as -0.00000.
    details->longitudeSpeed = -0.000004;
    details->latitudeSpeed = 0.0000049;
    still.details = details;
    const auto stillCells = coordinateRowTexts(still, english);
    EXPECT_EQ(stillCells[2], QStringLiteral("0.00000"));
    EXPECT_EQ(stillCells[4], QStringLiteral("0.00000"));
    ChartPoint bare;
    bare.index = 2;
    bare.longitude = 5.5;
    const auto bareCells = coordinateRowTexts(bare, english);
    EXPECT_EQ(bareCells[0], QStringLiteral("Ma"));
    EXPECT_EQ(bareCells[1], QString::fromUtf8("005°30′00″"));
    for (std::size_t c = 2; c < 11; ++c) {
        EXPECT_EQ(bareCells[c], kDash) << c;
    }
}

// Longitude speeds of the Delhi chart, sidereal degrees a day, from
//   swetest -b15.7.1985 -ut10:30:15 -p0123456789m -sid5 -fPs -head -eswe
// by body index 0 Sun … 11 Pluto (Ketu moves with the mean node).
TEST(CoordinateRows, LongitudeSpeedsAgreeWithSwetest)
{
    constexpr double kSpeeds[12] = {0.9541861, 12.4578700, 0.6501894, 0.8776966, -0.1116043, 1.0992837, -0.0168031,
        -0.0529920, -0.0529920, -0.0291896, -0.0247487, 0.0017104};
    const auto analysis = test::delhiAnalysis();
    for (int body = 0; body < 12; ++body) {
        SCOPED_TRACE(body);
        const ChartPoint& point = (*analysis->natalPoints)[static_cast<std::size_t>(body)];
        // Stops before the pointer is used, since a point may come without details.
        ASSERT_TRUE(point.details);
        EXPECT_NEAR(point.details->longitudeSpeed, kSpeeds[body], 1e-5);
        // The printed speed may be off by the calculation's tolerance plus half a unit of the
        // fifth decimal, hence the added 5e-6.
        EXPECT_NEAR(coordinateRowTexts(point, english)[2].toDouble(), kSpeeds[body], 1e-5 + 5e-6);
    }
}

TEST(CoordinateTable, ColumnsWeighAndOneSizeFitsEveryCell)
{
    double sum = 0;
    for (const auto& column : coordinateColumns()) {
        sum += column.weight;
    }
    EXPECT_NEAR(sum, 13.65, 1e-12);

    const auto analysis = test::delhiAnalysis();
    // The header goes in as the first row, because its labels must fit at the common font size
    // just like the values.
    std::vector<std::array<QString, 11>> rows(1);
    for (std::size_t c = 0; c < 11; ++c) {
        rows[0][c] = QLatin1String(coordinateColumns()[c].headerKey);
    }
    for (const ChartPoint& p : *analysis->natalPoints) {
        // Leaves out bodies from index 12 on, matching the twelve rows the table shows.
        if (p.index < 12) {
            rows.push_back(coordinateRowTexts(p, english));
        }
    }
    test::FakeMeasurer measurer;
    // Tall and wide: the row height rules (0.5 of it, at most 22), less 5 %.
    EXPECT_NEAR(coordinateTableFontSize(rows, 20000, 137, {}, &measurer), 137 / 13.7 * 0.5 * 0.95, 1e-9);
    // Height 2000 gives rows of about 146, and half of that is 73, so the cap of 22 applies and
    // 20.9 is left after the 5 percent.
    EXPECT_NEAR(coordinateTableFontSize(rows, 20000, 2000, {}, &measurer), 22 * 0.95, 1e-9);
    // Narrow: every cell with room fits at the chosen size.
    const double width = 900;
    const double size = coordinateTableFontSize(rows, width, 600, {}, &measurer);
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < 11; ++c) {
            // A column gets its share of the width by weight, less 12: at width 900 a weight of 1
            // gives 65.9 and leaves 53.9. The measurer is taken to make each character half the
            // font size wide.
            const double room = coordinateColumns()[c].weight * width / 13.65 - 12;
            EXPECT_LE(0.5 * size * static_cast<double>(row[c].size()), room + 1e-9) << row[c].toStdString();
        }
    }
    // A column with hardly any room would shrink the size to 0.1: it stops at 0.5. Columns without
    // room do not count.
    EXPECT_EQ(coordinateTableFontSize(rows, 110.1, 600, {}, &measurer), 0.5);
    // At width 20 a unit of weight is under 1.5 wide, so no column has room once 12 is taken off.
    // The height then decides alone: 600 / 13.7 * 0.5 is 21.9, just below the cap, and 20.8 after
    // the 5 percent.
    EXPECT_DOUBLE_EQ(coordinateTableFontSize(rows, 20, 600, {}, &measurer), 600 / 13.7 * 0.5 * 0.95);
    EXPECT_EQ(coordinateTableFontSize(rows, 2000, 0.1, {}, &measurer), 0.5);
}

// The numbers 1 and 7 give the table; a missing type, a negative one and the string "1" give the
// planetarium, so text is not converted to a number.
TEST(MiscObject, ObjectTypeChoosesTheTableOrThePlanetarium)
{
    DelhiInputs delhi;
    struct Case {
        Json properties;
        const char* shown;
        const char* title;
    };
    const Case cases[] = {
        {Json::object(), "misc-planetarium-surface", "planetarium"},
        {Json {{"objectType", 7}}, "misc-coordinates", "astronomicalData"},
        {Json {{"objectType", 1}}, "misc-coordinates", "astronomicalData"},
        {Json {{"objectType", -1}}, "misc-planetarium-surface", "planetarium"},
        {Json {{"objectType", "1"}}, "misc-planetarium-surface", "planetarium"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties.dump());
        const LayoutNode view = buildMiscObject(miscObject(c.properties), delhi.inputs);
        EXPECT_TRUE(hasKey(view, QLatin1String(c.shown)));
        EXPECT_EQ(textUnder(view, QStringLiteral("vedic-title")), QLatin1String(c.title));
    }
    const LayoutNode untitled
        = buildMiscObject(miscObject(Json {{"showTitle", false}, {"objectType", 1}}), delhi.inputs);
    EXPECT_FALSE(hasKey(untitled, QStringLiteral("vedic-title")));

    // Without natal points both types show the same notice instead of reading the null pointer.
    MiscObjectInputs empty = delhi.inputs;
    empty.natalPoints = nullptr;
    for (const int type : {0, 1}) {
        const LayoutNode view = buildMiscObject(miscObject(Json {{"objectType", type}}), empty);
        EXPECT_EQ(textUnder(view, QStringLiteral("misc-no-data")), QStringLiteral("miscNoData"));
    }
}

TEST(MiscObject, TheTableHasAHeaderTwelveBodiesAndTheNote)
{
    DelhiInputs delhi;
    const LayoutNode view = buildMiscObject(miscObject(Json {{"objectType", 1}}, 1000, 420), delhi.inputs);
    const LayoutNode* table = findNode(view, QStringLiteral("misc-coordinates"));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->children.size(), 14u); // header, Sun … Pluto, the note band
    EXPECT_EQ(table->children[0].fill, ObjectThemeColors {}.titleBackground);
    // Child 0 is the header, so body 7 is child 8. The cells sit one level deeper, in that child's
    // first child.
    const LayoutNode& rahuRow = table->children[8].children[0];
    ASSERT_EQ(rahuRow.children.size(), 11u);
    EXPECT_EQ(rahuRow.children[5].flex, 115);
    EXPECT_EQ(plainText(rahuRow.children[0].children[0].text), QStringLiteral("Ra"));
    EXPECT_EQ(plainText(rahuRow.children[5].children[0].text), kDash);
    QString note;
    // Collects text from the whole subtree, so the check does not depend on how the note is nested
    // inside its band.
    forEachNode(table->children[13], [&](const LayoutNode& n) { note += plainText(n.text); });
    EXPECT_EQ(note, QStringLiteral("miscCoordinateNote"));
}

struct StoredView {
    Json properties;
    double azimuth, altitude, fieldOfView;
    bool zodiac;
};

// Azimuth wraps while altitude and field of view are clamped: -90 becomes 270 and 725 becomes 5,
// but altitude stops at 85 either way and the field stays within 15 to 140. Unset values start at
// 180, 15 and 110, in horizon mode.
TEST(SkyViewState, StartsFromTheStoredViewClamped)
{
    const StoredView cases[] = {
        {Json::object(), 180, 15, 110, false},
        {Json {{"viewAzimuth", -90}, {"viewAltitude", 120}, {"fieldOfView", 5}}, 270, 85, 15, false},
        {Json {{"viewAzimuth", 725}, {"viewAltitude", -100}, {"fieldOfView", 500}, {"planetariumView", "zodiac"}}, 5,
            -85, 140, true},
        {Json {{"planetariumView", "horizon"}}, 180, 15, 110, false},
    };
    for (const StoredView& c : cases) {
        SCOPED_TRACE(c.properties.dump());
        // Takes the same two steps as a stored object: properties are read first, and the view
        // state is then made from the result.
        const MiscObjectState stored = miscObjectStateOf(c.properties);
        const SkyViewState state = SkyViewState::initial(stored.zodiacView, stored.view);
        EXPECT_NEAR(state.azimuth, c.azimuth, 1e-9);
        EXPECT_EQ(state.altitude, c.altitude);
        EXPECT_EQ(state.fieldOfView, c.fieldOfView);
        EXPECT_EQ(state.zodiacMode, c.zodiac);
    }
}

// One zoom step divides or multiplies the field of view by 1.3, so 110 becomes 84.6. A one-finger
// drag turns the view by a quarter degree per unit: 100 to the right lowers the azimuth by 25, and
// 40 down raises the altitude by 10.
TEST(SkyViewState, ControlsAndGesturesChangeTheView)
{
    SkyViewState state = SkyViewState::initial(false, {});
    state.zoomIn();
    EXPECT_NEAR(state.fieldOfView, 84.615384615, 1e-6);
    // Twenty steps are a factor of about 190, more than enough to reach either limit, and the
    // value must then stay exactly on it.
    for (int i = 0; i < 20; ++i) {
        state.zoomIn();
    }
    EXPECT_EQ(state.fieldOfView, 15);
    for (int i = 0; i < 20; ++i) {
        state.zoomOut();
    }
    EXPECT_EQ(state.fieldOfView, 140);

    // Back to 180, 15 and 110, so that the drags below start from known values.
    state.reset();
    state.scaleUpdate(1, 1, {100, 0});
    EXPECT_EQ(state.azimuth, 155);
    state.scaleUpdate(1, 1, {0, 40});
    EXPECT_EQ(state.altitude, 25); // horizon mode tilts
    state.toggleMode();
    state.scaleUpdate(1, 1, {0, 200});
    EXPECT_EQ(state.altitude, 25); // the wheel only turns
    state.scaleUpdate(1, 1, {-100, 0});
    EXPECT_EQ(state.azimuth, 180);

    // The pinch is measured against the field of view held at its start, so scale 2 turns 110 into
    // 55. With two fingers the movement is ignored and the azimuth stays at 180.
    state.scaleStart();
    state.scaleUpdate(2, 2, {50, 50});
    EXPECT_EQ(state.fieldOfView, 55);
    EXPECT_EQ(state.azimuth, 180);
    state.scaleUpdate(0.1, 2, {});
    EXPECT_EQ(state.fieldOfView, 140);
    // The factor is exponential in the scroll distance, 0.0015 per unit, so 200 units give
    // exp(-0.3) and 140 narrows to about 103.7.
    state.scroll(-200); // up narrows
    EXPECT_NEAR(state.fieldOfView, 140 * std::exp(-0.3), 1e-9);

    state.focusedBody = 3;
    state.reset();
    EXPECT_EQ(state.azimuth, 180);
    EXPECT_EQ(state.altitude, 15);
    EXPECT_EQ(state.fieldOfView, 110);
    EXPECT_FALSE(state.focusedBody);
    EXPECT_TRUE(state.zodiacMode); // the mode stays
}

// Focusing always marks the body, but it turns the view only in horizon mode and when the place is
// known. The hint under the sky describes the marked body and leaves out the parts that cannot be
// worked out; with no body marked it shows the general hint.
TEST(SkyViewState, FocusTurnsOnlyTheHorizonViewAndTapsPickTheNearestBox)
{
    const auto analysis = test::delhiAnalysis();
    const std::vector<ChartPoint> bodies(analysis->natalPoints->begin(), analysis->natalPoints->begin() + 12);
    const double latitude = 28.6139;
    const double longitude = 77.209;
    // The expected direction comes from the same conversion the view uses, so the exact
    // comparisons test that focus applies it, not the astronomy.
    const SkyDirection moon = equatorialToHorizontal(*skyDetailsOf(bodies[1]), latitude, longitude);

    SkyViewState horizon = SkyViewState::initial(false, {});
    horizon.focus(1, bodies, latitude, longitude);
    EXPECT_EQ(horizon.focusedBody, 1);
    EXPECT_EQ(horizon.azimuth, moon.azimuth);
    EXPECT_EQ(horizon.altitude, moon.altitude);
    const QString hint = skyHintText(horizon, bodies, latitude, longitude, english);
    EXPECT_TRUE(hint.startsWith(QStringLiteral("moon · "))) << hint.toStdString();
    EXPECT_TRUE(hint.contains(QStringLiteral("miscAzimuth ") + fixed(moon.azimuth, 1)));
    EXPECT_TRUE(hint.contains(QStringLiteral(" AU · miscAngularSize ")));

    SkyViewState zodiac = SkyViewState::initial(true, {});
    zodiac.focus(1, bodies, latitude, longitude);
    EXPECT_EQ(zodiac.focusedBody, 1);
    EXPECT_EQ(zodiac.azimuth, 180);
    EXPECT_EQ(zodiac.altitude, 15);

    // Without a place: no turn, and the hint has no azimuth; Rahu has no distance or size.
    SkyViewState nowhere = SkyViewState::initial(false, {});
    nowhere.focus(7, bodies, std::nullopt, longitude);
    EXPECT_EQ(nowhere.azimuth, 180);
    const QString rahu = skyHintText(nowhere, bodies, std::nullopt, longitude, english);
    EXPECT_EQ(rahu, QStringLiteral("rahu · ") + formatCoordinateDms(bodies[7].longitude));
    EXPECT_EQ(skyHintText(SkyViewState {}, bodies, latitude, longitude, english), QStringLiteral("miscSkyHint"));

    SkyViewState tapped;
    *tapped.labelBoxes = {{0, QRectF(100, 100, 20, 20)}, {1, QRectF(124, 100, 20, 20)}};
    // The boxes span 100 to 120 and 124 to 144, and the tap at 123 lies between them. Their
    // centres are 13 and 11 away, so the Moon wins.
    EXPECT_TRUE(tapped.tap({123, 110})); // in both grown boxes, nearer the Moon's centre
    EXPECT_EQ(tapped.focusedBody, 1);
    // Seven left of and five above the Sun's box, which still counts because boxes are enlarged
    // for tapping.
    EXPECT_TRUE(tapped.tap({93, 95}));
    EXPECT_EQ(tapped.focusedBody, 0);
    // A tap that hits nothing reports false and keeps the earlier focus.
    EXPECT_FALSE(tapped.tap({300, 300}));
    EXPECT_EQ(tapped.focusedBody, 0);
    EXPECT_EQ(tapped.azimuth, 180); // a tap never turns the view
}

// Goes through the forms of the sky view: full with controls, surface alone when the object is
// low, printed, and without a place. The copied inputs still share one session store, so the
// variants use other object or chart ids to keep their views apart.
TEST(SkyView, LayoutFollowsModeSizeAndPlace)
{
    DelhiInputs delhi;
    const LayoutNode live = buildMiscObject(miscObject(Json::object()), delhi.inputs);
    for (const char* key : {"misc-toggle-view", "misc-zoom-in", "misc-zoom-out", "misc-reset-view", "misc-focus-0",
             "misc-focus-11", "misc-sky-caption", "misc-mode-note", "skyview:[#sky1]"}) {
        EXPECT_TRUE(hasKey(live, QLatin1String(key))) << key;
    }
    EXPECT_FALSE(hasKey(live, QStringLiteral("misc-focus-12")));
    EXPECT_EQ(textUnder(live, QStringLiteral("misc-sky-caption")), QStringLiteral("miscSkyHint"));
    EXPECT_EQ(textUnder(live, QStringLiteral("misc-view-angles")), QStringLiteral("180° / 15°"));
    // The button names the view now shown, which is the horizon by default.
    EXPECT_TRUE(textUnder(live, QStringLiteral("misc-toggle-view")).endsWith(QStringLiteral("miscHorizonView")));

    // Under 220 high: the surface alone.
    const LayoutNode compact = buildMiscObject(miscObject(Json {{"showTitle", false}}, 600, 219), delhi.inputs);
    EXPECT_TRUE(hasKey(compact, QStringLiteral("misc-planetarium-surface")));
    for (const char* key : {"misc-toggle-view", "misc-sky-caption", "misc-mode-note", "misc-focus-0"}) {
        EXPECT_FALSE(hasKey(compact, QLatin1String(key))) << key;
    }

    // Print: the mode note as the caption and no controls or gesture surface.
    MiscObjectInputs print = delhi.inputs;
    // Turning interaction off stands for a printed page, where a button or gesture area would be
    // useless ink.
    print.interactive = false;
    const LayoutNode printed = buildMiscObject(miscObject(Json {{"planetariumView", "zodiac"}}, 600, 500, "p"), print);
    EXPECT_EQ(textUnder(printed, QStringLiteral("misc-sky-caption")), QStringLiteral("miscZodiacNote"));
    for (const char* key : {"misc-toggle-view", "misc-mode-note", "misc-focus-0", "skyview:p"}) {
        EXPECT_FALSE(hasKey(printed, QLatin1String(key))) << key;
    }
    // Looks at the whole tree, so a command key left on a control not listed above would also be
    // found.
    for (const QString& key : keysOf(printed)) {
        EXPECT_FALSE(key.startsWith(QLatin1String("sky:"))) << key.toStdString();
    }

    // No place: the horizon is unavailable while the zodiac draws.
    MiscObjectInputs nowhere = delhi.inputs;
    nowhere.latitude.reset();
    // The object keeps its default id here, and a different chart id makes the session start anew
    // instead of taking over the earlier view.
    nowhere.chartId = QStringLiteral("nowhere");
    const LayoutNode horizon = buildMiscObject(miscObject(Json::object()), nowhere);
    EXPECT_EQ(textUnder(horizon, QStringLiteral("misc-planetarium-surface")), QStringLiteral("miscHorizonUnavailable"));
    const LayoutNode zodiac = buildMiscObject(miscObject(Json {{"planetariumView", "zodiac"}}, 600, 500, "b"), nowhere);
    EXPECT_TRUE(hasKey(zodiac, QStringLiteral("skyview:b")));
    // Empty text means the unavailable notice is absent; the key checked just before shows that
    // the view itself was built.
    EXPECT_TRUE(textUnder(zodiac, QStringLiteral("misc-planetarium-surface")).isEmpty());
}

// A session belongs to an object id and a chart id. Rebuilding with both unchanged keeps what the
// user did, while another chart starts again from the stored properties. Command names have the
// form sky:action:id, and gestures use skyview:id.
TEST(SkySessions, KeepTheViewAcrossRebuildsAndRestartForAnotherChart)
{
    DelhiInputs delhi;
    int changes = 0;
    delhi.inputs.sessions->onChanged = [&](const QString& id) {
        EXPECT_EQ(id, QStringLiteral("[#sky1]"));
        ++changes;
    };
    const DesignObject object = miscObject(Json {{"viewAzimuth", 90}});
    // This first build creates the session; without it the commands below would find nothing under
    // the id.
    buildMiscObject(object, delhi.inputs);
    SkySessions& sessions = *delhi.inputs.sessions;
    EXPECT_TRUE(sessions.runCommand(QStringLiteral("sky:zoom-in:[#sky1]")));
    EXPECT_TRUE(sessions.runCommand(QStringLiteral("sky:toggle-view:[#sky1]")));
    // An unknown action and an unknown id are both refused, and neither may call onChanged.
    EXPECT_FALSE(sessions.runCommand(QStringLiteral("sky:explode:[#sky1]")));
    EXPECT_FALSE(sessions.runCommand(QStringLiteral("sky:zoom-in:[#other]")));
    PageGesture drag {PageGesture::Kind::scaleUpdate};
    drag.movement = {40, 0};
    EXPECT_TRUE(sessions.runGesture(QStringLiteral("skyview:[#sky1]"), drag));
    // Zoom, toggle and drag count once each; the two refused commands add nothing.
    EXPECT_EQ(changes, 3);

    const LayoutNode rebuilt = buildMiscObject(object, delhi.inputs);
    const SkyViewState& kept = sessions.find(QStringLiteral("[#sky1]"))->state;
    EXPECT_TRUE(kept.zodiacMode);
    // Started at 90 from the properties and moved by 40 units at a quarter degree each, hence 80.
    EXPECT_EQ(kept.azimuth, 80);
    EXPECT_NEAR(kept.fieldOfView, 110 / 1.3, 1e-9);
    EXPECT_EQ(textUnder(rebuilt, QStringLiteral("misc-view-angles")), QStringLiteral("80° / 15°"));

    delhi.inputs.chartId = QStringLiteral("another");
    buildMiscObject(object, delhi.inputs);
    const SkyViewState& fresh = sessions.find(QStringLiteral("[#sky1]"))->state;
    EXPECT_FALSE(fresh.zodiacMode);
    EXPECT_EQ(fresh.azimuth, 90);
    EXPECT_EQ(fresh.fieldOfView, 110);

    // A printed build takes no commands.
    delhi.inputs.interactive = false;
    // Building the same object without interaction ends its session, so a command that worked
    // before is now refused.
    buildMiscObject(object, delhi.inputs);
    EXPECT_FALSE(sessions.runCommand(QStringLiteral("sky:zoom-in:[#sky1]")));
}

// Row 0 and row 1 each have their own scroll offset, limited to the range from 0 to that row's
// overflow. The layout measures the overflow, so a build must run before a gesture can move
// anything.
TEST(SkyView, ButtonRowsTooWideForTheObjectScrollSideways)
{
    DelhiInputs delhi;
    int changes = 0;
    delhi.inputs.sessions->onChanged = [&](const QString&) { ++changes; };
    // 600 wide: both rows fit and take no gestures.
    const LayoutNode wide = buildMiscObject(miscObject(Json::object()), delhi.inputs);
    EXPECT_FALSE(hasKey(wide, QStringLiteral("skyrow:0:[#sky1]")));
    EXPECT_FALSE(hasKey(wide, QStringLiteral("skyrow:1:[#sky1]")));

    const DesignObject narrow = miscObject(Json::object(), 160, 500);
    buildMiscObject(narrow, delhi.inputs);
    SkySessions& sessions = *delhi.inputs.sessions;
    // Refers to the live state inside the store, so the checks below see each gesture's effect
    // without looking the session up again.
    const SkyViewState& state = sessions.find(QStringLiteral("[#sky1]"))->state;
    const double overflow = (*state.rowOverflow)[1];
    ASSERT_GT(overflow, 0);
    ASSERT_GT((*state.rowOverflow)[0], 0);

    // The wheel and a drag move the focus row, never past either end.
    PageGesture wheel {PageGesture::Kind::scroll};
    wheel.scrollDelta = 30;
    EXPECT_TRUE(sessions.runGesture(QStringLiteral("skyrow:1:[#sky1]"), wheel));
    EXPECT_EQ(state.rowOffsets[1], 30);
    PageGesture drag {PageGesture::Kind::scaleUpdate};
    // Dragging left increases the offset and dragging right decreases it. Both movements are far
    // larger than the overflow, so they must stop exactly at its ends.
    drag.movement = {-1000, 0};
    sessions.runGesture(QStringLiteral("skyrow:1:[#sky1]"), drag);
    EXPECT_EQ(state.rowOffsets[1], overflow);
    drag.movement = {5000, 0};
    sessions.runGesture(QStringLiteral("skyrow:1:[#sky1]"), drag);
    EXPECT_EQ(state.rowOffsets[1], 0);
    // Row 0 overflows too, yet gestures sent to row 1 leave it alone.
    EXPECT_EQ(state.rowOffsets[0], 0);
    EXPECT_EQ(changes, 3);
    // At an end a further push changes nothing and draws nothing again.
    sessions.runGesture(QStringLiteral("skyrow:1:[#sky1]"), drag);
    EXPECT_EQ(changes, 3);

    // The row is drawn moved by its offset inside its clipped bar.
    sessions.runGesture(QStringLiteral("skyrow:1:[#sky1]"), wheel);
    const LayoutNode scrolled = buildMiscObject(narrow, delhi.inputs);
    const LayoutNode* bar = findNode(scrolled, QStringLiteral("skyrow:1:[#sky1]"));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->clip);
    // Takes the first positioned node inside the bar, which carries the whole row; an offset of 30
    // shows up as x = -30.
    const LayoutNode* moved = nullptr;
    forEachNode(*bar, [&](const LayoutNode& n) {
        if (n.position && !moved) {
            moved = &n;
        }
    });
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->position->x(), -30);
    // The last button is still in the tree although it may lie outside the visible part, because
    // the bar clips the row and does not drop its children.
    EXPECT_TRUE(hasKey(*moved, QStringLiteral("misc-focus-11")));
}

} // namespace
} // namespace kelvora
