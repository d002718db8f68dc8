#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QString>

#include "analysis/chart_day_details.h"
#include "analysis/chart_positions.h"
#include "analysis/chart_reductions.h"
#include "astro/chart_point.h"
#include "charts/chart_record.h"
#include "charts/chart_result.h"
#include "charts/place.h"
#include "common/json.h"
#include "common/moment.h"
#include "dasa/dasa_period.h"
#include "dasa/vimshottari_dasa.h"
#include "settings/app_settings.h"
#include "vedic/ashtakavarga.h"
#include "vedic/chara_karakas.h"
#include "vedic/shadbala.h"
#include "vedic/sign_strengths.h"
#include "vedic/year_lord.h"

// The astrology of one chart record as every page, table, dasa view and calculator reads it: five
// layers of bodies and houses (natal, transit, progression, rotated, annual), the day details of
// their moments, the ashtakavarga with its reductions, seven dasa lists and the annual data.
//
// An analysis is immutable and held as `std::shared_ptr<const ChartAnalysis>`. Its lists are
// shared pointers to const, so a later analysis of the same record takes over every list whose
// inputs did not change (pointer-equal) and an older analysis never changes. No element of a list
// points back at an analysis: `linkOf` answers which layer of this analysis holds an element.

namespace kelvora {

enum class ChartLayer { natal, transit, annual, progression, rotated };

struct ChartAnalysis;

// The analysis and the layer that hold a point or a cusp.
struct LayerLink {
    const ChartAnalysis* analysis = nullptr;
    ChartLayer layer = ChartLayer::natal;

    friend bool operator==(const LayerLink&, const LayerLink&) = default;
};

using PointList = std::shared_ptr<const std::vector<ChartPoint>>;
using CuspList = std::shared_ptr<const std::vector<HouseCusp>>;
using PeriodList = std::shared_ptr<const std::vector<DasaPeriod>>;
using VimshottariPeriods = std::shared_ptr<const VimshottariTree>;

// Per row (Sun .. Saturn, ascendant): eight contributor rows (same order) of 0 or 1 per sign.
using PrastaraTable = std::array<BinduRow, 8>;

// What the analysis derives from the natal layer alone; taken over as a whole while the natal key
// holds.
struct NatalDerivedValues {
    std::vector<PrastaraTable> ashtakavargaPrastara; // rows Sun .. Saturn, then the ascendant
    std::vector<SignPointsRow> binashtakVarga;
    std::vector<SignPointsRow> trikonaReductions;
    std::vector<SignPointsRow> ekadhipatiyaReductions;
    std::vector<int> rashiPinda;
    std::vector<int> grahaPinda;
    CharaKarakas charaKarakas;
    std::vector<PlanetDayPart> planetDayParts;
    std::array<double, 5> shadowPoints {}; // in the order of kShadowPointKeys
    std::array<double, 12> signStrengths {};
    std::array<int, 12> signFlags {};
};

// The annual chart's year-lord candidates and sahams; taken over while the annual key holds.
struct AnnualValues {
    std::vector<YearLordCandidate> varsheshwaraCandidates;
    std::array<double, 40> annualSahams {};
};

// A record's birth data as the analysis reads them, once, where it starts; no later step reads the
// record's date, time, offset or coordinate texts.
struct ChartBirth {
    Moment universal; // `chartUniversalMoment`
    Microseconds zoneOffset {};
    Microseconds dstOffset {};
    GeoPosition place;

    // The birth as the place's clock read it, held as a moment.
    Moment local() const { return universal + zoneOffset + dstOffset; }
};

// Reads the record's date and time, its zone and daylight offsets, then its latitude and
// longitude; the first that does not read fails with its ArgumentError ("Invalid chart date or
// time: ", the offset format error, "Invalid double").
ChartBirth chartBirthOf(const ChartRecord& record);

// The moment the transit layer is cast for: a wall time of the default place and its two offsets.
struct TransitMoment {
    Moment wall;
    std::chrono::seconds standard {};
    std::chrono::seconds daylight {};

    Moment universal() const;
};

struct ChartAnalysis {
    ChartBirth birth;
    // The record's transit moment, or the present at the default place when it had none.
    TransitMoment transit;
    PointList natalPoints; // 13: bodies 0..11 and Fortuna
    PointList transitPoints;
    PointList progressionPoints;
    PointList annualPoints;
    CuspList natalCusps; // 12
    CuspList transitCusps;
    CuspList progressionCusps;
    CuspList rotatedCusps; // none where the body it is rotated on never rises at the place
    CuspList annualCusps;
    std::shared_ptr<const ChartDayDetails> natalDetails;
    std::shared_ptr<const ChartDayDetails> transitDetails;
    std::shared_ptr<const ChartDayDetails> annualDetails;
    std::shared_ptr<const NatalDerivedValues> natalValues;
    // The shadbala of Sun to Saturn, computed once with the natal layer; none when the birth day has
    // no sunrise or sunset (polar day or night) or leaves no day or night span for the tribhaga bala.
    std::shared_ptr<const std::array<ShadbalaComponents, 7>> natalShadbala;
    // Only for a birth day without sunrise or sunset: every component that needs neither, the
    // others none (`shadbalaWhereKnown`).
    std::shared_ptr<const std::array<KnownShadbalaComponents, 7>> natalShadbalaWhereKnown;
    VimshottariPeriods vimshottariPeriods;
    PeriodList yoginiPeriods;
    PeriodList ashtottariPeriods;
    PeriodList jaiminiCharaPeriods; // 36
    PeriodList jaiminiSthiraPeriods; // 12
    PeriodList muddhaPeriods;
    PeriodList patyayiniPeriods;
    std::array<int, 12> triRashiLordsDay {0, 5, 6, 5, 4, 1, 3, 2, 6, 2, 4, 1};
    std::array<int, 12> triRashiLordsNight {4, 1, 3, 2, 0, 5, 6, 5, 6, 2, 4, 1};
    // The annual lists, Muddha and Patyayini periods and these values are none for a year before
    // birth (a chart dated after the transit moment); the values alone are none when the solar
    // return's day has no sunrise or sunset.
    std::shared_ptr<const AnnualValues> annualValues;
    int annualYear = 0; // the record's, or the years completed at the transit moment when it had none

    // The layer of this analysis whose list holds the element (by address), or none.
    std::optional<LayerLink> linkOf(const ChartPoint& point) const;
    std::optional<LayerLink> linkOf(const HouseCusp& cusp) const;

    // The points or cusps of a layer; the rotated layer reads the natal points and has no points
    // of its own, the progression layer its own. A list the analysis lacks: StateError.
    const std::vector<ChartPoint>& pointsOf(ChartLayer layer) const;
    const std::vector<HouseCusp>& cuspsOf(ChartLayer layer) const;
};

// The default place of the settings, where the transit layer is cast.
struct DefaultPlace {
    qint64 cityId = 0;
    double latitude = 0;
    double longitude = 0;
    QString zoneName; // time-zone identifier ("Asia/Kolkata")
};

// The places database's place of a city id, none when it has no such city.
using PlaceLookup = std::function<std::optional<Place>(qint64 cityId)>;

// What the computation takes from outside beside the record and the settings.
struct AnalysisEnvironment {
    DefaultPlace defaultPlace;
    std::function<Moment()> now; // the present instant; the system clock when empty
    // The places database's place of a city id, none when it has no such city. The day details
    // print it as their place text ("city, state, country"); without the lookup, or for a city the
    // database lacks, the text stays empty.
    PlaceLookup placeById = {};
    // The levels of the natal Vimshottari tree computed (1 to 5): fewer for a caller that reads
    // only the upper ones, which saves most of the tree's 66,429 periods.
    int vimshottariLevels = kVimshottariLevels;
};

// Chennai, the default city of new settings; until the places database answers for the settings'
// city this is the transit place.
DefaultPlace fallbackDefaultPlace();

// The three cache keys: texts that are equal exactly when the layers they guard would come out
// the same. Each is the settings text, a line break and the JSON of the values it guards (the
// annual key: the natal key and the year), so the long settings text is never escaped.
// The settings map without the eleven display keys, as JSON text.
QString analysisSettingsText(const AppSettings& settings);
QString natalKeyOf(const ChartRecord& record, const QString& settingsText);
QString transitKeyOf(
    const ChartRecord& record, const QString& settingsText, const TransitMoment& transit, const DefaultPlace& place);
QString annualKeyOf(const QString& natalKey, int annualYear);

// Completed years from `from` to `to` counted by calendar anniversary of the UTC fields
// (negative when `to` comes first, counted the same way backwards). A birth on 29 February
// completes its year on 1 March of a common year.
int completedYearsBetween(Moment from, Moment to);

struct ChartAnalysisCacheEntry {
    QString natalKey;
    QString annualKey;
    QString transitKey;
    QString rotateOn;
    std::shared_ptr<const ChartAnalysis> analysis;
};

struct VimshottariCacheEntry {
    Moment birthLocal;
    double yearDays = 0;
    double moonLongitude = 0;
    VimshottariPeriods periods; // its levels serve any analysis that asks no more
};

// The analysis caches of every record, each entry going with its record, and the analyses that
// the chart dialog computed ahead (given out once).
class ChartAnalysisCaches {
public:
    WeakChartCache<ChartAnalysisCacheEntry>& analyses() { return m_analyses; }
    WeakChartCache<VimshottariCacheEntry>& vimshottari() { return m_vimshottari; }

    void keepPreparedAnalysis(
        const std::shared_ptr<const ChartRecord>& record, std::shared_ptr<const ChartAnalysis> analysis);
    // The prepared analysis of the record, or none; forgets it.
    std::shared_ptr<const ChartAnalysis> takePreparedAnalysis(const std::shared_ptr<const ChartRecord>& record);

private:
    WeakChartCache<ChartAnalysisCacheEntry> m_analyses;
    WeakChartCache<VimshottariCacheEntry> m_vimshottari;
    WeakChartCache<std::shared_ptr<const ChartAnalysis>> m_prepared;
};

// The caches of the application.
ChartAnalysisCaches& chartAnalysisCaches();

// Computes the analysis of a record, reusing what the record's cache entry still holds; the record
// is only read. The transit moment and the annual year it chose when the record's view state had
// none come back in the analysis (`keepChosenViewState`). The cache entry changes only on success.
// Failures reach the caller: ArgumentError "Jamakol requires an Arudam number from 1 to 108"
// before anything is computed, then the errors of `chartBirthOf` and the errors of the layers. A
// polar day or night is no failure: the day details go without their sunrise values, and the
// shadbala (but for what of it needs no sunrise), the day's parts and the annual year lord and
// sahams that need them are none.
std::shared_ptr<const ChartAnalysis> computeChartAnalysis(const std::shared_ptr<const ChartRecord>& record,
    const AppSettings& settings, const AnalysisEnvironment& environment,
    ChartAnalysisCaches& caches = chartAnalysisCaches());

// Keeps what an analysis chose in the view state it was computed from, so that later analyses of
// the record stay at the same moment and year: the transit moment and its offsets when the view
// had none, the annual year when it was -1 and the year is not before birth. Called only after a
// computation succeeded, so a failure stores nothing.
void keepChosenViewState(ChartViewState& view, const ChartAnalysis& analysis);

// What the kala bala lords of a chart's moment are found from: its civil date for the year and
// month lords, the sunrise at or before it (which begins its vedic day) for the weekday and hora.
TimeLordInput timeLordInputOf(const ChartDayDetails& details);

// What the Sthira starting rule (Brahma) reads of the natal layer: its planets (kept by the span),
// the middles of the first and seventh houses, the karakas, the sign strengths and flags of the
// natal values and the planets' dignity-position strengths.
SthiraStartInput sthiraStartInputOf(const std::vector<ChartPoint>& natalPoints,
    const std::vector<HouseCusp>& natalCusps, const NatalDerivedValues& values);

// What the shadbala and bhava bala of the natal chart are computed from: the natal planets and
// houses (KP cusps, bhava middles as the kendra points), the birth day's solar events, time lords
// and mean planets. A birth day without sunrise or sunset gives an input whose solar day is
// unknown, with the year and month lords alone.
ChartStrengthInput chartStrengthInputOf(const ChartAnalysis& analysis, const AppSettings& settings);

} // namespace kelvora
