/*
 * Exercises the placing of bodies, cusps and an ascendant into twelve sign cells, for each family
 * of chart kinds. The kind's key decides how a longitude becomes a cell: by rasi, by varga or by
 * house. The ascendant often follows a rule of its own, taken from a cusp, the Sun, the Moon, a
 * special lagna or the transit settings. Fixture bodies and cusps feed nearly all the tests, and
 * two small helpers reduce the returned cells to a text layout or a single sign number. Bad keys
 * and missing context must raise distinct error types.
 */
#include <QStringList>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "support/chart_kind_fixture.h"
#include "vedic/chart_kind.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// "label@sign" for every entry, signs in the order returned.
std::string layout(const std::vector<ChartCell>& signs)
{
    // Empty signs leave no trace in the text, so a layout shows the order of the entries but not
    // how many signs came back; the size needs its own check.
    QStringList out;
    for (const ChartCell& s : signs) {
        for (const ChartCellBody& p : s.bodies) {
            out << QStringLiteral("%1@%2").arg(p.labelKey).arg(s.number);
        }
    }
    return out.join(' ').toStdString();
}

// Returns the 1-based number of the first sign holding the label, or 0 if none does, so comparing
// with 0 asserts absence. vargaSign counts from 0, which is why expected values add 1 to it.
int signOf(const std::vector<ChartCell>& signs, const QString& label)
{
    for (const ChartCell& s : signs) {
        for (const ChartCellBody& p : s.bodies) {
            if (p.labelKey == label) {
                return s.number;
            }
        }
    }
    return 0;
}

} // namespace

TEST(BodyLabels, LabelsAndKindsByIndex)
{
    EXPECT_EQ(bodyLabel(0), "Su");
    EXPECT_EQ(bodyLabel(8), "Ke");
    EXPECT_EQ(bodyLabel(12), "Fo");
    EXPECT_EQ(bodyLabel(13), "asc");
    // An index outside the table yields an empty label or the unknown kind, not an error, on both
    // the negative and the upper side.
    EXPECT_EQ(bodyLabel(14), "");
    EXPECT_EQ(bodyLabel(-1), "");
    EXPECT_EQ(bodyKindOfIndex(12), BodyKind::fortuna);
    // Index 13, the ascendant, shares its kind with the first cusp, though its label is asc and
    // not i.
    EXPECT_EQ(bodyKindOfIndex(13), BodyKind::cusp1);
    EXPECT_EQ(bodyKindOfIndex(14), BodyKind::unknown);
    EXPECT_EQ(cuspLabel(0), "i");
    EXPECT_EQ(cuspLabel(11), "xii");
    EXPECT_EQ(cuspLabel(12), "");
    EXPECT_EQ(cuspKindOfHouse(11), BodyKind::cusp12);
    EXPECT_EQ(cuspKindOfHouse(12), BodyKind::unknown);
}

TEST(SpecialLagnas, OneSignPerGhatiPerTwoAndAHalfAndPerFive)
{
    // Both fields matter: 100 is the starting longitude and 10 the ghatis elapsed. The hora lagna
    // moves 12 degrees per ghati (100 + 120), the bhava lagna 6 (100 + 60).
    const SunriseReckoning day {100.0, 10.0};
    EXPECT_DOUBLE_EQ(horaLagna(day), 220.0);
    EXPECT_DOUBLE_EQ(bhavaLagna(day), 160.0);
    EXPECT_DOUBLE_EQ(ghatikaLagna(day), 40.0); // 30 × 10 + 100, modulo 360
    // Half a ghati moves the ghatika lagna by half a sign, not by a quarter degree.
    EXPECT_DOUBLE_EQ(ghatikaLagna({100.0, 10.5}), 55.0);
}

TEST(PositionsForChartKind, TwelveSignsInZodiacOrderWithTheAscendant)
{
    const auto bodies = fixtureBodies();
    const auto houses = fixtureCusps(95.0);
    const auto signs = positionsForChartKind(false, QStringLiteral("lagna"), bodies, houses, false);
    ASSERT_EQ(signs.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(signs[i].number, i + 1);
    }
    // Grahas only, in list order inside a sign; the ascendant last in its sign.
    EXPECT_EQ(layout(signs), "Ve@1 Ma@2 Ra@2 Su@4 Me@4 asc@4 Mo@8 Ke@8 Ju@9 Sa@11");
    // The cusp at 95 lies in the fourth sign, 90 to 120, which is index 3.
    EXPECT_EQ(signs[3].bodies.back(), (ChartCellBody {"asc", BodyKind::cusp1, 95.0}));
    EXPECT_EQ(signs[0].bodies.front(), (ChartCellBody {"Ve", BodyKind::venus, 12.0}));
}

TEST(PositionsForChartKind, SwamshaPlacesBodiesByNavamshaAndTheAscendantByRasi)
{
    const auto bodies = fixtureBodies();
    const auto houses = fixtureCusps(95.0);
    const auto swamsha = positionsForChartKind(false, QStringLiteral("swamsha"), bodies, houses, false);
    const auto navamsha = positionsForChartKind(false, QStringLiteral("navamsha"), bodies, houses, false);
    // Here bodies go by navamsha while the ascendant at 95 stays in its rasi sign, 4. The plain
    // navamsha chart moves both.
    EXPECT_EQ(signOf(swamsha, "Su"), vargaSign(Varga::d9, 100.0) + 1);
    EXPECT_EQ(signOf(swamsha, "Mo"), vargaSign(Varga::d9, 215.5) + 1);
    EXPECT_EQ(signOf(swamsha, "asc"), 4);
    EXPECT_EQ(signOf(navamsha, "asc"), vargaSign(Varga::d9, 95.0) + 1);
    // Entries keep the bodies' own longitudes.
    EXPECT_EQ(swamsha[vargaSign(Varga::d9, 100.0)].bodies.front().longitude, 100.0);

    const auto karkamsha = positionsForChartKind(false, QStringLiteral("karkamsha"), bodies, houses, false);
    // The Sun at 100 appears in its rasi sign, so this kind does not place bodies by navamsha.
    EXPECT_EQ(signOf(karkamsha, "Su"), 4);
    EXPECT_EQ(signOf(karkamsha, "asc"), 4);
}

TEST(PositionsForChartKind, EveryVargaKeyPlacesBodiesAndAscendantInTheVargaSign)
{
    const auto bodies = fixtureBodies();
    const auto houses = fixtureCusps(253.0);
    // The order must match allVargas, because the loop pairs the two lists by position; a new key
    // has to go in at the same place as its varga.
    const char* keys[] = {"hora", "drekkana", "chaturthamsa", "panchamsha", "shashthamsa", "sapthamsa", "ashtamsha",
        "navamsha", "dashamsha", "ekadashamsha", "dwadashamsa", "shodasamsa", "vimsamsa", "chaturvimsamsa",
        "saptavimsamsa", "trimsamsa", "khavedamsa", "akshavedamsa", "shashtiamsha", "nadiamsa"};
    for (std::size_t k = 0; k < std::size(keys); ++k) {
        SCOPED_TRACE(keys[k]);
        const Varga varga = allVargas[k];
        EXPECT_EQ(vargaOfChartKind(QString::fromLatin1(keys[k])), varga);
        const auto signs = positionsForChartKind(false, QString::fromLatin1(keys[k]), bodies, houses, false);
        for (int i = 0; i <= 8; ++i) {
            EXPECT_EQ(signOf(signs, bodyLabel(i)), vargaSign(varga, bodies[i].longitude) + 1) << i;
        }
        EXPECT_EQ(signOf(signs, "asc"), vargaSign(varga, 253.0) + 1);
    }
    // The nadiamsa chart places by the varga longitude's sign, not by the nadiamsa number.
    EXPECT_EQ(vargaSign(Varga::d150, 30.0), 6);
    // Lookup is by exact spelling: sapthamsa is a key, this form is not. Swamsha places bodies by
    // navamsha but is no varga key, since its ascendant follows another rule.
    EXPECT_FALSE(vargaOfChartKind(QStringLiteral("saptamsa")));
    EXPECT_FALSE(vargaOfChartKind(QStringLiteral("swamsha")));
}

TEST(PositionsForChartKind, WithCuspsTheSignsAreSortedAscendingThenDescending)
{
    std::vector<ChartPoint> bodies = {
        placedBody(0, 20.0, true), placedBody(1, 5.0, true), placedBody(9, 12.0, false), // Aries
        placedBody(2, 190.0, true), placedBody(3, 205.0, true), // Libra
    };
    std::vector<HouseCusp> houses = fixtureCusps(10.0);
    // At 195 the seventh cusp falls between Mars at 190 and Mercury at 205, so its place in the
    // sorted sign can be seen.
    houses[6].kpCusp = 195.0;
    const auto signs = positionsForChartKind(true, QStringLiteral("lagna"), bodies, houses, false);
    EXPECT_EQ(layout({signs[0]}), "Mo@1 i@1 Ur@1 Su@1");
    // The seventh sign runs downwards, 205, 195, 190, while the first runs upwards, 5, 10, 12, 20.
    EXPECT_EQ(layout({signs[6]}), "Me@7 vii@7 Ma@7");
    EXPECT_EQ(signs[0].bodies[1].kind, BodyKind::cusp1);
    EXPECT_EQ(signs[6].bodies[1].kind, BodyKind::cusp7);
    EXPECT_EQ(signOf(signs, "asc"), 0) << "cusps replace the ascendant entry";

    // Cusps in the navamsha chart stand in their navamsha sign.
    const auto d9 = positionsForChartKind(true, QStringLiteral("navamsha"), bodies, houses, false);
    EXPECT_EQ(signOf(d9, "iv"), vargaSign(Varga::d9, houses[3].kpCusp) + 1);
    // Cusps have a sign only in these three kinds.
    EXPECT_EQ(argumentErrorOf([&] { positionsForChartKind(true, QStringLiteral("drekkana"), bodies, houses, false); }),
        "Invalid field: drekkana");
}

TEST(PositionsForChartKind, HiddenBodiesAreLeftOutUnlessCuspsAreIncluded)
{
    const auto bodies = fixtureBodies();
    const auto houses = fixtureCusps(95.0);
    const auto plain = positionsForChartKind(false, QStringLiteral("lagna"), bodies, houses, false);
    EXPECT_EQ(signOf(plain, "Ur"), 0);
    EXPECT_EQ(signOf(plain, "Fo"), 0);
    const auto all = positionsForChartKind(true, QStringLiteral("lagna"), bodies, houses, false);
    EXPECT_EQ(signOf(all, "Fo"), 7);

    std::vector<ChartPoint> withAscendant = {placedBody(13, 95.0, true)};
    const auto asc = positionsForChartKind(false, QStringLiteral("lagna"), withAscendant, houses, false);
    EXPECT_EQ(asc[3].bodies.front(), (ChartCellBody {"asc", BodyKind::cusp1, 95.0}));
}

TEST(PositionsForChartKind, SunAndMoonChartsFollowTheSunAndMoonEvenWhenHidden)
{
    auto bodies = fixtureBodies();
    const auto houses = fixtureCusps(95.0);
    EXPECT_EQ(signOf(positionsForChartKind(false, QStringLiteral("suryaKundli"), bodies, houses, false), "asc"), 4);
    // The Moon's 215.5 lies in sign 8 and the first cusp in sign 4, so this result can only come
    // from the Moon.
    EXPECT_EQ(signOf(positionsForChartKind(false, QStringLiteral("chandraKundli"), bodies, houses, false), "asc"), 8);

    // Clearing the flag hides the two bodies but leaves them in the list, where the ascendant rule
    // must still find them.
    bodies[0].isGraha = false;
    bodies[1].isGraha = false;
    const auto surya = positionsForChartKind(false, QStringLiteral("suryaKundli"), bodies, houses, false);
    EXPECT_EQ(signOf(surya, "Su"), 0);
    EXPECT_EQ(signOf(surya, "asc"), 4);
    EXPECT_EQ(signOf(positionsForChartKind(false, QStringLiteral("chandraKundli"), bodies, houses, false), "asc"), 8);

    // Labelled markers never get an ascendant.
    const auto labelled = positionsForChartKind(false, QStringLiteral("chandraKundli"), bodies, houses, true);
    EXPECT_EQ(signOf(labelled, "asc"), 0);
}

TEST(PositionsForChartKind, MarkerChartsTranslateLabelsAndNeedTheMarkerFlag)
{
    std::vector<ChartPoint> markers;
    for (int j = 0; j < 12; ++j) {
        // The indices 0 to 11 would name real bodies, but with the marker flag set the given text
        // becomes the label and the kind stays unknown.
        markers.push_back(placedBody(j, 5.0 + 30.0 * j, true, QString::number(20 + j)));
    }
    const auto houses = fixtureCusps(95.0);
    ChartKindContext context;
    context.translate = [](const QString& key) { return QStringLiteral("<%1>").arg(key); };
    const auto signs = positionsForChartKind(false, QStringLiteral("sarashatakVarga"), markers, houses, true, context);
    for (int j = 0; j < 12; ++j) {
        // One entry per sign also shows that no ascendant was added, although cusps were passed.
        ASSERT_EQ(signs[j].bodies.size(), 1u);
        EXPECT_EQ(signs[j].bodies[0],
            (ChartCellBody {QStringLiteral("<%1>").arg(20 + j), BodyKind::unknown, 5.0 + 30.0 * j}));
    }
    EXPECT_EQ(argumentErrorOf(
                  [&] { positionsForChartKind(false, QStringLiteral("sarashatakVarga"), markers, houses, false); }),
        "Invalid field: sarashatakVarga");
    EXPECT_EQ(argumentErrorOf([&] {
        positionsForChartKind(false, QStringLiteral("binashtakVargaAcendant"), markers, houses, false);
    }),
        "Invalid field: binashtakVargaAcendant");
}

TEST(PositionsForChartKind, UnknownKeysFailWhereTheyAreFirstMet)
{
    const auto bodies = fixtureBodies();
    const auto houses = fixtureCusps(95.0);
    EXPECT_EQ(argumentErrorOf([&] { positionsForChartKind(false, QStringLiteral("foo"), bodies, houses, false); }),
        "Invalid field: foo");
    // With no body to place, the ascendant meets the key.
    EXPECT_EQ(argumentErrorOf([&] { positionsForChartKind(false, QStringLiteral("foo"), {}, houses, false); }),
        "Invalid field: foo");
    // With no bodies and the marker flag set, nothing needs a sign, so even an unknown key goes
    // unnoticed.
    EXPECT_NO_THROW(positionsForChartKind(false, QStringLiteral("foo"), {}, houses, true));
    EXPECT_THROW(positionsForChartKind(false, QStringLiteral("lagna"), bodies, {}, false), ArgumentError);
}

TEST(PositionsForChartKind, ChalitKindsPlaceBodiesByHouse)
{
    std::vector<ChartPoint> bodies = {placedBody(0, 93.0, true), placedBody(1, 112.0, true), placedBody(2, 82.0, true)};
    const auto houses = fixtureCusps(95.0); // bhava starts at 80, 110, …
    const auto chalit = positionsForChartKind(false, QStringLiteral("chalit"), bodies, houses, false);
    // For bodies the cell number means a house here, not a sign. Houses run from cusp to cusp: 112
    // lies past the first cusp at 95 and is in house 1, while 82 is still in house 12.
    EXPECT_EQ(signOf(chalit, "Su"), 12); // 93 lies before the first cusp, in house 12
    EXPECT_EQ(signOf(chalit, "Mo"), 1);
    EXPECT_EQ(signOf(chalit, "Ma"), 12);
    EXPECT_EQ(signOf(chalit, "asc"), 4); // the ascendant keeps its rasi sign here
    const auto bhava = positionsForChartKind(false, QStringLiteral("gocharaBhavaChalit"), bodies, houses, false);
    // This kind counts from the bhava starts instead: 93 and 82 lie between 80 and 110, house 1,
    // and 112 has passed into house 2.
    EXPECT_EQ(signOf(bhava, "Su"), 1);
    EXPECT_EQ(signOf(bhava, "Mo"), 2);
    EXPECT_EQ(signOf(bhava, "Ma"), 1);
    // The zodiac-ordered bhava chalit chart is drawn by sign.
    const auto bhavaChalit = positionsForChartKind(false, QStringLiteral("bhavaChalit"), bodies, houses, false);
    EXPECT_EQ(signOf(bhavaChalit, "Ma"), 3);
}

TEST(PositionsForChartKind, SpecialLagnaAndTransitAscendants)
{
    const auto bodies = fixtureBodies();
    const auto houses = fixtureCusps(95.0);
    ChartKindContext context;
    context.sunrise = SunriseReckoning {100.0, 10.0};
    // The three lagnas come to 40, 220 and 160 degrees, hence signs 2, 8 and 6.
    EXPECT_EQ(signOf(positionsForChartKind(false, "ghatikaLagna", bodies, houses, false, context), "asc"), 2);
    EXPECT_EQ(signOf(positionsForChartKind(false, "horaLagna", bodies, houses, false, context), "asc"), 8);
    EXPECT_EQ(signOf(positionsForChartKind(false, "bhavaLagna", bodies, houses, false, context), "asc"), 6);
    // The key is valid but the sunrise it depends on was not supplied, so the error is a
    // StateError and not an ArgumentError.
    EXPECT_THROW(positionsForChartKind(false, "horaLagna", bodies, houses, false), StateError);

    const auto natal = fixtureCusps(200.0);
    const auto transit = fixtureCusps(310.0);
    std::vector<ChartPoint> transitBodies = {placedBody(0, 10.0, true), placedBody(1, 70.0, true)};
    context.natalCusps = natal;
    context.transitCusps = transit;
    context.transitBodies = transitBodies;
    struct Case {
        LagnaInTransit setting;
        int sign;
    };
    // The transit cusp at 310, the natal cusp at 200 and the transit Moon at 70 lie in signs 11, 7
    // and 3, so each setting gives a result no other could.
    for (const Case c : {Case {LagnaInTransit::lagnaAtTimeOfEvent, 11}, Case {LagnaInTransit::lagnaFromBirthChart, 7},
             Case {LagnaInTransit::moonAtTimeOfEvent, 3}}) {
        context.lagnaInTransit = c.setting;
        const auto signs = positionsForChartKind(false, "gochara", transitBodies, transit, false, context);
        EXPECT_EQ(signOf(signs, "asc"), c.sign);
    }
    // The context still holds moonAtTimeOfEvent from the loop's last pass, and that setting needs
    // a Moon among the transit bodies. Reordering the cases would change what is tested here.
    context.transitBodies = {};
    EXPECT_THROW(positionsForChartKind(false, "gochara", transitBodies, transit, false, context), StateError);
}
