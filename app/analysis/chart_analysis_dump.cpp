#include "analysis/chart_analysis_dump.h"

#include "analysis/chart_positions.h"
#include "astro/kp_lord_chain.h"
#include "astro/nakshatra.h"
#include "vedic/bhava_bala.h"

namespace kelvora {

namespace {

std::string iso(Moment moment)
{
    return isoUtcText(moment).toStdString();
}

Json bodiesJson(const std::vector<ChartPoint>& points)
{
    Json bodies = Json::array();
    for (const ChartPoint& point : points) {
        const NakshatraPada nakshatra = nakshatraPadaOfLongitude(point.longitude);
        const LordChain chain = kpLordChain(2, point.longitude);
        Json body = Json::object();
        body["index"] = point.index;
        body["longitude"] = point.longitude;
        body["latitude"] = point.details ? Json(point.details->eclipticLatitude) : Json(nullptr);
        body["speed"] = point.details ? Json(point.details->longitudeSpeed) : Json(nullptr);
        body["sign"] = static_cast<int>(normalizeDegrees(point.longitude) / 30.0);
        body["nakshatra"] = nakshatra.nakshatra;
        body["pada"] = nakshatra.pada;
        body["starLord"] = chain.lords.at(0);
        body["subLord"] = chain.lords.at(1);
        bodies.push_back(std::move(body));
    }
    return bodies;
}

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

// Dasa moments are wall times of the birth place; the dump gives them in UTC.
Json periodJson(const DasaPeriod& period, int levels, Microseconds offset)
{
    Json json = Json::object();
    json["lord"] = period.lord;
    json["start"] = iso(period.start - offset);
    json["end"] = iso(period.end - offset);
    if (levels > 1 && period.subPeriods) {
        Json sub = Json::array();
        for (const DasaPeriod& child : *period.subPeriods) {
            sub.push_back(periodJson(child, levels - 1, offset));
        }
        json["sub"] = std::move(sub);
    }
    return json;
}

Json periodsJson(const std::vector<DasaPeriod>& periods, Microseconds offset)
{
    Json list = Json::array();
    for (const DasaPeriod& period : periods) {
        list.push_back(periodJson(period, 2, offset));
    }
    return list;
}

} // namespace

Json chartAnalysisJson(const ChartAnalysis& analysis, const AppSettings& settings)
{
    const ChartDayDetails& details = *analysis.natalDetails;
    const Microseconds offset = details.localMoment - details.utMoment;

    Json layers = Json::object();
    layers["natal"] = layerJson(*analysis.natalPoints, *analysis.natalCusps);
    layers["transit"] = layerJson(*analysis.transitPoints, *analysis.transitCusps);
    layers["progression"] = layerJson(*analysis.progressionPoints, *analysis.progressionCusps);
    layers["rotated"] = layerJson(*analysis.natalPoints, *analysis.rotatedCusps);
    if (analysis.annualPoints) { // none for a year before birth
        layers["annual"] = layerJson(*analysis.annualPoints, *analysis.annualCusps);
    }

    Json day = Json::object();
    day["sunrise"] = iso(details.localSunrise - offset);
    day["sunset"] = iso(details.localSunset - offset);
    day["nextSunrise"] = iso(details.nextLocalSunrise - offset);
    day["ayanamsa"] = details.ayanamsaValue;
    day["weekday"] = details.weekdayKey.toStdString();

    Json ashtakavarga = Json::array();
    for (const SignPointsRow& row : analysis.natalValues->binashtakVarga) {
        ashtakavarga.push_back(row.points);
    }

    Json dasas = Json::object();
    dasas["vimshottari"] = periodsJson(*analysis.vimshottariPeriods, offset);
    dasas["yogini"] = periodsJson(*analysis.yoginiPeriods, offset);
    dasas["ashtottari"] = periodsJson(*analysis.ashtottariPeriods, offset);
    dasas["jaiminiChara"] = periodsJson(*analysis.jaiminiCharaPeriods, offset);
    dasas["jaiminiSthira"] = periodsJson(*analysis.jaiminiSthiraPeriods, offset);
    if (analysis.muddhaPeriods) {
        dasas["muddha"] = periodsJson(*analysis.muddhaPeriods, offset);
        dasas["patyayini"] = periodsJson(*analysis.patyayiniPeriods, offset);
    }

    const ChartStrengthInput strengthInput = chartStrengthInputOf(analysis, settings);
    const auto shadbala = shadbalaOfChart(strengthInput);
    const auto bhavaBala = bhavaBalaOfChart(strengthInput, shadbala);
    Json shadbalaTotals = Json::array();
    for (const ShadbalaComponents& planet : shadbala) {
        shadbalaTotals.push_back(planet.totalShadbala);
    }
    Json bhavaTotals = Json::array();
    for (const BhavaBalaComponents& house : bhavaBala) {
        bhavaTotals.push_back(house.total);
    }

    Json dump = Json::object();
    dump["moment"] = iso(analysis.birth.universal);
    dump["settings"] = settingsToJson(settings);
    dump["layers"] = std::move(layers);
    dump["dayDetails"] = std::move(day);
    dump["ashtakavarga"] = std::move(ashtakavarga);
    dump["dasas"] = std::move(dasas);
    dump["annualYear"] = analysis.annualYear;
    dump["shadbala"] = std::move(shadbalaTotals);
    dump["bhavaBala"] = std::move(bhavaTotals);
    return dump;
}

} // namespace kelvora
