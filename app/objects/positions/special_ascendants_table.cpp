/*
 * Lists special ascendants of the natal chart in six rows: three reckoned from the sunrise, a bold
 * heading, then a second hora lagna and the Indu lagna. All texts are collected first and each is
 * then made into a row of two cells. A missing sunrise only replaces the values that depend on it,
 * while missing houses or bodies stop the table with a StateError.
 */
#include "objects/positions/special_ascendants_table.h"

#include "analysis/current_chart_analysis.h"
#include "astro/angle_format.h"
#include "astro/astro_names.h"
#include "common/errors.h"
#include "common/math_util.h"
#include "objects/positions/position_tables.h"
#include "objects/positions/vedic_chart_values.h"
#include "objects/vedic_table_frame.h"
#include "vedic/chart_kind.h"
#include "vedic/jaimini_points.h"

namespace kelvora {

namespace {

// Rays of Sun to Saturn by body index.
int rayOf(int body)
{
    constexpr int rays[] = {30, 16, 6, 8, 10, 12, 1};
    // Bodies from index 7 on, and negative indexes, add no rays.
    return body >= 0 && body < 7 ? rays[body] : 0;
}

double houseMiddle(const HouseCusp& house)
{
    // Falls back to the cusp when the house has no bhava middle.
    return house.bhavaMiddle.value_or(house.kpCusp);
}

} // namespace

int induLagnaSign(double moonLongitude, double ninthHouseMiddle)
{
    const int moon = signIndexOfValue(moonLongitude);
    // The Moon's sign counts as the first, so the ninth is 8 further on. The added 10 degrees put
    // the longitude well inside that sign, away from its borders.
    const int ninthFromMoon = signLordOfLongitude(posMod(moon + 8, 12) * 30.0 + 10.0);
    const int ninthHouse = signLordOfLongitude(ninthHouseMiddle);
    // The count includes the Moon's sign, hence the minus 1. With the Moon at 45 (sign 1), the
    // ninth sign is 9, ruled by Saturn with 1 ray; a ninth house middle at 250 is ruled by Jupiter
    // with 10. 1 + 10 + 1 - 1 gives sign 11.
    return posMod(rayOf(ninthFromMoon) + rayOf(ninthHouse) + moon - 1, 12);
}

int induLagnaSign(const ChartAnalysis& analysis)
{
    const auto& houses = analysis.cuspsOf(ChartLayer::natal);
    const auto& bodies = analysis.pointsOf(ChartLayer::natal);
    // Guards the fixed indexes below: bodies[1] is the Moon and houses[8] the ninth house.
    if (houses.size() < 12 || bodies.size() < 2) {
        throw StateError(QStringLiteral("The chart lacks its houses or the Moon"));
    }
    return induLagnaSign(bodies[1].longitude, houseMiddle(houses[8]));
}

QString signNameAndDegrees(double longitude, const VedicRenderContext& context)
{
    return vedicKeyText(signNameKey(shownSign(longitude, context)), context) + QLatin1Char(' ')
        + formatAngleDms(longitude, false, context.showMilliSeconds);
}

std::vector<SpecialAscendantTexts> specialAscendantTexts(
    const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    const std::optional<SunriseReckoning> day = natalSunriseOf(analysis);
    const auto& houses = analysis.cuspsOf(ChartLayer::natal);
    const auto& bodies = analysis.pointsOf(ChartLayer::natal);
    // Has to precede the list below, which reads the first body and the first house. The Indu
    // lagna makes its own stricter check and throws for fewer than 12 houses.
    if (!analysis.natalDetails || houses.empty() || bodies.empty()) {
        throw StateError(QStringLiteral("The chart lacks its houses or bodies"));
    }
    // The lagnas reckoned from the sunrise are unavailable on a day without one (polar day or night).
    const QString unavailable = context.tr(QString::fromLatin1(kSolarEventUnavailableKey));
    // Dereferences the day only when there is one; otherwise the lagna function is not called at
    // all.
    const auto fromSunrise = [&](auto lagna) { return day ? signNameAndDegrees(lagna(*day), context) : unavailable; };
    // The horaLagna label occurs twice: the second, below the heading, is the Jaimini reckoning,
    // which also takes the first body's longitude and the first house's middle.
    return {
        {QStringLiteral("bhavaLagna"), fromSunrise([](const SunriseReckoning& d) { return bhavaLagna(d); })},
        {QStringLiteral("horaLagna"), fromSunrise([](const SunriseReckoning& d) { return horaLagna(d); })},
        {QStringLiteral("ghatikaLagna"), fromSunrise([](const SunriseReckoning& d) { return ghatikaLagna(d); })},
        {QStringLiteral("geminiLagnas"), QString(), true},
        {QStringLiteral("horaLagna"), fromSunrise([&](const SunriseReckoning& d) {
             return jaiminiHoraLagna(d.ghatisSinceSunrise, bodies[0].longitude, houseMiddle(houses[0]));
         })},
        {QStringLiteral("induLagna"), vedicKeyText(signNameKey(induLagnaSign(analysis)), context)},
    };
}

std::vector<LayoutNode> specialAscendantRow(int row, bool bold, const QString& labelKey, const QString& value,
    const VedicObjectSettings& settings, const VedicRenderContext& context)
{
    const std::optional<quint32> tint = vedicRowTint(row, context);
    auto cell = [&](const QString& text, Insets padding) {
        LayoutNode content = vedicCellText(text, settings, context, bold ? 700 : 400);
        // Overrides the size set by the shared cell text, and relies on vedicCellText having
        // filled in a style.
        content.text.style->fontSize = 14.0;
        return vedicCell(std::move(content), {padding, tint, {}, {}});
    };
    // Only the label is a key; the value is already finished text. The heading's empty value still
    // gets a cell, so the tint covers the full row.
    return {cell(vedicKeyText(labelKey, context), {5, 3, 5, 3}), cell(value, Insets::all(3))};
}

LayoutNode vedicObjectSpecialAscendants(
    const VedicObjectSettings& settings, const ChartAnalysis& analysis, const VedicRenderContext& context)
{
    const std::vector<SpecialAscendantTexts> texts = specialAscendantTexts(analysis, context);
    std::vector<std::vector<LayoutNode>> rows;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // There is no header row, so the first text is row 0 for the tint.
        rows.push_back(specialAscendantRow(
            static_cast<int>(i), texts[i].bold, texts[i].labelKey, texts[i].value, settings, context));
    }
    return vedicTableFrame(
        settings, QStringLiteral("specialAscendants"), context, vedicTable(std::move(rows), {1.0, 2.0}));
}

} // namespace kelvora
