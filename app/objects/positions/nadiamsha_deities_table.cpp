/*
 * Shows up to nine bodies beside the deity key found for each from its longitude. The longitude
 * becomes an ordinal, the ordinal indexes a fixed list of 150 keys, and the row builder translates
 * the key found. The arithmetic and the list share the range 0 to 149, so neither can change its
 * size without the other.
 */
#include "objects/positions/nadiamsha_deities_table.h"

#include <array>
#include <cmath>

#include "astro/astro_names.h"
#include "common/math_util.h"
#include "objects/vedic_table_frame.h"

namespace kelvora {

namespace {

// The deities of the 150 nadiamshas; seven names stand at two places.
constexpr std::array<const char*, 150> kDeityKeys = {"vasudhaa", "vaishnavi", "braahmi", "kaalakoota", "shaankari",
    "sudhaakari", "samaa", "saumyaa", "suraa", "maayaa", "manoharaa", "maadhavi", "manjuswanaa", "ghoraa", "kumbhini",
    "kutilaa", "prabhaa", "paraa", "payasvini", "maalaa", "jagati", "jarjharaa", "dhruvaa", "musalaa", "mudgaraa",
    "paashaa", "champakaa", "daamini", "mahi", "kulashaa", "kamalaa", "kaantaa", "kaalaa", "karikaraa", "kahamaa",
    "durdharaa", "durbhagaa", "vishwaa", "visheernaa", "vikataa", "avilaa", "vibhramaa", "sukhadaa", "snigdhaa",
    "sodaraa", "surasundari", "amritaplaavini", "kaalaa", "kaamadhuk", "karaveerani", "gahvaraa", "kundini", "raudraa",
    "vishaakhyaa", "vishanaashini", "narmadaa", "sheetalaa", "nimnaa", "preetaa", "priyavardhini", "maanaghnaa",
    "durbhagaa", "chiraa", "chitrini", "chiranjeevini", "bhoopaa", "gakaharaa", "naalaa", "nalini", "nirmalaa", "nadi",
    "sudhaamritaamshu", "kaalikaa", "kalushankuraa", "trailokyamohankari", "mahaamaari", "susheetalaa", "sukhadaa",
    "suprabhaa", "shobhaa", "shobhanaa", "shivadaa", "shivaa", "balaa", "jwaalaa", "gadaa", "gaadhaa", "nootanaa",
    "sumanoharaa", "somavalli", "somalataa", "mangalaa", "mudrikaa", "kshudhaa", "mokshaapavargaa", "balayaa",
    "navaneeta", "nishaachari", "nirritti", "nigadaa", "saraa", "sangeetaa", "saamadaa", "samaa", "viwhwambharaa",
    "kumaari", "kokilaa", "kunjaraakriti", "aindraa", "swaahaa", "swaraa", "vahni", "preetaa", "rakshajalaaplavaa",
    "vaaruni", "madiraa", "maitri", "haarini", "harini", "marut", "dhananjayaa", "dhanakari", "dhanadaa",
    "kamchhapaambuja", "maamshaani", "shooeini", "raudri", "shivaa", "shivakari", "kalaa", "kundaa", "mukundaa",
    "bharataa", "haritaa", "kadalee", "smaraa", "kandalaa", "kokilaa", "paapaa", "kaamini", "kalashodbhavaa",
    "veeraprasoo", "sangaraa", "shatayajnaa", "shataavari", "prahvi", "paatalini", "naagaa", "pankajaa",
    "parameshwari"};

} // namespace

int nadiamshaOrdinal(double longitude)
{
    // The remainder lies below 30, so n runs from 0 to 149. For longitude 45.1 it is 15.1 / 0.2 =
    // 75.5, floored to 75.
    const int n = static_cast<int>(std::floor(posMod(longitude, 30.0) / 0.2));
    // The remainder by 3 picks the kind of sign. posMod matters for a negative index: -2 % 3 is -2
    // and would fall into the default case, while posMod gives 1.
    switch (posMod(signIndexOfValue(longitude), 3)) {
    case 0: // movable
        return n;
    case 1: // fixed
        // Mirrors the count: n = 0 gives 149 and n = 149 gives 0. Longitude 45.1, in sign 1 with n
        // = 75, gives 74.
        return 149 - n;
    default: // dual
        // Half a turn through the list, wrapped by hand: n = 74 gives 149, n = 75 gives 0.
        // Longitude 65.1, in sign 2 with n = 25, gives 100.
        return n + 75 >= 150 ? n + 75 - 150 : n + 75;
    }
}

QString nadiamshaDeityKey(int ordinal)
{
    // Has to come before the cast below: a negative ordinal would turn into a huge unsigned index,
    // and operator[] of std::array need not check its bounds.
    if (ordinal < 0 || ordinal >= static_cast<int>(kDeityKeys.size())) {
        return QStringLiteral("unknown");
    }
    return QLatin1String(kDeityKeys[static_cast<std::size_t>(ordinal)]);
}

std::vector<LayoutNode> nadiamshaDeityRow(int row, const QString& bodyKey, const QString& deityKey,
    const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    // Worked out once and given to both cells, so the row shows one continuous band of colour.
    const std::optional<quint32> tint = vedicRowTint(row, context);
    const bool light = context.light();
    const double bodySide = light ? 1.0 : 5.0;
    const double deitySide = light ? 1.0 : 3.0;
    // The body's colour is looked up by row number, not by body, so rows have to follow the body
    // order for name and colour to match.
    LayoutNode body = vedicCellText(
        vedicKeyText(bodyKey, context), settings, context, light ? 400 : 700, vedicBodyColor(row, context));
    LayoutNode deity = vedicCellText(vedicKeyText(deityKey, context), settings, context, light ? 300 : 500);
    return {vedicCell(std::move(body), {{bodySide, 0, bodySide, 0}, tint, {}, {}}),
        vedicCell(std::move(deity), {{deitySide, 0, deitySide, 0}, tint, {}, {}})};
}

LayoutNode nadiamshaDeitiesTable(
    const VedicObjectSettings& settings, std::span<const ChartPoint> bodies, const VedicRenderContext& context)
{
    std::vector<std::vector<LayoutNode>> rows;
    // Further points in the list are ignored and a shorter list gives fewer rows. With no header
    // row, the first body is row 0.
    for (std::size_t i = 0; i < bodies.size() && i < 9; ++i) {
        const ChartPoint& point = bodies[i];
        rows.push_back(nadiamshaDeityRow(static_cast<int>(i), bodyFullNameKey(point.index),
            nadiamshaDeityKey(nadiamshaOrdinal(point.longitude)), settings, context));
    }
    return vedicTableFrame(
        settings, QStringLiteral("nadiamshaDeities"), context, vedicTable(std::move(rows), {1.0, 1.0}));
}

LayoutNode vedicObjectNadiamshaDeities(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    return nadiamshaDeitiesTable(settings, analysis.pointsOf(ChartLayer::natal), context);
}

} // namespace kelvora
