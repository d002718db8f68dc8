/*
 * Turns a stored chart-kind key into twelve sign cells filled with bodies, house cusps or the
 * ascendant. Each key is matched against groups of kinds that share a placement rule: by rasi, by
 * divisional chart, by chalit house or by a special lagna. Bodies, cusps and the ascendant have
 * separate rules, so one kind may place them differently, and a key that no rule covers ends in an
 * ArgumentError. Sunrise, transit and natal data come in through the context and are demanded only
 * by the kinds that use them.
 */
#include "vedic/chart_kind.h"

#include <algorithm>
#include <cmath>

#include <QSet>

#include "common/errors.h"
#include "common/math_util.h"

namespace kelvora {

namespace {

const QSet<QString>& markerKinds()
{
    static const QSet<QString> keys = [] {
        QSet<QString> k {QStringLiteral("upagrahas"), QStringLiteral("sarashatakVarga"), QStringLiteral("bhavaPadas"),
            QStringLiteral("upapadaLagnaJaimini")};
        // The ascendant's binashtakavarga key is stored as spelled here.
        const QString targets[] = {QStringLiteral("Sun"), QStringLiteral("Moon"), QStringLiteral("Mars"),
            QStringLiteral("Mercury"), QStringLiteral("Jupiter"), QStringLiteral("Venus"), QStringLiteral("Saturn")};
        // These three are added by hand because the ascendant's keys do not share one spelling, so
        // the loop below could not form them.
        k.insert(QStringLiteral("binashtakVargaAcendant"));
        k.insert(QStringLiteral("trikonaReductionsAscendant"));
        k.insert(QStringLiteral("ekadhipatiyaReductionsAscendant"));
        for (const QString& t : targets) {
            k.insert(QStringLiteral("binashtakVarga") + t);
            k.insert(QStringLiteral("trikonaReductions") + t);
            k.insert(QStringLiteral("ekadhipatiyaReductions") + t);
        }
        return k;
    }();
    return keys;
}

// Kinds whose bodies stand in their rasi sign in both chart layouts.
bool placesBodiesByRasi(const QString& key)
{
    static const QSet<QString> keys {QStringLiteral("lagna"), QStringLiteral("suryaKundli"),
        QStringLiteral("chandraKundli"), QStringLiteral("bhavaLagna"), QStringLiteral("horaLagna"),
        QStringLiteral("birthChart"), QStringLiteral("gochara"), QStringLiteral("karkamsha"),
        QStringLiteral("ghatikaLagna"), QStringLiteral("varshphalaChart")};
    return keys.contains(key) || isMarkerChartKind(key);
}

// Kinds whose ascendant stands in the rasi sign of the first house in the zodiac-ordered chart.
bool placesAscendantByRasi(const QString& key)
{
    // Differs from the body rule on purpose of placement: in "swamsha" the bodies go by navamsha
    // and in "chalit" by house, while the ascendant keeps its rasi sign in both.
    static const QSet<QString> keys {QStringLiteral("lagna"), QStringLiteral("birthChart"), QStringLiteral("chalit"),
        QStringLiteral("bhavaChalit"), QStringLiteral("gocharaBhavaChalit"), QStringLiteral("karkamsha"),
        QStringLiteral("swamsha"), QStringLiteral("varshphalaChart")};
    return keys.contains(key);
}

// Searches by the body's own index, not its position in the list. The pointer refers into the
// caller's list and lives no longer than it.
const ChartPoint* bodyWithIndex(std::span<const ChartPoint> bodies, int index)
{
    const auto it = std::find_if(bodies.begin(), bodies.end(), [&](const auto& b) { return b.index == index; });
    return it == bodies.end() ? nullptr : &*it;
}

const HouseCusp& firstHouse(std::span<const HouseCusp> houses)
{
    if (houses.empty()) {
        throw ArgumentError(QStringLiteral("The house list is empty"));
    }
    return houses.front();
}

int bodySign(const QString& key, double longitude, std::span<const HouseCusp> houses)
{
    // Kinds that need nothing but a longitude are settled first; the chalit kinds left over are
    // the ones handled here.
    if (const auto sign = bodySignOfChartKind(key, longitude)) {
        return *sign;
    }
    // The zodiac-ordered bhava chalit chart is drawn by sign.
    if (key == QLatin1String("bhavaChalit")) {
        return signIndexOfLongitude(longitude);
    }
    if (key == QLatin1String("chalit")) {
        // This is a house rather than a sign, but it selects one of the same twelve cells.
        return chalitHouseOfLongitude(houses, false, longitude);
    }
    if (key == QLatin1String("gocharaBhavaChalit")) {
        return chalitHouseOfLongitude(houses, true, longitude);
    }
    throwInvalidChartKind(key);
}

int cuspSign(const QString& key, double longitude)
{
    // Cusps can be placed for three kinds only. Asking for cusps with another key throws as soon
    // as there is a house to place.
    if (key == QLatin1String("lagna") || key == QLatin1String("chalit")) {
        return signIndexOfLongitude(longitude);
    }
    if (key == QLatin1String("navamsha")) {
        return vargaSign(Varga::d9, longitude);
    }
    throwInvalidChartKind(key);
}

// The sign of the ascendant entry; none when the body it follows is absent.
std::optional<int> ascendantSign(const QString& key, std::span<const ChartPoint> bodies,
    std::span<const HouseCusp> houses, const ChartKindContext& context)
{
    // The tests go from fixed rules to those that need context data. Marker kinds match none of
    // them and end in the exception, so they have to be requested with translated labels, which
    // leave the ascendant out.
    if (placesAscendantByRasi(key)) {
        return signIndexOfLongitude(firstHouse(houses));
    }
    if (const auto varga = vargaOfChartKind(key)) {
        return vargaSign(*varga, firstHouse(houses).kpCusp);
    }
    // The Sun and Moon charts follow the Sun and the Moon of the whole body list, shown or not.
    if (key == QLatin1String("suryaKundli") || key == QLatin1String("chandraKundli")) {
        const ChartPoint* body = bodyWithIndex(bodies, key == QLatin1String("suryaKundli") ? body::sun : body::moon);
        if (body == nullptr) {
            return std::nullopt;
        }
        return signIndexOfLongitude(body->longitude);
    }
    if (const auto lagna = specialLagnaOfChartKind(key, context)) {
        return signIndexOfLongitude(*lagna);
    }
    if (key == QLatin1String("gochara")) {
        return transitAscendantSign(context);
    }
    throwInvalidChartKind(key);
}

bool inZodiac(int sign)
{
    return sign >= 0 && sign <= 11;
}

std::vector<ChartCell> emptySigns()
{
    std::vector<ChartCell> signs(12);
    for (int i = 0; i < 12; ++i) {
        signs[i].number = i + 1;
    }
    return signs;
}

} // namespace

BodyKind bodyKindOfIndex(int index)
{
    if (index < 0 || index > body::ascendant) {
        return BodyKind::unknown;
    }
    // The cast relies on BodyKind listing the bodies in the same order and with the same numbers
    // as the body indexes, from 0 up to the ascendant.
    return static_cast<BodyKind>(index);
}

BodyKind cuspKindOfHouse(int house)
{
    if (house < 0 || house > 11) {
        return BodyKind::unknown;
    }
    // Needs the twelve cusp enumerators to be consecutive, starting at cusp1.
    return static_cast<BodyKind>(static_cast<int>(BodyKind::cusp1) + house);
}

QString bodyLabel(int index)
{
    static const char* const labels[]
        = {"Su", "Mo", "Ma", "Me", "Ju", "Ve", "Sa", "Ra", "Ke", "Ur", "Ne", "Pl", "Fo", "asc"};
    // The bound must match the number of labels; an index outside it gives an empty string.
    return index >= 0 && index < 14 ? QString::fromLatin1(labels[index]) : QString();
}

QString cuspLabel(int house)
{
    static const char* const labels[] = {"i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix", "x", "xi", "xii"};
    return house >= 0 && house < 12 ? QString::fromLatin1(labels[house]) : QString();
}

double ghatikaLagna(const SunriseReckoning& day)
{
    // Advances one sign per ghati from the Sun's place at sunrise: from 100°, 13 ghatis give 490,
    // which becomes 130°.
    return posMod(day.sunLongitudeAtSunrise + 30.0 * day.ghatisSinceSunrise, 360.0);
}

double horaLagna(const SunriseReckoning& day)
{
    // One sign per 2.5 ghatis: from 100°, 10 ghatis add 120 and give 220°.
    return posMod(day.sunLongitudeAtSunrise + 30.0 * day.ghatisSinceSunrise / 2.5, 360.0);
}

double bhavaLagna(const SunriseReckoning& day)
{
    // One sign per 5 ghatis: from 100°, 10 ghatis add 60 and give 160°.
    return posMod(day.sunLongitudeAtSunrise + 30.0 * day.ghatisSinceSunrise / 5.0, 360.0);
}

std::optional<Varga> vargaOfChartKind(const QString& key)
{
    struct Entry {
        const char* key;
        Varga varga;
    };
    // Stored keys, spelled as stored ("sapthamsa", "shashtiamsha").
    static constexpr Entry entries[] = {{"hora", Varga::d2}, {"drekkana", Varga::d3}, {"chaturthamsa", Varga::d4},
        {"panchamsha", Varga::d5}, {"shashthamsa", Varga::d6}, {"sapthamsa", Varga::d7}, {"ashtamsha", Varga::d8},
        {"navamsha", Varga::d9}, {"dashamsha", Varga::d10}, {"ekadashamsha", Varga::d11}, {"dwadashamsa", Varga::d12},
        {"shodasamsa", Varga::d16}, {"vimsamsa", Varga::d20}, {"chaturvimsamsa", Varga::d24},
        {"saptavimsamsa", Varga::d27}, {"trimsamsa", Varga::d30}, {"khavedamsa", Varga::d40},
        {"akshavedamsa", Varga::d45}, {"shashtiamsha", Varga::d60}, {"nadiamsa", Varga::d150}};
    for (const Entry& e : entries) {
        if (key == QLatin1String(e.key)) {
            return e.varga;
        }
    }
    return std::nullopt;
}

// Returns nothing for the chalit kinds, which cannot be placed without houses, as well as for
// unknown keys. The caller has to tell the two apart.
std::optional<int> bodySignOfChartKind(const QString& key, double longitude)
{
    if (placesBodiesByRasi(key)) {
        return signIndexOfLongitude(longitude);
    }
    if (key == QLatin1String("swamsha")) {
        // This key is absent from the varga table, so it needs its own test to reach the navamsha.
        return vargaSign(Varga::d9, longitude);
    }
    if (const auto varga = vargaOfChartKind(key)) {
        return vargaSign(*varga, longitude);
    }
    return std::nullopt;
}

bool isMarkerChartKind(const QString& key)
{
    return markerKinds().contains(key);
}

std::optional<double> specialLagnaOfChartKind(const QString& key, const ChartKindContext& context)
{
    // The key is resolved to a formula before the sunrise is looked at, so a chart without sunrise
    // fails only for these three kinds and other keys simply get no value.
    double (*lagna)(const SunriseReckoning&) = nullptr;
    if (key == QLatin1String("ghatikaLagna")) {
        lagna = ghatikaLagna;
    } else if (key == QLatin1String("horaLagna")) {
        lagna = horaLagna;
    } else if (key == QLatin1String("bhavaLagna")) {
        lagna = bhavaLagna;
    } else {
        return std::nullopt;
    }
    if (!context.sunrise) {
        throw StateError(QStringLiteral("The sunrise of the chart is not available"));
    }
    return lagna(*context.sunrise);
}

int transitAscendantSign(const ChartKindContext& context)
{
    switch (context.lagnaInTransit) {
    case LagnaInTransit::lagnaAtTimeOfEvent:
        if (context.transitCusps.empty()) {
            throw StateError(QStringLiteral("The transit houses are not available"));
        }
        return signIndexOfLongitude(context.transitCusps.front());
    case LagnaInTransit::lagnaFromBirthChart:
        if (context.natalCusps.empty()) {
            throw StateError(QStringLiteral("The natal houses are not available"));
        }
        return signIndexOfLongitude(context.natalCusps.front());
    case LagnaInTransit::moonAtTimeOfEvent:
        // Leaves the switch for the Moon branch below, which any setting not listed above would
        // reach as well.
        break;
    }
    // The Moon is read by position 1, so at least two transit bodies are needed.
    if (context.transitBodies.size() < 2) {
        throw StateError(QStringLiteral("The transit Moon is not available"));
    }
    return signIndexOfLongitude(context.transitBodies[1]);
}

void throwInvalidChartKind(const QString& key)
{
    throw ArgumentError(QStringLiteral("Invalid field: ") + key);
}

std::vector<ChartCell> positionsForChartKind(bool includeCusps, const QString& key, std::span<const ChartPoint> bodies,
    std::span<const HouseCusp> houses, bool translatedLabels, const ChartKindContext& context)
{
    std::vector<ChartCell> signs = emptySigns();
    // Drops an entry whose sign falls outside 0 to 11 instead of indexing past the twelve cells.
    auto place = [&](int sign, ChartCellBody entry) {
        if (inZodiac(sign)) {
            signs[sign].bodies.push_back(std::move(entry));
        }
    };

    for (const ChartPoint& body : bodies) {
        // Points that are not grahas appear only when cusps are drawn too.
        if (!body.isGraha && !includeCusps) {
            continue;
        }
        const int sign = bodySign(key, body.longitude, houses);
        if (translatedLabels) {
            // Without a translate function the body's label is used as it stands. The kind stays
            // unknown in this mode, so readers of the cell have only the text to go by.
            place(sign,
                {context.translate ? context.translate(body.label) : body.label, BodyKind::unknown, body.longitude});
        } else {
            place(sign, {bodyLabel(body.index), bodyKindOfIndex(body.index), body.longitude});
        }
    }

    if (includeCusps) {
        for (std::size_t i = 0; i < houses.size(); ++i) {
            const int house = static_cast<int>(i);
            place(cuspSign(key, houses[i].kpCusp), {cuspLabel(house), cuspKindOfHouse(house), houses[i].kpCusp});
        }
        for (ChartCell& s : signs) {
            // Signs 1 to 6 list their entries by rising longitude and 7 to 12 by falling: in sign
            // 7, 200° comes before 185°. The stable sort keeps bodies ahead of cusps at equal
            // longitude, since bodies were added first.
            const bool rising = s.number <= 6;
            std::stable_sort(s.bodies.begin(), s.bodies.end(), [rising](const auto& a, const auto& b) {
                return rising ? a.longitude < b.longitude : a.longitude > b.longitude;
            });
        }
    } else if (!translatedLabels) {
        // Reached only without cusps and translated labels, and added after the bodies without
        // sorting. No sign means no entry.
        if (const auto sign = ascendantSign(key, bodies, houses, context)) {
            // The longitude is the first KP cusp even where the sign came from the Sun, the Moon,
            // a special lagna or a transit, so an empty house list throws for those kinds too.
            place(*sign, {QStringLiteral("asc"), BodyKind::cusp1, firstHouse(houses).kpCusp});
        }
    }
    return signs;
}

} // namespace kelvora
