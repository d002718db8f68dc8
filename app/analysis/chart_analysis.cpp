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

template <typename T> std::shared_ptr<const T> share(T value)
{
    return std::make_shared<const T>(std::move(value));
}

template <typename T> bool holds(const std::shared_ptr<const std::vector<T>>& list, const T& element)
{
    if (!list || list->empty()) {
        return false;
    }
    const T* first = list->data();
    return &element >= first && &element < first + list->size();
}

int signOf(double longitude)
{
    return static_cast<int>(std::floor(longitude / 30.0)) % 12;
}

std::chrono::year_month_day dateOf(Moment local)
{
    return std::chrono::year_month_day {floor<std::chrono::days>(local)};
}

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
    input.ascendant = cusps[0].kpCusp;
    input.ashtakVargaType = settings.ashtakVargaType;
    const AshtakavargaResult grids = ashtakavargaGrids(input);
    // The grids come ascendant first; the analysis keeps Sun .. Saturn, then the ascendant.
    for (int row = 0; row < 8; ++row) {
        const int grid = row < 7 ? row + 1 : 0;
        values.ashtakavargaPrastara.push_back(grids.grids[grid]);
        values.binashtakVarga.push_back(SignPointsRow {grids.totals[grid]});
    }
    values.trikonaReductions = trikonaReduction(values.binashtakVarga);
    values.ekadhipatiyaReductions = ekadhipatiyaReduction(values.trikonaReductions, points);
    Pindas pindas = computePindas(values.ekadhipatiyaReductions, points, settings);
    values.rashiPinda = std::move(pindas.rashiPinda);
    values.grahaPinda = std::move(pindas.grahaPinda);
    values.charaKarakas = charaKarakas(points, settings.karakas);
    if (details.sunriseDay) {
        values.planetDayParts
            = computePlanetDayParts(*details.sunriseDay, birth.zoneOffset + birth.dstOffset, birth.place, settings);
    }
    values.shadowPoints = computeShadowPoints(points[body::sun].longitude);
    values.signStrengths = signStrengths(points, values.charaKarakas);
    values.signFlags = signOccupancyFlags(points);
    return values;
}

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

Json optionalText(const std::optional<QString>& text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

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
    thread_local std::optional<std::pair<AppSettings, QString>> last;
    if (!last || !(last->first == calculation)) {
        last.emplace(calculation, jsonText(settingsMapWithoutDisplayKeys(calculation)));
    }
    return last->second;
}

QString natalKeyOf(const ChartRecord& record, const QString& settingsText)
{
    return settingsText + u'\n'
        + jsonText(Json::array({record.date.toStdString(), record.time.toStdString(), record.timeZone.toStdString(),
            record.dstOffset.toStdString(), record.latitude.toStdString(), record.longitude.toStdString(),
            record.cityId, record.name.toStdString(), record.sex.toStdString(),
            chartKindName(record.chartType).toStdString(), optionalText(record.number)}));
}

QString transitKeyOf(
    const ChartRecord& record, const QString& settingsText, const TransitMoment& transit, const DefaultPlace& place)
{
    return jsonText(Json::array({settingsText.toStdString(), isoUtcText(transit.universal()).toStdString(),
        isoUtcText(transit.wall).toStdString(), duration_cast<Microseconds>(transit.standard).count(),
        duration_cast<Microseconds>(transit.daylight).count(), place.cityId, place.latitude, place.longitude,
        record.name.toStdString(), record.sex.toStdString()}));
}

QString annualKeyOf(const QString& natalKey, int annualYear)
{
    return natalKey + u'\n' + QString::number(annualYear);
}

int completedYearsBetween(Moment from, Moment to)
{
    if (to < from) {
        return -completedYearsBetween(to, from);
    }
    const LocalDateTime a = localDateTime(from, 0);
    const LocalDateTime b = localDateTime(to, 0);
    int years = static_cast<int>(b.date.year()) - static_cast<int>(a.date.year());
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
    if (found == nullptr || !*found) {
        return nullptr;
    }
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
    birth.universal = clock - birth.zoneOffset - birth.dstOffset;
    birth.place.latitude = coordinateOf(record.latitude);
    birth.place.longitude = coordinateOf(record.longitude);
    return birth;
}

Moment TransitMoment::universal() const
{
    return floor<seconds>(wall - daylight - standard);
}

void keepChosenViewState(ChartViewState& view, const ChartAnalysis& analysis)
{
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

std::shared_ptr<const ChartAnalysis> computeChartAnalysis(const std::shared_ptr<const ChartRecord>& recordPointer,
    const AppSettings& settings, const AnalysisEnvironment& environment, ChartAnalysisCaches& caches)
{
    const ChartRecord& record = *recordPointer;
    checkArudamNumber(record); // a jamakol chart without its Arudam number fails before anything else
    const ChartBirth birth = chartBirthOf(record);
    const Moment birthUt = birth.universal;
    const Moment birthLocal = birth.local();

    const DefaultPlace& place = environment.defaultPlace;
    TransitMoment transit;
    if (record.view.transitDate) {
        transit.wall = *record.view.transitDate;
        transit.standard = seconds(record.view.timeZoneTransitSeconds.value_or(0));
        transit.daylight = seconds(record.view.dstOffsetTransitSeconds.value_or(0));
    } else {
        const Moment now = environment.now ? environment.now() : presentInstant();
        transit.standard = standardOffsetOfZone(place.zoneName, now);
        transit.daylight = daylightOffsetOfZone(place.zoneName, now);
        transit.wall = now + transit.standard + transit.daylight;
    }
    const Microseconds transitStandard = transit.standard;
    const Microseconds transitDaylight = transit.daylight;
    const Moment transitWall = transit.wall;
    const Moment transitUt = transit.universal();

    // The library's sidereal mode is set once, and only when a layer has to be computed.
    std::optional<SiderealModeGuard> mode;
    const auto ensureMode = [&] {
        if (!mode) {
            mode.emplace(siderealModeOf(settings));
        }
    };

    const QString settingsText = analysisSettingsText(settings);
    const QString natalKey = natalKeyOf(record, settingsText);
    const QString transitKey = transitKeyOf(record, settingsText, transit, place);
    const ChartAnalysisCacheEntry* cached = caches.analyses().find(recordPointer);
    const ChartAnalysis* previous = cached != nullptr ? cached->analysis.get() : nullptr;
    const bool natalKept = previous != nullptr && cached->natalKey == natalKey;
    const bool transitKept = previous != nullptr && cached->transitKey == transitKey;

    auto analysis = std::make_shared<ChartAnalysis>();
    analysis->birth = birth;
    analysis->transit = transit;
    const double birthJulianDay = julianDayOf(birthUt);
    const double yearDays = dasaYearDaysOf(settings);

    const auto placeTextOf = [&environment](qint64 cityId) {
        const std::optional<Place> found = environment.placeById ? environment.placeById(cityId) : std::nullopt;
        return found ? placeOneLineText(*found) : QString();
    };
    const QString birthPlaceText = placeTextOf(record.cityId);
    // A kept layer may have been computed before the places database could answer: it takes the
    // place text of now.
    const auto withPlaceText = [](std::shared_ptr<const ChartDayDetails> details, const QString& text) {
        if (details && details->placeText != text) {
            auto renamed = std::make_shared<ChartDayDetails>(*details);
            renamed->placeText = text;
            details = std::move(renamed);
        }
        return details;
    };

    // Natal layer.
    if (natalKept) {
        analysis->natalPoints = previous->natalPoints;
        analysis->natalCusps = previous->natalCusps;
        analysis->natalDetails = withPlaceText(previous->natalDetails, birthPlaceText);
    } else {
        ensureMode();
        LayerPositions natal = computeNatalPositions(record, birthUt, birth.place, settings);
        ChartDayDetails details = computeChartDayDetails(birthLocal, birthUt, birth.dstOffset, birth.zoneOffset, record,
            birth.place.latitude, birth.place.longitude, natal.cusps, natal.points, settings, birthPlaceText);
        analysis->natalPoints = share(std::move(natal.points));
        analysis->natalCusps = share(std::move(natal.cusps));
        analysis->natalDetails = share(std::move(details));
    }
    const std::vector<ChartPoint>& natalPoints = *analysis->natalPoints;
    const std::vector<HouseCusp>& natalCusps = *analysis->natalCusps;

    // Transit layer at the default place.
    if (transitKept) {
        analysis->transitPoints = previous->transitPoints;
        analysis->transitCusps = previous->transitCusps;
        analysis->transitDetails = withPlaceText(previous->transitDetails, placeTextOf(place.cityId));
    } else {
        ensureMode();
        LayerPositions transitLayer
            = computePlacePositions(julianDayOf(transitUt), place.latitude, place.longitude, settings);
        ChartDayDetails details = computeChartDayDetails(transitWall, transitUt, transitDaylight, transitStandard,
            record, place.latitude, place.longitude, transitLayer.cusps, transitLayer.points, settings,
            placeTextOf(place.cityId), SolarNoon::skipped);
        analysis->transitPoints = share(std::move(transitLayer.points));
        analysis->transitCusps = share(std::move(transitLayer.cusps));
        analysis->transitDetails = share(std::move(details));
    }

    // Progression layer.
    if (natalKept && transitKept) {
        analysis->progressionPoints = previous->progressionPoints;
        analysis->progressionCusps = previous->progressionCusps;
    } else {
        analysis->progressionPoints = share(computeProgressedPoints(birthUt, transitUt, natalPoints));
        analysis->progressionCusps = share(computeProgressedHouses(birthUt, transitUt, natalCusps));
    }

    // Rotated layer.
    if (natalKept && cached->rotateOn == record.view.rotateOn) {
        analysis->rotatedCusps = previous->rotatedCusps;
    } else {
        ensureMode();
        try {
            analysis->rotatedCusps = share(computeRotatedHouses(
                record.view.rotateOn, natalPoints, birth.place.latitude, natalCusps, birthJulianDay, settings));
        } catch (const PointDoesNotRiseError&) {
            // Above the polar circles the body rotated on may never rise: only the rotated layer
            // goes without, and its views show their placeholder.
        }
    }

    const double moon = natalPoints[body::moon].longitude;
    analysis->yoginiPeriods = share(yoginiDasaPeriods(birthLocal, moon, yearDays));
    analysis->ashtottariPeriods = share(ashtottariDasaPeriods(birthLocal, moon, yearDays));

    const VimshottariCacheEntry* vimshottari = caches.vimshottari().find(recordPointer);
    if (vimshottari != nullptr && vimshottari->moonLongitude == moon && vimshottari->birthLocal == birthLocal
        && vimshottari->yearDays == yearDays) {
        analysis->vimshottariPeriods = vimshottari->periods;
    } else {
        analysis->vimshottariPeriods = share(natalPeriodsOf(birthLocal, moon, settings));
        caches.vimshottari().insert(
            recordPointer, VimshottariCacheEntry {birthLocal, yearDays, moon, analysis->vimshottariPeriods});
    }

    if (natalKept) {
        analysis->natalValues = previous->natalValues;
        analysis->natalShadbala = previous->natalShadbala;
        analysis->natalShadbalaWhereKnown = previous->natalShadbalaWhereKnown;
    } else {
        ensureMode();
        analysis->natalValues
            = share(natalDerivedValues(natalPoints, natalCusps, *analysis->natalDetails, birth, settings));
        try {
            const ChartStrengthInput strengths = chartStrengthInputOf(*analysis, settings);
            if (strengths.solarDayKnown) {
                analysis->natalShadbala = share(shadbalaOfChart(strengths));
            } else {
                // Polar day or night: the strengths that need the day's sunrise go without.
                analysis->natalShadbalaWhereKnown = share(shadbalaWhereKnown(strengths));
            }
        } catch (const StateError&) {
            // Only the strength views go without; the rest of the chart stands.
        }
    }
    const NatalDerivedValues& natalValues = *analysis->natalValues;

    const int ascendantSign = signOf(natalCusps[0].bhavaMiddle.value_or(natalCusps[0].kpCusp));
    analysis->jaiminiCharaPeriods = share(charaDasaPeriods(ascendantSign, natalPoints, birthLocal, yearDays));
    const int sthiraPlanet = sthiraStartPlanet(sthiraStartInputOf(natalPoints, natalCusps, natalValues));
    analysis->jaiminiSthiraPeriods
        = share(sthiraDasaPeriods(signOf(natalPoints[sthiraPlanet].longitude), birthLocal, yearDays));

    // The annual year: when none was chosen, the years completed at the transit moment.
    analysis->annualYear
        = record.view.varshphalYear == -1 ? completedYearsBetween(birthUt, transitUt) : record.view.varshphalYear;
    const QString annualKey = annualKeyOf(natalKey, analysis->annualYear);

    if (analysis->annualYear < 0) {
        // A year before birth has no solar return: a chart dated after the transit moment (an
        // electional one) goes without its annual layer, and the views of that layer show their
        // placeholder.
    } else if (previous != nullptr && cached->annualKey == annualKey) {
        analysis->annualPoints = previous->annualPoints;
        analysis->annualCusps = previous->annualCusps;
        analysis->annualDetails = withPlaceText(previous->annualDetails, birthPlaceText);
        analysis->annualValues = previous->annualValues;
        analysis->muddhaPeriods = previous->muddhaPeriods;
    } else {
        ensureMode();
        const Moment returnLocal
            = findSolarReturn(birthLocal, analysis->annualYear, birth.zoneOffset + birth.dstOffset, settings);
        const Moment returnUt = returnLocal - birth.dstOffset - birth.zoneOffset;
        const GeoPosition& at = birth.place;
        LayerPositions annual = computePlacePositions(julianDayOf(returnUt), at.latitude, at.longitude, settings);
        ChartDayDetails details
            = computeChartDayDetails(returnLocal, returnUt, birth.dstOffset, birth.zoneOffset, record, at.latitude,
                at.longitude, annual.cusps, annual.points, settings, birthPlaceText, SolarNoon::skipped);

        // A solar return without sunrise or sunset (polar day or night) has no day or night chart to
        // choose the year lord and the sahams by: those go without, the rest of the year stands.
        if (details.sunriseDay) {
            const bool dayChart = details.sunriseDay->isDayBirth;
            const AnnualChartInput yearLord
                = annualChartInputOf(natalCusps[0], annual.cusps[0], annual.points, dayChart, analysis->annualYear);

            SahamInput sahams;
            for (int house = 0; house < 12; ++house) {
                sahams.bhavaPoints[house] = annual.cusps[house].bhavaMiddle.value_or(annual.cusps[house].kpCusp);
                sahams.kpCusps[house] = annual.cusps[house].kpCusp;
            }
            sahams.planets = planetLongitudes(annual.points);
            sahams.dayChart = dayChart;

            AnnualValues values;
            values.varsheshwaraCandidates = varsheshwaraCandidates(yearLord);
            const auto sahamValues = sahamLongitudes(sahams);
            std::copy(sahamValues.begin(), sahamValues.end(), values.annualSahams.begin());
            analysis->annualValues = share(std::move(values));
        }
        analysis->muddhaPeriods = share(
            muddhaDasaPeriods(analysis->annualYear, returnLocal, annual.points[body::moon].longitude, settings));
        analysis->annualPoints = share(std::move(annual.points));
        analysis->annualCusps = share(std::move(annual.cusps));
        analysis->annualDetails = share(std::move(details));
    }

    if (analysis->annualPoints) {
        const PlanetLongitudes annualPlanets = planetLongitudes(*analysis->annualPoints);
        analysis->patyayiniPeriods = share(patyayiniDasaPeriods(
            annualPlanets, analysis->annualDetails->localMoment, (*analysis->annualCusps)[0].kpCusp, yearDays));
    }

    std::shared_ptr<const ChartAnalysis> result = std::move(analysis);
    caches.analyses().insert(
        recordPointer, ChartAnalysisCacheEntry {natalKey, annualKey, transitKey, record.view.rotateOn, result});
    return result;
}

SthiraStartInput sthiraStartInputOf(const std::vector<ChartPoint>& natalPoints,
    const std::vector<HouseCusp>& natalCusps, const NatalDerivedValues& values)
{
    if (natalCusps.size() < 7) {
        throw StateError(QStringLiteral("The chart has no houses"));
    }
    SthiraStartInput sthira;
    sthira.planets = natalPoints;
    sthira.risingLongitude = natalCusps[0].bhavaMiddle.value_or(natalCusps[0].kpCusp);
    sthira.descendingLongitude = natalCusps[6].bhavaMiddle.value_or(natalCusps[6].kpCusp);
    sthira.karakas = values.charaKarakas;
    sthira.signStrengths = values.signStrengths;
    sthira.occupancyFlags = values.signFlags;
    sthira.planetStrengths = dignityPositionStrengths(natalPoints, values.charaKarakas);
    return sthira;
}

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
        input.timeLords.weekdayLordPoints = {};
        input.timeLords.horaLordPoints = {};
    }
    input.meanPlanets = meanPlanets(details.utMoment, static_cast<int>(dateOf(details.localMoment).year()));
    input.settings = strengthSettingsOf(settings);
    return input;
}

} // namespace kelvora
