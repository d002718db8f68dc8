/*
 * Computes one chart's analysis layer by layer, reusing lists of the record's previous analysis
 * while text keys built from their inputs stay equal. computeChartAnalysis drives an AnalysisSteps
 * object, whose constructor parses the birth, fixes the transit moment and compares the natal and
 * transit keys. The steps then fill a single mutable ChartAnalysis, and later steps read lists
 * that earlier ones stored, so their order matters. The analysis enters its cache as a const
 * object in the last step, so an exception on the way leaves the record's earlier entry in place.
 * The free functions at the end gather the inputs for the dasa and strength calculations from
 * natal data.
 */
#include "analysis/chart_analysis.h"

#include <cmath>
#include <span>

#include "analysis/chart_positions.h"
#include "analysis/natal_periods.h"
#include "analysis/solar_return.h"
#include "charts/chart_moment.h"
#include "charts/ephemeris.h"
#include "charts/mean_planets.h"
#include "charts/rising_point.h"
#include "charts/sidereal_mode.h"
#include "charts/time_zone.h"
#include "common/errors.h"
#include "dasa/moon_dasas.h"
#include "dasa/patyayini_dasa.h"
#include "dasa/sign_dasas.h"
#include "vedic/aspect_strength.h"
#include "vedic/sahams.h"
#include "vedic/sign_strengths.h"
#include "vedic/time_lord_points.h"

namespace kelvora {

namespace {

using std::chrono::duration_cast;
using std::chrono::floor;
using std::chrono::seconds;

// Moves the value into shared const storage, after which no holder can change it through this
// pointer. Pass named lists with std::move, otherwise the whole vector is copied.
template <typename T> std::shared_ptr<const T> share(T value)
{
    return std::make_shared<const T>(std::move(value));
}

// Tests membership by address, not by value: an equal copy of an element is not found. The range
// is half-open, so the address just past the last element is outside it.
template <typename T> bool holds(const std::shared_ptr<const std::vector<T>>& list, const T& element)
{
    if (!list || list->empty()) {
        return false;
    }
    const T* first = list->data();
    return &element >= first && &element < first + list->size();
}

// Sign index 0 to 11 from a longitude in degrees: 95.0 / 30 is 3.17, floored to 3. The remainder
// folds 360.0 back to 0. The longitude must not be negative, since -10 would give -1, which is no
// index.
int signOf(double longitude)
{
    return static_cast<int>(std::floor(longitude / 30.0)) % 12;
}

// Floors instead of truncating, so a moment before the clock's epoch gets the day it lies in and
// not the following one.
std::chrono::year_month_day dateOf(Moment local)
{
    return std::chrono::year_month_day {floor<std::chrono::days>(local)};
}

// Relies on the points standing in body order with the seven planets first. The list must hold at
// least seven, as the indexing is unchecked.
PlanetLongitudes planetLongitudes(const std::vector<ChartPoint>& points)
{
    PlanetLongitudes longitudes {};
    for (int planet = 0; planet < 7; ++planet) {
        longitudes[planet] = points[planet].longitude;
    }
    return longitudes;
}

NatalDerivedValues natalDerivedValues(const std::vector<ChartPoint>& points, const std::vector<HouseCusp>& cusps,
    const ChartDayDetails& details, const ChartBirth& birth, const AppSettings& settings)
{
    NatalDerivedValues values;
    AshtakavargaInput input;
    for (int planet = 0; planet < 7; ++planet) {
        input.planets[planet] = points[planet].longitude;
    }
    // The ashtakavarga takes the KP cusp of the first house, whereas the Chara and Sthira dasas
    // below prefer the bhava middle when there is one.
    input.ascendant = cusps[0].kpCusp;
    input.ashtakVargaType = settings.ashtakVargaType;
    const AshtakavargaResult grids = ashtakavargaGrids(input);
    // The grids come ascendant first; the analysis keeps Sun .. Saturn, then the ascendant.
    for (int row = 0; row < 8; ++row) {
        // Row 0 reads grid 1, row 6 reads grid 7, and row 7 goes back to grid 0, the ascendant.
        const int grid = row < 7 ? row + 1 : 0;
        values.ashtakavargaPrastara.push_back(grids.grids[grid]);
        values.binashtakVarga.push_back(SignPointsRow {grids.totals[grid]});
    }
    // The reductions form a chain: the second works on the result of the first, and the pindas on
    // the result of the second. Swapping the steps would feed them unreduced rows.
    values.trikonaReductions = trikonaReduction(values.binashtakVarga);
    values.ekadhipatiyaReductions = ekadhipatiyaReduction(values.trikonaReductions, points);
    Pindas pindas = computePindas(values.ekadhipatiyaReductions, points, settings);
    values.rashiPinda = std::move(pindas.rashiPinda);
    values.grahaPinda = std::move(pindas.grahaPinda);
    values.charaKarakas = charaKarakas(points, settings.karakas);
    // Without a sunrise the day has no parts to divide, and the list stays empty. The two offsets
    // are passed as one sum, the full distance of the local clock from UTC.
    if (details.sunriseDay) {
        values.planetDayParts
            = computePlanetDayParts(*details.sunriseDay, birth.zoneOffset + birth.dstOffset, birth.place, settings);
    }
    values.shadowPoints = computeShadowPoints(points[body::sun].longitude);
    // Needs the karakas assigned a few lines above.
    values.signStrengths = signStrengths(points, values.charaKarakas);
    values.signFlags = signOccupancyFlags(points);
    return values;
}

// A setting may stand in this list only if no computed value depends on it. Once its key is
// erased, changing it leaves the cache keys equal, and the old layers are taken over as they are.
Json settingsMapWithoutDisplayKeys(const AppSettings& settings)
{
    static const char* const displayKeys[]
        = {"chartType", "showMilliSeconds", "language", "monthFirstDate", "showDateTimePickers", "documentFontFamily",
            "minimumFontSize", "maximumFontSize", "allowDifferentFontSizes", "printHeader", "printFooter"};
    Json map = settingsToJson(settings);
    for (const char* key : displayKeys) {
        map.erase(key);
    }
    return map;
}

QString jsonText(const Json& value)
{
    return QString::fromStdString(value.dump());
}

// An absent text becomes JSON null and an empty one an empty string, so the two give different
// keys.
Json optionalText(const std::optional<QString>& text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

// The returned reference points into the shared list and is valid while some owner, normally the
// analysis, still holds that list.
template <class List> const auto& presentList(const List& list, const char* name)
{
    if (!list) {
        throw StateError(QStringLiteral("The chart has no %1").arg(QLatin1String(name)));
    }
    return *list;
}

} // namespace

std::optional<LayerLink> ChartAnalysis::linkOf(const ChartPoint& point) const
{
    // The table holds pointers to the list members, so no reference count is touched. A layer
    // whose list is absent simply matches nothing. Analyses that share a list both find its
    // elements, and the link names the analysis that was asked.
    const std::pair<const PointList*, ChartLayer> lists[]
        = {{&natalPoints, ChartLayer::natal}, {&transitPoints, ChartLayer::transit},
            {&progressionPoints, ChartLayer::progression}, {&annualPoints, ChartLayer::annual}};
    for (const auto& [list, layer] : lists) {
        if (holds(*list, point)) {
            return LayerLink {this, layer};
        }
    }
    return std::nullopt;
}

std::optional<LayerLink> ChartAnalysis::linkOf(const HouseCusp& cusp) const
{
    // Five lists here against four for the points, because the rotated layer has cusps of its own.
    const std::pair<const CuspList*, ChartLayer> lists[] = {{&natalCusps, ChartLayer::natal},
        {&transitCusps, ChartLayer::transit}, {&progressionCusps, ChartLayer::progression},
        {&rotatedCusps, ChartLayer::rotated}, {&annualCusps, ChartLayer::annual}};
    for (const auto& [list, layer] : lists) {
        if (holds(*list, cusp)) {
            return LayerLink {this, layer};
        }
    }
    return std::nullopt;
}

// Natal and rotated leave the switch and share the return after it. With no default label, a
// compiler that checks switches over enums can point out a newly added layer.
const std::vector<ChartPoint>& ChartAnalysis::pointsOf(ChartLayer layer) const
{
    switch (layer) {
    case ChartLayer::transit:
        return presentList(transitPoints, "transit points");
    case ChartLayer::progression:
        return presentList(progressionPoints, "progression points");
    case ChartLayer::annual:
        return presentList(annualPoints, "annual points");
    case ChartLayer::natal:
    case ChartLayer::rotated:
        break;
    }
    return presentList(natalPoints, "natal points");
}

const std::vector<HouseCusp>& ChartAnalysis::cuspsOf(ChartLayer layer) const
{
    switch (layer) {
    case ChartLayer::transit:
        return presentList(transitCusps, "transit cusps");
    case ChartLayer::progression:
        return presentList(progressionCusps, "progression cusps");
    case ChartLayer::annual:
        return presentList(annualCusps, "annual cusps");
    case ChartLayer::rotated:
        return presentList(rotatedCusps, "rotated cusps");
    case ChartLayer::natal:
        break;
    }
    return presentList(natalCusps, "natal cusps");
}

DefaultPlace fallbackDefaultPlace()
{
    return DefaultPlace {133210, 13.08784, 80.27847, QStringLiteral("Asia/Kolkata")};
}

QString analysisSettingsText(const AppSettings& settings)
{
    // The text of the last settings seen, with their display fields at the defaults: a change of
    // a display field alone finds it again without encoding anything.
    AppSettings calculation = settings;
    const AppSettings defaults = newSettings();
    calculation.chartType = defaults.chartType;
    calculation.showMilliSeconds = defaults.showMilliSeconds;
    calculation.language = defaults.language;
    calculation.monthFirstDate = defaults.monthFirstDate;
    calculation.showDateTimePickers = defaults.showDateTimePickers;
    calculation.documentFontFamily = defaults.documentFontFamily;
    calculation.minimumFontSize = defaults.minimumFontSize;
    calculation.maximumFontSize = defaults.maximumFontSize;
    calculation.allowDifferentFontSizes = defaults.allowDifferentFontSizes;
    calculation.printHeader = defaults.printHeader;
    calculation.printFooter = defaults.printFooter;
    // One remembered entry per thread, so no lock is needed. Calls that alternate between two
    // different calculation settings on one thread encode the text again at each change.
    thread_local std::optional<std::pair<AppSettings, QString>> last;
    if (!last || !(last->first == calculation)) {
        last.emplace(calculation, jsonText(settingsMapWithoutDisplayKeys(calculation)));
    }
    return last->second;
}

// Dates, offsets and coordinates enter as the record's raw texts, so two spellings of the same
// value give different keys and cost a recomputation, not a wrong reuse. The JSON array keeps the
// field borders: "ab", "c" and "a", "bc" stay distinct.
QString natalKeyOf(const ChartRecord& record, const QString& settingsText)
{
    return settingsText + u'\n'
        + jsonText(Json::array({record.date.toStdString(), record.time.toStdString(), record.timeZone.toStdString(),
            record.dstOffset.toStdString(), record.latitude.toStdString(), record.longitude.toStdString(),
            record.cityId, record.name.toStdString(), record.sex.toStdString(),
            chartKindName(record.chartType).toStdString(), optionalText(record.number)}));
}

// Name and sex take part because the transit day details are computed with the record at hand.
// When the record stores no transit date, the present moment goes into the key, so a later run
// normally misses until keepChosenViewState has fixed the moment in the view.
QString transitKeyOf(
    const ChartRecord& record, const QString& settingsText, const TransitMoment& transit, const DefaultPlace& place)
{
    return jsonText(Json::array({settingsText.toStdString(), isoUtcText(transit.universal()).toStdString(),
        isoUtcText(transit.wall).toStdString(), duration_cast<Microseconds>(transit.standard).count(),
        duration_cast<Microseconds>(transit.daylight).count(), place.cityId, place.latitude, place.longitude,
        record.name.toStdString(), record.sex.toStdString()}));
}

// Containing the natal key, it changes whenever that does: a new birth time or calculation setting
// drops the annual layer along with the natal one.
QString annualKeyOf(const QString& natalKey, int annualYear)
{
    return natalKey + u'\n' + QString::number(annualYear);
}

// Takes the difference of the calendar years and subtracts one if the anniversary is still ahead.
// From 15 June 2000 to 14 June 2024 the years differ by 24, but (6, 14) sorts before (6, 15), so
// the result is 23; with the ends swapped it is -23. Equal moments give 0.
int completedYearsBetween(Moment from, Moment to)
{
    if (to < from) {
        return -completedYearsBetween(to, from);
    }
    const LocalDateTime a = localDateTime(from, 0);
    const LocalDateTime b = localDateTime(to, 0);
    int years = static_cast<int>(b.date.year()) - static_cast<int>(a.date.year());
    // Month first and microsecond last, so the tuple comparison orders two moments within a year,
    // whatever their years are.
    const auto key = [](const LocalDateTime& t) {
        return std::make_tuple(static_cast<unsigned>(t.date.month()), static_cast<unsigned>(t.date.day()), t.hour,
            t.minute, t.second, t.microsecond);
    };
    if (key(b) < key(a)) {
        --years;
    }
    return years;
}

void ChartAnalysisCaches::keepPreparedAnalysis(
    const std::shared_ptr<const ChartRecord>& record, std::shared_ptr<const ChartAnalysis> analysis)
{
    m_prepared.insert(record, std::move(analysis));
}

std::shared_ptr<const ChartAnalysis> ChartAnalysisCaches::takePreparedAnalysis(
    const std::shared_ptr<const ChartRecord>& record)
{
    const auto* found = m_prepared.find(record);
    // A record whose analysis was already taken still has an entry, holding a null pointer, so
    // both the entry and its content are tested.
    if (found == nullptr || !*found) {
        return nullptr;
    }
    // Copied before the insert below, because found points into the cache and the insert
    // overwrites the entry it refers to.
    auto analysis = *found;
    m_prepared.insert(record, nullptr);
    return analysis;
}

ChartAnalysisCaches& chartAnalysisCaches()
{
    static ChartAnalysisCaches caches;
    return caches;
}

ChartBirth chartBirthOf(const ChartRecord& record)
{
    const Moment clock = chartClockReading(record);
    ChartBirth birth;
    birth.zoneOffset = parseUtcOffset(record.timeZone);
    birth.dstOffset = parseUtcOffset(record.dstOffset);
    // Local clock minus both offsets: a reading of 10:30 at +05:30 with one hour of daylight time
    // is 04:00 UTC. ChartBirth::local() adds the same two offsets back, so the pair must stay
    // symmetrical.
    birth.universal = clock - birth.zoneOffset - birth.dstOffset;
    birth.place.latitude = coordinateOf(record.latitude);
    birth.place.longitude = coordinateOf(record.longitude);
    return birth;
}

// Drops fractions of a second, going to the earlier second even before the epoch: a wall time of
// 12:00:00.750 at +05:30 gives 06:30:00. The transit layer, the progression and the year count all
// start from this rounded moment.
Moment TransitMoment::universal() const
{
    return floor<seconds>(wall - daylight - standard);
}

void keepChosenViewState(ChartViewState& view, const ChartAnalysis& analysis)
{
    // The wall time and its two offsets are stored as a set, since the wall time has no fixed
    // instant without them. A view that already has a transit date keeps its offsets untouched,
    // even absent ones.
    if (!view.transitDate) {
        view.transitDate = analysis.transit.wall;
        view.timeZoneTransitSeconds = static_cast<int>(analysis.transit.standard.count());
        view.dstOffsetTransitSeconds = static_cast<int>(analysis.transit.daylight.count());
    }
    // A year before birth is not kept, so that the annual chart follows the transit moment once it
    // passes the birth.
    if (view.varshphalYear == -1 && analysis.annualYear >= 0) {
        view.varshphalYear = analysis.annualYear;
    }
}

namespace {

// The record's transit moment, or the present at the default place when it has none.
TransitMoment transitMomentOf(const ChartRecord& record, const AnalysisEnvironment& environment)
{
    const DefaultPlace& place = environment.defaultPlace;
    TransitMoment transit;
    if (record.view.transitDate) {
        transit.wall = *record.view.transitDate;
        // A stored wall time without offsets is read with zero for both, that is, as UTC.
        transit.standard = seconds(record.view.timeZoneTransitSeconds.value_or(0));
        transit.daylight = seconds(record.view.dstOffsetTransitSeconds.value_or(0));
    } else {
        // A single clock reading serves both offsets and the wall time; separate readings could
        // fall on either side of a daylight change. With 06:30 UTC, +05:30 and no daylight time
        // the wall time is 12:00.
        const Moment now = environment.now ? environment.now() : presentInstant();
        transit.standard = standardOffsetOfZone(place.zoneName, now);
        transit.daylight = daylightOffsetOfZone(place.zoneName, now);
        transit.wall = now + transit.standard + transit.daylight;
    }
    return transit;
}

// A kept layer may have been computed before the places database could answer: it takes the place
// text of now.
std::shared_ptr<const ChartDayDetails> withPlaceText(
    std::shared_ptr<const ChartDayDetails> details, const QString& text)
{
    // The details are copied only when the text differs, so an unchanged layer stays
    // pointer-equal. The copy is what gets the new text, and an older analysis that shares the
    // original keeps its own.
    if (details && details->placeText != text) {
        auto renamed = std::make_shared<ChartDayDetails>(*details);
        renamed->placeText = text;
        details = std::move(renamed);
    }
    return details;
}

// The year lord's candidates and the sahams of a solar return chart, by day or by night.
AnnualValues annualValuesOf(const HouseCusp& natalAscendant, const LayerPositions& annual, bool dayChart, int year)
{
    const AnnualChartInput yearLord
        = annualChartInputOf(natalAscendant, annual.cusps[0], annual.points, dayChart, year);

    SahamInput sahams;
    for (int house = 0; house < 12; ++house) {
        // A house without a bhava middle falls back on its KP cusp, so the twelve bhava points are
        // filled either way.
        sahams.bhavaPoints[house] = annual.cusps[house].bhavaMiddle.value_or(annual.cusps[house].kpCusp);
        sahams.kpCusps[house] = annual.cusps[house].kpCusp;
    }
    sahams.planets = planetLongitudes(annual.points);
    sahams.dayChart = dayChart;

    AnnualValues values;
    values.varsheshwaraCandidates = varsheshwaraCandidates(yearLord);
    const auto sahamValues = sahamLongitudes(sahams);
    // The target has 40 places, and the source must not be longer.
    std::copy(sahamValues.begin(), sahamValues.end(), values.annualSahams.begin());
    return values;
}

// One computation of a record's analysis, layer by layer, in this order: each layer is taken over
// from the record's cache entry while the keys it depends on hold, else computed.
class AnalysisSteps {
public:
    // The birth and the transit moment are read in the initialiser list, so a text that does not
    // parse throws before a cache is looked at.
    AnalysisSteps(const std::shared_ptr<const ChartRecord>& recordPointer, const AppSettings& settings,
        const AnalysisEnvironment& environment, ChartAnalysisCaches& caches)
        : m_recordPointer(recordPointer)
        , m_record(*recordPointer)
        , m_settings(settings)
        , m_environment(environment)
        , m_caches(caches)
        , m_birth(chartBirthOf(m_record))
        , m_transit(transitMomentOf(m_record, environment))
    {
        const QString settingsText = analysisSettingsText(settings);
        m_natalKey = natalKeyOf(m_record, settingsText);
        m_transitKey = transitKeyOf(m_record, settingsText, m_transit, environment.defaultPlace);
        // This pointer, and m_previous taken from it, refer into the cache entry. They hold until
        // that entry is replaced, which among the steps only keepInCache does.
        m_cached = caches.analyses().find(recordPointer);
        m_previous = m_cached != nullptr ? m_cached->analysis.get() : nullptr;
        // Either flag being true implies that m_cached and m_previous are set, which is why the
        // steps dereference them after testing the flag alone.
        m_natalKept = m_previous != nullptr && m_cached->natalKey == m_natalKey;
        m_transitKept = m_previous != nullptr && m_cached->transitKey == m_transitKey;

        m_analysis = std::make_shared<ChartAnalysis>();
        m_analysis->birth = m_birth;
        m_analysis->transit = m_transit;
        m_yearDays = dasaYearDaysOf(settings);
        m_birthPlaceText = placeTextOf(m_record.cityId);
    }

    void addNatalLayer()
    {
        if (m_natalKept) {
            m_analysis->natalPoints = m_previous->natalPoints;
            m_analysis->natalCusps = m_previous->natalCusps;
            m_analysis->natalDetails = withPlaceText(m_previous->natalDetails, m_birthPlaceText);
            return;
        }
        ensureMode();
        const Moment birthUt = m_birth.universal;
        LayerPositions natal = computeNatalPositions(m_record, birthUt, m_birth.place, m_settings);
        ChartDayDetails details = computeChartDayDetails(m_birth.local(), birthUt, m_birth.dstOffset,
            m_birth.zoneOffset, m_record, m_birth.place.latitude, m_birth.place.longitude, natal.cusps, natal.points,
            m_settings, m_birthPlaceText);
        // Moved from only now, because the day details above still read the points and cusps.
        m_analysis->natalPoints = share(std::move(natal.points));
        m_analysis->natalCusps = share(std::move(natal.cusps));
        m_analysis->natalDetails = share(std::move(details));
    }

    // At the default place.
    void addTransitLayer()
    {
        const DefaultPlace& place = m_environment.defaultPlace;
        // The place text is looked up again even for a kept layer: the key holds the city's id but
        // not its text.
        if (m_transitKept) {
            m_analysis->transitPoints = m_previous->transitPoints;
            m_analysis->transitCusps = m_previous->transitCusps;
            m_analysis->transitDetails = withPlaceText(m_previous->transitDetails, placeTextOf(place.cityId));
            return;
        }
        ensureMode();
        const Moment transitUt = m_transit.universal();
        LayerPositions transitLayer
            = computePlacePositions(julianDayOf(transitUt), place.latitude, place.longitude, m_settings);
        // The noon is left out here; the strength input, which requires one, is built from the
        // natal details.
        ChartDayDetails details = computeChartDayDetails(m_transit.wall, transitUt, m_transit.daylight,
            m_transit.standard, m_record, place.latitude, place.longitude, transitLayer.cusps, transitLayer.points,
            m_settings, placeTextOf(place.cityId), SolarNoon::skipped);
        m_analysis->transitPoints = share(std::move(transitLayer.points));
        m_analysis->transitCusps = share(std::move(transitLayer.cusps));
        m_analysis->transitDetails = share(std::move(details));
    }

    void addProgressionLayer()
    {
        // Progression reads the natal lists and the transit moment, so both keys must hold; a
        // change of either one recomputes it.
        if (m_natalKept && m_transitKept) {
            m_analysis->progressionPoints = m_previous->progressionPoints;
            m_analysis->progressionCusps = m_previous->progressionCusps;
            return;
        }
        // The sidereal mode is already set when control gets here: at least one of the natal and
        // transit layers was not kept, and computing it called ensureMode.
        const Moment birthUt = m_birth.universal;
        const Moment transitUt = m_transit.universal();
        m_analysis->progressionPoints = share(computeProgressedPoints(birthUt, transitUt, *m_analysis->natalPoints));
        m_analysis->progressionCusps = share(computeProgressedHouses(birthUt, transitUt, *m_analysis->natalCusps));
    }

    void addRotatedLayer()
    {
        // The rotation body is not part of the natal key and is compared on its own. A kept layer
        // may be absent, in which case it stays absent without another attempt.
        if (m_natalKept && m_cached->rotateOn == m_record.view.rotateOn) {
            m_analysis->rotatedCusps = m_previous->rotatedCusps;
            return;
        }
        ensureMode();
        try {
            m_analysis->rotatedCusps = share(computeRotatedHouses(m_record.view.rotateOn, *m_analysis->natalPoints,
                m_birth.place.latitude, *m_analysis->natalCusps, julianDayOf(m_birth.universal), m_settings));
        } catch (const PointDoesNotRiseError&) {
            // Above the polar circles the body rotated on may never rise: only the rotated layer
            // goes without, and its views show their placeholder.
        }
    }

    // The dasas that run from the Moon at birth.
    void addMoonDasas()
    {
        const Moment birthLocal = m_birth.local();
        const double moon = (*m_analysis->natalPoints)[body::moon].longitude;
        m_analysis->yoginiPeriods = share(yoginiDasaPeriods(birthLocal, moon, m_yearDays));
        m_analysis->ashtottariPeriods = share(ashtottariDasaPeriods(birthLocal, moon, m_yearDays));

        // The tree has a cache separate from the layers and is judged by its own inputs. Renaming
        // a record changes the natal key, yet the same Moon and birth moment still find the tree
        // here.
        const VimshottariCacheEntry* vimshottari = m_caches.vimshottari().find(m_recordPointer);
        // Exact comparison of the doubles is enough: the same inputs give the same bits, and any
        // difference merely rebuilds the tree. Five kept levels serve a request for three; three
        // kept levels do not serve five, and the deeper tree then replaces them.
        if (vimshottari != nullptr && vimshottari->moonLongitude == moon && vimshottari->birthLocal == birthLocal
            && vimshottari->yearDays == m_yearDays
            && vimshottari->periods->levels() >= m_environment.vimshottariLevels) {
            m_analysis->vimshottariPeriods = vimshottari->periods;
        } else {
            m_analysis->vimshottariPeriods
                = share(natalPeriodsOf(birthLocal, moon, m_settings, m_environment.vimshottariLevels));
            // Stored before the analysis is complete. If a later step throws, the entry remains
            // usable, since it carries the inputs it was computed from.
            m_caches.vimshottari().insert(
                m_recordPointer, VimshottariCacheEntry {birthLocal, m_yearDays, moon, m_analysis->vimshottariPeriods});
        }
    }

    // The natal chart's derived values and strengths.
    void addNatalValues()
    {
        // Absent strengths are taken over as absent, so a birth for which they failed is not tried
        // again while the natal key holds.
        if (m_natalKept) {
            m_analysis->natalValues = m_previous->natalValues;
            m_analysis->natalShadbala = m_previous->natalShadbala;
            m_analysis->natalShadbalaWhereKnown = m_previous->natalShadbalaWhereKnown;
            return;
        }
        ensureMode();
        m_analysis->natalValues = share(natalDerivedValues(
            *m_analysis->natalPoints, *m_analysis->natalCusps, *m_analysis->natalDetails, m_birth, m_settings));
        try {
            // Passes the half-built analysis: the natal points, cusps and details it reads were
            // stored by addNatalLayer.
            const ChartStrengthInput strengths = chartStrengthInputOf(*m_analysis, m_settings);
            if (strengths.solarDayKnown) {
                m_analysis->natalShadbala = share(shadbalaOfChart(strengths));
            } else {
                // Polar day or night: the strengths that need the day's sunrise go without.
                m_analysis->natalShadbalaWhereKnown = share(shadbalaWhereKnown(strengths));
            }
        } catch (const StateError&) {
            // Only the strength views go without; the rest of the chart stands.
        }
    }

    void addJaiminiDasas()
    {
        const std::vector<ChartPoint>& natalPoints = *m_analysis->natalPoints;
        const std::vector<HouseCusp>& natalCusps = *m_analysis->natalCusps;
        const Moment birthLocal = m_birth.local();
        // For the dasa start the bhava middle decides the rising sign, and the KP cusp does so
        // where there is none. The two can lie in different signs.
        const int ascendantSign = signOf(natalCusps[0].bhavaMiddle.value_or(natalCusps[0].kpCusp));
        m_analysis->jaiminiCharaPeriods = share(charaDasaPeriods(ascendantSign, natalPoints, birthLocal, m_yearDays));
        // Yields an index into the natal points, and the dasa starts from the sign that body
        // occupies: at 200.0 degrees this is sign 6. The rule reads karakas and sign strengths, so
        // addNatalValues has to run first.
        const int sthiraPlanet
            = sthiraStartPlanet(sthiraStartInputOf(natalPoints, natalCusps, *m_analysis->natalValues));
        m_analysis->jaiminiSthiraPeriods
            = share(sthiraDasaPeriods(signOf(natalPoints[sthiraPlanet].longitude), birthLocal, m_yearDays));
    }

    // The annual layer of the chosen year, or when none was chosen of the years completed at the
    // transit moment, with the dasas of that year.
    void addAnnualLayer()
    {
        m_analysis->annualYear = m_record.view.varshphalYear == -1
            ? completedYearsBetween(m_birth.universal, m_transit.universal())
            : m_record.view.varshphalYear;
        // The transit moment is not in this key. Moving it within the same completed year finds
        // the annual layer kept, while crossing an anniversary selects another year, unless the
        // view has fixed one.
        m_annualKey = annualKeyOf(m_natalKey, m_analysis->annualYear);

        if (m_analysis->annualYear < 0) {
            // A year before birth has no solar return: a chart dated after the transit moment (an
            // electional one) goes without its annual layer, and the views of that layer show their
            // placeholder.
        } else if (m_previous != nullptr && m_cached->annualKey == m_annualKey) {
            m_analysis->annualPoints = m_previous->annualPoints;
            m_analysis->annualCusps = m_previous->annualCusps;
            m_analysis->annualDetails = withPlaceText(m_previous->annualDetails, m_birthPlaceText);
            m_analysis->annualValues = m_previous->annualValues;
            m_analysis->muddhaPeriods = m_previous->muddhaPeriods;
        } else {
            computeAnnualLayer();
        }

        // Runs for a kept layer as well as a new one. Points, cusps and details of the year are
        // set together, so testing the points covers all three.
        if (m_analysis->annualPoints) {
            const PlanetLongitudes annualPlanets = planetLongitudes(*m_analysis->annualPoints);
            m_analysis->patyayiniPeriods = share(patyayiniDasaPeriods(annualPlanets,
                m_analysis->annualDetails->localMoment, (*m_analysis->annualCusps)[0].kpCusp, m_yearDays));
        }
    }

    // The analysis, kept in the record's cache entry.
    std::shared_ptr<const ChartAnalysis> keepInCache()
    {
        // Leaves m_analysis empty, so no step may follow.
        std::shared_ptr<const ChartAnalysis> result = std::move(m_analysis);
        // Replaces the entry that m_cached and m_previous refer to; neither may be read after
        // this.
        m_caches.analyses().insert(m_recordPointer,
            ChartAnalysisCacheEntry {m_natalKey, m_annualKey, m_transitKey, m_record.view.rotateOn, result});
        return result;
    }

private:
    // The library's sidereal mode is set once, and only when a layer has to be computed.
    void ensureMode()
    {
        // The guard sits in a member until the steps object is destroyed, so one call covers the
        // later layers of the run. A run that takes over every layer leaves it unset.
        if (!m_mode) {
            m_mode.emplace(siderealModeOf(m_settings));
        }
    }

    QString placeTextOf(qint64 cityId) const
    {
        // Calling an empty std::function throws, hence the test before the lookup.
        const std::optional<Place> found = m_environment.placeById ? m_environment.placeById(cityId) : std::nullopt;
        return found ? placeOneLineText(*found) : QString();
    }

    // The solar return of the year at the birth place.
    void computeAnnualLayer()
    {
        ensureMode();
        const int year = m_analysis->annualYear;
        const Moment returnLocal
            = findSolarReturn(m_birth.local(), year, m_birth.zoneOffset + m_birth.dstOffset, m_settings);
        // The return is a clock time in the birth's offsets, whatever daylight rule holds at the
        // place in the return year. At +05:30 without daylight time, 14:00 becomes 08:30 UTC.
        const Moment returnUt = returnLocal - m_birth.dstOffset - m_birth.zoneOffset;
        const GeoPosition& at = m_birth.place;
        LayerPositions annual = computePlacePositions(julianDayOf(returnUt), at.latitude, at.longitude, m_settings);
        ChartDayDetails details = computeChartDayDetails(returnLocal, returnUt, m_birth.dstOffset, m_birth.zoneOffset,
            m_record, at.latitude, at.longitude, annual.cusps, annual.points, m_settings, m_birthPlaceText,
            SolarNoon::skipped);

        // A solar return without sunrise or sunset (polar day or night) has no day or night chart to
        // choose the year lord and the sahams by: those go without, the rest of the year stands.
        if (details.sunriseDay) {
            // Day or night is that of the return moment, not of the birth, while the ascendant
            // passed in is the natal one.
            m_analysis->annualValues
                = share(annualValuesOf((*m_analysis->natalCusps)[0], annual, details.sunriseDay->isDayBirth, year));
        }
        m_analysis->muddhaPeriods
            = share(muddhaDasaPeriods(year, returnLocal, annual.points[body::moon].longitude, m_settings));
        // The year values, the day details and the Muddha periods have read the lists by now, so
        // they can be moved from.
        m_analysis->annualPoints = share(std::move(annual.points));
        m_analysis->annualCusps = share(std::move(annual.cusps));
        m_analysis->annualDetails = share(std::move(details));
    }

    // These references do not extend any lifetime: the record pointer, settings, environment and
    // caches must outlive the steps object, as the arguments of computeChartAnalysis do.
    const std::shared_ptr<const ChartRecord>& m_recordPointer;
    const ChartRecord& m_record;
    const AppSettings& m_settings;
    const AnalysisEnvironment& m_environment;
    ChartAnalysisCaches& m_caches;
    // Members are initialised in the order of declaration, so these two must stay below m_record,
    // which both are built from.
    const ChartBirth m_birth;
    const TransitMoment m_transit;
    std::optional<SiderealModeGuard> m_mode;
    QString m_natalKey;
    QString m_transitKey;
    QString m_annualKey;
    const ChartAnalysisCacheEntry* m_cached = nullptr;
    const ChartAnalysis* m_previous = nullptr;
    bool m_natalKept = false;
    bool m_transitKept = false;
    std::shared_ptr<ChartAnalysis> m_analysis;
    double m_yearDays = 0;
    QString m_birthPlaceText;
};

} // namespace

std::shared_ptr<const ChartAnalysis> computeChartAnalysis(const std::shared_ptr<const ChartRecord>& recordPointer,
    const AppSettings& settings, const AnalysisEnvironment& environment, ChartAnalysisCaches& caches)
{
    checkArudamNumber(*recordPointer); // a jamakol chart without its Arudam number fails before anything else
    AnalysisSteps steps(recordPointer, settings, environment, caches);
    // The order follows the data: progression, rotation and the Moon dasas read natal lists, the
    // natal values read the natal details, the Jaimini dasas read the natal values, and the annual
    // layer reads the first natal cusp. A step placed ahead of its source would dereference a null
    // pointer.
    steps.addNatalLayer();
    steps.addTransitLayer();
    steps.addProgressionLayer();
    steps.addRotatedLayer();
    steps.addMoonDasas();
    steps.addNatalValues();
    steps.addJaiminiDasas();
    steps.addAnnualLayer();
    return steps.keepInCache();
}

SthiraStartInput sthiraStartInputOf(const std::vector<ChartPoint>& natalPoints,
    const std::vector<HouseCusp>& natalCusps, const NatalDerivedValues& values)
{
    // Index 6 is the seventh house, so seven cusps are the least this needs.
    if (natalCusps.size() < 7) {
        throw StateError(QStringLiteral("The chart has no houses"));
    }
    SthiraStartInput sthira;
    // A view of the caller's vector, not a copy: that vector must live as long as the returned
    // input is in use.
    sthira.planets = natalPoints;
    sthira.risingLongitude = natalCusps[0].bhavaMiddle.value_or(natalCusps[0].kpCusp);
    sthira.descendingLongitude = natalCusps[6].bhavaMiddle.value_or(natalCusps[6].kpCusp);
    sthira.karakas = values.charaKarakas;
    sthira.signStrengths = values.signStrengths;
    sthira.occupancyFlags = values.signFlags;
    sthira.planetStrengths = dignityPositionStrengths(natalPoints, values.charaKarakas);
    return sthira;
}

// The two dates can differ. For a birth at 03:00 on the 10th the last sunrise was on the 9th, so
// the civil date is the 10th while the weekday and the sunrise date belong to the 9th.
TimeLordInput timeLordInputOf(const ChartDayDetails& details)
{
    const SunriseDayDetails& sunrise = details.sunrise();
    return TimeLordInput {dateOf(details.localMoment), weekdayOfLocal(sunrise.localSunrise), sunrise.ghatisSinceSunrise,
        dateOf(sunrise.localSunrise)};
}

ChartStrengthInput chartStrengthInputOf(const ChartAnalysis& analysis, const AppSettings& settings)
{
    const std::vector<ChartPoint>& points = *analysis.natalPoints;
    const std::vector<HouseCusp>& cusps = *analysis.natalCusps;
    const ChartDayDetails& details = *analysis.natalDetails;
    ChartStrengthInput input;
    input.planetLongitudes = planetLongitudes(points);
    // Two sets of house points go in: the KP cusps as they are, and the bhava middles, with the KP
    // cusp standing in where a house has none.
    std::array<double, 12> kendras {};
    for (int house = 0; house < 12; ++house) {
        input.cuspLongitudes[house] = cusps[house].kpCusp;
        kendras[house] = cusps[house].bhavaMiddle.value_or(cusps[house].kpCusp);
    }
    input.kendraLongitudes = kendras;
    input.ayanamsa = details.ayanamsaValue;
    // Local wall times throughout: only their differences are read.
    input.birth = details.localMoment;
    if (details.sunriseDay) {
        const SunriseDayDetails& sunrise = *details.sunriseDay;
        input.sunrise = sunrise.localSunrise;
        // The error ends the strengths alone when the analysis is being computed, since
        // addNatalValues catches StateError.
        if (!details.localNoon) {
            throw StateError(QStringLiteral("The chart has no local noon"));
        }
        input.solarNoon = *details.localNoon;
        input.sunset = sunrise.localSunset;
        input.nextSunrise = sunrise.nextLocalSunrise;
        input.timeLords = kalaBalaLordPoints(timeLordInputOf(details));
    } else {
        input.solarDayKnown = false;
        // The year and month lords count to the civil date; the weekday and hora lords, which
        // run from the sunrise, stay unset.
        input.timeLords = kalaBalaLordPoints(TimeLordInput {dateOf(details.localMoment), 0, 0.0});
        // The weekday 0 and the 0.0 ghatis passed above merely fill their fields. Clearing both
        // results keeps a planet from being credited for a weekday or hora that was not
        // determined.
        input.timeLords.weekdayLordPoints = {};
        input.timeLords.horaLordPoints = {};
    }
    // The moment is universal but the year is that of the local date. For 02:00 on 1 January 2000
    // at +05:30 the moment lies in 1999 by UTC, and the year passed is 2000.
    input.meanPlanets = meanPlanets(details.utMoment, static_cast<int>(dateOf(details.localMoment).year()));
    input.settings = strengthSettingsOf(settings);
    return input;
}

} // namespace kelvora
