/*
 * Turns a finished chart analysis into one JSON document with a fixed key order. A single
 * template, writeChartAnalysis, does the work for both public functions, and the writer passed to
 * it decides whether the result is a tree in memory or a stream. Small helpers first build a Json
 * value for each section, and the dasa periods alone go straight from the analysis to the writer.
 * The analysis keeps several times as wall times of the birth place, so one offset, local moment
 * minus universal moment, is worked out and subtracted wherever such a time is written. Unknown
 * values mostly become null, so that their keys stay in place.
 */
#include "analysis/chart_analysis_dump.h"

#include <cmath>
#include <span>

#include "analysis/chart_positions.h"
#include "astro/astro_names.h"
#include "astro/body_index.h"
#include "astro/kp_lord_chain.h"
#include "astro/nakshatra.h"
#include "charts/sidereal_mode.h"
#include "common/iso_utc_text.h"
#include "common/json_stream.h"
#include "dasa/vimshottari_dasa.h"
#include "panchang/panchang_context.h"
#include "panchang/panchang_elements.h"
#include "settings/settings_enums.h"
#include "vedic/bhava_bala.h"

namespace kelvora {

namespace {

std::string iso(Moment moment)
{
    return isoUtcUtf8(moment);
}

// The sign (0 Aries), nakshatra (0 Ashwini) and pada (1 to 4) of a sidereal longitude.
void addSignAndStar(Json& json, double longitude)
{
    const NakshatraPada nakshatra = nakshatraPadaOfLongitude(longitude);
    // The cast drops the fraction: 95.5 / 30 is 3.18, which gives sign 3, Cancer. Normalizing
    // comes first so that a longitude such as -10 counts as 350 and gives 11, Pisces, not 0.
    json["sign"] = static_cast<int>(normalizeDegrees(longitude) / 30.0);
    json["nakshatra"] = nakshatra.nakshatra;
    json["pada"] = nakshatra.pada;
}

Json bodiesJson(const std::vector<ChartPoint>& points)
{
    Json bodies = Json::array();
    for (const ChartPoint& point : points) {
        // Entry 0 of the chain is the star lord and entry 1 the sub lord; at() throws if the chain
        // comes back shorter than that.
        const LordChain chain = kpLordChain(2, point.longitude);
        Json body = Json::object();
        body["index"] = point.index;
        body["longitude"] = point.longitude;
        // Null, not 0, marks a missing latitude or speed, because 0 is a real value for both.
        body["latitude"] = point.details ? Json(point.details->eclipticLatitude) : Json(nullptr);
        body["speed"] = point.details ? Json(point.details->longitudeSpeed) : Json(nullptr);
        addSignAndStar(body, point.longitude);
        body["starLord"] = chain.lords.at(0);
        body["subLord"] = chain.lords.at(1);
        bodies.push_back(std::move(body));
    }
    return bodies;
}

// Cusps are written as bare KP longitudes, so a reader knows the house only by its position in the
// list. The order of `cusps` must therefore be kept.
Json layerJson(const std::vector<ChartPoint>& points, const std::vector<HouseCusp>& cusps)
{
    Json cuspList = Json::array();
    for (const HouseCusp& cusp : cusps) {
        cuspList.push_back(cusp.kpCusp);
    }
    Json layer = Json::object();
    layer["bodies"] = bodiesJson(points);
    layer["cusps"] = std::move(cuspList);
    return layer;
}

// The sub-periods of either period kind, or none when the period carries no list.
const std::vector<DasaPeriod>* subPeriodList(const DasaPeriod& period)
{
    // Points into the period itself and copies nothing, so the pointer is good only as long as the
    // period lives. A list that is present but empty still counts as a list here and is written as
    // an empty "sub" array.
    return period.subPeriods ? &*period.subPeriods : nullptr;
}

// The overload for periods that hold a span. A span cannot say "no list" apart from being empty,
// so empty means none and the "sub" key is left out.
const std::span<const VimshottariPeriod>* subPeriodList(const VimshottariPeriod& period)
{
    return period.subPeriods.empty() ? nullptr : &period.subPeriods;
}

// Dasa moments are wall times of the birth place; the dump gives them in UTC. Written entry by
// entry: the periods are most of the dump.
template <typename Writer, typename Period>
void writePeriod(Writer& writer, const Period& period, int levels, Microseconds offset)
{
    writer.beginObject();
    writer.value(period.lord, "lord");
    // The offset is local minus universal, so subtracting it gives UTC: 12:30 on the wall with an
    // offset of 5:30 is written as 07:00.
    writer.value(iso(period.start - offset), "start");
    writer.value(iso(period.end - offset), "end");
    // `levels` counts the level being written as well. Called with 2, a period writes its children
    // with 1, and those stop here without a "sub" key, which ends the recursion.
    if (const auto* children = subPeriodList(period); levels > 1 && children != nullptr) {
        writer.beginArray("sub");
        for (const Period& child : *children) {
            writePeriod(writer, child, levels - 1, offset);
        }
        writer.end();
    }
    writer.end();
}

template <typename Writer, typename Periods>
void writePeriods(Writer& writer, std::string_view key, const Periods& periods, Microseconds offset)
{
    writer.beginArray(key);
    for (const auto& period : periods) {
        // Two levels are the main periods and their direct sub-periods; a larger number would add
        // nested "sub" arrays and make the dump grow quickly.
        writePeriod(writer, period, 2, offset);
    }
    writer.end();
}

Json ascendantJson(double longitude)
{
    Json ascendant = Json::object();
    ascendant["longitude"] = longitude;
    addSignAndStar(ascendant, longitude);
    return ascendant;
}

// Writes an unknown value as null, so that it can't be mistaken for a computed zero and the key is
// still there.
Json optionalJson(const std::optional<double>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

// The natal houses by the vedic house system: its own cusps and the bhava spans built from them.
Json vedicHousesJson(const std::vector<HouseCusp>& cusps, const AppSettings& settings)
{
    // Four parallel lists: entry n of each belongs to the same house. A missing value is pushed as
    // null and not skipped, since skipping would shift the houses after it.
    Json cuspList = Json::array(), starts = Json::array(), middles = Json::array(), ends = Json::array();
    for (const HouseCusp& house : cusps) {
        cuspList.push_back(optionalJson(vedicCuspOf(house, settings.houseSystemVedic)));
        starts.push_back(optionalJson(house.bhavaStart));
        middles.push_back(optionalJson(house.bhavaMiddle));
        ends.push_back(optionalJson(house.bhavaEnd));
    }
    Json houses = Json::object();
    houses["houseSystem"] = std::string(enumMemberName(settings.houseSystemVedic));
    houses["cusps"] = std::move(cuspList);
    houses["bhavaStarts"] = std::move(starts);
    houses["bhavaMiddles"] = std::move(middles);
    houses["bhavaEnds"] = std::move(ends);
    return houses;
}

// A strength that needs a sunrise the birth day lacks is null, and so is every total over one.
Json dividedJson(const std::optional<double>& value, double divisor)
{
    // Tests the value before dividing, so an unknown total gives an unknown quotient. A total of
    // 390 virupas over 60 gives 6.5 rupas.
    return value ? Json(*value / divisor) : Json(nullptr);
}

// One index, 0 Sun to 6 Saturn, picks the strengths, the required minimum and the name, so the
// three must keep the same planet order.
Json shadbalaComponentsJson(const std::array<KnownShadbalaComponents, 7>& shadbala)
{
    Json planets = Json::array();
    for (int planet = 0; planet < 7; ++planet) {
        const KnownShadbalaComponents& c = shadbala[static_cast<std::size_t>(planet)];
        const double minimum = shadbalaMinimums[static_cast<std::size_t>(planet)];
        Json json = Json::object();
        json["planet"] = bodyFullNameKey(planet).toStdString();
        json["uchcha"] = optionalJson(c.uchchaBala);
        json["saptavargaja"] = optionalJson(c.saptavargajaBala);
        json["ojayugma"] = optionalJson(c.ojaYugmaBala);
        json["kendradi"] = optionalJson(c.kendradiBala);
        json["drekkana"] = optionalJson(c.drekkanaBala);
        json["sthana"] = optionalJson(c.sthanaBala);
        json["dig"] = optionalJson(c.digBala);
        json["natonnata"] = optionalJson(c.natonnataBala);
        json["paksha"] = optionalJson(c.pakshaBala);
        json["tribhaga"] = optionalJson(c.tribhagaBala);
        json["varsha"] = optionalJson(c.varshaBala);
        json["masa"] = optionalJson(c.masaBala);
        json["dina"] = optionalJson(c.dinaBala);
        json["hora"] = optionalJson(c.horaBala);
        json["ayana"] = optionalJson(c.ayanaBala);
        json["declination"] = optionalJson(c.declination);
        json["yuddha"] = optionalJson(c.yuddhaBala);
        json["kaala"] = optionalJson(c.kaalaBala);
        json["cheshta"] = optionalJson(c.cheshtaBala);
        json["cheshtaKendra"] = optionalJson(c.cheshtaKendra);
        json["cheshtaValue"] = optionalJson(c.cheshtaValue);
        json["naisargika"] = optionalJson(c.naisargikaBala);
        json["drik"] = optionalJson(c.drikBala);
        json["total"] = optionalJson(c.totalShadbala);
        json["rupas"] = dividedJson(c.totalShadbala, 60.0);
        json["requiredMinimum"] = minimum;
        // The total is divided by the minimum as it stands, so both must be in the same unit. A
        // ratio of 1 or more means that the planet reaches its required strength.
        json["ratio"] = dividedJson(c.totalShadbala, minimum);
        planets.push_back(std::move(json));
    }
    return planets;
}

Json bhavaBalaComponentsJson(const std::array<KnownBhavaBalaComponents, 12>& bhavaBala)
{
    Json houses = Json::array();
    for (int house = 0; house < 12; ++house) {
        const KnownBhavaBalaComponents& c = bhavaBala[static_cast<std::size_t>(house)];
        Json json = Json::object();
        // Houses count from 1 in the dump but from 0 in the array.
        json["house"] = house + 1;
        // The lord's strength may be unknown, and the total with it, so both go through
        // optionalJson; dig and drik are written directly.
        json["lordStrength"] = optionalJson(c.lordStrength);
        json["dig"] = c.digBala;
        json["drik"] = c.drikBala;
        json["total"] = optionalJson(c.total);
        houses.push_back(std::move(json));
    }
    return houses;
}

// The bindu rows in the grid order ascendant, Sun .. Saturn (the analysis keeps the ascendant
// last), then the sarva row: the seven planets' rows added, the ascendant's left out.
Json ashtakavargaRowsJson(const std::vector<SignPointsRow>& rows)
{
    // Makes one labelled row; its total is the sum over the twelve signs. The sarva row uses it
    // too, so it has the same shape as the others.
    auto rowJson = [](const std::string& body, const std::array<int, 12>& points) {
        int total = 0;
        for (int value : points) {
            total += value;
        }
        Json json = Json::object();
        json["body"] = body;
        json["points"] = points;
        json["total"] = total;
        return json;
    };
    Json list = Json::array();
    // The braces set all twelve sums to zero, which the adding below relies on.
    std::array<int, 12> sarva {};
    for (int grid = 0; grid < 8; ++grid) {
        // Gives the label of the row, while the next line gives its place in `rows`. Grid 0 is the
        // ascendant, read from place 7; grid 1 is the Sun, read from place 0; grid 7 is Saturn,
        // read from place 6. The new variable hides the outer `body`, but a name before :: is
        // never looked up as a variable, so body::ascendant still works.
        const int body = grid == 0 ? body::ascendant : grid - 1;
        const std::array<int, 12>& points = rows.at(static_cast<std::size_t>(grid == 0 ? 7 : grid - 1)).points;
        // The test on `grid` sits in the loop condition, so for the ascendant the loop ends before
        // its first step and nothing is added to the sarva row.
        for (std::size_t sign = 0; grid != 0 && sign < 12; ++sign) {
            sarva[sign] += points[sign];
        }
        list.push_back(rowJson(bodyFullNameKey(body).toStdString(), points));
    }
    list.push_back(rowJson("sarva", sarva));
    return list;
}

// Years of 12 months of 30 days, as the balance is written in the books.
Json vimshottariBalanceJson(const ChartAnalysis& analysis, Microseconds offset)
{
    // Picks the Moon by body index, so the natal points must be in body-index order.
    const VimshottariBalance balance = vimshottariBalanceAtBirth((*analysis.natalPoints)[body::moon].longitude);
    // Splits the years step by step, and only the days keep a fraction. For 7.38 remaining years:
    // 7 years, then 0.38 * 12 = 4.56 gives 4 months, then 0.56 * 30 gives 16.8 days.
    const double years = std::floor(balance.remainingYears);
    const double months = std::floor((balance.remainingYears - years) * 12.0);
    Json json = Json::object();
    json["lord"] = balance.lord;
    json["lordName"] = vimshottariLordKey(balance.lord).toStdString();
    json["years"] = static_cast<int>(years);
    json["months"] = static_cast<int>(months);
    json["days"] = ((balance.remainingYears - years) * 12.0 - months) * 30.0;
    json["remainingYears"] = balance.remainingYears;
    json["remainingFraction"] = balance.remainingFraction;
    // The dasa running at birth is the first in the list, so its end is where the balance runs
    // out. It is taken from the period and not added up from the 30-day months above, and the list
    // must not be empty.
    json["end"] = iso(analysis.vimshottariPeriods->front().end - offset);
    return json;
}

// No offset is subtracted here, unlike for the dasas: the panchang is asked with the universal
// moment, and its spans are written as they come.
Json spanJson(const PanchangTransition& span)
{
    Json json = Json::object();
    json["index"] = span.index;
    json["start"] = iso(span.start);
    json["end"] = iso(span.end);
    return json;
}

// The panchang elements holding at the birth, in the chart's ayanamsa (without its correction
// offset, as the panchang measures), and the vedic weekday that began at the sunrise before it.
Json birthElementsJson(const ChartAnalysis& analysis, const AppSettings& settings)
{
    PanchangRequest request;
    request.moment = analysis.birth.universal;
    request.utcOffset = analysis.birth.zoneOffset + analysis.birth.dstOffset;
    request.latitude = analysis.birth.place.latitude;
    request.longitude = analysis.birth.place.longitude;
    request.settings = settings;
    // Must follow the copy of the settings, which would otherwise overwrite it. Only the request's
    // copy changes, not the caller's settings.
    request.settings.panchangAyanamsaType = settings.ayanamsaType;
    PanchangContext context(request);
    // Takes the mode from the context's request, where the ayanamsa was replaced, and not from the
    // `settings` parameter. The guard has a name so that it lasts until the function returns and
    // covers each transition looked up below.
    const SiderealModeGuard mode(siderealModeOf(context.request().settings));

    Json birth = Json::object();
    for (const PanchangKind kind :
        {PanchangKind::tithi, PanchangKind::nakshatra, PanchangKind::yoga, PanchangKind::karana}) {
        birth[panchangKindKey(kind).toStdString()] = spanJson(transitionAt(context, kind, request.moment));
    }
    const ChartDayDetails& details = *analysis.natalDetails;
    const Microseconds offset = details.localMoment - details.utMoment;
    if (!details.sunriseDay) { // no vedic weekday without its sunrise (polar day or night)
        // The four elements above don't depend on the sunrise, so they are still returned.
        birth["weekday"] = nullptr;
        return birth;
    }
    const SunriseDayDetails& sunrise = *details.sunriseDay;
    Json weekday = Json::object();
    // Taken from the local sunrise, before the offset is removed. At UTC+9 a sunrise at 06:00 on
    // Monday is 21:00 on Sunday in UTC, which would give the wrong day.
    weekday["index"] = weekdayOfLocal(sunrise.localSunrise);
    weekday["key"] = sunrise.weekdayKey.toStdString();
    weekday["start"] = iso(sunrise.localSunrise - offset);
    weekday["end"] = iso(sunrise.nextLocalSunrise - offset);
    birth["weekday"] = std::move(weekday);
    return birth;
}

// The sections are made before anything is written, so that a failure leaves nothing written;
// the dasas are written from the analysis as they go.
template <typename Writer>
void writeChartAnalysis(Writer& writer, const ChartAnalysis& analysis, const AppSettings& settings)
{
    // The natal details, and the natal, transit and progression layers below, are read without a
    // test, so the analysis must hold them.
    const ChartDayDetails& details = *analysis.natalDetails;
    const Microseconds offset = details.localMoment - details.utMoment;

    Json layers = Json::object();
    layers["natal"] = layerJson(*analysis.natalPoints, *analysis.natalCusps);
    layers["transit"] = layerJson(*analysis.transitPoints, *analysis.transitCusps);
    layers["progression"] = layerJson(*analysis.progressionPoints, *analysis.progressionCusps);
    // None where the body rotated on never rises at the place.
    layers["rotated"]
        = analysis.rotatedCusps ? layerJson(*analysis.natalPoints, *analysis.rotatedCusps) : Json(nullptr);
    // Here the key itself is left out, while "rotated" is always present and may be null. The
    // annual cusps are expected whenever the annual points exist.
    if (analysis.annualPoints) { // none for a year before birth
        layers["annual"] = layerJson(*analysis.annualPoints, *analysis.annualCusps);
    }

    // The values of the vedic day are null where the Sun does not rise or set that day.
    const SunriseDayDetails* sunrise = details.sunriseDay ? &*details.sunriseDay : nullptr;
    // Takes a pointer to a member so that the three times share one null test and one conversion.
    // ->* binds tighter than the minus, so the field is read first and then shifted.
    const auto dayMoment = [&](Moment SunriseDayDetails::*field) {
        return sunrise ? Json(iso(sunrise->*field - offset)) : Json(nullptr);
    };
    Json day = Json::object();
    day["sunrise"] = dayMoment(&SunriseDayDetails::localSunrise);
    day["sunset"] = dayMoment(&SunriseDayDetails::localSunset);
    day["nextSunrise"] = dayMoment(&SunriseDayDetails::nextLocalSunrise);
    day["ayanamsa"] = details.ayanamsaValue;
    day["weekday"] = sunrise ? Json(sunrise->weekdayKey.toStdString()) : Json(nullptr);

    // Bare rows in the order of the analysis, ascendant last; "ashtakavargaRows" further down
    // holds the same points, labelled and in grid order.
    Json ashtakavarga = Json::array();
    for (const SignPointsRow& row : analysis.natalValues->binashtakVarga) {
        ashtakavarga.push_back(row.points);
    }

    // What of the strengths needs the birth day's sunrise is null without one.
    const ChartStrengthInput strengthInput = chartStrengthInputOf(analysis, settings);
    // Comes before the bhava bala, which is computed from these same strengths.
    const auto shadbala = shadbalaWhereKnown(strengthInput);
    const auto bhavaBala = bhavaBalaOfChart(strengthInput, shadbala);
    Json shadbalaTotals = Json::array();
    for (const KnownShadbalaComponents& planet : shadbala) {
        shadbalaTotals.push_back(optionalJson(planet.totalShadbala));
    }
    Json bhavaTotals = Json::array();
    for (const KnownBhavaBalaComponents& house : bhavaBala) {
        bhavaTotals.push_back(optionalJson(house.total));
    }
    Json shadbalaComponents = shadbalaComponentsJson(shadbala);
    Json bhavaBalaComponents = bhavaBalaComponentsJson(bhavaBala);
    // The first natal cusp is the ascendant, so the cusp list must not be empty.
    Json ascendant = ascendantJson(analysis.natalCusps->front().kpCusp);
    Json vedicHouses = vedicHousesJson(*analysis.natalCusps, settings);
    Json ashtakavargaRows = ashtakavargaRowsJson(analysis.natalValues->binashtakVarga);
    Json balance = vimshottariBalanceJson(analysis, offset);
    Json birth = birthElementsJson(analysis, settings);

    writer.beginObject();
    writer.value(iso(analysis.birth.universal), "moment");
    writer.value(settingsToJson(settings), "settings");
    writer.value(std::move(layers), "layers");
    writer.value(std::move(day), "dayDetails");
    writer.value(std::move(ashtakavarga), "ashtakavarga");
    writer.beginObject("dasas");
    writePeriods(writer, "vimshottari", *analysis.vimshottariPeriods, offset);
    writePeriods(writer, "yogini", *analysis.yoginiPeriods, offset);
    writePeriods(writer, "ashtottari", *analysis.ashtottariPeriods, offset);
    writePeriods(writer, "jaiminiChara", *analysis.jaiminiCharaPeriods, offset);
    writePeriods(writer, "jaiminiSthira", *analysis.jaiminiSthiraPeriods, offset);
    // One test covers both annual dasas, so the analysis must set muddha and patyayini together.
    // Without them both keys are missing, not null.
    if (analysis.muddhaPeriods) {
        writePeriods(writer, "muddha", *analysis.muddhaPeriods, offset);
        writePeriods(writer, "patyayini", *analysis.patyayiniPeriods, offset);
    }
    writer.end();
    writer.value(analysis.annualYear, "annualYear");
    writer.value(std::move(shadbalaTotals), "shadbala");
    writer.value(std::move(bhavaTotals), "bhavaBala");

    // Added after the keys above, which keep their bytes for earlier comparisons.
    writer.value(std::move(ascendant), "ascendant");
    writer.value(std::move(vedicHouses), "vedicHouses");
    writer.value(std::move(shadbalaComponents), "shadbalaComponents");
    writer.value(std::move(bhavaBalaComponents), "bhavaBalaComponents");
    writer.value(std::move(ashtakavargaRows), "ashtakavargaRows");
    writer.value(std::move(balance), "vimshottariBalance");
    writer.value(std::move(birth), "birth");
    writer.end();
}

} // namespace

// Runs the shared template on a writer that collects the values, then takes the finished tree out
// of it.
Json chartAnalysisJson(const ChartAnalysis& analysis, const AppSettings& settings)
{
    JsonTreeWriter writer;
    writeChartAnalysis(writer, analysis, settings);
    return writer.take();
}

void writeChartAnalysisJson(JsonStreamWriter& writer, const ChartAnalysis& analysis, const AppSettings& settings)
{
    writeChartAnalysis(writer, analysis, settings);
}

} // namespace kelvora
