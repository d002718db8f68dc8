/*
 * Turns an instant, a place and the settings into the bodies and house cusps of a chart layer. The
 * two layer functions at the end hold a sidereal mode guard, get the cusps, then the bodies, and
 * append Fortuna last because it needs the first KP cusp, the Sun and the Moon. Bodies pass from
 * readBody to pointOf and houses from the ephemeris to buildHouseCusps; both paths subtract
 * ayanDiffOffset there, so later steps must not subtract it again. Horary houses and those rotated
 * from a body start instead from a wanted ascendant and ask for cusps that fit it.
 */
#include "analysis/chart_positions.h"

#include <array>
#include <memory>

#include "astro/kp_horary_tables.h"
#include "charts/ephemeris.h"
#include "charts/rising_point.h"
#include "charts/sidereal_mode.h"
#include "common/errors.h"
#include "common/math_util.h"
#include "dasa/vimshottari_progression.h"

namespace kelvora {

namespace {

constexpr int kBodyCount = 12;

double lessOffset(double longitude, const AppSettings& settings)
{
    // The wrap matters when the offset carries a longitude below 0: 0.5 less an offset of 0.75
    // becomes 359.75, not -0.25.
    return posMod(longitude - settings.ayanDiffOffset, 360.0);
}

// Half of the forward arc from `from` to `to`, added to `from`.
double forwardMiddle(double from, double to)
{
    // Taking the arc forward first keeps the middle right across 0 degrees: from 350 to 20 the arc
    // is 30, half is 15, and 365 wraps to 5. A plain average would give 185, on the opposite side.
    return posMod(from + posMod(to - from, 360.0) / 2.0, 360.0);
}

int houseFlags(const AppSettings& settings)
{
    // The library takes the ayanamsa off the cusps only when the sidereal flag is given; without
    // it they come back tropical, as sayana needs.
    return settings.ayanamsaType == AyanamsaType::sayana ? ephemeris_flag::swissEphemeris : ephemeris_flag::sidereal;
}

std::vector<double> withoutUnusedEntry(const std::vector<double>& libraryCusps)
{
    // The library leaves entry 0 unused and keeps house 1 at entry 1, so the copy shifts each
    // house down to a zero-based index. The source must have at least 13 entries, since the
    // iterator arithmetic checks nothing.
    return {libraryCusps.begin() + 1, libraryCusps.begin() + 13};
}

// The position of the nodes is asked once: Ketu is derived from Rahu.
struct BodyReading {
    BodyPosition ecliptic;
    BodyPosition equatorial;
    // Empty without an observer and for the nodes; pointOf then takes the horizontal position from
    // the equatorial reading.
    std::optional<BodyPosition> topocentric;
};

BodyReading readBody(int body, bool nodes, const AppSettings& settings, double julianDayUt, bool withObserver)
{
    Ephemeris& e = ephemeris();
    // The speed is asked for because pointOf derives the retrograde flag from it.
    const int flags = positionFlags(settings) | ephemeris_flag::speed;
    BodyReading reading;
    reading.ecliptic = e.calcBody(body, flags, julianDayUt);
    reading.equatorial = e.calcBody(
        body, ephemeris_flag::swissEphemeris | ephemeris_flag::speed | ephemeris_flag::equatorial, julianDayUt);
    if (withObserver && !nodes) {
        // Relies on the topocentric place that computeBodyPositions has set beforehand. No speed
        // is requested, because only the position and the distance of this reading are used.
        reading.topocentric = e.calcBody(body,
            ephemeris_flag::swissEphemeris | ephemeris_flag::equatorial | ephemeris_flag::topocentric, julianDayUt);
    }
    return reading;
}

// For Ketu the reading must be Rahu's: the longitude and right ascension are turned by 180
// degrees, and latitude, declination and their speeds change sign. Rahu at 200 degrees with
// latitude speed 0.01 gives Ketu at 20 with -0.01.
ChartPoint pointOf(int index, const BodyReading& reading, double julianDayUt, double siderealTimeDegrees,
    const std::optional<GeoPosition>& observer, const AppSettings& settings)
{
    const bool ketu = index == body::ketu;
    const bool node = ketu || index == body::rahu;
    const double mirror = ketu ? -1.0 : 1.0;

    ChartPoint point;
    point.index = index;
    point.longitude = lessOffset(reading.ecliptic.longitude, settings);
    if (ketu) {
        point.longitude = posMod(point.longitude + 180.0, 360.0);
    }
    // Opposite points move along the circle at the same rate, so Ketu shares Rahu's speed and flag
    // unmirrored. A speed of exactly 0 counts as retrograde.
    point.retrograde = !(reading.ecliptic.longitudeSpeed > 0.0);
    point.isGraha = index <= body::ketu;

    auto details = std::make_shared<BodyAstroDetails>();
    details->eclipticLatitude = mirror * reading.ecliptic.latitude;
    details->longitudeSpeed = reading.ecliptic.longitudeSpeed;
    details->latitudeSpeed = mirror * reading.ecliptic.latitudeSpeed;
    if (!node) {
        details->distance = reading.ecliptic.distance;
        details->distanceSpeed = reading.ecliptic.distanceSpeed;
    }
    details->rightAscension = posMod(reading.equatorial.longitude + (ketu ? 180.0 : 0.0), 360.0);
    details->declination = mirror * reading.equatorial.latitude;
    details->rightAscensionSpeed = reading.equatorial.longitudeSpeed;
    details->declinationSpeed = mirror * reading.equatorial.latitudeSpeed;
    details->siderealTimeDegrees = siderealTimeDegrees;
    if (observer) {
        details->observerLatitude = observer->latitude;
        details->observerLongitude = observer->longitude;
        // Parallax can move the Moon by about a degree, so azimuth and altitude use the place seen
        // by the observer when there is one. The nodes fall back to the geocentric reading.
        const BodyPosition& seen = reading.topocentric ? *reading.topocentric : reading.equatorial;
        const double rightAscension = posMod(seen.longitude + (ketu ? 180.0 : 0.0), 360.0);
        // A library azimuth of 270 degrees becomes 450 after the half turn below and wraps to 90,
        // which is east when counted from the north.
        const HorizontalCoordinates horizontal
            = ephemeris().equatorialToHorizontal(julianDayUt, *observer, rightAscension, mirror * seen.latitude);
        // The library counts the azimuth from the south.
        details->horizontal = HorizontalPosition {posMod(horizontal.azimuth + 180.0, 360.0), horizontal.altitude};
        if (reading.topocentric) {
            details->topocentricDistance = reading.topocentric->distance;
        }
    }
    point.details = std::move(details);
    return point;
}

// Returns a zero-based natal house: "ii" gives 1 and "xii" gives 11. The first house is not in the
// list, so "i" gives -1 like any unknown text, and upper case does not match.
int startHouseOf(const QString& rotateOn)
{
    static const char* const kHouses[] = {"ii", "iii", "iv", "v", "vi", "vii", "viii", "ix", "x", "xi", "xii"};
    for (int a = 0; a < 11; ++a) {
        if (rotateOn == QLatin1String(kHouses[a])) {
            return a + 1;
        }
    }
    return -1;
}

// The place in the list is used as an index into the natal points, so the order here must stay
// that of the body indices. A result of -1 sends computeRotatedHouses on to the house names.
int bodyOfRotation(const QString& rotateOn)
{
    static const char* const kBodies[]
        = {"sun", "moon", "mars", "mercury", "jupiter", "venus", "saturn", "rahu", "ketu"};
    for (int j = 0; j < 9; ++j) {
        if (rotateOn == QLatin1String(kBodies[j])) {
            return j;
        }
    }
    return -1;
}

struct CalendarDate {
    double day = 0;
    double month = 0;
    double year = 0;
};

CalendarDate utcDateOf(Moment moment)
{
    // A zero offset yields the UTC calendar date. The time of day is dropped, so two moments at
    // 00:10 and 23:50 UTC of one date progress alike.
    const LocalDateTime t = localDateTime(moment, 0);
    return {static_cast<double>(static_cast<unsigned>(t.date.day())),
        static_cast<double>(static_cast<unsigned>(t.date.month())),
        static_cast<double>(static_cast<int>(t.date.year()))};
}

int wholeNumberOf(const std::optional<QString>& text)
{
    bool ok = false;
    // A missing text leaves `ok` false and so fails in the same way as "12.5" or "abc", while " 17
    // " is read as 17.
    const int number = text ? text->trimmed().toInt(&ok) : 0;
    if (!ok) {
        throw ArgumentError(QStringLiteral("Invalid horary number: %1").arg(text.value_or(QString())));
    }
    return number;
}

double horaryDegreeOf(const ChartRecord& record)
{
    const int number = wholeNumberOf(record.number);
    std::optional<double> degree;
    // The chart kind selects the table, because the same number stands for a different division in
    // each. A number without an entry and a chart kind without a table both leave `degree` empty
    // and end in the error below.
    switch (record.chartType) {
    case ChartKind::horary249:
        if (const auto entry = kpSubEntryOfNumber(number)) {
            degree = entry->degree;
        }
        break;
    case ChartKind::horary2193:
        if (const auto entry = kpSubSubEntryOfNumber(number)) {
            degree = entry->degree;
        }
        break;
    case ChartKind::horary19689:
        if (const auto entry = kpSubSubSubEntryOfNumber(number)) {
            degree = entry->degree;
        }
        break;
    default:
        break;
    }
    if (!degree) {
        throw ArgumentError(QStringLiteral("No horary entry for number %1").arg(number));
    }
    return *degree;
}

} // namespace

char houseSystemLetter(HouseSystem system)
{
    switch (system) {
    case HouseSystem::sripati:
        return 'S';
    case HouseSystem::equalhouse:
        return 'E';
    case HouseSystem::horizon:
        return 'H';
    case HouseSystem::campanus:
        return 'C';
    case HouseSystem::koch:
        return 'K';
    case HouseSystem::placidus:
        return 'P';
    case HouseSystem::ragioMontanus:
        return 'R';
    case HouseSystem::equalVehlow:
        return 'V';
    case HouseSystem::meridianHouses:
        return 'X';
    }
    // Reached only by a value outside the enumerators, which is then treated as Placidus.
    return 'P';
}

std::vector<ChartPoint> computeBodyPositions(
    double julianDayUt, const AppSettings& settings, std::optional<GeoPosition> observer)
{
    // Declared outside the `if` so that the guard lives until the function returns. Inside the
    // block it would restore the previous place before the first topocentric reading.
    std::optional<TopocentricPlaceGuard> place;
    if (observer) {
        place.emplace(*observer);
    }
    // Sidereal time comes in hours, and one hour is 15 degrees: 6 hours make 90.
    const double siderealTimeDegrees = greenwichSiderealTime(julianDayUt) * 15.0;
    std::vector<ChartPoint> points;
    // The extra slot is for Fortuna, which the layer functions append.
    points.reserve(kBodyCount + 1);
    std::optional<BodyReading> node;
    for (int j = 0; j < kBodyCount; ++j) {
        const bool isNode = j == body::rahu || j == body::ketu;
        // The node met first is read from the library and kept; the other one reuses that reading,
        // so the pair stays exactly opposite.
        if (isNode && node) {
            points.push_back(pointOf(j, *node, julianDayUt, siderealTimeDegrees, observer, settings));
            continue;
        }
        const BodyReading reading
            = readBody(ephemerisBodyOf(static_cast<Body>(j), settings.rahuKetu != NodeType::meanNode), isNode, settings,
                julianDayUt, observer.has_value());
        if (isNode) {
            node = reading;
        }
        points.push_back(pointOf(j, reading, julianDayUt, siderealTimeDegrees, observer, settings));
    }
    return points;
}

ChartPoint fortunaPoint(double ascendant, double sun, double moon)
{
    ChartPoint point;
    point.index = body::fortuna;
    // Ascendant 10, Moon 40 and Sun 200 sum to -150, which wraps to 210.
    point.longitude = posMod(ascendant + moon - sun, 360.0);
    return point;
}

std::vector<double> siderealHouseCusps(
    double julianDayUt, double latitude, double longitude, char houseSystem, const AppSettings& settings)
{
    return withoutUnusedEntry(
        ephemeris().housesAtPlace(julianDayUt, houseFlags(settings), latitude, longitude, houseSystem).cusps);
}

std::vector<HouseCusp> buildHouseCusps(
    const std::vector<double>& kpCusps, const std::vector<double>& vedicCusps, const AppSettings& settings)
{
    // All vedic cusps are reduced before the main loop because a house needs both its neighbours.
    // Fewer than twelve entries in either list make `at` throw.
    std::array<double, 12> vedic {};
    for (std::size_t j = 0; j < 12; ++j) {
        vedic[j] = lessOffset(vedicCusps.at(j), settings);
    }
    const bool sripati = settings.houseSystemVedic == HouseSystem::sripati;
    std::vector<HouseCusp> houses(12);
    for (std::size_t j = 0; j < 12; ++j) {
        HouseCusp& house = houses[j];
        house.index = static_cast<int>(j);
        house.kpCusp = lessOffset(kpCusps.at(j), settings);
        const double here = vedic[j];
        const double next = vedic[(j + 1) % 12];
        // Adding 11 instead of subtracting 1 keeps the unsigned index from wrapping: house 0 finds
        // house 11 as its predecessor.
        const double previous = vedic[(j + 11) % 12];
        // With neighbouring cusps at 70, 100 and 130, the house at 100 runs from 100 to 130 with
        // its middle at 115 for sripati. In any other system its middle is 100 and it runs from 85
        // to 115.
        if (sripati) {
            house.bhavaStart = here;
            house.bhavaEnd = next;
            house.bhavaMiddle = forwardMiddle(here, next);
        } else {
            house.bhavaMiddle = here;
            house.bhavaStart = forwardMiddle(previous, here);
            house.bhavaEnd = forwardMiddle(here, next);
        }
    }
    return houses;
}

std::vector<HouseCusp> computeHouses(double julianDayUt, double latitude, double longitude, const AppSettings& settings)
{
    // The result keeps the order of the two letters, KP first and vedic second, and the call below
    // depends on that order.
    const auto cusps = ephemeris().cuspsOfTwoSystemsAtPlace(julianDayUt, houseFlags(settings), latitude, longitude,
        houseSystemLetter(settings.houseSystemKP), houseSystemLetter(settings.houseSystemVedic));
    return buildHouseCusps(withoutUnusedEntry(cusps[0]), withoutUnusedEntry(cusps[1]), settings);
}

double kpAscendantAt(double julianDayUt, double latitude, double longitude, const AppSettings& settings)
{
    // The first cusp of these systems is the library's ascendant, the same bits as the first cusp of
    // the equal houses, which leave out the work of the other cusps. The cusps of one system asked
    // as both of a pair share the moment's work the way a layer's two systems do.
    const char system = houseSystemLetter(settings.houseSystemKP);
    // Systems not in the list are asked as they are, because their first cusp need not be the
    // ascendant: Vehlow's first house begins 15 degrees before it.
    const char asked = QByteArrayView("PKRCE").contains(system) ? 'E' : system;
    return lessOffset(ephemeris().cuspsOfTwoSystemsAtPlace(
                          julianDayUt, houseFlags(settings), latitude, longitude, asked, asked)[0][1],
        settings);
}

std::optional<double> vedicCuspOf(const HouseCusp& house, HouseSystem vedicSystem)
{
    // Reads back the field in which buildHouseCusps stored the cusp itself rather than a computed
    // half-way point, so the two choices must change together.
    return vedicSystem == HouseSystem::sripati ? house.bhavaStart : house.bhavaMiddle;
}

std::vector<HouseCusp> computeHoraryHouses(
    double julianDayUt, double latitude, double ascendant, const AppSettings& settings)
{
    RisingHouseRequest request;
    request.targetLongitude = ascendant;
    request.julianDayUt = julianDayUt;
    request.latitude = latitude;
    // A sayana ascendant is already tropical, so nothing has to be added to it. Otherwise the
    // value depends on the sidereal mode in force at this moment.
    request.ayanamsa = settings.ayanamsaType == AyanamsaType::sayana ? 0.0 : ephemeris().ayanamsaAt(julianDayUt);
    // buildHouseCusps takes the offset off the returned cusps, so the request has to carry it for
    // the first KP cusp to land on the wanted ascendant.
    request.ayanamsaCorrection = settings.ayanDiffOffset;
    request.vedicHouseSystem = houseSystemLetter(settings.houseSystemVedic);
    request.kpHouseSystem = houseSystemLetter(settings.houseSystemKP);
    const RisingHouseCusps cusps = houseCuspsForRisingLongitude(request);
    return buildHouseCusps(withoutUnusedEntry(cusps.kp), withoutUnusedEntry(cusps.vedic), settings);
}

std::vector<HouseCusp> rotateHousesFrom(const QString& rotateOn, const std::vector<HouseCusp>& natalCusps)
{
    const int start = startHouseOf(rotateOn);
    if (start < 0) {
        throw ArgumentError(QStringLiteral("Unknown house to rotate from: %1").arg(rotateOn));
    }
    std::vector<HouseCusp> houses(12);
    for (int j = 0; j < 12; ++j) {
        // From "iv" the start is 3: record 0 takes natal house index 3, and record 9 wraps round
        // to index 0. Only the index is renumbered; the cusp values stay the natal ones.
        const HouseCusp& natal = natalCusps.at(static_cast<std::size_t>((start + j) % 12));
        HouseCusp& house = houses[static_cast<std::size_t>(j)];
        house.index = j;
        house.kpCusp = natal.kpCusp;
        house.bhavaMiddle = natal.bhavaMiddle;
        house.bhavaStart = natal.bhavaStart;
        house.bhavaEnd = natal.bhavaEnd;
    }
    return houses;
}

std::vector<HouseCusp> computeRotatedHouses(const QString& rotateOn, const std::vector<ChartPoint>& natalPoints,
    double latitude, const std::vector<HouseCusp>& natalCusps, double julianDayUt, const AppSettings& settings)
{
    // Bodies are tried first, and a text that names neither a body nor a house ends in the
    // ArgumentError of rotateHousesFrom.
    const int body = bodyOfRotation(rotateOn);
    if (body < 0) {
        return rotateHousesFrom(rotateOn, natalCusps);
    }
    return computeHoraryHouses(
        julianDayUt, latitude, natalPoints.at(static_cast<std::size_t>(body)).longitude, settings);
}

std::vector<ChartPoint> computeProgressedPoints(
    Moment birthUt, Moment transitUt, const std::vector<ChartPoint>& natalPoints)
{
    const CalendarDate from = utcDateOf(birthUt);
    const CalendarDate to = utcDateOf(transitUt);
    std::vector<ChartPoint> points;
    points.reserve(13);
    for (int j = 0; j < 13; ++j) {
        // Fortuna must already be in the natal list as entry 12; with a shorter list `at` throws.
        const ChartPoint& natal = natalPoints.at(static_cast<std::size_t>(j));
        const bool backward = j == body::rahu || j == body::ketu;
        ChartPoint point;
        point.index = j;
        point.longitude = backward ? vimshottariProgressedLongitudeBackward(
                              from.day, from.month, from.year, to.day, to.month, to.year, natal.longitude)
                                   : vimshottariProgressedLongitude(
                                       from.day, from.month, from.year, to.day, to.month, to.year, natal.longitude);
        point.retrograde = natal.retrograde;
        point.isGraha = true;
        points.push_back(std::move(point));
    }
    return points;
}

std::vector<HouseCusp> computeProgressedHouses(
    Moment birthUt, Moment transitUt, const std::vector<HouseCusp>& natalCusps)
{
    const CalendarDate from = utcDateOf(birthUt);
    const CalendarDate to = utcDateOf(transitUt);
    std::vector<HouseCusp> houses(12);
    for (int j = 0; j < 12; ++j) {
        HouseCusp& house = houses[static_cast<std::size_t>(j)];
        house.index = j;
        house.kpCusp = vimshottariProgressedLongitude(from.day, from.month, from.year, to.day, to.month, to.year,
            natalCusps.at(static_cast<std::size_t>(j)).kpCusp);
    }
    return houses;
}

double coordinateOf(const QString& text)
{
    bool ok = false;
    // The conversion ignores the user's locale: "13.08" is accepted everywhere and "13,08" is
    // refused.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok) {
        throw ArgumentError(QStringLiteral("Invalid double"));
    }
    return value;
}

LayerPositions computeNatalPositions(
    const ChartRecord& record, Moment universal, const GeoPosition& place, const AppSettings& settings)
{
    // Must come before any ephemeris call, as the ayanamsa, the cusps and the bodies all depend on
    // the mode, and it must last until the layer is complete.
    const SiderealModeGuard mode(siderealModeOf(settings));
    const double julianDayUt = julianDayOf(universal);
    LayerPositions layer;
    const bool horary = record.chartType == ChartKind::horary249 || record.chartType == ChartKind::horary2193
        || record.chartType == ChartKind::horary19689;
    // Horary houses follow from the table degree, the moment and the latitude, so the longitude of
    // the place plays no part in them. The bodies still use the full place.
    layer.cusps = horary ? computeHoraryHouses(julianDayUt, place.latitude, horaryDegreeOf(record), settings)
                         : computeHouses(julianDayUt, place.latitude, place.longitude, settings);
    layer.points = computeBodyPositions(julianDayUt, settings, place);
    // The three inputs are each already less the offset, so Fortuna carries it exactly once:
    // ascendant 100, Moon 50 and Sun 30 with an offset of 1 give 99 + 49 - 29 = 119, which is 120
    // less 1.
    layer.points.push_back(
        fortunaPoint(layer.cusps[0].kpCusp, layer.points[body::sun].longitude, layer.points[body::moon].longitude));
    return layer;
}

LayerPositions computePlacePositions(double julianDayUt, double latitude, double longitude, const AppSettings& settings)
{
    const SiderealModeGuard mode(siderealModeOf(settings));
    LayerPositions layer;
    layer.cusps = computeHouses(julianDayUt, latitude, longitude, settings);
    // Without an observer no topocentric place is set, and the horizontal position, observer
    // coordinates and topocentric distance stay empty.
    layer.points = computeBodyPositions(julianDayUt, settings);
    layer.points.push_back(
        fortunaPoint(layer.cusps[0].kpCusp, layer.points[body::sun].longitude, layer.points[body::moon].longitude));
    return layer;
}

} // namespace kelvora
