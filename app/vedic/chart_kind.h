#pragma once

#include <optional>
#include <span>
#include <vector>

#include <QString>

#include "astro/body_index.h"
#include "astro/chart_point.h"
#include "astro/varga.h"
#include "common/key_translator.h"
#include "settings/settings_enums.h"

namespace kelvora {

// What a chart diagram draws for one chart kind: the bodies, the ascendant and, on request, the
// house cusps standing in each of the twelve signs. Chart kinds are named by their stored keys
// ("lagna", "navamsha", "chalit", "gochara" …); an unknown key fails with ArgumentError
// "Invalid field: <key>".

// The identity of a placed entry: a body, a house cusp, or nothing in particular. The bodies keep
// their `Body` numbers and the first cusp is the ascendant's, so that a point index converts as is.
enum class BodyKind {
    sun = body::sun,
    moon = body::moon,
    mars = body::mars,
    mercury = body::mercury,
    jupiter = body::jupiter,
    venus = body::venus,
    saturn = body::saturn,
    rahu = body::rahu,
    ketu = body::ketu,
    uranus = body::uranus,
    neptune = body::neptune,
    pluto = body::pluto,
    fortuna = body::fortuna,
    cusp1 = body::ascendant,
    cusp2,
    cusp3,
    cusp4,
    cusp5,
    cusp6,
    cusp7,
    cusp8,
    cusp9,
    cusp10,
    cusp11,
    cusp12,
    unknown
};

// Body index 0..12 gives `sun` … `fortuna`, 13 (the ascendant) `cusp1`, any other `unknown`.
BodyKind bodyKindOfIndex(int index);
// House index 0..11 gives `cusp1` … `cusp12`, any other `unknown`.
BodyKind cuspKindOfHouse(int house);

// Short body label keys: 0 "Su" … 12 "Fo", 13 "asc", any other index "".
QString bodyLabel(int index);
// House cusp label keys: 0 "i" … 11 "xii", any other index "".
QString cuspLabel(int house);

// One body or point written in a chart cell. `longitude` is the body's own (natal or transit)
// longitude, never the varga longitude, so that sorting and details stay those of the body.
struct ChartCellBody {
    QString labelKey; // translation key of the short label ("Su", "asc", "i" …), or a marker's text
    BodyKind kind = BodyKind::unknown; // its ordinal picks the palette colour
    double longitude = 0.0; // degrees; the South chart writes it within the sign

    friend bool operator==(const ChartCellBody&, const ChartCellBody&) = default;
};

// What a chart painter draws in one house (North) or sign (South): the sign written there
// (1 Aries … 12 Pisces) and its entries in drawing order.
struct ChartCell {
    int number = 0;
    std::vector<ChartCellBody> bodies;

    friend bool operator==(const ChartCell&, const ChartCell&) = default;
};

// The sunrise reckoning of a chart's day: the sidereal Sun at that sunrise and the ghatis elapsed
// since it (hours × 2.5) at the chart's moment.
struct SunriseReckoning {
    double sunLongitudeAtSunrise = 0.0;
    double ghatisSinceSunrise = 0.0;
};

// Special lagnas in degrees 0 up to 360: the Sun at sunrise advanced one sign per ghati (ghatika),
// per 2.5 ghatis (hora) and per 5 ghatis (bhava).
double ghatikaLagna(const SunriseReckoning& day);
double horaLagna(const SunriseReckoning& day);
double bhavaLagna(const SunriseReckoning& day);

// What some chart kinds read beyond the bodies and cusps they are given: the special-lagna kinds
// the sunrise reckoning, the transit kinds the setting `lagnaInTransit` with the natal and transit
// cusps and the transit bodies (body order, entry 1 the Moon). A kind that needs a missing piece
// fails with StateError. Spans refer to the caller's lists for the duration of the call.
struct ChartKindContext {
    std::optional<SunriseReckoning> sunrise;
    LagnaInTransit lagnaInTransit = LagnaInTransit::lagnaAtTimeOfEvent;
    std::span<const HouseCusp> natalCusps;
    std::span<const HouseCusp> transitCusps;
    std::span<const ChartPoint> transitBodies;
    // Turns a marker's label key into display text; the identity when empty.
    KeyTranslator translate;
};

// The twelve signs of a chart kind in zodiac order (sign 1 first), for the South Indian diagram.
// - Bodies: those with `isGraha`, or all of them when `includeCusps` is set, each in its sign for
//   the kind (rasi, varga sign, or chalit house counted as a sign).
// - `includeCusps`: the house cusps "i" … "xii" are placed instead of the ascendant (only for
//   "lagna", "chalit" and "navamsha"), and each sign's entries are sorted by longitude, ascending
//   in signs 1 to 6 and descending in 7 to 12.
// - `translatedLabels`: bodies are labelled markers (their `label` translated, kind `unknown`) and
//   no ascendant is placed; otherwise bodies carry `bodyLabel` and `bodyKindOfIndex` and "asc"
//   (the first house, kind `cusp1`) is placed in the ascendant's sign for the kind.
// Throws ArgumentError "Invalid field: <key>" for an unknown key (also for a marker-only key such
// as "sarashatakVarga" when an ascendant would be placed), ArgumentError for an empty house list
// where the ascendant is read.
std::vector<ChartCell> positionsForChartKind(bool includeCusps, const QString& key, std::span<const ChartPoint> bodies,
    std::span<const HouseCusp> houses, bool translatedLabels, const ChartKindContext& context = {});

// Helpers shared with the rotated (house-ordered) placements of the other chart styles.

// The varga of a divisional chart-kind key ("hora" … "nadiamsa"); none for any other key.
std::optional<Varga> vargaOfChartKind(const QString& key);

// The sign of a body for the kinds that place bodies by rasi or varga sign alike in both chart
// layouts ("swamsha" by navamsha); none for the chalit kinds and unknown keys.
std::optional<int> bodySignOfChartKind(const QString& key, double longitude);

// The kinds drawn from labelled markers only (ashtakavarga, reductions, padas, upagrahas): they
// place no ascendant.
bool isMarkerChartKind(const QString& key);

// The longitude of the special lagna of "ghatikaLagna", "horaLagna" or "bhavaLagna"; none for any
// other key. Throws StateError when the context has no sunrise reckoning.
std::optional<double> specialLagnaOfChartKind(const QString& key, const ChartKindContext& context);

// The sign that the transit reference setting gives the ascendant of a transit chart: the first
// transit cusp, the first natal cusp, or the transit Moon. Throws StateError when it is missing.
int transitAscendantSign(const ChartKindContext& context);

// Throws ArgumentError "Invalid field: <key>".
[[noreturn]] void throwInvalidChartKind(const QString& key);

} // namespace kelvora
