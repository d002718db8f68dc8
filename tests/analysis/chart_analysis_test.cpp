/*
 * Checks how a chart analysis is computed, cached and reported when parts of it cannot be
 * computed. Most tests go through the fixture's compute, which runs the analysis and then writes
 * the chosen transit moment and annual year back to the record, so a second call starts from the
 * state the first one left. Reuse is judged by pointer: a layer counts as kept when both analyses
 * hold the very same lists. The ephemeris is counted or left uncalled where a test is about work
 * avoided, and the clock is fixed so that years and transit times can be written down as numbers.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "analysis/chart_analysis.h"
#include "analysis/chart_analysis_dump.h"
#include "astro/body_index.h"
#include "charts/ephemeris.h"
#include "charts/solar_events.h"
#include "common/errors.h"
#include "support/chart_fixtures.h"
#include "support/counting_ephemeris.h"

namespace kelvora {
namespace {

using std::chrono::hours;
using std::chrono::minutes;

// Holds the present at 06:30 UTC on 1 January 2025. placeById stays unset, so place texts are
// empty unless a test supplies a lookup.
AnalysisEnvironment fixedEnvironment()
{
    return AnalysisEnvironment {fallbackDefaultPlace(), [] { return momentOfUtc(2025, 1, 1, 6, 30, 0); }};
}

// Gives each test a fresh Delhi record, default settings and empty caches. Tests change these
// members between calls to compute and compare the analyses returned; the caches live through the
// whole test, which is what makes reuse visible.
class ChartAnalysisTest : public ::testing::Test {
protected:
    // As the home screen's refresh does: the record keeps the transit moment and year chosen.
    std::shared_ptr<const ChartAnalysis> compute()
    {
        auto analysis = computeChartAnalysis(record, settings, environment, caches);
        // Runs only when the analysis succeeded. If computeChartAnalysis throws, the view state
        // stays as it was, which several tests below check.
        keepChosenViewState(record->view, *analysis);
        return analysis;
    }

    std::shared_ptr<ChartRecord> record = std::make_shared<ChartRecord>(test::delhiChart());
    AppSettings settings = newSettings();
    AnalysisEnvironment environment = fixedEnvironment();
    ChartAnalysisCaches caches;
};

// Which lists of `later` are the very lists of `earlier`.
struct Shared {
    bool natal, transit, progression, rotated, annual;
};

// Compares the shared pointers, not the contents, so equal but recomputed lists count as not
// shared. A layer is shared only if all its lists are; two missing lists also compare equal, so
// tests that need a layer to exist check that separately.
Shared sharedLists(const ChartAnalysis& earlier, const ChartAnalysis& later)
{
    return Shared {
        earlier.natalPoints == later.natalPoints && earlier.natalCusps == later.natalCusps
            && earlier.natalDetails == later.natalDetails && earlier.natalValues == later.natalValues,
        earlier.transitPoints == later.transitPoints && earlier.transitCusps == later.transitCusps
            && earlier.transitDetails == later.transitDetails,
        earlier.progressionPoints == later.progressionPoints && earlier.progressionCusps == later.progressionCusps,
        earlier.rotatedCusps == later.rotatedCusps,
        earlier.annualPoints == later.annualPoints && earlier.annualCusps == later.annualCusps
            && earlier.annualDetails == later.annualDetails && earlier.muddhaPeriods == later.muddhaPeriods,
    };
}

// Fixes the size of each list and the values a first run puts into the empty view state.
TEST_F(ChartAnalysisTest, FirstComputationFillsEveryListAndTheViewState)
{
    const auto analysis = compute();
    EXPECT_EQ(analysis->natalPoints->size(), 13u);
    EXPECT_EQ(analysis->transitPoints->size(), 13u);
    EXPECT_EQ(analysis->progressionPoints->size(), 13u);
    EXPECT_EQ(analysis->annualPoints->size(), 13u);
    for (const auto* cusps : {&analysis->natalCusps, &analysis->transitCusps, &analysis->progressionCusps,
             &analysis->rotatedCusps, &analysis->annualCusps}) {
        EXPECT_EQ((*cusps)->size(), 12u);
    }
    EXPECT_EQ(analysis->vimshottariPeriods->size(), 9u);
    EXPECT_EQ(analysis->jaiminiCharaPeriods->size(), 36u);
    EXPECT_EQ(analysis->jaiminiSthiraPeriods->size(), 12u);
    EXPECT_EQ(analysis->muddhaPeriods->size(), 9u);
    EXPECT_EQ(analysis->natalValues->binashtakVarga.size(), 8u);
    EXPECT_EQ(analysis->birth.universal, momentOfUtc(1985, 7, 15, 10, 30, 15));
    // Local time is UTC plus the zone: 10:30:15 + 5:30 = 16:00:15, the time written on the record.
    EXPECT_EQ(analysis->birth.local(), momentOfUtc(1985, 7, 15, 16, 0, 15));
    EXPECT_EQ(analysis->birth.place.latitude, 28.6139);
    EXPECT_EQ(analysis->birth.place.longitude, 77.209);
    // The transit moment is the present at the default place (+05:30), kept on the record.
    EXPECT_EQ(analysis->transit.wall, momentOfUtc(2025, 1, 1, 12, 0, 0));
    // The wall time 12:00 less 5:30 gives back the fixed clock's 06:30; 19800 seconds are the same
    // 5.5 hours.
    EXPECT_EQ(analysis->transit.universal(), momentOfUtc(2025, 1, 1, 6, 30, 0));
    ASSERT_TRUE(record->view.transitDate.has_value());
    EXPECT_EQ(*record->view.transitDate, momentOfUtc(2025, 1, 1, 12, 0, 0));
    EXPECT_EQ(record->view.timeZoneTransitSeconds, 19800);
    EXPECT_EQ(record->view.dstOffsetTransitSeconds, 0);
    // 15 July 1985 to 1 January 2025: 39 completed years.
    EXPECT_EQ(record->view.varshphalYear, 39);
    EXPECT_EQ(analysis->annualYear, 39);
}

// Calls computeChartAnalysis directly rather than through compute, whose second step writes to the
// record on purpose.
TEST_F(ChartAnalysisTest, TheRecordIsOnlyRead)
{
    const ChartRecord before = *record;
    const std::string jsonBefore = chartRecordToJson(*record).dump();
    const std::shared_ptr<const ChartRecord> input = record;
    const auto first = computeChartAnalysis(input, settings, environment, caches);
    EXPECT_EQ(chartRecordToJson(*record).dump(), jsonBefore);
    EXPECT_EQ(*record, before);
    EXPECT_FALSE(record->view.transitDate.has_value());
    // -1 stands for a year not yet chosen; the year the analysis settled on is found in its
    // annualYear instead.
    EXPECT_EQ(record->view.varshphalYear, -1);

    // What the record does not keep is chosen again the same way, and taken from the cache.
    const auto second = computeChartAnalysis(input, settings, environment, caches);
    EXPECT_EQ(*record, before);
    EXPECT_EQ(second->transit.wall, first->transit.wall);
    EXPECT_EQ(second->annualYear, 39);
    const Shared shared = sharedLists(*first, *second);
    EXPECT_TRUE(shared.natal && shared.transit && shared.progression && shared.rotated && shared.annual);
}

// Uses an analysis filled by hand, so the rule is tested without computing a chart.
TEST(ChosenViewState, FillsOnlyWhatTheViewLeftOpen)
{
    ChartAnalysis analysis;
    analysis.transit
        = TransitMoment {momentOfUtc(2025, 1, 1, 12, 0, 0), std::chrono::seconds(19800), std::chrono::seconds(3600)};
    analysis.annualYear = 39;

    ChartViewState open;
    keepChosenViewState(open, analysis);
    EXPECT_EQ(open.transitDate, momentOfUtc(2025, 1, 1, 12, 0, 0));
    EXPECT_EQ(open.timeZoneTransitSeconds, 19800);
    EXPECT_EQ(open.dstOffsetTransitSeconds, 3600);
    EXPECT_EQ(open.varshphalYear, 39);

    // A view with its own transit moment is left alone as a whole: the zone stays empty even
    // though the analysis has one, since that offset belongs to another moment.
    ChartViewState chosen;
    chosen.transitDate = momentOfUtc(2030, 6, 1);
    chosen.varshphalYear = 12;
    keepChosenViewState(chosen, analysis);
    EXPECT_EQ(chosen.transitDate, momentOfUtc(2030, 6, 1));
    EXPECT_FALSE(chosen.timeZoneTransitSeconds.has_value());
    EXPECT_EQ(chosen.varshphalYear, 12);
}

// Covers the reading of the birth texts: offsets and coordinates that are accepted, the message
// for each broken text, and which message wins when two are broken.
TEST(ChartBirth, ReadsTheTextsOnceInTheirOrder)
{
    const ChartBirth birth = chartBirthOf(test::delhiChart());
    EXPECT_EQ(birth.universal, momentOfUtc(1985, 7, 15, 10, 30, 15));
    EXPECT_EQ(birth.zoneOffset, minutes(330));
    EXPECT_EQ(birth.dstOffset, minutes(0));
    EXPECT_EQ(birth.place.latitude, 28.6139);
    EXPECT_EQ(birth.place.longitude, 77.209);
    ChartRecord summer = test::delhiChart();
    summer.latitude = QStringLiteral(" -33.87 "); // blanks around a coordinate are allowed
    summer.dstOffset = QStringLiteral("+01:00");
    const ChartBirth summerBirth = chartBirthOf(summer);
    EXPECT_EQ(summerBirth.place.latitude, -33.87);
    // Both offsets are taken off the local time: 16:00:15 - 5:30 - 1:00 = 09:30:15. local() adds
    // both again and returns the written time.
    EXPECT_EQ(summerBirth.universal, momentOfUtc(1985, 7, 15, 9, 30, 15));
    EXPECT_EQ(summerBirth.local(), momentOfUtc(1985, 7, 15, 16, 0, 15));

    // A change that breaks one or two texts of a good record, and the exact message it must lead
    // to.
    struct Case {
        const char* broken;
        std::function<void(ChartRecord&)> apply;
        QString message;
    };
    // The sign is required, so even a zero offset fails when written 00:00 instead of +00:00.
    const QString offsetError = QStringLiteral("Invalid offset format, expected \"+HH:MM\" or \"-HH:MM\": ");
    const Case cases[] = {
        {"date", [](ChartRecord& r) { r.date = QStringLiteral("31/02/1985"); },
            QStringLiteral("Invalid chart date or time: 31/02/1985 16:00:15")},
        {"time", [](ChartRecord& r) { r.time = QStringLiteral("16:00"); },
            QStringLiteral("Invalid chart date or time: 15/07/1985 16:00")},
        {"zone", [](ChartRecord& r) { r.timeZone = QStringLiteral("5:30"); }, offsetError + QStringLiteral("5:30")},
        {"daylight saving", [](ChartRecord& r) { r.dstOffset = QStringLiteral("00:00"); },
            offsetError + QStringLiteral("00:00")},
        {"latitude", [](ChartRecord& r) { r.latitude = QStringLiteral("north"); }, QStringLiteral("Invalid double")},
        {"longitude", [](ChartRecord& r) { r.longitude = QStringLiteral("east"); }, QStringLiteral("Invalid double")},
        // The first text in the order fails.
        {"date and latitude",
            [](ChartRecord& r) {
                // Both texts are broken here; the message shows that the date and time are read
                // before the latitude.
                r.time = QStringLiteral("25:00:00");
                r.latitude = QString();
            },
            QStringLiteral("Invalid chart date or time: 15/07/1985 25:00:00")},
        {"daylight saving and longitude",
            [](ChartRecord& r) {
                // The same check one step later: the daylight-saving offset is read before the
                // longitude.
                r.dstOffset = QStringLiteral("+1:00");
                r.longitude = QString();
            },
            offsetError + QStringLiteral("+1:00")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.broken);
        ChartRecord record = test::delhiChart();
        c.apply(record);
        // Caught by hand instead of with EXPECT_THROW because the message has to be compared as
        // well. A different exception type is not caught here and fails the test.
        try {
            chartBirthOf(record);
            ADD_FAILURE() << "no failure";
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

// The texts must be read before the ephemeris is asked for anything, so that a bad record costs no
// computation and leaves no half-computed layer.
TEST_F(ChartAnalysisTest, UnreadableBirthTextsFailBeforeAnyPosition)
{
    for (const auto& [field, text] : {std::pair {&ChartRecord::longitude, "east"},
             std::pair {&ChartRecord::latitude, "north"}, std::pair {&ChartRecord::time, "4 pm"}}) {
        SCOPED_TRACE(text);
        record = std::make_shared<ChartRecord>(test::delhiChart());
        (*record).*field = QString::fromLatin1(text);
        CountingEphemeris counting;
        // Puts the counter in place of the ephemeris for as long as this object lives, which is
        // one round of the loop.
        const EphemerisOverride use(counting);
        EXPECT_THROW(compute(), ArgumentError);
        EXPECT_EQ(counting.calculations(), 0);
    }
}

// The second call builds a new analysis object around the old lists. The yogini periods are the
// exception: they are computed again each time, so their pointers differ while their contents are
// equal.
TEST_F(ChartAnalysisTest, AnUnchangedRecordSharesEveryLayer)
{
    const auto first = compute();
    const auto second = compute();
    EXPECT_NE(first, second);
    const Shared shared = sharedLists(*first, *second);
    EXPECT_TRUE(shared.natal && shared.transit && shared.progression && shared.rotated && shared.annual);
    EXPECT_EQ(first->vimshottariPeriods, second->vimshottariPeriods);
    EXPECT_EQ(first->annualValues, second->annualValues);
    EXPECT_NE(first->yoginiPeriods, second->yoginiPeriods);
    EXPECT_EQ(*first->yoginiPeriods, *second->yoginiPeriods);
}

// A tree kept from an analysis that asked for fewer levels never serves one that asks for more;
// a deeper one serves a shallower request.
TEST_F(ChartAnalysisTest, TheKeptVimshottariTreeServesOnlyRequestsOfNoMoreLevels)
{
    environment.vimshottariLevels = 2;
    const auto shallow = compute();
    EXPECT_EQ(shallow->vimshottariPeriods->levels(), 2);
    // Nine periods on the first level and 9 x 9 = 81 on the second make 90.
    EXPECT_EQ(shallow->vimshottariPeriods->allPeriods().size(), 90u);
    environment.vimshottariLevels = kVimshottariLevels;
    const auto full = compute();
    EXPECT_EQ(full->vimshottariPeriods->levels(), kVimshottariLevels);
    // 9 + 81 + 729 + 6561 + 59049 = 66429, the size of a tree of five full levels.
    EXPECT_EQ(full->vimshottariPeriods->allPeriods().size(), 66'429u);
    environment.vimshottariLevels = 3;
    // A request for three levels gets the very tree of the full one, so a caller may find more
    // levels than it asked for.
    EXPECT_EQ(compute()->vimshottariPeriods, full->vimshottariPeriods);
}

// Place names are filled in apart from the computed layers, so a lookup that becomes available
// late still takes effect on cached positions.
TEST_F(ChartAnalysisTest, DayDetailsNameThePlacesOfTheRecordsCityAndTheDefaultCity)
{
    // Stands in for the places database: it knows the record's city and the default one, and
    // answers nothing for any other id.
    const auto placeOf = [](qint64 id) -> std::optional<Place> {
        if (id == 1273294) {
            return Place {City {id, QStringLiteral("Delhi"), 10, 28.65, 77.23, QStringLiteral("Asia/Kolkata")},
                State {10, QStringLiteral("Delhi")}, Country {QStringLiteral("India")}};
        }
        if (id == fallbackDefaultPlace().cityId) {
            return Place {City {id, QStringLiteral("Chennai"), 11, 13.09, 80.28, QStringLiteral("Asia/Kolkata")},
                State {11, QStringLiteral("Tamil Nadu")}, Country {QStringLiteral("India")}};
        }
        return std::nullopt;
    };
    const auto withoutLookup = compute();
    EXPECT_EQ(withoutLookup->natalDetails->placeText, QString());

    // The database answering later names the places of layers already computed.
    environment.placeById = placeOf;
    record->cityId = 1273294;
    const auto first = compute();
    // Setting the lookup and the city changes the texts only; the transit positions are still the
    // same list.
    EXPECT_EQ(first->transitPoints, withoutLookup->transitPoints);
    EXPECT_EQ(first->natalDetails->placeText, QStringLiteral("Delhi, Delhi, India"));
    // The transit is seen from the default place, so its details name that city, while the natal
    // and annual details name the record's.
    EXPECT_EQ(first->transitDetails->placeText, QStringLiteral("Chennai, Tamil Nadu, India"));
    ASSERT_NE(first->annualDetails, nullptr);
    EXPECT_EQ(first->annualDetails->placeText, QStringLiteral("Delhi, Delhi, India"));

    // A city the database lacks leaves the text empty.
    record->cityId = 99;
    EXPECT_EQ(compute()->natalDetails->placeText, QString());
}

// Changes settings that affect only how a chart is shown, and requires that neither a position nor
// the sidereal mode is asked of the ephemeris.
TEST_F(ChartAnalysisTest, DisplaySettingsComputeNothing)
{
    const auto first = compute();
    settings.language = QStringLiteral("ta");
    settings.documentFontFamily = QStringLiteral("Noto Sans");
    settings.printHeader = QStringLiteral("Header");
    settings.monthFirstDate = true;
    CountingEphemeris counting;
    std::shared_ptr<const ChartAnalysis> second;
    {
        // The first analysis ran before the counter was installed, so the counts below belong to
        // the second one alone.
        const EphemerisOverride use(counting);
        second = compute();
    }
    EXPECT_EQ(counting.calculations(), 0);
    EXPECT_EQ(counting.setSiderealModeCalls(), 0);
    const Shared shared = sharedLists(*first, *second);
    EXPECT_TRUE(shared.natal && shared.transit && shared.progression && shared.rotated && shared.annual);
}

// Table of single changes and the layers that survive them. The flags of expected are in the order
// natal, transit, progression, rotated, annual, and true means the old lists are still in use.
TEST_F(ChartAnalysisTest, WhatChangedDecidesWhichLayersAreComputedAgain)
{
    struct Case {
        const char* change;
        std::function<void(ChartRecord&, AppSettings&)> apply;
        Shared expected;
    };
    // The progression follows the transit moment and so is renewed with it. A changed birth time
    // leaves only the transit layer, and a setting that enters the computation renews all five,
    // the default place included.
    const Case cases[] = {
        {"ayanamsaType", [](ChartRecord&, AppSettings& s) { s.ayanamsaType = AyanamsaType::lahiri; },
            {false, false, false, false, false}},
        {"ayanDiffOffset", [](ChartRecord&, AppSettings& s) { s.ayanDiffOffset = 0.5; },
            {false, false, false, false, false}},
        {"default place", [](ChartRecord&, AppSettings& s) { s.cityId = 1; }, {false, false, false, false, false}},
        {"transit moment", [](ChartRecord& r, AppSettings&) { *r.view.transitDate += hours(30); },
            {true, false, false, true, true}},
        {"rotateOn", [](ChartRecord& r, AppSettings&) { r.view.rotateOn = QStringLiteral("v"); },
            {true, true, true, false, true}},
        {"annual year", [](ChartRecord& r, AppSettings&) { r.view.varshphalYear = 12; },
            {true, true, true, true, false}},
        {"birth time", [](ChartRecord& r, AppSettings&) { r.time = QStringLiteral("16:10:15"); },
            {false, true, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Each row starts from an unchanged record and settings. The caches are kept from the row
        // before, which does no harm because only this row's two analyses are compared.
        record = std::make_shared<ChartRecord>(test::delhiChart());
        settings = newSettings();
        const auto first = compute();
        // Runs after the first compute, which has filled transitDate; the transit row dereferences
        // it.
        c.apply(*record, settings);
        const auto second = compute();
        const Shared shared = sharedLists(*first, *second);
        EXPECT_EQ(shared.natal, c.expected.natal);
        EXPECT_EQ(shared.transit, c.expected.transit);
        EXPECT_EQ(shared.progression, c.expected.progression);
        EXPECT_EQ(shared.rotated, c.expected.rotated);
        EXPECT_EQ(shared.annual, c.expected.annual);
    }
}

// Raises the offset from 0 to 1.5 and expects each longitude to drop by that amount, whatever the
// layer.
TEST_F(ChartAnalysisTest, AyanDiffOffsetLowersEveryLayerByExactlyItsValue)
{
    const auto plain = compute();
    settings.ayanDiffOffset = 1.5;
    const auto lowered = compute();
    // Takes the difference around the circle: 0.5 lowered by 1.5 is 359, and 0.5 - 359 + 720 =
    // 361.5 gives back 1.5.
    const auto lower = [](double a, double b) { return std::fmod(a - b + 720.0, 360.0); };
    // The progressed layer moves each lowered natal longitude at the rate of the sub-period it
    // stands in, which is not a shift, so it is left out here.
    const std::pair<const char*, std::pair<PointList, PointList>> points[] = {
        {"natal", {plain->natalPoints, lowered->natalPoints}},
        {"transit", {plain->transitPoints, lowered->transitPoints}},
        {"annual", {plain->annualPoints, lowered->annualPoints}},
    };
    for (const auto& [layer, lists] : points) {
        SCOPED_TRACE(layer);
        ASSERT_EQ(lists.first->size(), lists.second->size());
        for (std::size_t j = 0; j < lists.first->size(); ++j) {
            EXPECT_NEAR(lower(lists.first->at(j).longitude, lists.second->at(j).longitude), 1.5, 1e-9) << j;
        }
    }
    // The rotated layer appears only in this list, since it has cusps but no points of its own.
    const std::pair<const char*, std::pair<CuspList, CuspList>> cusps[] = {
        {"natal", {plain->natalCusps, lowered->natalCusps}},
        {"transit", {plain->transitCusps, lowered->transitCusps}},
        {"rotated", {plain->rotatedCusps, lowered->rotatedCusps}},
        {"annual", {plain->annualCusps, lowered->annualCusps}},
    };
    for (const auto& [layer, lists] : cusps) {
        SCOPED_TRACE(layer);
        ASSERT_EQ(lists.first->size(), 12u);
        for (std::size_t j = 0; j < 12; ++j) {
            EXPECT_NEAR(lower(lists.first->at(j).kpCusp, lists.second->at(j).kpCusp), 1.5, 1e-9) << j;
        }
    }
}

// Analyses share lists, so a new one must not write into what an older one still shows. The same
// test covers linkOf, which tells the layer an element belongs to.
TEST_F(ChartAnalysisTest, AnOlderAnalysisNeverChangesAndKnowsItsOwnElements)
{
    const auto first = compute();
    // A copy of the values, not of the pointer, so a change made in place would be noticed.
    const std::vector<HouseCusp> rotatedBefore = *first->rotatedCusps;
    record->view.rotateOn = QStringLiteral("x");
    const auto second = compute();
    EXPECT_EQ(first->rotatedCusps->at(0).kpCusp, rotatedBefore.at(0).kpCusp);
    EXPECT_NE(second->rotatedCusps->at(0).kpCusp, rotatedBefore.at(0).kpCusp);

    const ChartPoint& moon = second->natalPoints->at(1);
    // The Moon sits in a list both analyses share, so each of them recognises it and answers with
    // itself as the owner.
    EXPECT_EQ(first->linkOf(moon), (LayerLink {first.get(), ChartLayer::natal}));
    EXPECT_EQ(second->linkOf(moon), (LayerLink {second.get(), ChartLayer::natal}));
    EXPECT_EQ(second->linkOf(second->rotatedCusps->at(3)), (LayerLink {second.get(), ChartLayer::rotated}));
    // The rotated cusps were computed anew for the second analysis; the first has never held this
    // element.
    EXPECT_FALSE(first->linkOf(second->rotatedCusps->at(3)).has_value());
    EXPECT_EQ(second->linkOf(second->annualPoints->at(0))->layer, ChartLayer::annual);
    const ChartPoint copy = moon;
    // Elements are recognised by address, not by value. Code that copies a point out of its list
    // can no longer ask for its link.
    EXPECT_FALSE(second->linkOf(copy).has_value());
}

// The failure lies between two good runs of the same chart; the last one must still find the lists
// of the first.
TEST_F(ChartAnalysisTest, AFailedComputationKeepsThePreviousCacheEntry)
{
    const auto first = compute();
    record->timeZone = QStringLiteral("5:30");
    EXPECT_THROW(compute(), ArgumentError);
    record->timeZone = QStringLiteral("+05:30");
    const auto again = compute();
    EXPECT_EQ(first->natalPoints, again->natalPoints);
}

// Tries both neighbours of the allowed range, 0 and 109, then an empty and a non-numeric text. As
// with unreadable birth texts, the check must come before any position is computed and before the
// view state is written.
TEST_F(ChartAnalysisTest, JamakolWithoutArudamNumberFailsBeforeAnyPosition)
{
    for (const char* number : {"0", "109", "", "x"}) {
        SCOPED_TRACE(number);
        record->chartType = ChartKind::jamakol;
        record->number = QString::fromUtf8(number);
        CountingEphemeris counting;
        const EphemerisOverride use(counting);
        try {
            compute();
            ADD_FAILURE() << "no failure";
        } catch (const ArgumentError& error) {
            EXPECT_EQ(
                QString::fromUtf8(error.what()), QStringLiteral("Jamakol requires an Arudam number from 1 to 108"));
        }
        EXPECT_EQ(counting.calculations(), 0);
        EXPECT_FALSE(record->view.transitDate.has_value());
    }
    // A number that is missing altogether is rejected like an unreadable one.
    record->number.reset();
    EXPECT_THROW(compute(), ArgumentError);
    // The upper limit itself is accepted, with blanks around it.
    record->number = QStringLiteral(" 108 ");
    EXPECT_NO_THROW(compute());
}

// Tromsø (69.65 N) in the midnight sun and in the polar night: only what needs the day's sunrise
// or sunset goes without; the positions, houses, dasas, ashtakavarga and the annual layer stand.
TEST_F(ChartAnalysisTest, APolarDayOrNightLeavesOutOnlyWhatNeedsTheSunrise)
{
    // The two dates are the summer and the winter solstice: on the first the Sun does not set at
    // this latitude, on the second it does not rise. Daylight saving applies to the first only, so
    // noon there is 10:00 UTC and in December 11:00 UTC.
    struct Case {
        const char* date;
        const char* dst;
    };
    for (const Case& c : {Case {"21/06/1990", "+01:00"}, Case {"21/12/1990", "+00:00"}}) {
        SCOPED_TRACE(c.date);
        record = std::make_shared<ChartRecord>(test::delhiChart());
        record->latitude = QStringLiteral("69.65");
        record->longitude = QStringLiteral("18.96");
        record->date = QLatin1String(c.date);
        record->time = QStringLiteral("12:00:00");
        record->timeZone = QStringLiteral("+01:00");
        record->dstOffset = QLatin1String(c.dst);
        const auto analysis = compute();

        EXPECT_EQ(analysis->natalPoints->size(), 13u);
        EXPECT_EQ(analysis->natalCusps->size(), 12u);
        EXPECT_EQ(analysis->vimshottariPeriods->size(), 9u);
        EXPECT_EQ(analysis->jaiminiCharaPeriods->size(), 36u);
        EXPECT_EQ(analysis->natalValues->binashtakVarga.size(), 8u);
        ASSERT_TRUE(analysis->annualPoints);
        EXPECT_EQ(analysis->muddhaPeriods->size(), 9u);

        // The details exist without their sunrise part. Reading it through sunrise() throws rather
        // than returning a made-up time, and so does what builds on it.
        EXPECT_FALSE(analysis->natalDetails->sunriseDay);
        EXPECT_THROW((void)analysis->natalDetails->sunrise(), SolarEventUnavailableError);
        EXPECT_THROW(timeLordInputOf(*analysis->natalDetails), SolarEventUnavailableError);
        EXPECT_TRUE(analysis->natalValues->planetDayParts.empty());
        // The full strengths are absent as a whole; natalShadbalaWhereKnown holds the components
        // that could be computed, each of them optional.
        EXPECT_FALSE(analysis->natalShadbala);
        ASSERT_TRUE(analysis->natalShadbalaWhereKnown);
        double yearLordPoints = 0.0;
        double monthLordPoints = 0.0;
        for (const KnownShadbalaComponents& planet : *analysis->natalShadbalaWhereKnown) {
            EXPECT_TRUE(planet.sthanaBala && planet.pakshaBala && planet.ayanaBala && planet.drikBala);
            // The day and hour lords need the sunrise, so their points are unknown. kaalaBala
            // contains them and the total contains kaalaBala, so those two are unknown as well.
            EXPECT_FALSE(planet.dinaBala || planet.horaBala || planet.kaalaBala || planet.totalShadbala);
            // Added over the seven planets, with 0 where a component is missing, so the sums can
            // be compared with the points of one lord.
            yearLordPoints += planet.varshaBala.value_or(0.0);
            monthLordPoints += planet.masaBala.value_or(0.0);
        }
        // The year and month lords count to the civil date: one of each.
        EXPECT_EQ(yearLordPoints, 15.0);
        EXPECT_EQ(monthLordPoints, 30.0);
        const ChartStrengthInput strengths = chartStrengthInputOf(*analysis, settings);
        // The input can still be built, and says that the solar day is unknown; only the full
        // calculation from it refuses.
        EXPECT_FALSE(strengths.solarDayKnown);
        EXPECT_THROW(shadbalaOfChart(strengths), SolarEventUnavailableError);

        const Json dump = chartAnalysisJson(*analysis, settings);
        for (const char* key : {"sunrise", "sunset", "nextSunrise", "weekday"}) {
            EXPECT_TRUE(dump["dayDetails"][key].is_null()) << key;
        }
        EXPECT_TRUE(dump["dayDetails"]["ayanamsa"].is_number());
        EXPECT_TRUE(dump["birth"]["weekday"].is_null());
        EXPECT_TRUE(dump["birth"]["tithi"].is_object());
        for (std::size_t planet = 0; planet < 7; ++planet) {
            SCOPED_TRACE(planet);
            EXPECT_TRUE(dump["shadbala"][planet].is_null());
            const Json& components = dump["shadbalaComponents"][planet];
            // The nulls spread upwards: without dina and hora there is no kaala, without kaala no
            // total, and without a total neither rupas nor ratio.
            for (const char* key : {"dina", "hora", "kaala", "total", "rupas", "ratio"}) {
                EXPECT_TRUE(components[key].is_null()) << key;
            }
            for (const char* key : {"sthana", "dig", "paksha", "varsha", "masa", "ayana", "cheshta", "drik"}) {
                EXPECT_TRUE(components[key].is_number()) << key;
            }
        }
        for (std::size_t house = 0; house < 12; ++house) {
            SCOPED_TRACE(house);
            EXPECT_TRUE(dump["bhavaBala"][house].is_null());
            EXPECT_TRUE(dump["bhavaBalaComponents"][house]["lordStrength"].is_null());
            // A house's own dig component needs no sunrise. Its total is null because it contains
            // the lord's strength, which is a planet's total.
            EXPECT_TRUE(dump["bhavaBalaComponents"][house]["dig"].is_number());
        }
    }
}

// The Moon of the Tromsø midsummer birth is circumpolar: the layer rotated on it cannot be cast,
// and only that layer goes without.
TEST_F(ChartAnalysisTest, ALayerRotatedOnABodyThatNeverRisesIsLeftOut)
{
    record->latitude = QStringLiteral("69.65");
    record->longitude = QStringLiteral("18.96");
    record->date = QStringLiteral("21/06/1990");
    record->time = QStringLiteral("12:00:00");
    record->timeZone = QStringLiteral("+01:00");
    record->dstOffset = QStringLiteral("+01:00");
    // Rotating on a body casts the houses for its rising, and this Moon has none.
    record->view.rotateOn = QStringLiteral("moon");
    const auto analysis = compute();
    EXPECT_FALSE(analysis->rotatedCusps);
    // The missing layer is a null list on the analysis, an error when asked for by layer, and null
    // in the dump.
    EXPECT_THROW((void)analysis->cuspsOf(ChartLayer::rotated), StateError);
    EXPECT_EQ(analysis->natalCusps->size(), 12u);
    EXPECT_TRUE(chartAnalysisJson(*analysis, settings)["layers"]["rotated"].is_null());

    record->view.rotateOn = QStringLiteral("iv"); // a house rotation needs no rising
    EXPECT_EQ(compute()->rotatedCusps->size(), 12u);
}

// Goes through both states of one record: first with the birth ahead of the transit moment, then
// with the transit moment moved past it.
TEST_F(ChartAnalysisTest, AChartDatedAfterTheTransitMomentAnalysesWithoutItsAnnualLayer)
{
    // Electional work: a birth two and a half years after the transit moment has no annual return.
    record->date = QStringLiteral("15/07/2027");
    const auto future = compute();
    // Years before birth are cut towards zero, so the two and a half years between January 2025
    // and July 2027 count as -2.
    EXPECT_EQ(future->annualYear, -2);
    EXPECT_EQ(future->natalPoints->size(), 13u);
    EXPECT_EQ(future->transitPoints->size(), 13u);
    EXPECT_EQ(future->vimshottariPeriods->size(), 9u);
    EXPECT_FALSE(future->annualPoints || future->annualCusps || future->annualDetails || future->annualValues
        || future->muddhaPeriods || future->patyayiniPeriods);
    EXPECT_THROW(future->pointsOf(ChartLayer::annual), StateError); // what a view of the layer catches
    // Here the key is missing, while a rotated layer that cannot be cast is written as null.
    EXPECT_FALSE(chartAnalysisJson(*future, settings)["layers"].contains("annual"));
    EXPECT_TRUE(record->view.transitDate.has_value());
    EXPECT_EQ(record->view.varshphalYear, -1); // a year before birth is not kept

    // Once the transit moment passes the birth, the annual chart follows it and is kept.
    record->view.transitDate = momentOfUtc(2030, 1, 1);
    const auto later = compute();
    // The birthdays of July 2028 and July 2029 have passed by January 2030, so two years are
    // complete. This year can be chosen only because the negative one was not stored.
    EXPECT_EQ(later->annualYear, 2);
    ASSERT_TRUE(later->annualPoints);
    EXPECT_EQ(later->annualPoints->size(), 13u);
    EXPECT_EQ(later->patyayiniPeriods->size(), 8u);
    EXPECT_EQ(record->view.varshphalYear, 2);
}

// Tries a date just past the range and one far past it; both must end in the same message, not in
// whatever the ephemeris reports for each.
TEST_F(ChartAnalysisTest, ADateOutsideTheEphemerisRangeGivesOneMessage)
{
    for (const char* date : {"01/01/3100", "01/01/9999"}) {
        SCOPED_TRACE(date);
        record->date = QString::fromLatin1(date);
        // Opens the view state again, so the last check shows that this round stored nothing.
        record->view = {};
        try {
            compute();
            ADD_FAILURE() << "no failure";
        } catch (const StateError& error) {
            EXPECT_EQ(error.message(), QLatin1String(kOutsideEphemerisRangeMessage));
        }
        EXPECT_FALSE(record->view.transitDate.has_value()); // a failure stores nothing
    }
}

// Goes around the anniversary to the second: a year is complete at the birth's own date and time,
// not a moment before. Before the birth the count is 0 for less than a full year and -1 from one
// full year on.
TEST(AnnualYear, CompletedYearsCountByCalendarAnniversary)
{
    const Moment birth = momentOfUtc(1985, 7, 15, 10, 30, 15);
    struct Case {
        Moment to;
        int years;
    };
    const Case cases[] = {
        {momentOfUtc(2025, 7, 14, 10, 30, 15), 39}, // one day before the 40th birthday
        {momentOfUtc(2025, 7, 15, 10, 30, 14), 39},
        {momentOfUtc(2025, 7, 15, 10, 30, 15), 40},
        {momentOfUtc(1985, 7, 15, 10, 30, 15), 0},
        {momentOfUtc(1985, 1, 1), 0},
        {momentOfUtc(1984, 7, 15, 10, 30, 15), -1},
        {momentOfUtc(2028, 2, 28), 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(isoUtcText(c.to).toStdString());
        EXPECT_EQ(completedYearsBetween(birth, c.to), c.years);
    }
    // A birth on 29 February has no such day in 2001; its year is complete on 1 March, not at the
    // end of 28 February.
    const Moment leapBirth = momentOfUtc(2000, 2, 29);
    EXPECT_EQ(completedYearsBetween(leapBirth, momentOfUtc(2001, 2, 28, 23, 59, 59)), 0);
    EXPECT_EQ(completedYearsBetween(leapBirth, momentOfUtc(2001, 3, 1)), 1);
}

TEST_F(ChartAnalysisTest, TheDefaultAnnualYearBeforeTheFortiethBirthdayIsThirtyNine)
{
    // Born 15 July 1985 16:00:15 +05:30; the transit moment a day before the 40th birthday, where
    // 365-day years would already count 40.
    record->view.transitDate = momentOfUtc(2025, 7, 14, 16, 0, 15);
    // The moment is wall time, so the zone is set with it; at +05:30 it is 10:30:15 UTC, the time
    // of day of the birth. The span is 14609 days, and 14609 / 365 is 40.02, while the calendar
    // has completed only 39 years.
    record->view.timeZoneTransitSeconds = 19800;
    record->view.dstOffsetTransitSeconds = 0;
    const auto analysis = compute();
    EXPECT_EQ(analysis->annualYear, 39);
    EXPECT_EQ(record->view.varshphalYear, 39);
    // Chosen once, the year stays when the transit moment moves on.
    *record->view.transitDate += hours(24 * 400);
    // 400 days on is 18 August 2026, where a fresh choice would give 41. The stored 39 wins until
    // the view state is opened again.
    EXPECT_EQ(compute()->annualYear, 39);
}

// Taking the prepared analysis also removes it, so a second request for the same record gets null
// and has to compute.
TEST_F(ChartAnalysisTest, PreparedAnalysisIsGivenOutOnce)
{
    const auto analysis = compute();
    caches.keepPreparedAnalysis(record, analysis);
    EXPECT_EQ(caches.takePreparedAnalysis(record), analysis);
    EXPECT_EQ(caches.takePreparedAnalysis(record), nullptr);
}

// The text holds the settings that matter to the computation. A display key in it would make it
// differ after a mere change of language or font, while a key missing from it would hide a change
// that does move the positions.
TEST(AnalysisKeys, DisplayKeysStayOutOfTheSettingsText)
{
    AppSettings settings = newSettings();
    const QString text = analysisSettingsText(settings);
    for (const char* key : {"\"language\"", "\"printHeader\"", "\"printFooter\"", "\"documentFontFamily\"",
             "\"monthFirstDate\"", "\"showMilliSeconds\""}) {
        // The names are searched with their quotes, so a longer key that merely contains one of
        // them does not match.
        EXPECT_FALSE(text.contains(QString::fromUtf8(key))) << key;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("\"ayanamsaType\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"cityId\"")));
}

} // namespace
} // namespace kelvora

namespace kelvora {
namespace {

// 10 March 2024 is a civil Sunday; at New Delhi (+05:30) the Sun rises near 06:35.
std::shared_ptr<const ChartAnalysis> sundayAtDelhi(const char* time, ChartAnalysisCaches& caches)
{
    // Only the date and time are replaced; place and offsets stay those of the Delhi chart.
    auto record = std::make_shared<ChartRecord>(test::delhiChart());
    record->date = QStringLiteral("10/03/2024");
    record->time = QString::fromLatin1(time);
    return computeChartAnalysis(record, newSettings(), fixedEnvironment(), caches);
}

// Two births on one civil date, one before and one after sunrise, must have different day lords
// but the same year and month lords.
TEST(ChartStrengthInput, TheDayLordIsTheLordOfTheVedicDayFromSunrise)
{
    ChartAnalysisCaches caches;
    const auto beforeSunrise = sundayAtDelhi("01:30:00", caches);
    const auto afterSunrise = sundayAtDelhi("10:00:00", caches);
    EXPECT_EQ(beforeSunrise->natalDetails->sunrise().weekdayKey, QStringLiteral("saturday"));
    EXPECT_EQ(afterSunrise->natalDetails->sunrise().weekdayKey, QStringLiteral("sunday"));

    // Between midnight and sunrise the day still belongs to Saturday, so Saturn is its lord, as
    // its hora lord counts from Saturday's sunrise; after sunrise the Sun. Year and month lords
    // keep the civil date.
    const auto before = shadbalaOfChart(chartStrengthInputOf(*beforeSunrise, newSettings()));
    const auto after = shadbalaOfChart(chartStrengthInputOf(*afterSunrise, newSettings()));
    for (int planet = 0; planet < 7; ++planet) {
        SCOPED_TRACE(planet);
        // All seven planets are compared, so the test also shows that nobody else receives the 45
        // points.
        EXPECT_EQ(before[planet].dinaBala, planet == body::saturn ? 45.0 : 0.0);
        EXPECT_EQ(after[planet].dinaBala, planet == body::sun ? 45.0 : 0.0);
        EXPECT_EQ(before[planet].varshaBala, after[planet].varshaBala);
        EXPECT_EQ(before[planet].masaBala, after[planet].masaBala);
    }

    // Born exactly at the sunrise, the birth opens its own day; a microsecond earlier, the day before.
    const ChartDayDetails& day = *afterSunrise->natalDetails;
    // The distance between local time and UTC, taken from the chart itself. Applying it to each
    // tried moment keeps the two times in step.
    const Microseconds offset = day.localMoment - day.utMoment;
    // Builds the day details for a given local moment and returns the planet that receives the 45
    // weekday points, or -1 if none does. Cusps and points are those of the 10:00 chart for each
    // moment tried, so only the time decides the answer.
    auto dayLordAt = [&](Moment local) {
        const ChartDayDetails details = computeChartDayDetails(local, local - offset, {}, offset, test::delhiChart(),
            28.6139, 77.209, *afterSunrise->natalCusps, *afterSunrise->natalPoints, newSettings());
        const TimeLordPoints lords = kalaBalaLordPoints(timeLordInputOf(details));
        for (int planet = 0; planet < 7; ++planet) {
            if (lords.weekdayLordPoints[planet] == 45.0) {
                return planet;
            }
        }
        return -1;
    };
    // Sunrise belongs to the new day. One microsecond is the smallest step tried, so a comparison
    // that excluded the sunrise itself would show here.
    EXPECT_EQ(dayLordAt(day.sunrise().localSunrise), body::sun);
    EXPECT_EQ(dayLordAt(day.sunrise().localSunrise - Microseconds(1)), body::saturn);
}

} // namespace
} // namespace kelvora
